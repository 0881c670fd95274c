#include "platform/db/DeltaReader.h"

namespace plat {

TDeltaReader::TDeltaReader(Acceptance accepts)
    : m_accepts(std::move(accepts))
{
}

const Variant* TDeltaReader::Rows(const Variant& delta)
{
    const Variant& rows = DeltaRows(delta);
    const Variant& descriptors = delta.At(1);
    if (!m_accepted.IsEmpty() && descriptors == m_accepted)
        return &rows;
    if (!m_accepts(DecodeFields(descriptors)))
        return nullptr;
    m_accepted = descriptors;
    return &rows;
}

} // namespace plat
