// The editor's test suite base: the test provider's tables read through OLE DB, and a database whose
// adapters are read from a DBC file through the real provider library.
#include "editor/tests/suite_database.h"

#include "editor/commands/assignment_command.h"
#include "editor/data/data_ad_templates.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/tests/test_provider.h"

#include "platform/com/activation.h"
#include "platform/com/variant.h"
#include "platform/oledb/properties.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace editor::testing {
namespace {

using namespace platform::oledb;
using platform::com::ComPtr;
using platform::com::S_OK;

// The records' columns as text, to compare tables whole.
template <typename Record> std::string Describe(const Record& record)
{
    // Renders each column as value, slash, status and a space, so a key of 7 with status OK
    // becomes 7/0 and the text Car becomes "Car"/0. Two records compare equal only when both
    // values and statuses agree.
    std::string out;
    auto put = [&out](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        // The branch has to be picked at compile time: a key holds its number in id rather than
        // value, and std::to_string does not accept the string inside a text column.
        if constexpr (std::is_same_v<C, VSgbKey>)
            out += std::to_string(c.id);
        else if constexpr (std::is_same_v<C, VTextColumn>)
            out += '"' + c.value + '"';
        else
            out += std::to_string(c.value);
        // The status tells a null text from an empty one, which would both print as "" without it.
        out += "/" + std::to_string(c.status) + " ";
    };
    // The comma fold visits the columns from left to right, so the text follows the order of
    // Columns().
    std::apply([&](const auto&... c) { (put(c), ...); }, record.Columns());
    return out;
}
// Overload for a whole table, one string per row. Row order and duplicate rows count in the
// comparison, and a failed check prints the row that differs.
template <typename Record> std::vector<std::string> Describe(const std::vector<Record>& records)
{
    std::vector<std::string> out;
    for (const Record& r : records)
        out.push_back(Describe(r));
    return out;
}

// A key that is present, with status OK; rows that need a missing key use NullKey() instead.
VSgbKey Key(DB_ID id)
{
    return { id, DBSTATUS_S_OK };
}

TEST(TestProvider, OffersTheTablesADbcFileLacksWithTheRecordLayouts)
{
    TestTableContent content;
    VVehicle car;
    car.dbId = Key(7);
    car.name.Set("Car", DBSTATUS_S_OK);
    // The length is checked again after reading, so a column buffer that cut the text short would
    // show.
    car.comment.Set(std::string(1000, 'c'), DBSTATUS_S_OK);
    VVehicle unnamed; // name and comment null
    unnamed.dbId = Key(8);
    content.vehicles = { car, unnamed };
    VVehicleNetwork link;
    link.first = Key(7);
    // A negative key checks that the sign survives the trip through the provider.
    link.second = Key(-4096);
    content.vehicleNetworks = { link };
    VVehicleControlUnit ecu;
    ecu.first = Key(7);
    ecu.second = NullKey();
    content.vehicleEcus = { ecu };
    content.nodeTxSignals = { VNodeSig() }; // null keys stay null
    // Two identical rows must come back as two; a reader that merged duplicates would fail the
    // comparison.
    content.nodeRxSignals = { VNodeSig(), VNodeSig() };
    // Each key gets a different number, so two columns bound in the wrong order change the
    // described row. The value is negative to check its sign as well.
    VVTEntry entry;
    entry.dbId = Key(1);
    entry.node = Key(2);
    entry.message = Key(3);
    entry.signal = Key(4);
    entry.rxNode = Key(5);
    entry.valueTable = Key(6);
    entry.value = { -7, DBSTATUS_S_OK };
    content.vtEntries = { entry };
    const std::string path = WriteScratchDbc("", "extra.dbc");
    // Content is stored under the path, so the connection opened below must use the same path to
    // see these rows.
    SetTestTableContent(path, content);

    RegisterTestTablesProvider();
    ProviderConnection connection;
    ASSERT_EQ(connection.Open(CLSID_TestTables, path), S_OK);

    std::vector<VVehicle> vehicles;
    // The extra parentheses are needed because the comma between the template arguments would
    // otherwise split the macro's arguments.
    ASSERT_EQ(
        (ReadRecords<VVehicle, VNamedColumns>(connection, u"Sgb_Vehicle", columns::Vehicle(), vehicles)),
        S_OK);
    EXPECT_EQ(Describe(vehicles), Describe(content.vehicles));
    ASSERT_EQ(vehicles.size(), 2u);
    EXPECT_EQ(vehicles[0].comment.value.size(), 1000u);
    EXPECT_EQ(vehicles[1].name, (VTextColumn { "", DBSTATUS_S_ISNULL }));

    // The four link tables share one shape, two keys per row, so a single record type reads them
    // all and only the table and column names vary.
    struct PairTable
    {
        const char16_t* name;
        std::vector<const char16_t*> columns;
        std::vector<VNodeSig> expected;
    };
    // Copies the two keys, with their statuses, into the common pair type; the network and ECU
    // links have row types of their own.
    auto asPairs = [](const auto& rows) {
        std::vector<VNodeSig> out(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            out[i].first = rows[i].first;
            out[i].second = rows[i].second;
        }
        return out;
    };
    const PairTable pairs[] = {
        { u"Sgb_Vehicle_Network", { u"Vehicle", u"Network" }, asPairs(content.vehicleNetworks) },
        { u"Sgb_Vehicle_ECU", { u"Vehicle", u"ECU" }, asPairs(content.vehicleEcus) },
        { u"Sgb_Node_TxSig", { u"Node", u"Signal" }, content.nodeTxSignals },
        { u"Sgb_Node_RxSig", { u"Node", u"Signal" }, content.nodeRxSignals },
    };
    for (const PairTable& table : pairs) {
        SCOPED_TRACE(platform::com::Utf8FromUtf16(table.name));
        std::vector<VNodeSig> rows;
        ASSERT_EQ(ReadRecords<VNodeSig>(connection, table.name, table.columns, rows), S_OK);
        EXPECT_EQ(Describe(rows), Describe(table.expected));
    }

    std::vector<VVTEntry> entries;
    ASSERT_EQ(ReadRecords<VVTEntry>(connection, u"Sgb_VT_Entries", columns::VTEntry(), entries), S_OK);
    EXPECT_EQ(Describe(entries), Describe(content.vtEntries));

    // A path without content offers empty tables.
    ProviderConnection other;
    ASSERT_EQ(other.Open(CLSID_TestTables, WriteScratchDbc("", "empty.dbc")), S_OK);
    // The vector still holds the two vehicles of the first connection; clearing it makes the
    // emptiness check below speak for this read alone.
    vehicles.clear();
    EXPECT_EQ(
        (ReadRecords<VVehicle, VNamedColumns>(other, u"Sgb_Vehicle", columns::Vehicle(), vehicles)), S_OK);
    EXPECT_TRUE(vehicles.empty());
}

TEST(TestProvider, RefusesUnknownTablesWritesAndEarlySessions)
{
    RegisterTestTablesProvider();
    ComPtr<IDBInitialize> source;
    ASSERT_EQ(platform::com::CoCreateInstance(CLSID_TestTables, nullptr, platform::com::CLSCTX_INPROC_SERVER,
                  IDBInitialize::iid, source.putVoid()),
        S_OK);
    ComPtr<IDBCreateSession> create;
    ASSERT_EQ(source.as(create), S_OK);
    ComPtr<IOpenRowset> session;
    // The source was created but never initialized, so it must refuse a session with E_UNEXPECTED.
    EXPECT_EQ(create->CreateSession(nullptr, IOpenRowset::iid, reinterpret_cast<IUnknown**>(session.put())),
        platform::com::E_UNEXPECTED);

    ProviderConnection connection;
    // Nothing was written at this path, yet the open is expected to succeed: a missing table is
    // reported only when a table is asked for.
    ASSERT_EQ(connection.Open(CLSID_TestTables, "/nowhere/x.dbc"), S_OK);
    // The lower-case sgb_vehicle shows that names match by case, since Sgb_Vehicle is accepted
    // elsewhere. The empty name must fail in the same way as an unknown one.
    for (const char16_t* name : { u"Sgb_Signal", u"Sgb_Versioninfo", u"sgb_vehicle", u"" }) {
        SCOPED_TRACE(platform::com::Utf8FromUtf16(name));
        ComPtr<IRowset> rowset;
        EXPECT_EQ(connection.OpenTable(name, rowset), DB_E_NOTABLE);
        EXPECT_FALSE(rowset);
    }

    // The tables are read-only: a required IRowsetChange is refused.
    DBPROP prop;
    prop.dwPropertyID = DBPROP_IRowsetChange;
    // Marked as required, the property makes the whole call fail if it can't be met; an optional
    // one would let the rowset open without it.
    prop.dwOptions = DBPROPOPTIONS_REQUIRED;
    prop.vValue = platform::com::Variant::boolean(true).v;
    DBPROPSET set { &prop, 1, DBPROPSET_ROWSET };
    // Held in a named string because pwszName takes a pointer to non-const characters, which must
    // stay valid until OpenRowset returns.
    std::u16string name = u"Sgb_Vehicle";
    DBID table;
    table.eKind = DBKIND_NAME;
    table.uName.pwszName = name.data();
    ComPtr<IRowset> rowset;
    // Goes to the session directly in order to pass a property set. The table exists, so the error
    // must come from the property and not from the name.
    EXPECT_EQ(connection.session->OpenRowset(nullptr, &table, nullptr, IRowset::iid, 1, &set,
                  reinterpret_cast<IUnknown**>(rowset.put())),
        DB_E_ERRORSOCCURRED);
    EXPECT_FALSE(rowset);
}

// Leaves for the numbering of new objects (the real leaf adapters come with their own libraries).
struct NoRowset
{
};
// The constructor without a row makes a new, numbered signal; the one with a row wraps data
// already read and keeps its key and name.
class NewSignalAd : public VDataAdEntityImp<VSignal, NoRowset, 10>
{
public:
    explicit NewSignalAd(VSgbDatabase& db)
        : VDataAdEntityImp(db)
    {
        // The default name carries the number of the row's own key: the first new signal has key 1
        // and is called New_Signal_1.
        SetDefaultName(mRow.name, DBSTATUS_S_OK, 33181, mRow.dbId);
    }
    NewSignalAd(VSgbDatabase& db, const VSignal& row)
        : VDataAdEntityImp(db, row, nullptr)
    {
    }
    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }
};
// Counts separately from the signals, which is why a new network and a new signal can both have
// key 1.
class NewNetworkAd : public VDataAdEntityImp<VNetwork, NoRowset, 2>
{
public:
    explicit NewNetworkAd(VSgbDatabase& db)
        : VDataAdEntityImp(db)
    {
        SetDefaultName(mRow.name, DBSTATUS_S_OK, 33177, mRow.dbId);
    }
    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }
};
// Wraps rows that were read and makes no new ones. Its number 6 is also what the attribute test
// passes to CollectAttrDefsOfObjectType to get the node definitions.
class NodeAd : public VDataAdEntityImp<VNode, NoRowset, 6>
{
public:
    NodeAd(VSgbDatabase& db, const VNode& row)
        : VDataAdEntityImp(db, row, nullptr)
    {
    }
    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }
};

// Used both in the DBC text and as the expected value, so the two agree whatever the length.
const std::string kLongComment(1000, 'L');

// The tests below depend on the counts and the order in this text: two nodes with Engine first,
// two messages, four signals with Speed first, and three attribute definitions, two of them for
// nodes. The NodeAddress value stands before the VFrameFormat one because the assignment test
// edits the first value as a hex number.
std::string SuiteDbc()
{
    return "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: Engine Dash\n\n"
           "BO_ 100 EngineData: 8 Engine\n"
           " SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] \"km/h\" Dash\n"
           " SG_ Sel M : 16|8@1+ (1,0) [0|255] \"\" Dash\n"
           " SG_ Muxed m1 : 24|8@1- (0.5,-1) [0|100] \"%\" Dash\n\n"
           "BO_ 200 Status: 2 Dash\n"
           " SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" Engine\n\n"
           "CM_ SG_ 100 Speed \""
        + kLongComment
        + "\";\n"
          "BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\",\"ExtendedCAN\";\n"
          "BA_DEF_ BU_ \"NodeAddress\" HEX 0 255;\n"
          "BA_DEF_ BU_ \"Wide\" HEX 0 0;\n"
          "BA_DEF_DEF_ \"VFrameFormat\" \"StandardCAN\";\n"
          "BA_ \"NodeAddress\" BU_ Engine 16;\n"
          "BA_ \"VFrameFormat\" BO_ 200 1;\n"
          "SG_MUL_VAL_ 100 Muxed Sel 1-3, 7-7;\n";
}

class Suite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are installed before the document opens. If the open fails, the test body
        // is skipped but TearDown still runs.
        SetEditorAppSettings(&app);
        ASSERT_EQ(document.Open(WriteScratchDbc(SuiteDbc())), S_OK);
    }
    void TearDown() override
    {
        // The database closes while the settings are still installed. The global pointer is then
        // cleared, since app dies with the fixture and the pointer would dangle.
        document.database->Close();
        SetEditorAppSettings(nullptr);
    }

    platform::ui::ScriptedUi ui;
    VSgbAppSettings app;
    SuiteDocument document;
    SuiteDatabase& db() { return *document.database; }
};

TEST_F(Suite, TablesAreReadThroughTheProviderLibrary)
{
    // The DBC text names no network, yet one row is expected. Tables that are indexed further down
    // use ASSERT, so a short table ends the test before an access out of range.
    ASSERT_EQ(db().networkRows.size(), 1u);
    EXPECT_EQ(db().messageRows.size(), 2u);
    ASSERT_EQ(db().signalRows.size(), 4u);
    EXPECT_EQ(db().nodeRows.size(), 2u);
    EXPECT_EQ(db().messageSignalRows.size(), 4u);
    ASSERT_EQ(db().multiplexExtRows.size(), 1u);
    // The file writes the ranges as "1-3, 7-7"; the column joins them with a semicolon and no
    // space.
    EXPECT_EQ(db().multiplexExtRows[0].multiplexorValues.value, "1-3;7-7");

    // A 1000-character comment passes through the column buffer whole.
    const VSignal& speed = db().signalRows[0];
    EXPECT_EQ(speed.name.value, "Speed");
    EXPECT_EQ(speed.comment, (VTextColumn { kLongComment, DBSTATUS_S_OK }));
    EXPECT_EQ(speed.unit.value, "km/h");
    EXPECT_EQ(speed.factor.value, 0.1);

    // Every text column of every record read holds provider text, never the unset marker.
    std::vector<std::string> all;
    for (const auto& texts : { Describe(db().networkRows), Describe(db().messageRows),
             Describe(db().signalRows), Describe(db().nodeRows), Describe(db().multiplexExtRows) })
        all.insert(all.end(), texts.begin(), texts.end());
    for (const std::string& row : all)
        EXPECT_EQ(row.find("not initialized string!"), std::string::npos) << row;

    // The extra tables come from the test provider on the same path.
    EXPECT_TRUE(db().ExtraTables().IsOpen());
    // No content was set for this path, so the extra vehicle table exists but is empty.
    EXPECT_TRUE(db().vehicleRows.empty());
}

TEST_F(Suite, NewObjectsAfterOpeningAreNumberedFromOne)
{
    // Rows read keep the provider's keys; new objects count from 1 per table after the document opened.
    NewSignalAd read(db(), db().signalRows[0]);
    EXPECT_EQ(read.GetDbID()->status, DBSTATUS_S_OK);
    EXPECT_EQ(read.GetName(), "Speed");
    NewSignalAd signal(db());
    NewNetworkAd network(db());
    // The adapter made from a read row took no number, so the first new signal still gets 1.
    EXPECT_EQ(*signal.GetDbID(), Key(1));
    EXPECT_EQ(signal.GetName(), "New_Signal_1");
    EXPECT_EQ(*network.GetDbID(), Key(1));
    EXPECT_EQ(network.GetName(), "New_Network_1");

    // An entity whose name is null names itself "".
    VSignal unnamed = db().signalRows[1];
    // Only the status changes and the text stays in the column, so the empty name has to come from
    // the status.
    unnamed.name.status = DBSTATUS_S_ISNULL;
    EXPECT_EQ(NewSignalAd(db(), unnamed).GetName(), "");

    // Opening again starts the numbering again.
    ASSERT_EQ(document.Open(WriteScratchDbc(SuiteDbc(), "again.dbc")), S_OK);
    // One new signal was already made above, so without the reset this one would be New_Signal_2.
    EXPECT_EQ(NewSignalAd(db()).GetName(), "New_Signal_1");
}

TEST_F(Suite, AttributesOfObjectsReadThroughTheProvider)
{
    ASSERT_EQ(db().attrDefs.size(), 3u);
    VAttrDefAd* address = db().FindAttrDef("NodeAddress");
    VAttrDefAd* format = db().FindAttrDef("VFrameFormat");
    ASSERT_TRUE(address && format);
    EXPECT_EQ(address->GetValueType(), AttrValueType_Hex);
    EXPECT_EQ(db().CollectAttrDefsOfObjectType(6).size(), 2u);
    EXPECT_EQ(address->GetModifyRights(), 0); // no plug-ins

    const VNode& engineRow = db().nodeRows[0];
    ASSERT_EQ(engineRow.name.value, "Engine");
    auto* engine = new NodeAd(db(), engineRow);
    // The node is reference counted: this reference keeps it alive until the Release below, after
    // which neither list nor value is used.
    engine->AddRef();
    const VSgbAttributeList& list = engine->GetAttributeList();
    // The file sets only NodeAddress for Engine; Wide is listed too, although it has no value
    // line.
    ASSERT_EQ(list.size(), 2u);
    VSgbAttribute* value = engine->FindAttribute(*address);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetModifyRights(), 0);
    // Changes the installed settings object, so the stored 16 is shown in hex as 0x10.
    app.Settings().hexAttribDisplayFormat = 1;
    EXPECT_EQ(value->GetValueText(false), "0x10");
    engine->Release();

    // An enumeration text that differs only in case is refused and stores nothing.
    VAttrValAd* frame = nullptr;
    // Finds the value by the key of its definition. The file has a single VFrameFormat value, the
    // one of message 200, so there is one match.
    for (VAttrValAd* v : db().attrValues)
        if (v->GetRow().attributeDefinition == *format->GetDbID())
            frame = v;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetValueText(), "ExtendedCAN");
    // The refused text must leave index 1, ExtendedCAN, in place; the exact spelling below then
    // stores index 0.
    EXPECT_EQ(frame->SetValue("extendedcan").Type(), 189);
    EXPECT_EQ(frame->GetNumberValue(), 1);
    EXPECT_EQ(frame->SetValue("StandardCAN").Type(), 0);
    EXPECT_EQ(frame->GetNumberValue(), 0);
}

TEST_F(Suite, AssignmentThroughTheDocumentMarksItModified)
{
    VAttrValAd* live = *db().attrValues.begin();
    // The edit happens on a copy, so the live value keeps its 16 until the command runs.
    auto* edited = new VAttrValAd(*live);
    edited->AddRef();
    ASSERT_EQ(edited->SetValue("0x20").Type(), 0);
    VSgbCommandManager manager(10);
    auto* command = new VSgbAssignmentCommand<VAttrValAd>(*live, *edited, document, false, manager);
    EXPECT_EQ(command->Do(true).Type(), 0);
    EXPECT_TRUE(document.IsModified());
    // The history must hold a single entry: one assignment sets the flag once, and 0x20 arrives in
    // the live row as 32.
    EXPECT_EQ(document.modifiedHistory, std::vector<bool> { true });
    EXPECT_EQ(live->GetNumberValue(), 32);
    EXPECT_EQ(db().assignments, 1);
    EXPECT_TRUE(manager.CanUndo());
    edited->Release();
}

TEST(SuiteOpen, AFileTheProviderCannotReadLeavesTheDatabaseClosed)
{
    platform::ui::ScriptedUi ui;
    SuiteDocument document;
    // The path lies in the scratch folder, but no file is written there.
    const std::string missing = (qor::testing::scratchFolder() / "missing.dbc").string();
    // Failing HRESULTs are negative, so the check accepts whichever error code the provider gives.
    EXPECT_LT(document.Open(missing), 0);
    EXPECT_FALSE(document.database->Connection().IsOpen());
    EXPECT_EQ(document.database->attrDefs.size(), 0u);
    EXPECT_TRUE(document.database->signalRows.empty());
}

} // namespace
} // namespace editor::testing
