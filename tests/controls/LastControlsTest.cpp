/*
 * Builds page controls with named edits and checks which control is reported as the last one of
 * each page. The collector appends one name per page that counts and hands back the final control
 * through a reference. Pages count by their position and name, controls by tab order, state and
 * direct parentage.
 */
#include "controls/LastControls.h"

#include "platform/ui/Edit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvx {
namespace {

using namespace plat;

class CollectLastControlsTest : public test::FormFixtureBase, public ::testing::Test {
protected:
    CollectLastControlsTest() { pages = Add<TPageControl>("pgcMain", 0, 0); }

    // Pages by name, each with edits named <page>_<n> in tab order.
    void MakePages(const std::vector<std::string>& names, int editsPerPage = 2)
    {
        for (const std::string& name : names) {
            auto* sheet = new TTabSheet(form);
            sheet->SetName(name);
            sheet->SetPageControl(pages);
            for (int i = 0; i < editsPerPage; ++i)
                Add<TEdit>(name + "_" + std::to_string(i), 10, 10 + 30 * i, sheet);
        }
    }

    // The name list starts empty on each call, but last is a fixture member and keeps its value
    // when no page yields a control.
    std::vector<std::string> Collect()
    {
        TStringList names;
        CollectLastControls(*pages, names, last);
        std::vector<std::string> result;
        for (int i = 0; i < names.Count(); ++i)
            result.push_back(names[i]);
        return result;
    }

    TPageControl* pages = nullptr;
    TWinControl* last = nullptr;
};

// Expected names the last control of each page that counts, in page order.
struct PagesCase {
    std::vector<std::string> Pages;
    std::vector<std::string> Expected;
};

class CollectLastControlsPagesTest : public CollectLastControlsTest, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(CollectLastControlsPagesTest, TrailingBrowseAndUserFieldPagesAreLeftOut)
{
    MakePages(GetParam().Pages);
    EXPECT_EQ(Collect(), GetParam().Expected);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Name(), GetParam().Expected.back());
}

// A browse page is dropped only at the very end, and a user field page only at the end that then
// remains. So with TbsBrowse before TbsUDF just the latter goes, and a TbsUDF in the middle stays.
// The fourth row shows that case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Pages, CollectLastControlsPagesTest,
    ::testing::Values(PagesCase{{"TbsA", "TbsB", "TbsUDF", "TbsBrowse"}, {"TbsA_1", "TbsB_1"}},
                      PagesCase{{"TbsA", "TbsBrowse"}, {"TbsA_1"}},
                      PagesCase{{"TbsA", "TbsBrowse", "TbsUDF"}, {"TbsA_1", "TbsBrowse_1"}},
                      PagesCase{{"TbsA", "tbsudf", "TBSBROWSE"}, {"TbsA_1"}},
                      PagesCase{{"TbsA", "TbsUDF", "TbsB"}, {"TbsA_1", "TbsUDF_1", "TbsB_1"}}));

TEST_F(CollectLastControlsTest, DisabledHiddenAndNestedControlsNeverWin)
{
    MakePages({"TbsA"}, 1);
    TTabSheet* sheet = pages->Pages(0);
    // Everything added from here comes after TbsA_0 and would win if it counted. The panel is
    // disabled so that it can't win itself, leaving its enabled child as the test for nesting.
    Add<TEdit>("edtOff", 0, 0, sheet)->SetEnabled(false);
    Add<TEdit>("edtHidden", 0, 0, sheet)->SetVisible(false);
    auto* panel = Add<TPanel>("pnlInner", 0, 100, sheet);
    panel->SetEnabled(false);
    Add<TEdit>("edtNested", 0, 0, panel);
    EXPECT_EQ(Collect(), std::vector<std::string>{"TbsA_0"});
}

TEST_F(CollectLastControlsTest, TheHighestTabOrderWinsWhateverTheOrderOfCreation)
{
    MakePages({"TbsA"}, 3);
    auto* first = dynamic_cast<TWinControl*>(form->FindComponent("TbsA_0"));
    // Moves the edit created first behind the other two.
    first->SetTabOrder(5);
    EXPECT_EQ(Collect(), std::vector<std::string>{"TbsA_0"});
}

TEST_F(CollectLastControlsTest, PagesWithoutControlsKeepTheLastOneFound)
{
    MakePages({"TbsA"}, 1);
    MakePages({"TbsEmpty"}, 0);
    EXPECT_EQ(Collect(), std::vector<std::string>{"TbsA_0"});
    EXPECT_EQ(last->Name(), "TbsA_0");

    // A known control in last makes it visible whether the call below touches the reference.
    auto* sentinel = Add<TEdit>("edtSentinel", 0, 0);
    last = sentinel;
    pages->Pages(0)->SetPageIndex(1);
    TStringList names;
    // The entry also shows that the collector adds to the caller's list without clearing it.
    names.Add("kept");
    auto* empty = Add<TPageControl>("pgcEmpty", 0, 0);
    CollectLastControls(*empty, names, last);
    EXPECT_EQ(names.Count(), 1);
    EXPECT_EQ(last, sentinel) << "no page qualifies: the result stays";
}

TEST_F(CollectLastControlsTest, OnlyTheFirstSixteenPagesCount)
{
    std::vector<std::string> names;
    // Pages are numbered 0 to 17; the sixteenth is Tbs15, so Tbs16 and Tbs17 are ignored.
    for (int i = 0; i < 18; ++i)
        names.push_back("Tbs" + std::to_string(i));
    MakePages(names, 1);
    std::vector<std::string> found = Collect();
    ASSERT_EQ(found.size(), 16u);
    EXPECT_EQ(found.back(), "Tbs15_0");
}

} // namespace
} // namespace qvx
