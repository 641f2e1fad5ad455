// Walks from channel items of a setup to their physical sources.
#include "trelliq/common/channel_source_walks.h"

#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_undo_scope.h"

#include <gtest/gtest.h>

namespace {

// Builds small graphs of items in a new setup: sources with a log rate, and channels that refer to
// their inputs.
class SourceWalks : public ::testing::Test
{
protected:
    SourceWalks()
    {
        setup = SetupModel::createNew(8);
        scope = std::make_unique<SetupUndoScope>(*setup, vork::String("walks"));
        holder = setup->rootItem()->appendChild(TID_GROUP);
    }

    // Every item hangs directly below the one group; what connects a channel to its inputs are
    // references, not the tree.
    SetupItemPtr item(std::uint16_t tid, const char* name)
    {
        SetupItemPtr made = holder->appendChild(tid);
        made->insertUtf16(VID_NAME, vork::String(name));
        return made;
    }
    // A negative rate leaves VID_ABS_RATE out altogether. The log index is set in either case, so
    // a test can see whether it gets removed.
    SetupItemPtr source(std::uint16_t tid, const char* name, int rate = -1)
    {
        SetupItemPtr s = item(tid, name);
        if (rate >= 0)
            s->insertValueT<std::uint8_t>(VID_ABS_RATE, static_cast<std::uint8_t>(rate));
        s->insertValueT<std::uint8_t>(VID_LOG_INDEX, 4);
        return s;
    }
    /// A channel computed by an item of the type from the inputs (references 1, 2, ...).
    SetupItemPtr channel(const char* name, std::uint16_t computedBy, std::vector<SetupItemPtr> inputs)
    {
        SetupItemPtr c = item(TID_CHANNEL, name);
        SetupItemPtr how = item(computedBy, (std::string(name) + " how").c_str());
        // Reference 65 leads to the item that says how the channel is computed; the inputs are
        // numbered from 1 in the order given.
        c->createReference(65, VID_NAME, how.get());
        std::uint16_t key = 1;
        for (const SetupItemPtr& input : inputs)
            c->createReference(key++, VID_NAME, input.get());
        return c;
    }

    // Members end in reverse order, so the undo scope is closed before this pointer to the model
    // is released.
    std::shared_ptr<SetupModel> setup;
    std::unique_ptr<SetupUndoScope> scope;
    SetupItemPtr holder;
};

TEST_F(SourceWalks, WhatRestsOnSources)
{
    SetupItemPtr a2d = source(TID_A2D, "A2d", 3);
    SetupItemPtr gps = source(TID_UBLOX_GPS_SOURCE, "Gps", 7);
    SetupItemPtr scaled = channel("Scaled", TID_SCALAR, { a2d });
    SetupItemPtr loose = channel("Loose", TID_SCALAR, {});
    // Its input is a real source, but a group is not a kind of computation the walk follows.
    SetupItemPtr other = channel("Other", TID_GROUP, { a2d });
    struct Case
    {
        const char* name;
        SetupItemPtr channel;
        bool rests;
        std::int32_t maxRate;
    } cases[] = {
        { "source itself", a2d, true, 3 },
        { "scaled", scaled, true, 3 },
        { "maths of two", channel("Sum", TID_MATHS, { scaled, gps }), true, 7 },
        { "maths without inputs", channel("Empty", TID_MATHS, {}), false, -1 },
        { "no input", loose, false, -1 },
        { "other kind", other, false, -1 },
        { "null", SetupItemPtr(), false, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasPhysicalSource(c.channel), c.rests);
        // A case that expects -1 therefore expects the rate to be left as it was. For "maths of
        // two" the walk meets 3 through Scaled and 7 at Gps, and 7 remains.
        std::int32_t rate = -1;
        maxSourceLogRate(c.channel, rate);
        EXPECT_EQ(rate, c.maxRate);
    }
    // An absent rate counts as 255 (not logged).
    SetupItemPtr quiet = source(TID_SPEED_SSR, "Quiet");
    // Starts at 0 so that the 255 can only come from the walk.
    std::int32_t rate = 0;
    EXPECT_TRUE(maxSourceLogRate(channel("Q", TID_FUNCTION, { quiet }), rate));
    EXPECT_EQ(rate, 255);
}

TEST_F(SourceWalks, SettingTheRateOfEverySourceReached)
{
    SetupItemPtr first = source(TID_SOURCE, "First", 1);
    SetupItemPtr second = source(TID_ZURUR_CAN_SOURCE, "Second", 1);
    // One source lies behind a further channel and the other is a direct input, so the walk has to
    // go down both ways.
    SetupItemPtr maths = channel("Sum", TID_MATHS, { channel("F", TID_BITMASK, { first }), second });

    EXPECT_TRUE(setSourceLogRate(maths, 6));
    for (const SetupItemPtr& s : { first, second }) {
        EXPECT_EQ(s->getValueT<std::uint8_t>(VID_ABS_RATE, 0), 6);
        EXPECT_TRUE(s->hasValue(VID_LOG_INDEX)); // kept for other rates
    }
    // 255 is not stored as a rate: both the rate and the log index are deleted, which later reads
    // as not logged.
    EXPECT_TRUE(setSourceLogRate(maths, 255));
    for (const SetupItemPtr& s : { first, second }) {
        EXPECT_FALSE(s->hasValue(VID_ABS_RATE));
        EXPECT_FALSE(s->hasValue(VID_LOG_INDEX));
    }
}

// Inputs are visited in the order of their references, and the changes made before the failure
// stay.
TEST_F(SourceWalks, MathsStopsAtTheFirstInputWithoutSource)
{
    SetupItemPtr first = source(TID_SOURCE, "First", 1);
    SetupItemPtr third = source(TID_SOURCE, "Third", 1);
    SetupItemPtr maths = channel("Sum", TID_MATHS, { first, channel("Loose", TID_SCALAR, {}), third });
    // False does not mean that nothing changed: first already has rate 8, Loose ends the walk, and
    // third keeps its 1.
    EXPECT_FALSE(setSourceLogRate(maths, 8));
    EXPECT_EQ(first->getValueT<std::uint8_t>(VID_ABS_RATE, 0), 8);
    EXPECT_EQ(third->getValueT<std::uint8_t>(VID_ABS_RATE, 0), 1);
}

} // namespace
