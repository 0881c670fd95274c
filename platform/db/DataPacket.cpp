/*
 * Builds and takes apart the variant lists that carry rows, deltas and error lists. A data or
 * delta packet is a list of three: tag, field descriptors, rows; MakePacket writes that shape, and
 * RequireTag and ReadPacket check it on the way in. Descriptors nest, since the encoding pair and
 * the decoding pair each call one another for child fields. The packet and delta readers answer
 * references or pointers into the packet, so it must outlive them. A wrong shape ends in
 * EDatabaseError through Malformed.
 */
#include "platform/db/DataPacket.h"

#include "platform/core/Exception.h"

#include <optional>

namespace plat {

namespace {

constexpr const char* kDeltaRowsWhere = "element 2 (delta rows)";

// The place goes before the fault: where "row 2" and what "has 3 values for 4 fields" read
// "Malformed data packet: row 2 has 3 values for 4 fields".
[[noreturn]] void Malformed(const std::string& what, const std::string& where)
{
    throw EDatabaseError("Malformed data packet: " + where + " " + what);
}

void RequireList(const Variant& value, const std::string& where)
{
    if (!IsList(value))
        Malformed("is not a list (" + value.Describe() + ")", where);
}

void RequireTag(const Variant& packet, const char* tag)
{
    RequireList(packet, "packet");
    // The count is settled before At(0), so a short list is reported as such and not reached into.
    if (ListCount(packet) != 3)
        Malformed("has " + std::to_string(ListCount(packet)) + " elements instead of 3", "packet");
    const Variant& first = packet.At(0);
    if (first.Type() != VarType::String || first.AsString() != tag)
        Malformed("is " + first.Describe() + ", not the tag \"" + tag + "\"", "element 0");
}

Variant MakePacket(const char* tag, Variant descriptors, Variant rows)
{
    Variant packet = MakeList(3);
    packet.At(0) = tag;
    packet.At(1) = std::move(descriptors);
    packet.At(2) = std::move(rows);
    return packet;
}

const Variant& ReadPacket(const char* tag, const Variant& packet, std::vector<TPacketField>& fields, const char* rowsWhere)
{
    RequireTag(packet, tag);
    fields = DecodeFields(packet.At(1));
    // Only the outer list is checked here; the rows themselves are left to ReadDataPacket and
    // DecodeDeltaRow.
    RequireList(packet.At(2), rowsWhere);
    return packet.At(2);
}

Variant EncodeField(const TPacketField& field)
{
    Variant descriptor = MakeList(5);
    descriptor.At(0) = field.Name;
    descriptor.At(1) = FieldTypeName(field.DataType);
    descriptor.At(2) = field.Size;
    descriptor.At(3) = field.Flags;
    // Without children the fifth element stays as MakeList made it, and EncodesField expects to
    // find it empty.
    if (!field.Children.empty())
        descriptor.At(4) = EncodeFields(field.Children);
    return descriptor;
}

bool IsText(const Variant& value, std::string_view text)
{
    return value.Type() == VarType::String && value.StringView() == text;
}

bool IsInteger(const Variant& value, int number)
{
    return value.Type() == VarType::Integer && value.AsInteger() == number;
}

// Compares in place, making no variant: a kept list is checked at every delta.
bool EncodesField(const Variant& descriptor, const TPacketField& field)
{
    // The count comes first, so the At calls run only on a list of five; a value that is no list
    // counts 0 and fails here.
    return ListCount(descriptor) == 5 && IsText(descriptor.At(0), field.Name)
           && IsText(descriptor.At(1), FieldTypeName(field.DataType)) && IsInteger(descriptor.At(2), field.Size)
           && IsInteger(descriptor.At(3), field.Flags)
           && (field.Children.empty() ? descriptor.At(4).IsEmpty() : EncodesFields(descriptor.At(4), field.Children));
}

// The place is named only when something is wrong there: a delta's
// descriptors are read at every apply.
TPacketField DecodeField(const Variant& descriptor, int index)
{
    const auto where = [index] { return "field descriptor " + std::to_string(index); };
    if (!IsList(descriptor))
        Malformed("is not a list (" + descriptor.Describe() + ")", where());
    if (ListCount(descriptor) != 5)
        Malformed("has " + std::to_string(ListCount(descriptor)) + " elements instead of 5", where());
    TPacketField field;
    if (descriptor.At(0).Type() != VarType::String || descriptor.At(0).StringView().empty())
        Malformed("has no field name (" + descriptor.At(0).Describe() + ")", where());
    field.Name = descriptor.At(0).StringView();
    // An Exception from these conversions is raised again with the field's name and place added.
    try {
        field.DataType = FieldTypeFromName(descriptor.At(1).AsString());
        field.Size = descriptor.At(2).AsInt();
        field.Flags = descriptor.At(3).AsInt();
    } catch (const Exception& e) {
        Malformed("(field " + field.Name + "): " + e.Message(), where());
    }
    // A dataset field must bring a list of children, so a clear element is refused there; the
    // other types may leave it clear.
    if (field.DataType == ftDataSet || !descriptor.At(4).IsClear())
        field.Children = DecodeFields(descriptor.At(4));
    return field;
}

} // namespace

Variant MakeList(int count)
{
    return Variant::CreateList(count);
}

namespace {

// A list's one dimension, or none for any other value; asked once per list,
// as packets are read list by list.
std::optional<ArrayBound> ListBounds(const Variant& value)
{
    if (!value.IsArray() || value.DimCount() != 1)
        return std::nullopt;
    const ArrayBound bounds = value.Bounds(1);
    // A list starts at 0, so an array [1..3] is no list: the loops here index from 0 to count - 1.
    return bounds.Low == 0 ? std::optional(bounds) : std::nullopt;
}

} // namespace

bool IsList(const Variant& value)
{
    return ListBounds(value).has_value();
}

int ListCount(const Variant& list)
{
    // The 0 for a non-list lets one comparison refuse both a wrong shape and a wrong length, as
    // DecodeDeltaRow does, as long as the wanted count is not 0 itself.
    const std::optional<ArrayBound> bounds = ListBounds(list);
    return bounds ? bounds->Count() : 0;
}

Variant EncodeFields(const std::vector<TPacketField>& fields)
{
    Variant list = MakeList(static_cast<int>(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i)
        list.At(static_cast<int>(i)) = EncodeField(fields[i]);
    return list;
}

bool EncodesFields(const Variant& descriptors, const std::vector<TPacketField>& fields)
{
    const std::optional<ArrayBound> bounds = ListBounds(descriptors);
    // Equal lengths let the loop index both sides with one i; order matters too, since fields are
    // compared by position.
    if (!bounds || bounds->Count() != static_cast<int>(fields.size()))
        return false;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!EncodesField(descriptors.At(static_cast<int>(i)), fields[i]))
            return false;
    }
    return true;
}

std::vector<TPacketField> DecodeFields(const Variant& descriptors)
{
    RequireList(descriptors, "field descriptors");
    std::vector<TPacketField> fields;
    fields.reserve(static_cast<size_t>(ListCount(descriptors)));
    for (int i = 0; i < ListCount(descriptors); ++i)
        fields.push_back(DecodeField(descriptors.At(i), i));
    return fields;
}

Variant MakeDataPacket(const std::vector<TPacketField>& fields, Variant rows)
{
    return MakePacket(kDataPacketTag, EncodeFields(fields), std::move(rows));
}

const Variant& ReadDataPacket(const Variant& packet, std::vector<TPacketField>& fields)
{
    const Variant& rows = ReadPacket(kDataPacketTag, packet, fields, "element 2 (rows)");
    // Once this loop has passed, a row can be indexed by a field's position in fields without a
    // further check.
    for (int i = 0; i < ListCount(rows); ++i) {
        const Variant& row = rows.At(i);
        RequireList(row, "row " + std::to_string(i));
        if (ListCount(row) != static_cast<int>(fields.size()))
            Malformed("has " + std::to_string(ListCount(row)) + " values for " + std::to_string(fields.size()) + " fields", "row " + std::to_string(i));
    }
    return rows;
}

Variant& ReadDataPacket(Variant& packet, std::vector<TPacketField>& fields)
{
    // The cast picks the const overload; without it this would call itself without end.
    ReadDataPacket(static_cast<const Variant&>(packet), fields);
    return packet.At(2); // a shared packet gets rows of its own here, before the caller takes them apart
}

Variant MakeDeltaPacket(Variant descriptors, Variant deltaRows)
{
    return MakePacket(kDeltaPacketTag, std::move(descriptors), std::move(deltaRows));
}

const Variant& ReadDeltaPacket(const Variant& packet, std::vector<TPacketField>& fields)
{
    return ReadPacket(kDeltaPacketTag, packet, fields, kDeltaRowsWhere);
}

const Variant& DeltaRows(const Variant& packet)
{
    RequireTag(packet, kDeltaPacketTag);
    RequireList(packet.At(2), kDeltaRowsWhere);
    return packet.At(2);
}

Variant EncodeDeltaRow(int rowId, TUpdateStatus status, Variant oldValues, Variant newValues)
{
    Variant encoded = MakeList(4);
    encoded.At(0) = rowId;
    encoded.At(1) = static_cast<int>(status);
    encoded.At(2) = std::move(oldValues);
    encoded.At(3) = std::move(newValues);
    return encoded;
}

// Reads one row in place, copying no values. With columnCount 3, an inserted row needs 3 new
// values and may leave the old ones empty, a deleted row needs 3 old values and may leave the new
// ones empty, and the other statuses need both lists.
TDeltaRow DecodeDeltaRow(const Variant& encoded, int columnCount)
{
    RequireList(encoded, "delta row");
    if (ListCount(encoded) != 4)
        Malformed("has " + std::to_string(ListCount(encoded)) + " elements instead of 4", "delta row");
    TDeltaRow row;
    // The types are tested rather than converted, so a row id given as text is refused.
    if (encoded.At(0).Type() != VarType::Integer || encoded.At(1).Type() != VarType::Integer)
        Malformed("has no integer row id and status (" + encoded.At(0).Describe() + ", " + encoded.At(1).Describe() + ")", "delta row");
    row.RowId = encoded.At(0).AsInt();
    const int status = encoded.At(1).AsInt();
    const std::string where = "delta row " + std::to_string(row.RowId);
    // Tested as an integer before the cast, so Status can only hold a value from usUnmodified to
    // usDeleted.
    if (status < usUnmodified || status > usDeleted)
        Malformed("has the unknown update status " + std::to_string(status), where);
    row.Status = static_cast<TUpdateStatus>(status);
    // Both pointers are set whatever the status; the side the status does not need is unchecked,
    // so look at Status before indexing it.
    row.OldValues = &encoded.At(2);
    row.NewValues = &encoded.At(3);
    const bool needsOld = row.Status != usInserted;
    const bool needsNew = row.Status != usDeleted;
    if (needsOld && ListCount(*row.OldValues) != columnCount)
        Malformed("has no original values for its " + std::to_string(columnCount) + " fields", where);
    if (needsNew && ListCount(*row.NewValues) != columnCount)
        Malformed("has no new values for its " + std::to_string(columnCount) + " fields", where);
    return row;
}

Variant EncodeReconcileList(const std::vector<TReconcileInfo>& errors)
{
    Variant list = MakeList(static_cast<int>(errors.size()));
    for (size_t i = 0; i < errors.size(); ++i) {
        Variant entry = MakeList(4);
        entry.At(0) = errors[i].RowId;
        entry.At(1) = errors[i].ErrorCode;
        entry.At(2) = errors[i].Message;
        entry.At(3) = errors[i].CurValues;
        list.At(static_cast<int>(i)) = std::move(entry);
    }
    return list;
}

std::vector<TReconcileInfo> DecodeReconcileList(const Variant& list)
{
    std::vector<TReconcileInfo> errors;
    // A clear value stands for no errors, just as an empty list does.
    if (list.IsClear())
        return errors;
    RequireList(list, "error list");
    for (int i = 0; i < ListCount(list); ++i) {
        const Variant& entry = list.At(i);
        const std::string where = "error " + std::to_string(i);
        RequireList(entry, where);
        if (ListCount(entry) != 4)
            Malformed("has " + std::to_string(ListCount(entry)) + " elements instead of 4", where);
        // The fourth element, the provider's current row, is passed on unchecked, so its reader
        // must test its shape.
        if (entry.At(0).Type() != VarType::Integer || entry.At(1).Type() != VarType::Integer || entry.At(2).Type() != VarType::String)
            Malformed("needs an integer row id and code and a text message", where);
        errors.push_back({entry.At(0).AsInt(), entry.At(1).AsInt(), entry.At(2).AsString(), entry.At(3)});
    }
    return errors;
}

} // namespace plat
