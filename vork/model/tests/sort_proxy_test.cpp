// The sort proxy: transparency when unsorted, stable ordering, the row map across source changes,
// translated signals, the single-row update, policies, failures and a dead source.
#include "vork/model/sort_proxy.h"

#include "test_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>

using namespace vork;
using modeltest::ListModel;
using modeltest::Row;
using modeltest::rowNames;
using modeltest::SignalRecorder;
using Lines = std::vector<std::string>;

namespace {

class SortProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.reset(new ListModel);
        list->fill({ { "c", 2 }, { "a", 1 }, { "d", 2 }, { "b", 0 } });
        proxy.reset(new ModelProxySort);
        proxy->setSource(list.get());
    }
    RefCountedGuardedPtr<ListModel> list;
    RefCountedGuardedPtr<ModelProxySort> proxy;
};

/// A list whose comparison can be made to fail.
class FragileList : public ListModel
{
public:
    mutable bool fail = false;
    int compare(const ModelIndex& a, const ModelIndex& b) const override
    {
        if (fail)
            throw std::runtime_error("no order");
        return ListModel::compare(a, b);
    }
};

/// Orders by name length, whatever the column.
class LengthPolicy : public ModelSortPolicy
{
public:
    int calls = 0;
    void sort(Model* source, ModelRowMap& map, int, ModelSortMode mode) override
    {
        ++calls;
        std::stable_sort(map.begin(), map.end(), [&](int a, int b) {
            const auto la = source->text(source->index(a, 0), RoleDisplay).length();
            const auto lb = source->text(source->index(b, 0), RoleDisplay).length();
            return mode == ModelSortMode::Descending ? la > lb : la < lb;
        });
    }
};

/// An identity proxy that keeps the base's structure handlers.
class BareProxy : public ModelProxy
{
public:
    ModelIndex mapToSource(const ModelIndex& index) const override { return index; }
    ModelIndex mapFromSource(const ModelIndex& index) const override { return index; }
};

/// An identity proxy that records the source indexes it is asked to map.
class RecordingProxy : public BareProxy
{
public:
    mutable std::vector<ModelIndex> asked;
    ModelIndex mapFromSource(const ModelIndex& index) const override
    {
        asked.push_back(index);
        return index;
    }
};

} // namespace

TEST_F(SortProxyTest, UnsortedIsTransparent)
{
    SignalRecorder rec(*proxy);
    EXPECT_EQ(rowNames(*proxy), (Lines { "c", "a", "d", "b" }));
    EXPECT_EQ(proxy->mapToSource(ModelIndex(2, 1)), ModelIndex(2, 1));
    EXPECT_EQ(proxy->mapFromSource(ModelIndex(3, 0)), ModelIndex(3, 0));
    list->insertRows(1, { { "x", 5 }, { "y", 6 } });
    list->removeRows(0, 0);
    list->notifyColumnsInserted(ModelIndex(), 2, 2);
    list->setKey(0, 9);
    EXPECT_EQ(rec.take(),
        (Lines { "rowsInserted(root,1,2)", "rowsRemoved(root,0,0)", "columnsInserted(root,2,2)",
            "changed(0,0)" }));
}

TEST_F(SortProxyTest, SortsByKeyStablyBothWays)
{
    proxy->setSort(0, ModelSortMode::Ascending);
    EXPECT_EQ(rowNames(*proxy), (Lines { "b", "a", "c", "d" }));
    EXPECT_EQ(proxy->mapToSource(ModelIndex(0, 1)), ModelIndex(3, 1));
    EXPECT_EQ(proxy->mapFromSource(ModelIndex(3, 1)), ModelIndex(0, 1));
    proxy->setSortMode(ModelSortMode::Descending);
    EXPECT_EQ(rowNames(*proxy), (Lines { "c", "d", "a", "b" }));
    proxy->setSortMode(ModelSortMode::Ascending);
    EXPECT_EQ(rowNames(*proxy), (Lines { "b", "a", "c", "d" }));
    // c leaves its equals and comes back: it returns behind d, and that order survives flips
    list->setKey(0, 3);
    EXPECT_EQ(rowNames(*proxy), (Lines { "b", "a", "d", "c" }));
    list->setKey(0, 2);
    EXPECT_EQ(rowNames(*proxy), (Lines { "b", "a", "d", "c" }));
    proxy->setSortMode(ModelSortMode::Descending);
    EXPECT_EQ(rowNames(*proxy), (Lines { "d", "c", "a", "b" }));
    proxy->setSortMode(ModelSortMode::Ascending);
    EXPECT_EQ(rowNames(*proxy), (Lines { "b", "a", "d", "c" }));
}

TEST_F(SortProxyTest, SetSortAnnouncesEverything)
{
    SignalRecorder rec(*proxy);
    proxy->setSort(1, ModelSortMode::Descending);
    proxy->resetSortColumn();
    EXPECT_EQ(proxy->sortColumn(), 0);
    EXPECT_EQ(proxy->sortMode(), ModelSortMode::Descending);
    EXPECT_EQ(rec.take(), (Lines { "changed(all)", "changed(all)" }));
}

TEST_F(SortProxyTest, GrowingSourceAppendsBehindTheOldOrder)
{
    list.reset(new ListModel);
    list->fill({ { "x", 0 }, { "y", 0 }, { "z", 0 } });
    proxy->setSource(list.get());
    proxy->setSort(0, ModelSortMode::Descending);
    proxy->ensureSorted();
    EXPECT_EQ(proxy->rowMap(), (ModelRowMap { 0, 1, 2 }));
    list->fill({ { "v", 0 }, { "w", 0 } });
    proxy->invalidate();
    proxy->ensureSorted();
    EXPECT_EQ(proxy->rowMap(), (ModelRowMap { 0, 1, 2, 3, 4 }));
    list->removeRows(0, 4);
    proxy->ensureSorted();
    EXPECT_TRUE(proxy->rowMap().empty());
    EXPECT_EQ(proxy->rowCount(), 0);
}

TEST_F(SortProxyTest, RowChangesWhileSortedResetTheProxy)
{
    proxy->setSort(0, ModelSortMode::Ascending);
    SignalRecorder rec(*proxy);
    list->insertRows(2, { { "e", -1 } });
    EXPECT_EQ(rec.take(), (Lines { "reset", "changed(all)" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "e", "b", "a", "c", "d" }));
    list->removeRows(0, 1);
    EXPECT_EQ(rec.take(), (Lines { "reset", "changed(all)" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "e", "b", "d" }));
    list->notifyColumnsRemoved(ModelIndex(), 1, 1);
    EXPECT_EQ(rec.take(), (Lines { "columnsRemoved(root,1,1)" }));
}

TEST_F(SortProxyTest, DataChangeReportsTheCellOrEverythingWhenRowsMoved)
{
    proxy->setSort(0, ModelSortMode::Ascending);
    EXPECT_EQ(rowNames(*proxy), (Lines { "b", "a", "c", "d" }));
    SignalRecorder rec(*proxy);
    list->setKey(1, 0); // a ties with b and keeps its place
    EXPECT_EQ(rec.take(), (Lines { "changed(1,0)" }));
    list->setKey(3, 5); // b goes last: rows 0 to 3 all show other items
    EXPECT_EQ(rec.take(), (Lines { "changed(all)" }));
    EXPECT_EQ(rowNames(*proxy), (Lines { "a", "c", "d", "b" }));
    list->notifyAllChanged();
    EXPECT_EQ(rec.take(), (Lines { "changed(all)" }));
}

TEST_F(SortProxyTest, ChildIndexesDoNotMap)
{
    RefCountedGuardedPtr<modeltest::TreeModel> tree(new modeltest::TreeModel);
    tree->add(ModelIndex(), { "A", "B" });
    tree->add(tree->at({ 0 }), { "A1" });
    proxy->setSource(tree.get());
    proxy->setSort(0, ModelSortMode::Descending);
    EXPECT_EQ(proxy->mapFromSource(tree->at({ 1 })), ModelIndex(0, 0));
    EXPECT_TRUE(proxy->mapFromSource(tree->at({ 0, 0 })).isRoot());
}

// The independent model of the proxy's order: a stable sort of the previous order by key, the
// first one starting from source order. Keys 0 to 9 over 300 rows make many ties, where an
// unstable or wrongly seeded sort shows.
std::vector<int> stableOrder(std::vector<int> previous, const ListModel& list, ModelSortMode mode)
{
    std::stable_sort(previous.begin(), previous.end(), [&](int a, int b) {
        return mode == ModelSortMode::Ascending ? list.at(a).key < list.at(b).key : list.at(a).key > list.at(b).key;
    });
    return previous;
}

Lines namesOf(const std::vector<int>& order, const ListModel& list)
{
    Lines names;
    for (int row : order)
        names.push_back(list.at(row).name.ToStdString());
    return names;
}

TEST_F(SortProxyTest, SingleRowUpdatesMatchAFullStableSort)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> keyOf(0, 9);
    std::vector<Row> rows;
    for (int i = 0; i < 300; ++i)
        rows.push_back({ String::Format("r%d", i), keyOf(rng) });
    list.reset(new ListModel);
    list->fill(rows);
    proxy->setSource(list.get());
    std::vector<int> reference(300);
    std::iota(reference.begin(), reference.end(), 0); // source order
    for (ModelSortMode mode : { ModelSortMode::Ascending, ModelSortMode::Descending }) {
        proxy->setSort(0, mode);
        reference = stableOrder(reference, *list, mode);
        ASSERT_EQ(rowNames(*proxy), namesOf(reference, *list));
        SignalRecorder rec(*proxy);
        for (int step = 0; step < 500; ++step) {
            const int row = std::uniform_int_distribution<int>(0, 299)(rng);
            const auto oldPlace = std::find(reference.begin(), reference.end(), row) - reference.begin();
            list->setKey(row, keyOf(rng));
            reference = stableOrder(reference, *list, mode);
            ASSERT_TRUE(proxy->isValid()); // no full re-sort was needed
            ASSERT_EQ(proxy->rowMap(), ModelRowMap(reference.begin(), reference.end())) << "step " << step;
            ASSERT_EQ(rowNames(*proxy), namesOf(reference, *list)) << "step " << step;
            const auto shown = std::find(reference.begin(), reference.end(), row) - reference.begin();
            ASSERT_EQ(rec.take(),
                (Lines { shown == oldPlace ? "changed(" + std::to_string(shown) + ",0)" : "changed(all)" }));
        }
    }
}

TEST_F(SortProxyTest, FullSortsAndAppendsMatchAStableSort)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> keyOf(0, 4);
    std::vector<Row> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back({ String::Format("r%d", i), keyOf(rng) });
    list.reset(new ListModel);
    list->fill(rows);
    proxy->setSource(list.get());
    std::vector<int> reference(rows.size());
    std::iota(reference.begin(), reference.end(), 0);
    ModelSortMode mode = ModelSortMode::Descending;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        switch (round % 4) {
        case 0: // the direction flips
            mode = mode == ModelSortMode::Ascending ? ModelSortMode::Descending : ModelSortMode::Ascending;
            proxy->setSortMode(mode);
            break;
        case 1: // many keys change behind the proxy's back, then everything is announced
            for (int i = 0; i < 50; ++i)
                list->setKeyQuietly(std::uniform_int_distribution<int>(0, list->rowCount() - 1)(rng), keyOf(rng));
            list->notifyAllChanged();
            break;
        case 2: { // rows are appended: they join behind the old order in source order
            const int first = list->rowCount();
            list->insertRows(first, { { String::Format("r%d", first), keyOf(rng) }, { String::Format("r%d", first + 1), keyOf(rng) } });
            reference.push_back(first);
            reference.push_back(first + 1);
            break;
        }
        default: // one key changes
            list->setKey(std::uniform_int_distribution<int>(0, list->rowCount() - 1)(rng), keyOf(rng));
            break;
        }
        reference = stableOrder(reference, *list, mode);
        ASSERT_EQ(rowNames(*proxy), namesOf(reference, *list));
        for (int p = 0; p < static_cast<int>(reference.size()); ++p)
            ASSERT_EQ(proxy->mapToSource(ModelIndex(p, 0)).row(), reference[p]);
    }
}

TEST_F(SortProxyTest, PolicyReplacesTheDefaultSort)
{
    LengthPolicy policy;
    list.reset(new ListModel);
    list->fill({ { "ccc", 0 }, { "a", 1 }, { "bb", 2 } });
    proxy->setSource(list.get());
    proxy->setSortPolicy(&policy);
    proxy->setSort(1, ModelSortMode::Ascending);
    EXPECT_EQ(rowNames(*proxy), (Lines { "a", "bb", "ccc" }));
    EXPECT_EQ(policy.calls, 1);
    list->setKey(0, 7);
    EXPECT_EQ(rowNames(*proxy), (Lines { "a", "bb", "ccc" }));
    EXPECT_EQ(policy.calls, 2);
}

TEST_F(SortProxyTest, FailingComparisonKeepsTheMap)
{
    RefCountedGuardedPtr<FragileList> fragile(new FragileList);
    fragile->fill({ { "b", 2 }, { "a", 1 }, { "c", 3 } });
    proxy->setSource(fragile.get());
    proxy->setSort(0, ModelSortMode::Ascending);
    proxy->ensureSorted();
    const ModelRowMap before = proxy->rowMap();
    fragile->fail = true;
    EXPECT_THROW(fragile->setKey(0, 9), std::runtime_error);
    EXPECT_EQ(proxy->rowMap(), before);
    EXPECT_FALSE(proxy->isValid());
    EXPECT_THROW(proxy->ensureSorted(), std::runtime_error);
    EXPECT_EQ(proxy->rowMap(), before);
    fragile->fail = false;
    EXPECT_EQ(rowNames(*proxy), (Lines { "a", "c", "b" }));
}

TEST_F(SortProxyTest, DeadSourceGivesDefaults)
{
    RefCountedGuardedPtr<ModelProxySort> unsorted(new ModelProxySort);
    unsorted->setSource(list.get());
    proxy->setSort(0, ModelSortMode::Ascending);
    proxy->ensureSorted();
    list.reset();
    EXPECT_TRUE(unsorted->mapToSource(ModelIndex(1, 0)).isRoot());
    EXPECT_TRUE(unsorted->mapFromSource(ModelIndex(1, 0)).isRoot());
    EXPECT_EQ(unsorted->rowCount(), 0);
    EXPECT_EQ(proxy->sourceModel(), nullptr);
    EXPECT_EQ(proxy->rowCount(), 0);
    EXPECT_EQ(proxy->columnCount(), 1);
    EXPECT_TRUE(proxy->mapToSource(ModelIndex(0, 0)).isRoot());
    EXPECT_TRUE(proxy->mapFromSource(ModelIndex(0, 0)).isRoot());
    EXPECT_TRUE(proxy->mapToBase(ModelIndex(0, 0)).isRoot());
    EXPECT_TRUE(proxy->mapFromBase(ModelIndex(0, 0)).isRoot());
    EXPECT_EQ(proxy->text(ModelIndex(0, 0), RoleDisplay), String());
    EXPECT_EQ(proxy->flags(ModelIndex(0, 0)), ItemPlain);
}

TEST_F(SortProxyTest, DetachingAnnouncesNullSource)
{
    SignalRecorder rec(*proxy);
    proxy->setSource(nullptr);
    EXPECT_EQ(rec.take(), (Lines { "sourceChanged(null)", "changed(all)" }));
    list->setKey(0, 1);
    list->insertRows(0, { { "q", 1 } });
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(SortProxyTest, SelectionsToAndFromBase)
{
    proxy->setSort(0, ModelSortMode::Ascending); // b a c d = source rows 3 1 0 2
    ModelSelection s;
    s.add(ModelIndex(0, 0));
    s.add(ModelIndex(-1, 1));
    s.add(ModelIndex(9, 0));
    EXPECT_EQ(modeltest::selectionText(proxy->mapSelectionToBase(s)), "3,0;-1,1");
    EXPECT_EQ(modeltest::selectionText(proxy->mapSelectionToBase(ModelSelection(ModelIndex(3, -1)))), "2,-1");
    ModelSelection base;
    base.add(ModelIndex(0, 1));
    base.add(ModelIndex(3, 0));
    const ModelSelection back = proxy->mapSelectionFromBase(base);
    EXPECT_EQ(modeltest::selectionText(back), "2,1;0,0");
    EXPECT_EQ(back.current(), ModelIndex(0, 0));
}

// An inserted row is mapped as a whole-row index (column -1) of its source row.
TEST(ModelProxyBase, MapsAnInsertedRowAsAWholeRow)
{
    RefCountedGuardedPtr<ListModel> list(new ListModel);
    list->fill({ { "a", 0 }, { "b", 0 } });
    RefCountedGuardedPtr<RecordingProxy> proxy(new RecordingProxy);
    proxy->setSource(list.get());
    for (int row : { 0, 3, 1 }) {
        SCOPED_TRACE(row);
        proxy->asked.clear();
        list->insertRows(row, { { "x", 0 } });
        ASSERT_FALSE(proxy->asked.empty());
        EXPECT_EQ(proxy->asked.front(), ModelIndex(row, -1));
    }
}

TEST(ModelProxyBase, ForwardsOnlySingleRowInserts)
{
    RefCountedGuardedPtr<ListModel> list(new ListModel);
    list->fill({ { "a", 0 } });
    RefCountedGuardedPtr<BareProxy> proxy(new BareProxy);
    proxy->setSource(list.get());
    SignalRecorder rec(*proxy);
    list->insertRows(1, { { "b", 0 } });
    list->insertRows(2, { { "c", 0 }, { "d", 0 }, { "e", 0 } });
    list->removeRows(0, 0);
    list->beginReset();
    list->reset();
    // the source's own announcement after its reset is passed on as well
    EXPECT_EQ(rec.take(),
        (Lines { "rowsInserted(root,1,1)", "aboutToReset", "reset", "changed(all)", "changed(all)" }));
}
