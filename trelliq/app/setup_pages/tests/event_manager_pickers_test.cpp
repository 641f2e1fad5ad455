// The brightness input and night mode pages: reference 3 of "EVENT MGR" written as one undo step,
// cleared by an empty pick, nothing without the item, and the restored item followed after undo.
#include "trelliq/app/setup_pages/event_manager_pickers.h"

#include <gtest/gtest.h>

#include "panel_frame.h"
#include "testing/layout_table.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/setup/unified_channel.h"

namespace {

using alarmtest::AlarmDocument;
using BrightnessInputFrame = setupgui::PanelFrame<BrightnessInputSetupPanel>;
using NightModeFrame = setupgui::PanelFrame<NightModeSetupPanel>;

// Turns the picked channel into its setup item, the form in which references are stored, so the
// two can be compared directly. An empty picker gives a null item.
SetupItemPtr pickerItem(ChannelPicker& picker)
{
    vork::GuardedPtr<Channel> channel = picker.channel();
    return channel ? AlarmDocument::itemOf(*channel) : SetupItemPtr();
}

TEST(BrightnessInputSetupPanel, APickWritesKey3AndAnEmptyPickRemovesIt)
{
    BrightnessInputFrame f;
    SetupItemPtr manager = setupgui::eventManagerOf(*f.doc);
    UnifiedChannel& light = f.doc->output("Ambient light");
    f.open();
    EXPECT_FALSE(f.panel->inputPicker()->channel());
    // Counted after open(), and again before the clearing below, so each action is measured by
    // itself and has to add exactly one step.
    int before = f.doc->steps();
    f.panel->inputPicker()->setChannel(vork::GuardedPtr<Channel>(&light));
    EXPECT_EQ(f.doc->steps(), before + 1);
    EXPECT_EQ(f.doc->lastStep(), "Change brightness setup");
    EXPECT_EQ(manager->getReference(3), AlarmDocument::itemOf(light));

    // The refresh caused by the pick runs first, so the clearing starts from a page that agrees
    // with the setup.
    f.cycle();
    before = f.doc->steps();
    f.panel->inputPicker()->clearChannel();
    EXPECT_EQ(f.doc->steps(), before + 1);
    // An empty pick must take the reference away altogether, not leave key 3 present without a
    // target.
    EXPECT_FALSE(manager->hasReference(3));
}

TEST(BrightnessInputSetupPanel, PickingTheChannelKey3NamesWritesNothing)
{
    BrightnessInputFrame f;
    SetupItemPtr manager = setupgui::eventManagerOf(*f.doc);
    UnifiedChannel& light = f.doc->output("Ambient light");
    f.open();
    // key 3 changes elsewhere; before the page refreshes the user picks the same channel
    alarmtest::edit(f.doc->setup(), [&] { manager->setReference(3, AlarmDocument::itemOf(light).get()); });
    // Counted after the outside edit. The picker still shows nothing at this point, so for the
    // picker the pick is a change, while for the setup it is not. The unchanged count shows that
    // the page compares with the stored reference before it writes.
    const int before = f.doc->steps();
    f.panel->inputPicker()->setChannel(vork::GuardedPtr<Channel>(&light));
    EXPECT_EQ(f.doc->steps(), before);
    EXPECT_EQ(manager->getReference(3), AlarmDocument::itemOf(light));
    f.cycle();
    // After the refresh the picker, the reference and the pick agree, again without a new step.
    EXPECT_EQ(pickerItem(*f.panel->inputPicker()), AlarmDocument::itemOf(light));
    EXPECT_EQ(f.doc->steps(), before);
}

// key 3 written elsewhere, and taken back by undo: the page shows what the setup holds, adding no step
TEST(BrightnessInputSetupPanel, ThePickerFollowsKey3WrittenElsewhereAndItsUndo)
{
    BrightnessInputFrame f;
    SetupItemPtr manager = setupgui::eventManagerOf(*f.doc);
    UnifiedChannel& light = f.doc->output("Ambient light");
    f.open();
    ASSERT_FALSE(f.panel->inputPicker()->channel());
    alarmtest::edit(f.doc->setup(), [&] { manager->setReference(3, AlarmDocument::itemOf(light).get()); });
    const int steps = f.doc->steps();
    f.cycle();
    EXPECT_EQ(pickerItem(*f.panel->inputPicker()), AlarmDocument::itemOf(light));
    // Also guards the undo below: had the refresh written something, undo would take back that
    // step and not the outside edit.
    EXPECT_EQ(f.doc->steps(), steps);
    f.doc->history().undo();
    f.cycle();
    EXPECT_FALSE(f.panel->inputPicker()->channel());
    // The undo removes the reference, so the emptied picker shows the setup's state and not a
    // write made by the page.
    EXPECT_FALSE(manager->hasReference(3));
}

// Chooses which page a run tests. The name becomes part of the test name, where GoogleTest accepts
// only letters, digits and underscores.
struct NoManagerCase
{
    const char* name;
    bool nightMode;
};

class EventManagerMissing : public ::testing::TestWithParam<NoManagerCase>
{
};

TEST_P(EventManagerMissing, APickWritesNothingAndRefreshKeepsThePicker)
{
    const NoManagerCase& c = GetParam();
    // Both frames are built in each run, each with a document of its own; the flag then picks the
    // document, panel and picker, which must all come from the same frame.
    BrightnessInputFrame brightness;
    NightModeFrame night;
    AlarmDocument& doc = c.nightMode ? *night.doc : *brightness.doc;
    // The cast on one branch gives the conditional a common type, since the two panel classes are
    // unrelated pointer types apart from their base.
    SetupPanel* panel = c.nightMode ? static_cast<SetupPanel*>(night.panel) : brightness.panel;
    ChannelPicker* picker = c.nightMode ? night.panel->triggerPicker() : brightness.panel->inputPicker();
    // Done before the panel gets the setup, and checked on the next line, so the page never sees
    // an item in this document.
    setupgui::removeEventManager(doc);
    ASSERT_FALSE(setupgui::findEventManager(doc.setup()));
    UnifiedChannel& light = doc.output("Ambient light");
    panel->setSetup(c.nightMode ? night.doc->shared() : brightness.doc->shared());
    const int before = doc.steps();
    picker->setChannel(vork::GuardedPtr<Channel>(&light));
    EXPECT_EQ(doc.steps(), before);
    // Without the item there is no stored reference to read. The refresh must then leave the
    // picker as it is, and not treat the missing item as an empty reference and clear the pick.
    panel->refresh();
    EXPECT_EQ(pickerItem(*picker), AlarmDocument::itemOf(light));
}

// The third argument builds the test name's ending from the case, so a failure names the page,
// such as "nightMode", and not a bare index.
INSTANTIATE_TEST_SUITE_P(Pages, EventManagerMissing,
    ::testing::Values(NoManagerCase { "brightnessInput", false }, NoManagerCase { "nightMode", true }),
    [](const ::testing::TestParamInfo<NoManagerCase>& info) { return std::string(info.param.name); });

TEST(NightModeSetupPanel, APickWritesKey3AndAnEmptyPickRemovesIt)
{
    NightModeFrame f;
    SetupItemPtr manager = setupgui::eventManagerOf(*f.doc);
    UnifiedChannel& trigger = f.doc->output("Headlights");
    f.open();
    int before = f.doc->steps();
    f.panel->triggerPicker()->setChannel(vork::GuardedPtr<Channel>(&trigger));
    EXPECT_EQ(f.doc->steps(), before + 1);
    // This page writes the same key 3 of the same item as the brightness input page; the step's
    // name is what tells the two apart in the undo history.
    EXPECT_EQ(f.doc->lastStep(), "Change night mode control setup");
    EXPECT_EQ(manager->getReference(3), AlarmDocument::itemOf(trigger));
    before = f.doc->steps();
    // No cycle runs between the pick and the clearing, so the page has to handle the second change
    // without waiting for its refresh.
    f.panel->triggerPicker()->clearChannel();
    EXPECT_EQ(f.doc->steps(), before + 1);
    EXPECT_FALSE(manager->hasReference(3));
}

// both pages as a person sees them with their input picked
TEST(EventManagerPickers, LayoutTables)
{
    {
        // The block ends this frame's life before the night mode frame below is built, so the two
        // windows are never open together.
        BrightnessInputFrame f;
        setupgui::eventManagerOf(*f.doc);
        UnifiedChannel& light = f.doc->output("Ambient light");
        f.open();
        f.panel->inputPicker()->setChannel(vork::GuardedPtr<Channel>(&light));
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/brightness_input_setup_panel.txt"));
    }
    NightModeFrame f;
    setupgui::eventManagerOf(*f.doc);
    UnifiedChannel& trigger = f.doc->output("Headlights");
    f.open();
    f.panel->triggerPicker()->setChannel(vork::GuardedPtr<Channel>(&trigger));
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/night_mode_setup_panel.txt"));
}

TEST(NightModeSetupPanel, FollowsTheEventManagerRestoredByUndo)
{
    NightModeFrame f;
    SetupItemPtr manager = setupgui::eventManagerOf(*f.doc);
    UnifiedChannel& trigger = f.doc->output("Headlights");
    UnifiedChannel& other = f.doc->output("Dusk sensor");
    // Set before the page opens, so the first check shows that opening reads an existing
    // reference.
    alarmtest::edit(f.doc->setup(), [&] { manager->setReference(3, AlarmDocument::itemOf(trigger).get()); });
    f.open();
    EXPECT_EQ(pickerItem(*f.panel->triggerPicker()), AlarmDocument::itemOf(trigger));

    setupgui::removeEventManager(*f.doc);
    // Gives the page a cycle in which the item is gone, so the undo that follows has to be picked
    // up as an item appearing.
    f.cycle();
    f.doc->history().undo();
    f.cycle();
    // Looked up again and not taken from the pointer fetched at the start, because the test
    // concerns the item that the setup holds after the undo.
    SetupItemPtr restored = setupgui::findEventManager(f.doc->setup());
    ASSERT_TRUE(restored);
    EXPECT_EQ(f.panel->eventManagerItem(), restored);
    // A different channel than before, so a page still showing its old pick cannot pass the last
    // check.
    alarmtest::edit(f.doc->setup(), [&] { restored->setReference(3, AlarmDocument::itemOf(other).get()); });
    // A pending refresh right after the edit shows that the page listens to the restored item;
    // holding the right pointer alone would not bring the change to the picker.
    EXPECT_TRUE(f.panel->refreshPending());
    f.cycle();
    EXPECT_EQ(pickerItem(*f.panel->triggerPicker()), AlarmDocument::itemOf(other));
}

} // namespace
