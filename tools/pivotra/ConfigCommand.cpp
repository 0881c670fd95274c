/*
 * Prints what the client or server configuration reader made of the installation, one Field=value
 * line at a time. RunConfig constructs the reader for the side asked for, ClientFields or
 * ServerFields turns it into an ordered list of name and text, and Failure puts the reader's state
 * into words. Report brings these together: it checks the file itself, prints the fields and
 * chooses the exit status. A reader failure still prints the fields before the error, while a
 * problem in the file prints none.
 */
#include "tools/pivotra/Command.h"

#include "environment/PivotraINI.h"
#include "environment/TessaronU.h"
#include "tools/pivotra/CommandLine.h"
#include "tools/pivotra/IniFileCheck.h"

#include <utility>

namespace pivotra {
namespace {

using Field = std::pair<std::string, std::string>;

std::string Flag(bool value)
{
    return value ? "true" : "false";
}

std::string ListText(const plat::TStringList& list)
{
    return "[" + list.Join(", ") + "]";
}

// "[host:port, host:port]", or "(empty)" when there is no list.
std::string ServerListText(const plat::Variant& list)
{
    // Each server is a column of the array: row 0 holds the host and row 1 the port, so the loop
    // runs over the second dimension. Hosts a and b with ports 1 and 2 give "[a:1, b:2]".
    if (!list.IsArray())
        return "(empty)";
    std::string text = "[";
    for (int i = list.LowBound(2); i <= list.HighBound(2); ++i)
        text += (i > list.LowBound(2) ? ", " : "") + list.At(0, i).AsString() + ":" + list.At(1, i).AsString();
    return text + "]";
}

// Row and column are the array's own indices, as DBSettingsText passes them to At, not counts from
// its lower bounds. A change to the layout of DBSettings must be followed here, or a password
// would be printed in clear.
bool IsPasswordCell(int row, int column)
{
    return column == 2 && (row == 0 || row == 1 || row == 3);
}

// Rows separated by "; ", cells by ", "; passwords show as *** (the
// decoder's error marker stays visible: it is what the file needs fixed).
std::string DBSettingsText(const plat::Variant& settings)
{
    if (!settings.IsArray())
        return "(empty)";
    std::string text = "[";
    for (int r = settings.LowBound(1); r <= settings.HighBound(1); ++r) {
        text += r > settings.LowBound(1) ? "; " : "";
        for (int c = settings.LowBound(2); c <= settings.HighBound(2); ++c) {
            std::string cell = settings.At(r, c).AsString();
            // An empty password stays empty, so the output tells one that is not set from one that
            // is hidden.
            if (IsPasswordCell(r, c) && !cell.empty() && cell != qvx::PasswordErrorMarker)
                cell = "***";
            text += (c > settings.LowBound(2) ? ", " : "") + cell;
        }
    }
    return text + "]";
}

// The fields both readers declare between the installation path and their own.
template <class Reader>
void AddCommonFields(std::vector<Field>& fields, const Reader& ini)
{
    // Appends at the end of the list, so the callers must put the path field in before this call
    // and their own fields in after it to keep the declaration order.
    fields.insert(fields.end(), {
        {"ProfilePath", ini.ProfilePath},
        {"ProfileType", ini.ProfileType},
        {"UserName", ini.UserName},
        {"UICodePage", ini.UICodePage},
        {"DBCodePage", ini.DBCodePage},
        {"OSCodePage", ini.OSCodePage},
        {"UIConvertType", std::to_string(ini.UIConvertType)},
        {"DBConvertType", std::to_string(ini.DBConvertType)},
        {"SupportCallBack", Flag(ini.SupportCallBack)},
        {"IniFileName", ini.IniFileName},
    });
}

std::vector<Field> ClientFields(const qvx::TPivotraIniC& ini)
{
    std::vector<Field> fields{{"ClientPath", ini.ClientPath}};
    AddCommonFields(fields, ini);
    fields.insert(fields.end(), {
        {"ServerList", ServerListText(ini.ServerList)},
        {"ErrorCode", ini.ErrorCode},
        {"LangType", ini.LangType},
        {"WorkDLLPaths", ListText(ini.WorkDLLPaths)},
        {"ProductVersion", ini.ProductVersion},
        {"CreateGifBeforeSendEF", ini.CreateGifBeforeSendEF},
    });
#ifndef QVX_LINE7
    // These fields are listed only in builds that do not define QVX_LINE7.
    fields.insert(fields.end(), {{"AutoCheckNewMsg", ini.AutoCheckNewMsg},
                                 {"CheckInterval", ini.CheckInterval},
                                 {"PopupMsg", ini.PopupMsg},
                                 {"LoginCheck", ini.LoginCheck}});
#endif
    return fields;
}

std::vector<Field> ServerFields(const qvx::TPivotraIniS& ini)
{
    std::vector<Field> fields{{"ServerPath", ini.ServerPath}};
    AddCommonFields(fields, ini);
    fields.insert(fields.end(), {
        {"DBSettings", DBSettingsText(ini.DBSettings)},
        {"ErrorCode", ini.ErrorCode},
        {"WorkDLLPaths", ListText(ini.WorkDLLPaths)},
        {"ProductVersion", ini.ProductVersion},
        {"MainDBKind", std::to_string(ini.MainDBKind)},
    });
#ifndef QVX_LINE7
    fields.insert(fields.end(), {{"SystemControlAddress", ini.SystemControlAddress},
                                 {"OtherSystemControlAddress", ini.OtherSystemControlAddress}});
#endif
    return fields;
}

void Print(const std::vector<Field>& fields, Console& console)
{
    for (const auto& [name, value] : fields)
        console.Line(name + "=" + value);
}

// Why the reader could not give a usable configuration, or empty.
std::string Failure(const std::string& errorCode, const std::string& installPath, std::string_view pathValue,
                    bool missingServers)
{
    // The order decides which cause is named when several hold. E;000015 comes before the test for
    // an empty path, so a missing key is not reported as a missing value in it. An empty path in
    // turn comes before E;000016 and the other codes, and the missing server list is named only
    // when there is no error code at all.
    if (errorCode == "E;000015")
        return "the machine store has no key Software\\QVX\\Pivotra (ErrorCode " + errorCode + ")";
    if (installPath.empty())
        return "the machine store key Software\\QVX\\Pivotra has no " + std::string(pathValue);
    if (errorCode == "E;000016")
        return "[Server Information] ComputerName names no application server (ErrorCode " + errorCode + ")";
    if (!errorCode.empty())
        return "ErrorCode " + errorCode;
    if (missingServers)
        return "no application server list";
    return {};
}

int Refuse(std::string_view side, const std::string& failure, Console& console)
{
    console.Error("cannot read the " + std::string(side) + " configuration: " + failure);
    return ExitFailure;
}

int Report(const std::vector<Field>& fields, const std::string& failure, const std::string& file,
           std::string_view side, Console& console)
{
    // Defaults made in place of a file that could not be read are not the installation's.
    if (failure.empty() && !file.empty()) {
        // Looked at only when the reader reports no failure and names a file; otherwise the
        // reader's own failure is the better explanation.
        const std::string problem = IniFileProblem(file);
        if (!problem.empty())
            return Refuse(side, problem, console);
    }
    // Printed even when the reader failed, so the administrator sees how far it got; the error and
    // exit status 2 follow.
    Print(fields, console);
    return failure.empty() ? ExitOk : Refuse(side, failure, console);
}

// Declared ahead because the table below stores its address, while the function itself needs the
// table for its usage text.
int RunConfig(const Arguments& args, Console& console);

const Command config{
    "config",
    "config client\n"
    "config server",
    "prints every field of the client (PivotraC.ini) or server (PivotraS.ini)\n"
    "configuration reader as Field=value lines in declaration order; lists and\n"
    "arrays on one line, passwords as ***. Exit 2 when the installation cannot\n"
    "be read (the message names the failure and the ErrorCode), or when the file\n"
    "cannot be opened or holds a line that is not INI text (nothing is printed).",
    RunConfig,
};

int RunConfig(const Arguments& args, Console& console)
{
    // The object is dropped at once; it is built for its exception. With no options declared,
    // `config --x` is answered with "unknown option --x" rather than the general message below.
    CommandLine(args, {}); // names an unknown option
    if (args.size() != 1 || (args[0] != "client" && args[0] != "server"))
        return UsageError(config, console, "config needs 'client' or 'server'");
    if (args[0] == "client") {
        const qvx::TPivotraIniC ini;
        return Report(ClientFields(ini), Failure(ini.ErrorCode, ini.ClientPath, "ClientPath", ini.ServerList.IsEmpty()),
                      ini.IniFileName, "client", console);
    }
    const qvx::TPivotraIniS ini;
    // No server list is expected on this side, hence the false.
    return Report(ServerFields(ini), Failure(ini.ErrorCode, ini.ServerPath, "ServerPath", false), ini.IniFileName,
                  "server", console);
}

} // namespace

Command ConfigCommand()
{
    return config;
}

} // namespace pivotra
