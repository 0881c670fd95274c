/*
 * Turns statements written with `?` into the form a backend expects, in one pass from left to
 * right. At each position TranslatePlaceholders first asks SkipLength for a quoted run or comment
 * to copy whole, and only then looks for placeholders, so quoted text is never rewritten.
 */
#include "appserver/storage/Sql.h"

#include "appserver/storage/StorageError.h"

#include <cctype>

namespace appsv::storage {

const char* BackendName(Backend backend)
{
    return backend == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

bool IsSqlWordChar(char c)
{
    // The cast is needed because isalnum is undefined for negative values, which bytes above 127
    // become where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

namespace {

// Length of the quoted run or comment that starts at i, 0 when none starts there.
std::size_t SkipLength(std::string_view sql, std::size_t i)
{
    char c = sql[i];
    if (c == '\'' || c == '"') {
        std::size_t j = i + 1;
        while (j < sql.size()) {
            if (sql[j] == c) {
                if (j + 1 < sql.size() && sql[j + 1] == c) {
                    // For 'it''s' the scan steps over the inner pair and stops at the last quote,
                    // giving length 7. An unclosed quote runs to the end of the text.
                    j += 2; // doubled quote inside the literal
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return sql.size() - i;
    }
    if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
        // The newline is not counted; the caller copies it as an ordinary character.
        std::size_t end = sql.find('\n', i);
        return (end == std::string_view::npos ? sql.size() : end) - i;
    }
    if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
        std::size_t end = sql.find("*/", i + 2);
        return (end == std::string_view::npos ? sql.size() : end + 2) - i;
    }
    return 0;
}

[[noreturn]] void ForeignPlaceholder(std::string_view sql, std::size_t i)
{
    throw StorageError(StorageErrorKind::Usage,
        "statement uses a placeholder other than '?' at offset " + std::to_string(i) + ": "
            + std::string(sql.substr(i, 12)));
}

} // namespace

TranslatedSql TranslatePlaceholders(std::string_view sql, Backend backend)
{
    TranslatedSql out;
    out.Text.reserve(sql.size() + 16);
    for (std::size_t i = 0; i < sql.size();) {
        if (std::size_t skip = SkipLength(sql, i)) {
            out.Text.append(sql.substr(i, skip));
            i += skip;
            continue;
        }
        char c = sql[i];
        bool afterWord = i > 0 && IsSqlWordChar(sql[i - 1]);
        bool nextIsWord = i + 1 < sql.size() && IsSqlWordChar(sql[i + 1]);
        if (c == '?') {
            if (nextIsWord)
                ForeignPlaceholder(sql, i); // ?NNN
            ++out.ParamCount;
            // With PostgreSQL, "a = ? AND b = ?" becomes "a = $1 AND b = $2".
            if (backend == Backend::PostgreSQL)
                out.Text += '$' + std::to_string(out.ParamCount);
            else
                out.Text += '?';
            ++i;
            continue;
        }
        // Either colon of a cast such as x::int counts as part of it, so the second is not taken
        // for a :name placeholder.
        bool castColon = c == ':' && ((i > 0 && sql[i - 1] == ':') || (i + 1 < sql.size() && sql[i + 1] == ':'));
        if (!afterWord && nextIsWord && (c == '$' || c == '@' || (c == ':' && !castColon)))
            ForeignPlaceholder(sql, i); // $1, @name, :name
        out.Text += c;
        ++i;
    }
    return out;
}

} // namespace appsv::storage
