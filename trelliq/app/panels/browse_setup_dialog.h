// BrowseSetupDialog: the program's own dialog for setup files and screen packages: a folder browser
// with its tool bar, the notes of the selected setup, and a hand-over to the platform's file dialog.
#pragma once

#include "vork/gui/dialog.h"

#include <cstdint>
#include <memory>

class CacheContext;
class FileBrowserPanel;
class ScreenLibraryPanel;
class FileBrowserToolBar;
class wxButton;

namespace vork {
class SettingsPropertyList;
}

namespace vork::gui::wx {
class RichTextEdit;
class Splitter;
}

class BrowseSetupDialog : public vork::gui::wx::Dialog
{
public:
    /// mode: 0 open a setup, 1 save a setup, 2 open a setup or screen package, 3 export a screen package.
    BrowseSetupDialog(wxWindow* parent, const vork::String& title, int mode, std::int16_t displayType);
    /// Stores the remembered layout.
    ~BrowseSetupDialog() override;

    /// Runs the dialog with the keyboard focus in the name field.
    int ShowModal() override;

    /// Shows a folder, or a file's folder with its name in the name field; nothing for an empty path.
    void navigateTo(const vork::String& path);
    /// Empties the name field (a setup that has no file yet offers no other file's name).
    void clearFileName();
    /// 5.131's name for navigateTo.
    void selectPath(const vork::String& path) { navigateTo(path); }
    vork::String currentFolder() const;
    /// The folder joined with the name field; in save modes a name without extension gets the file
    /// type's extension.
    vork::String selectedPath() const;
    vork::String notes() const;
    void setNotes(const vork::String& text);
    bool isSaveMode() const { return saveMode_; }
    int mode() const { return mode_; }
    FileBrowserPanel* browser() const { return browser_; }
    wxButton* mainButton() const { return main_; }
    wxButton* cancelButton() const { return cancel_; }
    wxButton* osDialogButton() const { return osDialog_; }
    FileBrowserToolBar* toolBar() const { return toolBar_; }
    /// The browser above the notes.
    vork::gui::wx::Splitter* notesSplitter() const { return notesSplitter_; }
    /// The notes beside the preview; null while there is no preview.
    vork::gui::wx::Splitter* previewSplitter() const { return previewSplitter_; }
    /// The screens of the selected setup (open modes with a preview cache only); else null.
    ScreenLibraryPanel* preview() const { return preview_; }

    /// "SaveSetupDialog/" in the save modes, "OpenSetupDialog/" otherwise.
    static vork::String settingsPrefix(int mode);
    /// Applies the remembered layout from the user settings; a damaged value changes nothing.
    void loadSettings();
    /// Writes the layout (folders flag, geometry, splitters, browser) to the user settings.
    void saveSettings();

    /// The main button's check: a folder name enters the folder; save modes ask before overwriting,
    /// open modes refuse a missing file; ends the dialog with 5100 when the path is accepted.
    void acceptSelection();

    /// The notes stored in a setup file; empty when it has none or cannot be opened, "Error reading
    /// file" when reading throws.
    static vork::String readSetupNotes(const vork::String& path);

private:
    void runPlatformDialog();
    void showPreview(CacheContext& context, const vork::String& path);
    void buildSettings();

    int mode_;
    bool saveMode_;
    vork::String filter_;
    FileBrowserToolBar* toolBar_;
    FileBrowserPanel* browser_;
    vork::gui::wx::Splitter* notesSplitter_;
    vork::gui::wx::Splitter* previewSplitter_ = nullptr;
    ScreenLibraryPanel* preview_ = nullptr;
    vork::gui::wx::RichTextEdit* notes_;
    wxButton* osDialog_;
    wxButton* main_;
    wxButton* cancel_;
    vork::String platformPath_;
    std::unique_ptr<vork::SettingsPropertyList> settings_;
};
