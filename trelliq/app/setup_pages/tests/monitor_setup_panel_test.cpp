// The monitored channels page: Add through the selection dialog, rows only for code-10 gauges whose
// channel is listed, Remove of the selected rows, and a cell pick that renames and repoints a row,
// each one undo step.
#include "trelliq/app/setup_pages/monitor_setup_panel.h"

#include <gtest/gtest.h>

#include "panel_frame.h"
#include "testing/layout_table.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/setup/monitor_gauges.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/grid/model_grid.h"
#include "vork/widgets/controls.h"

namespace {

using alarmtest::AlarmDocument;
using MonitorFrame = setupgui::PanelFrame<MonitorSetupPanel>;

/// The items of the rows, in order.
std::vector<SetupItemPtr> rowItems(MonitorSetupPanel& panel)
{
    // Reads the model behind the grid, so the result is what the page lists, whether or not a row
    // is scrolled into view.
    std::vector<SetupItemPtr> out;
    for (int row = 0; row < panel.model().size(); ++row)
        out.push_back(panel.model().at(row));
    return out;
}

// Column 0 holds the channel name; the display role gives the text as the grid would draw it, here
// converted to UTF-8 for comparison.
std::string rowText(MonitorSetupPanel& panel, int row)
{
    return alarmtest::u8(panel.model().text(panel.model().index(row, 0), vork::RoleDisplay));
}

/// A monitor gauge of the page-0 group pointing at the channel's item (one undo step).
SetupItemPtr addMonitor(AlarmDocument& doc, Channel& channel)
{
    // Filled inside the edit and returned afterwards, since the gauge may be created only while
    // the setup is being edited.
    SetupItemPtr made;
    alarmtest::edit(doc.setup(), [&] { made = createMonitorGauge(monitorGaugeGroup(doc.setup()), AlarmDocument::itemOf(channel).get()); });
    return made;
}

/// A gauge of the page-0 group with another type code (one undo step).
SetupItemPtr addOtherGauge(AlarmDocument& doc, std::uint16_t code)
{
    SetupItemPtr made;
    alarmtest::edit(doc.setup(), [&] {
        // An index of -1 appends the gauge at the end of the group. No channel reference is set,
        // and the tests on the last item's special treatment build on both facts.
        made = monitorGaugeGroup(doc.setup())->insert(-1);
        made->insertValueT<std::uint16_t>(VID_GAUGE, code);
    });
    return made;
}

// Clicks Add and returns the selection dialog it opened, or null when none is open. The click
// returns while the dialog is still showing, so the test can go on to operate it.
ChannelSelectionDialog* pressAdd(MonitorFrame& f)
{
    f.panel->addButton()->SendClick();
    return f.panel->chooser()->selectionDialog();
}

TEST(MonitorSetupPanel, AddAndAChoiceAppendOneSelectedRowInOneStep)
{
    MonitorFrame f;
    UnifiedChannel& oil = f.doc->output("Oil Temp");
    f.open();
    // The tests compare with this count and not with zero, so they do not depend on the document
    // starting without monitored channels.
    const std::size_t before = rowItems(*f.panel).size();
    const int steps = f.doc->steps();

    ChannelSelectionDialog* dialog = pressAdd(f);
    ASSERT_TRUE(dialog);
    dialog->setCurrentChannel(vork::GuardedPtr<Channel>(&oil));
    // OK is what turns the choice into a row; the pumping after it lets the events that follow the
    // click be handled.
    dialog->okButton()->SendClick();
    qor::testing::pumpFor(20);
    f.cycle(); // the deferred refresh keeps the new row selected

    EXPECT_EQ(f.doc->steps(), steps + 1);
    EXPECT_EQ(f.doc->lastStep(), "Add monitor channel");
    const std::vector<SetupItemPtr> rows = rowItems(*f.panel);
    ASSERT_EQ(rows.size(), before + 1);
    SetupItemPtr added = rows.back();
    // The new gauge must carry type code 10 and point at the channel through reference 66, because
    // the page lists gauges by exactly these two.
    EXPECT_EQ(added->getValueT<std::uint16_t>(VID_GAUGE, 0), 10);
    EXPECT_EQ(added->getReference(66), AlarmDocument::itemOf(oil));
    EXPECT_EQ(alarmtest::u8(added->name()), "Oil Temp");
    EXPECT_EQ(rowText(*f.panel, static_cast<int>(rows.size()) - 1), "Oil Temp");
    // The comparison covers the whole selection, so a row left selected from before would fail as
    // well as a missing one.
    EXPECT_EQ(f.panel->grid()->selection().sortedRows(), std::vector<int> { static_cast<int>(rows.size()) - 1 });

    // one undo takes the whole addition back, and the page follows
    f.doc->history().undo();
    f.cycle();
    // Creating the gauge, naming it and pointing it at the channel are one step, so a single undo
    // leaves no half-made row behind.
    EXPECT_EQ(rowItems(*f.panel).size(), before);
}

TEST(MonitorSetupPanel, ClosingTheDialogWithoutAChoiceAddsNothing)
{
    MonitorFrame f;
    f.doc->output("Oil Temp");
    f.open();
    const std::size_t before = rowItems(*f.panel).size();
    const int steps = f.doc->steps();
    ChannelSelectionDialog* dialog = pressAdd(f);
    ASSERT_TRUE(dialog);
    // Closes the dialog without pressing OK. The pumping lets the close run to its end before the
    // count is checked.
    dialog->Close();
    qor::testing::pumpFor(20);
    EXPECT_EQ(f.doc->steps(), steps);
    EXPECT_EQ(rowItems(*f.panel).size(), before);
}

TEST(MonitorSetupPanel, RowsAreTheListedCodeTenGaugesOnly)
{
    MonitorFrame f;
    UnifiedChannel& oil = f.doc->output("Oil Temp");
    UnifiedChannel& fuel = f.doc->output("Fuel Level");
    UnifiedChannel& gone = f.doc->output("Gone");
    SetupItemPtr oilRow = addMonitor(*f.doc, oil);
    SetupItemPtr goneRow = addMonitor(*f.doc, gone);
    SetupItemPtr other = addOtherGauge(*f.doc, 5);
    // The gauge for the fuel level is added after this one on purpose of the rule tested here: a
    // gauge without a channel is hidden only when another item follows it.
    SetupItemPtr unset = addOtherGauge(*f.doc, 10); // no key 66, not the last item
    SetupItemPtr fuelRow = addMonitor(*f.doc, fuel);
    // Removes the channel but not the gauge that points at it. The next line checks that the gauge
    // is still alive, so its missing row is due to the filter and not to the gauge being gone.
    alarmtest::edit(f.doc->setup(), [&] { gone.remove(); });
    ASSERT_TRUE(goneRow->isValid());
    f.open();
    const std::vector<SetupItemPtr> rows = rowItems(*f.panel);
    // Rows are searched for and not compared as a list, because the document may hold other
    // monitored channels.
    EXPECT_NE(std::find(rows.begin(), rows.end(), oilRow), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), fuelRow), rows.end());
    for (const SetupItemPtr& hidden : { goneRow, other, unset })
        EXPECT_EQ(std::find(rows.begin(), rows.end(), hidden), rows.end());

    // a code-10 gauge without a channel shows while it is the group's last item
    SetupItemPtr fresh = addOtherGauge(*f.doc, 10);
    // The gauge was added while the page was open, so it appears only after the deferred refresh.
    f.cycle();
    EXPECT_EQ(rowItems(*f.panel).back(), fresh);
    // The row is listed, but with no channel to name its text is empty.
    EXPECT_EQ(rowText(*f.panel, f.panel->model().size() - 1), "");
}

TEST(MonitorSetupPanel, AnotherGaugeKindAtTheEndIsNoRowEvenPointingAtAChannel)
{
    // A gauge of code 5 is last in the group both times, once without a channel and once with a
    // listed one. Neither the place at the end nor the reference may make up for the wrong code.
    for (const bool pointing : { false, true }) {
        SCOPED_TRACE(pointing ? "pointing at a listed channel" : "without a channel");
        MonitorFrame f;
        UnifiedChannel& oil = f.doc->output("Oil Temp");
        SetupItemPtr oilRow = addMonitor(*f.doc, oil);
        SetupItemPtr other = addOtherGauge(*f.doc, 5);
        if (pointing)
            alarmtest::edit(f.doc->setup(), [&] {
                other->setReference(monitors::targetKey, AlarmDocument::itemOf(oil).get());
            });
        f.open();
        const std::vector<SetupItemPtr> rows = rowItems(*f.panel);
        EXPECT_EQ(std::find(rows.begin(), rows.end(), other), rows.end());
        ASSERT_FALSE(rows.empty());
        // The last row is the oil gauge although the group's last item is another one.
        EXPECT_EQ(rows.back(), oilRow);
    }
}

// the page as a person sees it with two monitored channels
TEST(MonitorSetupPanel, LayoutTable)
{
    MonitorFrame f;
    // The returned gauges are not needed; the page finds them through the group when it opens.
    addMonitor(*f.doc, f.doc->output("Oil Temp"));
    addMonitor(*f.doc, f.doc->output("Fuel Level"));
    f.open();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/monitor_setup_panel.txt"));
}

// A frame fitted around the page gives it its contents' width and nineteen rows of the list.
TEST(MonitorSetupPanel, AFittedFrameShowsNineteenRowsAtTheContentsWidth)
{
    MonitorFrame f;
    f.open();
    f.frame->Fit();
    qor::testing::pumpFor(20);
    // The height comes from the grid itself, so the test holds for any font: a row of 20 pixels
    // would ask for a page 380 pixels high. A height of 0 is ruled out first, as it would make the
    // expectation meaningless.
    const int row = static_cast<int>(f.panel->grid()->rowAxis()->defaultSize());
    ASSERT_GT(row, 0);
    EXPECT_EQ(f.panel->GetSize(), wxSize(f.panel->GetBestSize().x, 19 * row));
}

// Replacing the rows tells the model's watchers that every old row went and every new one came.
TEST(MonitorSetupPanel, ReplacingTheRowsAnnouncesAllOldAndNewRows)
{
    MonitorFrame f;
    addMonitor(*f.doc, f.doc->output("Oil Temp"));
    addMonitor(*f.doc, f.doc->output("Fuel Level"));
    f.open();
    const std::vector<SetupItemPtr> rows = rowItems(*f.panel);
    ASSERT_GE(rows.size(), 2u);
    std::vector<std::pair<int, int>> removed;
    std::vector<std::pair<int, int>> inserted;
    MonitorChannelModel& model = f.panel->model();
    vork::Connection watchRemoved = model.rowsRemoved.connect(nullptr, [&](const vork::ModelIndex&, int first, int last) { removed.emplace_back(first, last); });
    vork::Connection watchInserted = model.rowsInserted.connect(nullptr, [&](const vork::ModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
    // The one row that stays is also announced, first as removed and then as inserted. With two
    // rows before, that gives the ranges {0, 1} and {0, 0}, both ends included.
    model.replaceRows({ rows.front() });
    const int before = static_cast<int>(rows.size());
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>> { { 0, before - 1 } }));
    EXPECT_EQ(inserted, (std::vector<std::pair<int, int>> { { 0, 0 } }));
    // The handlers write into local vectors that are destroyed before the frame, so they must be
    // disconnected while the vectors still exist.
    watchRemoved.disconnect();
    watchInserted.disconnect();
}

// Only rows that were there are announced as removed, and only rows that come as inserted.
TEST(MonitorSetupPanel, ReplacingFromOrToNoRowsAnnouncesOnlyTheRowsThereAre)
{
    MonitorFrame f;
    SetupItemPtr oil = addMonitor(*f.doc, f.doc->output("Oil Temp"));
    SetupItemPtr fuel = addMonitor(*f.doc, f.doc->output("Fuel Level"));
    f.open();
    using Ranges = std::vector<std::pair<int, int>>;
    struct Case
    {
        const char* name;
        std::vector<SetupItemPtr> from;
        std::vector<SetupItemPtr> to;
        Ranges removed;
        Ranges inserted;
    };
    // Ranges include both ends, so two rows are {0, 1}. No rows have no such range, and the
    // expected list is then empty: no signal at all, not one with an empty range.
    const Case cases[] = {
        { "none to none", {}, {}, {}, {} },
        { "none to two", {}, { oil, fuel }, {}, { { 0, 1 } } },
        { "two to none", { oil, fuel }, {}, { { 0, 1 } }, {} },
        { "one to two", { fuel }, { oil, fuel }, { { 0, 0 } }, { { 0, 1 } } },
    };
    MonitorChannelModel& model = f.panel->model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the starting rows before the handlers are connected, so the signals of this call
        // are not recorded.
        model.replaceRows(c.from);
        Ranges removed;
        Ranges inserted;
        vork::Connection watchRemoved = model.rowsRemoved.connect(nullptr, [&](const vork::ModelIndex&, int first, int last) { removed.emplace_back(first, last); });
        vork::Connection watchInserted = model.rowsInserted.connect(nullptr, [&](const vork::ModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
        model.replaceRows(c.to);
        // Disconnected in each round, otherwise the handlers would outlive the vectors they write
        // to and fire in the next case.
        watchRemoved.disconnect();
        watchInserted.disconnect();
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(inserted, c.inserted);
        EXPECT_EQ(rowItems(*f.panel), c.to);
    }
    // The rows were replaced by hand, so this fills the list from the setup again.
    f.panel->refresh();
}

TEST(MonitorSetupPanel, RemovingTwoRowsIsOneStepAndOtherGaugesStay)
{
    MonitorFrame f;
    SetupItemPtr a = addMonitor(*f.doc, f.doc->output("Oil Temp"));
    // Sits between the monitored gauges in the group but has no row, so row numbers and positions
    // in the group differ. A removal that mixed them up would hit the wrong item.
    SetupItemPtr other = addOtherGauge(*f.doc, 5);
    SetupItemPtr b = addMonitor(*f.doc, f.doc->output("Fuel Level"));
    SetupItemPtr c = addMonitor(*f.doc, f.doc->output("Water Temp"));
    f.open();
    const std::vector<SetupItemPtr> rows = rowItems(*f.panel);
    // Gives the row number, or the number of rows when the item is not listed, which is what the
    // assertion below rules out for the last gauge.
    const auto rowOf = [&](const SetupItemPtr& item) {
        return static_cast<int>(std::find(rows.begin(), rows.end(), item) - rows.begin());
    };
    ASSERT_LT(rowOf(c), static_cast<int>(rows.size()));

    // nothing selected: no step
    f.panel->grid()->clearSelection();
    const int steps = f.doc->steps();
    // The click with an empty selection must not leave an empty step in the undo history.
    f.panel->removeButton()->SendClick();
    EXPECT_EQ(f.doc->steps(), steps);

    // The two selected rows have another one between them. Removing the first moves the rest up,
    // so going on with the old row numbers would remove the wrong row.
    vork::ModelSelection selection(f.panel->grid()->index(rowOf(a), 0));
    selection.add(f.panel->grid()->index(rowOf(c), 0));
    f.panel->grid()->setSelection(selection);
    ASSERT_EQ(f.panel->grid()->selection().sortedRows().size(), 2u);
    f.panel->removeButton()->SendClick();
    EXPECT_EQ(f.doc->steps(), steps + 1);
    EXPECT_EQ(f.doc->lastStep(), "Remove monitor channel");
    // The pointers keep the removed items reachable, so the test can ask them whether they still
    // belong to the setup.
    EXPECT_FALSE(a->isValid());
    EXPECT_FALSE(c->isValid());
    EXPECT_TRUE(b->isValid());
    EXPECT_TRUE(other->isValid());
    f.cycle();
    EXPECT_EQ(rowItems(*f.panel).size(), rows.size() - 2);
}

TEST(MonitorSetupPanel, ACellPickRenamesAndRepointsTheRowInOneStep)
{
    MonitorFrame f;
    UnifiedChannel& oil = f.doc->output("Oil Temp");
    UnifiedChannel& water = f.doc->output("Water Temp");
    SetupItemPtr row = addMonitor(*f.doc, oil);
    f.open();
    const std::vector<SetupItemPtr> rows = rowItems(*f.panel);
    const int r = static_cast<int>(std::find(rows.begin(), rows.end(), row) - rows.begin());
    ASSERT_LT(r, static_cast<int>(rows.size()));

    // Opens the cell's editor and gets it back as a plain window; the cast gives null if the cell
    // was not editable or has another kind of editor.
    auto* picker = dynamic_cast<ChannelPicker*>(f.panel->grid()->editCell(r, 0, false));
    ASSERT_TRUE(picker);
    EXPECT_EQ(AlarmDocument::itemOf(*picker->channel()), AlarmDocument::itemOf(oil));
    const int steps = f.doc->steps();
    // The pick alone writes the change; the editor does not have to be closed or confirmed first.
    picker->setChannel(vork::GuardedPtr<Channel>(&water));
    EXPECT_EQ(f.doc->steps(), steps + 1);
    EXPECT_EQ(f.doc->lastStep(), "Set monitor channel");
    EXPECT_EQ(row->getReference(66), AlarmDocument::itemOf(water));
    // The name is stored in the gauge and not derived from the reference, so both must be written,
    // in the same step, for the row to stay consistent.
    EXPECT_EQ(alarmtest::u8(row->name()), "Water Temp");
    qor::testing::pumpFor(20);
    f.cycle();
    EXPECT_EQ(rowText(*f.panel, r), "Water Temp");

    // an empty pick changes nothing
    auto* again = dynamic_cast<ChannelPicker*>(f.panel->grid()->editCell(r, 0, false));
    ASSERT_TRUE(again);
    // Unlike the single-channel pages, where an empty pick removes the reference, a row here
    // always keeps its channel; taking it away is the Remove button's task.
    again->clearChannel();
    EXPECT_EQ(f.doc->steps(), steps + 1);
    EXPECT_EQ(row->getReference(66), AlarmDocument::itemOf(water));
    qor::testing::pumpFor(20);
}

// A cell's picker starts at the row's channel; a row without a live item starts empty.
TEST(MonitorSetupPanel, ACellPickerStartsAtTheChannelOfALiveRowOnly)
{
    MonitorFrame f;
    UnifiedChannel& oil = f.doc->output("Oil Temp");
    SetupItemPtr live = addMonitor(*f.doc, oil);
    SetupItemPtr removed = addMonitor(*f.doc, f.doc->output("Water Temp"));
    alarmtest::edit(f.doc->setup(), [&] { removed->remove(); });
    f.open();
    MonitorChannelModel& model = f.panel->model();
    // Put in by hand because a refresh would list neither a null row nor a removed gauge, while
    // the editor has to cope with both.
    model.replaceRows({ live, nullptr, removed });
    struct Case
    {
        const char* name;
        int row;
        SetupItemPtr shown; // null: none
    };
    const Case cases[] = {
        { "a live row", 0, AlarmDocument::itemOf(oil) },
        { "a row without an item", 1, nullptr },
        { "a removed row", 2, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor is made directly by the model, without the grid, so nothing else closes it
        // and the test destroys it at the end of each round.
        wxWindow* editor = model.createEditor(f.panel, &model, model.index(c.row, 0), vork::EditorAlignment(), nullptr);
        auto* picker = dynamic_cast<ChannelPicker*>(editor);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->channelItem(), c.shown);
        editor->Destroy();
    }
    f.panel->refresh();
}

TEST(MonitorSetupPanel, SetMonitorChannelIgnoresWhatItCannotWrite)
{
    MonitorFrame f;
    UnifiedChannel& oil = f.doc->output("Oil Temp");
    UnifiedChannel& water = f.doc->output("Water Temp");
    SetupItemPtr row = addMonitor(*f.doc, oil);
    SetupItemPtr removed = addMonitor(*f.doc, water);
    alarmtest::edit(f.doc->setup(), [&] { removed->remove(); });
    f.open();
    // Counted after open(), so it covers the three calls below together.
    const int steps = f.doc->steps();
    // Each call lacks one thing: the first has no channel, the second no row, and the third a row
    // that is no longer in the setup. All three must return without opening a step.
    f.panel->setMonitorChannel(row, {});
    f.panel->setMonitorChannel(nullptr, vork::GuardedPtr<Channel>(&water));
    f.panel->setMonitorChannel(removed, vork::GuardedPtr<Channel>(&water));
    EXPECT_EQ(f.doc->steps(), steps);
    EXPECT_EQ(row->getReference(66), AlarmDocument::itemOf(oil));
}

// A row names its channel only while there is a channel list to look in and the row is a live item.
TEST(MonitorSetupPanel, ARowFindsItsChannelOnlyWithAListAndALiveRow)
{
    MonitorFrame f;
    SetupItemPtr row = addMonitor(*f.doc, f.doc->output("Oil Temp"));
    SetupItemPtr removed = addMonitor(*f.doc, f.doc->output("Water Temp"));
    alarmtest::edit(f.doc->setup(), [&] { removed->remove(); });
    f.open();
    // A reference to the model's own traits, so replacing the channel list below affects the
    // lookup the page really uses.
    MonitorChannelModelTraits& traits = f.panel->model().traits();
    // This copy shares ownership, which keeps the list alive while the traits are without it and
    // allows it to be put back.
    const vork::RefCountedGuardedPtr<ChannelFilterModel> list = traits.channels;
    ASSERT_TRUE(list.get());
    struct Case
    {
        const char* name;
        bool withList;
        SetupItemPtr row;
        const char* channel; // null: none
    };
    // Covers each mix of list and row. The first case alone has both a list and a live row, so it
    // is the only one to find a channel.
    const Case cases[] = {
        { "a live row with the list", true, row, "Oil Temp" },
        { "a live row without a list", false, row, nullptr },
        { "no row with the list", true, nullptr, nullptr },
        { "no row and no list", false, nullptr, nullptr },
        { "a removed row with the list", true, removed, nullptr },
        { "a removed row without a list", false, removed, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every round, since the previous case may have taken the list away.
        traits.channels = c.withList ? list : vork::RefCountedGuardedPtr<ChannelFilterModel>();
        Channel* found = traits.channelOf(c.row);
        if (c.channel) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(alarmtest::u8(found->getName()), c.channel);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
    // The page still uses these traits, so it gets its list back before the frame is torn down.
    traits.channels = list;
}

TEST(MonitorSetupPanel, ClosingTheSetupEmptiesTheRowsAndStopsListening)
{
    MonitorFrame f;
    SetupItemPtr row = addMonitor(*f.doc, f.doc->output("Oil Temp"));
    f.open();
    EXPECT_FALSE(rowItems(*f.panel).empty());
    // Checked while the setup is open, so the null group after closing is known to be a change.
    SetupGroupPtr group = f.panel->monitorGroup();
    ASSERT_TRUE(group);
    f.panel->setSetup({});
    EXPECT_TRUE(rowItems(*f.panel).empty());
    EXPECT_FALSE(f.panel->monitorGroup());
    // The document is still alive and can be edited. If the page were still connected to the
    // group, this removal would leave a refresh pending.
    alarmtest::edit(f.doc->setup(), [&] { row->remove(); });
    EXPECT_FALSE(f.panel->refreshPending());
    // With no setup there is nowhere to add a row, so the button must not open the selection
    // dialog.
    f.panel->addButton()->SendClick();
    EXPECT_FALSE(f.panel->chooser()->selectionDialog());
}

} // namespace
