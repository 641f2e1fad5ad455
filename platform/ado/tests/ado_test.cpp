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
        // Two different empty outcomes: an empty string means the key is present with nothing
        // after its equals sign, nullopt means no item has that key. Comparing optionals at the
        // end of the loop keeps them apart.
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

TEST(Recordset, FieldNamesMatchWithoutLetterCase)
{
    const struct
    {
        std::u16string_view column;
        std::u16string_view name;
        bool matches;
    } cases[] = {
        { u"Name", u"Name", true },
        { u"Name", u"NAME", true },
        { u"Name", u"name", true },
        { u"NODE_ID", u"node_id", true },
        { u"node_id", u"NODE_ID", true },
        { u"AZ", u"az", true },
        { u"az", u"AZ", true },
        { u"Name", u"Nam", false },
        { u"Name", u"Names", false },
        { u"Name", u"Nbme", false },
        { u"", u"", true },
        // Only ASCII letters fold: these differ by 32 as a letter and its capital do.
        { u"@", u"`", false },
        { u"[", u"{", false },
        { u"\u00C4", u"\u00E4", false },
        { u"Node_ID", u"Node\u007FID", false },
    };
    for (const auto& c : cases) {
        // Narrowing each UTF-16 unit to char is good enough for a label in the test output; the
        // comparison below uses the original views.
        SCOPED_TRACE(std::string(c.column.begin(), c.column.end()) + " / "
            + std::string(c.name.begin(), c.name.end()));
        EXPECT_EQ(ado::FieldNameMatches(c.column, c.name), c.matches);
        EXPECT_EQ(ado::FieldNameMatches(c.name, c.column), c.matches) << "either way round";
    }
}

TEST(Connection, UnknownProviderFailsToOpen)
{
    // A provider that is not registered, a text without a Provider key and an empty text must all
    // end in the same error number.
    for (const char* text : { "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/tmp/x.zod", "Data Source=/tmp/x",
             "" }) {
        SCOPED_TRACE(text);
        ado::Connection connection;
        connection.SetConnectionString(text);
        try {
            connection.Open();
            // FAIL leaves the test function at once, so after one unexpected success the remaining
            // texts are not tried.
            FAIL() << "opened";
        } catch (const ado::Error& e) {
            EXPECT_EQ(e.Number(), ado::kProviderNotFound);
            EXPECT_FALSE(e.Description().empty());
        }
        // Checked after the exception on the same object: a failed Open must not leave a half-open
        // connection behind.
        EXPECT_FALSE(connection.IsOpen());
    }
}

TEST(Connection, ClosedObjectsRefuseWork)
{
    // No connection string is set and Open is not called, so each call below meets a connection
    // without a session.
    ado::Connection connection;
    EXPECT_THROW(connection.BeginTrans(), ado::Error);
    EXPECT_THROW(connection.CommitTrans(), ado::Error);
    EXPECT_THROW(connection.RollbackTrans(), ado::Error);
    EXPECT_THROW(connection.Execute(u"SELECT 1"), ado::Error);
    connection.Close(); // closing a closed connection does nothing

    ado::Recordset records;
    EXPECT_THROW(records.Open(u"Sgb_Message", connection), ado::Error);
    // A recordset whose Open failed reports EOF, so a loop that runs until IsEOF makes no pass
    // over it.
    EXPECT_TRUE(records.IsEOF());
    EXPECT_THROW(records.MoveNext(), ado::Error);
    EXPECT_THROW(records.Field(0), ado::Error);
    // The lists pair up, one field with one value, so their lengths give no reason for the
    // refusal.
    EXPECT_THROW(records.AddNew({ 0 }, { platform::com::Variant(1) }), ado::Error);
}

} // namespace
