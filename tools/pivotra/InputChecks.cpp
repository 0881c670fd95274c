/*
 * Checks typed IDs, rights texts and dates, and throws UsageProblem at the first rule broken, so a
 * normal return means the text passed. The date helpers test the form before they convert digits
 * to numbers, and the calendar and clock ranges come last.
 */
#include "tools/pivotra/InputChecks.h"

#include "tools/pivotra/CommandLine.h"

#include <chrono>
#include <vector>

namespace pivotra {

namespace {

constexpr std::size_t kIdBytes = 10;
constexpr std::string_view kRightsForm = ",Y,N,YYYYYYYYYYYY,YYYYYYY,YYYYYYY";

bool OnlyOf(std::string_view text, std::string_view allowed)
{
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

// The length test must come first: substr throws when it starts past the end, and a shorter text
// would pass with too few digits.
bool Digits(std::string_view text, std::size_t at, std::size_t count)
{
    return at + count <= text.size() && OnlyOf(text.substr(at, count), "0123456789");
}

// Expects digits already checked by Digits; any other character would give a meaningless value.
// "2024" builds up as 2, 20, 202, 2024.
int Number(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (char c : text.substr(at, count))
        value = value * 10 + (c - '0');
    return value;
}

// ok() knows month lengths and leap years, so 2024-02-29 passes and 2023-02-29 does not.
bool ValidDay(int year, int month, int day)
{
    using namespace std::chrono;
    return year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                          std::chrono::day(static_cast<unsigned>(day)))
        .ok();
}

bool ValidDate(std::string_view t)
{
    if (t.size() != 10 || !Digits(t, 0, 4) || t[4] != '-' || !Digits(t, 5, 2) || t[7] != '-' || !Digits(t, 8, 2))
        return false;
    return ValidDay(Number(t, 0, 4), Number(t, 5, 2), Number(t, 8, 2));
}

bool ValidTime(std::string_view t)
{
    return t.size() == 8 && Digits(t, 0, 2) && t[2] == ':' && Digits(t, 3, 2) && t[5] == ':' && Digits(t, 6, 2)
        && Number(t, 0, 2) < 24 && Number(t, 3, 2) < 60 && Number(t, 6, 2) < 60;
}

} // namespace

void CheckId(std::string_view what, std::string_view id)
{
    const std::string name(what);
    if (id.empty())
        throw UsageProblem{name + " is empty"};
    if (id.size() > kIdBytes)
        throw UsageProblem{name + " longer than " + std::to_string(kIdBytes) + " bytes"};
    // Without the cast, bytes above 0x7f would be negative where char is signed and would be
    // refused as control characters.
    for (char c : id)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\'' || c == '"' || c == ',')
            throw UsageProblem{name + " '" + std::string(id)
                               + "' holds a space, quote, comma or control character"};
}

void CheckRights(std::string_view rights)
{
    // It always throws, so the code after a call may rely on the condition that was tested.
    const auto refuse = [&](const std::string& why) {
        throw UsageProblem{"rights '" + std::string(rights) + "' " + why + "; expected the form "
                           + std::string(kRightsForm)};
    };
    if (!rights.starts_with(','))
        refuse("do not start with a comma");
    std::vector<std::string_view> fields;
    // An empty piece counts as a field too: ",Y,N," splits into "Y", "N" and "".
    for (std::string_view rest = rights.substr(1);;) {
        const std::size_t comma = rest.find(',');
        fields.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // This count also keeps the index into shapes below within its five entries.
    if (fields.size() != 5)
        refuse("have " + std::to_string(fields.size()) + " fields, not 5");
    struct Shape {
        std::size_t Length;
        std::string_view Letters;
    };
    constexpr Shape shapes[] = {{1, "YN"}, {1, "YN"}, {12, "YNR"}, {7, "YN"}, {7, "YN"}};
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].size() != shapes[i].Length || !OnlyOf(fields[i], shapes[i].Letters))
            refuse("field " + std::to_string(i + 1) + " must be " + std::to_string(shapes[i].Length) + " of "
                   + std::string(shapes[i].Letters));
}

std::string HistoryDate(std::string_view text)
{
    const std::string date(text.substr(0, 10));
    // The size of 19 is tested before text[10] is read and the time is cut out.
    const bool ok = ValidDate(date)
        && (text.size() == 10 || (text.size() == 19 && (text[10] == 'T' || text[10] == ' ') && ValidTime(text.substr(11))));
    if (!ok)
        throw UsageProblem{"date '" + std::string(text) + "' is not of the form YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS (UTC)"};
    // A space separator becomes T: "2024-03-01 08:15:00" is answered as "2024-03-01T08:15:00".
    return text.size() == 10 ? date : date + "T" + std::string(text.substr(11));
}

} // namespace pivotra
