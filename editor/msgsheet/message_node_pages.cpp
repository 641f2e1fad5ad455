#include "editor/msgsheet/message_node_pages.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/controls/resize_layout.h"
#include "editor/data/database.h"
#include "editor/data/data_ad_list.h"
#include "editor/document/sgb_document.h"
#include "editor/gui/editor_lists.h"
#include "editor/msgsheet/choose_objects.h"
#include "editor/msgsheet/internal/page_units.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"

#include "mfc/data_exchange.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace editor {
namespace {

constexpr int kNodeColumnSet = 10;
constexpr int kNodeViewContext = 30;

VSgbColumnTitles nodeColumnTitles(VSgbDatabaseDocument& document)
{
    VSgbColumnTitles titles;
    VSgbViewNode::GetNodeColumns(document, titles, kNodeColumnSet);
    return titles;
}

void addNodeRow(VSgbListCtrlEx& list, int row, VNodeAd& node, VSgbDatabaseDocument& document)
{
    list.AddViewItem(row, new VSgbViewNode(node, document, kNodeViewContext), kNodeColumnSet);
}

VNodeAd* nodeOfRow(const VSgbListCtrlEx& list, int row)
{
    auto* view = dynamic_cast<VSgbViewNode*>(list.GetViewData(row));
    return view ? &view->GetData() : nullptr;
}

void viewFirstSelectedNode(VSgbListCtrlEx* list)
{
    const int row = list ? list->GetNextSelectedItem(-1) : -1;
    if (row < 0)
        return;
    if (auto* view = dynamic_cast<VSgbViewNode*>(list->GetViewData(row)))
        view->ShowPropertySheet();
}

} // namespace

// ---- Receivers

VSgbRxNodeListDialog::VSgbRxNodeListDialog(VSgbViewMessage& message, unsigned captionId)
    : VSgbPropertyPage(kTemplateId, captionId, kIconId)
    , mDocument(&message.GetDocument())
{
    if (captionId == 0)
        SetCaption("Receivers");
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kView, kMoveX | kMoveY);
    mCollect = [database = &message.GetDatabase(), shown = &message.GetData()] {
        std::vector<VNodeRxSignalAd*> firstOfNode;
        for (VNodeRxSignalAd* relation : database->CollectNodeRxSignalsOfMessage(*shown)) {
            const bool known = std::any_of(firstOfNode.begin(), firstOfNode.end(),
                [relation](const VNodeRxSignalAd* listed) { return &listed->GetNodeAd() == &relation->GetNodeAd(); });
            if (!known)
                firstOfNode.push_back(relation);
        }
        return firstOfNode;
    };
}

VSgbRxNodeListDialog::VSgbRxNodeListDialog(VSgbViewSignal& signal, unsigned captionId)
    : VSgbPropertyPage(kTemplateId, captionId, kIconId)
    , mDocument(&signal.GetDocument())
    , mCollect([database = &signal.GetDatabase(), shown = &signal.GetData()] {
        return database->CollectNodeRxSignalsBySignal(*shown);
    })
{
    if (captionId == 0)
        SetCaption("Receivers");
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kView, kMoveX | kMoveY);
}

VSgbRxNodeListDialog::~VSgbRxNodeListDialog() = default;

const std::vector<VNodeRxSignalAd*>& VSgbRxNodeListDialog::GetRelations() const
{
    if (!mCollected) {
        mNodeRxSignals = mCollect();
        mCollected = true;
    }
    return mNodeRxSignals;
}

void VSgbRxNodeListDialog::CreateControls()
{
    using namespace msgsheet_units;
    wxWindow* page = GetSafeWnd();
    mList = new VSgbOpeningListCtrl(page, kList, Position(7, 7), Size(201, 89), [this] { OnView(); });
    mViewButton = new wxButton(page, kView, "&View...", Position(155, 100), Size(53, 14));
    mViewButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnView(); });
}

bool VSgbRxNodeListDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    std::vector<std::string> titles;
    std::vector<int> widths;
    for (const VSgbColumnTitle& column : nodeColumnTitles(*mDocument)) {
        titles.push_back(column.title);
        widths.push_back(column.width >= 0 ? column.width : LVSCW_AUTOSIZE_USEHEADER);
    }
    mList->InsertListColumns(titles, widths);
    int row = 0;
    for (VNodeRxSignalAd* relation : GetRelations())
        addNodeRow(*mList, row++, relation->GetNodeAd(), *mDocument);
    mViewButton->Enable(true);
    return true;
}

void VSgbRxNodeListDialog::OnView()
{
    viewFirstSelectedNode(mList);
}

void VSgbRxNodeListDialog::OnDestroy()
{
    VSgbPropertyPage::OnDestroy();
    mList = nullptr;
    mViewButton = nullptr;
}

// ---- Transmitters

VSgbTxNodeListDialog::VSgbTxNodeListDialog(
    VSgbViewDataRoot& view, std::vector<VNodeAd*>& nodes, unsigned captionId, bool modifiable)
    : VSgbTxNodeListDialog(kTemplateId, view, nodes, captionId, modifiable)
{
}

VSgbTxNodeListDialog::VSgbTxNodeListDialog(
    unsigned templateId, VSgbViewDataRoot& view, std::vector<VNodeAd*>& nodes, unsigned captionId, bool modifiable)
    : VSgbPropertyPage(templateId, captionId, kIconId)
    , mDocument(&view.GetDocument())
    , mNodes(&nodes)
    , mModifiable(modifiable && view.CheckModifiable(-1).Type() == 0)
{
    if (captionId == 0)
        SetCaption("Transmitters");
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kAdd, kMoveY);
    AddControl(kRemove, kMoveY);
    AddControl(kView, kMoveX | kMoveY);
}

VSgbTxNodeListDialog::~VSgbTxNodeListDialog() = default;

void VSgbTxNodeListDialog::SetNodeSource(NodeSource source, VMessageAd* message)
{
    mNodeSrc = source;
    mSourceMessage = message;
}

void VSgbTxNodeListDialog::CreateControls()
{
    using namespace msgsheet_units;
    wxWindow* page = GetSafeWnd();
    mList = new VSgbOpeningListCtrl(page, kList, Position(7, ListTop()), Size(201, ListHeight()), [this] { ViewNode(); });
    mAddButton = new wxButton(page, kAdd, "&Add...", Position(7, 100), Size(53, 14));
    mRemoveButton = new wxButton(page, kRemove, "&Remove", Position(69, 100), Size(53, 14));
    mViewButton = new wxButton(page, kView, "&View...", Position(155, 100), Size(53, 14));
    mAddButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddNodes(); });
    mRemoveButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveNodes(); });
    mViewButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ViewNode(); });
}

bool VSgbTxNodeListDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog(); // loads the list
    EnableControls();
    return true;
}

void VSgbTxNodeListDialog::EnableControls()
{
    if (!mList)
        return;
    mAddButton->Enable(mModifiable);
    mRemoveButton->Enable(mModifiable);
    mViewButton->Enable(true);
}

void VSgbTxNodeListDialog::DoDataExchange(CDataExchange* pDX, bool full)
{
    VSgbPropertyPage::DoDataExchange(pDX, full);
    if (!mList)
        return;
    if (pDX->m_bSaveAndValidate) {
        mNodes->clear();
        for (int row = 0; row < mList->GetItemCount(); ++row)
            if (VNodeAd* node = nodeOfRow(*mList, row))
                mNodes->push_back(node);
        return;
    }
    mList->DeleteAllItemsAndColumns();
    const VSgbColumnTitles titles = nodeColumnTitles(*mDocument);
    for (std::size_t i = 0; i < titles.size(); ++i)
        mList->AddColumn(titles[i].title, static_cast<int>(i));
    int row = 0;
    for (VNodeAd* node : *mNodes)
        addNodeRow(*mList, row++, *node, *mDocument);
    for (std::size_t i = 0; i < titles.size(); ++i)
        mList->SetColumnWidth(static_cast<int>(i), LVSCW_AUTOSIZE_USEHEADER);
}

std::vector<VNodeAd*> VSgbTxNodeListDialog::CandidateNodes()
{
    VSgbDatabase& database = mDocument->GetDatabase();
    std::vector<VNodeAd*> nodes;
    if (mNodeSrc == MsgTxNodes) {
        SgbAssert(mSourceMessage != nullptr, "mpViewNodeRxSignal", "Dialogs\\SgbRxNodeListDialog", 300);
        database.CollectTxNodesOfMessage(*mSourceMessage, nodes);
        return nodes;
    }
    SgbAssert(mNodeSrc == DbNodes, "DbNodes == mNodeSrc", "Dialogs\\SgbRxNodeListDialog", 310);
    for (VNodeAd* node : database.GetNodeList())
        nodes.push_back(node);
    return nodes;
}

void VSgbTxNodeListDialog::AddNodes()
{
    std::vector<std::unique_ptr<VSgbViewNode>> views;
    std::vector<VSgbViewDataRoot*> candidates;
    for (VNodeAd* node : CandidateNodes()) {
        bool listed = false;
        for (int row = 0; row < mList->GetItemCount() && !listed; ++row)
            if (const VNodeAd* shown = nodeOfRow(*mList, row))
                listed = shown == node || shown->IsEqual(*node);
        if (listed)
            continue;
        views.push_back(std::make_unique<VSgbViewNode>(*node, *mDocument, kNodeViewContext));
        candidates.push_back(views.back().get());
    }
    const auto chosen = ChooseObjects(GetSafeWnd(), candidates, nodeColumnTitles(*mDocument));
    if (!chosen)
        return;
    const int count = mList->GetItemCount();
    for (std::size_t index : *chosen) {
        addNodeRow(*mList, count, views[index]->GetData(), *mDocument);
        SetModified(1);
    }
}

void VSgbTxNodeListDialog::RemoveNodes()
{
    mList->DeleteSelectedItems();
    SetModified(1);
}

void VSgbTxNodeListDialog::ViewNode()
{
    viewFirstSelectedNode(mList);
}

void VSgbTxNodeListDialog::OnDestroy()
{
    VSgbPropertyPage::OnDestroy();
    mList = nullptr;
    mAddButton = mRemoveButton = mViewButton = nullptr;
}

// ---- Tx-Nodes of Rx-Msg

VSgbTxNodeListForRxMsgDialog::VSgbTxNodeListForRxMsgDialog(
    VSgbViewMessage& message, std::vector<VNodeAd*>& nodes, unsigned captionId, bool modifiable)
    : VSgbTxNodeListDialog(kTemplateId, message, nodes, captionId, modifiable)
    , mViewMessage(&message)
{
    if (captionId == 0)
        SetCaption("Tx-Nodes of Rx-Msg");
    AddControl(kNote, kSizeX);
}

void VSgbTxNodeListForRxMsgDialog::CreateControls()
{
    VSgbTxNodeListDialog::CreateControls();
    using namespace msgsheet_units;
    mNote = new wxStaticText(GetSafeWnd(), kNote, wxEmptyString, Position(11, 7), Size(201, 8));
}

bool VSgbTxNodeListForRxMsgDialog::OnInitDialog()
{
    VSgbTxNodeListDialog::OnInitDialog();
    SgbAssert(mNote != nullptr, "pWnd", "Dialogs\\SgbRxNodeListDialog", 420);
    mNote->SetLabel(wxString::FromUTF8(VResString(34265).str()));
    return true;
}

void VSgbTxNodeListForRxMsgDialog::OnDestroy()
{
    VSgbTxNodeListDialog::OnDestroy();
    mNote = nullptr;
}

std::vector<VNodeAd*> VSgbTxNodeListForRxMsgDialog::CandidateNodes()
{
    std::vector<VNodeAd*> nodes;
    Document().GetDatabase().CollectTxNodesOfMessage(mViewMessage->GetData(), nodes);
    return nodes;
}

} // namespace editor
