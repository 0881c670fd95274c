#pragma once

#include "appserver/storage/Connection.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace appsv::storage {

// PostgreSQL through libpq. Text travels as bytea in binary form, so the
// bytes of any code page are stored exactly; see docs/storage.md.
class PgConnection final : public Connection {
public:
    explicit PgConnection(const ConnectionConfig& config);
    ~PgConnection() override;

    Backend Kind() const override { return Backend::PostgreSQL; }
    bool IsUsable() const override;
    std::unique_ptr<Statement> Prepare(Sql sql) override;

    // Takes the result; raises StorageError unless it reports success.
    Result Collect(pg_result* result, std::string_view context);

    // A statement's text for the server and what was prepared of it, kept
    // for the connection's life: texts are literals or made from declared
    // names, so the set stays as small as the program's.
    struct StatementText {
        TranslatedSql Sql;
        // One server-side statement per set of parameter types (a null
        // leaves its type to the server).
        std::vector<std::pair<std::vector<unsigned int>, std::string>> Names;
    };
    StatementText& Translated(Sql sql);
    Result Run(StatementText& text, const Params& params);

protected:
    void RunBegin() override;
    void RunCommit() override;
    void RunRollback() override;
    void RunScript(std::string_view script) override;

    void RunDeferred(Sql sql, Params params, std::shared_ptr<std::optional<Result>> answer) override;
    void SendHeld() override;
    void RunExpectOneRow(Sql sql, Params params, std::string_view noneCode) override;

private:
    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };
    using ResultPtr = std::unique_ptr<pg_result, ResultDeleter>;

    // The values of one run as libpq takes them; they point into the
    // parameters, which outlive them.
    struct BoundParams {
        explicit BoundParams(const Params& params);
        std::vector<std::string> numbers;
        std::vector<unsigned int> types;
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
    };
    // A statement whose sending waits for the next one.
    struct Held {
        std::string Name;
        Params Values;
        std::shared_ptr<std::optional<Result>> Answer; // for a query sent ahead
    };
    // Any text, whatever its spelling, finds its entry without a copy of it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    StatementText& TranslatedText(std::string_view sql);
    void Hold(StatementText& text, Params params, std::shared_ptr<std::optional<Result>> answer);
    const std::string& PreparedName(StatementText& text, const std::vector<unsigned int>& types);
    void CheckCount(const StatementText& text, const Params& params) const;
    Result RunPipeline(const std::string& name, const BoundParams& bound, const char* context);
    bool SendPrepared(const std::string& name, const BoundParams& bound, int& sent);
    std::vector<ResultPtr> ReadPipeline(int sent);
    const std::string& Keyword(Sql sql);
    static const BoundParams& NoParams();
    void RunKeyword(Sql sql);

    pg_conn* m_conn = nullptr;
    std::unordered_map<std::string, StatementText, TextHash, std::equal_to<>> m_texts;
    int m_preparedCount = 0;
    bool m_beginHeld = false;
    std::vector<Held> m_held;
    // The text ExpectOneRow last made, kept for its room.
    std::string m_expecting;
};

} // namespace appsv::storage
