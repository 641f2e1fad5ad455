// The configuration object of the document events and the plug-in columns: showing and hiding
// columns by name, registering columns, and the cells the handlers of event 8 fill.
#include "editor/automation/automation.h"

#include "editor/automation/tests/automation_fixture.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/relation_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/plugins/modify_rights.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/userinfo/column_manager.h"
#include "editor/userinfo/user_infos.h"

namespace editor {
namespace {

using namespace automation_tests;

// Both pointers below lead to one configuration object built over the fixture's document, so a
// column registered or hidden through either can be checked directly on the document's column
// managers.
class ColumnsTest : public AutomationTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the document is dereferenced a few lines further on.
        AutomationTest::SetUp();
        InstallPlugInAutomation();
        // The lambda reads the member when it is called, not now, and it captures this fixture.
        // The source it replaces is kept so that TearDown can put it back.
        previousSource = SetFirstDocumentSource([this]() -> VSgbDocument* { return document.get(); });
        configuration = CreateConfigurationObject(*document);
        ASSERT_TRUE(configuration);
        ASSERT_EQ(configuration.as(columns), com::S_OK);
    }
    void TearDown() override
    {
        // The handler goes first: the tests install lambdas that capture their locals by
        // reference, and those locals are gone once the test body has returned.
        SetPlugInEventHandler({});
        configuration.reset();
        columns.reset();
        // The installed source holds a pointer to this fixture, so it must not outlive it.
        SetFirstDocumentSource(std::move(previousSource));
        SetEventObjects({});
        SetPlugInAutomation({});
        AutomationTest::TearDown();
    }
    // Returns the index as AddColumn left it. The default of -7 is no valid index, so a call that
    // leaves it untouched can't be mistaken for one that returned 0.
    LONG Add(const char* name, LONG objectType, LONG start = -7)
    {
        LONG index = start;
        com::BSTR text = Text(name);
        EXPECT_EQ(columns->AddColumn(text, objectType, &index), com::S_OK);
        com::SysFreeString(text);
        return index;
    }
    void Show(const char* name, bool show)
    {
        com::BSTR text = Text(name);
        EXPECT_EQ(show ? configuration->ShowColumns(text) : configuration->HideColumns(text), com::S_OK);
        com::SysFreeString(text);
    }
    // The column is looked up by the definition's id, so the name must exist in the test database;
    // the result of the search is dereferenced at once. 1 means shown, 0 hidden.
    int Visibility(const char* definition)
    {
        return document->GetUserInfos().GetAttributeColumnVisibilityEverywhere(db().FindAttrDef(definition)->GetDbID()->id);
    }

    FirstDocumentSource previousSource;
    ComPtr<ISigbaseConfigurate> configuration;
    ComPtr<ISigbasePlugInColumns> columns;
};

TEST_F(ColumnsTest, SecondInterfaceLeadsBackToThePrimary)
{
    ComPtr<com::IDispatch> primary;
    ASSERT_EQ(columns.as(primary), com::S_OK);
    // Asking the second interface for IDispatch has to give the very address of the first one,
    // while the second interface itself sits at another address of the same object.
    EXPECT_EQ(static_cast<void*>(primary.get()), static_cast<void*>(configuration.get()));
    EXPECT_NE(static_cast<void*>(columns.get()), static_cast<void*>(configuration.get()));
    ComPtr<ISigbaseDatabase> database;
    ASSERT_EQ(configuration->get_Database(database.put()), com::S_OK);
    EXPECT_TRUE(database);
}

TEST_F(ColumnsTest, NamesWithAStarShowEveryDefinitionContainingThePart)
{
    // The signal list shows the signal definitions' columns once it is set up with them.
    VSgbColumnManager* signals = document->GetUserInfos().GetColumnManager(10);
    ASSERT_NE(signals, nullptr);
    std::vector<long> ids;
    for (VAttrDefAd* definition : db().GetAttrDefList())
        ids.push_back(definition->GetDbID()->id);
    // One width for each column: the fixed ones, one per definition id, and the registered plug-in
    // ones. Setup gets the size of this vector as its column count, so the two can't drift apart.
    std::vector<int> widths(signals->GetFixedCount() + ids.size() + signals->GetPlugInColumnNames().size(), 50);
    signals->Setup(static_cast<int>(widths.size()), ids, widths);
    // Confirms that the column starts out shown, so that a later 0 is the effect of hiding it.
    ASSERT_EQ(Visibility("Level"), 1);

    struct Case
    {
        const char* text;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    // The star means "contains", not "starts with": "Lev*" also finds "MsgLevel", and "vel*" finds
    // both from the middle of the name. Without a star the whole name must match, and an unknown
    // name still returns S_OK but shows nothing.
    const Case cases[] = {
        { "Lev*", { "Level", "MsgLevel" }, { "Choice", "Note" } },
        { "Level", { "Level" }, { "MsgLevel", "Choice" } },
        { "vel*", { "Level", "MsgLevel" }, { "Free" } },
        { "NoSuchName", {}, { "Level", "Choice" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Hides everything before each case. Otherwise "MsgLevel", shown by "Lev*", would still be
        // visible when "Level" expects it hidden.
        Show("*", false);
        Show(c.text, true);
        for (const char* name : c.shown)
            EXPECT_EQ(Visibility(name), 1) << name;
        for (const char* name : c.hidden)
            EXPECT_EQ(Visibility(name), 0) << name;
    }
}

TEST_F(ColumnsTest, AddColumnCountsPerList)
{
    // Each list numbers its columns from 0: type 8 hands out 0 and 1, then type 6 starts again at
    // 0, even with a name that type 8 already uses.
    EXPECT_EQ(Add("Extra", 8), 0);
    EXPECT_EQ(Add("More", 8), 1);
    EXPECT_EQ(Add("Extra", 6), 0);
    // A type without a list registers nothing and leaves the index.
    EXPECT_EQ(Add("Nowhere", 11, 42), 42);
    EXPECT_EQ(document->GetUserInfos().GetColumnManager(8)->GetPlugInColumnNames(),
        (std::vector<std::string> { "Extra", "More" }));
}

TEST_F(ColumnsTest, UnfilledColumnShowsNotAvailableAndTheLastTextWins)
{
    // The indexes are asserted because the handler below picks its column by the number 1.
    ASSERT_EQ(Add("First", 8), 0);
    ASSERT_EQ(Add("Second", 8), 1);
    EXPECT_EQ(PlugInColumnTexts(*document, 8, *db().FindMessage("M1"), db()),
        (std::vector<std::string> { "<n.a.>", "<n.a.>" }));

    // Two handlers in turn: the second sees what the first put and overwrites it for column 1.
    std::vector<std::string> seen;
    SetPlugInEventHandler([&](int kind, com::IUnknown* argument) {
        if (kind != kEventGetColumnValue)
            return;
        ComPtr<ISigbasePlugInColumnData> cell;
        // A failed ASSERT in here leaves only the lambda; the test body carries on with its own
        // checks.
        ASSERT_EQ(argument->QueryInterface(ISigbasePlugInColumnData::iid, cell.putVoid()), com::S_OK);
        LONG index = -1;
        ASSERT_EQ(cell->get_ColumnIndex(&index), com::S_OK);
        // Leaving column 0 alone is what keeps "<n.a.>" as its text in the result.
        if (index != 1)
            return;
        com::BSTR name = nullptr;
        cell->get_ColumnName(&name);
        EXPECT_EQ(Narrow(name), "Second");
        // Two passes over the same cell play the two handlers: the first reads "<n.a.>" and puts
        // "from one", the second reads "from one" and puts "from two".
        for (const char* text : { "from one", "from two" }) {
            com::BSTR before = nullptr;
            cell->get_Text(&before);
            seen.push_back(Narrow(before));
            com::BSTR put = Text(text);
            ASSERT_EQ(cell->put_Text(put), com::S_OK);
            com::SysFreeString(put);
        }
    });
    EXPECT_EQ(PlugInColumnTexts(*document, 8, *db().FindMessage("M1"), db()),
        (std::vector<std::string> { "<n.a.>", "from two" }));
    // Exactly two entries also show that the event came once for column 1.
    EXPECT_EQ(seen, (std::vector<std::string> { "<n.a.>", "from one" }));
}

TEST_F(ColumnsTest, TransmittedMessageRowsAnswerAsTheirRelation)
{
    ASSERT_EQ(Add("Tx", 35), 0);
    VNodeTxMsgAd* relation = db().FindRelationByIds(*db().FindNode("N2"), *db().FindMessage("M2"));
    ASSERT_NE(relation, nullptr);
    // Both start with values the checks at the end reject, so the test fails if the event never
    // arrives.
    LONG type = -1;
    bool answered = false;
    SetPlugInEventHandler([&](int kind, com::IUnknown* argument) {
        if (kind != kEventGetColumnValue)
            return;
        ComPtr<ISigbasePlugInColumnData> cell;
        ASSERT_EQ(argument->QueryInterface(ISigbasePlugInColumnData::iid, cell.putVoid()), com::S_OK);
        ASSERT_EQ(cell->get_ObjectType(&type), com::S_OK);
        ComPtr<com::IUnknown> object;
        ASSERT_EQ(cell->get_Object(object.put()), com::S_OK);
        ComPtr<ISigbaseNodeTxMessage> typed;
        // The row's object has to offer the relation's interface, not merely exist.
        answered = com::SUCCEEDED(object.as(typed));
        ComPtr<ISigbaseDataRoot> notRoot;
        EXPECT_EQ(argument->QueryInterface(ISigbaseDataRoot::iid, notRoot.putVoid()), com::E_NOINTERFACE);
    });
    PlugInColumnTexts(*document, 35, *relation, db());
    EXPECT_EQ(type, 35);
    EXPECT_TRUE(answered);
}

// The built-in columns answer by the row's type: a signal lists its messages, and in an ARINC 825
// database a transmitted message's row shows the identifier's fields as its message's row does.
TEST_F(ColumnsTest, TheBuiltInColumnsAnswerByTheRowsType)
{
    // No plug-in column is registered in this test, so the single text comes from a built-in
    // column.
    EXPECT_EQ(PlugInColumnTexts(*document, 10, *db().FindSignal("A"), db()), std::vector<std::string> { "M1" });

    // In the DBC format bit 31 of the number marks an extended identifier: 2281701376 is
    // 0x88000000, which leaves the identifier 0x08000000.
    const std::string arinc = testing::WriteDbc(std::string(testing::kHeader) + R"(BU_: N1
BO_ 2281701376 Fields: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ "ProtocolType" STRING ;
BA_DEF_DEF_ "ProtocolType" "";
BA_ "ProtocolType" "ARINC825";
)",
        "arinc.dbc");
    VSgbDatabaseDocument other;
    ASSERT_TRUE(other.OnOpenDocument(arinc));
    VSgbDatabase& fields = other.GetDatabase();
    VMessageAd* message = fields.FindMessage("Fields");
    ASSERT_NE(message, nullptr);
    VNodeTxMsgAd* sent = fields.FindRelationByIds(*fields.FindNode("N1"), *message);
    ASSERT_NE(sent, nullptr);
    const std::vector<std::string> messageCells = PlugInColumnTexts(other, 8, *message, fields);
    ASSERT_EQ(messageCells.size(), 2u);
    // Without this check the comparison below would also pass if both rows showed nothing but
    // "<n.a.>".
    EXPECT_NE(messageCells[0], "<n.a.>");
    EXPECT_EQ(PlugInColumnTexts(other, 35, *sent, fields), messageCells);
}

TEST_F(ColumnsTest, OpeningEventLetsPlugInsRegisterColumns)
{
    SetPlugInEventHandler([&](int kind, com::IUnknown* argument) {
        if (kind != kEventInitColumns)
            return;
        ComPtr<ISigbasePlugInColumns> registry;
        ASSERT_EQ(argument->QueryInterface(ISigbasePlugInColumns::iid, registry.putVoid()), com::S_OK);
        LONG index = -1;
        com::BSTR name = Text("Registered");
        EXPECT_EQ(registry->AddColumn(name, 6, &index), com::S_OK);
        com::SysFreeString(name);
        EXPECT_EQ(index, 0);
    });
    // The event is fired by hand because the fixture's document already exists when the handler is
    // installed.
    FireDocumentEvent(kEventInitColumns, *document);
    EXPECT_EQ(document->GetUserInfos().GetColumnManager(6)->GetPlugInColumnNames(),
        std::vector<std::string> { "Registered" });
}

TEST_F(ColumnsTest, DocumentEventsOfOpeningClosingAndReopening)
{
    std::vector<int> kinds;
    SetPlugInEventHandler([&](int kind, com::IUnknown* argument) {
        ComPtr<ISigbaseConfigurate> typed;
        // Only events whose argument offers the configuration interface are recorded. The null
        // test must stay in front of the query.
        if (argument && com::SUCCEEDED(argument->QueryInterface(ISigbaseConfigurate::iid, typed.putVoid())))
            kinds.push_back(kind);
    });
    {
        VSgbDatabaseDocument other;
        ASSERT_TRUE(other.OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + "BU_: X\n", "events.dbc")));
        EXPECT_EQ(kinds, std::vector<int> { kEventInitColumns });
        other.OnCloseDocument();
    }
    // Checked after the scope has ended, so closing and then destroying the document together must
    // yield just one close event.
    EXPECT_EQ(kinds, (std::vector<int> { kEventInitColumns, kEventCloseDatabase }));
    kinds.clear();
    LONG success = 0;
    ASSERT_EQ(database->CloseConnection(), com::S_OK);
    ASSERT_EQ(database->ReopenConnection(0, &success), com::S_OK);
    EXPECT_EQ(success, 1);
    // The list was cleared before CloseConnection, so this also shows that closing the connection
    // records nothing and that reopening doesn't repeat the column event.
    EXPECT_EQ(kinds, std::vector<int> { kEventOpenDatabase });
}

} // namespace
} // namespace editor
