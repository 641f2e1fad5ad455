// The timer page and its quick-setup dialogs over real windows: rows and sections per timer type,
// the one-step writes, the presets, predefined timers and the reload after an undo.
#include "trelliq/alarms/timer_editor.h"

#include <gtest/gtest.h>

#include <cstring>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "../../alarms/tests/alarm_fixture.h"
#include "calbrin/calbrin.h"
#include "platform/ui/scripted_ui.h"
#include "setupvocab/vocabulary.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/alarm_info.h"
#include "trelliq/alarms/timer_quick_setup_dialogs.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/setup/keypad_events.h"
#include "trelliq/setup/monitor_gauges.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/radio_button.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

namespace {

using alarmtest::AlarmDocument;
using vork::gui::wx::testing::DialogAnswerer;

// GoogleTest has a current test only while one is running, so this may be called from a test body
// or from the destructors of its locals, as ~TimerFrame does.
std::string testName()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Holds a document and a shown window with the editor in it. The editor is a child of the frame
// and goes with it, so neither pointer is deleted here; the document has to outlive both, since
// the editor shows its channels.
struct TimerFrame
{
    // The model is handed on to the document. One test passes 4 to get a setup that cannot supply
    // a stopwatch.
    explicit TimerFrame(std::int16_t model = 8)
        : doc(model)
    {
        // The fixed frame size matters to the tests that compare positions and sizes: the sizer
        // stretches the editor to fill the frame.
        frame = new wxFrame(nullptr, wxID_ANY, "timers", wxPoint(20, 20), wxSize(560, 760));
        editor = new TimerEditor(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(editor, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        // Lets the pending show and size events run, so that a test starts with a page that is on
        // the screen.
        qor::testing::pumpFor(30);
    }
    // The order matters. The screenshot is taken while the timer is still shown, then the editor
    // lets go of its channel, and only then is the frame destroyed. wxWidgets defers the deletion
    // of a top-level window, so events are pumped once more while the document still exists.
    ~TimerFrame()
    {
        frame->Layout();
        qor::testing::pumpFor(20);
        vork::gui::wx::testing::saveScreenshot(frame, "timer_editor_" + testName());
        editor->setChannel(vork::GuardedPtr<Channel>());
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    // Adds a timer and shows it at once. The returned reference is to a channel of the document,
    // so it is good for as long as this frame object.
    UnifiedChannel& bind(int kind, const char* name)
    {
        UnifiedChannel& t = doc.add(kind, name);
        editor->setChannel(vork::GuardedPtr<Channel>(&t));
        return t;
    }
    // A row counts as shown when its caption label is. IsShown() reads the window's own flag and
    // not that of its parents, so the answer does not depend on the frame being visible.
    std::vector<int> shownRows()
    {
        std::vector<int> out;
        for (std::uint8_t t : timers::triggerRows())
            if (editor->triggerRow(t)->captionLabel()->IsShown())
                out.push_back(t);
        return out;
    }
    SetupItemPtr item(Channel& c) { return AlarmDocument::itemOf(c); }
    // Calls the update handler directly, so a test decides at which point the editor compares
    // itself with the setup and does not wait for idle time.
    void update()
    {
        wxUpdateUIEvent event(editor->GetId());
        editor->onUpdateUI(event);
    }

    AlarmDocument doc;
    wxFrame* frame = nullptr;
    TimerEditor* editor = nullptr;
};

TEST(TimerEditor, RowsAndSectionsFollowTheType)
{
    struct Case
    {
        const char* name;
        TimerType type;
        std::vector<int> rows;
        bool initial;
        bool performance;
    };
    const Case cases[] = {
        { "stopwatch", TimerType::Stopwatch,
            { TimerStart, TimerStop, TimerReset, TimerStopUntilReset, TimerToggle }, false, false },
        { "count down", TimerType::CountDown, { TimerStart, TimerStop, TimerReset, TimerToggle }, true, false },
        { "performance", TimerType::Performance, { TimerReset }, false, true },
    };
    // One editor goes through all three types, so a case also checks that the sections of the type
    // before it were hidden again.
    TimerFrame f;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnifiedChannel& t = f.doc.add(13, ("Timer " + std::to_string(++n)).c_str());
        // Kind 13 already makes a stopwatch, so only the other two types need a change before the
        // timer is shown.
        if (c.type != TimerType::Stopwatch)
            alarmtest::edit(f.doc.setup(), [&] { timers::changeType(t, c.type); });
        f.editor->setChannel(vork::GuardedPtr<Channel>(&t));
        EXPECT_EQ(f.shownRows(), c.rows);
        EXPECT_EQ(f.editor->isInitialValueShown(), c.initial);
        EXPECT_EQ(f.editor->isPerformanceShown(), c.performance);
        EXPECT_TRUE(f.editor->typeButton(c.type)->GetValue());
        // The four fields of the initial value read 0 for all three types, also where their
        // section is hidden.
        for (vork::gui::wx::UIntEdit* e :
            { f.editor->hoursEdit(), f.editor->minutesEdit(), f.editor->secondsEdit(), f.editor->millisecondsEdit() })
            EXPECT_EQ(e->value(), 0u);
        if (c.performance) {
            // Nobody has entered anything for this timer, so the section shows its defaults:
            // comparison 6, which is ">=", on both sides, limits of 0 and the plain input value.
            EXPECT_EQ(f.editor->startComparison()->value(), 6);
            EXPECT_EQ(f.editor->stopComparison()->value(), 6);
            EXPECT_EQ(alarmtest::u8(f.editor->startComparison()->GetStringSelection()), ">= (Greater than or equal to)");
            EXPECT_EQ(f.editor->startLimit()->value(), 0);
            EXPECT_EQ(f.editor->stopLimit()->value(), 0);
            EXPECT_EQ(alarmtest::u8(f.editor->operation()->GetStringSelection()), "Input Value");
        }
    }
}

// The page of a timer of each type: the rows and sections it shows, and the values stored.
TEST(TimerEditor, LayoutTable)
{
    const struct
    {
        TimerType type;
        const char* table;
    } cases[] = {
        { TimerType::Stopwatch, QOR_TEST_DATA "/layouts/timer_editor_stopwatch.txt" },
        { TimerType::CountDown, QOR_TEST_DATA "/layouts/timer_editor_count_down.txt" },
        { TimerType::Performance, QOR_TEST_DATA "/layouts/timer_editor_performance.txt" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // A new frame for each type, so that the layout compared with the table owes nothing to a
        // type shown before.
        TimerFrame f;
        UnifiedChannel& t = f.doc.add(13, "Lap Clock");
        if (c.type != TimerType::Stopwatch)
            alarmtest::edit(f.doc.setup(), [&] { timers::changeType(t, c.type); });
        f.editor->setChannel(vork::GuardedPtr<Channel>(&t));
        // The sections shown depend on the type just bound, so the frame is laid out again before
        // the positions are compared.
        f.frame->Layout();
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.editor, c.table));
    }
}

// The units box of a performance timer is as wide as its input box, so "Convert to units" shows a
// unit's name whole.
TEST(TimerEditor, TheUnitsBoxIsAsWideAsTheInput)
{
    TimerFrame f;
    UnifiedChannel& t = f.doc.add(13, "Lap");
    alarmtest::edit(f.doc.setup(), [&] { timers::changeType(t, TimerType::Performance); });
    f.editor->setChannel(vork::GuardedPtr<Channel>(&t));
    // The widths below mean something only after the performance section has been laid out, hence
    // the layout and the pumped events first.
    f.frame->Layout();
    qor::testing::pumpFor(20);
    ASSERT_TRUE(f.editor->isPerformanceShown());
    EXPECT_GE(f.editor->unitSelector()->GetSize().x, f.editor->inputPicker()->GetSize().x);
}

TEST(TimerEditor, ChoosingPerformanceWritesOnceInOneStep)
{
    TimerFrame f;
    UnifiedChannel& t = f.bind(13, "Lap");
    SetupItemPtr item = f.item(t);
    // All five slots get an event, so that the four that must be emptied and the one that must
    // stay can be told apart afterwards.
    alarmtest::edit(f.doc.setup(), [&] {
        for (std::uint8_t k : { TimerStart, TimerStop, TimerReset, TimerToggle, TimerStopUntilReset })
            KeypadEvents(f.doc.setup()).getOrCreateEvent(0, k, 2, 0, item.get());
    });
    // The events were made without the editor. It reloads here, before the steps are counted, so
    // the click starts from a page that agrees with the setup.
    f.editor->refresh();
    const int steps = f.doc.steps();
    vork::gui::wx::RadioButton* button = f.editor->typeButton(TimerType::Performance);
    // SetValue() changes the button without sending an event. The state is therefore set first and
    // the click sent by hand, and the handler finds the button as a user would have left it.
    button->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, button->GetId());
    click.SetEventObject(button);
    click.SetInt(1);
    button->GetEventHandler()->ProcessEvent(click);
    // The type, the cleared triggers, the values of the section and the monitor gauge all change,
    // yet a single undo must take them back together.
    EXPECT_EQ(f.doc.steps(), steps + 1);
    EXPECT_EQ(f.doc.lastStep(), "Modified Timer Channel");
    // 260 is the reference id of the performance type.
    EXPECT_EQ(item->getReferenceId(), 260);
    for (std::uint8_t k : { TimerStart, TimerStop, TimerToggle, TimerStopUntilReset })
        EXPECT_TRUE(KeypadEvents(f.doc.setup()).eventsFor(k, 0, item.get()).empty()) << int(k);
    // Reset is the one trigger a performance timer uses, so its event survives the change.
    EXPECT_FALSE(KeypadEvents(f.doc.setup()).eventsFor(TimerReset, 0, item.get()).empty());
    EXPECT_TRUE(item->hasValue(VID_COMPARATOR)) << "the performance values are written from the controls";
    EXPECT_EQ(item->getValueT<std::uint16_t>(VID_GAUGE, 0), 10);
    // The new type also needs its item entered in the monitor gauge group, and this must happen
    // within the same write.
    EXPECT_TRUE(findMonitorGauge(monitorGaugeGroup(f.doc.setup()), item.get()));
    // The page is examined after the pending events have run, since the stored type and the
    // sections on the screen are two separate results of the click.
    qor::testing::pumpFor(20);
    EXPECT_TRUE(f.editor->isPerformanceShown());
    EXPECT_EQ(f.shownRows(), std::vector<int> { TimerReset });
}

// A press on the type a timer already has (Space on its checked button) changes nothing: no undo
// step, the setup not modified, no value stored that the timer did not hold, the fields as they were.
TEST(TimerEditor, APressOnTheTypeTheTimerHasWritesNothing)
{
    TimerFrame f;
    struct Case
    {
        const char* name;
        int kind;
        // No kind used here makes a count down, so that case starts as a stopwatch and is changed
        // before the press.
        bool countDown;
        TimerType type;
    };
    const Case cases[] = {
        { "a performance timer", 14, false, TimerType::Performance },
        { "a stopwatch", 13, false, TimerType::Stopwatch },
        { "a count down", 13, true, TimerType::CountDown },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnifiedChannel& t = f.bind(c.kind, c.name);
        if (c.countDown)
            alarmtest::edit(f.doc.setup(), [&] { timers::changeType(t, TimerType::CountDown); });
        // The change to a count down went past the editor, so without a reload the page would
        // still have the stopwatch button checked.
        f.editor->refresh();
        SetupItemPtr item = f.item(t);
        ASSERT_EQ(timers::typeOf(*item), c.type);
        // Preparing the timer modified the setup. Marking it saved here lets isModified() speak
        // for the press alone.
        f.doc.setup().markSaved();
        const int steps = f.doc.steps();
        // The hash covers the stored tree as a whole, so it also catches a write that made no undo
        // step.
        const std::uint64_t hash = CBX_getTreeHash(f.doc.setup().storeRoot());
        // Whether a value is stored matters apart from what it is: writing a default into an item
        // that lacked it would look the same on the page and still be a change.
        const bool hadHours = item->hasValue(VID_HOURS), hadComparator = item->hasValue(VID_COMPARATOR);
        vork::gui::wx::RadioButton* button = f.editor->typeButton(c.type);
        // The button must be checked already, so unlike a click on another type this press sets no
        // state first.
        ASSERT_TRUE(button->GetValue());
        wxCommandEvent press(wxEVT_RADIOBUTTON, button->GetId());
        press.SetEventObject(button);
        press.SetInt(1);
        button->GetEventHandler()->ProcessEvent(press);
        // Gives a write put off to the event loop time to happen before the counts are compared.
        qor::testing::pumpFor(10);
        EXPECT_EQ(f.doc.steps(), steps);
        EXPECT_FALSE(f.doc.setup().isModified());
        EXPECT_EQ(CBX_getTreeHash(f.doc.setup().storeRoot()), hash) << "the store changed";
        EXPECT_EQ(item->hasValue(VID_HOURS), hadHours);
        EXPECT_EQ(item->hasValue(VID_COMPARATOR), hadComparator);
        EXPECT_TRUE(button->GetValue());
        EXPECT_EQ(f.editor->isPerformanceShown(), c.type == TimerType::Performance);
    }
    // a press on another type still writes it
    UnifiedChannel& t = f.bind(13, "Lap");
    vork::gui::wx::RadioButton* button = f.editor->typeButton(TimerType::Performance);
    button->SetValue(true);
    wxCommandEvent press(wxEVT_RADIOBUTTON, button->GetId());
    press.SetEventObject(button);
    press.SetInt(1);
    const int steps = f.doc.steps();
    button->GetEventHandler()->ProcessEvent(press);
    // The same hand-made event on another type does add a step. This shows that the press reaches
    // its handler, so the unchanged results above are not those of an event that went nowhere.
    EXPECT_EQ(f.doc.steps(), steps + 1);
    EXPECT_EQ(timers::typeOf(*f.item(t)), TimerType::Performance);
}

// A display model without a stopwatch source (its new setups have none): choosing Stopwatch for a
// performance timer is refused with a box; the timer keeps its type and its sensor, no undo step is
// made, the page shows the stored type again and no exception leaves the button's handler.
TEST(TimerEditor, AStopwatchTheSetupCannotGiveIsRefusedAndChangesNothing)
{
    TimerFrame f(4);
    UnifiedChannel& t = f.bind(14, "Sprint");
    SetupItemPtr item = f.item(t);
    ASSERT_EQ(item->getReferenceId(), 260);
    // The item's reference 65 is kept to compare with later: the old sensor must not be given up
    // before a new one has been found.
    const SetupItemPtr sensor = item->getReference(65);
    ASSERT_TRUE(sensor);
    const int steps = f.doc.steps();
    // Has to exist before the click, because it collects the text of the box that the refusal
    // raises.
    platform::ui::ScriptedUi ui;
    vork::gui::wx::RadioButton* button = f.editor->typeButton(TimerType::Stopwatch);
    button->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, button->GetId());
    click.SetEventObject(button);
    click.SetInt(1);
    // The handler runs inside ProcessEvent(), so an exception that left it would come out here.
    EXPECT_NO_THROW(button->GetEventHandler()->ProcessEvent(click));
    EXPECT_EQ(ui.texts(), std::vector<std::string> { "Sensor instance not found" });
    EXPECT_EQ(item->getReferenceId(), 260);
    EXPECT_EQ(item->getReference(65), sensor) << "the timer lost its sensor";
    EXPECT_EQ(f.doc.steps(), steps);
    // The stopwatch button was checked by hand above. The page has to undo that itself once the
    // events run, so the buttons are read after pumping.
    qor::testing::pumpFor(20);
    EXPECT_TRUE(f.editor->typeButton(TimerType::Performance)->GetValue());
    EXPECT_FALSE(f.editor->typeButton(TimerType::Stopwatch)->GetValue());
    EXPECT_TRUE(f.editor->isPerformanceShown());
}

// A performance timer given itself as its input: the write is refused with a box and taken back
// whole (the name written before the input is the old one again), no undo step is made.
TEST(TimerEditor, AnInputThatWouldMakeALoopIsRefusedAndTheWholeWriteTakenBack)
{
    TimerFrame f;
    UnifiedChannel& t = f.bind(14, "Sprint");
    SetupItemPtr item = f.item(t);
    const int steps = f.doc.steps();
    platform::ui::ScriptedUi ui;
    // ChangeValue() sends no event, so the new name waits in the field until the choice of the
    // input writes the page, and both go into the same write.
    f.editor->nameEdit()->ChangeValue("Renamed"); // typed, not yet committed
    // picked as a user picks it: the write follows at once
    EXPECT_NO_THROW(f.editor->inputPicker()->setChannel(vork::GuardedPtr<Channel>(&t)));
    EXPECT_EQ(ui.texts(), std::vector<std::string> { "Can't set a source channel hat would cause a circular reference" });
    EXPECT_EQ(alarmtest::u8(t.getName()), "Sprint");
    EXPECT_EQ(f.doc.steps(), steps);
    EXPECT_EQ(item->getReferenceId(), 260);
    qor::testing::pumpFor(20);
    // The field must follow the store: the typed name would otherwise remain on the page and be
    // written again with the next change.
    EXPECT_EQ(alarmtest::u8(f.editor->nameEdit()->getValue()), "Sprint");
}

// The AND channel is typed as a user types it and the edit ended: another timer is kept under its
// reference; the timer's own name is not offered (its start would wait for itself, and the setup
// keeps no such reference, so the choice was shown and lost at the next save): refused with the
// box, nothing written.
TEST(TimerEditor, TheAndChannelTypedIsKeptAndTheTimerItselfRefused)
{
    TimerFrame f;
    // Of the same kind as the timer under test, so a refusal of "Sprint" cannot be due to its
    // type.
    f.doc.add(14, "Qwil");
    UnifiedChannel& t = f.bind(14, "Sprint");
    const struct
    {
        const char* typed;
        const char* kept; ///< the channel behind the reference afterwards ("" for none)
        // Whether a box is expected; such a row must also make no undo step.
        bool said;
    } cases[] = {
        { "Sprint", "", true },
        { "Qwil", "Qwil", false },
        { "Sprint", "Qwil", true },
    };
    // The rows build on one another, since the timer is shared. The first refusal finds no
    // reference and leaves none; the second row stores "Qwil"; the third refusal must then leave
    // "Qwil" in place and not clear it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ChannelPicker* picker = f.editor->andPicker();
        // The text box needs the keyboard for the edit to count as typing, so the test stops here
        // if it cannot get it.
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(picker->textBox()));
        // By the third row the box holds the kept channel's name, which has to go before the new
        // text is written.
        picker->textBox()->Remove(0, picker->textBox()->GetLastPosition());
        picker->textBox()->WriteText(c.typed);
        // Opens the completion list for the typed text, as typing does, so the commit meets the
        // picker in the state a user leaves it in.
        picker->completion()->showPopup(vork::String(c.typed), picker->GetScreenRect());
        // Counted after the typing and before the commit, so the step found below comes from the
        // end of the edit.
        const int steps = f.doc.steps();
        platform::ui::ScriptedUi ui;
        picker->commitPendingEdit();
        // The condition holds at once when no box is expected and otherwise waits for its text.
        // The short pump after it lets a second box or a late write show up too.
        qor::testing::pumpUntil([&] { return !c.said || !ui.texts().empty(); });
        qor::testing::pumpFor(20);
        EXPECT_EQ(ui.texts(), c.said ? std::vector<std::string> { std::string("\"") + c.typed
                                      + "\" is not a value for AND: it keeps its value." }
                                     : std::vector<std::string> {});
        EXPECT_EQ(f.doc.steps(), c.said ? steps : steps + 1);
        // Read from the item and not from the picker, because the page could show a choice that
        // the setup does not hold.
        SetupItemPtr kept = f.item(t)->getReference(timers::andInputKey);
        EXPECT_EQ(kept ? alarmtest::u8(kept->getString(VID_NAME)) : std::string(), c.kept);
        // Compares as many characters as the kept name has, so for "Qwil" the first four; whatever
        // the picker shows after the name does not matter.
        EXPECT_EQ(alarmtest::u8(picker->textBox()->getValue()).substr(0, std::strlen(c.kept)), c.kept);
    }
}

TEST(TimerEditor, CommittedNameRenamesAndARefusedNameComesBack)
{
    TimerFrame f;
    UnifiedChannel& t = f.bind(13, "Lap");
    f.doc.add(13, "Taken");
    // The qualified call uses the plain text control's SetValue(), which stands for typing: the
    // text is in the field, and nothing is written until commit().
    f.editor->nameEdit()->wxTextCtrl::SetValue("Split");
    f.editor->nameEdit()->commit();
    EXPECT_EQ(alarmtest::u8(t.getName()), "Split");
    EXPECT_EQ(f.doc.lastStep(), "Modified Timer Channel");
    f.editor->nameEdit()->wxTextCtrl::SetValue("Taken");
    try {
        f.editor->nameEdit()->commit();
    } catch (const std::exception&) {
        // the channel service may report the refusal by throwing
    }
    qor::testing::pumpFor(20);
    // A refusal may leave the typed text in the field. The reload fetches the stored name, so both
    // checks below are about what the setup holds.
    f.editor->refresh();
    EXPECT_EQ(alarmtest::u8(t.getName()), "Split");
    EXPECT_EQ(alarmtest::u8(f.editor->nameEdit()->getValue()), "Split");
}

TEST(TimerEditor, UndoReloadsAtTheNextUpdate)
{
    TimerFrame f;
    UnifiedChannel& t = f.bind(13, "Lap");
    // Setting the button sends no event, so the write is asked for directly; writeTimer() takes
    // the type from the buttons.
    f.editor->typeButton(TimerType::CountDown)->SetValue(true);
    f.editor->writeTimer();
    qor::testing::pumpFor(20);
    ASSERT_TRUE(f.editor->isInitialValueShown());
    // The undo works on the history and does not go through the editor. The page notices it at the
    // next update, which is then called by hand.
    f.doc.history().undo();
    f.update();
    EXPECT_TRUE(f.editor->typeButton(TimerType::Stopwatch)->GetValue());
    EXPECT_FALSE(f.editor->isInitialValueShown());
    // 156 is the reference id of a stopwatch, the type the timer had before the write.
    EXPECT_EQ(f.item(t)->getReferenceId(), 156);
}

TEST(TimerEditor, PredefinedTimerShowsItsNameReadOnly)
{
    TimerFrame f;
    Channel* predefined = nullptr;
    // The setup may hold either of the two names. The flag is checked as well, because a channel
    // that merely bears the name would be an ordinary, editable one.
    for (const char* name : { "Count Up Timer", "Count Down Timer" })
        if (Channel* c = f.doc.setup().channelByName(name))
            if (c->getFlags() & ChannelPredefined)
                predefined = c;
    ASSERT_TRUE(predefined) << "the new setup has a predefined timer";
    f.editor->setChannel(vork::GuardedPtr<Channel>(predefined));
    EXPECT_FALSE(f.editor->nameEdit()->IsEditable());
    EXPECT_EQ(f.editor->nameEdit()->getValue(), predefined->getName());
    // The type is fixed along with the name: a predefined timer cannot be turned into another kind
    // from this page.
    EXPECT_FALSE(f.editor->typeButton(TimerType::Stopwatch)->IsEnabled());
}

TEST(TimerEditor, SpeedQuickSetupIsOneStep)
{
    TimerFrame f;
    UnifiedChannel& t = f.bind(14, "Sprint");
    const int steps = f.doc.steps();
    vork::UnitAndQuantity mph;
    mph.unit = "mph";
    mph.quantity = "speed";
    // The arguments are the start speed, the stop speed and the unit both are given in. The range
    // from 0 to 60 has to arrive as "above 0" for the start and ">= 60" for the stop.
    f.editor->configureSpeedTimer(0, 60, mph);
    EXPECT_EQ(f.doc.steps(), steps + 1);
    EXPECT_EQ(f.doc.lastStep(), "Configure Speed Timer");
    SetupItemPtr item = f.item(t);
    // The fallback passed to each read differs from the value expected, so a value that was not
    // written fails the check: -1 where 0 is expected for the low limit, 99 where 0 is expected
    // for the operator.
    EXPECT_EQ(item->getValueT<std::uint8_t>(VID_COMPARATOR, 0), 2);
    EXPECT_EQ(item->getValueT<double>(VID_LOW, -1), 0);
    EXPECT_EQ(item->getValueT<std::uint16_t>(VID_OPERATOR, 99), 0);
    EXPECT_EQ(item->getValueT<std::uint8_t>(VID_COMPARATOR2, 0), 6);
    EXPECT_EQ(item->getValueT<double>(VID_HIGH, -1), 60);
    EXPECT_EQ(alarmtest::u8(primarySetupChannel(&t)->getInputUnits().text()), "speed:mph");
}

TEST(TimerEditor, DistanceQuickSetupTakesTheSpeedInput)
{
    TimerFrame f;
    // The channel is looked up before one is added, so the test works whether or not the new setup
    // comes with a speed input, and no second one of the name is made.
    Channel* speed = f.doc.setup().channelByName("Speed Input");
    if (!speed)
        speed = &f.doc.output("Speed Input");
    UnifiedChannel& t = f.bind(14, "Quarter");
    vork::UnitAndQuantity miles;
    // The unit given is a speed, distance per second, and not the distance itself: integrated over
    // seconds it yields the miles that 0.25 is compared with.
    miles.unit = "mi/s";
    miles.quantity = "speed";
    f.editor->configureDistanceTimer(0.25, miles);
    EXPECT_EQ(f.doc.lastStep(), "Configure Distance Timer");
    SetupItemPtr item = f.item(t);
    SetupChannel* own = primarySetupChannel(&t);
    // Nothing was chosen as input in this test, so a source here was found by the quick setup
    // itself. The check must come before the source's name is read.
    ASSERT_TRUE(own->getSource(1));
    EXPECT_EQ(alarmtest::u8(own->getSource(1)->getName()), "Speed Input");
    // 41 is the integrating operation. Together with the limits the timer starts above 0 and stops
    // once the integrated speed reaches 0.25.
    EXPECT_EQ(item->getValueT<std::uint16_t>(VID_OPERATOR, 0), 41);
    EXPECT_EQ(item->getValueT<std::uint8_t>(VID_COMPARATOR, 0), 2);
    EXPECT_EQ(item->getValueT<double>(VID_LOW, -1), 0);
    EXPECT_EQ(item->getValueT<std::uint8_t>(VID_COMPARATOR2, 0), 6);
    EXPECT_EQ(item->getValueT<double>(VID_HIGH, -1), 0.25);
    // The label beside the stop value is read after the events have run, since it belongs to the
    // page and not to the stored timer.
    qor::testing::pumpFor(20);
    EXPECT_EQ(alarmtest::u8(f.editor->valueUnits()->GetLabel()), "mi");
    (void)speed;
}

// The quick-setup dialogs configure the timer when answered Ok, and only then.
TEST(TimerEditor, QuickSetupDialogsConfigureOnlyOnOk)
{
    struct Case
    {
        const char* dialog;
        bool distance;
        int button;
        const char* step; ///< nullptr: no step
    };
    const Case cases[] = {
        { "distance_timer_dialog", true, wxID_OK, "Configure Distance Timer" },
        { "distance_timer_dialog", true, wxID_CANCEL, nullptr },
        { "speed_timer_dialog", false, wxID_OK, "Configure Speed Timer" },
        { "speed_timer_dialog", false, wxID_CANCEL, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + (c.button == wxID_OK ? " Ok" : " Cancel"));
        TimerFrame f;
        // The distance setup takes its input by this name, so the channel is supplied where it is
        // missing, before the steps are counted.
        if (c.distance && !f.doc.setup().channelByName("Speed Input"))
            f.doc.output("Speed Input");
        f.bind(14, "Quick");
        const int steps = f.doc.steps();
        // Must be in place before the dialog is run: the call below does not return until the
        // dialog has been closed, so the button is pressed from within its modal loop.
        DialogAnswerer answer(c.dialog, [&](wxDialog* d) { vork::gui::wx::testing::clickButton(d, c.button); });
        if (c.distance)
            f.editor->runDistanceTimerDialog();
        else
            f.editor->runSpeedTimerDialog();
        // Shows that a dialog did open and was answered. Without this the Cancel rows would also
        // pass if nothing had opened at all.
        EXPECT_EQ(answer.count(), 1);
        if (c.step) {
            EXPECT_EQ(f.doc.steps(), steps + 1);
            EXPECT_EQ(f.doc.lastStep(), c.step);
        } else {
            EXPECT_EQ(f.doc.steps(), steps);
        }
    }
}

TEST(TimerQuickSetupDialogs, DistanceDialogDefaultsAndFeet)
{
    TimerFrame f;
    // Starts outside the values expected, so a handler that did not run shows up as -1 instead of
    // passing.
    double distance = -1;
    std::string unit;
    DialogAnswerer answer("distance_timer_dialog", [&](wxDialog* d) {
        auto* dialog = dynamic_cast<DistanceTimerDialog*>(d);
        ASSERT_TRUE(dialog);
        // The defaults are copied before the choice is changed to feet, and they are compared
        // after the dialog has closed.
        distance = dialog->distance();
        unit = alarmtest::u8(dialog->speedUnit().text());
        EXPECT_EQ(alarmtest::u8(dialog->unitChoice()->GetStringSelection()), "Miles");
        // Position 3 is "Feet". The speed unit follows the choice at once, without OK having been
        // pressed.
        dialog->unitChoice()->selectValue(3);
        EXPECT_EQ(alarmtest::u8(dialog->speedUnit().text()), "speed:ft/s");
        vork::gui::wx::testing::clickButton(d, wxID_CANCEL);
    });
    DistanceTimerDialog dialog(f.frame);
    EXPECT_NE(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(answer.count(), 1);
    EXPECT_EQ(distance, 0.25);
    EXPECT_EQ(unit, "speed:mi/s");
}

// Each distance unit of the list gives the speed unit per second of that unit.
TEST(TimerQuickSetupDialogs, EachDistanceUnitGivesItsSpeedUnit)
{
    TimerFrame f;
    const struct
    {
        int position;
        const char* name;
        const char* unit;
    } cases[] = {
        { 0, "Metres", "speed:m/s" },
        { 1, "Kilometers", "speed:km/s" },
        { 2, "Miles", "speed:mi/s" },
        { 3, "Feet", "speed:ft/s" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown;
        DialogAnswerer answer("distance_timer_units", [&](wxDialog* d) {
            auto* dialog = dynamic_cast<DistanceTimerDialog*>(d);
            // A dialog of another type is reported and closed. It would otherwise stay open, and
            // the ShowModal() that waits for it would not return.
            if (!dialog) {
                ADD_FAILURE() << "not the distance dialog";
                d->EndModal(wxID_CANCEL);
                return;
            }
            dialog->unitChoice()->selectValue(c.position);
            shown = alarmtest::u8(dialog->unitChoice()->GetStringSelection());
            vork::gui::wx::testing::clickButton(d, wxID_OK);
        });
        DistanceTimerDialog dialog(f.frame);
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_EQ(answer.count(), 1);
        EXPECT_EQ(shown, c.name);
        // The dialog object is a local and outlives its closing, so the choice can still be read
        // here, as a caller of the dialog does after OK.
        EXPECT_EQ(alarmtest::u8(dialog.speedUnit().text()), c.unit);
    }
}

TEST(TimerQuickSetupDialogs, SpeedDialogDefaults)
{
    TimerFrame f;
    DialogAnswerer answer("speed_timer_dialog", [](wxDialog* d) { vork::gui::wx::testing::clickButton(d, wxID_OK); });
    SpeedTimerDialog dialog(f.frame, f.doc.setup());
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    // Nothing is typed, so these are the values the dialog opens with. They are read after OK,
    // which shows that the defaults also pass the dialog's own check of the range: 60 is above 0.
    EXPECT_EQ(alarmtest::u8(dialog.unit().text()), "speed:mph");
    EXPECT_EQ(dialog.fromSpeed(), 0);
    EXPECT_EQ(dialog.toSpeed(), 60);
}

// A speed range is timed upwards (both conditions compare ">=" or ">"), so OK takes only a "To" above
// "From": a range that does not rise (100 to 60 stopped the timer as soon as it started) is refused
// with a box that says why, the dialog stays open with the keyboard in "To", and nothing is handed on.
TEST(TimerQuickSetupDialogs, ASpeedRangeThatDoesNotRiseIsRefusedAndTheDialogStays)
{
    struct Case
    {
        const char* from;
        const char* to;
        bool taken;
    };
    // The refused rows have a falling range, an equal one and one below zero, where -10 is the
    // lower speed although its digits are larger. The last row has limits half a unit apart, so
    // fractions must count: 59.5 to 60 rises.
    const Case cases[] = {
        { "100", "60", false }, { "60", "60", false }, { "-5", "-10", false },
        { "0", "60", true }, { "100", "160", true }, { "59.5", "60", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        TimerFrame f;
        platform::ui::ScriptedUi ui;
        bool stayed = false;
        bool keyboardInTo = false;
        DialogAnswerer answer("speed_timer_dialog", [&](wxDialog* d) {
            auto* dialog = dynamic_cast<SpeedTimerDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            // typed over, not yet ended, and OK pressed
            for (const auto& [edit, text] : { std::pair { dialog->fromEdit(), c.from }, std::pair { dialog->toEdit(), c.to } }) {
                // Writing over a selection replaces it, as typing does. Neither edit is ended
                // before OK is pressed, so the dialog has to take the pending texts into account
                // by itself.
                edit->SelectAll();
                edit->WriteText(text);
            }
            vork::gui::wx::testing::clickButton(d, wxID_OK);
            // Read straight after the press and before anything else is clicked: a dialog that
            // refused OK is still modal at this point.
            stayed = d->IsModal();
            // The focus too must be read before Cancel is pressed, because the dialog is gone
            // after that.
            keyboardInTo = wxWindow::FindFocus() == dialog->toEdit();
            // A dialog that stayed open has to be closed here or the ShowModal() below would wait
            // on. This is why a refused row ends with the result of Cancel.
            if (stayed)
                vork::gui::wx::testing::clickButton(d, wxID_CANCEL);
        });
        SpeedTimerDialog dialog(f.frame, f.doc.setup());
        const int result = dialog.ShowModal();
        EXPECT_EQ(result, c.taken ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(stayed, !c.taken);
        if (c.taken) {
            EXPECT_TRUE(ui.texts().empty());
            // The expected numbers come from the very texts that were typed, so "59.5" must arrive
            // with its fraction.
            EXPECT_EQ(dialog.fromSpeed(), std::stod(c.from));
            EXPECT_EQ(dialog.toSpeed(), std::stod(c.to));
        } else {
            EXPECT_TRUE(keyboardInTo);
            // The box names the upper value first: for the row 100 to 60 it says that "To" (60)
            // must be above "From" (100).
            EXPECT_EQ(ui.texts(), std::vector<std::string> { "The speed range is timed from the lower speed up to the higher one: \"To\" ("
                                      + std::string(c.to) + ") must be above \"From\" (" + c.from + ")." });
        }
    }
}

/// Empties the geometry the quick-setup dialogs keep in the settings, so that a dialog opens in its
/// own size whatever an earlier test in the process left there.
void forgetQuickSetupGeometry()
{
    for (const char* key : { "DistanceTimerDialog/geometry", "SpeedTimerDialog/geometry" })
        vork::gui::wx::theApp->settings().setValue(vork::String(key), vork::Variant(vork::String()));
}

TEST(TimerQuickSetupDialogs, LayoutTable)
{
    // The dialogs remember their last size between uses, and the tables describe the size they
    // have on their own, so the remembered one is dropped first.
    forgetQuickSetupGeometry();
    for (bool distance : { true, false }) {
        SCOPED_TRACE(distance ? "distance" : "speed");
        TimerFrame f;
        const char* table = distance ? QOR_TEST_DATA "/layouts/distance_timer_dialog.txt"
                                     : QOR_TEST_DATA "/layouts/speed_timer_dialog.txt";
        DialogAnswerer answer("timer_quick_setup_layout", [&](wxDialog* d) {
            // Compared inside the handler, while the dialog is open and laid out; the Cancel after
            // it ends the modal loop.
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*d, table));
            vork::gui::wx::testing::clickButton(d, wxID_CANCEL);
        });
        if (distance) {
            DistanceTimerDialog dialog(f.frame);
            dialog.ShowModal();
        } else {
            SpeedTimerDialog dialog(f.frame, f.doc.setup());
            dialog.ShowModal();
        }
        EXPECT_EQ(answer.count(), 1);
    }
}

TEST(TimerQuickSetupDialogs, EachKindReopensWithItsLastGeometry)
{
    TimerFrame f;
    // FromDIP() turns the size into pixels of the display in use, so the test works with the same
    // numbers at other scalings.
    const wxSize wanted(f.frame->FromDIP(wxSize(430, 260)));
    {
        // The inner block ends the dialog's life before the next one of its kind is made. The
        // dialog is not shown at all, so its size has to be remembered without an OK or Cancel.
        DistanceTimerDialog first(f.frame);
        first.SetSize(wanted);
    }
    {
        SpeedTimerDialog other(f.frame, f.doc.setup());
        // The other kind gets a size 40 larger each way. If both kinds shared one stored geometry,
        // the first one would reopen with this size and fail.
        other.SetSize(wanted + wxSize(40, 40));
    }
    DistanceTimerDialog again(f.frame);
    EXPECT_EQ(again.GetSize(), wanted);
    SpeedTimerDialog speedAgain(f.frame, f.doc.setup());
    EXPECT_EQ(speedAgain.GetSize(), wanted + wxSize(40, 40));
}

// The initial value is typed in decimal, each field into its own value.
TEST(TimerEditor, TheInitialValueIsTypedInDecimal)
{
    TimerFrame f;
    UnifiedChannel& t = f.doc.add(13, "Down");
    // Only the count down shows the fields of the initial value, so the timer is changed before it
    // is bound to the page.
    alarmtest::edit(f.doc.setup(), [&] { timers::changeType(t, TimerType::CountDown); });
    f.editor->setChannel(vork::GuardedPtr<Channel>(&t));
    ASSERT_TRUE(f.editor->isInitialValueShown());
    SetupItemPtr item = f.item(t);
    const struct
    {
        const char* name;
        vork::gui::wx::UIntEdit* edit;
        // A function and not a value, because the table is filled in before anything is typed;
        // each call reads the item anew. The milliseconds are read as 16 bits, as 999 does not fit
        // into 8.
        std::function<unsigned()> stored;
        // These digits mean other numbers in base 16: "12" would be 18, "45" would be 69, "19"
        // would be 25 and "250" would be 592. A field that read hexadecimal would therefore store
        // a wrong value.
        const char* typed;
        unsigned value;
    } cases[] = {
        { "hours", f.editor->hoursEdit(), [&] { return unsigned(item->getValueT<std::uint8_t>(VID_HOURS, 0)); }, "12", 12 },
        { "minutes", f.editor->minutesEdit(), [&] { return unsigned(item->getValueT<std::uint8_t>(VID_MINUTES, 0)); }, "45", 45 },
        { "seconds", f.editor->secondsEdit(), [&] { return unsigned(item->getValueT<std::uint8_t>(VID_SECONDS, 0)); }, "19", 19 },
        { "milliseconds", f.editor->millisecondsEdit(), [&] { return unsigned(item->getValueT<std::uint16_t>(VID_MILLISECS, 0)); }, "250", 250 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit->wxTextCtrl::SetValue(c.typed);
        // Ending the edit is what writes the field; the text set before it is still only on the
        // page.
        c.edit->commit();
        EXPECT_EQ(c.stored(), c.value);
        EXPECT_EQ(f.doc.lastStep(), "Modified Timer Channel");
    }
    // The second round runs after all four were written and loaded again. It would show a field
    // that had overwritten the value of another.
    f.editor->refresh();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.edit->value(), c.value);
        EXPECT_EQ(alarmtest::u8(c.edit->getValue()), c.typed);
    }
}

// A typed text a number field cannot take is said in a box naming the field when the edit ends; the
// stored value stays and shows again, and no step is made.
TEST(TimerEditor, ARefusedNumberIsSaidAndTheStoredOneShown)
{
    TimerFrame f;
    // Two timers are needed because the fields belong to sections of different types: the initial
    // value to the count down, the limits to the performance timer.
    UnifiedChannel& down = f.doc.add(13, "Down");
    UnifiedChannel& lap = f.doc.add(14, "Lap");
    // The six stored numbers are all different, so a field that came back with its neighbour's
    // value would be noticed.
    alarmtest::edit(f.doc.setup(), [&] {
        timers::changeType(down, TimerType::CountDown);
        SetupItemPtr item = f.item(down);
        item->insertValueT<std::uint8_t>(VID_HOURS, 2);
        item->insertValueT<std::uint8_t>(VID_MINUTES, 30);
        item->insertValueT<std::uint8_t>(VID_SECONDS, 15);
        item->insertValueT<std::uint16_t>(VID_MILLISECS, 500);
        f.item(lap)->insertValueT<double>(VID_LOW, 1.5);
        f.item(lap)->insertValueT<double>(VID_HIGH, 60);
    });
    // The numbers sit just past the limits: 256 for hours, 60 for minutes, 1000 for milliseconds.
    // "6o" must be refused whole and not read as 6, an empty text is no 0, and "1,5" is not taken
    // for 1.5.
    const struct
    {
        UnifiedChannel* timer;
        vork::gui::wx::TextEdit* edit;
        const char* typed;
        // The words the box uses for the field. Whole-number fields add the range they accept, the
        // two limits give just their caption.
        const char* field;
        const char* shown;
    } cases[] = {
        // a whole-number field names what it takes
        { &down, f.editor->hoursEdit(), "abc", "Hours, a whole number from 0 to 255", "2" },
        { &down, f.editor->hoursEdit(), "256", "Hours, a whole number from 0 to 255", "2" },
        { &down, f.editor->minutesEdit(), "6o", "Minutes, a whole number from 0 to 59", "30" },
        { &down, f.editor->minutesEdit(), "60", "Minutes, a whole number from 0 to 59", "30" },
        { &down, f.editor->secondsEdit(), "x", "Seconds, a whole number from 0 to 59", "15" },
        { &down, f.editor->secondsEdit(), "75", "Seconds, a whole number from 0 to 59", "15" },
        { &down, f.editor->millisecondsEdit(), "1000", "Milliseconds, a whole number from 0 to 999", "500" },
        { &down, f.editor->millisecondsEdit(), "", "Milliseconds, a whole number from 0 to 999", "500" },
        { &lap, f.editor->startLimit(), "abc", "Start when input", "1.5" },
        { &lap, f.editor->stopLimit(), "1,5", "Stop when", "60" },
    };
    // Joins the values of both timers into one text, so a refused entry that changed some other
    // field would be seen as well.
    const auto stored = [&] {
        SetupItemPtr d = f.item(down), l = f.item(lap);
        return std::to_string(d->getValueT<std::uint8_t>(VID_HOURS, 0)) + " "
            + std::to_string(d->getValueT<std::uint8_t>(VID_MINUTES, 0)) + " "
            + std::to_string(d->getValueT<std::uint8_t>(VID_SECONDS, 0)) + " "
            + std::to_string(d->getValueT<std::uint16_t>(VID_MILLISECS, 0)) + " "
            + std::to_string(l->getValueT<double>(VID_LOW, 0)) + " " + std::to_string(l->getValueT<double>(VID_HIGH, 0));
    };
    const std::string before = stored();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // The row's timer has to be shown first, because a commit writes to the timer the page is
        // bound to.
        f.editor->setChannel(vork::GuardedPtr<Channel>(c.timer));
        const int steps = f.doc.steps();
        // A new collector for each row, so the expected list holds the one text of this row and a
        // second box would fail the comparison.
        platform::ui::ScriptedUi ui;
        c.edit->wxTextCtrl::SetValue(c.typed);
        c.edit->commit();
        qor::testing::pumpFor(30);
        EXPECT_EQ(ui.texts(), std::vector<std::string> { std::string("\"") + c.typed + "\" is not a value for " + c.field
                                  + ": it keeps its value." });
        EXPECT_EQ(f.doc.steps(), steps);
        EXPECT_EQ(stored(), before);
        // The start of the text is enough: the stored number must be back, while digits or other
        // text following it are left open.
        EXPECT_EQ(alarmtest::u8(c.edit->getValue()).substr(0, std::strlen(c.shown)), c.shown);
    }
    // a number the field takes is written without a word
    platform::ui::ScriptedUi ui;
    // An accepted value as a counterpart: 255 is the largest number of hours, so it must be stored
    // without a box, while 256 was refused above.
    f.editor->setChannel(vork::GuardedPtr<Channel>(&down));
    f.editor->hoursEdit()->wxTextCtrl::SetValue("255");
    f.editor->hoursEdit()->commit();
    qor::testing::pumpFor(30);
    EXPECT_TRUE(ui.texts().empty());
    EXPECT_EQ(f.item(down)->getValueT<std::uint8_t>(VID_HOURS, 0), 255);
}

// A value the program puts into a number field that the field refuses raises no box and changes
// nothing: the field keeps its value.
TEST(TimerEditor, ARefusedNumberSetByTheProgramIsNotSaid)
{
    TimerFrame f;
    UnifiedChannel& down = f.bind(13, "Down");
    alarmtest::edit(f.doc.setup(), [&] {
        timers::changeType(down, TimerType::CountDown);
        f.item(down)->insertValueT<std::uint8_t>(VID_HOURS, 2);
    });
    // The hours were stored without the editor, so the page has to load the 2 before the attempts
    // to replace it.
    f.editor->refresh();
    const int steps = f.doc.steps();
    platform::ui::ScriptedUi ui;
    for (const char* set : { "abc", "256", "" }) {
        SCOPED_TRACE(set);
        // The qualified call takes the text form of setValue(), which is the program's way into
        // the field. The tests of typed input use the text control's SetValue() and commit()
        // instead, and there the refusal is said.
        f.editor->hoursEdit()->TextEdit::setValue(vork::String(set));
        f.editor->startLimit()->TextEdit::setValue(vork::String(set));
        qor::testing::pumpFor(30);
        EXPECT_EQ(alarmtest::u8(f.editor->hoursEdit()->getValue()), "2");
    }
    // The number form is tried as well, with 300 above the limit of 255. The commit after it must
    // find nothing to write and nothing to complain about.
    f.editor->hoursEdit()->setValue(300ull);
    f.editor->hoursEdit()->commit();
    qor::testing::pumpFor(30);
    EXPECT_TRUE(ui.texts().empty());
    EXPECT_EQ(f.doc.steps(), steps);
    EXPECT_EQ(f.item(down)->getValueT<std::uint8_t>(VID_HOURS, 0), 2);
}

// Showing a timer only reads it: switching between two timers of other types, values and inputs,
// and a refresh, leave both items and the undo history as they were.
TEST(TimerEditor, ShowingATimerWritesNothing)
{
    TimerFrame f;
    if (!f.doc.setup().channelByName("Speed Input"))
        f.doc.output("Speed Input");
    UnifiedChannel& sprint = f.bind(14, "Sprint");
    vork::UnitAndQuantity mph;
    mph.unit = "mph";
    mph.quantity = "speed";
    // Gives the first timer an input, limits and comparisons, so that there is something to lose
    // when another timer is shown.
    f.editor->configureSpeedTimer(0, 60, mph);
    ASSERT_TRUE(primarySetupChannel(&sprint)->getSource(1)) << "the input picker changes with the timer shown";
    UnifiedChannel& down = f.doc.add(13, "Down");
    alarmtest::edit(f.doc.setup(), [&] {
        timers::changeType(down, TimerType::CountDown);
        SetupItemPtr item = f.item(down);
        item->insertValueT<std::uint8_t>(VID_HOURS, 2);
        item->insertValueT<std::uint8_t>(VID_MINUTES, 30);
        item->insertValueT<std::uint8_t>(VID_SECONDS, 15);
        item->insertValueT<std::uint16_t>(VID_MILLISECS, 500);
    });
    UnifiedChannel& other = f.doc.add(14, "Other"); // a performance timer without an input
    ASSERT_FALSE(primarySetupChannel(&other)->getSource(1));
    const SetupItemPtr sprintItem = f.item(sprint);
    const SetupItemPtr downItem = f.item(down);
    const int steps = f.doc.steps();
    // The order makes the page go from a timer without an input to one with an input and back
    // again. A picker that wrote when it was filled or emptied would then change the timer just
    // shown. It ends on the count down, which the last check relies on.
    for (UnifiedChannel* shown : { &down, &other, &sprint, &other, &down }) {
        f.editor->setChannel(vork::GuardedPtr<Channel>(shown));
        f.editor->refresh();
        // Lets deferred events run while this timer is still the bound one, so a late write would
        // not be hidden by the next switch.
        qor::testing::pumpFor(10);
    }
    EXPECT_EQ(f.doc.steps(), steps);
    EXPECT_EQ(downItem->getValueT<std::uint8_t>(VID_HOURS, 0), 2);
    EXPECT_EQ(downItem->getValueT<std::uint8_t>(VID_MINUTES, 0), 30);
    EXPECT_EQ(downItem->getValueT<std::uint8_t>(VID_SECONDS, 0), 15);
    EXPECT_EQ(downItem->getValueT<std::uint16_t>(VID_MILLISECS, 0), 500);
    // The page has comparison controls with a default even where the section is hidden. Showing a
    // count down must not store that default in its item.
    EXPECT_FALSE(downItem->hasValue(VID_COMPARATOR));
    // The count down's 2 hours must not pass over to the performance timer through the fields they
    // share on the page.
    EXPECT_EQ(sprintItem->getValueT<std::uint8_t>(VID_HOURS, 0), 0);
    EXPECT_EQ(sprintItem->getValueT<std::uint8_t>(VID_COMPARATOR, 0), 2);
    EXPECT_EQ(sprintItem->getValueT<double>(VID_HIGH, -1), 60);
    EXPECT_EQ(alarmtest::u8(sprint.getName()), "Sprint");
    EXPECT_EQ(alarmtest::u8(other.getName()), "Other");
    EXPECT_TRUE(primarySetupChannel(&sprint)->getSource(1));
    EXPECT_FALSE(primarySetupChannel(&other)->getSource(1));
    EXPECT_EQ(f.editor->hoursEdit()->value(), 2u);
}

// A change elsewhere in the setup, here a trigger event made for the timer, shows at the next
// update; without a change the update reloads nothing.
TEST(TimerEditor, ATriggerMadeElsewhereShowsAtTheNextUpdate)
{
    TimerFrame f;
    UnifiedChannel& t = f.bind(13, "Lap");
    // The row's link carries the text for the trigger. Both pointers are checked here because
    // every later line uses them.
    TriggerSelectorUI* start = f.editor->triggerRow(TimerStart);
    ASSERT_TRUE(start && start->link());
    // The label is compared with its own earlier text, so the test does not depend on the wording
    // for an unset trigger.
    const wxString unset = start->link()->GetLabel();
    alarmtest::edit(f.doc.setup(), [&] {
        // The event goes straight into the setup and the editor is not told, so the label can
        // change only when the update finds the difference.
        KeypadEvents(f.doc.setup()).getOrCreateEvent(0, TimerStart, 2, 0, f.item(t).get());
    });
    f.update();
    const wxString set = start->link()->GetLabel();
    EXPECT_NE(set, unset);
    // The second update follows no change, and the label has to stay as it is.
    f.update();
    EXPECT_EQ(start->link()->GetLabel(), set);
}


// The page lays a performance timer out the same whichever way it comes to show it: bound before
// the page is first shown, bound after, or switched to from another type while shown.
TEST(TimerEditor, ThePageLaysATimerOutTheSameWhicheverWayItCameToShowIt)
{
    // Order 0 binds the timer before the frame is shown, 1 after it, and 2 shows a stopwatch first
    // and then switches. Each call has its own document and window, so the three runs do not
    // influence one another.
    const auto layoutOf = [](int order) {
        AlarmDocument doc;
        UnifiedChannel& lap = doc.add(13, "Lap");
        UnifiedChannel& watch = doc.add(13, "Watch");
        alarmtest::edit(doc.setup(), [&] {
            timers::changeType(lap, TimerType::Performance);
            timers::changeType(watch, TimerType::Stopwatch);
        });
        // The window is put together here because TimerFrame shows its frame while it is being
        // made, which leaves no chance to bind a timer before that.
        auto* frame = new wxFrame(nullptr, wxID_ANY, "timers", wxPoint(20, 20), wxSize(560, 760));
        auto* editor = new TimerEditor(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(editor, 1, wxEXPAND);
        frame->SetSizer(sizer);
        if (order == 0)
            editor->setChannel(vork::GuardedPtr<Channel>(&lap));
        if (order == 2)
            editor->setChannel(vork::GuardedPtr<Channel>(&watch));
        frame->Show();
        qor::testing::pumpFor(60);
        if (order != 0)
            editor->setChannel(vork::GuardedPtr<Channel>(&lap));
        qor::testing::pumpFor(60);
        std::vector<std::string> rects;
        // A std::function, since the lambda has to call itself. It lists a window before its
        // children, as class name, position within the parent and size. A hidden window is left
        // out of the list, but its children are still visited.
        std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
            const wxRect r = w->GetRect();
            if (w->IsShown())
                rects.push_back(wxString(w->GetClassInfo()->GetClassName()).ToStdString() + " " + std::to_string(r.x) + ","
                    + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height));
            for (wxWindow* child : w->GetChildren())
                walk(child);
        };
        walk(editor);
        // The editor lets go of the channel before the document ends with this call, and the pump
        // below carries out the deferred deletion of the frame in the meantime.
        editor->setChannel(vork::GuardedPtr<Channel>());
        frame->Destroy();
        qor::testing::pumpFor(20);
        return rects;
    };
    const std::vector<std::string> first = layoutOf(0);
    // Guards the two comparisons that follow: lists that were empty or nearly so would be equal
    // without saying anything about the layout.
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(layoutOf(1), first) << "bound after the page was shown";
    EXPECT_EQ(layoutOf(2), first) << "switched to from a stopwatch";
}

// Once on the screen, every field measured again and the page laid out again moves nothing, whether
// the timer was bound before the page was first shown, after, or switched to from another type: what
// asks a field's size again in one run and not in the next leaves the rows where they are.
TEST(TimerEditor, TheRowsStayWhenTheFieldsAreMeasuredAgainOnTheScreen)
{
    for (int order = 0; order < 3; ++order) {
        SCOPED_TRACE(order);
        AlarmDocument doc;
        UnifiedChannel& lap = doc.add(13, "Lap");
        UnifiedChannel& down = doc.add(13, "Down");
        alarmtest::edit(doc.setup(), [&] {
            timers::changeType(lap, TimerType::Performance);
            timers::changeType(down, TimerType::CountDown);
        });
        auto* frame = new wxFrame(nullptr, wxID_ANY, "timers", wxPoint(20, 20), wxSize(560, 760));
        auto* editor = new TimerEditor(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(editor, 1, wxEXPAND);
        frame->SetSizer(sizer);
        // Order 1 shows the frame with no timer bound. Order 0 starts with the performance timer
        // and order 2 with the count down, whose sections differ.
        if (order != 1)
            editor->setChannel(vork::GuardedPtr<Channel>(order == 0 ? &lap : &down));
        frame->Show();
        qor::testing::pumpFor(60);
        // In orders 1 and 2 the performance timer arrives while the page is on the screen, so that
        // all three orders measure the same timer.
        if (order != 0)
            editor->setChannel(vork::GuardedPtr<Channel>(&lap));
        qor::testing::pumpFor(60);
        // Walks the windows anew at each call, since it is used once before and once after the
        // fields are measured again.
        const auto rects = [&] {
            std::vector<std::string> out;
            std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
                const wxRect r = w->GetRect();
                if (w->IsShown())
                    out.push_back(wxString(w->GetClassInfo()->GetClassName()).ToStdString() + " " + std::to_string(r.x)
                        + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height));
                for (wxWindow* child : w->GetChildren())
                    walk(child);
            };
            walk(editor);
            return out;
        };
        // Taken after the pump, so it holds the positions the page has come to rest in and not
        // those of a layout still under way.
        const std::vector<std::string> settled = rects();
        std::function<void(wxWindow*)> forget = [&](wxWindow* w) {
            // wxWidgets keeps a window's best size once it has been computed. Dropping it makes
            // the next layout ask the control again, and the recursion does this for all windows
            // below the editor.
            w->InvalidateBestSize();
            for (wxWindow* child : w->GetChildren())
                forget(child);
        };
        forget(editor);
        // The layout has to follow the invalidation: this is where the sizes are computed afresh,
        // and a field that now answered differently would move the rows.
        editor->Layout();
        qor::testing::pumpFor(30);
        EXPECT_EQ(rects(), settled);
        // a one-line field of the performance section stands as high as the name field
        EXPECT_EQ(editor->startLimit()->GetSize().y, editor->nameEdit()->GetSize().y);
        // The same order of clean-up as in TimerFrame: unbind, destroy, then pump, all before the
        // document of this round is gone.
        editor->setChannel(vork::GuardedPtr<Channel>());
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
}

} // namespace
