// Setup file names: the file-type filter of the setup dialogs, and the choice of a setup file.
#pragma once

#include "vork/base/string.h"

#include <wx/dialog.h>

#include <cstdint>

class wxChoice;
class wxTextCtrl;

/// Builds a filter text of description and pattern pairs separated by "|".
class SetupFileFilter
{
public:
    explicit SetupFileFilter(int mode) : mode_(mode) { }
    void addFilter(const vork::String& description, const vork::String& pattern);
    void addAllFiles();
    void addScreenPackages();
    void addSetupFiles(std::int16_t displayType);
    const vork::String& text() const { return text_; }

private:
    int mode_;
    vork::String text_;
};

/// Modes: 0 open a setup, 1 save a setup, 2 open a setup or screen package, 3 export a screen package.
enum SetupDialogMode : int { SetupOpen = 0, SetupSave = 1, SetupOpenAny = 2, SetupExport = 3 };

/// The filter text of a mode for a display type (0: every type, with "All Files" last).
vork::String setupFileWildcard(int mode, std::int16_t displayType);

/// Whether the mode saves (1 and 3).
inline bool isSaveMode(int mode)
{
    return ((mode - 1) & ~2) == 0;
}

/// The setup file dialog: folder, file name and file type. (The setup browser with its folder list
/// and preview comes with the grids.)
class SetupFileDialog : public wxDialog
{
public:
    SetupFileDialog(wxWindow* parent, const vork::String& title, const vork::String& filter);
    void setFolder(const vork::String& folder);
    void setName(const vork::String& name);
    vork::String folder() const;
    vork::String name() const;
    /// The name joined to the folder (an absolute name stands alone); empty without a name.
    vork::String path() const;

private:
    wxTextCtrl* folder_;
    wxTextCtrl* name_;
    wxChoice* types_;
};

/// Shows the setup file dialog titled title over parent, starting at startPath (a folder, or a file
/// whose folder and name are shown; a vanished file still shows its folder and name). Save modes ask
/// "\"%1\" already exists.  Overwrite?" for an existing file and show the dialog again on No; open
/// modes refuse a missing file with "Selected file does not exist.". Returns the chosen path, empty
/// when cancelled; in save modes a name without extension gets the first pattern's extension.
vork::String chooseSetupFile(wxWindow* parent, const vork::String& title, int mode, std::int16_t displayType,
    const vork::String& startPath);
