// The input channel property of a condition over a live setup.
#include "trelliq/app/condition_input_property.h"

#include "trelliq/document/setup_model.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"
#include "vork/undo/command_history.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint16_t kChannelKey = 66;

// The owner group holds alarm 0, group 0, alarm 1, group 1, alarm 2, group 2. The conditions are
// the alarms, and each following group carries its condition's index under VID_IDNUM, the number
// that reading looks for.
class ConditionChannel : public ::testing::Test
{
protected:
    ConditionChannel()
    {
        setup = SetupModel::createNew(8);
        // The setup's edits are bound to history from here on; clear() at the end drops the steps
        // made while building, so the tests count from 0.
        setup->setUndoHandler(&history);
        oil = setup->channelForItem(setup->addChannelUndoable(4, vork::String("Oil")).get());
        water = setup->channelForItem(setup->addChannelUndoable(4, vork::String("Water")).get());
        {
            SetupUndoScope scope(*setup, vork::String("conditions"));
            owner = setup->rootItem()->appendChild(TID_GROUP);
            for (std::uint16_t i = 0; i < 3; ++i) {
                conditions.push_back(owner->appendChild(TID_ALARM));
                owner->appendChild(TID_GROUP)->insertValueT<std::uint16_t>(VID_IDNUM, i);
            }
        }
        history.clear();
    }
    // The setup is shared and could outlive the fixture, so it must not keep a pointer to history.
    ~ConditionChannel() override { setup->setUndoHandler(nullptr); }

    // Reads and writes the same place; a new object for each call holds no state from an earlier
    // one. condition must be 0 to 2, as the index is not checked.
    std::unique_ptr<ConditionInputChannelProperty> property(int condition)
    {
        const ConditionChannelPlace place { owner, conditions[std::size_t(condition)], kChannelKey };
        return std::make_unique<ConditionInputChannelProperty>("input", "Input", place, place);
    }

    vork::CommandHistory history;
    std::shared_ptr<SetupModel> setup;
    vork::GuardedPtr<Channel> oil;
    vork::GuardedPtr<Channel> water;
    SetupItemPtr owner;
    std::vector<SetupItemPtr> conditions;
};

// A write place that lacks its owner or its condition writes nothing: the read place keeps its
// channel and no step is made.
TEST_F(ConditionChannel, AWritePlaceWithoutOwnerOrConditionWritesNothing)
{
    const ConditionChannelPlace read { owner, conditions[1], kChannelKey };
    struct Case
    {
        const char* name;
        ConditionChannelPlace write;
    };
    const Case cases[] = {
        { "no condition", { owner, nullptr, kChannelKey } },
        { "no owner", { nullptr, conditions[1], kChannelKey } },
        { "neither", { nullptr, nullptr, kChannelKey } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConditionInputChannelProperty input("input", "Input", read, c.write);
        // Both ways of writing are tried, by pointer and by name, since either could reach the
        // incomplete place.
        input.setChannel(oil);
        input.setValueText("Water");
        EXPECT_EQ(input.channel().get(), nullptr);
        EXPECT_EQ(history.commandCount(), 0);
    }
}

TEST_F(ConditionChannel, WritingIsOneStepAndReadsBack)
{
    ASSERT_TRUE(oil);
    ASSERT_TRUE(water);
    auto input = property(1);
    EXPECT_EQ(input->channel().get(), nullptr);
    EXPECT_EQ(input->valueText(), vork::String());

    input->setChannel(oil);
    EXPECT_EQ(input->channel().get(), oil.get());
    EXPECT_EQ(input->valueText(), vork::String("Oil"));
    ASSERT_EQ(history.commandCount(), 1);
    EXPECT_EQ(history.text(vork::ModelIndex(1, 0), vork::RoleDisplay), vork::String("Set condition input channel"));
    // The other conditions keep theirs.
    EXPECT_EQ(property(0)->channel().get(), nullptr);
    EXPECT_EQ(property(2)->channel().get(), nullptr);

    // The same channel, or none, adds no step.
    input->setChannel(oil);
    input->setChannel(vork::GuardedPtr<Channel>());
    // An empty pointer does not clear the channel: it is ignored, so the count stays at 1.
    EXPECT_EQ(history.commandCount(), 1);

    input->setValueText("Water");
    EXPECT_EQ(input->channel().get(), water.get());
    EXPECT_TRUE(input->isSameValue(*input));
    EXPECT_FALSE(input->isSameValue(*property(0)));
    // Takes back only the step that chose Water, so Oil shows again: each change of channel is a
    // step of its own.
    history.undo();
    EXPECT_EQ(input->channel().get(), oil.get());
}

TEST_F(ConditionChannel, EachConditionReadsBackItsOwnChannelTheFirstToo)
{
    const vork::GuardedPtr<Channel> chosen[] = { oil, water, oil };
    for (int i = 0; i < 3; ++i)
        property(i)->setChannel(chosen[i]);
    // Read back only after all three are written, so a write that landed on a neighbour's group
    // would show.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(property(i)->channel().get(), chosen[i].get());
        EXPECT_EQ(property(i)->valueText(), chosen[i]->getName());
    }
}

TEST_F(ConditionChannel, GroupsAreFoundByTheirNumberWhenRead)
{
    auto input = property(2);
    input->setChannel(water);
    ASSERT_EQ(input->channel().get(), water.get());
    // Reading looks for the group by its number, which no longer matches the position.
    {
        SetupUndoScope scope(*setup, vork::String("renumber"));
        // childItem counts among the groups only, so 2 is the third group. With its number changed
        // from 2 to 7 no group answers to condition 2, and the same property object now reads no
        // channel.
        owner->childItem(TID_GROUP, 2)->insertValueT<std::uint16_t>(VID_IDNUM, 7);
    }
    EXPECT_EQ(input->channel().get(), nullptr);
}

TEST_F(ConditionChannel, ARemovedOwnerExpires)
{
    auto input = property(0);
    input->setChannel(oil);
    ASSERT_FALSE(input->isDetached());
    {
        SetupUndoScope scope(*setup, vork::String("remove"));
        owner->remove();
    }
    EXPECT_TRUE(input->isDetached());
    // A lost owner is an error, unlike a missing group, which just reads as no channel. Removing
    // the item is enough; nobody calls detach here.
    EXPECT_THROW(input->channel(), vork::ObjectExpiredException);
}

TEST_F(ConditionChannel, GoneOwnerExpires)
{
    auto input = property(0);
    input->detach();
    EXPECT_THROW(input->channel(), vork::ObjectExpiredException);
}

} // namespace
