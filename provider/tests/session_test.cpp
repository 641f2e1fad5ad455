// The session: opening the file at the first table, table names and retired names, commands and their
// texts, transactions, the interfaces it answers and its place on the data source.
#include "provider/command.h"
#include "provider/data_source.h"
#include "provider/session.h"
#include "provider/table_names.h"
#include "provider/table_rowset.h"

#include "provider_test_support.h"

#include "platform/com/activation.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

using namespace provider;
using namespace platform::oledb;
using platform::com::ComPtr;
using platform::com::E_FAIL;
using platform::com::E_INVALIDARG;
using platform::com::E_NOINTERFACE;
using platform::com::IID_NULL;
using platform::com::IUnknown;
using platform::com::S_FALSE;
using platform::com::S_OK;
using provider::testing::ProviderSession;
using provider::testing::TakeErrorRecords;
namespace fs = std::filesystem;

namespace {

// The counts the tests rely on come from here: three nodes, two messages and four signals. Each
// signal names one receiver (S1 and S2 go to B, S3 to C, T1 to A), so a table with one row per
// receiver and signal has four rows as well. Changing this text shifts the expected counts in many
// tests.
const std::string kThreeNodes = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A B C\n\n"
                                "BO_ 1 M1: 8 A\n"
                                " SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" B\n"
                                " SG_ S2 : 8|8@1+ (1,0) [0|255] \"\" B\n"
                                " SG_ S3 : 16|8@1+ (1,0) [0|255] \"\" C\n\n"
                                "BO_ 2 M2: 8 B\n"
                                " SG_ T1 : 0|8@1+ (1,0) [0|255] \"\" A\n\n"
                                "CM_ BU_ A \"first\";\n";

// The identifier borrows the buffer of the string and copies nothing. The string is therefore
// taken by non-const reference, must outlive the DBID and must not be resized while it is in use.
DBID nameId(std::u16string& name)
{
    DBID id;
    id.eKind = DBKIND_NAME;
    id.uName.pwszName = name.data();
    return id;
}

// The column names of a rowset, joined by ",".
std::string columnNames(IUnknown* object)
{
    // Asks the object itself for IColumnsInfo, so the same helper serves rowsets and commands. An
    // object without the interface gives a marker text that equals no expected list, and one that
    // reports no columns gives an empty string.
    ComPtr<IColumnsInfo> info;
    if (object->QueryInterface(IColumnsInfo::iid, info.putVoid()) != S_OK)
        return "<no IColumnsInfo>";
    DBORDINAL count = 0;
    DBCOLUMNINFO* columns = nullptr;
    OLECHAR* names = nullptr;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be used
    // in a function that returns a string.
    EXPECT_EQ(info->GetColumnInfo(&count, &columns, &names), S_OK);
    std::string result;
    for (DBORDINAL i = 0; i < count; ++i)
        result += (i ? "," : "") + platform::com::Utf8FromUtf16(columns[i].pwszName);
    // The column array and the name buffer are two separate allocations, and both belong to the
    // caller. They are freed after the loop because the loop still reads the names through the
    // columns.
    platform::com::CoTaskMemFree(columns);
    platform::com::CoTaskMemFree(names);
    return result;
}

} // namespace

// The failure is provoked twice on one session, to show that a failed open leaves nothing behind:
// the second attempt fails the same way, posts its own record and still reports the database as
// closed.
TEST(Opening, FileThatCannotBeOpenedFailsAtTheFirstTableWithItsRecord)
{
    struct Case
    {
        const char* name;
        std::string path;
        // Expected in the minor code of the error record. It tells the two failures apart, as both
        // come back to the caller as the same E_FAIL.
        std::uint32_t code;
        bool box; ///< the library has a text for the failure
    } cases[] = {
        { "missing", (qor::testing::scratchFolder() / "missing.dbc").string(), 2, false },
        { "unreadable", provider::testing::WriteDbc("VERSION \"\"\n\nBU_: A\n\nBO_ x M: 8 A\n", "broken.dbc"),
            1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands in for the user interface before the session exists, so that the boxes shown
        // during both attempts are collected instead of displayed.
        platform::ui::ScriptedUi ui;
        ProviderSession s(c.path); // creating the session does not touch the file
        // Taking the records also removes them. Doing so here drops leftovers from earlier work,
        // and the take inside the loop keeps the first attempt's record from being counted with
        // the second's.
        TakeErrorRecords();
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            ComPtr<IRowset> rowset;
            EXPECT_EQ(s.openTable(u"Sgb_Node", rowset), E_FAIL);
            EXPECT_FALSE(rowset);
            EXPECT_FALSE(s.session().IsDatabaseOpen());
            const auto records = TakeErrorRecords();
            // Must stop the test on a mismatch, since the lines below index the first record.
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].hr, E_FAIL);
            EXPECT_EQ(records[0].minor, c.code);
            EXPECT_EQ(records[0].iid, ISigbaseManagerSupport::iid);
            EXPECT_EQ(records[0].clsid, CLSID_Sigbase);
            EXPECT_EQ(records[0].params, std::vector<std::string> { c.path });
        }
        // The library's own text of the failure, once per attempt, in a plain box.
        ASSERT_EQ(ui.boxes().size(), c.box ? 2u : 0u);
        if (c.box) {
            EXPECT_EQ(ui.boxes()[0].text, s.session().GetManager()->GetInfoStringLastDBError());
            EXPECT_FALSE(ui.boxes()[0].text.empty());
            EXPECT_EQ(ui.boxes()[0].caption, "");
            EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK);
        }
    }
}

// A retired name ends in the same DB_E_NOTABLE as an unknown one but posts no record, which is the
// difference to the unknown names tested below.
TEST(Opening, RetiredNamesAreRefusedWithoutRecordOrFile)
{
    // The file does not exist: a retired name must not try to open it.
    ProviderSession s((qor::testing::scratchFolder() / "missing.dbc").string());
    for (const char16_t* name : { u"Sgb_Db_Info", u"Sgb_Vehicle", u"Sgb_Vehicle_Network", u"Sgb_Vehicle_ECU",
             u"Sgb_Node_TxSig", u"Sgb_Node_RxSig", u"Sgb_VT_Entries", u"Sgb_Versioninfo" }) {
        SCOPED_TRACE(platform::com::Utf8FromUtf16(name));
        TakeErrorRecords();
        ComPtr<IRowset> rowset;
        // The result proves the order of the checks: had the missing file been opened first, the
        // call would have given E_FAIL and a record, as in the test above.
        EXPECT_EQ(s.openTable(name, rowset), DB_E_NOTABLE);
        EXPECT_TRUE(TakeErrorRecords().empty());
        EXPECT_FALSE(s.session().IsDatabaseOpen());
    }
}

// OpenRowset takes a table name literally: case, a trailing blank and brackets all count, and the
// query form that commands accept is just another unknown name here.
TEST(Opening, TableNamesMatchExactly)
{
    ProviderSession s(provider::testing::WriteDbc(kThreeNodes));
    struct Case
    {
        const char16_t* name;
        HRESULT hr;
    } cases[] = {
        { u"sgb_network", DB_E_NOTABLE },
        { u"Sgb_Node ", DB_E_NOTABLE },
        { u"[Sgb_Node]", DB_E_NOTABLE },
        { u"SELECT * FROM Sgb_Node", DB_E_NOTABLE },
        { u"Sgb_Node", S_OK },
        { u"Sgb_Multiplexing_Ext", S_OK },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::com::Utf8FromUtf16(c.name));
        TakeErrorRecords();
        ComPtr<IRowset> rowset;
        EXPECT_EQ(s.openTable(c.name, rowset), c.hr);
        const auto records = TakeErrorRecords();
        if (c.hr == DB_E_NOTABLE) {
            // An unknown name leaves one record that carries the name exactly as the caller passed
            // it, including a trailing blank or brackets.
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].hr, DB_E_NOTABLE);
            EXPECT_EQ(records[0].minor, 15u);
            EXPECT_EQ(records[0].iid, IOpenRowset::iid);
            EXPECT_EQ(records[0].params, std::vector<std::string> { platform::com::Utf8FromUtf16(c.name) });
        } else {
            EXPECT_TRUE(records.empty());
            EXPECT_TRUE(rowset);
        }
    }
}

TEST(Opening, IdentifiersWithoutTableName)
{
    ProviderSession s(provider::testing::WriteDbc(kThreeNodes));
    IUnknown* rowset = nullptr;
    // An identifier of a kind that holds no name at all. It serves first as the table and later as
    // the index, and the two uses give different errors.
    DBID propid;
    propid.eKind = DBKIND_PROPID;
    propid.uName.ulPropid = 4;
    EXPECT_EQ(s.open->OpenRowset(nullptr, &propid, nullptr, IRowset::iid, 0, nullptr, &rowset), E_FAIL);
    // The kind promises a name but the pointer is never filled in, so the result must match that
    // of an identifier without a name: E_FAIL.
    DBID nullName;
    nullName.eKind = DBKIND_NAME;
    EXPECT_EQ(s.open->OpenRowset(nullptr, &nullName, nullptr, IRowset::iid, 0, nullptr, &rowset), E_FAIL);
    std::u16string node = u"Sgb_Node";
    DBID table = nameId(node);
    // An index name does not make up for an absent table identifier. This is an argument error,
    // unlike the E_FAIL for a table identifier that is present but unusable.
    EXPECT_EQ(s.open->OpenRowset(nullptr, nullptr, &table, IRowset::iid, 0, nullptr, &rowset), E_INVALIDARG);
    // The table is valid here, so the refusal is due to the index identifier alone, which is
    // present but is not a name.
    EXPECT_EQ(s.open->OpenRowset(nullptr, &table, &propid, IRowset::iid, 0, nullptr, &rowset), DB_E_NOINDEX);
    // One check covers all four calls, because none of them may have written a pointer into the
    // shared variable.
    EXPECT_EQ(rowset, nullptr);
}

// A table named together with a GUID opens as by its name alone, with or without an index name.
TEST(Opening, TableNamedWithAGuidOpensByItsName)
{
    ProviderSession s(provider::testing::WriteDbc(kThreeNodes));
    // Both strings are declared before the identifiers that point into them and live to the end of
    // the test, past the last OpenRowset.
    std::u16string node = u"Sgb_Node";
    std::u16string indexName = u"PrimaryKey";
    platform::com::GUID guid {};
    DBID withGuid;
    withGuid.eKind = DBKIND_GUID_NAME;
    withGuid.uName.pwszName = node.data();
    DBID withGuidPointer;
    withGuidPointer.eKind = DBKIND_PGUID_NAME;
    // In this kind the GUID is reached through a pointer, so the variable must stay alive as long
    // as the identifier is used.
    withGuidPointer.uGuid.pguid = &guid;
    withGuidPointer.uName.pwszName = node.data();
    DBID index = nameId(indexName);
    struct Case
    {
        const char* name;
        DBID* table;
        DBID* index;
    } cases[] = {
        { "GUID and name", &withGuid, nullptr },
        { "GUID pointer and name", &withGuidPointer, nullptr },
        { "GUID and name with an index name", &withGuid, &index },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<IRowset> rowset;
        // The cast is sound because the interface asked for is IRowset: the pointer written
        // through the IUnknown address is an IRowset pointer.
        ASSERT_EQ(s.open->OpenRowset(nullptr, c.table, c.index, IRowset::iid, 0, nullptr,
                      reinterpret_cast<IUnknown**>(rowset.put())),
            S_OK);
        ASSERT_TRUE(rowset);
        // Columns and row count are the same for all three cases, so neither the GUID nor the
        // index name changes which rows come back.
        EXPECT_EQ(columnNames(rowset.get()), "DB_ID,Name,Node_ID,Comment");
        EXPECT_EQ(provider::testing::ReadRows(rowset.get()).size(), 3u);
    }
}

// The first table loads the whole file into the session. Later tables are served from memory,
// which the test proves by deleting the file between two opens.
TEST(Opening, TheFileIsReadOnce)
{
    const std::string path = provider::testing::WriteDbc(kThreeNodes);
    ProviderSession s(path);
    ComPtr<IRowset> nodes;
    ASSERT_EQ(s.openTable(u"Sgb_Node", nodes), S_OK);
    // Kept as a pointer on purpose. The later comparison is of addresses and not of text, so it
    // also fails if the session replaces its name buffer by loading again.
    const char* name = s.session().DbName();
    ASSERT_NE(name, nullptr);
    fs::remove(path);
    ComPtr<IRowset> signals;
    ASSERT_EQ(s.openTable(u"Sgb_Signal", signals), S_OK);
    EXPECT_EQ(s.session().DbName(), name);
    // The four signals were never asked for before the file was removed, so they must have been
    // read together with the nodes.
    EXPECT_EQ(provider::testing::ReadRows(signals.get()).size(), 4u);
}

TEST(Opening, LoadWarningComesWithTheFirstTableAndTheCutRowWithItsOwn)
{
    // Longer than the 1023 characters that a comment column hands out, so 77 of the 1100 are cut
    // when the row is read.
    const std::string comment(1100, 'c');
    ProviderSession s(provider::testing::WriteDbc(
        "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A B\n\nCM_ BU_ A \"" + comment + "\";\n"));
    // The file has no messages and so no signals. With no rows of its own to cut, this table can
    // get its warning from the load alone.
    ComPtr<IRowset> signals;
    EXPECT_EQ(s.openTable(u"Sgb_Signal", signals), DB_S_ERRORSOCCURRED); // the load's
    ComPtr<IRowset> again;
    // The load happens once, and so does its warning: the same table opened again is a plain
    // success. Callers that want to notice it must look at the result of the first open.
    EXPECT_EQ(s.openTable(u"Sgb_Signal", again), S_OK);
    ComPtr<IRowset> nodes;
    ASSERT_EQ(s.openTable(u"Sgb_Node", nodes), DB_S_ERRORSOCCURRED); // its own rows'
    const auto rows = provider::testing::ReadRows(nodes.get());
    ASSERT_EQ(rows.size(), 2u);
    // Index 3 is the Comment column. The cut is visible in the column status as well as in the
    // length.
    EXPECT_EQ(rows[0][3], (provider::testing::Cell { DBSTATUS_S_TRUNCATED, std::string(1023, 'c') }));
    // A node without a comment reads as an empty text with status OK, not as a null value.
    EXPECT_EQ(rows[1][3], (provider::testing::Cell { DBSTATUS_S_OK, "" }));
}

TEST(Commands, TextsNameTablesBareOrInTheQueryForm)
{
    ProviderSession s(provider::testing::WriteDbc(kThreeNodes));
    ComPtr<ICommandText> command;
    ASSERT_EQ(
        s.session().CreateCommand(nullptr, ICommandText::iid, reinterpret_cast<IUnknown**>(command.put())),
        S_OK);
    // The columns and rows are compared for successful cases only. A bare name must be spelled
    // exactly, while the query form also matches in lower and upper case; a blank, semicolon or
    // bracket too many is refused in either form.
    struct Case
    {
        const char16_t* text;
        HRESULT hr;
        std::string columns;
        DBROWCOUNT rows;
    } cases[] = {
        { u"select * from sgb_node", S_OK, "DB_ID,Name,Node_ID,Comment", 3 },
        { u"SELECT * FROM Sgb_Node", S_OK, "DB_ID,Name,Node_ID,Comment", 3 },
        { u"Sgb_Node", S_OK, "DB_ID,Name,Node_ID,Comment", 3 },
        { u"select * from SGB_NODE_RXSIGNAL", S_OK, "Node,Message,Signal", 4 },
        { u"sgb_node", DB_E_NOTABLE, "", 0 },
        { u"SELECT * FROM Sgb_Node ", DB_E_NOTABLE, "", 0 },
        { u"SELECT * FROM Sgb_Node;", DB_E_NOTABLE, "", 0 },
        { u"SELECT  * FROM Sgb_Node", DB_E_NOTABLE, "", 0 },
        { u"SELECT * FROM [Sgb_Node]", DB_E_NOTABLE, "", 0 },
        { u"", E_FAIL, "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::com::Utf8FromUtf16(c.text));
        // Setting a text succeeds even when it names nothing. The name is looked up on Execute, so
        // that is where a wrong text shows.
        ASSERT_EQ(command->SetCommandText(DBGUID_DBSQL, c.text), S_OK);
        ComPtr<IUnknown> rowset;
        // Starts at a value that no row count can have, so a successful Execute that forgets to
        // write the count is caught.
        DBROWCOUNT rows = -1;
        EXPECT_EQ(command->Execute(nullptr, IRowset::iid, nullptr, &rows, rowset.put()), c.hr);
        if (c.hr == S_OK) {
            ASSERT_TRUE(rowset);
            EXPECT_EQ(columnNames(rowset.get()), c.columns);
            EXPECT_EQ(rows, c.rows);
        } else {
            EXPECT_FALSE(rowset);
        }
    }
    // IID_NULL executes without a rowset; a rowset needs a place to go.
    command->SetCommandText(DBGUID_DBSQL, u"Sgb_Node");
    // A deliberately invalid, non-null pointer: the check below can pass only if Execute clears
    // the output itself.
    IUnknown* none = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(command->Execute(nullptr, IID_NULL, nullptr, nullptr, &none), S_OK);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(command->Execute(nullptr, IRowset::iid, nullptr, nullptr, nullptr), E_INVALIDARG);
}

// Changes made through a rowset from a command must end up in the session and not in a copy that
// belongs to the command or the rowset.
TEST(Commands, RowsetOfACommandReachesTheSession)
{
    ProviderSession s(provider::testing::WriteDbc(kThreeNodes));
    ComPtr<ICommandText> command;
    ASSERT_EQ(
        s.session().CreateCommand(nullptr, ICommandText::iid, reinterpret_cast<IUnknown**>(command.put())),
        S_OK);
    command->SetCommandText(DBGUID_DBSQL, u"SELECT * FROM Sgb_Node");
    ComPtr<ICommandProperties> properties;
    ASSERT_EQ(command->QueryInterface(ICommandProperties::iid, properties.putVoid()), S_OK);
    // The wish to change rows is set on the command before Execute, and Execute is then asked
    // directly for the interface that does the changing.
    DBPROP change;
    change.dwPropertyID = DBPROP_IRowsetChange;
    change.vValue.vt = platform::com::VT_BOOL;
    change.vValue.boolVal = platform::com::VARIANT_TRUE;
    DBPROPSET set { &change, 1, DBPROPSET_ROWSET };
    ASSERT_EQ(properties->SetProperties(1, &set), S_OK);
    ComPtr<IRowsetChange> rowset;
    ASSERT_EQ(command->Execute(
                  nullptr, IRowsetChange::iid, nullptr, nullptr, reinterpret_cast<IUnknown**>(rowset.put())),
        S_OK);
    // The insertion goes through the command to the session's list.
    HROW row = 0;
    // The success value is a column status cast to HRESULT, and it is not zero. Code that compares
    // the result with S_OK would take this insertion for a failure.
    EXPECT_EQ(rowset->InsertRow(0, 0, nullptr, &row), static_cast<HRESULT>(DBSTATUS_S_DEFAULT));
    // The file has three nodes, so the new row is the fourth and its handle is 4: handles count
    // from one here.
    EXPECT_EQ(row, 4u);
    // Asks the session directly, past the rowset. The fourth entry and the modified flag show that
    // the insertion arrived in the shared list.
    EXPECT_EQ(s.session().Emulation().Table<VSigbaseTableRowNode>().Count(), 4u);
    EXPECT_TRUE(s.session().IsModified());
}

// A command holds the rowset properties only: every one of them is reported, a value set comes back,
// and properties of other sets are not supported, whether read or set.
TEST(Commands, PropertiesAreTheRowsetSetOnly)
{
    ProviderSession s(provider::testing::WriteDbc(kThreeNodes));
    ComPtr<ICommandProperties> properties;
    ASSERT_EQ(s.session().CreateCommand(
                  nullptr, ICommandProperties::iid, reinterpret_cast<IUnknown**>(properties.put())),
        S_OK);
    // Taken from the rowset's own property set instead of a written number, so adding a property
    // there does not break this test.
    const std::size_t rowsetCount = TableRowsetPropertySet().properties.size();
    {
        ULONG count = 0;
        DBPROPSET* sets = nullptr;
        // No requested sets means everything the object has. The result is one set, allocated for
        // the caller and released with FreePropertySets.
        ASSERT_EQ(properties->GetProperties(0, nullptr, &count, &sets), S_OK);
        ASSERT_EQ(count, 1u);
        EXPECT_EQ(sets[0].guidPropertySet, DBPROPSET_ROWSET);
        EXPECT_EQ(sets[0].cProperties, rowsetCount);
        FreePropertySets(count, sets);
    }
    // One boolean and one integer, so that the reading below covers both kinds of value. They come
    // back as -1 and 7.
    DBPROP change[2];
    change[0].dwPropertyID = DBPROP_IRowsetChange;
    change[0].vValue.vt = platform::com::VT_BOOL;
    change[0].vValue.boolVal = platform::com::VARIANT_TRUE;
    change[1].dwPropertyID = DBPROP_UPDATABILITY;
    change[1].vValue.vt = platform::com::VT_I4;
    change[1].vValue.lVal = 7;
    DBPROPSET changeSet { change, 2, DBPROPSET_ROWSET };
    ASSERT_EQ(properties->SetProperties(1, &changeSet), S_OK);

    DBPROP other;
    other.dwPropertyID = DBPROP_SESS_AUTOCOMMITISOLEVELS;
    other.vValue.vt = platform::com::VT_I4;
    other.vValue.lVal = 4096;
    DBPROPSET otherSet { &other, 1, DBPROPSET_SESSION };
    EXPECT_EQ(properties->SetProperties(1, &otherSet), DB_E_ERRORSOCCURRED);
    // The reason for the refusal is written into the caller's own property structure, while the
    // return value says just that nothing could be set.
    EXPECT_EQ(other.dwStatus, DBPROPSTATUS_NOTSUPPORTED);

    // The last of the three was not set by this test, so its expected value of true is the
    // command's default.
    DBPROPID rowsetIds[] = { DBPROP_IRowsetChange, DBPROP_UPDATABILITY, DBPROP_IRowset };
    DBPROPID initIds[] = { DBPROP_INIT_DATASOURCE };
    DBPROPID sessionIds[] = { DBPROP_SESS_AUTOCOMMITISOLEVELS };
    struct Case
    {
        const char* name;
        std::vector<DBPROPIDSET> request;
        // With every property refused the call fails with DB_E_ERRORSOCCURRED. If at least one is
        // supported it succeeds with DB_S_ERRORSOCCURRED, as the mixed request shows, and the
        // caller must look at each status.
        HRESULT hr;
        // Per property of each set: its status and, when supported, its value.
        std::vector<std::pair<DBPROPSTATUS, int>> results;
    } cases[] = {
        { "rowset", { { rowsetIds, 3, DBPROPSET_ROWSET } }, S_OK,
            { { DBPROPSTATUS_OK, -1 }, { DBPROPSTATUS_OK, 7 }, { DBPROPSTATUS_OK, -1 } } },
        { "initialisation", { { initIds, 1, DBPROPSET_DBINIT } }, DB_E_ERRORSOCCURRED,
            { { DBPROPSTATUS_NOTSUPPORTED, 0 } } },
        { "session", { { sessionIds, 1, DBPROPSET_SESSION } }, DB_E_ERRORSOCCURRED,
            { { DBPROPSTATUS_NOTSUPPORTED, 0 } } },
        { "rowset and session", { { rowsetIds, 2, DBPROPSET_ROWSET }, { sessionIds, 1, DBPROPSET_SESSION } },
            DB_S_ERRORSOCCURRED,
            { { DBPROPSTATUS_OK, -1 }, { DBPROPSTATUS_OK, 7 }, { DBPROPSTATUS_NOTSUPPORTED, 0 } } },
    };
    // Not const, because GetProperties takes the request as a writable pointer.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ULONG count = 0;
        DBPROPSET* sets = nullptr;
        EXPECT_EQ(
            properties->GetProperties(static_cast<ULONG>(c.request.size()), c.request.data(), &count, &sets),
            c.hr);
        // The sets come back even when the call fails, one for each requested set and in the same
        // order. They carry the statuses and must be freed in that case too.
        ASSERT_EQ(count, c.request.size());
        // Flattens all sets into one list: the mixed request with two rowset properties and one
        // session property gives three entries.
        std::vector<std::pair<DBPROPSTATUS, int>> results;
        for (ULONG i = 0; i < count; ++i) {
            EXPECT_EQ(sets[i].guidPropertySet, c.request[i].guidPropertySet);
            for (ULONG j = 0; j < sets[i].cProperties; ++j) {
                const DBPROP& p = sets[i].rgProperties[j];
                // Booleans become -1 or 0 and integers keep their value; other types stay 0. A
                // refused property is expected as 0, so it must not carry a true or non-zero
                // value.
                int value = 0;
                if (p.vValue.vt == platform::com::VT_BOOL)
                    value = p.vValue.boolVal ? -1 : 0;
                else if (p.vValue.vt == platform::com::VT_I4)
                    value = p.vValue.lVal;
                results.emplace_back(p.dwStatus, value);
            }
        }
        EXPECT_EQ(results, c.results);
        FreePropertySets(count, sets);
    }
}

// A command can describe its columns before it is executed, but just for a bare table name. The
// query form executes equally well, yet its columns are known from the resulting rowset alone.
TEST(Commands, ColumnsAreKnownForBareNamesOnly)
{
    ProviderSession s(provider::testing::WriteDbc(kThreeNodes));
    ComPtr<ICommandText> command;
    ASSERT_EQ(
        s.session().CreateCommand(nullptr, ICommandText::iid, reinterpret_cast<IUnknown**>(command.put())),
        S_OK);
    command->SetCommandText(DBGUID_DBSQL, u"SELECT * FROM Sgb_Signal");
    // An empty list is not an error here: the helper expects GetColumnInfo to succeed, so the
    // command reports success with no columns.
    EXPECT_EQ(columnNames(command.get()), "");
    command->SetCommandText(DBGUID_DBSQL, u"Sgb_Signal");
    EXPECT_EQ(columnNames(command.get()),
        "DB_ID,Name,Bitsize,Byteorder,Valuetype,Initialvalue,Formula_Factor,"
        "Formula_Offset,Minimum,Maximum,Unit,Comment");
    platform::com::OLECHAR* text = nullptr;
    platform::com::GUID dialect;
    EXPECT_EQ(command->GetCommandText(&dialect, &text), S_OK);
    EXPECT_EQ(std::u16string_view(text), u"Sgb_Signal");
    EXPECT_EQ(dialect, DBGUID_DBSQL);
    platform::com::CoTaskMemFree(text);
}

// The text handed back is a copy of the whole text that was set, with its terminating zero, in memory
// the caller frees; without a text there is nothing to hand back.
TEST(Commands, CommandTextComesBackWholeAndTerminated)
{
    ProviderSession s(provider::testing::WriteDbc(kThreeNodes));
    ComPtr<ICommandText> command;
    ASSERT_EQ(
        s.session().CreateCommand(nullptr, ICommandText::iid, reinterpret_cast<IUnknown**>(command.put())),
        S_OK);
    // An invalid marker again: the failing call must set the output to null, so that a caller who
    // frees it regardless does no harm.
    platform::com::OLECHAR* text = reinterpret_cast<platform::com::OLECHAR*>(1);
    EXPECT_EQ(command->GetCommandText(nullptr, &text), DB_E_NOCOMMAND);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(command->GetCommandText(nullptr, nullptr), E_INVALIDARG);
    // Covers the edges of the copy. The empty text is still a text and is not the same as none;
    // the character beyond the basic plane takes two UTF-16 units, so the length must be counted
    // in units and not in characters.
    const std::u16string cases[] = {
        u"",
        u"x",
        u"Sgb_Node",
        u"SELECT * FROM Sgb_Node",
        u"\u00e4\u4e2d\U0001F600",
        std::u16string(1000, u'q'),
    };
    for (const std::u16string& c : cases) {
        SCOPED_TRACE(platform::com::Utf8FromUtf16(c.c_str()));
        ASSERT_EQ(command->SetCommandText(DBGUID_DBSQL, c.c_str()), S_OK);
        // The dialect is optional. Without its address the text must still come back, and the
        // local variable keeps its null GUID.
        for (const bool askDialect : { false, true }) {
            platform::com::GUID dialect = platform::com::GUID_NULL;
            text = nullptr;
            ASSERT_EQ(command->GetCommandText(askDialect ? &dialect : nullptr, &text), S_OK);
            ASSERT_NE(text, nullptr);
            // Reads one unit more than the text is long, so the terminating zero is compared along
            // with the content. For the empty text that is exactly one unit.
            EXPECT_EQ(std::u16string(text, c.size() + 1), c + u'\0');
            EXPECT_EQ(dialect, askDialect ? DBGUID_DBSQL : platform::com::GUID_NULL);
            platform::com::CoTaskMemFree(text);
        }
    }
    text = reinterpret_cast<platform::com::OLECHAR*>(1);
    // A null text is accepted and clears the command, which takes it back to the state before the
    // first text. An empty string, by contrast, remains a text that can be read back.
    ASSERT_EQ(command->SetCommandText(DBGUID_DBSQL, nullptr), S_OK);
    EXPECT_EQ(command->GetCommandText(nullptr, &text), DB_E_NOCOMMAND);
    EXPECT_EQ(text, nullptr);
}

TEST(TableNames, CommandTextsMatchWholeStrings)
{
    // Tests the comparison by itself, without a session or a file. The last four cases use names
    // of which one is the beginning of the other: a comparison by prefix would open
    // Sgb_Node_RxSignal for Sgb_Node or the reverse.
    struct Case
    {
        const char16_t* text;
        const char16_t* table;
        bool matches;
    } cases[] = {
        { u"Sgb_Network", u"Sgb_Network", true },
        { u"sgb_network", u"Sgb_Network", false },
        { u"SELECT * FROM Sgb_Network", u"Sgb_Network", true },
        { u"select * from sgb_network", u"Sgb_Network", true },
        { u"SELECT * FROM SGB_NETWORK", u"Sgb_Network", true },
        { u"SELECT * FROM Sgb_Network ", u"Sgb_Network", false },
        { u"SELECT * FROM Sgb_Network;", u"Sgb_Network", false },
        { u"SELECT *  FROM Sgb_Network", u"Sgb_Network", false },
        { u"SELECT * FROM [Sgb_Network]", u"Sgb_Network", false },
        { u"SELECT * FROM Sgb_Node", u"Sgb_Node_RxSignal", false },
        { u"SELECT * FROM Sgb_Node", u"Sgb_Node_TxMessage", false },
        { u"Sgb_Node_RxSignal", u"Sgb_Node", false },
        { u"Sgb_Node", u"Sgb_Node_RxSignal", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::com::Utf8FromUtf16(c.text) + " / " + platform::com::Utf8FromUtf16(c.table));
        EXPECT_EQ(MatchesCommandText(c.text, c.table), c.matches);
    }
    // The lookup by name knows neither the query form nor other spellings: a name in lower case
    // finds nothing instead of the nearest table.
    EXPECT_EQ(FindTableByName(u"Sgb_Node"), VSigbaseTableId::Node);
    EXPECT_EQ(FindTableByName(u"Sgb_Node_RxSignal"), VSigbaseTableId::NodeRxSignal);
    EXPECT_EQ(FindTableByName(u"sgb_node"), std::nullopt);
}

// The session holds at most one transaction. Before a start, the calls for information, commit and
// abort all answer that there is none, and a second start is refused without disturbing the first.
TEST(Transactions, OneLevelOnly)
{
    ProviderSession s(provider::testing::WriteDbc(kThreeNodes));
    ComPtr<ITransactionLocal> transaction;
    ASSERT_EQ(s.open.as(transaction), S_OK);
    XACTTRANSINFO info;
    EXPECT_EQ(transaction->GetTransactionInfo(&info), XACT_E_NOTRANSACTION);
    EXPECT_EQ(transaction->GetTransactionInfo(nullptr), E_INVALIDARG);
    EXPECT_EQ(transaction->Commit(false, 0, 0), XACT_E_NOTRANSACTION);
    EXPECT_EQ(transaction->Abort(nullptr, false, false), XACT_E_NOTRANSACTION);

    ULONG level = 0;
    EXPECT_EQ(transaction->StartTransaction(0, 0, nullptr, &level), S_OK);
    EXPECT_EQ(level, 1u);
    // Set back to zero so that the refused start can be seen to leave the level alone; otherwise
    // the 1 from the first call would hide a write.
    level = 0;
    EXPECT_EQ(transaction->StartTransaction(0, 0, nullptr, &level), XACT_E_XTIONEXISTS);
    EXPECT_EQ(level, 0u);
    EXPECT_TRUE(s.session().TransactionActive());
    // Filled with values that differ from the expected ones, to show which fields the call
    // overwrites: isolation level and supported flags are reset, the unit of work is not touched.
    info.isoLevel = 5;
    info.grfTCSupported = 7;
    info.uow.rgb[0] = 42;
    EXPECT_EQ(transaction->GetTransactionInfo(&info), S_OK);
    EXPECT_EQ(info.isoLevel, ISOLATIONLEVEL_UNSPECIFIED);
    EXPECT_EQ(info.grfTCSupported, 0u);
    EXPECT_EQ(info.uow.rgb[0], 42); // left as the caller passed it
    // A null output is an argument error with a transaction as well as without one, so this check
    // does not depend on the transaction state.
    EXPECT_EQ(transaction->GetTransactionInfo(nullptr), E_INVALIDARG);

    // The options object is not available, and the output is cleared all the same. The options
    // themselves are set and read on the session directly, as the next lines do.
    ITransactionOptions* options = reinterpret_cast<ITransactionOptions*>(1);
    EXPECT_EQ(transaction->GetOptionsObject(&options), platform::com::E_UNEXPECTED);
    EXPECT_EQ(options, nullptr);
    XACTOPT set { 30, "nightly" };
    XACTOPT got;
    EXPECT_EQ(s.session().SetOptions(&set), S_OK);
    EXPECT_EQ(s.session().GetOptions(&got), S_OK);
    EXPECT_EQ(got.ulTimeout, 30u);
    EXPECT_STREQ(got.szDescription, "nightly");
    EXPECT_EQ(s.session().SetOptions(nullptr), E_INVALIDARG);
}

TEST(SessionObject, AnswersItsInterfacesOnly)
{
    ProviderSession s(provider::testing::WriteDbc(kThreeNodes));
    // IDBCreateCommand is refused although the session has a CreateCommand method: the other tests
    // call that method on the session object and not through an interface. The transaction options
    // are likewise reachable by method alone.
    struct Case
    {
        const char* name;
        platform::com::IID iid;
        HRESULT hr;
    } cases[] = {
        { "IUnknown", platform::com::IID_IUnknown, S_OK },
        { "IGetDataSource", IGetDataSource::iid, S_OK },
        { "IOpenRowset", IOpenRowset::iid, S_OK },
        { "ISessionProperties", ISessionProperties::iid, S_OK },
        { "IObjectWithSite", IObjectWithSite::iid, S_OK },
        { "IDBSchemaRowset", IDBSchemaRowset::iid, S_OK },
        { "ISupportErrorInfo", platform::com::ISupportErrorInfo::iid, S_OK },
        { "ITransactionLocal", ITransactionLocal::iid, S_OK },
        { "ISigbaseManagerSupportEx", ISigbaseManagerSupportEx::iid, S_OK },
        { "ISigbaseManagerSupport", ISigbaseManagerSupport::iid, S_OK },
        { "IDBCreateCommand", IDBCreateCommand::iid, E_NOINTERFACE },
        { "ITransaction", ITransaction::iid, E_NOINTERFACE },
        { "ITransactionOptions", ITransactionOptions::iid, E_NOINTERFACE },
        { "IDispatch", platform::com::IDispatch::iid, E_NOINTERFACE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<IUnknown> p;
        EXPECT_EQ(s.open->QueryInterface(c.iid, p.putVoid()), c.hr);
    }
    ComPtr<platform::com::ISupportErrorInfo> support;
    ASSERT_EQ(s.open.as(support), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IOpenRowset::iid), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IDBSchemaRowset::iid), S_OK);
    // Being answered by QueryInterface and reporting error information are separate matters:
    // ITransactionLocal is among the interfaces above, yet it is not listed as one that posts
    // records.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(ITransactionLocal::iid), S_FALSE);

    // GetThis gives the address of the interface asked, without a reference.
    ComPtr<ISigbaseManagerSupport> plain;
    ComPtr<ISigbaseManagerSupportEx> extended;
    ASSERT_EQ(s.open.as(plain), S_OK);
    ASSERT_EQ(s.open.as(extended), S_OK);
    // The two interfaces are separate parts of one session object, so their addresses differ.
    // FromThis is given the address from the plain interface and must find its way back to the
    // same manager as the session.
    void* a = nullptr;
    void* b = nullptr;
    EXPECT_EQ(plain->GetThis(&a), S_OK);
    EXPECT_EQ(extended->GetThis(&b), S_OK);
    EXPECT_EQ(a, static_cast<void*>(plain.get()));
    EXPECT_EQ(b, static_cast<void*>(extended.get()));
    EXPECT_NE(a, b);
    EXPECT_EQ(VSigbaseManagerSupportImpl::FromThis(a)->GetManager(), s.session().GetManager());
}

TEST(SessionObject, LivesOnItsDataSource)
{
    const std::string path = provider::testing::WriteDbc(kThreeNodes);
    // Held by pointer so that the session can be destroyed in the middle of the test while the
    // data source lives on through its own reference.
    auto s = std::make_unique<ProviderSession>(path);
    ComPtr<IDBInitialize> init = s->init;
    auto* source = static_cast<VSigbaseSource*>(init.get());
    EXPECT_EQ(source->SessionCount(), 1u);
    // A data source cannot be uninitialised while a session is open on it. The same call succeeds
    // at the end, once the count is back to zero.
    EXPECT_EQ(init->Uninitialize(), DB_E_OBJECTOPEN);

    ComPtr<IGetDataSource> get;
    ASSERT_EQ(s->open.as(get), S_OK);
    ComPtr<IDBInitialize> back;
    EXPECT_EQ(get->GetDataSource(IDBInitialize::iid, reinterpret_cast<IUnknown**>(back.put())), S_OK);
    EXPECT_EQ(back.get(), init.get());
    // Both references are dropped before the count is tested again. The one to IGetDataSource is a
    // reference to the session and would keep it alive after the owner is destroyed.
    back.reset();
    get.reset();

    // A session of an aggregate hands out its inner unknown.
    ComPtr<IDBCreateSession> create;
    ASSERT_EQ(init.as(create), S_OK);
    ComPtr<IUnknown> inner;
    // With an outer object given, the inner IUnknown is the interface to ask for. Releasing it
    // ends the second session, and the count falls from 2 to 1.
    EXPECT_EQ(create->CreateSession(init.get(), platform::com::IID_IUnknown, inner.put()), S_OK);
    EXPECT_EQ(source->SessionCount(), 2u);
    inner.reset();
    EXPECT_EQ(source->SessionCount(), 1u);

    s.reset();
    EXPECT_EQ(source->SessionCount(), 0u);
    EXPECT_EQ(init->Uninitialize(), S_OK);
}

TEST(SessionObject, KeepsItsProperty)
{
    ProviderSession s(provider::testing::WriteDbc(kThreeNodes));
    ComPtr<ISessionProperties> properties;
    ASSERT_EQ(s.open.as(properties), S_OK);
    // Reads through a fresh GetProperties call each time, so the second reading shows what the
    // session has stored and not what the caller passed in.
    auto read = [&] {
        ULONG count = 0;
        DBPROPSET* sets = nullptr;
        EXPECT_EQ(properties->GetProperties(0, nullptr, &count, &sets), S_OK);
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(sets[0].guidPropertySet, DBPROPSET_SESSION);
        EXPECT_EQ(sets[0].cProperties, 1u);
        EXPECT_EQ(sets[0].rgProperties[0].dwPropertyID, DBPROP_SESS_AUTOCOMMITISOLEVELS);
        const int value = sets[0].rgProperties[0].vValue.lVal;
        FreePropertySets(count, sets);
        return value;
    };
    EXPECT_EQ(read(), 0);
    DBPROP prop;
    prop.dwPropertyID = DBPROP_SESS_AUTOCOMMITISOLEVELS;
    prop.vValue.vt = platform::com::VT_I4;
    prop.vValue.lVal = 4096;
    DBPROPSET set { &prop, 1, DBPROPSET_SESSION };
    EXPECT_EQ(properties->SetProperties(1, &set), S_OK);
    EXPECT_EQ(read(), 4096);
}

namespace {

// An outer object that answers IUnknown itself and hands every other request to the inner object.
struct Outer final : IUnknown
{
    // Starts at one for the test that owns the object. Release never deletes, because the object
    // lives on the stack, and so the test can compare the count exactly.
    long count = 1;
    // A plain pointer that the test must fill before any interface other than IUnknown is asked
    // for, and must release itself.
    IUnknown* inner = nullptr;
    HRESULT QueryInterface(const platform::com::IID& iid, void** object) override
    {
        if (iid == platform::com::IID_IUnknown) {
            *object = this;
            AddRef();
            return S_OK;
        }
        // The inner object answers with its own interface but counts the reference on the outer
        // one, so this path must not add a reference of its own.
        return inner->QueryInterface(iid, object);
    }
    ULONG AddRef() override { return static_cast<ULONG>(++count); }
    ULONG Release() override { return static_cast<ULONG>(--count); }
};

} // namespace

// What a session makes (a command, a table rowset, a schema rowset) may be aggregated when the
// inner unknown is asked for, and for nothing else; the made object then answers as the outer one.
TEST(SessionObject, WhatItMakesAggregatesOnlyThroughIUnknown)
{
    ProviderSession s(provider::testing::WriteDbc(kThreeNodes));
    std::u16string table = u"Sgb_Node";
    DBID tableId = nameId(table);
    using Make = HRESULT (*)(VSigbaseSession&, IUnknown*, const platform::com::IID&, IUnknown**, DBID*);
    // The three functions have different parameters, so each row wraps its call in a lambda
    // without captures, which converts to a plain function pointer. Rows that need no table
    // identifier ignore it.
    const struct
    {
        const char* name;
        platform::com::IID wanted;
        Make make;
    } rows[] = {
        { "command", ICommandText::iid,
            [](VSigbaseSession& session, IUnknown* outer, const platform::com::IID& iid, IUnknown** out,
                DBID*) { return session.CreateCommand(outer, iid, out); } },
        { "table rowset", IRowset::iid,
            [](VSigbaseSession& session, IUnknown* outer, const platform::com::IID& iid, IUnknown** out,
                DBID* id) { return session.OpenRowset(outer, id, nullptr, iid, 0, nullptr, out); } },
        { "schema rowset", IRowset::iid,
            [](VSigbaseSession& session, IUnknown* outer, const platform::com::IID& iid, IUnknown** out,
                DBID*) {
                return session.GetRowset(outer, DBSCHEMA_TABLES, 0, nullptr, iid, 0, nullptr, out);
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Outer outer;
        IUnknown* made = reinterpret_cast<IUnknown*>(1);
        // Asking for a specific interface while aggregating is refused. The output is cleared and
        // the outer object's count stays at 1, so the refusal leaves no reference behind.
        EXPECT_EQ(row.make(s.session(), &outer, row.wanted, &made, &tableId), DB_E_NOAGGREGATION);
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(outer.count, 1);

        ASSERT_EQ(row.make(s.session(), &outer, platform::com::IID_IUnknown, &outer.inner, &tableId), S_OK);
        ASSERT_NE(outer.inner, nullptr);
        // The inner unknown is the made object's own identity, which the outer object needs to
        // control its lifetime. It must not be the outer object's.
        EXPECT_NE(outer.inner, static_cast<IUnknown*>(&outer));
        IUnknown* itf = nullptr;
        ASSERT_EQ(outer.QueryInterface(row.wanted, reinterpret_cast<void**>(&itf)), S_OK);
        EXPECT_EQ(outer.count, 2) << "the interface counts on the outer object";
        IUnknown* identity = nullptr;
        // IUnknown asked through an inner interface must lead to the outer object, since COM
        // recognises an object by that pointer. The count goes to 3 here and returns to 1 with the
        // two releases.
        ASSERT_EQ(
            itf->QueryInterface(platform::com::IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
        EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
        identity->Release();
        itf->Release();
        EXPECT_EQ(outer.count, 1);
        // Zero shows that the outer object held the last reference to the inner one. Every
        // interface has to be released before this, because the object behind it ends here.
        EXPECT_EQ(outer.inner->Release(), 0u);

        // Not aggregated, any interface may be asked for.
        ComPtr<IUnknown> plain;
        EXPECT_EQ(row.make(s.session(), nullptr, row.wanted, plain.put(), &tableId), S_OK);
        EXPECT_TRUE(plain);
    }
}
