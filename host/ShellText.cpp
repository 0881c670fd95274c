/*
 * Returns English unchanged and re-encodes the Chinese from UTF-8, so callers write both plainly.
 */
#include "host/ShellText.h"

#include "platform/core/CodePage.h"

namespace kestor {

std::string ShellText(bool english, std::string_view chineseUtf8, std::string_view englishText)
{
    return english ? std::string(englishText) : plat::FromUtf8(chineseUtf8, plat::CP_GB);
}

} // namespace kestor
