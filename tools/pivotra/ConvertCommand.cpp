/*
 * Converts standard input between GB and Big5 and writes the result to standard output. RunConvert
 * reads the whole input, SourceText brings it to the source code page or refuses it, and Convert
 * passes it through the translator or the character tables. The result is in the target code page,
 * and becomes UTF-8 only at the last step if asked for. Output is written once, after everything
 * before it has succeeded, so refused input leaves standard output empty.
 */
#include "tools/pivotra/Command.h"

#include "language/LanguageTables.h"
#include "language/Language_Convert.h"
#include "language/TranslatorU.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"
#include "tools/pivotra/CodePageCheck.h"
#include "tools/pivotra/CommandLine.h"

#include <iostream>
#include <iterator>

namespace pivotra {
namespace {

// The table below and this function refer to each other, so one has to be declared first.
int RunConvert(const Arguments& args, Console& console);

const Command convert{
    "convert",
    "convert gb2big5|big52gb [--tables [--language FILE]] [--from-utf8] [--to-utf8]",
    "reads bytes on standard input and writes them converted on standard output:\n"
    "gb2big5 from GB (code page 936) to Big5 (950), big52gb back. By default the\n"
    "translator library converts (simplified and traditional characters, phrase by\n"
    "phrase); --tables converts character by character through the \"Language\"\n"
    "tables, from FILE or else from the installation (ClientPath, then the folder of\n"
    "the program). Input that is not in the code page expected is refused;\n"
    "--from-utf8 reads UTF-8 text (a terminal's) and --to-utf8 writes UTF-8.",
    RunConvert,
};

// LanguageFile stays empty when no file is named, which makes Convert search the installation.
struct Options {
    bool ToBig5 = true;
    bool Tables = false;
    bool FromUtf8 = false;
    bool ToUtf8 = false;
    std::string LanguageFile;
};

// An unknown option is raised by name; other mistakes, such as a stray word or --language without
// its file, return false and get the general usage message.
bool Parse(const Arguments& args, Options& options)
{
    if (args.empty() || (args[0] != "gb2big5" && args[0] != "big52gb"))
        return false;
    options.ToBig5 = args[0] == "gb2big5";
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--tables")
            options.Tables = true;
        else if (args[i] == "--language" && i + 1 < args.size())
            options.LanguageFile = args[++i];
        else if (args[i] == "--from-utf8" || args[i] == "--to-utf8")
            (args[i] == "--from-utf8" ? options.FromUtf8 : options.ToUtf8) = true;
        else if (args[i].starts_with("--") && args[i] != "--language")
            throw UsageProblem{"unknown option " + args[i]};
        else
            return false;
    }
    // A language file means something only to the tables: `gb2big5 --language F` without --tables
    // is refused instead of ignoring F.
    return options.LanguageFile.empty() || options.Tables;
}

// The input as the converter takes it: bytes of the source code page. UTF-8
// would come out as a string of wrong characters, so it is refused; stray
// bytes are only pointed out, as they come out as '?' and the rest is sound.
std::string SourceText(const Options& options, std::string input, Console& console)
{
    // The page converted from: 936 for gb2big5, 950 for big52gb. RunConvert uses the opposite one
    // for its output.
    const int codePage = options.ToBig5 ? plat::CP_GB : plat::CP_BIG5;
    if (options.FromUtf8) {
        if (const std::string problem = Utf8Problem(input); !problem.empty())
            throw CommandFailure{"standard input is " + problem};
        return plat::FromUtf8(input, codePage);
    }
    if (LooksLikeUtf8(input))
        throw CommandFailure{"standard input is UTF-8 text, not of code page " + std::to_string(codePage)
                             + "; give --from-utf8 to convert it from UTF-8"};
    // Only a warning on standard error; the input goes on unchanged and the exit status can still
    // be 0.
    if (const std::string problem = CodePageProblem(input, codePage); !problem.empty())
        console.Error("standard input is " + problem + "; bytes out of place come out as '?'");
    return input;
}

std::string Convert(const Options& options, const std::string& input)
{
    if (!options.Tables) {
        const qvx::TTranslator translator;
        return options.ToBig5 ? translator.GBToBig5(input) : translator.Big5ToGB(input);
    }
    // A file named on the command line wins and no search is made.
    const std::string fileName = options.LanguageFile.empty() ? qvx::FindLanguageFile() : options.LanguageFile;
    if (fileName.empty())
        throw plat::EInOutError("Can't find file Language !!", 2);
    qvx::TLanguageTables tables;
    tables.LoadFromFile(fileName);
    return options.ToBig5 ? tables.GBTextToBig5(input) : tables.Big5TextToGB(input);
}

int RunConvert(const Arguments& args, Console& console)
{
    Options options;
    if (!Parse(args, options))
        return UsageError(convert, console, "convert needs gb2big5 or big52gb, then --tables [--language FILE]");
    // Stream buffer iterators take each byte as it is; formatted reading would drop spaces and
    // line ends.
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (std::cin.bad()) {
        console.Error("cannot read standard input");
        return ExitFailure;
    }
    std::string output = Convert(options, SourceText(options, input, console));
    // Must name the target page, since the text has been converted by now. Giving the source page
    // would decode its bytes as the wrong characters.
    if (options.ToUtf8)
        output = plat::ToUtf8(output, options.ToBig5 ? plat::CP_BIG5 : plat::CP_GB);
    std::cout.write(output.data(), std::streamsize(output.size()));
    // Flushed before the test below, because a full disk or closed pipe may show only when the
    // buffer is written out.
    std::cout.flush();
    if (!std::cout) {
        console.Error("cannot write standard output");
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace

Command ConvertCommand()
{
    return convert;
}

} // namespace pivotra
