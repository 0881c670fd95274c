/*
 * Checks how records are stamped with user and time, and how FLAG counts changes. On the normal
 * path the dataset's events do the work: Append fills the creation fields, and posting a changed
 * record fills the modifier fields and raises FLAG. On the marker path the test calls
 * StampAuditFieldsOnce itself, which stores the raised FLAG as a negative number so that later
 * edits do not raise it again, and SaveDataSet turns the sign back. The nested tests call
 * RestoreFlagSigns directly on a master with detail lines.
 */
#include "data/KnlRadical.h"
#include "data/OneRecCD.h"
#include "platform/core/Exception.h"
#include "platform/db/Field.h"
#include "platform/db/ObjectFields.h"
#include "tests/data/DataModuleFixture.h"

namespace qvx::test {
namespace {

using namespace plat;

using StampingTest = DataModuleTest;

TEST_F(StampingTest, NewRecordGetsCompanyCreatorGroupStampAndFlagOne)
{
    main().Open();
    // The values below are there right after Append, without a Post. The modifier fields stay null
    // until a later change.
    main().Append();
    EXPECT_EQ(field("COMPANY").AsString(), "DEMO01");
    EXPECT_EQ(field("CREATOR").AsString(), "USER01");
    EXPECT_EQ(field("USR_GROUP").AsString(), "STAFF");
    EXPECT_EQ(field("CREATE_DATE").AsString(), kStamp);
    EXPECT_EQ(module->StampTime, kStamp);
    EXPECT_EQ(field("FLAG").AsFloat(), 1.0);
    EXPECT_TRUE(field("MODIFIER").IsNull());
    EXPECT_TRUE(field("MODI_DATE").IsNull());
}

TEST_F(StampingTest, PostingAChangeRaisesFlagAndWrapsAt999)
{
    struct Case {
        double stored;
        double expected;
    };
    // FLAG goes up by one per posted change, 41 to 42 and 0 to 1, and 999 starts over at 0.
    for (const Case c : {Case{41, 42}, Case{999, 0}, Case{0, 1}}) {
        provider->SetValue(0, "FLAG", Variant(c.stored));
        main().Close();
        main().Open();
        main().Edit();
        // The value has to differ from the stored one, since posting an untouched record does not
        // stamp.
        field("QTY").SetAsFloat(field("QTY").AsFloat() + 1);
        main().Post();
        EXPECT_EQ(field("FLAG").AsFloat(), c.expected) << c.stored;
        EXPECT_EQ(field("MODIFIER").AsString(), "USER01");
        EXPECT_EQ(field("MODI_DATE").AsString(), kStamp);
        EXPECT_EQ(field("CREATOR").AsString(), "USER02") << "the creator stays";
        // Drops the posted change, so the next pass starts from the provider's row with no pending
        // updates.
        main().CancelUpdates();
    }
}

// Entering edit state is no change: only a post of a value the user changed
// stamps, once per post.
TEST_F(StampingTest, OnlyAPostedChangeStamps)
{
    main().Open();
    main().Edit();
    EXPECT_EQ(field("FLAG").AsFloat(), 41.0);
    EXPECT_FALSE(main().Modified());
    main().Post();
    EXPECT_EQ(field("FLAG").AsFloat(), 41.0) << "an untouched post";
    EXPECT_TRUE(field("MODIFIER").IsNull());
    main().Edit();
    const double qty = field("QTY").AsFloat();
    field("QTY").SetAsFloat(qty + 1);
    // Writing the first value back makes the record count as unchanged, although the field was
    // assigned twice.
    field("QTY").SetAsFloat(qty);
    EXPECT_FALSE(TdmOneRec::UserChanged(main())) << "changed and changed back";
    main().Cancel();
    main().Edit();
    field("QTY").SetAsFloat(2);
    main().Post();
    EXPECT_EQ(field("FLAG").AsFloat(), 42.0) << "the cancelled edit left nothing";
    // A second changed post stamps again, 42 to 43, even though nothing was saved in between.
    main().Edit();
    field("QTY").SetAsFloat(3);
    main().Post();
    EXPECT_EQ(field("FLAG").AsFloat(), 43.0);
}

TEST_F(StampingTest, MarkerVariantStampsOncePerSessionAndSaveRestoresTheSign)
{
    provider->SetValue(0, "FLAG", Variant(5.0));
    // The normal stamping at post is switched off, otherwise it would raise FLAG on top of the
    // marker variant.
    main().BeforePost = {};
    main().Open();
    for (int i = 0; i < 2; ++i) {
        main().Edit();
        module->StampAuditFieldsOnce(&main());
        field("QTY").SetAsFloat(i + 2.0);
        main().Post();
        // The first edit turns 5 into -6. The second finds a negative value and leaves it, so it
        // is not -7.
        EXPECT_EQ(field("FLAG").AsFloat(), -6.0) << "edit " << i;
    }
    main().Append();
    field("MB001").SetAsString("B");
    module->StampAuditFieldsOnce(&main());
    // The new record already has FLAG 1 from Append; the marker variant flips its sign and does
    // not raise it.
    EXPECT_EQ(field("FLAG").AsFloat(), -1.0);
    main().Post();

    EXPECT_TRUE(module->SaveDataSet(&main()));
    EXPECT_EQ(field("FLAG").AsFloat(), 1.0);
    EXPECT_EQ(provider->Value(1, "FLAG"), Variant(1.0));
    // The saved record B was current, so the cursor has to move back to A to see that its FLAG
    // kept the sign.
    ASSERT_TRUE(main().Locate("MB001", Variant("A")));
    EXPECT_EQ(field("FLAG").AsFloat(), -6.0) << "only the current record of a master is repaired";
}

TEST_F(StampingTest, MarkerVariantWraps999ToZero)
{
    provider->SetValue(0, "FLAG", Variant(999.0));
    main().BeforePost = {};
    main().Open();
    main().Edit();
    module->StampAuditFieldsOnce(&main());
    // Raising 999 wraps to 0 here as well, the one result that has no negative form.
    EXPECT_EQ(field("FLAG").AsFloat(), 0.0);
}

TEST_F(StampingTest, DataSetWithoutSomeAuditFieldsIsStampedInThoseItHas)
{
    // The module owns the dataset, so the test does not free it. It has none of the other audit
    // fields, and stamping must skip those instead of failing.
    auto* partial = new TwwClientDataSet(module);
    partial->FieldDefs().Add("MB001", ftString, 10);
    partial->FieldDefs().Add("MODIFIER", ftString, 10);
    partial->CreateDataSet();
    partial->Append();
    module->StampAuditFields(partial);
    partial->Post();
    partial->Edit();
    module->StampAuditFields(partial);
    EXPECT_EQ(partial->FieldByName("MODIFIER")->AsString(), "USER01");
    // A null dataset must be accepted; the test passes if the call returns.
    module->StampAuditFields(nullptr);
}

TEST_F(StampingTest, FailedRecordCheckStopsThePostSilently)
{
    main().Open();
    main().Edit();
    field("QTY").SetAsFloat(7);
    form->RecordAnswer = false;
#ifdef QVX_LINE7
    main().Post();
    EXPECT_EQ(form->RecordChecks, 1) << "the 7.x line asks but posts anyway";
    EXPECT_EQ(main().State(), dsBrowse);
#else
    // The refusal leaves the record in edit state, so the same edit can be posted once the check
    // agrees.
    EXPECT_THROW(main().Post(), EAbort);
    EXPECT_EQ(main().State(), dsEdit);
    EXPECT_EQ(form->RecordChecks, 1);
    form->RecordAnswer = true;
    main().Post();
    EXPECT_EQ(main().State(), dsBrowse);
#endif
}

// Orders whose lines sit in a dataset field, each with its own FLAG.
class NestedFlagTest : public DataModuleTest {
protected:
    // Builds two orders with lines in a nested field. The master must be open before the detail is
    // linked to its LINES field, and OpenNestedDataSets then opens the detail.
    NestedFlagTest()
    {
        orders = std::make_shared<TMemoryProvider>(std::vector<TPacketField>{
            {"ID", ftInteger, 0, pfInKey, {}},
            {"FLAG", ftFloat, 0, 0, {}},
            {"LINES", ftDataSet, 0, 0,
             {{"LINE", ftInteger, 0, pfInKey, {}}, {"FLAG", ftFloat, 0, 0, {}}}},
        });
        // The lines mix marked and unmarked flags, -1, 4 and -7, so a repair has to tell them
        // apart.
        orders->AddRow({1, -3.0, Lines({{1, -1.0}, {2, 4.0}, {3, -7.0}})});
        orders->AddRow({2, -2.0, Lines({{1, -9.0}})});
        host->AddProvider("pvdOrders", orders);
        master = new TClientDataSet(module);
        master->SetName("cdsOrders");
        master->SetProviderName("pvdOrders");
        master->SetRemoteServer(&module->MIDAS());
        master->Open();
        detail = new TClientDataSet(module);
        detail->SetName("cdsLines");
        detail->SetDataSetField(static_cast<TDataSetField*>(master->FieldByName("LINES")));
        module->OpenNestedDataSets();
    }

    // Encodes nested rows as an array of row arrays; the order line, flag must match the columns
    // declared for LINES.
    static Variant Lines(const std::vector<std::pair<int, double>>& lines)
    {
        std::vector<Variant> rows;
        for (const auto& [line, flag] : lines)
            rows.push_back(Variant::ArrayOf({Variant(line), Variant(flag)}));
        return Variant::ArrayOf(std::move(rows));
    }

    // Walks the detail from the first row and leaves its cursor at the end.
    std::vector<double> DetailFlags()
    {
        std::vector<double> flags;
        for (detail->First(); !detail->Eof(); detail->Next())
            flags.push_back(detail->FieldByName("FLAG")->AsFloat());
        return flags;
    }

    std::shared_ptr<TMemoryProvider> orders;
    TClientDataSet* master = nullptr;
    TClientDataSet* detail = nullptr;
};

TEST_F(NestedFlagTest, DetailIsRepairedFromLastToFirstWithItsEventsQuiet)
{
    ASSERT_TRUE(detail->Active()) << "OpenNestedDataSets opened the detail";
    int beforePosts = 0;
    detail->BeforePost = [&beforePosts](TDataSet*) { ++beforePosts; };
    std::vector<int> repaired;
    // A field's OnChange still fires while the dataset's events are detached, which makes the
    // order of the writes visible.
    detail->FieldByName("FLAG")->OnChange = [&repaired, this](TField*) {
        repaired.push_back(static_cast<int>(detail->FieldByName("LINE")->AsInteger()));
    };
    RestoreFlagSigns(master, true);
    EXPECT_EQ(master->FieldByName("FLAG")->AsFloat(), 3.0);
    EXPECT_EQ(repaired, (std::vector<int>{3, 1}));
    EXPECT_EQ(DetailFlags(), (std::vector<double>{1, 4, 7}));
    EXPECT_EQ(beforePosts, 0) << "the repair ran with the events detached";
    EXPECT_TRUE(detail->BeforePost.Assigned()) << "and put them back";
    EXPECT_FALSE(detail->ControlsDisabled());
    // Moving the master makes the detail show the second order's line, still at -9.
    master->Next();
    EXPECT_EQ(master->FieldByName("FLAG")->AsFloat(), -2.0) << "only the current master record";
    EXPECT_EQ(DetailFlags(), (std::vector<double>{-9}));
}

TEST_F(NestedFlagTest, EventsComeBackAfterAFailedRepair)
{
    master->BeforeScroll = [](TDataSet*) {};
    // Raises on the first flag written, so the repair breaks off while events are detached and
    // controls disabled.
    detail->FieldByName("FLAG")->OnValidate = [](TField*) { throw EDatabaseError("refused"); };
    // The exception must pass through, yet the controls have to be enabled again and the master's
    // handler still be assigned.
    EXPECT_THROW(RestoreFlagSigns(detail, true), EDatabaseError);
    EXPECT_FALSE(detail->ControlsDisabled());
    EXPECT_TRUE(master->BeforeScroll.Assigned());
}

} // namespace
} // namespace qvx::test
