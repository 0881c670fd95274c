/*
 * Routes late-bound calls from a variant to the automation object it holds. The three public
 * functions let Target extract the object or raise the error, then pass name, kind and arguments
 * to its Invoke.
 */
#include "platform/automation/OleCall.h"

#include "platform/core/Exception.h"

namespace plat {

namespace {

// Holds the object for the whole call: the callee may overwrite the variable it came from.
DispatchRef Target(const Variant& object, const std::string& name)
{
    // Deref lets a reference to a variable that holds an object work like the object itself.
    const Variant& value = object.Deref();
    DispatchRef target = value.IsDispatch() ? value.AsDispatch() : nullptr;
    if (!target)
        throw EVariantError("Cannot call " + name + ": the variant (" + Variant::TypeName(value.Type())
                            + ") holds no automation object");
    return target;
}

} // namespace

Variant CallMethod(const Variant& object, const std::string& name, std::vector<Variant> args)
{
    return Target(object, name)->Invoke(name, DispatchKind::Method, args);
}

Variant GetProperty(const Variant& object, const std::string& name, std::vector<Variant> args)
{
    return Target(object, name)->Invoke(name, DispatchKind::PropertyGet, args);
}

void SetProperty(const Variant& object, const std::string& name, const Variant& value)
{
    // Invoke takes a modifiable list, so the value is copied into a one-element one.
    std::vector<Variant> args{value};
    Target(object, name)->Invoke(name, DispatchKind::PropertyPut, args);
}

} // namespace plat
