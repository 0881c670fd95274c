#pragma once

#include "appserver/storage/Connection.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace appsv::storage {

// A lookup window: which columns of its table it shows, in order.
struct LookupWindow {
    std::string Table;
    std::string WindowNo;
    std::string TitleGb;
    std::string TitleEn;
    std::vector<std::string> Columns;
};

struct LookupRows {
    std::vector<std::string> Columns;
    std::vector<std::vector<std::string>> Rows;
};

// The tables the lookup window may read. Table and column names come only
// from the fixed list in LookupRepository.cpp; a caller's text only selects
// an entry of it.
class LookupRepository {
public:
    explicit LookupRepository(Connection& connection)
        : m_connection(connection)
    {
    }

    static std::vector<std::string> Tables();
    // The columns of an allowed table, key column first; empty for any other name.
    static std::vector<std::string> ColumnsOf(std::string_view table);

    // Raises StorageError (Usage) for a table outside the list or a column
    // the table does not offer.
    void PutWindow(const LookupWindow& window);
    std::optional<LookupWindow> FindWindow(std::string_view table, std::string_view windowNo);

    // Adds a row of a lookup table for a company: one text per column of ColumnsOf.
    void PutRow(std::string_view table, std::string_view companyId, const std::vector<std::string>& values);

    // The company's rows of the window's table whose key is at or after
    // startKey, by key, at most `limit`, with the window's columns. No window
    // of that number: nullopt. A table outside the list raises StorageError (Usage).
    std::optional<LookupRows> Rows(std::string_view table, std::string_view windowNo, std::string_view companyId,
        std::string_view startKey, int limit);

private:
    Connection& m_connection;
};

} // namespace appsv::storage
