#pragma once

#include "platform/rtti/Method.h"
#include "platform/rtti/TypeInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {

// One published property: name, declared type, typed accessors, default and
// stored flag. Only the accessors of the property's kind are set; a missing
// setter makes the property read-only. Built by TClassBuilder.
class TPropInfo {
public:
    std::string Name;
    const TClassInfo* DeclaringClass = nullptr;
    // Position in the declaring class's table.
    int Index = 0;
    // Ordinal default, or none ("nodefault").
    std::optional<std::int64_t> Default;
    bool ReadOnly = false;
    // None: always stored.
    std::function<bool(const TObject&)> StoredFn;

    std::function<std::int64_t(const TObject&)> GetOrd;
    std::function<void(TObject&, std::int64_t)> SetOrd;
    std::function<double(const TObject&)> GetFloat;
    std::function<void(TObject&, double)> SetFloat;
    std::function<std::string(const TObject&)> GetStr;
    std::function<void(TObject&, const std::string&)> SetStr;
    // Class kind: the held object as a pointer to the declared type.
    std::function<void*(const TObject&)> GetPtr;
    std::function<void(TObject&, void*)> SetPtr;
    // Class kind whose declared type derives from TObject. SetObj raises
    // EPropertyError for an object of another class.
    std::function<TObject*(const TObject&)> GetObj;
    std::function<void(TObject&, TObject*)> SetObj;
    std::function<TMethod(const TObject&)> GetMethod;
    std::function<void(TObject&, const TMethod&)> SetMethod;

    // Event and other types owned by the property itself.
    std::shared_ptr<const TTypeInfo> OwnedType;

    TTypeKind Kind() const { return m_kind; }
    const TTypeInfo& PropType() const;
    const std::string& TypeName() const { return PropType().Name(); }
    void SetType(const TTypeInfo& type);
    // Class-typed properties learn their type on first use, so that a class
    // may publish a property of its own class (or of one that refers back).
    using TTypeResolver = const TTypeInfo& (*)();
    void SetClassType(TTypeResolver resolver);
    bool IsStored(const TObject& instance) const { return !StoredFn || StoredFn(instance); }

private:
    TTypeKind m_kind = TTypeKind::Integer;
    mutable const TTypeInfo* m_type = nullptr;
    TTypeResolver m_resolver = nullptr;
};

} // namespace plat
