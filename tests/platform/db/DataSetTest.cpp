#include "DbFixture.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataLinkOwner.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDataLink.h"
#include "platform/rtti/PropAccess.h"

#include <functional>

namespace plat::test {
namespace {

using Events = std::vector<std::string>;

// Pairs an event with a member pointer, so that loops can attach or clear handlers on any dataset
// without naming each event in code.
struct NamedEvent {
    const char* Name;
    TDataSetNotifyEvent TDataSet::*Member;
};

// Events missing here, such as OnCalcFields and OnPostError, are neither recorded nor cleared by
// the loops below.
const std::vector<NamedEvent> kEvents = {
    {"BeforeOpen", &TDataSet::BeforeOpen}, {"AfterOpen", &TDataSet::AfterOpen},
    {"BeforeClose", &TDataSet::BeforeClose}, {"AfterClose", &TDataSet::AfterClose},
    {"BeforeInsert", &TDataSet::BeforeInsert}, {"AfterInsert", &TDataSet::AfterInsert},
    {"BeforeEdit", &TDataSet::BeforeEdit}, {"AfterEdit", &TDataSet::AfterEdit},
    {"BeforePost", &TDataSet::BeforePost}, {"AfterPost", &TDataSet::AfterPost},
    {"BeforeCancel", &TDataSet::BeforeCancel}, {"AfterCancel", &TDataSet::AfterCancel},
    {"BeforeDelete", &TDataSet::BeforeDelete}, {"AfterDelete", &TDataSet::AfterDelete},
    {"BeforeScroll", &TDataSet::BeforeScroll}, {"AfterScroll", &TDataSet::AfterScroll},
    {"OnNewRecord", &TDataSet::OnNewRecord},
};

class DataSetEvents : public DbFixture {
protected:
    // Attaches a handler to each event in the table, replacing the one that was there. Call it
    // after the preparation, or those events land in the log as well. Each handler keeps its own
    // copy of the name.
    void Record()
    {
        for (const NamedEvent& e : kEvents)
            cds->*e.Member = [this, name = std::string(e.Name)](TDataSet*) { log.push_back(name); };
    }

    Events log;
};

// Setup runs unrecorded; the events of Act must equal Expected exactly, with nothing extra, and
// After is the state it ends in.
struct SequenceCase {
    const char* Name;
    std::function<void(TDataSet&)> Setup;
    std::function<void(TDataSet&)> Act;
    Events Expected;
    TDataSetState After;
};

// Changes the current record without posting, so the dataset must already be editing. It is what
// makes an edit count as modified in the cases below.
void Rename(TDataSet& ds) { ds.FieldByName("NAME")->SetAsString("changed"); }

// Some rules are easy to break here. Close drops an open edit without cancel or post events.
// Leaving a row posts a modified edit but cancels an untouched one. Deleting during an insert
// merely cancels it. An insert is a scroll too, with OnNewRecord between the Before and After
// events. Calls that change nothing, such as Edit while editing, must stay silent.
const std::vector<SequenceCase> kSequences = {
    {"Open", [](TDataSet&) {}, [](TDataSet& ds) { ds.Open(); }, {"BeforeOpen", "AfterOpen", "AfterScroll"}, dsBrowse},
    {"Close", [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Close(); }, {"BeforeClose", "AfterClose"}, dsInactive},
    {"CloseDropsEdit", [](TDataSet& ds) { ds.Open(); ds.Edit(); Rename(ds); }, [](TDataSet& ds) { ds.Close(); },
     {"BeforeClose", "AfterClose"}, dsInactive},
    {"Edit", [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Edit(); }, {"BeforeEdit", "AfterEdit"}, dsEdit},
    {"EditWhileEditing", [](TDataSet& ds) { ds.Open(); ds.Edit(); }, [](TDataSet& ds) { ds.Edit(); }, {}, dsEdit},
    {"Insert", [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Insert(); },
     {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}, dsInsert},
    {"Append", [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Append(); },
     {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}, dsInsert},
    {"InsertPostsPendingEdit", [](TDataSet& ds) { ds.Open(); ds.Edit(); Rename(ds); }, [](TDataSet& ds) { ds.Insert(); },
     {"BeforePost", "AfterPost", "BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}, dsInsert},
    {"Post", [](TDataSet& ds) { ds.Open(); ds.Edit(); Rename(ds); }, [](TDataSet& ds) { ds.Post(); },
     {"BeforePost", "AfterPost"}, dsBrowse},
    {"PostInBrowse", [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Post(); }, {}, dsBrowse},
    {"Cancel", [](TDataSet& ds) { ds.Open(); ds.Edit(); }, [](TDataSet& ds) { ds.Cancel(); },
     {"BeforeCancel", "AfterCancel"}, dsBrowse},
    {"Delete", [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Delete(); },
     {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}, dsBrowse},
    {"DeleteWhileInserting", [](TDataSet& ds) { ds.Open(); ds.Insert(); }, [](TDataSet& ds) { ds.Delete(); },
     {"BeforeCancel", "AfterCancel"}, dsBrowse},
    {"Next", [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Next(); }, {"BeforeScroll", "AfterScroll"}, dsBrowse},
    {"NextPostsModifiedEdit", [](TDataSet& ds) { ds.Open(); ds.Edit(); Rename(ds); }, [](TDataSet& ds) { ds.Next(); },
     {"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}, dsBrowse},
    {"NextCancelsUnmodifiedEdit", [](TDataSet& ds) { ds.Open(); ds.Edit(); }, [](TDataSet& ds) { ds.Next(); },
     {"BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"}, dsBrowse},
    {"Last", [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Last(); }, {"BeforeScroll", "AfterScroll"}, dsBrowse},
};

TEST_F(DataSetEvents, EveryStateChangeFiresItsEventsInOrder)
{
    for (const SequenceCase& c : kSequences) {
        SCOPED_TRACE(c.Name);
        // This Close still fires the handlers left by the case before, so the log is emptied after
        // it. The handlers then come off, so that Setup goes unrecorded.
        cds->Close();
        log.clear();
        for (const NamedEvent& e : kEvents)
            (cds->*e.Member).Clear();
        c.Setup(*cds);
        Record();
        c.Act(*cds);
        EXPECT_EQ(log, c.Expected);
        EXPECT_EQ(cds->State(), c.After);
    }
}

TEST_F(DataSetEvents, EditOfAnEmptyDataSetInserts)
{
    // Empties the provider before the dataset reads it. Deleting position 0 repeatedly works
    // because the rows behind move up.
    while (provider->RowCount() > 0)
        provider->DeleteRow(0);
    cds->Open();
    Record();
    cds->Edit();
    // The same events as for Insert, with no BeforeEdit: there is no row to edit, so Edit starts a
    // new one.
    EXPECT_EQ(log, (Events{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}));
    EXPECT_EQ(cds->State(), dsInsert);
}

// Act must fire the event that Member points to, and Setup must bring the dataset to where it
// does.
struct AbortCase {
    const char* Event;
    TDataSetNotifyEvent TDataSet::*Member;
    std::function<void(TDataSet&)> Setup;
    std::function<void(TDataSet&)> Act;
};

// The post and cancel cases start from a changed NAME, so that the test can see the unsaved value
// survive. The OnNewRecord case fails midway through an append, when the new row has already been
// begun and must be withdrawn.
const std::vector<AbortCase> kAborts = {
    {"BeforeOpen", &TDataSet::BeforeOpen, [](TDataSet&) {}, [](TDataSet& ds) { ds.Open(); }},
    {"BeforeClose", &TDataSet::BeforeClose, [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Close(); }},
    {"BeforeEdit", &TDataSet::BeforeEdit, [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Edit(); }},
    {"BeforeInsert", &TDataSet::BeforeInsert, [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Insert(); }},
    {"OnNewRecord", &TDataSet::OnNewRecord, [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Append(); }},
    {"BeforePost", &TDataSet::BeforePost, [](TDataSet& ds) { ds.Open(); ds.Edit(); Rename(ds); }, [](TDataSet& ds) { ds.Post(); }},
    {"BeforeCancel", &TDataSet::BeforeCancel, [](TDataSet& ds) { ds.Open(); ds.Edit(); Rename(ds); }, [](TDataSet& ds) { ds.Cancel(); }},
    {"BeforeDelete", &TDataSet::BeforeDelete, [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Delete(); }},
    {"BeforeScroll", &TDataSet::BeforeScroll, [](TDataSet& ds) { ds.Open(); }, [](TDataSet& ds) { ds.Next(); }},
};

TEST_F(DataSetEvents, RaisingBeforeHandlerLeavesStateRowAndValuesUnchanged)
{
    for (const AbortCase& c : kAborts) {
        SCOPED_TRACE(c.Event);
        cds->Close();
        for (const NamedEvent& e : kEvents)
            (cds->*e.Member).Clear();
        c.Setup(*cds);
        const TDataSetState state = cds->State();
        const int recNo = cds->RecNo();
        // A closed dataset has no rows or fields to ask, as in the BeforeOpen case, so fixed
        // values take their place and the later comparison is left out.
        const int count = cds->Active() ? cds->RecordCount() : -1;
        const std::string name = cds->Active() ? cds->FieldByName("NAME")->AsString() : "";
        // Abort raises EAbort. The handler comes off right after the act, because the next round
        // closes the dataset before it clears the handlers, and a BeforeClose handler still in
        // place would raise there.
        cds->*c.Member = [](TDataSet*) { Abort(); };
        EXPECT_THROW(c.Act(*cds), EAbort);
        (cds->*c.Member).Clear();
        // Checked after the exception has left the dataset: an action that moved or changed state
        // before asking its handler would show here.
        EXPECT_EQ(cds->State(), state);
        EXPECT_EQ(cds->RecNo(), recNo);
        if (cds->Active()) {
            EXPECT_EQ(cds->RecordCount(), count);
            EXPECT_EQ(cds->FieldByName("NAME")->AsString(), name);
        }
    }
}

TEST_F(DataSetEvents, NavigationSetsBofAndEof)
{
    cds->Open();
    EXPECT_TRUE(cds->Bof());
    EXPECT_FALSE(cds->Eof());
    EXPECT_EQ(cds->RecNo(), 1);
    // Prior on the first row does not move, and Bof stays true.
    cds->Prior();
    EXPECT_TRUE(cds->Bof());
    cds->Last();
    EXPECT_TRUE(cds->Eof());
    EXPECT_FALSE(cds->Bof());
    EXPECT_EQ(cds->RecNo(), 5);
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "lime");
    // Next on the last row leaves the cursor on row 5 and does not step past it.
    cds->Next();
    EXPECT_TRUE(cds->Eof());
    EXPECT_EQ(cds->RecNo(), 5);
    // Returns the rows actually moved, with sign: from row 5 back to row 3, which is fig. Leaving
    // the end clears Eof.
    EXPECT_EQ(cds->MoveBy(-2), -2);
    EXPECT_FALSE(cds->Eof());
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "fig");
    // Record numbers start at 1, so 2 is the second row.
    cds->SetRecNo(2);
    EXPECT_EQ(cds->FieldByName("ID")->AsInteger(), 2);
}

TEST_F(DataSetEvents, FieldByNameNamesTheDataSetAndTheField)
{
    cds->Open();
    EXPECT_EQ(cds->FindField("nope"), nullptr);
    // The lookup ignores case. For an unknown name FindField returns null, while FieldByName
    // raises an error that names the dataset and the field.
    EXPECT_EQ(cds->FindField("name"), cds->FieldByName("NAME"));
    try {
        cds->FieldByName("NOPE");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "cdsMain: Field 'NOPE' not found");
    }
}

TEST_F(DataSetEvents, EventsAreDetachedAndReattachedByName)
{
    int edits = 0;
    cds->AfterEdit = [&edits](TDataSet*) { ++edits; };
    cds->Open();
    const TPropInfo& prop = FindPropInfo(*cds, "AfterEdit");
    ASSERT_EQ(prop.Kind(), TTypeKind::Method);
    // The saved value holds the attached handler, so the event can be emptied and later restored
    // without knowing what the handler was.
    const TMethod saved = GetMethodProp(*cds, prop);
    SetMethodProp(*cds, prop, TMethod{});
    cds->Edit();
    // Back to browse state, because Edit on a dataset that is already editing fires nothing and
    // the second check would then prove nothing.
    cds->Cancel();
    EXPECT_EQ(edits, 0);
    SetMethodProp(*cds, prop, saved);
    cds->Edit();
    EXPECT_EQ(edits, 1);
    // Each of these must be found by name and be of the method kind, or detaching and restoring it
    // this way would fail.
    for (const char* name : {"BeforeOpen", "AfterOpen", "AfterPost", "BeforeEdit", "BeforeInsert", "BeforePost", "BeforeScroll",
                             "AfterScroll", "AfterInsert", "OnNewRecord", "OnCalcFields", "OnPostError", "BeforeDelete",
                             "AfterDelete", "BeforeCancel", "AfterCancel", "BeforeClose", "AfterClose"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FindPropInfo(*cds, name).Kind(), TTypeKind::Method);
    }
}

// Records what a data link hears.
class RecordingLink : public TDataLink {
public:
    Events Heard;

protected:
    void ActiveChanged() override { Heard.push_back("Active"); }
    void EditingChanged() override { Heard.push_back("Editing"); }
    // A null field means the record as a whole, heard as "Record"; otherwise the one changed field
    // is named.
    void RecordChanged(TField* field) override { Heard.push_back(field ? "Field " + field->FieldName() : "Record"); }
    void DataSetChanged() override { Heard.push_back("DataSet"); }
    void DataSetScrolled() override { Heard.push_back("Scrolled"); }
    void LayoutChanged() override { Heard.push_back("Layout"); }
};

class DataLinks : public DbFixture {
protected:
    // The link is wired before the dataset opens, so it hears of the opening too; tests clear
    // Heard afterwards to start from nothing. As a member of this class the link is destroyed
    // before the base fixture.
    DataLinks()
    {
        source = new TDataSource(&module);
        source->SetDataSet(cds);
        link.SetDataSource(source);
    }

    TDataSource* source = nullptr;
    RecordingLink link;
};

TEST_F(DataLinks, LinksFollowStateAndRecord)
{
    cds->Open();
    EXPECT_TRUE(link.Active());
    link.Heard.clear();
    cds->Next();
    cds->Edit();
    EXPECT_TRUE(link.Editing());
    cds->FieldByName("NAME")->SetAsString("x");
    cds->Post();
    // Next gives "Scrolled"; Edit gives "Editing" and "Record"; setting the value gives "Field
    // NAME"; Post gives "Editing" again and then "DataSet".
    EXPECT_EQ(link.Heard, (Events{"Scrolled", "Editing", "Record", "Field NAME", "Editing", "DataSet"}));
}

TEST_F(DataLinks, DisableControlsSilencesLinksUntilTheLastEnable)
{
    cds->Open();
    link.Heard.clear();
    cds->DisableControls();
    cds->DisableControls();
    cds->Next();
    cds->Edit();
    cds->FieldByName("NAME")->SetAsString("x");
    cds->Post();
    // Disabling counts: two calls need two enables, so the first one still reports nothing. The
    // scroll, edit and post in between shrink to a single "DataSet", and no "Editing" is heard
    // because the dataset is back in browse state by then.
    cds->EnableControls();
    EXPECT_TRUE(link.Heard.empty());
    cds->EnableControls();
    EXPECT_EQ(link.Heard, (Events{"DataSet"}));
    EXPECT_FALSE(cds->ControlsDisabled());
}

TEST_F(DataLinks, EnableControlsReportsAStateChangeOnce)
{
    cds->Open();
    link.Heard.clear();
    cds->DisableControls();
    cds->Close();
    cds->Open();
    cds->Close();
    EXPECT_TRUE(link.Active()) << "the link has not heard of the close yet";
    // Just the difference between the state last reported and the present one is passed on. Close,
    // Open and Close end in closed, so one "Active" is heard and not three.
    cds->EnableControls();
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.Heard, (Events{"Active"}));
}

TEST_F(DataLinks, DataSourceReportsStateAndDataChanges)
{
    Events heard;
    source->OnStateChange = [&heard](TObject*) { heard.push_back("State"); };
    source->OnDataChange = [&heard](TObject*, TField* field) { heard.push_back(field ? "Data " + field->FieldName() : "Data"); };
    cds->Open();
    cds->Edit();
    cds->FieldByName("QTY")->SetAsFloat(7);
    // Open and Edit each report the state first and then the data with no field; setting QTY
    // reports that field alone.
    EXPECT_EQ(heard, (Events{"State", "Data", "State", "Data", "Data QTY"}));
    EXPECT_EQ(source->State(), dsEdit);
    // A disabled source passes itself off as inactive to its links, although the dataset behind it
    // is still editing.
    source->SetEnabled(false);
    EXPECT_EQ(source->State(), dsInactive);
    EXPECT_FALSE(link.Active());
}

class FieldLinks : public DataLinks {
protected:
    // Plays an edit control: shown is what it displays, typed is what the user has entered.
    // OnDataChange copies the field into shown, OnUpdateData copies typed into the field. The base
    // constructor has already made the source.
    FieldLinks()
    {
        fieldLink.SetDataSource(source);
        fieldLink.SetFieldName("NAME");
        // The link has no field while the dataset is closed, so this handler tests for null.
        fieldLink.OnDataChange = [this](TObject*) { shown = fieldLink.Field() ? fieldLink.Field()->Text() : "(none)"; };
        fieldLink.OnUpdateData = [this](TObject*) { fieldLink.Field()->SetText(typed); };
    }

    TFieldDataLink fieldLink;
    std::string shown;
    std::string typed;
};

TEST_F(FieldLinks, EditHonoursAutoEditAndReadOnly)
{
    cds->Open();
    // Three things can forbid editing: the source's AutoEdit, the link's read-only flag and the
    // field's own. Each is lifted before the next is tried, so that a refusal has one cause, and a
    // refused Edit leaves the dataset browsing.
    source->SetAutoEdit(false);
    EXPECT_FALSE(fieldLink.Edit());
    EXPECT_EQ(cds->State(), dsBrowse);
    source->SetAutoEdit(true);
    fieldLink.SetReadOnly(true);
    EXPECT_FALSE(fieldLink.Edit());
    EXPECT_EQ(cds->State(), dsBrowse);
    fieldLink.SetReadOnly(false);
    cds->FieldByName("NAME")->SetReadOnly(true);
    EXPECT_FALSE(fieldLink.CanModify());
    EXPECT_FALSE(fieldLink.Edit());
    cds->FieldByName("NAME")->SetReadOnly(false);
    EXPECT_TRUE(fieldLink.Edit());
    EXPECT_EQ(cds->State(), dsEdit);
    EXPECT_TRUE(fieldLink.Editing());
}

TEST_F(FieldLinks, ControlValueIsWrittenOnPostAndShownOnScroll)
{
    cds->Open();
    EXPECT_EQ(shown, "apple");
    ASSERT_TRUE(fieldLink.Edit());
    typed = "banana";
    // Modified marks the typed text as pending. Post then asks for it through OnUpdateData before
    // saving; without the mark banana would not be fetched.
    fieldLink.Modified();
    cds->Post();
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "banana");
    cds->Next();
    EXPECT_EQ(shown, "pear");
    cds->Edit();
    typed = "plum";
    fieldLink.Modified();
    // Reset takes the mark away again, so Post does not ask for plum.
    fieldLink.Reset();
    EXPECT_FALSE(fieldLink.IsModified());
    cds->Post();
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "pear") << "a reset change is not written";
}

TEST_F(FieldLinks, UpdateRecordWritesThePendingValueNow)
{
    cds->Open();
    cds->Edit();
    typed = "quince";
    fieldLink.Modified();
    // Fetches the pending text at once but posts nothing, so the dataset stays in edit state.
    fieldLink.UpdateRecord();
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "quince");
    EXPECT_EQ(cds->State(), dsEdit);
}

// A dataset over a plain list whose store can be told to refuse posts.
class ListDataSet : public TDataSet {
public:
    explicit ListDataSet(TComponent* owner) : TDataSet(owner) {}

    std::vector<Variant> Rows;
    // The number of coming posts to refuse; each refusal takes one off.
    int FailPosts = 0;

protected:
    void InternalOpen() override
    {
        // Definitions survive a close, so they are added just the first time; otherwise reopening
        // would define N twice.
        if (FieldDefs().Count() == 0)
            FieldDefs().Add("N", ftInteger);
    }
    void InternalClose() override {}
    int InternalRecordCount() const override { return static_cast<int>(Rows.size()); }
    // The record has the single field N, so position 0 is the complete record. The index counts
    // from zero and must lie within Rows.
    void InternalLoadRecord(int index, std::vector<Variant>& values) const override { values[0] = Rows[static_cast<size_t>(index)]; }
    int InternalPost(int index, bool inserting, const std::vector<Variant>& values) override
    {
        // Refuses before Rows is touched, so a retry finds the list as it was and does not insert
        // the row twice.
        if (FailPosts > 0) {
            --FailPosts;
            throw EDatabaseError("store busy");
        }
        // On an insert the index is where the new row goes and may equal the size of Rows, as with
        // an append; on an edit it names an existing row. The returned index tells the caller
        // where the record now is.
        if (inserting)
            Rows.insert(Rows.begin() + index, values[0]);
        else
            Rows[static_cast<size_t>(index)] = values[0];
        return index;
    }
    void InternalDelete(int index) override { Rows.erase(Rows.begin() + index); }
};

TEST(PostErrors, TheHandlerRetriesAbortsOrLetsTheErrorThrough)
{
    TComponent owner(nullptr);
    auto* list = new ListDataSet(&owner);
    list->Open();
    int calls = 0;
    TDataAction answer = daRetry;
    // The handler reads answer by reference, so the test can change its reply between posts
    // without attaching it again.
    list->OnPostError = [&](TDataSet*, EDatabaseError& e, TDataAction& action) {
        ++calls;
        EXPECT_EQ(e.Message(), "store busy");
        action = answer;
    };
    list->Append();
    list->FieldByName("N")->SetAsInteger(1);
    // Two refusals, both answered with a retry: the third attempt gets through, so the handler ran
    // twice and one row was stored.
    list->FailPosts = 2;
    list->Post();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(list->RecordCount(), 1);

    list->Edit();
    list->FieldByName("N")->SetAsInteger(2);
    list->FailPosts = 1;
    // Abort replaces the store's error with EAbort, while daFail lets the original error through.
    // Either way the dataset stays in edit state, which is why Post can be called again without
    // another Edit.
    answer = daAbort;
    EXPECT_THROW(list->Post(), EAbort);
    answer = daFail;
    list->FailPosts = 1;
    EXPECT_THROW(list->Post(), EDatabaseError);
    EXPECT_EQ(list->State(), dsEdit);
    EXPECT_EQ(list->FieldByName("N")->AsInteger(), 2) << "the record keeps the value to post";
    // Both refusals are used up, so this post succeeds and stores the 2 entered before the
    // failures.
    list->Post();
    EXPECT_EQ(list->Rows.front().AsInt(), 2);
}

// A control that answers the query for its data link.
class BoundControl : public TComponent, public IDataLinkOwner {
public:
    explicit BoundControl(TComponent* owner) : TComponent(owner) {}
    // Returns the link by its base type, so a caller need not know that it is a field link. It
    // stays owned by the control.
    TDataLink* GetDataLink() override { return &Link; }
    TFieldDataLink Link;
};

TEST(DataLinkQuery, AnswersTheLinkOfDataAwareControlsOnly)
{
    TComponent owner(nullptr);
    auto* control = new BoundControl(&owner);
    EXPECT_EQ(GetDataLink(control), &control->Link);
    // A plain component does not implement the interface, so the answer is null and not an error;
    // a null component gets the same answer, and callers need no test before asking.
    EXPECT_EQ(GetDataLink(&owner), nullptr);
    EXPECT_EQ(GetDataLink(nullptr), nullptr);
}

} // namespace
} // namespace plat::test
