// FIBEX-plus frames, PDUs placed in frames, FlexRay buffers with their update bits, and the buffer
// report, through loads whose cluster index the test fills.
#include "fibex_test_support.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/db/manager.h"
#include "zorov/db/tests/test_access.h"
#include "zorov/fibex/internal/database_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Settings of the loads made while it lives, from a can.ini of the scratch folder.
struct ScopedSettings
{
    explicit ScopedSettings(const std::string& flexRaySection)
    {
        auto path = qor::testing::scratchFolder() / "can.ini";
        qor::testing::writeFile(path, "[FLEXRAY]\n" + flexRaySection);
        VFibexImportSettings::SetTestIniPath(path);
    }
    ~ScopedSettings() { VFibexImportSettings::SetTestIniPath({}); }
};

struct FibexBufferTest : ::testing::Test
{
    platform::ui::ScriptedUi ui;
    SigbaseManager manager { static_cast<void*>(nullptr) };
    const char* name = nullptr;
    std::filesystem::path path;

    void open(const std::string& text)
    {
        manager.CloseDatabase(nullptr, false);
        path = qor::testing::scratchFolder() / "input.xml";
        qor::testing::writeFile(path, text);
        ASSERT_EQ(manager.OpenDatabase(path.c_str(), &name, 0u), kSigbaseOk);
    }

    Fibex::VFlexRayFibexDatabase& db()
    {
        return static_cast<Fibex::VFlexRayFibexDatabase&>(dbtest::db(manager, name));
    }

    IFibexFlexRayFrame* buffer(int slot, int base, int repetition, int channel = 1)
    {
        return manager.GetFibexFlexRayFrame(name, slot, base, repetition, channel);
    }
};

// Name, byte offset and update bit of each entry of a list.
std::vector<std::string> entries(IFlexRayFrameList* first)
{
    std::vector<std::string> texts;
    for (IFlexRayFrameList* entry = first; entry; entry = entry->GetNext())
        texts.push_back(std::string(entry->GetFrame()->GetName()) + "@"
            + std::to_string(entry->GetByteOffset()) + "/" + std::to_string(entry->GetUpdateBit()));
    return texts;
}

std::string plusFrames()
{
    return readFile(fibextest::dataFile("plus_frames.xml"));
}

std::string pdus()
{
    return readFile(fibextest::dataFile("pdus_v3.xml"));
}

} // namespace

TEST_F(FibexBufferTest, PlusFramesAreNumberedByName)
{
    open(plusFrames());
    EXPECT_EQ(manager.GetFibexType(name), 2);
    EXPECT_STREQ(db().GetInfoStringLastDBError(),
        "Some of the PDUs (TooLong,...) have incorrect length and may not be read!");
    const std::pair<const char*, unsigned> cases[]
        = { { "A", 2048 }, { "B", 2049 }, { "C", 2050 }, { "D", 2051 } };
    for (const auto& [frameName, identifier] : cases) {
        SCOPED_TRACE(frameName);
        IFibexFlexRayFrame* frame = manager.GetFibexFlexRayFrame(name, frameName);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->id, identifier);
        EXPECT_EQ(frame->GetSlotID(), static_cast<int>(identifier));
        EXPECT_EQ(manager.GetFibexFlexRayPDU(name, identifier), frame);
        EXPECT_TRUE(frame->GetPlusFlag());
        EXPECT_EQ(frame->IsDynamic(), std::strcmp(frameName, "C") == 0);
    }
    EXPECT_EQ(manager.GetFibexFlexRayPDU(name, 2047), nullptr);
    EXPECT_EQ(manager.GetFibexFlexRayPDU(name, 2052), nullptr);
}

TEST_F(FibexBufferTest, PlusFramesOfOneNameKeepTheirFileOrderInTheNumbers)
{
    std::string text = plusFrames();
    const std::string d = "<ho:SHORT-NAME>D</ho:SHORT-NAME>";
    ASSERT_NE(text.find(d), std::string::npos);
    text.replace(text.find(d), d.size(), "<ho:SHORT-NAME>A</ho:SHORT-NAME>");
    open(text);
    // The first A of the file has two bytes, the second (once D) six.
    const std::pair<unsigned, int> cases[] = { { 2048, 2 }, { 2049, 6 } };
    for (const auto& [identifier, length] : cases) {
        SCOPED_TRACE(identifier);
        IFibexFlexRayFrame* frame = manager.GetFibexFlexRayPDU(name, identifier);
        ASSERT_NE(frame, nullptr);
        EXPECT_STREQ(frame->GetName(), "A");
        EXPECT_EQ(frame->GetLength(), length);
    }
    EXPECT_STREQ(manager.GetFibexFlexRayPDU(name, 2050)->GetName(), "B");
}

TEST_F(FibexBufferTest, NormalisedBuffers)
{
    open(plusFrames());
    // A message in slot 7 with base 0 and repetition 4.
    IFibexFlexRayFrame* seven = buffer(7, 0, 4);
    ASSERT_NE(seven, nullptr);
    EXPECT_STREQ(seven->GetName(), "FlexRay_Frame_[7|0|4]");
    EXPECT_EQ(seven->GetLength(), 8);
    EXPECT_EQ(entries(seven->GetFirstPdu()), std::vector<std::string> { "A@0/56" });
    EXPECT_EQ(manager.GetFibexCyclicMessage(7, 4, name), seven);
    EXPECT_EQ(manager.GetFibexCyclicMessage(7, 5, name), nullptr);

    // The slot whose cycle 2 is empty.
    IFibexFlexRayFrame* b = manager.GetFibexFlexRayFrame(name, "B");
    EXPECT_EQ(entries(b->GetFirstContainingFrame()),
        (std::vector<std::string> { "FlexRay_Frame_[5|0|4]@0/56", "FlexRay_Frame_[5|1|2]@0/56",
            "FlexRay_Frame_[5|6|8]@0/56", "FlexRay_Frame_[5|10|16]@0/56", "FlexRay_Frame_[5|18|32]@0/56",
            "FlexRay_Frame_[5|34|64]@0/56" }));
    EXPECT_EQ(b->GetAbsolutelyScheduledTimingCount(), 6u);
    unsigned short base = 0;
    EXPECT_EQ(b->GetAbsolutelyScheduledTiming(2)->GetBaseCycle(&base), 0);
    EXPECT_EQ(base, 6);

    // Dynamic entries of 4 and 6 bytes: 4 + 6 + 1 rounded up to 12; update bits from the last byte.
    IFibexFlexRayFrame* dynamic = buffer(20, 0, 1);
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->GetLength(), 12);
    EXPECT_EQ(entries(dynamic->GetFirstPdu()), (std::vector<std::string> { "C@0/88", "D@4/89" }));
    EXPECT_EQ(entries(manager.GetFibexFlexRayFrame(name, "D")->GetFirstContainingFrame()),
        std::vector<std::string> { "FlexRay_Frame_[20|0|1]@4/89" });
}

TEST_F(FibexBufferTest, BuffersPerSlotAndCycleWithoutNormalisation)
{
    ScopedSettings settings("FIBEXplusNormalizeTimings=0\n");
    open(plusFrames());
    IFibexFlexRayFrame* b = manager.GetFibexFlexRayFrame(name, "B");
    EXPECT_EQ(b->GetAbsolutelyScheduledTimingCount(), 6u);
    // Buffers come in ascending key order, in which the repetition outweighs the base cycle.
    EXPECT_EQ(entries(b->GetFirstContainingFrame()),
        (std::vector<std::string> { "FlexRay_Frame_[5|1|2]@0/56", "FlexRay_Frame_[5|0|4]@0/56",
            "FlexRay_Frame_[5|6|8]@0/56", "FlexRay_Frame_[5|10|16]@0/56", "FlexRay_Frame_[5|18|32]@0/56",
            "FlexRay_Frame_[5|34|64]@0/56" }));
    IFibexFlexRayFrame* dynamic = buffer(20, 0, 1);
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->GetLength(), 12);
    EXPECT_EQ(entries(dynamic->GetFirstPdu()), (std::vector<std::string> { "C@0/88", "D@4/89" }));
}

TEST_F(FibexBufferTest, PduPlacementsUnderEitherPolicy)
{
    const std::string mixed
        = "Mixed endianess of the PDU \" Mirror \" and signal instance(s) inside of the PDU may "
          "cause conflicts with signal start position.\n"
          "The PDU \"Mirror\" has an invalid position that cannot be applied to the frame!\n";
    const std::string pduLength
        = "Some of the PDUs (Oversized,...) have incorrect length and may not be read!";
    const std::pair<const char*, std::string> cases[] = {
        { "SAWTOOTH", mixed + pduLength },
        // Monotone counting puts the signal at position 8 at start bit 15, beyond the 2-byte PDU.
        { "MONOTONE",
            mixed + "Some of the signals (Down,...) have incorrect mapping and may not be read!\n"
                + pduLength },
    };
    for (const auto& [policy, log] : cases) {
        SCOPED_TRACE(policy);
        open(replaced(pdus(), "SAWTOOTH", policy));
        EXPECT_EQ(manager.GetFibexType(name), 2);
        // A low-high PDU at bit 17 sits at byte 2; a high-low 2-byte PDU at bit 7 would start before
        // the frame, so it is logged and placed at 0.
        IFibexFlexRayFrame* window = manager.GetFibexFlexRayPDU(name, 2049);
        IFibexFlexRayFrame* mirror = manager.GetFibexFlexRayPDU(name, 2048);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(mirror, nullptr);
        EXPECT_STREQ(window->GetName(), "Window");
        EXPECT_STREQ(mirror->GetName(), "Mirror");
        EXPECT_EQ(entries(window->GetFirstContainingFrame()),
            std::vector<std::string> { "FlexRay_Frame_[2|0|1]@2/-1" });
        EXPECT_EQ(entries(mirror->GetFirstContainingFrame()),
            std::vector<std::string> { "FlexRay_Frame_[2|0|1]@0/14" });
        EXPECT_EQ(db().GetInfoStringLastDBError(), log);
    }
}

TEST_F(FibexBufferTest, PduMessagesAndTheirSignals)
{
    open(pdus());
    IFibexFlexRayFrame* window = manager.GetFibexFlexRayFrame(name, "Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLength(), 2);
    EXPECT_EQ(window->GetFrameTypeCode(), 0);
    EXPECT_EQ(window->GetCyclicTimingCount(), 1u);
    EXPECT_EQ(window->GetChannel(), 1);
    ASSERT_NE(window->GetFirstTransmitter(), nullptr);
    EXPECT_STREQ(window->GetFirstTransmitter()->symbol->name, "Door");
    // The group lists the signals found in the carrier; the member at the smallest key gives the start.
    ASSERT_NE(window->groups, nullptr);
    auto* group = static_cast<IFlexRaySignalGroup*>(window->groups);
    EXPECT_STREQ(group->GetName(), "WindowGroup");
    EXPECT_EQ(group->GetBitLength(), 16);
    EXPECT_EQ(group->GetStartBit(), 0);
    std::vector<std::string> members;
    for (siglistblk* member = group->signals; member; member = member->next)
        members.push_back(member->signal->name);
    EXPECT_EQ(members, (std::vector<std::string> { "Down", "Up" }));
    EXPECT_EQ(manager.GetFibexFlexRayFrame(name, "Mirror")->GetFrameTypeCode(), -1);
    EXPECT_EQ(manager.GetFirstFibexFrameType(name), nullptr) << "3.0 files have no frame types";

    // The buffer names its source frame behind its name's terminator.
    IFibexFlexRayFrame* carrier = buffer(2, 0, 1);
    ASSERT_NE(carrier, nullptr);
    const char* bufferName = carrier->GetName();
    EXPECT_STREQ(bufferName, "FlexRay_Frame_[2|0|1]");
    EXPECT_STREQ(bufferName + std::strlen(bufferName) + 1, ";0;1;Carrier");
    EXPECT_EQ(carrier->GetLength(), 16);
}

TEST_F(FibexBufferTest, FramesWithPdusWithoutNormalisation)
{
    struct Case
    {
        const char* name;
        const char* settings;
        std::vector<std::string> pdus;
        const char* windowCarrier;
    } cases[] = {
        { "update bits off", "FIBEXplusNormalizeTimings=0\n", { "Window@2/-1", "Mirror@0/14" },
            "Carrier@2/-1" },
        { "update bits on", "FIBEXplusNormalizeTimings=0\nUpdateBitCalculationFIBEX=1\n",
            { "Window@2/121", "Mirror@0/120" }, "Carrier@2/121" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ScopedSettings settings(row.settings);
        open(pdus());
        IFibexFlexRayFrame* carrier = buffer(2, 0, 1);
        ASSERT_NE(carrier, nullptr);
        EXPECT_STREQ(carrier->GetName(), "Carrier");
        EXPECT_EQ(carrier->GetLength(), 16);
        EXPECT_EQ(entries(carrier->GetFirstPdu()), row.pdus);
        IFibexFlexRayFrame* window = manager.GetFibexFlexRayFrame(name, "Window");
        EXPECT_EQ(entries(window->GetFirstContainingFrame()), std::vector<std::string> { row.windowCarrier });
        EXPECT_EQ(window->GetAbsolutelyScheduledTimingCount(), 1u);
        int position = 0;
        EXPECT_EQ(window->GetAbsolutelyScheduledTiming(0)->GetPduPosition(&position), 0);
        EXPECT_EQ(position, 2);
    }
}

// Without normalised timings each complete timing of a frame makes a frame of its own; a timing
// without base cycle or repetition makes none.
TEST_F(FibexBufferTest, IncompleteFrameTimingsMakeNoFrame)
{
    ScopedSettings settings("FIBEXplusNormalizeTimings=0\n");
    const std::string timing = "<fx:ABSOLUTELY-SCHEDULED-TIMING>\n"
                               "                <fx:SLOT-ID>2</fx:SLOT-ID><fx:BASE-CYCLE>0</fx:BASE-CYCLE>"
                               "<fx:CYCLE-REPETITION>1</fx:CYCLE-REPETITION>\n"
                               "              </fx:ABSOLUTELY-SCHEDULED-TIMING>";
    const std::string more = timing
        + "<fx:ABSOLUTELY-SCHEDULED-TIMING><fx:SLOT-ID>3</fx:SLOT-ID>"
          "<fx:CYCLE-REPETITION>2</fx:CYCLE-REPETITION></fx:ABSOLUTELY-SCHEDULED-TIMING>"
          "<fx:ABSOLUTELY-SCHEDULED-TIMING><fx:SLOT-ID>4</fx:SLOT-ID>"
          "<fx:BASE-CYCLE>1</fx:BASE-CYCLE></fx:ABSOLUTELY-SCHEDULED-TIMING>"
          "<fx:ABSOLUTELY-SCHEDULED-TIMING><fx:SLOT-ID>5</fx:SLOT-ID></fx:ABSOLUTELY-SCHEDULED-TIMING>"
          "<fx:ABSOLUTELY-SCHEDULED-TIMING><fx:SLOT-ID>6</fx:SLOT-ID><fx:BASE-CYCLE>1</fx:BASE-CYCLE>"
          "<fx:CYCLE-REPETITION>2</fx:CYCLE-REPETITION></fx:ABSOLUTELY-SCHEDULED-TIMING>";
    open(replaced(pdus(), timing, more));
    ASSERT_NE(buffer(2, 0, 1), nullptr);
    EXPECT_STREQ(buffer(2, 0, 1)->GetName(), "Carrier");
    ASSERT_NE(buffer(6, 1, 2), nullptr);
    EXPECT_STREQ(buffer(6, 1, 2)->GetName(), "Carrier");
    for (const int slot : { 3, 4, 5 }) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(buffer(slot, 0, 2), nullptr);
        EXPECT_EQ(buffer(slot, 1, 64), nullptr);
        EXPECT_EQ(buffer(slot, 0, 64), nullptr);
    }
}

TEST_F(FibexBufferTest, BufferDump)
{
    open(plusFrames());
    Fibex::VFibexDatabaseReader reader(db());
    auto dump = qor::testing::scratchFolder() / "buffers.txt";
    reader.WriteBufferDump(dump.c_str());
    EXPECT_FALSE(std::filesystem::exists(dump)) << "written with the setting off";

    reader.Settings().bufferDump = 1;
    reader.WriteBufferDump(dump.c_str());
    std::string text = readFile(dump);
    const std::string hashes(80, '#');
    const std::string header = hashes + "\n# Database info output\n# Frames count: 8\n# PDUs count: 4\n"
        + "# Network Cluster: Plus\n# File name and path: " + path.string() + "\n# FlexRay channel: 1\n"
        + "# Database model: 2.0/1.3\n# Normalize timings: 1\n# UBit calculation for FIBEX+: 1\n"
        + "# UBit calculation for FIBEX: 0\n" + hashes + "\n\n";
    EXPECT_EQ(text.substr(0, header.size()), header);
    const std::string firstBuffer = std::string(80, '-') + "\nBuffer: FlexRay_Frame_[5|0|4] (static)\n"
        + "Cycle Map: | 0| 4| 8|12|16|20|24|28|32|36|40|44|48|52|56|60|\nPDUs: \n"
        + " B                               (ChannelMask: 1, Offset: 0, UBit: 56)\n\n";
    EXPECT_EQ(text.substr(header.size(), firstBuffer.size()), firstBuffer);
    EXPECT_NE(text.find("Buffer: FlexRay_Frame_[20|0|1] (dynamic)\nCycle Map: | 0| 1|"), std::string::npos);
    const std::string slots = "\n" + hashes
        + "\n# Slot usage ([Slot ID] / [Count] / [Tx Node])\n# Slots count: 3\n" + hashes
        + "\n\n   5 / 6 /\n   7 / 1 /\n  20 / 1 /\n";
    ASSERT_GE(text.size(), slots.size());
    EXPECT_EQ(text.substr(text.size() - slots.size()), slots);
}

// Each PDU of a buffer is listed with its signals: names padded to 32 columns, then offsets and
// lengths right-aligned in four.
TEST_F(FibexBufferTest, BufferDumpListsSignalsOfEachPdu)
{
    open(pdus());
    Fibex::VFibexDatabaseReader reader(db());
    reader.Settings().bufferDump = 1;
    auto dump = qor::testing::scratchFolder() / "buffers.txt";
    reader.WriteBufferDump(dump.c_str());
    const std::string text = readFile(dump);
    const std::string pdus = "PDUs: \n"
                             " Mirror                          (ChannelMask: 1, Offset: 0, UBit: 14)\n"
                             "   - Fold                            (Offset:    0, Length(bit):    8)\n"
                             " Window                          (ChannelMask: 1, Offset: 2, UBit: -1)\n"
                             "   - Up                              (Offset:    0, Length(bit):    8)\n"
                             "   - Down                            (Offset:    8, Length(bit):    8)\n\n";
    EXPECT_NE(text.find("Buffer: FlexRay_Frame_[2|0|1] (static)\nCycle Map: | 0| 1| 2|"), std::string::npos)
        << text;
    EXPECT_NE(text.find("|62|63|\n" + pdus), std::string::npos) << text;
    EXPECT_NE(text.find("# Slots count: 1\n"), std::string::npos) << text;
    const std::string slots = "\n   2 / 1 / Door\n";
    ASSERT_GE(text.size(), slots.size());
    EXPECT_EQ(text.substr(text.size() - slots.size()), slots);
}

TEST_F(FibexBufferTest, BufferDumpReportsSlotConflicts)
{
    // The same slot and cycles on channel A and on channel B.
    std::string text = replaced(plusFrames(), "<fx:CHANNEL-REF ID-REF=\"CH_A\"/>",
        "<fx:CHANNEL-REF ID-REF=\"CH_A\"/><fx:CHANNEL-REF ID-REF=\"CH_B\"/>");
    text = replaced(text, "    </fx:CHANNELS>",
        "<fx:CHANNEL ID=\"CH_B\"><ho:SHORT-NAME>ChannelB</ho:SHORT-NAME><fx:FRAME-TRIGGERINGS>"
        "<fx:FRAME-TRIGGERING "
        "ID=\"FT_A_B\"><fx:TIMINGS><fx:ABSOLUTELY-SCHEDULED-TIMING><fx:SLOT-ID>7</fx:SLOT-ID>"
        "<fx:BASE-CYCLE>0</fx:BASE-CYCLE><fx:CYCLE-REPETITION>4</fx:CYCLE-REPETITION>"
        "</fx:ABSOLUTELY-SCHEDULED-TIMING></fx:TIMINGS><fx:FRAME-REF ID-REF=\"FA\"/></fx:FRAME-TRIGGERING>"
        "</fx:FRAME-TRIGGERINGS><flexray:FLEXRAY-CHANNEL-NAME>B</flexray:FLEXRAY-CHANNEL-NAME></fx:CHANNEL>"
        "    </fx:CHANNELS>");
    open(text);
    ASSERT_NE(buffer(7, 0, 4, 2), nullptr);
    EXPECT_STREQ(buffer(7, 0, 4, 2)->GetName(), "FlexRay_Frame_[7|0|4]_Ch_B");
    Fibex::VFibexDatabaseReader reader(db());
    reader.Settings().bufferDump = 1;
    auto dump = qor::testing::scratchFolder() / "buffers.txt";
    reader.WriteBufferDump(dump.c_str());
    std::string report = readFile(dump);
    EXPECT_NE(report.find("# FlexRay channel: 2\n"), std::string::npos);
    EXPECT_NE(report.find("   7 / 2 /\n"), std::string::npos);
    const std::string conflicts = std::string("\n") + std::string(80, '#')
        + "\n# Slot usage conflicts detected!\n# Total conflicts: 1\n" + std::string(80, '#') + "\n\n"
        + "Slot ID: 7, conflict cycles: |0|4|8|12|16|20|24|28|32|36|40|44|48|52|56|60\n";
    ASSERT_GE(report.size(), conflicts.size());
    EXPECT_EQ(report.substr(report.size() - conflicts.size()), conflicts);
}
