#include "trelliq/logdata/stf_ecu.h"

#include <gtest/gtest.h>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/stf_file.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "setupvocab/vocabulary.h"
#include "vork/crypto/blowfish.h"
#include "vork/crypto/compression.h"

namespace {

using namespace zdm::stf;
using stf_test::child;

const std::string kTestKey = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";

/// Sets the process's calibration key for one test and removes it afterwards.
struct KeySetting
{
    explicit KeySetting(const std::string& key) { setCalibrationKey(key); }
    ~KeySetting() { setCalibrationKey({}); }
};

/// An installed description for the tests: objects given by the test, calibrations recorded.
class TestDescription : public EcuDescriptionLink
{
public:
    std::vector<EcuObjectInfo> list;
    std::vector<std::uint8_t> attached;
    bool refuse = false;

    bool attachCalibration(const std::vector<std::uint8_t>& bytes, vork::String& error) override
    {
        if (refuse) {
            error = "not a calibration of this ECU";
            return false;
        }
        attached = bytes;
        return true;
    }
    std::vector<EcuObjectInfo> objects() override { return list; }
};

/// Registers a resolver that answers the description for the ECU named "M1".
struct ResolverSetting
{
    std::shared_ptr<TestDescription> description = std::make_shared<TestDescription>();
    int asked = 0;
    ResolverSetting()
    {
        setEcuResolver([this](const vorkcom::EcuIdentity& identity) -> EcuDescriptionLinkPtr {
            ++asked;
            return vorkcom::nameOf(identity) == "M1" ? description : nullptr;
        });
    }
    ~ResolverSetting() { setEcuResolver({}); }
};

/// Compressed and enciphered as logs keep a calibration.
std::vector<std::uint8_t> encipher(const std::vector<std::uint8_t>& plain, const std::string& key)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(vork::deflateBuffer(plain.data(), plain.size(), bytes));
    bytes.resize((bytes.size() + 7) / 8 * 8, 0);
    vork::Blowfish(key.data(), key.size()).encrypt(bytes.data(), bytes.size());
    return bytes;
}

void storeRegion(StoreSession* session, const std::vector<std::uint8_t>& data, std::uint32_t statedSize)
{
    StoreItem* region = child(CBX_getRoot(session), TID_REGION);
    CBX_setValue(region, VID_DATA_SIZE, &statedSize, 4);
    stf_test::insertData(region, data);
    CBX_setValue(region, VID_DATA_SIZE, &statedSize, 4);
}

TEST(EcuAddress, WordsAndParamTexts)
{
    struct WordCase
    {
        std::uint16_t word;
        std::uint32_t offset;
        std::uint8_t kind;
    };
    for (const WordCase& c : { WordCase { 0, 0, 0 }, WordCase { 0x0010, 0x10, 1 }, WordCase { 0x2005, 5, 2 },
             WordCase { 0x7EFF, 0x1EFF, 2 }, WordCase { 0x7F05, 5, 65 }, WordCase { 0xFFFF, 0xFF, 65 } }) {
        SCOPED_TRACE(c.word);
        const EcuAddress a = EcuAddress::fromWord(c.word);
        EXPECT_EQ(a.offset, c.offset);
        EXPECT_EQ(a.kind, c.kind);
    }

    struct TextCase
    {
        const char* text;
        bool ok;
        std::uint32_t offset;
        std::uint8_t kind;
        std::uint32_t start;
        std::uint32_t length;
    };
    const TextCase cases[] = {
        { "12345678", true, 3430008, 2, 3430008, 2 },
        { "230010", true, 0x10, 11, 0x10, 3 },
        { "05001234", true, 0x1234, 5, 0x1234, 8 },
        { "07000000", true, 0, 7, 0, 32 },
        { "2005", true, 5, 2, 5, 2 },
        { "7F05", true, 5, 65, 0xFFFFFFFFu, 1 },
        { "0000", false, 0, 0, 0, 0 }, // kind without a size
        { "08000001", false, 0, 0, 0, 0 },
        { "12345", false, 0, 0, 0, 0 },
        { "", false, 0, 0, 0, 0 },
        { "12G4", false, 0, 0, 0, 0 },
        // Each end of the three digit ranges, and the characters just outside them.
        { "23A9F0", true, 0xA9F0, 11, 0xA9F0, 3 },
        { "23a9f0", true, 0xA9F0, 11, 0xA9F0, 3 },
        { "23F0A9", true, 0xF0A9, 11, 0xF0A9, 3 },
        { "23f0a9", true, 0xF0A9, 11, 0xF0A9, 3 },
        { "23@000", false, 0, 0, 0, 0 },
        { "23g000", false, 0, 0, 0, 0 },
        { "23`000", false, 0, 0, 0, 0 },
        { "23/000", false, 0, 0, 0, 0 },
        { "23:000", false, 0, 0, 0, 0 },
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EcuAddress a;
        ASSERT_EQ(EcuAddress::fromParamText(c.text, a), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(a.offset, c.offset);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.range().start, c.start);
        EXPECT_EQ(a.range().length, c.length);
        EXPECT_EQ(a.range().page, 0u);
    }
}

TEST(EcuAddress, RangesOverlap)
{
    using R = EcuAddress::Range;
    struct Case
    {
        const char* name;
        R a;
        R b;
        bool overlap;
    };
    const Case cases[] = {
        { "same", { 10, 2, 0 }, { 10, 2, 0 }, true },
        { "last byte", { 10, 4, 0 }, { 13, 1, 0 }, true },
        { "next byte", { 10, 4, 0 }, { 14, 1, 0 }, false },
        { "other page", { 10, 4, 1 }, { 10, 4, 0 }, false },
        { "empty", { 10, 0, 0 }, { 10, 4, 0 }, false },
        { "empty inside another", { 12, 0, 0 }, { 10, 4, 0 }, false },
        { "no place", { 0xFFFFFFFFu, 1, 0 }, { 0xFFFFFFFFu, 1, 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rangesOverlap(c.a, c.b), c.overlap);
        EXPECT_EQ(rangesOverlap(c.b, c.a), c.overlap);
    }
}

TEST(EcuIdentityOfLog, JsonOrTheOlderPair)
{
    SessionRef session(CBX_newSession());
    StoreItem* root = CBX_getRoot(session.get());

    StoreItem* json = child(root, TID_ECU_NAME);
    CBX_setUtf8(json, VID_LONG_VARSTR, R"({"Name":"M1","Version":"2.1"})");
    const vorkcom::EcuIdentity fromJson = readEcuIdentity(json);
    EXPECT_EQ(fromJson.size(), 2u);
    EXPECT_EQ(fromJson.text("Name"), "M1");
    EXPECT_EQ(fromJson.text("Version"), "2.1");

    struct Case
    {
        const char* name;
        const char* json; ///< null: no VID_LONG_VARSTR
        std::string version;
        const char* expectedVersion;
    };
    const Case cases[] = {
        { "older pair", nullptr, std::string("2.10", 4), "2.10" },
        { "cut at five bytes", nullptr, "2.10.77", "2.10." },
        { "cut at a zero", nullptr, std::string("2\0" "99", 4), "2" },
        { "ANSI text", nullptr, "v\xE9", "v\xC3\xA9" },
        { "not a JSON object", "[1,2]", "3.0", "3.0" },
        { "broken JSON", "{\"Name\":", "3.1", "3.1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreItem* item = child(root, TID_ECU_NAME);
        if (c.json)
            CBX_setUtf8(item, VID_LONG_VARSTR, c.json);
        CBX_setUtf8(item, VID_NAME, "M1");
        CBX_setValue(item, VID_VERSION, c.version.data(), static_cast<std::uint32_t>(c.version.size()));
        const vorkcom::EcuIdentity identity = readEcuIdentity(item);
        EXPECT_EQ(identity.toJsonText(),
            std::string(R"({"Name":"M1","Version":")") + c.expectedVersion + R"(","DefinitionType":"qin"})");
    }
    EXPECT_TRUE(readEcuIdentity(nullptr).empty());
}

TEST(EcuCalibrationOfLog, StoredCalibrationIsDecipheredAndAttached)
{
    const std::vector<std::uint8_t> calibration { 'C', 'A', 'L', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    const std::vector<std::uint8_t> stored = encipher(calibration, kTestKey);
    const auto size = static_cast<std::uint32_t>(stored.size());

    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> data; ///< empty: no TID_REGION
        std::uint32_t statedSize;
        std::string key;
        bool refuse;
        bool loaded;
        const char* error;
    };
    const Case cases[] = {
        { "loads", stored, size, kTestKey, false, true, "" },
        { "no calibration in the log", {}, 0, kTestKey, false, false, "" },
        { "no key set", stored, size, "", false, false, "No key is set for the calibration data kept in logs." },
        { "wrong key", stored, size, "{00000000-0000-0000-0000-000000000000}", false, false,
            "The calibration data in the log is damaged." },
        { "twelve bytes", std::vector<std::uint8_t>(12, 7), 12, kTestKey, false, false, "Incorrect buffer length" },
        { "description refuses", stored, size, kTestKey, true, false, "not a calibration of this ECU" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeySetting key(c.key);
        SessionRef session(CBX_newSession());
        if (!c.data.empty())
            storeRegion(session.get(), c.data, c.statedSize);
        TestDescription description;
        description.refuse = c.refuse;
        vork::String error = "stale";
        EXPECT_EQ(loadStoredCalibration(session.get(), description, error), c.loaded);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(description.attached, c.loaded ? calibration : std::vector<std::uint8_t>());
    }
}

/// A model-25 log of an ECU with a Param output at 0x345678 (kind 2: two bytes).
struct EcuLog
{
    SessionRef session { CBX_newSession() };
    StoreItem* root = CBX_getRoot(session.get());
    StoreItem* log = child(root, 25);

    EcuLog(const char* identityJson, const char* paramName = "Param_0x12345678")
    {
        std::int32_t runTime = 1000;
        CBX_setValue(log, VID_RUNTIME, &runTime, 4);
        const std::uint8_t one = 1;
        CBX_setValue(log, VID_IS_ECU_LOG, &one, 1);
        if (identityJson)
            CBX_setUtf8(child(log, TID_ECU_NAME), VID_LONG_VARSTR, identityJson);
        StoreItem* source = child(log, TID_SOURCE);
        CBX_setUtf8(source, VID_NAME, "Raw");
        StoreItem* param = child(log, TID_OUTPUT);
        CBX_setUtf8(param, VID_NAME, paramName);
        CBX_createReference(param, 1, VID_NAME, source);
    }
};

EcuObjectInfo object(const char* name, std::uint32_t start, std::uint32_t length, std::uint32_t page = 0)
{
    EcuObjectInfo info;
    info.name = name;
    info.unit = "rpm";
    info.range = { start, length, page };
    info.sensor.name = name;
    info.sensor.numberType = 2;
    return info;
}

TEST(EcuLinkOfLog, ParamOutputsBecomeTheDescriptionsObjects)
{
    KeySetting key(kTestKey);
    ResolverSetting resolver;
    resolver.description->list = {
        object("Boost", 3430008, 2),
        object("Before", 3430000, 8), // ends just before
        object("Lambda", 3430009, 4), // overlaps the second byte
        object("Elsewhere", 3430008, 2, 1), // other page
    };
    EcuLog written(R"({"Name":"M1","Version":"2.1"})");
    const std::vector<std::uint8_t> data = encipher({ 1, 2, 3 }, kTestKey);
    storeRegion(written.session.get(), data, static_cast<std::uint32_t>(data.size()));

    File file;
    ASSERT_TRUE(file.attachSession(written.session.get()));
    ASSERT_TRUE(file.loadLog());
    EXPECT_EQ(file.ecuIdentity.text("Name"), "M1");
    EXPECT_EQ(file.ecuDescription, resolver.description);
    EXPECT_TRUE(file.hasEcuCalibration) << file.ecuCalibrationError;
    EXPECT_EQ(resolver.description->attached, (std::vector<std::uint8_t> { 1, 2, 3 }));
    // An ECU log with an empty logger name takes name and version from the identity.
    EXPECT_EQ(file.metadata->loggerName(), "M1");
    EXPECT_EQ(file.metadata->loggerVersion(), "2.1");
    EXPECT_EQ(file.metadata->value("notes/main/logger/type"), "Ekton") << "an ECU log names its logger model";

    ASSERT_EQ(file.outputs.size(), 3u);
    Output& param = *file.outputs[0];
    EXPECT_FALSE(param.info()->hasFlag(1u << 14));
    EXPECT_FALSE(param.info()->sensor);
    const char* names[] = { "Boost", "Lambda" };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        Output& generated = *file.outputs[i + 1];
        EXPECT_EQ(generated.info()->name, names[i]);
        EXPECT_TRUE(generated.info()->hasFlag(1u << 14));
        EXPECT_EQ(generated.info()->flags, param.info()->flags | (1u << 14)) << "the Param's flags, shown";
        EXPECT_EQ(generated.input(), &param);
        EXPECT_EQ(generated.info()->parent().get(), param.info().get());
        EXPECT_EQ(generated.info()->bookmark, -1);
        EXPECT_NE(generated.info()->guid, param.info()->guid);
        EXPECT_EQ(generated.info()->units().key, "rpm");
        ASSERT_TRUE(generated.info()->sensor);
        EXPECT_EQ(static_cast<const zdm::LogSensorInfo&>(*generated.info()->sensor).name,
            vork::String(names[i]) + " Generated Scalar");
    }
    EXPECT_EQ(file.sensors.size(), 2u);

    // Writing back leaves the Param item as it was and adds no items for the generated channels.
    file.writeBack();
    EXPECT_EQ(CBX_getItemCount(written.log, TID_OUTPUT), 1u);
    EXPECT_EQ(readNarrowText(CBX_getItem(written.log, TID_OUTPUT, 0), VID_NAME), "Param_0x12345678");

    // The calibration request of the data source never succeeds.
    vork::String error;
    EXPECT_FALSE(file.loadCalibration(&error));
    EXPECT_EQ(error, "Failed to load calibration data.");
    file.close();
    EXPECT_FALSE(file.loadCalibration(&error));
    EXPECT_EQ(error, "Log file does not appear to be open.");
}

TEST(EcuLinkOfLog, WithoutDescriptionOrKeyChannelsStillLoad)
{
    struct Case
    {
        const char* name;
        const char* identity;
        const char* param;
        bool resolves;
    };
    const Case cases[] = {
        { "no identity", nullptr, "Param_0x12345678", false },
        { "not installed", R"({"Name":"M9"})", "Param_0x12345678", false },
        { "bad address", R"({"Name":"M1"})", "Param_0x12345", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResolverSetting resolver;
        resolver.description->list = { object("Boost", 3430008, 2) };
        EcuLog written(c.identity, c.param);
        File file;
        ASSERT_TRUE(file.attachSession(written.session.get()));
        ASSERT_TRUE(file.loadLog());
        EXPECT_EQ(file.ecuDescription != nullptr, c.resolves);
        EXPECT_FALSE(file.hasEcuCalibration);
        EXPECT_TRUE(file.ecuCalibrationError.empty()); // the log keeps no calibration
        ASSERT_EQ(file.outputs.size(), 1u);
        EXPECT_FALSE(file.outputs[0]->info()->hasFlag(1u << 14));
        EXPECT_EQ(file.outputs[0]->input(), file.sources[0].get());
        if (!c.identity) {
            vork::String error;
            EXPECT_FALSE(file.loadCalibration(&error));
            EXPECT_EQ(error, "The log file deos not appear to be an ECU log or does not specify the ECU type.");
        }
    }
}

TEST(EcuLinkOfLog, CalibrationWithoutKeyIsReported)
{
    ResolverSetting resolver;
    EcuLog written(R"({"Name":"M1"})");
    const std::vector<std::uint8_t> data = encipher({ 9, 9 }, kTestKey);
    storeRegion(written.session.get(), data, static_cast<std::uint32_t>(data.size()));
    File file;
    ASSERT_TRUE(file.attachSession(written.session.get()));
    ASSERT_TRUE(file.loadLog());
    EXPECT_TRUE(file.ecuDescription);
    EXPECT_FALSE(file.hasEcuCalibration);
    EXPECT_EQ(file.ecuCalibrationError, "No key is set for the calibration data kept in logs.");
    EXPECT_TRUE(resolver.description->attached.empty());
    EXPECT_EQ(file.sources.size(), 1u); // the channels load all the same
    EXPECT_EQ(file.outputs.size(), 1u);
}

} // namespace
