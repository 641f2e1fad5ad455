// What the view data needs of the explorer's list, tree and list windows. The explorer implements
// these interfaces; the view data fills and refreshes lists through them and never sees a window.
#pragma once

#include <memory>
#include <string>

namespace editor {

class VSgbDatabaseDocument;
class VSgbViewDataRoot;
struct VSgbColumnTitle;

/// One explorer list pane: rows whose item data is a view the list owns.
class VSgbExplorerList
{
public:
    virtual ~VSgbExplorerList() = default;

    /// Destroys every row's view and removes every row and column.
    virtual void DeleteAllItemsAndColumns() = 0;
    /// Appends a column.
    virtual void InsertColumn(const VSgbColumnTitle& column) = 0;
    /// Appends a row showing the view, which the list then owns; the row's index.
    virtual int AddRow(std::unique_ptr<VSgbViewDataRoot> view) = 0;
    virtual int GetRowCount() const = 0;
    /// The view of a row, or null for a row that does not exist.
    virtual VSgbViewDataRoot* GetRowView(int row) const = 0;
    /// Reads the row's texts and images from its view again.
    virtual void RefreshRow(int row) = 0;
    /// Ascending order, no sort column.
    virtual void ResetSort() = 0;
    /// Sets the caption above the list; false when the list sits in no explorer frame.
    virtual bool SetListCaption(const std::string& caption) = 0;
};

/// The explorer tree, as far as a view sorts the children of its item.
class VSgbExplorerTree
{
public:
    virtual ~VSgbExplorerTree() = default;
    /// Orders the item's children by their texts.
    virtual void SortChildren(void* item) = 0;
};

/// The application side: list windows and the explorer's list of a document.
class VSgbExplorerHost
{
public:
    virtual ~VSgbExplorerHost() = default;
    /// Opens a list window of the document showing the view's children; its list, or null.
    virtual VSgbExplorerList* OpenListFrame(VSgbDatabaseDocument& document, VSgbViewDataRoot& owner) = 0;
};

/// Installs the host (null: none); the previous one.
VSgbExplorerHost* SetExplorerHost(VSgbExplorerHost* host);
VSgbExplorerHost* GetExplorerHost();

} // namespace editor
