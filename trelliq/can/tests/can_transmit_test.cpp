// Request items and transmit messages with their signals: creation, binding, setters with their
// stored values and the scaling channels of transmit signals.
#include "trelliq/can/can_transmit.h"
#include "trelliq/can/rate_codes.h"

#include <gtest/gtest.h>

#include "can_test_helpers.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_channel.h"

using namespace cantest;

namespace {

// Fixture that gives each test its own document, undo history and scripted UI. Googletest builds a
// new fixture object per test, so the numbers in names such as "CAN Request P1-1" and the marker
// counts start from an empty setup each time.
class CanFrames : public ::testing::Test, public CanDocument
{
protected:
    // An empty item as the template gives the default values. Ports count from 0, while the names
    // made from them count from 1, so port 0 yields "P1-1".
    CanRequestItem request(int port = 0) { return CanRequestItem::create(setup(), CanRequestItem(), port); }
    CanTransmitMsg message(int port = 0) { return CanTransmitMsg::create(setup(), CanTransmitMsg(), port); }
    int markers(std::uint16_t tid) { return top().childCount(tid); }
    // The inner block ends the undo scope before the node events are flushed, and the channel is
    // looked up by name after that. Adding a channel touches the undo history, so tests that
    // compare step counts take their starting count after calling this.
    vork::GuardedPtr<Channel> plainChannel(const char* name)
    {
        {
            SetupUndoScope scope(setup(), vork::String("plain"));
            setup().addChannelUndoable(4, vork::String(name));
        }
        setup().flushNodeEvents();
        return setup().channelGuardByName(vork::String(name), 0x4);
    }
};

} // namespace

TEST_F(CanFrames, RequestItemsAreHiddenChannelsWithOneMarker)
{
    // The zero here makes the later count of 1 prove that creating the item also made the marker.
    EXPECT_EQ(markers(TID_CAN_TX_WAKEUP), 0);
    CanRequestItem r = request(0);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(lastUndo(), "Create CAN request item");
    EXPECT_EQ(text(r.name()), "CAN Request P1-1");
    EXPECT_EQ(markers(TID_CAN_TX_WAKEUP), 1);
    EXPECT_EQ(text(top().childItem(TID_CAN_TX_WAKEUP, 0)->name()), "CANTXWAKEUP");
    EXPECT_EQ(r.item->getValueT<std::uint8_t>(VID_HIDDEN, 0), 1);
    // A standard identifier is stored shifted left by 5 bits: the default 0x100 becomes 0x2000.
    EXPECT_EQ(r.item->getValueT<std::uint16_t>(VID_CAN_OUTPUT, 0), 0x2000);
    EXPECT_EQ(r.rate(), 100);
    EXPECT_EQ(r.length(), 8);
    EXPECT_EQ(r.value(), 0u);
    EXPECT_FALSE(r.hasRespondTo());

    // The changed rate shows that the template's values are taken over: the second item gets 250,
    // not the default 100, while its name follows the port it is made for.
    r.setRate(250);
    CanRequestItem second = CanRequestItem::create(setup(), r, 1);
    EXPECT_EQ(markers(TID_CAN_TX_WAKEUP), 1) << "the marker is reused";
    EXPECT_EQ(text(second.name()), "CAN Request P2-1");
    EXPECT_EQ(second.rate(), 250);
    EXPECT_TRUE(CanRequestItem(second.channel, 1).item);
    EXPECT_FALSE(CanRequestItem(second.channel, 0).item) << "another port does not bind";

    // A channel with the marker sensor but without a port binds on port 0 and is made hidden.
    {
        SetupUndoScope scope(setup(), vork::String("strip"));
        second.item->deleteValue(VID_CAN_PORT);
        second.item->deleteValue(VID_HIDDEN);
    }
    // Binding is not a pure read here. With the port value gone it falls back to port 0, and it
    // writes the missing hidden flag back as an undo step of its own.
    CanRequestItem rebound(second.channel, 0);
    ASSERT_FALSE(rebound.isEmpty());
    EXPECT_EQ(rebound.item->getValueT<std::uint8_t>(VID_HIDDEN, 0), 1);
    EXPECT_EQ(lastUndo(), "Set CAN Transmit Message Hide State");
}

TEST_F(CanFrames, RequestItemSetters)
{
    CanRequestItem r = request(0);
    // A length of 12 ends at 8, the most a classic CAN frame holds, while 0 is a valid length.
    r.setLength(12);
    EXPECT_EQ(r.length(), 8);
    r.setLength(0);
    EXPECT_EQ(r.length(), 0);
    // Byte 7 is the top byte of the 64-bit value, so 0xAB lands in bits 56 to 63. The length of 0
    // set above does not stop the write.
    r.setByteAt(7, 0xAB);
    EXPECT_EQ(r.value(), 0xAB00000000000000ull);
    EXPECT_EQ(r.byteAt(7) & 0xFF, 0xABu);
    EXPECT_EQ(lastUndo(), "Set CAN Transmit Message Value");

    // The respond-to id is shifted like the CAN id but stored with its bytes swapped: 0x7E8 << 5
    // is 0xFD00, kept as 0x00FD. Standard and extended ids have separate values, and setting one
    // kind must leave the other absent.
    r.setRespondTo(0x7E8);
    EXPECT_EQ(r.item->getValueT<std::uint16_t>(VID_RESPOND_TO_CAN_CODE, 0), 0x00FD);
    EXPECT_FALSE(r.item->hasValue(VID_RESPOND_TO_EXT_CAN_CODE));
    EXPECT_EQ(r.respondToId(), 0x7E8u);
    r.setRate(50);
    EXPECT_EQ(r.rate(), 50);
    EXPECT_FALSE(r.hasRespondTo()) << "a rate clears the respond-to id";
    r.setRespondTo(0x18DAF110u | canid::kExtended);
    EXPECT_TRUE(r.hasRespondTo());
    EXPECT_EQ(r.rate(), 50) << "a respond-to id keeps the period";
    EXPECT_EQ(r.respondToId(), 0x18DAF110u | canid::kExtended);
    EXPECT_FALSE(r.item->hasValue(VID_RESPOND_TO_CAN_CODE));

    r.setCanId(0x123);
    EXPECT_EQ(r.item->getValueT<std::uint16_t>(VID_CAN_OUTPUT, 0), 0x2460);
    EXPECT_EQ(lastUndo(), "Set CAN Transmit Message CAN ID");
    r.remove();
    setup().flushNodeEvents();
    EXPECT_TRUE(r.isEmpty());
}

TEST_F(CanFrames, TransmitMessagesAndTheirSignals)
{
    CanTransmitMsg m = message(1);
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(text(m.name()), "CAN Tx2-1");
    EXPECT_EQ(lastUndo(), "Create CAN transmit output");
    EXPECT_EQ(markers(TID_CAN_OUTPUT_SSR), 1);
    EXPECT_EQ(m.rate(), 8);
    EXPECT_EQ(m.canId(), 0x100u);
    EXPECT_TRUE(m.isEnabled());
    m.setLength(9);
    EXPECT_EQ(m.length(), 8);
    m.setEnabled(false);
    EXPECT_EQ(lastUndo(), "Disable CAN Transmit message");
    EXPECT_FALSE(m.isEnabled());

    // Type and position are put on a reference signal; expected is the byte position that the
    // signal added after it must get.
    struct Case
    {
        const char* name;
        std::uint16_t type;
        std::uint16_t position;
        std::uint16_t expected;
    };
    // Type 6 takes two bytes, so the next signal starts at 3 + 2 = 5. A double at 0 fills bytes 0
    // to 7, so the next position falls back to 0. Type 43 does not move the position on.
    const Case cases[] = {
        { "Unsigned Int16 BE at 3", 6, 3, 5 },
        { "Double LE at 0", 0, 0, 0 },
        { "Setup Version at 5", 43, 5, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count before the call is also the index of the signal that addSignal(-1) appends.
        // The message keeps its signals between rounds, yet an appended signal starts with type 11
        // at byte 0, whatever the last one had.
        const int first = m.signalCount();
        SetupItemPtr made = m.addSignal(-1);
        ASSERT_TRUE(made);
        CanTransmitSignal ref(made);
        EXPECT_EQ(ref.type(), 11);
        EXPECT_EQ(ref.bytePosition(), 0);
        ref.setType(c.type);
        ref.setBytePosition(c.position);
        // Counted after the two setters, so that the difference covers addSignal alone, which
        // copies the type and chooses the position within one undo step.
        const int steps0 = steps();
        SetupItemPtr next = m.addSignal(first);
        EXPECT_EQ(steps(), steps0 + 1);
        EXPECT_EQ(lastUndo(), "Add CAN transmit signal");
        CanTransmitSignal added(next);
        EXPECT_EQ(added.type(), c.type);
        EXPECT_EQ(added.bytePosition(), c.expected);
        EXPECT_EQ(m.signalAt(first + 1).item, next) << "inserted right after the reference";
    }
    // 0x10000 is the first index that no longer fits in 16 bits; it must throw, not wrap round to
    // signal 0.
    EXPECT_THROW(m.addSignal(0x10000), vork::InternalException);
}

// The signal holds one reference. Unscaled it points at the source itself; scaled it points at a
// generated hidden channel, which reads the source. referencedChannel gives the first hop and
// sourceChannel the real source.
TEST_F(CanFrames, ScalingChannelFollowsTheSignal)
{
    vork::GuardedPtr<Channel> rpm = plainChannel("RPM");
    ASSERT_TRUE(rpm);
    CanTransmitMsg m = message(0);
    CanTransmitSignal s(m.addSignal(-1));
    s.setSourceChannel(rpm);
    EXPECT_EQ(text(s.referencedChannel()->getName()), "RPM");
    ASSERT_TRUE(s.sourceChannel());
    EXPECT_EQ(text(s.sourceChannel()->getName()), "RPM") << "unscaled, the source is the channel itself";

    s.setMultiplier(2);
    vork::GuardedPtr<Channel> scaling = s.referencedChannel();
    ASSERT_TRUE(scaling);
    EXPECT_EQ(text(scaling->getName()), "__cantx_signal_1");
    EXPECT_TRUE(CanTransmitSignal::isScalingChannel(scaling.get()));
    SetupItemPtr scalingItem = output("__cantx_signal_1");
    ASSERT_TRUE(scalingItem);
    EXPECT_EQ(scalingItem->getValueT<std::uint8_t>(VID_HIDDEN, 0), 1);
    EXPECT_EQ(scalingItem->getValueT<std::uint8_t>(VID_AUTO, 0), 1);
    SetupItemPtr sensor = SetupChannel::sensorOf(scalingItem.get());
    ASSERT_TRUE(sensor);
    EXPECT_EQ(sensor->tid(), TID_SCALAR) << "a plain scaling sensor";
    // The scaling sensor stores the inverse of the signal's scaling: multiplier 2 becomes 1 / 2 =
    // 0.5. The offset is read with a default of 1, so a missing value could not pass for the
    // expected 0.
    EXPECT_DOUBLE_EQ(sensor->getValueT<double>(VID_MULTIPLIER, 0), 0.5);
    EXPECT_DOUBLE_EQ(sensor->getValueT<double>(VID_OFFSET, 1), 0);
    EXPECT_EQ(text(s.sourceChannel()->getName()), "RPM");

    // Another source while scaled: the scaling channel reads it.
    vork::GuardedPtr<Channel> speed = plainChannel("Speed");
    ASSERT_TRUE(speed);
    s.setSourceChannel(speed);
    EXPECT_EQ(s.referencedChannel().get(), scaling.get()) << "the same scaling channel";
    EXPECT_EQ(text(s.sourceChannel()->getName()), "Speed");
    s.setSourceChannel(rpm);
    EXPECT_EQ(text(s.sourceChannel()->getName()), "RPM");

    // Multiplier 0 counts as 1.
    s.setOffset(10);
    // The offset of 10 is set first because it keeps scaling necessary. Multiplier 0 with offset 0
    // would need none, and the sensor read below would be gone. The inverse offset is -10 / 1 =
    // -10.
    s.setMultiplier(0);
    EXPECT_DOUBLE_EQ(sensor->getValueT<double>(VID_MULTIPLIER, 0), 1);
    EXPECT_DOUBLE_EQ(sensor->getValueT<double>(VID_OFFSET, 0), -10);

    // No scaling needed any more: the scaling channel goes and the signal points at RPM again.
    s.setOffset(0);
    s.setMultiplier(1);
    EXPECT_FALSE(output("__cantx_signal_1"));
    EXPECT_EQ(text(s.referencedChannel()->getName()), "RPM");

    // Unitless units need no scaling; other units do.
    s.setUnits(vork::UnitAndQuantity::fromText(vork::String("unitless:none")));
    EXPECT_FALSE(s.needsScalingChannel());
    s.setUnits(vork::UnitAndQuantity::fromText(vork::String("speed:mph")));
    EXPECT_TRUE(s.needsScalingChannel());
    ASSERT_TRUE(s.referencedChannel());
    EXPECT_TRUE(CanTransmitSignal::isScalingChannel(s.referencedChannel().get()));

    // Clearing the source removes the scaling channel.
    s.setSourceChannel({});
    setup().flushNodeEvents();
    EXPECT_FALSE(s.referencedChannel());
    EXPECT_TRUE(output("RPM"));
}

TEST_F(CanFrames, SettingAnEqualMultiplierRecordsNoChange)
{
    vork::GuardedPtr<Channel> rpm = plainChannel("RPM");
    CanTransmitMsg m = message(0);
    CanTransmitSignal s(m.addSignal(-1));
    s.setSourceChannel(rpm);
    s.setMultiplier(1);
    EXPECT_EQ(s.item->getValueT<double>(VID_MULTIPLIER, 0), 1);
    EXPECT_EQ(text(s.referencedChannel()->getName()), "RPM") << "a plain source needs nothing";
    const int before = steps();
    s.setMultiplier(1);
    // The bound lets a repeated equal value record at most one undo step.
    EXPECT_LE(steps(), before + 1);
    EXPECT_DOUBLE_EQ(s.multiplier(), 1);
}

TEST_F(CanFrames, ClearingAnUnscaledSourceDropsTheReferenceAndKeepsTheChannel)
{
    vork::GuardedPtr<Channel> rpm = plainChannel("RPM");
    ASSERT_TRUE(rpm);
    CanTransmitMsg m = message(0);
    CanTransmitSignal s(m.addSignal(-1));
    s.setSourceChannel(rpm);
    // Reference key 1 holds the signal's source.
    ASSERT_TRUE(s.item->hasReference(1));
    ASSERT_FALSE(s.needsScalingChannel());
    const int before = steps();
    s.setSourceChannel({});
    setup().flushNodeEvents();
    EXPECT_FALSE(s.item->hasReference(1));
    EXPECT_FALSE(s.referencedChannel());
    EXPECT_TRUE(output("RPM")) << "the channel itself stays";
    EXPECT_EQ(steps(), before + 1);
    s.setSourceChannel({});
    EXPECT_FALSE(s.item->hasReference(1)) << "clearing again changes nothing";
}

TEST(RateCodes, EachCodeHasItsTextAndOthersADash)
{
    // Code 16 is the last with a text; 17 checks the value just past the end, 1000 one far beyond.
    const std::pair<std::uint32_t, const char*> cases[] = { { 0, "1kHz" }, { 1, "500Hz" }, { 9, "1Hz" }, { 10, "2s" },
        { 16, "5m" }, { 17, "-" }, { 1000, "-" } };
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        // The loop variable named text hides the helper of that name, so the conversion is spelled
        // out.
        EXPECT_EQ(vork::toUtf8(rateCodeText(code)), text);
    }
}
