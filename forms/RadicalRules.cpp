/*
 * Turns texts into the rights set, program ID and F1 help keys of a form, keeping no state between
 * calls. DecodeRightsText splits its text once and reads the pieces through CharAt and IsYes,
 * which answer 0 or false for a missing field, so a short text needs no length checks of its own.
 * The program ID and help key functions cut pieces out of one name by position.
 */
#include "forms/RadicalRules.h"

#include "platform/core/StrUtils.h"

#include <cctype>
#include <vector>

namespace qvx {

namespace {

// The fields are views into the caller's text, which must outlive them. Empty fields are kept so
// that the numbering holds: "a,,b" gives three fields, an empty text one.
std::vector<std::string_view> SplitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

// Character `position` (from 1) of field `index`; 0 when either is missing.
char CharAt(const std::vector<std::string_view>& fields, std::size_t index, std::size_t position)
{
    if (index >= fields.size() || position == 0 || position > fields[index].size())
        return 0;
    return fields[index][position - 1];
}

bool IsYes(const std::vector<std::string_view>& fields, std::size_t index)
{
    return index < fields.size() && (fields[index] == "Y" || fields[index] == "y");
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

TRightsSet Members(int first, int last)
{
    TRightsSet set;
    for (int member = first; member <= last; ++member)
        set.set(std::size_t(member));
    return set;
}

} // namespace

TRightsSet CreatedRightsSet()
{
    return Members(0, 14) | Members(22, 59);
}

TRightsSet EmptyRightsSet()
{
    return Members(15, 29);
}

TRightsSet DecodeRightsText(std::string_view rights)
{
    if (rights.empty())
        return EmptyRightsSet();
    const std::vector<std::string_view> fields = SplitFields(rights);
    TRightsSet set = Members(0, 14);
    auto grant = [&set](std::size_t member, bool when) {
        if (when)
            set.set(member);
    };
    grant(30, IsYes(fields, 1));
    grant(31, IsYes(fields, 2));
    // Any text that is not empty grants 37, whatever its fields say.
    set.set(37);
    for (std::size_t c = 2; c <= 6; ++c)
        grant(38 + c - 2, CharAt(fields, 3, c) == 'Y');
    // Characters 7 and 8 each choose between two members: "Y" gives 32 or 33, "R" gives 34 or 35,
    // never both for one character.
    grant(32, CharAt(fields, 3, 7) == 'Y');
    grant(34, CharAt(fields, 3, 7) == 'R');
    grant(33, CharAt(fields, 3, 8) == 'Y');
    grant(35, CharAt(fields, 3, 8) == 'R');
    grant(36, CharAt(fields, 3, 9) == 'Y');
    for (std::size_t c = 10; c <= 12; ++c)
        grant(43 + c - 10, CharAt(fields, 3, c) == 'Y');
    for (std::size_t c = 1; c <= 7; ++c) {
        grant(46 + c - 1, CharAt(fields, 4, c) == 'Y');
        grant(53 + c - 1, CharAt(fields, 5, c) == 'Y');
    }
    return set;
}

std::string ProgramIDOfModule(std::string_view moduleFileName)
{
    const std::size_t slash = moduleFileName.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? moduleFileName : moduleFileName.substr(slash + 1);
    // A shared library's "lib" is the platform's naming, not the program's.
    if (name.starts_with("lib") && name.find(".so") != std::string_view::npos)
        name.remove_prefix(3);
    const std::size_t dot = name.find('.');
    // One past the dot, so that 0 can stand for no dot. The loop stops just after the last digit:
    // for "WOPI27C.dll" i goes 8, 7, 6 and leaves "WOPI27".
    std::size_t i = dot == std::string_view::npos ? 0 : dot + 1;
    while (i > 0 && !IsDigit(name[i - 1]))
        --i;
    return plat::UpperCase(name.substr(0, i));
}

std::string ContextHelpKey(std::string_view programID)
{
    if (programID.size() < 4)
        return {};
    const char type = char(std::toupper(static_cast<unsigned char>(programID[3])));
    char digit = 0;
#ifdef QVX_LINE7
    digit = type == 'I' ? '1' : type == 'A' ? '6' : type == 'M' ? '8' : 0;
    const char second = '1';
#else
    digit = type == 'I' || type == 'Q' ? '1' : type == 'A' ? '6' : type == 'M' ? '8' : 0;
    const char second = type == 'I' ? '1' : '4';
#endif
    if (!digit)
        return {};
    // Braces build a string of the two characters; parentheses would take them as a count and a
    // fill character. "WOPI27" has type "I" and gives "1127".
    return std::string{digit, second} + std::string(programID.substr(programID.size() - 2));
}

std::string FieldHelpKey(std::string_view prefix, char kind, std::string_view fieldName)
{
#ifndef QVX_LINE7
    if (fieldName.size() < 3 || !IsDigit(fieldName[2]))
        return {};
#endif
    // With QVX_LINE7 a short name gets this far; substr(2) would throw on a name of fewer than two
    // characters.
    const std::string_view digits = fieldName.size() > 2 ? fieldName.substr(2, 3) : std::string_view();
    return std::string(prefix) + kind + std::string(digits);
}

} // namespace qvx
