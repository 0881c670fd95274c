#pragma once

#include "environment/ConvertTypes.h"
#include "platform/rtti/Object.h"

#include <string_view>

namespace plat {
class TComboBox;
}

// The property stage of TCodeConverter::ConvertForm: texts, fonts and
// styles any component has under the usual published names, each routine a
// no-op for a component without the property.
namespace qvx {

class TCodeConverter;

// The component as a standard combo box; none for other components and for
// data-aware combo boxes, which the converter treats by their properties only.
plat::TComboBox* StandardComboBox(plat::TObject& component);

// A published property of that name whose declared type is typeName (any case).
bool HasTypedProperty(const plat::TObject& component, std::string_view propName, std::string_view typeName);

void ConvertCaption(const TCodeConverter& converter, plat::TObject& component, TConvertType type);
void ConvertHints(const TCodeConverter& converter, plat::TObject& component, TConvertType type);
void ConvertFontProperty(plat::TObject& component, TConvertType type);
void ConvertTitleFont(plat::TObject& component, TConvertType type);
void ConvertItems(const TCodeConverter& converter, plat::TObject& component, TConvertType type);
void ConvertLines(const TCodeConverter& converter, plat::TObject& component, TConvertType type);
void ConvertStyle(plat::TObject& component, TConvertType type);
void ConvertPanels(const TCodeConverter& converter, plat::TObject& component, TConvertType type);

// Every routine above, in the converter's order.
void ConvertProperties(const TCodeConverter& converter, plat::TObject& component, TConvertType type);

} // namespace qvx
