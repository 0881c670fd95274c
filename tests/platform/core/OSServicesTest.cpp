/*
 * Checks the thin layer over the operating system: path splitting, files and folders, facts about
 * the process, the beep hook and loading of shared libraries. Path helpers work on text alone,
 * while the other tests touch the real disk, environment or loader. Tests that change process-wide
 * state, such as TMPDIR or the beep handler, put it back before they end.
 */
#include "platform/core/OSServices.h"

#include "platform/core/DynamicLibrary.h"
#include "tests/platform/core/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

using namespace plat;

namespace {

// Does nothing; its address serves as a sample that belongs to the test executable.
void FunctionOfTheTestProgram()
{
}

} // namespace

TEST(OSServices, PathHelpers)
{
    // The path keeps its final slash, so path and file name joined give the input again. The
    // extension starts at the last dot of the file name; a dot in a folder name, as in
    // /opt.d/noext, doesn't count.
    struct Case {
        const char* Name;
        const char* Path;
        const char* File;
        const char* Ext;
    } cases[] = {
        {"/opt/qvx/PivotraC.ini", "/opt/qvx/", "PivotraC.ini", ".ini"},
        {"PivotraC.ini", "", "PivotraC.ini", ".ini"},
        {"/opt/qvx/", "/opt/qvx/", "", ""},
        {"//host/share/a.b.c", "//host/share/", "a.b.c", ".c"},
        {"/opt.d/noext", "/opt.d/", "noext", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.Name), c.Path) << c.Name;
        EXPECT_EQ(ExtractFileName(c.Name), c.File) << c.Name;
        EXPECT_EQ(ExtractFileExt(c.Name), c.Ext) << c.Name;
    }
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a//"), "/a");
    // The root keeps its slash, since removing it would leave an empty path.
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST(OSServices, FilesAndFolders)
{
    ScratchFolder folder;
    const std::string file = folder.Write("f.txt", "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(folder.Path()));
    EXPECT_TRUE(DirectoryExists(folder.Path()));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(ForceDirectories(folder.Path("a/b/c")));
    EXPECT_TRUE(DirectoryExists(folder.Path("a/b/c")));
    // Folders that already exist count as success.
    EXPECT_TRUE(ForceDirectories(folder.Path("a/b/c")));
    // A plain file stands where a folder is needed, so the call returns false.
    EXPECT_FALSE(ForceDirectories(file + "/sub"));
}

TEST(OSServices, ProcessFacts)
{
    EXPECT_FALSE(LoginUserName().empty());
    const std::string exe = ExecutableFileName();
    EXPECT_EQ(exe.front(), '/');
    EXPECT_TRUE(FileExists(exe));
    // A null address asks for the executable itself.
    EXPECT_EQ(ModuleFileName(nullptr), exe);
    // This function lives in the test program; ExtractFilePath lives in the platform library.
    EXPECT_EQ(ModuleFileName(reinterpret_cast<const void*>(&FunctionOfTheTestProgram)), exe);
    // Holds just when the platform code is linked as a shared library; with static linking the
    // address would lie in the executable.
    const std::string platform = ModuleFileName(reinterpret_cast<const void*>(&ExtractFilePath));
    EXPECT_NE(platform, exe);
    EXPECT_NE(platform.find(".so"), std::string::npos) << platform;
    EXPECT_EQ(platform.front(), '/');

    // ScratchFolder also depends on TMPDIR through temp_directory_path, so a leftover value would
    // move the folders of later tests.
    const std::string old = GetEnv("TMPDIR");
    ::setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(TempFolder(), "/var/tmp/");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(TempFolder(), "/tmp/");
    if (!old.empty())
        ::setenv("TMPDIR", old.c_str(), 1);
    EXPECT_EQ(GetEnv("QVX_SURELY_UNSET_VARIABLE"), "");
}

TEST(OSServices, BeepGoesThroughTheHook)
{
    int beeps = 0;
    // The handler refers to the local counter, so the previous one must be back in place before
    // this function returns.
    BeepHandler previous = SetBeepHandler([&] { ++beeps; });
    Beep();
    Beep();
    EXPECT_EQ(beeps, 2);
    SetBeepHandler(previous);
    Beep();
    EXPECT_EQ(beeps, 2);
}

TEST(DynamicLibrary, LoadsFindsAndReports)
{
    TDynamicLibrary math;
    // Stops the test on failure, because the lines below call into the library.
    ASSERT_TRUE(math.Load("libm.so.6")) << math.LastError();
    auto cosine = math.SymbolAs<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0), 1.0);
    EXPECT_EQ(math.Symbol("no_such_symbol_here"), nullptr);
    EXPECT_NE(math.LastError().find("no_such_symbol_here"), std::string::npos);

    TDynamicLibrary moved = std::move(math);
    EXPECT_TRUE(moved.IsLoaded());
    // The move hands over the handle, leaving a single owner to unload it.
    EXPECT_FALSE(math.IsLoaded());
    moved.Unload();
    // A lookup after Unload gives null. The pointer cosine was taken from the loaded library and
    // must not be called from here on.
    EXPECT_EQ(moved.Symbol("cos"), nullptr);

    ScratchFolder folder;
    const std::string garbage = folder.Write("Razarodezo.so", "not a library");
    TDynamicLibrary bad;
    EXPECT_FALSE(bad.Load(garbage));
    EXPECT_NE(bad.LastError().find("Razarodezo.so"), std::string::npos) << bad.LastError();
    EXPECT_FALSE(bad.Load(folder.Path("missing.so")));
    EXPECT_NE(bad.LastError().find("missing.so"), std::string::npos) << bad.LastError();
}
