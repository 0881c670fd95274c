#include "forms/GlyphButtons.h"

#include "controls/SelectPnl.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/SpeedButton.h"

namespace qvx {

namespace {

std::vector<plat::TComponent*> Itself(plat::TComponent& component)
{
    return {&component};
}

std::vector<plat::TComponent*> ListButtons(plat::TComponent& component)
{
    auto& panel = static_cast<TSelectPanel&>(component);
    return {panel.ListButton(), panel.DeleteButton(), panel.ClearButton()};
}

struct TGlyphKind {
    const plat::TClassInfo& (*Class)();
    std::vector<plat::TComponent*> (*Buttons)(plat::TComponent& component);
};

// First match wins. The lookup edit (TQvBtnDBEdit: its lookup button) and
// the lookup combo (TQvBtnDBCombo: its button) take their entries first
// when they join the framework.
const TGlyphKind kGlyphKinds[] = {
    {&plat::TSpeedButton::StaticClass, &Itself},
    {&plat::TBitBtn::StaticClass, &Itself},
    {&TSelectPanel::StaticClass, &ListButtons},
};

} // namespace

std::vector<plat::TComponent*> GlyphButtonsOf(plat::TComponent& component)
{
    for (const TGlyphKind& kind : kGlyphKinds)
        if (component.InheritsFrom(kind.Class()))
            return kind.Buttons(component);
    return {};
}

} // namespace qvx
