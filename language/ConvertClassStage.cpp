/*
 * Converts what is particular to a component's class. ConvertByClass first lets a component that
 * implements IConvertibleTexts translate itself; otherwise it walks kClassRules and stops after
 * the first rule whose class and condition both fit. Some rules translate texts through the
 * converter, others only switch a control to owner drawing. They share one signature so that the
 * table can hold them, and they cast without a check because the table has already matched the
 * class.
 */
#include "language/ConvertClassStage.h"

#include "language/CodeConverter.h"
#include "language/ConvertibleTexts.h"
#include "language/ConvertProperties.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Grids.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StringAlignGrid.h"
#include "platform/ui/TabSet.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/dbctrls/DBNavigator.h"

namespace qvx {

namespace {

TTranslateText Translator(const TCodeConverter& converter, TConvertType type)
{
    // The converter is captured by reference, so the returned function must not outlive it.
    return [&converter, type](const std::string& text) { return converter.TranslateText(type, text); };
}

void ConvertListView(const TCodeConverter& converter, plat::TComponent& component, TConvertType type)
{
    auto& view = static_cast<plat::TListView&>(component);
    TranslateListParts(Translator(converter, type), view.Columns(), view.Items());
}

void ConvertLinesInPlace(const TCodeConverter& converter, plat::TStringList& lines, TConvertType type)
{
    // Line by line, so each text keeps its index and the number of lines stays the same.
    for (int i = 0; i < lines.Count(); ++i)
        lines.Put(i, converter.TranslateText(type, lines[i]));
}

void ConvertTabSet(const TCodeConverter& converter, plat::TComponent& component, TConvertType type)
{
    auto& tabSet = static_cast<plat::TTabSet&>(component);
    // Replacing the whole list can disturb the selected tab, so its index is noted before and set
    // again after.
    const int index = tabSet.TabIndex();
    tabSet.Tabs().SetText(converter.TranslateText(type, tabSet.Tabs().Text()));
    tabSet.SetTabIndex(index);
}

void ConvertTreeView(const TCodeConverter& converter, plat::TComponent& component, TConvertType type)
{
    plat::TTreeNodes& nodes = static_cast<plat::TTreeView&>(component).Items();
    for (int i = 0; i < nodes.Count(); ++i)
        nodes.Item(i)->SetText(converter.TranslateText(type, nodes.Item(i)->Text()));
}

void ConvertStringGrid(const TCodeConverter& converter, plat::TComponent& component, TConvertType type)
{
    auto& grid = static_cast<plat::TStringGrid&>(component);
    for (int col = 0; col < grid.ColCount(); ++col)
        for (int row = 0; row < grid.RowCount(); ++row) {
            // Empty cells are skipped, so nothing is written to them and the translator is not
            // called for them.
            const std::string text = grid.Cells(col, row);
            if (!text.empty())
                grid.SetCells(col, row, converter.TranslateText(type, text));
        }
}

void ConvertFontIfAny(plat::TFont* font, TConvertType type)
{
    // Null means there is no font of its own at this place, and none is made.
    if (font)
        TCodeConverter::ApplyConvertFont(*font, type);
}

void ConvertStringsIfAny(const TCodeConverter& converter, plat::TStringList* strings, TConvertType type)
{
    // Unlike ConvertLinesInPlace, this translates the list as one text and lets SetText split it
    // into lines again.
    if (strings)
        strings->SetText(converter.TranslateText(type, strings->Text()));
}

// Cell by cell within each column, the column's own settings after its
// cells, the rows' settings last.
void ConvertAlignGrid(const TCodeConverter& converter, plat::TComponent& component, TConvertType type)
{
    auto& grid = static_cast<plat::TStringAlignGrid&>(component);
    // In a grid of 2 columns and 3 rows the cell steps run 6 times, the column steps twice and the
    // row steps 3 times.
    for (int col = 0; col < grid.ColCount(); ++col) {
        for (int row = 0; row < grid.RowCount(); ++row) {
            if (const std::string text = grid.Cells(col, row); !text.empty())
                grid.SetCells(col, row, converter.TranslateText(type, text));
            if (const std::string hint = grid.CellHint(col, row); !hint.empty())
                grid.SetCellHint(col, row, converter.TranslateText(type, hint));
            ConvertFontIfAny(grid.CellFont(col, row), type);
            ConvertStringsIfAny(converter, grid.CellStrings(col, row), type);
        }
        ConvertFontIfAny(grid.ColFont(col), type);
        ConvertFontIfAny(grid.FixedColFont(col), type);
        ConvertStringsIfAny(converter, grid.ColStrings(col), type);
    }
    for (int row = 0; row < grid.RowCount(); ++row) {
        ConvertFontIfAny(grid.RowFont(row), type);
        ConvertFontIfAny(grid.FixedRowFont(row), type);
        ConvertStringsIfAny(converter, grid.RowStrings(row), type);
    }
}

void OwnerDrawComboBox(const TCodeConverter&, plat::TComponent& component, TConvertType)
{
    // A null result means the combo box is not one to be changed here, and it is left alone.
    plat::TComboBox* standard = StandardComboBox(component);
    if (!standard)
        return;
    plat::TComboBox& combo = *standard;
    // csSimple keeps its style; every other style becomes csOwnerDrawFixed.
    if (combo.Style() != plat::TComboBoxStyle::csSimple)
        combo.SetStyle(plat::TComboBoxStyle::csOwnerDrawFixed);
    // A list with entries but no selection gets its first one: index -1 with 3 items becomes 0,
    // while index 2 stays. An empty list is not touched.
    if (combo.Items().Count() > 0 && combo.ItemIndex() < 0)
        combo.SetItemIndex(0);
}

void ConvertNavigatorHints(const TCodeConverter& converter, plat::TComponent& component, TConvertType type)
{
    ConvertLinesInPlace(converter, static_cast<plat::TDBNavigator&>(component).Hints(), type);
}

void OwnerDrawMenu(const TCodeConverter&, plat::TComponent& component, TConvertType)
{
    // The cast goes to the common base, so one function serves both popup and main menus.
    static_cast<plat::TMenu&>(component).SetOwnerDraw(true);
}

// Text types are those ConvertsText accepts; the last value also needs the caller's withGrids.
enum class TRuleWhen { TextTypes, AnyType, TextTypesWithGrids };

struct TClassRule {
    // A function rather than a reference, so the class description is asked for when the rule is
    // tried and not while static data is being initialized.
    const plat::TClassInfo& (*Class)();
    TRuleWhen When;
    void (*Apply)(const TCodeConverter& converter, plat::TComponent& component, TConvertType type);
};

// In the order the rules are tried; a descendant's rule stands before its
// ancestor's.
const TClassRule kClassRules[] = {
    {&plat::TListView::StaticClass, TRuleWhen::TextTypes, &ConvertListView},
    {&plat::TTabSet::StaticClass, TRuleWhen::TextTypes, &ConvertTabSet},
    {&plat::TComboBox::StaticClass, TRuleWhen::TextTypes, &OwnerDrawComboBox},
    {&plat::TPopupMenu::StaticClass, TRuleWhen::AnyType, &OwnerDrawMenu},
    {&plat::TMainMenu::StaticClass, TRuleWhen::AnyType, &OwnerDrawMenu},
    {&plat::TDBNavigator::StaticClass, TRuleWhen::TextTypes, &ConvertNavigatorHints},
    {&plat::TTreeView::StaticClass, TRuleWhen::TextTypesWithGrids, &ConvertTreeView},
    {&plat::TStringAlignGrid::StaticClass, TRuleWhen::TextTypesWithGrids, &ConvertAlignGrid},
    {&plat::TStringGrid::StaticClass, TRuleWhen::TextTypesWithGrids, &ConvertStringGrid},
};

bool Applies(TRuleWhen when, TConvertType type, bool withGrids)
{
    // With ctGBFont a menu's rule applies but a list view's does not; with ctBig5ToGB both do, and
    // a tree view's waits for withGrids.
    switch (when) {
    case TRuleWhen::AnyType:
        return true;
    case TRuleWhen::TextTypes:
        return ConvertsText(type);
    case TRuleWhen::TextTypesWithGrids:
        return ConvertsText(type) && withGrids;
    }
    return false;
}

} // namespace

void ConvertByClass(const TCodeConverter& converter, plat::TComponent& component, TConvertType type,
                    bool withGrids)
{
    // Controls of the folders above convert their own texts; they come
    // before any standard control they descend from.
    if (auto* texts = dynamic_cast<IConvertibleTexts*>(&component); texts && ConvertsText(type)) {
        // Returning here keeps the table from translating the same texts again. Under a font-only
        // type this branch is passed over and the component is tried against the rules like any
        // other.
        texts->ConvertTexts(Translator(converter, type));
        return;
    }
    for (const TClassRule& rule : kClassRules) {
        // A rule whose class fits but whose condition fails does not end the search; later rules
        // are still tried.
        if (component.InheritsFrom(rule.Class()) && Applies(rule.When, type, withGrids)) {
            rule.Apply(converter, component, type);
            // One rule per component: going on could match an ancestor's rule as well and send
            // text that is already converted through the translator a second time.
            return;
        }
    }
}

} // namespace qvx
