// Reading the group, group-member, version and per-transmitter reception tables, broken references,
// rows that cannot be read, and the consistency check of receptions per transmitter.
#include "editor/database/tests/database_fixture.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/database/consistency.h"
#include "editor/database/seek_row.h"
#include "editor/database/session.h"
#include "editor/dialogs/oledb_check.h"
#include "editor/shell/assertion.h"
#include "editor/utilities/filename_util.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <locale>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace editor {
namespace {

using testing::Key;
using testing::kHeader;
using testing::WriteDbc;

// Two messages with one signal apiece: A carries S1 and B carries S3. The pair A and S3 therefore
// has two valid ids but no mapping, which the broken-reference tests rely on. N3 neither sends nor
// receives here, so a row that gives it a reception comes from the test's own table content.
const char kFile[] = R"(BU_: N1 N2 N3
BO_ 100 A: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 B: 8 N2
 SG_ S3 : 0|16@1+ (1,0) [0|65535] "" N1
)";

// Common ground for tests that put their own tables over a small file. The ids are looked up by
// name, with "net" for the network and an "ecu:" prefix for control units, because the rows a test
// builds must name the objects by the numbers the reading gives them.
class RetrievalTest : public testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        path = WriteDbc(std::string(kHeader) + kFile, "retrieval.dbc");
        // IdsOf learns the numbers by a reading of its own, so the opening a test does next is a
        // later one. The network then has the next higher number, while the ids of nodes, messages
        // and signals are used as they were found. A test that opens more than once cannot rely on
        // ids["net"] after its first opening.
        ids = IdsOf(path);
        ++ids["net"]; // the provider's network numbers count on across readings
    }
    void TearDown() override
    {
        // The tests install choosers that capture their local variables by reference. The chooser
        // outlives the test body, so it is taken out here before a later check could call into
        // variables that are gone.
        SetConsistencyLogFileChooser({});
        DatabaseFixture::TearDown();
    }

    /// Opens over the file; an assertion gives -1.
    int Open(VSgbDatabase& database, const testing::TestTableContent& content)
    {
        // Only the assertion exception is turned into a number. The value -1 keeps it apart from
        // the answers of the opening itself, such as 0 for success and 276 for an unreadable row,
        // and another exception still fails the test.
        try {
            return OpenOverDbc(database, path, content);
        } catch (const VSgbAssertException&) {
            return -1;
        }
    }

    // Builds one row of the reception table with the transmitter column. The txNode is passed as a
    // plain id: -1 is a base object without sub-objects, -2 a base object that has them, and a
    // node's id makes the row a sub-object for that transmitter. A name not in the map throws from
    // at(), so a misspelt name cannot become a row with id 0.
    VNodeRxSignal Reception(const char* node, const char* message, const char* signal, DB_ID txNode) const
    {
        VNodeRxSignal r;
        r.node = Key(ids.at(node));
        r.message = Key(ids.at(message));
        r.signal = Key(ids.at(signal));
        r.txNode = Key(txNode);
        return r;
    }

    std::string path;
    std::map<std::string, DB_ID> ids;
};

// Gives all columns a value and a good status, so that a case breaks only the column it changes
// afterwards. The second object id is needed where the member is a pair, such as a message and its
// signal; for single objects it stays 0.
VGroupObject Member(int parentType, DB_ID parent, int objectType, DB_ID object, DB_ID object2 = 0)
{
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
}

// The member type says what kind of objects the group holds and has to fit the object type of its
// member rows: group 71 below is made with type 6, and the node rows that name it carry type 6 as
// well.
VGroup Group(DB_ID id, const char* name, int memberType)
{
    VGroup g;
    g.dbId = Key(id);
    g.name.Set(name, DBSTATUS_S_OK);
    g.objectType = { memberType, DBSTATUS_S_OK };
    g.groupType = { 0, DBSTATUS_S_OK };
    g.comment.Set("", DBSTATUS_S_OK);
    return g;
}

// Group-member rows that cannot be resolved stop the opening with a warning naming both tables.
struct BrokenMemberCase
{
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters and digits, as GoogleTest requires of parameter names.
    const char* name;
    // A function and not a finished row, because the ids are known only once SetUp has read the
    // file, while the list of cases is built before a test runs.
    std::function<VGroupObject(const std::map<std::string, DB_ID>&)> row;
    const char* warning; ///< part of the warning shown, empty for an assertion without warning
};

class BrokenMemberTest : public RetrievalTest, public ::testing::WithParamInterface<BrokenMemberCase>
{
};

TEST_P(BrokenMemberTest, StopsTheOpening)
{
    const BrokenMemberCase& c = GetParam();
    testing::TestTableContent content;
    // Both groups are offered in all cases, so a reference can fail only through what the row
    // itself names. Ids 70 and 71 exist, and 72, used by one case, does not.
    content.groups = std::vector<VGroup> { Group(70, "Sig", 9), Group(71, "Nodes", 6) };
    content.groupObjects = std::vector<VGroupObject> { c.row(ids) };
    VSgbDatabase database;
    EXPECT_EQ(Open(database, content), -1);
    const std::vector<std::string> texts = ui.texts();
    // A message is required in both branches below, also where the case expects no warning about
    // tables: the assertion shows a text of its own.
    ASSERT_FALSE(texts.empty());
    // Tests the first character, so an empty string takes the other branch. There the first text
    // must not be the one about a foreign key, which shows that the row was refused before a
    // reference was looked up in vain.
    if (*c.warning)
        EXPECT_NE(texts.front().find(c.warning), std::string::npos) << texts.front();
    else
        EXPECT_EQ(texts.front().find("foreign key"), std::string::npos) << texts.front();
}

// In the missing cases one end of the link is valid and the other is not: node 999 is put in the
// existing group 71, and the existing node N1 in the missing group 72. The table named in the
// warning thus tells which end was found broken.
INSTANTIATE_TEST_SUITE_P(Rows, BrokenMemberTest,
    ::testing::Values(
        BrokenMemberCase { "missingNode", [](const auto&) { return Member(14, 71, 6, 999); },
            "The table 'Sgb_Group_Object' references the table 'Sgb_Node' with the database ID '999'" },
        BrokenMemberCase { "missingGroup", [](const auto& ids) { return Member(14, 72, 6, ids.at("N1")); },
            "The table 'Sgb_Group_Object' references the table 'Sgb_Group' with the database ID '72'" },
        // The message exists, but carries no such signal: both ids are named.
        BrokenMemberCase { "missingMessageSignal",
            [](const auto& ids) { return Member(17, 70, 9, ids.at("A"), ids.at("S3")); },
            "references the table 'Sgb_Message_Signal' with the database ID '(" },
        BrokenMemberCase { "nullMemberType",
            [](const auto& ids) {
                // The value 6 stays in the column and only the status says null, so the test shows
                // that the status is looked at before the value is used.
                VGroupObject o = Member(14, 71, 6, ids.at("N1"));
                o.objectType.status = DBSTATUS_S_ISNULL;
                return o;
            },
            "" },
        BrokenMemberCase {
            "unknownPair", [](const auto& ids) { return Member(6, ids.at("N1"), 6, ids.at("N2")); }, "" }),
    [](const ::testing::TestParamInfo<BrokenMemberCase>& info) { return std::string(info.param.name); });

// A data source that cannot say whether it is read-only is not opened, and the user is told why.
TEST_F(RetrievalTest, ADataSourceThatCannotTellItsWriteProtectionIsNotOpened)
{
    // This local path hides the fixture's member of the same name, so the opening below works on a
    // file of its own with a single node.
    const std::string path = WriteDbc(std::string(kHeader) + "BU_: N1\n", "no_info.dbc");
    testing::TestTableContent content;
    content.withoutSourceInfo = true;
    VSgbDatabase database;
    // Any answer but 0 will do, because the exact text is checked next. OpenOverDbc is called
    // directly and not through Open, so an assertion would fail the test here and not pass as -1.
    EXPECT_NE(OpenOverDbc(database, path, content), 0);
    // Comparing the whole vector also demands that this is the only message: the failure must not
    // lead to further ones.
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "Cannot determine write protection for the data source." }));
}

TEST_F(RetrievalTest, AMissingMessageSignalOfAReceptionNamesBothIds)
{
    testing::TestTableContent content;
    // The node, the message and the signal all exist, but A carries only S1. It is the lookup of
    // the pair that fails, not that of a single id.
    content.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> { Reception("N1", "A", "S3", -1) };
    VSgbDatabase database;
    EXPECT_EQ(Open(database, content), -1);
    ASSERT_FALSE(ui.texts().empty());
    // The key of a mapping has two parts, and the warning writes them in brackets as message id,
    // comma, signal id, without a space.
    EXPECT_NE(ui.texts().front().find("references the table 'Sgb_Message_Signal' with the database ID '("
                  + std::to_string(ids["A"]) + "," + std::to_string(ids["S3"]) + ")'"),
        std::string::npos)
        << ui.texts().front();
}

// Receptions find their message signal whether they come in the mappings' order or jump between
// them.
TEST_F(RetrievalTest, ReceptionsFindTheirMappingInAnyOrder)
{
    // The mappings stand as A with S1, then B with S3. The first order follows them, the second
    // changes the mapping with each row (B, A, B, A), and the third goes backwards once. A lookup
    // that only moves on from the last mapping found would lose rows in the second and third.
    const std::vector<std::vector<std::pair<const char*, const char*>>> orders = {
        { { "N2", "A" }, { "N3", "A" }, { "N1", "B" }, { "N3", "B" } },
        { { "N1", "B" }, { "N2", "A" }, { "N3", "B" }, { "N3", "A" } },
        { { "N3", "B" }, { "N1", "B" }, { "N3", "A" }, { "N2", "A" } },
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        testing::TestTableContent content;
        std::vector<VNodeRxSignal> rows;
        for (const auto& [node, message] : order)
            rows.push_back(Reception(node, message, std::string(message) == "A" ? "S1" : "S3", -1));
        content.nodeRxSignalsWithTxNode = rows;
        VSgbDatabase database;
        ASSERT_EQ(Open(database, content), 0) << ::testing::PrintToString(ui.texts());
        // All rows have -1 as transmitter and so are base objects. They go to this list and none
        // to the list of sub-objects, which is why the sizes must agree.
        ASSERT_EQ(database.GetNodeRxSignalList().size(), order.size());
        std::size_t i = 0;
        // The list keeps the order of the rows, whatever order the mappings have, so the index
        // into the order given runs along with it.
        for (VNodeRxSignalAd* reception : database.GetNodeRxSignalList()) {
            const auto& [node, message] = order[i++];
            EXPECT_EQ(reception->GetNodeAd().GetName(), node);
            EXPECT_EQ(reception->GetMessageSignalAd().GetMessageAd().GetName(), message);
            EXPECT_EQ(reception->GetMessageSignalAd().GetSignalAd().GetName(),
                std::string(message) == "A" ? "S1" : "S3");
        }
    }
}

// A reception naming no node stops the opening with the message of one broken key.
TEST_F(RetrievalTest, AReceptionOfAMissingNodeNamesItsId)
{
    // Starts as a valid row and then loses only its node, so the mapping of B and S3 would be
    // found. The good row put before it shows that a failure later in the table stops the opening
    // too.
    VNodeRxSignal missingNode = Reception("N1", "B", "S3", -1);
    missingNode.node = Key(999);
    testing::TestTableContent content;
    content.nodeRxSignalsWithTxNode
        = std::vector<VNodeRxSignal> { Reception("N2", "A", "S1", -1), missingNode };
    VSgbDatabase database;
    EXPECT_EQ(Open(database, content), -1);
    ASSERT_FALSE(ui.texts().empty());
    EXPECT_NE(
        ui.texts().front().find("The table 'Sgb_Node_RxSignal' references the table 'Sgb_Node' with the "
                                "database ID '999' (File"),
        std::string::npos)
        << ui.texts().front();
    // The rows already read must be dropped when the opening fails. Otherwise a later question for
    // the receptions would try to make them from a table that was refused.
    EXPECT_FALSE(database.HasPendingReceptions());
}

// A row that cannot be read fails the opening, also in a table the database may lack.
TEST_F(RetrievalTest, AnUnreadableRowFailsTheOpening)
{
    // Both tables are filled in both rounds and only the unreadable mark moves, so the result can
    // depend on nothing but the table named.
    for (const char* table : { "Sgb_Vehicle", "Sgb_Node_RxSignal" }) {
        SCOPED_TRACE(table);
        testing::TestTableContent content;
        VVehicle vehicle;
        vehicle.dbId = Key(1);
        vehicle.name.Set("Car", DBSTATUS_S_OK);
        content.vehicles = { vehicle, vehicle, vehicle };
        content.nodeRxSignalsWithTxNode
            = std::vector<VNodeRxSignal> { Reception("N1", "B", "S3", -1), Reception("N2", "A", "S1", -1) };
        // Rows count from 0, so 1 is the second row: the first has been read well before the
        // failure. For the vehicles a third row follows, for the receptions the failing row is the
        // last. In neither case may the rows read so far pass for a complete table.
        content.unreadableRow[platform::com::Utf16FromUtf8(table)] = 1;
        VSgbDatabase database;
        EXPECT_EQ(Open(database, content), 276);
        EXPECT_FALSE(database.TablesRetrievedOk());
    }
}

TEST_F(RetrievalTest, VersionRowsGoToTheirVehiclesNetworksAndControlUnits)
{
    testing::TestTableContent content;
    VVehicle vehicle;
    vehicle.dbId = Key(1);
    vehicle.name.Set("Car", DBSTATUS_S_OK);
    content.vehicles = { vehicle };
    // The type says which kind of object the id belongs to: 0 is a vehicle, 2 a network, 4 a
    // control unit and 6 a node. The id alone would not be enough, as each kind has its own table.
    // The modified column is 16 bits wide, hence the cast.
    auto version = [](int type, DB_ID id, int number, int modified) {
        VVersioninfo v;
        v.objectType = { type, DBSTATUS_S_OK };
        v.objectId = Key(id);
        v.version = { number, DBSTATUS_S_OK };
        v.modified = { static_cast<std::int16_t>(modified), DBSTATUS_S_OK };
        return v;
    };
    // A node has no version: its row is passed over.
    content.versionInfos = std::vector<VVersioninfo> { version(0, 1, 3, 0), version(2, ids["net"], 7, 1),
        version(4, ids["ecu:N2"], 2, 0), version(6, ids["N1"], 9, 1) };
    VSgbDatabase database;
    ASSERT_EQ(Open(database, content), 0) << ::testing::PrintToString(ui.texts());
    EXPECT_TRUE(database.HasVersionInfoTable());
    ASSERT_NE(database.GetVersionInfoRowset(), nullptr);
    VVehicleAd* car = database.FindVehicle("Car");
    VNetworkAd* network = database.GetFirstNetwork();
    VControlUnitAd* n2 = database.FindControlUnit("N2");
    VControlUnitAd* n1 = database.FindControlUnit("N1");
    // The lookups give null for a name that is not there, so they are checked together before the
    // first use; the ASSERT ends the test and keeps the lines below from following a null pointer.
    ASSERT_TRUE(car && network && n1 && n2);
    EXPECT_EQ(car->GetVersion(), 3);
    EXPECT_EQ(network->GetVersion(), 7);
    EXPECT_TRUE(network->IsModified());
    EXPECT_EQ(n2->GetVersion(), 2);
    // The control unit N1 shares its name with the node N1, whose row gives version 9. A version
    // of 0 shows that the node's row did not land on the control unit.
    EXPECT_EQ(n1->GetVersion(), 0);
    EXPECT_TRUE(n1->HasVersionInfo()); // the table is there: it would be written on the next change
    // The network's row is found again through the table.
    EXPECT_EQ(network->FindRow(2, network->GetDbID()->id, network->GetDbID()->status), platform::com::S_OK);
}

// Of two rows with equal keys the first in table order becomes current.
TEST_F(RetrievalTest, PositioningFindsTheFirstOfEqualRows)
{
    testing::TestTableContent content;
    VNodeSig a;
    a.first = Key(ids["N1"]);
    a.second = Key(ids["S1"]);
    VNodeSig b = a;
    b.second = Key(ids["S3"]);
    // Equal rows are kept as entries of their own, so the list has four. The row searched for is
    // not the first of the table, so a search that just stays on the first row would be noticed by
    // the count.
    content.nodeRxSignals = { b, a, b, a };
    VSgbDatabase database;
    ASSERT_EQ(Open(database, content), 0);
    ASSERT_EQ(database.GetNodeRxSigList().size(), 4u);
    VSgbRowsetNodeRxSig& rowset = database.GetSession().GetRowsetNodeRxSig();
    // The adapter of the fourth row, which has the same keys as that of the second. Starting from
    // the later one shows that the search goes by the keys and not by the place the adapter came
    // from.
    VNodeRxSigAd* lastOfA = *(database.GetNodeRxSigList().end() - 1);
    // The counter runs on from the opening, which has read the table already, so only the
    // difference belongs to the search. From the start of the table it reads b and then a, which
    // makes 2.
    const std::size_t before = rowset.GetRowsRead();
    EXPECT_EQ(SeekRow(*lastOfA), platform::com::S_OK);
    EXPECT_EQ(rowset.GetRowsRead() - before, 2u); // the second row, not the fourth
}

// The check of receptions per transmitter: each case a table and the log's lines after the date.
class ConsistencyTest;
// The functions take the running test because names turn into ids only there. The fixture in turn
// is parameterised with this struct, so one of the two has to be declared ahead of the other.
struct ConsistencyCase
{
    const char* name;
    std::function<std::vector<VNodeRxSignal>(const ConsistencyTest&)> rows;
    std::function<std::vector<std::string>(const ConsistencyTest&)> findings; ///< none: no message at all
};

// The helpers are public because the lambdas of the cases stand outside the class and could not
// reach protected members.
class ConsistencyTest : public RetrievalTest, public ::testing::WithParamInterface<ConsistencyCase>
{
public:
    // All rows of the cases are for signal S3 of message B, so they differ only in the receiving
    // node and the transmitter. Rows with the same node belong together as a base object and its
    // sub-objects.
    VNodeRxSignal Row(const char* node, DB_ID txNode) const { return Reception(node, "B", "S3", txNode); }
    DB_ID Id(const char* name) const { return ids.at(name); }
    // Builds the line the log is expected to hold. The text comes directly after the transmitter's
    // number and brings its own separator: with -2 and kMissingSub the line ends in "TxNode: -2 :
    // sub-object (= object with TxNode) doesn't exist."
    std::string Line(const char* node, DB_ID txNode, const char* text) const
    {
        return "Node: " + std::to_string(Id(node)) + " Msg: " + std::to_string(Id("B"))
            + " Signal: " + std::to_string(Id("S3")) + " TxNode: " + std::to_string(txNode) + text;
    }
};

TEST_P(ConsistencyTest, WritesItsFindingsWhenAsked)
{
    const ConsistencyCase& c = GetParam();
    testing::TestTableContent content;
    content.nodeRxSignalsWithTxNode = c.rows(*this);
    // The name of the case goes into the file name, so no case finds the log of another one. The
    // check that no log exists in a case without findings depends on this.
    const std::string log = (qor::testing::scratchFolder() / (std::string(c.name) + ".log")).string();
    int chooserCalls = 0;
    // Stands in for the user's choice of a file: it counts the calls, hands over the path and
    // returns true for a file chosen. It refers to local variables, so it must not be used after
    // the test; TearDown takes it out.
    SetConsistencyLogFileChooser([&](std::string& chosen) {
        ++chooserCalls;
        chosen = log;
        return true;
    });
    // The check runs and asks during the opening, so the answer has to be waiting before Open is
    // called. In a case without findings it is simply not used.
    ui.answer(platform::ui::IDYES);
    VSgbDatabase database;
    ASSERT_EQ(Open(database, content), 0) << ::testing::PrintToString(ui.texts());
    EXPECT_TRUE(database.NodeRxSignalTableHasTxNode());
    const std::vector<std::string> findings = c.findings(*this);
    // A consistent table must go unnoticed: no question, no choice of a file and no log on the
    // disk.
    if (findings.empty()) {
        EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(chooserCalls, 0);
        EXPECT_FALSE(std::filesystem::exists(log));
        return;
    }
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(
        ui.texts().front().find("During consistency check of table Sgb_Node_RxSignal"), std::string::npos);
    ASSERT_EQ(chooserCalls, 1);
    // The first line holds the time of the check and is taken off before the rest is compared.
    // Reading with getline gives no empty last entry for a final line break, so the findings match
    // line by line.
    std::istringstream in(qor::testing::readFile(log));
    std::string stamp;
    std::getline(in, stamp);
    EXPECT_NE(stamp.find(", "), std::string::npos) << stamp; // "Tuesday, 03.09.2024: 14:05:09"
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // An exact comparison, order included. It also covers the blank at the end of the abort line,
    // by which the line of the second pass differs from that of the first.
    EXPECT_EQ(lines, findings);
}

// The three findings: a base object with -2 but no sub-object, a base object with -1 that has one,
// and a sub-object without a base object. They start with a separator because Line appends them to
// the transmitter's number.
const char kMissingSub[] = " : sub-object (= object with TxNode) doesn't exist.";
const char kExtraSub[] = " : sub-object (= object with TxNode) mustn't exist.";
const char kMissingBase[] = " : Base-object with TxNode = -2 doesn't exist.";

INSTANTIATE_TEST_SUITE_P(Tables, ConsistencyTest,
    ::testing::Values(ConsistencyCase { "consistent",
                          [](const ConsistencyTest& t) {
                              // The base object says with -2 that it has sub-objects, and the one
                              // for transmitter N2 is there, so both directions of the check are
                              // satisfied.
                              return std::vector<VNodeRxSignal> { t.Row("N1", -2), t.Row("N1", t.Id("N2")) };
                          },
                          [](const ConsistencyTest&) { return std::vector<std::string> {}; } },
        ConsistencyCase { "baseWithoutSubObject",
            [](const ConsistencyTest& t) {
                // Only N1 is reported. The row of N3 has -1, which promises no sub-objects, so
                // their absence is in order.
                return std::vector<VNodeRxSignal> { t.Row("N1", -2), t.Row("N3", -1) };
            },
            [](const ConsistencyTest& t) {
                return std::vector<std::string> { t.Line("N1", -2, kMissingSub) };
            } },
        ConsistencyCase { "subObjectOfAPlainBase",
            [](const ConsistencyTest& t) {
                // The finding is written for the base object, with its own -1 as the transmitter.
                // The pass over the sub-objects adds no second line, since a base object is there
                // for the sub-object, even if it has -1.
                return std::vector<VNodeRxSignal> { t.Row("N1", -1), t.Row("N1", t.Id("N2")) };
            },
            [](const ConsistencyTest& t) {
                return std::vector<std::string> { t.Line("N1", -1, kExtraSub) };
            } },
        ConsistencyCase { "subObjectWithoutBase",
            [](const ConsistencyTest& t) { return std::vector<VNodeRxSignal> { t.Row("N3", t.Id("N2")) }; },
            [](const ConsistencyTest& t) {
                return std::vector<std::string> { t.Line("N3", t.Id("N2"), kMissingBase) };
            } },
        // The count is tested before each object: the 52nd writes the abort line.
        ConsistencyCase { "moreThanFifty",
            [](const ConsistencyTest& t) { return std::vector<VNodeRxSignal>(60, t.Row("N1", -2)); },
            [](const ConsistencyTest& t) {
                // The check stops when the count is above 50, and it looks before it handles an
                // object. Objects 1 to 51 meet counts from 0 to 50 and write their lines; the 52nd
                // meets 51 and writes the abort line. The remaining 8 of the 60 rows leave no
                // trace.
                std::vector<std::string> lines(51, t.Line("N1", -2, kMissingSub));
                lines.push_back("More than 50 errors detected: consistency check aborted.");
                return lines;
            } },
        // The sub-objects' pass goes on counting: the count of both passes stops it, with its own line.
        ConsistencyCase { "moreThanFiftyInTheSubObjects",
            [](const ConsistencyTest& t) { return std::vector<VNodeRxSignal>(60, t.Row("N3", t.Id("N2"))); },
            [](const ConsistencyTest& t) {
                // None of the 60 rows is a base object, so the first pass finds nothing and the
                // second starts at 0. It reaches the limit in the same way, after 51 lines, but
                // its abort line ends in a blank.
                std::vector<std::string> lines(51, t.Line("N3", t.Id("N2"), kMissingBase));
                lines.push_back("More than 50 errors detected: consistency check aborted. ");
                return lines;
            } },
        ConsistencyCase { "moreThanFiftyInBothPasses",
            [](const ConsistencyTest& t) {
                // The first pass writes 30 lines and stays below the limit. The second goes on
                // from 30, so 21 more lines bring the count to 51, and its 22nd object writes the
                // abort line. Had the count begun again, all 30 of its lines would appear.
                std::vector<VNodeRxSignal> rows(30, t.Row("N1", -2));
                rows.insert(rows.end(), 30, t.Row("N3", t.Id("N2")));
                return rows;
            },
            [](const ConsistencyTest& t) {
                std::vector<std::string> lines(30, t.Line("N1", -2, kMissingSub));
                lines.insert(lines.end(), 21, t.Line("N3", t.Id("N2"), kMissingBase));
                lines.push_back("More than 50 errors detected: consistency check aborted. ");
                return lines;
            } }),
    [](const ::testing::TestParamInfo<ConsistencyCase>& info) { return std::string(info.param.name); });

// Answering No writes nothing; a table without the transmitter column is not checked at all.
TEST_F(RetrievalTest, TheCheckWritesNothingUnlessAskedAndNeedsTheTransmitterColumn)
{
    int chooserCalls = 0;
    SetConsistencyLogFileChooser([&](std::string&) {
        ++chooserCalls;
        return false;
    });
    testing::TestTableContent content;
    // A base object with -2 and no sub-object gives one finding, so there is something to ask
    // about and the answer No has an effect to test.
    content.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> { Reception("N1", "B", "S3", -2) };
    ui.answer(platform::ui::IDNO);
    {
        // The inner block closes this database before the second one opens the same file.
        VSgbDatabase database;
        ASSERT_EQ(Open(database, content), 0);
        EXPECT_EQ(ui.texts().size(), 1u);
        EXPECT_EQ(chooserCalls, 0);
    }
    // Removes the message of the first half, so that the check at the end sees only what the
    // second opening shows.
    ui.clear();
    VSgbDatabase plain;
    // Opened without content laid over it, so the reception table is the provider's own and has no
    // transmitter column. Without that column base objects and sub-objects cannot be told apart,
    // and the check has nothing to go by.
    ASSERT_EQ(plain.Open(DescribeDataSource(path), false).Type(), 0);
    EXPECT_FALSE(plain.NodeRxSignalTableHasTxNode());
    EXPECT_TRUE(ui.texts().empty());
}

// The date line is written in the C locale: a program-wide locale with its own time names changes nothing.
TEST(ConsistencyStampTest, TheDateLineIgnoresTheProgramLocale)
{
    // A time facet that writes LOUD for whatever is asked of it. If the date line were formatted
    // with the global locale, the word would turn up in it.
    struct LoudTimes : std::time_put<char>
    {
        iter_type do_put(iter_type out, std::ios_base&, char, const std::tm*, char, char) const override
        {
            for (char c : std::string("LOUD"))
                *out++ = c;
            return out;
        }
    };
    // The fields of tm count in their own ways: years from 1900, months from 0, so 8 is September,
    // and weekdays from Sunday as 0, so 2 is Tuesday. The weekday is set by hand because
    // formatting takes it from the field and does not work it out from the date.
    std::tm time {};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 8;
    time.tm_mday = 3;
    time.tm_wday = 2;
    time.tm_hour = 14;
    time.tm_min = 5;
    time.tm_sec = 9;
    // The locale owns the facet and deletes it with its last copy, so the plain new needs no
    // delete. The call returns the locale that was in force, which is kept to be put back.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new LoudTimes));
    const std::string stamp = FormatConsistencyStamp(time);
    // Put back before the expectation, so that neither its failure message nor a later test in the
    // same process is formatted with the loud facet.
    std::locale::global(previous);
    EXPECT_EQ(stamp, "Tuesday, 03.09.2024: 14:05:09");
}

// Without a chooser of its own the check asks the file questions' save dialog: logs first, then texts;
// a name without extension becomes a log.
TEST(ConsistencyStampTest, TheLogFileComesFromTheSaveDialog)
{
    // An empty chooser makes the check fall back to the save dialog, which is the path this test
    // is about.
    SetConsistencyLogFileChooser({});
    VSgbFileDialog asked;
    // Takes the place of the dialog. The request is copied before the path is overwritten, so the
    // expectations below see the name that was suggested and not the one chosen here.
    auto previous = SetFileDialogHandler([&asked](VSgbFileDialog& dialog) {
        asked = dialog;
        dialog.path = "/some/folder/Findings";
        return true;
    });
    std::string path;
    const bool chosen = ChooseConsistencyLogFile(path);
    // The handler refers to the local variable asked, so the previous one is put back as soon as
    // the question is answered.
    SetFileDialogHandler(previous);
    EXPECT_TRUE(chosen);
    // The name chosen had no extension, and the one of the first filter was added.
    EXPECT_EQ(path, "/some/folder/Findings.log");
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.path, "ConstistencyCheck");
    const std::vector<std::pair<std::string, std::string>> filters
        = { { "Log files (*.log)", "*.log" }, { "Text files (*.txt)", "*.txt" } };
    EXPECT_EQ(asked.filters, filters);
    // The flags are tested one by one, so others may be set as well. These two make the dialog ask
    // before it replaces a file and refuse a folder that is not there.
    EXPECT_NE(asked.flags & OFN_OVERWRITEPROMPT, 0u);
    EXPECT_NE(asked.flags & OFN_PATHMUSTEXIST, 0u);
    // Cancelled: no path.
    path.clear();
    // This question goes to the handler that was put back, which chooses nothing. The path was
    // emptied before, so the test shows that a refusal leaves nothing in it.
    EXPECT_FALSE(ChooseConsistencyLogFile(path));
    EXPECT_TRUE(path.empty());
}

// Sub-objects: found from their base object and back.
TEST_F(RetrievalTest, SubObjectsAndTheirBaseObject)
{
    testing::TestTableContent content;
    // One base object with -2 and three sub-objects of the same node, message and signal, for the
    // transmitters N2, N3 and 777. There is no node 777, and still the opening succeeds: an
    // unknown transmitter is no broken reference.
    content.nodeRxSignalsWithTxNode
        = std::vector<VNodeRxSignal> { Reception("N1", "B", "S3", -2), Reception("N1", "B", "S3", ids["N2"]),
              Reception("N1", "B", "S3", ids["N3"]), Reception("N1", "B", "S3", 777) };
    VSgbDatabase database;
    ASSERT_EQ(Open(database, content), 0) << ::testing::PrintToString(ui.texts());
    // The rows are parted by their transmitter: the reserved value -2 goes to the list of base
    // objects, the three ids to the list of sub-objects.
    ASSERT_EQ(database.GetNodeRxSignalList().size(), 1u);
    ASSERT_EQ(database.GetNodeRxSignalSubObjList().size(), 3u);
    VNodeRxSignalAd* base = database.GetNodeRxSignalList().front();
    VNodeRxSignalAd* sub = database.GetNodeRxSignalSubObjList().front();
    EXPECT_EQ(database.FindBaseNodeRxSignal(*sub), base);
    std::vector<VNodeRxSignalAd*> subs;
    EXPECT_EQ(database.CollectSubObjects(*base, subs).size(), 3u);
    // The unknown transmitter 777 stays a null entry.
    const std::vector<VNodeAd*> transmitters = database.CollectTxNodesOfRxSignal(*base);
    ASSERT_EQ(transmitters.size(), 3u);
    EXPECT_EQ(transmitters[0]->GetName(), "N2");
    EXPECT_EQ(transmitters[2], nullptr);
    std::vector<VNodeRxSignalAd*> fromN2;
    database.CollectRxSignalsFromTxNode(
        *database.FindNode("N1"), *database.FindMessage("B"), *database.FindNode("N2"), fromN2);
    EXPECT_EQ(fromN2.size(), 1u);
    // True only for a sub-object that belongs to the base object. The base object itself and a
    // null pointer are allowed as the second argument and give false.
    EXPECT_TRUE(database.IsRxSignalWithTransmitter(*base, sub));
    EXPECT_FALSE(database.IsRxSignalWithTransmitter(*base, base));
    EXPECT_FALSE(database.IsRxSignalWithTransmitter(*base, nullptr));
    // Only base objects count for the usage checks.
    EXPECT_TRUE(database.IsMessageReceived(*database.FindMessage("B")));
    // The base object is marked as having sub-objects; a sub-object is no base object at all.
    EXPECT_TRUE(database.IsBaseWithTxNodes(*base));
    EXPECT_TRUE(VSgbDatabase::HasReservedTxNodeKey(*base));
    EXPECT_FALSE(VSgbDatabase::HasReservedTxNodeKey(*sub));
    // The id decides, not the status: -1 counts as reserved even where the column is marked as
    // null.
    EXPECT_TRUE(VSgbDatabase::IsReservedTxNodeId({ -1, DBSTATUS_S_ISNULL }));
    EXPECT_FALSE(VSgbDatabase::IsReservedTxNodeId(sub->GetTxNodeDbID()));
    // The assertion shows a message before it throws, so an answer must be ready for it. The
    // question is meant for base objects only, and a sub-object passed in breaks that
    // precondition.
    ui.answer(platform::ui::IDOK);
    EXPECT_THROW(database.IsBaseWithTxNodes(*sub), VSgbAssertException);
}

// Gateway routes: compared by the adapters' equality, each route once where a relation meets it twice.
TEST_F(RetrievalTest, GatewayRouteQueries)
{
    // Builds a route that leads a signal from its receiver on the source side, over the control
    // unit, to its transmitter on the destination side. Both networks are the same one, and the
    // message ids are 0, so the routes name no message.
    auto route = [this](DB_ID id, const char* destSignal, const char* destTx, const char* gateway,
                     const char* srcSignal, const char* srcRx) {
        VGatewaySignal g;
        g.dbId = Key(id);
        g.vehicle = Key(1);
        g.destSignal = Key(ids[destSignal]);
        g.destNetwork = Key(ids["net"]);
        g.destMessage = Key(0);
        g.destTxNode = Key(ids[destTx]);
        g.gatewayEcu = Key(ids[std::string("ecu:") + gateway]);
        g.srcSignal = Key(ids[srcSignal]);
        g.srcNetwork = Key(ids["net"]);
        g.srcMessage = Key(0);
        g.srcRxNode = Key(ids[srcRx]);
        g.comment.Set("", DBSTATUS_S_OK);
        g.reservedId = { 0, DBSTATUS_S_OK };
        return g;
    };
    testing::TestTableContent content;
    // The two routes mirror each other: route 1 takes S3, received by N2, to S1, sent by N1, and
    // route 2 takes S1, received by N1, to S3, sent by N2. A query for one end therefore finds
    // just one of them, and a mix-up of source and destination shows as the wrong number.
    content.gatewaySignals = std::vector<VGatewaySignal> { route(1, "S1", "N1", "N2", "S3", "N2"),
        route(2, "S3", "N2", "N2", "S1", "N1") };
    VVehicle vehicle;
    vehicle.dbId = Key(1);
    vehicle.name.Set("Car", DBSTATUS_S_OK);
    content.vehicles = { vehicle };
    VVehicleNetwork onCar;
    onCar.first = Key(1);
    onCar.second = Key(ids["net"]);
    // The car gets the network but no control unit, since the table of its control units stays
    // empty. The two queries by vehicle below find nothing for that reason.
    content.vehicleNetworks = { onCar };
    VNodeSig n2s3;
    n2s3.first = Key(ids["N2"]);
    n2s3.second = Key(ids["S3"]);
    // The reception of S3 by N2 is the source end of route 1, and the transmission of S1 by N1
    // below is its destination end. The node signal queries take these adapters and should find
    // route 1 alone.
    content.nodeRxSignals = { n2s3 };
    VNodeSig n1s1;
    n1s1.first = Key(ids["N1"]);
    n1s1.second = Key(ids["S1"]);
    content.nodeTxSignals = { n1s1 };
    VSgbDatabase database;
    ASSERT_EQ(Open(database, content), 0) << ::testing::PrintToString(ui.texts());
    ASSERT_EQ(database.GetGatewaySignalList().size(), 2u);
    VSignalAd* s1 = database.FindSignal("S1");
    VSignalAd* s3 = database.FindSignal("S3");
    VNodeAd* n1 = database.FindNode("N1");
    VNodeAd* n2 = database.FindNode("N2");
    VNetworkAd* net = database.GetFirstNetwork();
    VControlUnitAd* gateway = database.FindControlUnit("N2");
    VVehicleAd* car = database.FindVehicle("Car");
    ASSERT_TRUE(s1 && s3 && n1 && n2 && net && gateway && car);
    // Writes the route ids one after the other, so "12" means both routes in table order and an
    // empty text means none. From here on the name hides the fixture's map of ids.
    auto ids = [](const std::vector<VGatewaySignalAd*>& l) {
        std::string out;
        for (auto* g : l)
            out += std::to_string(g->GetDbID()->id);
        return out;
    };
    struct Case
    {
        const char* name;
        std::function<std::vector<VGatewaySignalAd*>(std::vector<VGatewaySignalAd*>&)> run;
        const char* expected;
    };
    // A copy equal in all columns finds what the original finds.
    VSignalAd copyOfS1(*s1);
    // Links that share only one end with each route find none.
    VNodeSig n1s3Row;
    n1s3Row.first = *n1->GetDbID();
    n1s3Row.second = *s3->GetDbID();
    // N1 receives S3 on no route: route 1 has S3 as its source but N2 as the receiver, route 2 has
    // N1 as the receiver but S1 as its source. Both parts must match on the same route. The
    // adapter is counted by references, and the one taken here keeps it until the Release below.
    auto* n1s3 = new VNodeRxSigAd(n1s3Row, *n1, *s3, nullptr, database);
    n1s3->AddRef();
    VNodeSig n2s1Row;
    n2s1Row.first = *n2->GetDbID();
    n2s1Row.second = *s1->GetDbID();
    // The same for the destination: route 1 sends S1 but from N1, route 2 sends from N2 but S3.
    auto* n2s1 = new VNodeTxSigAd(n2s1Row, *n2, *s1, nullptr, database);
    n2s1->AddRef();
    const Case cases[] = {
        { "dest signal", [&](auto& l) { return database.CollectGatewaySignalsOfDestSignal(*s1, l); }, "1" },
        { "dest signal, a copy",
            [&](auto& l) { return database.CollectGatewaySignalsOfDestSignal(copyOfS1, l); }, "1" },
        { "dest network", [&](auto& l) { return database.CollectGatewaySignalsOfDestNetwork(*net, l); },
            "12" },
        { "dest transmitter",
            [&](auto& l) { return database.CollectGatewaySignalsOfDestTransmitter(*n1, l); }, "1" },
        { "source signal", [&](auto& l) { return database.CollectGatewaySignalsOfSourceSignal(*s3, l); },
            "1" },
        { "source network", [&](auto& l) { return database.CollectGatewaySignalsOfSourceNetwork(*net, l); },
            "12" },
        { "source receiver", [&](auto& l) { return database.CollectGatewaySignalsOfSourceReceiver(*n1, l); },
            "2" },
        { "source node signal",
            [&](auto& l) {
                return database.CollectGatewaySignalsOfSourceNodeSignal(
                    *database.GetNodeRxSigList().front(), l);
            },
            "1" },
        { "dest node signal",
            [&](auto& l) {
                return database.CollectGatewaySignalsOfDestNodeSignal(
                    *database.GetNodeTxSigList().front(), l);
            },
            "1" },
        { "source node signal of another receiver",
            [&](auto& l) { return database.CollectGatewaySignalsOfSourceNodeSignal(*n1s3, l); }, "" },
        { "dest node signal of another transmitter",
            [&](auto& l) { return database.CollectGatewaySignalsOfDestNodeSignal(*n2s1, l); }, "" },
        { "control unit",
            [&](auto& l) { return database.CollectGatewaySignalsOfControlUnit(*gateway, l, nullptr); },
            "12" },
        // The car holds the network but not the gateway's control unit.
        { "vehicle", [&](auto& l) { return database.CollectGatewaySignalsOfVehicle(*car, l); }, "" },
        { "control unit in the car",
            [&](auto& l) { return database.CollectGatewaySignalsOfControlUnit(*gateway, l, car); }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, because the queries add to what the list already holds.
        std::vector<VGatewaySignalAd*> l;
        EXPECT_EQ(ids(c.run(l)), c.expected);
    }
    // Given back only after the loop, as two of the cases use them, and while the database they
    // refer to still exists.
    n2s1->Release();
    n1s3->Release();
    // Each route once, what the list held included.
    VControlUnitNodeAd* unitNode = database.FindControlUnitNode(*gateway, *n2);
    ASSERT_NE(unitNode, nullptr);
    // The list already holds route 1 when the query starts. The result has 2 entries and not 3, so
    // what was there is kept and not added a second time.
    std::vector<VGatewaySignalAd*> l { database.GetGatewaySignalList().front() };
    EXPECT_EQ(database.CollectGatewaySignalsOfControlUnitNode(*unitNode, l).size(), 2u);
    std::vector<VGatewaySignalAd*> m;
    EXPECT_EQ(
        database
            .CollectGatewaySignalsOfNetworkNode(*database.FindNetworkNode(*net->GetDbID(), *n2->GetDbID()), m)
            .size(),
        2u);
    // A node of the network on no route: none.
    const VNetworkNodeAd* n3OnNet = database.FindNetworkNode(*net->GetDbID(), *database.FindNode("N3")->GetDbID());
    ASSERT_NE(n3OnNet, nullptr);
    std::vector<VGatewaySignalAd*> none;
    // N3 belongs to the network and so has an adapter of its own, but neither route names it as
    // receiver or transmitter. Sharing the network with the routes is not enough.
    EXPECT_TRUE(database.CollectGatewaySignalsOfNetworkNode(*n3OnNet, none).empty());
}

// A group row copied into a group: a status above 15 stops the copy there.
TEST(GroupRows, AssignRowCopiesUpToABadStatus)
{
    // The database is not opened: the group only needs one to belong to, and the row is copied in
    // memory.
    VSgbDatabase database;
    VNodeGroupAd group(nullptr, database);
    VGroup row;
    row.dbId = Key(5);
    row.name.Set("Named", DBSTATUS_S_OK);
    row.objectType = { 6, DBSTATUS_S_OK };
    row.groupType = { 0, DBSTATUS_S_OK };
    row.comment.Set("c", DBSTATUS_S_OK);
    AssignRow(group, row);
    EXPECT_EQ(group.GetRow(), row);
    VGroup bad = row;
    // The values are changed and the bad status is set on the column between them. The name comes
    // before the object type and is copied, the comment comes after it and is not.
    bad.name.value = "Other";
    bad.objectType.status = 16;
    bad.comment.value = "not copied";
    EXPECT_THROW(AssignRow(group, bad), VSgbAssertException);
    // The copy is not undone when it throws: the group now has the new name beside its old
    // comment. Whoever catches the exception must not take the group for unchanged.
    EXPECT_EQ(group.GetName(), "Other");
    EXPECT_EQ(group.GetComment(), "c");
}

// A record column binds only to a provider column that is there: ordinal 0 (not found) and ordinals
// past the table's columns are left unbound; the others get the provider's type where it fits, texts
// the column's size and a terminator, status slots on four bytes and values on eight.
TEST(RowBindings, OnlyColumnsTheTableHasAreBound)
{
    using namespace platform::oledb;
    using rowsets::Kind;
    // Three provider columns with the ordinals 1 to 3, which is what the ordinals asked for below
    // are measured against.
    std::vector<VSgbColumnInfo> columns(3);
    columns[0].ordinal = 1;
    columns[0].type = DBTYPE_UI4;
    columns[1].ordinal = 2;
    columns[1].type = DBTYPE_STR;
    columns[1].size = 10;
    columns[2].ordinal = 3;
    columns[2].type = DBTYPE_I4;
    const std::vector<Kind> kinds { Kind::Key, Kind::Text, Kind::Integer, Kind::Flag, Kind::Number, Kind::Flag };
    // Runs parallel to the kinds. The integer has ordinal 0 and the first flag has 4, one past the
    // last column, so both drop out. The number and the second flag both ask for column 3, which
    // is allowed.
    const std::vector<std::size_t> ordinals { 1, 2, 0, 4, 3, 3 };
    struct Bound
    {
        // The position in the record, which is kept when columns before it are left out: after 0
        // and 1 the next bound ones are 4 and 5.
        std::size_t column;
        DBORDINAL ordinal;
        DBTYPE type;
        std::size_t statusOffset;
        std::size_t valueOffset;
        std::size_t size;
        bool operator==(const Bound&) const = default;
    };
    const auto bind = [&](std::size_t count) {
        std::vector<Bound> out;
        for (const VSgbBoundColumn& b : rowsets::Bind(kinds, ordinals, count, columns))
            out.push_back({ b.column, b.ordinal, b.type, b.statusOffset, b.valueOffset, b.size });
        return out;
    };
    // The offsets follow one another, and unbound columns take no room. The text's status is at
    // 12, after the key's value at 8 with 4 bytes; its value is at 16 and takes 10 characters and
    // a terminator, 11 bytes, up to 27. The next status moves up to 28 and its value to 32, ending
    // at 40. The last value would begin at 44 and moves up to 48.
    const std::vector<Bound> all {
        { 0, 1, DBTYPE_UI4, 0, 8, 4 },
        { 1, 2, DBTYPE_STR, 12, 16, 11 },
        { 4, 3, DBTYPE_R8, 28, 32, 8 },
        { 5, 3, DBTYPE_I4, 40, 48, 4 },
    };
    EXPECT_TRUE(bind(6) == all);
    // The count limits how many record columns are looked at, so a record with only its first two
    // columns gets the same places for them as the full one.
    EXPECT_TRUE(bind(2) == std::vector<Bound>(all.begin(), all.begin() + 2));
    EXPECT_TRUE(bind(0).empty());
}

// A packet signal read with its members: each message that carries it shows the members virtually,
// and each node that receives it receives them virtually, while receptions of other signals stay
// plain.
TEST_F(RetrievalTest, ReadPacketMembersAreReceivedVirtuallyByThePacketsReceivers)
{
    // Replaces the fixture's file, so the ids are read anew below. Carrier goes to N2 and N3 in
    // M1, and Plain, in the same message, only to N2; the parts are mapped in M2, which does not
    // carry Carrier.
    path = WriteDbc(std::string(kHeader) + R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ Carrier : 0|16@1+ (1,0) [0|65535] "" N2,N3
 SG_ Plain : 16|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N1
 SG_ PartA : 0|4@1+ (1,0) [0|15] "" N3
 SG_ PartB : 4|4@1+ (1,0) [0|15] "" N3
 SG_ PartC : 8|4@1+ (1,0) [0|15] "" N3
)",
        "packet_read.dbc");
    ids = IdsOf(path);
    testing::TestTableContent content;
    std::vector<VSignal> signals;
    {
        // The signals are taken from a first reading of the file, so that the table laid over it
        // differs from the original in one value only, the value type of Carrier. The block closes
        // this database before the real opening.
        VSgbDatabase probe;
        ASSERT_EQ(probe.Open(DescribeDataSource(path), true).Type(), 0);
        for (VSignalAd* s : probe.GetSignalList()) {
            signals.push_back(s->GetRow());
            // This value type makes Carrier a packet signal, as the check after the opening
            // confirms.
            if (s->GetName() == "Carrier")
                signals.back().valuetype.Set(8, DBSTATUS_S_OK);
        }
    }
    content.signals = signals;
    // Links a signal to the packet as a member. Both ends have the same object type because both
    // are signals, and the optional value holds the member's offset within the packet.
    const auto member = [&](const char* name, int offset) {
        VGroupObject link;
        link.parentType = { 10, DBSTATUS_S_OK };
        link.parentDbId = Key(ids.at("Carrier"));
        link.objectType = { 10, DBSTATUS_S_OK };
        link.objectDbId = Key(ids.at(name));
        link.objectDbId2 = Key(0);
        link.optObjectRef1 = Key(0);
        link.optObjectRef2 = Key(0);
        link.optObjectValue = { offset, DBSTATUS_S_OK };
        return link;
    };
    // PartC is left out here so that it can be linked later, when the virtual signals already
    // exist.
    content.groupObjects = std::vector<VGroupObject> { member("PartA", 0), member("PartB", 4) };
    VSgbDatabase database;
    ASSERT_EQ(Open(database, content), 0) << ::testing::PrintToString(ui.texts());
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    ASSERT_TRUE(database.FindSignal("Carrier")->IsPacketSignal());
    ASSERT_EQ(database.GetSignalSubsignalList().size(), 2u);

    // Sorted, so the expectations do not depend on the order in which the virtual signals were
    // made. The number is the start bit in the message: Carrier starts at 0, so PartB with offset
    // 4 is shown at 4.
    const auto shown = [&database] {
        std::vector<std::string> texts;
        for (VVirtMessageSignalAd* virt : database.GetVirtMessageSignalList())
            texts.push_back(virt->GetMessageAd().GetName() + " " + virt->GetSignalAd().GetName() + " "
                + std::to_string(virt->GetStartBit()));
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    EXPECT_EQ(shown(), (std::vector<std::string> { "M1 PartA 0", "M1 PartB 4" }));

    const auto received = [&database] {
        std::vector<std::string> texts;
        for (VVirtNodeRxSignalAd* virt : database.GetVirtNodeRxSignalList())
            texts.push_back(virt->GetNodeAd().GetName() + " " + virt->GetMessageAd().GetName() + " "
                + virt->GetSignalAd().GetName());
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    // Two receivers of Carrier times two members make four entries. That N2 also receives Plain
    // adds nothing, since Plain is no packet.
    EXPECT_EQ(received(),
        (std::vector<std::string> { "N2 M1 PartA", "N2 M1 PartB", "N3 M1 PartA", "N3 M1 PartB" }));

    // A member linked afterwards: made again, the packet's mapping gets a virtual signal for it alone.
    VSignalAd& carrier = *database.FindSignal("Carrier");
    // The link alone does not change the virtual signals; they follow with the call below. It has
    // no offset of its own, and PartC is shown at 0.
    database.GetSignalSubsignalList().AddDataAd(
        *new VSignalSubsignalAd(nullptr, carrier, *database.FindSignal("PartC"), database));
    VMessageSignalAd* carried = database.FindItem(*database.FindMessage("M1")->GetDbID(), *carrier.GetDbID());
    ASSERT_NE(carried, nullptr);
    // May be called again for a mapping that has its virtual signals: PartA and PartB stay single
    // and only PartC is added.
    database.CreateVirtualMessageSignalsOf(*carried);
    EXPECT_EQ(shown(), (std::vector<std::string> { "M1 PartA 0", "M1 PartB 4", "M1 PartC 0" }));
    // One receiver's virtual receptions go and come back; the other's stay.
    database.DeleteVirtualNodeRxSignals(*database.FindNode("N2"), *carried);
    EXPECT_EQ(received(), (std::vector<std::string> { "N3 M1 PartA", "N3 M1 PartB" }));
    database.CreateVirtualNodeRxSignals(*database.FindNode("N2"), *carried);
    // N2's receptions are made from the members as they are now and so include PartC. N3's were
    // made before the link and not touched since, so it still has two. After a change of members
    // the receptions have to be made again for each receiver.
    EXPECT_EQ(received(),
        (std::vector<std::string> {
            "N2 M1 PartA", "N2 M1 PartB", "N2 M1 PartC", "N3 M1 PartA", "N3 M1 PartB" }));
}

/// A table whose first row cannot be read, the level its reading reports at, the content that
/// offers it with that one row (null: the provider's one-row table), and what the opening answers.
struct FirstRowCase
{
    const char* table;
    int level;
    // A plain function pointer, so it can be null; the test then asks for the one-row table by
    // name.
    void (*fill)(testing::TestTableContent&);
    // The answer for an unreadable row unless a case says otherwise. Only the information row
    // gives 0, because the opening goes on without it.
    int opening = 276;
};

// A case with level 5 is shown under both thresholds tested, one with level 10 only under the
// higher. A table whose reading reports at another level needs its entry changed here.
const FirstRowCase kFirstRowCases[] = {
    // Without its information row the file opens as one of no particular version.
    { "Sgb_Db_Info", 5, [](testing::TestTableContent& c) { c.dbInfos.resize(1); }, 0 },
    { "Sgb_Signal", 5, [](testing::TestTableContent& c) { c.signals = std::vector<VSignal>(1); } },
    { "Sgb_Gateway_Signal", 5, [](testing::TestTableContent& c) { c.gatewaySignals = std::vector<VGatewaySignal>(1); } },
    { "Sgb_VT_Entries", 5, [](testing::TestTableContent& c) { c.vtEntries.resize(1); } },
    { "Sgb_Group", 5, [](testing::TestTableContent& c) { c.groups = std::vector<VGroup>(1); } },
    { "Sgb_Group_Object", 5, [](testing::TestTableContent& c) { c.groupObjects = std::vector<VGroupObject>(1); } },
    { "Sgb_Versioninfo", 5, [](testing::TestTableContent& c) { c.versionInfos = std::vector<VVersioninfo>(1); } },
    { "Sgb_Vehicle", 10, [](testing::TestTableContent& c) { c.vehicles = testing::OneCarVehicles(); } },
    { "Sgb_Network", 10, [](testing::TestTableContent& c) { c.networks = testing::PowertrainAndBodyNetworks(); } },
    { "Sgb_Vehicle_Network", 10, [](testing::TestTableContent& c) { c.vehicleNetworks.resize(1); } },
    { "Sgb_Vehicle_ECU", 10, [](testing::TestTableContent& c) { c.vehicleEcus.resize(1); } },
    { "Sgb_Network_Node", 10, [](testing::TestTableContent& c) { c.networkNodes = std::vector<VNetworkNode>(1); } },
    { "Sgb_Node_RxSignal", 10,
        [](testing::TestTableContent& c) { c.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal>(1); } },
    { "Sgb_Node_RxSig", 10, [](testing::TestTableContent& c) { c.nodeRxSignals.resize(1); } },
    { "Sgb_Node_TxSig", 10, [](testing::TestTableContent& c) { c.nodeTxSignals.resize(1); } },
    // Tables the file has, offered here with one row in place of its own.
    { "Sgb_Attribute_Definition", 5, nullptr },
    { "Sgb_Attribute_Value", 5, nullptr },
    { "Sgb_AttributeRel_Value", 5, nullptr },
    { "Sgb_ECU", 5, nullptr },
    { "Sgb_Node", 5, nullptr },
    { "Sgb_Message", 5, nullptr },
    { "Sgb_EnvVar", 5, nullptr },
    { "Sgb_Valuetable", 5, nullptr },
    { "Sgb_Value_Description", 5, nullptr },
    { "Sgb_Object_Valuetable", 5, nullptr },
    { "Sgb_Message_Signal", 5, nullptr },
    { "Sgb_Node_TxMessage", 10, nullptr },
    { "Sgb_ECU_Node", 5, nullptr },
    { "Sgb_ECU_EnvVar", 5, nullptr },
    { "Sgb_Multiplexing_Ext", 5, nullptr },
};

/// The provider error of a table whose first row cannot be read is shown when the table's level is
/// at most the profile's error level (read once per process), and the opening fails (but for the
/// information row).
class FirstRowErrorTest : public testing::DatabaseFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(FirstRowErrorTest, IsShownUpToTheProfilesErrorLevel)
{
    const int threshold = GetParam();
    testing::TestProfile profile("[Debug]\nCOMErrorLevel=" + std::to_string(threshold) + "\n");
    // The first use in the process fixes the level, and the profile written above has no effect
    // after that. When both parameters run in one process, at most one of them can match and the
    // other is skipped; separate processes run both.
    if (OleDbErrorDisplayThreshold() != threshold)
        GTEST_SKIP() << "the error level was read before in this process";
    const std::string path = WriteDbc(std::string(kHeader) + kFile, "first_rows.dbc");
    std::size_t openErrors = 0;
    for (const FirstRowCase& c : kFirstRowCases) {
        SCOPED_TRACE(c.table);
        // The messages are counted for one table at a time, so those of the table before must be
        // gone.
        ui.clear();
        testing::TestTableContent content;
        if (c.fill)
            c.fill(content);
        else
            content.oneRowTables.push_back(platform::com::Utf16FromUtf8(c.table));
        content.unreadableRow[platform::com::Utf16FromUtf8(c.table)] = 0;
        VSgbDatabase database;
        EXPECT_EQ(OpenOverDbc(database, path, content), c.opening);
        // tables the file lacks are reported too at the higher level: only the rowset's call counts
        const std::vector<std::string> shown = ui.texts();
        const auto rowsetErrors = std::count_if(shown.begin(), shown.end(),
            [](const std::string& text) { return text.find("{0C733A7C-2A1C-11CE-ADE5-00AA0044773D}") != std::string::npos; });
        // With the threshold 5 a failing Sgb_Signal, level 5, gives one message and a failing
        // Sgb_Vehicle, level 10, gives none. With 10 both give one. The answer of the opening is
        // the same either way: the level decides only about the display.
        EXPECT_EQ(rowsetErrors, c.level <= threshold ? 1 : 0) << ::testing::PrintToString(ui.texts());
        // Summed up over all tables, because the point is only whether such messages appear at
        // all, not which opening showed them.
        openErrors += static_cast<std::size_t>(std::count_if(shown.begin(), shown.end(),
            [](const std::string& text) { return text.find("{0C733A69-2A1C-11CE-ADE5-00AA0044773D}") != std::string::npos; }));
    }
    // A table that cannot be opened is reported at level 10.
    EXPECT_EQ(openErrors > 0, threshold >= 10) << openErrors;
}

// The two levels that occur in the table of cases, so the comparison is tested at its border both
// times.
INSTANTIATE_TEST_SUITE_P(Levels, FirstRowErrorTest, ::testing::Values(5, 10));

// A file whose signals have one, two and three receivers.
const char kReceivers[] = R"(BU_: N1 N2 N3
BO_ 100 A: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2,N3
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" N3
BO_ 200 B: 8 N2
 SG_ S3 : 0|16@1+ (1,0) [0|65535] "" N1,N3,N2
)";

/// The first thing asked of the receptions after an open.
struct FirstAskCase
{
    const char* name;
    std::function<void(VSgbDatabase&)> ask;
};

class PendingReceptionTest : public testing::DatabaseFixture,
                             public ::testing::WithParamInterface<FirstAskCase>
{
protected:
    /// The provider's reception rows of the file, read on their own, in their order.
    static std::vector<VNodeRxSignal> ProviderRows(const std::string& path)
    {
        // Reads the rows over a connection of its own, past the database classes. The test thus
        // compares the receptions with what the provider delivers and not with a second result of
        // the same code.
        testing::ProviderConnection connection;
        // EXPECT and not ASSERT, since an ASSERT can only be used in a function that returns void.
        // If the reading fails, the caller's check of the row count ends the test.
        EXPECT_EQ(connection.Open(testing::kSigbaseProgId, path), platform::com::S_OK);
        std::vector<VNodeRxSignal> rows;
        EXPECT_EQ(testing::ReadRecords<VNodeRxSignal>(
                      connection, u"Sgb_Node_RxSignal", testing::columns::NodeRxSignal(), rows),
            platform::com::S_OK);
        return rows;
    }
};

// The open reads the receptions and makes them when something first asks, whichever way it asks: the
// lists, every node and every mapping then hold them as the rows give them, in row order.
TEST_P(PendingReceptionTest, TheFirstAskMakesThemAllInRowOrder)
{
    const std::string path = testing::WriteDbc(std::string(kHeader) + kReceivers, "receivers.dbc");
    const std::vector<VNodeRxSignal> rows = ProviderRows(path);
    // Two receivers of S1, one of S2 and three of S3.
    ASSERT_EQ(rows.size(), 6u);
    VSgbDatabase database;
    ASSERT_EQ(database.Open(DescribeDataSource(path), false).Type(), 0);
    EXPECT_TRUE(database.HasPendingReceptions());
    // Until here nothing may have touched the receptions, or the case would not test its own way
    // of asking.
    GetParam().ask(database);
    EXPECT_FALSE(database.HasPendingReceptions());

    const std::vector<VNodeRxSignalAd*> made(
        database.GetNodeRxSignalList().begin(), database.GetNodeRxSignalList().end());
    ASSERT_EQ(made.size(), rows.size());
    EXPECT_TRUE(database.GetNodeRxSignalSubObjList().empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const VNodeRxSignalAd& reception = *made[i];
        EXPECT_EQ(reception.GetNodeKey(), rows[i].node);
        EXPECT_EQ(reception.GetMessageKey(), rows[i].message);
        EXPECT_EQ(reception.GetSignalKey(), rows[i].signal);
        // The provider's table has no transmitter column, so all rows become base objects without
        // sub-objects.
        EXPECT_EQ(reception.GetTxNodeDbID(), Key(VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes));
        EXPECT_EQ(*reception.GetNodeAd().GetDbID(), rows[i].node);
        EXPECT_EQ(*reception.GetMessageSignalAd().GetDbID(), rows[i].message);
        EXPECT_EQ(*reception.GetMessageSignalAd().GetOptID1(), rows[i].signal);
    }
    for (VNodeAd* node : database.GetNodeList()) {
        SCOPED_TRACE(node->GetName());
        std::vector<VNodeRxSignalAd*> expected;
        for (VNodeRxSignalAd* reception : made)
            if (&reception->GetNodeAd() == node)
                expected.push_back(reception);
        // Each node holds its own receptions in the order of the rows, which is the order of the
        // whole list with the others left out. The pointers are compared, so it must be the same
        // adapters.
        EXPECT_EQ(node->GetRxSignals(), expected);
    }
    std::size_t chained = 0;
    for (VMessageSignalAd* ms : database.GetMessageSignalList()) {
        SCOPED_TRACE(ms->GetName());
        std::vector<VNodeRxSignalAd*> expected, chain;
        for (VNodeRxSignalAd* reception : made)
            if (&reception->GetMessageSignalAd() == ms)
                expected.push_back(reception);
        for (VNodeRxSignalAd* reception : ms->GetRxSignals())
            chain.push_back(reception);
        EXPECT_EQ(chain, expected);
        // The sum makes sure that each reception hangs on a mapping of the list. A comparison per
        // mapping alone would not notice one that is chained to none of them.
        chained += chain.size();
    }
    EXPECT_EQ(chained, rows.size());
    // S3 is received by N1, N3 and N2 in the file's order.
    const auto s3
        = std::find_if(database.GetMessageSignalList().begin(), database.GetMessageSignalList().end(),
            [](VMessageSignalAd* ms) { return ms->GetSignalAd().GetName() == "S3"; });
    ASSERT_NE(s3, database.GetMessageSignalList().end());
    std::vector<std::string> receivers;
    for (VNodeRxSignalAd* reception : (*s3)->GetRxSignals())
        receivers.push_back(reception->GetNodeAd().GetName());
    // The order in the file, N1, N3, N2, is neither that of the nodes nor its reverse, so a sorted
    // chain or one filled from the front would be noticed.
    EXPECT_EQ(receivers, (std::vector<std::string> { "N1", "N3", "N2" }));
}

// Searches the node list only, which leaves the receptions unmade; the tests that expect them to
// be still pending afterwards depend on it. A missing name throws, so the callers get a valid
// reference or none.
VNodeAd& NodeNamed(VSgbDatabase& database, const std::string& name)
{
    for (VNodeAd* node : database.GetNodeList())
        if (node->GetName() == name)
            return *node;
    throw std::runtime_error("no node " + name);
}

// Lists, nodes, mappings, a query and the direct call are separate ways in, and each has to make
// the receptions before it answers. Asking for one node or one mapping makes all of them, not just
// its own.
INSTANTIATE_TEST_SUITE_P(Asks, PendingReceptionTest,
    ::testing::Values(
        FirstAskCase { "TheListsSize", [](VSgbDatabase& d) { (void)d.GetNodeRxSignalList().size(); } },
        FirstAskCase { "TheListWalked", [](VSgbDatabase& d) { (void)*d.GetNodeRxSignalList().begin(); } },
        FirstAskCase { "TheListsVersion", [](VSgbDatabase& d) { (void)d.GetNodeRxSignalList().Version(); } },
        FirstAskCase {
            "TheSubObjectList", [](VSgbDatabase& d) { (void)d.GetNodeRxSignalSubObjList().empty(); } },
        FirstAskCase { "ANodesReceptions", [](VSgbDatabase& d) { (void)NodeNamed(d, "N3").GetRxSignals(); } },
        FirstAskCase { "AMappingsReceptions",
            [](VSgbDatabase& d) { (void)d.GetMessageSignalList().front()->GetRxSignals(); } },
        FirstAskCase { "AQueryOfANode",
            [](VSgbDatabase& d) { EXPECT_EQ(d.CollectNodeRxSignalsOfNode(NodeNamed(d, "N3")).size(), 3u); } },
        FirstAskCase { "TheCallToMakeThem", [](VSgbDatabase& d) { d.MakePendingReceptions(); } }),
    [](const ::testing::TestParamInfo<FirstAskCase>& info) { return std::string(info.param.name); });

// The receptions as read are visited in the order the list will hold them, with the node and mapping
// their adapters get, as base objects, without making any; a visit that answers false ends the walk,
// and so does one that makes them (the rows are gone then).
TEST_F(RetrievalTest, AVisitOfTheReceptionsAsReadMeetsWhatTheListWillHold)
{
    const std::string path = testing::WriteDbc(std::string(kHeader) + kReceivers, "visited_receivers.dbc");
    VSgbDatabase database;
    ASSERT_EQ(database.Open(DescribeDataSource(path), false).Type(), 0);
    ASSERT_TRUE(database.HasPendingReceptions());
    using Visited = std::tuple<VNodeAd*, VMessageSignalAd*, bool>;
    std::vector<Visited> visited;
    // The visitor gets the node and the mapping as found for the row. The pointers are kept and
    // later compared with those of the finished receptions, so equal names would not be enough.
    const auto all = database.VisitPendingReceptions([&](VNodeAd& node, VMessageSignalAd& mapping, bool base) {
        visited.emplace_back(&node, &mapping, base);
        return true;
    });
    ASSERT_EQ(all, std::optional<std::size_t>(6));
    EXPECT_TRUE(database.HasPendingReceptions());
    std::size_t calls = 0;
    // The visit that answers false is counted too: the first call gives 1 < 2 and goes on, the
    // second gives 2 < 2 and ends the walk, so the result is 2. Ending early leaves the rows in
    // place for the next walk.
    EXPECT_EQ(database.VisitPendingReceptions([&](VNodeAd&, VMessageSignalAd&, bool) { return ++calls < 2; }),
        std::optional<std::size_t>(2));
    EXPECT_EQ(calls, 2u);
    EXPECT_TRUE(database.HasPendingReceptions());
    calls = 0;
    // Making the receptions uses up the rows the walk is going through. Although the visitor
    // answers true, the walk must notice this and stop after one visit, without a step into rows
    // that are gone.
    EXPECT_EQ(database.VisitPendingReceptions([&](VNodeAd&, VMessageSignalAd&, bool) {
        ++calls;
        database.MakePendingReceptions();
        return true;
    }),
        std::optional<std::size_t>(1));
    EXPECT_EQ(calls, 1u);
    EXPECT_FALSE(database.HasPendingReceptions());
    // Once they are made there is nothing to visit, and the answer is no number at all. This
    // differs from a count of 0, so a caller can tell that it has to use the list of receptions.
    EXPECT_EQ(database.VisitPendingReceptions([](VNodeAd&, VMessageSignalAd&, bool) { return true; }), std::nullopt);

    std::vector<Visited> made;
    for (VNodeRxSignalAd* reception : database.GetNodeRxSignalList())
        made.emplace_back(&reception->GetNodeAd(), &reception->GetMessageSignalAd(), reception->IsBaseObj());
    EXPECT_TRUE(database.GetNodeRxSignalSubObjList().empty());
    EXPECT_EQ(visited, made);
}

// A database opened after another one has closed takes the blocks of reception records that one gave
// back: it makes its own rows only, as many as it read, however many the one before held.
TEST_F(RetrievalTest, ReceptionsReadAfterAnotherDatabaseAreTheirOwn)
{
    // Adds two receivers for S4 and three for S5 to the six receptions of the basic file, which
    // makes 11 against the 3 of the small file.
    const std::string more = testing::WriteDbc(std::string(kHeader) + kReceivers
            + "BO_ 300 C: 8 N3\n SG_ S4 : 0|8@1+ (1,0) [0|255] \"\" N1,N2\n SG_ S5 : 8|8@1+ (1,0) [0|255] \"\" N1,N2,N3\n",
        "more.dbc");
    const std::string fewer = testing::WriteDbc(std::string(kHeader) + R"(BU_: P1 P2
BO_ 7 Q: 8 P1
 SG_ T1 : 0|8@1+ (1,0) [0|255] "" P2
 SG_ T2 : 8|8@1+ (1,0) [0|255] "" P2,P1
)",
        "fewer.dbc");
    // Holds names and not pointers, because the database closes when the lambda returns and its
    // adapters go with it.
    struct Reception
    {
        std::string node, signal;
        bool operator==(const Reception&) const = default;
    };
    const auto receptionsOf = [](const std::string& path) {
        VSgbDatabase database;
        EXPECT_EQ(database.Open(DescribeDataSource(path), false).Type(), 0);
        EXPECT_TRUE(database.HasPendingReceptions());
        std::vector<Reception> made;
        for (VNodeRxSignalAd* reception : database.GetNodeRxSignalList())
            made.push_back({ reception->GetNodeAd().GetName(), reception->GetMessageSignalAd().GetSignalAd().GetName() });
        return made;
    };
    const std::vector<Reception> first = receptionsOf(more);
    EXPECT_EQ(first.size(), 11u);
    // The files take turns, so a small reading follows a large one and a large one a small one.
    // Records left from the large file would show as extra or wrong rows in the small, and the
    // second round repeats it with blocks that were used before.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::vector<Reception> after = receptionsOf(fewer);
        EXPECT_EQ(after, (std::vector<Reception> { { "P2", "T1" }, { "P2", "T2" }, { "P1", "T2" } }));
        EXPECT_EQ(receptionsOf(more), first);
    }
}

// A mapping that leaves its list before its receptions were asked for: they are made first and hold
// it, as they would had they been made at the open; reading the mapping list alone makes nothing.
TEST_F(RetrievalTest, AMappingLeavingItsListGetsItsReceptionsFirst)
{
    const std::string file = testing::WriteDbc(std::string(kHeader) + kReceivers, "leaving.dbc");
    VSgbDatabase database;
    ASSERT_EQ(database.Open(DescribeDataSource(file), false).Type(), 0);
    VSgbDataAdList<VMessageSignalAd>& mappings = database.GetMessageSignalList();
    ASSERT_EQ(mappings.size(), 3u);
    // Size, front and a search by keys read the mapping list without a need for the receptions, so
    // they must still be pending afterwards.
    EXPECT_EQ(
        mappings.FindByKeys(*mappings.front()->GetDbID(), *mappings.front()->GetOptID1()), mappings.front());
    EXPECT_TRUE(database.HasPendingReceptions());
    VMessageSignalAd* leaving = nullptr;
    for (VMessageSignalAd* ms : mappings)
        if (ms->GetSignalAd().GetName() == "S1")
            leaving = ms;
    ASSERT_NE(leaving, nullptr);
    EXPECT_TRUE(database.HasPendingReceptions());
    // Two of the rows read name this mapping. Were it gone from the list before they are made,
    // they could no longer find it, so the removal makes all receptions first and only then takes
    // it out.
    EXPECT_TRUE(mappings.RemoveDataAd(*leaving));
    EXPECT_FALSE(database.HasPendingReceptions());
    EXPECT_EQ(mappings.size(), 2u);
    // The receptions keep the mapping alive and chained.
    std::vector<std::string> receivers;
    // After the removal the pointer is valid only because its receptions refer to the mapping; the
    // list no longer holds it.
    for (VNodeRxSignalAd* reception : leaving->GetRxSignals()) {
        EXPECT_EQ(&reception->GetMessageSignalAd(), leaving);
        receivers.push_back(reception->GetNodeAd().GetName());
    }
    EXPECT_EQ(receivers, (std::vector<std::string> { "N2", "N3" }));
    EXPECT_EQ(leaving->GetSignalAd().GetName(), "S1");
}

// What the explorer's tree and the status pictures of a signal list ask of the receptions is answered
// from the rows read, without making them, and as the made receptions answer it.
TEST_F(RetrievalTest, TheTreesAndSignalListsQuestionsLeaveThemPending)
{
    // The receiver given for S4 is not among the nodes of the file. No reception comes of it, and
    // so S4 is the one signal that is not received.
    const std::string file = testing::WriteDbc(std::string(kHeader) + kReceivers
            + "BO_ 300 C: 8 N3\n SG_ S4 : 0|8@1+ (1,0) [0|255] \"\" Korvid__XXX\n",
        "questions.dbc");
    {
        VSgbDatabase database;
        ASSERT_EQ(database.Open(DescribeDataSource(file), false).Type(), 0);
        const auto messagesOf = [&](const char* node) {
            std::vector<std::string> names;
            std::vector<VMessageAd*> messages;
            for (VMessageAd* message :
                database.CollectRxMessagesOfOwnerNode(NodeNamed(database, node), messages))
                names.push_back(message->GetName());
            return names;
        };
        const auto received = [&] {
            std::map<std::string, bool> answers;
            for (VMessageSignalAd* ms : database.GetMessageSignalList())
                answers[ms->GetSignalAd().GetName()] = database.IsMessageSignalReceived(*ms);
            return answers;
        };
        // N3 receives both S1 and S2 of A, yet A is listed once: the answer is a list of messages,
        // not of receptions.
        const std::map<std::string, std::vector<std::string>> expected
            = { { "N1", { "B" } }, { "N2", { "A", "B" } }, { "N3", { "A", "B" } } };
        const std::map<std::string, bool> expectedReceived
            = { { "S1", true }, { "S2", true }, { "S3", true }, { "S4", false } };
        // Pending first and made second, on the same database, because making the receptions
        // cannot be taken back. The same expectations hold for both, so the two ways to the answer
        // are checked against each other.
        for (const bool made : { false, true }) {
            SCOPED_TRACE(made ? "made" : "pending");
            if (made)
                database.MakePendingReceptions();
            for (const auto& [node, messages] : expected)
                EXPECT_EQ(messagesOf(node.c_str()), messages) << node;
            EXPECT_EQ(received(), expectedReceived);
            EXPECT_EQ(database.HasPendingReceptions(), !made);
        }
    }
    // A list passed in keeps its entries and gets only the messages it lacks.
    VSgbDatabase again;
    ASSERT_EQ(again.Open(DescribeDataSource(file), false).Type(), 0);
    std::map<std::string, VMessageAd*> byName;
    for (VMessageAd* message : again.GetMessageList())
        byName[message->GetName()] = message;
    // N3 receives A and B. B is in the list already and is not added again, A goes to the end as
    // the third entry, and C stays although N3 does not receive it.
    std::vector<VMessageAd*> messages { byName.at("C"), byName.at("B") };
    again.CollectRxMessagesOfOwnerNode(NodeNamed(again, "N3"), messages);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2]->GetName(), "A");
    EXPECT_TRUE(again.HasPendingReceptions());
}

// Closing, and opening again, with receptions never asked for makes none and leaves none behind.
TEST_F(RetrievalTest, ReceptionsNeverAskedForGoWithTheDatabase)
{
    const std::string file = testing::WriteDbc(std::string(kHeader) + kReceivers, "unasked.dbc");
    VSgbDatabase database;
    ASSERT_EQ(database.Open(DescribeDataSource(file), false).Type(), 0);
    EXPECT_TRUE(database.HasPendingReceptions());
    VNodeAd* n3 = &NodeNamed(database, "N3");
    // This reference keeps the node alive beyond the closing, so that its count and its receptions
    // can be looked at afterwards.
    n3->AddRef();
    database.Close();
    EXPECT_FALSE(database.HasPendingReceptions());
    // Asking after the closing finds an empty list: with the rows gone there is nothing left to
    // make.
    EXPECT_TRUE(database.GetNodeRxSignalList().empty());
    // The node is held by nothing but this test once the pending rows are gone.
    EXPECT_EQ(n3->RefCount(), 1);
    EXPECT_TRUE(n3->GetRxSignals().empty());
    n3->Release();
    ASSERT_EQ(database.Open(DescribeDataSource(file), false).Type(), 0);
    EXPECT_TRUE(database.HasPendingReceptions());
    // Exactly the six of this reading; rows left from the first opening would raise the number.
    EXPECT_EQ(database.GetNodeRxSignalList().size(), 6u);
}

} // namespace
} // namespace editor
