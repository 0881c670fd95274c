/*
 * Orders two variants by the rank of their types first and by their contents only when the ranks
 * agree.
 */
#include "platform/db/ValueCompare.h"

#include "platform/core/StrUtils.h"

namespace plat {

namespace {

int Rank(const Variant& v)
{
    switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: return 0;
    case VarType::Integer:
    case VarType::Float:
    case VarType::Boolean:
    case VarType::Date: return 1;
    case VarType::String: return 2;
    default: return 3;
    }
}

template <class T>
int Compare3(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int CompareValues(const Variant& a, const Variant& b, bool caseInsensitive)
{
    const Variant& x = a.Deref();
    const Variant& y = b.Deref();
    const int rank = Rank(x);
    // The number 10 and the text "9" have ranks 1 and 2, so the result is -1 and neither is
    // converted.
    if (rank != Rank(y))
        return Compare3(rank, Rank(y));
    switch (rank) {
    case 1:
        if (x.Type() == VarType::Integer && y.Type() == VarType::Integer)
            return Compare3(x.AsInteger(), y.AsInteger());
        // Mixed numeric types meet as floating point: Integer 2 against Float 2.5 gives -1.
        return Compare3(x.AsFloat(), y.AsFloat());
    case 2:
        if (caseInsensitive)
            return CompareText(x.AsString(), y.AsString());
        return Compare3(x.AsString(), y.AsString());
    default:
        // Reached for ranks 0 and 3, so empty equals null.
        return 0;
    }
}

} // namespace plat
