/*
 * Describes the enumerations of the selection panel to the run-time type system, each by its type
 * name and the names of its values.
 */
#include "controls/SelectPnlTypes.h"

namespace qvx {

using plat::TTypeInfo;

const TTypeInfo& SelectStyleTypeInfo()
{
    // The names follow the order of the enumerators: sp_Discrete, value 1, stands second. Built on
    // the first call, then shared.
    static const TTypeInfo type = TTypeInfo::Enumeration("TSelectStyle", {"sp_Range", "sp_Discrete", "sp_UserChoice"});
    return type;
}

const TTypeInfo& CheckDuplicateTypeInfo()
{
    static const TTypeInfo type =
        TTypeInfo::Enumeration("TCheckDuplicate", {"cd_None", "cd_CheckCase", "cd_CaseInsensitive"});
    return type;
}

const TTypeInfo& DateTypeTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration(
        "TDateType", {"dt_NoneCare", "dt_YYYYMMDD", "dt_MMDDYYYY", "dt_DDMMYYYY", "dt_YYMMDD", "dt_YYYMMDD"});
    return type;
}

const TTypeInfo& ValueTypeTypeInfo()
{
    static const TTypeInfo type = TTypeInfo::Enumeration(
        "TValueType", {"vt_String", "vt_Number", "vt_Date", "vt_Time", "vt_Float", "vt_OtherMask"});
    return type;
}

} // namespace qvx
