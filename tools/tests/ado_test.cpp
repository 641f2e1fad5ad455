// The ADO stand-in over the provider: transactions, fields, appended rows and the errors it raises.
#include "platform/ado/ado.h"

#include "platform/com/bstr.h"
#include "platform/oledb/types.h"
#include "testing/testsupport.h"
#include "tools/tests/tool_test_support.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
namespace ado = platform::ado;
using platform::com::Variant;

namespace {

// Gives each test a connection of its own to a fresh copy of two_nodes.dbc, as GoogleTest builds a
// new fixture object per test.
class AdoOverProvider : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration comes first because the connection string names the provider by its program
        // id. An ASSERT failure here leaves SetUp before Open is tried.
        ASSERT_TRUE(tools::testing::registerProvider(SIGBASEPRV_FILE));
        // The tests add rows, so they work on a copy in the scratch folder and leave the test data
        // as it is.
        file = tools::testing::copyFixture(QOR_TEST_DATA, "two_nodes.dbc", qor::testing::scratchFolder());
        connection.SetConnectionString("Provider=SigbasePrv.Sigbase.1;Data Source=" + file.string());
        connection.Open();
    }

    fs::path file;
    ado::Connection connection;
};

// Runs f and returns the ado::Error it throws, so that a test can check the number in one
// expression. Other exception types are not caught here.
template <class F> ado::Error errorOf(F&& f)
{
    try {
        f();
    } catch (const ado::Error& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    // Reached when f threw nothing: the failure is already recorded, and number 0 matches none of
    // the error codes the tests expect.
    return ado::Error(0, "");
}

// Walks through the states in order: a second BeginTrans fails while the first is open, and after
// the rollback neither RollbackTrans nor CommitTrans has anything to end.
TEST_F(AdoOverProvider, OneTransactionAtATime)
{
    EXPECT_EQ(connection.BeginTrans(), 1);
    EXPECT_EQ(errorOf([&] { connection.BeginTrans(); }).Number(), platform::oledb::XACT_E_XTIONEXISTS);
    connection.RollbackTrans();
    EXPECT_EQ(errorOf([&] { connection.RollbackTrans(); }).Number(), platform::oledb::XACT_E_NOTRANSACTION);
    EXPECT_EQ(errorOf([&] { connection.CommitTrans(); }).Number(), platform::oledb::XACT_E_NOTRANSACTION);
    // The provider takes no commands.
    EXPECT_LT(errorOf([&] { connection.Execute(u"SELECT * FROM Sgb_Node"); }).Number(), 0);
}

TEST_F(AdoOverProvider, FieldsByPositionAndNameAndTheirTypes)
{
    ado::Recordset nodes;
    nodes.Open(u"Sgb_Node", connection);
    ASSERT_FALSE(nodes.IsEOF());
    EXPECT_EQ(nodes.FieldCount(), 4u);
    EXPECT_EQ(nodes.FieldName(1), u"Name");
    EXPECT_EQ(nodes.Field(1).v.vt, platform::com::VT_BSTR);
    // The column is called "Name"; asking for "NAME" shows that the lookup ignores case.
    EXPECT_EQ(platform::com::bstrView(nodes.Field(u"NAME").v.bstrVal), u"N1");
    EXPECT_EQ(nodes.Field(0).v.vt, platform::com::VT_I4);
    EXPECT_EQ(nodes.Field(u"Node_ID").v.vt, platform::com::VT_NULL); // the file gives the node no id
    // Positions count from 0, so with four fields 4 is the first one outside.
    EXPECT_EQ(errorOf([&] { nodes.Field(4); }).Number(), ado::kItemNotFound);
    EXPECT_EQ(errorOf([&] { nodes.Field(u"Nothing"); }).Number(), ado::kItemNotFound);
    nodes.MoveNext();
    EXPECT_EQ(platform::com::bstrView(nodes.Field(1).v.bstrVal), u"N2");
    nodes.MoveNext();
    EXPECT_TRUE(nodes.IsEOF());
    // After the last of the two nodes the recordset stands at its end, where both reading a field
    // and moving on must fail.
    EXPECT_EQ(errorOf([&] { nodes.Field(0); }).Number(), ado::kNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { nodes.MoveNext(); }).Number(), ado::kNoCurrentRecord);
}

TEST_F(AdoOverProvider, UnknownTableFailsWithTheProvidersError)
{
    ado::Recordset records;
    const ado::Error e = errorOf([&] { records.Open(u"Sgb_Nothing", connection); });
    EXPECT_EQ(e.Number(), platform::oledb::DB_E_NOTABLE);
    EXPECT_FALSE(e.Description().empty());
    // A failed Open must not leave the recordset looking open.
    EXPECT_FALSE(records.IsOpen());
}

// Adds a definition without starting a transaction, then opens the table again, so that the values
// checked come from the provider and not from the recordset that wrote them.
TEST_F(AdoOverProvider, AddNewStoresTheRowAtOnce)
{
    ado::Recordset definitions;
    definitions.Open(u"Sgb_Attribute_Definition", connection);
    // Sixteen-bit integers widen to the four-byte columns; a field left out is left to the provider.
    definitions.AddNew({ 0, 1, 2, 3, 4, 5, 7 },
        { Variant::i2(40), Variant(u"Added"), Variant::i2(8), Variant::i2(0), Variant(0.0), Variant(9.0),
            Variant(3.0) });
    definitions.Close();
    definitions.Open(u"Sgb_Attribute_Definition", connection);
    bool found = false;
    for (; !definitions.IsEOF(); definitions.MoveNext()) {
        if (platform::com::bstrView(definitions.Field(1).v.bstrVal) == u"Added") {
            found = true;
            EXPECT_EQ(definitions.Field(0).v.lVal, 40);
            EXPECT_EQ(definitions.Field(u"Maximum").v.dblVal, 9.0);
        }
    }
    // Without this flag the test would pass when no row is called "Added", since the checks inside
    // the loop would not run.
    EXPECT_TRUE(found);

    struct Case
    {
        const char* name;
        std::vector<long> fields;
        std::vector<Variant> values;
        platform::com::HRESULT error;
    };
    // Each row is refused for one reason: a position outside the table gives kItemNotFound, while
    // lists of unequal length or a value that does not fit its column give kBadArguments.
    const Case cases[] = {
        { "field out of range", { 11 }, { Variant(1) }, ado::kItemNotFound },
        { "negative field", { -1 }, { Variant(1) }, ado::kItemNotFound },
        { "counts differ", { 0, 1 }, { Variant(1) }, ado::kBadArguments },
        { "text into a number", { 0 }, { Variant(u"x") }, ado::kBadArguments },
        { "number into a text", { 1 }, { Variant(2) }, ado::kBadArguments },
        { "text too long", { 1 }, { Variant(std::u16string(300, u'n')) }, ado::kBadArguments },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { definitions.AddNew(c.fields, c.values); }).Number(), c.error);
    }
}

} // namespace
