#pragma once

#include "appserver/storage/ChangeHistory.h"
#include "appserver/storage/ParamRecord.h"
#include "platform/db/DataPacket.h"
#include "platform/db/DeltaReader.h"
#include "platform/db/Provider.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace appsv {

namespace storage {
class Connection;
}
class ContextHandle;
class Session;

// Error codes of refused rows besides 10259 (changed since read).
enum RowErrorCode : int {
    RowChangedSinceRead = 10259,
    RowNoRight = 10301, // the user's rights do not allow this change of this record
    RowAuditMismatch = 10302, // the audit fields do not agree with the session
    RowValueRefused = 10303, // a value of the wrong type or too long for its field
};

// A provider serving rows of the logged-in session's company or user from
// the database. GetRecords pages through ReadRows; ApplyUpdates runs every
// delta row through ApplyRow inside one transaction, which is committed only
// when the errors stay within MaxErrors. A lone row that any refusal rolls
// back has its checks fail the transaction instead of being read back
// before the commit, so that the storage may send them all in one round trip.
class SessionProvider : public plat::IProvider {
public:
    SessionProvider(std::string name, ContextHandle& context, const Session& session,
                    std::vector<plat::TPacketField> fields);
    ~SessionProvider() override;

    const std::vector<plat::TPacketField>& Fields() const { return m_fields; }

    plat::Variant GetRecords(int count, int& recsOut, int options, const std::string& commandText,
                             plat::Variant& params, plat::Variant& ownerData) override;
    plat::Variant ApplyUpdates(const plat::Variant& delta, int maxErrors, int& errorCount,
                               plat::Variant& ownerData) override;
    // Answers nothing; the form sends a request before every fetch.
    plat::Variant DataRequest(const plat::Variant& data) override;

protected:
    // Every row, each a list of values in field order.
    virtual std::vector<plat::Variant> ReadRows(storage::Connection& db) = 0;
    // Nullopt when applied; else the refusal (RowId is filled in by the
    // caller). `changedRow` says what a row changed since it was read does;
    // when it fails the transaction, ChangedSinceRead makes the refusal.
    virtual std::optional<plat::TReconcileInfo> ApplyRow(storage::Connection& db, const plat::TDeltaRow& row,
                                                         storage::ChangedRow changedRow) = 0;
    // The refusal of a row changed or deleted since it was read (code 10259).
    virtual plat::TReconcileInfo ChangedSinceRead(storage::Connection& db) const = 0;

    // Who the history names for the rows this session applies.
    storage::ChangeAuthor Author() const;

    const Session& m_session;
    static plat::TReconcileInfo Refuse(int code, std::string message, plat::Variant current = {});

private:
    std::vector<plat::TReconcileInfo> ApplyEach(storage::Connection& db, const plat::Variant& rows, int maxErrors);
    std::vector<plat::TReconcileInfo> ApplyAlone(storage::Connection& db, const plat::Variant& packedRow);
    // ApplyRow, with the values the row or the engine refused as its refusal.
    std::optional<plat::TReconcileInfo> TryApplyRow(storage::Connection& db, const plat::TDeltaRow& row,
                                                    storage::ChangedRow changedRow);

    std::string m_name;
    ContextHandle& m_context;
    std::vector<plat::TPacketField> m_fields;
    plat::TDeltaReader m_deltas;
};

} // namespace appsv
