#include "platform/core/Variant.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace plat {

// Elements of the last dimension lie next to each other, so that a row of a
// two-dimensional array is contiguous and Redim of the last dimension keeps
// each row's leading elements.
class VariantArray {
public:
    // The bounds are kept inline: an array of the packets costs one
    // allocation less, and they hold one per row and field descriptor.
    explicit VariantArray(const std::vector<ArrayBound>& bounds)
    {
        if (bounds.empty() || bounds.size() > m_bounds.size())
            throw EVariantError("Variant array must have one or two dimensions, not " + std::to_string(bounds.size()));
        std::int64_t count = 1;
        for (const ArrayBound& b : bounds)
            count *= CheckedCount(b.Low, b.High);
        CheckTotal(count);
        std::copy(bounds.begin(), bounds.end(), m_bounds.begin());
        m_dims = static_cast<std::uint8_t>(bounds.size());
        m_elements.resize(static_cast<size_t>(count));
    }

    int DimCount() const { return m_dims; }

    const ArrayBound& Bound(int dim) const
    {
        if (dim < 1 || dim > DimCount())
            throw EVariantError("Variant array has no dimension " + std::to_string(dim));
        return m_bounds[static_cast<size_t>(dim - 1)];
    }

    Variant& Element(int i)
    {
        RequireDims(1);
        return m_elements[Offset(m_bounds[0], i)];
    }

    Variant& Element(int i, int j)
    {
        RequireDims(2);
        return m_elements[Offset(m_bounds[0], i) * static_cast<size_t>(m_bounds[1].Count()) + Offset(m_bounds[1], j)];
    }

    void Redim(int newHigh)
    {
        ArrayBound& last = m_bounds[m_dims - 1];
        const auto rows = static_cast<size_t>(m_dims == 2 ? m_bounds[0].Count() : 1);
        const std::int64_t count = CheckedCount(last.Low, newHigh);
        CheckTotal(count * static_cast<std::int64_t>(rows));
        const auto oldCount = static_cast<size_t>(last.Count());
        const auto newCount = static_cast<size_t>(count);
        std::vector<Variant> resized(rows * newCount);
        const size_t kept = std::min(oldCount, newCount);
        for (size_t r = 0; r < rows; ++r) {
            for (size_t c = 0; c < kept; ++c)
                resized[r * newCount + c] = std::move(m_elements[r * oldCount + c]);
        }
        m_elements = std::move(resized);
        last.High = newHigh;
    }

    bool operator==(const VariantArray& other) const
    {
        if (m_dims != other.m_dims)
            return false;
        for (size_t d = 0; d < m_dims; ++d) {
            if (m_bounds[d].Low != other.m_bounds[d].Low || m_bounds[d].High != other.m_bounds[d].High)
                return false;
        }
        return m_elements == other.m_elements;
    }

    std::string DescribeBounds() const
    {
        std::string text = "[";
        for (size_t d = 0; d < m_dims; ++d) {
            if (d > 0)
                text += ", ";
            text += std::to_string(m_bounds[d].Low) + ".." + std::to_string(m_bounds[d].High);
        }
        return text + "]";
    }

private:
    // Far more than any call carries; bounds beyond it are corrupt, and
    // would otherwise ask for gigabytes.
    static constexpr std::int64_t MaxElements = std::int64_t(1) << 24;

    static std::int64_t CheckedCount(int low, int high)
    {
        const std::int64_t count = std::int64_t(high) - low + 1;
        if (count < 0)
            throw EVariantError("Invalid variant array bounds [" + std::to_string(low) + ".." + std::to_string(high) + "]");
        return count;
    }

    static void CheckTotal(std::int64_t count)
    {
        if (count > MaxElements)
            throw EVariantError("Variant array of " + std::to_string(count) + " elements is too large");
    }

    void RequireDims(int dims) const
    {
        if (DimCount() != dims)
            throw EVariantError("Variant array has " + std::to_string(DimCount()) + " dimension(s), indexed with " + std::to_string(dims));
    }

    static size_t Offset(const ArrayBound& bound, int index)
    {
        if (index < bound.Low || index > bound.High)
            throw EVariantError("Variant array index " + std::to_string(index) + " out of bounds [" + std::to_string(bound.Low) + ".." + std::to_string(bound.High) + "]");
        return static_cast<size_t>(index - bound.Low);
    }

    std::array<ArrayBound, 2> m_bounds{};
    std::uint8_t m_dims = 0;
    std::vector<Variant> m_elements;
};

namespace {

[[noreturn]] void CannotConvert(VarType from, const char* to, std::string_view text = {})
{
    std::string message = std::string("Could not convert variant of type (") + Variant::TypeName(from) + ") into type (" + to + ")";
    if (from == VarType::String)
        message += ": " + QuotedStr(text);
    throw EConvertError(message);
}

} // namespace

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
    if (this != &other) {
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    if (this != &other) {
        // `other` may be an element of this variant's own array, which
        // Reset destroys: take its value out first.
        Variant taken(std::move(other));
        Reset();
        MoveFrom(taken);
    }
    return *this;
}

// Both take over into a variant that holds nothing (fresh or just Reset).
void Variant::MoveFrom(Variant& other) noexcept
{
    switch (other.m_type) {
    case VarType::String: new (&m_text) VariantText(std::move(other.m_text)); break;
    case VarType::Dispatch: new (&m_dispatch) DispatchRef(std::move(other.m_dispatch)); break;
    case VarType::Array: m_array = std::exchange(other.m_array, nullptr); break;
    default: CopyPlain(other); break;
    }
    m_type = other.m_type;
    other.Reset();
}

void Variant::CopyFrom(const Variant& other)
{
    switch (other.m_type) {
    case VarType::String: new (&m_text) VariantText(other.m_text); break;
    case VarType::Dispatch: new (&m_dispatch) DispatchRef(other.m_dispatch); break;
    case VarType::Array: m_array = new VariantArray(*other.m_array); break;
    default: CopyPlain(other); break;
    }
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
    switch (m_type) {
    case VarType::String: std::destroy_at(&m_text); break;
    case VarType::Dispatch: std::destroy_at(&m_dispatch); break;
    case VarType::Array: delete m_array; break;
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
    Variant v;
    v.m_array = std::make_unique<VariantArray>(bounds).release();
    v.m_type = VarType::Array;
    return v;
}

Variant Variant::ArrayOf(std::initializer_list<Variant> elements)
{
    return ArrayOf(std::vector<Variant>(elements));
}

Variant Variant::ArrayOf(std::vector<Variant> elements)
{
    Variant v = CreateArray({ArrayBound{0, static_cast<int>(elements.size()) - 1}});
    for (size_t i = 0; i < elements.size(); ++i)
        v.At(static_cast<int>(i)) = std::move(elements[i]);
    return v;
}

Variant Variant::Ref(Variant& target)
{
    Variant v;
    v.m_type = VarType::ByRef;
    v.m_ref = &target.Deref();
    return v;
}

Variant& Variant::Deref()
{
    return m_type == VarType::ByRef ? *m_ref : *this;
}

const Variant& Variant::Deref() const
{
    return m_type == VarType::ByRef ? *m_ref : *this;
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
    default:
        CannotConvert(v.m_type, "String");
    }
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
        return v.m_bool ? -1 : 0;
    case VarType::Float:
    case VarType::Date:
        number = v.m_float;
        break;
    case VarType::String: {
        std::int64_t value = 0;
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
    if (!(rounded >= -9.2233720368547758e18 && rounded < 9.2233720368547758e18))
        throw EConvertError("Variant value " + FloatToStr(number) + " is out of the integer range");
    return static_cast<std::int64_t>(rounded);
}

int Variant::AsInt() const
{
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
        if (TryStrToFloat(v.m_text.View(), value) || TryStrToDateTime(v.m_text.View(), value))
            return value;
        CannotConvert(v.m_type, "Date", v.m_text.View());
    }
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
    return *v.m_array;
}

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
    Array().Redim(newHigh);
}

Variant& Variant::At(int i)
{
    return Array().Element(i);
}

const Variant& Variant::At(int i) const
{
    return const_cast<VariantArray&>(Array()).Element(i);
}

Variant& Variant::At(int i, int j)
{
    return Array().Element(i, j);
}

const Variant& Variant::At(int i, int j) const
{
    return const_cast<VariantArray&>(Array()).Element(i, j);
}

bool Variant::operator==(const Variant& other) const
{
    const Variant& a = Deref();
    const Variant& b = other.Deref();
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
        return a.m_text.View() == b.m_text.View();
    case VarType::Dispatch:
        return a.m_dispatch == b.m_dispatch;
    case VarType::Array:
        return *a.m_array == *b.m_array;
    case VarType::ByRef:
        break;
    }
    return false;
}

std::string Variant::Describe() const
{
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
    return value.Deref().IsClear() ? std::string() : value.AsString();
}

} // namespace plat
