#pragma once

#include "platform/core/Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

enum class DispatchKind : std::uint8_t {
    Method,
    PropertyGet,
    PropertyPut, // the new value is the last argument
};

// A late-bound automation object: members are reached by name, which matches
// without regard to case. Arguments arrive in call order; a by-reference
// argument is a Variant::Ref that the object may write through.
class IDispatch : public std::enable_shared_from_this<IDispatch> {
public:
    virtual ~IDispatch();
    // Raises EOleError for an unknown member or a wrong argument count.
    virtual Variant Invoke(const std::string& member, DispatchKind kind, std::vector<Variant>& args) = 0;
};

} // namespace plat
