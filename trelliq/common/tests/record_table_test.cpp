// The log record table of a setup built over bare store items: entry codes, buckets, merged CAN
// messages, and the marks device mode leaves in the setup.
#include "trelliq/common/record_table.h"

#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/tests/store_helpers.h"
#include "vork/base/exception.h"

#include <gtest/gtest.h>

namespace {

// The tests build a small setup tree out of bare store items, let the record table read it, and
// compare the entry codes, names, rates and buckets it collects. Most run build(), which also
// writes marks back into the items, so they check the setup afterwards as well. The later tests
// fill the buckets directly or through a single reader to look at the schedule or the numbering of
// outputs alone. The fixture gives every test its own session with a display, two screen pages and
// two buses.
template <class T> void set(StoreItem* item, std::uint16_t vid, T value)
{
    SetupItemAdaptor values(item);
    // T must have the width that the value id demands, since a mismatch throws instead of
    // returning false. A failed assertion leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(values.insertValueT<T>(vid, value)) << vid;
}

// The fallback comes back when the item lacks the value, so callers pass one that differs from
// what they expect. With 99 for VID_LOG_INDEX, a result of 99 means that no index was written.
template <class T> T get(StoreItem* item, std::uint16_t vid, T fallback)
{
    SetupItemAdaptor values(item);
    return values.getValueT<T>(vid, fallback);
}

class RecordTableTest : public ::testing::Test
{
protected:
    RecordTableTest()
    {
        display = setuptest::add(session.root(), EQUIP_VX24);
        // The page numbered 1 comes first on purpose: screen 0 has to be found by its VID_IDNUM
        // and not by its position under the display.
        StoreItem* other = setuptest::add(display, TID_SCREEN_PAGES, "Other");
        set<std::uint16_t>(other, VID_IDNUM, 1);
        screen0 = setuptest::add(display, TID_SCREEN_PAGES, "Main");
        set<std::uint16_t>(screen0, VID_IDNUM, 0);
        // Both buses have the same type, so only their order under the root tells them apart.
        // Message codes of the second one carry an extra 0x0800, as in 0x1900 against 0x1100.
        bus0 = setuptest::add(session.root(), EQUIP_EXTERNAL);
        bus1 = setuptest::add(session.root(), EQUIP_EXTERNAL);
    }

    /// A received CAN signal (little-endian placement) with a rate.
    StoreItem* receive(StoreItem* bus, const char* name, std::uint16_t canId, std::uint8_t startBit,
        std::uint8_t length, std::uint8_t rate)
    {
        StoreItem* source = setuptest::add(bus, TID_SOURCE, name);
        // The 11-bit id sits above five low bits: 0x100 is stored as 0x2000. The largest standard
        // id, 0x7FF, gives 0xFFE0 and still fits, while a larger one would lose its top bits in
        // the cast.
        set<std::uint16_t>(source, VID_CAN_OUTPUT, static_cast<std::uint16_t>(canId << 5));
        set<std::uint8_t>(source, VID_CAN_DBC_START_BIT, startBit);
        set<std::uint8_t>(source, VID_CAN_DBC_LENGTH, length);
        // Sources with this flag end up as received messages with codes from 0x1000. The tests'
        // outputs are built without it and get codes from 0x0300.
        set<std::uint8_t>(source, VID_BOOL, 1);
        set<std::uint8_t>(source, VID_ABS_RATE, rate);
        return source;
    }
    // Adds a source whose id becomes the low byte of its entry code, so an analogue input numbered
    // 3 gives 0x0103. The rate is written even when it is 0, because 0 is a valid bucket and not
    // the same as having no rate.
    StoreItem* numbered(StoreItem* parent, std::uint16_t tid, const char* name, std::uint16_t id, std::uint8_t rate)
    {
        StoreItem* source = setuptest::add(parent, tid, name);
        set<std::uint16_t>(source, VID_IDNUM, id);
        set<std::uint8_t>(source, VID_ABS_RATE, rate);
        return source;
    }
    int logGauges() const
    {
        int n = 0;
        for (const std::string& name : setuptest::childNames(screen0, TID_GAUGE))
            n += name == "LOG";
        return n;
    }
    // The constructor already looks up the display and screen 0 and throws when either is missing,
    // so both must exist before this call. Device mode is on unless a test clears it before
    // build().
    RecordTable table()
    {
        return RecordTable(SetupItemAdaptor(session.root()));
    }

    // The item pointers below lead into this session's tree, so they are of use only while it
    // lives.
    Calbrin5::LegacySession session;
    StoreItem* display = nullptr;
    StoreItem* screen0 = nullptr;
    StoreItem* bus0 = nullptr;
    StoreItem* bus1 = nullptr;
};

TEST_F(RecordTableTest, NoSourcesGiveEmptyBucketsAndRemoveLogGauges)
{
    // The gauge to be kept stands between two LOG gauges, so removing only the first match, or
    // clearing all gauges, would fail the check at the end.
    setuptest::add(screen0, TID_GAUGE, "LOG");
    setuptest::add(screen0, TID_GAUGE, "Speed");
    setuptest::add(screen0, TID_GAUGE, "LOG");
    RecordTable t = table();
    t.build();
    for (const auto& bucket : t.buckets)
        EXPECT_TRUE(bucket.empty());
    EXPECT_TRUE(t.names.empty());
    EXPECT_TRUE(t.rates.empty());
    EXPECT_EQ(setuptest::childNames(screen0, TID_GAUGE), (std::vector<std::string> { "Speed" }));
}

TEST_F(RecordTableTest, EntryCodesOfEachKind)
{
    numbered(display, TID_A2D, "Analogue", 3, 4);
    numbered(display, TID_SPEED_SSR, "Wheel", 1, 12);
    // Both sources have id 7, and only the port keeps their codes apart: port 0 gives 0x0807 and
    // port 1 gives 0x0907.
    set<std::uint8_t>(numbered(display, TID_ZURUR_CAN_SOURCE, "Z1", 7, 2), VID_CAN_PORT, 1);
    set<std::uint8_t>(numbered(display, TID_ZURUR_CAN_SOURCE, "Z0", 7, 2), VID_CAN_PORT, 0);
    // The length goes into the code as length minus one: 0x3000 + (3 - 1) * 0x100 + 5 = 0x3205.
    // bytesPerSample later gets the 3 bytes back from the code alone.
    set<std::uint8_t>(numbered(display, TID_UBLOX_GPS_SOURCE, "Gps", 5, 6), VID_BYTE_LENGTH, 3);
    numbered(bus0, TID_SOURCE, "Bus", 9, 0);
    numbered(display, TID_A2D, "No rate", 4, 0);
    // The helper has stored a rate of 0, which would put the source into bucket 0, so the value
    // itself must go. Index 1 is the second analogue input, the one just added.
    SetupItemAdaptor(CBX_getItem(display, TID_A2D, 1)).deleteValue(VID_ABS_RATE);
    setuptest::add(display, TID_UBLOX_GPS_SOURCE, "No length");

    RecordTable t = table();
    t.build();
    struct Case
    {
        std::uint16_t code;
        const char* name;
        std::uint8_t bucket;
        int bytes;
    } cases[] = {
        { 0x0103, "Analogue", 4, 2 },
        { 0x0201, "Wheel", 9, 2 }, // a rate of 12 counts as 9
        { 0x0907, "Z1", 2, 2 },
        { 0x0807, "Z0", 2, 2 },
        { 0x3205, "Gps", 6, 3 },
        { 0x0509, "Bus", 0, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This check comes before the lookups because operator[] of a standard map adds a missing
        // key, which would also upset the size comparison after the loop.
        ASSERT_TRUE(t.names.count(c.code)) << std::hex << c.code;
        EXPECT_EQ(t.names[c.code], c.name);
        EXPECT_EQ(t.rates[c.code], c.bucket);
        const auto& bucket = t.buckets[c.bucket];
        EXPECT_NE(std::find(bucket.begin(), bucket.end(), c.code), bucket.end());
        EXPECT_EQ(RecordTable::bytesPerSample(c.code), c.bytes);
    }
    // Equal sizes show that the sources without a rate or length made no entry.
    EXPECT_EQ(t.names.size(), std::size(cases));
    EXPECT_EQ(RecordTable::kSamplesPerSecond[9], 1);
}

TEST_F(RecordTableTest, CanMessagesAreMergedAndNumbered)
{
    // Rpm fills bytes 0 and 1, and Throttle adds byte 2. A message code is 0x1000, plus 0x0800 for
    // the second bus, plus 0x0100 times the byte count less one, plus the message number. Three
    // bytes made even are 4, hence 0x1300.
    StoreItem* a = receive(bus0, "Rpm", 0x100, 0, 16, 5);
    receive(bus0, "Throttle", 0x100, 16, 8, 3); // same message, faster
    receive(bus0, "Oil", 0x200, 0, 8, 6);
    StoreItem* c = receive(bus1, "Boost", 0x100, 0, 32, 7); // same id on the other bus
    // A mask left from before, wider than the message needs, must be replaced by the computed
    // 0x0F, one bit for each of the 4 bytes.
    set<std::uint32_t>(a, VID_BYTE_MASK, 0xFF);

    RecordTable t = table();
    t.build();
    // Bus 0: 0x100 with bytes 0-2 made even (4 bytes) as message 0, 0x200 (2 bytes) as 1; bus 1: message 2.
    EXPECT_EQ(t.names[0x1300], "Rpm");
    // A lower rate index means a shorter period, so the message takes 3 (10 ms) from Throttle and
    // not 5 (50 ms) from Rpm. The first signal's own rate is overwritten to match.
    EXPECT_EQ(t.rates[0x1300], 3);
    EXPECT_EQ(t.names[0x1101], "Oil");
    // Message numbers run on over both buses, so this one is 2 although it is the first on its
    // bus: 0x1000 + 0x0800 + 0x0300 + 2.
    EXPECT_EQ(t.names[0x1B02], "Boost");
    EXPECT_EQ(t.rates[0x1B02], 7);
    EXPECT_EQ(RecordTable::bytesPerSample(0x1B02), 4);
    EXPECT_EQ(t.names.size(), 3u);

    // Marks on the first signal of each message.
    EXPECT_EQ(get<std::uint8_t>(a, VID_LOG_INDEX, 99), 0);
    EXPECT_EQ(get<std::uint32_t>(a, VID_BYTE_MASK, 0), 0x0Fu);
    EXPECT_EQ(get<std::uint8_t>(a, VID_ABS_RATE, 99), 3);
    EXPECT_EQ(get<std::uint8_t>(c, VID_LOG_INDEX, 99), 2);
    EXPECT_EQ(get<std::uint32_t>(c, VID_BYTE_MASK, 0), 0x0Fu);
    // The second signal keeps no stale mask.
    EXPECT_FALSE(SetupItemAdaptor(CBX_getItem(bus0, TID_SOURCE, 1)).hasValue(VID_BYTE_MASK));
}

TEST_F(RecordTableTest, WithoutDeviceModeOnlyCounting)
{
    setuptest::add(screen0, TID_GAUGE, "LOG");
    StoreItem* a = receive(bus0, "A", 0x100, 0, 8, 5);
    receive(bus0, "B", 0x101, 0, 8, 5);
    set<std::uint32_t>(a, VID_BYTE_MASK, 0xFF);
    StoreItem* out = setuptest::add(bus0, TID_SOURCE, "Out");
    set<std::uint16_t>(out, VID_CAN_OUTPUT, 0x20);
    set<std::uint8_t>(out, VID_ABS_RATE, 1);

    RecordTable t = table();
    // Must be cleared before build(). Received messages then get no number of their own, so two
    // one-byte messages, each made 2 bytes long, both come out as 0x1100.
    t.deviceMode = false;
    t.build();
    // Both messages share one code; the bucket holds both.
    EXPECT_EQ(t.buckets[5], (std::vector<std::uint16_t> { 0x1100, 0x1100 }));
    EXPECT_EQ(t.names[0x0300], "Out");
    EXPECT_EQ(t.rates[0x0300], 1);
    // Still written: masks removed, outputs numbered. Not written: receive marks and LOG gauges.
    EXPECT_FALSE(SetupItemAdaptor(a).hasValue(VID_BYTE_MASK));
    EXPECT_FALSE(SetupItemAdaptor(a).hasValue(VID_LOG_INDEX));
    EXPECT_EQ(get<std::uint8_t>(out, VID_LOG_INDEX, 99), 0);
    // The old gauge is neither removed nor joined by a new one.
    EXPECT_EQ(logGauges(), 1);
}

// CAN outputs are numbered in setup order over both buses, standard and extended frames alike: each
// takes the next code from 0x0300 and the same number as its log index; received signals between
// them take no output number.
TEST_F(RecordTableTest, CanOutputsTakeConsecutiveCodes)
{
    const struct
    {
        StoreItem* bus;
        const char* name;
        bool extended;
        std::uint8_t rate;
    } outputs[] = {
        { bus0, "First", false, 1 },
        { bus0, "Second", true, 4 },
        { bus1, "Third", false, 6 },
        { bus1, "Fourth", true, 2 },
    };
    std::vector<StoreItem*> items;
    for (const auto& o : outputs) {
        // Placed after the two outputs of the first bus and before those of the second, so a
        // counter shared with received signals would give Third the wrong number.
        if (o.bus == bus1 && items.size() == 2)
            receive(bus1, "Between", 0x100, 0, 8, 5);
        StoreItem* source = setuptest::add(o.bus, TID_SOURCE, o.name);
        if (o.extended)
            set<std::uint32_t>(source, VID_EXT_CAN_OUTPUT, 0x12345u);
        else
            set<std::uint16_t>(source, VID_CAN_OUTPUT, 0x40);
        set<std::uint8_t>(source, VID_ABS_RATE, o.rate);
        // An old index that no output may keep: the four end up with 0 to 3.
        set<std::uint8_t>(source, VID_LOG_INDEX, 9);
        items.push_back(source);
    }

    // Both passes run over the same items, so the second also shows that marks left by the first
    // do not shift the numbering.
    for (bool deviceMode : { false, true }) {
        SCOPED_TRACE(deviceMode ? "device mode" : "counting");
        RecordTable t = table();
        t.deviceMode = deviceMode;
        t.build();
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(outputs[i].name);
            const auto code = static_cast<std::uint16_t>(0x0300 + i);
            ASSERT_TRUE(t.names.count(code)) << std::hex << code;
            EXPECT_EQ(t.names[code], outputs[i].name);
            EXPECT_EQ(t.rates[code], outputs[i].rate);
            const auto& bucket = t.buckets[outputs[i].rate];
            EXPECT_EQ(std::count(bucket.begin(), bucket.end(), code), 1);
            EXPECT_EQ(get<std::uint8_t>(items[i], VID_LOG_INDEX, 99), i);
        }
        EXPECT_EQ(t.names.size(), items.size() + 1); // and the received message
        EXPECT_EQ(t.names[0x1900], "Between");
    }
}

TEST_F(RecordTableTest, DeviceModeAddsLogGaugesForEnabledOutputs)
{
    StoreItem* rpm = receive(bus0, "Rpm", 0x100, 0, 16, 5);
    StoreItem* out = setuptest::add(bus0, TID_SOURCE, "Out");
    set<std::uint16_t>(out, VID_CAN_OUTPUT, 0x40);
    set<std::uint8_t>(out, VID_ABS_RATE, 2);
    for (StoreItem* source : { rpm, out }) {
        // References are kept by name: each output entry has its own.
        StoreItem* entry = setuptest::add(display, TID_OUTPUT, source == rpm ? "Rpm output" : "Out output");
        // No VID_ENABLED is written here, and the first build still makes gauges for both entries:
        // an output without that value counts as enabled.
        set<std::uint16_t>(entry, VID_OUTPUT, 1);
        ASSERT_NE(CBX_createReference(entry, 1, VID_NAME, source), nullptr);
    }
    // An earlier build's marks go first.
    setuptest::add(screen0, TID_GAUGE, "LOG");
    set<std::uint8_t>(out, VID_LOG_INDEX, 9);

    RecordTable t = table();
    t.build();
    // Two and not three, because the earlier LOG gauge was removed. It is an assertion since the
    // lines below fetch gauges 0 and 1.
    ASSERT_EQ(logGauges(), 2);
    EXPECT_EQ(get<std::uint8_t>(out, VID_LOG_INDEX, 99), 0);
    StoreItem* first = CBX_getItem(screen0, TID_GAUGE, 0);
    EXPECT_EQ(get<std::uint16_t>(first, VID_GAUGE, 0), RecordTable::kLogGaugeCode);
    // The reference is filed under the entry code itself. The gauges do not follow the order of
    // the output entries: Out was added second but has the lower code and the faster rate, and
    // comes first.
    EXPECT_EQ(CBX_getReference(first, 0x0300), CBX_getItem(display, TID_OUTPUT, 1));
    StoreItem* second = CBX_getItem(screen0, TID_GAUGE, 1);
    EXPECT_EQ(CBX_getReference(second, 0x1100), CBX_getItem(display, TID_OUTPUT, 0));

    // A second build replaces the gauges; a disabled output gets none.
    set<std::uint8_t>(CBX_getItem(display, TID_OUTPUT, 1), VID_ENABLED, 0);
    RecordTable again = table();
    again.build();
    EXPECT_EQ(logGauges(), 1);
}

TEST_F(RecordTableTest, MissingDisplayOrScreen)
{
    // The display now has pages 1 and 2 but none numbered 0.
    set<std::uint16_t>(screen0, VID_IDNUM, 2);
    try {
        table();
        ADD_FAILURE() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_STREQ(e.what(), "Could not find screen 0 in setup");
    }
    // The screens go with the display, yet the message names the display, so that is looked up
    // first.
    CBX_deleteItem(display);
    try {
        table();
        ADD_FAILURE() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_STREQ(e.what(), "Could not find display node in setup");
    }
}

} // namespace

namespace {

TEST_F(RecordTableTest, ScheduleOfFastAndSlowBuckets)
{
    // 100 Hz and 1 Hz: a 10 ms tick, a frame of 100 ticks, the 1 Hz codes only in the first.
    numbered(display, TID_A2D, "Fast", 1, 3);
    numbered(display, TID_A2D, "Slow", 2, 9);
    RecordTable table { SetupItemAdaptor(session.root()) };
    // Only this one reader runs, not build(). Ids 1 and 2 on the base 0x0100 give 0x101 in bucket
    // 3 and 0x102 in bucket 9.
    table.addSourceEntries(TID_A2D, 0x0100, table.displayNode());
    table.buildSchedule();
    EXPECT_EQ(table.scheduleInterval, 10);
    // 0xFF closes each tick and 0xFFFF the whole frame. The first tick has three words, the other
    // 99 have two, and with the end mark that makes 3 + 198 + 1 = 202.
    std::vector<std::uint16_t> expected { 0x101, 0x102, 0xFF };
    for (int t = 1; t < 100; ++t)
        expected.insert(expected.end(), { 0x101, 0xFF });
    expected.push_back(0xFFFF);
    EXPECT_EQ(table.schedule, expected);
}

// One rate alone ticks at its own period with one tick a frame; a named entry as the readers make.
TEST_F(RecordTableTest, EachRateAloneTicksAtItsOwnPeriod)
{
    // The period of each bucket in milliseconds, from 1000 samples a second in bucket 0 down to
    // one in bucket 9.
    const int periods[] = { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000 };
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        RecordTable alone = table();
        alone.buckets[std::size_t(k)] = { 0x0101, 0x0102 };
        alone.names[0x0101] = "First";
        alone.names[0x0102] = "Second";
        alone.buildSchedule();
        EXPECT_EQ(alone.scheduleInterval, periods[k]);
        EXPECT_EQ(alone.schedule, (std::vector<std::uint16_t> { 0x0101, 0x0102, 0x00FF, 0xFFFF }));
    }
}

TEST_F(RecordTableTest, CanOutputSourcesOfTheOlderLogger)
{
    StoreItem* first = setuptest::add(bus0, TID_SOURCE, "Out A");
    set<std::uint16_t>(first, VID_CAN_OUTPUT, 0x20);
    // Past the last bucket, so it is counted in bucket 9.
    set<std::uint8_t>(first, VID_ABS_RATE, 12);
    // Stands between the two logged outputs to show that a source without a rate uses up no
    // number: Out B gets 0x301, not 0x302.
    StoreItem* unlogged = setuptest::add(bus0, TID_SOURCE, "No rate");
    set<std::uint16_t>(unlogged, VID_CAN_OUTPUT, 0x40);
    StoreItem* second = setuptest::add(bus1, TID_SOURCE, "Out B");
    set<std::uint32_t>(second, VID_EXT_CAN_OUTPUT, 0x800);
    set<std::uint8_t>(second, VID_ABS_RATE, 4);
    RecordTable table { SetupItemAdaptor(session.root()) };
    EXPECT_TRUE(table.addCanOutputSources());
    EXPECT_EQ(table.buckets[9], std::vector<std::uint16_t> { 0x300 });
    EXPECT_EQ(table.buckets[4], std::vector<std::uint16_t> { 0x301 });
    EXPECT_EQ(table.names[0x301], "Out B");
    EXPECT_EQ(get<std::uint8_t>(second, VID_LOG_INDEX, 99), 1);
    EXPECT_EQ(get<std::uint8_t>(unlogged, VID_LOG_INDEX, 99), 99);
}

} // namespace
