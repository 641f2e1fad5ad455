// The program end to end: a run of the program killed with SIGKILL, then the program's own start-up
// in this process (answering the crash question), a new setup saved through the file dialog,
// requests over the inter-process socket, and the close; afterwards the files and the run log are
// checked. The registration switches run the built program itself.
#include "trelliq/app/app.h"

#include "calbrin/calbrin.h"
#include "platform/dynlib/dynlib.h"
#include "platform/pipe/pipe.h"
#include "setupvocab/vocabulary.h"
#include "testing/testsupport.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/ipc_server.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/ecu/calibration.h"
#include "trelliq/ecu/com_type.h"
#include "trelliq/ecu/ecu_install_handler.h"
#include "trelliq/ecu/qin_file.h"
#include "trelliq/logdata/native_log_settings.h"
#include "trelliq/logdata/stf_ecu.h"
#include "trelliq/logdata/stf_ecu_qin.h"
#include "trelliq/logdata/stf_file.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "vork/base/log.h"
#include "vork/crypto/blowfish.h"
#include "vork/crypto/compression.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/ui_action.h"
#include "vork/port/can_adapters.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;
void* holdDisplay();
void releaseDisplay(void* display);
extern char** environ;

// Viewable top-level windows of a process that are not dialogs (x_windows.cpp).
int viewableWindowsOf(pid_t pid);

namespace {

// Filled by the runs that main makes before the tests start; the tests only read it. Counts and
// answers start at -1, which no passing check accepts, so a step that was not reached shows.
struct Facts
{
    bool ran = false;
    std::string killedLog;
    int embeddingWindows = -1; // viewable top-level windows of the -embedding run
    int ownWindows = -1; // the same count for this process's normal start
    std::vector<std::string> questions;
    std::string titleAfterStartup;
    std::string titleAfterSave;
    std::string savedPath;
    bool savedAnswer = false;
    // sendRequest also gives -1 on failure, so -1 means not sent or not answered.
    int openAnswer = -1, missingAnswer = -1, unknownAnswer = -1;
    std::string openedBySocket;
    std::string missingText;
    std::string runLog;
    std::string secondInstanceLog;
    std::string shutdownCheckBefore;
    std::string shutdownCheckAfter;
    bool configureTabIsTheDocument = false; // shown, with the Screens page, after the start
    std::string calibrationKey; // as the log code has them once the program has started
    std::string passPhrase;
    struct SwitchRun
    {
        std::string argument;
        // An exit code from 0 up when the run ended by itself, -1 when it did not start or died by
        // a signal, -2 when it was killed after the time limit.
        int status = -1;
        std::string log;
    };
    std::vector<SwitchRun> switches;
    bool displayHeld = false; // the keep-alive connection to the test's X server
    bool appStarted = false; // the program's OnInit returned true in this process
    bool canLibraryBefore = false;
    bool canLibraryAfter = false;
    struct EcuLog
    {
        bool read = false;
        bool linked = false;
        bool calibration = false;
        std::string error;
        std::vector<std::string> outputs;
        std::vector<std::uint8_t> boostBytes; // as the linked description's calibration holds them
    } ecuLog;
};
Facts g_facts;

// XDG_CONFIG_HOME must be set before this is called: the result of getenv goes into the path
// unchecked.
fs::path dataFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return fs::path(config) / "Qor" / "Trelliq";
}

std::set<fs::path> logFiles()
{
    std::set<fs::path> out;
    // With the error code a missing folder gives an empty set instead of an exception, as before
    // the program's first run.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataFolder() / "log", ec))
        out.insert(entry.path());
    return out;
}

// Only files that are not in the snapshot count, so take it before starting the program. Text
// added to an older log file is not seen.
std::string newLogText(const std::set<fs::path>& before)
{
    std::string text;
    for (const fs::path& file : logFiles())
        if (!before.count(file))
            text += qor::testing::readFile(file);
    return text;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Gives the process id, or -1 if the program cannot be started; the caller has to collect the
// child with waitpid.
pid_t spawnProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::string program = TRELLIQ_PROGRAM;
    argv.push_back(program.data());
    // argv needs pointers to writable text. The copies are complete before the first pointer is
    // taken and live until posix_spawn returns, so the pointers stay valid.
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Blocks the calling thread between looks, so a call on the main thread handles no window events
// meanwhile.
bool waitFor(const std::function<bool()>& done, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

// Runs the program with one argument and waits for it to end by itself.
void runSwitch(const std::vector<std::string>& arguments)
{
    const auto before = logFiles();
    Facts::SwitchRun run;
    for (const std::string& a : arguments)
        run.argument += a + " ";
    const pid_t pid = spawnProgram(arguments);
    int status = 0;
    // WNOHANG makes waitpid answer 0 while the child runs, and its id once, when it has ended and
    // is collected. pid is tested first because waitpid takes -1 as any child.
    const bool ended = pid > 0 && waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60);
    if (!ended && pid > 0) {
        kill(pid, SIGKILL);
        // Collects the killed child, which would otherwise stay behind as a zombie; this wait is
        // short, as SIGKILL cannot be caught.
        waitpid(pid, &status, 0);
        run.status = -2;
    } else if (ended && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    run.log = newLogText(before);
    g_facts.switches.push_back(run);
}

// A run started as a COM server (no window), killed once its main window exists.
void runAndKill()
{
    const auto before = logFiles();
    const pid_t pid = spawnProgram({ "-embedding" });
    if (pid <= 0)
        return;
    waitFor([&] { return newLogText(before).find("AppMainFrame::startup") != std::string::npos; }, 60);
    // The frame exists and its start-up ran: a normal start would have shown it by now.
    g_facts.embeddingWindows = viewableWindowsOf(pid);
    // SIGKILL leaves the program no chance to run its shutdown code, so its line stays in
    // shutdown_check.txt and the next start asks the crash question.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    g_facts.killedLog = newLogText(before);
}

// Any failure gives -1: no connection, an error while writing or reading, or a stream that ends
// before four bytes have come.
int sendRequest(std::uint32_t id, const std::u16string& path)
{
    try {
        platform::pipe::PipeStream client = platform::pipe::connect(kIpcPipeName);
        client.write(encodeIpcRequest(id, path));
        std::uint8_t answer[4] = {};
        std::size_t got = 0;
        // One read may bring fewer than four bytes, so the loop goes on behind the bytes it has.
        while (got < 4) {
            const std::size_t n = client.read(answer + got, 4 - got);
            if (n == 0)
                return -1;
            got += n;
        }
        // The lowest byte comes first: 01 00 00 00 gives 1.
        return answer[0] | answer[1] << 8 | answer[2] << 16 | answer[3] << 24;
    } catch (const std::exception&) {
        return -1;
    }
}

// Turns each byte into one UTF-16 unit, so the text must be plain ASCII.
std::u16string u16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Used at both ends: put in the settings for the program and used here to encrypt the log's
// calibration, so the two must be the same text.
constexpr char kTestCalibrationKey[] = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

// The ECU "E2E ECU" 1.0: one region of 16 bytes at 0x4000 holding the two-byte channel "Boost" at
// 0x4004.
vork::RefCountedGuardedPtr<vorkcom::Qin> e2eDescription()
{
    vork::RefCountedGuardedPtr<vorkcom::Qin> qin(new vorkcom::Qin);
    qin->name = vork::String("E2E ECU");
    // Name and version tie three things together: this description, its line in the installed list
    // and the ECU name in the log. A change to one must be made in all.
    qin->identity = vorkcom::defaultIdentity(vork::String("E2E ECU"), vork::String("1.0"));
    vorkcom::Region& region
        = qin->addRegion(std::make_unique<vorkcom::Region>(nullptr, vork::String("Main")));
    region.startAddress = 0x4000;
    region.size = 16;
    region.checksumAddress = 0x4010;
    region.checksumType = 3;
    auto boost = std::make_unique<vorkcom::Parameter>(nullptr, "Boost");
    // Four bytes into the region, 0x4004 - 0x4000, which is why readEcuLog picks out bytes 4 and
    // 5.
    boost->dataRef().address = 0x4004;
    boost->dataRef().byteCount = 2;
    qin->addChannel(std::move(boost));
    return qin;
}

// The description file in the user's description folder and its line in the installed list, as an
// installer leaves them.
void installE2eDescription()
{
    const fs::path folder = vork::nativePath(vorkcom::EcuInstallHandler::descriptionFolder());
    std::ofstream description(folder / "e2e.qin", std::ios::binary);
    vorkcom::writeQin(description, *e2eDescription());
    const fs::path list = vork::nativePath(vorkcom::EcuInstallHandler::defaultListPath());
    fs::create_directories(list.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the list is written
    // out before the program starts.
    std::ofstream(list) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<installations>"
                        << R"(<ecu name="E2E ECU" version="1.0" filename="e2e.qin" origpath=""/>)"
                        << "</installations>\n";
}

StoreItem* appendChild(StoreItem* parent, std::uint32_t tid)
{
    CBX_appendItems(parent, tid, 1);
    // The new item is the last of its kind, so its index is the count less one.
    return CBX_getItem(parent, tid, CBX_getItemCount(parent, tid) - 1);
}

// A native log of the E2E ECU that keeps a calibration (Boost = 12 34) and logs Boost by address;
// read by the running program's log code.
void readEcuLog(const char* calibrationKey)
{
    Facts::EcuLog& facts = g_facts.ecuLog;
    auto written = e2eDescription();
    vork::RefCountedGuardedPtr<vorkcom::Calibration> calibration(new vorkcom::Calibration(*written));
    const std::uint8_t boost[] = { 0x12, 0x34 };
    calibration->writeBytes({ 0x4004, 2, 0 }, boost, 2);
    std::vector<std::uint8_t> block;
    vorkcom::ICalibration::Messages messages;
    // The steps run in this order: save, deflate, pad, then encrypt. Encrypting first would leave
    // the deflating little to shrink.
    calibration->saveToBuffer(block, messages);
    std::vector<std::uint8_t> kept;
    vork::deflateBuffer(block.data(), block.size(), kept);
    // Blowfish works on blocks of 8 bytes, so the deflated data is filled up with zeros to the
    // next multiple: 21 bytes become (21 + 7) / 8 * 8 = 24, while 24 stay 24.
    kept.resize((kept.size() + 7) / 8 * 8, 0);
    vork::Blowfish(calibrationKey, std::strlen(calibrationKey)).encrypt(kept.data(), kept.size());

    zdm::stf::SessionRef session(CBX_newSession());
    StoreItem* root = CBX_getRoot(session.get());
    StoreItem* log = appendChild(root, 25);
    std::int32_t runTime = 1000;
    CBX_setValue(log, VID_RUNTIME, &runTime, 4);
    CBX_setUtf8(appendChild(log, TID_ECU_NAME), VID_LONG_VARSTR, R"({"Name":"E2E ECU","Version":"1.0"})");
    StoreItem* source = appendChild(log, TID_SOURCE);
    CBX_setUtf8(source, VID_NAME, "Raw");
    StoreItem* param = appendChild(log, TID_OUTPUT);
    // The log does not know the name Boost: this name only carries the channel's address, 4004 at
    // its end, and the description has to supply the rest.
    CBX_setUtf8(param, VID_NAME, "Param_0x02004004");
    CBX_createReference(param, 1, VID_NAME, source);
    StoreItem* region = appendChild(root, TID_REGION);
    const std::uint32_t size = static_cast<std::uint32_t>(kept.size());
    CBX_setValue(region, VID_DATA_SIZE, &size, 4);
    StoreDataDescriptor data {};
    data.flags = 8;
    data.size = kept.size();
    // Points into kept, which lives until the function ends and so past the reading below.
    data.data = kept.data();
    CBX_insertData(region, &data, 0);

    zdm::stf::File file;
    // loadLog runs only if the session was attached; read is true when both worked.
    facts.read = file.attachSession(session.get()) && file.loadLog();
    facts.linked = file.ecuDescription != nullptr;
    facts.calibration = file.hasEcuCalibration;
    facts.error = vork::toUtf8(file.ecuCalibrationError);
    for (const auto& output : file.outputs)
        facts.outputs.push_back(vork::toUtf8(output->info()->name));
    // The cast gives null when no description was linked or it is of another type, and boostBytes
    // then stays empty.
    if (auto* link = dynamic_cast<zdm::stf::QinDescriptionLink*>(file.ecuDescription.get()))
        if (vorkcom::Calibration* attached = link->qin().concreteCalibration())
            facts.boostBytes = std::vector<std::uint8_t>(
                attached->regionBytes(0).begin() + 4, attached->regionBytes(0).begin() + 6);
}

// The program's App with a script that drives the main window once it runs.
class ScriptedApp : public App
{
public:
    // What the start-up reads has to be in place before App::OnInit runs: the settings, the
    // installed description and the adapter folder. The timer starts only after it, once there is
    // a program to drive.
    bool OnInit() override
    {
        installConfigureTab(); // as the program's entry does
        // Made before App::OnInit because the crash question comes up during start-up; a modal
        // dialog without an answer would hold the run.
        answerer_ = std::make_unique<vork::gui::wx::testing::DialogAnswerer>(
            "e2e", [this](wxDialog* d) { answer(d); });
        const fs::path check = dataFolder() / "shutdown_check.txt";
        // Read now, while it still holds what the killed run left; the start-up writes a line of
        // its own.
        g_facts.shutdownCheckBefore = fs::exists(check) ? qor::testing::readFile(check) : "";
        // The secrets of native logs, in the settings file the start-up reads.
        UserSettings::instance().setValue(zdm::stf::kPassPhraseFirstSetting, vork::String("first text"));
        UserSettings::instance().setValue(zdm::stf::kPassPhraseSecondSetting, vork::String("second text"));
        UserSettings::instance().setValue(zdm::stf::kCalibrationKeySetting, vork::String(kTestCalibrationKey));
        UserSettings::instance().saveDefault();
        installE2eDescription();
#ifdef CAN_ADAPTER_FOLDER
        vork::KvaserCanPort::setLibraryFolder(CAN_ADAPTER_FOLDER);
#endif
        g_facts.canLibraryBefore = vork::KvaserCanPort::libraryLoaded();
        // On failure the event loop does not run, appStarted stays false and no step is made;
        // startFacts shows this.
        if (!App::OnInit())
            return false;
        g_facts.canLibraryAfter = vork::KvaserCanPort::libraryLoaded();
        g_facts.appStarted = true;
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { step(); });
        timer_.Start(50);
        return true;
    }

private:
    void answer(wxDialog* dialog)
    {
        const std::string text = shelltest::dialogText(dialog);
        if (text.find("may have crashed") != std::string::npos) {
            g_facts.questions.push_back(text);
            dialog->EndModal(wxID_NO);
        } else if (dialog->GetTitle() == "Temporary Folder Problem") {
            dialog->EndModal(wxID_IGNORE);
        } else if (dialog->GetTitle() == "Save Setup") {
            shelltest::answerFileDialog(dialog, wxString::FromUTF8(g_facts.savedPath));
        } else if (text.rfind("Selected file does not exist", 0) == 0) {
            // State 2 waits until this text is set, since the dialog can come later than the
            // answer on the socket.
            g_facts.missingText = text;
            dialog->EndModal(wxID_OK);
        } else {
            // An unexpected dialog is cancelled, so the run goes on to its checks instead of
            // hanging in a modal loop.
            dialog->EndModal(wxID_CANCEL);
        }
    }

    // A state machine driven by the timer: 0 waits for the started frame, then makes and saves a
    // setup; 1 waits for the new title and starts the client; 2 waits for the client and closes. A
    // state that is not ready returns and is tried again 50 ms later.
    void step()
    {
        AppMainFrame* frame = AppMainFrame::instance();
        if (!frame)
            return;
        switch (state_) {
        case 0:
            if (!frame->IsShown() || !frame->startupFinished()
                || frame->GetTitle() != "Untitled - Qor Trelliq Studio")
                return;
            g_facts.titleAfterStartup = frame->GetTitle().utf8_string();
            g_facts.calibrationKey = zdm::stf::calibrationKey();
            g_facts.passPhrase = zdm::stf::File::storePassPhrase();
            readEcuLog(kTestCalibrationKey);
            g_facts.ownWindows = viewableWindowsOf(getpid());
            if (auto* tab = dynamic_cast<ConfigureTab*>(frame->configureTab()))
                g_facts.configureTabIsTheDocument = tab->IsShownOnScreen() && tab->currentPage() == tab->screensTab()
                    && AppPanel::centralPage() == tab;
            vork::gui::wx::testing::saveScreenshot(frame, "e2e-main-frame");
            {
                // Set before the save is triggered, because answer() gives this path to the file
                // dialog while the trigger call is still running.
                g_facts.savedPath = (fs::path(std::getenv("HOME")) / "saved.qorvx7").string();
                vork::gui::wx::ActionEventArgs newArgs(frame->actions()->find("actions/fileNew"));
                frame->actions()->find("actions/fileNew")->trigger(newArgs);
                frame->setup()->setNotes("end to end");
                vork::gui::wx::ActionEventArgs saveArgs(frame->actions()->find("actions/fileSave"));
                frame->actions()->find("actions/fileSave")->trigger(saveArgs);
                g_facts.savedAnswer = frame->setup()
                    && vork::toUtf8(frame->setup()->path()) == g_facts.savedPath
                    && !frame->setup()->isModified();
            }
            state_ = 1;
            return;
        case 1:
            if (frame->GetTitle() != "saved.qorvx7 - Qor Trelliq Studio")
                return;
            g_facts.titleAfterSave = frame->GetTitle().utf8_string();
            // A client beside the event loop: the frame answers while this loop runs.
            client_ = std::thread([] {
                // sendRequest blocks until the frame answers, and the frame answers from the event
                // loop, so on the main thread this would wait for itself.
                g_facts.openAnswer = sendRequest(kIpcOpenFile, u16(g_facts.savedPath));
                g_facts.missingAnswer = sendRequest(kIpcOpenFile, u"/nowhere/missing.qorvx7");
                g_facts.unknownAnswer = sendRequest(77, u"");
                // A second instance beside this one starts, finds the socket taken and serves nothing.
                const auto before = logFiles();
                const pid_t pid = spawnProgram({ "-embedding" });
                if (pid > 0) {
                    waitFor([&] { return contains(newLogText(before), "AppMainFrame ctor finished"); }, 60);
                    kill(pid, SIGKILL);
                    int status = 0;
                    waitpid(pid, &status, 0);
                    g_facts.secondInstanceLog = newLogText(before);
                }
                // Set last: once the main thread sees it, the facts above are written and join
                // returns soon.
                clientDone_ = true;
            });
            state_ = 2;
            return;
        case 2:
            if (!clientDone_ || g_facts.missingText.empty())
                return;
            // A thread still joinable when destroyed ends the process, so it is joined before the
            // frame closes.
            client_.join();
            g_facts.openedBySocket = frame->setup() ? vork::toUtf8(frame->setup()->path()) : "";
            state_ = 3;
            // No further step may run while the frame goes away.
            timer_.Stop();
            frame->Close();
            return;
        default:
            return;
        }
    }

    std::unique_ptr<vork::gui::wx::testing::DialogAnswerer> answerer_;
    wxTimer timer_;
    int state_ = 0;
    std::thread client_;
    // Static because the thread's lambda captures nothing.
    static inline std::atomic<bool> clientDone_ { false };
};

// wxEntry owns the app and deletes it at its end, which is why the run log also holds the line of
// ~App.
wxAppConsole* createScriptedApp()
{
    return new ScriptedApp;
}

void runInProcess()
{
    const auto before = logFiles();
    wxApp::SetInitializerFunction(createScriptedApp);
    int argc = 1;
    char name[] = "Trelliq";
    char* argv[] = { name, nullptr };
    wxEntry(argc, argv);
    // This process goes on after the program's end, so the log is flushed by hand before it is
    // read back.
    if (vork::logging::LogStream* log = vork::logging::logStream())
        log->flushFile();
    g_facts.runLog = newLogText(before);
    const fs::path check = dataFolder() / "shutdown_check.txt";
    g_facts.shutdownCheckAfter = fs::exists(check) ? qor::testing::readFile(check) : "";
    g_facts.ran = true;
}

// What a failed start-up check prints: how far the in-process run came and the end of its log.
std::string startFacts()
{
    const char* display = std::getenv("DISPLAY");
    std::string text = std::string("display held: ") + (g_facts.displayHeld ? "yes" : "no")
        + ", DISPLAY=" + (display ? display : "(unset)") + ", program started: " + (g_facts.appStarted ? "yes" : "no");
    // Keeps the last 3000 characters: a log of 3500 starts at 500, a shorter one is shown whole.
    const std::size_t tail = g_facts.runLog.size() > 3000 ? g_facts.runLog.size() - 3000 : 0;
    return text + "\nend of the run log:\n" + g_facts.runLog.substr(tail);
}

} // namespace

TEST(EndToEnd, StartSaveAndClose)
{
    ASSERT_TRUE(g_facts.ran);
    EXPECT_EQ(g_facts.titleAfterStartup, "Untitled - Qor Trelliq Studio");
    EXPECT_TRUE(g_facts.savedAnswer);
    EXPECT_EQ(g_facts.titleAfterSave, "saved.qorvx7 - Qor Trelliq Studio");
    EXPECT_TRUE(g_facts.configureTabIsTheDocument);
    const fs::path workspace(AppMainFrame::workspaceFilePath().utf8_string());
    ASSERT_TRUE(fs::exists(workspace));
    EXPECT_NE(qor::testing::readFile(workspace).find("class=\"ConfigureTab\""), std::string::npos)
        << "the layout saved at close names the tab";
    std::shared_ptr<SetupModel> reopened;
    EXPECT_NO_THROW(reopened = SetupModel::openForEditing(
                        vork::String::fromUtf8(g_facts.savedPath.data(), g_facts.savedPath.size())));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->notes(), vork::String("end to end"));
    RecentFileList recent(vork::fromNativePath(dataFolder() / "recent_files.xml"));
    recent.load();
    ASSERT_FALSE(recent.files().empty());
    EXPECT_EQ(vork::toUtf8(recent.files().front()), g_facts.savedPath);
    for (const char* line :
        { "AppMainFrame::AppMainFrame()", "AppMainFrame::startup", "UserTask: Save Setup As",
            "AppMainFrame::onClose", "App::OnExit", "App::~App", "SetShutdownOK", "UninstallCrashHandler" }) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(contains(g_facts.runLog, std::string("> ~ <Info> :") + line));
    }
    // The app's exit code has to run before its destructor; the order of the other lines is not
    // checked.
    EXPECT_LT(g_facts.runLog.find("App::OnExit"), g_facts.runLog.find("App::~App"));
}

TEST(EndToEnd, NativeLogSecretsComeFromTheSettings)
{
    ASSERT_TRUE(g_facts.ran);
    EXPECT_EQ(g_facts.calibrationKey, kTestCalibrationKey);
    // The SHA-1 digest of the two texts, in hexadecimal.
    EXPECT_EQ(g_facts.passPhrase, "1EE0463168512ABEC96453F93012F62130AC5A44");
    // The secrets must not show up in the log, neither the pass phrase's first text nor the
    // calibration key.
    EXPECT_FALSE(contains(g_facts.runLog, "first text"));
    EXPECT_FALSE(contains(g_facts.runLog, kTestCalibrationKey));
}

TEST(EndToEnd, NativeLogResolvesTheInstalledEcuCalibration)
{
    ASSERT_TRUE(g_facts.ran);
    ASSERT_TRUE(g_facts.appStarted) << startFacts();
    const Facts::EcuLog& log = g_facts.ecuLog;
    EXPECT_TRUE(log.read) << startFacts();
    EXPECT_TRUE(log.linked) << "the installed description of the logged ECU is found\n"
                            << "list: " << vork::toUtf8(vorkcom::EcuInstallHandler::defaultListPath())
                            << ", installations: " << vorkcom::EcuInstallHandler::instance().installations().size()
                            << "\n" << startFacts();
    EXPECT_TRUE(log.calibration) << log.error;
    // The two bytes written by readEcuLog, after deflating, padding, encrypting and the way back.
    EXPECT_EQ(log.boostBytes, (std::vector<std::uint8_t> { 0x12, 0x34 }));
    // The channel logged by address takes the description's name.
    EXPECT_EQ(log.outputs, (std::vector<std::string> { "Param_0x02004004", "Boost" }));
}

TEST(EndToEnd, StartUpLoadsTheCanAdapterLibrary)
{
#ifndef CAN_ADAPTER_FOLDER
    GTEST_SKIP() << "no simulated adapter library in this build";
#endif
    ASSERT_TRUE(g_facts.ran);
    ASSERT_TRUE(g_facts.appStarted) << startFacts();
    EXPECT_FALSE(g_facts.canLibraryBefore);
#ifdef CAN_ADAPTER_FOLDER
    if (!g_facts.canLibraryAfter) {
        // Tries the load directly to tell a library that cannot be loaded from a start-up that did
        // not load it.
        platform::dynlib::Library trial;
        const bool loads = trial.load(fs::path(CAN_ADAPTER_FOLDER) / vork::KvaserCanPort::libraryName);
        ADD_FAILURE() << "the start-up loads and initialises the library; a load here "
                      << (loads ? "works" : "fails: " + trial.error()) << "\n" << startFacts();
    }
#endif
}

TEST(EndToEnd, CrashQuestionAfterAKilledRun)
{
    ASSERT_TRUE(g_facts.ran);
    EXPECT_TRUE(contains(g_facts.killedLog, "COM embedding"));
    EXPECT_TRUE(contains(g_facts.killedLog, "Started as COM server"));
    // Started as a COM server it shows no window; the same count finds the shown frame of a normal start.
    EXPECT_EQ(g_facts.embeddingWindows, 0);
    EXPECT_GE(g_facts.ownWindows, 1);
    // Left by the killed run; without it the start-up would have no reason to ask.
    EXPECT_FALSE(g_facts.shutdownCheckBefore.empty());
    ASSERT_EQ(g_facts.questions.size(), 1u);
    EXPECT_EQ(g_facts.questions[0],
        "It looks like Trelliq Studio may have crashed the last time you were using it.\nAttempt to load "
        "last setup?");
    // No opened nothing but the new setup; the stale line and this run's own line are gone.
    EXPECT_EQ(g_facts.titleAfterStartup, "Untitled - Qor Trelliq Studio");
    EXPECT_EQ(g_facts.shutdownCheckAfter, "");
}

TEST(EndToEnd, SocketRequests)
{
    ASSERT_TRUE(g_facts.ran);
    EXPECT_EQ(g_facts.openAnswer, 1);
    EXPECT_EQ(g_facts.openedBySocket, g_facts.savedPath);
    // 1 says that the request was accepted, not that the file exists; the user hears about the
    // missing file through the dialog.
    EXPECT_EQ(g_facts.missingAnswer, 1);
    EXPECT_EQ(g_facts.missingText, "Selected file does not exist:\n/nowhere/missing.qorvx7");
    EXPECT_EQ(g_facts.unknownAnswer, 0);
    // The second instance ran beside the first without taking over the socket.
    EXPECT_TRUE(contains(g_facts.secondInstanceLog, "AppMainFrame ctor finished"));
    EXPECT_TRUE(contains(g_facts.secondInstanceLog, "IPC socket not served"));
}

TEST(EndToEnd, RegistrationSwitchesEndWithoutAWindow)
{
    ASSERT_EQ(g_facts.switches.size(), 3u);
    for (const Facts::SwitchRun& run : g_facts.switches) {
        SCOPED_TRACE(run.argument);
        EXPECT_GE(run.status, 0); // ended by itself
        EXPECT_FALSE(contains(run.log, "AppMainFrame::AppMainFrame()"));
    }
    EXPECT_TRUE(contains(g_facts.switches[0].log, "<Info> :COM regserver"));
    // -REGSERVER is taken like /regserver: either prefix and capitals will do.
    EXPECT_TRUE(contains(g_facts.switches[1].log, "<Info> :COM regserver"));
    // This run was given both words, so its log holds lines of both kinds. The last check passes
    // when "COM regserver" occurs no more than once, because find and rfind then agree.
    EXPECT_TRUE(contains(g_facts.switches[2].log, "<Info> :COM unregister"));
    // The bare word is no switch: only the two prefixed words are logged.
    EXPECT_EQ(g_facts.switches[2].log.find("COM regserver"), g_facts.switches[2].log.rfind("COM regserver"));
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Comes before the runs because the child programs inherit this environment and dataFolder
    // reads it.
    qor::testing::isolateEnvironment();
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // The test's X server ends when its last client leaves: hold a connection while the programs run.
    void* keepAlive = holdDisplay();
    g_facts.displayHeld = keepAlive != nullptr;
    // The filter's text decides which runs are made: "*" makes them all, one that names
    // RegistrationSwitches only the short runs, any other only the killed and the in-process run.
    const std::string filter = ::testing::GTEST_FLAG(filter);
    const bool switchesOnly = filter.find("RegistrationSwitches") != std::string::npos;
    if (switchesOnly || filter == "*") {
        runSwitch({ "/regserver" });
        runSwitch({ "-REGSERVER" });
        runSwitch({ "regserver", "/Unregister", "/regserver" });
    }
    if (!switchesOnly) {
        // The killed run must come first, as the in-process start is asked about its crash.
        runAndKill();
        runInProcess();
    }
    const int result = RUN_ALL_TESTS();
    releaseDisplay(keepAlive);
    return result;
}
