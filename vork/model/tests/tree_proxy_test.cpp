// The tree proxy (expansion, lookup, mappings, translated row signals, stored expansion) and the
// index-list model.
#include "vork/model/tree_proxy.h"

#include "test_models.h"

#include <gtest/gtest.h>

using namespace vork;
using modeltest::rowNames;
using modeltest::SignalRecorder;
using modeltest::TreeModel;
using Lines = std::vector<std::string>;

namespace {

/// A (A1, A2 (A21)), B (B1), C
class TreeProxyTest : public ::testing::Test
{
protected:
    // Builds the source before the proxy sees it. TreeModel::add emits no signals, so the tree has
    // to be complete before setSource makes the proxy count its rows. Nothing is stored as
    // expanded, so each test starts with the three rows A, B and C.
    void SetUp() override
    {
        tree.reset(new TreeModel);
        tree->add(ModelIndex(), { "A", "B", "C" });
        tree->add(tree->at({ 0 }), { "A1", "A2" });
        tree->add(tree->at({ 0, 1 }), { "A21" });
        tree->add(tree->at({ 1 }), { "B1" });
        proxy.reset(new ModelProxyTree);
        proxy->setSource(tree.get());
    }
    // An index in the proxy's flat list, not in the source: with A expanded, row(2) is A2 and not
    // C.
    ModelIndex row(int r) const { return ModelIndex(r, 0); }
    RefCountedGuardedPtr<TreeModel> tree;
    RefCountedGuardedPtr<ModelProxyTree> proxy;
};

} // namespace

// Covers the return values and shows that collapsing a row hides its descendants without
// forgetting which of them were open.
TEST_F(TreeProxyTest, ExpandAndCollapseKeepDescendants)
{
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "B", "C" }));
    SignalRecorder rec(*proxy);
    EXPECT_TRUE(proxy->expand(row(0)));
    EXPECT_FALSE(proxy->expand(row(0)));
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "A1", "A2", "B", "C" }));
    // One line for two calls: the second expand finds the row already open and returns before it
    // notifies. Expanding is announced as a change of everything, not as inserted rows.
    EXPECT_EQ(rec.take(), (Lines { "changed(all)" }));
    EXPECT_TRUE(proxy->expand(row(2)));
    EXPECT_FALSE(proxy->expand(row(1))); // A1 has no children
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "A1", "A2", "A21", "B", "C" }));
    // B is source row 1, and the three rows shown below A (A1, A2, A21) push it to 1 + 3 = 4.
    EXPECT_EQ(proxy->mapFromSource(tree->at({ 1 })), ModelIndex(4, 0));
    EXPECT_TRUE(proxy->isRowExpanded(row(0)));
    EXPECT_FALSE(proxy->isRowExpanded(row(4)));

    EXPECT_TRUE(proxy->collapse(row(0)));
    EXPECT_FALSE(proxy->collapse(row(0)));
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "B", "C" }));
    EXPECT_TRUE(proxy->mapFromSource(tree->at({ 0, 0 })).isRoot());
    // A21 reappears with this single call because the node of A2 stayed expanded under the
    // collapsed A.
    EXPECT_TRUE(proxy->expand(row(0)));
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "A1", "A2", "A21", "B", "C" }));
    // Calls that returned false never reached the source, and reopening A logs no second entry for
    // A2.
    EXPECT_EQ(tree->expansionLog, (Lines { "A=1", "A2=1", "A=0", "A=1" }));
}

// Goes through both ways an ancestor can hide a row: at first A has no node at all, after the
// collapse it has one that isn't expanded. In between, A2 maps to 0 + 1 + 1 = 2, while A21 stays
// hidden behind the closed A2.
TEST_F(TreeProxyTest, ChildOfCollapsedRowDoesNotMap)
{
    EXPECT_TRUE(proxy->mapFromSource(tree->at({ 0, 1 })).isRoot());
    proxy->expand(row(0));
    EXPECT_EQ(proxy->mapFromSource(tree->at({ 0, 1 })), ModelIndex(2, 0));
    EXPECT_TRUE(proxy->mapFromSource(tree->at({ 0, 1, 0 })).isRoot());
    proxy->collapse(row(0));
    EXPECT_TRUE(proxy->mapFromSource(tree->at({ 0, 1 })).isRoot());
}

TEST_F(TreeProxyTest, MapToSourceFollowsTheNodes)
{
    proxy->expandAll(true);
    const Lines all { "A", "A1", "A2", "A21", "B", "B1", "C" };
    EXPECT_EQ(rowNames(*proxy), all);
    // Entry r is the source path of the row named all[r], so the loop checks both mapping
    // directions against one table.
    const std::vector<std::vector<int>> paths { { 0 }, { 0, 0 }, { 0, 1 }, { 0, 1, 0 }, { 1 }, { 1, 0 },
        { 2 } };
    for (int r = 0; r < 7; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(proxy->mapToSource(ModelIndex(r, 0)), tree->at(paths[r]));
        EXPECT_EQ(proxy->mapFromSource(tree->at(paths[r])), ModelIndex(r, 0));
        // TreeModel is the bottom model here, so base indexes and source indexes are the same.
        EXPECT_EQ(proxy->mapToBase(ModelIndex(r, 0)), tree->at(paths[r]));
        EXPECT_EQ(proxy->mapFromBase(tree->at(paths[r])), ModelIndex(r, 0));
        // The proxy is a flat list: even A21, two levels deep in the source, has the root as
        // parent.
        EXPECT_TRUE(proxy->parent(ModelIndex(r, 0)).isRoot());
    }
    // out-of-order lookups use and refresh the cache
    for (int r : { 6, 3, 3, 0, 5 })
        EXPECT_EQ(proxy->text(ModelIndex(r, 0), RoleDisplay), String(all[r].c_str()));
    // Seven rows are shown, so 7 is the first row past the end; like -1 it belongs to no node.
    EXPECT_TRUE(proxy->mapToSource(ModelIndex(7, 0)).isRoot());
    EXPECT_TRUE(proxy->mapToSource(ModelIndex(-1, 0)).isRoot());

    proxy->expandAll(false);
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "B", "C" }));
}

// Depth counts the source ancestors that aren't categories. A21 lies below A and A2, which gives
// 2; once A is a category only A2 counts, which gives 1.
TEST_F(TreeProxyTest, DepthSkipsCategoryRows)
{
    proxy->expandAll(true);
    EXPECT_EQ(proxy->depth(row(0)), 0);
    EXPECT_EQ(proxy->depth(row(3)), 2);
    // The flag is set without a signal. That is enough because depth reads the flags from the
    // source on each call.
    tree->itemOf(tree->at({ 0 }))->flags |= ItemCategory;
    EXPECT_EQ(proxy->depth(row(1)), 0);
    EXPECT_EQ(proxy->depth(row(3)), 1);
}

// The first toggle creates B's node and the third flips the bit of that same node; the one on B1
// stops at the check for children.
TEST_F(TreeProxyTest, ToggleFlipsRowsWithChildren)
{
    proxy->toggle(row(1)); // B
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "B", "B1", "C" }));
    proxy->toggle(row(2)); // B1 has no children
    EXPECT_EQ(proxy->rowCount(), 4);
    proxy->toggle(row(1));
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "B", "C" }));
    EXPECT_TRUE(proxy->setRowExpanded(row(1), true));
    EXPECT_FALSE(proxy->setRowExpanded(row(1), true));
    // Three entries for five calls: neither the toggle of B1 nor the repeated setRowExpanded
    // reaches the source.
    EXPECT_EQ(tree->expansionLog, (Lines { "B=1", "B=0", "B=1" }));
}

// A's node is found by its source row, so two rows inserted above must move it from 0 to 2.
// Otherwise the expansion would show up on X.
TEST_F(TreeProxyTest, InsertingTopLevelRowsShiftsNodes)
{
    proxy->expand(row(0));
    SignalRecorder rec(*proxy);
    tree->insert(ModelIndex(), 0, { "X", "Y" });
    EXPECT_EQ(rec.take(), (Lines { "rowsInserted(root,0,1)" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "X", "Y", "A", "A1", "A2", "B", "C" }));
    EXPECT_TRUE(proxy->isRowExpanded(row(2)));
    EXPECT_EQ(proxy->rootNode().children.at(0)->row(), 2);
}

TEST_F(TreeProxyTest, InsertingUnderAnExpandedRow)
{
    proxy->expand(row(0));
    proxy->expand(row(2)); // A2
    SignalRecorder rec(*proxy);
    // Proxy row 2 is A's position 0, plus 1 to step to its children, plus source row 1. The node
    // of A2 moves from row 1 to 2 and keeps A21 open.
    tree->insert(tree->at({ 0 }), 1, { "N" }); // between A1 and A2
    EXPECT_EQ(rec.take(), (Lines { "rowsInserted(root,2,2)" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "A1", "N", "A2", "A21", "B", "C" }));
    // Z gets source row 3, but A21 is shown before it: 0 + 1 + 3 + 1 = 5.
    tree->insert(tree->at({ 0 }), 3, { "Z" }); // after A2 and its child
    EXPECT_EQ(rec.take(), (Lines { "rowsInserted(root,5,5)" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "A1", "N", "A2", "A21", "Z", "B", "C" }));
}

// Expanding and collapsing B first leaves a collapsed node behind, while A never gets one. The two
// cases leave the row handlers at different points, and neither may emit a signal.
TEST_F(TreeProxyTest, ChangesUnderCollapsedRowsAnnounceNoRows)
{
    proxy->expand(row(1)); // B
    proxy->collapse(row(1));
    SignalRecorder rec(*proxy);
    tree->insert(tree->at({ 1 }), 0, { "B0" }); // B has a collapsed node
    tree->insert(tree->at({ 0 }), 0, { "A0" }); // A has no node
    tree->remove(tree->at({ 1 }), 0, 0);
    EXPECT_TRUE(rec.take().empty());
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "B", "C" }));
    proxy->expand(row(1));
    // B0 came and went while B was closed; the count taken on expanding finds just B1.
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "B", "B1", "C" }));
}

// One removed source row can be several proxy rows: A with its visible A1 and A2 is announced as
// rows 0 to 2.
TEST_F(TreeProxyTest, RemovingAnExpandedRowTakesItsSubtree)
{
    proxy->expand(row(0));
    SignalRecorder rec(*proxy);
    tree->remove(ModelIndex(), 0, 0);
    EXPECT_EQ(rec.take(), (Lines { "rowsRemoved(root,0,2)" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "B", "C" }));
    // A's node must go with its row, or B, which is now source row 0, would inherit the expansion.
    EXPECT_TRUE(proxy->rootNode().children.empty());
    proxy->expand(row(0));
    tree->remove(tree->at({ 0 }), 0, 0);
    // The first line comes from expanding B, the second from removing B1 at 0 + 1 + 0 = 1.
    EXPECT_EQ(rec.take(), (Lines { "changed(all)", "rowsRemoved(root,1,1)" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "B", "C" }));
}

// canHaveChildren is checked before the node is looked up, so a leaf is refused although its node
// is still marked expanded. The source gets no setExpanded call and listeners get no signal.
TEST_F(TreeProxyTest, RowThatLostItsChildrenDoesNotCollapse)
{
    proxy->expand(row(1)); // B
    tree->remove(tree->at({ 1 }), 0, 0); // B is now a leaf with an expanded node
    SignalRecorder rec(*proxy);
    EXPECT_FALSE(proxy->collapse(row(1)));
    EXPECT_FALSE(proxy->setRowExpanded(row(1), false));
    EXPECT_TRUE(rec.take().empty());
    EXPECT_EQ(tree->expansionLog, (Lines { "B=1" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "B", "C" }));
}

TEST_F(TreeProxyTest, StoredExpansionIsRestored)
{
    // Writing the field directly bypasses setExpanded and emits nothing, so the proxy learns of it
    // only through the explicit rebuild.
    tree->itemOf(tree->at({ 0 }))->expanded = true;
    tree->itemOf(tree->at({ 0, 1 }))->expanded = true;
    proxy->rebuild();
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "A1", "A2", "A21", "B", "C" }));

    // a row inserted at the top level shows its stored state
    RefCountedGuardedPtr<TreeModel> other(new TreeModel);
    other->add(ModelIndex(), { "P" });
    proxy->setSource(other.get());
    EXPECT_EQ(rowNames(*proxy), (Lines { "P" }));
    other->insert(ModelIndex(), 1, { "Q" });
    // Q1 arrives without a signal under a closed row, so the proxy's list stays as it was.
    other->add(other->at({ 1 }), { "Q1" });
    EXPECT_EQ(rowNames(*proxy), (Lines { "P", "Q" }));
    // Runs on the new item before rowsInserted goes out, so the proxy already finds the child and
    // the stored state when it handles the signal. The parent pointer is set by hand because add
    // isn't involved.
    auto storedOpen = [](TreeModel::Item& item) {
        item.expanded = true;
        RCPtr<TreeModel::Item> child(new TreeModel::Item);
        child->name = "R1";
        child->parent = &item;
        item.children.push_back(child);
    };
    other->insert(ModelIndex(), 0, { "R" }, storedOpen);
    EXPECT_EQ(rowNames(*proxy), (Lines { "R", "R1", "P", "Q" }));
    other->remove(ModelIndex(), 0, 0);

    // a source reset rebuilds from the stored state and announces it
    other->itemOf(other->at({ 1 }))->expanded = true;
    SignalRecorder rec(*proxy);
    other->beginReset();
    other->reset();
    EXPECT_EQ(rowNames(*proxy), (Lines { "P", "Q", "Q1" }));
    const Lines log = rec.take();
    // An assertion that ends the test, because end() - 4 below would be out of range on a shorter
    // log.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front(), "aboutToReset");
    // Only the first line and the last four are pinned. Restoring Q during the rebuild logs a line
    // of its own in between.
    EXPECT_EQ((Lines { log.end() - 4, log.end() }),
        (Lines { "reset", "changed(all)", "changed(all)", "changed(all)" }));
}

// The ancestors are opened from the top down, and the target A21 itself isn't expanded.
TEST_F(TreeProxyTest, ExpandAncestorsOpensThePath)
{
    proxy->expandAncestors(tree->at({ 0, 1, 0 }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "A1", "A2", "A21", "B", "C" }));
    EXPECT_EQ(tree->expansionLog, (Lines { "A=1", "A2=1" }));
}

TEST_F(TreeProxyTest, ColumnsAndDataChanges)
{
    proxy->expand(row(0));
    SignalRecorder rec(*proxy);
    tree->notifyColumnsInserted(tree->at({ 0 }), 1, 2);
    tree->rename(tree->at({ 0, 1 }), "A2x");
    // B is collapsed, so B1 has no proxy row and its change leaves no line in the log.
    tree->rename(tree->at({ 1, 0 }), "hidden");
    EXPECT_EQ(rec.take(), (Lines { "columnsInserted(root,1,2)", "changed(2,0)" }));
    EXPECT_EQ(proxy->text(row(2), RoleDisplay), String("A2x"));
}

TEST_F(TreeProxyTest, DeadSourceGivesNothing)
{
    proxy->expandAll(true);
    // Destroys the source while the proxy still holds nodes for seven rows; each call below has to
    // notice that the source is gone.
    tree.reset();
    EXPECT_EQ(proxy->rowCount(), 0);
    EXPECT_TRUE(proxy->mapToSource(row(1)).isRoot());
    EXPECT_TRUE(proxy->mapFromSource(ModelIndex(0, 0)).isRoot());
    EXPECT_FALSE(proxy->expand(row(0)));
    EXPECT_EQ(proxy->text(row(0), RoleDisplay), String());
}

TEST(IndexListModel, ListsChosenIndexes)
{
    RefCountedGuardedPtr<TreeModel> tree(new TreeModel);
    tree->add(ModelIndex(), { "A", "B" });
    tree->add(tree->at({ 1 }), { "B1", "B2" });
    RefCountedGuardedPtr<ModelProxyIndexList> list(new ModelProxyIndexList);
    list->setSource(tree.get());
    // The list keeps the order of the append calls, not the order of the tree, so B2 comes before
    // A.
    list->append(tree->at({ 1, 1 }));
    list->append(tree->at({ 0 }));
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(rowNames(*list), (Lines { "B2", "A" }));
    EXPECT_EQ(list->mapFromSource(tree->at({ 0 })), ModelIndex(1, 0));
    // Same row as the listed A but column 3: the lookup compares whole indexes, so this one isn't
    // found.
    EXPECT_TRUE(list->mapFromSource(ModelIndex(0, 3)).isRoot());
    EXPECT_TRUE(list->mapFromSource(tree->at({ 1, 0 })).isRoot());
    EXPECT_EQ(list->mapToBase(ModelIndex(0, 0)), tree->at({ 1, 1 }));
    EXPECT_EQ(list->mapFromBase(tree->at({ 1, 1 })), ModelIndex(0, 0));
    EXPECT_TRUE(list->mapToSource(ModelIndex(2, 0)).isRoot());

    tree.reset();
    // The entries outlive the source and still count as rows, but they no longer map to anything.
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_TRUE(list->mapToSource(ModelIndex(0, 0)).isRoot());
    EXPECT_TRUE(list->mapFromBase(ModelIndex(0, 0)).isRoot());
    list->clear();
    EXPECT_TRUE(list->isEmpty());
}

namespace {

/// Accepts every drop and answers the target as the dropped items' new place.
class DropTree : public TreeModel
{
public:
    // One entry per drop that reached the source, as "action:target name:number of items".
    std::vector<std::string> drops;
    bool dropSelection(
        int action, const ModelIndex& target, const ModelSelection& items, ModelSelection* out) override
    {
        drops.push_back(std::to_string(action) + ":" + text(target, RoleDisplay).ToStdString() + ":"
            + std::to_string(items.size()));
        // The target is a source index here; the caller of the proxy must get it back as a proxy
        // index.
        if (out)
            *out = ModelSelection(target);
        return true;
    }
};

} // namespace

TEST(TreeProxyDrop, MapsTheDropAndRestoresTheResult)
{
    RefCountedGuardedPtr<DropTree> tree(new DropTree);
    tree->add(ModelIndex(), { "A", "B" });
    tree->add(tree->at({ 1 }), { "B1" });
    RefCountedGuardedPtr<ModelProxyTree> proxy(new ModelProxyTree);
    proxy->setSource(tree.get());
    // Set without a signal after setSource, so the proxy goes on showing B closed until the drop
    // restores its state.
    tree->itemOf(tree->at({ 1 }))->expanded = true; // stored, not yet shown

    ModelSelection out;
    EXPECT_FALSE(
        proxy->dropSelection(1, ModelIndex(1, 0), ModelSelection(ModelIndex(9, 0)), &out)); // nothing to drop
    EXPECT_FALSE(
        proxy->dropSelection(1, ModelIndex(7, 0), ModelSelection(ModelIndex(0, 0)), &out)); // no target
    EXPECT_TRUE(proxy->dropSelection(2, ModelIndex(1, 0), ModelSelection(ModelIndex(0, 0)), &out));
    // The two refused drops left no entry, so they ended before the source was called.
    EXPECT_EQ(tree->drops, (Lines { "2:B:1" }));
    EXPECT_EQ(modeltest::selectionText(out), "1,0");
    // B was the reported result of the drop, so its stored expansion was applied and B1 became
    // visible.
    EXPECT_EQ(rowNames(*proxy), (Lines { "A", "B", "B1" }));
    // Row 2 is B1, which exists only since the previous drop opened B. A null result pointer must
    // be accepted as well.
    EXPECT_TRUE(proxy->dropSelection(2, ModelIndex(0, 0), ModelSelection(ModelIndex(2, 0)), nullptr));
}
