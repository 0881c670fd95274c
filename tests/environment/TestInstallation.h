#pragma once

#include "platform/core/MachineStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace qvx::test {

// A throw-away installation: its own folder, its own machine store (made the
// process's store through QVX_MACHINE_STORE) and its own temporary folder
// (TMPDIR). Everything is put back and removed when it goes.
class TestInstallation {
public:
    TestInstallation();
    ~TestInstallation();
    TestInstallation(const TestInstallation&) = delete;
    TestInstallation& operator=(const TestInstallation&) = delete;

    // The folder, ending with "/"; Path("a/b") is a file or folder below it.
    const std::string& Root() const { return m_root; }
    std::string Path(std::string_view relative) const;
    const std::string& StorePath() const { return m_storePath; }

    // A value of [Software\QVX\Pivotra]; saved at once.
    void SetPivotra(std::string_view name, std::string_view text);
    void SetPivotraInteger(std::string_view name, std::uint32_t value);
    // The process ANSI code page the store announces (936, 950, 1252 ...).
    void SetCodePage(int codePage);
    // Points QVX_MACHINE_STORE at a file that does not exist.
    void RemoveStore();

    // Writes a file below the root, making its folders.
    void WriteFile(std::string_view relative, std::string_view content) const;
    std::string ReadFile(std::string_view relative) const;
    bool Exists(std::string_view relative) const;

private:
    void Save();

    std::string m_root;
    std::string m_storePath;
    plat::TMachineStoreWriter m_store;
    std::optional<std::string> m_oldStore;
    std::optional<std::string> m_oldTemp;
};

} // namespace qvx::test
