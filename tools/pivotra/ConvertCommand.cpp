#include "tools/pivotra/Command.h"

#include "language/LanguageTables.h"
#include "language/Language_Convert.h"
#include "language/TranslatorU.h"
#include "platform/core/Exception.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>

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

using Conversion = std::function<std::string(std::string_view)>;

Conversion TablesConversion(const Options& options)
{
    const std::string fileName = options.LanguageFile.empty() ? qvx::FindLanguageFile() : options.LanguageFile;
    if (fileName.empty())
        throw plat::EInOutError("Can't find file Language !!", 2);
    auto tables = std::make_shared<qvx::TLanguageTables>();
    tables->LoadFromFile(fileName);
    if (options.ToBig5)
        return [tables](std::string_view text) { return tables->GBTextToBig5(text); };
    return [tables](std::string_view text) { return tables->Big5TextToGB(text); };
}

Conversion TranslatorConversion(const Options& options)
{
    auto translator = std::make_shared<const qvx::TTranslator>();
    if (options.ToBig5)
        return [translator](std::string_view text) { return translator->GBToBig5(text); };
    return [translator](std::string_view text) { return translator->Big5ToGB(text); };
}

constexpr std::size_t kLinesPiece = 1 << 20;

bool Write(const std::string& output)
{
    return std::fwrite(output.data(), 1, output.size(), stdout) == output.size();
}

// Whole blocks through stdio (a 10 MB text read through the synchronised
// std::cin one character at a time cost more than its conversion), and every
// megabyte or more that ends in a line break converted and written at once,
// so that the command's memory stays the same for any length of text. A line
// break is never a lead byte, and no phrase spans one, so after it both the
// tables and the translator library start afresh as they would in the whole
// text.
int Stream(const Conversion& convert, Console& console)
{
    std::string pending;
    char block[1 << 16];
    std::size_t got;
    bool written = true;
    while (written && (got = std::fread(block, 1, sizeof block, stdin)) > 0) {
        pending.append(block, got);
        const std::size_t lineEnd = pending.size() >= kLinesPiece ? pending.rfind('\n') : std::string::npos;
        if (lineEnd != std::string::npos) {
            written = Write(convert(std::string_view(pending).substr(0, lineEnd + 1)));
            pending.erase(0, lineEnd + 1);
        }
    }
    if (std::ferror(stdin)) {
        console.Error("cannot read standard input");
        return ExitFailure;
    }
    if (!written || !Write(convert(pending)) || std::fflush(stdout) != 0) {
        console.Error("cannot write standard output");
        return ExitFailure;
    }
    return ExitOk;
}

int RunConvert(const Arguments& args, Console& console)
{
    Options options;
    if (!Parse(args, options))
        return UsageError(convert, console, "convert needs gb2big5 or big52gb, then --tables [--language FILE]");
    return Stream(options.Tables ? TablesConversion(options) : TranslatorConversion(options), console);
}

} // namespace

Command ConvertCommand()
{
    return convert;
}

} // namespace pivotra
