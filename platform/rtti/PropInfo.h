#pragma once

#include "platform/rtti/Method.h"
#include "platform/rtti/TypeInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>

namespace plat {

// The accessors of one kind of property, one table for each getter and
// setter type a builder meets; an entry the property's kind has no use for
// stays empty.
struct TPropAccess {
    std::int64_t (*GetOrd)(const TPropInfo&, const TObject&) = nullptr;
    void (*SetOrd)(const TPropInfo&, TObject&, std::int64_t) = nullptr;
    double (*GetFloat)(const TPropInfo&, const TObject&) = nullptr;
    void (*SetFloat)(const TPropInfo&, TObject&, double) = nullptr;
    std::string (*GetStr)(const TPropInfo&, const TObject&) = nullptr;
    void (*SetStr)(const TPropInfo&, TObject&, const std::string&) = nullptr;
    void* (*GetPtr)(const TPropInfo&, const TObject&) = nullptr;
    void (*SetPtr)(const TPropInfo&, TObject&, void*) = nullptr;
    void (*SetObj)(const TPropInfo&, TObject&, TObject*) = nullptr;
    TMethod (*GetMethod)(const TPropInfo&, const TObject&) = nullptr;
    void (*SetMethod)(const TPropInfo&, TObject&, const TMethod&) = nullptr;
};

// One published property: name, declared type, typed accessors, default and
// stored flag. Only the accessors of the property's kind are set; a missing
// setter makes the property read-only. Built by TClassBuilder.
class TPropInfo {
public:
    // What an entry keeps of the builder's getter and setter: member
    // pointers and captureless callables.
    static constexpr std::size_t kAccessorSize = 32;

    std::string Name;
    const TClassInfo* DeclaringClass = nullptr;
    // Position in the declaring class's table.
    int Index = 0;
    // Ordinal default, or none ("nodefault").
    std::optional<std::int64_t> Default;
    bool ReadOnly = false;
    // None: always stored.
    std::function<bool(const TObject&)> StoredFn;
    // Class kind whose declared type derives from TObject: the held object.
    std::function<TObject*(const TObject&)> GetObj;

    // Event and other types owned by the property itself.
    std::shared_ptr<const TTypeInfo> OwnedType;

    // Integer, Char, Enumeration and Set kinds.
    std::int64_t GetOrd(const TObject& o) const { return Access(m_access->GetOrd)(*this, o); }
    void SetOrd(TObject& o, std::int64_t v) const { Access(m_access->SetOrd)(*this, o, v); }
    double GetFloat(const TObject& o) const { return Access(m_access->GetFloat)(*this, o); }
    void SetFloat(TObject& o, double v) const { Access(m_access->SetFloat)(*this, o, v); }
    std::string GetStr(const TObject& o) const { return Access(m_access->GetStr)(*this, o); }
    void SetStr(TObject& o, const std::string& v) const { Access(m_access->SetStr)(*this, o, v); }
    // Class kind: the held object as a pointer to the declared type.
    void* GetPtr(const TObject& o) const { return Access(m_access->GetPtr)(*this, o); }
    void SetPtr(TObject& o, void* v) const { Access(m_access->SetPtr)(*this, o, v); }
    // Class kind whose declared type derives from TObject (GetObj is set).
    // Raises EPropertyError for an object of another class.
    void SetObj(TObject& o, TObject* v) const { Access(m_access->SetObj)(*this, o, v); }
    TMethod GetMethod(const TObject& o) const { return Access(m_access->GetMethod)(*this, o); }
    void SetMethod(TObject& o, const TMethod& v) const { Access(m_access->SetMethod)(*this, o, v); }

    TTypeKind Kind() const { return m_kind; }
    const TTypeInfo& PropType() const;
    const std::string& TypeName() const { return PropType().Name(); }
    void SetType(const TTypeInfo& type);
    // Class-typed properties learn their type on first use, so that a class
    // may publish a property of its own class (or of one that refers back).
    using TTypeResolver = const TTypeInfo& (*)();
    void SetClassType(TTypeResolver resolver);
    bool IsStored(const TObject& instance) const { return !StoredFn || StoredFn(instance); }

    // The builder's: the accessors of the property's kind and the getter and
    // setter they call, kept in the entry itself.
    template <class Accessors>
    void SetAccess(const TPropAccess& access, const Accessors& accessors)
    {
        static_assert(std::is_trivially_copyable_v<Accessors> && sizeof(Accessors) <= kAccessorSize
                          && alignof(Accessors) <= alignof(void*),
                      "a property keeps member pointers and captureless callables only");
        m_access = &access;
        std::memcpy(m_accessors, &accessors, sizeof(Accessors));
    }
    template <class Accessors>
    const Accessors& KeptAccessors() const
    {
        return *std::launder(reinterpret_cast<const Accessors*>(m_accessors));
    }

private:
    // An accessor of another kind than the property's raises EPropertyError.
    template <class F>
    F Access(F f) const
    {
        if (!f)
            RaiseNoAccessor();
        return f;
    }
    [[noreturn]] void RaiseNoAccessor() const;

    static const TPropAccess kNoAccess;
    const TPropAccess* m_access = &kNoAccess;
    alignas(void*) unsigned char m_accessors[kAccessorSize] = {};
    TTypeKind m_kind = TTypeKind::Integer;
    mutable const TTypeInfo* m_type = nullptr;
    TTypeResolver m_resolver = nullptr;
};

} // namespace plat
