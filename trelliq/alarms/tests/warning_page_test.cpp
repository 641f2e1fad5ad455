// The warning message page: timings, the entry check on load, adding and removing messages, the
// channel cells.
#include "trelliq/alarms/alarm_editor_page_warning.h"

#include <gtest/gtest.h>

#include "alarm_gui_fixture.h"
#include "trelliq/alarms/warning_message_model.h"
#include "trelliq/alarms/warning_messages.h"
#include "trelliq/channels/channel_picker.h"
#include "setupvocab/vocabulary.h"
#include "testing/layout_table.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/text_edit.h"

namespace {

using alarmtest::AlarmDocument;
using alarmtest::AlarmFrame;

using alarmtest::u8;

/// A warning text channel "Warn" with labels and entries as given, not yet shown.
struct WarningPage : AlarmFrame
{
    // Builds the channel's two parallel lists: label texts under the sensor and numbered entries
    // under the item, both as TID_GROUP children. WarningPage(3, { 2, 0, 7 }) gives labels "text
    // 0" to "text 2" and entries whose VID_IDNUM is 2, 0 and 7. The editor is opened but no
    // channel is selected, so the page's entry check has not run yet; a test starts it with
    // select(warn).
    WarningPage(int labels, const std::vector<int>& entries)
        : AlarmFrame(8, 0x2000)
    {
        warn = &doc.add(9, "Warn");
        item = AlarmDocument::itemOf(*warn);
        sensor = warn->getSensor();
        alarmtest::edit(doc.setup(), [&] {
            // Both lists are emptied first, so that they hold what the arguments ask for and
            // nothing that creating the channel may have put there.
            sensor->childGroup(TID_GROUP, true)->clear();
            item->childGroup(TID_GROUP, true)->clear();
            for (int i = 0; i < labels; ++i)
                sensor->appendChild(TID_GROUP)->insertString(VID_VARSTR, ("text " + std::to_string(i)).c_str());
            for (int e : entries)
                item->appendChild(TID_GROUP)->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(e));
        });
        open();
    }
    // Dereferences the editor's page without a check, so it can be used once the constructor has
    // opened the editor.
    AlarmEditorPageWarningMessage& page() { return *editor->warningPage(); }
    WarningMessageModel& model() { return page().messageModel(); }
    // Reads the row number each entry stores, in list order. In a consistent setup entry i holds
    // i, which is what most tests here compare against.
    std::vector<int> entryRows()
    {
        std::vector<int> out;
        // The default 999 appears in no expected list, so an entry without a stored number shows
        // up as a mismatch instead of passing for row 0.
        for (int i = 0; i < item->childCount(TID_GROUP); ++i)
            out.push_back(item->childAt(TID_GROUP, i)->getValueT<std::uint16_t>(VID_IDNUM, 999));
        return out;
    }

    // The address of the channel doc.add() returned; the fixture does not delete it.
    UnifiedChannel* warn = nullptr;
    SetupItemPtr item;
    SetupItemPtr sensor;
};

// Selecting the channel makes the page bring the entries in line with the labels: one entry per
// label, entry i holding i. With three labels, { 2, 0, 7 } becomes { 0, 1, 2 }.
TEST(WarningPageLoad, EntriesAreLinedUpInOneStep)
{
    const struct
    {
        const char* name;
        int labels;
        std::vector<int> entries;
        std::vector<int> expected;
        // Whether the load has something to correct. Entries already in order must not leave an
        // undo step behind just because the page was shown.
        bool step;
    } cases[] = {
        { "unknown and missing rows", 3, { 2, 0, 7 }, { 0, 1, 2 }, true },
        { "no entries", 2, {}, { 0, 1 }, true },
        { "in order", 2, { 0, 1 }, { 0, 1 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WarningPage f(c.labels, c.entries);
        // Counted before the select, because the correction is written while the channel is being
        // loaded.
        const int before = f.doc.steps();
        f.select(f.warn);
        ASSERT_EQ(f.editor->currentPage(), &f.page());
        EXPECT_EQ(f.entryRows(), c.expected);
        EXPECT_EQ(f.doc.steps(), before + (c.step ? 1 : 0));
        // Without a correction the last step is one made while the fixture was built, so its text
        // says nothing about the load.
        if (c.step) {
            EXPECT_EQ(f.doc.lastStep(), "Validate warning message setup (Warn)");
        }
        // Passing through no channel makes the second select a real change of channel; the page
        // treats being given the same channel again differently.
        f.select(nullptr);
        f.select(f.warn);
        EXPECT_EQ(f.doc.steps(), before + (c.step ? 1 : 0)) << "loading again changes nothing";
    }
}

// Two messages, the second showing a channel with a format, and an on time: the editor's page.
TEST(WarningPageLayout, LayoutTable)
{
    // The result is compared with a stored table, so grid layouts remembered from earlier tests
    // must not influence the column sizes. This has to happen before the page is built.
    alarmtest::forgetGridLayouts();
    WarningPage f(2, { 0, 1 });
    UnifiedChannel& oil = f.doc.output("Oil");
    // 1500 ms, so that the on time edit is laid out with a text of its own ("1.500") and not an
    // empty or default one.
    alarmtest::edit(f.doc.setup(), [&] { f.sensor->insertValueT<double>(VID_ON_TIME, 1500.0); });
    f.select(f.warn);
    f.model().setReferencedChannel(1, WarningMessageModel::LabelInput, vork::GuardedPtr<Channel>(&oil));
    f.model().setLabelText(1, WarningMessageModel::LabelInputFormat, vork::String("##9"));
    // Forces the sizers to run now, so that the comparison sees final positions. A deliberate
    // change to the page's layout needs the stored table changed with it.
    f.frame->Layout();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.editor, QOR_TEST_DATA "/layouts/alarm_editor_page_warning.txt"));
}

// The message grid leaves one pixel of line between its cells, across and down, as the condition
// grid of the alarm page does.
TEST(WarningPageLayout, CellsAreOnePixelApart)
{
    WarningPage f(2, { 0, 1 });
    f.select(f.warn);
    vork::gui::wx::AbstractModelGrid* grid = f.page().grid();
    // Asserted and not merely expected, because the loop below asks for the rectangle of row 1.
    ASSERT_EQ(grid->rowCount(), 2);
    // Stops one short of ColumnCount, since each pass also reads the next column: with four
    // columns the pairs are 0-1, 1-2 and 2-3.
    for (int column = 0; column + 1 < WarningMessageModel::ColumnCount; ++column) {
        SCOPED_TRACE(column);
        const wxRect cell = grid->cellRect(0, column);
        // GetRight() is the last pixel inside the cell, so a difference of 2 means one pixel in
        // between. A cell at x 0 and 100 wide ends at 99; the line is pixel 100 and the next cell
        // starts at 101. GetBottom() works the same way downwards.
        EXPECT_EQ(grid->cellRect(0, column + 1).x - cell.GetRight(), 2);
        EXPECT_EQ(grid->cellRect(1, column).y - cell.GetBottom(), 2);
    }
}

// The setup stores milliseconds while the edits show seconds with three decimals. The test follows
// both directions: 1500.0 stored shows as "1.500", and 0.25 typed is stored as 250.
TEST(WarningPageTimes, MillisecondsShowAsSeconds)
{
    WarningPage f(1, { 0 });
    alarmtest::edit(f.doc.setup(), [&] { f.sensor->insertValueT<double>(VID_ON_TIME, 1500.0); });
    f.select(f.warn);
    EXPECT_EQ(u8(f.page().onTimeEdit()->getValue()), "1.500");
    // The qualified call goes straight to the base text control, so the text arrives as typed text
    // would, and commit() then ends the edit. Without commit() nothing would be written.
    f.page().offTimeEdit()->wxTextCtrl::SetValue("0.25");
    f.page().offTimeEdit()->commit();
    EXPECT_DOUBLE_EQ(warnings::timingMs(*f.sensor, VID_OFF_TIME), 250.0);
    EXPECT_EQ(f.doc.lastStep(), "Set warning message off time (Warn)");
    f.screenshot("warning_page");
}

// Each time has its own entry point; each writes its own field, in milliseconds, and shows it again.
TEST(WarningPageTimes, EachTimeWritesItsOwnField)
{
    WarningPage f(1, { 0 });
    f.select(f.warn);
    // Three different values, so that a handler writing to another one's field would be caught
    // below.
    f.page().onOnTimeChanged(1.25);
    f.page().onOffTimeChanged(0.5);
    f.page().onMinOnTimeChanged(3.0);
    EXPECT_DOUBLE_EQ(warnings::timingMs(*f.sensor, VID_ON_TIME), 1250.0);
    EXPECT_DOUBLE_EQ(warnings::timingMs(*f.sensor, VID_OFF_TIME), 500.0);
    // The minimum on time is the one kept in VID_MIN.
    EXPECT_DOUBLE_EQ(warnings::timingMs(*f.sensor, VID_MIN), 3000.0);
    EXPECT_EQ(u8(f.page().onTimeEdit()->getValue()), "1.250");
    EXPECT_EQ(u8(f.page().offTimeEdit()->getValue()), "0.500");
    EXPECT_EQ(u8(f.page().minOnTimeEdit()->getValue()), "3.000");
}

// A page showing no channel takes no time.
TEST(WarningPageTimes, WithoutAChannelATimeWritesNothing)
{
    // The channel exists but is never selected here, so the page has no sensor item to write to.
    WarningPage f(1, { 0 });
    ASSERT_FALSE(f.page().sensorItem());
    const int before = f.doc.steps();
    f.page().onOnTimeChanged(1.25);
    f.page().onMinOnTimeChanged(2.0);
    EXPECT_EQ(f.doc.steps(), before);
    // Starts as true, so the check passes only if the lookup itself reports the value as absent.
    // The returned 0.0 could not tell an absent time from a stored zero.
    bool stored = true;
    f.sensor->getValueT<double>(VID_ON_TIME, 0.0, &stored);
    EXPECT_FALSE(stored);
}

// Entries the stored field cannot hold (below 0, 2^32 ms and up) are refused: no step, and the edit
// shows the stored time again.
TEST(WarningPageTimes, RefusedEntriesShowTheStoredTimeAgain)
{
    WarningPage f(1, { 0 });
    // Each field starts with its own valid time, so a refused entry has something recognisable to
    // fall back to.
    alarmtest::edit(f.doc.setup(), [&] {
        f.sensor->insertValueT<double>(VID_ON_TIME, 1500.0);
        f.sensor->insertValueT<double>(VID_OFF_TIME, 250.0);
        f.sensor->insertValueT<double>(VID_MIN, 4000.0);
    });
    f.select(f.warn);
    const struct
    {
        const char* name;
        vork::gui::wx::DoubleEdit* edit;
        std::uint16_t vid;
        const char* typed;
        const char* shown;
        // The time in milliseconds that must still be stored afterwards. The bound is exact:
        // 4294967.296 s times 1000 is 4294967296 ms, which is 2^32 and the first whole value that
        // no longer fits.
        double stored;
    } cases[] = {
        { "negative on time", f.page().onTimeEdit(), VID_ON_TIME, "-1", "1.500", 1500.0 },
        { "off time of 2^32 ms", f.page().offTimeEdit(), VID_OFF_TIME, "4294967.296", "0.250", 250.0 },
        { "huge min on time", f.page().minOnTimeEdit(), VID_MIN, "1e12", "4.000", 4000.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken again for each case because all cases share one fixture.
        const int before = f.doc.steps();
        c.edit->wxTextCtrl::SetValue(c.typed);
        c.edit->commit();
        EXPECT_EQ(f.doc.steps(), before);
        EXPECT_EQ(u8(c.edit->getValue()), c.shown);
        EXPECT_DOUBLE_EQ(warnings::timingMs(*f.sensor, c.vid), c.stored);
    }
}

// The new message gets both a label and an entry: three rows become four, the new entry is
// numbered 3 and row 3 becomes the selection.
TEST(WarningPageMessages, AddingSelectsTheNewRow)
{
    WarningPage f(3, { 0, 1, 2 });
    f.select(f.warn);
    f.page().onAddMessage();
    EXPECT_EQ(f.doc.lastStep(), "Add warning message (Warn)");
    EXPECT_EQ(f.entryRows(), (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(f.model().rowCount(), 4);
    EXPECT_EQ(f.page().grid()->selection().sortedRows(), (std::vector<int> { 3 }));
}

// Removing takes out labels and entries together and numbers the remaining entries from 0 again,
// so entry i keeps matching label i.
TEST(WarningPageMessages, RemovingRowsRenumbersAndSelectsTheFollowingRow)
{
    const struct
    {
        const char* name;
        std::vector<int> rows;
        std::vector<std::string> left;
        // The row that followed the last removed one, at its new position. Removing rows 1 and 3
        // of five leaves old row 4 at 4 - 2 = 2. When the last row goes, nothing follows it, so
        // the new last row, 3, is selected.
        int selected;
    } cases[] = {
        { "rows 1 and 3", { 1, 3 }, { "text 0", "text 2", "text 4" }, 2 },
        { "the last row", { 4 }, { "text 0", "text 1", "text 2", "text 3" }, 3 },
        { "the first row", { 0 }, { "text 1", "text 2", "text 3", "text 4" }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WarningPage f(5, { 0, 1, 2, 3, 4 });
        f.select(f.warn);
        vork::gui::wx::Button* remove = f.page().messageEditor().button(vork::gui::wx::GenericModelEditor::Remove);
        // Nothing is selected yet, and Remove needs a selection to work on.
        EXPECT_FALSE(remove->IsEnabled());
        vork::ModelSelection selection;
        // One index per row is enough; column 0 stands for the whole row.
        for (int r : c.rows)
            selection.add(f.model().index(r, 0));
        f.page().grid()->setSelection(selection);
        const int before = f.doc.steps();
        f.page().onRemoveMessages();
        // Removing several rows still makes a single undo step, so one undo brings all of them
        // back.
        EXPECT_EQ(f.doc.steps(), before + 1);
        EXPECT_EQ(f.doc.lastStep(), "Remove alarm condition(s) (Warn)");
        std::vector<std::string> left;
        for (int r = 0; r < f.model().rowCount(); ++r)
            left.push_back(u8(f.model().text(f.model().index(r, WarningMessageModel::WarningLabel), vork::RoleDisplay)));
        EXPECT_EQ(left, c.left);
        // The labels left decide the expected numbers: three labels left means entries { 0, 1, 2
        // }, whichever rows went.
        std::vector<int> renumbered;
        for (int i = 0; i < static_cast<int>(c.left.size()); ++i)
            renumbered.push_back(i);
        EXPECT_EQ(f.entryRows(), renumbered);
        EXPECT_EQ(f.page().grid()->selection().sortedRows(), (std::vector<int> { c.selected }));
    }
}

// Showing the channel again after another one leaves no row selected and Remove off.
TEST(WarningPageMessages, AReloadLeavesNoRowSelected)
{
    // The button is checked in both states, on with row 1 selected and off after the reload, so a
    // button that stayed off throughout would not pass.
    WarningPage f(3, { 0, 1, 2 });
    f.select(f.warn);
    using vork::gui::wx::GenericModelEditor;
    vork::gui::wx::Button* remove = f.page().messageEditor().button(GenericModelEditor::Remove);
    f.page().grid()->setSelection(vork::ModelSelection(f.model().index(1, 0)));
    ASSERT_EQ(f.page().grid()->selection().sortedRows(), (std::vector<int> { 1 }));
    EXPECT_TRUE(remove->IsEnabled());
    f.select(nullptr);
    f.select(f.warn);
    EXPECT_TRUE(f.page().grid()->selection().isEmpty());
    EXPECT_FALSE(remove->IsEnabled());
}

// Giving the page the channel it already shows, or editing a time, keeps the selected rows; only
// another channel (or none) clears them.
TEST(WarningPageMessages, TheSameChannelAgainKeepsTheSelection)
{
    // At most one of the three flags is set in a case. With none set, the page is handed the
    // channel it already shows.
    const struct
    {
        const char* name;
        std::vector<int> rows;
        bool otherChannel;
        bool noChannel;
        bool editTime;
        std::vector<int> left;
    } cases[] = {
        { "one row, the same channel", { 1 }, false, false, false, { 1 } },
        { "two rows, the same channel", { 0, 2 }, false, false, false, { 0, 2 } },
        { "a time edited", { 2 }, false, false, true, { 2 } },
        { "another channel", { 1 }, true, false, false, {} },
        { "no channel", { 1 }, false, true, false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WarningPage f(3, { 0, 1, 2 });
        // Added before the channel is selected, and in every case, so that the cases differ in
        // nothing but the action tested.
        UnifiedChannel* other = &f.doc.add(9, "Other");
        f.select(f.warn);
        vork::ModelSelection selection;
        for (int r : c.rows)
            selection.add(f.model().index(r, 0));
        f.page().grid()->setSelection(selection);
        // Makes sure the selection took effect; otherwise the cases expecting an empty one would
        // pass without testing anything.
        ASSERT_EQ(f.page().grid()->selection().sortedRows(), c.rows);
        // The channel is given to the page directly and not through select(), so it is the page's
        // own handling of a repeated channel that is tested.
        if (c.editTime)
            f.page().onOnTimeChanged(2.5);
        else if (c.noChannel)
            f.page().setChannel(vork::GuardedPtr<Channel>());
        else
            f.page().setChannel(vork::GuardedPtr<Channel>(c.otherChannel ? other : f.warn));
        EXPECT_EQ(f.page().grid()->selection().sortedRows(), c.left);
    }
}

// The channel references are stored in the entry under the item, while the texts are stored in the
// label under the sensor. The test checks which cells accept which kind of value, and that a
// refused one adds no undo step.
TEST(WarningPageMessages, ChannelCellsNameTheEntriesReferences)
{
    WarningPage f(2, { 0, 1 });
    UnifiedChannel& oil = f.doc.output("Oil");
    f.select(f.warn);
    const int before = f.doc.steps();
    // The first call names the warning channel itself as its own input, which is refused. The
    // second clears a cell that is already empty, so there is nothing to write.
    f.model().setReferencedChannel(1, WarningMessageModel::Input, vork::GuardedPtr<Channel>(f.warn));
    f.model().setReferencedChannel(1, WarningMessageModel::Input, vork::GuardedPtr<Channel>());
    // a text column, and a row without a label, take no channel
    f.model().setReferencedChannel(1, WarningMessageModel::WarningLabel, vork::GuardedPtr<Channel>(&oil));
    f.model().setReferencedChannel(1, WarningMessageModel::LabelInputFormat, vork::GuardedPtr<Channel>(&oil));
    // Two labels make rows 0 and 1, so row 2 is the first one without a label.
    f.model().setReferencedChannel(2, WarningMessageModel::Input, vork::GuardedPtr<Channel>(&oil));
    EXPECT_EQ(f.doc.steps(), before);
    f.model().setReferencedChannel(1, WarningMessageModel::LabelInput, vork::GuardedPtr<Channel>(&oil));
    EXPECT_EQ(f.doc.lastStep(), "Set condition input channel");
    // Reference 1 of the entry belongs to the Label Input column. The Input column uses another
    // one, which is why its cell still reads empty below.
    EXPECT_EQ(f.item->childAt(TID_GROUP, 1)->getReference(1), AlarmDocument::itemOf(oil));
    EXPECT_EQ(u8(f.model().text(f.model().index(1, WarningMessageModel::LabelInput), vork::RoleDisplay)), "Oil");
    EXPECT_EQ(u8(f.model().text(f.model().index(1, WarningMessageModel::Input), vork::RoleDisplay)), "");
    f.model().setLabelText(0, WarningMessageModel::LabelInputFormat, vork::String("##9"));
    EXPECT_EQ(u8(f.sensor->childAt(TID_GROUP, 0)->getString(VID_FORMAT)), "##9");
    EXPECT_EQ(f.doc.lastStep(), "Set label input format");
    // texts go to the text columns only, and only of rows that have a label
    const int steps = f.doc.steps();
    f.model().setLabelText(0, WarningMessageModel::Input, vork::String("no"));
    f.model().setLabelText(0, WarningMessageModel::LabelInput, vork::String("no"));
    f.model().setLabelText(2, WarningMessageModel::WarningLabel, vork::String("no"));
    EXPECT_EQ(f.doc.steps(), steps);
    EXPECT_EQ(u8(f.sensor->childAt(TID_GROUP, 0)->getString(VID_VARSTR)), "text 0");
    EXPECT_EQ(u8(f.sensor->childAt(TID_GROUP, 0)->getString(VID_FORMAT)), "##9");
}

// The channel columns edit with a channel picker, the two text columns with a text field holding
// the label's own text that writes what is committed back to the label.
TEST(WarningPageMessages, EachColumnGetsItsOwnEditor)
{
    WarningPage f(2, { 0, 1 });
    f.select(f.warn);
    // Gives the format column a text of its own, so that the editor opened for it can be shown to
    // start from the stored value.
    f.model().setLabelText(1, WarningMessageModel::LabelInputFormat, vork::String("#.#"));
    for (int role : { vork::RoleDisplay, vork::RoleSourceValue })
        EXPECT_EQ(u8(f.model().data(f.model().index(1, WarningMessageModel::WarningLabel), role).toString()), "text 1");
    // data() gives nothing for the tip kind, although text() answers it with the cell's text.
    EXPECT_TRUE(vork::isBlank(f.model().data(f.model().index(1, WarningMessageModel::WarningLabel), vork::RoleAltText)));
    EXPECT_TRUE(vork::isBlank(f.model().data(vork::ModelIndex(2, WarningMessageModel::WarningLabel), vork::RoleDisplay)));
    // A case with neither a picker nor a text stands for a column that must produce no editor. The
    // step and vid fields matter for the text columns alone.
    struct Case
    {
        int column;
        bool picker;
        const char* text;
        std::uint16_t vid;
        const char* step;
    };
    const Case cases[] = {
        { WarningMessageModel::Input, true, "", 0, nullptr },
        { WarningMessageModel::WarningLabel, false, "text 1", VID_VARSTR, "Set warning label" },
        { WarningMessageModel::LabelInput, true, "", 0, nullptr },
        { WarningMessageModel::LabelInputFormat, false, "#.#", VID_FORMAT, "Set label input format" },
        { WarningMessageModel::ColumnCount, false, nullptr, 0, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // The frame becomes the editor's parent, as the grid's window would be in use.
        wxWindow* editor = f.model().createEditor(f.frame, &f.model(), f.model().index(1, c.column),
            vork::EditorAlignment(), nullptr);
        if (!c.picker && !c.text) {
            EXPECT_FALSE(editor);
            continue;
        }
        ASSERT_TRUE(editor);
        EXPECT_EQ(dynamic_cast<ChannelPicker*>(editor) != nullptr, c.picker);
        if (!c.picker) {
            auto* edit = dynamic_cast<vork::gui::wx::TextEdit*>(editor);
            ASSERT_TRUE(edit);
            EXPECT_EQ(u8(edit->getValue()), c.text);
            // Emitting the signal stands in for the user ending the edit; the model has connected
            // it to the write of the label's field.
            edit->textCommitted.emit(vork::String("changed"));
            EXPECT_EQ(u8(f.sensor->childAt(TID_GROUP, 1)->getString(c.vid)), "changed");
            EXPECT_EQ(f.doc.lastStep(), c.step);
        }
        // Window objects are ended with Destroy(), not delete. Doing it in each pass keeps the
        // editors from piling up in the frame.
        editor->Destroy();
    }
}

// Each column's title, help topic, sizing text, header and flags; columns outside the grid and
// rows without a label have none.
TEST(WarningPageMessages, ColumnTitlesHelpSizesAndFlags)
{
    WarningPage f(2, { 0, 1 });
    f.select(f.warn);
    struct Case
    {
        int column;
        const char* title;
        const char* help;
        const char* sizing;
        std::uint32_t flags;
    };
    // The first and last cases lie just outside the grid on either side, columns -1 and 4.
    const Case cases[] = {
        { -1, "", "", "", 0 },
        { WarningMessageModel::Input, "Input", "WarningMessageModel/Input", "Long-ish Channel Name", vork::ItemPlain },
        { WarningMessageModel::WarningLabel, "Warning Label", "WarningMessageModel/WarningLabel",
            "A relatively long warning text", vork::ItemPlain },
        { WarningMessageModel::LabelInput, "Label Input", "WarningMessageModel/LabelInput", "Long-ish Channel Name",
            vork::ItemPlain },
        { WarningMessageModel::LabelInputFormat, "Label Input Format", "WarningMessageModel/LabelInputFormat",
            "########.######", vork::ItemPlain },
        { WarningMessageModel::ColumnCount, "", "", "", 0 },
    };
    WarningMessageModel& model = f.model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(u8(model.columnTitle(c.column)), c.title);
        EXPECT_STREQ(WarningMessageModel::helpId(c.column), c.help);
        EXPECT_EQ(u8(WarningMessageModel::sizingText(c.column)), c.sizing);
        // Row -1 addresses the header.
        EXPECT_EQ(u8(model.headerData(vork::ModelIndex(-1, c.column), vork::RoleDisplay).toString()), c.title);
        // The field number simply repeats the column asked for, even outside the grid, where the
        // title is empty.
        EXPECT_EQ(model.headerData(vork::ModelIndex(-1, c.column), vork::RoleFieldNumber).toInt(), c.column);
        EXPECT_EQ(model.flags(vork::ModelIndex(1, c.column)), c.flags);
        // Flags depend on the row as well: a valid column gives 0 as soon as the row has no label.
        EXPECT_EQ(model.flags(vork::ModelIndex(2, c.column)), 0u) << "no label in row 2";
    }
    EXPECT_EQ(model.columnCount(), 4);
    // the texts answer the display and the tip kind alike, and nothing else
    const vork::ModelIndex label = model.index(1, WarningMessageModel::WarningLabel);
    EXPECT_EQ(u8(model.text(label, vork::RoleDisplay)), "text 1");
    EXPECT_EQ(u8(model.text(label, vork::RoleAltText)), "text 1");
    EXPECT_EQ(u8(model.text(label, vork::RoleFieldNumber)), "");
    model.setLabelText(1, WarningMessageModel::LabelInputFormat, vork::String("#.##"));
    const vork::ModelIndex format = model.index(1, WarningMessageModel::LabelInputFormat);
    EXPECT_EQ(u8(model.text(format, vork::RoleDisplay)), "#.##");
    EXPECT_EQ(u8(model.text(model.index(1, WarningMessageModel::ColumnCount), vork::RoleDisplay)), "");
    // a flat list: no row has rows under it
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    // removal goes to the page's handler; without one nothing is removed
    std::vector<int> removed;
    // Records the row of the selection's first index, which shows that the handler received the
    // selection and not just a call.
    model.setRemoveHandler([&](const vork::ModelSelection& s) { removed.push_back(s.at(0).row()); });
    EXPECT_TRUE(model.removeSelection(vork::ModelSelection(vork::ModelIndex(1, 0))));
    EXPECT_EQ(removed, std::vector<int> { 1 });
    // An empty function takes the handler away again, and removeSelection() then answers false.
    model.setRemoveHandler({});
    EXPECT_FALSE(model.removeSelection(vork::ModelSelection(vork::ModelIndex(0, 0))));
}

} // namespace
