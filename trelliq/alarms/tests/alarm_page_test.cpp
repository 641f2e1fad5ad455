// The alarm page: the condition grid's cells and editors, the sensor check on load, the timing
// edits, removing conditions and the LED boxes.
#include "trelliq/alarms/alarm_editor_page_alarm.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/textentry.h>
#include <wx/uiaction.h>

#include "alarm_gui_fixture.h"
#include "cell_typing.h"
#include "trelliq/alarms/alarm_condition_model.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/setup/sensor_items.h"
#include "platform/ui/scripted_ui.h"
#include "setupvocab/vocabulary.h"
#include "testing/layout_table.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/gui/ui_boxes.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

namespace {

using alarmtest::AlarmDocument;
using alarmtest::AlarmFrame;

using alarmtest::u8;

/// An alarm "Oil" with conditions whose limits are their row numbers, shown in the editor.
struct AlarmPage : AlarmFrame
{
    explicit AlarmPage(int conditions, std::int16_t type = 8)
        : AlarmFrame(type)
    {
        oil = &doc.alarm("Oil");
        sensor = oil->getSensor();
        alarmtest::edit(doc.setup(), [&] {
            while (sensor->childCount(TID_GROUP) < conditions)
                appendAlarmCondition(*sensor);
            while (sensor->childCount(TID_GROUP) > conditions)
                sensor->removeLastGroupChild();
            for (int i = 0; i < conditions; ++i)
                sensor->childAt(TID_GROUP, i)->insertValueT<double>(VID_DOUBLE, i);
        });
        open();
        select(oil);
    }
    AlarmEditorPageAlarm& page() { return *editor->alarmPage(); }
    AlarmConditionModel& model() { return page().conditionModel(); }
    vork::String cell(int row, int column, int kind = vork::RoleDisplay)
    {
        return model().text(model().index(row, column), kind);
    }
    wxWindow* cellEditor(int row, int column)
    {
        return model().createEditor(frame, &model(), model().index(row, column), vork::EditorAlignment(), nullptr);
    }
    std::vector<double> limits()
    {
        std::vector<double> out;
        for (int i = 0; i < sensor->childCount(TID_GROUP); ++i)
            out.push_back(sensor->childAt(TID_GROUP, i)->getValueT<double>(VID_DOUBLE, -1));
        return out;
    }
    /// Types the text into the edit and commits it, as the user does.
    static void type(vork::gui::wx::TextEdit* edit, const char* text)
    {
        edit->wxTextCtrl::SetValue(text);
        edit->commit();
    }

    UnifiedChannel* oil = nullptr;
    SetupItemPtr sensor;
};

TEST(AlarmConditionGrid, LogicCellsAndTheirEditors)
{
    AlarmPage f(3);
    ASSERT_EQ(f.editor->currentPage(), &f.page());
    ASSERT_EQ(f.model().rowCount(), 3);
    EXPECT_EQ(u8(f.cell(0, AlarmConditionModel::Logic)), "AND");
    EXPECT_EQ(u8(f.cell(2, AlarmConditionModel::Logic)), "");
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        wxWindow* editor = f.cellEditor(row, AlarmConditionModel::Logic);
        EXPECT_EQ(editor != nullptr, row < 2);
        if (editor)
            editor->Destroy();
    }

    alarmtest::edit(f.doc.setup(), [&] {
        f.sensor->childAt(TID_GROUP, 1)->insertValueT<std::uint8_t>(VID_LOGIC, 4);
        f.sensor->childAt(TID_GROUP, 0)->deleteValue(VID_COMPARATOR);
    });
    EXPECT_EQ(u8(f.cell(1, AlarmConditionModel::Logic)), "XOR");
    EXPECT_EQ(u8(f.cell(1, AlarmConditionModel::Logic, vork::RoleAltText)), "True if only one of inputs A or B are true");
    auto* logic = dynamic_cast<vork::gui::wx::DataBoundComboBoxBase<std::uint8_t>*>(f.cellEditor(1, AlarmConditionModel::Logic));
    ASSERT_TRUE(logic);
    ASSERT_EQ(logic->GetCount(), 3u);
    EXPECT_EQ(u8(logic->GetString(0)), "AND");
    EXPECT_EQ(u8(logic->GetString(1)), "OR");
    EXPECT_EQ(u8(logic->GetString(2)), "NOR");
    logic->notifySelection(2);
    EXPECT_EQ(f.doc.lastStep(), "Set alarm logical operator");
    EXPECT_EQ(f.sensor->childAt(TID_GROUP, 1)->getValueT<std::uint8_t>(VID_LOGIC, 0), 3);
    logic->Destroy();

    EXPECT_EQ(u8(f.cell(0, AlarmConditionModel::Condition)), "<");
    EXPECT_EQ(u8(f.cell(0, AlarmConditionModel::Condition, vork::RoleAltText)), "Less than");
    EXPECT_EQ(u8(f.cell(0, AlarmConditionModel::Input)), "");
    EXPECT_EQ(u8(f.cell(2, AlarmConditionModel::Limit)), "2");
    // the values behind the cells: the codes and the limit as stored, the text as shown
    const auto data = [&](int row, int column, int role) { return f.model().data(f.model().index(row, column), role); };
    EXPECT_EQ(data(0, AlarmConditionModel::Condition, vork::RoleSourceValue).toInt(), 1);
    EXPECT_EQ(data(1, AlarmConditionModel::Logic, vork::RoleSourceValue).toInt(), 3);
    EXPECT_EQ(data(2, AlarmConditionModel::Logic, vork::RoleSourceValue).toInt(), 0);
    EXPECT_EQ(data(2, AlarmConditionModel::Limit, vork::RoleSourceValue).toDouble(), 2.0);
    EXPECT_EQ(u8(data(1, AlarmConditionModel::Logic, vork::RoleDisplay).toString()), "NOR");
    EXPECT_TRUE(vork::isBlank(data(0, AlarmConditionModel::Input, vork::RoleSourceValue)));
    EXPECT_TRUE(vork::isBlank(data(0, AlarmConditionModel::Condition, vork::RoleAltText)));
    EXPECT_TRUE(vork::isBlank(f.model().data(vork::ModelIndex(3, AlarmConditionModel::Condition), vork::RoleDisplay)));
    f.screenshot("alarm_page");
}

// Cells have text for the display and tool tip kinds only, and rows past the conditions none.
TEST(AlarmConditionGrid, CellsTextOnlyForDisplayAndToolTip)
{
    AlarmPage f(2);
    ASSERT_EQ(f.model().rowCount(), 2);
    // every cell of row 0 has a display text but the input, which has no channel yet
    EXPECT_EQ(u8(f.cell(0, AlarmConditionModel::Condition)), "<");
    EXPECT_EQ(u8(f.cell(0, AlarmConditionModel::Limit)), "0");
    EXPECT_EQ(u8(f.cell(0, AlarmConditionModel::Logic)), "AND");
    for (int column = 0; column < AlarmConditionModel::ColumnCount; ++column) {
        SCOPED_TRACE(column);
        for (const int kind : { static_cast<int>(vork::RoleDescription), static_cast<int>(vork::RoleSourceValue),
                 static_cast<int>(vork::RoleSortKey), static_cast<int>(vork::RoleCheckState) })
            EXPECT_EQ(u8(f.cell(0, column, kind)), "") << "kind " << kind;
        for (const int row : { 2, 3, -1 })
            for (const int kind : { static_cast<int>(vork::RoleDisplay), static_cast<int>(vork::RoleAltText) })
                EXPECT_EQ(u8(f.cell(row, column, kind)), "") << "row " << row << ", kind " << kind;
    }
}

// The condition cell edits with a box of the comparators showing the row's own (a row without one
// shows the first); choosing one writes its code.
TEST(AlarmConditionGrid, TheConditionEditorShowsAndWritesTheComparator)
{
    AlarmPage f(2);
    const auto& comparators = alarmComparators();
    alarmtest::edit(f.doc.setup(), [&] {
        f.sensor->childAt(TID_GROUP, 0)->deleteValue(VID_COMPARATOR);
        f.sensor->childAt(TID_GROUP, 1)->insertValueT<std::uint8_t>(VID_COMPARATOR, comparators[3].code);
    });
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        auto* box = dynamic_cast<vork::gui::wx::DataBoundComboBoxBase<std::uint8_t>*>(
            f.cellEditor(row, AlarmConditionModel::Condition));
        ASSERT_TRUE(box);
        ASSERT_EQ(box->GetCount(), comparators.size());
        EXPECT_EQ(u8(box->GetStringSelection()), u8(f.cell(row, AlarmConditionModel::Condition)));
        EXPECT_EQ(u8(box->GetStringSelection()), row == 0 ? "<" : comparators[3].name);
        const int pick = row == 0 ? 5 : 1;
        box->notifySelection(pick);
        EXPECT_EQ(f.doc.lastStep(), "Set alarm comparison operator");
        EXPECT_EQ(f.sensor->childAt(TID_GROUP, row)->getValueT<std::uint8_t>(VID_COMPARATOR, 0), comparators[pick].code);
        box->Destroy();
    }
}

TEST(AlarmConditionGrid, CellWritesAreStepsOfTheirOwn)
{
    AlarmPage f(2);
    UnifiedChannel& rpm = f.doc.output("RPM");
    const struct
    {
        const char* name;
        std::function<void()> write;
        const char* step;
        std::function<bool()> stored;
    } cases[] = {
        { "comparator", [&] { f.model().setComparator(0, 6); }, "Set alarm comparison operator",
            [&] { return f.sensor->childAt(TID_GROUP, 0)->getValueT<std::uint8_t>(VID_COMPARATOR, 0) == 6; } },
        { "limit", [&] { f.model().setLimit(1, 7.5); }, "Set alarm limit value",
            [&] { return f.sensor->childAt(TID_GROUP, 1)->getValueT<double>(VID_DOUBLE, 0) == 7.5; } },
        { "input", [&] { f.model().setInput(1, vork::GuardedPtr<Channel>(&rpm)); }, "Set condition input channel",
            [&] { return u8(f.cell(1, AlarmConditionModel::Input)) == "RPM"; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = f.doc.steps();
        c.write();
        EXPECT_EQ(f.doc.steps(), before + 1);
        EXPECT_EQ(f.doc.lastStep(), c.step);
        EXPECT_TRUE(c.stored());
    }
    // the alarm itself is no input of its own, and a row without a condition takes none
    const int before = f.doc.steps();
    f.model().setInput(0, vork::GuardedPtr<Channel>(f.oil));
    f.model().setInput(2, vork::GuardedPtr<Channel>(&rpm));
    f.model().setInput(1, vork::GuardedPtr<Channel>());
    EXPECT_EQ(f.doc.steps(), before);
    EXPECT_FALSE(AlarmDocument::itemOf(*f.oil)->getReference(3));
}

// A limit is in its row's units: a new input makes them the input's display units in the same
// step, converting the limit when it had units of the same quantity (and the page says so), and
// keeping the number of a limit without units. Undo takes input, units and limit back together.
TEST(AlarmConditionGrid, ANewInputTakesTheLimitIntoItsUnitsAndThePageSaysSo)
{
    AlarmPage f(1);
    const auto withUnits = [&](const char* name, const char* units) -> UnifiedChannel& {
        UnifiedChannel& c = f.doc.output(name);
        if (*units)
            alarmtest::edit(f.doc.setup(), [&] { c.setUnits(vork::UnitAndQuantity::fromText(vork::String(units))); });
        return c;
    };
    UnifiedChannel& bar = withUnits("Oil bar", "pressure:bar");
    UnifiedChannel& psi = withUnits("Oil psi", "pressure:psi");
    UnifiedChannel& kelvin = withUnits("Oil temp", "temperature:C");
    UnifiedChannel& plain = withUnits("Plain", "");
    SetupItemPtr row = f.sensor->childAt(TID_GROUP, 0);
    const auto limit = [&] { return row->getValueT<double>(VID_DOUBLE, 0); };
    const auto units = [&] { return u8(row->getString(VID_UNITS)); };
    vork::gui::wx::Label* note = f.page().limitNote();
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->IsShown());

    // no units yet: the first input gives them, the number stays
    f.model().setLimit(0, 1.5);
    f.model().setInput(0, vork::GuardedPtr<Channel>(&bar));
    EXPECT_EQ(units(), "pressure:bar");
    EXPECT_DOUBLE_EQ(limit(), 1.5);
    EXPECT_FALSE(note->IsShown()) << "nothing was converted";
    // another pressure: converted, in one step, and said
    const int before = f.doc.steps();
    f.model().setInput(0, vork::GuardedPtr<Channel>(&psi));
    EXPECT_EQ(f.doc.steps(), before + 1);
    EXPECT_EQ(f.doc.lastStep(), "Set condition input channel");
    EXPECT_EQ(units(), "pressure:psi");
    EXPECT_NEAR(limit(), 21.7557, 1e-4);
    EXPECT_TRUE(note->IsShown());
    EXPECT_EQ(u8(note->GetLabel()), "Row 1: the limit 1.5 bar is now 21.7557 psi, in the units of the new input.");
    f.doc.history().undo();
    EXPECT_EQ(units(), "pressure:bar");
    EXPECT_DOUBLE_EQ(limit(), 1.5);
    EXPECT_EQ(u8(f.cell(0, AlarmConditionModel::Input)), "Oil bar");
    // another quantity, or no units: the units follow, the number stays
    struct Case
    {
        UnifiedChannel* input;
        const char* units;
    };
    const Case cases[] = { { &kelvin, "temperature:C" }, { &plain, "" }, { &bar, "pressure:bar" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.input->getName()));
        f.model().setInput(0, vork::GuardedPtr<Channel>(c.input));
        EXPECT_EQ(units(), c.units);
        EXPECT_DOUBLE_EQ(limit(), 1.5);
    }
    // another alarm shown: the note goes
    ASSERT_TRUE(note->IsShown());
    UnifiedChannel& other = f.doc.alarm("Water");
    f.select(&other);
    EXPECT_FALSE(note->IsShown());
}

// The inputs of 64 conditions take references 1 to 64; a 65th row, as a damaged file may hold, takes
// none, for reference 65 is the alarm's sensor.
TEST(AlarmConditionGrid, ARowBeyondTheSixtyFourInputsTakesNoInput)
{
    AlarmPage f(64);
    UnifiedChannel& rpm = f.doc.output("RPM");
    alarmtest::edit(f.doc.setup(),
        [&] { f.sensor->appendChild(TID_GROUP)->insertValueT<double>(VID_DOUBLE, 64); });
    ASSERT_EQ(f.model().rowCount(), 65);
    SetupItemPtr alarmItem = AlarmDocument::itemOf(*f.oil);
    const SetupItemPtr sensor = alarmItem->getReference(65);
    ASSERT_TRUE(sensor);
    const int before = f.doc.steps();
    f.model().setInput(64, vork::GuardedPtr<Channel>(&rpm));
    EXPECT_EQ(f.doc.steps(), before);
    EXPECT_EQ(alarmItem->getReference(65), sensor);
    f.model().setInput(63, vork::GuardedPtr<Channel>(&rpm));
    EXPECT_EQ(alarmItem->getReference(64), AlarmDocument::itemOf(rpm));
}

TEST(AlarmConditionGrid, TheInputEditorPicksAChannelOtherThanTheAlarm)
{
    AlarmPage f(2);
    UnifiedChannel& rpm = f.doc.output("RPM");
    auto* picker = dynamic_cast<ChannelPicker*>(f.cellEditor(1, AlarmConditionModel::Input));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->model(), &f.doc.setup().channelFilterModel(1024));
    picker->setChannel(vork::GuardedPtr<Channel>(&rpm));
    EXPECT_EQ(f.doc.lastStep(), "Set condition input channel");
    EXPECT_EQ(u8(f.cell(1, AlarmConditionModel::Input)), "RPM");
    EXPECT_EQ(AlarmDocument::itemOf(*f.oil)->getReference(2), AlarmDocument::itemOf(rpm));
    picker->Destroy();
    // opened again, the editor starts on the row's own input
    auto* again = dynamic_cast<ChannelPicker*>(f.cellEditor(1, AlarmConditionModel::Input));
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->channel());
    EXPECT_EQ(u8(again->channel()->getName()), "RPM");
    again->Destroy();

    auto* limit = dynamic_cast<vork::gui::wx::DoubleEdit*>(f.cellEditor(0, AlarmConditionModel::Limit));
    ASSERT_TRUE(limit);
    AlarmPage::type(limit, "12.5");
    EXPECT_EQ(f.limits(), (std::vector<double> { 12.5, 1 }));
    limit->Destroy();
}

// Each column's title, help topic, sizing text, header and flags; columns outside the grid and
// rows past the conditions have none.
TEST(AlarmConditionGrid, ColumnTitlesHelpSizesAndFlags)
{
    AlarmPage f(2);
    struct Case
    {
        int column;
        const char* title;
        const char* help;
        const char* sizing;
        std::uint32_t flags;
    };
    const Case cases[] = {
        { -1, "", "", "Logic", 0 },
        { AlarmConditionModel::Input, "Input", "AlarmConditionModel/Input", "Long-ish Channel Name", vork::ItemPlain },
        { AlarmConditionModel::Condition, "Condition", "AlarmConditionModel/Condition", "Condition", vork::ItemPlain },
        { AlarmConditionModel::Limit, "Limit", "AlarmConditionModel/Limit", "999999.999", vork::ItemPlain },
        { AlarmConditionModel::Logic, "Logic", "AlarmConditionModel/Logic", "Logic", vork::ItemPlain },
        { AlarmConditionModel::ColumnCount, "", "", "Logic", 0 },
    };
    AlarmConditionModel& model = f.model();
    ASSERT_EQ(model.rowCount(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(u8(model.columnTitle(c.column)), c.title);
        EXPECT_STREQ(AlarmConditionModel::helpId(c.column), c.help);
        EXPECT_EQ(u8(AlarmConditionModel::sizingText(c.column)), c.sizing);
        EXPECT_EQ(u8(model.headerData(vork::ModelIndex(-1, c.column), vork::RoleDisplay).toString()), c.title);
        EXPECT_EQ(model.headerData(vork::ModelIndex(-1, c.column), vork::RoleFieldNumber).toInt(), c.column);
        EXPECT_EQ(model.flags(vork::ModelIndex(1, c.column)), c.flags);
        EXPECT_EQ(model.flags(vork::ModelIndex(2, c.column)), 0u) << "no condition in row 2";
    }
    EXPECT_EQ(model.columnCount(), 4);
    // a flat list: no row has rows under it
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
}

TEST(AlarmConditionGrid, RemoveRowsNeedsTheHandler)
{
    AlarmConditionModel model;
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.removeSelection(vork::ModelSelection(model.index(0, 0))));
    int calls = 0;
    model.setRemoveHandler([&](const vork::ModelSelection&) { ++calls; });
    EXPECT_TRUE(model.removeSelection(vork::ModelSelection(model.index(0, 0))));
    EXPECT_EQ(calls, 1);
}

// Three conditions, the first on an input, a delay and the left LED: the editor as the tab shows it.
TEST(AlarmPageLayout, LayoutTable)
{
    alarmtest::forgetGridLayouts();
    AlarmPage f(3);
    UnifiedChannel& rpm = f.doc.output("RPM");
    alarmtest::edit(f.doc.setup(), [&] {
        alarmtest::AlarmDocument::itemOf(*f.oil)->setReference(1, alarmtest::AlarmDocument::itemOf(rpm).get());
    });
    f.page().onPreDelayChanged(0.5);
    f.page().onLedToggled(0, true);
    f.select(nullptr);
    f.select(f.oil);
    f.frame->Layout();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.editor, QOR_TEST_DATA "/layouts/alarm_editor_page_alarm.txt"));
}

// The four columns share the grid's width 0.4, 0.2, 0.2, 0.2 and follow it, until the user sizes one.
TEST(AlarmPageLayout, ColumnsShareTheWidthUntilOneIsSized)
{
    AlarmPage f(2);
    vork::gui::wx::AbstractModelGrid* table = f.page().grid();
    auto widths = [&] {
        std::vector<float> out;
        for (int c = 0; c < AlarmConditionModel::ColumnCount; ++c)
            out.push_back(table->columnAxis()->size(c));
        return out;
    };
    auto expectShares = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<float> w = widths();
        const float room = static_cast<float>(table->viewport()->GetClientSize().x);
        EXPECT_GT(w[0], 0.35f * room);
        EXPECT_LE(w[0] + w[1] + w[2] + w[3], room);
        EXPECT_GT(w[0] + w[1] + w[2] + w[3], 0.9f * room);
        for (int c = 1; c < AlarmConditionModel::ColumnCount; ++c)
            EXPECT_NEAR(w[c] * 2.0f, w[0], 2.0f) << "column " << c;
    };
    ASSERT_TRUE(f.page().columnsShareWidth());
    expectShares("shown");
    f.frame->SetSize(wxSize(1200, 600));
    qor::testing::pumpFor(50);
    expectShares("wider");

    table->setColumnSize(1, 90.0f);
    EXPECT_FALSE(f.page().columnsShareWidth());
    f.frame->SetSize(wxSize(800, 600));
    qor::testing::pumpFor(50);
    EXPECT_FLOAT_EQ(widths()[1], 90.0f) << "a sized column keeps its width";
}

// A column asked to be narrower than 48 pixels keeps 48; at or above that it takes what it is asked.
TEST(AlarmPageLayout, NoColumnNarrowsBelowFortyEightPixels)
{
    alarmtest::forgetGridLayouts();
    AlarmPage f(2);
    vork::gui::wx::AbstractModelGrid* table = f.page().grid();
    const struct
    {
        float asked;
        float kept;
    } cases[] = { { 1.0f, 48.0f }, { 30.0f, 48.0f }, { 47.0f, 48.0f }, { 48.0f, 48.0f }, { 49.0f, 49.0f },
        { 90.0f, 90.0f } };
    for (int c = 0; c < AlarmConditionModel::ColumnCount; ++c)
        for (const auto& row : cases) {
            SCOPED_TRACE("column " + std::to_string(c) + ", asked " + std::to_string(static_cast<int>(row.asked)));
            table->setColumnSize(c, row.asked);
            EXPECT_FLOAT_EQ(table->columnAxis()->size(c), row.kept);
        }
}

// The shares divide what the five one-pixel lines leave of the grid: the columns end inside it at
// every width and fill it but for rounding.
TEST(AlarmPageLayout, SharesLeaveRoomForTheLinesBetweenColumns)
{
    alarmtest::forgetGridLayouts();
    AlarmPage f(2);
    ASSERT_TRUE(f.page().columnsShareWidth());
    vork::gui::wx::AbstractModelGrid* table = f.page().grid();
    vork::gui::GridAxis* axis = table->columnAxis();
    ASSERT_EQ(axis->spacing(), 1);
    const int lines = AlarmConditionModel::ColumnCount + 1;
    auto sizes = [&] {
        std::vector<float> out;
        for (int c = 0; c < AlarmConditionModel::ColumnCount; ++c)
            out.push_back(axis->size(c));
        return out;
    };
    // the frame's width that gives the grid the room asked for
    const int besides = f.frame->GetSize().x - table->viewport()->GetClientSize().x;
    auto giveRoom = [&](int room) {
        f.frame->SetSize(wxSize(room + besides, 600));
        f.frame->Layout();
        return qor::testing::pumpUntil([&] { return table->viewport()->GetClientSize().x == room; });
    };
    for (int room = 600; room < 610; ++room) {
        SCOPED_TRACE(room);
        ASSERT_TRUE(giveRoom(room));
        f.page().shareColumnWidths();
        const std::vector<float> w = sizes();
        const float used = w[0] + w[1] + w[2] + w[3] + static_cast<float>(lines);
        EXPECT_LE(used, static_cast<float>(room));
        EXPECT_GT(used, static_cast<float>(room - 4)) << "only the rounding of four columns is lost";
        EXPECT_FLOAT_EQ(w[0], std::floor(0.4f * static_cast<float>(room - lines)));
    }
    EXPECT_TRUE(f.page().columnsShareWidth());
}

TEST(AlarmPageLoad, ASharedSensorIsMadeTheChannelsOwnInOneStep)
{
    AlarmFrame f;
    UnifiedChannel& a = f.doc.alarm("Oil");
    UnifiedChannel& b = f.doc.alarm("Water");
    SetupItemPtr shared = a.getSensor();
    alarmtest::edit(f.doc.setup(), [&] {
        shared->insertValueT<std::uint8_t>(VID_AUTO, 0);
        AlarmDocument::itemOf(b)->createReference(65, VID_NAME, shared.get());
    });
    f.open();
    const int before = f.doc.steps();
    f.select(&b);
    EXPECT_EQ(f.doc.steps(), before + 1);
    EXPECT_EQ(f.doc.lastStep(), "Validate alarm setup (Water)");
    SetupItemPtr own = AlarmDocument::itemOf(b)->getReference(65);
    EXPECT_NE(own, shared);
    EXPECT_EQ(f.editor->alarmPage()->sensorItem(), own);
    EXPECT_EQ(f.editor->alarmPage()->alarmInfo().alarmItem(), own);
    f.select(&a);
    f.select(&b);
    EXPECT_EQ(f.doc.steps(), before + 1);
}

TEST(AlarmPageTimes, StoredMillisecondsShowAsSeconds)
{
    AlarmPage f(1);
    alarmtest::edit(f.doc.setup(), [&] {
        f.sensor->childAt(TID_GROUP, 0)->insertValueT<std::uint16_t>(VID_TIME_DELAY_MS, 1500);
    });
    EXPECT_EQ(u8(f.page().preDelayEdit()->getValue()), "1.500");
    AlarmPage::type(f.page().retriggerEdit(), "0.25");
    EXPECT_EQ(f.sensor->childAt(TID_GROUP, 0)->getValueT<std::uint32_t>(VID_LONG, 0), 250u);
    EXPECT_EQ(f.doc.lastStep(), "Set alarm retrigger time (Oil)");

    // a pre-delay the 16-bit field cannot hold is refused and the stored one shown again
    const int before = f.doc.steps();
    AlarmPage::type(f.page().preDelayEdit(), "70");
    EXPECT_EQ(f.doc.steps(), before);
    EXPECT_EQ(u8(f.page().preDelayEdit()->getValue()), "1.500");
    EXPECT_EQ(f.sensor->childAt(TID_GROUP, 0)->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 1500);
}

// A time the field cannot read or its milliseconds cannot hold is said in a box naming the field and
// the typed text; the stored time stays and shows again, and no step is made.
TEST(AlarmPageTimes, ARefusedTimeIsSaidAndTheStoredOneShown)
{
    AlarmPage f(1);
    alarmtest::edit(f.doc.setup(), [&] {
        f.sensor->childAt(TID_GROUP, 0)->insertValueT<std::uint16_t>(VID_TIME_DELAY_MS, 1500);
        f.sensor->childAt(TID_GROUP, 0)->insertValueT<std::uint32_t>(VID_LONG, 250);
    });
    const struct
    {
        const char* typed;
        bool preDelay;
        const char* said;
    } cases[] = {
        { "100", true, "\"100\" is not a value for Delay Before Trigger [s]: it keeps its value." },
        { "65.536", true, "\"65.536\" is not a value for Delay Before Trigger [s]: it keeps its value." },
        { "abc", true, "\"abc\" is not a value for Delay Before Trigger [s]: it keeps its value." },
        { "5000000", false, "\"5000000\" is not a value for Retrigger After [s]: it keeps its value." },
        { "1s", false, "\"1s\" is not a value for Retrigger After [s]: it keeps its value." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        vork::gui::wx::DoubleEdit* edit = c.preDelay ? f.page().preDelayEdit() : f.page().retriggerEdit();
        const int before = f.doc.steps();
        platform::ui::ScriptedUi ui;
        AlarmPage::type(edit, c.typed);
        qor::testing::pumpFor(30);
        EXPECT_EQ(ui.texts(), std::vector<std::string> { c.said });
        EXPECT_EQ(f.doc.steps(), before);
        EXPECT_EQ(u8(edit->getValue()), c.preDelay ? "1.500" : "0.250");
        EXPECT_EQ(f.sensor->childAt(TID_GROUP, 0)->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 1500);
        EXPECT_EQ(f.sensor->childAt(TID_GROUP, 0)->getValueT<std::uint32_t>(VID_LONG, 0), 250u);
    }
    // the edge the milliseconds hold is taken without a word
    platform::ui::ScriptedUi ui;
    AlarmPage::type(f.page().preDelayEdit(), "65.535");
    qor::testing::pumpFor(30);
    EXPECT_TRUE(ui.texts().empty());
    EXPECT_EQ(f.sensor->childAt(TID_GROUP, 0)->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 65535);
}

// The program's own box for a refused time takes the keyboard while it shows; once answered, the
// control the focus had gone to has it again, so a refused text in the next field clicked, ended by
// the focus leaving it, is said in a box too, whichever way the box before was brought.
TEST(AlarmPageTimes, EveryRefusedTimeIsSaidWhateverBoxCameBefore)
{
    AlarmPage f(1);
    f.frame->Raise();
    qor::testing::pumpFor(100);
    const platform::ui::MessageBoxHandler before = platform::ui::setMessageBoxHandler(vork::gui::wx::showUiMessageBox);
    std::vector<std::string> said;
    vork::gui::wx::testing::DialogAnswerer answer("refused_time", [&](wxDialog* d) {
        said.push_back(d->GetTitle().ToStdString());
        vork::gui::wx::testing::clickButton(d, wxID_OK);
    });
    vork::gui::wx::DoubleEdit* delay = f.page().preDelayEdit();
    vork::gui::wx::DoubleEdit* retrigger = f.page().retriggerEdit();
    wxUIActionSimulator sim;
    const auto clickInto = [&](wxWindow* field) {
        sim.MouseMove(field->ClientToScreen(wxPoint(field->GetClientSize().x / 2, field->GetClientSize().y / 2)));
        qor::testing::pumpFor(50);
        sim.MouseClick();
        qor::testing::pumpFor(200);
    };
    const struct
    {
        const char* name;
        vork::gui::wx::DoubleEdit* edit;
        const char* typed;
        int end;
    } cases[] = {
        { "delay ended by Return", delay, "100", WXK_RETURN },
        { "retrigger ended by Tab", retrigger, "1s", WXK_TAB },
        { "delay ended by Tab", delay, "7x", WXK_TAB },
        { "retrigger ended by Return", retrigger, "2s", WXK_RETURN },
        { "delay ended by a click elsewhere", delay, "abc", 0 },
        { "retrigger ended by Tab again", retrigger, "--1", WXK_TAB },
    };
    int boxes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clickInto(c.edit);
        EXPECT_EQ(wxWindow::FindFocus(), c.edit) << "the field clicked into has no focus";
        c.edit->SelectAll();
        sim.Text(c.typed);
        qor::testing::pumpFor(50);
        if (c.end)
            sim.Char(c.end);
        else
            clickInto(c.edit == delay ? retrigger : delay);
        qor::testing::pumpUntil([&] { return answer.count() > boxes; }, 3000);
        EXPECT_EQ(answer.count(), boxes + 1) << "no box says the refused text";
        boxes = answer.count();
        qor::testing::pumpFor(100);
        EXPECT_NE(wxWindow::FindFocus(), nullptr) << "the keyboard is nowhere after the box";
    }
    EXPECT_EQ(f.sensor->childAt(TID_GROUP, 0)->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 0);
    platform::ui::setMessageBoxHandler(before);
}

// A value the program sets that a time field refuses raises no box: the field keeps its time; a text
// the user types and ends is said as before.
TEST(AlarmPageTimes, ARefusedValueSetByTheProgramIsNotSaid)
{
    AlarmPage f(1);
    alarmtest::edit(f.doc.setup(), [&] {
        f.sensor->childAt(TID_GROUP, 0)->insertValueT<std::uint16_t>(VID_TIME_DELAY_MS, 1500);
        f.sensor->childAt(TID_GROUP, 0)->insertValueT<std::uint32_t>(VID_LONG, 250);
    });
    vork::gui::wx::DoubleEdit* delay = f.page().preDelayEdit();
    vork::gui::wx::DoubleEdit* retrigger = f.page().retriggerEdit();
    const struct
    {
        const char* name;
        vork::gui::wx::DoubleEdit* edit;
        std::function<void()> set;
        const char* shown;
    } cases[] = {
        { "letters", delay, [&] { delay->TextEdit::setValue(vork::String("abc")); }, "1.500" },
        { "a unit after the number", delay, [&] { delay->TextEdit::setValue(vork::String("1s")); }, "1.500" },
        { "two signs", retrigger, [&] { retrigger->TextEdit::setValue(vork::String("--1")); }, "0.250" },
        { "a point alone", retrigger, [&] { retrigger->TextEdit::setValue(vork::String(".")); }, "0.250" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = f.doc.steps();
        platform::ui::ScriptedUi ui;
        c.set();
        qor::testing::pumpFor(30);
        EXPECT_TRUE(ui.texts().empty()) << ui.texts().front();
        EXPECT_EQ(u8(c.edit->getValue()), c.shown);
        EXPECT_EQ(f.doc.steps(), before);
        // the field's next commit, untouched, says nothing either
        c.edit->commit();
        qor::testing::pumpFor(30);
        EXPECT_TRUE(ui.texts().empty());
    }
    platform::ui::ScriptedUi ui;
    AlarmPage::type(retrigger, "abc");
    qor::testing::pumpFor(30);
    EXPECT_EQ(ui.texts(), std::vector<std::string> { "\"abc\" is not a value for Retrigger After [s]: it keeps its value." });
    EXPECT_EQ(f.sensor->childAt(TID_GROUP, 0)->getValueT<std::uint32_t>(VID_LONG, 0), 250u);
    // the program setting the very text the user typed last says nothing either
    for (const char* set : { "abc", "1s" }) {
        SCOPED_TRACE(set);
        platform::ui::ScriptedUi quiet;
        AlarmPage::type(retrigger, set);
        qor::testing::pumpFor(30);
        ASSERT_EQ(quiet.texts().size(), 1u);
        retrigger->TextEdit::setValue(vork::String(set));
        qor::testing::pumpFor(30);
        EXPECT_EQ(quiet.texts().size(), 1u);
        EXPECT_EQ(u8(retrigger->getValue()), "0.250");
    }
}

TEST(AlarmPageTimes, AnAlarmWithoutConditionsShowsNoTiming)
{
    AlarmPage f(0);
    EXPECT_EQ(u8(f.page().preDelayEdit()->getValue()), "");
    EXPECT_FALSE(f.page().preDelayEdit()->IsEnabled());
    EXPECT_FALSE(f.page().retriggerEdit()->IsEnabled());
    f.page().onAddCondition();
    EXPECT_EQ(f.doc.lastStep(), "Add alarm condition (Oil)");
    EXPECT_TRUE(f.page().preDelayEdit()->IsEnabled());
    EXPECT_EQ(u8(f.page().preDelayEdit()->getValue()), "0.000");
    EXPECT_EQ(f.page().grid()->selection().sortedRows(), (std::vector<int> { 0 }));
}

// The two time edits share the width their labels leave (the first with its gap to the next label).
TEST(AlarmPageTimes, TheTwoEditsShareTheRow)
{
    AlarmPage f(1);
    f.frame->Layout();
    const wxRect delay = f.page().preDelayEdit()->GetRect();
    const wxRect retrigger = f.page().retriggerEdit()->GetRect();
    EXPECT_EQ(delay.y, retrigger.y);
    EXPECT_GT(retrigger.x, delay.GetRight());
    EXPECT_GT(delay.width, 40);
    EXPECT_NEAR(delay.width + vork::gui::wx::defaultSpacing(), retrigger.width, 1);
}

TEST(AlarmPageRemove, SeveralRowsGoInOneStepAndTheLastRowIsSelected)
{
    AlarmPage f(5);
    vork::gui::wx::Button* remove = f.page().conditionEditor().button(vork::gui::wx::GenericModelEditor::Remove);
    ASSERT_TRUE(remove);
    EXPECT_FALSE(remove->IsEnabled());
    vork::ModelSelection rows;
    rows.add(f.model().index(1, 0));
    rows.add(f.model().index(3, 0));
    f.page().grid()->setSelection(rows);
    EXPECT_TRUE(remove->IsEnabled());
    const int before = f.doc.steps();
    f.page().removeSelectedConditions();
    EXPECT_EQ(f.doc.steps(), before + 1);
    EXPECT_EQ(f.doc.lastStep(), "Remove alarm conditions (Oil)");
    EXPECT_EQ(f.limits(), (std::vector<double> { 0, 2, 4 }));
    EXPECT_EQ(f.page().grid()->selection().sortedRows(), (std::vector<int> { 2 }));

    // a reload leaves nothing selected and the button off
    f.select(nullptr);
    f.select(f.oil);
    EXPECT_TRUE(f.page().grid()->selection().isEmpty());
    EXPECT_FALSE(remove->IsEnabled());

    // with nothing selected nothing is removed and no row gets selected
    const int steps = f.doc.steps();
    f.page().removeSelectedConditions();
    EXPECT_EQ(f.doc.steps(), steps);
    EXPECT_EQ(f.limits(), (std::vector<double> { 0, 2, 4 }));
    EXPECT_TRUE(f.page().grid()->selection().isEmpty());
    EXPECT_FALSE(remove->IsEnabled());
}

TEST(AlarmPageLeds, BoxesShowTheStoredTriggers)
{
    const struct
    {
        const char* name;
        std::int16_t type;
        bool lights;
    } cases[] = { { "with alarm LEDs", 8, true }, { "without alarm LEDs", 10, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlarmPage f(1, c.type);
        vork::gui::wx::CheckBox* left = f.page().ledBox(0);
        left->SetValue(true);
        f.page().onLedToggled(0, true);
        EXPECT_EQ(left->GetValue(), c.lights);
        EXPECT_EQ(f.doc.setup().shiftLightSetup().isLedTrigger(0, vork::GuardedPtr<Channel>(f.oil)), c.lights);
        EXPECT_FALSE(f.page().ledBox(1)->GetValue());
        if (c.lights) {
            EXPECT_EQ(f.doc.lastStep(), "Edit LED Triggers");
        }
    }
}

// A mouse click on the left box makes the alarm a trigger of the left LED; the next click takes it
// back and the LED channel goes with its last trigger.
TEST(AlarmPageLeds, ClicksOnTheLeftBoxEditItsTriggers)
{
    AlarmPage f(1);
    vork::gui::wx::CheckBox* left = f.page().ledBox(0);
    ShiftLightSetup& lights = f.doc.setup().shiftLightSetup();
    const vork::GuardedPtr<Channel> oil(f.oil);
    wxUIActionSimulator sim;
    const auto click = [&] {
        sim.MouseMove(left->ClientToScreen(wxPoint(8, left->GetSize().y / 2)));
        qor::testing::pumpFor(30);
        sim.MouseClick();
    };
    click();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return lights.isLedTrigger(0, oil); }));
    EXPECT_TRUE(left->GetValue());
    EXPECT_EQ(f.doc.lastStep(), "Edit LED Triggers");
    EXPECT_TRUE(f.doc.setup().channelGuardByName(vork::String("Alarm LED Left"), 0).get());
    click();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !lights.isLedTrigger(0, oil); }));
    EXPECT_FALSE(left->GetValue());
    EXPECT_FALSE(f.doc.setup().channelGuardByName(vork::String("Alarm LED Left"), 0).get());
}

// Each box edits the triggers of its own LED and no other.
TEST(AlarmPageLeds, EachBoxEditsItsOwnLed)
{
    const char* const channels[] = { "Alarm LED Left", "Alarm LED Right" };
    for (const int led : { 0, 1 }) {
        SCOPED_TRACE(led);
        AlarmPage f(1);
        ShiftLightSetup& lights = f.doc.setup().shiftLightSetup();
        const vork::GuardedPtr<Channel> oil(f.oil);
        vork::gui::wx::CheckBox* box = f.page().ledBox(led);
        const auto click = [&](bool on) {
            box->SetValue(on);
            wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
            event.SetEventObject(box);
            event.SetInt(on ? 1 : 0);
            box->ProcessWindowEvent(event);
        };
        click(true);
        EXPECT_TRUE(lights.isLedTrigger(led, oil));
        EXPECT_FALSE(lights.isLedTrigger(1 - led, oil));
        EXPECT_TRUE(box->GetValue());
        EXPECT_FALSE(f.page().ledBox(1 - led)->GetValue());
        EXPECT_TRUE(f.doc.setup().channelGuardByName(vork::String(channels[led]), 0).get());
        EXPECT_FALSE(f.doc.setup().channelGuardByName(vork::String(channels[1 - led]), 0).get());
        click(false);
        EXPECT_FALSE(lights.isLedTrigger(led, oil));
        EXPECT_FALSE(box->GetValue());
    }
}

} // namespace

// A click or a double-click on the empty part of the condition list, below its rows, opens no cell's
// editor and ends one that is open; a double-click on a cell still opens that cell's.
TEST(AlarmConditionGrid, AClickBelowTheRowsOpensNoEditor)
{
    AlarmPage f(2);
    f.frame->Raise();
    qor::testing::pumpFor(50);
    vork::gui::wx::AbstractModelGrid* grid = f.page().grid();
    wxWindow* viewport = grid->viewport();
    const int rowsEnd = grid->rowAxis()->totalSize();
    ASSERT_LT(rowsEnd + 20, viewport->GetClientSize().y) << "no empty part below the rows";
    const int conditionX = grid->columnAxis()->position(AlarmConditionModel::Condition) + 10;
    wxUIActionSimulator sim;
    const auto clickAt = [&](int y, bool twice) {
        sim.MouseMove(viewport->ClientToScreen(wxPoint(conditionX, y)));
        qor::testing::pumpFor(50);
        if (twice)
            sim.MouseDblClick();
        else
            sim.MouseClick();
        qor::testing::pumpFor(300);
    };
    const struct
    {
        const char* name;
        bool editing;
        bool twice;
    } cases[] = {
        { "a click", false, false },
        { "a double-click", false, true },
        { "a click with an editor open", true, false },
        { "a double-click with an editor open", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setSelection(vork::ModelSelection(vork::ModelIndex(1, AlarmConditionModel::Condition)));
        if (c.editing)
            ASSERT_TRUE(grid->editCell(0, AlarmConditionModel::Limit, true));
        qor::testing::pumpFor(50);
        clickAt(rowsEnd + 12, c.twice);
        EXPECT_EQ(grid->editor(), nullptr);
    }
    clickAt(grid->rowAxis()->position(1) + 5, true);
    EXPECT_NE(grid->editor(), nullptr) << "a double-click on the last row's cell opens its editor";
    grid->endEdit(vork::CloseEditorAction::Cancel);
}

// In the grid, Escape takes a typed limit back whichever way the cell's editor was started: the
// condition keeps its limit and no step is made; Return and Tab take a typed limit.
TEST(AlarmConditionGrid, EscapeTakesATypedLimitBack)
{
    AlarmPage f(2);
    f.frame->Raise();
    qor::testing::pumpFor(50);
    vork::gui::wx::AbstractModelGrid* grid = f.page().grid();
    const auto typeInto = [&](int row, bool f2, const char* text, int key) {
        grid->setSelection(vork::ModelSelection(vork::ModelIndex(row, AlarmConditionModel::Limit)));
        if (f2)
            grid->beginEdit(true);
        else
            grid->editCell(row, AlarmConditionModel::Limit, true);
        if (!alarmtest::typeIntoOpenEditor(grid, text, key))
            return false;
        return grid->editor() == nullptr || key == WXK_TAB;
    };
    const int steps = f.doc.steps();
    for (const bool f2 : { true, false }) {
        SCOPED_TRACE(f2 ? "F2" : "a click");
        for (int row = 0; row < 2; ++row) {
            ASSERT_TRUE(typeInto(row, f2, "999", WXK_ESCAPE)) << "Escape left the editor open";
            EXPECT_EQ(f.doc.steps(), steps);
            EXPECT_EQ(f.limits(), (std::vector<double> { 0, 1 }));
        }
    }
    ASSERT_TRUE(typeInto(0, true, "40", WXK_RETURN));
    EXPECT_EQ(f.limits(), (std::vector<double> { 40, 1 }));
    ASSERT_TRUE(typeInto(1, true, "41", WXK_TAB));
    grid->endEdit(vork::CloseEditorAction::Cancel);
    qor::testing::pumpFor(30);
    EXPECT_EQ(f.limits(), (std::vector<double> { 40, 41 }));
    EXPECT_EQ(f.doc.steps(), steps + 2);
}

// A channel typed into a condition's Input cell and taken from the completion list by Return ends
// the cell's edit, the channel kept; an edit left open when the page is hidden (a change of page)
// ends there, its value kept.
TEST(AlarmConditionGrid, ReturnOnATypedInputAndAChangeOfPageEndTheCellsEdit)
{
    AlarmPage f(1);
    f.frame->Raise();
    qor::testing::pumpFor(50);
    vork::gui::wx::AbstractModelGrid* grid = f.page().grid();
    wxWindow* viewport = grid->viewport();
    wxUIActionSimulator sim;
    sim.MouseMove(viewport->ClientToScreen(wxPoint(grid->columnAxis()->position(AlarmConditionModel::Input) + 10, 5)));
    qor::testing::pumpFor(50);
    sim.MouseClick();
    qor::testing::pumpFor(300);
    sim.MouseDblClick();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return grid->editor() != nullptr; }, 3000));
    qor::testing::pumpFor(100);
    sim.Text("GPSi_Speed");
    qor::testing::pumpFor(400);
    sim.Char(WXK_RETURN);
    qor::testing::pumpUntil([&] { return grid->editor() == nullptr; }, 3000);
    EXPECT_EQ(grid->editor(), nullptr) << "the editor stays open after Return";
    EXPECT_EQ(u8(f.cell(0, AlarmConditionModel::Input)), "GPSi_Speed");

    auto* limit = dynamic_cast<vork::gui::wx::DoubleEdit*>(grid->editCell(0, AlarmConditionModel::Limit, true));
    ASSERT_TRUE(limit);
    limit->wxTextCtrl::SetValue("42");
    f.editor->Hide();
    qor::testing::pumpUntil([&] { return grid->editor() == nullptr; }, 3000);
    EXPECT_EQ(grid->editor(), nullptr) << "the editor stays open on a hidden page";
    EXPECT_EQ(f.limits(), std::vector<double> { 42 });
    f.editor->Show();
}
