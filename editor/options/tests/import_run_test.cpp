// Importing one database into another: what is taken and what the log says, one undo step for the
// whole run, a refused run that changes nothing, and the multiplexing carried over in the form the
// destination stores.
#include "editor/options/import_run.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "editor/options/database_kinds.h"
#include "editor/options/import_log.h"
#include "editor/shell/wait_cursor.h"
#include "editor/document/import_prompt.h"
#include "editor/tests/hidden_tables.h"
#include "editor/tests/test_provider.h"
#include "editor/utilities/filename_util.h"
#include "editor/viewdata/view_data_root.h"
#include "editor/viewdata/view_factory.h"

#include "platform/com/guid.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace editor {
namespace {

// Speed has its own SigLevel of 7 while the default is 5, so a test that reads 7 knows the value
// itself arrived and not just the definition. Its unit "mph" and factor 2 likewise tell it from
// the Speed that some destinations hold already.
constexpr char kSourceBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (2,0) [0|510] "mph" N2
 SG_ Level : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ Temp : 0|8@1+ (1,0) [0|255] "C" N1
BA_DEF_ SG_ "SigLevel" INT 0 100;
BA_DEF_DEF_ "SigLevel" 5;
BA_ "SigLevel" SG_ 100 Speed 7;
)";

// S switches the others: A and B are present when it is 3, C when it is 5. A and C use the same
// bits, which works because one message carries just one of them. Two signals on one value and one
// on another show how the import groups them.
constexpr char kMuxBody[] = R"(BU_: N1 N2
BO_ 300 Mx: 8 N1
 SG_ S M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ A m3 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ B m3 : 16|8@1+ (1,0) [0|255] "" N2
 SG_ C m5 : 8|8@1+ (1,0) [0|255] "" N2
)";

/// One line per row of every table of the database, in list order: each column's value and status
/// (keys included), then the virtual entries' keys. Equal dumps mean equal databases. Numbered, each
/// key but 0 and -1 is the order of its first appearance: some keys come from sequences the whole
/// process shares, so their numbers depend on what ran before.
std::string DumpDatabase(VSgbDatabase& database, bool numbered = false)
{
    std::ostringstream out;
    // Numbers are given at first appearance. With an empty map, key 4711 becomes 1, the next new
    // key becomes 2, and 4711 met again is still 1, because emplace leaves an existing entry alone
    // and returns it. The values 0 and -1 are printed as they are, so they stay recognisable and
    // use up no number.
    std::map<DB_ID, std::size_t> numbers;
    const auto key = [&](DB_ID id) -> long long {
        if (!numbered || id == 0 || id == -1)
            return id;
        return static_cast<long long>(numbers.emplace(id, numbers.size() + 1).first->second);
    };
    // Keys are told apart at compile time, since just they have an id to translate; the discarded
    // branch is not instantiated for the other column types. The "k" in front keeps a key from
    // reading like an ordinary value of the same number.
    const auto column = [&](const auto& c) {
        using C = std::remove_cvref_t<decltype(c)>;
        if constexpr (std::is_same_v<C, VSgbKey>)
            out << " k" << key(c.id) << "/" << c.status;
        else
            out << " " << c.value << "/" << c.status;
    };
    const auto rows = [&](const char* name, auto& list) {
        out << name << " " << list.size() << "\n";
        for (auto* ad : list) {
            out << " ";
            // The fold over the comma operator visits the columns from left to right. This order
            // matters in a numbered dump, because the first column to show a key decides its
            // number.
            std::apply([&](const auto&... c) { (column(c), ...); }, ad->GetRow().Columns());
            out << "\n";
        }
    };
    // Virtual entries are described by their three keys instead of a row. The stream operators
    // evaluate from left to right, so new keys among the three are numbered in the order printed.
    const auto keys = [&](const char* name, auto& list) {
        out << name << " " << list.size() << "\n";
        for (auto* ad : list)
            out << "  k" << key(ad->GetDbID()->id) << " k" << key(ad->GetOptID1()->id) << " k" << key(ad->GetOptID2()->id)
                << "\n";
    };
    // The order of these calls is part of the recorded dumps: it sets both the order of the text
    // and, through the first appearance of each key, the numbers. Moving a line changes the
    // recorded files even when the database is the same.
    rows("attrDefs", database.GetAttrDefList());
    rows("attrVals", database.GetAttrValList());
    rows("vehicles", database.GetVehicleList());
    rows("networks", database.GetNetworkList());
    rows("controlUnits", database.GetControlUnitList());
    rows("envVars", database.GetEnvVarList());
    rows("nodes", database.GetNodeList());
    rows("nodeGroups", database.GetNodeGroupList());
    rows("signals", database.GetSignalList());
    rows("messages", database.GetMessageList());
    rows("messageSignals", database.GetMessageSignalList());
    rows("multiplexExt", database.GetMultiplexExtList());
    rows("nodeRxSignals", database.GetNodeRxSignalList());
    rows("nodeRxSignalsOfTransmitters", database.GetNodeRxSignalSubObjList());
    rows("nodeTxMsgs", database.GetNodeTxMsgList());
    rows("nodeTxSigs", database.GetNodeTxSigList());
    rows("nodeRxSigs", database.GetNodeRxSigList());
    rows("valueTables", database.GetValueTableList());
    rows("valueDescriptions", database.GetValueDescriptionList());
    rows("objectValueTables", database.GetObjectValueTableList());
    rows("signalGroups", database.GetSignalGroupList());
    rows("messageSignalGroups", database.GetMessageSignalGroupList());
    rows("signalGroupSignals", database.GetSignalGroupSignalList());
    rows("signalGroupSignalGroups", database.GetSignalGroupSignalGroupList());
    rows("signalSubsignals", database.GetSignalSubsignalList());
    rows("vehicleNetworks", database.GetVehicleNetworkList());
    rows("vehicleControlUnits", database.GetVehicleControlUnitList());
    rows("networkNodes", database.GetNetworkNodeList());
    rows("networkNodeGroups", database.GetNetworkNodeGroupList());
    rows("nodeGroupNodes", database.GetNodeGroupNodeList());
    rows("controlUnitNodes", database.GetControlUnitNodeList());
    rows("controlUnitEnvVars", database.GetControlUnitEnvVarList());
    keys("virtualMessageSignals", database.GetVirtMessageSignalList());
    keys("virtualNodeRxSignals", database.GetVirtNodeRxSignalList());
    return out.str();
}

// Copies the pointers out of the list so that a loop can delete the objects while it walks.
// Iterating the database's own list would be disturbed by each DeleteDataAd() that takes an entry
// out.
template <typename Ad> std::vector<Ad*> ImportListOf(VSgbDataAdList<Ad>& list)
{
    return std::vector<Ad*>(list.begin(), list.end());
}

// Keeps one destination, one source and one log for a test. A test opens the two documents, calls
// RunImport() and looks at the database, the log and the number of undo steps; tests with several
// cases replace the members in each pass. The log collects over runs, so a case that checks its
// text starts with a new one.
class ImportRunTest : public testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // The command manager is reached through a global function, so steps of earlier work could
        // still be in it. They are undone here, and a test then measures differences in Size()
        // from a quiet start.
        while (TheCommandManager().CanUndo())
            TheCommandManager().Undo();
    }
    // Closes the documents before the base fixture is taken down. As members they would otherwise
    // live until the fixture's destructor, which runs after TearDown().
    void TearDown() override
    {
        destination.reset();
        source.reset();
        DatabaseFixture::TearDown();
    }
    // Returns the document even when opening failed. A function that returns a value cannot use
    // ASSERT, so a failure is recorded with the texts the user interface showed, and the test goes
    // on with what it got.
    std::unique_ptr<VSgbDatabaseDocument> OpenDbcDocument(const std::string& body, const std::string& name, bool readOnly = false)
    {
        auto document = std::make_unique<VSgbDatabaseDocument>();
        const std::string file = testing::WriteDbc(std::string(testing::kHeader) + body, name);
        EXPECT_TRUE(readOnly ? document->OpenReadOnly(file, true) : document->OnOpenDocument(file))
            << name << ": " << ::testing::PrintToString(ui.texts());
        return document;
    }
    /// A database without the saving provider: the test provider's group tables over the DBC text.
    std::unique_ptr<VSgbDatabaseDocument> OpenZodDocument(const std::string& body, const std::string& name,
        bool withMultiplexRows = true, std::vector<VNodeSig> txSignals = {}, std::vector<VNodeSig> rxSignals = {},
        std::optional<std::vector<VNodeRxSignal>> receptionsWithTxNode = std::nullopt)
    {
        // The DBC text is written to a file first, because the path is the link between the parts:
        // the table content and the hidden tables are registered under it, and the data source
        // then names it.
        const std::string file = testing::WriteDbc(std::string(testing::kHeader) + body, name);
        testing::TestTableContent content;
        // An absent list and an empty one are different requests here. By default none is given; a
        // test that wants the destination to start without any such reception passes an empty
        // vector.
        content.nodeRxSignalsWithTxNode = std::move(receptionsWithTxNode);
        content.nodeTxSignals = std::move(txSignals);
        content.nodeRxSignals = std::move(rxSignals);
        content.writable = true;
        content.overDbc = true;
        // The group lists are given but empty, so a group found later in a database opened here
        // was made by the test itself.
        content.groups = std::vector<VGroup> {};
        content.groupObjects = std::vector<VGroupObject> {};
        // Both registrations have to be in place before Open() below, which reads the tables
        // through the provider. Hiding the multiplexing table makes a database without rows;
        // otherwise an empty list is set, so that nothing is hidden for this file.
        testing::SetTestTableContent(file, content);
        testing::SetHiddenTestTables(file, withMultiplexRows ? std::vector<std::u16string> {}
                                                             : std::vector<std::u16string> { u"Sgb_Multiplexing_Ext" });
        auto database = std::make_unique<VSgbDatabase>();
        VSgbDataSourceDesc desc;
        desc.clsid = testing::CLSID_TestTables;
        desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(file)));
        // Asks for a type of exactly 0, while the edits in the tests accept anything below 120.
        EXPECT_EQ(database->Open(desc, false).Type(), 0) << ::testing::PrintToString(ui.texts());
        return std::make_unique<VSgbDatabaseDocument>(std::move(database));
    }
    // Both documents must have been opened, as they are dereferenced here. The run object lives
    // for this one call; what remains afterwards is the changed destination, the log and the undo
    // step. False means that the run was refused.
    bool RunImport(const VImportChoices& choices)
    {
        VSgbImportRun run(*destination, *source, choices, log);
        return run.Run();
    }
    // A set sorts the names and drops repeats, so it shows which messages exist but not that one
    // exists twice. Tests that care about doubles compare the size of the list as well.
    static std::set<std::string> MessageNames(VSgbDatabase& database)
    {
        std::set<std::string> names;
        for (VMessageAd* message : database.GetMessageList())
            names.insert(message->GetName());
        return names;
    }
    static std::set<std::string> SignalNames(VSgbDatabase& database)
    {
        std::set<std::string> names;
        for (VSignalAd* signal : database.GetSignalList())
            names.insert(signal->GetName());
        return names;
    }
    static std::string ValueOf(VSgbDatabase& database, const std::string& signalName, const std::string& attribute)
    {
        VSignalAd* signal = database.FindSignal(signalName);
        VAttrDefAd* definition = database.FindAttrDef(attribute);
        if (!signal || !definition)
            return "<none>";
        const VSgbAttribute* value = signal->FindAttribute(*definition);
        return value ? value->GetValueText(false) : "<none>";
    }
    // Looks through the mappings by the names of both ends and returns the first match, or
    // nullptr. Callers use the nullptr to show that a signal arrived without being placed in the
    // message.
    static VMessageSignalAd* Mapping(VSgbDatabase& database, const std::string& message, const std::string& signal)
    {
        for (VMessageSignalAd* mapping : database.GetMessageSignalList())
            if (mapping->GetMessageAd().GetName() == message && mapping->GetSignalAd().GetName() == signal)
                return mapping;
        return nullptr;
    }

    // Owned through pointers because one test may open several documents in turn, and may even
    // turn the destination of a first run into the source of the second.
    std::unique_ptr<VSgbDatabaseDocument> destination;
    std::unique_ptr<VSgbDatabaseDocument> source;
    VSgbImportLog log;
};

TEST_F(ImportRunTest, EverythingArrivesInOneUndoStepThatTakesItAllBack)
{
    source = OpenDbcDocument(kSourceBody, "source.dbc");
    destination = OpenDbcDocument("BU_: N1\n", "empty.dbc");
    // Counted after both documents are open, so that the difference below is what the run alone
    // added.
    const std::size_t stepsBefore = TheCommandManager().Size();

    ASSERT_TRUE(RunImport(VImportChoices()));

    VSgbDatabase& into = destination->GetDatabase();
    EXPECT_EQ(MessageNames(into), (std::set<std::string> { "M1", "M2" }));
    EXPECT_EQ(SignalNames(into), (std::set<std::string> { "Level", "Speed", "Temp" }));
    ASSERT_NE(Mapping(into, "M1", "Level"), nullptr);
    // Compared with the source's own mapping rather than with a constant: the test asks that the
    // position is carried over, whatever form the database keeps it in.
    EXPECT_EQ(Mapping(into, "M1", "Level")->GetRow().offset.value, Mapping(source->GetDatabase(), "M1", "Level")->GetRow().offset.value);
    EXPECT_NE(into.FindNode("N2"), nullptr);
    EXPECT_EQ(ValueOf(into, "Speed", "SigLevel"), "7");
    EXPECT_EQ(log.Text(), "Import completed.");
    EXPECT_TRUE(log.IsCompleted());
    EXPECT_EQ(TheCommandManager().Size(), stepsBefore + 1);

    // A single undo has to remove the messages, signals, attribute definition and node together.
    // Each is checked, since a kind left out of the shared step would stay behind while the others
    // went.
    EXPECT_LT(destination->OnEditUndo().Type(), 120);
    EXPECT_TRUE(MessageNames(into).empty());
    EXPECT_TRUE(SignalNames(into).empty());
    EXPECT_EQ(into.FindAttrDef("SigLevel"), nullptr);
    EXPECT_EQ(into.FindNode("N2"), nullptr);
}

// Whole files of the corpus imported into an empty database: the saved file matches the one recorded
// in tests/data byte for byte (QOR_UPDATE_GOLDEN writes it again), and one Undo leaves the bytes the
// empty database saves.
TEST_F(ImportRunTest, CorpusFilesImportedIntoAnEmptyDatabaseSaveTheRecordedBytesAndUndoLeavesItEmpty)
{
    const char* const files[] = { "cantools/abs.dbc", "cantools/multiplex_2_dumped.dbc",
        "cantools/long_names_multiple_relations_dumped.dbc", "cantools/issue_184_extended_mux_cascaded.dbc",
        "cantools/j1939.dbc", "opendbc/volvo_v60_2015_pt.dbc", "opendbc/cadillac_ct6_powertrain.dbc" };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        source = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(source->OpenReadOnly(std::string(QOR_SHARED_TESTDATA) + "/dbc/" + file, true));
        // The empty database as a save writes it.
        const std::string empty = "VERSION \"\"\n\nBS_:\n\nBU_:\n";
        // The destination starts from exactly the bytes that a save of an empty database produces.
        // This makes the comparison after the undo possible, as any other spelling of an empty
        // file would differ although nothing was left over.
        destination = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(destination->OnOpenDocument(testing::WriteDbc(empty, "empty.dbc")));
        const std::size_t stepsBefore = TheCommandManager().Size();
        log = VSgbImportLog();

        ASSERT_TRUE(RunImport(VImportChoices()));
        EXPECT_EQ(TheCommandManager().Size(), stepsBefore + 1);
        EXPECT_EQ(destination->GetDatabase().GetMessageList().size(), source->GetDatabase().GetMessageList().size());
        const std::string imported = (qor::testing::scratchFolder() / "imported.dbc").string();
        ASSERT_TRUE(destination->WriteCopyTo(imported));
        std::string name = file;
        // The recorded files lie in one folder, so the slash becomes part of the name:
        // "cantools/abs.dbc" is compared with "import/cantools_abs.dbc".
        std::replace(name.begin(), name.end(), '/', '_');
        const std::string golden = std::string(QOR_TEST_DATA) + "/import/" + name;
        // With the variable set, the recorded file is written just before it is compared, so that
        // run passes whatever was imported. The new file has to be judged by its differences from
        // the old one.
        if (std::getenv("QOR_UPDATE_GOLDEN"))
            qor::testing::writeFile(golden, qor::testing::readFile(imported));
        // The comparison is wrapped in EXPECT_TRUE so that a mismatch prints the two paths instead
        // of both whole files.
        EXPECT_TRUE(qor::testing::readFile(imported) == qor::testing::readFile(golden)) << imported << " against " << golden;

        EXPECT_LT(destination->OnEditUndo().Type(), 120);
        EXPECT_TRUE(destination->GetDatabase().GetMessageList().empty());
        EXPECT_TRUE(destination->GetDatabase().GetSignalList().empty());
        const std::string undone = (qor::testing::scratchFolder() / "undone.dbc").string();
        // Written after the undo into a second file. The lists checked above could be empty while
        // some other section remained; comparing the bytes with the starting text covers what a
        // save would show.
        ASSERT_TRUE(destination->WriteCopyTo(undone));
        EXPECT_EQ(qor::testing::readFile(undone), empty);
        destination.reset();
        source.reset();
    }
}

TEST_F(ImportRunTest, MappingsKeepTheSourcesBitsThroughOverlapsAndASecondImportAddsNone)
{
    // Over shares bits with Speed and Mot with both; each arrives at its own start bit, and a
    // second run into the same database makes no mapping twice.
    constexpr char kOverlapping[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Over : 4|8@1+ (1,0) [0|255] "" N2
 SG_ Mot : 7|8@0+ (1,0) [0|255] "" N2
 SG_ Level : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ Temp : 0|8@1+ (1,0) [0|255] "" N1
 SG_ Wide : 2|12@1+ (1,0) [0|4095] "" N1
)";
    struct Case
    {
        const char* name;
        bool zod;
        bool replaceSecond;
        std::size_t secondSteps; ///< a keeping run into a DBC file changes nothing
    };
    // The bits overlap on purpose. Speed covers 0 to 7, Over 4 to 11 and Level 8 to 15, while Mot,
    // in the other byte order, starts at 7 and runs down through the first byte. An import that
    // looked for free room would move some of them.
    const Case cases[] = {
        { "DBC file, the second run replacing", false, true, 1 },
        { "DBC file, the second run keeping", false, false, 0 },
        { "database with tables, the second run replacing", true, true, 1 },
        { "database with tables, the second run keeping", true, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the start of the array gives the index, which makes the file name
        // unique per case. It works because c is a reference to the element; a copy would have an
        // address outside the array.
        const std::string suffix = std::to_string(&c - cases);
        log = VSgbImportLog();
        source = OpenDbcDocument(kOverlapping, "overlapping_" + suffix + ".dbc");
        destination = c.zod ? OpenZodDocument("BU_: N1\n", "into_zod_" + suffix + ".dbc")
                            : OpenDbcDocument("BU_: N1\n", "into_dbc_" + suffix + ".dbc");
        VSgbDatabase& from = source->GetDatabase();
        VSgbDatabase& into = destination->GetDatabase();
        // Maps "M1.Speed" to its stored position. A second mapping of the same pair would
        // overwrite the first entry and go unnoticed, hence the separate comparison of the list's
        // size below.
        const auto bitsOf = [](VSgbDatabase& database) {
            std::map<std::string, int> bits;
            for (VMessageSignalAd* mapping : database.GetMessageSignalList())
                bits[mapping->GetMessageAd().GetName() + "." + mapping->GetSignalAd().GetName()]
                    = mapping->GetRow().offset.value;
            return bits;
        };
        const std::map<std::string, int> expected = bitsOf(from);
        // Four signals of M1 and two of M2. Checking the source first keeps the later comparisons
        // from passing on two empty maps.
        ASSERT_EQ(expected.size(), 6u);
        const std::size_t steps = TheCommandManager().Size();

        ASSERT_TRUE(RunImport(VImportChoices()));
        EXPECT_EQ(bitsOf(into), expected);
        EXPECT_EQ(into.GetMessageSignalList().size(), expected.size());
        EXPECT_EQ(TheCommandManager().Size(), steps + 1);

        // The second run goes into the filled destination with a new log. Whether it replaces or
        // keeps, positions and number of mappings must be those of the first run.
        log = VSgbImportLog();
        VImportChoices again;
        again.replaceObjects = c.replaceSecond;
        ASSERT_TRUE(RunImport(again));
        EXPECT_EQ(bitsOf(into), expected);
        EXPECT_EQ(into.GetMessageSignalList().size(), expected.size());

        // Each run is one step: undoing both leaves no mapping, and a run after that places them
        // as the first did.
        EXPECT_EQ(TheCommandManager().Size(), steps + 1 + c.secondSteps);
        // Goes back to the count before the first run: two undos where the second run made a step
        // and one where it did not. The assertion inside also ends the loop when an undo fails, as
        // the size would then not shrink.
        while (TheCommandManager().Size() > steps)
            ASSERT_LT(destination->OnEditUndo().Type(), 120);
        EXPECT_TRUE(into.GetMessageSignalList().empty());
        EXPECT_TRUE(into.GetMessageList().empty());
        log = VSgbImportLog();
        ASSERT_TRUE(RunImport(VImportChoices()));
        EXPECT_EQ(bitsOf(into), expected);
        // Clears this case's commands while its destination is still open, since the next pass
        // replaces the document.
        while (TheCommandManager().CanUndo())
            TheCommandManager().Undo();
    }
}

// A refused run returns false and leaves no trace: no message, no undo step and an empty log,
// without even the closing line that a finished run writes.
TEST_F(ImportRunTest, AReadOnlyDestinationIsRefusedAndKeepsEverything)
{
    source = OpenDbcDocument(kSourceBody, "source.dbc");
    destination = OpenDbcDocument("BU_: N1\n", "locked.dbc", true);
    const std::size_t stepsBefore = TheCommandManager().Size();
    EXPECT_FALSE(RunImport(VImportChoices()));
    EXPECT_TRUE(MessageNames(destination->GetDatabase()).empty());
    EXPECT_EQ(TheCommandManager().Size(), stepsBefore);
    EXPECT_EQ(log.Text(), "");
}

// Other already uses identifier 100, which is also M1's. Replacing is on by default, but it goes
// by name, and M1 and Other have different names. So M1 stays out and is named in the log, while
// M2 with 200 arrives and the run still counts as successful.
TEST_F(ImportRunTest, ADbcDestinationRefusesASecondMessageOfOneIdentifierEvenWhenReplacing)
{
    source = OpenDbcDocument(kSourceBody, "source.dbc");
    destination = OpenDbcDocument("BU_: N1\nBO_ 100 Other: 8 N1\n SG_ X : 0|8@1+ (1,0) [0|255] \"\" N1\n", "taken.dbc");
    ASSERT_TRUE(RunImport(VImportChoices()));
    EXPECT_EQ(MessageNames(destination->GetDatabase()), (std::set<std::string> { "M2", "Other" }));
    EXPECT_NE(log.Text().find("M1 was not imported. A message with the same ID already exists in the database.\r\n"),
        std::string::npos)
        << log.Text();
}

TEST_F(ImportRunTest, AMessageReplacedWithANewIdentifierFreesItsOldOneInADbcDestination)
{
    // The destination's M1 has identifier 100; the source's M1, replacing it, brings 200.
    struct Case
    {
        const char* name;
        const char* secondMessage; // the source's next message
        std::map<std::string, std::int32_t> ids;
        bool refused;
    };
    // In each case M1 moves from 100 to 200 first. M2 with 100 then finds the identifier free, M2
    // with 200 meets the one M1 has just taken, and M2 with 300 touches neither. A check against
    // the identifiers from before the run would get the first two cases wrong.
    const Case cases[] = {
        { "the old identifier is free again", "BO_ 100 M2: 8 N1\n", { { "M1", 200 }, { "M2", 100 } }, false },
        { "the new identifier is taken", "BO_ 200 M2: 8 N1\n", { { "M1", 200 } }, true },
        { "another identifier", "BO_ 300 M2: 8 N1\n", { { "M1", 200 }, { "M2", 300 } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = VSgbImportLog();
        const std::string index = std::to_string(&c - cases);
        source = OpenDbcDocument(std::string("BU_: N1\nBO_ 200 M1: 8 N1\n") + c.secondMessage, "renumbered_" + index + ".dbc");
        destination = OpenDbcDocument("BU_: N1\nBO_ 100 M1: 8 N1\n", "renumbered_into_" + index + ".dbc");
        ASSERT_TRUE(RunImport(VImportChoices()));
        std::map<std::string, std::int32_t> ids;
        // The map pairs names with identifiers, so it shows both that M1 was renumbered and
        // whether M2 came in at all.
        for (VMessageAd* message : destination->GetDatabase().GetMessageList())
            ids[message->GetName()] = message->GetCanId();
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(log.Text().find("M2 was not imported. A message with the same ID already exists in the database.")
                != std::string::npos,
            c.refused)
            << log.Text();
    }
}

TEST_F(ImportRunTest, ExistingObjectsAndTheirValuesFollowTheReplaceChoices)
{
    constexpr char kExisting[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
BA_DEF_ SG_ "SigLevel" INT 0 100;
BA_DEF_DEF_ "SigLevel" 5;
BA_ "SigLevel" SG_ 100 Speed 3;
)";
    // The unit tells whether the signal was replaced and the level whether its value was. Three
    // numbers keep the outcomes apart: 7 comes from the source, 3 was the destination's own, and 5
    // would mean that just the default is left.
    struct Case
    {
        const char* name;
        bool signalObjects;
        bool replaceObjects;
        bool replaceValues;
        const char* unit;
        const char* level;
        bool notTakenLine;
    };
    const Case cases[] = {
        { "replaced with its values", true, true, true, "mph", "7", false },
        { "replaced, values kept", true, true, false, "mph", "3", false },
        // Present and not replaced: neither the object nor its values change; one line at the end.
        { "not replaced", true, false, true, "km/h", "3", true },
        // Without the object box the values still reach the existing object.
        { "values only", false, false, true, "km/h", "7", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = VSgbImportLog();
        source = OpenDbcDocument(kSourceBody, "source.dbc");
        destination = OpenDbcDocument(kExisting, std::string("existing_") + std::to_string(&c - cases) + ".dbc");
        VImportChoices choices;
        // The choices are arrays indexed by kind. All other boxes keep their defaults, so the case
        // changes the signal objects and the two replace choices alone.
        choices.objects[static_cast<std::size_t>(ImportKind::Signal)] = c.signalObjects;
        choices.replaceObjects = c.replaceObjects;
        choices.replaceAttributeValues = c.replaceValues;
        ASSERT_TRUE(RunImport(choices));
        VSgbDatabase& into = destination->GetDatabase();
        EXPECT_EQ(into.FindSignal("Speed")->GetUnit(), c.unit);
        EXPECT_EQ(ValueOf(into, "Speed", "SigLevel"), c.level);
        EXPECT_EQ(log.Text().find("Signal Speed wasn't imported") != std::string::npos, c.notTakenLine) << log.Text();
        // The definition present in both is kept unless objects are replaced, and the log names it.
        EXPECT_EQ(log.Text().find("Attribute Definition SigLevel already exists in the database and wasn't imported\r\n")
                != std::string::npos,
            !c.replaceObjects)
            << log.Text();
        // The first place where the closing line is found must be the text's length less the
        // line's own, so it stands once, at the very end, after the lines about objects not taken.
        EXPECT_EQ(log.Text().find("Import completed."), log.Text().size() - std::string("Import completed.").size());
    }
}

TEST_F(ImportRunTest, AMappingComesAlongOnlyWithAMessageTakenInTheSameRun)
{
    // The destination (no DBC file, which would refuse M1 for its identifier) has M1 without Level;
    // Level is new either way.
    constexpr char kHasM1[] = "BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ Speed : 0|8@1+ (1,0) [0|255] \"\" N2\n";
    struct Case
    {
        const char* name;
        bool replaceObjects;
        bool messageObjects;
        bool mapped;
    };
    // Level itself arrives in all three cases, as signals are chosen; the question is whether it
    // is placed in M1. With M1 kept, it exists without a mapping there. M2 is new, so it comes
    // along with Temp whenever messages are chosen, even where M1 is kept.
    const Case cases[] = {
        { "message replaced", true, true, true },
        { "message kept", false, true, false },
        { "messages not taken", true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = VSgbImportLog();
        source = OpenDbcDocument(kSourceBody, "source.dbc");
        destination = OpenZodDocument(kHasM1, std::string("has_m1_") + std::to_string(&c - cases) + ".dbc");
        VImportChoices choices;
        choices.replaceObjects = c.replaceObjects;
        choices.objects[static_cast<std::size_t>(ImportKind::Message)] = c.messageObjects;
        ASSERT_TRUE(RunImport(choices));
        VSgbDatabase& into = destination->GetDatabase();
        EXPECT_EQ(Mapping(into, "M1", "Level") != nullptr, c.mapped);
        EXPECT_EQ(into.FindMessage("M2") != nullptr, c.messageObjects);
        EXPECT_EQ(Mapping(into, "M2", "Temp") != nullptr, c.messageObjects);
    }
}

// A relation is carried over when both of its ends were taken in this run, and an end that merely
// exists does not count. In the second case the new node N2 arrives, but the network was kept, so
// N2 is not joined to it.
TEST_F(ImportRunTest, ANetworkNodeRelationNeedsBothEndsTakenInTheRun)
{
    struct Case
    {
        const char* name;
        bool replaceObjects;
        std::set<std::string> related;
    };
    const Case cases[] = {
        { "network and nodes taken", true, { "N1", "N2" } },
        // The network exists and is kept: not even the new node N2 joins it.
        { "network kept", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = VSgbImportLog();
        // Both files are named "net": their networks are one network by name.
        source = OpenZodDocument(kSourceBody, "net.dbc");
        // Without relations in the source, the second case would pass for the wrong reason.
        ASSERT_FALSE(source->GetDatabase().GetNetworkNodeList().empty());
        destination = OpenZodDocument("BU_: N1\n", std::string("into") + std::to_string(&c - cases) + "/net.dbc");
        VSgbDatabase& into = destination->GetDatabase();
        // The destination's own relations are deleted first, so the names collected after the run
        // belong to relations the run made. The loop walks a copy, because deleting changes the
        // list.
        for (VNetworkNodeAd* relation : ImportListOf(into.GetNetworkNodeList()))
            ASSERT_LT(destination->DeleteDataAd(*relation).Type(), 120);
        VImportChoices choices;
        choices.replaceObjects = c.replaceObjects;
        ASSERT_TRUE(RunImport(choices));
        std::set<std::string> related;
        for (VNetworkNodeAd* relation : into.GetNetworkNodeList())
            related.insert(relation->GetNodeAd().GetName());
        EXPECT_EQ(related, c.related) << log.Text();
        EXPECT_NE(into.FindNode("N2"), nullptr);
    }
}

// One object that cannot be created does not stop the run: it returns true and N2 still arrives.
// The failed network is not treated as taken, so the relations that would need it are left out
// too.
TEST_F(ImportRunTest, AFailedCreateIsLoggedAndNotCountedAsTaken)
{
    // This structure cannot make networks: the source's network fails, and its relations with it.
    source = OpenZodDocument(kSourceBody, "zod_nodes.dbc");
    destination = OpenZodDocument("BU_: N1\n", "zod_other.dbc");
    VSgbDatabase& into = destination->GetDatabase();
    for (VNetworkNodeAd* relation : ImportListOf(into.GetNetworkNodeList()))
        ASSERT_LT(destination->DeleteDataAd(*relation).Type(), 120);
    ASSERT_TRUE(RunImport(VImportChoices()));
    EXPECT_EQ(into.FindNetwork("zod_nodes"), nullptr);
    // The trailing space is part of the search: a failed create is followed by its reason on the
    // same line, whereas the line for an object that was kept ends after "imported".
    EXPECT_NE(log.Text().find("Network zod_nodes wasn't imported "), std::string::npos) << log.Text();
    EXPECT_TRUE(into.GetNetworkNodeList().empty());
    EXPECT_NE(into.FindNode("N2"), nullptr);
}

TEST_F(ImportRunTest, ATakenSignalBringsItsValueTableAlong)
{
    constexpr char kWithValues[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Gear : 8|8@1+ (1,0) [0|255] "" N2
VAL_ 100 Gear 0 "Park" 1 "Drive" ;
)";
    struct Case
    {
        const char* name;
        bool signalObjects;
        bool linked;
    };
    const Case cases[] = { { "signals taken", true, true }, { "signals left", false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source = OpenDbcDocument(kWithValues, "values.dbc");
        // Makes sure that the source really links a table to Gear before asking whether the import
        // carries it over.
        ASSERT_NE(source->GetDatabase().FindValueTableOfObject(*source->GetDatabase().FindSignal("Gear")), nullptr);
        destination = OpenDbcDocument("BU_: N1 N2\n", std::string("values_into") + std::to_string(&c - cases) + ".dbc");
        VImportChoices choices;
        choices.objects[static_cast<std::size_t>(ImportKind::Signal)] = c.signalObjects;
        ASSERT_TRUE(RunImport(choices));
        VSgbDatabase& into = destination->GetDatabase();
        VSignalAd* gear = into.FindSignal("Gear");
        // The signal has to exist exactly when signals were chosen. Where it is rightly absent
        // there is nothing to hold a table, and the case ends here.
        ASSERT_EQ(gear != nullptr, c.signalObjects);
        if (!gear)
            continue;
        VValueTableAd* table = into.FindValueTableOfObject(*gear);
        ASSERT_NE(table, nullptr) << log.Text();
        // Speed has no value texts in the source, so a table on it would mean that the link was
        // made for the wrong signal.
        EXPECT_EQ(into.FindValueTableOfObject(*into.FindSignal("Speed")), nullptr);
    }
}

// A signal's value table whose name the destination holds already links the signal to that table,
// whether or not the table is replaced; a table of another name is made beside it.
TEST_F(ImportRunTest, AValueTableOfANameTheDestinationHoldsIsTakenByName)
{
    constexpr char kWithValues[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Gear : 8|8@1+ (1,0) [0|255] "" N2
VAL_ 100 Gear 0 "Park" 1 "Drive" ;
VAL_ 100 Speed 0 "Stop" ;
)";
    struct Case
    {
        const char* name;
        bool replace;
        const char* gearTexts;
    };
    const Case cases[] = { { "kept", false, "0Old;" }, { "replaced", true, "0Park;1Drive;" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source = OpenDbcDocument(kWithValues, "named_values.dbc");
        VSgbDatabase& from = source->GetDatabase();
        // The names are read from the source because a VAL_ line gives none; the document chooses
        // them. The destination's text is then built around Gear's table name, which produces the
        // clash whatever the naming is.
        const std::string gearTable = from.FindValueTableOfObject(*from.FindSignal("Gear"))->GetName();
        const std::string speedTable = from.FindValueTableOfObject(*from.FindSignal("Speed"))->GetName();
        ASSERT_NE(gearTable, speedTable);
        destination = OpenDbcDocument("BU_: N1 N2\nVAL_TABLE_ Other 3 \"Three\" ;\nVAL_TABLE_ " + gearTable + " 0 \"Old\" ;\n",
            std::string("named_into") + std::to_string(&c - cases) + ".dbc");
        VSgbDatabase& into = destination->GetDatabase();
        const std::size_t tablesBefore = into.GetValueTableList().size();
        // The pointer is kept over the run. Comparing it afterwards shows that a replaced table is
        // the same object with new contents, and not a second table of the same name.
        VValueTableAd* held = into.FindValueTableByName(gearTable);
        ASSERT_NE(held, nullptr);
        VImportChoices choices;
        choices.replaceObjects = c.replace;
        ASSERT_TRUE(RunImport(choices));
        EXPECT_EQ(into.FindValueTableOfObject(*into.FindSignal("Gear")), held) << log.Text();
        VValueTableAd* speed = into.FindValueTableOfObject(*into.FindSignal("Speed"));
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->GetName(), speedTable);
        // Just Speed's table is new. Gear used the one already there, and the unrelated table
        // Other remains, so the count grows by exactly one.
        EXPECT_EQ(into.GetValueTableList().size(), tablesBefore + 1);
        std::vector<VValueDescriptionAd*> descriptions;
        std::string texts;
        // Joins value and text in sorted order, so "0Park;1Drive;" also shows that the old
        // description of 0 was overwritten and not kept next to the new one.
        for (VValueDescriptionAd* d : into.CollectValueDescriptionsSorted(*held, descriptions))
            texts += std::to_string(d->GetValue()) + d->GetDescription() + ";";
        EXPECT_EQ(texts, c.gearTexts);
    }
}

// A value table made by the import takes its descriptions in value order; of two with one value the
// second's text overwrites the first's, as into a table that has the value already.
TEST_F(ImportRunTest, AValueTableMadeByTheImportKeepsOneDescriptionPerValue)
{
    struct Case
    {
        const char* name;
        const char* values;
        const char* expected;
    };
    // In the second case, 5 comes as "Five" and later as "Again". Sorted by value the table reads
    // -1, 0, 5, with the later text on 5. Three texts for 2 end as the last one, "C".
    const Case cases[] = {
        { "distinct", "5 \"Five\" -1 \"Minus\" 0 \"Nil\"", "-1Minus;0Nil;5Five;" },
        { "one value twice", "5 \"Five\" -1 \"Minus\" 5 \"Again\" 0 \"Nil\"", "-1Minus;0Nil;5Again;" },
        { "one value three times", "2 \"A\" 2 \"B\" 2 \"C\"", "2C;" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source = OpenDbcDocument(std::string("BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ Gear : 8|8@1+ (1,0) [0|255] \"\" N2\nVAL_ 100 Gear ")
                + c.values + " ;\n",
            "repeated_values.dbc");
        destination = OpenDbcDocument("BU_: N1 N2\n", std::string("repeated_into") + std::to_string(&c - cases) + ".dbc");
        ASSERT_TRUE(RunImport(VImportChoices()));
        VSgbDatabase& into = destination->GetDatabase();
        VValueTableAd* table = into.FindValueTableOfObject(*into.FindSignal("Gear"));
        ASSERT_NE(table, nullptr) << log.Text();
        std::vector<VValueDescriptionAd*> descriptions;
        std::string texts;
        for (VValueDescriptionAd* d : into.CollectValueDescriptionsSorted(*table, descriptions))
            texts += std::to_string(d->GetValue()) + d->GetDescription() + ";";
        EXPECT_EQ(texts, c.expected);
    }
}

// Works on a log of its own, without an import. 10 is reported as a signal, 8 as a message and 4
// not at all. "Twice" gets no line because it was also created under the same kind. The lines come
// when ReportNotTaken() is called, signals before messages.
TEST_F(ImportRunTest, ASignalSkippedOnceButCreatedByAnotherSourceObjectIsNotReported)
{
    VSgbImportLog own;
    own.AddNotTaken(10, "Twice");
    own.AddCreated(10, "Twice");
    own.AddNotTaken(10, "Once");
    own.AddNotTaken(8, "Msg");
    own.AddNotTaken(4, "Unit");
    own.ReportNotTaken();
    own.ReportCompleted();
    EXPECT_EQ(own.Text(), "Signal Once wasn't imported\r\nMessage Msg wasn't imported\r\nImport completed.");
}

TEST_F(ImportRunTest, ExtendedMultiplexingFollowsTheSettingOrTheRowsTable)
{
    // Three destinations are opened in turn. For a database with tables, the presence of the rows
    // table decides; hiding it turns the answer to false. The DBC file has no such table and goes
    // by the application's setting.
    destination = OpenZodDocument("BU_: N1\n", "with_rows.dbc");
    ASSERT_TRUE(IsZodDatabase(destination->GetDatabase()));
    EXPECT_TRUE(UsesExtMultiplexing(destination->GetDatabase()));
    destination = OpenZodDocument("BU_: N1\n", "without_rows.dbc", false);
    EXPECT_FALSE(UsesExtMultiplexing(destination->GetDatabase()));
    // A DBC file follows the setting, which is on unless changed.
    destination = OpenDbcDocument("BU_: N1\n", "plain_mux.dbc");
    ASSERT_TRUE(IsDbcDatabase(destination->GetDatabase()));
    ASSERT_FALSE(destination->GetDatabase().IsSpecialProtocol());
    EXPECT_TRUE(UsesExtMultiplexing(destination->GetDatabase()));
}

// An enumeration value goes only to a definition with the same value texts: the new signal takes
// "Mode" but not "Kind", whose definition the destination keeps with other texts.
TEST_F(ImportRunTest, EnumerationValuesNeedTheSameValueTexts)
{
    constexpr char kFrom[] = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ SG_ "Mode" ENUM "a","b";
BA_DEF_ SG_ "Kind" ENUM "x","y";
BA_DEF_DEF_ "Mode" "a";
BA_DEF_DEF_ "Kind" "x";
BA_ "Mode" SG_ 100 S 1;
BA_ "Kind" SG_ 100 S 1;
)";
    constexpr char kInto[] = R"(BU_: N1
BA_DEF_ SG_ "Mode" ENUM "a","b";
BA_DEF_ SG_ "Kind" ENUM "x","z";
BA_DEF_DEF_ "Mode" "a";
BA_DEF_DEF_ "Kind" "x";
)";
    source = OpenDbcDocument(kFrom, "enum_from.dbc");
    destination = OpenDbcDocument(kInto, "enum_into.dbc");
    VImportChoices choices;
    choices.replaceObjects = false; // the destination keeps its definitions
    ASSERT_TRUE(RunImport(choices));
    VSgbDatabase& into = destination->GetDatabase();
    EXPECT_EQ(ValueOf(into, "S", "Mode"), "b") << log.Text();
    EXPECT_EQ(ValueOf(into, "S", "Kind"), "x") << log.Text();
}

// Each stored value here is chosen to meet one effect of the new definitions. Keep uses Mode 15,
// Level 2 and Count 900 and has no cycle time of its own; Other uses Mode 2 and has its own cycle
// time of 20.
constexpr char kReplacedInto[] = R"(BU_: N1
BO_ 100 Keep: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N1
BO_ 200 Other: 8 N1
 SG_ C : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "Mode" ENUM "m0","m1","m2","m3","m4","m5","m6","m7","m8","m9","m10","m11","m12","m13","m14","m15";
BA_DEF_ BO_ "Level" ENUM "low","mid","high";
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 65535;
BA_DEF_ BO_ "Count" INT 0 1000;
BA_DEF_DEF_ "Mode" "m0";
BA_DEF_DEF_ "Level" "low";
BA_DEF_DEF_ "GenMsgCycleTime" 100;
BA_DEF_DEF_ "Count" 0;
BA_ "Mode" BO_ 100 15;
BA_ "Mode" BO_ 200 2;
BA_ "Level" BO_ 100 2;
BA_ "Count" BO_ 100 900;
BA_ "GenMsgCycleTime" BO_ 200 20;
)";

// Compared with the destination, Mode shrinks to four texts, Level has the same texts in another
// order, Count ends at 500 instead of 1000, and the default cycle time goes from 100 to 0. New
// brings no attribute values, so the changes seen come from the definitions alone.
constexpr char kReplacingFrom[] = R"(BU_: N1
BO_ 300 New: 8 N1
 SG_ B : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "Mode" ENUM "m0","m1","m2","m3";
BA_DEF_ BO_ "Level" ENUM "high","low","mid";
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 65535;
BA_DEF_ BO_ "Count" INT 0 500;
BA_DEF_DEF_ "Mode" "m0";
BA_DEF_DEF_ "Level" "low";
BA_DEF_DEF_ "GenMsgCycleTime" 0;
BA_DEF_DEF_ "Count" 0;
)";

// The default import replaces the destination's definitions by the source's; the values the
// destination held are looked at: an enumeration text the new list has keeps its text at its new
// index, one it lacks is removed (the default applies) and named, a number outside the new range is
// kept and named, a changed default names the messages that use it. The saved file gives no index
// past a list; one Undo takes everything back.
TEST_F(ImportRunTest, ValuesThatNoLongerFitAReplacedDefinitionAreNamedAndNeverPastItsList)
{
    source = OpenDbcDocument(kReplacingFrom, "replacing.dbc");
    destination = OpenDbcDocument(kReplacedInto, "replaced.dbc");
    VSgbDatabase& into = destination->GetDatabase();
    // Asks for the text with the marker for defaults: "m0*" says that the default applies, whereas
    // "m0" would be a value stored on the message. This tells a removed value from one rewritten
    // to the first text.
    const auto valueOf = [&into](const std::string& message, const std::string& attribute) -> std::string {
        VMessageAd* object = into.FindMessage(message);
        VAttrDefAd* definition = into.FindAttrDef(attribute);
        if (!object || !definition)
            return "<none>";
        const VSgbAttribute* value = object->FindAttribute(*definition);
        return value ? value->GetValueText(true) : "<none>";
    };
    const std::size_t steps = TheCommandManager().Size();
    ASSERT_TRUE(RunImport(VImportChoices()));
    // Keep's Mode 15 has no counterpart among four texts and falls back to the default. Other's 2
    // still means "m2". Keep's Level moves from index 2 to index 0 and still reads "high". Count
    // 900 is beyond 500 but is kept.
    EXPECT_EQ(valueOf("Keep", "Mode"), "m0*") << log.Text();
    EXPECT_EQ(valueOf("Other", "Mode"), "m2") << log.Text();
    EXPECT_EQ(valueOf("Keep", "Level"), "high") << log.Text();
    EXPECT_EQ(valueOf("Keep", "Count"), "900") << log.Text();
    const std::string& text = log.Text();
    // Three things are worth a line: the removed text, the number outside the range and the
    // default that changed under a message using it. Other has its own cycle time, so the new
    // default does not touch it, and the reordered Level kept its meaning; neither may be
    // mentioned.
    for (const char* line : {
             "Message Keep: Mode \"m15\" removed, not in the imported definition\r\n",
             "Message Keep: Count 900 outside the imported range\r\n",
             "Default of GenMsgCycleTime now \"0\" (was \"100\") for Message Keep\r\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    EXPECT_EQ(text.find("Other"), std::string::npos) << text;
    EXPECT_EQ(text.find("Level"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("Import completed.")) << text;
    EXPECT_EQ(TheCommandManager().Size(), steps + 1);
    // Saved while the import is in effect, since the undo below would take the changed indexes
    // away.
    ASSERT_TRUE(destination->DoFileSave()) << ::testing::PrintToString(ui.texts());
    const std::string saved = qor::testing::readFile(destination->GetPathName());
    // "high" is now written as index 0. The search for Mode on message 100 stops before the
    // number, so it finds an entry with any index; none may be left after the removal.
    EXPECT_NE(saved.find("BA_ \"Level\" BO_ 100 0;"), std::string::npos) << saved;
    EXPECT_NE(saved.find("BA_ \"Mode\" BO_ 200 2;"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("BA_ \"Mode\" BO_ 100 "), std::string::npos) << saved;

    // The undo is made after the save and must still restore the values and the old definitions.
    // Keep's "high" alone would not show this, as it read the same before and after, so the first
    // text of Level's list is checked as well.
    EXPECT_LT(destination->OnEditUndo().Type(), 120);
    EXPECT_EQ(valueOf("Keep", "Mode"), "m15");
    EXPECT_EQ(valueOf("Keep", "Level"), "high");
    EXPECT_EQ(into.FindAttrDef("Level")->GetEnumValueList().front(), "low");
    EXPECT_EQ(into.FindMessage("New"), nullptr);
}

// A value arrives only where the destination has its definition by name for the same object type
// and of the same value type.
TEST_F(ImportRunTest, AValueNeedsADefinitionOfTheSameObjectAndValueType)
{
    constexpr char kFrom[] = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ SG_ "Level" INT 0 100;
BA_DEF_ SG_ "Gain" INT 0 100;
BA_DEF_ SG_ "Same" INT 0 100;
BA_DEF_DEF_ "Level" 1;
BA_DEF_DEF_ "Gain" 1;
BA_DEF_DEF_ "Same" 1;
BA_ "Level" SG_ 100 S 7;
BA_ "Gain" SG_ 100 S 3;
BA_ "Same" SG_ 100 S 9;
)";
    // Level exists here for signals too but as a string, and Gain is a number but for messages.
    // Same agrees in both respects and is the control: its 9 must arrive, which shows that the run
    // did carry values.
    constexpr char kInto[] = R"(BU_: N1
BA_DEF_ SG_ "Level" STRING ;
BA_DEF_ BO_ "Gain" INT 0 100;
BA_DEF_ SG_ "Same" INT 0 100;
BA_DEF_DEF_ "Level" "low";
BA_DEF_DEF_ "Gain" 1;
BA_DEF_DEF_ "Same" 1;
)";
    source = OpenDbcDocument(kFrom, "types_from.dbc");
    destination = OpenDbcDocument(kInto, "types_into.dbc");
    VImportChoices choices;
    choices.replaceObjects = false; // the destination keeps its definitions
    ASSERT_TRUE(RunImport(choices));
    VSgbDatabase& into = destination->GetDatabase();
    ASSERT_NE(into.FindSignal("S"), nullptr) << log.Text();
    EXPECT_EQ(ValueOf(into, "S", "Same"), "9") << log.Text();
    for (const char* name : { "Level", "Gain" }) {
        SCOPED_TRACE(name);
        VAttrDefAd* definition = into.FindAttrDef(name);
        ASSERT_NE(definition, nullptr);
        std::vector<VAttrValAd*> values;
        // Collects the values of the definition over the whole database, so one that ended up on
        // some other object would be found too.
        EXPECT_TRUE(into.CollectAttrValuesOfDef(*definition->GetDbID(), values).empty());
    }
}

// A value the destination's definition of that name refuses is left out, and the log names it as an
// attribute value, whether it would have replaced the object's own value or been made anew.
TEST_F(ImportRunTest, AValueTheDestinationsDefinitionRefusesIsLoggedAndLeftOut)
{
    struct Case
    {
        const char* name;
        const char* range; // of the destination's definition; the source's value is 7
        double maximum;
        const char* own;   // the destination signal's own value, nullptr: none
        const char* after; // the own value after the import, nullptr: none
        bool logged;
    };
    // The source's value is 7. A range up to 5 refuses it, which leaves the own 3 or nothing,
    // while a range up to 7 accepts it exactly at its limit. With and without an own value, the
    // import has either to overwrite or to create, and both ways must behave alike.
    const Case cases[] = {
        { "refused over an own value", "0 5", 5, "3", "3", true },
        { "refused without an own value", "0 5", 5, nullptr, nullptr, true },
        { "taken over an own value", "0 7", 7, "3", "7", false },
        { "taken without an own value", "0 100", 100, nullptr, "7", false },
    };
    const std::string line = "Attribute Value SigLevel wasn't imported ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = VSgbImportLog();
        source = OpenDbcDocument(kSourceBody, "refused_from.dbc");
        std::string body = std::string("BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ Speed : 0|8@1+ (2,0) [0|510] \"mph\" N2\n")
            + "BA_DEF_ SG_ \"SigLevel\" INT " + c.range + ";\nBA_DEF_DEF_ \"SigLevel\" 5;\n";
        // The line is added just for cases with an own value; without it the signal has the
        // default of 5 alone.
        if (c.own)
            body += std::string("BA_ \"SigLevel\" SG_ 100 Speed ") + c.own + ";\n";
        destination = OpenDbcDocument(body, std::string("refused_into") + std::to_string(&c - cases) + ".dbc");
        VImportChoices choices;
        choices.objects[static_cast<std::size_t>(ImportKind::Signal)] = false; // values reach the signal present
        choices.replaceObjects = false; // the destination keeps its definition
        choices.replaceAttributeValues = true;
        ASSERT_TRUE(RunImport(choices));
        VSgbDatabase& into = destination->GetDatabase();
        VSignalAd* speed = into.FindSignal("Speed");
        VAttrDefAd* definition = into.FindAttrDef("SigLevel");
        ASSERT_NE(speed, nullptr);
        ASSERT_NE(definition, nullptr);
        // Shows that the destination's definition is still in force. Had the source's range up to
        // 100 replaced it, 7 would fit and the refusal could not be seen.
        EXPECT_EQ(definition->GetMaximum(), c.maximum);
        const VSgbAttribute* value = speed->FindAttribute(*definition);
        // FindAttribute() may also answer for a value that is only the default, so the stored
        // value behind it is what counts as the signal's own.
        const bool hasOwn = value && value->GetAttrValAd();
        ASSERT_EQ(hasOwn, c.after != nullptr) << log.Text();
        if (c.after)
            EXPECT_EQ(value->GetValueText(false), c.after);
        const std::string text = log.Text();
        const std::size_t at = text.find(line);
        ASSERT_EQ(at != std::string::npos, c.logged) << text;
        // A wider search than the one above. Together they require that the attribute is named as
        // an attribute value and not in a line for some other kind of object.
        EXPECT_EQ(text.find("SigLevel wasn't imported") != std::string::npos, c.logged) << text;
        if (c.logged) {
            const std::size_t end = text.find("\r\n", at);
            EXPECT_EQ(text.substr(at, end - at), line + "Maximum value of SigLevel attribute exceeded");
            // The refusal must begin a line of its own. The test for position 0 comes first,
            // because at - 2 would wrap around at the start of the text.
            EXPECT_TRUE(at == 0 || text.compare(at - 2, 2, "\r\n") == 0) << text;
        }
    }
}

// A is multiplexed and a multiplexor at once: S with 1 selects A, and A with 2, 3, 5 or 6 selects
// B. A single value cannot express B's condition, so the ranges have to travel in rows.
constexpr char kExtMuxBody[] = R"(BU_: N1 N2
BO_ 300 Mx: 8 N1
 SG_ S M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ A m1M : 8|8@1+ (1,0) [0|255] "" N2
 SG_ B m2 : 16|8@1+ (1,0) [0|255] "" N2
SG_MUL_VAL_ 300 A S 1-1;
SG_MUL_VAL_ 300 B A 2-3, 5-6;
)";

// The rows of extended multiplexing arrive with their ranges in a DBC file that uses them and in a
// database that holds rows; a DBC file with extended multiplexing switched off takes none.
TEST_F(ImportRunTest, ExtendedMultiplexingRowsComeAlongWhereTheDestinationTakesThem)
{
    using Rows = std::map<std::string, std::pair<std::string, std::string>>;
    // Each multiplexed signal is paired with its multiplexor and its ranges. Two ranges, written
    // with a comma in the file, are joined by a semicolon in the row's text.
    const Rows taken { { "A", { "S", "1-1" } }, { "B", { "A", "2-3;5-6" } } };
    const struct
    {
        const char* name;
        bool zod;
        bool setting;
        Rows rows;
    } cases[] = {
        { "a DBC file", false, true, taken },
        { "a DBC file, extended multiplexing off", false, false, {} },
        { "a database with rows", true, true, taken },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string suffix = std::to_string(&c - cases);
        // The setting is on while the source is read, so that it has its two rows in every case.
        // It takes the case's value after both documents are open, just before the run, and so
        // acts on the import alone.
        app.Settings().enableExtMultiplexing = true;
        source = OpenDbcDocument(kExtMuxBody, "ext_rows_" + suffix + ".dbc");
        ASSERT_EQ(source->GetDatabase().GetMultiplexExtList().size(), 2u);
        destination = c.zod ? OpenZodDocument("BU_: N1 N2\n", "ext_into_zod_" + suffix + ".dbc")
                            : OpenDbcDocument("BU_: N1 N2\n", "ext_into_" + suffix + ".dbc");
        app.Settings().enableExtMultiplexing = c.setting;
        ASSERT_TRUE(RunImport(VImportChoices()));
        Rows rows;
        for (VMultiplexExtAd* row : destination->GetDatabase().GetMultiplexExtList())
            rows[row->GetMultiplexedSignalAd().GetSignalAd().GetName()]
                = { row->GetMultiplexorAd().GetSignalAd().GetName(), row->GetValueRangesText() };
        EXPECT_EQ(rows, c.rows) << log.Text();
        destination.reset();
        source.reset();
    }
    // The setting belongs to the application object and not to a document, so it is turned on
    // again after the case that switched it off.
    app.Settings().enableExtMultiplexing = true;
}

// Extended multiplexing rows of a database without the saving provider stay out of a DBC file,
// even where it could hold them.
TEST_F(ImportRunTest, RowsOfAZodSourceStayOutOfADbcFile)
{
    app.Settings().enableExtMultiplexing = true;
    source = OpenZodDocument(kExtMuxBody, "ext_rows_zod_source.dbc");
    ASSERT_TRUE(IsZodDatabase(source->GetDatabase()));
    ASSERT_EQ(source->GetDatabase().GetMultiplexExtList().size(), 2u);
    destination = OpenDbcDocument("BU_: N1 N2\n", "ext_rows_dbc_target.dbc");
    ASSERT_TRUE(RunImport(VImportChoices()));
    VSgbDatabase& into = destination->GetDatabase();
    // A must have arrived in the message; otherwise the empty list of rows would say nothing about
    // the rule.
    ASSERT_NE(Mapping(into, "Mx", "A"), nullptr);
    EXPECT_TRUE(into.GetMultiplexExtList().empty());
}

TEST_F(ImportRunTest, DbcMultiplexingBecomesSignalGroupsInADatabaseWithoutRows)
{
    source = OpenDbcDocument(kMuxBody, "mux.dbc");
    // The last argument hides the rows table, which leaves signal groups as the form in which this
    // destination can hold multiplexing.
    destination = OpenZodDocument("BU_: N1 N2\n", "groups.dbc", false);
    VSgbDatabase& into = destination->GetDatabase();
    ASSERT_TRUE(IsZodDatabase(into));
    ASSERT_FALSE(AllowsExtMultiplexRows(into));
    ASSERT_TRUE(RunImport(VImportChoices()));

    std::map<std::string, int> groups;
    for (VSignalGroupAd* group : into.GetSignalGroupList())
        groups[group->GetName()] = group->GetGroupType();
    // The multiplexor gives one group, S_MUX. Each value it switches gives another, named after a
    // signal and the value: A and B share value 3 and so the group A_MUX_3, while C alone makes
    // C_MUX_5.
    EXPECT_EQ(groups, (std::map<std::string, int> { { "S_MUX", 2 }, { "A_MUX_3", 3 }, { "C_MUX_5", 3 } }));
    std::map<std::string, std::set<std::string>> members;
    for (VSignalGroupSignalAd* member : into.GetSignalGroupSignalList())
        members[member->GetSignalGroupAd().GetName()].insert(member->GetMessageSignalAd().GetSignalAd().GetName());
    EXPECT_EQ(members["A_MUX_3"], (std::set<std::string> { "A", "B" }));
    EXPECT_EQ(members["C_MUX_5"], (std::set<std::string> { "C" }));
    // The multiplexor's value is kept on the nesting of a value group in the multiplexor's group
    // and not just in the name, so it is read from there.
    std::map<std::string, int> values;
    for (VSignalGroupSignalGroupAd* nested : into.GetSignalGroupSignalGroupList())
        values[nested->GetChildGroupAd().GetName()] = nested->GetObjectValue();
    EXPECT_EQ(values, (std::map<std::string, int> { { "A_MUX_3", 3 }, { "C_MUX_5", 5 } }));

    EXPECT_LT(destination->OnEditUndo().Type(), 120);
    EXPECT_TRUE(into.GetSignalGroupList().empty());
}

// Uses the same source as the test above, but the destination has the rows table, so no groups are
// made. A single value becomes a range with equal ends: m3 is stored as "3-3" and m5 as "5-5".
TEST_F(ImportRunTest, SimpleMultiplexingBecomesRowsWhereTheDestinationAllowsThem)
{
    source = OpenDbcDocument(kMuxBody, "mux_rows.dbc");
    destination = OpenZodDocument("BU_: N1 N2\n", "rows.dbc");
    VSgbDatabase& into = destination->GetDatabase();
    ASSERT_TRUE(AllowsExtMultiplexRows(into));
    ASSERT_TRUE(RunImport(VImportChoices()));

    std::map<std::string, std::pair<std::string, std::string>> rows;
    for (VMultiplexExtAd* row : into.GetMultiplexExtList())
        rows[row->GetMultiplexedSignalAd().GetSignalAd().GetName()]
            = { row->GetMultiplexorAd().GetSignalAd().GetName(), row->GetValueRangesText() };
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(rows, (std::map<std::string, Row> { { "A", { "S", "3-3" } }, { "B", { "S", "3-3" } }, { "C", { "S", "5-5" } } }));
    ASSERT_NE(Mapping(into, "Mx", "S"), nullptr);
    // The multiplexor's role now comes from the rows; its own flag is cleared.
    EXPECT_EQ(Mapping(into, "Mx", "S")->GetRow().multiplexorSignal.value, 0);
    // Both answers now come from the rows: S counts as a multiplexor although its stored flag is
    // 0, and A as multiplexed because a row names it.
    EXPECT_TRUE(Mapping(into, "Mx", "S")->IsMultiplexor());
    EXPECT_TRUE(Mapping(into, "Mx", "A")->IsMultiplexedSignal());
    EXPECT_TRUE(into.GetSignalGroupList().empty());

    EXPECT_LT(destination->OnEditUndo().Type(), 120);
    EXPECT_TRUE(into.GetMultiplexExtList().empty());
    EXPECT_TRUE(into.GetMessageList().empty());
}

// A DBC file writes simple multiplexing on the signal itself, so neither rows nor groups are
// needed. The value 3 has to stay on A's mapping.
TEST_F(ImportRunTest, AZodSourceIntoADbcFileConvertsNothing)
{
    source = OpenZodDocument(kMuxBody, "zod_source.dbc");
    destination = OpenDbcDocument("BU_: N1 N2\n", "dbc_target.dbc");
    ASSERT_TRUE(RunImport(VImportChoices()));
    VSgbDatabase& into = destination->GetDatabase();
    EXPECT_TRUE(into.GetMultiplexExtList().empty());
    EXPECT_TRUE(into.GetSignalGroupList().empty());
    ASSERT_NE(Mapping(into, "Mx", "A"), nullptr);
    EXPECT_TRUE(Mapping(into, "Mx", "A")->IsMultiplexedSignal());
    EXPECT_EQ(Mapping(into, "Mx", "A")->GetMultiplexValue(), 3);
}

// A DBC file keeps a DBC source's simple multiplexing as it is: no signal groups are made for it.
TEST_F(ImportRunTest, ADbcSourceIntoADbcFileMakesNoSignalGroups)
{
    // Switched off before the source is opened, so both reading and importing see simple
    // multiplexing; turned on again at the end of the test.
    app.Settings().enableExtMultiplexing = false;
    source = OpenDbcDocument(kMuxBody, "dbc_mux_source.dbc");
    destination = OpenDbcDocument("BU_: N1 N2\n", "dbc_mux_target.dbc");
    VSgbDatabase& into = destination->GetDatabase();
    ASSERT_FALSE(IsZodDatabase(into));
    ASSERT_FALSE(ContainsExtMultiplexRows(into));
    ASSERT_TRUE(RunImport(VImportChoices()));
    EXPECT_TRUE(into.GetSignalGroupList().empty());
    EXPECT_TRUE(into.GetSignalGroupSignalList().empty());
    ASSERT_NE(Mapping(into, "Mx", "S"), nullptr);
    EXPECT_TRUE(Mapping(into, "Mx", "S")->IsMultiplexor());
    ASSERT_NE(Mapping(into, "Mx", "C"), nullptr);
    EXPECT_EQ(Mapping(into, "Mx", "C")->GetMultiplexValue(), 5);
    app.Settings().enableExtMultiplexing = true;
}

// Mx and My both use value 3, so an import that went by the value alone would mix D with A and B.
// Mz has a multiplexor that switches nothing, next to a signal that is not multiplexed at all.
constexpr char kThreeMuxMessages[] = R"(BU_: N1 N2
BO_ 300 Mx: 8 N1
 SG_ S M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ A m3 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ B m3 : 24|8@1+ (1,0) [0|255] "" N2
 SG_ C m5 : 16|8@1+ (1,0) [0|255] "" N2
BO_ 400 My: 8 N1
 SG_ T M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ D m3 : 8|8@1+ (1,0) [0|255] "" N2
BO_ 500 Mz: 8 N1
 SG_ Lone M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Plain : 8|8@1+ (1,0) [0|255] "" N2
)";

// Each message's multiplexed signals stay with the multiplexor of their own message, and a second
// import of the same file adds no group, nesting or member twice.
TEST_F(ImportRunTest, SignalGroupsOfSeveralMultiplexedMessagesKeepToTheirMessageAndAreMadeOnce)
{
    source = OpenDbcDocument(kThreeMuxMessages, "three_mux.dbc");
    destination = OpenZodDocument("BU_: N1 N2\n", "three_groups.dbc", false);
    VSgbDatabase& into = destination->GetDatabase();
    ASSERT_FALSE(AllowsExtMultiplexRows(into));
    // Writes each kind of link as a line of text in a multiset. Unlike a set, it keeps repeated
    // lines, so something made twice by the second run would show up.
    const auto groupsOf = [&into] {
        std::multiset<std::string> texts;
        for (VSignalGroupAd* group : into.GetSignalGroupList())
            texts.insert("group " + group->GetName() + " " + std::to_string(group->GetGroupType()));
        for (VMessageSignalGroupAd* link : into.GetMessageSignalGroupList()) {
            // The lookup can give nullptr; the line then reads "-" instead of a signal's name and
            // fails the comparison readably.
            VMessageSignalAd* multiplexor = link->LookupMultiplexorSignal(into);
            texts.insert("message " + link->GetMessageAd().GetName() + " " + link->GetSignalGroupAd().GetName() + " by "
                + (multiplexor ? multiplexor->GetSignalAd().GetName() : "-"));
        }
        for (VSignalGroupSignalGroupAd* nested : into.GetSignalGroupSignalGroupList())
            texts.insert("nested " + nested->GetParentGroupAd().GetName() + ":" + std::to_string(nested->GetObjectValue())
                + " " + nested->GetChildGroupAd().GetName());
        for (VSignalGroupSignalAd* member : into.GetSignalGroupSignalList())
            texts.insert("member " + member->GetSignalGroupAd().GetName() + " "
                + member->GetMessageSignalAd().GetMessageAd().GetName() + "."
                + member->GetMessageSignalAd().GetSignalAd().GetName());
        return texts;
    };
    // D has a group of its own under T_MUX even though its value equals that of A and B. Lone_MUX
    // stands without nested groups or members, and Plain appears nowhere.
    const std::multiset<std::string> expected {
        "group S_MUX 2",
        "group T_MUX 2",
        "group Lone_MUX 2",
        "group A_MUX_3 3",
        "group C_MUX_5 3",
        "group D_MUX_3 3",
        "message Mx S_MUX by S",
        "message My T_MUX by T",
        "message Mz Lone_MUX by Lone",
        "nested S_MUX:3 A_MUX_3",
        "nested S_MUX:5 C_MUX_5",
        "nested T_MUX:3 D_MUX_3",
        "member A_MUX_3 Mx.A",
        "member A_MUX_3 Mx.B",
        "member C_MUX_5 Mx.C",
        "member D_MUX_3 My.D",
    };
    ASSERT_TRUE(RunImport(VImportChoices()));
    EXPECT_EQ(groupsOf(), expected) << log.Text();
    log = VSgbImportLog();
    // The objects are replaced in this run, as that is the default, and the groups must still be
    // recognised as present.
    ASSERT_TRUE(RunImport(VImportChoices()));
    EXPECT_EQ(groupsOf(), expected) << log.Text();
}

// Rows pair each multiplexed signal with its own message's multiplexor; a multiplexor that switches
// nothing keeps its flag, as no row gives it the role.
TEST_F(ImportRunTest, RowsOfSeveralMultiplexedMessagesKeepToTheirMessage)
{
    source = OpenDbcDocument(kThreeMuxMessages, "three_mux_rows.dbc");
    destination = OpenZodDocument("BU_: N1 N2\n", "three_rows.dbc");
    VSgbDatabase& into = destination->GetDatabase();
    ASSERT_TRUE(AllowsExtMultiplexRows(into));
    ASSERT_TRUE(RunImport(VImportChoices()));
    // Both ends are written with the name of their message, since a row that joined signals of
    // different messages is just what the test looks for. The multiset would show a row made
    // twice.
    std::multiset<std::string> rows;
    for (VMultiplexExtAd* row : into.GetMultiplexExtList())
        rows.insert(row->GetMultiplexedSignalAd().GetMessageAd().GetName() + "."
            + row->GetMultiplexedSignalAd().GetSignalAd().GetName() + " by "
            + row->GetMultiplexorAd().GetMessageAd().GetName() + "." + row->GetMultiplexorAd().GetSignalAd().GetName()
            + " " + row->GetValueRangesText());
    EXPECT_EQ(rows, (std::multiset<std::string> { "Mx.A by Mx.S 3-3", "Mx.B by Mx.S 3-3", "Mx.C by Mx.S 5-5", "My.D by My.T 3-3" }))
        << log.Text();
    // S and T lose their flags because rows now name them as multiplexors. No row refers to Lone,
    // so clearing its flag would lose the role altogether. Plain had none to begin with.
    const struct
    {
        const char* message;
        const char* signal;
        bool flagged;
    } flags[] = { { "Mx", "S", false }, { "My", "T", false }, { "Mz", "Lone", true }, { "Mz", "Plain", false } };
    for (const auto& f : flags) {
        SCOPED_TRACE(f.signal);
        VMessageSignalAd* mapping = Mapping(into, f.message, f.signal);
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(mapping->GetRow().multiplexorSignal.value != 0, f.flagged);
    }
    EXPECT_TRUE(into.GetSignalGroupList().empty());
}

// "node>message" for each transmitted message, "node<message.signal" for each mapped reception.
std::set<std::string> NodeLinksOf(VSgbDatabase& database)
{
    std::set<std::string> links;
    for (VNodeTxMsgAd* relation : database.GetNodeTxMsgList())
        links.insert(relation->GetNodeAd().GetName() + ">" + relation->GetMessageAd().GetName());
    // Looks at base entries only; an entry that limits a reception to one transmitter is not a
    // link of its own here.
    for (VNodeRxSignalAd* relation : database.GetNodeRxSignalList())
        if (relation->IsBaseObj())
            links.insert(relation->GetNodeAd().GetName() + "<" + relation->GetMessageSignalAd().GetMessageAd().GetName() + "."
                + relation->GetMessageSignalAd().GetSignalAd().GetName());
    return links;
}

TEST_F(ImportRunTest, TransmittersAndReceiversComeAlongWhenTheirEndsWereTaken)
{
    struct Case
    {
        const char* name;
        bool nodeObjects;
        bool messageObjects;
        std::set<std::string> links;
    };
    // A link needs its node and its message both taken in the run. Leaving out either kind removes
    // the links of both directions, transmissions as well as receptions.
    const Case cases[] = {
        { "everything taken", true, true, { "N1>M1", "N2>M2", "N2<M1.Speed", "N2<M1.Level", "N1<M2.Temp" } },
        // N1 exists and is kept (not replaced) and N2 is not taken: no node was taken in this run.
        { "nodes left", false, true, {} },
        { "messages left", true, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = VSgbImportLog();
        source = OpenDbcDocument(kSourceBody, "links_source.dbc");
        destination = OpenDbcDocument("BU_: N1\n", std::string("links_into") + std::to_string(&c - cases) + ".dbc");
        VImportChoices choices;
        choices.objects[static_cast<std::size_t>(ImportKind::Node)] = c.nodeObjects;
        choices.objects[static_cast<std::size_t>(ImportKind::Message)] = c.messageObjects;
        ASSERT_TRUE(RunImport(choices));
        VSgbDatabase& into = destination->GetDatabase();
        EXPECT_EQ(NodeLinksOf(into), c.links) << log.Text();
        // Links that are left out for lack of an end are dropped silently; the log has just its
        // closing line.
        EXPECT_EQ(log.Text(), "Import completed.");
        EXPECT_LT(destination->OnEditUndo().Type(), 120);
        EXPECT_TRUE(NodeLinksOf(into).empty());
    }
}

TEST_F(ImportRunTest, ASourceWithoutTheTransmitterTableGivesTheRelationsFromItsMessages)
{
    source = OpenZodDocument(kSourceBody, "no_tx_table.dbc");
    VSgbDatabase& from = source->GetDatabase();
    // As from a structure without the table: its relations are not read, the messages keep their senders.
    from.HasNodeTxMsgTable() = false;
    ASSERT_EQ(from.FindMessage("M1")->GetTransmitterAd(from), from.FindNode("N1"));
    destination = OpenDbcDocument("BU_: N1\n", "tx_derived.dbc");
    ASSERT_TRUE(RunImport(VImportChoices()));
    std::set<std::string> transmitted;
    for (VNodeTxMsgAd* relation : destination->GetDatabase().GetNodeTxMsgList())
        transmitted.insert(relation->GetNodeAd().GetName() + ">" + relation->GetMessageAd().GetName());
    EXPECT_EQ(transmitted, (std::set<std::string> { "N1>M1", "N2>M2" })) << log.Text();
}

TEST_F(ImportRunTest, RelationValuesFollowTheAttributeBoxesOfBothEnds)
{
    // The reception attribute belongs to a node and a signal in a message, the transmission
    // attribute to a node and a message. Both stored values differ from the defaults, so a default
    // cannot pass for a value that arrived.
    constexpr char kRelValues[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (2,0) [0|510] "mph" N2
BA_DEF_REL_ BU_SG_REL_ "RxTimeout" INT 0 1000;
BA_DEF_REL_ BU_BO_REL_ "TxMode" STRING ;
BA_DEF_DEF_REL_ "RxTimeout" 0;
BA_DEF_DEF_REL_ "TxMode" "";
BA_REL_ "RxTimeout" BU_SG_REL_ N2 SG_ 100 Speed 20;
BA_REL_ "TxMode" BU_BO_REL_ N1 100 "cyclic";
)";
    // The same objects and relations without the relation attributes.
    constexpr char kSameLinks[] = "BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ Speed : 0|8@1+ (2,0) [0|510] \"mph\" N2\n";
    struct Case
    {
        const char* name;
        const char* destinationBody;
        bool objects; ///< the node, message and signal object boxes
        ImportKind attributesOff;
        const char* rxTimeout;
        const char* txMode;
    };
    // Switching off the vehicle attributes affects nothing in this source and stands for having
    // the boxes on. Without signal attributes just the reception loses its value. Without message
    // attributes both lose theirs, as a message takes part in either relation.
    const Case cases[] = {
        { "all attribute boxes on", "BU_: N0\n", true, ImportKind::Vehicle, "20", "cyclic" },
        { "signal attributes off", "BU_: N0\n", true, ImportKind::Signal, "<none>", "cyclic" },
        { "message attributes off", "BU_: N0\n", true, ImportKind::Message, "<none>", "<none>" },
        // Without the object boxes the values still reach the relations the destination has.
        { "values into existing relations", kSameLinks, false, ImportKind::Vehicle, "20", "cyclic" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = VSgbImportLog();
        source = OpenDbcDocument(kRelValues, "rel_values.dbc");
        destination = OpenDbcDocument(c.destinationBody, std::string("rel_into") + std::to_string(&c - cases) + ".dbc");
        VImportChoices choices;
        for (const ImportKind kind : { ImportKind::Node, ImportKind::Message, ImportKind::Signal })
            choices.objects[static_cast<std::size_t>(kind)] = c.objects;
        choices.attributes[static_cast<std::size_t>(c.attributesOff)] = false;
        ASSERT_TRUE(RunImport(choices));
        VSgbDatabase& into = destination->GetDatabase();
        const auto valueOf = [&into](VDataAdRoot* relation, const char* name) -> std::string {
            VAttrDefAd* definition = into.FindAttrDef(name);
            const VSgbAttribute* value = relation && definition ? relation->FindAttribute(*definition) : nullptr;
            return value && value->GetAttrValAd() ? value->GetValueText(false) : "<none>";
        };
        // The destinations end with a single transmission, so the first entry will do. The
        // reception is picked by its node and has to be a base entry.
        VDataAdRoot* reception = nullptr;
        for (VNodeRxSignalAd* relation : into.GetNodeRxSignalList())
            if (relation->IsBaseObj() && relation->GetNodeAd().GetName() == "N2")
                reception = relation;
        VDataAdRoot* transmission = into.GetNodeTxMsgList().empty() ? nullptr : *into.GetNodeTxMsgList().begin();
        ASSERT_NE(reception, nullptr);
        ASSERT_NE(transmission, nullptr);
        EXPECT_EQ(valueOf(reception, "RxTimeout"), c.rxTimeout) << log.Text();
        EXPECT_EQ(valueOf(transmission, "TxMode"), c.txMode) << log.Text();
    }
}

TEST_F(ImportRunTest, AFailingRunIsTakenBackAndLeavesNoUndoStep)
{
    source = OpenDbcDocument(kSourceBody, "throwing_source.dbc");
    // M1's identifier is taken: its line is written while the run is half-way.
    destination = OpenDbcDocument("BU_: N1\nBO_ 100 Other: 8 N1\n", "throwing_into.dbc");
    // The observer is called with the whole text whenever the log grows. Throwing from it stops
    // the run at a known point, when M1 has been refused and work on the destination has begun.
    log.SetObserver([](const std::string& text) {
        if (text.find("M1 was not imported") != std::string::npos)
            throw std::runtime_error("window gone");
    });
    const std::size_t stepsBefore = TheCommandManager().Size();
    EXPECT_THROW(RunImport(VImportChoices()), std::runtime_error);
    VSgbDatabase& into = destination->GetDatabase();
    // The exception has to reach the caller, and the database must be as it was before: just
    // Other, no new signal, node or definition, and no undo step for half a run.
    EXPECT_EQ(MessageNames(into), (std::set<std::string> { "Other" }));
    EXPECT_TRUE(SignalNames(into).empty());
    EXPECT_EQ(into.FindNode("N2"), nullptr);
    EXPECT_EQ(into.FindAttrDef("SigLevel"), nullptr);
    EXPECT_EQ(TheCommandManager().Size(), stepsBefore);
}

TEST_F(ImportRunTest, MultiplexingGroupsOfAZodSourceArriveWithTheirNestedGroups)
{
    // The source's groups are made by a first import (DBC into a structure without rows).
    source = OpenDbcDocument(kMuxBody, "mux_first.dbc");
    destination = OpenZodDocument("BU_: N1 N2\n", "zod_groups_source.dbc", false);
    // This first run exists to produce a database with real groups, since the DBC text cannot
    // describe them.
    ASSERT_TRUE(RunImport(VImportChoices()));
    std::unique_ptr<VSgbDatabaseDocument> zodSource = std::move(destination);
    // The result of the first run becomes the source, which also closes the DBC document used for
    // it. The destination is empty until a new one is opened below.
    source = std::move(zodSource);
    log = VSgbImportLog();
    destination = OpenZodDocument("BU_: N1 N2\n", "zod_groups_into.dbc", false);
    ASSERT_TRUE(RunImport(VImportChoices()));

    VSgbDatabase& into = destination->GetDatabase();
    std::map<std::string, int> groups;
    for (VSignalGroupAd* group : into.GetSignalGroupList())
        groups[group->GetName()] = group->GetGroupType();
    // Names, types, nesting values and members must equal what the conversion from DBC gave,
    // although this time the groups are copied as objects.
    EXPECT_EQ(groups, (std::map<std::string, int> { { "S_MUX", 2 }, { "A_MUX_3", 3 }, { "C_MUX_5", 3 } }));
    std::map<std::string, std::string> nested;
    for (VSignalGroupSignalGroupAd* link : into.GetSignalGroupSignalGroupList())
        nested[link->GetChildGroupAd().GetName()] = link->GetParentGroupAd().GetName() + ":" + std::to_string(link->GetObjectValue());
    EXPECT_EQ(nested, (std::map<std::string, std::string> { { "A_MUX_3", "S_MUX:3" }, { "C_MUX_5", "S_MUX:5" } }));
    std::map<std::string, std::set<std::string>> members;
    for (VSignalGroupSignalAd* member : into.GetSignalGroupSignalList())
        members[member->GetSignalGroupAd().GetName()].insert(member->GetMessageSignalAd().GetSignalAd().GetName());
    EXPECT_EQ(members["A_MUX_3"], (std::set<std::string> { "A", "B" }));
    EXPECT_EQ(members["C_MUX_5"], (std::set<std::string> { "C" }));
    VMessageSignalGroupAd* top = nullptr;
    for (VMessageSignalGroupAd* link : into.GetMessageSignalGroupList())
        if (link->IsMultiplexorGroup())
            top = link;
    ASSERT_NE(top, nullptr);
    // The link between message and group refers to the multiplexor's mapping. It has to point at
    // the mapping in the new database and not at the one it was copied from.
    EXPECT_EQ(top->LookupMultiplexorSignal(into), Mapping(into, "Mx", "S"));
    EXPECT_EQ(into.GetMessageSignalGroupList().size(), 1u);
}

TEST_F(ImportRunTest, SubsignalLinksNeedBothSignalsTaken)
{
    struct Case
    {
        const char* name;
        bool signalObjects;
        std::size_t links;
    };
    // Without the signal objects neither Speed nor Level is taken, so the link has no ends in the
    // destination and is left out.
    const Case cases[] = { { "signals taken", true, 1 }, { "signals left", false, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = VSgbImportLog();
        source = OpenZodDocument(kSourceBody, std::string("packets") + std::to_string(&c - cases) + ".dbc");
        VSgbDatabase& from = source->GetDatabase();
        // The change is prepared on a copy and handed to the document with AssignObject(), which
        // puts the new state into the live object. The link below is changed the same way.
        VSignalAd packet(*from.FindSignal("Speed"));
        ASSERT_EQ(packet.SetValuetype(8).Code(), 0);
        ASSERT_LT(source->AssignObject(*from.FindSignal("Speed"), packet).Type(), 120);
        VSignalSubsignalAd* link = nullptr;
        ASSERT_LT(source->CreateDataAd(*from.FindSignal("Speed"), *from.FindSignal("Level"), link).Type(), 120);
        ASSERT_NE(link, nullptr);
        VSignalSubsignalAd placed(*link);
        // A position other than zero, so that the check at the end can tell a copied position from
        // one that a new link starts with.
        ASSERT_EQ(placed.SetBitOffset(4).Code(), 0);
        ASSERT_LT(source->AssignObject(*link, placed).Type(), 120);
        destination = OpenZodDocument("BU_: N1\n", std::string("packets_into") + std::to_string(&c - cases) + ".dbc");
        VImportChoices choices;
        choices.objects[static_cast<std::size_t>(ImportKind::Signal)] = c.signalObjects;
        ASSERT_TRUE(RunImport(choices));
        VSgbDatabase& into = destination->GetDatabase();
        ASSERT_EQ(into.GetSignalSubsignalList().size(), c.links) << log.Text();
        if (c.links == 0)
            continue;
        VSignalSubsignalAd& made = **into.GetSignalSubsignalList().begin();
        EXPECT_EQ(made.GetLayoutText(), "Speed : Level");
        EXPECT_EQ(made.GetBitOffset(), 4);
    }
}

TEST_F(ImportRunTest, TheCommandRefusesASourceOfTheOtherMultiplexingConcept)
{
    // ".zod" files open through the test provider here, so a source can come from a path.
    namespace reg = platform::registry;
    // The class id of the test provider is registered under this name, so that when the command
    // opens the source from a path, the test tables answer. The key is deleted again at the end of
    // the test.
    const std::wstring progId = L"Microsoft.Jet.OLEDB.4.0";
    reg::HKEY key {};
    ASSERT_EQ(reg::createKey(reg::HKEY_CLASSES_ROOT, progId + L"\\CLSID", reg::KEY_WRITE, &key), reg::ERROR_SUCCESS);
    const std::string clsid = platform::com::toString(testing::CLSID_TestTables);
    const std::vector<std::uint8_t> text = reg::stringData(std::wstring(clsid.begin(), clsid.end()));
    reg::setValue(key, L"", reg::REG_SZ, text.data(), text.size());
    reg::closeKey(key);
    struct Case
    {
        const char* name;
        bool rowsInDestination;
        bool groupsInSource;
        bool refused;
    };
    // The command refuses only when the destination holds rows and the source holds groups. With
    // either of them absent there is no conflict, and the import dialog is reached.
    const Case cases[] = {
        { "rows into groups", true, true, true },
        { "no rows in the destination", false, true, false },
        { "no groups in the source", true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string index = std::to_string(&c - cases);
        // The source offers a multiplexor group on its message when asked (the message's key is
        // the one the DBC text gives it, read from a first opening under another name).
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kMuxBody, "concept_source" + index + ".zod");
        DB_ID messageKey = 0;
        {
            // The block closes this first opening as soon as the key is known. The link built
            // below needs the key the message will have in the source, which is the same because
            // the text is the same.
            std::unique_ptr<VSgbDatabaseDocument> keys = OpenZodDocument(kMuxBody, "concept_keys" + index + ".dbc");
            messageKey = keys->GetDatabase().FindMessage("Mx")->GetDbID()->id;
        }
        testing::TestTableContent content;
        content.overDbc = true;
        content.groups = std::vector<VGroup> {};
        content.groupObjects = std::vector<VGroupObject> {};
        if (c.groupsInSource) {
            VGroup group;
            // The group and the link must name the same key, 70, and the link's parent is the
            // message. If either key did not match, the source would have no multiplexor group on
            // its message and the refusal could not be tested.
            group.dbId = testing::Key(70);
            group.name.Set("S_MUX", DBSTATUS_S_OK);
            group.objectType = { 9, DBSTATUS_S_OK };
            group.groupType = { VSignalGroupAd::Multiplexor, DBSTATUS_S_OK };
            group.comment.Set("", DBSTATUS_S_OK);
            VGroupObject link;
            link.parentType = { 8, DBSTATUS_S_OK };
            link.parentDbId = testing::Key(messageKey);
            link.objectType = { 17, DBSTATUS_S_OK };
            link.objectDbId = testing::Key(70);
            link.objectDbId2 = testing::Key(0);
            link.optObjectRef1 = testing::Key(0);
            link.optObjectRef2 = testing::Key(0);
            link.optObjectValue = { 0, DBSTATUS_S_OK };
            content.groups = std::vector<VGroup> { group };
            content.groupObjects = std::vector<VGroupObject> { link };
        }
        // Registered under the path before the command runs, because the command itself opens the
        // file.
        testing::SetTestTableContent(path, content);
        destination = OpenZodDocument("BU_: N1 N2\n", "concept_into" + index + ".dbc");
        if (c.rowsInDestination) {
            // Rows come into the destination through an ordinary import first. The source member
            // used for it has nothing to do with the file that the command opens later.
            source = OpenDbcDocument(kMuxBody, "concept_rows" + index + ".dbc");
            ASSERT_TRUE(RunImport(VImportChoices()));
            ASSERT_FALSE(destination->GetDatabase().GetMultiplexExtList().empty());
        }
        // Forgets the texts shown so far, so that the comparison below sees just those of the
        // command.
        ui.clear();
        SetFileDialogHandler([&path](VSgbFileDialog& dialog) {
            dialog.path = path;
            return true;
        });
        bool dialogRan = false;
        bool sourceHasGroups = false;
        // The dialog is replaced by a function that records that it was reached and what the
        // source holds. Nothing is imported here; the test ends where the user would make the
        // choices.
        SetImportDatabaseDialog([&](VSgbDatabaseDocument&, VSgbDatabaseDocument& opened) {
            dialogRan = true;
            sourceHasGroups = opened.GetDatabase().HasMultiplexedSignalGroup();
        });
        EXPECT_TRUE(destination->OnDatabaseCommand(33647));
        // Both handlers refer to locals of this pass, so they are taken out again before those go
        // away.
        SetImportDatabaseDialog({});
        SetFileDialogHandler({});
        EXPECT_EQ(dialogRan, !c.refused);
        // In the refused case the dialog is not reached and the flag stays false. In the others it
        // confirms that the source really had, or had not, the group that the case asks for.
        EXPECT_EQ(sourceHasGroups, !c.refused && c.groupsInSource);
        if (c.refused)
            EXPECT_EQ(ui.texts(), (std::vector<std::string> { "Import database and destination database were using different "
                                                              "multiplexing concepts. \nThe import will be aborted therefore." }));
        else
            EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    }
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, progId);
}

TEST_F(ImportRunTest, DirectSignalLinksOfNodesComeAlongBetweenDatabasesThatHoldThem)
{
    // The link rows are made of keys, which become known only when the text is opened. It is
    // therefore opened once under another name, and the keys are used for the real source, whose
    // text is the same.
    std::map<std::string, DB_ID> ids;
    {
        std::unique_ptr<VSgbDatabaseDocument> keys = OpenZodDocument(kSourceBody, "sig_links_keys.dbc");
        VSgbDatabase& read = keys->GetDatabase();
        for (const char* node : { "N1", "N2" })
            ids[node] = read.FindNode(node)->GetDbID()->id;
        ids["Speed"] = read.FindSignal("Speed")->GetDbID()->id;
    }
    const auto link = [&ids](const char* node, const char* signal) {
        VNodeSig row;
        row.first = testing::Key(ids.at(node));
        row.second = testing::Key(ids.at(signal));
        return row;
    };
    const auto linksOf = [](VSgbDatabase& database) {
        std::set<std::string> links;
        for (VNodeTxSigAd* relation : database.GetNodeTxSigList())
            links.insert(relation->GetFirstAd()->GetName() + ">" + relation->GetSecondAd()->GetName());
        for (VNodeRxSigAd* relation : database.GetNodeRxSigList())
            links.insert(relation->GetFirstAd()->GetName() + "<" + relation->GetSecondAd()->GetName());
        return links;
    };
    struct Case
    {
        const char* name;
        bool signalObjects;
        std::set<std::string> links;
    };
    // N1 sends Speed and N2 receives it, both directly and without going through a message. The
    // nodes are taken in both cases, so the missing links in the second are due to the signal
    // alone.
    const Case cases[] = {
        { "signals taken", true, { "N1>Speed", "N2<Speed" } },
        { "signals left", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = VSgbImportLog();
        const std::string index = std::to_string(&c - cases);
        source = OpenZodDocument(kSourceBody, "sig_links" + index + ".dbc", true, { link("N1", "Speed") }, { link("N2", "Speed") });
        ASSERT_EQ(linksOf(source->GetDatabase()), (std::set<std::string> { "N1>Speed", "N2<Speed" }));
        destination = OpenZodDocument("BU_: N0\n", "sig_links_into" + index + ".dbc");
        ASSERT_TRUE(destination->GetDatabase().GetNodeTxSigList().empty());
        VImportChoices choices;
        choices.objects[static_cast<std::size_t>(ImportKind::Signal)] = c.signalObjects;
        ASSERT_TRUE(RunImport(choices));
        EXPECT_EQ(linksOf(destination->GetDatabase()), c.links) << log.Text();
    }
}

TEST_F(ImportRunTest, AReceptionFromOneTransmitterNeedsAllThreeNodesTaken)
{
    std::map<std::string, DB_ID> ids;
    {
        std::unique_ptr<VSgbDatabaseDocument> keys = OpenZodDocument(kSourceBody, "rx_tx_keys.dbc");
        VSgbDatabase& read = keys->GetDatabase();
        ids["N1"] = read.FindNode("N1")->GetDbID()->id;
        ids["N2"] = read.FindNode("N2")->GetDbID()->id;
        ids["M1"] = read.FindMessage("M1")->GetDbID()->id;
        ids["Speed"] = read.FindSignal("Speed")->GetDbID()->id;
    }
    // N2 receives M1's Speed, from N1 only.
    VNodeRxSignal base;
    base.node = testing::Key(ids.at("N2"));
    base.message = testing::Key(ids.at("M1"));
    base.signal = testing::Key(ids.at("Speed"));
    // The base entry carries a reserved key where a transmitter would stand. The second row is a
    // copy that differs in this field alone and names N1, which limits the reception to that
    // transmitter.
    base.txNode = testing::Key(VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes);
    VNodeRxSignal fromN1 = base;
    fromN1.txNode = testing::Key(ids.at("N1"));
    // Skips entries without a transmitter and those whose transmitter cannot be found, so a link
    // to a node that did not arrive gives no text.
    const auto limited = [](VSgbDatabase& database) {
        std::set<std::string> receptions;
        for (VNodeRxSignalAd* reception : database.GetNodeRxSignalSubObjList())
            if (reception->HasTxNode())
                if (VDataAdRoot* transmitter = database.FindNodeAd(reception->GetTxNodeDbID()))
                    receptions.insert(reception->GetNodeAd().GetName() + "<" + transmitter->GetName() + ":"
                        + reception->GetMessageSignalAd().GetSignalAd().GetName());
        return receptions;
    };
    struct Case
    {
        const char* name;
        bool nodeObjects;
        const char* into; // the destination's nodes
        bool replace; // off: a node the destination has stays as it is and is not taken
        std::set<std::string> receptions;
    };
    // The destination already has one of the two nodes in the last cases, and replacing is off.
    // The node is then kept rather than taken, which is enough to leave the reception out, whether
    // it is the transmitter or the receiver.
    const Case cases[] = { { "nodes taken", true, "BU_: N0\n", true, { "N2<N1:Speed" } },
        { "nodes left", false, "BU_: N0\n", true, {} }, { "transmitter kept as it was", true, "BU_: N0 N1\n", false, {} },
        { "receiver kept as it was", true, "BU_: N0 N2\n", false, {} } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = VSgbImportLog();
        const std::string index = std::to_string(&c - cases);
        source = OpenZodDocument(kSourceBody, "rx_tx" + index + ".dbc", true, {}, {}, std::vector<VNodeRxSignal> { base, fromN1 });
        ASSERT_EQ(limited(source->GetDatabase()), (std::set<std::string> { "N2<N1:Speed" }));
        destination = OpenZodDocument(c.into, "rx_tx_into" + index + ".dbc", true, {}, {}, std::vector<VNodeRxSignal> {});
        VImportChoices choices;
        choices.objects[static_cast<std::size_t>(ImportKind::Node)] = c.nodeObjects;
        choices.replaceObjects = c.replace;
        ASSERT_TRUE(RunImport(choices));
        EXPECT_EQ(limited(destination->GetDatabase()), c.receptions) << log.Text();
        // The test structure makes no networks; nothing else fails.
        EXPECT_EQ(log.Text().find("Speed"), std::string::npos) << log.Text();
    }
}

// The wait cursor is up from before the first object arrives to after the last; a refused import
// (read-only destination) does not show it.
TEST_F(ImportRunTest, TheWaitCursorIsUpWhileTheObjectsArrive)
{
    source = OpenDbcDocument(kSourceBody, "wait_source.dbc");
    destination = OpenDbcDocument("BU_: N1\n", "wait_into.dbc");
    // Each change of the cursor is recorded with the number of messages at that moment. The pair
    // true, 0 shows that it came up before the first message, and false, 2 that it went down after
    // both. Two entries also mean that it did not flicker in between.
    std::vector<std::pair<bool, std::size_t>> seen;
    const VSgbWaitCursorShow previous = SetWaitCursorShow(
        [&](bool shown) { seen.emplace_back(shown, destination->GetDatabase().GetMessageList().size()); });
    EXPECT_TRUE(RunImport(VImportChoices()));
    EXPECT_EQ(seen, (std::vector<std::pair<bool, std::size_t>> { { true, 0 }, { false, 2 } }));
    seen.clear();
    // The observer reads the destination through the fixture's pointer, so it would follow the new
    // document. Since the run is refused, it must not be called at all.
    destination = OpenDbcDocument("BU_: N1\n", "wait_read_only.dbc", true);
    EXPECT_FALSE(RunImport(VImportChoices()));
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(IsWaitCursorShown());
    SetWaitCursorShow(previous);
}

// The values are not in the order of their objects: S3's text comes before S1's and N3's mode
// before N1's. Objects without a value stand between others that have one, so a value assigned by
// position would end up on the wrong object.
constexpr char kValuesBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2,N3
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ S3 : 0|8@1+ (1,0) [0|255] "" N1
BO_ 300 M3: 8 N3
 SG_ S4 : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "MsgInt" INT 0 1000;
BA_DEF_ BO_ "MsgHex" HEX 0 4095;
BA_DEF_ SG_ "SigFloat" FLOAT -10 10;
BA_DEF_ SG_ "SigText" STRING ;
BA_DEF_ BU_ "NodeMode" ENUM "Off","On","Auto";
BA_DEF_DEF_ "MsgInt" 1;
BA_DEF_DEF_ "MsgHex" 0;
BA_DEF_DEF_ "SigFloat" 0;
BA_DEF_DEF_ "SigText" "";
BA_DEF_DEF_ "NodeMode" "Off";
BA_ "MsgInt" BO_ 100 11;
BA_ "MsgInt" BO_ 300 33;
BA_ "MsgHex" BO_ 200 255;
BA_ "SigFloat" SG_ 100 S2 -2.5;
BA_ "SigFloat" SG_ 300 S4 7.25;
BA_ "SigText" SG_ 200 S3 "third";
BA_ "SigText" SG_ 100 S1 "first";
BA_ "NodeMode" BU_ N3 2;
BA_ "NodeMode" BU_ N1 1;
)";

/// The text of the object's own value of the attribute; "<none>" when it has none.
std::string OwnValueText(VSgbDatabase& database, int objectType, const std::string& object, const std::string& attribute)
{
    VDataAdRoot* adapter = nullptr;
    if (objectType == 8)
        adapter = database.FindMessage(object);
    else if (objectType == 10)
        adapter = database.FindSignal(object);
    else if (objectType == 6)
        adapter = database.FindNode(object);
    VAttrDefAd* definition = database.FindAttrDef(attribute);
    if (!adapter || !definition)
        return "<no object>";
    const VSgbAttribute* value = adapter->FindAttribute(*definition);
    return value && value->GetAttrValAd() ? value->GetValueText(false) : "<none>";
}

// One source with many sections in use: value tables, a second transmitter, an environment
// variable, comments, multiplexing and attributes on several kinds of object. The recorded dumps
// thereby cover many tables in one run.
constexpr char kWholeSource[] = R"(BU_: N1 N2 N3
VAL_TABLE_ Gears 2 "Two" 1 "One" 0 "Zero" ;
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (2,0) [0|510] "mph" N2,N3
 SG_ Level : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ Temp : 0|8@1- (1,-40) [-40|215] "C" N1
 SG_ Gear : 8|4@1+ (1,0) [0|15] "" N1,N3
BO_ 300 Mx: 8 N3
 SG_ S M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ A m3 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ C m5 : 8|8@1+ (1,0) [0|255] "" N1
BO_TX_BU_ 200 : N2,N3;
EV_ EnvA: 0 [0|100] "" 0 1 DUMMY_NODE_KORVID0 N1;
CM_ BU_ N1 "first node";
CM_ BO_ 100 "speed frame";
CM_ SG_ 100 Speed "vehicle speed";
BA_DEF_ SG_ "SigLevel" INT 0 100;
BA_DEF_ BO_ "Cycle" INT 0 10000;
BA_DEF_ BU_ "Role" STRING ;
BA_DEF_ BO_ "Kind" ENUM "A","B";
BA_DEF_DEF_ "SigLevel" 5;
BA_DEF_DEF_ "Cycle" 100;
BA_DEF_DEF_ "Role" "";
BA_DEF_DEF_ "Kind" "A";
BA_ "SigLevel" SG_ 100 Speed 7;
BA_ "Cycle" BO_ 200 20;
BA_ "Role" BU_ N2 "gateway";
BA_ "Kind" BO_ 100 1;
VAL_ 200 Gear 2 "Two" 1 "One" 0 "Zero" ;
VAL_ 100 Level 1 "On" 0 "Off" ;
)";

// Shares N1, M1 and Speed with the source by name, but Speed has 16 bits, another unit and another
// receiver. N4, Own and EnvB exist here alone and must survive the import. The shared attribute
// has a value of 3 against the source's 7.
constexpr char kOverlappingDestination[] = R"(BU_: N1 N4
BO_ 100 M1: 8 N1
 SG_ Speed : 0|16@1+ (1,0) [0|65535] "km/h" N4
BO_ 400 Own: 8 N4
 SG_ Mine : 0|8@1+ (1,0) [0|255] "" N1
EV_ EnvB: 0 [0|10] "" 0 2 DUMMY_NODE_KORVID0 N4;
BA_DEF_ SG_ "SigLevel" INT 0 100;
BA_DEF_ BU_ "Role" STRING ;
BA_DEF_DEF_ "SigLevel" 5;
BA_DEF_DEF_ "Role" "";
BA_ "SigLevel" SG_ 100 Speed 3;
BA_ "Role" BU_ N1 "head";
)";

// Fixtures imported every way the choices allow: every table of the destination after the run and
// the log match what was recorded in tests/data/import/dumps (QOR_UPDATE_GOLDEN writes them again;
// keys numbered), and one Undo gives back every row as it was before, keys included.
TEST_F(ImportRunTest, EveryTableAfterAnImportAndAfterItsUndoIsWhatWasRecorded)
{
    struct Case
    {
        const char* name;
        const char* source; // a DBC body, or a file of the corpus when it ends in ".dbc"
        const char* destination;
        bool zod;
        bool replace;
        bool signalObjects;
        bool packet;
    };
    const Case cases[] = {
        { "whole_into_empty", kWholeSource, "BU_: N1\n", false, true, true, false },
        { "whole_over_overlaps_replacing", kWholeSource, kOverlappingDestination, false, true, true, false },
        { "whole_over_overlaps_keeping", kWholeSource, kOverlappingDestination, false, false, true, false },
        { "whole_without_signal_objects", kWholeSource, kOverlappingDestination, false, true, false, false },
        { "zod_with_a_packet", kWholeSource, kOverlappingDestination, true, true, true, true },
        { "zod_multiplexing_into_zod", kMuxBody, "BU_: N1\n", true, true, true, false },
        { "corpus_abs_over_overlaps", "cantools/abs.dbc", kOverlappingDestination, false, true, true, false },
        { "corpus_multiplex_into_empty", "cantools/multiplex_2_dumped.dbc", "BU_: N1\n", false, true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = VSgbImportLog();
        // Starts the shared key sequences again before the documents are opened, so that a case
        // does not depend on the cases before it.
        ResetNewKeyCounters();
        const std::string sourceText = c.source;
        // The length is tested first, because substr() throws when its start lies beyond the end
        // of the text.
        const bool corpus = sourceText.size() > 4 && sourceText.substr(sourceText.size() - 4) == ".dbc";
        if (corpus) {
            source = std::make_unique<VSgbDatabaseDocument>();
            ASSERT_TRUE(source->OpenReadOnly(std::string(QOR_SHARED_TESTDATA) + "/dbc/" + sourceText, true));
        } else if (c.zod) {
            source = OpenZodDocument(c.source, std::string("dump_source_") + c.name + ".dbc");
        } else {
            source = OpenDbcDocument(c.source, std::string("dump_source_") + c.name + ".dbc");
        }
        // The DBC text cannot describe a signal made of others, so it is built in the opened
        // source: Speed becomes the outer signal and Level is placed in it at bit 4.
        if (c.packet) {
            VSgbDatabase& from = source->GetDatabase();
            VSignalAd packet(*from.FindSignal("Speed"));
            ASSERT_EQ(packet.SetValuetype(8).Code(), 0);
            ASSERT_LT(source->AssignObject(*from.FindSignal("Speed"), packet).Type(), 120);
            VSignalSubsignalAd* link = nullptr;
            ASSERT_LT(source->CreateDataAd(*from.FindSignal("Speed"), *from.FindSignal("Level"), link).Type(), 120);
            ASSERT_NE(link, nullptr);
            VSignalSubsignalAd placed(*link);
            ASSERT_EQ(placed.SetBitOffset(4).Code(), 0);
            ASSERT_LT(source->AssignObject(*link, placed).Type(), 120);
        }
        destination = c.zod ? OpenZodDocument(c.destination, std::string("dump_into_") + c.name + ".dbc")
                            : OpenDbcDocument(c.destination, std::string("dump_into_") + c.name + ".dbc");
        VSgbDatabase& into = destination->GetDatabase();
        // This dump shows the real keys, as it is compared with one of the same database after the
        // undo. The dump for the recorded file is numbered instead, since real keys may differ
        // between runs.
        const std::string before = DumpDatabase(into);
        const std::size_t stepsBefore = TheCommandManager().Size();
        VImportChoices choices;
        choices.replaceObjects = c.replace;
        choices.replaceAttributeValues = c.replace;
        choices.objects[static_cast<std::size_t>(ImportKind::Signal)] = c.signalObjects;

        ASSERT_TRUE(RunImport(choices));
        EXPECT_EQ(TheCommandManager().Size(), stepsBefore + 1);
        // The log is recorded along with the tables, so a changed message text also counts as a
        // difference.
        const std::string after = DumpDatabase(into, true) + "log\n" + log.Text() + "\n";
        const std::string golden = std::string(QOR_TEST_DATA) + "/import/dumps/" + c.name + ".txt";
        if (std::getenv("QOR_UPDATE_GOLDEN"))
            qor::testing::writeFile(golden, after);
        EXPECT_TRUE(after == qor::testing::readFile(golden)) << "differs from " << golden << ":\n" << after;

        EXPECT_LT(destination->OnEditUndo().Type(), 120);
        // Stricter than comparing names: the rows must come back in the same order and with the
        // same keys and column states.
        EXPECT_EQ(DumpDatabase(into), before);
        destination.reset();
        source.reset();
    }
}

/// A DBC body of many messages, each signal received by several nodes: many receptions in a row.
std::string ManyReceptionsBody(int messages, int signals)
{
    // Gives messages times signals times three receptions, as R1, R2 and R3 receive each signal.
    // Signals lie one byte apart, so up to eight fit a message; the callers use four and six.
    // Identifiers count up from 500.
    std::string body = "BU_: R1 R2 R3 T1\n";
    for (int m = 0; m < messages; ++m) {
        body += "BO_ " + std::to_string(500 + m) + " Many" + std::to_string(m) + ": 8 T1\n";
        for (int s = 0; s < signals; ++s)
            body += " SG_ Sig" + std::to_string(m) + "_" + std::to_string(s) + " : " + std::to_string(s * 8)
                + "|8@1+ (1,0) [0|255] \"\" R1,R2,R3\n";
    }
    return body;
}

// Receptions made one after another share one command. Made either way from the same start, through
// a refused create, a signal reception made in between and a document marked unmodified on the way,
// the rows, the answers and the modified flag are those of a command per reception, and so is the
// document one Undo gives back.
TEST_F(ImportRunTest, JoinedReceptionsLeaveWhatACommandEachLeavesAndUndoAlike)
{
    const std::string body = "BU_: N1 N2 N3\nBO_ 100 M1: 8 N1\n SG_ A : 0|8@1+ (1,0) [0|255] \"\" N2\n"
                             " SG_ B : 8|8@1+ (1,0) [0|255] \"\" N2\nBO_ 200 M2: 8 N2\n SG_ C : 0|8@1+ (1,0) [0|255] \"\" N1\n";
    struct Step
    {
        const char* node;
        const char* message;
        const char* signal;
        bool withSignal;
        bool markedUnmodified;
    };
    // The fourth step asks again for what the first made and has to be refused. Steps with and
    // without a signal reception alternate, and the sixth first marks the document unmodified, so
    // joining is interrupted in several ways.
    const Step steps[] = {
        { "N3", "M1", "A", true, false },
        { "N3", "M1", "B", false, false },
        { "N1", "M1", "A", true, false },
        { "N3", "M1", "A", false, false }, // made already
        { "N2", "M2", "C", true, false },
        { "N1", "M1", "B", false, true },
        { "N3", "M2", "C", false, false },
    };
    struct Outcome
    {
        std::vector<std::string> answers;
        std::string after;
        std::string undone;
        std::string before;
        bool modifiedAfter = false;
        // Starts with the value that the test does not expect, so an outcome that was never filled
        // in would fail.
        bool modifiedUndone = true;
        std::size_t commands = 0;
    };
    // Runs the same steps on a freshly opened document, either way. The key counters are reset
    // first, so both ways start from the same numbers.
    const auto run = [&](bool zod, bool joined) {
        Outcome outcome;
        ResetNewKeyCounters();
        auto document = zod ? OpenZodDocument(body, "receptions_made_in_a_row.dbc")
                            : OpenDbcDocument(body, "receptions_made_in_a_row.dbc");
        VSgbDatabase& database = document->GetDatabase();
        outcome.before = DumpDatabase(database);
        // The commands are gathered in one list and given to the manager after the last step. That
        // makes a single undo take back the whole sequence.
        auto* list = new VSgbDoneCommands(TheCommandManager());
        for (const Step& step : steps) {
            // Done before the step's own create, so the answer recorded after it shows whether
            // this create marks the document as modified again, also where it joins an earlier
            // command.
            if (step.markedUnmodified)
                document->SetModifiedFlag(false);
            VNodeAd* node = database.FindNode(step.node);
            VMessageSignalAd* mapping = Mapping(database, step.message, step.signal);
            EXPECT_TRUE(node && mapping) << step.node << " " << step.signal;
            if (!node || !mapping)
                continue;
            VNodeRxSignalAd* made = nullptr;
            const VValidationResultSet result = joined
                ? document->CreateJoinedDataAd(*node, *mapping, step.withSignal, made, *list)
                : document->CreateDataAd(*node, *mapping, step.withSignal, made, list);
            // Records the result's type, whether an object was returned and the modified flag
            // after each step, so a difference is pinned to the step where it arises and not just
            // seen at the end.
            outcome.answers.push_back(std::to_string(result.Type()) + (made ? " made" : " none")
                + (document->IsModified() ? " modified" : ""));
        }
        // Numbered, because the rows of two documents are compared. The number of commands is
        // likewise read before the list is handed over.
        outcome.after = DumpDatabase(database, true);
        outcome.modifiedAfter = document->IsModified();
        outcome.commands = list->Size();
        list->RegisterWithManager();
        EXPECT_LT(document->OnEditUndo().Type(), 120);
        outcome.undone = DumpDatabase(database);
        outcome.modifiedUndone = document->IsModified();
        return outcome;
    };
    // A database with the signal receptions' table (made along) and a DBC file (which saves, so the
    // modified flag counts).
    for (const bool zod : { true, false }) {
        SCOPED_TRACE(zod ? "with signal receptions" : "DBC file");
        const Outcome separate = run(zod, false);
        const Outcome joined = run(zod, true);
        // Every step found its node and mapping and gave an answer. Without this check, two runs
        // that skipped the same step would still agree.
        ASSERT_EQ(separate.answers.size(), std::size(steps));
        EXPECT_EQ(joined.answers, separate.answers);
        EXPECT_EQ(joined.after, separate.after);
        // Guards against the trivial case where both ways agree because neither changed anything.
        EXPECT_NE(joined.after, joined.before);
        EXPECT_EQ(joined.modifiedAfter, separate.modifiedAfter);
        EXPECT_EQ(joined.undone, joined.before);
        EXPECT_EQ(separate.undone, separate.before);
        EXPECT_EQ(joined.modifiedUndone, separate.modifiedUndone);
        EXPECT_FALSE(joined.modifiedUndone);
        // The rows are the same but fewer commands were needed, which shows that joining really
        // took place.
        EXPECT_LT(joined.commands, separate.commands);
    }
}

// Signals and mappings made one after another share one command each run. Made either way from the
// same start, with other commands in between, a document marked unmodified on the way and a name the
// destination holds already, the rows, the answers and the modified flag are those of a command per
// object, and so is the document one Undo gives back.
TEST_F(ImportRunTest, JoinedSignalsAndMappingsLeaveWhatACommandEachLeavesAndUndoAlike)
{
    const std::string sourceBody = "BU_: N1 N2\nBO_ 100 Src: 8 N1\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"km\" N2\n"
                                   " SG_ S2 : 8|4@0- (0.5,-3) [-3|4] \"\" N2\n SG_ S3 : 16|8@1+ (1,0) [0|255] \"\" N2\n"
                                   " SG_ Own : 24|8@1+ (2,0) [0|510] \"\" N2\n";
    const std::string intoBody = "BU_: N1 N2\nBO_ 300 Into: 8 N1\n SG_ Own : 0|8@1+ (1,0) [0|255] \"\" N2\n";
    enum class Kind { Signal, Mapping, Node, Unmodified };
    struct Step
    {
        Kind kind;
        const char* signal;
    };
    // Nodes are made between the signals and the mappings to interrupt a row of joined objects.
    // The signals come first, since a mapping needs the signal that an earlier step made. Own
    // shares its name with a signal the destination has.
    const Step steps[] = {
        { Kind::Signal, "S1" },
        { Kind::Signal, "S2" },
        { Kind::Node, nullptr },
        { Kind::Signal, "S3" },
        { Kind::Mapping, "S1" },
        { Kind::Mapping, "S2" },
        { Kind::Unmodified, nullptr },
        { Kind::Signal, "Own" }, // a second signal of the name
        { Kind::Mapping, "S3" },
        { Kind::Node, nullptr },
        { Kind::Mapping, "Own" },
    };
    struct Outcome
    {
        std::vector<std::string> answers;
        std::string after;
        std::string undone;
        std::string before;
        bool modifiedUndone = true;
        std::size_t commands = 0;
    };
    const auto run = [&](bool zod, bool joined) {
        Outcome outcome;
        ResetNewKeyCounters();
        auto from = OpenDbcDocument(sourceBody, "joined_signals_source.dbc");
        auto document = zod ? OpenZodDocument(intoBody, "joined_signals_into.dbc")
                            : OpenDbcDocument(intoBody, "joined_signals_into.dbc");
        VSgbDatabase& database = document->GetDatabase();
        outcome.before = DumpDatabase(database);
        auto* list = new VSgbDoneCommands(TheCommandManager());
        // Remembers the signal made in this run under each name. Looking it up in the database by
        // name would be ambiguous for Own, which exists there twice after its step.
        std::map<std::string, VSignalAd*> made;
        for (const Step& step : steps) {
            VSignalAd* values = step.signal ? from->GetDatabase().FindSignal(step.signal) : nullptr;
            VValidationResultSet result;
            bool out = false;
            // Changes just the flag and leaves no answer, which is why one answer fewer than there
            // are steps is expected below: ten for eleven.
            if (step.kind == Kind::Unmodified) {
                document->SetModifiedFlag(false);
                continue;
            } else if (step.kind == Kind::Node) {
                VNodeAd* node = nullptr;
                result = document->CreateDataAd(node, list);
                out = node != nullptr;
            } else if (step.kind == Kind::Signal && joined) {
                VSignalAd* signal = nullptr;
                result = document->CreateJoinedDataAd(*values, signal, *list);
                made[step.signal] = signal;
                out = signal != nullptr;
            } else if (step.kind == Kind::Signal) {
                // What the import did with the signal's view.
                VSgbViewPtr view = CreateViewFor(*from, *values, 30);
                // Creating through the view fills a composed command, which is then added to the
                // list as one entry. This gives the separate way one entry per signal to compare
                // the joined way with.
                auto* composed = new VSgbComposedCommand(TheCommandManager());
                VDataAdRoot* created = nullptr;
                result = view->CreateInDatabase(*document, *composed, created);
                list->AddCommand(*composed);
                made[step.signal] = dynamic_cast<VSignalAd*>(created);
                out = created != nullptr;
            } else {
                VMessageSignalAd* mapping = nullptr;
                VSignalAd* signal = made[step.signal];
                EXPECT_NE(signal, nullptr) << step.signal;
                if (!signal)
                    continue;
                VMessageAd& message = *database.FindMessage("Into");
                // The first mapping of the source serves as the pattern for each step. It need not
                // belong to the signal, since the test compares the two ways with each other and
                // both get the same pattern.
                const VMessageSignalAd* sourceMapping = *from->GetDatabase().GetMessageSignalList().begin();
                result = joined ? document->CreateJoinedDataAd(message, *signal, mapping, *list, sourceMapping)
                                : document->CreateDataAd(message, *signal, false, mapping, list, sourceMapping);
                out = mapping != nullptr;
            }
            outcome.answers.push_back(std::to_string(result.Type()) + (out ? " made" : " none")
                + (document->IsModified() ? " modified" : ""));
        }
        outcome.after = DumpDatabase(database, true);
        outcome.commands = list->Size();
        list->RegisterWithManager();
        EXPECT_LT(document->OnEditUndo().Type(), 120);
        outcome.undone = DumpDatabase(database);
        outcome.modifiedUndone = document->IsModified();
        return outcome;
    };
    for (const bool zod : { true, false }) {
        SCOPED_TRACE(zod ? "database of its own" : "DBC file");
        const Outcome separate = run(zod, false);
        const Outcome joined = run(zod, true);
        EXPECT_EQ(separate.answers.size(), std::size(steps) - 1);
        EXPECT_EQ(joined.answers, separate.answers);
        // The documents are opened anew for each way, so equal numbered dumps mean equal rows and
        // equal relations between them, whichever keys were given out.
        EXPECT_EQ(joined.after, separate.after);
        EXPECT_NE(joined.after, joined.before);
        EXPECT_EQ(joined.undone, joined.before);
        EXPECT_EQ(separate.undone, separate.before);
        EXPECT_EQ(joined.modifiedUndone, separate.modifiedUndone);
        EXPECT_FALSE(joined.modifiedUndone);
        EXPECT_LT(joined.commands, separate.commands);
    }
}

// An import into a database that holds objects of the same names, failing after its receptions were
// made: every row is as before, the document unmodified, and no undo step is left.
TEST_F(ImportRunTest, ARunFailingAfterItsReceptionsLeavesTheDatabaseAsItWas)
{
    source = OpenDbcDocument(ManyReceptionsBody(12, 4) + "BO_ 100 M1: 8 R1\n SG_ Clash : 0|8@1+ (1,0) [0|255] \"\" R2\n",
        "failing_late_source.dbc");
    // M1 is kept (no replacing): the line that says so comes at the end of the run.
    destination = OpenZodDocument("BU_: R1 R9\nBO_ 100 M1: 8 R9\n SG_ Own : 0|8@1+ (1,0) [0|255] \"\" R1\n",
        "failing_late_into.dbc");
    VSgbDatabase& into = destination->GetDatabase();
    // Taken with real keys, so that the rollback is held to the same rows and not just to the same
    // names.
    const std::string before = DumpDatabase(into);
    const std::size_t receptionsBefore = into.GetNodeRxSignalList().size();
    ASSERT_FALSE(destination->IsModified());
    std::size_t receptionsAtTheFailure = 0;
    log.SetObserver([&](const std::string& text) {
        if (text.find("M1 wasn't imported") != std::string::npos) {
            // The count is taken inside the observer, before the throw, as the rollback removes
            // the receptions before the test could look. It proves that the failure came after
            // they were made.
            receptionsAtTheFailure = into.GetNodeRxSignalList().size();
            throw std::runtime_error("window gone");
        }
    });
    const std::size_t stepsBefore = TheCommandManager().Size();
    VImportChoices choices;
    choices.replaceObjects = false;
    EXPECT_THROW(RunImport(choices), std::runtime_error);
    // R1 is kept, not taken: the receptions of R2 and R3 were made when the run failed.
    EXPECT_EQ(receptionsAtTheFailure, receptionsBefore + 12 * 4 * 2);
    // The 96 receptions counted at the failure, 12 messages of 4 signals for 2 nodes, are gone
    // again together with all else the run had made.
    EXPECT_EQ(DumpDatabase(into), before);
    EXPECT_FALSE(destination->IsModified());
    EXPECT_EQ(TheCommandManager().Size(), stepsBefore);
}

// Many receptions into a database holding some of the same names: the file saved after the run
// opens again to the same rows and saves the same bytes, and one Undo gives back the rows before.
TEST_F(ImportRunTest, ASaveAfterAnImportOfManyReceptionsReadsBackTheSameBytes)
{
    source = OpenDbcDocument(ManyReceptionsBody(30, 6), "many_receptions_source.dbc");
    // The count checked after the run is 523. The source has 30 messages of 6 signals with 3
    // receivers, 540 receptions in all; 18 of them belong to Many0, which stays out, and the
    // destination's own reception by R4 is added.
    destination = OpenDbcDocument("BU_: R1 R4\nBO_ 500 Many0: 8 R4\n SG_ Sig0_0 : 0|4@1+ (1,0) [0|15] \"\" R4\n",
        "many_receptions_into.dbc");
    VSgbDatabase& into = destination->GetDatabase();
    const std::string before = DumpDatabase(into);
    VImportChoices choices;
    choices.replaceObjects = true;
    // The source has receptions that were read but not yet made into objects. The import has to
    // work from this form, so the state is checked before and after the run.
    ASSERT_TRUE(source->GetDatabase().HasPendingReceptions());
    ASSERT_TRUE(RunImport(choices));
    // The source's receptions were taken as read, not made.
    EXPECT_TRUE(source->GetDatabase().HasPendingReceptions());
    // Many0's identifier is taken in the file: it stays out with its receptions.
    EXPECT_EQ(into.GetNodeRxSignalList().size(), 29u * 6u * 3u + 1u);
    const std::string written = (qor::testing::scratchFolder() / "many_receptions_saved.dbc").string();
    ASSERT_TRUE(destination->WriteCopyTo(written));
    // Read back from the written file itself while the destination stays open, and from a copy of it.
    const std::string copy = (qor::testing::scratchFolder() / "many_receptions_read_back.dbc").string();
    qor::testing::writeFile(copy, qor::testing::readFile(written));
    for (const std::string& saved : { written, copy }) {
        SCOPED_TRACE(saved);
        // Opened anew for each of the two files and closed at the end of the pass. Equal counts
        // show that the file holds the receptions and mappings; equal bytes after another save
        // show that reading and writing lose nothing between them.
        VSgbDatabaseDocument reopened;
        ASSERT_TRUE(reopened.OpenReadOnly(saved, true)) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(reopened.GetDatabase().GetNodeRxSignalList().size(), into.GetNodeRxSignalList().size());
        EXPECT_EQ(reopened.GetDatabase().GetMessageSignalList().size(), into.GetMessageSignalList().size());
        const std::string again = (qor::testing::scratchFolder() / "many_receptions_again.dbc").string();
        ASSERT_TRUE(reopened.WriteCopyTo(again));
        EXPECT_TRUE(qor::testing::readFile(again) == qor::testing::readFile(saved));
    }
    EXPECT_LT(destination->OnEditUndo().Type(), 120);
    EXPECT_EQ(DumpDatabase(into), before);
}

TEST_F(ImportRunTest, EveryAttributeValueArrivesOnItsOwnObject)
{
    struct Case
    {
        int objectType;
        const char* object;
        const char* attribute;
        const char* text;
    };
    // Each kind of value, on objects that have one and on objects of the same kind without.
    const Case cases[] = {
        { 8, "M1", "MsgInt", "11" },
        { 8, "M2", "MsgInt", "<none>" },
        { 8, "M3", "MsgInt", "33" },
        { 8, "M2", "MsgHex", "0xFF" },
        { 8, "M1", "MsgHex", "<none>" },
        { 10, "S2", "SigFloat", "-2.5" },
        { 10, "S4", "SigFloat", "7.25" },
        { 10, "S1", "SigFloat", "<none>" },
        { 10, "S1", "SigText", "first" },
        { 10, "S3", "SigText", "third" },
        { 10, "S4", "SigText", "<none>" },
        { 6, "N3", "NodeMode", "Auto" },
        { 6, "N1", "NodeMode", "On" },
        { 6, "N2", "NodeMode", "<none>" },
    };
    // The destination has no nodes, objects or definitions at all, so a value found there came
    // with the import.
    source = OpenDbcDocument(kValuesBody, "values_source.dbc");
    destination = OpenDbcDocument("BU_:\n", "values_into.dbc");
    ASSERT_TRUE(RunImport(VImportChoices()));
    VSgbDatabase& from = source->GetDatabase();
    VSgbDatabase& into = destination->GetDatabase();
    EXPECT_EQ(log.Text(), "Import completed.");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " " + c.attribute);
        // The source is checked with the same expectation first. If reading the file went wrong,
        // that line fails as well, and the fault is not looked for in the import.
        EXPECT_EQ(OwnValueText(from, c.objectType, c.object, c.attribute), c.text);
        EXPECT_EQ(OwnValueText(into, c.objectType, c.object, c.attribute), c.text);
    }
    // A second run over the same objects replaces them and adds no reception twice.
    const std::set<std::string> links = NodeLinksOf(into);
    EXPECT_EQ(links, (std::set<std::string> { "N1>M1", "N2>M2", "N3>M3", "N2<M1.S1", "N3<M1.S1", "N2<M1.S2", "N1<M2.S3", "N1<M3.S4" }));
    // The number is kept besides the set of links, because the set would hide a reception that the
    // second run made twice.
    const std::size_t receptions = into.GetNodeRxSignalList().size();
    log = VSgbImportLog();
    ASSERT_TRUE(RunImport(VImportChoices()));
    EXPECT_EQ(into.GetNodeRxSignalList().size(), receptions);
    EXPECT_EQ(NodeLinksOf(into), links);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("again: ") + c.object + " " + c.attribute);
        EXPECT_EQ(OwnValueText(into, c.objectType, c.object, c.attribute), c.text);
    }
}

// The log on its own: one CR LF between lines whatever the text before ends with, and the names not
// taken reported once per kind, signals first, unless an object of the same kind and name was made.
TEST(ImportLogTest, LinesGetOneSeparatorAndNotTakenNamesAreReportedUnlessCreated)
{
    // A separator is added unless the text is empty or already ends with the full pair. A lone
    // "\n" or "\r" does not count: "x\n" becomes "x\n\r\na". A pair earlier in the text, as in
    // "\r\nx", does not count either.
    const struct
    {
        const char* before;
        const char* expected;
    } lines[] = {
        { "", "a" },
        { "x", "x\r\na" },
        { "xy", "xy\r\na" },
        { "\r\n", "\r\na" },
        { "x\r\n", "x\r\na" },
        { "x\n", "x\n\r\na" },
        { "x\r", "x\r\r\na" },
        { "\r\nx", "\r\nx\r\na" },
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.before)));
        VSgbImportLog log;
        std::vector<std::string> seen;
        log.SetObserver([&seen](const std::string& text) { seen.push_back(text); });
        log.AppendText(c.before);
        log.AppendLine("a");
        EXPECT_EQ(log.Text(), c.expected);
        // The observer gets the whole text and not the added part, once per call, and even when an
        // empty text was appended.
        EXPECT_EQ(seen, (std::vector<std::string> { c.before, c.expected }));
        EXPECT_FALSE(log.IsCompleted());
    }

    // Kind and name have to match together. S2 and M2 were created under their own kind and get no
    // line. S1 was created as a message and M1 as a signal, which excuses neither. X and Y have
    // kinds that are not reported.
    VSgbImportLog log;
    log.AddNotTaken(8, "M1");
    log.AddNotTaken(10, "S1");
    log.AddNotTaken(10, "S2");
    log.AddCreated(10, "S2");
    log.AddCreated(8, "S1"); // a message of that name leaves the signal not taken
    log.AddNotTaken(8, "M2");
    log.AddCreated(8, "M2");
    log.AddCreated(10, "M1");
    log.AddNotTaken(9, "X"); // neither kind
    log.AddNotTaken(11, "Y");
    log.ReportNotTaken();
    log.ReportCompleted();
    EXPECT_EQ(log.Text(), "Signal S1 wasn't imported\r\nMessage M1 wasn't imported\r\nImport completed.");
    EXPECT_TRUE(log.IsCompleted());
}

} // namespace
} // namespace editor
