// The explorer tree's logic over a tree of items: the eight root branches of the database, the saved
// tree state, the selection handed to the list, and the refresh of every branch after a document
// update, which keeps the items of objects that still exist (their expansion and the selection) and
// adds and deletes only what changed. Items own their view data.
#pragma once

#include "editor/explorer/tree_items.h"
#include "editor/viewdata/explorer_list.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace editor {

class VDataAdRoot;
class VSgbDatabase;
class VSgbDatabaseDocument;
class VSgbUpdateHint;
class VSgbViewDataRoot;

/// The root branches by their number in the saved tree state.
enum class VSgbExplBranch : int {
    Vehicles = 1,
    Networks = 2,
    ControlUnits = 3,
    EnvVars = 4,
    NodeGroups = 5,
    Nodes = 6,
    Messages = 7,
    Signals = 8,
};

/// The saved tree state: the selected branch number, then the expanded ones, each followed by a comma.
struct VSgbTreeState
{
    int selected = 0;
    std::vector<int> expanded;
};
/// Reads as far as the text goes; a text that does not start with a number gives nothing.
VSgbTreeState ParseTreeState(const std::string& text);
std::string FormatTreeState(const VSgbTreeState& state);

/// The effect of dropping the dragged objects on a target: none without a target, else the effect
/// every dragged object answers (GetDropEffect), none when they differ or nothing is dragged.
int DropEffectFor(const std::vector<VSgbViewDataRoot*>& dragged, unsigned keyState, VSgbViewDataRoot* target);

class VSgbExplTree : public VSgbExplorerTree
{
public:
    VSgbExplTree(VSgbTreeItems& items, VSgbDatabaseDocument& document);
    /// Releases the view data of every item left.
    ~VSgbExplTree() override;
    VSgbExplTree(const VSgbExplTree&) = delete;
    VSgbExplTree& operator=(const VSgbExplTree&) = delete;

    VSgbTreeItems& Items() const { return mItems; }
    VSgbDatabaseDocument& GetDocument() const { return mDocument; }
    VSgbDatabase& GetDatabase() const;

    /// Clears the tree, builds the shown root branches and fills them (an update without a hint).
    void Build();
    /// The branch refreshes for a document update (null: a full refresh).
    void Update(const VSgbUpdateHint* hint);
    /// The item of a root branch, null when the branch is not shown.
    VSgbTreeItem BranchItem(VSgbExplBranch branch) const;

    void RestoreState(const std::string& text);
    std::string SaveState() const;

    VSgbViewDataRoot* GetSelectedViewData() const;
    VSgbViewDataRoot* GetSelectedParentViewData() const;

    /// Releases the item's view data, and with deep that of every item below it.
    void ReleaseViewData(VSgbTreeItem item, bool deep);
    /// Releases every item's view data and clears the tree.
    void Clear();

    /// Called with the view data of a newly selected item (the explorer shows it in the list).
    std::function<void(VSgbViewDataRoot& viewData)> showInList;

    void SortChildren(void* item) override;
    void SortChildren(void* item, int (*compare)(const VSgbViewDataRoot& a, const VSgbViewDataRoot& b)) override;

    // The refreshes, one per branch and per kind of subtree.
    bool RefreshModifiedItems(VSgbTreeItem item, const VSgbUpdateHint* hint);
    void UpdateVehicles(VSgbTreeItem root, const VSgbUpdateHint* hint);
    void UpdateNetworks(VSgbTreeItem root, const VSgbUpdateHint* hint);
    void UpdateControlUnits(VSgbTreeItem root, const VSgbUpdateHint* hint);
    void UpdateNodeGroups(VSgbTreeItem root, const VSgbUpdateHint* hint);
    void UpdateNodes(VSgbTreeItem root, const VSgbUpdateHint* hint);
    void UpdateMessages(VSgbTreeItem root, const VSgbUpdateHint* hint);

private:
    void OnSelectionChanged(VSgbTreeItem item);
    bool IsBranchShown(VSgbExplBranch branch) const;
    void ChildItemsUpdated(VSgbTreeItem item, const VSgbUpdateHint* hint);
    /// A child at the position with the view's text and images; the item owns the view.
    VSgbTreeItem AddItem(VSgbTreeItem parent, VSgbTreeItem after, std::unique_ptr<VSgbViewDataRoot> view,
        bool selectedIconPlusOne);
    /// Deletes the items with their view data; with selection care the parent of the selected item
    /// is selected first when several go.
    void DeleteItems(const std::vector<VSgbTreeItem>& items, bool selectionCare);
    void RefreshItem(VSgbTreeItem item, bool images);

    template <typename View, typename Ad>
    void SynchronizeChildren(VSgbTreeItem parent, const std::vector<Ad*>& adapters,
        const std::function<std::unique_ptr<VSgbViewDataRoot>(Ad&)>& create,
        const std::function<void(VSgbTreeItem, Ad&)>& subtree);

    void UpdateVehicleSubtree(VSgbTreeItem item, VDataAdRoot& vehicle);
    void UpdateNetworkSubtree(VSgbTreeItem item, VDataAdRoot& network);
    void UpdateGroupMembers(VSgbTreeItem item, VDataAdRoot& group);
    void UpdateControlUnitSubtree(VSgbTreeItem item, VDataAdRoot& controlUnit);
    void UpdateNodeChildren(VSgbTreeItem item, VDataAdRoot& node);
    /// True when the modify-only hint cannot have changed which messages a node sends or receives.
    bool KeepsNodeMessages(const VSgbUpdateHint& hint);
    /// The item's picture and its selected picture, as a refresh of the item gives them.
    void GiveRefreshedPictures(VSgbTreeItem item);
    void UpdateMessageChildren(VSgbTreeItem item, VDataAdRoot& message);
    void UpdatePacketSignalChildren(VSgbTreeItem item, VDataAdRoot& messageSignal);
    void UpdateSignalGroupChildren(VSgbTreeItem item, VDataAdRoot& signalGroup);

    VSgbTreeItems& mItems;
    VSgbDatabaseDocument& mDocument;
    std::array<VSgbTreeItem, 9> mBranches {};
};

} // namespace editor
