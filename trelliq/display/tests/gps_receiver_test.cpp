// The simulated GPS receiver, byte for byte.
#include "trelliq/display/gps_receiver.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives the simulated receiver through its byte interface: frames built here are fed in, and the
// bytes it queued are taken out and compared or decoded. Time comes only from a variable that the
// tests advance, so periods and time-outs need no waiting. Taking the output empties it, which is
// why tests drop the acknowledgement before looking at navigation data. Those messages flow only
// after the request that enables them, sent by tick() once a period has passed or by poll().
Bytes frame(std::uint8_t cls, std::uint8_t id, const Bytes& payload = {})
{
    // The length goes low byte first: a payload of 380 bytes, 0x017C, is written as 7C 01.
    Bytes out { 0xB5, 0x62, cls, id, static_cast<std::uint8_t>(payload.size()),
        static_cast<std::uint8_t>(payload.size() >> 8) };
    out.insert(out.end(), payload.begin(), payload.end());
    std::uint8_t a = 0, b = 0;
    // The sums skip the two lead bytes and wrap at 256. The second adds up the running values of
    // the first, so swapped bytes change it. For class 06, id 09 and no payload the first runs 06,
    // 0F, 0F, 0F and the second 06, 15, 24, 33, giving 0F 33.
    for (std::size_t i = 2; i < out.size(); ++i) {
        a = static_cast<std::uint8_t>(a + out[i]);
        b = static_cast<std::uint8_t>(b + a);
    }
    out.push_back(a);
    out.push_back(b);
    return out;
}

class Gps : public ::testing::Test
{
protected:
    // Declared before gps, so it already has its value if the receiver reads the clock while being
    // constructed.
    std::uint32_t now = 1000;
    // The callback reads now at the time of the call, so adding to now is all it takes to move the
    // receiver's clock.
    SimulatedGpsReceiver gps { [this] { return now; } };

    void feed(const Bytes& bytes) { gps.feed(bytes.data(), bytes.size()); }
    // frameStart is the index of the frame's first lead byte, and out must hold the whole frame. A
    // frame is its payload plus 8 bytes, so what follows an empty acknowledgement starts at 8, and
    // what follows the 92-byte position message at 100.
    Bytes payloadAt(const Bytes& out, std::size_t frameStart) const
    {
        const std::size_t length = out[frameStart + 4] | out[frameStart + 5] << 8;
        return Bytes(out.begin() + static_cast<long>(frameStart) + 6,
            out.begin() + static_cast<long>(frameStart + 6 + length));
    }
    static std::int32_t i32(const Bytes& p, std::size_t at)
    {
        // The top byte is made unsigned before the shift, since as an int a value from 0x80 up
        // would run into the sign bit. FF FF FF FF reads as -1.
        return static_cast<std::int32_t>(p[at] | p[at + 1] << 8 | p[at + 2] << 16 | std::uint32_t(p[at + 3]) << 24);
    }
};

TEST_F(Gps, PortPollGetsAckThenConfiguration)
{
    // An empty payload makes this a poll; the same class and id with 20 bytes is a set.
    feed(frame(0x06, 0x00));
    Bytes expected = frame(0x05, 0x01);
    const Bytes config = frame(0x06, 0x00,
        { 0x01, 0x00, 0x00, 0x00, 0xC0, 0x08, 0x00, 0x00, 0x00, 0xC2, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
            0x00, 0x00, 0x00 });
    expected.insert(expected.end(), config.begin(), config.end());
    // Whole-buffer equality also fixes the order, acknowledgement first, and that nothing comes
    // after the configuration.
    EXPECT_EQ(gps.takeTransmitted(), expected);

    // a set stores the 20 bytes and echoes them
    Bytes setting(20, 0x11);
    feed(frame(0x06, 0x00, setting));
    const Bytes out = gps.takeTransmitted();
    // Offset 8 skips the acknowledgement, which has no payload.
    EXPECT_EQ(payloadAt(out, 8), setting);
}

TEST_F(Gps, AnswersByMessage)
{
    // The answer column is the id of the class 05 reply: 01 accepts, 00 refuses. Class 06 id 07
    // and class 01 id 07 are the refused ones.
    const struct
    {
        std::uint8_t cls, id, answer;
    } cases[] = {
        { 0x06, 0x02, 0x01 }, { 0x06, 0x08, 0x01 }, { 0x06, 0x09, 0x01 }, { 0x06, 0x07, 0x00 }, { 0x01, 0x07, 0x00 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.id));
        feed(frame(c.cls, c.id, { 1, 2 }));
        EXPECT_EQ(gps.takeTransmitted(), frame(0x05, c.answer));
    }
    // None of these messages, accepted or not, may switch navigation on.
    EXPECT_FALSE(gps.navigationEnabled());
}

TEST_F(Gps, NothingBeforeNavigationIsAskedFor)
{
    // Half a second of ticks without a request must stay silent.
    for (int i = 0; i < 5; ++i) {
        now += 100;
        gps.tick();
    }
    EXPECT_TRUE(gps.takeTransmitted().empty());
    feed(frame(0x06, 0x01, { 0x01, 0x07, 1 }));
    EXPECT_EQ(gps.takeTransmitted(), frame(0x05, 0x01));
    now += 10;
    gps.tick(); // less than a period
    EXPECT_TRUE(gps.takeTransmitted().empty());
    // Now 50 ms after the request, against 10 ms for the silent tick above.
    now += 40;
    gps.tick();
    const Bytes out = gps.takeTransmitted();
    ASSERT_GE(out.size(), 100u);
    EXPECT_EQ(out[2], 0x01);
    EXPECT_EQ(out[3], 0x07);
    // The position message takes 6 + 92 + 2 = 100 bytes, so index 100 is the first byte of the
    // satellite message and 103 its id.
    EXPECT_EQ(out[100], 0xB5);
    EXPECT_EQ(out[103], 0x35);
}

TEST_F(Gps, BadChecksumAndGarbageGetNoAnswer)
{
    Bytes bad = frame(0x06, 0x01);
    // Flips one bit of the last checksum byte and leaves the rest intact, so the checksum alone
    // can be the reason for the silence. The request must not take effect either.
    bad.back() ^= 1;
    feed(bad);
    EXPECT_TRUE(gps.takeTransmitted().empty());
    EXPECT_FALSE(gps.navigationEnabled());

    // The noise holds a stray byte, a repeated lead byte, a lead byte with the wrong successor and
    // a second lead byte on its own. The receiver must find the real frame after all of these.
    Bytes noisy { 0x00, 0xB5, 0xB5, 0x13, 0x62 };
    const Bytes good = frame(0x06, 0x09);
    noisy.insert(noisy.end(), good.begin(), good.end());
    // one byte at a time, as a serial line may deliver them
    for (std::uint8_t b : noisy)
        gps.feed(&b, 1);
    EXPECT_EQ(gps.takeTransmitted(), frame(0x05, 0x01));
}

TEST_F(Gps, StalledFrameIsDiscardedAtPoll)
{
    const Bytes good = frame(0x06, 0x09, { 1, 2, 3, 4 });
    // Seven bytes are the header and the first of four payload bytes, leaving the receiver waiting
    // for five more.
    feed(Bytes(good.begin(), good.begin() + 7));
    now += 1001;
    gps.poll();
    // Had the old part been kept, the start of this frame would be taken as its missing bytes.
    // Exactly one acknowledgement shows a clean start.
    feed(good);
    EXPECT_EQ(gps.takeTransmitted(), frame(0x05, 0x01));
}

// A frame is dropped only when its bytes stalled for more than a second: up to exactly one second
// the rest completes it.
TEST_F(Gps, AFrameStalledUpToOneSecondIsKept)
{
    const Bytes good = frame(0x06, 0x09, { 1, 2, 3, 4 });
    const std::pair<std::uint32_t, bool> cases[] = { { 999, true }, { 1000, true }, { 1001, false } };
    for (const auto& [pause, kept] : cases) {
        SCOPED_TRACE(pause);
        // Clears what the case before may have left half read; the clock simply runs on.
        gps.reset();
        feed(Bytes(good.begin(), good.begin() + 7));
        now += pause;
        gps.poll();
        // When the start was dropped, this tail is 02 03 04 1D 9B. It contains no lead byte, so it
        // is skipped without an answer.
        feed(Bytes(good.begin() + 7, good.end()));
        EXPECT_EQ(gps.takeTransmitted(), kept ? frame(0x05, 0x01) : Bytes());
    }
}

TEST_F(Gps, NavigationPayloads)
{
    // Above the 31 that can be listed, to show that the two messages treat the count differently.
    gps.setInput(GpsSatelliteCount, 40);
    gps.setInput(GpsAltitude, 1000);
    gps.setInput(GpsSpeed, 100);
    gps.setInput(GpsCourse, 12.5);
    gps.setInput(GpsLatitude, -123456789);
    feed(frame(0x06, 0x01));
    gps.takeTransmitted();
    // Sends without the clock having moved, where tick() would wait for its period.
    gps.poll();
    const Bytes out = gps.takeTransmitted();
    const Bytes pvt = payloadAt(out, 0);
    ASSERT_EQ(pvt.size(), 92u);
    EXPECT_EQ(pvt[4] | pvt[5] << 8, 2019); // the untouched year
    EXPECT_EQ(pvt[6], 1);
    EXPECT_EQ(pvt[20], 3);
    // The position message carries the count as given, 40, while the satellite message below stops
    // at 31.
    EXPECT_EQ(pvt[23], 40);
    EXPECT_EQ(i32(pvt, 28), -123456789);
    // An altitude of 1000 is scaled by about 304.8, and the expected result is 304799, not a
    // rounded 304800.
    EXPECT_EQ(i32(pvt, 32), 304799);
    EXPECT_EQ(i32(pvt, 36), 304799);
    // These two are the accuracy inputs at their start values, 2000 and 4000, since the test does
    // not set them.
    EXPECT_EQ(i32(pvt, 40), 2000);
    EXPECT_EQ(i32(pvt, 44), 4000);
    EXPECT_EQ(i32(pvt, 60), 447);
    EXPECT_EQ(i32(pvt, 64), 12500);
    EXPECT_EQ(i32(pvt, 68), 1);
    EXPECT_EQ(i32(pvt, 72), 1);

    const Bytes sat = payloadAt(out, 100);
    // A header of 8 bytes and 12 per satellite: 8 + 12 x 31 = 380.
    ASSERT_EQ(sat.size(), 8u + 12 * 31);
    EXPECT_EQ(sat[4], 1);
    EXPECT_EQ(sat[5], 31);
    // Start of the 31st block, at 8 + 360 = 368.
    const std::size_t last = 8 + 12 * 30;
    EXPECT_EQ(sat[last + 1], 31);
    EXPECT_EQ(sat[last + 2], 9);
    EXPECT_EQ(sat[last + 3], 45);
    // Integer division: 11520 / 33 gives 349, stored low byte first as 5D 01.
    EXPECT_EQ(sat[last + 4] | sat[last + 5] << 8, 360 * 32 / 33);
    EXPECT_EQ(i32(sat, last + 8), 31);
}

// The position message carries the date and time fields one byte each, the year from 2000.
TEST_F(Gps, ThePositionMessageCarriesTheDateAndTime)
{
    const std::pair<GpsInput, int> fields[] = { { GpsYearUtc, 26 }, { GpsMonthUtc, 12 }, { GpsDayUtc, 28 },
        { GpsHoursUtc, 17 }, { GpsMinutesUtc, 5 }, { GpsSecondsUtc, 59 }, { GpsValid, 0 } };
    for (const auto& [input, value] : fields)
        gps.setInput(input, value);
    feed(frame(0x06, 0x01));
    gps.takeTransmitted();
    gps.poll();
    const Bytes pvt = payloadAt(gps.takeTransmitted(), 0);
    ASSERT_EQ(pvt.size(), 92u);
    // The input 26 is an offset from 2000, and the message holds the full year in two bytes.
    EXPECT_EQ(pvt[4] | pvt[5] << 8, 2026);
    EXPECT_EQ((std::vector<int> { pvt[6], pvt[7], pvt[8], pvt[9], pvt[10] }), (std::vector<int> { 12, 28, 17, 5, 59 }));
    EXPECT_EQ(pvt[20], 0); // not valid: no fix
}

// An input without a value takes the receiver's own value, and without a known position or validity
// the position message reports no fix; a value given again counts again.
TEST_F(Gps, AnInputWithoutAValueIsReportedAsNoneAndAPositionWithoutOneHasNoFix)
{
    // A receiver nobody has touched, used as the source of the start values.
    const SimulatedGpsReceiver own;
    struct Case
    {
        const char* name;
        GpsInput input;
        int fix; // the position message's fix type
    };
    for (const Case& c : { Case { "latitude", GpsLatitude, 0 }, Case { "longitude", GpsLongitude, 0 },
             Case { "validity", GpsValid, 0 }, Case { "speed", GpsSpeed, 3 } }) {
        SCOPED_TRACE(c.name);
        gps.setInput(c.input, 1);
        // Marked as not known, so neither 77 nor the earlier 1 may show: the input reads as its
        // start value again.
        gps.setInput(c.input, 77, false);
        EXPECT_EQ(gps.input(c.input), own.input(c.input)) << "the last value stays";
        EXPECT_FALSE(gps.inputKnown(c.input));
        feed(frame(0x06, 0x01));
        gps.takeTransmitted();
        gps.poll();
        const Bytes pvt = payloadAt(gps.takeTransmitted(), 0);
        ASSERT_EQ(pvt.size(), 92u);
        EXPECT_EQ(pvt[20], c.fix);
        // Also restores the input for the next case. A latitude left unknown would force the fix
        // to 0 in the speed case, which expects 3.
        gps.setInput(c.input, own.input(c.input));
        EXPECT_TRUE(gps.inputKnown(c.input));
    }
}

// At most 31 satellites are reported: a count up to that is sent as it is, a larger one as 31.
TEST_F(Gps, SatelliteCountsUpTo31AreSentAsTheyAre)
{
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 1 }, { 30, 30 }, { 31, 31 }, { 32, 31 }, { 255, 31 } };
    feed(frame(0x06, 0x01));
    gps.takeTransmitted();
    for (const auto& [count, sent] : cases) {
        SCOPED_TRACE(count);
        gps.setInput(GpsSatelliteCount, count);
        gps.poll();
        const Bytes sat = payloadAt(gps.takeTransmitted(), 100);
        // The length follows the capped count: 8 bytes for none, 20 for one and 380 for both 31
        // and 255.
        ASSERT_EQ(sat.size(), 8u + 12 * static_cast<std::size_t>(sent));
        EXPECT_EQ(sat[5], sent);
    }
}

TEST(GpsChannels, RangesAndNames)
{
    EXPECT_FALSE(gpsChannelRange(GpsStatus).hasRange);
    EXPECT_EQ(gpsChannelRange(GpsYearUtc).max, 255);
    // the clock fields: hours to 24, minutes and seconds to 61 (a leap second)
    EXPECT_EQ(gpsChannelRange(GpsHoursUtc).min, 0);
    EXPECT_EQ(gpsChannelRange(GpsHoursUtc).max, 24);
    EXPECT_EQ(gpsChannelRange(GpsMinutesUtc).max, 61);
    EXPECT_EQ(gpsChannelRange(GpsSecondsUtc).max, 61);
    EXPECT_EQ(gpsChannelRange(GpsMonthUtc).min, 1);
    EXPECT_EQ(gpsChannelRange(GpsMonthUtc).max, 12);
    EXPECT_EQ(gpsChannelRange(GpsLatitude).min, -2147483648.0);
    // GpsInputCount is one past the last input, so it must be treated as no channel.
    EXPECT_FALSE(gpsChannelRange(GpsInputCount).hasRange);
    EXPECT_STREQ(gpsChannelName(GpsCnoAverage), "GPSi_CNoAverage");
    EXPECT_EQ(gpsChannelName(-1), nullptr);
}

// Each channel's name, the value a new receiver starts with and the range a user may give it.
TEST(GpsChannels, EveryChannelsNameStartAndRange)
{
    const struct
    {
        GpsInput input;
        const char* name;
        // Not bound by the range, which limits only what a user may give: validity starts at 3
        // although its range is 0 to 1.
        double start;
        bool hasRange;
        double min, max;
    } rows[] = {
        { GpsStatus, "GPSi_Status", 1, false, 0, 0 },
        { GpsLatitude, "GPSi_Latitude", 0, true, -2147483648.0, 2147483647.0 },
        { GpsLongitude, "GPSi_Longitude", 0, true, -2147483648.0, 2147483647.0 },
        { GpsSpeed, "GPSi_Speed", 0, true, -100000, 100000 },
        { GpsAltitude, "GPSi_Altitude", 0, true, -10000, 20000 },
        { GpsCourse, "GPSi_Course", 0, true, -36000000, 36000000 },
        { GpsSatelliteCount, "GPSi_SatelliteCount", 6, true, 0, 31 },
        { GpsValid, "GPSi_Valid", 3, true, 0, 1 },
        { GpsYearUtc, "GPSi_YearUTC", 19, true, 0, 255 },
        { GpsMonthUtc, "GPSi_MonthUTC", 1, true, 1, 12 },
        { GpsDayUtc, "GPSi_DayUTC", 1, true, 1, 31 },
        { GpsHoursUtc, "GPSi_HoursUTC", 0, true, 0, 24 },
        { GpsMinutesUtc, "GPSi_MinutesUTC", 0, true, 0, 61 },
        { GpsSecondsUtc, "GPSi_SecondsUTC", 0, true, 0, 61 },
        { GpsHorizontalAccuracy, "GPSi_hAcc", 2000, true, 0, 1000000 },
        { GpsVerticalAccuracy, "GPSi_vAcc", 4000, true, 0, 1000000 },
        { GpsCnoAverage, "GPSi_CNoAverage", 90, true, 0, 255 },
        { GpsCnoMax, "GPSi_CNoMax", 90, false, 0, 0 },
        { GpsNumHighCno, "GPSi_NumHighCNo", 6, false, 0, 0 },
        { GpsSatellitesInUse, "GPSi_SatellitesInUse", 6, false, 0, 0 },
    };
    // A new input without a row here fails at once instead of going unchecked.
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(GpsInputCount));
    std::uint32_t now = 0;
    SimulatedGpsReceiver gps([&] { return now; });
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(gpsChannelName(r.input), r.name);
        EXPECT_EQ(gps.input(r.input), r.start);
        const GpsChannelRange range = gpsChannelRange(r.input);
        EXPECT_EQ(range.hasRange, r.hasRange);
        // Rows without a range hold zeros only to fill the columns, so they are not compared.
        if (r.hasRange) {
            EXPECT_EQ(range.min, r.min);
            EXPECT_EQ(range.max, r.max);
        }
    }
}

// Indexes outside the twenty inputs name no channel, have no range, read 0 and take no value; the
// receiver goes on reading the frame it is in the middle of.
TEST(GpsChannels, IndexesOutsideTheInputsAreRefused)
{
    std::uint32_t now = 0;
    SimulatedGpsReceiver gps([&] { return now; });
    const Bytes msg = frame(0x06, 0x09, { 1, 2 });
    // Stops after the lead bytes and the class, so the calls below happen in the middle of a
    // frame. If a refused index disturbed the reading state, the acknowledgement at the end would
    // be missing.
    gps.feed(msg.data(), 3);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    // The list also covers both sides next to the valid indexes.
    for (const int index : { -2147483647 - 1, -1, static_cast<int>(GpsInputCount), GpsInputCount + 1, 1000 }) {
        SCOPED_TRACE(index);
        EXPECT_EQ(gpsChannelName(index), nullptr);
        EXPECT_FALSE(gpsChannelRange(index).hasRange);
        gps.setInput(index, 1.1);
        EXPECT_EQ(gps.input(index), 0.0);
    }
    gps.feed(msg.data() + 3, msg.size() - 3);
    EXPECT_EQ(gps.takeTransmitted(), frame(0x05, 0x01));
    // the first and last inputs are inside
    EXPECT_STREQ(gpsChannelName(GpsStatus), "GPSi_Status");
    EXPECT_STREQ(gpsChannelName(GpsInputCount - 1), "GPSi_SatellitesInUse");
    gps.setInput(GpsInputCount - 1, 7);
    EXPECT_EQ(gps.input(GpsInputCount - 1), 7.0);
}

TEST(GpsClock, TickWrapKeepsCounting)
{
    // Adding 0x40 wraps the clock to 0x30. An unsigned difference still gives 64 ms, enough for a
    // period, whereas comparing the raw times would make the clock seem to run backwards.
    std::uint32_t now = 0xFFFFFFF0u;
    SimulatedGpsReceiver gps([&] { return now; });
    const Bytes msg = frame(0x06, 0x01);
    gps.feed(msg.data(), msg.size());
    // Drops the acknowledgement, so any output after the tick must be navigation data.
    gps.takeTransmitted();
    now += 0x40; // past the wrap
    gps.tick();
    EXPECT_FALSE(gps.takeTransmitted().empty());
}

} // namespace
