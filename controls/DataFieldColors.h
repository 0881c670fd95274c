#pragma once

#include "platform/classes/Component.h"
#include "platform/ui/Color.h"

#include <string>
#include <string_view>

namespace qvx {

// The colour that data-aware combo boxes, radio groups and check boxes take;
// SetColorByDataFields leaves them alone with any other colour.
constexpr plat::TColor kBoundChoiceColor = plat::RGB(0, 200, 200);

// Sets "Color" of every component the form owns whose "DataField" is one of
// the names in the list (cut at separator and trimmed; the first empty name
// ends the list). Data-aware combo boxes, radio groups and TFDbCheckBox are
// coloured only with kBoundChoiceColor.
void SetColorByDataFields(plat::TComponent* form, std::string dataFields, std::string_view separator,
                          plat::TColor color);

} // namespace qvx
