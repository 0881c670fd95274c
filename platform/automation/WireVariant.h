#pragma once

#include <msgpack.hpp>

#include "platform/core/Variant.h"

#include <cstdint>
#include <string>

namespace plat {

// How variants travel in msgpack (docs/automation.md has the table):
// nil = Null, bool, int = Integer, float = Float, str = String (the ANSI
// bytes as they are), ext 1 = Empty, ext 2 = Date, ext 3 = object id, a
// plain array = a one-dimensional array from 0, a map {"bounds", "items"}
// = any other array.
enum WireExtType : std::int8_t {
    kWireEmpty = 1,
    kWireDate = 2,
    kWireObject = 3,
};

// Deeper nesting than this is refused on both sides.
constexpr int kMaxWireDepth = 32;

// Turns automation objects into object ids and back; each side of a
// connection has its own. Id 0 is the null reference and never reaches it.
class WireObjectMapper {
public:
    virtual ~WireObjectMapper();
    virtual std::uint64_t ObjectToId(const DispatchRef& object) = 0;
    // Raises EOleError for an id it does not know.
    virtual DispatchRef IdToObject(std::uint64_t id) = 0;
};

using WirePacker = msgpack::packer<msgpack::sbuffer>;

// A by-reference variant travels as the value it refers to.
// Appends to the buffer, so packers of the same buffer may write before and after.
void PackVariant(msgpack::sbuffer& buffer, const Variant& value, WireObjectMapper& mapper);
// Raises ERpcError naming `where` (e.g. "args[2]") and the offending element.
Variant UnpackVariant(const msgpack::object& object, WireObjectMapper& mapper, const std::string& where);

} // namespace plat
