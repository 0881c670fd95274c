/*
 * Stores which columns a lookup window shows and reads a company's rows through such a window. SQL
 * text comes only from the fixed entries of kTables; table names given by callers are matched
 * against them, while keys, titles and values travel as bound parameters. PutWindow checks a
 * window against its entry and saves its column names as one comma-separated text. Rows splits
 * that text again, maps each name to a position in the entry's SELECT and copies just those cells.
 * The repository opens no transaction of its own.
 */
#include "appserver/storage/LookupRepository.h"

#include "appserver/storage/StorageError.h"

#include <algorithm>
#include <array>

namespace appsv::storage {

namespace {

struct LookupTable {
    std::string_view Name;
    // The order must be that of the SELECT list and of the INSERT's values, because Rows uses a
    // position in this list as an index into the result row.
    std::array<std::string_view, 4> Columns; // key first; unused entries empty
    Sql Select; // company, start key, limit
    Sql Insert; // company, then one value per column
};

// A new entry needs its names, SELECT and INSERT kept in step by hand, with COMPANY as the first
// INSERT parameter.
constexpr LookupTable kTables[] = {
    { "INVMB", { "MB001", "MB002", "MB003", "MB004" },
        "SELECT MB001, MB002, MB003, MB004 FROM INVMB WHERE COMPANY = ? AND MB001 >= ? ORDER BY MB001 LIMIT ?",
        "INSERT INTO INVMB (COMPANY, MB001, MB002, MB003, MB004) VALUES (?, ?, ?, ?, ?)" },
    { "INVMH", { "MH001", "MH002" },
        "SELECT MH001, MH002 FROM INVMH WHERE COMPANY = ? AND MH001 >= ? ORDER BY MH001 LIMIT ?",
        "INSERT INTO INVMH (COMPANY, MH001, MH002) VALUES (?, ?, ?)" },
    { "COPMA", { "MA001", "MA002", "MA003" },
        "SELECT MA001, MA002, MA003 FROM COPMA WHERE COMPANY = ? AND MA001 >= ? ORDER BY MA001 LIMIT ?",
        "INSERT INTO COPMA (COMPANY, MA001, MA002, MA003) VALUES (?, ?, ?, ?)" },
    { "PURMA", { "MA001", "MA002", "MA003" },
        "SELECT MA001, MA002, MA003 FROM PURMA WHERE COMPANY = ? AND MA001 >= ? ORDER BY MA001 LIMIT ?",
        "INSERT INTO PURMA (COMPANY, MA001, MA002, MA003) VALUES (?, ?, ?, ?)" },
    { "ACTMA", { "MA001", "MA002", "MA003" },
        "SELECT MA001, MA002, MA003 FROM ACTMA WHERE COMPANY = ? AND MA001 >= ? ORDER BY MA001 LIMIT ?",
        "INSERT INTO ACTMA (COMPANY, MA001, MA002, MA003) VALUES (?, ?, ?, ?)" },
};

constexpr int kMaxRows = 1000;

// The match is exact, case included: "invmb" finds nothing.
const LookupTable* Find(std::string_view name)
{
    for (const LookupTable& table : kTables)
        if (table.Name == name)
            return &table;
    return nullptr;
}

const LookupTable& Require(std::string_view name)
{
    if (const LookupTable* table = Find(name))
        return *table;
    throw StorageError(StorageErrorKind::Usage, "'" + std::string(name) + "' is not a lookup table");
}

// Drops the empty padding of the fixed array, so INVMH yields two names and INVMB four.
std::vector<std::string> ColumnList(const LookupTable& table)
{
    std::vector<std::string> columns;
    for (std::string_view column : table.Columns)
        if (!column.empty())
            columns.emplace_back(column);
    return columns;
}

// Reverses JoinColumns and skips empty pieces: "MB001,,MB003" gives MB001 and MB003, and an empty
// text gives no columns.
std::vector<std::string> SplitColumns(const std::string& text)
{
    std::vector<std::string> columns;
    std::size_t start = 0;
    // A start equal to the size is still valid for find and substr; it occurs after a trailing
    // comma and yields an empty piece, which is skipped.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty())
            columns.push_back(name);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return columns;
}

// No escaping is needed, since PutWindow lets through only names from kTables and none of them
// holds a comma.
std::string JoinColumns(const std::vector<std::string>& columns)
{
    std::string text;
    for (const std::string& column : columns)
        text += (text.empty() ? "" : ",") + column;
    return text;
}

} // namespace

std::vector<std::string> LookupRepository::Tables()
{
    std::vector<std::string> names;
    for (const LookupTable& table : kTables)
        names.emplace_back(table.Name);
    return names;
}

std::vector<std::string> LookupRepository::ColumnsOf(std::string_view table)
{
    const LookupTable* found = Find(table);
    return found ? ColumnList(*found) : std::vector<std::string>();
}

void LookupRepository::PutWindow(const LookupWindow& window)
{
    // All checks come before the write, so a refused window leaves a stored one untouched. A
    // column named twice passes and is shown twice.
    std::vector<std::string> offered = ColumnList(Require(window.Table));
    if (window.Columns.empty())
        throw StorageError(StorageErrorKind::Usage, "lookup window " + window.Table + " " + window.WindowNo + " shows no column");
    for (const std::string& column : window.Columns)
        if (std::find(offered.begin(), offered.end(), column) == offered.end())
            throw StorageError(StorageErrorKind::Usage, "lookup table " + window.Table + " has no column " + column);
    // Storing a window again under the same table and number replaces its titles and columns
    // instead of failing.
    m_connection.Execute("INSERT INTO LOOKUP_WINDOW (TABLE_NAME, WINDOW_NO, TITLE_GB, TITLE_EN, COLUMNS)"
                         " VALUES (?, ?, ?, ?, ?) ON CONFLICT (TABLE_NAME, WINDOW_NO) DO UPDATE SET"
                         " TITLE_GB = excluded.TITLE_GB, TITLE_EN = excluded.TITLE_EN, COLUMNS = excluded.COLUMNS",
        { window.Table, window.WindowNo, window.TitleGb, window.TitleEn, JoinColumns(window.Columns) });
}

// The table name is not checked against kTables here; a name without a stored window simply gives
// nullopt.
std::optional<LookupWindow> LookupRepository::FindWindow(std::string_view table, std::string_view windowNo)
{
    Result result = m_connection.Query("SELECT TITLE_GB, TITLE_EN, COLUMNS FROM LOOKUP_WINDOW"
                                       " WHERE TABLE_NAME = ? AND WINDOW_NO = ?",
        { table, windowNo });
    if (result.Rows.empty())
        return std::nullopt;
    const Row& row = result.Rows.front();
    return LookupWindow { std::string(table), std::string(windowNo), row.Text("TITLE_GB"), row.Text("TITLE_EN"),
        SplitColumns(row.Text("COLUMNS")) };
}

// A plain insert, not an upsert: the base schema's primary key on company and key column refuses a
// second row with the same key.
void LookupRepository::PutRow(std::string_view table, std::string_view companyId, const std::vector<std::string>& values)
{
    const LookupTable& entry = Require(table);
    std::size_t count = ColumnList(entry).size();
    if (values.size() != count)
        throw StorageError(StorageErrorKind::Usage, "a row of " + std::string(table) + " has " + std::to_string(count)
                + " columns, not " + std::to_string(values.size()));
    // The company goes first to meet the INSERT's first placeholder; the values follow in the
    // order of ColumnsOf.
    Params params { companyId };
    params.insert(params.end(), values.begin(), values.end());
    m_connection.Execute(entry.Insert, params);
}

std::optional<LookupRows> LookupRepository::Rows(std::string_view table, std::string_view windowNo,
    std::string_view companyId, std::string_view startKey, int limit)
{
    // Checked before the window is sought, so an unknown table raises an error while a missing
    // window of a known table gives nullopt.
    const LookupTable& entry = Require(table);
    std::optional<LookupWindow> window = FindWindow(table, windowNo);
    if (!window)
        return std::nullopt;
    std::vector<std::string> offered = ColumnList(entry);
    // Positions in the SELECT list, in the window's order: a window of INVMB showing MB003,MB001
    // gives picks 2 and 0.
    std::vector<std::size_t> picks;
    for (const std::string& column : window->Columns) {
        auto at = std::find(offered.begin(), offered.end(), column);
        // A window stored by hand may name a column we do not offer: it is not shown.
        if (at != offered.end())
            picks.push_back(static_cast<std::size_t>(at - offered.begin()));
    }
    // The limit is forced into 0 to kMaxRows: -5 asks for no rows and 5000 for 1000. The query
    // reads every offered column, whichever ones the window shows.
    Result result = m_connection.Query(entry.Select, { companyId, startKey, std::clamp(limit, 0, kMaxRows) });
    LookupRows rows;
    // Headings and cells are both taken through picks, so they line up. If no stored name is
    // offered, each row found still appears, with no cells.
    for (std::size_t pick : picks)
        rows.Columns.push_back(offered[pick]);
    for (const Row& row : result.Rows) {
        std::vector<std::string> cells;
        // A null cell becomes an empty text, so the caller can't tell the two apart.
        for (std::size_t pick : picks)
            cells.push_back(row.At(pick).IsNull() ? std::string() : row.At(pick).AsText());
        rows.Rows.push_back(std::move(cells));
    }
    return rows;
}

} // namespace appsv::storage
