#include "editor/explorer/branch_views.h"

#include "editor/explorer/list_pane.h"
#include "editor/viewdata/control_unit_views.h"

namespace editor {

namespace {

int FillSubBranchRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    auto* pane = dynamic_cast<VSgbExplList*>(&list);
    if (!pane)
        return 0;
    return pane->ListSubBranch(owner.GetDocument(), static_cast<VSgbViewSubBranch&>(owner), nullptr);
}

} // namespace

VSgbViewSubBranch::VSgbViewSubBranch(VDataAdRoot& branch, VDataAdRoot& owner, VSgbDatabaseDocument& document)
    : VSgbViewDataBranch(branch, document)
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
    VSgbViewControlUnitEnvVar::GetControlUnitEnvVarColumns(GetDocument(), titles, 30);
}

int VSgbViewSubBranch::GetIconIndex(bool selected) const
{
    return selected ? 47 : 46;
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewSubBranch::Clone() const
{
    auto clone = std::make_unique<VSgbViewSubBranch>(GetData(), mOwner, GetDocument());
    if (HasDocRef())
        clone->AddDocRef();
    return clone;
}

} // namespace editor
