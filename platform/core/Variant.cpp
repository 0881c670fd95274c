/*
 * Implements a tagged union whose live member is built, copied, moved and destroyed by hand
 * according to m_type. CopyFrom and MoveFrom fill a variant that owns nothing, and Reset brings
 * any variant back to Empty. Conversions and element access first follow a by-reference variant to
 * its target through Deref, then switch on the type and throw for what they do not accept. An
 * array is a counted block shared between copies; the non-const Array is the one place that
 * separates a shared block before it is written.
 */
#include "platform/core/Variant.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/core/VariantArray.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <utility>

namespace plat {

namespace {

// Being noreturn, it can end a switch in a function that must return a value. Only a String source
// has its text quoted in the message, so callers with a String pass the text along.
[[noreturn]] void CannotConvert(VarType from, const char* to, std::string_view text = {})
{
    std::string message = std::string("Could not convert variant of type (") + Variant::TypeName(from) + ") into type (" + to + ")";
    if (from == VarType::String)
        message += ": " + QuotedStr(text);
    throw EConvertError(message);
}

} // namespace

// The type is Empty by its member initializer. m_int is set as well because CopyPlain reads it
// when it copies an Empty or Null variant.
Variant::Variant()
    : m_int(0)
{
}

Variant::Variant(int value)
    : m_type(VarType::Integer)
    , m_int(value)
{
}

Variant::Variant(std::int64_t value)
    : m_type(VarType::Integer)
    , m_int(value)
{
}

Variant::Variant(long long value)
    : m_type(VarType::Integer)
    , m_int(value)
{
}

// Widened to 64 bits, so 4294967295 stays positive instead of becoming -1.
Variant::Variant(unsigned value)
    : m_type(VarType::Integer)
    , m_int(value)
{
}

Variant::Variant(double value)
    : m_type(VarType::Float)
    , m_float(value)
{
}

Variant::Variant(bool value)
    : m_type(VarType::Boolean)
    , m_bool(value)
{
}

// A null pointer gives an empty String, not an Empty variant.
Variant::Variant(const char* text)
    : m_type(VarType::String)
    , m_text(text ? std::string_view(text) : std::string_view())
{
}

Variant::Variant(std::string text)
    : m_type(VarType::String)
    , m_text(text)
{
}

Variant::Variant(std::string_view text)
    : m_type(VarType::String)
    , m_text(text)
{
}

Variant::Variant(DispatchRef object)
    : m_type(VarType::Dispatch)
    , m_dispatch(std::move(object))
{
}

Variant::~Variant()
{
    Reset();
}

Variant::Variant(const Variant& other)
{
    CopyFrom(other);
}

Variant::Variant(Variant&& other) noexcept
{
    MoveFrom(other);
}

Variant& Variant::operator=(const Variant& other)
{
    // The copy is made before anything here is given up: if it throws, this variant is unchanged,
    // and `other` may be an element of this variant's own array.
    if (this != &other) {
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    // Without this test MoveFrom would take the value and then reset it, leaving the variant
    // Empty. Assigning to a by-reference variant replaces the reference itself; to write the
    // caller's variable, assign to Deref().
    if (this == &other)
        return *this;
    if (m_type != VarType::String && m_type != VarType::Dispatch && m_type != VarType::Array) {
        // Nothing of ours to destroy, and no array `other` could lie in:
        // the common case of filling a fresh element.
        MoveFrom(other);
        return *this;
    }
    // `other` may be an element of this variant's own array, which Reset
    // destroys: take its value out first.
    Variant taken(std::move(other));
    Reset();
    MoveFrom(taken);
    return *this;
}

// Both take over into a variant that holds nothing (fresh or just Reset).
void Variant::MoveFrom(Variant& other) noexcept
{
    m_type = other.m_type;
    switch (other.m_type) {
    case VarType::String: new (&m_text) VariantText(std::move(other.m_text)); break;
    case VarType::Dispatch: new (&m_dispatch) DispatchRef(std::move(other.m_dispatch)); break;
    case VarType::Array:
        // The block changes hands; `other` must not release it.
        m_array = other.m_array;
        other.m_type = VarType::Empty;
        break;
    default: CopyPlain(other); break;
    }
    // Destroys the moved-from text or object and leaves the source Empty, whatever its type was,
    // plain numbers included.
    other.Reset();
}

void Variant::CopyFrom(const Variant& other)
{
    switch (other.m_type) {
    case VarType::String: new (&m_text) VariantText(other.m_text); break;
    case VarType::Dispatch: new (&m_dispatch) DispatchRef(other.m_dispatch); break;
    case VarType::Array:
        m_array = other.m_array;
        // Copying an array only counts one more holder; the elements are copied later, when a
        // holder asks for write access.
        m_array->AddRef();
        break;
    default: CopyPlain(other); break;
    }
    // The tag is set last, so if copying the text throws, it does not name a member that was never
    // built.
    m_type = other.m_type;
}

// The values that own nothing: a number, a boolean, a reference.
void Variant::CopyPlain(const Variant& other) noexcept
{
    switch (other.m_type) {
    case VarType::ByRef: m_ref = other.m_ref; break;
    case VarType::Boolean: m_bool = other.m_bool; break;
    case VarType::Float:
    case VarType::Date: m_float = other.m_float; break;
    default: m_int = other.m_int; break;
    }
}

void Variant::Reset() noexcept
{
    // Only these three types own something. A by-reference variant just forgets its target, and an
    // array block lives on while other copies hold it.
    switch (m_type) {
    case VarType::String: std::destroy_at(&m_text); break;
    case VarType::Dispatch: std::destroy_at(&m_dispatch); break;
    case VarType::Array: m_array->Release(); break;
    default: break;
    }
    m_type = VarType::Empty;
    m_int = 0;
}

Variant Variant::Null()
{
    Variant v;
    v.m_type = VarType::Null;
    return v;
}

Variant Variant::FromDate(double days)
{
    Variant v;
    v.m_type = VarType::Date;
    v.m_float = days;
    return v;
}

Variant Variant::CreateArray(std::vector<ArrayBound> bounds)
{
    // The type becomes Array only after Create has returned. If Create throws, v is still Empty
    // and its destructor has no block to release.
    Variant v;
    v.m_array = VariantArray::Create(bounds);
    v.m_type = VarType::Array;
    return v;
}

Variant Variant::CreateList(int count)
{
    Variant v;
    // A count of 0 gives the bounds [0..-1], a valid array without elements; a count of -1 gives
    // [0..-2], which Create refuses.
    const ArrayBound bound{0, count - 1};
    v.m_array = VariantArray::Create(std::span(&bound, 1));
    v.m_type = VarType::Array;
    return v;
}

Variant Variant::ArrayOf(std::initializer_list<Variant> elements)
{
    // Elements of an initializer_list are const, so they are copied into the vector here; the
    // other overload then moves them into the array.
    return ArrayOf(std::vector<Variant>(elements));
}

Variant Variant::ArrayOf(std::vector<Variant> elements)
{
    Variant v = CreateList(static_cast<int>(elements.size()));
    for (size_t i = 0; i < elements.size(); ++i)
        v.At(static_cast<int>(i)) = std::move(elements[i]);
    return v;
}

Variant Variant::Ref(Variant& target)
{
    Variant v;
    v.m_type = VarType::ByRef;
    // A reference to a reference is resolved now, so that the single step in Deref reaches the
    // real variable. The target must outlive the result, which holds a bare pointer.
    v.m_ref = &target.Deref();
    return v;
}

std::string Variant::AsString() const
{
    const Variant& v = Deref();
    switch (v.m_type) {
    case VarType::Empty:
        return {};
    case VarType::Integer:
        return IntToStr(v.m_int);
    case VarType::Float:
        return FloatToStr(v.m_float);
    case VarType::Boolean:
        return v.m_bool ? "True" : "False";
    case VarType::Date:
        return DateTimeToStr(v.m_float);
    case VarType::String:
        return std::string(v.m_text.View());
    // Null ends up here and throws, unlike Empty; VarToStr is the form that accepts both.
    default:
        CannotConvert(v.m_type, "String");
    }
}

std::string_view Variant::StringView() const
{
    const Variant& v = Deref();
    if (v.m_type != VarType::String)
        throw EVariantError(std::string("Variant of type (") + TypeName(v.m_type) + ") holds no text");
    return v.m_text.View();
}

std::int64_t Variant::AsInteger() const
{
    const Variant& v = Deref();
    double number = 0;
    switch (v.m_type) {
    case VarType::Empty:
        return 0;
    case VarType::Integer:
        return v.m_int;
    case VarType::Boolean:
        // True is -1, not 1, as with VARIANT_TRUE in automation; AsFloat does the same.
        return v.m_bool ? -1 : 0;
    case VarType::Float:
    case VarType::Date:
        number = v.m_float;
        break;
    case VarType::String: {
        std::int64_t value = 0;
        // The integer reading comes first because a double cannot hold every 64-bit value exactly.
        // Only text such as "2.5" goes on to the float reading and the rounding below.
        if (TryStrToInt64(v.m_text.View(), value))
            return value;
        if (!TryStrToFloat(v.m_text.View(), number))
            CannotConvert(v.m_type, "Integer", v.m_text.View());
        break;
    }
    default:
        CannotConvert(v.m_type, "Integer");
    }
    // Round half to even, as the classic variant conversion does.
    const double rounded = std::nearbyint(number);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The upper limit is exclusive because the double there is 2^63, one more than the largest
    // 64-bit integer; casting a value outside the range would be undefined.
    if (!(rounded >= -9.2233720368547758e18 && rounded < 9.2233720368547758e18))
        throw EConvertError("Variant value " + FloatToStr(number) + " is out of the integer range");
    return static_cast<std::int64_t>(rounded);
}

int Variant::AsInt() const
{
    // The 64-bit result is narrowed only after a check, so 2147483648 throws instead of wrapping
    // to a negative number.
    const std::int64_t value = AsInteger();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw EConvertError("Variant value " + IntToStr(value) + " is out of the 32-bit integer range");
    return static_cast<int>(value);
}

double Variant::AsFloat() const
{
    const Variant& v = Deref();
    switch (v.m_type) {
    case VarType::Empty:
        return 0;
    case VarType::Integer:
        return static_cast<double>(v.m_int);
    case VarType::Boolean:
        return v.m_bool ? -1 : 0;
    case VarType::Float:
    case VarType::Date:
        return v.m_float;
    case VarType::String: {
        double value = 0;
        if (!TryStrToFloat(v.m_text.View(), value))
            CannotConvert(v.m_type, "Double", v.m_text.View());
        return value;
    }
    default:
        CannotConvert(v.m_type, "Double");
    }
}

bool Variant::AsBoolean() const
{
    const Variant& v = Deref();
    switch (v.m_type) {
    case VarType::Empty:
        return false;
    case VarType::Boolean:
        return v.m_bool;
    case VarType::Integer:
        return v.m_int != 0;
    case VarType::Float:
    case VarType::Date:
        return v.m_float != 0;
    case VarType::String: {
        // Trimmed so that " true " matches the word. Other text must be a number: "0" is false,
        // "2" and "-1" are true, and "yes" throws with the original text in the message.
        const std::string text = Trim(v.m_text.View());
        if (SameText(text, "True"))
            return true;
        if (SameText(text, "False"))
            return false;
        double value = 0;
        if (!TryStrToFloat(text, value))
            CannotConvert(v.m_type, "Boolean", v.m_text.View());
        return value != 0;
    }
    default:
        CannotConvert(v.m_type, "Boolean");
    }
}

double Variant::AsDate() const
{
    const Variant& v = Deref();
    if (v.m_type == VarType::String) {
        double value = 0;
        // A number is tried before a date, so "1.5" is read as noon on 31 December 1899, not as a
        // date text.
        if (TryStrToFloat(v.m_text.View(), value) || TryStrToDateTime(v.m_text.View(), value))
            return value;
        CannotConvert(v.m_type, "Date", v.m_text.View());
    }
    // Boolean is left out on purpose of this test, so it throws here although AsFloat would turn
    // it into -1 or 0.
    if (v.m_type == VarType::Empty || v.m_type == VarType::Integer || v.m_type == VarType::Float || v.m_type == VarType::Date)
        return v.AsFloat();
    CannotConvert(v.m_type, "Date");
}

DispatchRef Variant::AsDispatch() const
{
    const Variant& v = Deref();
    if (v.m_type != VarType::Dispatch)
        throw EVariantError(std::string("Variant of type (") + TypeName(v.m_type) + ") holds no automation object");
    return v.m_dispatch;
}

VariantArray& Variant::Array()
{
    Variant& v = Deref();
    if (v.m_type != VarType::Array)
        throw EVariantError(std::string("Variant of type (") + TypeName(v.m_type) + ") is not an array");
    // Copy on write: after b = a, the first non-const access to b's elements gives b its own block
    // and a keeps the old one. Clone runs before Release, so if it throws, the variant still holds
    // its shared block.
    if (v.m_array->Shared()) {
        VariantArray* own = v.m_array->Clone();
        v.m_array->Release();
        v.m_array = own;
    }
    return *v.m_array;
}

// Does not separate a shared block. At on a non-const variant does, even for a mere read, so read
// large arrays through a const reference.
const VariantArray& Variant::Array() const
{
    const Variant& v = Deref();
    if (v.m_type != VarType::Array)
        throw EVariantError(std::string("Variant of type (") + TypeName(v.m_type) + ") is not an array");
    return *v.m_array;
}

int Variant::DimCount() const
{
    return Array().DimCount();
}

ArrayBound Variant::Bounds(int dim) const
{
    return Array().Bound(dim);
}

void Variant::Redim(int newHigh)
{
    // Taken through the non-const Array so that the block is unshared: Redimmed moves the elements
    // out and releases the old block, which would empty the array of other holders. `own` must not
    // be used after that call.
    VariantArray& own = Array();
    Deref().m_array = own.Redimmed(newHigh);
}

Variant& Variant::At(int i)
{
    return Array().Element(i);
}

const Variant& Variant::At(int i) const
{
    return Array().Element(i);
}

Variant& Variant::At(int i, int j)
{
    return Array().Element(i, j);
}

const Variant& Variant::At(int i, int j) const
{
    return Array().Element(i, j);
}

bool Variant::operator==(const Variant& other) const
{
    const Variant& a = Deref();
    const Variant& b = other.Deref();
    // No conversion takes place: Integer 1 differs from Float 1.0, and a Date differs from a Float
    // with the same number.
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case VarType::Empty:
    case VarType::Null:
        return true;
    case VarType::Integer:
        return a.m_int == b.m_int;
    case VarType::Float:
    case VarType::Date:
        return a.m_float == b.m_float;
    case VarType::Boolean:
        return a.m_bool == b.m_bool;
    case VarType::String:
        // Compares bytes, so case matters here, unlike in SameText.
        return a.m_text.View() == b.m_text.View();
    case VarType::Dispatch:
        return a.m_dispatch == b.m_dispatch;
    case VarType::Array:
        return *a.m_array == *b.m_array;
    // Deref takes one step, so this is reached only when a target is itself a reference; such
    // variants compare as different.
    case VarType::ByRef:
        break;
    }
    return false;
}

std::string Variant::Describe() const
{
    // Works on the variant itself without Deref, so a reference stays visible, as in "ByRef ->
    // Integer 5".
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null:
    case VarType::Dispatch:
        return TypeName(m_type);
    case VarType::String:
        return std::string("String ") + QuotedStr(m_text.View());
    case VarType::Array:
        return std::string("Array ") + m_array->DescribeBounds();
    case VarType::ByRef:
        return "ByRef -> " + m_ref->Describe();
    case VarType::Date:
        // A day number that cannot be written as a date is shown as a plain number, so describing
        // a bad value does not raise an error of its own.
        try {
            return "Date " + DateTimeToStr(m_float);
        } catch (const EConvertError&) {
            return "Date " + FloatToStr(m_float); // outside the calendar
        }
    default:
        return std::string(TypeName(m_type)) + " " + AsString();
    }
}

const char* Variant::TypeName(VarType type)
{
    switch (type) {
    case VarType::Empty:
        return "Empty";
    case VarType::Null:
        return "Null";
    case VarType::Integer:
        return "Integer";
    case VarType::Float:
        return "Double";
    case VarType::Boolean:
        return "Boolean";
    case VarType::Date:
        return "Date";
    case VarType::String:
        return "String";
    case VarType::Dispatch:
        return "Dispatch";
    case VarType::Array:
        return "Array";
    case VarType::ByRef:
        return "ByRef";
    }
    return "Unknown";
}

std::string VarToStr(const Variant& value)
{
    // Deref comes first because IsClear looks only at the variant's own type; a reference to Null
    // would otherwise reach AsString and throw.
    return value.Deref().IsClear() ? std::string() : value.AsString();
}

} // namespace plat
