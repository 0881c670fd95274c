#pragma once

#include "platform/core/Dispatch.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plat {

// Base of automation objects written in C++: a derived class names its
// members once in its constructor and the base does the lookup by name
// (without regard to case) and the argument-count checks.
//
//     DefineMethod("Connect", 1, [this](Args& a) { return Connect(a[0].Deref()); });
//     DefineProperty("Caption", [this] { return Variant(m_caption); },
//                    [this](const Variant& v) { m_caption = v.AsString(); });
//
// As late binding does, a property read and a method call are
// interchangeable: a method without arguments answers a property read and a
// readable property answers a method call without arguments.
class DispatchObject : public IDispatch {
public:
    using Args = std::vector<Variant>;
    // Arguments in call order; a by-reference one is a Variant::Ref to write through.
    using Method = std::function<Variant(Args& args)>;
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant& value)>;

    ~DispatchObject() override;

    Variant Invoke(const std::string& member, DispatchKind kind, std::vector<Variant>& args) override;
    bool HasMember(const std::string& name) const;

protected:
    void DefineMethod(const std::string& name, int argCount, Method method);
    void DefineMethod(const std::string& name, int minArgs, int maxArgs, Method method);
    // Without a setter the property is read-only.
    void DefineProperty(const std::string& name, Getter get, Setter put = nullptr);

private:
    struct Member {
        std::string Name;
        Method Call;
        int MinArgs = 0;
        int MaxArgs = 0;
        Getter Get;
        Setter Put;
    };

    Member& Entry(const std::string& name);
    static Variant CallMethod(const Member& member, Args& args);
    static Variant ReadProperty(const Member& member, const Args& args);
    static void WriteProperty(const Member& member, Args& args);

    std::map<std::string, Member> m_members; // by lower-case name
};

} // namespace plat
