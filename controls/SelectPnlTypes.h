#pragma once

#include "platform/rtti/Method.h"
#include "platform/rtti/TypeInfo.h"

#include <cstdint>

namespace plat {
class TListItem;
enum class TItemChange;
}

namespace qvx {

// Names and order are part of the stored form format.
enum class TSelectStyle : std::uint8_t { sp_Range, sp_Discrete, sp_UserChoice };
enum class TCheckDuplicate : std::uint8_t { cd_None, cd_CheckCase, cd_CaseInsensitive };
enum class TDateType : std::uint8_t { dt_NoneCare, dt_YYYYMMDD, dt_MMDDYYYY, dt_DDMMYYYY, dt_YYMMDD, dt_YYYMMDD };
enum class TValueType : std::uint8_t { vt_String, vt_Number, vt_Date, vt_Time, vt_Float, vt_OtherMask };

const plat::TTypeInfo& SelectStyleTypeInfo(); // "TSelectStyle"
const plat::TTypeInfo& CheckDuplicateTypeInfo(); // "TCheckDuplicate"
const plat::TTypeInfo& DateTypeTypeInfo(); // "TDateType"
const plat::TTypeInfo& ValueTypeTypeInfo(); // "TValueType"

// (the panel, the control the lookup is for)
using TOpenWinClickEvent = plat::TEvent<plat::TObject*, plat::TObject*>;
// (the button, in/out Accept)
using TDeleteClickEvent = plat::TEvent<plat::TObject*, bool&>;
// (the panel, the current style, in/out the new style, in/out Accept)
using TStyleChangingEvent = plat::TEvent<plat::TObject*, TSelectStyle, TSelectStyle&, bool&>;
// (the panel, the old style, the new style)
using TStyleChangeEvent = plat::TEvent<plat::TObject*, TSelectStyle, TSelectStyle>;
// (the list view, the item, its index, whether it is selected)
using TListViewSelectItemEvent = plat::TEvent<plat::TObject*, plat::TListItem*, int, bool>;
// (the list view, the item, what changed)
using TListViewDataChangeEvent = plat::TEvent<plat::TObject*, plat::TListItem*, plat::TItemChange>;
// (the list view, the item, what is about to change, in/out AllowChange)
using TListViewDataChangingEvent = plat::TEvent<plat::TObject*, plat::TListItem*, plat::TItemChange, bool&>;

} // namespace qvx
