/*
 * Checks what the field handlers for customer, supplier, cost centre and bar codes do with a typed
 * code: store it as it is, or open a lookup window and store the code chosen there. A test sets
 * context.SysInfo and queues window answers in context.Answers, calls a handler on NAME, then
 * reads the recorded context.Lookups, the stored text and focusRequests. Typed text reaches the
 * field with the prefix "db:" while a chosen code arrives bare, which tells the two sources apart.
 * Lookups pile up, so tests clear the list before they count again.
 */
#include "data/CodeFieldHandlers.h"

#include "platform/db/DataSource.h"
#include "platform/db/FieldDataLink.h"
#include "tests/data/FieldHandlerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx::test {
namespace {

using namespace plat;

// The code handlers store into NAME, whose control counts focus requests.
class CodeFieldHandlersTest : public FieldHandlerFixture {
protected:
    // The link hangs on the data set through source, so a focus request for NAME ends in the
    // lambda, which counts it in place of a real control.
    CodeFieldHandlersTest()
    {
        source.SetDataSet(&cds);
        link.SetDataSource(&source);
        link.SetFieldName("NAME");
        link.OnFocusControl = [this](TObject*) { ++focusRequests; };
    }

    TField& Name() { return F("NAME"); }

    // Demands exactly one recorded lookup. A failing ASSERT_EQ leaves only this helper, which
    // keeps the index below in range; the calling test runs on.
    void ExpectLookup(const char* table, const char* windowNo, const Variant& keys)
    {
        ASSERT_EQ(context.Lookups.size(), 1u);
        const FieldHandlerTestContext::Lookup& lookup = context.Lookups[0];
        EXPECT_EQ(lookup.Table, table);
        EXPECT_EQ(lookup.WindowNo, windowNo);
        EXPECT_EQ(lookup.Keys, keys) << lookup.Keys.Describe();
        EXPECT_EQ(lookup.Text, "");
        EXPECT_FALSE(lookup.Option3);
        EXPECT_TRUE(lookup.Option9);
        EXPECT_EQ(lookup.Handle, 0);
        EXPECT_EQ(lookup.Text11 + lookup.Text12 + lookup.Text13, "");
    }

    // The answer of a lookup window in which the code was chosen: rows of
    // [code, name].
    static Variant Chosen(const char* code)
    {
        // The pairs are low and high bounds: one row (0 to 0) of two columns (0 to 1).
        Variant rows = Variant::CreateArray({{0, 0}, {0, 1}});
        rows.At(0, 0) = code;
        rows.At(0, 1) = "name";
        return rows;
    }

    // Members go in reverse order, so link is destroyed before the source it points to, and both
    // before cds, which belongs to the base class.
    TDataSource source{nullptr};
    TFieldDataLink link;
    int focusRequests = 0;
};

// SYS054 "1" stores the typed code without a window, an empty setting opens window 61 and "2"
// opens 62. Focus is requested once for each lookup, also when nothing is chosen.
TEST_F(CodeFieldHandlersTest, CustomerCodesAreLookedUpUnlessTheSettingSaysNo)
{
    context.SysInfo["SYS054"] = "1";
    handlers.CustomerFieldSetText(&Name(), "c001");
    EXPECT_EQ(Name().AsString(), "db:c001");
    EXPECT_TRUE(context.Lookups.empty());
    EXPECT_EQ(focusRequests, 0);

    context.SysInfo["SYS054"] = "";
    context.Answers = {Chosen("C001")};
    handlers.CustomerFieldSetText(&Name(), "c001");
    ExpectLookup("COPMA", "61", Variant::ArrayOf({"db:c001"}));
    EXPECT_EQ(Name().AsString(), "C001");
    EXPECT_EQ(focusRequests, 1);

    context.Lookups.clear();
    context.SysInfo["SYS054"] = "2";
    // The lookup above used up the only queued answer, so this window returns nothing.
    handlers.CustomerFieldSetText(&Name(), "c002");
    ExpectLookup("COPMA", "62", Variant::ArrayOf({"db:c002"}));
    EXPECT_EQ(Name().AsString(), "db:c002") << "nothing chosen: the typed code";
    EXPECT_EQ(focusRequests, 2);
}

// No setting is made here. The supplier test below shows that "p1" opens a window in that state,
// so for that handler it is the empty text that prevents it.
TEST_F(CodeFieldHandlersTest, AnEmptyCodeIsStoredWithoutALookup)
{
    Name().SetAsString("old");
    handlers.CustomerFieldSetText(&Name(), "");
    handlers.ProviderFieldSetText(&Name(), "", "71");
    handlers.CostFieldSetText(&Name(), "", "", "", Variant());
    handlers.BarCodeFieldSetText(&Name(), "", "", "", Variant());
    EXPECT_EQ(Name().AsString(), "");
    EXPECT_TRUE(context.Lookups.empty());
}

// A code is taken only from an array that has a first element. If that element is itself an array,
// the code is its first element (P7); otherwise the element is the code (P8). A two-dimensional
// answer gives the cell at 0, 0.
TEST_F(CodeFieldHandlersTest, AnswersThatAreNotArraysKeepTheTypedCode)
{
    struct Case {
        const char* what;
        Variant answer;
        const char* stored;
    };
    const std::vector<Case> cases = {
        {"nothing", Variant(), "db:p1"},
        {"null", Variant::Null(), "db:p1"},
        {"a text", Variant("P9"), "db:p1"},
        {"no rows", Variant::CreateArray({{0, -1}}), "db:p1"},
        {"rows of rows", Variant::ArrayOf({Variant::ArrayOf({"P7", "name"})}), "P7"},
        {"a row", Variant::ArrayOf({"P8", "name"}), "P8"},
        {"two dimensions", Chosen("P6"), "P6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.Answers = {c.answer};
        handlers.ProviderFieldSetText(&Name(), "p1", "71");
        EXPECT_EQ(Name().AsString(), c.stored);
    }
}

// Setting "2" adds one to the window number that the caller passes. The sum is made on the number,
// not the text, so "071" becomes "72" without its leading zero.
TEST_F(CodeFieldHandlersTest, SupplierWindowsFollowTheSetting)
{
    handlers.ProviderFieldSetText(&Name(), "p1", "71");
    ExpectLookup("PURMA", "71", Variant::ArrayOf({"db:p1"}));
    context.Lookups.clear();
    context.SysInfo["SYS055"] = "2";
    handlers.ProviderFieldSetText(&Name(), "p1", "071");
    ExpectLookup("PURMA", "72", Variant::ArrayOf({"db:p1"}));
    context.Lookups.clear();
    context.SysInfo["SYS055"] = "1";
    handlers.ProviderFieldSetText(&Name(), "p1", "71");
    EXPECT_TRUE(context.Lookups.empty());
}

// An empty table and window fall back to ACTMA and 66, and setting "2" again adds one: 66 to 67,
// 80 to 81. Undefined, null or blank keys are replaced by the typed code. A key array is used
// instead of it, with its texts converted ("a" to "db:a") and the number 5 left alone.
TEST_F(CodeFieldHandlersTest, CostCentresTakeTheirKeysAndDefaults)
{
    struct Case {
        const char* setting;
        const char* table;
        const char* windowNo;
        Variant keys;
        const char* lookedUpTable;
        const char* lookedUpWindow;
        Variant lookedUpKeys;
    };
    const std::vector<Case> cases = {
        {"", "", "", Variant(), "ACTMA", "66", Variant::ArrayOf({"db:k"})},
        {"2", "", "", Variant::Null(), "ACTMA", "67", Variant::ArrayOf({"db:k"})},
        {"3", "CMSMD", "80", Variant("   "), "CMSMD", "80", Variant::ArrayOf({"db:k"})},
        {"2", "CMSMD", "80", Variant::ArrayOf({"a", 5, "b"}), "CMSMD", "81", Variant::ArrayOf({"db:a", 5, "db:b"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookedUpWindow);
        context.Lookups.clear();
        context.SysInfo["SYS056"] = c.setting;
        handlers.CostFieldSetText(&Name(), "k", c.table, c.windowNo, c.keys);
        ExpectLookup(c.lookedUpTable, c.lookedUpWindow, c.lookedUpKeys);
    }
}

// With 2 in the mode field, window 01 on INVMH comes before the item window. A code chosen there
// ends the search, which is why exactly one lookup is expected first.
TEST_F(CodeFieldHandlersTest, BarCodesTryTheStockUnitsFirstInModeTwo)
{
    context.ModeField = &F("QTY");
    F("QTY").SetAsInteger(2);
    context.SysInfo["SYS053"] = "3";
    context.Answers = {Chosen("U1")};
    handlers.BarCodeFieldSetText(&Name(), "b1", "", "", Variant());
    ExpectLookup("INVMH", "01", Variant::ArrayOf({"db:b1"}));
    EXPECT_EQ(Name().AsString(), "U1");
    EXPECT_EQ(focusRequests, 1);

    // The answers are used in order: nothing for the units, I1 for the items. Two windows still
    // make one focus request, so the count goes from 1 to 2.
    context.Lookups.clear();
    context.Answers = {Variant(), Chosen("I1")};
    handlers.BarCodeFieldSetText(&Name(), "b2", "", "", Variant());
    ASSERT_EQ(context.Lookups.size(), 2u) << "nothing chosen among the units: the items next";
    EXPECT_EQ(context.Lookups[1].Table, "INVMB");
    EXPECT_EQ(context.Lookups[1].WindowNo, "63");
    EXPECT_EQ(Name().AsString(), "I1");
    EXPECT_EQ(focusRequests, 2);
}

// Bar codes open a window only for "2" and "3". An empty setting means no lookup here, unlike for
// customers, suppliers and cost centres. No mode field is set, so the item window comes first.
TEST_F(CodeFieldHandlersTest, BarCodeSettings)
{
    struct Case {
        const char* setting;
        const char* table;
        const char* windowNo;
        const char* lookedUpTable; // nullptr: no lookup
        const char* lookedUpWindow;
    };
    for (const Case& c : {Case{"3", "", "", "INVMB", "63"}, Case{"2", "", "", "INVMB", "64"},
                          Case{"2", "INVMC", "70", "INVMC", "71"}, Case{"1", "", "", nullptr, nullptr},
                          Case{"", "", "", nullptr, nullptr}, Case{"9", "", "", nullptr, nullptr}}) {
        SCOPED_TRACE(std::string("SYS053=") + c.setting);
        context.Lookups.clear();
        context.SysInfo["SYS053"] = c.setting;
        handlers.BarCodeFieldSetText(&Name(), "b1", c.table, c.windowNo, Variant::ArrayOf({"s"}));
        // The keys come from the caller's array, so "db:s" is looked up and not the typed b1. With
        // no answer queued the typed code is stored in each case.
        if (c.lookedUpTable)
            ExpectLookup(c.lookedUpTable, c.lookedUpWindow, Variant::ArrayOf({"db:s"}));
        else
            EXPECT_TRUE(context.Lookups.empty());
        EXPECT_EQ(Name().AsString(), "db:b1");
    }
}

} // namespace
} // namespace qvx::test
