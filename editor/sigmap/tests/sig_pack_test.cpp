// The packer against placements worked out by hand from the byte rule and the block order.
#include "editor/sigmap/sig_pack.h"

#include "editor/shell/assertion.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace editor {
namespace {

// Builds a receiver set from node indexes. Node 0 is the leftmost digit where a table prints the
// set, so { 0, 2 } of four nodes appears as 1010 in the layout test below.
VSigNodeSet nodes(std::initializer_list<unsigned> indexes)
{
    VSigNodeSet set;
    for (unsigned i : indexes)
        set.Set(i);
    return set;
}

// The defaults put signals in one block: same sender, period, deadline and receiver 1. A test
// varies just the field it is about. Group -1 stands for ungrouped.
VSigPackSignal sig(const std::string& name, std::uint16_t length, VSigNodeSet receivers = nodes({ 1 }),
    std::int16_t group = -1, std::uint16_t sender = 0)
{
    VSigPackSignal s;
    s.name = name;
    s.length = length;
    s.receivers = receivers;
    s.group = group;
    s.sender = sender;
    s.period = 1000;
    s.deadline = 500;
    return s;
}

// Holds both lists together because a signal's message pointer leads to an element of messages.
// The places are worked out while both are at hand, so a test can compare plain numbers.
struct Packed
{
    VSigPackMessageList messages;
    VSigPackSignalList signals;
    // name -> (message position in the list, start bit)
    std::map<std::string, std::pair<int, int>> where;
};

// The order matters: the counter for new group numbers is state outside this function, and Pack
// takes numbers from it. It is set from the groups the signals already carry before Pack runs.
Packed pack(VSigPackSignalList signals, int receiverMode = 1)
{
    Packed p;
    p.signals = std::move(signals);
    InitNewGroupCounter(p.signals);
    Pack(p.messages, p.signals, receiverMode);
    // A message has no number of its own, so its position is found by comparing addresses. A
    // signal whose message is not in the list ends up with the list's size as its index, which
    // matches no expected place.
    for (const VSigPackSignal& s : p.signals) {
        int index = 0;
        for (const VSigPackMessage& m : p.messages) {
            if (&m == s.message)
                break;
            ++index;
        }
        p.where[s.name] = { index, s.startBit };
    }
    return p;
}

// Up to 8 bits have to stay within one byte. After { 3, 3 } six bits of byte 0 are used, so three
// more go to bit 8 and two bits stay free. After { 1 }, 56 bits fill bytes 1 to 7 exactly, while
// 57 would run past bit 63 and give -1.
TEST(VSigPackMessage, FindPositionKeepsShortSignalsInsideOneByte)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned> placed;
        unsigned bits;
        int expected;
    };
    const Case cases[] = {
        { "empty message", {}, 3, 0 },
        { "fits the rest of byte 0", { 3 }, 3, 3 },
        { "does not fit the two bits left", { 3, 3 }, 3, 8 },
        { "6 after 5 starts the next byte", { 5 }, 6, 8 },
        { "full byte", { 8 }, 1, 8 },
        { "64 bits in an empty message", {}, 64, 0 },
        { "65 bits never", {}, 65, -1 },
        { "no room left", { 8, 8, 8, 8, 8, 8, 8, 7 }, 2, -1 },
        { "last bit", { 8, 8, 8, 8, 8, 8, 8, 7 }, 1, 63 },
        { "a long signal after a partly used byte", { 1 }, 56, 8 },
        { "too long after a partly used byte", { 1 }, 57, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSigPackMessage m;
        // The widths are laid down through FindPosition itself, so a row depends on the earlier
        // answers. The assertion stops at -1, which would otherwise turn into a huge unsigned
        // position.
        for (unsigned bits : c.placed) {
            const int at = m.FindPosition(bits);
            ASSERT_GE(at, 0);
            m.Allocate(static_cast<unsigned>(at), bits);
        }
        EXPECT_EQ(m.FindPosition(c.bits), c.expected);
    }
}

// mComposition counts the used bits per byte, and length is kept in whole bytes. One bit gives 8;
// 12 bits from bit 8 fill byte 1, put 4 in byte 2 and raise the length to 24.
TEST(VSigPackMessage, AllocateSpansBytesAndSetsTheLength)
{
    VSigPackMessage m;
    m.Allocate(0, 1);
    EXPECT_EQ(m.length, 8);
    m.Allocate(8, 12);
    EXPECT_EQ(m.mComposition[1], 8);
    EXPECT_EQ(m.mComposition[2], 4);
    EXPECT_EQ(m.length, 24);
    // a byte partly used takes what is free in it, the rest goes on in the next
    VSigPackMessage part;
    part.Allocate(0, 5);
    // Byte 0 has 3 bits free, so the 6 bits are split 3 and 3 over bytes 0 and 1.
    part.Allocate(5, 6);
    EXPECT_EQ(part.mComposition[0], 8);
    EXPECT_EQ(part.mComposition[1], 3);
    EXPECT_EQ(part.length, 16);
    // a full byte is passed over
    VSigPackMessage full;
    full.Allocate(0, 8);
    full.Allocate(0, 4);
    EXPECT_EQ(full.mComposition[0], 8);
    EXPECT_EQ(full.mComposition[1], 4);
    EXPECT_EQ(full.length, 16);
    platform::ui::ScriptedUi ui;
    // Twelve bits from bit 60 would end at bit 71, beyond the 64 a message holds.
    EXPECT_THROW(m.Allocate(60, 12), VSgbAssertException);
}

// Checks position, start bit and message lengths of whole packings. In the spread case the widths
// add up to 80: c takes bits 0 to 15 and a bits 16 to 47, then b would reach bit 80 and opens
// message 1.
TEST(Pack, PlacementTable)
{
    struct Case
    {
        const char* name;
        VSigPackSignalList signals;
        int receiverMode;
        std::map<std::string, std::pair<int, int>> expected;
        // Lengths in bits, in message order. The whole vector is compared, so a message too many
        // fails the case as well.
        std::vector<int> lengths;
    };
    const std::vector<Case> cases = {
        { "three 3-bit signals", { sig("a", 3), sig("b", 3), sig("c", 3) }, 1,
            { { "a", { 0, 0 } }, { "b", { 0, 3 } }, { "c", { 0, 8 } } }, { 16 } },
        { "6 bits after 5 bits", { sig("six", 6), sig("five", 5) }, 1, { { "five", { 0, 0 } }, { "six", { 0, 8 } } },
            { 16 } },
        { "one 1-bit signal", { sig("a", 1) }, 1, { { "a", { 0, 0 } } }, { 8 } },
        { "more than 64 bits spread", { sig("a", 32), sig("b", 32), sig("c", 16) }, 1,
            { { "c", { 0, 0 } }, { "a", { 0, 16 } }, { "b", { 1, 0 } } }, { 48, 32 } },
        { "blocks of different receivers share a message of one group",
            { sig("a", 4, nodes({ 1 })), sig("b", 4, nodes({ 2 })) }, 1, { { "a", { 0, 0 } }, { "b", { 0, 4 } } },
            { 8 } },
        { "grouped block stays together", { sig("g1", 20, nodes({ 1 }), 3), sig("g2", 20, nodes({ 1 }), 3) }, 1,
            { { "g1", { 0, 0 } }, { "g2", { 0, 20 } } }, { 40 } },
        { "a block that does not fit whole takes a message of its own",
            { sig("a", 24, nodes({ 2 })), sig("c1", 16, nodes({ 1 })), sig("c2", 16, nodes({ 1 })),
                sig("c3", 16, nodes({ 1 })) },
            1, { { "a", { 0, 0 } }, { "c1", { 1, 0 } }, { "c2", { 1, 16 } }, { "c3", { 1, 32 } } }, { 24, 48 } },
        { "grouped signals are placed before ungrouped ones of fewer receivers",
            { sig("u", 40, nodes({ 1 })), sig("g1", 20, nodes({ 2 }), 3), sig("g2", 20, nodes({ 2 }), 3) }, 1,
            { { "g1", { 0, 0 } }, { "g2", { 0, 20 } }, { "u", { 1, 0 } } }, { 40, 40 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Packed p = pack(c.signals, c.receiverMode);
        for (const auto& [name, place] : c.expected)
            EXPECT_EQ(p.where[name], place) << name;
        std::vector<int> lengths;
        for (const VSigPackMessage& m : p.messages)
            lengths.push_back(m.length);
        EXPECT_EQ(lengths, c.lengths);
        // The signals come back ordered by start bit across messages, not message by message. In
        // the spread case c and b, both at bit 0 of different messages, precede a at bit 16.
        // Starting from -1 lets the first bit 0 pass.
        int previous = -1;
        for (const VSigPackSignal& s : p.signals) {
            EXPECT_GE(s.startBit, previous) << "start-bit order";
            previous = s.startBit;
        }
    }
}

// The two minima come from different signals, period 200 from a and deadline 100 from b, so
// copying the values of one signal would not pass.
TEST(Pack, MessagesKeepMinimaSenderAndReceivers)
{
    VSigPackSignal a = sig("a", 8, nodes({ 1, 3 }));
    a.period = 200;
    a.deadline = 900;
    VSigPackSignal b = sig("b", 8, nodes({ 1, 3 }));
    b.period = 400;
    b.deadline = 100;
    a.sender = b.sender = 5;
    Packed p = pack({ a, b });
    ASSERT_EQ(p.messages.size(), 1u);
    const VSigPackMessage& m = p.messages.front();
    EXPECT_EQ(m.minPeriod, 200u);
    EXPECT_EQ(m.minDeadline, 100u);
    EXPECT_EQ(m.mSender, 5);
    EXPECT_EQ(m.receivers, nodes({ 1, 3 }));
    EXPECT_EQ(m.signals.size(), 2u);
}

// The counter starts at 10 or one past the largest group in use: no group gives 10, group 9 gives
// 10, group 19 gives 20. Signals that already have a group keep it.
TEST(Pack, BlocksOfUngroupedSignalsGetNewGroupNumbers)
{
    struct Case
    {
        const char* name;
        VSigPackSignalList signals;
        std::uint16_t counter;
        std::map<std::string, int> groups;
    };
    const std::vector<Case> cases = {
        { "no groups", { sig("a", 3), sig("b", 3) }, 10, { { "a", 10 }, { "b", 10 } } },
        { "largest group 19", { sig("a", 3, nodes({ 1 }), 19), sig("b", 3), sig("c", 3) }, 20,
            { { "a", 19 }, { "b", 20 }, { "c", 20 } } },
        { "largest group 9", { sig("a", 3, nodes({ 1 }), 9), sig("b", 3), sig("c", 3) }, 10,
            { { "a", 9 }, { "b", 10 }, { "c", 10 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because Pack writes the new group numbers into the signals it is given.
        VSigPackSignalList signals = c.signals;
        InitNewGroupCounter(signals);
        EXPECT_EQ(NewGroupCounter(), c.counter);
        VSigPackMessageList messages;
        Pack(messages, signals, 1);
        for (const VSigPackSignal& s : signals)
            EXPECT_EQ(s.group, c.groups.at(s.name)) << s.name;
        // One number is used per block, not per signal: b and c share 20 and the counter moves on
        // to 21.
        EXPECT_EQ(NewGroupCounter(), c.counter + 1);
    }
}

// A block of one signal has nothing to tie together, so it takes no number from the counter and
// stays at -1.
TEST(Pack, SingleUngroupedSignalKeepsNoGroup)
{
    Packed p = pack({ sig("a", 3) });
    EXPECT_EQ(p.signals.front().group, -1);
}

TEST(FormTransmissionGroups, BySenderSendTypeAndPeriod)
{
    VSigPackSignalList signals = { sig("a", 1, nodes({ 1 })), sig("b", 1, nodes({ 2 })), sig("c", 1, nodes({ 1 }), -1, 1),
        sig("d", 1, nodes({ 1 })) };
    signals.back().period = 50;
    // The call empties the list it is given, so the original is kept for the second run.
    VSigPackSignalList copy = signals;
    auto withReceivers = FormTransmissionGroups(copy, 1);
    EXPECT_TRUE(copy.empty());
    std::vector<std::string> names;
    for (const auto& group : withReceivers) {
        std::string joined;
        for (const auto& s : group)
            joined += s.name;
        names.push_back(joined);
    }
    // sender 0 period 1000 (a, b by receivers), sender 0 period 50 (d), sender 1 (c)
    EXPECT_EQ(names, (std::vector<std::string>{ "a", "b", "d", "c" }));
    copy = signals;
    // Mode 0 leaves the receivers out of the comparison, so a and b fall into one group and three
    // groups remain instead of four.
    auto ignoringReceivers = FormTransmissionGroups(copy, 0);
    ASSERT_EQ(ignoringReceivers.size(), 3u);
    EXPECT_EQ(ignoringReceivers[0].size(), 2u);
}

// In modes 1 and 2, a and c go together to node 1 and b gets its own message. Mode 0 puts the 12
// bits into one message.
TEST(PackTransmissionGroups, ReceiverModeDecidesWhetherReceiversShareMessages)
{
    struct Case
    {
        const char* name;
        int receiverMode;
        std::size_t messages;
    };
    const Case cases[] = { { "mode 1 never shares", 1, 2 }, { "mode 2 never shares", 2, 2 }, { "mode 0 shares", 0, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSigPackSignalList signals = { sig("a", 4, nodes({ 1 })), sig("b", 4, nodes({ 2 })), sig("c", 4, nodes({ 1 })) };
        VSigPackSignalList packed;
        InitNewGroupCounter(signals);
        VSigPackMessageList messages = PackTransmissionGroups(signals, c.receiverMode, packed, nullptr, 3);
        EXPECT_EQ(messages.size(), c.messages);
        EXPECT_EQ(packed.size(), 3u);
        // The messages are returned by value, so this checks that the back pointers lead to the
        // elements the caller now holds.
        for (const VSigPackMessage& m : messages)
            for (const VSigPackSignal* s : m.signals)
                EXPECT_EQ(s->message, &m);
    }
}

TEST(PackTransmissionGroups, ReportTablesBeforeAndAfter)
{
    VSigPackSignalList signals = { sig("a", 3), sig("b", 3) };
    VSigPackSignalList packed;
    std::ostringstream report;
    // Sets the counter outright, so the 10 in the second table does not depend on tests that ran
    // before. Between the two tables just the Grp column changes.
    SetNewGroupCounter(10);
    PackTransmissionGroups(signals, 1, packed, &report, 2);
    const std::string header = "  Ind  Num  Name                 Len Typ   Per  DdL  Del  Grp  Ccl  TOt Sen   Recs\n";
    EXPECT_EQ(report.str(),
        "(-- Before signal packing ---\n" + header
            + "    0    0  a                      3   0  1000  500    0   -1    0    0   0   01\n"
              "    1    0  b                      3   0  1000  500    0   -1    0    0   0   01\n"
            + header
            + "    0    0  a                      3   0  1000  500    0   10    0    0   0   01\n"
              "    1    0  b                      3   0  1000  500    0   10    0    0   0   01\n"
              "--- After signal packing, 1 msgs --)\n");
}

// Sets compare like large binary numbers: { 0, 1, 2 } is below { 127 } although it has more
// members. The pair 31 and 32 lies across a 32-bit boundary. A set is not below itself, as sorting
// requires.
TEST(VSigNodeSet, ComparesFromTheHighestWord)
{
    EXPECT_TRUE(nodes({ 0 }) < nodes({ 1 }));
    EXPECT_TRUE(nodes({ 31 }) < nodes({ 32 }));
    EXPECT_TRUE(nodes({ 0, 1, 2 }) < nodes({ 127 }));
    EXPECT_FALSE(nodes({ 127 }) < nodes({ 127 }));
    EXPECT_EQ(nodes({ 3, 100 }).Count(), 2u);
    EXPECT_EQ(nodes({ 3, 100 }).Highest(), 100);
    EXPECT_EQ(VSigNodeSet().Highest(), -1);
}

// The Num column has room for three digits, and source number 1234 appears as 234.
TEST(WriteSignalTable, Layout)
{
    VSigPackSignalList signals = { sig("EngineSpeed", 16, nodes({ 0, 2 })) };
    signals.front().sourceNumber = 1234;
    signals.front().sendType = 1;
    signals.front().delay = 400;
    std::ostringstream out;
    WriteSignalTable(out, signals, 4);
    EXPECT_EQ(out.str(),
        "  Ind  Num  Name                 Len Typ   Per  DdL  Del  Grp  Ccl  TOt Sen   Recs\n"
        "    0  234  EngineSpeed           16   1  1000  500  400   -1    0    0   0   1010\n");
}

} // namespace
} // namespace editor
