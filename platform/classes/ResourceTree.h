#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct TResourceProperty;

// A collection item: `item ... end`.
struct TResourceItem {
    int Line = 0;
    std::vector<TResourceProperty> Properties;
};

// A property value as written in a form resource. Token is the value's
// first token as it stands in the text, for error messages.
struct TResourceValue {
    enum class TKind : std::uint8_t { Integer, Float, String, Identifier, Set, List, Collection, Binary };

    TKind Kind = TKind::Integer;
    int Line = 0;
    std::string Token;
    std::int64_t Integer = 0;
    double Float = 0;
    // String (in the process ANSI code page) or Identifier.
    std::string Text;
    // Set members.
    std::vector<std::string> Members;
    // List elements.
    std::vector<TResourceValue> Elements;
    std::vector<TResourceItem> Items;
    std::vector<std::uint8_t> Bytes;
};

struct TResourceProperty {
    int Line = 0;
    // Possibly dotted: Font.Name, Glyph.Data.
    std::string Name;
    TResourceValue Value;
};

// `object Name: TClass ... end`, `inherited ...` or `inline ...`.
struct TResourceObject {
    enum class TKind : std::uint8_t { Object, Inherited, Inline };

    TKind Kind = TKind::Object;
    int Line = 0;
    std::string Name;
    std::string ClassName;
    // The position given as `[n]` after the class name, or -1.
    int Position = -1;
    std::vector<TResourceProperty> Properties;
    std::vector<TResourceObject> Children;
};

} // namespace plat
