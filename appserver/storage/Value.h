#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace appsv::storage {

enum class ValueType : std::uint8_t { Null, Integer, Float, Text };

// One column value or statement parameter. Text holds bytes in the database
// code page, passed through unchanged on every backend.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) { }
    Value(int value) : m_value(std::int64_t { value }) { }
    Value(std::int64_t value) : m_value(value) { }
    Value(double value) : m_value(value) { }
    Value(std::string text) : m_value(std::move(text)) { }
    Value(std::string_view text) : m_value(std::string(text)) { }
    Value(const char* text) : m_value(std::string(text)) { }
    // A Boolean has no column type of its own; store "Y"/"N" or 0/1 explicitly.
    Value(bool) = delete;

    ValueType Type() const { return static_cast<ValueType>(m_value.index()); }
    bool IsNull() const { return Type() == ValueType::Null; }

    // Typed reads raise StorageError on a type mismatch. A float that holds a
    // whole number reads as an integer, an integer reads as a float.
    std::int64_t AsInteger() const;
    double AsFloat() const;
    const std::string& AsText() const;

    bool operator==(const Value& other) const = default;

    // For messages and test output, e.g. `Text 'abc'`, `Integer 5`, `Null`.
    std::string Describe() const;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> m_value;
};

using Params = std::vector<Value>;

const char* ValueTypeName(ValueType type);

} // namespace appsv::storage
