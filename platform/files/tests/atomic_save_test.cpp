// Atomic saves: content, permissions, links, and the old file surviving every failed step.
#include "platform/files/atomic_save.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace platform::files;
using qor::testing::readFile;
using qor::testing::scratchFolder;
using qor::testing::writeFile;

namespace {

class AtomicSaveTest : public ::testing::Test
{
protected:
    void TearDown() override { fault::reset(); }
    fs::path dir = scratchFolder();
};

int filesIn(const fs::path& dir)
{
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

} // namespace

TEST_F(AtomicSaveTest, WritesNewFileAndLeavesNoTemporary)
{
    fs::path target = dir / "a.txt";
    saveFileAtomically(target, "hello\r\n");
    EXPECT_EQ(readFile(target), "hello\r\n");
    EXPECT_EQ(filesIn(dir), 1);
}

TEST_F(AtomicSaveTest, ChunkedWritesAndNamedTemporary)
{
    fs::path target = dir / "b.bin";
    AtomicSave save(target, ".~tmp");
    EXPECT_EQ(save.tempPath(), fs::path(target.string() + ".~tmp"));
    save.write("ab");
    save.write(std::string(100000, 'x'));
    EXPECT_TRUE(fs::exists(save.tempPath()));
    EXPECT_FALSE(fs::exists(target));
    save.commit();
    EXPECT_EQ(readFile(target).size(), 100002u);
    EXPECT_FALSE(fs::exists(target.string() + ".~tmp"));
}

TEST_F(AtomicSaveTest, AbandonedSaveRemovesTemporaryAndKeepsOld)
{
    fs::path target = dir / "c.txt";
    writeFile(target, "old");
    {
        AtomicSave save(target);
        save.write("new content");
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(filesIn(dir), 1);
}

TEST_F(AtomicSaveTest, EveryFailedStepKeepsOldFile)
{
    fs::path target = dir / "d.txt";
    writeFile(target, "old content");
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        fault::reset();
        fault::failAt(step);
        std::error_code ec;
        try {
            AtomicSave save(target);
            save.write("new ");
            save.write("content");
            save.commit();
        } catch (const std::system_error& e) {
            ec = e.code();
        }
        if (!ec) {
            EXPECT_EQ(readFile(target), "new content");
            EXPECT_EQ(step, 5); // two writes, sync, rename, then success
            break;
        }
        EXPECT_EQ(readFile(target), "old content");
        EXPECT_EQ(filesIn(dir), 1);
        ASSERT_LT(step, 10);
    }
}

TEST_F(AtomicSaveTest, KeepsPermissionBitsOfReplacedFile)
{
    fs::path target = dir / "e.sh";
    writeFile(target, "#!/bin/sh\n");
    ::chmod(target.c_str(), 0750);
    saveFileAtomically(target, "#!/bin/sh\nexit 0\n");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}

TEST_F(AtomicSaveTest, SavesThroughSymbolicLink)
{
    fs::path real = dir / "real.txt";
    fs::path link = dir / "link.txt";
    writeFile(real, "old");
    fs::create_symlink(real, link);
    saveFileAtomically(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(real), "new");
}

TEST_F(AtomicSaveTest, MissingFolderIsAnError)
{
    std::error_code ec = trySaveFileAtomically(dir / "no" / "such" / "f.txt", "x");
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
    EXPECT_THROW(saveFileAtomically(dir / "no" / "f.txt", "x"), std::system_error);
}
