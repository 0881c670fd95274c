/*
 * Formats a number by a pattern whose first three sections serve positive, negative and zero
 * values. FormatFloat splits the pattern and picks a section, Analyse counts its digit places,
 * Digits makes the unsigned number and Render sets it among the literal text. The sign is decided
 * in FormatFloat alone, as Digits is given magnitudes.
 */
#include "platform/db/FloatFormat.h"

#include "platform/core/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace plat {

namespace {

// Semicolons inside quotes do not split: "0;'a;b'" gives two sections. The last piece is always
// added, so even an empty pattern yields one section and sections[0] exists.
std::vector<std::string_view> Sections(std::string_view pattern)
{
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

struct Picture {
    int minInt = 0; // '0's before the point
    int minFrac = 0; // '0's after the point
    int maxFrac = 0; // '0's and '#'s after the point
    bool thousands = false;
    bool hasDigits = false;
};

Picture Analyse(std::string_view section)
{
    Picture p;
    bool afterPoint = false;
    char quote = 0;
    for (char c : section) {
        if (quote) {
            quote = c == quote ? 0 : quote;
            continue;
        }
        switch (c) {
        case '\'':
        case '"': quote = c; break;
        case '.': afterPoint = true; break;
        case ',': p.thousands = p.thousands || !afterPoint; break;
        case '0':
        case '#':
            p.hasDigits = true;
            if (afterPoint) {
                // The last 0 sets the required places, including any # before it: ".0#" requires 1
                // of 2 places, ".#0" requires both.
                ++p.maxFrac;
                if (c == '0')
                    p.minFrac = p.maxFrac;
            } else if (c == '0') {
                ++p.minInt;
            }
            break;
        default: break;
        }
    }
    return p;
}

// A double holds 15 significant decimal digits; more decimals than that
// show the binary representation's noise (123456789012.35 as ...012.3500061).
constexpr int kSignificantDigits = 15;

int ShownDecimals(double magnitude, int wanted)
{
    if (magnitude == 0 || !std::isfinite(magnitude))
        return wanted;
    const int integerDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    // 123456789012.35 has 12 integer digits, so at most 3 decimals are printed, however many are
    // wanted; from 15 integer digits on there are none.
    return std::clamp(kSignificantDigits - integerDigits, 0, wanted);
}

std::string Digits(double magnitude, const Picture& p)
{
    std::vector<char> buffer(400);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", ShownDecimals(magnitude, p.maxFrac), magnitude);
    std::string text = buffer.data();
    std::string whole = text.substr(0, text.find('.'));
    std::string frac = text.find('.') == std::string::npos ? std::string() : text.substr(text.find('.') + 1);
    // Optional zeros are dropped, then required places that ShownDecimals cut are filled: under
    // "0.0000" the number above prints as .350 and ends as .3500.
    while (static_cast<int>(frac.size()) > p.minFrac && !frac.empty() && frac.back() == '0')
        frac.pop_back();
    while (static_cast<int>(frac.size()) < p.minFrac)
        frac.push_back('0');
    // Under "#.##", 0.5 becomes ".5".
    if (whole == "0" && p.minInt == 0)
        whole.clear();
    // Padding comes before grouping so that the added zeros are grouped too: 12 under "00,000"
    // becomes "00,012".
    while (static_cast<int>(whole.size()) < p.minInt)
        whole.insert(whole.begin(), '0');
    if (p.thousands) {
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(static_cast<size_t>(i), ",");
    }
    return frac.empty() ? whole : whole + "." + frac;
}

std::string Render(std::string_view section, const std::string& number)
{
    std::string out;
    bool placed = false;
    char quote = 0;
    for (char c : section) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out += c;
            continue;
        }
        const bool picture = c == '0' || c == '#' || c == '.' || c == ',';
        if (picture) {
            // The whole number goes in at the first picture character; literals standing between
            // later ones follow it.
            if (!placed) {
                out += number;
                placed = true;
            }
            continue;
        }
        if (c == '\'' || c == '"')
            quote = c;
        else
            out += c;
    }
    return out;
}

} // namespace

std::string FormatFloat(std::string_view pattern, double value)
{
    if (pattern.empty())
        return FloatToStr(value);
    const std::vector<std::string_view> sections = Sections(pattern);
    std::string_view section = sections[0];
    bool signInPattern = false;
    // An empty negative section falls back to the first one, with a minus added below.
    if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
        section = sections[1];
        signInPattern = true;
    }
    const Picture picture = Analyse(section);
    // Zero is judged after rounding to the chosen section's decimals: -0.001 under "0.00" scales
    // to 0.1 and rounds to 0, so it takes the zero section if there is one, or else shows "0.00"
    // without a minus.
    const double rounded = std::fabs(value) * std::pow(10.0, picture.maxFrac);
    if (std::round(rounded) == 0 && sections.size() > 2 && !sections[2].empty())
        return Render(sections[2], Digits(0, Analyse(sections[2])));
    if (!picture.hasDigits)
        return Render(section, std::string());
    std::string number = Digits(std::fabs(value), picture);
    const bool negative = value < 0 && std::round(rounded) != 0;
    // The minus belongs to the number, not to the start of the text: -5 under "$0.00" gives
    // "$-5.00".
    if (negative && !signInPattern)
        number.insert(number.begin(), '-');
    return Render(section, number);
}

} // namespace plat
