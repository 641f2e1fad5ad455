// Every reader given missing children, bad numbers and dangling references: it answers nothing found
// and the load goes on.
#include "fibex_test_support.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/db/manager.h"
#include "zorov/db/tests/test_access.h"
#include "zorov/fibex/internal/database_reader.h"
#include "zorov/fibex/internal/document.h"
#include "zorov/fibex/internal/messages.h"
#include "zorov/fibex/internal/network_management.h"
#include "zorov/fibex/internal/transport_protocol.h"
#include "zorov/fibex/internal/xcp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

std::string readData(const char* name)
{
    std::ifstream file(fibextest::dataFile(name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Walks everything a client can reach from the database, so that each pointer is used once.
int visit(SigbaseManager& manager, const char* name)
{
    int count = 0;
    SigbaseDatabase& db = dbtest::db(manager, name);
    for (msgblk* message = SigbaseDatabaseTestAccess::messages(db); message; message = message->next) {
        auto* frame = static_cast<IFibexFlexRayFrame*>(message);
        ++count;
        for (sigblk* signal = message->signals; signal; signal = signal->next) {
            ++count;
            for (rxblk* receiver = signal->receivers; receiver; receiver = receiver->next)
                count += receiver->symbol ? 1 : 0;
        }
        for (IFlexRayFrameList* entry = frame->GetFirstContainingFrame(); entry; entry = entry->GetNext())
            count += entry->GetFrame()->GetLength() >= 0 ? 1 : 0;
        frame->GetXCPFrameExtension();
    }
    for (IFibexExportedECU* ecu = manager.GetFibexExportedECU(name); ecu; ecu = ecu->GetNext()) {
        ++count;
        ecu->GetXCPECUExtension();
    }
    for (IFibexFrameType* type = manager.GetFirstFibexFrameType(name); type; type = type->GetNext())
        ++count;
    return count;
}

} // namespace

TEST(FibexBadInput, LoadsGoOnOverBrokenElements)
{
    platform::ui::ScriptedUi ui;
    struct Case
    {
        const char* name;
        const char* file;
        const char* pattern;
        const char* replacement;
    } cases[] = {
        { "dangling codings", "frames_v2.xml", "ID-REF=\"C_LINEAR\"", "ID-REF=\"NOPE\"" },
        { "bit length not a number", "frames_v2.xml", "<ho:BIT-LENGTH>8</ho:BIT-LENGTH>",
            "<ho:BIT-LENGTH>abc</ho:BIT-LENGTH>" },
        { "huge bit length", "frames_v2.xml", "<ho:BIT-LENGTH>8</ho:BIT-LENGTH>",
            "<ho:BIT-LENGTH>4294967295</ho:BIT-LENGTH>" },
        { "negative bit positions", "frames_v2.xml", "<fx:BIT-POSITION>([0-9]+)</fx:BIT-POSITION>",
            "<fx:BIT-POSITION>-70000</fx:BIT-POSITION>" },
        { "slots not numbers", "frames_v2.xml", "<fx:SLOT-ID>([0-9]+)</fx:SLOT-ID>",
            "<fx:SLOT-ID>x</fx:SLOT-ID>" },
        { "repetition 0", "plus_frames.xml", "<fx:CYCLE-REPETITION>([0-9]+)</fx:CYCLE-REPETITION>",
            "<fx:CYCLE-REPETITION>0</fx:CYCLE-REPETITION>" },
        { "negative base cycles", "pdus_v3.xml", "<fx:BASE-CYCLE>0</fx:BASE-CYCLE>",
            "<fx:BASE-CYCLE>-1</fx:BASE-CYCLE>" },
        { "frame references without ID-REF", "frames_v2.xml", "<fx:FRAME-REF ID-REF=\"([A-Z0-9_]+)\"/>",
            "<fx:FRAME-REF/>" },
        { "dangling sub-frames", "frames_v2.xml", "<fx:SUB-FRAME-REF ID-REF=\"([A-Z0-9]+)\"/>",
            "<fx:SUB-FRAME-REF ID-REF=\"GONE\"/>" },
        { "channels without letter", "pdus_v3.xml",
            "<flexray:FLEXRAY-CHANNEL-NAME>A</flexray:FLEXRAY-CHANNEL-NAME>", "" },
        { "dangling PDUs", "pdus_v3.xml", "<fx:PDU-REF ID-REF=\"PDU_1\"/>",
            "<fx:PDU-REF ID-REF=\"PDU_9\"/>" },
        { "PDUs without length", "pdus_v3.xml", "<fx:BYTE-LENGTH>2</fx:BYTE-LENGTH>", "" },
        { "ports of no connector", "pdus_v3.xml", "fx:CONNECTORS>", "fx:PORTS>" },
        { "payload length not a number", "plus_frames.xml", "<flexray:PAYLOAD-LENGTH-STATIC>4<",
            "<flexray:PAYLOAD-LENGTH-STATIC>many<" },
        { "no static slots", "plus_frames.xml",
            "<flexray:NUMBER-OF-STATIC-SLOTS>10</flexray:NUMBER-OF-STATIC-SLOTS>", "" },
        { "PDU positions out of the frame", "plus_frames.xml", "<fx:PDU-POSITION>4</fx:PDU-POSITION>",
            "<fx:PDU-POSITION>4000000000</fx:PDU-POSITION>" },
        { "signal groups without members", "frames_v2.xml", "fx:ORDERED-SIGNALS>", "fx:NOTHING>" },
        { "quotes in references", "frames_v2.xml", "<fx:CHANNEL-REF ID-REF=\"CH_A\"/>",
            "<fx:CHANNEL-REF ID-REF=\"CH'&quot;A\"/>" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string original = readData(row.file);
        std::string text = std::regex_replace(original, std::regex(row.pattern), row.replacement);
        ASSERT_NE(text, original);
        auto path = qor::testing::scratchFolder() / "broken.xml";
        qor::testing::writeFile(path, text);
        SigbaseManager manager(static_cast<void*>(nullptr));
        const char* name = nullptr;
        ASSERT_EQ(manager.OpenDatabase(path.c_str(), &name, 0u), kSigbaseOk);
        EXPECT_EQ(dbtest::db(manager, name).GetDbStatus(), 0);
        visit(manager, name);
        Fibex::VFibexDatabaseReader reader(
            static_cast<Fibex::VFlexRayFibexDatabase&>(dbtest::db(manager, name)));
        reader.Settings().bufferDump = 1;
        reader.WriteBufferDump((qor::testing::scratchFolder() / "dump.txt").c_str());
        EXPECT_EQ(manager.ReopenDatabase(name), kSigbaseOk);
        visit(manager, name);
        manager.CloseDatabase(nullptr, false);
    }
}

TEST(FibexBadInput, NotFoundResults)
{
    platform::ui::ScriptedUi ui;
    auto open = [](SigbaseManager& manager, const std::string& text) {
        auto path = qor::testing::scratchFolder() / "broken.xml";
        qor::testing::writeFile(path, text);
        const char* name = nullptr;
        EXPECT_EQ(manager.OpenDatabase(path.c_str(), &name, 0u), kSigbaseOk);
        return name;
    };
    {
        SigbaseManager manager(static_cast<void*>(nullptr));
        const char* name = open(manager,
            std::regex_replace(
                readData("frames_v2.xml"), std::regex("ID-REF=\"C_LINEAR\""), "ID-REF=\"NOPE\""));
        // Signals whose coding cannot be found are not created, and not reported either.
        msgblk* eight = manager.GetFibexFlexRayFrame(name, "Eight_Ch_A");
        ASSERT_NE(eight, nullptr);
        ASSERT_NE(eight->signals, nullptr);
        EXPECT_STREQ(eight->signals->name, "Gear");
        EXPECT_EQ(eight->signals->next, nullptr);
        EXPECT_STREQ(dbtest::db(manager, name).GetInfoStringLastDBError(),
            "Some of the signals (NoLength,...) have incorrect mapping and may not be read!\n");
    }
    {
        SigbaseManager manager(static_cast<void*>(nullptr));
        const char* name = open(manager,
            std::regex_replace(readData("pdus_v3.xml"), std::regex("ID-REF=\"PDU_1\""), "ID-REF=\"PDU_9\""));
        // A PDU instance naming no PDU places nothing.
        EXPECT_EQ(manager.GetFibexFlexRayFrame(name, "Window"), nullptr);
        EXPECT_NE(manager.GetFibexFlexRayFrame(name, "Mirror"), nullptr);
    }
}

TEST(FibexBadInput, ReadersOfMissingElements)
{
    VFibexFrameType type;
    EXPECT_TRUE(type.Read(nullptr));
    EXPECT_STREQ(type.GetID(), "");
    EXPECT_EQ(type.GetFrameTypeCode(), -1);
    EXPECT_EQ(type.GetByteLength(), 0u);

    VFRTPChannel channel(nullptr);
    EXPECT_EQ(channel.GetId(), nullptr);
    EXPECT_EQ(channel.GetAckType(), 0);
    int number = 0;
    EXPECT_EQ(channel.GetMaxRn(&number), 1);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(channel.GetFirstConnection(), nullptr);
    VFRTPChannelNode node(nullptr, &channel);
    EXPECT_EQ(node.GetPduFc(), nullptr);
    VFibexItemRef reference(nullptr);
    EXPECT_STREQ(reference.GetRef(), "");
    VGNMCluster cluster(nullptr);
    EXPECT_EQ(cluster.GetFirstClusterChannel(), nullptr);
    VFRNMChannel nm(nullptr);
    EXPECT_EQ(nm.GetFirstNode(), nullptr);
    Fibex::VXCPLoggingConfiguration logging(nullptr, {});
    EXPECT_EQ(logging.GetId(), nullptr);
    unsigned timeout = 0;
    EXPECT_EQ(logging.GetTimeout(&timeout), 3);
    Fibex::VXCPFrameTypeExtension frameType(nullptr);
    EXPECT_NE(frameType.GetDAQConfiguration(), nullptr);

    // A signal instance without name, coding or frame room gives nothing.
    auto document = fibextest::parse(
        fibextest::fibex("<fx:SIGNAL ID=\"S\"><ho:SHORT-NAME>S</ho:SHORT-NAME></fx:SIGNAL>"));
    VFibexDocument empty;
    VFibexFlexRayFrame frame(nullptr);
    VFibexImportMessages messages;
    Fibex::VFibexBitPositionConverter converter(1);
    VFibexSignalInstanceContext context;
    EXPECT_EQ(VFibexFlexRaySignalInstance::CreateSignalInstance(converter, empty, context, frame, messages),
        nullptr);
    context.signal = fibextest::node(*document, "//fx:SIGNAL");
    EXPECT_EQ(VFibexFlexRaySignalInstance::CreateSignalInstance(converter, empty, context, frame, messages),
        nullptr);
    EXPECT_TRUE(messages.IsEmpty());
    VFibexFlexRaySignalInstance multiplexor;
    multiplexor.ReadPlain(converter, nullptr, frame);
    EXPECT_EQ(multiplexor.flags, kSigFlagMultiplexor);
    EXPECT_STREQ(multiplexor.name, "");
    EXPECT_EQ(frame.signal_count, 1);
}
