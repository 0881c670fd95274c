// The reader resolves each property path once per class of component and
// package; these cases are where a path resolved for one component must not
// be taken for another.
#include "language/LangReader.h"

#include "language/DOMDocument.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qvx {
namespace {

class LangReaderTest : public ::testing::Test {
protected:
    LangReaderTest() { form.SetName("frmTest"); }

    template <class T>
    T* Add(const std::string& name)
    {
        auto* component = new T(&form);
        component->SetName(name);
        return component;
    }

    void Read(const std::string& package)
    {
        auto document = CoDOMDocument();
        ASSERT_TRUE(document->LoadXML(package, "test.Lng")) << document->Reason();
        TLangReader reader(document);
        reader.ReadComponent(form);
    }

    plat::TForm form{nullptr};
};

TEST_F(LangReaderTest, NamesInAnyCaseOnComponentsOfOneClass)
{
    std::vector<plat::TLabel*> labels;
    for (int i = 0; i < 4; ++i)
        labels.push_back(Add<plat::TLabel>("lbl" + std::to_string(i)));
    Read(R"(<frmTest>
  <lbl0 Caption="zero" Font.Name="Tahoma"/>
  <lbl1 CAPTION="one" FONT.NAME="Arial"/>
  <lbl2 caption="two" font.name="Courier"/>
  <lbl3 Font.Name="Verdana" Caption="three"/>
</frmTest>)");
    const char* captions[] = {"zero", "one", "two", "three"};
    const char* fonts[] = {"Tahoma", "Arial", "Courier", "Verdana"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels[i]->Caption(), captions[i]);
        EXPECT_EQ(labels[i]->Font().Name(), fonts[i]);
    }
}

// "Caption" is no property of a list box, "ItemIndex" none of a panel: each
// class takes what it has, in either order of the elements.
TEST_F(LangReaderTest, PropertyMissingOnOneClassButPresentOnAnother)
{
    auto* panel1 = Add<plat::TPanel>("pnl1");
    auto* list = Add<plat::TListBox>("lst1");
    auto* panel2 = Add<plat::TPanel>("pnl2");
    list->Items().SetText("a\r\nb\r\nc\r\n");
    Read(R"(<frmTest>
  <pnl1 Caption="first panel" ItemIndex="2" Hint="h1"/>
  <lst1 Caption="no caption" ItemIndex="2" Hint="h2"/>
  <pnl2 ItemIndex="1" Caption="second panel" Hint="h3"/>
</frmTest>)");
    EXPECT_EQ(panel1->Caption(), "first panel");
    EXPECT_EQ(panel2->Caption(), "second panel");
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(panel1->Hint(), "h1");
    EXPECT_EQ(list->Hint(), "h2");
    EXPECT_EQ(panel2->Hint(), "h3");
}

// A path through an object property reaches objects of different classes,
// or none, on components of one class.
TEST_F(LangReaderTest, PathThroughObjectsOfDifferentClasses)
{
    auto* panel1 = Add<plat::TPanel>("pnlOne");
    auto* list = Add<plat::TListBox>("lstOne");
    auto* panel2 = Add<plat::TPanel>("pnlTwo");
    const char* names[] = {"lblPanel", "lblList", "lblNone", "lblPanel2"};
    plat::TWinControl* targets[] = {panel1, list, nullptr, panel2};
    for (int i = 0; i < 4; ++i)
        Add<plat::TLabel>(names[i])->SetFocusControl(targets[i]);
    Read(R"(<frmTest>
  <lblPanel FocusControl.Caption="via label 1" FocusControl.Sorted="True"/>
  <lblList FocusControl.Caption="via label 2" FocusControl.Sorted="True"/>
  <lblNone FocusControl.Caption="via label 3" FocusControl.Sorted="True"/>
  <lblPanel2 FocusControl.Caption="via label 4" FocusControl.Sorted="True"/>
</frmTest>)");
    EXPECT_EQ(panel1->Caption(), "via label 1");
    EXPECT_TRUE(list->Sorted());
    EXPECT_EQ(panel2->Caption(), "via label 4");
}

// A value the property does not take leaves that property as it was; the
// element's other attributes still apply.
TEST_F(LangReaderTest, WrongValueLeavesThePropertyAndTheRestApplies)
{
    auto* label1 = Add<plat::TLabel>("lbl1");
    auto* label2 = Add<plat::TLabel>("lbl2");
    const int charset = label1->Font().Charset();
    Read(R"(<frmTest>
  <lbl1 Font.Charset="NO_SUCH_CHARSET" Name="no name" Caption="one" Font.Size="huge" Font.Name="Tahoma"/>
  <lbl2 Font.Charset=" GB2312_CHARSET " Caption="two" Name="lbl1" Font.Size="12" Font.Name="Arial"/>
</frmTest>)");
    // A text property's setter that raises: no identifier, a name taken.
    EXPECT_EQ(label1->Name(), "lbl1");
    EXPECT_EQ(label2->Name(), "lbl2");
    EXPECT_EQ(label1->Font().Charset(), charset);
    EXPECT_EQ(label1->Caption(), "one");
    EXPECT_EQ(label1->Font().Size(), plat::TFont().Size());
    EXPECT_EQ(label1->Font().Name(), "Tahoma");
    EXPECT_EQ(label2->Font().Charset(), plat::GB2312_CHARSET);
    EXPECT_EQ(label2->Caption(), "two");
    EXPECT_EQ(label2->Font().Size(), 12);
    EXPECT_EQ(label2->Font().Name(), "Arial");
}

// Labels one after another with the same identifier, another one, a number
// and one that is none: each takes the number of its own text.
TEST_F(LangReaderTest, EachIdentifierTextGivesItsOwnNumber)
{
    struct Case {
        const char* Text;
        int Charset;
    };
    const Case cases[] = {
        {"GB2312_CHARSET", plat::GB2312_CHARSET}, {"GB2312_CHARSET", plat::GB2312_CHARSET},
        {"CHINESEBIG5_CHARSET", plat::CHINESEBIG5_CHARSET}, {"0", plat::ANSI_CHARSET},
        {"NO_SUCH_CHARSET", plat::TFont().Charset()}, {"GB2312_CHARSET", plat::GB2312_CHARSET},
        {"NO_SUCH_CHARSET", plat::TFont().Charset()}, {"NO_SUCH_CHARSET", plat::TFont().Charset()},
    };
    std::string package = "<frmTest>\n";
    std::vector<plat::TLabel*> labels;
    for (const Case& c : cases) {
        labels.push_back(Add<plat::TLabel>("lbl" + std::to_string(labels.size())));
        package += "<" + labels.back()->Name() + " Font.Charset=\"" + c.Text + "\"/>\n";
    }
    Read(package + "</frmTest>");
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(std::to_string(i) + " " + cases[i].Text);
        EXPECT_EQ(labels[i]->Font().Charset(), cases[i].Charset);
    }
}

// Element names match exactly; the first element of a name in document
// order counts, however deep, and its duplicates are left alone.
TEST_F(LangReaderTest, FirstElementInDocumentOrderForEachName)
{
    auto* label = Add<plat::TLabel>("lblName");
    auto* other = Add<plat::TLabel>("lblOther");
    Read(R"(<frmTest>
  <LBLNAME Caption="other case"/>
  <Group><Inner><lblName Caption="deep first"/></Inner></Group>
  <lblName Caption="second" Hint="from the second"/>
  <lblOther Caption="other"/>
  <lblName Caption="third"/>
</frmTest>)");
    EXPECT_EQ(label->Caption(), "deep first");
    EXPECT_EQ(label->Hint(), "");
    EXPECT_EQ(other->Caption(), "other");
}

// Readers serve component after component; a combo box still keeps its
// selected item between plain components read by the same reader.
TEST_F(LangReaderTest, ComboBoxesBetweenOtherComponentsKeepTheirItem)
{
    auto* combo1 = Add<plat::TComboBox>("cbo1");
    auto* label = Add<plat::TLabel>("lbl1");
    auto* combo2 = Add<plat::TComboBox>("cbo2");
    for (auto* combo : {combo1, combo2}) {
        combo->Items().SetText("a\r\nb\r\nc\r\n");
        combo->SetItemIndex(2);
    }
    Read(R"(<frmTest>
  <cbo1 Items_0="A" Items_2="C"/>
  <lbl1 Caption="label"/>
  <cbo2 Items_1="B"/>
</frmTest>)");
    EXPECT_EQ(combo1->Items().Lines(), (std::vector<std::string>{"A", "b", "C"}));
    EXPECT_EQ(combo2->Items().Lines(), (std::vector<std::string>{"a", "B", "c"}));
    EXPECT_EQ(combo1->ItemIndex(), 2);
    EXPECT_EQ(combo2->ItemIndex(), 2);
    EXPECT_EQ(label->Caption(), "label");
}

// A package read again through the same reader finds what it resolved the
// first time still right, also after the form changed in between.
TEST_F(LangReaderTest, ReadingAgainAfterTheFormChanged)
{
    auto* label = Add<plat::TLabel>("lbl1");
    auto* panel = Add<plat::TPanel>("pnl1");
    auto document = CoDOMDocument();
    ASSERT_TRUE(document->LoadXML(R"(<frmTest>
  <lbl1 Caption="label" FocusControl.Caption="focus"/>
</frmTest>)", "test.Lng"));
    TLangReader reader(document);
    reader.ReadComponent(form);
    EXPECT_EQ(label->Caption(), "label");
    label->SetFocusControl(panel);
    label->SetCaption("changed");
    reader.ReadComponent(form);
    EXPECT_EQ(label->Caption(), "label");
    EXPECT_EQ(panel->Caption(), "focus");
}

} // namespace
} // namespace qvx
