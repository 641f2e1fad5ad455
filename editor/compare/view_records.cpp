/*
 * Turns a pair of views into a comparison record. One table maps view classes to record kinds;
 * both views must match the same row, whose kind then selects the record to make. Each view
 * becomes a side with its document, its object and, for transmit-side rows, its node, and the
 * record reads both sides before it is handed out. The views reach this code through a creator
 * function that has to be installed first.
 */
#include "editor/compare/view_records.h"

#include "editor/adapters/node_ad.h"
#include "editor/compare/diff_kinds.h"
#include "editor/compare/diff_record.h"
#include "editor/compare/diff_side.h"
#include "editor/document/sgb_document.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/diff_data.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_sig_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/set_folder_views.h"
#include "editor/viewdata/signal_group_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/subsignal_view.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/vehicle_views.h"

namespace editor {

namespace {

// True for derived classes as well, which is why the order of the table matters.
template <typename View> bool IsViewOf(const VSgbViewDataRoot& view)
{
    return dynamic_cast<const View*>(&view) != nullptr;
}

struct ViewRecordKind
{
    // A plain function pointer to an IsViewOf instance, so the table can be constexpr.
    bool (*is)(const VSgbViewDataRoot&);
    int kind;
    /// The database and its lists stand for themselves: their sides have no object.
    bool list;
};

// A derived view class comes before its base.
constexpr ViewRecordKind kViewRecordKinds[] = {
    { IsViewOf<VSgbViewDatabase>, DiffKindDatabase, true },
    { IsViewOf<VSgbViewVehicles>, DiffKindVehicles, true },
    { IsViewOf<VSgbViewNetworks>, DiffKindNetworks, true },
    { IsViewOf<VSgbViewControlUnits>, DiffKindControlUnits, true },
    { IsViewOf<VSgbViewEnvVars>, DiffKindEnvVars, true },
    { IsViewOf<VSgbViewNodeGroups>, DiffKindNodeGroups, true },
    { IsViewOf<VSgbViewNodes>, DiffKindNodes, true },
    { IsViewOf<VSgbViewMessages>, DiffKindMessages, true },
    { IsViewOf<VSgbViewSignals>, DiffKindSignals, true },
    { IsViewOf<VSgbViewValueTables>, DiffKindValueTables, true },
    { IsViewOf<VSgbViewAttrDefs>, DiffKindAttrDefs, true },
    { IsViewOf<VSgbViewVehicle>, 0, false },
    { IsViewOf<VSgbViewVehicleNetwork>, 1, false },
    { IsViewOf<VSgbViewNetwork>, 2, false },
    { IsViewOf<VSgbViewNetworkNode>, 3, false },
    { IsViewOf<VSgbViewControlUnit>, 4, false },
    { IsViewOf<VSgbViewControlUnitNode>, 5, false },
    { IsViewOf<VSgbViewTxNode>, DiffKindTxNode, false },
    { IsViewOf<VSgbViewNode>, 6, false },
    { IsViewOf<VSgbViewNodeRxSignalWithTxNode>, DiffKindNodeRxSignalWithTxNode, false },
    { IsViewOf<VSgbViewNodeRxSignal>, 7, false },
    { IsViewOf<VSgbViewMessage>, 8, false },
    { IsViewOf<VSgbViewMessageSignalTx>, DiffKindMessageSignalTx, false },
    { IsViewOf<VSgbViewMessageSignal>, 9, false },
    { IsViewOf<VSgbViewSignal>, 10, false },
    { IsViewOf<VSgbViewAttrDef>, 11, false },
    { IsViewOf<VSgbViewVehicleControlUnit>, 13, false },
    { IsViewOf<VSgbViewNodeGroup>, 14, false },
    { IsViewOf<VSgbViewSignalGroup>, 17, false },
    { IsViewOf<VSgbViewMessageSignalGroup>, 19, false },
    { IsViewOf<VSgbViewEnvVar>, 20, false },
    { IsViewOf<VSgbViewControlUnitEnvVar>, 21, false },
    { IsViewOf<VSgbViewValueTable>, 22, false },
    { IsViewOf<VSgbViewValueDescription>, 23, false },
    { IsViewOf<VSgbViewNodeRxSig>, 33, false },
    { IsViewOf<VSgbViewNodeTxSig>, 34, false },
    { IsViewOf<VSgbViewNodeTxMsg>, 35, false },
    { IsViewOf<VSgbViewSignalSubsignal>, 39, false },
    { IsViewOf<VSgbViewVTEntry>, 41, false },
};

// The first match wins. A VSgbViewTxNode stops at DiffKindTxNode; if the row of its base
// VSgbViewNode came first, it would answer 6.
const ViewRecordKind* FindViewRecordKind(const VSgbViewDataRoot& view)
{
    for (const ViewRecordKind& entry : kViewRecordKinds)
        if (entry.is(view))
            return &entry;
    return nullptr;
}

// The entry must be the one found for this view, since it decides both the kind and whether the
// object is left out.
std::unique_ptr<VSgbDiffSide> ViewSide(const ViewRecordKind& entry, VSgbViewDataRoot& view)
{
    // A transmit-side message signal is compared as seen from its transmitting node.
    VDataAdRoot* node = nullptr;
    // For other views the cast fails and the node stays null; it is also null for a transmit-side
    // row made without a node.
    if (const auto* sent = dynamic_cast<const VSgbViewMessageSignalTx*>(&view))
        node = sent->GetTxNode();
    return std::make_unique<VSgbDiffSide>(entry.kind, view.GetDocument(), entry.list ? nullptr : &view.GetData(), node);
}

} // namespace

int DiffKindOfView(const VSgbViewDataRoot& view)
{
    const ViewRecordKind* entry = FindViewRecordKind(view);
    return entry ? entry->kind : -1;
}

std::unique_ptr<VSgbDiffDataRoot> CreateViewPairRecord(VSgbViewDataRoot& first, VSgbViewDataRoot& second)
{
    const ViewRecordKind* entry = FindViewRecordKind(first);
    // Comparing row addresses covers a second view without a row too: its null differs from the
    // entry, which is known to be set by then.
    if (!entry || FindViewRecordKind(second) != entry)
        return nullptr;
    // Made with the first view's database even if the second view lives in another document; each
    // side brings its own document.
    std::unique_ptr<VSgbDiffDataRoot> record = CreateDiffRecord(entry->kind, first.GetDocument().GetDatabase());
    if (!record)
        return nullptr;
    // The order of these two calls fixes the indexes: first is side 0, second is side 1.
    record->AddViewData(ViewSide(*entry, first));
    record->AddViewData(ViewSide(*entry, second));
    // Has to follow both additions, because it fills the record's lines from the sides present.
    // Comparing is left to the caller.
    record->UpdateData();
    return record;
}

void InstallViewDiffRecords()
{
    // The lambda adapts the return type to the base class that the creator promises. The creator
    // it replaces is dropped here, so a caller who wants it back must fetch it beforehand.
    SetDiffDataCreator([](VSgbViewDataRoot& first, VSgbViewDataRoot& second) -> std::unique_ptr<VSgbDiffData> {
        return CreateViewPairRecord(first, second);
    });
}

} // namespace editor
