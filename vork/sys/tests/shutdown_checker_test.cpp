// The shutdown checker across processes: a killed instance is found out by the next check and its
// line removed; instances that ended normally or still run leave a clean answer.
#include "vork/sys/shutdown_checker.h"

#include "testing/testsupport.h"
#include "vork/files/paths.h"
#include "vork/stream/tstream.h"
#include "vork/sys/tests/child.h"
#include "vork/sys/uuid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using vork::testing::runChild;
using vork::testing::RunningChild;

namespace {

class ShutdownCheck : public ::testing::Test
{
protected:
    std::filesystem::path file = qor::testing::scratchFolder() / "shutdown_check.txt";

    std::string content() const
    {
        return std::filesystem::exists(file) ? qor::testing::readFile(file) : std::string();
    }
    int lines() const
    {
        std::string c = content();
        return int(std::count(c.begin(), c.end(), '\n'));
    }
};

} // namespace

TEST_F(ShutdownCheck, AKilledInstanceMakesTheNextRunUncleanOnce)
{
    {
        RunningChild crashed({ "shutdown-hold", file.string() });
        ASSERT_TRUE(crashed.ready());
        EXPECT_EQ(lines(), 1);
        EXPECT_EQ(runChild({ "shutdown-check", file.string() }), 0) << "a running instance is alive";
        EXPECT_EQ(lines(), 1);
        crashed.kill();
    }
    EXPECT_EQ(runChild({ "shutdown-check", file.string() }), 1);
    EXPECT_EQ(content(), "") << "the stale line was removed";
    EXPECT_EQ(runChild({ "shutdown-check", file.string() }), 0);
}

TEST_F(ShutdownCheck, ANormalEndLeavesACleanFile)
{
    EXPECT_EQ(runChild({ "shutdown-clean", file.string() }), 0);
    EXPECT_EQ(content(), "");
    EXPECT_EQ(runChild({ "shutdown-check", file.string() }), 0);
}

TEST_F(ShutdownCheck, TwoRunningInstancesAreCleanAndStayListed)
{
    RunningChild first({ "shutdown-hold", file.string() });
    RunningChild second({ "shutdown-hold", file.string() });
    ASSERT_TRUE(first.ready() && second.ready());
    const std::string before = content();
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(runChild({ "shutdown-check", file.string() }), 0);
    EXPECT_EQ(content(), before);
    first.kill();
    EXPECT_EQ(runChild({ "shutdown-check", file.string() }), 1);
    EXPECT_EQ(lines(), 1) << "only the dead instance's line goes";
}

TEST_F(ShutdownCheck, MissingEmptyAndStaleFiles)
{
    EXPECT_EQ(runChild({ "shutdown-check", file.string() }), 0) << "missing file";
    qor::testing::writeFile(file, "");
    EXPECT_EQ(runChild({ "shutdown-check", file.string() }), 0) << "empty file";
    const std::string never = vork::uuidToNarrowString(vork::Uuid(true));
    qor::testing::writeFile(file, "\n" + never + "\n\n");
    EXPECT_EQ(runChild({ "shutdown-check", file.string() }), 1) << "a name that no process holds";
    EXPECT_EQ(content(), "\n\n");
}

TEST_F(ShutdownCheck, UnregisterRemovesOwnLineAndPurgesDeadOnes)
{
    RunningChild other({ "shutdown-hold", file.string() });
    ASSERT_TRUE(other.ready());
    const std::string otherLine = content();
    const std::string dead = vork::uuidToNarrowString(vork::Uuid(true));
    qor::testing::writeFile(file, otherLine + dead + "\n");
    vork::ShutdownChecker::setFilePath(vork::fromNativePath(file));
    vork::ShutdownChecker::registerInstance();
    EXPECT_EQ(lines(), 3);
    vork::ShutdownChecker::unregister();
    EXPECT_EQ(content(), otherLine) << "own line and the dead line are gone";
    EXPECT_FALSE(vork::ShutdownChecker::wasLastShutdownClean()) << "the unregister check found a dead line";
}

TEST_F(ShutdownCheck, TheFileIsOpenedByOneProcessAtATime)
{
    vork::ShutdownChecker::setFilePath(vork::fromNativePath(file));
    vork::TFileStream held;
    ASSERT_TRUE(vork::ShutdownChecker::openFile(held));
    vork::TFileStream second;
    EXPECT_FALSE(vork::ShutdownChecker::openFile(second)) << "gives up after about two seconds";
    held.close();
    EXPECT_TRUE(vork::ShutdownChecker::openFile(second));
}

TEST(ShutdownCheckPath, AskingBeforeItIsSetThrows)
{
    EXPECT_EQ(runChild({ "shutdown-nopath" }), 0);
}
