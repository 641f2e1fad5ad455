// CAN layout: placement values of items, identifiers, value insertion and message byte masks.
#include "trelliq/setup/can_layout.h"

#include <gtest/gtest.h>

#include <functional>

#include "../../setup/tests/store_helpers.h"
#include "trelliq/setup/calbrin_session.h"
#include "vork/value/variant.h"

namespace {

// Gives each test a new session with one output item in it. The adaptor wraps that same item, so
// whatever a test stores through set is what the read functions find when they are handed values.
// The members are initialised in the order they are declared: item needs the session's root and
// values needs item, so their order must stay.
class CanItem : public ::testing::Test
{
protected:
    Calbrin5::LegacySession session;
    StoreItem* item = setuptest::add(session.root(), TID_OUTPUT, "Signal");
    SetupItemAdaptor values { item };

    // T fixes the width the value is stored with, which is why the tests spell it out: a bare 12
    // would otherwise be stored as an int. A failed ASSERT_TRUE returns from this helper only, so
    // the test body still goes on, with the failure recorded.
    template <class T> void set(std::uint16_t vid, T value) { ASSERT_TRUE(values.insertValueT<T>(vid, value)); }
};

// Byte 0 is the least significant one: for 0x123400, byte 1 is 0x34 and byte 2 is 0x12. The cast
// drops the bytes above the one asked for.
std::uint8_t byteOf(std::uint64_t word, int i)
{
    return static_cast<std::uint8_t>(word >> (8 * i));
}

// The stored start bit and length are taken as they stand, data type 1 reads as Unsigned, and the
// little-endian flag comes from VID_BOOL. Only plain values are stored, so the item must not count
// as a protected signal.
TEST_F(CanItem, DbcPlacementIsRead)
{
    set<std::uint8_t>(VID_CAN_DBC_START_BIT, 12);
    set<std::uint8_t>(VID_CAN_DBC_LENGTH, 4);
    set<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, 1);
    set<std::uint8_t>(VID_BOOL, 1);
    CanSignalLayout layout;
    ASSERT_TRUE(readSignalPlacement(layout, values));
    EXPECT_EQ(layout.startBit, 12);
    EXPECT_EQ(layout.bitLength, 4);
    EXPECT_EQ(layout.dataType, CanSignalLayout::Unsigned);
    EXPECT_TRUE(layout.littleEndian);
    EXPECT_FALSE(isProtectedSignal(values));
}

// Bit n of the mask stands for byte n of the frame. The lowest set bit gives the start: 0x0C has
// bits 2 and 3 set, so the signal starts at 2 * 8 = 16 and is 16 bits long. A stored kind
// overrides the length taken from the mask: 0x04 with 0x100 still starts at 16 but is a 32-bit
// float, although the mask names a single byte.
TEST_F(CanItem, MaskPlacement)
{
    const struct
    {
        const char* name;
        std::uint8_t mask;
        bool hasKind;
        std::uint32_t kind;
        int startBit, length, dataType;
    } cases[] = {
        { "two bytes", 0x0C, false, 0, 16, 16, CanSignalLayout::Unsigned },
        { "one byte", 0x04, false, 0, 16, 8, CanSignalLayout::Unsigned },
        { "float", 0x04, true, 0x100, 16, 32, CanSignalLayout::Float },
        { "double", 0x01, true, 0x200, 0, 64, CanSignalLayout::Double },
        { "32-bit integer", 0x10, true, 0x300, 32, 32, CanSignalLayout::Unsigned },
        { "64-bit integer", 0x01, true, 0x400, 0, 64, CanSignalLayout::Unsigned },
        { "the last byte", 0x80, false, 0, 56, 8, CanSignalLayout::Unsigned },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one item. Without this the kind of an earlier case would stay behind,
        // and the last case, which stores none, would read as 64 bits long instead of 8.
        values.deleteValue(VID_CAN_DATA_TYPE);
        set<std::uint8_t>(VID_CANMASK, c.mask);
        if (c.hasKind)
            set<std::uint32_t>(VID_CAN_DATA_TYPE, c.kind);
        CanSignalLayout layout;
        // No DBC values are stored in this test, so the mask and the kind are all the layout can
        // come from.
        ASSERT_TRUE(readSignalLayout(layout, values));
        EXPECT_EQ(layout.startBit, c.startBit);
        EXPECT_EQ(layout.bitLength, c.length);
        EXPECT_EQ(layout.dataType, c.dataType);
    }
}

// An item that has nothing but its name must make the readers answer false rather than hand back a
// default layout as if it had been stored. Mind the argument order, which differs between the two
// signal readers.
TEST_F(CanItem, NoPlacementFails)
{
    CanSignalLayout layout;
    EXPECT_FALSE(readSignalLayout(layout, values));
    EXPECT_FALSE(readCanSignalLayout(values, layout));
    CanMessageLayout message;
    EXPECT_FALSE(readCanInputDefinition(values, message));
}

// Identifiers are stored shifted up to the top of their word: 11 bits in 16 leave a shift of 5, 29
// bits in 32 a shift of 3. So 0x123 is stored as 0x2460 and 0x18FEF100 as 0xC7F78800. The
// protected reader must fail while only the plain identifiers exist; they do not stand in for
// protected ones.
TEST_F(CanItem, Identifiers)
{
    std::uint32_t id = 0;
    EXPECT_FALSE(readCanId(values, id));
    set<std::uint16_t>(VID_CAN_OUTPUT, static_cast<std::uint16_t>(0x123 << 5));
    ASSERT_TRUE(readCanId(values, id));
    EXPECT_EQ(id, 0x123u);
    // the 29-bit identifier wins over the 11-bit one
    set<std::uint32_t>(VID_EXT_CAN_OUTPUT, 0x18FEF100u << 3);
    ASSERT_TRUE(readCanId(values, id));
    // The reader adds the flag itself, which keeps a 29-bit identifier apart from an 11-bit one of
    // the same number.
    EXPECT_EQ(id, 0x18FEF100u | CanMessageLayout::extendedFlag);

    // the protected forms: the same identifiers with their bytes stored in another order
    EXPECT_FALSE(readProtectedCanId(values, id));
    const std::uint16_t word = 0x123 << 5;
    // Swaps the two bytes, 0x2460 to 0x6024. The shifts are done in int, so the cast is needed to
    // cut off what word << 8 leaves above bit 15.
    set<std::uint16_t>(VID_PROTECTED_CANCODE, static_cast<std::uint16_t>((word >> 8) | (word << 8)));
    ASSERT_TRUE(readProtectedCanId(values, id));
    EXPECT_EQ(id, 0x123u);
    EXPECT_TRUE(isProtectedSignal(values));
    const std::uint32_t v = 0x18FEF100u << 3;
    // low half first, each half big-endian
    const std::uint32_t low = v & 0xFFFF, high = v >> 16;
    // With v = 0xC7F78800, low is 0x8800 and high is 0xC7F7. Swapping the bytes within each half,
    // while each half keeps its place, gives 0xF7C70088.
    const std::uint32_t halvesBigEndian = (low >> 8) | (low & 0xFF) << 8 | (high >> 8) << 16 | (high & 0xFF) << 24;
    set<std::uint32_t>(VID_PROTECTED_EXT_CAN_CODE, halvesBigEndian);
    ASSERT_TRUE(readProtectedCanId(values, id));
    // The protected 11-bit identifier is still stored here, so the longer form takes precedence
    // among the protected values too.
    EXPECT_EQ(id, 0x18FEF100u | CanMessageLayout::extendedFlag);
}

// One item carries both its own signal and the facts of the message around it: identifier,
// multiplexor and PID. Reading it as an input definition must fill the message's fields and add
// the item as its one signal.
TEST_F(CanItem, InputDefinitionOfAMultiplexedPidSignal)
{
    set<std::uint8_t>(VID_CAN_DBC_START_BIT, 16);
    set<std::uint8_t>(VID_CAN_DBC_LENGTH, 12);
    set<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, 0);
    set<std::uint16_t>(VID_CAN_OUTPUT, static_cast<std::uint16_t>(0x7E8 << 5));
    set<std::uint32_t>(VID_CAN_DBC_MULTIPLEX_INDEX, 3);
    set<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, 0);
    set<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, 8);
    set<std::uint8_t>(VID_OBDII_PID, 0x0C);
    CanMessageLayout message;
    ASSERT_TRUE(readCanInputDefinition(values, message));
    EXPECT_EQ(message.canId, 0x7E8u);
    EXPECT_EQ(message.rate, 255); // no rate stored
    EXPECT_TRUE(message.multiplexed);
    EXPECT_EQ(message.multiplexIndex, 3u);
    EXPECT_EQ(message.multiplexBitLength, 8);
    EXPECT_TRUE(message.hasObdPid);
    EXPECT_EQ(message.obdPid, 0x0C);
    ASSERT_EQ(message.signals.size(), 1u);
    // The signal keeps hold of the item it was read from, so a caller can find its way back from
    // the layout to the setup.
    EXPECT_EQ(message.signals[0].item.storeItem(), item);

    CanSignalDefinition definition;
    ASSERT_TRUE(readCanSignalDefinition(values, definition));
    EXPECT_EQ(definition.bitLength, 12);
    // Data type 0 stands for a signed integer, where 1 in DbcPlacementIsRead stands for an
    // unsigned one.
    EXPECT_EQ(definition.type, CanSignalDefinition::ValueType::SignedInteger);

    set<std::uint8_t>(VID_ABS_RATE, 20);
    // The message still holds the first result. The second read has to start over: if it appended,
    // there would be two signals instead of one.
    ASSERT_TRUE(readCanInputDefinition(values, message));
    EXPECT_EQ(message.rate, 20);
    EXPECT_EQ(message.signals.size(), 1u);
}

// The plain start bit 0 and the protected 24 differ on purpose: a reader that took the plain value
// would show up at once. The identifier 0x100 is stored as 0x2000 with its bytes swapped, 0x0020.
TEST_F(CanItem, ProtectedSignalReadsItsOwnValues)
{
    set<std::uint8_t>(VID_CAN_DBC_START_BIT, 0); // plain values are not used for a protected signal
    set<std::uint8_t>(VID_PROTECTED_CAN_DBC_START_BIT, 24);
    set<std::uint8_t>(VID_PROTECTED_CAN_DBC_LENGTH, 8);
    set<std::uint8_t>(VID_PROTECTED_LITTLE_ENDIAN, 1);
    const std::uint16_t word = 0x100 << 5;
    set<std::uint16_t>(VID_PROTECTED_CANCODE, static_cast<std::uint16_t>((word >> 8) | (word << 8)));
    CanMessageLayout message;
    ASSERT_TRUE(addReceiveSignal(message, values));
    EXPECT_EQ(message.canId, 0x100u);
    ASSERT_EQ(message.signals.size(), 1u);
    EXPECT_EQ(message.signals[0].startBit, 24);
    EXPECT_TRUE(message.signals[0].littleEndian);
}

// insertValue changes the word in place and returns the mask of the bits it may touch. A Motorola
// start bit names the least significant bit, and the value continues into lower bytes: 0xABC, 12
// bits at 52, puts 0xC into the upper half of byte 6 and 0xAB into byte 5. Value bits beyond the
// length are dropped, so 0x1A5 in 4 bits writes 5.
TEST(CanSignalLayout, InsertValue)
{
    const struct
    {
        const char* name;
        bool intel;
        int startBit, length;
        std::uint64_t before, raw, after;
    } cases[] = {
        { "intel 16 at 8", true, 8, 16, 0, 0x1234, 0x0000000000123400ull },
        { "motorola 16 at 8", false, 8, 16, 0, 0x1234, 0x0000000000003412ull },
        { "high bits dropped, others kept", true, 4, 4, 0xFFFFFFFFFFFFFF0Full, 0x1A5, 0xFFFFFFFFFFFFFF5Full },
        { "full word", true, 0, 64, 0, 0x0102030405060708ull, 0x0102030405060708ull },
        { "motorola 12 at 52", false, 52, 12, 0, 0xABC, 0x00C0AB0000000000ull },
        { "intel 1 at 63, the last bit", true, 63, 1, 0, 1, 0x8000000000000000ull },
        { "intel start bit beyond the frame", true, 64, 8, 0x1122, 0xFF, 0x1122 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CanSignalLayout s;
        s.littleEndian = c.intel;
        s.startBit = static_cast<std::uint8_t>(c.startBit);
        s.bitLength = static_cast<std::uint8_t>(c.length);
        std::uint64_t word = c.before;
        const std::uint64_t mask = s.insertValue(word, c.raw);
        EXPECT_EQ(word, c.after) << std::hex << word;
        // Whatever lies outside the returned mask must be as it was before, so signals sharing a
        // word do not disturb one another.
        EXPECT_EQ(word & ~mask, c.before & ~mask);
    }
    // Checks the byte order once more by single bytes, so the expectation does not rest on reading
    // 64-bit literals: Intel puts the low byte 0x34 first.
    CanSignalLayout intel;
    intel.littleEndian = true;
    intel.startBit = 8;
    intel.bitLength = 16;
    std::uint64_t word = 0;
    intel.insertValue(word, 0x1234);
    EXPECT_EQ(byteOf(word, 1), 0x34);
    EXPECT_EQ(byteOf(word, 2), 0x12);
}

// The raw value is the bit pattern, not yet cut to the signal's length. A float fills the low 32
// bits, -2 is sign-extended to all 64, and a data type outside the known ones, such as 7, gives 0
// instead of the number passed in.
TEST(CanSignalLayout, RawValues)
{
    CanSignalLayout s;
    s.dataType = CanSignalLayout::Float;
    EXPECT_EQ(s.rawValue(vork::Variant(1.5)), 0x3FC00000u);
    s.dataType = CanSignalLayout::Double;
    EXPECT_EQ(s.rawValue(vork::Variant(1.5)), 0x3FF8000000000000ull);
    s.dataType = CanSignalLayout::Signed;
    EXPECT_EQ(s.rawValue(vork::Variant(-2)), ~std::uint64_t(1));
    s.dataType = 7;
    EXPECT_EQ(s.rawValue(vork::Variant(5)), 0u);
}

// A Motorola start bit in a DBC names the most significant bit, whereas the layout wants the least
// significant one. Start 7 is the top bit of byte 0; 16 bits from there end at the lowest bit of
// byte 1, which is bit 8. The byte mask confirms that bytes 0 and 1 are covered.
TEST(CanSignalLayout, FromDbc)
{
    DbcSignalPlacement dbc;
    dbc.intel = false;
    dbc.startBit = 7;
    dbc.length = 16;
    CanSignalLayout s = CanSignalLayout::fromDbc(dbc);
    EXPECT_EQ(s.startBit, 8);
    CanMessageLayout m;
    m.addSignal(s, 10);
    EXPECT_EQ(m.byteMask().mask, 0b11u);

    dbc.startBit = 60; // linear 59, 16 bits would end past bit 63
    // The end is held at the frame's last position, the lowest bit of byte 7, hence 7 * 8 = 56.
    EXPECT_EQ(CanSignalLayout::fromDbc(dbc).startBit, 56);

    // An Intel start bit already names the least significant bit, so 5 passes through unconverted.
    dbc.intel = true;
    dbc.startBit = 5;
    dbc.kind = DbcSignalPlacement::ValueKind::Double;
    s = CanSignalLayout::fromDbc(dbc);
    EXPECT_EQ(s.startBit, 5);
    EXPECT_EQ(s.dataType, CanSignalLayout::Double);
}

// The casts keep the low 8 bits, so start and length have to stay below 256.
CanSignalLayout intelSignal(int start, int length)
{
    CanSignalLayout s;
    s.littleEndian = true;
    s.startBit = static_cast<std::uint8_t>(start);
    s.bitLength = static_cast<std::uint8_t>(length);
    return s;
}

// Two layouts are one message when identifier and PID agree and, when the second is multiplexed,
// its whole multiplexor does too.
TEST(CanMessageLayout, SameMessage)
{
    // The table changes a copy of this layout in one respect per row, or in two that must not
    // matter, so a failing row names the field that was compared wrongly.
    CanMessageLayout base;
    base.canId = 0x100;
    base.multiplexed = true;
    base.multiplexIndex = 2;
    base.multiplexStartBit = 8;
    base.multiplexBitLength = 4;
    struct Case
    {
        const char* name;
        std::function<void(CanMessageLayout&)> change;
        bool same;
    };
    const Case cases[] = {
        { "equal", [](CanMessageLayout&) {}, true },
        { "another identifier", [](CanMessageLayout& m) { m.canId = 0x101; }, false },
        { "a PID on one side", [](CanMessageLayout& m) { m.hasObdPid = true; }, false },
        { "another index", [](CanMessageLayout& m) { m.multiplexIndex = 3; }, false },
        { "another start bit", [](CanMessageLayout& m) { m.multiplexStartBit = 9; }, false },
        { "another length", [](CanMessageLayout& m) { m.multiplexBitLength = 5; }, false },
        { "not multiplexed", [](CanMessageLayout& m) { m.multiplexed = false; }, false },
        { "another name and rate", [](CanMessageLayout& m) { m.name = "x"; m.rate = 10; }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanMessageLayout other = base;
        c.change(other);
        // The order of the arguments matters, as the multiplexor is compared when the second
        // layout is multiplexed. With base second, switching it off in the other gives false; the
        // check after the loop has the plain layout second and gives true.
        EXPECT_EQ(isSameCanMessage(other, base), c.same);
    }
    // a plain second message takes any multiplexing of the first
    CanMessageLayout plain = base;
    plain.multiplexed = false;
    EXPECT_TRUE(isSameCanMessage(base, plain));
    // both with a PID: the PIDs decide
    CanMessageLayout a = plain, b = plain;
    a.hasObdPid = b.hasObdPid = true;
    a.obdPid = 12;
    b.obdPid = 12;
    EXPECT_TRUE(isSameCanMessage(a, b));
    b.obdPid = 13;
    EXPECT_FALSE(isSameCanMessage(a, b));
}

// Bit n of the mask stands for byte n, and an odd number of used bytes is filled up with one more.
// Bytes 0, 1 and 3 gain byte 2, giving 0b1111; all eight bytes are even already and gain nothing.
TEST(CanMessageLayout, ByteMaskIsEven)
{
    CanMessageLayout one;
    one.signals = { intelSignal(0, 8) };
    EXPECT_EQ(one.byteMask().mask, 0b11u);
    EXPECT_EQ(one.byteMask().count, 2);

    CanMessageLayout three;
    three.signals = { intelSignal(0, 16), intelSignal(24, 8) };
    EXPECT_EQ(three.byteMask().mask, 0b1111u);
    EXPECT_EQ(three.byteMask().count, 4);

    CanMessageLayout muxed;
    muxed.signals = { intelSignal(16, 16) };
    muxed.multiplexed = true;
    muxed.multiplexStartBit = 0;
    muxed.multiplexBitLength = 8;
    EXPECT_EQ(muxed.byteMask().mask, 0b1111u); // byte 0 for the multiplexor, byte 1 to make it even

    CanMessageLayout full;
    full.signals = { intelSignal(0, 64) };
    EXPECT_EQ(full.byteMask().count, 8);

    // a signal running past the last byte: only the frame's bytes count, byte 0 makes them even
    CanMessageLayout over;
    over.signals = { intelSignal(60, 8) };
    // Bits 60 to 67 reach past byte 7, so the mask is compared within the frame's eight bytes
    // only: bit 7 for the signal and bit 0 as the filler, 0x81.
    EXPECT_EQ(over.byteMask().mask & 0xFFu, 0x81u);
    EXPECT_EQ(over.byteMask().count, 2);
    std::uint32_t mask = 0;
    // A range whose end, 2, lies before its start, 5, leaves the mask untouched.
    setBitRange(mask, 5, 2);
    EXPECT_EQ(mask, 0u);
}

// addSignal lowers the message's rate to the signal's and returns the result: 50 becomes 10, and a
// later 100 leaves it at 10. withSignal takes identifier and signal from its arguments and the
// multiplexor from the settings; with no rate set here it comes out as 1.
TEST(CanMessageLayout, RateIsTheSmallest)
{
    CanMessageLayout m;
    m.rate = 50;
    EXPECT_EQ(m.addSignal(intelSignal(0, 8), 10), 10);
    EXPECT_EQ(m.addSignal(intelSignal(8, 8), 100), 10);
    EXPECT_EQ(m.signals.size(), 2u);
    CanMessageLayout settings;
    settings.multiplexed = true;
    settings.multiplexIndex = 4;
    const CanMessageLayout w = CanMessageLayout::withSignal(0x200, intelSignal(0, 8), settings);
    EXPECT_EQ(w.rate, 1);
    EXPECT_EQ(w.canId, 0x200u);
    EXPECT_EQ(w.multiplexIndex, 4u);
    EXPECT_EQ(w.signals.size(), 1u);
}

} // namespace
