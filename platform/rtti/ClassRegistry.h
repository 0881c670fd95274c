#pragma once

#include "platform/rtti/ClassInfo.h"

#include <initializer_list>
#include <span>
#include <string_view>

namespace plat {

// The process-wide registry of classes that resources and callers create by
// name. Registration is explicit: each folder offers a function that
// registers its classes. Names compare without regard to case.

// Registers the class; registering it again does nothing. A different class
// with the same name raises plat::Exception "A class named X has already
// been registered".
void RegisterClass(const TClassInfo& info);
void RegisterClasses(std::initializer_list<const TClassInfo*> classes);
void UnRegisterClass(const TClassInfo& info);
// A folder's classes as one list, so that the same list serves to register
// them and to take them out again.
using TClassList = std::span<const TClassInfo* const>;
void RegisterClassList(TClassList classes);
void UnRegisterClassList(TClassList classes);
// None when no class of that name is registered.
const TClassInfo* GetClass(std::string_view name);
// Raises EClassNotFound "Class NAME not found".
const TClassInfo& FindClass(std::string_view name);
// Creates an instance of the registered class; raises EClassNotFound for an
// unknown name or a class without factory.
TObject* CreateObjectByName(std::string_view name, TObject* context = nullptr);

// Registers TObject and the classes of platform/rtti.
void RegisterRttiClasses();

} // namespace plat
