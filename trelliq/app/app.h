// App, the program's application object: brings the process up in a fixed order (run log, switches,
// translator, user settings, resources, main window, inter-process socket) and down again, and keeps
// the running-instance mutex and the unclean-shutdown marker.
#pragma once

#include "vork/signals/guarded.h"
#include "vork/thread/app.h"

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

class App : public vork::gui::wx::App
{
public:
    App();
    ~App() override;

    bool OnInit() override;
    int OnExit() override;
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

    /// The automatic update check of the build's feed (none without an update server).
    void startAutomaticUpdateCheck();
    /// The interactive check of the build's feed.
    void checkForUpdates();
    vork::gui::wx::AppUpdater& updater() { return *updater_; }

    /// Whether "embedding" or "automated" was given.
    static bool startedByCom();
    /// The application object while it lives, else null.
    static App* current();

private:
    vork::GuardedPtr<vork::gui::wx::SplashFrame> splash_;
    bool showSplash_ = true;
    std::unique_ptr<platform::mutex::NamedMutex> mutex_;
    bool firstInstance_ = false; ///< no other instance held the mutex when this one started
    std::unique_ptr<vork::gui::wx::AppUpdater> updater_;
};

/// The value of "QEL_UPDATES_TESTING_URL", empty when unset.
vork::String updateTestingUrl();
/// Runs the interactive update check against updateTestingUrl() when it is set.
void checkForUpdateTest();
/// The update feed address: the build's update server and "/check/tq.xml"; empty without a server.
vork::String updateFeedAddress();
