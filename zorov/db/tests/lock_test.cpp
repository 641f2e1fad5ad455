// Advisory read and write locks between managers, and the refusal box.
#include "zorov/db/lock.h"
#include "zorov/db/manager.h"
#include "zorov/db/write_manager.h"

#include "test_access.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

class LockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        path = dbtest::writeText(folder / "net.dbc", dbtest::kSmallDbc);
    }

    const char* open(SigbaseManager& manager, const std::string& file)
    {
        const char* name = nullptr;
        EXPECT_EQ(manager.OpenDatabase(file.c_str(), &name, 0), kSigbaseOk);
        return name;
    }

    /// The single box shown since the last call, checked for the refusal form.
    std::string refusal()
    {
        EXPECT_EQ(boxes.boxes().size(), 1u);
        if (boxes.boxes().empty())
            return {};
        const ui::MessageBoxRequest box = boxes.boxes().back();
        EXPECT_EQ(box.caption, "ZOROV.DLL");
        EXPECT_EQ(box.style, ui::MB_OK | ui::MB_ICONERROR | ui::MB_TASKMODAL);
        EXPECT_EQ(box.owner, nullptr);
        boxes.clear();
        return box.text;
    }

    ui::ScriptedUi boxes;
    fs::path folder;
    std::string path;
    SigbaseManager readerA { static_cast<void*>(nullptr) };
    SigbaseManager readerB { static_cast<void*>(nullptr) };
    SigbaseWriteManager writer { static_cast<void*>(nullptr) };
};

TEST_F(LockTest, ReadLocksShareAndAWriteLockShowsTheHolderReason)
{
    const char* a = open(readerA, path);
    const char* b = open(readerB, path);
    const char* w = open(writer, path);
    EXPECT_TRUE(readerA.LockDatabase(a, "A is reading"));
    EXPECT_TRUE(readerB.LockDatabase(b, "B is reading"));
    EXPECT_TRUE(boxes.boxes().empty());

    // The first conflicting lock in list order is the newest one.
    EXPECT_FALSE(writer.LockDatabase(w, "W wants to write"));
    EXPECT_EQ(refusal(), "Database access refused!\nB is reading");
    EXPECT_EQ(writer.WriteDatabase(w, nullptr), kSigbaseLocked);
    EXPECT_EQ(refusal(), "Database access refused!\nB is reading");

    readerB.UnlockDatabase(b);
    EXPECT_FALSE(writer.LockDatabase(w, "W wants to write"));
    EXPECT_EQ(refusal(), "Database access refused!\nA is reading");
    readerA.UnlockDatabase(nullptr);
    EXPECT_TRUE(writer.LockDatabase(w, "W writes"));
}

TEST_F(LockTest, AWriteLockRefusesReadLocksOfOthersOnly)
{
    const char* a = open(readerA, path);
    const char* w = open(writer, path);
    ASSERT_TRUE(writer.LockDatabase(w, nullptr));
    EXPECT_FALSE(readerA.LockDatabase(a, "A"));
    EXPECT_EQ(refusal(), "Database access refused!\n");
    // A manager never conflicts with its own locks.
    EXPECT_TRUE(writer.LockDatabase(w, "again"));
    EXPECT_EQ(writer.WriteDatabase(w, nullptr), kSigbaseOk);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(LockTest, UnlockingByNameRemovesEveryLockOfTheManagerOnIt)
{
    const char* a = open(readerA, path);
    const char* w = open(writer, path);
    ASSERT_TRUE(readerA.LockDatabase(a, "first"));
    ASSERT_TRUE(readerA.LockDatabase(a, "second"));
    readerA.UnlockDatabase(a);
    EXPECT_TRUE(writer.LockDatabase(w, "W"));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(LockTest, LockAllStopsAtTheFirstRefusalAndReleasesWhatItTook)
{
    const std::string first = dbtest::writeText(folder / "first.dbc", dbtest::kSmallDbc);
    const std::string second = dbtest::writeText(folder / "second.dbc", dbtest::kSmallDbc);
    const std::string third = dbtest::writeText(folder / "third.dbc", dbtest::kSmallDbc);
    for (const std::string& file : { first, second, third })
        open(readerA, file);
    SigbaseWriteManager holder(static_cast<void*>(nullptr));
    const char* held = open(holder, second);
    ASSERT_TRUE(holder.LockDatabase(held, "holder writes"));

    EXPECT_FALSE(readerA.LockAllDatabases("A reads all"));
    EXPECT_EQ(refusal(), "Database access refused!\nholder writes");

    // None of A's locks is left: a write manager may lock the first and the third.
    SigbaseWriteManager other(static_cast<void*>(nullptr));
    EXPECT_TRUE(other.LockDatabase(open(other, first), "other"));
    EXPECT_TRUE(other.LockDatabase(open(other, third), "other"));
    EXPECT_TRUE(boxes.boxes().empty());

    holder.UnlockDatabase(held);
    EXPECT_FALSE(readerA.LockAllDatabases("A reads all"));
    EXPECT_EQ(refusal(), "Database access refused!\nother");
    other.UnlockDatabase(nullptr);
    EXPECT_TRUE(readerA.LockAllDatabases("A reads all"));
}

TEST_F(LockTest, AnObjectReadBeforeTheFileChangedDoesNotConflict)
{
    const char* w = open(writer, path);
    ASSERT_TRUE(writer.LockDatabase(w, "old object"));
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    const char* a = open(readerA, path);
    EXPECT_NE(&dbtest::db(readerA, a), &dbtest::db(writer, w));
    EXPECT_TRUE(readerA.LockDatabase(a, "new object"));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(LockTest, ANameThatIsNotOpenGivesNoLockAndNoBox)
{
    open(readerA, path);
    const std::string copy = "net";
    EXPECT_FALSE(readerA.LockDatabase(copy.c_str(), "reason"));
    EXPECT_EQ(readerA.Status(), kSigbaseNoDatabase);
    EXPECT_EQ(SigbaseReadLock::Create(readerA, copy.c_str(), "reason"), nullptr);
    EXPECT_EQ(SigbaseWriteLock::Create(writer, copy.c_str(), "reason"), nullptr);
    readerA.UnlockDatabase(copy.c_str());
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(LockTest, ClosingOrDestroyingTheHolderReleasesItsLocks)
{
    const char* a = open(readerA, path);
    {
        SigbaseWriteManager holder(static_cast<void*>(nullptr));
        ASSERT_TRUE(holder.LockDatabase(open(holder, path), "holder"));
        EXPECT_FALSE(readerA.LockDatabase(a, "A"));
        EXPECT_EQ(refusal(), "Database access refused!\nholder");
    }
    EXPECT_TRUE(readerA.LockDatabase(a, "A"));

    const char* w = open(writer, path);
    EXPECT_FALSE(writer.LockDatabase(w, "W"));
    EXPECT_EQ(refusal(), "Database access refused!\nA");
    readerA.CloseDatabase(a, false);
    EXPECT_TRUE(writer.LockDatabase(w, "W"));
}

TEST_F(LockTest, LockObjectsAnswerTheirKindAndLeaveTheListWhenDestroyed)
{
    const char* a = open(readerA, path);
    const char* w = open(writer, path);
    SigbaseWriteLock* lock = SigbaseWriteLock::Create(writer, w, "direct");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->IsWriteLock());
    EXPECT_EQ(SigbaseReadLock::Create(readerA, a, "A"), nullptr);
    EXPECT_EQ(refusal(), "Database access refused!\ndirect");
    delete lock;
    SigbaseReadLock* read = SigbaseReadLock::Create(readerA, a, "A");
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->IsWriteLock());
    SigbaseLock::FreeLock(readerA, dbtest::db(readerA, a));
    EXPECT_TRUE(writer.LockDatabase(w, "W"));
}

} // namespace

namespace {

TEST_F(LockTest, WriteManagerLocksAllOrNone)
{
    const std::string first = dbtest::writeText(folder / "first.dbc", dbtest::kSmallDbc);
    const std::string second = dbtest::writeText(folder / "second.dbc", dbtest::kSmallDbc);
    const std::string third = dbtest::writeText(folder / "third.dbc", dbtest::kSmallDbc);
    for (const std::string& file : { first, second, third })
        open(writer, file);
    const char* held = open(readerA, second);
    ASSERT_TRUE(readerA.LockDatabase(held, "A reads"));

    EXPECT_FALSE(writer.LockAllDatabases("W writes all"));
    EXPECT_EQ(refusal(), "Database access refused!\nA reads");
    // The writer kept no lock: readers may lock the first and the third.
    const char* names[3] = { open(readerB, first), open(readerB, second), open(readerB, third) };
    EXPECT_TRUE(readerB.LockDatabase(names[0], "B"));
    EXPECT_TRUE(readerB.LockDatabase(names[2], "B"));
    EXPECT_TRUE(boxes.boxes().empty());
    readerB.UnlockDatabase(nullptr);
    readerA.UnlockDatabase(nullptr);

    EXPECT_TRUE(writer.LockAllDatabases("W writes all"));
    EXPECT_TRUE(boxes.boxes().empty());
    for (const char* readName : names) {
        SCOPED_TRACE(readName);
        EXPECT_FALSE(readerB.LockDatabase(readName, "B"));
        EXPECT_EQ(refusal(), "Database access refused!\nW writes all");
    }
}

} // namespace
