// The J1939 communication matrix window: a tree of the shown networks' nodes and the messages they
// transmit, one column per node, and in the row of a transmitted parameter group a check box for
// every other node on a network of the transmitter, ticked when it receives the group. A click
// assigns or removes the receiver by the J1939 rules; the tree follows the document's updates without
// being rebuilt. A frame hosts it and shows its status texts.
#pragma once

#include "editor/gui/tree_list_view.h"

#include "mfc/document.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {

class VNetworkAd;
class VNodeAd;
class VNodeTxMsgAd;
class VSgbDatabaseDocument;
class VSgbViewDataRoot;

class VSgbJ1939ComMatrixTreeView : public VTreeListView, public VTreeListView::VDelegate
{
public:
    /// Icon index of the status image list for failed operations (the warning triangle).
    static constexpr int kWarningIcon = 5;

    VSgbJ1939ComMatrixTreeView(VSgbDatabaseDocument& document, const std::vector<VNetworkAd*>& networks);
    /// Stores the column widths into the shared list and leaves the document.
    ~VSgbJ1939ComMatrixTreeView() noexcept override;

    /// Creates the window, the root item and the tree, and takes the column widths of the shared list.
    bool Create(wxWindow* parent, wxWindowID id);

    void FillColumns(std::vector<VColumn>& columns) override;
    void FillRow(HTREEITEM item, std::vector<VCell>& cells) override;
    bool OnCellMouse(HTREEITEM item, int column, int message) override;

    /// Synchronises the tree with the database.
    void OnUpdate();
    /// "J1939 Communication Matrix" with ": All networks" or ": " and the one network's name.
    std::string GetCaption() const;
    /// The object's status text; a transmitted parameter group adds PGN, SA, DA and priority.
    std::string GetStatusText(VSgbViewDataRoot& viewData) const;
    VSgbViewDataRoot* GetItemViewData(HTREEITEM item) const;
    HTREEITEM GetRootItem() const { return mRoot; }
    /// The text and icon index (0: none) of the frame's status bar.
    std::function<void(const std::string& text, int icon)> onStatus;
    /// Shift held while a receiver is ticked keeps the others; the key state is read through this.
    std::function<bool()> isShiftDown;

    /// The widths shared by every matrix view of a run, stored at the end of each.
    static std::vector<int>& SharedColumnWidths();

private:
    class UpdateView : public CView
    {
    public:
        explicit UpdateView(VSgbJ1939ComMatrixTreeView& owner)
            : mOwner(owner)
        {
        }
        void OnUpdate(CView*, long, CObject*) override { mOwner.OnUpdate(); }

    private:
        VSgbJ1939ComMatrixTreeView& mOwner;
    };

    std::string NodeItemText(VNodeAd& node) const;
    void SyncNodeChildren(HTREEITEM nodeItem, VNodeAd& node);
    void DeleteItemWithData(HTREEITEM item);
    std::vector<VNodeAd*> CandidatesOf(VNodeAd& transmitter) const;
    VNodeAd* NodeOfColumn(int column) const;

    VSgbDatabaseDocument& mDocument;
    std::vector<VNetworkAd*> mNetworks;
    HTREEITEM mRoot = nullptr;
    std::map<HTREEITEM, std::unique_ptr<VSgbViewDataRoot>> mItemData;
    UpdateView mUpdateView;
};

} // namespace editor
