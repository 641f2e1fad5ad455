// ScreenLibraryDialog: picks one screen from a screen library (a fixed source, or one chosen with a
// source picker) and puts it onto a page of the open setup; the "Duplicate Screen" and "Import
// Screen" commands that open it without waiting, and the command that saves a page as a screen
// package.
#pragma once

#include <functional>
#include <memory>

#include "trelliq/screens/library/library_source.h"
#include "vork/gui/dialog.h"

class Setup;
class ScreenLibraryPanel;
class ScreenLibrarySourcePicker;

namespace vork {
class Settings;
class SettingsPropertyList;
} // namespace vork

namespace vork::gui::wx {
class Button;
class Throbber;
} // namespace vork::gui::wx

class ScreenLibraryDialog : public vork::gui::wx::Dialog
{
public:
    /// Over a fixed source; store null: the application's user settings.
    ScreenLibraryDialog(wxWindow* parent, const vork::String& title, ScreenLibrarySourcePtr source,
        const vork::String& settingsKey, vork::Settings* store = nullptr);
    /// With a source picker whose sources use the context.
    ScreenLibraryDialog(wxWindow* parent, const vork::String& title, CacheContext& context,
        const vork::String& settingsKey, vork::Settings* store = nullptr);
    /// Saves the settings.
    ~ScreenLibraryDialog() override;

    void setSource(ScreenLibrarySourcePtr source);
    /// Copies the first selected item onto the page, asking first unless the page is empty or in
    /// its initial state; nothing without a selection or when the answer is not Yes.
    void applyToScreen(ScreenPage& page);
    /// The page holds no gauge, or only its placeholder text gauge ("<n>.").
    static bool isEmptyPage(const ScreenPage& page);

    ScreenLibraryPanel* panel() const { return panel_; }
    ScreenLibrarySourcePicker* picker() const { return picker_; }
    vork::gui::wx::Throbber* busyIndicator() const { return busy_; }
    vork::gui::wx::Button* okButton() const { return ok_; }
    vork::gui::wx::Button* cancelButton() const { return cancel_; }
    const vork::String& settingsKey() const { return settingsKey_; }

    void updateOkButton();
    void updateBusy(bool busy);
    /// The control the keyboard starts on: the first one in the keyboard's order that is shown
    /// (the address bar shows no focus until Tab enters it, so it is passed over).
    wxWindow* firstShownControl() const;
    /// The "Setups" folder of the program in the user's documents, where a first import starts (the
    /// import dialog makes it).
    static vork::String defaultFolder();

private:
    void build(CacheContext* context);
    void loadSettings();

    vork::String settingsKey_;
    CacheContext* context_ = nullptr;
    vork::Settings* store_;
    ScreenLibrarySourcePicker* picker_ = nullptr;
    ScreenLibraryPanel* panel_ = nullptr;
    vork::gui::wx::Throbber* busy_ = nullptr;
    vork::gui::wx::Button* ok_ = nullptr;
    vork::gui::wx::Button* cancel_ = nullptr;
    std::unique_ptr<vork::SettingsPropertyList> settings_;
};

/// Opens the dialog over the screens of the page's setup; accepting copies the chosen screen onto
/// the page inside the undo macro "Duplicate screen". Throws std::bad_weak_ptr when the page's setup
/// is not held by a shared pointer. The dialog is modeless and destroys itself when closed.
ScreenLibraryDialog* duplicateScreen(wxWindow* parent, ScreenPage& page, CacheContext* context,
    vork::Settings* store = nullptr);
/// The same with a source picker ("Import Screen", undo macro "Import screen").
ScreenLibraryDialog* importScreen(wxWindow* parent, ScreenPage& page, CacheContext& context,
    vork::Settings* store = nullptr);
/// Saves the page as a screen package: the page's setup is saved to a temporary file (tempPath, or
/// one named by the application), opened again, reduced to the page, and the copy handed to save
/// (which asks where to put it). The temporary file is removed afterwards. Answers what save
/// answers; throws std::bad_weak_ptr as duplicateScreen, vork::Exception when the copy cannot be
/// written or read.
bool saveScreenPackage(ScreenPage& page, const std::function<bool(std::shared_ptr<Setup>)>& save,
    const vork::String& tempPath = vork::String());
