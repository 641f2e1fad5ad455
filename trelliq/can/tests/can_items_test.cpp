// The CAN items of a setup: id layouts, byte order and multiplex readings, names of created signals,
// the receive signal setters with their undo steps and multiplex bookkeeping.
#include "trelliq/can/can_items.h"

#include <gtest/gtest.h>

#include "can_test_helpers.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_channel.h"

using namespace cantest;

namespace {

// Joins the test framework's fixture with the CAN document helpers. The framework makes a new
// object for each test, so signal numbers start again at 1 and undo steps from one test do not
// reach another.
class CanItems : public ::testing::Test, public CanDocument
{
};

} // namespace

TEST(CanIdLayouts, WordsAndTheirStoredForms)
{
    struct Case
    {
        const char* name;
        vork::CanId id;
        // A standard id sits in the upper 11 bits of a 16-bit word and an extended one in the
        // upper 29 of 32. So 0x123 shifted left by 5 is 0x2460, and 0x12345678 shifted left by 3
        // is 0x91A2B3C0.
        std::uint32_t output;
        // The stored form swaps the two bytes within each 16-bit half, and the halves keep their
        // places: 0x2460 becomes 0x6024, and 0x91A2B3C0 becomes 0xA291C0B3, not 0xC0B3A291.
        std::uint32_t code;
    };
    const Case cases[] = {
        { "standard 0x123", 0x123, 0x2460, 0x6024 },
        { "standard 0x7E8", 0x7E8, 0xFD00, 0x00FD },
        { "standard 0x400", 0x400, 0x8000, 0x0080 },
        { "extended 0x12345678", 0x12345678u | canid::kExtended, 0x91A2B3C0u, 0xA291C0B3u },
        { "extended 0x18FEF100", 0x18FEF100u | canid::kExtended, 0xC7F78800u, 0xF7C70088u },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (canid::isExtended(c.id)) {
            EXPECT_EQ(canid::toOutput32(c.id), c.output);
            EXPECT_EQ(canid::toCode32(c.id), c.code);
            EXPECT_EQ(canid::fromCode32(c.code), c.id);
        } else {
            EXPECT_EQ(canid::toOutput16(c.id), c.output);
            EXPECT_EQ(canid::toCode16(c.id), c.code);
            // The column is 32 bits wide to serve both kinds of id, so the standard form is
            // narrowed here.
            EXPECT_EQ(canid::fromCode16(static_cast<std::uint16_t>(c.code)), c.id);
        }
    }
    // The mark for an extended id moves between bit 31 in the DBC form and bit 29 here, and the
    // lower 29 bits stay as they are: 0x80000000 + 0x18FEF100 turns into 0x20000000 + 0x18FEF100.
    // An id without the mark passes unchanged.
    EXPECT_EQ(canid::fromDbc(0x98FEF100u), 0x38FEF100u);
    EXPECT_EQ(canid::toDbc(0x38FEF100u), 0x98FEF100u);
    EXPECT_EQ(canid::fromDbc(0x123), 0x123u);
}

TEST(TransmitTypes, NamesSizesAndOrders)
{
    struct Case
    {
        std::uint16_t code;
        const char* name;
        int size;
        bool big;
    };
    // Undefined codes inside the table still have a size and an order of their own, such as 3
    // bytes big endian for 23 and 2 bytes little endian for 27. Codes past the table, 44 and 900,
    // share one answer: no name, size 0, big endian.
    const Case cases[] = {
        { 0, "Double LE", 8, false },
        { 6, "Unsigned Int16 BE", 2, true },
        { 11, "Unsigned Int8", 1, true },
        { 16, "Minutes & Seconds LE", 1, false },
        { 23, "Undefined", 3, true },
        { 27, "Undefined", 2, false },
        { 32, "Undefined", 4, true },
        { 33, "Double BE", 8, true },
        { 41, "Thousandths LE", 2, false },
        { 43, "Setup Version (64 bit)", 0, true },
        { 44, "Undefined", 0, true },
        { 900, "Undefined", 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(text(transmitTypeName(c.code)), c.name);
        EXPECT_EQ(transmitTypeSize(c.code), c.size);
        EXPECT_EQ(transmitTypeIsBigEndian(c.code), c.big);
        // The name is wrapped in a std::string because comparing two plain character pointers
        // would compare addresses, not text.
        EXPECT_EQ(transmitTypeHasName(c.code), std::string(c.name) != "Undefined") << "offered for selection";
    }
}

TEST(TransmitTypes, EveryCodeOfTheTable)
{
    struct Row
    {
        const char* name;
        int size;
        bool big;
    };
    // The position of a row is its code, so a row put in or left out would shift the meaning of
    // all rows after it.
    const Row rows[] = {
        { "Double LE", 8, false }, { "Float LE", 4, false }, { "Unsigned Int32 BE", 4, true },
        { "Unsigned Int32 LE", 4, false }, { "Signed Int32 BE", 4, true }, { "Signed Int32 LE", 4, false },
        { "Unsigned Int16 BE", 2, true }, { "Unsigned Int16 LE", 2, false }, { "Signed Int16 BE", 2, true },
        { "Signed Int16 LE", 2, false }, { "Signed Int8", 1, true }, { "Unsigned Int8", 1, true }, { "Hour", 1, true },
        { "Minutes", 1, true }, { "Seconds", 1, true }, { "Minutes & Seconds BE", 1, true },
        { "Minutes & Seconds LE", 1, false }, { "Serial Number", 2, true }, { "Version Text", 6, true },
        { "Unsigned Int64 BE", 8, true }, { "Unsigned Int64 LE", 8, false }, { "Signed Int64 BE", 8, true },
        { "Signed Int64 LE", 8, false }, { "Undefined", 3, true }, { "Undefined", 3, false }, { "Undefined", 3, true },
        { "Undefined", 3, false }, { "Undefined", 2, false }, { "Undefined", 3, false }, { "Undefined", 4, false },
        { "Undefined", 2, true }, { "Undefined", 3, true }, { "Undefined", 4, true }, { "Double BE", 8, true },
        { "Float BE", 4, true }, { "Boolean (8 bit)", 1, true }, { "Day", 1, true }, { "Month", 1, true },
        { "Year", 1, true }, { "Hundredths", 1, true }, { "Thousandths BE", 2, true }, { "Thousandths LE", 2, false },
        { "Year Since 1980", 1, true }, { "Setup Version (64 bit)", 0, true },
    };
    // Catches a changed number of rows at build time, before the loop could pass over a code or
    // run into shifted ones.
    static_assert(std::size(rows) == 44);
    for (std::uint16_t code = 0; code < std::size(rows); ++code) {
        const Row& r = rows[code];
        SCOPED_TRACE(code);
        EXPECT_EQ(text(transmitTypeName(code)), r.name);
        EXPECT_EQ(transmitTypeSize(code), r.size);
        EXPECT_EQ(transmitTypeIsBigEndian(code), r.big);
        EXPECT_EQ(transmitTypeHasName(code), std::string(r.name) != "Undefined");
    }
    // The last row has code 43, so 44 is the first code beyond the table and has to be answered
    // without reading past it.
    EXPECT_EQ(transmitTypeSize(44), 0) << "past the table";
    EXPECT_EQ(text(transmitTypeName(44)), "Undefined");
}

TEST_F(CanItems, CreatedSignalDefaultsNamesAndOneStep)
{
    // Creating a signal makes an output, a source and a scaling item. The count before and after
    // shows that they form one undo step.
    const int before = steps();
    CanSetupSignal s = signal(0);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastUndo(), "Create CAN signal");
    EXPECT_EQ(text(s.name()), "CAN1.1");
    EXPECT_EQ(s.canId(), 0x400u);
    EXPECT_EQ(s.startBit(), 8);
    EXPECT_EQ(s.bitLength(), 16);
    EXPECT_EQ(s.dbcDataType(), kDbcUnsigned);
    EXPECT_EQ(s.byteOrder(), vork::CanEndian::Big);
    EXPECT_FALSE(s.isSigned());
    EXPECT_FALSE(s.isReciprocal());
    EXPECT_EQ(s.requestRate(), 2);
    // The default id 0x400 in its 16-bit output form: 0x400 shifted left by 5 is 0x8000.
    EXPECT_EQ(s.sourceItem->getValueT<std::uint16_t>(VID_CAN_OUTPUT, 0), 0x8000);
    EXPECT_EQ(s.sourceItem->tid(), TID_SOURCE);
    ASSERT_TRUE(s.sensorItem);
    EXPECT_EQ(s.sensorItem->tid(), TID_SCALAR);
    EXPECT_EQ(text(signal(0).name()), "CAN1.2");

    // Port 2: an existing CAN2.1 channel moves the number on; CAN2.7 does not stop CAN2.2.
    EXPECT_EQ(text(signal(1).name()), "CAN2.1");
    {
        // Changes to the setup are made inside an undo scope. The braces close it before the next
        // signal is created, so the two stay separate steps.
        SetupUndoScope scope(setup(), vork::String("gap"));
        setup().addChannelUndoable(4, vork::String("CAN2.7"));
    }
    EXPECT_EQ(text(signal(1).name()), "CAN2.2");

    undo();
    // One undo takes back the whole creation, so neither the output nor its source may be left
    // over.
    EXPECT_FALSE(output("CAN2.2"));
    EXPECT_FALSE(source("CAN2.2"));
}

TEST_F(CanItems, SourceNameClashGetsANumber)
{
    {
        SetupUndoScope scope(setup(), vork::String("source only"));
        // Takes the name on the source side alone. The new signal can therefore keep CAN2.1 for
        // its output while its source has to give way with a suffix.
        setup().addChannelUndoable(3, vork::String("CAN2.1"));
    }
    CanSetupSignal s = signal(1);
    EXPECT_EQ(text(s.name()), "CAN2.1");
    EXPECT_EQ(text(s.sourceItem->name()), "CAN2.1 (1)");
    // The port of the source is still found with the changed name. Indexes count from 0, so 1 is
    // the second port.
    EXPECT_EQ(setup().canPortOf(*s.sourceItem), 1);
}

TEST_F(CanItems, CreateRefusesOtherPortsAndCopiesATemplate)
{
    // The valid port indexes are 0 and 1, and anything else throws instead of giving an empty
    // signal.
    EXPECT_THROW(signal(2), vork::InternalException);
    CanSetupSignal t = signal(0);
    t.setCanId(0x18FEF100u | canid::kExtended);
    t.setByteOrder(vork::CanEndian::Little);
    // Choosing the float type also sets the length to 32 bits, which is where the length of the
    // copy below comes from.
    t.setDbcDataType(kDbcFloat);
    t.setStartBit(24);
    t.setMultiplier(3);
    CanSetupSignal copy = CanSetupSignal::create(setup(), t, 1);
    EXPECT_EQ(copy.canId(), 0x18FEF100u | canid::kExtended);
    // An extended id is held in the 4-byte value, so the 2-byte one must be absent from the copy
    // or the item would carry two ids.
    EXPECT_FALSE(copy.sourceItem->hasValue(VID_CAN_OUTPUT));
    EXPECT_EQ(copy.byteOrder(), vork::CanEndian::Little);
    EXPECT_EQ(copy.startBit(), 24);
    EXPECT_EQ(copy.bitLength(), 32);
    EXPECT_EQ(copy.dbcDataType(), kDbcFloat);
    EXPECT_DOUBLE_EQ(copy.multiplier(), 1) << "scaling is not copied";
}

TEST_F(CanItems, ReadingsOfIdsByteOrderAndMultiplexing)
{
    CanSetupSignal s = signal(0);
    SetupItem& src = *s.sourceItem;
    {
        SetupUndoScope scope(setup(), vork::String("values"));
        // The 2-byte id 0x400 from the creation is still there, so the source now holds both
        // widths. The new word shifted right by 3 gives 0x12345678.
        src.insertValueT<std::uint32_t>(VID_EXT_CAN_OUTPUT, 0x91A2B3C0u);
        src.deleteValue(VID_BOOL);
    }
    EXPECT_EQ(s.canId(), 0x12345678u | canid::kExtended) << "the 4-byte value wins";
    EXPECT_EQ(s.byteOrder(), vork::CanEndian::Big) << "no VID_BOOL: big endian";

    struct Case
    {
        const char* name;
        std::uint8_t boolValue;
        vork::CanEndian order;
    };
    // Any value other than zero means little endian, not just 1.
    for (const Case& c : { Case { "zero", 0, vork::CanEndian::Big }, Case { "one", 1, vork::CanEndian::Little },
             Case { "seven", 7, vork::CanEndian::Little } }) {
        SCOPED_TRACE(c.name);
        SetupUndoScope scope(setup(), vork::String("order"));
        src.insertValueT<std::uint8_t>(VID_BOOL, c.boolValue);
        EXPECT_EQ(s.byteOrder(), c.order);
    }

    // Writing one width removes the other; bits 30 and 31 are lost.
    s.setCanId(0xC0000123u);
    EXPECT_FALSE(src.hasValue(VID_EXT_CAN_OUTPUT));
    // 0xC0000123 has bits 30 and 31 set but not bit 29, so what remains is the standard id 0x123,
    // stored as 0x2460. In 0xE0000100 below, bit 29 survives and keeps the id extended, though
    // 0x100 would fit a standard one.
    EXPECT_EQ(src.getValueT<std::uint16_t>(VID_CAN_OUTPUT, 0), 0x2460);
    EXPECT_EQ(s.canId(), 0x123u);
    s.setCanId(0xE0000100u);
    EXPECT_FALSE(src.hasValue(VID_CAN_OUTPUT));
    EXPECT_EQ(s.canId(), 0x20000100u);
    EXPECT_EQ(lastUndo(), "Set CAN ID on CAN1.1");

    // Presence of the multiplexor flag counts, not its value.
    {
        SetupUndoScope scope(setup(), vork::String("mux"));
        src.insertValueT<std::uint8_t>(VID_CAN_DBC_MULTIPLEXOR, 0);
        src.insertValueT<std::uint32_t>(VID_CAN_DBC_MULTIPLEX_INDEX, 4);
    }
    EXPECT_TRUE(s.isMultiplexor());
    EXPECT_EQ(s.multiplexor(), (CanMultiplexor { kMultiplexor, 4 }));
    // The signal has index 4 and still applies to 9: a multiplexor is present in all frames of its
    // id, whatever the index says.
    EXPECT_TRUE(s.appliesToMultiplexValue(9));
}

TEST_F(CanItems, LayoutSettersFollowTheDataType)
{
    CanSetupSignal s = signal(0);
    struct Case
    {
        std::uint8_t type;
        std::uint8_t written;
    };
    // Types 3 and 2 force their own length, 64 and 32 bits, whatever is asked for. Types 1 and 0
    // take the 12 as given.
    for (const Case& c : { Case { 3, 64 }, Case { 2, 32 }, Case { 1, 12 }, Case { 0, 12 } }) {
        SCOPED_TRACE(int(c.type));
        {
            SetupUndoScope scope(setup(), vork::String("type"));
            // Written straight to the item, because setDbcDataType would change the length by
            // itself and hide what setBitLength does.
            s.sourceItem->insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, c.type);
        }
        s.setBitLength(12);
        EXPECT_EQ(s.bitLength(), c.written);
    }
    s.setBitLength(20);
    EXPECT_EQ(lastUndo(), "Set Bit Length on CAN1.1");

    s.setDbcDataType(kDbcUnsigned);
    // Back to 16 bits first, so that the 32 read below can come from nothing but the change to
    // float.
    s.setBitLength(16);
    const int before = steps();
    s.setDbcDataType(kDbcFloat);
    EXPECT_EQ(steps(), before + 1) << "the nested length change is part of the step";
    EXPECT_EQ(s.dbcDataType(), kDbcFloat);
    EXPECT_EQ(s.bitLength(), 32);
    s.setDbcDataType(kDbcSigned);
    // The sign is also recorded on the sensor item, so a change of type has to write to both
    // items.
    EXPECT_EQ(s.sensorItem->getValueT<std::uint8_t>(VID_SIGNED, 0), 1);
    EXPECT_TRUE(s.isSigned());

    s.setByteOrder(vork::CanEndian::Big);
    EXPECT_TRUE(s.sourceItem->hasValue(VID_BOOL)) << "big endian writes 0, it does not remove";
    // The fallback of 9 tells a stored 0 from a missing value.
    EXPECT_EQ(s.sourceItem->getValueT<std::uint8_t>(VID_BOOL, 9), 0);
}

TEST_F(CanItems, OlderLayoutConvertsOnTheFirstLayoutWrite)
{
    CanSetupSignal s = signal(0);
    {
        SetupUndoScope scope(setup(), vork::String("older form"));
        for (std::uint16_t vid : { VID_CAN_DBC_START_BIT, VID_CAN_DBC_LENGTH, VID_CAN_DBC_DATA_TYPE })
            s.sourceItem->deleteValue(vid);
        s.sourceItem->insertValueT<std::uint8_t>(VID_CANMASK, 0x0C); // bytes 2 and 3
        // With the three newer values gone, the layout is read from the mask and this type. Bits 2
        // and 3 of the mask give a start at 2 * 8 = 16 and a length of 2 * 8 = 16.
        s.sourceItem->insertValueT<std::uint32_t>(VID_CAN_DATA_TYPE, 0);
    }
    EXPECT_EQ(s.startBit(), 16);
    EXPECT_EQ(s.bitLength(), 16);
    EXPECT_EQ(s.dbcDataType(), kDbcUnsigned);
    // Writing one part of the layout has to store the other two as well, with what the older form
    // gave for them. Length 16 and the unsigned type are therefore found as values of their own
    // afterwards.
    s.setStartBit(40);
    EXPECT_EQ(s.sourceItem->getValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 0), 40);
    EXPECT_EQ(s.sourceItem->getValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 0), 16);
    EXPECT_EQ(s.sourceItem->getValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, 9), kDbcUnsigned);
}

TEST_F(CanItems, ScalingSettersUnshareTheSensor)
{
    CanSetupSignal a = signal(0);
    CanSetupSignal b = signal(0);
    {
        SetupUndoScope scope(setup(), vork::String("share"));
        b.setupChannel->item()->setReference(65, a.sensorItem.get());
    }
    // The handle is built again from its channel so that it picks up the sensor the channel now
    // refers to.
    b = CanSetupSignal(b.channel);
    ASSERT_EQ(b.sensorItem, a.sensorItem);
    // The sensor is shared, so the setter first gives this channel one of its own and then writes.
    // Writing in place would change the scaling of the other channel too.
    b.setMultiplier(0.25);
    EXPECT_NE(b.sensorItem, a.sensorItem);
    EXPECT_DOUBLE_EQ(b.multiplier(), 0.25);
    EXPECT_DOUBLE_EQ(a.multiplier(), 1) << "the other channel keeps its scaling";
    EXPECT_EQ(lastUndo(), "Set Multipler on CAN1.2");
    b.setOffset(-40);
    b.setReciprocal(true);
    EXPECT_DOUBLE_EQ(b.offset(), -40);
    EXPECT_TRUE(b.isReciprocal());
    EXPECT_FALSE(a.isReciprocal());
    EXPECT_EQ(lastUndo(), "Set Reciprocal Scaling on CAN1.2");
}

TEST_F(CanItems, MultiplexBookkeeping)
{
    CanSetupSignal mux = signal(0);
    CanSetupSignal first = signal(0);
    // Created last, and this order matters: when two multiplexors share an id, the lookup further
    // down answers with the earlier one.
    CanSetupSignal other = signal(0);
    mux.setStartBit(0);
    mux.setBitLength(4);
    mux.setMultiplexor(kMultiplexor, 0);
    EXPECT_EQ(mux.sourceItem->getValueT<std::uint8_t>(VID_CAN_DBC_MULTIPLEXOR, 0), 1) << "the multiplexor's stored mark";
    // All three signals still have the default id 0x400, which is what ties them together.
    // Becoming multiplexed copies the start 0 and length 4 of the multiplexor; a fallback of 99
    // would show a missing copy.
    first.setMultiplexor(kMultiplexed, 3);
    EXPECT_EQ(first.sourceItem->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, 99), 0);
    EXPECT_EQ(first.sourceItem->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, 99), 4);
    EXPECT_FALSE(first.needsMultiplexRefresh());
    EXPECT_FALSE(first.appliesToMultiplexValue(2));
    EXPECT_TRUE(first.appliesToMultiplexValue(3));

    // A changed multiplexor layout reaches the multiplexed signals of the port.
    mux.setStartBit(8);
    // The setter was called on the multiplexor, so it has to update the other signals of the port
    // and not just its own item.
    EXPECT_EQ(first.sourceItem->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, 99), 8);

    // Another id: no multiplexor, the copies go; back: they come again.
    first.setCanId(0x500);
    EXPECT_FALSE(first.sourceItem->hasValue(VID_CAN_MULTIPLEX_START_BIT));
    first.setCanId(0x400);
    EXPECT_EQ(first.sourceItem->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, 99), 4);

    // Two multiplexors of one id: find answers the earlier, the port refresh copies from the later.
    other.setBitLength(6);
    other.setMultiplexor(kMultiplexor, 0);
    EXPECT_EQ(first.findMultiplexor(), mux.sourceItem);
    // The lengths tell the two apart: mux has 4 bits and other has 6.
    EXPECT_EQ(first.sourceItem->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, 99), 6);

    // The multiplexor turned multiplexed: signals without a multiplexor lose their copies.
    other.setMultiplexor(kMultiplexed, 5);
    // This takes away the last multiplexor of the id. The signals that depended on it must drop
    // their copies, since no layout is left for them to follow.
    mux.setMultiplexor(kMultiplexed, 5);
    EXPECT_FALSE(first.sourceItem->hasValue(VID_CAN_MULTIPLEX_START_BIT));
    EXPECT_FALSE(first.sourceItem->hasValue(VID_CAN_MULTIPLEX_LENGTH));
    EXPECT_FALSE(mux.sourceItem->hasValue(VID_CAN_DBC_MULTIPLEXOR));
    EXPECT_EQ(mux.multiplexIndex(), 5u);

    first.setMultiplexor(kMultiplexNone, 0);
    EXPECT_FALSE(first.isMultiplexParticipant());
    EXPECT_EQ(lastUndo(), "Set multiplex mode on CAN1.2");

    const int before = steps();
    EXPECT_THROW(first.setMultiplexor(7, 0), vork::InternalException);
    // An unknown mode throws. At most one step may come of it, so the count can stay the same or
    // go up by one.
    EXPECT_LE(steps(), before + 1);
}

TEST_F(CanItems, RefreshingEveryPortCopiesTheFirstMultiplexorsLayoutAndDropsStaleCopies)
{
    CanSetupSignal mux = signal(0);
    CanSetupSignal later = signal(0);
    CanSetupSignal follower = signal(0);
    CanSetupSignal orphan = signal(0);
    CanSetupSignal plain = signal(0);
    mux.setStartBit(8);
    mux.setBitLength(4);
    mux.setMultiplexor(kMultiplexor, 0);
    // Unlike the setters above, which copy from the later of two multiplexors, the refresh of all
    // ports takes the first. The layouts differ in both parts, 8 and 4 against 0 and 6, so the
    // result shows which was used.
    later.setStartBit(0);
    later.setBitLength(6);
    later.setMultiplexor(kMultiplexor, 0);
    follower.setMultiplexor(kMultiplexed, 1);
    orphan.setMultiplexor(kMultiplexed, 2);
    // With an id that no multiplexor has, this signal is still multiplexed but has nothing to copy
    // from.
    orphan.setCanId(0x500);
    ASSERT_EQ(orphan.canId(), 0x500u);
    {
        // Stale copies as an import leaves them before the refresh.
        SetupUndoScope scope(setup(), vork::String("stale"));
        for (CanSetupSignal* s : { &follower, &orphan, &plain }) {
            // A value of 3 matches neither multiplexor, so a copy that the refresh left alone
            // cannot pass for a fresh one.
            s->sourceItem->insertValueT<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, 3);
            s->sourceItem->insertValueT<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, 3);
        }
    }
    {
        SetupUndoScope scope(setup(), vork::String("refresh"));
        refreshAllMultiplexData(setup());
    }
    EXPECT_EQ(follower.sourceItem->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, 99), 8);
    EXPECT_EQ(follower.sourceItem->getValueT<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, 99), 4)
        << "the first multiplexor of the id";
    // Two different reasons to lose the copies: orphan has no multiplexor for its id, and plain
    // takes no part in multiplexing.
    for (CanSetupSignal* s : { &orphan, &plain }) {
        EXPECT_FALSE(s->sourceItem->hasValue(VID_CAN_MULTIPLEX_START_BIT));
        EXPECT_FALSE(s->sourceItem->hasValue(VID_CAN_MULTIPLEX_LENGTH));
    }
    EXPECT_FALSE(plain.isMultiplexParticipant());
}

TEST_F(CanItems, MultiplexCellTexts)
{
    CanSetupSignal s = signal(0);
    struct Case
    {
        std::int32_t mode;
        std::uint32_t index;
        const char* text;
        const char* tip;
    };
    // The hexadecimal part of the tip grows with the index, from two digits to four and then
    // eight: 5 gives 0x05, 300 gives 0x012C and 70000 gives 0x00011170.
    const Case cases[] = {
        { 0, 0, "Off", "Not Multiplexed" },
        { 1, 0, "Multiplexor", "This signal is the multiplexor for this CAN frame" },
        { 2, 5, "m=5", "Multiplex Index: 5 (0x05)" },
        { 2, 300, "m=300", "Multiplex Index: 300 (0x012C)" },
        { 2, 70000, "m=70000", "Multiplex Index: 70000 (0x00011170)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        s.setMultiplexor(c.mode, c.index);
        EXPECT_EQ(text(s.multiplexText()), c.text);
        EXPECT_EQ(text(s.multiplexToolTip()), c.tip);
    }
    {
        SetupUndoScope scope(setup(), vork::String("protect"));
        // The presence of this value protects the signal. Its last mode, m=70000, is still set but
        // is no longer shown.
        s.sourceItem->insertValueT<std::uint8_t>(VID_PROTECTED_CAN_DBC_LENGTH, 8);
    }
    EXPECT_TRUE(s.isProtected());
    EXPECT_EQ(text(s.multiplexText()), "-");
    EXPECT_EQ(text(s.multiplexToolTip()), "-");
}

TEST_F(CanItems, FailingSetterKeepsEarlierWritesAsOneStep)
{
    CanSetupSignal s = signal(0);
    const vork::CanId before = s.canId();
    // A nested write of the wrong width fails after the id was written.
    const int stepsBefore = steps();
    try {
        // The setter's own scope nests in this one, so the id change and the failing write belong
        // to the same step.
        SetupUndoScope scope(*s.sourceItem, vork::String("Set CAN ID on CAN1.1"));
        s.setCanId(0x321);
        // The start bit is stored as one byte, so a 4-byte write is refused with an exception.
        s.sourceItem->insertValueT<std::uint32_t>(VID_CAN_DBC_START_BIT, 1);
        FAIL() << "a wrong width must throw";
    } catch (const vork::InternalException& e) {
        EXPECT_EQ(text(e.message()), "ValueInterface::insertValueT: incorrect sizeof");
    }
    // The scope was closed on the way out to the handler. It kept the id already written as one
    // step and did not roll it back, so a later undo can restore the old id.
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(s.canId(), 0x321u);
    undo();
    EXPECT_EQ(s.canId(), before);
}

TEST_F(CanItems, EmptyHandlesReadDefaultsAndWriteNothing)
{
    CanSetupSignal s = signal(0);
    // The copy refers to the same channel as s, so removing the channel through one handle has to
    // empty the other as well.
    CanSetupSignal copy = s;
    s.channel->remove();
    setup().flushNodeEvents();
    EXPECT_TRUE(copy.isEmpty());
    const int before = steps();
    copy.setCanId(0x10);
    copy.setMultiplier(2);
    copy.setMultiplexor(1, 0);
    // Setters on an empty handle return without a throw and without an undo step.
    EXPECT_EQ(steps(), before);
    // An empty handle reads id 0 and not the 0x400 of a new signal, while the request rate is 2 in
    // both cases.
    EXPECT_EQ(copy.canId(), 0u);
    EXPECT_EQ(copy.byteOrder(), vork::CanEndian::Big);
    EXPECT_EQ(copy.requestRate(), 2);
    EXPECT_DOUBLE_EQ(copy.multiplier(), 1);
    EXPECT_TRUE(CanSetupSignal().isEmpty());
}

TEST_F(CanItems, PortsListTheirChannels)
{
    CanSetupSignal a = signal(0);
    CanSetupSignal b = signal(1);
    const std::vector<CanConnection> ports = CanConnection::list(setup());
    // Stops the test here if the number is wrong, since the lines below index into the list.
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[1].index(), 1);
    EXPECT_TRUE(ports[0].belongsTo(*a.channel));
    EXPECT_FALSE(ports[0].belongsTo(*b.channel));
    EXPECT_TRUE(ports[1].belongsTo(*b.channel));
    std::vector<std::string> names;
    for (const auto& ch : ports[1].channels())
        names.push_back(text(ch->getName()));
    // The names are compared as std::string, which text() yields, so that std::find can match them
    // by content.
    EXPECT_NE(std::find(names.begin(), names.end(), text(b.channel->getName())), names.end());
    // The channel must be missing from the other port too, or a port that simply listed all
    // channels would pass.
    for (const auto& ch : ports[0].channels())
        EXPECT_NE(text(ch->getName()), text(b.channel->getName()));
}
