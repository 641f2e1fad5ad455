// A thin layer over SQLite 3: a shared connection, prepared statements that keep their connection
// alive, and errors as vork exceptions carrying the primary and extended result codes.
#pragma once

#include "vork/base/exception.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vork::SQLite {

class Exception : public vork::Exception
{
public:
    /// Message and extended code from the connection's last error.
    Exception(sqlite3* db, int code);
    /// Extended code -1.
    Exception(const String& message, int code);

    int code() const { return code_; }
    int extendedCode() const { return extendedCode_; }

private:
    int code_;
    int extendedCode_;
};

class Statement;

/// One connection; shared by owner pointers, closed with the last one.
class Db : public std::enable_shared_from_this<Db>
{
public:
    /// Read-write and create.
    static constexpr int OpenReadWriteCreate = 6;

    /// Opens the database at the UTF-8 path. Throws Exception (message and code of the failure).
    static std::shared_ptr<Db> open(const std::string& utf8Path, int flags = OpenReadWriteCreate);
    /// Closes; statements still alive keep the connection open and a warning is logged.
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    /// Prepares a statement that keeps this connection alive. Throws Exception on a bad statement.
    std::shared_ptr<Statement> prepare(std::string_view sql);
    /// Prepares, runs once and finalises; answers the count of changed rows.
    int exec(std::string_view sql);
    sqlite3* handle() const { return db_; }

private:
    explicit Db(sqlite3* db);
    sqlite3* db_;
};

class Statement
{
public:
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Binding indexes start at 1; a failed bind throws the connection's error.
    void bind(int index, std::string_view utf8Text);
    void bind(int index, std::int64_t value);
    void reset();
    void clearBindings();

    /// One step of a statement that returns no rows; answers the changed-row count. A row throws
    /// "exec() should not be used for queries that return a result set." (code -1); a statement whose
    /// last step was already done and that was not reset throws the misuse error (21).
    int exec();
    /// One step: column 0 of the row, or nothing when the statement is done. Other results throw.
    std::optional<std::int64_t> queryInt();
    std::optional<std::string> queryText();

    const std::string& sql() const { return sql_; }
    int columnCount() const { return columns_; }
    int lastResult() const { return last_; }

private:
    friend class Db;
    Statement(std::shared_ptr<Db> db, std::string sql, sqlite3_stmt* statement);
    bool stepRow();

    sqlite3* handle_;
    std::shared_ptr<Db> db_;
    std::string sql_;
    sqlite3_stmt* statement_;
    int columns_;
    int last_ = 0;
};

} // namespace vork::SQLite
