#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace appsv::storage {

enum class Backend : unsigned char { SQLite, PostgreSQL };

const char* BackendName(Backend backend);

// A letter, a digit or an underscore: a character of an SQL word.
bool IsSqlWordChar(char c);

class ChangeHistory;
class DeclaredStatements;

// Statement text. It can only be made from a string literal (or, by
// DeclaredStatements, from a declared table's checked names, or by
// ChangeHistory, from its literal row repeated), so values can
// never be spliced into it: every value travels as a bound parameter, written
// `?` in the text.
class Sql {
public:
    template <std::size_t N>
    consteval Sql(const char (&text)[N])
        : m_text(text, N - 1)
    {
    }

    std::string_view Text() const { return m_text; }

private:
    friend class DeclaredStatements;
    friend class ChangeHistory; // its multi-row INSERT: a literal row of placeholders repeated
    explicit Sql(std::string_view text)
        : m_text(text)
    {
    }

    std::string_view m_text;
};

struct TranslatedSql {
    std::string Text;
    std::size_t ParamCount = 0;
};

// Rewrites the `?` placeholders of a statement for a backend (SQLite keeps
// `?`, PostgreSQL numbers them $1, $2, ...). Question marks inside quoted
// literals, quoted identifiers and comments are left alone. A placeholder of
// another style raises StorageError (Usage), so that one style is used
// throughout.
TranslatedSql TranslatePlaceholders(std::string_view sql, Backend backend);

} // namespace appsv::storage
