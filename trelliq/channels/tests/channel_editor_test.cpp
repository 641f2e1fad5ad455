// The channel editor beside a channel list panel, connected as the channels tab connects them: what
// it shows for no, one or several channels and for the kinds of channel, renames, sensor kinds,
// the removal of the edited channel, and copying and pasting a sensor through the clipboard.
#include "trelliq/channels/channel_editor.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/splitter.h>

#include "editor_fixture.h"
#include "platform/ui/scripted_ui.h"
#include "setupvocab/vocabulary.h"
#include "testing/layout_table.h"
#include "trelliq/channels/channel_editor_page_filter.h"
#include "trelliq/channels/channel_editor_page_library.h"
#include "trelliq/channels/channel_editor_page_linear.h"
#include "trelliq/channels/channel_editor_page_math.h"
#include "trelliq/channels/channel_editor_page_non_linear.h"
#include "trelliq/channels/channel_editor_page_text.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/channels/sensor_clipboard.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/setup/sensor_library.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unit_preferences.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/image_widget.h"
#include "vork/gui/tab_control.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/text_edit.h"

namespace {

using vork::String;

// One library without entries, shared by the editors of this process. The editor is given its
// address, so it is a static that outlives each fixture.
SensorLibrary& emptyLibrary()
{
    static SensorLibrary library;
    return library;
}

// Puts the list and the editor side by side and connects them, so a test selects in the list and
// checks the editor. The splitter is declared first because the two panels are created as its
// children. The channel and the setup reach the editor along different ways: the setup directly in
// open(), the model and the selection through the list's signals.
struct EditorFixture : editortest::Fixture
{
    wxSplitterWindow* split = new wxSplitterWindow(frame);
    ChannelListPanel* list = new ChannelListPanel(split, 0);
    ChannelEditor* editor = new ChannelEditor(split, &emptyLibrary());

    EditorFixture()
    {
        split->SplitVertically(list, editor, 220);
        // The signals are connected before any setup is given to the list, so the model and
        // selection it reports from open() on reach the editor.
        list->modelChanged.connect(editor, [this](vork::RefCountedGuardedPtr<ChannelFilterModel> m) { editor->setChannelModel(m); });
        list->selectionChanged.connect(editor, [this](const vork::ModelSelection& s) { editor->setSelection(s); });
        host(split);
    }
    ~EditorFixture()
    {
        // The body of this destructor runs before the members of the base class are destroyed, so
        // both panels let go of the setup while the document that holds it still exists.
        list->setSetup({});
        editor->setSetup({});
    }
    void open()
    {
        list->setSetup(doc.setup);
        editor->setSetup(doc.setup);
    }
    // Selects through the list and not in the editor, so the signal connection is part of what
    // each test exercises. Several channels may be given.
    void select(std::vector<Channel*> channels)
    {
        std::vector<vork::GuardedPtr<Channel>> guarded;
        for (Channel* c : channels)
            guarded.emplace_back(c);
        list->selectChannels(guarded);
    }
    // Asks for the window's own shown flag. A hidden parent does not change the answer, unlike
    // with IsShownOnScreen(), so a control is judged by what the editor set on it.
    bool shown(wxWindow* w) const { return w->IsShown(); }
};

// With nothing selected the primary input keeps its place but is disabled, while the units, the
// type selector and the page area are hidden. The name is empty and cannot be edited.
TEST(ChannelEditor, NothingSelected)
{
    EditorFixture f;
    f.open();
    EXPECT_FALSE(f.editor->channel());
    EXPECT_EQ(f.editor->nameEdit()->getValue(), String());
    EXPECT_FALSE(f.editor->nameEdit()->IsEnabled());
    EXPECT_TRUE(f.shown(f.editor->primaryInput()));
    EXPECT_FALSE(f.editor->primaryInput()->IsEnabled());
    EXPECT_FALSE(f.shown(f.editor->displayUnits()));
    EXPECT_FALSE(f.shown(f.editor->typeSelector()));
    EXPECT_FALSE(f.shown(f.editor->pageArea()));
    // a name committed with no channel goes nowhere
    const int before = f.commands();
    f.editor->onNameCommitted(L"Gamma");
    EXPECT_EQ(f.commands(), before);
    EXPECT_EQ(f.editor->nameEdit()->getValue(), String());
}

TEST(ChannelEditor, TwoSelectedChannels)
{
    EditorFixture f;
    UnifiedChannel* a = f.add(L"Alpha");
    UnifiedChannel* b = f.add(L"Beta");
    f.open();
    // One channel is selected first, so that the editor and its linear page have something to give
    // up when the second joins.
    f.select({ a });
    ASSERT_EQ(f.editor->channel(), static_cast<Channel*>(a));
    f.select({ a, b });
    EXPECT_FALSE(f.editor->channel());
    // The placeholder stands in the name field but is no name: the field is disabled, so it cannot
    // be committed as one.
    EXPECT_EQ(f.editor->nameEdit()->getValue(), L"{Multiple}");
    EXPECT_FALSE(f.editor->nameEdit()->IsEnabled());
    EXPECT_FALSE(f.editor->primaryInput()->channel());
    EXPECT_TRUE(f.shown(f.editor->primaryInput()));
    EXPECT_FALSE(f.shown(f.editor->displayUnits()));
    EXPECT_FALSE(f.shown(f.editor->typeSelector()));
    EXPECT_FALSE(f.shown(f.editor->pageArea()));
    EXPECT_FALSE(f.editor->linearPage()->channel()); // no page keeps a channel
}

TEST(ChannelEditor, OneChannelShowsItsPage)
{
    EditorFixture f;
    UnifiedChannel* a = f.add(L"Alpha");
    // The scalar sensor is what makes the editor choose the linear kind and its page.
    a->setSensorType(TID_SCALAR);
    f.open();
    f.select({ a });
    EXPECT_EQ(f.editor->nameEdit()->getValue(), L"Alpha");
    EXPECT_TRUE(f.editor->nameEdit()->IsEnabled());
    EXPECT_EQ(f.editor->state().sensorType, SensorKind::Linear);
    EXPECT_TRUE(f.shown(f.editor->typeSelector()));
    EXPECT_EQ(f.editor->typeSelector()->selectedType(), SensorKind::Linear);
    EXPECT_EQ(f.editor->currentPage(), f.editor->linearPage());
    EXPECT_EQ(f.editor->linearPage()->channel(), static_cast<Channel*>(a));
    EXPECT_TRUE(f.editor->primaryInput()->IsEnabled());
    // This compares addresses, so it relies on the setup handing out the same filter model each
    // time it is asked with the same flags.
    EXPECT_EQ(f.editor->primaryInput()->model(), &f.doc.setup->channelFilterModel(1024));
    qor::testing::pumpFor(50);
    vork::gui::wx::testing::saveScreenshot(f.frame, "channel_editor");
}

TEST(ChannelEditor, PredefinedChannel)
{
    EditorFixture f;
    f.open();
    f.list->showPredefinedBox()->SetValue(true);
    // The box is set and its signal emitted by hand, as a click would do both; the panel refilters
    // on the signal. The model is fetched after that, so it contains the predefined channels.
    f.list->showPredefinedBox()->toggled.emit(true);
    ChannelFilterModel* model = f.list->channelModel();
    UnifiedChannel* predefined = nullptr;
    // Stops at the first channel with the flag 0x100. If there is none the pointer stays null and
    // the assertion below ends the test before it is used.
    for (int r = 0; r < model->rowCount() && !predefined; ++r)
        if (model->objectAt(r)->getFlags() & 0x100)
            predefined = model->objectAt(r);
    ASSERT_NE(predefined, nullptr);
    f.select({ predefined });
    ASSERT_EQ(f.editor->channel(), static_cast<Channel*>(predefined));
    EXPECT_FALSE(f.editor->nameEdit()->IsEnabled());
    EXPECT_FALSE(f.shown(f.editor->typeSelector()));
    EXPECT_FALSE(f.shown(f.editor->pageArea()));
    EXPECT_TRUE(f.shown(f.editor->primaryInput()));
    EXPECT_FALSE(f.editor->primaryInput()->IsEnabled());
}

// The state is worked out by a static function from the channel alone, so the plain fixture
// without an editor is enough. A maths sensor has no primary input to show, while a scalar one
// allows everything that is checked here.
TEST(ChannelEditor, StatesOfChannelKinds)
{
    editortest::Fixture f;
    UnifiedChannel* math = f.add(L"Maths");
    math->setSensorType(TID_MATHS);
    ChannelEditor::State state = ChannelEditor::stateOf(math);
    ASSERT_EQ(state.sensorType, SensorKind::Math);
    EXPECT_FALSE(state.has(ChannelEditor::PrimaryInputShown));
    EXPECT_FALSE(state.has(ChannelEditor::PrimaryInputEditable));
    EXPECT_FALSE(state.has(ChannelEditor::InputUnitsEditable));
    // The two flags are expected to agree, whichever value they have.
    EXPECT_EQ(state.has(ChannelEditor::OutputUnitsEditable), state.has(ChannelEditor::DisplayUnitsEditable));
    EXPECT_TRUE(state.has(ChannelEditor::TypeShown));

    UnifiedChannel* plain = f.add(L"Plain");
    plain->setSensorType(TID_SCALAR);
    state = ChannelEditor::stateOf(plain);
    EXPECT_TRUE(state.has(ChannelEditor::PrimaryInputShown));
    EXPECT_TRUE(state.has(ChannelEditor::PrimaryInputEditable));
    EXPECT_TRUE(state.has(ChannelEditor::TypeChangeable));
    EXPECT_TRUE(state.has(ChannelEditor::SensorEditable));
    // No channel gives exactly one flag, the primary input shown but not editable. That is the
    // look NothingSelected checks in the window.
    EXPECT_EQ(ChannelEditor::stateOf(nullptr).uiFlags, std::uint32_t(ChannelEditor::PrimaryInputShown));
}

// A channel read from CAN keeps its sensor kind; a function sensor is shown for editing, a linear one not.
TEST(ChannelEditor, StatesOfACanChannel)
{
    const struct
    {
        std::uint16_t sensor;
        SensorKind kind;
        bool editable;
    } cases[] = {
        { TID_SCALAR, SensorKind::Linear, false },
        { TID_FUNCTION, SensorKind::NonLinear, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        editortest::Fixture f;
        UnifiedChannel* can = f.doc.setup->channelModel().addChannel(2);
        ASSERT_TRUE(can);
        can->setSensorType(c.sensor);
        const ChannelEditor::State state = ChannelEditor::stateOf(can);
        // Makes sure that the channel really counts as a CAN channel; without it the checks below
        // would say nothing about that kind.
        ASSERT_TRUE(state.channelFlags & ChannelCan);
        ASSERT_EQ(state.sensorType, c.kind);
        // Showing the type and editing the sensor go together here and differ by sensor, but even
        // the editable function sensor must not be changed to another kind.
        EXPECT_EQ(state.has(ChannelEditor::TypeShown), c.editable);
        EXPECT_EQ(state.has(ChannelEditor::SensorEditable), c.editable);
        EXPECT_FALSE(state.has(ChannelEditor::TypeChangeable));
        EXPECT_FALSE(state.has(ChannelEditor::PrimaryInputEditable));
        EXPECT_TRUE(state.has(ChannelEditor::PrimaryInputShown));
    }
}

TEST(ChannelEditor, MatchPreferencesWarning)
{
    EditorFixture f;
    UnifiedChannel* a = f.add(L"Alpha");
    a->setSensorType(TID_SCALAR);
    f.open();
    f.select({ a });
    ASSERT_TRUE(f.editor->state().has(ChannelEditor::HasUnits));
    struct Case
    {
        const char* name;
        UnitsMode mode;
        bool autoApply;
        bool button;
        bool warning;
        // The default lets the rows below leave the last field out, as the display units are shown
        // in all four of them.
        bool units = true; // the display units shown
    };
    const Case cases[] = {
        { "preferences, not applied automatically", UnitsMode::Preferences, false, true, true },
        { "preferences applied automatically", UnitsMode::Preferences, true, true, false },
        { "override", UnitsMode::Override, false, false, false },
        { "output", UnitsMode::Output, false, false, false },
    };
    // The cases run one after the other on the same channel and editor, so each also checks that
    // refresh() undoes what the case before left. The warning needs both conditions: preferences
    // mode with auto apply off. With auto apply on, the preferences button stays and the warning
    // goes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.doc.setup->unitPreferences()->setAutoApply(c.autoApply);
        a->setUnitsMode(c.mode);
        f.editor->refresh();
        EXPECT_EQ(f.shown(f.editor->unitPreferencesButton()), c.button);
        EXPECT_EQ(f.shown(f.editor->unitsWarning()), c.warning);
        EXPECT_EQ(f.shown(f.editor->displayUnits()), c.units);
        // The tool tip has to be emptied with the warning. The second case checks this, since the
        // first has just set the text.
        EXPECT_EQ(f.editor->unitsWarning()->GetToolTipText(),
            c.warning ? L"Unit Preferences 'Auto Apply' mode is not set" : L"");
    }
    // units do not apply to an output of type 2: its display units are hidden
    {
        SetupUndoScope scope(*f.doc.setup, L"type 2");
        // The output type is written straight into the channel's item, past the channel's own
        // methods, so the events are flushed below before the editor is refreshed.
        a->getMainChannel()->item()->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 2);
    }
    f.doc.setup->flushNodeEvents();
    f.editor->refresh();
    // The last case left the channel in Output mode. Reading None now shows that the mode is
    // overruled by the output type, not that it was set.
    ASSERT_EQ(a->getUnitsMode(), UnitsMode::None);
    EXPECT_FALSE(f.shown(f.editor->displayUnits()));
    EXPECT_FALSE(f.shown(f.editor->unitPreferencesButton()));
    // nor does a timer, a number whose units do not apply
    UnifiedChannel* timer = f.add(L"Lap timer");
    timer->setSensorType(TID_STOPWATCH);
    f.select({ timer });
    f.editor->refresh();
    EXPECT_EQ(timer->getUnitsMode(), UnitsMode::None);
    EXPECT_FALSE(f.shown(f.editor->displayUnits()));
}

// The units rows show only for a numeric output whose units apply: not for a CAN input, a text
// output or a timer, whatever units mode their items hold.
TEST(ChannelEditor, UnitsRowsFollowTheChannelKind)
{
    const struct
    {
        const char* name;
        int kind;
        std::uint16_t sensor; // 0: the kind's own
        bool units;
    } cases[] = {
        { "linear output", 4, TID_SCALAR, true },
        { "CAN input", 2, TID_SCALAR, false },
        { "text output", 5, 0, false },
        { "stopwatch", 4, TID_STOPWATCH, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        UnifiedChannel* a = f.doc.setup->channelModel().addChannel(c.kind);
        ASSERT_TRUE(a);
        // A sensor of 0 leaves the channel with whatever addChannel() gave it, which is how the
        // text output gets its case.
        if (c.sensor)
            a->setSensorType(c.sensor);
        f.open();
        // every channel, inputs and outputs, hidden ones too
        ChannelFilterModel& every = f.doc.setup->channelFilterModel(ChannelHidden | 0x3);
        // The list panel is passed by: its own filter might not contain these kinds of channel, so
        // the editor gets a wider model and a selection in that model directly. The model has to
        // be set first, because the index belongs to it.
        f.editor->setChannelModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&every));
        f.editor->setSelection(vork::ModelSelection(every.indexOf(vork::GuardedPtr<UnifiedChannel>(a))));
        ASSERT_EQ(f.editor->channel(), static_cast<Channel*>(a));
        // The list type is spelled out because the two controls are of different classes and the
        // compiler could not deduce one common pointer type.
        for (wxWindow* w : std::initializer_list<wxWindow*> { f.editor->displayUnits(), f.editor->unitsMode() })
            EXPECT_EQ(f.shown(w), c.units) << w->GetName();
        // The preferences button needs more than visible units: the channel must also be in
        // preferences mode. This is read from the channel, so the test does not fix which mode a
        // new one starts in.
        EXPECT_EQ(f.shown(f.editor->unitPreferencesButton()), c.units && a->getUnitsMode() == UnitsMode::Preferences);
    }
}

TEST(ChannelEditor, RenameAndTypeChoice)
{
    EditorFixture f;
    UnifiedChannel* a = f.add(L"Alpha");
    a->setSensorType(TID_FUNCTION);
    f.open();
    f.select({ a });
    int before = f.commands();
    // Committing the name the channel already has must not leave an empty undo step.
    f.editor->onNameCommitted(L"Alpha");
    EXPECT_EQ(f.commands(), before);
    f.editor->onNameCommitted(L"Gamma");
    EXPECT_EQ(a->getName(), L"Gamma");
    EXPECT_EQ(f.lastUndo(), "Rename channel 'Alpha' to 'Gamma'");
    EXPECT_EQ(f.editor->nameEdit()->getValue(), L"Gamma");

    // "Linear (Y=mX+b)" for a function sensor: a scalar sensor in one step, and the linear page.
    before = f.commands();
    // The channel has a function sensor, so choosing the linear kind really converts it; the count
    // allows one command for the whole conversion.
    f.editor->onTypeChosen(SensorKind::Linear);
    EXPECT_EQ(f.commands(), before + 1);
    EXPECT_EQ(a->getSensor()->tid(), TID_SCALAR);
    EXPECT_EQ(f.editor->currentPage(), f.editor->linearPage());
}

TEST(ChannelEditor, EveryKindChosenShowsItsPageAndConvertsTheSensor)
{
    const struct
    {
        const char* name;
        SensorKind kind;
        std::uint16_t sensor;
    } cases[] = {
        { "non-linear", SensorKind::NonLinear, TID_FUNCTION },
        { "text", SensorKind::Text, TID_BIT_STRING },
        { "filter", SensorKind::Filter, TID_RATE_FILTER },
        { "math", SensorKind::Math, TID_MATHS },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        // room for every page whole, as the layout table gives it (the filter chain's grids squeezed
        // to a few pixels leave no room for their scroll bars)
        f.frame->SetSize(wxSize(1000, 960));
        f.frame->Layout();
        UnifiedChannel* a = f.add(L"Alpha");
        a->setSensorType(TID_SCALAR);
        f.open();
        f.select({ a });
        // The page is looked up before the kind is chosen, so that the page shown afterwards can
        // be compared with it.
        ChannelEditorPage* page = f.editor->pageFor(c.kind);
        ASSERT_NE(page, nullptr);
        const int before = f.commands();
        f.editor->onTypeChosen(c.kind);
        // One command covers the conversion and whatever the new page does on being shown. If a
        // page wrote something of its own when it opened, the count would be higher.
        EXPECT_EQ(f.commands(), before + 1);
        EXPECT_EQ(a->getSensor()->tid(), c.sensor);
        EXPECT_EQ(f.editor->currentPage(), page);
        // The page that was left must have given up the channel, or it would go on following a
        // sensor that is no longer of its kind.
        EXPECT_EQ(f.editor->linearPage()->channel(), nullptr);
        // The next refresh reads the kind back and keeps the page.
        f.doc.setup->flushNodeEvents();
        // refresh() works the kind out again from the sensor, so it would switch back if the
        // conversion and the chosen page did not agree.
        f.editor->refresh();
        EXPECT_EQ(f.editor->state().sensorType, c.kind);
        EXPECT_EQ(f.editor->currentPage(), page);
        qor::testing::pumpFor(30);
        vork::gui::wx::testing::saveScreenshot(f.frame, std::string("channel_editor_") + c.name);
    }
}

// The editor with nothing chosen and with one channel of each kind, the kind's page in it.
TEST(ChannelEditor, LayoutTable)
{
    const struct
    {
        SensorKind kind;
        const char* table;
    } cases[] = {
        { SensorKind::None, QOR_TEST_DATA "/layouts/channel_editor_nothing.txt" },
        { SensorKind::Linear, QOR_TEST_DATA "/layouts/channel_editor_linear.txt" },
        { SensorKind::NonLinear, QOR_TEST_DATA "/layouts/channel_editor_non_linear.txt" },
        { SensorKind::Text, QOR_TEST_DATA "/layouts/channel_editor_text.txt" },
        { SensorKind::Filter, QOR_TEST_DATA "/layouts/channel_editor_filter.txt" },
        { SensorKind::Math, QOR_TEST_DATA "/layouts/channel_editor_math.txt" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // the pages' splitters as every page starts, whatever page tests ran before in this process
        editortest::ForgetLayouts forget { L"ChannelEditorPageFilter/splitter_x", L"ChannelEditorPageFilter/splitter_y",
            L"ChannelEditorPageMath/splitter/main", L"ChannelEditorPageMath/splitter/editor",
            L"ChannelEditorPageMath/splitter/inputs", L"ChannelEditorPageNonLinear/splitter/table_chart",
            L"ChannelEditorPageText/splitter/main", L"ChannelEditorPageText/table" };
        // A new fixture for each table, created after the stored layouts are forgotten, so the
        // pages do not take up sizes from an earlier case.
        EditorFixture f;
        f.frame->SetSize(wxSize(1000, 960)); // room for the units row and the filter chain
        UnifiedChannel* a = f.add(L"Alpha");
        a->setSensorType(TID_SCALAR);
        f.open();
        // For None the channel exists but is not selected, which gives the empty editor. Linear
        // needs no choice, as the scalar sensor is of that kind already; the other kinds are
        // converted through the type selector's handler.
        if (c.kind != SensorKind::None) {
            f.select({ a });
            if (c.kind != SensorKind::Linear)
                f.editor->onTypeChosen(c.kind);
            f.doc.setup->flushNodeEvents();
            f.editor->refresh();
        }
        // The layout is run by hand so that the table is compared with final positions, without
        // waiting for events.
        f.frame->Layout();
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.editor, c.table));
    }
}

TEST(ChannelEditor, DeletingTheEditedChannelEmptiesIt)
{
    EditorFixture f;
    UnifiedChannel* a = f.add(L"Alpha");
    f.add(L"Beta");
    a->setSensorType(TID_SCALAR);
    f.open();
    f.select({ a });
    ASSERT_TRUE(f.editor->channel());
    // The channel is removed from the setup's model, not through the list, so the editor has to
    // learn of it by itself. No refresh or flush is called before the checks, and the remaining
    // channel must not take the removed one's place.
    f.doc.setup->channelModel().removeRows(vork::ModelSelection(f.doc.setup->channelModel().indexOf(a)));
    EXPECT_FALSE(f.editor->channel());
    EXPECT_EQ(f.editor->nameEdit()->getValue(), String());
    EXPECT_FALSE(f.editor->linearPage()->channel());
}

TEST(ChannelEditor, PrimaryInputAndClone)
{
    EditorFixture f;
    UnifiedChannel* a = f.add(L"Alpha");
    UnifiedChannel* b = f.add(L"Beta");
    a->setSensorType(TID_SCALAR);
    f.open();
    f.select({ a });
    // Without a primary source the clone button does nothing.
    int before = f.commands();
    f.editor->onClone();
    EXPECT_EQ(f.commands(), before);
    // The edited channel is never offered as its own input.
    ChannelPicker* input = f.editor->primaryInput();
    // Searches for the channel's full name, which would match if the channel were among those
    // offered.
    input->completion()->showPopup(L"Alpha", input->GetScreenRect());
    EXPECT_TRUE(input->completion()->matches().empty());
    input->completion()->hidePopup();
    f.editor->primaryInput()->setChannel(vork::GuardedPtr<Channel>(b));
    // Choosing a channel in the picker writes it to the edited channel as source 1, the primary
    // one. The checks look at the channel, at the undo text and at the picker itself.
    ASSERT_TRUE(a->getSource(1));
    EXPECT_EQ(a->getSource(1)->getUnifiedChannel().get(), static_cast<Channel*>(b));
    EXPECT_EQ(f.lastUndo(), "Set primary source on channel 'Alpha'");
    EXPECT_EQ(f.editor->primaryInput()->channel().get(), static_cast<Channel*>(b));
}

/// The first quantity of the setup's catalogue with at least two units: its first two units.
std::pair<vork::UnitAndQuantity, vork::UnitAndQuantity> twoUnits(Setup& setup)
{
    // Both units come from one quantity and so differ in the symbol but share the quantity id,
    // which the display units need, as they are restricted to the output units' quantity. A
    // missing catalogue and empty places in it are skipped.
    auto catalogue = setup.unitQuantityModel();
    for (int q = 0; catalogue && q < catalogue->size(); ++q) {
        const auto& quantity = catalogue->at(q);
        if (quantity && quantity->units().size() >= 2)
            return { { quantity->units().at(0).plainSymbol, quantity->id() },
                { quantity->units().at(1).plainSymbol, quantity->id() } };
    }
    // Nothing suitable gives two empty units, and the caller checks the first for that before it
    // goes on.
    return {};
}

TEST(ChannelEditor, UnitsAndClone)
{
    EditorFixture f;
    UnifiedChannel* a = f.add(L"Alpha");
    UnifiedChannel* b = f.add(L"Beta");
    a->setSensorType(TID_SCALAR);
    b->setSensorType(TID_SCALAR);
    const auto units = twoUnits(*f.doc.setup);
    ASSERT_FALSE(units.first.empty());
    f.open();
    f.select({ a });
    ASSERT_TRUE(f.editor->outputUnits()->IsEnabled());
    ASSERT_EQ(f.editor->outputUnits()->catalogue(), f.doc.setup->unitQuantityModel().get());

    int steps = f.commands();
    // Setting the selector stands for the user's choice: the value goes through the editor to the
    // channel as one command. Output units take the first unit and input units the second, so
    // mixing up the two would be noticed.
    f.editor->outputUnits()->setValue(units.first);
    EXPECT_EQ(a->getSensorUnits(), units.first);
    EXPECT_EQ(f.commands(), steps + 1);
    steps = f.commands();
    f.editor->inputUnits()->setValue(units.second);
    EXPECT_EQ(a->getInputUnits(), units.second);
    EXPECT_EQ(f.commands(), steps + 1);
    // A disabled selector writes nothing.
    f.editor->inputUnits()->Enable(false);
    steps = f.commands();
    // The selector is offered the first unit while the channel holds the second, so a write that
    // slipped through would show both in the value and in the count.
    f.editor->inputUnits()->setValue(units.first);
    EXPECT_EQ(a->getInputUnits(), units.second);
    EXPECT_EQ(f.commands(), steps);
    f.editor->refresh();
    // The display units are offered from the output units' quantity only.
    EXPECT_EQ(f.editor->displayUnits()->quantityFilter(), units.first.quantity);

    // The units mode box: the user's choice goes to the channel.
    f.editor->unitsMode()->notifySelection(0); // "Override"
    EXPECT_EQ(a->getUnitsMode(), UnitsMode::Override);
    // The order 1, 2, 0 makes each choice a real change, since the channel is in Override before
    // the loop. Ending with 0 leaves it in Override for the display units set next.
    for (const auto& [item, mode] : { std::pair { 1, UnitsMode::Preferences }, std::pair { 2, UnitsMode::Output },
             std::pair { 0, UnitsMode::Override } }) {
        SCOPED_TRACE(item);
        EXPECT_EQ(f.editor->unitsMode()->GetString(static_cast<unsigned>(item)),
            item == 1 ? "Match Preferences" : item == 2 ? "Match Output" : "Override");
        f.editor->unitsMode()->notifySelection(item);
        EXPECT_EQ(a->getUnitsMode(), mode);
    }

    // The display units go to the channel in one step; a disabled selector writes nothing.
    steps = f.commands();
    f.editor->displayUnits()->setValue(units.second);
    EXPECT_EQ(a->getUnits(), units.second);
    EXPECT_EQ(f.commands(), steps + 1);
    // Disabled and enabled again by hand, so the refusal is checked without the channel itself
    // changing.
    f.editor->displayUnits()->Enable(false);
    steps = f.commands();
    f.editor->displayUnits()->setValue(units.first);
    EXPECT_EQ(a->getUnits(), units.second);
    EXPECT_EQ(f.commands(), steps);
    f.editor->displayUnits()->Enable(true);

    // Clone: the primary source's display units become the input units, in one step.
    b->setUnits(units.first);
    a->setPrimarySource(vork::GuardedPtr<Channel>(b));
    // The expected units are read back from the source channel, because its own units mode may
    // have a say in what it displays; they are not assumed to be the units just set.
    const vork::UnitAndQuantity source = b->getUnits();
    ASSERT_FALSE(source.empty());
    // The source was set on the channel directly, so the editor is refreshed before the clone
    // handler is used.
    f.editor->refresh();
    const int before = f.commands();
    // Input units were left at the second unit above, so the clone has something to change and one
    // command is expected.
    f.editor->onClone();
    EXPECT_EQ(f.commands(), before + 1);
    EXPECT_EQ(f.lastUndo(), "Clone input units on \"Alpha\"");
    EXPECT_EQ(a->getInputUnits(), source);
}

TEST(ChannelEditor, CopyAndPasteASensor)
{
    EditorFixture f;
    UnifiedChannel* a = f.add(L"Alpha");
    UnifiedChannel* b = f.add(L"Beta");
    SetupItemPtr source = a->setSensorType(TID_SCALAR);
    {
        SetupUndoScope scope(*f.doc.setup, L"prepare");
        // These values test the precision of the text form. 0.1 + 0.2 is 0.30000000000000004 as a
        // double, and -1/3 has no finite binary form, so writing either with few digits would read
        // back as a different number.
        source->insertValueT<double>(VID_MULTIPLIER, 0.1 + 0.2);
        source->insertValueT<double>(VID_OFFSET, -1.0 / 3.0);
        source->insertValueT<std::uint8_t>(VID_RECIPROCAL, 1);
    }
    b->setSensorType(TID_SCALAR);
    f.open();
    f.select({ a });
    f.editor->copySensor();
    String text;
    ASSERT_TRUE(getClipboardText(text));
    // A result of 0 means that the text begins with the XML declaration, not merely that it
    // contains one.
    EXPECT_EQ(text.find(L"<?xml"), 0u);
    f.select({ b });
    EXPECT_TRUE(f.editor->canPasteSensor());
    const auto items = f.editor->contextItems();
    // The first item is copy and the second paste; the flag of each tells whether it can be used
    // now.
    EXPECT_TRUE(items[0].second);
    EXPECT_TRUE(items[1].second);
    const int before = f.commands();
    f.editor->pasteSensor();
    EXPECT_EQ(f.commands(), before + 1);
    EXPECT_EQ(f.lastUndo(), "Paste sensor on channel Beta");
    SetupItemPtr pasted = b->getSensor();
    // Compared for exact equality on purpose: a tolerance would hide digits lost on the way
    // through the clipboard.
    EXPECT_EQ(pasted->getValueT<double>(VID_MULTIPLIER, 0), 0.1 + 0.2);
    EXPECT_EQ(pasted->getValueT<double>(VID_OFFSET, 0), -1.0 / 3.0);
    EXPECT_EQ(pasted->getValueT<std::uint8_t>(VID_RECIPROCAL, 0), 1);
}

// There are two reasons for a refusal. Text that is no markup, or well-formed XML without an
// accepted sensor, is of the wrong type; markup that the reader cannot take is invalid data.
// Either way the menu item is off, and pasting reports the reason without touching the setup.
TEST(ChannelEditor, RefusedPastes)
{
    EditorFixture f;
    UnifiedChannel* a = f.add(L"Alpha");
    a->setSensorType(TID_SCALAR);
    f.open();
    f.select({ a });
    struct Case
    {
        const char* name;
        const wchar_t* clipboard;
        const char* message;
    };
    const Case cases[] = {
        { "not XML", L"multiplier 2", "Can't paste sensor of this type." },
        { "no sensor of an accepted type", L"<calbrin><MATHS NAME=\"m\"/></calbrin>", "Can't paste sensor of this type." },
        { "XML the reader refuses", L"<calbrin><NOPE/></calbrin>", "Clipboard does not appear to contain valid sensor data." },
        { "not well-formed", L"<calbrin", "Clipboard does not appear to contain valid sensor data." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setClipboardText(c.clipboard);
        String reason;
        EXPECT_FALSE(f.editor->canPasteSensor(&reason));
        EXPECT_EQ(vork::toUtf8(reason), c.message);
        EXPECT_FALSE(f.editor->contextItems()[1].second);
        // Stands in for the user interface and collects the messages. It is made new for each
        // case, so the comparison below means exactly one message, with the same wording as the
        // reason.
        platform::ui::ScriptedUi ui;
        const int before = f.commands();
        f.editor->pasteSensor();
        EXPECT_EQ(f.commands(), before);
        EXPECT_EQ(ui.texts(), std::vector<std::string> { c.message });
    }
}

// Text the clipboard holds in only one of the two text forms is read all the same.
TEST(SensorClipboard, TextInEitherFormIsRead)
{
    for (const wxDataFormatId format : { wxDF_TEXT, wxDF_UNICODETEXT }) {
        SCOPED_TRACE(static_cast<int>(format));
        ASSERT_TRUE(wxTheClipboard->Open());
        // A custom data object offers just the one format it is made with, so the reader cannot
        // fall back on the other form.
        auto* data = new wxCustomDataObject(wxDataFormat(format));
        // Three bytes without a terminating zero, so the length has to come from the data's size.
        data->SetData(3, "abc");
        // The clipboard takes ownership of the object, so it must not be deleted here. It has to
        // be closed again before getClipboardText() can open it.
        wxTheClipboard->SetData(data);
        wxTheClipboard->Close();
        String text;
        ASSERT_TRUE(getClipboardText(text));
        EXPECT_EQ(text, L"abc");
    }
}

TEST(SensorClipboardReader, FirstAcceptedChild)
{
    SensorClipboardReader reader;
    // The maths element is passed over because it is not an accepted kind. Of the two that are,
    // the function comes first in the document and is taken, though a scalar follows.
    reader.read(L"<calbrin><MATHS/><FUNCTION NAME=\"f\"/><SCALAR NAME=\"s\"/></calbrin>");
    ASSERT_NE(reader.sensor(), nullptr);
    EXPECT_EQ(CBX_getTid(reader.sensor(), nullptr), TID_FUNCTION);
    EXPECT_TRUE(reader.error().empty());
    // A root without children is readable and simply holds no sensor, even with a space before it.
    // Reading again also has to drop the function found before.
    reader.read(L" <calbrin/>");
    EXPECT_EQ(reader.sensor(), nullptr);
    EXPECT_TRUE(reader.error().empty());
}

// Text that does not start as markup is no sensor and no error; markup that does not read is an error.
TEST(SensorClipboardReader, PlainTextIsNoSensorAndNoError)
{
    const struct
    {
        const wchar_t* text;
        bool error;
    } cases[] = {
        { L"", false },
        { L"Oil Pressure\t12", false },
        { L"calbrin><SCALAR NAME=\"s\"/></calbrin>", false },
        { L"<calbrin><SCALAR NAME=", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::toUtf8(String(c.text)));
        SensorClipboardReader reader;
        // A good sensor is read first in each case, so a null sensor afterwards shows that read()
        // clears the old result and not merely that none was ever set.
        reader.read(L"<calbrin><SCALAR NAME=\"s\"/></calbrin>");
        ASSERT_NE(reader.sensor(), nullptr);
        reader.read(c.text);
        EXPECT_EQ(reader.sensor(), nullptr);
        // The third case lacks the opening bracket and so counts as plain text, though the rest
        // looks like XML. The fourth starts as markup and breaks off, which is the one that must
        // report an error.
        EXPECT_EQ(reader.error().empty(), !c.error);
    }
}

// Each of the three sensor kinds is taken on its own; any other child is not.
TEST(SensorClipboardReader, TheThreeSensorKindsAlone)
{
    // A second value of 0 means that no sensor is expected. The maths element is still valid
    // input, so it must leave the error empty as well.
    const std::pair<const wchar_t*, std::uint16_t> cases[] = {
        { L"<calbrin><SCALAR NAME=\"s\"/></calbrin>", TID_SCALAR },
        { L"<calbrin><FUNCTION NAME=\"f\"/></calbrin>", TID_FUNCTION },
        { L"<calbrin><BIT_STRING NAME=\"t\"/></calbrin>", TID_BIT_STRING },
        { L"<calbrin><MATHS NAME=\"m\"/></calbrin>", 0 },
    };
    for (const auto& [xml, tid] : cases) {
        SCOPED_TRACE(vork::toUtf8(String(xml)));
        SensorClipboardReader reader;
        reader.read(xml);
        EXPECT_TRUE(reader.error().empty());
        if (tid == 0) {
            EXPECT_EQ(reader.sensor(), nullptr);
            continue;
        }
        ASSERT_NE(reader.sensor(), nullptr);
        EXPECT_EQ(CBX_getTid(reader.sensor(), nullptr), tid);
    }
}

} // namespace
