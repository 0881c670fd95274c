/*
 * Wraps the operating system services the program needs: user and module names, environment,
 * warning sound, notices and file paths. Sound and notices go through one replaceable handler
 * each, held for the whole process and starting with a default that uses standard error. The path
 * functions that split or join names work on the text alone, while the existence checks and folder
 * creation ask the file system. Most failures are reported as an empty string, a fallback value or
 * false.
 */
#include "platform/core/OSServices.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

void TerminalBell()
{
    // Without this test the bell character would end up in a redirected log.
    if (::isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

BeepHandler& CurrentBeepHandler()
{
    // A function-local static is built on first use, so a handler can be set or called even while
    // other static objects are being initialized.
    static BeepHandler handler = TerminalBell;
    return handler;
}

void NoticeToStandardError(const std::string& text, const std::string& caption)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

NoticeHandler& CurrentNoticeHandler()
{
    static NoticeHandler handler = NoticeToStandardError;
    return handler;
}

std::string Canonical(const std::string& path)
{
    std::error_code error;
    // With an error code the call does not throw, and on failure the path is returned as it came.
    // The weak form also accepts a path whose last parts do not exist.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

} // namespace

std::string LoginUserName()
{
    const uid_t uid = ::geteuid();
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, hence the fallback size. The strings of
    // `entry` point into this buffer, so the name must be copied out before it is destroyed.
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd entry {};
    passwd* result = nullptr;
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested
    // before the environment is tried.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_name && *result->pw_name)
        return result->pw_name;
    for (const char* name : {"USER", "LOGNAME"}) {
        const std::string value = GetEnv(name);
        if (!value.empty())
            return value;
    }
    return std::to_string(uid);
}

std::string TempFolder()
{
    const std::string folder = GetEnv("TMPDIR");
    return IncludeTrailingPathDelimiter(folder.empty() ? "/tmp" : folder);
}

std::string ExecutableFileName()
{
    std::error_code error;
    // On Linux this link names the running program regardless of argv[0] or the current directory.
    // If it cannot be read the result is "".
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string ModuleFileName(const void* addressInModule)
{
    if (!addressInModule)
        return ExecutableFileName();
    Dl_info info {};
    link_map* module = nullptr;
    // dladdr1 returns 0 when the address belongs to no loaded module; the executable's name is
    // then the answer.
    if (::dladdr1(addressInModule, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 || !module)
        return ExecutableFileName();
    // The main program's link map has an empty name.
    if (!module->l_name || !*module->l_name)
        return ExecutableFileName();
    return Canonical(module->l_name);
}

BeepHandler SetBeepHandler(BeepHandler handler)
{
    BeepHandler previous = std::move(CurrentBeepHandler());
    // An empty handler restores the default, so the stored one is callable after each change. The
    // old handler must be moved out before this assignment overwrites it.
    CurrentBeepHandler() = handler ? std::move(handler) : BeepHandler(TerminalBell);
    return previous;
}

void Beep()
{
    if (const BeepHandler& handler = CurrentBeepHandler())
        handler();
}

NoticeHandler SetNoticeHandler(NoticeHandler handler)
{
    NoticeHandler previous = std::move(CurrentNoticeHandler());
    CurrentNoticeHandler() = handler ? std::move(handler) : NoticeHandler(NoticeToStandardError);
    return previous;
}

void ShowNotice(const std::string& text, const std::string& caption)
{
    // Called without a test because SetNoticeHandler never leaves an empty handler in place.
    CurrentNoticeHandler()(text, caption);
}

std::string GetEnv(std::string_view name)
{
    // The copy supplies the terminating NUL that a string_view need not have. Unset and empty
    // variables both read as "".
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::string(value) : std::string();
}

bool FileExists(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so a link counts as its target and a dangling link as missing.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ForceDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    // The return value is not used because it is false for a folder that already exists; the error
    // code and the check below decide.
    std::filesystem::create_directories(path, error);
    return !error && DirectoryExists(path);
}

std::string ExtractFilePath(std::string_view fileName)
{
    const size_t slash = fileName.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(fileName.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view fileName)
{
    const size_t slash = fileName.rfind('/');
    return std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view fileName)
{
    // Dropping the folder first keeps a dot in a folder name out of the search. "a.tar.gz" gives
    // ".gz", and ".profile" gives ".profile".
    const std::string name = ExtractFileName(fileName);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string IncludeTrailingPathDelimiter(std::string_view path)
{
    std::string result(path);
    if (result.empty() || result.back() != '/')
        result += '/';
    return result;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path)
{
    std::string result(path);
    // Removes repeated delimiters but stops at one character, so "/a//" becomes "/a" and the root
    // "/" survives.
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

} // namespace plat
