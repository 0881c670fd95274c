/*
 * Drives a client dataset through edit, apply and reconcile against an in-memory provider, and
 * compares both sides after each step. Posted edits gather in the dataset's change log; Delta
 * packs that log, ApplyUpdates sends it by name through the connection to the host, and refused
 * rows come back to OnReconcileError. The tests share the fixture's five rows, IDs 1 to 5 named
 * apple, pear, fig, kiwi and lime, and read the provider directly to tell what was saved from what
 * is merely held by the client. A dataset must be open before rows are located or edited, and a
 * reopen reads the provider afresh.
 */
#include "DbFixture.h"

#include "platform/automation/OleCall.h"
#include "platform/db/FieldClasses.h"
#include "platform/db/WwClientDataSet.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/rtti/PropAccess.h"

namespace plat::test {
namespace {

using Names = std::vector<std::string>;

class ClientDataSets : public DbFixture {
protected:
    // Leaves the cursor on the renamed row, which lets callers read UpdateStatus and OldValue
    // straight after. A failed ASSERT_TRUE returns from this helper alone, so the calling test
    // goes on with the row unchanged.
    void Rename(int id, const std::string& name)
    {
        ASSERT_TRUE(cds->Locate("ID", Variant(id)));
        cds->Edit();
        cds->FieldByName("NAME")->SetAsString(name);
        cds->Post();
    }

    // Sets neither GRP nor QTY, and leaves the cursor on the new row, whose status is then
    // usInserted.
    void AppendRow(int id, const std::string& name)
    {
        cds->Append();
        cds->FieldByName("ID")->SetAsInteger(id);
        cds->FieldByName("NAME")->SetAsString(name);
        cds->Post();
    }

    // Takes a zero-based row position in the provider, not an ID: ID 2 is row 1 until a row before
    // it is deleted. It reads past the dataset, so it shows just what an apply has really written.
    std::string ServerName(int row) const { return provider->Value(row, "NAME").AsString(); }
};

TEST_F(ClientDataSets, OpenFetchesRowsAndFieldsFromTheProvider)
{
    cds->Open();
    EXPECT_EQ(cds->RecordCount(), 5);
    EXPECT_EQ(cds->FieldCount(), 4);
    EXPECT_EQ(cds->FieldByName("NAME")->Size(), 10);
    EXPECT_TRUE(cds->FieldDefs().Find("ID")->InKey);
    EXPECT_EQ(Column(*cds), (Names{"apple", "pear", "fig", "kiwi", "lime"}));
    EXPECT_EQ(cds->ChangeCount(), 0);
}

TEST_F(ClientDataSets, PacketRecordsFetchOnDemand)
{
    cds->SetPacketRecords(2);
    cds->Open();
    EXPECT_EQ(cds->RecordCount(), 2);
    EXPECT_FALSE(cds->AllFetched());
    // The first packet holds rows 1 and 2. The second Next needs row 3, so another packet of two
    // comes in: four rows held, cursor on fig. Last then brings in the fifth.
    cds->Next();
    cds->Next();
    EXPECT_EQ(cds->RecordCount(), 4);
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "fig");
    cds->Last();
    EXPECT_EQ(cds->RecordCount(), 5);
    EXPECT_TRUE(cds->AllFetched());
    cds->Close();
    // With fetching on demand off, Last stops at the last row already held. More rows come by
    // GetNextPacket, which returns how many it added, here 2.
    cds->SetFetchOnDemand(false);
    cds->Open();
    cds->Last();
    EXPECT_EQ(cds->RecordCount(), 2);
    EXPECT_EQ(cds->GetNextPacket(), 2);
    EXPECT_EQ(cds->RecordCount(), 4);
}

TEST_F(ClientDataSets, ChangeLogThroughEditCancelPostAndCancelUpdates)
{
    cds->Open();
    cds->Edit();
    cds->FieldByName("NAME")->SetAsString("apricot");
    // Cancel drops the edit before it is posted, so nothing reaches the change log.
    cds->Cancel();
    EXPECT_EQ(cds->ChangeCount(), 0);
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "apple");

    Rename(1, "apricot");
    Rename(1, "avocado");
    EXPECT_EQ(cds->ChangeCount(), 1) << "two edits of one row are one change";
    EXPECT_EQ(cds->UpdateStatus(), usModified);
    // The old value is the one read from the provider, not the one before the latest edit: apple,
    // though the row was apricot in between.
    EXPECT_EQ(cds->FieldByName("NAME")->OldValue().AsString(), "apple");
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "avocado");

    AppendRow(6, "date");
    EXPECT_EQ(cds->UpdateStatus(), usInserted);
    ASSERT_TRUE(cds->Locate("ID", Variant(3)));
    cds->Delete();
    // The three changes are the modified row 1, the inserted row 6 and the deleted row 3. The
    // count of rows is 5 + 1 - 1 = 5.
    EXPECT_EQ(cds->ChangeCount(), 3);
    EXPECT_EQ(cds->RecordCount(), 5);
    // Modified speaks of an edit not yet posted, so it is false here although three posted changes
    // wait in the log.
    EXPECT_TRUE(cds->Modified() == false);

    cds->CancelUpdates();
    EXPECT_EQ(cds->ChangeCount(), 0);
    EXPECT_EQ(Column(*cds), (Names{"apple", "pear", "fig", "kiwi", "lime"}));
}

TEST_F(ClientDataSets, UndoLastChangeAndRevertRecord)
{
    cds->Open();
    Rename(2, "peach");
    ASSERT_TRUE(cds->Locate("ID", Variant(4)));
    cds->Delete();
    cds->Append();
    cds->FieldByName("ID")->SetAsInteger(9);
    cds->Post();
    EXPECT_EQ(cds->RecordCount(), 5);
    // Undo works backwards from the newest change: the insert of 9 goes first (5 rows to 4), then
    // the delete of 4 is taken back (4 to 5) with the cursor on the restored row. The rename of
    // row 2 stays as the one change left.
    EXPECT_TRUE(cds->UndoLastChange(true));
    EXPECT_EQ(cds->RecordCount(), 4) << "the insert is undone";
    EXPECT_TRUE(cds->UndoLastChange(true));
    EXPECT_EQ(cds->RecordCount(), 5) << "the delete is undone";
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "kiwi");
    EXPECT_EQ(cds->ChangeCount(), 1);
    ASSERT_TRUE(cds->Locate("ID", Variant(2)));
    // RevertRecord puts the current row back to its values as read and takes it out of the log.
    // The second call finds no change on the row and returns false, and the undo after it finds an
    // empty log.
    EXPECT_TRUE(cds->RevertRecord());
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "pear");
    EXPECT_FALSE(cds->RevertRecord());
    EXPECT_FALSE(cds->UndoLastChange(true));
    EXPECT_EQ(cds->ChangeCount(), 0);
}

// A row changed again, then deleted: each undo goes back one step, and the
// values as read stay those of the first change.
TEST_F(ClientDataSets, UndoingLaterChangesOfARowKeepsItsEarlierOnes)
{
    cds->Open();
    Rename(2, "peach");
    Rename(2, "plum");
    ASSERT_TRUE(cds->Locate("ID", Variant(2)));
    cds->Delete();
    EXPECT_EQ(cds->RecordCount(), 4);

    // The log counts changed rows but remembers steps: pear to peach, peach to plum, then the
    // delete. Three undos succeed, and the fourth has nothing left to take back.
    EXPECT_TRUE(cds->UndoLastChange(true));
    EXPECT_EQ(cds->RecordCount(), 5) << "the delete is undone";
    ASSERT_TRUE(cds->Locate("ID", Variant(2)));
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "plum");
    EXPECT_EQ(cds->UpdateStatus(), usModified);

    EXPECT_TRUE(cds->UndoLastChange(true));
    ASSERT_TRUE(cds->Locate("ID", Variant(2)));
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "peach");
    EXPECT_EQ(cds->FieldByName("NAME")->OldValue().AsString(), "pear");
    EXPECT_EQ(cds->UpdateStatus(), usModified);
    // Two steps and one step both count as one change, so the row stays usModified until its first
    // rename is undone too.
    EXPECT_EQ(cds->ChangeCount(), 1);

    EXPECT_TRUE(cds->UndoLastChange(true));
    ASSERT_TRUE(cds->Locate("ID", Variant(2)));
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "pear");
    EXPECT_EQ(cds->ChangeCount(), 0);
    EXPECT_FALSE(cds->UndoLastChange(true));
}

TEST_F(ClientDataSets, DeltaCarriesOriginalAndNewValues)
{
    cds->Open();
    Rename(2, "peach");
    ASSERT_TRUE(cds->Locate("ID", Variant(5)));
    cds->Delete();
    std::vector<TPacketField> fields;
    // The packet is kept in a variable so that rows, should it refer into the packet, stays valid
    // for the reads below.
    const Variant delta = cds->Delta();
    const Variant& rows = ReadDeltaPacket(delta, fields);
    ASSERT_EQ(fields.size(), 4U);
    EXPECT_EQ(fields[0].Flags & pfInKey, pfInKey);
    ASSERT_EQ(ListCount(rows), 2);
    // Four is the number of fields, which the decoder needs to split a row. Position 1 in the
    // value lists is NAME, since the fields run ID, NAME, GRP, QTY.
    const TDeltaRow modified = DecodeDeltaRow(rows.At(0), 4);
    EXPECT_EQ(modified.Status, usModified);
    EXPECT_EQ(modified.OldValues->At(1).AsString(), "pear");
    EXPECT_EQ(modified.NewValues->At(1).AsString(), "peach");
    const TDeltaRow deleted = DecodeDeltaRow(rows.At(1), 4);
    EXPECT_EQ(deleted.Status, usDeleted);
    EXPECT_EQ(deleted.OldValues->At(1).AsString(), "lime");
    // A deleted row carries its original values, by which the provider can find and check it, and
    // no new ones.
    EXPECT_TRUE(deleted.NewValues->IsEmpty());
}

TEST_F(ClientDataSets, ApplyUpdatesWritesTheProviderAndEmptiesTheLog)
{
    cds->Open();
    Rename(2, "peach");
    AppendRow(6, "date");
    ASSERT_TRUE(cds->Locate("ID", Variant(1)));
    cds->Delete();
    EXPECT_EQ(cds->ApplyUpdates(0), 0);
    EXPECT_EQ(cds->ChangeCount(), 0);
    ASSERT_EQ(provider->RowCount(), 5);
    // Deleting ID 1 moves the other rows up, so ID 2 is now at position 0 and the added row at
    // position 4.
    EXPECT_EQ(ServerName(0), "peach");
    EXPECT_EQ(ServerName(4), "date");
    // The reopen shows that the saved rows come back from the provider and not from what the
    // client still held.
    cds->Close();
    cds->Open();
    EXPECT_EQ(Column(*cds), (Names{"peach", "fig", "kiwi", "lime", "date"}));
}

TEST_F(ClientDataSets, ApplyPostsAPendingEdit)
{
    cds->Open();
    cds->Edit();
    cds->FieldByName("NAME")->SetAsString("grape");
    // The edit is still open here. ApplyUpdates posts it first, since otherwise the log would be
    // empty and grape would not be sent.
    EXPECT_EQ(cds->ApplyUpdates(0), 0);
    EXPECT_EQ(cds->State(), dsBrowse);
    EXPECT_EQ(ServerName(0), "grape");
}

TEST_F(ClientDataSets, ProviderFailureLeavesTheChangeLogIntact)
{
    cds->Open();
    Rename(2, "peach");
    // A copy from before the failure, compared by value afterwards: a failed apply must not
    // reorder, drop or alter a logged change. The last apply then sends those changes without a
    // new edit.
    const Variant delta = cds->Delta();
    provider->FailApplies("disk full");
    try {
        cds->ApplyUpdates(0);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "disk full");
    }
    EXPECT_EQ(cds->ChangeCount(), 1);
    EXPECT_EQ(cds->Delta(), delta);
    provider->FailApplies("");
    EXPECT_EQ(cds->ApplyUpdates(0), 0);
    EXPECT_EQ(ServerName(1), "peach");
}

// Writes over the field descriptors of the deltas it is handed while told
// to, as a callee may write to its arguments, before the host sees the call.
class ScribblingServer : public IDispatch {
public:
    explicit ScribblingServer(DispatchRef host)
        : m_host(std::move(host))
    {
    }
    // Alters the arguments in place before passing them on. In AS_ApplyUpdates the delta is the
    // second argument after the provider name; its element 1 lists the field descriptors, and the
    // next two steps pick the first field and its name.
    Variant Invoke(const std::string& member, DispatchKind kind, std::vector<Variant>& args) override
    {
        if (Scribble && member == "AS_ApplyUpdates")
            args[1].At(1).At(0).At(0) = "SCRIBBLED";
        return m_host->Invoke(member, kind, args);
    }
    // Switched by the test between calls, so that the same server first damages a delta and then
    // passes one on untouched.
    bool Scribble = false;

private:
    DispatchRef m_host;
};

TEST_F(ClientDataSets, ACalleeWritingToTheDeltaLeavesTheDataSetsOwn)
{
    auto scribbler = std::make_shared<ScribblingServer>(host);
    // Set before Open, so that the dataset's calls go through the scribbler from the start.
    connection->SetServerObject(scribbler);
    cds->Open();
    Rename(2, "peach");
    const Variant delta = cds->Delta();
    scribbler->Scribble = true;
    EXPECT_THROW(cds->ApplyUpdates(0), EDatabaseError); // the provider refuses the scribbled fields
    EXPECT_EQ(cds->ChangeCount(), 1);
    // If the dataset shared storage with the packet it sent, its own field names would now be
    // overwritten, this comparison would fail and so would the second apply.
    EXPECT_EQ(cds->Delta(), delta);
    scribbler->Scribble = false;
    EXPECT_EQ(cds->ApplyUpdates(0), 0);
    EXPECT_EQ(ServerName(1), "peach");
}

TEST_F(ClientDataSets, ADeltaAppliedAgainIsRefusedAsChangedSinceRead)
{
    cds->Open();
    Rename(2, "peach");
    const Variant delta = cds->Delta();
    EXPECT_EQ(cds->ApplyUpdates(0), 0);
    // Gives the dataset a change of its own, based on peach, to apply after the stale delta has
    // been refused.
    Rename(2, "plum");
    Variant errorCount(0);
    Variant ownerData;
    // Calls the host as the connection would, but with the old delta. That delta expects pear and
    // the provider now holds peach, so the row is refused. The refusal arrives in the returned
    // list and in errorCount, which is passed by reference, and not as an exception.
    const Variant errors = CallMethod(Variant(DispatchRef(host)), "AS_ApplyUpdates",
                                      {Variant("pvdMain"), delta, Variant(-1), Variant::Ref(errorCount), Variant::Ref(ownerData)});
    ASSERT_EQ(errorCount.AsInt(), 1);
    EXPECT_EQ(DecodeReconcileList(errors).front().ErrorCode, 10259);
    EXPECT_EQ(ServerName(1), "peach");
    EXPECT_EQ(cds->ApplyUpdates(0), 0);
    EXPECT_EQ(ServerName(1), "plum");
}

// The descriptors every delta carries are kept between applies; they must
// describe the dataset's fields as they are at each delta.
TEST_F(ClientDataSets, DeltaFieldsFollowTheFieldDefinitions)
{
    // Writes each field as name:type:size:flags. In the flags 4 marks a key field and 1 comes from
    // the last argument of Add, as CODE shows, so the ID of the main provider reads 4 + 1 = 5.
    const auto deltaFields = [&] {
        std::vector<TPacketField> fields;
        ReadDeltaPacket(cds->Delta(), fields);
        std::vector<std::string> described;
        for (const TPacketField& field : fields)
            described.push_back(field.Name + ":" + FieldTypeName(field.DataType) + ":" + std::to_string(field.Size) + ":"
                                + std::to_string(field.Flags));
        return described;
    };
    auto hiding = std::make_shared<TMemoryProvider>(std::vector<TPacketField>{
        {"ID", ftInteger, 0, pfInKey | pfHidden, {}},
        {"NOTE", ftString, 8, 0, {}},
    });
    hiding->AddRow({1, "one"});
    host->AddProvider("pvdHiding", hiding);

    cds->Open();
    EXPECT_EQ(deltaFields(), (Names{"ID:Integer:0:5", "NAME:String:10:0", "GRP:String:2:0", "QTY:Float:0:0"}));
    cds->Close();
    cds->SetProviderName("pvdHiding");
    cds->Open();
    EXPECT_EQ(deltaFields(), (Names{"ID:Integer:0:4", "NOTE:String:8:0"})); // a delta names no hidden field
    cds->Close();
    cds->SetProviderName("");
    cds->FieldDefs().Clear();
    cds->FieldDefs().Add("CODE", ftString, 4, true);
    cds->CreateDataSet();
    EXPECT_EQ(deltaFields(), (Names{"CODE:String:4:1"}));
    // Taken before QTY is added. Loading it later must bring the definitions back to CODE alone,
    // and the descriptors kept for deltas must follow.
    const Variant packet = cds->Data();
    cds->FieldDefs().Add("QTY", ftInteger);
    EXPECT_EQ(deltaFields(), (Names{"CODE:String:4:1", "QTY:Integer:0:0"}));
    cds->SetData(packet);
    EXPECT_EQ(deltaFields(), (Names{"CODE:String:4:1"}));
}

// Copies what the handler sees during the call, so that it can be checked once the apply has
// returned. CurName holds the provider's present value of QTY, the field changed by the other
// user, and not a name.
struct Refusal {
    int Code = 0;
    std::string Message;
    TUpdateKind Kind = ukModify;
    std::string NewName, OldName, CurName;
    std::string DataSetName;
};

TEST_F(ClientDataSets, RefusedRowsReachTheReconcileHandler)
{
    cds->Open();
    Rename(2, "peach");
    Rename(3, "plum");
    // The client never touched QTY, yet the row is refused: the provider compares the values as
    // read, 2 for QTY, with what it holds now, 9.
    provider->SetValue(1, "QTY", Variant(9.0)); // another user saved row 2 meanwhile
    std::vector<Refusal> seen;
    cds->OnReconcileError = [&seen](TClientDataSet* ds, EReconcileError& e, TUpdateKind kind, TReconcileAction& action) {
        seen.push_back({e.ErrorCode(), e.Message(), kind, ds->FieldByName("NAME")->AsString(),
                        ds->FieldByName("NAME")->OldValue().AsString(), ds->FieldByName("QTY")->CurValue().AsString(), ds->Name()});
        // The action arrives set to raSkip, so a handler that leaves it alone keeps the row in the
        // log.
        EXPECT_EQ(action, raSkip);
    };
    // A limit of -1 sets no bound on errors, so rows that pass are saved beside those that are
    // refused. The result is the number of refused rows.
    EXPECT_EQ(cds->ApplyUpdates(-1), 1);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].Code, kErrRowChanged);
    EXPECT_EQ(seen[0].Kind, ukModify);
    EXPECT_EQ(seen[0].NewName, "peach");
    EXPECT_EQ(seen[0].OldName, "pear");
    EXPECT_EQ(seen[0].CurName, "9");
    EXPECT_EQ(seen[0].DataSetName, "cdsMain");
    EXPECT_EQ(ServerName(2), "plum") << "the row that passed is applied";
    EXPECT_EQ(ServerName(1), "pear");
    EXPECT_EQ(cds->ChangeCount(), 1) << "a skipped row stays in the log";
}

TEST_F(ClientDataSets, TooManyErrorsApplyNothing)
{
    cds->Open();
    Rename(2, "peach");
    Rename(3, "plum");
    provider->RefuseRows("ID", Variant(2), 10259, "changed");
    // With a limit of 0 the first refusal is already too many. Row 3 was acceptable by itself but
    // is not saved either, and both changes stay in the log for another attempt.
    EXPECT_EQ(cds->ApplyUpdates(0), 1);
    EXPECT_EQ(ServerName(2), "fig") << "the whole apply is rolled back";
    EXPECT_EQ(cds->ChangeCount(), 2);
}

// The provider applies a delta row by row; a refusal past the limit must
// undo what the rows before it did: changed values, a removed row, an added one.
TEST_F(ClientDataSets, TooManyErrorsLeaveEveryProviderRowAsItWas)
{
    cds->Open();
    Rename(1, "peach");
    Rename(1, "melon"); // one row changed twice is still one original
    ASSERT_TRUE(cds->Locate("ID", Variant(4)));
    cds->Delete();
    Rename(5, "plum");
    AppendRow(6, "date");
    // The refusal hits the inserted row, so that the provider has earlier work to take back. The
    // log keeps four changes: rows 1 and 5 modified, row 4 deleted and row 6 inserted.
    provider->RefuseRows("NAME", Variant("date"), 9, "no dates");
    EXPECT_EQ(cds->ApplyUpdates(0), 1);
    ASSERT_EQ(provider->RowCount(), 5);
    const char* names[] = {"apple", "pear", "fig", "kiwi", "lime"};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(ServerName(row), names[row]) << "row " << row;
    EXPECT_EQ(cds->ChangeCount(), 4);
}

// One way to answer the same conflict: the client renamed pear to peach while the provider's QTY
// went from 2 to 9. The fields give the client's row after the first apply and the size of its
// log.
struct ActionCase {
    TReconcileAction Action;
    const char* NameAfter; // NAME of row 2 afterwards
    double QtyAfter;
    int ChangesAfter;
    bool SecondApplySucceeds; // a second apply (no conflicts left) leaves no changes
};

TEST_F(ClientDataSets, EachReconcileActionIsAppliedAsChosen)
{
    const std::vector<ActionCase> cases = {
        {raSkip, "peach", 2.0, 1, false},
        {raCancel, "pear", 2.0, 0, true},
        {raRefresh, "pear", 9.0, 0, true},
        {raMerge, "peach", 9.0, 1, true},
        {raCorrect, "nectarine", 2.0, 1, false},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Action));
        // Puts the provider's row back, since the case before may have saved peach and left QTY at
        // 9. Closing then drops what is left in the log, and Open reads the restored row.
        provider->SetValue(1, "QTY", Variant(2.0));
        provider->SetValue(1, "NAME", Variant("pear"));
        cds->Close();
        cds->Open();
        Rename(2, "peach");
        provider->SetValue(1, "QTY", Variant(9.0));
        cds->OnReconcileError = [&c](TClientDataSet* ds, EReconcileError&, TUpdateKind, TReconcileAction& action) {
            if (c.Action == raCorrect)
                ds->FieldByName("NAME")->SetNewValue(Variant("nectarine"));
            action = c.Action;
        };
        EXPECT_EQ(cds->ApplyUpdates(-1), 1);
        ASSERT_TRUE(cds->Locate("ID", Variant(2)));
        EXPECT_EQ(cds->FieldByName("NAME")->AsString(), c.NameAfter);
        EXPECT_DOUBLE_EQ(cds->FieldByName("QTY")->AsFloat(), c.QtyAfter);
        EXPECT_EQ(cds->ChangeCount(), c.ChangesAfter);
        // Without the handler a refused row is skipped, so the log after the second apply shows
        // whether the conflict was gone.
        cds->OnReconcileError.Clear();
        cds->ApplyUpdates(-1);
        EXPECT_EQ(cds->ChangeCount() == 0, c.SecondApplySucceeds || c.ChangesAfter == 0);
        if (c.Action == raMerge) {
            EXPECT_EQ(ServerName(1), "peach");
            EXPECT_DOUBLE_EQ(provider->Value(1, "QTY").AsFloat(), 9.0) << "the other user's change is kept";
        }
    }
}

TEST_F(ClientDataSets, AbortStopsReconcilingTheRest)
{
    cds->Open();
    Rename(2, "peach");
    Rename(3, "plum");
    // Row 2 is in group A and row 3 in group B, so each is refused under its own rule. The apply
    // counts both errors, but the abort on the first keeps the handler from being called for the
    // second. Neither change is lost.
    provider->RefuseRows("GRP", Variant("A"), 7, "group A is locked");
    provider->RefuseRows("GRP", Variant("B"), 8, "group B is locked");
    int calls = 0;
    cds->OnReconcileError = [&calls](TClientDataSet*, EReconcileError&, TUpdateKind, TReconcileAction& action) {
        ++calls;
        action = raAbort;
    };
    EXPECT_EQ(cds->ApplyUpdates(-1), 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cds->ChangeCount(), 2);
}

TEST_F(ClientDataSets, ConflictsOnInsertAndDeleteNameTheirKind)
{
    cds->Open();
    cds->Append();
    // ID 1 is already in use at the provider, which refuses the insert as a key violation.
    cds->FieldByName("ID")->SetAsInteger(1);
    cds->Post();
    ASSERT_TRUE(cds->Locate("ID", Variant(5)));
    cds->Delete();
    // Removes ID 5, at position 4, behind the client's back. A row that is gone is reported with
    // the same code as one that was changed.
    provider->DeleteRow(4);
    std::vector<std::pair<TUpdateKind, int>> seen;
    cds->OnReconcileError = [&seen](TClientDataSet*, EReconcileError& e, TUpdateKind kind, TReconcileAction& action) {
        seen.emplace_back(kind, e.ErrorCode());
        action = raCancel;
    };
    EXPECT_EQ(cds->ApplyUpdates(-1), 2);
    // The delete is reported before the insert, although the insert was posted first.
    EXPECT_EQ(seen, (std::vector<std::pair<TUpdateKind, int>>{{ukDelete, kErrRowChanged}, {ukInsert, kErrKeyViolation}}));
    EXPECT_EQ(cds->ChangeCount(), 0);
    EXPECT_EQ(cds->RecordCount(), 5) << "the cancelled insert is gone, the cancelled delete back";
}

TEST_F(ClientDataSets, MultiFieldIndexOrdersRowsAndPlacesNewOnes)
{
    cds->SetIndexFieldNames("GRP;NAME");
    // A packet size of two would leave rows unread, but sorting needs the complete set, so Open
    // reads the five rows at once.
    cds->SetPacketRecords(2);
    cds->Open();
    EXPECT_EQ(cds->RecordCount(), 5) << "an ordered dataset holds every row";
    // Group A holds kiwi and pear, group B apple, fig and lime; names are ordered within each
    // group.
    EXPECT_EQ(Column(*cds), (Names{"kiwi", "pear", "apple", "fig", "lime"}));
    cds->Append();
    cds->FieldByName("ID")->SetAsInteger(6);
    cds->FieldByName("GRP")->SetAsString("B");
    cds->FieldByName("NAME")->SetAsString("banana");
    cds->Post();
    // Append does not keep the row at the end: on Post it goes to its sorted place, after apple in
    // group B, and the cursor follows it there.
    EXPECT_EQ(cds->RecNo(), 4);
    EXPECT_EQ(Column(*cds), (Names{"kiwi", "pear", "apple", "banana", "fig", "lime"}));
    // Changing a field of the index moves an existing row too: kiwi as zucchini falls behind pear
    // in group A.
    Rename(4, "zucchini");
    EXPECT_EQ(Column(*cds), (Names{"pear", "zucchini", "apple", "banana", "fig", "lime"}));
    cds->IndexDefs()->Add("ByName", "NAME", {ixDescending});
    // A named index and a field list exclude each other, so choosing the name empties
    // IndexFieldNames.
    cds->SetIndexName("ByName");
    EXPECT_EQ(cds->IndexFieldNames(), "");
    EXPECT_EQ(Column(*cds), (Names{"zucchini", "pear", "lime", "fig", "banana", "apple"}));
    cds->SetIndexFieldNames("");
    EXPECT_EQ(Column(*cds).front(), "apple");
    EXPECT_THROW(cds->SetIndexFieldNames("GRP;NOPE"), EDatabaseError);
}

TEST_F(ClientDataSets, DataRequestReachesTheProvider)
{
    // The handler answers with the number of elements it got, so the 2 shows that the list crossed
    // the call in one piece, and the answer came back.
    provider->SetDataRequestHandler([](const Variant& data) { return Variant(ListCount(data)); });
    cds->Open();
    const Variant request = Variant::ArrayOf({Variant(""), Variant("")});
    EXPECT_EQ(cds->DataRequest(request).AsInt(), 2);
    EXPECT_EQ(provider->LastDataRequest(), request);
}

TEST_F(ClientDataSets, DataPacketsRoundTrip)
{
    cds->Open();
    Rename(2, "peach");
    TClientDataSet copy(&module);
    // Data carries the rows as they now stand, with the rename included. The copy takes them as
    // its original rows, so its log is empty.
    copy.SetData(cds->Data());
    EXPECT_EQ(Column(copy), (Names{"apple", "peach", "fig", "kiwi", "lime"}));
    EXPECT_EQ(copy.ChangeCount(), 0);
    const Variant packet = copy.Data();
    Variant taken = packet;
    std::vector<TPacketField> fields;
    // Blanks the first row inside the copy through the reference that ReadDataPacket returns. The
    // first row of packet must still have its four values.
    ReadDataPacket(taken, fields).At(0) = Variant(); // taking a copy apart leaves the packet whole
    EXPECT_EQ(ListCount(packet.At(2).At(0)), 4);
    // The tag is wrong and there are neither fields nor rows. The refused packet leaves the copy
    // closed, although it held rows before.
    EXPECT_THROW(copy.SetData(Variant::ArrayOf({Variant("QVXDATA0"), Variant(), Variant()})), EDatabaseError);
    EXPECT_FALSE(copy.Active());
}

TEST_F(ClientDataSets, MalformedPacketsNameTheirFault)
{
    std::vector<TPacketField> fields;
    try {
        // One field is described but the row has two values; the message must name the row and
        // both counts.
        ReadDataPacket(Variant::ArrayOf({Variant(kDataPacketTag), EncodeFields({{"A", ftInteger, 0, 0, {}}}),
                                         Variant::ArrayOf({Variant::ArrayOf({Variant(1), Variant(2)})})}),
                       fields);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Malformed data packet: row 0 has 2 values for 1 fields");
    }
    // An unknown type name is refused and not mapped to some default type.
    EXPECT_THROW(DecodeFields(Variant::ArrayOf({Variant::ArrayOf({Variant("A"), Variant("Nonsense"), Variant(0), Variant(0), Variant()})})),
                 EDatabaseError);
    EXPECT_THROW(DecodeReconcileList(Variant::ArrayOf({Variant::ArrayOf({Variant("1"), Variant(1), Variant("m"), Variant()})})),
                 EDatabaseError);
    // A dataset field must hold a list of detail rows. The packet below puts the plain integer 5
    // there, and the message names row, field and value found.
    const std::vector<TPacketField> nested{{"D", ftDataSet, 0, 0, {{"X", ftInteger, 0, 0, {}}}}};
    TClientDataSet target(&module);
    try {
        target.SetData(MakeDataPacket(nested, Variant::ArrayOf({Variant::ArrayOf({Variant(5)})})));
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Malformed data packet: row 0 holds no detail rows in field 'D' (Integer 5)");
    }
    EXPECT_FALSE(target.Active());
}

TEST_F(ClientDataSets, FrameworkClassesAreCreatedByName)
{
    // Must come first, as it registers the names that the lookups below rely on.
    RegisterDbClasses();
    TObject* made = CreateObjectByName("TwwClientDataSet", &module);
    EXPECT_TRUE(made->Is<TClientDataSet>());
    EXPECT_TRUE(CreateObjectByName("TwwDataSource", &module)->Is<TDataSource>());
}

TEST_F(ClientDataSets, MissingProviderOrServerIsReported)
{
    // Without a server the dataset itself refuses to open. With a server but an unknown provider
    // name the call is made and fails on the other side, hence the different exception type. Both
    // leave the dataset closed.
    cds->SetRemoteServer(nullptr);
    EXPECT_THROW(cds->Open(), EDatabaseError);
    EXPECT_FALSE(cds->Active());
    cds->SetRemoteServer(connection);
    cds->SetProviderName("pvdNone");
    EXPECT_THROW(cds->Open(), EOleError);
    EXPECT_FALSE(cds->Active());
}

TEST_F(ClientDataSets, RefreshRereadsUnlessChangesArePending)
{
    cds->Open();
    cds->Next();
    provider->SetValue(1, "NAME", Variant("peach"));
    // Rereads the rows and keeps the cursor's position, so row 2 shows the provider's new name
    // without a reopen.
    cds->Refresh();
    EXPECT_EQ(cds->RecNo(), 2);
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "peach");
    Rename(3, "plum");
    try {
        // A reread would overwrite the posted rename of row 3, so Refresh is refused and the
        // change stays.
        cds->Refresh();
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "cdsMain: Must apply updates before refreshing data");
    }
    EXPECT_EQ(cds->ChangeCount(), 1);
}

TEST_F(ClientDataSets, IndexDefinitionsAreReadByPropertyName)
{
    // Reaches the index definitions through property information alone, the way a loader of stored
    // properties would, without using their concrete type.
    auto* defs = dynamic_cast<TCollection*>(GetObjectProp(*cds, FindPropInfo(*cds, "IndexDefs")));
    ASSERT_NE(defs, nullptr);
    TCollectionItem* def = defs->Add();
    SetStrProp(*def, FindPropInfo(*def, "Name"), "Index1");
    SetStrProp(*def, FindPropInfo(*def, "Fields"), "GRP;ID");
    SetSetProp(*def, FindPropInfo(*def, "Options"), "[ixDescending]");
    // The index is named before Open, so the rows are sorted as they are read.
    SetStrProp(*cds, FindPropInfo(*cds, "IndexName"), "Index1");
    cds->Open();
    // Descending applies to both fields: group B comes first with 5, 3, 1, then group A with 4, 2.
    EXPECT_EQ(Column(*cds, "ID"), (Names{"5", "3", "1", "4", "2"}));
}

} // namespace
} // namespace plat::test
