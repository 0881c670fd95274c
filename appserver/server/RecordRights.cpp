/*
 * Decodes a comma-separated rights text into numbered bits once, and answers later questions from
 * the bits alone. The constructor maps character positions of the fields to members, and MayModify
 * picks which of those members decides for a given record.
 */
#include "appserver/server/RecordRights.h"

#include <vector>

namespace appsv {

namespace {

// Empty fields are kept, so "a,,b" gives three and an empty text gives one. The views point into
// `text`, which must outlive them.
std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const auto comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return fields;
        text.remove_prefix(comma + 1);
    }
}

// Character `position` (from 1) of field `index`, or 0 past the end.
char CharAt(const std::vector<std::string_view>& fields, std::size_t index, std::size_t position)
{
    if (index >= fields.size() || position > fields[index].size())
        return 0;
    return fields[index][position - 1];
}

// The quotes are part of the search, so group A is not found inside 'AB'.
bool Quoted(std::string_view list, std::string_view group)
{
    const std::string single = "'" + std::string(group) + "'";
    const std::string twice = "\"" + std::string(group) + "\"";
    return list.find(single) != std::string_view::npos || list.find(twice) != std::string_view::npos;
}

} // namespace

RecordRights::RecordRights(std::string_view powerData)
{
    // Without rights data only 15 to 29 are set. Has(31) and Has(38) are then false, and MayModify
    // refuses any record.
    if (powerData.empty()) {
        for (int m = 15; m <= 29; ++m)
            m_members.set(m);
        return;
    }
    const auto fields = Fields(powerData);
    for (int m = 0; m <= 14; ++m)
        m_members.set(m);
    auto yes = [&](std::size_t field) { return field < fields.size() && (fields[field] == "Y" || fields[field] == "y"); };
    m_members.set(30, yes(1));
    m_members.set(31, yes(2));
    m_members.set(37);
    // Characters 2 to 6 of field 3 fill members 38 to 42; character 4, for example, sets 40.
    for (int c = 2; c <= 6; ++c)
        m_members.set(38 + c - 2, CharAt(fields, 3, c) == 'Y');
    m_members.set(32, CharAt(fields, 3, 7) == 'Y');
    m_members.set(34, CharAt(fields, 3, 7) == 'R');
    m_members.set(33, CharAt(fields, 3, 8) == 'Y');
    m_members.set(35, CharAt(fields, 3, 8) == 'R');
    m_members.set(36, CharAt(fields, 3, 9) == 'Y');
    for (int c = 10; c <= 12; ++c)
        m_members.set(43 + c - 10, CharAt(fields, 3, c) == 'Y');
    // Character 2 of field 4 lands on 47 and character 2 of field 5 on 54, the two members
    // MayModify reads for records of others.
    for (int c = 1; c <= 7; ++c) {
        m_members.set(46 + c - 1, CharAt(fields, 4, c) == 'Y');
        m_members.set(53 + c - 1, CharAt(fields, 5, c) == 'Y');
    }
}

bool RecordRights::MayModify(std::string_view creator, std::string_view group, std::string_view userId,
                             std::string_view groupList) const
{
    // A record without a creator counts as the user's own.
    if (!Has(31) || creator.empty() || creator == userId)
        return Has(38);
    if (!group.empty() && Quoted(groupList, group))
        return Has(47);
    return Has(54);
}

} // namespace appsv
