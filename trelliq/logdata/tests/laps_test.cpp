// Laps and markers: laps computed from markers, lap and split times, lap ranges, the lap at a time,
// laps set by a host and the marker order.
#include "trelliq/logdata/laps.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/memory_source.h"

namespace {

using zdm::LogDataMarker;

// Log times are in microseconds. The 64-bit type makes products such as 100 * kSecond match the
// element type of the lap pairs, so make_pair needs a cast only for bare literals.
constexpr std::int64_t kSecond = 1000000;

// The defaults describe an enabled lap marker: kind 1 is the kind LapSource sets as its lap marker
// kind, so a marker given only a time divides the log.
LogDataMarker marker(std::int64_t time, std::uint8_t kind = 1, bool split = false, bool enabled = true)
{
    LogDataMarker m;
    m.time = time;
    m.kind = kind;
    m.split = split;
    m.enabled = enabled;
    return m;
}

/// A source whose log ends at 100 s, with lap marker kind 1 and a channel that counts lap changes.
struct LapSource
{
    LapSource()
        : source(new zdm::MemoryLogDataSource)
    {
        // Three samples reach only a few milliseconds. The end time set next decides where the
        // last lap ends.
        source->addDoubles("x", 1000, { 1, 2, 3 });
        source->setEndTime(100 * kSecond);
        source->setLapMarkerKind(1);
    }
    // Reduces the current laps to start and end pairs, so that a whole division of the log can be
    // compared at once.
    std::vector<std::pair<std::int64_t, std::int64_t>> laps()
    {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        for (const zdm::LogDataLap& lap : source->lapInfo()->laps)
            out.emplace_back(lap.start, lap.end);
        return out;
    }
    vork::RCPtr<zdm::MemoryLogDataSource> source;
};

using Laps = std::vector<std::pair<std::int64_t, std::int64_t>>;

TEST(Laps, SettingTheLapMarkerKindTellsWhetherItChanged)
{
    // The LapSource constructor has already set kind 1, so this first call changes nothing and
    // returns false.
    LapSource s;
    EXPECT_FALSE(s.source->setLapMarkerKind(1));
    EXPECT_TRUE(s.source->setLapMarkerKind(3));
    EXPECT_FALSE(s.source->setLapMarkerKind(3));
    EXPECT_TRUE(s.source->setLapMarkerKind(1));
}

TEST(Laps, MarkersDivideTheLog)
{
    struct Case
    {
        const char* name;
        std::vector<LogDataMarker> markers;
        Laps laps;
        std::vector<std::int64_t> firstLapSplits;
    };
    // A marker starts a new lap only if it is enabled, is of the lap marker kind and is not a
    // split. Splits survive only in laps that a later lap marker closes: the split at 5 s stays in
    // the lap ending at 10 s, while the one at 30 s lies in the last lap and is dropped. Where
    // there is a single lap, it is also the last, so its split list is empty.
    const Case cases[] = {
        { "no markers", {}, { { 0, 100 * kSecond } }, {} },
        { "two lap markers", { marker(10 * kSecond), marker(70 * kSecond) },
            { { 0, 10 * kSecond }, { 10 * kSecond, 70 * kSecond }, { 70 * kSecond, 100 * kSecond } }, {} },
        { "other kinds are splits", { marker(10 * kSecond, 255), marker(20 * kSecond, 3) },
            { { 0, 100 * kSecond } }, {} },
        { "split markers",
            { marker(5 * kSecond, 1, true), marker(10 * kSecond), marker(30 * kSecond, 1, true) },
            { { 0, 10 * kSecond }, { 10 * kSecond, 100 * kSecond } }, { 5 * kSecond } },
        { "disabled marker ignored", { marker(10 * kSecond, 1, false, false) }, { { 0, 100 * kSecond } },
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LapSource s;
        // Stored markers have to be in place before the open, which works out the laps from them.
        // Once a source is open, setMarkers does this instead, as in the next test.
        s.source->setStoredMarkers(c.markers);
        ASSERT_TRUE(s.source->open("x", nullptr));
        EXPECT_EQ(s.laps(), c.laps);
        EXPECT_EQ(s.source->lapInfo()->laps[0].splits, c.firstLapSplits);
        EXPECT_EQ(
            s.source->lapInfo()->laps.back().splits, std::vector<std::int64_t>()); // dropped after the last
        ASSERT_EQ(s.source->lapInfo()->laps.size(), c.laps.size());
        for (std::size_t i = 0; i < c.laps.size(); ++i)
            EXPECT_EQ(s.source->lapInfo()->laps[i].duration, c.laps[i].second - c.laps[i].first)
                << "lap " << i;
        s.source->close();
    }
}

TEST(Laps, LapAndSplitTimesOfMarkers)
{
    LapSource s;
    ASSERT_TRUE(s.source->open("x", nullptr));
    // Times count from the latest lap marker before: the split at 30 s gets 30 - 10 = 20 s and the
    // lap marker at 70 s gets 70 - 10 = 60 s. The first lap marker has nothing to count from and
    // gets 0. Kind 4 is neither lap marker nor split, so both its times stay 0 although lap
    // markers precede it.
    s.source->setMarkers({ marker(5 * kSecond, 1, true), marker(10 * kSecond), marker(30 * kSecond, 1, true),
        marker(70 * kSecond), marker(80 * kSecond, 4) });
    const auto markers = s.source->markerInfo()->markers;
    ASSERT_EQ(markers.size(), 5u);
    EXPECT_EQ(markers[0].splitTime, 0); // before any lap marker
    EXPECT_EQ(markers[1].lapTime, 0);
    EXPECT_EQ(markers[2].splitTime, 20 * kSecond);
    EXPECT_EQ(markers[3].lapTime, 60 * kSecond);
    EXPECT_EQ(markers[4].lapTime, 0);
    EXPECT_EQ(markers[4].splitTime, 0);
    EXPECT_EQ(s.laps(),
        (Laps { { 0, 10 * kSecond }, { 10 * kSecond, 70 * kSecond }, { 70 * kSecond, 100 * kSecond } }));
    s.source->close();
}

TEST(Laps, RangesAndGenerations)
{
    LapSource s;
    ASSERT_TRUE(s.source->open("x", nullptr));
    // Holding on to this object shows that new markers bring a new lap set with the next
    // generation number. A reader that took the old set can go on using it while the laps change.
    const auto first = s.source->lapInfo();
    EXPECT_EQ(first->generation, 0u);
    // Index -1 stands for the whole log, which equals lap 0 while there is only one lap. Any other
    // index without a lap, such as 1 or -2 here, gives the empty range 0 to 0.
    EXPECT_EQ(s.source->lapRange(-1), s.source->lapRange(0));
    EXPECT_EQ(s.source->lapRange(-1), std::make_pair(std::int64_t(0), 100 * kSecond));
    EXPECT_EQ(s.source->lapRange(1), std::make_pair(std::int64_t(0), std::int64_t(0)));
    EXPECT_EQ(s.source->lapRange(-2), std::make_pair(std::int64_t(0), std::int64_t(0)));
    s.source->setMarkers({ marker(10 * kSecond) });
    EXPECT_EQ(s.source->lapInfo()->generation, 1u);
    EXPECT_EQ(s.source->lapRange(1), std::make_pair(10 * kSecond, 100 * kSecond));
    EXPECT_EQ(first->laps.size(), 1u); // the old set is unchanged
    s.source->close();

    // lapRange puts the smaller limit first, so a lap stored as 50 to 20 comes back as 20 to 50.
    zdm::LogDataLapInfo reversed;
    reversed.laps.resize(1);
    reversed.laps[0].start = 50;
    reversed.laps[0].end = 20;
    EXPECT_EQ(reversed.lapRange(0), std::make_pair(std::int64_t(20), std::int64_t(50)));

    // An index past the last lap is no lap, also where the list held one before.
    zdm::LogDataLapInfo shrunk;
    shrunk.laps.resize(2);
    shrunk.laps[1].start = 30;
    shrunk.laps[1].end = 40;
    // pop_back lowers the size but leaves the vector's memory allocated. The lookup must go by the
    // size, or it could return the removed 30 to 40.
    shrunk.laps.pop_back();
    EXPECT_EQ(shrunk.lapRange(1), std::make_pair(std::int64_t(0), std::int64_t(0)));
}

/// A channel of the source that counts how often it hears of new laps.
class LapListener : public zdm::NullChannel
{
public:
    using NullChannel::NullChannel;
    bool onLapsChanged() override
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

TEST(Laps, LapsSetByTheHost)
{
    LapSource s;
    ASSERT_TRUE(s.source->open("x", nullptr));
    zdm::LogChannelInfoPtr info = zdm::LogChannelInfo::create();
    info->ownTimeBase = { 1000, -2 };
    info->name = "listener";
    vork::RCPtr<LapListener> listener(new LapListener(info));
    // The source has to know the channel to tell it of new laps. The test keeps its own pointer to
    // the same object to read the count.
    s.source->addChannel(zdm::LogChannelPtr(listener.get()));

    // This is a copy, so the edits below reach the source only through setLaps, which compares the
    // list with its current laps.
    std::vector<zdm::LogDataLap> laps = s.source->lapInfo()->laps;
    s.source->setLaps(laps); // equal: nothing happens
    EXPECT_EQ(s.source->lapInfo()->generation, 0u);
    EXPECT_EQ(listener->calls, 0);

    // The lap limits stay as they were; a difference in the points alone is enough for a new
    // generation and one call to each listening channel. The change of value further down counts
    // in the same way.
    laps[0].points.emplace_back(12.5, 4000);
    s.source->setLaps(laps);
    EXPECT_EQ(s.source->lapInfo()->generation, 1u);
    EXPECT_EQ(s.source->lapInfo()->endTime, 100 * kSecond);
    EXPECT_EQ(listener->calls, 1);
    laps[0].value = 0.5;
    s.source->setLaps(laps);
    EXPECT_EQ(listener->calls, 2);
    s.source->close();
}

struct LapHost : zdm::LogDataSourceHost
{
    void channelSetChanged() override { }
    void channelChanged(zdm::LogChannel*) override { }
    void channelUpdated(zdm::LogChannel*) override { }
    void channelEventA(zdm::LogChannel*, std::int64_t, std::int64_t) override { }
    void channelEventB(zdm::LogChannel*, std::int64_t, std::int64_t) override { }
    vork::RCPtr<zdm::LogDataLapInfo> lapInfo() override { return laps; }
    vork::String sourcePath() override { return vork::String(); }
    vork::RCPtr<zdm::LogDataLapInfo> laps;
};

TEST(Laps, TheHostsLapsComeFirst)
{
    LapHost host;
    vork::RCPtr<zdm::MemoryLogDataSource> source(new zdm::MemoryLogDataSource(&host));
    source->addDoubles("x", 1000, { 1 });
    ASSERT_TRUE(source->open("x", nullptr));
    // A source with a host does not fall back on laps of its own, even though it is open and has
    // data. Callers of lapInfo must therefore expect null.
    EXPECT_EQ(source->lapInfo(), nullptr); // the host has none yet
    EXPECT_EQ(source->lapRange(0), std::make_pair(std::int64_t(0), std::int64_t(0)));
    // The host is asked again on each call, so laps it gets later show up without reopening the
    // source.
    host.laps = new zdm::LogDataLapInfo;
    EXPECT_EQ(source->lapInfo(), host.laps);
    source->close();
}

TEST(Laps, LapIndexAtTime)
{
    zdm::LogDataLapInfo info;
    // Only the starts are filled in, so the lookup has to work from them alone, whatever the ends
    // say.
    for (std::int64_t start : { std::int64_t(0), 10 * kSecond, 70 * kSecond }) {
        zdm::LogDataLap lap;
        lap.start = start;
        info.laps.push_back(lap);
    }
    struct Case
    {
        std::int64_t time;
        std::int32_t lap;
    };
    // A lap begins exactly at its start: 10 s is lap 1 and one microsecond less is lap 0. Times
    // outside the laps go to the nearest one, so 500 s gives the last lap and -5 gives lap 0.
    const Case cases[] = { { 10 * kSecond, 1 }, { 9999999, 0 }, { 500 * kSecond, 2 }, { 0, 0 }, { -5, 0 },
        { 70 * kSecond, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(zdm::lapIndexAtTime(&info, c.time), c.lap);
    }
    zdm::LogDataLapInfo empty;
    // No laps and no lap set at all give the same answer, -1, so callers must check it before
    // using it as an index.
    EXPECT_EQ(zdm::lapIndexAtTime(&empty, 5), -1);
    EXPECT_EQ(zdm::lapIndexAtTime(nullptr, 5), -1);
}

TEST(Laps, MarkerOrder)
{
    std::vector<LogDataMarker> markers;
    LogDataMarker a = marker(5, 2);
    a.group = 3;
    LogDataMarker b = marker(5, 9);
    b.group = 1;
    LogDataMarker c = marker(5, 1);
    c.group = 1;
    LogDataMarker d = marker(1, 7);
    LogDataMarker e = marker(5, 1);
    e.group = 1;
    e.label = "b";
    LogDataMarker f = marker(5, 1);
    f.group = 1;
    f.label = "a";
    // Compared as unsigned, -1 would be the largest value and put this marker behind c and e. It
    // has to come before c, although c's empty label sorts before "a", which shows that the
    // date-time outranks the label.
    f.dateTime = { 0, -1 };
    // The expected order is d, f, c, e, b, a. Marker a comes last in spite of its kind 2 against
    // the 9 of b, because group 3 is compared before the kind.
    markers = { a, b, c, d, e, f };
    zdm::sortMarkers(markers);
    EXPECT_EQ(markers[0].time, 1);
    // Same time: by group, then kind, then date-time (signed), then label.
    EXPECT_EQ(markers[1].dateTime[1], -1);
    EXPECT_EQ(markers[2].label, vork::String());
    EXPECT_EQ(markers[3].label, vork::String("b"));
    EXPECT_EQ(markers[4].kind, 9);
    EXPECT_EQ(markers[5].group, 3);
}

TEST(Laps, MarkersAlikeButForTheirTextsGoByTheFirstTextThenTheSecond)
{
    struct Texts
    {
        const char* text1;
        const char* text2;
    };
    // Given in reverse of the expected order.
    const Texts given[] = { { "b", "a" }, { "a", "c" }, { "a", "b" } };
    // Time, kind and label are the same for all three, which leaves the two texts to decide. The
    // pair "a", "c" goes before "b", "a" because the second text counts only when the first ones
    // are equal.
    std::vector<LogDataMarker> markers;
    for (const Texts& t : given) {
        LogDataMarker m = marker(5, 1);
        m.label = "same";
        m.text1 = t.text1;
        m.text2 = t.text2;
        markers.push_back(m);
    }
    zdm::sortMarkers(markers);
    const Texts expected[] = { { "a", "b" }, { "a", "c" }, { "b", "a" } };
    ASSERT_EQ(markers.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(markers[i].text1, vork::String(expected[i].text1));
        EXPECT_EQ(markers[i].text2, vork::String(expected[i].text2));
    }
}

TEST(Laps, MarkersAlikeInEveryKeyAreAllKept)
{
    // Many markers the order cannot tell apart, among others at earlier and later times: sorting
    // keeps each of them once (value1 numbers them and is no key).
    std::vector<LogDataMarker> markers;
    for (int i = 0; i < 300; ++i) {
        // The remainder of i picks the time: 0 gives 50, 1 gives 10 and 2 gives 90, so each time
        // gets 100 markers, given in mixed order.
        LogDataMarker m = marker(i % 3 == 0 ? 50 : i % 3 == 1 ? 10 : 90);
        m.label = "same";
        m.text1 = "t";
        m.text2 = "u";
        m.value1 = i;
        markers.push_back(m);
    }
    zdm::sortMarkers(markers);
    ASSERT_EQ(markers.size(), 300u);
    std::vector<std::int64_t> numbers;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(markers[i].time, i < 100 ? 10 : i < 200 ? 50 : 90);
        EXPECT_EQ(markers[i].label, vork::String("same"));
        // The number's remainder must still fit the time, which shows that markers move as a whole
        // and their fields are not mixed up.
        EXPECT_EQ(markers[i].value1 % 3, i < 100 ? 1 : i < 200 ? 0 : 2);
        numbers.push_back(markers[i].value1);
    }
    // The order among equal markers is left open, so the numbers are sorted before the check. A
    // lost or doubled marker would then break the run from 0 to 299.
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], std::int64_t(i));
}

TEST(Laps, LapTimesWithoutLapMarkers)
{
    std::vector<LogDataMarker> markers { marker(5, 2, true), marker(9, 3), marker(12, 2, true) };
    // No marker is of kind 1, so the splits have no lap marker to count from. Their times stay 0
    // instead of counting from the start of the log.
    zdm::computeLapTimes(markers, 1);
    for (const LogDataMarker& m : markers) {
        EXPECT_EQ(m.lapTime, 0);
        EXPECT_EQ(m.splitTime, 0);
    }
}

} // namespace
