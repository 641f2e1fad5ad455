#include "editor/msgsheet/signals_page.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/controls/resize_layout.h"
#include "editor/data/database.h"
#include "editor/data/data_ad_list.h"
#include "editor/document/sgb_document.h"
#include "editor/gui/editor_lists.h"
#include "editor/msgsheet/choose_objects.h"
#include "editor/msgsheet/internal/page_units.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/virt_signal_views.h"

#include <wx/button.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace editor {
namespace {

constexpr int kSignalColumns = 10;

} // namespace

VSgbMessageSignalListSignalsDialog::VSgbMessageSignalListSignalsDialog(VSgbViewMessage& view,
    std::vector<VMessageSignalAd*>& signals, std::vector<VMessageSignalAd*>& layout,
    std::vector<VSgbMultiplexGroup>& groups, bool modifiable)
    : VSgbPropertyPage(kTemplateId, 0, kIconId)
    , mModifiable(modifiable)
    , mViewData(&view)
    , mMessageSignals(&signals)
    , mLayoutSignals(&layout)
    , mMultiplexGroups(&groups)
{
    SetCaption("Signals");
    AddControl(kList, kSizeX | kSizeY);
    AddControl(kRemove, kMoveY);
    AddControl(kAdd, kMoveY);
    AddControl(kView, kMoveX | kMoveY);
}

VSgbMessageSignalListSignalsDialog::~VSgbMessageSignalListSignalsDialog() = default;

VSgbDatabaseDocument& VSgbMessageSignalListSignalsDialog::GetDocument() const
{
    return mViewData->GetDocument();
}

VSgbDatabase& VSgbMessageSignalListSignalsDialog::GetDatabase() const
{
    return GetDocument().GetDatabase();
}

void VSgbMessageSignalListSignalsDialog::CreateControls()
{
    using namespace msgsheet_units;
    wxWindow* page = GetSafeWnd();
    mSignalList = new VSgbOpeningListCtrl(page, kList, Position(7, 7), Size(201, 88), [this] { OnView(); });
    mAddButton = new wxButton(page, kAdd, "&Add...", Position(7, 100), Size(53, 14));
    mRemoveButton = new wxButton(page, kRemove, "&Remove", Position(69, 100), Size(53, 14));
    mViewButton = new wxButton(page, kView, "&View...", Position(155, 100), Size(53, 14));
    mAddButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    mRemoveButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    mViewButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnView(); });
    mSignalList->onItemChanged = [this](int) { UpdateButtons(); };
}

bool VSgbMessageSignalListSignalsDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    VSgbColumnTitles titles;
    VSgbViewMessageSignal::GetMessageSignalColumns(GetDocument(), titles, kSignalColumns);
    // At this level the rows' texts carry the attribute values of the message signal and then of its
    // signal, whose titles the level leaves out: their columns follow.
    const std::vector<int> widths;
    AddAttrDefColumns(GetDatabase(), 9, titles, titles.size(), widths, 30);
    AddAttrDefColumns(GetDatabase(), 10, titles, titles.size(), widths, 30);
    mSignalList->DeleteAllItemsAndColumns();
    for (std::size_t i = 0; i < titles.size(); ++i)
        mSignalList->AddColumn(titles[i].title, static_cast<int>(i));
    UpdateButtons();
    if (GetSignalSorting() == 1) {
        mSignalList->SortByColumn(0);
    } else {
        mSignalList->SortByColumn(3);
        mSignalList->SortByColumn(1);
    }
    return true;
}

bool VSgbMessageSignalListSignalsDialog::OnSetActive()
{
    FillList();
    const bool active = VSgbPropertyPage::OnSetActive();
    if (active && !mColumnsFitted && mSignalList && mSignalList->GetColumnCount() > 0) {
        mSignalList->SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
        mColumnsFitted = true;
    }
    return active;
}

void VSgbMessageSignalListSignalsDialog::FillList()
{
    if (!mSignalList)
        return;
    wxBusyCursor wait;
    mSignalList->DeleteAllRows();
    VSgbDatabaseDocument& document = GetDocument();
    int row = 0;
    for (VMessageSignalAd* signal : *mMessageSignals) {
        mSignalList->AddViewItem(row++, new VSgbViewMessageSignal(*signal, document, 14, 30), kSignalColumns);
        if (!signal->GetSignalAd().IsPacketSignal())
            continue;
        std::vector<VSignalSubsignalAd*> members;
        GetDatabase().CollectMembersOf(signal->GetSignalAd(), members);
        for (VSignalSubsignalAd* member : members) {
            auto* virt = new VVirtMessageSignalAd(*member, signal->GetMessageAd());
            SgbAssert(virt != nullptr, "pVirtMsgSig", "Dialogs\\SgbMessageSignalListSignalsDialog", 210);
            virt->SetMessageSignalHint(signal);
            mSignalList->AddViewItem(row++, new VSgbViewVirtMessageSignal(*virt, document, 30), kSignalColumns);
        }
    }
    mSignalList->Resort();
    UpdateButtons();
}

bool VSgbMessageSignalListSignalsDialog::IsSubsignalSelectedAlone() const
{
    std::set<const VSignalAd*> packets;
    std::vector<const VVirtMessageSignalAd*> subsignals;
    int position = 0;
    for (VSgbViewDataRoot* view = mSignalList->GetFirstSelectedViewData(position); view;
         view = mSignalList->GetNextSelectedViewData(position)) {
        if (auto* mapped = dynamic_cast<VSgbViewMessageSignal*>(view)) {
            if (mapped->GetData().GetSignalAd().IsPacketSignal())
                packets.insert(&mapped->GetData().GetSignalAd());
        } else if (auto* sub = dynamic_cast<VSgbViewVirtMessageSignal*>(view)) {
            subsignals.push_back(&sub->GetData());
        }
        if (position == 0)
            break;
    }
    for (const VVirtMessageSignalAd* sub : subsignals) {
        const VMessageSignalAd* packet = sub->GetPacketMessageSignalAd();
        if (!packet || !packets.count(&packet->GetSignalAd()))
            return true;
    }
    return false;
}

void VSgbMessageSignalListSignalsDialog::UpdateButtons()
{
    if (!mSignalList)
        return;
    const bool editable = GetDocument().CanModify() == 0 && mModifiable;
    const bool selected = mSignalList->GetSelectedCount() > 0;
    mAddButton->Enable(editable);
    if (IsSubsignalSelectedAlone()) {
        mRemoveButton->Enable(false);
        mViewButton->Enable(false);
        return;
    }
    mRemoveButton->Enable(editable && selected);
    mViewButton->Enable(selected);
}

void VSgbMessageSignalListSignalsDialog::OnAdd()
{
    VSgbDatabase& database = GetDatabase();
    std::vector<std::unique_ptr<VSgbViewSignal>> views;
    std::vector<VSgbViewDataRoot*> candidates;
    for (VSignalAd* signal : database.GetSignalList()) {
        const bool mapped = std::any_of(mMessageSignals->begin(), mMessageSignals->end(),
            [signal](const VMessageSignalAd* ms) { return &ms->GetSignalAd() == signal; });
        if (mapped || database.IsSubsignal(*signal))
            continue;
        views.push_back(std::make_unique<VSgbViewSignal>(*signal, GetDocument(), 30));
        candidates.push_back(views.back().get());
    }
    VSgbColumnTitles titles;
    if (!views.empty())
        views.front()->GetColumnTitles(titles, kSignalColumns);
    const auto chosen = ChooseObjects(GetSafeWnd(), candidates, titles);
    if (!chosen)
        return;
    bool placed = false;
    for (std::size_t index : *chosen) {
        VSignalAd& signal = views[index]->GetData();
        const bool present = std::any_of(mMessageSignals->begin(), mMessageSignals->end(),
            [&signal](const VMessageSignalAd* ms) { return *ms->GetSignalAd().GetDbID() == *signal.GetDbID(); });
        if (present)
            continue;
        VMessageSignalAd* created = nullptr;
        database.CreateDataAdImp(mViewData->GetData(), signal, -1, created, mMessageSignals, true);
        if (!created)
            continue;
        created->AddRef();
        mMessageSignals->push_back(created);
        mLayoutSignals->push_back(created);
        placed = true;
    }
    SetModified(1);
    FillList();
    if (placed && onSignalsPlaced)
        onSignalsPlaced();
}

void VSgbMessageSignalListSignalsDialog::OnRemove()
{
    std::vector<VMessageSignalAd*> removed;
    int position = 0;
    for (VSgbViewDataRoot* view = mSignalList->GetFirstSelectedViewData(position); view;
         view = mSignalList->GetNextSelectedViewData(position)) {
        if (auto* mapped = dynamic_cast<VSgbViewMessageSignal*>(view))
            removed.push_back(&mapped->GetData());
        if (position == 0)
            break;
    }
    mSignalList->DeleteAllRows(); // the rows' views hold references of their own
    for (VMessageSignalAd* signal : removed) {
        if (auto it = std::find(mLayoutSignals->begin(), mLayoutSignals->end(), signal); it != mLayoutSignals->end())
            mLayoutSignals->erase(it);
        for (VSgbMultiplexGroup& group : *mMultiplexGroups)
            if (auto it = std::find(group.members.begin(), group.members.end(), signal); it != group.members.end())
                group.members.erase(it);
        if (auto it = std::find(mMessageSignals->begin(), mMessageSignals->end(), signal); it != mMessageSignals->end()) {
            mMessageSignals->erase(it);
            signal->Release();
        }
    }
    SetModified(1);
    FillList();
}

void VSgbMessageSignalListSignalsDialog::OnView()
{
    const int row = mSignalList ? mSignalList->GetNextSelectedItem(-1) : -1;
    if (row < 0)
        return;
    // the signal's own sheet: a sub-signal row opens nothing
    if (auto* mapped = dynamic_cast<VSgbViewMessageSignal*>(mSignalList->GetViewData(row))) {
        VSgbViewSignal signal(mapped->GetData().GetSignalAd(), GetDocument(), 30);
        signal.EditProperties();
    }
}

void VSgbMessageSignalListSignalsDialog::OnDestroy()
{
    VSgbPropertyPage::OnDestroy();
    mSignalList = nullptr;
    mAddButton = mRemoveButton = mViewButton = nullptr;
}

} // namespace editor
