#include "platform/db/DeltaReader.h"

namespace plat {

namespace {

// The very list accepted last: a connection that keeps the lists it
// receives hands the same descriptors on as a copy sharing their elements.
bool SameList(const Variant& a, const Variant& b)
{
    return IsList(a) && IsList(b) && ListCount(a) > 0 && ListCount(a) == ListCount(b) && &a.At(0) == &b.At(0);
}

} // namespace

TDeltaReader::TDeltaReader(Acceptance accepts)
    : m_accepts(std::move(accepts))
{
}

const Variant* TDeltaReader::Rows(const Variant& delta)
{
    const Variant& rows = DeltaRows(delta);
    const Variant& descriptors = delta.At(1);
    const bool known = !m_accepted.IsEmpty() && (SameList(descriptors, m_accepted) || descriptors == m_accepted);
    if (!known && !m_accepts(DecodeFields(descriptors)))
        return nullptr;
    // Equal ones are kept instead: the connection may hand on these very ones again.
    m_accepted = descriptors;
    return &rows;
}

} // namespace plat
