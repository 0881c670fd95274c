#include "tools/pivotra/Command.h"

#include "language/LanguageTables.h"
#include "language/Language_Convert.h"
#include "language/TranslatorU.h"
#include "platform/core/Exception.h"

#include <cstdio>
#include <optional>

namespace pivotra {
namespace {

int RunConvert(const Arguments& args, Console& console);

const Command convert{
    "convert",
    "convert gb2big5|big52gb [--tables [--language FILE]]",
    "reads bytes on standard input and writes them converted on standard output:\n"
    "gb2big5 from GB (code page 936) to Big5 (950), big52gb back. By default the\n"
    "translator library converts (simplified and traditional characters, phrase by\n"
    "phrase); --tables converts character by character through the \"Language\"\n"
    "tables, from FILE or else from the installation (ClientPath, then the folder of\n"
    "the program).",
    RunConvert,
};

struct Options {
    bool ToBig5 = true;
    bool Tables = false;
    std::string LanguageFile;
};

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
        else
            return false;
    }
    return options.LanguageFile.empty() || options.Tables;
}

std::string Convert(const Options& options, const std::string& input)
{
    if (!options.Tables) {
        const qvx::TTranslator translator;
        return options.ToBig5 ? translator.GBToBig5(input) : translator.Big5ToGB(input);
    }
    const std::string fileName = options.LanguageFile.empty() ? qvx::FindLanguageFile() : options.LanguageFile;
    if (fileName.empty())
        throw plat::EInOutError("Can't find file Language !!", 2);
    qvx::TLanguageTables tables;
    tables.LoadFromFile(fileName);
    return options.ToBig5 ? tables.GBTextToBig5(input) : tables.Big5TextToGB(input);
}

// Whole blocks through stdio: a 10 MB text read through the synchronised
// std::cin one character at a time cost more than its conversion.
std::optional<std::string> ReadStandardInput()
{
    std::string input;
    char block[1 << 16];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, stdin)) > 0)
        input.append(block, got);
    if (std::ferror(stdin))
        return std::nullopt;
    return input;
}

bool WriteStandardOutput(const std::string& output)
{
    return std::fwrite(output.data(), 1, output.size(), stdout) == output.size() && std::fflush(stdout) == 0;
}

int RunConvert(const Arguments& args, Console& console)
{
    Options options;
    if (!Parse(args, options))
        return UsageError(convert, console, "convert needs gb2big5 or big52gb, then --tables [--language FILE]");
    const std::optional<std::string> input = ReadStandardInput();
    if (!input) {
        console.Error("cannot read standard input");
        return ExitFailure;
    }
    if (!WriteStandardOutput(Convert(options, *input))) {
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
