#pragma once

#include <exception>
#include <string>
#include <vector>

namespace plat {

// Root of the platform's exceptions. The message is a byte string in the
// process ANSI code page; ClassName() names the exception class as the
// framework's error reports print it.
class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    ~Exception() override;

    const std::string& Message() const { return m_message; }
    void SetMessage(std::string message) { m_message = std::move(message); }
    virtual const char* ClassName() const { return "Exception"; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

#define PLAT_DECLARE_EXCEPTION(Name, Base)                                  \
    class Name : public Base {                                              \
    public:                                                                 \
        using Base::Base;                                                   \
        const char* ClassName() const override { return #Name; }           \
    }

// Ends the current user action without a further message.
PLAT_DECLARE_EXCEPTION(EAbort, Exception);
PLAT_DECLARE_EXCEPTION(EConvertError, Exception);
PLAT_DECLARE_EXCEPTION(EVariantError, Exception);
PLAT_DECLARE_EXCEPTION(ERegistryException, Exception);
PLAT_DECLARE_EXCEPTION(EListError, Exception);
PLAT_DECLARE_EXCEPTION(EDatabaseError, Exception);
// A failed late-bound call: unknown member, wrong arguments, or an error the
// object or its server reported.
PLAT_DECLARE_EXCEPTION(EOleError, Exception);

// An error with the numeric code of the failed operation.
class ECodedError : public Exception {
public:
    ECodedError(std::string message, int errorCode);
    int ErrorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

PLAT_DECLARE_EXCEPTION(EInOutError, ECodedError);
PLAT_DECLARE_EXCEPTION(EWin32Error, ECodedError);

// A database-engine failure: one entry per error the engine reported.
class EDBEngineError : public EDatabaseError {
public:
    struct Entry {
        int ErrorCode = 0;
        std::string Message;
    };

    EDBEngineError(std::string message, std::vector<Entry> errors);
    const char* ClassName() const override { return "EDBEngineError"; }
    const std::vector<Entry>& Errors() const { return m_errors; }

private:
    std::vector<Entry> m_errors;
};

// Raises the silent abort.
[[noreturn]] void Abort();

} // namespace plat
