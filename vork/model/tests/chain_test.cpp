// A chain of proxies, sort of hide of tree, following changes of the tree under it.
#include "vork/model/hide_proxy.h"
#include "vork/model/sort_proxy.h"
#include "vork/model/tree_proxy.h"

#include "test_models.h"

#include <gtest/gtest.h>

using namespace vork;
using modeltest::rowNames;
using modeltest::SignalRecorder;
using modeltest::TreeModel;
using Lines = std::vector<std::string>;

namespace {

/// Tree A (A1, A2), B, C (C1); A expanded; names containing '2' hidden; sorted by name descending.
class ProxyChainTest : public ::testing::Test
{
protected:
    // Built from the bottom up. With A expanded, flat shows A, A1, A2, B, C; hide drops A2 and
    // leaves A, A1, B, C; sort turns that into C, B, A1, A. The row numbers in the tests below
    // come from these three lists.
    void SetUp() override
    {
        tree.reset(new TreeModel);
        tree->add(ModelIndex(), { "A", "B", "C" });
        tree->add(tree->at({ 0 }), { "A1", "A2" });
        tree->add(tree->at({ 2 }), { "C1" });
        flat.reset(new ModelProxyTree);
        flat->setSource(tree.get());
        flat->expand(ModelIndex(0, 0));
        hide.reset(new ModelProxyHide);
        hide->setSource(flat.get());
        hide->setFilter(
            [](const Model* m, int row) { return m->text(m->index(row, 0), RoleDisplay).Contains("2"); });
        // Setting the filter does not run it; without this pass A2 would still be visible.
        hide->refilter();
        sort.reset(new ModelProxySort);
        sort->setSource(hide.get());
        sort->setSort(0, ModelSortMode::Descending);
    }
    // Declared from the source upwards, so destruction, which runs in reverse, lets go of each
    // proxy before the model it reads.
    RefCountedGuardedPtr<TreeModel> tree;
    RefCountedGuardedPtr<ModelProxyTree> flat;
    RefCountedGuardedPtr<ModelProxyHide> hide;
    RefCountedGuardedPtr<ModelProxySort> sort;
};

} // namespace

TEST_F(ProxyChainTest, MapsThroughEveryLevel)
{
    EXPECT_EQ(rowNames(*sort), (Lines { "C", "B", "A1", "A" }));
    EXPECT_EQ(sort->baseModel(), tree.get());
    // Sort row 2 is A1, which is row 1 in both hide and flat, and the first child of A in the
    // tree.
    EXPECT_EQ(sort->mapToBase(ModelIndex(2, 0)), tree->at({ 0, 0 }));
    EXPECT_EQ(sort->mapFromBase(tree->at({ 1 })), ModelIndex(1, 0));
    EXPECT_TRUE(sort->mapFromBase(tree->at({ 0, 1 })).isRoot()); // hidden
    EXPECT_TRUE(sort->mapFromBase(tree->at({ 2, 0 })).isRoot()); // under a collapsed row
    // C is row 0 in sort, row 3 in hide and row 4 in flat, where A2 still takes a row.
    EXPECT_EQ(sort->mapToModel(ModelIndex(0, 0), flat.get()), ModelIndex(4, 0));
    EXPECT_EQ(sort->mapFromModel(flat.get(), ModelIndex(3, 0)), ModelIndex(1, 0));
    const ModelSelection base(tree->at({ 1 }));
    EXPECT_EQ(sort->mapSelectionToBase(sort->mapSelectionFromBase(base)), base);
}

// A selection goes from any level of the chain to the top and back: the top itself keeps it, a
// hidden row leaves it.
TEST_F(ProxyChainTest, SelectionsMapFromAndToEveryLevel)
{
    ASSERT_EQ(rowNames(*sort), (Lines { "C", "B", "A1", "A" }));
    // levelRow counts in the rows of the named level: B is row 3 in flat but row 2 in hide,
    // because A2 is missing there.
    const struct
    {
        const char* name;
        const Model* level;
        int levelRow;
        const char* top; // at the sort proxy; "all" for an empty selection
    } cases[] = {
        { "the top itself", sort.get(), 2, "2,0" },
        { "hide C", hide.get(), 3, "0,0" },
        { "hide A", hide.get(), 0, "3,0" },
        { "flat B", flat.get(), 3, "1,0" },
        { "flat A1", flat.get(), 1, "2,0" },
        { "flat A2, hidden", flat.get(), 2, "all" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ModelSelection at(ModelIndex(c.levelRow, 0));
        const ModelSelection mapped = sort->mapSelectionFromModel(c.level, at);
        EXPECT_EQ(modeltest::selectionText(mapped), c.top);
        // A hidden row has nothing at the top to map back from, so the return trip is checked just
        // for selections that survived.
        if (!mapped.isEmpty())
            EXPECT_EQ(sort->mapSelectionToModel(mapped, c.level), at);
    }
}

TEST_F(ProxyChainTest, FollowsInsertsRenamesAndRemovals)
{
    SignalRecorder rec(*sort);
    // A0 becomes the first child of A in the tree, yet sorts below A1 in descending order.
    tree->insert(tree->at({ 0 }), 0, { "A0" });
    EXPECT_EQ(rec.take(), (Lines { "aboutToReset", "reset", "changed(all)", "changed(all)" }));
    EXPECT_EQ(rowNames(*sort), (Lines { "C", "B", "A1", "A0", "A" }));

    // Child 0 of A is now A0, shown at sort row 3. A00 still sorts between A1 and A, so one cell
    // change is enough.
    tree->rename(tree->at({ 0, 0 }), "A00"); // stays in place
    EXPECT_EQ(rec.take(), (Lines { "changed(3,0)" }));
    tree->rename(tree->at({ 1 }), "Z"); // moves to the top
    EXPECT_EQ(rec.take(), (Lines { "changed(all)" }));
    EXPECT_EQ(rowNames(*sort), (Lines { "Z", "C", "A1", "A00", "A" }));

    tree->rename(tree->at({ 2 }), "C2"); // becomes hidden
    EXPECT_EQ(rec.take(), (Lines { "changed(all)" }));
    EXPECT_EQ(rowNames(*sort), (Lines { "Z", "A1", "A00", "A" }));

    // Takes A00, A1 and the hidden A2 along. C2 stays in the tree but hidden, so Z is the one
    // visible row and now the first root row.
    tree->remove(ModelIndex(), 0, 0); // A with its children
    EXPECT_EQ(rec.take(), (Lines { "aboutToReset", "reset", "changed(all)", "changed(all)" }));
    EXPECT_EQ(rowNames(*sort), (Lines { "Z" }));
    EXPECT_EQ(sort->mapToBase(ModelIndex(0, 0)), tree->at({ 0 }));
}

TEST_F(ProxyChainTest, ExpansionBelowReachesTheTop)
{
    SignalRecorder rec(*sort);
    // Descending order puts the child C1 above its parent C, as the sort ignores the tree
    // structure.
    flat->expand(ModelIndex(4, 0)); // C
    EXPECT_EQ(rowNames(*sort), (Lines { "C1", "C", "B", "A1", "A" }));
    EXPECT_EQ(rec.take(), (Lines { "changed(all)" }));
    // The first entry comes from the expansion in SetUp.
    EXPECT_EQ(tree->expansionLog, (Lines { "A=1", "C=1" }));
}

TEST_F(ProxyChainTest, DeadModelsBelowNeverDangle)
{
    tree.reset();
    // The count left after the tree is gone is not fixed here; the loop runs two rows past it, so
    // it also covers rows that do not exist.
    const int rows = sort->rowCount();
    for (int r = 0; r < rows + 2; ++r) {
        EXPECT_EQ(sort->text(ModelIndex(r, 0), RoleDisplay), String());
        EXPECT_TRUE(sort->mapToBase(ModelIndex(r, 0)).isRoot());
    }
    hide.reset();
    EXPECT_EQ(sort->sourceModel(), nullptr);
    EXPECT_EQ(sort->rowCount(), 0);
    EXPECT_TRUE(sort->mapToSource(ModelIndex(0, 0)).isRoot());
    EXPECT_TRUE(sort->mapFromBase(ModelIndex(0, 0)).isRoot());
    // With no source left, the proxy is its own base model.
    EXPECT_EQ(sort->baseModel(), sort.get());
}
