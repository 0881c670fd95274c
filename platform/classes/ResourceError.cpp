/*
 * Builds the message from resource before moving that string into its member, relying on the base
 * being initialized first.
 */
#include "platform/classes/ResourceError.h"

namespace plat {

EResourceError::EResourceError(TResourceErrorKind kind, std::string resource, int line, std::string token,
                               const std::string& text)
    : Exception(resource + "(" + std::to_string(line) + "): " + text)
    , m_kind(kind)
    , m_resource(std::move(resource))
    , m_line(line)
    , m_token(std::move(token))
{
}

} // namespace plat
