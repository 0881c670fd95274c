// The module's two entries, found by platform/automation/RpcTls.cpp.
#include "platform/automation/tls/AsioTlsContext.h"

#include <type_traits>

// Ownership passes to the caller through the raw pointer; an ERpcError from loading passes
// through.
extern "C" plat::IRpcTlsContext* qvx_TlsClientContext(const std::string& trustFile)
{
    return plat::AsioTlsContext::Client(trustFile).release();
}

extern "C" plat::IRpcTlsContext* qvx_TlsServerContext(const std::string& certificateFile, const std::string& keyFile)
{
    return plat::AsioTlsContext::Server(certificateFile, keyFile).release();
}

// C linkage leaves the signature out of the symbol, so a mismatch with the loader's type is caught
// here.
static_assert(std::is_same_v<decltype(&qvx_TlsClientContext), plat::TlsClientEntry>);
static_assert(std::is_same_v<decltype(&qvx_TlsServerContext), plat::TlsServerEntry>);
