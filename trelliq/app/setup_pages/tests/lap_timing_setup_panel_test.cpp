// The lap timing page: beacon or GPS mode, the beacon type enabled only in beacon mode, a clamped
// track width that is stored only once edited, the four inputs, and the page enabled with a setup.
#include "trelliq/app/setup_pages/lap_timing_setup_panel.h"

#include <gtest/gtest.h>

#include "panel_frame.h"
#include "testing/layout_table.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/lap_timing_setup.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/radio_button.h"
#include "vork/widgets/spin_box.h"

namespace {

using alarmtest::AlarmDocument;
using LapFrame = setupgui::PanelFrame<LapTimingSetupPanel>;

// Finds the item that stores the lap mode, the track width and the input references 1 to 4. The
// result is null when the setup has no such item, so tests that depend on it assert it first.
SetupItemPtr collatorOf(AlarmDocument& doc)
{
    return doc.setup().setupItem()->findShallowUtf8(TID_OUTPUT, VID_NAME, "_LTM_DATA_COLLATOR_");
}

/// Selects the button and sends its command event, as a click does.
void choose(vork::gui::wx::RadioButton* button)
{
    // In wxWidgets, SetValue changes the button without sending a command event, so a page would
    // not hear of it; the event is therefore built and sent by hand. The value is set first so
    // that handlers already see the new state.
    button->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, button->GetId());
    click.SetEventObject(button);
    click.SetInt(1);
    button->GetEventHandler()->ProcessEvent(click);
}

// Null for an empty picker, otherwise the setup item of the picked channel, ready to compare with
// a stored reference.
SetupItemPtr lapPickedItem(ChannelPicker* picker)
{
    vork::GuardedPtr<Channel> channel = picker->channel();
    return channel ? AlarmDocument::itemOf(*channel) : SetupItemPtr();
}

TEST(LapTimingSetupPanel, WithoutAModeBeaconShowsAndTheFirstWriteStoresModeOne)
{
    LapFrame f;
    SetupItemPtr collator = collatorOf(*f.doc);
    ASSERT_TRUE(collator);
    // Removes the mode so that the page has to choose what to show; beacon mode is the expected
    // fallback.
    alarmtest::edit(f.doc->setup(), [&] { collator->deleteValue(VID_LAP_PREDICT_MODE); });
    f.open();
    EXPECT_TRUE(f.panel->beaconMode()->GetValue());
    EXPECT_FALSE(f.panel->gpsMode()->GetValue());
    // The casts give the list one element type. All three windows must be usable because beacon
    // mode is shown, even though no mode is stored.
    for (wxWindow* w : { static_cast<wxWindow*>(f.panel->beaconTypeDivider()), static_cast<wxWindow*>(f.panel->standardBeacon()),
             static_cast<wxWindow*>(f.panel->aimBeacon()) })
        EXPECT_TRUE(w->IsEnabled());
    EXPECT_TRUE(f.panel->standardBeacon()->GetValue());

    const int before = f.doc->steps();
    // The standard beacon was shown as chosen, so this is a real change of the beacon type. The
    // mode itself is not touched.
    choose(f.panel->aimBeacon());
    EXPECT_EQ(f.doc->steps(), before + 1);
    EXPECT_EQ(f.doc->lastStep(), "Change lap timing setup");
    // The shown mode is stored along with the beacon type: it was absent before and is 1 now. The
    // fallback of 0 passed here would reveal a missing value.
    EXPECT_EQ(collator->getValueT<std::uint8_t>(VID_LAP_PREDICT_MODE, 0), 1);
    // The beacon type is kept in the event manager item and the mode in the collator, yet both
    // writes belong to the single step counted above.
    EXPECT_EQ(f.panel->lapTiming().eventManagerItem()->getValueT<std::uint8_t>(VID_USE_AIM_BEACON, 0), 1);
}

// the page as a person sees it in beacon mode, and in GPS mode with the beacon type disabled
TEST(LapTimingSetupPanel, LayoutTable)
{
    LapFrame f;
    f.open();
    choose(f.panel->beaconMode());
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/lap_timing_setup_panel.txt"));
    choose(f.panel->gpsMode());
    // The beacon type controls are disabled by the refresh and not by the click, so the GPS table
    // is right only after a cycle.
    f.cycle();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/lap_timing_setup_panel_gps.txt"));
}

TEST(LapTimingSetupPanel, GpsDisablesTheBeaconTypeAndStoresModeThreeInOneStep)
{
    LapFrame f;
    f.open();
    SetupItemPtr collator = collatorOf(*f.doc);
    const int before = f.doc->steps();
    choose(f.panel->gpsMode());
    EXPECT_EQ(f.doc->steps(), before + 1);
    EXPECT_EQ(f.doc->lastStep(), "Change lap timing setup");
    EXPECT_EQ(collator->getValueT<std::uint8_t>(VID_LAP_PREDICT_MODE, 0), 3);
    // The write is immediate while the controls follow later: the refresh is pending until the
    // cycle has run, and only then are the enabled states worth checking.
    EXPECT_TRUE(f.panel->refreshPending());
    f.cycle();
    EXPECT_FALSE(f.panel->refreshPending());
    EXPECT_FALSE(f.panel->beaconTypeDivider()->IsEnabled());
    EXPECT_FALSE(f.panel->standardBeacon()->IsEnabled());
    EXPECT_FALSE(f.panel->aimBeacon()->IsEnabled());
    EXPECT_TRUE(f.panel->gpsMode()->GetValue());

    // undo from elsewhere brings beacon mode back after the next cycle
    f.doc->history().undo();
    f.cycle();
    EXPECT_TRUE(f.panel->beaconMode()->GetValue());
    EXPECT_TRUE(f.panel->aimBeacon()->IsEnabled());
    // Undo lowers the count again, so an equal count shows that the refresh after the undo wrote
    // nothing of its own.
    EXPECT_EQ(f.doc->steps(), before);
}

TEST(LapTimingSetupPanel, WithoutAStoredWidthTheFirstWriteStoresTheShownOne)
{
    LapFrame f;
    SetupItemPtr collator = collatorOf(*f.doc);
    ASSERT_TRUE(collator);
    // An absent width is a case of its own: the page shows the default, and the next write of any
    // control is expected to store it, unlike a width that is present but out of range.
    alarmtest::edit(f.doc->setup(), [&] { collator->deleteValue(VID_TRACK_WIDTH_M); });
    f.open();
    EXPECT_EQ(f.panel->trackWidth()->value(), LapTimingSetup::defaultTrackWidth);
    EXPECT_FALSE(collator->hasValue(VID_TRACK_WIDTH_M)) << "opening writes nothing";
    choose(f.panel->gpsMode());
    // The mode was clicked, not the width, yet the shown default is stored with it. The fallback
    // of -1 would show up if it were not.
    EXPECT_EQ(collator->getValueT<std::int32_t>(VID_TRACK_WIDTH_M, -1), LapTimingSetup::defaultTrackWidth);
}

// A stored width and what the box shows for it; the two differ when the stored one lies outside
// the range.
struct WidthCase
{
    const char* name;
    std::int32_t stored;
    int shown;
};

class LapTimingWidth : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P(LapTimingWidth, AnOutOfRangeWidthShowsClampedAndIsStoredOnlyWhenEdited)
{
    const WidthCase& c = GetParam();
    LapFrame f;
    SetupItemPtr collator = collatorOf(*f.doc);
    alarmtest::edit(f.doc->setup(), [&] { collator->insertValueT<std::int32_t>(VID_TRACK_WIDTH_M, c.stored); });
    f.open();
    EXPECT_EQ(f.panel->trackWidth()->value(), c.shown);
    // The stored number must survive opening: with 25000 stored the box shows 10000, but the setup
    // still holds 25000.
    EXPECT_EQ(collator->getValueT<std::int32_t>(VID_TRACK_WIDTH_M, -1), c.stored) << "opening writes nothing";

    // another control's write leaves the stored width alone
    choose(f.panel->gpsMode());
    // Here a present width is left as it is, while an absent one would have been filled in by the
    // same click.
    EXPECT_EQ(collator->getValueT<std::int32_t>(VID_TRACK_WIDTH_M, -1), c.stored);
    f.cycle();
    EXPECT_EQ(f.panel->trackWidth()->value(), c.shown);

    const int before = f.doc->steps();
    // 42 differs from the shown values 1, 10000 and 35, so it counts as an edit in all three
    // cases.
    f.panel->trackWidth()->setValue(42);
    EXPECT_EQ(f.doc->steps(), before + 1);
    EXPECT_EQ(collator->getValueT<std::int32_t>(VID_TRACK_WIDTH_M, -1), 42);
    // The 3 comes from the GPS click above; writing the width must not put the mode back.
    EXPECT_EQ(collator->getValueT<std::uint8_t>(VID_LAP_PREDICT_MODE, 0), 3) << "the mode stays";
}

// The cases cover both ends and the middle: 0 is raised to 1, 25000 is lowered to 10000, and 35
// passes unchanged.
INSTANTIATE_TEST_SUITE_P(Widths, LapTimingWidth,
    ::testing::Values(WidthCase { "zero", 0, 1 }, WidthCase { "above_range", 25000, 10000 },
        WidthCase { "in_range", 35, 35 }),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST(LapTimingSetupPanel, TheInputsShowAndAPickWritesAllFourReferences)
{
    LapFrame f;
    SetupItemPtr collator = collatorOf(*f.doc);
    // The order is that of references 1 to 4 and of the pickers array below, so names[i] belongs
    // to reference i + 1.
    const char* names[] = { "Speed Input", "GPSi_Longitude", "GPSi_Latitude", "GPSi_Course" };
    // Channels that already exist are not made a second time, as the later lookup by name expects
    // one item for each name.
    for (const char* name : names)
        if (!f.doc->setup().channelModel().findByName(vork::String(name)))
            f.doc->output(name);
    // a setup with no inputs set: showing it writes nothing (a new or opened setup stays
    // unmodified); the setup's own preparation gives it the default channels
    alarmtest::edit(f.doc->setup(), [&] {
        for (std::uint16_t rid = 1; rid <= 4; ++rid)
            if (collator->hasReference(rid))
                collator->removeReference(rid);
    });
    // Counted after the references were removed, so it isolates what opening the page does.
    const int shown = f.doc->steps();
    f.open();
    EXPECT_EQ(f.doc->steps(), shown);
    for (std::uint16_t rid = 1; rid <= 4; ++rid)
        EXPECT_FALSE(collator->hasReference(rid));
    alarmtest::edit(f.doc->setup(), [&] {
        // A short-lived helper is enough: setSetup writes the default references into the setup,
        // where they stay after the helper is gone. It runs inside an edit because it changes the
        // setup.
        LapTimingSetup preparation;
        preparation.setSetup(f.doc->shared());
    });
    // Called directly, so the pickers are filled at once without waiting for a cycle.
    f.panel->refresh();
    ChannelPicker* pickers[] = { f.panel->speedPicker(), f.panel->longitudePicker(), f.panel->latitudePicker(),
        f.panel->coursePicker() };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        SetupItemPtr expected = f.doc->setup().setupItem()->findShallowUtf8(TID_OUTPUT, VID_NAME, names[i]);
        ASSERT_TRUE(expected);
        EXPECT_EQ(lapPickedItem(pickers[i]), expected);
        // References count from 1 and the arrays from 0: speed, at index 0, is reference 1, and
        // course, at index 3, is reference 4.
        EXPECT_EQ(collator->getReference(static_cast<std::uint16_t>(i + 1)), expected);
    }

    UnifiedChannel& wheel = f.doc->output("Wheel speed");
    const int before = f.doc->steps();
    f.panel->speedPicker()->setChannel(vork::GuardedPtr<Channel>(&wheel));
    EXPECT_EQ(f.doc->steps(), before + 1);
    EXPECT_EQ(collator->getReference(1), AlarmDocument::itemOf(wheel));
    f.panel->coursePicker()->clearChannel();
    EXPECT_EQ(f.doc->steps(), before + 2);
    EXPECT_FALSE(collator->hasReference(4));
    // Clearing the course removes reference 4 alone; the latitude and longitude references must
    // not go with it.
    EXPECT_TRUE(collator->hasReference(2));
}

TEST(LapTimingSetupPanel, DisabledWithoutASetupAndEnabledAgainWithTheNext)
{
    LapFrame f;
    f.open();
    // An empty setup disables the page as a whole.
    f.panel->setSetup({});
    EXPECT_FALSE(f.panel->IsEnabled());
    // Declared after the frame and so destroyed before it, which is why the page is given an empty
    // setup at the end of the test.
    AlarmDocument next;
    f.panel->setSetup(next.shared());
    EXPECT_TRUE(f.panel->IsEnabled());
    // In wxWidgets, IsEnabled is also false when a parent is disabled, so these checks cover the
    // group and the picker together with everything above them.
    EXPECT_TRUE(f.panel->lowerGroup()->IsEnabled());
    EXPECT_TRUE(f.panel->speedPicker()->IsEnabled());
    // The page claims the collator of the setup it has now; the setup's root item is the
    // counterexample.
    EXPECT_TRUE(f.panel->showsChannel(*collatorOf(next)));
    EXPECT_FALSE(f.panel->showsChannel(*next.setup().setupItem()));
    // Makes the page let go of the second document while that document still exists.
    f.panel->setSetup({});
}

/// The label of the page's lower group with this text.
wxWindow* lapLabel(LapTimingSetupPanel& page, const char* text)
{
    // Pickers are skipped because a picker can carry a label equal to the searched text; the
    // caller wants the caption beside it. The first match wins, and null means there is none.
    for (wxWindow* child : page.lowerGroup()->GetChildren())
        if (child->GetLabel() == text && !dynamic_cast<ChannelPicker*>(child))
            return child;
    return nullptr;
}

TEST(LapTimingSetupPanel, RadioPairsShareTheirRowsAndTheGpsRowsFormTwoColumns)
{
    LapFrame f;
    f.open();
    // The rectangles below are read from the placed windows, so the layout has to run first.
    f.frame->Layout();
    const struct
    {
        const char* name;
        wxWindow* left;
        wxWindow* right;
    } pairs[] = {
        { "mode", f.panel->beaconMode(), f.panel->gpsMode() },
        { "beacon type", f.panel->standardBeacon(), f.panel->aimBeacon() },
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.name);
        const wxRect left = pair.left->GetRect();
        const wxRect right = pair.right->GetRect();
        // The tolerance of one pixel allows for a row of odd width, which cannot be split into
        // equal halves.
        EXPECT_NEAR(left.width, right.width, 1) << "each button takes half of the row";
        // GetRight() is the last pixel inside the rectangle, so a neighbour without a gap starts
        // one further: a button at x 0 with width 50 ends at 49 and the next begins at 50.
        EXPECT_EQ(right.x, left.GetRight() + 1);
    }
    EXPECT_EQ(f.panel->aimBeacon()->GetRect().GetRight(), f.panel->beaconTypeDivider()->GetRect().GetRight());

    const struct
    {
        const char* label;
        wxWindow* control;
    } rows[] = {
        { "Longitude", f.panel->longitudePicker() },
        { "Latitude", f.panel->latitudePicker() },
        { "Course", f.panel->coursePicker() },
        { "Track Width [m]", f.panel->trackWidth() },
    };
    // Starts at the speed picker, so the first row of the loop must lie below it; each later row
    // is then compared with the one before.
    int previousBottom = f.panel->speedPicker()->GetRect().GetBottom();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        wxWindow* label = lapLabel(*f.panel, row.label);
        ASSERT_TRUE(label);
        const wxRect box = row.control->GetRect();
        const wxRect text = label->GetRect();
        EXPECT_GT(box.y, previousBottom) << "one row under the other";
        previousBottom = box.GetBottom();
        // Compares the vertical centres, as label and control may differ in height. Halving whole
        // numbers can lose a pixel, hence the tolerance.
        EXPECT_NEAR(text.y + text.height / 2, box.y + box.height / 2, 1) << "the label beside its control";
        EXPECT_LT(text.GetRight(), box.x);
        EXPECT_EQ(text.x, f.panel->beaconTypeDivider()->GetRect().x);
        EXPECT_EQ(box.x, f.panel->longitudePicker()->GetRect().x) << "the controls share the second column";
        EXPECT_EQ(box.GetRight(), f.panel->beaconTypeDivider()->GetRect().GetRight())
            << "the second column takes the rest of the width";
    }
}

TEST(LapTimingSetupPanel, WithoutTheFeatureNothingIsWrittenOrShownAsItsChannel)
{
    // Builds the frame for a display without lap timing, which the assertion on the next line
    // confirms; the rest of the test depends on it.
    LapFrame f(6);
    ASSERT_FALSE(f.doc->setup().displayModel().hasLapTiming());
    // Counted before open(), so opening, both changes and any refresh between them are all covered
    // by the comparison below.
    const int before = f.doc->steps();
    f.open();
    EXPECT_TRUE(f.panel->beaconMode()->GetValue());
    EXPECT_EQ(f.panel->trackWidth()->value(), 10);
    choose(f.panel->gpsMode());
    f.panel->trackWidth()->setValue(30);
    EXPECT_EQ(f.doc->steps(), before);
    // A null collator shows that neither the refresh nor the edits created the missing item just
    // to have a place for their values.
    EXPECT_FALSE(collatorOf(*f.doc)) << "refreshing made the lap timing items";
    EXPECT_FALSE(f.panel->showsChannel(*f.doc->setup().setupItem()));
}

} // namespace
