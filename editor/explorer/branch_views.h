// The root branches of the explorer tree that have no view of their own elsewhere: every network,
// every ECU, every signal of the database. Their lists are filled by the explorer's list.
#pragma once

#include "editor/viewdata/view_data_templates.h"

namespace editor {

/// A root branch over the database's branch adapter; kind says what the explorer list lists.
class VSgbViewRootBranch : public VSgbViewDataBranch<VDataAdRoot, 0>
{
public:
    enum class Kind { Networks, ControlUnits, Signals };
    VSgbViewRootBranch(Kind kind, VDataAdRoot& branch, VSgbDatabaseDocument& document);

    Kind GetKind() const { return mKind; }
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    /// The signals list keeps its widths in the signal list's column manager.
    void StoreColumnWidths(const std::vector<int>& widths) override;
    int GetIconIndex(bool selected) const override;
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;

private:
    Kind mKind;
};

/// A branch below a node, a network or an ECU: what the node receives (messages), sends and receives
/// (signals), what the network's nodes send (messages, signals), the ECU's variables. Its list is the
/// explorer list's.
class VSgbViewSubBranch : public VSgbViewDataBranch<VDataAdRoot, 0>
{
public:
    enum class Kind { NodeRxMessages, NodeTxSignals, NodeRxSignals, NetworkTxMessages, NetworkTxSignals, ControlUnitEnvVars };
    /// branch: the owner's branch adapter; owner: the node or network.
    VSgbViewSubBranch(Kind kind, VDataAdRoot& branch, VDataAdRoot& owner, VSgbDatabaseDocument& document);

    Kind GetKind() const { return mKind; }
    VDataAdRoot& GetOwner() const { return mOwner; }
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    int GetIconIndex(bool selected) const override;
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;

private:
    Kind mKind;
    VDataAdRoot& mOwner;
};

} // namespace editor
