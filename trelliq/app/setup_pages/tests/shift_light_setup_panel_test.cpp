// The shift light page: start and increment read from the first two lights, the default source,
// auto-populate and a picked source as one undo step each, and a refresh that writes nothing.
#include "trelliq/app/setup_pages/shift_light_setup_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <wx/msgdlg.h>

#include "panel_frame.h"
#include "testing/layout_table.h"
#include "trelliq/alarms/shift_light_model.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/shift_light_setup.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/files/paths.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/text_edit.h"

namespace {

using alarmtest::AlarmDocument;
using ShiftFrame = setupgui::PanelFrame<ShiftLightSetupPanel>;

// Gives the setup item behind the picker's channel, so that a test can compare it with itemOf() of
// an output. An empty picker gives a null item, which then fails the comparison instead of being
// dereferenced.
SetupItemPtr pickedItem(ChannelPicker& picker)
{
    vork::GuardedPtr<Channel> channel = picker.channel();
    return channel ? AlarmDocument::itemOf(*channel) : SetupItemPtr();
}

TEST(ShiftLightSetupPanel, StartAndIncrementComeFromTheFirstTwoLights)
{
    ShiftFrame f;
    UnifiedChannel& rpm = f.doc->output("RPM");
    ShiftLightSetup& lights = f.doc->setup().shiftLightSetup();
    // Both lights are written before open(), so the numbers checked below are what the page shows
    // when it first fills.
    alarmtest::edit(f.doc->setup(), [&] {
        lights.setShiftLight(0, 6000, AlarmDocument::itemOf(rpm).get());
        lights.setShiftLight(1, 6250, AlarmDocument::itemOf(rpm).get());
    });
    f.open();
    EXPECT_EQ(f.panel->startValue()->value(), 6000);
    // The setup holds a limit per light and no increment: the box shows the second limit less the
    // first, 6250 - 6000 = 250.
    EXPECT_EQ(f.panel->incrementValue()->value(), 250);
    EXPECT_EQ(pickedItem(*f.panel->channelPicker()), AlarmDocument::itemOf(rpm));
    EXPECT_EQ(alarmtest::u8(f.panel->model().text(f.panel->model().index(1, 1), vork::RoleDisplay)), "6250");
}

TEST(ShiftLightSetupPanel, WithoutLightsTheDefaultsShow)
{
    ShiftFrame f;
    // The page's default source may exist under either spelling, so both are tried before a
    // channel is made.
    vork::GuardedPtr<Channel> engine = f.doc->setup().channelGuardByName(vork::String("EngineSpeed"), 1024);
    if (!engine)
        engine = f.doc->setup().channelGuardByName(vork::String("Engine Speed"), 1024);
    // Making the output is the one step that the count at the end of the test expects, so that
    // count holds only when this branch runs.
    if (!engine)
        engine = vork::GuardedPtr<Channel>(&f.doc->output("EngineSpeed"));
    f.open();
    EXPECT_EQ(f.panel->startValue()->value(), 8000);
    EXPECT_EQ(f.panel->incrementValue()->value(), 100);
    // A light without a limit shows an empty cell, neither a zero nor the text of a NaN.
    for (int row = 0; row < ShiftLightModel::rowCountFixed; ++row)
        EXPECT_EQ(alarmtest::u8(f.panel->model().text(f.panel->model().index(row, 1), vork::RoleDisplay)), "") << row;
    EXPECT_EQ(pickedItem(*f.panel->channelPicker()), AlarmDocument::itemOf(*engine));
    EXPECT_EQ(f.doc->steps(), 1); // only the channel made above; opening writes nothing
}

TEST(ShiftLightSetupPanel, StartAndIncrementStandInOneColumnToTheRightEdge)
{
    ShiftFrame f;
    f.open();
    // The rectangles mean something only after a layout pass, so one is forced before they are
    // read.
    f.frame->Layout();
    const wxRect start = f.panel->startValue()->GetRect();
    const wxRect increment = f.panel->incrementValue()->GetRect();
    EXPECT_EQ(start.x, increment.x);
    // GetBottom() is the last pixel row inside the box, so boxes that touch still pass: with y 10
    // and height 20 the bottom is 29, and the next box may start at 30.
    EXPECT_LT(start.GetBottom(), increment.y);
    EXPECT_GT(start.x, f.panel->valuesGrid()->GetRect().x) << "their labels stand to the left";
    EXPECT_EQ(start.GetRight(), f.panel->valuesGrid()->GetRect().GetRight())
        << "the boxes take the rest of the width";
    EXPECT_EQ(increment.GetRight(), start.GetRight());
}

// the page as a person sees it with two lights on the engine speed
TEST(ShiftLightSetupPanel, LayoutTable)
{
    ShiftFrame f;
    UnifiedChannel& rpm = f.doc->output("RPM");
    ShiftLightSetup& lights = f.doc->setup().shiftLightSetup();
    alarmtest::edit(f.doc->setup(), [&] {
        lights.setShiftLight(0, 6000, AlarmDocument::itemOf(rpm).get());
        lights.setShiftLight(1, 6250, AlarmDocument::itemOf(rpm).get());
    });
    f.open();
    // The expected table is a data file, so a wanted change to the page's layout has to be made
    // there too. The path is joined from adjacent literals, which needs QOR_TEST_DATA to be a
    // string literal.
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/shift_light_setup_panel.txt"));
}

// Follows one populate all the way round: the boxes and the picker give the limits, the limits
// give the boxes back after a cycle, and a single undo clears them all.
TEST(ShiftLightSetupPanel, AutoPopulateIsOneStep)
{
    ShiftFrame f;
    UnifiedChannel& rpm = f.doc->output("RPM");
    f.open();
    f.panel->channelPicker()->setChannel(vork::GuardedPtr<Channel>(&rpm));
    f.panel->startValue()->setValue(6000);
    f.panel->incrementValue()->setValue(200);
    // Counted after the picker and the boxes are set, so that the difference below belongs to the
    // button alone.
    const int before = f.doc->steps();
    f.panel->populateButton()->SendClick();
    EXPECT_EQ(f.doc->steps(), before + 1);
    EXPECT_EQ(f.doc->lastStep(), "Auto-populate shift lights");
    ShiftLightSetup& lights = f.doc->setup().shiftLightSetup();
    for (int k = 0; k < ShiftLightSetup::shiftLightCount; ++k) {
        SCOPED_TRACE(k);
        // Light k gets the start plus k increments: the first stays at 6000, and index 7 gets 6000
        // + 200 * 7 = 7400, the text read from the grid further down.
        EXPECT_EQ(lights.shiftLightLimit(k), 6000 + 200 * k);
        EXPECT_EQ(lights.lightSource(k), AlarmDocument::itemOf(rpm));
    }
    EXPECT_EQ(alarmtest::u8(ShiftLightModel::rowLabel(7)), "All Flash");
    // The cycle lets the page read the lights again, so the two boxes now show values worked out
    // from the limits: 6000, and 6200 - 6000 = 200.
    f.cycle();
    EXPECT_EQ(f.panel->startValue()->value(), 6000);
    EXPECT_EQ(f.panel->incrementValue()->value(), 200);
    EXPECT_EQ(alarmtest::u8(f.panel->model().text(f.panel->model().index(7, 1), vork::RoleDisplay)), "7400");

    // One undo has to empty every light, which it can do only if the populate was a single step.
    // An unset limit is NaN, which equals nothing, itself included, hence isnan().
    f.doc->history().undo();
    for (int k = 0; k < ShiftLightSetup::shiftLightCount; ++k)
        EXPECT_TRUE(std::isnan(lights.shiftLightLimit(k))) << k;
}

// Without a channel to follow nothing is written, and a box says what is missing.
TEST(ShiftLightSetupPanel, AutoPopulateWithoutAChannelSaysSo)
{
    ShiftFrame f;
    ShiftLightSetup& lights = f.doc->setup().shiftLightSetup();
    f.open();
    // The rest of the test depends on this: with a source in place the click would write limits
    // and show no box.
    ASSERT_FALSE(f.panel->model().sourceItem());
    const int before = f.doc->steps();
    std::vector<std::string> said;
    {
        // The answerer has to exist before the click, because the message box is modal and the
        // click returns only once the box is closed.
        vork::gui::wx::testing::DialogAnswerer box("shift-lights-no-channel", [&](wxDialog* d) {
            auto* message = dynamic_cast<wxGenericMessageDialog*>(d);
            // A dialog of another class is recorded under a placeholder text, so the comparison
            // below fails with a readable value and no null pointer is used.
            said.push_back(message ? message->GetMessage().utf8_string() : std::string("<not a message box>"));
            d->EndModal(wxID_OK);
        });
        f.panel->populateButton()->SendClick();
    }
    // An ASSERT and not an EXPECT, since the next line reads the first element.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "Choose the channel the shift lights follow first.");
    EXPECT_EQ(f.doc->steps(), before) << "nothing written";
    for (int k = 0; k < ShiftLightSetup::shiftLightCount; ++k)
        EXPECT_TRUE(std::isnan(lights.shiftLightLimit(k))) << k;
}

TEST(ShiftLightSetupPanel, APickedSourceRewritesEveryLightWithALimit)
{
    ShiftFrame f;
    UnifiedChannel& rpm = f.doc->output("RPM");
    UnifiedChannel& speed = f.doc->output("Road speed");
    ShiftLightSetup& lights = f.doc->setup().shiftLightSetup();
    // Only lights 0 and 3 get a limit. The gap between them shows that a new source goes to the
    // lights that have a limit and does not give one to the others.
    alarmtest::edit(f.doc->setup(), [&] {
        lights.setShiftLight(0, 5000, AlarmDocument::itemOf(rpm).get());
        lights.setShiftLight(3, 5900, AlarmDocument::itemOf(rpm).get());
    });
    f.open();
    const int before = f.doc->steps();
    // Setting the channel is enough to write the source to the lights; no button is pressed.
    f.panel->channelPicker()->setChannel(vork::GuardedPtr<Channel>(&speed));
    EXPECT_EQ(f.doc->steps(), before + 1);
    EXPECT_EQ(f.doc->lastStep(), "Set shift light source");
    EXPECT_EQ(lights.lightSource(0), AlarmDocument::itemOf(speed));
    EXPECT_EQ(lights.lightSource(3), AlarmDocument::itemOf(speed));
    EXPECT_EQ(lights.shiftLightLimit(3), 5900);
    EXPECT_TRUE(std::isnan(lights.shiftLightLimit(1)));
}

/// The names a hide proxy over a picker model lists.
std::vector<std::string> listedNames(vork::Model& rows)
{
    std::vector<std::string> names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names.push_back(vork::toUtf8(rows.text(rows.index(row, 0), vork::RoleDisplay)));
    return names;
}

// The lights' own channels (each light and the alarm LEDs) are neither offered by the picker and
// its selection dialog nor taken when set on it: the lights would follow themselves.
TEST(ShiftLightSetupPanel, TheLightsOwnChannelsAreNeitherOfferedNorTaken)
{
    ShiftFrame f;
    UnifiedChannel& rpm = f.doc->output("RPM");
    ShiftLightSetup& lights = f.doc->setup().shiftLightSetup();
    // Populating first makes the lights' own channels exist in the setup. Without them the checks
    // that they are not offered would pass with nothing to hide.
    alarmtest::edit(f.doc->setup(), [&] { lights.populateShiftLights(5000, 200, AlarmDocument::itemOf(rpm).get()); });
    f.open();
    ChannelPicker& picker = *f.panel->channelPicker();
    ASSERT_EQ(pickedItem(picker), AlarmDocument::itemOf(rpm));
    const std::vector<std::string> offered = listedNames(picker.hideProxy());
    // Guards the checks in the loop, which an empty list would pass as well.
    EXPECT_NE(std::find(offered.begin(), offered.end(), "RPM"), offered.end()) << "other channels are offered";
    picker.openSelectionDialog();
    ASSERT_TRUE(picker.selectionDialog());
    const std::vector<std::string> listed = listedNames(picker.selectionDialog()->hideProxy());
    // The names were copied into a vector above, so nothing below needs the dialog any more.
    picker.selectionDialog()->Destroy();
    int own = 0;
    for (int index = 0; index < 8; ++index) {
        const vork::String name = ShiftLightSetup::autoShiftLightName(index);
        SCOPED_TRACE(vork::toUtf8(name));
        vork::GuardedPtr<Channel> light = f.doc->setup().channelGuardByName(name, 0);
        ASSERT_TRUE(light) << "populated";
        ++own;
        // rfind(name, 0) gives 0 only when the text begins with the name, so a listed entry that
        // adds something after a light's name counts as offered too.
        for (const std::vector<std::string>* names : { &offered, &listed })
            for (const std::string& n : *names)
                EXPECT_NE(n.rfind(vork::toUtf8(name), 0), 0u) << n << " is offered";
        // Taken afresh for each light, so that a write caused by one does not also fail the lights
        // after it.
        const int before = f.doc->steps();
        picker.setChannel(light);
        EXPECT_EQ(f.doc->steps(), before) << "nothing written";
        EXPECT_EQ(lights.lightSource(0), AlarmDocument::itemOf(rpm));
        EXPECT_EQ(pickedItem(picker), AlarmDocument::itemOf(rpm)) << "the picker shows the lights' source again";
    }
    EXPECT_EQ(own, 8);
    // Letter case does not matter, but the name has to be complete: the bare prefix, a light
    // number of 9 and an alarm LED without its side are all ordinary names.
    for (const char* other : { "auto_shift_light_3", "ALARM LED LEFT", "Alarm LED Right" })
        EXPECT_TRUE(ShiftLightSetup::isOwnChannelName(vork::String(other))) << other;
    for (const char* other : { "RPM", "Auto_Shift_Light_", "Auto_Shift_Light_9", "Alarm LED" })
        EXPECT_FALSE(ShiftLightSetup::isOwnChannelName(vork::String(other))) << other;
}

TEST(ShiftLightSetupPanel, ARefreshFillingThePickerWritesNothing)
{
    ShiftFrame f;
    UnifiedChannel& rpm = f.doc->output("RPM");
    UnifiedChannel& speed = f.doc->output("Road speed");
    ShiftLightSetup& lights = f.doc->setup().shiftLightSetup();
    alarmtest::edit(f.doc->setup(), [&] { lights.setShiftLight(0, 5000, AlarmDocument::itemOf(rpm).get()); });
    f.open();
    // Fixes the starting point, so that the picker's move to the other channel further down is a
    // real change.
    ASSERT_EQ(pickedItem(*f.panel->channelPicker()), AlarmDocument::itemOf(rpm));
    // a change from elsewhere: the next cycle moves the picker, which must not write back
    alarmtest::edit(f.doc->setup(), [&] { lights.setShiftLight(0, 5100, AlarmDocument::itemOf(speed).get()); });
    const int before = f.doc->steps();
    // The refresh changes the picker's channel from one output to another, the same change that
    // writes a step when a user picks it. The step count and the pending flag show that the page
    // tells the two apart.
    f.cycle();
    EXPECT_EQ(pickedItem(*f.panel->channelPicker()), AlarmDocument::itemOf(speed));
    EXPECT_EQ(f.doc->steps(), before);
    EXPECT_FALSE(f.panel->refreshPending());
    EXPECT_EQ(f.panel->startValue()->value(), 5100);
}

TEST(ShiftLightSetupPanel, AClosedSetupIsNoLongerWatched)
{
    ShiftFrame f;
    f.open();
    std::shared_ptr<SetupModel> old = f.doc->shared();
    f.panel->setSetup({});
    // Were the page still listening to the old setup, this edit would leave a refresh pending. A
    // null source is enough here, as only the change itself matters.
    alarmtest::edit(*old, [&] { old->shiftLightSetup().setShiftLight(0, 4000, nullptr); });
    EXPECT_FALSE(f.panel->refreshPending());
    const int before = f.doc->steps();
    // With no setup behind the page the button has to do nothing, and must not reach for the setup
    // it showed before.
    f.panel->populateButton()->SendClick();
    EXPECT_EQ(f.doc->steps(), before);
}

// A setup opened for a preview has no shift lights: the page shows the defaults and the button does
// nothing.
TEST(ShiftLightSetupPanel, ASetupWithoutShiftLightsIsNotPopulated)
{
    const vork::String path = vork::fromNativePath(qor::testing::scratchFolder() / "preview.qorvx7");
    ASSERT_TRUE(SetupModel::createNew(8)->saveAs(path));
    std::shared_ptr<SetupModel> preview = SetupModel::openForPreview(path);
    ASSERT_TRUE(preview);
    // Pins down the condition the test is about: asking a preview for its shift lights throws, so
    // the page has to cope with that both when it fills and when the button is pressed.
    EXPECT_ANY_THROW(preview->shiftLightSetup());
    ShiftFrame f;
    // The preview goes straight to the panel in place of open(), so the values below are those of
    // a page showing the preview.
    f.panel->setSetup(preview);
    EXPECT_EQ(f.panel->startValue()->value(), 8000);
    EXPECT_EQ(f.panel->incrementValue()->value(), 100);
    EXPECT_NO_THROW(f.panel->populateButton()->SendClick());
    f.panel->setSetup({});
}

} // namespace
