// The M800 data sets: the items of data sets 1 and 3 on a port, switching, removal and base ids.
#include "trelliq/can/m800_data_sets.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "can_test_helpers.h"

using namespace cantest;

namespace {

// Applies M800 data sets to the ports of a test setup and checks the items that result: raw CAN
// sources, the word channels that read them, and the flag channels that pick single bits out of a
// word through a mask. The helpers list the setup's items by type, port or name ending, and follow
// references, where key 1 is a channel's input and key 65 its scale or mask. Items of a set belong
// to one port, marked _P1 or _P2 in their names, while scales and masks are shared by the ports.
class M800 : public ::testing::Test, public CanDocument
{
protected:
    // The port must be chosen first, because apply works on the current one. Both calls run inside
    // one undo scope. Data set 0 removes what the port has.
    void apply(M800DataSets& sets, std::uint8_t port, std::uint8_t dataSet, vork::CanId base)
    {
        SetupUndoScope scope(setup(), vork::String("data set"));
        sets.setPort(port);
        sets.apply(dataSet, base);
    }
    // Returns a list of its own, so a caller can go through it without depending on the positions
    // in the setup.
    std::vector<SetupItemPtr> children(std::uint16_t tid)
    {
        std::vector<SetupItemPtr> items;
        for (int i = 0; i < top().childCount(tid); ++i)
            items.push_back(top().childItem(tid, i));
        return items;
    }
    std::vector<SetupItemPtr> sourcesOf(std::uint8_t port)
    {
        std::vector<SetupItemPtr> found;
        // The default of 255 keeps a source without a port value from being counted for port 0.
        for (const SetupItemPtr& s : children(TID_ZURUR_CAN_SOURCE))
            if (s->getValueT<std::uint8_t>(VID_CAN_PORT, 255) == port)
                found.push_back(s);
        return found;
    }
    int channelsEndingWith(const std::string& suffix)
    {
        int n = 0;
        for (const SetupItemPtr& c : children(TID_OUTPUT)) {
            const std::string name = text(c->name());
            // The length check comes first, as the subtraction would wrap around for a name
            // shorter than the suffix.
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++n;
        }
        return n;
    }
    // Gives an empty string when the reference is not set, so a missing link shows up as a failed
    // comparison and not as a crash.
    std::string referenceName(SetupItem& item, std::uint16_t key)
    {
        SetupItemPtr target = item.getReference(key);
        return target ? text(target->name()) : std::string();
    }
};

} // namespace

// Each status flag group names its bits, first bit first; groups beyond 8 name none.
TEST(M800StatusFlags, EachGroupNamesItsBits)
{
    const struct
    {
        int group;
        std::size_t count;
        const char* first;
        const char* last;
    } cases[] = {
        { 0, 8, "-", "-" },
        { 1, 8, "RPM Limit Exceeded", "Lambda 2 Cold" },
        { 2, 7, "Overrun Boost", "ORB Table 2 Active" },
        { 3, 8, "Digital Input 1", "Dual RPM Limit" },
        { 4, 8, "Traction Control Disable", "Brake" },
        { 5, 8, "Shift Down", "Ground Speed Limit" },
        { 6, 7, "MDD Shift Light 1", "MDD Warn" },
        { 7, 6, "SW Input 1", "SW Input 6" },
        { 8, 6, "Digital Input 1", "Digital Input 6" },
        { 9, 0, "", "" },
        { -1, 0, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        const std::vector<std::string> names = M800DataSets::statusFlagNames(c.group);
        ASSERT_EQ(names.size(), c.count);
        // front() and back() are undefined on an empty list, so the empty groups stop at the
        // count.
        if (c.count) {
            EXPECT_EQ(names.front(), c.first);
            EXPECT_EQ(names.back(), c.last);
        }
    }
}

TEST_F(M800, DataSetOneOnTheFirstPort)
{
    M800DataSets sets(setup());
    apply(sets, 0, 1, 0x5F0);
    const std::vector<SetupItemPtr> sources = sourcesOf(0);
    ASSERT_EQ(sources.size(), 70u);
    EXPECT_EQ(text(sources[0]->name()), "RPM_M800_P1_Raw");
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sources[i]->getValueT<std::uint8_t>(VID_DATA_TYPE, 0), 1);
        // The code is the base id divided by 8: 0x5F0 is 1520, and 1520 / 8 is 190, or 0xBE. All
        // sources of the set share it.
        EXPECT_EQ(sources[i]->getValueT<std::uint16_t>(VID_CANCODE, 0), 0x00BE);
        // Sources are numbered in list order from 0. The default of 999 lies outside the 70 items,
        // so a missing number fails.
        EXPECT_EQ(sources[i]->getValueT<std::uint16_t>(VID_IDNUM, 999), i);
    }
    EXPECT_EQ(text(sources[69]->name()), "Status Flags Group 8_M800_P1_Raw");

    SetupItemPtr clutch = output("Stat_Clutch_M800_P1");
    ASSERT_TRUE(clutch);
    EXPECT_EQ(referenceName(*clutch, 1), "Status Flags Group 4-5_M800_P1");
    // Clutch is on the second bit of the paired word, whose value is 2.
    EXPECT_EQ(referenceName(*clutch, 65), "Zurur Bitmask 2");
    SetupItemPtr half = output("Auxiliary O/P 2 Duty Cycle_M800_P1");
    ASSERT_TRUE(half);
    // Both halves read the raw source of the word directly and not its channel, unlike the flags,
    // which read the word's channel.
    EXPECT_EQ(referenceName(*half, 1), "Auxiliary O/P 1-2 Duty Cycle_M800_P1_Raw");
    EXPECT_EQ(referenceName(*half, 65), "Zurur x1.0 Lower Byte");
    EXPECT_EQ(referenceName(*output("Lambda 1_M800_P1"), 65), "Zurur x0.001000");
    // The halves of a duty cycle word read its high and its low byte, unscaled.
    struct Half
    {
        const char* channel;
        const char* scale;
        std::uint8_t gain;
    };
    for (const Half& h : { Half { "Auxiliary O/P 1 Duty Cycle_M800_P1", "Zurur x1.0 Upper Byte", 9 },
             Half { "Auxiliary O/P 2 Duty Cycle_M800_P1", "Zurur x1.0 Lower Byte", 1 } }) {
        SCOPED_TRACE(h.channel);
        SetupItemPtr channel = output(h.channel);
        ASSERT_TRUE(channel);
        SetupItemPtr scale = channel->getReference(65);
        ASSERT_TRUE(scale);
        EXPECT_EQ(text(scale->name()), h.scale);
        EXPECT_EQ(scale->getValueT<std::uint8_t>(VID_GAIN, 0), h.gain);
        EXPECT_EQ(scale->getValueT<double>(VID_MULTIPLIER, 0.0), 1.0);
        EXPECT_EQ(scale->getValueT<std::uint8_t>(VID_SIGNED, 0), 1);
    }
    // Group 19: diagnostic bits 6 and 7, status group 1 on bits 8 to 15; group 3 after the short group 2.
    EXPECT_EQ(referenceName(*output("Diag_EGT4_ERR_M800_P1"), 65), "Zurur Bitmask 128");
    // Status group 1 begins at bit 8 of its word, and 1 << 8 is 256.
    EXPECT_EQ(referenceName(*output("Stat_RPM Limit Exceeded_M800_P1"), 65), "Zurur Bitmask 256");
    EXPECT_EQ(referenceName(*output("Stat_Digital Input 1_M800_P1"), 65), "Zurur Bitmask 128");
    // Flags of the paired words: each channel on its word and on the bit of its place in the pair.
    struct Flag
    {
        const char* channel;
        const char* word;
        const char* mask;
    };
    // The second group of a pair starts right after the first. Group 2 has seven flags, so group 3
    // starts at bit 7 and its eighth flag, Dual RPM Limit, is on bit 14, or 16384. In the same way
    // SW Input 1 follows the seven flags of group 6 on bit 7, and SW Input 6 is on bit 12, or
    // 4096.
    for (const Flag& f : {
             Flag { "Diag_TP_ERR_M800_P1", "Diagnostic Error Group 1-2_M800_P1", "Zurur Bitmask 1" },
             Flag { "Diag_BARO_ERR_M800_P1", "Diagnostic Error Group 1-2_M800_P1", "Zurur Bitmask 256" },
             Flag { "Diag_TP2_ERR_M800_P1", "Diagnostic Error Group 5-6_M800_P1", "Zurur Bitmask 1" },
             Flag { "Diag_LOW_BAT_ERR_M800_P1", "Diagnostic Error Group 5-6_M800_P1", "Zurur Bitmask 256" },
             Flag { "Stat_Overrun Boost_M800_P1", "Status Flags Group 2-3_M800_P1", "Zurur Bitmask 1" },
             Flag { "Stat_Dual RPM Limit_M800_P1", "Status Flags Group 2-3_M800_P1", "Zurur Bitmask 16384" },
             Flag { "Stat_Ground Speed Limit_M800_P1", "Status Flags Group 4-5_M800_P1", "Zurur Bitmask 32768" },
             Flag { "Stat_MDD Shift Light 1_M800_P1", "Status Flags Group 6-7_M800_P1", "Zurur Bitmask 1" },
             Flag { "Stat_MDD Warn_M800_P1", "Status Flags Group 6-7_M800_P1", "Zurur Bitmask 64" },
             Flag { "Stat_SW Input 1_M800_P1", "Status Flags Group 6-7_M800_P1", "Zurur Bitmask 128" },
             Flag { "Stat_SW Input 6_M800_P1", "Status Flags Group 6-7_M800_P1", "Zurur Bitmask 4096" },
         }) {
        SCOPED_TRACE(f.channel);
        SetupItemPtr channel = output(f.channel);
        ASSERT_TRUE(channel);
        EXPECT_EQ(referenceName(*channel, 1), f.word);
        EXPECT_EQ(referenceName(*channel, 65), f.mask);
    }
    EXPECT_FALSE(output("Stat_Digital Input 5_M800_P1")) << "no word of data set 1 carries a fifth digital input";

    int words = 0, halves = 0, flags = 0;
    for (const SetupItemPtr& c : children(TID_OUTPUT)) {
        const std::string name = text(c->name());
        if (name.find("_M800_P1") == std::string::npos)
            continue;
        // The input tells the kinds apart: words and halves read a CAN source, flags read another
        // channel.
        SetupItemPtr target = c->getReference(1);
        ASSERT_TRUE(target) << name;
        // A half names one output, as in "Auxiliary O/P 2", while the whole word names two with a
        // dash, as in "1-2", and counts as a word.
        if (target->tid() == TID_ZURUR_CAN_SOURCE)
            (name.find("Auxiliary O/P ") == 0 && name.find('-') == std::string::npos ? halves : words)++;
        else
            flags++;
    }
    // One word channel for each of the 70 sources. The 8 halves come on top, two for each of four
    // duty cycle words.
    EXPECT_EQ(words, 70);
    EXPECT_EQ(halves, 8);
    // In total 160 flags. The 16 are groups 4 and 5 with eight flags each, and the 13 are groups 6
    // and 7 with seven and six.
    EXPECT_EQ(flags, 109 + 2 + 8 + 12 + 16 + 13);
    // One mask for each bit of a 16-bit word, shared by all the flags.
    EXPECT_EQ(children(TID_BITMASK).size(), 16u);
    EXPECT_EQ(sets.dataSet(), 1);
    EXPECT_EQ(sets.baseId(), 0x5F0u);
}

TEST_F(M800, SwitchingRemovingAndBaseIds)
{
    M800DataSets sets(setup());
    apply(sets, 0, 1, 0x5F0);
    // Kept from data set 1, to show later that the number of channels really changes with the
    // switch.
    const int port0Channels = channelsEndingWith("_M800_P1");
    apply(sets, 1, 3, 0xE8);
    EXPECT_EQ(sourcesOf(1).size(), 84u);
    SetupItemPtr tp = output("Diag_TP_ERR_M800_P2");
    ASSERT_TRUE(tp);
    // Data set 3 gives this error group a word of its own, where data set 1 pairs it with group 2.
    EXPECT_EQ(referenceName(*tp, 1), "Diagnostic Error Group 1_M800_P2");
    EXPECT_EQ(referenceName(*tp, 65), "Zurur Bitmask 1");
    EXPECT_EQ(children(TID_BITMASK).size(), 16u) << "ports share the bit masks";
    // Counted once both sets have created their scales, so switching port 0 to set 3 should
    // neither add nor remove one.
    const std::size_t scales = children(TID_SCALAR).size();

    // Port 0 from 1 to 3: nothing of set 1 stays, port 1 is untouched.
    apply(sets, 0, 3, 0xE8);
    // Port 1 already has a clean data set 3, so equal counts mean that nothing of set 1 is left on
    // port 0 and nothing is missing.
    EXPECT_EQ(channelsEndingWith("_M800_P1"), channelsEndingWith("_M800_P2"));
    EXPECT_NE(port0Channels, channelsEndingWith("_M800_P1"));
    EXPECT_FALSE(output("Auxiliary O/P 1-2 Duty Cycle_M800_P1"));
    EXPECT_EQ(sourcesOf(0).size(), 84u);
    EXPECT_EQ(sourcesOf(1).size(), 84u);
    EXPECT_EQ(children(TID_SCALAR).size(), scales) << "scale items are shared and kept";

    // Twice in a row: one set.
    apply(sets, 0, 3, 0xE8);
    EXPECT_EQ(sourcesOf(0).size(), 84u);
    EXPECT_EQ(channelsEndingWith("_M800_P1"), channelsEndingWith("_M800_P2"));

    // The base id changes only the code value.
    sets.setPort(0);
    // The same item is held across the change, so the checks below also show that it is edited in
    // place and not replaced.
    const SetupItemPtr first = sourcesOf(0).front();
    std::vector<std::uint16_t> before;
    first->getVids(before);
    {
        SetupUndoScope scope(setup(), vork::String("base"));
        sets.setBaseId(0xE8 + 1);
        sets.setBaseId(0xE8);
    }
    // 0xE8 is 232, and 232 / 8 is 29, or 0x1D.
    EXPECT_EQ(first->getValueT<std::uint16_t>(VID_CANCODE, 0), 0x001D);
    std::vector<std::uint16_t> after;
    first->getVids(after);
    // The item has the same keys as before, so changing the base id adds and drops no values.
    EXPECT_EQ(before, after);
    EXPECT_EQ(sets.baseId(), 0xE8u);

    // Data set 0 removes the port's set.
    apply(sets, 0, 0, 0);
    EXPECT_TRUE(sourcesOf(0).empty());
    EXPECT_EQ(channelsEndingWith("_M800_P1"), 0);
    EXPECT_EQ(sets.dataSet(), 0);
    // A port without a data set reports 0x100 as its base id.
    EXPECT_EQ(sets.baseId(), 0x100u);
    EXPECT_EQ(sourcesOf(1).size(), 84u);

    // Data set 2 is not accepted. The exception arrives after the removal, so a caller that
    // catches it finds the port empty.
    EXPECT_THROW(apply(sets, 1, 2, 0x100), vork::InternalException);
    EXPECT_TRUE(sourcesOf(1).empty()) << "the old set is removed before the refusal";
}

TEST_F(M800, DataSetThreeHasTheFlagsOfEveryErrorAndStatusGroup)
{
    M800DataSets sets(setup());
    apply(sets, 0, 3, 0xE8);
    std::map<std::string, int> flagsOf;
    // Counts channels by the name of their input. Flags read a word's channel, whose name has no
    // _Raw ending, so they are counted apart from the words themselves.
    for (const SetupItemPtr& c : children(TID_OUTPUT))
        if (text(c->name()).find("_M800_P1") != std::string::npos)
            ++flagsOf[referenceName(*c, 1)];
    for (int g : { 1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14 }) {
        SCOPED_TRACE(g);
        // Looking up a group without flags creates an entry with 0, so the check fails cleanly
        // instead of throwing.
        EXPECT_GT(flagsOf["Diagnostic Error Group " + std::to_string(g) + "_M800_P1"], 0);
    }
    for (int g : { 1, 2, 3, 4, 5, 7 }) {
        SCOPED_TRACE(g);
        EXPECT_GT(flagsOf["Status Flags Group " + std::to_string(g) + "_M800_P1"], 0);
    }
}

TEST_F(M800, RenamedChannelsAreStillRemoved)
{
    M800DataSets sets(setup());
    apply(sets, 0, 1, 0x5F0);
    {
        SetupUndoScope scope(setup(), vork::String("rename"));
        // The new name has neither the prefix nor the port ending, so the removal below cannot
        // find the channel by its name.
        output("Stat_Clutch_M800_P1")->insertUtf16(VID_NAME, vork::String("My Clutch"));
    }
    apply(sets, 0, 0, 0);
    EXPECT_FALSE(output("My Clutch"));
    // 0x5F0 / 8 is 0xBE, the code the sources of data set 1 carry.
    EXPECT_EQ(M800DataSets::canCode(0x5F0), 0x00BE);
    // Not a plain division: an eighth of this id cut to 16 bits would be 0x0002, but the expected
    // code is 0x8000.
    EXPECT_EQ(M800DataSets::canCode(0x20000010u), 0x8000);
}
