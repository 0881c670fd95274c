#pragma once

#include "controls/SelectPnlTypes.h"

#include <string>
#include <string_view>

namespace qvx {

// How the selection panel compares the two ends of a range.
struct TRangeRule {
    TValueType ValueType = TValueType::vt_String;
    TDateType DateType = TDateType::dt_NoneCare;
    std::string DateSign = "/";
    bool AutoChangeDateSite = true;
    std::string Discard;
    bool UseDiscard = false;
    // What an empty edit shows under the current mask.
    std::string BlankMaskText;
};

// Whether a range from `from` to `to` (both non-empty) is given in reverse.
bool IsRangeReversed(const TRangeRule& rule, const std::string& from, const std::string& to);

// A date text read by the date type (a missing day counts as the first):
// year * 10000 + month * 100 + day, so that later dates are greater; 0 for
// an empty, blank, unreadable or impossible date. Years of the YYMMDD and
// YYYMMDD types count from 1911 (the Republic of China calendar).
int ParseRangeDate(std::string_view text, TDateType type, std::string_view sign, std::string_view blankMaskText);

} // namespace qvx
