/*
 * Checks the length first, then each character, read as unsigned because std::isalnum is undefined
 * for negative char values.
 */
#include "host/PlainName.h"

#include <cctype>

namespace kestor {

bool IsPlainName(std::string_view text, std::size_t maxLength, std::string_view extra)
{
    if (text.empty() || text.size() > maxLength)
        return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && extra.find(char(c)) == std::string_view::npos)
            return false;
    return true;
}

} // namespace kestor
