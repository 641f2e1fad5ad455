// App, the program's application object: brings the process up in a fixed order (run log, switches,
// translator, user settings, resources, main window, inter-process socket) and down again, and keeps
// the running-instance mutex and the unclean-shutdown marker.
#pragma once

#include "vork/signals/guarded.h"
#include "vork/thread/app.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::mutex {
class NamedMutex;
}
namespace vork::gui::wx {
class AppUpdater;
class SplashFrame;
} // namespace vork::gui::wx

/// The switches of a command line ("-" or "/" and the word, in any case).
struct CommandSwitches
{
    bool embedding = false;
    bool automated = false;
    bool unregister = false;
    bool regserver = false;
    bool startedByCom() const { return embedding || automated; }
};

/// Reads the switches from the arguments after the program name, logging "COM <word>" for each.
CommandSwitches scanCommandLine(const std::vector<std::string>& arguments);

/// The automation server's steps in the start-up and shut-down, installed by the program before App
/// runs (none installed: the registration switches only end the program).
struct AutomationHooks
{
    /// "regserver" and "unregister": the process's exit status.
    std::function<int()> registerServer;
    std::function<int()> unregisterServer;
    /// Right after the main window exists: the program's own application object unless started by
    /// an automation client.
    std::function<void(bool startedByCom)> mainFrameCreated;
    /// After the main window's start-up: the class object and the socket.
    std::function<void()> mainFrameStarted;
    /// In the application's destructor.
    std::function<void()> shutDown;
};
void setAutomationHooks(AutomationHooks hooks);
const AutomationHooks& automationHooks();

class App : public vork::gui::wx::App
{
public:
    App();
    ~App() override;

    bool OnInit() override;
    int OnExit() override;
    /// The exit status of a registration switch's run.
    int OnRun() override;
    bool ProcessIdle() override;

    void onBeforeMessageBox() override { hideSplash(); }
    vork::Settings& settings() override;
    /// A name in the program's temporary folder (temp_folder::makeTempFileName).
    vork::String makeTempFileName(const vork::String& prefix) override;

    /// Builds and shows the main window, then runs its start-up.
    void createMainFrame();
    void hideSplash();
    void closeSplash();
    /// Standard output and error exist already: nothing to attach or free.
    void attachConsole() { }
    void freeConsole() { }

    /// The crash reporter's version record names version 1.4.x.3.
    static bool checkCrashReporterVersion();
    /// Installs the crash reporter with the program's record; its error text shown on failure.
    static bool installCrashHandler();

    /// The automatic update check of the build's feed (none without an update server).
    void startAutomaticUpdateCheck();
    /// The interactive check of the build's feed.
    void checkForUpdates();
    vork::gui::wx::AppUpdater& updater() { return *updater_; }

    /// Whether "embedding" or "automated" was given.
    static bool startedByCom();
    /// The application object while it lives, else null.
    static App* current();
    /// The arguments after the program's name, bytes as the system gave them (as main kept them;
    /// else the toolkit's, when the program did not start through main).
    std::vector<std::string> commandLine() const;

private:
    vork::GuardedPtr<vork::gui::wx::SplashFrame> splash_;
    bool showSplash_ = true;
    std::unique_ptr<platform::mutex::NamedMutex> mutex_;
    bool firstInstance_ = false; ///< no other instance held the mutex when this one started
    std::unique_ptr<vork::gui::wx::AppUpdater> updater_;
    int commandStatus_ = -1; ///< set by a registration switch: OnRun answers it
};

/// Whether a crash reporter version is the one the program was built for ((major x 10 + minor) x
/// 100 + the fourth part = 1403).
bool crashReporterVersionMatches(unsigned major, unsigned minor, unsigned revision);
/// The reporter's callback during a crash: flushes the run log under its lock; 1.
int crashCallback();

/// The value of "QEL_UPDATES_TESTING_URL", empty when unset.
vork::String updateTestingUrl();
/// Runs the interactive update check against updateTestingUrl() when it is set.
void checkForUpdateTest();
/// The update feed address: the build's update server and "/check/tq.xml"; empty without a server.
vork::String updateFeedAddress();
