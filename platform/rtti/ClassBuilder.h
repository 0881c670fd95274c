#pragma once

#include "platform/rtti/ClassInfo.h"
#include "platform/rtti/ClassTable.h"
#include "platform/rtti/Ordinal.h"
#include "platform/rtti/RttiError.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

// Type information of a class-typed property whose class does not derive
// from TObject (e.g. TStrings): specialise with a static TypeInfo().
template <class T>
struct TForeignClass;

namespace detail {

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
    TClassBuilder& String(std::string_view name, G get, S set = nullptr)
    {
        TPropInfo& prop = m_table.AddProperty(name, StringTypeInfo());
        Keep(prop, kStringAccess<G, S>, get, set);
        return *this;
    }

    template <class G, class S = std::nullptr_t>
    TClassBuilder& Integer(std::string_view name, G get, S set = nullptr, std::optional<std::int64_t> def = std::nullopt)
    {
        return Ordinal(name, get, set, IntegerTypeInfo(), def);
    }

    template <class G, class S>
    TClassBuilder& Boolean(std::string_view name, G get, S set, bool def)
    {
        return Ordinal(name, get, set, BooleanTypeInfo(), def);
    }

    // Enumerations, sets, chars and integer types such as TColor.
    template <class G, class S, class D = std::nullptr_t>
    TClassBuilder& Ordinal(std::string_view name, G get, S set, const TTypeInfo& type, D def = nullptr)
    {
        TPropInfo& prop = m_table.AddProperty(name, type);
        if constexpr (std::is_same_v<D, std::optional<std::int64_t>>)
            prop.Default = def;
        else if constexpr (!std::is_null_pointer_v<D>)
            prop.Default = ToOrdinal(def);
        Keep(prop, kOrdinalAccess<G, S>, get, set);
        return *this;
    }

    template <class G, class S = std::nullptr_t>
    TClassBuilder& Float(std::string_view name, G get, S set = nullptr)
    {
        TPropInfo& prop = m_table.AddProperty(name, DoubleTypeInfo());
        Keep(prop, kFloatAccess<G, S>, get, set);
        return *this;
    }

    // The getter yields T*; the declared type name is T's class name.
    template <class G, class S = std::nullptr_t>
    TClassBuilder& Object(std::string_view name, G get, S set = nullptr)
    {
        using T = ObjectType<G>;
        static_assert(std::is_pointer_v<detail::GetterResult<C, G>>, "an object property's getter returns a pointer");
        TPropInfo& prop = m_table.AddProperty(name);
        prop.SetClassType(&detail::ClassTypeInfoOf<T>);
        Keep(prop, kObjectAccess<G, S>, get, set);
        if constexpr (std::is_base_of_v<TObject, T>)
            prop.GetObj = [get](const TObject& o) -> TObject* { return const_cast<T*>(std::invoke(get, Self(o))); };
        return *this;
    }

    // An event field of type TEvent<...>, or a getter/setter pair exchanging
    // such events.
    template <class G, class S = std::nullptr_t>
    TClassBuilder& Event(std::string_view name, G get, const char* typeName, S set = nullptr)
    {
        using E = detail::GetterResult<C, G>;
        TPropInfo& prop = m_table.AddEvent(name, typeName, E::Signature());
        Keep(prop, kEventAccess<G, S>, get, set);
        return *this;
    }

    // A published method, callable by name and bindable from resources.
    template <auto M>
    TClassBuilder& Method(std::string_view name)
    {
        m_table.AddMethod(name, MakeMethod<M>(nullptr).Code, MethodSignature<M>());
        return *this;
    }

    // Stored flag of the last property: a constant or a predicate.
    TClassBuilder& Stored(bool stored)
    {
        m_table.LastProperty().StoredFn = [stored](const TObject&) { return stored; };
        return *this;
    }
    template <class P>
    TClassBuilder& Stored(P predicate)
    {
        m_table.LastProperty().StoredFn = [predicate](const TObject& o) { return std::invoke(predicate, Self(o)); };
        return *this;
    }

    const TClassInfo& Build()
    {
        const TClassInfo* parent = nullptr;
        if constexpr (!std::is_void_v<Parent>)
            parent = &Parent::StaticClass();
        return m_table.Build(std::move(m_name), parent, typeid(C), detail::FactoryOf<C>());
    }

private:
    static const C& Self(const TObject& o) { return static_cast<const C&>(o); }
    static C& Self(TObject& o) { return static_cast<C&>(o); }

    template <class G, class S>
    static constexpr bool IsReadOnly()
    {
        return std::is_null_pointer_v<S> && !std::is_member_object_pointer_v<G>;
    }

    // What a property keeps of its getter and setter; its accessors below
    // find them there.
    template <class G, class S>
    struct Kept {
        G Get;
        S Set;
    };

    template <class G, class S>
    static void Keep(TPropInfo& prop, const TPropAccess& access, G get, S set)
    {
        prop.SetAccess(access, Kept<G, S>{get, set});
        prop.ReadOnly = IsReadOnly<G, S>();
    }

    template <class G, class S>
    static decltype(auto) Read(const TPropInfo& prop, const TObject& o)
    {
        return std::invoke(prop.KeptAccessors<Kept<G, S>>().Get, Self(o));
    }

    // Converts the value only for a property that takes it.
    template <class G, class S, class V, class Convert>
    static void Write(const TPropInfo& prop, TObject& o, V&& value, Convert convert)
    {
        const Kept<G, S>& kept = prop.KeptAccessors<Kept<G, S>>();
        if constexpr (!std::is_null_pointer_v<S>)
            std::invoke(kept.Set, Self(o), convert(std::forward<V>(value)));
        else if constexpr (std::is_member_object_pointer_v<G>)
            Self(o).*kept.Get = convert(std::forward<V>(value));
        else
            detail::RaiseReadOnly(prop.DeclaringClass->ClassName(), prop.Name);
    }

    template <class G>
    using ObjectType = std::remove_cv_t<std::remove_pointer_t<detail::GetterResult<C, G>>>;

    template <class G, class S>
    static std::string GetString(const TPropInfo& prop, const TObject& o)
    {
        return Read<G, S>(prop, o);
    }
    // The text is handed on as it is: a copy here was one more string built
    // for every text a resource or a language package sets.
    template <class G, class S>
    static void SetString(const TPropInfo& prop, TObject& o, const std::string& v)
    {
        Write<G, S>(prop, o, v, [](const std::string& text) -> const std::string& { return text; });
    }
    template <class G, class S>
    static std::int64_t GetOrdinal(const TPropInfo& prop, const TObject& o)
    {
        return ToOrdinal<detail::GetterResult<C, G>>(Read<G, S>(prop, o));
    }
    template <class G, class S>
    static void SetOrdinal(const TPropInfo& prop, TObject& o, std::int64_t v)
    {
        Write<G, S>(prop, o, v, [](std::int64_t n) { return FromOrdinal<detail::GetterResult<C, G>>(n); });
    }
    template <class G, class S>
    static double GetDouble(const TPropInfo& prop, const TObject& o)
    {
        return static_cast<double>(Read<G, S>(prop, o));
    }
    template <class G, class S>
    static void SetDouble(const TPropInfo& prop, TObject& o, double v)
    {
        Write<G, S>(prop, o, v, [](double d) { return static_cast<detail::GetterResult<C, G>>(d); });
    }
    template <class G, class S>
    static void* GetPointer(const TPropInfo& prop, const TObject& o)
    {
        return const_cast<ObjectType<G>*>(Read<G, S>(prop, o));
    }
    template <class G, class S>
    static void SetPointer(const TPropInfo& prop, TObject& o, void* v)
    {
        Write<G, S>(prop, o, v, [](void* p) { return static_cast<ObjectType<G>*>(p); });
    }
    template <class G, class S>
    static void SetObject(const TPropInfo& prop, TObject& o, TObject* v)
    {
        using T = ObjectType<G>;
        Write<G, S>(prop, o, v, [&prop](TObject* object) {
            T* typed = dynamic_cast<T*>(object);
            if (object && !typed)
                detail::RaiseWrongClass(prop.Name, object, T::StaticClass().ClassName());
            return typed;
        });
    }
    template <class G, class S>
    static constexpr auto ObjectSetter() -> void (*)(const TPropInfo&, TObject&, TObject*)
    {
        if constexpr (std::is_base_of_v<TObject, ObjectType<G>>)
            return &SetObject<G, S>;
        else
            return nullptr;
    }
    template <class G, class S>
    static TMethod GetEvent(const TPropInfo& prop, const TObject& o)
    {
        return Read<G, S>(prop, o).Method();
    }
    template <class G, class S>
    static void SetEvent(const TPropInfo& prop, TObject& o, const TMethod& v)
    {
        Write<G, S>(prop, o, v, [](const TMethod& m) { return detail::GetterResult<C, G>(m); });
    }

    template <class G, class S>
    static constexpr TPropAccess kStringAccess{.GetStr = &GetString<G, S>, .SetStr = &SetString<G, S>};
    template <class G, class S>
    static constexpr TPropAccess kOrdinalAccess{.GetOrd = &GetOrdinal<G, S>, .SetOrd = &SetOrdinal<G, S>};
    template <class G, class S>
    static constexpr TPropAccess kFloatAccess{.GetFloat = &GetDouble<G, S>, .SetFloat = &SetDouble<G, S>};
    template <class G, class S>
    static constexpr TPropAccess kObjectAccess{
        .GetPtr = &GetPointer<G, S>, .SetPtr = &SetPointer<G, S>, .SetObj = ObjectSetter<G, S>()};
    template <class G, class S>
    static constexpr TPropAccess kEventAccess{.GetMethod = &GetEvent<G, S>, .SetMethod = &SetEvent<G, S>};

    std::string m_name;
    detail::TClassTable m_table;
};

} // namespace plat
