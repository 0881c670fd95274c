#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace plat {

// The effective user's login name (the password database, else $USER or
// $LOGNAME, else the numeric user id).
std::string LoginUserName();
// $TMPDIR when set, else /tmp; always ends with "/".
std::string TempFolder();
// Full path of the running program.
std::string ExecutableFileName();
// Full path of the executable or shared library that holds `addressInModule`
// (a function or object of that module); the executable for nullptr.
std::string ModuleFileName(const void* addressInModule);

// The user-visible warning sound. The UI layer installs a handler; the
// default rings the terminal bell when stderr is a terminal. Returns the
// previous handler.
using BeepHandler = std::function<void()>;
BeepHandler SetBeepHandler(BeepHandler handler);
void Beep();

// A notice the user only acknowledges. The UI layer's application shows it
// in a message box; without one, the default writes it to standard error.
// Returns the previous handler.
using NoticeHandler = std::function<void(const std::string& text, const std::string& caption)>;
NoticeHandler SetNoticeHandler(NoticeHandler handler);
void ShowNotice(const std::string& text, const std::string& caption);

std::string GetEnv(std::string_view name);

// A file or anything else that is not a directory.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and its missing parents; false when that fails.
bool ForceDirectories(const std::string& path);

// "/a/b/" of "/a/b/c.ini" (with the delimiter), "c.ini" of it, "" parts when absent.
std::string ExtractFilePath(std::string_view fileName);
std::string ExtractFileName(std::string_view fileName);
std::string ExtractFileExt(std::string_view fileName);
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);

} // namespace plat
