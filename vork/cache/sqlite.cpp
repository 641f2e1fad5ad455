#include "vork/cache/sqlite.h"

#include "vork/base/log.h"

#include <sqlite3.h>

#include <cstring>

namespace vork::SQLite {

Exception::Exception(sqlite3* db, int code)
    : vork::Exception(String::fromUtf8(sqlite3_errmsg(db), std::strlen(sqlite3_errmsg(db))))
    , code_(code & 0xff)
    , extendedCode_(sqlite3_extended_errcode(db))
{
}

Exception::Exception(const String& message, int code) : vork::Exception(message), code_(code), extendedCode_(-1) { }

std::shared_ptr<Db> Db::open(const std::string& utf8Path, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(utf8Path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const String message = db ? String::fromUtf8(sqlite3_errmsg(db), std::strlen(sqlite3_errmsg(db)))
                                  : String::fromUtf8(sqlite3_errstr(rc), std::strlen(sqlite3_errstr(rc)));
        sqlite3_close(db);
        throw Exception(message, rc);
    }
    sqlite3_extended_result_codes(db, 1);
    return std::shared_ptr<Db>(new Db(db));
}

Db::Db(sqlite3* db) : db_(db) { }

Db::~Db()
{
    if (sqlite3_close(db_) == SQLITE_BUSY) {
        vork::logging::logWarning(
            "~SQLiteDB: database is locked; There are prepared statements that have not been finalized.");
        sqlite3_close_v2(db_);
    }
}

std::shared_ptr<Statement> Db::prepare(std::string_view sql)
{
    std::shared_ptr<Db> self = shared_from_this();
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw Exception(db_, rc);
    }
    return std::shared_ptr<Statement>(new Statement(std::move(self), std::string(sql), statement));
}

int Db::exec(std::string_view sql)
{
    return prepare(sql)->exec();
}

Statement::Statement(std::shared_ptr<Db> db, std::string sql, sqlite3_stmt* statement)
    : handle_(db->handle())
    , db_(std::move(db))
    , sql_(std::move(sql))
    , statement_(statement)
    , columns_(sqlite3_column_count(statement))
{
}

Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

void Statement::bind(int index, std::string_view utf8Text)
{
    const int rc
        = sqlite3_bind_text(statement_, index, utf8Text.data(), static_cast<int>(utf8Text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        throw Exception(handle_, rc);
}

void Statement::bind(int index, std::int64_t value)
{
    const int rc = sqlite3_bind_int64(statement_, index, value);
    if (rc != SQLITE_OK)
        throw Exception(handle_, rc);
}

void Statement::reset()
{
    sqlite3_reset(statement_);
    last_ = 0;
}

void Statement::clearBindings()
{
    sqlite3_clear_bindings(statement_);
}

int Statement::exec()
{
    if (last_ == SQLITE_DONE)
        throw Exception(String(L"library routine called out of sequence"), SQLITE_MISUSE);
    last_ = sqlite3_step(statement_);
    if (last_ == SQLITE_DONE)
        return sqlite3_changes(handle_);
    if (last_ == SQLITE_ROW)
        throw Exception(String(L"exec() should not be used for queries that return a result set."), -1);
    throw Exception(handle_, last_);
}

bool Statement::stepRow()
{
    last_ = sqlite3_step(statement_);
    if (last_ == SQLITE_ROW)
        return true;
    if (last_ == SQLITE_DONE)
        return false;
    throw Exception(handle_, last_);
}

std::optional<std::int64_t> Statement::queryInt()
{
    if (!stepRow())
        return std::nullopt;
    return sqlite3_column_int64(statement_, 0);
}

std::optional<std::string> Statement::queryText()
{
    if (!stepRow())
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, 0));
    const int bytes = sqlite3_column_bytes(statement_, 0);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

} // namespace vork::SQLite
