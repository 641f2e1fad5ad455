// The application updater: checks the update feed at start-up or on request, tells the user through
// toasters or a task dialog, and starts the installer download with its progress dialog.
#pragma once

#include "vork/signals/guarded.h"
#include "vork/update/update_checker.h"

namespace vork::gui::wx {

class SimpleToaster;

class AppUpdater : public GuardedObject
{
public:
    AppUpdater();
    /// Closes the current toaster.
    ~AppUpdater() override;

    /// Checks quietly unless "updates/enabled" is false (then only a log line, no request).
    void checkAutomatic(const String& address);
    /// Checks and reports every outcome.
    void checkInteractive(const String& address);
    /// The setting "updates/enabled" (default true). Throws InternalException "App pointer invalid"
    /// without an application object.
    bool updatesEnabled() const;
    void setUpdatesEnabled(bool enabled);
    /// Names the installer file in the Downloads folder, starts the download and opens the progress
    /// dialog. The checker's exceptions pass to the caller.
    void startDownload(const AppUpdateItem& item);

    AppUpdateChecker& checker() { return checker_; }
    /// The toaster shown last, null once it is gone.
    SimpleToaster* currentToaster() const;

private:
    void onUpdateChecked(const AppUpdateInfo& info);
    void closeToaster();
    SimpleToaster* showToaster(const String& title, const String& message);
    void showCheckError(const String& text);
    void showUpToDate();
    void showUpdateAvailable(const AppUpdateItem& item);
    void offerUpdate(const AppUpdateItem& item);

    AppUpdateChecker checker_;
    GuardedPtr<SimpleToaster> toaster_;
};

} // namespace vork::gui::wx
