// The update progress dialog: what is new in the offered version, the installer download's
// progress and its outcome; its Install button starts the checked installer and asks the program
// to close.
#pragma once

#include "vork/gui/anim_timer.h"
#include "vork/gui/dialog.h"
#include "vork/update/update_checker.h"

namespace vork::gui::wx {

class Button;
class HtmlView;
class Label;
class ProgressBar;

class AppUpdaterProgressDialog : public Dialog
{
public:
    /// Shown by the caller (without blocking); restores the geometry saved under
    /// "AppUpdaterProgressDialog/geometry".
    AppUpdaterProgressDialog(wxWindow* parent, const AppUpdateItem& item, const AppUpdateProgress& progress);
    /// Saves the geometry and cancels a download still running.
    ~AppUpdaterProgressDialog() override;

    /// Shows the download's counters; called on every tick of the shared clock.
    void onTick();
    /// The download ended: failed ("Download Failed", Close) or ready (Install shown).
    void onItemChanged(const AppUpdateItem& item);
    /// A status text from the download, shown as the heading.
    void status(const String& text);
    /// Puts the page around the item's whats_new markup into the view.
    void setWhatsNew(const String& html);
    /// The page setWhatsNew made last.
    const String& page() const { return page_; }

    /// Install: hands the installer to the GUI thread to start, then closes the dialog.
    void runGuarded(wxCommandEvent& event) override;

    const AppUpdateItem& item() const { return item_; }
    Label* headingLabel() const { return heading_; }
    Label* statusLabel() const { return status_; }
    ProgressBar* progressBar() const { return bar_; }
    Button* installButton() const { return install_; }
    Button* cancelButton() const { return cancel_; }
    HtmlView* htmlView() const { return html_; }

private:
    AppUpdateItem item_;
    AppUpdateProgress progress_;
    Label* whatsNewLabel_ = nullptr;
    HtmlView* html_ = nullptr;
    Label* heading_ = nullptr;
    Label* status_ = nullptr;
    ProgressBar* bar_ = nullptr;
    Button* install_ = nullptr;
    Button* cancel_ = nullptr;
    RefCountedGuardedPtr<AnimTimer> timer_;
    String page_;
};

/// Starts a downloaded installer: its SHA-256 must still equal the feed's, then the file starts as
/// a detached process and the application's top window is asked to close. A file that fails the
/// check or does not start is logged and shown in a message box; the program keeps running.
/// Returns true when the installer was started.
bool startInstaller(const AppUpdateItem& item);

} // namespace vork::gui::wx
