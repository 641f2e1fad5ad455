// The editor's main window: the menu bar, the toolbar, the status bar with the extended-multiplexing
// pane, its placement between runs, the File menu's save items that follow the first database, the
// shortened title and the help requests.
#pragma once

#include "mfc/frames.h"

#include <wx/gdicmn.h>

#include <memory>
#include <string>
#include <vector>

class wxMenu;
class wxToolBar;

namespace vork::gui::wx {
class MenuLetterKeys;
}

namespace editor {

class VSgbMainWin : public CMDIFrameWnd
{
public:
    VSgbMainWin();
    ~VSgbMainWin() override;
    /// Restores the placement of section "Frame", creates the window with menu 119, the toolbar and the
    /// status bar; false (with the error trace) when a step fails.
    bool LoadFrame(wxDocManager* manager);

    /// The File menu's save items after the first document: removed, with the DBC export offered under
    /// Export, while its provider cannot save or the database is read-only; back otherwise.
    void OnInitMenuPopup(wxMenu* popup);
    void OnUpdateFrameTitle(bool addToTitle) override;
    /// The recent-file entries of a File popup: "Last File" (disabled) while the list is empty, else
    /// one numbered entry per file from 57616 on.
    static void ShowRecentFiles(wxMenu& file, const std::vector<std::string>& files);
    /// "Ext. Multiplexing" while the active window's database has extended multiplexing in effect.
    std::string ExtMultiplexingPaneText() const;
    void UpdateStatusPanes();
    CStatusBar* GetStatusBarPanes() const { return mStatusBar; }
    wxToolBar* GetMainToolBar() const { return mToolBar; }
    void ToggleToolBar();
    void ToggleStatusBar();
    /// The menu bar on show: the active child's, else the window's own.
    wxMenuBar* GetCurrentMenuBar() const;
    /// The menu bar the toolkit shows now (the current one once the window has changed to it).
    wxMenuBar* ShownMenuBar() const;
    /// The help file's topic or its contents; a missing help file is reported.
    void HtmlHelp(unsigned data, unsigned command);
    bool Destroy() override;

    /// Fills the File menu of the menu bar on show (plug-ins, recent files, save items) whenever what it
    /// shows has changed, so that a menu never changes while it opens.
    void PrepareMenus();

private:
    bool OnCreate();
    void RememberNormalRect();
    wxRect mNormalRect;
    // What the File menu was last prepared for.
    const void* mPreparedBar = nullptr;
    const void* mPreparedFirst = nullptr;
    std::vector<std::string> mPreparedRecent;
    wxToolBar* mToolBar = nullptr;
    CStatusBar* mStatusBar = nullptr;
    bool mSaved = false;
    // Alt with a menu's letter, for the menu bar on show
    std::unique_ptr<vork::gui::wx::MenuLetterKeys> mMenuLetters;
};

} // namespace editor
