// Copying named objects within a database opened through the real provider: the free copy name of the
// kind's list, the source's columns under the new key and name, the transmitter of a copied message,
// kinds the file cannot store, and the polymorphic entry point of the copy commands.
#include "editor/data/database.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

constexpr char kCopyNamesBody[] = R"(BU_: Engine Engine_Copy_1 gear_Copy_1 Gear Brake
BO_ 100 Speed: 6 Engine
 SG_ Speed_Copy_1 : 0|8@1+ (1,0) [0|255] "km/h" Brake
 SG_ Speed : 8|8@1+ (1,0) [0|255] "" Brake
CM_ BO_ 100 "wheel speed";
BA_DEF_ SG_ "Level" INT 0 100;
BA_DEF_ BO_ "Level_Copy_1" INT 0 10;
BA_DEF_DEF_ "Level" 5;
BA_DEF_DEF_ "Level_Copy_1" 1;
)";

class CopyTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_EQ(OpenDbc(database, kCopyNamesBody, "copy_names.dbc"), 0) << ::testing::PrintToString(ui.texts());
    }
    /// The node copy's name, with the copy checked to be listed and written under a key of its own.
    std::string CopyNode(const std::string& name)
    {
        VNodeAd* source = database.FindNode(name);
        EXPECT_NE(source, nullptr) << name;
        if (!source)
            return {};
        VNodeAd* copy = nullptr;
        const VValidationResultSet result = database.CopyDataAdImp(*source, copy);
        EXPECT_EQ(result.Type(), 0) << name;
        if (!copy)
            return {};
        EXPECT_EQ(database.FindNodeByKey(*copy->GetDbID()), copy);
        EXPECT_NE(copy->GetDbID()->id, source->GetDbID()->id);
        return copy->GetName();
    }

    VSgbDatabase database;
};

TEST_F(CopyTest, TheCopyNameIsTheFirstFreeOneAndNamesAreComparedExactly)
{
    // Engine_Copy_1 is taken; the copy of a copy appends its own counter.
    EXPECT_EQ(CopyNode("Engine"), "Engine_Copy_2");
    EXPECT_EQ(CopyNode("Engine_Copy_2"), "Engine_Copy_2_Copy_1");
    EXPECT_EQ(CopyNode("Engine"), "Engine_Copy_3");
    // gear_Copy_1 differs from Gear_Copy_1 in case only: it does not block the name.
    EXPECT_EQ(CopyNode("Gear"), "Gear_Copy_1");
    EXPECT_EQ(database.GetNodeList().size(), 9u);
}

TEST_F(CopyTest, EachKindsListIsSearchedAloneAndDefinitionsAcrossObjectTypes)
{
    // The signal Speed_Copy_1 does not keep the message from that name.
    VMessageAd* message = database.FindMessage("Speed");
    ASSERT_NE(message, nullptr);
    VMessageAd* messageCopy = nullptr;
    ASSERT_EQ(database.CopyDataAdImp(*message, messageCopy).Type(), 0);
    ASSERT_NE(messageCopy, nullptr);
    EXPECT_EQ(messageCopy->GetName(), "Speed_Copy_1");

    VSignalAd* signal = nullptr;
    for (VSignalAd* candidate : database.GetSignalList())
        if (candidate->GetName() == "Speed")
            signal = candidate;
    ASSERT_NE(signal, nullptr);
    VSignalAd* signalCopy = nullptr;
    ASSERT_EQ(database.CopyDataAdImp(*signal, signalCopy).Type(), 0);
    ASSERT_NE(signalCopy, nullptr);
    EXPECT_EQ(signalCopy->GetName(), "Speed_Copy_2");
    EXPECT_EQ(signalCopy->GetRow().bitsize, signal->GetRow().bitsize);

    // The signal definition "Level" finds Level_Copy_1 taken by a message definition; the copy keeps
    // its source's object type and range.
    VAttrDefAd* definition = database.FindAttrDef("Level", 10, -1);
    ASSERT_NE(definition, nullptr);
    VAttrDefAd* definitionCopy = nullptr;
    ASSERT_EQ(database.CopyDataAdImp(*definition, definitionCopy).Type(), 0);
    ASSERT_NE(definitionCopy, nullptr);
    EXPECT_EQ(definitionCopy->GetName(), "Level_Copy_2");
    EXPECT_EQ(definitionCopy->GetAttrObjectType(), 10);
    EXPECT_EQ(definitionCopy->GetRow().maximum, definition->GetRow().maximum);
    EXPECT_EQ(database.FindAttrDef("Level_Copy_2", 10, -1), definitionCopy);
}

TEST_F(CopyTest, ACopiedMessageKeepsItsColumnsAndLosesItsTransmitterOnlyWithTheRelationTable)
{
    struct Case
    {
        const char* name;
        bool relationTable;
        bool keepsTransmitter;
    };
    const std::vector<Case> cases = {
        { "with the node/transmitted-message table", true, false },
        { "without it", false, true },
    };
    VMessageAd* source = database.FindMessage("Speed");
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(database.HasNodeTxMsgTable());
    const VMessage sourceRow = source->GetRow();
    ASSERT_EQ(sourceRow.sender.status, DBSTATUS_S_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database.HasNodeTxMsgTable() = c.relationTable;
        VMessageAd* copy = nullptr;
        ASSERT_EQ(database.CopyDataAdImp(*source, copy).Type(), 0);
        ASSERT_NE(copy, nullptr);
        // The row as the provider wrote it back.
        const VMessage& row = copy->GetRow();
        EXPECT_EQ(copy->GetCanId(), source->GetCanId());
        EXPECT_EQ(row.messageFormat, sourceRow.messageFormat);
        EXPECT_EQ(row.dlc, sourceRow.dlc);
        EXPECT_EQ(copy->GetComment(), "wheel speed");
        EXPECT_NE(row.dbId.id, sourceRow.dbId.id);
        EXPECT_EQ(copy->IsTransmitter(*database.FindNode("Engine")), c.keepsTransmitter);
        // Only the object's own row: no signals come along.
        EXPECT_TRUE(copy->GetMessageSignals().empty());
    }
    database.HasNodeTxMsgTable() = true;
    EXPECT_EQ(database.GetMessageList().size(), 3u);
}

TEST_F(CopyTest, ALongNameIsCutToItsLast255CharactersAndARefusedCutLeavesNoCopy)
{
    const std::string tail(248, 'v');
    VValueTableAd* made = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(made).Type(), 0);
    ASSERT_NE(made, nullptr);
    struct Case
    {
        const char* name;
        std::string source;
        bool copied;
    };
    const std::vector<Case> cases = {
        // 250 characters and "_Copy_1": the first two go.
        { "letters", "AB" + tail, true },
        // The cut text would begin with a digit: no identifier, so no copy.
        { "digit after the cut", "AB1" + tail.substr(1), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VValueTableAd renamed(*made);
        ASSERT_LT(renamed.SetName(c.source).Type(), 120);
        ASSERT_EQ(database.AssignDataAdImp(*made, renamed, true).Code(), 0);
        const std::size_t before = database.GetValueTableList().size();
        VValueTableAd* copy = reinterpret_cast<VValueTableAd*>(1);
        const VValidationResultSet result = database.CopyDataAdImp(*made, copy);
        if (c.copied) {
            EXPECT_LT(result.Type(), 120);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->GetName(), c.source.substr(2) + "_Copy_1");
            EXPECT_EQ(copy->GetName().size(), 255u);
            EXPECT_EQ(database.GetValueTableList().size(), before + 1);
        } else {
            EXPECT_GE(result.Type(), 120);
            EXPECT_EQ(copy, nullptr);
            EXPECT_EQ(database.GetValueTableList().size(), before);
            EXPECT_EQ(database.FindValueTableByName(c.source.substr(2) + "_Copy_1"), nullptr);
        }
    }
}

TEST_F(CopyTest, AGroupKindTheFileCannotStoreAnswersItsWarningAndMakesNothing)
{
    // The file's provider keeps signal groups only: a node group (and its copy) cannot be stored.
    auto* group = new VNodeGroupAd(nullptr, database);
    group->AddRef();
    VNodeGroupAd* copy = reinterpret_cast<VNodeGroupAd*>(1);
    EXPECT_EQ(database.CopyDataAdImp(*group, copy).Type(), VValidationResult::Warning_TableNodeGroupNotExists);
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(database.GetNodeGroupList().empty());
    group->Release();
}

TEST_F(CopyTest, ThePolymorphicCopyChoosesTheKindAndRefusesObjectsWithoutACopy)
{
    VDataAdRoot* made = nullptr;
    VNodeAd* node = database.FindNode("Brake");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(database.CopyDataAdImp(static_cast<const VDataAdRoot&>(*node), made).Code(), 0);
    auto* copy = dynamic_cast<VNodeAd*>(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Brake_Copy_1");

    VMessageSignalAd* mapping = database.GetMessageSignalList().front();
    made = reinterpret_cast<VDataAdRoot*>(1);
    EXPECT_EQ(database.CopyDataAdImp(static_cast<const VDataAdRoot&>(*mapping), made).Code(),
        VValidationResult::RuntimeError_Unspecified);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(database.GetMessageSignalList().size(), 2u);
}

constexpr char kEveryKindBody[] = R"(BU_: Engine Brake
VAL_TABLE_ Levels 1 "high" 0 "low" ;
BO_ 100 Speed: 8 Engine
 SG_ Wheel : 0|8@1+ (1,0) [0|255] "" Brake
 SG_ Axle : 8|8@1+ (1,0) [0|255] "" Brake
EV_ Heater: 0 [0|1] "" 0 1 DUMMY_NODE_KORVID0 Engine;
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 5;
SIG_GROUP_ 100 Pair 1 : Wheel Axle;
)";

// Each kind of named object the file keeps is copied through the one entry point as an object of its
// own kind, into that kind's list and under the kind's copy name (the file holds one network only).
TEST_F(CopyTest, ThePolymorphicCopyMakesEachNamedKindAsItself)
{
    VSgbDatabase every;
    ASSERT_EQ(OpenDbc(every, kEveryKindBody, "every_kind.dbc"), 0) << ::testing::PrintToString(ui.texts());
    struct Case
    {
        const char* kind;
        VDataAdRoot* source;
        std::function<std::size_t()> listed;
    };
    const std::vector<Case> cases = {
        { "node", every.FindNode("Brake"), [&] { return every.GetNodeList().size(); } },
        { "message", every.GetMessageList().front(), [&] { return every.GetMessageList().size(); } },
        { "signal", every.FindSignal("Wheel"), [&] { return every.GetSignalList().size(); } },
        { "attribute definition", every.FindAttrDefsByName(8, "Level"), [&] { return every.GetAttrDefList().size(); } },
        { "signal group", every.GetSignalGroupList().front(), [&] { return every.GetSignalGroupList().size(); } },
        { "environment variable", every.GetEnvVarList().front(), [&] { return every.GetEnvVarList().size(); } },
        { "value table", every.GetValueTableList().front(), [&] { return every.GetValueTableList().size(); } },
        { "control unit", every.GetControlUnitList().front(), [&] { return every.GetControlUnitList().size(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(c.source, nullptr);
        const std::size_t before = c.listed();
        VDataAdRoot* made = nullptr;
        EXPECT_LT(every.CopyDataAdImp(static_cast<const VDataAdRoot&>(*c.source), made).Code(), 120);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetObjectType(), c.source->GetObjectType());
        EXPECT_EQ(typeid(*made), typeid(*c.source));
        EXPECT_EQ(made->GetName(), c.source->GetName() + "_Copy_1");
        EXPECT_EQ(c.listed(), before + 1);
    }
    // The file keeps one network: its copy is refused and nothing is made.
    VDataAdRoot* made = reinterpret_cast<VDataAdRoot*>(1);
    EXPECT_EQ(every.CopyDataAdImp(static_cast<const VDataAdRoot&>(*every.GetNetworkList().front()), made).Code(), 213);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(every.GetNetworkList().size(), 1u);
}

// Where the vehicle table can take rows, a vehicle's copy is written and kept beside it.
TEST_F(CopyTest, AVehicleCopyIsKeptWhereVehiclesCanBeWritten)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kCopyNamesBody, "copy_vehicle.dbc");
    testing::TestTableContent content;
    content.writable = true;
    std::map<std::string, DB_ID> ids = IdsOf(path);
    ++ids["net"]; // the provider numbers networks from one counter of the process
    testing::AddCar(content, ids.at("net"), ids.at("ecu:Engine"));
    VSgbDatabase cars;
    ASSERT_EQ(OpenOverDbc(cars, path, content), 0) << ::testing::PrintToString(ui.texts());
    ASSERT_EQ(cars.GetVehicleList().size(), 1u);
    VVehicleAd* made = nullptr;
    EXPECT_EQ(cars.CopyDataAdImp(*cars.GetVehicleList().front(), made).Type(), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "Car_Copy_1");
    EXPECT_EQ(cars.GetVehicleList().size(), 2u);
    EXPECT_EQ(cars.FindVehicle("Car_Copy_1"), made);
    EXPECT_EQ(cars.FindVehicle("Car"), cars.GetVehicleList().front());
}

// Where the group table can take rows, node groups and ECU groups are copied as their own kinds.
TEST_F(CopyTest, GroupCopiesAreMadeAsTheirOwnKindsWhereGroupsCanBeWritten)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kCopyNamesBody, "copy_groups.dbc");
    testing::TestTableContent content;
    content.writable = true;
    content.groups = std::vector<VGroup> {};
    content.groupObjects = std::vector<VGroupObject> {};
    VSgbDatabase groups;
    ASSERT_EQ(OpenOverDbc(groups, path, content), 0) << ::testing::PrintToString(ui.texts());
    VNodeGroupAd* nodes = nullptr;
    ASSERT_LT(groups.CreateDataAdImp(nodes).Type(), 120);
    VControlUnitGroupAd* units = nullptr;
    ASSERT_LT(groups.CreateDataAdImp(units).Type(), 120);
    ASSERT_TRUE(nodes && units);
    for (VDataAdRoot* source : { static_cast<VDataAdRoot*>(nodes), static_cast<VDataAdRoot*>(units) }) {
        SCOPED_TRACE(source->GetObjectType());
        VDataAdRoot* made = nullptr;
        EXPECT_LT(groups.CopyDataAdImp(static_cast<const VDataAdRoot&>(*source), made).Code(), 120);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), typeid(*source));
        EXPECT_EQ(made->GetName(), source->GetName() + "_Copy_1");
    }
    EXPECT_EQ(groups.GetNodeGroupList().size(), 2u);
    EXPECT_EQ(groups.GetControlUnitGroupList().size(), 2u);
}

// Attribute values carried over from another database.

constexpr char kValuesSourceBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ SG_ "L1" INT 0 100;
BA_DEF_ SG_ "Note" STRING ;
BA_DEF_ SG_ "Only" INT 0 100;
BA_DEF_DEF_ "L1" 5;
BA_DEF_DEF_ "Note" "plain";
BA_DEF_DEF_ "Only" 1;
BA_ "L1" SG_ 100 A 7;
BA_ "Only" SG_ 100 A 3;
)";

constexpr char kValuesTargetBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ SG_ "L1" INT 0 100;
BA_DEF_ SG_ "Note" STRING ;
BA_DEF_DEF_ "L1" 5;
BA_DEF_DEF_ "Note" "plain";
)";

class CopyAttrValuesTest : public DatabaseFixture
{
protected:
    /// "definition=number/text" of each attribute of the object, "-" for one without a value.
    static std::string Values(VDataAdRoot& object)
    {
        std::string text;
        for (const VSgbAttribute& attribute : object.GetAttributeList()) {
            text += attribute.GetAttrDefAd()->GetName() + "=";
            if (const VAttrValAd* value = attribute.GetAttrValAd())
                text += std::to_string(static_cast<int>(value->GetNumberValue())) + "/" + value->GetStringValue();
            else
                text += "-";
            text += ";";
        }
        return text;
    }
};

TEST_F(CopyAttrValuesTest, ValuesOfSharedDefinitionsArriveAndTheOthersAreSkipped)
{
    VSgbDatabase source;
    VSgbDatabase target;
    ASSERT_EQ(OpenDbc(source, kValuesSourceBody, "values_source.dbc"), 0);
    ASSERT_EQ(OpenDbc(target, kValuesTargetBody, "values_target.dbc"), 0);
    VSignalAd* from = source.FindSignal("A");
    VSignalAd* to = target.FindSignal("A");
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    ASSERT_EQ(*from->GetDbID(), *to->GetDbID());
    ASSERT_EQ(*source.FindAttrDef("L1", 10, -1)->GetDbID(), *target.FindAttrDef("L1", 10, -1)->GetDbID());
    const std::size_t valuesBefore = target.GetAttrValList().size();

    // A definition of another object type is not looked at: a message key finds nothing.
    EXPECT_EQ(target.CopyAttrValuesOfObject(source, 8, *from->GetDbID(), *to).Type(), 0);
    EXPECT_EQ(target.GetAttrValList().size(), valuesBefore);

    EXPECT_EQ(target.CopyAttrValuesOfObject(source, 10, *from->GetDbID(), *to).Type(), 0);
    // L1 is copied; Note has no value in the source; Only is not defined in the target.
    EXPECT_EQ(target.GetAttrValList().size(), valuesBefore + 1);
    EXPECT_EQ(Values(*to), "L1=7/;Note=-;");
    EXPECT_EQ(Values(*from), "L1=7/;Note=-;Only=3/;");
}

TEST_F(CopyAttrValuesTest, ASourceWithoutDefinitionsChangesNothing)
{
    VSgbDatabase source;
    VSgbDatabase target;
    ASSERT_EQ(OpenDbc(source, "BU_: N1\n", "values_none.dbc"), 0);
    ASSERT_EQ(OpenDbc(target, kValuesTargetBody, "values_target2.dbc"), 0);
    ASSERT_TRUE(source.GetAttrDefList().empty());
    VSignalAd* to = target.FindSignal("A");
    const std::size_t valuesBefore = target.GetAttrValList().size();
    EXPECT_EQ(target.CopyAttrValuesOfObject(source, 10, *to->GetDbID(), *to).Type(), 0);
    EXPECT_EQ(target.GetAttrValList().size(), valuesBefore);
    EXPECT_EQ(Values(*to), "L1=-;Note=-;");
}

// Refuses the writes of attribute definitions with a chosen code once armed.
class RefusingDefinitionWrites : public VSgbDatabase
{
public:
    int refusal = 0;
    VValidationResult AssignDataAdImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys) override
    {
        if (refusal != 0 && dynamic_cast<VAttrDefAd*>(&lhs) != nullptr)
            return VValidationResult(refusal);
        return VSgbDatabase::AssignDataAdImp(lhs, rhs, setPrimaryKeys);
    }
};

// A definition copy whose write answers an error, from the first error code on, is taken back;
// a warning keeps it.
TEST_F(CopyTest, ADefinitionCopyWhoseWriteIsRefusedIsTakenBack)
{
    struct Case
    {
        int code;
        bool kept;
    };
    for (const Case c : { Case{ 119, true }, Case{ 120, false }, Case{ 131, false } }) {
        SCOPED_TRACE(c.code);
        RefusingDefinitionWrites refusing;
        ASSERT_EQ(OpenDbc(refusing, kCopyNamesBody, "copy_refused.dbc"), 0);
        VAttrDefAd* definition = refusing.FindAttrDef("Level", 10, -1);
        ASSERT_NE(definition, nullptr);
        const std::size_t before = refusing.CollectAttrDefsOfObjectType(10).size();
        refusing.refusal = c.code;
        VAttrDefAd* copy = reinterpret_cast<VAttrDefAd*>(1);
        EXPECT_EQ(refusing.CopyDataAdImp(*definition, copy).Type(), c.code);
        refusing.refusal = 0;
        if (c.kept) {
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(refusing.FindAttrDef("Level_Copy_2", 10, -1), copy);
            EXPECT_EQ(refusing.CollectAttrDefsOfObjectType(10).size(), before + 1);
        } else {
            EXPECT_EQ(copy, nullptr);
            EXPECT_EQ(refusing.FindAttrDef("Level_Copy_2", 10, -1), nullptr);
            EXPECT_EQ(refusing.CollectAttrDefsOfObjectType(10).size(), before);
        }
    }
}

} // namespace
} // namespace editor
