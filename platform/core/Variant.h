#pragma once

#include "platform/core/VariantText.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class IDispatch;
using DispatchRef = std::shared_ptr<IDispatch>;
class VariantArray;

enum class VarType : std::uint8_t {
    Empty,
    Null,
    Integer,
    Float,
    Boolean,
    Date, // days since 30 December 1899, fraction = time of day
    String, // bytes in the process ANSI code page
    Dispatch,
    Array,
    ByRef, // refers to a variable of the caller (by-reference argument)
};

struct ArrayBound {
    int Low = 0;
    int High = -1;
    int Count() const { return High - Low + 1; }
};

// A tagged value as it crosses to the host, its services and the application
// server. Arrays have value semantics: a copy shares its array's elements
// until either side writes to one (At or Redim of a variant that is not
// const), which gives that side elements of its own. A reference to an
// element is therefore valid for writing only until its variant is copied.
class Variant {
public:
    Variant();
    Variant(int value);
    Variant(std::int64_t value);
    Variant(long long value);
    Variant(unsigned value);
    Variant(double value);
    Variant(bool value);
    Variant(const char* text);
    Variant(std::string text);
    Variant(std::string_view text);
    Variant(DispatchRef object);
    ~Variant();

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;

    static Variant Null();
    static Variant FromDate(double days);
    // An array with the given bounds per dimension (one or two), every element empty.
    static Variant CreateArray(std::vector<ArrayBound> bounds);
    // A one-dimensional array [0..count-1], every element empty.
    static Variant CreateList(int count);
    // A one-dimensional array [0..n-1] of the given elements.
    static Variant ArrayOf(std::initializer_list<Variant> elements);
    static Variant ArrayOf(std::vector<Variant> elements);
    // A by-reference argument: the callee reads and writes `target` through it.
    static Variant Ref(Variant& target);

    VarType Type() const { return m_type; }
    bool IsEmpty() const { return m_type == VarType::Empty; }
    bool IsNull() const { return m_type == VarType::Null; }
    bool IsArray() const { return m_type == VarType::Array; }
    bool IsDispatch() const { return m_type == VarType::Dispatch; }
    bool IsByRef() const { return m_type == VarType::ByRef; }
    // Empty or null.
    bool IsClear() const { return m_type == VarType::Empty || m_type == VarType::Null; }

    // The variable a by-reference variant refers to; any other variant is itself.
    // Inline: every accessor and conversion begins here.
    Variant& Deref() { return m_type == VarType::ByRef ? *m_ref : *this; }
    const Variant& Deref() const { return m_type == VarType::ByRef ? *m_ref : *this; }

    // Conversions. Empty converts to "" / 0 / false; a text that is not a
    // number, null, arrays and dispatch references raise EConvertError.
    std::string AsString() const;
    // The bytes of a String variant where they lie, valid while it holds
    // them; raises EVariantError for any other type.
    std::string_view StringView() const;
    std::int64_t AsInteger() const;
    int AsInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    double AsDate() const;
    // Raises EVariantError when the variant holds no dispatch reference.
    DispatchRef AsDispatch() const;

    // Arrays. Dimensions are numbered from 1; a non-array raises EVariantError,
    // an index outside the bounds raises EVariantError too.
    int DimCount() const;
    ArrayBound Bounds(int dim) const;
    int LowBound(int dim) const { return Bounds(dim).Low; }
    int HighBound(int dim) const { return Bounds(dim).High; }
    // Redimensions the last dimension to end at newHigh, keeping what fits.
    void Redim(int newHigh);
    Variant& At(int i);
    const Variant& At(int i) const;
    Variant& At(int i, int j);
    const Variant& At(int i, int j) const;

    // Same type and value (arrays element by element, dispatch by identity).
    bool operator==(const Variant& other) const;

    // A short description for messages and test output, e.g. `Integer 5`.
    std::string Describe() const;
    static const char* TypeName(VarType type);

private:
    void Reset() noexcept;
    void CopyFrom(const Variant& other);
    void MoveFrom(Variant& other) noexcept;
    void CopyPlain(const Variant& other) noexcept;
    VariantArray& Array();
    const VariantArray& Array() const;

    // Only the member m_type names is alive (Float and Date use m_float;
    // Empty and Null none): rows, deltas and packets hold tens of thousands
    // of variants, and a slot per type would almost triple each one's 32 bytes.
    VarType m_type = VarType::Empty;
    union {
        bool m_bool;
        std::int64_t m_int;
        double m_float;
        VariantText m_text;
        DispatchRef m_dispatch;
        VariantArray* m_array; // shared with copies until written
        Variant* m_ref;
    };
};

// The variant as text; empty and null give "".
std::string VarToStr(const Variant& value);

} // namespace plat
