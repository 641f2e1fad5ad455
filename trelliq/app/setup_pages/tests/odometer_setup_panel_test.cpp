// The speed and odometer page: input 1 of the two predefined channels shown and written, one undo
// step per changed input, nothing on display models without the feature.
#include "trelliq/app/setup_pages/odometer_setup_panel.h"

#include <gtest/gtest.h>

#include "panel_frame.h"
#include "testing/layout_table.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/base/exception.h"

namespace {

using alarmtest::AlarmDocument;
using OdometerFrame = setupgui::PanelFrame<OdometerSetupPanel>;

/// The predefined channel; made as a plain output when the new setup lacks it.
UnifiedChannel& predefinedChannel(AlarmDocument& doc, const char* name)
{
    // The lookup comes first because some new setups already carry the channel; making another
    // output under the same name would leave the page and the test working on different channels.
    if (UnifiedChannel* found = doc.setup().channelModel().findByName(vork::String(name)))
        return *found;
    return doc.output(name);
}

// The tests compare channels by address, so a channel that stands for a unified one is resolved to
// it first. Null gives null, which makes a comparison fail instead of crashing.
Channel* unifiedOf(const vork::GuardedPtr<Channel>& channel)
{
    if (!channel)
        return nullptr;
    vork::GuardedPtr<Channel> unified = channel->getUnifiedChannel();
    // A channel that names no unified channel counts as its own.
    return unified ? unified.get() : channel.get();
}

TEST(OdometerSetupPanel, ShowsTheInputsOfBothChannels)
{
    OdometerFrame f;
    UnifiedChannel& speed = predefinedChannel(*f.doc, "Speed Input");
    UnifiedChannel& odometer = predefinedChannel(*f.doc, "Odometer");
    UnifiedChannel& wheel = f.doc->output("Wheel speed");
    // The odometer is fed by the speed channel and not by the wheel, so the two pickers must show
    // different channels and a page that mixed them up would fail.
    alarmtest::edit(f.doc->setup(), [&] {
        speed.setSource(1, vork::GuardedPtr<Channel>(&wheel));
        odometer.setSource(1, vork::GuardedPtr<Channel>(&speed));
    });
    f.open();
    EXPECT_EQ(unifiedOf(f.panel->speedInputPicker()->channel()), &wheel);
    EXPECT_EQ(unifiedOf(f.panel->odometerSpeedPicker()->channel()), &speed);
    EXPECT_TRUE(f.panel->speedInputPicker()->model());

    // a change from elsewhere shows after the next cycle and writes nothing back
    UnifiedChannel& other = f.doc->output("GPS speed");
    alarmtest::edit(f.doc->setup(), [&] { speed.setSource(1, vork::GuardedPtr<Channel>(&other)); });
    // Counted after the edit, which adds a step of its own, and before the cycle, so a write made
    // by the refresh would show as a difference.
    const int before = f.doc->steps();
    f.cycle();
    EXPECT_EQ(unifiedOf(f.panel->speedInputPicker()->channel()), &other);
    EXPECT_EQ(f.doc->steps(), before);
}

// One row per picker: speedPicker selects the picker to operate, step is the undo text expected
// from it, and name ends up in the test's name.
struct PickCase
{
    const char* name;
    bool speedPicker;
    const char* step;
};

class OdometerPick : public ::testing::TestWithParam<PickCase>
{
};

TEST_P(OdometerPick, OnlyTheChangedInputIsWrittenInOneStep)
{
    const PickCase& c = GetParam();
    OdometerFrame f;
    UnifiedChannel& speed = predefinedChannel(*f.doc, "Speed Input");
    UnifiedChannel& odometer = predefinedChannel(*f.doc, "Odometer");
    UnifiedChannel& wheel = f.doc->output("Wheel speed");
    UnifiedChannel& gps = f.doc->output("GPS speed");
    // Both inputs start on the same channel, so the untouched one still reading wheel at the end
    // shows that the pick did not spill over.
    alarmtest::edit(f.doc->setup(), [&] {
        speed.setSource(1, vork::GuardedPtr<Channel>(&wheel));
        odometer.setSource(1, vork::GuardedPtr<Channel>(&wheel));
    });
    f.open();
    ChannelPicker* picker = c.speedPicker ? f.panel->speedInputPicker() : f.panel->odometerSpeedPicker();
    UnifiedChannel& changed = c.speedPicker ? speed : odometer;
    UnifiedChannel& kept = c.speedPicker ? odometer : speed;

    const int before = f.doc->steps();
    // With n steps before, picking wheel again leaves n, picking gps gives n + 1 and clearing
    // gives n + 2.
    picker->setChannel(vork::GuardedPtr<Channel>(&wheel)); // already the input
    EXPECT_EQ(f.doc->steps(), before);
    picker->setChannel(vork::GuardedPtr<Channel>(&gps));
    EXPECT_EQ(f.doc->steps(), before + 1);
    EXPECT_EQ(f.doc->lastStep(), c.step);
    EXPECT_EQ(unifiedOf(changed.getSource(1)), &gps);
    EXPECT_EQ(unifiedOf(kept.getSource(1)), &wheel);

    // Clearing is a change like any other: it takes its own step and leaves input 1 empty.
    picker->clearChannel();
    EXPECT_EQ(f.doc->steps(), before + 2);
    EXPECT_FALSE(changed.getSource(1));
}

// The last argument names the cases by their word instead of their index, giving
// OnlyTheChangedInputIsWrittenInOneStep/speed and /odometer. GoogleTest needs these names unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pickers, OdometerPick,
    ::testing::Values(PickCase { "speed", true, "Change speed setup" }, PickCase { "odometer", false, "Change odometer setup" }),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// Searches direct children only and returns the first match, or null. Pickers are passed over, so
// a picker whose own label equals the text is not taken for the caption beside it.
wxWindow* childLabelled(wxWindow& page, const char* text)
{
    for (wxWindow* child : page.GetChildren())
        if (child->GetLabel() == text && !dynamic_cast<ChannelPicker*>(child))
            return child;
    return nullptr;
}

TEST(OdometerSetupPanel, EachDividerOverItsLabelAndPickerWithThePickersToTheRightEdge)
{
    OdometerFrame f;
    // Both channels have to exist before open(), because on this display model the page throws
    // when a predefined one is missing.
    predefinedChannel(*f.doc, "Speed Input");
    predefinedChannel(*f.doc, "Odometer");
    f.open();
    f.frame->Layout();
    const struct
    {
        const char* divider;
        const char* label;
        ChannelPicker* picker;
    } groups[] = {
        { "Speed Setup", "Speed Input", f.panel->speedInputPicker() },
        { "Odometer Setup", "Odometer Speed Input", f.panel->odometerSpeedPicker() },
    };
    // Starts at -1 so that a first divider at y = 0 still passes; in the second round it holds the
    // bottom of the speed picker, which the odometer divider must lie below.
    int previousBottom = -1;
    for (const auto& group : groups) {
        SCOPED_TRACE(group.divider);
        wxWindow* divider = childLabelled(*f.panel, group.divider);
        wxWindow* label = childLabelled(*f.panel, group.label);
        // Stops the test here when a label is not found, since both pointers are dereferenced
        // next.
        ASSERT_TRUE(divider && label);
        const wxRect line = divider->GetRect();
        const wxRect text = label->GetRect();
        const wxRect box = group.picker->GetRect();
        EXPECT_GT(line.y, previousBottom);
        EXPECT_GT(box.y, line.GetBottom()) << "the picker under its divider";
        // Less than one picker height between divider and picker leaves no room for another row of
        // that height.
        EXPECT_LT(box.y - line.GetBottom(), box.height) << "in the next row";
        previousBottom = box.GetBottom();
        // Halving whole pixels drops the remainder, so centres may differ by one: heights 15 and
        // 24 halve to 7 and 12, not 7.5 and 12.
        EXPECT_NEAR(text.y + text.height / 2, box.y + box.height / 2, 1) << "the label beside its picker";
        EXPECT_EQ(text.x, line.x) << "the divider spans both columns";
        EXPECT_LT(text.GetRight(), box.x);
        EXPECT_EQ(box.GetRight(), line.GetRight()) << "the picker takes the rest of the width";
        // Trivially true in the first round; in the second it holds both pickers to the same left
        // edge.
        EXPECT_EQ(box.x, f.panel->speedInputPicker()->GetRect().x);
    }
    // an empty row parts the two groups
    const int gap = childLabelled(*f.panel, "Odometer Setup")->GetRect().y
        - f.panel->speedInputPicker()->GetRect().GetBottom();
    const int speedDividerBottom = childLabelled(*f.panel, "Speed Setup")->GetRect().GetBottom();
    const int rowGap = f.panel->speedInputPicker()->GetRect().y - speedDividerBottom;
    // The distance between groups is measured against the one inside a group, so no pixel size is
    // fixed: with 5 pixels from divider to picker, the gap has to be at least 11.
    EXPECT_GT(gap, 2 * rowGap);
}

// the page as a person sees it with both inputs set
TEST(OdometerSetupPanel, LayoutTable)
{
    OdometerFrame f;
    UnifiedChannel& speed = predefinedChannel(*f.doc, "Speed Input");
    UnifiedChannel& odometer = predefinedChannel(*f.doc, "Odometer");
    UnifiedChannel& wheel = f.doc->output("Wheel speed");
    alarmtest::edit(f.doc->setup(), [&] {
        speed.setSource(1, vork::GuardedPtr<Channel>(&wheel));
        odometer.setSource(1, vork::GuardedPtr<Channel>(&speed));
    });
    f.open();
    // The path is joined from adjacent string literals, so QOR_TEST_DATA has to be a literal
    // itself.
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/odometer_setup_panel.txt"));
}

TEST(OdometerSetupPanel, ShowsChannelOnlyForTheTwoChannels)
{
    OdometerFrame f;
    UnifiedChannel& speed = predefinedChannel(*f.doc, "Speed Input");
    UnifiedChannel& odometer = predefinedChannel(*f.doc, "Odometer");
    UnifiedChannel& wheel = f.doc->output("Wheel speed");
    f.open();
    EXPECT_TRUE(f.panel->showsChannel(*AlarmDocument::itemOf(speed)));
    EXPECT_TRUE(f.panel->showsChannel(*AlarmDocument::itemOf(odometer)));
    // An ordinary output and the root item are both refused, so the answer depends on the item and
    // is not simply true while a setup is open.
    EXPECT_FALSE(f.panel->showsChannel(*AlarmDocument::itemOf(wheel)));
    EXPECT_FALSE(f.panel->showsChannel(*f.doc->setup().rootItem()));
}

TEST(OdometerSetupPanel, WithoutTheFeatureNothingIsOffered)
{
    OdometerFrame f(6); // a display model without an odometer
    // Neither predefined channel is made here, and open() must still not throw: without the
    // feature their absence is no error.
    UnifiedChannel& wheel = f.doc->output("Wheel speed");
    f.open();
    EXPECT_FALSE(f.panel->speedInputPicker()->model());
    EXPECT_FALSE(f.panel->odometerSpeedPicker()->model());
    EXPECT_FALSE(f.panel->speedInputChannel());
    EXPECT_FALSE(f.panel->odometerChannel());
    EXPECT_FALSE(f.panel->showsChannel(*AlarmDocument::itemOf(wheel)));
    EXPECT_FALSE(f.panel->showsChannel(*f.doc->setup().rootItem()));
    const int before = f.doc->steps();
    // The picker has no model, but a channel can still be set by code; neither that nor an
    // explicit refresh may reach the setup.
    f.panel->speedInputPicker()->setChannel(vork::GuardedPtr<Channel>(&wheel));
    f.panel->refresh();
    EXPECT_EQ(f.doc->steps(), before);
}

TEST(OdometerSetupPanel, OnADisplayThatDoesNotComputeDistanceThePickMakesTheChannel)
{
    // This display model has the feature, yet absent channels are accepted, unlike on the frame's
    // default model, where the page throws.
    OdometerFrame f(2);
    UnifiedChannel& wheel = f.doc->output("Wheel speed");
    f.open();
    ASSERT_TRUE(f.panel->speedInputPicker()->model()) << "the display has an odometer";
    EXPECT_FALSE(f.panel->speedInputChannel()) << "none yet, and no error";
    EXPECT_FALSE(f.panel->odometerChannel());
    EXPECT_FALSE(f.panel->showsChannel(*AlarmDocument::itemOf(wheel)));
    const int before = f.doc->steps();
    f.panel->odometerSpeedPicker()->setChannel(vork::GuardedPtr<Channel>(&wheel));
    // Making the channel and setting its input share one step, so a single undo covers both.
    EXPECT_EQ(f.doc->steps(), before + 1);
    EXPECT_EQ(f.doc->lastStep(), "Change odometer setup");
    UnifiedChannel* odometer = f.doc->setup().channelModel().findByName(vork::String("Odometer"));
    ASSERT_TRUE(odometer) << "made with its input";
    SetupItemPtr made = AlarmDocument::itemOf(*odometer);
    EXPECT_EQ(made->getValueT<std::uint16_t>(VID_OUTPUT_TYPE, 0), 1) << "a plain output channel";
    EXPECT_FALSE(made->hasReference(65)) << "with no source item of its own";
    EXPECT_EQ(unifiedOf(odometer->getSource(1)), &wheel);
    EXPECT_FALSE(f.doc->setup().channelModel().findByName(vork::String("Speed Input"))) << "the other one waits";
    EXPECT_EQ(unifiedOf(f.panel->odometerChannel()), odometer);
    EXPECT_TRUE(f.panel->showsChannel(*AlarmDocument::itemOf(*odometer)));
    // The speed channel still does not exist, and an empty pick must not create it just to clear
    // its input.
    f.panel->speedInputPicker()->clearChannel();
    EXPECT_EQ(f.doc->steps(), before + 1) << "clearing an input that is not there writes nothing";
}

TEST(OdometerSetupPanel, AMissingPredefinedChannelIsAnInternalError)
{
    OdometerFrame f;
    // The error can only be provoked when the channel is absent, so the test steps aside for
    // setups that bring it along.
    if (f.doc->setup().channelModel().findByName(vork::String("Speed Input")))
        GTEST_SKIP() << "new setups of this model carry the channel";
    const int before = f.doc->steps();
    EXPECT_THROW(f.panel->setSetup(f.doc->shared()), vork::InternalException);
    // The exception leaves setSetup halfway, and the updating flag must be back down by then; a
    // flag left up would outlast the failed call.
    EXPECT_FALSE(f.panel->updating());
    EXPECT_THROW(f.panel->speedInputChannel(), vork::InternalException);
    EXPECT_EQ(f.doc->steps(), before);
}

} // namespace
