// The page's gauge selection and the editing operations behind it: selection state and its single
// announcement, undo records of selection changes, moves and resizes with snapping, group, ungroup,
// depth order, delete and paste.
#include "trelliq/gauges/gauge_selection.h"

#include <functional>

#include <gtest/gtest.h>

#include "gauge_test_helpers.h"
#include "trelliq/gauges/gauge_copy_data.h"
#include "trelliq/gauges/page_properties.h"
#include "trelliq/gauges/prop_info.h"

namespace {

using namespace gaugetest;

// Drives a page's gauge selection and the model behind it, and reads the outcome back as gauge
// names, rectangles, stored item order and undo steps. The fixture holds one page; a test fills it
// with named gauges, acts through sel(), then undoes or redoes through the page's history.
// Building the gauges leaves steps of its own, so tests compare step counts with one taken after
// the setup. Table rows often run on the same page and build on the row before, so their order
// matters, while some tests make a fresh page for each row.
class Selection : public ::testing::Test
{
protected:
    /// A named gauge on top of the page (or of group).
    std::shared_ptr<TestGauge> make(const char* name, const GaugeRect& rect, GaugeGroup* group = nullptr)
    {
        // Adding and naming are separate edits: the scope opened below covers the name only.
        // Undoing the last step after make() therefore takes back the name and leaves the gauge on
        // the page, which the undo tests rely on.
        auto g = p.add<TestGauge>(rect, group);
        SetupUndoScope macro(p.setup(), vork::String("name"));
        g->nameEditable = true;
        g->setName(vork::String(name));
        return g;
    }
    std::vector<std::string> names(const GaugeGroup& group) { return memberNames(group); }
    // Names come in the order the selection keeps, not in page order. Adding A to a selection that
    // holds B gives B, A, so the expected lists in the tests are sensitive to the order of
    // selecting.
    std::vector<std::string> selectedNames()
    {
        std::vector<std::string> out;
        for (const auto& g : sel().gauges())
            out.push_back(U(g->name()));
        return out;
    }
    GaugeSelection& sel() { return p.model().selection(); }
    int steps() { return p.history().commandCount(); }
    // The history's rows run one ahead of its command indexes, hence i + 1. stepText(n) and
    // history().command(n) mean the same step, and with n steps made the newest is stepText(n -
    // 1).
    std::string stepText(int i) { return U(p.history().text(vork::ModelIndex(i + 1, 0), vork::RoleDisplay)); }
    /// A click as the canvas records it: clear (unless adding), then add, as one record.
    void click(const std::shared_ptr<Gauge>& gauge, bool adding = false)
    {
        sel().beginRecording();
        if (!adding)
            sel().clear();
        // A null gauge acts as a click on empty ground: the record then holds just the clear, or
        // no change at all when adding.
        if (gauge)
            sel().add(gauge);
        sel().endRecording();
    }

    // The test framework builds a new fixture object for each test, so gauges, selection and
    // history start fresh there. Nothing resets them between the rows of a table.
    GaugePage p;
};

// --- selection state

TEST_F(Selection, ChangesInsideOneScopeAreAnnouncedOnce)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    int raised = 0;
    // Connected after the gauges are made, so that whatever their making raises is not counted.
    sel().selectionChanged.connect(nullptr, [&raised](const vork::ModelSelection&) { ++raised; });
    // Ten add calls follow, and only the first two change anything. While the scope is open the
    // changes are gathered, and closing it raises the signal once, or not at all if the selection
    // is as it was.
    sel().beginNotifyScope();
    for (int i = 0; i < 5; ++i) {
        sel().add(a);
        sel().add(b);
    }
    EXPECT_EQ(raised, 0);
    sel().endNotifyScope();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "A", "B" }));
    // The bounds enclose the gap as well: A covers 0 to 10 and B 20 to 30, which gives x 0 and
    // width 30.
    EXPECT_EQ(sel().bounds(), (GaugeRect { 0, 0, 30, 10 }));
    // nothing changed: nothing announced
    sel().beginNotifyScope();
    sel().add(a);
    sel().endNotifyScope();
    EXPECT_EQ(raised, 1);
    // Both scopes are closed by now, so this end has no begin to match. It must throw and not push
    // the nesting count below zero, where later scopes would no longer announce at the right
    // moment.
    EXPECT_EQ(messageOf<std::runtime_error>([&] { sel().endNotifyScope(); }),
        "Unexpected: GaugeSelection::endNotifyScope() unbalanced");
}

// A gauge counts when all four of its edges lie within the band, shared edges included. The call
// replaces the former selection, and its result tells whether the selection changed, not whether
// the band hit anything.
TEST_F(Selection, RectangleSelectsWhatLiesWhollyInside)
{
    auto a = make("A", { 10, 10, 20, 20 });
    auto b = make("B", { 50, 10, 20, 20 });
    struct Case
    {
        const char* name;
        GaugeRect band;
        std::vector<std::string> selected;
        bool changed; // against the row before
    };
    // The rows lean on each other. In the third, the band starts at y 11 while A starts at y 10,
    // so A is out, but the second row had already emptied the selection and the result is false.
    // In the fifth, the band ends at 51 and B starts at 50: one shared column does not select B.
    const Case cases[] = {
        { "edges coincide", { 10, 10, 20, 20 }, { "A" }, true },
        { "one pixel short on the right", { 10, 10, 19, 20 }, {}, true },
        { "one pixel short at the top", { 10, 11, 20, 19 }, {}, false },
        { "both", { 0, 0, 100, 100 }, { "A", "B" }, true },
        { "only touching B", { 0, 0, 51, 100 }, { "A" }, true },
        { "the same band again", { 0, 0, 51, 100 }, { "A" }, false },
        { "only B", { 40, 0, 60, 100 }, { "B" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sel().selectInRect(c.band), c.changed);
        EXPECT_EQ(selectedNames(), c.selected);
    }
}

TEST_F(Selection, SelectAllTakesTheTopLevelOnly)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    // Grouping leaves the page with a single top-level gauge, so select all must yield the group
    // and not A and B as well. That lone group can be taken apart but gives nothing to group.
    auto group = p.group({ a, b });
    EXPECT_TRUE(sel().selectAll());
    ASSERT_EQ(sel().gauges().size(), 1u);
    EXPECT_EQ(sel().first(), group);
    EXPECT_TRUE(sel().canUngroup());
    EXPECT_FALSE(sel().canGroup());
}

TEST_F(Selection, NextAndPreviousWalkTheSiblings)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    auto c = make("C", { 40, 0, 10, 10 });
    // With nothing selected the walk starts at the first sibling. The calls go A, B, back to A,
    // and then wrap round to C.
    sel().selectNext();
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "A" }));
    sel().selectNext();
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "B" }));
    sel().selectPrevious();
    sel().selectPrevious();
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "C" })) << "before the first comes the last";
}

TEST_F(Selection, AGaugeThatLeavesThePageLeavesTheSelection)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    sel().addGauges({ a, b });
    {
        // The gauge is deleted through the model, with no call to the selection. The selection has
        // to notice by itself, and its gauges, its indexes and its bounds must all forget A
        // together.
        SetupUndoScope macro(p.setup(), vork::String("Delete"));
        p.model().deleteGaugeAndStore(*a);
    }
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "B" }));
    EXPECT_EQ(sel().indexes().size(), 1);
    EXPECT_EQ(sel().bounds(), b->rect());
}

// --- undo of selection changes

// Choosing gauges is no edit: clicks, adding clicks, clear and select all outside an edit's step
// make no step, so undo takes back the last edit (here the last gauge made) whatever was chosen
// since, and after an undo the steps that wait to be redone stay.
TEST_F(Selection, ChoosingGaugesMakesNoStepOfItsOwn)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    // Taken after both gauges have been made and named, so the last step, at before - 1, is the
    // naming of B.
    const int before = steps();
    const std::string last = stepText(before - 1);
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> chosen;
    };
    // Each row starts from what the row before left selected. The adding click finds B selected
    // and so ends with B, A, while select all, coming after the clear, gives the page's order A,
    // B.
    const Case cases[] = {
        { "a click", [&] { click(a); }, { "A" } },
        { "a click on another", [&] { click(b); }, { "B" } },
        { "a click adding", [&] { click(a, true); }, { "B", "A" } },
        { "clear", [&] { sel().beginRecording(); sel().clear(); sel().endRecording(); }, {} },
        { "select all", [&] { sel().beginRecording(); sel().selectAll(); sel().endRecording(); }, { "A", "B" } },
    };
    for (const bool afterUndo : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (afterUndo ? ", after an undo" : ""));
            if (afterUndo) {
                // Takes back B's name but leaves B on the page, so the number of chosen gauges can
                // still be checked when the names cannot. The redo at the end of the row restores
                // the name, so that each row starts from the same history.
                p.history().undo();
                ASSERT_TRUE(p.history().canRedo());
            }
            c.change();
            // (after the undo B has its name no more)
            if (!afterUndo)
                EXPECT_EQ(selectedNames(), c.chosen);
            EXPECT_EQ(sel().gauges().size(), c.chosen.size());
            // The count includes steps that were undone and wait for redo. A recorded click would
            // raise it, or keep it level by cutting the waiting step and taking its place; the
            // step text and canRedo() catch that second case.
            EXPECT_EQ(steps(), before) << "a step was made or cut";
            EXPECT_EQ(stepText(before - 1), last);
            if (afterUndo) {
                EXPECT_TRUE(p.history().canRedo()) << "the step waiting to be redone went";
                p.history().redo();
                EXPECT_EQ(U(b->name()), "B") << "the redone step";
            }
            EXPECT_FALSE(p.history().canRedo());
        }
    }
    // undo takes back the last edit (B's name), not a choice
    click(a);
    p.history().undo();
    // Had the click made a step, undo would have removed that one and both names would still be
    // there. B losing its name shows that the edit was taken back.
    EXPECT_NE(names(p.root()), (std::vector<std::string> { "A", "B" })) << "undo took back a choice";
}

TEST_F(Selection, WhileUndoRunsTheSelectionDoesNotChange)
{
    auto a = make("A", { 0, 0, 10, 10 });
    sel();
    // Starts as true so that the false expected below can come only from add() refusing, and not
    // from a probe that never ran.
    bool added = true;
    // A step whose undo() runs whatever function the test hands it, which gives a way to call the
    // selection from the middle of a running undo.
    struct Probe : vork::Command
    {
        std::function<void()> f;
        void undo() override { f(); }
        void redo() override { }
        void description(vork::String& out, int, int) const override { out = vork::String("probe"); }
    };
    auto* probe = new Probe;
    probe->f = [&] { added = sel().add(a); };
    p.history().addCommand(probe);
    p.history().undo();
    EXPECT_FALSE(added);
    EXPECT_TRUE(sel().isEmpty());
}

// The new selection must be part of the grouping step itself. Otherwise undo would bring the
// gauges back but leave the selection pointing at a group that is gone.
TEST_F(Selection, GroupingRecordsOneSelectionChangeInsideItsStep)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    sel().addGauges({ a, b });
    const int before = steps();
    ASSERT_TRUE(sel().group());
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(stepText(before), "Group Gauges");
    // The new step's index equals the count taken before it. The step is a macro whose children
    // are the single changes, and the loop below adds one for each child that is a selection
    // record.
    auto* macro = dynamic_cast<vork::MacroCommand*>(p.history().command(before));
    ASSERT_TRUE(macro);
    int records = 0;
    for (vork::Command* child : macro->children())
        records += dynamic_cast<GaugeSelectionUndoCommand*>(child) != nullptr;
    EXPECT_EQ(records, 1);
    ASSERT_EQ(sel().gauges().size(), 1u);
    ASSERT_TRUE(sel().first()->asGroup());
    EXPECT_EQ(names(*sel().first()->asGroup()), (std::vector<std::string> { "A", "B" }));
    p.history().undo();
    EXPECT_EQ(names(p.root()), (std::vector<std::string> { "A", "B" }));
    // The same undo restores both page and selection. Names are compared here, and not pointers,
    // because undo may bring gauges back as new objects.
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "A", "B" }));
    p.history().redo();
    ASSERT_EQ(sel().gauges().size(), 1u);
    EXPECT_TRUE(sel().first()->asGroup());
}

// Inside an open scope clicks are recorded, unlike clicks outside an edit. Records that follow
// each other directly are merged: nothing to A, A to B and B to C become one change from nothing
// to C, so undo empties the selection and redo selects C without passing through A or B.
TEST_F(Selection, ClicksInsideOneStepCollapseIntoOneSelectionRecord)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    auto c = make("C", { 40, 0, 10, 10 });
    const int before = steps();
    {
        SetupUndoScope macro(p.setup(), vork::String("Pick"));
        click(a);
        click(b);
        click(c);
    }
    ASSERT_EQ(steps(), before + 1);
    auto* macro = dynamic_cast<vork::MacroCommand*>(p.history().command(before));
    ASSERT_TRUE(macro);
    int records = 0;
    for (vork::Command* child : macro->children())
        records += dynamic_cast<GaugeSelectionUndoCommand*>(child) != nullptr;
    EXPECT_EQ(records, 1) << "the three changes follow each other";
    p.history().undo();
    EXPECT_TRUE(sel().isEmpty()) << "back to before the first click";
    p.history().redo();
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "C" }));
}

// Undo creates the deleted gauges anew, so a selection record cannot find them by their old
// pointers. It still has to select the restored A and C, and the restored gauges must return to
// their old depths around B.
TEST_F(Selection, UndoOfDeleteReselectsTheRestoredGauges)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    auto c = make("C", { 40, 0, 10, 10 });
    sel().addGauges({ a, c });
    ASSERT_TRUE(sel().deleteSelected());
    EXPECT_EQ(p.lastUndoText(), "Delete Gauges");
    EXPECT_TRUE(sel().isEmpty());
    EXPECT_EQ(names(p.root()), (std::vector<std::string> { "B" }));
    p.history().undo();
    EXPECT_EQ(names(p.root()), (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "A", "C" }));
    // The local variable a still owns the old object, so its address cannot be reused and the
    // pointer comparison is reliable.
    for (const auto& g : sel().gauges())
        EXPECT_NE(g, a) << "the restored gauges are new objects";
    sel().clear();
    // Position 1 is B, between the restored A and C. With one gauge selected the step's text is in
    // the singular, where two gauges gave the plural.
    sel().add(p.root().members()[1]);
    ASSERT_TRUE(sel().deleteSelected());
    EXPECT_EQ(p.lastUndoText(), "Delete Gauge");
}

// A record goes from begin() to end() or drop(). The refused begin(nullptr) leaves it without a
// selection, so the end() after it fails too, although the history passed in is valid.
TEST_F(Selection, RecordErrors)
{
    GaugeSelectionUndo record;
    EXPECT_EQ(messageOf<vork::InternalException>([&] { record.begin(nullptr); }),
        "Invalid selection object passed to GaugeSelectionUndo::begin");
    EXPECT_EQ(messageOf<vork::InternalException>([&] { record.end(&p.history()); }),
        "GaugeSelectionUndo::end: invalid selection object");
    record.begin(&sel());
    EXPECT_EQ(messageOf<vork::InternalException>([&] { record.begin(&sel()); }), "Selection undo scope already active");
    // The record is still active after the refused second begin(), so this failure is due to the
    // missing history alone. drop() then gives the record up without an end().
    EXPECT_EQ(messageOf<vork::InternalException>([&] { record.end(nullptr); }),
        "Invalid handler object passed to GaugeSelectionUndo::end");
    record.drop();
    // a command whose selection is gone
    auto a = make("A", { 0, 0, 10, 10 });
    // A second selection over the same model, owned by the test, so that it can be destroyed while
    // the command that refers to it lives on.
    auto other = std::make_unique<GaugeSelection>(&p.model());
    // Must be read before the add: the command compares this text with the state at its creation,
    // and with equal states it would have no effect.
    const std::string before = other->selectionText();
    other->add(a);
    GaugeSelectionUndoCommand command(other.get(), before);
    EXPECT_TRUE(command.hasEffect());
    // The command outlives its selection from here on. Its undo() must notice this and throw, not
    // reach into the destroyed object.
    other.reset();
    EXPECT_EQ(messageOf<vork::Exception>([&] { command.undo(); }), "Invalid selection object");
}

// --- moves and resizes

// A gauge taken out of the selection during a move stays where it is; the others go on moving.
TEST_F(Selection, AGaugeTakenOutDuringAMoveStaysBehind)
{
    auto a = make("A", { 10, 20, 10, 10 });
    auto b = make("B", { 40, 20, 10, 10 });
    auto c = make("C", { 70, 20, 10, 10 });
    sel().add(a);
    sel().add(b);
    sel().add(c);
    sel().setSnapSettings(false, 5);
    sel().beginTransform();
    // The transform began with three gauges and now goes on with two. The move has to go by the
    // gauges still selected, and not by the set noted at the beginning.
    ASSERT_TRUE(sel().remove(b));
    EXPECT_EQ(sel().moveBy({ 5, 3 }), (GaugePoint { 5, 3 }));
    EXPECT_EQ(a->rect().x, 15);
    EXPECT_EQ(a->rect().y, 23);
    EXPECT_EQ(b->rect().x, 40) << "no longer moved";
    EXPECT_EQ(b->rect().y, 20);
    EXPECT_EQ(c->rect().x, 75);
    EXPECT_EQ(c->rect().y, 23);
    sel().cancelTransform();
}

TEST_F(Selection, MovesSnapToTheGrid)
{
    auto a = make("A", { 7, 20, 10, 10 });
    sel().add(a);
    sel().beginTransform();
    // moveBy() returns the distance really moved, not the one asked for. 7 + 3 = 10 lies on the
    // grid and is taken as it is; 10 + 2 = 12 snaps back to 10, so the second call returns 0.
    EXPECT_EQ(sel().moveBy({ 3, 0 }), (GaugePoint { 3, 0 }));
    EXPECT_EQ(a->rect().x, 10);
    EXPECT_EQ(sel().moveBy({ 2, 0 }), (GaugePoint { 0, 0 }));
    EXPECT_EQ(a->rect().x, 10);
    // a keyboard step of 10 from 13 lands on the grid
    sel().setSnapSettings(true, 10);
    // Cancelling restores the rectangle kept at the start without snapping it: the gauge returns
    // to 7 although the grid is now 10.
    sel().cancelTransform();
    ASSERT_EQ(a->rect().x, 7);
    {
        SetupUndoScope macro(p.setup(), vork::String("move"));
        sel().beginTransform();
        // Snapping goes off just long enough to put the gauge off the grid, at 7 + 6 = 13. The new
        // transform then asks for 13 + 10 = 23, which snaps to 20, a move of 7. It is the gauge's
        // position that snaps, not the distance, which would have stayed 10.
        sel().setSnapSettings(false, 5);
        sel().moveBy({ 6, 0 });
        sel().setSnapSettings(true, 10);
        sel().beginTransform();
        EXPECT_EQ(sel().moveBy({ 10, 0 }), (GaugePoint { 7, 0 }));
    }
    EXPECT_EQ(a->rect().x, 20);
}

TEST_F(Selection, AMoveOffTheScreenIsShortenedForTheWholeSelection)
{
    auto a = make("A", { 100, 100, 10, 10 });
    auto b = make("B", { 300, 100, 15, 10 });
    sel().addGauges({ a, b });
    sel().setSnapSettings(false, 5);
    sel().beginTransform();
    // The screen is 320 wide and B ends at 315, so 5 of the 20 columns are left. Both gauges move
    // by 5, which keeps their distance from each other, and the vertical part of the move is
    // untouched because each axis is limited by itself.
    EXPECT_EQ(sel().moveBy({ 20, -3 }), (GaugePoint { 5, -3 }));
    EXPECT_EQ(a->rect().x, 105);
    EXPECT_EQ(b->rect().x, 305);
    EXPECT_EQ(b->rect().x + b->rect().width, 320);
    EXPECT_EQ(sel().transformBounds().x, 105);
}

TEST_F(Selection, CancelAfterThreeMovesRestoresTheStart)
{
    auto a = make("A", { 10, 10, 10, 10 });
    auto b = make("B", { 40, 30, 10, 10 });
    sel().addGauges({ a, b });
    sel().beginTransform();
    // The moves add up: A goes from 10, 10 by 30 and 15 to 40, 25. Cancel must go back to where
    // the transform began and not just undo the last of the three.
    for (int i = 0; i < 3; ++i)
        sel().moveBy({ 10, 5 });
    EXPECT_EQ(a->rect(), (GaugeRect { 40, 25, 10, 10 }));
    sel().cancelTransform();
    EXPECT_EQ(a->rect(), (GaugeRect { 10, 10, 10, 10 }));
    EXPECT_EQ(b->rect(), (GaugeRect { 40, 30, 10, 10 }));
}

TEST_F(Selection, ResizeScalesTheSelectionIntoTheSnappedRectangle)
{
    auto a = make("A", { 0, 0, 50, 20 });
    auto b = make("B", { 50, 0, 50, 20 });
    sel().addGauges({ a, b });
    struct Case
    {
        const char* name;
        bool snap;
        GaugeRect asked;
        std::uint32_t edges;
        GaugeRect used;
        GaugeRect first;
        GaugeRect second;
    };
    // Only the dragged edge snaps, and it goes down to the grid: 203 to 200, 13 to 10. In the last
    // row the right edge stays at 100, so the width grows from 87 to 90. Positions scale from the
    // left edge and lose their fraction: 50 × 2.03 = 101.5 gives 101, and 10 + 50 × 0.9 gives 55.
    const Case cases[] = {
        { "right edge snapped", true, { 0, 0, 203, 20 }, EdgeRight, { 0, 0, 200, 20 }, { 0, 0, 101, 20 },
            { 100, 0, 101, 20 } },
        { "unsnapped is exact", false, { 0, 0, 203, 20 }, EdgeRight, { 0, 0, 203, 20 }, { 0, 0, 102, 20 },
            { 101, 0, 102, 20 } },
        { "left edge snapped", true, { 13, 0, 87, 20 }, EdgeLeft, { 10, 0, 90, 20 }, { 10, 0, 46, 20 },
            { 55, 0, 46, 20 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sel().setSnapSettings(c.snap, 5);
        sel().beginTransform();
        EXPECT_EQ(sel().resizeTo(c.asked, c.edges), c.used);
        EXPECT_EQ(a->rect(), c.first);
        EXPECT_EQ(b->rect(), c.second);
        // The transform reports the rectangle it used, not the union of the members. In the first
        // row B ends at 100 + 101 = 201 while the rectangle ends at 200.
        EXPECT_EQ(sel().transformBounds(), c.used);
        // Puts both gauges back to their starting rectangles. Without it the next row would scale
        // gauges that are already scaled.
        sel().cancelTransform();
        EXPECT_EQ(a->rect(), (GaugeRect { 0, 0, 50, 20 }));
    }
}

TEST_F(Selection, ResizeAwayFromTheOriginScalesAboutTheSelectionsCorner)
{
    // the unsnapped case above, moved: the same sizes, moved as much
    const GaugePoint offsets[] = { { 30, 40 }, { 7, 3 } };
    // Each pass adds another A and B to the same page. The clear below keeps the pair of the pass
    // before out of the bounds that are scaled.
    for (const GaugePoint& o : offsets) {
        SCOPED_TRACE(testing::Message() << o.x << ", " << o.y);
        auto a = make("A", { o.x, o.y, 50, 20 });
        auto b = make("B", { o.x + 50, o.y, 50, 20 });
        sel().clear();
        sel().addGauges({ a, b });
        sel().setSnapSettings(false, 5);
        sel().beginTransform();
        // Both axes scale here, by 2.03 and by 2. The offset must be left out of the scaling:
        // taken from the page's origin, A's x of 30 would become 60 instead of staying at 30.
        sel().resizeTo({ o.x, o.y, 203, 40 }, EdgeRight | EdgeBottom);
        EXPECT_EQ(a->rect(), (GaugeRect { o.x, o.y, 102, 40 }));
        EXPECT_EQ(b->rect(), (GaugeRect { o.x + 101, o.y, 102, 40 }));
        sel().cancelTransform();
    }
}

TEST_F(Selection, AddingGaugesTellsWhetherTheSelectionChanged)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    auto c = make("C", { 40, 0, 10, 10 });
    struct Case
    {
        const char* name;
        std::vector<std::shared_ptr<Gauge>> added;
        bool changed;
        std::vector<std::string> selected;
    };
    // The result is true if at least one gauge was new, wherever it stands in the list. The fourth
    // row has the new gauge first and a known one last, so a result taken from the last add alone
    // would be wrong. Gauges already selected keep their place, and an empty list clears nothing.
    const Case cases[] = {
        { "one new", { a }, true, { "A" } },
        { "the same again", { a }, false, { "A" } },
        { "a selected one, then a new one", { a, b }, true, { "A", "B" } },
        { "a new one, then a selected one", { c, b }, true, { "A", "B", "C" } },
        { "nothing", {}, false, { "A", "B", "C" } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(sel().addGauges(k.added), k.changed);
        EXPECT_EQ(selectedNames(), k.selected);
    }
}

// --- editing operations

TEST_F(Selection, GroupTakesThePlaceOfTheLowestMember)
{
    std::vector<std::shared_ptr<TestGauge>> g;
    const char* n[] = { "G0", "G1", "G2", "G3", "G4", "G5", "G6", "G7" };
    for (int i = 0; i < 8; ++i)
        g.push_back(make(n[i], { 10 * i, 0, 10, 10 }));
    // The gauges are passed out of order on purpose. The group sorts its members by their depth on
    // the page and goes in at position 3, where G3 was.
    auto group = p.model().group({ g[7], g[3], g[5] });
    ASSERT_TRUE(group);
    EXPECT_EQ(p.lastUndoText(), "Group Gauges");
    EXPECT_EQ(names(*group), (std::vector<std::string> { "G3", "G5", "G7" }));
    EXPECT_EQ(p.root().indexOf(group.get()), 3u);
    EXPECT_EQ(names(p.root()), (std::vector<std::string> { "G0", "G1", "G2", "Group", "G4", "G6" }));
    // The stored order runs through the whole tree: a group is followed at once by its members,
    // and then by the group's next sibling.
    EXPECT_EQ(p.storedOrder(), (std::vector<std::string> { "G0", "G1", "G2", "Group", "G3", "G5", "G7", "G4", "G6" }));
    EXPECT_FALSE(p.model().group({}));
}

TEST_F(Selection, CommandsOverAnEmptySelectionDoNothing)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    auto group = p.group({ a, b });
    make("C", { 40, 0, 10, 10 });
    sel().clear();
    struct Case
    {
        const char* name;
        bool (GaugeSelection::*command)();
    };
    // Each command has to report false and leave the history alone. An empty step would give the
    // user an undo that changes nothing.
    const Case cases[] = {
        { "group", &GaugeSelection::group },
        { "ungroup", &GaugeSelection::ungroup },
        { "delete", &GaugeSelection::deleteSelected },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = steps();
        EXPECT_FALSE((sel().*c.command)());
        EXPECT_EQ(steps(), before);
        EXPECT_EQ(names(p.root()), (std::vector<std::string> { "Group", "C" }));
        EXPECT_TRUE(sel().gauges().empty());
    }
}

TEST_F(Selection, UngroupPutsTheMembersWhereTheGroupWas)
{
    auto x = make("X", { 0, 0, 10, 10 });
    auto y = make("Y", { 20, 0, 10, 10 });
    auto a = make("A", { 40, 0, 10, 10 });
    auto b = make("B", { 60, 0, 10, 10 });
    auto z = make("Z", { 80, 0, 10, 10 });
    auto group = p.group({ a, b });
    {
        SetupUndoScope macro(p.setup(), vork::String("order"));
        // p.group() leaves the new group on top, above Z. One move down puts it between Y and Z,
        // so the test can tell whether the members land at the group's place or simply at the top.
        ASSERT_TRUE(static_cast<Gauge&>(*group).moveDown()); // to position 2
        p.model().storeDepthOrder();
    }
    ASSERT_EQ(names(p.root()), (std::vector<std::string> { "X", "Y", "Group", "Z" }));
    // Z is no group and stays selected through the ungrouping, while the selected group is
    // replaced by its members. That gives Z, A, B, although Z lies above them on the page.
    sel().addGauges({ z, group });
    ASSERT_TRUE(sel().ungroup());
    EXPECT_EQ(names(p.root()), (std::vector<std::string> { "X", "Y", "A", "B", "Z" }));
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "Z", "A", "B" }));
    EXPECT_EQ(p.storedOrder(), (std::vector<std::string> { "X", "Y", "A", "B", "Z" })) << "the group's item is gone";
    EXPECT_EQ(p.lastUndoText(), "Ungroup Gauges");
    EXPECT_FALSE(sel().canUngroup());
}

TEST_F(Selection, DepthOrderOfTheSelectedSiblings)
{
    struct Case
    {
        const char* name;
        std::vector<int> selected;
        void (GaugeSelection::*op)();
        std::vector<std::string> order;
        const char* undo;
    };
    // Selected neighbours move as a block. Raising A and B one by one from the bottom would give
    // B, A, C and then A, B, C again, no change at all, so the order of the single moves matters.
    // With three gauges one step and the whole way end alike, and only the undo text tells the two
    // commands apart.
    const Case cases[] = {
        { "raise A and B", { 0, 1 }, &GaugeSelection::raise, { "C", "A", "B" }, "Raise Selection" },
        { "raise A and B to the top", { 0, 1 }, &GaugeSelection::raiseToTop, { "C", "A", "B" },
            "Raise Selection to Top" },
        { "lower B and C to the bottom", { 1, 2 }, &GaugeSelection::lowerToBottom, { "B", "C", "A" },
            "Lower Selection to Bottom" },
        { "lower B and C", { 1, 2 }, &GaugeSelection::lower, { "B", "C", "A" }, "Lower Selection" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each row, as every operation starts from the order A, B, C.
        GaugePage page;
        std::vector<std::shared_ptr<Gauge>> abc;
        for (const char* n : { "A", "B", "C" }) {
            auto g = page.add<TestGauge>({ 0, 0, 10, 10 });
            SetupUndoScope macro(page.setup(), vork::String("name"));
            g->nameEditable = true;
            g->setName(vork::String(n));
            abc.push_back(g);
        }
        GaugeSelection& s = page.model().selection();
        for (int i : c.selected)
            s.add(abc[static_cast<std::size_t>(i)]);
        (s.*c.op)();
        EXPECT_EQ(memberNames(page.root()), c.order);
        EXPECT_EQ(page.storedOrder(), c.order);
        EXPECT_EQ(page.lastUndoText(), c.undo);
        std::vector<std::string> still;
        for (const auto& g : s.gauges())
            still.push_back(U(g->name()));
        std::vector<std::string> expected;
        for (int i : c.selected)
            expected.push_back(U(abc[static_cast<std::size_t>(i)]->name()));
        EXPECT_EQ(still, expected) << "the moved gauges stay selected";
        // undo and redo move the gauges of the page, not only their items
        page.history().undo();
        EXPECT_EQ(memberNames(page.root()), (std::vector<std::string> { "A", "B", "C" }));
        EXPECT_EQ(page.storedOrder(), (std::vector<std::string> { "A", "B", "C" }));
        // The gauges in abc are still the ones on the page, since a change of depth moves them and
        // does not create them anew. Their own numbers must go back along with the order of the
        // stored items.
        EXPECT_EQ(abc[0]->depthOrder(), 0);
        EXPECT_EQ(abc[2]->depthOrder(), 2);
        page.history().redo();
        EXPECT_EQ(memberNames(page.root()), c.order);
        EXPECT_EQ(page.storedOrder(), c.order);
    }
}

TEST_F(Selection, UndoingADepthStepInsideAGroupRenumbersTheGroupsMembers)
{
    auto g = make("G", { 0, 0, 10, 10 });
    auto j = make("J", { 0, 0, 10, 10 });
    auto k = make("K", { 0, 0, 10, 10 });
    auto h = p.group({ j, k });
    ASSERT_EQ(names(p.root()), (std::vector<std::string> { "G", h->name().utf8_string() }));
    ASSERT_EQ(names(*h), (std::vector<std::string> { "J", "K" }));
    // Depth numbers inside a group depend on what lies before it in the tree, so the test notes
    // the first member's number and checks the others relative to it.
    const int first = j->depthOrder();
    EXPECT_EQ(k->depthOrder(), first + 1);
    sel().clear();
    sel().add(j);
    // J moves among its siblings inside the group: it changes places with K, and the group itself
    // keeps its place above G.
    sel().raise();
    ASSERT_EQ(names(*h), (std::vector<std::string> { "K", "J" }));
    EXPECT_EQ(k->depthOrder(), first);
    EXPECT_EQ(j->depthOrder(), first + 1);
    // only the group's members move back: the tree is numbered again all the same
    p.history().undo();
    EXPECT_EQ(names(*h), (std::vector<std::string> { "J", "K" }));
    EXPECT_EQ(j->depthOrder(), first);
    EXPECT_EQ(k->depthOrder(), first + 1);
    p.history().redo();
    EXPECT_EQ(names(*h), (std::vector<std::string> { "K", "J" }));
    EXPECT_EQ(k->depthOrder(), first);
    EXPECT_EQ(j->depthOrder(), first + 1);
}

TEST_F(Selection, RemovingOneReplacingAndDroppingTheDeleted)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    auto c = make("C", { 40, 0, 10, 10 });
    sel().addGauges({ a, b, c });
    EXPECT_TRUE(sel().remove(b));
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "A", "C" }));
    EXPECT_EQ(sel().indexes().size(), 2);
    // With B gone the bounds run from A's left edge at 0 to C's right edge at 40 + 10 = 50.
    EXPECT_EQ(sel().bounds(), (GaugeRect { 0, 0, 50, 10 }));
    EXPECT_FALSE(sel().remove(b)) << "no longer selected";
    EXPECT_FALSE(sel().setSelected(nullptr, false));
    EXPECT_FALSE(sel().setSelection(sel().indexes())) << "the same gauges";
    // setSelection() replaces and does not add: A drops out and B comes in. Handing it the
    // selection's own indexes, as in the line before, counts as no change.
    EXPECT_TRUE(sel().setSelection(p.model().selectionOf({ b, c })));
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "B", "C" }));
    EXPECT_FALSE(sel().dropDeletedGauges()) << "nothing deleted";
    {
        SetupUndoScope macro(p.setup(), vork::String("delete"));
        // Removes the item directly and not through the model's delete call, so the gauge object
        // lives on with a deleted item. That is the state dropDeletedGauges() has to clear up.
        b->item()->remove();
    }
    ASSERT_TRUE(b->isItemDeleted());
    sel().dropDeletedGauges();
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "C" }));
    EXPECT_EQ(sel().gauges().size(), 1u);
}

TEST_F(Selection, DepthOrderChecks)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 0, 0, 10, 10 });
    auto c = make("C", { 0, 0, 10, 10 });
    GaugeModel& m = p.model();
    auto of = [&](std::vector<std::shared_ptr<Gauge>> gauges) { return m.selectionOf(gauges); };
    EXPECT_FALSE(m.canRaise(vork::ModelSelection()));
    // A and B can rise because C is above both. With A and C selected the answer is no, even
    // though A alone could rise: one gauge already at the end blocks the whole selection. Lowering
    // mirrors this with A at the bottom.
    EXPECT_TRUE(m.canRaise(of({ a, b })));
    EXPECT_FALSE(m.canRaise(of({ a, c })));
    EXPECT_FALSE(m.canRaiseToTop(of({ c })));
    EXPECT_TRUE(m.canLower(of({ b, c })));
    EXPECT_FALSE(m.canLowerToBottom(of({ a, c })));
}

TEST_F(Selection, TheSelectionsDepthCommandsFollowWhatIsSelected)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 0, 0, 10, 10 });
    auto c = make("C", { 0, 0, 10, 10 });
    GaugeSelection& selection = p.model().selection();
    struct Case
    {
        const char* name;
        std::vector<std::shared_ptr<Gauge>> selected;
        // The values in the rows follow this order, so both upward commands do not stand side by
        // side: raise, lower, to top, to bottom.
        bool raise, lower, top, bottom;
    };
    const Case cases[] = {
        { "nothing", {}, false, false, false, false },
        { "the bottom one", { a }, true, false, true, false },
        { "the middle one", { b }, true, true, true, true },
        { "the top one", { c }, false, true, false, true },
        { "the bottom two", { a, b }, true, false, true, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        selection.clear();
        for (const auto& g : k.selected)
            selection.add(g);
        EXPECT_EQ(selection.canRaise(), k.raise);
        EXPECT_EQ(selection.canLower(), k.lower);
        EXPECT_EQ(selection.canRaiseToTop(), k.top);
        EXPECT_EQ(selection.canLowerToBottom(), k.bottom);
    }
}

TEST_F(Selection, AddingAGroupsChildrenSelectsEachMemberOnce)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    auto group = p.group({ a, b });
    GaugeSelection& selection = p.model().selection();
    selection.clear();
    // A member can be selected by itself without its group. Being selected already, it must not
    // appear a second time when the group's children are added, and the result still has to be
    // true because of B.
    selection.add(a);
    EXPECT_TRUE(selection.addChildren(*group)) << "B is new";
    EXPECT_EQ(selectedNames(), (std::vector<std::string> { "A", "B" }));
    EXPECT_FALSE(selection.addChildren(*group)) << "nothing new the second time";
    EXPECT_EQ(selectedNames().size(), 2u);
}

TEST_F(Selection, DroppingAGroupIntoItsOwnMemberChangesNothing)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    auto group = p.group({ a, b });
    const auto order = p.storedOrder();
    vork::ModelSelection result;
    // Dropping the group into A would make it a descendant of itself and cut it off from the page.
    EXPECT_FALSE(p.model().dropGauges(GaugeModel::DropInto, p.model().indexOf(a.get()),
        p.model().selectionOf({ group }), &result));
    // The target B is again a member of the dragged group, so the place before it lies inside that
    // group. The check has to look at the target's parents as well as at the target itself.
    EXPECT_FALSE(p.model().dropGauges(GaugeModel::DropBefore, p.model().indexOf(b.get()),
        p.model().selectionOf({ group }), &result));
    EXPECT_EQ(p.storedOrder(), order);
    EXPECT_EQ(names(*group), (std::vector<std::string> { "A", "B" }));
}

TEST_F(Selection, AddingAGaugeNamesTheStepAfterItsType)
{
    // The step's text is built from this label and not from the class name: "Add", the label,
    // "Gauge".
    PropInfo::find(vork::String("gaugeClass/TestGauge"))->label = vork::String("Test Box");
    // The maker turns a type code into a gauge and answers null for a code it does not know.
    // addGauge() must then return nothing and leave the page as it was, which the child count of 1
    // at the end confirms.
    p.model().setGaugeMaker([](GaugeModel& model, SetupItemPtr item, std::uint16_t code) -> std::shared_ptr<Gauge> {
        if (code != 6)
            return nullptr;
        return std::make_shared<TestGauge>(model, std::move(item), code);
    });
    std::shared_ptr<Gauge> made = p.model().addGauge(6, { 40, 50, 30, 30 });
    ASSERT_TRUE(made);
    EXPECT_EQ(p.lastUndoText(), "Add Test Box Gauge");
    EXPECT_EQ(made->rect(), (GaugeRect { 40, 50, 30, 30 }));
    EXPECT_EQ(made->typeCode(), 6);
    EXPECT_EQ(p.root().members().back(), made);
    // an unknown code adds no gauge
    EXPECT_FALSE(p.model().addGauge(99, { 0, 0, 30, 30 }));
    EXPECT_EQ(p.root().childCount(), 1);
}

// --- paste

TEST_F(Selection, PastedTwinsMoveOneStep)
{
    struct Case
    {
        const char* name;
        std::uint32_t snap;
        GaugeRect at;
        GaugePoint landed;
    };
    // The step is 10 with a snap of 5 and 20 with a snap of 20. A width of 272 would end at 50 +
    // 272 = 322, past the 320 columns, and the twin goes 10 back on both axes. A width of 271
    // would end at 321, just one too far, and is shifted to 49 so that it ends exactly at 320.
    const Case cases[] = {
        { "snap 5", 5, { 40, 30, 20, 20 }, { 50, 40 } },
        { "snap 20", 20, { 40, 20, 20, 20 }, { 60, 40 } },
        { "past the right edge", 5, { 40, 30, 272, 20 }, { 30, 20 } },
        { "last column lands on the width", 5, { 40, 30, 271, 20 }, { 49, 40 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugePage page;
        auto g = page.add<TestGauge>(c.at);
        GaugeSelection& s = page.model().selection();
        s.setSnapSettings(true, c.snap);
        s.add(g);
        GaugeCopyData data(page.model());
        s.copyTo(data);
        ASSERT_TRUE(s.pasteFrom(data));
        ASSERT_EQ(s.gauges().size(), 1u);
        EXPECT_NE(s.first(), g);
        EXPECT_EQ(s.first()->rect().topLeft(), c.landed);
        EXPECT_EQ(g->rect(), c.at) << "the original stays";
        EXPECT_EQ(page.lastUndoText(), "Paste Gauge(s)");
    }
}

TEST_F(Selection, APasteWhereItsOriginalNoLongerLiesStaysWhereItWasCopied)
{
    GaugePage page;
    auto g = page.add<TestGauge>({ 40, 30, 20, 20 });
    GaugeSelection& s = page.model().selection();
    s.setSnapSettings(true, 5);
    s.add(g);
    GaugeCopyData data(page.model());
    s.copyTo(data);
    {
        SetupUndoScope macro(page.setup(), vork::String("move"));
        // The original moves after the copy was taken, so the data still holds 40, 30. A pasted
        // gauge steps aside only when its twin lies at that very place, which is now empty.
        g->moveBy({ 100, 0 });
    }
    ASSERT_EQ(g->rect().topLeft(), (GaugePoint { 140, 30 }));
    ASSERT_TRUE(s.pasteFrom(data));
    ASSERT_EQ(s.gauges().size(), 1u);
    EXPECT_EQ(s.first()->rect().topLeft(), (GaugePoint { 40, 30 })) << "the same type and name elsewhere is no twin";
}

} // namespace

// --- the property set of the selection

namespace {

// Reduces a property set to its keys in list order, so that two sets can be compared even where
// their entries are different objects.
std::vector<std::string> shownPropertyKeys(const Properties& properties)
{
    std::vector<std::string> out;
    for (const auto& p : properties.list())
        out.push_back(vork::toUtf8(p->key()));
    return out;
}

} // namespace

TEST_F(Selection, ThePropertySetShowsTheOwnerOneGaugeOrWhatSeveralShare)
{
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    Properties owner(&p.setup());
    buildPageProperties(p.page(), owner);
    ASSERT_FALSE(owner.empty());
    MultiProperties shown(&p.setup());
    int raised = 0;
    // Counts how often the set announces itself: each showSelection() call must raise the signal
    // once, however many entries are exchanged.
    shown.changed.connect(nullptr, [&raised] { ++raised; });

    shown.showSelection(owner, sel());
    EXPECT_EQ(raised, 1);
    ASSERT_EQ(shown.size(), owner.size()) << "nothing selected: the page's properties";
    // Compares the pointers themselves. For the page and for a single gauge the shown set holds
    // the very entries of the other set, so a change through one is seen in the other.
    for (std::size_t i = 0; i < owner.size(); ++i)
        EXPECT_EQ(shown.list()[i], owner.list()[i]) << "borrowed, not copied";

    sel().add(a);
    shown.showSelection(owner, sel());
    EXPECT_EQ(raised, 2);
    ASSERT_EQ(shown.size(), a->properties().size()) << "one gauge: exactly its own";
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown.list()[i], a->properties().list()[i]);

    sel().add(b);
    shown.showSelection(owner, sel());
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(shownPropertyKeys(shown), shownPropertyKeys(a->properties())) << "the same kind of gauge shares every key";
    // With several gauges no single gauge's entry will do. The keys are the same, but the entries
    // must be objects of the shown set's own.
    for (const auto& entry : shown.list())
        EXPECT_NE(entry.get(), a->properties().find(entry->key())) << "several gauges: merged entries of their own";

    sel().clear();
    shown.showSelection(owner, sel());
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(shownPropertyKeys(shown), shownPropertyKeys(owner)) << "back to the page";
}

TEST_F(Selection, DroppingThePropertySetLeavesTheBorrowedSetsWorking)
{
    auto a = make("A", { 0, 0, 10, 10 });
    sel().add(a);
    Properties owner(&p.setup());
    std::vector<std::string> before;
    {
        // Lives in an inner scope so that it is destroyed while the gauge and its properties go
        // on. The shown set has only borrowed the entries, and its end must not detach them from
        // their values.
        MultiProperties shown(&p.setup());
        shown.showSelection(owner, sel());
        ASSERT_EQ(shown.size(), a->properties().size());
        for (const auto& entry : a->properties().list())
            before.push_back(vork::toUtf8(entry->valueText()));
    }
    // Without this check two empty lists would compare as equal and the test would prove nothing.
    ASSERT_FALSE(before.empty());
    std::vector<std::string> after;
    for (const auto& entry : a->properties().list())
        after.push_back(vork::toUtf8(entry->valueText()));
    EXPECT_EQ(after, before) << "the gauge's own properties still read their values";
    EXPECT_EQ(after[0], "A");
}

// --- the top window's freeze around the commands with many model changes

TEST_F(Selection, TheTopWindowIsFrozenOnceAroundEachBulkCommand)
{
    struct Counts
    {
        int freezes = 0;
        int thaws = 0;
        bool frozen = false;
        bool changedWhileFrozen = false;
    };
    // Shared and captured by value, because the page belongs to the fixture and outlives this
    // function. A selection change during teardown can still call the handler after the local
    // variables are gone.
    auto counts = std::make_shared<Counts>();
    // The hook is called when a freeze begins and returns the function that ends it. It is static
    // state, so it stays in place until the test resets it in its last line.
    TopWindowFreeze::setHook([counts]() -> std::function<void()> {
        ++counts->freezes;
        counts->frozen = true;
        return [counts] {
            ++counts->thaws;
            counts->frozen = false;
        };
    });
    sel().selectionChanged.connect(nullptr, [counts](const vork::ModelSelection&) {
        counts->changedWhileFrozen = counts->changedWhileFrozen || counts->frozen;
    });
    auto a = make("A", { 0, 0, 10, 10 });
    auto b = make("B", { 20, 0, 10, 10 });
    struct Case
    {
        const char* name;
        std::function<void()> run;
        int freezes;
    };
    // Each row prepares the next: the rectangle selects both gauges, group needs the two, ungroup
    // needs the group, and delete takes what paste left selected. The last delete finds nothing
    // selected and must not freeze the window at all.
    const Case cases[] = {
        { "adding selects without a freeze", [&] { sel().add(a); }, 0 },
        { "select in a rectangle", [&] { sel().selectInRect({ 0, 0, 40, 20 }); }, 1 },
        { "group", [&] { sel().group(); }, 1 },
        { "ungroup", [&] { sel().ungroup(); }, 1 },
        { "paste", [&] {
             GaugeCopyData data(p.model());
             sel().copyTo(data);
             sel().pasteFrom(data);
         }, 1 },
        { "delete", [&] { sel().deleteSelected(); }, 1 },
        { "clear", [&] { sel().clear(); }, 0 },
        { "delete of nothing", [&] { sel().deleteSelected(); }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *counts = Counts {};
        c.run();
        // Exactly one freeze, even for commands made of many model changes. Nested or repeated
        // freezes would show up here as a higher count.
        EXPECT_EQ(counts->freezes, c.freezes);
        EXPECT_EQ(counts->thaws, c.freezes) << "every freeze is thawed";
        EXPECT_FALSE(counts->frozen);
        if (c.freezes > 0)
            EXPECT_TRUE(counts->changedWhileFrozen) << "the selection changes inside the freeze";
    }
    // a window frozen already: the hook answers nothing to thaw
    TopWindowFreeze::setHook([counts]() -> std::function<void()> {
        ++counts->freezes;
        // An empty function means there is nothing to thaw, so the freeze has to test it before
        // calling it; calling an empty std::function throws.
        return {};
    });
    *counts = Counts {};
    sel().selectInRect({ 0, 0, 40, 20 });
    EXPECT_EQ(counts->freezes, 1);
    EXPECT_EQ(counts->thaws, 0);
    // Takes the hook out again, as it would otherwise stay active for the tests that run later in
    // the same process.
    TopWindowFreeze::setHook(nullptr);
}
