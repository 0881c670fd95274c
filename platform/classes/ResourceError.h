#pragma once

#include "platform/core/Exception.h"

#include <string>

namespace plat {

enum class TResourceErrorKind : std::uint8_t {
    Syntax,
    UnknownClass,
    UnknownProperty,
    UnknownMethod,
    // An inherited object whose ancestor resource holds no such component.
    UnknownComponent,
    // A component reference that names no component after the whole tree.
    UnresolvedReference,
    BadValue,
};

// A form resource that cannot be read. The message reads
// "RESOURCE(LINE): TEXT", and TEXT quotes the offending token.
class EResourceError : public Exception {
public:
    EResourceError(TResourceErrorKind kind, std::string resource, int line, std::string token,
                   const std::string& text);
    const char* ClassName() const override { return "EResourceError"; }

    TResourceErrorKind Kind() const { return m_kind; }
    const std::string& Resource() const { return m_resource; }
    int Line() const { return m_line; }
    const std::string& Token() const { return m_token; }

private:
    TResourceErrorKind m_kind;
    std::string m_resource;
    int m_line;
    std::string m_token;
};

} // namespace plat
