#pragma once

#include "platform/core/Variant.h"
#include "platform/db/DbTypes.h"

#include <string>
#include <vector>

namespace plat {

// Data packets are the variants that carry rows between a client dataset
// and its provider (docs/data-packets.md): a data packet with the provider's
// rows, a delta with the client's changes, and an error list answering an
// apply. They are plain variant arrays so that late-bound calls carry them.

enum TPacketFieldFlag : int {
    pfRequired = 1,
    pfReadOnly = 2,
    pfInKey = 4, // identifies the row when the provider applies a change
    pfHidden = 8,
};

struct TPacketField {
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    int Flags = 0;
    std::vector<TPacketField> Children; // the detail's fields of a dataset field
};

inline constexpr const char* kDataPacketTag = "QVXDATA1";
inline constexpr const char* kDeltaPacketTag = "QVXDELTA1";

// One delta row as read from a packet; the values stay in the packet.
struct TDeltaRow {
    int RowId = 0;
    TUpdateStatus Status = usUnmodified;
    const Variant* OldValues = nullptr; // list of the row as read; empty for an inserted row
    const Variant* NewValues = nullptr; // list of the row now; empty for a deleted row
};

struct TReconcileInfo {
    int RowId = 0;
    int ErrorCode = 0;
    std::string Message;
    Variant CurValues; // the provider's row now; empty when it has none
};

Variant EncodeFields(const std::vector<TPacketField>& fields);
// Whether descriptors are exactly what EncodeFields(fields) gives, so that a
// list encoded once may stand for the fields again.
bool EncodesFields(const Variant& descriptors, const std::vector<TPacketField>& fields);
// Raises EDatabaseError naming the element that is malformed.
std::vector<TPacketField> DecodeFields(const Variant& descriptors);

// A one-dimensional array [0..count-1]: the shape of rows and row lists.
Variant MakeList(int count);
bool IsList(const Variant& value);
// The elements of a list; 0 for anything else.
int ListCount(const Variant& list);

Variant MakeDataPacket(const std::vector<TPacketField>& fields, Variant rows);
// Checks the tag and the shape; answers the rows inside the packet.
const Variant& ReadDataPacket(const Variant& packet, std::vector<TPacketField>& fields);
// The same for a packet whose rows the caller takes apart.
Variant& ReadDataPacket(Variant& packet, std::vector<TPacketField>& fields);

// The descriptors as EncodeFields gives them; a kept list goes in shared, uncopied.
Variant MakeDeltaPacket(Variant descriptors, Variant deltaRows);
const Variant& ReadDeltaPacket(const Variant& packet, std::vector<TPacketField>& fields);
// Checks the tag and the shape of a delta and answers its rows, leaving its
// descriptors (packet.At(1)) unread.
const Variant& DeltaRows(const Variant& packet);
Variant EncodeDeltaRow(int rowId, TUpdateStatus status, Variant oldValues, Variant newValues);
// The view refers into row, which must outlive it.
TDeltaRow DecodeDeltaRow(const Variant& row, int columnCount);

Variant EncodeReconcileList(const std::vector<TReconcileInfo>& errors);
std::vector<TReconcileInfo> DecodeReconcileList(const Variant& list);

} // namespace plat
