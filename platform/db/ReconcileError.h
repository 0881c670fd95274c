#pragma once

#include "platform/core/Exception.h"

namespace plat {

// A row the provider refused: its error code and the provider's message.
class EReconcileError : public EDatabaseError {
public:
    EReconcileError(std::string message, int errorCode)
        : EDatabaseError(std::move(message))
        , m_errorCode(errorCode)
    {
    }
    const char* ClassName() const override { return "EReconcileError"; }
    int ErrorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

} // namespace plat
