/*
 * Keeps rows in memory for a dataset, edits them locally and exchanges them with a provider on a
 * remote server. Opening fills a row store from a packet, from the provider or, for a detail
 * dataset, from the master row's nested store; m_view then lists raw pointers to the rows that are
 * not deleted, in index order, and the cursor is a position in that list. Posts and deletes are
 * recorded in the root dataset's log before the row is marked, and ApplyUpdates sends them as a
 * delta, merges what was accepted and asks a handler about each refused row. Row ids, the log and
 * the apply call belong to the root of a master/detail tree. After rows change in a store, the
 * view has to be rebuilt before it is read, since its pointers may refer to rows that are gone.
 */
#include "platform/db/ClientDataSet.h"

#include "platform/automation/OleCall.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Field.h"
#include "platform/db/ObjectFields.h"
#include "platform/db/Provider.h"
#include "platform/db/RemoteServer.h"
#include "platform/db/ValueCompare.h"
#include "platform/rtti/ClassBuilder.h"

#include <algorithm>

namespace plat {

namespace {

// Converts the packet's flag bits into separate booleans and calls itself for the child fields, so
// a dataset field carries the definitions of its detail rows to any depth. PacketFromDefs is the
// reverse, and a flag added to one has to be added to the other to survive a round trip.
std::vector<TFieldDef> DefsFromPacket(const std::vector<TPacketField>& fields)
{
    std::vector<TFieldDef> defs;
    defs.reserve(fields.size());
    for (const TPacketField& field : fields) {
        TFieldDef def;
        def.Name = field.Name;
        def.DataType = field.DataType;
        def.Size = field.Size;
        def.Required = (field.Flags & pfRequired) != 0;
        def.ReadOnly = (field.Flags & pfReadOnly) != 0;
        def.InKey = (field.Flags & pfInKey) != 0;
        def.ChildDefs = DefsFromPacket(field.Children);
        defs.push_back(std::move(def));
    }
    return defs;
}

std::vector<TPacketField> PacketFromDefs(const std::vector<TFieldDef>& defs)
{
    std::vector<TPacketField> fields;
    fields.reserve(defs.size());
    for (const TFieldDef& def : defs) {
        const int flags = (def.Required ? pfRequired : 0) | (def.ReadOnly ? pfReadOnly : 0) | (def.InKey ? pfInKey : 0);
        fields.push_back({def.Name, def.DataType, def.Size, flags, PacketFromDefs(def.ChildDefs)});
    }
    return fields;
}

// Splits on semicolons, trims each part and drops empty ones, so "A; B;" gives "A" and "B", and an
// empty string gives no parts.
std::vector<std::string> SplitFieldNames(const std::string& names)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= names.size()) {
        // Without a further semicolon, find answers npos and min turns it into the length. For
        // "A;B" the passes cover 0..1 and 2..3, then start becomes 4, which is past the length 3
        // and ends the loop.
        const size_t end = std::min(names.find(';', start), names.size());
        if (std::string part = Trim(names.substr(start, end - start)); !part.empty())
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

// The open client dataset a field shows its detail rows in, else nullptr.
// Only a dataset field is cast: every apply asks this of every field.
TClientDataSet* OpenNestedDataSet(TField* field)
{
    auto* setField = field->DataType() == ftDataSet ? dynamic_cast<TDataSetField*>(field) : nullptr;
    auto* nested = setField ? dynamic_cast<TClientDataSet*>(setField->NestedDataSet()) : nullptr;
    return nested && nested->Active() ? nested : nullptr;
}

} // namespace

// The function-local static builds the class description once, at the first call. The default
// values passed here equal the initial values of the members, so a change to one calls for the
// same change to the other.
const TClassInfo& TClientDataSet::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TClientDataSet, TDataSet>("TClientDataSet")
        .String("CommandText", &TClientDataSet::CommandText, &TClientDataSet::SetCommandText)
        .Boolean("FetchOnDemand", &TClientDataSet::FetchOnDemand, &TClientDataSet::SetFetchOnDemand, true)
        .Object("IndexDefs", &TClientDataSet::IndexDefs)
        .String("IndexFieldNames", &TClientDataSet::IndexFieldNames, &TClientDataSet::SetIndexFieldNames)
        .String("IndexName", &TClientDataSet::IndexName, &TClientDataSet::SetIndexName)
        .Integer("PacketRecords", &TClientDataSet::PacketRecords, &TClientDataSet::SetPacketRecords, -1)
        .String("ProviderName", &TClientDataSet::ProviderName, &TClientDataSet::SetProviderName)
        .Boolean("ReadOnly", &TClientDataSet::ReadOnly, &TClientDataSet::SetReadOnly, false)
        .Object("RemoteServer", &TClientDataSet::RemoteServer, &TClientDataSet::SetRemoteServer)
        .Boolean("StoreDefs", &TClientDataSet::StoreDefs, &TClientDataSet::SetStoreDefs, false)
        .Event("OnReconcileError", &TClientDataSet::OnReconcileError, "TReconcileErrorEvent")
        .Build();
    return info;
}

TClientDataSet::TClientDataSet(TComponent* owner)
    : TDataSet(owner)
    , m_indexDefs(std::make_unique<TIndexDefs>(this))
{
}

// A detail dataset may outlive this one, so the link is cut on both sides: the detail dataset is
// told that its field goes away, and then the field forgets the detail dataset.
TClientDataSet::~TClientDataSet()
{
    for (int i = 0; i < FieldCount(); ++i) {
        if (auto* field = dynamic_cast<TDataSetField*>(Fields(i)); field && field->NestedDataSet()) {
            field->NestedDataSet()->DataSetFieldDestroyed();
            field->SetNestedDataSet(nullptr);
        }
    }
}

void TClientDataSet::SetProviderName(const std::string& name)
{
    // Later packets are fetched under this name, so it may not change while the dataset is open.
    // Setting the same name again is accepted.
    if (Active() && name != m_providerName)
        DatabaseError("Cannot perform this operation on an open dataset");
    m_providerName = name;
}

void TClientDataSet::SetRemoteServer(TCustomRemoteServer* server)
{
    if (server == m_remoteServer)
        return;
    // The free notification is what lets Notification clear m_remoteServer when the server is
    // destroyed. It is moved from the old server to the new one so that the pointer held here is
    // the one being watched.
    if (m_remoteServer)
        RemoveFreeNotification(m_remoteServer);
    m_remoteServer = server;
    if (m_remoteServer)
        FreeNotification(m_remoteServer);
}

void TClientDataSet::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component == m_remoteServer)
        m_remoteServer = nullptr;
    TDataSet::Notification(component, operation);
}

// Answers null both without a dataset field and when the field belongs to a dataset of another
// class. InternalOpen tells the two apart by testing DataSetField itself.
TClientDataSet* TClientDataSet::Master() const
{
    return DataSetField() ? dynamic_cast<TClientDataSet*>(DataSetField()->DataSet()) : nullptr;
}

TClientDataSet* TClientDataSet::Root()
{
    TClientDataSet* root = this;
    while (TClientDataSet* master = root->Master())
        root = master;
    return root;
}

const TClientDataSet* TClientDataSet::Root() const
{
    return const_cast<TClientDataSet*>(this)->Root();
}

// Ids come from the root's counter, so they are unique across master and detail rows, which the
// lookup by id in Reconcile depends on. The counter starts at 1 and is not reset on close, which
// leaves 0 free to mean "no row".
int TClientDataSet::NextRowId()
{
    return Root()->m_nextRowId++;
}

const TRecordRow* TClientDataSet::CurrentRow() const
{
    // A row being inserted is not in a store until it is posted, so an insert has no current row
    // even though the cursor has a position.
    const int index = CurrentIndex();
    if (State() == dsInsert || index < 0 || index >= static_cast<int>(m_view.size()))
        return nullptr;
    return m_view[static_cast<size_t>(index)];
}

// Maps a column to its position in TRecordRow::Nested, which has entries for dataset columns only.
// For the columns integer, dataset, string, dataset the slots are -1, 0, -1, 1.
int TClientDataSet::NestedSlot(int column) const
{
    return column >= 0 && column < static_cast<int>(m_nestedSlots.size()) ? m_nestedSlots[static_cast<size_t>(column)] : -1;
}

Variant TClientDataSet::CallServer(const std::string& member, std::vector<Variant> args)
{
    if (!m_remoteServer)
        DatabaseError("Missing data provider or data packet");
    return CallMethod(m_remoteServer->GetServer(), member, std::move(args));
}

// A detail dataset takes its definitions from the master's field and borrows a store; any other
// dataset fills a store of its own. Slots are computed once the definitions are known, and the
// index is applied before the view is built because BuildView sorts by m_index.
void TClientDataSet::InternalOpen()
{
    m_view.clear();
    m_store = nullptr;
    if (DataSetField()) {
        TClientDataSet* master = Master();
        if (!master)
            DatabaseError("A nested dataset needs a dataset field of a client dataset");
        if (!master->Active())
            DatabaseError("Cannot open a nested dataset while its master is closed");
        const TFieldDef* def = master->FieldDefs().Find(DataSetField()->FieldName());
        if (!def || def->DataType != ftDataSet)
            DatabaseError("Field '" + DataSetField()->FieldName() + "' holds no detail rows");
        FieldDefs().Assign(def->ChildDefs);
    } else {
        std::unique_ptr<TRowStore> store = std::make_unique<TRowStore>();
        // Fetch loads through m_store, so it has to point at the new store before the first fetch.
        // Ownership moves to m_ownStore once loading is done.
        m_store = store.get();
        m_log.Clear();
        // A packet set by SetData comes before the provider, and the provider before bare field
        // definitions. CreateDataSet relies on this order: it blanks the provider name to reach
        // the last case with an empty store.
        if (!m_localData.IsEmpty()) {
            std::vector<TPacketField> fields;
            // LoadRows moves the values out of what it is given, so it works on this local
            // variable and not on m_localData.
            Variant packet = m_localData;
            Variant& rows = ReadDataPacket(packet, fields);
            FieldDefs().Assign(DefsFromPacket(fields));
            m_deltaFields = packet.At(1);
            LoadRows(*store, rows, FieldDefs().All());
            m_allFetched = true;
        } else if (!m_providerName.empty()) {
            m_ownerData = Variant();
            Fetch(m_packetRecords, true);
        } else if (FieldDefs().Count() == 0) {
            m_store = nullptr;
            DatabaseError("Missing data provider or data packet");
        }
        m_ownStore = std::move(store);
    }
    m_nestedSlots.clear();
    int slot = 0;
    for (const TFieldDef& def : FieldDefs().All())
        m_nestedSlots.push_back(def.DataType == ftDataSet ? slot++ : -1);
    if (DataSetField()) {
        const TClientDataSet* master = Master();
        const TRecordRow* masterRow = master->CurrentRow();
        const int masterSlot = master->NestedSlot(master->FieldDefs().IndexOf(DataSetField()->FieldName()));
        // Without a current master row, because the master is empty or inserting, there is no
        // detail store and the dataset opens with an empty view.
        m_store = masterRow ? masterRow->Nested[static_cast<size_t>(masterSlot)].get() : nullptr;
    }
    ApplyIndex();
    BuildView();
}

// The view and m_store only borrow rows, so they are dropped before m_ownStore frees them. A
// detail dataset owns no store: closing it leaves its rows with the master and their changes in
// the root's log. The field definitions stay.
void TClientDataSet::InternalClose()
{
    m_view.clear();
    m_store = nullptr;
    m_ownStore.reset();
    m_log.Clear();
    m_reconciling.reset();
    m_ownerData = Variant();
    m_index.clear();
}

// Asks the provider for count rows, or the rest when count is negative, and appends them to
// m_store. The view is not touched, so callers run BuildView afterwards.
void TClientDataSet::Fetch(int count, bool reset)
{
    Variant recsOut(0);
    // The provider gets back the owner data it answered last time, or an empty value when the
    // fetch starts over. The member is updated only after the rows are loaded, so a failed call
    // keeps the previous value.
    Variant ownerData = reset ? Variant() : m_ownerData;
    const int options = grMetaData | (reset ? grReset : 0);
    Variant packet = CallServer("AS_GetRecords", {Variant(m_providerName), Variant(count), Variant::Ref(recsOut), Variant(options),
                                                        Variant(m_commandText), Variant::Ref(m_params), Variant::Ref(ownerData)});
    std::vector<TPacketField> fields;
    Variant& rows = ReadDataPacket(packet, fields);
    std::vector<TFieldDef> defs = DefsFromPacket(fields);
    // The fetch that opens the dataset defines its fields. A refresh or a later packet must bring
    // the same number of fields, because stored rows are addressed by column position; only the
    // number is compared.
    if (reset && !Active()) {
        FieldDefs().Assign(std::move(defs));
        m_deltaFields = std::move(packet.At(1));
    } else if (defs.size() != FieldDefs().All().size()) {
        DatabaseError("The provider '" + m_providerName + "' answered other fields than before");
    }
    LoadRows(*m_store, rows, FieldDefs().All());
    m_ownerData = ownerData;
    // A packet shorter than requested is the last one. With count 50 and exactly 50 rows left,
    // recsOut is 50, the dataset still counts as incomplete, and one more fetch answering 0 rows
    // completes it.
    m_allFetched = count < 0 || recsOut.AsInt() < count;
}

// Rows are added one by one, a parent taking its id before its detail rows do. Detail values are
// loaded recursively with the child definitions, using the same checks.
void TClientDataSet::LoadRows(TRowStore& store, Variant& rows, const std::vector<TFieldDef>& defs)
{
    for (int i = 0; i < ListCount(rows); ++i) {
        Variant& values = rows.At(i);
        if (ListCount(values) != static_cast<int>(defs.size()))
            DatabaseError("Malformed data packet: row " + std::to_string(i) + " has " + std::to_string(ListCount(values))
                          + " values for " + std::to_string(defs.size()) + " fields");
        auto row = std::make_unique<TRecordRow>();
        row->Id = NextRowId();
        row->FromServer = true;
        row->Values.resize(defs.size());
        for (size_t c = 0; c < defs.size(); ++c) {
            if (defs[c].DataType == ftDataSet) {
                Variant& details = values.At(static_cast<int>(c));
                if (!details.IsClear() && !IsList(details))
                    DatabaseError("Malformed data packet: row " + std::to_string(i) + " holds no detail rows in field '"
                                  + defs[c].Name + "' (" + details.Describe() + ")");
                // A store is added even when the value is clear, so the position in Nested keeps
                // matching NestedSlot. The row's own value in a dataset column stays unset.
                row->Nested.push_back(std::make_unique<TRowStore>());
                LoadRows(*row->Nested.back(), details, defs[c].ChildDefs);
            } else {
                row->Values[c] = std::move(values.At(static_cast<int>(c)));
            }
        }
        store.Add(std::move(row));
    }
}

// Reports whether the view grew, not whether a packet arrived. Detail datasets do not fetch, since
// their rows came inside the master's packet.
bool TClientDataSet::InternalFetchMore()
{
    if (Master() || m_allFetched || m_providerName.empty() || !m_store || !m_fetchOnDemand)
        return false;
    const size_t before = m_view.size();
    // A packet size of 0 or less means the rest in one call. So PacketRecords 0 asks for zero rows
    // at opening and for everything at the first further fetch.
    Fetch(m_packetRecords > 0 ? m_packetRecords : -1, false);
    BuildView();
    return m_view.size() > before;
}

// Unlike InternalFetchMore this works with FetchOnDemand off, and it announces the change itself.
// An ordered provider dataset was fetched completely by ApplyIndex, so it answers 0.
int TClientDataSet::GetNextPacket()
{
    CheckActive();
    if (Master() || m_allFetched || m_providerName.empty())
        return 0;
    const size_t before = m_view.size();
    Fetch(m_packetRecords > 0 ? m_packetRecords : -1, false);
    BuildView();
    DataEvent(deDataSetChange);
    return static_cast<int>(m_view.size() - before);
}

void TClientDataSet::InternalRefresh()
{
    if (Master() || m_providerName.empty())
        return;
    // Refreshing replaces the whole store and clears the log, so unapplied changes would be lost.
    if (ChangeCount() > 0)
        DatabaseError("Must apply updates before refreshing data");
    m_ownStore = std::make_unique<TRowStore>();
    m_store = m_ownStore.get();
    m_log.Clear();
    Fetch(m_packetRecords, true);
    ApplyIndex();
    BuildView();
}

// Field names take precedence over a named index. The options of an index definition apply to each
// of its columns, while plain field names sort ascending and case-sensitively.
std::vector<TClientDataSet::IndexKey> TClientDataSet::ParseIndex() const
{
    std::string names = m_indexFieldNames;
    TIndexOptions options;
    if (names.empty() && !m_indexName.empty()) {
        const TIndexDef* def = m_indexDefs->Find(m_indexName);
        if (!def)
            DatabaseError("Index '" + m_indexName + "' not found");
        names = def->Fields();
        options = def->Options();
    }
    std::vector<IndexKey> keys;
    for (const std::string& name : SplitFieldNames(names)) {
        const int column = FieldDefs().IndexOf(name);
        if (column < 0)
            DatabaseError("Field '" + name + "' not found");
        // The values of detail columns live in nested stores and not in Values, so there is
        // nothing here to compare.
        if (FieldDefs().Items(column).DataType == ftDataSet)
            DatabaseError("Field '" + name + "' holds detail rows and cannot order a dataset");
        keys.push_back({column, options.Contains(ixDescending), options.Contains(ixCaseInsensitive)});
    }
    return keys;
}

// Sorting part of the rows would let a later packet put rows in front of the cursor's place, so an
// ordered dataset fetches the remainder first. With packets of 100 and 250 rows, opening reads 100
// and this loop reads 100 and then 50, which is short and ends it.
void TClientDataSet::ApplyIndex()
{
    m_index = ParseIndex();
    if (!m_index.empty() && !Master() && !m_providerName.empty()) {
        while (!m_allFetched)
            Fetch(m_packetRecords > 0 ? m_packetRecords : -1, false);
    }
}

// The index fields and the index name exclude each other: setting one clears the other, here and
// in SetIndexName.
void TClientDataSet::SetIndexFieldNames(const std::string& names)
{
    Reindex(names, std::string());
}

void TClientDataSet::SetIndexName(const std::string& name)
{
    Reindex(std::string(), name);
}

// On a closed dataset only the names are stored, and InternalOpen resolves them later. On an open
// one the rows are sorted again and the cursor follows the current row by its id.
void TClientDataSet::Reindex(const std::string& fieldNames, const std::string& indexName)
{
    const std::string previousFields = std::exchange(m_indexFieldNames, fieldNames);
    const std::string previousName = std::exchange(m_indexName, indexName);
    if (!Active())
        return;
    CheckBrowseMode();
    // Read after CheckBrowseMode, because a row being inserted has no id until it is posted.
    const int keep = CurrentRow() ? CurrentRow()->Id : 0;
    try {
        ApplyIndex();
    } catch (...) {
        // ApplyIndex may have replaced m_index before a fetch failed, so the keys are parsed again
        // from the old names. The view has not been rebuilt yet and still has the old order.
        m_indexFieldNames = previousFields;
        m_indexName = previousName;
        m_index = ParseIndex();
        throw;
    }
    BuildView();
    const auto it = std::find_if(m_view.begin(), m_view.end(), [keep](const TRecordRow* r) { return r->Id == keep; });
    SetCurrentIndex(it == m_view.end() ? 0 : static_cast<int>(it - m_view.begin()));
    Resync();
}

// Compares key by key, the first difference deciding. With a descending key, 3 against 5 compares
// as less, is negated to greater and answers false, so 5 comes first. Rows equal in each key
// answer false both ways, as the standard sort and search require.
bool TClientDataSet::ViewLess(const TRecordRow* a, const TRecordRow* b) const
{
    for (const IndexKey& key : m_index) {
        const size_t c = static_cast<size_t>(key.Column);
        int cmp = CompareValues(a->Values[c], b->Values[c], key.CaseInsensitive);
        if (key.Descending)
            cmp = -cmp;
        if (cmp != 0)
            return cmp < 0;
    }
    return false;
}

// Deleted rows stay in the store for the delta but are left out here. The stable sort keeps rows
// with equal keys in store order.
void TClientDataSet::BuildView()
{
    m_view.clear();
    if (!m_store)
        return;
    for (const auto& row : m_store->Rows()) {
        if (row->Status != usDeleted)
            m_view.push_back(row.get());
    }
    if (!m_index.empty())
        std::stable_sort(m_view.begin(), m_view.end(), [this](const TRecordRow* a, const TRecordRow* b) { return ViewLess(a, b); });
}

int TClientDataSet::CurrentId() const
{
    const TRecordRow* row = CurrentRow();
    return row ? row->Id : 0;
}

// Looks the row up by id, not by pointer, because the row may have been removed from the store.
// When it is gone, the position stays as it was and Resync works from there.
void TClientDataSet::RowsChanged(int keep)
{
    BuildView();
    const auto it = std::find_if(m_view.begin(), m_view.end(), [keep](const TRecordRow* r) { return r->Id == keep; });
    if (it != m_view.end())
        SetCurrentIndex(static_cast<int>(it - m_view.begin()));
    Resync();
}

// Switches to the detail store of the master's new current row. A closed master closes this
// dataset, but an open master does not open it.
void TClientDataSet::MasterRecordChanged()
{
    TClientDataSet* master = Master();
    if (!master || !master->Active()) {
        if (Active())
            Close();
        return;
    }
    if (!Active())
        return;
    // A pending detail edit is finished before m_store changes, because InternalPost writes to
    // m_store and would otherwise put the row under the wrong master row.
    if (State() == dsEdit || State() == dsInsert)
        CheckBrowseMode();
    const TRecordRow* masterRow = master->CurrentRow();
    const int masterSlot = master->NestedSlot(master->FieldDefs().IndexOf(DataSetField()->FieldName()));
    m_store = masterRow && masterSlot >= 0 ? masterRow->Nested[static_cast<size_t>(masterSlot)].get() : nullptr;
    BuildView();
    ResetCursor();
}

void TClientDataSet::InternalBeforeEdit()
{
    TClientDataSet* master = Master();
    if (!master)
        return;
    // A master row still being inserted has no detail store. Posting it creates the row with its
    // nested stores. A master in edit state needs no post, since its row exists already.
    if (master->State() == dsInsert)
        master->Post();
    if (!m_store)
        DatabaseError("Cannot change a detail record without a master record");
}

void TClientDataSet::InternalLoadRecord(int index, std::vector<Variant>& values) const
{
    const TRecordRow& row = *m_view[static_cast<size_t>(index)];
    std::copy(row.Values.begin(), row.Values.end(), values.begin());
}

// Stores the posted values, logs the change and answers the row's new position in the view. The
// buffer may be longer than the stored columns, so only its first FieldDefs().Count() entries are
// kept.
int TClientDataSet::InternalPost(int index, bool inserting, const std::vector<Variant>& values)
{
    if (!m_store)
        DatabaseError("Cannot change a detail record without a master record");
    const auto columns = static_cast<std::ptrdiff_t>(FieldDefs().Count());
    TRecordRow* row = nullptr;
    if (inserting) {
        auto fresh = std::make_unique<TRecordRow>();
        fresh->Id = NextRowId();
        fresh->Status = usInserted;
        fresh->Values.assign(values.begin(), values.begin() + columns);
        // The new row needs one nested store for each dataset column, and the count of slots that
        // are not -1 gives that number.
        AddNestedStores(*fresh, static_cast<int>(std::count_if(m_nestedSlots.begin(), m_nestedSlots.end(), [](int s) { return s >= 0; })));
        row = &m_store->Add(std::move(fresh));
        Root()->m_log.Record(*m_store, *row, true);
    } else {
        row = m_view[static_cast<size_t>(index)];
        // The log has to see the row before its status and values change, since this entry is what
        // undo goes back to.
        Root()->m_log.Record(*m_store, *row, false);
        MarkModified(*row);
        std::copy(values.begin(), values.begin() + columns, row->Values.begin());
        // The row is taken out before its place is searched, because its key may have changed and
        // upper_bound needs a sorted range. With keys 10, 20, 30 and the first edited to 25, the
        // search in 20, 30 answers position 1. Without an index the row returns to the same
        // position.
        m_view.erase(m_view.begin() + index);
    }
    auto at = m_index.empty() ? m_view.begin() + std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(m_view.size()))
                              : std::upper_bound(m_view.begin(), m_view.end(), row, [this](const TRecordRow* a, const TRecordRow* b) { return ViewLess(a, b); });
    const auto placed = m_view.insert(at, row);
    return static_cast<int>(placed - m_view.begin());
}

// Logs the row before marking it, as InternalPost does. Only the view drops the row here; it stays
// in the store as deleted so that the change can still be sent, refused or undone.
void TClientDataSet::InternalDelete(int index)
{
    TRecordRow* row = m_view[static_cast<size_t>(index)];
    Root()->m_log.Record(*m_store, *row, false);
    MarkDeleted(*row);
    m_view.erase(m_view.begin() + index);
}

// While a reconcile handler runs, fields read the refused row directly, since it may be deleted
// and absent from the view. Fields without a stored column fall back to the base class.
Variant TClientDataSet::GetFieldValue(const TField& field) const
{
    if (m_reconciling && field.FieldNo() >= 0 && field.FieldNo() < static_cast<int>(m_reconciling->Row->Values.size()))
        return m_reconciling->Row->Values[static_cast<size_t>(field.FieldNo())];
    return TDataSet::GetFieldValue(field);
}

// An inserted row has no earlier value, so it answers null, as do a missing row and a field
// without a stored column.
Variant TClientDataSet::GetOldValue(const TField& field) const
{
    const TRecordRow* row = m_reconciling ? m_reconciling->Row : CurrentRow();
    const int slot = field.FieldNo();
    if (!row || row->Status == usInserted || slot < 0 || slot >= static_cast<int>(row->Values.size()))
        return Variant::Null();
    return row->OriginalValue(static_cast<size_t>(slot));
}

// The provider's current values exist only while a refused row is being reconciled, and only if
// the provider sent them; otherwise the answer is null.
Variant TClientDataSet::GetCurValue(const TField& field) const
{
    if (!m_reconciling || !m_reconciling->Info->CurValues.IsArray() || field.FieldNo() < 0
        || field.FieldNo() >= ListCount(m_reconciling->Info->CurValues))
        return Variant::Null();
    return m_reconciling->Info->CurValues.At(field.FieldNo());
}

void TClientDataSet::SetReconcileValue(TField& field, const Variant& value)
{
    if (!m_reconciling || field.FieldNo() < 0 || field.FieldNo() >= static_cast<int>(m_reconciling->Row->Values.size()))
        return TDataSet::SetReconcileValue(field, value);
    // Writes straight into the refused row, without edit state or log entry, so the handler's
    // value is there when ReconcileRow runs.
    m_reconciling->Row->Values[static_cast<size_t>(field.FieldNo())] = value;
}

Variant TClientDataSet::Data() const
{
    CheckActive();
    const Variant rows = m_store ? BuildDataRows(*m_store, FieldDefs().All()) : MakeList(0);
    return MakeDataPacket(PacketFromDefs(FieldDefs().All()), rows);
}

// The packet is held in m_localData only while Open runs and is cleared on success and on failure.
// If it stayed, the next Open would load it again and not ask the provider.
void TClientDataSet::SetData(const Variant& packet)
{
    Close();
    m_localData = packet;
    try {
        Open();
    } catch (...) {
        m_localData = Variant();
        throw;
    }
    m_localData = Variant();
}

void TClientDataSet::CreateDataSet()
{
    // Without definitions they are derived from the dataset's data fields; fields of other kinds
    // are skipped because they have no stored column.
    if (FieldDefs().Count() == 0) {
        for (int i = 0; i < FieldCount(); ++i) {
            const TField* field = Fields(i);
            if (field->FieldKind() == fkData)
                FieldDefs().Add(field->FieldName(), field->DataType(), field->Size(), field->Required());
        }
    }
    if (FieldDefs().Count() == 0)
        DatabaseError("Missing data provider or data packet");
    // With the name blank, InternalOpen does not call the server and ApplyIndex fetches nothing.
    // The name is put back on both paths so that ApplyUpdates can use it later.
    const std::string provider = std::exchange(m_providerName, std::string());
    try {
        Open();
    } catch (...) {
        m_providerName = provider;
        throw;
    }
    m_providerName = provider;
}

// On a detail dataset this covers only the details of the current master row, because it starts
// from m_store; with no master row the delta has fields but no rows.
Variant TClientDataSet::Delta() const
{
    CheckActive();
    Variant rows = m_store ? BuildDeltaRows(*m_store, FieldDefs().All()) : MakeList(0);
    return MakeDeltaPacket(DeltaFields(), std::move(rows));
}

const Variant& TClientDataSet::DeltaFields() const
{
    const std::vector<TPacketField> fields = PacketFromDefs(FieldDefs().All());
    if (!EncodesFields(m_deltaFields, fields))
        m_deltaFields = EncodeFields(fields);
    return m_deltaFields;
}

int TClientDataSet::ChangeCount() const
{
    return Active() && m_store ? m_store->ChangeCount() : 0;
}

TUpdateStatus TClientDataSet::UpdateStatus() const
{
    if (State() == dsInsert)
        return usInserted;
    const TRecordRow* row = CurrentRow();
    return row ? row->Status : usUnmodified;
}

// Finishes this dataset first and then its open details, recursively. Called on the root it covers
// the whole tree, which callers need before they revert, merge or send rows.
void TClientDataSet::FinishPendingEdits(bool post)
{
    if (State() == dsEdit || State() == dsInsert) {
        if (post)
            CheckBrowseMode();
        else
            Cancel();
    }
    for (int i = 0; i < FieldCount(); ++i) {
        if (TClientDataSet* nested = OpenNestedDataSet(Fields(i)))
            nested->FinishPendingEdits(post);
    }
}

// Passed up to the root, whose provider name and server are the ones used.
Variant TClientDataSet::DataRequest(const Variant& data)
{
    if (TClientDataSet* master = Master())
        return master->DataRequest(data);
    return CallServer("AS_DataRequest", {Variant(m_providerName), data});
}

// Cancels pending edits in the whole tree, but reverts only the rows of m_store and what is nested
// in them. On a detail dataset that means the details of the current master row.
void TClientDataSet::CancelUpdates()
{
    Root()->FinishPendingEdits(false);
    if (!m_store)
        return;
    // Taken before reverting, because an inserted row may disappear and CurrentId reads through
    // the view's pointers. The root then rebuilds its view, since the changed rows may be shown
    // anywhere in the tree.
    const int keep = Root()->CurrentId();
    std::set<const TRecordRow*> touched;
    RevertTree(*m_store, touched);
    Root()->m_log.Forget(touched);
    Root()->RowsChanged(keep);
}

bool TClientDataSet::RevertRecord()
{
    Root()->FinishPendingEdits(false);
    TRecordRow* row = const_cast<TRecordRow*>(CurrentRow());
    if (!row || !row->NeedsApply())
        return false;
    const int keep = Root()->CurrentId();
    std::set<const TRecordRow*> touched;
    RevertRow(*m_store, row, touched);
    Root()->m_log.Forget(touched);
    Root()->RowsChanged(keep);
    return true;
}

// The log is shared by the tree, so a call on a detail dataset may undo a change made in another
// one. With followChange the cursor moves only if the touched row is in this dataset's view.
bool TClientDataSet::UndoLastChange(bool followChange)
{
    Root()->FinishPendingEdits(false);
    TRecordRow* touched = nullptr;
    const int keep = Root()->CurrentId();
    if (!Root()->m_log.UndoLast(&touched))
        return false;
    Root()->RowsChanged(keep);
    if (followChange && touched) {
        const auto it = std::find(m_view.begin(), m_view.end(), touched);
        if (it != m_view.end()) {
            SetCurrentIndex(static_cast<int>(it - m_view.begin()));
            DataEvent(deDataSetChange);
        }
    }
    return true;
}

void TClientDataSet::MergeChangeLog()
{
    Root()->FinishPendingEdits(true);
    if (!m_store)
        return;
    const int keep = Root()->CurrentId();
    std::set<const TRecordRow*> touched;
    // The empty set means that no row was refused, so the whole change tree under m_store is
    // merged.
    MergeApplied(*m_store, {}, touched);
    Root()->m_log.Forget(touched);
    Root()->RowsChanged(keep);
}

// Detail changes travel inside the master's delta, so the call climbs to the root. Errors raised
// by the server call or while decoding its answer come before any row is merged, so the log is
// still complete then.
int TClientDataSet::ApplyUpdates(int maxErrors)
{
    if (TClientDataSet* master = Master())
        return master->ApplyUpdates(maxErrors);
    CheckActive();
    FinishPendingEdits(true);
    if (ChangeCount() == 0)
        return 0;
    Variant errorCount(0);
    Variant ownerData;
    // Built in place: a list of arguments would copy the delta.
    std::vector<Variant> args;
    args.reserve(5);
    args.emplace_back(m_providerName);
    args.push_back(Delta());
    args.emplace_back(maxErrors);
    args.push_back(Variant::Ref(errorCount));
    args.push_back(Variant::Ref(ownerData));
    const Variant result = CallServer("AS_ApplyUpdates", std::move(args));
    const std::vector<TReconcileInfo> errors = DecodeReconcileList(result);
    const int count = errorCount.AsInt();
    const int keep = CurrentId();
    DisableControls();
    try {
        // When the provider did not commit, nothing is merged and the changes stay pending, but
        // the refused rows still go to the handler.
        if (ApplyCommitted(maxErrors, count)) {
            std::set<int> refused;
            for (const TReconcileInfo& error : errors)
                refused.insert(error.RowId);
            std::set<const TRecordRow*> touched;
            MergeApplied(*m_store, refused, touched);
            m_log.Forget(touched);
        }
        Reconcile(errors);
    } catch (...) {
        EnableControls();
        // Rows may have been merged or reconciled before the handler raised, so the view is
        // rebuilt on this path too before the exception goes on.
        RowsChanged(keep);
        throw;
    }
    EnableControls();
    RowsChanged(keep);
    return count;
}

void TClientDataSet::Reconcile(const std::vector<TReconcileInfo>& errors)
{
    for (const TReconcileInfo& info : errors) {
        TRowStore* owner = nullptr;
        TRecordRow* parent = nullptr;
        TRecordRow* row = FindRowInTree(*m_store, info.RowId, &owner, &parent);
        // An earlier answer may already have removed this row, for example together with its
        // parent, so an unknown id is skipped.
        if (!row)
            continue;
        // A refused detail row may sit under a master row that is not current. Moving the root to
        // the parent lets the detail dataset show that store, so the handler sees the row in its
        // context. A parent that is not in the root's view leaves the cursor where it is.
        if (owner != m_store && !DataSetShowing(*owner) && parent) {
            const auto it = std::find(m_view.begin(), m_view.end(), parent);
            if (it != m_view.end())
                SetCurrentIndex(static_cast<int>(it - m_view.begin()));
        }
        const TReconcileAction action = AskReconcile(*row, *owner, info);
        // The remaining refused rows are not offered to the handler and keep their changes, while
        // answers already given stay in effect.
        if (action == raAbort)
            break;
        const int keep = CurrentId();
        std::set<const TRecordRow*> touched;
        ReconcileRow(action, *owner, row, info.CurValues, touched);
        m_log.Forget(touched);
        // The next handler may read any dataset of the tree.
        if (!touched.empty())
            RowsChanged(keep);
    }
}

// Searches depth first through the open details and compares stores by address, so it finds a
// detail store only while its master row is current.
TClientDataSet* TClientDataSet::DataSetShowing(const TRowStore& store)
{
    if (m_store == &store)
        return this;
    for (int i = 0; i < FieldCount(); ++i) {
        if (TClientDataSet* nested = OpenNestedDataSet(Fields(i))) {
            if (TClientDataSet* showing = nested->DataSetShowing(store))
                return showing;
        }
    }
    return nullptr;
}

TReconcileAction TClientDataSet::AskReconcile(TRecordRow& row, TRowStore& owner, const TReconcileInfo& info)
{
    const TUpdateKind kind = row.Status == usInserted ? ukInsert : row.Status == usDeleted ? ukDelete : ukModify;
    EReconcileError error(info.Message, info.ErrorCode);
    // Skip is the answer when the handler leaves the action unchanged.
    TReconcileAction action = raSkip;
    TClientDataSet* target = DataSetShowing(owner);
    // If no open dataset shows the row's store, the root stands in as sender. A detail dataset
    // without its own handler uses the root's, but is still passed as the sender.
    if (!target)
        target = this;
    target->m_reconciling = std::make_unique<Reconciling>(Reconciling{&row, &info});
    try {
        if (target->OnReconcileError)
            target->OnReconcileError(target, error, kind, action);
        else
            OnReconcileError(target, error, kind, action);
    } catch (...) {
        // Cleared on both paths: while it is set, field reads are diverted to the refused row, and
        // it points to a row and an error entry that it does not own.
        target->m_reconciling.reset();
        throw;
    }
    target->m_reconciling.reset();
    return action;
}

} // namespace plat
