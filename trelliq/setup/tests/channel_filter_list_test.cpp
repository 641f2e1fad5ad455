// The list model of a channel's filter chain: rows, moves, removal and additions under undo, and
// rows that follow the setup's updates.
#include "trelliq/setup/channel_filter_list_model.h"

#include <gtest/gtest.h>

#include <functional>

#include "channel_helpers.h"

namespace {

using setuptest::ChannelDocument;
using setuptest::lastUndoText;
using Names = std::vector<std::string>;
using ChannelFilter::ListModel;

// Lets the expectations compare with plain literals and print readable names when they fail.
std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

// Turns the outcome of a call into a string, so that a table can hold the expected error and the
// expected success in one column. An exception of another type is not caught here and fails the
// test.
std::string what(const std::function<void()>& call)
{
    try {
        call();
    } catch (const vork::Exception& e) {
        return vork::toUtf8(e.message());
    }
    return "no exception";
}

// Selects whole rows through their column 0. An empty list gives an empty selection, which the
// tests use for "nothing selected".
vork::ModelSelection rows(std::initializer_list<int> list)
{
    vork::ModelSelection selection;
    for (int r : list)
        selection.add(vork::ModelIndex(r, 0));
    return selection;
}

/// A channel "Owner" fed by "Src" through two filters, Owner:Modifier.1 next to the source.
class FilterList : public ::testing::Test
{
protected:
    // The source is connected first, so both filters are put between it and the channel. The two
    // calls of add create Owner:Modifier.1 and Owner:Modifier.2, and they leave undo steps behind
    // before a test starts.
    FilterList()
        : src(d.output("Src"))
        , owner(d.output("Owner"))
    {
        d.refer(*owner.item(), 1, *src.item());
        add();
        add();
    }

    // Builds the chain anew from the owner's input 1 at each call, so a check made through it does
    // not lean on the chain object that a model holds.
    InputModifierChain chain() { return InputModifierChain(owner.item(), 1); }
    // Each filter is added in a scope of its own and so can be undone by itself. A new filter goes
    // next to the channel, which is why the numbers rise from the source side. Type 12 is what the
    // list shows as "Rate Reject".
    void add()
    {
        SetupUndoScope scope(d.setup(), vork::String("add"));
        chain().addModifier(12);
    }
    // Reads the names through the model, not the chain, so a row the model failed to update shows
    // up as a wrong name.
    static Names rowNames(const ListModel& model)
    {
        Names names;
        for (int r = 0; r < model.size(); ++r)
            names.push_back(text(model.at(r).channelItem()->name()));
        return names;
    }
    // Tests compare this with a value taken just before the change, because the fixture's own
    // steps already count.
    int steps() { return d.history().position(); }

    // Has to be declared before the two channels: they are references obtained from it in the
    // constructor's initialiser list.
    ChannelDocument d;
    SetupChannel& src;
    SetupChannel& owner;
};

// The channel itself closes the list as a row of its own. It is no filter, so its kind reads
// "Unknown". A row past the end, here 3, answers an empty text instead of failing.
TEST_F(FilterList, RowsAreTheFiltersFromTheSourceThenTheChannel)
{
    ListModel model(chain());
    EXPECT_EQ(rowNames(model), (Names { "Owner:Modifier.1", "Owner:Modifier.2", "Owner" }));
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(text(model.columnTitle(0)), "Filter / Modifier");
    // the kind name of the row's filter, and its description as the tool tip
    const ChannelFilter::Type& rate = *ChannelFilter::TypeModel::instance().at(4);
    EXPECT_EQ(text(model.text(vork::ModelIndex(0, 0), vork::RoleDisplay)), "Rate Reject");
    EXPECT_EQ(text(model.text(vork::ModelIndex(0, 0), vork::RoleAltText)), text(rate.description()));
    EXPECT_EQ(text(model.text(vork::ModelIndex(2, 0), vork::RoleDisplay)), "Unknown");
    EXPECT_EQ(text(model.text(vork::ModelIndex(3, 0), vork::RoleDisplay)), "");
}

// Row 0 is nearest the source. A negative direction moves towards it; zero and positive ones move
// towards the channel. Moving the first row up does nothing, but a move that would displace the
// channel's row from the end throws, as does a selection of several rows.
TEST_F(FilterList, Moves)
{
    struct Case
    {
        const char* name;
        vork::ModelSelection selection;
        int direction;
        const char* error;
        Names order;
    };
    const Names unchanged { "Owner:Modifier.1", "Owner:Modifier.2", "Owner" };
    const Names swapped { "Owner:Modifier.2", "Owner:Modifier.1", "Owner" };
    const Case cases[] = {
        { "first down", rows({ 0 }), 1, "no exception", swapped },
        { "first, direction zero is down", rows({ 0 }), 0, "no exception", swapped },
        { "second up", rows({ 1 }), -1, "no exception", swapped },
        { "first up", rows({ 0 }), -1, "no exception", unchanged },
        { "nothing selected", rows({}), 1, "no exception", unchanged },
        { "second-last down", rows({ 1 }), 1, "Can't move the last item in a channel filter chain",
            unchanged },
        { "channel up", rows({ 2 }), -1, "Can't move the last item in a channel filter chain", unchanged },
        { "two rows", rows({ 0, 1 }), 1, "Multiple selection not supported", unchanged },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListModel model(chain());
        const int before = steps();
        // Starts as true so that the check for false proves the call returned a value:
        // moveSelection answers false even when it has moved the row.
        bool answer = true;
        EXPECT_EQ(what([&] { answer = model.moveSelection(c.selection, c.direction); }), c.error);
        EXPECT_EQ(rowNames(model), c.order);
        // the chain itself, from the source side
        Names chained = setuptest::itemNames(chain().filtersFromSource());
        chained.push_back("Owner");
        EXPECT_EQ(chained, c.order);
        // A refused or empty move must not leave an undo step. The loop goes on here because an
        // undo would take back one of the fixture's own filters instead.
        if (c.order == unchanged) {
            EXPECT_EQ(steps(), before);
            continue;
        }
        EXPECT_FALSE(answer);
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(lastUndoText(d.history()), "Change Filter Order");
        // The same model stays open across the undo and must show the old order again. Undoing
        // also gives the next case its starting order.
        d.history().undo();
        EXPECT_EQ(rowNames(model), unchanged);
        EXPECT_EQ(src.item(), chain().source());
    }
}

TEST_F(FilterList, RemovingFollowsUndo)
{
    ListModel model(chain());
    const int before = steps();
    EXPECT_TRUE(model.removeSelection(rows({ 0 })));
    EXPECT_EQ(rowNames(model), (Names { "Owner:Modifier.2", "Owner" }));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastUndoText(d.history()), "Remove Filter");
    EXPECT_EQ(chain().source(), src.item());
    d.history().undo();
    EXPECT_EQ(rowNames(model), (Names { "Owner:Modifier.1", "Owner:Modifier.2", "Owner" }));
    d.history().redo();
    EXPECT_EQ(rowNames(model), (Names { "Owner:Modifier.2", "Owner" }));
}

// The filters in the selection are removed before the channel's row raises the exception, and that
// work stays: one undo step, an empty chain and the owner's input leading straight to Src. Row 7
// does not exist and has no effect on the outcome.
TEST_F(FilterList, RemovingEveryRowKeepsTheChannel)
{
    ListModel model(chain());
    const int before = steps();
    EXPECT_EQ(what([&] {
        model.removeSelection(rows({ 0, 1, 2, 7 }));
    }),
        "Can't remove the last item in a channel filter chain");
    EXPECT_EQ(rowNames(model), (Names { "Owner" }));
    EXPECT_TRUE(chain().filters().empty());
    EXPECT_EQ(owner.item()->getReference(1), src.item());
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastUndoText(d.history()), "Remove Filter");
}

// The returned index must point at the new filter, and the views must hear of exactly one inserted
// row and no removed one. Three filters and the channel make four rows.
TEST_F(FilterList, AddingAnswersTheNewRow)
{
    ListModel model(chain());
    int inserted = 0;
    // First and last are both included, so one row arrives as first == last and counts as 1.
    model.rowsInserted.connect(static_cast<const vork::GuardedObject*>(nullptr),
        [&](const vork::ModelIndex&, int first, int last) { inserted += last - first + 1; });
    std::vector<std::pair<int, int>> removed;
    model.rowsRemoved.connect(static_cast<const vork::GuardedObject*>(nullptr),
        [&](const vork::ModelIndex&, int first, int last) { removed.emplace_back(first, last); });
    const int before = steps();
    const vork::ModelIndex index = model.addFilter();
    ASSERT_TRUE(index.isValid());
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastUndoText(d.history()), "Add Filter");
    EXPECT_EQ(model.size(), 4);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(text(model.at(index.row()).channelItem()->name()), "Owner:Modifier.3");
    EXPECT_EQ(text(model.text(index, vork::RoleDisplay)), "Rate Reject");
    EXPECT_TRUE(removed.empty());
    // Going from four rows to three, the list lets the earlier rows take their new items in place
    // and drops the surplus at the end. Row 2 shows the channel again, and row 3 is the one
    // announced.
    d.history().undo();
    EXPECT_EQ(rowNames(model), (Names { "Owner:Modifier.1", "Owner:Modifier.2", "Owner" }));
    // the undo takes the last row away, announced as exactly that row
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>> { { 3, 3 } }));
}

// The first filter of a chain without one is answered as the first row, above the channel's own.
TEST_F(FilterList, TheFirstFilterIsAnsweredAsTheFirstRow)
{
    SetupChannel& other = d.output("Other");
    // This channel has neither source nor filters, and its list still has the channel's own row.
    ListModel model(InputModifierChain(other.item(), 1));
    ASSERT_EQ(rowNames(model), (Names { "Other" }));
    const vork::ModelIndex index = model.addFilter();
    ASSERT_TRUE(index.isValid());
    // The new filter takes row 0 and pushes the channel to row 1, so an index taken from the old
    // end of the list would point at the wrong row.
    EXPECT_EQ(index.row(), 0);
    EXPECT_EQ(index.column(), 0);
    ASSERT_EQ(model.size(), 2);
    EXPECT_EQ(text(model.at(0).channelItem()->name()), "Other:Modifier.1");
    EXPECT_EQ(text(model.at(1).channelItem()->name()), "Other");
}

TEST_F(FilterList, RowsFollowSwappedFiltersWhateverOwnsTheChain)
{
    // A gauge's chain has no channel row, so after a swap no row keeps its item.
    SetupItemPtr gauge;
    {
        SetupUndoScope scope(d.setup(), vork::String("gauge"));
        gauge = d.setup().rootItem()->appendChild(TID_GAUGE);
        gauge->insertUtf16(VID_NAME, vork::String("G"));
    }
    // The gauge uses input 1 as the owner does, so the same chain code serves both.
    d.refer(*gauge, 1, *src.item());
    for (int i = 0; i < 2; ++i) {
        SetupUndoScope scope(d.setup(), vork::String("add"));
        InputModifierChain(gauge, 1).addModifier(12);
    }
    for (const InputModifierChain& owned : { chain(), InputModifierChain(gauge, 1) }) {
        SCOPED_TRACE(text(owned.owner()->name()));
        ListModel model(owned);
        const bool hasChannelRow = owned.owner()->tid() == TID_OUTPUT;
        ASSERT_EQ(model.size(), hasChannelRow ? 3 : 2);
        // Kept for comparing identity after the swap: the item that was nearest the source must be
        // found in row 1.
        const SetupItem* nearSource = model.at(0).channelItem().get();
        // as many rows as before: the rows change in place, none is announced as inserted or removed
        std::vector<std::pair<int, int>> inserted, removed;
        int changes = 0;
        model.rowsInserted.connect(static_cast<const vork::GuardedObject*>(nullptr),
            [&](const vork::ModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
        model.rowsRemoved.connect(static_cast<const vork::GuardedObject*>(nullptr),
            [&](const vork::ModelIndex&, int first, int last) { removed.emplace_back(first, last); });
        model.dataChanged.connect(static_cast<const vork::GuardedObject*>(nullptr),
            [&](const vork::ModelSelection&, const vork::Model*) { ++changes; });
        {
            SetupUndoScope scope(d.setup(), vork::String("swap"));
            // The swap goes through a separate chain object, so the model can learn of it only
            // from the setup's updates.
            InputModifierChain(owned.owner(), 1).swapItems(0, 1);
        }
        EXPECT_TRUE(inserted.empty());
        EXPECT_TRUE(removed.empty());
        // How many notices the model sends is left open; what counts is that the views are told at
        // least once.
        EXPECT_GE(changes, 1);
        Names expected = setuptest::itemNames(InputModifierChain(owned.owner(), 1).filtersFromSource());
        if (hasChannelRow)
            expected.push_back(text(owned.owner()->name()));
        EXPECT_EQ(rowNames(model), expected);
        EXPECT_EQ(model.at(1).channelItem().get(), nearSource);
    }
}

// setChain replaces the rows at once. With an empty chain the model has no rows, and each request
// answers its "nothing done" value: an invalid index, false or -1, without an exception.
TEST_F(FilterList, AnotherChainOrNone)
{
    SetupChannel& other = d.output("Other");
    ListModel model(chain());
    model.setChain(InputModifierChain(other.item(), 1));
    EXPECT_EQ(rowNames(model), (Names { "Other" }));
    model.setChain(InputModifierChain());
    EXPECT_EQ(model.size(), 0);
    EXPECT_FALSE(model.addFilter().isValid());
    EXPECT_FALSE(model.moveSelection(rows({ 0 }), 1));
    EXPECT_EQ(model.moveRowsTo(rows({ 0 }), 1), -1);
}

// The owner is deleted while the model still shows its chain. The rows must go with it, and a
// later move must answer -1 rather than work on the deleted item.
TEST_F(FilterList, TheOwnerGoes)
{
    ListModel model(chain());
    {
        SetupUndoScope scope(d.setup(), vork::String("drop"));
        owner.item()->remove();
    }
    EXPECT_EQ(model.size(), 0);
    EXPECT_EQ(model.moveRowsTo(rows({ 0 }), 1), -1);
}

// The target counts rows as they stand before the move. Rows 0 and 1 dropped at 3 land behind
// filter 3, giving 3, 1, 2, and the answer is 1, the new row of the first one moved. A target
// behind the channel's row is pulled back in front of it, and the channel's row is left out of the
// selection.
TEST_F(FilterList, DraggedRowsMoveToWhereTheyAreDroppedInTheirOrder)
{
    add(); // three filters: .1 .2 .3 from the source, then the channel
    const struct
    {
        const char* name;
        std::vector<int> selected;
        int target;
        Names order; // the filters' numbers, from the source side
        // The row of the first moved filter after the move, or -1 when the selection holds no
        // filter.
        int first;
    } cases[] = {
        { "first to the end", { 0 }, 3, { "2", "3", "1" }, 2 },
        { "last to the top", { 2 }, 0, { "3", "1", "2" }, 0 },
        { "two to the end keep their order", { 0, 1 }, 3, { "3", "1", "2" }, 1 },
        { "first and last between", { 0, 2 }, 1, { "1", "3", "2" }, 0 },
        { "onto itself", { 1 }, 1, { "1", "2", "3" }, 1 },
        { "past the channel's row stays before it", { 0 }, 9, { "2", "3", "1" }, 2 },
        { "the channel's row does not move", { 3, 0 }, 2, { "2", "1", "3" }, 1 },
        { "only the channel's row", { 3 }, 0, { "1", "2", "3" }, -1 },
        { "nothing selected", {}, 0, { "1", "2", "3" }, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = steps();
        ListModel model(chain());
        const Names start = rowNames(model);
        vork::ModelSelection selection;
        for (int r : c.selected)
            selection.add(vork::ModelIndex(r, 0));
        EXPECT_EQ(model.moveRowsTo(selection, c.target), c.first);
        Names expected;
        for (const std::string& n : c.order)
            expected.push_back("Owner:Modifier." + n);
        expected.push_back("Owner");
        EXPECT_EQ(rowNames(model), expected) << "the rows follow at once";
        // A new model on a new chain shows whether the setup itself was changed, not just the rows
        // of the model that made the move.
        EXPECT_EQ(rowNames(ListModel(chain())), expected) << "the chain itself changed";
        EXPECT_EQ(InputModifierChain(owner.item(), 1).sourceChannel().get(), &src) << "the source stays";
        // A row dropped onto itself answers its row, 1, but records no step. Undoing in that case
        // would remove a filter the test has added.
        if (c.first < 0 || expected == start) {
            EXPECT_EQ(steps(), before);
            continue;
        }
        EXPECT_EQ(steps(), before + 1) << "one step";
        EXPECT_EQ(lastUndoText(d.history()), "Change Filter Order");
        // Every case's expected order starts from 1, 2, 3, so the move has to be taken back before
        // the next one.
        d.history().undo();
        EXPECT_EQ(rowNames(ListModel(chain())), start) << "one undo restores the order";
    }
}

// A gauge's chain has no channel row: every row is a filter and may move, up to the list's end.
TEST_F(FilterList, AGaugesFiltersMoveWithoutAChannelRow)
{
    SetupItemPtr gauge;
    {
        SetupUndoScope scope(d.setup(), vork::String("gauge"));
        gauge = d.setup().rootItem()->appendChild(TID_GAUGE);
        gauge->insertUtf16(VID_NAME, vork::String("G"));
    }
    d.refer(*gauge, 1, *src.item());
    for (int i = 0; i < 3; ++i) {
        SetupUndoScope scope(d.setup(), vork::String("add"));
        InputModifierChain(gauge, 1).addModifier(12);
    }
    // One chain object serves all the models below, through moves and undos, so it must keep up
    // with the changed setup.
    const InputModifierChain chainOfGauge(gauge, 1);
    const Names start = rowNames(ListModel(chainOfGauge));
    // The cases look up names by row in start, so fewer than three would read past its end.
    ASSERT_EQ(start.size(), 3u);
    const struct
    {
        const char* name;
        std::vector<int> selected;
        int target;
        std::vector<int> order; // rows of the start, in their new order
        int first;
    } cases[] = {
        { "first to the end", { 0 }, 3, { 1, 2, 0 }, 2 },
        { "last to the top", { 2 }, 0, { 2, 0, 1 }, 0 },
        { "two to the end keep their order", { 0, 1 }, 3, { 2, 0, 1 }, 1 },
        { "first and last between", { 0, 2 }, 1, { 0, 2, 1 }, 0 },
        { "past the end", { 0 }, 9, { 1, 2, 0 }, 2 },
        { "a row past the end does not count", { 3 }, 0, { 0, 1, 2 }, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = steps();
        ListModel model(chainOfGauge);
        ASSERT_EQ(rowNames(model), start);
        vork::ModelSelection selection;
        for (int r : c.selected)
            selection.add(vork::ModelIndex(r, 0));
        EXPECT_EQ(model.moveRowsTo(selection, c.target), c.first);
        Names expected;
        for (int r : c.order)
            expected.push_back(start[static_cast<std::size_t>(r)]);
        EXPECT_EQ(rowNames(model), expected);
        EXPECT_EQ(setuptest::itemNames(InputModifierChain(gauge, 1).filtersFromSource()), expected)
            << "the chain itself changed";
        // Row 3 is past the end here, where an output channel would have its own row, and so
        // counts as no selection. In this table a valid answer goes with a changed order, so the
        // sign alone decides.
        if (c.first < 0) {
            EXPECT_EQ(steps(), before);
            continue;
        }
        EXPECT_EQ(steps(), before + 1);
        d.history().undo();
        EXPECT_EQ(rowNames(ListModel(chainOfGauge)), start) << "one undo restores the order";
    }
}

// Action 0 drops before the row, 1 after it and 2 into it. After row 2 means target 3; after the
// channel's row the filters still stay in front of the channel. Dropping into a row is refused:
// nothing moves and the selection handed back is empty.
TEST_F(FilterList, ADropBeforeOrAfterARowMovesAndSelectsTheDraggedRows)
{
    add();
    const struct
    {
        const char* name;
        int action;
        int row;
        Names order;
        std::vector<int> selected;
        bool done;
    } cases[] = {
        { "before the first", 0, 0, { "3", "1", "2" }, { 0 }, true },
        { "before the second", 0, 1, { "1", "3", "2" }, { 1 }, true },
        { "after the last filter", 1, 2, { "3", "1", "2" }, { 1, 2 }, true },
        { "after the channel's row", 1, 3, { "3", "1", "2" }, { 1, 2 }, true },
        { "into a row", 2, 1, { "1", "2", "3" }, {}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListModel model(chain());
        const Names start = rowNames(model);
        vork::ModelSelection out;
        // Each action drags rows that start on the far side of the target, so an accepted drop
        // does change the order.
        const vork::ModelSelection dragged = c.action == 0 ? rows({ 2 }) : rows({ 0, 1 });
        EXPECT_EQ(model.dropSelection(c.action, vork::ModelIndex(c.row, 0), dragged, &out), c.done);
        Names expected;
        for (const std::string& n : c.order)
            expected.push_back("Owner:Modifier." + n);
        expected.push_back("Owner");
        EXPECT_EQ(rowNames(model), expected);
        // The selection handed back holds the new places of the dragged rows: 0 and 1 dropped at
        // the end become 1 and 2.
        EXPECT_EQ(out.sortedRows(), c.selected);
        // Undoes only a real change; after a refused drop the last step is the filter added at the
        // start of the test.
        if (rowNames(model) != start)
            d.history().undo();
    }
}

} // namespace
