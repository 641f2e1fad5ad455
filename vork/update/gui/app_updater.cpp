// The application updater.
#include "vork/update/gui/app_updater.h"

#include "vork/base/appinfo.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/toaster.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/update/gui/progress_dialog.h"
#include "vork/update/update_rules.h"
#include "vork/widgets/controls.h"

#include <wx/utils.h>

#include <cstdio>

namespace vork::gui::wx {

namespace {

// Read and written under this one key. Changing it would orphan the stored choice and turn
// automatic checks back on.
const char* const enabledKey = "updates/enabled";

App& app()
{
    if (!theApp)
        throw InternalException(String("App pointer invalid"));
    return *theApp;
}

wxWindow* topWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

/// The first three numbers of the running version as "%0.%1.%2".
String shortAppVersion()
{
    int n[3] = { 0, 0, 0 };
    std::sscanf(toUtf8(appVersion).c_str(), "%d.%d.%d", &n[0], &n[1], &n[2]);
    return FormatArgs("%0.%1.%2").argInt(n[0]).argInt(n[1]).argInt(n[2]);
}

} // namespace

AppUpdater::AppUpdater()
{
    checker_.checkCompleted().connect(this, &AppUpdater::onUpdateChecked);
}

AppUpdater::~AppUpdater()
{
    closeToaster();
    toaster_ = nullptr;
}

SimpleToaster* AppUpdater::currentToaster() const
{
    return toaster_.get();
}

bool AppUpdater::updatesEnabled() const
{
    // Defaults to true, so checks run until the user has switched them off.
    return app().settings().getValue(enabledKey, Variant(true)).toBool();
}

void AppUpdater::setUpdatesEnabled(bool enabled)
{
    app().settings().setValue(enabledKey, Variant(enabled));
}

void AppUpdater::checkAutomatic(const String& address)
{
    // Only the automatic route asks the setting. A check the user starts goes ahead even when
    // updates are disabled.
    if (updatesEnabled()) {
        logging::logInfo("Checking for updates (auto): ", address);
        checker_.check(address, false);
    } else {
        logging::logInfo("Check for updates is disabled");
    }
}

void AppUpdater::checkInteractive(const String& address)
{
    logging::logInfo("Checking for updates: ", address);
    checker_.check(address, true);
}

// Looks at the first item only. An automatic check stays quiet unless there is a newer version:
// errors just go to the log, and being up to date shows nothing.
void AppUpdater::onUpdateChecked(const AppUpdateInfo& info)
{
    if (info.items.empty())
        return;
    const AppUpdateItem& item = info.items.front();
    try {
        if (!item.error.empty()) {
            logging::logError("Update check fail: ", item.error);
            if (info.interactive)
                showCheckError(item.error);
        } else if (isNewerVersion(item.version, appVersion)) {
            // A user who asked gets a modal dialog, while an automatic check shows a toaster that
            // does not interrupt work.
            if (info.interactive)
                offerUpdate(item);
            else
                showUpdateAvailable(item);
        } else if (info.interactive) {
            showUpToDate();
        }
    } catch (const Exception& e) {
        // Also catches what startDownload throws when it is reached through offerUpdate.
        logging::logError("Update check exception: ", e.message());
        if (info.interactive)
            showCheckError(e.message());
    }
}

void AppUpdater::closeToaster()
{
    if (SimpleToaster* toaster = toaster_.get())
        toaster->dismiss();
}

SimpleToaster* AppUpdater::showToaster(const String& title, const String& message)
{
    // Dismisses the previous toaster first, because toaster_ tracks just one. The new one is
    // returned unshown, so that the caller can add a link before finishToaster sizes and shows it.
    closeToaster();
    auto* toaster = new SimpleToaster(topWindow());
    toaster_ = toaster;
    toaster->setDestroyOnHide(true);
    toaster->setPlacement(wxPoint(1, 1), wxRIGHT | wxBOTTOM);
    toaster->makeTranslucent();
    toaster->setText(title, message);
    return toaster;
}

namespace {
// Icon, text and link must all be in place before fitToContents, which sizes the window around
// them.
void finishToaster(SimpleToaster* toaster, const char* icon)
{
    toaster->setIcon(App::findThemedIcon(icon));
    toaster->fitToContents();
    toaster->showToast(800, 1);
}
} // namespace

void AppUpdater::showCheckError(const String& text)
{
    SimpleToaster* toaster = showToaster(translate("Update Check Error"),
        FormatArgs(translate("An error occurred whilst checking for updates:\n\n%0")).arg(text));
    finishToaster(toaster, "error.48x48.png");
}

void AppUpdater::showUpToDate()
{
    SimpleToaster* toaster = showToaster(translate("No Updates Available"),
        FormatArgs(translate("You are already up to date.\n\n%0 %1")).arg(appTitle).arg(appVersion));
    finishToaster(toaster, "tick.48x48.png");
}

void AppUpdater::showUpdateAvailable(const AppUpdateItem& item)
{
    SimpleToaster* toaster = showToaster(translate("Update Available"),
        FormatArgs(translate("%0 version %2 available to download.")).arg(appTitle).arg(item.version));
    toaster->setLink(translate("Download & Install Update..."));
    // The click may come after the updater is gone, so the handler holds a guarded pointer and
    // tests it. The item is captured by value, as the reference passed in need not outlive this
    // call.
    GuardedPtr<AppUpdater> self(this);
    toaster->linkClicked.connect(static_cast<GuardedObject*>(this), [self, item] {
        AppUpdater* updater = self.get();
        if (!updater)
            return;
        // The click runs after onUpdateChecked has returned, so the catch there no longer covers
        // it.
        try {
            updater->startDownload(item);
        } catch (const Exception& e) {
            logging::logError("Update check exception: ", e.message());
            updater->showCheckError(e.message());
        }
    });
    finishToaster(toaster, "app-update.48x48.png");
}

void AppUpdater::offerUpdate(const AppUpdateItem& item)
{
    TaskDialogConfig config;
    config.title = appTitle;
    config.heading = FormatArgs(translate("Update %0?")).arg(appTitle);
    config.text = translate("An newer version is available to download.");
    config.icon = App::findThemedIcon("app-update.48x48.png");
    config.commandButtons.emplace_back(wxID_YES,
        FormatArgs(translate("Update to version %0")).arg(item.version), 0, 0, App::findThemedIcon("go.png"),
        FormatArgs(translate("You are currently running version %0")).arg(shortAppVersion()));
    config.commonButtons.emplace_back(wxID_CANCEL, translate("Cancel"), 0, 2304);
    config.verificationText = translate("Check for updates automatically");

    auto* dialog = new TaskDialog(topWindow(), config);
    // Starts from the saved setting, so closing the dialog without touching the box writes back
    // the same value.
    if (wxCheckBox* box = dialog->verificationBox())
        box->SetValue(updatesEnabled());
    const int result = dialog->ShowModal();
    // The box must be read before Destroy, as the dialog may not be used afterwards.
    const bool check = dialog->isVerificationChecked();
    dialog->Destroy();
    // Saved whichever button was pressed, Cancel included, and before the download, so a failing
    // download does not lose the choice.
    setUpdatesEnabled(check);
    if (result == wxID_YES)
        startDownload(item);
}

void AppUpdater::startDownload(const AppUpdateItem& item)
{
    // Restores the normal cursor on leaving the scope, also when the download throws. Such
    // exceptions pass to the caller, which reports them.
    wxBusyCursor busy;
    closeToaster();
    // The item is const, so the target path goes into a copy. The checker and the dialog get the
    // same copy and so agree on the file.
    AppUpdateItem copy = item;
    copy.file_path = installerFilePath(item);
    AppUpdateProgress progress = checker_.downloadAndCheckUpdate(copy);
    auto* dialog = new AppUpdaterProgressDialog(topWindow(), copy, progress);
    dialog->setDestroyOnHide(true);
    // Show returns at once. The dialog destroys itself when hidden, so nothing here may delete it.
    dialog->Show();
}

} // namespace vork::gui::wx
