// Selections: matching, ranges, offsets, pruning and the text form.
#include "vork/model/model_selection.h"

#include "test_models.h"
#include "vork/model/model.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vork;
using modeltest::selectionText;

namespace {

class GridModel : public Model
{
public:
    int rows = 6;
    int columns = 4;
    // The row that flags() marks as not selectable; a test sets it to try pruning.
    int unselectableRow = -1;
    int rowCount(const ModelIndex& = ModelIndex()) const override { return rows; }
    int columnCount(const ModelIndex& = ModelIndex()) const override { return columns; }
    std::uint32_t flags(const ModelIndex& index) const override
    {
        return index.row() == unselectableRow ? ItemEditable : ItemPlain;
    }
};

} // namespace

// A whole row and a cell in it cover each other, so whichever comes second is refused. The root
// index is refused too.
TEST(Selection, WholeRowOrColumnMatchesCells)
{
    ModelSelection s;
    EXPECT_TRUE(s.add(ModelIndex(3, -1)));
    EXPECT_FALSE(s.add(ModelIndex(3, 2)));
    ModelSelection t;
    EXPECT_TRUE(t.add(ModelIndex(3, 2)));
    EXPECT_FALSE(t.add(ModelIndex(3, -1)));
    EXPECT_FALSE(t.add(ModelIndex()));
    EXPECT_TRUE(s.contains(ModelIndex(3, 0)));
    EXPECT_FALSE(s.contains(ModelIndex(2, 0)));
}

// -1 on either side stands for every row or every column; the other coordinate must still agree.
TEST(Selection, ContainsTreatsMinusOneOnEitherSideAsAWildcard)
{
    const struct
    {
        const char* name;
        ModelIndex entry;
        ModelIndex query;
        bool expected;
    } cases[] = {
        { "same cell", ModelIndex(3, 2), ModelIndex(3, 2), true },
        { "other column", ModelIndex(3, 2), ModelIndex(3, 1), false },
        { "other row", ModelIndex(3, 2), ModelIndex(2, 2), false },
        { "whole row entry, cell of it", ModelIndex(3, -1), ModelIndex(3, 0), true },
        { "whole row entry, next row", ModelIndex(3, -1), ModelIndex(4, 0), false },
        { "whole column entry, cell of it", ModelIndex(-1, 2), ModelIndex(5, 2), true },
        { "whole column entry, top cell", ModelIndex(-1, 2), ModelIndex(0, 2), true },
        { "whole column entry, next column", ModelIndex(-1, 2), ModelIndex(5, 1), false },
        { "whole column entry, same column", ModelIndex(-1, 2), ModelIndex(-1, 2), true },
        { "cell entry, whole column query", ModelIndex(3, 2), ModelIndex(-1, 2), true },
        { "cell entry, whole row query", ModelIndex(3, 2), ModelIndex(3, -1), true },
        { "cell entry, other whole column", ModelIndex(3, 2), ModelIndex(-1, 1), false },
        { "cell entry, other whole row", ModelIndex(3, 2), ModelIndex(4, -1), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelSelection s;
        // Each case starts from an empty selection, so the answer can come from this one entry
        // alone.
        ASSERT_TRUE(s.add(c.entry));
        EXPECT_EQ(s.contains(c.query), c.expected);
    }
}

// Cell (3,1) is covered by the whole-row entry, but has no entry of its own to take out, and
// adding it would be refused. Cell (4,1) is not covered, so it toggles on and off again.
TEST(Selection, ToggleOfCoveredCellChangesNothing)
{
    ModelSelection s;
    s.add(ModelIndex(3, -1));
    s.toggle(ModelIndex(3, 1));
    EXPECT_EQ(selectionText(s), "3,-1");
    s.toggle(ModelIndex(4, 1));
    EXPECT_EQ(selectionText(s), "3,-1;4,1");
    s.toggle(ModelIndex(4, 1));
    EXPECT_EQ(selectionText(s), "3,-1");
}

TEST(Selection, RangesInEitherDirection)
{
    ModelSelection cells;
    EXPECT_TRUE(cells.selectRange(ModelIndex(5, 2), ModelIndex(1, 0)));
    // Rows 1 to 5 times columns 0 to 2 make 15 entries. They are stored from the top left although
    // the range started at the bottom right; anchor and current keep the direction.
    EXPECT_EQ(cells.size(), 15);
    EXPECT_EQ(cells.anchor(), ModelIndex(5, 2));
    EXPECT_EQ(cells.current(), ModelIndex(1, 0));
    EXPECT_EQ(cells.at(0), ModelIndex(1, 0));
    // One past the last entry gives the root index and not an error.
    EXPECT_TRUE(cells.at(15).isRoot());

    for (auto [from, to] : { std::pair { -1, 4 }, std::pair { 4, 1 } }) {
        SCOPED_TRACE(from);
        ModelSelection columns;
        // A from of -1 runs the range from column 4 back to 1, the other pair from 1 to 4; both
        // must list the columns in rising order.
        columns.selectRange(ModelIndex(-1, from == -1 ? 4 : 1), ModelIndex(-1, from == -1 ? 1 : 4));
        EXPECT_EQ(selectionText(columns), "-1,1;-1,2;-1,3;-1,4");
    }

    ModelSelection rows;
    rows.selectRange(ModelIndex(2, -1), ModelIndex(4, -1));
    EXPECT_EQ(selectionText(rows), "2,-1;3,-1;4,-1");
    EXPECT_TRUE(rows.deselectRange(ModelIndex(3, -1), ModelIndex(3, -1)));
    EXPECT_EQ(selectionText(rows), "2,-1;4,-1");
    // Row 3 was taken out just above, so nothing covers this cell and the call reports that
    // nothing changed.
    EXPECT_FALSE(rows.deselectRange(ModelIndex(3, 0), ModelIndex(3, 0)));
}

TEST(Selection, RemovingARowDropsEveryEntryOfIt)
{
    ModelSelection cells;
    cells.selectRange(ModelIndex(1, 0), ModelIndex(3, 1));
    cells.add(ModelIndex(2, -1));
    cells.removeRow(2);
    EXPECT_EQ(selectionText(cells), "1,0;1,1;3,0;3,1") << "every entry of row 2, the whole row too";
    // A row without entries changes nothing, and -1 is not taken as a wildcard here: the four
    // cells stay.
    cells.removeRow(7);
    EXPECT_EQ(cells.size(), 4);
    cells.removeRow(-1);
    EXPECT_EQ(cells.size(), 4);
}

// rows() gives one number per entry, so row 2 appears twice, and leaves out the whole-column
// entry. sortedRows() merges the repeats.
TEST(Selection, RowsAndSortedRows)
{
    ModelSelection s;
    s.add(ModelIndex(2, 0));
    s.add(ModelIndex(-1, 3));
    s.add(ModelIndex(2, 1));
    EXPECT_EQ(s.rows(), (std::vector<int> { 2, 2 }));
    EXPECT_EQ(s.sortedRows(), (std::vector<int> { 2 }));
}

// Entries without a row drop out of the row form, as (-1,3) does, and the anchor is converted with
// the rest. The column form keeps the order of selection: 2, 3, 0.
TEST(Selection, RowAndColumnForms)
{
    ModelSelection s;
    s.select(ModelIndex(1, 2));
    s.add(ModelIndex(-1, 3));
    s.add(ModelIndex(4, 0));
    ModelSelection r = s;
    r.toRowSelection();
    EXPECT_EQ(selectionText(r), "1,-1;4,-1");
    EXPECT_EQ(r.anchor(), ModelIndex(1, -1));
    ModelSelection c = s;
    c.toColumnSelection();
    EXPECT_EQ(selectionText(c), "-1,2;-1,3;-1,0");
}

// Goes both ways: six entries replaced by one must leave no surplus behind, and one replaced by
// four must grow. The anchor comes along with the entries.
TEST(Selection, AssignmentReusesAndTrims)
{
    ModelSelection big(ModelIndex(0, 0), ModelIndex(2, 1));
    ModelSelection small(ModelIndex(5, 5));
    big = small;
    EXPECT_EQ(big, small);
    EXPECT_EQ(big.anchor(), ModelIndex(5, 5));
    ModelSelection grown(ModelIndex(9, 9));
    grown = ModelSelection(ModelIndex(0, 0), ModelIndex(1, 1));
    EXPECT_EQ(selectionText(grown), "0,0;0,1;1,0;1,1");
}

// The grid has rows 0 to 5. One step down would suit row 4 but push row 5 to 6, so the whole call
// is refused and entries and anchor stay as they were.
TEST(Selection, OffsetIsAllOrNothing)
{
    RefCountedGuardedPtr<GridModel> m(new GridModel);
    ModelSelection s(ModelIndex(4, 1), ModelIndex(5, 1));
    const ModelSelection before = s;
    EXPECT_FALSE(s.offset(*m, 0, 1));
    EXPECT_EQ(s, before);
    EXPECT_EQ(s.anchor(), ModelIndex(4, 1));

    // The column step comes before the row step: (4,1) moves one right and two up to (2,2), and
    // anchor and current move along.
    EXPECT_TRUE(s.offset(*m, 1, -2));
    EXPECT_EQ(selectionText(s), "2,2;3,2");
    EXPECT_EQ(s.anchor(), ModelIndex(2, 2));
    EXPECT_EQ(s.current(), ModelIndex(3, 2));
}

TEST(Selection, PruneUnselectable)
{
    RefCountedGuardedPtr<GridModel> m(new GridModel);
    m->unselectableRow = 2;
    ModelSelection s;
    // Row 9 lies outside the six rows, so it is pruned as well, though its flags are the plain
    // ones.
    for (int r : { 1, 2, 9, 3 })
        s.add(ModelIndex(r, 0));
    EXPECT_TRUE(s.hasUnselectable(*m));
    EXPECT_TRUE(s.pruneUnselectable(*m));
    EXPECT_EQ(selectionText(s), "1,0;3,0");
    EXPECT_FALSE(s.hasUnselectable(*m));
    // The result tells whether anything was dropped; a second pass finds nothing.
    EXPECT_FALSE(s.pruneUnselectable(*m));
}

// Each entry is written as a path of [row,column] steps. Selecting an index sets a range, which is
// written as its two ends; entries put in by add set none, so the "range" key is left out.
TEST(SelectionText, WritesPathsAndReadsThemBack)
{
    RefCountedGuardedPtr<GridModel> m(new GridModel);
    EXPECT_EQ(ModelSelection().toText(*m), "{}");
    const ModelSelection one(ModelIndex(2, 1));
    EXPECT_EQ(one.toText(*m), R"({"range":[[[2,1]],[[2,1]]],"indices":[[[2,1]]]})");
    ModelSelection entriesOnly;
    entriesOnly.add(ModelIndex(0, 0));
    entriesOnly.add(ModelIndex(3, -1));
    EXPECT_EQ(entriesOnly.toText(*m), R"({"indices":[[[0,0]],[[3,-1]]]})");

    for (const ModelSelection& s : { one, entriesOnly, ModelSelection(ModelIndex(1, 0), ModelIndex(2, 3)) }) {
        ModelSelection back;
        const SelectionParseResult r = ModelSelection::fromText(*m, s.toText(*m), back);
        EXPECT_TRUE(r.ok) << r.message.ToStdString();
        EXPECT_EQ(back, s);
        // entries are re-selected one by one, so the range ends at the last entry
        EXPECT_EQ(back.anchor(), s.at(s.size() - 1));
        EXPECT_EQ(back.current(), s.at(s.size() - 1));
    }
}

// A path lists the parents first: B is row 1 at the top level and B2 is row 1 under it, hence
// [1,0] twice.
TEST(SelectionText, TreePathsGoThroughParents)
{
    RefCountedGuardedPtr<modeltest::TreeModel> tree(new modeltest::TreeModel);
    tree->add(ModelIndex(), { "A", "B" });
    tree->add(tree->at({ 1 }), { "B1", "B2" });
    const ModelIndex b2 = tree->at({ 1, 1 });
    ModelSelection s;
    s.add(b2);
    EXPECT_EQ(s.toText(*tree), R"({"indices":[[[1,0],[1,0]]]})");
    ModelSelection back;
    // The text must be read successfully before the entry below is looked at, so a failure ends
    // the test here.
    ASSERT_TRUE(ModelSelection::fromText(*tree, s.toText(*tree), back).ok);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.at(0), b2);
    EXPECT_EQ(tree->text(back.at(0), RoleDisplay), String("B2"));
}

// Covers a wrong outer type, a column that is not a number, a range with one end and texts cut off
// before their closing marks.
TEST(SelectionText, BadTextFailsAndEmptiesTarget)
{
    RefCountedGuardedPtr<GridModel> m(new GridModel);
    const char* bad[] = {
        "[1,2]",
        "not json",
        R"({"indices":[[[1,"x"]]]})",
        R"({"range":[[[1,1]]]})",
        R"({"indices":[[[1,1]])",
        R"({"indices":[[[1,1]]])", // whole but for the closing brace
        R"({"other":1)",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // The target starts with an entry and a range, so the checks below show that a failed read
        // clears it instead of leaving old entries in place.
        ModelSelection target(ModelIndex(1, 1));
        const SelectionParseResult r = ModelSelection::fromText(*m, text, target);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.message.empty());
        EXPECT_TRUE(target.isEmpty());
        EXPECT_FALSE(target.hasRange());
    }
    ModelSelection target;
    // Unknown keys are skipped together with nested values, and "indices" after them is still
    // read.
    EXPECT_TRUE(ModelSelection::fromText(*m, R"({"other":[1,{"a":2}],"indices":[[[1,1]]]})", target).ok);
    EXPECT_EQ(selectionText(target), "1,1");
}

namespace {

// The matching rule, read off every entry: what a long selection's lookup must agree with.
bool scanContains(const ModelSelection& s, const ModelIndex& query)
{
    for (const ModelIndex& e : s) {
        // -1 in either the entry or the query fits any row, and the next line does the same for
        // columns. A query of (-1,-1) therefore matches as soon as there is any entry.
        const bool rowOk = e.row() == query.row() || e.row() == -1 || query.row() == -1;
        const bool columnOk = e.column() == query.column() || e.column() == -1 || query.column() == -1;
        if (rowOk && columnOk)
            return true;
    }
    return false;
}

} // namespace

// A selection long enough to be looked up rather than scanned answers as the scan does after every
// kind of change: appends, removals, toggles, a row removed, the row form, copies, swaps and moves.
TEST(Selection, ALongSelectionAnswersAsAScanOfItsEntriesAfterEveryChange)
{
    ModelSelection s;
    // Gives 60 cells on the even rows 0 to 118, with columns cycling through 0 to 4. The removals
    // below rely on this: row 4 has column 4, row 6 has column 1.
    for (int r = 0; r < 120; r += 2)
        s.add(ModelIndex(r, r % 5));
    s.add(ModelIndex(7, -1));
    s.add(ModelIndex(-1, 3));
    ModelSelection other;
    for (int r = 200; r < 260; ++r)
        other.add(ModelIndex(r, -1));
    GridModel model;
    // The move down a row shifts rows 200 to 259 to 201 to 260, which needs a model with more than
    // 260 rows.
    model.rows = 300;
    model.columns = 6;
    const struct
    {
        const char* name;
        // The lambdas hold s, other and model by reference, so a step changes the very selection
        // that the loop then queries.
        std::function<void()> change;
    } steps[] = {
        { "built by appends", [] {} },
        { "a cell appended", [&] { s.add(ModelIndex(121, 4)); } },
        { "a cell removed", [&] { s.remove(ModelIndex(4, 4)); } },
        { "a whole column removed", [&] { s.remove(ModelIndex(-1, 3)); } },
        { "a whole row removed", [&] { s.remove(ModelIndex(7, -1)); } },
        { "a cell removed twice", [&] { s.remove(ModelIndex(6, 1)); s.remove(ModelIndex(6, 1)); } },
        { "a cell toggled on", [&] { s.toggle(ModelIndex(131, 0)); } },
        { "a cell toggled off", [&] { s.toggle(ModelIndex(131, 0)); } },
        { "a row's entries removed", [&] { s.removeRow(10); } },
        { "the row form", [&] { s.toRowSelection(); } },
        { "a copy assigned", [&] { s = other; } },
        { "swapped back", [&] { s.swap(other); } },
        { "moved down a row", [&] { ASSERT_TRUE(s.offset(model, 0, 1)); } },
        { "moved from", [&] { s = ModelSelection(other); } },
        { "cleared", [&] { s.clear(); } },
        { "appended again", [&] { for (int r = 0; r < 70; ++r) s.add(ModelIndex(r, 1)); } },
        { "the column form", [&] { s.toColumnSelection(); } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Steps build on each other: each starts from what the one before left, so their order is
        // part of the test. Toggling (131,0) off, for one, needs the step that toggled it on.
        step.change();
        // Starts at -1 on both sides to ask for whole rows and columns too, and ends at 269 to go
        // past row 260, the lowest one reached by the move.
        for (int row = -1; row < 270; ++row)
            for (int column = -1; column < 6; ++column) {
                const ModelIndex query(row, column);
                ASSERT_EQ(s.contains(query), scanContains(s, query)) << row << "," << column;
            }
        // what add refuses is what contains finds
        ModelSelection copy(s);
        // Adds to a copy, so the trial does not alter the selection that the next step starts
        // from.
        EXPECT_EQ(copy.add(ModelIndex(0, 1)), !scanContains(s, ModelIndex(0, 1)));
    }
}
