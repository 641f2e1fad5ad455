// The ADO stand-in without a provider: connection strings, and the errors of closed objects and of a
// provider that is not registered.
#include "platform/ado/ado.h"

#include <gtest/gtest.h>

namespace ado = platform::ado;

namespace {

TEST(ConnectionString, FindsKeysWithoutCase)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        { "provider", "Provider=SigbasePrv.Sigbase.1;Data Source=/a b/c.dbc", "Provider",
            std::string("SigbasePrv.Sigbase.1") },
        { "path with blanks", "Provider=X;Data Source=/a b/c.dbc", "data source", std::string("/a b/c.dbc") },
        { "blanks around", " provider = X ; Data Source= y ", "PROVIDER", std::string("X") },
        { "empty value", "Provider=X;Data Source=", "Data Source", std::string() },
        { "absent", "Provider=X", "Data Source", std::nullopt },
        { "item without equals", "junk;Provider=X", "Provider", std::string("X") },
        { "first wins", "Provider=A;Provider=B", "Provider", std::string("A") },
        { "empty text", "", "Provider", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ado::ConnectionStringValue(c.text, c.key), c.value);
    }
}

TEST(Connection, UnknownProviderFailsToOpen)
{
    for (const char* text : { "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/tmp/x.zod", "Data Source=/tmp/x",
             "" }) {
        SCOPED_TRACE(text);
        ado::Connection connection;
        connection.SetConnectionString(text);
        try {
            connection.Open();
            FAIL() << "opened";
        } catch (const ado::Error& e) {
            EXPECT_EQ(e.Number(), ado::kProviderNotFound);
            EXPECT_FALSE(e.Description().empty());
        }
        EXPECT_FALSE(connection.IsOpen());
    }
}

TEST(Connection, ClosedObjectsRefuseWork)
{
    ado::Connection connection;
    EXPECT_THROW(connection.BeginTrans(), ado::Error);
    EXPECT_THROW(connection.CommitTrans(), ado::Error);
    EXPECT_THROW(connection.RollbackTrans(), ado::Error);
    EXPECT_THROW(connection.Execute(u"SELECT 1"), ado::Error);
    connection.Close(); // closing a closed connection does nothing

    ado::Recordset records;
    EXPECT_THROW(records.Open(u"Sgb_Message", connection), ado::Error);
    EXPECT_TRUE(records.IsEOF());
    EXPECT_THROW(records.MoveNext(), ado::Error);
    EXPECT_THROW(records.Field(0), ado::Error);
    EXPECT_THROW(records.AddNew({ 0 }, { platform::com::Variant(1) }), ado::Error);
}

} // namespace
