#pragma once

#include <bitset>
#include <string>
#include <string_view>

namespace appsv {

// The rights a session's POWER_DATA grants, decoded into the 64 members the
// client's forms use, and the rule by which the single-record form decides
// whether a record may be modified. The server applies the same rule to
// every row a client sends, whatever the client showed.
class RecordRights {
public:
    RecordRights() = default;
    explicit RecordRights(std::string_view powerData);

    bool Has(int member) const { return member >= 0 && member < 64 && m_members.test(member); }

    // Member 31 held: the creator decides (own records 38, records of one of
    // the user's groups 47, other users' records 54); otherwise the
    // own-record right 38. `groupList` holds the groups quoted, 'G' or "G".
    bool MayModify(std::string_view creator, std::string_view group, std::string_view userId,
                   std::string_view groupList) const;

private:
    std::bitset<64> m_members;
};

} // namespace appsv
