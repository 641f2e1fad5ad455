/*
 * Gives the explorer's branches their list rows, columns, icons and copies, with each decision
 * taken from the branch's kind. Rows are not built here: filling goes through FillListWith and a
 * small callback, updating goes straight to the pane, and both end in the pane's ListRootBranch or
 * ListSubBranch. A list that is not a VSgbExplList gets no rows.
 */
#include "editor/explorer/branch_views.h"

#include "editor/explorer/list_pane.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"

namespace editor {

namespace {

int FillRootBranchRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    auto* pane = dynamic_cast<VSgbExplList*>(&list);
    if (!pane)
        return 0;
    // The downcast is unchecked and holds because FillListView passes this function along with a
    // VSgbViewRootBranch as the owner.
    return pane->ListRootBranch(owner.GetDocument(), static_cast<VSgbViewRootBranch&>(owner), nullptr);
}

int FillSubBranchRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    auto* pane = dynamic_cast<VSgbExplList*>(&list);
    if (!pane)
        return 0;
    return pane->ListSubBranch(owner.GetDocument(), static_cast<VSgbViewSubBranch&>(owner), nullptr);
}

} // namespace

VSgbViewRootBranch::VSgbViewRootBranch(Kind kind, VDataAdRoot& branch, VSgbDatabaseDocument& document)
    : VSgbViewDataBranch(branch, document)
    , mKind(kind)
{
}

std::string VSgbViewRootBranch::GetDescription() const
{
    // The signals branch shows a count, read from the database at each call, so the text follows
    // added and deleted signals.
    if (mKind == Kind::Signals)
        return VResString(33274, static_cast<int>(GetDatabase().GetSignalList().size())).str();
    return GetTreeText();
}

void VSgbViewRootBranch::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    // A fill ignores the hint and the callback passes null to the pane; UpdateListView is the path
    // that hands the hint on.
    FillListWith(list, *this, &FillRootBranchRows);
}

void VSgbViewRootBranch::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    if (auto* pane = dynamic_cast<VSgbExplList*>(&list))
        pane->ListRootBranch(GetDocument(), *this, hint);
}

void VSgbViewRootBranch::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    switch (mKind) {
    case Kind::Networks:
        VSgbViewNetwork::GetNetworkColumns(GetDocument(), titles, 30);
        break;
    case Kind::ControlUnits:
        VSgbViewControlUnit::GetControlUnitColumns(GetDocument(), titles, 30);
        break;
    case Kind::Signals:
        BuildListColumns(VSgbColumnSet::Signals, GetDocument(), titles);
        break;
    }
}

void VSgbViewRootBranch::StoreColumnWidths(const std::vector<int>& widths)
{
    // Widths of the other two kinds are dropped here.
    if (mKind == Kind::Signals)
        StoreListColumnWidths(VSgbColumnSet::Signals, GetDocument(), widths);
}

int VSgbViewRootBranch::GetIconIndex(bool selected) const
{
    // The selected image directly follows the normal one, for example 16 and 17 for networks, so
    // the image list must keep these pairs adjacent.
    const int image = mKind == Kind::Networks ? 16 : mKind == Kind::ControlUnits ? 28 : 12;
    return selected ? image + 1 : image;
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewRootBranch::Clone() const
{
    // The clone refers to the same adapter and document, so both must outlive it. It takes a
    // document reference of its own only if this view holds one.
    auto clone = std::make_unique<VSgbViewRootBranch>(mKind, GetData(), GetDocument());
    if (HasDocRef())
        clone->AddDocRef();
    return clone;
}

// The owner is kept as a reference and handed on to clones, so it must outlive the view and its
// copies.
VSgbViewSubBranch::VSgbViewSubBranch(Kind kind, VDataAdRoot& branch, VDataAdRoot& owner, VSgbDatabaseDocument& document)
    : VSgbViewDataBranch(branch, document)
    , mKind(kind)
    , mOwner(owner)
{
}

void VSgbViewSubBranch::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillSubBranchRows);
}

void VSgbViewSubBranch::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    if (auto* pane = dynamic_cast<VSgbExplList*>(&list))
        pane->ListSubBranch(GetDocument(), *this, hint);
}

void VSgbViewSubBranch::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // Six kinds share three column sets; the final branch serves the three signal kinds, so a new
    // kind would get signal columns unless it is added here. GetIconIndex groups the kinds the
    // same way.
    if (mKind == Kind::ControlUnitEnvVars)
        VSgbViewControlUnitEnvVar::GetControlUnitEnvVarColumns(GetDocument(), titles, 30);
    else if (mKind == Kind::NodeRxMessages || mKind == Kind::NetworkTxMessages)
        VSgbViewMessage::GetMessageColumns(GetDocument(), titles, 30);
    else
        VSgbViewMessageSignal::GetMessageSignalColumns(GetDocument(), titles, 30);
}

int VSgbViewSubBranch::GetIconIndex(bool selected) const
{
    const int image = mKind == Kind::ControlUnitEnvVars                                  ? 46
        : mKind == Kind::NodeRxMessages || mKind == Kind::NetworkTxMessages ? 8
                                                                            : 12;
    return selected ? image + 1 : image;
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewSubBranch::Clone() const
{
    auto clone = std::make_unique<VSgbViewSubBranch>(mKind, GetData(), mOwner, GetDocument());
    if (HasDocRef())
        clone->AddDocRef();
    return clone;
}

} // namespace editor
