#pragma once

#include <msgpack.hpp>

#include "platform/automation/WireReader.h"
#include "platform/automation/WireRepeats.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>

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
    // The lists the connection keeps of what this side sends and receives;
    // none unless the connection keeps them.
    virtual WireRepeats* SentRepeats() { return nullptr; }
    virtual WireRepeats* ReceivedRepeats() { return nullptr; }
};

// The bytes of a message being written. A frame is written in one piece:
// its header first, then the message, so nothing is copied to send it.
struct WireBuffer {
    std::string Bytes;
    void write(const char* data, std::size_t size) { Bytes.append(data, size); }
};

using WirePacker = msgpack::packer<WireBuffer>;

// A by-reference variant travels as the value it refers to.
// Appends to the buffer, so packers of the same buffer may write before and after.
void PackVariant(WireBuffer& buffer, const Variant& value, WireObjectMapper& mapper);
// Reads one value at the reader's position, which CheckWireValue (or the
// message reader) has walked already; raises ERpcError naming `where`
// (e.g. "args[2]") and the offending element.
Variant ReadVariant(WireReader& reader, WireObjectMapper& mapper, const std::string& where);
// Exactly one value: checked, read, and nothing after it.
Variant UnpackVariant(std::string_view bytes, WireObjectMapper& mapper, const std::string& where);

} // namespace plat
