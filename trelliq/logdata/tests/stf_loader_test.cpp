/*
 * Builds small log sessions in memory, item by item, and checks what the loader turns them into:
 * sources, outputs, their formats, marks and links, and the data bound to them. A test creates a
 * Log for one model code, hangs named items and values under it, then calls load, which attaches
 * the session and reads the channels into a File. Tests that look at samples or time indices call
 * bindLogData after that, because it works on the sources load has made. The loaded lists are
 * mostly indexed by position, so the order in which a test creates its items is part of what it
 * expects. The type code tables and the script text conversion are called directly, without a
 * session.
 */
#include "trelliq/logdata/stf_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calbrin/calbrin.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/logdata/tests/stf_test_items.h"

namespace {

using namespace zdm::stf;

using stf_test::child;
using stf_test::insertData;

/// A fresh session with a log item of the model code; the file owns the session afterwards.
struct Log
{
    SessionRef session;
    StoreItem* log;
    explicit Log(std::uint32_t model)
        : session(CBX_newSession())
    {
        // The model code is simply the type code of this child of the root; attachSession reports
        // the same number as modelCode.
        log = child(CBX_getRoot(session.get()), model);
        // Binding data fails on a run time of zero, so each log starts with one that is not zero.
        // ZeroRunTimeFailsBinding overwrites it.
        std::int32_t runTime = 1000;
        CBX_setValue(log, VID_RUNTIME, &runTime, 4);
    }
    // A null name leaves the item without a name value, which is not the same as storing an empty
    // one.
    StoreItem* source(const char* name, std::uint32_t tid = TID_SOURCE)
    {
        StoreItem* item = child(log, tid);
        if (name != nullptr)
            CBX_setUtf8(item, VID_NAME, name);
        return item;
    }
    StoreItem* output(const char* name)
    {
        StoreItem* item = child(log, TID_OUTPUT);
        CBX_setUtf8(item, VID_NAME, name);
        return item;
    }
    void load(File& file)
    {
        // ASSERT_TRUE needs a function returning void. When the attach fails it leaves only this
        // method, before loadChannels, and control goes back to the calling test with the failure
        // recorded.
        ASSERT_TRUE(file.attachSession(session.get()));
        file.loadChannels();
    }
};

TEST(StfLoader, RootWithoutLogItemIsRefused)
{
    SessionRef session(CBX_newSession());
    // Code 9 alone does not count as a log item. It is the code under which the typed models keep
    // their plain sources.
    child(CBX_getRoot(session.get()), 9);
    File file;
    EXPECT_FALSE(file.attachSession(session.get()));
    EXPECT_EQ(file.lastError, "Invalid log file format.");
    // The same session and the same File are tried again, so a refused attach must not keep a
    // later one from succeeding.
    child(CBX_getRoot(session.get()), 14);
    EXPECT_TRUE(file.attachSession(session.get()));
    EXPECT_EQ(file.modelCode, 14);
}

// Models that number their inputs mark groups of them by position: CAN inputs (bit 9), and for the
// indexed models two more groups (bits 12 and 13). Each group's first and last position and the ones
// just outside it.
TEST(StfLoader, IndexedInputModelsMarkInputGroups)
{
    struct Case
    {
        int index;
        bool bit9, bit12, bit13;
    };
    // Read as ranges, positions 8 to 15 carry bit 12, 16 to 23 carry bit 13, and 39 to 78 and 99
    // to 138 carry bit 9. The two bit 9 groups hold 40 inputs each, and the positions between them
    // carry no mark.
    const std::vector<Case> indexed = { { 0, false, false, false }, { 7, false, false, false },
        { 8, false, true, false }, { 10, false, true, false }, { 15, false, true, false },
        { 16, false, false, true }, { 20, false, false, true }, { 23, false, false, true },
        { 24, false, false, false }, { 38, false, false, false }, { 39, true, false, false },
        { 40, true, false, false }, { 78, true, false, false }, { 79, false, false, false },
        { 80, false, false, false }, { 98, false, false, false }, { 99, true, false, false },
        { 138, true, false, false }, { 139, false, false, false } };
    // Here there is one group only, positions 0 to 103 with bit 9; bits 12 and 13 stay clear
    // throughout.
    const std::vector<Case> numbered
        = { { 0, true, false, false }, { 50, true, false, false }, { 103, true, false, false },
              { 104, false, false, false }, { 105, false, false, false } };
    const struct
    {
        std::uint32_t model;
        // Must exceed the highest index in the model's cases, since they index the loaded list:
        // 140 sources reach index 139, and 106 reach 105.
        int sources;
        // A reference, so the two vectors above have to outlive this table.
        const std::vector<Case>& cases;
    } models[] = { { 3, 140, indexed }, { 10, 140, indexed }, { 22, 140, indexed }, { 12, 106, numbered } };
    for (const auto& m : models) {
        SCOPED_TRACE("model " + std::to_string(m.model));
        Log log(m.model);
        for (int i = 0; i < m.sources; ++i)
            log.source(("In" + std::to_string(i)).c_str());
        log.source(nullptr); // no name: skipped
        File file;
        log.load(file);
        // The count leaves out the source without a name. It is an ASSERT because the loop below
        // indexes the list without a check of its own.
        ASSERT_EQ(file.sources.size(), static_cast<std::size_t>(m.sources));
        for (const Case& c : m.cases) {
            SCOPED_TRACE(c.index);
            const auto& info = *file.sources[static_cast<std::size_t>(c.index)]->info();
            EXPECT_EQ(info.position, c.index);
            EXPECT_EQ(info.hasFlag(1u << 9), c.bit9);
            EXPECT_EQ(info.hasFlag(1u << 12), c.bit12);
            EXPECT_EQ(info.hasFlag(1u << 13), c.bit13);
        }
    }
}

TEST(StfLoader, PullUpMarksTheSourceUnlessTheModelMarksByIndex)
{
    const int withPullUp[] = { 0, 10, 20 };
    for (std::uint32_t model : { 3u, 22u, 25u, 30u }) {
        SCOPED_TRACE(model);
        const bool byIndex = model == 3 || model == 22;
        Log log(model);
        for (int i = 0; i < 21; ++i) {
            StoreItem* item = log.source(("In" + std::to_string(i)).c_str());
            if (std::find(std::begin(withPullUp), std::end(withPullUp), i) != std::end(withPullUp)) {
                // Adding one keeps the stored value from being zero for source 0 and gives each
                // source its own: 1, 11 and 21.
                std::uint8_t pullUp = static_cast<std::uint8_t>(i + 1);
                CBX_setValue(item, VID_PULLUP, &pullUp, 1);
            }
        }
        File file;
        log.load(file);
        ASSERT_EQ(file.sources.size(), 21u);
        // Takes sources with and without a pull-up on both sides of the index ranges: 0, 10 and 20
        // have one, 1, 9 and 19 do not.
        for (int i : { 0, 1, 9, 10, 19, 20 }) {
            SCOPED_TRACE(i);
            const Source& source = *file.sources[static_cast<std::size_t>(i)];
            const bool pulled = std::find(std::begin(withPullUp), std::end(withPullUp), i) != std::end(withPullUp);
            if (pulled)
                EXPECT_EQ(source.input.pullUp, i + 1);
            else
                EXPECT_EQ(source.input.pullUp, Source::Input().pullUp);
            // The two rules disagree on purpose at some positions. Source 0 has a pull-up but lies
            // outside 8 to 15, so models 3 and 22 leave it unmarked; source 9 has none and is
            // marked there. For models 25 and 30 it is the other way round.
            EXPECT_EQ(source.info()->hasFlag(1u << 12), byIndex ? i >= 8 && i <= 15 : pulled);
            // A lower bound is enough, because the last source, 20, is still inside the group that
            // ends at 23.
            EXPECT_EQ(source.info()->hasFlag(1u << 13), byIndex && i >= 16);
        }
    }
}

TEST(StfLoader, SourceKindsAndInputs)
{
    Log log(25);
    StoreItem* can = log.source("Can");
    // The 11-bit identifier sits in the upper bits of the 16-bit code: 0x2460 >> 5 is 0x123, which
    // canId() is expected to return below.
    std::uint16_t code = 0x2460;
    CBX_setValue(can, VID_CANCODE, &code, 2);
    StoreItem* typed = log.source("Typed");
    std::uint8_t seven = 7;
    CBX_setValue(typed, VID_DATA_TYPE, &seven, 1);
    log.source("Plain");
    StoreItem* gained = log.source("Gained");
    // The table is a sibling of the source, not a child, and is tied to it by carrying the same
    // name. Its rate becomes the period of the source.
    StoreItem* table = child(log.log, TID_QZ99RECTAB);
    CBX_setUtf8(table, VID_NAME, "Gained");
    std::uint8_t five = 5;
    CBX_setValue(table, VID_GAIN, &five, 1);
    std::int32_t period = 10000;
    CBX_setValue(table, VID_RATE_MICROSEC, &period, 4);
    StoreItem* swapped = log.source("Swapped");
    std::uint8_t two = 2;
    CBX_setValue(swapped, VID_DATA_TYPE, &two, 1);
    StoreItem* masked = log.source("Masked");
    // 0x0B is binary 1011, three bits set, so the value has three bytes and the type code 0x8003:
    // 0x8000 plus the size.
    std::uint32_t mask = 0x0B;
    CBX_setValue(masked, VID_BYTE_MASK, &mask, 4);
    StoreItem* shuffled = log.source("Shuffled");
    std::uint64_t order = 0x0102;
    CBX_setValue(shuffled, VID_SHUFFLE_VEC_64, &order, 8);
    // With a shuffle order the size 3 agrees with this stored length, and the type code is again
    // 0x8003. Unlike the byte mask, this leaves bit 8 set.
    std::uint8_t three = 3;
    CBX_setValue(shuffled, VID_BYTE_LENGTH, &three, 1);
    log.source("Zero", TID_ZERO_SOURCE);
    (void)gained;

    File file;
    log.load(file);
    ASSERT_EQ(file.sources.size(), 8u);
    struct Case
    {
        const char* name;
        int inputType;
        std::uint32_t kind;
        std::uint32_t size;
        bool swapped;
    };
    // A new source has bit 8 set; only a data type or a byte mask changes it.
    const Case cases[] = {
        { "Can", 0, 2, 2, true },
        { "Typed", 1, 2, 2, false },
        { "Plain", 1, 2, 2, true },
        { "Gained", 1, 1, 1, true },
        { "Swapped", 1, 4, 4, true },
        { "Masked", 1, 0x8003, 3, false },
        { "Shuffled", 1, 0x8003, 3, true },
        { "Zero", 1, 2, 2, true },
    };
    // Relies on the sources being loaded in the order they were created, the zero source included.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto& info = *file.sources[i]->info();
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.inputType, c.inputType);
        EXPECT_EQ(info.format.typeCode, c.kind);
        EXPECT_EQ(info.format.size, c.size);
        EXPECT_EQ(info.hasFlag(1u << 8), c.swapped);
    }
    EXPECT_EQ(file.sources[0]->info()->canId(), 0x123u);
    EXPECT_EQ(file.sources[3]->info()->ownTimeBase.period, 10000);
    EXPECT_EQ(file.sources[7]->info()->ownTimeBase.period, -1);
    // Variable, and not from a stored rate: a save writes no rate of its own for it.
    EXPECT_EQ(file.sources[7]->info()->ownTimeBase.raw, -2);
}

TEST(StfLoader, TypedModelsTakeTheInputFromTheSourceKind)
{
    Log log(23);
    // Plain sources of these models sit under a root item of their own, the others under the log.
    StoreItem* inputs = child(CBX_getRoot(log.session.get()), 9);
    // Log::source always hangs items under the log, so this variant takes the parent as well.
    auto named = [](StoreItem* parent, std::uint32_t tid, const char* name) {
        StoreItem* item = child(parent, tid);
        CBX_setUtf8(item, VID_NAME, name);
        return item;
    };
    named(inputs, TID_SOURCE, "Input");
    // Stored without a shift, unlike the 0x2460 of the previous test: the register is expected to
    // hold 0x321 as it stands.
    std::uint16_t code = 0x321;
    CBX_setValue(named(inputs, TID_SOURCE, "Sent"), VID_CAN_OUTPUT, &code, 2);
    std::uint32_t wide = 0x1234567;
    CBX_setValue(named(inputs, TID_SOURCE, "Wide"), VID_EXT_CAN_OUTPUT, &wide, 4);
    named(log.log, TID_A2D, "Analog");
    named(log.log, TID_SPEED_SSR, "Speed");
    // Port 0 gives input type 6 and port 1 gives 7. Port 2 and a port that is not stored both give
    // -1. The first element spells out std::pair so that the type of the list can be deduced from
    // it.
    for (const auto& [name, port] : { std::pair { "Can0", 0 }, { "Can1", 1 }, { "Can2", 2 }, { "CanNone", -1 } }) {
        StoreItem* item = named(log.log, TID_ZURUR_CAN_SOURCE, name);
        const auto value = static_cast<std::uint8_t>(port);
        // The -1 stands for no stored port; its cast value, 255, never reaches the item.
        if (port >= 0)
            CBX_setValue(item, VID_CAN_PORT, &value, 1);
    }
    named(log.log, TID_UBLOX_GPS_SOURCE, "Gps");
    named(log.log, TID_SOURCE, "Ignored"); // not a place these models keep sources

    File file;
    log.load(file);
    EXPECT_EQ(file.runTime, 1000);
    struct Case
    {
        const char* name;
        int inputType;
        std::uint32_t canIdRegister;
        bool can, extended;
    } cases[] = {
        { "Input", 5, 0, false, false },
        { "Sent", 3, 0x321, true, false },
        { "Wide", 3, 0x1234567, true, true },
        { "Analog", 1, 0, false, false },
        { "Speed", 2, 0, false, false },
        { "Can0", 6, 0, false, false },
        { "Can1", 7, 0, false, false },
        { "Can2", -1, 0, false, false },
        { "CanNone", -1, 0, false, false },
        { "Gps", 8, 0, false, false },
    };
    // Ten sources: the three under the root item first, then the seven under the log. A loaded
    // "Ignored" would make it eleven.
    ASSERT_EQ(file.sources.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto& info = *file.sources[i]->info();
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.inputType, c.inputType);
        EXPECT_EQ(info.canIdRegister, c.canIdRegister);
        EXPECT_EQ(info.hasFlag(1u << 9), c.can);
        EXPECT_EQ(info.hasFlag(1u << 17), c.extended);
    }
}

TEST(StfLoader, ProtectedCanCodesMarkTheSourceProtected)
{
    struct Case
    {
        const char* name;
        std::uint32_t vid;
        std::uint32_t code;
        bool extended, guarded;
    };
    const Case cases[] = {
        { "Plain", VID_CANCODE, 0x123, false, false },
        { "Guarded", VID_PROTECTED_CANCODE, 0x456, false, true },
        { "Wide", VID_EXT_CAN_CODE, 0x1234567, true, false },
        { "GuardedWide", VID_PROTECTED_EXT_CAN_CODE, 0x7654321, true, true },
    };
    // A typed model keeps plain sources under a root item of its own and names them by other values.
    for (std::uint32_t model : { 23u, 25u }) {
        SCOPED_TRACE(model);
        Log log(model);
        StoreItem* inputs = model == 23 ? child(CBX_getRoot(log.session.get()), 9) : log.log;
        for (const Case& c : cases) {
            // For model 23 only the protected values are tried here; its plain codes come from
            // VID_CAN_OUTPUT and VID_EXT_CAN_OUTPUT, which the previous test covers.
            if (model == 23 && !c.guarded)
                continue;
            StoreItem* item = child(inputs, TID_SOURCE);
            CBX_setUtf8(item, VID_NAME, c.name);
            if (c.extended)
                CBX_setValue(item, c.vid, &c.code, 4);
            else {
                // A standard code is stored in two bytes, so it is copied into a 16-bit variable
                // rather than passed as part of the 32-bit field.
                const auto narrow = static_cast<std::uint16_t>(c.code);
                CBX_setValue(item, c.vid, &narrow, 2);
            }
        }
        File file;
        log.load(file);
        for (const Case& c : cases) {
            // Has to match the filter used when the items were created, or the search below would
            // look for sources that were not made.
            if (model == 23 && !c.guarded)
                continue;
            SCOPED_TRACE(c.name);
            // Searched by name because the skipped cases shift the positions for model 23.
            const auto found = std::find_if(file.sources.begin(), file.sources.end(),
                [&](const SourcePtr& s) { return s->info()->name == c.name; });
            ASSERT_NE(found, file.sources.end());
            const auto& info = *(*found)->info();
            EXPECT_EQ(info.canIdRegister, c.code);
            // The input type is 3 for model 23 and 0 for a standard code in model 25. For an
            // extended code in model 25 it is left unchecked.
            if (model == 23 || !c.extended)
                EXPECT_EQ(info.inputType, model == 23 ? 3 : 0);
            EXPECT_TRUE(info.hasFlag(1u << 9));
            EXPECT_EQ(info.hasFlag(1u << 17), c.extended);
            EXPECT_EQ(info.hasFlag(zdm::LogChannelInfo::FlagProtected), c.guarded);
        }
    }
}

TEST(StfLoader, LaterModelsMoveCanInputsAndReadMeasurementCommands)
{
    struct Model
    {
        std::uint32_t code;
        // Whether a source of input type 3 gets bit 12, which model 28 does not do and models 30
        // and 31 do.
        bool marksTransmitted;
    };
    for (const Model& m : { Model { 28, false }, Model { 30, true }, Model { 31, true } }) {
        SCOPED_TRACE(m.code);
        Log log(m.code);
        std::uint16_t two = 2, three = 3;
        // Input type 2 is expected to load as CAN channel 1 although no channel is stored.
        CBX_setValue(log.source("Second bus"), VID_INPUT_TYPE, &two, 2);
        StoreItem* sent = log.source("Sent");
        CBX_setValue(sent, VID_INPUT_TYPE, &three, 2);
        std::uint16_t code = 0x2460;
        CBX_setValue(sent, VID_CANCODE, &code, 2);
        std::uint8_t channel = 4;
        CBX_setValue(log.source("Chosen bus"), VID_CAN_CHANNEL, &channel, 1);

        // A CCP measurement on an extended identifier, and an XCP one on a standard identifier.
        StoreItem* ccp = log.source("Ccp");
        std::uint16_t five = 5;
        CBX_setValue(ccp, VID_INPUT_TYPE, &five, 2);
        StoreItem* ccpCommand = child(ccp, TID_CCP_TX);
        std::uint16_t number = 7;
        CBX_setValue(ccpCommand, VID_IDNUM, &number, 2);
        // A 29-bit identifier is stored in the upper bits of 32, so it is shifted up by 3.
        // 0x12345678 fits in 29 bits, so the shift loses nothing.
        std::uint32_t wide = 0x12345678u << 3;
        CBX_setValue(ccpCommand, VID_EXT_CAN_CODE, &wide, 4);
        std::uint32_t address = 0x8000F0, extension = 2;
        CBX_setValue(ccpCommand, VID_ADDRESS_32, &address, 4);
        CBX_setValue(ccpCommand, VID_ADDRESS_EXTENSION, &extension, 4);
        std::uint8_t length = 4;
        CBX_setValue(ccpCommand, VID_BYTE_LENGTH, &length, 1);
        // This source stores no input type, and its command no number; the checks at the end
        // expect the defaults -1 and 0.
        StoreItem* xcpCommand = child(log.source("Xcp"), TID_XCP_TX);
        // The standard form keeps 11 bits at the top of 16: 0x123 << 5 is 0x2460, and the loader
        // is expected to shift it back.
        std::uint16_t narrow = 0x123 << 5;
        CBX_setValue(xcpCommand, VID_CANCODE, &narrow, 2);

        File file;
        log.load(file);
        ASSERT_EQ(file.sources.size(), 5u);
        const Source& second = *file.sources[0];
        EXPECT_EQ(second.input.canChannel, 1);
        const Source& transmitted = *file.sources[1];
        EXPECT_EQ(transmitted.info()->canIdRegister, 0x2460u);
        // A transmitted message keeps its code in the register but must not count as a CAN input,
        // so bit 9 stays clear.
        EXPECT_FALSE(transmitted.info()->hasFlag(1u << 9));
        EXPECT_EQ(transmitted.info()->hasFlag(1u << 12), m.marksTransmitted);
        EXPECT_EQ(transmitted.input.canChannel, -1);
        // A stored channel is taken as it is: 4 stays 4.
        EXPECT_EQ(file.sources[2]->input.canChannel, 4);

        const Source& c = *file.sources[3];
        EXPECT_EQ(c.input.canChannel, 1);
        EXPECT_TRUE(c.info()->hasFlag(1u << 10));
        EXPECT_FALSE(c.info()->hasFlag(1u << 11));
        EXPECT_EQ(c.input.commandNumber, 7);
        // The shift by 3 is undone and bit 29, just above the identifier, tells that it is an
        // extended one. The standard identifier below carries no such bit.
        EXPECT_EQ(c.input.commandId, 0x12345678u | (1u << 29));
        EXPECT_EQ(c.input.address, 0x8000F0u);
        EXPECT_EQ(c.input.addressExtension, 2u);
        EXPECT_EQ(c.input.byteLength, 4);
        const Source& x = *file.sources[4];
        EXPECT_TRUE(x.info()->hasFlag(1u << 11));
        EXPECT_FALSE(x.info()->hasFlag(1u << 10));
        EXPECT_EQ(x.input.commandId, 0x123u);
        EXPECT_EQ(x.input.canChannel, -1);
        EXPECT_EQ(x.input.commandNumber, 0);
    }
}

TEST(StfLoader, MeasurementCommandTakesTheCanMarkOffTheSource)
{
    // A source with its own CAN code is marked as a CAN input; a CCP or XCP command under it makes it
    // a measurement instead.
    struct Case
    {
        const char* name;
        std::uint16_t command; // 0: none
        bool can, ccp, xcp;
    };
    const Case cases[] = {
        { "no command", 0, true, false, false },
        { "ccp", TID_CCP_TX, false, true, false },
        { "xcp", TID_XCP_TX, false, false, true },
    };
    for (std::uint32_t model : { 28u, 30u, 31u })
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(model) + " " + c.name);
            Log log(model);
            StoreItem* source = log.source("Measured");
            std::uint16_t one = 1;
            CBX_setValue(source, VID_INPUT_TYPE, &one, 2);
            std::uint16_t code = 0x1A0;
            CBX_setValue(source, VID_CANCODE, &code, 2);
            if (c.command != 0) {
                // The command is a child of the source, and its type code alone decides between
                // bit 10 for CCP and bit 11 for XCP.
                StoreItem* command = child(source, c.command);
                std::uint16_t narrow = 0x55 << 5;
                CBX_setValue(command, VID_CANCODE, &narrow, 2);
            }
            File file;
            log.load(file);
            ASSERT_EQ(file.sources.size(), 1u);
            const Source& s = *file.sources[0];
            // Only the mark goes. The source's own code stays in the register, unshifted, beside
            // the command's identifier.
            EXPECT_EQ(s.info()->canIdRegister, 0x1A0u);
            EXPECT_EQ(s.info()->hasFlag(1u << 9), c.can);
            EXPECT_EQ(s.info()->hasFlag(1u << 10), c.ccp);
            EXPECT_EQ(s.info()->hasFlag(1u << 11), c.xcp);
            // 0x55 << 5 was stored, so 0x55 comes back; without a command the identifier stays 0.
            EXPECT_EQ(s.input.commandId, c.command != 0 ? 0x55u : 0u);
        }
}

TEST(StfLoader, DataTypeTables)
{
    bool swapped = false;
    // The low digit of a kind is its size in bytes: 7 gives two bytes, while 21 gives 0x88, that
    // is 0x80 plus eight. A code without a kind gives 0.
    EXPECT_EQ(File::kindFromDataType(7, &swapped), 2u);
    EXPECT_FALSE(swapped);
    EXPECT_EQ(File::kindFromDataType(21, &swapped), 0x88u);
    EXPECT_TRUE(swapped);
    EXPECT_EQ(File::kindFromDataType(12, &swapped), 0u);
    // The arguments are the type and the size in bytes. Type 0 adds 0x80, type 1 adds nothing, and
    // types 2 and 3 add 64, so 68 is 64 + 4 and 72 is 64 + 8. Size 8 with type 2, or an unknown
    // type such as 4, gives 0.
    EXPECT_EQ(File::kindFromDbcType(0, 2), 0x82u);
    EXPECT_EQ(File::kindFromDbcType(1, 3), 3u);
    EXPECT_EQ(File::kindFromDbcType(2, 4), 68u);
    EXPECT_EQ(File::kindFromDbcType(2, 8), 0u);
    EXPECT_EQ(File::kindFromDbcType(3, 8), 72u);
    EXPECT_EQ(File::kindFromDbcType(4, 8), 0u);
}

TEST(StfLoader, DataTypeCodesAgreeWithTheSensorTable)
{
    // The loader and the sensor records read the same stored type codes: 0 to 11 and 19 to 35.
    int known = 0;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        // Both flags start as true, so a table that left its flag alone for some code would differ
        // from one that clears it.
        bool loaderSwap = true, sensorSwap = true;
        const std::uint32_t kind = File::kindFromDataType(code, &loaderSwap);
        EXPECT_EQ(kind, zdm::decodeDataType(static_cast<std::uint8_t>(code), sensorSwap));
        EXPECT_EQ(loaderSwap, sensorSwap);
        EXPECT_EQ(kind != 0, code <= 11 || (code >= 19 && code <= 35));
        known += kind != 0 ? 1 : 0;
    }
    // 12 codes from 0 to 11 and 17 from 19 to 35 make 29. A type added to both tables has to
    // change this number and the ranges above.
    EXPECT_EQ(known, 29);
}

TEST(StfLoader, ScriptTextsNameTheirArguments)
{
    // The script counts its arguments from 1, so slot 0 is unused and eleven slots are needed to
    // reach $10.
    std::vector<vork::String> arguments(11);
    arguments[1] = "A";
    arguments[10] = "B";
    // All digits after the dollar belong to the number, so $10 is argument 10 and not argument 1
    // followed by a 0. An empty argument or a number beyond the list, even one too large for 64
    // bits, gives empty quotes. A dollar without digits stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        { "$1*2+$10", "'A'*2+'B'" },
        { "$x", "$x" },
        { "$3", "''" },
        { "cost $", "cost $" },
        { "$99999999999999999999", "''" },
        { "", "" },
    };
    for (const auto& [script, expected] : cases) {
        SCOPED_TRACE(script);
        EXPECT_EQ(File::scriptExpression(script, arguments), expected);
    }
}

TEST(StfLoader, ScriptOutputFromItsMathsItem)
{
    Log log(25);
    StoreItem* a = log.output("A");
    StoreItem* b = log.output("B");
    StoreItem* sum = log.output("Sum");
    StoreItem* maths = child(log.log, TID_MATHS);
    CBX_setUtf8(maths, VID_NAME, "Sum");
    CBX_setUtf8(maths, VID_MATH_FUNCTION, "$1*2+$10");
    // The limits are stored the wrong way round, VID_MAX below VID_MIN; the display range is still
    // expected to run from 10 to 50.
    double high = 10, low = 50;
    CBX_setValue(maths, VID_MAX, &high, 8);
    CBX_setValue(maths, VID_MIN, &low, 8);
    // Reference 65 leads to the maths item. The arguments start at reference 2, so $1 is found at
    // 2 and $10 at 11.
    CBX_createReference(sum, 65, VID_NAME, maths);
    CBX_createReference(sum, 2, VID_NAME, a);
    CBX_createReference(sum, 11, VID_NAME, b);

    File file;
    log.load(file);
    ASSERT_EQ(file.outputs.size(), 3u);
    const auto& info = *file.outputs[2]->info();
    // The arguments appear by the names of the outputs they refer to, not by their reference
    // numbers.
    EXPECT_EQ(info.script, "'A'*2+'B'");
    EXPECT_TRUE(info.hasFlag(1u << 1));
    EXPECT_EQ(info.format.typeCode, 72u);
    EXPECT_EQ(info.displayMinimum, 10.0);
    EXPECT_EQ(info.displayMaximum, 50.0);
    EXPECT_TRUE(info.hasFlag(1u << 21));
    EXPECT_TRUE(info.sensor);
    // The outputs used in the script are arguments only: without a reference 1, a scripted output
    // has no input to follow.
    EXPECT_EQ(file.outputs[2]->input(), nullptr);
}

TEST(StfLoader, OutputsFollowTheirInputs)
{
    Log log(25);
    StoreItem* source = log.source("Speed");
    std::uint8_t type = 3; // 4-byte unsigned
    CBX_setValue(source, VID_DATA_TYPE, &type, 1);
    // List order: X reads Y, Y reads the source, Self reads itself, P and Q read each other.
    StoreItem* x = log.output("X");
    StoreItem* y = log.output("Y");
    StoreItem* self = log.output("Self");
    StoreItem* p = log.output("P");
    StoreItem* q = log.output("Q");
    // Reference 1 names the one input an output follows, which may be a source or another output.
    CBX_createReference(x, 1, VID_NAME, y);
    CBX_createReference(y, 1, VID_NAME, source);
    CBX_createReference(self, 1, VID_NAME, self);
    CBX_createReference(p, 1, VID_NAME, q);
    CBX_createReference(q, 1, VID_NAME, p);

    File file;
    log.load(file);
    ASSERT_EQ(file.outputs.size(), 5u);
    Output* ox = file.outputs[0].get();
    Output* oy = file.outputs[1].get();
    EXPECT_EQ(ox->input(), oy);
    EXPECT_EQ(oy->input(), file.sources[0].get());
    // dataSource() goes down the whole chain, past Y, to the source that holds the samples.
    EXPECT_EQ(ox->dataSource(), file.sources[0].get());
    // The shape reaches X through Y although X comes first in the list.
    EXPECT_EQ(ox->info()->format.size, 4u);
    // A link to itself would never end at a source, so it is not made.
    EXPECT_EQ(file.outputs[2]->input(), nullptr);
    // Of two outputs reading each other only the first link is made.
    EXPECT_EQ(file.outputs[3]->input(), file.outputs[4].get());
    EXPECT_EQ(file.outputs[4]->input(), nullptr);
    // The chain from P ends at Q, which has no input, so there is no source to find.
    EXPECT_EQ(file.outputs[3]->dataSource(), nullptr);
}

TEST(StfLoader, OutputsAreVisibleUnlessStoredHiddenAndHaveNoZeroTriggerUnlessStored)
{
    struct Case
    {
        const char* name;
        // Kept as an int so that -1 can mean "not stored" beside the byte values 0 and 1.
        int visible; // -1: not stored
        int zeroTrigger; // -1: not stored
        bool expectVisible;
        std::int16_t expectZeroTrigger;
    };
    const Case cases[] = {
        { "nothing stored", -1, -1, true, -1 },
        { "stored hidden", 0, -1, false, -1 },
        { "stored visible", 1, 3, true, 3 },
    };
    // One log holds all three outputs, so what is stored on one must not carry over to the next.
    Log log(25);
    for (const Case& c : cases) {
        StoreItem* item = log.output(c.name);
        if (c.visible >= 0) {
            const auto v = static_cast<std::uint8_t>(c.visible);
            CBX_setValue(item, VID_VISIBLE, &v, 1);
        }
        if (c.zeroTrigger >= 0) {
            const auto z = static_cast<std::int16_t>(c.zeroTrigger);
            CBX_setValue(item, VID_ZERO_TRIGGER_INDEX, &z, 2);
        }
    }
    File file;
    log.load(file);
    ASSERT_EQ(file.outputs.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& info = *file.outputs[i]->info();
        EXPECT_EQ(info.hasFlag(zdm::LogChannelInfo::FlagVisible), cases[i].expectVisible);
        EXPECT_EQ(info.zeroTriggerIndex, cases[i].expectZeroTrigger);
    }
}

TEST(StfLoader, CanFieldsOfOutputsAndTheirProtectedForms)
{
    // A protected value stands in for the plain one and marks the output protected.
    struct Value
    {
        std::uint32_t vid;
        std::uint8_t value;
    };
    struct Case
    {
        const char* name;
        std::vector<Value> values;
        std::uint8_t bitLength, startBit;
        // 0 when no order is stored, 1 for little-endian and 2 for big-endian, so a stored 0 and a
        // missing value remain distinct.
        std::uint32_t byteOrder;
        bool protectedFlag;
    } cases[] = {
        { "plain, little-endian", { { VID_CAN_DBC_LENGTH, 12 }, { VID_CAN_DBC_START_BIT, 4 }, { VID_LITTLE_ENDIAN, 1 } },
            12, 4, 1, false },
        { "plain, big-endian", { { VID_LITTLE_ENDIAN, 0 } }, 0, 0, 2, false },
        { "no byte order", {}, 0, 0, 0, false },
        { "protected length", { { VID_CAN_DBC_LENGTH, 12 }, { VID_PROTECTED_CAN_DBC_LENGTH, 9 } }, 9, 0, 0, true },
        { "protected start bit", { { VID_CAN_DBC_START_BIT, 4 }, { VID_PROTECTED_CAN_DBC_START_BIT, 7 } }, 0, 7, 0,
            true },
        { "protected big-endian", { { VID_LITTLE_ENDIAN, 1 }, { VID_PROTECTED_LITTLE_ENDIAN, 0 } }, 0, 0, 2, true },
        { "protected little-endian", { { VID_PROTECTED_LITTLE_ENDIAN, 1 } }, 0, 0, 1, true },
        { "protected data type", { { VID_PROTECTED_CAN_DBC_DATA_TYPE, 1 } }, 0, 0, 0, true },
    };
    // Where both forms are stored the protected one decides: a length of 12 beside a protected 9
    // gives 9. A protected data type alone leaves length, start bit and byte order at 0 and still
    // sets the mark.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log(25);
        StoreItem* output = log.output("Out");
        for (const Value& v : c.values)
            CBX_setValue(output, v.vid, &v.value, 1);
        File file;
        log.load(file);
        ASSERT_EQ(file.outputs.size(), 1u);
        const zdm::LogChannelInfo& info = *file.outputs[0]->info();
        EXPECT_EQ(info.format.bitLength, c.bitLength);
        EXPECT_EQ(info.format.startBit, c.startBit);
        EXPECT_EQ(info.format.byteOrder, c.byteOrder);
        EXPECT_EQ(info.hasFlag(zdm::LogChannelInfo::FlagProtected), c.protectedFlag);
    }
}

TEST(StfLoader, MasksOfOutputsGiveTheirRawFormat)
{
    // A byte mask sizes the value by its bytes, a bit mask or shift alone keeps the plain size; either
    // makes the value a packed one of that many bytes.
    struct Case
    {
        const char* name;
        std::uint32_t byteMask;
        std::uint64_t bitMask;
        std::uint16_t shift;
        std::uint32_t size;
        // A packed value has 0x8000 added to its size, so two bytes with a bit mask give 0x8002,
        // and one byte from mask 0x01 gives 0x8001.
        std::int32_t typeCode;
    } cases[] = {
        { "no mask: two plain bytes", 0, 0, 0, 2, 2 },
        { "three bytes", 0x0B, 0, 0, 3, 0x8003 },
        { "a bit mask", 0, 0xF0, 0, 2, 0x8002 },
        { "a shift", 0, 0, 4, 2, 0x8002 },
        { "bytes and bits", 0x01, 0x0F, 0, 1, 0x8001 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log(25);
        StoreItem* output = log.output("Out");
        // Zero means that the value is not stored at all, so the first case shows an output
        // without masks.
        if (c.byteMask != 0)
            CBX_setValue(output, VID_BYTE_MASK, &c.byteMask, 4);
        if (c.bitMask != 0)
            CBX_setValue(output, VID_BITMASK_64, &c.bitMask, 8);
        if (c.shift != 0)
            CBX_setValue(output, VID_BIT_SHIFT, &c.shift, 2);
        File file;
        log.load(file);
        ASSERT_EQ(file.outputs.size(), 1u);
        const zdm::LogChannelInfo& info = *file.outputs[0]->info();
        EXPECT_EQ(info.format.size, c.size);
        EXPECT_EQ(info.format.typeCode, c.typeCode);
        // The mask is kept as stored, not moved down to bit 0: 0xF0 stays 0xF0.
        EXPECT_EQ(info.format.bitMask, c.bitMask);
        EXPECT_EQ(info.format.bitShift, c.shift);
    }
}

TEST(StfLoader, DataBindsByNameToUnboundSources)
{
    Log log(25);
    log.source("rpm");
    log.source("Rpm");
    log.source("Other");
    // Names are compared without regard to case. The first "RPM" goes to "rpm"; since that source
    // is then bound, the second goes to "Rpm". "Nobody" matches no source and does not make the
    // binding fail.
    for (const char* name : { "RPM", "RPM", "Nobody" }) {
        StoreItem* data = child(log.log, TID_DATA);
        CBX_setUtf8(data, VID_NAME, name);
        insertData(data, { 1, 0, 2, 0 });
    }
    child(log.log, TID_DATA); // no name: skipped

    File file;
    log.load(file);
    ASSERT_TRUE(file.bindLogData());
    EXPECT_EQ(file.hasData, 1);
    EXPECT_TRUE(file.sources[0]->hasData());
    EXPECT_TRUE(file.sources[1]->hasData());
    EXPECT_FALSE(file.sources[2]->hasData());
    // Four bytes make two samples, because a source without a stored type has two bytes per
    // sample.
    EXPECT_EQ(file.sources[1]->info()->sampleCount, 2);
    std::vector<std::uint8_t> bytes;
    // Starts at sample 1, the bytes 2 and 0, and returns 2, the length of that one sample in
    // bytes.
    EXPECT_EQ(file.sources[1]->readRaw(bytes, 1, 1, file.session()), 2u);
    EXPECT_EQ(bytes[0], 2);
}

TEST(StfLoader, ZeroRunTimeFailsBinding)
{
    Log log(25);
    std::int32_t zero = 0;
    CBX_setValue(log.log, VID_RUNTIME, &zero, 4);
    File file;
    log.load(file);
    // Loading the channels still succeeds; the run time is only refused once data is to be bound.
    EXPECT_FALSE(file.bindLogData());
    EXPECT_EQ(file.lastError, "Zero run time");
}

TEST(StfLoader, SourcesShareTheirTimeIndex)
{
    Log log(25);
    StoreItem* index = log.source("Stamps", TID_ZERO_SOURCE);
    std::uint8_t two = 2;
    CBX_setValue(index, VID_BYTE_LENGTH, &two, 1);
    // The index keeps its data as a child of its own, while the data of A and B lies under the log
    // and is matched by name. Eight bytes at two per stamp are the four stamps 0, 10, 20 and 30.
    insertData(child(index, TID_DATA), { 0, 0, 10, 0, 20, 0, 30, 0 });
    for (const char* name : { "A", "B" }) {
        StoreItem* source = log.source(name, TID_ZERO_SOURCE);
        // Reference 96 ties a source to the source holding its time stamps.
        CBX_createReference(source, 96, VID_NAME, index);
        StoreItem* data = child(log.log, TID_DATA);
        CBX_setUtf8(data, VID_NAME, name);
        insertData(data, { 1, 0, 2, 0, 3, 0, 4, 0 });
    }
    File file;
    log.load(file);
    ASSERT_TRUE(file.bindLogData());
    // Two sources refer to the index, but they must share one time source rather than get one
    // each.
    ASSERT_EQ(file.timeSources.size(), 1u);
    // The index is itself an ordinary source and comes first, so A and B are at 1 and 2.
    ASSERT_EQ(file.sources.size(), 3u);
    EXPECT_EQ(file.sources[1]->timeSource, file.timeSources[0].get());
    EXPECT_EQ(file.sources[2]->timeSource, file.timeSources[0].get());
    EXPECT_EQ(file.timeSources[0]->dataSource()->info()->sampleCount, 4);
}

} // namespace
