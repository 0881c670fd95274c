#include "platform/automation/RpcTls.h"

namespace plat {

namespace {

// Never unloaded: the contexts and streams it made run its code. A failed
// load is not kept, so a module installed later is found at the next attempt.
const TlsModuleEntries& ProcessTlsModule()
{
    static TDynamicLibrary module;
    static const TlsModuleEntries entries = LoadTlsModule(module, kTlsModule);
    return entries;
}

} // namespace

TlsModuleEntries LoadTlsModule(TDynamicLibrary& module, const std::string& fileName)
{
    if (const std::string why = module.LoadModule(fileName, {kTlsClientEntry, kTlsServerEntry}); !why.empty())
        throw ERpcError("the TLS module " + fileName + " " + why);
    return {module.SymbolAs<TlsClientEntry>(kTlsClientEntry), module.SymbolAs<TlsServerEntry>(kTlsServerEntry)};
}

std::unique_ptr<IRpcTlsContext> MakeTlsClientContext(const std::string& trustFile)
{
    return std::unique_ptr<IRpcTlsContext>(ProcessTlsModule().Client(trustFile));
}

std::unique_ptr<IRpcTlsContext> MakeTlsServerContext(const std::string& certificateFile, const std::string& keyFile)
{
    return std::unique_ptr<IRpcTlsContext>(ProcessTlsModule().Server(certificateFile, keyFile));
}

} // namespace plat
