// The element readers through a load whose cluster index the test fills: ECUs, frame and signal types,
// frames from frame triggerings, signals, multiplexers, signal groups and the XCP settings of ECUs.
#include "fibex_test_support.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/db/iterators.h"
#include "zorov/db/manager.h"
#include "zorov/db/tests/test_access.h"
#include "zorov/fibex/extension_interfaces.h"
#include "zorov/fibex/interfaces.h"
#include "zorov/fibex/timing_interfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string readData(const char* name)
{
    std::ifstream file(fibextest::dataFile(name), std::ios::binary);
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

const char* const kPlusProject
    = "<fx:PROJECT ID=\"P1\"><ho:SHORT-NAME>Frames</ho:SHORT-NAME>"
      "<fx:MANUFACTURER-EXTENSION><fx:FIBEX-PLUS-VERSION>1.0</fx:FIBEX-PLUS-VERSION>"
      "</fx:MANUFACTURER-EXTENSION></fx:PROJECT>";
const char* const kPlainProject = "<fx:PROJECT ID=\"P1\"><ho:SHORT-NAME>Frames</ho:SHORT-NAME></fx:PROJECT>";

struct FibexReaderTest : ::testing::Test
{
    platform::ui::ScriptedUi ui;
    SigbaseManager manager { static_cast<void*>(nullptr) };
    const char* name = nullptr;

    // Opens the text as a file of the scratch folder, with the cluster of that name (or the first).
    void open(const std::string& text, const char* cluster = nullptr)
    {
        auto path = qor::testing::scratchFolder() / "input.xml";
        qor::testing::writeFile(path, text);
        SigbaseError result;
        if (cluster) {
            VFibexDBIdentifier id;
            id.clusterName = const_cast<char*>(cluster);
            result = manager.OpenDatabase(path.c_str(), &name, nullptr, &id, 0);
            id.clusterName = nullptr;
        } else {
            result = manager.OpenDatabase(path.c_str(), &name, 0u);
        }
        ASSERT_EQ(result, kSigbaseOk);
    }

    SigbaseDatabase& db() { return dbtest::db(manager, name); }

    IFibexFlexRayFrame* frame(const char* frameName) { return manager.GetFibexFlexRayFrame(name, frameName); }

    std::vector<std::string> messageNames()
    {
        std::vector<std::string> names;
        for (msgblk* message = SigbaseDatabaseTestAccess::messages(db()); message; message = message->next)
            names.push_back(message->name ? message->name : "(null)");
        return names;
    }
};

std::vector<std::string> signalNames(const msgblk* message)
{
    std::vector<std::string> names;
    for (sigblk* signal = message ? message->signals : nullptr; signal; signal = signal->next)
        names.push_back(signal->name);
    return names;
}

sigblk* signalOf(const msgblk* message, const char* signalName)
{
    for (sigblk* signal = message ? message->signals : nullptr; signal; signal = signal->next) {
        if (std::strcmp(signal->name, signalName) == 0)
            return signal;
    }
    return nullptr;
}

const attr* valueOf(const attr* values, const char* attributeName)
{
    for (const attr* value = values; value; value = value->next) {
        if (std::strcmp(value->def->name, attributeName) == 0)
            return value;
    }
    return nullptr;
}

} // namespace

TEST_F(FibexReaderTest, FramesFromTriggerings)
{
    open(readData("frames_v2.xml"));
    EXPECT_EQ(manager.GetFibexType(name), 1);
    EXPECT_EQ(messageNames(),
        (std::vector<std::string> { "Dynamic_Ch_A", "Eight_Ch_A", "F1_Ch_A", "F1_Ch_B", "Grouped_Ch_A",
            "Muxed_Ch_A", "SubFramed_Ch_A" }));
    EXPECT_STREQ(db().GetInfoStringLastDBError(),
        "Some of the signals (Low57, NoLength,...) have incorrect mapping and may not be read!\n");

    struct Case
    {
        const char* frame;
        int slot, base, repetition, channel, length;
    } cases[] = {
        { "Dynamic_Ch_A", 20, 0, 1, 1, 6 },
        { "Eight_Ch_A", 30, 1, 4, 1, 8 },
        { "F1_Ch_A", 3, 0, 2, 1, 32 },
        { "F1_Ch_B", 3, 1, 2, 2, 32 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.frame);
        IFibexFlexRayFrame* found = frame(row.frame);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetSlotID(), row.slot);
        EXPECT_EQ(static_cast<int>(found->id), row.slot);
        EXPECT_EQ(found->GetBaseCycle(), row.base);
        EXPECT_EQ(found->GetCycleRepetition(), row.repetition);
        EXPECT_EQ(found->GetChannel(), row.channel);
        EXPECT_EQ(found->GetLength(), row.length);
        EXPECT_STREQ(
            found->GetShortName(), std::string(row.frame).substr(0, std::strlen(row.frame) - 5).c_str());
        EXPECT_EQ(manager.GetFibexFlexRayFrame(name, row.slot, row.base, row.repetition, row.channel), found);
        EXPECT_EQ(manager.GetFibexCyclicMessage(row.slot, row.base + row.repetition, name), found);
    }

    IFibexFlexRayFrame* eight = frame("Eight_Ch_A");
    EXPECT_STREQ(eight->comment, "An eight-byte frame");
    ASSERT_NE(eight->GetFrameType(), nullptr);
    EXPECT_STREQ(eight->GetFrameType()->GetID(), "F8");
    EXPECT_EQ(eight->GetFrameTypeCode(), 1);
    EXPECT_FALSE(eight->GetPlusFlag());
    EXPECT_EQ(eight->GetAbsolutelyScheduledTimingCount(), 1u);
    EXPECT_EQ(eight->signal_count, 3);
    ASSERT_NE(eight->GetFirstTransmitter(), nullptr);
    EXPECT_STREQ(eight->GetFirstTransmitter()->symbol->name, "Gateway");
    EXPECT_EQ(eight->GetFirstTransmitter()->next, nullptr);
    // Every receiving port gives an entry, without node for an ECU outside the cluster.
    rxblk* receiver = eight->GetFirstReceiver();
    ASSERT_NE(receiver, nullptr);
    EXPECT_STREQ(receiver->symbol->name, "Brake");
    ASSERT_NE(receiver->next, nullptr);
    EXPECT_EQ(receiver->next->symbol, nullptr);

    // Only the second event-controlled timing has a debounce range: its values are numbered 1.
    std::vector<std::string> attributes;
    for (const attr* value = eight->attrs; value; value = value->next)
        attributes.push_back(value->def->name);
    EXPECT_EQ(attributes, (std::vector<std::string> { "FibexID", "TR_1", "SC_1", "FR_1" }));
    EXPECT_STREQ(valueOf(eight->attrs, "FibexID")->value.text, "FT_EIGHT");
    EXPECT_STREQ(valueOf(eight->attrs, "TR_1")->value.text, "PT0.010S");
    EXPECT_EQ(valueOf(eight->attrs, "SC_1")->value.number, 13.0);
    EXPECT_EQ(valueOf(eight->attrs, "FR_1")->value.number, 3.0);
    EXPECT_TRUE(std::isnan(valueOf(eight->attrs, "FR_1")->def->default_value.number));
    EXPECT_EQ(valueOf(eight->attrs, "FR_1")->def->obj, kObjMessage);

    // Two sub-frame triggerings of one slot make one message with the timings of both.
    IFibexFlexRayFrame* subFramed = frame("SubFramed_Ch_A");
    ASSERT_NE(subFramed, nullptr);
    EXPECT_EQ(subFramed->GetCyclicTimingCount(), 2u);
    EXPECT_STREQ(valueOf(subFramed->attrs, "FibexID")->value.text, "FT_SUB1");

    // Frame types of every frame, in identifier order.
    std::vector<std::string> types;
    for (IFibexFrameType* type = manager.GetFirstFibexFrameType(name); type; type = type->GetNext())
        types.push_back(std::string(type->GetID()) + ":" + std::to_string(type->GetFrameTypeCode()) + ":"
            + std::to_string(type->GetByteLength()));
    EXPECT_EQ(
        types, (std::vector<std::string> { "F1:0:5", "F8:1:8", "FD:-1:5", "FG:-1:4", "FM:-1:4", "FS:-1:2" }));
}

// The timings of a frame by index: every index below the count answers, the first beyond it is null.
TEST_F(FibexReaderTest, TimingsByIndexEndAtTheCount)
{
    open(readData("frames_v2.xml"));
    struct Case
    {
        const char* frame;
        std::vector<std::string> repeating; // first repeating time range of each cyclic timing
        unsigned scheduled;
    } cases[] = {
        { "SubFramed_Ch_A", { "PT0.005S", "PT0.010S" }, 1u },
        { "Eight_Ch_A", {}, 1u },
        { "F1_Ch_A", {}, 1u },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.frame);
        IFibexFlexRayFrame* found = frame(row.frame);
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(found->GetCyclicTimingCount(), row.repeating.size());
        std::vector<std::string> repeating;
        for (unsigned k = 0; k < found->GetCyclicTimingCount(); ++k) {
            IFibexCyclicTiming* timing = found->GetCyclicTiming(k);
            ASSERT_NE(timing, nullptr);
            IFibexTimeRange* range = timing->GetFirstRepeatingTimeRange();
            ASSERT_NE(range, nullptr);
            const char* text = nullptr;
            EXPECT_EQ(range->GetValue(&text), 0);
            repeating.push_back(text ? text : "");
        }
        EXPECT_EQ(repeating, row.repeating);
        const unsigned cyclic = found->GetCyclicTimingCount();
        EXPECT_EQ(found->GetCyclicTiming(cyclic), nullptr);
        EXPECT_EQ(found->GetCyclicTiming(cyclic + 1), nullptr);
        ASSERT_EQ(found->GetAbsolutelyScheduledTimingCount(), row.scheduled);
        for (unsigned k = 0; k < row.scheduled; ++k)
            EXPECT_NE(found->GetAbsolutelyScheduledTiming(k), nullptr) << k;
        EXPECT_EQ(found->GetAbsolutelyScheduledTiming(row.scheduled), nullptr);
        EXPECT_EQ(found->GetAbsolutelyScheduledTiming(row.scheduled + 1), nullptr);
    }
}

TEST_F(FibexReaderTest, OneChannelNamesHaveNoSuffix)
{
    open(readData("frames_v2.xml"), "Single");
    EXPECT_EQ(messageNames(), std::vector<std::string> { "F1" });
    EXPECT_EQ(frame("F1")->GetLength(), 32);
}

TEST_F(FibexReaderTest, SignalPlacementAndCoding)
{
    open(readData("frames_v2.xml"));
    msgblk* eight = frame("Eight_Ch_A");
    // In an 8-byte frame: low-high 56/8 fits, 57/8 does not; high-low at 63 fits; length 0 never does.
    EXPECT_EQ(signalNames(eight), (std::vector<std::string> { "Low56", "High63", "Gear" }));
    struct Case
    {
        const char* signal;
        int startBit, length, flags, bitPosition;
    } cases[] = {
        { "Low56", 56, 8, 0, 56 },
        { "High63", 63, 8, kSigFlagMotorola, 56 },
        { "Gear", 0, 4, 0, 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.signal);
        sigblk* signal = signalOf(eight, row.signal);
        ASSERT_NE(signal, nullptr);
        EXPECT_EQ(signal->start_bit, row.startBit);
        EXPECT_EQ(signal->length, row.length);
        EXPECT_EQ(signal->flags, row.flags);
        EXPECT_EQ(signal->message, eight);
        EXPECT_EQ(static_cast<IFibexFlexRaySignalInstance*>(signal)->GetBitPosition(), row.bitPosition);
        EXPECT_EQ(static_cast<IFibexFlexRaySignalInstance*>(signal)->GetUpdateBitPosition(), -1);
        EXPECT_EQ(signal->rx_count, 2);
    }

    sigblk* low = signalOf(eight, "Low56");
    EXPECT_EQ(low->factor, 0.5);
    EXPECT_EQ(low->offset, 1.0);
    EXPECT_EQ(low->min, 1.0);
    EXPECT_EQ(low->max, 126.0);
    EXPECT_STREQ(low->unit, "km/h");
    EXPECT_EQ(low->value_type, 0u);
    ASSERT_NE(low->sig_type, nullptr);
    EXPECT_STREQ(low->sig_type->name, "Low56");
    EXPECT_EQ(valueOf(low->attrs, "DefaultValue")->value.number, 10.0);
    EXPECT_EQ(valueOf(low->attrs, "NotValidLowerLimit")->value.number, 128.0);
    EXPECT_EQ(valueOf(low->attrs, "NotValidUpperLimit")->value.number, 128.5);
    EXPECT_EQ(valueOf(low->attrs, "SubframeName"), nullptr);

    // Compu scales: only UPPER-LIMIT 3 gives 3, 1 and 5 give 1, neither gives nothing.
    sigblk* gear = signalOf(eight, "Gear");
    EXPECT_EQ(gear->min, 0.0);
    EXPECT_EQ(gear->max, 15.0);
    std::vector<std::pair<int, std::string>> descriptions;
    for (val* entry = gear->value_list; entry; entry = entry->next)
        descriptions.emplace_back(entry->value, entry->text);
    EXPECT_EQ(descriptions, (std::vector<std::pair<int, std::string>> { { 3, "third" }, { 1, "low" } }));
}

TEST_F(FibexReaderTest, DefaultValueIsScaledInPlusFiles)
{
    const std::pair<const char*, double> cases[] = { { kPlainProject, 10.0 }, { kPlusProject, 6.0 } };
    for (const auto& [project, value] : cases) {
        SCOPED_TRACE(project);
        open(replaced(readData("frames_v2.xml"), kPlainProject, project));
        sigblk* low = signalOf(frame("Eight_Ch_A"), "Low56");
        ASSERT_NE(low, nullptr);
        EXPECT_EQ(valueOf(low->attrs, "DefaultValue")->value.number, value);
        manager.CloseDatabase(nullptr, false);
    }
}

TEST_F(FibexReaderTest, MultiplexedSignals)
{
    open(readData("frames_v2.xml"));
    msgblk* muxed = frame("Muxed_Ch_A");
    EXPECT_EQ(signalNames(muxed), (std::vector<std::string> { "Selector", "Muxed" }));
    sigblk* selector = signalOf(muxed, "Selector");
    EXPECT_EQ(selector->flags, kSigFlagMultiplexor);
    EXPECT_EQ(selector->start_bit, 0);
    EXPECT_EQ(selector->length, 4);
    // One signal in two sub-frames with switch codes 1 and 2: ranges 1-1 and 2-2.
    sigblk* signal = signalOf(muxed, "Muxed");
    EXPECT_EQ(signal->multiplexor, selector);
    std::vector<std::pair<unsigned, unsigned>> ranges;
    for (muxor_val_range* range = signal->mux_ranges; range; range = range->next)
        ranges.emplace_back(range->first, range->last);
    EXPECT_EQ(ranges, (std::vector<std::pair<unsigned, unsigned>> { { 1, 1 }, { 2, 2 } }));
    EXPECT_EQ(signal->start_bit, 8);
    EXPECT_STREQ(valueOf(signal->attrs, "SubframeName")->value.text, "First");
    EXPECT_EQ(muxed->signal_count, 2);
}

TEST_F(FibexReaderTest, SignalGroupOfInstances)
{
    open(readData("frames_v2.xml"));
    msgblk* grouped = frame("Grouped_Ch_A");
    EXPECT_EQ(signalNames(grouped), (std::vector<std::string> { "X", "Y" }));
    EXPECT_EQ(signalOf(grouped, "X")->start_bit, 16);
    EXPECT_EQ(signalOf(grouped, "Y")->start_bit, 24);
    EXPECT_EQ(static_cast<IFibexFlexRaySignalInstance*>(signalOf(grouped, "Y"))->GetBitPosition(), 8);
    ASSERT_NE(grouped->groups, nullptr);
    EXPECT_EQ(grouped->groups->next, nullptr);
    auto* group = static_cast<IFlexRaySignalGroup*>(grouped->groups);
    EXPECT_STREQ(group->GetName(), "XY");
    EXPECT_EQ(group->GetStartBit(), 16);
    EXPECT_EQ(group->GetBitLength(), 16);
    EXPECT_FALSE(group->IsHighLowByteOrder());
    EXPECT_EQ(group->message, grouped);
    std::vector<std::string> members;
    for (siglistblk* member = group->signals; member; member = member->next)
        members.push_back(member->signal->name);
    EXPECT_EQ(members, (std::vector<std::string> { "X", "Y" }));
}

// The controller's wake-up channel is the last connector whose WAKE-UP-CHANNEL says true; a false
// or missing one names none.
TEST_F(FibexReaderTest, WakeUpChannelIsTheLastConnectorThatSaysTrue)
{
    const std::string original = readData("frames_v2.xml");
    const std::string onA = "<flexray:WAKE-UP-CHANNEL>false</flexray:WAKE-UP-CHANNEL>";
    const std::string onB = "<flexray:WAKE-UP-CHANNEL>true</flexray:WAKE-UP-CHANNEL>";
    const std::size_t atA = original.find(onA);
    const std::size_t atB = original.find(onB);
    ASSERT_NE(atA, std::string::npos);
    ASSERT_NE(atB, std::string::npos);
    ASSERT_LT(atA, atB);
    const auto element = [](const char* text) {
        return text ? std::string("<flexray:WAKE-UP-CHANNEL>") + text + "</flexray:WAKE-UP-CHANNEL>" : std::string();
    };
    const struct
    {
        const char* a;
        const char* b;
        int channel;
    } cases[] = {
        { "false", "true", 2 },
        { "true", "false", 1 },
        { "false", "false", 0 },
        { "true", "true", 2 },
        { "1", nullptr, 1 },
        { nullptr, "0", 0 },
        { nullptr, nullptr, 0 },
        { "yes", "TRUE", 2 },
        { "TRUE", "yes", 1 },
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string label = std::string(c.a ? c.a : "none") + " / " + (c.b ? c.b : "none");
        SCOPED_TRACE(label);
        std::string text = original;
        text.replace(atB, onB.size(), element(c.b));
        text.replace(atA, onA.size(), element(c.a));
        const auto path = qor::testing::scratchFolder() / ("wake_up_" + std::to_string(index++) + ".xml");
        qor::testing::writeFile(path, text);
        const char* opened = nullptr;
        ASSERT_EQ(manager.OpenDatabase(path.c_str(), &opened, 0u), kSigbaseOk);
        IFibexExportedECU* gateway = manager.GetFibexExportedECU(opened);
        while (gateway && std::string(gateway->GetID()) != "ECU_GW")
            gateway = gateway->GetNext();
        ASSERT_NE(gateway, nullptr);
        IFibexController* controller = gateway->GetFirstController();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->GetWakeUpChannel(), c.channel);
        manager.CloseDatabase(nullptr, false);
    }
}

// An ECU's channel mask has 1 for a connector on channel A and 2 for one on B; connectors to
// channels outside the cluster count for nothing, and an ECU without any gets no node.
TEST_F(FibexReaderTest, EcuChannelMaskFollowsItsConnectors)
{
    const std::string original = readData("frames_v2.xml");
    const std::string begin = "<fx:ECU ID=\"ECU_BRAKE\">";
    const std::size_t from = original.find(begin);
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = original.find("</fx:ECU>", from);
    ASSERT_NE(to, std::string::npos);
    struct Case
    {
        const char* label;
        std::vector<const char*> channels;
        int mask; // 0: no node
    };
    const Case cases[] = {
        { "A", { "CH_A" }, 1 },
        { "B", { "CH_B" }, 2 },
        { "B twice", { "CH_B", "CH_B" }, 2 },
        { "B and A", { "CH_B", "CH_A" }, 3 },
        { "another cluster's channel", { "CH_S" }, 0 },
        { "B and another cluster's channel", { "CH_S", "CH_B" }, 2 },
        { "a channel of no cluster", { "CH_OTHER" }, 0 },
        { "no channel", {}, 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        std::string ecu = begin + "<ho:SHORT-NAME>Brake</ho:SHORT-NAME><fx:CONNECTORS>";
        int number = 0;
        for (const char* channel : row.channels)
            ecu += "<fx:CONNECTOR ID=\"CON_BRAKE_" + std::to_string(++number) + "\"><fx:CHANNEL-REF ID-REF=\""
                + channel + "\"/></fx:CONNECTOR>";
        ecu += "</fx:CONNECTORS>";
        std::string text = original;
        text.replace(from, to - from, ecu);
        manager.CloseDatabase(nullptr, false);
        open(text);
        IFibexExportedECU* brake = manager.GetFibexExportedECU(name);
        while (brake && std::string(brake->GetShortName()) != "Brake")
            brake = brake->GetNext();
        if (row.mask == 0) {
            EXPECT_EQ(brake, nullptr);
        } else {
            ASSERT_NE(brake, nullptr);
            EXPECT_EQ(brake->GetChannels(), row.mask);
        }
    }
}

TEST_F(FibexReaderTest, EcusAndTheirControllers)
{
    open(readData("frames_v2.xml"));
    IFibexExportedECU* brake = manager.GetFibexExportedECU(name);
    ASSERT_NE(brake, nullptr);
    EXPECT_STREQ(brake->GetShortName(), "Brake");
    EXPECT_STREQ(brake->GetDescription(), "");
    EXPECT_EQ(brake->GetChannels(), 1);
    EXPECT_EQ(brake->GetFirstController(), nullptr);
    EXPECT_EQ(brake->GetXCPECUExtension(), nullptr);
    // Connectors on A and B give mask 3; an ECU only on another cluster's channel gets no node.
    IFibexExportedECU* gateway = brake->GetNext();
    ASSERT_NE(gateway, nullptr);
    EXPECT_EQ(gateway->GetNext(), nullptr);
    EXPECT_STREQ(gateway->GetID(), "ECU_GW");
    EXPECT_STREQ(gateway->GetDescription(), "Central gateway");
    EXPECT_EQ(gateway->GetChannels(), 3);
    IFibexController* controller = gateway->GetFirstController();
    ASSERT_NE(controller, nullptr);
    EXPECT_STREQ(controller->GetShortName(), "GatewayController");
    EXPECT_EQ(controller->GetWakeUpChannel(), 2);
    EXPECT_EQ(controller->GetNext(), nullptr);

    IXCPECUExtension* xcp = gateway->GetXCPECUExtension();
    ASSERT_NE(xcp, nullptr);
    EXPECT_EQ(gateway->GetXCPECUExtension(), xcp);
    IXCPLoggingConfiguration* logging = xcp->GetFirstLoggingConfiguration();
    ASSERT_NE(logging, nullptr);
    EXPECT_STREQ(logging->GetId(), "LOG1");
    unsigned number = 0;
    EXPECT_EQ(logging->GetTimeout(&number), 0);
    EXPECT_EQ(number, 250u);
    EXPECT_EQ(logging->GetPidOffset(&number), 3);
    EXPECT_STREQ(logging->GetConnectSequence(), "FF 00");
    EXPECT_EQ(logging->GetPreMeasurementSequence(), nullptr);
    IXCPProtectedResource* resource = logging->GetFirstProtectedResource();
    ASSERT_NE(resource, nullptr);
    EXPECT_STREQ(resource->GetId(), "R1");
    EXPECT_STREQ(resource->GetMode(), "seed");
    EXPECT_STREQ(resource->GetValue(), "CAL");
    // The reference to a triggering without frame is skipped.
    IXCPAssignedFrame* assigned = logging->GetFirstAssignedFrame();
    ASSERT_NE(assigned, nullptr);
    EXPECT_STREQ(assigned->GetType(), "DAQ");
    EXPECT_EQ(assigned->GetFrame(), frame("Eight_Ch_A"));
    EXPECT_EQ(assigned->GetNext(), nullptr);
    EXPECT_EQ(logging->GetNext(), nullptr);

    IXCPFrameExtension* frameXcp = frame("Eight_Ch_A")->GetXCPFrameExtension();
    ASSERT_NE(frameXcp, nullptr);
    EXPECT_EQ(frame("Eight_Ch_A")->GetXCPFrameExtension(), frameXcp);
    EXPECT_EQ(frameXcp->GetFrameTypeExtension(), nullptr);
}

TEST_F(FibexReaderTest, SignalTypesAndValueTables)
{
    open(readData("frames_v2.xml"));
    std::vector<std::string> types;
    const sigtype* first = *manager.GetSignalTypeIterator(name);
    for (auto* type = static_cast<IFibexSignalType*>(const_cast<sigtype*>(first)); type;
         type = type->GetNext())
        types.push_back(type->GetShortName());
    EXPECT_EQ(types,
        (std::vector<std::string> {
            "High63", "Low56", "Low57", "Muxed", "Uncoded", "Gear", "X", "Y", "NoLength" }));
    // Only the text-table coding gives a value table, named after its compu method.
    int tables = 0;
    for (auto iterator = manager.GetValueTableIterator(name); const valtable* table = *iterator; ++iterator) {
        ++tables;
        EXPECT_STREQ(table->name, "GearTexts");
        ASSERT_NE(table->values, nullptr);
        EXPECT_EQ(table->values->value, 3);
        EXPECT_STREQ(table->values->text, "third");
    }
    EXPECT_EQ(tables, 1);
    attr* busType = SigbaseDatabaseTestAccess::values(db());
    ASSERT_NE(busType, nullptr);
    EXPECT_STREQ(busType->def->name, "BusType");
    EXPECT_STREQ(busType->value.text, "FlexRay");
}

TEST_F(FibexReaderTest, EachXcpCommandComesFromItsOwnElement)
{
    const std::string original = readData("frames_v2.xml");
    const char* const elements[6] = { "CMD-CONNECT-SEQ", "CMD-PRE-MEA-SEQ", "CMD-START-MEA", "CMD-STOP-MEA",
        "CMD-POST-MEA-SEQ", "CMD-DISCONNECT-SEQ" };
    using Getter = const char* (IXCPLoggingConfiguration::*)();
    const Getter getters[6] = { &IXCPLoggingConfiguration::GetConnectSequence,
        &IXCPLoggingConfiguration::GetPreMeasurementSequence, &IXCPLoggingConfiguration::GetStartMeasurementCommand,
        &IXCPLoggingConfiguration::GetStopMeasurementCommand, &IXCPLoggingConfiguration::GetPostMeasurementSequence,
        &IXCPLoggingConfiguration::GetDisconnectSequence };
    // All six with distinct texts, then each one alone: a getter shows its own element's text or nothing.
    for (int only = -1; only < 6; ++only) {
        SCOPED_TRACE(only);
        std::string commands;
        for (int i = 0; i < 6; ++i) {
            if (only < 0 || only == i)
                commands += std::string("<") + elements[i] + ">C" + std::to_string(i) + "</" + elements[i] + ">";
        }
        manager.CloseDatabase(nullptr, false);
        open(replaced(original, "<CMD-CONNECT-SEQ>FF 00</CMD-CONNECT-SEQ>", commands));
        IFibexExportedECU* gateway = manager.GetFibexExportedECU(name);
        while (gateway && std::string(gateway->GetShortName()) != "Gateway")
            gateway = gateway->GetNext();
        ASSERT_NE(gateway, nullptr);
        ASSERT_NE(gateway->GetXCPECUExtension(), nullptr);
        IXCPLoggingConfiguration* logging = gateway->GetXCPECUExtension()->GetFirstLoggingConfiguration();
        ASSERT_NE(logging, nullptr);
        for (int i = 0; i < 6; ++i) {
            const char* text = (logging->*getters[i])();
            if (only < 0 || only == i)
                EXPECT_STREQ(text, ("C" + std::to_string(i)).c_str()) << elements[i];
            else
                EXPECT_EQ(text, nullptr) << elements[i];
        }
    }
}

// The frame type text gives the frame's code: the ten known types by their place, others -1.
TEST_F(FibexReaderTest, FrameTypeCodes)
{
    const std::string original = readData("frames_v2.xml");
    const struct
    {
        const char* type;
        int code;
    } cases[] = { { "APPLICATION", 0 }, { "NM", 1 }, { "DIAG-RESPONSE", 4 }, { "XCP_RUNTIME_CONFIGURED", 8 },
        { "SERVICE", 9 }, { "BAP", -1 }, { "UNKNOWN", -1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        manager.CloseDatabase(nullptr, false);
        open(replaced(original, "<fx:FRAME-TYPE>NM</fx:FRAME-TYPE>",
            std::string("<fx:FRAME-TYPE>") + c.type + "</fx:FRAME-TYPE>"));
        ASSERT_NE(frame("Eight_Ch_A"), nullptr);
        EXPECT_EQ(frame("Eight_Ch_A")->GetFrameTypeCode(), c.code);
    }
}
