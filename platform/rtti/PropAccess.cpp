/*
 * Reads and writes published properties of an object whose type is known only at run time. A
 * property is found by name in the object's class, its kind is checked, and the accessors kept in
 * its TPropInfo then do the work. The typed functions raise EPropertyError when the kind does not
 * fit, while GetPropValue and SetPropValue choose the conversion by kind. Text values meet in
 * SetPropText, which string variants also take. The overloads taking a property name resolve it
 * first and then call the ones taking a TPropInfo.
 */
#include "platform/rtti/PropAccess.h"

#include "platform/core/StrUtils.h"
#include "platform/rtti/IdentMap.h"
#include "platform/rtti/RttiError.h"

namespace plat {

namespace {

[[noreturn]] void RaiseKind(const TPropInfo& prop, const char* wanted)
{
    throw EPropertyError("Property " + prop.Name + " of type " + prop.TypeName() + " is not a " + wanted
                         + " property");
}

void RequireKind(const TPropInfo& prop, TTypeKind kind, const char* wanted)
{
    if (prop.Kind() != kind)
        RaiseKind(prop, wanted);
}

[[noreturn]] void RaiseInvalidValue(const TPropInfo& prop, std::string_view value)
{
    throw EPropertyError("Invalid value '" + std::string(value) + "' for property " + prop.Name + " of type "
                         + prop.TypeName());
}

[[noreturn]] void RaiseNoVariant(const TPropInfo& prop)
{
    throw EPropertyError("Property " + prop.Name + " of type " + prop.TypeName() + " takes no variant value");
}

} // namespace

const TPropInfo* GetPropInfo(const TObject& instance, std::string_view name)
{
    // ClassType is virtual, so the search starts at the object's actual class, whatever type the
    // caller's reference has.
    return instance.ClassType().FindProperty(name);
}

const TPropInfo& FindPropInfo(const TObject& instance, std::string_view name)
{
    const TPropInfo* prop = GetPropInfo(instance, name);
    if (!prop)
        throw EPropertyError("Unknown property: '" + std::string(name) + "' of class " + instance.ClassName());
    return *prop;
}

bool IsPublishedProp(const TObject& instance, std::string_view name)
{
    return GetPropInfo(instance, name) != nullptr;
}

// Compares the declared type name without regard to case. An unknown property answers false here
// instead of raising.
bool PropIsType(const TObject& instance, std::string_view name, std::string_view typeName)
{
    const TPropInfo* prop = GetPropInfo(instance, name);
    return prop && SameText(prop->TypeName(), typeName);
}

std::int64_t GetOrdProp(const TObject& instance, const TPropInfo& prop)
{
    if (!IsOrdinalKind(prop.Kind()))
        RaiseKind(prop, "ordinal");
    return prop.GetOrd(instance);
}

void SetOrdProp(TObject& instance, const TPropInfo& prop, std::int64_t value)
{
    if (!IsOrdinalKind(prop.Kind()))
        RaiseKind(prop, "ordinal");
    prop.SetOrd(instance, value);
}

std::string GetStrProp(const TObject& instance, const TPropInfo& prop)
{
    RequireKind(prop, TTypeKind::String, "string");
    return prop.GetStr(instance);
}

void SetStrProp(TObject& instance, const TPropInfo& prop, const std::string& value)
{
    RequireKind(prop, TTypeKind::String, "string");
    prop.SetStr(instance, value);
}

double GetFloatProp(const TObject& instance, const TPropInfo& prop)
{
    // An integer property may be read as a float; magnitudes above 2^53 can lose their lowest
    // digits in the conversion.
    if (prop.Kind() == TTypeKind::Integer)
        return static_cast<double>(prop.GetOrd(instance));
    RequireKind(prop, TTypeKind::Float, "float");
    return prop.GetFloat(instance);
}

void SetFloatProp(TObject& instance, const TPropInfo& prop, double value)
{
    // The fraction is cut off towards zero, so 2.9 stores 2 and -2.9 stores -2. The value must fit
    // a 64-bit integer, as the cast is undefined otherwise.
    if (prop.Kind() == TTypeKind::Integer) {
        prop.SetOrd(instance, static_cast<std::int64_t>(value));
        return;
    }
    RequireKind(prop, TTypeKind::Float, "float");
    prop.SetFloat(instance, value);
}

std::string GetEnumProp(const TObject& instance, const TPropInfo& prop)
{
    RequireKind(prop, TTypeKind::Enumeration, "enumeration");
    return prop.PropType().EnumName(prop.GetOrd(instance));
}

void SetEnumProp(TObject& instance, const TPropInfo& prop, std::string_view name)
{
    RequireKind(prop, TTypeKind::Enumeration, "enumeration");
    // A negative result means no member has that name. The error quotes the name as it was passed,
    // before trimming.
    std::int64_t value = prop.PropType().EnumValue(Trim(name));
    if (value < 0)
        RaiseInvalidValue(prop, name);
    prop.SetOrd(instance, value);
}

// Lists the names of the set bits in member order, parted by commas without spaces. With members
// A, B, C the value 5 (bits 0 and 2) gives "A,C", or "[A,C]" with brackets; an empty set gives ""
// or "[]". Bits beyond the last named member are left out.
std::string SetToString(const TTypeInfo& setType, std::int64_t value, bool brackets)
{
    std::string text;
    const TTypeInfo& element = *setType.ElementType();
    // The limit of 64 keeps the shift below within the width of the value.
    for (std::size_t i = 0; i < element.EnumNames().size() && i < 64; ++i) {
        if ((static_cast<std::uint64_t>(value) >> i) & 1u) {
            if (!text.empty())
                text += ',';
            text += element.EnumNames()[i];
        }
    }
    return brackets ? "[" + text + "]" : text;
}

// The reverse of SetToString, but more lenient: brackets are optional, blanks around names are
// dropped and empty pieces are skipped. With members A, B, C the text "[A, C]" becomes "A, C",
// whose pieces set bit 0 and bit 2, giving 5. A repeated name sets the same bit again. An unknown
// name raises before any property is written, as SetSetProp stores only the finished value.
std::int64_t StringToSet(const TTypeInfo& setType, std::string_view text)
{
    std::string body = Trim(text);
    if (body.size() >= 2 && body.front() == '[' && body.back() == ']')
        body = body.substr(1, body.size() - 2);
    std::uint64_t bits = 0;
    std::size_t start = 0;
    // After a trailing comma start equals the size; substr allows that and yields an empty piece,
    // and the missing comma then ends the loop.
    while (start <= body.size()) {
        std::size_t comma = body.find(',', start);
        std::string name = Trim(std::string_view(body).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty()) {
            std::int64_t member = setType.ElementType()->EnumValue(name);
            // Rejects unknown names, and members that have no bit in a 64-bit set.
            if (member < 0 || member >= 64)
                throw EPropertyError("Invalid set member '" + name + "' of type " + setType.Name());
            bits |= std::uint64_t{1} << member;
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return static_cast<std::int64_t>(bits);
}

std::string GetSetProp(const TObject& instance, const TPropInfo& prop, bool brackets)
{
    RequireKind(prop, TTypeKind::Set, "set");
    return SetToString(prop.PropType(), prop.GetOrd(instance), brackets);
}

void SetSetProp(TObject& instance, const TPropInfo& prop, std::string_view text)
{
    RequireKind(prop, TTypeKind::Set, "set");
    prop.SetOrd(instance, StringToSet(prop.PropType(), text));
}

TObject* GetObjectProp(const TObject& instance, const TPropInfo& prop)
{
    RequireKind(prop, TTypeKind::Class, "class");
    // A class property without GetObj holds something not derived from TObject, such as a string
    // list; GetPointerProp still reads it.
    if (!prop.GetObj)
        throw EPropertyError("Property " + prop.Name + " holds a " + prop.TypeName() + ", which is no TObject");
    return prop.GetObj(instance);
}

void SetObjectProp(TObject& instance, const TPropInfo& prop, TObject* value)
{
    RequireKind(prop, TTypeKind::Class, "class");
    // GetObj is tested on writing too, because its presence tells that the property's class is a
    // TObject.
    if (!prop.GetObj)
        throw EPropertyError("Property " + prop.Name + " holds a " + prop.TypeName() + ", which is no TObject");
    prop.SetObj(instance, value);
}

void* GetPointerProp(const TObject& instance, const TPropInfo& prop)
{
    RequireKind(prop, TTypeKind::Class, "class");
    // No test for GetObj here, so this works for classes outside the TObject tree as well. The
    // caller must know the real type behind the pointer.
    return prop.GetPtr(instance);
}

TMethod GetMethodProp(const TObject& instance, const TPropInfo& prop)
{
    RequireKind(prop, TTypeKind::Method, "method");
    return prop.GetMethod(instance);
}

void SetMethodProp(TObject& instance, const TPropInfo& prop, const TMethod& value)
{
    RequireKind(prop, TTypeKind::Method, "method");
    // The thunk is later called through a cast function pointer, so differing parameters must be
    // caught before binding. An empty handler passes and so clears the event; one without a known
    // signature is accepted as it is.
    if (value.Assigned() && value.Signature && *value.Signature != *prop.PropType().Signature())
        throw EPropertyError("The handler's parameters differ from those of " + prop.Name + " ("
                             + prop.TypeName() + ")");
    prop.SetMethod(instance, value);
}

TMethod FindPublishedMethod(TObject& object, std::string_view name)
{
    const TMethodInfo* info = object.ClassType().FindMethod(name);
    if (!info)
        return {};
    // Data must be the object as a TObject pointer, since the thunk casts back from exactly that.
    // The signature goes along so that SetMethodProp can compare it with the event's.
    return TMethod{info->Code, static_cast<void*>(&object), nullptr, info->Signature};
}

std::string MethodName(const TMethod& method)
{
    // A closure's Data points to the callable and not to an object, so it must be turned away
    // before the cast below.
    if (!method.Assigned() || !method.Data || method.Closure)
        return {};
    // Handlers of published methods carry their object as TObject.
    auto* object = static_cast<TObject*>(method.Data);
    const TMethodInfo* info = object->ClassType().FindMethodByCode(method.Code);
    return info ? info->Name : std::string();
}

namespace detail {

// Tells two failures apart: found means the method exists but takes other parameters, otherwise
// the class has no such method.
void RaiseBadMethod(const TObject& object, std::string_view name, bool found)
{
    if (found)
        throw EPropertyError("The parameters of " + object.ClassName() + "." + std::string(name)
                             + " differ from those of the call");
    throw EPropertyError("Unknown method: '" + std::string(name) + "' of class " + object.ClassName());
}

} // namespace detail

Variant GetPropValue(const TObject& instance, const TPropInfo& prop)
{
    switch (prop.Kind()) {
    case TTypeKind::Integer:
    case TTypeKind::Char: return Variant(prop.GetOrd(instance));
    case TTypeKind::Enumeration:
        // The Boolean type is recognised by the address of its single description. It gives a
        // Boolean variant, where other enumerations give the member's name.
        if (&prop.PropType() == &BooleanTypeInfo())
            return Variant(prop.GetOrd(instance) != 0);
        return Variant(GetEnumProp(instance, prop));
    case TTypeKind::Set: return Variant(GetSetProp(instance, prop));
    case TTypeKind::Float: return Variant(prop.GetFloat(instance));
    case TTypeKind::String: return Variant(prop.GetStr(instance));
    // Objects and handlers have no variant form, so they leave the switch and raise below.
    case TTypeKind::Class:
    case TTypeKind::Method: break;
    }
    throw EPropertyError("Property " + prop.Name + " of type " + prop.TypeName() + " has no variant value");
}

void SetPropValue(TObject& instance, const TPropInfo& prop, const Variant& value)
{
    const Variant& v = value.Deref();
    // Strings take the text path whatever the property's kind, so identifiers, member names and
    // set lists work in a variant just as they do in a text.
    if (v.Type() == VarType::String) {
        SetPropText(instance, prop, v.AsString());
        return;
    }
    switch (prop.Kind()) {
    case TTypeKind::Integer:
    case TTypeKind::Char:
    // A number given to a set is taken as its bit mask: 5 selects members 0 and 2.
    case TTypeKind::Set: prop.SetOrd(instance, v.AsInteger()); return;
    case TTypeKind::Enumeration:
        // True is stored as 1 explicitly, so the result does not depend on how a variant turns a
        // Boolean into an integer.
        prop.SetOrd(instance, v.Type() == VarType::Boolean ? (v.AsBoolean() ? 1 : 0) : v.AsInteger());
        return;
    case TTypeKind::Float: prop.SetFloat(instance, v.AsFloat()); return;
    case TTypeKind::String: prop.SetStr(instance, v.AsString()); return;
    case TTypeKind::Class:
    case TTypeKind::Method: break;
    }
    RaiseNoVariant(prop);
}

// Numbers in texts convert as a text Variant does, so that both ways give
// the same value and the same error.
std::int64_t IntegerOfText(const TPropInfo& prop, std::string_view text)
{
    std::int64_t number = 0;
    // A registered identifier is tried first. A type without a map makes IdentToInt answer false,
    // and the text is then converted as a number.
    if (!IdentToInt(prop.PropType(), TrimView(text), number))
        number = Variant(text).AsInteger();
    return number;
}

void SetPropText(TObject& instance, const TPropInfo& prop, std::string_view text)
{
    switch (prop.Kind()) {
    case TTypeKind::Integer: prop.SetOrd(instance, IntegerOfText(prop, text)); return;
    // The first byte alone counts, and an empty text stores 0. The unsigned cast keeps bytes from
    // 0x80 up positive: 0xE9 stores 233, not -23.
    case TTypeKind::Char: prop.SetOrd(instance, text.empty() ? 0 : static_cast<unsigned char>(text[0])); return;
    case TTypeKind::Enumeration: {
        std::int64_t number = 0;
        const std::string_view trimmed = TrimView(text);
        // A member's name wins over a number. If the text is neither, SetEnumProp below raises the
        // error for it.
        if (prop.PropType().EnumValue(trimmed) < 0 && TryStrToInt64(trimmed, number)) {
            prop.SetOrd(instance, number);
            return;
        }
        SetEnumProp(instance, prop, trimmed);
        return;
    }
    case TTypeKind::Set: SetSetProp(instance, prop, text); return;
    case TTypeKind::Float: prop.SetFloat(instance, Variant(text).AsFloat()); return;
    case TTypeKind::String: prop.SetStr(instance, std::string(text)); return;
    case TTypeKind::Class:
    case TTypeKind::Method: break;
    }
    RaiseNoVariant(prop);
}

bool IsDefaultPropValue(const TObject& instance, const TPropInfo& prop)
{
    switch (prop.Kind()) {
    case TTypeKind::Integer:
    case TTypeKind::Char:
    case TTypeKind::Enumeration:
    // An ordinal property without a recorded default never counts as default, not even at 0. With
    // a default of 3, only the value 3 does.
    case TTypeKind::Set: return prop.Default && *prop.Default == prop.GetOrd(instance);
    // The remaining kinds have no recorded default to compare with; zero, empty, null or
    // unassigned stands for it.
    case TTypeKind::Float: return prop.GetFloat(instance) == 0.0;
    case TTypeKind::String: return prop.GetStr(instance).empty();
    case TTypeKind::Class: return prop.GetPtr(instance) == nullptr;
    case TTypeKind::Method: return !prop.GetMethod(instance).Assigned();
    }
    return false;
}

bool IsStoredProp(const TObject& instance, const TPropInfo& prop)
{
    return prop.IsStored(instance);
}

// From here on the property is given by name. FindPropInfo raises EPropertyError for an unknown
// name, so the kind check and the accessor run only on a property that exists.
std::int64_t GetOrdProp(const TObject& instance, std::string_view name)
{
    return GetOrdProp(instance, FindPropInfo(instance, name));
}

void SetOrdProp(TObject& instance, std::string_view name, std::int64_t value)
{
    SetOrdProp(instance, FindPropInfo(instance, name), value);
}

std::string GetStrProp(const TObject& instance, std::string_view name)
{
    return GetStrProp(instance, FindPropInfo(instance, name));
}

void SetStrProp(TObject& instance, std::string_view name, const std::string& value)
{
    SetStrProp(instance, FindPropInfo(instance, name), value);
}

double GetFloatProp(const TObject& instance, std::string_view name)
{
    return GetFloatProp(instance, FindPropInfo(instance, name));
}

void SetFloatProp(TObject& instance, std::string_view name, double value)
{
    SetFloatProp(instance, FindPropInfo(instance, name), value);
}

std::string GetEnumProp(const TObject& instance, std::string_view name)
{
    return GetEnumProp(instance, FindPropInfo(instance, name));
}

// Here name is the property and value the member's name; in the overload taking a TPropInfo, name
// is the member.
void SetEnumProp(TObject& instance, std::string_view name, std::string_view value)
{
    SetEnumProp(instance, FindPropInfo(instance, name), value);
}

TObject* GetObjectProp(const TObject& instance, std::string_view name)
{
    return GetObjectProp(instance, FindPropInfo(instance, name));
}

void SetObjectProp(TObject& instance, std::string_view name, TObject* value)
{
    SetObjectProp(instance, FindPropInfo(instance, name), value);
}

TMethod GetMethodProp(const TObject& instance, std::string_view name)
{
    return GetMethodProp(instance, FindPropInfo(instance, name));
}

void SetMethodProp(TObject& instance, std::string_view name, const TMethod& value)
{
    SetMethodProp(instance, FindPropInfo(instance, name), value);
}

Variant GetPropValue(const TObject& instance, std::string_view name)
{
    return GetPropValue(instance, FindPropInfo(instance, name));
}

void SetPropValue(TObject& instance, std::string_view name, const Variant& value)
{
    // The property is looked up before the value is examined, so an unknown name is reported even
    // when the value would not convert either.
    SetPropValue(instance, FindPropInfo(instance, name), value);
}

} // namespace plat
