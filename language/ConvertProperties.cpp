/*
 * Converts the texts, fonts and styles of a component through its published properties, found by
 * name and declared type. ConvertProperties runs the single routines in turn, and each looks up
 * its own property and leaves the component alone when that is missing. Texts go through
 * ConvertText to the converter, while fonts go to TCodeConverter::ApplyConvertFont. Changing a
 * combo box's list or style can cost it the chosen item, so ConvertItems and ConvertStyle note the
 * index first and put it back afterwards.
 */
#include "language/ConvertProperties.h"

#include "environment/LibRTTI.h"
#include "language/CodeConverter.h"
#include "language/LangCommon.h"
#include "platform/classes/Collection.h"
#include "platform/core/StrUtils.h"
#include "platform/rtti/PropAccess.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Font.h"
#include "platform/ui/dbctrls/DBComboBox.h"

namespace qvx {

namespace {

std::string ConvertText(const TCodeConverter& converter, TConvertType type, const std::string& text)
{
    return converter.ConvertVariant(type, plat::Variant(text)).AsString();
}

void ConvertStrProp(const TCodeConverter& converter, plat::TObject& object, std::string_view name,
                    TConvertType type)
{
    const std::string text = GetStrPropByName(&object, name);
    // An empty text is not assigned, so the property's setter does not run for it.
    if (!text.empty())
        SetStrPropByName(&object, name, ConvertText(converter, type, text));
}

plat::TStringList* StringsProperty(const plat::TObject& component, std::string_view name)
{
    if (!HasTypedProperty(component, name, "TStrings"))
        return nullptr;
    // The look-up can be dereferenced because the type check above has already found the property.
    return plat::GetClassProp<plat::TStringList>(component, *plat::GetPropInfo(component, name));
}

void ConvertStrings(const TCodeConverter& converter, plat::TStringList& lines, TConvertType type)
{
    // The list is converted as one text and then replaced whole, not line by line.
    lines.SetText(ConvertText(converter, type, lines.Text()));
}

void ConvertFontOf(plat::TObject& component, std::string_view name, TConvertType type)
{
    if (!HasTypedProperty(component, name, "TFont"))
        return;
    // A property that holds no object, or one that is no TFont, gives null here and is skipped.
    if (auto* font = dynamic_cast<plat::TFont*>(GetClassProperty(&component, name)))
        TCodeConverter::ApplyConvertFont(*font, type);
}

// A combo box keeps its chosen item through a change of its list.
plat::TComboBox* ComboWithItems(plat::TObject& component)
{
    // Null also for an empty list, where there is no chosen item to keep.
    plat::TComboBox* combo = StandardComboBox(component);
    return combo && combo->Items().Count() > 0 ? combo : nullptr;
}

void SwitchStyle(plat::TObject& component, std::string_view typeName,
                 std::initializer_list<std::pair<const char*, const char*>> changes)
{
    if (!HasTypedProperty(component, "Style", typeName))
        return;
    const std::string style = plat::GetEnumProp(component, "Style");
    // At most one change is made: the return keeps a later pair from being tried once one has
    // matched.
    for (const auto& [from, to] : changes)
        if (plat::SameText(style, from)) {
            plat::SetEnumProp(component, "Style", to);
            return;
        }
}

} // namespace

plat::TComboBox* StandardComboBox(plat::TObject& component)
{
    // Data-aware combo boxes get null here, so ConvertItems and ConvertStyle neither note nor
    // restore their index.
    if (component.Is<plat::TDBComboBox>())
        return nullptr;
    return dynamic_cast<plat::TComboBox*>(&component);
}

bool HasTypedProperty(const plat::TObject& component, std::string_view propName, std::string_view typeName)
{
    return !propName.empty() && plat::PropIsType(component, propName, typeName);
}

void ConvertCaption(const TCodeConverter& converter, plat::TObject& component, TConvertType type)
{
    ConvertStrProp(converter, component, "Caption", type);
}

void ConvertHints(const TCodeConverter& converter, plat::TObject& component, TConvertType type)
{
    ConvertStrProp(converter, component, "Hint", type);
    ConvertStrProp(converter, component, "ButtonHint", type);
}

void ConvertFontProperty(plat::TObject& component, TConvertType type)
{
    ConvertFontOf(component, "Font", type);
}

void ConvertTitleFont(plat::TObject& component, TConvertType type)
{
    ConvertFontOf(component, "TitleFont", type);
}

void ConvertItems(const TCodeConverter& converter, plat::TObject& component, TConvertType type)
{
    plat::TStringList* items = StringsProperty(component, "Items");
    if (!items)
        return;
    plat::TComboBox* combo = ComboWithItems(component);
    // Must be read before the list is replaced. With item 2 chosen, 2 is written back below; with
    // none chosen, -1 is.
    const int index = combo ? combo->ItemIndex() : -1;
    ConvertStrings(converter, *items, type);
    if (combo)
        combo->SetItemIndex(index);
}

void ConvertLines(const TCodeConverter& converter, plat::TObject& component, TConvertType type)
{
    if (plat::TStringList* lines = StringsProperty(component, "Lines"))
        ConvertStrings(converter, *lines, type);
}

void ConvertStyle(plat::TObject& component, TConvertType type)
{
    if (type == ctNone)
        return;
    plat::TComboBox* combo = ComboWithItems(component);
    const int index = combo ? combo->ItemIndex() : -1;
    // Nothing here switches a style back: a combo box already in an owner-draw style matches
    // neither pair and stays as it is.
    SwitchStyle(component, "TComboBoxStyle",
                {{"csDropDown", "csOwnerDrawVariable"}, {"csDropDownList", "csOwnerDrawFixed"}});
    // Written back only if the style change lost the choice: with item 3 chosen before and -1 now,
    // 3 is set again.
    if (combo && combo->ItemIndex() < 0)
        combo->SetItemIndex(index);
    SwitchStyle(component, "TListBoxStyle", {{"lbStandard", "lbOwnerDrawFixed"}});
}

void ConvertPanels(const TCodeConverter& converter, plat::TObject& component, TConvertType type)
{
    if (!HasTypedProperty(component, "Panels", "TStatusPanels"))
        return;
    auto* panels = dynamic_cast<plat::TCollection*>(GetClassProperty(&component, "Panels"));
    if (!panels)
        return;
    for (int i = 0; i < panels->Count(); ++i) {
        plat::TCollectionItem* panel = panels->Items(i);
        // Unlike in ConvertStrProp, an empty text is converted and assigned too.
        SetStrPropByName(panel, "Text", ConvertText(converter, type, GetStrPropByName(panel, "Text")));
    }
}

void ConvertProperties(const TCodeConverter& converter, plat::TObject& component, TConvertType type)
{
    ConvertFontProperty(component, type);
    ConvertTitleFont(component, type);
    ConvertCaption(converter, component, type);
    ConvertHints(converter, component, type);
    ConvertItems(converter, component, type);
    // Items are converted before the style, so ConvertStyle works on the new list and on the index
    // ConvertItems has restored.
    ConvertLines(converter, component, type);
    ConvertStyle(component, type);
    ConvertPanels(converter, component, type);
}

} // namespace qvx
