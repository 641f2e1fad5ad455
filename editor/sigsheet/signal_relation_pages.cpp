#include "editor/sigsheet/signal_relation_pages.h"
#include "editor/gui/dialog_units.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/command.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/gui/editor_lists.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"

#include <wx/button.h>
#include <wx/utils.h>

#include <algorithm>
#include <set>

namespace editor {

namespace {

wxPoint relationAt(int x, int y)
{
    return DialogPoint(x, y);
}

wxSize relationSize(int width, int height)
{
    return DialogSize(width, height);
}

bool mayChangeRelations(VSgbViewSignal& view)
{
    return !view.GetDatabase().IsSubsignal(view.GetData());
}

/// The page's nodes against the stored relations: new ones created first, in list order, then the
/// ones left deleted; the first refusal ends it. The page's modified flag follows the result.
template <typename Relation, typename Collect>
VValidationResultSet applySignalNodes(VSgbNodeListDialog& page, VSgbViewSignal& view, VSgbDoneCommands* doneCommands,
    Collect collect, const char* source)
{
    wxBusyCursor wait;
    VValidationResultSet result;
    VSgbDatabase& database = view.GetDatabase();
    std::vector<Relation*> existing;
    collect(database, view.GetData(), existing);
    VSgbDeferredUpdates deferred(view.GetDocument());
    for (VNodeAd* node : page.GetNodes()) {
        const auto found = std::find_if(
            existing.begin(), existing.end(), [node](const Relation* relation) {
                const auto* first = dynamic_cast<const VNodeAd*>(relation->GetFirstAd());
                return first && first->IsEqual(*node);
            });
        if (found != existing.end()) {
            existing.erase(found);
            continue;
        }
        Relation* created = nullptr;
        result.Append(view.GetDocument().CreateDataAd(*node, view.GetData(), created, doneCommands));
        if (result.Type() >= 120) {
            if (result.Type() > 243)
                TraceCommandResult(33164, result.Type(), "valResSet", source, 129);
            return result;
        }
    }
    for (Relation* relation : existing) {
        result.Append(view.GetDocument().DeleteDataAd(*relation, doneCommands));
        if (result.Type() >= 120) {
            if (result.Type() > 243)
                TraceCommandResult(33164, result.Type(), "valResSet", source, 140);
            return result;
        }
    }
    page.SetModified(result.Type() != 0 ? 1 : 0);
    if (result.Type() > 243)
        TraceCommandResult(33165, result.Type(), "valResSet", source, 150);
    return result;
}

} // namespace

namespace sigsheet {

/// The candidates that no row shows, chosen in "Choose Objects"; each chosen one is inserted at the
/// old row count, so they follow the old rows in reverse order.
template <typename Page>
void AddChosenNodes(Page& page, VSgbDatabaseDocument& document, const std::vector<VNodeAd*>& nodes)
{
    std::vector<std::unique_ptr<VSgbViewDataRoot>> candidates;
    std::vector<VSgbViewDataRoot*> offered;
    for (VNodeAd* node : nodes) {
        bool listed = false;
        for (int row = 0; row < page.List()->GetItemCount() && !listed; ++row)
            listed = page.RowNode(row) && page.RowNode(row)->IsEqual(*node);
        if (listed)
            continue;
        candidates.push_back(std::make_unique<VSgbViewNode>(*node, document, VSgbNodeListDialog::kViewContext));
        offered.push_back(candidates.back().get());
    }
    std::vector<std::string> titles;
    std::vector<int> widths;
    for (const VSgbColumnTitle& column : page.Columns()) {
        titles.push_back(column.title);
        widths.push_back(column.width);
    }
    VSgbDataSelectDialog dialog(page.GetSafeWnd(), &offered, &titles, &widths);
    if (dialog.DoModal() != IDOK)
        return;
    const int count = page.List()->GetItemCount();
    for (const auto& chosen : dialog.GetSelectedViews())
        if (auto* view = dynamic_cast<VSgbViewNode*>(chosen.get())) {
            page.InsertRow(count, view->GetData());
            page.SetModified(1);
        }
    page.UpdateButtons();
}

/// Every node of the database, in its order.
template <typename Page> void AddChosenNodes(Page& page, VSgbDatabaseDocument& document)
{
    const auto& all = document.GetDatabase().GetNodeList();
    AddChosenNodes(page, document, std::vector<VNodeAd*>(all.begin(), all.end()));
}

} // namespace sigsheet

VSgbSignalRxNodeListDialog::VSgbSignalRxNodeListDialog(VSgbViewSignal& view, unsigned captionId)
    : VSgbSignalRxNodeListDialog(view, captionId, mayChangeRelations(view))
{
}

VSgbSignalRxNodeListDialog::VSgbSignalRxNodeListDialog(VSgbViewSignal& view, unsigned captionId, bool modifiable)
    : VSgbNodeListDialog(view.GetDocument(), view.GetDatabase().CollectRxNodesOfSignal(view.GetData()), captionId, modifiable)
    , mViewSignal(std::make_unique<VSgbViewSignal>(view.GetData(), view.GetDocument(), 30))
{
}

VSgbSignalRxNodeListDialog::~VSgbSignalRxNodeListDialog() = default;

VSgbDatabaseDocument& VSgbSignalRxNodeListDialog::GetSignalDocument() const
{
    return mViewSignal->GetDocument();
}

void VSgbSignalRxNodeListDialog::AddNodes()
{
    sigsheet::AddChosenNodes(*this, GetDocument());
}

VValidationResultSet VSgbSignalRxNodeListDialog::ApplyNodes(VSgbDoneCommands* doneCommands)
{
    return applySignalNodes<VNodeRxSigAd>(*this, *mViewSignal, doneCommands,
        [](VSgbDatabase& database, VSignalAd& signal, std::vector<VNodeRxSigAd*>& list) {
            database.CollectNodeRxSigsReferring(signal, list);
        },
        "Dialogs\\SgbSignalRxNodeListDialog");
}

VSgbSignalTxNodeListDialog::VSgbSignalTxNodeListDialog(VSgbViewSignal& view, unsigned captionId)
    : VSgbSignalTxNodeListDialog(view, captionId, mayChangeRelations(view))
{
}

VSgbSignalTxNodeListDialog::VSgbSignalTxNodeListDialog(VSgbViewSignal& view, unsigned captionId, bool modifiable)
    : VSgbNodeListDialog(view.GetDocument(), view.GetDatabase().CollectTxNodesOfSignal(view.GetData()), captionId, modifiable)
    , mViewSignal(std::make_unique<VSgbViewSignal>(view.GetData(), view.GetDocument(), 30))
{
}

VSgbSignalTxNodeListDialog::~VSgbSignalTxNodeListDialog() = default;

VSgbDatabaseDocument& VSgbSignalTxNodeListDialog::GetSignalDocument() const
{
    return mViewSignal->GetDocument();
}

void VSgbSignalTxNodeListDialog::AddNodes()
{
    sigsheet::AddChosenNodes(*this, GetDocument());
}

VValidationResultSet VSgbSignalTxNodeListDialog::ApplyNodes(VSgbDoneCommands* doneCommands)
{
    return applySignalNodes<VNodeTxSigAd>(*this, *mViewSignal, doneCommands,
        [](VSgbDatabase& database, VSignalAd& signal, std::vector<VNodeTxSigAd*>& list) {
            database.CollectNodeTxSigsReferring(signal, list);
        },
        "Dialogs\\SgbSignalTxNodeListDialog");
}

VSgbSignalMessageListDialog::VSgbSignalMessageListDialog(VSgbViewSignal& view, unsigned captionId)
    : VSgbPropertyPage(kTemplateId, captionId, kIconId)
    , mViewSignal(std::make_unique<VSgbViewSignal>(view.GetData(), view.GetDocument(), 30))
    , mModifiable(view.CheckModifiable(-1).Type() == 0 && mayChangeRelations(view))
{
    if (GetCaption().empty())
        SetCaption("Messages");
    mMessages = view.GetDatabase().CollectMessagesOfSignal(view.GetData());
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kAdd, kMoveY);
    AddControl(kRemove, kMoveY);
    AddControl(kView, kMoveX | kMoveY);
}

VSgbSignalMessageListDialog::VSgbSignalMessageListDialog(VSgbViewSignal& view, bool modifiable)
    : VSgbPropertyPage(kTemplateId, 0, kIconId)
    , mViewSignal(std::make_unique<VSgbViewSignal>(view.GetData(), view.GetDocument(), 30))
    , mModifiable(modifiable)
{
    SetCaption("Messages");
    mMessages = view.GetDatabase().CollectMessagesOfSignal(view.GetData());
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kAdd, kMoveY);
    AddControl(kRemove, kMoveY);
    AddControl(kView, kMoveX | kMoveY);
}

VSgbSignalMessageListDialog::~VSgbSignalMessageListDialog() = default;

void VSgbSignalMessageListDialog::CreateControls()
{
    wxWindow* page = GetSafeWnd();
    mList = new VSgbListCtrlEx(page, kList, relationAt(7, 7), relationSize(201, 87));
    new wxButton(page, kAdd, "&Add...", relationAt(7, 100), relationSize(53, 14));
    new wxButton(page, kRemove, "&Remove", relationAt(69, 100), relationSize(53, 14));
    new wxButton(page, kView, "&View...", relationAt(155, 100), relationSize(53, 14));
    page->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        switch (event.GetId()) {
        case kAdd:
            OnAdd();
            break;
        case kRemove:
            OnRemove();
            break;
        case kView:
            OnView();
            break;
        default:
            event.Skip();
        }
    });
    mList->onItemChanged = [this](int) { UpdateButtons(); };
    mList->cellDoubleClicked.connect(mList, [this](vork::gui::wx::GridCellEvent&) { OnView(); });
}

wxButton* VSgbSignalMessageListDialog::Button(int id) const
{
    return GetSafeWnd() ? dynamic_cast<wxButton*>(GetSafeWnd()->FindWindow(id)) : nullptr;
}

void VSgbSignalMessageListDialog::InsertMessageRow(int row, VMessageAd& message)
{
    auto view = std::make_unique<VSgbViewMessage>(message, mViewSignal->GetDocument(), 30);
    SgbAssert(view != nullptr, "data", "Dialogs\\SgbMessageListDialog", 120);
    mList->AddViewItem(row, view.release(), 10);
}

bool VSgbSignalMessageListDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    VSgbColumnTitles titles;
    VSgbViewMessage::GetMessageColumns(mViewSignal->GetDocument(), titles, 10);
    for (const VSgbColumnTitle& column : titles)
        mList->AddColumn(column.title);
    int row = 0;
    for (VMessageAd* message : mMessages)
        InsertMessageRow(row++, *message);
    for (int column = 0; column < mList->GetColumnCount(); ++column)
        mList->SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    UpdateButtons();
    return true;
}

void VSgbSignalMessageListDialog::OnDestroy()
{
    if (mList)
        mList->onItemChanged = nullptr;
    mList = nullptr;
    VSgbPropertyPage::OnDestroy();
}

void VSgbSignalMessageListDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    if (!pDX->m_bSaveAndValidate || !mList)
        return;
    mMessages.clear();
    for (int row = 0; row < mList->GetItemCount(); ++row)
        if (auto* view = dynamic_cast<VSgbViewMessage*>(mList->GetViewData(row)))
            mMessages.push_back(&view->GetData());
}

void VSgbSignalMessageListDialog::UpdateButtons()
{
    if (!mList)
        return;
    const bool selected = mList->GetSelectedCount() > 0;
    Button(kAdd)->Enable(mModifiable);
    Button(kRemove)->Enable(mModifiable && selected);
    Button(kView)->Enable(selected);
}

void VSgbSignalMessageListDialog::OnAdd()
{
    VSgbDatabase& database = mViewSignal->GetDatabase();
    std::vector<std::unique_ptr<VSgbViewDataRoot>> candidates;
    std::vector<VSgbViewDataRoot*> offered;
    for (VMessageAd* message : database.GetMessageList()) {
        bool listed = false;
        for (int row = 0; row < mList->GetItemCount() && !listed; ++row)
            if (auto* view = dynamic_cast<VSgbViewMessage*>(mList->GetViewData(row)))
                listed = *view->GetData().GetDbID() == *message->GetDbID();
        if (listed)
            continue;
        candidates.push_back(std::make_unique<VSgbViewMessage>(*message, mViewSignal->GetDocument(), 30));
        offered.push_back(candidates.back().get());
    }
    VSgbColumnTitles columns;
    VSgbViewMessage::GetMessageColumns(mViewSignal->GetDocument(), columns, 10);
    std::vector<std::string> titles;
    std::vector<int> widths;
    for (const VSgbColumnTitle& column : columns) {
        titles.push_back(column.title);
        widths.push_back(column.width);
    }
    VSgbDataSelectDialog dialog(GetSafeWnd(), &offered, &titles, &widths);
    if (dialog.DoModal() != IDOK)
        return;
    // each insertion at the old row count lands before the ones of this step
    const int count = mList->GetItemCount();
    for (const auto& chosen : dialog.GetSelectedViews()) {
        if (auto* view = dynamic_cast<VSgbViewMessage*>(chosen.get())) {
            InsertMessageRow(count, view->GetData());
            SetModified(1);
        }
    }
}

void VSgbSignalMessageListDialog::OnRemove()
{
    wxBusyCursor wait;
    mList->DeleteSelectedItems();
    SetModified(1);
    UpdateButtons();
}

void VSgbSignalMessageListDialog::OnView()
{
    const int row = mList->GetNextSelectedItem(-1);
    if (row < 0)
        return;
    if (auto* view = dynamic_cast<VSgbViewMessage*>(mList->GetViewData(row)))
        view->ShowPropertySheet();
}

VValidationResultSet VSgbSignalMessageListDialog::ApplyToSignal(VSgbDoneCommands* doneCommands)
{
    wxBusyCursor wait;
    VSgbDatabaseDocument& document = mViewSignal->GetDocument();
    VSgbDatabase& database = document.GetDatabase();
    VSignalAd& signal = mViewSignal->GetData();
    VSgbDeferredUpdates deferred(document);
    VValidationResultSet result;
    std::vector<VMessageAd*> mapped = database.CollectMessagesOfSignal(signal);
    for (VMessageAd* message : mMessages) {
        const auto found = std::find_if(mapped.begin(), mapped.end(),
            [message](const VMessageAd* other) { return *other->GetDbID() == *message->GetDbID(); });
        if (found != mapped.end()) {
            mapped.erase(found);
            continue;
        }
        VMessageSignalAd* created = nullptr;
        result.Append(document.CreateDataAd(*message, signal, true, created, doneCommands));
        result.ShowDialog(5);
        if (result.Type() >= 120) {
            if (result.Type() > 243)
                TraceCommandResult(33164, result.Type(), "valResSet", "Dialogs\\SgbMessageListDialog", 300);
            return result;
        }
    }
    for (VMessageAd* message : mapped) {
        std::vector<VMessageSignalAd*> mappings;
        for (VMessageSignalAd* mapping : database.CollectReferencing(signal, mappings)) {
            if (&mapping->GetMessageAd() != message)
                continue;
            result.Append(document.DeleteDataAd(*mapping, doneCommands));
            if (result.Type() >= 120)
                return result;
        }
    }
    SetModified(result.Type() != 0 ? 1 : 0);
    return result;
}

// ---- Receivers of a message signal

namespace {

/// The message signal's base receptions (the ones naming a transmitter belong to them).
std::vector<VNodeRxSignalAd*> baseReceptionsOf(const VMessageSignalAd& messageSignal)
{
    std::vector<VNodeRxSignalAd*> list;
    for (VNodeRxSignalAd* rx : messageSignal.GetRxSignals())
        if (rx->IsOfMessageSignal(messageSignal) && !rx->HasTxNode())
            list.push_back(rx);
    return list;
}

std::vector<VNodeAd*> nodesOf(const std::vector<VNodeRxSignalAd*>& receptions)
{
    std::vector<VNodeAd*> nodes;
    for (VNodeRxSignalAd* rx : receptions)
        nodes.push_back(&rx->GetNodeAd());
    return nodes;
}

constexpr char kMessageSignalRxSource[] = "Dialogs\\SgbMessageSignalRxNodeListDialog";

} // namespace

namespace {

/// Add and Remove of an editable receivers page: shown, Remove only with a selection.
void ShowReceiverAddRemove(VSgbNodeListDialog& page)
{
    const bool editable = page.GetDocument().CanModify() == 0;
    page.AddButton()->Show();
    page.RemoveButton()->Show();
    page.AddButton()->Enable(editable);
    page.RemoveButton()->Enable(editable && page.List()->GetSelectedCount() > 0);
}

} // namespace

VSgbMessageSignalRxNodeListDialog::VSgbMessageSignalRxNodeListDialog(VSgbViewMessageSignal& view, unsigned captionId)
    : VSgbNodeListDialog(view.GetDocument(), nodesOf(baseReceptionsOf(view.GetData())), captionId)
    , mViewMessageSignal(std::make_unique<VSgbViewMessageSignal>(view.GetData(), view.GetDocument(), 14, 30))
{
}

VSgbMessageSignalRxNodeListDialog::~VSgbMessageSignalRxNodeListDialog() = default;

void VSgbMessageSignalRxNodeListDialog::UpdateButtons()
{
    if (!List())
        return;
    VSgbNodeListDialog::UpdateButtons();
    ShowReceiverAddRemove(*this);
}

VValidationResultSet VSgbMessageSignalRxNodeListDialog::ApplyChanges(VSgbDoneCommands* doneCommands)
{
    wxBusyCursor wait;
    VValidationResultSet result;
    VSgbDatabaseDocument& document = mViewMessageSignal->GetDocument();
    VSgbDeferredUpdates deferred(document);
    std::vector<VNodeRxSignalAd*> stored = baseReceptionsOf(mViewMessageSignal->GetData());
    for (VNodeAd* node : GetNodes()) {
        const auto found = std::find_if(stored.begin(), stored.end(),
            [node](const VNodeRxSignalAd* rx) { return rx->GetNodeAd().IsEqual(*node); });
        if (found != stored.end()) {
            stored.erase(found);
            continue;
        }
        VSgbViewNode receiver(*node, document, kViewContext);
        result.Append(mViewMessageSignal->AddReceiverNode(receiver, doneCommands));
        if (result.Type() >= 120) {
            if (result.Type() > 243)
                TraceCommandResult(33164, result.Type(), "valResSet", kMessageSignalRxSource, 120);
            return result;
        }
    }
    for (VNodeRxSignalAd* rx : stored) {
        VSgbViewNodeRxSignal reception(*rx, document, 30);
        result.Append(reception.Delete(doneCommands));
        if (result.Type() >= 120) {
            if (result.Type() > 243)
                TraceCommandResult(33164, result.Type(), "valResSet", kMessageSignalRxSource, 140);
            return result;
        }
    }
    SetModified(result.Type() != 0 ? 1 : 0);
    if (result.Type() > 243)
        TraceCommandResult(33165, result.Type(), "valResSet", kMessageSignalRxSource, 160);
    return result;
}

// ---- Receivers of a transmitted message

std::vector<VNodeAd*> GetTxMessageRxNodes(const VNodeTxMsgAd& relation)
{
    VSgbDatabase& database = *relation.GetDatabase();
    std::vector<VNodeAd*> nodes;
    std::set<const VNodeAd*> seen;
    auto take = [&nodes, &seen](VNodeAd& node) {
        if (seen.insert(&node).second)
            nodes.push_back(&node);
    };
    if (database.NodeRxSignalTableHasTxNode()) {
        // the rows naming a transmitter are kept apart from the base receptions
        for (VNodeRxSignalAd* rx : database.GetNodeRxSignalSubObjList())
            if (rx->GetTxNodeDbID() == relation.GetNodeKey() && rx->GetMessageKey() == relation.GetMessageKey())
                if (VNodeAd* receiver = database.FindNodeByKey(rx->GetNodeKey()))
                    take(*receiver);
        return nodes;
    }
    std::set<VNodeAd*> receivers;
    database.CollectRxNodesOfMessage(relation.GetMessageAd(), receivers);
    // the set's order is the adapters' addresses: the database's node order is the stable one
    for (VNodeAd* node : database.GetNodeList())
        if (receivers.count(node))
            take(*node);
    return nodes;
}

VSgbTxMessageRxNodeListDialog::VSgbTxMessageRxNodeListDialog(VSgbViewNodeTxMsg& view, unsigned captionId)
    : VSgbNodeListDialog(view.GetDocument(), GetTxMessageRxNodes(view.GetData()), captionId, true)
    , mViewNodeTxMsg(std::make_unique<VSgbViewNodeTxMsg>(view.GetData(), view.GetDocument(), 30))
{
}

VSgbTxMessageRxNodeListDialog::~VSgbTxMessageRxNodeListDialog() = default;

void VSgbTxMessageRxNodeListDialog::UpdateButtons()
{
    if (!List())
        return;
    VSgbNodeListDialog::UpdateButtons();
    ShowReceiverAddRemove(*this);
}

void VSgbTxMessageRxNodeListDialog::AddNodes()
{
    VSgbDatabase& database = GetDocument().GetDatabase();
    std::set<VNodeAd*> receivers;
    database.CollectRxNodesOfMessage(mViewNodeTxMsg->GetMessageAd(), receivers);
    std::vector<VNodeAd*> candidates;
    for (VNodeAd* node : database.GetNodeList())
        if (receivers.count(node))
            candidates.push_back(node);
    sigsheet::AddChosenNodes(*this, GetDocument(), candidates);
}

VSgbTxMessageSignalRxNodeListDialog::VSgbTxMessageSignalRxNodeListDialog(VSgbDatabaseDocument& document,
    std::vector<VNodeAd*> nodes, VSgbViewMessageSignal& view, unsigned captionId)
    : VSgbNodeListDialog(document, std::move(nodes), captionId, true)
    , mViewMessageSignal(&view)
{
}

VSgbTxMessageSignalRxNodeListDialog::~VSgbTxMessageSignalRxNodeListDialog() = default;

void VSgbTxMessageSignalRxNodeListDialog::AddNodes()
{
    sigsheet::AddChosenNodes(*this, GetDocument(),
        GetDocument().GetDatabase().CollectRxNodesOfMessageSignal(mViewMessageSignal->GetData()));
}

} // namespace editor
