// What the explorer tests share: a document over a DBC file, the tree and list logic over a tree and
// rows in memory, and a view that passes the document's updates to both.
#pragma once

#include "editor/commands/document.h"
#include "editor/explorer/list_pane.h"
#include "editor/explorer/tree_pane.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "mfc/document.h"

#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace editor::testing {

/// List rows in memory; counts the refreshes of each view.
class MemoryRows : public VSgbListRows
{
public:
    // The clear runs in the destructor body, so the views go while the counters, maps and the
    // other members of this object still exist.
    ~MemoryRows() override { DeleteAllItemsAndColumns(); }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    // Throws std::out_of_range for a row outside the list. A negative row turns into a huge index
    // in the cast and throws as well, so callers check the index against RowCount first.
    VSgbViewDataRoot* GetViewData(int row) const override { return rows.at(static_cast<std::size_t>(row)).get(); }
    void InsertViewData(int row, std::unique_ptr<VSgbViewDataRoot> view) override
    {
        // A row past the end is appended: row 10 of a list of 3 goes in at 3. A negative row casts
        // to a huge value and ends up at the end too.
        const auto at = std::min<std::size_t>(static_cast<std::size_t>(row), rows.size());
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(view));
        ++inserts;
    }
    void UpdateItem(int row) override { ++updates[GetViewData(row)]; }
    void DeleteItem(int row) override
    {
        rows.erase(rows.begin() + row);
        ++deletes;
    }
    void DeleteAllItemsAndColumns() override
    {
        // The selection, the set widths and the counters stay, so a test can count inserts across
        // a refill.
        rows.clear();
        columns.clear();
        columnWidths.clear();
    }
    void InsertColumns(const VSgbColumnTitles& titles, const VSgbColumnManager* manager) override
    {
        columnWidths.clear();
        if (!manager) {
            for (const VSgbColumnTitle& title : titles) {
                columns.push_back(title.title);
                columnWidths.push_back(title.width);
            }
            return;
        }
        // The manager's ids index the full title list and their order is the display order. Ids
        // outside the titles are skipped: with three titles, ids 2, 0, 9 insert title 2 and then
        // title 0.
        for (int id : manager->GetDisplayColumns())
            if (id >= 0 && static_cast<std::size_t>(id) < titles.size()) {
                columns.push_back(titles[static_cast<std::size_t>(id)].title);
                columnWidths.push_back(titles[static_cast<std::size_t>(id)].width);
            }
    }
    int ColumnCount() const override { return static_cast<int>(columns.size()); }
    void SetRedraw(bool /*redraw*/) override { }
    void Invalidate() override { }
    void UpdateNow() override { }
    void SetHeaderDragDrop(bool allowed) override { headerDrag = allowed; }
    void ReorderRows(const std::vector<int>& order) override
    {
        // Position i of the order holds the old index of the row that ends up at i, so { 2, 0, 1 }
        // turns A, B, C into C, A, B. The order must name every row once: an index left out
        // destroys its view, and one named twice leaves a null row.
        std::vector<std::unique_ptr<VSgbViewDataRoot>> sorted;
        for (int old : order)
            sorted.push_back(std::move(rows[static_cast<std::size_t>(old)]));
        rows = std::move(sorted);
    }

    std::vector<int> ColumnWidths() const override { return widths; }
    std::vector<int> SelectedRows() const override { return selected; }
    void SetColumnWidthAt(int displayColumn, int width) override
    {
        // Recorded ahead of the checks below, so a request for a column that does not exist, or
        // made without content widths, still shows up in the log.
        widthRequests.emplace_back(displayColumn, width);
        // with contentWidths: -1 and -2 size to them, a width is kept
        if (contentWidths.empty() || displayColumn < 0 || static_cast<std::size_t>(displayColumn) >= widths.size())
            return;
        const int content = contentWidths.at(static_cast<std::size_t>(displayColumn));
        // With a content width of 30, a request of -1 gives 30, -2 gives 46 and 65 gives 65.
        widths[static_cast<std::size_t>(displayColumn)] = width == -1 ? content : width == -2 ? content + 16 : width;
    }
    int ClientWidth() const override { return clientWidth; }
    int HeaderTextWidth(int displayColumn) const override
    {
        return displayColumn >= 0 && static_cast<std::size_t>(displayColumn) < titleWidths.size()
            ? titleWidths[static_cast<std::size_t>(displayColumn)]
            : 0;
    }

    // Tests that change these rows directly must call InvalidateCache on the list afterwards,
    // since the list is not told.
    std::vector<std::unique_ptr<VSgbViewDataRoot>> rows;
    std::vector<std::string> columns;
    /// The widths the columns were inserted with, in display order.
    std::vector<int> columnWidths;
    // Set by the test and handed out by ColumnWidths as the current widths. Inserting columns
    // fills columnWidths instead and leaves these alone.
    std::vector<int> widths;
    // Not adjusted when rows are inserted, deleted or reordered, so it can name rows that no
    // longer exist.
    std::vector<int> selected;
    std::vector<std::pair<int, int>> widthRequests;
    std::vector<int> contentWidths; ///< per display column; empty: width requests are only recorded
    std::vector<int> titleWidths;
    int clientWidth = 0;
    std::map<const VSgbViewDataRoot*, int> updates;
    int inserts = 0;
    int deletes = 0;
    bool headerDrag = false;
};

class ExplorerFixture : public ViewFixture
{
protected:
    class Forwarder : public CView
    {
    public:
        explicit Forwarder(ExplorerFixture& owner)
            : mOwner(owner)
        {
        }
        void OnUpdate(CView* /*sender*/, long /*kind*/, CObject* hint) override
        {
            // The cast gives null for a null hint and for a hint of another type. The panes are
            // called in that case too, with the null.
            const auto* update = dynamic_cast<const VSgbUpdateHint*>(hint);
            ++mOwner.updatesSeen;
            if (mOwner.tree)
                mOwner.tree->Update(update);
            if (mOwner.list)
                mOwner.list->OnUpdate(update);
        }

    private:
        ExplorerFixture& mOwner;
    };

    void TearDown() override
    {
        Close();
        ViewFixture::TearDown();
    }
    /// Drops the explorer and the document.
    void Close()
    {
        // The view leaves the document before it is destroyed, so the document is not left with a
        // dead view. Either pointer is null when the test opened nothing or has closed already.
        if (document && forwarder)
            document->RemoveView(*forwarder);
        forwarder.reset();
        // The tree goes before its items and the list before its rows, because each was built over
        // a reference to them. The document, which the tree refers to, goes last.
        tree.reset();
        list.reset();
        rows.reset();
        items.reset();
        document.reset();
    }
    /// Opens the body and builds the explorer over it.
    void Open(const std::string& body, const std::string& name = "explorer.dbc")
    {
        OpenBody(body, name);
        Attach();
    }
    /// Builds the explorer over the open document.
    void Attach()
    {
        items = std::make_unique<VSgbMemoryTree>();
        tree = std::make_unique<VSgbExplTree>(*items, *document);
        rows = std::make_unique<MemoryRows>();
        list = std::make_unique<VSgbExplList>(*rows);
        // Set before Build, with the list already made, so a view shown during the build finds a
        // list to appear in.
        tree->showInList = [this](VSgbViewDataRoot& view) { list->ShowObject(view); };
        tree->Build();
        forwarder = std::make_unique<Forwarder>(*this);
        document->AddView(*forwarder);
    }
    VSgbTreeItem Branch(VSgbExplBranch branch) const { return tree->BranchItem(branch); }
    std::vector<std::string> Texts(VSgbTreeItem parent) const
    {
        std::vector<std::string> texts;
        for (VSgbTreeItem child : items->Children(parent))
            texts.push_back(items->GetText(child));
        return texts;
    }
    VSgbTreeItem ChildNamed(VSgbTreeItem parent, const std::string& text) const
    {
        // The first child with the text wins when several share it.
        for (VSgbTreeItem child : items->Children(parent))
            if (items->GetText(child) == text)
                return child;
        return nullptr;
    }
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (const auto& row : rows->rows)
            names.push_back(row->GetData().GetName());
        return names;
    }

    std::unique_ptr<VSgbMemoryTree> items;
    std::unique_ptr<VSgbExplTree> tree;
    std::unique_ptr<MemoryRows> rows;
    std::unique_ptr<VSgbExplList> list;
    std::unique_ptr<Forwarder> forwarder;
    int updatesSeen = 0;
};

} // namespace editor::testing
