// The preview store on disk: image files kept once per content under their SHA-1, and an SQLite
// index "index.db" mapping text keys to text values with a size and a last-use clock per row.
// Not locked: its owner serialises every call.
#pragma once

#include "vork/base/string.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vork::SQLite {
class Db;
class Statement;
} // namespace vork::SQLite

namespace vork {

class DiskCache
{
public:
    static constexpr int FormatVersion = 2;
    static constexpr std::uint64_t SizeBudget = 0x20000000;

    /// Opens the store under root, wiping it first when its version file is missing or holds
    /// another version, and again when the index is damaged (logged with the index's path).
    /// Throws vork::SQLite::Exception for other database errors, std::system_error when the
    /// version file cannot be written.
    explicit DiskCache(const String& root);
    ~DiskCache();
    DiskCache(const DiskCache&) = delete;
    DiskCache& operator=(const DiskCache&) = delete;

    /// Moves the finished file into the object store (replacing an equal object) and records it;
    /// answers its content hash (40 lower-case hex digits). Read errors of the hashing propagate; a
    /// failed move throws vork::Exception and leaves the source where it was.
    std::string storeFile(const String& source);
    /// The stored object's file when its row exists with a positive size (the row is touched);
    /// otherwise empty. The file's presence is not checked.
    String objectPath(const std::string& hash);
    void setValue(const std::string& key, const std::string& value);
    /// The row's value (the row is touched), or empty without a row.
    std::string getValue(const std::string& key);
    void touch(const std::string& key);
    void removeKey(const std::string& key);
    /// Removes every row holding the value.
    void removeValue(const std::string& value);
    /// A fresh path in the temp folder (the file is not made). The first call with purgePending
    /// set clears the flag and empties the temp folder.
    String newTempPath(bool& purgePending);
    void purgeTemp();

    /// Where an object with this hash lives, without asking the index; empty unless the hash is 40
    /// lower-case hex digits.
    String objectFile(const std::string& hash) const;
    const String& root() const { return root_; }
    const String& objectsFolder() const { return objects_; }
    const String& tempFolder() const { return temp_; }
    /// The row's clock, or -1 without a row (for inspection).
    std::int64_t clockOf(const std::string& key);

private:
    void openIndex();
    void insert(const std::string& key, const std::string& value, std::int64_t size);
    SQLite::Statement& statement(std::shared_ptr<SQLite::Statement>& slot, const char* sql);

    String root_;
    String objects_;
    String temp_;
    std::uint64_t budget_ = SizeBudget;
    std::shared_ptr<SQLite::Db> db_;
    std::shared_ptr<SQLite::Statement> insert_;
    std::shared_ptr<SQLite::Statement> selectValue_;
    std::shared_ptr<SQLite::Statement> selectSize_;
    std::shared_ptr<SQLite::Statement> deleteKey_;
    std::shared_ptr<SQLite::Statement> deleteValue_;
    std::shared_ptr<SQLite::Statement> touch_;
    std::shared_ptr<SQLite::Statement> selectClock_;
};

} // namespace vork
