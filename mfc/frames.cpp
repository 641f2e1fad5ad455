#include "mfc/frames.h"

#include "mfc/win_app.h"
#include "vork/settings/gui/window_frame.h"

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/toplevel.h>

#include <cctype>
#include <string>
#include <utility>

#include <dlfcn.h>

namespace editor {

namespace {

// The frames' tab strip on the toolkit that shows child frames as tabs: more tabs than its width
// holds scroll instead of asking for more room than the window has (which the toolkit reports as a
// fault at each drawing).
void MakeTabStripScrollable(wxWindow* client)
{
    using SetFlag = void (*)(void*, int);
    static const SetFlag scrollable = reinterpret_cast<SetFlag>(dlsym(RTLD_DEFAULT, "gtk_notebook_set_scrollable"));
    if (client && client->GetHandle() && scrollable)
        scrollable(client->GetHandle(), 1);
}

// The toolkit lays out a window's pending size changes at its next frame; a paint forced before
// that draws what is not yet placed (a new tab of the frames' tab strip with a negative size).
void LayOutPendingNow(wxWindow* top)
{
    using CheckResize = void (*)(void*);
    static const CheckResize checkResize
        = reinterpret_cast<CheckResize>(dlsym(RTLD_DEFAULT, "gtk_container_check_resize"));
    if (top && top->GetHandle() && checkResize)
        checkResize(top->GetHandle());
}

/// The title a tab shows: a long one keeps its start and its end around "...".
wxString TabTitle(const wxString& title)
{
    constexpr std::size_t kLongestTabTitle = 40;
    if (title.length() <= kLongestTabTitle)
        return title;
    const std::size_t kept = kLongestTabTitle - 3;
    return title.Left(kept / 2) + "..." + title.Right(kept - kept / 2);
}

wxMenu* CreateFrameMenu(const std::vector<CMenuItem>& items)
{
    auto* menu = new wxMenu;
    for (const CMenuItem& item : items) {
        if (item.separator)
            menu->AppendSeparator();
        else if (item.popup)
            menu->AppendSubMenu(CreateFrameMenu(item.items), wxString::FromUTF8(item.text));
        else if (item.checkable)
            menu->AppendCheckItem(ToToolkitId(item.id), wxString::FromUTF8(item.text));
        else
            menu->Append(ToToolkitId(item.id), wxString::FromUTF8(item.text));
    }
    return menu;
}

int AcceleratorKeyCode(const std::string& key)
{
    if (key.size() == 1)
        return static_cast<unsigned char>(key[0]);
    if (key[0] == 'F' && key.size() <= 3 && std::isdigit(static_cast<unsigned char>(key[1])))
        return WXK_F1 + std::stoi(key.substr(1)) - 1;
    static const std::pair<const char*, int> named[] = { { "Back", WXK_BACK }, { "Delete", WXK_DELETE },
        { "Insert", WXK_INSERT }, { "Return", WXK_RETURN }, { "Escape", WXK_ESCAPE }, { "Tab", WXK_TAB },
        { "Space", WXK_SPACE }, { "Home", WXK_HOME }, { "End", WXK_END }, { "Left", WXK_LEFT },
        { "Right", WXK_RIGHT }, { "Up", WXK_UP }, { "Down", WXK_DOWN } };
    for (const auto& entry : named)
        if (key == entry.first)
            return entry.second;
    return 0;
}

} // namespace

void UpdateWindowNow(wxWindow& window)
{
    if (!window.IsShownOnScreen())
        return;
    LayOutPendingNow(wxGetTopLevelParent(&window));
    window.Update();
}

wxMenuBar* CreateMenuBar(const CMenuTemplate& menu)
{
    auto* bar = new wxMenuBar;
    for (const CMenuItem& popup : menu.items)
        if (popup.popup)
            bar->Append(CreateFrameMenu(popup.items), wxString::FromUTF8(popup.text));
    return bar;
}

wxAcceleratorTable CreateAcceleratorTable(const std::vector<CAccelEntry>& entries)
{
    std::vector<wxAcceleratorEntry> table;
    for (const CAccelEntry& entry : entries) {
        const int code = AcceleratorKeyCode(entry.key);
        if (code == 0)
            continue;
        int flags = wxACCEL_NORMAL;
        if (entry.modifiers & CAccelEntry::Ctrl)
            flags |= wxACCEL_CTRL;
        if (entry.modifiers & CAccelEntry::Alt)
            flags |= wxACCEL_ALT;
        if (entry.modifiers & CAccelEntry::Shift)
            flags |= wxACCEL_SHIFT;
        table.emplace_back(flags, code, ToToolkitId(entry.id));
    }
    return wxAcceleratorTable(static_cast<int>(table.size()), table.data());
}

int FindMenuItemByText(const wxMenu& menu, const std::string& text)
{
    int position = 0;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->GetItemLabel().utf8_string() == text)
            return position;
        ++position;
    }
    return -1;
}

int FindMenuItemById(const wxMenu& menu, unsigned id)
{
    int position = 0;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (!item->IsSeparator() && !item->IsSubMenu() && item->GetId() == ToToolkitId(id))
            return position;
        ++position;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------------

void CStatusBar::DoUpdateStatusText(int number)
{
    wxRect pane;
    if (GetFieldRect(number, pane))
        RefreshRect(pane);
    else
        Refresh();
}

bool CStatusBar::Create(wxWindow* parent, long style, unsigned id)
{
    mId = id;
    return wxStatusBar::Create(parent, wxID_ANY, style);
}

bool CStatusBar::SetIndicators(const std::vector<unsigned>& ids)
{
    if (ids.empty())
        return false;
    mIndicators = ids;
    mWidths.assign(ids.size(), 80);
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == 0)
            mWidths[i] = -1;
    SetFieldsCount(static_cast<int>(ids.size()), mWidths.data());
    return true;
}

void CStatusBar::SetPaneWidth(int index, int width)
{
    if (index < 0 || index >= static_cast<int>(mWidths.size()) || mIndicators[static_cast<std::size_t>(index)] == 0)
        return;
    mWidths[static_cast<std::size_t>(index)] = width;
    SetStatusWidths(static_cast<int>(mWidths.size()), mWidths.data());
}

int CStatusBar::CommandToIndex(unsigned id) const
{
    for (std::size_t i = 0; i < mIndicators.size(); ++i)
        if (mIndicators[i] == id)
            return static_cast<int>(i);
    return -1;
}

void CStatusBar::SetPaneText(int index, const std::string& text)
{
    if (index >= 0 && index < GetFieldsCount())
        SetStatusText(wxString::FromUTF8(text), index);
}

std::string CStatusBar::GetPaneText(int index) const
{
    if (index < 0 || index >= GetFieldsCount())
        return {};
    return GetStatusText(index).utf8_string();
}

// ---------------------------------------------------------------------------------------------------

bool CSplitterWnd::CreateStatic(wxWindow* parent, int rows, int cols, long style, unsigned id)
{
    if (rows != 1 || cols != 2)
        return false;
    mId = id;
    return wxSplitterWindow::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
}

bool CSplitterWnd::CreateView(int row, int col, const std::function<wxWindow*(wxWindow* parent)>& maker, wxSize size)
{
    if (row != 0 || col < 0 || col > 1 || mPanes[col] || !maker)
        return false;
    wxWindow* pane = maker(this);
    if (!pane)
        return false;
    mPanes[col] = pane;
    if (col == 0)
        mFirstWidth = size.x;
    if (mPanes[0] && mPanes[1]) {
        SetMinimumPaneSize(1);
        SplitVertically(mPanes[0], mPanes[1], mFirstWidth);
    } else {
        Initialize(pane);
    }
    return true;
}

wxWindow* CSplitterWnd::GetPane(int row, int col) const
{
    if (row != 0 || col < 0 || col > 1)
        return nullptr;
    return mPanes[col];
}

int CSplitterWnd::GetColumnWidth(int col) const
{
    if (col < 0 || col > 1 || !mPanes[col])
        return 0;
    if (col == 0 && IsSplit())
        return GetSashPosition();
    return mPanes[col]->GetSize().x;
}

// ---------------------------------------------------------------------------------------------------

void CFrameAttributes::Watch(wxWindow& frame)
{
    frame.Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        mKept.reset();
        event.Skip();
    });
    frame.Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
        mKept.reset();
        event.Skip();
    });
}

wxVisualAttributes CFrameAttributes::Get(const std::function<wxVisualAttributes()>& compute) const
{
    if (!mKept)
        mKept = compute();
    return *mKept;
}

// ---------------------------------------------------------------------------------------------------

bool CMDIFrameWnd::Create(
    wxDocManager* manager, const std::string& title, const wxPoint& pos, const wxSize& size, long style)
{
    mAppTitle = title;
    mDefaultAttributes.Watch(*this);
    if (!wxDocMDIParentFrame::Create(manager, nullptr, wxID_ANY, wxString::FromUTF8(title), pos, size, style))
        return false;
    // The rectangle is the outer one, with the window manager's frame: the frame is learnt now, so
    // that the window shows at once where and as large as it was put.
    if (pos.IsFullySpecified() && size.IsFullySpecified())
        vork::setOuterRect(this, wxRect(pos, size));
    else
        vork::frameEdges(this);
    MakeTabStripScrollable(GetClientWindow());
    Bind(wxEVT_MENU, &CMDIFrameWnd::OnMenuCommand, this);
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) {
        CWinApp* app = CWinApp::GetCurrent();
        if (!app || !app->OnUpdateCommand(FromToolkitId(event.GetId()), event))
            event.Skip();
    });
    return true;
}

void CMDIFrameWnd::OnMenuCommand(wxCommandEvent& event)
{
    CWinApp* app = CWinApp::GetCurrent();
    if (app && app->OnCommand(FromToolkitId(event.GetId())))
        return;
    event.Skip();
}

wxVisualAttributes CMDIFrameWnd::GetDefaultAttributes() const
{
    return mDefaultAttributes.Get([this] { return wxDocMDIParentFrame::GetDefaultAttributes(); });
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    return dynamic_cast<CMDIChildWnd*>(GetActiveChild());
}

CDocumentHolder* CMDIFrameWnd::GetActiveDocument() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

void CMDIFrameWnd::UpdateFrameTitleForDocument(const std::string& title)
{
    if (title.empty())
        SetTitle(wxString::FromUTF8(mAppTitle));
    else
        SetTitle(wxString::FromUTF8(mAppTitle + " - " + title));
}

void CMDIFrameWnd::OnUpdateFrameTitle(bool addToTitle)
{
    if (!mAddToTitle)
        return;
    CDocumentHolder* document = GetActiveDocument();
    if (addToTitle && document)
        UpdateFrameTitleForDocument(document->Document().GetTitle());
    else
        UpdateFrameTitleForDocument({});
}

// ---------------------------------------------------------------------------------------------------

namespace {
constexpr int kLeastViewSide = 80;
} // namespace

CMDIChildWnd::~CMDIChildWnd()
{
    // Destroyed directly (not closed): its view goes with it.
    if (wxView* view = GetView()) {
        SetView(nullptr);
        view->SetDocChildFrame(nullptr);
        delete view;
    }
}

wxVisualAttributes CMDIChildWnd::GetDefaultAttributes() const
{
    return mDefaultAttributes.Get([this] { return wxDocMDIChildFrame::GetDefaultAttributes(); });
}

bool CMDIChildWnd::LoadFrame(unsigned resourceId, CMDIFrameWnd* parent, CCreateContext& context, long style)
{
    wxPoint pos = wxDefaultPosition;
    wxSize size = wxDefaultSize;
    PreCreateWindow(pos, size, style);
    std::string title;
    if (context.newDocTemplate)
        context.newDocTemplate->GetDocString(title, CDocTemplate::windowTitle);
    mDefaultAttributes.Watch(*this);
    if (!wxDocMDIChildFrame::Create(context.currentDoc, nullptr, parent, wxID_ANY, wxString::FromUTF8(title), pos,
            size, style))
        return false;
    mTitle = wxString::FromUTF8(title);
    mResourceId = resourceId;
    if (context.newDocTemplate && context.newDocTemplate->GetMenuTemplate()) {
        SetMenuBar(CreateMenuBar(*context.newDocTemplate->GetMenuTemplate()));
        mHasMenu = true;
    }
    if (context.newDocTemplate && context.newDocTemplate->GetAccelerators())
        SetAcceleratorTable(CreateAcceleratorTable(*context.newDocTemplate->GetAccelerators()));
    Bind(wxEVT_MENU, &CMDIChildWnd::OnCommand, this);
    if (!OnCreate(context) || !OnCreateClient(context)) {
        if (wxView* view = GetView()) {
            SetView(nullptr);
            view->SetDocChildFrame(nullptr);
            delete view;
        }
        Destroy();
        return false;
    }
    GiveClientTheRoom();
    // Every frame has a view, so the document's frames end with it.
    if (!GetView() && context.currentDoc)
        AddWindowView(nullptr, *context.currentDoc, true);
    return true;
}

CWindowView* CMDIChildWnd::AddWindowView(wxWindow* window, CDocumentHolder& document, bool active)
{
    auto* view = new CWindowView;
    view->SetWindow(window);
    view->SetDocument(&document);
    if (active || !GetView()) {
        SetView(view);
        view->SetDocChildFrame(this);
    } else {
        view->SetFrame(this);
    }
    return view;
}

bool CMDIChildWnd::OnCreateClient(CCreateContext& context)
{
    if (!context.newDocTemplate || !context.newDocTemplate->GetViewMaker() || !context.currentDoc)
        return true;
    wxWindow* window = context.newDocTemplate->GetViewMaker()(this, *context.currentDoc);
    if (!window)
        return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(window, 1, wxEXPAND);
    SetSizer(sizer);
    GiveViewTheRoom(window);
    AddWindowView(window, *context.currentDoc, true);
    return true;
}

CDocumentHolder* CMDIChildWnd::GetActiveDocument() const
{
    return dynamic_cast<CDocumentHolder*>(GetDocument());
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // On some toolkits a child frame's window parent is the frames' client area, not the main window.
    return dynamic_cast<CMDIFrameWnd*>(GetMDIParent());
}

void CMDIChildWnd::OnUpdateFrameTitle(bool addToTitle)
{
    if (!mAddToTitle)
        return;
    CDocumentHolder* document = GetActiveDocument();
    if (addToTitle && document)
        SetTitle(wxString::FromUTF8(document->Document().GetTitle()));
}

void CMDIChildWnd::OnCommand(wxCommandEvent& event)
{
    if (CDocumentHolder* document = GetActiveDocument())
        if (document->Document().OnCmdMsg(FromToolkitId(event.GetId()), 0, nullptr, nullptr))
            return;
    event.Skip();
}

void CMDIChildWnd::GiveViewTheRoom(wxWindow* window)
{
    // A new frame is laid out at the toolkit's small default size before it gets its place, and
    // scroll bars drawn in less room than their arrows take are a fault of the toolkit's drawing:
    // the view starts with the room the frames have, its panes first (the toolkit places a window's
    // children as soon as the window moves), and the frame lays out nothing in less room (Layout).
    CMDIFrameWnd* mdi = GetMDIFrame();
    wxWindow* client = mdi ? mdi->GetClientWindow() : nullptr;
    if (!window || !client)
        return;
    const wxSize room = client->GetClientSize();
    if (room.x <= kLeastViewSide || room.y <= kLeastViewSide)
        return;
    if (wxSizer* inner = window->GetSizer())
        inner->SetDimension(wxPoint(0, 0), room);
    for (wxWindow* child : window->GetChildren())
        if (auto* splitter = dynamic_cast<wxSplitterWindow*>(child))
            splitter->SizeWindows();
    window->SetSize(room);
}

void CMDIChildWnd::GiveClientTheRoom()
{
    // Whatever a frame made its client of (a view and its status line, a frame of its own kind),
    // its windows start with their share of the frames' room, not the toolkit's default size.
    CMDIFrameWnd* mdi = GetMDIFrame();
    wxWindow* client = mdi ? mdi->GetClientWindow() : nullptr;
    wxSizer* sizer = GetSizer();
    if (!client || !sizer)
        return;
    const wxSize room = client->GetClientSize();
    if (room.x <= kLeastViewSide || room.y <= kLeastViewSide)
        return;
    sizer->SetDimension(wxPoint(0, 0), room);
}

bool CMDIChildWnd::Layout()
{
    const wxSize client = GetClientSize();
    const wxSize least = FromDIP(wxSize(kLeastViewSide, kLeastViewSide));
    if (client.x < least.x || client.y < least.y)
        return false;
    return wxDocMDIChildFrame::Layout();
}

void CMDIChildWnd::SetTitle(const wxString& title)
{
    mTitle = title;
    // The toolkit shows the title as the frame's tab: a tab wider than the strip would make the strip
    // ask for more room than the window has.
    wxDocMDIChildFrame::SetTitle(TabTitle(title));
}

wxString CMDIChildWnd::GetTitle() const
{
    return mTitle;
}

bool CMDIChildWnd::Destroy()
{
    if (!mDestroyed) {
        mDestroyed = true;
        OnDestroy();
    }
    return wxDocMDIChildFrame::Destroy();
}

} // namespace editor
