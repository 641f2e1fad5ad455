// The hide proxy: filtering passes, transparency while inactive, mappings and signals.
#include "vork/model/hide_proxy.h"

#include "test_models.h"

#include <gtest/gtest.h>

using namespace vork;
using modeltest::ListModel;
using modeltest::rowNames;
using modeltest::SignalRecorder;
using Lines = std::vector<std::string>;

namespace {

// Keys 1 to 5 belong to a to e, so the even-key filter hides b and d and leaves source rows 0, 2
// and 4. SetUp sets no filter; each test that needs one sets it and runs refilter().
class HideProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.reset(new ListModel);
        list->fill({ { "a", 1 }, { "b", 2 }, { "c", 3 }, { "d", 4 }, { "e", 5 } });
        proxy.reset(new ModelProxyHide);
        proxy->setSource(list.get());
    }
    /// Hides rows whose key is even.
    static bool evenKey(const Model* m, int row)
    {
        // The cast holds as long as the source is the fixture's list. The test that puts a tree
        // under the proxy uses a filter of its own.
        return static_cast<const ListModel*>(m)->at(row).key % 2 == 0;
    }
    RefCountedGuardedPtr<ListModel> list;
    RefCountedGuardedPtr<ModelProxyHide> proxy;
};

// Reads the source directly, so hidden rows count as well and a move past one becomes visible.
std::string sourceLetters(const ListModel& m)
{
    std::string out;
    for (const std::string& name : m.names())
        out += name;
    return out;
}

} // namespace

TEST_F(HideProxyTest, InactiveProxyIsTransparent)
{
    // Enabled is the default, but the proxy is active only once a filter is set as well.
    EXPECT_TRUE(proxy->isFilterEnabled());
    EXPECT_FALSE(proxy->isActive());
    EXPECT_EQ(proxy->rowCount(), 5);
    EXPECT_EQ(proxy->mapToSource(ModelIndex(3, 1)), ModelIndex(3, 1));
    EXPECT_EQ(proxy->mapFromSource(ModelIndex(4, 0)), ModelIndex(4, 0));
}

TEST_F(HideProxyTest, SetFilterAloneChangesNothingUntilRefilter)
{
    proxy->setFilter(evenKey);
    // Active already, though no pass has run: the rows still map one to one until refilter().
    EXPECT_TRUE(proxy->isActive());
    EXPECT_EQ(rowNames(*proxy), (Lines { "a", "b", "c", "d", "e" }));
    EXPECT_EQ(proxy->mapFromSource(ModelIndex(3, 0)), ModelIndex(3, 0));
    proxy->refilter();
    EXPECT_EQ(rowNames(*proxy), (Lines { "a", "c", "e" }));
    // A filter that hides nothing, yet b and d stay hidden, because the map of the last pass is
    // still in use.
    proxy->setFilter([](const Model*, int) { return false; });
    EXPECT_EQ(rowNames(*proxy), (Lines { "a", "c", "e" }));
    SignalRecorder rec(*proxy);
    // The filter was enabled before; the call still runs a pass, which brings the new filter into
    // effect and announces it.
    proxy->setFilterEnabled(true);
    EXPECT_EQ(rowNames(*proxy), (Lines { "a", "b", "c", "d", "e" }));
    EXPECT_EQ(rec.take(), (Lines { "changed(all)" }));
}

TEST_F(HideProxyTest, MappingsWhileActive)
{
    proxy->setFilter(evenKey);
    proxy->refilter();
    // Proxy row 1 is c, source row 2. The column passes through unchanged.
    EXPECT_EQ(proxy->mapToSource(ModelIndex(1, 1)), ModelIndex(2, 1));
    EXPECT_TRUE(proxy->mapToSource(ModelIndex()).isRoot());
    EXPECT_EQ(proxy->mapToSource(ModelIndex(3, 0)), ModelIndex(-1, 0)); // past the map: source row -1
    EXPECT_EQ(proxy->mapFromSource(ModelIndex(4, 1)), ModelIndex(2, 1));
    EXPECT_EQ(proxy->mapFromSource(ModelIndex(1, 0)), ModelIndex(-1, 0)); // hidden
    EXPECT_EQ(proxy->sourceRowAt(3), -1);
    EXPECT_EQ(proxy->sourceRowAt(-1), -1);
    // Negative rows come back as they are, while a hidden row such as 3 gives -1.
    EXPECT_EQ(proxy->proxyRowOf(-5), -5);
    EXPECT_EQ(proxy->proxyRowOf(3), -1);
    EXPECT_EQ(proxy->proxyRowOf(2), 1);
    EXPECT_TRUE(proxy->isValidRow(2));
    EXPECT_FALSE(proxy->isValidRow(3));
    EXPECT_EQ(modeltest::selectionText(
                  proxy->mapSelectionToBase(ModelSelection(ModelIndex(0, 0), ModelIndex(2, 0)))),
        "0,0;2,0;4,0");
    // Row 1 is hidden and drops out, row 2 becomes proxy row 1, and the entry with row -1 stands
    // for a whole column and passes.
    ModelSelection base;
    base.add(ModelIndex(1, 0));
    base.add(ModelIndex(2, 0));
    base.add(ModelIndex(-1, 1));
    EXPECT_EQ(modeltest::selectionText(proxy->mapSelectionFromBase(base)), "1,0;-1,1");
    EXPECT_EQ(modeltest::selectionText(proxy->mapSelectionFromSource(base)), "1,0;-1,1");
}

// Selected rows map to their source rows one by one; rows at or past the end of the visible rows are
// dropped, and whole-column entries pass.
TEST_F(HideProxyTest, SelectionEntriesPastTheVisibleRowsAreDropped)
{
    proxy->setFilter(evenKey);
    proxy->refilter();
    ASSERT_EQ(proxy->rowCount(), 3);
    const struct
    {
        ModelIndex entry;
        const char* expected;
    } cases[] = {
        { ModelIndex(0, 0), "0,0" },
        { ModelIndex(2, 1), "4,1" },
        { ModelIndex(3, 0), "none" },
        { ModelIndex(4, 0), "none" },
        { ModelIndex(-1, 1), "-1,1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.row());
        ModelSelection one;
        one.add(c.entry);
        const ModelSelection mapped = proxy->mapSelectionToBase(one);
        // selectionText writes an empty selection as "all", so emptiness is tested first to tell a
        // dropped entry apart.
        EXPECT_EQ(mapped.isEmpty() ? std::string("none") : modeltest::selectionText(mapped), c.expected);
    }
}

// With the first source row hidden, the first proxy row selects the first visible source row.
TEST_F(HideProxyTest, SelectionMapsTheFirstRowPastHiddenOnes)
{
    // Hides the odd keys, so proxy row 0 is source row 1. With the even-key filter it would be
    // source row 0, and an unmapped row would go unnoticed.
    proxy->setFilter([](const Model* m, int row) { return static_cast<const ListModel*>(m)->at(row).key % 2 != 0; });
    proxy->refilter();
    ASSERT_EQ(rowNames(*proxy), (Lines { "b", "d" }));
    const struct
    {
        ModelIndex entry;
        const char* expected;
    } cases[] = {
        { ModelIndex(0, 0), "1,0" },
        { ModelIndex(0, 1), "1,1" },
        { ModelIndex(1, 0), "3,0" },
        { ModelIndex(2, 0), "none" },
        { ModelIndex(-1, 1), "-1,1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entry.row() << "," << c.entry.column());
        const ModelSelection mapped = proxy->mapSelectionToBase(ModelSelection(c.entry));
        EXPECT_EQ(mapped.isEmpty() ? std::string("none") : modeltest::selectionText(mapped), c.expected);
    }
    EXPECT_EQ(modeltest::selectionText(proxy->mapSelectionToBase(ModelSelection(ModelIndex(0, 0), ModelIndex(1, 0)))),
        "1,0;3,0");
}

// Each visible source row maps to its proxy row, the first one included; hidden rows leave the
// selection, whole-column entries pass.
TEST_F(HideProxyTest, SelectionFromTheSourceKeepsEveryVisibleRow)
{
    proxy->setFilter(evenKey);
    proxy->refilter();
    ASSERT_EQ(rowNames(*proxy), (Lines { "a", "c", "e" }));
    const struct
    {
        ModelIndex entry;
        const char* expected;
    } cases[] = {
        { ModelIndex(0, 0), "0,0" },
        { ModelIndex(0, 1), "0,1" },
        { ModelIndex(1, 0), "none" },
        { ModelIndex(2, 0), "1,0" },
        { ModelIndex(3, 1), "none" },
        { ModelIndex(4, 1), "2,1" },
        { ModelIndex(-1, 1), "-1,1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry.row()) + "," + std::to_string(c.entry.column()));
        ModelSelection one;
        one.add(c.entry);
        // The list is both the direct source and the base of the proxy, so the two mappings must
        // agree.
        for (const ModelSelection& mapped : { proxy->mapSelectionFromSource(one), proxy->mapSelectionFromBase(one) })
            EXPECT_EQ(mapped.isEmpty() ? std::string("none") : modeltest::selectionText(mapped), c.expected);
    }
}

TEST_F(HideProxyTest, HidingEverything)
{
    // The map is empty although the source still has five rows, each of which must report -1.
    proxy->setFilter([](const Model*, int) { return true; });
    proxy->refilter();
    EXPECT_EQ(proxy->rowCount(), 0);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(proxy->mapFromSource(ModelIndex(r, 0)).row(), -1);
}

// A source row at or past the end maps to no row, also after the source had more rows.
TEST_F(HideProxyTest, SourceRowsPastTheEndMapToNone)
{
    proxy->setFilter(evenKey);
    proxy->refilter();
    // Keys 7 and 9 are odd, so source rows 5 and 6 follow e as proxy rows 3 and 4.
    list->insertRows(5, { { "f", 7 }, { "g", 9 } });
    EXPECT_EQ(proxy->proxyRowOf(5), 3);
    EXPECT_EQ(proxy->proxyRowOf(6), 4);
    // First and last row, both included. Rows 5 and 6 had proxy rows a moment ago and must not
    // keep them.
    list->removeRows(5, 6);
    EXPECT_EQ(rowNames(*proxy), (Lines { "a", "c", "e" }));
    for (int row : { 5, 6, 7 }) {
        SCOPED_TRACE(row);
        EXPECT_EQ(proxy->proxyRowOf(row), -1);
        EXPECT_EQ(proxy->mapFromSource(ModelIndex(row, 0)).row(), -1);
    }
    EXPECT_EQ(proxy->proxyRowOf(4), 2);
}

TEST_F(HideProxyTest, RowChangesResetWhileEnabledAndPassWhileDisabled)
{
    proxy->setFilter(evenKey);
    proxy->refilter();
    SignalRecorder rec(*proxy);
    list->insertRows(0, { { "z", 7 } });
    EXPECT_EQ(rec.take(), (Lines { "aboutToReset", "reset", "changed(all)" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "z", "a", "c", "e" }));
    // The source is z, a, b, c, d, e here, so this removes a and the hidden b.
    list->removeRows(1, 2);
    EXPECT_EQ(rec.take(), (Lines { "aboutToReset", "reset", "changed(all)" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "z", "c", "e" }));

    proxy->setFilterEnabled(false);
    // Throws away what disabling announced, so the next check sees just the row signals.
    rec.take();
    list->insertRows(1, { { "y", 8 } });
    list->removeRows(0, 0);
    EXPECT_EQ(rec.take(), (Lines { "rowsInserted(root,1,1)", "rowsRemoved(root,0,0)" }));
    // The source is y, c, d, e. y and d have even keys but count, as a disabled filter hides
    // nothing.
    EXPECT_EQ(proxy->rowCount(), 4);
}

TEST_F(HideProxyTest, DataChangesRefilterAndMapTheCells)
{
    proxy->setFilter(evenKey);
    proxy->refilter();
    SignalRecorder rec(*proxy);
    // Source row 2 is proxy row 1, so the change arrives translated as cell 1,0.
    list->setKey(2, 7); // c stays visible
    EXPECT_EQ(rec.take(), (Lines { "changed(1,0)" }));
    list->setKey(1, 9); // b appears: the rows after it move and the count grows
    EXPECT_EQ(rec.take(), (Lines { "changed(all)" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "a", "b", "c", "e" }));
    list->setKey(0, 2); // a vanishes
    EXPECT_EQ(rec.take(), (Lines { "changed(all)" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "b", "c", "e" }));
    list->setKey(3, 6); // a hidden row stays hidden: nothing to show
    EXPECT_TRUE(rec.take().empty());
}

// A reset of the source filters again before it is announced: at its reset (and after it) the
// proxy shows the source's new rows, not the old map.
TEST_F(HideProxyTest, ASourceResetFiltersTheNewRowsBeforeItIsAnnounced)
{
    proxy->setFilter(evenKey);
    proxy->refilter();
    ASSERT_EQ(rowNames(*proxy), (Lines { "a", "c", "e" }));
    // No real row count is -1, so a handler that never ran would show.
    int rowsAtReset = -1;
    // The handler holds a reference to a local variable while the proxy belongs to the fixture and
    // lives longer, hence the disconnect at the end.
    Connection told = proxy->modelReset.connect(nullptr, [&] { rowsAtReset = proxy->rowCount(); });
    list->beginReset();
    // fill adds to the rows already there: the source then has eight, of which b, d and g are
    // hidden, which leaves 5.
    list->fill({ { "f", 7 }, { "g", 8 }, { "h", 9 } });
    list->reset();
    EXPECT_EQ(rowsAtReset, 5);
    EXPECT_EQ(rowNames(*proxy), (Lines { "a", "c", "e", "f", "h" }));
    // The last visible row is h, source row 7.
    EXPECT_EQ(proxy->mapToSource(proxy->index(4, 0)), list->index(7, 0));
    told.disconnect();
}

TEST_F(HideProxyTest, ColumnsPassWithTheParentTranslated)
{
    proxy->setFilter(evenKey);
    proxy->refilter();
    SignalRecorder rec(*proxy);
    // Hiding concerns rows alone, so the column numbers arrive unchanged and the root parent stays
    // the root.
    list->notifyColumnsInserted(ModelIndex(), 1, 2);
    list->notifyColumnsRemoved(ModelIndex(), 0, 0);
    EXPECT_EQ(rec.take(), (Lines { "columnsInserted(root,1,2)", "columnsRemoved(root,0,0)" }));
}

TEST_F(HideProxyTest, ChildIndexesPassUnchanged)
{
    RefCountedGuardedPtr<modeltest::TreeModel> tree(new modeltest::TreeModel);
    tree->add(ModelIndex(), { "A", "B" });
    tree->add(tree->at({ 1 }), { "B1" });
    proxy->setSource(tree.get());
    // Hides A, the top-level row 0. B1 is row 0 under B, so a mapping that looked at the row
    // number alone would lose it.
    proxy->setFilter([](const Model*, int row) { return row == 0; });
    proxy->refilter();
    const ModelIndex child = tree->at({ 1, 0 });
    EXPECT_EQ(proxy->mapFromSource(child), child);
    EXPECT_EQ(proxy->mapToSource(child), child);
}

TEST_F(HideProxyTest, DeadSourceClearsTheMap)
{
    proxy->setFilter(evenKey);
    proxy->refilter();
    list.reset();
    EXPECT_EQ(proxy->rowCount(), 0);
    EXPECT_TRUE(proxy->mapToSource(ModelIndex(0, 0)).isRoot());
    EXPECT_TRUE(proxy->mapFromSource(ModelIndex(0, 0)).isRoot());
    // Without a source a pass must do no harm and leave the map empty.
    proxy->refilter();
    EXPECT_EQ(proxy->sourceRowAt(0), -1);
}

// Removing and moving through the proxy act on the source rows it shows; a selection that maps to
// no source row does nothing and says so.
TEST_F(HideProxyTest, RemovesAndMovesTheSourceRowsItShows)
{
    proxy->setFilter(evenKey);
    proxy->refilter();
    ASSERT_EQ(rowNames(*proxy), (Lines { "a", "c", "e" }));
    EXPECT_FALSE(proxy->removeSelection(ModelSelection()));
    EXPECT_FALSE(proxy->moveSelection(ModelSelection(), 1));
    // Three rows are visible, so proxy row 3 maps to nothing and there is nothing to move.
    EXPECT_FALSE(proxy->moveSelection(ModelSelection(ModelIndex(3, 0)), -1));
    EXPECT_EQ(sourceLetters(*list), "abcde");

    // The step is one source row: c changes places with the hidden d, so the visible order stays
    // a, c, e.
    EXPECT_TRUE(proxy->moveSelection(ModelSelection(ModelIndex(1, 0)), 1)) << "c, source row 2, down";
    EXPECT_EQ(sourceLetters(*list), "abdce");
    EXPECT_FALSE(proxy->moveSelection(ModelSelection(ModelIndex(0, 0)), -1)) << "a is at the top";
    EXPECT_EQ(sourceLetters(*list), "abdce");

    // After this pass the visible source rows are 0, 3 and 4, so proxy row 1 is c at source row 3,
    // the row removed next.
    proxy->refilter();
    ASSERT_EQ(rowNames(*proxy), (Lines { "a", "c", "e" }));
    EXPECT_TRUE(proxy->removeSelection(ModelSelection(ModelIndex(1, 0))));
    EXPECT_EQ(sourceLetters(*list), "abde");

    // With the source detached both calls return false, and the list keeps its rows.
    proxy->setSource(nullptr);
    EXPECT_FALSE(proxy->removeSelection(ModelSelection(ModelIndex(0, 0))));
    EXPECT_FALSE(proxy->moveSelection(ModelSelection(ModelIndex(0, 0)), 1));
    EXPECT_EQ(sourceLetters(*list), "abde");
}
