/*
 * Opens the two communication matrices as child frames. A Run function settles which networks to
 * show, and an Open function finds the matching document template and has it make a frame for the
 * document. The template offers no parameter for the networks, so they are parked in one shared
 * list just before the frame is made and emptied right after. OnCreateClient reads that list while
 * the frame is being built, so frames must be opened one at a time through these functions. The
 * J1939 frame adds a status line, plug-in callbacks and the forwarding of its menu commands to the
 * view.
 */
#include "editor/app/matrix_frames.h"

#include "editor/app/editor_app.h"

#include "editor/adapters/network_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/netsheets/network_selection_dialog.h"
#include "editor/matrix/com_matrix_view.h"
#include "editor/matrix/j1939_matrix_frame.h"
#include "editor/matrix/j1939_matrix_view.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/plugins/plugin_menu.h"

#include "mfc/menu_resource.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/utils.h>

#include <algorithm>
#include <utility>

namespace editor {

namespace {

// The parked list, shared by both kinds of matrix. It is empty except while OpenMatrixFrame is
// making a frame, so a frame made by any other route sees no networks unless SetNextMatrixNetworks
// was called first.
std::vector<VNetworkAd*>& NextMatrixNetworks()
{
    static std::vector<VNetworkAd*> networks;
    return networks;
}

CMDIChildWnd* OpenMatrixFrame(VSgbDocTemplate* docTemplate, VSgbDatabaseDocument& document,
    const std::vector<VNetworkAd*>& networks)
{
    // Without a template or a holder for the document nothing has been parked yet, so this early
    // return leaves no state behind.
    CDocumentHolder* holder = HolderOfDocument(document);
    if (!docTemplate || !holder)
        return nullptr;
    SetNextMatrixNetworks(networks);
    CMDIChildWnd* frame = docTemplate->OpenAnotherFrame(holder);
    // Cleared whether or not a frame came back; otherwise the next frame could pick up networks of
    // another document.
    SetNextMatrixNetworks({});
    return frame;
}

// Shared body of both Make functions. Returns null when there is no application or main window to
// be the parent, or when LoadFrame fails. A context without a template loads with resource id 0.
template <typename Frame> Frame* MakeMatrixFrame(CCreateContext& context)
{
    CWinApp* app = CWinApp::GetCurrent();
    if (!app || !app->m_pMainWnd)
        return nullptr;
    auto* frame = new Frame;
    if (!frame->LoadFrame(context.newDocTemplate ? context.newDocTemplate->GetResourceId() : 0, app->m_pMainWnd,
            context, wxDEFAULT_FRAME_STYLE))
        return nullptr;
    return frame;
}

/// Every network of the database, or, when the user is asked, the ones chosen; false after Cancel.
bool ChooseMatrixNetworks(
    VSgbDatabaseDocument& document, wxWindow* parent, bool ask, std::vector<VNetworkAd*>& networks)
{
    VSgbDataAdList<VNetworkAd>& list = document.GetDatabase().GetNetworkList();
    // Starts from the full list in either case: it is the result when nobody is asked, and the
    // choice offered when the dialog runs. After Cancel only the return value counts, not what the
    // vector holds.
    networks.assign(list.begin(), list.end());
    if (!ask)
        return true;
    VSgbNetworkSelectionDialog dialog(parent);
    dialog.SetNetworks(networks);
    if (dialog.DoModal() != IDOK)
        return false;
    dialog.GetChosenNetworks(networks);
    return true;
}

} // namespace

void SetNextMatrixNetworks(std::vector<VNetworkAd*> networks)
{
    NextMatrixNetworks() = std::move(networks);
}

// ---------------------------------------------------------------------------------------------------

CMDIChildWnd* VSgbComMatrixFrame::Make(CCreateContext& context)
{
    return MakeMatrixFrame<VSgbComMatrixFrame>(context);
}

bool VSgbComMatrixFrame::OnCreateClient(CCreateContext& context)
{
    // The document is checked before anything is created, so a context without a database document
    // fails with no view to undo.
    VSgbDatabaseDocument* document = DatabaseDocumentOf(context.currentDoc);
    if (!document)
        return false;
    mView = new VSgbComMatrixView(this, *document, NextMatrixNetworks());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mView, 1, wxEXPAND);
    SetSizer(sizer);
    AddWindowView(mView, *context.currentDoc, true);
    // Rebuilt on every update of the document; the first one here.
    mView->OnUpdate(nullptr, 0, nullptr);
    // The frame's title is to be the view's caption alone, so the automatic addition of the
    // document's title is switched off before the caption is set.
    SetAddToTitleStyle(false);
    SetTitle(wxString::FromUTF8(mView->GetCaption()));
    return true;
}

// ---------------------------------------------------------------------------------------------------

CMDIChildWnd* VSgbJ1939ComMatrixFrame::Make(CCreateContext& context)
{
    return MakeMatrixFrame<VSgbJ1939ComMatrixFrame>(context);
}

// Tries the id as it came first, then as an editor number: 40000 becomes 20000, while 32767 and
// below give -1 in place of a second candidate. An id in the plug-in range is returned as it is. A
// new command of the view has to be added to the array here, or the frame's menu will not reach
// the view with it.
int VSgbJ1939ComMatrixFrame::ViewCommandOf(int toolkitId)
{
    using View = VSgbJ1939ComMatrixTreeView;
    const int own[] = { View::kNewId, View::kEditNodeId, View::kEditMessageId, View::kNewInBranchId, View::kDeleteId,
        View::kOpenInNewWindowId, View::kObjectStatusId, View::kEditReferencedId, View::kMinimumWidthId,
        View::kOptimalWidthId, View::kAllMinimumWidthId, View::kAllOptimalWidthId, View::kDeleteWithSignalsId,
        View::kExportCsvId, View::kInsertLinkId, wxID_COPY, wxID_PASTE };
    const unsigned command = FromToolkitId(toolkitId);
    const int candidates[] = { toolkitId, command > 32767 ? static_cast<int>(command) - 20000 : -1 };
    for (int candidate : candidates) {
        for (int id : own)
            if (candidate == id)
                return id;
        if (candidate >= View::kFirstPlugInId && candidate <= View::kLastPlugInId)
            return candidate;
    }
    return 0;
}

// Creates the status bar and its icon, which OnCreateClient relies on: it places the bar in the
// sizer and hands both to the view's status callback.
bool VSgbJ1939ComMatrixFrame::OnCreate(CCreateContext& context)
{
    if (!VSgbChildWnd::OnCreate(context))
        return false;
    mStatusBar = new CStatusBar;
    if (!mStatusBar->Create(this, wxSTB_DEFAULT_STYLE, 59393) || !mStatusBar->SetIndicators({ 0 }))
        return false;
    mStatusIcon = new wxStaticBitmap(mStatusBar, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(16, 16));
    mStatusIcon->Hide();
    // The icon sits at the right end of the line, clear of the text and the size grip.
    mStatusBar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // The 16-pixel icon keeps 24 pixels free at the right: in a bar 400 wide and 24 high it
        // goes to x 360, y 4. A bar narrower than 40 pixels leaves it at x 0 instead of a negative
        // position.
        const wxSize size = mStatusBar->GetClientSize();
        mStatusIcon->Move(std::max(0, size.x - 16 - 24), std::max(0, (size.y - 16) / 2));
        // Skipped so that the status bar's own size handling still runs.
        event.Skip();
    });
    // The frame's menu commands of the matrix go to it, after the document's routing was bound.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        const int id = ViewCommandOf(event.GetId());
        // With no view yet, or an id that is not the matrix's, the event is skipped and goes on to
        // the handlers bound earlier, among them the document's routing.
        if (!mView || id == 0) {
            event.Skip();
            return;
        }
        // A new event is needed because the id may have been translated; the view is entered as
        // its source.
        wxCommandEvent forwarded(wxEVT_MENU, id);
        forwarded.SetEventObject(mView);
        mView->GetEventHandler()->ProcessEvent(forwarded);
    });
    return true;
}

bool VSgbJ1939ComMatrixFrame::OnCreateClient(CCreateContext& context)
{
    VSgbDatabaseDocument* document = DatabaseDocumentOf(context.currentDoc);
    if (!document)
        return false;
    mView = new VSgbJ1939ComMatrixTreeView(*document, NextMatrixNetworks());
    // The view is built in two steps and has no parent until Create succeeds, so after a failure
    // it is deleted here by hand. Resetting mView keeps the menu handler from using the deleted
    // view.
    if (!mView->Create(this, wxID_ANY)) {
        delete mView;
        mView = nullptr;
        return false;
    }
    mView->onStatus = [this](const std::string& text, int icon) {
        ShowJ1939MatrixStatus(*mStatusBar, mStatusIcon, text, icon);
    };
    // The three plug-in callbacks are set only under the editor's own application class. They
    // capture the manager by pointer, so it must outlive the view, and all three use the context
    // group, so that items added to a menu are run and enabled in that same group.
    if (auto* app = dynamic_cast<VSgbEditorApp*>(CWinApp::GetCurrent())) {
        VSgbPlugInManager* plugIns = &app->GetPlugInManager();
        mView->addPlugInItems = [plugIns](int objectType, VSgbMenu& menu) {
            plugIns->AddFeatureMenuItems(objectType, menu, VSgbPlugInManager::kContextGroup);
        };
        mView->runPlugInCommand = [plugIns](unsigned command, const std::vector<VDataAdRoot*>& objects,
                                      VSgbDatabaseDocument& document) {
            plugIns->ExecuteFeature(static_cast<int>(command), objects, document, VSgbPlugInManager::kContextGroup);
        };
        mView->isPlugInCommandEnabled = [plugIns](unsigned command, VSgbDatabaseDocument& document) {
            return plugIns->UpdateFeatureCommand(-2, static_cast<int>(command), document, VSgbPlugInManager::kContextGroup);
        };
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 gives the view all spare height; the status bar below it keeps its own.
    sizer->Add(mView, 1, wxEXPAND);
    sizer->Add(mStatusBar, 0, wxEXPAND);
    SetSizer(sizer);
    AddWindowView(mView, *context.currentDoc, true);
    SetAddToTitleStyle(false);
    SetTitle(wxString::FromUTF8(mView->GetCaption()));
    // Counterpart of OnDestroy, which saves the placement for the next opening.
    RestoreJ1939MatrixPlacement(*this);
    return true;
}

void VSgbJ1939ComMatrixFrame::OnDestroy()
{
    SaveJ1939MatrixPlacement(*this);
}

// ---------------------------------------------------------------------------------------------------

CMDIChildWnd* OpenComMatrix(VSgbDatabaseDocument& document, const std::vector<VNetworkAd*>& networks)
{
    auto* app = dynamic_cast<VSgbEditorApp*>(CWinApp::GetCurrent());
    // A missing editor application, template, holder or frame all end in the same null and one
    // beep.
    CMDIChildWnd* frame = app ? OpenMatrixFrame(app->GetComMatrixDocTemplate(), document, networks) : nullptr;
    if (!frame)
        wxBell();
    return frame;
}

CMDIChildWnd* OpenJ1939ComMatrix(VSgbDatabaseDocument& document, const std::vector<VNetworkAd*>& networks)
{
    auto* app = dynamic_cast<VSgbEditorApp*>(CWinApp::GetCurrent());
    CMDIChildWnd* frame = app ? OpenMatrixFrame(app->GetJ1939ComMatrixDocTemplate(), document, networks) : nullptr;
    if (!frame)
        wxBell();
    return frame;
}

CMDIChildWnd* RunComMatrixCommand(VSgbDatabaseDocument& document, wxWindow* parent)
{
    std::vector<VNetworkAd*> networks;
    // Cancel returns here without a beep; only a failed opening beeps.
    if (!ChooseMatrixNetworks(document, parent, true, networks))
        return nullptr;
    return OpenComMatrix(document, networks);
}

CMDIChildWnd* RunJ1939ComMatrixCommand(VSgbDatabaseDocument& document, wxWindow* parent)
{
    std::vector<VNetworkAd*> networks;
    // A provider that can save skips the dialog, and the matrix opens over every network.
    if (!ChooseMatrixNetworks(document, parent, !document.ProviderCanSave(), networks))
        return nullptr;
    return OpenJ1939ComMatrix(document, networks);
}

} // namespace editor
