// The built program as a local automation server: a client in this process (another process than the
// program) creates the application object over the program's socket, opens a database, reads its
// messages and closes it; "-RegServer" and "-UnregServer" write and remove the registry entries.
#include "trelliq/app/automation/tests/automation_client.h"

#include "platform/com/bstr.h"
#include "platform/pipe/pipe.h"
#include "platform/registry/registry.h"
#include "testing/testsupport.h"
#include "editor/app/tests/sigbase_run.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace com = platform::com;
namespace fs = std::filesystem;
namespace reg = platform::registry;
using automationtest::AutomationClient;
using editor::testing::SigbaseRun;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;
using namespace std::chrono_literals;

constexpr const wchar_t* kClassId = L"{04D01088-67E1-4581-BDA0-8A134F2C158F}";

fs::path SocketPath()
{
    return platform::pipe::runtimeFolder() / "Sigbase" / "automation.sock";
}

std::string Text(const com::AutomationReply& reply)
{
    return com::Utf8FromUtf16(reply.result.text);
}

com::WireValue Flag(bool value)
{
    com::WireValue flag;
    flag.vt = com::VT_BOOL;
    flag.boolean = value;
    return flag;
}

// The default value of a key below HKEY_CLASSES_ROOT; nothing when the key is missing.
std::optional<std::wstring> DefaultValue(const std::wstring& key)
{
    reg::HKEY handle {};
    if (reg::openKey(reg::HKEY_CLASSES_ROOT, key, reg::KEY_READ, &handle) != reg::ERROR_SUCCESS)
        return std::nullopt;
    std::vector<std::uint8_t> data;
    const std::uint32_t found = reg::queryValue(handle, L"", nullptr, &data);
    reg::closeKey(handle);
    return found == reg::ERROR_SUCCESS ? std::optional(reg::textOfData(data)) : std::optional(std::wstring());
}

class SigbaseServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // the program keeps its settings in the per-user folders: each test starts it as on a first run
        qor::testing::freshUserFolders();
        folder = qor::testing::scratchFolder();
        database = folder / "socialledge.dbc";
        fs::copy_file(fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/socialledge.dbc", database);
        fs::permissions(database, fs::perms::owner_write, fs::perm_options::add);
        ProgramRun registering(REGISTER_PROGRAM, {});
        ASSERT_EQ(registering.waitForExit(60s), 0) << registering.output();
    }

    std::optional<XWindow> MainWindow(ProgramRun& program, const std::string& part)
    {
        return screen.waitForWindow(
            program.pid(), [&](const XWindow& w) { return w.title.find(part) != std::string::npos; }, 60s);
    }

    bool BoxShown(ProgramRun& program)
    {
        for (const XWindow& w : screen.windowsOf(program.pid()))
            if (w.dialog)
                return true;
        return false;
    }

    XSession& screen = qor::testing::sharedXSession();
    fs::path folder;
    fs::path database;
};

// Open read-only and writable, read every message's name and id, close: the user sees the database in
// the main window while it is open, and its objects refuse calls once it is closed.
TEST_F(SigbaseServer, AClientOpensADatabaseReadsItsMessagesAndClosesIt)
{
    SigbaseRun program(SIGBASE_PROGRAM, {});
    ASSERT_TRUE(MainWindow(program, "Sigbase")) << program.output();
    ASSERT_TRUE(qor::testing::waitFor([] { return fs::exists(SocketPath()); }, 30s)) << program.output();
    AutomationClient client(SocketPath());
    const com::AutomationReply application = client.create(u"QorSigbase.Application");
    ASSERT_EQ(application.hr, com::S_OK) << com::Utf8FromUtf16(application.description);
    ASSERT_EQ(application.result.vt, com::VT_DISPATCH);

    const std::map<std::string, long> expected { { "DRIVER_HEARTBEAT", 100 }, { "IO_DEBUG", 500 },
        { "MOTOR_CMD", 101 }, { "MOTOR_STATUS", 400 }, { "SENSOR_SONARS", 200 } };
    struct Case
    {
        const char* name;
        std::vector<com::WireValue> flag;
        bool readOnly;
    };
    const Case cases[] = {
        { "read-only", { Flag(true) }, true },
        { "writable", { Flag(false) }, false },
        { "no flag is writable", {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<com::WireValue> args { automationtest::wireText(com::Utf16FromUtf8(database.string())) };
        args.insert(args.end(), c.flag.begin(), c.flag.end());
        const com::AutomationReply opened = client.method(application.result.integer, u"OpenDatabase", args);
        ASSERT_EQ(opened.hr, com::S_OK) << com::Utf8FromUtf16(opened.description);
        const std::int64_t db = opened.result.integer;
        const std::optional<XWindow> main = MainWindow(program, "socialledge");
        ASSERT_TRUE(main) << program.output();
        EXPECT_EQ(main->title.find("read only") != std::string::npos, c.readOnly) << main->title;

        EXPECT_EQ(Text(client.get(db, u"Path")), database.string());
        const com::AutomationReply readOnly = client.get(db, u"ReadOnly");
        EXPECT_EQ(readOnly.result.vt, com::VT_BOOL);
        EXPECT_EQ(readOnly.result.boolean, c.readOnly);
        EXPECT_FALSE(client.get(db, u"IsModified").result.boolean);

        const std::int64_t messages = client.get(db, u"Messages").result.integer;
        ASSERT_EQ(client.get(messages, u"Count").result.integer, 5);
        std::map<std::string, long> read;
        std::int64_t first = 0;
        for (int i = 1; i <= 5; ++i) {
            com::WireValue index;
            index.vt = com::VT_I4;
            index.integer = i;
            const com::AutomationReply item = client.method(messages, u"Item", { index });
            ASSERT_EQ(item.hr, com::S_OK) << com::Utf8FromUtf16(item.description);
            if (i == 1)
                first = item.result.integer;
            read[Text(client.get(item.result.integer, u"Name"))] = static_cast<long>(client.get(item.result.integer, u"Id").result.integer);
        }
        EXPECT_EQ(read, expected);
        com::WireValue beyond;
        beyond.vt = com::VT_I4;
        beyond.integer = 6;
        const com::AutomationReply none = client.method(messages, u"Item", { beyond });
        EXPECT_EQ(none.hr, com::DISP_E_BADINDEX);
        EXPECT_EQ(com::Utf8FromUtf16(none.description), "no item 6 of 5");

        EXPECT_EQ(client.method(db, u"Close").hr, com::S_OK);
        EXPECT_TRUE(qor::testing::waitFor(
            [&] { return !MainWindow(program, "Sigbase") || MainWindow(program, "Sigbase")->title.find("socialledge") == std::string::npos; }, 30s));
        // The objects of the closed database answer with an error, and the program goes on.
        const com::AutomationReply closedName = client.get(first, u"Name");
        EXPECT_EQ(closedName.hr, com::E_UNEXPECTED);
        EXPECT_EQ(com::Utf8FromUtf16(closedName.description), "the database of this message is closed");
        EXPECT_EQ(client.get(db, u"Path").hr, com::E_UNEXPECTED);
        EXPECT_EQ(client.method(db, u"Close").hr, com::E_UNEXPECTED);
    }

    // A file that does not open is the call's error, with no box in front of the user.
    const std::string missing = (folder / "missing.dbc").string();
    const com::AutomationReply failed = client.method(
        application.result.integer, u"OpenDatabase", { automationtest::wireText(com::Utf16FromUtf8(missing)) });
    EXPECT_EQ(failed.hr, com::E_FAIL);
    EXPECT_NE(com::Utf8FromUtf16(failed.description).find(missing), std::string::npos)
        << com::Utf8FromUtf16(failed.description);
    EXPECT_FALSE(BoxShown(program));
    EXPECT_EQ(client.method(application.result.integer, u"OpenDatabase", { automationtest::wireText(u"") }).hr,
        com::E_INVALIDARG);
    EXPECT_TRUE(program.running());
    EXPECT_NE(program.stop(30s), -1);
}

// A client that would replace or close the database while one of its sheets is open is refused with
// the sheet's name; the name typed into the sheet meanwhile is kept by OK, saved and read back, and
// the same request succeeds once the sheet has gone.
TEST_F(SigbaseServer, ADatabaseStaysWhileOneOfItsSheetsIsOpen)
{
    const fs::path other = folder / "other.dbc";
    fs::copy_file(fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/motohawk.dbc", other);
    SigbaseRun program(SIGBASE_PROGRAM, { database.string() });
    const std::optional<XWindow> main = MainWindow(program, "socialledge");
    ASSERT_TRUE(main) << program.output();
    ASSERT_TRUE(qor::testing::waitFor([] { return fs::exists(SocketPath()); }, 30s)) << program.output();
    AutomationClient client(SocketPath());
    const com::AutomationReply application = client.create(u"QorSigbase.Application");
    ASSERT_EQ(application.hr, com::S_OK) << com::Utf8FromUtf16(application.description);
    const com::AutomationReply opened = client.method(application.result.integer, u"OpenDatabase",
        { automationtest::wireText(com::Utf16FromUtf8(database.string())) });
    ASSERT_EQ(opened.hr, com::S_OK) << com::Utf8FromUtf16(opened.description);
    const std::int64_t db = opened.result.integer;

    // the explorer's Messages, its first row (DRIVER_HEARTBEAT) and Return: the message's sheet
    std::optional<XWindow> sheet;
    qor::testing::waitFor(
        [&] {
            if (const std::optional<XWindow> now = MainWindow(program, "socialledge"))
                screen.activate(*now);
            screen.click(*main, 80, 188);
            screen.click(*main, 300, 140);
            screen.key("Return");
            sheet = screen.waitForWindow(
                program.pid(), [](const XWindow& w) { return w.title.find("Message 'DRIVER") != std::string::npos; }, 3s);
            return sheet.has_value();
        },
        60s);
    ASSERT_TRUE(sheet) << program.output();
    // the Name field at the top of the Definition page, once drawn (white); typed into until it shows
    // another text than the one it opened with
    const int nameX = sheet->width / 2, nameY = 72;
    const auto field = [&] {
        const qor::testing::Picture shown = screen.pixels(*sheet);
        std::vector<std::uint32_t> row;
        for (int y = nameY - 6; y <= nameY + 6 && y < shown.height; ++y)
            for (int x = 110; x < nameX && x < shown.width; ++x)
                row.push_back(shown.at(x, y));
        return row;
    };
    ASSERT_TRUE(qor::testing::waitFor(
        [&] {
            const qor::testing::Picture shown = screen.pixels(*sheet);
            return shown.width > nameX && shown.height > nameY && (shown.at(nameX, nameY) & 0xFFFFFF) == 0xFFFFFF;
        },
        60s));
    const std::vector<std::uint32_t> opening = field();
    ASSERT_TRUE(qor::testing::waitFor(
        [&] {
            screen.activate(*sheet);
            screen.click(*sheet, nameX, nameY);
            screen.key("ctrl+a");
            screen.type("DRIVER_BEAT");
            return qor::testing::waitFor([&] { return field() != opening; }, 3s);
        },
        60s));

    struct Request
    {
        const char* name;
        std::int64_t object;
        const char16_t* member;
        std::vector<com::WireValue> args;
    };
    const Request requests[] = {
        { "another database opened", application.result.integer, u"OpenDatabase",
            { automationtest::wireText(com::Utf16FromUtf8(other.string())) } },
        { "the database closed", db, u"Close", { Flag(true) } },
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.name);
        const com::AutomationReply refused = client.method(r.object, r.member, r.args);
        EXPECT_EQ(refused.hr, com::E_FAIL);
        const std::string text = com::Utf8FromUtf16(refused.description);
        EXPECT_NE(text.find("Message 'DRIVER_HEARTBEAT"), std::string::npos) << text;
        EXPECT_NE(text.find("close the dialog first"), std::string::npos) << text;
        ASSERT_TRUE(program.running()) << program.output();
    }
    EXPECT_EQ(Text(client.get(db, u"Path")), database.string()) << "the database object no longer answers";
    ASSERT_TRUE(screen.waitForWindow(
        program.pid(), [](const XWindow& w) { return w.title.find("Message 'DRIVER") != std::string::npos; }, 5s))
        << "the sheet went";

    // OK on the sheet (the right one of its buttons), Ctrl+S: the typed name is in the file
    screen.activate(*sheet);
    screen.click(*sheet, sheet->width - 45, sheet->height - 22);
    ASSERT_TRUE(qor::testing::waitFor(
        [&] {
            for (const XWindow& w : screen.windowsOf(program.pid()))
                if (w.title.find("Message '") != std::string::npos)
                    return false;
            return true;
        },
        30s))
        << program.output();
    ASSERT_TRUE(program.running()) << program.output();
    screen.activate(*main);
    screen.key("ctrl+s");
    ASSERT_TRUE(qor::testing::waitFor(
        [&] { return qor::testing::readFile(database).find("BO_ 100 DRIVER_BEAT: 1 DRIVER") != std::string::npos; }, 30s))
        << qor::testing::readFile(database);

    // with no sheet open the same request is served
    const com::AutomationReply replaced = client.method(application.result.integer, u"OpenDatabase",
        { automationtest::wireText(com::Utf16FromUtf8(other.string())) });
    EXPECT_EQ(replaced.hr, com::S_OK) << com::Utf8FromUtf16(replaced.description);
    EXPECT_TRUE(MainWindow(program, "other.dbc")) << program.output();
    EXPECT_EQ(client.get(db, u"Path").hr, com::E_UNEXPECTED);
    EXPECT_TRUE(program.running());
    EXPECT_EQ(program.stop(30s), 0) << program.output();
}

// "-RegServer" writes both ProgIDs and the class key naming the program and ends without a window;
// "-UnregServer" removes exactly those keys.
TEST_F(SigbaseServer, RegServerWritesTheEntriesAndUnregServerRemovesThem)
{
    const std::wstring classKey = std::wstring(L"CLSID\\") + kClassId;
    {
        SigbaseRun program(SIGBASE_PROGRAM, { "-RegServer" });
        EXPECT_EQ(program.waitForExit(60s), 0) << program.output();
        EXPECT_TRUE(screen.windowsOf(program.pid()).empty());
    }
    EXPECT_EQ(DefaultValue(L"QorSigbase.Application\\CLSID"), kClassId);
    EXPECT_EQ(DefaultValue(L"QorSigbase.Application\\CurVer"), L"QorSigbase.Application.1");
    EXPECT_EQ(DefaultValue(L"QorSigbase.Application.1\\CLSID"), kClassId);
    EXPECT_EQ(DefaultValue(classKey + L"\\ProgID"), L"QorSigbase.Application.1");
    EXPECT_EQ(DefaultValue(classKey + L"\\VersionIndependentProgID"), L"QorSigbase.Application");
    const std::optional<std::wstring> server = DefaultValue(classKey + L"\\LocalServer32");
    ASSERT_TRUE(server);
    EXPECT_EQ(fs::canonical(fs::path(*server)), fs::canonical(SIGBASE_PROGRAM));
    {
        SigbaseRun program(SIGBASE_PROGRAM, { "/unregserver" });
        EXPECT_EQ(program.waitForExit(60s), 0) << program.output();
    }
    EXPECT_FALSE(DefaultValue(L"QorSigbase.Application"));
    EXPECT_FALSE(DefaultValue(L"QorSigbase.Application.1"));
    EXPECT_FALSE(DefaultValue(classKey));
    // The provider's class, registered beside it, stays.
    reg::HKEY classes {};
    ASSERT_EQ(reg::openKey(reg::HKEY_CLASSES_ROOT, L"CLSID", reg::KEY_READ, &classes), reg::ERROR_SUCCESS);
    std::uint32_t left = 0;
    reg::queryInfoKey(classes, &left, nullptr);
    reg::closeKey(classes);
    EXPECT_GT(left, 0u);

    // A registry that cannot be written: the command fails with its exit code.
    const fs::path blocked = folder / "not-a-folder";
    qor::testing::writeFile(blocked, "x");
    SigbaseRun refused(SIGBASE_PROGRAM, { "-RegServer" }, { { "XDG_CONFIG_HOME", (blocked / "config").string() } });
    EXPECT_EQ(refused.waitForExit(60s), 1) << refused.output();
}

} // namespace
