// Com codes resolved to the items they touch, with byte packs and their texts, worked out by hand.
#include <gtest/gtest.h>

#include "ecu_fixtures.h"
#include "trelliq/ecu/com_code_resolver.h"
#include "trelliq/ecu/qin.h"
#include "vork/base/exception.h"

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

// The counts used in these tests are 1, 2 and 4. Each has a size code of its own, so the resolver
// sees the range exactly as it is given here.
EcuComCode code(std::uint32_t address, std::uint32_t bytes)
{
    return EcuComCode::fromDataRef(address, bytes);
}

// The item's size sits above bit 8 and the coverage mask in the low eight bits, so pack(4, 0b0100)
// is 0x404. The mask is not trimmed: a value above 0xFF would run into the size.
BytePack pack(std::uint32_t size, std::uint32_t mask)
{
    return static_cast<BytePack>((size << 8) | mask);
}

TEST(BytePack, Operations)
{
    // Bits at or above the size do not count: pack(2, 0b0110) keeps just bit 1, the top byte of
    // two, and reads as MSB. In a one-byte item the sole byte is both lowest and highest, and LSB
    // wins.
    struct Case
    {
        const char* name;
        BytePack p;
        std::uint32_t count;
        bool complete;
        // With nothing covered this is the size itself. The text for a run goes from the lowest
        // byte to lowest + count - 1, so size 4 and count 0 give B4-B3.
        std::uint32_t lowest;
        bool contiguous;
        const char* text;
    } cases[] = {
        { "one middle byte", pack(4, 0b0100), 1, false, 2, true, "B2" },
        { "top byte", pack(4, 0b1000), 1, false, 3, true, "MSB" },
        { "low byte", pack(4, 0b0001), 1, false, 0, true, "LSB" },
        { "the byte of a one-byte item", pack(1, 0b0001), 1, true, 0, true, "LSB" },
        { "two low bytes", pack(4, 0b0011), 2, false, 0, true, "B0-B1" },
        { "all four", pack(4, 0b1111), 4, true, 0, true, "B0-B3" },
        { "gap", pack(4, 0b0101), 2, false, 0, false, "B{0,2}" },
        { "bits past the size are ignored", pack(2, 0b0110), 1, false, 1, true, "MSB" },
        { "nothing covered", pack(4, 0), 0, false, 4, true, "B4-B3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(coveredByteCount(c.p), c.count);
        EXPECT_EQ(isComplete(c.p), c.complete);
        EXPECT_EQ(lowestCoveredByte(c.p), c.lowest);
        EXPECT_EQ(isContiguous(c.p), c.contiguous);
        EXPECT_EQ(bytePackText(c.p), String(c.text));
    }
}

// Word spans 0x100 to 0x103 and Exact 0x100 to 0x101, with Byte inside both at 0x101. Far at 0x200
// lies outside the codes tested here and must stay out of the results.
class ResolverFixture : public ::testing::Test
{
protected:
    ResolverFixture()
    {
        // The Qin takes over each item and hands back a reference, so these pointers are valid for
        // as long as qin lives. The channels get the indexes 0, 1 and 2 in the order they are
        // added.
        word = &qin.addOption(located<Option>("Word option", 0x100, 4));
        byte = &qin.addChannel(located<Parameter>("Byte", 0x101, 1));
        exact = &qin.addChannel(located<Parameter>("Exact", 0x100, 2));
        qin.addChannel(located<Parameter>("Far", 0x200, 1));
    }

    Qin qin;
    Option* word = nullptr;
    Parameter* byte = nullptr;
    Parameter* exact = nullptr;
};

TEST_F(ResolverFixture, BytePacksByByteOrder)
{
    // The resolver is built once while the byte order changes below, so the order has to be read
    // from the Qin at each makeBytePack call and not kept from construction.
    EcuComCodeResolver resolver(code(0x102, 1), qin);
    const EcuDataRef item { 0x100, 4, 0 };
    qin.defaultByteOrder = 1;
    // 0x102 lies 2 bytes into the item, which is bit 2 with the low byte first. With the high byte
    // first it is counted from the other end: 4 - 1 - 2 = 1.
    EXPECT_EQ(resolver.makeBytePack(item), pack(4, 0b0100));
    qin.defaultByteOrder = 2;
    EXPECT_EQ(resolver.makeBytePack(item), pack(4, 0b0010));
    EXPECT_EQ(bytePackText(resolver.makeBytePack(item)), String("B1"));
    qin.defaultByteOrder = 3;
    try {
        resolver.makeBytePack(item);
        FAIL();
    } catch (const vork::Exception& e) {
        EXPECT_EQ(e.message(), String("EcuComCodeResolver::makeBytePack: Unsupported Endian Mode"));
    }
    qin.defaultByteOrder = 1;
    // Another address space, no location and a range that wraps cover nothing.
    EXPECT_EQ(resolver.makeBytePack({ 0x100, 4, 1 }), pack(4, 0));
    EXPECT_EQ(resolver.makeBytePack({ 0xFFFFFFFF, 4, 0 }), pack(4, 0));
    // The end of the code, 0xFFFFFFFE + 4, wraps to 2, and the end of the item below wraps to
    // 0x10. The pack still carries the item's size.
    EcuComCodeResolver wrapping(code(0xFFFFFFFE, 4), qin);
    EXPECT_EQ(wrapping.makeBytePack({ 0xFFFFFFF0, 0x20, 0 }), pack(0x20, 0));
    // A code running past either end of the item covers only the bytes inside it, in either order.
    const struct
    {
        const char* name;
        std::uint32_t address;
        std::uint32_t order;
        std::uint32_t mask;
    } ends[] = {
        { "past the end, low byte first", 0x102, 1, 0b1100 },
        { "before the start, low byte first", 0xFE, 1, 0b0011 },
        { "past the end, high byte first", 0x102, 2, 0b0011 },
        { "before the start, high byte first", 0xFE, 2, 0b1100 },
    };
    for (const auto& c : ends) {
        SCOPED_TRACE(c.name);
        qin.defaultByteOrder = c.order;
        // A code at 0x102 shares bytes 2 and 3 with the item, giving 0b1100, and one at 0xFE
        // shares bytes 0 and 1, giving 0b0011. Order 2 mirrors both masks within the four bytes.
        EXPECT_EQ(EcuComCodeResolver(code(c.address, 4), qin).makeBytePack(item), pack(4, c.mask));
    }
    // The loop ends with order 2, which would mirror the offsets used below.
    qin.defaultByteOrder = 1;
    // An item of more than 8 bytes sets only its first 8 mask bits.
    EcuComCodeResolver far(code(0x109, 2), qin);
    EXPECT_EQ(far.makeBytePack({ 0x100, 10, 0 }), pack(10, 0));
    EcuComCodeResolver acrossTheEighth(code(0x107, 2), qin);
    // The code covers offsets 7 and 8. Offset 7 is the last with a mask bit, 0x80, and offset 8
    // leaves no trace.
    EXPECT_EQ(acrossTheEighth.makeBytePack({ 0x100, 10, 0 }), pack(10, 0x80));
}

TEST_F(ResolverFixture, ExactChannelFirst)
{
    const ComCodeResolution resolution = resolveComCode(code(0x100, 2), qin);
    // Stops the test here on a wrong count, since the lines below index three entries.
    ASSERT_EQ(resolution.entries.size(), 3u);
    EXPECT_EQ(resolution.entries[0].first, exact);
    EXPECT_EQ(resolution.entries[0].second, pack(2, 0b11));
    EXPECT_EQ(resolution.entries[1].first, word); // the option comes before the channels in walk order
    EXPECT_EQ(bytePackText(resolution.entries[1].second), String("B0-B1"));
    EXPECT_EQ(resolution.entries[2].first, byte);
    EXPECT_EQ(resolution.entries[2].second, pack(1, 1));
    EXPECT_TRUE(isComplete(resolution.entries[2].second));
    EXPECT_EQ(bytePackText(resolution.entries[2].second), String("LSB"));

    // Works on a copy. Moving byte up from the last place shifts exact and word down by one and
    // keeps their order.
    ComCodeResolution moved = resolution;
    moveToFront(moved, byte);
    EXPECT_EQ(moved.entries[0].first, byte);
    EXPECT_EQ(moved.entries[1].first, exact);
    EXPECT_EQ(moved.entries[2].first, word);
    moveToFront(moved, nullptr);
    // Channel 2 is Far, which is not among the entries; like the null pointer it leaves the order
    // alone.
    moveToFront(moved, qin.channelAt(2));
    EXPECT_EQ(moved.entries[0].first, byte);
}

TEST_F(ResolverFixture, NothingToResolve)
{
    EXPECT_TRUE(resolveComCode(EcuComCode {}, qin).entries.empty());
    // A special code has no address: its data reference is 0xFFFFFFFF, so there is nothing to look
    // up.
    EXPECT_TRUE(resolveComCode(EcuComCode::fromPacked16(0x7F12), qin).entries.empty());
    EXPECT_TRUE(resolveComCode(code(0x300, 1), qin).entries.empty());
    EcuComCodeResolver resolver(EcuComCode {}, qin);
    // A candidate left over from earlier must not survive resolve(), even when the code is empty.
    resolver.candidates = { word };
    resolver.resolve();
    EXPECT_TRUE(resolver.candidates.empty());
    EXPECT_TRUE(resolver.results.empty());
}

} // namespace

// The channel located exactly at the code moves to the front of the candidates, the others keep their
// order; without such a channel, or without candidates, nothing moves.
TEST_F(ResolverFixture, TheExactChannelMovesToTheFront)
{
    const struct
    {
        const char* name;
        std::uint32_t address;
        std::vector<EcuObject*> before;
        // An exact channel missing from a list that has candidates is put in, so that list grows
        // by one. An empty list stays empty even though the channel exists.
        std::vector<EcuObject*> after;
    } cases[] = {
        { "last", 0x100, { word, byte, exact }, { exact, word, byte } },
        { "middle", 0x100, { word, exact, byte }, { exact, word, byte } },
        { "already first", 0x100, { exact, word }, { exact, word } },
        { "not a candidate", 0x100, { word, byte }, { exact, word, byte } },
        { "no candidates", 0x100, {}, {} },
        { "no exact channel", 0x300, { word, byte }, { word, byte } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EcuComCodeResolver resolver(code(c.address, 2), qin);
        resolver.candidates = c.before;
        // Called directly, without resolve(), so that it works on the list set by hand. Word also
        // starts at 0x100, but it is an option of four bytes and does not count as the exact
        // channel.
        resolver.moveExactChannelFirst();
        EXPECT_EQ(resolver.candidates, c.after);
    }
}
