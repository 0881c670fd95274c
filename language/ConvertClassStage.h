#pragma once

#include "environment/ConvertTypes.h"
#include "platform/classes/Component.h"

namespace qvx {

class TCodeConverter;

// The class stage of TCodeConverter::ConvertForm: the first rule whose class
// (or an ancestor of the component's class) and condition match is applied.
void ConvertByClass(const TCodeConverter& converter, plat::TComponent& component, TConvertType type,
                    bool withGrids);

} // namespace qvx
