// The program as an automation server end to end: the built program started with "-embedding",
// driven over its socket by the test client, ending with its last client's release.
#include "automation_client.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

// The returned pointer is an opaque handle that has to go back to releaseDisplay.
void* holdDisplay();
void releaseDisplay(void* display);

namespace {

using namespace automationtest;
namespace com = platform::com;
namespace fs = std::filesystem;

// Checks every 50 ms and once more after the deadline, so a condition met during the last sleep
// still counts. It stops at the first true, which matters for conditions that cannot be met twice,
// such as reaping a process.
bool waitUntil(const std::function<bool()>& done, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

// The built program under automation, killed at the end when it has not ended by itself.
class ServedProgram : public ::testing::Test
{
protected:
    // The test's X server ends when its last client leaves: hold it while the programs come and go.
    static void SetUpTestSuite() { display = holdDisplay(); }
    static void TearDownTestSuite()
    {
        releaseDisplay(display);
        display = nullptr;
    }
    // Static because the suite hooks are static: one hold spans all tests of the suite.
    static inline void* display = nullptr;

    void SetUp() override
    {
        // XDG_RUNTIME_DIR must be set, as a path cannot be built from null. The program inherits
        // this environment, so both sides derive the socket from the same folder.
        socket = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "Trelliq" / "automation.sock";
        std::string program = TRELLIQ_PROGRAM;
        std::string embedding = "-embedding";
        // posix_spawn wants writable strings and a closing null pointer, hence the local
        // std::string objects in place of literals.
        char* argv[] = { program.data(), embedding.data(), nullptr };
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        // The socket file appearing is taken as the sign that the program accepts clients. The log
        // is added to the message because the program's own output is the only clue to a failed
        // start.
        ASSERT_TRUE(waitUntil([&] { return fs::exists(socket); }, 120)) << "no automation socket\n" << runLog();
    }
    void TearDown() override
    {
        // Once waitForEnd has reaped the program, its pid may belong to another process, so it
        // must not be signalled. The test for a positive pid matters too: kill with -1 would
        // signal every process the user may signal.
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            // Collects the killed program, which would otherwise stay behind as a zombie.
            waitpid(pid, &status, 0);
        }
    }
    bool waitForEnd()
    {
        // WNOHANG makes waitpid return at once, so a program that hangs fails the test after 60 s
        // and does not block it. On success status holds the exit state for the checks that
        // follow.
        ended = waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60);
        return ended;
    }
    std::string runLog() const
    {
        std::string text;
        const fs::path folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Qor" / "Trelliq" / "log";
        std::error_code ec;
        // With the error code a missing folder gives an empty range and no exception, which counts
        // when the program failed before writing a log. The files come in no fixed order, so
        // callers should only search the text.
        for (const auto& entry : fs::directory_iterator(folder, ec))
            text += qor::testing::readFile(entry.path());
        return text;
    }

    fs::path socket;
    pid_t pid = -1;
    int status = 0;
    bool ended = false;
};

TEST_F(ServedProgram, AScriptDrivesTheProgramUntilItsLastRelease)
{
    struct stat st {};
    ASSERT_EQ(::stat(socket.c_str(), &st), 0);
    // The mask drops the file type bits. Only the owner may open the socket (0600) or enter its
    // folder (0700).
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(socket.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    AutomationClient client(socket);
    com::AutomationReply created = client.create(u"QorTrelliq.Application");
    ASSERT_EQ(created.hr, com::S_OK);
    ASSERT_EQ(created.result.vt, com::VT_DISPATCH);
    // For an object, the integer is the handle that later requests name and that release gives
    // back.
    const std::int64_t app = created.result.integer;
    EXPECT_EQ(client.get(app, u"Version").result.text, u"Qor Trelliq Studio 2.2.3.200");
    // started for automation, the window stays hidden
    EXPECT_EQ(client.get(app, u"Visible").result.integer, 0);

    EXPECT_EQ(client.method(app, u"NewSetup").hr, com::S_OK);
    EXPECT_EQ(client.method(app, u"InvokeAction", { wireText(u"actions/hexCanIDs") }).hr, com::S_OK);
    EXPECT_EQ(client.method(app, u"InvokeAction", { wireText(u"actions/none") }).hr, com::E_INVALIDARG);
    // The first save must find no file here, since saving over an existing one is refused further
    // down.
    const fs::path saved = fs::path(std::getenv("HOME")) / "scripted.qorvx7";
    const std::u16string savedText = com::Utf16FromUtf8(saved.string());
    EXPECT_EQ(client.method(app, u"SaveSetupAs", { wireText(savedText) }).hr, com::S_OK);
    EXPECT_TRUE(fs::exists(saved));
    // saving over it needs the options
    com::AutomationReply refused = client.method(app, u"SaveSetupAs", { wireText(savedText) });
    EXPECT_EQ(refused.hr, com::E_FAIL);
    EXPECT_FALSE(refused.description.empty());
    EXPECT_EQ(client.method(app, u"SaveSetupAs",
                  { wireText(savedText), wireOptions({ { u"allowFileOverwrite", true }, { u"silentFileOverwrite", true } }) })
                  .hr,
        com::S_OK);

    // The same text must arrive twice: with the failed reply and afterwards through
    // LastErrorString.
    com::AutomationReply missing = client.method(app, u"OpenSetup", { wireText(u"/nowhere/missing.qorvx7") });
    EXPECT_EQ(missing.hr, com::E_FAIL);
    EXPECT_EQ(missing.description, u"Selected file does not exist: /nowhere/missing.qorvx7");
    EXPECT_EQ(client.get(app, u"LastErrorString").result.text, u"Selected file does not exist: /nowhere/missing.qorvx7");
    // a member that is not there is named
    const com::AutomationReply unknown = client.method(app, u"OpenSetupp", { wireText(u"x") });
    EXPECT_EQ(unknown.hr, com::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(unknown.description, u"There is no member \"OpenSetupp\".");
    // a refusal of the member table comes with its text over the socket too
    const com::AutomationReply tooMany = client.method(app, u"NewSetup", { wireText(u"a"), wireText(u"b") });
    EXPECT_EQ(tooMany.hr, com::DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(tooMany.description, u"\"NewSetup\" takes 0 to 1 arguments; 2 given.");

    com::AutomationReply list = client.method(app, u"CreateDeviceList");
    ASSERT_EQ(list.result.vt, com::VT_DISPATCH);
    // Expects a machine with no device attached.
    EXPECT_EQ(client.get(list.result.integer, u"Count").result.integer, 0);
    // The list goes first, so that the application is the last object held and its release alone
    // ends the program.
    EXPECT_EQ(client.release(list.result.integer).hr, com::S_OK);

    EXPECT_EQ(client.release(app).hr, com::S_OK);
    ASSERT_TRUE(waitForEnd());
    // WEXITSTATUS means something only for a normal exit, so that is checked first; a signal would
    // show in the printed status.
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Read only after the program has ended, so the quitting line is already written.
    const std::string log = runLog();
    EXPECT_NE(log.find("<Info> :Started as COM server"), std::string::npos);
    EXPECT_NE(log.find("<Info> :Quitting application"), std::string::npos);
    EXPECT_FALSE(fs::exists(socket));
}

// Covers the shared lifetime: the program outlives the first client and ends with the second. It
// also shows that the class name works with and without its version suffix.
TEST_F(ServedProgram, TwoClientsShareTheApplicationAndTheLastOneEndsIt)
{
    AutomationClient first(socket);
    AutomationClient second(socket);
    com::AutomationReply a = first.create(u"QorTrelliq.Application");
    com::AutomationReply b = second.create(u"QorTrelliq.Application.1");
    ASSERT_EQ(a.hr, com::S_OK);
    ASSERT_EQ(b.hr, com::S_OK);
    // one object: what the first client sets, the second one sees
    EXPECT_EQ(first.method(a.result.integer, u"OpenSetup", { wireText(u"/nowhere/first.qorvx7") }).hr, com::E_FAIL);
    EXPECT_EQ(second.get(b.result.integer, u"LastErrorString").result.text, u"Selected file does not exist: /nowhere/first.qorvx7");
    EXPECT_EQ(first.release(a.result.integer).hr, com::S_OK);
    first.close();
    EXPECT_EQ(second.get(b.result.integer, u"Version").hr, com::S_OK);
    // For a running child waitpid returns 0 here, so the check neither blocks nor collects it, and
    // waitForEnd can still do so.
    EXPECT_FALSE(waitpid(pid, &status, WNOHANG) == pid);
    // a disconnect releases what the client held
    second.close();
    ASSERT_TRUE(waitForEnd());
    EXPECT_NE(runLog().find("<Info> :Quitting application"), std::string::npos);
}

} // namespace
