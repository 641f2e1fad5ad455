// The open database's queries on databases read through the real provider, and through the suite's
// test provider for the tables a DBC file never has (vehicles, node groups, direct node signals, VT
// entries) laid over the same file.
#include "editor/data/database.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/attribute_value_index.h"
#include "editor/database/comparators.h"
#include "editor/database/consistency.h"
#include "editor/database/seek_row.h"
#include "editor/database/session.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/assertion.h"
#include "editor/tests/table_reader.h"
#include "editor/tests/test_provider.h"

#include "editor/database/tests/database_fixture.h"
#include "platform/com/bstr.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace editor {
namespace {

using testing::RegisterSigbaseProvider;

// A null pointer becomes the word "null", so a query that finds nothing shows up in the compared
// text instead of ending the run. Message signals are recognised before the general case because
// they need both names, for example "B::S3". Other adapters, virtual message signals among them,
// go by GetName.
std::string NameOf(const VDataAdRoot* ad)
{
    if (!ad)
        return "null";
    if (auto* ms = dynamic_cast<const VMessageSignalAd*>(ad))
        return ms->GetMessageAd().GetName() + "::" + ms->GetSignalAd().GetName();
    return ad->GetName();
}

/// Names of adapters ("Message::Signal" for message signals), joined by ",".
template <typename Range> std::string Names(const Range& range)
{
    // The order and the repeats of the range are kept, so an expected text such as "Car,Car,Truck"
    // checks both. A std::set of pointers is ordered by address, which changes from run to run, so
    // the cases with such sets compare the size instead.
    std::string out;
    for (const auto* ad : range)
        out += (out.empty() ? "" : ",") + NameOf(ad);
    return out;
}

// Three nodes; A is sent by N1 (column and BO_TX_BU_) and N3 (BO_TX_BU_), B by N2, C by nobody.
const char kTopology[] = R"(BU_: N1 N2 N3
VAL_TABLE_ Shared 0 "Zero" 1 "One" ;
BO_ 100 A: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2,N3
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 B: 8 N2
 SG_ S3 : 0|16@1+ (1,0) [0|65535] "" N1
 SG_ S1 : 16|8@1+ (1,0) [0|255] "" N1
BO_ 300 C: 8 Korvid__XXX
 SG_ S4 : 0|8@1+ (1,0) [0|255] "" Korvid__XXX
BO_TX_BU_ 100 : N1,N3;
EV_ EnvA: 0 [0|10] "" 0 1 DUMMY_NODE_KORVID0 N1;
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
BA_DEF_ BO_ "GenMsgSendType" ENUM "Cyclic","Event";
BA_DEF_ SG_ "GenSigStartValue" FLOAT 0 100;
BA_DEF_ BU_ "NmStationAddress" HEX 0 255;
BA_DEF_ "BusType" STRING;
BA_DEF_ BO_ "Gen2" INT 0 10;
BA_DEF_ SG_ "MyGenSig" STRING;
BA_DEF_DEF_ "GenMsgCycleTime" 100;
BA_DEF_DEF_ "GenMsgSendType" "Cyclic";
BA_DEF_DEF_ "GenSigStartValue" 0;
BA_DEF_DEF_ "NmStationAddress" 0;
BA_DEF_DEF_ "BusType" "CAN";
BA_DEF_DEF_ "Gen2" 3;
BA_DEF_DEF_ "MyGenSig" "";
BA_ "GenMsgCycleTime" BO_ 100 50;
VAL_ 100 S1 5 "Five" -1 "Minus" 5 "Again" 0 "Nil" ;
VAL_ 200 S3 0 "Off" 1 "On" 2 "Err" ;
SIG_GROUP_ 100 G1 1 : S1 S2;
)";

using QueriesTest = testing::DatabaseFixture;
using testing::Key;
using testing::kHeader;
using testing::WriteDbc;

/// A named query and the text it should give.
struct QueryCase
{
    // The name goes to SCOPED_TRACE, which is the only thing that tells the cases of one table
    // apart when one of them fails.
    const char* name;
    // Each query is turned into text, whatever it returns, so lists, counts, pointers and flags
    // fit into one table. Several answers are simply joined: "truefalse" is two flags, "01" two
    // counts.
    std::function<std::string(VSgbDatabase&)> run;
    std::string expected;
};

// All cases run in order on the same database, so a case that changes it is seen by those after
// it. EXPECT_EQ is used so that one failure does not hide the rest.
void RunCases(VSgbDatabase& database, const std::vector<QueryCase>& cases)
{
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(database), c.expected);
    }
}

// Words are used so that flags stay readable next to counts in the same text, as in "true50" or
// "2311" followed by "true".
std::string Bool(bool b)
{
    return b ? "true" : "false";
}

// Protocol predicates: a network's attributes decide; each case is one small file.
struct ProtocolCase
{
    // The name also becomes the file name and the generated test's name. It therefore has to be
    // unique and made of letters, digits and underscores, as GoogleTest demands of parameter
    // names.
    const char* name;
    // DBC lines appended after one node, one message and one signal. An empty text gives a network
    // without attributes.
    const char* attributes;
    // The predicate may combine several questions. With && every one must hold, and with || and an
    // expected false none may hold, so one case can cover a whole group of answers.
    std::function<bool(const VSgbDatabase&)> predicate;
    bool expected;
};

class ProtocolTest : public QueriesTest, public ::testing::WithParamInterface<ProtocolCase>
{
};

// Each case writes and opens a file of its own. The check that there is one network matters
// because the questions are answered from the networks: with none, a case that expects false would
// pass without looking at the attributes.
TEST_P(ProtocolTest, AnswersFromTheNetworksAttributes)
{
    const ProtocolCase& c = GetParam();
    VSgbDatabase database;
    ASSERT_EQ(
        OpenDbc(database,
            std::string("BU_: N1\nBO_ 100 A: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N1\n") + c.attributes,
            std::string(c.name) + ".dbc"),
        0)
        << ::testing::PrintToString(ui.texts());
    ASSERT_EQ(database.GetNetworkList().size(), 1u);
    EXPECT_EQ(c.predicate(database), c.expected);
}

// The cases show two different rules. The bus type is compared without regard to case ("j1708"
// counts) but only as a stored value: a default of "J1708" alone gives false. The protocol type is
// compared exactly ("canopen" does not count, "CANopen" does), and there a default is enough.
INSTANTIATE_TEST_SUITE_P(Attributes, ProtocolTest,
    ::testing::Values(
        ProtocolCase { "busTypeLowerCase",
            "BA_DEF_ \"BusType\" STRING;\nBA_DEF_DEF_ \"BusType\" \"\";\nBA_ \"BusType\" \"j1708\";\n",
            [](const VSgbDatabase& d) { return d.IsJ1708(); }, true },
        ProtocolCase { "busTypeDefaultOnly",
            "BA_DEF_ \"BusType\" STRING;\nBA_DEF_DEF_ \"BusType\" \"J1708\";\n",
            [](const VSgbDatabase& d) { return d.IsJ1708(); }, false },
        ProtocolCase { "canOpenLowerCase",
            "BA_DEF_ \"ProtocolType\" STRING;\nBA_DEF_DEF_ \"ProtocolType\" \"\";\nBA_ \"ProtocolType\" "
            "\"canopen\";\n",
            [](const VSgbDatabase& d) { return d.IsCanOpenProtocol(); }, false },
        ProtocolCase { "canOpenExact",
            "BA_DEF_ \"ProtocolType\" STRING;\nBA_DEF_DEF_ \"ProtocolType\" \"\";\nBA_ \"ProtocolType\" "
            "\"CANopen\";\n",
            [](const VSgbDatabase& d) { return d.IsCanOpenProtocol() && d.IsSpecialProtocol(); }, true },
        ProtocolCase { "canOpenByDefault",
            "BA_DEF_ \"ProtocolType\" STRING;\nBA_DEF_DEF_ \"ProtocolType\" \"CANopen\";\n",
            [](const VSgbDatabase& d) { return d.IsCanOpenProtocol(); }, true },
        ProtocolCase { "nmea",
            "BA_DEF_ \"ProtocolType\" STRING;\nBA_DEF_DEF_ \"ProtocolType\" \"ISO11783\";\n",
            [](const VSgbDatabase& d) { return d.IsNmeaOrIsobus() && !d.IsAerospaceProtocol(); }, true },
        ProtocolCase { "multiplexExtDefaultYes",
            "BA_DEF_ \"MultiplexExtEnabled\" ENUM \"No\",\"Yes\";\nBA_DEF_DEF_ \"MultiplexExtEnabled\" "
            "\"Yes\";\n",
            [](const VSgbDatabase& d) {
                // No value is stored for the network, so the default "Yes" decides. It turns on
                // all three answers at once.
                return d.IsMultiplexExtEnabled() && d.IsSpecialProtocol() && d.IsExtMultiplexing();
            },
            true },
        ProtocolCase { "multiplexExtNo",
            "BA_DEF_ \"MultiplexExtEnabled\" ENUM \"No\",\"Yes\";\nBA_DEF_DEF_ \"MultiplexExtEnabled\" "
            "\"No\";\n",
            [](const VSgbDatabase& d) {
                // The same three questions joined by ||: with the default "No" not one of them may
                // answer true.
                return d.IsMultiplexExtEnabled() || d.IsSpecialProtocol() || d.IsExtMultiplexing();
            },
            false },
        ProtocolCase { "proprietaryUpperCase",
            "BA_DEF_ \"J1587ProprietaryFormat\" STRING;\nBA_DEF_DEF_ \"J1587ProprietaryFormat\" \"\";\n"
            "BA_ \"J1587ProprietaryFormat\" \"VELLIN\";\n",
            [](const VSgbDatabase& d) {
                // The flag starts as false, so a true can only come from the call.
                bool proprietary = false;
                // The two answers are independent: the network is not J1708, yet the proprietary
                // flag is set from the J1587ProprietaryFormat text. The call stands to the left of
                // && so that it has run before the flag is read.
                return !d.GetJ1708Kind(proprietary) && proprietary;
            },
            true },
        ProtocolCase { "j1939", "BA_DEF_ \"ProtocolType\" STRING;\nBA_DEF_DEF_ \"ProtocolType\" \"J1939\";\n",
            [](const VSgbDatabase& d) {
                return d.HasJ1939Network() && d.HasJ1939ProtocolTypeNetwork() && d.IsSpecialProtocol()
                    && d.IsExtMultiplexing();
            },
            true },
        ProtocolCase { "plainCan", "",
            [](const VSgbDatabase& d) {
                // The flag starts as true here, the opposite of the case above, to show that the
                // call resets it when the network has no such attribute.
                bool proprietary = true;
                // A plain network has to answer no to everything. The chain runs from left to
                // right and stops at the first true, so the flag is read only after GetJ1708Kind
                // has had the chance to clear it.
                return d.HasJ1939Network() || d.HasEthernetNetwork() || d.HasAfdxNetwork()
                    || d.HasArinc429Network() || d.IsJ1708() || d.GetJ1708Kind(proprietary) || proprietary
                    || d.IsSpecialProtocol() || d.IsExtMultiplexing() || d.IsReadOnly()
                    || d.UsesMultiplexExtTable();
            },
            false }),
    [](const ::testing::TestParamInfo<ProtocolCase>& info) { return std::string(info.param.name); });

TEST_F(QueriesTest, ADatabaseWithoutNetworksAnswersNoToEveryNetworkQuestion)
{
    VSgbDatabase database; // never opened: no network at all
    // Set to true so that the check after GetJ1708Kind proves the flag is cleared even when there
    // is no network to look at.
    bool proprietary = true;
    EXPECT_FALSE(database.HasJ1939Network());
    EXPECT_FALSE(database.HasJ1939ProtocolTypeNetwork());
    EXPECT_FALSE(database.HasEthernetNetwork());
    EXPECT_FALSE(database.HasAfdxNetwork());
    EXPECT_FALSE(database.HasArinc429Network());
    EXPECT_FALSE(database.IsJ1708());
    EXPECT_FALSE(database.GetJ1708Kind(proprietary));
    EXPECT_FALSE(proprietary);
    EXPECT_FALSE(database.HasProtocolType("CANopen"));
    EXPECT_FALSE(database.IsMultiplexExtEnabled());
    // With no network the result is a null pointer, so a caller that may run on an unopened
    // database has to test it before use.
    EXPECT_EQ(database.GetFirstNetwork(), nullptr);
    // Nor messages: free identifiers start at 0, and nothing repeats.
    EXPECT_EQ(database.GetFreeMessageId(), 0);
    EXPECT_FALSE(database.HasDuplicateMessageIds());
}

// A database without a saving provider that lists the multiplexing table can store extended
// multiplexing, until a multiplexor signal group is linked to a message.
TEST_F(QueriesTest, AFileDatabaseStoresExtendedMultiplexingWithoutMultiplexorGroups)
{
    const std::string body = std::string(kHeader) + kTopology;
    // The two rounds differ only in the kind of the group linked to message A. Kind 0 leaves
    // extended multiplexing available, kind 2 takes it away, which ties the change to the kind and
    // not to the presence of a group.
    for (int groupType : { 0, 2 }) {
        SCOPED_TRACE(groupType);
        const std::string path = WriteDbc(body, "filedb" + std::to_string(groupType) + ".dbc");
        auto ids = IdsOf(path);
        testing::TestTableContent content;
        VGroup group;
        // The key 900 is repeated in the link below. It is what joins the group row to the
        // message, so both places have to change together.
        group.dbId = Key(900);
        group.name.Set("Mux", DBSTATUS_S_OK);
        group.objectType = { 9, DBSTATUS_S_OK };
        group.groupType = { groupType, DBSTATUS_S_OK };
        group.comment = { "", DBSTATUS_S_OK };
        content.groups = std::vector<VGroup> { group };
        // The row links a parent to an object by type and key: parent type 8 with the key of
        // message A, object type 17 with the key of the group. The remaining keys and the value
        // are not needed for this relation and are set to 0.
        VGroupObject link;
        link.parentType = { 8, DBSTATUS_S_OK };
        link.parentDbId = Key(ids["A"]);
        link.objectType = { 17, DBSTATUS_S_OK };
        link.objectDbId = Key(900);
        link.objectDbId2 = Key(0);
        link.optObjectRef1 = Key(0);
        link.optObjectRef2 = Key(0);
        link.optObjectValue = { 0, DBSTATUS_S_OK };
        content.groupObjects = std::vector<VGroupObject> { link };
        VSgbDatabase database;
        ASSERT_EQ(OpenOverDbc(database, path, content), 0) << ::testing::PrintToString(ui.texts());
        EXPECT_FALSE(database.ProviderCanSave());
        EXPECT_TRUE(database.IsReadOnly());
        EXPECT_TRUE(database.UsesMultiplexExtTable());
        // The trace for the two rounds: kind 0 gives no multiplexor group and extended
        // multiplexing true, kind 2 gives a multiplexor group and extended multiplexing false.
        // IsSpecialProtocol stays true in both.
        EXPECT_EQ(database.HasMultiplexedSignalGroup(), groupType == 2);
        EXPECT_EQ(database.IsExtMultiplexing(), groupType != 2);
        EXPECT_EQ(database.IsSpecialProtocol(), true); // the multiplexing table is listed
        EXPECT_FALSE(database.HasArinc429Network());
        EXPECT_EQ(database.GetSignalGroupList().size(), 1u);
        EXPECT_EQ(database.GetMessageSignalGroupList().size(), 1u);
    }
}

// The topology file through the real provider: name lookups, message and signal queries.
// With the profile naming a signal long-name attribute, a signal's caption is its text there; a signal
// with none, or with an empty one, goes by its name.
TEST_F(QueriesTest, FindSignalByCaptionFollowsTheLongNameAttribute)
{
    const auto ini = qor::testing::scratchFolder() / "long_name.ini";
    qor::testing::writeFile(ini, "[Attribute_Settings]\nAttrSigLongName=SignalLongName\n");
    VSgbProfile profile(ini.string().c_str());
    // The profile is a local object and is installed for all databases, so it has to be taken out
    // again by the call with nullptr at the end. The block in between ends the database's life
    // before that happens.
    InstallSgbProfile(&profile);
    {
        VSgbDatabase database;
        // The three signals stand for three states of the attribute: a text (Level), no value at
        // all (Other) and a stored empty text (Blank).
        ASSERT_EQ(OpenDbc(database, R"(BU_: N
BO_ 1 M: 8 N
 SG_ Level : 0|8@1+ (1,0) [0|255] "" N
 SG_ Other : 8|8@1+ (1,0) [0|255] "" N
 SG_ Blank : 16|8@1+ (1,0) [0|255] "" N
BA_DEF_ SG_ "SignalLongName" STRING;
BA_ "SignalLongName" SG_ 1 Level "Engine level";
BA_ "SignalLongName" SG_ 1 Blank "";
)", "long_name.dbc"), 0) << ::testing::PrintToString(ui.texts());
        // Level is found by "Engine level" and no longer by its own name, because the long name
        // replaces the name as caption. Blank goes by its name, and the empty caption finds
        // nothing even though an empty text is stored for Blank.
        const struct
        {
            const char* caption;
            const char* found; // null: none
        } cases[] = {
            { "Engine level", "Level" }, { "Level", nullptr }, { "Other", "Other" }, { "Blank", "Blank" }, { "", nullptr },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.caption);
            VSignalAd* signal = database.FindSignalByCaption(c.caption);
            // A signal that is not found is written as "(none)", which no name in the file equals,
            // so finding and not finding go through the same comparison.
            EXPECT_EQ(signal ? signal->GetName() : std::string("(none)"), c.found ? c.found : "(none)");
        }
    }
    InstallSgbProfile(nullptr);
}

// An edited copy of a message gets a new value for an attribute it had none of: the definition's
// default on the value table's rowset, changed by the setter, so the identifier format is kept.
TEST_F(QueriesTest, ACreatedAttributeValueCarriesTheEditedNumber)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, R"(BU_: N
BO_ 1 M: 8 N
 SG_ S : 0|8@1+ (1,0) [0|255] "" N
BA_DEF_ BO_ "VFrameFormat" ENUM "StandardCAN","ExtendedCAN","reserved","J1939PG";
BA_DEF_DEF_ "VFrameFormat" "StandardCAN";
)", "created_value.dbc"), 0);
    VMessageAd& message = *database.FindMessage("M");
    // The definition is looked up by name, object type 8 and value type together. Type 8 is the
    // one a BO_ definition carries.
    VAttrDefAd* format = database.FindAttrDef("VFrameFormat", 8, AttrValueType_Enum);
    ASSERT_NE(format, nullptr);
    // The file has only a default, so no value row exists for M. The later cases depend on that
    // starting point.
    ASSERT_EQ(database.FindAttributeValue(*message.GetDbID(), *format->GetDbID(), NoKey(), NoKey()), nullptr);

    // The new value is not in the database's list; the lookup further down still finds nothing.
    VAttrValAd* created = database.CreateAttributeValue(message, *format);
    ASSERT_NE(created, nullptr);
    // The test takes a reference because nothing else is known to hold the new adapter, and the
    // Release at the end of the checks gives it back. The pointer must not be used after that.
    created->AddRef();
    // Before any edit the value equals the definition's own number, the default.
    EXPECT_EQ(created->GetNumberValue(), format->GetNumberValue());
    EXPECT_EQ(&created->GetAttrDefAd(), format);
    EXPECT_EQ(database.FindAttributeValue(*message.GetDbID(), *format->GetDbID(), NoKey(), NoKey()), nullptr)
        << "not stored until the document assigns it";
    created->Release();

    struct Case
    {
        int format;
        double stored; // -1: no value of its own
    };
    // The stored number is the position in the definition's text list, not the format: format 9 is
    // stored as 3, since J1939PG is the fourth text counted from 0. Format 0 equals the default
    // StandardCAN, so no value is made at all.
    const Case cases[] = { { 1, 1 }, { 9, 3 }, { 0, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Each case works on a fresh copy, so the message in the database keeps its state and one
        // case's value cannot be found by the next.
        VMessageAd copy(message);
        copy.SetIdFormat(c.format);
        VSgbAttribute* attribute = copy.FindAttribute(*format);
        ASSERT_NE(attribute, nullptr);
        // For the case marked -1 the attribute itself exists, carrying its definition, but its
        // value is null. Code that reads the value has to expect that.
        if (c.stored < 0) {
            EXPECT_EQ(attribute->GetAttrValAd(), nullptr);
            continue;
        }
        ASSERT_NE(attribute->GetAttrValAd(), nullptr);
        EXPECT_EQ(attribute->GetAttrValAd()->GetNumberValue(), c.stored);
    }
}

TEST_F(QueriesTest, NamesMessagesAndSignalsOfADbcFile)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kTopology, "topology.dbc"), 0) << ::testing::PrintToString(ui.texts());
    VNodeAd* n1 = database.FindNode("N1");
    VNodeAd* n2 = database.FindNode("N2");
    VNodeAd* n3 = database.FindNode("N3");
    VMessageAd* a = database.FindMessage("A");
    VMessageAd* b = database.FindMessage("B");
    // Two signals are named S1, one in A and one in B. The lookup by name gives the one in A, and
    // the cases below with s1 depend on it.
    VSignalAd* s1 = database.FindSignal("S1");
    ASSERT_TRUE(n1 && n2 && n3 && a && b && s1);
    // A message signal is identified by the keys of its message and its signal together. Neither
    // key would do alone, since a message carries several signals.
    VMessageSignalAd* aS1 = database.FindItem(*a->GetDbID(), *s1->GetDbID());
    ASSERT_NE(aS1, nullptr);

    // The adapters captured by the lambdas belong to the database opened above. They stay usable
    // because the cases are run on that same database before it goes out of scope.
    const std::vector<QueryCase> cases = {
        { "FindNode is exact", [](VSgbDatabase& d) { return Bool(d.FindNode("n1") == nullptr); }, "true" },
        { "FindNetwork by its name", [](VSgbDatabase& d) { return d.FindNetwork("topology")->GetName(); }, "topology" },
        { "FindNetwork none", [](VSgbDatabase& d) { return Bool(d.FindNetwork("other") == nullptr); }, "true" },
        { "FindMessageById", [](VSgbDatabase& d) { return d.FindMessageById(200)->GetName(); }, "B" },
        { "FindMessageById none", [](VSgbDatabase& d) { return Bool(d.FindMessageById(201) == nullptr); },
            "true" },
        { "FindSignalByCaption", [](VSgbDatabase& d) { return d.FindSignalByCaption("S3")->GetName(); },
            "S3" },
        { "FindEnvVar", [](VSgbDatabase& d) { return d.FindEnvVar("EnvA")->GetName(); }, "EnvA" },
        { "FindNodeByCaption", [](VSgbDatabase& d) { return d.FindNodeByCaption("N2")->GetName(); }, "N2" },
        { "FillNodeNameList",
            [](VSgbDatabase& d) {
                // The vector starts with an entry that must not appear in the result: the list is
                // emptied before it is filled, unlike with the collectors that add to what they
                // are given.
                std::vector<std::string> names { "stale" };
                d.FillNodeNameList(&names);
                std::string out;
                for (const auto& n : names)
                    out += n + ";";
                return out;
            },
            "N1;N2;N3;" },
        { "CollectNodeNames",
            [](VSgbDatabase& d) {
                std::set<std::string> names;
                d.CollectNodeNames(names);
                return std::to_string(names.size());
            },
            "3" },
        { "CollectSignalsOfMessage A",
            [a](VSgbDatabase& d) {
                std::vector<VMessageSignalAd*> l;
                return Names(d.CollectSignalsOfMessage(*a, l));
            },
            "A::S1,A::S2" },
        // Signals belong to one message each: B's S1 is another signal.
        { "CollectMessagesOfSignal S1",
            [s1](VSgbDatabase& d) { return Names(d.CollectMessagesOfSignal(*s1)); }, "A" },
        { "CollectSignalsInMessage B",
            [b](VSgbDatabase& d) {
                std::vector<VSignalAd*> l;
                return Names(d.CollectSignalsInMessage(*b, l));
            },
            "S3,S1" },
        { "IsSignalPlacedInMessage S4",
            [](VSgbDatabase& d) { return Bool(d.IsSignalPlacedInMessage(*d.FindSignal("S4"))); }, "true" },
        // A is sent by N1 through its column and a relation: its signals once.
        { "CollectTxMessageSignalsOfNode N1",
            [n1](VSgbDatabase& d) {
                // N1 reaches A in two ways, through the transmitter column and through the
                // BO_TX_BU_ line. Without removing repeats the text would be
                // "A::S1,A::S2,A::S1,A::S2".
                std::vector<VMessageSignalAd*> l;
                return Names(d.CollectTxMessageSignalsOfNode(*n1, l));
            },
            "A::S1,A::S2" },
        { "CollectTxMessageSignalsOfNode N3",
            [n3](VSgbDatabase& d) {
                // N3 sends A only through the BO_TX_BU_ line, so this case fails if the query
                // looks at the transmitter column alone.
                std::vector<VMessageSignalAd*> l;
                return Names(d.CollectTxMessageSignalsOfNode(*n3, l));
            },
            "A::S1,A::S2" },
        { "CollectTxMessageSignalsOfNodeForSignal",
            [n1, s1](VSgbDatabase& d) {
                std::vector<VMessageSignalAd*> l;
                return Names(d.CollectTxMessageSignalsOfNodeForSignal(*n1, *s1, l));
            },
            "A::S1" },
        { "CollectTxNodesOfMessage A",
            [a](VSgbDatabase& d) {
                // Both transmitters of A are listed once each, the one from the column first.
                std::vector<VNodeAd*> l;
                return Names(d.CollectTxNodesOfMessage(*a, l));
            },
            "N1,N3" },
        { "CollectMessagesTransmittedByOwnerNode N1",
            [n1](VSgbDatabase& d) {
                std::vector<VMessageAd*> l;
                return Names(d.CollectMessagesTransmittedByOwnerNode(*n1, l));
            },
            "A" },
        { "FindRelationByIds",
            [n3, a](VSgbDatabase& d) { return Bool(d.FindRelationByIds(*n3, *a) != nullptr); }, "true" },
        { "CollectNodeTxMsgsOfNodeForSignal",
            [n3, s1](VSgbDatabase& d) {
                std::vector<VNodeTxMsgAd*> l;
                return std::to_string(d.CollectNodeTxMsgsOfNodeForSignal(*n3, *s1, l).size());
            },
            "1" },
        { "CollectRxMessagesOfOwnerNode N1",
            [n1](VSgbDatabase& d) {
                // N1 receives both signals of B, and the message is still listed once.
                std::vector<VMessageAd*> l;
                return Names(d.CollectRxMessagesOfOwnerNode(*n1, l));
            },
            "B" },
        { "CollectRxMessageSignalsOfNode N2",
            [n2](VSgbDatabase& d) {
                std::vector<VMessageSignalAd*> l;
                return Names(d.CollectRxMessageSignalsOfNode(*n2, l));
            },
            "A::S1,A::S2" },
        { "CollectRxNodesOfMessageSignal A::S1",
            [aS1](VSgbDatabase& d) { return Names(d.CollectRxNodesOfMessageSignal(*aS1)); }, "N2,N3" },
        { "CollectRxNodesOfMessage A",
            [a](VSgbDatabase& d) {
                // S1 of A is received by N2 and N3, S2 by N2: three receptions but two nodes. The
                // set removes the repeat, and only its size is compared because its order depends
                // on addresses.
                std::set<VNodeAd*> s;
                return std::to_string(d.CollectRxNodesOfMessage(*a, s).size());
            },
            "2" },
        { "CollectNodesOfMessage A",
            [a](VSgbDatabase& d) {
                // Senders and receivers together: N1 and N3 send A, N2 and N3 receive it. N3 is in
                // both groups, so the answer is 3 and not 4.
                std::set<VNodeAd*> s;
                return std::to_string(d.CollectNodesOfMessage(*a, s).size());
            },
            "3" },
        { "CollectNodesOfMessage C",
            [](VSgbDatabase& d) {
                // C names the same placeholder as sender and as receiver in the file, and that
                // placeholder does not count as a node, so the set stays empty.
                std::set<VNodeAd*> s;
                return std::to_string(d.CollectNodesOfMessage(*d.FindMessage("C"), s).size());
            },
            "0" },
        { "CollectNodeRxSignalsBySignal S1",
            [s1](VSgbDatabase& d) { return std::to_string(d.CollectNodeRxSignalsBySignal(*s1).size()); },
            "2" },
        { "CollectNodeRxSignalsOfMessage B",
            [b](VSgbDatabase& d) { return std::to_string(d.CollectNodeRxSignalsOfMessage(*b).size()); },
            "2" },
        { "CollectNodeRxSignalsOfNodeForMessage",
            [n2, a](VSgbDatabase& d) {
                // One reception for each signal: N2 receives S1 and S2 of A, so the answer counts
                // relations, not messages.
                std::vector<VNodeRxSignalAd*> l;
                return std::to_string(d.CollectNodeRxSignalsOfNodeForMessage(*n2, *a, l).size());
            },
            "2" },
        { "CollectNodeRxSignalsOfNodeForSignal",
            [n1, n3, s1](VSgbDatabase& d) {
                // N1 receives the S1 of B, which is another signal with the same name, so for the
                // S1 of A it has 0 receptions, while N3 has 1. A query that went by name would
                // give "11".
                std::vector<VNodeRxSignalAd*> l1, l3;
                const std::size_t first = d.CollectNodeRxSignalsOfNodeForSignal(*n1, *s1, l1).size();
                return std::to_string(first)
                    + std::to_string(d.CollectNodeRxSignalsOfNodeForSignal(*n3, *s1, l3).size());
            },
            "01" },
        { "FindSubObject", [n3, aS1](VSgbDatabase& d) { return Bool(d.FindSubObject(*n3, *aS1) != nullptr); },
            "true" },
        { "FindSameMessageSignal",
            [aS1](VSgbDatabase& d) { return Bool(d.FindSameMessageSignal(*aS1) == aS1); }, "true" },
        { "IsMessageReceived C",
            [](VSgbDatabase& d) { return Bool(d.IsMessageReceived(*d.FindMessage("C"))); }, "false" },
        { "IsMessageReceived A", [a](VSgbDatabase& d) { return Bool(d.IsMessageReceived(*a)); }, "true" },
        { "IsSignalReceivedBy",
            [n1, n2, s1](VSgbDatabase& d) {
                // N1 is the interesting half: it receives a signal called S1, but the one in B.
                // The comparison is by the signal itself, so the answer is false.
                return Bool(d.IsSignalReceivedBy(*n2, *s1)) + Bool(d.IsSignalReceivedBy(*n1, *s1));
            },
            "truefalse" },
        { "IsSignalReceivedInMessage S4",
            [](VSgbDatabase& d) { return Bool(d.IsSignalReceivedInMessage(*d.FindSignal("S4"))); }, "false" },
        { "IsNodeInNetwork", [n1](VSgbDatabase& d) { return Bool(d.IsNodeInNetwork(*n1)); }, "true" },
        { "CollectNodesOfNetwork",
            [](VSgbDatabase& d) { return Names(d.CollectNodesOfNetwork(*d.GetFirstNetwork())); },
            "N1,N2,N3" },
        { "CollectNetworksOfNode",
            [n2](VSgbDatabase& d) { return std::to_string(d.CollectNetworksOfNode(*n2).size()); }, "1" },
        { "CollectTxMessageSignalsOfNetwork",
            [](VSgbDatabase& d) {
                // The sum goes node by node: N1 gives two signals (A), N2 two (B), N3 two (A
                // again). That is 6, since signals of a message sent by two nodes are listed for
                // each of them.
                std::vector<VMessageSignalAd*> l;
                return std::to_string(d.CollectTxMessageSignalsOfNetwork(*d.GetFirstNetwork(), l).size());
            },
            "6" },
        { "CollectMessagesSentOnNetwork",
            [](VSgbDatabase& d) {
                // Unlike the message signals above, messages are listed once: A and B. C is not
                // among them because no node of the network sends it.
                std::vector<VMessageAd*> l;
                return std::to_string(d.CollectMessagesSentOnNetwork(*d.GetFirstNetwork(), l).size());
            },
            "2" },
        { "CollectNodeTxMsgsOfNetwork",
            [](VSgbDatabase& d) {
                // Relations are counted here, so A counts twice: N1 with A, N3 with A and N2 with
                // B give 3.
                std::vector<VNodeTxMsgAd*> l;
                return std::to_string(d.CollectNodeTxMsgsOfNetwork(*d.GetFirstNetwork(), l).size());
            },
            "3" },
        // The provider lists the transmitter column's node among the transmitters.
        { "GetNetworkTxMessages",
            [](VSgbDatabase& d) { return Names(d.GetNetworkTxMessages(*d.GetFirstNetwork())); }, "A,B,A" },
        { "CollectPlainMessageSignals A",
            [a](VSgbDatabase& d) {
                // Both signals are members of G1, yet they count as plain: G1 is not a multiplexor
                // group. OverDbcTest holds the opposite case, where a signal drops out of this
                // list.
                std::vector<VMessageSignalAd*> l;
                return Names(d.CollectPlainMessageSignals(*a, l));
            },
            "A::S1,A::S2" },
    };
    RunCases(database, cases);
}

// The signal group of the file and the queries over groups.
TEST_F(QueriesTest, TheSignalGroupOfADbcFileIsReadWithItsMembers)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kTopology, "groups.dbc"), 0) << ::testing::PrintToString(ui.texts());
    // The file's one SIG_GROUP_ line gives one group. The cases below use it as g1 and expect no
    // others.
    ASSERT_EQ(database.GetSignalGroupList().size(), 1u);
    VSignalGroupAd* g1 = database.FindSignalGroup("G1");
    VMessageAd* a = database.FindMessage("A");
    ASSERT_TRUE(g1 && a);
    // Group membership is a relation between the group and a message signal, so the lookups need
    // the pair A and S1 and not the signal alone.
    VMessageSignalAd* aS1 = database.FindItem(*a->GetDbID(), *database.FindSignal("S1")->GetDbID());
    const std::vector<QueryCase> cases = {
        { "CollectSignalGroupSignals",
            [g1](VSgbDatabase& d) {
                // The members come back in the order in which the SIG_GROUP_ line names them.
                std::vector<VMessageSignalAd*> l;
                return Names(d.CollectSignalGroupSignals(*g1, l));
            },
            "A::S1,A::S2" },
        { "CollectMessageSignalsOfSignalGroup",
            [g1](VSgbDatabase& d) {
                std::vector<VMessageSignalAd*> l;
                return std::to_string(d.CollectMessageSignalsOfSignalGroup(*g1, l).size());
            },
            "2" },
        { "CollectGroupsContaining", [a](VSgbDatabase& d) { return Names(d.CollectGroupsContaining(*a)); },
            "G1" },
        { "CollectMessageRelsOfSignalGroup",
            [g1](VSgbDatabase& d) { return std::to_string(d.CollectMessageRelsOfSignalGroup(*g1).size()); },
            "1" },
        { "FindMessageSignalGroupOfMessage",
            [a](VSgbDatabase& d) { return d.FindMessageSignalGroupOfMessage(*a->GetDbID())->GetName(); },
            "G1" },
        { "FindSignalGroupSignal",
            [g1, aS1](VSgbDatabase& d) { return Bool(d.FindSignalGroupSignal(*g1, *aS1) != nullptr); },
            "true" },
        { "CollectSignalGroupSignalsOfMessageSignal",
            [aS1](VSgbDatabase& d) {
                // The search in the other direction: from one message signal to its memberships.
                // S1 of A is in one group, so there is one relation.
                return std::to_string(d.CollectSignalGroupSignalsOfMessageSignal(*aS1).size());
            },
            "1" },
        // Kind 0: no nested members, no multiplexor group.
        { "CollectKindTwoSignalGroupRelsOfMessage",
            [a](VSgbDatabase& d) {
                // G1 is linked to A, but with kind 0. This query keeps only relations whose group
                // has kind 2, so nothing is left.
                std::vector<VMessageSignalGroupAd*> l;
                return std::to_string(d.CollectKindTwoSignalGroupRelsOfMessage(*a, l).size());
            },
            "0" },
        { "CollectNestedGroupSignalsOfMessage",
            [a](VSgbDatabase& d) {
                // G1 holds its signals directly. Only members of a group that lies inside another
                // group would be listed here.
                std::vector<VMessageSignalAd*> l;
                return std::to_string(d.CollectNestedGroupSignalsOfMessage(*a, l).size());
            },
            "0" },
        { "CollectGroupsOf", [g1](VSgbDatabase& d) { return std::to_string(d.CollectGroupsOf(*g1).size()); },
            "0" },
        { "HasMultiplexedSignalGroup", [](VSgbDatabase& d) { return Bool(d.HasMultiplexedSignalGroup()); },
            "false" },
    };
    RunCases(database, cases);
}

// Attribute definitions and values of the topology file.
TEST_F(QueriesTest, AttributeDefinitionsAndValues)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kTopology, "attributes.dbc"), 0) << ::testing::PrintToString(ui.texts());
    VMessageAd* a = database.FindMessage("A");
    VMessageAd* b = database.FindMessage("B");
    ASSERT_TRUE(a && b);
    const std::vector<QueryCase> cases = {
        { "FindAttrDefsByName empty",
            [](VSgbDatabase& d) { return Bool(d.FindAttrDefsByName(8, "") == nullptr); }, "true" },
        { "FindAttrDefsByName other type",
            [](VSgbDatabase& d) { return Bool(d.FindAttrDefsByName(10, "GenMsgCycleTime") == nullptr); },
            "true" },
        { "FindAttrDefByNameAndType",
            [](VSgbDatabase& d) {
                // The name and the object type match in both lookups; the value type alone turns
                // the second into "not found".
                return Bool(
                           d.FindAttrDefByNameAndType(8, "GenMsgCycleTime", AttrValueType_Integer) != nullptr)
                    + Bool(d.FindAttrDefByNameAndType(8, "GenMsgCycleTime", AttrValueType_Float) != nullptr);
            },
            "truefalse" },
        { "CollectAttrDefsBySimilarName Gen*",
            [](VSgbDatabase& d) {
                std::vector<VAttrDefAd*> l;
                d.CollectAttrDefsBySimilarName("Gen*", l);
                // The names are put into a set so that the expected text does not depend on the
                // order in which the definitions are listed. MyGenSig belongs to the result
                // because the text before the star may stand anywhere in the name.
                std::set<std::string> names;
                for (auto* def : l)
                    names.insert(def->GetName());
                std::string out;
                for (const auto& n : names)
                    out += n + ";";
                return out;
            },
            "Gen2;GenMsgCycleTime;GenMsgSendType;GenSigStartValue;MyGenSig;" },
        { "CollectAttrDefsBySimilarName exact",
            [](VSgbDatabase& d) {
                // Without a star the name has to match completely. Gen2 is the only hit, although
                // other names also begin with "Gen".
                std::vector<VAttrDefAd*> l;
                return Names(d.CollectAttrDefsBySimilarName("Gen2", l));
            },
            "Gen2" },
        { "GetAttrNumberValue stored",
            [a](VSgbDatabase& d) {
                // The number starts at -1, a value the file does not use, so the text shows
                // whether the call wrote to it. For A the stored value 50 wins over the default
                // 100.
                double n = -1;
                const bool ok
                    = d.GetAttrNumberValue(8, *a->GetDbID(), "GenMsgCycleTime", n, NoKey(), NoKey());
                return Bool(ok) + std::to_string(static_cast<int>(n));
            },
            "true50" },
        { "GetAttrNumberValue default",
            [b](VSgbDatabase& d) {
                // B has no value of its own, so the definition's default 100 is delivered, and the
                // result is still true. A caller cannot tell from the result whether the number
                // was stored or is the default.
                double n = -1;
                const bool ok
                    = d.GetAttrNumberValue(8, *b->GetDbID(), "GenMsgCycleTime", n, NoKey(), NoKey());
                return Bool(ok) + std::to_string(static_cast<int>(n));
            },
            "true100" },
        { "GetAttrNumberValue string",
            [b](VSgbDatabase& d) {
                // A text attribute has no number: the call answers false and leaves the variable
                // as it was, at -1.
                double n = -1;
                const bool ok = d.GetAttrNumberValue(10, *b->GetDbID(), "MyGenSig", n, NoKey(), NoKey());
                return Bool(ok) + std::to_string(static_cast<int>(n));
            },
            "false-1" },
        { "FindAttrValueByName",
            [a](VSgbDatabase& d) {
                VAttrValAd* v = nullptr;
                const bool found = d.FindAttrValueByName(
                    8, *a->GetDbID(), "GenMsgCycleTime", AttrValueType_Integer, v, NoKey(), NoKey());
                return Bool(found) + Bool(v != nullptr);
            },
            "truetrue" },
        { "FindAttrValue ignores statuses",
            [a](VSgbDatabase& d) {
                const VAttrDefAd* def = d.FindAttrDef("GenMsgCycleTime");
                // The key has the right number but the null status. FindAttrValue compares numbers
                // only and finds the value. FindAttrValueOfDef takes the status into account, and
                // a key with the null status equals nothing, so it finds none.
                const VSgbKey nullStatus { a->GetDbID()->id, DBSTATUS_S_ISNULL };
                return Bool(d.FindAttrValue(nullStatus, *def->GetDbID(), NoKey(), NoKey()) != nullptr)
                    + Bool(d.FindAttrValueOfDef(nullStatus, *def, NoKey(), NoKey()) != nullptr);
            },
            "truefalse" },
        { "CollectAttrValuesOfObject",
            [a](VSgbDatabase& d) {
                // The call sorts the definitions for messages into two lists: those with a value
                // for A (GenMsgCycleTime, 50) and those without (GenMsgSendType, Gen2).
                // Definitions for signals, nodes and the network stay out of both.
                std::vector<VAttrValAd*> values;
                std::vector<VAttrDefAd*> unset;
                d.CollectAttrValuesOfObject(8, *a->GetDbID(), values, unset, NoKey(), NoKey());
                return std::to_string(values.size()) + "/" + Names(unset);
            },
            "1/GenMsgSendType,Gen2" }, // definitions by object type, then key
        { "CollectAttrValuesOfDef",
            [](VSgbDatabase& d) {
                // The default does not count as a value. The file stores one BA_ line for this
                // definition, so one adapter is found.
                std::vector<VAttrValAd*> l;
                return std::to_string(
                    d.CollectAttrValuesOfDef(*d.FindAttrDef("GenMsgCycleTime")->GetDbID(), l).size());
            },
            "1" },
        { "CollectAttrDefsOfObjectType nodes",
            [](VSgbDatabase& d) {
                // Object type 6 is the one a BU_ definition carries, so only the node address
                // comes back.
                std::vector<VAttrDefAd*> l;
                return Names(d.CollectAttrDefsOfObjectType(6, l));
            },
            "NmStationAddress" },
        { "long-name states",
            [](VSgbDatabase& d) {
                // One digit each for message, node and signal. The file defines no long names, and
                // 0 means that no definition of that name exists.
                return std::to_string(d.GetMessageLongNameDefState())
                    + std::to_string(d.GetNodeLongNameDefState())
                    + std::to_string(d.GetSignalLongNameDefState());
            },
            "000" },
        { "J1939 appearance",
            [](VSgbDatabase& d) { return Bool(d.GetJ1939PgAppearanceAttrDef() == nullptr); }, "true" },
        { "GetSigLongNameAttrDef default",
            [](VSgbDatabase& d) { return Bool(d.GetSigLongNameAttrDef() == nullptr); }, "true" },
        // The profile does not take properties from attributes: no property test looks, except the
        // start value's, since a DBC file has no column for initial values.
        { "property tests off",
            [](VSgbDatabase& d) {
                // The file does define cycle time, send type, bus type and node address
                // attributes. The answers are false all the same because the profile's switch
                // decides whether they are looked at.
                return Bool(d.HasCycleTimeAttribute() || d.HasSendTypeAttribute() || d.HasBusTypeAttribute()
                    || d.HasNodeAddressAttribute());
            },
            "false" },
        { "initial values in the attribute", [](VSgbDatabase& d) { return Bool(d.KeepsInitialValueInAttribute()); },
            "true" },
    };
    RunCases(database, cases);
}

// Value tables: the file's signal descriptions and the shared table.
TEST_F(QueriesTest, ValueTablesAndTheirDescriptions)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kTopology, "valuetables.dbc"), 0) << ::testing::PrintToString(ui.texts());
    VSignalAd* s1 = database.FindSignal("S1");
    VSignalAd* s3 = database.FindSignal("S3");
    ASSERT_TRUE(s1 && s3);
    // The VAL_ line for S1 makes a value table of its own for that signal. It is separate from
    // Shared, which no signal uses.
    VValueTableAd* table1 = database.FindValueTableOfObject(*s1);
    ASSERT_NE(table1, nullptr);
    // Value and text are written together, as in "5Five;", so that two descriptions with the same
    // value can still be told apart in the expected texts.
    auto values = [](const std::vector<VValueDescriptionAd*>& l) {
        std::string out;
        for (auto* d : l)
            out += std::to_string(d->GetValue()) + d->GetDescription() + ";";
        return out;
    };
    const std::vector<QueryCase> cases = {
        { "CollectValueDescriptionsSorted",
            [table1, values](VSgbDatabase& d) {
                // Sorting is by value, and rows with equal values keep their order from the file:
                // "Five" stands before "Again". An unstable sort could swap them.
                std::vector<VValueDescriptionAd*> l;
                return values(d.CollectValueDescriptionsSorted(*table1, l));
            },
            "-1Minus;0Nil;5Five;5Again;" },
        { "CollectMatching keeps list order",
            [table1, values](VSgbDatabase& d) {
                // The same rows without sorting, in the order of the VAL_ line. The file lists 5,
                // -1, 5, 0 on purpose so that this order differs from the sorted one.
                std::vector<VValueDescriptionAd*> l;
                return values(d.CollectMatching(*table1, l));
            },
            "5Five;-1Minus;5Again;0Nil;" },
        { "FindValueDescription first of two",
            [table1](VSgbDatabase& d) { return d.FindValueDescription(*table1, 5)->GetDescription(); },
            "Five" },
        { "FindValueDescriptionByText",
            [table1](VSgbDatabase& d) {
                // Value and text have to match together. The text tells the second 5 from the
                // first, and case matters: "again" finds nothing.
                return d.FindValueDescriptionByText(*table1, 5, "Again")->GetDescription()
                    + Bool(d.FindValueDescriptionByText(*table1, 5, "again") == nullptr);
            },
            "Againtrue" },
        { "CollectValueTablesOfKind",
            [s3](VSgbDatabase& d) {
                std::vector<VValueTableAd*> l;
                return std::to_string(d.CollectValueTablesOfKind(*s3, l).size());
            },
            "1" },
        { "CollectSignalsOfValueTable",
            [s1](VSgbDatabase& d) {
                std::vector<VSignalAd*> l;
                return Names(d.CollectSignalsOfValueTable(*d.FindValueTableOfObject(*s1), l));
            },
            "S1" },
        { "CollectObjectValueTablesOf",
            [s1](VSgbDatabase& d) {
                std::vector<VObjectValueTableAd*> l;
                return std::to_string(d.CollectObjectValueTablesOf(*s1, l).size());
            },
            "1" },
        { "FindObjectValueTable",
            [s1, table1](VSgbDatabase& d) { return Bool(d.FindObjectValueTable(*s1, *table1) != nullptr); },
            "true" },
        { "a signal's table is not an environment variable's",
            [table1](VSgbDatabase& d) {
                std::vector<VEnvVarAd*> l;
                return std::to_string(d.CollectEnvVarsOfValueTable(*table1, l).size());
            },
            "0" },
        { "FindValueTableByName",
            [](VSgbDatabase& d) { return Bool(d.FindValueTableByName("Shared") != nullptr); }, "true" },
        { "GetLinkedValueTable",
            [s3](VSgbDatabase& d) {
                // The vector receives the raw values of the table linked to S3, which are 0, 1 and
                // 2, so its size is 3.
                std::vector<long long> raw;
                const bool linked = d.GetLinkedValueTable(*s3, raw);
                return Bool(linked) + std::to_string(raw.size());
            },
            "true3" },
        { "GetIdText",
            [s3](VSgbDatabase& d) {
                // The given prefix is put before the user of the table. For a key that no table
                // has, the whole text is empty, without the prefix, so a caller can append the
                // result without a test.
                return d.GetIdText(d.FindValueTableOfObject(*s3)->GetDbID()->id, "used by ") + "|"
                    + d.GetIdText(-77, "x");
            },
            "used by B::S3|" },
        { "list-view strings start with none",
            [](VSgbDatabase& d) {
                // The first entry stands for "no table", so the list is one longer than the number
                // of tables. An index into it is therefore shifted by one against the table list.
                std::vector<std::string> texts;
                d.GetValueTableStringsForListViews(texts);
                return texts.front() + std::to_string(texts.size() == d.GetValueTableList().size() + 1);
            },
            "<none>1" },
    };
    RunCases(database, cases);
}

// The description queries answer the same through the index of a scope as by the walk, for a table
// with descriptions and one without; a description made under the scope is found at once.
TEST_F(QueriesTest, DescriptionQueriesAnswerTheSameThroughTheIndexAndSeeAChangeUnderIt)
{
    // The same questions are put three times: before the scope, inside it and after it. The
    // lookups take another route inside the scope, but the texts must not show any difference.
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kTopology, "indexed.dbc"), 0) << ::testing::PrintToString(ui.texts());
    VValueTableAd* table1 = database.FindValueTableOfObject(*database.FindSignal("S1"));
    VValueTableAd* shared = database.FindValueTableByName("Shared");
    ASSERT_TRUE(table1 && shared);
    auto values = [](const std::vector<VValueDescriptionAd*>& l) {
        std::string out;
        for (auto* d : l)
            out += std::to_string(d->GetValue()) + d->GetDescription() + ";";
        return out;
    };
    // Four queries go into one text: the sorted list, the unsorted list, the lookup of 5 and the
    // lookup of 7, separated by "|". A lookup that finds nothing gives "-". Value 7 is in neither
    // table at first, which covers the miss.
    auto answers = [&](VValueTableAd& table) {
        std::vector<VValueDescriptionAd*> sorted;
        std::vector<VValueDescriptionAd*> matching;
        const VValueDescriptionAd* five = database.FindValueDescription(table, 5);
        const VValueDescriptionAd* seven = database.FindValueDescription(table, 7);
        return values(database.CollectValueDescriptionsSorted(table, sorted)) + "|"
            + values(database.CollectMatching(table, matching)) + "|" + (five ? five->GetDescription() : "-") + "|"
            + (seven ? seven->GetDescription() : "-");
    };
    const std::string walked1 = answers(*table1);
    const std::string walkedShared = answers(*shared);
    // The literal is needed beside the comparisons that follow. Without it, the walk and the index
    // could agree on the same wrong answer.
    EXPECT_EQ(walked1, "-1Minus;0Nil;5Five;5Again;|5Five;-1Minus;5Again;0Nil;|Five|-");
    {
        // The scope object makes the index serve this database until the block ends, so the lines
        // that test the index have to stay inside the braces.
        const VValueDescriptionIndexScope scope(database);
        EXPECT_EQ(answers(*table1), walked1);
        EXPECT_EQ(answers(*shared), walkedShared);
        // The description is created while the index is in use. If the index were only a snapshot
        // from the start of the scope, the lookup of 7 would still give "-".
        VValueDescriptionAd* made = nullptr;
        ASSERT_LT(database.CreateDataAdImp(*table1, 7, "Seven", made).Type(), 120);
        ASSERT_NE(made, nullptr);
        // The new row is last in both lists: in the sorted one because 7 is the highest value, in
        // the other because it was added last.
        EXPECT_EQ(answers(*table1), "-1Minus;0Nil;5Five;5Again;7Seven;|5Five;-1Minus;5Again;0Nil;7Seven;|Five|Seven");
    }
    // After the scope the walk has to see the same row, so the new description went into the
    // database's own list and not just into the index.
    EXPECT_EQ(answers(*table1), "-1Minus;0Nil;5Five;5Again;7Seven;|5Five;-1Minus;5Again;0Nil;7Seven;|Five|Seven");
}

// A value table link whose object or table is gone stops the query with the one-key warning naming
// the link table, the table it points into and the key.
TEST_F(QueriesTest, AValueTableLinkToAMissingRowStopsTheQueryWithTheForeignKeyWarning)
{
    // A key with a good status that belongs to no row of the file, so the lookups fail on the
    // number and not on the status.
    const VSgbKey missing { 987654, DBSTATUS_S_OK };
    struct Case
    {
        const char* name;
        // Changes one link adapter in memory so that it points to a key without a row. Each case
        // breaks a different side of the link.
        std::function<void(VObjectValueTableAd&)> breakLink;
        // The query has to follow the side that was broken: from the table to its signals or
        // variables, or from the signal to its tables.
        std::function<void(VSgbDatabase&, VSignalAd&, VValueTableAd&)> query;
        // The table the broken key points into, as it has to appear in the warning.
        const char* referenced;
    };
    const std::vector<Case> cases = {
        { "signal", [&](VObjectValueTableAd& link) { link.SetObjectKey(missing); },
            [](VSgbDatabase& d, VSignalAd&, VValueTableAd& table) {
                std::vector<VSignalAd*> l;
                d.CollectSignalsOfValueTable(table, l);
            },
            "Sgb_Signal" },
        { "environment variable",
            [&](VObjectValueTableAd& link) {
                // The type is changed as well as the key. As long as the link says "signal", the
                // query for environment variables would pass over it and the missing key would not
                // be noticed.
                link.SetObjectType(20);
                link.SetObjectKey(missing);
            },
            [](VSgbDatabase& d, VSignalAd&, VValueTableAd& table) {
                std::vector<VEnvVarAd*> l;
                d.CollectEnvVarsOfValueTable(table, l);
            },
            "Sgb_EnvVar" },
        { "value table", [&](VObjectValueTableAd& link) { link.SetValueTableKey(missing); },
            [](VSgbDatabase& d, VSignalAd& signal, VValueTableAd&) {
                std::vector<VValueTableAd*> l;
                d.CollectValueTablesOfKind(signal, l);
            },
            "Sgb_Valuetable" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case opens a database of its own, because the damaged link would otherwise be met
        // by the next case too.
        VSgbDatabase database;
        ASSERT_EQ(OpenDbc(database, kTopology, "broken_links.dbc"), 0) << ::testing::PrintToString(ui.texts());
        VSignalAd* s1 = database.FindSignal("S1");
        ASSERT_NE(s1, nullptr);
        VValueTableAd* table = database.FindValueTableOfObject(*s1);
        ASSERT_NE(table, nullptr);
        std::vector<VObjectValueTableAd*> links;
        ASSERT_EQ(database.CollectObjectValueTablesOf(*s1, links).size(), 1u);
        c.breakLink(*links.front());
        // Clearing the collected texts makes the first one after it the warning from the query,
        // not something shown while the file was opened.
        ui.clear();
        EXPECT_THROW(c.query(database, *s1, *table), VSgbAssertException);
        const std::vector<std::string> texts = ui.texts();
        ASSERT_FALSE(texts.empty());
        // The first part of the warning is compared, up to and including the key. What follows in
        // the text is left open.
        const std::string warning = std::string("A foreign key was violated. The table 'Sgb_Object_Valuetable' ")
            + "references the table '" + c.referenced + "' with the database ID '987654'";
        EXPECT_EQ(texts.front().rfind(warning, 0), 0u) << texts.front();
    }
}

// Value table names for the list views sort by bytes: capitals first.
// A long-name attribute is the string attribute of the object's own long-name definition: the
// name, the object type and the string type must all match.
TEST(LongNameAttributes, NameObjectTypeAndStringTypeMustAllMatch)
{
    // The database is not opened. The adapters need one to refer to, while the three questions are
    // answered from the definition alone.
    VSgbDatabase database;
    struct Case
    {
        const char* name;
        int objectType;
        int valueType;
        bool message, node, signal;
    };
    // The first three rows are the matching ones. The others each change one thing: the object
    // type, the value type or the name. "SignalLongName" on type 8 shows that a known name does
    // not count for another kind of object.
    const Case cases[] = {
        { "MessageLongName", 8, AttrValueType_String, true, false, false },
        { "NodeLongName", 6, AttrValueType_String, false, true, false },
        { "SignalLongName", 10, AttrValueType_String, false, false, true },
        { "SignalLongName", 8, AttrValueType_String, false, false, false },
        { "MessageLongName", 10, AttrValueType_String, false, false, false },
        { "SignalLongName", 10, AttrValueType_Integer, false, false, false },
        { "NodeLongName", 6, AttrValueType_Enum, false, false, false },
        { "LongName", 10, AttrValueType_String, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.objectType) + " " + std::to_string(c.valueType));
        VAttrDef row;
        row.dbId = { 7, DBSTATUS_S_OK };
        row.name.Set(c.name, DBSTATUS_S_OK);
        row.objectType.Set(c.objectType, DBSTATUS_S_OK);
        row.valueType.Set(c.valueType, DBSTATUS_S_OK);
        // The adapter is counted by reference. The test holds one reference for as long as the
        // attribute below uses the definition.
        auto* def = new VAttrDefAd(row, nullptr, database);
        def->AddRef();
        {
            // The attribute has a definition and no value, which is enough here. It lives in an
            // inner block so that it is gone before the definition is released.
            const VSgbAttribute attribute(def, nullptr);
            EXPECT_EQ(database.IsMessageLongNameAttribute(&attribute), c.message);
            EXPECT_EQ(database.IsNodeLongNameAttribute(&attribute), c.node);
            EXPECT_EQ(database.IsSignalLongNameAttribute(&attribute), c.signal);
        }
        def->Release();
    }
}

TEST(ValueTableStrings, SortByBytes)
{
    VSgbDatabase database;
    std::vector<std::string> texts;
    database.GetValueTableStringsForListViews(texts);
    // With no tables the list still has its first entry, so it is not empty.
    EXPECT_EQ(texts, std::vector<std::string> { "<none>" });
    DB_ID id = 1;
    // The names are added in an order that is neither sorted nor the reverse of the expected one,
    // so the result can only come from sorting.
    for (const char* name : { "b", "B", "a" }) {
        VValueTable row;
        row.dbId = Key(id++);
        row.name.Set(name, DBSTATUS_S_OK);
        // The new adapter is handed to the list and the test keeps no pointer to it.
        database.GetValueTableList().AddDataAd(*new VValueTableAd(row, nullptr, database));
    }
    // The vector still holds the entry from the first call and is emptied before the second.
    texts.clear();
    database.GetValueTableStringsForListViews(texts);
    // In byte order every capital comes before every small letter: "B" is 0x42, "a" is 0x61 and
    // "b" 0x62. An order that ignored case would give a, b, B or a, B, b.
    EXPECT_EQ(texts, (std::vector<std::string> { "<none>", "B", "a", "b" }));
}

TEST(Comparators, SimilarNamesMatchAnywhereAndExactNamesOnly)
{
    VSgbDatabase database;
    struct Case
    {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // The star splits the pattern: only the text before it counts, and it may stand anywhere in
    // the name. So "Gen*Time" matches "MyGen", where "Time" does not occur, and "*" matches
    // everything because the text before it is empty. Without a star the names must be equal, and
    // case matters throughout.
    for (const Case& c : { Case { "Gen*", "GenMsgCycleTime", true }, Case { "Gen*", "MyGenSig", true },
             Case { "Gen*", "gen", false }, Case { "Gen", "Gen", true },
             Case { "Gen", "GenMsgCycleTime", false }, Case { "*", "anything", true },
             Case { "Gen*Time", "MyGen", true } }) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
        VAttrDef row;
        row.dbId = Key(1);
        row.name.Set(c.name, DBSTATUS_S_OK);
        auto* def = new VAttrDefAd(row, nullptr, database);
        def->AddRef();
        // The comparators are temporaries, each used for one question. The second line checks the
        // exact comparison with the adapter's own name, which must hold for every row of the
        // table.
        EXPECT_EQ(ComparatorSimilarNameEq(c.pattern).Matches(*def), c.matches);
        EXPECT_EQ(ComparatorNameEq(c.name).Matches(*def), true);
        def->Release();
    }
}

TEST(Comparators, KeysOrderOnlyWithStatusZero)
{
    const VSgbKey one { 1, DBSTATUS_S_OK };
    const VSgbKey two { 2, DBSTATUS_S_OK };
    const VSgbKey nullOne { 1, DBSTATUS_S_ISNULL };
    const VSgbKey nullTwo { 2, DBSTATUS_S_ISNULL };
    EXPECT_TRUE(DbKeyLess(one, two));
    EXPECT_FALSE(DbKeyLess(two, one));
    // Neither of the two null keys is less than the other, and they are not equal either. Code
    // must therefore not conclude from "neither less" that two keys are the same.
    EXPECT_FALSE(DbKeyLess(nullOne, nullTwo));
    EXPECT_FALSE(DbKeyLess(nullTwo, nullOne));
    EXPECT_FALSE(nullOne == nullTwo);
    // One null status is enough to make the comparison false, even though 1 is less than 2.
    EXPECT_FALSE(DbKeyLess(nullOne, two));
}

// Identifiers: one report naming the second and the first; formats keep numbers apart.
struct DuplicateCase
{
    const char* name;
    // BO_ lines appended after one node. In the cases all messages are sent by N1, so they all
    // belong to the network that FindDuplicateMessageIds looks at.
    const char* messages;
    bool duplicate;
    // A part of the expected message; empty when nothing is to be reported.
    const char* report;
};

class DuplicateIdTest : public QueriesTest, public ::testing::WithParamInterface<DuplicateCase>
{
};

TEST_P(DuplicateIdTest, ReportsTheFirstCollisionOnly)
{
    const DuplicateCase& c = GetParam();
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, std::string("BU_: N1\n") + c.messages, std::string(c.name) + ".dbc"), 0)
        << ::testing::PrintToString(ui.texts());
    // Opening the file may have shown texts of its own. They are removed so that the count below
    // covers just the check.
    ui.clear();
    EXPECT_EQ(database.HasDuplicateMessageIds(), c.duplicate);
    if (c.duplicate) {
        // Three messages share the number, yet there is one text: the report ends at the first
        // collision and names the second message before the first.
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_NE(ui.texts().front().find(c.report), std::string::npos) << ui.texts().front();
        // The save is refused, the file is not written.
        ui.clear();
        EXPECT_FALSE(database.Save());
    } else {
        EXPECT_TRUE(ui.texts().empty());
    }
    // The result has the opposite sense of HasDuplicateMessageIds: this call answers true when
    // nothing repeats and false when it has put messages into the map.
    std::multimap<std::uint32_t, VMessageAd*> duplicates;
    EXPECT_EQ(database.FindDuplicateMessageIds(*database.GetFirstNetwork(), duplicates), !c.duplicate);
    EXPECT_EQ(duplicates.empty(), !c.duplicate);
}

// 256 is 0x100, the form used in the report. 2147483904 is 256 with the top bit set, which marks
// an extended identifier in a DBC file. It has the same number in another format, so it is no
// duplicate.
INSTANTIATE_TEST_SUITE_P(Messages, DuplicateIdTest,
    ::testing::Values(
        DuplicateCase { "threeAlike",
            "BO_ 256 First: 8 N1\nBO_ 256 Second: 8 N1\nBO_ 256 Third: 8 N1\nBO_ 512 Other: 8 N1\n", true,
            "The ID '0x100' is being used by the message 'Second' and message 'First'!" },
        DuplicateCase { "standardAndExtended", "BO_ 256 Std: 8 N1\nBO_ 2147483904 Ext: 8 N1\n", false, "" },
        DuplicateCase { "noMessages", "", false, "" }),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.name); });

TEST_F(QueriesTest, FindDuplicateMessageIdsListsEveryMessageOfARepeatedKey)
{
    VSgbDatabase database;
    // A message that no node of the network sends is not the network's.
    ASSERT_EQ(OpenDbc(database,
                  "BU_: N1\nBO_ 256 First: 8 N1\nBO_ 256 Second: 8 N1\nBO_ 256 Third: 8 N1\n"
                  "BO_ 512 Other: 8 N1\nBO_ 256 Orphan: 8 Korvid__XXX\n",
                  "dupmap.dbc"),
        0);
    // Unlike the yes-or-no check, this query delivers the messages themselves, under the key they
    // share.
    std::multimap<std::uint32_t, VMessageAd*> duplicates;
    EXPECT_FALSE(database.FindDuplicateMessageIds(*database.GetFirstNetwork(), duplicates));
    std::vector<VMessageAd*> listed;
    // A multimap keeps entries with equal keys in the order of insertion, so the expected text
    // also checks that the messages were added in file order. Orphan has the number 256 as well
    // and is absent because no node sends it.
    for (const auto& [key, message] : duplicates)
        listed.push_back(message);
    EXPECT_EQ(Names(listed), "First,Second,Third");
}

// A new message's identifier by protocol mode.
TEST_F(QueriesTest, FreeMessageIdentifiers)
{
    struct Case
    {
        const char* name;
        const char* messages;
        // The process-wide protocol mode that is set before the question. By the names of the
        // cases, 9 is J1939, 16 is ARINC and 0 the default.
        int mode;
        std::int32_t expected;
    };
    // In the default case with 4000, 0, 2 and 2147483649 the last one is an extended identifier
    // with the number 1. It counts as using 1, so the answer is 3. In J1939 mode the twice-used
    // 2348875518 is 0x8C00FEFE, and the next group differs in the second byte: 0x0C01FEFE.
    const Case cases[] = {
        { "j1939 takes the first free parameter group", "BO_ 2566844672 P1: 8 N1\nBO_ 2364540928 P2: 8 N1\n",
            9, 0x0C00FEFE },
        { "j1939 without messages", "", 9, 0x0C00FEFE },
        { "arinc without messages", "", 16, 1 },
        { "default without messages", "", 0, 0 },
        { "default counts up from zero", "BO_ 0 M0: 8 N1\nBO_ 1 M1: 8 N1\nBO_ 3 M3: 8 N1\n", 0, 2 },
        { "default passes a number used twice", "BO_ 1 A: 8 N1\nBO_ 0 B: 8 N1\nBO_ 0 C: 8 N1\nBO_ 5 D: 8 N1\n", 0, 2 },
        { "default with the lowest free number last", "BO_ 2 A: 8 N1\nBO_ 1 B: 8 N1\nBO_ 0 C: 8 N1\n", 0, 3 },
        { "default past numbers above the count", "BO_ 4000 A: 8 N1\nBO_ 0 B: 8 N1\nBO_ 2 C: 8 N1\nBO_ 2147483649 D: 8 N1\n", 0, 3 },
        { "arinc skips the labels in use", "BO_ 2 L2: 8 N1\nBO_ 1 L1: 8 N1\nBO_ 4 L4: 8 N1\n", 16, 3 },
        { "j1939 skips a group used twice", "BO_ 2348875518 P1: 8 N1\nBO_ 2348875518 P2: 8 N1\n", 9, 0x0C01FEFE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbDatabase database;
        ASSERT_EQ(OpenDbc(database, std::string("BU_: N1\n") + c.messages, "free.dbc"), 0);
        // The mode belongs to the process and not to the database. It is set after the open,
        // directly before the call it governs.
        SetGlobalProtocolKind(c.mode);
        EXPECT_EQ(database.GetFreeMessageId(), c.expected);
    }
    // Every PDU1 format taken: the first free PDU2 group.
    VSgbDatabase database;
    std::string messages = "BU_: N1\n";
    // In J1939, formats below 240 are PDU1, where the next byte is a destination address and not
    // part of the group. The loop uses all 240 of them with destination 0. They still count as
    // taken, although the proposal for a free one would carry 0xFE there.
    for (int format = 0; format < 240; ++format)
        messages += "BO_ " + std::to_string(0x80000000u | 0x0C0000FEu | (static_cast<unsigned>(format) << 16))
            + " M" + std::to_string(format) + ": 8 N1\n";
    ASSERT_EQ(OpenDbc(database, messages, "pdu1full.dbc"), 0);
    SetGlobalProtocolKind(9);
    // With formats 0 to 239 in use the search goes on at 240 (0xF0). From there on the following
    // byte is part of the group, so it starts at 0 and not at 0xFE.
    EXPECT_EQ(database.GetFreeMessageId(), 0x0CF000FE);
}

// A database without a saving provider counts up from 0 even in J1939 mode.
TEST_F(QueriesTest, AFileDatabaseTakesTheLowestFreeNumberInJ1939Mode)
{
    const std::string path = WriteDbc(std::string(kHeader) + "BU_: N1\nBO_ 0 M0: 8 N1\n", "filefree.dbc");
    VSgbDatabase database;
    // No extra tables are given. The point is just that the file is opened through the test
    // provider, which does not save.
    ASSERT_EQ(OpenOverDbc(database, path, {}), 0) << ::testing::PrintToString(ui.texts());
    SetGlobalProtocolKind(9);
    // The mode is 9 but the answer is not of the form 0x0C00FEFE: number 0 is in use by M0, and
    // the next one up is 1.
    EXPECT_EQ(database.GetFreeMessageId(), 1);
}

// Positioning a table's rowset on an adapter's row.
TEST_F(QueriesTest, RowPositioningLooksNearbyThenScansFromTheFirstRow)
{
    // Eight messages give enough rows on both sides of a position to tell the search patterns
    // apart. Each has a signal, so the message-signal table has several rows for the last part of
    // the test.
    std::string eight = "BU_: N1\n";
    for (int i = 1; i <= 8; ++i)
        eight += "BO_ " + std::to_string(i) + " M" + std::to_string(i) + ": 8 N1\n SG_ S" + std::to_string(i)
            + " : 0|8@1+ (1,0) [0|0] \"\" N1\n";
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, eight, "seek.dbc"), 0);
    // This is the rowset the session uses for the message table. SeekRow moves it, so its position
    // and its counter of rows read can be watched from here.
    VSgbRowsetMessage& rowset = database.GetSession().GetRowsetMessage();
    const auto& messages = database.GetMessageList();
    ASSERT_EQ(messages.size(), 8u);
    // The list keeps the rows' order: the adapter at i is row i.
    const auto at = [&](std::size_t i) { return *std::next(messages.begin(), static_cast<std::ptrdiff_t>(i)); };
    // The cost is measured as the difference of the rowset's counter before and after. The numbers
    // depend on where the previous call left the rowset, so the calls form a chain: removing or
    // reordering one changes what the following ones should read.
    const auto expectSeek = [&](VMessageAd* target, std::size_t rowsRead, const char* what) {
        SCOPED_TRACE(what);
        const std::size_t before = rowset.GetRowsRead();
        EXPECT_EQ(SeekRow(*target), platform::com::S_OK);
        EXPECT_EQ(rowset.GetRowsRead() - before, rowsRead);
        EXPECT_EQ(rowset.Current().dbId, *target->GetDbID());
    };

    expectSeek(at(0), 1, "nothing current: a scan from the first row, no second row fetched");
    expectSeek(at(0), 0, "the current row again: nothing fetched");
    expectSeek(at(1), 1, "the next row: only it");
    // The rowset stands on row 1, and the last hit was ahead. Rows 2 to 5 are read first, then row
    // 0: five rows in all.
    expectSeek(at(0), 4 + 1, "found ahead last: four rows ahead for each row behind");
    expectSeek(at(7), 7, "a later row: outwards, ahead and behind in turn, every other row once");
    // The last hit was the first row of the table searched backwards or forwards; here the rowset
    // stands on row 7, and row 6 is tried before any other, as nothing lies ahead.
    expectSeek(at(6), 1, "one behind the last (undo in reverse): only it");
    // From row 6 there is one row ahead, row 7. Behind it come rows 5, 4, 3 and 2, so 1 + 4 = 5
    // rows are read.
    expectSeek(at(2), 5, "four behind: ahead to the end and behind down to it");
    // From row 2 the rows ahead are 3 to 7, five of them, and behind are 1 and 0. Taking turns
    // reads both of these before row 7 is reached: 5 + 2 = 7.
    expectSeek(at(7), 7, "five ahead: ahead and behind in turn until the first row, then ahead");
    // From row 7 the way back to row 1 is rows 6, 5, 4, 3, 2 and 1. Row 0 is not read, which shows
    // that the search does not restart at the top.
    expectSeek(at(1), 6, "six behind: every row behind down to it, nothing from the first row");

    // A copy whose key has the null status matches no row: every other row once, no second scan.
    VMessageAd nullKey(*at(0));
    nullKey.GetRow().dbId.status = DBSTATUS_S_ISNULL;
    const std::size_t before = rowset.GetRowsRead();
    EXPECT_EQ(SeekRow(nullKey), platform::oledb::DB_S_ENDOFROWSET);
    // Seven of eight rows are read: the one the rowset stands on is compared without fetching it
    // again, and the others are read once each.
    EXPECT_EQ(rowset.GetRowsRead() - before, 7u);
    expectSeek(at(0), 1, "after a failed search: from the first row");

    // Deleted through the rowset: the deleted row is never found again; its successor takes its index.
    ASSERT_EQ(SeekRow(*at(4)), platform::com::S_OK);
    ASSERT_EQ(rowset.DeleteCurrent(), platform::com::S_OK);
    expectSeek(at(5), 1, "the row after a deleted one: it has moved into the deleted row's place");
    // From the row of M6, which now has index 4, two rows lie ahead (M7 and M8). Both are read
    // before the one behind, M4: 2 + 1 = 3.
    expectSeek(at(3), 2 + 1, "the row before a deleted one: ahead to the end, then one behind");
    EXPECT_EQ(SeekRow(*at(4)), platform::oledb::DB_S_ENDOFROWSET);
    EXPECT_EQ(rowset.GetRowset()->CurrentRow(), platform::oledb::DB_NULL_HROW) << "a failed search leaves no row current";
    // The failed search left no row current, so this one starts at the top. Seven rows are left
    // after the deletion and M8 is the last of them.
    expectSeek(at(7), 7, "after a failed search: from the first row");
    EXPECT_EQ(SeekRow(*at(4)), platform::oledb::DB_S_ENDOFROWSET);

    // A relation is found by both keys.
    VMessageSignalAd* ms = database.GetMessageSignalList().front();
    EXPECT_EQ(SeekRow(*ms), platform::com::S_OK);
    // The first and the last relation are sought in turn, so that the rowset has to move both
    // ways. The key of the signal tells which row became current.
    EXPECT_EQ(database.GetSession().GetRowsetMessageSignal().Current().signal, *ms->GetOptID1());
    VMessageSignalAd* msLast = *(database.GetMessageSignalList().end() - 1);
    EXPECT_EQ(SeekRow(*msLast), platform::com::S_OK);
    EXPECT_EQ(database.GetSession().GetRowsetMessageSignal().Current().signal, *msLast->GetOptID1());
    EXPECT_EQ(SeekRow(*ms), platform::com::S_OK);
    EXPECT_EQ(database.GetSession().GetRowsetMessageSignal().Current().signal, *ms->GetOptID1());
}

// Keys that repeat: a value table that lists a value twice keeps both rows, and a write finds the
// row of its value and text, wherever the rowset stands (the first in table order of rows equal in
// both); entities, keyed by their DB_ID, are still searched from the current row.
TEST_F(QueriesTest, RowPositioningFindsTheRowOfItsValueAndText)
{
    // Three rows are enough: two with the same value and different texts, and one with another
    // value. A search by value alone would stop at the first "1".
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, "BU_: N1\nVAL_TABLE_ Twice 1 \"a\" 1 \"b\" 2 \"c\" ;\n", "repeated.dbc"), 0);
    VSgbRowsetValueDescription& rowset = database.GetSession().GetRowsetValueDescription();
    ASSERT_EQ(rowset.MoveFirst(), platform::com::S_OK);
    std::vector<std::string> rows;
    // The loop goes on as long as a move delivers a row. Any other result, such as the end of the
    // rowset, ends it.
    for (platform::com::HRESULT hr = platform::com::S_OK; hr == platform::com::S_OK; hr = rowset.MoveNext())
        rows.push_back(std::to_string(rowset.Current().value.value) + ":" + rowset.Current().description.value);
    ASSERT_EQ(rows, (std::vector<std::string> { "1:a", "1:b", "2:c" })) << "the reader keeps both rows";
    // one row per fetch, as a write positions the table
    rowset.GetRowset()->SetFetchBatch(1);
    ASSERT_EQ(rowset.MoveTo(0), platform::com::S_OK);
    // The records are copied because the rowset's current record changes with each move. A
    // reference would show another row after the next MoveTo.
    const VValueDescription first = rowset.Current();
    ASSERT_EQ(rowset.MoveTo(1), platform::com::S_OK);
    const VValueDescription second = rowset.Current();
    // Takes the second row's value with a text that no row has, so the value alone would match.
    VValueDescription other = second;
    other.description.Set("z", DBSTATUS_S_OK);
    // Every row is used as the starting point, because a search that begins at the current row
    // could otherwise find the right one just by standing near it.
    for (std::size_t from : { 0u, 1u, 2u }) {
        SCOPED_TRACE("standing on row " + std::to_string(from));
        for (const auto& [wanted, index, text] : { std::tuple { &second, 1u, "b" }, std::tuple { &first, 0u, "a" } }) {
            SCOPED_TRACE(text);
            // The rowset is put back to the same start before each search, since the search before
            // it has moved it.
            ASSERT_EQ(rowset.MoveTo(from), platform::com::S_OK);
            EXPECT_EQ(rowset.SeekRecord(*wanted), platform::com::S_OK);
            // The index is checked as well as the text. It tells which of the two rows with value
            // 1 was found.
            EXPECT_EQ(rowset.GetRowset()->CurrentIndex(), index);
            EXPECT_EQ(rowset.Current().description.value, text);
        }
        // a text no row of the value has is no row to write
        ASSERT_EQ(rowset.MoveTo(from), platform::com::S_OK);
        // Value 1 exists twice, but not with the text "z". The search has to fail instead of
        // falling back to a row with the same value, which a later write would then change.
        EXPECT_EQ(rowset.SeekRecord(other), platform::oledb::DB_S_ENDOFROWSET);
    }
}

// The extra tables over the topology file: vehicles, node groups, direct node signals, VT entries.
class OverDbcTest : public QueriesTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, as the file helpers and the texts shown in failures come from
        // it.
        QueriesTest::SetUp();
        path = WriteDbc(std::string(kHeader) + kTopology, "overdbc.dbc");
        ids = IdsOf(path);
        // The provider numbers networks from one counter of the process: the next reading takes the next.
        ++ids["net"];
        testing::TestTableContent content;
        auto vehicle = [](DB_ID id, const char* name) {
            VVehicle v;
            v.dbId = Key(id);
            v.name.Set(name, DBSTATUS_S_OK);
            v.comment.Set("", DBSTATUS_S_OK);
            return v;
        };
        content.vehicles = { vehicle(1, "Car"), vehicle(2, "Truck") };
        auto pair = [](DB_ID first, DB_ID second) {
            VVehicleNetwork r;
            r.first = Key(first);
            // Unused here is the name of the second key's table: the same helper makes all three
            // vehicle-network rows, first the vehicle, then the network.
            r.second = Key(second);
            return r;
        };
        // The network twice in the car: the car is listed twice.
        content.vehicleNetworks = { pair(1, ids["net"]), pair(1, ids["net"]), pair(2, ids["net"]) };
        VVehicleControlUnit unit;
        unit.first = Key(2);
        unit.second = Key(ids["ecu:N1"]);
        content.vehicleEcus = { unit };
        // Two direct receptions of N1: S4, which it does not receive through any message, and S3,
        // which it also receives mapped in B. The queries for unmapped signals have to tell these
        // two apart.
        VNodeSig rx;
        rx.first = Key(ids["N1"]);
        rx.second = Key(ids["S4"]);
        VNodeSig rxMapped;
        rxMapped.first = Key(ids["N1"]);
        rxMapped.second = Key(ids["S3"]);
        // The row for S4 appears twice, with the other one between. This makes lists show
        // "S4,S3,S4" and lets a test check that a search returns the first of two equal rows.
        content.nodeRxSignals = { rx, rxMapped, rx };
        VNodeSig tx;
        tx.first = Key(ids["N2"]);
        tx.second = Key(ids["S4"]);
        content.nodeTxSignals = { tx };
        // The type decides which list a group goes into, and the kind is kept with it. In the rows
        // below 6 gives a node group, 4 a control-unit group and 9 a signal group, while 7 is left
        // out.
        auto group = [](DB_ID id, const char* name, int type, int kind) {
            VGroup g;
            g.dbId = Key(id);
            g.name.Set(name, DBSTATUS_S_OK);
            g.objectType = { type, DBSTATUS_S_OK };
            g.groupType = { kind, DBSTATUS_S_OK };
            g.comment.Set("", DBSTATUS_S_OK);
            return g;
        };
        content.groups = std::vector<VGroup> { group(50, "NG", 6, 0), group(51, "CG", 4, 1),
            group(52, "Mux", 9, 2), group(53, "Inner", 9, 0), group(54, "Other", 7, 0) };
        // The second object key is needed only where the object is a message signal, which takes a
        // message and a signal. All other rows leave it at 0.
        auto member = [](int parentType, DB_ID parent, int objectType, DB_ID object, DB_ID object2 = 0) {
            VGroupObject o;
            o.parentType = { parentType, DBSTATUS_S_OK };
            o.parentDbId = Key(parent);
            o.objectType = { objectType, DBSTATUS_S_OK };
            o.objectDbId = Key(object);
            o.objectDbId2 = Key(object2);
            o.optObjectRef1 = Key(0);
            o.optObjectRef2 = Key(0);
            o.optObjectValue = { 0, DBSTATUS_S_OK };
            return o;
        };
        // The pair of parent and object type decides which relation a row becomes: 2 with 14 puts
        // a node group on a network, 14 with 6 a node into it, 29 with 4 a control unit into its
        // group, 0 with 29 that group into a vehicle, 8 with 17 a signal group on a message, 17
        // with 17 one group into another, 17 with 9 a message signal into a group, and 10 with 10
        // a subsignal under a signal.
        content.groupObjects = std::vector<VGroupObject> {
            member(2, ids["net"], 14, 50), // the node group on the network
            member(14, 50, 6, ids["N3"]),
            member(14, 50, 6, ids["N1"]),
            member(29, 51, 4, ids["ecu:N2"]),
            member(0, 1, 29, 51),
            member(8, ids["A"], 17, 52),
            member(17, 52, 17, 53),
            member(17, 53, 9, ids["A"], ids["S2"]),
            member(17, 53, 9, ids["A"], ids["S2"]),
            member(10, ids["S3"], 10, ids["S4"]),
            member(10, ids["S3"], 10, ids["S3"]),
        };
        // The entry says that N2 sends S3 in B to N1 and uses value 1 of the table linked to S3.
        // Values 0 and 2 are left free for the tests that ask for unused ones.
        VVTEntry entry;
        entry.dbId = Key(1);
        entry.node = Key(ids["N2"]);
        entry.message = Key(ids["B"]);
        entry.signal = Key(ids["S3"]);
        entry.rxNode = Key(ids["N1"]);
        entry.valueTable = Key(ids["vtOf:S3"]);
        entry.value = { 1, DBSTATUS_S_OK };
        content.vtEntries = { entry };
        // An assertion while opening is turned into a failure that prints the texts shown so far.
        // Without the catch, the exception would leave SetUp and those texts would not appear.
        try {
            ASSERT_EQ(OpenOverDbc(database, path, content), 0) << ::testing::PrintToString(ui.texts());
        } catch (const VSgbAssertException&) {
            FAIL() << ::testing::PrintToString(ui.texts());
        }
    }

    std::string path;
    // Keys by name: "N1" for a node, "ecu:N1" for its control unit, "S3" for a signal, "vtOf:S3"
    // for the value table linked to it and "net" for the network.
    std::map<std::string, DB_ID> ids;
    VSgbDatabase database;
};

TEST_F(OverDbcTest, TheExtraTablesAreRead)
{
    EXPECT_EQ(database.GetVehicleList().size(), 2u);
    // Rows are taken over one by one: the two equal rows for the car and the network become two
    // relations, and with the truck's that makes 3.
    EXPECT_EQ(database.GetVehicleNetworkList().size(), 3u);
    EXPECT_EQ(database.GetNodeGroupList().size(), 1u);
    EXPECT_EQ(database.GetControlUnitGroupList().size(), 1u);
    EXPECT_EQ(database.GetSignalGroupList().size(), 2u); // kind 7 is left out
    EXPECT_EQ(database.GetNodeGroupNodeList().size(), 2u);
    EXPECT_EQ(database.GetNetworkNodeGroupList().size(), 1u);
    EXPECT_EQ(database.GetControlUnitGroupControlUnitList().size(), 1u);
    EXPECT_EQ(database.GetVehicleControlUnitGroupList().size(), 1u);
    EXPECT_EQ(database.GetMessageSignalGroupList().size(), 1u);
    EXPECT_EQ(database.GetSignalGroupSignalGroupList().size(), 1u);
    EXPECT_EQ(database.GetSignalGroupSignalList().size(), 2u); // identical rows: two adapters
    EXPECT_EQ(database.GetSignalSubsignalList().size(), 2u); // a signal may be its own subsignal
    EXPECT_EQ(database.GetNodeRxSigList().size(), 3u);
    EXPECT_EQ(database.GetVTEntryList().size(), 1u);
}

// The links of control-unit groups are kept with their groups: one alone is neither written nor deleted.
TEST_F(OverDbcTest, AControlUnitGroupLinkIsNeitherAssignedNorDeletedAlone)
{
    ASSERT_EQ(database.GetControlUnitGroupControlUnitList().size(), 1u);
    ASSERT_EQ(database.GetVehicleControlUnitGroupList().size(), 1u);
    // Both kinds of link go through the same calls by way of their common base class, so one loop
    // covers them.
    VDataAdRoot* links[] = { database.GetControlUnitGroupControlUnitList().front(),
        database.GetVehicleControlUnitGroupList().front() };
    for (VDataAdRoot* link : links) {
        SCOPED_TRACE(link->GetObjectType());
        // The link is assigned to itself, so the content gives no reason to refuse. The error
        // comes from the kind of adapter.
        EXPECT_EQ(database.AssignDataAdImp(*link, *link, true).Code(), VValidationResult::RuntimeError_Unspecified);
        EXPECT_EQ(database.DeleteDataAdImp(*link).Code(), VValidationResult::RuntimeError_Unspecified);
    }
    // After the refusals both lists still have their one entry, so neither call did half of its
    // work.
    EXPECT_EQ(database.GetControlUnitGroupControlUnitList().size(), 1u);
    EXPECT_EQ(database.GetVehicleControlUnitGroupList().size(), 1u);
}

TEST_F(OverDbcTest, TopologyQueries)
{
    VSgbDatabase& d = database;
    VNetworkAd* net = d.GetFirstNetwork();
    VNodeAd* n1 = d.FindNode("N1");
    VNodeAd* n3 = d.FindNode("N3");
    VNodeGroupAd* ng = d.FindNodeGroup("NG");
    VVehicleAd* car = d.FindVehicle("Car");
    VVehicleAd* truck = d.FindVehicle("Truck");
    VControlUnitAd* ecu1 = d.FindControlUnit("N1");
    VControlUnitAd* ecu2 = d.FindControlUnit("N2");
    ASSERT_TRUE(net && n1 && n3 && ng && car && truck && ecu1 && ecu2);
    const std::vector<QueryCase> cases = {
        { "partners: direct, then node-group members",
            [&](VSgbDatabase& db) {
                // The network's own nodes come first (N1, N2, N3), followed by the members of its
                // node group in the order of their rows (N3, N1). A node reached both ways appears
                // twice, so callers that need each node once have to remove repeats.
                std::vector<VNodeAd*> l;
                return Names(db.CollectNetworkNodePartners(*net, l));
            },
            "N1,N2,N3,N3,N1" },
        { "node-group members of the network",
            [&](VSgbDatabase& db) {
                // Only the way through the group: N2 is on the network but not in NG, so it is
                // absent.
                std::vector<VNodeAd*> l;
                return Names(db.CollectNodeGroupNodesOfNetwork(*net, l));
            },
            "N3,N1" },
        { "networks of a node both ways",
            [&](VSgbDatabase& db) { return std::to_string(db.CollectNetworksOfNode(*n3).size()); }, "2" },
        { "node groups of the network",
            [&](VSgbDatabase& db) {
                std::vector<VNodeGroupAd*> l;
                return Names(db.CollectNodeGroupsOfNetwork(*net, l));
            },
            "NG" },
        { "FindNetworkNodeGroup",
            [&](VSgbDatabase& db) { return Bool(db.FindNetworkNodeGroup(*net, *ng) != nullptr); }, "true" },
        { "FindNodeGroupNode",
            [&](VSgbDatabase& db) {
                // N2 is on the same network as the group but not a member of it, so the second
                // lookup gives null.
                return Bool(db.FindNodeGroupNode(*ng, *n3) != nullptr)
                    + Bool(db.FindNodeGroupNode(*ng, *db.FindNode("N2")) != nullptr);
            },
            "truefalse" },
        { "CollectByOwner", [&](VSgbDatabase& db) { return std::to_string(db.CollectByOwner(*ng).size()); },
            "2" },
        { "CollectNodeGroupRelsOfNode",
            [&](VSgbDatabase& db) { return std::to_string(db.CollectNodeGroupRelsOfNode(*n1).size()); },
            "1" },
        { "CollectNetworkNodeGroupsOfNodeGroup",
            [&](VSgbDatabase& db) {
                return std::to_string(db.CollectNetworkNodeGroupsOfNodeGroup(*ng).size());
            },
            "1" },
        { "CollectNodesOfNodeGroup", [&](VSgbDatabase& db) { return Names(db.CollectNodesOfNodeGroup(*ng)); },
            "N3,N1" },
        { "vehicles of the network, twice for two rows",
            [&](VSgbDatabase& db) { return Names(db.CollectVehiclesOfNetwork(*net)); }, "Car,Car,Truck" },
        { "FindVehicleNetwork first",
            [&](VSgbDatabase& db) {
                // Two equal rows link the car to the network. The comparison with the front of the
                // list checks that the first of them is returned.
                return Bool(db.FindVehicleNetwork(*car->GetDbID(), *net->GetDbID())
                    == db.GetVehicleNetworkList().front());
            },
            "true" },
        { "networks of the car",
            [&](VSgbDatabase& db) {
                std::vector<VNetworkAd*> ofCar, ofTruck;
                // The car's two equal rows give its network twice, the truck's one row gives it
                // once: "21". Each call has a vector of its own, so the counts do not mix.
                const std::size_t car2 = db.CollectNetworksOfVehicle(*car, ofCar).size();
                return std::to_string(car2)
                    + std::to_string(db.ListNetworksOfVehicle(*truck, ofTruck).size());
            },
            "21" },
        { "control units of the truck",
            [&](VSgbDatabase& db) {
                std::vector<VControlUnitAd*> l;
                return Names(db.ListControlUnitsOfVehicle(*truck, l));
            },
            "N1" },
        { "vehicles of a control unit",
            [&](VSgbDatabase& db) { return Names(db.CollectVehiclesOfControlUnit(*ecu1)); }, "Truck" },
        { "IsControlUnitInVehicle",
            [&](VSgbDatabase& db) {
                // The truck holds the unit of N1 only. The unit of N2 is in a group that belongs
                // to the car, and that does not count here.
                return Bool(db.IsControlUnitInVehicle(*ecu1)) + Bool(db.IsControlUnitInVehicle(*ecu2));
            },
            "truefalse" },
        { "IsNetworkInVehicle", [&](VSgbDatabase& db) { return Bool(db.IsNetworkInVehicle(*net)); }, "true" },
        { "FindVehicleControlUnit",
            [&](VSgbDatabase& db) {
                return Bool(db.FindVehicleControlUnit(*truck->GetDbID(), *ecu1->GetDbID()) != nullptr);
            },
            "true" },
        { "vehicle-network relations",
            [&](VSgbDatabase& db) {
                // The digits in order: 2 networks of the car, 3 vehicle relations of the network,
                // 1 control unit of the truck, 1 vehicle of that unit.
                return std::to_string(db.CollectVehicleNetworksOfVehicle(*car).size())
                    + std::to_string(db.CollectVehicleNetworksOfNetwork(*net).size())
                    + std::to_string(db.CollectVehicleControlUnitsOfVehicle(*truck).size())
                    + std::to_string(db.CollectVehicleControlUnitsOfControlUnit(*ecu1).size());
            },
            "2311" },
        { "control-unit groups",
            [&](VSgbDatabase& db) {
                // The group is reached from three sides: from its control unit, from itself to its
                // vehicles, and from the vehicle. Each finds one relation, followed by the direct
                // lookup.
                VControlUnitGroupAd* cg = db.GetControlUnitGroupList().front();
                std::vector<VControlUnitGroupControlUnitAd*> l;
                return std::to_string(db.CollectControlUnitGroupRelsOfControlUnit(*ecu2, l).size())
                    + std::to_string(db.CollectVehicleRelationsOfControlUnitGroup(*cg).size())
                    + std::to_string(db.CollectControlUnitGroupRelationsOfVehicle(*car).size())
                    + Bool(db.FindVehicleControlUnitGroup(*car, *cg) != nullptr);
            },
            "111true" },
        { "control units and nodes",
            [&](VSgbDatabase& db) {
                // Each node of the file comes with a control unit of the same name. The names on
                // both sides are therefore "N1", and the unit of N1 has no relation to N3.
                return Names(db.CollectNodesOfControlUnit(*ecu1)) + "|"
                    + Names(db.CollectControlUnitsOfNode(*n1)) + "|"
                    + std::to_string(db.CollectRelationsOf(*ecu1).size())
                    + std::to_string(db.CollectRelationsReferring(*n1).size())
                    + Bool(db.FindControlUnitNode(*ecu1, *n1) != nullptr)
                    + Bool(db.FindControlUnitNode(*ecu1, *n3) != nullptr);
            },
            "N1|N1|11truefalse" },
        { "environment variables of a control unit",
            [&](VSgbDatabase& db) {
                // The EV_ line names N1 as the node with access to EnvA. The relation is held by
                // its control unit, so the unit of N1 is the one found.
                VEnvVarAd* env = db.FindEnvVar("EnvA");
                std::set<VControlUnitAd*> units;
                std::vector<VControlUnitEnvVarAd*> ofUnit, ofVariable;
                std::string out = Names(db.CollectEnvVarsOfControlUnit(*ecu1)) + "|"
                    + Names(db.CollectControlUnitsOfEnvVar(*env));
                // The set is compared by its size, because its order depends on addresses. The
                // statements are kept apart so that each answer is added to the text in a set
                // order.
                out += "|" + std::to_string(db.CollectControlUnitSetOfEnvVar(*env, units).size());
                out += std::to_string(db.CollectControlUnitEnvVars(*ecu1, ofUnit).size());
                out += std::to_string(db.CollectEnvVarControlUnitRels(*env, ofVariable).size());
                return out + Bool(db.FindControlUnitEnvVar(*ecu1, *env) != nullptr);
            },
            "EnvA|N1|111true" },
        { "network relations",
            [&](VSgbDatabase& db) {
                std::vector<VNetworkNodeAd*> work;
                return std::to_string(db.CollectNetworkRelations(*net, work).size())
                    + Bool(db.FindNetworkNode(*net->GetDbID(), *n1->GetDbID()) != nullptr);
            },
            "3true" },
        { "version information of types 0, 2, 4 only",
            [&](VSgbDatabase& db) {
                // Object types 0 and 2 have version information for the car and the network. For
                // type 6 the answer is null, even though N1 exists.
                return Bool(db.GetVersionInfoOf(0, *car->GetDbID()) != nullptr)
                    + Bool(db.GetVersionInfoOf(2, *net->GetDbID()) != nullptr)
                    + Bool(db.GetVersionInfoOf(6, *n1->GetDbID()) != nullptr);
            },
            "truetruefalse" },
    };
    RunCases(database, cases);
}

TEST_F(OverDbcTest, SignalGroupAndSubsignalQueries)
{
    VSgbDatabase& d = database;
    // The groups form a chain: message A holds Mux (kind 2), Mux holds Inner (kind 0), and Inner
    // holds S2 of A through two equal rows. S3 has S4 and itself as subsignals. All expected texts
    // below follow from this.
    VMessageAd* a = d.FindMessage("A");
    VSignalGroupAd* mux = d.FindSignalGroup("Mux");
    VSignalGroupAd* inner = d.FindSignalGroup("Inner");
    VSignalAd* s3 = d.FindSignal("S3");
    VSignalAd* s4 = d.FindSignal("S4");
    ASSERT_TRUE(a && mux && inner && s3 && s4);
    const std::vector<QueryCase> cases = {
        // The nested group's member twice (two rows); the kind-2 group itself holds none.
        { "CollectNestedGroupSignalsOfMessage",
            [&](VSgbDatabase& db) {
                std::vector<VMessageSignalAd*> l;
                return Names(db.CollectNestedGroupSignalsOfMessage(*a, l));
            },
            "A::S2,A::S2" },
        { "CollectKindTwoSignalGroupRelsOfMessage",
            [&](VSgbDatabase& db) {
                // One relation, the one from A to Mux. Inner is not linked to the message
                // directly, so it is not counted.
                std::vector<VMessageSignalGroupAd*> l;
                return std::to_string(db.CollectKindTwoSignalGroupRelsOfMessage(*a, l).size());
            },
            "1" },
        { "CollectGroupsContainingGroup",
            [&](VSgbDatabase& db) { return std::to_string(db.CollectGroupsContainingGroup(*inner).size()); },
            "1" },
        { "FindSignalGroupSignalGroup",
            [&](VSgbDatabase& db) {
                // The relation has a direction: Mux contains Inner, so asking with the two
                // exchanged gives null.
                return Bool(db.FindSignalGroupSignalGroup(*mux, *inner) != nullptr)
                    + Bool(db.FindSignalGroupSignalGroup(*inner, *mux) != nullptr);
            },
            "truefalse" },
        { "CollectSignalGroupMembers",
            [&](VSgbDatabase& db) { return std::to_string(db.CollectSignalGroupMembers(*inner).size()); },
            "2" },
        // A's S2 is in a kind-2 group's nested group: not plain.
        { "CollectPlainMessageSignals",
            [&](VSgbDatabase& db) {
                // S2 drops out because it is reached through Mux and Inner, although it is in no
                // kind-2 group itself. S1 is in none of the groups and remains.
                std::vector<VMessageSignalAd*> l;
                return Names(db.CollectPlainMessageSignals(*a, l));
            },
            "A::S1" },
        { "HasMultiplexedSignalGroup", [&](VSgbDatabase& db) { return Bool(db.HasMultiplexedSignalGroup()); },
            "true" },
        { "CollectMembersOf",
            [&](VSgbDatabase& db) {
                // The rows are listed as they are stored, so a signal that is its own subsignal
                // shows up among its members.
                std::vector<VSignalSubsignalAd*> l;
                return Names(db.CollectMembersOf(*s3, l));
            },
            "S4,S3" },
        { "CollectSubsignalRelationsOfMember",
            [&](VSgbDatabase& db) {
                std::vector<VSignalSubsignalAd*> l;
                return std::to_string(db.CollectSubsignalRelationsOfMember(*s4, l).size());
            },
            "1" },
        { "CollectPacketSignalsOfSignal",
            [&](VSgbDatabase& db) {
                // The search goes upwards: from S4 to the signal that has it as a subsignal, which
                // is S3.
                std::vector<VSignalAd*> l;
                return Names(db.CollectPacketSignalsOfSignal(*s4, l));
            },
            "S3" },
        { "FindSignalSubsignal",
            [&](VSgbDatabase& db) {
                // Parent first, member second. S4 has no subsignals of its own, so the exchanged
                // pair is not found.
                return Bool(db.FindSignalSubsignal(*s3, *s4) != nullptr)
                    + Bool(db.FindSignalSubsignal(*s4, *s3) != nullptr);
            },
            "truefalse" },
        { "IsSubsignal",
            [&](VSgbDatabase& db) {
                return Bool(db.IsSubsignal(*s4)) + Bool(db.IsSubsignal(*db.FindSignal("S1")));
            },
            "truefalse" },
    };
    RunCases(database, cases);
}

TEST_F(OverDbcTest, DirectNodeSignalQueries)
{
    VSgbDatabase& d = database;
    VNetworkAd* net = d.GetFirstNetwork();
    VNodeAd* n1 = d.FindNode("N1");
    VNodeAd* n2 = d.FindNode("N2");
    VSignalAd* s4 = d.FindSignal("S4");
    ASSERT_TRUE(net && n1 && n2 && s4);
    const std::vector<QueryCase> cases = {
        { "FindNodeRxSig",
            [&](VSgbDatabase& db) {
                // N1 and S4 are linked by two equal rows, the first and the third. The first one
                // is returned.
                return Bool(db.FindNodeRxSig(*n1, *s4) == db.GetNodeRxSigList().front());
            },
            "true" },
        { "FindNodeTxSig",
            [&](VSgbDatabase& db) {
                return Bool(db.FindNodeTxSig(*n2, *s4) != nullptr)
                    + Bool(db.FindNodeTxSig(*n1, *s4) != nullptr);
            },
            "truefalse" },
        { "CollectNodeRxSigsMatching",
            [&](VSgbDatabase& db) { return std::to_string(db.CollectNodeRxSigsMatching(*n1).size()); }, "3" },
        { "CollectNodeTxSigsMatching",
            [&](VSgbDatabase& db) { return std::to_string(db.CollectNodeTxSigsMatching(*n2).size()); }, "1" },
        { "CollectRxNodesOfSignal", [&](VSgbDatabase& db) { return Names(db.CollectRxNodesOfSignal(*s4)); },
            "N1,N1" },
        { "CollectTxNodesOfSignal", [&](VSgbDatabase& db) { return Names(db.CollectTxNodesOfSignal(*s4)); },
            "N2" },
        { "CollectRxSignalsOfNode",
            [&](VSgbDatabase& db) {
                // The three rows give three entries in table order. S4 is repeated, since the rows
                // are not merged.
                std::vector<VSignalAd*> l;
                return Names(db.CollectRxSignalsOfNode(*n1, l));
            },
            "S4,S3,S4" },
        { "CollectTxSignalsOfNode",
            [&](VSgbDatabase& db) {
                std::vector<VSignalAd*> l;
                return Names(db.CollectTxSignalsOfNode(*n2, l));
            },
            "S4" },
        { "referring",
            [&](VSgbDatabase& db) {
                // S4 is received by N1 through two rows and sent by N2 through one, which gives
                // "21".
                std::vector<VNodeRxSigAd*> rx;
                std::vector<VNodeTxSigAd*> tx;
                return std::to_string(db.CollectNodeRxSigsReferring(*s4, rx).size())
                    + std::to_string(db.CollectNodeTxSigsReferring(*s4, tx).size());
            },
            "21" },
        { "usage checks",
            [&](VSgbDatabase& db) {
                // S1 is sent in messages, but no node has a direct transmission row for it, so the
                // third answer is false.
                return Bool(db.IsSignalReceivedByNode(*s4)) + Bool(db.IsSignalTransmittedByNode(*s4))
                    + Bool(db.IsSignalTransmittedByNode(*db.FindSignal("S1"))) + Bool(db.HasNodeRxSigTable());
            },
            "truetruefalsetrue" },
        // N1 receives S3 mapped in B: only S4 stays unmapped, twice.
        { "CollectUnmappedRxSigsOfNode",
            [&](VSgbDatabase& db) {
                // Of the three rows of N1, the one for S3 is covered by its reception in B. The
                // two for S4 remain. The other vector holds two receptions, as many as N1 has
                // through the file (S3 and S1 of B).
                std::vector<VNodeRxSigAd*> l;
                std::vector<VNodeRxSignalAd*> covered;
                db.CollectUnmappedRxSigsOfNode(*n1, l, covered);
                return std::to_string(l.size()) + "/" + std::to_string(covered.size());
            },
            "2/2" },
        { "CollectUnmappedRxSigsOfNetwork",
            [&](VSgbDatabase& db) {
                // The file's network has N1 directly and again through the node group. Its two
                // unmapped rows are listed for each way, so the count is 2 x 2 = 4, more than the
                // number of rows in the table.
                std::vector<VNodeRxSigAd*> l;
                std::vector<VNodeRxSignalAd*> covered;
                return std::to_string(db.CollectUnmappedRxSigsOfNetwork(*net, l, covered).size());
            },
            "4" },
        { "CollectUnmappedTxSigsOfNode",
            [&](VSgbDatabase& db) {
                // N2 sends S4 directly, but the message that carries S4 has no sender, so the row
                // stays unmapped.
                std::vector<VNodeTxSigAd*> l;
                std::vector<VMessageSignalAd*> covered;
                return std::to_string(db.CollectUnmappedTxSigsOfNode(*n2, l, covered).size());
            },
            "1" },
    };
    RunCases(database, cases);
}

TEST_F(OverDbcTest, ValueTableEntries)
{
    VSgbDatabase& d = database;
    ASSERT_EQ(d.GetVTEntryList().size(), 1u);
    VVTEntryAd* entry = d.GetVTEntryList().front();
    VNodeAd* n1 = d.FindNode("N1");
    VNodeAd* n2 = d.FindNode("N2");
    VMessageAd* b = d.FindMessage("B");
    VSignalAd* s3 = d.FindSignal("S3");
    // An entry is tied to a message signal, so the tests need S3 in B, found by both keys.
    VMessageSignalAd* bS3 = d.FindItem(*b->GetDbID(), *s3->GetDbID());
    VValueTableAd* table = d.FindValueTableOfObject(*s3);
    ASSERT_TRUE(n1 && n2 && bS3 && table);
    auto values = [](const std::vector<VValueDescriptionAd*>& l) {
        std::string out;
        for (auto* v : l)
            out += std::to_string(v->GetValue());
        return out;
    };
    const std::vector<QueryCase> cases = {
        { "CollectVTEntries",
            [&](VSgbDatabase& db) {
                // The transmitter is given first and the receiver last. With the two exchanged the
                // entry is not found, which gives "10".
                std::vector<VVTEntryAd*> forward, backward;
                const std::size_t found = db.CollectVTEntries(*n2, *bS3, *n1, forward).size();
                return std::to_string(found)
                    + std::to_string(db.CollectVTEntries(*n1, *bS3, *n2, backward).size());
            },
            "10" },
        // Transmitter and receiver of one entry: listed once.
        { "CollectVTEntriesOfNode",
            [&](VSgbDatabase& db) {
                std::vector<VVTEntryAd*> l;
                return std::to_string(db.CollectVTEntriesOfNode(*n1, l).size());
            },
            "1" },
        { "by message, signal, table, description",
            [&](VSgbDatabase& db) {
                // All five collectors write to one vector and each adds the same entry. The total
                // of 5 holds only because none of them empties the vector first.
                std::vector<VVTEntryAd*> l;
                db.CollectVTEntriesOfMessage(*b, l);
                db.CollectVTEntriesOfMessageSignal(*bS3, l);
                db.CollectVTEntriesOfSignal(*s3, l);
                db.CollectVTEntriesOfValueTable(*table, l);
                db.CollectVTEntriesOfValueDescription(*entry->GetDescriptionAd(), l);
                return std::to_string(l.size());
            },
            "5" },
        { "CollectFreeValueDescriptions",
            [&](VSgbDatabase& db) {
                // The table of S3 has the values 0, 1 and 2. Value 1 is used by the entry between
                // N2 and N1, so 0 and 2 are free.
                std::vector<VValueDescriptionAd*> result, work;
                return values(db.CollectFreeValueDescriptions(result, *n2, *bS3, *n1, work));
            },
            "02" },
        { "IsVTEntryFree",
            [&](VSgbDatabase& db) {
                // The same rule for a single value: 1 is taken by the entry, 2 is not.
                return Bool(db.IsVTEntryFree(*n2, *bS3, *n1, *table, 1))
                    + Bool(db.IsVTEntryFree(*n2, *bS3, *n1, *table, 2));
            },
            "falsetrue" },
        // Setting an existing entry, or removing a missing one, changes nothing.
        { "SetVTEntry present",
            [&](VSgbDatabase& db) {
                // The last argument asks for removal. The first call sets value 1, which is
                // already set, and the second removes value 2, which is not there. Both answer
                // true and the list keeps its one entry.
                const bool ok = db.SetVTEntry(*n2, *bS3, *n1, *table, 1, false)
                    && db.SetVTEntry(*n2, *bS3, *n1, *table, 2, true);
                return Bool(ok) + std::to_string(db.GetVTEntryList().size());
            },
            "true1" },
        // The test provider's table cannot be written: the entry stays with its row.
        { "SetVTEntry remove on a read-only table",
            [&](VSgbDatabase& db) {
                // SetVTEntry answers true although the entry is still listed afterwards, while
                // DeleteVTEntry answers false for the same entry. The result of SetVTEntry
                // therefore does not tell whether a row was removed.
                const bool ok = db.SetVTEntry(*n2, *bS3, *n1, *table, 1, true);
                return Bool(ok) + std::to_string(db.GetVTEntryList().size()) + Bool(db.DeleteVTEntry(*entry));
            },
            "true1false" },
    };
    RunCases(database, cases);
}

TEST_F(OverDbcTest, MoreQueries)
{
    VSgbDatabase& d = database;
    VNodeAd* n1 = d.FindNode("N1");
    VNodeAd* n2 = d.FindNode("N2");
    VMessageAd* a = d.FindMessage("A");
    VMessageAd* b = d.FindMessage("B");
    VSignalAd* s3 = d.FindSignal("S3");
    ASSERT_TRUE(n1 && n2 && a && b && s3);
    VMessageSignalAd* bS3 = d.FindItem(*b->GetDbID(), *s3->GetDbID());
    ASSERT_NE(bS3, nullptr);
    const std::vector<QueryCase> cases = {
        { "names",
            [&](VSgbDatabase& db) {
                // The expected text reads: 3 control units, A as the first message name, C as the
                // last in the list, and 5 signals. The five include both signals named S1, so the
                // list of signal names keeps repeats.
                std::set<std::string> units, messages;
                db.CollectControlUnitNames(units);
                db.CollectMessageNames(messages);
                std::vector<std::string> list, signals;
                db.FillMessageNameList(&list);
                db.FillSignalNameList(&signals);
                return std::to_string(units.size()) + "/" + *messages.begin() + "/" + list.back() + "/"
                    + std::to_string(signals.size());
            },
            "3/A/C/5" }, // messages compared by name
        { "FindNodeGroup and captions",
            [&](VSgbDatabase& db) {
                return db.FindNodeGroup("NG")->GetName() + db.FindVehicleByCaption("Truck")->GetName()
                    + Bool(db.FindNodeGroup("ng") == nullptr);
            },
            "NGTrucktrue" },
        { "counterparts",
            [&](VSgbDatabase& db) {
                // The table is remembered as its own counterpart, which is enough to show that the
                // entry is stored under the key of the second argument.
                db.RememberAssignedValueTable(db.FindValueTableOfObject(*s3), db.FindValueTableOfObject(*s3));
                return Bool(db.FindInValueTableCounterparts(db.FindValueTableOfObject(*s3)->GetDbID()->id)
                    != nullptr);
            },
            "true" },
        { "CollectNetworkNodesOf",
            [&](VSgbDatabase& db) {
                std::vector<VNetworkNodeAd*> work;
                return std::to_string(db.CollectNetworkNodesOf(*n1, work).size());
            },
            "1" },
        { "node transmissions",
            [&](VSgbDatabase& db) {
                std::vector<VNodeTxMsgAd*> ofNode, ofMessage;
                std::vector<VMessageSignalAd*> signals;
                std::set<VMessageAd*> sent, byColumn;
                std::set<VNodeAd*> transmitter;
                // The digits are: 1 transmission of N1, 2 of A (N1 and N3), 2 signals sent by N2,
                // 1 message sent by N1, 1 message of N2, and 0 senders for C. Each call gets its
                // own container, because the collectors would otherwise mix their results.
                return std::to_string(db.CollectNodeTxMsgsOfNode(*n1, ofNode).size())
                    + std::to_string(db.CollectNodeTxMsgsOfMessage(*a, ofMessage).size())
                    + std::to_string(db.CollectSignalsOfNodeTxMessages(*n2, signals).size())
                    + std::to_string(db.CollectMessageSetOfNodeTxMsgs(*n1, sent).size())
                    + std::to_string(db.CollectMessagesTransmittedBy(*n2).size())
                    + std::to_string(db.InsertTransmitterOfMessage(*db.FindMessage("C"), transmitter).size())
                    + Bool(db.IsMessageTransmitted(*b)) + Bool(db.IsMessageTransmitted(*db.FindMessage("C")));
            },
            "122110truefalse" },
        { "receptions of a node",
            [&](VSgbDatabase& db) {
                std::vector<VMessageSignalAd*> forMessage;
                // N1 receives S3 and S1, both in B, so its receptions in all and those within B
                // are the same 2.
                return std::to_string(db.CollectNodeRxSignalsOfNode(*n1).size())
                    + std::to_string(db.CollectRxMessageSignalsOfNodeForMessage(*n1, *b, forMessage).size())
                    + Bool(db.IsMessageSignalReceived(*bS3));
            },
            "22true" },
        { "reception ranges",
            [&](VSgbDatabase& db) {
                // The list is copied into a vector because the two searches work on a pair of
                // iterators, and the same range is walked again for every reception below.
                const std::vector<VNodeRxSignalAd*> all(
                    db.GetNodeRxSignalList().begin(), db.GetNodeRxSignalList().end());
                VNodeRxSignalAd* target = db.FindSubObject(*n1, *bS3);
                // Both searches return an iterator, and the end of the range means that nothing
                // was found. It has to be checked before the iterator is followed.
                const auto same = db.FindRxSignalWithSameKeys(all.begin(), all.end(), *target);
                const auto base = db.FindRxSignalWithoutTransmitter(all.begin(), all.end(), *target);
                // Each reception without a transmitter is its own base, wherever it stands in the list.
                bool eachFindsItself = all.size() > 1;
                for (VNodeRxSignalAd* reception : all) {
                    // Each reception is searched for in the whole range. A search that compared
                    // too few keys would return an earlier reception instead of the one asked for.
                    const auto found = db.FindRxSignalWithoutTransmitter(all.begin(), all.end(), *reception);
                    eachFindsItself = eachFindsItself && found != all.end() && *found == reception;
                }
                return Bool(same != all.end() && *same == target) + Bool(base != all.end() && *base == target)
                    + Bool(eachFindsItself);
            },
            "truetruetrue" },
        { "long-name attributes of nothing",
            [&](VSgbDatabase& db) {
                // A null attribute is allowed in all three questions and gives false, so callers
                // need no test of their own.
                return Bool(db.IsMessageLongNameAttribute(nullptr) || db.IsNodeLongNameAttribute(nullptr)
                    || db.IsSignalLongNameAttribute(nullptr));
            },
            "false" },
        { "attribute-value table by object kind",
            [&](VSgbDatabase& db) {
                const VAttrDefAd* def = db.FindAttrDef("GenMsgCycleTime");
                // The same definition leads to two tables: values of objects and values of
                // relations are stored apart, and the adapter that is passed decides which one is
                // used.
                return db.GetAttrValRowset(*a, *def).GetTableName() + "|"
                    + db.GetAttrValRowset(*bS3, *def).GetTableName();
            },
            "Sgb_Attribute_Value|Sgb_AttributeRel_Value" },
        { "value-table links",
            [&](VSgbDatabase& db) {
                std::vector<VObjectValueTableAd*> links;
                std::vector<VValueTableAd*> tables;
                // The table of S3 has one link, to the signal. EnvA has no table, so the second
                // count is 0.
                return std::to_string(
                           db.CollectObjectValueTablesOfValueTable(*db.FindValueTableOfObject(*s3), links)
                               .size())
                    + std::to_string(db.CollectValueTablesOfEnvVar(*db.FindEnvVar("EnvA"), tables).size());
            },
            "10" },
        { "virtual entries of a subsignal",
            [&](VSgbDatabase& db) {
                std::vector<VVirtMessageSignalAd*> ofLink;
                std::vector<VVirtNodeRxSignalAd*> received, receivedOfLink;
                // The first subsignal row is S4 under S3. It has one virtual message signal, in B.
                // The two counts of virtual receptions are 0 even though N1 receives S3 in B.
                VSignalSubsignalAd* link = db.GetSignalSubsignalList().front();
                return std::to_string(db.CollectVirtMessageSignalsOfSubsignal(*link, ofLink).size())
                    + std::to_string(db.CollectVirtNodeRxSignalsOfSubsignal(*link, receivedOfLink).size())
                    + std::to_string(
                        db.CollectVirtNodeRxSignalsOf(*db.FindSubObject(*n1, *bS3), received).size());
            },
            "100" },
        { "value-table entries by relation",
            [&](VSgbDatabase& db) {
                std::vector<VVTEntryAd*> bySig, bySignal, byTx;
                // The entry belongs to N2 sending S3 in B to N1. The first direct reception of N1
                // is for S4 and has none, while the reception of S3 and the transmission of B each
                // lead to the one entry: "011".
                return std::to_string(
                           db.CollectVTEntriesOfNodeRxSig(*db.GetNodeRxSigList().front(), bySig).size())
                    + std::to_string(
                        db.CollectVTEntriesOfNodeRxSignal(*db.FindSubObject(*n1, *bS3), bySignal).size())
                    + std::to_string(
                        db.CollectVTEntriesOfNodeTxMsg(*db.FindRelationByIds(*n2, *b), byTx).size());
            },
            "011" },
        { "lists the adapters walk",
            [&](VSgbDatabase& db) {
                // One digit for each list: 1 node group on the network, 2 nodes in it, 1
                // control-unit group in a vehicle, 1 signal group on a message, 2 subsignals and 1
                // network.
                return std::to_string(db.GetNetworkNodeGroupAds().size())
                    + std::to_string(db.GetNodeGroupNodeAds().size())
                    + std::to_string(db.GetVehicleControlUnitGroupAds().size())
                    + std::to_string(db.GetMessageSignalGroupAds().size())
                    + std::to_string(db.GetSignalSubsignalAds().size())
                    + std::to_string(db.CopyNetworkList().size());
            },
            "121121" },
        { "referencing mappings",
            [&](VSgbDatabase& db) {
                std::vector<VMessageSignalAd*> l;
                return Names(db.CollectReferencing(*s3, l)) + Bool(db.IsDataSourceReadOnly());
            },
            "B::S3true" }, // the test provider reports a read-only source
    };
    RunCases(database, cases);
}

// Each subsignal row of S3 gives a virtual message signal in each message that carries S3, with a
// proxy; removing them drops the proxies too.
TEST_F(OverDbcTest, VirtualEntriesOfSubsignals)
{
    VSgbDatabase& d = database;
    VSignalAd* s3 = d.FindSignal("S3");
    VMessageAd* b = d.FindMessage("B");
    ASSERT_TRUE(s3 && b);
    VMessageSignalAd* bS3 = d.FindItem(*b->GetDbID(), *s3->GetDbID());
    ASSERT_NE(bS3, nullptr);
    std::vector<VVirtMessageSignalAd*> virtuals;
    // S3 has two subsignal rows and is carried by one message, so there are 2 x 1 virtual message
    // signals. They are named after the subsignal, not after S3.
    d.CollectVirtMessageSignalsOf(*bS3, virtuals);
    EXPECT_EQ(Names(virtuals), "S4,S3");
    std::vector<VVirtMessageSignalAd*> ofMessage;
    EXPECT_EQ(d.CollectVirtMessageSignalsOfMessage(*b, ofMessage).size(), 2u);
    std::vector<VDataAdRoot*> proxies;
    d.CollectMessageSignalProxies(virtuals, proxies);
    // There is one proxy for each virtual message signal, in the same order. A proxy shows itself
    // as a message signal, which is why its text has the form "B::S4".
    ASSERT_EQ(proxies.size(), 2u);
    EXPECT_EQ(NameOf(proxies[0]), "B::S4");
    EXPECT_NE(d.FindVirtMessageSignal(*virtuals[1], virtuals), nullptr);
    // N1 receives B::S3, but S3 is not a packet signal: no virtual receptions, and the packet-signal
    // operations leave everything as it is.
    ASSERT_FALSE(s3->IsPacketSignal());
    EXPECT_EQ(d.GetVirtNodeRxSignalList().size(), 0u);
    // These calls are made on a signal that is not a packet signal. The counts after them, still 0
    // and 2, show that both did nothing.
    d.CreateVirtualNodeRxSignals(*d.FindNode("N1"), *bS3);
    d.DeleteVirtualMessageSignalsOf(*bS3);
    EXPECT_EQ(d.GetVirtNodeRxSignalList().size(), 0u);
    EXPECT_EQ(d.GetVirtMessageSignalList().size(), 2u);

    // The pointers are copied first, because the list they come from is emptied by the removal.
    const std::vector<VVirtMessageSignalAd*> all(
        d.GetVirtMessageSignalList().begin(), d.GetVirtMessageSignalList().end());
    // The extra reference keeps the adapters alive after they have left the list, so that they can
    // still be used as keys for the proxy lookup and be asked for their count.
    for (VVirtMessageSignalAd* v : all)
        v->AddRef();
    d.RemoveVirtMessageSignals(all);
    EXPECT_EQ(d.GetVirtMessageSignalList().size(), 0u);
    // A proxy must not outlive its virtual message signal: after the removal the lookup has to
    // give null, even though the adapter itself still exists.
    EXPECT_EQ(d.GetMessageSignalProxy(*all[0]), nullptr);
    for (VVirtMessageSignalAd* v : all) {
        // The count of 1 is the test's own reference. A higher number would mean that the database
        // still holds the adapter somewhere.
        EXPECT_EQ(v->RefCount(), 1);
        v->Release();
    }
}

// The properties held in attributes: looked for only when the profile says so, then cached.
struct PropertyCase
{
    const char* name;
    const char* definitions;
    const char* expected; ///< cycle time, send type, bus type, node address, start value
};

class PropertyTest : public QueriesTest, public ::testing::WithParamInterface<PropertyCase>
{
};

TEST_P(PropertyTest, FindsTheUsableDefinition)
{
    const PropertyCase& c = GetParam();
    // The profile switches the lookup in attributes on. It has to be in place before the first
    // question, since the first answer is kept.
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    VSgbDatabase database;
    ASSERT_EQ(
        OpenDbc(database,
            std::string("BU_: N1\nBO_ 100 A: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N1\n") + c.definitions,
            std::string(c.name) + ".dbc"),
        0);
    const std::string answers = Bool(database.HasCycleTimeAttribute()) + " "
        + Bool(database.HasSendTypeAttribute()) + " " + Bool(database.HasBusTypeAttribute()) + " "
        + Bool(database.HasNodeAddressAttribute()) + " " + Bool(database.HasStartValueAttribute());
    EXPECT_EQ(answers, c.expected);
    // Five properties are kept, one for each question above. Having asked once is enough to mark a
    // property as known, also when the answer was false.
    for (int bit = 0; bit < 5; ++bit)
        EXPECT_TRUE(database.IsAttrPropertyKnown(bit)) << bit;
    EXPECT_EQ(database.CanWriteMessageCycleTime() || !database.HasCycleTimeAttribute(), true);
    // The file keeps none of these columns itself: each is writable exactly through its attribute.
    EXPECT_EQ(database.CanWriteMessageCycleTime(), database.HasCycleTimeAttribute());
    EXPECT_EQ(database.CanWriteMessageTxType(), database.HasSendTypeAttribute());
    EXPECT_EQ(database.CanWriteNetworkProtocol(), database.HasBusTypeAttribute());
    EXPECT_EQ(database.CanWriteNodeAddress(), database.HasNodeAddressAttribute());
    // The start value's definition is made when a value needs it.
    EXPECT_TRUE(database.CanWriteSignalInitialValue());
}

// In "wrongTypes" each definition has a usable name but an unsuitable form: a fractional cycle
// time, texts for send type, address and start value, and a bus type defined for messages instead
// of the network. The last case shows that INT and HEX are both accepted for cycle time and
// address.
INSTANTIATE_TEST_SUITE_P(Definitions, PropertyTest,
    ::testing::Values(
        PropertyCase { "all",
            "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\nBA_DEF_ BO_ \"GenMsgSendType\" ENUM \"Cyclic\";\n"
            "BA_DEF_ \"BusType\" STRING;\nBA_DEF_ BU_ \"NmStationAddress\" HEX 0 255;\n"
            "BA_DEF_ SG_ \"GenSigStartValue\" FLOAT 0 100;\n"
            "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;\nBA_DEF_DEF_ \"GenMsgSendType\" \"Cyclic\";\nBA_DEF_DEF_ "
            "\"BusType\" \"\";\n"
            "BA_DEF_DEF_ \"NmStationAddress\" 0;\nBA_DEF_DEF_ \"GenSigStartValue\" 0;\n",
            "true true true true true" },
        PropertyCase { "wrongTypes",
            "BA_DEF_ BO_ \"GenMsgCycleTime\" FLOAT 0 10000;\nBA_DEF_ BO_ \"GenMsgSendType\" STRING;\n"
            "BA_DEF_ BO_ \"BusType\" STRING;\nBA_DEF_ BU_ \"NmStationAddress\" STRING;\n"
            "BA_DEF_ SG_ \"GenSigStartValue\" STRING;\n"
            "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;\nBA_DEF_DEF_ \"GenMsgSendType\" \"\";\nBA_DEF_DEF_ "
            "\"BusType\" \"\";\n"
            "BA_DEF_DEF_ \"NmStationAddress\" \"\";\nBA_DEF_DEF_ \"GenSigStartValue\" \"\";\n",
            "false false false false false" },
        PropertyCase { "integerAddressAndHexCycle",
            "BA_DEF_ BO_ \"GenMsgCycleTime\" HEX 0 10000;\nBA_DEF_ BU_ \"NmStationAddress\" INT 0 255;\n"
            "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;\nBA_DEF_DEF_ \"NmStationAddress\" 0;\n",
            "true false false true false" }),
    [](const ::testing::TestParamInfo<PropertyCase>& info) { return std::string(info.param.name); });

// Which columns a DBC file lets the editor write, outside attribute mode.
TEST_F(QueriesTest, TheColumnsADbcFileCanWrite)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kTopology, "writable_columns.dbc"), 0);
    // This states the mode the table below is written for. With the profile's switch on, the cycle
    // time would be writable through its attribute.
    ASSERT_FALSE(database.HasCycleTimeAttribute());
    struct Case
    {
        const char* column;
        // A pointer to the member function, so that each row names the question it asks. The call
        // needs the form (database.*c.canWrite)().
        bool (VSgbDatabase::*canWrite)();
        bool writable;
    };
    // The file defines attributes for cycle time and send type, yet both are listed as not
    // writable, since the profile does not use them. Node address and initial value are writable
    // under the same profile.
    const Case cases[] = {
        { "attribute definition column index", &VSgbDatabase::CanWriteAttrDefColumnIndex, false },
        { "ECU name", &VSgbDatabase::CanWriteControlUnitName, true },
        { "ECU comment", &VSgbDatabase::CanWriteControlUnitComment, false },
        { "network name", &VSgbDatabase::CanWriteNetworkName, true },
        { "network comment", &VSgbDatabase::CanWriteNetworkComment, true },
        { "network baud rate", &VSgbDatabase::CanWriteNetworkBaudrate, false },
        { "network protocol", &VSgbDatabase::CanWriteNetworkProtocol, false },
        { "message cycle time", &VSgbDatabase::CanWriteMessageCycleTime, false },
        { "message send type", &VSgbDatabase::CanWriteMessageTxType, false },
        // in the address attribute the file defines
        { "node address", &VSgbDatabase::CanWriteNodeAddress, true },
        // in the start-value attribute, whose definition is made when needed
        { "signal initial value", &VSgbDatabase::CanWriteSignalInitialValue, true },
        { "value table name", &VSgbDatabase::CanWriteValueTableName, true },
        { "value table comment", &VSgbDatabase::CanWriteValueTableComment, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ((database.*c.canWrite)(), c.writable);
    }
}

TEST_F(QueriesTest, PropertyTestsStayAnsweredUntilTheCacheIsCleared)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kTopology, "cache.dbc"), 0);
    EXPECT_FALSE(database.HasCycleTimeAttribute()); // the profile's switch is off
    // The switch is now on, but the next answer is still the old one: it was kept when the
    // question was first asked.
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    EXPECT_FALSE(database.HasCycleTimeAttribute());
    // ClearChangeFlags also drops the kept answers. After a change of the profile, this call is
    // what makes the properties be looked up again.
    database.ClearChangeFlags();
    EXPECT_TRUE(database.HasCycleTimeAttribute());
    // Position 0 is the cycle time, the property just asked for, and its kept value is now true.
    EXPECT_TRUE(database.GetAttrPropertyValue(0));
    EXPECT_TRUE(database.CanWriteMessageCycleTime());
}

TEST_F(QueriesTest, CheckMessagesReportsEveryRepeatedIdentifier)
{
    const std::string messages = "BU_: N1\nBO_ 256 First: 8 N1\nBO_ 256 Second: 8 N1\nBO_ 256 Third: 8 N1\n"
                                 "BO_ 2147483904 Extended: 8 N1\nBO_ 512 Other: 8 N1\n";
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, messages, "check.dbc"), 0);
    VValidationResultSet result;
    // The messages are taken from the database in the second argument, which here is the checking
    // one itself. A null filter means that every message is looked at.
    database.CheckMessages(result, database, nullptr);
    std::vector<std::string> names;
    for (const VValidationResult& entry : result.GetEntries()) {
        // Each entry has the code for a repeated identifier, and the message's name is its second
        // parameter.
        EXPECT_EQ(entry.Code(), 139);
        names.push_back(entry.Params().at(1));
    }
    // All three messages are reported, the first included, where HasDuplicateMessageIds stops at
    // one collision. Extended has the number 256 in the other format and is left out.
    EXPECT_EQ(names, (std::vector<std::string> { "First", "Second", "Third" }));
    // A filter that keeps one of them: nothing repeats.
    VValidationResultSet filtered;
    // The filter is applied before the comparison: with Second and Third left out, First has no
    // partner and is not reported.
    database.CheckMessages(filtered, database,
        [](const VMessageAd& m) { return m.GetName() != "Second" && m.GetName() != "Third"; });
    EXPECT_EQ(filtered.Type(), 0);
    // No definition has this key, and the answer is simply false.
    EXPECT_TRUE(database.HasAttrValues({ 12345, DBSTATUS_S_OK }) == false);
}

// Two multiplexor groups on one message are reported with the message's name; two other groups are not.
TEST_F(QueriesTest, CheckMessagesReportsAMessageWithTwoMultiplexorGroups)
{
    const std::string path = WriteDbc(std::string(kHeader) + kTopology, "two_groups.dbc");
    auto ids = IdsOf(path);
    testing::TestTableContent content;
    std::vector<VGroup> groups;
    std::vector<VGroupObject> links;
    // Message A holds two multiplexor groups, message B a plain and a multiplexed one.
    const std::vector<std::pair<std::string, int>> cases { { "A", VSignalGroupAd::Multiplexor },
        { "A", VSignalGroupAd::Multiplexor }, { "B", VSignalGroupAd::Plain },
        { "B", VSignalGroupAd::Multiplexed } };
    for (const auto& [message, groupType] : cases) {
        VGroup group;
        // Key and name are taken from the number of groups collected so far, so they differ in
        // each round: 900 to 903 and G0 to G3. The group has to be added to the vector at the end
        // of the round for this to work.
        group.dbId = Key(900 + static_cast<int>(groups.size()));
        group.name.Set("G" + std::to_string(groups.size()), DBSTATUS_S_OK);
        group.objectType = { 9, DBSTATUS_S_OK };
        group.groupType = { groupType, DBSTATUS_S_OK };
        group.comment = { "", DBSTATUS_S_OK };
        VGroupObject link;
        link.parentType = { 8, DBSTATUS_S_OK };
        link.parentDbId = Key(ids[message]);
        link.objectType = { 17, DBSTATUS_S_OK };
        // The link takes over the key from the group just made, so the two cannot drift apart.
        link.objectDbId = group.dbId;
        link.objectDbId2 = Key(0);
        link.optObjectRef1 = Key(0);
        link.optObjectRef2 = Key(0);
        link.optObjectValue = { 0, DBSTATUS_S_OK };
        groups.push_back(group);
        links.push_back(link);
    }
    content.groups = groups;
    content.groupObjects = links;
    VSgbDatabase grouped;
    ASSERT_EQ(OpenOverDbc(grouped, path, content), 0) << ::testing::PrintToString(ui.texts());
    // All four links have to be read before the check has any meaning.
    ASSERT_EQ(grouped.GetMessageSignalGroupList().size(), 4u);
    // The checking database writes its own file; the messages checked are those of the grouped one.
    VSgbDatabase checking;
    ASSERT_EQ(OpenDbc(checking, "BU_: N1\nBO_ 1 Own: 8 N1\n", "checking.dbc"), 0);
    VValidationResultSet result;
    // The file written by the checking database has one message and no groups, so every entry in
    // the result must come from the second argument.
    checking.CheckMessages(result, grouped, nullptr);
    std::vector<std::string> reported;
    for (const VValidationResult& entry : result.GetEntries()) {
        // The code for this case is 66, and the message's name is the first parameter, not the
        // second as with repeated identifiers.
        EXPECT_EQ(entry.Code(), 66);
        reported.push_back(entry.Params().at(0));
    }
    // Message A is reported once, not once for each of its groups.
    EXPECT_EQ(reported, std::vector<std::string> { "A" });
}

// A file whose signals keep no initial value of their own: the value can be written through the
// file's start-value attribute, or through one a saving provider makes when a value needs it.
TEST_F(QueriesTest, TheInitialValueIsWritableThroughTheStartValueAttribute)
{
    // The four rows are all combinations of the two flags. The value is writable if either of them
    // is true, and only with neither is there no place to put it.
    const struct
    {
        const char* name;
        bool definition; ///< the file defines the start-value attribute
        bool saves; ///< the provider saves
        bool writable;
    } cases[] = {
        { "definition, no saving provider", true, false, true },
        { "no definition, no saving provider", false, false, false },
        { "definition, saving provider", true, true, true },
        { "no definition, saving provider", false, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string definition
            = c.definition ? "BA_DEF_ SG_ \"GenSigStartValue\" INT 0 255;\nBA_DEF_DEF_ \"GenSigStartValue\" 0;\n" : "";
        const std::string body
            = std::string(kHeader) + "BU_: N1\nBO_ 100 A: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N1\n" + definition;
        // The name carries both flags, for example "initial_dr" for a definition without saving,
        // so the four rounds do not overwrite or share a file.
        const std::string name = std::string("initial_") + (c.definition ? "d" : "n") + (c.saves ? "s" : "r") + ".dbc";
        const std::string path = WriteDbc(body, name);
        testing::TestTableContent content;
        content.savesThroughFile = c.saves;
        VSgbDatabase database;
        ASSERT_EQ(OpenOverDbc(database, path, content), 0) << ::testing::PrintToString(ui.texts());
        // Checked before the question itself, so that a wrong set-up is not mistaken for a wrong
        // answer.
        ASSERT_EQ(database.ProviderCanSave(), c.saves);
        EXPECT_EQ(database.CanWriteSignalInitialValue(), c.writable);
    }
}

TEST_F(QueriesTest, AssignmentMemoryAndTheListOfAClass)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kTopology, "memory.dbc"), 0);
    VSignalAd* s1 = database.FindSignal("S1");
    VSignalAd* s3 = database.FindSignal("S3");
    // A pair with a null on either side is ignored. Nothing is stored for S3, as the lookup after
    // the two calls shows.
    database.RememberAssignedSignal(nullptr, s3);
    database.RememberAssignedSignal(s1, nullptr);
    EXPECT_EQ(database.FindSignalCounterpart(*s3), nullptr);
    // The first argument is the counterpart that will be returned, the second the signal it is
    // stored under. Both lookups, by adapter and by key, lead to the same entry.
    database.RememberAssignedSignal(s1, s3);
    EXPECT_EQ(database.FindSignalCounterpart(*s3), s1);
    EXPECT_EQ(database.FindInSignalCounterparts(s3->GetDbID()->id), s1);
    // A later assignment of the same source keeps the first counterpart.
    database.RememberAssignedSignal(database.FindSignal("S2"), s3);
    EXPECT_EQ(database.FindSignalCounterpart(*s3), s1);
    // All remembered pairs are dropped at once, after which the same signal could be given another
    // counterpart.
    database.ForgetAssignments();
    EXPECT_EQ(database.FindSignalCounterpart(*s3), nullptr);
    // The addresses are compared, so the call has to return the database's own list for the
    // adapter's class and not a copy of it.
    EXPECT_EQ(&database.DataAdList(*s1), &database.GetSignalList());
    EXPECT_EQ(&database.DataAdList(*database.GetNodeRxSignalList().front()), &database.GetNodeRxSignalList());
    // GenMsgCycleTime has a stored value for A. Gen2 has only a default, and a default does not
    // count as a value.
    EXPECT_TRUE(database.HasAttrValues(*database.FindAttrDef("GenMsgCycleTime")->GetDbID()));
    EXPECT_FALSE(database.HasAttrValues(*database.FindAttrDef("Gen2")->GetDbID()));
}

// Gateway routes are compared by equality of the adapters, not by address.
TEST_F(QueriesTest, NoGatewayRoutesInADbcFile)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kTopology, "gateway.dbc"), 0);
    std::vector<VGatewaySignalAd*> l;
    // The two queries share one vector, so the single check at the end covers both.
    database.CollectGatewaySignalsOfDestSignal(*database.FindSignal("S1"), l);
    database.CollectGatewaySignalsOfSourceNetwork(*database.GetFirstNetwork(), l);
    EXPECT_TRUE(l.empty());
}

TEST_F(QueriesTest, DatabaseIdentity)
{
    VSgbDatabase database;
    const std::string path = WriteDbc(std::string(kHeader) + kTopology, "identity.dbc");
    ASSERT_EQ(database.Open(DescribeDataSource(path), false).Type(), 0);
    EXPECT_EQ(database.GetFilePath(), path);
    std::ostringstream out;
    database.WriteDatabaseInfo(out);
    EXPECT_EQ(out.str(), "Database '" + path + "'\n     File:   " + path + "\n");
    // A file name without extension gets the one of the provider that serves it.
    const std::string bare = WriteDbc(std::string(kHeader) + kTopology, "bare");
    // The description of the other file is reused, with its provider, and only the path in it is
    // replaced. That way the provider is known even though the new name has no extension to tell
    // it by.
    VSgbDataSourceDesc desc = DescribeDataSource(path);
    desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(bare)));
    VSgbDatabase withoutExtension;
    ASSERT_EQ(withoutExtension.Open(desc, true).Type(), 0);
    EXPECT_EQ(withoutExtension.GetFilePath(), bare + ".dbc");
    // Never opened: no provider to ask.
    VSgbDatabase closed;
    // An unopened database writes the same two lines with empty names, so the output has a
    // constant form.
    std::ostringstream none;
    closed.WriteDatabaseInfo(none);
    EXPECT_EQ(none.str(), "Database ''\n     File:   \n");
    EXPECT_EQ(closed.GetName(), "");
}

// Every sample file opens and answers the topology questions of each of its objects.
TEST_F(QueriesTest, EverySampleFileAnswersTheTopologyQueries)
{
    int opened = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QOR_SHARED_TESTDATA "/dbc")) {
        if (entry.path().extension() != ".dbc")
            continue;
        SCOPED_TRACE(entry.path().string());
        // The sample is copied to the same scratch file each time, so the databases open the copy
        // and not the shared sample.
        const auto path = qor::testing::scratchFolder() / "topo_sample.dbc";
        std::filesystem::copy_file(entry.path(), path, std::filesystem::copy_options::overwrite_existing);
        // A first connection finds out whether the provider takes the file at all and offers a
        // message table. Files that fail here are passed over, so the assertion on Open below
        // applies to usable ones only.
        testing::ProviderConnection probe;
        if (probe.Open(testing::kSigbaseProgId, path.string()) != platform::com::S_OK)
            continue;
        platform::com::ComPtr<platform::oledb::IRowset> rowset;
        if (platform::com::FAILED(probe.OpenTable(u"Sgb_Message", rowset)))
            continue;
        // The rowset is let go before its connection is closed, and the connection before the
        // database opens the same file.
        rowset.reset();
        probe.Close();
        VSgbDatabase database;
        int code = -1;
        // An assertion raised while opening is reported with its texts, and the loop goes on to
        // the next sample instead of ending the test.
        try {
            code = database.Open(DescribeDataSource(path.string()), true).Type();
        } catch (const VSgbAssertException&) {
            ADD_FAILURE() << ::testing::PrintToString(ui.texts());
            continue;
        }
        ASSERT_EQ(code, 0);
        ++opened;
        try {
            // The sizes are added up for one rough check at the end. The main point is that every
            // query runs on every object without raising an assertion.
            std::size_t answers = 0;
            for (VNetworkAd* network : database.GetNetworkList()) {
                std::vector<VNodeAd*> nodes;
                std::vector<VMessageSignalAd*> signals;
                answers += database.CollectNetworkNodePartners(*network, nodes).size();
                answers += database.CollectTxMessageSignalsOfNetwork(*network, signals).size();
                std::multimap<std::uint32_t, VMessageAd*> duplicates;
                database.FindDuplicateMessageIds(*network, duplicates);
            }
            for (VNodeAd* node : database.GetNodeList()) {
                std::vector<VMessageSignalAd*> tx, rx;
                std::vector<VMessageAd*> messages;
                answers += database.CollectNetworksOfNode(*node).size()
                    + database.CollectControlUnitsOfNode(*node).size()
                    + database.CollectNodeGroupRelsOfNode(*node).size()
                    + database.CollectTxMessageSignalsOfNode(*node, tx).size()
                    + database.CollectRxMessageSignalsOfNode(*node, rx).size()
                    + database.CollectRxMessagesOfOwnerNode(*node, messages).size();
                // If the file has a network, each node must belong to one. The second half allows
                // for files without any network.
                EXPECT_TRUE(database.IsNodeInNetwork(*node) || database.GetNetworkList().empty());
            }
            for (VControlUnitAd* unit : database.GetControlUnitList())
                answers += database.CollectNodesOfControlUnit(*unit).size()
                    + database.CollectEnvVarsOfControlUnit(*unit).size();
            for (VMessageAd* message : database.GetMessageList()) {
                std::set<VNodeAd*> nodes;
                std::vector<VMessageSignalAd*> plain;
                answers += database.CollectNodesOfMessage(*message, nodes).size()
                    + database.CollectPlainMessageSignals(*message, plain).size();
            }
            for (VSignalGroupAd* group : database.GetSignalGroupList())
                answers += database.CollectSignalGroupMembers(*group).size();
            // Each node is expected to add at least one answer, for instance its network or its
            // control unit, so the sum cannot be smaller than the number of nodes.
            EXPECT_GE(answers, database.GetNodeList().size());
            // Only the call matters here. Any identifier is accepted as long as no assertion is
            // raised.
            database.GetFreeMessageId();
        } catch (const VSgbAssertException&) {
            ADD_FAILURE() << "assertion";
        }
    }
    // Samples can be skipped above, so this lower limit makes sure that the loop has really tested
    // a good number of files and has not passed by skipping them.
    EXPECT_GT(opened, 50);
}

// Two scopes over two databases, one inside the other (a comparison opens one per side): each database
// finds its own values through its own index, the outer one included, as the walk finds them.
TEST_F(QueriesTest, NestedAttributeIndexScopesServeEachTheirDatabase)
{
    // Both databases have the same messages and the same definition and differ only in the stored
    // values. An answer taken from the wrong index would therefore give a plausible but different
    // number.
    const std::string body = "BU_: N1\nBO_ 1 A: 8 N1\nBO_ 2 B: 8 N1\nBA_DEF_ BO_ \"Cycle\" INT 0 1000;\n"
                             "BA_DEF_DEF_ \"Cycle\" 0;\n";
    VSgbDatabase first;
    VSgbDatabase second;
    ASSERT_EQ(OpenDbc(first, body + "BA_ \"Cycle\" BO_ 1 10;\nBA_ \"Cycle\" BO_ 2 20;\n", "first.dbc"), 0);
    ASSERT_EQ(OpenDbc(second, body + "BA_ \"Cycle\" BO_ 2 70;\n", "second.dbc"), 0);
    // "A=10 B=20 " style: each message's value of Cycle, "-" for none.
    auto values = [](VSgbDatabase& database) {
        const VAttrDefAd* cycle = database.FindAttrDef("Cycle");
        std::string out;
        for (const VMessageAd* message : database.GetMessageList()) {
            const VAttrValAd* value
                = database.FindAttributeValue(*message->GetDbID(), *cycle->GetDbID(), NoKey(), NoKey());
            out += message->GetName() + "="
                + (value ? std::to_string(static_cast<int>(value->GetNumberValue())) : std::string("-"))
                + " ";
        }
        return out;
    };
    ASSERT_EQ(values(first), "A=10 B=20 ");
    ASSERT_EQ(values(second), "A=- B=70 ");
    // Both scopes stay open together and end in the reverse order. The outer one must go on
    // serving its database while the inner one is in place.
    const VAttributeValueIndexScope outer(first);
    const VAttributeValueIndexScope inner(second);
    // The questions alternate between the databases, and the second round asks again after both
    // indexes have been used.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(values(first), "A=10 B=20 ");
        EXPECT_EQ(values(second), "A=- B=70 ");
    }
}

// Values listed in no particular order of their objects, one object with two values and some with
// none: inside a scope every object gets the value the walk over the definition's values gives.
TEST_F(QueriesTest, AttributeIndexFindsTheValueTheWalkFinds)
{
    std::string body = "BU_: N1\n";
    // Twelve messages, of which seven get a value below: 9, 2, 11, 5, 7, 1 and 12.
    for (int m = 1; m <= 12; ++m)
        body += "BO_ " + std::to_string(m) + " M" + std::to_string(m) + ": 8 N1\n";
    body += "BA_DEF_ BO_ \"Cycle\" INT 0 1000;\nBA_DEF_DEF_ \"Cycle\" 0;\n";
    // The order of the objects is mixed, so an index that relied on sorted input would miss some.
    // Message 2 occurs twice here with 21, and a third line adds 29, so it also matters which of
    // several values is returned.
    for (int m : { 9, 2, 11, 5, 2, 7, 1, 12 })
        body += "BA_ \"Cycle\" BO_ " + std::to_string(m) + " " + std::to_string(m * 10 + (m == 2 ? 1 : 0)) + ";\n";
    body += "BA_ \"Cycle\" BO_ 2 29;\n";
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, body, "scrambled.dbc"), 0);
    const VAttrDefAd* cycle = database.FindAttrDef("Cycle");
    ASSERT_NE(cycle, nullptr);
    // The adapters themselves are collected, not their numbers. Two rows of message 2 have the
    // same number, and only the pointer tells which one was found.
    const auto values = [&] {
        std::vector<const VAttrValAd*> found;
        for (const VMessageAd* message : database.GetMessageList())
            found.push_back(database.FindAttributeValue(*message->GetDbID(), *cycle->GetDbID(), NoKey(), NoKey()));
        return found;
    };
    // The answers are taken before the scope exists, so they come from the walk and serve as the
    // measure for the index.
    const std::vector<const VAttrValAd*> walked = values();
    ASSERT_EQ(walked.size(), 12u);
    // Twelve messages less the seven with values leaves five nulls. Objects without a value are
    // thus part of the comparison.
    EXPECT_EQ(std::count(walked.begin(), walked.end(), nullptr), 5);
    // From here on the same calls go through the index, and the whole list, nulls included, has to
    // be identical.
    const VAttributeValueIndexScope scope(database);
    EXPECT_EQ(values(), walked);
}

// A long-name definition counts (2) only as a text attribute of its own object kind; any other
// definition of that name gives 1, none 0.
TEST_F(QueriesTest, LongNameDefinitionsCountOnlyAsTextsOfTheirOwnKind)
{
    struct Case
    {
        const char* name;
        const char* definitions;
        const char* states; ///< message, node, signal
    };
    // The digits stand for message, node and signal. "222" needs a text for each object's own
    // kind. Numbers on the right kind and texts on the wrong kind both give "111", and a
    // definition for signals alone gives "002".
    const Case cases[] = {
        { "texts of their own kinds",
            "BA_DEF_ BO_ \"MessageLongName\" STRING;\nBA_DEF_ BU_ \"NodeLongName\" STRING;\n"
            "BA_DEF_ SG_ \"SignalLongName\" STRING;\n",
            "222" },
        { "numbers", "BA_DEF_ BO_ \"MessageLongName\" INT 0 9;\nBA_DEF_ BU_ \"NodeLongName\" INT 0 9;\n"
                     "BA_DEF_ SG_ \"SignalLongName\" INT 0 9;\n",
            "111" },
        { "texts of other kinds",
            "BA_DEF_ SG_ \"MessageLongName\" STRING;\nBA_DEF_ BO_ \"NodeLongName\" STRING;\n"
            "BA_DEF_ BU_ \"SignalLongName\" STRING;\n",
            "111" },
        { "the signal's alone", "BA_DEF_ SG_ \"SignalLongName\" STRING;\n", "002" },
    };
    // The counter makes a new file name for each case.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbDatabase database;
        ASSERT_EQ(OpenDbc(database,
                      std::string("BU_: N1\nBO_ 1 M1: 8 N1\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" N1\n") + c.definitions,
                      "long_names" + std::to_string(++round) + ".dbc"),
            0)
            << ::testing::PrintToString(ui.texts());
        // The three states are joined into one text, so a failure shows at once which of the three
        // is wrong.
        EXPECT_EQ(std::to_string(database.GetMessageLongNameDefState()) + std::to_string(database.GetNodeLongNameDefState())
                + std::to_string(database.GetSignalLongNameDefState()),
            c.states);
    }
}

} // namespace
} // namespace editor
