#pragma once

#include "platform/core/Variant.h"

#include <string>
#include <vector>

namespace kestor {

// What a lookup window shows: the server's answer of "LookupRows".
struct LookupContent {
    std::string Title;
    std::vector<std::string> Columns;
    std::vector<std::vector<std::string>> Rows; // key first
    std::string InitialKey;                     // the row chosen at first, when present

    // From [title GB, title English, column names, rows]; English title
    // for an English user interface.
    static LookupContent FromAnswer(const plat::Variant& answer, bool english);
};

// Shows the lookup window modally (the application's modal hook sees it:
// list "lstRows", buttons "OK" and "Cancel"). Answers [[chosen row]], the
// row's values with the code first, or Empty when nothing was chosen.
plat::Variant RunLookupForm(const LookupContent& content);

} // namespace kestor
