/*
 * Checks how lap markers travel between three forms: the TID_LAPMARK items of a log, the
 * StoredMarker records a File keeps, and the LogDataMarker list of a data source. The loading
 * tests build a small session in memory with MarkerLog, attach a File to it and look at the
 * sorted, normalised records. The storing tests hand a list to storeMarkers and read the items
 * back. List entries find their old records by identity, and a record finds its item by bookmark,
 * so a File has to load the markers first if their items are to be reused.
 */
#include "trelliq/logdata/stf_markers.h"

#include <gtest/gtest.h>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/stf_file.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "setupvocab/vocabulary.h"
#include "vork/value/datetime.h"

namespace {

using namespace zdm;
using namespace zdm::stf;
using stf_test::child;

// An aggregate, so a test can leave off the trailing members: { "A", 500, 20 } writes neither an
// extended type nor an enabled value.
struct MarkerValues
{
    const char* name;
    std::int32_t runTime;
    std::uint8_t code;
    // Not the same as 255, which is written as a byte. The loader treats both as having no
    // extended type.
    int extendedType = -1; ///< -1: not stored
    int enabled = -1; ///< -1: not stored
};

/// A model-25 log whose TID_LAPMARK items hold every value of a marker in its natural size.
struct MarkerLog
{
    // Declared before log, whose initialiser reads it. The item pointer leads into this session's
    // tree and is of no use once the session has gone.
    SessionRef session { CBX_newSession() };
    StoreItem* log = child(CBX_getRoot(session.get()), 25);

    // A beacon of -1 leaves VID_LAP_START_BEACON out of the log, while 0 is written as a real
    // value. LapStartBeacon needs that difference.
    explicit MarkerLog(const std::vector<MarkerValues>& markers, int beacon = -1)
    {
        if (beacon >= 0)
            writeFixed<std::uint8_t>(log, VID_LAP_START_BEACON, static_cast<std::uint8_t>(beacon));
        for (const MarkerValues& m : markers) {
            StoreItem* item = child(log, TID_LAPMARK);
            writeFixed<std::uint16_t>(item, VID_YEAR, 2024);
            writeFixed<std::uint8_t>(item, VID_MONTH, 3);
            writeFixed<std::uint8_t>(item, VID_DAYS, 5);
            writeFixed<std::uint8_t>(item, VID_HOURS, 13);
            writeFixed<std::uint8_t>(item, VID_MINUTES, 45);
            writeFixed<std::uint8_t>(item, VID_SECONDS, 10);
            writeFixed<std::uint16_t>(item, VID_MILLISECS, 250);
            // Absent and stored values load differently, so a negative number skips the write
            // instead of being cast to a byte, where -1 would turn into 255.
            if (m.extendedType >= 0)
                writeFixed<std::uint8_t>(item, VID_MARKER_TYPE_EX, static_cast<std::uint8_t>(m.extendedType));
            writeFixed<std::uint8_t>(item, VID_LMCODE, m.code);
            writeFixed<std::int32_t>(item, VID_RUNTIME, m.runTime);
            if (m.enabled >= 0)
                writeFixed<std::uint8_t>(item, VID_ENABLED, static_cast<std::uint8_t>(m.enabled));
            writeFixed<std::uint8_t>(item, VID_VISIBLE, 1);
            writeFixed<std::uint8_t>(item, VID_LT_LAP, 0);
            CBX_setUtf8(item, VID_NAME, m.name);
        }
    }

    void load(File& file)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The markers are
        // then not loaded, which is why callers go on to check the number of records before they
        // index them.
        ASSERT_TRUE(file.attachSession(session.get()));
        file.loadMarkers();
    }
};

/// The data source's form of a stored record, as a log's marker list holds it.
LogDataMarker listEntryOf(const StoredMarker& r)
{
    // The bookmark has no place in a list entry. The uuid is what later leads storeMarkers back to
    // the record and its item.
    LogDataMarker m;
    // List times are 1000 times finer than stored run times. The value is widened first, because a
    // run time of 3,000,000 times 1000 no longer fits in 32 bits.
    m.time = std::int64_t(r.runTime) * 1000;
    m.kind = r.beaconCode;
    m.group = r.extendedType;
    m.enabled = r.enabled != 0;
    m.userFlag = r.visible != 0;
    m.split = r.split != 0;
    m.text1 = r.name;
    m.text2 = r.longText;
    // The date and the time of day travel apart: element 0 is a day number, element 1 the
    // nanoseconds since midnight. 13:45:10.250 gives 49,510,250 ms, or 49,510,250,000,000 ns.
    m.dateTime[0] = vork::DateTime::fromDateAndTime(r.year, r.month, r.day, 0).dayNumber();
    m.dateTime[1] = ((r.hours * 3600LL + r.minutes * 60LL + r.seconds) * 1000 + r.milliseconds) * 1000000LL;
    m.uuid = r.identity.bytes();
    return m;
}

TEST(StfMarkers, BeaconCodeBands)
{
    // Samples the edges of the bands. Codes 5 to 35 form one wide band that reads as 32, so 4 and
    // 36 stay as they are; 40 to 45 read as 42, and 46 is a gap that keeps its value.
    const std::pair<int, int> cases[] = { { 20, 32 }, { 5, 32 }, { 35, 32 }, { 4, 4 }, { 3, 3 }, { 36, 36 },
        { 40, 42 }, { 44, 42 }, { 45, 42 }, { 46, 46 }, { 62, 64 }, { 231, 233 }, { 236, 233 }, { 237, 237 },
        { 255, 255 }, { 83, 83 }, { 84, 86 }, { 89, 86 }, { 90, 90 }, { 92, 94 }, { 97, 94 }, { 98, 98 } };
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(normaliseBeaconCode(static_cast<std::uint8_t>(code)), expected);
    }
}

TEST(StfMarkers, EveryBeaconBandGoesToItsMiddleCode)
{
    // first codes of the six-code bands above 35; each band reads as its third code
    const int starts[] = { 40, 47, 54, 62, 69, 76, 84, 92, 99, 106, 114, 121, 128, 136, 143, 150, 158, 165,
        172, 180, 187, 195, 202, 210, 217, 224, 231 };
    for (const int start : starts) {
        SCOPED_TRACE(start);
        // Runs one code past each end of the band. Neighbouring bands are one or two codes apart,
        // so both outer codes fall in a gap and must come back unchanged: for 47, codes 46 and 53
        // stay while 47 to 52 become 49.
        for (int code = start - 1; code <= start + 6; ++code) {
            const bool inBand = code >= start && code <= start + 5;
            EXPECT_EQ(normaliseBeaconCode(static_cast<std::uint8_t>(code)), inBand ? start + 2 : code)
                << code;
        }
    }
}

TEST(StfMarkers, LoadedInRunTimeOrderWithNormalisedCodes)
{
    // Written out of run-time order, with A and C sharing 500. Loading has to sort by run time and
    // leave equal times in their stored order, which gives D, B, A, C.
    MarkerLog written({
        { "A", 500, 20 },
        { "B", 100, 20, 7 },
        { "C", 500, 1 },
        { "D", 50, 44, 255, 0 },
    });
    File file;
    written.load(file);
    ASSERT_EQ(file.markers.size(), 4u);
    const char* order[] = { "D", "B", "A", "C" };
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(file.markers[i].name, order[i]);
    EXPECT_EQ(file.markers[0].beaconCode, 42); // extended type 255 counts as none
    EXPECT_EQ(file.markers[0].enabled, 0); // stored
    EXPECT_EQ(file.markers[1].beaconCode, 20); // has an extended type
    EXPECT_EQ(file.markers[1].extendedType, 7);
    EXPECT_EQ(file.markers[2].beaconCode, 32);
    // With no stored enabled value the loader derives one from the code: a lap beacon starts
    // enabled, whereas C with code 1 starts disabled.
    EXPECT_EQ(file.markers[2].enabled, 1); // absent, lap beacon
    EXPECT_EQ(file.markers[3].enabled, 0); // absent, code 1
    EXPECT_EQ(file.markers[2].year, 2024);
    EXPECT_EQ(file.markers[2].milliseconds, 250);
    // MarkerLog writes no identity into the items, so the loader has to give each record its own.
    // Storing relies on them being distinct.
    EXPECT_NE(file.markers[0].identity, file.markers[1].identity);
    // The search follows run-time order, not item order: A is the first item and would give 32,
    // but D comes first in time. D counts although it is disabled.
    EXPECT_EQ(file.lapStartBeacon, 42); // the first lap beacon without an extended type
}

TEST(StfMarkers, OnlyMarkersWithoutAnExtendedTypeHaveTheirCodeNormalised)
{
    struct Case
    {
        const char* name;
        int extendedType;
        std::uint8_t code;
        int expected;
    };
    // Both codes lie inside a band, so normalising would show: 44 would become 42 and 20 would
    // become 32. Extended type 0 is a real type and protects the code just as 1 and 254 do.
    const Case cases[] = {
        { "not stored", -1, 44, 42 },
        { "255", 255, 20, 32 },
        { "0", 0, 44, 44 },
        { "0, lap band", 0, 20, 20 },
        { "1", 1, 44, 44 },
        { "254", 254, 20, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkerLog written({ { "A", 10, c.code, c.extendedType } });
        File file;
        written.load(file);
        ASSERT_EQ(file.markers.size(), 1u);
        EXPECT_EQ(file.markers[0].beaconCode, c.expected);
    }
}

TEST(StfMarkers, LapStartBeacon)
{
    struct Case
    {
        const char* name;
        std::vector<MarkerValues> markers;
        int stored;
        int expected;
    };
    // A stored beacon of 7 wins over the marker's 42. A stored 0 counts as not set, so the last
    // case takes 3 from the markers. Codes 0 to 2 are not lap beacons, and with nothing to choose
    // from the result is 32.
    const Case cases[] = {
        { "stored", { { "A", 10, 44 } }, 7, 7 },
        { "only codes 0 to 2", { { "A", 10, 0 }, { "B", 20, 2 } }, -1, 32 },
        { "no markers", {}, -1, 32 },
        { "extended types are skipped", { { "A", 10, 3, 4 }, { "B", 20, 3 } }, 0, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkerLog written(c.markers, c.stored);
        File file;
        written.load(file);
        EXPECT_EQ(file.lapStartBeacon, c.expected);
    }
}

TEST(StfMarkers, ListEntriesBecomeRecords)
{
    LogDataMarker m;
    // Becomes run time 2500 after division by 1000.
    m.time = 2'500'000;
    m.kind = 33;
    m.group = 4;
    m.enabled = false;
    m.userFlag = true;
    m.split = true;
    m.text1 = "Pit in";
    m.text2 = "long";
    m.label = "not stored";
    // The extra 999 ns are less than a millisecond and must be dropped, leaving exactly 250 ms.
    // The day in element 0 is not set here, which leads to the default date checked below.
    m.dateTime[1] = ((13 * 3600LL + 45 * 60 + 10) * 1000 + 250) * 1'000'000LL + 999;
    const StoredMarker r = markerFromListEntry(m);
    EXPECT_EQ(r.runTime, 2500);
    EXPECT_EQ(r.beaconCode, 33);
    EXPECT_EQ(r.extendedType, 4);
    EXPECT_EQ(r.enabled, 0);
    EXPECT_EQ(r.visible, 1);
    EXPECT_EQ(r.split, 1);
    EXPECT_EQ(r.name, "Pit in");
    EXPECT_EQ(r.longText, "long");
    EXPECT_EQ(r.hours, 13);
    EXPECT_EQ(r.minutes, 45);
    EXPECT_EQ(r.seconds, 10);
    EXPECT_EQ(r.milliseconds, 250);
    // No date: 1 January 2000.
    EXPECT_EQ(r.year, 2000);
    EXPECT_EQ(r.month, 1);
    EXPECT_EQ(r.day, 1);
    // A converted record belongs to no item yet; storeMarkers sets the bookmark when it writes
    // one.
    EXPECT_EQ(r.bookmark, -1);
}

TEST(StfMarkers, DatesOutsideTheCalendarAreClampedAndTheMarkerKept)
{
    struct Case
    {
        const char* name;
        std::int64_t day;
        int year, month, dayOfMonth;
    };
    // Days are shifted by whole 365-day years: 73,000 days is 200 years before 1400, and 730,000
    // days is 2000 years after 9999. Dates beyond either end move to the nearest of 1 January 1400
    // and 31 December 9999, while the first day itself and an ordinary date stay exact.
    const Case cases[] = {
        { "year 1200", vork::DateTime::fromDateAndTime(1400, 1, 1, 0).dayNumber() - 73000, 1400, 1, 1 },
        { "day one", 1, 1400, 1, 1 },
        { "negative day", -5, 1400, 1, 1 },
        { "year 12000", vork::DateTime::fromDateAndTime(9999, 12, 31, 0).dayNumber() + 730000, 9999, 12, 31 },
        { "first day", vork::DateTime::fromDateAndTime(1400, 1, 1, 0).dayNumber(), 1400, 1, 1 },
        { "inside", vork::DateTime::fromDateAndTime(2024, 3, 5, 0).dayNumber(), 2024, 3, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts without markers, so the single item found after storing must be the one written
        // from the list.
        MarkerLog written({});
        File file;
        written.load(file);
        LogDataMarker m;
        m.time = 7'000'000;
        m.kind = 40;
        // One hour in nanoseconds. Hour 1 is expected in each case, because clamping the date must
        // not disturb the time of day.
        m.dateTime = { c.day, 3'600'000'000'000LL };
        file.storeMarkers({ m }, 32);
        ASSERT_EQ(CBX_getItemCount(written.log, TID_LAPMARK), 1u);
        StoreItem* item = CBX_getItem(written.log, TID_LAPMARK, 0);
        EXPECT_EQ(readFixed<std::uint16_t>(item, VID_YEAR), std::uint16_t(c.year));
        EXPECT_EQ(readFixed<std::uint8_t>(item, VID_MONTH), std::uint8_t(c.month));
        EXPECT_EQ(readFixed<std::uint8_t>(item, VID_DAYS), std::uint8_t(c.dayOfMonth));
        EXPECT_EQ(readFixed<std::uint8_t>(item, VID_HOURS), std::uint8_t(1));
        EXPECT_EQ(readFixed<std::int32_t>(item, VID_RUNTIME), 7000);
    }
}

TEST(StfMarkers, StoringRewritesKeepsAndDeletesByIdentity)
{
    // Values chosen to survive a round trip: 42 is already the middle of its band, 3 is shielded
    // by its extended type and 0 lies in no band. With the enabled values and the beacon stored
    // too, loading fills in nothing that would alter the tree hash when written back.
    MarkerLog written({ { "A", 100, 42, -1, 1 }, { "B", 200, 3, 4, 1 }, { "C", 300, 0, -1, 0 } }, 42);
    File file;
    written.load(file);
    ASSERT_EQ(file.markers.size(), 3u);
    std::vector<LogDataMarker> list;
    for (const StoredMarker& r : file.markers)
        list.push_back(listEntryOf(r));

    // An unchanged list rewrites the same items with the same values.
    const std::uint64_t before = CBX_getTreeHash(written.log);
    // Hashes taken per item, so that A and C can still be recognised after B's removal has moved C
    // from index 2 to index 1.
    std::vector<std::uint64_t> itemHashes;
    for (std::uint32_t i = 0; i < 3; ++i)
        itemHashes.push_back(CBX_getTreeHash(CBX_getItem(written.log, TID_LAPMARK, i)));
    file.storeMarkers(list, 42);
    EXPECT_EQ(CBX_getItemCount(written.log, TID_LAPMARK), 3u);
    EXPECT_EQ(CBX_getTreeHash(written.log), before);

    // Removing B deletes only its item; a new marker gets a new item.
    LogDataMarker added;
    added.time = 400'000;
    added.kind = 42;
    // A negative group means no extended type, so no VID_MARKER_TYPE_EX value may appear in the
    // new item.
    added.group = -1;
    added.text1 = "D";
    list.erase(list.begin() + 1);
    list.push_back(added);
    // The new beacon 9 changes the log's own value, so from here on the items are compared one by
    // one and not through the hash of the whole log.
    file.storeMarkers(list, 9);
    ASSERT_EQ(CBX_getItemCount(written.log, TID_LAPMARK), 3u);
    EXPECT_EQ(CBX_getTreeHash(CBX_getItem(written.log, TID_LAPMARK, 0)), itemHashes[0]);
    EXPECT_EQ(CBX_getTreeHash(CBX_getItem(written.log, TID_LAPMARK, 1)), itemHashes[2]);
    StoreItem* fresh = CBX_getItem(written.log, TID_LAPMARK, 2);
    EXPECT_EQ(readNarrowText(fresh, VID_NAME), "D");
    EXPECT_EQ(readFixed<std::int32_t>(fresh, VID_RUNTIME), 400);
    EXPECT_EQ(CBX_getValueSize(fresh, VID_MARKER_TYPE_EX), 0u);
    EXPECT_EQ(CBX_getValueSize(fresh, VID_LONG_VARSTR), 0u);
    EXPECT_EQ(readFixed<std::uint8_t>(written.log, VID_LAP_START_BEACON), std::uint8_t(9));
    EXPECT_EQ(file.lapStartBeacon, 9);
    ASSERT_EQ(file.markers.size(), 3u);
    EXPECT_EQ(file.markers[2].name, "D");
    // Once stored, the new record must know its item, so the bookmark is no longer -1.
    EXPECT_GE(file.markers[2].bookmark, 0);
    // Extended type 0 is stored; only a negative one leaves the value out.
    LogDataMarker typed = added;
    // E starts as a copy of D, uuid included, and both stay in the list. The four items expected
    // below show that entries sharing a uuid are not merged into one.
    typed.time = 500'000;
    typed.text1 = "E";
    typed.group = 0;
    list.push_back(typed);
    file.storeMarkers(list, 9);
    ASSERT_EQ(CBX_getItemCount(written.log, TID_LAPMARK), 4u);
    // Looks E up by name, so the check does not depend on where its item ends up among the four.
    int typedItems = 0;
    for (std::uint32_t i = 0; i < 4; ++i) {
        StoreItem* item = CBX_getItem(written.log, TID_LAPMARK, i);
        if (readNarrowText(item, VID_NAME) != "E")
            continue;
        ++typedItems;
        EXPECT_EQ(readFixed<std::uint8_t>(item, VID_MARKER_TYPE_EX), std::uint8_t(0));
    }
    EXPECT_EQ(typedItems, 1);

    // Storing an empty list deletes every marker item.
    file.storeMarkers({}, 9);
    EXPECT_EQ(CBX_getItemCount(written.log, TID_LAPMARK), 0u);
    EXPECT_TRUE(file.markers.empty());
}

TEST(StfMarkers, AMarkerWhoseItemWentAwayGetsOneNewItemThatLaterStoresReuse)
{
    MarkerLog written({ { "A", 100, 42, -1, 1 }, { "B", 200, 42, -1, 1 } }, 42);
    File file;
    written.load(file);
    ASSERT_EQ(file.markers.size(), 2u);
    std::vector<LogDataMarker> list;
    for (const StoredMarker& r : file.markers)
        list.push_back(listEntryOf(r));

    // B's item is deleted behind the file's back: storing gives B a new item and a bookmark to it.
    ASSERT_EQ(CBX_deleteItem(CBX_getItem(written.log, TID_LAPMARK, 1)), 0);
    file.storeMarkers(list, 42);
    ASSERT_EQ(CBX_getItemCount(written.log, TID_LAPMARK), 2u);
    ASSERT_EQ(file.markers.size(), 2u);
    for (std::uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Resolving each bookmark must give the very item at that index, which shows that B's
        // record was moved on to its new item.
        EXPECT_EQ(CBX_getBookmark(written.session.get(), file.markers[i].bookmark),
            CBX_getItem(written.log, TID_LAPMARK, i));
    }
    EXPECT_EQ(readNarrowText(CBX_getItem(written.log, TID_LAPMARK, 1), VID_NAME), "B");

    // Storing again rewrites those two items rather than adding more.
    file.storeMarkers(list, 42);
    // The list is the same as before and knows nothing of the new item. Its uuid leads to the
    // record, whose renewed bookmark leads to the item.
    EXPECT_EQ(CBX_getItemCount(written.log, TID_LAPMARK), 2u);
}

TEST(StfMarkers, ClosedFileGetsANewLogForItsMarkers)
{
    // Neither opened nor attached, so storeMarkers has to create both the session and the log item
    // before it can add the marker.
    File file;
    LogDataMarker m;
    m.time = 1000;
    file.storeMarkers({ m }, 32);
    ASSERT_TRUE(file.session());
    ASSERT_TRUE(file.logItem);
    EXPECT_EQ(CBX_getItemCount(file.logItem, TID_LAPMARK), 1u);
}

TEST(StfMarkers, ASessionWithoutALogItemGetsOneForItsMarkers)
{
    // A session the file refused (no log item at its root) still takes the markers, in a new log.
    File file;
    StoreSession* session = CBX_newSession();
    // An item of type 9 at the root is not a log, so attachSession returns false and logItem stays
    // null. The file holds on to the session all the same, as the check after storing shows.
    child(CBX_getRoot(session), 9);
    ASSERT_FALSE(file.attachSession(session));
    ASSERT_EQ(file.logItem, nullptr);
    LogDataMarker m;
    m.time = 2'000'000;
    file.storeMarkers({ m }, 7);
    ASSERT_NE(file.logItem, nullptr);
    EXPECT_EQ(file.session(), session);
    // The new log must sit at the root under the file's own model code, where a later load would
    // look for it.
    EXPECT_EQ(CBX_getItemCount(CBX_getRoot(session), file.modelCode), 1u);
    ASSERT_EQ(CBX_getItemCount(file.logItem, TID_LAPMARK), 1u);
    EXPECT_EQ(readFixed<std::int32_t>(CBX_getItem(file.logItem, TID_LAPMARK, 0), VID_RUNTIME), 2000);
    EXPECT_EQ(file.markers.size(), 1u);
    EXPECT_EQ(file.lapStartBeacon, 7);
}

} // namespace
