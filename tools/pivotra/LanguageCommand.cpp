/*
 * Defines the language command, which builds the mapping text in memory and then writes it to the
 * named file in one piece. RunLanguage checks the arguments, and WriteWhole answers false on
 * failure, so that the command can report the file and return ExitFailure.
 */
#include "tools/pivotra/Command.h"
#include "tools/pivotra/CommandLine.h"

#include "language/TranslatorU.h"
#include "tools/pivotra/LanguageFileBuilder.h"

#include <cstdio>
#include <fstream>

namespace pivotra {
namespace {

int RunLanguage(const Arguments& args, Console& console);

const Command language{
    "language",
    "language build OUTFILE",
    "writes the \"Language\" GB/Big5 mapping file: every Big5 position, then every\n"
    "GB2312 and GBK position, each mapped through the translator library\n"
    "(OpenCC and iconv). An installation keeps it as ClientPath/Language.",
    RunLanguage,
};

// Written beside the target and renamed over it, so that a reader never sees
// half a file.
bool WriteWhole(const std::string& fileName, const std::string& text)
{
    // The same folder means the same file system, which rename needs to replace the target in one
    // step.
    const std::string temporary = fileName + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
        // Closed before the test, because buffered data may fail to reach the disk only at this
        // point.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        // The target keeps its earlier content; only the temporary file is removed.
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int RunLanguage(const Arguments& args, Console& console)
{
    CommandLine(args, {}); // names an unknown option
    if (args.size() != 2 || args[0] != "build")
        return UsageError(language, console, "language needs 'build OUTFILE'");
    const qvx::TTranslator translator;
    if (!WriteWhole(args[1], BuildLanguageFile(translator))) {
        console.Error("cannot write " + args[1]);
        return ExitFailure;
    }
    console.Line("wrote " + args[1] + ": " + std::to_string(Big5Positions) + " Big5 and " +
                 std::to_string(GBPositions) + " GB positions");
    return ExitOk;
}

} // namespace

Command LanguageCommand()
{
    return language;
}

} // namespace pivotra
