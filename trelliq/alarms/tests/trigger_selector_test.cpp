// The trigger row and its dialog over real windows: the texts shown, the dialog's load and OK, the
// channel list without repeats and the clear button.
#include "trelliq/alarms/trigger_selector.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <cmath>
#include <functional>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "alarm_fixture.h"
#include "cell_typing.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/channel_list_model.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/setup/keypad_events.h"
#include "trelliq/alarms/trigger_store.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/unified_channel.h"
#include "setupvocab/vocabulary.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/selector_strip.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using alarmtest::AlarmDocument;

constexpr std::uint8_t kKind = 2;

/// A strip's items in order, a chosen one in brackets.
const bool kStripWords = qor::testing::addLayoutDescriber([](const wxWindow& window) -> std::optional<std::string> {
    auto* strip = dynamic_cast<vork::gui::wx::ItemSelectorStrip*>(const_cast<wxWindow*>(&window));
    if (!strip)
        return std::nullopt;
    std::string words = " items=";
    for (int i = 0; i < strip->count(); ++i) {
        const auto* item = strip->itemAt(i);
        const std::string label = alarmtest::u8(item->label);
        words += (i ? "," : "") + (item->selected ? "[" + label + "]" : label);
    }
    return words;
});

struct RowFrame
{
    RowFrame()
        : timer(doc.add(13, "Lap Clock"))
    {
        frame = new wxFrame(nullptr, wxID_ANY, "trigger", wxPoint(20, 20), wxSize(520, 120));
        caption = new vork::gui::wx::Label(frame, "Reset");
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(caption, 0, wxALL, 5);
        sizer->Add(row.create(frame, kKind, caption), 1, wxALL, 5);
        frame->SetSizer(sizer);
        frame->Show();
        qor::testing::pumpFor(30);
    }
    ~RowFrame()
    {
        vork::gui::wx::testing::saveScreenshot(
            frame, std::string("trigger_row_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        row.closeDialog();
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    SetupItemPtr item() { return AlarmDocument::itemOf(timer); }
    void addEvent(std::uint8_t key, std::uint16_t gesture)
    {
        alarmtest::edit(doc.setup(), [&] { KeypadEvents(doc.setup()).getOrCreateEvent(0, kKind, key, gesture, item().get()); });
    }
    std::vector<SetupItem*> events()
    {
        std::vector<SetupItem*> out;
        for (const SetupItemPtr& e : KeypadEvents(doc.setup()).eventsFor(kKind, 0, item().get()))
            out.push_back(e.get());
        return out;
    }

    AlarmDocument doc;
    UnifiedChannel& timer;
    wxFrame* frame = nullptr;
    vork::gui::wx::Label* caption = nullptr;
    TriggerSelectorUI row;
};

TEST(TriggerSelectorRow, ShowsTheTriggerWithClearButtonAndTooltip)
{
    RowFrame f;
    f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
    EXPECT_EQ(alarmtest::u8(f.row.link()->GetLabel()), "configure...");
    EXPECT_FALSE(f.row.clearButton()->IsShown());
    f.addEvent(2, EventClick);
    f.addEvent(2, EventHold);
    f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
    const std::string page = alarmtest::u8(Screen::displayName(f.doc.setup(), 0));
    EXPECT_EQ(alarmtest::u8(f.row.link()->GetLabel()), page + ": Select Button [Click, Hold]");
    EXPECT_TRUE(f.row.clearButton()->IsShown());
    EXPECT_EQ(alarmtest::u8(f.row.link()->GetToolTipText()), page + ":\nSelect Button [Click, Hold]");
    f.frame->Layout();

    // the clear button resets; the owner binds the row again
    f.row.clearButton()->SendClick();
    EXPECT_TRUE(f.events().empty());
    f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
    EXPECT_EQ(alarmtest::u8(f.row.link()->GetLabel()), "configure...");
    EXPECT_FALSE(f.row.clearButton()->IsShown());
}

// A longer trigger on a rebind, the link and clear button already shown, lays the row out again:
// the link takes its new width, and a later layout of the window keeps its place in the row.
TEST(TriggerSelectorRow, ARebindToALongerTriggerLaysTheRowOut)
{
    RowFrame f;
    f.addEvent(2, EventClick);
    f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
    ASSERT_TRUE(f.row.clearButton()->IsShown());
    const int shortWidth = f.row.link()->GetSize().GetWidth();
    f.addEvent(2, EventHold);
    f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
    const wxRect bound = f.row.link()->GetRect();
    EXPECT_GT(bound.GetWidth(), shortWidth);
    EXPECT_EQ(bound.GetSize(), f.row.link()->GetBestSize());
    f.frame->Layout();
    EXPECT_EQ(f.row.link()->GetPosition().x, bound.GetX());
    EXPECT_EQ(f.row.link()->GetSize(), bound.GetSize());
}

// Under the pointer the link goes three tenths of the way from its colour to the highlight colour;
// a visited link keeps its colour.
TEST(TriggerSelectorRow, TheLinksHoverColourLeansToTheHighlight)
{
    RowFrame f;
    const wxColour normal = f.row.link()->GetNormalColour();
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    ASSERT_NE(normal, highlight);
    const auto mix = [](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * 0.3)); };
    const wxColour hover = f.row.link()->GetHoverColour();
    EXPECT_EQ(hover.Red(), mix(normal.Red(), highlight.Red()));
    EXPECT_EQ(hover.Green(), mix(normal.Green(), highlight.Green()));
    EXPECT_EQ(hover.Blue(), mix(normal.Blue(), highlight.Blue()));
    EXPECT_EQ(f.row.link()->GetVisitedColour(), normal);
}

TEST(TriggerSelectorRow, DialogLoadsTheGesturesAndOkWithoutChangeKeepsTheEvents)
{
    RowFrame f;
    f.addEvent(2, EventHold);
    f.addEvent(2, EventClick);
    f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
    const std::vector<SetupItem*> before = f.events();
    f.row.openDialog();
    TriggerSelectorDialog* dialog = f.row.dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(alarmtest::u8(dialog->GetTitle()), "Select Reset Trigger");
    qor::testing::pumpFor(30);
    vork::gui::wx::testing::saveScreenshot(dialog, "trigger_selector_dialog");
    bool found = false;
    for (const TriggerSelectorDialog::ButtonRow& r : dialog->buttonRows())
        if (r.code == 2) {
            found = true;
            EXPECT_EQ(r.selectedGestures(), (std::vector<std::uint16_t> { EventClick, EventHold }));
        } else {
            EXPECT_TRUE(r.selectedGestures().empty());
        }
    ASSERT_TRUE(found) << "the display has the select button";
    const int steps = f.doc.steps();
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog->runGuarded(ok);
    qor::testing::pumpFor(20);
    EXPECT_EQ(f.events(), before);
    EXPECT_LE(f.doc.steps(), steps + 1);
}

// The row with two gestures of one button and a channel, and its dialog showing them.
TEST(TriggerSelectorRow, LayoutTable)
{
    RowFrame f;
    UnifiedChannel& hot = f.doc.alarm("Hot");
    f.addEvent(2, EventClick);
    f.addEvent(2, EventHold);
    f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
    f.frame->Layout();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/trigger_selector_row.txt"));
    f.row.openDialog();
    TriggerSelectorDialog* dialog = f.row.dialog();
    ASSERT_TRUE(dialog);
    dialog->addChannelsToList({ vork::GuardedPtr<Channel>(&hot) });
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, QOR_TEST_DATA "/layouts/trigger_selector_dialog.txt"));
}

TEST(TriggerSelectorRow, ChannelsAlreadyListedAreNotAddedAgain)
{
    RowFrame f;
    UnifiedChannel& hot = f.doc.alarm("Hot");
    f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
    f.row.openDialog();
    TriggerSelectorDialog* dialog = f.row.dialog();
    ASSERT_TRUE(dialog);
    dialog->addChannelsToList({ vork::GuardedPtr<Channel>(&hot), vork::GuardedPtr<Channel>(&hot) });
    dialog->addChannelsToList({ vork::GuardedPtr<Channel>(&hot) });
    EXPECT_EQ(dialog->channelList().rowCount(), 1);
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog->runGuarded(ok);
    qor::testing::pumpFor(20);
    const std::vector<SetupItemPtr> channelEvents = KeypadEvents(f.doc.setup()).virtualKeyEventsFor(kKind, 0, f.item().get());
    EXPECT_EQ(channelEvents.size(), 1u);
    EXPECT_EQ(f.doc.lastStep(), "Set Trigger");
}

// A name typed in the dialog's channel list chooses the row that starts with it (typed on, the text
// grows) and Return answers Ok, storing the listed channels; Escape cancels and stores nothing.
TEST(TriggerSelectorRow, TheTypedChannelIsChosenAndReturnAnswersOk)
{
    struct Case
    {
        const char* name;
        const char* typed;
        const char* chosen;
        int key;
        std::size_t stored;
    };
    const Case cases[] = {
        // the list in the order the channels were added: Hot, Qwilox, Qwilby
        { "the first starting alike", "Qwil", "Qwilox", WXK_RETURN, 3 },
        { "the text grows past it", "qwilb", "Qwilby", WXK_RETURN, 3 },
        { "Escape cancels", "Qwilo", "Qwilox", WXK_ESCAPE, 0 },
    };
    for (const Case& c : cases)
        for (const int theme : { 0, 1 }) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(theme ? "dark" : "light");
            vork::gui::wx::testing::ThemeScope themed(theme);
            RowFrame f;
            std::vector<vork::GuardedPtr<Channel>> listed;
            for (const char* n : { "Hot", "Qwilox", "Qwilby" })
                listed.emplace_back(&f.doc.alarm(n));
            f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
            f.row.openDialog();
            vork::GuardedPtr<TriggerSelectorDialog> dialog(f.row.dialog());
            ASSERT_TRUE(dialog);
            dialog->addChannelsToList(listed);
            vork::gui::wx::AbstractModelGrid* grid = dialog->channelGrid();
            ASSERT_TRUE(grid);
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return dialog->IsShownOnScreen(); }));
            EXPECT_TRUE(alarmtest::typeToChooseAndPress(grid, c.typed, c.chosen, c.key, [&] {
                if (&c == &cases[1])
                    vork::gui::wx::testing::saveScreenshot(
                        dialog.get(), std::string("typing-trigger-") + (theme ? "dark" : "light"));
            }));
            EXPECT_TRUE(qor::testing::pumpUntil([&] { return !dialog || !dialog->IsShown(); }))
                << "the dialog stays";
            qor::testing::pumpFor(20);
            EXPECT_EQ(
                KeypadEvents(f.doc.setup()).virtualKeyEventsFor(kKind, 0, f.item().get()).size(), c.stored);
        }
}

// Adding channels asks for them in a selection dialog: OK adds the chosen ones, Cancel none.
TEST(TriggerSelectorRow, AddingChannelsTakesWhatTheSelectionDialogAnswers)
{
    RowFrame f;
    UnifiedChannel& hot = f.doc.alarm("Hot");
    f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
    f.row.openDialog();
    TriggerSelectorDialog* dialog = f.row.dialog();
    ASSERT_TRUE(dialog);
    for (const int button : { wxID_CANCEL, wxID_OK }) {
        SCOPED_TRACE(button);
        vork::gui::wx::testing::DialogAnswerer answerer(
            button == wxID_OK ? "trigger_channels_ok" : "trigger_channels_cancel", [&](wxDialog* d) {
                auto* picker = dynamic_cast<ChannelSelectionDialog*>(d);
                ASSERT_NE(picker, nullptr);
                picker->setCurrentChannel(vork::GuardedPtr<Channel>(&hot));
                vork::gui::wx::testing::clickButton(d, button);
            });
        dialog->addChannels();
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(dialog->channelList().rowCount(), button == wxID_OK ? 1 : 0);
    }
}

// The dialog closed while it runs the channel selection (another timer shown, the row hidden or
// closing it, as a change of the setup behind the dialogs brings; or the dialog itself hidden, as an
// Escape in it does that comes while the selection's run returns): the selection ends as the user
// ends it, then the dialog goes, adding nothing. Destroyed at once, the dialog took the running
// selection with it.
TEST(TriggerSelectorRow, ADialogClosedWhileItsChannelsAreChosenGoesOnceTheChoiceHasEnded)
{
    const struct
    {
        const char* name;
        std::function<void(RowFrame&, UnifiedChannel&, TriggerSelectorDialog&)> close;
    } cases[] = {
        { "another target",
            [](RowFrame& f, UnifiedChannel& other, TriggerSelectorDialog&) { f.row.setTarget(vork::GuardedPtr<Channel>(&other)); } },
        { "the row hidden", [](RowFrame& f, UnifiedChannel&, TriggerSelectorDialog&) { f.row.setVisible(false); } },
        { "closed by its row", [](RowFrame& f, UnifiedChannel&, TriggerSelectorDialog&) { f.row.closeDialog(); } },
        { "hidden", [](RowFrame&, UnifiedChannel&, TriggerSelectorDialog& d) { d.Hide(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RowFrame f;
        UnifiedChannel& hot = f.doc.alarm("Hot");
        UnifiedChannel& other = f.doc.add(13, "Split");
        f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
        f.row.openDialog();
        vork::GuardedPtr<TriggerSelectorDialog> dialog(f.row.dialog());
        ASSERT_TRUE(dialog.get());
        bool survived = false;
        {
            vork::gui::wx::testing::DialogAnswerer answerer("trigger_channels_closed", [&](wxDialog* d) {
                c.close(f, other, *dialog.get());
                // the loop's idle turn, where windows destroyed before go
                wxTheApp->ProcessIdle();
                survived = dialog.get() != nullptr;
                auto* picker = dynamic_cast<ChannelSelectionDialog*>(d);
                ASSERT_NE(picker, nullptr);
                picker->setCurrentChannel(vork::GuardedPtr<Channel>(&hot));
                vork::gui::wx::testing::clickButton(d, wxID_OK);
            });
            dialog->addChannels();
            EXPECT_EQ(answerer.count(), 1);
        }
        EXPECT_TRUE(survived) << "the dialog went while its selection ran";
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return !dialog.get(); }, 30000)) << "the dialog stays";
        EXPECT_FALSE(f.row.dialog());
    }
}

TEST(TriggerSelectorRow, AnotherTargetClosesTheDialogHidingToo)
{
    RowFrame f;
    UnifiedChannel& other = f.doc.add(13, "Split");
    f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
    f.row.openDialog();
    ASSERT_TRUE(f.row.dialog());
    f.row.setTarget(vork::GuardedPtr<Channel>(&other));
    EXPECT_FALSE(f.row.dialog());
    f.row.openDialog();
    ASSERT_TRUE(f.row.dialog());
    f.row.setVisible(false);
    EXPECT_FALSE(f.row.dialog());
    EXPECT_FALSE(f.caption->IsShown());
    EXPECT_FALSE(f.row.link()->IsShown());
}

// A target whose members left the setup has a setup but no item: the row shows it unset, its dialog
// opens with nothing chosen (not even an event that points at no item), and OK writes no trigger.
TEST(TriggerSelectorRow, ATargetWithoutAnItemOpensAnEmptyDialogAndOkWritesNothing)
{
    RowFrame f;
    f.addEvent(2, EventClick);
    alarmtest::edit(f.doc.setup(), [&] { KeypadEvents(f.doc.setup()).getOrCreateEvent(0, kKind, 2, EventHold, nullptr); });
    ASSERT_EQ(KeypadEvents(f.doc.setup()).eventsFor(kKind, 0, nullptr).size(), 1u);
    UnifiedChannel empty(f.doc.setup().channelModel(), vork::GuardedPtr<SetupChannel>());
    f.row.setTarget(vork::GuardedPtr<Channel>(&empty));
    ASSERT_EQ(f.row.setup(), &f.doc.setup());
    ASSERT_FALSE(f.row.targetItem());
    EXPECT_EQ(alarmtest::u8(f.row.link()->GetLabel()), "configure...");
    f.row.openDialog();
    TriggerSelectorDialog* dialog = f.row.dialog();
    ASSERT_TRUE(dialog);
    for (const TriggerSelectorDialog::ButtonRow& r : dialog->buttonRows())
        EXPECT_TRUE(r.selectedGestures().empty()) << int(r.code);
    EXPECT_EQ(dialog->channelList().rowCount(), 0);
    const int steps = f.doc.steps();
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog->runGuarded(ok);
    qor::testing::pumpFor(20);
    EXPECT_EQ(f.doc.steps(), steps);
    EXPECT_EQ(f.events().size(), 1u);
    EXPECT_EQ(KeypadEvents(f.doc.setup()).eventsFor(kKind, 0, nullptr).size(), 1u);
    f.row.setTarget(vork::GuardedPtr<Channel>());
}

// The timer key is the reset button with click, long click and hold, as one step; a target without
// an item, or none, writes nothing.
TEST(TriggerSelectorRow, TheTimerKeyIsTheResetButtonsThreeGesturesAsOneStep)
{
    RowFrame f;
    f.row.setTarget(vork::GuardedPtr<Channel>(&f.timer));
    ASSERT_TRUE(f.events().empty());
    const int steps = f.doc.steps();
    f.row.setTimerTriggerKey();
    EXPECT_EQ(f.doc.steps(), steps + 1);
    EXPECT_EQ(f.doc.lastStep(), "Set Timer Trigger Key");
    ASSERT_EQ(f.events().size(), 3u);
    std::vector<std::uint16_t> gestures;
    for (const SetupItemPtr& e : KeypadEvents(f.doc.setup()).eventsFor(kKind, 0, f.item().get()))
        for (std::uint16_t g : { EventClick, EventLongClick, EventHold })
            if (KeypadEvents(f.doc.setup()).getOrCreateEvent(0, kKind, TriggerStore::resetButton, g, f.item().get()) == e)
                gestures.push_back(g);
    EXPECT_EQ(gestures.size(), 3u) << "click, long click and hold of the reset button";
    EXPECT_EQ(f.events().size(), 3u);

    UnifiedChannel empty(f.doc.setup().channelModel(), vork::GuardedPtr<SetupChannel>());
    f.row.setTarget(vork::GuardedPtr<Channel>(&empty));
    ASSERT_FALSE(f.row.targetItem());
    const int before = f.doc.steps();
    f.row.setTimerTriggerKey();
    EXPECT_EQ(f.doc.steps(), before);
    f.row.setTarget(vork::GuardedPtr<Channel>());
    f.row.setTimerTriggerKey();
    EXPECT_EQ(f.doc.steps(), before);
}

TEST(TriggerSelectorRow, PredefinedTargetWithoutTriggerHidesWithItsCaption)
{
    RowFrame f;
    Channel* predefined = nullptr;
    for (const char* name : { "Count Up Timer", "Count Down Timer" })
        if (Channel* c = f.doc.setup().channelByName(name))
            if (c->getFlags() & ChannelPredefined)
                predefined = c;
    ASSERT_TRUE(predefined);
    // the row's action kind has no trigger on the predefined timer
    for (const SetupItemPtr& e : KeypadEvents(f.doc.setup()).eventsFor(kKind, 0, AlarmDocument::itemOf(*predefined).get()))
        alarmtest::edit(f.doc.setup(), [&] { e->remove(); });
    f.row.setTarget(vork::GuardedPtr<Channel>(predefined));
    EXPECT_FALSE(f.caption->IsShown());
    EXPECT_FALSE(f.row.link()->IsShown());
    EXPECT_FALSE(f.row.clearButton()->IsShown());
}

// A predefined target's trigger is shown as a note, without link or clear button, and the note
// follows the trigger when the row is bound again.
TEST(TriggerSelectorRow, APredefinedTargetsTriggerIsANoteThatFollowsIt)
{
    RowFrame f;
    Channel* predefined = nullptr;
    for (const char* name : { "Count Up Timer", "Count Down Timer" })
        if (Channel* c = f.doc.setup().channelByName(name))
            if (c->getFlags() & ChannelPredefined)
                predefined = c;
    ASSERT_TRUE(predefined);
    SetupItemPtr target = AlarmDocument::itemOf(*predefined);
    for (const SetupItemPtr& e : KeypadEvents(f.doc.setup()).eventsFor(kKind, 0, target.get()))
        alarmtest::edit(f.doc.setup(), [&] { e->remove(); });
    const auto addEvent = [&](std::uint16_t gesture) {
        alarmtest::edit(f.doc.setup(),
            [&] { KeypadEvents(f.doc.setup()).getOrCreateEvent(0, kKind, 2, gesture, target.get()); });
    };
    const std::string page = alarmtest::u8(Screen::displayName(f.doc.setup(), 0));
    addEvent(EventClick);
    f.row.setTarget(vork::GuardedPtr<Channel>(predefined));
    EXPECT_EQ(alarmtest::u8(f.row.noteLabel()->GetLabel()), page + ": Select Button [Click]");
    EXPECT_TRUE(f.row.noteLabel()->IsShown());
    EXPECT_FALSE(f.row.link()->IsShown());
    EXPECT_FALSE(f.row.clearButton()->IsShown());
    EXPECT_TRUE(f.row.isShown());
    EXPECT_TRUE(f.caption->IsShown());
    addEvent(EventHold);
    f.row.setTarget(vork::GuardedPtr<Channel>(predefined));
    EXPECT_EQ(alarmtest::u8(f.row.noteLabel()->GetLabel()), page + ": Select Button [Click, Hold]");
    EXPECT_TRUE(f.row.noteLabel()->IsShown());
    TriggerSelectorUI unmade; // never created: nothing is shown
    EXPECT_FALSE(unmade.isShown());
}

} // namespace
