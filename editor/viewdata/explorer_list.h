// What the view data needs of the explorer's list, tree and list windows. The explorer implements
// these interfaces; the view data fills and refreshes lists through them and never sees a window.
#pragma once

#include <memory>
#include <string>

namespace editor {

class VSgbDatabaseDocument;
class VSgbUpdateHint;
class VSgbViewDataRoot;
class VSgbViewAttrDef;
class VSgbViewControlUnit;
class VSgbViewControlUnitEnvVar;
class VSgbViewControlUnitNode;
class VSgbViewNetwork;
class VSgbViewNetworkNode;
class VSgbViewSignal;
class VSgbViewSignalSubsignal;

/// One explorer list pane. Its rows' views and its owner (the object whose children it shows) belong
/// to the list.
class VSgbExplorerList
{
public:
    virtual ~VSgbExplorerList() = default;

    virtual const VSgbViewDataRoot* GetListOwner() const = 0;
    /// Keeps the view as the owner, deleting the previous one.
    virtual void SetListOwner(std::unique_ptr<VSgbViewDataRoot> owner) = 0;
    /// Destroys every row's view and removes every row and column.
    virtual void DeleteAllItemsAndColumns() = 0;
    virtual void SetRedraw(bool redraw) = 0;
    /// Drops the column set, turns dragging of column headers off and resets the sort (ascending, no
    /// sort column): the list is refilled next.
    virtual void PrepareRefill() = 0;
    virtual void Invalidate() = 0;
    /// Whether the pane shows a caption; a pane that shows one sits in an explorer frame.
    virtual bool ShowsCaption() const = 0;
    /// Sets the explorer frame's caption above the list; false when the pane has no frame.
    virtual bool SetListCaption(const std::string& caption) = 0;
    /// Titles the window of a list opened by OpenView.
    virtual void SetWindowTitle(const std::string& title) = 0;

    /// Lists the owner's children: with a hint that creates nothing and rebuilds neither the list's
    /// type nor every type the shown rows are refreshed in place; otherwise the rows are collected
    /// again with the columns of the document's column set. The number of rows.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetwork& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkNode& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnit& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnitEnvVar& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnitNode& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignal& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignalSubsignal& owner, const VSgbUpdateHint* hint) = 0;
    /// Attribute definitions are no list owners: the explorer fails the assertion "0".
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewAttrDef& owner, const VSgbUpdateHint* hint) = 0;
};

/// The explorer tree, as far as a view sorts the children of its item.
class VSgbExplorerTree
{
public:
    virtual ~VSgbExplorerTree() = default;
    /// Orders the item's children by their texts.
    virtual void SortChildren(void* item) = 0;
    /// Orders the item's children with the comparison (negative: a before b).
    virtual void SortChildren(void* item, int (*compare)(const VSgbViewDataRoot& a, const VSgbViewDataRoot& b)) = 0;
};

/// The application side: list windows.
class VSgbExplorerHost
{
public:
    virtual ~VSgbExplorerHost() = default;
    /// Opens a list window of the document from the application's list template (visible, without
    /// the document title in its caption); its list, or null when no window could be made.
    virtual VSgbExplorerList* OpenListFrame(VSgbDatabaseDocument& document, VSgbViewDataRoot& owner) = 0;
};

/// Installs the host (null: none); the previous one.
VSgbExplorerHost* SetExplorerHost(VSgbExplorerHost* host);
VSgbExplorerHost* GetExplorerHost();

/// The steps every view runs to fill a list with its children: the list takes a clone of the owner
/// unless it shows it already, is cleared and prepared, runs fill, gets the owner's description as
/// caption (the assertion "mExplorerFrame" for a captioned pane without a frame) and is redrawn.
void FillListWith(VSgbExplorerList& list, VSgbViewDataRoot& owner, int (*fill)(VSgbExplorerList&, VSgbViewDataRoot&));

} // namespace editor
