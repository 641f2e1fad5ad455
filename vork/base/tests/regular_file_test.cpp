// Opening outside files: regular files read whole, everything else refused at once.
#include "vork/base/regular_file.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

using namespace vork;

TEST(RegularFile, ReadsARegularFileWhole)
{
    const auto folder = qor::testing::scratchFolder();
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    qor::testing::writeFile(folder / "big.bin", big);
    qor::testing::writeFile(folder / "empty", "");
    std::string bytes = "old";
    ASSERT_TRUE(readRegularFile((folder / "big.bin").string(), bytes));
    EXPECT_EQ(bytes, big);
    ASSERT_TRUE(readRegularFile((folder / "empty").string(), bytes));
    EXPECT_TRUE(bytes.empty());

    const int fd = openRegularFile((folder / "big.bin").string());
    ASSERT_GE(fd, 0);
    char first = 1;
    EXPECT_EQ(::read(fd, &first, 1), 1); // blocking mode again
    EXPECT_EQ(first, big[0]);
    ::close(fd);
}

TEST(RegularFile, EverythingElseIsRefusedAtOnce)
{
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        const qor::testing::Deadline deadline(5000, "reading " + name);
        // a socket file cannot even be opened; the others open and are refused by their kind
        const int expected = name == "folder" ? EISDIR : name == "socket" ? ENXIO : EINVAL;
        errno = 0;
        EXPECT_EQ(openRegularFile(path.string()), -1);
        EXPECT_EQ(errno, expected);
        std::string bytes = "old";
        errno = 0;
        EXPECT_FALSE(readRegularFile(path.string(), bytes));
        EXPECT_EQ(errno, expected);
        EXPECT_TRUE(bytes.empty());
    }
    errno = 0;
    EXPECT_EQ(openRegularFile((qor::testing::scratchFolder() / "missing").string()), -1);
    EXPECT_EQ(errno, ENOENT);
}

// The end of the file ends the read whatever errno held before: a stale EINTR is no reason to retry.
TEST(RegularFile, StaleInterruptNumberDoesNotKeepReading)
{
    const auto folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "small.txt", "abc");
    qor::testing::writeFile(folder / "empty", "");
    for (const char* name : { "small.txt", "empty" }) {
        SCOPED_TRACE(name);
        const qor::testing::Deadline deadline(5000, std::string("reading ") + name);
        std::string bytes = "old";
        errno = EINTR;
        ASSERT_TRUE(readRegularFile((folder / name).string(), bytes));
        EXPECT_EQ(bytes, std::string(name) == "empty" ? "" : "abc");
    }
}
