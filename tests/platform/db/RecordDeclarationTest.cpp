/*
 * Parses the text of a table declaration and checks the record built from it, then feeds in faulty
 * texts and checks how each is refused. The texts are put together from a shared head and shared
 * audit columns, so a test writes out just the part it is about. A refusal is judged by its kind,
 * a fragment of its message and the resource name passed to the parser.
 */
#include "platform/db/RecordDeclaration.h"

#include "platform/classes/ResourceError.h"
#include "tests/platform/db/PurchasingDeclaration.h"

#include <gtest/gtest.h>

#include <string>

using namespace plat;
using plat::testing::kAuditColumns;
using plat::testing::kPurchasingHead;
using plat::testing::PurchasingTable;

namespace {

TEST(RecordDeclarationTest, ReadsColumnsInOrderWithTheirKindsAndCaptions)
{
    // The columns written here come before the audit columns, so they take indexes 0 and 1.
    const TRecordDeclaration table = ParseRecordDeclaration(PurchasingTable(kPurchasingHead, R"(
  object MX001: TTextColumn
    Size = 1
    DisplayLabel = 'Approve orders'
  end
  object UDF51: TFloatColumn
    DisplayWidth = 12
    Line7 = False
  end
)" + kAuditColumns), "purmx.rec");
    EXPECT_EQ(table.Table, "PURMX");
    EXPECT_EQ(table.Program, "PURI90");
    EXPECT_EQ(table.ProviderName, "pvdPURMX");
    // Two columns of its own and seven audit columns make nine.
    ASSERT_EQ(table.Columns.size(), 9u);
    EXPECT_EQ(table.Columns[0].Name, "MX001");
    EXPECT_EQ(table.Columns[0].Kind, TColumnKind::Text);
    EXPECT_EQ(table.Columns[0].Size, 1);
    EXPECT_EQ(table.Columns[0].DisplayLabel, "Approve orders");
    // MX001 doesn't mention Line7, so this is the default: a column is in unless its declaration
    // says False.
    EXPECT_TRUE(table.Columns[0].InLine7);
    EXPECT_EQ(table.Columns[1].Kind, TColumnKind::Float);
    EXPECT_EQ(table.Columns[1].DisplayWidth, 12);
    EXPECT_FALSE(table.Columns[1].InLine7);
    // Columns are found in any letter case, and an unknown name gives -1 instead of an error.
    EXPECT_EQ(table.IndexOf("mx001"), 0);
    EXPECT_EQ(table.IndexOf("NOPE"), -1);
#ifdef QVX_LINE7
    // With QVX_LINE7 defined, UDF51 drops out because of its Line7 = False, leaving 9 - 1 = 8.
    // Without it the flag has no effect on this list.
    EXPECT_EQ(table.LineColumns().size(), 8u);
#else
    EXPECT_EQ(table.LineColumns().size(), 9u);
#endif
}

TEST(RecordDeclarationTest, RefusesWhatNoReaderCouldServe)
{
    struct Case {
        const char* Name;
        std::string Text;
        TResourceErrorKind Kind;
        const char* Says;
    };
    const std::string flag = "  object FLAG: TFloatColumn\n  end\n";
    std::string noFlag = kAuditColumns;
    // The text in flag must match the shared audit columns to the letter. If it did not, find
    // would return npos and erase would throw std::out_of_range before a case is tried.
    noFlag.erase(noFlag.find(flag), flag.size());
    // Each text departs from a valid declaration in one point, so the expected kind and words can
    // be put down to that point. The "column twice" case adds a second FLAG to the one among the
    // audit columns.
    const Case cases[] = {
        {"not a table", "object PURMX: TForm\nend\n", TResourceErrorKind::UnknownClass, "TSingleRecordTable"},
        {"no provider", PurchasingTable("  Program = 'PURI90'\n", kAuditColumns), TResourceErrorKind::BadValue, "ProviderName"},
        {"no program", PurchasingTable("  ProviderName = 'pvdX'\n", kAuditColumns), TResourceErrorKind::BadValue, "Program"},
        {"unknown property", PurchasingTable(kPurchasingHead + "  Colour = 3\n", kAuditColumns), TResourceErrorKind::UnknownProperty, "Colour"},
        {"unknown column class", PurchasingTable(kPurchasingHead, "  object MX001: TDateColumn\n  end\n" + kAuditColumns),
         TResourceErrorKind::UnknownClass, "TDateColumn"},
        {"text without size", PurchasingTable(kPurchasingHead, "  object MX001: TTextColumn\n  end\n" + kAuditColumns),
         TResourceErrorKind::BadValue, "no Size"},
        {"size of a number", PurchasingTable(kPurchasingHead, "  object MX001: TFloatColumn\n    Size = 8\n  end\n" + kAuditColumns),
         TResourceErrorKind::UnknownProperty, "Size"},
        {"negative size", PurchasingTable(kPurchasingHead, "  object MX001: TTextColumn\n    Size = -1\n  end\n" + kAuditColumns),
         TResourceErrorKind::BadValue, "positive"},
        {"caption not text", PurchasingTable(kPurchasingHead, "  object MX001: TTextColumn\n    Size = 1\n    DisplayLabel = 5\n  end\n" + kAuditColumns),
         TResourceErrorKind::BadValue, "quoted"},
        {"line flag not boolean", PurchasingTable(kPurchasingHead, "  object MX001: TTextColumn\n    Size = 1\n    Line7 = Maybe\n  end\n" + kAuditColumns),
         TResourceErrorKind::BadValue, "True or False"},
        {"column twice", PurchasingTable(kPurchasingHead, kAuditColumns + "  object FLAG: TFloatColumn\n  end\n"), TResourceErrorKind::BadValue,
         "twice"},
        {"audit column missing", PurchasingTable(kPurchasingHead, noFlag), TResourceErrorKind::BadValue, "FLAG"},
    };
    for (const Case& c : cases) {
        try {
            ParseRecordDeclaration(c.Text, "purmx.rec");
            // Reached when the parser accepts the text. ADD_FAILURE doesn't end the test, so the
            // remaining cases still run.
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const EResourceError& error) {
            EXPECT_EQ(error.Kind(), c.Kind) << c.Name << ": " << error.Message();
            // Just a fragment is looked for, so a message may be reworded as long as it still
            // names the culprit.
            EXPECT_NE(error.Message().find(c.Says), std::string::npos) << c.Name << ": " << error.Message();
            EXPECT_EQ(error.Resource(), "purmx.rec") << c.Name;
        }
    }
}

} // namespace
