/*
 * Builds a temporary folder with its own machine store and points the process to both through
 * environment variables. Each setter writes the store and then drops the cached code page and
 * format settings, so that the next reader sees the new value. The destructor puts the old
 * variables back and removes the folder. The environment belongs to the whole process, so
 * installations that overlap must end in reverse order.
 */
#include "tests/environment/TestInstallation.h"

#include "platform/core/CodePage.h"
#include "platform/core/DateTime.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qvx::test {

namespace {

std::string MakeTempFolder()
{
    // mkdtemp replaces the six X in place, so the pattern itself becomes the folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "qvx-environment-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    return pattern + "/";
}

std::optional<std::string> GetEnv(const char* name)
{
    // Copied at once, because a later setenv may invalidate the pointer.
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void RestoreEnv(const char* name, const std::optional<std::string>& value)
{
    // A variable that was unset is unset again, which is not the same as being empty.
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

void ForgetCachedSettings()
{
    plat::ResetAnsiCodePage();
    plat::ResetFormatSettings();
}

} // namespace

// The members are initialised in the header's order: the folder is made under the old TMPDIR, and
// both old values are read before the body replaces them.
TestInstallation::TestInstallation()
    : m_root(MakeTempFolder())
    , m_storePath(m_root + "machine.ini")
    , m_store(m_storePath)
    , m_oldStore(GetEnv("QVX_MACHINE_STORE"))
    , m_oldTemp(GetEnv("TMPDIR"))
{
    std::filesystem::create_directories(m_root + "tmp");
    setenv("QVX_MACHINE_STORE", m_storePath.c_str(), 1);
    setenv("TMPDIR", (m_root + "tmp").c_str(), 1);
    Save();
}

TestInstallation::~TestInstallation()
{
    RestoreEnv("QVX_MACHINE_STORE", m_oldStore);
    RestoreEnv("TMPDIR", m_oldTemp);
    ForgetCachedSettings();
    // With an error code, remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::string TestInstallation::Path(std::string_view relative) const
{
    return m_root + std::string(relative);
}

void TestInstallation::SetPivotra(std::string_view name, std::string_view text)
{
    m_store.WriteString("Software\\QVX\\Pivotra", name, text);
    Save();
}

void TestInstallation::SetPivotraInteger(std::string_view name, std::uint32_t value)
{
    m_store.WriteInteger("Software\\QVX\\Pivotra", name, value);
    Save();
}

void TestInstallation::SetCodePage(int codePage)
{
    m_store.WriteString("SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP", std::to_string(codePage));
    Save();
}

void TestInstallation::RemoveStore()
{
    // Later setters still save m_store, but the variable stays on the missing name.
    const std::string missing = m_root + "no-such-store.ini";
    setenv("QVX_MACHINE_STORE", missing.c_str(), 1);
    ForgetCachedSettings();
}

void TestInstallation::WriteFile(std::string_view relative, std::string_view content) const
{
    const std::filesystem::path path = Path(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string TestInstallation::ReadFile(std::string_view relative) const
{
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream content;
    // A file that cannot be opened gives an empty string.
    content << in.rdbuf();
    return content.str();
}

bool TestInstallation::Exists(std::string_view relative) const
{
    return std::filesystem::exists(Path(relative));
}

void TestInstallation::Save()
{
    // Saved before the caches are dropped; the other way round, a reader in between could cache
    // the old values.
    m_store.Save();
    ForgetCachedSettings();
}

} // namespace qvx::test
