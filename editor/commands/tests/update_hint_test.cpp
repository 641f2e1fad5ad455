// What an update hint for a signal, its mappings and its attributes reaches, over a database read
// through the provider: the views of exactly those objects are told, and no others.
#include "editor/commands/document.h"

#include "editor/commands/create_command.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/tests/database_document.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace editor {
namespace {

using testing::DatabaseFixture;

// A and B go out in M1 and reach N2; C goes out in M2 and reaches N1. A has a value of its own
// attribute; the message attribute is defined but nobody has a value of it.
constexpr char kSignalHintBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ C : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ SG_ "Weight" INT 0 10;
BA_DEF_ BO_ "Spare" INT 0 10;
BA_DEF_DEF_ "Weight" 0;
BA_DEF_DEF_ "Spare" 0;
BA_ "Weight" SG_ 100 A 3;
)";

class SignalHintTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_EQ(OpenDbc(database, kSignalHintBody, "signal_hints.dbc"), 0);
        a = database.FindSignal("A");
        ASSERT_NE(a, nullptr);
        for (const char* name : { "A", "B", "C" })
            for (VMessageSignalAd* mapping : database.GetMessageSignalList())
                if (mapping->GetSignalAd().GetName() == name)
                    mappings.push_back(mapping);
        ASSERT_EQ(mappings.size(), 3u);
        for (VNodeRxSignalAd* reception : database.GetNodeRxSignalList())
            if (&reception->GetMessageSignalAd().GetSignalAd() == a)
                receptionOfA = reception;
        ASSERT_NE(receptionOfA, nullptr);
        ASSERT_EQ(database.GetAttrValList().size(), 1u);
        valueOfA = database.GetAttrValList().front();
    }
    void TearDown() override
    {
        database.Close();
        DatabaseFixture::TearDown();
    }
    VSgbDatabase database;
    VSignalAd* a = nullptr;
    std::vector<VMessageSignalAd*> mappings; // of A, B and C
    VNodeRxSignalAd* receptionOfA = nullptr;
    VAttrValAd* valueOfA = nullptr; // A's Weight
};

// A signal's hint takes its own mappings and receptions with the same action, and
// marks the other mappings of its messages as modified; the other message stays out.
TEST_F(SignalHintTest, ASignalTakesItsOwnMappingsAndReceptionsWithIt)
{
    for (int action : { int(VSgbUpdateHint::Modified), int(VSgbUpdateHint::Created), int(VSgbUpdateHint::Deleted) }) {
        SCOPED_TRACE(action);
        VSgbUpdateHint hint(action, *a, database);
        const VSgbUpdateHint::AdapterSet& same = action == VSgbUpdateHint::Modified ? hint.GetModifiedObjects()
            : action == VSgbUpdateHint::Created                                      ? hint.GetCreatedObjects()
                                                                                     : hint.GetDeletedObjects();
        for (VDataAdRoot* own : std::vector<VDataAdRoot*> { a, mappings[0], receptionOfA })
            EXPECT_EQ(same.count(own), 1u) << own->GetObjectType();
        EXPECT_EQ(hint.GetModifiedObjects().count(mappings[0]), 1u);
        EXPECT_EQ(hint.GetModifiedObjects().count(mappings[1]), 1u);
        EXPECT_EQ(same.count(mappings[1]), action == VSgbUpdateHint::Modified ? 1u : 0u);
        for (const VSgbUpdateHint::AdapterSet* set :
            { &hint.GetModifiedObjects(), &hint.GetCreatedObjects(), &hint.GetDeletedObjects() }) {
            EXPECT_EQ(set->count(mappings[2]), 0u);
            EXPECT_EQ(set->count(database.FindSignal("C")), 0u);
        }
        EXPECT_TRUE(hint.GetRebuildTypes().empty());
    }
}

// A hint of one change keeps saying so through a copy (as the deferred updates keep it); once
// another is merged in, it and its copies say that their action and object are one of several.
TEST_F(SignalHintTest, AHintTellsWhetherOthersWereMergedIntoIt)
{
    const VSgbUpdateHint single(VSgbUpdateHint::Modified, *a, database);
    EXPECT_FALSE(single.IsMerged());
    VSgbUpdateHint kept(single);
    EXPECT_FALSE(kept.IsMerged());
    EXPECT_EQ(&kept.GetObject(), a);
    kept.Merge(VSgbUpdateHint(VSgbUpdateHint::Modified, *database.FindSignal("C"), database));
    EXPECT_TRUE(kept.IsMerged());
    EXPECT_TRUE(VSgbUpdateHint(kept).IsMerged());
    EXPECT_FALSE(single.IsMerged());
}

// A mapping of A made into M2, with a reception by N1, joins A's hint at once; deleted again, it
// leaves it. A copy of A, which no mapping refers to, takes no mapping along.
TEST_F(SignalHintTest, ASignalsHintFollowsMappingsMadeAndDeleted)
{
    VMessageAd* m2 = database.FindMessage("M2");
    ASSERT_NE(m2, nullptr);
    VNodeAd* n1 = nullptr;
    for (VNodeAd* node : database.GetNodeList())
        if (node->GetName() == "N1")
            n1 = node;
    ASSERT_NE(n1, nullptr);
    VMessageSignalAd* second = nullptr;
    ASSERT_LT(database.CreateDataAdImp(*m2, *a, 16, second).Type(), 120);
    ASSERT_NE(second, nullptr);
    VNodeRxSignalAd* reception = nullptr;
    ASSERT_LT(database.CreateDataAdImp(*n1, *second, reception).Type(), 120);
    ASSERT_NE(reception, nullptr);
    second->AddRef();
    reception->AddRef();
    {
        SCOPED_TRACE("made");
        VSgbUpdateHint hint(VSgbUpdateHint::Created, *a, database);
        for (VDataAdRoot* own : std::vector<VDataAdRoot*> { mappings[0], second, receptionOfA, reception })
            EXPECT_EQ(hint.GetCreatedObjects().count(own), 1u) << own->GetObjectType();
        // M2's own mapping of C is now shown beside the new one.
        EXPECT_EQ(hint.GetModifiedObjects().count(mappings[2]), 1u);
        EXPECT_EQ(hint.GetCreatedObjects().count(mappings[2]), 0u);
    }
    ASSERT_LT(database.DeleteDataAdImp(*reception).Code(), 120);
    ASSERT_LT(database.DeleteDataAdImp(*second).Code(), 120);
    {
        SCOPED_TRACE("deleted");
        VSgbUpdateHint hint(VSgbUpdateHint::Modified, *a, database);
        EXPECT_EQ(hint.GetModifiedObjects().count(second), 0u);
        EXPECT_EQ(hint.GetModifiedObjects().count(reception), 0u);
        EXPECT_EQ(hint.GetModifiedObjects().count(mappings[2]), 0u);
        EXPECT_EQ(hint.GetModifiedObjects().count(receptionOfA), 1u);
    }
    {
        SCOPED_TRACE("a copy");
        auto* copy = new VSignalAd(*a);
        copy->AddRef();
        {
            VSgbUpdateHint hint(VSgbUpdateHint::Modified, *copy, database);
            EXPECT_EQ(hint.GetModifiedObjects().size(), 1u);
            EXPECT_EQ(hint.GetModifiedObjects().count(copy), 1u);
        }
        copy->Release();
    }
    reception->Release();
    second->Release();
}

// A signal of another database is looked for in this one's lists: none of them refers to it, and its
// own mappings in the other database stay out.
TEST_F(SignalHintTest, ASignalOfAnotherDatabaseTakesNothingAlong)
{
    VSgbDatabase other;
    ASSERT_EQ(OpenDbc(other, kSignalHintBody, "signal_hints_other.dbc"), 0);
    VSignalAd* foreign = other.FindSignal("A");
    ASSERT_NE(foreign, nullptr);
    ASSERT_FALSE(foreign->GetMessageSignals().empty());
    for (int action : { int(VSgbUpdateHint::Modified), int(VSgbUpdateHint::Deleted) }) {
        SCOPED_TRACE(action);
        VSgbUpdateHint hint(action, *foreign, database);
        const VSgbUpdateHint::AdapterSet& same
            = action == VSgbUpdateHint::Modified ? hint.GetModifiedObjects() : hint.GetDeletedObjects();
        EXPECT_EQ(same.size(), 1u);
        EXPECT_EQ(same.count(foreign), 1u);
        EXPECT_EQ(hint.GetModifiedObjects().count(foreign->GetMessageSignals().front()), 0u);
        EXPECT_EQ(hint.GetModifiedObjects().count(mappings[0]), 0u);
    }
    other.Close();
}

// A deleted value, a deleted definition and one nobody uses ask the lists of their object type to be
// rebuilt; a changed definition in use reaches every object of its type instead.
TEST_F(SignalHintTest, AttributeHintsReachTheObjectsOrTheirLists)
{
    {
        SCOPED_TRACE("a deleted value");
        VSgbUpdateHint hint(VSgbUpdateHint::Deleted, *valueOfA, database);
        EXPECT_EQ(hint.GetDeletedObjects().count(valueOfA), 1u);
        EXPECT_EQ(hint.GetModifiedObjects().count(a), 0u);
        EXPECT_EQ(hint.GetRebuildTypes(), (std::set<int> { -1, 10 }));
    }
    VAttrDefAd* weight = nullptr;
    VAttrDefAd* spare = nullptr;
    for (VAttrDefAd* definition : database.GetAttrDefList()) {
        if (definition->GetName() == "Weight")
            weight = definition;
        if (definition->GetName() == "Spare")
            spare = definition;
    }
    ASSERT_NE(weight, nullptr);
    ASSERT_NE(spare, nullptr);
    {
        SCOPED_TRACE("a definition in use");
        VSgbUpdateHint hint(VSgbUpdateHint::Modified, *weight, database);
        for (const char* name : { "A", "B", "C" })
            EXPECT_EQ(hint.GetModifiedObjects().count(database.FindSignal(name)), 1u) << name;
        EXPECT_EQ(hint.GetModifiedObjects().count(database.FindMessage("M1")), 0u);
        EXPECT_TRUE(hint.GetRebuildTypes().empty());
    }
    {
        SCOPED_TRACE("a definition nobody uses");
        VSgbUpdateHint hint(VSgbUpdateHint::Modified, *spare, database);
        EXPECT_EQ(hint.GetModifiedObjects(), (VSgbUpdateHint::AdapterSet { spare }));
        EXPECT_EQ(hint.GetRebuildTypes(), (std::set<int> { -1, 8 }));
    }
    {
        SCOPED_TRACE("a deleted definition in use");
        VSgbUpdateHint hint(VSgbUpdateHint::Deleted, *weight, database);
        EXPECT_EQ(hint.GetModifiedObjects().count(a), 0u);
        EXPECT_EQ(hint.GetRebuildTypes(), (std::set<int> { -1, 10 }));
    }
}

// Undoing a new value of one attribute takes that value out of the object's attributes and leaves
// the value of its other attribute in place.
using AttributeValueUndoTest = DatabaseFixture;

TEST_F(AttributeValueUndoTest, UndoingANewAttributeValueLeavesTheObjectsOtherValue)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ SG_ "Weight" INT 0 10;
BA_DEF_ SG_ "Height" INT 0 10;
BA_DEF_DEF_ "Weight" 0;
BA_DEF_DEF_ "Height" 0;
BA_ "Weight" SG_ 100 A 3;
)", "two_values.dbc"),
        0);
    VSignalAd* a = database.FindSignal("A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(database.GetAttrValList().size(), 1u);
    VAttrValAd* weightOfA = database.GetAttrValList().front();
    VAttrDefAd* height = nullptr;
    for (VAttrDefAd* definition : database.GetAttrDefList())
        if (definition->GetName() == "Height")
            height = definition;
    ASSERT_NE(height, nullptr);
    const auto valuesOfA = [a] {
        std::map<std::string, VAttrValAd*> values;
        for (const VSgbAttribute& attribute : a->GetAttributeList())
            values[attribute.GetAttrDefAd()->GetName()] = attribute.GetAttrValAd();
        return values;
    };
    testing::DatabaseDocument document(database);
    {
        VSgbCreateAttrValCommand command(document, *a->GetDbID(), *height->GetDbID(), 5, std::string());
        ASSERT_EQ(command.Do(false).Type(), 0);
        auto* made = dynamic_cast<VAttrValAd*>(command.GetNewObject());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(valuesOfA(), (std::map<std::string, VAttrValAd*> { { "Height", made }, { "Weight", weightOfA } }));

        EXPECT_EQ(command.Undo().Type(), 0);
        EXPECT_EQ(valuesOfA(), (std::map<std::string, VAttrValAd*> { { "Height", nullptr }, { "Weight", weightOfA } }));
        EXPECT_EQ(database.GetAttrValList().size(), 1u);
    }
    database.Close();
}

// Sub is a subsignal of Pack through the test provider's group table.
class SubsignalHintTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Pack : 0|16@1+ (1,0) [0|65535] "" N2
 SG_ Sub : 16|8@1+ (1,0) [0|255] "" N2
)", "subsignal_hints.dbc");
        std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.groups = std::vector<VGroup> {};
        VGroupObject sub;
        sub.parentType = { 10, DBSTATUS_S_OK };
        sub.parentDbId = testing::Key(ids["Pack"]);
        sub.objectType = { 10, DBSTATUS_S_OK };
        sub.objectDbId = testing::Key(ids["Sub"]);
        sub.objectDbId2 = testing::Key(0);
        sub.optObjectRef1 = testing::Key(0);
        sub.optObjectRef2 = testing::Key(0);
        sub.optObjectValue = { 0, DBSTATUS_S_OK };
        content.groupObjects = std::vector<VGroupObject> { sub };
        ASSERT_EQ(OpenOverDbc(database, path, content), 0);
        ASSERT_EQ(database.GetSignalSubsignalList().size(), 1u);
    }
    void TearDown() override
    {
        database.Close();
        DatabaseFixture::TearDown();
    }
    VSgbDatabase database;
};

// A changed, created or deleted subsignal link tells the views of the subsignal, whose layout text
// names the link.
TEST_F(SubsignalHintTest, ALinkTellsTheSubsignal)
{
    VSignalSubsignalAd& link = *database.GetSignalSubsignalList().front();
    for (int action : { int(VSgbUpdateHint::Modified), int(VSgbUpdateHint::Created), int(VSgbUpdateHint::Deleted) }) {
        SCOPED_TRACE(action);
        VSgbUpdateHint hint(action, link, database);
        EXPECT_EQ(hint.GetModifiedObjects().count(&link.GetSignalAd()), 1u);
        EXPECT_EQ(hint.GetModifiedObjects().count(database.FindMessage("M1")), 0u);
    }
}

// A reception of the packet made or taken away asks the lists to be rebuilt; a changed one, or one of
// a plain signal, does not; each tells its message.
TEST_F(SubsignalHintTest, AReceptionOfThePacketMadeOrTakenAwayRebuildsTheLists)
{
    VNodeRxSignalAd* ofPack = nullptr;
    VNodeRxSignalAd* ofSub = nullptr;
    for (VNodeRxSignalAd* reception : database.GetNodeRxSignalList())
        (reception->GetMessageSignalAd().GetSignalAd().GetName() == "Pack" ? ofPack : ofSub) = reception;
    ASSERT_TRUE(ofPack && ofSub);
    VSignalAd& pack = ofPack->GetMessageSignalAd().GetSignalAd();
    VSignal row = pack.GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK); // a packet signal
    pack.SetRow(row);
    ASSERT_TRUE(pack.IsPacketSignal());
    const struct
    {
        const char* name;
        VNodeRxSignalAd* reception;
        int action;
        bool rebuild;
    } cases[] = {
        { "packet's reception made", ofPack, VSgbUpdateHint::Created, true },
        { "packet's reception deleted", ofPack, VSgbUpdateHint::Deleted, true },
        { "packet's reception changed", ofPack, VSgbUpdateHint::Modified, false },
        { "plain reception made", ofSub, VSgbUpdateHint::Created, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbUpdateHint hint(c.action, *c.reception, database);
        EXPECT_EQ(hint.GetRebuildTypes().count(-1), c.rebuild ? 1u : 0u);
        EXPECT_EQ(hint.GetModifiedObjects().count(database.FindMessage("M1")), 1u);
    }
}

// Gear and the variable Mode have value tables of their own; Gear and Plain form a signal group.
constexpr char kRelatedHintBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Gear : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Plain : 8|8@1+ (1,0) [0|255] "" N2
EV_ Mode: 0 [0|1] "" 0 1 DUMMY_NODE_KORVID0 N1;
VAL_ 100 Gear 1 "one" 0 "none" ;
VAL_ Mode 1 "day" 0 "night" ;
SIG_GROUP_ 100 Pair 1 : Gear Plain;
)";

class RelatedHintTest : public DatabaseFixture
{
protected:
    void TearDown() override
    {
        database.Close();
        DatabaseFixture::TearDown();
    }
    VSgbDatabase database;
};

// A value table or its link reaches the signal or variable that uses it, and only that one; a signal
// group asks its lists to be rebuilt; a node takes its network links, a network link its node.
TEST_F(RelatedHintTest, TablesGroupsAndLinksReachWhatHoldsThem)
{
    ASSERT_EQ(OpenDbc(database, kRelatedHintBody, "related_hints.dbc"), 0);
    VSignalAd* gear = database.FindSignal("Gear");
    VSignalAd* plain = database.FindSignal("Plain");
    VEnvVarAd* mode = database.GetEnvVarList().empty() ? nullptr : database.GetEnvVarList().front();
    ASSERT_TRUE(gear && plain && mode);
    VObjectValueTableAd* gearLink = nullptr;
    VObjectValueTableAd* modeLink = nullptr;
    for (VObjectValueTableAd* link : database.GetObjectValueTableList())
        (link->GetLinkedObjectType() == 10 ? gearLink : modeLink) = link;
    ASSERT_TRUE(gearLink && modeLink);
    VValueTableAd* gearTable = nullptr;
    VValueTableAd* modeTable = nullptr;
    for (VValueTableAd* table : database.GetValueTableList()) {
        if (gearLink->IsOfValueTable(*table))
            gearTable = table;
        if (modeLink->IsOfValueTable(*table))
            modeTable = table;
    }
    ASSERT_TRUE(gearTable && modeTable && gearTable != modeTable);
    const struct
    {
        const char* name;
        VDataAdRoot* object;
        VDataAdRoot* reached;
        VDataAdRoot* notReached;
    } rows[] = {
        { "Gear's table", gearTable, gear, mode },
        { "Mode's table", modeTable, mode, gear },
        { "Gear's link", gearLink, gear, mode },
        { "Mode's link", modeLink, mode, gear },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        VSgbUpdateHint hint(VSgbUpdateHint::Modified, *row.object, database);
        EXPECT_EQ(hint.GetModifiedObjects().count(row.reached), 1u);
        EXPECT_EQ(hint.GetModifiedObjects().count(row.notReached), 0u);
        EXPECT_EQ(hint.GetModifiedObjects().count(plain), 0u);
    }

    ASSERT_EQ(database.GetSignalGroupList().size(), 1u);
    VSgbUpdateHint group(VSgbUpdateHint::Modified, *database.GetSignalGroupList().front(), database);
    EXPECT_EQ(group.GetRebuildTypes(), (std::set<int> { 17 }));

    VNodeAd* n1 = database.FindNode("N1");
    ASSERT_NE(n1, nullptr);
    std::vector<VNetworkNodeAd*> ofN1, others;
    for (VNetworkNodeAd* link : database.GetNetworkNodeList())
        (&link->GetNodeAd() == n1 ? ofN1 : others).push_back(link);
    ASSERT_EQ(ofN1.size(), 1u);
    ASSERT_FALSE(others.empty());
    VSgbUpdateHint node(VSgbUpdateHint::Modified, *n1, database);
    EXPECT_EQ(node.GetModifiedObjects().count(ofN1.front()), 1u);
    EXPECT_EQ(node.GetModifiedObjects().count(others.front()), 0u);
    VSgbUpdateHint link(VSgbUpdateHint::Modified, *ofN1.front(), database);
    EXPECT_EQ(link.GetModifiedObjects().count(n1), 1u);
    EXPECT_EQ(link.GetModifiedObjects().count(&others.front()->GetNodeAd()), 0u);

    // A control unit takes the link to its own variable with it, the other unit does not.
    ASSERT_EQ(database.GetControlUnitEnvVarList().size(), 1u);
    VControlUnitEnvVarAd* modeOfN1 = database.GetControlUnitEnvVarList().front();
    ASSERT_EQ(modeOfN1->GetControlUnitAd().GetName(), "N1");
    for (const char* name : { "N1", "N2" }) {
        SCOPED_TRACE(name);
        VControlUnitAd* unit = database.FindControlUnit(name);
        ASSERT_NE(unit, nullptr);
        VSgbUpdateHint hint(VSgbUpdateHint::Modified, *unit, database);
        EXPECT_EQ(hint.GetModifiedObjects().count(modeOfN1), std::string(name) == "N1" ? 1u : 0u);
    }
}

// A changed variable takes its own control-unit links with it, not those of another variable.
TEST_F(RelatedHintTest, AVariableReachesOnlyItsOwnControlUnitLinks)
{
    std::string body = kRelatedHintBody;
    body.insert(body.find("VAL_ 100"), "EV_ Level: 0 [0|9] \"\" 0 2 DUMMY_NODE_KORVID0 N2;\n");
    ASSERT_EQ(OpenDbc(database, body, "variable_hints.dbc"), 0) << body;
    ASSERT_EQ(database.GetEnvVarList().size(), 2u);
    ASSERT_EQ(database.GetControlUnitEnvVarList().size(), 2u);
    for (VEnvVarAd* variable : database.GetEnvVarList()) {
        SCOPED_TRACE(variable->GetName());
        VSgbUpdateHint hint(VSgbUpdateHint::Modified, *variable, database);
        for (VControlUnitEnvVarAd* link : database.GetControlUnitEnvVarList())
            EXPECT_EQ(hint.GetModifiedObjects().count(link), &link->GetEnvVarAd() == variable ? 1u : 0u)
                << link->GetControlUnitAd().GetName();
    }
}

// A relation's hint reaches the object it relates: a control unit's node link its node, a node's
// transmitted message the message; neither reaches the other node or message.
TEST_F(RelatedHintTest, ARelationReachesTheObjectItStandsFor)
{
    std::string body = kRelatedHintBody;
    body.insert(body.find("EV_"), "BO_ 200 M2: 8 N2\n");
    ASSERT_EQ(OpenDbc(database, body, "relation_hints.dbc"), 0) << body;
    VNodeAd* n1 = database.FindNode("N1");
    VNodeAd* n2 = database.FindNode("N2");
    VMessageAd* m1 = database.FindMessage("M1");
    VMessageAd* m2 = database.FindMessage("M2");
    ASSERT_TRUE(n1 && n2 && m1 && m2);
    VControlUnitNodeAd* unitOfN1 = nullptr;
    for (VControlUnitNodeAd* link : database.GetControlUnitNodeList())
        if (&link->GetNodeAd() == n1)
            unitOfN1 = link;
    VNodeTxMsgAd* sentM1 = nullptr;
    for (VNodeTxMsgAd* sent : database.GetNodeTxMsgList())
        if (&sent->GetMessageAd() == m1)
            sentM1 = sent;
    ASSERT_TRUE(unitOfN1 && sentM1);
    const struct
    {
        const char* name;
        VDataAdRoot* relation;
        VDataAdRoot* reached;
        VDataAdRoot* notReached;
    } rows[] = {
        { "control unit and node", unitOfN1, n1, n2 },
        { "node and transmitted message", sentM1, m1, m2 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        VSgbUpdateHint hint(VSgbUpdateHint::Modified, *row.relation, database);
        EXPECT_EQ(hint.GetModifiedObjects().count(row.reached), 1u);
        EXPECT_EQ(hint.GetModifiedObjects().count(row.notReached), 0u);
    }
}

} // namespace
} // namespace editor
