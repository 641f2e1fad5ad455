// The validation collectors over a DBC file with known faults, read through the real provider with the
// suite's test provider on the same file for the direct node signals.
#include "editor/collectors/collectors.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/query_objects.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/attribute_value_index.h"
#include "editor/filters/filter.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"

#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::Key;

// N1 sends A and B, both with a signal Speed, to N2; C shares A's identifier; nobody sends D, which N2
// receives. Odd crosses a byte. N3 receives Lone directly though no message brings it to N3, and N1
// says it transmits Lone without a message of its own carrying it.
const char kFaultsDbc[] = R"(BU_: N1 N2 N3
BO_ 291 A: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Odd : 14|4@1+ (1,0) [0|15] "" N2
BO_ 292 B: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
BO_ 291 C: 8 N3
 SG_ Lone : 0|8@1+ (1,0) [0|255] "" N1
BO_ 400 D: 8 Korvid__XXX
 SG_ Late : 0|8@1+ (1,0) [0|255] "" N2
)";

/// Each object's codes, sorted, as "name:code,code" ("owner::name" for relations).
template <typename Ad> std::string CodeTable(const std::vector<Ad*>& objects)
{
    std::string table;
    for (const Ad* object : objects) {
        std::vector<int> codes;
        for (const VValidationResult& entry : object->GetValidationResult().GetEntries())
            codes.push_back(entry.Code());
        std::sort(codes.begin(), codes.end());
        const std::string owner = object->GetOwnerName();
        const std::string label = owner == object->GetName() ? owner : owner + "::" + object->GetName();
        table += (table.empty() ? "" : " ") + label + ":";
        for (std::size_t i = 0; i < codes.size(); ++i)
            table += (i ? "," : "") + std::to_string(codes[i]);
    }
    return table;
}

class CollectorsTest : public testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        mSavedFormat = GetNumberFormat();
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kFaultsDbc, "faults.dbc");
        ids = IdsOf(path);
        testing::TestTableContent content;
        auto link = [&](const char* node, const char* signal) {
            VNodeSig row;
            row.first = Key(ids[node]);
            row.second = Key(ids[signal]);
            return row;
        };
        content.nodeRxSignals = { link("N3", "Lone"), link("N2", "Speed") };
        content.nodeTxSignals = { link("N1", "Lone") };
        ASSERT_EQ(OpenOverDbc(database, path, content), 0) << ::testing::PrintToString(ui.texts());
    }
    void TearDown() override
    {
        SetNumberFormat(mSavedFormat);
        DatabaseFixture::TearDown();
    }

    std::map<std::string, DB_ID> ids;
    VSgbDatabase database;
    int mSavedFormat = 2;
};

// Every collector's findings for the faults above, each object with its codes.
TEST_F(CollectorsTest, EachCollectorFindsItsFaults)
{
    SetNumberFormat(2);
    const VSgbFilterAll all(database);
    struct Case
    {
        const char* collector;
        std::function<std::string()> run;
        const char* expected;
    };
    const std::vector<Case> cases = {
        { "messages",
            [&] {
                std::vector<VMessageAd*> out;
                return CodeTable(ValidateMessages(database, out, all));
            },
            // 10: no transmission method; 45: sent by no node.
            "A:10,138 B:10 C:10,138 D:10,35,45" },
        { "nodes",
            [&] {
                std::vector<VNodeAd*> out;
                return CodeTable(ValidateNodes(database, out, all));
            },
            "N1:87 N2:88" },
        { "control units",
            [&] {
                std::vector<VControlUnitAd*> out;
                return CodeTable(ValidateControlUnits(database, out, all));
            },
            "N1:49 N2:49 N3:49" }, // in no vehicle
        { "message signals",
            [&] {
                std::vector<VMessageSignalAd*> out;
                return CodeTable(ValidateMessageSignals(database, out, all));
            },
            "A::Odd:28" },
        { "direct receptions",
            [&] {
                std::vector<VNodeRxSigAd*> out;
                return CodeTable(ValidateNodeRxSigs(database, out, all));
            },
            // N1 transmits Lone directly; nobody transmits Speed directly.
            "N3::Lone:39 N2::Speed:34" },
        { "direct transmissions",
            [&] {
                std::vector<VNodeTxSigAd*> out;
                return CodeTable(ValidateNodeTxSigs(database, out, all));
            },
            "N1::Lone:40" },
        { "signals",
            [&] {
                std::vector<VSignalAd*> out;
                return CodeTable(ValidateSignals(database, out, all));
            },
            "Speed:43 Odd:43 Speed:43 Late:43" }, // no direct transmission
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collector);
        EXPECT_EQ(c.run(), c.expected);
    }
}

// A filter that takes nothing leaves the direct receptions and transmissions unchecked: nothing is
// reported and no stored result changes.
TEST_F(CollectorsTest, DirectRelationsOutsideTheFilterAreNotChecked)
{
    const VSgbFilterNone none(database);
    std::vector<VNodeRxSigAd*> receptions;
    EXPECT_TRUE(ValidateNodeRxSigs(database, receptions, none).empty());
    std::vector<VNodeTxSigAd*> transmissions;
    EXPECT_TRUE(ValidateNodeTxSigs(database, transmissions, none).empty());
    for (const VNodeRxSigAd* reception : database.GetNodeRxSigList())
        EXPECT_EQ(reception->GetValidationResult().Type(), 0) << reception->GetName();
    for (const VNodeTxSigAd* transmission : database.GetNodeTxSigList())
        EXPECT_EQ(transmission->GetValidationResult().Type(), 0) << transmission->GetName();
}

using ValueTableCollector = testing::DatabaseFixture;

// Two value tables of one name are each reported with the name; a table of its own name is not.
TEST_F(ValueTableCollector, TablesOfOneNameAreReported)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database,
                  "BU_: N1\nVAL_TABLE_ Gears 1 \"one\" 0 \"none\" ;\nVAL_TABLE_ Levels 1 \"high\" 0 \"low\" ;\n"
                  "VAL_TABLE_ Modes 1 \"on\" 0 \"off\" ;\n",
                  "tables.dbc"),
        0);
    const VSgbFilterAll all(database);
    const auto findings = [&] {
        std::map<std::string, std::vector<std::string>> byTable;
        std::vector<VValueTableAd*> out;
        for (const VValueTableAd* table : ValidateValueTables(database, out, all))
            for (const VValidationResult& entry : table->GetValidationResult().GetEntries())
                if (entry.Code() == 193)
                    byTable[table->GetName()].push_back(entry.Params().empty() ? "" : entry.Params().front());
        return byTable;
    };
    EXPECT_TRUE(findings().empty());
    for (VValueTableAd* table : database.GetValueTableList())
        if (table->GetName() == "Levels")
            table->SetName("Gears");
    EXPECT_EQ(findings(), (std::map<std::string, std::vector<std::string>> { { "Gears", { "Gears", "Gears" } } }));
}

// The identifier text follows the number format; the other message's name comes third.
TEST_F(CollectorsTest, DuplicateIdentifiersNameTheOtherMessage)
{
    const VSgbFilterAll all(database);
    for (const auto& [format, text] :
        std::vector<std::pair<int, std::string>> { { 2, "0x123" }, { 1, "291" } }) {
        SCOPED_TRACE(format);
        SetNumberFormat(format);
        std::vector<VMessageAd*> out;
        ValidateMessages(database, out, all);
        for (const auto& [message, other] :
            std::vector<std::pair<const char*, const char*>> { { "A", "C" }, { "C", "A" } }) {
            std::vector<std::vector<std::string>> duplicates;
            for (const VValidationResult& entry :
                database.FindMessage(message)->GetValidationResult().GetEntries())
                if (entry.Code() == 138)
                    duplicates.push_back(entry.Params());
            EXPECT_EQ(duplicates,
                (std::vector<std::vector<std::string>> {
                    { text, database.GetNetworkList().front()->GetName(), other } }))
                << message;
        }
    }
}

// Plug-ins see every admitted message (event 25) and node-transmits-message relation (event 26) and
// their findings stay in the stored result; a filter that admits nothing lists nothing.
TEST_F(CollectorsTest, PlugInsTakePartThroughEvents)
{
    std::vector<std::pair<int, std::string>> seen;
    auto previous = SetPlugInEventHandler([&seen](int kind, platform::com::IUnknown* argument) {
        platform::com::ComPtr<ISigbaseValidate> validate;
        ASSERT_EQ(argument->QueryInterface(ISigbaseValidate::iid, validate.putVoid()), platform::com::S_OK);
        VDataAdRoot* object = BoundObjectOf(argument);
        ASSERT_NE(object, nullptr);
        seen.emplace_back(kind, object->GetQualifiedName());
        if (object->GetName() == "B")
            object->AddValidationEntry(VValidationResult(31).AddParam("Plug-in").AddParam("B is late"));
    });
    const VSgbFilterAll all(database);
    std::vector<VMessageAd*> messages;
    ValidateMessages(database, messages, all);
    std::vector<VNodeTxMsgAd*> relations;
    ValidateNodeTxMsgs(database, relations, all);
    SetPlugInEventHandler(previous);

    std::vector<std::pair<int, std::string>> expected;
    for (const VMessageAd* m : database.GetMessageList())
        expected.emplace_back(25, m->GetQualifiedName());
    for (const VNodeTxMsgAd* r : database.GetNodeTxMsgList())
        expected.emplace_back(26, r->GetQualifiedName());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(CodeTable(messages), "A:10,138 B:10,31 C:10,138 D:10,35,45");

    const VSgbFilterNone none(database);
    std::vector<VMessageAd*> nothing;
    EXPECT_TRUE(ValidateMessages(database, nothing, none).empty());
}

// A message's stored result is computed afresh; any other object keeps an old one when clean now.
TEST_F(CollectorsTest, OnlyMessagesForgetOldFindings)
{
    const VSgbFilterAll all(database);
    VSignalAd& lone = *database.FindSignal("Lone");
    VMessageAd& b = *database.FindMessage("B");
    lone.AddValidationEntry(VValidationResult(106).AddParam("old").AddParam("finding"));
    b.AddValidationEntry(VValidationResult(106).AddParam("old").AddParam("finding"));
    std::vector<VSignalAd*> signals;
    ValidateSignals(database, signals, all);
    std::vector<VMessageAd*> messages;
    ValidateMessages(database, messages, all);
    EXPECT_EQ(std::count(signals.begin(), signals.end(), &lone), 0);
    EXPECT_EQ(lone.GetValidationResult().Type(), 106);
    EXPECT_EQ(CodeTable(std::vector<VMessageAd*> { &b }), "B:10");
}

class FrameTypeTest : public testing::DatabaseFixture
{
};

// A message sent on a network whose protocol does not take its frame type is marked with 32 naming
// the network; the messages of a network that takes them are not.
TEST_F(FrameTypeTest, MessagesANetworksProtocolRefusesNameTheNetwork)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ S2 : 0|8@1+ (1,0) [0|255] "" N1
)", "frame_types.dbc");
    const std::map<std::string, DB_ID> ids = IdsOf(path);
    const struct
    {
        int protocol; ///< of Powertrain, where N1 sends M1; Body (N2, M2) stays CAN
        const char* m1; ///< the network named by M1's 32, "" for none
    } cases[] = { { 0, "" }, { 1, "" }, { 2, "Powertrain" }, { 3, "Powertrain" }, { 10, "" }, { 11, "Powertrain" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        testing::TestTableContent content;
        content.networks = testing::PowertrainAndBodyNetworks();
        content.networks->front().protocol.Set(c.protocol, DBSTATUS_S_OK);
        content.networkNodes = testing::NetworkNodeRows({ { 1, ids.at("N1") }, { 2, ids.at("N2") } });
        VSgbDatabase opened;
        ASSERT_EQ(OpenOverDbc(opened, path, content), 0) << ::testing::PrintToString(ui.texts());
        ASSERT_FALSE(opened.ProviderCanSave());
        const VSgbFilterAll all(opened);
        std::vector<VMessageAd*> out;
        ValidateMessages(opened, out, all);
        const auto named = [&](const char* message) {
            std::string networks;
            for (const VValidationResult& entry : opened.FindMessage(message)->GetValidationResult().GetEntries())
                if (entry.Code() == 32)
                    networks += entry.Params().empty() ? std::string("?") : entry.Params().front();
            return networks;
        };
        EXPECT_EQ(named("M1"), c.m1);
        EXPECT_EQ(named("M2"), "");
    }
}

class ScopedIndexTest : public testing::DatabaseFixture
{
protected:
    VSgbDatabase database;
};

// A message removed from the list while the identifier index lives (a plug-in's event during the
// check) is never named: the index steps aside and the walk answers from the list as it is.
TEST_F(ScopedIndexTest, StepsAsideOnceTheListChanged)
{
    ASSERT_EQ(OpenDbc(database, "BU_: N1\nBO_ 100 First: 8 N1\nBO_ 100 Second: 8 N1\n", "ids.dbc"), 0);
    ASSERT_TRUE(database.ProviderCanSave());
    SetNumberFormat(1);
    VMessageAd* first = database.FindMessage("First");
    const VMessageAd* second = database.FindMessage("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const VSgbKey own = *second->GetDbID();
    const std::vector<std::string> namesFirst { "100", "First" };
    first->AddRef();
    {
        const VMessageIdIndexScope scope(database);
        EXPECT_EQ(CheckMessageId(100, 0, own, database).Params(), namesFirst);
        ASSERT_TRUE(database.GetMessageList().Remove(*first));
        EXPECT_EQ(CheckMessageId(100, 0, own, database).Code(), 0) << "the removed message is not named";
        database.GetMessageList().Append(*first);
        EXPECT_EQ(CheckMessageId(100, 0, own, database).Params(), namesFirst);
    }
    first->Release();
}

// The same for the value description index: a description removed meanwhile is not reported.
TEST_F(ScopedIndexTest, DescriptionIndexStepsAsideOnceTheListChanged)
{
    ASSERT_EQ(OpenDbc(database, "BU_: N1\nVAL_TABLE_ Gears 2 \"Two\" 1 \"One\" ;\nBO_ 1 A: 8 N1\n", "values.dbc"), 0);
    VValueTableAd* gears = database.FindValueTableByName("Gears");
    ASSERT_NE(gears, nullptr);
    // A second description of 2, as a plug-in could leave one.
    auto* deux = new VValueDescriptionAd(nullptr, database);
    deux->SetValueTableKey(*gears->GetDbID());
    deux->SetValue(2);
    deux->SetDescription("Deux");
    database.GetValueDescriptionList().Append(*deux);
    auto codes = [&] {
        std::vector<int> out;
        const VValidationResultSet result = gears->Validate(database);
        for (const VValidationResult& entry : result.GetEntries())
            out.push_back(entry.Code());
        return out;
    };
    const std::vector<int> duplicated = codes();
    ASSERT_FALSE(duplicated.empty()) << "two descriptions of 2";
    {
        const VValueDescriptionIndexScope scope(database);
        EXPECT_EQ(codes(), duplicated);
        deux->AddRef();
        ASSERT_TRUE(database.GetValueDescriptionList().Remove(*deux));
        EXPECT_EQ(codes(), std::vector<int> {}) << "the removed description is not counted";
        database.GetValueDescriptionList().Append(*deux);
        deux->Release();
        EXPECT_EQ(codes(), duplicated);
    }
}

class AttributeIndexTest : public testing::DatabaseFixture
{
protected:
    VSgbDatabase database;
};

// With the attribute value index the database finds the same value of every object and definition as
// the walk over the definition's values, relations with their second and third keys included.
TEST_F(AttributeIndexTest, FindsTheSameValuesAsTheWalk)
{
    ASSERT_EQ(OpenDbc(database, R"(BU_: N1 N2
BO_ 1 A: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 2 B: 8 N1
 SG_ S2 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 3 C: 8 N1
BA_DEF_ BO_ "Cycle" INT 0 1000;
BA_DEF_ BO_ "Tag" STRING ;
BA_DEF_REL_ BU_SG_REL_ "Timeout" INT 0 1000;
BA_DEF_DEF_ "Cycle" 0;
BA_DEF_DEF_ "Tag" "";
BA_DEF_DEF_REL_ "Timeout" 0;
BA_ "Cycle" BO_ 1 100;
BA_ "Cycle" BO_ 2 200;
BA_ "Tag" BO_ 2 "two";
BA_REL_ "Timeout" BU_SG_REL_ N2 SG_ 1 S1 50;
BA_REL_ "Timeout" BU_SG_REL_ N2 SG_ 2 S2 60;
)",
                  "attributes.dbc"),
        0);
    // The values found for every object of the list and each named definition, as "object/definition=value".
    auto table = [this](auto& list, const std::vector<std::string>& definitions) {
        std::string out;
        for (const VDataAdRoot* object : list)
            for (const std::string& name : definitions) {
                const VAttrDefAd* definition = database.FindAttrDef(name);
                const VAttrValAd* value = database.FindAttributeValue(
                    *object->GetDbID(), *definition->GetDbID(), *object->GetOptID1(), *object->GetOptID2());
                if (value)
                    out += object->GetName() + "/" + name + "="
                        + (name == "Tag" ? value->GetStringValue()
                                         : std::to_string(static_cast<int>(value->GetNumberValue())))
                        + " ";
            }
        return out;
    };
    struct Case
    {
        const char* name;
        std::function<std::string()> run;
        std::string expected;
    };
    const Case cases[] = {
        { "messages", [&] { return table(database.GetMessageList(), { "Cycle", "Tag" }); },
            "A/Cycle=100 B/Cycle=200 B/Tag=two " },
        { "receptions", [&] { return table(database.GetNodeRxSignalList(), { "Timeout" }); },
            "S1/Timeout=50 S2/Timeout=60 " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string walked = c.run();
        std::string indexed;
        {
            const VAttributeValueIndexScope scope(database);
            indexed = c.run();
        }
        EXPECT_EQ(walked, c.expected);
        EXPECT_EQ(indexed, walked);
    }
    // A value removed while the scope lives (a plug-in's event) is not found: the index is made again.
    {
        const VAttributeValueIndexScope scope(database);
        ASSERT_EQ(cases[0].run(), cases[0].expected);
        VAttrValAd* tag = nullptr;
        for (VAttrValAd* value : database.GetAttrValList())
            if (value->GetStringValue() == "two")
                tag = value;
        ASSERT_NE(tag, nullptr);
        VAttrDefAd& definition = *database.FindAttrDef("Tag");
        tag->AddRef();
        definition.RemoveValue(*tag);
        ASSERT_TRUE(database.GetAttrValList().Remove(*tag));
        EXPECT_EQ(cases[0].run(), "A/Cycle=100 B/Cycle=200 ");
        database.GetAttrValList().Append(*tag);
        definition.AddValue(*tag);
        tag->Release();
        EXPECT_EQ(cases[0].run(), cases[0].expected);
    }
}

// The names a collector reports as shared by two objects of its kind (193).
template <typename Ad> std::vector<std::string> SharedNames(const std::vector<Ad*>& found)
{
    std::vector<std::string> names;
    for (const Ad* object : found)
        for (const VValidationResult& entry : object->GetValidationResult().GetEntries())
            if (entry.Code() == 193)
                names.push_back(entry.Params().empty() ? "" : entry.Params().front());
    return names;
}

using ManySignalsCollector = testing::DatabaseFixture;

// Hundreds of signals of distinct names sent by one node and received by another: no name is taken
// for another's, so neither node is told of a repeated signal name.
TEST_F(ManySignalsCollector, DistinctNamesAreNeverRepeats)
{
    std::string body = "BU_: N1 N2\n";
    for (int message = 0; message < 8; ++message) {
        body += "BO_ " + std::to_string(100 + message) + " M" + std::to_string(message) + ": 8 N1\n";
        for (int bit = 0; bit < 40; ++bit)
            body += " SG_ S" + std::to_string(message) + "_" + std::to_string(bit) + " : " + std::to_string(bit)
                + "|1@1+ (1,0) [0|1] \"\" N2\n";
    }
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, body, "many_signals.dbc"), 0);
    ASSERT_EQ(database.GetSignalList().size(), 320u);
    const VSgbFilterAll all(database);
    std::vector<VNodeAd*> out;
    ValidateNodes(database, out, all);
    for (const VNodeAd* node : out)
        for (const VValidationResult& entry : node->GetValidationResult().GetEntries()) {
            EXPECT_NE(entry.Code(), 87) << node->GetName() << ": " << ::testing::PrintToString(entry.Params());
            EXPECT_NE(entry.Code(), 88) << node->GetName() << ": " << ::testing::PrintToString(entry.Params());
        }
}

using NameCollector = testing::DatabaseFixture;

// Nodes, control units, environment variables and messages whose name another of their kind has are
// each reported with the name; before the renames nothing is.
TEST_F(NameCollector, ObjectsOfOneNameAreReported)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database,
                  "BU_: N1 N2 N3\nBO_ 100 A: 8 N1\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" N2\nBO_ 200 B: 8 N2\n"
                  "EV_ EnvA: 0 [0|10] \"\" 0 1 DUMMY_NODE_KORVID0 N1;\n"
                  "EV_ EnvB: 0 [0|10] \"\" 0 2 DUMMY_NODE_KORVID0 N2;\n"
                  "EV_ EnvC: 0 [0|10] \"\" 0 3 DUMMY_NODE_KORVID0 N3;\n",
                  "names.dbc"),
        0);
    const VSgbFilterAll all(database);
    const struct
    {
        const char* kind;
        std::function<std::vector<std::string>()> shared;
        std::vector<std::string> afterRenames;
    } rows[] = {
        { "nodes",
            [&] {
                std::vector<VNodeAd*> out;
                return SharedNames(ValidateNodes(database, out, all));
            },
            { "N1", "N1" } },
        { "control units",
            [&] {
                std::vector<VControlUnitAd*> out;
                return SharedNames(ValidateControlUnits(database, out, all));
            },
            { "N3", "N3" } },
        { "environment variables",
            [&] {
                std::vector<VEnvVarAd*> out;
                return SharedNames(ValidateEnvVars(database, out, all));
            },
            { "EnvC", "EnvC" } },
        { "messages",
            [&] {
                std::vector<VMessageAd*> out;
                return SharedNames(ValidateMessages(database, out, all));
            },
            { "A", "A" } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_TRUE(row.shared().empty());
    }
    database.FindNode("N2")->SetName("N1");
    database.FindControlUnit("N2")->SetName("N3");
    database.FindEnvVar("EnvA")->SetName("EnvC");
    database.FindMessage("B")->SetName("A");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(row.shared(), row.afterRenames);
    }
}

using ControlUnitCollector = testing::DatabaseFixture;

// A signal that two nodes of one control unit receive through one message is reported once for the
// unit, with the message and the signal; a signal only one of them receives is not.
TEST_F(ControlUnitCollector, ASignalTwoOfItsNodesReceiveIsReportedOnce)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database,
                  "BU_: N1 N2 N3\nBO_ 100 M: 8 N1\n SG_ Both : 0|8@1+ (1,0) [0|255] \"\" N2,N3\n"
                  " SG_ One : 8|8@1+ (1,0) [0|255] \"\" N2\n",
                  "units.dbc"),
        0);
    VControlUnitAd& unit = *database.FindControlUnit("N2");
    VControlUnitNode row;
    row.first = *unit.GetDbID();
    row.second = *database.FindNode("N3")->GetDbID();
    database.GetControlUnitNodeList().AddDataAd(
        *new VControlUnitNodeAd(row, unit, *database.FindNode("N3"), nullptr, database));

    const VSgbFilterAll all(database);
    std::vector<VControlUnitAd*> out;
    ValidateControlUnits(database, out, all);
    std::map<std::string, std::vector<std::vector<std::string>>> doubled;
    for (const VControlUnitAd* found : out)
        for (const VValidationResult& entry : found->GetValidationResult().GetEntries())
            if (entry.Code() == 88)
                doubled[found->GetName()].push_back(entry.Params());
    EXPECT_EQ(doubled,
        (std::map<std::string, std::vector<std::vector<std::string>>> { { "N2", { { "M", "Both" } } } }));
}

} // namespace
} // namespace editor
