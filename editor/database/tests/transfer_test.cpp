// Transferring objects between two databases opened through the real provider: everything into an
// empty file under the same keys, nothing under a filter that accepts nothing, the message check that
// stops the transfer, one kind into a database without its table, and a file written from a transfer
// read back.
#include "editor/data/database.h"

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
#include "editor/database/db_info_ad.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/filters/filter.h"
#include "editor/shell/assertion.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// The text has no header of its own, so the helpers below write testing::kHeader in front of it.
// The tests lean on its details: Speed has Engine as sender plus a transmitter list of Engine and
// Dash, each attribute has a set value that differs from its default (20 against 100, 4 against
// 1), and Level is received by Dash alone. Several tests insert lines before the first "CM_ BU_",
// "BA_DEF_DEF_" or "BA_ ", so those markers and the order of the sections have to survive an edit.
constexpr char kTransferSourceBody[] = R"(BU_: Engine Brake Dash
VAL_TABLE_ Levels 2 "high" 1 "mid" 0 "low" ;
BO_ 100 Speed: 8 Engine
 SG_ WheelSpeed : 0|16@1+ (0.1,0) [0|6553.5] "km/h" Brake,Dash
 SG_ Level : 16|2@1+ (1,0) [0|3] "" Dash
BO_ 200 Pedal: 2 Brake
 SG_ Pressure : 0|8@1+ (1,0) [0|255] "bar" Engine
BO_TX_BU_ 100 : Engine,Dash;
CM_ BU_ Brake "the brake unit";
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
BA_DEF_ SG_ "Scale" INT 0 100;
BA_DEF_DEF_ "GenMsgCycleTime" 100;
BA_DEF_DEF_ "Scale" 1;
BA_ "GenMsgCycleTime" BO_ 100 20;
BA_ "Scale" SG_ 200 Pressure 4;
VAL_ 100 Level 2 "high" 1 "mid" 0 "low" ;
)";

/// The (name, key) pairs of a list.
template <typename Ad> std::set<std::pair<std::string, DB_ID>> NamesAndKeys(const VSgbDataAdList<Ad>& list)
{
    // A set makes the comparison independent of the order in which a database lists its objects.
    // It also folds equal pairs into one, so two adapters with the same name and key would count
    // once; tests that care about that compare list sizes as well.
    std::set<std::pair<std::string, DB_ID>> pairs;
    for (const Ad* adapter : list)
        pairs.emplace(adapter->GetName(), adapter->GetDbID()->id);
    return pairs;
}

/// The (message key, signal key) pairs of the message signals.
std::set<std::pair<DB_ID, DB_ID>> MappingKeys(const VSgbDataAdList<VMessageSignalAd>& list)
{
    // The keys come from the row's message and signal columns, not from the adapter's own key, so
    // two databases compare equal when they map the same signals into the same messages.
    std::set<std::pair<DB_ID, DB_ID>> pairs;
    for (const VMessageSignalAd* ms : list)
        pairs.emplace(ms->GetRow().message.id, ms->GetRow().signal.id);
    return pairs;
}

/// A group-object row: the parent and the object by type and key, with no further references.
VGroupObject GroupLink(int parentType, DB_ID parent, int objectType, DB_ID object, int value = 0)
{
    // Each column is given a value with an OK status, including those a link does not use, which
    // get key 0. For example GroupLink(29, 70, 4, k) puts object k of type 4 under parent 70 of
    // type 29, with value 0.
    VGroupObject link;
    link.parentType = { parentType, DBSTATUS_S_OK };
    link.parentDbId = testing::Key(parent);
    link.objectType = { objectType, DBSTATUS_S_OK };
    link.objectDbId = testing::Key(object);
    // Stays 0 unless the object needs two keys: the signal group test overwrites it with the
    // signal's key, since there the object is a signal within a message.
    link.objectDbId2 = testing::Key(0);
    link.optObjectRef1 = testing::Key(0);
    link.optObjectRef2 = testing::Key(0);
    // The subsignal test passes 2 here and reads it back from the transferred link as its bit
    // offset; the other links keep the default 0.
    link.optObjectValue = { value, DBSTATUS_S_OK };
    return link;
}

/// The group "Units" with key 70 whose members are of objectType; every column is set, since a copy
/// checks the status of each.
VGroup UnitsGroup(int objectType)
{
    VGroup units {};
    // The group links in the tests name this key literally, as GroupLink(0, 1, 29, 70) does, so a
    // different key here would leave them pointing at no group.
    units.dbId = testing::Key(70);
    units.name.Set("Units", DBSTATUS_S_OK);
    units.objectType = { objectType, DBSTATUS_S_OK };
    units.groupType = { 0, DBSTATUS_S_OK };
    units.comment.Set("", DBSTATUS_S_OK);
    return units;
}

/// A transfer of one kind that takes a row only where both filters take it: with either filter
/// taking nothing the target's count stays, with both taking everything it grows by one.
template <class Transfer, class Count>
void ExpectOnlyBothFiltersTake(VSgbDatabase& from, Transfer transfer, Count count)
{
    // Both filters are built over the source database, because the objects they are asked about
    // are the source's.
    const VSgbFilterAll all(from);
    const VSgbFilterNone none(from);
    // Growth is measured against this count rather than against zero, so the target may already
    // hold rows when the check starts.
    const std::size_t before = count();
    // The tests take a result type below 120 as a transfer that went through. The two one-sided
    // calls swap the roles of the filters, so a transfer that asks just one of them lets a row
    // through in one of the two calls.
    EXPECT_LT(transfer(all, none).Type(), 120);
    EXPECT_LT(transfer(none, all).Type(), 120);
    // One check after both calls is enough: a row let in by either of them raises the count. With
    // before = 0 the count has to be 0 here and 1 at the end.
    EXPECT_EQ(count(), before);
    // The last call proves that the row can be transferred at all; without it the unchanged count
    // above would also fit a transfer that does nothing.
    EXPECT_LT(transfer(all, all).Type(), 120);
    EXPECT_EQ(count(), before + 1);
}

// Gives each test a source opened from kTransferSourceBody and a target opened from a file with an
// empty node list. GoogleTest builds a new fixture object for each test, so rows transferred in
// one test are not seen in the next. Tests that need tables a DBC file lacks leave one or both
// members alone and open their own pair through the test provider.
class TransferTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        // The inherited set-up comes first because OpenDbc and ui, used right below, belong to the
        // base fixture.
        DatabaseFixture::SetUp();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use source and target without checking that they opened.
        ASSERT_EQ(OpenDbc(source, kTransferSourceBody, "transfer_source.dbc"), 0)
            << ::testing::PrintToString(ui.texts());
        targetPath = testing::WriteDbc(std::string(testing::kHeader) + "BU_:\n", "transfer_target.dbc");
        ASSERT_EQ(target.Open(DescribeDataSource(targetPath), false).Type(), 0) << ::testing::PrintToString(ui.texts());
    }
    /// Opens the source's text, written as name, through the test provider with writable (and at
    /// first empty) group links: fill sets the tables it serves, given the keys of the file's objects.
    int OpenWithGroups(VSgbDatabase& database, const char* name,
        const std::function<void(testing::TestTableContent&, const std::map<std::string, DB_ID>&)>& fill)
    {
        // The file has to be on disk before the keys can be read from it, and the keys have to be
        // known before fill can build rows that refer to the file's objects. Hence the order
        // write, read keys, fill, open.
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kTransferSourceBody, name);
        testing::TestTableContent content;
        content.writable = true;
        // An assigned empty vector stands for a table that exists without rows. It is set before
        // fill runs, so a fill that wants links simply replaces it.
        content.groupObjects = std::vector<VGroupObject> {};
        fill(content, IdsOf(path));
        // The result is 0 on success, which the callers compare against; the content is complete
        // by now, since the database reads its lists when it opens.
        return OpenOverDbc(database, path, content);
    }
    /// Opens name.dbc with its link (open's last argument true) and name_target.dbc without it,
    /// checks the source has the one row and the target none, then transfers with each pair of
    /// filters (ExpectOnlyBothFiltersTake): the target ends with the one row.
    template <class Open, class Transfer, class Rows>
    void TransferTheOneLinkedRow(VSgbDatabase& from, VSgbDatabase& into, Open open, const std::string& name,
        Transfer transfer, Rows rows)
    {
        // The open callable must take the database, a file name and the flag for the link, and
        // return 0 when it worked. The two file names differ, so the target's file does not
        // overwrite the source's.
        ASSERT_EQ(open(from, (name + ".dbc").c_str(), true), 0) << ::testing::PrintToString(ui.texts());
        // Exactly one row in the source is what makes the expected growth of one in
        // ExpectOnlyBothFiltersTake right; two rows would make it fail.
        ASSERT_EQ(rows(from), 1u);
        ASSERT_EQ(open(into, (name + "_target.dbc").c_str(), false), 0) << ::testing::PrintToString(ui.texts());
        ASSERT_EQ(rows(into), 0u);
        // The adapter lambda fixes the order the transfer callables expect: target first, source
        // second, then the two filters.
        ExpectOnlyBothFiltersTake(
            from, [&](const VSgbFilter& a, const VSgbFilter& b) { return transfer(into, from, a, b); },
            [&] { return rows(into); });
        // This is fatal on purpose of the callers: they wrap the helper in ASSERT_NO_FATAL_FAILURE
        // and then read the front of the target's list, which needs a row to be there.
        ASSERT_EQ(rows(into), 1u);
    }
    /// What the target holds, kind by kind, as text.
    std::string TargetContent()
    {
        // Nodes, messages and signals go in by name, sorted because they come through a set;
        // mappings and attribute values go in as counts. A target without any of these reads
        // "mappings 0;values 0;". Other kinds, such as value tables, do not show in this text, so
        // equal texts say nothing about them.
        std::string text;
        for (const auto& [name, key] : NamesAndKeys(target.GetNodeList()))
            text += "node " + name + ";";
        for (const auto& [name, key] : NamesAndKeys(target.GetMessageList()))
            text += "message " + name + ";";
        for (const auto& [name, key] : NamesAndKeys(target.GetSignalList()))
            text += "signal " + name + ";";
        text += "mappings " + std::to_string(target.GetMessageSignalList().size()) + ";";
        text += "values " + std::to_string(target.GetAttrValList().size()) + ";";
        return text;
    }

    VSgbDatabase source;
    VSgbDatabase target;
    // Kept because the test that saves the target has to open the same file again after
    // disconnecting.
    std::string targetPath;
};

TEST_F(TransferTest, EverythingArrivesUnderTheSourcesKeys)
{
    // Without an empty start the equal lists below could be owed to what the target's file already
    // held.
    ASSERT_TRUE(target.GetNodeList().empty());
    // One filter object serves as both arguments, since it accepts whatever it is asked about.
    const VSgbFilterAll all(source);
    const VValidationResultSet result = target.TransferFrom(source, all, all);
    EXPECT_LT(result.Type(), 120) << result.GetAllHints();

    // Names are compared together with keys, so an object that arrived under a newly given key
    // fails here even though its name matches.
    EXPECT_EQ(NamesAndKeys(target.GetNodeList()), NamesAndKeys(source.GetNodeList()));
    EXPECT_EQ(NamesAndKeys(target.GetMessageList()), NamesAndKeys(source.GetMessageList()));
    EXPECT_EQ(NamesAndKeys(target.GetSignalList()), NamesAndKeys(source.GetSignalList()));
    EXPECT_EQ(NamesAndKeys(target.GetValueTableList()), NamesAndKeys(source.GetValueTableList()));
    EXPECT_EQ(NamesAndKeys(target.GetAttrDefList()), NamesAndKeys(source.GetAttrDefList()));
    // The column index is expected to be 0 in the target for each definition, whatever the
    // source's rows hold, so it is checked by value and not against the source.
    for (const VAttrDefAd* definition : target.GetAttrDefList())
        EXPECT_EQ(definition->GetRow().columnIndex.value, 0) << definition->GetName();
    // The source text gives three pairs: WheelSpeed and Level in Speed, and Pressure in Pedal.
    EXPECT_EQ(MappingKeys(target.GetMessageSignalList()), MappingKeys(source.GetMessageSignalList()));
    // For receptions, value descriptions and value table links the sizes alone are compared; the
    // test further down with the vehicle and group tables compares reception keys too.
    EXPECT_EQ(target.GetNodeRxSignalList().size(), source.GetNodeRxSignalList().size());
    EXPECT_EQ(target.GetValueDescriptionList().size(), source.GetValueDescriptionList().size());
    EXPECT_EQ(target.GetObjectValueTableList().size(), source.GetObjectValueTableList().size());

    // The columns and the links come along: identifier, transmitter, comment, value.
    VMessageAd* speed = target.FindMessage("Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetCanId(), source.FindMessage("Speed")->GetCanId());
    EXPECT_TRUE(speed->IsTransmitter(*target.FindNode("Engine")));
    // WheelSpeed and Level, reached through the message itself, which shows that the mappings were
    // also hooked up to the transferred message and not just added to the database's list.
    EXPECT_EQ(speed->GetMessageSignals().size(), 2u);
    EXPECT_EQ(target.FindNode("Brake")->GetComment(), "the brake unit");
    // Object type 10 is the one under which the attributes declared for signals are found, as with
    // SignalLevel in the next test.
    VAttrDefAd* scale = target.FindAttrDef("Scale", 10, -1);
    ASSERT_NE(scale, nullptr);
    VSignalAd* pressure = target.FindSignal("Pressure");
    // A value held by a plain object has no further keys, hence NoKey for both; values on links
    // pass the link's other keys instead.
    VAttrValAd* value = target.FindAttributeValue(*pressure->GetDbID(), *scale->GetDbID(), NoKey(), NoKey());
    ASSERT_NE(value, nullptr);
    // The default of Scale is 1, so 4 can only come from the value row set for Pressure.
    EXPECT_EQ(value->GetNumberValue(), 4);
    // The source is only read.
    EXPECT_EQ(source.GetNodeList().size(), 3u);
}

// Each kind of object brings the attribute values it holds, under its own object type.
TEST_F(TransferTest, EachKindBringsItsOwnAttributeValues)
{
    // The definitions for nodes, messages, signals and variables get one value each, and each
    // value equals the number of its object type: 6, 8, 10 and 20. The defaults are all 0, so a
    // value that was lost, or one that landed at another kind, shows up as a wrong number or a
    // missing row.
    VSgbDatabase from;
    ASSERT_EQ(OpenDbc(from, R"(BU_: Engine Brake
BO_ 100 Speed: 8 Engine
 SG_ WheelSpeed : 0|16@1+ (0.1,0) [0|6553.5] "km/h" Brake
EV_ Mode: 0 [0|10] "" 0 1 DUMMY_NODE_KORVID0 Engine;
BA_DEF_ BU_ "NodeLevel" INT 0 100;
BA_DEF_ BO_ "MessageLevel" INT 0 100;
BA_DEF_ SG_ "SignalLevel" INT 0 100;
BA_DEF_ EV_ "VariableLevel" INT 0 100;
BA_DEF_DEF_ "NodeLevel" 0;
BA_DEF_DEF_ "MessageLevel" 0;
BA_DEF_DEF_ "SignalLevel" 0;
BA_DEF_DEF_ "VariableLevel" 0;
BA_ "NodeLevel" BU_ Brake 6;
BA_ "MessageLevel" BO_ 100 8;
BA_ "SignalLevel" SG_ 100 WheelSpeed 10;
BA_ "VariableLevel" EV_ Mode 20;
)", "kinds_source.dbc"),
        0) << ::testing::PrintToString(ui.texts());
    const VSgbFilterAll all(from);
    const VValidationResultSet result = target.TransferFrom(from, all, all);
    EXPECT_LT(result.Type(), 120) << result.GetAllHints();
    struct Case
    {
        const char* definition;
        int objectType;
        // The common adapter base is enough here, because the lookup of a value needs nothing but
        // the object's key.
        VDataAdRoot* object;
        double value;
    };
    // The objects are looked up in the target, so the table must be built after the transfer; a
    // kind that did not arrive gives a null object, which the loop reports under the definition's
    // name.
    const Case cases[] = {
        { "NodeLevel", 6, target.FindNode("Brake"), 6 },
        { "MessageLevel", 8, target.FindMessage("Speed"), 8 },
        { "SignalLevel", 10, target.FindSignal("WheelSpeed"), 10 },
        { "VariableLevel", 20, target.FindEnvVar("Mode"), 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        ASSERT_NE(c.object, nullptr);
        // The search is by name and object type together, so a definition that arrived under a
        // different type is not found.
        const VAttrDefAd* definition = target.FindAttrDef(c.definition, c.objectType, -1);
        ASSERT_NE(definition, nullptr);
        const VAttrValAd* value = target.FindAttributeValue(*c.object->GetDbID(), *definition->GetDbID(), NoKey(), NoKey());
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetNumberValue(), c.value);
    }
    // Four values were set in the source; a larger count would mean that some kind brought values
    // belonging to another.
    EXPECT_EQ(target.GetAttrValList().size(), 4u);
}

TEST_F(TransferTest, AFilterThatAcceptsNothingLeavesTheTargetUnchanged)
{
    const VSgbFilterNone none(source);
    // Taken before the transfer, to compare the content with itself rather than with a written-out
    // text.
    const std::string before = TargetContent();
    const VValidationResultSet result = target.TransferFrom(source, none, none);
    // Here the type has to be exactly 0, not merely below 120: selecting nothing is no reason for
    // a hint.
    EXPECT_EQ(result.Type(), 0) << result.GetAllHints();
    EXPECT_EQ(TargetContent(), before);

    // The second filter narrows the kinds that ask it: no signals, so no mappings either.
    const VSgbFilterAll all(source);
    // The first filter takes each signal, so the empty list can only be the work of the second.
    EXPECT_EQ(target.TransferSignals(source, all, none).Type(), 0);
    EXPECT_TRUE(target.GetSignalList().empty());
}

/// Everything but the kinds named (ecu, ecu node, ecu variable, mapping, reception).
class AllBut : public VSgbFilterAll
{
public:
    // The names in refused must match the literals in the operators below letter for letter; a
    // name that matches none of them refuses nothing. With { "ecu node" } the overload for ECU
    // nodes returns false and the others keep returning true.
    AllBut(VSgbDatabase& database, std::set<std::string> refused)
        : VSgbFilterAll(database)
        , mRefused(std::move(refused))
    {
    }
    using VSgbFilterAll::operator();
    // Overriding some overloads of operator() would hide the inherited ones for calls made through
    // this class; the using declaration above keeps them visible, so kinds not overridden here
    // still get the base class's answer.
    bool operator()(const VControlUnitAd&) const override { return !mRefused.count("ecu"); }
    bool operator()(const VControlUnitNodeAd&) const override { return !mRefused.count("ecu node"); }
    bool operator()(const VControlUnitEnvVarAd&) const override { return !mRefused.count("ecu variable"); }
    bool operator()(const VMessageSignalAd&) const override { return !mRefused.count("mapping"); }
    bool operator()(const VNodeRxSignalAd&) const override { return !mRefused.count("reception"); }

private:
    // Held by value, so a filter does not depend on the set it was built from.
    std::set<std::string> mRefused;
};

// A kind the second filter refuses stays behind while the first takes everything; the other kinds
// come over whole.
TEST_F(TransferTest, TheSecondFilterAloneKeepsAKindBehind)
{
    // The shared text has no environment variable, so one used by Engine is added to a copy. It
    // goes in before the comment section, where a DBC file expects its variables; without it the
    // count of ECU variables would be 0 and the check below would stop the test.
    std::string body = kTransferSourceBody;
    body.insert(body.find("CM_ BU_"), "EV_ EnvInt: 0 [0|100] \"\" 0 1 DUMMY_NODE_KORVID0 Engine;\n");
    VSgbDatabase from;
    ASSERT_EQ(OpenDbc(from, body, "second_filter_source.dbc"), 0) << ::testing::PrintToString(ui.texts());
    // The order of these five counts is the order of the flags in Case::kept; the two are matched
    // by index, so a change to one needs the same change in the other.
    const auto counts = [](VSgbDatabase& d) {
        return std::vector<std::size_t> { d.GetControlUnitList().size(), d.GetControlUnitNodeList().size(),
            d.GetControlUnitEnvVarList().size(), d.GetMessageSignalList().size(), d.GetNodeRxSignalList().size() };
    };
    const std::vector<std::size_t> all = counts(from);
    // A kind with no rows in the source would give the same 0 whether it was kept or refused, so
    // each count has to be above zero for the cases to mean anything.
    for (std::size_t count : all)
        ASSERT_GT(count, 0u);
    struct Case
    {
        const char* name;
        std::set<std::string> refused;
        std::vector<bool> kept; // ecus, their nodes, their variables, mappings, receptions
    };
    // The first case refuses nothing and is the control. Where ECUs are refused their node and
    // variable links are refused with them, and where mappings are refused the receptions are too,
    // so no case asks for a link whose own object is left out.
    const Case cases[] = {
        { "nothing", {}, { true, true, true, true, true } },
        { "ecu variables", { "ecu variable" }, { true, true, false, true, true } },
        { "ecu nodes", { "ecu node" }, { true, false, true, true, true } },
        { "ecus with their links", { "ecu", "ecu node", "ecu variable" }, { false, false, false, true, true } },
        { "receptions", { "reception" }, { true, true, true, true, false } },
        { "mappings with their receptions", { "mapping", "reception" }, { true, true, true, false, false } },
    };
    // Each case writes its target under a number of its own, second_filter1.dbc up to
    // second_filter6.dbc, and so starts from an untouched empty file.
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path
            = testing::WriteDbc(std::string(testing::kHeader) + "BU_:\n", "second_filter" + std::to_string(++file) + ".dbc");
        VSgbDatabase into;
        ASSERT_EQ(into.Open(DescribeDataSource(path), false).Type(), 0) << ::testing::PrintToString(ui.texts());
        // The accepting filter stands first and the refusing one second, so whatever stays behind
        // does so because the second filter was asked.
        const VSgbFilterAll everything(from);
        const AllBut refusing(from, c.refused);
        EXPECT_LT(into.TransferFrom(from, everything, refusing).Type(), 120);
        // Built from the source's own counts: a kept kind expects all of its rows, a refused one
        // 0. For "ecu nodes" that is the source's counts with the second entry replaced by 0.
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < all.size(); ++i)
            expected.push_back(c.kept[i] ? all[i] : 0);
        EXPECT_EQ(counts(into), expected);
    }
}

TEST_F(TransferTest, TwoMessagesWithOneIdentifierStopTheTransferBeforeAnything)
{
    // Makes sure the target is able to save, so that the stop seen below belongs to the doubled
    // identifier and not to a target that cannot be written.
    ASSERT_TRUE(target.ProviderCanSave());
    VMessageAd* pedal = source.FindMessage("Pedal");
    // The identifier setter refuses a used one: the row is changed directly.
    VMessageAd changed(*pedal);
    // The row is a copy; changing it leaves pedal as it was until the assignment below carries the
    // change over.
    VMessage row = pedal->GetRow();
    // Pedal had 200; 100 is the identifier of Speed, so the source now holds two messages with one
    // identifier.
    row.messageId.value = 100;
    changed.SetRow(row);
    // Writes the changed copy back to the source's own adapter. Code 0 matters here: had the
    // assignment been refused, the source would still be valid and the transfer would go through.
    ASSERT_EQ(source.AssignDataAdImp(*pedal, changed, true).Code(), 0);

    const VSgbFilterAll all(source);
    const std::string before = TargetContent();
    const VValidationResultSet result = target.TransferFrom(source, all, all);
    // The codes are collected in the order in which the result lists them, because the test cares
    // which one comes first and which last.
    std::vector<int> codes;
    for (const VValidationResult& entry : result.GetEntries())
        codes.push_back(entry.Code());
    // At least two entries, so that the first and the last are not the same one and both can be
    // read.
    ASSERT_GE(codes.size(), 2u);
    // Code 139 comes first and 122 closes the list; further entries may stand between them.
    EXPECT_EQ(codes.front(), 139);
    EXPECT_EQ(codes.back(), 122);
    // Not even nodes may have arrived, although they have no part in the conflict: the check runs
    // ahead of all copying.
    EXPECT_EQ(TargetContent(), before);
}

TEST_F(TransferTest, AKindWhoseTableIsMissingAnswersItsCodeOnlyWhenSomethingIsSelected)
{
    // A DBC file has no vehicle table; the test provider's source has one vehicle.
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\n", "vehicles_source.dbc");
    // Read before the open below, so the arrival of N1 can be checked against the key the file
    // gives it.
    const std::map<std::string, DB_ID> ids = IdsOf(path);
    testing::TestTableContent content;
    // The remaining tables are left as the content's defaults; the vehicle is all that this test
    // adds to the file.
    content.vehicles = testing::OneCarVehicles();
    VSgbDatabase withVehicles;
    ASSERT_EQ(OpenOverDbc(withVehicles, path, content), 0);
    ASSERT_EQ(withVehicles.GetVehicleList().size(), 1u);
    // The precondition of the whole test: with a vehicle table in the target the vehicle would
    // simply be copied.
    ASSERT_FALSE(target.HasVehicleTable());

    const VSgbFilterAll all(withVehicles);
    const VSgbFilterNone none(withVehicles);
    // With nothing selected the missing table does not matter, so the result stays 0.
    EXPECT_EQ(target.TransferVehicles(withVehicles, none).Type(), 0);
    // The same call with a filter that takes the vehicle needs the table and answers with the code
    // for its absence.
    EXPECT_EQ(target.TransferVehicles(withVehicles, all).Type(), VValidationResult::UserError_TableVehicleNotExists);
    EXPECT_TRUE(target.GetVehicleList().empty());
    // The whole transfer goes on after that kind: the node arrives all the same.
    const VValidationResultSet result = target.TransferFrom(withVehicles, all, all);
    // The error of the vehicle kind is still part of the overall result, even though the kinds
    // after it were transferred.
    EXPECT_GE(result.Type(), 120);
    ASSERT_NE(target.FindNode("N1"), nullptr);
    EXPECT_EQ(target.FindNode("N1")->GetDbID()->id, ids.at("N1"));
}

TEST_F(TransferTest, AFileWrittenFromATransferReadsBackAsTheSelection)
{
    // One network's objects: everything of the file's only network.
    ASSERT_EQ(source.GetNetworkList().size(), 1u);
    const VSgbFilterNetworkDbc network(source, *source.GetNetworkList().front());
    const VValidationResultSet result = target.TransferFrom(source, network, network);
    ASSERT_LT(result.Type(), 120) << result.GetAllHints();
    // The save is fatal on failure, since the rest of the test reads the file it writes.
    ASSERT_TRUE(target.Save()) << ::testing::PrintToString(ui.texts());
    // The target lets go of its file before a second database opens the same path.
    target.Disconnect();

    VSgbDatabase reopened;
    ASSERT_EQ(reopened.Open(DescribeDataSource(targetPath), true).Type(), 0);
    // Compares by name and leaves the keys out. The parameter is auto, so one lambda serves the
    // lists of nodes, messages and signals alike.
    auto names = [](auto& list) {
        std::set<std::string> set;
        for (const auto* adapter : list)
            set.insert(adapter->GetName());
        return set;
    };
    EXPECT_EQ(names(reopened.GetNodeList()), names(source.GetNodeList()));
    EXPECT_EQ(names(reopened.GetMessageList()), names(source.GetMessageList()));
    EXPECT_EQ(names(reopened.GetSignalList()), names(source.GetSignalList()));
    // Mappings have no name to compare, so their number stands for them.
    EXPECT_EQ(reopened.GetMessageSignalList().size(), source.GetMessageSignalList().size());
    VMessageAd* speed = reopened.FindMessage("Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetCanId(), 100);
    // Attributes declared for messages are found under object type 8.
    VAttrDefAd* cycle = reopened.FindAttrDef("GenMsgCycleTime", 8, -1);
    ASSERT_NE(cycle, nullptr);
    VAttrValAd* value = reopened.FindAttributeValue(*speed->GetDbID(), *cycle->GetDbID(), NoKey(), NoKey());
    ASSERT_NE(value, nullptr);
    // 20 was set for Speed and the default is 100, so the value itself was written to the file and
    // not left to the default.
    EXPECT_EQ(value->GetNumberValue(), 20);
    // The sender of Speed in the file is still Engine, which came along here; the next test covers
    // the case in which it does not.
    EXPECT_TRUE(speed->IsTransmitter(*reopened.FindNode("Engine")));
}

/// Everything but the node Engine.
class AllButEngine : public VSgbFilterAll
{
public:
    using VSgbFilterAll::VSgbFilterAll;
    using VSgbFilterAll::operator();
    // Decides by name alone, so it refuses a node called Engine in any network; other kinds get
    // the base class's answer and are accepted.
    bool operator()(const VNodeAd& node) const override { return node.GetName() != "Engine"; }
};

TEST_F(TransferTest, AMessageWhoseTransmitterStayedBehindTakesTheFirstTransmittingNodeThatCame)
{
    const VSgbFilterAll all(source);
    const AllButEngine withoutEngine(source);
    // The nodes have to be in the target before the messages, because a message looks for its
    // transmitter among the nodes that are already there.
    ASSERT_EQ(target.TransferNodes(source, withoutEngine).Type(), 0);
    // Confirms that the sender of Speed is really missing; otherwise the message would have no
    // need of a substitute.
    ASSERT_EQ(target.FindNode("Engine"), nullptr);
    ASSERT_EQ(target.TransferMessages(source, all).Type(), 0);
    // Speed is sent by Engine and, by its relations, by Engine and Dash: Dash is the one here.
    VMessageAd* speed = target.FindMessage("Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(speed->IsTransmitter(*target.FindNode("Dash")));
    // Pedal's transmitter came along and stays.
    EXPECT_TRUE(target.FindMessage("Pedal")->IsTransmitter(*target.FindNode("Brake")));
}

/// The keys of a list's adapters: (first, second) of their own and first further key.
template <typename Ad> std::set<std::pair<DB_ID, DB_ID>> KeysOf(const VSgbDataAdList<Ad>& list)
{
    // Two adapters that differ only in their second further key give the same pair and count once,
    // so this comparison suits links that are identified by two keys.
    std::set<std::pair<DB_ID, DB_ID>> keys;
    for (const Ad* adapter : list)
        keys.emplace(adapter->GetDbID()->id, adapter->GetOptID1()->id);
    return keys;
}

TEST_F(TransferTest, TablesADbcFileLacksArriveWhenBothDatabasesHaveThem)
{
    // The source: a file with the test provider's vehicle, reception and group tables over it.
    const std::string sourcePath = testing::WriteDbc(std::string(testing::kHeader) + kTransferSourceBody, "rich.dbc");
    std::map<std::string, DB_ID> ids = IdsOf(sourcePath);
    // IdsOf opens the file once and the test opens it again, which takes the next number. If IdsOf
    // reported network 5, the database opened below has network 6. Another open in between would
    // shift the number once more and the rows built from it would name the wrong network.
    ++ids["net"]; // the provider numbers networks from one counter of the process
    testing::TestTableContent rich;
    rich.writable = true;
    rich.overDbc = true;
    // Adds the vehicle with its network and with Engine as one of its ECUs; the rows added by hand
    // below extend that.
    testing::AddCar(rich, ids.at("net"), ids.at("ecu:Engine"));
    // A second ECU for the same vehicle: the first key is the vehicle's, 1, and the second the
    // ECU's. With two rows in the table, a transfer that copied just the first link would be
    // noticed.
    VVehicleControlUnit brake;
    brake.first = testing::Key(1);
    brake.second = testing::Key(ids.at("ecu:Brake"));
    rich.vehicleEcus.push_back(brake);
    // The group tables exist but start empty; the group and its links are created through the
    // database further down, which needs tables to write to.
    rich.groups = std::vector<VGroup> {};
    rich.groupObjects = std::vector<VGroupObject> {};
    VNodeRxSignal reception;
    reception.node = testing::Key(ids.at("Dash"));
    reception.message = testing::Key(ids.at("Speed"));
    reception.signal = testing::Key(ids.at("Level"));
    // This column holds a marker instead of a node's key: a base reception for which no
    // transmitters are listed.
    reception.txNode = testing::Key(VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes);
    rich.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> { reception };
    VSgbDatabase from;
    ASSERT_EQ(OpenOverDbc(from, sourcePath, rich), 0) << ::testing::PrintToString(ui.texts());
    // The create calls hand back the new adapter through their last argument. The group comes
    // first, as both the membership of Brake and the link to the network are built on it.
    VNodeGroupAd* group = nullptr;
    ASSERT_EQ(from.CreateDataAdImp(group).Type(), 0);
    VNodeGroupNodeAd* member = nullptr;
    ASSERT_EQ(from.CreateDataAdImp(*group, *from.FindNode("Brake"), member).Type(), 0);
    VNetworkNodeGroupAd* onNetwork = nullptr;
    ASSERT_EQ(from.CreateDataAdImp(*from.GetNetworkList().front(), *group, onNetwork).Type(), 0);

    // The target: an empty file with the same tables, all empty.
    const std::string targetFile = testing::WriteDbc(std::string(testing::kHeader) + "BU_:\n", "rich_target.dbc");
    testing::TestTableContent empty;
    // The target must be writable, as the transfer stores each row it takes over.
    empty.writable = true;
    empty.overDbc = true;
    // Each table that is assigned here, though empty, is present in the target. A kind whose table
    // is missing would answer with a type of 120 or more, as the vehicles do in the test above.
    empty.groups = std::vector<VGroup> {};
    empty.groupObjects = std::vector<VGroupObject> {};
    empty.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> {};
    VSgbDatabase into;
    ASSERT_EQ(OpenOverDbc(into, targetFile, empty), 0) << ::testing::PrintToString(ui.texts());
    // The target starts without nodes, so what the comparisons below find was brought by the
    // transfer.
    ASSERT_TRUE(into.GetNodeList().empty());

    const VSgbFilterAll all(from);
    const VValidationResultSet result = into.TransferFrom(from, all, all);
    EXPECT_LT(result.Type(), 120) << result.GetAllHints();
    EXPECT_EQ(NamesAndKeys(into.GetVehicleList()), NamesAndKeys(from.GetVehicleList()));
    // Links have no names, so they are compared by their pairs of keys; this also shows that both
    // ends kept their keys on the way.
    EXPECT_EQ(KeysOf(into.GetVehicleNetworkList()), KeysOf(from.GetVehicleNetworkList()));
    EXPECT_EQ(KeysOf(into.GetVehicleControlUnitList()), KeysOf(from.GetVehicleControlUnitList()));
    EXPECT_EQ(NamesAndKeys(into.GetControlUnitList()), NamesAndKeys(from.GetControlUnitList()));
    EXPECT_EQ(KeysOf(into.GetControlUnitNodeList()), KeysOf(from.GetControlUnitNodeList()));
    EXPECT_EQ(KeysOf(into.GetNetworkNodeList()), KeysOf(from.GetNetworkNodeList()));
    EXPECT_EQ(NamesAndKeys(into.GetNodeGroupList()), NamesAndKeys(from.GetNodeGroupList()));
    EXPECT_EQ(KeysOf(into.GetNodeGroupNodeList()), KeysOf(from.GetNodeGroupNodeList()));
    EXPECT_EQ(KeysOf(into.GetNetworkNodeGroupList()), KeysOf(from.GetNetworkNodeGroupList()));
    EXPECT_EQ(KeysOf(into.GetNodeRxSignalList()), KeysOf(from.GetNodeRxSignalList()));
    // Looked up with the source's key, which works because networks too arrive under the keys they
    // had.
    VNetworkAd* network = into.FindNetworkByKey(*from.GetNetworkList().front()->GetDbID());
    ASSERT_NE(network, nullptr);
    // Walks from the network to its group and on to the member Brake, so the group and both of its
    // links must have arrived and fit together.
    EXPECT_TRUE(into.IsNodeInNetworkNodeGroup(*network, *into.FindNode("Brake")));
}

// Vehicles, networks and ECUs bring their version rows along, written under their own object types.
TEST_F(TransferTest, VersionRowsComeAlongUnderTheirObjectTypes)
{
    const std::string sourcePath = testing::WriteDbc(std::string(testing::kHeader) + kTransferSourceBody, "versions.dbc");
    std::map<std::string, DB_ID> ids = IdsOf(sourcePath);
    // The version row for the network is found by its key, so the number has to be the one of the
    // coming open, one above what IdsOf saw.
    ++ids["net"]; // the provider numbers networks from one counter of the process
    testing::TestTableContent rich;
    rich.writable = true;
    rich.overDbc = true;
    testing::AddCar(rich, ids.at("net"), ids.at("ecu:Engine"));
    // Marks each row as modified with 1, which the test later reads back through IsModified.
    auto version = [](int type, DB_ID id, int number) {
        VVersioninfo v;
        v.objectType = { type, DBSTATUS_S_OK };
        v.objectId = testing::Key(id);
        v.version = { number, DBSTATUS_S_OK };
        v.modified = { 1, DBSTATUS_S_OK };
        return v;
    };
    // The vehicle with key 1 gets version 3 under type 0, the network version 7 under type 2 and
    // Engine version 2 under type 4. Three different versions make a mix-up between the kinds
    // visible.
    rich.versionInfos
        = std::vector<VVersioninfo> { version(0, 1, 3), version(2, ids.at("net"), 7), version(4, ids.at("ecu:Engine"), 2) };
    VSgbDatabase from;
    ASSERT_EQ(OpenOverDbc(from, sourcePath, rich), 0) << ::testing::PrintToString(ui.texts());

    const std::string targetFile = testing::WriteDbc(std::string(testing::kHeader) + "BU_:\n", "versions_target.dbc");
    testing::TestTableContent empty;
    empty.writable = true;
    empty.overDbc = true;
    empty.versionInfos = std::vector<VVersioninfo> {};
    VSgbDatabase into;
    ASSERT_EQ(OpenOverDbc(into, targetFile, empty), 0) << ::testing::PrintToString(ui.texts());
    // An empty version table was assigned above; if the database did not see it, the transfer
    // would have nowhere to put the rows.
    ASSERT_TRUE(into.HasVersionInfoTable());

    const VSgbFilterAll all(from);
    const VValidationResultSet result = into.TransferFrom(from, all, all);
    EXPECT_LT(result.Type(), 120) << result.GetAllHints();
    VVehicleAd* car = into.FindVehicleByKey(*from.GetVehicleList().front()->GetDbID());
    VNetworkAd* network = into.FindNetworkByKey(*from.GetNetworkList().front()->GetDbID());
    VControlUnitAd* engine = into.FindControlUnit("Engine");
    ASSERT_TRUE(car && network && engine);
    struct Case
    {
        const char* name;
        // The three kinds share this base for their version data, which lets one loop check them
        // all.
        VSgbVersionInfoMixin* object;
        int type;
        const VSgbKey* key;
        int version;
    };
    for (const Case& c : { Case { "car", car, 0, car->GetDbID(), 3 }, Case { "network", network, 2, network->GetDbID(), 7 },
             Case { "engine", engine, 4, engine->GetDbID(), 2 } }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.object->GetVersion(), c.version);
        EXPECT_TRUE(c.object->IsModified());
        // Besides the values held in memory, the row itself has to be found in the table under the
        // object's type and key.
        EXPECT_EQ(c.object->FindRow(c.type, c.key->id, c.key->status), platform::com::S_OK);
    }
    // the table holds one row per transferred vehicle, network and ECU, none under another type
    VSgbVersionInfoRowset* rows = into.GetVersionInfoRowset();
    ASSERT_NE(rows, nullptr);
    // The rowset may have been moved by the lookups above, so reading starts again from the first
    // row.
    ASSERT_EQ(rows->MoveFirst(), platform::com::S_OK);
    std::set<std::pair<int, DB_ID>> stored;
    VVersionInfoRow row;
    // Ends at the first read that does not return S_OK, which is how the end of the rows shows.
    while (rows->ReadNext(row) == platform::com::S_OK)
        stored.emplace(row.objectType, row.objectId);
    std::set<std::pair<int, DB_ID>> expected { { 0, car->GetDbID()->id }, { 2, network->GetDbID()->id } };
    // Each ECU is expected to have a row, not just Engine. With the ECUs of Engine, Brake and Dash
    // that makes 1 vehicle, 1 network and 3 ECUs, so 5, although the source's content listed 3
    // rows.
    for (VControlUnitAd* unit : into.GetControlUnitList())
        expected.emplace(4, unit->GetDbID()->id);
    EXPECT_EQ(expected.size(), 5u);
    // Equal sets rule out a missing row as well as an extra one, for instance the network's key
    // stored under type 4.
    EXPECT_EQ(stored, expected);
}

// A node's direct reception comes over only where both filters take it.
TEST_F(TransferTest, DirectReceptionsComeOnlyWhereBothFiltersTakeThem)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kTransferSourceBody, "direct_rx.dbc");
    const std::map<std::string, DB_ID> ids = IdsOf(path);
    testing::TestTableContent with;
    with.writable = true;
    // The link names its node first and its signal second: Dash receives Level.
    VNodeSig rx;
    rx.first = testing::Key(ids.at("Dash"));
    rx.second = testing::Key(ids.at("Level"));
    with.nodeRxSignals = { rx };
    VSgbDatabase from;
    ASSERT_EQ(OpenOverDbc(from, path, with), 0) << ::testing::PrintToString(ui.texts());
    ASSERT_EQ(from.GetNodeRxSigList().size(), 1u);
    // The target is written from the same text as the source, so the node and the signal are there
    // already and the link is all that is missing.
    const std::string targetFile
        = testing::WriteDbc(std::string(testing::kHeader) + kTransferSourceBody, "direct_rx_target.dbc");
    std::map<std::string, DB_ID> targetIds = IdsOf(targetFile);
    // The network's number differs with each open, so it is taken out of both maps; the other keys
    // have to agree.
    targetIds.erase("net"); // the provider numbers networks from one counter of the process
    std::map<std::string, DB_ID> sourceIds = ids;
    sourceIds.erase("net");
    // The link is copied by its keys, so Dash and Level need the same keys on both sides for it to
    // mean the same thing in the target.
    ASSERT_EQ(targetIds, sourceIds) << "the same objects under the same keys";
    testing::TestTableContent empty;
    empty.writable = true;
    VSgbDatabase into;
    ASSERT_EQ(OpenOverDbc(into, targetFile, empty), 0) << ::testing::PrintToString(ui.texts());
    ASSERT_TRUE(into.GetNodeRxSigList().empty());
    const VSgbFilterAll all(from);
    const VSgbFilterNone none(from);
    // Both one-sided calls are expected to give exactly 0: a link that a filter refuses is passed
    // over without a hint.
    EXPECT_EQ(into.TransferNodeRxSigs(from, all, none).Type(), 0);
    EXPECT_EQ(into.TransferNodeRxSigs(from, none, all).Type(), 0);
    EXPECT_TRUE(into.GetNodeRxSigList().empty());
    EXPECT_LT(into.TransferNodeRxSigs(from, all, all).Type(), 120);
    EXPECT_EQ(into.GetNodeRxSigList().size(), 1u);
}

// The values of a direct reception (33) or transmission (34) land on the target's message signal of
// that signal, each only from the definitions of its own link kind.
TEST_F(TransferTest, DirectSignalLinksBringTheValuesOfTheirOwnKind)
{
    std::string body = kTransferSourceBody;
    // Adds two relation attributes to a copy of the text. The definition goes in before the first
    // default and its default before the first value, so the sections keep the order definitions,
    // defaults, values in both rounds.
    for (const char* definition : { "OnRx", "OnTx" }) {
        body.insert(body.find("BA_DEF_DEF_"), std::string("BA_DEF_REL_ BU_SG_REL_ \"") + definition + "\" INT 0 50;\n");
        body.insert(body.find("BA_ "), std::string("BA_DEF_DEF_REL_ \"") + definition + "\" 0;\n");
    }
    // Opens one database from the changed text, with or without the two links. It returns nothing
    // because the ASSERT macros leave the function with a plain return.
    const auto open = [&](VSgbDatabase& database, const char* name, bool links) {
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + body, name);
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.writable = true;
        content.overDbc = true;
        if (links) {
            VNodeSig link;
            link.first = testing::Key(ids.at("Dash"));
            link.second = testing::Key(ids.at("Level"));
            // One node and signal pair is used for both directions, so the reception and the
            // transmission have the same keys and differ in their kind alone.
            content.nodeRxSignals = { link };
            content.nodeTxSignals = { link };
        }
        ASSERT_EQ(OpenOverDbc(database, path, content), 0) << ::testing::PrintToString(ui.texts());
        // The text declares both attributes as the same relation kind; changing the type in the
        // row held in memory turns OnRx into one for receptions and OnTx into one for
        // transmissions. It is done for both databases, as each side looks at its own definitions.
        database.FindAttrDef("OnRx")->GetRow().objectType.value = 33;
        database.FindAttrDef("OnTx")->GetRow().objectType.value = 34;
    };
    VSgbDatabase from;
    VSgbDatabase into;
    open(from, "direct_values.dbc", true);
    open(into, "direct_values_target.dbc", false);
    ASSERT_EQ(from.GetNodeRxSigList().size(), 1u);
    ASSERT_EQ(from.GetNodeTxSigList().size(), 1u);
    VDataAdRoot* rx = from.GetNodeRxSigList().front();
    VDataAdRoot* tx = from.GetNodeTxSigList().front();
    // Different numbers, 11 and 22, tell the two values apart even though the links they belong to
    // have the same keys.
    const struct
    {
        const char* definition;
        VDataAdRoot* link;
        int number;
    } values[] = { { "OnRx", rx, 11 }, { "OnTx", tx, 22 } };
    for (const auto& v : values) {
        VAttrValAd* made = nullptr;
        // The value is stored under the link's own key and its two further keys, the same three
        // that the lookup at the end uses.
        ASSERT_EQ(from.CreateDataAdImp(*v.link->GetDbID(), *from.FindAttrDef(v.definition)->GetDbID(), v.number, "",
                      made, *v.link->GetOptID1(), *v.link->GetOptID2())
                      .Type(),
            0);
    }
    // The source's keys find the mapping in the target because both files have the same text and
    // so the same keys for messages and signals.
    VMessageSignalAd* level = into.FindItem(*from.FindMessage("Speed")->GetDbID(), *from.FindSignal("Level")->GetDbID());
    ASSERT_NE(level, nullptr);
    const std::size_t before = into.GetAttrValList().size();
    // Copies the reception's value alone. A growth by 2 here would mean that the value of OnTx had
    // come along, which the equal keys would allow if the definition's type were not looked at.
    EXPECT_EQ(into.CopyAttrValuesOfNodeRxSig(from, *from.GetNodeRxSigList().front(), *level).Type(), 0);
    EXPECT_EQ(into.GetAttrValList().size(), before + 1);
    EXPECT_EQ(into.CopyAttrValuesOfNodeTxSig(from, *from.GetNodeTxSigList().front(), *level).Type(), 0);
    EXPECT_EQ(into.GetAttrValList().size(), before + 2);
    for (const auto& v : values) {
        SCOPED_TRACE(v.definition);
        // The lookup is done with the source link's keys in the target, each time through the
        // definition of the link's own kind.
        const VAttrValAd* value = into.FindAttributeValue(*v.link->GetDbID(),
            *into.FindAttrDef(v.definition)->GetDbID(), *v.link->GetOptID1(), *v.link->GetOptID2());
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetNumberValue(), v.number);
    }
}

// A node's direct transmissions come over with none of the values of its sent messages, even where a
// message and the signal share a key.
TEST_F(TransferTest, DirectTransmissionsComeOverWithoutTheValuesOfSentMessages)
{
    // Each message has one signal, so messages and signals are numbered in step: the first signal
    // gets the same key as the first message, the second the same as the second. The test needs
    // this overlap.
    constexpr char kLinks[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N1
 SG_ S2 : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_REL_ BU_BO_REL_ "TxMode" STRING ;
BA_DEF_DEF_REL_ "TxMode" "none";
)";
    // The values are added to the source's file alone. The target gets the same objects and the
    // same definition without any value.
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kLinks
            + "BA_REL_ \"TxMode\" BU_BO_REL_ N1 100 \"cyclic\";\nBA_REL_ \"TxMode\" BU_BO_REL_ N1 200 \"event\";\n",
        "direct_tx.dbc");
    const std::map<std::string, DB_ID> ids = IdsOf(path);
    // With equal keys the pair of N1 and M1, which has the value "cyclic", looks just like the
    // pair of N1 and S1. A search for values by keys without regard to the object type would give
    // the transmission of S1 the value of the message.
    ASSERT_EQ(ids.at("S1"), ids.at("M1")) << "the case needs a signal under its message's key";
    ASSERT_EQ(ids.at("S2"), ids.at("M2"));
    testing::TestTableContent with;
    with.writable = true;
    // Lets N1 transmit both signals directly, so there is one link over each of the two shared
    // keys.
    for (const char* signal : { "S1", "S2" }) {
        VNodeSig tx;
        tx.first = testing::Key(ids.at("N1"));
        tx.second = testing::Key(ids.at(signal));
        with.nodeTxSignals.push_back(tx);
    }
    VSgbDatabase from;
    ASSERT_EQ(OpenOverDbc(from, path, with), 0) << ::testing::PrintToString(ui.texts());
    ASSERT_EQ(from.GetNodeTxSigList().size(), 2u);
    // The values "cyclic" and "event", which belong to the messages that N1 sends.
    ASSERT_EQ(from.GetAttrValList().size(), 2u);
    const std::string targetFile = testing::WriteDbc(std::string(testing::kHeader) + kLinks, "direct_tx_target.dbc");
    testing::TestTableContent empty;
    empty.writable = true;
    VSgbDatabase into;
    ASSERT_EQ(OpenOverDbc(into, targetFile, empty), 0) << ::testing::PrintToString(ui.texts());
    ASSERT_TRUE(into.GetNodeTxSigList().empty());
    // The definition is present in the target, so a value that does not arrive cannot be explained
    // by a missing definition.
    ASSERT_NE(into.FindAttrDefByKey(*from.GetAttrDefList().front()->GetDbID()), nullptr);
    const std::size_t values = into.GetAttrValList().size();
    const VSgbFilterAll all(from);
    const VValidationResultSet result = into.TransferNodeTxSigs(from, all, all);
    // The result has to be 0, without so much as a hint about the values that were not taken.
    EXPECT_EQ(result.Type(), 0) << result.GetAllHints();
    EXPECT_EQ(into.GetNodeTxSigList().size(), 2u);
    EXPECT_EQ(into.GetAttrValList().size(), values);
    for (VNodeTxSigAd* link : into.GetNodeTxSigList()) {
        SCOPED_TRACE(link->GetOptID1()->id);
        // The link may list the attribute's definition, but there must be no value behind it, so
        // the adapter of the value is null for each entry.
        for (const VSgbAttribute& attribute : link->GetAttributeList())
            EXPECT_EQ(attribute.GetAttrValAd(), nullptr) << attribute.GetAttrDefAd()->GetName();
    }
}

// An ECU's place in a vehicle that did not come over first stops the transfer with the one-key
// warning naming both tables and the vehicle's key.
TEST_F(TransferTest, AVehicleEcuWithoutItsVehicleStopsWithTheForeignKeyWarning)
{
    const std::string path
        = testing::WriteDbc(std::string(testing::kHeader) + kTransferSourceBody, "vehicle_ecu_source.dbc");
    std::map<std::string, DB_ID> ids = IdsOf(path);
    // The row that ties the vehicle to its network uses this key, so it has to be the number that
    // the open below receives.
    ++ids["net"]; // the provider numbers networks from one counter of the process
    testing::TestTableContent car;
    car.writable = true;
    testing::AddCar(car, ids.at("net"), ids.at("ecu:Engine"));
    VSgbDatabase from;
    ASSERT_EQ(OpenOverDbc(from, path, car), 0) << ::testing::PrintToString(ui.texts());
    ASSERT_EQ(from.GetVehicleControlUnitList().size(), 1u);
    // The target has the same ECUs as the source but no vehicle, so of the two ends of the link
    // just the vehicle's is missing.
    const std::string targetFile
        = testing::WriteDbc(std::string(testing::kHeader) + kTransferSourceBody, "vehicle_ecu_target.dbc");
    testing::TestTableContent empty;
    empty.writable = true;
    VSgbDatabase into;
    ASSERT_EQ(OpenOverDbc(into, targetFile, empty), 0) << ::testing::PrintToString(ui.texts());
    ASSERT_TRUE(into.GetVehicleList().empty());
    const VSgbFilterAll all(from);
    // Drops the texts shown while the databases were opened, so that the first text read
    // afterwards belongs to the transfer.
    ui.clear();
    // The transfer ends in an exception here instead of returning a result, so there is no type to
    // compare.
    EXPECT_THROW(into.TransferVehicleControlUnits(from, all), VSgbAssertException);
    const std::vector<std::string> texts = ui.texts();
    ASSERT_FALSE(texts.empty());
    const std::string warning = "A foreign key was violated. The table 'Sgb_Vehicle_ECU' references the "
                                "table 'Sgb_Vehicle' with the database ID '1'";
    // A search backwards from position 0 can match at the very start alone, so this checks the
    // beginning of the text and leaves open what follows it. The '1' is the key of the vehicle
    // that the link names.
    EXPECT_EQ(texts.front().rfind(warning, 0), 0u) << texts.front();
    // The warning comes before anything is stored: the link must not stay in the target without
    // its vehicle.
    EXPECT_TRUE(into.GetVehicleControlUnitList().empty());
}

// An ECU group comes over only where both filters take it.
TEST_F(TransferTest, EcuGroupsComeOnlyWhereBothFiltersTakeThem)
{
    VSgbDatabase from;
    // Type 4 makes Units a group of ECUs. The fill function has no use for the keys here, since a
    // group without members refers to no object.
    ASSERT_EQ(OpenWithGroups(from, "ecu_groups.dbc", [](auto& c, const auto&) { c.groups = std::vector { UnitsGroup(4) }; }), 0)
        << ::testing::PrintToString(ui.texts());
    ASSERT_EQ(from.GetControlUnitGroupList().size(), 1u);
    VSgbDatabase into;
    // The target has a group table with no rows, so the group can be stored there once both
    // filters accept it.
    ASSERT_EQ(OpenWithGroups(into, "ecu_groups_target.dbc", [](auto& c, const auto&) { c.groups = std::vector<VGroup> {}; }), 0)
        << ::testing::PrintToString(ui.texts());
    ASSERT_TRUE(into.GetControlUnitGroupList().empty());
    ExpectOnlyBothFiltersTake(
        from, [&](const VSgbFilter& a, const VSgbFilter& b) { return into.TransferControlUnitGroups(from, a, b); },
        [&] { return into.GetControlUnitGroupList().size(); });
    // Fatal, because the next line reads the first element of the list.
    ASSERT_EQ(into.GetControlUnitGroupList().size(), 1u);
    EXPECT_EQ(into.GetControlUnitGroupList().front()->GetName(), "Units");
}

// A vehicle's ECU group comes over only where both filters take it.
TEST_F(TransferTest, VehicleEcuGroupsComeOnlyWhereBothFiltersTakeThem)
{
    // Both databases get the vehicle and the group; the flag decides about the link between them.
    // The target thus has both ends in place, and the link is all that the transfer can add.
    const auto open = [&](VSgbDatabase& database, const char* name, bool linked) {
        return OpenWithGroups(database, name, [linked](auto& c, const auto&) {
            c.vehicles = testing::OneCarVehicles();
            c.groups = std::vector { UnitsGroup(4) };
            if (linked)
                c.groupObjects = std::vector { GroupLink(0, 1, 29, 70) };
        });
    };
    VSgbDatabase from;
    VSgbDatabase into;
    // A fatal check inside the helper leaves the helper alone, so this macro is needed to end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(TransferTheOneLinkedRow(from, into, open, "vehicle_groups",
        [](VSgbDatabase& to, VSgbDatabase& of, const VSgbFilter& a, const VSgbFilter& b) { return to.TransferVehicleControlUnitGroups(of, a, b); },
        [](VSgbDatabase& d) { return d.GetVehicleControlUnitGroupList().size(); }));
}

// An ECU group's member comes over only where both filters take it.
TEST_F(TransferTest, EcuGroupMembersComeOnlyWhereBothFiltersTakeThem)
{
    // The group exists on both sides. The member is Brake, whose key is read from the file, placed
    // as type 4 under the group with type 29 and key 70.
    const auto open = [&](VSgbDatabase& database, const char* name, bool linked) {
        return OpenWithGroups(database, name, [linked](auto& c, const auto& ids) {
            c.groups = std::vector { UnitsGroup(4) };
            if (linked)
                c.groupObjects = std::vector { GroupLink(29, 70, 4, ids.at("ecu:Brake")) };
        });
    };
    VSgbDatabase from;
    VSgbDatabase into;
    ASSERT_NO_FATAL_FAILURE(TransferTheOneLinkedRow(from, into, open, "ecu_members",
        [](VSgbDatabase& to, VSgbDatabase& of, const VSgbFilter& a, const VSgbFilter& b) { return to.TransferControlUnitGroupControlUnits(of, a, b); },
        [](VSgbDatabase& d) { return d.GetControlUnitGroupControlUnitList().size(); }));
}

// A signal group's member (a signal in its message) comes over only where both filters take it.
TEST_F(TransferTest, SignalGroupMembersComeOnlyWhereBothFiltersTakeThem)
{
    const auto open = [&](VSgbDatabase& database, const char* name, bool linked) {
        return OpenWithGroups(database, name, [linked](auto& c, const auto& ids) {
            // Type 9 makes this a group of signals within messages, and its members hang under
            // parent type 17 instead of 29.
            c.groups = std::vector { UnitsGroup(9) };
            if (!linked)
                return;
            // A signal within a message takes two keys: the first object key holds the message
            // Pedal and the second, set on the next line, the signal Pressure.
            VGroupObject member = GroupLink(17, 70, 9, ids.at("Pedal"));
            member.objectDbId2 = testing::Key(ids.at("Pressure"));
            c.groupObjects = std::vector { member };
        });
    };
    VSgbDatabase from;
    VSgbDatabase into;
    ASSERT_NO_FATAL_FAILURE(TransferTheOneLinkedRow(from, into, open, "signal_group_members",
        [](VSgbDatabase& to, VSgbDatabase& of, const VSgbFilter& a, const VSgbFilter& b) { return to.TransferSignalGroupSignals(of, a, b); },
        [](VSgbDatabase& d) { return d.GetSignalGroupSignalList().size(); }));
    // The helper has made sure of one row, so the front can be read. Both names are checked, since
    // the member is right only if the message and the signal each came from the proper key column.
    const VMessageSignalAd& member = into.GetSignalGroupSignalList().front()->GetMessageSignalAd();
    EXPECT_EQ(member.GetMessageAd().GetName(), "Pedal");
    EXPECT_EQ(member.GetSignalAd().GetName(), "Pressure");
}

// A packet's member link comes over only where both filters take it.
TEST_F(TransferTest, SubsignalLinksComeOnlyWhereBothFiltersTakeThem)
{
    // Parent and object are both signals, type 10: Level is placed inside Pressure at bit offset
    // 2. No group is involved, so the group table is not filled.
    const auto open = [&](VSgbDatabase& database, const char* name, bool linked) {
        return OpenWithGroups(database, name, [linked](auto& c, const auto& ids) {
            if (linked)
                c.groupObjects = std::vector { GroupLink(10, ids.at("Pressure"), 10, ids.at("Level"), 2) };
        });
    };
    VSgbDatabase from;
    VSgbDatabase into;
    ASSERT_NO_FATAL_FAILURE(TransferTheOneLinkedRow(from, into, open, "subsignals",
        [](VSgbDatabase& to, VSgbDatabase& of, const VSgbFilter& a, const VSgbFilter& b) { return to.TransferSignalSubsignals(of, a, b); },
        [](VSgbDatabase& d) { return d.GetSignalSubsignalList().size(); }));
    EXPECT_EQ(into.GetSignalSubsignalList().front()->GetSignalAd().GetName(), "Level");
    // The offset comes from the value column of the link's row, so this shows that the row was
    // copied with its value and not just with its keys.
    EXPECT_EQ(into.GetSignalSubsignalList().front()->GetBitOffset(), 2);
}

// An ECU's use of a variable comes over with its attribute values.
TEST_F(TransferTest, AnEcusUseOfAVariableBringsItsValues)
{
    VSgbDatabase from;
    // The variable names Engine as its user, which gives the ECU one use of it. The attribute is
    // set to 5 on that use, with a default of 0.
    ASSERT_EQ(OpenDbc(from,
                  "BU_: Engine\nEV_ EnvInt: 0 [0|100] \"\" 0 1 DUMMY_NODE_KORVID0 Engine;\n"
                  "BA_DEF_REL_ BU_EV_REL_ \"Use\" INT 0 9;\nBA_DEF_DEF_REL_ \"Use\" 0;\n"
                  "BA_REL_ \"Use\" BU_EV_REL_ Engine EnvInt 5;\n",
                  "uses_source.dbc"),
        0)
        << ::testing::PrintToString(ui.texts());
    ASSERT_EQ(from.GetControlUnitEnvVarList().size(), 1u);
    const VSgbFilterAll all(from);
    EXPECT_LT(target.TransferFrom(from, all, all).Type(), 120);
    ASSERT_EQ(target.GetControlUnitEnvVarList().size(), 1u);
    // Attributes on the use of a variable by an ECU are found under object type 21.
    VAttrDefAd* use = target.FindAttrDef("Use", 21, -1);
    ASSERT_NE(use, nullptr);
    const VControlUnitEnvVarAd& copied = *target.GetControlUnitEnvVarList().front();
    // The use is a link, so its value is stored under both keys; with NoKey in place of the first
    // further key the value would not be addressed.
    VAttrValAd* value = target.FindAttributeValue(*copied.GetDbID(), *use->GetDbID(), *copied.GetOptID1(), NoKey());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetNumberValue(), 5);
}

TEST_F(TransferTest, ABaseReceptionWhoseTransmittersStayedBehindIsMarkedWithoutThem)
{
    // Dash receives Level from Engine: a base object marked for transmitters and its sub-object.
    const std::string sourcePath = testing::WriteDbc(std::string(testing::kHeader) + kTransferSourceBody, "rx.dbc");
    const std::map<std::string, DB_ID> ids = IdsOf(sourcePath);
    testing::TestTableContent content;
    content.writable = true;
    content.overDbc = true;
    // The base reception has a marker where a transmitter's key would stand, here the one saying
    // that transmitters are listed.
    VNodeRxSignal base;
    base.node = testing::Key(ids.at("Dash"));
    base.message = testing::Key(ids.at("Speed"));
    base.signal = testing::Key(ids.at("Level"));
    base.txNode = testing::Key(VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes);
    // A copy of the base that differs in one column: the transmitter is now the real node Engine.
    // Node, message and signal have to stay equal, as they tie the two rows together.
    VNodeRxSignal fromEngine = base;
    fromEngine.txNode = testing::Key(ids.at("Engine"));
    content.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> { base, fromEngine };
    VSgbDatabase from;
    ASSERT_EQ(OpenOverDbc(from, sourcePath, content), 0) << ::testing::PrintToString(ui.texts());
    // The two rows end up in different lists: the one with a real transmitter among the
    // sub-objects, the base in the reception list.
    ASSERT_EQ(from.GetNodeRxSignalSubObjList().size(), 1u);

    struct Case
    {
        const char* name;
        bool withEngine;
        // The value expected in the transmitter column of the target's base reception, which is a
        // marker in both cases.
        DB_ID marker;
        std::size_t subObjects;
    };
    const std::vector<Case> cases = {
        { "transmitter transferred", true, VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes, 1 },
        // The sub-object's transmitter did not come along: it is passed over and its base corrected.
        { "transmitter left behind", false, VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes, 0 },
    };
    const VSgbFilterAll all(from);
    const AllButEngine withoutEngine(from);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file for each case, named by its flag, so that the second case does not start from the
        // first one's target.
        const std::string targetFile = testing::WriteDbc(
            std::string(testing::kHeader) + "BU_:\n", std::string("rx_target_") + (c.withEngine ? "1" : "0") + ".dbc");
        testing::TestTableContent empty;
        empty.writable = true;
        empty.overDbc = true;
        empty.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> {};
        VSgbDatabase into;
        ASSERT_EQ(OpenOverDbc(into, targetFile, empty), 0) << ::testing::PrintToString(ui.texts());
        // The cast gives both branches a common type; without it the two filter classes have
        // nothing the conditional could choose.
        const VSgbFilter& nodes = c.withEngine ? static_cast<const VSgbFilter&>(all) : withoutEngine;
        // The order follows the references: a mapping needs its message and signal, and a
        // reception needs its node and mapping. Calling them one by one lets the node filter
        // differ from the others.
        ASSERT_EQ(into.TransferNodes(from, nodes).Type(), 0);
        ASSERT_EQ(into.TransferSignals(from, all, all).Type(), 0);
        ASSERT_EQ(into.TransferMessages(from, all).Type(), 0);
        ASSERT_EQ(into.TransferMessageSignals(from, all, all).Type(), 0);
        // Passing over a sub-object without its transmitter is no failure, so 0 is expected in
        // both cases.
        ASSERT_EQ(into.TransferNodeRxSignals(from, all, all).Type(), 0);
        EXPECT_EQ(into.GetNodeRxSignalSubObjList().size(), c.subObjects);
        // The base reception arrives either way; what depends on Engine is its marker and its
        // sub-object.
        ASSERT_EQ(into.GetNodeRxSignalList().size(), 1u);
        const VNodeRxSignalAd* received = into.GetNodeRxSignalList().front();
        // Leaving the marker for listed transmitters in the second case would promise sub-objects
        // that the target does not have.
        EXPECT_EQ(received->GetTxNodeDbID().id, c.marker);
        EXPECT_EQ(received->GetNodeKey().id, ids.at("Dash"));
    }
}

// An extended multiplexing row comes over only where both filters take it.
TEST_F(TransferTest, ExtendedMultiplexRowsNeedBothFilters)
{
    // A chain of two steps: Switch selects Second at value 1, and Second, itself a multiplexor,
    // selects Payload at value 2. Each step has its own SG_MUL_VAL_ line, hence two rows.
    constexpr char kExtended[] = R"(BU_: N1 N2
BO_ 300 Mux: 8 N1
 SG_ Switch M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Second m1M : 8|8@1+ (1,0) [0|255] "" N2
 SG_ Payload m2 : 16|8@1+ (1,0) [0|255] "" N2
SG_MUL_VAL_ 300 Second Switch 1-1;
SG_MUL_VAL_ 300 Payload Second 2-2;
)";
    VSgbDatabase from;
    ASSERT_EQ(OpenDbc(from, kExtended, "extended_source.dbc"), 0) << ::testing::PrintToString(ui.texts());
    ASSERT_EQ(from.GetMultiplexExtList().size(), 2u);
    const VSgbFilterAll all(from);
    const VSgbFilterNone none(from);
    // Nodes, signals, messages and mappings go first, since the multiplexing rows refer to signals
    // in their messages.
    ASSERT_LT(target.TransferNodes(from, all).Type(), 120);
    ASSERT_LT(target.TransferSignals(from, all, all).Type(), 120);
    ASSERT_LT(target.TransferMessages(from, all).Type(), 120);
    ASSERT_LT(target.TransferMessageSignals(from, all, all).Type(), 120);
    // Counted after the preparing transfers, so that rows already present at this point are not
    // credited to the calls below.
    const std::size_t rows = target.GetMultiplexExtList().size();
    EXPECT_EQ(target.TransferMultiplexExts(from, all, none).Type(), 0);
    EXPECT_EQ(target.TransferMultiplexExts(from, none, all).Type(), 0);
    EXPECT_EQ(target.GetMultiplexExtList().size(), rows);
    EXPECT_LT(target.TransferMultiplexExts(from, all, all).Type(), 120);
    // Both steps of the chain arrive in one call.
    EXPECT_EQ(target.GetMultiplexExtList().size(), rows + 2);
}

// The attribute values of a packet member's virtual reception and of its virtual message signal come
// over only where both filters take the object.
TEST_F(TransferTest, VirtualReceptionValuesComeOnlyWhereBothFiltersTakeThem)
{
    // Part and Carrier sit in different messages. Once Part is made a member of Carrier, it also
    // travels in M2, where the file has no mapping for it; that is where the virtual objects come
    // from.
    constexpr char kPacket[] = "BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ Part : 0|4@1+ (1,0) [0|15] \"\" N2\n"
                               "BO_ 200 M2: 8 N1\n SG_ Carrier : 12|16@1+ (1,0) [0|65535] \"\" N2\n";
    struct Case
    {
        const char* name;
        int objectType;
        // Chooses between the two ways of creating the value: through the database's create calls,
        // or by placing the rows in the lists directly.
        bool fileKeepsTheValue;
        // Returns a reference to an object that stays in the database's list, so the caller must
        // not use it beyond the life of that database.
        std::function<const VDataAdRoot&(VSgbDatabase&)> object;
        std::function<VValidationResultSet(VSgbDatabase&, VSgbDatabase&, const VSgbFilter&, const VSgbFilter&)> transfer;
    };
    // The explicit return type of these lambdas matters: a deduced one would drop the reference
    // and try to return a copy.
    const Case cases[] = {
        { "reception", 7, true, [](VSgbDatabase& d) -> const VDataAdRoot& { return *d.GetVirtNodeRxSignalList().front(); },
            [](VSgbDatabase& into, VSgbDatabase& from, const VSgbFilter& a, const VSgbFilter& b) {
                return into.TransferVirtNodeRxSignalAttributes(from, a, b);
            } },
        { "message signal", 9, false,
            [](VSgbDatabase& d) -> const VDataAdRoot& { return *d.GetVirtMessageSignalList().front(); },
            [](VSgbDatabase& into, VSgbDatabase& from, const VSgbFilter& a, const VSgbFilter& b) {
                return into.TransferVirtMessageSignalAttributes(from, a, b);
            } },
    };
    // Numbers the files, so each case works with its own source and target.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        VSgbDatabase from;
        ASSERT_EQ(OpenDbc(from, kPacket, "virtual_source" + std::to_string(round) + ".dbc"), 0)
            << ::testing::PrintToString(ui.texts());
        VSignalAd& packet = *from.FindSignal("Carrier");
        VSignal row = packet.GetRow();
        // Carrier is given value type 8 before the member is created, so that it is a packet by
        // the time Part is put into it.
        row.valuetype.Set(8, DBSTATUS_S_OK);
        packet.SetRow(row);
        VSignalSubsignalAd* member = nullptr;
        // Part is placed at bit offset 0 of Carrier.
        ASSERT_LT(from.CreateDataAdImp(packet, *from.FindSignal("Part"), 0, member).Type(), 120);
        // The virtual objects are added by hand after the link exists, because both calls work
        // from the member's link. One of each is expected: the member in M2 and its reception
        // there.
        from.AddVirtMessageSignalsOfSubsignal(*member);
        from.AddVirtNodeRxSignalsOfSubsignal(*member);
        ASSERT_EQ(from.GetVirtMessageSignalList().size(), 1u);
        ASSERT_EQ(from.GetVirtNodeRxSignalList().size(), 1u);
        const VDataAdRoot& virt = c.object(from);
        VAttrDefAd* level = nullptr;
        if (c.fileKeepsTheValue) {
            ASSERT_EQ(from.CreateDataAdImp(level, c.objectType).Type(), 0);
            VAttrValAd* made = nullptr;
            // The value is stored under all three keys of the virtual object; the same three are
            // used to look it up in the target.
            ASSERT_EQ(from.CreateDataAdImp(*virt.GetDbID(), *level->GetDbID(), 0, "", made, *virt.GetOptID1(),
                          *virt.GetOptID2())
                          .Type(),
                0)
                << ::testing::PrintToString(ui.texts());
        } else {
            // A file defines no attributes of message signals: the definition and the member's value
            // go into the lists alone.
            VAttrDef definition;
            // The key is chosen freely, but no other definition in the source may have it, since
            // definitions are found by key.
            definition.dbId = testing::Key(9300);
            definition.name.Set("Level", DBSTATUS_S_OK);
            definition.objectType = { c.objectType, DBSTATUS_S_OK };
            definition.valueType = { 0, DBSTATUS_S_OK };
            // The definition gets no row behind it, hence the null pointer, and is made known to
            // the source by adding it to the list on the next line.
            level = new VAttrDefAd(definition, nullptr, from);
            from.GetAttrDefList().AddDataAd(*level);
            VAttrVal value;
            // The three object keys and the definition's key are what tie this value to the
            // virtual object, so they are copied from it rather than written out.
            value.objectId = *virt.GetDbID();
            value.attributeDefinition = *level->GetDbID();
            value.numValue = { 3, DBSTATUS_S_OK };
            value.stringValue.Set("", DBSTATUS_S_OK);
            value.optObjectId1 = *virt.GetOptID1();
            value.optObjectId2 = *virt.GetOptID2();
            auto* made = new VAttrValAd(value, *level, nullptr, from);
            from.GetAttrValList().AddDataAd(*made);
            // The value has to be known in two places, the database's list and its definition; the
            // list alone would leave the definition without it.
            level->AddValue(*made);
        }

        VSgbDatabase into;
        ASSERT_EQ(OpenDbc(into, kPacket, "virtual_target" + std::to_string(round) + ".dbc"), 0)
            << ::testing::PrintToString(ui.texts());
        const VSgbFilterAll all(from);
        const VSgbFilterNone none(from);
        // The definitions go first, as a value can be stored in the target only under a definition
        // that is there.
        ASSERT_LT(into.TransferAttrDefs(from, all).Type(), 120);
        const std::size_t values = into.GetAttrValList().size();
        EXPECT_EQ(c.transfer(into, from, all, none).Type(), 0);
        EXPECT_EQ(c.transfer(into, from, none, all).Type(), 0);
        EXPECT_EQ(into.GetAttrValList().size(), values);
        EXPECT_LT(c.transfer(into, from, all, all).Type(), 120) << ::testing::PrintToString(ui.texts());
        // The target was opened from the plain text and never received the link between Part and
        // Carrier, so the value arrives although the target has no virtual object for it.
        EXPECT_EQ(into.GetAttrValList().size(), values + 1);
        EXPECT_NE(into.FindAttributeValue(*virt.GetDbID(), *level->GetDbID(), *virt.GetOptID1(), *virt.GetOptID2()),
            nullptr)
            << "under the member's keys";
    }
}

TEST_F(TransferTest, ValueTableLinksComeAlongForTheObjectTypesAsked)
{
    // One signal and one variable, each with its own value texts, give one link of each object
    // type.
    constexpr char kLinks[] = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" Korvid__XXX
EV_ Mode: 0 [0|1] "" 0 1 DUMMY_NODE_KORVID1 N1;
VAL_ 100 A 1 "on" 0 "off" ;
VAL_ Mode 1 "day" 0 "night" ;
)";
    VSgbDatabase from;
    ASSERT_EQ(OpenDbc(from, kLinks, "links.dbc"), 0) << ::testing::PrintToString(ui.texts());
    std::size_t signalLinks = 0;
    std::size_t variableLinks = 0;
    // Type 10 is counted as a signal's link and anything else as a variable's, which is enough for
    // a text with just these two.
    for (const VObjectValueTableAd* link : from.GetObjectValueTableList())
        ++(link->GetRow().objectType.value == 10 ? signalLinks : variableLinks);
    ASSERT_EQ(signalLinks, 1u);
    ASSERT_EQ(variableLinks, 1u);
    const VSgbFilterAll all(from);
    // The links join an object to a value table, so variables, tables and signals are all in place
    // before the links are asked for.
    ASSERT_LT(target.TransferEnvVars(from, all).Type(), 120);
    ASSERT_LT(target.TransferValueTables(from, all).Type(), 120);
    ASSERT_LT(target.TransferSignals(from, all, all).Type(), 120);

    // The two flags choose the object types: the first asks for the links of signals and the
    // second for those of variables. Here variables alone are asked for, and the one link has type
    // 20.
    EXPECT_EQ(target.TransferObjectValueTables(from, all, false, true).Type(), 0);
    // A size of 1 also shows that the three transfers above brought no links along by themselves.
    ASSERT_EQ(target.GetObjectValueTableList().size(), 1u);
    EXPECT_EQ(target.GetObjectValueTableList().front()->GetRow().objectType.value, 20);
    EXPECT_EQ(target.TransferObjectValueTables(from, all, true, false).Type(), 0);
    // The second call adds the signal's link to the variable's, which stays where it is.
    EXPECT_EQ(target.GetObjectValueTableList().size(), 2u);
}

// The target's information row comes out naming the source and no export object, whatever it held.
TEST_F(TransferTest, TheTargetsInformationRowNamesTheSourceAndNoExportObject)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + "BU_:\n", "info_target.dbc");
    testing::TestTableContent content;
    content.writable = true;
    // The row describes an earlier state: another name in text1 and an export object, type 8 with
    // the name "Speed". All of it has to be replaced, so leftovers are easy to spot.
    VDbInfo info;
    info.dbId = testing::Key(1);
    info.editorVersion.Set(3, DBSTATUS_S_OK);
    info.text1.Set("earlier", DBSTATUS_S_OK);
    info.value4.Set(8, DBSTATUS_S_OK);
    info.text2.Set("Speed", DBSTATUS_S_OK);
    // The remaining number columns get an OK status as well, so that no column of the row is left
    // unset.
    for (VIntColumn* value : { &info.value6, &info.value7, &info.value8, &info.value9, &info.value10 })
        value->Set(0, DBSTATUS_S_OK);
    content.dbInfos = { info };
    VSgbDatabase into;
    ASSERT_EQ(OpenOverDbc(into, path, content), 0) << ::testing::PrintToString(ui.texts());
    ASSERT_NE(into.GetDbInfoAd(), nullptr);
    // Shows that the export object really was read from the row; otherwise the -1 below would
    // prove nothing.
    ASSERT_EQ(into.GetDbInfoAd()->GetExportObjectType(), 8);
    const VSgbFilterAll all(source);
    const VValidationResultSet result = into.TransferFrom(source, all, all);
    EXPECT_LT(result.Type(), 120) << result.GetAllHints();
    const VDbInfoAd& stamped = *into.GetDbInfoAd();
    // After the transfer there is no export object: the type is -1 and the name falls back to
    // "Unspecified".
    EXPECT_EQ(stamped.GetExportObjectType(), -1);
    EXPECT_EQ(stamped.GetExportObjectName(), "Unspecified");
    EXPECT_EQ(stamped.GetDatabaseName(), source.GetName());
    // Guards the line above it: if the source happened to be called "earlier", an untouched row
    // would pass too.
    EXPECT_NE(source.GetName(), "earlier");
}

// The links whose definitions a file cannot declare (vehicle/network, network/node, ECU/node, vehicle/ECU)
// bring their values under their own object types; a relation definition retyped in memory stands in.
TEST_F(TransferTest, EachLinkKindBringsTheValuesOfItsObjectType)
{
    struct Case
    {
        const char* definition;
        int objectType;
        // Takes the database as its argument, so the same function finds the link in the source
        // and later its counterpart in the target.
        std::function<VDataAdRoot*(VSgbDatabase&)> link;
    };
    // The order of the cases matters, because the values are numbered by it in both loops below.
    const Case cases[] = {
        { "OnVehicleNetwork", 1, [](VSgbDatabase& d) { return d.GetVehicleNetworkList().front(); } },
        { "OnNetworkNode", 3, [](VSgbDatabase& d) { return d.GetNetworkNodeList().front(); } },
        { "OnEcuNode", 5, [](VSgbDatabase& d) { return d.GetControlUnitNodeList().front(); } },
        { "OnVehicleEcu", 13, [](VSgbDatabase& d) { return d.GetVehicleControlUnitList().front(); } },
    };
    std::string body = kTransferSourceBody;
    // Each definition is declared as a relation between node and signal, a kind the file format
    // knows, and gets its real object type after the file is open. Definitions go in before the
    // defaults and defaults before the values.
    for (const Case& c : cases) {
        body.insert(body.find("BA_DEF_DEF_"), std::string("BA_DEF_REL_ BU_SG_REL_ \"") + c.definition + "\" INT 0 50;\n");
        body.insert(body.find("BA_ "), std::string("BA_DEF_DEF_REL_ \"") + c.definition + "\" 0;\n");
    }
    const std::string sourcePath = testing::WriteDbc(std::string(testing::kHeader) + body, "link_values.dbc");
    std::map<std::string, DB_ID> ids = IdsOf(sourcePath);
    // The vehicle's link to the network needs the key that the next open will give, one more than
    // IdsOf saw.
    ++ids["net"]; // the provider numbers networks from one counter of the process
    testing::TestTableContent rich;
    rich.writable = true;
    rich.overDbc = true;
    testing::AddCar(rich, ids.at("net"), ids.at("ecu:Engine"));
    VSgbDatabase from;
    ASSERT_EQ(OpenOverDbc(from, sourcePath, rich), 0) << ::testing::PrintToString(ui.texts());
    int number = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        VAttrDefAd* definition = from.FindAttrDef(c.definition);
        ASSERT_NE(definition, nullptr);
        // The type must be changed before the value is created, so that the value belongs to the
        // link's kind from the start.
        definition->GetRow().objectType.value = c.objectType;
        VDataAdRoot* link = c.link(from);
        VAttrValAd* value = nullptr;
        // The values count up from 10, so the vehicle's network link gets 10, the network's node
        // 11, the ECU's node 12 and the vehicle's ECU 13.
        const VValidationResultSet made = from.CreateDataAdImp(
            *link->GetDbID(), *definition->GetDbID(), number++, "", value, *link->GetOptID1(), *link->GetOptID2());
        ASSERT_EQ(made.Type(), 0) << made.GetAllHints();
    }

    // The target's file declares none of the four definitions, so they have to come over with the
    // transfer, together with the types given to them in memory.
    const std::string targetFile = testing::WriteDbc(std::string(testing::kHeader) + "BU_:\n", "link_values_target.dbc");
    testing::TestTableContent empty;
    empty.writable = true;
    empty.overDbc = true;
    VSgbDatabase into;
    ASSERT_EQ(OpenOverDbc(into, targetFile, empty), 0) << ::testing::PrintToString(ui.texts());
    const VSgbFilterAll all(from);
    const VValidationResultSet result = into.TransferFrom(from, all, all);
    EXPECT_LT(result.Type(), 120) << result.GetAllHints();
    // Starts again at 10 so that the second pass expects the same number for each case as the
    // first one stored.
    number = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        // Searched with the changed type, so this fails if the target received the definition with
        // the type from the file.
        const VAttrDefAd* definition = into.FindAttrDef(c.definition, c.objectType, -1);
        ASSERT_NE(definition, nullptr);
        // The first link of the target's list is expected to be the one that was first in the
        // source's, since that is the one holding the value.
        VDataAdRoot* link = c.link(into);
        const VAttrValAd* value
            = into.FindAttributeValue(*link->GetDbID(), *definition->GetDbID(), *link->GetOptID1(), *link->GetOptID2());
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetNumberValue(), number++);
    }
    // The four link values and the two values from the shared text all arrive, and none of them
    // twice.
    EXPECT_EQ(into.GetAttrValList().size(), from.GetAttrValList().size());
}

} // namespace
} // namespace editor
