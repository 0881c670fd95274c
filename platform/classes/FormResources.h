#pragma once

#include "platform/classes/Component.h"
#include "platform/rtti/ClassInfo.h"

#include <string>
#include <string_view>

namespace plat {

// A form resource compiled into the program: the text of the class's .dfm
// file, registered under the class name it belongs to.
struct TFormResource {
    std::string ClassName;
    // For error messages: the file it came from, e.g. "forms/QVForm.dfm".
    std::string ResourceName;
    std::string_view Text;
};

// Registers (or replaces) the resource of a class; the text must outlive
// the registration (compiled-in resources are static).
void RegisterFormResource(std::string className, std::string resourceName, std::string_view text);
void UnregisterFormResource(std::string_view className);
// Without regard to case; none when the class has no resource.
const TFormResource* FindFormResource(std::string_view className);

// Reads the resources of instance's class chain into it, from the most basic
// class to the most derived, skipping stopClass and its ancestors. False
// when none of those classes has a resource.
bool InitInheritedComponent(TComponent& instance, const TClassInfo& stopClass);
// Reads one resource text into root.
void ReadComponentResource(TComponent& root, std::string_view text, const std::string& resourceName);
// Creates the resource's root object by its registered class name, owned by
// owner, and reads the text into it; nothing stays behind when that fails.
TComponent* CreateComponentFromResource(std::string_view text, const std::string& resourceName,
                                        TComponent* owner);

} // namespace plat
