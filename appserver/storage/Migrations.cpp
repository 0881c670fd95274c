#include "appserver/storage/Migrations.h"

#include "appserver/storage/StorageError.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <utility>

namespace appsv::storage {

namespace {

// Version 1: companies, users and groups, rights, programs, settings,
// messages, the work-order parameter record, saved conditions and the lookup
// tables with their windows.
constexpr const char* kBaseSchema = R"SQL(
CREATE TABLE COMPANY (
    COMPANY_ID BYTES(10) NOT NULL PRIMARY KEY,
    NAME BYTES(60) NOT NULL DEFAULT '',
    DB_NAME BYTES(40) NOT NULL UNIQUE
);

CREATE TABLE USERGROUP (
    GROUP_ID BYTES(10) NOT NULL PRIMARY KEY,
    NAME BYTES(60) NOT NULL DEFAULT '',
    IS_ADMIN BYTES(1) NOT NULL DEFAULT 'N' CHECK (IS_ADMIN IN ('Y', 'N'))
);

CREATE TABLE USERS (
    USER_ID BYTES(10) NOT NULL PRIMARY KEY,
    NAME BYTES(60) NOT NULL DEFAULT '',
    GROUP_ID BYTES(10) NOT NULL REFERENCES USERGROUP (GROUP_ID),
    PASSWORD_HASH BYTES(255) NOT NULL,
    ACTIVE BYTES(1) NOT NULL DEFAULT 'Y' CHECK (ACTIVE IN ('Y', 'N'))
);

CREATE TABLE GROUP_MEMBER (
    USER_ID BYTES(10) NOT NULL REFERENCES USERS (USER_ID) ON DELETE CASCADE,
    GROUP_ID BYTES(10) NOT NULL REFERENCES USERGROUP (GROUP_ID) ON DELETE CASCADE,
    PRIMARY KEY (USER_ID, GROUP_ID)
);

CREATE TABLE USER_COMPANY (
    USER_ID BYTES(10) NOT NULL REFERENCES USERS (USER_ID) ON DELETE CASCADE,
    COMPANY_ID BYTES(10) NOT NULL REFERENCES COMPANY (COMPANY_ID) ON DELETE CASCADE,
    PRIMARY KEY (USER_ID, COMPANY_ID)
);

CREATE TABLE RIGHTS (
    SUBJECT_KIND BYTES(1) NOT NULL CHECK (SUBJECT_KIND IN ('U', 'G')),
    SUBJECT_ID BYTES(10) NOT NULL,
    PROGRAM_ID BYTES(10) NOT NULL,
    POWER_DATA BYTES(255) NOT NULL DEFAULT '',
    EX_POWER BYTES(255) NOT NULL DEFAULT '',
    PRIMARY KEY (SUBJECT_KIND, SUBJECT_ID, PROGRAM_ID)
);

CREATE TABLE ADMMB (
    MB001 BYTES(10) NOT NULL PRIMARY KEY,
    MB002 BYTES(60) NOT NULL DEFAULT '',
    MB003 BYTES(255) NOT NULL DEFAULT '',
    MB004 BYTES(10) NOT NULL DEFAULT '',
    MB005 BYTES(10) NOT NULL DEFAULT '',
    MB006 BYTES(60) NOT NULL DEFAULT '',
    MB007 BYTES(20) NOT NULL DEFAULT '',
    MB008 BYTES(20) NOT NULL DEFAULT '',
    MB009 BYTES(1) NOT NULL DEFAULT 'N',
    MB010 BYTES(20) NOT NULL DEFAULT '',
    MB011 BYTES(60) NOT NULL DEFAULT '',
    MB012 BYTES(60) NOT NULL DEFAULT '',
    MB013 BYTES(60) NOT NULL DEFAULT ''
);

CREATE TABLE SYSSETTING (
    COMPANY_ID BYTES(10) NOT NULL REFERENCES COMPANY (COMPANY_ID) ON DELETE CASCADE,
    NAME BYTES(10) NOT NULL,
    VALUE BYTES(255) NOT NULL DEFAULT '',
    SEQ INT64 NOT NULL DEFAULT 0,
    PRIMARY KEY (COMPANY_ID, NAME)
);

CREATE TABLE MESSAGES (
    MSG_TYPE BYTES(1) NOT NULL,
    MSG_CODE BYTES(6) NOT NULL,
    TEXT_GB BYTES(255) NOT NULL,
    TEXT_EN BYTES(255) NOT NULL,
    PRIMARY KEY (MSG_TYPE, MSG_CODE)
);

CREATE TABLE WOPMB (
    MB001 BYTES(1),
    MB002 BYTES(1),
    MB011 BYTES(1),
    CREATOR BYTES(10),
    COMPANY BYTES(10) NOT NULL REFERENCES COMPANY (COMPANY_ID) ON DELETE CASCADE,
    USR_GROUP BYTES(10),
    CREATE_DATE BYTES(17),
    MODIFIER BYTES(10),
    MODI_DATE BYTES(17),
    FLAG FLOAT64,
    UDF01 BYTES(255), UDF02 BYTES(255), UDF03 BYTES(255),
    UDF04 BYTES(255), UDF05 BYTES(255), UDF06 BYTES(255),
    UDF51 FLOAT64, UDF52 FLOAT64, UDF53 FLOAT64, UDF54 FLOAT64, UDF55 FLOAT64, UDF56 FLOAT64,
    UDF07 BYTES(255), UDF08 BYTES(255), UDF09 BYTES(255),
    UDF10 BYTES(255), UDF11 BYTES(255), UDF12 BYTES(255),
    UDF57 FLOAT64, UDF58 FLOAT64, UDF59 FLOAT64, UDF60 FLOAT64, UDF61 FLOAT64, UDF62 FLOAT64
);
CREATE INDEX WOPMB_COMPANY ON WOPMB (COMPANY);

CREATE TABLE CONSAVE (
    NCONDITION BYTES(60) NOT NULL,
    CREATOR BYTES(10) NOT NULL,
    PROGRAMME BYTES(10) NOT NULL,
    CONTENT BYTES NOT NULL DEFAULT '',
    PRIMARY KEY (NCONDITION, CREATOR, PROGRAMME)
);

CREATE TABLE LOOKUP_WINDOW (
    TABLE_NAME BYTES(5) NOT NULL,
    WINDOW_NO BYTES(4) NOT NULL,
    TITLE_GB BYTES(60) NOT NULL DEFAULT '',
    TITLE_EN BYTES(60) NOT NULL DEFAULT '',
    COLUMNS BYTES(255) NOT NULL,
    PRIMARY KEY (TABLE_NAME, WINDOW_NO)
);

CREATE TABLE INVMB (
    COMPANY BYTES(10) NOT NULL REFERENCES COMPANY (COMPANY_ID) ON DELETE CASCADE,
    MB001 BYTES(40) NOT NULL,
    MB002 BYTES(120) NOT NULL DEFAULT '',
    MB003 BYTES(120) NOT NULL DEFAULT '',
    MB004 BYTES(6) NOT NULL DEFAULT '',
    PRIMARY KEY (COMPANY, MB001)
);

CREATE TABLE INVMH (
    COMPANY BYTES(10) NOT NULL REFERENCES COMPANY (COMPANY_ID) ON DELETE CASCADE,
    MH001 BYTES(60) NOT NULL,
    MH002 BYTES(40) NOT NULL,
    PRIMARY KEY (COMPANY, MH001)
);

CREATE TABLE COPMA (
    COMPANY BYTES(10) NOT NULL REFERENCES COMPANY (COMPANY_ID) ON DELETE CASCADE,
    MA001 BYTES(10) NOT NULL,
    MA002 BYTES(60) NOT NULL DEFAULT '',
    MA003 BYTES(120) NOT NULL DEFAULT '',
    PRIMARY KEY (COMPANY, MA001)
);

CREATE TABLE PURMA (
    COMPANY BYTES(10) NOT NULL REFERENCES COMPANY (COMPANY_ID) ON DELETE CASCADE,
    MA001 BYTES(10) NOT NULL,
    MA002 BYTES(60) NOT NULL DEFAULT '',
    MA003 BYTES(120) NOT NULL DEFAULT '',
    PRIMARY KEY (COMPANY, MA001)
);

CREATE TABLE ACTMA (
    COMPANY BYTES(10) NOT NULL REFERENCES COMPANY (COMPANY_ID) ON DELETE CASCADE,
    MA001 BYTES(20) NOT NULL,
    MA002 BYTES(60) NOT NULL DEFAULT '',
    MA003 BYTES(60) NOT NULL DEFAULT '',
    PRIMARY KEY (COMPANY, MA001)
);
)SQL";

// Version 2: the change history of the records the server writes, one row
// per changed column. Its rows are only ever added (and old ones pruned):
// each backend refuses an UPDATE of them.
constexpr const char* kChangeHistory = R"SQL(
CREATE TABLE CHANGE_HISTORY (
    HISTORY_ID SERIAL64,
    CHANGED_AT BYTES(27) NOT NULL,
    TABLE_NAME BYTES(30) NOT NULL,
    RECORD_KEY BYTES(10) NOT NULL,
    PROGRAM_ID BYTES(10) NOT NULL DEFAULT '',
    CHANGE_KIND BYTES(1) NOT NULL CHECK (CHANGE_KIND IN ('I', 'U', 'D', 'P')),
    COLUMN_NAME BYTES(30) NOT NULL,
    OLD_VALUE BYTES,
    NEW_VALUE BYTES,
    USER_ID BYTES(10) NOT NULL,
    SERVED_BY BYTES(120) NOT NULL
);
CREATE INDEX CHANGE_HISTORY_KEY ON CHANGE_HISTORY (RECORD_KEY, CHANGED_AT);
CREATE INDEX CHANGE_HISTORY_TIME ON CHANGE_HISTORY (CHANGED_AT);
)SQL";

// Made again by versions 4 and 7, which build the table anew.
constexpr const char* kChangeHistorySQLite = R"SQL(
CREATE TRIGGER CHANGE_HISTORY_NO_UPDATE BEFORE UPDATE ON CHANGE_HISTORY
BEGIN
    SELECT RAISE(ABORT, 'history entries are never changed');
END;
)SQL";

constexpr const char* kChangeHistoryPostgreSQL = R"SQL(
CREATE FUNCTION change_history_no_update() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION 'history entries are never changed';
END;
$$;
CREATE TRIGGER CHANGE_HISTORY_NO_UPDATE BEFORE UPDATE ON CHANGE_HISTORY
    FOR EACH ROW EXECUTE FUNCTION change_history_no_update();
)SQL";

// Version 3: the login's shared state, so that every daemon on one database
// sees the same sessions and the same throttling. Tickets are kept only as
// their SHA-256 (hexadecimal); times are Unix milliseconds. A failure row's
// SUBJECT_KIND is 'U' (the user ID as given, known or not) or 'P' (the peer
// address). AUTH_SETTING holds the decoy hash an unknown user is checked
// against.
constexpr const char* kLoginState = R"SQL(
CREATE TABLE LOGIN_TICKET (
    TICKET_HASH BYTES(64) NOT NULL PRIMARY KEY,
    USER_ID BYTES(10) NOT NULL REFERENCES USERS (USER_ID) ON DELETE CASCADE,
    COMPANY_ID BYTES(10) NOT NULL REFERENCES COMPANY (COMPANY_ID) ON DELETE CASCADE,
    EXPIRES INT64 NOT NULL
);
CREATE INDEX LOGIN_TICKET_USER ON LOGIN_TICKET (USER_ID);
CREATE INDEX LOGIN_TICKET_EXPIRES ON LOGIN_TICKET (EXPIRES);

CREATE TABLE LOGIN_FAILURE (
    SUBJECT_KIND BYTES(1) NOT NULL CHECK (SUBJECT_KIND IN ('U', 'P')),
    SUBJECT BYTES(64) NOT NULL,
    FAILURES INT64 NOT NULL DEFAULT 0,
    LAST_ATTEMPT INT64 NOT NULL DEFAULT 0,
    NEXT_ALLOWED INT64 NOT NULL DEFAULT 0,
    LOCKED BYTES(1) NOT NULL DEFAULT 'N' CHECK (LOCKED IN ('Y', 'N')),
    PRIMARY KEY (SUBJECT_KIND, SUBJECT)
);

CREATE TABLE AUTH_SETTING (
    NAME BYTES(20) NOT NULL PRIMARY KEY,
    VALUE BYTES(255) NOT NULL
);
)SQL";

// Version 4: on SQLite, a saved record's history costs fewer pages of the
// write-ahead log, each of which the commit writes and syncs. SQLite's
// planner serves both the history's read (newest first) and its prune by
// CHANGE_HISTORY_TIME, never by CHANGE_HISTORY_KEY, which only cost its pages
// at every save; and AUTOINCREMENT kept a row of sqlite_sequence that every
// INSERT rewrote. The entries keep their numbers and new ones count up from
// the highest kept: a number only orders the entries of one instant, and
// only a prune of every entry lets one be given again, with none left to
// collide with. PostgreSQL's planner does use the key's index for one company's
// entries, and its identity column needs no such row: nothing changes there.
constexpr const char* kLeanerHistoryTableSQLite = R"SQL(
CREATE TABLE CHANGE_HISTORY_V4 (
    HISTORY_ID INTEGER PRIMARY KEY,
    CHANGED_AT TEXT CHECK (length(CAST(CHANGED_AT AS BLOB)) <= 27) NOT NULL,
    TABLE_NAME TEXT CHECK (length(CAST(TABLE_NAME AS BLOB)) <= 30) NOT NULL,
    RECORD_KEY TEXT CHECK (length(CAST(RECORD_KEY AS BLOB)) <= 10) NOT NULL,
    PROGRAM_ID TEXT CHECK (length(CAST(PROGRAM_ID AS BLOB)) <= 10) NOT NULL DEFAULT '',
    CHANGE_KIND TEXT CHECK (length(CAST(CHANGE_KIND AS BLOB)) <= 1) NOT NULL
        CHECK (CHANGE_KIND IN ('I', 'U', 'D', 'P')),
    COLUMN_NAME TEXT CHECK (length(CAST(COLUMN_NAME AS BLOB)) <= 30) NOT NULL,
    OLD_VALUE TEXT,
    NEW_VALUE TEXT,
    USER_ID TEXT CHECK (length(CAST(USER_ID AS BLOB)) <= 10) NOT NULL,
    SERVED_BY TEXT CHECK (length(CAST(SERVED_BY AS BLOB)) <= 120) NOT NULL
);
INSERT INTO CHANGE_HISTORY_V4 SELECT HISTORY_ID, CHANGED_AT, TABLE_NAME, RECORD_KEY, PROGRAM_ID, CHANGE_KIND,
    COLUMN_NAME, OLD_VALUE, NEW_VALUE, USER_ID, SERVED_BY FROM CHANGE_HISTORY;
DROP TABLE CHANGE_HISTORY;
ALTER TABLE CHANGE_HISTORY_V4 RENAME TO CHANGE_HISTORY;
CREATE INDEX CHANGE_HISTORY_TIME ON CHANGE_HISTORY (CHANGED_AT);
)SQL";

// Version 5: on PostgreSQL the sizes of the texts an apply writes, the
// parameter record's and its history's, are checked by domains instead of
// CHECK constraints. The executor reads a table's CHECK constraints back
// from their stored text at every statement and evaluates them all at
// every UPDATE, whatever it sets; a domain's check is kept compiled and
// runs only for a value assigned to the column, so an update that sets the
// two or three columns an edit changed pays for those alone (SQLite already
// skips the checks of columns an UPDATE leaves alone). The limits and the
// error a too long value raises stay as they were; results still describe
// the columns by the domain's base type, bytea.
constexpr const char* kTextDomainsPostgreSQL = R"SQL(
CREATE DOMAIN BYTES_1 AS bytea CHECK (octet_length(VALUE) <= 1);
CREATE DOMAIN BYTES_10 AS bytea CHECK (octet_length(VALUE) <= 10);
CREATE DOMAIN BYTES_17 AS bytea CHECK (octet_length(VALUE) <= 17);
CREATE DOMAIN BYTES_27 AS bytea CHECK (octet_length(VALUE) <= 27);
CREATE DOMAIN BYTES_30 AS bytea CHECK (octet_length(VALUE) <= 30);
CREATE DOMAIN BYTES_120 AS bytea CHECK (octet_length(VALUE) <= 120);
CREATE DOMAIN BYTES_255 AS bytea CHECK (octet_length(VALUE) <= 255);
CREATE DOMAIN HISTORY_KIND AS bytea CHECK (VALUE IN ('I', 'U', 'D', 'P'));
ALTER TABLE WOPMB
    DROP CONSTRAINT wopmb_mb001_check, ALTER COLUMN MB001 TYPE BYTES_1,
    DROP CONSTRAINT wopmb_mb002_check, ALTER COLUMN MB002 TYPE BYTES_1,
    DROP CONSTRAINT wopmb_mb011_check, ALTER COLUMN MB011 TYPE BYTES_1,
    DROP CONSTRAINT wopmb_creator_check, ALTER COLUMN CREATOR TYPE BYTES_10,
    DROP CONSTRAINT wopmb_company_check, ALTER COLUMN COMPANY TYPE BYTES_10,
    DROP CONSTRAINT wopmb_usr_group_check, ALTER COLUMN USR_GROUP TYPE BYTES_10,
    DROP CONSTRAINT wopmb_create_date_check, ALTER COLUMN CREATE_DATE TYPE BYTES_17,
    DROP CONSTRAINT wopmb_modifier_check, ALTER COLUMN MODIFIER TYPE BYTES_10,
    DROP CONSTRAINT wopmb_modi_date_check, ALTER COLUMN MODI_DATE TYPE BYTES_17,
    DROP CONSTRAINT wopmb_udf01_check, ALTER COLUMN UDF01 TYPE BYTES_255,
    DROP CONSTRAINT wopmb_udf02_check, ALTER COLUMN UDF02 TYPE BYTES_255,
    DROP CONSTRAINT wopmb_udf03_check, ALTER COLUMN UDF03 TYPE BYTES_255,
    DROP CONSTRAINT wopmb_udf04_check, ALTER COLUMN UDF04 TYPE BYTES_255,
    DROP CONSTRAINT wopmb_udf05_check, ALTER COLUMN UDF05 TYPE BYTES_255,
    DROP CONSTRAINT wopmb_udf06_check, ALTER COLUMN UDF06 TYPE BYTES_255,
    DROP CONSTRAINT wopmb_udf07_check, ALTER COLUMN UDF07 TYPE BYTES_255,
    DROP CONSTRAINT wopmb_udf08_check, ALTER COLUMN UDF08 TYPE BYTES_255,
    DROP CONSTRAINT wopmb_udf09_check, ALTER COLUMN UDF09 TYPE BYTES_255,
    DROP CONSTRAINT wopmb_udf10_check, ALTER COLUMN UDF10 TYPE BYTES_255,
    DROP CONSTRAINT wopmb_udf11_check, ALTER COLUMN UDF11 TYPE BYTES_255,
    DROP CONSTRAINT wopmb_udf12_check, ALTER COLUMN UDF12 TYPE BYTES_255;
ALTER TABLE CHANGE_HISTORY
    DROP CONSTRAINT change_history_changed_at_check, ALTER COLUMN CHANGED_AT TYPE BYTES_27,
    DROP CONSTRAINT change_history_table_name_check, ALTER COLUMN TABLE_NAME TYPE BYTES_30,
    DROP CONSTRAINT change_history_record_key_check, ALTER COLUMN RECORD_KEY TYPE BYTES_10,
    DROP CONSTRAINT change_history_program_id_check, ALTER COLUMN PROGRAM_ID TYPE BYTES_10,
    DROP CONSTRAINT change_history_change_kind_check, DROP CONSTRAINT change_history_change_kind_check1,
        ALTER COLUMN CHANGE_KIND TYPE HISTORY_KIND,
    DROP CONSTRAINT change_history_column_name_check, ALTER COLUMN COLUMN_NAME TYPE BYTES_30,
    DROP CONSTRAINT change_history_user_id_check, ALTER COLUMN USER_ID TYPE BYTES_10,
    DROP CONSTRAINT change_history_served_by_check, ALTER COLUMN SERVED_BY TYPE BYTES_120;
)SQL";

// Version 6: on PostgreSQL a statement that must find or change one row
// counts them itself (Connection::ExpectOneRow) and fails otherwise, so that
// the statements after it in one round trip, the commit among them, never
// run: an apply then sends its checks, its update and its commit together.
constexpr const char* kExpectOnePostgreSQL = R"SQL(
CREATE FUNCTION APPSV_EXPECT_ONE(counted bigint, none_code text, several_code text) RETURNS bigint
LANGUAGE plpgsql AS $$
BEGIN
    IF counted = 0 THEN
        RAISE EXCEPTION 'no row where one was expected' USING ERRCODE = none_code;
    ELSIF counted > 1 THEN
        RAISE EXCEPTION '% rows where one was expected', counted USING ERRCODE = several_code;
    END IF;
    RETURN counted;
END
$$;
)SQL";

// Version 7: on SQLite, the check of a history entry's kind compares it with
// each kind instead of searching a list. SQLite builds a list of more than
// two values into a temporary index, and a CHECK's list anew at every
// statement: every save's history INSERT opened, filled and dropped a b-tree
// (and its page cache) for four letters. The kinds allowed and the error an
// unknown one raises stay as they were; the comparisons also say that a kind
// is one byte long. The table is built anew as version 4 built it, entries,
// numbers, index and trigger kept.
constexpr const char* kHistoryKindComparedSQLite = R"SQL(
CREATE TABLE CHANGE_HISTORY_V7 (
    HISTORY_ID INTEGER PRIMARY KEY,
    CHANGED_AT TEXT CHECK (length(CAST(CHANGED_AT AS BLOB)) <= 27) NOT NULL,
    TABLE_NAME TEXT CHECK (length(CAST(TABLE_NAME AS BLOB)) <= 30) NOT NULL,
    RECORD_KEY TEXT CHECK (length(CAST(RECORD_KEY AS BLOB)) <= 10) NOT NULL,
    PROGRAM_ID TEXT CHECK (length(CAST(PROGRAM_ID AS BLOB)) <= 10) NOT NULL DEFAULT '',
    CHANGE_KIND TEXT NOT NULL
        CHECK (CHANGE_KIND = 'I' OR CHANGE_KIND = 'U' OR CHANGE_KIND = 'D' OR CHANGE_KIND = 'P'),
    COLUMN_NAME TEXT CHECK (length(CAST(COLUMN_NAME AS BLOB)) <= 30) NOT NULL,
    OLD_VALUE TEXT,
    NEW_VALUE TEXT,
    USER_ID TEXT CHECK (length(CAST(USER_ID AS BLOB)) <= 10) NOT NULL,
    SERVED_BY TEXT CHECK (length(CAST(SERVED_BY AS BLOB)) <= 120) NOT NULL
);
INSERT INTO CHANGE_HISTORY_V7 SELECT HISTORY_ID, CHANGED_AT, TABLE_NAME, RECORD_KEY, PROGRAM_ID, CHANGE_KIND,
    COLUMN_NAME, OLD_VALUE, NEW_VALUE, USER_ID, SERVED_BY FROM CHANGE_HISTORY;
DROP TABLE CHANGE_HISTORY;
ALTER TABLE CHANGE_HISTORY_V7 RENAME TO CHANGE_HISTORY;
CREATE INDEX CHANGE_HISTORY_TIME ON CHANGE_HISTORY (CHANGED_AT);
)SQL";

} // namespace

// Made on first use, so that a caller's static initialisation finds them made.
std::span<const Migration> AllMigrations()
{
    static const std::string leanerHistorySQLite = std::string(kLeanerHistoryTableSQLite) + kChangeHistorySQLite;
    static const std::string comparedKindSQLite = std::string(kHistoryKindComparedSQLite) + kChangeHistorySQLite;
    static const Migration migrations[] = {
        { 1, "base schema", kBaseSchema },
        { 2, "change history", kChangeHistory, kChangeHistorySQLite, kChangeHistoryPostgreSQL },
        { 3, "login tickets, failures and decoy", kLoginState },
        { 4, "history without the pages SQLite never reads", nullptr, leanerHistorySQLite.c_str(), "" },
        { 5, "text sizes checked by domains, where a value is written", nullptr, "", kTextDomainsPostgreSQL },
        { 6, "statements that count their own rows", nullptr, "", kExpectOnePostgreSQL },
        { 7, "history kinds compared, not looked up in a temporary index", nullptr, comparedKindSQLite.c_str(), "" },
    };
    return migrations;
}

namespace {

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

std::size_t WordEnd(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsSqlWordChar(text[at]))
        ++at;
    return at;
}

// The size of "BYTES (size)" whose word ends at `at`, and where the form
// ends; nothing when no parenthesis of a word follows.
std::optional<std::pair<std::string_view, std::size_t>> ByteSize(std::string_view text, std::size_t at)
{
    std::size_t open = SkipSpaces(text, at);
    if (open == text.size() || text[open] != '(')
        return std::nullopt;
    const std::size_t first = SkipSpaces(text, open + 1);
    const std::size_t last = WordEnd(text, first);
    const std::size_t close = SkipSpaces(text, last);
    if (close == text.size() || text[close] != ')')
        return std::nullopt;
    return std::pair{text.substr(first, last - first), close + 1};
}

} // namespace

// The schema is read word by word: a server translates it at every start,
// and a start should cost no regular expressions.
std::string TranslateNeutralSchema(std::string_view text, Backend backend)
{
    const bool pg = backend == Backend::PostgreSQL;
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    // The word before the one at hand, when only spaces stand between them:
    // the column a sized BYTES belongs to.
    std::string_view column;
    std::size_t columnStart = 0, columnOut = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (!IsSqlWordChar(text[at])) {
            if (!IsSpace(text[at]))
                column = {};
            out += text[at++];
            continue;
        }
        const std::size_t end = WordEnd(text, at);
        const std::string_view word = text.substr(at, end - at);
        const std::size_t wordOut = out.size();
        std::size_t next = end;
        if (word == "BYTES") {
            const auto sized = column.empty() ? std::nullopt : ByteSize(text, end);
            if (!sized) {
                out += pg ? "bytea" : "TEXT";
            } else {
                const std::string_view size = sized->first;
                if (size.empty() || size.find_first_not_of("0123456789") != std::string_view::npos) {
                    const auto line = 1 + std::count(text.begin(), text.begin() + columnStart, '\n');
                    throw StorageError(StorageErrorKind::Schema, "schema text line " + std::to_string(line)
                            + ": BYTES size '" + std::string(size) + "' of column " + std::string(column)
                            + " is not a number");
                }
                out.resize(columnOut);
                const std::string name(column);
                out += name;
                out += pg ? " bytea CHECK (octet_length(" + name + ") <= " + std::string(size) + ")"
                          : " TEXT CHECK (length(CAST(" + name + " AS BLOB)) <= " + std::string(size) + ")";
                next = sized->second;
            }
        } else if (word == "SERIAL64") {
            out += pg ? "bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
        } else if (word == "INT64") {
            out += pg ? "bigint" : "INTEGER";
        } else if (word == "FLOAT64") {
            out += pg ? "double precision" : "REAL";
        } else {
            out += word;
        }
        const bool spaceFollows = next == end && next < text.size() && IsSpace(text[next]);
        column = spaceFollows ? word : std::string_view();
        columnStart = at;
        columnOut = wordOut;
        at = next;
    }
    return out;
}

std::string MigrationText(const Migration& migration, Backend backend)
{
    const char* own = backend == Backend::PostgreSQL ? migration.PostgreSQLText : migration.SQLiteText;
    if (!migration.Neutral && !own)
        throw StorageError(StorageErrorKind::Schema, "migration " + std::to_string(migration.Version)
                + " has no text for " + BackendName(backend));
    std::string text = migration.Neutral ? TranslateNeutralSchema(migration.Neutral, backend) : std::string();
    return own ? text + own : text;
}

} // namespace appsv::storage
