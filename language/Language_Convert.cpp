/*
 * Keeps one set of conversion tables for the whole process and sends both text directions through
 * it. Each conversion asks Tables() first, which loads the file under a mutex when needed and
 * otherwise only reads an atomic flag. While nothing has been loaded, it hands out an empty set.
 */
#include "language/Language_Convert.h"

#include "environment/PivotraINI.h"
#include "language/LanguageTables.h"
#include "platform/core/Exception.h"
#include "platform/core/OSServices.h"

#include <atomic>
#include <mutex>

namespace qvx {

namespace {

constexpr const char* LanguageFileName = "Language";

struct ProcessTables {
    std::mutex Loading;
    std::atomic<bool> Loaded{false};
    TLanguageTables Tables;
};

ProcessTables& Process()
{
    static ProcessTables process;
    return process;
}

void LoadLanguageTables(ProcessTables& process)
{
    std::unique_lock lock(process.Loading);
    // Another thread may have finished loading while this one waited for the lock. Loading again
    // would change the tables under readers that no longer take it.
    if (process.Loaded.load(std::memory_order_acquire))
        return;
    const std::string fileName = FindLanguageFile();
    if (fileName.empty()) {
        // Released first, so that other threads are not blocked while the notice is shown.
        lock.unlock();
        plat::ShowNotice("Can't find file Language !!", "Information");
        return;
    }
    try {
        process.Tables.LoadFromFile(fileName);
    } catch (const plat::EConvertError&) {
        // The tables exist by now, with the entries before the bad one.
        process.Loaded.store(true, std::memory_order_release);
        // Only the loading call reports the bad value; later calls find Loaded set and use the
        // partial tables.
        throw;
    }
    process.Loaded.store(true, std::memory_order_release);
}

// The loaded tables, or empty ones (everything recoded) when the file is missing.
const TLanguageTables& Tables()
{
    static const TLanguageTables none;
    ProcessTables& process = Process();
    if (!process.Loaded.load(std::memory_order_acquire))
        LoadLanguageTables(process);
    return process.Loaded.load(std::memory_order_acquire) ? process.Tables : none;
}

} // namespace

std::string FindLanguageFile()
{
    // Joined without a separator, so a ClientPath that is not empty has to end in one.
    const std::string inClientFolder = TPivotraIniC().ClientPath + LanguageFileName;
    if (plat::FileExists(inClientFolder))
        return inClientFolder;
    const std::string besideProgram = plat::ExtractFilePath(plat::ExecutableFileName()) + LanguageFileName;
    return plat::FileExists(besideProgram) ? besideProgram : std::string();
}

std::string GBTextToBig5(std::string_view text)
{
    return Tables().GBTextToBig5(text);
}

std::string Big5TextToGB(std::string_view text)
{
    return Tables().Big5TextToGB(text);
}

} // namespace qvx
