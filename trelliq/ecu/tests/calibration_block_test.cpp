// Calibration blocks: the header check, the store form written and read back, size warnings,
// log-map data, and the old-style form.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "calbrin/calbrin.h"
#include "calibration_fixture.h"
#include "trelliq/ecu/calibration_block.h"
#include "trelliq/ecu/tables.h"
#include "trelliq/setup/calbrin_session.h"
#include "setupvocab/vocabulary.h"

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

std::vector<std::uint8_t> saved(Calibration& calibration)
{
    std::vector<std::uint8_t> bytes;
    ICalibration::Messages messages;
    EXPECT_EQ(calibration.saveToBuffer(bytes, messages), SaveOk);
    return bytes;
}

vork::RefCountedGuardedPtr<Calibration> loaded(
    const std::vector<std::uint8_t>& bytes, Qin& qin, ICalibration::Messages& messages)
{
    return Calibration::load(bytes.data(), bytes.size(), qin, messages);
}

std::string messageOf(const std::function<void()>& act)
{
    try {
        act();
    } catch (const IncorrectCalibration& error) {
        return "incorrect: " + vork::toUtf8(error.message());
    } catch (const BadCalibration& error) {
        return "bad: " + vork::toUtf8(error.message());
    }
    return "no error";
}

TEST(CalibrationBlock, RoundTrip)
{
    auto qin = describedQin({ { "Main", 0x1000, 32, 1, 0 }, { "Second", 0x2000, 8 } });
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    std::vector<std::uint8_t> data(32);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(3 * i + 1);
    calibration->writeBytes({ 0x1000, 32, 0 }, data.data(), 2);
    const std::uint8_t protectedFlag[] = { 0x81 };
    calibration->writeBytesFlags({ 0x2003, 1, 0 }, protectedFlag, protectedFlag);
    calibration->setNotes(L"Notes \u00e9");
    calibration->setUserScalarText("units");
    calibration->setOutputName("out", "text");
    calibration->templateReferencesToChange()[9] = { "Table A", "Table B" };
    calibration->templateReferencesToChange()[10] = { "Map A" };
    calibration->templateReferencesToChange()[7] = { "Option A", "Option B", "Option C" };
    calibration->setTemplateText("template");

    const std::vector<std::uint8_t> first = saved(*calibration);
    ASSERT_GT(first.size(), 9u);
    EXPECT_EQ(std::memcmp(first.data(), "CALBRIN v", 9), 0);

    ICalibration::Messages messages;
    auto back = loaded(first, *qin, messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(back->filePath(), String("buffer"));
    // The checksum was updated before writing.
    data[31] = 0;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 31; ++i)
        sum += data[i];
    data[31] = static_cast<std::uint8_t>(sum);
    EXPECT_EQ(back->regionBytes(0), data);
    EXPECT_EQ(back->referenceBytes(0), data);
    EXPECT_EQ(back->regionFlagBytes(0)[0], 2);
    // TID_FLAGS (all 8 bits) is preferred over TID_STATE (bit 7 cleared).
    EXPECT_EQ(back->regionFlagBytes(1)[3], 0x81);
    EXPECT_EQ(back->notes(), String(L"Notes \u00e9"));
    EXPECT_EQ(back->userScalarText(), String("units"));
    EXPECT_EQ(back->outputText("out"), String("text"));
    EXPECT_EQ(back->templateReferences().at(9), (std::vector<String> { "Table A", "Table B" }));
    EXPECT_EQ(back->templateReferences().at(10), (std::vector<String> { "Map A" }));
    EXPECT_EQ(back->templateReferences().at(7), (std::vector<String> { "Option A", "Option B", "Option C" }));
    EXPECT_EQ(back->templateText(), String("template"));

    EXPECT_EQ(saved(*back), first);
}

TEST(CalibrationBlock, NotesNotMarkedAsUtf8AreReadAsAnsiText)
{
    auto qin = describedQin({ { "R", 0, 4 } });
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    calibration->setNotes(L"Notes \u00e9");
    std::vector<std::uint8_t> bytes = saved(*calibration);
    for (const std::uint8_t mark : { 1, 0 }) {
        SCOPED_TRACE(int(mark));
        Calbrin5::LegacySession session;
        ASSERT_TRUE(session.open(Calbrin5::memoryParams(bytes.data(), bytes.size())).ok());
        StoreItem* notes = CBX_getItem(session.root(), TID_NOTES, 0);
        ASSERT_NE(notes, nullptr);
        CBX_setValue(notes, VID_UTF8_ENCODED, &mark, 1);
        StoreOpenParams p {};
        p.flags = CBX_TARGET_MEMORY;
        std::vector<std::uint8_t> file(CBX_saveSize(session.handle(), &p));
        ASSERT_TRUE(session.save(Calbrin5::memoryParams(file.data(), file.size())).ok());
        ICalibration::Messages messages;
        // The two bytes of the UTF-8 e acute are two characters of the ANSI code page.
        EXPECT_EQ(loaded(file, *qin, messages)->notes(), mark ? String(L"Notes \u00e9") : String(L"Notes \u00c3\u00a9"));
    }
}

TEST(CalibrationBlock, EachOutputNameKeepsItsOwnText)
{
    auto qin = describedQin({ { "R", 0, 4 } });
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    calibration->setOutputName("first", "one");
    calibration->setOutputName("second", "two");
    calibration->setOutputName("third", "three");
    ICalibration::Messages messages;
    auto back = loaded(saved(*calibration), *qin, messages);
    EXPECT_EQ(back->outputText("first"), String("one"));
    EXPECT_EQ(back->outputText("second"), String("two"));
    EXPECT_EQ(back->outputText("third"), String("three"));
}

TEST(CalibrationBlock, TemplateReferencesOfOneKindFitSixteenBits)
{
    auto qin = describedQin({ { "Main", 0x1000, 4 } });
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    std::vector<String>& names = calibration->templateReferencesToChange()[9];
    names.assign(65535, String("T"));
    std::vector<std::uint8_t> bytes;
    ICalibration::Messages messages;
    EXPECT_EQ(calibration->saveToBuffer(bytes, messages), SaveOk);
    auto back = loaded(bytes, *qin, messages);
    EXPECT_EQ(back->templateReferences().at(9).size(), 65535u);
    names.emplace_back("one more");
    EXPECT_EQ(calibration->saveToBuffer(bytes, messages), SaveFailed);
}

TEST(CalibrationBlock, TheStoredNameIsTheDescriptionsNameCutToEightBytes)
{
    struct Case
    {
        const char* name;
        const char* stored;
    } cases[] = { { "ECU1", "ECU1" }, { "ABCDEFGH", "ABCDEFGH" }, { "ABCDEFGHI", "ABCDEFGH" }, { "LONGERNAME12", "LONGERNA" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto qin = describedQin({ { "R", 0, 4 } }, c.name);
        vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
        std::vector<std::uint8_t> bytes = saved(*calibration);
        Calbrin5::LegacySession session;
        ASSERT_TRUE(session.open(Calbrin5::memoryParams(bytes.data(), bytes.size())).ok());
        session.setCurrentItem(CBX_getItem(session.root(), TID_ROOT, 0));
        std::string stored;
        ASSERT_TRUE(session.getUtf8(VID_NAME, stored));
        EXPECT_EQ(stored, c.stored);
    }
}

TEST(CalibrationBlock, TheStoredVersionIsFiveBytesOfTheDescriptionsVersion)
{
    struct Case
    {
        const char* version;
        std::string stored;
    } cases[] = { { "v1", std::string("v1\0\0\0", 5) }, { "v1.00", "v1.00" }, { "v1.2345", "v1.23" },
        { "", std::string(5, '\0') } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        auto qin = describedQin({ { "R", 0, 4 } }, "ECU1", c.version);
        vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
        std::vector<std::uint8_t> bytes = saved(*calibration);
        Calbrin5::LegacySession session;
        ASSERT_TRUE(session.open(Calbrin5::memoryParams(bytes.data(), bytes.size())).ok());
        StoreItem* identity = CBX_getItem(session.root(), TID_ROOT, 0);
        ASSERT_EQ(CBX_getValueSize(identity, VID_VERSION), 5u);
        char version[8] = {};
        ASSERT_EQ(CBX_getValue(identity, VID_VERSION, version, 8), 5u);
        EXPECT_EQ(std::string(version, 5), c.stored);
    }
}

TEST(CalibrationBlock, AnIdentityWithoutItsTextIsTheStoredNameAndVersion)
{
    struct Case
    {
        const char* name;
        std::string storedName;
        std::string version; ///< the stored bytes; none stored when empty
        bool found;
        std::string identityVersion;
    } cases[] = {
        { "name and version", "ECU7", std::string("v2.1\0", 5), true, "v2.1" },
        { "a version of five characters", "ECU7", "v2.15", true, "v2.15" },
        { "a version of no characters", "ECU7", std::string(5, '\0'), true, "" },
        { "no version", "ECU7", "", true, "" },
        { "a version only", "", "v3", true, "v3" },
        { "nothing", "", "", false, "" },
        { "only a version of no characters", "", std::string(5, '\0'), false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calbrin5::LegacySession session;
        StoreItem* item = Calbrin5::appendItem(session.root(), TID_ROOT);
        if (!c.storedName.empty())
            CBX_setUtf8(item, VID_NAME, c.storedName.c_str());
        if (!c.version.empty())
            CBX_setValue(item, VID_VERSION, c.version.data(), std::uint32_t(c.version.size()));
        EcuIdentity identity;
        EXPECT_EQ(readStoredIdentity(session.root(), identity), c.found);
        EXPECT_EQ(identity.text("Name"), c.storedName);
        EXPECT_EQ(identity.text("Version"), c.identityVersion);
    }
    EcuIdentity none;
    Calbrin5::LegacySession empty;
    EXPECT_FALSE(readStoredIdentity(empty.root(), none)) << "no identity item";
}

/// A stored block of the description's identity with one region item per entry, each holding
/// the listed children (type and bytes).
std::vector<std::uint8_t> blockOfRegions(
    const Qin& qin, const std::vector<std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>>>& regions)
{
    Calbrin5::LegacySession session;
    StoreItem* root = session.root();
    StoreItem* identity = Calbrin5::appendItem(root, TID_ROOT);
    CBX_setUtf8(identity, VID_LONG_VARSTR, qin.identity.toJsonText().c_str());
    for (const auto& children : regions) {
        StoreItem* region = Calbrin5::appendItem(root, TID_REGION);
        for (const auto& [tid, block] : children) {
            StoreDataDescriptor d {};
            d.flags = 8;
            d.size = block.size();
            d.data = block.data();
            CBX_insertData(Calbrin5::appendItem(region, tid), &d, 0);
        }
    }
    StoreOpenParams p {};
    p.flags = CBX_TARGET_MEMORY;
    std::vector<std::uint8_t> file(CBX_saveSize(session.handle(), &p));
    EXPECT_TRUE(session.save(Calbrin5::memoryParams(file.data(), file.size())).ok());
    return file;
}

TEST(CalibrationBlock, ARegionsDataItemIsReadOnlyWhenItHoldsData)
{
    // An empty data block is read (and is the wrong size); a data item with only a size is not.
    auto qin = describedQin({ { "R", 0, 4 } });
    const std::string warning = "Size of region #0 in calibration file does not match size defined in QIN.";
    const struct
    {
        const char* name;
        bool emptyData;
        std::vector<std::string> warnings;
    } cases[] = {
        { "empty data", true, { warning } },
        { "a size and no data", false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calbrin5::LegacySession session;
        StoreItem* identity = Calbrin5::appendItem(session.root(), TID_ROOT);
        CBX_setUtf8(identity, VID_LONG_VARSTR, qin->identity.toJsonText().c_str());
        StoreItem* data = Calbrin5::appendItem(Calbrin5::appendItem(session.root(), TID_REGION), TID_DATA);
        if (c.emptyData) {
            StoreDataDescriptor d {};
            d.flags = 8;
            d.data = "";
            CBX_insertData(data, &d, 0);
        } else {
            const std::uint32_t size = 3;
            CBX_setValue(data, VID_DATA_SIZE, &size, sizeof size);
        }
        StoreOpenParams p {};
        p.flags = CBX_TARGET_MEMORY;
        std::vector<std::uint8_t> file(CBX_saveSize(session.handle(), &p));
        ASSERT_TRUE(session.save(Calbrin5::memoryParams(file.data(), file.size())).ok());
        ICalibration::Messages messages;
        auto back = loaded(file, *qin, messages);
        std::vector<std::string> warnings;
        for (const String& m : messages)
            warnings.push_back(vork::toUtf8(m));
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(back->regionBytes(0), std::vector<std::uint8_t>(4, 0));
    }
}

TEST(CalibrationBlock, StateWhenNoFlags)
{
    // A block whose region has only TID_STATE takes its flags from it.
    auto qin = describedQin({ { "R", 0, 4 } });
    const std::vector<std::uint8_t> bytes { 1, 2, 3, 4 };
    const std::vector<std::uint8_t> file = blockOfRegions(*qin, { { { TID_DATA, bytes }, { TID_STATE, { 0, 5, 0, 0 } } } });
    ICalibration::Messages messages;
    auto back = loaded(file, *qin, messages);
    EXPECT_EQ(back->regionBytes(0), bytes);
    EXPECT_EQ(back->regionFlagBytes(0)[1], 5);
}

TEST(CalibrationBlock, RegionsTheBlockLacksKeepTheirImage)
{
    // The description has two regions, the block only the first: the second is not read from it.
    auto qin = describedQin({ { "R", 0, 4 }, { "S", 0x100, 4 } });
    vork::RefCountedGuardedPtr<Calibration> fresh(new Calibration(*qin));
    const std::vector<std::uint8_t> bytes { 1, 2, 3, 4 };
    const std::vector<std::uint8_t> file = blockOfRegions(*qin, { { { TID_DATA, bytes }, { TID_FLAGS, { 7, 7, 7, 7 } } } });
    ICalibration::Messages messages;
    auto back = loaded(file, *qin, messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(back->regionBytes(0), bytes);
    EXPECT_EQ(back->regionFlagBytes(0), std::vector<std::uint8_t>(4, 7));
    bool inRegion = false;
    EXPECT_EQ(back->referenceRawAt2({ 0, 4, 0 }, &inRegion), EcuRaw(0x04030201, 4)) << "the bytes as loaded";
    EXPECT_TRUE(inRegion);
    EXPECT_EQ(back->regionBytes(1), fresh->regionBytes(1));
    EXPECT_EQ(back->regionFlagBytes(1), fresh->regionFlagBytes(1));
}

TEST(CalibrationBlock, ARegionTheCalibrationDoesNotKeepIsNeitherReadNorWritten)
{
    // Write mode 5: the block's data for the second region is passed over, and a save leaves the
    // region's item without data or flags.
    auto qin = describedQin({ { "R", 0, 4 }, { "S", 0x100, 4 } });
    qin->regionAt(1)->writeMode = 5;
    const std::vector<std::uint8_t> bytes { 1, 2, 3, 4 };
    const std::vector<std::uint8_t> file = blockOfRegions(*qin,
        { { { TID_DATA, bytes }, { TID_FLAGS, { 7, 7, 7, 7 } } },
            { { TID_DATA, { 9, 9, 9, 9 } }, { TID_FLAGS, { 7, 7, 7, 7 } } } });
    ICalibration::Messages messages;
    auto back = loaded(file, *qin, messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(back->regionBytes(0), bytes);
    EXPECT_EQ(back->regionBytes(1), std::vector<std::uint8_t>(4, 0));
    EXPECT_EQ(back->referenceBytes(1), std::vector<std::uint8_t>(4, 0));
    EXPECT_EQ(back->regionFlagBytes(1), std::vector<std::uint8_t>(4, 0));

    // Bytes written while the region was kept are not saved once it is not.
    qin->regionAt(1)->writeMode = 0;
    const std::uint8_t nines[] = { 9, 9, 9, 9 };
    ASSERT_TRUE(back->writeBytes({ 0x100, 4, 0 }, nines, 127));
    qin->regionAt(1)->writeMode = 5;
    const std::vector<std::uint8_t> file2 = saved(*back);
    qin->regionAt(1)->writeMode = 0;
    auto again = loaded(file2, *qin, messages);
    EXPECT_EQ(again->regionBytes(0), bytes);
    EXPECT_EQ(again->regionBytes(1), std::vector<std::uint8_t>(4, 0));
    EXPECT_TRUE(messages.empty());
}

TEST(CalibrationBlock, HeaderErrors)
{
    auto qin = describedQin({ { "R", 0, 4 } }, "ABCDEFGH", "v1.00");
    auto other = describedQin({ { "R", 0, 4 } }, "OTHER", "v1.00");
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*other));
    const std::vector<std::uint8_t> otherBlock = saved(*calibration);
    auto bytes = [](const char* text, std::size_t n) { return std::vector<std::uint8_t>(text, text + n); };
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> block;
        std::string expected;
    } cases[] = {
        { "8 bytes", bytes("ABCDEFGH", 8),
            "bad: Failed to read file - size is too small to be a valid calibration file: buffer" },
        { "empty", {}, "bad: Failed to read file - size is too small to be a valid calibration file: buffer" },
        { "store form of another description", otherBlock, "incorrect: Incorrect calibration type." },
        { "store magic and nothing else", bytes("CALBRIN v1.0", 12),
            "bad: Failed to read calbrin name / version from \"buffer\"" },
        { "old style, matching", bytes("ABCDEFGHv1.00 and more", 22),
            "bad: Failed to load calibration: \"buffer\"" },
        { "old style, other name", bytes("ABCDEFGXv1.00 and more", 22), "incorrect: Incorrect calibration type." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ICalibration::Messages messages;
        EXPECT_EQ(messageOf([&] { loaded(c.block, *qin, messages); }), c.expected);
    }
}

TEST(CalibrationBlock, ShortOldStyleHeaders)
{
    // 9 to 12 bytes hold fewer than 5 version bytes: the version is what is there.
    struct Case
    {
        const char* name;
        std::size_t length;
        const char* version;
    } cases[] = {
        { "9 bytes", 9, "v" },
        { "11 bytes", 11, "v1." },
        { "12 bytes", 12, "v1.0" },
        { "13 bytes", 13, "v1.00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly the block's bytes on the heap, so a read past them is caught by the sanitizers.
        std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[c.length]);
        std::memcpy(block.get(), "ABCDEFGHv1.00", c.length);
        CalibrationBlock reader(block.get(), c.length);
        EXPECT_FALSE(reader.isStoreForm());
        EXPECT_EQ(reader.identity().text("Name"), "ABCDEFGH");
        EXPECT_EQ(reader.identity().text("Version"), c.version);
        EXPECT_EQ(reader.header().size(), c.length);
    }
    // The header is the first 256 bytes of a longer block.
    std::vector<std::uint8_t> longer(300, 0x5A);
    std::memcpy(longer.data(), "ABCDEFGHv1.00", 13);
    const CalibrationBlock reader(longer.data(), longer.size());
    EXPECT_EQ(reader.header(), std::vector<std::uint8_t>(longer.begin(), longer.begin() + 256));
}

TEST(CalibrationBlock, RegionSizeMismatch)
{
    auto writer = describedQin({ { "R", 0, 20 } });
    vork::RefCountedGuardedPtr<Calibration> source(new Calibration(*writer));
    std::vector<std::uint8_t> data(20);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i + 1);
    source->writeBytes({ 0, 20, 0 }, data.data(), 0);
    const std::vector<std::uint8_t> block = saved(*source);
    struct Case
    {
        const char* name;
        std::uint32_t size;
        const char* regionName;
        std::vector<std::string> warnings;
    } cases[] = {
        { "10 bytes too long", 10, "R", { "Size of region #0 in calibration file does not match size defined in QIN." } },
        { "shorter block fills the start", 24, "R",
            { "Size of region #0 in calibration file does not match size defined in QIN." } },
        { "same size", 20, "R", {} },
        { "other name", 20, "Q", { "Region name mismatch (R vs Q)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = describedQin({ { c.regionName, 0, c.size } });
        ICalibration::Messages messages;
        auto back = loaded(block, *reader, messages);
        std::vector<std::string> warnings;
        for (const String& m : messages)
            warnings.push_back(vork::toUtf8(m));
        EXPECT_EQ(warnings, c.warnings);
        std::vector<std::uint8_t> expected(c.size, 0);
        std::copy_n(data.begin(), std::min<std::size_t>(c.size, 20), expected.begin());
        EXPECT_EQ(back->regionBytes(0), expected);
    }
}

TEST(CalibrationBlock, LogMapData)
{
    auto build = [](std::uint32_t firstY, std::uint32_t secondY) {
        auto qin = describedQin({ { "R", 0, 4 } });
        for (auto [name, y] : { std::pair { "L0", firstY }, std::pair { "L1", secondY } }) {
            auto map = std::make_unique<Map>(nullptr, String(std::string("M-") + name));
            map->xAxis().count = 2;
            map->yAxis().count = y;
            const auto index = static_cast<std::int32_t>(qin->mapCount());
            qin->addMap(std::move(map));
            LogMap& logMap = qin->addLogMap(std::make_unique<LogMap>(nullptr, String(name)));
            logMap.mapBaseIndex = index;
        }
        return qin;
    };
    auto writer = build(3, 2);
    vork::RefCountedGuardedPtr<Calibration> source(new Calibration(*writer));
    source->setLogMapCell(writer->logMapAt(0), 1, 2, 11.0f, 0.5f, 1);
    source->setLogMapCell(writer->logMapAt(1), 1, 1, 22.0f, 0.5f, 1);
    const std::vector<std::uint8_t> block = saved(*source);

    const char* sizeWarning
        = "Size of log map in calibration file does not match size defined in QIN.  Loading of log map data aborted.";
    struct Case
    {
        const char* name;
        std::uint32_t firstY, secondY;
        float first, second;
        std::size_t warnings;
    } cases[] = {
        { "both fit", 3, 2, 11.0f, 22.0f, 0 },
        { "first wrong aborts both", 4, 2, 0.0f, 0.0f, 1 },
        { "second wrong keeps the first", 3, 3, 11.0f, 0.0f, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = build(c.firstY, c.secondY);
        ICalibration::Messages messages;
        auto back = loaded(block, *reader, messages);
        ASSERT_EQ(messages.size(), c.warnings);
        if (c.warnings)
            EXPECT_EQ(vork::toUtf8(messages[0]), sizeWarning);
        float value = -1;
        ASSERT_TRUE(back->logMapCell(reader->logMapAt(0), 1, 2, &value, nullptr, nullptr));
        EXPECT_EQ(value, c.first);
        ASSERT_TRUE(back->logMapCell(reader->logMapAt(1), 1, 1, &value, nullptr, nullptr));
        EXPECT_EQ(value, c.second);
    }
}

TEST(CalibrationBlock, LogMapStateOfAnotherSizeAbortsTheLogMaps)
{
    // A 2 x 3 log map with a mod map over a 2-byte log parameter.
    auto qin = describedQin({ { "R", 0, 4 } });
    auto parameter = std::make_unique<Parameter>(nullptr, String("P"));
    parameter->dataRef() = { 0x10, 2, 0 };
    qin->addChannel(std::move(parameter));
    auto map = std::make_unique<Map>(nullptr, String("M"));
    map->xAxis().count = 2;
    map->yAxis().count = 3;
    qin->addMap(std::move(map));
    LogMap& logMap = qin->addLogMap(std::make_unique<LogMap>(nullptr, String("L")));
    logMap.logParamIndex = 0;
    logMap.useModMap = true;
    vork::RefCountedGuardedPtr<Calibration> source(new Calibration(*qin));
    source->setLogMapCell(qin->logMapAt(0), 1, 2, 11.0f, 0.5f, 1);
    const std::vector<std::uint8_t> block = saved(*source);
    const char* stateWarning = "Size of log map state data in calibration file does not match size defined in QIN.  "
                               "Loading of log map data aborted.";
    const char* modWarning = "Size of log map mod map data in calibration file does not match size defined in QIN.  "
                             "Loading of log map data aborted.";
    const struct
    {
        const char* name;
        bool inModMap;
        std::size_t stored;
        const char* warning; // null: none
    } cases[] = {
        { "state of six cells", false, 6, nullptr },
        { "state one short", false, 5, stateWarning },
        { "state one over", false, 7, stateWarning },
        { "mod values of six cells", true, 24, nullptr },
        { "mod values one byte short", true, 23, modWarning },
        { "mod values one cell over", true, 28, modWarning },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = block;
        Calbrin5::LegacySession session;
        ASSERT_TRUE(session.open(Calbrin5::memoryParams(bytes.data(), bytes.size())).ok());
        StoreItem* log = CBX_getItem(session.root(), TID_LOG, 0);
        StoreItem* state = CBX_getItem(c.inModMap ? CBX_getItem(log, TID_MOD_MAP, 0) : log, TID_STATE, 0);
        ASSERT_NE(state, nullptr);
        const std::vector<std::uint8_t> values(c.stored, 1);
        StoreDataDescriptor d {};
        d.flags = 8;
        d.size = std::uint32_t(values.size());
        d.data = values.data();
        CBX_insertData(state, &d, 0);
        StoreOpenParams p {};
        p.flags = CBX_TARGET_MEMORY;
        std::vector<std::uint8_t> file(CBX_saveSize(session.handle(), &p));
        ASSERT_TRUE(session.save(Calbrin5::memoryParams(file.data(), file.size())).ok());
        ICalibration::Messages messages;
        auto back = loaded(file, *qin, messages);
        if (!c.warning) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(vork::toUtf8(messages[0]), c.warning);
        }
    }
}

// A log map's target data without its stored type is taken as of the type its values have, for
// an unsigned and a signed log parameter alike.
TEST(CalibrationBlock, LogMapTargetDataWithoutATypeIsTakenAsTheValuesType)
{
    for (const bool isSigned : { false, true }) {
        SCOPED_TRACE(isSigned);
        auto qin = describedQin({ { "R", 0, 4 } });
        auto parameter = std::make_unique<Parameter>(nullptr, String("P"));
        parameter->dataRef() = { 0x10, 2, 0 };
        parameter->setSigned(isSigned);
        qin->addChannel(std::move(parameter));
        auto map = std::make_unique<Map>(nullptr, String("M"));
        map->xAxis().count = 2;
        map->yAxis().count = 3;
        qin->addMap(std::move(map));
        LogMap& logMap = qin->addLogMap(std::make_unique<LogMap>(nullptr, String("L")));
        logMap.logParamIndex = 0;
        logMap.useModMap = true;
        vork::RefCountedGuardedPtr<Calibration> source(new Calibration(*qin));
        source->setLogMapCell(qin->logMapAt(0), 1, 2, 11.0f, 0.5f, 1);
        std::vector<std::uint8_t> bytes = saved(*source);
        Calbrin5::LegacySession session;
        ASSERT_TRUE(session.open(Calbrin5::memoryParams(bytes.data(), bytes.size())).ok());
        StoreItem* log = CBX_getItem(session.root(), TID_LOG, 0);
        StoreItem* target = CBX_getItem(CBX_getItem(log, TID_MOD_MAP, 0), TID_DATA, 0);
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(CBX_deleteValue(target, VID_DATA_TYPE), 0);
        StoreOpenParams p {};
        p.flags = CBX_TARGET_MEMORY;
        std::vector<std::uint8_t> file(CBX_saveSize(session.handle(), &p));
        ASSERT_TRUE(session.save(Calbrin5::memoryParams(file.data(), file.size())).ok());
        ICalibration::Messages messages;
        auto back = loaded(file, *qin, messages);
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : vork::toUtf8(messages[0]));
        EXPECT_EQ(saved(*back), saved(*source)) << "the log map's data came back whole";
    }
}

TEST(CalibrationBlock, UnknownLogMapBecomesOwned)
{
    auto writer = describedQin({});
    auto map = std::make_unique<Map>(nullptr, String("M"));
    map->xAxis().count = 1;
    map->yAxis().count = 2;
    writer->addMap(std::move(map));
    writer->addLogMap(std::make_unique<LogMap>(nullptr, String("Learned")));
    vork::RefCountedGuardedPtr<Calibration> source(new Calibration(*writer));
    const std::vector<std::uint8_t> block = saved(*source);

    auto reader = describedQin({});
    auto readerMap = std::make_unique<Map>(nullptr, String("M"));
    readerMap->xAxis().count = 1;
    readerMap->yAxis().count = 2;
    reader->addMap(std::move(readerMap));
    ICalibration::Messages messages;
    auto back = loaded(block, *reader, messages);
    ASSERT_EQ(back->ownedLogMaps().size(), 1u);
    EXPECT_EQ(back->ownedLogMaps()[0]->name(nullptr), String("Learned"));
    EXPECT_EQ(back->ownedLogMaps()[0]->mapBaseIndex, 0);
    EXPECT_EQ(back->ownedLogMaps()[0]->uuid, writer->logMapAt(0)->uuid);
    // Saved again, the owned log map goes with it.
    EXPECT_EQ(saved(*back).size(), block.size());
}

TEST(CalibrationBlock, ALogMapAddedBackTakesTheDataKeptForIt)
{
    // A calibration keeps the data of a log map its description no longer has; when the
    // description has it again (the same identity, or the same name) over a map of the same
    // shape, the kept data is its data.
    auto withMaps = [](const char* logMap, std::uint32_t secondX) {
        auto qin = describedQin({});
        for (std::uint32_t x : { 2u, secondX }) {
            auto map = std::make_unique<Map>(nullptr, String(x == 2 ? "M" : "N"));
            map->xAxis().count = x;
            map->yAxis().count = 3;
            qin->addMap(std::move(map));
        }
        if (logMap)
            qin->addLogMap(std::make_unique<LogMap>(nullptr, String(logMap)));
        return qin;
    };
    auto writer = withMaps("Learned", 4);
    vork::RefCountedGuardedPtr<Calibration> source(new Calibration(*writer));
    ASSERT_TRUE(source->setLogMapCell(writer->logMapAt(0), 1, 2, 7.5f, 1.0f, 0));
    const std::vector<std::uint8_t> block = saved(*source);

    struct Case
    {
        const char* name;
        const char* logMap;
        bool sameIdentity;
        std::int32_t base;
        float value;
    } cases[] = {
        { "the same identity", "Renamed", true, 0, 7.5f },
        { "the same name", "Learned", false, 0, 7.5f },
        { "the same name over a map of another shape", "Learned", false, 1, 0.0f },
        { "another name", "Other", false, 0, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = withMaps(nullptr, 3);
        ICalibration::Messages messages;
        auto back = loaded(block, *reader, messages);
        ASSERT_EQ(back->ownedLogMaps().size(), 1u);
        auto added = std::make_unique<LogMap>(nullptr, String(c.logMap));
        if (c.sameIdentity)
            added->uuid = writer->logMapAt(0)->uuid;
        added->mapBaseIndex = c.base;
        LogMap& map = reader->addLogMap(std::move(added));
        float value = -1;
        ASSERT_TRUE(back->logMapCell(&map, 1, 2, &value, nullptr, nullptr));
        EXPECT_EQ(value, c.value);
    }
}

TEST(CalibrationBlock, AModMapKeepsItsTargetsAndModValues)
{
    // A 2 x 3 log map over a log parameter of paramSize bytes.
    auto build = [](bool useModMap, std::uint32_t paramSize, bool paramSigned) {
        auto qin = describedQin({});
        auto parameter = std::make_unique<Parameter>(nullptr, String("P"));
        parameter->dataRef() = { 0x10, paramSize, 0 };
        parameter->setSigned(paramSigned);
        qin->addChannel(std::move(parameter));
        auto map = std::make_unique<Map>(nullptr, String("M"));
        map->xAxis().count = 2;
        map->yAxis().count = 3;
        qin->addMap(std::move(map));
        LogMap& logMap = qin->addLogMap(std::make_unique<LogMap>(nullptr, String("L")));
        logMap.logParamIndex = 0;
        logMap.useModMap = useModMap;
        return qin;
    };
    auto writer = build(true, 2, false);
    vork::RefCountedGuardedPtr<Calibration> source(new Calibration(*writer));
    const LogMap* written = writer->logMapAt(0);
    ASSERT_TRUE(source->setLogMapCell(written, 1, 2, 4.5f, 1.0f, 3));
    ASSERT_TRUE(source->setLogMapTargetRaw(written, 1, 2, vork::Number::fromUnsigned(321, vork::Number::U16)));
    ASSERT_TRUE(source->setLogMapModValue(written, 0, 1, -7));
    const std::vector<std::uint8_t> block = saved(*source);

    const char* sizeWarning = "Size of log map target data in calibration file does not match size defined in "
                              "QIN.  Loading of log map data aborted.";
    const char* typeWarning = "Type of log map target data in calibration file does not match type defined in "
                              "QIN.  Loading of log map data aborted.";
    struct Case
    {
        const char* name;
        bool useModMap;
        std::uint32_t paramSize;
        bool paramSigned;
        std::vector<std::string> warnings;
        double target;
        std::int32_t mod;
    } cases[] = {
        { "the same description", true, 2, false, {}, 321, -7 },
        { "a description without the mod map", false, 2, false, {}, 0, 0 },
        { "targets of another size", true, 4, false, { sizeWarning }, 0, 0 },
        { "targets of another type", true, 2, true, { typeWarning }, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = build(c.useModMap, c.paramSize, c.paramSigned);
        ICalibration::Messages messages;
        auto back = loaded(block, *reader, messages);
        std::vector<std::string> warnings;
        for (const String& m : messages)
            warnings.push_back(vork::toUtf8(m));
        EXPECT_EQ(warnings, c.warnings);
        const LogMap* map = reader->logMapAt(0);
        float value = -1;
        ASSERT_TRUE(back->logMapCell(map, 1, 2, &value, nullptr, nullptr));
        EXPECT_EQ(value, 4.5f) << "the cells come before the mod map";
        vork::Number target;
        ASSERT_TRUE(back->logMapTargetRaw(map, 1, 2, target));
        EXPECT_EQ(target.toDouble(), c.target);
        std::int32_t mod = 99;
        ASSERT_TRUE(back->logMapModValue(map, 0, 1, mod));
        EXPECT_EQ(mod, c.mod);
    }
}

TEST(CalibrationBlock, SaveToFile)
{
    auto qin = describedQin({ { "R", 0, 4 } });
    vork::RefCountedGuardedPtr<Calibration> calibration(new Calibration(*qin));
    const auto folder = std::filesystem::temp_directory_path() / ("ecu-cal-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "unit.cal";
    ICalibration::Messages messages;
    EXPECT_EQ(calibration->saveToFile("relative.cal", messages), SaveNotAbsolute);
    EXPECT_EQ(calibration->saveToFile(String(path.wstring()), messages), SaveOk);
    const auto size = std::filesystem::file_size(path);
    EXPECT_EQ(size, saved(*calibration).size());
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(calibration->saveToFile(String(path.wstring()), messages), SaveReadOnly);
    EXPECT_EQ(std::filesystem::file_size(path), size);
    std::filesystem::remove_all(folder);
}

} // namespace
