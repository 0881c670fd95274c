/*
 * Turns UTF-8 literals into GB bytes through one mutex-guarded table that lives as long as the
 * process.
 */
#include "environment/GBText.h"

#include "platform/core/CodePage.h"

#include <map>
#include <mutex>

namespace qvx {

const std::string& GBText(std::u8string_view utf8)
{
    // std::map nodes never move, so handed-out references outlive later inserts.
    static std::mutex lock;
    // The transparent std::less<> lets find take the view directly, so a repeated text needs no
    // temporary string.
    static std::map<std::u8string, std::string, std::less<>> converted;
    const std::lock_guard<std::mutex> guard(lock);
    auto found = converted.find(utf8);
    if (found == converted.end()) {
        const std::string_view bytes(reinterpret_cast<const char*>(utf8.data()), utf8.size());
        found = converted.emplace(std::u8string(utf8), plat::FromUtf8(bytes, plat::CP_GB)).first;
    }
    return found->second;
}

} // namespace qvx
