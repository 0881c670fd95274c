#pragma once

#include <initializer_list>
#include <string>

namespace plat {

// A shared library loaded at run time; unloaded when the object goes.
class TDynamicLibrary {
public:
    TDynamicLibrary() = default;
    explicit TDynamicLibrary(const std::string& path) { Load(path); }
    ~TDynamicLibrary();
    TDynamicLibrary(const TDynamicLibrary&) = delete;
    TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;
    TDynamicLibrary(TDynamicLibrary&& other) noexcept;
    TDynamicLibrary& operator=(TDynamicLibrary&& other) noexcept;

    // Unloads what was loaded before. False with LastError() set on failure;
    // a name without "/" is searched for the way the dynamic linker does, then
    // beside the platform library.
    bool Load(const std::string& path);
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }
    const std::string& FileName() const { return m_fileName; }
    const std::string& LastError() const { return m_lastError; }

    // For a module that must have all its entries: empty when it is loaded
    // with every one of them, else why it cannot serve ("cannot be loaded:
    // ..." or "is not usable: ..."), and it is unloaded.
    std::string LoadModule(const std::string& path, std::initializer_list<const char*> entries);

    // nullptr with LastError() set when the library lacks the symbol.
    void* Symbol(const char* name);
    template<typename Function>
    Function SymbolAs(const char* name)
    {
        return reinterpret_cast<Function>(Symbol(name));
    }

private:
    void* m_handle = nullptr;
    std::string m_fileName;
    std::string m_lastError;
};

} // namespace plat
