/*
 * Opens a database as the template's single document, builds the frames that show it and trims
 * their menus to what the database and the profile support. An open settles the save question
 * first, then reads the new database, and normally closes the old document only after that read
 * has succeeded. The new document then gets a holder, a frame and an initial update, in that
 * order. The explorer frame starts with an empty panel as its client and swaps in the real window
 * during that initial update. Its command routing therefore looks the window up at each event
 * instead of keeping a pointer.
 */
#include "editor/app/doc_templates.h"

#include "platform/codepage/codepage.h"

#include "editor/app/editor_app.h"
#include "editor/app/main_win.h"

#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/explorer/gui/explorer_window.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/profile/profile.h"
#include "editor/profile/window_placement.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"
#include "mfc/menu_resource.h"

#include "platform/com/bstr.h"
#include "platform/ui/ui.h"
#include "editor/shell/wait_cursor.h"

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace editor {

namespace {

constexpr const char* kTemplateSource = "Database/SgbDocTemplate";
constexpr const char* kExplorerSource = "View/SgbExplorer";

// The function-local static is constructed on first use, so a maker can be registered at any point
// of program start. It stays empty until SetExplorerWindowMaker fills it.
ExplorerWindowMaker& RegisteredExplorerMaker()
{
    static ExplorerWindowMaker maker;
    return maker;
}

void RemoveMenuCommand(wxMenu& menu, unsigned id)
{
    // Counting down keeps the positions still to be visited valid when Destroy takes an item out.
    // A submenu is searched but stays in place, even if its last item goes.
    for (std::size_t i = menu.GetMenuItemCount(); i-- > 0;) {
        wxMenuItem* item = menu.FindItemByPosition(i);
        if (item->IsSubMenu())
            RemoveMenuCommand(*item->GetSubMenu(), id);
        else if (!item->IsSeparator() && item->GetId() == ToToolkitId(id))
            menu.Destroy(item);
    }
}

bool ProfileFlagOn(const char* section, const char* key)
{
    // Only the value 1 switches a flag on: a missing key reads as 0, and a value such as 2 counts
    // as off too.
    return GetSgbProfile().GetProfileInt(section, key, 0) == 1;
}

} // namespace

SgbScreen CurrentScreenLayout()
{
    SgbScreen screen;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxDisplay display(i);
        const wxRect area = display.GetGeometry();
        const wxRect work = display.GetClientArea();
        SgbMonitor monitor;
        // GetRight and GetBottom name the last pixel inside a wxRect, while these rectangles end
        // one past it. A display at left 0 with width 1920 has GetRight 1919 and is stored with
        // right edge 1920.
        monitor.area = { area.GetLeft(), area.GetTop(), area.GetRight() + 1, area.GetBottom() + 1 };
        monitor.workArea = { work.GetLeft(), work.GetTop(), work.GetRight() + 1, work.GetBottom() + 1 };
        // Only the primary display jumps to the front and the others keep their order: displays A,
        // B, C with B as primary become B, A, C.
        if (display.IsPrimary())
            screen.monitors.insert(screen.monitors.begin(), monitor);
        else
            screen.monitors.push_back(monitor);
    }
    return screen;
}

VSgbDatabaseDocument* DatabaseDocumentOf(CDocumentHolder* holder)
{
    return holder ? dynamic_cast<VSgbDatabaseDocument*>(&holder->Document()) : nullptr;
}

CDocumentHolder* HolderOfDocument(VSgbDatabaseDocument& document)
{
    CWinApp* app = CWinApp::GetCurrent();
    if (!app)
        return nullptr;
    // The match is by the document's address, not by its path, over the documents of every
    // template in the manager.
    for (wxDocument* candidate : app->GetDocManager().GetDocumentsVector())
        if (auto* holder = dynamic_cast<CDocumentHolder*>(candidate); holder && &holder->Document() == &document)
            return holder;
    return nullptr;
}

namespace {

/// Whether the described data source is the file at path (links followed).
bool IsSameFile(const std::string& path, const VSgbDataSourceDesc& description)
{
    // The variant's type is checked before bstrVal is read, because that member is only meaningful
    // for VT_BSTR. A description with another kind of name never counts as the same file.
    if (path.empty() || description.dataSourceName.v.vt != platform::com::VT_BSTR)
        return false;
    const std::string other = platform::codepage::fileNameFromUtf16(platform::com::bstrView(description.dataSourceName.v.bstrVal));
    std::error_code error;
    // Equal spelling settles it without touching the disk. The overload with an error code does
    // not throw, so a path that cannot be examined simply counts as a different file.
    return other == path || std::filesystem::equivalent(path, other, error);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

CDocumentHolder* VSgbDocTemplate::OpenDocumentFile(
    const VSgbDataSourceDesc& description, bool readOnly, bool makeVisible)
{
    // Cleared at the start, so OpenWasCancelled speaks of this call and not of an earlier one.
    mOpenCancelled = false;
    // A refused save question keeps the open database and opens nothing.
    CDocumentHolder* previous = m_pOnlyDoc;
    const CDocumentHolder::SaveAnswer answer
        = previous ? previous->AskToSaveModified() : CDocumentHolder::SaveAnswer::Unchanged;
    if (answer == CDocumentHolder::SaveAnswer::Cancel) {
        mOpenCancelled = true;
        return nullptr;
    }
    // The same file again (to reopen it read-only, say) cannot be open twice: the open one goes first.
    if (previous && IsSameFile(previous->Document().GetPathName(), description)) {
        if (answer == CDocumentHolder::SaveAnswer::Discard)
            previous->Modify(false);
        previous->OnCloseDocument();
        previous->CloseAllFrames();
        // Clearing the pointer keeps the closing step further down from running on this document a
        // second time.
        previous = nullptr;
    }
    // The local pointer owns the new document until HandOverNextDocument, so each return before
    // that point destroys it. The raw pointer beside it stays usable afterwards because the holder
    // wraps the same object, which the assertion below checks.
    std::unique_ptr<CDocument> made = MakeDocument();
    VSgbDatabaseDocument* database = dynamic_cast<VSgbDatabaseDocument*>(made.get());
    if (!database) {
        platform::ui::messageBox("Failed to create empty document.", {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        return nullptr;
    }
    {
        const VSgbWaitCursor wait;
        // A database that does not open leaves the open one as it was.
        if (!database->OpenDatabase(description, readOnly))
            return nullptr;
    }
    if (previous) {
        // The changes are given up only here, after the new database has opened. Clearing the
        // modified mark earlier would lose track of them when the open fails.
        if (answer == CDocumentHolder::SaveAnswer::Discard)
            previous->Modify(false);
        previous->OnCloseDocument();
        previous->CloseAllFrames();
    }
    // The hand-over must come directly before CreateNewDocument, which wraps the document handed
    // over instead of making an empty one.
    HandOverNextDocument(std::move(made));
    CDocumentHolder* document = CreateNewDocument();
    if (!document) {
        platform::ui::messageBox("Failed to create empty document.", {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        return nullptr;
    }
    SgbAssert(document == m_pOnlyDoc, "pDocument == m_pOnlyDoc", kTemplateSource, 110);
    SgbAssert(&document->Document() == database, "pDocument->Document() == pDatabase", kTemplateSource, 111);
    // With autoDelete off, a frame that fails halfway cannot take the document with it, so the
    // pointer is still good in the failure branch. The old value is restored before the result is
    // looked at, so CloseAllFrames there works under the document's usual rule.
    const bool autoDelete = document->autoDelete;
    document->autoDelete = false;
    CMDIChildWnd* frame = CreateNewFrame(document);
    document->autoDelete = autoDelete;
    if (!frame) {
        platform::ui::messageBox("Failed to create empty document.", {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        document->CloseAllFrames();
        return nullptr;
    }
    document->SyncTitle();
    // Listeners hear of the database when its frame exists but before the initial update has run,
    // so they cannot count on a finished explorer window.
    FireDocumentEvent(kEventOpenDatabase, *database);
    OutputDebugText("InitialUpdateFrame starts \n");
    const auto start = std::chrono::steady_clock::now();
    InitialUpdateFrame(frame, document, makeVisible);
    const auto elapsed
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    OutputDebugText("InitialUpdateFrame (ends and) consumed: " + std::to_string(elapsed) + " ms \n");
    return document;
}

CMDIChildWnd* VSgbDocTemplate::OpenAnotherFrame(CDocumentHolder* document)
{
    if (!document)
        return nullptr;
    CMDIChildWnd* frame = CreateNewFrame(document);
    if (frame)
        InitialUpdateFrame(frame, document, true);
    return frame;
}

void VSgbDocTemplate::UpdateAllDocuments()
{
    for (CDocumentHolder* document : GetDocuments()) {
        SgbAssert(document != nullptr, "doc", kTemplateSource, 190);
        // A null sender leaves no view out of the update.
        document->Document().UpdateAllViews(nullptr);
    }
}

// Items are only taken away and never put back, so each new frame needs a menu bar of its own to
// adjust. InitialUpdateFrame calls this for first and additional frames alike.
void AdjustDocumentMenu(wxMenuBar& menuBar, const VSgbDatabaseDocument& document)
{
    if (!ProfileFlagOn("System", "SupportVersionControl")) {
        for (std::size_t i = 0; i < menuBar.GetMenuCount(); ++i)
            RemoveMenuCommand(*menuBar.GetMenu(i), 32850);
        for (std::size_t i = menuBar.GetMenuCount(); i-- > 0;) {
            if (FindMenuItemById(*menuBar.GetMenu(i), 32832) >= 0) {
                // Remove hands the popup to the caller, which must delete it. The loop counts down
                // because the menus behind the removed one move up.
                delete menuBar.Remove(i);
                menuBar.Refresh();
            }
        }
        // Position 3 is counted after the loop above has removed its popups. If one of five menus
        // went, four are left and the last of them is searched; if one of four went, the step is
        // skipped.
        if (menuBar.GetMenuCount() > 3)
            RemoveMenuCommand(*menuBar.GetMenu(3), 32842);
        for (std::size_t i = 0; i < menuBar.GetMenuCount(); ++i)
            RemoveMenuCommand(*menuBar.GetMenu(i), 33553);
    }
    if (!ProfileFlagOn("GUI_Settings", "ShowDBConnectMenu"))
        for (std::size_t i = 0; i < menuBar.GetMenuCount(); ++i)
            RemoveMenuCommand(*menuBar.GetMenu(i), 32811);
    VSgbDatabase& database = const_cast<VSgbDatabaseDocument&>(document).GetDatabase();
    if (!database.HasVehicleTable())
        for (std::size_t i = 0; i < menuBar.GetMenuCount(); ++i)
            RemoveMenuCommand(*menuBar.GetMenu(i), 33433);
    // Either condition keeps the item: a database without environment variables still shows it
    // when the profile allows creating them.
    if (!database.HasEnvVars() && !ProfileFlagOn("System", "EnableCreatingOfEnvVars"))
        for (std::size_t i = 0; i < menuBar.GetMenuCount(); ++i)
            RemoveMenuCommand(*menuBar.GetMenu(i), 33436);
}

void VSgbDocTemplate::InitialUpdateFrame(CMDIChildWnd* frame, CDocumentHolder* document, bool makeVisible)
{
    VMultiViewDocTemplate::InitialUpdateFrame(frame, document, makeVisible);
    CWinApp* app = CWinApp::GetCurrent();
    SgbAssert(app && dynamic_cast<VSgbMainWin*>(app->m_pMainWnd), "(wnd)->IsKindOf((VSgbMainWin::GetThisClass()))",
        kTemplateSource, 230);
    VSgbDatabaseDocument* database = DatabaseDocumentOf(document);
    SgbAssert(database != nullptr, "(pDoc)->IsKindOf((VSgbDocument::GetThisClass()))", kTemplateSource, 231);
    if (wxMenuBar* bar = frame->GetMenuBar())
        AdjustDocumentMenu(*bar, *database);
}

// ---------------------------------------------------------------------------------------------------

CMDIChildWnd* VSgbChildWnd::Make(CCreateContext& context)
{
    CWinApp* app = CWinApp::GetCurrent();
    if (!app || !app->m_pMainWnd)
        return nullptr;
    auto* frame = new VSgbChildWnd;
    if (!frame->LoadFrame(context.newDocTemplate ? context.newDocTemplate->GetResourceId() : 0, app->m_pMainWnd,
            context, wxDEFAULT_FRAME_STYLE))
        return nullptr;
    return frame;
}

// The window is passed as a function because it may be replaced after the handlers are bound: the
// explorer frame binds in OnCreate, before it has any client at all.
void RouteExplorerCommands(CMDIChildWnd& frame, std::function<wxWindow*()> window)
{
    // Bound after the frame's own routing, so the explorer's panes see their commands first.
    frame.Bind(wxEVT_MENU, [window](wxCommandEvent& event) {
        // Skip passes a command that the window did not take on to the next handlers; without it
        // the command would end here.
        if (!RouteExplorerCommand(window(), FromToolkitId(event.GetId())))
            event.Skip();
    });
    frame.Bind(wxEVT_UPDATE_UI, [window](wxUpdateUIEvent& event) {
        bool routed = false;
        const std::optional<bool> state = ExplorerCommandState(window(), FromToolkitId(event.GetId()), routed);
        if (!routed) {
            event.Skip();
            return;
        }
        // A command that was routed but reports no state of its own counts as enabled.
        event.Enable(state.value_or(true));
    });
}

void SetExplorerWindowMaker(ExplorerWindowMaker maker)
{
    // The maker is read when an explorer frame gets its initial update, so a change affects later
    // frames and leaves existing explorer windows alone.
    RegisteredExplorerMaker() = std::move(maker);
}

CMDIChildWnd* VSgbExplFrame::Make(CCreateContext& context)
{
    CWinApp* app = CWinApp::GetCurrent();
    if (!app || !app->m_pMainWnd)
        return nullptr;
    auto* frame = new VSgbExplFrame;
    if (!frame->LoadFrame(121, app->m_pMainWnd, context, wxDEFAULT_FRAME_STYLE))
        return nullptr;
    return frame;
}

void VSgbExplFrame::PreCreateWindow(wxPoint& pos, wxSize& size, long& style)
{
    SgbCreateParams params;
    params.x = pos.x;
    params.y = pos.y;
    params.cx = size.x;
    params.cy = size.y;
    // Position and size are copied back only when a placement was applied; otherwise the values
    // passed in stand. OnDestroy stores the placement under the same name.
    if (ApplyWindowPlacement("Explorer", params, CurrentScreenLayout(), nullptr)) {
        pos = wxPoint(params.x, params.y);
        size = wxSize(params.cx, params.cy);
    }
    (void)style; // frames are shown by the template's initial update
}

bool VSgbExplFrame::OnCreate(CCreateContext&)
{
    // The status bar has to exist before OnCreateClient, which adds it to the frame's sizer.
    mStatusBar = new CStatusBar;
    if (!mStatusBar->Create(this, wxSTB_DEFAULT_STYLE, 59393) || !mStatusBar->SetIndicators({ 0 })) {
        OutputDebugText(
            "ERROR: Error detected in file '" + std::string(kExplorerSource) + "', line 132, function returns -1!\n");
        return false;
    }
    SetAddToTitleStyle(false);
    SetTitle(wxString::FromUTF8(VResString(33312).str()));
    RouteExplorerCommands(*this, [this] { return mExplorer; });
    return true;
}

bool VSgbExplFrame::OnCreateClient(CCreateContext& context)
{
    if (!DatabaseDocumentOf(context.currentDoc))
        return false;
    // Until the database is open the frame holds an empty client.
    mExplorer = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mExplorer, 1, wxEXPAND);
    sizer->Add(mStatusBar, 0, wxEXPAND);
    SetSizer(sizer);
    mView = AddWindowView(mExplorer, *context.currentDoc, true);
    return true;
}

void VSgbExplFrame::OnInitialUpdateFrame(CDocumentHolder* document)
{
    VSgbDatabaseDocument* database = DatabaseDocumentOf(document);
    // Builds the explorer only while the client is still the childless panel from OnCreateClient,
    // so a repeated initial update does not build a second one.
    if (!database || !mView || mView->GetWindow() != mExplorer || !dynamic_cast<wxPanel*>(mExplorer)
        || mExplorer->GetChildren().GetCount() != 0)
        return;
    wxWindow* explorer = nullptr;
    const ExplorerWindowMaker& maker = RegisteredExplorerMaker();
    if (maker) {
        // The caption callback captures the frame, so whatever keeps it must not call it after the
        // frame is gone.
        explorer = maker(this, *database, [this](const std::string& caption) { SetListCaption(caption.c_str()); });
    } else {
        // The explorer window shows the list's caption on a line of its own.
        explorer = CreateExplorerWindow(this, *database);
        mStatusBar->Hide();
    }
    // Without an explorer window the empty panel stays as the client and the frame remains usable.
    if (!explorer)
        return;
    // The swap in the sizer comes before Destroy: a destroyed window leaves its sizer, and Replace
    // would then find nothing to exchange. The view is pointed at the new window afterwards, and
    // Layout gives it its size.
    GetSizer()->Replace(mExplorer, explorer);
    mExplorer->Destroy();
    mExplorer = explorer;
    mView->SetWindow(explorer);
    GiveViewTheRoom(explorer);
    Layout();
}

void VSgbExplFrame::SetListCaption(const char* text)
{
    SgbAssert(text != nullptr, "aText", kExplorerSource, 180);
    // A caption set before the status bar exists is dropped, not kept for later.
    if (mStatusBar)
        mStatusBar->SetPaneText(0, text);
}

std::string VSgbExplFrame::GetListCaption() const
{
    return mStatusBar ? mStatusBar->GetPaneText(0) : std::string();
}

void VSgbExplFrame::OnDestroy()
{
    SgbWindowPlacement placement;
    const wxRect rect = GetRect();
    // Only minimised (2) and normal (1) are told apart, so a maximised frame is stored as normal
    // with its current rectangle.
    placement.showCmd = IsIconized() ? 2 : 1;
    placement.normalPosition = { rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1 };
    CWinApp* app = CWinApp::GetCurrent();
    auto* editorApp = dynamic_cast<VSgbEditorApp*>(app);
    // An application object of another class, or none, counts as not being in compare mode.
    SaveWindowPlacement(placement, "Explorer", editorApp && editorApp->IsCompareMode());
}

} // namespace editor
