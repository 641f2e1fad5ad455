#include "editor/explorer/gui/explorer_window.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/commands/document.h"
#include "editor/document/sgb_document.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "mfc/document.h"
#include "vork/widgets/splitter.h"

#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/mdi.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace editor {

namespace {

int gSplitterWidth = 200;

// Passes the document's updates to the explorer's tree, then its list.
// Ends the cell edit open in the list (its box, its choice or the grid's own editor) with the value it
// shows; false when none is open.
bool EndCellEditOf(VSgbExplListView& list)
{
    if (list.GetCellEditor() || list.GetCellChoice()) {
        list.FinishCellEdit(true);
        return true;
    }
    if (!list.editor())
        return false;
    list.endEdit(vork::CloseEditorAction::Commit);
    return true;
}

class VSgbExplorerUpdates : public CView
{
public:
    VSgbExplorerUpdates(VSgbExplTree& tree, VSgbExplListView& list)
        : mTree(tree)
        , mList(list)
    {
    }
    void OnUpdate(CView* /*sender*/, long /*kind*/, CObject* hint) override
    {
        wxBusyCursor wait;
        const auto* update = dynamic_cast<const VSgbUpdateHint*>(hint);
        mTree.Update(update);
        mList.Logic().OnUpdate(update);
    }
    void EndOpenEdit() override { EndCellEditOf(mList); }

private:
    VSgbExplTree& mTree;
    VSgbExplListView& mList;
};

// Passes the document's updates to a list window's list.
class VSgbListWindowUpdates : public CView
{
public:
    explicit VSgbListWindowUpdates(VSgbExplListView& list)
        : mList(list)
    {
    }
    void OnUpdate(CView* /*sender*/, long /*kind*/, CObject* hint) override
    {
        wxBusyCursor wait;
        mList.Logic().OnUpdate(dynamic_cast<const VSgbUpdateHint*>(hint));
    }
    void EndOpenEdit() override { EndCellEditOf(mList); }

private:
    VSgbExplListView& mList;
};

// The frame a list window sits in: the nearest MDI child or top-level window above it.
wxWindow* ListFrameOf(wxWindow* window)
{
    for (wxWindow* parent = window ? window->GetParent() : nullptr; parent; parent = parent->GetParent())
        if (dynamic_cast<wxMDIChildFrameBase*>(parent) || parent->IsTopLevel())
            return parent;
    return nullptr;
}

// Once the window is shown, the keyboard works in its list (in the tree while the list is empty).
void FocusListWhenShown(wxWindow* owner, VSgbExplListView* list, wxWindow* fallback)
{
    owner->CallAfter([owner, list, fallback] {
        // a window the user opened meanwhile (a sheet over the program) keeps the keyboard
        wxWindow* top = wxGetTopLevelParent(owner);
        if (!owner->IsShownOnScreen() || !top || !top->IsEnabled())
            return;
        if (list->GetItemCount() > 0 || !fallback)
            list->viewport()->SetFocus();
        else
            fallback->SetFocus();
    });
}

// The list of a list frame.
class VSgbExplListWindow : public wxPanel
{
public:
    VSgbExplListWindow(wxWindow* parent, VSgbDatabaseDocument& document)
        : wxPanel(parent, wxID_ANY)
        , mDocument(document)
    {
        mList = new VSgbExplListView(this);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(mList, 1, wxEXPAND);
        SetSizer(sizer);
        mList->Logic().SetShowsCaption(false);
        mList->Logic().onTitle = [this](const std::string& title) {
            // The list's own frame, an MDI child, takes the title; the program's main window keeps
            // its caption.
            if (wxWindow* frame = ListFrameOf(this))
                frame->SetLabel(wxString::FromUTF8(title));
        };
        mUpdates = std::make_unique<VSgbListWindowUpdates>(*mList);
        document.AddView(*mUpdates);
        FocusListWhenShown(this, mList, nullptr);
    }
    ~VSgbExplListWindow() override
    {
        if (mUpdates->GetDocument()) {
            mDocument.RemoveView(*mUpdates);
            mList->Logic().SaveColumnWidths();
        }
        mList->Logic().onTitle = nullptr;
    }
    VSgbExplList& List() const { return mList->Logic(); }
    VSgbExplListView& ListView() const { return *mList; }

private:
    VSgbDatabaseDocument& mDocument;
    VSgbExplListView* mList = nullptr;
    std::unique_ptr<CView> mUpdates;
};

} // namespace

std::string ExplorerTitle()
{
    return VResString(33312).str();
}

int GetExplorerSplitterWidth()
{
    return gSplitterWidth;
}

void SetExplorerSplitterWidth(int width)
{
    gSplitterWidth = width;
}

wxWindow* CreateExplorerWindow(wxWindow* parent, VSgbDatabaseDocument& document)
{
    return new VSgbExplorerWindow(parent, document);
}

VSgbExplorerList* CreateExplorerListWindow(wxWindow* parent, VSgbDatabaseDocument& document, wxWindow** window)
{
    auto* made = new VSgbExplListWindow(parent, document);
    if (window)
        *window = made;
    return &made->List();
}

VSgbExplorerWindow::VSgbExplorerWindow(wxWindow* parent, VSgbDatabaseDocument& document)
    : wxPanel(parent, wxID_ANY)
    , mDocument(document)
{
    const int width = GetExplorerSplitterWidth();
    mSplitter = new vork::gui::wx::SashSplitter(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
    mSplitter->SetMinimumPaneSize(1);
    mTreeView = new VSgbExplTreeView(mSplitter);
    mListView = new VSgbExplListView(mSplitter);
    mSplitter->SplitVertically(mTreeView, mListView, width);
    // Made before its frame has a size, the splitter would clamp the sash to the few pixels it has
    // then: the tree gets its width once the splitter first has room for it and a list beside it.
    mSplitter->Bind(wxEVT_SIZE, [this, width](wxSizeEvent& event) {
        event.Skip();
        constexpr int kLeastList = 40;
        if (mSashPlaced || event.GetSize().GetWidth() < width + kLeastList)
            return;
        mSashPlaced = true;
        CallAfter([this, width] {
            if (mSplitter->IsSplit())
                mSplitter->SetSashPosition(width);
        });
    });
    mCaption = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mSplitter, 1, wxEXPAND);
    sizer->Add(mCaption, 0, wxEXPAND | wxALL, 2);
    SetSizer(sizer);

    mListView->Logic().onCaption = [this](const std::string& caption) { mCaption->SetLabel(wxString::FromUTF8(caption)); };
    mTree = std::make_unique<VSgbExplTree>(*mTreeView, document);
    mTreeCommands = std::make_unique<VSgbExplTreeCommands>(*mTree);
    mTreeView->SetCommands(mTreeCommands.get());
    mListView->Commands().treeSelection = [this] { return mTree ? mTree->GetSelectedViewData() : nullptr; };
    mTreeView->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        mListActive = false;
        event.Skip();
    });
    mListView->viewport()->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        mListActive = true;
        event.Skip();
    });
    // Another tree item shows other rows: an edit still open in the list is kept first.
    mTreeView->Bind(wxEVT_TREE_SEL_CHANGING, [this](wxTreeEvent& event) {
        mListView->FinishCellEdit(true);
        event.Skip();
    });
    // Tab and Shift+Tab go from one pane to the other (the list's cell editor keeps its own Tab).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_TAB || (event.GetModifiers() & ~wxMOD_SHIFT) != 0) {
            event.Skip();
            return;
        }
        wxWindow* focus = wxWindow::FindFocus();
        if (focus == mTreeView) {
            // The list shows where its keyboard is (its rows have no focus mark of their own): with no
            // row selected, the first row is focused and selected.
            if (mListView->GetSelectedCount() == 0 && mListView->GetItemCount() > 0)
                mListView->SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
            mListView->viewport()->SetFocus();
            mListView->viewport()->Refresh(false);
        } else if (focus == mListView->viewport() || focus == mListView) {
            mTreeView->SetFocus();
        } else {
            event.Skip();
        }
    });
    mTree->showInList = [this](VSgbViewDataRoot& viewData) { ShowObjectInList(viewData); };
    {
        wxBusyCursor wait;
        mTree->Build();
        mTree->RestoreState(GetAppProfileString("Explorer", "TreeState", ""));
    }
    mUpdates = std::make_unique<VSgbExplorerUpdates>(*mTree, *mListView);
    document.AddView(*mUpdates);
    FocusListWhenShown(this, mListView, mTreeView);
}

VSgbExplorerWindow::~VSgbExplorerWindow()
{
    WriteAppProfileString("Explorer", "TreeState", mTree->SaveState());
    // The document outlives its windows; one that went first left nothing to tell.
    if (mUpdates->GetDocument()) {
        mDocument.RemoveView(*mUpdates);
        mListView->Logic().SaveColumnWidths();
    }
    mTreeView->SetCommands(nullptr);
    mListView->Commands().treeSelection = nullptr;
    mTreeCommands.reset();
    mTree.reset();
}

bool VSgbExplorerWindow::RouteCommand(unsigned command)
{
    // The active pane takes its commands, the plug-ins' range among them, before anyone else.
    // A command its update disables is taken and does nothing (accelerators reach disabled items).
    // A cell edit still open ends first, with its value, as the focus leaving it would end it.
    mListView->FinishCellEdit(true);
    if (mListActive) {
        if (!mListView->Commands().Handles(command))
            return false;
        if (mListView->Commands().IsEnabled(command).value_or(true))
            mListView->Commands().Execute(command);
        return true;
    }
    if (!mTreeCommands->Handles(command))
        return false;
    if (mTreeCommands->IsEnabled(command).value_or(true))
        mTreeCommands->Execute(command);
    return true;
}

std::optional<bool> VSgbExplorerWindow::CommandState(unsigned command)
{
    if (mListActive)
        return mListView->Commands().Handles(command) ? mListView->Commands().IsEnabled(command) : std::nullopt;
    return mTreeCommands->Handles(command) ? mTreeCommands->IsEnabled(command) : std::nullopt;
}

bool EndExplorerCellEdit(wxWindow* window)
{
    VSgbExplListView* list = nullptr;
    if (auto* explorer = dynamic_cast<VSgbExplorerWindow*>(window))
        list = &explorer->ListView();
    else if (auto* listWindow = dynamic_cast<VSgbExplListWindow*>(window))
        list = &listWindow->ListView();
    return list && EndCellEditOf(*list);
}

bool RouteExplorerCommand(wxWindow* window, unsigned command)
{
    if (auto* explorer = dynamic_cast<VSgbExplorerWindow*>(window))
        return explorer->RouteCommand(command);
    if (auto* list = dynamic_cast<VSgbExplListWindow*>(window)) {
        // as in the explorer: a cell edit still open ends first, with its value
        list->ListView().FinishCellEdit(true);
        if (!list->ListView().Commands().Handles(command))
            return false;
        if (list->ListView().Commands().IsEnabled(command).value_or(true))
            list->ListView().Commands().Execute(command);
        return true;
    }
    return false;
}

std::optional<bool> ExplorerCommandState(wxWindow* window, unsigned command, bool& routed)
{
    routed = false;
    if (auto* explorer = dynamic_cast<VSgbExplorerWindow*>(window)) {
        routed = explorer->IsListActive() ? explorer->ListView().Commands().Handles(command)
                                          : explorer->TreeCommands().Handles(command);
        return routed ? explorer->CommandState(command) : std::nullopt;
    }
    if (auto* list = dynamic_cast<VSgbExplListWindow*>(window)) {
        routed = list->ListView().Commands().Handles(command);
        return routed ? list->ListView().Commands().IsEnabled(command) : std::nullopt;
    }
    return std::nullopt;
}

std::string VSgbExplorerWindow::GetListCaption() const
{
    return mCaption->GetLabel().utf8_string();
}

void VSgbExplorerWindow::ShowObjectInList(VSgbViewDataRoot& viewData)
{
    if (dynamic_cast<VValueDescriptionAd*>(&viewData.GetData()))
        return;
    mListView->FinishCellEdit(true);
    wxBusyCursor wait;
    viewData.FillListView(mListView->Logic(), nullptr);
}

} // namespace editor
