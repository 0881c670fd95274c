/*
 * Appends time-stamped lines to log files, finds the installation folder they go under, and
 * supplies button captions and a local-host test. Both log functions take the time once, build a
 * file name and a line from it and hand them to AppendLine, turning every exception into false.
 * They differ in the fallback folder: AlertLog uses the executable's, GeneratorAlertLog the
 * temporary one. The replaceable clock is shared state behind a mutex.
 */
#include "environment/AlertLogs.h"

#include "environment/GBText.h"
#include "platform/core/MachineStore.h"
#include "platform/core/OSServices.h"

#include <fstream>
#include <mutex>

namespace qvx {

namespace {

// The longest temporary folder name the conversion log accepts.
constexpr std::size_t MaxTempFolder = 255;

std::mutex clockLock;
std::function<plat::TDateTime()> alertClock;

plat::TDateTime CurrentTime()
{
    std::function<plat::TDateTime()> clock;
    {
        // Only the copy is made under the lock; the clock runs after it is released, so it may
        // call SetAlertLogClock without a deadlock.
        const std::lock_guard<std::mutex> guard(clockLock);
        clock = alertClock;
    }
    return clock ? clock() : plat::Now();
}

std::string SubFolder(std::string_view base, std::string_view name)
{
    return plat::IncludeTrailingPathDelimiter(base) + std::string(name);
}

// The match is exact, so "m" gets the daily stamp just like an empty period.
std::string_view StampPattern(std::string_view period)
{
    if (period == "M")
        return "yyyymm";
    if (period == "Y")
        return "yyyy";
    return "yyyymmdd";
}

// Creates the folder, then appends one CR LF line to the file; false on any failure.
bool AppendLine(const std::string& folder, const std::string& fileName, const std::string& line)
{
    if (!plat::ForceDirectories(folder))
        return false;
    std::ofstream out(SubFolder(folder, fileName), std::ios::binary | std::ios::app);
    if (!out)
        return false;
    out << line << "\r\n";
    // Flushing here brings a write error into the stream's state before the result is taken from
    // it.
    out.flush();
    return bool(out);
}

} // namespace

bool AlertLog(std::string_view logName, std::string_view text, std::string_view period)
{
    try {
        // One reading serves both name and line, so a line written around midnight lands in the
        // file of its own date.
        const plat::TDateTime now = CurrentTime();
        std::string base = ReadInstallPath();
        if (base.empty())
            base = plat::ExtractFilePath(plat::ExecutableFileName());
        if (base.empty())
            return false;
        std::string fileName = "Alert_" + std::string(logName) + "_" + plat::FormatDateTime(StampPattern(period), now);
        // A dot in logName suppresses the extension: "Err" gives Alert_Err_20240105.log, "Err.txt"
        // gives Alert_Err.txt_20240105.
        if (logName.find('.') == std::string_view::npos)
            fileName += ".log";
        const std::string line = "[" + plat::FormatDateTime("yyyy/mm/dd hh:nn:ss:zzz", now) + "] " + std::string(text);
        return AppendLine(SubFolder(base, "Log"), fileName, line);
    } catch (...) {
        return false;
    }
}

bool GeneratorAlertLog(std::string_view text)
{
    try {
        const plat::TDateTime now = CurrentTime();
        const std::string fileName = "Alert_Tessaron_" + plat::FormatDateTime("yyyymmdd", now) + ".log";
        // ddddd and tt: the system's short date and long time formats.
        const std::string line = "[" + plat::FormatDateTime("ddddd tt", now) + "] " + std::string(text);
        return AppendLine(SubFolder(ReadInstallPathOrTemp(), "Log"), fileName, line);
    } catch (...) {
        return false;
    }
}

void SetAlertLogClock(std::function<plat::TDateTime()> clock)
{
    const std::lock_guard<std::mutex> guard(clockLock);
    alertClock = std::move(clock);
}

bool IsLocalHost(std::string_view address)
{
    return address == "127.0.0.1";
}

std::string ButtonCaption(std::string_view buttonName)
{
    static constexpr struct {
        std::string_view Name;
        std::u8string_view Caption;
    } captions[] = {
        {"Yes", u8"是(&Y)"},       {"No", u8"否(&N)"},         {"OK", u8"确定"},
        {"Cancel", u8"取消"},      {"Abort", u8"中断(&A)"},    {"Retry", u8"重试(&R)"},
        {"Ignore", u8"忽略(&I)"},  {"All", u8"全部(&A)"},      {"NoToAll", u8"全否(&o)"},
        {"YesToAll", u8"全是(&A)"}, {"Help", u8"帮助(&H)"},
    };
    for (const auto& entry : captions) {
        // Names compare with regard to case, so "yes" finds no entry and comes back as "yes".
        if (entry.Name == buttonName)
            return GBText(entry.Caption);
    }
    return std::string(buttonName);
}

std::string ReadInstallPath()
{
    plat::TRegistry registry;
    if (!registry.OpenKeyReadOnly(PivotraKey))
        return {};
    std::string path = registry.ReadString("ClientPath");
    if (path.empty())
        path = registry.ReadString("ServerPath");
    return path;
}

std::string ReadInstallPathOrTemp()
{
    try {
        std::string path = ReadInstallPath();
        if (path.empty()) {
            path = plat::TempFolder();
            // A name of exactly 255 bytes still passes; a longer one is dropped and "/tmp" takes
            // its place.
            if (path.size() > MaxTempFolder)
                path.clear();
        }
        return path.empty() ? "/tmp" : path;
    } catch (...) {
        return "/tmp";
    }
}

} // namespace qvx
