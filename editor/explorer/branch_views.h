// The one explorer branch that has no view of its own in the view data: an ECU's environment
// variables. Its list is filled by the explorer's list.
#pragma once

#include "editor/viewdata/view_data_templates.h"

namespace editor {

/// The branch below an ECU with its variables; its list is the explorer list's.
class VSgbViewSubBranch : public VSgbViewDataBranch<VDataAdRoot, 0>
{
public:
    /// branch: the ECU's branch adapter; owner: the ECU.
    VSgbViewSubBranch(VDataAdRoot& branch, VDataAdRoot& owner, VSgbDatabaseDocument& document);

    VDataAdRoot& GetOwner() const { return mOwner; }
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    int GetIconIndex(bool selected) const override;
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;

private:
    VDataAdRoot& mOwner;
};

} // namespace editor
