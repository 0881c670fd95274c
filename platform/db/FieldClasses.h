#pragma once

#include "platform/db/DbTypes.h"

#include <vector>

namespace plat {

class TClassInfo;
class TComponent;
class TField;

// A field of the class that holds this type, for a dataset without
// persistent fields. Raises EDatabaseError for ftUnknown.
TField* CreateFieldForType(TFieldType type, TComponent* owner);

// The 26 field classes that form resources create by class name.
const std::vector<const TClassInfo*>& FieldClasses();
void RegisterFieldClasses();
void UnRegisterFieldClasses();

// The datasets, data sources, client datasets and connections of platform/db.
void RegisterDbClasses();

} // namespace plat
