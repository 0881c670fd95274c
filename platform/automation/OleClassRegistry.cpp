/*
 * Creates automation objects by ProgID from two sources: factories registered in this process, and
 * server libraries named in the machine store. CreateOleObject asks the in-process table first;
 * otherwise ReadServer turns the store entry into a library path and factory symbol, OleClasses
 * loads the library and finds the symbol, and CreateFromLibrary calls it and checks the outcome.
 * One mutex guards both the table and the loaded libraries, and no factory runs while it is held.
 */
#include "platform/automation/OleClassRegistry.h"

#include "platform/automation/OleServer.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/Exception.h"
#include "platform/core/MachineStore.h"
#include "platform/core/OSServices.h"
#include "platform/core/StrUtils.h"

#include <map>
#include <memory>
#include <mutex>

namespace plat {

namespace {

struct ServerEntry {
    std::string Library;
    std::string Factory;
};

class OleClasses {
public:
    // Never destroyed: that would unload the server libraries at exit while
    // objects they made may still wait for their own destruction.
    static OleClasses& Instance()
    {
        static OleClasses* classes = new OleClasses;
        return *classes;
    }

    // Upper-casing the key here, in Unregister and in Local makes the match independent of case; a
    // second registration replaces the first.
    void Register(const std::string& progId, OleClassFactory factory)
    {
        std::lock_guard lock(m_mutex);
        m_local[UpperCase(progId)] = std::move(factory);
    }

    void Unregister(const std::string& progId)
    {
        std::lock_guard lock(m_mutex);
        m_local.erase(UpperCase(progId));
    }

    // Returns a copy, so the factory runs after the lock is released and may itself create or
    // register classes.
    OleClassFactory Local(const std::string& progId)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_local.find(UpperCase(progId));
        return found == m_local.end() ? nullptr : found->second;
    }

    // The lock spans the load, so two threads asking for the same library cannot load it twice.
    // The map key is the resolved path, so ProgIDs served by one library share its handle.
    QvxCreateObjectFn* Factory(const std::string& progId, const ServerEntry& entry)
    {
        std::lock_guard lock(m_mutex);
        std::unique_ptr<TDynamicLibrary>& library = m_libraries[entry.Library];
        if (!library) {
            auto loaded = std::make_unique<TDynamicLibrary>();
            // A failed load throws before the slot is filled, so the next request tries again.
            if (!loaded->Load(entry.Library))
                throw EOleError("Cannot load the server library " + entry.Library + " of " + progId + ": "
                                + loaded->LastError());
            library = std::move(loaded);
        }
        auto* factory = library->SymbolAs<QvxCreateObjectFn*>(entry.Factory.c_str());
        if (!factory)
            throw EOleError("The server library " + entry.Library + " of " + progId + " has no factory "
                            + entry.Factory);
        return factory;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, OleClassFactory> m_local;
    std::map<std::string, std::unique_ptr<TDynamicLibrary>> m_libraries;
};

// A ProgID is one key name: no path separators, brackets or control bytes.
bool ValidProgId(const std::string& progId)
{
    if (Trim(progId).empty())
        return false;
    // Unsigned bytes keep UTF-8 characters above 127 from comparing as less than a space and being
    // refused.
    for (unsigned char c : progId)
        if (c < ' ' || c == '\\' || c == '/' || c == '[' || c == ']' || c == '=')
            return false;
    return true;
}

// A relative library path is looked for beside the store, then beside the
// program, never on the dynamic linker's search path.
std::string ResolveLibrary(const std::string& progId, const std::string& library)
{
    if (library.starts_with("/"))
        return library;
    // With the store in /a and the program in /b, library x.so resolves to /a/x.so if that exists,
    // else to /b/x.so.
    const std::string storeFolder = ExtractFilePath(TRegistry::StorePath());
    const std::string programFolder = ExtractFilePath(ExecutableFileName());
    for (const std::string& folder : {storeFolder, programFolder}) {
        const std::string path = IncludeTrailingPathDelimiter(folder) + library;
        if (!folder.empty() && FileExists(path))
            return path;
    }
    throw EOleError("The server library " + library + " of " + progId + " is neither in " + storeFolder
                    + " nor in " + programFolder);
}

std::string ReadText(const TRegistry& store, const std::string& progId, const char* name)
{
    try {
        return Trim(store.ReadString(name));
    } catch (const ERegistryException& e) {
        throw EOleError("Class " + progId + " in " + TRegistry::StorePath() + ": " + e.Message());
    }
}

ServerEntry ReadServer(const std::string& progId)
{
    TRegistry store;
    // The ID is checked before it becomes part of the key path; a backslash in it would otherwise
    // open a deeper key.
    if (!ValidProgId(progId) || !store.OpenKeyReadOnly("Classes\\" + progId))
        throw EOleError("Invalid class string: " + progId);
    ServerEntry entry;
    entry.Library = ReadText(store, progId, "Library");
    entry.Factory = ReadText(store, progId, "Factory");
    if (entry.Library.empty())
        throw EOleError("Class " + progId + " in " + TRegistry::StorePath() + " names no Library");
    if (entry.Factory.empty())
        entry.Factory = kDefaultFactorySymbol;
    entry.Library = ResolveLibrary(progId, entry.Library);
    return entry;
}

DispatchRef CreateFromLibrary(const std::string& progId)
{
    const ServerEntry entry = ReadServer(progId);
    QvxCreateObjectFn* factory = OleClasses::Instance().Factory(progId, entry);
    DispatchRef object;
    int code = 0;
    // The entry point must not throw, yet a standard exception from it is turned into an EOleError
    // naming the library.
    try {
        code = factory(progId.c_str(), &object);
    } catch (const std::exception& e) {
        throw EOleError("The server library " + entry.Library + " failed to create " + progId + ": " + e.what());
    }
    if (code != 0)
        throw EOleError("The server library " + entry.Library + " failed to create " + progId + " (code "
                        + std::to_string(code) + ")");
    if (!object)
        throw EOleError("The server library " + entry.Library + " returned no object for " + progId);
    return object;
}

} // namespace

Variant CreateOleObject(const std::string& progId)
{
    // Errors thrown by a local factory reach the caller unchanged; an empty result is turned into
    // an EOleError.
    if (OleClassFactory local = OleClasses::Instance().Local(progId)) {
        DispatchRef object = local();
        if (!object)
            throw EOleError("The class " + progId + " returned no object");
        return Variant(std::move(object));
    }
    return Variant(CreateFromLibrary(progId));
}

void RegisterOleClass(const std::string& progId, OleClassFactory factory)
{
    OleClasses::Instance().Register(progId, std::move(factory));
}

// Unregistering an unknown ProgID does nothing; afterwards the machine store answers for the name
// again.
void UnregisterOleClass(const std::string& progId)
{
    OleClasses::Instance().Unregister(progId);
}

} // namespace plat
