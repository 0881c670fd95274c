/*
 * Colours the components of a form that are bound to given data fields. Names are taken off the
 * front of the list one at a time, and each name starts a full pass over the components the form
 * owns.
 */
#include "controls/DataFieldColors.h"

#include "controls/FDbChkBox.h"
#include "environment/LibRTTI.h"
#include "environment/QvxUtils.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/dbctrls/DBComboBox.h"
#include "platform/ui/dbctrls/DBRadioGroup.h"

namespace qvx {

namespace {

bool IsBoundChoice(const plat::TComponent& component)
{
    return component.Is<plat::TDBComboBox>() || component.Is<plat::TDBRadioGroup>() || component.Is<TFDbCheckBox>();
}

void ColorBoundComponents(plat::TComponent& form, const std::string& dataField, plat::TColor color)
{
    for (int i = 0; i < form.ComponentCount(); ++i) {
        plat::TComponent* component = form.Components(i);
        // A skipped component keeps the colour it has; others bound to the same field are still
        // coloured.
        if (IsBoundChoice(*component) && color != kBoundChoiceColor)
            continue;
        if (plat::SameText(GetStrPropByName(component, "DataField"), dataField))
            SetOrdPropByName(component, "Color", color);
    }
}

} // namespace

void SetColorByDataFields(plat::TComponent* form, std::string dataFields, std::string_view separator,
                          plat::TColor color)
{
    if (!form)
        return;
    // An empty name is the only way out: "A;;B" cut at ";" colours A and never reaches B. The list
    // is a by-value copy, so consuming it leaves the caller's string alone.
    for (;;) {
        std::string name;
        SplitFirst(dataFields, separator, name);
        name = plat::Trim(name);
        if (name.empty())
            return;
        ColorBoundComponents(*form, name, color);
    }
}

} // namespace qvx
