/*
 * Checks that a client dataset fed by a dataset field follows its master and sends its changes
 * through it. An in-memory provider serves three orders, the master dataset opens on them, and the
 * detail dataset is tied to the master's LINES field, so moving the master changes what the detail
 * shows. Edits made in the detail are counted in the master's change log and leave in the master's
 * delta. The tests then compare the client side with the provider's own rows, or cancel and look
 * for the starting lines.
 */
#include "DbFixture.h"

#include "platform/db/NumericFields.h"
#include "platform/db/ObjectFields.h"
#include "platform/db/StringField.h"

namespace plat::test {
namespace {

using Names = std::vector<std::string>;

// Orders with their lines nested in the dataset field LINES.
class NestedDataSets : public DbFixture {
protected:
    NestedDataSets()
    {
        // The order of the columns matters to the tests: LINES is column 2 of an order and ITEM is
        // column 1 of a line, and both are read by these positions below.
        orders = std::make_shared<TMemoryProvider>(std::vector<TPacketField>{
            {"ID", ftInteger, 0, pfInKey, {}},
            {"CUSTOMER", ftString, 10, 0, {}},
            {"LINES", ftDataSet, 0, 0, {{"LINE", ftInteger, 0, pfInKey, {}}, {"ITEM", ftString, 10, 0, {}}}},
        });
        orders->AddRow({1, "ann", Lines({{1, "bolt"}, {2, "nut"}})});
        orders->AddRow({2, "bob", Lines({{1, "gear"}})});
        // An order without lines, so that moving onto it must leave the detail open but empty.
        orders->AddRow({3, "cid", Lines({})});
        host->AddProvider("pvdOrders", orders);
        master = MakeClientDataSet("cdsOrders", "pvdOrders");
        master->Open();
        detail = new TClientDataSet(&module);
        detail->SetName("cdsLines");
        // The cast is unchecked and holds because LINES is declared as ftDataSet above. The master
        // is opened before its field is asked for, and the detail is opened after it has been tied
        // to the field.
        detail->SetDataSetField(static_cast<TDataSetField*>(master->FieldByName("LINES")));
        detail->Open();
    }

    // Builds the value of a LINES column: an array of rows, each an array of LINE and ITEM in the
    // declared order. An empty list gives an empty array, not a null.
    static Variant Lines(const std::vector<std::pair<int, const char*>>& lines)
    {
        std::vector<Variant> rows;
        for (const auto& [line, item] : lines)
            rows.push_back(Variant::ArrayOf({Variant(line), Variant(item)}));
        return Variant::ArrayOf(std::move(rows));
    }

    // Reads the items from the provider, not from the client datasets, so changes show here after
    // they were applied. The argument is the row's position from 0, not the order's ID:
    // ServerItems(1) reads the order with ID 2.
    Names ServerItems(int order) const
    {
        Names items;
        const Variant rows = orders->DetailRows(order, "LINES");
        for (int i = 0; i < ListCount(rows); ++i)
            items.push_back(rows.At(i).At(1).AsString());
        return items;
    }

    std::shared_ptr<TMemoryProvider> orders;
    TClientDataSet* master = nullptr;
    TClientDataSet* detail = nullptr;
};

TEST_F(NestedDataSets, DetailShowsTheLinesOfTheCurrentOrder)
{
    // The master stands on its first order after Open, so no move is needed here.
    EXPECT_EQ(Column(*detail, "ITEM"), (Names{"bolt", "nut"}));
    master->Next();
    EXPECT_EQ(Column(*detail, "ITEM"), (Names{"gear"}));
    master->Next();
    EXPECT_TRUE(detail->IsEmpty());
    master->Close();
    // Closing the master closes the detail too; nothing in this test closes it directly.
    EXPECT_FALSE(detail->Active());
}

TEST_F(NestedDataSets, DetailChangesTravelWithTheMaster)
{
    detail->Last();
    detail->Edit();
    detail->FieldByName("ITEM")->SetAsString("washer");
    detail->Post();
    master->Next();
    detail->Append();
    detail->FieldByName("LINE")->SetAsInteger(2);
    detail->FieldByName("ITEM")->SetAsString("chain");
    detail->Post();
    // One modified line in order 1 and one inserted line in order 2 make two changes, although
    // they belong to different orders.
    EXPECT_EQ(master->ChangeCount(), 2);
    EXPECT_EQ(master->UpdateStatus(), usUnmodified) << "the order itself is unchanged";

    std::vector<TPacketField> fields;
    const Variant delta = master->Delta();
    const Variant& rows = ReadDeltaPacket(delta, fields);
    // Both orders travel, though neither was changed itself: an order's row has to be there to
    // carry its changed lines.
    ASSERT_EQ(ListCount(rows), 2);
    const TDeltaRow first = DecodeDeltaRow(rows.At(0), 3);
    EXPECT_EQ(first.Status, usUnmodified);
    // The second argument is the number of fields in the row: 3 for an order, 2 for a line. The
    // LINES value of an order in the delta is again a list of delta rows, and the changed line is
    // its row 0 although it is the second line of the order.
    const TDeltaRow line = DecodeDeltaRow(first.NewValues->At(2).At(0), 2);
    EXPECT_EQ(line.Status, usModified);
    EXPECT_EQ(line.NewValues->At(1).AsString(), "washer");

    EXPECT_EQ(detail->ApplyUpdates(0), 0) << "a detail applies through its master";
    EXPECT_EQ(master->ChangeCount(), 0);
    EXPECT_EQ(ServerItems(0), (Names{"bolt", "washer"}));
    EXPECT_EQ(ServerItems(1), (Names{"gear", "chain"}));
}

TEST_F(NestedDataSets, ANewOrderIsPostedBeforeItsFirstLine)
{
    master->Append();
    master->FieldByName("ID")->SetAsInteger(4);
    master->FieldByName("CUSTOMER")->SetAsString("dee");
    detail->Append();
    // Appending to the detail has posted the new order, which was still being inserted, so that
    // the line has an order to belong to.
    EXPECT_EQ(master->State(), dsBrowse);
    detail->FieldByName("LINE")->SetAsInteger(1);
    detail->FieldByName("ITEM")->SetAsString("spring");
    detail->Post();
    // The order counts as one change and its line as another.
    EXPECT_EQ(master->ChangeCount(), 2);
    EXPECT_EQ(master->ApplyUpdates(0), 0);
    ASSERT_EQ(orders->RowCount(), 4);
    // Position 3 is the fourth row, the order just added.
    EXPECT_EQ(ServerItems(3), (Names{"spring"}));
}

TEST_F(NestedDataSets, CancelUpdatesOfTheMasterRevertsItsDetails)
{
    detail->Edit();
    detail->FieldByName("ITEM")->SetAsString("screw");
    detail->Post();
    detail->Append();
    detail->FieldByName("LINE")->SetAsInteger(3);
    detail->Post();
    // The cancel is called on the master, yet both the modified and the inserted line are in the
    // detail.
    master->CancelUpdates();
    EXPECT_EQ(master->ChangeCount(), 0);
    EXPECT_EQ(Column(*detail, "ITEM"), (Names{"bolt", "nut"}));
}

TEST_F(NestedDataSets, ARefusedLineReachesTheHandlerWithTheDetail)
{
    detail->Edit();
    detail->FieldByName("ITEM")->SetAsString("rivet");
    detail->Post();
    // From here the provider turns down a line whose ITEM is "rivet" and reports code 10259, which
    // the handler must receive unchanged.
    orders->RefuseRows("ITEM", Variant("rivet"), 10259, "line changed");
    std::string seenBy;
    std::string item;
    master->OnReconcileError = [&](TClientDataSet* ds, EReconcileError& e, TUpdateKind kind, TReconcileAction& action) {
        seenBy = ds->Name();
        item = ds->FieldByName("ITEM")->AsString();
        EXPECT_EQ(e.ErrorCode(), 10259);
        EXPECT_EQ(kind, ukModify);
        action = raCancel;
    };
    // The master leaves the order with the refused line before applying. The handler must still
    // find "rivet" in the dataset it is given, so it cannot depend on where the master stood.
    master->Last();
    EXPECT_EQ(master->ApplyUpdates(-1), 1);
    EXPECT_EQ(seenBy, "cdsLines");
    EXPECT_EQ(item, "rivet");
    // raCancel gives up the refused change, so nothing is left pending even though the update
    // failed.
    EXPECT_EQ(master->ChangeCount(), 0);
    master->First();
    EXPECT_EQ(Column(*detail, "ITEM"), (Names{"bolt", "nut"}));
}

TEST_F(NestedDataSets, CancelUpdatesDropsAPendingDetailEditOfARemovedOrder)
{
    master->Append();
    master->FieldByName("ID")->SetAsInteger(4);
    detail->Append();
    detail->FieldByName("LINE")->SetAsInteger(1);
    detail->Post();
    // The line is posted once and then edited again without a Post, so CancelUpdates meets a
    // detail in the middle of an edit whose order is about to vanish.
    detail->Edit();
    detail->FieldByName("ITEM")->SetAsString("pending");
    master->CancelUpdates();
    EXPECT_EQ(detail->State(), dsBrowse);
    EXPECT_EQ(master->ChangeCount(), 0);
    EXPECT_EQ(master->RecordCount(), 3);
    // With order 4 gone the master stands on the last remaining one, order 3, which has no lines.
    EXPECT_EQ(master->FieldByName("CUSTOMER")->AsString(), "cid");
    EXPECT_TRUE(detail->IsEmpty()) << "the detail follows the order now current";
}

TEST_F(NestedDataSets, APersistentDataSetFieldKeepsItsDetailAcrossReopening)
{
    TClientDataSet* orders2 = MakeClientDataSet("cdsOrders2", "pvdOrders");
    auto* id = new TIntegerField(&module);
    id->SetFieldName("ID");
    id->SetDataSet(orders2);
    auto* customer = new TStringField(&module);
    customer->SetFieldName("CUSTOMER");
    customer->SetSize(10);
    customer->SetDataSet(orders2);
    auto* lines = new TDataSetField(&module);
    lines->SetFieldName("LINES");
    lines->SetDataSet(orders2);
    auto* lines2 = new TClientDataSet(&module);
    // The detail is tied to a field object made by hand, before either dataset is open. That
    // object outlives Close, which is why the tie still holds when the master opens again.
    lines2->SetDataSetField(lines);
    orders2->Open();
    lines2->Open();
    EXPECT_EQ(Column(*lines2, "ITEM"), (Names{"bolt", "nut"}));
    orders2->Close();
    EXPECT_FALSE(lines2->Active());
    orders2->Open();
    orders2->Next();
    // Reopening the master is followed by an explicit Open of the detail, which then shows the
    // lines of order 2, the master's current row.
    lines2->Open();
    EXPECT_EQ(lines2->DataSetField(), lines);
    EXPECT_EQ(Column(*lines2, "ITEM"), (Names{"gear"}));
}

} // namespace
} // namespace plat::test
