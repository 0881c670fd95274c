#pragma once

#include "platform/rtti/ClassInfo.h"
#include "platform/rtti/Ordinal.h"
#include "platform/rtti/RttiError.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

// Type information of a class-typed property whose class does not derive
// from TObject (e.g. TStrings): specialise with a static TypeInfo().
template <class T>
struct TForeignClass;

namespace detail {

const TClassInfo& StoreClassInfo(std::unique_ptr<TClassInfo> info);
[[noreturn]] void RaiseReadOnly(const std::string& className, const std::string& propName);
[[noreturn]] void RaiseWrongClass(const std::string& propName, const TObject* value, const std::string& typeName);

template <class C, class G>
using GetterResult = std::decay_t<std::invoke_result_t<const G&, const C&>>;

template <class T>
const TTypeInfo& ClassTypeInfoOf()
{
    if constexpr (std::is_base_of_v<TObject, T>)
        return T::StaticClass().TypeInfo();
    else
        return TForeignClass<T>::TypeInfo();
}

template <class C>
TClassInfo::Factory FactoryOf()
{
    if constexpr (std::is_abstract_v<C>) {
        return nullptr;
    } else if constexpr (requires { typename C::CreateArg; }) {
        using Arg = typename C::CreateArg;
        if constexpr (std::is_constructible_v<C, Arg*>)
            return [](TObject* context) -> TObject* { return new C(dynamic_cast<Arg*>(context)); };
        else
            return nullptr;
    } else if constexpr (std::is_default_constructible_v<C>) {
        return [](TObject*) -> TObject* { return new C(); };
    } else {
        return nullptr;
    }
}

} // namespace detail

// Builds the one property table of a class, next to the class:
//
//   const TClassInfo& TButton::StaticClass()
//   {
//       static const TClassInfo& info = TClassBuilder<TButton, TControl>("TButton")
//           .String("Caption", &TButton::Caption, &TButton::SetCaption)
//           .Boolean("Default", &TButton::Default, &TButton::SetDefault, false)
//           .Event("OnClick", &TButton::OnClick, "TNotifyEvent")
//           .Build();
//       return info;
//   }
//
// A getter is a const member function, a data member or a callable taking
// const C&; a setter a member function or callable taking C& and the value.
// With a data member and no setter the member is written directly; with a
// getter function and no setter the property is read-only.
template <class C, class Parent = void>
class TClassBuilder {
public:
    explicit TClassBuilder(std::string name) : m_name(std::move(name))
    {
        static_assert(std::is_void_v<Parent> || std::is_base_of_v<Parent, C>, "Parent must be a base of C");
    }

    template <class G, class S = std::nullptr_t>
    TClassBuilder& String(std::string name, G get, S set = nullptr)
    {
        TPropInfo& prop = Add(std::move(name), StringTypeInfo());
        prop.GetStr = [get](const TObject& o) -> std::string { return std::invoke(get, Self(o)); };
        // The text is handed on as it is: a copy here was one more string built
        // for every text a resource or a language package sets.
        prop.SetStr = Setter<G, S, const std::string&>(prop.Name, get, set,
                                                      [](const std::string& v) -> const std::string& { return v; });
        prop.ReadOnly = IsReadOnly<G, S>();
        return *this;
    }

    template <class G, class S = std::nullptr_t>
    TClassBuilder& Integer(std::string name, G get, S set = nullptr, std::optional<std::int64_t> def = std::nullopt)
    {
        return Ordinal(std::move(name), get, set, IntegerTypeInfo(), def);
    }

    template <class G, class S>
    TClassBuilder& Boolean(std::string name, G get, S set, bool def)
    {
        return Ordinal(std::move(name), get, set, BooleanTypeInfo(), def);
    }

    // Enumerations, sets, chars and integer types such as TColor.
    template <class G, class S, class D = std::nullptr_t>
    TClassBuilder& Ordinal(std::string name, G get, S set, const TTypeInfo& type, D def = nullptr)
    {
        using T = detail::GetterResult<C, G>;
        TPropInfo& prop = Add(std::move(name), type);
        if constexpr (std::is_same_v<D, std::optional<std::int64_t>>)
            prop.Default = def;
        else if constexpr (!std::is_null_pointer_v<D>)
            prop.Default = ToOrdinal(def);
        prop.GetOrd = [get](const TObject& o) -> std::int64_t { return ToOrdinal<T>(std::invoke(get, Self(o))); };
        prop.SetOrd = Setter<G, S, std::int64_t>(prop.Name, get, set, [](std::int64_t v) { return FromOrdinal<T>(v); });
        prop.ReadOnly = IsReadOnly<G, S>();
        return *this;
    }

    template <class G, class S = std::nullptr_t>
    TClassBuilder& Float(std::string name, G get, S set = nullptr)
    {
        using T = detail::GetterResult<C, G>;
        TPropInfo& prop = Add(std::move(name), DoubleTypeInfo());
        prop.GetFloat = [get](const TObject& o) -> double { return static_cast<double>(std::invoke(get, Self(o))); };
        prop.SetFloat = Setter<G, S, double>(prop.Name, get, set, [](double v) { return static_cast<T>(v); });
        prop.ReadOnly = IsReadOnly<G, S>();
        return *this;
    }

    // The getter yields T*; the declared type name is T's class name.
    template <class G, class S = std::nullptr_t>
    TClassBuilder& Object(std::string name, G get, S set = nullptr)
    {
        using P = detail::GetterResult<C, G>;
        using T = std::remove_cv_t<std::remove_pointer_t<P>>;
        static_assert(std::is_pointer_v<P>, "an object property's getter returns a pointer");
        TPropInfo& prop = Add(std::move(name));
        prop.SetClassType(&detail::ClassTypeInfoOf<T>);
        prop.GetPtr = [get](const TObject& o) -> void* { return const_cast<T*>(std::invoke(get, Self(o))); };
        prop.SetPtr = Setter<G, S, void*>(prop.Name, get, set, [](void* v) { return static_cast<T*>(v); });
        prop.ReadOnly = IsReadOnly<G, S>();
        if constexpr (std::is_base_of_v<TObject, T>) {
            prop.GetObj = [get](const TObject& o) -> TObject* { return const_cast<T*>(std::invoke(get, Self(o))); };
            std::string propName = prop.Name;
            prop.SetObj = Setter<G, S, TObject*>(prop.Name, get, set, [propName](TObject* v) {
                T* typed = dynamic_cast<T*>(v);
                if (v && !typed)
                    detail::RaiseWrongClass(propName, v, T::StaticClass().ClassName());
                return typed;
            });
        }
        return *this;
    }

    // An event field of type TEvent<...>, or a getter/setter pair exchanging
    // such events.
    template <class G, class S = std::nullptr_t>
    TClassBuilder& Event(std::string name, G get, const char* typeName, S set = nullptr)
    {
        using E = detail::GetterResult<C, G>;
        auto type = std::make_shared<const TTypeInfo>(TTypeInfo::ForMethod(typeName, E::Signature()));
        TPropInfo& prop = Add(std::move(name), *type);
        prop.OwnedType = type;
        prop.GetMethod = [get](const TObject& o) -> TMethod { return std::invoke(get, Self(o)).Method(); };
        prop.SetMethod = Setter<G, S, const TMethod&>(prop.Name, get, set, [](const TMethod& m) { return E(m); });
        prop.ReadOnly = IsReadOnly<G, S>();
        return *this;
    }

    // A published method, callable by name and bindable from resources.
    template <auto M>
    TClassBuilder& Method(std::string name)
    {
        TMethod sample = MakeMethod<M>(nullptr);
        m_methods.push_back(TMethodInfo{std::move(name), sample.Code, &MethodSignature<M>()});
        return *this;
    }

    // Stored flag of the last property: a constant or a predicate.
    TClassBuilder& Stored(bool stored)
    {
        m_properties.back().StoredFn = [stored](const TObject&) { return stored; };
        return *this;
    }
    template <class P>
    TClassBuilder& Stored(P predicate)
    {
        m_properties.back().StoredFn = [predicate](const TObject& o) { return std::invoke(predicate, Self(o)); };
        return *this;
    }

    const TClassInfo& Build()
    {
        const TClassInfo* parent = nullptr;
        if constexpr (!std::is_void_v<Parent>)
            parent = &Parent::StaticClass();
        // The tables stay for the process's life; a property entry is large
        // (its accessors), so the growth room of the building is given back.
        m_properties.shrink_to_fit();
        m_methods.shrink_to_fit();
        auto info = std::make_unique<TClassInfo>(m_name, parent, typeid(C), detail::FactoryOf<C>(),
                                                 std::move(m_properties), std::move(m_methods));
        return detail::StoreClassInfo(std::move(info));
    }

private:
    static const C& Self(const TObject& o) { return static_cast<const C&>(o); }
    static C& Self(TObject& o) { return static_cast<C&>(o); }

    TPropInfo& Add(std::string name, const TTypeInfo& type)
    {
        TPropInfo& prop = Add(std::move(name));
        prop.SetType(type);
        return prop;
    }

    TPropInfo& Add(std::string name)
    {
        TPropInfo& prop = m_properties.emplace_back();
        prop.Name = std::move(name);
        prop.Index = static_cast<int>(m_properties.size()) - 1;
        return prop;
    }

    template <class G, class S>
    static constexpr bool IsReadOnly()
    {
        return std::is_null_pointer_v<S> && !std::is_member_object_pointer_v<G>;
    }

    template <class G, class S, class V, class Convert>
    std::function<void(TObject&, V)> Setter(const std::string& propName, G get, S set, Convert convert)
    {
        if constexpr (!std::is_null_pointer_v<S>) {
            return [set, convert](TObject& o, V v) { std::invoke(set, Self(o), convert(v)); };
        } else if constexpr (std::is_member_object_pointer_v<G>) {
            return [get, convert](TObject& o, V v) { Self(o).*get = convert(v); };
        } else {
            std::string className = m_name;
            return [className, propName](TObject&, V) { detail::RaiseReadOnly(className, propName); };
        }
    }

    std::string m_name;
    std::vector<TPropInfo> m_properties;
    std::vector<TMethodInfo> m_methods;
};

} // namespace plat
