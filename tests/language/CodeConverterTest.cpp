/*
 * Checks which conversion TCodeConverter chooses and what it does to forms and single values, with
 * texts given as GB or Big5 bytes. The two code pages passed to LanguageInstallation decide the
 * rest: 936 with 950 turns GB texts into Big5, 950 with 936 changes fonts and styles but, of the
 * form's texts checked here, only the caption, and 936 with 936 changes nothing. A test therefore
 * puts the installation in place first, then creates the converter, alone or as part of
 * ConvertedForm, and compares what the components or variants hold after the call.
 */
#include "language/CodeConverter.h"

#include "controls/GlyphLibrary.h"
#include "controls/SelectPnl.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabSet.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/dbctrls/DBComboBox.h"
#include "platform/ui/dbctrls/DBNavigator.h"
#include "tests/language/LanguageTestSupport.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

using test::Big5;
using test::GB;
using test::LanguageInstallation;

// A form with one component of every kind the converter treats, with GB texts.
class ConvertedForm {
public:
    ConvertedForm()
    {
        form.SetCaption(GB("设置工单系统参数"));
        form.SetHint(GB("窗体提示"));
        label->SetCaption(GB("工单"));
        label->SetHint(GB("说明"));
        emptyLabel->SetHint("");
        edit->SetText(GB("编辑"));
        combo->Items().SetText(GB("甲\r\n乙\r\n丙\r\n丁\r\n"));
        // Index 3 is the last of the four items; a selection at 0 could not be told from one that
        // was reset while the list was rewritten.
        combo->SetItemIndex(3);
        combo->SetText(GB("丁"));
        dropDownList->SetStyle(plat::TComboBoxStyle::csDropDownList);
        simple->SetStyle(plat::TComboBoxStyle::csSimple);
        unselected->Items().Add(GB("单"));
        list->Items().Add(GB("报废"));
        menuItem->SetCaption(GB("文件"));
        statusBar->Panels().Add();
        statusBar->Panels().Items(0)->SetText(GB("状态"));
        view->Columns().Add()->SetCaption(GB("名称"));
        view->Columns().Add()->SetCaption(GB("数量"));
        view->Columns().Add()->SetCaption(GB("说明"));
        // Three columns but a single sub-item, so a loop over the columns would reach past the
        // sub-items that exist.
        plat::TListItem* item = view->Items().Add();
        item->SetCaption(GB("项目"));
        item->SubItems().Add(GB("三"));
        emptyView->Columns().Add()->SetCaption(GB("名称"));
        tabs->Tabs().SetText(GB("一般\r\n其他\r\n"));
        tabs->SetTabIndex(1);
        // The inner Add runs first because its node is the parent argument, which leaves the root
        // at item 0 and the leaf at item 1.
        tree->Items().AddChild(tree->Items().Add(nullptr, GB("根")), GB("叶"));
        grid->SetCells(1, 2, GB("格"));
    }

    // Members initialise in declaration order, and each pointer below is built with this form's
    // address, so the form has to stay first.
    plat::TForm form{nullptr};
    plat::TLabel* label = new plat::TLabel(&form);
    plat::TLabel* emptyLabel = new plat::TLabel(&form);
    plat::TEdit* edit = new plat::TEdit(&form);
    plat::TComboBox* combo = new plat::TComboBox(&form);
    plat::TComboBox* dropDownList = new plat::TComboBox(&form);
    plat::TComboBox* simple = new plat::TComboBox(&form);
    plat::TComboBox* unselected = new plat::TComboBox(&form);
    plat::TListBox* list = new plat::TListBox(&form);
    plat::TMainMenu* menu = new plat::TMainMenu(&form);
    plat::TPopupMenu* popup = new plat::TPopupMenu(&form);
    plat::TMenuItem* menuItem = new plat::TMenuItem(&form);
    plat::TStatusBar* statusBar = new plat::TStatusBar(&form);
    plat::TListView* view = new plat::TListView(&form);
    plat::TListView* emptyView = new plat::TListView(&form);
    plat::TTabSet* tabs = new plat::TTabSet(&form);
    plat::TTreeView* tree = new plat::TTreeView(&form);
    plat::TStringGrid* grid = new plat::TStringGrid(&form);
    // Created together with the form, so a LanguageInstallation must already be in place when a
    // ConvertedForm is declared.
    TCodeConverter* converter = new TCodeConverter(&form);
};

TEST(CodeConverterTest, CodePagesAndTypesComeFromTheClientConfiguration)
{
    struct Case {
        int System;
        const char* UI;
        TConvertType UIType;
        bool Translator;
    };
    // Only the two pairs that mix 936 and 950 give a conversion type, and only they come with a
    // translator. The font-only case has one too, although it leaves single values alone.
    const Case cases[] = {
        {936, "950", ctGBToBig5, true},
        {950, "936", ctGBFont, true},
        {936, "936", ctNone, false},
        {1252, "437", ctNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.UI);
        LanguageInstallation install(c.System, c.UI);
        TCodeConverter converter(nullptr);
        EXPECT_EQ(converter.UICodePage(), c.UI);
        // A system page of 1252 is reported as 437; the others come back as their own digits, 950
        // as "950".
        EXPECT_EQ(converter.OSCodePage(), c.System == 1252 ? "437" : std::to_string(c.System));
        EXPECT_EQ(converter.UIConvertType(), c.UIType);
        EXPECT_EQ(converter.Translator() != nullptr, c.Translator);
        EXPECT_EQ(converter.DesignType(), dtClient);
    }
}

TEST(CodeConverterTest, GBToBig5ConvertsEveryComponentButNotTheFormCaption)
{
    LanguageInstallation install(936, "950");
    ConvertedForm f;
    const std::string caption = f.form.Caption();
    f.converter->ConvertForm(f.form, true);

    EXPECT_EQ(f.form.Caption(), caption);
    EXPECT_EQ(f.form.Hint(), Big5("窗體提示"));
    EXPECT_EQ(f.label->Caption(), Big5("工單"));
    EXPECT_EQ(f.label->Hint(), Big5("說明"));
    EXPECT_EQ(f.emptyLabel->Hint(), "");
    EXPECT_EQ(f.label->Font().Charset(), plat::CHINESEBIG5_CHARSET);
    EXPECT_EQ(f.label->Font().Name(), "SimSun");
    // The hint font belongs to the screen, not to the form, so converting one form also changes
    // state shared by the whole program.
    EXPECT_EQ(plat::Screen().HintFont().Charset(), plat::CHINESEBIG5_CHARSET);
    // An edit's text is never converted, neither is a combo box's.
    EXPECT_EQ(f.edit->Text(), GB("编辑"));
    EXPECT_EQ(f.combo->Items().Text(), Big5("甲\r\n乙\r\n丙\r\n丁\r\n"));
    EXPECT_EQ(f.combo->ItemIndex(), 3);
    EXPECT_EQ(f.list->Items()[0], Big5("報廢"));
    EXPECT_EQ(f.menuItem->Caption(), Big5("文件"));
    EXPECT_EQ(f.statusBar->Panels().Items(0)->Text(), Big5("狀態"));
    EXPECT_EQ(f.tabs->Tabs().Text(), Big5("一般\r\n其他\r\n"));
    EXPECT_EQ(f.tabs->TabIndex(), 1);
    EXPECT_EQ(f.tree->Items().Item(0)->Text(), Big5("根"));
    EXPECT_EQ(f.tree->Items().Item(1)->Text(), Big5("葉"));
    EXPECT_EQ(f.grid->Cells(1, 2), Big5("格"));
}

TEST(CodeConverterTest, ListViewColumnsOnceAndOnlyTheSubItemsThatExist)
{
    LanguageInstallation install(936, "950");
    ConvertedForm f;
    f.converter->ConvertForm(f.form, true);
    EXPECT_EQ(f.view->Columns().Items(0)->Caption(), Big5("名稱"));
    EXPECT_EQ(f.view->Columns().Items(1)->Caption(), Big5("數量"));
    EXPECT_EQ(f.view->Columns().Items(2)->Caption(), Big5("說明"));
    EXPECT_EQ(f.view->Items().Item(0)->Caption(), Big5("項目"));
    // The whole list is compared: two further columns have captions, but only one sub-item exists,
    // and none may be added for the rest.
    EXPECT_EQ(f.view->Items().Item(0)->SubItems().Lines(), (std::vector<std::string>{Big5("三")}));
    EXPECT_EQ(f.emptyView->Columns().Items(0)->Caption(), Big5("名稱"));
}

TEST(CodeConverterTest, SelectionPanelWordsHintsAndList)
{
    LanguageInstallation install(936, "950");
    BindGlyphLibrary();
    ConvertedForm f;
    auto* panel = new TSelectPanel(&f.form);
    panel->ChildHints()->SetText(GB("起始\r\n截止\r\n"));
    // 起 and 到 are written alike in both scripts but have different bytes in GB and Big5, so they
    // still show whether a word was converted.
    plat::TStringList words{GB("从"), GB("起")};
    panel->SetBeginWords(&words);
    plat::TStringList final{GB("到")};
    panel->SetFinalWords(&final);
    panel->SetHintWord(GB("单号"));
    panel->Columns()->Add()->SetCaption(GB("单号"));
    panel->Items().Add()->SetCaption(GB("单据"));
    f.converter->ConvertForm(f.form, true);
    EXPECT_EQ(panel->ChildHints()->Text(), Big5("起始\r\n截止\r\n"));
    EXPECT_EQ(panel->BeginWords()->Lines(), (std::vector<std::string>{Big5("從"), Big5("起")}));
    EXPECT_EQ(panel->FinalWords()->Lines(), (std::vector<std::string>{Big5("到")}));
    EXPECT_EQ(panel->HintWord(), Big5("單號"));
    EXPECT_EQ(panel->Columns()->Items(0)->Caption(), Big5("單號"));
    EXPECT_EQ(panel->Items().Item(0)->Caption(), Big5("單據"));
}

TEST(CodeConverterTest, NavigatorHintsAndDataAwareComboBoxes)
{
    LanguageInstallation install(936, "950");
    ConvertedForm f;
    auto* navigator = new plat::TDBNavigator(&f.form);
    // The middle hint is empty and must stay as an entry of its own, or the third hint would move
    // to the second place.
    navigator->Hints().SetText(GB("第一笔\r\n\r\n下一笔\r\n"));
    auto* dbCombo = new plat::TDBComboBox(&f.form);
    dbCombo->Items().SetText(GB("是\r\n否\r\n"));
    f.converter->ConvertForm(f.form, true);
    EXPECT_EQ(navigator->Hints().Lines(), (std::vector<std::string>{Big5("第一筆"), "", Big5("下一筆")}));
    EXPECT_EQ(dbCombo->Items()[0], Big5("是"));
    // Only the property stage: the drop-down style becomes owner-draw variable, not fixed.
    EXPECT_EQ(dbCombo->Style(), plat::TComboBoxStyle::csOwnerDrawVariable);
    // Nothing was selected and nothing is afterwards, unlike the plain combo box without a
    // selection, which gets item 0.
    EXPECT_EQ(dbCombo->ItemIndex(), -1);
}

TEST(CodeConverterTest, StylesUnderTextConversion)
{
    LanguageInstallation install(936, "950");
    ConvertedForm f;
    f.converter->ConvertForm(f.form, true);
    // An editable drop-down and a drop-down list end up in the same fixed style here, while
    // csSimple is left as it was. Under the font-only type the first of them becomes
    // csOwnerDrawVariable instead.
    EXPECT_EQ(f.combo->Style(), plat::TComboBoxStyle::csOwnerDrawFixed);
    EXPECT_EQ(f.dropDownList->Style(), plat::TComboBoxStyle::csOwnerDrawFixed);
    EXPECT_EQ(f.simple->Style(), plat::TComboBoxStyle::csSimple);
    EXPECT_EQ(f.unselected->ItemIndex(), 0);
    EXPECT_EQ(f.list->Style(), plat::TListBoxStyle::lbOwnerDrawFixed);
    EXPECT_TRUE(f.menu->OwnerDraw());
    EXPECT_TRUE(f.popup->OwnerDraw());
}

TEST(CodeConverterTest, TreesAndGridsOnlyWithGrids)
{
    LanguageInstallation install(936, "950");
    ConvertedForm f;
    f.converter->ConvertForm(f.form, false);
    EXPECT_EQ(f.tree->Items().Item(0)->Text(), GB("根"));
    EXPECT_EQ(f.grid->Cells(1, 2), GB("格"));
    EXPECT_EQ(f.label->Caption(), Big5("工單"));
}

TEST(CodeConverterTest, GBFontOnABig5SystemConvertsOnlyTheFormCaption)
{
    LanguageInstallation install(950, "936");
    ConvertedForm f;
    f.converter->ConvertForm(f.form, true);
    // The caption becomes Big5, the code page of this system, while the texts inside the form stay
    // GB and are given a GB charset to be drawn with.
    EXPECT_EQ(f.form.Caption(), Big5("設置工單系統參數"));
    EXPECT_EQ(f.label->Caption(), GB("工单"));
    EXPECT_EQ(f.form.Hint(), GB("窗体提示"));
    EXPECT_EQ(f.label->Font().Charset(), plat::GB2312_CHARSET);
    EXPECT_EQ(f.label->Font().Name(), "SimSun");
    EXPECT_EQ(f.combo->Style(), plat::TComboBoxStyle::csOwnerDrawVariable);
    EXPECT_EQ(f.dropDownList->Style(), plat::TComboBoxStyle::csOwnerDrawFixed);
    EXPECT_EQ(f.combo->ItemIndex(), 3);
    EXPECT_EQ(f.list->Style(), plat::TListBoxStyle::lbOwnerDrawFixed);
    EXPECT_TRUE(f.menu->OwnerDraw());
    EXPECT_EQ(f.tree->Items().Item(0)->Text(), GB("根"));
}

TEST(CodeConverterTest, WithoutConversionNothingChanges)
{
    LanguageInstallation install(936, "936");
    ConvertedForm f;
    const std::string fontName = f.label->Font().Name();
    const int charset = f.label->Font().Charset();
    f.converter->ConvertForm(f.form, true);
    EXPECT_EQ(f.label->Caption(), GB("工单"));
    EXPECT_EQ(f.label->Font().Name(), fontName);
    EXPECT_EQ(f.label->Font().Charset(), charset);
    EXPECT_EQ(f.combo->Style(), plat::TComboBoxStyle::csDropDown);
    EXPECT_FALSE(f.menu->OwnerDraw());
}

TEST(CodeConverterTest, FontsByConversionType)
{
    struct Case {
        int Type;
        int Charset;
    };
    // A direct call sets the font for ctNone too, whereas ConvertForm leaves fonts alone when
    // there is nothing to convert. The charset is 136 for the two types that show Big5 and 134 for
    // the rest.
    const Case cases[] = {{ctNone, 134}, {ctBig5ToGB, 134}, {ctGBToBig5, 136}, {ctBig5Font, 136}, {ctGBFont, 134}};
    for (const Case& c : cases) {
        plat::TFont font;
        TCodeConverter::ApplyConvertFont(font, TConvertType(c.Type));
        EXPECT_EQ(font.Name(), "SimSun");
        EXPECT_EQ(font.Charset(), c.Charset) << c.Type;
    }
    plat::TFont font;
    // A type outside the table must leave the font as it is. The name is set first so that a write
    // of SimSun would show.
    font.SetName("Tahoma");
    TCodeConverter::ApplyConvertFont(font, TConvertType(9));
    EXPECT_EQ(font.Name(), "Tahoma");
    EXPECT_EQ(font.Charset(), plat::DEFAULT_CHARSET);
}

class ConvertValueTest : public ::testing::Test {
protected:
    // Declaration order matters: the installation is set up before the converter is constructed
    // and, as members are destroyed in reverse, outlives it.
    LanguageInstallation install{936, "950"};
    TCodeConverter converter{nullptr};
};

TEST_F(ConvertValueTest, ScalarsBecomeConvertedTexts)
{
    EXPECT_EQ(converter.ConvertValue(plat::Variant(GB("单据"))), plat::Variant(Big5("單據")));
    // A number comes out as text, 5 as "5", while empty and null pass through as they are and stay
    // distinct.
    EXPECT_EQ(converter.ConvertValue(plat::Variant(5)), plat::Variant("5"));
    EXPECT_TRUE(converter.ConvertValue(plat::Variant()).IsEmpty());
    EXPECT_TRUE(converter.ConvertValue(plat::Variant::Null()).IsNull());
    // ConvertVariant goes by the type passed in, not by the installation's own: a font-only type
    // returns the value untouched, and the next line runs Big5 to GB although the UI type is GB to
    // Big5.
    EXPECT_EQ(converter.ConvertVariant(ctBig5Font, plat::Variant(GB("单"))), plat::Variant(GB("单")));
    EXPECT_EQ(converter.ConvertVariant(ctBig5ToGB, plat::Variant(Big5("單"))), plat::Variant(GB("单")));
}

TEST_F(ConvertValueTest, ArraysElementByElement)
{
    // The row mixes a text, a null, an empty value and a nested array, since the conversion has to
    // recurse into the last and keep the places of the others.
    plat::Variant row = plat::Variant::ArrayOf(
        {plat::Variant(GB("单")), plat::Variant::Null(), plat::Variant(), plat::Variant::ArrayOf({plat::Variant(GB("据"))})});
    const plat::Variant converted = converter.ConvertValue(row);
    EXPECT_EQ(converted.At(0), plat::Variant(Big5("單")));
    EXPECT_TRUE(converted.At(1).IsNull());
    EXPECT_TRUE(converted.At(2).IsEmpty());
    EXPECT_EQ(converted.At(3).At(0), plat::Variant(Big5("據")));
    EXPECT_EQ(row.At(0), plat::Variant(GB("单")));

    // Bounds are 0 to 1 and 1 to 2, so the four elements start at (0, 1). A conversion that took
    // both dimensions as zero-based would ask for (0, 0), which does not exist, and miss (1, 2).
    plat::Variant matrix = plat::Variant::CreateArray({{0, 1}, {1, 2}});
    matrix.At(0, 1) = plat::Variant(GB("单"));
    matrix.At(1, 2) = plat::Variant(7);
    const plat::Variant converted2 = converter.ConvertValue(matrix);
    EXPECT_EQ(converted2.At(0, 1), plat::Variant(Big5("單")));
    EXPECT_EQ(converted2.At(1, 2), plat::Variant("7"));
    EXPECT_TRUE(converted2.At(1, 1).IsEmpty());
    EXPECT_EQ(converted2.LowBound(2), 1);
}

TEST_F(ConvertValueTest, BackAndDatabaseDirections)
{
    EXPECT_EQ(converter.ConvertValueBack(plat::Variant(Big5("單"))), plat::Variant(GB("单")));
#ifndef QVX_LINE7
    // The database keeps GB while the screen shows Big5.
    EXPECT_EQ(converter.DBConvertType(), ctGBToBig5);
    EXPECT_EQ(converter.ConvertDBValue(plat::Variant(GB("单"))), plat::Variant(Big5("單")));
#endif
    EXPECT_EQ(converter.TranslateGBToBig5(""), "");
}

TEST(ConvertValueBackTest, FontOnlyTypesLeaveValuesAlone)
{
    LanguageInstallation install(950, "936");
    TCodeConverter converter(nullptr);
    ASSERT_EQ(converter.UIConvertType(), ctGBFont);
    EXPECT_EQ(converter.ConvertValueBack(plat::Variant(GB("单"))), plat::Variant(GB("单")));
    EXPECT_EQ(converter.ConvertValue(plat::Variant(GB("单"))), plat::Variant(GB("单")));
}

TEST(ConvertValueBackTest, WithoutTranslatorEveryValueComesBackUnchanged)
{
    LanguageInstallation install(936, "936");
    TCodeConverter converter(nullptr);
    EXPECT_EQ(converter.ConvertVariant(ctGBToBig5, plat::Variant(GB("单"))), plat::Variant(GB("单")));
    // Even an explicit GB to Big5 type does nothing without a translator, so 5 stays a number
    // instead of becoming "5" as in ScalarsBecomeConvertedTexts.
    EXPECT_EQ(converter.ConvertVariant(ctGBToBig5, plat::Variant(5)), plat::Variant(5));
}

} // namespace
} // namespace qvx
