/*
 * Answers late-bound calls from a table of members that a derived class fills through the Define
 * functions. Invoke looks the name up in lower case and picks the method or property path by call
 * kind; the static helpers then check that the member supports that use and that the argument
 * count fits. Failures of these checks raise EOleError before a stored function runs.
 */
#include "platform/automation/DispatchObject.h"

#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"

namespace plat {

namespace {

// A fixed count prints as one number and a range as two: with minArgs 0, maxArgs 2 and three
// given, the text ends "3 given, 0 to 2 expected".
[[noreturn]] void WrongCount(const std::string& name, std::size_t given, int minArgs, int maxArgs)
{
    std::string expected = std::to_string(minArgs);
    if (maxArgs != minArgs)
        expected += " to " + std::to_string(maxArgs);
    throw EOleError("Wrong number of arguments for " + name + ": " + std::to_string(given) + " given, "
                    + expected + " expected");
}

} // namespace

DispatchObject::~DispatchObject() = default;

Variant DispatchObject::Invoke(const std::string& member, DispatchKind kind, std::vector<Variant>& args)
{
    auto found = m_members.find(LowerCase(member));
    if (found == m_members.end())
        throw EOleError("Unknown name: " + member);
    const Member& entry = found->second;
    switch (kind) {
    case DispatchKind::Method:
        // Call wins when one name has both a method and a getter; with neither, ReadProperty
        // raises the error.
        return entry.Call ? CallMethod(entry, args) : ReadProperty(entry, args);
    case DispatchKind::PropertyGet:
        return entry.Get ? ReadProperty(entry, args) : CallMethod(entry, args);
    case DispatchKind::PropertyPut:
        WriteProperty(entry, args);
        return {};
    }
    // Reached only with a kind value outside the three handled above.
    throw EOleError("Invalid call kind for " + entry.Name);
}

bool DispatchObject::HasMember(const std::string& name) const
{
    return m_members.count(LowerCase(name)) != 0;
}

void DispatchObject::DefineMethod(const std::string& name, int argCount, Method method)
{
    DefineMethod(name, argCount, argCount, std::move(method));
}

void DispatchObject::DefineMethod(const std::string& name, int minArgs, int maxArgs, Method method)
{
    Member& entry = Entry(name);
    entry.Call = std::move(method);
    entry.MinArgs = minArgs;
    entry.MaxArgs = maxArgs;
}

void DispatchObject::DefineProperty(const std::string& name, Getter get, Setter put)
{
    Member& entry = Entry(name);
    entry.Get = std::move(get);
    entry.Put = std::move(put);
}

DispatchObject::Member& DispatchObject::Entry(const std::string& name)
{
    // Creates the member on first use; defining a name again, even in other case, updates the same
    // entry and its displayed name.
    Member& entry = m_members[LowerCase(name)];
    entry.Name = name;
    return entry;
}

Variant DispatchObject::CallMethod(const Member& member, Args& args)
{
    if (!member.Call)
        throw EOleError(member.Name + " is not a method");
    if (static_cast<int>(args.size()) < member.MinArgs || static_cast<int>(args.size()) > member.MaxArgs)
        WrongCount(member.Name, args.size(), member.MinArgs, member.MaxArgs);
    return member.Call(args);
}

Variant DispatchObject::ReadProperty(const Member& member, const Args& args)
{
    if (!member.Get)
        throw EOleError(member.Name + " is not a property");
    if (!args.empty())
        WrongCount(member.Name, args.size(), 0, 0);
    return member.Get();
}

void DispatchObject::WriteProperty(const Member& member, Args& args)
{
    if (!member.Put)
        throw EOleError(member.Get ? "Property " + member.Name + " is read-only" : member.Name + " is not a property");
    if (args.size() != 1)
        WrongCount(member.Name, args.size(), 1, 1);
    // The setter gets the value itself, even when the caller passed a reference to a variable.
    member.Put(args[0].Deref());
}

} // namespace plat
