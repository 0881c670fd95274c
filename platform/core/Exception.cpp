/*
 * Builds the exceptions that carry more than a message, with an error code or a list of engine
 * errors, and throws EAbort from Abort.
 */
#include "platform/core/Exception.h"

namespace plat {

Exception::Exception(std::string message)
    : m_message(std::move(message))
{
}

Exception::~Exception() = default;

ECodedError::ECodedError(std::string message, int errorCode)
    : Exception(std::move(message))
    , m_errorCode(errorCode)
{
}

EDBEngineError::EDBEngineError(std::string message, std::vector<Entry> errors)
    : EDatabaseError(std::move(message))
    , m_errors(std::move(errors))
{
}

void Abort()
{
    throw EAbort("Operation aborted");
}

} // namespace plat
