// The log reader thread: load results and failures, the access prompt, stopping while opening, the
// linked log, and the work loop (readouts without a distance channel, a maths set installed after
// loading, bursts of channel-set changes, readout cells repeated by descriptor flag bit 6).
#include "trelliq/math/log_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>

#include "testing/testsupport.h"
#include "trelliq/logdata/access_prompt.h"
#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/stf_items.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "trelliq/math/math_channel.h"

namespace {

using namespace zdm;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using stf_test::child;

/// count unsigned 8-bit samples 0, 1, 2, ...
std::vector<std::uint8_t> ramp(std::size_t count)
{
    // The cast wraps at 256, so sample 256 would be 0 again. The logs here use 200 samples, which
    // keeps the values climbing from 0 to 199.
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

/// What a reader reported through its loaded signal.
struct LoadResult
{
    int count = 0;
    bool ok = false;
    vork::String error;
};

/// A reader of path with its loaded signal recorded and changesPending answered by publishing.
struct Reader
{
    // The slots are connected before the thread is started, so no early signal is missed. They
    // capture this, so a Reader has to stay where it was built.
    explicit Reader(const vork::String& path)
        : reader(new LogReaderThread(path))
    {
        reader->loaded.connect(nullptr, [this](bool ok, vork::String error, LogReaderThread*) {
            ++result.count;
            result.ok = ok;
            result.error = error;
        });
        reader->changesPending.connect(nullptr, [](LogReaderThread* r) { r->publishChanges(); });
        reader->readoutsChanged.connect(nullptr, [this](LogReaderThread*) { ++readouts; });
        reader->distanceChanged.connect(nullptr, [this](LogReaderThread*) { ++distanceChanges; });
        reader->channelChangedSignal.connect(nullptr, [this](LogChannel* c) { changed.push_back(c); });
        reader->channelSetChangedSignal.connect(nullptr, [this](LogReaderThread*) { ++setChanges; });
    }
    ~Reader()
    {
        // The slots write into this object's counters. Stopping first and then pumping briefly
        // lets events that are already posted run while those members still exist.
        reader->stop();
        pumpFor(10);
    }
    // Returns true as soon as the loaded signal has come, for a failed load as well as a good one.
    // Tests that need an open log must check result.ok too.
    bool startAndWait()
    {
        reader->start();
        return pumpUntil([&] { return result.count > 0; }, 20000);
    }
    // Searches the published list of names, not the source. A test can therefore wait on it to
    // learn that the worker's channel list has been published.
    bool hasName(const char* name) const
    {
        const auto& names = reader->channelNames();
        return std::find(names.begin(), names.end(), vork::String(name)) != names.end();
    }

    // As the first member this is destroyed last, after the counters its slots use, which is why
    // the destructor body stops the thread itself.
    LogReaderPtr reader;
    LoadResult result;
    int readouts = 0;
    int distanceChanges = 0;
    std::vector<LogChannel*> changed;
    int setChanges = 0;
};

class LogReader : public ::testing::Test
{
protected:
    // Writes one input of 200 samples at 10 ms, two seconds in all. Input "A" is listed by a
    // reader as the channel "A out".
    vork::String plainLog(const char* name, const char* input = "A")
    {
        return stf_test::writeLog(folder / name, { { input, 11, 10, ramp(200) } }, 2000);
    }
    /// A log whose access list gives "view_log" only to the group "Viewer" (password "view").
    vork::String protectedLog(const char* name)
    {
        return stf_test::writeLog(folder / name, { { "A", 11, 10, ramp(200) } }, 2000, [](StoreItem* log) {
            // The access list hangs below the log's parent item, not below the log itself.
            StoreItem* acl = child(CBX_getParent(log), TID_ACL);
            // "Everyone" gets no permission item, so opening the log needs the right that only the
            // other group carries, and the prompt is asked.
            StoreItem* everyone = child(acl, TID_GROUP);
            CBX_setUtf8(everyone, VID_NAME, "Everyone");
            StoreItem* viewer = child(acl, TID_GROUP);
            CBX_setUtf8(viewer, VID_NAME, "Viewer");
            // The hash is a temporary string that lives until the end of this statement, so its
            // c_str() may not be kept for later use.
            CBX_setUtf8(viewer, VID_PASSWORD, hashPassword("0", newSalt(), "view").c_str());
            StoreItem* permission = child(viewer, TID_PERMISSION);
            CBX_setUtf8(permission, VID_NAME, "view_log");
            const std::uint8_t on = 1;
            CBX_setValue(permission, VID_ENABLED, &on, 1);
        });
    }
    // The prompt is global, and some tests install lambdas that capture their own locals by
    // reference. Clearing it here keeps such a lambda from being called in a later test.
    void TearDown() override { setAccessPrompt(nullptr); }

    const std::filesystem::path folder = qor::testing::scratchFolder();
    // No test names this member. It is there for its lifetime, which spans the whole test body and
    // so also the readers created inside it.
    MathChannelFactory mathChannels;
};

TEST_F(LogReader, LoadsALogAndListsItsChannels)
{
    Reader r(plainLog("plain.stf"));
    EXPECT_FALSE(r.reader->lapInfo()); // before loading
    ASSERT_TRUE(r.startAndWait());
    EXPECT_TRUE(r.result.ok) << vork::toUtf8(r.result.error);
    EXPECT_TRUE(r.reader->isLoaded());
    // The loaded signal does not promise that the channel names are published yet, so the list is
    // waited for separately.
    ASSERT_TRUE(pumpUntil([&] { return r.hasName("A out"); }));
    EXPECT_TRUE(r.reader->lapInfo());
    EXPECT_TRUE(r.reader->findChannel("A out"));
    EXPECT_FALSE(r.reader->findChannel("missing"));
}

TEST_F(LogReader, LoadFailuresReachTheLoadedSignal)
{
    const auto text = folder / "notes.txt";
    qor::testing::writeFile(text, std::string(100, 'x'));
    // Refusing at once makes the protected log fail with "Access denied".
    setAccessPrompt([](SetupAclInterface*, const std::string&, const vork::String&) { return false; });
    struct Case
    {
        const char* name;
        vork::String path;
        vork::String error;
    };
    const vork::String textPath = vork::fromNativePath(text);
    // An empty expected error means that any non-empty text will do, as for the damaged log, whose
    // exact wording is not fixed here.
    const Case cases[] = {
        { "unknown type", textPath, "Unrecognised file type for '" + textPath + "'" },
        { "access refused", protectedLog("locked.stf"), "Access denied" },
        { "damaged log", vork::fromNativePath(folder / "bad.stf"), vork::String() },
    };
    // The table above holds just the path, so the file may be written after it, but it has to
    // exist before the loop opens it.
    qor::testing::writeFile(folder / "bad.stf", "not a store file at all, but long enough to be looked at ......");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r(c.path);
        ASSERT_TRUE(r.startAndWait());
        EXPECT_FALSE(r.result.ok);
        if (!c.error.empty())
            EXPECT_EQ(r.result.error, c.error);
        else
            EXPECT_FALSE(r.result.error.empty());
        EXPECT_FALSE(r.reader->source());
        EXPECT_FALSE(r.reader->isLoaded());
        // After a failed load the thread ends by itself, without stop(). The error text and the
        // signal count are compared after that, so a second loaded signal sent before the end
        // would be counted.
        ASSERT_TRUE(pumpUntil([&] { return !r.reader->isRunning(); }));
        EXPECT_EQ(r.reader->lastError(), r.result.error);
        EXPECT_EQ(r.result.count, 1);
    }
}

TEST_F(LogReader, PromptAnswersOpenOrRefuseTheLog)
{
    for (bool answer : { true, false }) {
        SCOPED_TRACE(answer);
        // Records the right and the message the prompt was given, joined by a space. It stays
        // empty if the prompt is not called, and the comparison below then fails.
        std::string asked;
        setAccessPrompt([&](SetupAclInterface* access, const std::string& right, const vork::String& message) {
            asked = right + " " + vork::toUtf8(message);
            EXPECT_NE(access, nullptr);
            return answer;
        });
        Reader r(protectedLog(answer ? "yes.stf" : "no.stf"));
        ASSERT_TRUE(r.startAndWait());
        EXPECT_EQ(r.result.ok, answer);
        EXPECT_EQ(asked, std::string("view_log A password is required to open ") + (answer ? "yes.stf" : "no.stf"));
        // The source exists exactly when the prompt said yes, in step with result.ok.
        EXPECT_EQ(bool(r.reader->source()), answer);
    }
}

TEST_F(LogReader, StoppedWhileOpeningPostsNoLoaded)
{
    Reader r(protectedLog("stopped.stf"));
    // Atomic, so that the prompt may run on the reader's thread while this test polls the flag.
    std::atomic<bool> asked { false };
    setAccessPrompt([&](SetupAclInterface*, const std::string&, const vork::String&) {
        asked = true;
        r.reader->signalStop(); // the user closed the view while the file was opening
        // Answering yes matters: a refusal would end in a loaded signal with "Access denied",
        // whereas here the stop alone has to keep the signal from coming.
        return true;
    });
    // startAndWait() cannot be used, since it waits for the very signal that must not arrive.
    r.reader->start();
    ASSERT_TRUE(pumpUntil([&] { return asked.load() && !r.reader->isRunning(); }));
    // Leaves time for a wrongly posted loaded signal to be delivered before the count is checked.
    pumpFor(200);
    EXPECT_EQ(r.result.count, 0);
    EXPECT_FALSE(r.reader->isLoaded());
}

TEST_F(LogReader, LinkedLogAnswersForNamesOnlyItHas)
{
    // The linked reader is declared first, so it is destroyed after the reader that refers to it.
    Reader second(plainLog("second.stf", "B"));
    ASSERT_TRUE(second.startAndWait());
    ASSERT_TRUE(second.result.ok);
    Reader first(plainLog("first.stf", "A"));
    // The link is set before the start, so the first reader has it from its first pass on.
    first.reader->linkedReader = second.reader;
    ASSERT_TRUE(first.startAndWait());
    ASSERT_TRUE(first.result.ok);
    const LogChannelPtr own = first.reader->findChannel("A out");
    const LogChannelPtr linked = first.reader->findChannel("B out");
    ASSERT_TRUE(own && linked);
    EXPECT_EQ(own->source(), first.reader->source().get());
    EXPECT_EQ(linked->source(), second.reader->source().get());
    // The linked answer is the second reader's own channel object, not a copy, and its source()
    // remains the second log.
    EXPECT_EQ(linked, second.reader->findChannel("B out"));
    ASSERT_TRUE(pumpUntil([&] { return first.hasName("A out") && first.hasName("B out"); }));
    LogChannelList all;
    first.reader->appendChannels(all);
    EXPECT_TRUE(std::find(all.begin(), all.end(), linked) != all.end());
}

// --- the work loop

TEST_F(LogReader, ReadoutsWithoutDistanceChannel)
{
    Reader r(plainLog("readouts.stf"));
    ASSERT_TRUE(r.startAndWait());
    ASSERT_TRUE(r.result.ok);
    struct Case
    {
        const char* name;
        ReadoutMode mode;
        std::vector<std::int64_t> times; ///< expected row times
    };
    // The points read as id, time addend, point time, time offset and distance offset. With
    // reference time 100000 the second gives 100000+20000+30000=150000. Its point time of 1000000
    // takes no part in that sum and shows only in timeOffset, 150000-1000000=-850000.
    const std::vector<ReadoutPoint> points { { 1, 0, 500000, 0, 0.0 }, { 2, 20000, 1000000, 30000, 0.0 } };
    const Case cases[] = {
        // Relative: the reference time plus the point's addend and offset.
        { "relative", { true, 100000, 0.0, 0 }, { 100000, 150000 } },
        // At a distance: with no distance channel every distance is 0 and so is its time.
        { "at distance", { false, 0, 0.0, 0 }, { 0, 0 } },
    };
    // A name without a channel still gets its cell, empty and of width class 4, so cells stay
    // aligned with the requested names.
    r.reader->setReadoutChannels({ "A out", "missing" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the mode and points are set, so the wait below needs a readout signalled
        // after this point.
        const int before = r.readouts;
        r.reader->setReadoutMode(c.mode);
        r.reader->setReadoutPoints(points);
        ASSERT_TRUE(pumpUntil([&] { return r.readouts > before && r.reader->readouts().size() == 2; }));
        const std::vector<ReadoutRow>& rows = r.reader->readouts();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].id, points[i].id);
            EXPECT_EQ(rows[i].distance, 0.0);
            EXPECT_EQ(rows[i].distanceDelta, 0.0);
            // Time 150000 falls on sample 15, whose value is 15. In the distance case both rows
            // sit at time 0 and read sample 0.
            EXPECT_EQ(rows[i].time, c.times[i]);
            EXPECT_EQ(rows[i].timeOffset, c.times[i] - points[i].time);
            EXPECT_EQ(rows[i].pointTime, points[i].time);
            ASSERT_EQ(rows[i].cells.size(), 2u);
            // 10 ms samples of 0, 1, 2, ...: the value at the row's time.
            EXPECT_EQ(rows[i].cells[0].value.toDouble(), double(c.times[i] / 10000));
            EXPECT_TRUE(rows[i].cells[1].value.isNanOrEmpty());
            EXPECT_EQ(rows[i].cells[1].widthClass, 4);
        }
    }
    // Another pass for the readouts alone: with no distance channel to choose there is nothing to
    // refresh, and the channel list is not built again.
    const int rebuilds = r.reader->channelListRebuilds();
    const int before = r.readouts;
    r.reader->setReadoutPoints({ points[0] });
    ASSERT_TRUE(pumpUntil([&] { return r.readouts > before && r.reader->readouts().size() == 1; }));
    EXPECT_EQ(r.reader->channelListRebuilds(), rebuilds);
}

// Opening a log builds its channel list once, and a settled reader builds it no more.
TEST_F(LogReader, OpeningALogBuildsTheChannelListOnce)
{
    Reader r(plainLog("once.stf"));
    EXPECT_EQ(r.reader->channelListRebuilds(), 0);
    ASSERT_TRUE(r.startAndWait());
    ASSERT_TRUE(pumpUntil([&] { return r.hasName("A out"); }));
    // The names are already published here, so this pause exists to let a surplus rebuild happen
    // and raise the count above 1.
    pumpFor(200);
    EXPECT_EQ(r.reader->channelListRebuilds(), 1);
}

TEST_F(LogReader, MathSetChangedWhileSleepingIsInstalledOnWake)
{
    Reader r(plainLog("maths.stf"));
    r.reader->distanceSettings.useDistanceChannel = true;
    // No channel of this name exists when the log loads, so the distance choice finds nothing
    // until the maths set below supplies it.
    r.reader->distanceSettings.distanceNames = { "Dist" };
    ASSERT_TRUE(r.startAndWait());
    ASSERT_TRUE(pumpUntil([&] { return r.hasName("A out"); }));
    pumpFor(100); // the worker sleeps now
    EXPECT_FALSE(r.hasName("Dist"));
    // Remembered after the reader has settled, so that a later increase can be put down to the new
    // maths set.
    const int distanceChanges = r.distanceChanges;

    LogChannelInfoPtr definition = LogChannelInfo::create();
    definition->name = "Dist";
    definition->script = "'A out' * 2";
    definition->guid = vork::Uuid(true);
    r.reader->setMathSetA({ definition });
    ASSERT_TRUE(pumpUntil([&] { return r.hasName("Dist"); }));
    // Installing the channel has to trigger a new distance choice as well. The name appearing in
    // the list does not prove that, so the signal is awaited separately.
    ASSERT_TRUE(pumpUntil([&] { return r.distanceChanges > distanceChanges; }));
    const LogChannelPtr chosen = r.reader->source()->distanceChannel();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name(), "Dist");
    // The new channel settles: the worker goes back to sleep.
    pumpFor(200);
    // If the new channel kept asking for refreshes, the worker would go on rebuilding. An
    // unchanged count over 200 ms shows that it has settled.
    const int rebuilds = r.reader->channelListRebuilds();
    pumpFor(200);
    EXPECT_EQ(r.reader->channelListRebuilds(), rebuilds);

    // Disabling the definition removes its channel again.
    LogChannelInfoPtr disabled = definition->cloneDeep();
    disabled->setFlag(LogChannelInfo::FlagEnabled, false);
    r.reader->setMathSetA({ disabled });
    ASSERT_TRUE(pumpUntil([&] { return !r.hasName("Dist"); }));

    // The two other sets are installed the same way, each on its own.
    auto math = [](const char* name) {
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = name;
        info->script = "'A out' + 1";
        info->guid = vork::Uuid(true);
        return info;
    };
    r.reader->setMathSetB({ math("InB") });
    ASSERT_TRUE(pumpUntil([&] { return r.hasName("InB"); }));
    r.reader->setMathSetC({ math("InC") });
    ASSERT_TRUE(pumpUntil([&] { return r.hasName("InC"); }));
    EXPECT_TRUE(r.hasName("InB"));
    // An empty set removes the channels that came from this set. "InC" must stay, which shows that
    // replacing one set leaves the others alone.
    r.reader->setMathSetB({});
    ASSERT_TRUE(pumpUntil([&] { return !r.hasName("InB"); }));
    EXPECT_TRUE(r.hasName("InC"));
    r.reader->setMathSetC({});
    ASSERT_TRUE(pumpUntil([&] { return !r.hasName("InC"); }));
}

TEST_F(LogReader, TheLapMarkerKindGivenReplacesTheLogsOwn)
{
    // The log stores 42; -1 keeps it.
    const vork::String path = stf_test::writeLog(folder / "kind.stf", { { "A", 11, 10, ramp(200) } }, 2000,
        [](StoreItem* log) { stf::writeFixed<std::uint8_t>(log, VID_LAP_START_BEACON, 42); });
    // Both rounds open the same file, so the difference between 42 and 7 comes from the reader's
    // setting alone. That setting is given before the start.
    for (const auto& [given, expected] : { std::pair { -1, 42 }, std::pair { 7, 7 } }) {
        SCOPED_TRACE(given);
        Reader r(path);
        r.reader->lapMarkerKind = given;
        ASSERT_TRUE(r.startAndWait());
        ASSERT_TRUE(r.result.ok) << vork::toUtf8(r.result.error);
        LogDataSourceInfo info;
        r.reader->source()->getInfo(info);
        EXPECT_EQ(int(info.lapMarkerKind), expected);
    }
}

TEST_F(LogReader, LapPointsFollowTheDistanceChannel)
{
    // "A out" climbs a metre every 10 ms; a lap marker at 1 s splits the log into two laps.
    const vork::String path = stf_test::writeLog(folder / "laps.stf", { { "A", 11, 10, ramp(200) } }, 2000, [](StoreItem* log) {
        // The marker's run time is in milliseconds, so 1000 is one second, while the lap times
        // compared below are in microseconds.
        StoreItem* marker = child(log, TID_LAPMARK);
        stf::writeFixed<std::uint8_t>(marker, VID_LMCODE, 32);
        stf::writeFixed<std::int32_t>(marker, VID_RUNTIME, 1000);
    });
    Reader r(path);
    r.reader->distanceSettings.useDistanceChannel = true;
    r.reader->distanceSettings.distanceNames = { "A out" };
    // The offsets are metres from the start of each lap. Lap two begins at 1 s and 100 m, so its
    // points lie at 105 m and 150 m, reached at 1.05 s and 1.5 s, which is 50000 and 500000 µs
    // into the lap.
    r.reader->setLapOffsets({ 5.0, 50.0 });
    int lapPoints = 0;
    r.reader->lapPointsChanged.connect(nullptr, [&](LogReaderThread*) { ++lapPoints; });
    ASSERT_TRUE(r.startAndWait());
    ASSERT_TRUE(r.result.ok);
    // The lap info is fetched afresh on each poll and may be null or not have its points yet, so
    // the sizes are tested in order before anything is indexed.
    ASSERT_TRUE(pumpUntil([&] {
        const auto laps = r.reader->lapInfo();
        return lapPoints > 0 && laps && laps->laps.size() == 2 && laps->laps[1].points.size() == 2;
    }));
    EXPECT_EQ(r.reader->source()->distanceChannel(), r.reader->findChannel("A out"));
    const auto laps = r.reader->lapInfo();
    for (std::size_t lap = 0; lap < 2; ++lap) {
        SCOPED_TRACE(lap);
        const LogDataLap& l = laps->laps[lap];
        ASSERT_EQ(l.points.size(), 2u);
        EXPECT_EQ(l.points[0].first, 5.0);
        EXPECT_EQ(l.points[1].first, 50.0);
        // Reached 50 ms and 500 ms into the lap (the last sample before, within one sample).
        EXPECT_NEAR(double(l.points[0].second - l.start), 50000.0, 10000.0);
        EXPECT_NEAR(double(l.points[1].second - l.start), 500000.0, 10000.0);
    }
}

/// A channel of 10 ms samples 0, 10, 20, ... that can ask its host for a refresh each time it is
/// validated.
class ProbeChannel : public LogChannel
{
public:
    // For a probe with the standard 10 ms double format, where just the name and some extra flags
    // differ.
    ProbeChannel(LogDataSource* source, const char* name, std::uint32_t extraFlags)
        : LogChannel(makeInfo(name, extraFlags), source)
    {
    }
    // For tests that set up the descriptor themselves. Its rate and sample count have to match the
    // fixed 10000 µs and 100 samples used by the overrides below.
    ProbeChannel(LogDataSource* source, const LogChannelInfoConstPtr& info)
        : LogChannel(info, source)
    {
    }
    // Static because it runs in the constructor's initialiser, before the base class exists.
    static LogChannelInfoConstPtr makeInfo(const char* name, std::uint32_t extraFlags)
    {
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = name;
        info->format.typeCode = 72;
        info->format.size = 8;
        info->ownTimeBase = { 10000, -2 };
        info->sampleCount = 100;
        // Added with |= so that the default flags of a fresh descriptor stay set.
        info->flags |= extraFlags;
        return info;
    }
    // Serves at most what is left of the 100 samples. A request for 16 from index 96 yields 4
    // values, 960 to 990, and nextIndex 100. From index 100 on it yields none; testing first < 100
    // beforehand keeps the unsigned 100 - first from wrapping round.
    std::uint64_t readBlock(SampleBlock& block, std::uint64_t& nextIndex) override
    {
        const std::uint64_t first = block.startIndex;
        const std::uint64_t n = first < 100 ? std::min<std::uint64_t>(block.count, 100 - first) : 0;
        for (std::uint64_t i = 0; i < n; ++i)
            block.values[i] = vork::Number::fromDouble(double(10 * (first + i)));
        nextIndex = first + n;
        return n;
    }
    bool indexAtTime(std::int64_t time, std::uint64_t& index) override
    {
        return fixedRateIndexAtTime(time, 10000, 100, index);
    }
    std::int64_t timeAtIndex(std::uint64_t index) override { return std::int64_t(index) * 10000; }
    bool hasData() override { return true; }
    bool onChannelChanged(LogChannel*) override { return false; }
    // 100 samples of 10000 µs each, so the end lies one step after the last sample at 990000.
    std::int64_t endTime() override { return 1000000; }
    bool auxiliaryRange(std::int64_t&, std::int64_t&) override { return false; }
    bool isComputed() override { return false; }
    ChannelCheckResult validate() override
    {
        // Each validation uses up one request and counts it down before telling the host. The
        // number of refreshes asked for is thus bounded by what the test stored.
        if (requests.load() > 0) {
            --requests;
            source()->host()->channelSetChanged();
        }
        return LogChannel::validate();
    }

    // Atomic because the test sets and polls it while the reader validates the channel.
    std::atomic<int> requests { 0 };
};

TEST_F(LogReader, AChangedChannelIsAnnouncedWithTheChannelSet)
{
    Reader r(plainLog("changed.stf"));
    ASSERT_TRUE(r.startAndWait());
    ASSERT_TRUE(r.result.ok);
    // Loading publishes the channel list, which announces the set.
    ASSERT_TRUE(pumpUntil([&] { return r.hasName("A out") && r.setChanges > 0; }));
    // Lets signals left over from loading arrive before the baselines are taken, so that they are
    // not mistaken for the change made below.
    pumpFor(100);
    const int sets = r.setChanges;
    r.changed.clear();
    const LogChannelPtr channel = r.reader->source()->findChannel(vork::String("A out"));
    ASSERT_TRUE(channel);
    // A change of one channel alone, the list staying as it is: both are announced.
    r.reader->channelChanged(channel.get());
    r.reader->channelChanged(channel.get());
    ASSERT_TRUE(pumpUntil([&] { return !r.changed.empty() && r.setChanges > sets; }));
    // Two reports of the same channel in quick succession merge into a single announcement, so a
    // listener may not count changes by counting signals.
    EXPECT_EQ(r.changed, (std::vector<LogChannel*> { channel.get() })) << "announced once";
}

TEST_F(LogReader, BurstOfChannelSetChangesIsCappedPerPass)
{
    Reader r(plainLog("burst.stf"));
    ASSERT_TRUE(r.startAndWait());
    ASSERT_TRUE(r.result.ok);
    pumpFor(50);
    vork::RCPtr<ProbeChannel> probe(new ProbeChannel(r.reader->source().get(), "Probe", 0));
    // Set before the channel is added, so its first validation already sees the requests. 250 is
    // more than two full passes of 101 refreshes could use up, so the work has to carry over into
    // further passes.
    probe->requests = 250; // every refresh asks for another, 250 times
    r.reader->source()->addChannel(probe);
    // Reaching zero shows that requests left over when a pass hits its cap are still served later.
    ASSERT_TRUE(pumpUntil([&] { return probe->requests.load() == 0; }, 20000));
    ASSERT_TRUE(pumpUntil([&] { return r.hasName("Probe"); }));
    // One refresh and at most 100 more in one pass, then the worker starts a new pass.
    EXPECT_EQ(r.reader->largestRefreshRun(), 101);
    // Nothing more to do: the worker sleeps and the count stays.
    pumpFor(100);
    const int rebuilds = r.reader->channelListRebuilds();
    pumpFor(200);
    EXPECT_EQ(r.reader->channelListRebuilds(), rebuilds);
}

TEST_F(LogReader, FlagBit6RepeatsTheFirstRowsCell)
{
    Reader r(plainLog("repeat.stf"));
    ASSERT_TRUE(r.startAndWait());
    ASSERT_TRUE(r.result.ok);
    // Differs from "Live" in name and bit 6 alone, so any difference between the two columns comes
    // from that flag.
    r.reader->source()->addChannel(vork::RCPtr<ProbeChannel>(new ProbeChannel(r.reader->source().get(), "Held", 1u << 6)));
    r.reader->source()->addChannel(vork::RCPtr<ProbeChannel>(new ProbeChannel(r.reader->source().get(), "Live", 0)));
    r.reader->setReadoutChannels({ "Held", "Live" });
    // With a reference time of 0, each row's time is its point's addend: 100000, 200000 and
    // 300000, which are samples 10, 20 and 30 with values 100, 200 and 300.
    r.reader->setReadoutMode({ true, 0, 0.0, 0 });
    const int before = r.readouts;
    r.reader->setReadoutPoints({ { 1, 100000, 0, 0, 0.0 }, { 2, 200000, 0, 0, 0.0 }, { 3, 300000, 0, 0, 0.0 } });
    ASSERT_TRUE(pumpUntil([&] { return r.readouts > before && r.reader->readouts().size() == 3; }));
    const std::vector<ReadoutRow>& rows = r.reader->readouts();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(rows[i].cells.size(), 2u);
        EXPECT_EQ(rows[i].cells[0].value.toDouble(), 100.0); // the first row's value
        // The flag is carried in the first row's cell too, the one whose value the later rows
        // repeat.
        EXPECT_EQ(rows[i].cells[0].flagBit6, 1);
        EXPECT_EQ(rows[i].cells[1].value.toDouble(), 100.0 * double(i + 1));
    }
}

TEST_F(LogReader, ReadoutCellsCarryTheDescriptorsFlagBitsScaleAndWidth)
{
    Reader r(plainLog("cells.stf"));
    ASSERT_TRUE(r.startAndWait());
    ASSERT_TRUE(r.result.ok);
    struct Case
    {
        const char* name;
        std::uint32_t flags;
        double scale;
        double offset; ///< NaN: none
        std::uint32_t size;
        std::uint8_t bit1;
        std::uint8_t bit6;
        double scaled; ///< at 200 ms, where the value is 200
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    // The scaled value is value times scale plus offset: 200*2.5+3=503 and 200*-0.5-1=-101. Bits
    // 0, 2 and 7 are set in turn to show that they do not leak into the two reported flags.
    const Case cases[] = {
        { "Plain", 0, 1.0, none, 8, 0, 0, 200.0 },
        { "Bit0", 1u << 0, 1.0, none, 8, 0, 0, 200.0 },
        { "Bit1", 1u << 1, 1.0, none, 8, 1, 0, 200.0 },
        { "Bit2", 1u << 2, 1.0, none, 8, 0, 0, 200.0 },
        { "Bit1And6", (1u << 1) | (1u << 6), 1.0, none, 8, 1, 1, 200.0 },
        { "Bit7", 1u << 7, 1.0, none, 8, 0, 0, 200.0 },
        { "Scaled", 0, 2.5, 3.0, 4, 0, 0, 503.0 },
        { "Negative", 0, -0.5, -1.0, 2, 0, 0, -101.0 },
    };
    std::vector<vork::String> names;
    for (const Case& c : cases) {
        LogChannelInfoPtr info = LogChannelInfo::create();
        info->name = c.name;
        info->format.typeCode = 72;
        // The probe delivers doubles whatever this says. The size is varied because the cell's
        // width class is taken from it.
        info->format.size = c.size;
        info->ownTimeBase = { 10000, -2 };
        info->sampleCount = 100;
        info->flags |= c.flags;
        info->scale1 = c.scale;
        // NaN in the table stands for no offset: the descriptor keeps its default instead of being
        // given a NaN.
        if (!std::isnan(c.offset))
            info->offset = vork::Number::fromDouble(c.offset);
        r.reader->source()->addChannel(vork::RCPtr<ProbeChannel>(new ProbeChannel(r.reader->source().get(), info)));
        names.push_back(c.name);
    }
    r.reader->setReadoutChannels(names);
    r.reader->setReadoutMode({ true, 0, 0.0, 0 });
    const int before = r.readouts;
    r.reader->setReadoutPoints({ { 1, 200000, 0, 0, 0.0 } });
    ASSERT_TRUE(pumpUntil([&] { return r.readouts > before && r.reader->readouts().size() == 1; }));
    const ReadoutRow& row = r.reader->readouts()[0];
    // Cells are matched to cases by position, so the sizes must agree before the loop indexes
    // both.
    ASSERT_EQ(row.cells.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const ReadoutCell& cell = row.cells[i];
        EXPECT_EQ(cell.name, vork::String(c.name));
        // The raw value stays 200 in every case, as scale and offset affect just the separate
        // scaled field.
        EXPECT_EQ(cell.value.toDouble(), 200.0);
        EXPECT_EQ(cell.scaled, c.scaled);
        EXPECT_EQ(cell.widthClass, std::int64_t(c.size));
        EXPECT_EQ(int(cell.flagBit1), int(c.bit1));
        EXPECT_EQ(int(cell.flagBit6), int(c.bit6));
    }
}

} // namespace

// Requests: served one per pass in the order they came, each delivered once on the GUI thread.

/// "A out" climbs a metre every 10 ms over 2 s and is the distance channel.
vork::String distanceLog(const std::filesystem::path& folder)
{
    return stf_test::writeLog(folder / "distance.stf", { { "A", 11, 10, ramp(200) } }, 2000);
}

// The tests call this before the reader starts, so the setting is in place when the log is loaded.
void useDistance(LogReaderThread& reader)
{
    reader.distanceSettings.useDistanceChannel = true;
    reader.distanceSettings.distanceNames = { "A out" };
}

// The end may lie before the start, which gives a negative distance: from 1500000 back to 500000
// is -100 m.
vork::RCPtr<LogReaderRequest> span(std::int64_t start, std::int64_t end)
{
    vork::RCPtr<LogReaderRequest> r(new LogReaderRequest(LogReaderRequest::DistanceSpan));
    r->startTime = start;
    r->endTime = end;
    return r;
}

// The two range values share one unit, chosen by times, and may come in either order. The
// reference is a time in both directions.
vork::RCPtr<LogReaderRequest> conversion(bool times, double a, double b, std::int64_t reference)
{
    vork::RCPtr<LogReaderRequest> r(new LogReaderRequest(LogReaderRequest::RangeConversion));
    r->rangeIsTimes = times;
    r->range[0] = a;
    r->range[1] = b;
    r->referenceTime = reference;
    return r;
}

TEST_F(LogReader, ReadoutsAlongTheDistanceChannel)
{
    // "A out" climbs a metre every 10 ms: a distance of d metres is reached at d x 10 ms.
    Reader r(distanceLog(folder));
    useDistance(*r.reader);
    ASSERT_TRUE(r.startAndWait());
    ASSERT_TRUE(r.result.ok);
    // The distances below depend on the chosen channel, so no points are set until the reader has
    // made its choice.
    ASSERT_TRUE(pumpUntil([&] { return r.reader->source()->distanceChannel() != nullptr; }));
    struct Case
    {
        const char* name;
        ReadoutMode mode;
        std::vector<ReadoutPoint> points;
        std::vector<std::int64_t> times; ///< expected row times
        std::vector<double> deltas; ///< expected distance deltas
    };
    // At a distance, 500000 is 50 m, and 50+20+5=75 m is reached at 750000. The second point looks
    // 200000 ahead to 120 m, and 120+10+5=135 m gives 1350000. Relative, 300000 is 30 m, and 20 m
    // further is 500000; the second row is 300000+40000=340000, or 34 m, and 34-100 gives the
    // delta of -66.
    const Case cases[] = {
        // At a distance: the point's distance plus its own and the mode's distance offsets, or the
        // distance a time offset away plus both offsets.
        { "at distance", { false, 0, 5.0, 0 }, { { 1, 0, 500000, 0, 20.0 }, { 2, 0, 1000000, 200000, 10.0 } },
            { 750000, 1350000 }, { 5.0, 5.0 } },
        // Relative: the reference time, moved by the time the point's distance offset takes from it.
        { "relative", { true, 300000, 0.0, 100000 }, { { 1, 0, 500000, 0, 20.0 }, { 2, 40000, 1000000, 0, 0.0 } },
            { 500000, 340000 }, { 0.0, -66.0 } },
    };
    r.reader->setReadoutChannels({ "A out" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = r.readouts;
        r.reader->setReadoutMode(c.mode);
        r.reader->setReadoutPoints(c.points);
        // A readout of the old points in the new mode may come first: wait for this case's rows.
        const auto matches = [&] {
            const std::vector<ReadoutRow>& rows = r.reader->readouts();
            if (r.readouts <= before || rows.size() != c.points.size())
                return false;
            // One sample of 10000 µs and one metre are allowed, the distance the channel climbs in
            // one sample.
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (std::abs(double(rows[i].time) - double(c.times[i])) > 10000.0
                    || std::abs(rows[i].distanceDelta - c.deltas[i]) > 1.0)
                    return false;
            return true;
        };
        // The result is not checked on purpose of detail: on a timeout the expectations below
        // report which row and value differ.
        pumpUntil(matches);
        const std::vector<ReadoutRow>& rows = r.reader->readouts();
        ASSERT_EQ(rows.size(), c.points.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(rows[i].distance, double(c.points[i].time) / 10000.0, 1.0);
            EXPECT_NEAR(double(rows[i].time), double(c.times[i]), 10000.0);
            EXPECT_NEAR(rows[i].distanceDelta, c.deltas[i], 1.0);
        }
    }
}

TEST_F(LogReader, RequestsAreServedInOrderAndDeliveredOnce)
{
    struct Case
    {
        const char* name;
        vork::RCPtr<LogReaderRequest> request;
        std::vector<double> result;
        double tolerance;
        bool timesAfter;
    };
    // Times 1500000 and 500000 are 150 m and 50 m; less the 50 m at the reference they give 100
    // and 0, returned in ascending order. In the other direction the reference is at 100 m, so 50
    // and -20 mean 150 m and 80 m, returned as the absolute times 800000 and 1500000.
    const Case cases[] = {
        { "span of the first second", span(0, 1000000), { 100.0 }, 1.0, true },
        { "span backwards", span(1500000, 500000), { -100.0 }, 1.0, true },
        { "times to distances", conversion(true, 1500000, 500000, 500000), { 0.0, 100.0 }, 1.0, false },
        { "distances to times", conversion(false, 50.0, -20.0, 1000000), { 800000.0, 1500000.0 }, 20000.0, true },
        { "empty span", span(700000, 700000), { 0.0 }, 1e-9, true },
    };
    Reader r(distanceLog(folder));
    useDistance(*r.reader);
    std::vector<std::size_t> delivered;
    std::vector<LogRequestHandle> handles;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The index is captured by value, since i changes with the loop, while delivered is shared
        // by all completions. By the time a completion runs, its request already counts as done.
        cases[i].request->completion = [&delivered, i](LogReaderRequest& done) {
            EXPECT_TRUE(done.isDone());
            delivered.push_back(i);
        };
        // the first ones wait for the log to be loaded
        if (i == 2)
            ASSERT_TRUE(r.startAndWait());
        // Requests 0 and 1 are queued before the thread starts and the rest after loading. The
        // handles are kept because a request without one is dropped.
        handles.push_back(r.reader->submitRequest(cases[i].request));
    }
    ASSERT_TRUE(r.result.ok);
    ASSERT_TRUE(pumpUntil([&] { return delivered.size() >= std::size(cases); }));
    EXPECT_EQ(delivered, (std::vector<std::size_t> { 0, 1, 2, 3, 4 }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.request->result.size(), c.result.size());
        for (std::size_t k = 0; k < c.result.size(); ++k)
            EXPECT_NEAR(c.request->result[k], c.result[k], c.tolerance) << k;
        // A conversion flips this flag, so that it describes the result: times become distances
        // and distances become times.
        EXPECT_EQ(c.request->rangeIsTimes, c.timesAfter);
        if (c.request->kind == LogReaderRequest::DistanceSpan)
            EXPECT_EQ(c.request->startTime + c.request->endTime, 0);
    }
    EXPECT_EQ(r.reader->submittedRequests(), 0u);
    EXPECT_EQ(r.reader->finishedRequests(), 0u);
    // nothing comes twice, and the buffers return once the handles are dropped
    r.reader->setReadoutPoints({});
    // Asking for a readout forces one more pass after the last request, in which a repeated
    // delivery would show up.
    ASSERT_TRUE(pumpUntil([&] { return r.readouts > 0; }));
    EXPECT_EQ(delivered.size(), std::size(cases));
    EXPECT_EQ(r.reader->pooledBuffers(), 0u);
    // The case table still holds the requests, yet the buffers go back to the pool. It is the
    // handles that decide this, not references to the request.
    handles.clear();
    EXPECT_EQ(r.reader->pooledBuffers(), std::size(cases));
    // The new request takes one buffer from the pool, leaving 4 of 5. Its handle is kept in a
    // variable so that the buffer does not go straight back.
    const LogRequestHandle again = r.reader->submitRequest(span(0, 100000));
    EXPECT_EQ(r.reader->pooledBuffers(), std::size(cases) - 1);
}

TEST_F(LogReader, ADroppedRequestIsNotDelivered)
{
    Reader r(distanceLog(folder));
    useDistance(*r.reader);
    std::vector<int> delivered;
    std::vector<LogRequestHandle> handles;
    for (int i = 0; i < 4; ++i) {
        // The spans cover 100 to 400 ms, so the results would be 10, 20, 30 and 40 m, and each
        // value identifies its request.
        vork::RCPtr<LogReaderRequest> request = span(0, 100000 * (i + 1));
        request->completion = [&delivered, i](LogReaderRequest&) { delivered.push_back(i); };
        handles.push_back(r.reader->submitRequest(request));
    }
    // a copy keeps the second one wanted; the third has no handle left
    const LogRequestHandle copy = handles[1];
    // Resetting this handle does not cancel the request, because the copy still refers to it.
    handles[1].reset();
    handles[2].reset();
    // Just the third request has lost its last handle. Its buffer returns at once, although the
    // reader has not been started.
    EXPECT_EQ(r.reader->pooledBuffers(), 1u);
    ASSERT_TRUE(r.startAndWait());
    ASSERT_TRUE(r.result.ok);
    ASSERT_TRUE(pumpUntil([&] { return delivered.size() >= 3; }));
    EXPECT_EQ(delivered, (std::vector<int> { 0, 1, 3 }));
    EXPECT_NEAR(copy->result.at(0), 20.0, 1.0);
    EXPECT_EQ(r.reader->submittedRequests(), 0u);
    // The finished queue may empty slightly after the last completion has run, so this is waited
    // for rather than expected immediately.
    ASSERT_TRUE(pumpUntil([&] { return r.reader->finishedRequests() == 0; }));
    EXPECT_EQ(delivered.size(), 3u);
}

// A request without a completion is served and leaves the finished queue quietly: the caller reads
// it through its handle, and the requests behind it are delivered as usual.
TEST_F(LogReader, ARequestWithoutACompletionIsServedAndNotDelivered)
{
    Reader r(distanceLog(folder));
    useDistance(*r.reader);
    std::vector<int> delivered;
    std::vector<LogRequestHandle> handles;
    for (int i = 0; i < 3; ++i) {
        vork::RCPtr<LogReaderRequest> request = span(0, 100000 * (i + 1));
        // The request without a completion sits between two that have one, so a stall there would
        // keep the last from being delivered.
        if (i != 1)
            request->completion = [&delivered, i](LogReaderRequest&) { delivered.push_back(i); };
        handles.push_back(r.reader->submitRequest(request));
    }
    ASSERT_TRUE(r.startAndWait());
    ASSERT_TRUE(r.result.ok);
    ASSERT_TRUE(pumpUntil([&] { return delivered.size() >= 2; }));
    EXPECT_EQ(delivered, (std::vector<int> { 0, 2 }));
    // Delivery of the third request implies that the second, queued before it, has been served, so
    // its result can be read without a further wait.
    EXPECT_TRUE(handles[1]->isDone());
    EXPECT_NEAR(handles[1]->result.at(0), 20.0, 1.0);
    EXPECT_EQ(r.reader->submittedRequests(), 0u);
    ASSERT_TRUE(pumpUntil([&] { return r.reader->finishedRequests() == 0; }));
    EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(LogReader, AClosedLogDropsItsRequests)
{
    // Covers a reader that was not started and one that loaded its log and was then stopped. In
    // both, no worker is left to serve what is submitted.
    for (bool started : { false, true }) {
        SCOPED_TRACE(started);
        int delivered = 0;
        // Declared outside the inner block so that the handles outlive the reader.
        std::vector<LogRequestHandle> handles;
        {
            Reader r(distanceLog(folder));
            if (started) {
                ASSERT_TRUE(r.startAndWait());
                r.reader->signalStop();
                ASSERT_TRUE(pumpUntil([&] { return !r.reader->isRunning(); }));
            }
            for (int i = 0; i < 3; ++i) {
                vork::RCPtr<LogReaderRequest> request = span(0, 100000);
                request->completion = [&delivered](LogReaderRequest&) { ++delivered; };
                handles.push_back(r.reader->submitRequest(request));
            }
            // A reader without a running thread still accepts requests and keeps them queued.
            EXPECT_EQ(r.reader->submittedRequests(), 3u);
        }
        // the reader is gone: its requests were never served, and their handles still let go
        for (const LogRequestHandle& h : handles)
            EXPECT_FALSE(h->isDone());
        // The handles are released after their reader has been destroyed, so letting go must work
        // without it. The short pump then gives any stray completion a chance to show.
        handles.clear();
        pumpFor(20);
        EXPECT_EQ(delivered, 0);
    }
}
