/*
 * Reads a variant value as the type the caller asks for, converting between numbers where the
 * rules allow it and raising a Usage error otherwise. Text is never parsed as a number, and Null
 * never reads as zero or as an empty string.
 */
#include "appserver/storage/Value.h"

#include "appserver/storage/StorageError.h"

#include <cmath>
#include <cstdio>

namespace appsv::storage {

namespace {

[[noreturn]] void Mismatch(const Value& value, ValueType wanted)
{
    throw StorageError(StorageErrorKind::Usage,
        std::string("column value is ") + value.Describe() + ", not " + ValueTypeName(wanted));
}

} // namespace

const char* ValueTypeName(ValueType type)
{
    switch (type) {
    case ValueType::Null: return "Null";
    case ValueType::Integer: return "Integer";
    case ValueType::Float: return "Float";
    case ValueType::Text: return "Text";
    }
    return "?";
}

std::int64_t Value::AsInteger() const
{
    if (auto* i = std::get_if<std::int64_t>(&m_value))
        return *i;
    // 5.0 reads as 5, while 5.5 falls through to Mismatch. NaN fails the first comparison because
    // it differs from itself, and the infinities fail the range check.
    if (auto* f = std::get_if<double>(&m_value)) {
        // 2^63 itself is out of range; every double below it converts exactly.
        constexpr double limit = 9223372036854775808.0;
        if (std::trunc(*f) == *f && *f >= -limit && *f < limit)
            return static_cast<std::int64_t>(*f);
    }
    Mismatch(*this, ValueType::Integer);
}

double Value::AsFloat() const
{
    if (auto* f = std::get_if<double>(&m_value))
        return *f;
    // Above 2^53 this may round: 9007199254740993 reads as 9007199254740992.0.
    if (auto* i = std::get_if<std::int64_t>(&m_value))
        return static_cast<double>(*i);
    Mismatch(*this, ValueType::Float);
}

const std::string& Value::AsText() const
{
    if (auto* s = std::get_if<std::string>(&m_value))
        return *s;
    Mismatch(*this, ValueType::Text);
}

std::string Value::Describe() const
{
    switch (Type()) {
    case ValueType::Null: return "Null";
    case ValueType::Integer: return "Integer " + std::to_string(std::get<std::int64_t>(m_value));
    case ValueType::Float: {
        char buf[40];
        // Seventeen significant digits tell any two doubles apart, so 0.1 shows as
        // 0.10000000000000001. The longest result, about 30 characters, fits the buffer.
        std::snprintf(buf, sizeof buf, "Float %.17g", std::get<double>(m_value));
        return buf;
    }
    case ValueType::Text: return "Text '" + std::get<std::string>(m_value) + "'";
    }
    return "?";
}

} // namespace appsv::storage
