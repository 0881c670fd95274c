/*
 * Maps a component to the buttons whose glyphs need care, using a table that pairs a class with a
 * function listing the buttons.
 */
#include "forms/GlyphButtons.h"

#include "controls/QvxEdit.h"
#include "controls/SelectPnl.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/SpeedButton.h"

namespace qvx {

namespace {

std::vector<plat::TComponent*> Itself(plat::TComponent& component)
{
    return {&component};
}

#ifndef QVX_LINE7
std::vector<plat::TComponent*> LookupButton(plat::TComponent& component)
{
    // An edit without a button gives an empty list, not a list holding null.
    TGSpeedButton* button = static_cast<TQvBtnDBEdit&>(component).Button();
    return button ? std::vector<plat::TComponent*>{button} : std::vector<plat::TComponent*>{};
}
#endif

std::vector<plat::TComponent*> ListButtons(plat::TComponent& component)
{
    auto& panel = static_cast<TSelectPanel&>(component);
    return {panel.ListButton(), panel.DeleteButton(), panel.ClearButton()};
}

// Buttons may downcast with static_cast because it runs only after InheritsFrom has accepted
// Class; both members must name the same class.
struct TGlyphKind {
    const plat::TClassInfo& (*Class)();
    std::vector<plat::TComponent*> (*Buttons)(plat::TComponent& component);
};

// First match wins. The lookup combo of the component package
// (TQvBtnDBCombo: its button) takes its entry after the lookup edit when it
// joins the framework.
const TGlyphKind kGlyphKinds[] = {
#ifndef QVX_LINE7
    {&TQvBtnDBEdit::StaticClass, &LookupButton},
#endif
    {&plat::TSpeedButton::StaticClass, &Itself},
    {&plat::TBitBtn::StaticClass, &Itself},
    {&TSelectPanel::StaticClass, &ListButtons},
};

} // namespace

std::vector<plat::TComponent*> GlyphButtonsOf(plat::TComponent& component)
{
    // InheritsFrom accepts descendants too, so an entry for a derived class must stand before one
    // for its base.
    for (const TGlyphKind& kind : kGlyphKinds)
        if (component.InheritsFrom(kind.Class()))
            return kind.Buttons(component);
    return {};
}

} // namespace qvx
