/*
 * Wraps the system's run-time loader around one owned handle. Load drops the library held before
 * and opens the new one; Symbol then looks names up in it, and LoadModule joins the two so that a
 * module lacking an entry does not stay loaded. A failing call leaves its reason in m_lastError.
 * Addresses got from Symbol belong to the loaded library, so they must not be used after Unload, a
 * new Load or the destructor.
 */
#include "platform/core/DynamicLibrary.h"

#include "platform/core/OSServices.h"

#include <dlfcn.h>
#include <utility>

namespace plat {

namespace {

// The project's libraries sit beside the platform library. The dynamic linker
// finds them through the caller's run path, but a sanitizer's dlopen hook
// loses that run path, so a bare name is also tried in this folder.
std::string BesidePlatform(const std::string& name)
{
    return ExtractFilePath(ModuleFileName(reinterpret_cast<const void*>(&BesidePlatform))) + name;
}

} // namespace

TDynamicLibrary::~TDynamicLibrary()
{
    Unload();
}

TDynamicLibrary::TDynamicLibrary(TDynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
    , m_fileName(std::move(other.m_fileName))
    , m_lastError(std::move(other.m_lastError))
{
}

TDynamicLibrary& TDynamicLibrary::operator=(TDynamicLibrary&& other) noexcept
{
    // Without this test a self-assignment would unload the very library it is meant to keep.
    if (this != &other) {
        Unload();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_fileName = std::move(other.m_fileName);
        m_lastError = std::move(other.m_lastError);
    }
    return *this;
}

bool TDynamicLibrary::Load(const std::string& path)
{
    Unload();
    m_lastError.clear();
    if (path.empty()) {
        m_lastError = "No library name given";
        return false;
    }
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the library's symbols from serving libraries loaded later.
    m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        // Read before the second dlopen, so that when both attempts fail the caller sees the
        // reason of the first.
        const char* error = ::dlerror();
        m_lastError = error ? error : "Cannot load '" + path + "'";
        if (path.find('/') == std::string::npos)
            m_handle = ::dlopen(BesidePlatform(path).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            return false;
        m_lastError.clear();
    }
    m_fileName = path;
    return true;
}

void TDynamicLibrary::Unload()
{
    if (m_handle)
        ::dlclose(m_handle);
    m_handle = nullptr;
    m_fileName.clear();
}

std::string TDynamicLibrary::LoadModule(const std::string& path, std::initializer_list<const char*> entries)
{
    if (!Load(path))
        return "cannot be loaded: " + m_lastError;
    for (const char* entry : entries)
        if (!Symbol(entry)) {
            const std::string reason = m_lastError;
            Unload();
            return "is not usable: " + reason;
        }
    return {};
}

void* TDynamicLibrary::Symbol(const char* name)
{
    if (!m_handle) {
        m_lastError = std::string("No library loaded to find '") + name + "' in";
        return nullptr;
    }
    ::dlerror();
    // The dlerror call before this drops any older error, so that the text read below belongs to
    // this lookup.
    void* address = ::dlsym(m_handle, name);
    if (!address) {
        const char* error = ::dlerror();
        m_lastError = error ? error : "'" + std::string(name) + "' not found in " + m_fileName;
    }
    return address;
}

} // namespace plat
