/*
 * Lists a company's recorded changes as text, CSV or JSON, or removes old entries. RunHistory
 * looks for --prune-before first and hands that case to Prune; otherwise it builds a query from
 * the checked arguments, makes sure that the company exists and gives the entries found to one of
 * three printers. The printers build each line in the process code page, and the console turns it
 * into UTF-8. Arguments are checked before the database is opened, so a typing mistake is reported
 * even where no database can be reached.
 */
#include "tools/pivotra/Command.h"

#include "appserver/storage/AccountRepository.h"
#include "appserver/storage/ChangeHistory.h"
#include "platform/core/CodePage.h"
#include "tools/pivotra/CommandLine.h"
#include "tools/pivotra/InputChecks.h"
#include "tools/pivotra/InstalledDatabase.h"

#include <cstdio>
#include <limits>

namespace pivotra {
namespace {

using appsv::storage::HistoryEntry;

// Declared ahead because the command table below stores its address.
int RunHistory(const Arguments& args, Console& console);

const Command history{
    "history",
    "history COMPANY [--program ID] [--since DATE] [--format text|csv|json]\n"
    "history --prune-before DATE",
    "Lists the change history of the company's records, newest first: when (UTC),\n"
    "who, through which program and server process, which table and column, the\n"
    "kind of change (I insert, U update, D delete, P pruning) and the old and new\n"
    "value. --program keeps one program's changes, --since those from DATE on\n"
    "(YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS, UTC). --prune-before removes the entries\n"
    "older than DATE and records that it did (listed with every company).",
    RunHistory,
};

// Keeps a missing value apart from an empty one: the first shows as (none), the second as a pair
// of quotes.
std::string Shown(const std::optional<std::string>& value)
{
    if (!value)
        return "(none)";
    return value->empty() ? std::string("\"\"") : *value;
}

// Quotes only where a comma, quote or line break would upset the row, and doubles the quotes
// inside: a"b,c becomes "a""b,c".
std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Bytes of the code page pass through; the console converts the line to
// UTF-8. A double-byte character passes whole: its second byte may be a
// backslash, which must not be escaped.
std::string JsonString(const std::optional<std::string>& value)
{
    // A missing value becomes a bare null, distinct from the empty string "".
    if (!value)
        return "null";
    const int codePage = plat::AnsiCodePage();
    std::string out = "\"";
    for (std::size_t i = 0; i < value->size(); ++i) {
        const char c = (*value)[i];
        // A lead byte that ends the text has no partner to take along, so it falls through to the
        // last branch and is copied alone.
        if (plat::IsLeadByte(static_cast<unsigned char>(c), codePage) && i + 1 < value->size()) {
            out += c;
            out += (*value)[++i];
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The enumerator's value is itself the letter shown, so a new kind needs a printable character as
// its value.
std::string Kind(const HistoryEntry& e)
{
    return std::string(1, static_cast<char>(e.Kind));
}

// The short form for reading: an empty user or program shows as a dash, and the record key, which
// the other two formats carry, is left out.
void PrintText(const std::vector<HistoryEntry>& entries, Console& console)
{
    for (const HistoryEntry& e : entries)
        console.Line(e.ChangedAt + "  " + (e.UserId.empty() ? "-" : e.UserId) + "  "
                     + (e.ProgramId.empty() ? "-" : e.ProgramId) + "  " + Kind(e) + "  " + e.Table + "." + e.Column
                     + "  " + Shown(e.OldValue) + " -> " + Shown(e.NewValue) + "  (" + e.ServedBy + ")");
}

// Missing and empty values both come out as an empty field here; JSON keeps them apart. The
// columns must stay in the order of the heading line.
void PrintCsv(const std::vector<HistoryEntry>& entries, Console& console)
{
    console.Line("changed_at,user,program,kind,table,record,column,old_value,new_value,served_by");
    for (const HistoryEntry& e : entries)
        console.Line(e.ChangedAt + "," + CsvField(e.UserId) + "," + CsvField(e.ProgramId) + "," + Kind(e) + ","
                     + CsvField(e.Table) + "," + CsvField(e.RecordKey) + "," + CsvField(e.Column) + ","
                     + CsvField(e.OldValue.value_or("")) + "," + CsvField(e.NewValue.value_or("")) + ","
                     + CsvField(e.ServedBy));
}

void PrintJson(const std::vector<HistoryEntry>& entries, Console& console)
{
    console.Line("[");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const HistoryEntry& e = entries[i];
        console.Line("  {\"changed_at\": " + JsonString(e.ChangedAt) + ", \"user\": " + JsonString(e.UserId)
                     + ", \"program\": " + JsonString(e.ProgramId) + ", \"kind\": " + JsonString(Kind(e))
                     + ", \"table\": " + JsonString(e.Table) + ", \"record\": " + JsonString(e.RecordKey)
                     + ", \"column\": " + JsonString(e.Column) + ", \"old_value\": " + JsonString(e.OldValue)
                     + ", \"new_value\": " + JsonString(e.NewValue) + ", \"served_by\": " + JsonString(e.ServedBy)
                     + "}" + (i + 1 < entries.size() ? "," : ""));
    }
    console.Line("]");
}

// Removes entries of every company, not of one, and passes the tool's own author along for the
// record of the pruning.
int Prune(const std::string& before, Console& console)
{
    auto db = OpenInstalledDatabase();
    const auto removed = appsv::storage::ChangeHistory(*db).PruneBefore(before, ToolAuthor());
    console.Line(std::to_string(removed) + " history entries before " + before + " removed");
    return ExitOk;
}

int RunHistory(const Arguments& args, Console& console)
{
    const CommandLine line(args, {"--program", "--since", "--format", "--prune-before"});
    const Arguments& words = line.Words();
    if (const auto before = line.Value("--prune-before")) {
        // Refused rather than ignored: `history ACME --prune-before DATE` looks as if it would
        // prune ACME alone, yet would remove the entries of all companies.
        if (!words.empty() || line.Value("--program") || line.Value("--since") || line.Value("--format"))
            throw UsageProblem{"--prune-before takes no company and no other option"};
        return Prune(HistoryDate(*before), console);
    }
    if (words.size() != 1)
        throw UsageProblem{"history needs one company"};
    const std::string format = line.Value("--format").value_or("text");
    if (format != "text" && format != "csv" && format != "json")
        throw UsageProblem{"format '" + format + "' is not one of text, csv, json"};
    appsv::storage::HistoryQuery query;
    // The company ID serves as the record key of the query, converted first because the database
    // holds text in the process code page.
    query.RecordKey = Console::FromTerminal(words[0]);
    CheckId("company ID", query.RecordKey);
    if (const auto program = line.Value("--program")) {
        query.ProgramId = Console::FromTerminal(*program);
        CheckId("program ID", query.ProgramId);
    }
    if (const auto since = line.Value("--since"))
        query.Since = HistoryDate(*since);
    // The largest limit there is, so that the listing is not cut short.
    query.Limit = std::numeric_limits<std::int64_t>::max();

    auto db = OpenInstalledDatabase();
    // Without this test a mistyped company would give an empty listing and exit status 0, as if it
    // had no changes.
    if (!appsv::storage::AccountRepository(*db).FindCompany(query.RecordKey))
        throw CommandFailure{"no such company " + query.RecordKey};
    const auto entries = appsv::storage::ChangeHistory(*db).Entries(query);
    if (format == "csv")
        PrintCsv(entries, console);
    else if (format == "json")
        PrintJson(entries, console);
    else
        PrintText(entries, console);
    return ExitOk;
}

} // namespace

Command HistoryCommand()
{
    return history;
}

} // namespace pivotra
