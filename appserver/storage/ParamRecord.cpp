#include "appserver/storage/ParamRecord.h"

#include "appserver/storage/StorageError.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace appsv::storage {

namespace {

constexpr FieldDef T(const char* name, int size, bool line7 = true)
{
    return { name, FieldKind::Text, size, line7 };
}

constexpr FieldDef F(const char* name, bool line7 = true)
{
    return { name, FieldKind::Float, 0, line7 };
}

constexpr std::array kFields = {
    T("MB001", 1), T("MB002", 1), T("MB011", 1, false),
    T("CREATOR", 10), T("COMPANY", 10), T("USR_GROUP", 10), T("CREATE_DATE", 17), T("MODIFIER", 10),
    T("MODI_DATE", 17), F("FLAG"),
    T("UDF01", 255), T("UDF02", 255), T("UDF03", 255), T("UDF04", 255), T("UDF05", 255), T("UDF06", 255),
    F("UDF51"), F("UDF52"), F("UDF53"), F("UDF54"), F("UDF55"), F("UDF56"),
    T("UDF07", 255, false), T("UDF08", 255, false), T("UDF09", 255, false),
    T("UDF10", 255, false), T("UDF11", 255, false), T("UDF12", 255, false),
    F("UDF57", false), F("UDF58", false), F("UDF59", false), F("UDF60", false), F("UDF61", false), F("UDF62", false),
};

constexpr Sql kSelect =
    "SELECT MB001, MB002, MB011, CREATOR, COMPANY, USR_GROUP, CREATE_DATE, MODIFIER, MODI_DATE, "
    "FLAG, UDF01, UDF02, UDF03, UDF04, UDF05, UDF06, UDF51, UDF52, UDF53, UDF54, UDF55, UDF56, "
    "UDF07, UDF08, UDF09, UDF10, UDF11, UDF12, UDF57, UDF58, UDF59, UDF60, UDF61, "
    "UDF62 FROM WOPMB WHERE COMPANY = ? ORDER BY CREATE_DATE, FLAG";

constexpr Sql kInsert =
    "INSERT INTO WOPMB (MB001, MB002, MB011, CREATOR, COMPANY, USR_GROUP, CREATE_DATE, MODIFIER, "
    "MODI_DATE, FLAG, UDF01, UDF02, UDF03, UDF04, UDF05, UDF06, UDF51, UDF52, UDF53, UDF54, UDF55, "
    "UDF56, UDF07, UDF08, UDF09, UDF10, UDF11, UDF12, UDF57, UDF58, UDF59, UDF60, UDF61, "
    "UDF62) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?)";

constexpr Sql kUpdate =
    "UPDATE WOPMB SET MB001 = ?, MB002 = ?, MB011 = ?, CREATOR = ?, COMPANY = ?, USR_GROUP = ?, "
    "CREATE_DATE = ?, MODIFIER = ?, MODI_DATE = ?, FLAG = ?, UDF01 = ?, UDF02 = ?, UDF03 = ?, "
    "UDF04 = ?, UDF05 = ?, UDF06 = ?, UDF51 = ?, UDF52 = ?, UDF53 = ?, UDF54 = ?, UDF55 = ?, "
    "UDF56 = ?, UDF07 = ?, UDF08 = ?, UDF09 = ?, UDF10 = ?, UDF11 = ?, UDF12 = ?, UDF57 = ?, "
    "UDF58 = ?, UDF59 = ?, UDF60 = ?, UDF61 = ?, UDF62 = ? WHERE MB001 IS NOT DISTINCT FROM ? AND "
    "MB002 IS NOT DISTINCT FROM ? AND MB011 IS NOT DISTINCT FROM ? AND "
    "CREATOR IS NOT DISTINCT FROM ? AND COMPANY IS NOT DISTINCT FROM ? AND "
    "USR_GROUP IS NOT DISTINCT FROM ? AND CREATE_DATE IS NOT DISTINCT FROM ? AND "
    "MODIFIER IS NOT DISTINCT FROM ? AND MODI_DATE IS NOT DISTINCT FROM ? AND "
    "FLAG IS NOT DISTINCT FROM ? AND UDF01 IS NOT DISTINCT FROM ? AND "
    "UDF02 IS NOT DISTINCT FROM ? AND UDF03 IS NOT DISTINCT FROM ? AND "
    "UDF04 IS NOT DISTINCT FROM ? AND UDF05 IS NOT DISTINCT FROM ? AND "
    "UDF06 IS NOT DISTINCT FROM ? AND UDF51 IS NOT DISTINCT FROM ? AND "
    "UDF52 IS NOT DISTINCT FROM ? AND UDF53 IS NOT DISTINCT FROM ? AND "
    "UDF54 IS NOT DISTINCT FROM ? AND UDF55 IS NOT DISTINCT FROM ? AND "
    "UDF56 IS NOT DISTINCT FROM ? AND UDF07 IS NOT DISTINCT FROM ? AND "
    "UDF08 IS NOT DISTINCT FROM ? AND UDF09 IS NOT DISTINCT FROM ? AND "
    "UDF10 IS NOT DISTINCT FROM ? AND UDF11 IS NOT DISTINCT FROM ? AND "
    "UDF12 IS NOT DISTINCT FROM ? AND UDF57 IS NOT DISTINCT FROM ? AND "
    "UDF58 IS NOT DISTINCT FROM ? AND UDF59 IS NOT DISTINCT FROM ? AND "
    "UDF60 IS NOT DISTINCT FROM ? AND UDF61 IS NOT DISTINCT FROM ? AND UDF62 IS NOT DISTINCT FROM ?";

constexpr Sql kDelete =
    "DELETE FROM WOPMB WHERE MB001 IS NOT DISTINCT FROM ? AND MB002 IS NOT DISTINCT FROM ? AND "
    "MB011 IS NOT DISTINCT FROM ? AND CREATOR IS NOT DISTINCT FROM ? AND "
    "COMPANY IS NOT DISTINCT FROM ? AND USR_GROUP IS NOT DISTINCT FROM ? AND "
    "CREATE_DATE IS NOT DISTINCT FROM ? AND MODIFIER IS NOT DISTINCT FROM ? AND "
    "MODI_DATE IS NOT DISTINCT FROM ? AND FLAG IS NOT DISTINCT FROM ? AND "
    "UDF01 IS NOT DISTINCT FROM ? AND UDF02 IS NOT DISTINCT FROM ? AND "
    "UDF03 IS NOT DISTINCT FROM ? AND UDF04 IS NOT DISTINCT FROM ? AND "
    "UDF05 IS NOT DISTINCT FROM ? AND UDF06 IS NOT DISTINCT FROM ? AND "
    "UDF51 IS NOT DISTINCT FROM ? AND UDF52 IS NOT DISTINCT FROM ? AND "
    "UDF53 IS NOT DISTINCT FROM ? AND UDF54 IS NOT DISTINCT FROM ? AND "
    "UDF55 IS NOT DISTINCT FROM ? AND UDF56 IS NOT DISTINCT FROM ? AND "
    "UDF07 IS NOT DISTINCT FROM ? AND UDF08 IS NOT DISTINCT FROM ? AND "
    "UDF09 IS NOT DISTINCT FROM ? AND UDF10 IS NOT DISTINCT FROM ? AND "
    "UDF11 IS NOT DISTINCT FROM ? AND UDF12 IS NOT DISTINCT FROM ? AND "
    "UDF57 IS NOT DISTINCT FROM ? AND UDF58 IS NOT DISTINCT FROM ? AND "
    "UDF59 IS NOT DISTINCT FROM ? AND UDF60 IS NOT DISTINCT FROM ? AND "
    "UDF61 IS NOT DISTINCT FROM ? AND UDF62 IS NOT DISTINCT FROM ?";

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// The record's values as they go to the database: types and sizes checked,
// whole numbers in number fields written as floats.
Params Checked(const ParamRecord& record)
{
    Params params;
    params.reserve(kFields.size());
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const FieldDef& field = kFields[i];
        const Value& value = record.Values()[i];
        if (value.IsNull()) {
            params.push_back(value);
            continue;
        }
        if (field.Kind == FieldKind::Float) {
            if (value.Type() != ValueType::Float && value.Type() != ValueType::Integer)
                throw StorageError(StorageErrorKind::Constraint,
                    std::string("field ") + field.Name + " takes a number, not " + value.Describe());
            params.push_back(value.AsFloat());
            continue;
        }
        if (value.Type() != ValueType::Text)
            throw StorageError(StorageErrorKind::Constraint,
                std::string("field ") + field.Name + " takes text, not " + value.Describe());
        if (value.AsText().size() > static_cast<std::size_t>(field.Size))
            throw StorageError(StorageErrorKind::Constraint, std::string("field ") + field.Name + " holds "
                    + std::to_string(value.AsText().size()) + " bytes, at most " + std::to_string(field.Size) + " fit");
        params.push_back(value);
    }
    return params;
}

std::array<std::string_view, kFields.size()> FieldNames()
{
    std::array<std::string_view, kFields.size()> names;
    for (std::size_t i = 0; i < kFields.size(); ++i)
        names[i] = kFields[i].Name;
    return names;
}

std::string Company(const ParamRecord& record)
{
    const Value& company = record.Get("COMPANY");
    return company.IsNull() ? std::string() : company.AsText();
}

} // namespace

std::span<const FieldDef> ParamRecordFields()
{
    return kFields;
}

std::size_t ParamFieldIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (SameName(kFields[i].Name, name))
            return i;
    throw StorageError(StorageErrorKind::Usage, "the parameter record has no field " + std::string(name));
}

ParamRecord::ParamRecord()
    : m_values(kFields.size())
{
}

std::vector<ParamRecord> ParamRecordRepository::ForCompany(std::string_view companyId)
{
    Result result = m_connection.Query(kSelect, { companyId });
    std::vector<ParamRecord> records;
    records.reserve(result.Rows.size());
    for (const Row& row : result.Rows) {
        ParamRecord record;
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            const Value& value = row.At(i);
            // SQLite hands back a whole REAL as it was stored; make numbers floats on both backends.
            record.Values()[i] = (value.IsNull() || kFields[i].Kind == FieldKind::Text) ? value : Value(value.AsFloat());
        }
        records.push_back(std::move(record));
    }
    return records;
}

void ParamRecordRepository::Insert(const ParamRecord& record)
{
    Apply(kInsert, Checked(record), ChangeKind::Insert, ParamRecord(), record);
}

ApplyOutcome ParamRecordRepository::Update(const ParamRecord& original, const ParamRecord& changed)
{
    Params params = Checked(changed);
    Params where = Checked(original);
    params.insert(params.end(), where.begin(), where.end());
    return Apply(kUpdate, std::move(params), ChangeKind::Update, original, changed);
}

ApplyOutcome ParamRecordRepository::Delete(const ParamRecord& original)
{
    return Apply(kDelete, Checked(original), ChangeKind::Delete, original, ParamRecord());
}

ApplyOutcome ParamRecordRepository::Apply(
    Sql sql, Params params, ChangeKind kind, const ParamRecord& before, const ParamRecord& after)
{
    if (!m_author)
        throw StorageError(StorageErrorKind::Usage, "a parameter record is changed only on behalf of a user");
    std::optional<Transaction> own;
    if (!m_connection.InTransaction())
        own.emplace(m_connection);
    std::int64_t affected = m_connection.Execute(sql, params);
    if (affected > 1)
        throw StorageError(StorageErrorKind::Usage,
            std::to_string(affected) + " parameter records hold the same original values; nothing is changed");
    if (affected == 1) {
        static const auto names = FieldNames();
        // The values as stored, so that a whole number and its float are no change.
        ChangeHistory(m_connection).RecordChange(kParamRecordTable, Company(kind == ChangeKind::Insert ? after : before),
            kind, names, Checked(before), Checked(after), *m_author);
    }
    if (own)
        own->Commit();
    return affected == 1 ? ApplyOutcome::Applied : ApplyOutcome::RowChanged;
}

} // namespace appsv::storage
