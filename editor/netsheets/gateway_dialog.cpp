#include "editor/netsheets/gateway_dialog.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/database/gateways.h"
#include "editor/document/sgb_document.h"
#include "editor/gui/editor_lists.h"
#include "editor/netsheets/internal/page_places.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/gateway_signal_views.h"
#include "editor/viewdata/node_sig_views.h"

#include "platform/ui/ui.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <cstdint>

namespace editor {

namespace {

// used destinations and derived gateway rows
constexpr std::uint32_t kGreyText = 0x808080;

template <typename T> void fillChoice(wxChoice* choice, const std::vector<T*>& list, const T* current)
{
    choice->Clear();
    for (const T* item : list)
        choice->Append(wxString::FromUTF8(item->GetName()));
    const auto found = std::find(list.begin(), list.end(), current);
    choice->SetSelection(found == list.end() ? wxNOT_FOUND : static_cast<int>(found - list.begin()));
}

void setColumns(VSgbListCtrlEx* list, const std::vector<std::string>& titles, const std::vector<int>& widths)
{
    std::vector<int> used(titles.size(), 80);
    for (std::size_t i = 0; i < titles.size() && i < widths.size(); ++i)
        used[i] = widths[i];
    list->InsertListColumns(titles, used);
}

// The adapter a row shows, found among the model's: rows follow a header sort, the model's lists do not.
template <typename T> T* adapterOfRow(VSgbListCtrlEx* list, int row, const std::vector<T*>& adapters)
{
    const VSgbViewDataRoot* view = list->GetViewData(row);
    if (!view)
        return nullptr;
    const VDataAdRoot* shown = &view->GetData();
    for (T* adapter : adapters)
        if (static_cast<const VDataAdRoot*>(adapter) == shown)
            return adapter;
    return nullptr;
}

std::vector<int> selectedRows(VSgbListCtrlEx* list)
{
    std::vector<int> rows;
    for (int row = list->GetNextSelectedItem(-1); row >= 0; row = list->GetNextSelectedItem(row))
        rows.push_back(row);
    return rows;
}

void readWidths(VSgbListCtrlEx* list, std::vector<int>& widths)
{
    std::vector<int> read;
    list->GetColumnWidths(read);
    if (!read.empty())
        widths = read;
}

} // namespace

VSgbGatewaySignalDialog::VSgbGatewaySignalDialog(VGatewaySignalModel& model, wxWindow* parent)
    : CDialog(kTemplateId, parent)
    , mModel(&model)
{
}

void VSgbGatewaySignalDialog::CreateControls()
{
    using netsheet_layout::Position;
    using netsheet_layout::Size;
    SetTitle(wxString::FromUTF8("Gateway Signals of \"" + mModel->GetVehicle().GetName() + "\""));
    SetClientSize(Size(389, 285));
    new wxStaticText(this, wxID_ANY, "Gateway:", Position(7, 9), Size(75, 9));
    new wxChoice(this, kGateway, Position(82, 6), Size(105, 16));
    new wxStaticText(this, wxID_ANY, "Source Network:", Position(7, 27), Size(75, 9));
    new wxChoice(this, kSourceNetwork, Position(82, 24), Size(105, 16));
    new wxStaticText(this, wxID_ANY, "Rx Node:", Position(7, 45), Size(75, 9));
    new wxChoice(this, kRxNode, Position(82, 42), Size(105, 16));
    new wxStaticText(this, wxID_ANY, "Destination Network:", Position(193, 27), Size(86, 9));
    new wxChoice(this, kDestNetwork, Position(280, 24), Size(102, 16));
    new wxStaticText(this, wxID_ANY, "Tx Node:", Position(193, 45), Size(86, 9));
    new wxChoice(this, kTxNode, Position(280, 42), Size(102, 16));
    mSourceList = new VSgbListCtrlEx(this, kSourceList, Position(7, 62), Size(173, 80));
    mDestList = new VSgbListCtrlEx(this, kDestList, Position(200, 62), Size(182, 80));
    new wxStaticBox(this, wxID_ANY, "Gateway Signals", Position(7, 146), Size(375, 114));
    mGatewayList = new VSgbListCtrlEx(this, kGatewayList, Position(12, 157), Size(365, 78));
    new wxButton(this, kDefine, "Define", Position(12, 240), Size(50, 14));
    new wxButton(this, kRemove, "Remove", Position(66, 240), Size(50, 14));
    auto* ok = new wxButton(this, wxID_OK, "OK", Position(224, 265), Size(50, 14));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, "Cancel", Position(278, 265), Size(50, 14));
    new wxButton(this, wxID_HELP, "Help", Position(332, 265), Size(50, 14));
    for (int id : { kGateway, kSourceNetwork, kDestNetwork, kRxNode, kTxNode })
        FindWindow(id)->Bind(wxEVT_CHOICE, [this, id](wxCommandEvent& event) { ChooseIn(id, event.GetSelection()); });
    FindWindow(kDefine)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefine(); });
    FindWindow(kRemove)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    mSourceList->onItemChanged = [this](int) {
        if (!mLoading)
            SelectRows(kSourceList, selectedRows(mSourceList));
    };
    mDestList->onItemChanged = [this](int) {
        if (!mLoading)
            SelectRows(kDestList, selectedRows(mDestList));
    };
    mGatewayList->onItemChanged = [this](int) {
        if (!mLoading)
            Load();
    };
}

bool VSgbGatewaySignalDialog::OnInitDialog()
{
    wxBusyCursor wait;
    CDialog::OnInitDialog();
    const VGatewayDialogWidths& widths = GatewayDialogWidths();
    const std::vector<std::string> signalTitles = { VResString(33207).str(), VResString(33208).str() };
    setColumns(mSourceList, signalTitles, widths.source);
    setColumns(mDestList, signalTitles, widths.destination);
    std::vector<std::string> gatewayTitles;
    VSgbViewGatewaySignal::FillDialogHeaders(gatewayTitles);
    setColumns(mGatewayList, gatewayTitles, widths.gatewaySignals);
    FillGatewayList();
    Load();
    return true;
}

void VSgbGatewaySignalDialog::Load()
{
    mLoading = true;
    VGatewaySignalModel& m = *mModel;
    VSgbDatabaseDocument& document = m.GetDocument();
    fillChoice(static_cast<wxChoice*>(FindWindow(kGateway)), m.Gateways(), m.Gateway());
    fillChoice(static_cast<wxChoice*>(FindWindow(kSourceNetwork)), m.SourceNetworks(), m.SourceNetwork());
    fillChoice(static_cast<wxChoice*>(FindWindow(kDestNetwork)), m.DestNetworks(), m.DestNetwork());
    fillChoice(static_cast<wxChoice*>(FindWindow(kRxNode)), m.RxNodes(), m.RxNode());
    fillChoice(static_cast<wxChoice*>(FindWindow(kTxNode)), m.TxNodes(), m.TxNode());
    FindWindow(kGateway)->Enable(m.CanChooseGateway());
    for (int id : { kSourceNetwork, kDestNetwork, kRxNode, kTxNode })
        FindWindow(id)->Enable(m.IsEditable());

    mSourceList->DeleteAllRows();
    for (std::size_t i = 0; i < m.SourceSignals().size(); ++i) {
        VNodeRxSigAd* source = m.SourceSignals()[i];
        // AddViewItem answers 1, not the row: the rows go in at i of the emptied list
        const int row = static_cast<int>(i);
        mSourceList->AddViewItem(row, new VSgbViewGWSourceSignal(*source, document, 30), 0);
        const bool selected = std::find(m.SourceSelection().begin(), m.SourceSelection().end(), source) != m.SourceSelection().end();
        mSourceList->SetItemState(row, selected ? unsigned(LVIS_SELECTED) : 0u, LVIS_SELECTED);
    }
    mDestList->DeleteAllRows();
    for (std::size_t i = 0; i < m.DestSignals().size(); ++i) {
        VNodeTxSigAd* destination = m.DestSignals()[i];
        const int row = static_cast<int>(i);
        mDestList->AddViewItem(row, new VSgbViewGWDestSignal(*destination, document, 30), 0);
        mDestList->SetItemTextColour(row, m.IsDestinationUsed(*destination) ? kGreyText : CLR_DEFAULT);
        const bool selected = std::find(m.DestSelection().begin(), m.DestSelection().end(), destination) != m.DestSelection().end();
        mDestList->SetItemState(row, selected ? unsigned(LVIS_SELECTED) : 0u, LVIS_SELECTED);
    }
    FindWindow(kDefine)->Enable(m.CanDefine());
    std::vector<const VGatewaySignalAd*> rows;
    for (int row : selectedRows(mGatewayList))
        if (auto* view = dynamic_cast<VSgbViewGatewaySignal*>(mGatewayList->GetViewData(row)))
            rows.push_back(&view->GetData());
    FindWindow(kRemove)->Enable(m.CanRemove(rows));
    mLoading = false;
}

void VSgbGatewaySignalDialog::FillGatewayList()
{
    wxBusyCursor wait;
    wxWindowUpdateLocker noUpdates(mGatewayList);
    mLoading = true;
    mGatewayList->DeleteAllRows();
    VSgbDatabaseDocument& document = mModel->GetDocument();
    int row = 0;
    for (VGatewaySignalAd* entry : mModel->WorkingList())
        mGatewayList->AddViewItem(row++, new VSgbViewGatewaySignal(*entry, document, 30), 0);
    for (const VSgbGatewaySignalRow& derived : mModel->DerivedRows()) {
        VSgbVehicleGatewaySignalRecord record;
        record.mSignalAd = derived.signal;
        record.destinationNetwork = derived.sendingNetwork;
        for (std::size_t i = 0; i < 6; ++i)
            record.texts[i] = derived.texts[i];
        mGatewayList->AddViewItem(row, new VSgbViewVehicleGatewaySignal(record, document, 30), 0);
        mGatewayList->SetItemTextColour(row++, kGreyText);
    }
    mLoading = false;
}

void VSgbGatewaySignalDialog::ChooseIn(int comboId, int index)
{
    VGatewaySignalModel& m = *mModel;
    const auto pick = [index](const auto& list) {
        using T = std::remove_pointer_t<typename std::decay_t<decltype(list)>::value_type>;
        return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : static_cast<T*>(nullptr);
    };
    switch (comboId) {
    case kGateway:
        if (auto* unit = pick(m.Gateways()))
            m.SelectGateway(unit);
        break;
    case kSourceNetwork:
        if (auto* network = pick(m.SourceNetworks()))
            m.SelectSourceNetwork(network);
        break;
    case kDestNetwork:
        if (auto* network = pick(m.DestNetworks()))
            m.SelectDestNetwork(network);
        break;
    case kRxNode: m.SelectRxNode(pick(m.RxNodes())); break;
    case kTxNode: m.SelectTxNode(pick(m.TxNodes())); break;
    default: return;
    }
    Load();
}

void VSgbGatewaySignalDialog::SelectRows(int listId, const std::vector<int>& rows)
{
    VGatewaySignalModel& m = *mModel;
    if (listId == kSourceList) {
        std::vector<VNodeRxSigAd*> chosen;
        for (int row : rows)
            if (VNodeRxSigAd* source = adapterOfRow(mSourceList, row, m.SourceSignals()))
                chosen.push_back(source);
        m.SetSourceSelection(chosen);
    } else if (listId == kDestList) {
        std::vector<VNodeTxSigAd*> chosen;
        for (int row : rows)
            if (VNodeTxSigAd* destination = adapterOfRow(mDestList, row, m.DestSignals()))
                chosen.push_back(destination);
        m.SetDestSelection(chosen);
    } else if (listId == kGatewayList) {
        mLoading = true;
        for (int row = 0; row < mGatewayList->GetItemCount(); ++row) {
            // derived rows cannot become selected
            const bool wanted = std::find(rows.begin(), rows.end(), row) != rows.end()
                && dynamic_cast<VSgbViewGatewaySignal*>(mGatewayList->GetViewData(row)) != nullptr;
            mGatewayList->SetItemState(row, wanted ? unsigned(LVIS_SELECTED) : 0u, LVIS_SELECTED);
        }
        mLoading = false;
    }
    Load();
}

void VSgbGatewaySignalDialog::OnDefine()
{
    if (!mModel->CanDefine())
        return;
    mModel->Define();
    FillGatewayList();
    Load();
}

void VSgbGatewaySignalDialog::OnRemove()
{
    std::vector<const VGatewaySignalAd*> rows;
    for (int row : selectedRows(mGatewayList))
        if (auto* view = dynamic_cast<VSgbViewGatewaySignal*>(mGatewayList->GetViewData(row)))
            rows.push_back(&view->GetData());
    // The list's views hold the entries: refill before anything else reads them.
    const bool removed = mModel->Remove(rows);
    FillGatewayList();
    if (removed)
        Load();
}

void VSgbGatewaySignalDialog::RememberState()
{
    mModel->RememberState();
    VGatewayDialogWidths& widths = GatewayDialogWidths();
    readWidths(mSourceList, widths.source);
    readWidths(mDestList, widths.destination);
    readWidths(mGatewayList, widths.gatewaySignals);
}

void VSgbGatewaySignalDialog::OnOK()
{
    const VValidationResultSet result = mModel->Commit();
    if (result.Type() >= 120)
        result.ShowDialog(5);
    RememberState();
    EndDialog(IDOK);
}

void VSgbGatewaySignalDialog::OnCancel()
{
    RememberState();
    CDialog::OnCancel();
}

void VSgbGatewaySignalDialog::OnDestroy()
{
    for (VSgbListCtrlEx* list : { mSourceList, mDestList, mGatewayList })
        if (list)
            list->onItemChanged = nullptr;
    CDialog::OnDestroy();
}

int EditGatewaySignals(VSgbDatabaseDocument& document, VVehicleAd& vehicle, VControlUnitAd* controlUnit)
{
    VGatewaySignalModel model(document, vehicle, controlUnit, !document.IsReadOnly());
    if (!model.HasGateway()) {
        platform::ui::messageBox(VResString(34007).str(), {}, platform::ui::MB_OK);
        return 0;
    }
    VSgbGatewaySignalDialog dialog(model);
    return dialog.DoModal();
}

} // namespace editor
