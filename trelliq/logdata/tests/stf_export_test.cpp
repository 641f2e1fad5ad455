/*
 * Writes small logs into a scratch folder, opens them, cuts out a time window or extracts the
 * setup, then opens the result again and compares it with values worked out by hand. The exported
 * samples are ramps, so a byte's value is also its index and a wrong cut shows as a wrong first or
 * last value. Request windows are in microseconds, while run times, sample periods and marker
 * times are in milliseconds. Requests name channels such as "A out", which read the source "A".
 * Refused or stopped runs are checked against a target that holds earlier content, which has to
 * survive.
 */
#include "trelliq/logdata/stf_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "testing/testsupport.h"
#include "trelliq/logdata/stf_data_source.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "setupvocab/vocabulary.h"

namespace {

using namespace zdm;
using stf_test::child;
using stf_test::Input;
using stf_test::writeLog;

/// count unsigned 8-bit samples 0, 1, 2, ...
std::vector<std::uint8_t> ramp(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    // Values wrap to 0 after 255, so a byte equals its index only for counts up to 256. The
    // longest ramp used here has 200.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t(0));
    return bytes;
}

/// Lap markers at the given run times (milliseconds).
std::function<void(StoreItem*)> markersAt(std::vector<std::int32_t> times)
{
    // Captures the times by value, because the returned function runs after markersAt and its
    // parameter are gone.
    return [times](StoreItem* log) {
        for (std::int32_t time : times) {
            StoreItem* item = child(log, TID_LAPMARK);
            stf::writeFixed<std::uint8_t>(item, VID_LMCODE, 32);
            stf::writeFixed<std::int32_t>(item, VID_RUNTIME, time);
        }
    };
}

// Keeps the order in which the file holds its markers, so a comparison checks that order as well
// as the times.
std::vector<std::int32_t> markerTimes(const stf::File& file)
{
    std::vector<std::int32_t> times;
    for (const stf::StoredMarker& marker : file.markers)
        times.push_back(marker.runTime);
    return times;
}

/// The raw bytes of the named source of an opened log.
std::vector<std::uint8_t> sourceBytes(const stf::File& file, const vork::String& name)
{
    for (const stf::SourcePtr& source : file.sources) {
        if (source->info()->name != name)
            continue;
        std::vector<std::uint8_t> bytes;
        source->readRaw(bytes, 0, source->sampleCountOfData(), file.session());
        return bytes;
    }
    // Reached when no source has the name. ADD_FAILURE fails the test and still lets the function
    // return a value, which the ASSERT macros do not allow outside a void function.
    ADD_FAILURE() << "no source " << vork::toUtf8(name);
    return {};
}

/// The bytes the named TID_DATA item of an opened log stores (reading a source stops at the run time).
std::vector<std::uint8_t> storedBytes(const stf::File& file, const char* name)
{
    StoreItem* item = CBX_find(file.logItem, TID_DATA, VID_NAME, name);
    if (item == nullptr) {
        ADD_FAILURE() << "no data " << name;
        return {};
    }
    // The size is asked for first so that the buffer fits. An item without sample bytes gives an
    // empty vector and no failure, unlike a missing item.
    std::vector<std::uint8_t> bytes(CBX_getValueSize(item, VID_DATA));
    CBX_getValue(item, VID_DATA, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// The values from first to last, both included: rampFrom(12, 51) gives 40 bytes.
std::vector<std::uint8_t> rampFrom(std::uint8_t first, std::uint8_t last)
{
    std::vector<std::uint8_t> bytes;
    // The counter is wider than a byte so that the loop also ends for a last of 255, where a
    // std::uint8_t would wrap to 0 and stay within the limit.
    for (unsigned v = first; v <= last; ++v)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// googletest builds a new fixture object for each test, so folder is set up again each time.
// Within one test, writeSample writes the same in.stf on every call and replaces the log before
// it.
class StfExport : public ::testing::Test
{
protected:
    /// Sources "A" (100 ms), "B" (50 ms) and "C" (100 ms) of u8 ramps over the run time, with
    /// markers at 1100, 1250, 5000 and 5200 ms.
    vork::String writeSample(std::int32_t runTime)
    {
        // Integer division drops a started period: 5,050 ms gives 50 samples for A and C, the last
        // at 4,900 ms, and 100 for B, the last at 4,950 ms.
        const std::size_t tenths = static_cast<std::size_t>(runTime / 100);
        return writeLog(folder / "in.stf",
            { { "A", 11, 100, ramp(tenths) }, { "B", 11, 50, ramp(2 * tenths) }, { "C", 11, 100, ramp(tenths) } },
            runTime, markersAt({ 1100, 1250, 5000, 5200 }));
    }

    const std::filesystem::path folder = qor::testing::scratchFolder();
};

TEST_F(StfExport, WindowsMarkersAndKeptSources)
{
    // runTime belongs to the log that is written, in milliseconds, and start and end are the
    // requested window in microseconds. The remaining fields are what the export has to give.
    // Marker times count from the snapped start, so 1,250 ms in a window from 1,200 ms becomes 50.
    struct Case
    {
        const char* name;
        std::int32_t runTime;
        std::int64_t start, end;
        std::int32_t exportedRunTime;
        std::vector<std::int32_t> markers;
        std::vector<std::uint8_t> a, b;
    };
    const Case cases[] = {
        // 1,234,567 snaps down to 1,200,000 and 5,000,001 up to 5,100,000 (the longest kept period).
        { "window", 6000, 1234567, 5000001, 3900, { 50, 3800 }, rampFrom(12, 51), rampFrom(24, 102) },
        // An end half a period past 5,000,000 snaps up to the same 5,100,000.
        { "end mid-period", 6000, 1234567, 5050000, 3900, { 50, 3800 }, rampFrom(12, 51), rampFrom(24, 102) },
        // The same window, its end limited by a run time of 5,050 ms: every sample to the end.
        { "end at run time", 5050, 1234567, 5000001, 3850, { 50, 3800 }, rampFrom(12, 49), rampFrom(24, 99) },
        { "whole log", 6000, 0, 6000000, 6000, { 1100, 1250, 5000, 5200 }, rampFrom(0, 59), rampFrom(0, 119) },
        { "past the end", 6000, 0, 9000000, 6000, { 1100, 1250, 5000, 5200 }, rampFrom(0, 59), rampFrom(0, 119) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stf::File file;
        ASSERT_TRUE(file.openInMemory(writeSample(c.runTime))) << vork::toUtf8(file.lastError);
        const auto out = folder / "out.stf";
        LogExtractRequest request;
        // "C out" is left out on purpose: source C feeds nothing else, so the checks below can
        // tell whether an unused source is dropped.
        request.channels = { "A out", "B out" };
        request.startTime = c.start;
        request.endTime = c.end;
        request.outputPath = vork::fromNativePath(out);
        request.notes = "cut";
        std::vector<double> reported;
        // The lambda captures nothing and gets the vector through the context pointer, so the
        // vector has to outlive the export call.
        LogProgressCallback progress { &reported,
            [](void* context, double f) { static_cast<std::vector<double>*>(context)->push_back(f); } };
        // Has to be an ASSERT: an export that failed early could leave the vector empty, and
        // front() and back() are undefined on an empty vector.
        ASSERT_TRUE(file.exportData(request, progress, nullptr)) << vork::toUtf8(file.lastError);
        EXPECT_EQ(reported.front(), 0.1);
        EXPECT_EQ(reported.back(), 1.0);

        stf::File exported;
        ASSERT_TRUE(exported.openInMemory(request.outputPath)) << vork::toUtf8(exported.lastError);
        EXPECT_EQ(exported.runTime, c.exportedRunTime);
        // In the cut cases 1,100 ms lies before the snapped start of 1,200 ms and 5,200 ms after
        // the end, so two of the four markers go and the others move back by 1,200.
        EXPECT_EQ(markerTimes(exported), c.markers);
        EXPECT_EQ(exported.notesText, "cut");
        ASSERT_EQ(exported.sources.size(), 2u);
        ASSERT_EQ(exported.outputs.size(), 2u);
        // The sample at the end of the window is kept too. From 1,200 to 5,100 ms at 100 ms per
        // sample, A keeps 12 to 51, which is 40 bytes for 39 periods. At 50 ms, B keeps 24 to 102.
        EXPECT_EQ(storedBytes(exported, "A"), c.a);
        EXPECT_EQ(storedBytes(exported, "B"), c.b);
        // The source that fed only a dropped channel went with its data item.
        EXPECT_EQ(CBX_getItemCount(exported.logItem, TID_DATA), 2u);
        EXPECT_EQ(CBX_getItemCount(exported.logItem, TID_SOURCE), 2u);
        // The original is as it was.
        EXPECT_EQ(file.sources.size(), 3u);
        // Reads the samples again through the file that was exported from, so a cut made in its
        // own session instead of in a copy would show here as a shorter source.
        EXPECT_EQ(sourceBytes(file, "A").size(), static_cast<std::size_t>(c.runTime / 100));
    }
}

TEST_F(StfExport, ASourceThatEndsBeforeTheWindowKeepsNoSamples)
{
    // "A" stops at 2 s; a window from 3 s to 5 s keeps none of its samples and all of B's there.
    const vork::String path = writeLog(folder / "short.stf",
        { { "A", 11, 100, ramp(20) }, { "B", 11, 100, ramp(60) } }, 6000, markersAt({}));
    stf::File file;
    ASSERT_TRUE(file.openInMemory(path)) << vork::toUtf8(file.lastError);
    LogExtractRequest request;
    request.channels = { "A out", "B out" };
    request.startTime = 3000000;
    request.endTime = 5000000;
    request.outputPath = vork::fromNativePath(folder / "out.stf");
    ASSERT_TRUE(file.exportData(request, LogProgressCallback {}, nullptr)) << vork::toUtf8(file.lastError);
    stf::File exported;
    ASSERT_TRUE(exported.openInMemory(request.outputPath)) << vork::toUtf8(exported.lastError);
    // storedBytes adds a failure when the item is missing, so this line asks for more than an
    // empty result: A's data item has to be there, with no bytes in it.
    EXPECT_EQ(storedBytes(exported, "A"), std::vector<std::uint8_t>());
    // At 100 ms per sample, 3 s is index 30 and 5 s is index 50, with both ends kept.
    EXPECT_EQ(storedBytes(exported, "B"), rampFrom(30, 50));
}

// Naming a channel that does not exist leaves no source, and so no sample period to snap to. The
// window then rounds outwards to whole milliseconds, and the markers are still exported.
TEST_F(StfExport, WithoutKeptSourcesTheWindowSnapsToMilliseconds)
{
    stf::File file;
    ASSERT_TRUE(file.openInMemory(writeSample(6000))) << vork::toUtf8(file.lastError);
    LogExtractRequest request;
    request.channels = { "no such channel" };
    // 1,234,567 snaps down to 1,234,000 and 1,249,001 up to 1,250,000: the marker at 1,250 ms stays.
    request.startTime = 1234567;
    request.endTime = 1249001;
    request.outputPath = vork::fromNativePath(folder / "markers-only.stf");
    ASSERT_TRUE(file.exportData(request, {}, nullptr)) << vork::toUtf8(file.lastError);

    stf::File exported;
    ASSERT_TRUE(exported.openInMemory(request.outputPath)) << vork::toUtf8(exported.lastError);
    // 1,250 less 1,234 is 16. The marker at 1,250 ms gets the same value, so a marker exactly on
    // the end of the window is kept.
    EXPECT_EQ(exported.runTime, 16);
    EXPECT_EQ(markerTimes(exported), (std::vector<std::int32_t> { 16 }));
    EXPECT_EQ(CBX_getItemCount(exported.logItem, TID_DATA), 0u);
}

// The shortest window that can be exported, tried at both ends of the log and inside it. Rounding
// outwards turns 0 to 1 microsecond into 0 to 1 ms, and 5,999,001 to 6,000,000 into the last
// millisecond.
TEST_F(StfExport, AWindowOfOneMillisecondIsEnough)
{
    const vork::String path = writeSample(6000);
    struct Case
    {
        const char* name;
        std::int64_t start, end;
    };
    const Case cases[] = {
        { "the first", 0, 1 },
        { "the last", 5999001, 6000000 },
        { "one inside", 2000000, 2001000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stf::File file;
        ASSERT_TRUE(file.openInMemory(path));
        LogExtractRequest request;
        // No source may be kept here: A's period of 100 ms would widen the window far beyond the
        // one millisecond expected below.
        request.channels = { "no such channel" };
        request.startTime = c.start;
        request.endTime = c.end;
        request.outputPath = vork::fromNativePath(folder / "one-ms.stf");
        ASSERT_TRUE(file.exportData(request, {}, nullptr)) << vork::toUtf8(file.lastError);
        stf::File exported;
        ASSERT_TRUE(exported.openInMemory(request.outputPath)) << vork::toUtf8(exported.lastError);
        EXPECT_EQ(exported.runTime, 1);
    }
}

TEST_F(StfExport, SingleSourceProgressEndsItsShareAtEightTenths)
{
    stf::File file;
    ASSERT_TRUE(file.openInMemory(writeLog(folder / "one.stf", { { "A", 11, 100, ramp(20) } }, 2000)));
    LogExtractRequest request;
    request.channels = { "A out" };
    request.endTime = 2000000;
    request.outputPath = vork::fromNativePath(folder / "one-out.stf");
    std::vector<double> reported;
    LogProgressCallback progress { &reported,
        [](void* context, double f) { static_cast<std::vector<double>*>(context)->push_back(f); } };
    ASSERT_TRUE(file.exportData(request, progress, nullptr));
    // One kept source makes one report, at the end of the share from 0.4 to 0.8 and not at its
    // start. The vectors are compared exactly, so a change in how the export computes its
    // fractions can fail this even when the steps are right.
    EXPECT_EQ(reported, (std::vector<double> { 0.1, 0.2, 0.3, 0.8, 0.9, 1.0 }));
}

// One report per kept source (two), evenly from 0.4 to 0.8 between the steps before and after; the
// sources are cut from the last down and the progress still only grows.
TEST_F(StfExport, TheSourceStepsShareFourToEightTenthsInOrder)
{
    stf::File file;
    ASSERT_TRUE(file.openInMemory(writeSample(6000))) << vork::toUtf8(file.lastError);
    LogExtractRequest request;
    // The log has three sources, but the reports count the kept ones. With "C out" added, a third
    // report would come between 0.4 and 0.8.
    request.channels = { "A out", "B out" };
    request.endTime = 6000000;
    request.outputPath = vork::fromNativePath(folder / "shares.stf");
    std::vector<double> reported;
    LogProgressCallback progress { &reported,
        [](void* context, double f) { static_cast<std::vector<double>*>(context)->push_back(f); } };
    ASSERT_TRUE(file.exportData(request, progress, nullptr));
    EXPECT_EQ(reported, (std::vector<double> { 0.1, 0.2, 0.3, 0.4, 0.8, 0.9, 1.0 }));
}

// A refused range has to leave lastError set and the file at the output path as it was. A range
// that only partly covers the log is cut to it instead, as the last part of the test shows.
TEST_F(StfExport, AWindowThatMissesTheLogIsRefusedAndWritesNothing)
{
    const vork::String path = writeSample(6000);
    const auto target = folder / "kept.stf";
    {
        // The temporary stream is destroyed at the end of the statement, which closes the file, so
        // the text is on disk before the first export.
        std::ofstream(target, std::ios::binary) << "earlier file";
    }
    struct Case
    {
        const char* name;
        std::int64_t start, end;
    };
    // A start equal to the run time of 6,000,000 already misses the log, since no time is left
    // after it.
    const Case cases[] = {
        { "after the end", 7000000, 9000000 },
        { "at the end", 6000000, 8000000 },
        { "before the start", -5000000, -1000000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stf::File file;
        ASSERT_TRUE(file.openInMemory(path));
        LogExtractRequest request;
        // The channel exists in the log, so the range is the one thing that can cause the refusal.
        request.channels = { "A out" };
        request.startTime = c.start;
        request.endTime = c.end;
        request.outputPath = vork::fromNativePath(target);
        EXPECT_FALSE(file.exportData(request, {}, nullptr));
        EXPECT_EQ(file.lastError, "The range to export holds no part of the log");
        EXPECT_EQ(qor::testing::readFile(target), "earlier file");
    }
    // The first millisecond of the log is enough for a log that opens again.
    stf::File file;
    ASSERT_TRUE(file.openInMemory(path));
    LogExtractRequest request;
    request.channels = { "A out" };
    request.startTime = -5000000;
    request.endTime = 1;
    request.outputPath = vork::fromNativePath(target);
    ASSERT_TRUE(file.exportData(request, {}, nullptr)) << vork::toUtf8(file.lastError);
    stf::File exported;
    ASSERT_TRUE(exported.openInMemory(request.outputPath)) << vork::toUtf8(exported.lastError);
    // A run time of 0 here would mean that the end of 1 microsecond had been rounded down instead
    // of up.
    EXPECT_GT(exported.runTime, 0);
}

// Stopping an export at any of the tried points has to make it return false and leave the target
// file alone, so the output may not replace that file until the last check of the flag is past.
TEST_F(StfExport, ClearedRunningFlagWritesNothing)
{
    const vork::String path = writeSample(6000);
    const auto target = folder / "kept.stf";
    {
        std::ofstream(target, std::ios::binary) << "earlier file";
    }
    // Cleared before the start and cleared at each later report.
    for (int stopAt = 0; stopAt < 6; ++stopAt) {
        SCOPED_TRACE(stopAt);
        stf::File file;
        ASSERT_TRUE(file.openInMemory(path));
        // For a stopAt of 0 the flag is cleared before the export starts. Values 1 to 5 clear it
        // inside that report; with one kept source the reports are 0.1, 0.2, 0.3, 0.8, 0.9 and
        // 1.0, so 5 stops at 0.9, one step before the end.
        std::atomic<bool> running { stopAt != 0 };
        struct Context
        {
            std::atomic<bool>* running;
            int reports = 0;
            int stopAt = 0;
        } context { &running, 0, stopAt };
        LogProgressCallback progress { &context, [](void* c, double) {
                                          auto* ctx = static_cast<Context*>(c);
                                          // Counts before it compares, so the first report is
                                          // number 1 and a stopAt of 0 matches no report.
                                          if (++ctx->reports == ctx->stopAt)
                                              ctx->running->store(false);
                                      } };
        LogExtractRequest request;
        request.channels = { "A out" };
        request.endTime = 3000000;
        request.outputPath = vork::fromNativePath(target);
        EXPECT_FALSE(file.exportData(request, progress, &running));
        EXPECT_EQ(qor::testing::readFile(target), "earlier file");
    }
}

TEST_F(StfExport, ThroughTheDataSource)
{
    vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
    vork::String error;
    ASSERT_TRUE(source->open(writeSample(6000), &error)) << vork::toUtf8(error);
    LogExtractRequest request;
    request.channels = { "B out" };
    request.startTime = 1000000;
    request.endTime = 2000000;
    request.outputPath = vork::fromNativePath(folder / "ds.stf");
    std::atomic<bool> running { true };
    ASSERT_TRUE(source->exportData(request, {}, &running));
    stf::File exported;
    ASSERT_TRUE(exported.openInMemory(request.outputPath));
    EXPECT_EQ(exported.runTime, 1000);
    // B has a sample every 50 ms, so 1,000 ms is index 20 and 2,000 ms is index 40.
    EXPECT_EQ(storedBytes(exported, "B"), rampFrom(20, 40));
    EXPECT_EQ(markerTimes(exported), (std::vector<std::int32_t> { 100, 250 }));
}

class StfExtractSetup : public ::testing::Test
{
protected:
    /// A log with samples and markers; rights gives the everyone group's rights when not empty.
    vork::String writeWithRights(const char* name, std::vector<const char*> rights)
    {
        // A's 200 bytes at 10 ms cover the run time of 2,000 ms. B also has 200 bytes but a period
        // of 20 ms, which makes two bytes per period.
        return writeLog(folder / name, { { "A", 11, 10, ramp(200) }, { "B", 7, 20, std::vector<std::uint8_t>(200) } },
            2000, [rights](StoreItem* log) {
                // Has to come before the early return, so that logs without an access list get
                // their markers too.
                markersAt({ 500, 1500 })(log);
                if (rights.empty())
                    return;
                // The access list sits beside the log item, under the same parent, and not inside
                // it. A right that is not listed gets no permission item at all, which is
                // different from one that is switched off.
                StoreItem* acl = child(CBX_getParent(log), TID_ACL);
                StoreItem* everyone = child(acl, TID_GROUP);
                CBX_setUtf8(everyone, VID_NAME, "Everyone");
                for (const char* right : rights) {
                    StoreItem* permission = child(everyone, TID_PERMISSION);
                    CBX_setUtf8(permission, VID_NAME, right);
                    const std::uint8_t on = 1;
                    CBX_setValue(permission, VID_ENABLED, &on, 1);
                }
            });
    }
    const std::filesystem::path folder = qor::testing::scratchFolder();
};

// Extraction is allowed when the log has no access list, or when the list grants extract_setup.
// The source is opened streamed, and the target must come out as an ordinary file that is not
// streamed.
TEST_F(StfExtractSetup, KeepsTheSetupWithoutSamples)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> rights;
    };
    const Case cases[] = { { "no access list", {} }, { "right granted", { "view_log", "extract_setup" } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stf::File file;
        ASSERT_TRUE(file.openStreamed(writeWithRights("s.stf", c.rights)));
        stf::File target;
        ASSERT_TRUE(file.extractSetup(target)) << vork::toUtf8(target.lastError);
        EXPECT_EQ(target.runTime, 0);
        ASSERT_NE(target.logItem, nullptr);
        EXPECT_EQ(CBX_getItemCount(target.logItem, TID_DATA), 0u);
        // Checks that the value is gone from the store and not written as 0; the runTime of 0
        // above would look the same either way.
        EXPECT_EQ(CBX_getValueSize(target.logItem, VID_RUNTIME), 0u);
        EXPECT_FALSE(target.isStreamed());
        ASSERT_EQ(target.outputs.size(), file.outputs.size());
        for (std::size_t i = 0; i < file.outputs.size(); ++i)
            EXPECT_EQ(target.outputs[i]->info()->name, file.outputs[i]->info()->name);
        // The markers stay at 500 and 1,500 ms although the extracted setup has a run time of 0.
        EXPECT_EQ(markerTimes(target), markerTimes(file));
        // The source log keeps its samples.
        EXPECT_EQ(sourceBytes(file, "A"), ramp(200));
    }
}

// With an access list that grants view_log alone, extraction is refused. The target already holds
// a log, and all of it has to be there afterwards, so the right must be checked before the target
// is cleared.
TEST_F(StfExtractSetup, WithoutTheRightTheTargetIsUntouched)
{
    stf::File file;
    ASSERT_TRUE(file.openInMemory(writeWithRights("denied.stf", { "view_log" })));
    stf::File target;
    ASSERT_TRUE(target.openInMemory(writeLog(folder / "target.stf", { { "T", 11, 10, ramp(20) } })));
    EXPECT_FALSE(file.extractSetup(target));
    // writeLog got no run time for this log, so 2000 is its default; the 20 samples at 10 ms cover
    // just 200 ms.
    EXPECT_EQ(target.runTime, 2000);
    ASSERT_EQ(target.outputs.size(), 1u);
    EXPECT_EQ(target.outputs[0]->info()->name, "T out");
    EXPECT_EQ(sourceBytes(target, "T"), ramp(20));

    // Through the data source: the file at the target path stays as it was.
    const auto path = folder / "setup.stf";
    {
        std::ofstream(path, std::ios::binary) << "earlier";
    }
    vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
    vork::String error;
    ASSERT_TRUE(source->open(vork::fromNativePath(folder / "denied.stf"), &error));
    EXPECT_FALSE(source->extractSetup(vork::fromNativePath(path)));
    EXPECT_EQ(qor::testing::readFile(path), "earlier");
}

// Reads the written file straight from the store, without stf::File, so the item counts are those
// on disk and not the result of how a log is loaded.
TEST_F(StfExtractSetup, DataSourceWritesTheSetupFile)
{
    vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
    vork::String error;
    ASSERT_TRUE(source->open(writeWithRights("ds.stf", {}), &error));
    const vork::String path = vork::fromNativePath(folder / "setup.stf");
    ASSERT_TRUE(source->extractSetup(path));
    stf::SessionRef session(CBX_newSession());
    const std::string native = (folder / "setup.stf").string();
    StoreOpenParams params {};
    params.flags = CBX_TARGET_NARROW_PATH;
    // params points into native, so that string has to live until CBX_open returns.
    params.target = const_cast<char*>(native.c_str());
    ASSERT_EQ(CBX_open(session.get(), &params), 0);
    StoreItem* log = stf::findLogItem(CBX_getRoot(session.get()));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(CBX_getItemCount(log, TID_DATA), 0u);
    EXPECT_EQ(CBX_getItemCount(log, TID_OUTPUT), 2u);
    EXPECT_EQ(CBX_getItemCount(log, TID_LAPMARK), 2u);
}

} // namespace
