// The database item and its folders of control units, networks and signals: their captions with the
// number of objects, their lists and windows, and the objects copied into them by Ctrl-drag or paste.
#pragma once

#include "editor/viewdata/view_data_templates.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"

namespace editor {

/// A folder of all objects of one kind that takes copies of them from its own document.
template <typename Ad, typename MemberView, int N> class VSgbViewCopySet : public VSgbViewDataSet<VDataAdRoot, Ad, N>
{
public:
    using VSgbViewDataSet<VDataAdRoot, Ad, N>::VSgbViewDataSet;

    /// Copy for an object of the same document dragged with Ctrl alone, where the folder may paste.
    int GetDropEffect(unsigned keyState, MemberView& dragged) override;
    VValidationResultSet Drop(MemberView& dropped, VSgbDoneCommands* doneCommands) override;
    /// An object of this document, while the folder can create members.
    bool CanPaste(MemberView& pasted) override;
    /// The document's copy of the object.
    VValidationResultSet Paste(MemberView& pasted, VSgbDoneCommands* doneCommands) override;
    bool CanOpenView() override { return true; }
    /// A list window titled with the folder's name; none when no window opens.
    VSgbExplorerList* OpenView() override;
};

class VSgbViewControlUnits : public VSgbViewCopySet<VControlUnitAd, VSgbViewControlUnit, 28>
{
public:
    using VSgbViewCopySet::VSgbViewCopySet;
    /// "<n> ECU(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// Where the provider saves, no new control units, and none are copied from here.
    bool CanCreateChild(bool providerCanSave) override { return !providerCanSave; }
    bool CanCopy(bool providerCanSave) override { return !providerCanSave; }
    using VSgbViewCopySet::CanCopy;
    bool CanCompare(VSgbViewDataRoot& other) override { return other.CanCompare(*this); }
    bool CanCompare(VSgbViewControlUnits& /*other*/) override { return true; }
    int GetTreeMenuId() const override { return 150; }
    int GetListMenuId() const override { return 150; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;
};

class VSgbViewNetworks : public VSgbViewCopySet<VNetworkAd, VSgbViewNetwork, 16>
{
public:
    using VSgbViewCopySet::VSgbViewCopySet;
    /// "<n> Network(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// A database whose provider saves holds one network: no new ones, none pasted.
    bool IsChildCreatable() override;
    bool CanCopy(bool providerCanSave) override { return !providerCanSave; }
    using VSgbViewCopySet::CanCopy;
    bool CanCompare(VSgbViewDataRoot& other) override { return other.CanCompare(*this); }
    bool CanCompare(VSgbViewNetworks& /*other*/) override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 142; }
    int GetListMenuId() const override { return 142; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;
};

class VSgbViewSignals : public VSgbViewCopySet<VSignalAd, VSgbViewSignal, 12>
{
public:
    using VSgbViewCopySet::VSgbViewCopySet;
    /// "<n> Signal(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    bool CanCompare(VSgbViewDataRoot& other) override { return other.CanCompare(*this); }
    bool CanCompare(VSgbViewSignals& /*other*/) override { return true; }
    VSgbExplorerList* OpenView() override;
    int GetTreeMenuId() const override { return 138; }
    int GetListMenuId() const override { return 138; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;
};

/// The database item at the root of the tree: it has no object list.
class VSgbViewDatabase : public VSgbViewDataBranch<VDataAdRoot, 2>
{
public:
    VSgbViewDatabase(VDataAdRoot& folder, VSgbDatabaseDocument& document);

    /// The document's title (with " (read only)" while it is read-only).
    std::string GetAdName() const override;
    /// Clears the list, then the assertion "0".
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    /// The assertion "0".
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    bool CanCompare(VSgbViewDataRoot& other) override { return other.CanCompare(*this); }
    bool CanCompare(VSgbViewDatabase& /*other*/) override { return true; }
    /// Menu 165 names no menu of the resources: the explorer shows none.
    int GetTreeMenuId() const override { return 165; }
    int GetListMenuId() const override { return 165; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;
};

} // namespace editor
