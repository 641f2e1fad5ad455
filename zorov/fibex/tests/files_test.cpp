// FIBEX files opened as databases with the cluster index the library fills itself: hand-made files of
// FIBEX 2.0.1 and 3.1 with known frames, PDUs, signals and ECUs, the project's own FlexRay files with
// everything their cluster triggers, and clusters of other protocols refused.
#include "fibex_test_support.h"
#include "zorov/db/tests/test_access.h"

#include "zorov/db/iterators.h"
#include "zorov/db/manager.h"
#include "zorov/fibex/api.h"
#include "zorov/fibex/interfaces.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

Names sorted(Names names)
{
    // The list is taken by value, so the caller's own stays as it was. Sorting makes a comparison
    // independent of the chain order but keeps duplicates, which still show up as a difference.
    std::sort(names.begin(), names.end());
    return names;
}

// Opens FIBEX files and turns the linked lists of the database into name lists that can be
// compared. open sets name, and the other helpers look the database up by it, so a test must open
// a file successfully before it calls them.
struct FibexFiles : ::testing::Test
{
    platform::ui::ScriptedUi ui;
    SigbaseManager manager { static_cast<void*>(nullptr) };
    const char* name = nullptr;

    SigbaseError open(const std::string& path, const char* cluster = nullptr)
    {
        // Without a cluster name the choice of cluster is left to the library; with one, the
        // overload that takes an identifier is used.
        if (!cluster)
            return manager.OpenDatabase(path.c_str(), &name, 0u);
        VFibexDBIdentifier id;
        id.clusterName = const_cast<char*>(cluster);
        const SigbaseError result = manager.OpenDatabase(path.c_str(), &name, nullptr, &id, 0);
        // id only borrows the caller's text, which may be a string literal, so the pointer is
        // cleared before id is destroyed.
        id.clusterName = nullptr;
        return result;
    }

    SigbaseDatabase& db() { return dbtest::db(manager, name); }

    Names messages()
    {
        Names names;
        for (msgblk* message = SigbaseDatabaseTestAccess::messages(db()); message; message = message->next)
            names.push_back(message->name ? message->name : "(null)");
        return sorted(names);
    }

    // Gives the signals in chain order, unsorted, so the tests also pin the order of signals
    // within a message. Every message of that name contributes, so a message read twice would show
    // its signals twice.
    Names signalsOf(const char* messageName)
    {
        Names names;
        for (msgblk* message = SigbaseDatabaseTestAccess::messages(db()); message; message = message->next) {
            if (message->name && std::string(message->name) == messageName) {
                for (sigblk* signal = message->signals; signal; signal = signal->next)
                    names.push_back(signal->name);
            }
        }
        return names;
    }

    Names ecus()
    {
        Names names;
        for (symblk* node = SigbaseDatabaseTestAccess::nodes(db()); node; node = node->next)
            names.push_back(node->name);
        return sorted(names);
    }

    Names signalTypes()
    {
        Names names;
        // The iterator is dereferenced once for the head of the list; the rest is reached through
        // GetNext. The cast down to the FIBEX type holds only for databases loaded from FIBEX
        // files, as all are in these tests.
        const sigtype* first = *manager.GetSignalTypeIterator(name);
        for (auto* type = static_cast<IFibexSignalType*>(const_cast<sigtype*>(first)); type; type = type->GetNext())
            names.push_back(type->GetShortName());
        return sorted(names);
    }

    static Names names(const rxblk* list)
    {
        Names result;
        // An entry without a symbol is kept as "(none)", so it makes a comparison fail and does
        // not vanish from it.
        for (; list; list = list->next)
            result.push_back(list->symbol ? list->symbol->name : "(none)");
        return sorted(result);
    }
};

TEST_F(FibexFiles, Fibex201FileGivesItsFramesSignalsAndEcus)
{
    // The failure text falls back to an empty string, because the manager can have no last error
    // to give.
    ASSERT_EQ(open(fibextest::dataFile("flexray_v2_0_1.xml").string()), kSigbaseOk)
        << (manager.GetInfoStringLastDBError() ? manager.GetInfoStringLastDBError() : "");
    EXPECT_STREQ(manager.GetFibexVersion(name), "2.0.1");
    // The three frames the FlexRay channel triggers, not the untriggered one nor the CAN cluster's.
    EXPECT_EQ(messages(), (Names { "Diagnosis", "Doors", "Speed" }));
    EXPECT_EQ(signalsOf("Speed"), (Names { "VehicleSpeed", "Acceleration" }));
    EXPECT_EQ(signalsOf("Doors"), (Names { "DoorLeft", "DoorRight" }));
    EXPECT_EQ(signalsOf("Diagnosis"), (Names { "TroubleCode" }));
    // Every signal the frames name, and the one no frame names; not the CAN cluster's.
    EXPECT_EQ(signalTypes(),
        (Names { "Acceleration", "DoorLeft", "DoorRight", "Spare", "TroubleCode", "VehicleSpeed" }));
    EXPECT_EQ(ecus(), (Names { "DoorModule", "Gateway" }));

    IFibexFlexRayFrame* speed = manager.GetFibexFlexRayFrame(name, "Speed");
    ASSERT_NE(speed, nullptr);
    // The two frames run in opposite directions between the same two ECUs, so mixed-up transmitter
    // and receiver lists would fail here.
    EXPECT_EQ(names(speed->GetFirstTransmitter()), (Names { "Gateway" }));
    EXPECT_EQ(names(speed->GetFirstReceiver()), (Names { "DoorModule" }));
    IFibexFlexRayFrame* doors = manager.GetFibexFlexRayFrame(name, "Doors");
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(names(doors->GetFirstTransmitter()), (Names { "DoorModule" }));
    EXPECT_EQ(names(doors->GetFirstReceiver()), (Names { "Gateway" }));
    // The head of the signal chain is VehicleSpeed, as the ordered list above shows. With the
    // factor 0.01, one raw step is 0.01 km/h.
    sigblk* vehicleSpeed = speed->signals;
    ASSERT_NE(vehicleSpeed, nullptr);
    EXPECT_EQ(vehicleSpeed->length, 16);
    EXPECT_DOUBLE_EQ(vehicleSpeed->factor, 0.01);
    EXPECT_STREQ(vehicleSpeed->unit, "km/h");
}

TEST_F(FibexFiles, Fibex31FileGivesItsFramesPdusSignalsAndEcus)
{
    ASSERT_EQ(open(fibextest::dataFile("flexray_v3_1.xml").string()), kSigbaseOk)
        << (manager.GetInfoStringLastDBError() ? manager.GetInfoStringLastDBError() : "");
    EXPECT_STREQ(manager.GetFibexVersion(name), "3.1.0");
    // The PDUs are the messages; the frames carry them.
    EXPECT_EQ(messages(), (Names { "Brake", "Engine", "Status" }));
    EXPECT_EQ(signalsOf("Engine"), (Names { "EngineSpeed", "Torque" }));
    EXPECT_EQ(signalsOf("Status"), (Names { "Mode" }));
    EXPECT_EQ(signalsOf("Brake"), (Names { "Pressure" }));
    EXPECT_EQ(signalTypes(), (Names { "EngineSpeed", "Mode", "Pressure", "Torque" }));
    EXPECT_EQ(ecus(), (Names { "BrakeControl", "EngineControl" }));
    // The frames by their slot, base cycle, repetition and channel.
    IFibexFlexRayFrame* engineFrame = manager.GetFibexFlexRayFrame(name, 3, 0, 1, 1);
    // The arguments are slot 3, base cycle 0, repetition 1 and channel 1. The first three return
    // in the generated name as [3|0|1]; the channel does not appear in it.
    IFibexFlexRayFrame* brakeFrame = manager.GetFibexFlexRayFrame(name, 4, 0, 2, 1);
    ASSERT_NE(engineFrame, nullptr);
    ASSERT_NE(brakeFrame, nullptr);
    EXPECT_STREQ(engineFrame->name, "FlexRay_Frame_[3|0|1]");
    EXPECT_STREQ(brakeFrame->name, "FlexRay_Frame_[4|0|2]");
    Names containers;
    // PDU numbers start at 2048 and are taken one after another until one gives no PDU.
    for (unsigned number = 2048; IFibexFlexRayFrame* pdu = manager.GetFibexFlexRayPDU(name, number); ++number) {
        for (IFlexRayFrameList* entry = pdu->GetFirstContainingFrame(); entry; entry = entry->GetNext())
            containers.push_back(std::string(pdu->name) + " in " + entry->GetFrame()->name);
    }
    // Engine and Status share the frame in slot 3, while Brake has the one in slot 4 to itself.
    // Each PDU and frame pair appears once.
    EXPECT_EQ(sorted(containers),
        (Names { "Brake in FlexRay_Frame_[4|0|2]", "Engine in FlexRay_Frame_[3|0|1]",
            "Status in FlexRay_Frame_[3|0|1]" }));
    for (msgblk* message = SigbaseDatabaseTestAccess::messages(db()); message; message = message->next) {
        // The messages of this database are its PDUs, which is what makes the cast from the plain
        // message block valid.
        auto* pdu = static_cast<IFibexFlexRayFrame*>(message);
        SCOPED_TRACE(message->name);
        // EngineControl sends Engine and Status; Brake is the one message that comes from
        // BrakeControl.
        const bool engineSends = std::string(message->name) != "Brake";
        EXPECT_EQ(names(pdu->GetFirstTransmitter()), (Names { engineSends ? "EngineControl" : "BrakeControl" }));
    }
}

// Everything the project's FlexRay files trigger on their first FlexRay cluster reaches the
// database: the names are found independently in the document.
TEST_F(FibexFiles, ProjectFlexRayFilesOpenWithTheirObjects)
{
    for (const char* file :
        { "frames_v2.xml", "pdus_v3.xml", "plus_frames.xml", "flexray_v2_0_1.xml", "flexray_v3_1.xml" }) {
        SCOPED_TRACE(file);
        const std::string text = qor::testing::readFile(fibextest::dataFile(file));
        auto document = fibextest::parse(text);
        // Takes the first cluster whose PROTOCOL text contains FlexRay. The file is opened below
        // without a cluster name, so the library has to settle on this same cluster for the names
        // to agree.
        Fibex::XmlNode* cluster = fibextest::node(
            *document, "/fx:FIBEX/fx:ELEMENTS/fx:CLUSTERS/fx:CLUSTER[fx:PROTOCOL[contains(., 'FlexRay')]]");
        ASSERT_NE(cluster, nullptr);
        // Frames (and PDUs) triggered on the cluster's channels, ECUs connected to them.
        std::set<std::string> carriers;
        // Both sets span all channels of the cluster, so a frame or an ECU found on two channels
        // is expected once.
        std::set<std::string> connected;
        // One PDU triggering anywhere in the document makes the PDUs the expected messages;
        // without any, the frames are.
        const bool withPdus = !Fibex::SelectNodes(document->root(), "//fx:PDU-TRIGGERING").empty();
        for (Fibex::XmlNode* reference : Fibex::SelectNodes(cluster, "./fx:CHANNEL-REFS/fx:CHANNEL-REF")) {
            std::string channelId;
            Fibex::SelectText(reference, "./@ID-REF", channelId);
            const std::string channel = "//fx:CHANNEL[@ID='" + channelId + "']";
            const char* triggered = withPdus ? "/fx:PDU-TRIGGERINGS/fx:PDU-TRIGGERING/fx:PDU-REF/@ID-REF"
                                             : "/fx:FRAME-TRIGGERINGS/fx:FRAME-TRIGGERING/fx:FRAME-REF/@ID-REF";
            std::vector<std::string> ids;
            Fibex::SelectTexts(document->root(), channel + triggered, ids);
            for (const std::string& id : ids) {
                std::string shortName;
                // The triggering gives only an ID, so the short name comes from whichever element
                // carries that ID. A reference that leads to no short name adds nothing to the
                // expectation.
                if (Fibex::SelectText(document->root(), "//*[@ID='" + id + "']/ho:SHORT-NAME/text()", shortName))
                    carriers.insert(shortName);
            }
            std::vector<std::string> ecuNames;
            // An ECU counts as connected when one of its connectors refers to this channel.
            Fibex::SelectTexts(document->root(),
                "//fx:ECU[fx:CONNECTORS/fx:CONNECTOR/fx:CHANNEL-REF/@ID-REF='" + channelId + "']/ho:SHORT-NAME/text()",
                ecuNames);
            connected.insert(ecuNames.begin(), ecuNames.end());
        }
        // Without a carrier the loop over them below would check nothing and pass.
        ASSERT_FALSE(carriers.empty());
        ASSERT_EQ(open(fibextest::dataFile(file).string()), kSigbaseOk);
        // Message names carry a channel suffix in two-channel clusters; a carrier of an impossible
        // length is left out with its message.
        std::set<std::string> read;
        for (const std::string& message : messages())
            read.insert(message.substr(0, message.find("_Ch_")));
        for (const std::string& carrier : carriers) {
            const bool refused = carrier == "TooLong" || carrier == "Oversized";
            // Checks one direction only: every carrier must be read or refused as expected, but a
            // message beyond the carriers is not reported. The ECUs below have to match exactly.
            EXPECT_EQ(read.count(carrier), refused ? 0u : 1u) << carrier;
        }
        const Names nodes = ecus();
        EXPECT_EQ(std::set<std::string>(nodes.begin(), nodes.end()), connected);
        manager.CloseDatabase(nullptr, false);
        // The closed database's name is dropped, so the next file starts from null as the first
        // one did.
        name = nullptr;
    }
}

TEST_F(FibexFiles, ClustersOfOtherProtocolsAreRefused)
{
    // Three clusters: a CAN and a FlexRay one that share the name Body, each with a channel and
    // one triggered frame, and a LIN one named Seats without channels.
    const std::string canAndFlexRay = fibextest::fibex(
        "<fx:ELEMENTS><fx:CLUSTERS>"
        "<fx:CLUSTER ID='CL_CAN'><ho:SHORT-NAME>Body</ho:SHORT-NAME><fx:PROTOCOL>CAN</fx:PROTOCOL>"
        "<fx:CHANNEL-REFS><fx:CHANNEL-REF ID-REF='CH_CAN'/></fx:CHANNEL-REFS></fx:CLUSTER>"
        "<fx:CLUSTER ID='CL_FR'><ho:SHORT-NAME>Body</ho:SHORT-NAME><fx:PROTOCOL>FlexRay</fx:PROTOCOL>"
        "<fx:CHANNEL-REFS><fx:CHANNEL-REF ID-REF='CH_A'/></fx:CHANNEL-REFS></fx:CLUSTER>"
        "<fx:CLUSTER ID='CL_LIN'><ho:SHORT-NAME>Seats</ho:SHORT-NAME><fx:PROTOCOL>LIN</fx:PROTOCOL></fx:CLUSTER>"
        "</fx:CLUSTERS><fx:CHANNELS>"
        "<fx:CHANNEL ID='CH_CAN'><ho:SHORT-NAME>Can</ho:SHORT-NAME><fx:FRAME-TRIGGERINGS>"
        "<fx:FRAME-TRIGGERING ID='FT_CAN'><fx:FRAME-REF ID-REF='F_CAN'/></fx:FRAME-TRIGGERING>"
        "</fx:FRAME-TRIGGERINGS></fx:CHANNEL>"
        "<fx:CHANNEL ID='CH_A'><ho:SHORT-NAME>A</ho:SHORT-NAME><fx:FRAME-TRIGGERINGS>"
        "<fx:FRAME-TRIGGERING ID='FT_FR'><fx:TIMINGS><fx:ABSOLUTELY-SCHEDULED-TIMING><fx:SLOT-ID>1</fx:SLOT-ID>"
        "<fx:BASE-CYCLE>0</fx:BASE-CYCLE><fx:CYCLE-REPETITION>1</fx:CYCLE-REPETITION>"
        "</fx:ABSOLUTELY-SCHEDULED-TIMING></fx:TIMINGS><fx:FRAME-REF ID-REF='F_FR'/></fx:FRAME-TRIGGERING>"
        "</fx:FRAME-TRIGGERINGS><flexray:FLEXRAY-CHANNEL-NAME>A</flexray:FLEXRAY-CHANNEL-NAME></fx:CHANNEL>"
        "</fx:CHANNELS><fx:FRAMES>"
        "<fx:FRAME ID='F_CAN'><ho:SHORT-NAME>CanFrame</ho:SHORT-NAME><fx:BYTE-LENGTH>8</fx:BYTE-LENGTH></fx:FRAME>"
        "<fx:FRAME ID='F_FR'><ho:SHORT-NAME>FlexRayFrame</ho:SHORT-NAME><fx:BYTE-LENGTH>8</fx:BYTE-LENGTH></fx:FRAME>"
        "</fx:FRAMES></fx:ELEMENTS>",
        "2.0");
    const auto folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "mixed.xml", canAndFlexRay);
    // The name both clusters share selects the FlexRay one.
    ASSERT_EQ(open((folder / "mixed.xml").string(), "Body"), kSigbaseOk);
    // The CAN cluster comes first in the file under the same name, so CanFrame would appear here
    // if the name alone decided.
    EXPECT_EQ(messages(), (Names { "FlexRayFrame" }));
    manager.CloseDatabase(nullptr, false);
    // The LIN cluster is refused with the error of a file without FlexRay clusters.
    EXPECT_EQ(open((folder / "mixed.xml").string(), "Seats"), kSigbaseFailed);
    EXPECT_STREQ(manager.GetInfoStringLastDBError(), "No FlexRay clusters found.");
    qor::testing::writeFile(folder / "lin.xml",
        fibextest::fibex("<fx:ELEMENTS><fx:CLUSTERS><fx:CLUSTER ID='CL_LIN'><ho:SHORT-NAME>Seats</ho:SHORT-NAME>"
                         "<fx:PROTOCOL>LIN</fx:PROTOCOL></fx:CLUSTER></fx:CLUSTERS></fx:ELEMENTS>"));
    // No cluster name this time: a file with nothing but LIN fails in the same way when the choice
    // is left to the library.
    EXPECT_EQ(open((folder / "lin.xml").string()), kSigbaseFailed);
    EXPECT_STREQ(manager.GetInfoStringLastDBError(), "No FlexRay clusters found.");
}

} // namespace
