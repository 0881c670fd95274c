#pragma once

#include "platform/classes/Component.h"
#include "platform/rtti/Method.h"
#include "platform/rtti/Object.h"

#include <string>
#include <string_view>

namespace plat {
class TField;
}

namespace qvx {

// Reading and writing published properties by name, so that one routine can
// treat every control that happens to have, say, a "DataField" or "Caption".
// Names compare without regard to case. A missing object, an empty name or
// a property the class does not publish (or publishes with another kind)
// gives "", 0, false or an empty handler, and the setters then do nothing;
// errors of the property's own setter propagate.

bool HasPropByName(const plat::TObject* component, std::string_view propName);

// Text properties.
std::string GetStrPropByName(const plat::TObject* component, std::string_view propName);
void SetStrPropByName(plat::TObject* component, std::string_view propName, const std::string& value);

// Ordinal properties: integer, enumeration, set, colour, Boolean, char.
int GetOrdPropByName(const plat::TObject* component, std::string_view propName);
void SetOrdPropByName(plat::TObject* component, std::string_view propName, int value);

// Event properties.
plat::TMethod GetMethodPropByName(const plat::TObject* object, std::string_view propName);
void SetMethodPropByName(plat::TObject* object, std::string_view propName, const plat::TMethod& handler);

// The component's name; "" for none.
std::string GetComponentName(const plat::TComponent* component);

// Writes text into the field whatever its read-only flag (restored at the
// end, also when the field raises). Whole-number and floating-point fields
// read it as typed text when useEditText; any other field but a memo gets
// it as its string value, cut before a double-byte character of the ANSI
// code page that would not fit whole. False only for no field.
bool AssignFieldText(plat::TField* field, const std::string& text, bool useEditText);

} // namespace qvx
