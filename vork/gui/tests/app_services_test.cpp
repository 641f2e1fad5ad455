// Start-up and shut-down services: version tracking in the registry, the restart (in a child
// program), the system-information lines, themed windows and the start-up exception report.
#include "vork/gui/app_services.h"

#include "platform/process/process.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "vork/base/appinfo.h"
#include "vork/base/exception.h"
#include "vork/gui/tests/gui_test_app.h"
#include "vork/gui/tests/log_capture.h"
#include "vork/sys/registry_key.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using vork::String;
using vork::gui::wx::App;
using vork::gui::wx::testing::LogCapture;
namespace reg = platform::registry;

// Sets the identity strings of the version key while it lives.
class Identity
{
public:
    // The tests look for the version key under these two names, so an Identity has to exist before
    // loadVersions() is called.
    Identity()
    {
        vork::appVendor = "Qor";
        vork::appProduct = "Trelliq";
    }
    ~Identity()
    {
        // Cleared, not put back to earlier values: the next test expects to run with no vendor and
        // product set.
        vork::appVendor.clear();
        vork::appProduct.clear();
    }
};

// Reads the registry directly and not through the App object, so a test sees what was really
// written. The marker text tells a missing value from one that is stored but empty.
String storedValue()
{
    vork::RegistryKey key(vork::RegistryRoot { reg::HKEY_CURRENT_USER, reg::KEY_READ, String() },
        String("Software\\Qor\\Trelliq\\version"));
    bool found = false;
    vork::RegistryValue value = key.queryValue("current", &found);
    return found ? value.asString() : String("<none>");
}

// Plants a value behind the application's back; what the App object loaded earlier does not
// change.
void setStoredValue(const String& text)
{
    vork::RegistryKey key(vork::RegistryRoot { reg::HKEY_CURRENT_USER, reg::KEY_ALL_ACCESS, String() },
        String("Software\\Qor\\Trelliq\\version"));
    key.setValue("current", vork::RegistryValue(text));
}

std::string readAll(const std::filesystem::path& path)
{
    // A file that does not exist yields an empty string and no error, which lets callers poll for
    // a file that another process has still to write.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Whether the first processor's flags in /proc/cpuinfo name the feature.
bool cpuHasFlag(const std::string& flag)
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("flags", 0) != 0)
            continue;
        // The text after the colon is split at white space and compared word by word, so "sse" is
        // not found inside "sse2". Without a colon, npos + 1 is 0 and the whole line is searched.
        std::istringstream words(line.substr(line.find(':') + 1));
        std::string word;
        while (words >> word)
            if (word == flag)
                return true;
        // Stops after the first flags line, since the file repeats it for each processor.
        return false;
    }
    return false;
}

TEST(AppServices, VersionIsTrackedInTheRegistry)
{
    Identity identity;
    App& app = wxGetApp();
    app.loadVersions();
    EXPECT_EQ(app.currentVersion(), String("3.1.4.1234")); // the test program's version record
    // Needs a registry in which no version has been stored yet under this key.
    EXPECT_EQ(app.storedVersion(), String());
    app.storeVersion();
    EXPECT_EQ(storedValue(), String("3.1.4.1234"));

    // the next run finds the same version and writes nothing
    app.loadVersions();
    EXPECT_EQ(app.storedVersion(), String("3.1.4.1234"));
    setStoredValue("9.9.9.9");
    app.storeVersion();
    EXPECT_EQ(storedValue(), String("9.9.9.9"));
    app.loadVersions(); // leave the application object as the registry says
}

TEST(AppServices, NoVersionKeyWithoutVendorAndProduct)
{
    App& app = wxGetApp();
    app.loadVersions();
    EXPECT_EQ(app.storedVersion(), String());
    // The running program's own version does not depend on the key, so it is known even when
    // nothing can be looked up.
    EXPECT_FALSE(app.currentVersion().empty());
}

TEST(AppServices, RestartCommandLineQuotesEveryArgument)
{
    // Each argument is wrapped in quotes, needed or not, and a quote inside is doubled: a"b
    // becomes "a""b". Single spaces separate the arguments.
    EXPECT_EQ(App::restartCommandLine({ "/opt/q/Trelliq", "a\"b", "", "x y" }),
        String("\"/opt/q/Trelliq\" \"a\"\"b\" \"\" \"x y\""));
    EXPECT_EQ(App::restartCommandLine({ "prog" }), String("\"prog\""));
    EXPECT_EQ(App::restartCommandLine({}), String());
}

TEST(AppServices, VetoedCloseDoesNotRestart)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "veto");
    // The handler refuses the close that restart() asks of the top window, so the request must be
    // withdrawn and the frame must live on.
    frame->Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) { event.Veto(); });
    App& app = wxGetApp();
    app.SetTopWindow(frame);
    app.restart();
    EXPECT_FALSE(App::restartRequested());
    EXPECT_FALSE(frame->IsBeingDeleted());
    app.SetTopWindow(nullptr);
    app.restart(); // no top window: nothing to close
    EXPECT_FALSE(App::restartRequested());
    // Destroy() sends no close event, so the veto above cannot hold it back.
    frame->Destroy();
}

struct ChildRun
{
    int status = -1;
    std::string stderrText;
};

// Runs the helper program to its end with standard error sent to a file in the folder. The restart
// is tested in a process of its own because it ends the program that asks for it.
ChildRun runChild(const std::vector<std::string>& arguments, const std::filesystem::path& folder)
{
    const std::filesystem::path err = folder / "stderr.txt";
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    platform::process::SpawnOptions options;
    options.stderrFd = fd;
    std::vector<std::string> argv { RESTART_CHILD };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildRun run;
    const pid_t pid = platform::process::spawn(argv, options);
    ::close(fd);
    // Waits for the child before the file is read, so the text is complete. A program restarted by
    // the child is not waited for here.
    run.status = platform::process::reap(pid);
    run.stderrText = readAll(err);
    return run;
}

TEST(AppServices, RestartStartsTheProgramWithItsArguments)
{
    const auto folder = qor::testing::scratchFolder();
    const std::string record = (folder / "run").string();
    const ChildRun run = runChild({ record, "a\"b", "two words" }, folder);
    EXPECT_EQ(run.status, 0) << run.stderrText;
    // The record holds the program path and then one argument per line. The quote and the space in
    // the arguments show whether they survive the command line being built and split again.
    const std::string expected = std::string(RESTART_CHILD) + "\n" + record + "\na\"b\ntwo words\n";
    // The first run writes the record ending in .1 and the restarted one the record ending in .2;
    // equal contents mean that the arguments arrived unchanged.
    EXPECT_EQ(readAll(record + ".1"), expected);
    // the restarted program is detached: wait for its record
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return readAll(record + ".2") == expected; }, 20000))
        << readAll(record + ".2");
}

TEST(AppServices, RestartThatCannotStartIsLoggedAndWrittenToStandardError)
{
    const auto folder = qor::testing::scratchFolder();
    const std::string record = (folder / "run").string();
    const ChildRun run = runChild({ record, "--unstartable" }, folder);
    // A failed restart does not turn the exit status into an error; only the messages checked
    // below tell of it.
    EXPECT_EQ(run.status, 0);
    // Only the fixed beginning is looked for, since the reason that follows it can differ between
    // systems.
    EXPECT_NE(run.stderrText.find("Failed to restart the program: "), std::string::npos) << run.stderrText;
    EXPECT_NE(readAll(record + ".log").find("<Error> :Failed to restart the program: "), std::string::npos)
        << readAll(record + ".log");
    EXPECT_FALSE(std::filesystem::exists(record + ".2"));
}

TEST(AppServices, SystemInformationLines)
{
    vork::appTitle = "Qor Trelliq Studio";
    vork::appVersion = "2.2.3.200";
    {
        LogCapture capture;
        vork::gui::wx::logSystemInfo();
        EXPECT_EQ(capture.matching("Version: "),
            std::vector<std::string> { "Info: Qor Trelliq Studio Version: 2.2.3.200 (64 Bit)" });
        EXPECT_EQ(capture.matching("SSE Supported: ").size(), 1u);
        EXPECT_EQ(capture.matching("SSE2 Supported: ").size(), 1u);
        // Counts the complete output: the three lines checked above and two more whose text is not
        // examined here.
        EXPECT_EQ(capture.size(), 5u);
    }
    vork::gui::wx::logSystemInfo(); // without a log: nothing, and no failure
    vork::appTitle.clear();
    vork::appVersion.clear();
}

TEST(AppServices, ThemedWindowsTakeTheButtonFace)
{
    // The theme has to be in force before the windows are created and stays so until the end of
    // the test.
    vork::gui::wx::testing::ThemeScope dark(1);
    vork::gui::wx::registerThemedWindowClasses();
    const wxColour face = vork::gui::wx::SmartColour(wxSYS_COLOUR_BTNFACE).colour();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "themed", wxDefaultPosition, wxSize(200, 100));
    auto* plain = new wxPanel(frame);
    auto* own = new wxPanel(frame);
    // A colour set explicitly has to win over the theme, unlike in the plain panel beside it.
    own->SetBackgroundColour(wxColour(1, 2, 3));
    frame->Show();
    // The colour is waited for, as it may arrive only while events are processed. Once the plain
    // panel has it, checking that the other one kept its own means something.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return plain->GetBackgroundColour() == face; }));
    EXPECT_EQ(frame->GetBackgroundColour(), face);
    EXPECT_EQ(own->GetBackgroundColour(), wxColour(1, 2, 3));
    frame->Destroy();
}

TEST(AppServices, DefaultThemeLeavesWindowsAlone)
{
    vork::gui::wx::testing::ThemeScope light(0);
    vork::gui::wx::registerThemedWindowClasses();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "plain", wxDefaultPosition, wxSize(200, 100));
    auto* plain = new wxPanel(frame);
    frame->Show();
    // Nothing can be waited for when no change is expected, so events run for 50 ms to give a
    // wrong colouring time to show.
    qor::testing::pumpFor(50);
    // Asks whether a background colour was ever set, which also catches one that happens to equal
    // the default.
    EXPECT_FALSE(plain->UseBgCol());
    frame->Destroy();
}

TEST(AppServices, ExceptionReport)
{
    using namespace platform::ui;
    {
        // Each block has its own scripted interface, so the number of boxes starts at zero and
        // answers do not carry over.
        ScriptedUi ui;
        try {
            throw vork::NonFatalException("Disk is full");
        } catch (...) {
            // Has to be called inside a catch block, because it takes no argument and works on the
            // exception being handled. A NonFatalException yields just its message as a warning,
            // without a choice of buttons.
            vork::gui::wx::reportCurrentException();
        }
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text, "Disk is full");
        EXPECT_EQ(ui.boxes()[0].caption, "Error");
        EXPECT_EQ(ui.boxes()[0].style, MB_ICONWARNING | MB_TASKMODAL);
    }
    {
        ScriptedUi ui;
        // The answer is queued before the report, which asks for it while it runs. Ignore lets the
        // call return normally, so the checks below are reached.
        ui.answer(IDIGNORE);
        try {
            throw std::logic_error("bad state");
        } catch (...) {
            vork::gui::wx::reportCurrentException();
        }
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].caption, "Unhandled exception");
        EXPECT_EQ(ui.boxes()[0].style, MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_TASKMODAL);
        EXPECT_EQ(ui.boxes()[0].text,
            "An exception occurred:\r\nbad state\r\n\r\nType:\r\nstd::logic_error\r\n\r\nPress \"Abort\" to "
            "terminate the program,\r\n\"Retry\" to exit the program normally and \"Ignore\" to try to "
            "continue.");
    }
    {
        ScriptedUi ui;
        ui.answer(IDRETRY);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "top");
        wxGetApp().SetTopWindow(frame);
        // Turns null when the frame is deleted, so the lambda below can ask without touching a
        // dead window.
        wxWeakRef<wxFrame> weak(frame);
        try {
            throw std::runtime_error("retry me");
        } catch (...) {
            vork::gui::wx::reportCurrentException();
        }
        // Retry closes the top window, but wxWidgets deletes top-level windows only in idle time,
        // hence the idle processing in the loop.
        EXPECT_TRUE(qor::testing::pumpUntil([&] {
            wxTheApp->ProcessIdle(); // deletes pending windows
            return !weak;
        }));
        wxGetApp().SetTopWindow(nullptr);
    }
    // Running out of memory is not reported in a box: the exception leaves the function again and
    // must reach the caller with its type kept.
    EXPECT_THROW(
        {
            try {
                throw std::bad_alloc();
            } catch (...) {
                vork::gui::wx::reportCurrentException();
            }
        },
        std::bad_alloc);
    // The same holds for a thrown value that is no std::exception, here an int.
    EXPECT_THROW(
        {
            try {
                throw 42;
            } catch (...) {
                vork::gui::wx::reportCurrentException();
            }
        },
        int);
}

TEST(AppServicesDeathTest, AbortAnswerEndsTheProcess)
{
    // The threadsafe style starts the test program anew for the child instead of continuing from a
    // bare fork, which matters as soon as other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            platform::ui::ScriptedUi ui;
            ui.answer(platform::ui::IDABORT);
            try {
                throw std::runtime_error("give up");
            } catch (...) {
                // Must not return: if it did, the statement would run to its end and the death
                // test would fail.
                vork::gui::wx::reportCurrentException();
            }
        },
        "");
}

// The feature lines answer as the kernel's view of the processor does.
TEST(AppServices, ProcessorFeatureLinesFollowTheProcessor)
{
    LogCapture capture;
    vork::gui::wx::logSystemInfo();
    const struct
    {
        const char* line;
        const char* flag;
    } cases[] = { { "SSE Supported: ", "sse" }, { "SSE2 Supported: ", "sse2" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The expected answer comes from /proc/cpuinfo and not from a constant, so the test holds
        // on processors with and without the feature.
        const std::string expected = std::string("Info: ") + c.line + (cpuHasFlag(c.flag) ? "Yes" : "No");
        EXPECT_EQ(capture.matching(c.line), std::vector<std::string> { expected });
    }
#if defined(__x86_64__)
    EXPECT_EQ(capture.matching("SSE2 Supported: "), std::vector<std::string> { "Info: SSE2 Supported: Yes" })
        << "part of every 64-bit processor";
#endif
}

} // namespace
