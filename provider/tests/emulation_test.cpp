// Loading a database into the 22 tables: which records become which rows, with which DB_IDs and
// relation columns, in which order; cut texts; broken invariants; every sample DBC file.
#include "provider/diagnostics.h"
#include "provider/emulation.h"
#include "provider/row_fill.h"

#include "provider_test_support.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <type_traits>
#include <vector>

using namespace provider;
using namespace platform::oledb;
using platform::com::S_OK;
using provider::testing::OpenedDbc;
using provider::testing::RowsOf;
using provider::testing::TakeErrorRecords;
namespace fs = std::filesystem;

namespace {

// Returns the text of a file below QOR_TEST_DATA. Callers hand that text to OpenedDbc along with a
// name of their own, so the database name comes from that second argument and not from the path
// read here.
std::string fixture(const char* name)
{
    return qor::testing::readFile(fs::path(QOR_TEST_DATA) / name);
}

// Applies f to each row in table order and collects the results, so comparing with an expected
// vector checks the number and order of rows as well as their values. A text column has to be
// wrapped in std::string inside f: a tuple would otherwise hold a char pointer and compare
// addresses.
template <class Row, class F> auto project(VSigbasePpEmulation& e, F f)
{
    // The element type is whatever f returns for a const Row&, so a lambda with an auto parameter
    // needs no result type of its own.
    std::vector<decltype(f(std::declval<const Row&>()))> out;
    for (const Row& row : e.Table<Row>().Rows())
        out.push_back(f(row));
    return out;
}
using I3 = std::tuple<int, int, int>;
using I5 = std::tuple<int, int, int, int, int>;

// Gives each test its own emulation, loaded from features.dbc before the test body runs. The
// expected DB_IDs in the tests are tied to the order of objects in that file, so an object
// inserted there shifts the numbers here.
class FeatureLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = std::make_unique<OpenedDbc>(fixture("features.dbc"), "features.dbc");
        // Drops the error records that are still pending, so that those taken later belong to the
        // load.
        TakeErrorRecords();
        // Signal groups load cleanly: their rows' optional columns are null.
        ASSERT_EQ(db->load(e), S_OK);
        // The network's DB_ID goes on counting through the whole process and depends on the tests
        // that ran before. Tests compare with this value instead of a literal.
        net = e.Table<VSigbaseTableRowNetwork>().Rows().front().mDbId;
    }
    // Kept for the whole test, because ClearedTablesLoadAgainAsTheFirstTime loads from it a second
    // time.
    std::unique_ptr<OpenedDbc> db;
    VSigbasePpEmulation e;
    int net = 0;
};

TEST_F(FeatureLoad, NumbersObjectsFromOneInLoadOrder)
{
    EXPECT_EQ(project<VSigbaseTableRowAttrDef>(
                  e, [](auto& r) { return std::tuple(r.mDbId, std::string(r.mName), r.mObjecttype); }),
        (std::vector<std::tuple<int, std::string, int>> { { 1, "BusType", 2 }, { 2, "VFrameFormat", 8 },
            { 3, "NodeAddress", 6 }, { 4, "RxTimeout", 7 }, { 5, "TxMode", 35 }, { 6, "EvRel", 21 } }));
    // Each node of the database gives one row here and one in the control unit table below, both
    // with the same number. That is why the link rows of ControlUnitNode further down pair 1 with
    // 1 and 2 with 2.
    EXPECT_EQ(
        project<VSigbaseTableRowNode>(e, [](auto& r) { return std::tuple(r.mDbId, std::string(r.mName)); }),
        (std::vector<std::tuple<int, std::string>> { { 1, "Engine" }, { 2, "Dash" } }));
    EXPECT_EQ(project<VSigbaseTableRowControlUnit>(
                  e, [](auto& r) { return std::tuple(r.mDbId, std::string(r.mName)); }),
        (std::vector<std::tuple<int, std::string>> { { 1, "Engine" }, { 2, "Dash" } }));
    // The line break inside the comment is expected as carriage return plus line feed.
    EXPECT_STREQ(e.Table<VSigbaseTableRowNode>().Rows().front().mComment, "Runs\r\nthe engine");
    EXPECT_EQ(project<VSigbaseTableRowNetworkNode>(e, [](auto& r) { return std::pair(r.mNetwork, r.mNode); }),
        (std::vector<std::pair<int, int>> { { net, 1 }, { net, 2 } }));
    EXPECT_EQ(project<VSigbaseTableRowControlUnitNode>(e, [](auto& r) { return std::pair(r.mEcu, r.mNode); }),
        (std::vector<std::pair<int, int>> { { 1, 1 }, { 2, 2 } }));
    // Signal 5, "Loose", has a row and a number here but no row in the MessageSignal table, which
    // MessagesKeepTheirSenderAndFormat expects to end with signal 4. A signal without a message is
    // still numbered along with the others.
    EXPECT_EQ(project<VSigbaseTableRowSignal>(
                  e, [](auto& r) { return std::tuple(r.mDbId, std::string(r.mName), r.mByteorder); }),
        (std::vector<std::tuple<int, std::string, int>> {
            { 1, "Switch", 0 }, { 2, "Sel", 0 }, { 3, "Muxed", 0 }, { 4, "Plain", 1 }, { 5, "Loose", 0 } }));

    const auto& network = e.Table<VSigbaseTableRowNetwork>().Rows();
    ASSERT_EQ(network.size(), 1u);
    // The network is named after the database without its extension: "features.dbc" becomes
    // "features".
    EXPECT_STREQ(network.front().mName, "features");
    EXPECT_STREQ(network.front().mComment, "Feature database");
    EXPECT_EQ(network.front().mProtocol, 3);
    EXPECT_EQ(network.front().mBaudrate, 9600);
    EXPECT_TRUE(e.Table<VSigbaseTableRowGatewaySignal>().Rows().empty());
}

TEST_F(FeatureLoad, MessagesKeepTheirSenderAndFormat)
{
    const auto messages = RowsOf<VSigbaseTableRowMessage>(e);
    ASSERT_EQ(messages.size(), 2u);
    // LIN network: the record gives format 4; only a value the message holds changes it.
    EXPECT_EQ(messages[0].mMessageFormat, 4);
    EXPECT_EQ(messages[0].mSender, 1);
    EXPECT_EQ(messages[0].GetColStatus(8), DBSTATUS_S_OK);
    // This message holds a value of attribute definition 2, "VFrameFormat": the value 3 for object
    // 2 that AttributeValuesOfObjectsAndRelations expects. Its format is therefore 9 and not the 4
    // of the first message.
    EXPECT_EQ(messages[1].mMessageFormat, 9);
    EXPECT_EQ(messages[1].mMessageId, 200);
    EXPECT_EQ(messages[1].GetColStatus(8), DBSTATUS_S_ISNULL);

    // In message 1 signal 2 is the multiplexor, and signal 3 depends on it with value 1. Offsets
    // are places within the message, so signal 4, the first of message 2, is at 0 again.
    EXPECT_EQ(project<VSigbaseTableRowMessageSignal>(e,
                  [](auto& r) {
                      return std::tuple(r.mMessage, r.mSignal, r.mOffset, int(r.mMultiplexorSignal),
                          int(r.mMultiplexDependent), int(r.mMultiplexorValue));
                  }),
        (std::vector<std::tuple<int, int, int, int, int, int>> {
            { 1, 1, 0, 0, 0, 0 }, { 1, 2, 8, 1, 0, 0 }, { 1, 3, 16, 0, 1, 1 }, { 2, 4, 0, 0, 0, 0 } }));
    // The rows follow the signals and are not sorted by node: signal 3 has two receivers, and node
    // 2 comes before node 1.
    EXPECT_EQ(
        project<VSigbaseTableRowNodeRxSignal>(e, [](auto& r) { return I3(r.mNode, r.mMessage, r.mSignal); }),
        (std::vector<I3> { { 2, 1, 1 }, { 2, 1, 2 }, { 2, 1, 3 }, { 1, 1, 3 } }));
    // Node 1 is the sender of message 1 and stands in the message row itself. Only the further
    // transmitter, node 2, gets a row here.
    EXPECT_EQ(
        project<VSigbaseTableRowNodeTxMessage>(e, [](auto& r) { return std::pair(r.mNode, r.mMessage); }),
        (std::vector<std::pair<int, int>> { { 2, 1 } }));

    const auto ext = RowsOf<VSigbaseTableRowMultiplexExt>(e);
    ASSERT_EQ(ext.size(), 1u);
    // The three numbers are the message, the multiplexed signal "Muxed" and its multiplexor "Sel".
    // In the text below, the ranges are joined by semicolons, and a single value is written as a
    // range with equal ends, 7-7.
    EXPECT_EQ(I3(ext[0].mMessage, ext[0].mSignal, ext[0].mMultiplexorSignal), I3(1, 3, 2));
    EXPECT_STREQ(ext[0].mMultiplexorValues, "1-3;7-7");

    EXPECT_EQ(project<VSigbaseTableRowGroup>(
                  e, [](auto& r) { return std::tuple(r.mDbId, std::string(r.mName), r.mObjectType); }),
        (std::vector<std::tuple<int, std::string, int>> { { 1, "Grp", 9 } }));
    // The first row puts group 1 (type 17) under message 1 (type 8), with no second object, hence
    // 0. The next two put signals under the group. A signal is named by two numbers, its message
    // and then its own DB_ID, so { 17, 1, 9, 1, 2 } is signal 2 of message 1.
    EXPECT_EQ(project<VSigbaseTableRowGroupObject>(e,
                  [](auto& r) {
                      return I5(r.mParentType, r.mParentDbId, r.mObjectType, r.mObjectDbId, r.mObjectDbId2);
                  }),
        (std::vector<I5> { { 8, 1, 17, 1, 0 }, { 17, 1, 9, 1, 1 }, { 17, 1, 9, 1, 2 } }));
    for (const auto& row : RowsOf<VSigbaseTableRowGroupObject>(e)) {
        // Status 3 is DBSTATUS_S_ISNULL: the last three columns are not filled for these rows. The
        // summary has to stay 0 all the same, because a null column does not count as an error.
        EXPECT_EQ(std::vector<DBSTATUS>(std::begin(row.mStatus), std::end(row.mStatus)),
            (std::vector<DBSTATUS> { 0, 0, 0, 0, 0, 3, 3, 3 }));
        EXPECT_EQ(row.GetColStatusSummary(), 0u);
    }
}

TEST_F(FeatureLoad, ValueDescriptionsBecomeAnonymousValueTables)
{
    // Value descriptions attached to a variable or a signal have no table name in the database, so
    // one is formed from "VtEv_" or "VtSig_" and the object's name. These tables are numbered
    // before the named ones, which keep their own names.
    EXPECT_EQ(project<VSigbaseTableRowValueTable>(e,
                  [](auto& r) { return std::tuple(r.mDbId, std::string(r.mName), std::string(r.mComment)); }),
        (std::vector<std::tuple<int, std::string, std::string>> {
            { 1, "VtEv_Speed", "" }, { 2, "VtSig_Switch", "" }, { 3, "Named", "" }, { 4, "EmptyTable", "" } }));
    // The descriptions keep the order of the database and are not sorted by value: table 3 has 1
    // before 0. Table 4, "EmptyTable", has a row of its own but none here.
    EXPECT_EQ(
        project<VSigbaseTableRowValueDescription>(
            e, [](auto& r) { return std::tuple(r.mValuetable, r.mValue, std::string(r.mValueDescription)); }),
        (std::vector<std::tuple<int, int, std::string>> {
            { 1, 0, "Stop" }, { 2, 0, "Off" }, { 2, 1, "On" }, { 3, 1, "One" }, { 3, 0, "Zero" } }));
    // Only tables 1 and 2 belong to an object: variable 1 (type 20) and signal 1 (type 10). The
    // named tables 3 and 4 are linked to nothing.
    EXPECT_EQ(project<VSigbaseTableRowObjectValueTable>(
                  e, [](auto& r) { return I3(r.mObjectType, r.mObjectDbId, r.mValuetable); }),
        (std::vector<I3> { { 20, 1, 1 }, { 10, 1, 2 } }));
    // One variable with two access nodes gives two rows, one for each control unit.
    EXPECT_EQ(
        project<VSigbaseTableRowControlUnitEnvVar>(e, [](auto& r) { return std::pair(r.mEcu, r.mEnvVar); }),
        (std::vector<std::pair<int, int>> { { 1, 1 }, { 2, 1 } }));
}

TEST_F(FeatureLoad, AttributeValuesOfObjectsAndRelations)
{
    const auto values = RowsOf<VSigbaseTableRowAttrValue>(e);
    ASSERT_EQ(values.size(), 3u);
    // The first value belongs to the network, so its object is the DB_ID read in SetUp and not a
    // fixed number.
    EXPECT_EQ(std::pair(values[0].mObjectId, values[0].mAttributeDefinition), std::pair(net, 1));
    EXPECT_STREQ(values[0].mStringValue, "lin");
    // A value fills either the text or the number, and the column of the other one is null: column
    // 3, the number, for this text value, and column 4, the text, for the numeric value that
    // follows.
    EXPECT_EQ(values[0].GetColStatus(3), DBSTATUS_S_ISNULL);
    EXPECT_EQ(std::tuple(values[1].mObjectId, values[1].mAttributeDefinition, values[1].mNumValue),
        std::tuple(1, 3, 16.0));
    EXPECT_EQ(values[1].GetColStatus(4), DBSTATUS_S_ISNULL);
    EXPECT_EQ(std::tuple(values[2].mObjectId, values[2].mAttributeDefinition, values[2].mNumValue),
        std::tuple(2, 2, 3.0));

    const auto relations = RowsOf<VSigbaseTableRowAttrRelValue>(e);
    ASSERT_EQ(relations.size(), 3u);
    // Transmitters first, then receivers, then access nodes.
    EXPECT_EQ(I5(relations[0].mObjectId, relations[0].mAttributeDefinition, relations[0].mOptObjectId1,
                  relations[0].mOptObjectId2, relations[0].mRelation),
        I5(2, 5, 1, -1, 0));
    EXPECT_STREQ(relations[0].mStringValue, "cyclic");
    // A text value of a relation leaves the number column at DBSTATUS_S_DEFAULT, unlike a text
    // value of a plain object, where that column is null.
    EXPECT_EQ(relations[0].GetColStatus(3), DBSTATUS_S_DEFAULT);
    EXPECT_EQ(I5(relations[1].mObjectId, relations[1].mAttributeDefinition, relations[1].mOptObjectId1,
                  relations[1].mOptObjectId2, int(relations[1].mNumValue)),
        I5(2, 4, 1, 1, 20));
    EXPECT_EQ(I5(relations[2].mObjectId, relations[2].mAttributeDefinition, relations[2].mOptObjectId1,
                  relations[2].mOptObjectId2, int(relations[2].mNumValue)),
        I5(2, 6, 1, -1, 4));
}

TEST_F(FeatureLoad, CountersContinueAboveTheLoadedRows)
{
    // Each counter stands one above the highest DB_ID the load gave out: one variable gives 2, two
    // messages 3, one group 2, four value tables 5.
    EXPECT_EQ(e.NextDbIdEnvVar(), 2);
    EXPECT_EQ(e.NextDbIdMessage(), 3);
    EXPECT_EQ(e.NextDbIdGroup(), 2);
    EXPECT_EQ(e.NextDbIdValueTable(), 5);
    // The load itself does not set this flag. It is set when a caller asks for the table through
    // GetTableRef, so it has to be checked before that call and again after it.
    EXPECT_FALSE(e.MultiplexExtRequested());
    VSigbaseEmulationTable<VSigbaseTableRowMultiplexExt>* table = nullptr;
    e.GetTableRef(table);
    EXPECT_EQ(table, &e.Table<VSigbaseTableRowMultiplexExt>());
    EXPECT_TRUE(e.MultiplexExtRequested());
}

// Emptied tables load again as the first time: every DB_ID counts from 1 again (only the network's
// process-wide DB_ID moves on, and the rows that name it).
TEST_F(FeatureLoad, ClearedTablesLoadAgainAsTheFirstTime)
{
    // Turns a table into the cells of its rows. The argument is a null pointer that only carries
    // the row type for deduction and is never dereferenced.
    auto cells = [&](auto* row) {
        using Row = std::remove_pointer_t<decltype(row)>;
        std::vector<std::vector<provider::testing::Cell>> out;
        for (const Row& r : e.Table<Row>().Rows())
            out.push_back(provider::testing::CellsOf(r));
        return out;
    };
    // Leaves out the network table and the two that name its DB_ID, NetworkNode and AttrValue,
    // since these differ after a second load. GatewaySignal is left out too;
    // NumbersObjectsFromOneInLoadOrder expects it to be empty.
    auto all = [&] {
        return std::tuple(cells(static_cast<VSigbaseTableRowControlUnit*>(nullptr)),
            cells(static_cast<VSigbaseTableRowEnvVar*>(nullptr)), cells(static_cast<VSigbaseTableRowNode*>(nullptr)),
            cells(static_cast<VSigbaseTableRowMessage*>(nullptr)), cells(static_cast<VSigbaseTableRowSignal*>(nullptr)),
            cells(static_cast<VSigbaseTableRowMessageSignal*>(nullptr)),
            cells(static_cast<VSigbaseTableRowControlUnitNode*>(nullptr)),
            cells(static_cast<VSigbaseTableRowControlUnitEnvVar*>(nullptr)),
            cells(static_cast<VSigbaseTableRowNodeRxSignal*>(nullptr)),
            cells(static_cast<VSigbaseTableRowAttrDef*>(nullptr)), cells(static_cast<VSigbaseTableRowGroup*>(nullptr)),
            cells(static_cast<VSigbaseTableRowGroupObject*>(nullptr)),
            cells(static_cast<VSigbaseTableRowObjectValueTable*>(nullptr)),
            cells(static_cast<VSigbaseTableRowValueDescription*>(nullptr)),
            cells(static_cast<VSigbaseTableRowValueTable*>(nullptr)),
            cells(static_cast<VSigbaseTableRowNodeTxMessage*>(nullptr)),
            cells(static_cast<VSigbaseTableRowAttrRelValue*>(nullptr)),
            cells(static_cast<VSigbaseTableRowMultiplexExt*>(nullptr)));
    };
    const auto first = all();
    // Of the attribute values only the number is compared, because the network's own value carries
    // the DB_ID that moves on.
    const std::size_t values = e.Table<VSigbaseTableRowAttrValue>().Count();
    e.ClearTables();
    ASSERT_EQ(db->load(e), S_OK);
    EXPECT_EQ(all(), first);
    EXPECT_EQ(e.Table<VSigbaseTableRowAttrValue>().Count(), values);
    // The second load takes the next process-wide number, so this holds as long as nothing else
    // loads a database in between.
    EXPECT_EQ(e.Table<VSigbaseTableRowNetwork>().Rows().front().mDbId, net + 1);
}

TEST(Load, EmptyDatabaseGivesOnlyTheNetworkRow)
{
    OpenedDbc db("VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_:\n", "empty.dbc");
    VSigbasePpEmulation e;
    ASSERT_EQ(db.load(e), S_OK);
    EXPECT_EQ(e.Table<VSigbaseTableRowNetwork>().Count(), 1u);
    std::size_t others = e.Table<VSigbaseTableRowNode>().Count()
        + e.Table<VSigbaseTableRowControlUnit>().Count() + e.Table<VSigbaseTableRowEnvVar>().Count()
        + e.Table<VSigbaseTableRowMessage>().Count() + e.Table<VSigbaseTableRowSignal>().Count()
        + e.Table<VSigbaseTableRowAttrDef>().Count() + e.Table<VSigbaseTableRowAttrValue>().Count()
        + e.Table<VSigbaseTableRowNetworkNode>().Count() + e.Table<VSigbaseTableRowValueTable>().Count()
        + e.Table<VSigbaseTableRowGroup>().Count();
    EXPECT_EQ(others, 0u);
    // Asserted first because EXPECT_STREQ takes two null pointers as equal, and the comparison
    // below would then prove nothing.
    ASSERT_NE(db.manager().GetUserData(db.name()), nullptr);
    EXPECT_STREQ(e.UserData(), db.manager().GetUserData(db.name()));
}

TEST(Load, CutTextsReportErrorsAndTheLoadGoesOn)
{
    const std::string longComment(1100, 'c');
    const std::string longText(300, 'v');
    // Node A has a comment that is too long, and E1 a value description that is too long. E2
    // follows E1 without any fault, so its row shows that the load went on after the cut text.
    const std::string dbc = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A\n\n"
                            "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" A\n\n"
                            "EV_ E1: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 Korvid__XXX;\n"
                            "EV_ E2: 0 [0|1] \"\" 0 2 DUMMY_NODE_KORVID0 Korvid__XXX;\n"
                            "CM_ BU_ A \""
        + longComment + "\";\nVAL_ E1 1 \"" + longText + "\" ;\n";
    OpenedDbc db(dbc, "cut.dbc");
    VSigbasePpEmulation e;
    TakeErrorRecords();
    // DB_S_ERRORSOCCURRED is a success code: the tables are filled, and the error records tell
    // what was lost.
    ASSERT_EQ(db.load(e), DB_S_ERRORSOCCURRED);
    const auto& node = e.Table<VSigbaseTableRowNode>().Rows().front();
    EXPECT_EQ(node.GetColStatus(4), DBSTATUS_S_TRUNCATED);
    // 1023 characters and the terminator fill the 1024 places of the column; the other 77 of the
    // 1100 are lost.
    EXPECT_EQ(std::string(node.mComment), std::string(1023, 'c'));
    // The cut value description of the first variable does not stop the load.
    EXPECT_EQ(e.Table<VSigbaseTableRowEnvVar>().Count(), 2u);
    EXPECT_EQ(e.Table<VSigbaseTableRowMessage>().Count(), 1u);
    EXPECT_EQ(e.Table<VSigbaseTableRowSignal>().Count(), 1u);
    // The cut text is the only value description in this database, so the first row is the one to
    // look at.
    const auto& description = e.Table<VSigbaseTableRowValueDescription>().Rows().front();
    EXPECT_EQ(description.GetColStatus(3), DBSTATUS_S_TRUNCATED);
    const auto records = TakeErrorRecords();
    ASSERT_EQ(records.size(), 3u); // node comment, control unit comment, value description
    for (const auto& r : records)
        EXPECT_EQ(r.minor, 14u);
    EXPECT_EQ(records[2].params, (std::vector<std::string> { "3", "254", "45" }));
}

// A signal whose value type the table does not know keeps a new row's value type and initial value,
// whatever the signal before it had; the load reports it and goes on.
TEST(Load, UnknownValueTypeOfASignalAfterOthers)
{
    // The signal with the odd type stands between two others of different types: First is signed
    // and expected as 0, Last gets 2 from its SIG_VALTYPE_ line. A value carried over from First
    // or into Last would show.
    OpenedDbc db("VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A\n\nBO_ 1 M: 8 A\n"
                 " SG_ First : 0|8@1- (1,0) [0|0] \"\" A\n SG_ Odd : 8|8@1+ (1,0) [0|0] \"\" A\n"
                 " SG_ Last : 16|32@1+ (1,0) [0|0] \"\" A\n\nSIG_VALTYPE_ 1 Last : 1;\n",
        "odd_type.dbc");
    // The iterators hand out const records. The cast is needed to change the signal in place, in
    // the very record the load reads afterwards.
    sigblk* odd = nullptr;
    for (auto it = db.manager().GetMessageIterator(db.name()); *it; ++it)
        for (auto sig = db.manager().GetSignalIterator(**it, db.name()); *sig; ++sig)
            if (std::strcmp((*sig)->name, "Odd") == 0)
                odd = const_cast<sigblk*>(*sig);
    ASSERT_NE(odd, nullptr);
    // Written into the record after reading and before the load. The error record has to repeat
    // this 9 as its first parameter.
    odd->value_type = 9;
    TakeErrorRecords();
    VSigbasePpEmulation e;
    EXPECT_EQ(db.load(e), DB_S_ERRORSOCCURRED);
    const auto records = TakeErrorRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].minor, 21u);
    EXPECT_EQ(records[0].params, (std::vector<std::string> { "9", "aSignal.val_type" }));
    // A default-constructed row gives the expected values, so the test does not depend on what the
    // defaults are.
    const VSigbaseTableRowSignal fresh;
    const auto rows = RowsOf<VSigbaseTableRowSignal>(e);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::vector<int>({ rows[0].mValuetype, rows[1].mValuetype, rows[2].mValuetype }),
        std::vector<int>({ 0, fresh.mValuetype, 2 }));
    // The failed conversion is marked on the row of this signal alone; the next row has to be back
    // at DBSTATUS_S_OK in the same column.
    EXPECT_EQ(rows[1].GetColStatus(5), DBSTATUS_E_CANTCONVERTVALUE);
    EXPECT_EQ(rows[2].GetColStatus(5), DBSTATUS_S_OK);
    for (const auto& row : rows) {
        EXPECT_EQ(std::memcmp(&row.mInitialvalue, &fresh.mInitialvalue, sizeof row.mInitialvalue), 0);
        EXPECT_EQ(row.GetColStatus(6), DBSTATUS_S_ISNULL);
    }
    // The rest of the row is still filled: the second cell holds the signal's name.
    EXPECT_EQ(provider::testing::CellsOf(rows[1])[1].value, "Odd");
}

// One cut text anywhere is enough to make the load's result DB_S_ERRORSOCCURRED, with its one record.
TEST(Load, ASingleCutTextMakesTheResult)
{
    const std::string longText(300, 'v');
    const std::string longComment(1100, 'c');
    // One database text with a single fault in it, and the parameters expected in the one record
    // it causes.
    struct Case
    {
        const char* name;
        std::string lines; ///< after the messages
        std::vector<std::string> params; ///< of the record: column, limit, characters left out
    };
    // No case cuts a node comment, because that text goes into the node row and the control unit
    // row and so gives two records. For the comments here 1023 of 1100 characters fit, which
    // leaves 77.
    const Case cases[] = {
        { "value of a variable", "VAL_ E1 1 \"" + longText + "\" ;\n", { "3", "254", "45" } },
        { "value of a signal", "VAL_ 1 S 1 \"" + longText + "\" ;\n", { "3", "254", "45" } },
        { "comment of a message", "CM_ BO_ 1 \"" + longComment + "\";\n", { "9", "1024", "77" } },
        { "comment of a signal", "CM_ SG_ 1 S \"" + longComment + "\";\n", { "12", "1024", "77" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dbc = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A\n\n"
                                "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" A\n\n"
                                "EV_ E1: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 Korvid__XXX;\n\n"
            + c.lines;
        OpenedDbc db(dbc, "one_cut.dbc");
        // Makes sure the text was read at all; otherwise a mistake in a case's lines would look
        // like a failure of the load.
        ASSERT_EQ(db.openResult(), 0);
        // A new emulation for each case, so no rows or counters are left from the one before.
        VSigbasePpEmulation e;
        TakeErrorRecords();
        EXPECT_EQ(db.load(e), DB_S_ERRORSOCCURRED);
        const auto records = TakeErrorRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].minor, 14u);
        EXPECT_EQ(records[0].params, c.params);
    }
}

TEST(Load, BrokenInvariantFailsTheLoadOnly)
{
    OpenedDbc db("VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A\n\nBO_ 1 M: 8 A\n", "broken.dbc");
    // A sender that is no node of the database.
    symblk stranger {};
    // The name field is a plain char pointer, so the literal needs a cast. It must not be written
    // through.
    stranger.name = const_cast<char*>("Stranger");
    msgblk* message = db.manager().GetMessageA("M", db.name());
    ASSERT_NE(message, nullptr);
    // Keeps the real sender so that it can be put back. The stranger is declared after db and
    // therefore destroyed before it, which would leave the message pointing at a dead object.
    symblk* sender = message->station;
    message->station = &stranger;
    std::vector<std::string> log;
    // The sink writes into the local log by reference, so the previous sink has to be back in
    // place before log goes out of scope.
    auto previous = SetDiagnosticSink([&](const std::string& line) { log.push_back(line); });
    TakeErrorRecords();
    VSigbasePpEmulation e;
    EXPECT_EQ(db.load(e), platform::com::E_UNEXPECTED);
    SetDiagnosticSink(previous);
    // Put back right after the load and before the assertions that follow, since a failing ASSERT
    // leaves the function at once.
    message->station = sender;

    const auto records = TakeErrorRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].hr, platform::com::E_UNEXPECTED);
    // The record carries the text of the lookup that found nothing, here the one for the control
    // unit of the sender. The last line of the log has to name the same lookup.
    EXPECT_EQ(records[0].params[0], "nLResult = dbIdMapControlUnit.find(lSigbaseLibMsg->station, dbIdNode)");
    EXPECT_EQ(records[0].params[1], "SigbasePpEmulation");
    // log.back() below is undefined on an empty vector, hence an assertion and not an expectation.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("dbIdMapControlUnit.find"), std::string::npos);
}

// A group member that is no signal of a message (a signal without place, or no signal the load
// met) breaks an invariant: the load fails with the lookup that found nothing.
TEST(Load, GroupMemberWithoutPlaceFailsTheLoad)
{
    // Message 3221225472 is 0xC0000000 and holds the signals that belong to no real message, here
    // L. Group G of message M has S as its only member, and the cases below exchange that member.
    OpenedDbc db("VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A\n\nBO_ 1 M: 8 A\n"
                 " SG_ S : 0|8@1+ (1,0) [0|0] \"\" A\n\n"
                 "BO_ 3221225472 KORVID__INDEPENDENT_SIG_MSG: 0 Korvid__XXX\n"
                 " SG_ L : 0|8@1+ (1,0) [0|0] \"\" A\n\nSIG_GROUP_ 1 G 1 : S;\n",
        "member.dbc");
    msgblk* message = db.manager().GetMessageA("M", db.name());
    ASSERT_NE(message, nullptr);
    ASSERT_NE(message->groups, nullptr);
    siglistblk* member = message->groups->signals;
    ASSERT_NE(member, nullptr);
    // Looks for L as the first signal of a message. A message may have no signals at all, so the
    // pointer is tested before its name is read.
    sigblk* unmapped = nullptr;
    for (auto it = db.manager().GetMessageIterator(db.name()); *it; ++it)
        if ((*it)->signals && std::strcmp((*it)->signals->name, "L") == 0)
            unmapped = (*it)->signals;
    ASSERT_NE(unmapped, nullptr);
    sigblk stranger {};
    struct Case
    {
        const char* name;
        sigblk* signal;
        HRESULT result;
    };
    // The first case keeps the member as it was read and shows that the same database loads when
    // nothing is changed. Its pointer is copied here, before the loop overwrites member->signal.
    const Case cases[] = {
        { "its own signal", member->signal, S_OK },
        { "an unmapped signal", unmapped, platform::com::E_UNEXPECTED },
        { "a signal of no message", &stranger, platform::com::E_UNEXPECTED },
    };
    sigblk* own = member->signal;
    // Two of the cases fail on purpose; this sink swallows their diagnostics.
    auto previous = SetDiagnosticSink([](const std::string&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        member->signal = c.signal;
        TakeErrorRecords();
        VSigbasePpEmulation e;
        EXPECT_EQ(db.load(e), c.result);
        const auto records = TakeErrorRecords();
        if (c.result == S_OK) {
            EXPECT_TRUE(records.empty());
            // Message 1 holds group 1, and group 1 holds signal 1 of message 1.
            EXPECT_EQ(project<VSigbaseTableRowGroupObject>(e,
                          [](auto& r) {
                              return I5(r.mParentType, r.mParentDbId, r.mObjectType, r.mObjectDbId, r.mObjectDbId2);
                          }),
                (std::vector<I5> { { 8, 1, 17, 1, 0 }, { 17, 1, 9, 1, 1 } }));
        } else {
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].params[0], "nLResult = dbIdMapMessageSignal.find(subSignal, messageSignalDbId)");
        }
    }
    SetDiagnosticSink(previous);
    // The member may still point at the local stranger, which is destroyed before db.
    member->signal = own;
}

TEST(Load, FirstByDbIdFindsTheOldestOfEqualIds)
{
    VSigbaseEmulationTable<VSigbaseTableRowSignal> table;
    VSigbaseTableRowSignal row;
    // The same row object is changed and added three times. The table has to keep a copy each
    // time, or "old" could not be found below.
    for (auto [id, name] : { std::pair(4, "old"), std::pair(5, "other"), std::pair(4, "new") }) {
        row.mDbId = id;
        std::strcpy(row.mName, name);
        table.Add(row);
    }
    VSigbaseTableRowSignal* found = nullptr;
    ASSERT_EQ(table.GetFirstByDbId(false, 4, found), S_OK);
    EXPECT_STREQ(found->mName, "old");

    TakeErrorRecords();
    // With false a miss is only returned. With true, as further down, it also leaves a record with
    // the DB_ID looked for and the name of the table.
    EXPECT_EQ(table.GetFirstByDbId(false, 9, found), platform::com::E_FAIL);
    // A miss sets the pointer to null, although it still held the row found before.
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(TakeErrorRecords().empty());
    EXPECT_EQ(table.GetFirstByDbId(true, 9, found), platform::com::E_FAIL);
    const auto records = TakeErrorRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].minor, 23u);
    EXPECT_EQ(records[0].params, (std::vector<std::string> { "9", "Sgb_Signal" }));
}

// Multiplexing, group members and receiver values name signals by DB_ID and place: right whether the
// first of them comes before the message of unmapped signals, after it, or only at the end, and
// whatever the unmapped signals in between take.
TEST(Load, SignalsFoundByRecordKeepTheirNumbersAroundUnmappedSignals)
{
    // The parts put between two fixed messages, and the rows expected from the result. Every
    // message, group, node and signal number in the expectations is a DB_ID.
    struct Case
    {
        const char* name;
        const char* first; ///< the first message's signals after its plain one
        const char* unmapped; ///< the unmapped signals
        const char* later; ///< lines after the messages
        std::vector<std::tuple<int, int, int, std::string>> multiplexing;
        std::vector<I5> groupObjects;
        std::vector<I3> relationValues; ///< node, message, signal
    };
    const Case cases[] = {
        { "before and after", " SG_ SelA M : 8|8@1+ (1,0) [0|0] \"\" N1\n SG_ MuxA m1 : 16|8@1+ (1,0) [0|0] \"\" N1\n",
            " SG_ L1 : 0|8@1+ (1,0) [0|0] \"\" N1\n SG_ L2 : 0|8@1+ (1,0) [0|0] \"\" N1\n",
            "SG_MUL_VAL_ 1 MuxA SelA 1-1;\nSG_MUL_VAL_ 2 MuxB SelB 2-2, 4-5;\n",
            { { 1, 3, 2, "1-1" }, { 2, 7, 6, "2-2;4-5" } }, {}, {} },
        { "after only", "", " SG_ L1 : 0|8@1+ (1,0) [0|0] \"\" N1\n SG_ L2 : 0|8@1+ (1,0) [0|0] \"\" N1\n",
            "SIG_GROUP_ 2 GrpB 1 : Other MuxB;\nSG_MUL_VAL_ 2 MuxB SelB 3-3;\n",
            { { 2, 5, 4, "3-3" } }, { { 8, 2, 17, 1, 0 }, { 17, 1, 9, 2, 6 }, { 17, 1, 9, 2, 5 } }, {} },
        { "receiver values only", "", " SG_ L1 : 0|8@1+ (1,0) [0|0] \"\" N1\n",
            "BA_DEF_REL_ BU_SG_REL_ \"RxV\" INT 0 9;\nBA_REL_ \"RxV\" BU_SG_REL_ N2 SG_ 2 Other 3;\n"
            "BA_REL_ \"RxV\" BU_SG_REL_ N2 SG_ 1 PlainA 4;\n",
            { { 2, 4, 3, "2-2" } }, {}, { { 2, 1, 1 }, { 2, 2, 5 } } },
        { "no unmapped signals", " SG_ SelA M : 8|8@1+ (1,0) [0|0] \"\" N1\n SG_ MuxA m7 : 16|8@1+ (1,0) [0|0] \"\" N1\n",
            nullptr, "SG_MUL_VAL_ 1 MuxA SelA 7-9;\n", { { 1, 3, 2, "7-9" }, { 2, 5, 4, "2-2" } }, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dbc = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: N1 N2\n\n"
                          "BO_ 1 A: 8 N1\n SG_ PlainA : 0|8@1+ (1,0) [0|0] \"\" N2\n";
        dbc += c.first;
        // A null pointer leaves out the whole message of unmapped signals, not just its contents.
        if (c.unmapped)
            dbc += std::string("\nBO_ 3221225472 KORVID__INDEPENDENT_SIG_MSG: 0 Korvid__XXX\n") + c.unmapped;
        // Message B comes after the unmapped signals, so the numbers of its signals move up by as
        // many as there are of them.
        dbc += "\nBO_ 2 B: 8 N1\n SG_ SelB M : 0|8@1+ (1,0) [0|0] \"\" N2\n"
               " SG_ MuxB m2 : 8|8@1+ (1,0) [0|0] \"\" N2\n SG_ Other : 16|8@1+ (1,0) [0|0] \"\" N2\n\n";
        dbc += c.later;
        OpenedDbc db(dbc, "lookups.dbc");
        ASSERT_EQ(db.openResult(), 0);
        VSigbasePpEmulation e;
        TakeErrorRecords();
        ASSERT_EQ(db.load(e), S_OK);
        EXPECT_TRUE(TakeErrorRecords().empty());
        // All three tables are compared in each case, so an empty expectation also checks that no
        // row appears where none belongs.
        EXPECT_EQ(project<VSigbaseTableRowMultiplexExt>(e,
                      [](auto& r) {
                          return std::tuple(r.mMessage, r.mSignal, r.mMultiplexorSignal,
                              std::string(r.mMultiplexorValues));
                      }),
            c.multiplexing);
        EXPECT_EQ(project<VSigbaseTableRowGroupObject>(e,
                      [](auto& r) {
                          return I5(r.mParentType, r.mParentDbId, r.mObjectType, r.mObjectDbId, r.mObjectDbId2);
                      }),
            c.groupObjects);
        EXPECT_EQ(project<VSigbaseTableRowAttrRelValue>(
                      e, [](auto& r) { return I3(r.mObjectId, r.mOptObjectId1, r.mOptObjectId2); }),
            c.relationValues);
    }
}

TEST(Load, FormatsMultiplexorValueRanges)
{
    // Built from the last range to the first, because each one points to the range after it.
    muxor_val_range third { 9, 12, nullptr };
    muxor_val_range second { 7, 7, &third };
    muxor_val_range first { 1, 3, &second };
    EXPECT_EQ(FormatMultiplexorValues(&first), "1-3;7-7;9-12");
    EXPECT_EQ(FormatMultiplexorValues(&second), "7-7;9-12");
    // The largest 32-bit value has to be printed as unsigned; as a signed number it would read -1.
    muxor_val_range big { 4294967295u, 4294967295u, nullptr };
    EXPECT_EQ(FormatMultiplexorValues(&big), "4294967295-4294967295");
    EXPECT_EQ(FormatMultiplexorValues(nullptr), "");
}

// Collects the sample files below the shared folder at any depth. They are sorted because the
// order of a directory iteration is unspecified, and the test should visit them in the same order
// each time.
std::vector<fs::path> corpus()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(QOR_SHARED_TESTDATA) + "/dbc")) {
        // The extension is compared exactly, so a file ending in ".DBC" is not picked up.
        if (entry.path().extension() == ".dbc")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Load, EverySampleFileThatReadsLoads)
{
    const auto files = corpus();
    // Without files the loop would check nothing and still pass. The count of loaded files at the
    // end guards in the same way against a set in which none can be read.
    ASSERT_FALSE(files.empty());
    int loaded = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        auto db = OpenedDbc::open(file.string());
        // A file that cannot be read is skipped here; this test is about loading and not about
        // reading.
        if (db->openResult() != 0)
            continue;
        ++loaded;
        VSigbasePpEmulation e;
        const HRESULT hr = e.GetTables(db->name(), db->manager());
        // Both results are successes. A sample may well hold texts longer than their columns,
        // which gives the second one.
        EXPECT_TRUE(hr == S_OK || hr == DB_S_ERRORSOCCURRED) << std::hex << hr;
        // Thrown away so that the records of one file do not pile up for the next.
        TakeErrorRecords();

        SigbaseWriteManager& mgr = db->manager();
        std::size_t messages = 0;
        std::size_t signals = 0;
        std::size_t placed = 0;
        for (auto it = mgr.GetMessageIterator(db->name()); *it; ++it) {
            // Both the number and the name have to match before a message is taken as the holder
            // of unmapped signals. It gives no message row, and its signals are not counted as
            // placed.
            const bool independent
                = (*it)->id == 0xC0000000u && std::string((*it)->name) == "KORVID__INDEPENDENT_SIG_MSG";
            messages += independent ? 0 : 1;
            for (auto sig = mgr.GetSignalIterator(**it, db->name()); *sig; ++sig) {
                ++signals;
                placed += independent ? 0 : 1;
            }
        }
        EXPECT_EQ(e.Table<VSigbaseTableRowNode>().Count(), mgr.NodeCount(db->name()));
        EXPECT_EQ(e.Table<VSigbaseTableRowControlUnit>().Count(), mgr.NodeCount(db->name()));
        EXPECT_EQ(e.Table<VSigbaseTableRowEnvVar>().Count(), mgr.EnvvarCount(db->name()));
        EXPECT_EQ(e.Table<VSigbaseTableRowMessage>().Count(), messages);
        // Signal types share this table with the signals, one row each. Unmapped signals count
        // here too, but not in the message signal table, which has the placed ones only.
        EXPECT_EQ(e.Table<VSigbaseTableRowSignal>().Count(), signals + mgr.SignalTypeCount(db->name()));
        EXPECT_EQ(e.Table<VSigbaseTableRowMessageSignal>().Count(), placed);
        EXPECT_EQ(e.Table<VSigbaseTableRowAttrDef>().Count(), mgr.AttrDefinitionCount(db->name()));
        EXPECT_EQ(e.Table<VSigbaseTableRowNetwork>().Count(), 1u);
        EXPECT_EQ(e.Table<VSigbaseTableRowGatewaySignal>().Count(), 0u);
        // Every signal row's DB_ID is unique and counts from 1.
        std::vector<int> ids;
        for (const auto& r : e.Table<VSigbaseTableRowSignal>().Rows())
            ids.push_back(r.mDbId);
        for (std::size_t i = 0; i < ids.size(); ++i)
            ASSERT_EQ(ids[i], int(i + 1));
    }
    EXPECT_GT(loaded, 0);
}

} // namespace

namespace {

// Rows of every byte value with texts of the lengths that matter (empty, one character, one short of
// the field, the whole field without terminator) and statuses within and beyond a byte keep every
// byte outside their texts and every text up to its terminator when packed and unpacked.
template <class Row> void expectPackedRowsKeepTheirValues()
{
    SCOPED_TRACE(platform::com::Utf8FromUtf16(SigbaseTable(Row::kTable).name));
    // The text columns are treated apart from the rest: what stands behind a terminator has no
    // meaning, and packing does not have to keep it.
    std::vector<const VSigbaseColumn*> texts;
    for (const VSigbaseColumn& column : SigbaseTable(Row::kTable).columns)
        if (column.type == DBTYPE_STR)
            texts.push_back(&column);
    // Tells whether a byte of the row lies in a text column, from its offset up to but not
    // including offset plus size.
    auto inText = [&](std::size_t byte) {
        for (const VSigbaseColumn* t : texts)
            if (byte >= t->offset && byte < t->offset + t->size)
                return true;
        return false;
    };
    std::vector<Row> rows(6);
    // A fixed start value gives the same bytes on every run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto* bytes = reinterpret_cast<unsigned char*>(&rows[r]);
        for (std::size_t b = 0; b < sizeof(Row); ++b) {
            seed = seed * 1103515245u + 12345u;
            // Setting the lowest bit keeps each byte from being zero, so a text ends only where a
            // terminator is written below.
            bytes[b] = static_cast<unsigned char>((seed >> 16) | 1); // no zero byte
        }
        for (std::size_t t = 0; t < texts.size(); ++t) {
            const std::size_t size = texts[t]->size;
            const std::size_t lengths[] = { 0, 1, size - 1, size, size / 2, 3 };
            // With six rows and six lengths each text column meets every length once, and
            // neighbouring columns have different lengths in the same row. For a length equal to
            // the size no terminator is written, so that text fills its field.
            const std::size_t length = lengths[(r + t) % 6];
            if (length < size)
                bytes[texts[t]->offset + length] = 0;
        }
    }
    // Statuses as the load leaves them (small numbers, up to 255) and beyond a byte.
    for (std::size_t r : { 0, 2, 4 })
        for (ULONG i = 0; i < Row::kStatusCount; ++i)
            rows[r].mStatus[i] = static_cast<DBSTATUS>((r + i) % 14);
    // 0xFF is the largest status that fits in a byte and 0x100 the first that does not. They are
    // set after the loop above, which would overwrite them. Rows 3 and 5 keep their random
    // statuses, which need all four bytes.
    rows[4].mStatus[Row::kStatusCount - 1] = 0xFF;
    rows[2].mStatus[0] = 0x100;
    rows[1].mStatus[0] = DBSTATUS_S_TRUNCATED;
    // Rows that are the first one except in runs of 1 to 9 bytes here and there (words equal to the
    // first row's are left out, so every mix of kept and left-out words must come back).
    for (std::size_t r = 0; r < 6; ++r) {
        Row mixed = rows[0];
        auto* bytes = reinterpret_cast<unsigned char*>(&mixed);
        // The bytes to mix in come from the next of the six original rows, and from row 1 for the
        // last. The pointer is fetched anew in each round because push_back may move the rows.
        const auto* other = reinterpret_cast<const unsigned char*>(&rows[r + 1 < 6 ? r + 1 : 1]);
        // Starting at byte r shifts the runs against the word borders from row to row.
        for (std::size_t b = r; b < sizeof(Row);) {
            seed = seed * 1103515245u + 12345u;
            const std::size_t run = 1 + (seed >> 16) % 9;
            for (std::size_t i = b; i < std::min(b + run, sizeof(Row)); ++i)
                if (!inText(i))
                    bytes[i] = other[i];
            // Leaves 0 to 22 unchanged bytes between two runs, taken from other bits of the same
            // random number.
            b += run + (seed >> 8) % 23;
        }
        rows.push_back(mixed);
    }
    // An exact copy of the first row, the case in which every word equals it. This makes 13 rows,
    // and the list of positions further down names each of them once.
    rows.push_back(rows[0]);
    VSigbasePackedRows<Row> packed;
    for (const Row& row : rows)
        packed.push_back(row);
    ASSERT_EQ(packed.size(), rows.size());
    // Counted from the rows themselves, to be compared with the count kept while packing.
    std::size_t withErrors = 0;
    for (const Row& row : rows)
        withErrors += row.GetColStatusSummary() != 0 ? 1 : 0;
    EXPECT_EQ(packed.RowsWithErrors(), withErrors);
    // Unpacked in an order other than the adding one, over a row that held another one before.
    Row out = rows[0];
    for (std::size_t r : { 3, 0, 5, 1, 4, 2, 9, 12, 6, 11, 7, 10, 8 }) {
        SCOPED_TRACE(r);
        packed.unpack(r, out);
        const auto* want = reinterpret_cast<const unsigned char*>(&rows[r]);
        const auto* got = reinterpret_cast<const unsigned char*>(&out);
        for (std::size_t b = 0; b < sizeof(Row); ++b) {
            // Whatever lies outside the texts has to match byte for byte, padding between the
            // fields included.
            if (!inText(b)) {
                ASSERT_EQ(got[b], want[b]) << "byte " << b;
            }
        }
        for (const VSigbaseColumn* t : texts) {
            // The length is the field's full size when there is no terminator, so both ends are
            // compared without reading past the field.
            const std::size_t length = ColumnValueLength(*t, want + t->offset);
            ASSERT_EQ(ColumnValueLength(*t, got + t->offset), length) << "column " << t->ordinal;
            EXPECT_EQ(std::memcmp(got + t->offset, want + t->offset, length), 0) << "column " << t->ordinal;
        }
        // Cells read texts up to a terminator, which a whole field lacks.
        bool terminated = true;
        // A length below the size means that a terminator was found.
        for (const VSigbaseColumn* t : texts)
            terminated = terminated && ColumnValueLength(*t, want + t->offset) < t->size;
        if (terminated) {
            EXPECT_EQ(provider::testing::CellsOf(out), provider::testing::CellsOf(rows[r]));
        }
    }
}

} // namespace

TEST(Load, PackedRowsOfEveryTableKeepTheirValues)
{
    // The row type is a template argument, so a further table has to be added to this list by hand
    // to be covered.
    expectPackedRowsKeepTheirValues<VSigbaseTableRowNetwork>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowControlUnit>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowEnvVar>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowNode>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowMessage>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowSignal>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowMessageSignal>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowNetworkNode>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowControlUnitNode>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowControlUnitEnvVar>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowNodeRxSignal>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowAttrDef>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowAttrValue>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowGroup>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowGroupObject>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowObjectValueTable>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowValueDescription>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowValueTable>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowNodeTxMessage>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowAttrRelValue>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowGatewaySignal>();
    expectPackedRowsKeepTheirValues<VSigbaseTableRowMultiplexExt>();
}

// Every text length up to past the short ones, and long ones, over bytes of every value but zero,
// comes back whole, with the bytes around it.
TEST(Load, PackedTextsOfEveryLengthComeBack)
{
    std::vector<VSigbaseTableRowSignal> rows;
    std::uint32_t seed = 99;
    // Fills the whole field with bytes other than zero before it sets the terminator, so there is
    // leftover text behind a short value. A length of the field's size or more gets no terminator.
    auto text = [&](char* field, std::size_t size, std::size_t length) {
        for (std::size_t i = 0; i < size; ++i) {
            seed = seed * 1103515245u + 12345u;
            field[i] = static_cast<char>((seed >> 16) | 1);
        }
        if (length < size)
            field[length] = '\0';
    };
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 80; ++n)
        lengths.push_back(n);
    // Lengths around the limits of a byte, up to 257, which fills the name and unit fields
    // completely and leaves no room for a terminator.
    for (std::size_t n : { 127, 128, 129, 200, 254, 255, 256, 257 })
        lengths.push_back(n);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        VSigbaseTableRowSignal row;
        row.mDbId = static_cast<std::int32_t>(i);
        row.mFormulaFactor = 0.5 * static_cast<double>(i);
        text(row.mName, sizeof row.mName, lengths[i]);
        // The unit takes the lengths from the other end of the list, so a short name meets a long
        // unit in the same row and the other way round.
        text(row.mUnit, sizeof row.mUnit, lengths[lengths.size() - 1 - i]);
        // Four times the length plus one gives comments from 1 character upwards, for example 321
        // for 80, with an odd length each time.
        text(row.mComment, sizeof row.mComment, lengths[i] * 4 + 1);
        rows.push_back(row);
    }
    VSigbasePackedRows<VSigbaseTableRowSignal> packed;
    for (const auto& row : rows)
        packed.push_back(row);
    // Length of a text within a field of the given size, or that size when there is no terminator;
    // strlen would read on past a full field.
    auto length = [](const char* field, std::size_t size) {
        const void* end = std::memchr(field, 0, size);
        return end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : size;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(lengths[i]);
        VSigbaseTableRowSignal out;
        packed.unpack(i, out);
        EXPECT_EQ(out.mDbId, rows[i].mDbId);
        EXPECT_EQ(out.mFormulaFactor, rows[i].mFormulaFactor);
        EXPECT_EQ(out.mMaximum, rows[i].mMaximum);
        // The loop over pointers to members works because both fields have the same array type,
        // 257 characters.
        for (auto field : { &VSigbaseTableRowSignal::mName, &VSigbaseTableRowSignal::mUnit }) {
            const std::size_t n = length(rows[i].*field, 257);
            ASSERT_EQ(length(out.*field, 257), n);
            EXPECT_EQ(std::memcmp(out.*field, rows[i].*field, n), 0);
        }
        const std::size_t n = length(rows[i].mComment, sizeof rows[i].mComment);
        ASSERT_EQ(length(out.mComment, sizeof out.mComment), n);
        EXPECT_EQ(std::memcmp(out.mComment, rows[i].mComment, n), 0);
    }
}

namespace {

// Builds a row with a name and a comment of commentLength letters. commentLength has to be below
// the size of the comment field, because the terminator is written right behind the letters. A
// name that is too long is cut by snprintf.
VSigbaseTableRowSignal SignalRowNamed(int id, const std::string& name, std::size_t commentLength)
{
    VSigbaseTableRowSignal row;
    row.mDbId = id;
    std::snprintf(row.mName, sizeof row.mName, "%s", name.c_str());
    std::memset(row.mComment, 'c', commentLength);
    row.mComment[commentLength] = '\0';
    return row;
}

// Unpacks each row into a new object and compares it with the row last written. A differing size
// ends only this helper; the calling test goes on.
void ExpectRowsRead(const VSigbasePackedRows<VSigbaseTableRowSignal>& packed,
    const std::vector<VSigbaseTableRowSignal>& rows)
{
    ASSERT_EQ(packed.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        VSigbaseTableRowSignal out;
        packed.unpack(i, out);
        EXPECT_EQ(out.mDbId, rows[i].mDbId);
        EXPECT_STREQ(out.mName, rows[i].mName);
        EXPECT_STREQ(out.mComment, rows[i].mComment);
        EXPECT_EQ(out.mStatus[1], rows[i].mStatus[1]);
    }
}

} // namespace

// A row written again just after it was added is packed over its own bytes; any other row is packed
// behind the others. Every row reads back as last written, the rows with errors counted.
TEST(Load, PackedRowsTakeNoMoreRoomForTheNewestRowWrittenAgain)
{
    struct Step
    {
        const char* what;
        std::size_t position;
        std::size_t commentLength;
        DBSTATUS status; // of the comment column: 2 (a value not converted) counts as an error
        // Told apart by packedBytes(): a row packed over itself changes the total by the
        // difference of the texts alone, while one packed behind the others adds a whole row and
        // leaves its old bytes counted.
        bool grows; // by more than the difference of the two rows' texts
    };
    // Each step builds on the one before. Writing row 0 again packs it last and makes it the
    // newest, so the fifth step finds it in place and grows by 8 - 5 = 3 bytes. Row 2 has then
    // lost that place and is packed behind the others in the sixth.
    const Step steps[] = {
        { "newest, same length", 2, 10, 2, false },
        { "newest, longer", 2, 30, 0, false },
        { "newest, shorter", 2, 5, 2, false },
        { "older row", 0, 5, 2, true },
        { "the older row, now newest", 0, 8, 0, false },
        { "the row that was newest before", 2, 8, 0, true },
    };
    VSigbasePackedRows<VSigbaseTableRowSignal> packed;
    std::vector<VSigbaseTableRowSignal> rows;
    std::vector<std::size_t> comments;
    for (int id : { 1, 2, 3 }) {
        rows.push_back(SignalRowNamed(id, "S" + std::to_string(id), 10));
        comments.push_back(10);
        packed.push_back(rows.back());
    }
    ExpectRowsRead(packed, rows);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::size_t before = packed.packedBytes();
        // The new name has two characters like the old one ("S3" becomes "R2"), so only the
        // comment changes the size of the texts.
        VSigbaseTableRowSignal row = SignalRowNamed(
            rows[step.position].mDbId, "R" + std::to_string(step.position), step.commentLength);
        row.mStatus[1] = step.status;
        packed.replace(step.position, row);
        const auto grown = static_cast<std::ptrdiff_t>(packed.packedBytes()) - static_cast<std::ptrdiff_t>(before);
        // Computed as signed numbers because a shorter comment makes the difference negative: from
        // 30 to 5 letters it is -25.
        const std::ptrdiff_t texts = static_cast<std::ptrdiff_t>(step.commentLength)
            - static_cast<std::ptrdiff_t>(comments[step.position]);
        if (step.grows)
            EXPECT_GT(grown, texts + 40);
        else
            EXPECT_EQ(grown, texts);
        rows[step.position] = row;
        comments[step.position] = step.commentLength;
        ExpectRowsRead(packed, rows);
        std::size_t withErrors = 0;
        for (const auto& r : rows)
            withErrors += r.GetColStatusSummary() != 0 ? 1 : 0;
        EXPECT_EQ(packed.RowsWithErrors(), withErrors);
    }
}

// The newest row written again with more text than its chunk has room for goes to a new chunk; the
// rows before it keep their values, and rows added later follow it.
TEST(Load, PackedNewestRowWrittenAgainPastItsChunksEndMovesToTheNext)
{
    VSigbasePackedRows<VSigbaseTableRowSignal> packed;
    std::vector<VSigbaseTableRowSignal> rows;
    int id = 0;
    // Rows with long comments until the first chunk is nearly full, each written again at once.
    while (packed.packedBytes() < (std::size_t(16) << 10) - 600) {
        ++id;
        rows.push_back(SignalRowNamed(id, "A" + std::to_string(id), 2));
        packed.push_back(rows.back());
        rows.back() = SignalRowNamed(id, "B" + std::to_string(id), 200);
        packed.replace(rows.size() - 1, rows.back());
    }
    ExpectRowsRead(packed, rows);
    // From 200 to 1000 letters the row needs 800 bytes more than it had, and at most 600 are free,
    // so the second length cannot stay in the chunk. After that the row shrinks and grows once
    // more at its new place.
    for (std::size_t length : { 400, 1000, 20, 1000 }) {
        SCOPED_TRACE(length);
        rows.back() = SignalRowNamed(id, "C" + std::to_string(length), length);
        packed.replace(rows.size() - 1, rows.back());
        ExpectRowsRead(packed, rows);
    }
    // A total beyond one chunk shows that a second one is in use.
    EXPECT_GT(packed.packedBytes(), std::size_t(16) << 10);
    ++id;
    rows.push_back(SignalRowNamed(id, "D", 3));
    packed.push_back(rows.back());
    ExpectRowsRead(packed, rows);
    // Clearing drops the bytes as well as the rows, and the same object has to take new rows
    // afterwards.
    packed.clear();
    EXPECT_EQ(packed.packedBytes(), 0u);
    rows.assign(1, SignalRowNamed(1, "E", 4));
    packed.push_back(rows[0]);
    ExpectRowsRead(packed, rows);
}

// Rows made a copy of others have no newest row: a row written again at the place the newest row
// had before the copy is packed behind the others, and the rows after it keep their values.
TEST(Load, PackedRowsMadeACopyWriteARowAgainBehindTheOthers)
{
    VSigbasePackedRows<VSigbaseTableRowSignal> packed;
    for (int id : { 1, 2, 3 })
        packed.push_back(SignalRowNamed(id, "P" + std::to_string(id + 10), 6));
    // Five rows against the three above, so position 2, the newest row before the copy, lies in
    // the middle afterwards with two rows behind it.
    VSigbasePackedRows<VSigbaseTableRowSignal> other;
    std::vector<VSigbaseTableRowSignal> rows;
    for (int id : { 11, 12, 13, 14, 15 }) {
        rows.push_back(SignalRowNamed(id, "Q" + std::to_string(id), 6));
        other.push_back(rows.back());
    }
    packed.assign(other);
    ExpectRowsRead(packed, rows);
    const std::size_t before = packed.packedBytes();
    // The new name is longer than "Q13". Packed over the old bytes it would run into the row at
    // position 3, which the check below would show.
    rows[2] = SignalRowNamed(13, "Q13 written again", 6);
    packed.replace(2, rows[2]);
    ExpectRowsRead(packed, rows);
    EXPECT_GT(packed.packedBytes(), before);
}

TEST(Load, PackedTableUnpacksOnFirstChangeAndKeepsWhatARowsetShares)
{
    VSigbaseEmulationTable<VSigbaseTableRowSignal> table;
    VSigbaseTableRowSignal row;
    for (int id : { 1, 2, 3 }) {
        row.mDbId = id;
        std::snprintf(row.mName, sizeof row.mName, "S%d", id);
        table.Add(row);
    }
    // Sharing hands out the rows in packed form. The pointer kept here stands for a rowset that
    // goes on reading while the table changes.
    const auto shared = table.Share();
    ASSERT_TRUE(shared->IsPacked());
    EXPECT_EQ(shared->size(), 3u);
    // A change while the rows are shared goes to an unpacked copy.
    table.Rows().front().mDbId = 7;
    // The row still has the name "S3" from the loop; only its number is new.
    row.mDbId = 4;
    table.Add(row);
    // After the change the table shares its unpacked copy, while the rows shared earlier keep
    // their three entries and the old number 1 in the first.
    EXPECT_FALSE(table.Share()->IsPacked());
    ASSERT_EQ(shared->size(), 3u);
    VSigbaseTableRowSignal out;
    shared->packedRows().unpack(0, out);
    EXPECT_EQ(out.mDbId, 1);
    EXPECT_STREQ(out.mName, "S1");
    std::vector<int> ids;
    for (const auto& r : table.Rows())
        ids.push_back(r.mDbId);
    // The changed first row, the two untouched ones and the added one, in the order they were
    // added.
    EXPECT_EQ(ids, (std::vector<int> { 7, 2, 3, 4 }));
    // An emptied table starts again with packed rows, even though the rows shared before are still
    // held.
    table.Clear();
    EXPECT_TRUE(table.Share()->IsPacked());
    EXPECT_EQ(table.Count(), 0u);
}
