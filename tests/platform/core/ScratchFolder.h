/*
 * Gives the tests a temporary folder and a temporary store setting, both undone by destructors.
 * The setting is process-wide, so ScopedStore objects that overlap must end in reverse order of
 * creation.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder under the system temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "qvxcore-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path(const std::string& name = {}) const { return name.empty() ? m_path : m_path + "/" + name; }

    std::string Write(const std::string& name, const std::string& content) const
    {
        // The temporary stream closes at the end of this statement, so the content is written
        // before the path is returned.
        std::ofstream(Path(name), std::ios::binary) << content;
        return Path(name);
    }

private:
    std::string m_path;
};

// Points QVX_MACHINE_STORE at a file for the life of the object.
class ScopedStore {
public:
    explicit ScopedStore(const std::string& path)
    {
        const char* old = std::getenv("QVX_MACHINE_STORE");
        // Keeps an unset variable apart from an empty one.
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("QVX_MACHINE_STORE", path.c_str(), 1);
    }
    ~ScopedStore()
    {
        if (m_hadOld)
            ::setenv("QVX_MACHINE_STORE", m_old.c_str(), 1);
        else
            ::unsetenv("QVX_MACHINE_STORE");
    }
    ScopedStore(const ScopedStore&) = delete;
    ScopedStore& operator=(const ScopedStore&) = delete;

private:
    std::string m_old;
    bool m_hadOld = false;
};
