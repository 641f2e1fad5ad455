// The calibration object: region images and flags, pages outside the regions, change batches and
// signals, output names, copies, log-map data and region checksums.
#include <gtest/gtest.h>

#include "calibration_fixture.h"
#include "trelliq/ecu/tables.h"

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

struct Recorder
{
    explicit Recorder(ICalibration& calibration)
    {
        calibration.regionsChanged.connect(nullptr, [this](const ChangeList& list) { regions.push_back(list); });
        calibration.otherChanged.connect(nullptr, [this](const ChangeList& list) { others.push_back(list); });
    }
    std::vector<ChangeList> regions;
    std::vector<ChangeList> others;
};

TEST(Calibration, RegionWrites)
{
    auto qin = describedQin({ { "R", 0x1000, 16 } });
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    Recorder recorder(*calibration);
    const std::uint8_t data[] = { 1, 2, 3, 4 };

    ASSERT_TRUE(calibration->writeBytes({ 0x1000, 4, 0 }, data, 0));
    ASSERT_EQ(recorder.regions.size(), 1u);
    EXPECT_EQ(recorder.regions[0], (ChangeList { { 0x1000, 4, 0 } }));
    EXPECT_EQ(calibration->changeCount(), 2);

    // The same bytes again: nothing recorded, nothing announced.
    ASSERT_TRUE(calibration->writeBytes({ 0x1000, 4, 0 }, data, 0));
    EXPECT_EQ(recorder.regions.size(), 1u);
    EXPECT_EQ(calibration->changeCount(), 2);

    // A protected byte keeps byte and flag while the others of the same write change.
    const std::uint8_t flags[] = { 0, 0x80, 0, 0 };
    calibration->writeBytesFlags({ 0x1000, 4, 0 }, data, flags);
    const std::uint8_t other[] = { 9, 9, 9, 9 };
    calibration->writeBytes({ 0x1000, 4, 0 }, other, 5);
    std::uint8_t read[4], readFlags[4];
    ASSERT_TRUE(calibration->readBytes({ 0x1000, 4, 0 }, read, readFlags));
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + 4), (std::vector<std::uint8_t> { 9, 2, 9, 9 }));
    EXPECT_EQ(std::vector<std::uint8_t>(readFlags, readFlags + 4), (std::vector<std::uint8_t> { 5, 0x80, 5, 5 }));

    // A write past the region's end stops there.
    const std::uint8_t tail[] = { 7, 7, 7, 7 };
    ASSERT_TRUE(calibration->writeBytes({ 0x100E, 4, 0 }, tail, 127));
    EXPECT_EQ(calibration->regionBytes(0).size(), 16u);
    EXPECT_EQ(calibration->regionBytes(0)[15], 7);
    // A region index past the last gives no bytes.
    EXPECT_TRUE(calibration->regionBytes(1).empty());
    EXPECT_TRUE(calibration->regionFlagBytes(1).empty());
    EXPECT_EQ(calibration->regionFlagBytes(0).size(), 16u);
    // A read past the region's end fills only the bytes inside it.
    std::uint8_t past[4] = { 0xAA, 0xAA, 0xAA, 0xAA }, pastFlags[4] = { 0xAA, 0xAA, 0xAA, 0xAA };
    ASSERT_TRUE(calibration->readBytes({ 0x100E, 4, 0 }, past, pastFlags));
    EXPECT_EQ(std::vector<std::uint8_t>(past, past + 4), (std::vector<std::uint8_t> { 7, 7, 0xAA, 0xAA }));
    EXPECT_EQ(
        std::vector<std::uint8_t>(pastFlags + 2, pastFlags + 4), (std::vector<std::uint8_t> { 0xAA, 0xAA }));

    // Raw reads and masked writes.
    EXPECT_EQ(calibration->rawAt({ 0x1000, 2, 0 }, nullptr).word, 0x0209u);
    calibration->writeRawAt({ 0x1002, 2, 0 }, EcuRaw(0x1234, 2), EcuRaw(0x0FF0, 2), 127);
    EXPECT_EQ(calibration->rawAt({ 0x1002, 2, 0 }, nullptr).word, (0x0909u & ~0x0FF0u) | (0x1234u & 0x0FF0u));
    // A read running past the region's end gives zeros for the missing bytes.
    EXPECT_EQ(calibration->rawAt({ 0x100F, 4, 0 }, nullptr).word, 0x07u);
    EXPECT_THROW(calibration->rawAt({ 0x1000, 9, 0 }, nullptr), std::domain_error);
}

TEST(Calibration, ReferenceBytesStayAsLoadedAndReadsAreObserved)
{
    auto qin = describedQin({ { "R", 0x1000, 8 } });
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    const std::vector<std::uint8_t> before = calibration->regionBytes(0);
    const std::uint8_t data[] = { 0x11, 0x22, 0x33, 0x44 };
    ASSERT_TRUE(calibration->writeBytes({ 0x1004, 4, 0 }, data, 0));

    struct Case
    {
        const char* name;
        EcuDataRef at;
        bool inRegion;
        std::uint64_t current;
    } cases[] = {
        { "inside", { 0x1004, 2, 0 }, true, 0x2211 },
        { "past the end", { 0x1006, 4, 0 }, true, 0x4433 },
        { "outside", { 0x2000, 2, 0 }, false, 0 },
    };
    struct Observer : ReadObserver
    {
        void valueRead(const EcuDataRef& location, bool inRegion) override { seen.emplace_back(location.address, inRegion); }
        std::vector<std::pair<std::uint32_t, bool>> seen;
    } observer;
    calibration->addReadObserver(&observer);
    calibration->addReadObserver(&observer); // once is enough
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool inRegion = !c.inRegion;
        const EcuRaw reference = calibration->referenceRawAt2(c.at, &inRegion);
        EXPECT_EQ(inRegion, c.inRegion);
        std::uint64_t expected = 0;
        for (std::uint32_t i = 0; c.inRegion && i < c.at.byteCount && c.at.address - 0x1000 + i < before.size(); ++i)
            expected |= std::uint64_t(before[c.at.address - 0x1000 + i]) << (8 * i);
        EXPECT_EQ(reference.word, expected);
        EXPECT_EQ(reference.count, c.at.byteCount);
        EXPECT_EQ(calibration->referenceRawAt(c.at), reference);
        observer.seen.clear();
        EXPECT_EQ(calibration->rawAt(c.at, nullptr).word, c.current);
        EXPECT_EQ(observer.seen, (std::vector<std::pair<std::uint32_t, bool>> { { c.at.address, c.inRegion } }));
    }
    EXPECT_THROW(calibration->referenceRawAt2({ 0x1000, 9, 0 }, nullptr), std::domain_error);
    calibration->removeReadObserver(&observer);
    observer.seen.clear();
    calibration->rawAt({ 0x1004, 1, 0 }, nullptr);
    EXPECT_TRUE(observer.seen.empty());
}

TEST(Calibration, PagesOutsideTheRegions)
{
    auto qin = describedQin({});
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    Recorder recorder(*calibration);
    std::uint8_t flag = 9;
    EXPECT_EQ(calibration->rawAt({ 0x5000, 2, 0 }, &flag).word, 0u);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(calibration->pageCount(), 1u); // reads create pages

    const std::uint8_t data[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    const std::size_t before = calibration->pageCount();
    ASSERT_TRUE(calibration->writeBytes({ 0x2000 + 4090, 10, 0 }, data, 3));
    EXPECT_EQ(calibration->pageCount(), before + 2);
    std::uint8_t read[10] = {};
    ASSERT_TRUE(calibration->readBytes({ 0x2000 + 4090, 10, 0 }, read, nullptr));
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + 10), std::vector<std::uint8_t>(data, data + 10));
    EXPECT_EQ(calibration->rawAt({ 0x3000, 4, 0 }, &flag).word, 0x0A090807u);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(recorder.others.size(), 1u);
    EXPECT_TRUE(recorder.regions.empty());
    // Other address extensions are other pages.
    EXPECT_EQ(calibration->rawAt({ 0x3000, 4, 1 }, nullptr).word, 0u);

    // Flags per byte across the page boundary; flag 127 then leaves them as they are.
    const auto flagsAt = [&](std::uint32_t address) {
        std::uint8_t bytes[10] = {}, flags[10] = {};
        EXPECT_TRUE(calibration->readBytes({ address, 10, 0 }, bytes, flags));
        return std::vector<std::uint8_t>(flags, flags + 10);
    };
    EXPECT_EQ(flagsAt(0x2000 + 4090), std::vector<std::uint8_t>(10, 3));
    const std::uint8_t flags[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x40 };
    ASSERT_TRUE(calibration->writeBytesFlags({ 0x2000 + 4090, 10, 0 }, data, flags));
    EXPECT_EQ(flagsAt(0x2000 + 4090), std::vector<std::uint8_t>(flags, flags + 10));
    const std::uint8_t zeros[10] = {};
    ASSERT_TRUE(calibration->writeBytes({ 0x2000 + 4090, 10, 0 }, zeros, 127));
    EXPECT_EQ(flagsAt(0x2000 + 4090), std::vector<std::uint8_t>(flags, flags + 10));
    EXPECT_EQ(calibration->rawAt({ 0x3000, 4, 0 }, nullptr).word, 0u);
}

TEST(Calibration, WritesOutsideKeptRegionsAreRefused)
{
    // The second region's data is kept, but the address lies past its image (its checksum end
    // reaches further than its size).
    auto qin = describedQin({ { "R", 0x100, 4 } });
    qin->regionAt(0)->checksumAddress = 0x120;
    qin->regionAt(0)->checksumWidth = 2;
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    const std::uint8_t data[] = { 1 };
    EXPECT_FALSE(calibration->writeBytes({ 0x110, 1, 0 }, data, 0));
    std::uint8_t read[1];
    EXPECT_FALSE(calibration->readBytes({ 0x110, 1, 0 }, read, nullptr));
    qin->regionAt(0)->writeMode = 5;
    EXPECT_TRUE(calibration->writeBytes({ 0x110, 1, 0 }, data, 0));
}

TEST(Calibration, BatchesAnnounceOnce)
{
    auto qin = describedQin({ { "R", 0, 64 } });
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    Recorder recorder(*calibration);
    calibration->beginChanges();
    calibration->beginChanges();
    for (std::uint8_t i = 0; i < 3; ++i) {
        const std::uint8_t value = i + 1;
        calibration->writeBytes({ std::uint32_t(i * 8), 1, 0 }, &value, 127);
    }
    calibration->endChanges();
    EXPECT_TRUE(recorder.regions.empty());
    calibration->endChanges();
    ASSERT_EQ(recorder.regions.size(), 1u);
    EXPECT_EQ(recorder.regions[0], (ChangeList { { 0, 1, 0 }, { 8, 1, 0 }, { 16, 1, 0 } }));
    EXPECT_EQ(calibration->changeCount(), 2);

    // An unmatched end leaves the depth negative; nothing is announced until it is back at 0.
    calibration->endChanges();
    const std::uint8_t value = 42;
    calibration->writeBytes({ 40, 1, 0 }, &value, 127);
    EXPECT_EQ(recorder.regions.size(), 1u);
    calibration->beginChanges();
    EXPECT_EQ(recorder.regions.size(), 1u);
    calibration->beginChanges();
    calibration->endChanges();
    EXPECT_EQ(recorder.regions.size(), 2u);
}

TEST(Calibration, MarkAllRegionsChanged)
{
    auto qin = describedQin({ { "A", 0x100, 8, 2, 0 }, { "B", 0x200, 4 } });
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    Recorder recorder(*calibration);
    calibration->beginChanges();
    calibration->markAllRegionsChanged();
    ASSERT_EQ(recorder.regions.size(), 1u);
    EXPECT_EQ(recorder.regions[0], (ChangeList { { 0x100, 8, 0 }, { 0x200, 4, 0 } }));
}

TEST(Calibration, TextsAndOutputNames)
{
    auto qin = describedQin({});
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    Recorder recorder(*calibration);
    struct Step
    {
        const char* name;
        std::function<void()> act;
        std::size_t announcements;
    } steps[] = {
        { "new output name", [&] { calibration->setOutputName("a", "1"); }, 1 },
        { "same text again", [&] { calibration->setOutputName("a", "1"); }, 1 },
        { "replaced text", [&] { calibration->setOutputName("a", "2"); }, 2 },
        { "second name", [&] { calibration->setOutputName("b", "3"); }, 3 },
        { "remove absent", [&] { calibration->removeOutputName("zz"); }, 3 },
        { "remove present", [&] { calibration->removeOutputName("a"); }, 4 },
        { "user-scalar text", [&] { calibration->setUserScalarText("u"); }, 5 },
        { "same user-scalar text", [&] { calibration->setUserScalarText("u"); }, 5 },
        { "notes never announce", [&] { calibration->setNotes("n"); }, 5 },
        { "clear", [&] { calibration->clearOutputNames(); }, 6 },
        { "clear empty", [&] { calibration->clearOutputNames(); }, 6 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(recorder.regions.size(), step.announcements);
    }
    for (const ChangeList& list : recorder.regions)
        EXPECT_TRUE(list.empty());
    calibration->setOutputName("x", "1");
    EXPECT_EQ(calibration->outputNameAt(0), String("x"));
    EXPECT_EQ(calibration->outputTextAt(1), String());
    EXPECT_EQ(calibration->outputText("x"), String("1"));
    EXPECT_EQ(calibration->notes(), String("n"));
}

TEST(Calibration, CopyBindsACopiedDescription)
{
    auto qin = describedQin({ { "R", 0, 8 } });
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    EXPECT_EQ(qin->calibration(), nullptr); // a new calibration is not attached
    qin->setCalibration(calibration.get());
    EXPECT_EQ(qin->concreteCalibration(), calibration.get());
    const std::uint8_t data[] = { 5, 6 };
    calibration->writeBytes({ 2, 2, 0 }, data, 1);
    calibration->setNotes("kept");
    calibration->setOutputName("dropped", "x");

    vork::RefCountedGuardedPtr<ICalibration> copy = calibration->clone();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->qin(), qin.get());
    EXPECT_EQ(copy->qin()->calibration(), copy.get());
    EXPECT_EQ(copy->rawAt({ 2, 2, 0 }, nullptr).word, 0x0605u);
    EXPECT_EQ(copy->notes(), String("kept"));
    EXPECT_EQ(copy->outputNameCount(), 0);

    // A copied description has no calibration; its items answer the copy.
    Qin copiedQin(*qin);
    EXPECT_EQ(copiedQin.calibration(), nullptr);
    EXPECT_EQ(copiedQin.regionAt(0)->qin(), &copiedQin);

    // The description forgets a destroyed calibration.
    calibration = nullptr;
    EXPECT_EQ(qin->calibration(), nullptr);
    EXPECT_EQ(qin->concreteCalibration(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Checksums

TEST(RegionChecksums, Computation)
{
    struct Case
    {
        const char* name;
        std::vector<RegionSpec> regions;
        std::vector<std::vector<std::uint8_t>> bytes;
        std::int32_t region;
        bool ok;
        std::uint32_t expected;
    } cases[] = {
        { "additive over 01 02 03", { { "A", 0, 4, 1, 0 } }, { { 1, 2, 3, 0 } }, 0, true, 0x06 },
        { "additive byte sum wraps", { { "A", 0, 3, 1, 0 } }, { { 0xFF, 0x02, 0 } }, 0, true, 0x01 },
        { "in next region covers the one before",
            { { "A", 0, 3, 0, 2 }, { "B", 0x10, 3, 1, 0 } }, { { 1, 2, 3 }, { 4, 5, 0xEE } }, 1, true, 15 },
        { "little-endian words, odd byte ignored", { { "A", 0, 5, 2, 0 } }, { { 1, 2, 3, 0, 0 } }, 0, true,
            0x0201 },
        { "big-endian words", { { "A", 0, 6, 2, 0, 2 } }, { { 1, 2, 3, 4, 0, 0 } }, 0, true, 0x0102 + 0x0304 },
        { "4-byte sum of 16-bit words", { { "A", 0, 8, 4, 0 } }, { { 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 } }, 0,
            true, 0x1FFFE },
        { "CRC-16 of 123456789", { { "A", 0, 11, 2, 1 } },
            { { '1', '2', '3', '4', '5', '6', '7', '8', '9', 0, 0 } }, 0, true, 0x29B1 },
        { "CRC of width 4 fails", { { "A", 0, 8, 4, 1 } }, { { 1, 2, 3, 4, 0, 0, 0, 0 } }, 0, false,
            0xFFFFFFFF },
        { "width not below the size adds nothing", { { "A", 0, 2, 2, 0 } }, { { 9, 9 } }, 0, true, 0 },
        { "no checksum type fails", { { "A", 0, 4, 1, 3 } }, { { 1, 2, 3, 4 } }, 0, false, 0xFFFFFFFF },
        { "first region in next region", { { "A", 0, 2, 0, 2 } }, { { 1, 2 } }, 0, false, 0xFFFFFFFF },
        { "position out of range", { { "A", 0, 4, 1, 0 } }, { { 1, 2, 3, 4 } }, 3, false, 0xFFFFFFFF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::RefCountedGuardedPtr<Qin> qin(new Qin);
        for (const RegionSpec& spec : c.regions) {
            auto region = std::make_unique<Region>(nullptr, String(spec.name));
            region->startAddress = spec.start;
            region->size = spec.size;
            region->checksumWidth = spec.checksumWidth;
            region->checksumAddress = spec.checksumWidth ? spec.start + spec.size - spec.checksumWidth : 0xFFFFFFFF;
            region->checksumType = spec.checksumType;
            region->byteOrder = spec.byteOrder;
            qin->addRegion(std::move(region));
        }
        vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            calibration->writeBytes({ c.regions[i].start, std::uint32_t(c.bytes[i].size()), 0 }, c.bytes[i].data(), 127);
        std::uint32_t out = 0;
        EXPECT_EQ(calibration->computeChecksum(c.region, out), c.ok);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(RegionChecksums, ValidAndUpdate)
{
    auto qin = describedQin({ { "A", 0, 4, 1, 0 }, { "C", 0x10, 8, 4, 1 } });
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    const std::uint8_t data[] = { 1, 2, 3, 0x77 };
    calibration->writeBytes({ 0, 4, 0 }, data, 0);
    const std::uint8_t crc[] = { 1, 2, 3, 4, 0xAA, 0xBB, 0xCC, 0xDD };
    calibration->writeBytes({ 0x10, 8, 0 }, crc, 0);
    EXPECT_FALSE(calibration->checksumsValid());
    calibration->updateChecksums();
    EXPECT_EQ(calibration->regionBytes(0)[3], 0x06);
    // The failing CRC region is left alone; it compares with the seed.
    EXPECT_EQ(calibration->rawAt({ 0x14, 4, 0 }, nullptr).word, 0xDDCCBBAAu);
    EXPECT_FALSE(calibration->checksumsValid());
    const std::uint8_t seed[] = { 0xFF, 0xFF, 0, 0 };
    calibration->writeBytes({ 0x14, 4, 0 }, seed, 0);
    EXPECT_TRUE(calibration->checksumsValid());
}

// A region without a byte order of its own takes the description's: big-endian words here, for the
// sum and for the checksum stored after them.
TEST(RegionChecksums, DescriptionByteOrder)
{
    auto qin = describedQin({ { "A", 0, 6, 2, 0, 0 } });
    qin->defaultByteOrder = 2;
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    const std::uint8_t data[] = { 1, 2, 3, 4, 0, 0 };
    calibration->writeBytes({ 0, 6, 0 }, data, 0);
    std::uint32_t sum = 0;
    ASSERT_TRUE(calibration->computeChecksum(0, sum));
    EXPECT_EQ(sum, 0x0102u + 0x0304u);
    EXPECT_FALSE(calibration->checksumsValid());
    calibration->updateChecksums();
    EXPECT_EQ(calibration->regionBytes(0), (std::vector<std::uint8_t> { 1, 2, 3, 4, 0x04, 0x06 }));
    EXPECT_TRUE(calibration->checksumsValid());
    const std::uint8_t littleEndian[] = { 0x06, 0x04 };
    calibration->writeBytes({ 4, 2, 0 }, littleEndian, 0);
    EXPECT_FALSE(calibration->checksumsValid());
}

// ---------------------------------------------------------------------------------------------
// Log maps

struct LogMapQin
{
    vork::RefCountedGuardedPtr<Qin> qin { new Qin };

    LogMap& add(const char* name, std::uint32_t xCount, std::uint32_t yCount)
    {
        auto map = std::make_unique<Map>(nullptr, String(std::string("M-") + name));
        map->xAxis().count = xCount;
        map->yAxis().count = yCount;
        const auto index = static_cast<std::int32_t>(qin->mapCount());
        qin->addMap(std::move(map));
        LogMap& logMap = qin->addLogMap(std::make_unique<LogMap>(nullptr, String(name)));
        logMap.mapBaseIndex = index;
        return logMap;
    }
};

TEST(LogMap, Cells)
{
    LogMapQin description;
    LogMap& map = description.add("L", 2, 3);
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*description.qin));
    std::vector<std::tuple<std::int32_t, std::int32_t>> announced;
    calibration->logMapCellChanged.connect(nullptr,
        [&announced](const LogMap*, std::int32_t x, std::int32_t y) { announced.emplace_back(x, y); });
    struct Step
    {
        const char* name;
        std::int32_t x, y;
        float value;
        std::uint8_t state;
        bool ok;
        std::size_t announcements;
    } steps[] = {
        { "new value", 1, 2, 3.5f, 127, true, 1 },
        { "same value, state 127", 1, 2, 3.5f, 127, true, 1 },
        { "same value, new state", 1, 2, 3.5f, 4, true, 2 },
        { "same value, same state", 1, 2, 3.5f, 4, true, 2 },
        { "x outside", 2, 0, 1.0f, 0, false, 2 },
        { "negative y", 0, -1, 1.0f, 0, false, 2 },
        { "protect the cell", 0, 0, 1.0f, 0x80, true, 3 },
        { "protected cell refuses", 0, 0, 2.0f, 0, false, 3 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(calibration->setLogMapCell(&map, step.x, step.y, step.value, 1.0f, step.state), step.ok);
        EXPECT_EQ(announced.size(), step.announcements);
    }
    float value = 0, weight = 0;
    std::uint8_t state = 0;
    ASSERT_TRUE(calibration->logMapCell(&map, 1, 2, &value, &weight, &state));
    EXPECT_EQ(value, 3.5f);
    EXPECT_EQ(state, 4);
    // Index 1 x 3 + 2.
    EXPECT_EQ(calibration->findLogMapRecord(&map)->cells[5].value, 3.5f);

    // Without a log parameter the target values are floats.
    EXPECT_EQ(calibration->findLogMapRecord(&map)->valueType, vork::Number::Float);
    const vork::Number written = vork::Number::fromFloat(-2.5f);
    EXPECT_TRUE(calibration->setLogMapTargetRaw(&map, 0, 1, written));
    vork::Number target;
    ASSERT_TRUE(calibration->logMapTargetRaw(&map, 0, 1, target));
    EXPECT_EQ(target.type(), vork::Number::Float);
    EXPECT_EQ(target.payload(), written.payload());
}

TEST(LogMap, EightBitParameterKeepsSixteenBitTargets)
{
    LogMapQin description;
    LogMap& map = description.add("L", 2, 2);
    auto channel = std::make_unique<Parameter>(nullptr, String("lambda"));
    channel->dataRef() = { 0x10, 1, 0 };
    description.qin->addChannel(std::move(channel));
    map.logParamIndex = 0;
    LogMapData record;
    record.shape(map, nullptr);
    EXPECT_EQ(record.valueType, vork::Number::S16);
    EXPECT_EQ(record.targetWidth, 2u);
    EXPECT_EQ(record.target.size(), 8u);
}

TEST(LogMap, ModValuesOfCells)
{
    LogMapQin description;
    LogMap& map = description.add("L", 2, 3);
    map.useModMap = true;
    LogMap& other = description.add("Other", 1, 1);
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*description.qin));
    std::vector<std::tuple<std::int32_t, std::int32_t>> announced;
    calibration->logMapCellChanged.connect(nullptr,
        [&announced](const LogMap*, std::int32_t x, std::int32_t y) { announced.emplace_back(x, y); });
    std::int32_t value = 99;
    ASSERT_TRUE(calibration->logMapModValue(&map, 1, 2, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(calibration->setLogMapModValue(&map, 1, 2, -40));
    EXPECT_TRUE(calibration->setLogMapModValue(&map, 0, 1, 7));
    EXPECT_EQ(announced, (std::vector<std::tuple<std::int32_t, std::int32_t>> { { 1, 2 }, { 0, 1 } }));
    ASSERT_TRUE(calibration->logMapModValue(&map, 1, 2, value));
    EXPECT_EQ(value, -40);
    ASSERT_TRUE(calibration->logMapModValue(&map, 0, 1, value));
    EXPECT_EQ(value, 7);
    // Index 1 x 3 + 2 and 0 x 3 + 1 of the record.
    EXPECT_EQ(calibration->findLogMapRecord(&map)->modMap[5], -40);
    EXPECT_EQ(calibration->findLogMapRecord(&map)->modMap[1], 7);
    ASSERT_TRUE(calibration->logMapModValue(&other, 0, 0, value));
    EXPECT_EQ(value, 0);
    // Cells outside the map are refused.
    EXPECT_FALSE(calibration->setLogMapModValue(&map, 2, 0, 1));
    EXPECT_FALSE(calibration->logMapModValue(&map, 0, 3, value));
    EXPECT_EQ(announced.size(), 2u);
}

} // namespace
