#include "vork/cache/disk_cache.h"

#include "platform/files/atomic_save.h"
#include "vork/base/exception.h"
#include "vork/base/hex.h"
#include "vork/base/log.h"
#include "vork/cache/sqlite.h"
#include "vork/crypto/file_digest.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/sys/uuid.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vork {

namespace {

const char* const createTable
    = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT, size INTEGER, clock INTEGER DEFAULT 0)";
const char* const createValueIndex = "CREATE INDEX IF NOT EXISTS kv_index ON kv(value)";
const char* const createClockIndex = "CREATE INDEX IF NOT EXISTS kv_clock ON kv(clock)";

const char* const insertSql = "INSERT OR REPLACE INTO kv(key, value, size, clock) VALUES (?1, ?2, ?3, "
                              "(1 + (SELECT COALESCE(MAX(clock), 1) FROM kv)))";
const char* const touchSql = "UPDATE kv SET clock=(1 + COALESCE((SELECT MAX(clock) FROM kv), 1)) WHERE key = ?1";
const char* const selectSizeSql = "SELECT size FROM kv WHERE key=?1";
const char* const selectValueSql = "SELECT value FROM kv WHERE key=?1";
const char* const deleteKeySql = "DELETE FROM kv WHERE key=?";
const char* const deleteValueSql = "DELETE FROM kv WHERE value=?1";
const char* const selectClockSql = "SELECT clock FROM kv WHERE key=?1";

// Resets the statement and clears its bindings now and again when the use ends.
class Use
{
public:
    explicit Use(SQLite::Statement& statement) : statement_(statement) { clear(); }
    ~Use() { clear(); }
    SQLite::Statement* operator->() { return &statement_; }

private:
    void clear()
    {
        statement_.reset();
        statement_.clearBindings();
    }
    SQLite::Statement& statement_;
};

bool versionMatches(const String& file)
{
    std::ifstream in(nativePath(file), std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    int version = 0;
    text >> version;
    return !text.fail() && version == DiskCache::FormatVersion;
}

bool isHash(const std::string& hash)
{
    if (hash.size() != 40)
        return false;
    for (char c : hash)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

DiskCache::DiskCache(const String& root)
    : root_(root), objects_(joinPath(root, "objects")), temp_(joinPath(root, "temp"))
{
    if (isDirectory(root_) && !versionMatches(joinPath(root_, "version")))
        deleteTree(root_, false);
    openIndex();
    createDirectories(objects_);
    createDirectories(temp_);
    platform::files::saveFileAtomically(nativePath(joinPath(root_, "version")), std::to_string(FormatVersion));
}

DiskCache::~DiskCache()
{
    insert_.reset();
    selectValue_.reset();
    selectSize_.reset();
    deleteKey_.reset();
    deleteValue_.reset();
    touch_.reset();
    selectClock_.reset();
    db_.reset();
}

void DiskCache::openIndex()
{
    const String index = joinPath(root_, "index.db");
    auto open = [&] {
        createDirectories(root_);
        db_ = SQLite::Db::open(toUtf8(index), SQLite::Db::OpenReadWriteCreate);
        // a damaged file shows itself at the first statement, not at the open
        db_->exec(createTable);
        db_->exec(createValueIndex);
        db_->exec(createClockIndex);
        // every look-up writes its place in the use order: a write-ahead log without a sync per
        // write keeps that cheap (a cache loses nothing it cannot make again)
        db_->prepare("PRAGMA journal_mode=WAL")->queryText();
        db_->exec("PRAGMA synchronous=NORMAL");
    };
    try {
        open();
    } catch (const SQLite::Exception& error) {
        if (error.code() != SQLITE_CORRUPT && error.code() != SQLITE_NOTADB)
            throw;
        logging::logError("Disk cache corrupted.  Erasing entire cache and recreating database: ", index);
        db_.reset();
        deleteTree(root_, false);
        open();
    }
}

SQLite::Statement& DiskCache::statement(std::shared_ptr<SQLite::Statement>& slot, const char* sql)
{
    if (!slot)
        slot = db_->prepare(sql);
    return *slot;
}

void DiskCache::insert(const std::string& key, const std::string& value, std::int64_t size)
{
    Use use(statement(insert_, insertSql));
    use->bind(1, key);
    use->bind(2, value);
    use->bind(3, size);
    use->exec();
}

String DiskCache::objectFile(const std::string& hash) const
{
    if (!isHash(hash))
        return String();
    return joinPath(joinPath(objects_, String(hash.substr(0, 2).c_str())), String(hash.substr(2).c_str()));
}

std::string DiskCache::storeFile(const String& source)
{
    const auto digest = fileSha1(source);
    const std::string hash = toHex(digest.data(), digest.size());
    const String path = objectFile(hash);
    createDirectories(parentPathOf(path));
    if (!moveFile(source, path))
        throw Exception("DiskCache: could not move " + source + " to " + path);
    std::error_code error;
    const auto bytes = std::filesystem::file_size(nativePath(path), error);
    insert(hash, std::string(), error ? 0 : static_cast<std::int64_t>(bytes));
    return hash;
}

String DiskCache::objectPath(const std::string& hash)
{
    std::optional<std::int64_t> size;
    {
        Use use(statement(selectSize_, selectSizeSql));
        use->bind(1, hash);
        size = use->queryInt();
    }
    if (!size)
        return String();
    touch(hash);
    return *size > 0 ? objectFile(hash) : String();
}

void DiskCache::setValue(const std::string& key, const std::string& value)
{
    insert(key, value, static_cast<std::int64_t>(value.size()));
}

std::string DiskCache::getValue(const std::string& key)
{
    std::optional<std::string> value;
    {
        Use use(statement(selectValue_, selectValueSql));
        use->bind(1, key);
        value = use->queryText();
    }
    if (!value)
        return std::string();
    touch(key);
    return *value;
}

void DiskCache::touch(const std::string& key)
{
    Use use(statement(touch_, touchSql));
    use->bind(1, key);
    use->exec();
}

void DiskCache::removeKey(const std::string& key)
{
    Use use(statement(deleteKey_, deleteKeySql));
    use->bind(1, key);
    use->exec();
}

void DiskCache::removeValue(const std::string& value)
{
    Use use(statement(deleteValue_, deleteValueSql));
    use->bind(1, value);
    use->exec();
}

std::int64_t DiskCache::clockOf(const std::string& key)
{
    Use use(statement(selectClock_, selectClockSql));
    use->bind(1, key);
    return use->queryInt().value_or(-1);
}

String DiskCache::newTempPath(bool& purgePending)
{
    if (purgePending) {
        purgePending = false;
        purgeTemp();
    }
    char hex[33];
    const Uuid id(true);
    uuidToHex(id.data(), hex);
    return joinPath(temp_, String(hex));
}

void DiskCache::purgeTemp()
{
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(nativePath(temp_), error)) {
        std::error_code ignored;
        std::filesystem::remove_all(item.path(), ignored);
    }
}

} // namespace vork
