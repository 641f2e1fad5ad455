// The version-control client against a missing server and against the tests' in-memory server.
#include "editor/versioncontrol/source_safe.h"

#include "editor/shell/assertion.h"
#include "editor/versioncontrol/tests/fake_vss.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace editor {
namespace {

namespace fs = std::filesystem;
using vsstest::FakeStore;
using Vss = VSourceSafeInterface;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SourceSafeMissing, CreateFailsWithoutServer)
{
    platform::ui::ScriptedUi boxes;
    Vss client;
    EXPECT_FALSE(client.Create());
    EXPECT_FALSE(client.IsInitialized());
    EXPECT_EQ(client.Close(), Vss::NotConnected);
    EXPECT_EQ(client.GetItemType("$/x"), Vss::GeneralError);
    // Everything else needs the database object.
    EXPECT_THROW(client.SelectItem("$/x", "/tmp/x"), VSgbAssertException);
    EXPECT_THROW(client.Open("a.ini", "me"), VSgbAssertException);
}

TEST(SourceSafeTexts, CodesAndStates)
{
    platform::ui::ScriptedUi boxes;
    EXPECT_EQ(Vss::ErrorText(0), "The SourceSafe action was successfully completed.");
    EXPECT_EQ(Vss::ErrorText(9), "The database does already exist.");
    EXPECT_EQ(Vss::ErrorText(18), "The item is a file.");
    for (int code = 0; code <= 18; ++code)
        EXPECT_FALSE(Vss::ErrorText(code).empty()) << code;
    const std::vector<std::string> states = { "The indicated database has not yet been reserved by you.",
        "The indicated database has already been reserved by you.",
        "The indicated database has already been reserved by you on another PC.",
        "The indicated database has already been reserved by you for another directory.",
        "The indicated database has already been reserved by another user." };
    for (int status = 0; status < static_cast<int>(states.size()); ++status)
        EXPECT_EQ(Vss::StatusText(status), states[static_cast<std::size_t>(status)]) << status;
    EXPECT_THROW(Vss::ErrorText(19), VSgbAssertException);
    EXPECT_THROW(Vss::StatusText(5), VSgbAssertException);
    EXPECT_THROW(Vss::StatusText(-1), VSgbAssertException);
    EXPECT_THROW(Vss::ErrorText(-1), VSgbAssertException);
    ASSERT_EQ(boxes.boxes().size(), 4u);
    EXPECT_NE(boxes.boxes()[0].text.find("Unknown return-code for SourceSafe operation."), std::string::npos);
}

class SourceSafe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A password of its own, so that none remembered from another test fits.
        store.password = std::string("pw-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        store.items["$/"] = project();
        store.items["$/cars"] = project();
        store.items["$/cars/engine.dbc"] = {};
        store.items["$/cars/old"] = project();
        vsstest::RegisterFakeServer(store);
        previousDialog = SetSourceSafePasswordDialog([this](const std::string& user, std::string& password) {
            askedFor.push_back(user);
            if (typed.empty())
                return false;
            password = typed.front();
            typed.erase(typed.begin());
            return true;
        });
        local = fs::path(::testing::TempDir()) / ("vss_" + std::to_string(::getpid()));
        fs::create_directories(local);
    }
    void TearDown() override
    {
        SetSourceSafePasswordDialog(previousDialog);
        vsstest::UnregisterFakeServer();
        fs::remove_all(local);
    }

    static vsstest::FakeItem project()
    {
        vsstest::FakeItem item;
        item.type = kVssItemProject;
        return item;
    }
    std::string enginePath() const { return (local / "engine.dbc").string(); }

    // A connected client with the engine file active.
    void Connect(Vss& client)
    {
        ASSERT_TRUE(client.Create());
        typed = { store.password };
        ASSERT_EQ(client.Open("db/srcsafe.ini", "anna"), Vss::OK);
        ASSERT_EQ(client.SelectItem("$/cars/engine.dbc", enginePath()), Vss::OK);
    }

    FakeStore store;
    std::vector<std::string> typed;
    std::vector<std::string> askedFor;
    SourceSafePasswordDialog previousDialog;
    platform::ui::ScriptedUi boxes;
    fs::path local;
};

TEST_F(SourceSafe, PasswordIsAskedUntilItFitsAndRemembered)
{
    Vss client;
    ASSERT_TRUE(client.Create());
    EXPECT_TRUE(client.IsInitialized());
    typed = { "wrong", store.password };
    EXPECT_EQ(client.Open("db/srcsafe.ini", "anna"), Vss::OK);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(askedFor, (std::vector<std::string> { "anna", "anna" }));
    EXPECT_EQ(store.opens, 3);

    // The next connection of the run uses the accepted password without asking.
    Vss second;
    ASSERT_TRUE(second.Create());
    EXPECT_EQ(second.Open("db/srcsafe.ini", "anna"), Vss::OK);
    EXPECT_EQ(askedFor.size(), 2u);
    EXPECT_EQ(store.calls.back(), "open db/srcsafe.ini anna " + store.password);

    EXPECT_EQ(client.Close(), Vss::OK);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.Close(), Vss::NotConnected);
}

TEST_F(SourceSafe, CancelledPasswordAndOtherFailures)
{
    Vss client;
    ASSERT_TRUE(client.Create());
    EXPECT_EQ(client.Open("db/srcsafe.ini", ""), Vss::GeneralError);
    ASSERT_EQ(askedFor.size(), 1u);
    EXPECT_EQ(askedFor[0], LogonUserName()); // no name given: the log-on name is shown
    EXPECT_FALSE(client.IsConnected());

    EXPECT_EQ(client.Open("missing.ini", "anna"), Vss::ConnectFailed);
    EXPECT_EQ(boxes.texts(), std::vector<std::string> { "The database was not found." });
    EXPECT_EQ(client.SelectItem("$/cars/engine.dbc", enginePath()), Vss::NotConnected);
}

TEST_F(SourceSafe, ItemsAndProjects)
{
    Vss client;
    Connect(client);
    EXPECT_EQ(client.GetActiveFileName(), enginePath());
    EXPECT_EQ(client.SelectItem("$/cars/none.dbc", enginePath()), Vss::ItemNotFound);
    EXPECT_EQ(client.CheckOut(true), Vss::NoActiveItem);

    struct Case
    {
        const char* name;
        const char* project;
        const char* file;
        bool failAdd;
        int code;
        bool active;
    };
    const Case cases[] = {
        { "existing item", "$/cars", "engine.dbc", false, Vss::AlreadyExists, true },
        { "new item in the root", "$/", "body.dbc", false, Vss::OK, true },
        { "project missing", "$/trucks", "body.dbc", false, Vss::ProjectNotFound, false },
        { "not a project", "$/cars/engine.dbc", "x.dbc", false, Vss::ProjectNotFound, false },
        { "adding fails", "$/cars", "gear.dbc", true, Vss::FirstCheckInFailed, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.failAdd = c.failAdd;
        const std::string path = (local / c.file).string();
        EXPECT_EQ(client.AddFile(c.project, path, "first"), c.code);
        EXPECT_EQ(client.CheckOut(false) != Vss::NoActiveItem, c.active);
    }
    EXPECT_EQ(client.GetActiveSpec(), "$/body.dbc");

    EXPECT_EQ(client.AddProject("$/cars", "vans", "new"), Vss::OK);
    EXPECT_EQ(client.GetItemType("$/cars/vans"), Vss::ItemIsProject);
    EXPECT_EQ(client.AddProject("$/cars", "vans", "again"), Vss::AlreadyExists);
    EXPECT_EQ(client.AddProject("$/cars", "engine.dbc", ""), Vss::ExistsAsFile);
    EXPECT_EQ(client.AddProject("$/nowhere", "x", ""), Vss::ProjectNotFound);
    EXPECT_EQ(client.GetItemType("$/cars/engine.dbc"), Vss::ItemIsFile);
    EXPECT_EQ(client.GetItemType("$/none"), Vss::ItemNotFound);
}

TEST_F(SourceSafe, CheckOutAndIn)
{
    Vss client;
    Connect(client);
    EXPECT_EQ(client.CheckIn("early", false), Vss::NotCheckedOut);
    EXPECT_EQ(client.UndoCheckOut(), Vss::NotCheckedOut);
    EXPECT_EQ(client.CheckOut(false), Vss::OK);
    EXPECT_EQ(store.calls.back(), "checkout " + enginePath() + " " + std::to_string(kVssFlagNoGet));
    EXPECT_EQ(client.CheckOut(true), Vss::AlreadyCheckedOut);
    EXPECT_EQ(client.CheckIn("keep", true), Vss::OK);
    EXPECT_EQ(store.calls.back(), "checkin keep " + enginePath() + " " + std::to_string(kVssFlagKeepCheckedOut));
    store.failCheckin = true;
    EXPECT_EQ(client.CheckIn("fails", false), Vss::CheckInFailed);
    store.failCheckin = false;
    EXPECT_EQ(client.CheckIn("done", false), Vss::OK);
    EXPECT_EQ(client.CheckIn("again", false), Vss::NotCheckedOut);
    EXPECT_EQ(client.CheckOut(true), Vss::OK);
    EXPECT_EQ(store.calls.back(), "checkout " + enginePath() + " 0");
    EXPECT_EQ(client.UndoCheckOut(), Vss::OK);
    EXPECT_EQ(store.calls.back(), "undo " + enginePath());
}

TEST_F(SourceSafe, CheckoutStatus)
{
    Vss client;
    Connect(client);
    const std::string folder = local.string();
    struct Case
    {
        const char* name;
        vsstest::FakeCheckout checkout;
        int status;
        int undo;
    };
    const Case cases[] = {
        { "mine here", { "ANNA", ComputerName(), folder + "/", 45000.5 }, Vss::CheckedOutByYou, Vss::OK },
        { "mine elsewhere", { "anna", "other-pc", folder, 45000.5 }, Vss::CheckedOutByYouElsewhere, Vss::GeneralError },
        { "mine to another folder", { "anna", ComputerName(), "/elsewhere", 45000.5 },
            Vss::CheckedOutByYouToAnotherFolder, Vss::GeneralError },
        { "someone else", { "bob", ComputerName(), folder, 45000.5 }, Vss::CheckedOutByAnother, Vss::GeneralError },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.items["$/cars/engine.dbc"].checkouts = { c.checkout };
        int status = -1;
        std::string user, machine, where, date;
        EXPECT_EQ(client.GetCheckoutStatus(status, user, machine, where, date), Vss::OK);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(user, c.checkout.user);
        EXPECT_EQ(where, c.checkout.folder);
        EXPECT_EQ(date, DateText(45000.5));
        EXPECT_EQ(client.UndoCheckOut(), c.undo);
    }
    store.items["$/cars/engine.dbc"].checkouts.clear();
    int status = -1;
    std::string user, machine, where, date;
    EXPECT_EQ(client.GetCheckoutStatus(status, user, machine, where, date), Vss::OK);
    EXPECT_EQ(status, Vss::NotCheckedOutByYou);

    store.items["$/cars/engine.dbc"].checkouts = { {}, {} };
    EXPECT_THROW(client.GetCheckoutStatus(status, user, machine, where, date), VSgbAssertException);
}

// The checkout's folder and the local file's folder match with or without a closing separator, down
// to a one-letter folder; the root keeps its slash.
TEST_F(SourceSafe, CheckoutFoldersMatchWithoutTheirClosingSeparator)
{
    Vss client;
    Connect(client);
    struct Case
    {
        const char* name;
        const char* localPath;
        const char* checkoutFolder;
        int status;
    };
    const Case cases[] = {
        { "one letter, slash", "w/engine.dbc", "w", Vss::CheckedOutByYou },
        { "one letter, both with separators", "w/engine.dbc", "w\\", Vss::CheckedOutByYou },
        { "one letter, other letter", "w/engine.dbc", "v/", Vss::CheckedOutByYouToAnotherFolder },
        { "two separators", "w/engine.dbc", "w//", Vss::CheckedOutByYou },
        { "the root", "/engine.dbc", "/", Vss::CheckedOutByYou },
        { "the root and a folder", "/engine.dbc", "/w", Vss::CheckedOutByYouToAnotherFolder },
        { "no folder", "engine.dbc", "", Vss::CheckedOutByYou },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(client.SelectItem("$/cars/engine.dbc", c.localPath), Vss::OK);
        store.items["$/cars/engine.dbc"].checkouts = { { "anna", ComputerName(), c.checkoutFolder, 45000.5 } };
        int status = -1;
        std::string user, machine, where, date;
        EXPECT_EQ(client.GetCheckoutStatus(status, user, machine, where, date), Vss::OK);
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(SourceSafe, GetVersions)
{
    Vss client;
    Connect(client);
    store.items["$/cars/engine.dbc"].version = 3;
    store.items["$/cars/engine.dbc"].content = "latest";
    const fs::path file = enginePath();
    {
        std::ofstream(file) << "mine";
    }

    EXPECT_EQ(client.Get(4, ""), Vss::InvalidVersion);
    EXPECT_EQ(client.Get(-1, ""), Vss::InvalidVersion);
    EXPECT_EQ(readFile(file), "mine"); // untouched

    EXPECT_EQ(client.Get(0, ""), Vss::OK);
    EXPECT_EQ(store.calls.back(), "get " + file.string());
    EXPECT_EQ(readFile(file), "latest");

    // An older version replaces a read-only local file.
    fs::permissions(file, fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_EQ(client.Get(2, ""), Vss::OK);
    EXPECT_EQ(readFile(file), "v2");
    const fs::path other = local / "copy.dbc";
    EXPECT_EQ(client.Get(1, other.string()), Vss::OK);
    EXPECT_EQ(readFile(other), "v1");
    // the newest version by its number
    EXPECT_EQ(client.Get(3, other.string()), Vss::OK);
    EXPECT_EQ(readFile(other), "v3");
}

TEST_F(SourceSafe, ListsAndHistory)
{
    Vss client;
    Connect(client);
    store.items["$/cars/engine.dbc"].versions = {
        { "Checked in", "first", "", "anna", 1, "$/cars/engine.dbc" },
        { "Labeled", "", "R1", "bob", 7, "$/cars" },
    };
    VSourceSafeHistory history;
    EXPECT_EQ(client.GetHistory(history), Vss::OK);
    EXPECT_EQ(history.name, "$/cars/engine.dbc");
    ASSERT_EQ(history.entries.size(), 2u);
    EXPECT_EQ(history.entries[0].action, "Checked in");
    EXPECT_EQ(history.entries[0].versionNumber, 1);
    EXPECT_EQ(history.entries[1].label, "R1");
    EXPECT_EQ(history.entries[1].userName, "bob");
    EXPECT_EQ(history.entries[1].versionNumber, 0); // a version of another item

    ASSERT_EQ(client.SelectItem("$/cars", local.string()), Vss::OK);
    VSourceSafeProjectList list;
    EXPECT_EQ(client.ListProject(list), Vss::OK);
    EXPECT_EQ(list.name, "$/cars");
    EXPECT_EQ(list.entries, (std::vector<std::pair<std::string, bool>> { { "$/cars/engine.dbc", false }, { "$/cars/old", true } }));
}

TEST(SourceSafeDates, Texts)
{
    EXPECT_EQ(DateText(1e300), "Invalid DateTime");
    EXPECT_FALSE(DateText(45000.5).empty());
    EXPECT_NE(DateText(45000.5), "Invalid DateTime");
}

// Day numbers count from 30 December 1899 with the time as the fraction, read as universal time;
// the first second of year 1 and the last of year 9999 are the ends shown.
TEST(SourceSafeDates, TextsOfDayNumbersInTheCLocale)
{
    const std::string before = std::setlocale(LC_TIME, nullptr);
    std::setlocale(LC_TIME, "C");
    const double second = 1.0 / 86400.0;
    const double lastDay = 25569.0 + 253402300799.0 / 86400.0;
    const double firstDay = 25569.0 - 62135596800.0 / 86400.0;
    const struct {
        const char* name;
        double date;
        const char* text;
    } cases[] = {
        { "the first day of 1970", 25569.0, "01/01/70 00:00:00" },
        { "noon", 45000.5, "03/15/23 12:00:00" },
        { "before 1970", 25568.75, "12/31/69 18:00:00" },
        { "the day numbers start", 0.0, "12/30/99 00:00:00" },
        { "the last second shown", lastDay, "12/31/99 23:59:59" },
        { "past the last second", lastDay + second, "Invalid DateTime" },
        { "the first second shown", firstDay, "01/01/01 00:00:00" },
        { "before the first second", firstDay - second, "Invalid DateTime" },
        { "not a number", std::nan(""), "Invalid DateTime" },
        { "far too late", 1e300, "Invalid DateTime" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateText(c.date), c.text);
    }
    std::setlocale(LC_TIME, before.c_str());
}

// A host name longer than fifteen characters is cut to its first fifteen, in a child process with a
// host name of its own.
TEST(SourceSafeNames, ComputerNameKeepsTheFirstFifteenCharacters)
{
    struct Row { const char* host; const char* shown; };
    const Row rows[] = {
        { "bench-pc", "bench-pc" },
        { "workstation-abc", "workstation-abc" },
        { "workstation-abcd", "workstation-abc" },
        { "workstation-abcdefghij", "workstation-abc" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            const bool own = unshare(CLONE_NEWUTS) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWUTS) == 0;
            const std::string text = own && sethostname(row.host, std::strlen(row.host)) == 0
                ? "=" + ComputerName()
                : std::string("!");
            const ssize_t written = write(pipeEnds[1], text.data(), text.size());
            _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
        }
        close(pipeEnds[1]);
        std::string answer;
        char chunk[64];
        for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
            answer.append(chunk, static_cast<std::size_t>(got));
        close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (answer == "!")
            GTEST_SKIP() << "this system gives a process no host name of its own";
        EXPECT_EQ(answer, std::string("=") + row.shown);
    }
}

} // namespace
} // namespace editor
