#pragma once

#include "platform/classes/Alignment.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

class TTypeInfo;

enum TDataSetState : std::uint8_t {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsCalcFields, // OnCalcFields is running: only calculated fields may be written
};

// The order is the wire order of data packets (docs/data-packets.md names them).
enum TFieldType : std::uint8_t {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
};

enum TFieldKind : std::uint8_t { fkData, fkCalculated, fkLookup, fkAggregate };

enum TUpdateStatus : std::uint8_t { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateKind : std::uint8_t { ukModify, ukInsert, ukDelete };
enum TReconcileAction : std::uint8_t { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };
enum TDataAction : std::uint8_t { daFail, daAbort, daRetry };

// How data links hear of a dataset's changes.
enum TDataEvent : std::uint8_t {
    deFieldChange, // a field of the current record changed (info: the field)
    deRecordChange, // the current record's values changed as a whole
    deDataSetChange, // rows, order or state changed: show everything again
    deDataSetScroll, // the cursor moved
    deLayoutChange, // fields were added, removed or shown
    deUpdateRecord, // links write pending control values into the record
    deUpdateState, // the dataset's state changed
    deCheckBrowseMode, // links finish pending input before the cursor moves
    deFocusControl, // the control bound to the field (info) takes the focus
};

const char* FieldTypeName(TFieldType type);
// Raises EDatabaseError for an unknown name.
TFieldType FieldTypeFromName(std::string_view name);

// Type information of the enumerations that datasets and fields publish.
const TTypeInfo& FieldKindTypeInfo();

} // namespace plat
