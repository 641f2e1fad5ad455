/*
 * Builds the editor's main MDI frame and keeps its menus, title and status bar in step with the
 * active document. LoadFrame() works out position and size, creates the window and then calls
 * OnCreate(), which adds the bars and binds the events. From then on idle time drives most
 * updates, so those methods compare with the present state before they change anything. The File
 * menu is rebuilt in place, found by command numbers, when it opens or when the bar, first
 * document or recent files change. Destroy() stores the window's last normal rectangle for the
 * next start.
 */
#include "editor/app/main_win.h"

#include "editor/app/file_names.h"

#include "editor/explorer/gui/explorer_window.h"

#include "editor/app/doc_templates.h"
#include "editor/app/editor_app.h"
#include "editor/app/help_book.h"
#include "editor/app/startup.h"
#include "editor/app/tool_icons.h"

#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/profile/window_placement.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"
#include "vork/gui/lock_keys.h"
#include "vork/gui/menu_letters.h"
#include "vork/settings/gui/window_frame.h"

#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/mimetype.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>

namespace editor {

namespace {

// The source name given in traces and assertion texts. The line numbers passed with it are fixed
// arguments and do not follow the lines of this file.
constexpr const char* kMainSource = "Main/SgbMainWin";

// Only writes to the debug output. The caller still has to return false itself to stop the
// creation.
void TraceCreationError(int line)
{
    OutputDebugText(
        "ERROR: Error detected in file '" + std::string(kMainSource) + "', line " + std::to_string(line) + ", function returns -1!\n");
}

/// A 16 by 16 button image: a coloured tile with a short mark.
wxBitmap ToolImage(const char* mark, const wxColour& colour)
{
    wxBitmap bitmap(16, 16, 32);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(colour.ChangeLightness(60)));
    dc.DrawRoundedRectangle(1, 1, 14, 14, 3);
    wxFont font(wxFontInfo(7).Bold());
    dc.SetFont(font);
    dc.SetTextForeground(*wxWHITE);
    const wxString text = wxString::FromUTF8(mark);
    const wxSize extent = dc.GetTextExtent(text);
    // Centres the mark from its measured size: a text 6 wide and 10 high starts at (5, 3).
    dc.DrawText(text, (16 - extent.x) / 2, (16 - extent.y) / 2);
    // The bitmap has to be taken out of the drawing context before it is handed on, as a bitmap
    // still selected there may not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// One entry of the toolbar, in display order. The mark and the colour are used only when
// ToolIcon() has no picture for the command.
struct ToolButton
{
    unsigned id; ///< 0: a separator
    const char* mark;
    const char* tip;
    unsigned char r, g, b;
};

// Toolbar 120.
const ToolButton kToolButtons[] = {
    { 57601, "O", "Open Database", 60, 120, 200 },
    { 57603, "S", "Save", 60, 120, 200 },
    { 0, nullptr, nullptr, 0, 0, 0 },
    { 57634, "C", "Copy", 90, 150, 90 },
    { 57637, "P", "Paste", 90, 150, 90 },
    { 0, nullptr, nullptr, 0, 0, 0 },
    { 32782, "E", "Edit", 200, 130, 40 },
    { 32841, "St", "Object Status", 200, 130, 40 },
    { 32812, "D", "Compare", 200, 130, 40 },
    { 0, nullptr, nullptr, 0, 0, 0 },
    { 32783, "Ov", "Overview", 120, 90, 170 },
    { 32826, "A", "Attribute Definitions", 120, 90, 170 },
    { 32861, "VT", "Value Tables", 120, 90, 170 },
    { 32784, "CM", "Communication Matrix", 120, 90, 170 },
    { 34300, "J", "J1939 Communication Matrix", 120, 90, 170 },
    { 0, nullptr, nullptr, 0, 0, 0 },
    { 33579, "0x", "Toggle Dec/Hex", 170, 60, 60 },
    { 0, nullptr, nullptr, 0, 0, 0 },
    { 57650, "Ca", "Cascade", 110, 110, 110 },
    { 57651, "TH", "Tile Horizontally", 110, 110, 110 },
    { 57652, "TV", "Tile Vertically", 110, 110, 110 },
};

} // namespace

VSgbMainWin::VSgbMainWin() = default;

VSgbMainWin::~VSgbMainWin() = default;

// Two steps: the window must exist before OnCreate() can attach bars to it. A false from either
// means that the frame is not usable.
bool VSgbMainWin::LoadFrame(wxDocManager* manager)
{
    // Starts with the default size of 900 by 640 and no position. A stored placement replaces
    // these values below.
    SgbCreateParams params;
    params.x = wxDefaultCoord;
    params.y = wxDefaultCoord;
    params.cx = 900;
    params.cy = 640;
    CWinApp* app = CWinApp::GetCurrent();
    const SgbScreen screen = CurrentScreenLayout();
    // the first start opens on the screen whatever its size; later starts where the user left it
    const SgbRect first = FirstWindowRect(params.cx, params.cy, screen);
    // With no monitor known there is nothing to place the window on, so the toolkit chooses the
    // position; the size is still taken from the computed rectangle.
    wxPoint pos = screen.monitors.empty() ? wxDefaultPosition : wxPoint(first.left, first.top);
    wxSize size(first.Width(), first.Height());
    // The show command is passed by address so that a stored state can reach the application too;
    // null when there is no application object. When the call gives false, the first-start
    // rectangle stays.
    if (ApplyWindowPlacement("Frame", params, screen, app ? &app->m_nCmdShow : nullptr)) {
        pos = wxPoint(params.x, params.y);
        size = wxSize(params.cx, params.cy);
    }
    if (!Create(manager, "Sigbase++", pos, size, wxDEFAULT_FRAME_STYLE)) {
        TraceCreationError(110);
        return false;
    }
    return OnCreate();
}

bool VSgbMainWin::OnCreate()
{
    // Menu and accelerators are optional: a template that cannot be loaded is left out and
    // creation goes on. A missing toolbar or status bar, in contrast, makes this method return
    // false.
    if (auto menu = LoadMenuTemplate(119))
        SetMenuBar(CreateMenuBar(*menu));
    if (auto accelerators = LoadAcceleratorTable(119))
        SetAcceleratorTable(CreateAcceleratorTable(*accelerators));
    // The bar is asked for through a function at the time it is needed, because the bar on show
    // changes with the active child.
    mMenuLetters = std::make_unique<vork::gui::wx::MenuLetterKeys>(*this, [this] { return ShownMenuBar(); });

    mToolBar = CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxTB_TOP);
    if (!mToolBar) {
        TraceCreationError(131);
        return false;
    }
    for (const ToolButton& button : kToolButtons) {
        if (button.id == 0) {
            mToolBar->AddSeparator();
            continue;
        }
        // Command 33579 switches between two states, so its button stays pressed; the others are
        // plain buttons.
        const wxItemKind kind = button.id == 33579 ? wxITEM_CHECK : wxITEM_NORMAL;
        // The drawn picture; the lettered tile only for a command without one.
        wxBitmapBundle picture = ToolIcon(button.id);
        if (!picture.IsOk())
            picture = ToolImage(button.mark, wxColour(button.r, button.g, button.b));
        mToolBar->AddTool(ToToolkitId(button.id), wxString::FromUTF8(button.tip), picture, wxString::FromUTF8(button.tip), kind);
    }
    // Has to follow the last AddTool(), since the toolkit lays out the tools only here.
    mToolBar->Realize();

    mStatusBar = new CStatusBar;
    // Makes five panes. Pane 0 is for messages, pane 1 for the text of 34363, and panes 2 to 4 for
    // the lock keys, the order UpdateStatusPanes() counts on.
    if (!mStatusBar->Create(this, wxSTB_DEFAULT_STYLE, 0xE801) || !mStatusBar->SetIndicators({ 0, 34363, 59137, 59138, 59139 })) {
        TraceCreationError(148);
        return false;
    }
    mStatusBar->SetPaneWidth(1, GetTextExtent(wxString::FromUTF8(VResString(34363).str())).x + 16);
    // The three lock panes share the width of SCRL, the longest of their texts, plus 16 pixels, so
    // nothing moves when a key is switched.
    for (int pane = 2; pane < 5; ++pane)
        mStatusBar->SetPaneWidth(pane, GetTextExtent("SCRL").x + 16);
    SetStatusBar(mStatusBar);

    // The cell edit ends before the menu is prepared, so commands find the typed value in place.
    // Skip() lets the toolkit handle the event as well; the handlers for idle, size and move do
    // the same.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        // A cell being edited in the active frame's list is ended first (what was typed is kept).
        if (CMDIChildWnd* child = MDIGetActive())
            for (wxWindow* window : child->GetChildren())
                EndExplorerCellEdit(window);
        // a new document's menu bar starts with the resource's "(none)" under File > Plug-Ins
        VSgbEditorApp::GetApp().FillPlugInMenu();
        OnInitMenuPopup(event.GetMenu());
        event.Skip();
    });
    // Runs whenever the event queue is empty, so each of the three calls must be cheap when
    // nothing has changed.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        PrepareMenus();
        UpdateStatusPanes();
        OnUpdateFrameTitle(true);
        event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        RememberNormalRect();
        event.Skip();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        RememberNormalRect();
        event.Skip();
    });
    // Each dropped name is turned back into the file system's bytes before opening, so a name that
    // is not UTF-8 still reaches its file.
    Bind(wxEVT_DROP_FILES, [](wxDropFilesEvent& event) {
        VSgbEditorApp& app = VSgbEditorApp::GetApp();
        for (int i = 0; i < event.GetNumberOfFiles(); ++i)
            app.OpenDocumentFile(FileSystemPathOf(event.GetFiles()[i]));
    });
    return true;
}

void VSgbMainWin::RememberNormalRect()
{
    // the outer rectangle where the server shows it: the toolkit's record can be a step behind
    if (!IsMaximized() && !IsIconized())
        mNormalRect = vork::outerRect(this);
}

// Tells which bar the user sees at this moment, which may differ from the one GetCurrentMenuBar()
// names. It tries the current bar, the frame's own and then those of all children.
wxMenuBar* VSgbMainWin::ShownMenuBar() const
{
    wxMenuBar* current = GetCurrentMenuBar();
    if (vork::gui::wx::menuBarOnScreen(current))
        return current;
    // the window changes the bars at its idle time: until then another one is on show
    if (vork::gui::wx::menuBarOnScreen(GetMenuBar()))
        return GetMenuBar();
    if (const wxWindow* client = GetClientWindow())
        for (wxWindow* window : client->GetChildren())
            if (auto* child = dynamic_cast<CMDIChildWnd*>(window);
                child && vork::gui::wx::menuBarOnScreen(child->GetMenuBar()))
                return child->GetMenuBar();
    // No bar was found on screen, so the current one is the best answer left. It can be null.
    return current;
}

// The active child's bar goes before the frame's own. Without a child, or with one that has no
// bar, the frame's bar is used.
wxMenuBar* VSgbMainWin::GetCurrentMenuBar() const
{
    if (CMDIChildWnd* child = MDIGetActive())
        if (wxMenuBar* bar = child->GetMenuBar())
            return bar;
    return GetMenuBar();
}

wxString RecentFileLabel(std::size_t number, const std::string& path)
{
    // each entry its own key: 1 to 9, 0 for the tenth, none beyond
    const wxString key = number < 10 ? wxString::Format("&%d ", static_cast<int>(number))
        : number == 10               ? wxString("1&0 ")
                                     : wxString::Format("%d ", static_cast<int>(number));
    // Entry 3 starts with "&3 ", entry 10 with "1&0 " and entry 12 with "12 ". ShownPath() makes
    // the label valid UTF-8, so it is for display only and cannot serve to open the file.
    return key + ShownPath(path);
}

// Item 57616 is never removed: it marks where the list stands and carries the first file. The
// other entries are dropped and made again, so repeated calls do not pile up. A menu without this
// item is left alone.
void VSgbMainWin::ShowRecentFiles(wxMenu& file, const std::vector<std::string>& files)
{
    const int first = FindMenuItemById(file, 57616);
    if (first < 0)
        return;
    for (unsigned id = 57617; id < 57632; ++id)
        if (wxMenuItem* item = file.FindChildItem(ToToolkitId(id)))
            file.Destroy(item);
    wxMenuItem* head = file.FindItemByPosition(static_cast<std::size_t>(first));
    // With no files the head item becomes a disabled placeholder. Enabling it again below is
    // therefore needed when a file appears later.
    if (files.empty()) {
        head->SetItemLabel("Last File");
        head->Enable(false);
        return;
    }
    // Sixteen entries use the numbers 57616 to 57631, exactly the range the loop above clears.
    const std::size_t count = std::min<std::size_t>(files.size(), 16);
    for (std::size_t i = 0; i < count; ++i) {
        const wxString label = RecentFileLabel(i + 1, files[i]);
        if (i == 0) {
            head->SetItemLabel(label);
            head->Enable(true);
        } else {
            // Entries go in straight after each other behind the head. With the head at position
            // 8, the third file (i = 2) goes to position 10 with number 57618.
            file.Insert(static_cast<std::size_t>(first) + i, ToToolkitId(57616 + static_cast<unsigned>(i)), label);
        }
    }
}

// Readies the File menu at idle time, before it is opened, so that its items and their keys are
// already right. The work is skipped unless one of three things differs from the last run.
void VSgbMainWin::PrepareMenus()
{
    wxMenuBar* bar = GetCurrentMenuBar();
    if (!bar || bar->GetMenuCount() == 0)
        return;
    VSgbEditorApp& app = VSgbEditorApp::GetApp();
    // Kept as a bare address, just to notice that the first document is another one. It is not
    // read through here. The document is asked for only when there are document templates.
    const void* first = app.GetDocTemplates().empty() ? nullptr : app.GetFirstDocument();
    std::vector<std::string> recent;
    if (VSgbRecentFileList* list = app.GetSettings().RecentFileList())
        recent = list->Files();
    if (bar == mPreparedBar && first == mPreparedFirst && recent == mPreparedRecent)
        return;
    // All three are remembered together, since the comparison above needs every one to match.
    mPreparedBar = bar;
    mPreparedFirst = first;
    mPreparedRecent = recent;
    app.FillPlugInMenu();
    OnInitMenuPopup(bar->GetMenu(0));
}

void VSgbMainWin::OnInitMenuPopup(wxMenu* popup)
{
    // Only a menu whose first item is 57600 is treated as the File menu. This lets the menu-open
    // handler pass in every menu without checking.
    if (!popup || popup->GetMenuItemCount() == 0 || popup->FindItemByPosition(0)->GetId() != ToToolkitId(57600))
        return;
    VSgbEditorApp& app = VSgbEditorApp::GetApp();
    // Done before the document check, so the recent files are also right when no document is open.
    if (VSgbRecentFileList* recent = app.GetSettings().RecentFileList())
        ShowRecentFiles(*popup, recent->Files());
    VSgbDatabaseDocument* first = app.GetFirstDocument();
    if (!first)
        return;
    wxMenuBar* bar = GetCurrentMenuBar();
    // The save items are changed in the first menu of the current bar; the opened popup stands in
    // when that bar has no menu.
    wxMenu* file = bar && bar->GetMenuCount() > 0 ? bar->GetMenu(0) : popup;
    // A first document that is read-only or whose provider cannot save loses items 57603 and
    // 57604. Items already gone are skipped, so this may run again at each opening.
    if (!first->ProviderCanSave() || first->IsReadOnly()) {
        for (unsigned id : { 57603u, 57604u })
            if (wxMenuItem* item = file->FindChildItem(ToToolkitId(id)))
                file->Destroy(item);
        const int exportPosition = FindMenuItemByText(*popup, VResString(34272).str());
        if (exportPosition >= 0) {
            wxMenu* exports = popup->FindItemByPosition(static_cast<std::size_t>(exportPosition))->GetSubMenu();
            const std::string text = VResString(34266).str();
            // The entry is added only if the submenu starts with 33447 and does not hold the text
            // yet. Without the last test each opening would add another copy.
            if (exports && exports->GetMenuItemCount() > 0
                && exports->FindItemByPosition(0)->GetId() == ToToolkitId(33447)
                && FindMenuItemByText(*exports, text) < 0)
                exports->Append(ToToolkitId(34267), wxString::FromUTF8(text));
        }
        return;
    }
    // Item 57603 being there means that the menu is already complete. Otherwise the two items are
    // restored from menu template 121.
    if (FindMenuItemById(*file, 57603) >= 0)
        return;
    const std::optional<CMenuTemplate> documentMenu = LoadMenuTemplate(121);
    SgbAssert(documentMenu && !documentMenu->items.empty(), "bSuccess", kMainSource, 260);
    const std::vector<CMenuItem>& items = documentMenu->items.front().items;
    for (unsigned id : { 57603u, 57604u }) {
        const int position = editor::FindMenuItemById(items, id);
        SgbAssert(position != -1, "nPos != kInvalidItemPos", kMainSource, 270);
        const std::string& text = items[static_cast<std::size_t>(position)].text;
        SgbAssert(!text.empty(), "nBytes != 0", kMainSource, 272);
        // The items go one place earlier than in the template: template position 3 becomes 2, and
        // position 0 stays 0. The limit to the item count keeps the insertion valid in a shorter
        // menu.
        const std::size_t at = std::min<std::size_t>(position > 0 ? static_cast<std::size_t>(position - 1) : 0, file->GetMenuItemCount());
        file->Insert(at, ToToolkitId(id), wxString::FromUTF8(text));
    }
}

// With a document the title is the application's, " - " and the document's shortened title, with "
// *" while changes are unsaved. A child without a document gives its own title. With no child, or
// addToTitle false, the application's title stands alone.
void VSgbMainWin::OnUpdateFrameTitle(bool addToTitle)
{
    if (!HasAddToTitleStyle())
        return;
    CMDIChildWnd* child = MDIGetActive();
    CDocumentHolder* document = child ? child->GetActiveDocument() : nullptr;
    std::string text;
    if (addToTitle && child && document) {
        // Tabbed children are never maximised windows of their own.
        text = ShortenFrameTitle(document->Document().GetTitle());
        // Unsaved changes are marked, as long as they are unsaved.
        if (document->Document().IsModified())
            text += " *";
    } else if (addToTitle && child) {
        text = child->GetTitle().utf8_string();
    }
    const wxString wanted = wxString::FromUTF8(text.empty() ? GetAppTitle() : GetAppTitle() + " - " + text);
    // Called at every idle, so the title is set only when it really differs.
    if (GetTitle() != wanted)
        SetTitle(wanted);
}

// Gives the pane text while the active document's database uses extended multiplexing. Without a
// database document the text is empty, which blanks the pane.
std::string VSgbMainWin::ExtMultiplexingPaneText() const
{
    CDocumentHolder* holder = GetActiveDocument();
    VSgbDatabaseDocument* document = DatabaseDocumentOf(holder);
    if (document && document->GetDatabase().IsExtMultiplexing())
        return VResString(34363).str();
    return {};
}

void VSgbMainWin::UpdateStatusPanes()
{
    if (!mStatusBar)
        return;
    // Writes a pane only when its text changes, which saves redrawing the bar at every idle.
    const auto set = [this](int pane, const std::string& text) {
        if (mStatusBar->GetPaneText(pane) != text)
            mStatusBar->SetPaneText(pane, text);
    };
    set(1, ExtMultiplexingPaneText());
    // asked at every idle: the toolkit's own record, without a request to the display server
    const vork::gui::LockKeys keys = vork::gui::lockKeys();
    set(2, keys.caps ? "CAP" : "");
    set(3, keys.num ? "NUM" : "");
    set(4, keys.scroll ? "SCRL" : "");
}

void VSgbMainWin::ToggleToolBar()
{
    if (!mToolBar)
        return;
    mToolBar->Show(!mToolBar->IsShown());
    // Hiding or showing a bar does not by itself give its space to the client area. The posted
    // size event makes the frame lay itself out again.
    SendSizeEvent(wxSEND_EVENT_POST);
}

void VSgbMainWin::ToggleStatusBar()
{
    if (!mStatusBar)
        return;
    mStatusBar->Show(!mStatusBar->IsShown());
    SendSizeEvent(wxSEND_EVENT_POST);
}

// Both arguments are ignored: the page follows from the window in front, whatever context was
// passed.
void VSgbMainWin::HtmlHelp(unsigned, unsigned)
{
    CWinApp* app = CWinApp::GetCurrent();
    SgbAssert(app && !app->m_pszHelpFilePath.empty(), "pApp->m_pszHelpFilePath != 0", kMainSource, 320);
    SgbAssert(app->m_eHelpType == CWinApp::afxHTMLHelp, "pApp->m_eHelpType == afxHTMLHelp", kMainSource, 321);
    // Shows the busy cursor until the method returns, so also while the message box is open.
    wxBusyCursor wait;
    // The editor's help book at the page of the window in front.
    if (!ShowHelpPage(app->m_pszHelpFilePath, HelpPageFor(HelpRequestWindow())))
        platform::ui::messageBox("Unable to start help.", {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
}

// Saves the placement before the base class takes the window down, while its state and rectangle
// can still be asked for.
bool VSgbMainWin::Destroy()
{
    // Further calls skip the saving and the notice to the application and go straight to the base
    // class.
    if (!mSaved) {
        mSaved = true;
        SgbWindowPlacement placement;
        // The stored state is 3 for maximised, 2 for an icon and 1 for normal. Maximised is tested
        // first.
        placement.showCmd = IsMaximized() ? 3 : IsIconized() ? 2 : 1;
        RememberNormalRect();
        // The rectangle is empty if the window was never seen in its normal state; its present
        // outer rectangle is used then.
        const wxRect rect = mNormalRect.IsEmpty() ? vork::outerRect(this) : mNormalRect;
        SgbScreen screen = CurrentScreenLayout();
        int originX = 0;
        int originY = 0;
        if (!screen.monitors.empty()) {
            originX = screen.monitors.front().workArea.left;
            originY = screen.monitors.front().workArea.top;
        }
        // Stored relative to the first monitor's work area, with right and bottom just past the
        // edge. GetRight() is the last pixel inside, hence the + 1: a window at 100 that is 900
        // wide, with the work area at 50, gives left 50 and right 999 + 1 - 50 = 950.
        placement.normalPosition
            = { rect.GetLeft() - originX, rect.GetTop() - originY, rect.GetRight() + 1 - originX, rect.GetBottom() + 1 - originY };
        // Null when the running application is of another class. The placement is then saved as
        // outside compare mode and nobody is notified.
        auto* app = dynamic_cast<VSgbEditorApp*>(CWinApp::GetCurrent());
        SaveWindowPlacement(placement, "Frame", app && app->IsCompareMode());
        if (app)
            app->OnMainWindowDestroyed();
    }
    return CMDIFrameWnd::Destroy();
}

} // namespace editor
