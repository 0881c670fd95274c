#pragma once

#include "platform/db/ChangeLog.h"
#include "platform/db/DataPacket.h"
#include "platform/db/DataSet.h"
#include "platform/db/IndexDefs.h"
#include "platform/db/ReconcileError.h"
#include "platform/db/RowStore.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

class TClientDataSet;
class TCustomRemoteServer;

// DataSet (positioned on the refused row), E, UpdateKind, var Action.
using TReconcileErrorEvent = TEvent<TClientDataSet*, EReconcileError&, TUpdateKind, TReconcileAction&>;

// A dataset that holds its rows in memory, fetched from a provider of an
// application server (ProviderName on RemoteServer) or loaded from a data
// packet, and that logs every change until ApplyUpdates sends the log to the
// provider. A client dataset whose DataSetField is set shows the detail rows
// of its master's current row; its changes travel in the master's log.
class TClientDataSet : public TDataSet {
    PLAT_CLASS(TClientDataSet)
public:
    explicit TClientDataSet(TComponent* owner);
    ~TClientDataSet() override;

    const std::string& ProviderName() const { return m_providerName; }
    void SetProviderName(const std::string& name);
    TCustomRemoteServer* RemoteServer() const { return m_remoteServer; }
    void SetRemoteServer(TCustomRemoteServer* server);
    // Rows per fetch; -1 (the default) fetches all at once.
    int PacketRecords() const { return m_packetRecords; }
    void SetPacketRecords(int count) { m_packetRecords = count; }
    // Moving past the last fetched row fetches the next packet.
    bool FetchOnDemand() const { return m_fetchOnDemand; }
    void SetFetchOnDemand(bool value) { m_fetchOnDemand = value; }
    const std::string& CommandText() const { return m_commandText; }
    void SetCommandText(const std::string& text) { m_commandText = text; }
    Variant& Params() { return m_params; }

    // The rows are ordered by these fields ("A;B"); empty: as fetched.
    // An ordered dataset holds all rows of its provider.
    const std::string& IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const std::string& names);
    const std::string& IndexName() const { return m_indexName; }
    void SetIndexName(const std::string& name);
    TIndexDefs* IndexDefs() const { return m_indexDefs.get(); }
    // Form resources store the definitions; at run time they come from the provider.
    bool StoreDefs() const { return m_storeDefs; }
    void SetStoreDefs(bool value) { m_storeDefs = value; }

    // A data packet of the rows as they are now; setting it replaces the
    // rows and the change log and opens the dataset without a provider.
    Variant Data() const;
    void SetData(const Variant& packet);
    // Opens an empty dataset with the columns of FieldDefs.
    void CreateDataSet();
    // The change log as a delta packet; the master's delta holds the details'.
    Variant Delta() const;
    int ChangeCount() const;
    TUpdateStatus UpdateStatus() const;
    // Fetches the next packet; answers the rows read.
    int GetNextPacket();
    bool AllFetched() const { return m_allFetched; }

    // Applies the change log through the provider; rows it refuses pass
    // through OnReconcileError. Answers the number of refused rows. When the
    // provider raises, the change log stays as it was.
    int ApplyUpdates(int maxErrors);
    void CancelUpdates();
    // The current row back as read; false when it had no change.
    bool RevertRecord();
    bool UndoLastChange(bool followChange);
    // The changes count as applied without telling the provider.
    void MergeChangeLog();
    Variant DataRequest(const Variant& data);

    TReconcileErrorEvent OnReconcileError;

    Variant GetFieldValue(const TField& field) const override;
    Variant GetOldValue(const TField& field) const override;
    Variant GetCurValue(const TField& field) const override;
    void SetReconcileValue(TField& field, const Variant& value) override;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    int InternalRecordCount() const override { return static_cast<int>(m_view.size()); }
    void InternalLoadRecord(int index, std::vector<Variant>& values) const override;
    const Variant* InternalRowValues(int index) const override { return m_view[static_cast<size_t>(index)]->Values.data(); }
    int InternalPost(int index, bool inserting, const std::vector<Variant>& values) override;
    void InternalDelete(int index) override;
    void InternalBeforeEdit() override;
    void InternalRefresh() override;
    bool InternalFetchMore() override;
    void MasterRecordChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    struct IndexKey {
        int Column;
        bool Descending;
        bool CaseInsensitive;
    };
    struct Reconciling {
        TRecordRow* Row;
        const TReconcileInfo* Info;
    };

    TClientDataSet* Root();
    const TClientDataSet* Root() const;
    TClientDataSet* Master() const;
    int NextRowId();
    Variant CallServer(const std::string& member, std::vector<Variant> args);
    // The field descriptors of every delta, encoded again only when the field definitions changed.
    const Variant& DeltaFields() const;
    void Fetch(int count, bool reset);
    // Takes the values out of rows.
    void LoadRows(TRowStore& store, Variant& rows, const std::vector<TFieldDef>& defs);
    void BuildView();
    bool ViewLess(const TRecordRow* a, const TRecordRow* b) const;
    std::vector<IndexKey> ParseIndex() const;
    void ApplyIndex();
    void Reindex(const std::string& fieldNames, const std::string& indexName);
    int NestedSlot(int column) const;
    // Posts (or cancels) the pending edits of this dataset and its details.
    void FinishPendingEdits(bool post);
    // The rows changed underneath (on the root): show them again, staying on
    // the row with id keep when it is still there.
    void RowsChanged(int keep);
    int CurrentId() const;
    void Reconcile(const std::vector<TReconcileInfo>& errors);
    TReconcileAction AskReconcile(TRecordRow& row, TRowStore& owner, const TReconcileInfo& info);
    TClientDataSet* DataSetShowing(const TRowStore& store);
    const TRecordRow* CurrentRow() const;

    std::string m_providerName;
    TCustomRemoteServer* m_remoteServer = nullptr;
    int m_packetRecords = -1;
    bool m_fetchOnDemand = true;
    std::string m_commandText;
    Variant m_params;
    Variant m_ownerData;
    bool m_allFetched = true;
    std::string m_indexFieldNames;
    std::string m_indexName;
    std::unique_ptr<TIndexDefs> m_indexDefs;
    bool m_storeDefs = false;
    std::vector<IndexKey> m_index;
    Variant m_localData;
    // Kept from the packet that defined the fields (the provider's
    // descriptors, where they describe the definitions as a delta does) or
    // made at the first delta; every delta shares it.
    mutable Variant m_deltaFields;

    std::unique_ptr<TRowStore> m_ownStore;
    TRowStore* m_store = nullptr; // the own store, or the master row's detail store
    std::vector<TRecordRow*> m_view;
    TChangeLog m_log; // the root's log holds the changes of the whole tree
    int m_nextRowId = 1;
    std::vector<int> m_nestedSlots; // per column: its detail store index, or -1
    std::unique_ptr<Reconciling> m_reconciling;
};

} // namespace plat
