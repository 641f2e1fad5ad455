/*
 * Checks what File writes into a store and what survives a save and a reload. writeLog builds a
 * small log in memory, which then takes one of two paths. Either saveStore puts it on disk and a
 * File opens it, or attachSession and loadLog hand the session to a File directly; the test then
 * changes loaded fields, calls writeBack and reads the store items themselves. loadLog must come
 * before the changes because it fills sources, outputs and sensors. Many items start with an old
 * value, so that both replacing and removing it can be seen. The pass phrase texts are static in
 * File, and the tests that set them clear them again.
 */
#include "trelliq/logdata/stf_file.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/stf_items.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "testing/testsupport.h"
#include "setupvocab/vocabulary.h"
#include "vork/files/paths.h"

namespace {

using namespace zdm::stf;

using stf_test::child;

/// One scratch folder per test.
class StfSave : public ::testing::Test
{
protected:
    // File takes a vork::String, whereas readFile and the file system checks take the native path,
    // so the fixture offers both forms.
    vork::String scratch(const std::string& name) const { return vork::fromNativePath(folder / name); }
    const std::filesystem::path folder = qor::testing::scratchFolder();
};

// Saves through the store's own call and not through File, so that the input of a test does not
// depend on the code it checks. An empty phrase gives a plain file.
bool saveStore(StoreSession* session, const vork::String& path, const std::string& phrase = {})
{
    // CBX_save reads through pointers to this string, to the phrase and to the local option array,
    // so all of them have to live until it returns.
    const std::string native = vork::nativePath(path).string();
    StoreOption options[2] = { { CBX_OPTION_PASS_PHRASE, static_cast<std::uint32_t>(phrase.size()), phrase.data() },
        { CBX_OPTION_ENCIPHER, 1, nullptr } };
    StoreOptionList list { 2, options };
    StoreOpenParams params {};
    params.flags = CBX_TARGET_NARROW_PATH;
    params.target = const_cast<char*>(native.c_str());
    // Both options go together: without a phrase the whole list is left out, and the encipher
    // option with it.
    params.options = phrase.empty() ? nullptr : &list;
    return CBX_save(session, &params) == 0;
}

/// The store's own answer to opening the file with no pass phrase (0 when it opens).
int openWithoutPassPhrase(const vork::String& path)
{
    // A session of its own, given no options, keeps the answer independent of the texts that File
    // holds.
    SessionRef probe(CBX_newSession());
    const std::string native = vork::nativePath(path).string();
    StoreOpenParams params {};
    params.flags = CBX_TARGET_NARROW_PATH;
    params.target = const_cast<char*>(native.c_str());
    return CBX_open(probe.get(), &params);
}

/// A model-25 log: source "Speed" (2-byte, rate raw 10 in 1/1000 s) with four samples, an output
/// "Speed out" reading it with a sensor, and an output "Script" with a display script.
SessionRef writeLog(bool withData)
{
    SessionRef session(CBX_newSession());
    StoreItem* log = child(CBX_getRoot(session.get()), 25);
    std::int32_t runTime = 1000;
    CBX_setValue(log, VID_RUNTIME, &runTime, 4);
    std::int64_t one = 1, thousand = 1000;
    CBX_setValue(log, VID_RATE_64, &one, 8);
    CBX_setValue(log, VID_RATE_DIVISOR_64, &thousand, 8);
    StoreItem* source = child(log, TID_SOURCE);
    CBX_setUtf8(source, VID_NAME, "Speed");
    std::uint8_t type = 7;
    CBX_setValue(source, VID_DATA_TYPE, &type, 1);
    // The record table carries the name of its source. Its raw rate of 10 times 1/1000 s is 10 ms,
    // which the tests read back as a period of 10000 microseconds.
    StoreItem* table = child(log, TID_QZ99RECTAB);
    CBX_setUtf8(table, VID_NAME, "Speed");
    std::int64_t raw = 10;
    CBX_setValue(table, VID_RATE_64, &raw, 8);
    StoreItem* scalar = child(log, TID_SCALAR);
    CBX_setUtf8(scalar, VID_NAME, "Scale");
    StoreItem* out = child(log, TID_OUTPUT);
    CBX_setUtf8(out, VID_NAME, "Speed out");
    CBX_setUtf8(out, VID_UNITS, "speed:km/h");
    // The number tells the role of a reference: 1 is the data source and 65 the sensor. Number 70,
    // the record table, is not made here; tests look for it after writeBack.
    CBX_createReference(out, 1, VID_NAME, source);
    CBX_createReference(out, 65, VID_NAME, scalar);
    // A source with no samples takes its rate from the outputs that read it, so the tests about
    // rates ask for a log without data.
    if (withData) {
        StoreItem* data = child(log, TID_DATA);
        CBX_setUtf8(data, VID_NAME, "Speed");
        const std::uint8_t bytes[] = { 1, 0, 2, 0, 3, 0, 4, 0 };
        StoreDataDescriptor descriptor { 8, sizeof bytes, bytes, nullptr, nullptr };
        CBX_insertData(data, &descriptor, 0);
    }
    // The item pointers are not handed out. Tests find the items again by type and index, so the
    // source and the output made here must stay the first of their type.
    return session;
}

TEST_F(StfSave, CanIdentifiersBothWays)
{
    // Bit 29 of an identifier marks the extended form. Both forms are stored shifted up to the top
    // of their value: 11 bits in 16 give 0x123 << 5 = 0x2460, and 29 bits in 32 give 0x123 << 3 =
    // 0x918.
    struct Case
    {
        const char* name;
        std::uint32_t identifier;
        std::uint32_t vid;
        std::uint32_t stored;
    };
    const Case cases[] = {
        { "11 bits", 0x123, VID_CANCODE, 0x2460 },
        { "29 bits", 0x123 | (1u << 29), VID_EXT_CAN_CODE, 0x918 },
        { "largest 29 bits", 0x1FFFFFFF | (1u << 29), VID_EXT_CAN_CODE, 0xFFFFFFF8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRef session(CBX_newSession());
        StoreItem* item = child(CBX_getRoot(session.get()), TID_SOURCE);
        // An 11-bit value is there beforehand, so the count of 1 below proves that an extended
        // identifier replaces it and does not stand beside it.
        std::uint16_t old = 0x40;
        CBX_setValue(item, VID_CANCODE, &old, 2);
        File::writeCanId(item, c.identifier);
        // Cleared first because a 2-byte value fills only half of it; the comparison then relies
        // on little-endian byte order.
        std::uint32_t stored = 0;
        CBX_getValue(item, c.vid, &stored, CBX_getValueSize(item, c.vid));
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(CBX_getValueList(item, nullptr, 0), 1u);
        std::uint32_t back = 0;
        ASSERT_TRUE(File::readCanId(item, back));
        EXPECT_EQ(back, c.identifier);
    }
    // An item with neither value has no identifier, and readCanId must say so by returning false,
    // not by giving identifier 0.
    SessionRef session(CBX_newSession());
    std::uint32_t none = 7;
    EXPECT_FALSE(File::readCanId(child(CBX_getRoot(session.get()), TID_SOURCE), none));
}

TEST_F(StfSave, SaveAndReopenKeepsEveryItem)
{
    SessionRef written = writeLog(true);
    ASSERT_TRUE(saveStore(written.get(), scratch("round-0.stf")));

    File first;
    // Opened streamed, so that saving to another file has to carry over samples that were not
    // moved to memory first.
    ASSERT_TRUE(first.openStreamed(scratch("round-0.stf"))) << first.lastError;
    first.notesText = "Dry";
    first.metadata->setValue("notes/main/details/driver", "A");
    ASSERT_TRUE(first.saveAs(scratch("round-1.stf"))) << first.lastError;
    // saveAs writes a copy and leaves path as it was, whereas saveAsAndKeepPath further down moves
    // path to the new file.
    EXPECT_EQ(first.path, scratch("round-0.stf"));

    File second;
    ASSERT_TRUE(second.openInMemory(scratch("round-1.stf"))) << second.lastError;
    EXPECT_EQ(second.notesText, "Dry");
    EXPECT_EQ(second.metadata->value("notes/main/details/driver"), "A");
    // the log had no notes: one notes item with one metadata item is made
    StoreItem* root = CBX_getRoot(second.session());
    ASSERT_EQ(CBX_getItemCount(root, TID_NOTES), 1u);
    EXPECT_EQ(CBX_getItemCount(CBX_getItem(root, TID_NOTES, 0), TID_NOTES), 1u);
    ASSERT_EQ(second.outputs.size(), 1u);
    // The reference must resolve to the very object in this File's sources, not to an equal copy.
    EXPECT_EQ(second.outputs[0]->dataSource(), second.sources[0].get());
    EXPECT_TRUE(second.outputs[0]->info()->sensor);
    // The raw rate 10 in units of 1/1000 s is 0.01 s, or 10000 microseconds.
    EXPECT_EQ(second.sources[0]->info()->ownTimeBase.period, 10000);
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(second.sources[0]->readRaw(bytes, 0, 4, second.session()), 8u);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>({ 1, 0, 2, 0, 3, 0, 4, 0 }));
    ASSERT_TRUE(second.saveAsAndKeepPath(scratch("round-2.stf")));
    EXPECT_EQ(second.path, scratch("round-2.stf"));

    File third;
    ASSERT_TRUE(third.openInMemory(scratch("round-2.stf")));
    // The log item (everything but the notes with their modified date) is the same after a
    // second round.
    EXPECT_EQ(CBX_getTreeHash(third.logItem), CBX_getTreeHash(second.logItem));
    // A save that added a record table without reusing the stored one would leave two here.
    EXPECT_EQ(CBX_getItemCount(third.logItem, TID_QZ99RECTAB), 1u);
}

TEST_F(StfSave, RecordTablesFollowTheRates)
{
    // Without data the source takes the fastest rate of the outputs that read it.
    SessionRef written = writeLog(false);
    StoreItem* log = CBX_getItem(CBX_getRoot(written.get()), 25, 0);
    // Rates are given here as periods in microseconds, so the fastest is the smallest: of 20000
    // and 10000 the source must take 10000.
    std::int32_t period = 20000;
    CBX_setValue(CBX_getItem(log, TID_OUTPUT, 0), VID_RATE_MICROSEC, &period, 4);
    StoreItem* fast = child(log, TID_OUTPUT);
    CBX_setUtf8(fast, VID_NAME, "Fast");
    period = 10000;
    CBX_setValue(fast, VID_RATE_MICROSEC, &period, 4);
    CBX_createReference(fast, 1, VID_NAME, CBX_getItem(log, TID_SOURCE, 0));
    // This source has no samples and no output reads it, so there is no rate to take over; its
    // table is expected to hold -2.
    StoreItem* lonely = child(log, TID_SOURCE);
    CBX_setUtf8(lonely, VID_NAME, "Lonely");

    File file;
    // The File works on the session that written holds, so item pointers taken before, such as
    // fast, can still be inspected after writeBack.
    ASSERT_TRUE(file.attachSession(written.get()));
    ASSERT_TRUE(file.loadLog());
    file.writeBack();
    ASSERT_EQ(CBX_getItemCount(file.logItem, TID_QZ99RECTAB), 2u);
    const zdm::RateUnit unit { 1, 1000 };
    EXPECT_EQ(zdm::SampleRate::load(CBX_getItem(file.logItem, TID_QZ99RECTAB, 0), unit).period, 10000);
    EXPECT_EQ(zdm::SampleRate::load(CBX_getItem(file.logItem, TID_QZ99RECTAB, 1), unit).period, -2); // {-2, -2}
    // Each output names the record table of its input.
    EXPECT_EQ(CBX_getReference(fast, 70), CBX_getItem(file.logItem, TID_QZ99RECTAB, 0));

    // A math output does not lend its rate.
    ASSERT_EQ(file.outputs.size(), 2u);
    ASSERT_EQ(file.outputs[1]->info()->name, "Fast");
    // With "Fast" out of the running, the 20000 of "Speed out" is the only rate left. The second
    // write-back must also end with two tables again, not four.
    file.outputs[1]->info()->flags |= zdm::LogChannelInfo::FlagMath;
    file.writeBack();
    ASSERT_EQ(CBX_getItemCount(file.logItem, TID_QZ99RECTAB), 2u);
    EXPECT_EQ(zdm::SampleRate::load(CBX_getItem(file.logItem, TID_QZ99RECTAB, 0), unit).period, 20000);
}

TEST_F(StfSave, OutputUnitsAndShuffleFollowTheChannel)
{
    struct Case
    {
        const char* name;
        const char* quantity; // with key: empty for a cleared unit
        const char* key;
        std::uint64_t shuffle;
        std::uint32_t byteMask;
        const char* storedUnits; // null: no value
        bool shuffleStored;
    };
    // A shuffle with all bits set counts as none and is removed, as is a byte mask of 0. The two
    // are decided separately, so the first case stores a shuffle without a mask.
    const Case cases[] = {
        { "cleared unit, shuffle without a byte mask", "", "", 0x0001020304050607ull, 0, nullptr, true },
        { "other unit, shuffle with a byte mask", "speed", "mph", 0x0706050403020100ull, 0xFF, "speed:mph", true },
        { "no shuffle", "speed", "km/h", ~0ull, 0, "speed:km/h", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRef written = writeLog(true);
        StoreItem* out = CBX_getItem(CBX_getItem(CBX_getRoot(written.get()), 25, 0), TID_OUTPUT, 0);
        // No case uses the old shuffle or the old mask, so one that writeBack neither replaced nor
        // removed would show up in the checks.
        const std::uint64_t old = 0x1111111111111111ull;
        CBX_setValue(out, VID_SHUFFLE_VEC_64, &old, 8);
        const std::uint32_t oldMask = 0x7777;
        CBX_setValue(out, VID_BYTE_MASK, &oldMask, 4);
        File file;
        ASSERT_TRUE(file.attachSession(written.get()));
        ASSERT_TRUE(file.loadLog());
        ASSERT_EQ(file.outputs.size(), 1u);
        zdm::LogChannelInfo& info = *file.outputs[0]->info();
        zdm::UnitReference units;
        units.quantityId = c.quantity;
        units.key = c.key;
        // The stored text joins quantity and key with a colon, so speed and mph give "speed:mph".
        // When both are empty the value is deleted, not stored as an empty text.
        info.setBaseUnits(units);
        info.format.byteSelection = c.shuffle;
        info.format.byteMask = c.byteMask;
        file.writeBack();
        if (c.storedUnits != nullptr)
            EXPECT_EQ(readText(out, VID_UNITS), c.storedUnits);
        else
            EXPECT_EQ(CBX_valueHandle(out, VID_UNITS), nullptr);
        const auto shuffle = readFixed<std::uint64_t>(out, VID_SHUFFLE_VEC_64);
        ASSERT_EQ(shuffle.has_value(), c.shuffleStored);
        if (shuffle)
            EXPECT_EQ(*shuffle, c.shuffle);
        EXPECT_EQ(readFixed<std::uint32_t>(out, VID_BYTE_MASK),
            c.byteMask != 0 ? std::optional<std::uint32_t>(c.byteMask) : std::nullopt);
    }
}

TEST_F(StfSave, AnOutputsInterpolationIsStoredOnlyWhenKnown)
{
    // 0 is a real interpolation and has to be stored. Only -1 counts as unknown, and then the old
    // 7 must go and not stay behind.
    for (const int interpolation : { 0, 2, -1 }) {
        SCOPED_TRACE(interpolation);
        SessionRef written = writeLog(true);
        StoreItem* out = CBX_getItem(CBX_getItem(CBX_getRoot(written.get()), 25, 0), TID_OUTPUT, 0);
        const std::uint8_t old = 7;
        CBX_setValue(out, VID_INTERPOLATE, &old, 1);
        File file;
        ASSERT_TRUE(file.attachSession(written.get()));
        ASSERT_TRUE(file.loadLog());
        ASSERT_EQ(file.outputs.size(), 1u);
        file.outputs[0]->info()->interpolation = interpolation;
        file.writeBack();
        EXPECT_EQ(readFixed<std::uint8_t>(out, VID_INTERPOLATE),
            interpolation >= 0 ? std::optional<std::uint8_t>(std::uint8_t(interpolation)) : std::nullopt);
    }
}

TEST_F(StfSave, ProtectedAndMathOutputsKeepTheirStoredFieldLayout)
{
    // Either flag alone is enough to keep the stored layout, while the adjustable flag has no such
    // effect.
    const struct
    {
        const char* name;
        std::uint32_t flags;
        bool kept;
    } cases[] = {
        { "plain", 0, false },
        { "protected", zdm::LogChannelInfo::FlagProtected, true },
        { "math", zdm::LogChannelInfo::FlagMath, true },
        { "both", zdm::LogChannelInfo::FlagProtected | zdm::LogChannelInfo::FlagMath, true },
        { "adjustable", zdm::LogChannelInfo::FlagAdjustable, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRef written = writeLog(true);
        StoreItem* out = CBX_getItem(CBX_getItem(CBX_getRoot(written.get()), 25, 0), TID_OUTPUT, 0);
        const std::uint32_t oldMask = 0x7777;
        CBX_setValue(out, VID_BYTE_MASK, &oldMask, 4);
        File file;
        ASSERT_TRUE(file.attachSession(written.get()));
        ASSERT_TRUE(file.loadLog());
        ASSERT_EQ(file.outputs.size(), 1u);
        zdm::LogChannelInfo& info = *file.outputs[0]->info();
        info.flags |= c.flags;
        // A kept layout shows in two ways: the byte mask is still 0x7777, and the bit mask, which
        // the item never had, is not added.
        info.format.byteMask = 0x0F;
        info.format.bitMask = 0xF0;
        file.writeBack();
        EXPECT_EQ(readFixed<std::uint32_t>(out, VID_BYTE_MASK), c.kept ? 0x7777u : 0x0Fu);
        EXPECT_EQ(readFixed<std::uint64_t>(out, VID_BITMASK_64),
            c.kept ? std::nullopt : std::optional<std::uint64_t>(0xF0));
    }
}

TEST_F(StfSave, ASourcesPullUpIsStoredForTheInputsThatHaveOne)
{
    // These are bit numbers in flags. Bits 12 and 13 mark inputs whose pull-up is stored, 14 is a
    // bit without one, and -1 adds no flag at all.
    for (const int flag : { 12, 13, -1, 14 }) {
        SCOPED_TRACE(flag);
        SessionRef written = writeLog(true);
        StoreItem* item = CBX_getItem(CBX_getItem(CBX_getRoot(written.get()), 25, 0), TID_SOURCE, 0);
        File file;
        ASSERT_TRUE(file.attachSession(written.get()));
        ASSERT_TRUE(file.loadLog());
        ASSERT_EQ(file.sources.size(), 1u);
        if (flag >= 0)
            file.sources[0]->info()->flags |= 1u << flag;
        // Set in each round, so that the flag alone decides whether the value reaches the store.
        file.sources[0]->input.pullUp = 1;
        file.writeBack();
        EXPECT_EQ(readFixed<std::uint8_t>(item, VID_PULLUP),
            flag == 12 || flag == 13 ? std::optional<std::uint8_t>(1) : std::nullopt);
    }
}

TEST_F(StfSave, AProtectedMeasurementSourceKeepsItsStoredCanIdentifier)
{
    // Bit 10 marks a CCP source and bit 11 an XCP source. With the protected flag beside either,
    // the new register value must be ignored and the stored one kept.
    const struct
    {
        const char* name;
        std::uint32_t flags;
        std::uint16_t stored;
    } cases[] = {
        { "ccp", 1u << 10, 0x0AA0 },
        { "ccp, protected", (1u << 10) | zdm::LogChannelInfo::FlagProtected, 0x2460 },
        { "xcp", 1u << 11, 0x0AA0 },
        { "xcp, protected", (1u << 11) | zdm::LogChannelInfo::FlagProtected, 0x2460 },
        { "ccp and xcp, protected", (1u << 10) | (1u << 11) | zdm::LogChannelInfo::FlagProtected, 0x2460 },
        { "adjustable is not protected", (1u << 10) | zdm::LogChannelInfo::FlagAdjustable, 0x0AA0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRef written = writeLog(true);
        StoreItem* item = CBX_getItem(CBX_getItem(CBX_getRoot(written.get()), 25, 0), TID_SOURCE, 0);
        const std::uint16_t code = 0x2460; // identifier 0x123
        CBX_setValue(item, VID_CANCODE, &code, 2);
        File file;
        ASSERT_TRUE(file.attachSession(written.get()));
        ASSERT_TRUE(file.loadLog());
        ASSERT_EQ(file.sources.size(), 1u);
        zdm::LogChannelInfo& info = *file.sources[0]->info();
        // Without the extended flag the register holds the 16-bit form, the identifier shifted
        // left by 5, so 0x55 becomes 0x0AA0.
        info.flags &= ~zdm::LogChannelInfo::FlagExtendedCanId;
        info.flags |= c.flags;
        info.canIdRegister = 0x0AA0; // identifier 0x55
        file.writeBack();
        EXPECT_EQ(readFixed<std::uint16_t>(item, VID_CANCODE), c.stored);
    }
}

TEST_F(StfSave, ACanSourceKeepsItsIdentifierAndTakesItsNewPortAndMask)
{
    SessionRef written = writeLog(true);
    StoreItem* log = CBX_getItem(CBX_getRoot(written.get()), 25, 0);
    StoreItem* item = CBX_getItem(log, TID_SOURCE, 0);
    const std::uint16_t code = 0x2460; // identifier 0x123
    CBX_setValue(item, VID_CANCODE, &code, 2);
    const std::uint8_t port = 1, mask = 3;
    CBX_setValue(item, VID_CAN_CHANNEL, &port, 1);
    CBX_setValue(item, VID_CANMASK, &mask, 1);
    File file;
    ASSERT_TRUE(file.attachSession(written.get()));
    ASSERT_TRUE(file.loadLog());
    ASSERT_EQ(file.sources.size(), 1u);
    // Only the port and the mask change. The identifier is left as loaded and must come through
    // the write-back untouched.
    file.sources[0]->input.canChannel = 2;
    file.sources[0]->input.canMask = 7;
    file.writeBack();
    EXPECT_EQ(readFixed<std::uint8_t>(item, VID_CAN_CHANNEL), std::optional<std::uint8_t>(2));
    EXPECT_EQ(readFixed<std::uint8_t>(item, VID_CANMASK), std::optional<std::uint8_t>(7));
    std::uint32_t identifier = 0;
    ASSERT_TRUE(File::readCanId(item, identifier));
    EXPECT_EQ(identifier, 0x123u);
}

TEST_F(StfSave, ASourcesCommandCodeAndNumberAreStoredOnlyWhenSet)
{
    // The two fields mark "not set" differently: a command code of 0 means none, but for the
    // number 0 is valid and -1 means none.
    const struct
    {
        const char* name;
        std::uint16_t comCode;
        std::int32_t idNum;
        std::optional<std::uint16_t> storedCode;
        std::optional<std::uint16_t> storedNumber;
    } cases[] = {
        { "neither", 0, -1, std::nullopt, std::nullopt },
        { "code and number 0", 0x1234, 0, 0x1234, 0 },
        { "number only", 0, 3, std::nullopt, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRef written = writeLog(true);
        StoreItem* item = CBX_getItem(CBX_getItem(CBX_getRoot(written.get()), 25, 0), TID_SOURCE, 0);
        // The old 77 in both values shows that an unset field is removed and not merely left
        // unwritten.
        const std::uint16_t old = 77;
        CBX_setValue(item, VID_COMCODE, &old, 2);
        CBX_setValue(item, VID_IDNUM, &old, 2);
        File file;
        ASSERT_TRUE(file.attachSession(written.get()));
        ASSERT_TRUE(file.loadLog());
        ASSERT_EQ(file.sources.size(), 1u);
        file.sources[0]->input.comCode = c.comCode;
        file.sources[0]->input.idNum = c.idNum;
        file.writeBack();
        EXPECT_EQ(readFixed<std::uint16_t>(item, VID_COMCODE), c.storedCode);
        EXPECT_EQ(readFixed<std::uint16_t>(item, VID_IDNUM), c.storedNumber);
    }
}

TEST_F(StfSave, AMeasurementSourceWritesBackOnlyItsOwnCommand)
{
    // A CCP command gets its number; an XCP one none; neither source gains the other kind's command.
    const struct
    {
        const char* name;
        std::uint32_t own, other;
        std::optional<std::uint16_t> storedNumber;
    } cases[] = {
        { "ccp", TID_CCP_TX, TID_XCP_TX, 9 },
        { "xcp", TID_XCP_TX, TID_CCP_TX, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRef written = writeLog(true);
        StoreItem* item = CBX_getItem(CBX_getItem(CBX_getRoot(written.get()), 25, 0), TID_SOURCE, 0);
        // The command is added before the load, and the test sets no flag itself, so the kind of
        // source has to be recognised from this item.
        child(item, c.own);
        File file;
        ASSERT_TRUE(file.attachSession(written.get()));
        ASSERT_TRUE(file.loadLog());
        ASSERT_EQ(file.sources.size(), 1u);
        // Both kinds get the same number and address. The address must be stored for either, the
        // number only for CCP.
        file.sources[0]->input.commandNumber = 9;
        file.sources[0]->input.address = 0x4000;
        file.writeBack();
        ASSERT_EQ(CBX_getItemCount(item, c.own), 1u);
        StoreItem* command = CBX_getItem(item, c.own, 0);
        EXPECT_EQ(readFixed<std::uint32_t>(command, VID_ADDRESS_32), 0x4000u);
        EXPECT_EQ(readFixed<std::uint16_t>(command, VID_IDNUM), c.storedNumber);
        EXPECT_EQ(CBX_getItemCount(item, c.other), 0u);
    }
}

TEST_F(StfSave, AMeasurementSourceWithoutItsCommandGainsOne)
{
    const struct
    {
        const char* name;
        std::uint32_t flag, own;
    } cases[] = {
        { "ccp", 1u << 10, TID_CCP_TX },
        { "xcp", 1u << 11, TID_XCP_TX },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRef written = writeLog(true);
        StoreItem* item = CBX_getItem(CBX_getItem(CBX_getRoot(written.get()), 25, 0), TID_SOURCE, 0);
        File file;
        ASSERT_TRUE(file.attachSession(written.get()));
        ASSERT_TRUE(file.loadLog());
        ASSERT_EQ(file.sources.size(), 1u);
        // The source has no command at this point, so the one counted after writeBack was made
        // because of the flag.
        ASSERT_EQ(CBX_getItemCount(item, c.own), 0u);
        file.sources[0]->info()->flags |= c.flag;
        file.sources[0]->input.address = 0x4000;
        file.writeBack();
        ASSERT_EQ(CBX_getItemCount(item, c.own), 1u);
        EXPECT_EQ(readFixed<std::uint32_t>(CBX_getItem(item, c.own, 0), VID_ADDRESS_32), 0x4000u);
        file.writeBack();
        EXPECT_EQ(CBX_getItemCount(item, c.own), 1u) << "a second save reuses it";
    }
}

TEST_F(StfSave, APlainSourceStoresItsCanRegisterOnlyOnTheModelsThatKeepOne)
{
    for (const std::uint16_t model : { 3, 12, 15, 16, 22, 4, 25 }) {
        SCOPED_TRACE(model);
        // Of the models tried, 4 and 25 do not keep the register, and for them the value must not
        // be created at all.
        const bool keeps = model != 4 && model != 25;
        SessionRef written = writeLog(true);
        StoreItem* item = CBX_getItem(CBX_getItem(CBX_getRoot(written.get()), 25, 0), TID_SOURCE, 0);
        File file;
        ASSERT_TRUE(file.attachSession(written.get()));
        ASSERT_TRUE(file.loadLog());
        ASSERT_EQ(file.sources.size(), 1u);
        // The field is set directly and not through setModelCode, so writeBack sees another model
        // while the pointer taken from the type 25 log item stays in use.
        file.modelCode = model;
        file.sources[0]->info()->canIdRegister = 0x321;
        file.writeBack();
        EXPECT_EQ(readFixed<std::uint16_t>(item, VID_CANCODE), keeps ? std::optional<std::uint16_t>(0x321) : std::nullopt);
    }
}

TEST_F(StfSave, AnOutputsBitMaskIsStoredOnlyWhenItHasOne)
{
    // The second mask has only bits 0 and 63 set, so a value cut to 32 bits on the way would lose
    // one of them. A mask of 0 means none and must remove the old 0x0F.
    for (const std::uint64_t mask : { 0xF0ull, 0x8000000000000001ull, 0ull }) {
        SCOPED_TRACE(mask);
        SessionRef written = writeLog(true);
        StoreItem* out = CBX_getItem(CBX_getItem(CBX_getRoot(written.get()), 25, 0), TID_OUTPUT, 0);
        const std::uint64_t old = 0x0F;
        CBX_setValue(out, VID_BITMASK_64, &old, 8);
        File file;
        ASSERT_TRUE(file.attachSession(written.get()));
        ASSERT_TRUE(file.loadLog());
        ASSERT_EQ(file.outputs.size(), 1u);
        file.outputs[0]->info()->format.bitMask = mask;
        file.writeBack();
        const auto stored = readFixed<std::uint64_t>(out, VID_BITMASK_64);
        ASSERT_EQ(stored.has_value(), mask != 0);
        if (stored)
            EXPECT_EQ(*stored, mask);
    }
}

TEST_F(StfSave, AnOutputsFieldLayoutIsStoredOrRemovedValueByValue)
{
    // The last row of fields is what the store should hold afterwards. They are ints so that -1
    // can mean an absent value next to the whole range of stored ones.
    struct Case
    {
        const char* name;
        std::uint32_t valueClass, byteOrder;
        std::uint8_t bitLength, startBit;
        std::int16_t shift;
        int dataType, littleEndian, length, start, storedShift; // -1: no value
    };
    // Class 2 is stored as 0, class 1 as 1, and class 3 as 2 or 3 for a length of 32 or 64. Byte
    // order 2 is stored as 0, 1 as 1, and 0 not at all. A start bit of 0 is stored when there is a
    // length, as for the double, and left out when the length is 0.
    const Case cases[] = {
        { "signed big-endian field", 2, 2, 12, 4, 3, 0, 0, 12, 4, 3 },
        { "unsigned little-endian", 1, 1, 0, 0, 0, 1, 1, -1, -1, -1 },
        { "double", 3, 0, 64, 0, -2, 3, -1, 64, 0, 0xFFFE },
        { "float", 3, 1, 32, 0, 0, 2, 1, 32, 0, -1 },
        { "nothing given", 0, 0, 0, 0, 0, -1, -1, -1, -1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRef written = writeLog(true);
        StoreItem* out = CBX_getItem(CBX_getItem(CBX_getRoot(written.get()), 25, 0), TID_OUTPUT, 0);
        // All five values exist beforehand with a 7 that no case expects, so an expected -1 checks
        // a real removal.
        const std::uint8_t old = 7;
        for (std::uint32_t vid :
            { VID_CAN_DBC_DATA_TYPE, VID_LITTLE_ENDIAN, VID_CAN_DBC_LENGTH, VID_CAN_DBC_START_BIT })
            CBX_setValue(out, vid, &old, 1);
        const std::uint16_t oldShift = 7;
        CBX_setValue(out, VID_BIT_SHIFT, &oldShift, 2);
        File file;
        ASSERT_TRUE(file.attachSession(written.get()));
        ASSERT_TRUE(file.loadLog());
        ASSERT_EQ(file.outputs.size(), 1u);
        zdm::RawValueFormat& format = file.outputs[0]->info()->format;
        format.valueClass = c.valueClass;
        format.byteOrder = c.byteOrder;
        format.bitLength = c.bitLength;
        format.startBit = c.startBit;
        format.bitShift = c.shift;
        file.writeBack();
        // Both sides become an optional int, so that an absent value in the store compares equal
        // to a -1 in the table.
        const auto expect = [](int wanted) {
            return wanted < 0 ? std::optional<int>() : std::optional<int>(wanted);
        };
        const auto byteOf = [&](std::uint32_t vid) {
            const auto v = readFixed<std::uint8_t>(out, vid);
            return v ? std::optional<int>(*v) : std::optional<int>();
        };
        EXPECT_EQ(byteOf(VID_CAN_DBC_DATA_TYPE), expect(c.dataType));
        EXPECT_EQ(byteOf(VID_LITTLE_ENDIAN), expect(c.littleEndian));
        EXPECT_EQ(byteOf(VID_CAN_DBC_LENGTH), expect(c.length));
        EXPECT_EQ(byteOf(VID_CAN_DBC_START_BIT), expect(c.start));
        // The shift is signed in the format but read back as 16 unsigned bits, so -2 appears as
        // 0xFFFE. A shift of 0 is not stored.
        const auto shift = readFixed<std::uint16_t>(out, VID_BIT_SHIFT);
        EXPECT_EQ(shift ? std::optional<int>(*shift) : std::optional<int>(), expect(c.storedShift));
    }
}

TEST_F(StfSave, AnOutputGivenAnotherSensorReferencesItsItem)
{
    SessionRef written = writeLog(true);
    StoreItem* log = CBX_getItem(CBX_getRoot(written.get()), 25, 0);
    StoreItem* other = child(log, TID_SCALAR);
    CBX_setUtf8(other, VID_NAME, "Other");
    StoreItem* out = CBX_getItem(log, TID_OUTPUT, 0);
    File file;
    ASSERT_TRUE(file.attachSession(written.get()));
    ASSERT_TRUE(file.loadLog());
    ASSERT_EQ(file.outputs.size(), 1u);
    vork::RCPtr<zdm::LogSensorInfo> chosen;
    // A loaded sensor is matched to its store item through its bookmark. A negative bookmark is
    // skipped because there is no item to look up.
    for (const auto& sensor : file.sensors)
        if (sensor->bookmark >= 0 && CBX_getBookmark(file.session(), sensor->bookmark) == other)
            chosen = sensor;
    // Must stop the test here: with no sensor chosen, the code below would exercise the removal of
    // the reference and not its change.
    ASSERT_NE(chosen, nullptr);
    file.outputs[0]->info()->sensor = chosen;
    file.writeBack();
    EXPECT_EQ(CBX_getReference(out, 65), other);
    EXPECT_EQ(CBX_getReferenceVid(out, 65), std::uint32_t(VID_NAME)) << "keyed by the sensor's name";
    EXPECT_EQ(CBX_getReference(out, 1), CBX_getItem(log, TID_SOURCE, 0)) << "the data source stays";

    // Without a sensor the reference goes.
    file.outputs[0]->info()->sensor = nullptr;
    file.writeBack();
    EXPECT_EQ(CBX_getReference(out, 65), nullptr);
    EXPECT_EQ(CBX_getReference(out, 1), CBX_getItem(log, TID_SOURCE, 0));
}

TEST_F(StfSave, AnOutputGivenAnotherInputReferencesItsItem)
{
    SessionRef written = writeLog(true);
    StoreItem* log = CBX_getItem(CBX_getRoot(written.get()), 25, 0);
    // Added before the load, after the source that writeLog made, so it becomes sources[1].
    StoreItem* rpm = child(log, TID_SOURCE);
    CBX_setUtf8(rpm, VID_NAME, "Rpm");
    StoreItem* out = CBX_getItem(log, TID_OUTPUT, 0);
    File file;
    ASSERT_TRUE(file.attachSession(written.get()));
    ASSERT_TRUE(file.loadLog());
    ASSERT_EQ(file.sources.size(), 2u);
    ASSERT_EQ(file.sources[1]->info()->name, "Rpm");
    // The input is a plain pointer to a source of the same File. writeBack turns that link into
    // reference 1 to the source's store item.
    file.outputs[0]->setInput(file.sources[1].get());
    file.writeBack();
    EXPECT_EQ(CBX_getReference(out, 1), rpm);

    // A second File on the same session shows that the new reference can also be loaded, without
    // going through a file.
    File reloaded;
    ASSERT_TRUE(reloaded.attachSession(written.get()));
    ASSERT_TRUE(reloaded.loadLog());
    ASSERT_FALSE(reloaded.outputs.empty());
    ASSERT_NE(reloaded.outputs[0]->input(), nullptr);
    EXPECT_EQ(reloaded.outputs[0]->input()->info()->name, "Rpm");
}

/// The numbers of the item's references in stored order.
std::vector<std::uint16_t> referenceNumbers(StoreItem* item)
{
    // References are child items whose number is a value of their own. One without a number is
    // listed as 0 and so cannot be taken for 1, 65 or 70.
    std::vector<std::uint16_t> numbers;
    for (std::uint32_t i = 0; i < CBX_getItemCount(item, TID_REFERENCE); ++i)
        numbers.push_back(readFixedOr<std::uint16_t>(CBX_getItem(item, TID_REFERENCE, i), VID_RID, 0));
    return numbers;
}

TEST_F(StfSave, ReferencesThatStillNameTheirItemsStayWhereTheyAre)
{
    // An output's references to its record table (70), data source (1) and sensor (65), stored in
    // an order another writer chose; a write-back with nothing changed keeps that order.
    const struct
    {
        const char* name;
        std::vector<std::uint16_t> order;
    } cases[] = {
        { "the record table first", { 70, 1, 65 } },
        { "the record table between", { 1, 70, 65 } },
        { "the record table last", { 1, 65, 70 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRef written = writeLog(false);
        StoreItem* log = CBX_getItem(CBX_getRoot(written.get()), 25, 0);
        StoreItem* out = CBX_getItem(log, TID_OUTPUT, 0);
        const std::int32_t period = 10000; // the source and its record table take the output's rate
        CBX_setValue(out, VID_RATE_MICROSEC, &period, 4);
        // writeLog already made references 1 and 65. They are removed so that only the loop below
        // decides the stored order.
        CBX_deleteItems(out, TID_REFERENCE);
        for (const std::uint16_t number : c.order) {
            StoreItem* target = number == 70 ? CBX_getItem(log, TID_QZ99RECTAB, 0)
                : number == 1                ? CBX_getItem(log, TID_SOURCE, 0)
                                             : CBX_getItem(log, TID_SCALAR, 0);
            ASSERT_NE(CBX_createReference(out, number, VID_NAME, target), nullptr);
        }
        // Confirms that references are stored in the order they were made; otherwise the
        // comparison after writeBack would prove nothing.
        ASSERT_EQ(referenceNumbers(out), c.order);

        File file;
        ASSERT_TRUE(file.attachSession(written.get()));
        ASSERT_TRUE(file.loadLog());
        file.writeBack();
        // Deleting a reference and making it again would move it to the end: rewriting 70 in { 70,
        // 1, 65 } would give { 1, 65, 70 }.
        EXPECT_EQ(referenceNumbers(out), c.order);
        EXPECT_EQ(CBX_getReference(out, 70), CBX_getItem(file.logItem, TID_QZ99RECTAB, 0));
        EXPECT_EQ(CBX_getReference(out, 1), CBX_getItem(log, TID_SOURCE, 0));
        EXPECT_EQ(CBX_getReference(out, 65), CBX_getItem(log, TID_SCALAR, 0));
    }
}

TEST_F(StfSave, RunTimeAndRateUnitAreWrittenBackButNeverAZeroDivisor)
{
    SessionRef written = writeLog(true);
    StoreItem* log = CBX_getItem(CBX_getRoot(written.get()), 25, 0);
    File file;
    ASSERT_TRUE(file.attachSession(written.get()));
    ASSERT_TRUE(file.loadLog());
    // The cases build on each other because one File and one session serve them all, so their
    // order matters. In the second a denominator of 0 holds back the whole unit: the numerator 5
    // is not written either and 3/4000 from the first case stays, while the run time of 700 is
    // stored. The third shows that a negative numerator is accepted.
    const struct
    {
        std::int32_t runTime;
        std::int64_t numerator, denominator;
        std::int64_t storedNumerator, storedDenominator;
    } cases[] = {
        { 2500, 3, 4000, 3, 4000 },
        { 700, 5, 0, 3, 4000 }, // kept as stored
        { 900, -2, 1, -2, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runTime);
        file.runTime = c.runTime;
        file.rateUnit.numerator = c.numerator;
        file.rateUnit.denominator = c.denominator;
        file.writeBack();
        EXPECT_EQ(readFixedOr<std::int32_t>(log, VID_RUNTIME, 0), c.runTime);
        EXPECT_EQ(readFixedOr<std::int64_t>(log, VID_RATE_64, 0), c.storedNumerator);
        EXPECT_EQ(readFixedOr<std::int64_t>(log, VID_RATE_DIVISOR_64, 0), c.storedDenominator);
    }
}

TEST_F(StfSave, TransmitDefinitionsComeBeforeTheLoggingConfiguration)
{
    SessionRef written = writeLog(true);
    File file;
    ASSERT_TRUE(file.attachSession(written.get()));
    ASSERT_TRUE(file.loadLog());
    file.loggingConfig.startGroup.present = true;
    file.writeBack();
    // Without a buffer the call returns just the number of types; the second call then fills a
    // list of that size in stored order.
    std::vector<std::uint16_t> tids(CBX_getTypeList(file.logItem, nullptr, 0));
    CBX_getTypeList(file.logItem, tids.data(), static_cast<std::uint32_t>(tids.size()));
    const auto transmit = std::find(tids.begin(), tids.end(), TID_CAN_TRANSMIT);
    const auto lights = std::find(tids.begin(), tids.end(), TID_LIGHTS);
    // Both types must be found before they are compared. std::find returns end() for a missing
    // one, so a log without lights would otherwise pass the comparison by accident.
    ASSERT_NE(transmit, tids.end());
    ASSERT_NE(lights, tids.end());
    EXPECT_LT(transmit, lights);
}

TEST_F(StfSave, EncipheredFilesStayEnciphered)
{
    // Set before saveStore asks for the phrase, and left in place for the two opens and the save
    // between them.
    File::setPassPhraseTexts("{10000000-0000-0000-0000-000000000000}", "{20000000-0000-0000-0000-000000000000}");
    SessionRef written = writeLog(true);
    ASSERT_TRUE(saveStore(written.get(), scratch("cipher-0.stf"), File::storePassPhrase()));

    File file;
    ASSERT_TRUE(file.openInMemory(scratch("cipher-0.stf"))) << file.lastError;
    EXPECT_EQ(file.enciphered, 1);
    ASSERT_TRUE(file.saveAs(scratch("cipher-1.stf")));

    // Without the pass phrase the saved file cannot be read.
    EXPECT_NE(openWithoutPassPhrase(scratch("cipher-1.stf")), 0);

    File again;
    ASSERT_TRUE(again.openInMemory(scratch("cipher-1.stf"))) << again.lastError;
    EXPECT_EQ(again.enciphered, 1);

    // Without the settings an enciphered log is not written in the clear.
    File::setPassPhraseTexts("", "");
    // The File still knows that its log was enciphered after the texts are cleared. The save has
    // to fail, and it must not leave a file behind.
    EXPECT_FALSE(again.saveAs(scratch("cipher-2.stf")));
    EXPECT_FALSE(std::filesystem::exists(folder / "cipher-2.stf"));
}

TEST_F(StfSave, APlainLogStaysPlainWhenThePassPhraseIsSet)
{
    struct Reset
    {
        // Clears the static texts when the test ends, also when a failed ASSERT returns early.
        ~Reset() { File::setPassPhraseTexts("", ""); }
    } reset;
    SessionRef written = writeLog(true);
    ASSERT_TRUE(saveStore(written.get(), scratch("plain-0.stf")));
    // Set only after the plain file was written, so the File opens a plain log while a phrase is
    // available.
    File::setPassPhraseTexts("{10000000-0000-0000-0000-000000000000}", "{20000000-0000-0000-0000-000000000000}");
    File file;
    ASSERT_TRUE(file.openInMemory(scratch("plain-0.stf"))) << file.lastError;
    // What was loaded decides how the log is saved, not whether a phrase happens to be set.
    EXPECT_EQ(file.enciphered, 0);
    ASSERT_TRUE(file.saveAs(scratch("plain-1.stf")));

    EXPECT_EQ(openWithoutPassPhrase(scratch("plain-1.stf")), 0);
}

TEST_F(StfSave, FailuresAreReported)
{
    File closed;
    vork::String error;
    EXPECT_FALSE(closed.saveNotes(scratch("notes.stf"), &error));
    EXPECT_EQ(error, "Log file is not open.");

    SessionRef written = writeLog(true);
    ASSERT_TRUE(saveStore(written.get(), scratch("keep.stf")));
    // The bytes are kept for comparison, so that the save further down cannot pass by reporting
    // success without changing the file.
    const std::string before = qor::testing::readFile(folder / "keep.stf");
    File file;
    ASSERT_TRUE(file.openInMemory(scratch("keep.stf")));
    // The folder does not exist, so here the writing itself fails. The File must stay usable,
    // since the next save is made with the same object.
    EXPECT_FALSE(file.saveNotes(scratch("no-such-folder/notes.stf"), &error));
    EXPECT_EQ(error, "Failed to save to file.");
    file.notesText = "Changed";
    // The target is now the file that the log was loaded from, so the save has to replace existing
    // content.
    ASSERT_TRUE(file.saveNotes(scratch("keep.stf"), &error));
    EXPECT_NE(qor::testing::readFile(folder / "keep.stf"), before);
    // Reading with a new File shows that the notes are on disk and not just in the object that
    // saved them.
    File reread;
    ASSERT_TRUE(reread.openStreamed(scratch("keep.stf")));
    EXPECT_EQ(reread.notesText, "Changed");
}

} // namespace
