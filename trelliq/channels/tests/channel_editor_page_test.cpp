// The page base and the sensor type selector: the watch on the sensor item and the channel's
// removal, unsharing a sensor, and the selector's buttons and signal.
#include "trelliq/channels/channel_editor_page.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/channels/channel_sensor_type_selector.h"
#include "trelliq/display/display_model.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/widgets/radio_button.h"

namespace {

using editortest::Fixture;

// Stands in for a real page so that calls can be counted. Both overrides are virtual calls made by
// the base, so the counters show how often the base reacted, while its own bookkeeping of channel
// and sensor item stays in use.
struct CountingPage : ChannelEditorPage
{
    using ChannelEditorPage::ChannelEditorPage;
    // Counts only and does not call the base, so nothing is drawn or reloaded here.
    void refresh() override { ++refreshes; }
    void onChannelRemoved(Channel& channel) override
    {
        ++removals;
        // The base must still run: it is what empties the page, and the tests read channel() and
        // sensorItem() after a removal.
        ChannelEditorPage::onChannelRemoved(channel);
    }
    int refreshes = 0;
    int removals = 0;
};

// Changes the sensor in an undo step of its own. The scope ends on return, so the step is closed
// before the caller flushes the node events.
void writeMultiplier(Setup& setup, SetupItem& sensor, double value)
{
    SetupUndoScope scope(setup, L"test");
    sensor.insertValueT<double>(VID_MULTIPLIER, value);
}

// Each setChannel refreshes, even for the channel already shown, hence 2 after two calls. The
// listener and the removal slot must not pile up in the same way: a second registration would turn
// the counts of 1 below into 2.
TEST(ChannelEditorPage, SettingTheSameChannelAgainWatchesOnce)
{
    Fixture f;
    UnifiedChannel* a = f.add(L"A");
    a->setSensorType(TID_SCALAR);
    auto* page = new CountingPage(f.frame);
    page->setChannel(f.guard(a));
    page->setChannel(f.guard(a));
    ASSERT_TRUE(page->sensorItem());
    EXPECT_EQ(page->refreshes, 2);
    // Starts again from zero so that only the write below is counted.
    page->refreshes = 0;
    writeMultiplier(*f.doc.setup, *page->sensorItem(), 3);
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(page->refreshes, 1); // one listener
    EXPECT_EQ(page->channelFilter(), 1024u);
    EXPECT_EQ(page->channelName(), L"A");

    a->remove();
    EXPECT_EQ(page->removals, 1); // one removal slot
    EXPECT_FALSE(page->channel());
    EXPECT_FALSE(page->sensorItem());
}

// Here the removal goes through the setup itself, and the page's handler is not reached for a
// channel it does not show. An empty channel is a valid argument: it refreshes once and leaves the
// name empty and the sensor and input null.
TEST(ChannelEditorPage, EmptyChannelAndOtherChannelsRemoval)
{
    Fixture f;
    UnifiedChannel* a = f.add(L"A");
    UnifiedChannel* b = f.add(L"B");
    a->setSensorType(TID_SCALAR);
    auto* page = new CountingPage(f.frame);
    page->setChannel(f.guard(a));
    b->remove();
    EXPECT_EQ(page->removals, 0);
    EXPECT_EQ(page->channel(), static_cast<Channel*>(a));
    const int before = page->refreshes;
    page->setChannel({});
    EXPECT_EQ(page->refreshes, before + 1);
    EXPECT_FALSE(page->sensorItem());
    EXPECT_EQ(page->channelName(), vork::String());
    EXPECT_FALSE(page->inputChannel());
}

// The removal of its own channel empties the page; told of another channel's removal it keeps its own.
TEST(ChannelEditorPage, OnlyItsOwnChannelsRemovalEmptiesIt)
{
    Fixture f;
    UnifiedChannel* a = f.add(L"A");
    UnifiedChannel* b = f.add(L"B");
    a->setSensorType(TID_SCALAR);
    auto* page = new CountingPage(f.frame);
    page->setChannel(f.guard(a));
    // The handler is called directly, with both channels still in the setup, so the result depends
    // only on the base comparing the argument with its own channel.
    page->onChannelRemoved(*b);
    EXPECT_EQ(page->channel(), static_cast<Channel*>(a));
    EXPECT_TRUE(page->sensorItem());
    page->onChannelRemoved(*a);
    EXPECT_FALSE(page->channel());
    EXPECT_FALSE(page->sensorItem());
    EXPECT_EQ(page->channelName(), vork::String());
}

TEST(ChannelEditorPage, TheInputIsTheChannelsPrimarySource)
{
    Fixture f;
    UnifiedChannel* a = f.add(L"A");
    UnifiedChannel* b = f.add(L"B");
    a->setSensorType(TID_SCALAR);
    a->setPrimarySource(f.guard(b));
    // Without this check the comparison of the two inputs below would also pass if both were null.
    ASSERT_TRUE(a->getSource(1));
    auto* page = new CountingPage(f.frame);
    page->setChannel(f.guard(a));
    EXPECT_EQ(page->inputChannel().get(), a->getSource(1).get());
    EXPECT_EQ(page->inputName(), a->getSourceDisplayName());
    // Two empty names would be equal too, so the name must also have text.
    EXPECT_FALSE(page->inputName().empty());
}

TEST(ChannelEditorPage, RemovalOfTheWatchedItemStopsTheWatch)
{
    Fixture f;
    UnifiedChannel* a = f.add(L"A");
    SetupItemPtr first = a->setSensorType(TID_SCALAR);
    auto* page = new CountingPage(f.frame);
    page->setChannel(f.guard(a));
    ASSERT_EQ(page->sensorItem().get(), first.get());
    const int before = page->refreshes;
    // The event is made by hand and the item is not taken out of the setup, so this tests the
    // page's reaction to the flag alone: one refresh, and the sensor item is let go.
    page->onNodeEvent(SetupNodeEvent(first.get(), NodeRemoved));
    EXPECT_EQ(page->refreshes, before + 1);
    EXPECT_FALSE(page->sensorItem());
    EXPECT_EQ(page->channel(), static_cast<Channel*>(a)); // keeps the channel
    // Another item's removal event only refreshes.
    SetupItemPtr second = a->setSensorType(TID_FUNCTION);
    page->onNodeEvent(SetupNodeEvent(first.get(), NodeRemoved | NodeValueChanged));
    // Setting the channel the page already has still looks up its sensor anew, which must now be
    // the second item.
    page->setChannel(f.guard(a));
    EXPECT_EQ(page->sensorItem().get(), second.get());
}

// Unsharing is refused for a sensor marked automatic, and also for one that is not automatic but
// has a single referrer. A refusal returns false and must leave no undo step behind.
TEST(ChannelEditorPage, UnshareSensorRefusals)
{
    Fixture f;
    UnifiedChannel* a = f.add(L"A");
    SetupItemPtr sensor = a->setSensorType(TID_SCALAR);
    auto* page = new CountingPage(f.frame);
    page->setChannel(f.guard(a));
    struct Case
    {
        const char* name;
        std::uint8_t automatic;
    };
    for (const Case& c : { Case { "automatic", 1 }, Case { "one referrer", 0 } }) {
        SCOPED_TRACE(c.name);
        {
            SetupUndoScope scope(*f.doc.setup, L"prepare");
            sensor->insertValueT<std::uint8_t>(VID_AUTO, c.automatic);
        }
        // Read after the scope above has closed, so the preparing step is not counted.
        const int commands = f.commands();
        EXPECT_FALSE(page->unshareSensor(*f.doc.setup->setupItem()));
        EXPECT_EQ(f.commands(), commands);
    }
    // a page showing no channel has no sensor to unshare
    auto* empty = new CountingPage(f.frame);
    const int commands = f.commands();
    EXPECT_FALSE(empty->unshareSensor(*f.doc.setup->setupItem()));
    EXPECT_EQ(f.commands(), commands);
}

// A sensor two channels share is unshared: the owner gets a copy of its own, in one step.
TEST(ChannelEditorPage, UnshareSensorOfTwoChannels)
{
    Fixture f;
    UnifiedChannel* a = f.add(L"A");
    f.add(L"B");
    SetupItemPtr sensor = a->setSensorType(TID_SCALAR);
    SetupItemPtr b = f.doc.setup->setupItem()->findShallowUtf8(TID_OUTPUT, VID_NAME, "B");
    ASSERT_TRUE(b);
    {
        SetupUndoScope scope(*f.doc.setup, L"share");
        // An automatic sensor would be refused, so the mark is cleared before sharing.
        sensor->insertValueT<std::uint8_t>(VID_AUTO, 0);
        // Slot 65 holds a channel item's sensor; pointing it at A's sensor gives that sensor its
        // second referrer.
        b->setReference(65, sensor.get());
    }
    auto* page = new CountingPage(f.frame);
    page->setChannel(f.guard(a));
    const int commands = f.commands();
    // The page shows A but the owner passed is B, so it is B's reference that moves to the copy.
    EXPECT_TRUE(page->unshareSensor(*b));
    EXPECT_EQ(f.commands(), commands + 1);
    ASSERT_TRUE(b->getReference(65));
    EXPECT_NE(b->getReference(65), sensor);
    EXPECT_EQ(b->getReference(65)->tid(), TID_SCALAR);
    // the copy is the owner's own: made automatically, under a name of its own, after the others
    SetupItemPtr copy = b->getReference(65);
    // The fallback of 9 is neither 0 nor 1, so a missing value fails the check instead of passing
    // as one of them.
    EXPECT_EQ(copy->getValueT<std::uint8_t>(VID_AUTO, 9), 1);
    EXPECT_EQ(sensor->getValueT<std::uint8_t>(VID_AUTO, 9), 0);
    EXPECT_NE(copy->getString(VID_NAME), sensor->getString(VID_NAME));
    // The index counts among items of the same type: with two scalars the copy stands at index 1.
    EXPECT_EQ(copy->index(), f.doc.setup->setupItem()->childCount(TID_SCALAR) - 1);
    EXPECT_EQ(a->getMainChannel()->item()->getReference(65), sensor) << "the page's channel keeps the shared one";
}

// Text needs TID_BIT_STRING: refused with the first set, accepted with the second. Linear and
// NonLinear pass even with the second set, which has neither TID_SCALAR nor TID_FUNCTION.
// IfChannel and Freeze are refused with both.
TEST(ChannelSensorTypeSelector, StorableKinds)
{
    const std::set<std::uint16_t> noText { TID_SCALAR, TID_FUNCTION, TID_SENSOR_LIBRARY, TID_MATHS };
    const std::set<std::uint16_t> everything { TID_BIT_STRING, TID_SENSOR_LIBRARY, TID_MATHS };
    struct Case
    {
        SensorKind kind;
        bool withoutText;
        bool withAll;
    };
    const Case cases[] = {
        { SensorKind::None, true, true },
        { SensorKind::Linear, true, true },
        { SensorKind::NonLinear, true, true },
        { SensorKind::Filter, true, true },
        { SensorKind::Library, true, true },
        { SensorKind::Text, false, true },
        { SensorKind::Math, true, true },
        { SensorKind::IfChannel, false, false },
        { SensorKind::Freeze, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(sensorKindStorable(c.kind, noText), c.withoutText);
        EXPECT_EQ(sensorKindStorable(c.kind, everything), c.withAll);
    }
    // Both sets above contain TID_MATHS, so only this line shows Math being refused.
    EXPECT_FALSE(sensorKindStorable(SensorKind::Math, { TID_SCALAR }));
}

TEST(ChannelSensorTypeSelector, ButtonsAndSignal)
{
    Fixture f;
    auto* selector = new ChannelSensorTypeSelector(f.frame);
    f.host(selector, "channel_type_selector");
    std::vector<SensorKind> seen;
    selector->typeChanged.connect(selector, [&](SensorKind k) { seen.push_back(k); });
    EXPECT_EQ(selector->selectedType(), SensorKind::Linear);
    selector->setSelectedType(SensorKind::Library);
    EXPECT_EQ(selector->selectedType(), SensorKind::Library);
    selector->setSelectedType(SensorKind::IfChannel); // no button: stays
    EXPECT_EQ(selector->selectedType(), SensorKind::Library);
    EXPECT_TRUE(seen.empty()); // selecting by code emits nothing

    // A click emits the kind.
    selector->button(SensorKind::NonLinear)->SetValue(true);
    // Setting a radio button's value in code sends no event in wxWidgets, so the click is built by
    // hand and passed to the button's handler.
    wxCommandEvent click(wxEVT_RADIOBUTTON, selector->button(SensorKind::NonLinear)->GetId());
    click.SetEventObject(selector->button(SensorKind::NonLinear));
    selector->button(SensorKind::NonLinear)->GetEventHandler()->ProcessEvent(click);
    // Compares the whole list, so a second emission for one click would fail as well.
    EXPECT_EQ(seen, std::vector<SensorKind> { SensorKind::NonLinear });

    // A display model without maths hides that button; the setup gone, nothing is available.
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    ASSERT_EQ(setup->displayModel().sourceTypes.count(TID_MATHS), 0u);
    selector->setSetup(setup);
    EXPECT_FALSE(selector->button(SensorKind::Math)->IsShown());
    EXPECT_TRUE(selector->button(SensorKind::Text)->IsShown());
    EXPECT_TRUE(selector->isAvailable(SensorKind::None));
    // Drops the test's own pointer. The selector must not keep the setup alive, or None would
    // still be available as it was just before.
    setup.reset();
    EXPECT_FALSE(selector->isAvailable(SensorKind::None));
    EXPECT_FALSE(selector->isAvailable(SensorKind::Linear));
}

// Where the model has no maths the selector says so in place of the button; a model with maths shows
// the button and no note.
TEST(ChannelSensorTypeSelector, AModelWithoutMathsSaysWhyThereIsNoMathsButton)
{
    Fixture f;
    auto* selector = new ChannelSensorTypeSelector(f.frame);
    f.host(selector, "channel_type_selector_maths");
    struct Case
    {
        std::int16_t model;
        bool maths;
    };
    // Model 8 comes twice, around model 4, so the note is checked both when it goes away and when
    // it comes back.
    for (const Case c : { Case { 8, false }, Case { 4, true }, Case { 8, false } }) {
        SCOPED_TRACE(c.model);
        std::shared_ptr<SetupModel> setup = SetupModel::createNew(c.model);
        selector->setSetup(setup);
        EXPECT_EQ(selector->button(SensorKind::Math)->IsShown(), c.maths);
        EXPECT_EQ(selector->mathNote()->IsShown(), !c.maths);
        const std::string note = selector->mathNote()->GetLabel().utf8_string();
        if (c.maths) {
            // The text must be cleared as well, not just hidden with the label.
            EXPECT_EQ(note, "");
        } else {
            EXPECT_NE(note.find("Maths"), std::string::npos) << note;
            EXPECT_NE(note.find(setup->displayModel().name), std::string::npos) << note;
            EXPECT_FALSE(selector->mathNote()->GetToolTipText().empty());
        }
    }
}

} // namespace
