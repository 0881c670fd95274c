#include "platform/automation/WireVariant.h"

#include "platform/automation/RpcSettings.h"

#include <bit>
#include <climits>
#include <cstring>

namespace plat {

WireObjectMapper::~WireObjectMapper() = default;

namespace {

constexpr std::size_t kWireWordSize = 8;
// Keeps the walk over an array with an empty second dimension short.
constexpr std::int64_t kMaxWireDimension = 1 << 24;

void PackWord(WirePacker& packer, WireExtType type, std::uint64_t word)
{
    char bytes[kWireWordSize];
    for (std::size_t i = 0; i < kWireWordSize; ++i)
        bytes[i] = static_cast<char>((word >> (8 * (kWireWordSize - 1 - i))) & 0xFF);
    packer.pack_ext(kWireWordSize, type);
    packer.pack_ext_body(bytes, kWireWordSize);
}

std::uint64_t ReadWord(const msgpack::object_ext& ext)
{
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < kWireWordSize; ++i)
        word = (word << 8) | static_cast<unsigned char>(ext.data()[i]);
    return word;
}

class Packer {
public:
    Packer(msgpack::sbuffer& buffer, WireObjectMapper& mapper)
        : m_buffer(buffer)
        , m_packer(buffer)
        , m_mapper(mapper)
    {
    }

    void Pack(const Variant& ref, int depth)
    {
        const Variant& value = ref.Deref();
        if (depth > kMaxWireDepth)
            throw EOleError("Variant nested deeper than " + std::to_string(kMaxWireDepth) + " levels cannot be sent");
        switch (value.Type()) {
        case VarType::Empty:
            m_packer.pack_ext(0, kWireEmpty);
            break;
        case VarType::Null:
            m_packer.pack_nil();
            break;
        case VarType::Integer:
            m_packer.pack_int64(value.AsInteger());
            break;
        case VarType::Float:
            PackFloat64(value.AsFloat());
            break;
        case VarType::Boolean:
            value.AsBoolean() ? m_packer.pack_true() : m_packer.pack_false();
            break;
        case VarType::Date:
            PackWord(m_packer, kWireDate, std::bit_cast<std::uint64_t>(value.AsDate()));
            break;
        case VarType::String: {
            const std::string text = value.AsString();
            m_packer.pack_str(static_cast<std::uint32_t>(text.size()));
            m_packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
            break;
        }
        case VarType::Dispatch: {
            const DispatchRef object = value.AsDispatch();
            PackWord(m_packer, kWireObject, object ? m_mapper.ObjectToId(object) : 0);
            break;
        }
        case VarType::Array:
            PackArray(value, depth);
            break;
        case VarType::ByRef:
            throw EOleError("A by-reference variant cannot be sent inside another value");
        }
    }

private:
    // The packer's pack_double writes whole numbers as integers; a Float must stay a Float.
    void PackFloat64(double value)
    {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
        char bytes[1 + kWireWordSize];
        bytes[0] = static_cast<char>(0xcb);
        for (std::size_t i = 0; i < kWireWordSize; ++i)
            bytes[1 + i] = static_cast<char>((bits >> (8 * (kWireWordSize - 1 - i))) & 0xFF);
        m_buffer.write(bytes, sizeof bytes);
    }

    void PackArray(const Variant& value, int depth)
    {
        const int dims = value.DimCount();
        if (dims == 1 && value.LowBound(1) == 0) {
            PackItems(value, depth);
            return;
        }
        m_packer.pack_map(2);
        m_packer.pack(std::string("bounds"));
        m_packer.pack_array(static_cast<std::uint32_t>(dims));
        for (int d = 1; d <= dims; ++d) {
            m_packer.pack_array(2);
            m_packer.pack_int(value.LowBound(d));
            m_packer.pack_int(value.HighBound(d));
        }
        m_packer.pack(std::string("items"));
        PackItems(value, depth);
    }

    // Row by row: the first index changes slowest.
    void PackItems(const Variant& value, int depth)
    {
        const ArrayBound first = value.Bounds(1);
        if (value.DimCount() == 1) {
            m_packer.pack_array(static_cast<std::uint32_t>(first.Count()));
            for (int i = first.Low; i <= first.High; ++i)
                Pack(value.At(i), depth + 1);
            return;
        }
        const ArrayBound second = value.Bounds(2);
        m_packer.pack_array(static_cast<std::uint32_t>(first.Count()) * static_cast<std::uint32_t>(second.Count()));
        for (int i = first.Low; i <= first.High; ++i)
            for (int j = second.Low; j <= second.High; ++j)
                Pack(value.At(i, j), depth + 1);
    }

    msgpack::sbuffer& m_buffer;
    WirePacker m_packer;
    WireObjectMapper& m_mapper;
};

class Unpacker {
public:
    explicit Unpacker(WireObjectMapper& mapper)
        : m_mapper(mapper)
    {
    }

    Variant Unpack(const msgpack::object& object, const std::string& where, int depth)
    {
        if (depth > kMaxWireDepth)
            Fail(where, "nested deeper than " + std::to_string(kMaxWireDepth) + " levels");
        switch (object.type) {
        case msgpack::type::NIL:
            return Variant::Null();
        case msgpack::type::BOOLEAN:
            return Variant(object.via.boolean);
        case msgpack::type::POSITIVE_INTEGER:
            if (object.via.u64 > static_cast<std::uint64_t>(INT64_MAX))
                Fail(where, "integer " + std::to_string(object.via.u64) + " out of range");
            return Variant(static_cast<std::int64_t>(object.via.u64));
        case msgpack::type::NEGATIVE_INTEGER:
            return Variant(object.via.i64);
        case msgpack::type::FLOAT32:
        case msgpack::type::FLOAT64:
            return Variant(object.via.f64);
        case msgpack::type::STR:
            return Variant(std::string(object.via.str.ptr, object.via.str.size));
        case msgpack::type::BIN:
            return Variant(std::string(object.via.bin.ptr, object.via.bin.size));
        case msgpack::type::EXT:
            return UnpackExt(object.via.ext, where);
        case msgpack::type::ARRAY:
            return UnpackItems(object.via.array, {ArrayBound{0, static_cast<int>(object.via.array.size) - 1}}, where,
                               depth);
        case msgpack::type::MAP:
            return UnpackBoundedArray(object.via.map, where, depth);
        }
        Fail(where, "unknown msgpack type " + std::to_string(static_cast<int>(object.type)));
    }

private:
    [[noreturn]] static void Fail(const std::string& where, const std::string& what)
    {
        throw ERpcError("Malformed value at " + where + ": " + what);
    }

    Variant UnpackExt(const msgpack::object_ext& ext, const std::string& where)
    {
        const std::size_t expected = ext.type() == kWireEmpty ? 0 : kWireWordSize;
        if (ext.type() != kWireEmpty && ext.type() != kWireDate && ext.type() != kWireObject)
            Fail(where, "unknown extension type " + std::to_string(ext.type()));
        if (ext.size != expected)
            Fail(where, "extension type " + std::to_string(ext.type()) + " of " + std::to_string(ext.size)
                            + " bytes, expected " + std::to_string(expected));
        if (ext.type() == kWireEmpty)
            return {};
        if (ext.type() == kWireDate)
            return Variant::FromDate(std::bit_cast<double>(ReadWord(ext)));
        const std::uint64_t id = ReadWord(ext);
        return Variant(id == 0 ? DispatchRef() : m_mapper.IdToObject(id));
    }

    Variant UnpackItems(const msgpack::object_array& items, std::vector<ArrayBound> bounds, const std::string& where,
                        int depth)
    {
        Variant array = Variant::CreateArray(bounds);
        std::uint32_t k = 0;
        const ArrayBound first = bounds[0];
        const ArrayBound second = bounds.size() == 2 ? bounds[1] : ArrayBound{0, 0};
        for (int i = first.Low; i <= first.High; ++i) {
            for (int j = second.Low; j <= second.High; ++j, ++k) {
                Variant item = Unpack(items.ptr[k], where + "[" + std::to_string(k) + "]", depth + 1);
                (bounds.size() == 2 ? array.At(i, j) : array.At(i)) = std::move(item);
            }
        }
        return array;
    }

    Variant UnpackBoundedArray(const msgpack::object_map& map, const std::string& where, int depth)
    {
        const msgpack::object* boundsObject = nullptr;
        const msgpack::object* itemsObject = nullptr;
        for (std::uint32_t i = 0; i < map.size; ++i) {
            const msgpack::object& key = map.ptr[i].key;
            const std::string name
                = key.type == msgpack::type::STR ? std::string(key.via.str.ptr, key.via.str.size) : "";
            if (name == "bounds" && !boundsObject)
                boundsObject = &map.ptr[i].val;
            else if (name == "items" && !itemsObject)
                itemsObject = &map.ptr[i].val;
            else
                Fail(where, "unexpected key in array map" + (name.empty() ? std::string() : " '" + name + "'"));
        }
        if (!boundsObject || !itemsObject)
            Fail(where, "array map needs \"bounds\" and \"items\"");
        std::vector<ArrayBound> bounds = ReadBounds(*boundsObject, where + ".bounds");
        std::int64_t count = 1;
        for (const ArrayBound& bound : bounds)
            count *= static_cast<std::int64_t>(bound.High) - bound.Low + 1;
        if (itemsObject->type != msgpack::type::ARRAY || itemsObject->via.array.size != count)
            Fail(where + ".items", "expected an array of " + std::to_string(count) + " elements");
        return UnpackItems(itemsObject->via.array, std::move(bounds), where + ".items", depth);
    }

    static std::vector<ArrayBound> ReadBounds(const msgpack::object& object, const std::string& where)
    {
        if (object.type != msgpack::type::ARRAY || object.via.array.size < 1 || object.via.array.size > 2)
            Fail(where, "expected one or two [low, high] pairs");
        std::vector<ArrayBound> bounds;
        for (std::uint32_t d = 0; d < object.via.array.size; ++d) {
            const msgpack::object& pair = object.via.array.ptr[d];
            const std::string at = where + "[" + std::to_string(d) + "]";
            if (pair.type != msgpack::type::ARRAY || pair.via.array.size != 2)
                Fail(at, "expected [low, high]");
            const std::int64_t low = ReadBound(pair.via.array.ptr[0], at);
            const std::int64_t high = ReadBound(pair.via.array.ptr[1], at);
            if (high < low - 1)
                Fail(at, "high bound " + std::to_string(high) + " below low bound " + std::to_string(low));
            if (high - low + 1 > kMaxWireDimension)
                Fail(at, "more than " + std::to_string(kMaxWireDimension) + " elements in one dimension");
            bounds.push_back(ArrayBound{static_cast<int>(low), static_cast<int>(high)});
        }
        return bounds;
    }

    static std::int64_t ReadBound(const msgpack::object& object, const std::string& where)
    {
        std::int64_t value = 0;
        if (object.type == msgpack::type::POSITIVE_INTEGER && object.via.u64 <= INT_MAX)
            value = static_cast<std::int64_t>(object.via.u64);
        else if (object.type == msgpack::type::NEGATIVE_INTEGER && object.via.i64 >= INT_MIN)
            value = object.via.i64;
        else
            Fail(where, "bound is not an integer in the range of int");
        return value;
    }

    WireObjectMapper& m_mapper;
};

} // namespace

void PackVariant(msgpack::sbuffer& buffer, const Variant& value, WireObjectMapper& mapper)
{
    Packer(buffer, mapper).Pack(value, 0);
}

Variant UnpackVariant(const msgpack::object& object, WireObjectMapper& mapper, const std::string& where)
{
    return Unpacker(mapper).Unpack(object, where, 0);
}

} // namespace plat
