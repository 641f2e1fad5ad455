/*
 * Opens difference windows, either for two databases or for two objects of one database. Both ways
 * go through OpenDiffFrame, which lends the difference-list template a function that builds the
 * window for a single opening. The window holds an information pane above the difference list, and
 * the frame finds them again by searching its children. Once the frame exists the caller sets the
 * title and the names of the two sides, then fills the list. The frame passes the list's menu
 * commands to it ahead of the document's routing.
 */
#include "editor/app/open_comparison.h"

#include "editor/app/diff_frame.h"
#include "editor/app/editor_app.h"

#include "editor/compare/diff_kinds.h"
#include "editor/compare/diff_side.h"
#include "editor/compare/gui/diff_list_view.h"
#include "editor/compare/gui/info_pane.h"
#include "editor/data/data_ad.h"
#include "editor/document/sgb_document.h"
#include "editor/strings/res_string.h"

#include "mfc/menu_resource.h"

#include <wx/event.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace editor {

namespace {

// The pane and the list of one frame. A reference the document keeps for this window is let go
// with it.
class VSgbDiffListWindow : public wxPanel
{
public:
    VSgbDiffListWindow(wxWindow* parent, VSgbDatabaseDocument& data, VSgbDatabaseDocument& reference)
        : wxPanel(parent, wxID_ANY)
        , mData(data)
        , mReference(reference)
    {
        // The pane is made first because the list is given a pointer to it. Both are children of
        // this panel and are destroyed with it.
        mPane = new VSgbDiffListViewDialog(this);
        mView = new VSgbDiffListView(this, data, reference);
        mView->SetInfoPane(mPane);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(mPane, 0, wxEXPAND);
        sizer->Add(mView, 1, wxEXPAND);
        SetSizer(sizer);
    }
    // The explicit DestroyChildren matters: left to the base class, the children would go only
    // after this body, when the reference had already been released.
    ~VSgbDiffListWindow() override
    {
        // The list's records hold the reference's objects: the list goes first.
        DestroyChildren();
        mData.ReleaseComparedDocument(mReference);
    }
    VSgbDiffListView* View() const { return mView; }
    VSgbDiffListViewDialog* Pane() const { return mPane; }

private:
    // Held by reference, so both documents must still exist when the destructor runs. In a
    // comparison of two objects they are the same document.
    VSgbDatabaseDocument& mData;
    VSgbDatabaseDocument& mReference;
    VSgbDiffListViewDialog* mPane = nullptr;
    VSgbDiffListView* mView = nullptr;
};

// A frame of the difference-list template on the document with the window the maker makes.
VSgbDiffListFrame* OpenDiffFrame(VSgbDatabaseDocument& document, CDocTemplate::ViewMaker maker)
{
    // Returns null or a frame that surely has a difference list, so callers use GetDiffListView
    // without a test.
    auto* app = dynamic_cast<VSgbEditorApp*>(CWinApp::GetCurrent());
    CDocumentHolder* holder = HolderOfDocument(document);
    if (!app || !holder)
        return nullptr;
    VSgbDocTemplate* docTemplate = app->GetDiffListDocTemplate();
    docTemplate->SetViewMaker(std::move(maker));
    CMDIChildWnd* frame = docTemplate->OpenAnotherFrame(holder);
    // The makers capture their caller's locals by reference, so none may stay in the template
    // after the call.
    docTemplate->SetViewMaker({});
    auto* diffFrame = dynamic_cast<VSgbDiffListFrame*>(frame);
    // A frame of another type, or one whose window was not made, is of no use here; Close(true)
    // closes it without allowing a veto.
    if (frame && (!diffFrame || !diffFrame->GetDiffListView())) {
        frame->Close(true);
        return nullptr;
    }
    return diffFrame;
}

} // namespace

wxWindow* CreateDiffListWindow(wxWindow* parent, VSgbDatabaseDocument& data, VSgbDatabaseDocument& reference)
{
    // The openers set a title of their own, so the document's title is not to be added to it. A
    // parent that is no child frame is left alone.
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(parent))
        frame->SetAddToTitleStyle(false);
    return new VSgbDiffListWindow(parent, data, reference);
}

CMDIChildWnd* VSgbDiffListFrame::Make(CCreateContext& context)
{
    CWinApp* app = CWinApp::GetCurrent();
    if (!app || !app->m_pMainWnd)
        return nullptr;
    auto* frame = new VSgbDiffListFrame;
    if (!frame->LoadFrame(context.newDocTemplate ? context.newDocTemplate->GetResourceId() : 0, app->m_pMainWnd,
            context, wxDEFAULT_FRAME_STYLE))
        return nullptr;
    return frame;
}

// Both handlers in OnCreate filter with this list. A new command of the difference list must be
// added here, or it passes on to the document.
bool VSgbDiffListFrame::IsDiffListCommand(unsigned id)
{
    switch (id) {
    case VSgbDiffListView::ID_COMPARE:
    case VSgbDiffListView::ID_BACK:
    case VSgbDiffListView::ID_COPY_ATTR_VALUE:
    case VSgbDiffListView::ID_COPY_OBJECT:
    case VSgbDiffListView::ID_COPY_HIERARCHY:
    case VSgbDiffListView::ID_SHOW_DIFF_ONLY:
    case VSgbDiffListView::ID_UNDO: return true;
    default: return false;
    }
}

// Searched anew on each call, not kept in a member, so the result is null before the window exists
// and needs no reset when it goes.
VSgbDiffListView* VSgbDiffListFrame::GetDiffListView() const
{
    for (wxWindow* child : GetChildren())
        if (auto* window = dynamic_cast<VSgbDiffListWindow*>(child))
            return window->View();
    return nullptr;
}

VSgbDiffListViewDialog* VSgbDiffListFrame::GetInfoPane() const
{
    for (wxWindow* child : GetChildren())
        if (auto* window = dynamic_cast<VSgbDiffListWindow*>(child))
            return window->Pane();
    return nullptr;
}

bool VSgbDiffListFrame::OnCreate(CCreateContext& context)
{
    if (!VSgbChildWnd::OnCreate(context))
        return false;
    // Bound after the frame's own routing to the document, so the list sees its commands first.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        const unsigned id = FromToolkitId(event.GetId());
        VSgbDiffListView* view = GetDiffListView();
        // The list is given the editor's number, not the toolkit's id. Returning without Skip ends
        // the event here, so the document does not act on the same command too.
        if (view && IsDiffListCommand(id)) {
            view->OnCommand(static_cast<int>(id));
            return;
        }
        event.Skip();
    });
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const unsigned id = FromToolkitId(event.GetId());
        VSgbDiffListView* view = GetDiffListView();
        // Skipping leaves the enabled state of other commands to the handlers bound earlier.
        if (!view || !IsDiffListCommand(id)) {
            event.Skip();
            return;
        }
        event.Enable(view->IsCommandEnabled(static_cast<int>(id)));
        // Of these commands only this one shows a check mark.
        if (id == VSgbDiffListView::ID_SHOW_DIFF_ONLY)
            event.Check(view->IsCommandChecked(static_cast<int>(id)));
    });
    return true;
}

CMDIChildWnd* OpenDatabaseComparison(VSgbDatabaseDocument& document, VSgbDatabaseDocument& other,
    const std::string& first, const std::string& second)
{
    VSgbDiffListFrame* frame = OpenDiffFrame(document, [&](wxWindow* parent, CDocumentHolder&) -> wxWindow* {
        return CreateDiffListWindow(parent, document, other);
    });
    if (!frame) {
        wxBell();
        return nullptr;
    }
    // With first "a.dbc" and second "b.dbc" the title reads "Difference a.dbc - b.dbc". The names
    // go in as given; a document's title stands in for an empty one only in the names of the sides
    // below.
    std::string title = VResString(33408).Arg(first).str();
    if (!second.empty())
        title += " - " + second;
    frame->SetTitle(wxString::FromUTF8(title));
    VSgbDiffListView* view = frame->GetDiffListView();
    view->ShowDatabases();
    view->SetDatabaseName(first.empty() ? document.GetTitle() : first);
    view->SetReferenceName(second.empty() ? other.GetTitle() : second);
    view->FillList();
    return frame;
}

void OpenComparison(VSgbDatabaseDocument& document, VSgbDatabaseDocument& other, const std::string& first,
    const std::string& second)
{
    // The same opening for callers that need no frame back; a failure shows only as the beep.
    OpenDatabaseComparison(document, other, first, second);
}

CMDIChildWnd* OpenObjectComparison(VSgbDatabaseDocument& document, VDataAdRoot& first, VDataAdRoot& second)
{
    // Both sides are the one document, so the frame comes first and the objects are compared
    // afterwards through the view.
    VSgbDiffListFrame* frame = OpenDiffFrame(document, [&](wxWindow* parent, CDocumentHolder&) -> wxWindow* {
        return CreateDiffListWindow(parent, document, document);
    });
    if (!frame) {
        wxBell();
        return nullptr;
    }
    VSgbDiffListView* view = frame->GetDiffListView();
    // The type of the first object is used for both sides, so the two should be of the same type.
    const int kind = first.GetObjectType();
    auto record = CreateComparison(std::make_unique<VSgbDiffSide>(kind, document, &first),
        std::make_unique<VSgbDiffSide>(kind, document, &second), view->GetContext());
    // The record needs the context of the view, so a comparison that cannot be made is known only
    // once the frame is open, and the frame has to be closed again.
    if (!record) {
        frame->Close(true);
        wxBell();
        return nullptr;
    }
    const std::string names = first.GetName() + ", " + second.GetName();
    frame->SetTitle(wxString::FromUTF8(VResString(33409).Arg(names).str()));
    // Both objects come from this document, so both sides carry its path; the title tells the
    // objects apart.
    view->SetDatabaseName(document.GetPathName());
    view->SetReferenceName(document.GetPathName());
    // The record is moved into the view and must not be used here afterwards.
    view->ShowDiffData(std::move(record), "");
    return frame;
}

} // namespace editor
