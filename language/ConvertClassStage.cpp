#include "language/ConvertClassStage.h"

#include "language/CodeConverter.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Menus.h"

namespace qvx {

namespace {

void OwnerDrawComboBox(const TCodeConverter&, plat::TComponent& component, TConvertType)
{
    auto& combo = static_cast<plat::TComboBox&>(component);
    if (combo.Style() != plat::TComboBoxStyle::csSimple)
        combo.SetStyle(plat::TComboBoxStyle::csOwnerDrawFixed);
    if (combo.Items().Count() > 0 && combo.ItemIndex() < 0)
        combo.SetItemIndex(0);
}

void OwnerDrawMenu(const TCodeConverter&, plat::TComponent& component, TConvertType)
{
    static_cast<plat::TMenu&>(component).SetOwnerDraw(true);
}

enum class TRuleWhen { TextTypes, AnyType, TextTypesWithGrids };

struct TClassRule {
    const plat::TClassInfo& (*Class)();
    TRuleWhen When;
    void (*Apply)(const TCodeConverter& converter, plat::TComponent& component, TConvertType type);
};

// In the order the rules are tried; a descendant's rule stands before its
// ancestor's. List views, tab sets, navigators, tree views and grids take
// their rows here as the platform gains those classes.
const TClassRule kClassRules[] = {
    {&plat::TComboBox::StaticClass, TRuleWhen::TextTypes, &OwnerDrawComboBox},
    {&plat::TPopupMenu::StaticClass, TRuleWhen::AnyType, &OwnerDrawMenu},
    {&plat::TMainMenu::StaticClass, TRuleWhen::AnyType, &OwnerDrawMenu},
};

bool Applies(TRuleWhen when, TConvertType type, bool withGrids)
{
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
    for (const TClassRule& rule : kClassRules) {
        if (component.InheritsFrom(rule.Class()) && Applies(rule.When, type, withGrids)) {
            rule.Apply(converter, component, type);
            return;
        }
    }
}

} // namespace qvx
