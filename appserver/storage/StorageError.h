#pragma once

#include "platform/core/Exception.h"

#include <cstdint>
#include <string>

namespace appsv::storage {

enum class StorageErrorKind : std::uint8_t {
    Engine, // any other failure the database engine reported
    Connection, // the database could not be opened or reached
    Busy, // another connection held a lock past the busy time-out
    Constraint, // a key, foreign-key, check or not-null rule refused the row
    Schema, // the database schema is unknown, newer than this server or broken
    Usage, // the caller broke the interface's rules (parameter count, types, nesting)
    RowCount, // a statement found or changed another number of rows than the one it must (ExpectOneRow)
};

// A storage failure. The message carries the engine's own text; EngineCode is
// the engine's code for it (SQLite's extended result code in decimal,
// PostgreSQL's SQLSTATE), empty where the failure is our own.
class StorageError : public plat::EDatabaseError {
public:
    StorageError(StorageErrorKind kind, std::string message, std::string engineCode = {});
    const char* ClassName() const override { return "EStorageError"; }

    StorageErrorKind Kind() const { return m_kind; }
    const std::string& EngineCode() const { return m_engineCode; }

private:
    StorageErrorKind m_kind;
    std::string m_engineCode;
};

} // namespace appsv::storage
