// The preview store on disk: layout, wipes at start-up, content addressing, value rows and clocks.
#include "vork/cache/disk_cache.h"

#include "testing/testsupport.h"
#include "vork/base/log.h"
#include "vork/cache/sqlite.h"
#include "vork/files/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// The strings go to a vector owned by someone else, since the policy itself disappears into the
// log stream; that vector must outlive the stream.
class LogLines : public vork::logging::LoggerPolicy
{
public:
    explicit LogLines(std::vector<std::string>& lines) : lines_(lines) { }
    void write(const std::string& line) override { lines_.push_back(line); }
    void flush() override { }

private:
    std::vector<std::string>& lines_;
};

// The stream holds a reference to lines, so the destructor takes it down in its body, before the
// member vector is destroyed. Declare the capture ahead of the cache under test: locals are
// destroyed in reverse, so the log is still there while the cache closes.
struct LogCapture
{
    std::vector<std::string> lines;
    LogCapture() { vork::logging::setLogStream(std::make_unique<vork::logging::LogStream>(std::make_unique<LogLines>(lines))); }
    ~LogCapture() { vork::logging::setLogStream(nullptr); }
};

vork::String str(const fs::path& p)
{
    return vork::fromNativePath(p);
}

// Reads all schema statements as one joined text and splits it at the bars, which works only while
// no statement contains a bar. "A|B" gives A from 0 to 1, then start becomes 2 and the rest, B,
// ends the loop. An empty text still passes the loop test once and yields a set holding one empty
// string.
std::set<std::string> schema(const fs::path& index)
{
    auto db = vork::SQLite::Db::open(index.string());
    auto select = db->prepare("SELECT group_concat(sql, '|') FROM (SELECT sql FROM sqlite_master ORDER BY name)");
    std::set<std::string> out;
    std::string all = select->queryText().value_or("");
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t bar = all.find('|', start);
        out.insert(all.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return out;
}

} // namespace

TEST(DiskCache, FreshRootGetsIndexVersionAndFolders)
{
    const fs::path root = qor::testing::scratchFolder() / "cache";
    {
        // The block ends the cache's life before the checks, so they see what a finished run
        // leaves on disk.
        vork::DiskCache cache(str(root));
    }
    EXPECT_TRUE(fs::is_regular_file(root / "index.db"));
    EXPECT_EQ(qor::testing::readFile(root / "version"), "2");
    EXPECT_TRUE(fs::is_directory(root / "objects"));
    EXPECT_TRUE(fs::is_directory(root / "temp"));
    const std::set<std::string> expected {
        "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT, size INTEGER, clock INTEGER DEFAULT 0)",
        "CREATE INDEX kv_clock ON kv(clock)",
        "CREATE INDEX kv_index ON kv(value)",
    };
    std::set<std::string> stored = schema(root / "index.db");
    stored.erase(""); // the primary key's automatic index has no text
    EXPECT_EQ(stored, expected);
}

// Each case fills a cache, closes it, plants a file the cache knows nothing about and swaps the
// version file. Reopening then shows the outcome twice: the marker and the stored value must
// vanish together or survive together.
TEST(DiskCache, WrongOrMissingVersionWipesTheRoot)
{
    struct Case
    {
        const char* name;
        const char* version; // nullptr: no version file
        bool wiped;
    } cases[] = {
        { "version 1", "1", true },
        { "missing", nullptr, true },
        { "not a number", "two", true },
        { "version 2", "2", false },
        { "version 2 with line end", "2\n", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = qor::testing::scratchFolder() / "cache";
        {
            vork::DiskCache cache(str(root));
            cache.setValue("k", "v");
        }
        qor::testing::writeFile(root / "marker", "x");
        // Removed in every case, so the nullptr case is left with no version file and the others
        // get exactly their own text.
        fs::remove(root / "version");
        if (c.version)
            qor::testing::writeFile(root / "version", c.version);
        vork::DiskCache cache(str(root));
        EXPECT_EQ(fs::exists(root / "marker"), !c.wiped);
        EXPECT_EQ(cache.getValue("k"), c.wiped ? "" : "v");
        // Expected after kept roots as well: the case that began with "2" and a line end must also
        // read back as plain "2".
        EXPECT_EQ(qor::testing::readFile(root / "version"), "2");
    }
}

TEST(DiskCache, CorruptIndexIsLoggedWipedAndRecreated)
{
    const fs::path root = qor::testing::scratchFolder() / "cache";
    {
        vork::DiskCache cache(str(root));
    }
    // The version file still says "2" here, so only the unreadable index can cause the wipe.
    // SQLite databases begin with a fixed text header, which 4096 equal bytes do not have.
    qor::testing::writeFile(root / "index.db", std::string(4096, '\x5a'));
    qor::testing::writeFile(root / "marker", "x");
    LogCapture log;
    vork::DiskCache cache(str(root));
    EXPECT_FALSE(fs::exists(root / "marker"));
    // A store and a read prove that the recreated index has its table, not merely that opening it
    // did not throw.
    cache.setValue("k", "v");
    EXPECT_EQ(cache.getValue("k"), "v");
    bool found = false;
    for (const std::string& line : log.lines)
        if (line.find("Disk cache corrupted.  Erasing entire cache and recreating database: ") != std::string::npos
            && line.find((root / "index.db").string()) != std::string::npos)
            found = true;
    EXPECT_TRUE(found);
}

// Traces one counter shared by all keys: setting a and b takes 2 and 3, reading a moves it to 4,
// touching b moves that to 5. The clockOf calls in between use up no numbers, so looking at a
// clock does not count as a use. A key without a row reads as an empty value and clock -1.
TEST(DiskCache, ClocksStartAtTwoAndAdvanceOnEveryUse)
{
    const fs::path root = qor::testing::scratchFolder() / "cache";
    vork::DiskCache cache(str(root));
    cache.setValue("a", "1");
    cache.setValue("b", "2");
    EXPECT_EQ(cache.clockOf("a"), 2);
    EXPECT_EQ(cache.clockOf("b"), 3);
    EXPECT_EQ(cache.getValue("a"), "1");
    EXPECT_EQ(cache.clockOf("a"), 4);
    cache.touch("b");
    EXPECT_EQ(cache.clockOf("b"), 5);
    EXPECT_EQ(cache.getValue("missing"), "");
    EXPECT_EQ(cache.clockOf("missing"), -1);
}

TEST(DiskCache, EqualFilesShareOneObject)
{
    const fs::path root = qor::testing::scratchFolder() / "cache";
    vork::DiskCache cache(str(root));
    // SHA-1 of "abc"
    const std::string expected = "a9993e364706816aba3e25717850c26c9cd0d89d";
    bool purge = true;
    const vork::String first = cache.newTempPath(purge);
    qor::testing::writeFile(vork::nativePath(first), "abc");
    EXPECT_EQ(cache.storeFile(first), expected);
    // Storing moves the file rather than copying it, so the temp path is gone afterwards.
    EXPECT_FALSE(fs::exists(vork::nativePath(first)));
    const std::int64_t firstClock = cache.clockOf(expected);

    const vork::String second = cache.newTempPath(purge);
    qor::testing::writeFile(vork::nativePath(second), "abc");
    EXPECT_EQ(cache.storeFile(second), expected);
    // Storing known content again counts as a use of the existing row, so its clock must rise
    // although no new object appears.
    EXPECT_GT(cache.clockOf(expected), firstClock);

    const fs::path object = root / "objects" / "a9" / expected.substr(2);
    EXPECT_EQ(cache.objectPath(expected), str(object));
    EXPECT_EQ(qor::testing::readFile(object), "abc");
    // Counts regular files at any depth below objects; a second copy under another name would make
    // this 2.
    std::size_t files = 0;
    for (const auto& item : fs::recursive_directory_iterator(root / "objects"))
        files += item.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST(DiskCache, AFileThatCannotBeMovedInIsReportedAndKept)
{
    const fs::path root = qor::testing::scratchFolder() / "cache";
    vork::DiskCache cache(str(root));
    const std::string hash = "a9993e364706816aba3e25717850c26c9cd0d89d"; // of "abc"
    // A regular file takes the name of the folder that objects for "a9..." need, so the folder
    // cannot be created and the move has to fail.
    qor::testing::writeFile(root / "objects" / "a9", "a file where the folder belongs");
    bool purge = true;
    const vork::String temp = cache.newTempPath(purge);
    qor::testing::writeFile(vork::nativePath(temp), "abc");
    const fs::path object = root / "objects" / "a9" / hash.substr(2);
    try {
        cache.storeFile(temp);
        // Does not leave the test as FAIL would, so the checks on the temp file and the index
        // still run.
        ADD_FAILURE() << "stored";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), "DiskCache: could not move " + temp + " to " + str(object));
    }
    EXPECT_EQ(qor::testing::readFile(vork::nativePath(temp)), "abc") << "the file stays where it was";
    EXPECT_EQ(cache.objectPath(hash), vork::String()) << "nothing was indexed";
}

TEST(DiskCache, ObjectPathNeedsARowWithASize)
{
    const fs::path root = qor::testing::scratchFolder() / "cache";
    vork::DiskCache cache(str(root));
    // Well formed as a hash, so the empty answer comes from the missing row and not from the name
    // check.
    EXPECT_EQ(cache.objectPath("0123456789012345678901234567890123456789"), vork::String());
    bool purge = true;
    const vork::String empty = cache.newTempPath(purge);
    qor::testing::writeFile(vork::nativePath(empty), "");
    // Storing an empty file succeeds and answers a hash; it is the lookup that treats a size of 0
    // as no object.
    const std::string hash = cache.storeFile(empty);
    EXPECT_EQ(cache.objectPath(hash), vork::String()); // size 0
    // a value row that is no hash never becomes a path outside the store
    cache.setValue("../../escape", "x");
    EXPECT_EQ(cache.objectPath("../../escape"), vork::String());
}

// Deletion goes by the value column: one call drops page1 and page2, which share "hash", and
// leaves page3. removeKey is the counterpart that goes by key.
TEST(DiskCache, RemoveValueRemovesEveryRowHoldingIt)
{
    const fs::path root = qor::testing::scratchFolder() / "cache";
    vork::DiskCache cache(str(root));
    cache.setValue("page1", "hash");
    cache.setValue("page2", "hash");
    cache.setValue("page3", "other");
    cache.removeValue("hash");
    EXPECT_EQ(cache.getValue("page1"), "");
    EXPECT_EQ(cache.getValue("page2"), "");
    EXPECT_EQ(cache.getValue("page3"), "other");
    cache.removeKey("page3");
    EXPECT_EQ(cache.getValue("page3"), "");
}

TEST(DiskCache, ValuesPersistBetweenRuns)
{
    const fs::path root = qor::testing::scratchFolder() / "cache";
    {
        vork::DiskCache cache(str(root));
        // The explicit length 3 matters: built from the bare literal, the string would end at the
        // zero byte. Key and value thus check that zeros and bytes that are not valid UTF-8
        // survive closing and reopening.
        cache.setValue(std::string("k\0\xff", 3), std::string("v\0\x01", 3));
    }
    vork::DiskCache cache(str(root));
    EXPECT_EQ(cache.getValue(std::string("k\0\xff", 3)), std::string("v\0\x01", 3));
}

TEST(DiskCache, OnlyTheFirstTempPathOfARunEmptiesTemp)
{
    const fs::path root = qor::testing::scratchFolder() / "cache";
    vork::DiskCache cache(str(root));
    qor::testing::writeFile(root / "temp" / "left-over", "x");
    // An in-out flag kept by the caller: the first call finds it true, empties temp and clears it,
    // and later calls with the same variable leave temp alone.
    bool purge = true;
    const vork::String first = cache.newTempPath(purge);
    EXPECT_FALSE(purge);
    EXPECT_FALSE(fs::exists(root / "temp" / "left-over"));
    const std::string name = vork::toUtf8(vork::fileNameOf(first));
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(vork::parentPathOf(first), str(root / "temp"));

    // The first temp file has to exist before the second call, otherwise its survival could not be
    // checked.
    qor::testing::writeFile(vork::nativePath(first), "x");
    const vork::String second = cache.newTempPath(purge);
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::exists(vork::nativePath(first)));
}

// Only 40 lower-case hex digits name an object: its file is objects/<first two>/<other 38>.
TEST(DiskCache, ObjectFileTakesOnlyLowerCaseHexOfFortyDigits)
{
    const fs::path root = qor::testing::scratchFolder() / "cache";
    vork::DiskCache cache(str(root));
    const std::string digits = "0123456789abcdef0123456789abcdef01234567";
    ASSERT_EQ(digits.size(), 40u);
    // Nothing has been stored, yet a path comes back: objectFile only maps a name to a place,
    // while objectPath also asks the index.
    EXPECT_EQ(cache.objectFile(digits), str(root / "objects" / "01" / digits.substr(2)));
    EXPECT_EQ(cache.objectFile(std::string(40, 'f')), str(root / "objects" / "ff" / std::string(38, 'f')));

    // Apart from the three length cases, each entry is 39 good digits plus one bad character, 40
    // in all, so length alone cannot reject it. Colon, slash, backquote and g are the direct
    // neighbours of the ranges 0-9 and a-f in ASCII and catch a comparison that is off by one at
    // either end.
    const struct
    {
        const char* name;
        std::string hash;
    } bad[] = {
        { "39 digits", digits.substr(1) },
        { "41 digits", digits + "0" },
        { "empty", "" },
        { "upper case", "A" + digits.substr(1) },
        { "g after f", digits.substr(1) + "g" },
        { "colon after 9", ":" + digits.substr(1) },
        { "slash before 0", digits.substr(1) + "/" },
        { "backquote before a", "`" + digits.substr(1) },
        { "dot", "." + digits.substr(1) },
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cache.objectFile(c.hash), vork::String());
    }
}
