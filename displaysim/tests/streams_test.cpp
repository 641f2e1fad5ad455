// Byte streams: ZuRuR data sets of both kinds, and the GPS receiver's reading, frame parser and
// NAV-PVT and NAV-SAT decoding.
#include "firmware_fixture.h"
#include "output_rig.h"

#include "displaysim/gps.h"
#include "displaysim/singletons.h"
#include "displaysim/status_outputs.h"
#include "displaysim/zurur.h"

#include "setupvocab/vocabulary.h"
#include "vork/crypto/crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace displaysim;
using Bytes = std::vector<std::uint8_t>;

// ZuRuR

// A kind 1 set: data, length, end marker, the 8-bit sum of all of them.
Bytes kind1Set(const Bytes& data)
{
    Bytes set = data;
    set.push_back(static_cast<std::uint8_t>(data.size()));
    set.insert(set.end(), { 0xFC, 0xFB, 0xFA });
    int sum = 0;
    for (std::uint8_t b : set)
        sum += b;
    set.push_back(static_cast<std::uint8_t>(sum));
    return set;
}

// A kind 3 set: header, word count, big-endian words, big-endian CRC-32 of all before it.
Bytes kind3Set(const std::vector<std::uint16_t>& words)
{
    Bytes set { 0x82, 0x81, 0x80, static_cast<std::uint8_t>(words.size()) };
    for (std::uint16_t w : words) {
        set.push_back(static_cast<std::uint8_t>(w >> 8));
        set.push_back(static_cast<std::uint8_t>(w));
    }
    const std::uint32_t crc = vork::Crc32::of(set.data(), set.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        set.push_back(static_cast<std::uint8_t>(crc >> shift));
    return set;
}

// Feeds bytes as CAN frames of 8 (the last padded with bytes that start no set) stamped `stamp`.
void feedFrames(ZururDataMgr& mgr, const Bytes& bytes, std::uint32_t stamp)
{
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
        std::uint8_t frame[8] = {};
        for (std::size_t i = 0; i < 8 && at + i < bytes.size(); ++i)
            frame[i] = bytes[at + i];
        mgr.onInputBytes(frame, stamp, 0x40);
    }
}

struct ChannelRead
{
    bool valid;
    std::uint16_t value = 0;
    std::uint32_t time = 0;
};

ChannelRead channel(const ZururDataMgr& mgr, int i)
{
    ChannelRead r { false };
    r.valid = mgr.channelValue(i, r.value, r.time);
    return r;
}

TEST(ZururTest, KindOneSetsTheChannelsOfAGoodSetOnly)
{
    ZururDataMgr mgr(0, 0x100, 1);
    const Bytes good { 0x01, 0x02, 0x02, 0xFC, 0xFB, 0xFA, 0xF6 };
    EXPECT_EQ(kind1Set({ 0x01, 0x02 }), good) << "the builder agrees with the known set";

    Bytes bad = good;
    bad.back() = 0xF7;
    for (std::uint8_t b : bad)
        mgr.feed(b);
    EXPECT_FALSE(channel(mgr, 0).valid) << "a wrong checksum changes nothing";

    mgr.onInputBytes(good.data(), 1234, 0x20);
    EXPECT_FALSE(channel(mgr, 0).valid) << "bytes of another role are not stream bytes";

    feedFrames(mgr, good, 1234);
    ChannelRead c0 = channel(mgr, 0);
    ASSERT_TRUE(c0.valid);
    EXPECT_EQ(c0.value, 258);
    EXPECT_EQ(c0.time, 1234u);
    EXPECT_FALSE(channel(mgr, 1).valid);

    // Noise, then a longer set: three channels, the time of the frame that completed it.
    Bytes stream { 0x55, 0xFA, 0x00 };
    const Bytes longer = kind1Set({ 0x12, 0x34, 0x00, 0x07, 0xFF, 0xFF });
    stream.insert(stream.end(), longer.begin(), longer.end());
    feedFrames(mgr, stream, 2000);
    EXPECT_EQ(channel(mgr, 0).value, 0x1234);
    EXPECT_EQ(channel(mgr, 1).value, 7);
    EXPECT_EQ(channel(mgr, 2).value, 0xFFFF);
    EXPECT_EQ(channel(mgr, 2).time, 2000u);

    // A set without data changes no value but is the time of the values held.
    feedFrames(mgr, kind1Set({}), 2500);
    EXPECT_EQ(channel(mgr, 0).value, 0x1234);
    EXPECT_EQ(channel(mgr, 2).time, 2500u);

    std::uint16_t value = 99;
    std::uint32_t time = 0;
    EXPECT_FALSE(mgr.channelValue(255, value, time));
    EXPECT_EQ(value, 0) << "a channel above 254 reads 0";
    EXPECT_FALSE(mgr.channelValue(-1, value, time));
}

// A set ends with its length and all three marker bytes: part of the markers inside the data, after
// some noise, ends nothing.
TEST(ZururTest, MarkerBytesInsideTheDataEndNoSet)
{
    const struct
    {
        const char* name;
        Bytes data;
    } rows[] = {
        { "the last two markers", { 0xFB, 0xFA, 0x00, 0x05 } },
        { "the first marker after a length", { 0x01, 0xFC, 0x02, 0x03 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ZururDataMgr mgr(0, 0x100, 1);
        for (int i = 0; i < 8; ++i)
            mgr.feed(0);
        for (std::uint8_t b : kind1Set(row.data))
            mgr.feed(b);
        for (int v = 0; v < 2; ++v) {
            const ChannelRead c = channel(mgr, v);
            EXPECT_TRUE(c.valid);
            EXPECT_EQ(c.value, (row.data[std::size_t(2 * v)] << 8) | row.data[std::size_t(2 * v + 1)]);
        }
    }
}

// From the start of a stream: a set gives one channel per whole word of its data and the time of its
// frame; a set whose length counts more bytes than have arrived is no set, even with a right sum.
TEST(ZururTest, AKindOneSetGivesItsWholeWordsAndNeedsAllItsBytes)
{
    Bytes missing = kind1Set({ 0x00, 0x00, 0x03 });
    missing.erase(missing.begin(), missing.begin() + 2);
    const struct
    {
        const char* name;
        Bytes stream;
        std::vector<std::uint16_t> values;
        bool timed;
    } rows[] = {
        { "two words", kind1Set({ 0x12, 0x34, 0xAB, 0xCD }), { 0x1234, 0xABCD }, true },
        { "four words", kind1Set({ 1, 2, 3, 4, 5, 6, 7, 8 }), { 0x0102, 0x0304, 0x0506, 0x0708 }, true },
        { "an odd byte is left out", kind1Set({ 0x12, 0x34, 0x56 }), { 0x1234 }, true },
        { "one byte: only the time", kind1Set({ 0x07 }), {}, true },
        { "data short of its length", missing, {}, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ZururDataMgr mgr(0, 0x100, 1);
        feedFrames(mgr, row.stream, 700);
        for (std::size_t v = 0; v <= row.values.size(); ++v) {
            SCOPED_TRACE(v);
            const ChannelRead c = channel(mgr, static_cast<int>(v));
            ASSERT_EQ(c.valid, v < row.values.size());
            if (c.valid) {
                EXPECT_EQ(c.value, row.values[v]);
                EXPECT_EQ(c.time, 700u);
            }
        }
        EXPECT_EQ(mgr.setTime(), row.timed ? 700u : 0u);
    }
}

// The stream runs through a ring of 526 bytes: a set is read wherever it falls, also across the
// ring's end.
TEST(ZururTest, AKindOneSetAcrossTheEndOfTheRingIsRead)
{
    const Bytes good = kind1Set({ 0x01, 0x02 });
    for (std::size_t noise = 515; noise <= 527; ++noise) {
        SCOPED_TRACE(noise);
        ZururDataMgr mgr(0, 0x100, 1);
        for (std::size_t i = 0; i < noise; ++i)
            mgr.feed(0);
        for (std::uint8_t b : good)
            mgr.feed(b);
        const ChannelRead c0 = channel(mgr, 0);
        EXPECT_TRUE(c0.valid);
        EXPECT_EQ(c0.value, 258);
    }
}

// A kind 3 set counts on its last byte: not one byte before, not one after, and with the time of
// the frame that brought that byte.
TEST(ZururTest, AKindThreeSetIsTakenOnItsLastByte)
{
    std::vector<std::vector<std::uint16_t>> sets = {
        { 0x0102 },
        { 0xABCD, 0x0003 },
        { 1, 2, 3 },
        { 0x1111, 0x2222, 0x3333, 0x4444 },
        { 9, 8, 7, 6, 5, 4 },
        {}, // the longest set: 255 words, filled in below
    };
    sets.back().resize(255);
    for (std::size_t i = 0; i < 255; ++i)
        sets.back()[i] = static_cast<std::uint16_t>(0x0101 * (i + 1));
    for (const auto& words : sets) {
        SCOPED_TRACE(words.size());
        const Bytes set = kind3Set(words);

        ZururDataMgr bytewise(1, 0x200, 3);
        for (std::size_t i = 0; i + 1 < set.size(); ++i)
            bytewise.feed(set[i]);
        EXPECT_FALSE(channel(bytewise, 0).valid) << "one byte short";
        bytewise.feed(set.back());
        for (std::size_t v = 0; v < words.size(); ++v)
            EXPECT_EQ(channel(bytewise, static_cast<int>(v)).value, words[v]);

        // Leading zeros put the set's end on the end of a frame; each frame has its own stamp.
        Bytes stream((8 - set.size() % 8) % 8, 0);
        stream.insert(stream.end(), set.begin(), set.end());
        ZururDataMgr framed(1, 0x200, 3);
        for (std::size_t at = 0; at < stream.size(); at += 8)
            framed.onInputBytes(stream.data() + at, 100 + static_cast<std::uint32_t>(at / 8), 0x40);
        const auto lastFrame = 100 + static_cast<std::uint32_t>(stream.size() / 8 - 1);
        for (std::size_t v = 0; v <= words.size(); ++v) {
            SCOPED_TRACE(v);
            const ChannelRead c = channel(framed, static_cast<int>(v));
            ASSERT_EQ(c.valid, v < words.size());
            if (c.valid) {
                EXPECT_EQ(c.value, words[v]);
                EXPECT_EQ(c.time, lastFrame);
            }
        }
    }
}

TEST(ZururTest, KindThreeChecksTheCrcAndResynchronisesOnTheNextHeader)
{
    struct Row
    {
        const char* name;
        Bytes stream;
        std::vector<std::uint16_t> expected; // empty: nothing set
    };
    Bytes corrupt = kind3Set({ 0x1111, 0x2222 });
    corrupt[5] ^= 0x01;
    Bytes corruptThenGood = corrupt;
    const Bytes good = kind3Set({ 0xABCD, 0x0102, 0x0003 });
    corruptThenGood.insert(corruptThenGood.end(), good.begin(), good.end());
    Bytes cutThenGood = kind3Set({ 0x1111, 0x2222, 0x3333, 0x4444 });
    cutThenGood.resize(9); // a set cut short: the next header is found inside what follows
    cutThenGood.insert(cutThenGood.end(), good.begin(), good.end());
    Bytes cutAtHeader = kind3Set({ 0x1111, 0x2222, 0x3333, 0x4444 });
    cutAtHeader.resize(12); // the next header and its count are the last four bytes the cut set waits for
    cutAtHeader.insert(cutAtHeader.end(), good.begin(), good.end());
    Bytes twoSets = kind3Set({ 1, 2, 3 });
    twoSets.insert(twoSets.end(), good.begin(), good.end());
    Bytes noise { 0x82, 0x00, 0x82, 0x81, 0x11 };
    noise.insert(noise.end(), good.begin(), good.end());
    const Row rows[] = {
        { "one set", good, { 0xABCD, 0x0102, 0x0003 } },
        { "wrong CRC", corrupt, {} },
        { "wrong CRC then a good set", corruptThenGood, { 0xABCD, 0x0102, 0x0003 } },
        { "a cut set then a good one", cutThenGood, { 0xABCD, 0x0102, 0x0003 } },
        { "a cut set ending on the next header", cutAtHeader, { 0xABCD, 0x0102, 0x0003 } },
        { "two sets back to back", twoSets, { 0xABCD, 0x0102, 0x0003 } },
        { "broken headers before a set", noise, { 0xABCD, 0x0102, 0x0003 } },
        { "no words", kind3Set({}), {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZururDataMgr mgr(1, 0x200, 3);
        feedFrames(mgr, row.stream, 77);
        for (std::size_t i = 0; i < row.expected.size(); ++i) {
            const ChannelRead c = channel(mgr, static_cast<int>(i));
            ASSERT_TRUE(c.valid) << "channel " << i;
            EXPECT_EQ(c.value, row.expected[i]) << "channel " << i;
            EXPECT_EQ(c.time, 77u);
        }
        EXPECT_FALSE(channel(mgr, static_cast<int>(row.expected.size())).valid);
    }
    EXPECT_EQ(zururCrc(reinterpret_cast<const std::uint8_t*>("123456789"), 9), 0xCBF43926u);
}

// GPS

Bytes ubx(std::uint8_t cls, std::uint8_t id, const Bytes& payload)
{
    Bytes f { 0xB5, 0x62, cls, id, static_cast<std::uint8_t>(payload.size()), static_cast<std::uint8_t>(payload.size() >> 8) };
    f.insert(f.end(), payload.begin(), payload.end());
    std::uint8_t a = 0, b = 0;
    for (std::size_t i = 2; i < f.size(); ++i) {
        a = static_cast<std::uint8_t>(a + f[i]);
        b = static_cast<std::uint8_t>(b + a);
    }
    f.push_back(a);
    f.push_back(b);
    return f;
}

void put(Bytes& p, std::size_t at, std::uint32_t v, int size)
{
    for (int i = 0; i < size; ++i)
        p[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A NAV-PVT payload of 92 bytes.
Bytes navPvt(std::uint16_t year, std::int32_t lonE7, std::int32_t latE7, std::int32_t speedMmS, std::uint8_t fix = 1)
{
    Bytes p(92);
    put(p, 4, year, 2);
    p[6] = 12; // month
    p[7] = 17; // day
    p[8] = 9; // hours
    p[9] = 30; // minutes
    p[10] = 15; // seconds
    p[20] = fix;
    p[23] = 11; // satellites used
    put(p, 24, static_cast<std::uint32_t>(lonE7), 4);
    put(p, 28, static_cast<std::uint32_t>(latE7), 4);
    put(p, 36, static_cast<std::uint32_t>(1000), 4); // height above sea level, mm
    put(p, 40, 2500, 4); // horizontal accuracy, mm
    put(p, 44, 4000, 4); // vertical accuracy, mm
    put(p, 60, static_cast<std::uint32_t>(speedMmS), 4);
    put(p, 64, static_cast<std::uint32_t>(90500), 4); // heading
    return p;
}

class GpsTest : public dstest::FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        boot();
        ASSERT_NE(fw().gps, nullptr);
    }
    GpsReceiver& gps() { return *fw().gps; }
    void parse(const Bytes& bytes) { gps().parse(bytes.data(), static_cast<int>(bytes.size())); }
};

TEST_F(GpsTest, NavPvtSetsTheDateTimePositionAndSpeed)
{
    parse(ubx(0x01, 0x07, navPvt(2024, 115000000, -335000000, 10000)));
    EXPECT_EQ(gps().value(8), 24);
    EXPECT_EQ(gps().value(9), 12);
    EXPECT_EQ(gps().value(10), 17);
    EXPECT_EQ(gps().value(11), 9);
    EXPECT_EQ(gps().value(12), 30);
    EXPECT_EQ(gps().value(13), 15);
    EXPECT_EQ(gps().value(7), 1);
    EXPECT_EQ(gps().value(19), 11);
    EXPECT_EQ(gps().value(2), 115000000);
    EXPECT_EQ(gps().value(1), -335000000);
    EXPECT_NEAR(gps().value(3), 2236.94, 1e-9);
    EXPECT_NEAR(gps().value(4), 3.28084, 1e-9);
    EXPECT_EQ(gps().value(5), 90);
    EXPECT_EQ(gps().value(14), 2500);
    EXPECT_EQ(gps().value(15), 4000);
    EXPECT_EQ(gps().value(20), 0) << "indices past the values read 0";

    std::uint32_t word = 5;
    gps().valueInt(1, 4, word);
    EXPECT_EQ(static_cast<std::int32_t>(word), -335000000);
    gps().valueInt(1, 2, word);
    EXPECT_EQ(word, static_cast<std::uint32_t>(-335000000) & 0xFFFF);
    word = 5;
    gps().valueInt(20, 4, word);
    EXPECT_EQ(word, 5u) << "an index outside the values leaves the word alone";
}

// Whole words of the values: signed ones as they are, the others cut to their whole part, and a
// negative one as all ones.
TEST_F(GpsTest, ValuesAsWholeWords)
{
    Bytes pvt = navPvt(2024, -115000000, -335000000, 10000);
    put(pvt, 36, static_cast<std::uint32_t>(-1000), 4); // -3.28 ft
    put(pvt, 64, static_cast<std::uint32_t>(-2500), 4); // a heading of -2.5 degrees reads -2
    put(pvt, 40, 0xFFFFFFFFu, 4);
    parse(ubx(0x01, 0x07, pvt));
    struct Row
    {
        int index;
        int size;
        std::uint32_t word;
    };
    const Row rows[] = {
        { 1, 4, static_cast<std::uint32_t>(-335000000) },
        { 2, 4, static_cast<std::uint32_t>(-115000000) },
        { 3, 4, 2236u }, // 2236.94 mph
        { 4, 4, static_cast<std::uint32_t>(-3) },
        { 5, 4, 0xFFFFFFFFu },
        { 5, 2, 0xFFFEu },
        { 14, 4, 0xFFFFFFFFu },
        { 15, 4, 4000u },
        { 15, 2, 4000u },
        { 19, 4, 11u },
        { 0, 4, 1u }, // the set-up state: asking for the port
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "index " << row.index << ", size " << row.size);
        std::uint32_t word = 5;
        gps().valueInt(row.index, row.size, word);
        EXPECT_EQ(word, row.word);
    }
}

TEST_F(GpsTest, ANavPvtNeedsItsBytesUpToTheHeading)
{
    Bytes shortest = navPvt(2024, 115000000, -335000000, 10000);
    shortest.resize(68);
    Bytes tooShort = shortest;
    tooShort.resize(67);
    parse(ubx(0x01, 0x07, tooShort));
    EXPECT_EQ(gps().value(8), 0) << "67 bytes are ignored";
    parse(ubx(0x01, 0x07, shortest));
    EXPECT_EQ(gps().value(8), 24);
    EXPECT_EQ(gps().value(5), 90) << "the heading is the last field read";
}

TEST_F(GpsTest, TheParserFindsFramesAndDropsBrokenOnes)
{
    const Bytes frame = ubx(0x01, 0x07, navPvt(2024, 1, 2, 0));
    struct Row
    {
        const char* name;
        Bytes stream;
        double year; // 0: nothing decoded
    };
    Bytes doubledSync { 0xB5 };
    doubledSync.insert(doubledSync.end(), frame.begin(), frame.end());
    Bytes badSum = frame;
    badSum.back() ^= 0xFF;
    Bytes shortPvt = ubx(0x01, 0x07, Bytes(60));
    Bytes hugeLength { 0xB5, 0x62, 0x01, 0x07, 0x00, 0x0C }; // 3072 bytes announced
    hugeLength.insert(hugeLength.end(), frame.begin(), frame.end());
    Bytes noiseBefore { 0x62, 0x00, 0xB5, 0x00, 0x62 };
    noiseBefore.insert(noiseBefore.end(), frame.begin(), frame.end());
    Bytes badThenGood = badSum;
    badThenGood.insert(badThenGood.end(), frame.begin(), frame.end());
    const Row rows[] = {
        { "a frame", frame, 24 },
        { "0xB5 0xB5 0x62 starts at the second 0xB5", doubledSync, 24 },
        { "a wrong checksum", badSum, 0 },
        { "a NAV-PVT too short", shortPvt, 0 },
        { "an oversized length drops the frame, the next is found", hugeLength, 24 },
        { "noise before", noiseBefore, 24 },
        { "a broken frame then a good one", badThenGood, 24 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GpsReceiver fresh;
        fresh.parse(row.stream.data(), static_cast<int>(row.stream.size()));
        EXPECT_EQ(fresh.value(8), row.year);
        // The same bytes split at every point decode the same way.
        for (std::size_t cut = 1; cut < row.stream.size(); cut += 7) {
            GpsReceiver split;
            split.parse(row.stream.data(), static_cast<int>(cut));
            split.parse(row.stream.data() + cut, static_cast<int>(row.stream.size() - cut));
            EXPECT_EQ(split.value(8), row.year) << "cut at " << cut;
        }
    }
}

TEST_F(GpsTest, NavSatAveragesTheSignalOfTheSatellitesUsed)
{
    Bytes p(8 + 12 * 3);
    p[5] = 3;
    const std::uint8_t cno[3] = { 30, 45, 50 };
    const std::uint32_t flags[3] = { 0x08, 0x08, 0x00 }; // the third is not used
    for (std::size_t s = 0; s < 3; ++s) {
        p[8 + 12 * s + 2] = cno[s];
        put(p, 8 + 12 * s + 8, flags[s], 4);
    }
    parse(ubx(0x01, 0x35, p));
    EXPECT_EQ(gps().value(6), 3);
    EXPECT_DOUBLE_EQ(gps().value(16), 375);
    EXPECT_DOUBLE_EQ(gps().value(17), 450);
    EXPECT_EQ(gps().value(18), 1);
    // The same payload as another NAV message or under another class is no satellite list.
    Bytes nine = p;
    nine[5] = 9;
    for (const auto& [cls, id] : { std::pair<std::uint8_t, std::uint8_t> { 0x01, 0x03 }, { 0x02, 0x35 } }) {
        SCOPED_TRACE(testing::Message() << int(cls) << "/" << int(id));
        parse(ubx(cls, id, nine));
        EXPECT_EQ(gps().value(6), 3);
    }

    // A count larger than the blocks sent reads only the blocks there are.
    Bytes over = p;
    over[5] = 200;
    parse(ubx(0x01, 0x35, over));
    EXPECT_EQ(gps().value(6), 200);
    EXPECT_DOUBLE_EQ(gps().value(17), 450);

    // The last block that fits is read: here the strongest signal.
    Bytes last = p;
    last[8 + 12 * 2 + 2] = 55;
    put(last, 8 + 12 * 2 + 8, 0x08, 4);
    parse(ubx(0x01, 0x35, last));
    EXPECT_NEAR(gps().value(16), 1300.0 / 3, 1e-9);
    EXPECT_DOUBLE_EQ(gps().value(17), 550);
    EXPECT_EQ(gps().value(18), 2);
}

TEST_F(GpsTest, TheStreamIsReadInChunksOnlyWhenMoreThanAChunkWaits)
{
    EXPECT_EQ(gps().chunk(), 28);
    host.feedStream(0, Bytes(28, 0x00));
    gps().poll();
    EXPECT_TRUE(host.streamReads.empty()) << "28 bytes waiting: nothing is read";
    host.feedStream(0, Bytes(1, 0x00));
    gps().poll();
    ASSERT_EQ(host.streamReads.size(), 1u);
    EXPECT_EQ(host.streamReads[0], 28);

    // With more than two chunks waiting, two are read and the chunk grows to 128.
    host.streamReads.clear();
    host.feedStream(0, Bytes(80, 0x00));
    gps().poll();
    ASSERT_EQ(host.streamReads.size(), 2u);
    EXPECT_EQ(host.streamReads[1], 28);
    EXPECT_EQ(gps().chunk(), 128);

    // A frame that arrives through the stream is decoded.
    host.streamReads.clear();
    Bytes frame = ubx(0x01, 0x07, navPvt(2031, 0, 0, 0));
    frame.resize(200, 0x00);
    host.feedStream(0, frame);
    gps().poll();
    EXPECT_EQ(gps().value(8), 31);
}

TEST_F(GpsTest, SetUpAsksForThePortAndSetsRateAndMessagesOnceTheRateIsRight)
{
    EXPECT_EQ(gps().value(0), 1);
    for (int i = 0; i < 101; ++i)
        gps().poll();
    const Bytes askPort = ubx(0x06, 0x00, { 0x01 });
    EXPECT_EQ(host.streamWritten[0], askPort);
    EXPECT_EQ(gps().state(), 2);

    // The receiver answers at 115200 baud: rate, NAV-PVT and NAV-SAT are set up.
    Bytes portReply(20);
    put(portReply, 8, 115200, 4);
    parse(ubx(0x06, 0x00, portReply));
    EXPECT_EQ(gps().state(), 5);
    host.streamWritten[0].clear();
    for (int i = 0; i < 400 && gps().state() != 9; ++i)
        gps().poll();
    EXPECT_EQ(gps().state(), 9);
    Bytes expected = ubx(0x06, 0x08, { 55, 0, 1, 0, 1, 0 });
    for (const Bytes& m : { ubx(0x06, 0x01, { 0x01, 0x07, 1 }), ubx(0x06, 0x01, { 0x01, 0x35, 1 }) })
        expected.insert(expected.end(), m.begin(), m.end());
    EXPECT_EQ(host.streamWritten[0], expected);
    EXPECT_EQ(gps().chunk(), 128);
}

// Once the rate is right the rest of the port question's 100 polls runs out, then the three settings
// go out one after the other, each 40 polls (milliseconds) after the one before, and 40 polls after
// the last the receiver reads in full chunks.
TEST_F(GpsTest, TheSettingsGoOutFortyPollsApart)
{
    for (int i = 0; i < 101; ++i)
        gps().poll(); // the port is asked
    Bytes portReply(20);
    put(portReply, 8, 115200, 4);
    parse(ubx(0x06, 0x00, portReply));
    ASSERT_EQ(gps().state(), 5);
    host.streamWritten[0].clear();
    std::vector<int> sentAt;
    int readyAt = -1;
    for (int i = 1; i <= 400 && readyAt < 0; ++i) {
        const std::size_t before = host.streamWritten[0].size();
        gps().poll();
        if (host.streamWritten[0].size() != before)
            sentAt.push_back(i);
        if (gps().state() == 9)
            readyAt = i;
    }
    EXPECT_EQ(sentAt, (std::vector<int>{ 101, 142, 183 }));
    EXPECT_EQ(readyAt, 224);
}

TEST_F(GpsTest, AReceiverAtAnotherRateIsSwitchedAndTheSettingSaved)
{
    Bytes portReply(20);
    put(portReply, 8, 9600, 4);
    parse(ubx(0x06, 0x00, portReply));
    EXPECT_TRUE(gps().saveNeeded());
    EXPECT_EQ(gps().state(), 4);
    const Bytes& written = host.streamWritten[0];
    ASSERT_EQ(written.size(), 28u);
    EXPECT_EQ(written[2], 0x06);
    EXPECT_EQ(written[3], 0x00);
    EXPECT_EQ(written[6 + 8] | (written[6 + 9] << 8) | (written[6 + 10] << 16), 115200);
    Bytes set(20);
    set[0] = 1;
    put(set, 4, 0x8C0, 4);
    put(set, 8, 115200, 4);
    set[12] = 0x01;
    set[14] = 0x01;
    EXPECT_EQ(written, ubx(0x06, 0x00, set)) << "port 1, 8 bits without parity, the binary protocol in and out";

    host.streamWritten[0].clear();
    put(portReply, 8, 115200, 4);
    parse(ubx(0x06, 0x00, portReply));
    EXPECT_EQ(gps().state(), 5);
    Bytes save(12);
    put(save, 4, 1, 4);
    EXPECT_EQ(host.streamWritten[0], ubx(0x06, 0x09, save));
}

TEST_F(GpsTest, AReceiverThatNeverAnswersIsGivenUp)
{
    for (int i = 0; i < 20000 && gps().state() != 0; ++i)
        gps().poll();
    EXPECT_EQ(gps().state(), 0);
    EXPECT_GE(gps().attempts(), 11);
    const std::size_t sent = host.streamWritten[0].size();
    gps().poll();
    EXPECT_EQ(host.streamWritten[0].size(), sent) << "nothing more is sent";
}

TEST_F(GpsTest, TheHostsNoticeOfDataOnTheReceiversStreamReadsIt)
{
    host.feedStream(0, Bytes(29, 0x00));
    plugin->streamReady(1);
    EXPECT_TRUE(host.streamReads.empty()) << "another stream's notice";
    plugin->streamReady(0);
    ASSERT_EQ(host.streamReads.size(), 1u);
    EXPECT_EQ(host.streamReads[0], 28);
}

TEST_F(GpsTest, TheReceiverOutputPublishesTheValueOfItsIndex)
{
    parse(ubx(0x01, 0x07, navPvt(2024, 115000000, -335000000, 10000)));
    struct Row
    {
        std::int16_t index;
        double value;
    };
    for (const Row& row : { Row { 8, 24 }, Row { 2, 115000000 }, Row { 1, -335000000 }, Row { 25, 0 } }) {
        SCOPED_TRACE(row.index);
        dstest::Rig<UbloxGpsOutput> out;
        out.i16(VID_IDNUM, row.index);
        ASSERT_TRUE(out.loaded.back());
        ASSERT_TRUE(out.start());
        ASSERT_TRUE(out.update());
        EXPECT_EQ(out.reader.last(), row.value);
    }
}

} // namespace
