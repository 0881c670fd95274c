#pragma once

#include "platform/db/DataPacket.h"
#include "platform/db/Provider.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Error codes a provider answers for a refused row.
inline constexpr int kErrRowChanged = 10259; // changed or deleted by another user since it was read
inline constexpr int kErrKeyViolation = 9729;

// A provider over a table held in memory: for tests, demonstrations and
// small local data. It behaves as a database-backed provider does: an apply
// is one transaction, a row is found by its key fields (pfInKey; without
// any, by all its values) and a changed or vanished row is refused with
// kErrRowChanged. Rules can refuse chosen rows with a chosen error.
class TMemoryProvider : public IProvider {
public:
    explicit TMemoryProvider(std::vector<TPacketField> fields);
    ~TMemoryProvider() override;

    const std::vector<TPacketField>& Fields() const { return m_table.Fields; }
    // A dataset-field column takes the detail rows in data-packet form (a
    // list of value lists) or nothing.
    void AddRow(std::vector<Variant> values);
    int RowCount() const { return static_cast<int>(m_table.Rows.size()); }
    // Raises EDatabaseError for an unknown field or row.
    Variant Value(int row, std::string_view field) const;
    // Changes the stored row directly, as another user's saved change would.
    void SetValue(int row, std::string_view field, Variant value);
    void DeleteRow(int row);
    // The detail rows of a dataset-field column, in data-packet form.
    Variant DetailRows(int row, std::string_view field) const;

    // Refuses every change (at any level) to a row whose field holds value.
    void RefuseRows(std::string field, Variant value, int errorCode, std::string message);
    void ClearRefusals() { m_refusals.clear(); }
    // The next applies raise EDatabaseError with this message (empty: no longer).
    void FailApplies(std::string message) { m_failure = std::move(message); }

    void SetDataRequestHandler(std::function<Variant(const Variant&)> handler) { m_dataRequest = std::move(handler); }
    const Variant& LastDataRequest() const { return m_lastDataRequest; }
    int ApplyCount() const { return m_applyCount; }

    Variant GetRecords(int count, int& recsOut, int options, const std::string& commandText, Variant& params,
                       Variant& ownerData) override;
    Variant ApplyUpdates(const Variant& delta, int maxErrors, int& errorCount, Variant& ownerData) override;
    Variant DataRequest(const Variant& data) override;

    struct Row;
    struct Table {
        std::vector<TPacketField> Fields;
        std::vector<Row> Rows;
    };
    struct Row {
        std::vector<Variant> Values; // dataset-field columns stay empty here
        std::vector<Table> Details; // one per dataset-field column
    };

private:
    struct Refusal {
        std::string Field;
        Variant Value;
        int ErrorCode;
        std::string Message;
    };
    struct ApplyRun;

    int ColumnOf(std::string_view field) const;

    Table m_table;
    std::vector<Refusal> m_refusals;
    std::string m_failure;
    std::function<Variant(const Variant&)> m_dataRequest;
    Variant m_lastDataRequest;
    int m_applyCount = 0;
};

} // namespace plat
