#pragma once

#include "platform/core/Variant.h"
#include "platform/db/DataPacket.h"

#include <functional>
#include <vector>

namespace plat {

// Reads the deltas sent to one provider. A client sends the same field
// descriptors with every delta (the ones it keeps); those the provider
// accepted last are kept here, and a delta that carries them again is taken
// after comparing them in place, without making them into fields and
// checking those once more.
class TDeltaReader {
public:
    // Whether a delta's fields are those the provider serves.
    using Acceptance = std::function<bool(const std::vector<TPacketField>&)>;

    explicit TDeltaReader(Acceptance accepts);

    // The delta's rows, or nullptr when its fields are not accepted. A
    // malformed delta raises EDatabaseError, as ReadDeltaPacket.
    const Variant* Rows(const Variant& delta);

private:
    Acceptance m_accepts;
    Variant m_accepted; // the descriptors accepted last
};

} // namespace plat
