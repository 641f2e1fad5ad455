// Timing analysis over databases read from DBC files: which copies of which messages are simulated,
// with which receivers, keys and statuses.
#include "editor/busload/busload_computation.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/query_objects.h"
#include "editor/adapters/relation_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/attribute_ad.h"
#include "editor/busload/busload_run.h"
#include "editor/profile/profile.h"
#include "editor/scenarios/scenario_set.h"
#include "mfc/data_exchange.h"

#include "editor/database/tests/database_fixture.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace editor {
namespace {

// Reads small DBC texts into databases, runs the timing analysis over them and checks which
// message copies are collected, with which kind, cycle time, key, receivers and status. A test
// opens a file, changes rows where needed, calls Prepare or RunBusloadStart and looks its messages
// up by name. In this file EngineData runs every 10 ms, BrakeData every 20 ms and Lonely every 100
// ms with its own sender as sole receiver, while Event has no cycle time but a delay of 40 ms. The
// last tests cover the remembered scenarios and the option fields.
const char kNetworkDbc[] = R"(BU_: Engine Brake Dash
BO_ 256 EngineData: 8 Engine
 SG_ Speed : 0|16@1+ (1,0) [0|65535] "" Brake,Dash
BO_ 512 BrakeData: 4 Brake
 SG_ Pressure : 0|8@1+ (1,0) [0|255] "" Engine
BO_ 768 Lonely: 8 Dash
 SG_ Nothing : 0|8@1+ (1,0) [0|255] "" Dash
BO_ 1024 Event: 2 Dash
 SG_ Press : 0|8@1+ (1,0) [0|255] "" Engine
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
BA_DEF_ BO_ "GenMsgDelayTime" INT 0 10000;
BA_DEF_DEF_ "GenMsgCycleTime" 0;
BA_DEF_DEF_ "GenMsgDelayTime" 0;
BA_ "GenMsgCycleTime" BO_ 256 10;
BA_ "GenMsgCycleTime" BO_ 512 20;
BA_ "GenMsgCycleTime" BO_ 768 100;
BA_ "GenMsgDelayTime" BO_ 1024 40;
)";

// Each Open adds a database and keeps the earlier ones alive, so references into them stay valid
// within a test. Open and PrepareWithTxType clear results, input and status, but Prepare itself
// does not: a test that prepares the same database again clears them first.
class BusloadCollect : public testing::DatabaseFixture
{
protected:
    /// Collects the network afresh while a plug-in answers every message's transmission type with code.
    void PrepareWithTxType(VNetworkAd& network, long code)
    {
        // The previous handler is kept and put back after the run, so later collections are not
        // answered by this one. Only the question for the transmission type gets an answer; events
        // of other kinds pass by.
        VSgbPlugInEventHandler previous = SetPlugInEventHandler([code](int kind, platform::com::IUnknown* argument) {
            if (kind != kEventMessageTxType)
                return;
            platform::com::ComPtr<ISigbaseTxType> query;
            if (argument->QueryInterface(ISigbaseTxType::iid, query.putVoid()) == platform::com::S_OK)
                query->SetValue(code);
        });
        results.clear();
        input = VBusloadSimInput();
        status.clear();
        Prepare(network, nullptr);
        SetPlugInEventHandler(std::move(previous));
    }
    /// Opens the file into a fresh database; the messages' cycle times are their GenMsgCycleTime values,
    /// also in the rows unless asked to leave the rows as read.
    VNetworkAd& Open(const std::string& body, int protocolType = 0, bool fillRows = true)
    {
        databases.push_back(std::make_unique<VSgbDatabase>());
        VSgbDatabase& database = *databases.back();
        // The number in the name keeps the files of one test apart: busload1.dbc, busload2.dbc and
        // so on.
        EXPECT_EQ(OpenDbc(database, body, "busload" + std::to_string(databases.size()) + ".dbc"), 0)
            << ::testing::PrintToString(ui.texts());
        VNetworkAd& network = **database.GetNetworkList().begin();
        network.GetRow().protocol.Set(protocolType, DBSTATUS_S_OK);
        // Null when the file has no such definition; rows that are filled then get a cycle time of
        // 0.
        VAttrDefAd* cycle = database.FindAttrDefsByName(8, "GenMsgCycleTime");
        for (VMessageAd* message : database.GetMessageList())
            if (fillRows)
                message->GetRow().cycletime.Set(cycle ? static_cast<int>(AttributeNumberOf(*message, *cycle)) : 0,
                    DBSTATUS_S_OK);
        results.clear();
        input = VBusloadSimInput();
        status.clear();
        return network;
    }
    VSgbDatabase& Db() { return *databases.back(); }
    /// A periodic run at 1 MBit/s over M0 sent every 1 ms and `others` more messages sent every
    /// `period` ms, with the step question answered No.
    VBusloadStartOutcome DeclinedPeriodicRun(int others, int period)
    {
        std::string body = "BU_: A B\n";
        // The loop includes others itself, so it makes M0 and that many more, with identifiers
        // from 100 up.
        for (int i = 0; i <= others; ++i)
            body += "BO_ " + std::to_string(100 + i) + " M" + std::to_string(i) + ": 8 A\n SG_ S"
                + std::to_string(i) + " : 0|8@1+ (1,0) [0|255] \"\" B\n";
        VNetworkAd& network = Open(body);
        for (VMessageAd* message : Db().GetMessageList())
            message->GetRow().cycletime.Set(message->GetName() == "M0" ? 1 : period, DBSTATUS_S_OK);
        VSgbScenarioSet periodic;
        periodic.builtIns = VSgbScenarioSet::kPeriodic;
        // Queued before the run, because the step question comes up inside RunBusloadStart.
        ui.answer(platform::ui::IDNO);
        VBusloadOptions options;
        options.mBaudRate = 1000000;
        return RunBusloadStart(Db(), network, nullptr, options, periodic);
    }
    // Works on the database opened last, so the network must belong to that one. The computation
    // is kept in the fixture because tests read its loads afterwards.
    int Prepare(VNetworkAd& network, const VSgbScenarioSet* scenarios, const VBusloadOptions& options = VBusloadOptions(),
        VVehicleAd* vehicle = nullptr)
    {
        computation = std::make_unique<VBusloadComputation>(&network, vehicle);
        return computation->Prepare(Db(), options, true, status, results, input, scenarios);
    }
    // Gives the first copy of that name, or null. A message sent by several control units has more
    // copies, so the test for those walks the results itself. The pointer ends with the next
    // change to results.
    const VBusloadMessageResult* Result(const std::string& name) const
    {
        for (const VBusloadMessageResult& r : results)
            if (r.mName == name)
                return &r;
        return nullptr;
    }
    /// The J1939 file's "Request" made an extended-format message with the parameter group given.
    VMessageAd& RequestAsGroup(std::uint32_t parameterGroup)
    {
        // The row is changed in memory after the file was read, so this has to come before
        // Prepare. Both the format and the identifier matter: the group ends up in the arbitration
        // key.
        VMessageAd& request = *Db().FindMessage("Request");
        request.GetRow().messageFormat.Set(3, DBSTATUS_S_OK);
        request.GetRow().messageId.Set(parameterGroup, DBSTATUS_S_OK);
        return request;
    }

    // Declared first and so destroyed last: the computation, which was given a network of one of
    // these databases, is gone before them.
    std::vector<std::unique_ptr<VSgbDatabase>> databases;
    std::unique_ptr<VBusloadComputation> computation;
    std::string status;
    std::vector<VBusloadMessageResult> results;
    VBusloadSimInput input;
};

TEST_F(BusloadCollect, PeriodicMessagesWithTheirReceivers)
{
    VNetworkAd& network = Open(kNetworkDbc);
    VBusloadOptions options;
    options.mBaudRate = 500000;
    ASSERT_EQ(Prepare(network, nullptr, options), kBusloadReady) << status;
    const VBusloadMessageResult* engine = Result("EngineData");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->mStatus, kBusloadAccepted);
    EXPECT_EQ(engine->mCycleTime, 10u);
    EXPECT_EQ(engine->mSenderNode, "Engine");
    // A frame with 8 data bytes counts as 133 bits, and at 500 kbit/s a bit lasts 2 µs, which
    // makes 266 µs.
    EXPECT_EQ(engine->mTransferTime, 266u);
    EXPECT_EQ(engine->GetColumnText(1), "0x100");
    const VBusloadMessageResult* lonely = Result("Lonely");
    ASSERT_NE(lonely, nullptr);
    // Dash both sends Lonely and is its only receiver, and a sender does not count as its own
    // receiver.
    EXPECT_EQ(lonely->mStatus, kBusloadNoReceivers);
    const VBusloadMessageResult* brake = Result("BrakeData");
    ASSERT_NE(brake, nullptr);
    EXPECT_EQ(brake->mTransferTime, BusloadTransmitTime(BusloadFrameBits(4, true, true), 500000));
    // Without scenarios every analysable type is taken: the spontaneous message runs at its delay.
    const VBusloadMessageResult* event = Result("Event");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->mType, kBusloadSpontaneous);
    EXPECT_EQ(event->mCycleTime, 40u);
    // Lonely has a record too: a message without receivers still takes up the bus.
    EXPECT_EQ(input.records.size(), 4u);
    EXPECT_EQ(input.stationCount, 3);
}

// A file keeps cycle times only in its attributes: the rows hold none, and the analysis reads the
// attributes, each message once, whatever the profile's attribute mode.
TEST_F(BusloadCollect, AFilesCycleTimeAttributesGiveThePeriodicMessages)
{
    VNetworkAd& network = Open(kNetworkDbc, 0, false);
    for (const VMessageAd* message : Db().GetMessageList())
        ASSERT_NE(message->GetRow().cycletime.status, DBSTATUS_S_OK) << "the rows as read";
    struct Case
    {
        const char* name;
        unsigned builtIns;
        int eventStatus;
        std::uint32_t eventCycle;
        double load;
    };
    // 133 bits (DLC 8) every 10 and 100 ms, 93 bits (DLC 4) every 20 ms at 100 kbit/s; the event's
    // 72 bits (DLC 2) every 40 ms.
    const Case cases[] = {
        { "periodic", VSgbScenarioSet::kPeriodic, kBusloadOptionOff, 40, 1330e-6 / 0.010 + 930e-6 / 0.020 + 1330e-6 / 0.100 },
        { "all four", 0xF, kBusloadAccepted, 40, 1330e-6 / 0.010 + 930e-6 / 0.020 + 1330e-6 / 0.100 + 720e-6 / 0.040 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same database is prepared once per case, so the previous case's messages have to go
        // or the count of 4 would not hold.
        results.clear();
        input = VBusloadSimInput();
        status.clear();
        VSgbScenarioSet set;
        set.builtIns = c.builtIns;
        // Far above the event's delay of 40 ms, so the expected 40 shows that the shorter of the
        // two sporadic cycle times was kept.
        set.defCycleTime = 1000;
        set.nmCycleTime = 50;
        ASSERT_EQ(Prepare(network, &set), 0) << status;
        ASSERT_EQ(results.size(), 4u) << "each message once";
        const std::pair<const char*, std::uint32_t> periodic[] = { { "EngineData", 10 }, { "BrakeData", 20 }, { "Lonely", 100 } };
        for (const auto& [name, cycle] : periodic) {
            ASSERT_NE(Result(name), nullptr) << name;
            EXPECT_EQ(Result(name)->mType, kBusloadPeriodic) << name;
            EXPECT_EQ(Result(name)->mCycleTime, cycle) << name;
            EXPECT_TRUE(Result(name)->IsConsidered()) << name;
        }
        ASSERT_NE(Result("Event"), nullptr);
        EXPECT_EQ(Result("Event")->mType, kBusloadSpontaneous);
        // Only accepted or not is compared here; the exact status of an event that is switched off
        // is checked in ScenariosDecideWhatIsSent.
        EXPECT_EQ(Result("Event")->mStatus == kBusloadAccepted, c.eventStatus == kBusloadAccepted);
        if (c.eventStatus == kBusloadAccepted)
            EXPECT_EQ(Result("Event")->mCycleTime, c.eventCycle) << "the minimal delay under the default";
        EXPECT_NEAR(computation->mBusload, c.load, 1e-9);
    }
    EXPECT_FALSE(IsAttributeMode()) << "the profile's mode is left as it was";
}

// A message whose row holds a cycle time and send type of its own (its sheet wrote them, or it is
// new) is read from its row; every other message of the file still from its attributes.
TEST_F(BusloadCollect, OneMessageWithRowValuesLeavesTheOthersToTheirAttributes)
{
    struct Case
    {
        const char* name;
        int rowCycle;
        int rowTxType;
        int engineType;
        std::uint32_t engineCycle;
    };
    // The attribute says 10 ms. A 0 written to the row must win over it and make the message
    // spontaneous, and a 50 must win and keep it periodic.
    const Case cases[] = {
        { "the sheet's zero", 0, 0, kBusloadSpontaneous, 0 },
        { "a cycle of its own", 50, 1, kBusloadPeriodic, 50 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database for each case, because the setters below change the message's row.
        VNetworkAd& network = Open(kNetworkDbc, 0, false);
        VMessageAd& engine = *Db().FindMessage("EngineData");
        ASSERT_LT(engine.SetCycleTime(c.rowCycle).Code(), 120);
        ASSERT_LT(engine.SetTxType(c.rowTxType).Code(), 120);
        VSgbScenarioSet set;
        set.builtIns = 0xF;
        set.defCycleTime = 1000;
        ASSERT_EQ(Prepare(network, &set), 0) << status;
        ASSERT_EQ(results.size(), 4u);
        ASSERT_NE(Result("EngineData"), nullptr);
        EXPECT_EQ(Result("EngineData")->mType, c.engineType);
        // The cycle time is compared only for the periodic case; the 0 in the table's first line
        // is not checked.
        if (c.engineType == kBusloadPeriodic)
            EXPECT_EQ(Result("EngineData")->mCycleTime, c.engineCycle);
        // These two rows were not touched, so 20 and 100 can only come from the attributes.
        const std::pair<const char*, std::uint32_t> others[] = { { "BrakeData", 20 }, { "Lonely", 100 } };
        for (const auto& [name, cycle] : others) {
            ASSERT_NE(Result(name), nullptr) << name;
            EXPECT_EQ(Result(name)->mType, kBusloadPeriodic) << name;
            EXPECT_EQ(Result(name)->mCycleTime, cycle) << name;
        }
        ASSERT_NE(Result("Event"), nullptr);
        EXPECT_EQ(Result("Event")->mType, kBusloadSpontaneous);
        EXPECT_EQ(Result("Event")->mCycleTime, 40u) << "its delay attribute";
    }
    EXPECT_FALSE(IsAttributeMode());
}

// In attribute mode a plug-in may answer the send type: its code gives the kind of every message.
TEST_F(BusloadCollect, InAttributeModeAPlugInsSendTypeGivesTheKind)
{
    VNetworkAd& network = Open(kNetworkDbc);
    const auto ini = qor::testing::scratchFolder() / "busload_attribute_mode.ini";
    qor::testing::writeFile(ini, "[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    const VSgbProfile profile(ini.string().c_str());
    InstallSgbProfile(&profile);
    // Without attribute mode the plug-in's answer would not decide the kind, and the table below
    // would test nothing.
    ASSERT_TRUE(IsAttributeMode());
    struct Case
    {
        long code;
        int type;
    };
    // Codes 2 to 8 each have a kind, and three of them mean periodic. The codes 1 and 9 on either
    // side must come out as unknown.
    const Case cases[] = { { 2, kBusloadPeriodic }, { 3, kBusloadPeriodic }, { 4, kBusloadPeriodic },
        { 5, kBusloadSpontaneous }, { 6, kBusloadNm }, { 7, kBusloadDiagnostics }, { 8, kBusloadNetworkInit },
        { 1, kBusloadUnknownType }, { 9, kBusloadUnknownType } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PrepareWithTxType(network, c.code);
        ASSERT_NE(Result("EngineData"), nullptr);
        EXPECT_EQ(Result("EngineData")->mType, c.type);
    }
    // The installed profile is a local object, so the pointer to it is taken out before the object
    // is destroyed.
    InstallSgbProfile(nullptr);
}

// A network management message goes to every other node; a diagnostics message only to the nodes
// that receive it, so a message nobody else receives has no receivers.
TEST_F(BusloadCollect, ANetworkManagementMessageGoesToEveryOtherNode)
{
    VNetworkAd& network = Open(kNetworkDbc);
    const auto ini = qor::testing::scratchFolder() / "busload_nm.ini";
    qor::testing::writeFile(ini, "[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    const VSgbProfile profile(ini.string().c_str());
    InstallSgbProfile(&profile);
    struct Case
    {
        long code;
        int type;
        int lonelyStatus;
    };
    // Lonely names only its own sender as receiver. With code 6 that list does not matter and the
    // other nodes receive it; with code 7 it does, and nobody is left.
    for (const Case& c : { Case { 6, kBusloadNm, kBusloadAccepted }, Case { 7, kBusloadDiagnostics, kBusloadNoReceivers } }) {
        SCOPED_TRACE(c.code);
        PrepareWithTxType(network, c.code);
        const VBusloadMessageResult* lonely = Result("Lonely");
        ASSERT_NE(lonely, nullptr);
        EXPECT_EQ(lonely->mType, c.type);
        EXPECT_EQ(lonely->mStatus, c.lonelyStatus);
    }
    InstallSgbProfile(nullptr);
}

// A spontaneous message's delay comes from a definition on the sender's sending of it when the
// database has one (its value for that sender, else the definition's default), otherwise from the
// message's own; a definition of that name on any other kind of object gives none.
TEST_F(BusloadCollect, ASpontaneousMessagesDelayComesFromItsSendersRelationFirst)
{
    // Event is sent by Dash and Other by Engine, so one file can give a value to one sender's
    // message and leave the other to the default.
    const std::string nodes = "BU_: Engine Dash\nBO_ 1024 Event: 2 Dash\n SG_ Press : 0|8@1+ (1,0) [0|255] \"\" Engine\n"
                              "BO_ 1280 Other: 2 Engine\n SG_ Knock : 0|8@1+ (1,0) [0|255] \"\" Dash\n";
    const std::string onRelation = "BA_DEF_REL_ BU_BO_REL_ \"GenMsgDelayTime\" INT 0 10000;\n";
    const std::string onMessage = "BA_DEF_ BO_ \"GenMsgDelayTime\" INT 0 10000;\n";
    struct Case
    {
        const char* name;
        std::string definitions;
        std::string values;
        std::uint32_t event;
        std::uint32_t other;
    };
    // In the second case only Engine's sending of 1280 has a value, so Other gets 7 and Event the
    // default 15. In the fourth case the definition sits on the nodes, and neither its value 30
    // nor its default 9 may turn up.
    const Case cases[] = {
        { "the relation's value", onRelation + "BA_DEF_DEF_REL_ \"GenMsgDelayTime\" 0;\n",
            "BA_REL_ \"GenMsgDelayTime\" BU_BO_REL_ Dash 1024 25;\n", 25, 0 },
        { "the relation's default", onRelation + "BA_DEF_DEF_REL_ \"GenMsgDelayTime\" 15;\n",
            "BA_REL_ \"GenMsgDelayTime\" BU_BO_REL_ Engine 1280 7;\n", 15, 7 },
        { "the message's own", onMessage + "BA_DEF_DEF_ \"GenMsgDelayTime\" 3;\n",
            "BA_ \"GenMsgDelayTime\" BO_ 1024 40;\n", 40, 3 },
        { "only on the nodes", "BA_DEF_ BU_ \"GenMsgDelayTime\" INT 0 10000;\nBA_DEF_DEF_ \"GenMsgDelayTime\" 9;\n",
            "BA_ \"GenMsgDelayTime\" BU_ Dash 30;\n", 0, 0 },
        { "none at all", "", "", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of these files defines a cycle time, so both messages count as spontaneous and
        // their mCycleTime holds the delay.
        VNetworkAd& network = Open(nodes + c.definitions + c.values, 0, false);
        // A message without a delay is sent back to back, so the load check may refuse the run: the
        // collected delays stand either way.
        Prepare(network, nullptr);
        ASSERT_EQ(results.size(), 2u) << status;
        const std::pair<const char*, std::uint32_t> expected[] = { { "Event", c.event }, { "Other", c.other } };
        for (const auto& [name, delay] : expected) {
            ASSERT_NE(Result(name), nullptr) << name;
            EXPECT_EQ(Result(name)->mType, kBusloadSpontaneous) << name;
            EXPECT_EQ(Result(name)->mCycleTime, delay) << name;
        }
    }
}

TEST_F(BusloadCollect, ARowsCycleTimeStandsOutsideAttributeMode)
{
    VNetworkAd& network = Open(kNetworkDbc, 0, false);
    // Both rows differ from the attributes, which say 10 for EngineData and 20 for BrakeData, so
    // the results show which source was read.
    for (VMessageAd* message : Db().GetMessageList())
        message->GetRow().cycletime.Set(message->GetName() == "EngineData" ? 50 : 0, DBSTATUS_S_OK);
    VSgbScenarioSet set;
    set.builtIns = VSgbScenarioSet::kPeriodic;
    ASSERT_EQ(Prepare(network, &set), 0) << status;
    ASSERT_NE(Result("EngineData"), nullptr);
    EXPECT_EQ(Result("EngineData")->mCycleTime, 50u);
    ASSERT_NE(Result("BrakeData"), nullptr);
    EXPECT_EQ(Result("BrakeData")->mType, kBusloadSpontaneous) << "the row's 0, not the attribute's 20";
}

// In a vehicle only the nodes with a control unit of that vehicle send and receive: the others are
// left out of the analysis, their messages included.
TEST_F(BusloadCollect, AVehicleTakesOnlyTheNodesOfItsControlUnits)
{
    VNetworkAd& network = Open(kNetworkDbc);
    VVehicle row;
    row.dbId = testing::Key(9200);
    row.name.Set("Car", DBSTATUS_S_OK);
    row.comment.Set("", DBSTATUS_S_OK);
    auto* car = new VVehicleAd(row, nullptr, Db());
    Db().GetVehicleList().AddDataAd(*car);
    // Dash is left out of the car on purpose. It sends Lonely and Event, so these two must be
    // missing from the results.
    for (const char* name : { "Engine", "Brake" }) {
        VControlUnitAd* unit = Db().FindControlUnit(name);
        ASSERT_NE(unit, nullptr) << name;
        VVehicleControlUnit pair;
        pair.first = *car->GetDbID();
        pair.second = *unit->GetDbID();
        Db().GetVehicleControlUnitList().AddDataAd(*new VVehicleControlUnitAd(pair, *car, *unit, nullptr, Db()));
    }
    ASSERT_EQ(Prepare(network, nullptr, VBusloadOptions(), car), kBusloadReady) << status;
    std::vector<std::string> names;
    // Name, sender and status go into one text, so a single comparison shows which messages are
    // there, who sends them and whether they are accepted.
    for (const VBusloadMessageResult& r : results)
        names.push_back(r.mName + ":" + r.mSenderNode + ":" + std::to_string(r.mStatus));
    // Sorted because the order of collection is not what is tested here.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "BrakeData:Brake:" + std::to_string(kBusloadAccepted),
                         "EngineData:Engine:" + std::to_string(kBusloadAccepted) }));
    // Engine and Brake only; without a vehicle the same file has 3 stations.
    EXPECT_EQ(input.stationCount, 2);
    ASSERT_EQ(input.records.size(), 2u);
    for (const VBusloadSimMessage& record : input.records) {
        const auto& delays = record.receiverDelays;
        // A delay of 0 marks a station that does not receive the message, so counting the others
        // counts the receivers. Each of the two messages has one here: EngineData goes to Brake,
        // BrakeData to Engine.
        EXPECT_EQ(std::count_if(delays.begin(), delays.end(), [](std::uint32_t d) { return d != 0; }), 1)
            << "EngineData reaches Brake but not Dash";
    }
}

// A node in two control units sends each of its messages once per unit, every copy to all the
// message's receivers.
TEST_F(BusloadCollect, EachCopyOfANodeInTwoUnitsReachesEveryReceiver)
{
    VNetworkAd& network = Open(kNetworkDbc);
    VControlUnitAd* brakeUnit = Db().FindControlUnit("Brake");
    VNodeAd* engine = Db().FindNode("Engine");
    ASSERT_NE(brakeUnit, nullptr);
    ASSERT_NE(engine, nullptr);
    VControlUnitNode pair;
    pair.first = *brakeUnit->GetDbID();
    pair.second = *engine->GetDbID();
    // Engine already belongs to a control unit of its own; this pair puts it into Brake's as well,
    // and the next line makes sure that it is now in two.
    Db().GetControlUnitNodeList().AddDataAd(*new VControlUnitNodeAd(pair, *brakeUnit, *engine, nullptr, Db()));
    ASSERT_EQ(Db().CollectControlUnitsOfNode(*engine).size(), 2u);
    ASSERT_EQ(Prepare(network, nullptr), kBusloadReady) << status;
    std::size_t copies = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].mName != "EngineData")
            continue;
        SCOPED_TRACE(++copies);
        EXPECT_EQ(results[i].mStatus, kBusloadAccepted);
        // The result and the record are matched by position, which needs every message to have a
        // record, as here where none is excluded. The bound is checked before the access.
        ASSERT_LT(i, input.records.size());
        const auto& delays = input.records[i].receiverDelays;
        // Both copies must reach both receivers: sharing them out, one receiver to each copy,
        // would give 1 here.
        EXPECT_EQ(std::count_if(delays.begin(), delays.end(), [](std::uint32_t d) { return d != 0; }), 2)
            << "Brake and Dash";
    }
    EXPECT_EQ(copies, 2u);
}

TEST_F(BusloadCollect, ProtocolAboveOneStopsAtOnce)
{
    VNetworkAd& network = Open(kNetworkDbc, 2);
    EXPECT_EQ(Prepare(network, nullptr), kBusloadProtocolNotSupported);
    EXPECT_TRUE(results.empty());
    // A find that starts at position 0 and must answer 0 checks the beginning of the text. The
    // protocol's name between the two parts is left open.
    EXPECT_EQ(status.rfind("Error: Bus load estimate for protocol ", 0), 0u) << status;
    EXPECT_NE(status.find(" not possible!\nCancel.\n"), std::string::npos);
    // Opening a second file clears the status, so the check for -1 does not inherit anything from
    // protocol 2.
    VNetworkAd& unspecified = Open(kNetworkDbc, -1);
    EXPECT_EQ(Prepare(unspecified, nullptr), kBusloadProtocolNotSupported);
}

// Protocols 0 and 1 are estimated alike; everything else stops before a message is read.
TEST_F(BusloadCollect, TheFirstTwoProtocolsArePreparedAlike)
{
    // The values run one step past each end of the accepted pair 0 and 1. No results at all for
    // the refused ones shows that the run stopped before collecting.
    const struct
    {
        int protocol;
        int code;
        std::size_t results;
    } cases[] = {
        { -1, kBusloadProtocolNotSupported, 0 },
        { 0, kBusloadReady, 4 },
        { 1, kBusloadReady, 4 },
        { 2, kBusloadProtocolNotSupported, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        VNetworkAd& network = Open(kNetworkDbc, c.protocol);
        EXPECT_EQ(Prepare(network, nullptr), c.code) << status;
        EXPECT_EQ(results.size(), c.results);
    }
}

TEST_F(BusloadCollect, ScenariosDecideWhatIsSent)
{
    struct Case
    {
        const char* name;
        unsigned builtIns;
        int eventStatus;
        std::uint32_t eventCycle;
        int engineStatus;
    };
    // The default of 500 ms is longer than the event's own delay of 40 ms. Alone it replaces the
    // delay; together with the minimal delay the shorter 40 stays. EngineData is switched off
    // wherever the periodic scenario is not selected.
    const Case cases[] = {
        { "periodic only", VSgbScenarioSet::kPeriodic, kBusloadOptionOff, 40, kBusloadAccepted },
        { "sporadic with default", VSgbScenarioSet::kPeriodic | VSgbScenarioSet::kSporadicDefault, kBusloadAccepted,
            500, kBusloadAccepted },
        { "minimal delay", VSgbScenarioSet::kSporadicMinimalDelay, kBusloadAccepted, 40, kBusloadOptionOff },
        { "both sporadic keep the shorter delay",
            VSgbScenarioSet::kSporadicDefault | VSgbScenarioSet::kSporadicMinimalDelay, kBusloadAccepted, 40,
            kBusloadOptionOff },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VNetworkAd& network = Open(kNetworkDbc);
        VSgbScenarioSet set;
        set.builtIns = c.builtIns;
        set.defCycleTime = 500;
        set.nmCycleTime = 50;
        const int code = Prepare(network, &set);
        // Either code will do, since this test is about the statuses of the single messages.
        EXPECT_TRUE(code == kBusloadReady || code == kBusloadNoMessages) << status;
        ASSERT_NE(Result("Event"), nullptr);
        EXPECT_EQ(Result("Event")->mStatus, c.eventStatus);
        // An event that is switched off has no cycle time worth comparing, so the 40 in the first
        // case is not checked.
        if (c.eventStatus == kBusloadAccepted)
            EXPECT_EQ(Result("Event")->mCycleTime, c.eventCycle);
        EXPECT_EQ(Result("EngineData")->mStatus, c.engineStatus);
    }
}

TEST_F(BusloadCollect, ClassicFrameAboveEightBytesIsExcludedWithALine)
{
    // 8 is the longest classic frame, 9 the first length above it and 12 one further off.
    for (const int dlc : { 8, 9, 12 }) {
        SCOPED_TRACE(dlc);
        VNetworkAd& network = Open(kNetworkDbc);
        Db().FindMessage("BrakeData")->GetRow().dlc.Set(dlc, DBSTATUS_S_OK);
        status.clear();
        ASSERT_EQ(Prepare(network, nullptr), kBusloadReady);
        ASSERT_NE(Result("BrakeData"), nullptr);
        const std::string line = "Warning: Message BrakeData has a DLC of " + std::to_string(dlc)
            + ", above 8 for a classic CAN frame; it is excluded.\n";
        if (dlc == 8) {
            EXPECT_EQ(Result("BrakeData")->mStatus, kBusloadAccepted);
            EXPECT_EQ(status.find("above 8"), std::string::npos) << status;
            EXPECT_EQ(input.records.size(), 4u);
            continue;
        }
        // The excluded message stays in the results so that it can be listed, but gets no record:
        // 3 are left of 4.
        EXPECT_EQ(Result("BrakeData")->mStatus, kBusloadTypeExcluded);
        EXPECT_NE(status.find(line), std::string::npos) << status;
        EXPECT_EQ(input.records.size(), 3u);
    }
}

// The identifier 2364145664 is 0x8CEA0000: in a DBC file the top bit marks an extended frame,
// which leaves 0x0CEA0000 with parameter group 0xEA00. Only Sender is given an address, 17.
// Receiver has no value, and the tests below expect the definition's default of 0 not to count as
// its address.
const char kJ1939Dbc[] = R"(BU_: Sender Receiver
BO_ 2364145664 Request: 8 Sender
 SG_ Value : 0|8@1+ (1,0) [0|255] "" Receiver
BA_DEF_ BU_ "Source" INT 0 255;
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
BA_DEF_DEF_ "GenMsgCycleTime" 100;
BA_DEF_DEF_ "Source" 0;
BA_ "Source" BU_ Sender 17;
)";

// Each node has a control unit of its own here, so a node without its own address falls back to the
// control unit's, where no address attribute is defined.
TEST_F(BusloadCollect, Pdu1WithoutReceiverAddressesIsNotSent)
{
    std::string body = kJ1939Dbc;
    // Eleven characters are replaced, the two quotes, the blank and the name. This makes Sender
    // the signal's only receiver, and the quotes keep the search away from the node list in the
    // first line.
    body.replace(body.find("\"\" Receiver"), 11, "\"\" Sender");
    VNetworkAd& network = Open(body);
    // The middle byte 0xEA is below 240, which in J1939 makes this a message to one destination
    // address. It therefore needs a receiver to be sent at all.
    VMessageAd& request = RequestAsGroup(0xEA00);
    ASSERT_EQ(request.GetIdFormat(), 3);
    EXPECT_EQ(Prepare(network, nullptr), kBusloadNoMessages) << status;
    ASSERT_NE(Result("Request"), nullptr);
    EXPECT_EQ(Result("Request")->mStatus, kBusloadNotSent);
    EXPECT_EQ(Result("Request")->GetColumnText(18), "not sent");
    // Listed under the sender's address 17 in the key's source byte.
    const std::uint32_t base = BusloadArbitrationKey(3, 0xEA00, request.GetPriority());
    // The identifier begins at bit 1 of the key, so its lowest byte, the source address, lies in
    // bits 1 to 8. The mask 0x1FE clears these, and 17 goes in as 0x22.
    EXPECT_EQ(Result("Request")->mKey, (base & ~0x1FEu) | (17u << 1));
}

TEST_F(BusloadCollect, Pdu1ReceiverWithoutAnyAddressDefinition)
{
    VNetworkAd& network = Open(kJ1939Dbc);
    RequestAsGroup(0xEA00);
    // Unlike a message without receivers, which is only marked as not sent, a receiver whose
    // address cannot be found stops the whole run.
    EXPECT_EQ(Prepare(network, nullptr), kBusloadAddressProblem);
    ASSERT_NE(Result("Request"), nullptr) << "listed although the run stops";
    EXPECT_EQ(Result("Request")->mStatus, kBusloadNotSent);
    EXPECT_EQ(status,
        "Cannot determine node source address since neither\nattribute 'Source' nor 'SourceId' nor "
        "'NmStationAddress' is defined at node or ECU!\n\nIf the attribute is defined for ECUs the timing "
        "analysis\ncan only be performed for networks assigned to a vehicle.");
}

// A receiver whose node has no address of its own falls back to its control unit's: a definition
// there without a value names the receiver instead of calling the address undefined.
TEST_F(BusloadCollect, Pdu1ReceiverWithAnEmptyControlUnitAddressIsNamed)
{
    VNetworkAd& network = Open(kJ1939Dbc);
    VAttrDef row;
    row.dbId = testing::Key(9100);
    row.name.Set("Source", DBSTATUS_S_OK);
    // Puts the definition on control units. No unit is given a value for it, so the address is
    // defined but empty.
    row.objectType = { 4, DBSTATUS_S_OK };
    row.valueType = { 0, DBSTATUS_S_OK };
    Db().GetAttrDefList().AddDataAd(*new VAttrDefAd(row, nullptr, Db()));
    RequestAsGroup(0xEA00);
    EXPECT_EQ(Prepare(network, nullptr), kBusloadAddressProblem);
    EXPECT_EQ(status, "Source address for node Receiver not defined!");
}

TEST_F(BusloadCollect, Pdu1WithAddressesIsSentPerDestination)
{
    // The message's own priority takes part in the arbitration key.
    std::string body = kJ1939Dbc;
    // Replacing 0 characters inserts the text. The definition goes before the first default and
    // the default before the first value, so each line comes after what it refers to.
    body.replace(body.find("BA_DEF_DEF_"), 0, "BA_DEF_ BO_ \"J1939PGPrio\" INT 0 7;\n");
    body.replace(body.find("BA_ "), 0, "BA_DEF_DEF_ \"J1939PGPrio\" 0;\n");
    VNetworkAd& network
        = Open(body + "BA_ \"Source\" BU_ Receiver 34;\nBA_ \"J1939PGPrio\" BO_ 2364145664 6;\n");
    VMessageAd& request = RequestAsGroup(0xEA00);
    ASSERT_EQ(request.GetPriority(), 6);
    ASSERT_EQ(Prepare(network, nullptr), kBusloadReady) << status;
    ASSERT_EQ(input.records.size(), 1u);
    const std::uint32_t base = BusloadArbitrationKey(3, 0xEA00, 6);
    // Destination and source take bits 1 to 16, cleared by 0x1FFFE. Receiver's 34 and Sender's 17
    // make 0x2211, which becomes 0x4422 after the shift by one.
    EXPECT_EQ(input.records[0].key, (base & ~0x1FFFEu) | (((34u << 8) | 17u) << 1));
}

// A message of format 8 takes its own priority ("Prio") into its arbitration key too.
TEST_F(BusloadCollect, AFormatEightMessageKeysWithItsPriority)
{
    std::string body = kJ1939Dbc;
    body.replace(body.find("BA_DEF_DEF_"), 0, "BA_DEF_ BO_ \"Prio\" INT 0 7;\n");
    body.replace(body.find("BA_ "), 0, "BA_DEF_DEF_ \"Prio\" 0;\n");
    VNetworkAd& network = Open(body + "BA_ \"Prio\" BO_ 2364145664 6;\n");
    VMessageAd& request = *Db().FindMessage("Request");
    request.GetRow().messageFormat.Set(8, DBSTATUS_S_OK);
    request.GetRow().messageId.Set(0x123, DBSTATUS_S_OK);
    ASSERT_EQ(request.GetPriority(), 6);
    // Makes sure that the priority changes the key for this format; otherwise the comparison below
    // would also pass for a key built without it.
    ASSERT_NE(BusloadArbitrationKey(8, 0x123, 6), BusloadArbitrationKey(8, 0x123, 0));
    ASSERT_EQ(Prepare(network, nullptr), kBusloadReady) << status;
    ASSERT_EQ(input.records.size(), 1u);
    // Only the source byte is replaced by 17. Unlike the messages to one destination above, no
    // receiver address enters the key.
    EXPECT_EQ(input.records[0].key, (BusloadArbitrationKey(8, 0x123, 6) & ~0x1FEu) | (17u << 1))
        << "with the sender's address";
}

// A receiver at address 0 is a destination like any other: the copy sent to it has it as receiver.
TEST_F(BusloadCollect, Pdu1ToAddressZeroHasItsReceiver)
{
    // Here the 0 is written as Receiver's own value, which makes it an address; in the plain file
    // Receiver has no value and the run stops.
    VNetworkAd& network = Open(std::string(kJ1939Dbc) + "BA_ \"Source\" BU_ Receiver 0;\n");
    VMessageAd& request = RequestAsGroup(0xEA00);
    ASSERT_EQ(Prepare(network, nullptr), kBusloadReady) << status;
    ASSERT_EQ(input.records.size(), 1u);
    const std::uint32_t base = BusloadArbitrationKey(3, 0xEA00, request.GetPriority());
    // The destination byte stays 0 after the masking, so only the source 17 is added. The key
    // alone cannot show whether a receiver was found, hence the count of receivers below.
    EXPECT_EQ(input.records[0].key, (base & ~0x1FFFEu) | (17u << 1));
    const auto& delays = input.records[0].receiverDelays;
    EXPECT_EQ(std::count_if(delays.begin(), delays.end(), [](std::uint32_t d) { return d != 0; }), 1);
    ASSERT_NE(Result("Request"), nullptr);
    EXPECT_EQ(Result("Request")->mStatus, kBusloadAccepted);
}

// A broadcast (PDU2) message carries its sender's address in the low bits of its key.
TEST_F(BusloadCollect, Pdu2CarriesTheSendersAddressInItsKey)
{
    VNetworkAd& network = Open(kJ1939Dbc);
    // The middle byte 0xFE is at least 240, so the low byte 0xF1 belongs to the group and is no
    // destination. Receiver has no address in this file, and the run must not mind.
    VMessageAd& request = RequestAsGroup(0xFEF1);
    ASSERT_EQ(Prepare(network, nullptr), kBusloadReady) << status;
    ASSERT_EQ(input.records.size(), 1u);
    const std::uint32_t base = BusloadArbitrationKey(3, 0xFEF1, request.GetPriority());
    // The narrower mask clears the source byte only and leaves the group's 0xF1 in place.
    EXPECT_EQ(input.records[0].key, (base & ~0x1FEu) | (17u << 1));
}

TEST_F(BusloadCollect, StartRunsTheOptimisticComparisonAndChoosesWhatToShow)
{
    VNetworkAd& network = Open(kNetworkDbc);
    VSgbScenarioSet all;
    // All four built-in scenarios, one bit each.
    all.builtIns = 0xF;
    all.defCycleTime = 1000;
    all.nmCycleTime = 50;
    VBusloadOptions options;
    options.mBaudRate = 500000;
    VBusloadStartOutcome outcome = RunBusloadStart(Db(), network, nullptr, options, all);
    ASSERT_EQ(outcome.code, kBusloadReady) << outcome.status;
    EXPECT_EQ(outcome.show, VBusloadShow::kResults);
    EXPECT_GT(outcome.computation->mBusload, 0);
    // Must hold whether the estimate was kept or a second run without stuffing bits replaced it.
    EXPECT_LT(outcome.computation->mOptimisticBusload, outcome.computation->mBusload);
    EXPECT_LT(outcome.computation->mStepLimit, 1000000u) << "the limit becomes the step count";
    EXPECT_NE(outcome.status.find("Info: Calculation was performed in"), std::string::npos);
}

TEST_F(BusloadCollect, DeclinedStepsStillListTheMessages)
{
    // One message every 1 ms and 19 every 99991 ms: 60000 sendings of 20 copies, above 1000000 steps.
    VBusloadStartOutcome outcome = DeclinedPeriodicRun(19, 99991);
    EXPECT_EQ(outcome.code, kBusloadStepsDeclined) << outcome.status;
    EXPECT_EQ(outcome.show, VBusloadShow::kList);
    // M0 and the 19 others are all listed although none was simulated.
    EXPECT_EQ(outcome.results.size(), 20u);
    // The figure in the question is the product of sendings and copies, 60000 times 20.
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{ "About 1200000 computation steps are needed.\n\nContinue?" }));
}

// One more step than the run allows still asks.
TEST_F(BusloadCollect, OneStepAboveTheLimitAsks)
{
    // One message every 1 ms and 100 every 9901 ms: 9901 sendings of 101 copies, 1000001 steps.
    VBusloadStartOutcome outcome = DeclinedPeriodicRun(100, 9901);
    EXPECT_EQ(outcome.code, kBusloadStepsDeclined) << outcome.status;
    EXPECT_EQ(ui.texts(),
        (std::vector<std::string>{ "About 1000001 computation steps are needed.\n\nContinue?" }));
}

// A sender that needs 5 ms to prepare each of its twenty 10 ms frames sends far fewer than the estimate
// counts: the measured load lies below even the optimistic estimate, and the optimistic figure shown is
// then the one measured without stuffing bits.
TEST_F(BusloadCollect, ASlowSenderGetsTheOptimisticLoadMeasuredToo)
{
    // Twenty frames of 133 bits take 5320 µs at 500 kbit/s, so every 10 ms would fill 53.2 % of
    // the bus if the sender could keep up.
    std::string body = "BU_: A B\n";
    for (int i = 0; i < 20; ++i)
        body += "BO_ " + std::to_string(100 + i) + " M" + std::to_string(i) + ": 8 A\n SG_ S"
            + std::to_string(i) + " : 0|8@1+ (1,0) [0|255] \"\" B\n";
    VNetworkAd& network = Open(body);
    for (VMessageAd* message : Db().GetMessageList())
        message->GetRow().cycletime.Set(10, DBSTATUS_S_OK);
    VSgbScenarioSet periodic;
    periodic.builtIns = VSgbScenarioSet::kPeriodic;
    VBusloadOptions options;
    options.mBaudRate = 500000;
    options.mSenderDelay = 5000;

    // The estimates of the prepared run, before the simulation.
    ASSERT_EQ(Prepare(network, &periodic, options), kBusloadReady) << status;
    // Taken from a run that is prepared but not simulated. RunBusloadStart makes a computation of
    // its own and may replace this figure there, so it has to be noted beforehand.
    const double optimisticEstimate = computation->mOptimisticBusload;

    VBusloadStartOutcome outcome = RunBusloadStart(Db(), network, nullptr, options, periodic);
    ASSERT_EQ(outcome.code, kBusloadReady) << outcome.status;
    EXPECT_EQ(outcome.show, VBusloadShow::kResults);
    const VBusloadComputation& run = *outcome.computation;
    ASSERT_GT(run.mBusload, 0);
    // This is the condition under which RunBusloadStart makes its second run; without it the
    // checks below would only see the estimate.
    ASSERT_LT(run.mBusload, optimisticEstimate);
    EXPECT_GT(run.mOptimisticBusload, 0);
    EXPECT_LT(run.mOptimisticBusload, run.mBusload);
    // No box came up during the two runs, not even the step question.
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
}

TEST_F(BusloadCollect, FailuresAndTheirTexts)
{
    // Protocol 5 is refused, and a code without a case of its own ends up as a failure to show.
    VNetworkAd& network = Open(kNetworkDbc, 5);
    VBusloadStartOutcome outcome = RunBusloadStart(Db(), network, nullptr, VBusloadOptions(), VSgbScenarioSet());
    EXPECT_EQ(outcome.show, VBusloadShow::kFailure);
    EXPECT_EQ(BusloadFailureText("x").rfind("Initialization failed for the following reasons:\n", 0), 0u);
}

TEST_F(BusloadCollect, RememberedScenariosFollowTheDatabase)
{
    VNetworkAd& network = Open(kNetworkDbc);
    (void)network;
    // A reference to the remembered set itself, so the erase below changes what the next call
    // returns.
    std::set<std::string>& names = RememberedScenarioNames(&Db());
    EXPECT_EQ(names.size(), 4u);
    names.erase("<Periodic Messages>");
    EXPECT_EQ(RememberedScenarioNames(&Db()).size(), 3u) << "kept for the same database";
    // The second database lives beside the first, so address and serial both differ here; the next
    // test covers an equal address.
    Open(kNetworkDbc);
    EXPECT_EQ(RememberedScenarioNames(&Db()).size(), 4u) << "all four again for another database";
}

// A database closed and another made in its memory (as a close and an open may do) is another
// database: its selection starts with all four again.
TEST_F(BusloadCollect, RememberedScenariosForgetAClosedDatabaseAtTheSameAddress)
{
    // Raw storage of the right size and alignment lets two databases be built at one address, one
    // after the other. Their destructors have to be called by hand, as nothing else ends objects
    // made this way.
    alignas(VSgbDatabase) unsigned char storage[sizeof(VSgbDatabase)];
    auto* first = new (storage) VSgbDatabase();
    RememberedScenarioNames(first).erase("<Periodic Messages>");
    EXPECT_EQ(RememberedScenarioNames(first).size(), 3u);
    first->~VSgbDatabase();
    auto* second = new (storage) VSgbDatabase();
    // Confirms that the addresses are equal, so only the serial can tell the two databases apart.
    EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_EQ(RememberedScenarioNames(second).size(), 4u);
    second->~VSgbDatabase();
}

/// The dialog's fields as texts.
class FieldTexts : public CDataExchangeWindow
{
public:
    std::string GetControlText(int controlId) const override { return texts.count(controlId) ? texts.at(controlId) : ""; }
    void SetControlText(int controlId, const std::string& text) override { texts[controlId] = text; }
    void LimitText(int, int) override {}
    std::map<int, std::string> texts;
};

TEST_F(BusloadCollect, OptionFieldRanges)
{
    struct Case
    {
        const char* name;
        int control;
        std::string text;
        bool accepted;
    };
    // Each field is tried at limits of its range and just beyond them. The value 1.5 lies within
    // the range but is not whole, and "fast" is no number at all.
    const Case cases[] = {
        { "baud rate 500", kIdcBaudRate, "500", false },
        { "baud rate 1000", kIdcBaudRate, "1000", true },
        { "baud rate above 10 Mbit/s", kIdcBaudRate, "10000001", false },
        { "sender delay 0", kIdcSenderDelay, "0", false },
        { "receiver delay 5000", kIdcReceiverDelay, "5000", true },
        { "NM cycle 10001", kIdcNmCycleTime, "10001", false },
        { "default cycle 1", kIdcDefCycleTime, "1", true },
        { "not a number", kIdcBaudRate, "fast", false },
        { "baud rate 10 Mbit/s", kIdcBaudRate, "10000000", true },
        { "sender delay 1", kIdcSenderDelay, "1", true },
        { "sender delay 5000", kIdcSenderDelay, "5000", true },
        { "sender delay 5001", kIdcSenderDelay, "5001", false },
        { "sender delay 1.5", kIdcSenderDelay, "1.5", false },
        { "receiver delay 0", kIdcReceiverDelay, "0", false },
        { "receiver delay 1", kIdcReceiverDelay, "1", true },
        { "receiver delay 5001", kIdcReceiverDelay, "5001", false },
        { "NM cycle 0", kIdcNmCycleTime, "0", false },
        { "NM cycle 1", kIdcNmCycleTime, "1", true },
        { "NM cycle 10000", kIdcNmCycleTime, "10000", true },
        { "default cycle 0", kIdcDefCycleTime, "0", false },
        { "default cycle 10000", kIdcDefCycleTime, "10000", true },
        { "default cycle 10001", kIdcDefCycleTime, "10001", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The texts of earlier cases would add up otherwise, and the count of one box per refusal
        // would fail.
        ui.clear();
        FieldTexts fields;
        VBusloadOptions options;
        // The first pass fills all the fields with the defaults. In the saving pass only the field
        // under test differs, so a refusal can come from nothing else.
        CDataExchange load(false, &fields);
        ExchangeBusloadOptions(&load, options);
        EXPECT_EQ(fields.texts[kIdcBaudRate], "100000");
        fields.texts[c.control] = c.text;
        CDataExchange save(true, &fields);
        const VBusloadOptions before = options;
        if (c.accepted) {
            EXPECT_NO_THROW(ExchangeBusloadOptions(&save, options));
            // Taken into its own option: shown again in its own field.
            FieldTexts shown;
            CDataExchange back(false, &shown);
            ExchangeBusloadOptions(&back, options);
            EXPECT_EQ(shown.texts[c.control], c.text);
        } else {
            EXPECT_THROW(ExchangeBusloadOptions(&save, options), VDataExchangeFailure);
            // The baud rate is the first field to be read. When a later field is refused, a rate
            // already taken over would show here if it differed from the one before.
            EXPECT_EQ(options.mBaudRate, before.mBaudRate) << "nothing taken";
            EXPECT_EQ(ui.texts().size(), 1u);
        }
    }
}

TEST_F(BusloadCollect, TheStartBaudRateIsTheNetworksWhenTheFieldWouldTakeIt)
{
    VNetworkAd& network = Open(kNetworkDbc);
    struct Case
    {
        int networkRate;
        std::uint32_t started;
    };
    // The remembered rate 83333 matches none of the network rates, so it can only come from the
    // fallback. Both limits are taken, while their neighbours 999 and 10000001 are not, and
    // neither is a negative rate.
    const Case cases[] = { { 250000, 250000 }, { 1000, 1000 }, { 999, 83333 }, { 10000000, 10000000 },
        { 10000001, 83333 }, { -500000, 83333 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.networkRate);
        network.GetRow().baudrate.Set(c.networkRate, DBSTATUS_S_OK);
        EXPECT_EQ(BusloadStartBaudRate(network, 83333), c.started);
    }
}

} // namespace
} // namespace editor
