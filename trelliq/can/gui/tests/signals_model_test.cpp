// The receive grid models: cell texts and tooltips by column, the id text in both modes, the limits of
// the bit editors, the icon that follows the comment, the reused CAN id editor, check-box toggling
// and sorting.
#include "trelliq/can/gui/can_signals_model.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "trelliq/can/gui/app_can_id_edit.h"
#include "trelliq/can/gui/tests/can_gui_fixture.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/text_edit.h"

namespace {

using cangui_test::String;
using cangui_test::utf8;

// These are positions in the grid, not the field numbers under which widths are stored: Scalar is
// column 7 but has field number 8.
enum Column { Signal = 0, Id = 1, StartBit = 2, Length = 3, ValueType = 4, ByteOrder = 5, Multiplex = 6, Scalar = 7,
    Offset = 8, Reciprocal = 9, Units = 10 };

// Takes the place of the grid that hosts an editor and records how each edit ended, so a test can
// tell a commit from an edit that is still open.
struct EndRecorder : vork::ModelEditorHost
{
    std::vector<vork::CloseEditorAction> ends;
    void endEdit(vork::CloseEditorAction action) override { ends.push_back(action); }
};

struct ModelFixture : ::testing::Test
{
    // Members are destroyed in reverse order, so the host, declared first, outlives the model
    // whose rows point at its channels.
    cangui_test::Host host;
    vork::RefCountedGuardedPtr<CanSignalsModel> model { new CanSignalsModel };
    EndRecorder recorder;

    // Asks for the display text by default; passing RoleAltText reads the tooltip of the same
    // cell.
    std::string text(int row, int column, int kind = vork::RoleDisplay)
    {
        return utf8(model->text(model->index(row, column), kind));
    }
    // Hands the channels to the model in the order given, so the position in the list is the row
    // number used by the tests.
    void show(const std::vector<CanSetupSignal>& signals)
    {
        std::vector<vork::GuardedPtr<Channel>> channels;
        for (const CanSetupSignal& s : signals)
            channels.push_back(s.channel);
        model->assignRows(channels);
    }
    // Opens the cell's editor as a child of the host's frame and reports to the recorder. The
    // result is null where the cell offers no editor.
    wxWindow* edit(int row, int column)
    {
        return model->createEditor(host.frame, model.get(), model->index(row, column), vork::EditorAlignment(), &recorder);
    }
};

TEST_F(ModelFixture, IdTextsInBothModes)
{
    show({ host.signal(0, "Standard", 0x64), host.signal(0, "Extended", 0x20000100) });
    // Format 0 is hexadecimal and 2 is decimal. The texts are built when asked for, so a changed
    // format shows without assigning the rows again. In 0x20000100 bit 29 is left out of the text
    // but brings the eight digits.
    model->traits().idFormat = 0;
    EXPECT_EQ(text(0, Id), "0x064");
    EXPECT_EQ(text(1, Id), "0x00000100");
    model->traits().idFormat = 2;
    EXPECT_EQ(text(0, Id), "100");
    EXPECT_EQ(text(1, Id), "256");
}

TEST_F(ModelFixture, MultiplexTextsAndTooltips)
{
    struct Case
    {
        const char* name;
        std::int32_t mode;
        std::uint32_t index;
        const char* text;
        const char* tip;
    };
    // The tooltip pads the hexadecimal index to two, four or eight digits, whichever is the first
    // to fit: 5 gives 0x05, 300 gives 0x012C and 70000 gives 0x00011170.
    const Case cases[] = {
        { "index 300", kMultiplexed, 300, "m=300", "Multiplex Index: 300 (0x012C)" },
        { "index 5", kMultiplexed, 5, "m=5", "Multiplex Index: 5 (0x05)" },
        { "index 70000", kMultiplexed, 70000, "m=70000", "Multiplex Index: 70000 (0x00011170)" },
        { "multiplexor", kMultiplexor, 0, "Multiplexor", "This signal is the multiplexor for this CAN frame" },
        { "not multiplexed", kMultiplexNone, 0, "Off", "Not Multiplexed" },
    };
    CanSetupSignal s = host.signal(0, "Mux", 0x200);
    show({ s });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The signal is changed after its row was assigned, so the model has to read the current
        // value and not a copy made earlier.
        s.setMultiplexor(c.mode, c.index);
        EXPECT_EQ(text(0, Multiplex), c.text);
        EXPECT_EQ(text(0, Multiplex, vork::RoleAltText), c.tip);
    }
}

TEST_F(ModelFixture, TextsOfTheOtherColumns)
{
    CanSetupSignal s = host.signal(0, "Temp", 0x300, 16, 12, vork::CanEndian::Big);
    s.setMultiplier(0.1);
    s.setOffset(-40);
    show({ s });
    EXPECT_EQ(text(0, Signal), "Temp");
    EXPECT_EQ(text(0, StartBit), "16");
    EXPECT_EQ(text(0, Length), "12");
    EXPECT_EQ(text(0, ByteOrder), "BE/Motorola");
    EXPECT_EQ(text(0, Scalar), "0.1");
    EXPECT_EQ(text(0, Offset), "-40");
    s.setDbcDataType(kDbcSigned);
    EXPECT_EQ(text(0, ValueType), "Signed Integer");
    // A data type without a name gives an empty cell rather than a wrong name.
    s.setDbcDataType(7);
    EXPECT_EQ(text(0, ValueType), "");
    EXPECT_EQ(utf8(model->columnTitle(Scalar)), "Scalar");
    EXPECT_EQ(model->traits().alignmentOf(Id), 2);
    EXPECT_EQ(model->traits().alignmentOf(Signal), 0);
    // Reciprocal has the flags of an ordinary cell, 7, with 0x20 added. A row past the last one
    // has no flags at all.
    EXPECT_EQ(model->flags(model->index(0, Reciprocal)), 0x27u);
    EXPECT_EQ(model->flags(model->index(0, Signal)), 7u);
    EXPECT_EQ(model->flags(model->index(1, Signal)), 0u);
}

TEST_F(ModelFixture, TheCommentSwitchesTheIcon)
{
    CanSetupSignal s = host.signal(0, "Plain", 0x10);
    show({ s });
    // Fetches the icon anew on each call, so the same helper can be used before and after the
    // comment is written.
    const auto iconOf = [&] {
        vork::gui::wx::Icon icon;
        model->data(model->index(0, Signal), vork::RoleIcon).getIcon(icon);
        return icon;
    };
    // Both icons must have loaded, since two empty ones might compare equal and prove nothing.
    ASSERT_FALSE(model->traits().signalIcon.isNull());
    ASSERT_FALSE(model->traits().infoIcon.isNull());
    EXPECT_EQ(iconOf().source(), model->traits().signalIcon.source());
    {
        SetupUndoScope scope(host.model(), String("comment"));
        // The comment goes straight to the setup item, not through the model, and still has to
        // change both the icon and the tooltip of the row.
        s.sourceItem->insertUtf8(VID_COMMENT, "Measured at the sump");
    }
    EXPECT_EQ(iconOf().source(), model->traits().infoIcon.source());
    EXPECT_EQ(text(0, Signal, vork::RoleAltText), "Measured at the sump");
}

TEST_F(ModelFixture, BitEditorsNeverPassValuesOutsideTheirRange)
{
    CanSetupSignal s = host.signal(0, "Bits", 0x10, 4, 8);
    show({ s });
    auto* start = dynamic_cast<vork::gui::wx::SpinBox*>(edit(0, StartBit));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->minimum(), 0);
    // A start bit runs from 0 to 63, the bits of an eight-byte frame. The spin box limits what it
    // is given, so 99 arrives in the signal as 63 and -5 as 0.
    EXPECT_EQ(start->maximum(), 63);
    start->setValue(99);
    EXPECT_EQ(s.startBit(), 63);
    start->setValue(-5);
    EXPECT_EQ(s.startBit(), 0);
    // Each change of value is written at once but leaves the editor open.
    EXPECT_TRUE(recorder.ends.empty());
    auto* length = dynamic_cast<vork::gui::wx::SpinBox*>(edit(0, Length));
    ASSERT_TRUE(length);
    // A length runs from 1 to 64, so 0 becomes 1 and 65 becomes 64.
    length->setValue(0);
    EXPECT_EQ(s.bitLength(), 1);
    length->setValue(65);
    EXPECT_EQ(s.bitLength(), 64);
    EXPECT_EQ(host.doc.lastUndo(), "Set Bit Length on Bits");
    // Enter commits and ends the edit
    length->valueEntered.emit(12);
    EXPECT_EQ(s.bitLength(), 12);
    // The single recorded end comes from the entered value, as the earlier changes of both spin
    // boxes ended nothing.
    ASSERT_EQ(recorder.ends.size(), 1u);
    EXPECT_EQ(recorder.ends[0], vork::CloseEditorAction::Commit);
}

TEST_F(ModelFixture, TheEditFlagIsSetWhileASetterRuns)
{
    CanSetupSignal s = host.signal(0, "Flag", 0x10);
    show({ s });
    // Notes the state of the flag at the moment of each event, that is, while the setter is still
    // at work. Looking after the call would be too late.
    struct Watch : SetupNodeListener
    {
        CanSignalsModel* model;
        std::vector<bool> seen;
        void onNodeEvent(const SetupNodeEvent&) override { seen.push_back(model->traits().editInProgress); }
    } watch;
    watch.model = model.get();
    // The listener sits on the root item and hears of changes to the signal below it. It is a
    // local object and has to be removed before the test ends.
    host.setup()->rootItem()->addListener(&watch);
    auto* start = dynamic_cast<vork::gui::wx::SpinBox*>(edit(0, StartBit));
    start->setValue(9);
    host.setup()->rootItem()->removeListener(&watch);
    // Without an event the loop below would check nothing and pass.
    ASSERT_FALSE(watch.seen.empty());
    for (bool b : watch.seen)
        EXPECT_TRUE(b);
    // The flag has to drop again once the setter is done, or later changes from elsewhere would
    // look like the model's own.
    EXPECT_FALSE(model->traits().editInProgress);
}

TEST_F(ModelFixture, TheIdEditorIsKeptWhileItsParentLives)
{
    CanSetupSignal a = host.signal(0, "A", 0x10);
    CanSetupSignal b = host.signal(0, "B", 0x20);
    show({ a, b });
    auto* first = dynamic_cast<AppCanIdEdit*>(edit(0, Id));
    ASSERT_TRUE(first);
    model->destroyEditor(first, model.get(), model->index(0, Id), vork::EditorAlignment(), &recorder);
    // Ending the edit hides the id editor and does not destroy it, which is what makes the reuse
    // in the next step possible.
    EXPECT_FALSE(first->IsShown());
    auto* second = dynamic_cast<AppCanIdEdit*>(edit(1, Id));
    EXPECT_EQ(second, first);
    // The reused editor must carry the id of the new row, and what it sends must go to that row: B
    // changes to 0x21 while A keeps 0x10.
    EXPECT_EQ(second->canId(), 0x20u);
    second->setCanIdAndNotify(0x21);
    EXPECT_EQ(b.canId(), 0x21u);
    EXPECT_EQ(a.canId(), 0x10u);
    // under another parent the kept editor lives on and a new one serves this edit only
    auto* other = new wxPanel(host.frame);
    auto* third = dynamic_cast<AppCanIdEdit*>(
        model->createEditor(other, model.get(), model->index(0, Id), vork::EditorAlignment(), &recorder));
    EXPECT_NE(third, first);
    // A wx window lives and dies with its parent, so the kept editor cannot serve a cell under
    // another one. The extra editor must not take its place either.
    EXPECT_EQ(model->traits().keptIdEdit.get(), first);
    // once the kept editor died the next one is kept
    first->Destroy();
    // By now the guarded pointer no longer holds the destroyed editor, so the next request makes a
    // new one and keeps it.
    qor::testing::pumpFor(10);
    auto* fourth = dynamic_cast<AppCanIdEdit*>(edit(0, Id));
    EXPECT_EQ(model->traits().keptIdEdit.get(), fourth);
}

TEST_F(ModelFixture, TheUnitsEditorIsAUnitSelectorOverTheChannelsUnits)
{
    CanSetupSignal s = host.signal(0, "Oil", 0x10);
    s.setUnits(vork::UnitAndQuantity { L"C", L"temperature" });
    show({ s });
    struct Case
    {
        const char* name;
        const wchar_t* typed;
        const char* units;
        bool step;
    };
    // The cases build on each other, each starting from the units the one before left. So
    // "furlong" still finds pressure:kPa, and typing pressure:kPa again is no change. Reordering
    // them would change the expected results.
    const Case cases[] = {
        { "quantity and unit", L"pressure:bar", "pressure:bar", true },
        { "trimmed around the colon", L" temperature : F ", "temperature:F", true },
        { "a unit alone: the first quantity that has it", L"kPa", "pressure:kPa", true },
        { "an unknown unit leaves the units", L"furlong", "pressure:kPa", false },
        { "the same units again", L"pressure:kPa", "pressure:kPa", false },
        { "an empty text clears them", L"", "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.ends.clear();
        auto* selector = dynamic_cast<UnitSelector*>(edit(0, Units));
        ASSERT_TRUE(selector);
        EXPECT_EQ(selector->catalogue(), host.setup()->unitQuantityModel().get());
        // The editor opens with the signal's present units, whatever the previous case made of
        // them.
        EXPECT_EQ(selector->value(), s.units());
        EXPECT_EQ(selector->edit()->GetStringSelection(), selector->edit()->GetValue()) << "all text selected";
        const int before = host.doc.steps();
        selector->commitText(String(c.typed));
        EXPECT_EQ(utf8(s.units().text()), c.units);
        // Just a real change makes an undo step, and just then does the edit end. Unknown or
        // unchanged units leave the editor open.
        EXPECT_EQ(host.doc.steps(), before + (c.step ? 1 : 0));
        ASSERT_EQ(recorder.ends.size(), c.step ? 1u : 0u);
        if (c.step) {
            EXPECT_EQ(recorder.ends[0], vork::CloseEditorAction::Commit);
            EXPECT_EQ(host.doc.lastUndo(), "Set Units on Oil");
        }
        selector->Destroy();
    }
    // the field starts with the unit alone
    s.setUnits(vork::UnitAndQuantity { L"psi", L"pressure" });
    auto* selector = dynamic_cast<UnitSelector*>(edit(0, Units));
    ASSERT_TRUE(selector);
    // The quantity is left out of the field although the signal has one: pressure:psi shows as
    // "psi".
    EXPECT_EQ(utf8(selector->edit()->GetValue()), "psi");
    selector->Destroy();
}

TEST_F(ModelFixture, ProtectedSignalsShowDashesAndGetNoLayoutEditors)
{
    CanSetupSignal s = host.signal(0, "Secret", 0x10);
    {
        SetupUndoScope scope(host.model(), String("protect"));
        // The mark is stored on the signal's own item, and the model finds it there for each of
        // the layout columns.
        s.sourceItem->insertValueT<std::uint8_t>(VID_PROTECTED_CAN_DBC_DATA_TYPE, 1);
    }
    show({ s });
    for (int column : { Id, StartBit, Length, ValueType, ByteOrder, Multiplex }) {
        SCOPED_TRACE(column);
        EXPECT_EQ(text(0, column), "-");
        EXPECT_EQ(edit(0, column), nullptr);
    }
    // Protection covers where and how the value lies in the frame. Name, scaling and units can
    // still be edited.
    EXPECT_NE(edit(0, Scalar), nullptr);
    EXPECT_NE(edit(0, Signal), nullptr);
    EXPECT_TRUE(dynamic_cast<UnitSelector*>(edit(0, Units)));
}

TEST_F(ModelFixture, ReciprocalTogglesInPlace)
{
    CanSetupSignal s = host.signal(0, "Rate", 0x10);
    show({ s });
    // The tick is written by setData itself, without an editor, and makes a named undo step like
    // any other edit.
    EXPECT_TRUE(model->setData(model->index(0, Reciprocal), vork::RoleCheckState, vork::Variant(true)));
    EXPECT_TRUE(s.isReciprocal());
    EXPECT_EQ(host.doc.lastUndo(), "Set Reciprocal Scaling on Rate");
    EXPECT_EQ(model->data(model->index(0, Reciprocal), vork::RoleCheckState).toInt64(), 1);
    // Row 1 does not exist, so the call reports failure.
    EXPECT_FALSE(model->setData(model->index(1, Reciprocal), vork::RoleCheckState, vork::Variant(true)));
}

TEST_F(ModelFixture, SortingIgnoresCase)
{
    show({ host.signal(0, "ABD", 0x10), host.signal(0, "abc", 0x11), host.signal(0, "Abb", 0x12) });
    vork::ModelRowMap rows = { 0, 1, 2 };
    // Without regard to case the order is Abb, abc, ABD, so rows 2, 1, 0. A comparison by
    // character code would put ABD first and give 0, 2, 1.
    model->sort(model.get(), rows, Signal, vork::ModelSortMode::Ascending);
    EXPECT_EQ(rows, (vork::ModelRowMap { 2, 1, 0 }));
    model->sort(model.get(), rows, Signal, vork::ModelSortMode::Descending);
    EXPECT_EQ(rows, (vork::ModelRowMap { 0, 1, 2 }));
    model->sort(model.get(), rows, Signal, vork::ModelSortMode::Unsorted);
    EXPECT_EQ(rows, (vork::ModelRowMap { 0, 1, 2 }));
}

TEST_F(ModelFixture, NamesEqualButForCaseKeepTheirOrderInBothDirections)
{
    show({ host.signal(0, "b", 0x10), host.signal(0, "Same", 0x11), host.signal(0, "same", 0x12),
        host.signal(0, "a", 0x13) });
    // "Same" and "same" count as equal, so row 1 has to stay ahead of row 2 in both directions.
    // Simply reversing the ascending result would give 2, 1, 0, 3 instead of the expected 1, 2, 0,
    // 3.
    vork::ModelRowMap rows = { 0, 1, 2, 3 };
    model->sort(model.get(), rows, Signal, vork::ModelSortMode::Ascending);
    EXPECT_EQ(rows, (vork::ModelRowMap { 3, 0, 1, 2 }));
    // The rows are put back in their first order, because equal names keep the order in which they
    // come in.
    rows = { 0, 1, 2, 3 };
    model->sort(model.get(), rows, Signal, vork::ModelSortMode::Descending);
    EXPECT_EQ(rows, (vork::ModelRowMap { 1, 2, 0, 3 }));
}

TEST_F(ModelFixture, RowsAndTheirChannels)
{
    const CanSetupSignal a = host.signal(0, "A", 0x10);
    // Both signals share the id 0x10, so the row can be found by the channel but not by the id.
    const CanSetupSignal b = host.signal(0, "B", 0x10);
    show({ a, b });
    EXPECT_EQ(model->indexOf(b), 1);
    EXPECT_FALSE(model->differsFrom({ a.channel, b.channel }));
    // The order counts as a difference as well: the same two channels swapped are another list.
    EXPECT_TRUE(model->differsFrom({ b.channel, a.channel }));
    EXPECT_TRUE(model->differsFrom({ a.channel }));
    int removed = -1;
    vork::Connection watching
        = model->rowsRemoved.connect(nullptr, [&](const vork::ModelIndex&, int, int last) { removed = last; });
    model->clearRows();
    // The signal names the last row removed, which is 1 when rows 0 and 1 go together.
    EXPECT_EQ(removed, 1);
    watching.disconnect();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(ModelFixture, ObdiiColumns)
{
    vork::RefCountedGuardedPtr<ObdiiSignalsModel> obdii { new ObdiiSignalsModel };
    CanSetupSignal s = host.signal(0, "Engine_RPM", 0x7E8);
    obdii->assignRows({ s.channel });
    EXPECT_EQ(obdii->columnCount(), 2);
    EXPECT_EQ(utf8(obdii->columnTitle(0)), "OBDII Signal");
    // A signal whose request rate was not set by the test shows as Slow, the name of rate 2.
    EXPECT_EQ(utf8(obdii->text(obdii->index(0, 1), vork::RoleDisplay)), "Slow");
    // The numbers do not follow the speed evenly: 0 is Fast, and larger numbers are slower, down
    // to 3 for Very Slow. Starting with 3 makes the first case differ from the initial Slow.
    const std::pair<int, const char*> rates[] = { { 3, "Very Slow" }, { 1, "Medium" }, { 2, "Slow" }, { 0, "Fast" } };
    for (const auto& [rate, name] : rates) {
        SCOPED_TRACE(name);
        s.setRequestRate(static_cast<std::uint8_t>(rate));
        EXPECT_EQ(utf8(obdii->text(obdii->index(0, 1), vork::RoleDisplay)), name);
    }
    wxWindow* editor
        = obdii->createEditor(host.frame, obdii.get(), obdii->index(0, 1), vork::EditorAlignment(), &recorder);
    auto* box = dynamic_cast<wxComboBox*>(editor);
    ASSERT_TRUE(box);
    std::vector<std::string> choices;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        choices.push_back(box->GetString(i).utf8_string());
    // The position in the list equals the stored rate, so sorting the entries by name would pair
    // them with the wrong rates.
    EXPECT_EQ(choices, (std::vector<std::string> { "Fast", "Medium", "Slow", "Very Slow" })) << "in rate order";
    editor->Destroy();
    // The number 12 follows 11, the highest one expected of the signal grid in the next test, so
    // the two grids do not share a number here.
    EXPECT_EQ(obdii->data(obdii->index(0, 0), vork::RoleFieldNumber).toInt64(), 12);
}

TEST_F(ModelFixture, EachColumnKeepsItsOwnNumberForItsStoredWidth)
{
    // Widths are stored under these numbers, so changing one would give a column the width saved
    // for another. Number 7 is left out: Multiplex has 6 and Scalar 8.
    const std::map<std::string, int> expected = { { "Signal", 0 }, { "ID", 1 }, { "Start Bit", 2 }, { "Length", 3 },
        { "Value Type", 4 }, { "Byte Order", 5 }, { "Multiplex", 6 }, { "Scalar", 8 }, { "Offset", 9 },
        { "Reciprocal", 10 }, { "Base Units", 11 } };
    std::set<int> seen;
    // Starting at -1 lets the first column have the number 0.
    int previous = -1;
    int checked = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        const std::string title = utf8(model->columnTitle(column));
        SCOPED_TRACE(title);
        const int number = static_cast<int>(model->headerData(vork::ModelIndex(0, column), vork::RoleFieldNumber).toInt64());
        EXPECT_TRUE(seen.insert(number).second) << "a number of its own";
        EXPECT_GT(number, previous) << "in column order";
        previous = number;
        // A column that is not in the table still has to have a number of its own in rising order,
        // but its exact value is left open.
        if (auto it = expected.find(title); it != expected.end()) {
            EXPECT_EQ(number, it->second);
            ++checked;
        }
    }
    // Comparing the count catches an expected column that was renamed or dropped, which the loop
    // alone would pass over.
    EXPECT_EQ(checked, static_cast<int>(expected.size()));
}

} // namespace
