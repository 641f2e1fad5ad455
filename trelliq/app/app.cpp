#include "trelliq/app/app.h"

#include "platform/crash/crash_report.h"
#include "platform/mutex/mutex.h"
#include "platform/pipe/pipe.h"
#include "platform/resource/program_questions.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/app/metrics_settings.h"
#include "trelliq/app/resources.h"
#include "trelliq/app/run_log.h"
#include "trelliq/app/splash_image.h"
#include "trelliq/checks/setup_check_algorithms.h"
#include "trelliq/common/product.h"
#include "trelliq/ecu/qin_file.h"
#include "trelliq/gauges/background_graphic.h"
#include "trelliq/gauges/page_properties.h"
#include "trelliq/logdata/gui/access_password_dialog.h"
#include "trelliq/logdata/log_statics.h"
#include "trelliq/logdata/native_log_settings.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/temp_folder.h"
#include "trelliq/settings/themes.h"
#include "trelliq/settings/user_settings.h"
#include "vork/base/appinfo.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/base/translator.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/app_services.h"
#include "vork/gui/end_signal.h"
#include "vork/gui/message_box.h"
#include "vork/gui/splash.h"
#include "vork/gui/ui_boxes.h"
#include "vork/port/can_adapters.h"
#include "vork/sys/shutdown_checker.h"
#include "vork/update/gui/app_updater.h"

#include <cstring>
#include <wx/frame.h>

#include <cctype>
#include <csignal>
#include <cstdlib>

#ifndef TRELLIQ_UPDATE_SERVER
#define TRELLIQ_UPDATE_SERVER ""
#endif

#ifndef TRELLIQ_CRASH_EMAIL
#define TRELLIQ_CRASH_EMAIL ""
#endif
#ifndef TRELLIQ_CRASH_UPLOAD
#define TRELLIQ_CRASH_UPLOAD ""
#endif

namespace {

App* g_current = nullptr;
bool g_startedByCom = false;

AutomationHooks& hookSlot()
{
    static AutomationHooks hooks;
    return hooks;
}

// The system's request to end the process (a logout or shutdown): the program ends as its Exit
// command ends it, without asking; run from the event loop, not in the signal's context.
void endOnTerminateSignal()
{
    vork::logging::logInfo("Terminate signal: the program ends");
    // (the signal may come while the start-up yields: its frame goes only once its steps are done)
    if (AppMainFrame* frame = AppMainFrame::instance())
        frame->endSessionAfterStartup();
    else if (wxTheApp)
        wxTheApp->ExitMainLoop();
}

} // namespace

void setAutomationHooks(AutomationHooks hooks)
{
    hookSlot() = std::move(hooks);
}

const AutomationHooks& automationHooks()
{
    return hookSlot();
}

bool crashReporterVersionMatches(unsigned major, unsigned minor, unsigned revision)
{
    return (major * 10 + minor) * 100 + revision == 1403;
}

int crashCallback()
{
    if (vork::logging::LogStream* log = vork::logging::logStream())
        log->flushFile();
    return 1;
}

bool App::checkCrashReporterVersion()
{
    const platform::crash::Version version = platform::crash::reporterVersion();
    return crashReporterVersionMatches(version.major, version.minor, version.revision);
}

bool App::installCrashHandler()
{
    platform::crash::InstallInfo info;
    info.appName = vork::toUtf8(vork::String(product::kShortName));
    info.appVersion = vork::toUtf8(vork::String(product::kVersion));
    info.emailTo = TRELLIQ_CRASH_EMAIL;
    info.emailSubject = "Qor Trelliq Studio (2.2.3.200) Error Report";
    info.uploadUrl = TRELLIQ_CRASH_UPLOAD;
    info.flags = 0x855FFF;
    info.reportFolder = vork::nativePath(vork::joinPath(vork::userDataFolder(), "CrashReports"));
    info.callback = crashCallback;
    if (platform::crash::install(info) != 0) {
        const std::string error = platform::crash::lastErrorMessage();
        showErrorMessage(vork::String::fromUtf8(error.data(), error.size()));
        return false;
    }
    platform::crash::setOption(18);
    return true;
}

void product::applyIdentity()
{
    vork::appTitle = kFullName;
    vork::appVersion = kVersion;
    vork::appName = kIdentifier;
    vork::appVendor = kVendorFolder;
    vork::appProduct = kProgramFolder;
    vork::companyFolderName = kVendorFolder;
    vork::productFolderName = kProgramFolder;
}

CommandSwitches scanCommandLine(const std::vector<std::string>& arguments)
{
    CommandSwitches switches;
    for (const std::string& argument : arguments) {
        std::string word;
        for (char c : argument)
            word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (word.empty() || (word[0] != '-' && word[0] != '/'))
            continue;
        word.erase(0, 1);
        if (word == "embedding") {
            vork::logging::logInfo("COM embedding");
            switches.embedding = true;
        } else if (word == "automated") {
            vork::logging::logInfo("COM automated");
            switches.automated = true;
        } else if (word == "unregister") {
            vork::logging::logInfo("COM unregister");
            switches.unregister = true;
        } else if (word == "regserver") {
            vork::logging::logInfo("COM regserver");
            switches.regserver = true;
        }
    }
    return switches;
}

App::App() : updater_(std::make_unique<vork::gui::wx::AppUpdater>())
{
    g_current = this;
    product::applyIdentity();
    mutex_ = std::make_unique<platform::mutex::NamedMutex>();
    // Held for the life of the process; the first instance alone may empty the temporary folder.
    bool alreadyExisted = false;
    firstInstance_ = mutex_->create(product::kMutexName, &alreadyExisted) == platform::mutex::ERROR_SUCCESS
        && !alreadyExisted;
    vork::ShutdownChecker::setFilePath(vork::joinPath(vork::userDataFolder(), "shutdown_check.txt"));
    vork::ShutdownChecker::registerInstance();
}

App::~App()
{
    vork::logging::logInfo("App::~App");
    if (const auto& shutDown = automationHooks().shutDown)
        shutDown();
    g_current = nullptr;
    // The last instance leaving takes its temporary folder along when nothing is left in it.
    if (mutex_) {
        mutex_->close();
        platform::mutex::NamedMutex other;
        temp_folder::removeTempFolderIfEmpty(other.open(product::kMutexName) == platform::mutex::ERROR_FILE_NOT_FOUND);
    }
    vork::ShutdownChecker::unregister();
    vork::logging::logInfo("SetShutdownOK");
    vork::logging::logInfo("UninstallCrashHandler");
    platform::crash::uninstall();
    freeConsole();
    updater_.reset();
    splash_ = nullptr;
}

App* App::current()
{
    return g_current;
}

std::vector<std::string> App::commandLine() const
{
    const std::vector<std::string>& kept = platform::resource::keptArguments();
    if (!kept.empty())
        return std::vector<std::string>(kept.begin() + 1, kept.end());
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(vork::toUtf8(vork::String(argv[i])));
    return arguments;
}

bool App::startedByCom()
{
    return g_startedByCom;
}

bool App::OnInit()
{
    // The automation server serves a quarter of the open-file limit: the whole of what is allowed.
    platform::pipe::raiseOpenFileLimit();
    if (!checkCrashReporterVersion()) {
        vork::installTranslator(std::make_unique<vork::AmericanTranslator>());
        showErrorMessage(vork::translate("The version of CrashRpt.dll is invalid.\n"));
        return false;
    }
    if (!installCrashHandler()) {
        vork::installTranslator(std::make_unique<vork::AmericanTranslator>());
        showErrorMessage(vork::translate("Failed to initialize crash handler.\n"));
        return false;
    }
    MetricsSettings::instance();
    setupRunLog();
    const CommandSwitches switches = scanCommandLine(commandLine());
    if (switches.unregister || switches.regserver) {
        attachConsole();
        const AutomationHooks& hooks = automationHooks();
        const std::function<int()>& command = switches.unregister ? hooks.unregisterServer : hooks.registerServer;
        if (!command)
            return false;
        // OnRun answers the command's status instead of running the main loop
        commandStatus_ = command();
        return true;
    }
    showSplash_ = !switches.startedByCom();
    if (switches.startedByCom()) {
        vork::logging::logInfo("Started as COM server");
        g_startedByCom = true;
    }
    try {
        // the signal wakes the loop itself: the toolkit's own handling waits for the next window event
        if (!vork::gui::wx::handleSignalInLoop(SIGTERM, endOnTerminateSignal))
            SetSignalHandler(SIGTERM, [](int) { endOnTerminateSignal(); });
        vork::initAppFolder();
        SetVendorName("Qor");
        vork::installTranslator(std::make_unique<vork::AmericanTranslator>());
        // What library code asks or reports through platform::ui is shown from here on.
        vork::gui::wx::installUiBoxes();
        // menus, entries, file choosers and message boxes are the toolkit's: they take the theme's variant
        setThemeReachesToolkit(true);
        try {
            UserSettings::instance().loadDefault();
        } catch (const std::runtime_error&) {
        }
        if (theme() != 0)
            vork::gui::wx::registerThemedWindowClasses();
        registerStockResources();
        registerSetupCheckAlgorithms();
        registerPropertyKeyGroups();
        // needle and cross-hair gauges draw a picture of the setup behind themselves
        installBackgroundGraphics();
        // The PC adapter library is optional: without it its ports are simply not offered.
        vork::KvaserCanPort::initializeLibrary();
        // The log code's process-wide objects, the prompt that log readers ask passwords with, and
        // the secrets and ECU descriptions native logs need.
        zdm::buildLogStatics();
        zdm::installAccessPrompt();
        zdm::stf::applyNativeLogSettings(UserSettings::instance());
        vorkcom::installQinFileLoader();
        if (showSplash_)
            splash_ = createSplash();
        createMainFrame();
        CallAfter([] { platform::crash::faultIfPlanted(); });
        return true;
    } catch (...) {
        hideSplash();
        vork::gui::wx::reportCurrentException();
        return false;
    }
}

void App::createMainFrame()
{
    // Emptied before any window of this instance shows or makes files of its own there: another
    // running instance may still use the files of the shared temporary folder.
    if (!startedByCom() && firstInstance_)
        temp_folder::deleteTempFiles();
    auto* frame = new AppMainFrame();
    if (const auto& created = automationHooks().mainFrameCreated)
        created(startedByCom());
    if (showSplash_) {
        frame->setSplash(splash_.get());
        frame->Show();
        frame->Raise();
    }
    SetTopWindow(frame);
    temp_folder::ensureTempFolder(frame);
    frame->startup();
    closeSplash();
    if (const auto& started = automationHooks().mainFrameStarted)
        started();
    startAutomaticUpdateCheck();
}

int App::OnRun()
{
    if (commandStatus_ >= 0)
        return commandStatus_;
    return vork::gui::wx::App::OnRun();
}

int App::OnExit()
{
    vork::logging::logInfo("App::OnExit");
    closeSplash();
    // No window is left to own a box: library code answers with the default buttons again.
    platform::ui::setMessageBoxHandler({});
    platform::ui::setTaskDialogHandler({});
    return vork::gui::wx::App::OnExit();
}

bool App::ProcessIdle()
{
    if (vork::logging::LogStream* log = vork::logging::logStream())
        log->flushFile();
    return vork::gui::wx::App::ProcessIdle();
}

vork::Settings& App::settings()
{
    return UserSettings::instance();
}

vork::String App::makeTempFileName(const vork::String& prefix)
{
    return temp_folder::makeTempFileName(prefix);
}

void App::hideSplash()
{
    if (vork::gui::wx::SplashFrame* splash = splash_.get()) {
        splash->fade(false);
        // Gone at once, not after its minimum time: it stays on top and would cover the box.
        splash->Hide();
        splash->Destroy();
    }
}

void App::closeSplash()
{
    if (vork::gui::wx::SplashFrame* splash = splash_.get())
        splash->Close(false);
}

void App::startAutomaticUpdateCheck()
{
    const vork::String address = updateFeedAddress();
    if (!address.empty())
        updater_->checkAutomatic(address);
}

void App::checkForUpdates()
{
    const vork::String address = updateFeedAddress();
    if (address.empty()) {
        vork::logging::logInfo("Update check: this build has no update server");
        vork::gui::wx::AppMessageBox(vork::translate("This version of the program has no update server to ask: "
                                                     "updates cannot be checked for."),
            wxOK | wxICON_INFORMATION);
        return;
    }
    updater_->checkInteractive(address);
}

vork::String updateTestingUrl()
{
    const char* value = std::getenv("QEL_UPDATES_TESTING_URL");
    return value ? vork::String::fromUtf8(value, std::strlen(value)) : vork::String();
}

void checkForUpdateTest()
{
    const vork::String address = updateTestingUrl();
    if (address.empty())
        return;
    if (App* app = App::current())
        app->updater().checkInteractive(address);
}

vork::String updateFeedAddress()
{
    const vork::String server(TRELLIQ_UPDATE_SERVER);
    if (server.empty())
        return vork::String();
    return "https://" + server + "/check/tq.xml";
}
