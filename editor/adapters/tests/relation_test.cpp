// Relation adapters: base objects and sub-objects of receptions, the filter of a transmitter's
// receptions, the J1939 addressing of transmitted parameter groups, and control units.
#include "adapter_test_support.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/query_objects.h"
#include "editor/adapters/sigbase_automation.h"
#include "platform/com/dispatch.h"

#include <functional>
#include <list>
#include <map>
#include <set>
#include <sstream>

namespace editor::testing {
namespace {

// Loads a small DBC text through the fixture in each test, takes adapters out of the resulting
// database and checks how relations between nodes, messages, signals, networks and control units
// behave. Many tests write row columns directly, which sets up states without going through the
// setters and their checks. Adapters made with new are reference counted: a test that calls AddRef
// on one gives it back with Release, while others are deleted or handed to a database list.
// Switches such as the provider's ability to save and the plug-in handler have to be set before
// the call they influence, and a test that installs a handler puts the former one back.
class Relations : public AdapterTest
{
protected:
    /// A file with a J1939 network, sender Engine, receivers Dash and Body of one parameter group.
    void OpenJ1939(const std::string& receivers)
    {
        // The id has bit 31 set, which marks an extended frame in DBC; the rest is 0xEF2110, so
        // the group starts out addressed to 0x21 from 0x10. TxCodes replaces this id for each
        // case, so only the sender and receivers of this text matter later.
        Open("BO_ 2163155216 PG: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" " + receivers
                + "\nBA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"NMEA2000\";\n",
            "j1939.dbc");
        (*db().networks.begin())->GetRow().protocol.Set(0, DBSTATUS_S_OK);
        db().canSave = false;
    }
    // Writes id and format straight into the row of message PG, then validates the first
    // transmission found and returns its codes in the order reported. OpenJ1939 names a single
    // sender, so the first relation is the one under test.
    std::vector<int> TxCodes(std::int32_t id)
    {
        VMessageAd* message = db().FindMessage("PG");
        message->GetRow().messageId.Set(id, DBSTATUS_S_OK);
        message->GetRow().messageFormat.Set(9, DBSTATUS_S_OK);
        for (VNodeTxMsgAd* relation : db().GetNodeTxMsgAds()) {
            std::vector<int> codes;
            const VValidationResultSet result = relation->Validate(db());
            for (const VValidationResult& entry : result.GetEntries())
                codes.push_back(entry.Code());
            return codes;
        }
        // An empty list is also the right answer for a case without findings, so a missing
        // relation has to be recorded as a failure of its own.
        ADD_FAILURE() << "no transmitted message";
        return {};
    }
};

TEST_F(Relations, NamesKeysAndOwnersOfTwoKeyRelations)
{
    Open("");
    VNetworkNodeAd& link = **db().networkNodes.begin();
    EXPECT_EQ(link.GetOwnerName(), (*db().networks.begin())->GetName());
    EXPECT_EQ(link.GetName(), link.GetNodeAd().GetName());
    // The relation's own key is the network's, the first optional key is the node's, and the
    // second optional key stays NoKey because only two objects are linked.
    EXPECT_EQ(*link.GetDbID(), *link.GetNetworkAd().GetDbID());
    EXPECT_EQ(*link.GetOptID1(), *link.GetNodeAd().GetDbID());
    EXPECT_EQ(*link.GetOptID2(), NoKey());
    // Taken before the copy so that the count can be compared relatively: the copy holds exactly
    // one more reference on the node and gives it back when deleted.
    const int before = link.GetNodeAd().RefCount();
    {
        auto* copy = new VNetworkNodeAd(link);
        EXPECT_EQ(link.GetNodeAd().RefCount(), before + 1);
        EXPECT_TRUE(copy->IsEqual(link));
        delete copy;
    }
    EXPECT_EQ(link.GetNodeAd().RefCount(), before);
    // A change of the relation reaches the network's version state.
    link.MarkModified(db());
    EXPECT_TRUE(link.GetNetworkAd().IsModified());
}

TEST_F(Relations, BaseObjectsAndSubObjectsOfReceptions)
{
    Open("BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    ASSERT_EQ(db().nodeRxSignals.size(), 1u);
    VNodeRxSignalAd& base = **db().nodeRxSignals.begin();
    // Both -1 and -2 mean "no transmitting node" although the column status is OK. Asking such a
    // reception for its transmitting node throws instead of returning something unusable.
    for (const DB_ID id : { -1, -2 }) {
        base.GetRow().txNode = { id, DBSTATUS_S_OK };
        EXPECT_TRUE(base.IsBaseObj());
        VNodeRxSignalAdWithTxNode copy(base);
        EXPECT_THROW(copy.GetTxNodeAd(), VSgbAssertException);
    }
    auto* sub = new VNodeRxSignalAd(base);
    // The test's own reference, matched by the Release at the end; the adapter must not be used
    // after that.
    sub->AddRef();
    // Naming a transmitting node is all that turns the copied base object into a sub-object; its
    // receiver and signal stay as copied.
    sub->SetTxNode(*db().FindNode("Engine"));
    EXPECT_FALSE(sub->IsBaseObj());
    EXPECT_TRUE(sub->HasTxNode());
    VNodeRxSignalAdWithTxNode withTx(*sub);
    EXPECT_EQ(&withTx.GetTxNodeAd(), db().FindNode("Engine"));
    // A base object cannot be assigned onto a sub-object.
    EXPECT_THROW(*sub = base, VSgbAssertException);
    // Read after the refused assignment: the sub-object still answers with its signal as name and
    // its receiver as owner.
    EXPECT_EQ(sub->GetName(), "S");
    EXPECT_EQ(sub->GetOwnerName(), "Dash");
    sub->Release();
}

// A mapping's receptions in the order they came: one leaves from the front, the middle or the end,
// the rest keep their order, a reception not in the chain changes nothing, and one added after the
// end goes removed comes last.
TEST_F(Relations, AMappingsReceptionsLeaveAndJoinInOrder)
{
    Open("BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash,Engine\n");
    VMessageSignalAd* mapping = db().FindMessageSignal("M", "S");
    ASSERT_NE(mapping, nullptr);
    // Walks the mapping's chain afresh on each call and returns the receiver names, so every step
    // below compares the whole order and not just the changed place.
    const auto chain = [&] {
        std::vector<std::string> names;
        for (VNodeRxSignalAd* relation : mapping->GetRxSignals()) {
            names.push_back(relation->GetNodeAd().GetName());
            // Stops after eleven names. A chain that wrongly led back into itself would then fail
            // the comparison instead of looping forever.
            if (names.size() > 10)
                break;
        }
        return names;
    };
    ASSERT_EQ(db().nodeRxSignals.size(), 2u);
    VNodeRxSignalAd* dash = nullptr;
    VNodeRxSignalAd* engine = nullptr;
    // Sorted out by name, so the test does not depend on the order in which the database lists the
    // two receptions.
    for (VNodeRxSignalAd* relation : db().nodeRxSignals)
        (relation->GetNodeAd().GetName() == "Dash" ? dash : engine) = relation;
    ASSERT_NE(dash, nullptr);
    ASSERT_NE(engine, nullptr);
    // Empties the chain first, so that the order checked below comes from the AddRxSignal calls
    // alone. The first element is fetched again each time because the previous one has just left.
    while (!chain().empty())
        mapping->RemoveRxSignal(*mapping->GetRxSignals().begin());
    mapping->AddRxSignal(dash);
    mapping->AddRxSignal(engine);
    ASSERT_EQ(chain(), (std::vector<std::string> { "Dash", "Engine" }));
    // Copied while dash already has engine behind it. The expected three names show that the copy
    // does not bring that link along, which would lead from the end back to engine. It carries the
    // same receiver name as dash, hence "Dash" twice.
    auto* third = new VNodeRxSignalAd(*dash);
    third->AddRef();
    mapping->AddRxSignal(third);
    EXPECT_EQ(chain(), (std::vector<std::string> { "Dash", "Engine", "Dash" }));
    // From the middle.
    mapping->RemoveRxSignal(engine);
    EXPECT_EQ(chain(), (std::vector<std::string> { "Dash", "Dash" }));
    // A reception that has left must not keep pointing at its former successor, here third.
    EXPECT_EQ(NextRxSignalOfMapping(engine), nullptr);
    // Not in the chain.
    mapping->RemoveRxSignal(engine);
    EXPECT_EQ(chain(), (std::vector<std::string> { "Dash", "Dash" }));
    // From the end: the next one joins after the new end.
    mapping->RemoveRxSignal(third);
    EXPECT_EQ(chain(), (std::vector<std::string> { "Dash" }));
    // Works only if removing third moved the chain's end back to dash; were the end still third,
    // engine would be hung behind an element no longer reachable.
    mapping->AddRxSignal(engine);
    EXPECT_EQ(chain(), (std::vector<std::string> { "Dash", "Engine" }));
    // From the front.
    mapping->RemoveRxSignal(dash);
    EXPECT_EQ(chain(), (std::vector<std::string> { "Engine" }));
    mapping->AddRxSignal(dash);
    EXPECT_EQ(chain(), (std::vector<std::string> { "Engine", "Dash" }));
    // By now third is out of the chain, so giving up the test's reference leaves no link to it
    // there.
    third->Release();
}

TEST_F(Relations, FilterOfOneTransmittersReceptions)
{
    // A and B belong to message M and C to N, all received by Dash, so filtering by M has to keep
    // two of the three.
    Open("BO_ 100 M: 8 Engine\n SG_ A : 0|8@1+ (1,0) [0|0] \"\" Dash\n SG_ B : 8|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BO_ 101 N: 8 Engine\n SG_ C : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
    const DB_ID engine = db().FindNode("Engine")->GetDbID()->id;
    const VSgbKey m = *db().FindMessage("M")->GetDbID();
    std::list<VNodeRxSignalAd*> source;
    for (VNodeRxSignalAd* relation : db().nodeRxSignals) {
        // Makes Engine the transmitting node of every reception, leaving the message key as the
        // only thing that tells A and B from C.
        relation->GetRow().txNode = { engine, DBSTATUS_S_OK };
        source.push_back(relation);
    }
    // A null entry in the source has to be passed over, not dereferenced.
    source.push_back(nullptr);
    // Right value, other status: not taken.
    auto* otherStatus = new VNodeRxSignalAd(*source.front());
    otherStatus->AddRef();
    otherStatus->GetRow().txNode = { engine, DBSTATUS_S_ISNULL };
    source.push_back(otherStatus);

    // Starts with one element to show that matches are appended: 1 already there plus A and B
    // gives 3. C fails on the message, the null is skipped and otherStatus fails on its status.
    std::list<VNodeRxSignalAd*> destination { otherStatus };
    CollectNodeRxSignalsOfTxMessage(
        source.begin(), source.end(), destination, engine, DBSTATUS_S_OK, m.id, m.status);
    ASSERT_EQ(destination.size(), 3u);
    EXPECT_EQ(destination.front(), otherStatus);
    EXPECT_EQ((*std::next(destination.begin()))->GetName(), "A");
    EXPECT_EQ(destination.back()->GetName(), "B");
    // An empty range and another transmitter add nothing.
    CollectNodeRxSignalsOfTxMessage(source.begin(), source.begin(), destination, engine, 0, m.id, m.status);
    // The 0 is the value of DBSTATUS_S_OK, so the status still matches and the id alone rules
    // everything out. All receptions carry engine, so engine + 1 finds none, whether or not
    // another node has that id.
    CollectNodeRxSignalsOfTxMessage(source.begin(), source.end(), destination, engine + 1, 0, m.id, m.status);
    EXPECT_EQ(destination.size(), 3u);
    // The two lists hold plain pointers, so the reference is dropped only after the last look at
    // them.
    otherStatus->Release();
}

TEST_F(Relations, J1939DestinationOfATransmittedParameterGroup)
{
    struct Case
    {
        const char* name;
        // Null stands for a message without receivers, which the loop below produces after
        // loading.
        const char* receivers;
        int dashAddress;
        // The 29-bit identifier: its lowest byte is the source address and the byte above it the
        // destination, provided the next byte up is below 0xF0. From 0xF0 on, the group has no
        // single destination and goes to all.
        std::int32_t id;
        std::vector<int> codes;
    };
    // Engine sits at 0x10. 0x18EF2110 goes from 0x10 to 0x21, so Dash at 0x21 gives no code and
    // Dash at 0x22 gives 109. In 0x18FE00F3 the byte 0xFE makes the group global, and source 0xF3
    // differs from 0x10, giving 107. In 0x18EF21FE the source 0xFE is the null address, which is
    // exempt from that comparison. In 0x18EFFE10 the destination itself is 0xFE, giving 111.
    const Case cases[] = {
        { "receiver at the destination", "Dash", 0x21, 0x18EF2110, {} },
        { "receiver elsewhere", "Dash", 0x22, 0x18EF2110, { 109 } },
        { "two receivers", "Dash,Body", 0x21, 0x18EF2110, { 110 } },
        { "no receiver", nullptr, 0x21, 0x18EF2110, { 108 } },
        { "other source, global destination", "Dash", 0x21, 0x18FE00F3, { 107 } },
        { "null source address never 107", "Dash", 0x21, 0x18EF21FE, {} },
        { "destination 254 with a receiver", "Dash", 0x21, 0x18EFFE10, { 111 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenJ1939(c.receivers ? c.receivers : "Dash");
        // The file is loaded with Dash as receiver and the reception is then taken off its node,
        // so validation finds nobody at the destination.
        if (!c.receivers)
            for (VNodeRxSignalAd* relation : db().nodeRxSignals)
                relation->GetNodeAd().RemoveRxSignal(relation);
        db().FindNode("Engine")->SetAddress(0x10);
        db().FindNode("Dash")->SetAddress(c.dashAddress);
        // Body is looked up with a null check because not every case names it as a receiver. Its
        // address 0x30 matches no destination in the table.
        if (VNodeAd* body = db().FindNode("Body"))
            body->SetAddress(0x30);
        EXPECT_EQ(TxCodes(c.id), c.codes);
    }
}

// Without a saving provider a control unit placed in no vehicle is reported (49), unless asked to
// skip that check; placed in one, or with a saving provider, it is not.
TEST_F(Relations, AControlUnitInNoVehicleIsReportedWithoutASavingProvider)
{
    Open("");
    ASSERT_GE(db().controlUnits.size(), 1u);
    VControlUnitAd& unit = **db().controlUnits.begin();
    // A name without a space, since "Body ECU" makes validation add 202, which would disturb the
    // exact lists compared below.
    ASSERT_EQ(unit.SetName("Body").Type(), 0);
    // Fills a new result set on each call, so codes from an earlier check cannot carry over.
    const auto codes = [&](const std::set<int>& skipped) {
        VValidationResultSet result;
        unit.ValidateChecked(result, db(), skipped);
        return CodesOf(result);
    };
    // Precondition of the test: if the unit were already placed in a vehicle, 49 would not be due.
    for (VVehicleControlUnitAd* placed : db().GetVehicleControlUnitAds())
        ASSERT_FALSE(placed->IsOfControlUnit(unit));
    db().canSave = false;
    EXPECT_EQ(codes({}), std::vector<int> { 49 });
    EXPECT_EQ(codes({ 49 }), std::vector<int> {});
    db().canSave = true;
    EXPECT_EQ(codes({}), std::vector<int> {});
    // Switched back so that the empty list at the end is owed to the new placement and not to the
    // saving provider.
    db().canSave = false;
    VVehicle vehicleRow;
    vehicleRow.dbId = { 900, DBSTATUS_S_OK };
    vehicleRow.name.Set("Car", DBSTATUS_S_OK);
    auto* car = new VVehicleAd(vehicleRow, nullptr, db());
    db().vehicles.Append(*car);
    VVehicleControlUnit placedRow;
    // The pair is ordered: vehicle first, control unit second. The keys are copied from the
    // adapters so that row and adapters agree.
    placedRow.first = *car->GetDbID();
    placedRow.second = *unit.GetDbID();
    db().vehicleControlUnits.Append(*new VVehicleControlUnitAd(placedRow, *car, unit, nullptr, db()));
    EXPECT_EQ(codes({}), std::vector<int> {});
}

TEST_F(Relations, ControlUnitsNameAndVersionText)
{
    Open("");
    ASSERT_GT(db().controlUnits.size(), 0u);
    VControlUnitAd& unit = **db().controlUnits.begin();
    // The setter accepts the name without complaint, while the full validation below still reports
    // 202 for it.
    EXPECT_EQ(unit.SetName("Body ECU").Type(), 0);
    std::vector<int> codes;
    const VValidationResultSet result = unit.Validate(db());
    for (const VValidationResult& entry : result.GetEntries())
        codes.push_back(entry.Code());
    EXPECT_EQ(codes, std::vector<int> { 202 });
    // Sets the control unit counter by hand, so the next new unit takes 4 + 1 = 5 and the default
    // name is predictable whatever was loaded.
    NewKeyCounter(4) = { 4, DBSTATUS_S_OK };
    auto* fresh = new VControlUnitAd(nullptr, db());
    EXPECT_EQ(fresh->GetName(), "New_ECU_5");
    delete fresh;
}

// Two receptions are equal only when node, message, signal and transmitting node all agree.
TEST_F(Relations, ReceptionsAreEqualOnlyWithAllTheirKeysAlike)
{
    Open("BO_ 100 M: 8 Engine\n SG_ A : 0|8@1+ (1,0) [0|0] \"\" Dash,Engine\n SG_ B : 8|8@1+ (1,0) [0|0] \"\" Dash\n");
    // Finds a reception by receiver and signal name. On a miss it records a failure and hands back
    // the first reception, because the lambda has to return a reference.
    const auto reception = [this](const std::string& node, const std::string& signal) -> VNodeRxSignalAd& {
        for (VNodeRxSignalAd* rx : db().nodeRxSignals)
            if (rx->GetNodeAd().GetName() == node && rx->GetName() == signal)
                return *rx;
        ADD_FAILURE() << node << " " << signal;
        return **db().nodeRxSignals.begin();
    };
    VNodeRxSignalAd& base = reception("Dash", "A");
    VNodeRxSignalAd copy(base);
    // Differs from base only in the transmitting node set next, so the last case isolates that one
    // key.
    VNodeRxSignalAd fromEngine(base);
    fromEngine.SetTxNode(*db().FindNode("Engine"));
    const struct
    {
        const char* name;
        const VNodeRxSignalAd& other;
        bool equal;
    } cases[] = {
        { "itself", base, true },
        { "a copy", copy, true },
        { "another receiver", reception("Engine", "A"), false },
        { "another signal", reception("Dash", "B"), false },
        { "another transmitting node", fromEngine, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared in both directions, because equality must not depend on which side is asked.
        EXPECT_EQ(base.IsEqual(c.other), c.equal);
        EXPECT_EQ(c.other.IsEqual(base), c.equal);
    }
    EXPECT_EQ(base.Validate(db()).Type(), 0);
    EXPECT_TRUE(base.IsOfMessageSignal(*db().FindMessageSignal("M", "A")));
    EXPECT_FALSE(base.IsOfMessageSignal(*db().FindMessageSignal("M", "B")));
}

// In attribute mode a transmission takes its cycle time and send type from the attributes of its
// node-message relation (the send type's text from the enumeration); otherwise the message's own.
TEST_F(Relations, InAttributeModeATransmissionReadsItsRelationAttributes)
{
    // The relation's own values, 250 and index 2, differ from the defaults 100 and "Cyclic", so
    // reading a default by mistake would be noticed.
    Open("BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BA_DEF_REL_ BU_BO_REL_ \"GenMsgCycleTime\" INT 0 10000;\n"
         "BA_DEF_REL_ BU_BO_REL_ \"GenMsgSendType\" ENUM \"Cyclic\",\"Spontaneous\",\"OnChange\";\n"
         "BA_DEF_DEF_REL_ \"GenMsgCycleTime\" 100;\nBA_DEF_DEF_REL_ \"GenMsgSendType\" \"Cyclic\";\n"
         "BA_REL_ \"GenMsgCycleTime\" BU_BO_REL_ Engine 100 250;\n"
         "BA_REL_ \"GenMsgSendType\" BU_BO_REL_ Engine 100 2;\n");
    ASSERT_EQ(db().nodeTxMessages.size(), 1u);
    VNodeTxMsgAd& sent = **db().nodeTxMessages.begin();
    VMessageAd& message = *db().FindMessage("M");
    // Checked before attribute mode is switched on: until then the transmission simply repeats
    // what its message says.
    EXPECT_EQ(sent.GetCycleTime(), message.GetCycleTime());
    EXPECT_EQ(sent.GetTransmissionText(), message.GetTransmissionText());
    UseAttributeMode();
    EXPECT_EQ(sent.GetCycleTime(), 250);
    // Starts at -1 to prove that the call writes it. Both the return value and this output give
    // the attribute's number, 2.
    int source = -1;
    EXPECT_EQ(sent.GetTxType(&source), 2);
    EXPECT_EQ(source, 2);
    EXPECT_EQ(sent.GetTxMethodText(), "");
    // Index 2 counts from zero, so it names the third entry of the enumeration.
    EXPECT_EQ(sent.GetTransmissionText(), "OnChange");
}

// Each value of the relation's send-type enumeration names its text, the first one too.
TEST_F(Relations, InAttributeModeEachRelationSendTypeNamesItsText)
{
    // The definition's default is "OnChange", so the values 0 and 1 can come only from the
    // relation's own attribute; in particular a stored 0 must not be taken for a missing value.
    for (const auto& [value, text] : { std::pair { 0, "Cyclic" }, std::pair { 1, "Spontaneous" }, std::pair { 2, "OnChange" } }) {
        SCOPED_TRACE(value);
        Open("BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
             "BA_DEF_REL_ BU_BO_REL_ \"GenMsgSendType\" ENUM \"Cyclic\",\"Spontaneous\",\"OnChange\";\n"
             "BA_DEF_DEF_REL_ \"GenMsgSendType\" \"OnChange\";\n"
             "BA_REL_ \"GenMsgSendType\" BU_BO_REL_ Engine 100 " + std::to_string(value) + ";\n");
        ASSERT_EQ(db().nodeTxMessages.size(), 1u);
        VNodeTxMsgAd& sent = **db().nodeTxMessages.begin();
        UseAttributeMode();
        // The output pointer is optional; null is passed here.
        EXPECT_EQ(sent.GetTxType(nullptr), value);
        EXPECT_EQ(sent.GetTransmissionText(), text);
    }
}

// Without a send-type definition of its own the relation takes the message's number; its text then
// falls back to that of send type 0.
TEST_F(Relations, InAttributeModeATransmissionWithoutItsOwnSendTypeTakesTheMessages)
{
    // The definition is for messages (BO_) and not for node-message relations (BU_BO_REL_), so the
    // relation has nothing of its own to read.
    Open("BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BA_DEF_ BO_ \"GenMsgSendType\" ENUM \"Cyclic\",\"Spontaneous\",\"OnChange\";\n"
         "BA_DEF_DEF_ \"GenMsgSendType\" \"Cyclic\";\n"
         "BA_ \"GenMsgSendType\" BO_ 100 2;\n");
    ASSERT_EQ(db().nodeTxMessages.size(), 1u);
    VNodeTxMsgAd& sent = **db().nodeTxMessages.begin();
    VMessageAd& message = *db().FindMessage("M");
    UseAttributeMode();
    int source = -1;
    int messageSource = -1;
    // Both outputs begin at -1, so the later check against 2 makes sure they were really filled
    // and are not just equal by being untouched.
    EXPECT_EQ(sent.GetTxType(&source), message.GetTxType(&messageSource));
    EXPECT_EQ(source, messageSource);
    EXPECT_EQ(source, 2);
    EXPECT_EQ(message.GetTransmissionText(), "OnChange");
    // The relation has no send-type definition of its own to name the number.
    EXPECT_EQ(sent.GetTransmissionText(), "<n.a.>");
}

// A plug-in asked about a transmission reads "no answer" before it sets one: -1 for the cycle time,
// 255 for the send type; left so, the relation's attributes decide.
TEST_F(Relations, ATransmissionQuestionStartsWithTheNoAnswerValue)
{
    Open("BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
         "BA_DEF_REL_ BU_BO_REL_ \"GenMsgCycleTime\" INT 0 10000;\n"
         "BA_DEF_DEF_REL_ \"GenMsgCycleTime\" 100;\n"
         "BA_REL_ \"GenMsgCycleTime\" BU_BO_REL_ Engine 100 250;\n");
    ASSERT_EQ(db().nodeTxMessages.size(), 1u);
    VNodeTxMsgAd& sent = **db().nodeTxMessages.begin();
    UseAttributeMode();
    std::map<int, int> seen;
    // The handler captures seen by reference, so the previous handler must be restored before this
    // function ends. It only reads the question and sets no answer, which is why the cycle time
    // still comes out as the attribute's 250.
    auto previous = SetPlugInEventHandler([&seen](int kind, platform::com::IUnknown* argument) {
        // Begins at 0, which is neither of the two expected values, so a GetValue that wrote
        // nothing would show up.
        platform::com::LONG value = 0;
        if (kind == kEventNodeTxMessageCycleTime) {
            platform::com::ComPtr<ISigbaseNodeTxMessageCycleTime> query;
            // A failed assertion here leaves only the handler; the kind is then absent from seen
            // and the comparison at the end fails too.
            ASSERT_EQ(argument->QueryInterface(ISigbaseNodeTxMessageCycleTime::iid, query.putVoid()),
                platform::com::S_OK);
            query->GetValue(&value);
            seen[kind] = value;
        } else if (kind == kEventNodeTxMessageTxType) {
            platform::com::ComPtr<ISigbaseNodeTxMessageTxType> query;
            ASSERT_EQ(argument->QueryInterface(ISigbaseNodeTxMessageTxType::iid, query.putVoid()),
                platform::com::S_OK);
            query->GetValue(&value);
            seen[kind] = value;
        }
    });
    const int cycleTime = sent.GetCycleTime();
    sent.GetTxType();
    SetPlugInEventHandler(previous);
    EXPECT_EQ(cycleTime, 250);
    // Comparing the whole map proves that both questions were really asked, not only that their
    // starting values were right.
    EXPECT_EQ(seen,
        (std::map<int, int> { { kEventNodeTxMessageTxType, 255 }, { kEventNodeTxMessageCycleTime, -1 } }));
}

// The object a validating plug-in gets answers its two members by name, in any case, and
// refuses every other name and number.
TEST_F(Relations, TheValidateObjectKnowsItsTwoMembersOnly)
{
    Open("");
    ASSERT_GT(db().controlUnits.size(), 0u);
    namespace com = platform::com;
    std::map<std::string, com::HRESULT> names;
    std::map<std::string, com::DISPID> ids;
    // Preset to success, so the expected error can only come from the Invoke call inside the
    // handler.
    com::HRESULT byNumber = com::S_OK;
    auto previous = SetPlugInEventHandler([&](int, com::IUnknown* argument) {
        com::ComPtr<com::IDispatch> dispatch;
        ASSERT_EQ(argument->QueryInterface(com::IDispatch::iid, dispatch.putVoid()), com::S_OK);
        // "OBJECT" tests that case is ignored, "Objects" that a longer name is not accepted for
        // its beginning, and the empty string that it matches nothing.
        for (const char16_t* name : { u"Database", u"OBJECT", u"Objects", u"" }) {
            // GetIDsOfNames takes pointers to writable characters, so each literal is copied
            // first.
            std::u16string text(name);
            com::OLECHAR* list[] = { text.data() };
            com::DISPID id = 0;
            // Narrowing each character is lossless because the names are plain ASCII.
            const std::string key(text.begin(), text.end());
            names[key] = dispatch->GetIDsOfNames(com::IID_NULL, list, 1, 0, &id);
            ids[key] = id;
        }
        com::DISPPARAMS none;
        // The members have the numbers 1 and 2; number 0, by COM convention the default member, is
        // therefore refused.
        byNumber = dispatch->Invoke(0, com::IID_NULL, 0, com::DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    });
    LetPlugInsValidate(25, **db().controlUnits.begin()); // the kind passes through unread
    SetPlugInEventHandler(previous);
    EXPECT_EQ(names, (std::map<std::string, com::HRESULT> { { "", com::DISP_E_UNKNOWNNAME },
                         { "Database", com::S_OK }, { "OBJECT", com::S_OK }, { "Objects", com::DISP_E_UNKNOWNNAME } }));
    EXPECT_EQ(ids["Database"], 1);
    EXPECT_EQ(ids["OBJECT"], 2);
    EXPECT_EQ(byNumber, com::DISP_E_MEMBERNOTFOUND);
}

// A copy of a control unit equals it until its name or comment differs; assigning makes it equal
// again. Its version line counts a pending change only when asked to.
TEST_F(Relations, ControlUnitCopiesAndTheirVersionLine)
{
    Open("");
    ASSERT_GT(db().controlUnits.size(), 0u);
    VControlUnitAd& unit = **db().controlUnits.begin();
    // Each change is applied to a fresh copy, so each one alone has to be enough to break
    // equality, the key included.
    const struct
    {
        const char* name;
        std::function<void(VControlUnitAd&)> change;
    } changes[] = {
        { "the name", [](VControlUnitAd& u) { EXPECT_EQ(u.SetName("Other").Type(), 0); } },
        { "the comment", [](VControlUnitAd& u) { u.SetComment("front"); } },
        { "the key", [](VControlUnitAd& u) { u.SetKey(99, DBSTATUS_S_OK); } },
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        VControlUnitAd copy(unit);
        EXPECT_TRUE(copy.IsEqual(unit));
        EXPECT_TRUE(unit.IsEqual(unit));
        c.change(copy);
        EXPECT_FALSE(copy.IsEqual(unit));
        EXPECT_FALSE(unit.IsEqual(copy));
        // Assignment must bring back name, comment and key alike, whichever of them was changed.
        copy = unit;
        EXPECT_TRUE(copy == unit);
    }
    // Creates the pending change that the report below may count; without it there would be
    // nothing to add to the version.
    unit.MarkModified(db());
    // With a version of 3, for example, the line reads "Version 3" when pending is false and
    // "Version 4" when it is true. The two leading spaces are the indent passed to
    // WriteVersionReport.
    for (const auto& [pending, line] : std::vector<std::pair<bool, std::string>> {
             { false, "  " + unit.GetName() + ", Version " + std::to_string(unit.GetVersion()) + "\r\n" },
             { true, "  " + unit.GetName() + ", Version " + std::to_string(unit.GetVersion() + 1) + "\r\n" } }) {
        SCOPED_TRACE(pending);
        std::ostringstream out;
        EXPECT_TRUE(unit.WriteVersionReport(out, db(), pending, true, "  "));
        EXPECT_EQ(out.str(), line);
    }
}

// A node on a network lists its name, the network, its address in the number format and, in the
// full list, its comment.
TEST_F(Relations, ANetworkNodeListsItsNodeAndNetwork)
{
    Open("");
    // Has to be set before the texts are fetched: in this format the address 26 is written as
    // 0x1A, since 1 * 16 + 10 = 26.
    SetNumberFormat(2);
    VNetworkNodeAd& link = **db().networkNodes.begin();
    VNodeAd& node = link.GetNodeAd();
    EXPECT_EQ(node.SetAddress(26).Type(), 0);
    // The comment is put on the node, and the link's fourth column has to show it.
    node.SetComment("in the dash");
    // Level 20 yields name, network and address; level 30 adds the comment as a fourth text.
    for (const auto& [level, count] : std::vector<std::pair<int, std::size_t>> { { 20, 3 }, { 30, 4 } }) {
        SCOPED_TRACE(level);
        std::vector<std::string> texts;
        link.GetColumnTexts(texts, level);
        // Stops the test on a wrong count, because the lines below index into the list.
        ASSERT_EQ(texts.size(), count);
        EXPECT_EQ(texts[0], node.GetName());
        EXPECT_EQ(texts[1], link.GetNetworkAd().GetName());
        EXPECT_EQ(texts[2], "0x1A");
        if (count == 4)
            EXPECT_EQ(texts[3], "in the dash");
    }
}

} // namespace
} // namespace editor::testing
