#pragma once

#include "appserver/storage/Connection.h"

#include <string>
#include <string_view>
#include <vector>

namespace appsv::storage {

// A saved query condition, keyed by its name, its creator and its program.
struct SavedCondition {
    std::string NCondition;
    std::string Creator;
    std::string Programme;
    std::string Content; // stored and returned as given; never run as SQL
};

class ConditionRepository {
public:
    explicit ConditionRepository(Connection& connection)
        : m_connection(connection)
    {
    }

    // The creator's conditions for a program, by name.
    std::vector<SavedCondition> For(std::string_view creator, std::string_view programme);
    // Creates or replaces.
    void Save(const SavedCondition& condition);
    bool Remove(std::string_view ncondition, std::string_view creator, std::string_view programme);

private:
    Connection& m_connection;
};

} // namespace appsv::storage
