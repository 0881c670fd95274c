#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The suite's conventions for writing and reading dates, durations and
// decimal numbers, and a few string-splitting helpers. Nothing here raises on
// bad input: each function answers its empty result instead.
namespace qvx {

// widthAndPad: the width, then optionally the pad character's code (blank
// when left out).
std::string PadLeft(const std::string& text, const std::vector<int>& widthAndPad);
// At least `width` digits, zero-filled ("%.*d").
std::string ZeroPad(int width, std::int64_t value);
// The n-th field (from 1); the last field runs to the end of the text.
std::string GetField(std::string_view text, std::string_view separator, int n);
int CountFields(std::string_view text, std::string_view separator);
// head := text up to the first separator, text := the rest after it; without
// a separator head takes the whole text.
void SplitFirst(std::string& text, std::string_view separator, std::string& head);
plat::Variant VarIfThen(bool condition, const plat::Variant& ifTrue, const plat::Variant& ifFalse);

// dateKind 1..5 (the company's SYS001): 1 y/m/d, 2 m/d/y, 3 d/m/y, 4 and 5
// y/m/d with the Republic-of-China year. Output uses the first character of
// the separator; the parsers split at the whole separator text.
std::string DateToText(int dateKind, std::string_view dateSeparator, plat::TDateTime date);
std::string DateTimeToText(int dateKind, std::string_view dateSeparator, plat::TDateTime dateTime);
plat::TDateTime TextToDate(std::string_view text, int dateKind, std::string_view dateSeparator);
// The stored eight-digit form YYYYMMDD, or "0"; month and day unchecked.
std::string TextToCompactDate(std::string_view text, int dateKind, std::string_view dateSeparator);
plat::TDateTime CompactTextToDate(std::string_view text);
// YYYYMMDDhhmmsszzz; without year, month and day the time of day alone.
plat::TDateTime CompactTextToDateTime(std::string_view text);
bool IsValidCompactDate(std::string_view text);

// [-]hhhh:nn:ss with at least four hour digits.
std::string SecondsToDurationText(std::int64_t seconds);
// [total seconds, duration text] of a + sign * b; [0, "000:00:00"] when an
// input is not a duration text or sign is neither 1 nor -1.
plat::Variant AddDurationTexts(std::string_view a, std::string_view b, int sign);

// Half away from zero, after dropping binary noise beyond 15 digits.
double RoundDecimal(int decimals, double value);

} // namespace qvx
