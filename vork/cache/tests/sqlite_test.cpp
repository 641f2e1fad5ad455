// The SQLite layer: statement rules, errors with their codes, connections kept alive by statements.
#include "vork/cache/sqlite.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Each call opens a separate in-memory database that lives only as long as its connection, so
// tests share no rows.
std::shared_ptr<vork::SQLite::Db> memoryDb()
{
    auto db = vork::SQLite::Db::open(":memory:");
    db->exec("CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER)");
    return db;
}

} // namespace

// The update touches both rows and answers 2, which turns b's 2 into the 3 read below. A query
// that finds no row answers an empty optional rather than 0.
TEST(SQLiteLayer, ExecAnswersChangedRowsAndQueriesStepOnce)
{
    auto db = memoryDb();
    EXPECT_EQ(db->exec("INSERT INTO t VALUES ('a', 1)"), 1);
    EXPECT_EQ(db->exec("INSERT INTO t VALUES ('b', 2)"), 1);
    EXPECT_EQ(db->exec("UPDATE t SET v = v + 1"), 2);

    auto select = db->prepare("SELECT v FROM t WHERE k=?1");
    select->bind(1, std::string_view("b"));
    EXPECT_EQ(select->queryInt(), 3);
    // The query stopped on a row, and SQLite refuses new bindings on a statement in mid-run, so
    // the reset has to come before the bind.
    select->reset();
    select->clearBindings();
    select->bind(1, std::string_view("missing"));
    EXPECT_FALSE(select->queryInt().has_value());
}

TEST(SQLiteLayer, TextKeepsItsBytesIncludingZeros)
{
    auto db = memoryDb();
    // Five bytes: x, a zero, y and a two-byte UTF-8 character. Binding or reading by C string
    // would cut the key to "x".
    const std::string key("x\0y\xc3\xa9", 5);
    auto insert = db->prepare("INSERT INTO t(k) VALUES (?1)");
    insert->bind(1, key);
    insert->exec();
    auto select = db->prepare("SELECT k FROM t");
    EXPECT_EQ(select->queryText(), key);
}

// Each case must throw; a null message means that the text is SQLite's own and only has to be
// non-empty.
TEST(SQLiteLayer, StatementErrorsCarryTheirCodes)
{
    auto db = memoryDb();
    struct Case
    {
        const char* name;
        std::function<void()> run;
        int code;
        const char* message;
    } cases[] = {
        { "query through exec", [&] { db->prepare("SELECT 1")->exec(); }, -1,
            "exec() should not be used for queries that return a result set." },
        { "done and not reset",
            [&] {
                // The first exec runs to done; with no reset in between, the second must be
                // refused instead of silently running the delete again.
                auto s = db->prepare("DELETE FROM t");
                s->exec();
                s->exec();
            },
            SQLITE_MISUSE, nullptr },
        { "bad statement", [&] { db->prepare("SELEKT nothing"); }, SQLITE_ERROR, nullptr },
        { "constraint", [&] { db->exec("INSERT INTO t VALUES ('a', 1)"); db->exec("INSERT INTO t VALUES ('a', 2)"); },
            SQLITE_CONSTRAINT, nullptr },
        { "bind out of range", [&] { db->prepare("SELECT ?1")->bind(5, std::int64_t(1)); }, SQLITE_RANGE, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            ADD_FAILURE() << "no exception";
        } catch (const vork::SQLite::Exception& error) {
            EXPECT_EQ(error.code(), c.code);
            if (c.message)
                EXPECT_EQ(std::string(error.what()), c.message);
            else
                EXPECT_FALSE(std::string(error.what()).empty());
        }
    }
}

// Three rounds write 0, 1 and 2 under the same key. Each replacement counts as one changed row,
// not two, and the last value, 2, remains.
TEST(SQLiteLayer, ResetStatementRunsAgain)
{
    auto db = memoryDb();
    auto insert = db->prepare("INSERT OR REPLACE INTO t VALUES (?1, ?2)");
    for (int i = 0; i < 3; ++i) {
        insert->reset();
        insert->clearBindings();
        insert->bind(1, std::string_view("k"));
        insert->bind(2, std::int64_t(i));
        EXPECT_EQ(insert->exec(), 1);
    }
    EXPECT_EQ(db->prepare("SELECT v FROM t")->queryInt(), 2);
}

TEST(SQLiteLayer, FailedOpenThrowsWithTheCode)
{
    const auto folder = qor::testing::scratchFolder();
    try {
        // The folders are missing and the flags lack create, so SQLite cannot open the file. The
        // extended code -1 below shows an exception built from message and code, not from a
        // connection's last error.
        vork::SQLite::Db::open((folder / "no" / "such" / "x.db").string(), SQLITE_OPEN_READWRITE);
        FAIL() << "no exception";
    } catch (const vork::SQLite::Exception& error) {
        EXPECT_EQ(error.code(), SQLITE_CANTOPEN);
        EXPECT_EQ(error.extendedCode(), -1);
    }
}

// The only named connection pointer ends with the block. Had the connection closed with it, the
// in-memory table and its 7 would be gone.
TEST(SQLiteLayer, StatementKeepsItsConnectionAlive)
{
    std::shared_ptr<vork::SQLite::Statement> select;
    {
        auto db = memoryDb();
        db->exec("INSERT INTO t VALUES ('a', 7)");
        select = db->prepare("SELECT v FROM t");
    }
    EXPECT_EQ(select->queryInt(), 7);
}
