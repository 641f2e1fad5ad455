// Change-index files written from comparison records: the cells and lines of the writer, the content
// of each export kind compared byte for byte with golden files, and failed saves.
#include "editor/compare/diff_export.h"

#include "editor/compare/diff_filters.h"
#include "editor/compare/tests/compare_fixture.h"
#include "editor/data/database.h"

#include "platform/files/atomic_save.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::CompareFixture;

// Checks the change-index export from the smallest part up: single cells and rows of the builder
// in memory, the filters that accept and name a line, then whole files written from real
// comparisons. The fixture tests share one path: two documents are opened, compared into `whole`
// with the shared `context`, drilled down where a single object is wanted, and one named line is
// exported and read back. Documents have to be edited before the comparison that should see the
// edit, while path names also count at export time. Golden files hold placeholders for the two
// database paths.
struct CellCase
{
    const char* name;
    const char* separator;
    const char* text;
    const char* written;
};

class CellTest : public ::testing::TestWithParam<CellCase>
{
};

// No file is opened here: the builder collects its output in memory and Content() returns it. The
// expected text includes the separator, because a cell is closed by its own separator and the last
// cell of a row has one too.
TEST_P(CellTest, ACellIsWrittenAsTheChangeIndexKeepsIt)
{
    const CellCase& c = GetParam();
    VSgbDiffExportBuilder builder(c.separator);
    builder.WriteCell(c.text);
    EXPECT_EQ(builder.Content(), c.written);
}

// The cases fix the order of the steps. A carriage return cuts the text and leaves "..." in its
// place, and quoting wraps what remains: with a comma separator, a,b CR LF c becomes "a,b..." in
// quotes. A lone line feed does not cut; the cell is quoted and the feed written as CR LF. Quotes
// inside a quoted cell are doubled.
INSTANTIATE_TEST_SUITE_P(Cells, CellTest,
    ::testing::Values(CellCase { "Plain", ";", "M1", "M1;" },
        CellCase { "Empty", ";", "", ";" },
        CellCase { "TwoLinesCrLf", ";", "first\r\nsecond", "first...;" },
        CellCase { "LoneCarriageReturn", ";", "a\rb", "a...;" },
        CellCase { "SeveralCharacterSeparator", " | ", "x", "x | " },
        CellCase { "TabSeparator", "\t", "a b", "a b\t" },
        // Only cells that would break the columns are quoted.
        CellCase { "HoldsTheSeparator", ";", "a;b", "\"a;b\";" },
        CellCase { "HoldsAQuote", ";", "say \"hi\"", "\"say \"\"hi\"\"\";" },
        CellCase { "HoldsALoneLineFeed", ";", "a\nb", "\"a\r\nb\";" },
        CellCase { "CommaIsPlainUnderSemicolon", ";", "a,b", "a,b;" },
        CellCase { "QuotedBeforeTheCut", ",", "a,b\r\nc", "\"a,b...\"," }),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// Each row begins with its line break instead of ending with one, so the content starts with CR LF
// and the last row has no break after it. A section header puts a blank line before itself.
TEST(ExportBuilderTest, LinesAndHeaders)
{
    VSgbDiffExportBuilder builder(";");
    builder.WriteDatabases("/a/db.dbc", "/b/ref.dbc");
    builder.WriteSectionHeader("Nodes");
    // The flag names the side that holds the object: true gives "added" with + under the database
    // and - under the reference, false gives "removed" with the signs swapped. The type number
    // picks the word, 8 for Message and 6 for Node, and the Attribute cell stays empty.
    builder.WriteOneSideObject("M1", 8, true);
    builder.WriteOneSideObject("N9", 6, false);
    EXPECT_EQ(builder.Content(),
        "\r\nDatabase: /a/db.dbc;\r\nReference: /b/ref.dbc;\r\n"
        "\r\nNodes;Difference;Attribute;Database value;Reference value;"
        "\r\nM1;Message added;;+;-;"
        "\r\nN9;Node removed;;-;+;");
}

TEST(ExportBuilderTest, OpenRefusesASecondFileAndAFileThatCannotBeMade)
{
    const auto folder = qor::testing::scratchFolder();
    VSgbDiffExportBuilder builder(";");
    // A failed Open must leave the builder usable, since the next call on the same builder has to
    // succeed. Once a file is open a further Open is refused and the first file stays the target,
    // which the content read from x.csv proves.
    EXPECT_FALSE(builder.Open((folder / "missing" / "x.csv").string()));
    EXPECT_TRUE(builder.Open((folder / "x.csv").string()));
    EXPECT_FALSE(builder.Open((folder / "y.csv").string()));
    builder.WriteCell("a");
    // The file is read only after Close has reported success, as buffered text need not have
    // reached the disk before that.
    EXPECT_TRUE(builder.Close());
    EXPECT_EQ(qor::testing::readFile(folder / "x.csv"), "a;");
}

// Packet signals are exported only between two documents of the format that keeps them.
TEST(PacketSignalExportTest, OnlyTwoZodDocumentsExportPacketSignals)
{
    struct Case
    {
        const char* database;
        const char* reference;
        bool packets;
    };
    // Both names must end in .zod, in upper or lower case. A bare ".zod" counts although nothing
    // stands before the dot, "zod" without a dot does not, and neither does the longer ending of
    // "a.zodx". One matching side is not enough, whichever side it is.
    const Case cases[] = { { "a.zod", "b.ZOD", true }, { ".zod", "b.zod", true }, { "a.zod", "b.dbc", false },
        { "a.dbc", "b.zod", false }, { "zod", "b.zod", false }, { "a.zodx", "b.zod", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.database) + " " + c.reference);
        // The documents are empty and get nothing but a path, so the answer can come only from the
        // names.
        VSgbDatabaseDocument database;
        VSgbDatabaseDocument reference;
        database.SetPathName(c.database, false);
        reference.SetPathName(c.reference, false);
        EXPECT_EQ(CanExportPacketSignals(database, reference), c.packets);
    }
}

// One comparison line as a filter sees it. The record type chooses the filter, and lineKind says
// what the line is: 0 for a fixed line, 1 for a user attribute, 2 for an object listed below the
// record, whose type is then in lineType (-1 for the others). exists0 is the database and exists1
// the reference. The prefix is checked only for accepted lines, so rejected cases leave it empty.
struct FilterCase
{
    const char* name;
    int recordType;
    bool packet;
    int lineKind;
    int lineType;
    bool compared, different, missing, exists0, exists1;
    bool accepted;
    const char* prefix;
};

class FilterTest : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(FilterTest, AcceptsAndPrefixes)
{
    const FilterCase& c = GetParam();
    VDiffCompareResult result;
    result.recordObjectType = c.recordType;
    result.lineKind = c.lineKind;
    result.lineObjectType = c.lineType;
    // The group is the same in all cases, yet it shows up in just one expected prefix: a user
    // attribute missing on one side is named by its group, while one that differs on both sides is
    // named by the record's type, as in "Environmental Variable ".
    result.group = "User-defined Attribute";
    result.status.mCompared = c.compared;
    result.status.mDifferent = c.different;
    result.status.mMissing = c.missing;
    result.status.mExists = { c.exists0, c.exists1 };
    auto filter = CreateExportFilter(c.recordType, c.packet);
    EXPECT_EQ(filter->Accept(result), c.accepted);
    if (c.accepted)
        EXPECT_EQ(filter->GetDifferencePrefix(result), c.prefix);
    // The view filter has to accept all these lines, including those the export filter drops: a
    // line left out of the file can still be shown.
    EXPECT_TRUE(CreateViewFilter(c.recordType)->Accept(result));
}

// The same line type reads differently by record type. Type 7 is "Receiver " under record 9, "Node
// - Mapped Rx Signal " under 6, and dropped under 39. A mapping under record 8 passes when one
// side lacks it but not when it merely changed. Type 39 under record 10 depends on the packet flag
// alone. A fixed line that was not compared passes even though it is not marked different. The
// spellings "Value Table " and "ValueTable " are both expected, each for its own record type.
INSTANTIATE_TEST_SUITE_P(Lines, FilterTest,
    ::testing::Values(
        FilterCase { "EqualFixedLine", 10, false, 0, -1, true, false, false, false, false, false, "" },
        FilterCase { "NotComparedFixedLine", 10, false, 0, -1, false, false, false, false, false, true, "Signal " },
        FilterCase { "ChangedMappingOfAMessage", 8, false, 2, 9, true, true, false, true, true, false, "" },
        FilterCase { "MappingOnlyInTheDatabase", 8, false, 2, 9, true, true, true, true, false, true, "Message - Signal " },
        FilterCase { "ChangedValueTableOfASignal", 10, false, 2, 22, true, true, false, true, true, true, "Value Table " },
        FilterCase { "ChangedNodeOfASignalIsNotExported", 10, false, 2, 6, true, true, false, true, true, false, "" },
        FilterCase { "ReceiverOnlyInTheReference", 9, false, 2, 7, true, true, true, false, true, true, "Receiver " },
        FilterCase { "ValueTableOfAMessageSignal", 9, false, 2, 22, true, true, true, false, true, true, "ValueTable " },
        FilterCase { "SubsignalOfAPacketSignal", 10, true, 2, 39, true, true, true, true, false, true, "Signal - Subsignal " },
        FilterCase { "SubsignalOfAPlainSignal", 10, false, 2, 39, true, true, true, true, false, false, "" },
        FilterCase { "MissingUserAttribute", 20, false, 1, -1, true, true, true, true, false, true, "User-defined Attribute " },
        FilterCase { "NetworkOfAVehicle", 0, false, 2, 1, true, true, true, true, false, true, "Vehicle - Network " },
        FilterCase { "EcuOfAVehicle", 0, false, 2, 13, true, true, true, false, true, true, "Vehicle - Control Unit (ECU) " },
        FilterCase { "NodeOfAVehicleIsNotExported", 0, false, 2, 6, true, true, true, true, false, false, "" },
        FilterCase { "NodeOfANetwork", 2, false, 2, 3, true, true, true, true, false, true, "Network - Node " },
        FilterCase { "NodeOfAnEcu", 4, false, 2, 5, true, true, true, true, false, true, "Control Unit - Node " },
        FilterCase { "ValueTableOfAnEcuIsNotExported", 4, false, 2, 22, true, true, true, true, false, false, "" },
        FilterCase { "RxSignalOfANode", 6, false, 2, 7, true, true, true, true, false, true, "Node - Mapped Rx Signal " },
        FilterCase { "TxMessageOfANode", 6, false, 2, 35, true, true, true, true, false, true, "Node - Tx Message " },
        FilterCase { "UnusedValueOfANode", 6, false, 2, 41, true, true, true, true, false, true, "Unused Value-Description " },
        FilterCase { "TxNodeOfANode", 6, false, 2, 42, true, true, true, true, false, true, "Tx-Node " },
        FilterCase { "MappedSignalOfANode", 6, false, 2, 44, true, true, true, true, false, true, "Mapped Rx/Tx Signal " },
        FilterCase { "ValueTableOfANodeIsNotExported", 6, false, 2, 22, true, true, true, true, false, false, "" },
        FilterCase { "TxNodeOfARxSignal", 7, false, 2, 42, true, true, true, true, false, true, "Tx-Node " },
        FilterCase { "ValueTableOfASubsignal", 39, false, 2, 22, true, true, true, true, false, true, "ValueTable " },
        FilterCase { "ReceiverOfASubsignalIsNotExported", 39, false, 2, 7, true, true, true, true, false, false, "" },
        FilterCase { "UnusedValueOfAnUnusedValue", 41, false, 2, 41, true, true, true, true, false, true, "Unused Value-Description " },
        FilterCase { "RxNodeOfAReceptionFromATxNode", 1030, false, 2, 43, true, true, true, true, false, true, "Rx-Node " },
        FilterCase { "ValueTableOfAReceptionFromATxNodeIsNotExported", 1030, false, 2, 22, true, true, true, true, false, false, "" },
        FilterCase { "DifferentUserAttribute", 20, false, 1, -1, true, true, false, true, true, true, "Environmental Variable " }),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// Compared with kReference, this side alone holds N3, M1 with S1, and S3 in M2. S2 is in both,
// with factor 0.5 here and 0.25 there, and only here does it have a comment, whose line break also
// exercises the cell writer. Changing a name or number here changes the expected content of
// several golden files.
constexpr char kDatabase[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "km" N2
BO_ 200 M2: 8 N2
 SG_ S2 : 0|16@1+ (0.5,0) [0|100] "" N1
 SG_ S3 : 16|8@1+ (1,0) [0|255] "" N1
CM_ SG_ 200 S2 "first
second";
)";
// The counterpart alone holds N4, M3 without signals, and S4 in M2. N1, N2, M2 and S2 are on both
// sides, so the exports see added, removed and changed objects from one pair of texts.
constexpr char kReference[] = R"(BU_: N1 N2 N4
BO_ 200 M2: 8 N2
 SG_ S2 : 0|16@1+ (0.25,0) [0|100] "" N1
 SG_ S4 : 24|8@1+ (1,0) [0|255] "" N1
BO_ 300 M3: 8 N4
)";

// Adds the golden-file steps to the comparison fixture, which supplies the documents, `whole` and
// `context`. A test must have opened and compared its documents before it calls ExpectGolden.
class ChangeIndexTest : public CompareFixture
{
protected:
    /// Extra tables holding one vehicle, "Car", of key 1.
    static testing::TestTableContent OneCar()
    {
        testing::TestTableContent content;
        content.vehicles = testing::OneCarVehicles();
        return content;
    }
    /// The file with the two database paths replaced by names that do not depend on the run.
    std::string Written(const std::string& path) const
    {
        std::string text = qor::testing::readFile(path);
        // The paths are read from the documents at the time of the call, so a test that renames a
        // document has to keep the new name until its file has been checked.
        for (const auto& [from, to] : { std::pair { database->GetPathName(), std::string("<database>") },
                 std::pair { reference->GetPathName(), std::string("<reference>") } }) {
            // Each search starts again from the beginning, which ends only because the placeholder
            // does not contain the path it replaces. The path must not be empty, since an empty
            // text is found at position 0 every time.
            for (auto at = text.find(from); at != std::string::npos; at = text.find(from))
                text.replace(at, from.size(), to);
        }
        return text;
    }
    /// Exports the line of the record and compares the file with the golden one.
    void ExpectGolden(const VSgbDiffDataRoot& record, const std::string& lineName, const std::string& golden,
        const std::string& separator = ";", VSgbDiffExportOptions options = {})
    {
        const std::string path = (qor::testing::scratchFolder() / (golden + ".csv")).string();
        // Type 0 means the export succeeded. A failure here does not stop the helper, so the
        // content comparison below still runs and reports as well.
        EXPECT_EQ(ExportChangeIndex(path, separator, record, LineOf(record, lineName), context, options).Type(), 0);
        const std::string expected = qor::testing::readFile(std::string(COMPARE_TEST_DATA) + "/" + golden);
        const std::string actual = Written(path);
        // On a mismatch the text is left in the working directory as actual-<golden>, with the
        // paths already replaced, so it can be compared directly with the golden file.
        if (actual != expected)
            qor::testing::writeFile(std::filesystem::current_path() / ("actual-" + golden), actual);
        EXPECT_EQ(actual, expected);
    }
};

TEST_F(ChangeIndexTest, MessagesOfBothDatabases)
{
    Open(kDatabase, kReference);
    whole = CompareWhole();
    ExpectGolden(*whole, "Messages", "messages.csv");
}

TEST_F(ChangeIndexTest, OneNodeWithItsMessages)
{
    Open(kDatabase, kReference);
    whole = CompareWhole();
    // A single object is exported through the record one level down: N1 is a line of the nodes'
    // record, whereas "Nodes" is a line of the database record.
    auto nodes = Drill(*whole, "Nodes");
    ExpectGolden(*nodes, "N1", "node_n1.csv");
}

TEST_F(ChangeIndexTest, AllNodesWithASeveralCharacterSeparator)
{
    Open(kDatabase, kReference);
    whole = CompareWhole();
    VSgbDiffExportOptions options;
    // Messages are part of a node export by default, so they are switched off to keep this file to
    // the nodes themselves.
    options.includeMessages = false;
    ExpectGolden(*whole, "Nodes", "nodes_bar.csv", " | ", options);
}

TEST_F(ChangeIndexTest, NodesWithoutCachedRecordsAreComparedOnDemand)
{
    Open(kDatabase, kReference);
    whole = CompareWhole();
    // Nothing below the database record is cached any more: the nodes are compared as they come.
    context.Clear();
    VSgbDiffExportOptions options;
    options.includeMessages = false;
    // The golden file is the one the cached export uses: what the cache holds may affect the work
    // done but not a byte of the output.
    ExpectGolden(*whole, "Nodes", "nodes_bar.csv", " | ", options);
    // The context was emptied above, so anything in it now was put there by the export's own
    // comparisons.
    EXPECT_GT(context.Size(), 0u);
}

TEST_F(ChangeIndexTest, SignalsOfBothDatabases)
{
    Open(kDatabase, kReference);
    whole = CompareWhole();
    ExpectGolden(*whole, "Signals", "signals.csv");
}

TEST_F(ChangeIndexTest, ANetworkExport)
{
    Open(kDatabase, kReference);
    whole = CompareWhole();
    auto networks = Drill(*whole, "Networks");
    ExpectGolden(*networks, "bus", "network.csv");
}

// The ECUs of both databases: the ECU of both with its node changes, each one-sided ECU by its side.
TEST_F(ChangeIndexTest, TheEcusOfBothDatabases)
{
    Open(kDatabase, kReference);
    whole = CompareWhole();
    ExpectGolden(*whole, "ECUs", "ecus.csv");
}

// One ECU of both databases, with the nodes it holds.
TEST_F(ChangeIndexTest, OneEcuWithItsNodes)
{
    Open(kDatabase, kReference);
    whole = CompareWhole();
    auto units = Drill(*whole, "ECUs");
    ExpectGolden(*units, "N1", "ecu_n1.csv");
}

TEST_F(ChangeIndexTest, AVehicleWithoutNetworksCountsNone)
{
    // The two sides are written under the same file name in different folders, because the network
    // is named after the file and would otherwise differ. The vehicle comes from the extra tables,
    // which here link it to no network.
    const auto open = [](const std::string& folder) {
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\n", folder + "/car.dbc");
        return OpenDocumentOverDbc(path, OneCar());
    };
    database = open("vdb");
    reference = open("vref");
    whole = CompareWhole();
    auto vehicles = Drill(*whole, "Vehicles");
    ExpectGolden(*vehicles, "Car", "vehicle.csv");
}

// A vehicle's record lists the networks and ECUs it holds and its links to them, each by its side.
TEST_F(ChangeIndexTest, AVehiclesRecordListsItsNetworksAndEcus)
{
    const auto open = [this](const std::string& folder, bool linked) {
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1 N2\n", folder + "/car.dbc");
        testing::TestTableContent content = OneCar();
        if (linked) {
            // The keys have to be known before the tables that refer to them can be filled, so the
            // file is read once for its keys and opened again below. The network's key has moved
            // on by then: if this reading gave 7, the document opened next has 8. Another load
            // between the two would break that step of one.
            std::map<std::string, DB_ID> ids = IdsOf(path);
            ++ids["net"]; // the provider numbers networks from one counter of the process
            VVehicleNetwork onNet;
            // The first key of a link is the vehicle, 1 as in OneCar, and the second is the object
            // it holds.
            onNet.first = testing::Key(1);
            onNet.second = testing::Key(ids.at("net"));
            content.vehicleNetworks = { onNet };
            VVehicleControlUnit unit;
            unit.first = testing::Key(1);
            unit.second = testing::Key(ids.at("ecu:N1"));
            content.vehicleEcus = { unit };
        }
        return OpenDocumentOverDbc(path, content);
    };
    database = open("vdb_linked", true);
    reference = open("vref_linked", false);
    whole = CompareWhole();
    auto vehicles = Drill(*whole, "Vehicles");
    auto car = Drill(*vehicles, "Car");
    // The lines are read through this pointer, so a missing record has to end the test here.
    ASSERT_NE(car, nullptr);
    std::vector<std::string> lines;
    // The whole list is compared, which fixes order and number as well: first the objects held,
    // then the links to them. N2 is in the file but has no link to the car, so it must not appear.
    for (std::size_t line = 0; line < car->GetLineCount(); ++line)
        lines.push_back(car->GetLineGroup(line) + ":" + car->GetLineName(line));
    // The reference's vehicle holds none of them.
    EXPECT_EQ(lines, (std::vector<std::string> { "Network:car", "ECU:N1", "Vehicle Network:car", "Vehicle ECU:N1" }));
}

// A network's export names each of its nodes whose link carries a changed value under the network:
// a relation definition retyped in memory to the network-node type stands in for one a file cannot declare.
TEST_F(ChangeIndexTest, ANetworkExportNamesTheNodeLinksWithChangedValues)
{
    // Both sides get the same text, so the only differences the comparison can find are those made
    // in memory below.
    const std::string body
        = std::string(kDatabase) + "BA_DEF_REL_ BU_SG_REL_ \"Weight\" INT 0 10;\nBA_DEF_DEF_REL_ \"Weight\" 0;\n";
    Open(body, body);
    // The number goes up with each document, giving the link of N2 the value 3 in the database and
    // 4 in the reference. Equal values would leave nothing to export.
    int number = 3;
    for (VSgbDatabaseDocument* document : { database.get(), reference.get() }) {
        VSgbDatabase& db = document->GetDatabase();
        VAttrDefAd* weight = db.FindAttrDef("Weight");
        ASSERT_NE(weight, nullptr);
        // The retyping must come before the value is created and before the comparison, as both
        // rely on the definition belonging to network-node links.
        weight->GetRow().objectType.value = 3;
        VNetworkNodeAd* link = nullptr;
        for (VNetworkNodeAd* candidate : db.GetNetworkNodeList())
            if (candidate->GetNodeAd().GetName() == "N2")
                link = candidate;
        ASSERT_NE(link, nullptr);
        VAttrValAd* value = nullptr;
        // The value is attached to the link by the link's own key and its two optional ids,
        // together with the key of the definition.
        const VValidationResultSet made = db.CreateDataAdImp(
            *link->GetDbID(), *weight->GetDbID(), number++, "", value, *link->GetOptID1(), *link->GetOptID2());
        ASSERT_EQ(made.Type(), 0) << made.GetAllHints();
    }
    // Compared only now, after both documents have been changed.
    whole = CompareWhole();
    auto networks = Drill(*whole, "Networks");
    ExpectGolden(*networks, "bus", "network_links.csv");
}

// The nodes' export writes the changed values of each node's own links under that node (its sending
// of M1, N2's reception of Lever) and the unused value description only one side holds.
TEST_F(ChangeIndexTest, TheNodesExportWritesEachNodesOwnLinksAndUnusedDescriptions)
{
    // The weights are 1 and 2 in the database and 3 and 4 in the reference. All four differ from
    // each other and from the default 0, so a value written under the wrong node or in the wrong
    // column shows in the golden file.
    const auto open = [this](const std::string& folder, int txWeight, int rxWeight, bool withEntry) {
        const std::string body = "BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ Lever : 0|8@1+ (1,0) [0|255] \"\" N2\n"
                                 "BA_DEF_REL_ BU_BO_REL_ \"TxWeight\" INT 0 10;\n"
                                 "BA_DEF_REL_ BU_SG_REL_ \"RxWeight\" INT 0 10;\n"
                                 "BA_DEF_DEF_REL_ \"TxWeight\" 0;\nBA_DEF_DEF_REL_ \"RxWeight\" 0;\n"
                                 "BA_REL_ \"TxWeight\" BU_BO_REL_ N1 100 "
            + std::to_string(txWeight) + ";\nBA_REL_ \"RxWeight\" BU_SG_REL_ N2 SG_ 100 Lever " + std::to_string(rxWeight)
            + ";\nVAL_ 100 Lever 0 \"park\" 1 \"drive\" ;\n";
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + body, folder + "/bus.dbc");
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        // The entry goes into the database side only, which makes it the description that one side
        // holds, while the VAL_ line is the same on both.
        if (withEntry)
            content.vtEntries = { LeverEntry(ids) };
        return OpenDocumentOverDbc(path, content);
    };
    database = open("links_db", 1, 2, true);
    reference = open("links_ref", 3, 4, false);
    whole = CompareWhole();
    VSgbDiffExportOptions options;
    options.includeMessages = false;
    ExpectGolden(*whole, "Nodes", "node_links.csv", ";", options);
}

// The packet signals of the exported messages follow in a section of their own, only when asked for and
// only between two documents that keep them.
TEST_F(ChangeIndexTest, PacketSignalsOfTheExportedMessagesHaveTheirOwnSection)
{
    Open(kDatabase, kReference);
    // S2 is in both databases and becomes a packet signal in each before the comparison runs. It
    // belongs to M2 and is received by N1, so both the export of all messages and that of N1 reach
    // it.
    for (VSgbDatabaseDocument* document : { database.get(), reference.get() })
        document->GetDatabase().FindSignal("S2")->GetRow().valuetype.Set(8, DBSTATUS_S_OK);
    whole = CompareWhole();
    auto nodes = Drill(*whole, "Nodes");
    const std::string databasePath = database->GetPathName();
    const std::string referencePath = reference->GetPathName();
    struct Case
    {
        const char* name;
        const char* databaseEnd;
        const char* referenceEnd;
        bool asked;
        bool section;
    };
    const Case cases[] = {
        { "two zod documents", ".zod", ".zod", true, true },
        { "a dbc reference", ".zod", "", true, false },
        { "not asked for", ".zod", ".zod", false, false },
    };
    // One comparison serves all the cases: only the path names and the option change between
    // exports, so whether the section appears is settled when the file is written. An empty ending
    // leaves the reference with the path it was opened under.
    for (const Case& c : cases) {
        database->SetPathName(databasePath + c.databaseEnd, false);
        reference->SetPathName(referencePath + c.referenceEnd, false);
        VSgbDiffExportOptions options;
        options.includePacketSignals = c.asked;
        // All messages, and the messages of a node.
        for (const auto& [record, line] : { std::pair { whole.get(), std::string("Messages") },
                 std::pair { nodes.get(), std::string("N1") } }) {
            SCOPED_TRACE(std::string(c.name) + " " + line);
            // All runs write to the same path, so a section left from an earlier run would be
            // noticed where none is expected.
            const std::string path = (qor::testing::scratchFolder() / "packets.csv").string();
            ASSERT_EQ(ExportChangeIndex(path, ";", *record, LineOf(*record, line), context, options).Type(), 0);
            const std::string text = qor::testing::readFile(path);
            // The leading line break and the closing separator tie the match to the first cell of
            // a row, so the same words elsewhere in a cell do not count.
            const auto messages = text.find("\r\nMessages and their Signals;");
            const auto packets = text.find("\r\nPacket signals;");
            ASSERT_NE(messages, std::string::npos) << text;
            EXPECT_EQ(packets != std::string::npos, c.section) << text;
            if (c.section)
                EXPECT_GT(packets, messages);
        }
    }
    database->SetPathName(databasePath, false);
    reference->SetPathName(referencePath, false);
}

// The packet signals' section lists a packet's members that only one side holds.
TEST_F(ChangeIndexTest, ThePacketSignalsSectionListsTheMembersOfOneSide)
{
    Open(kDatabase, kReference);
    // A fatal assertion inside the lambda leaves only the lambda, which is why the calls are
    // wrapped in ASSERT_NO_FATAL_FAILURE: without it the test would go on with a half-built
    // packet.
    const auto makePacket = [](VSgbDatabaseDocument& document, const char* member) {
        VSgbDatabase& db = document.GetDatabase();
        VSignalAd& packet = *db.FindSignal("S2");
        packet.GetRow().valuetype.Set(8, DBSTATUS_S_OK);
        VSignalSubsignalAd* created = nullptr;
        const VValidationResultSet made = db.CreateDataAdImp(packet, *db.FindSignal(member), 0, created);
        ASSERT_EQ(made.Type(), 0) << made.GetAllHints();
    };
    // S3 exists only in the database and S4 only in the reference, so S2 has one member on each
    // side that the other side lacks.
    ASSERT_NO_FATAL_FAILURE(makePacket(*database, "S3"));
    ASSERT_NO_FATAL_FAILURE(makePacket(*reference, "S4"));
    const std::string databasePath = database->GetPathName();
    const std::string referencePath = reference->GetPathName();
    database->SetPathName(databasePath + ".zod", false);
    reference->SetPathName(referencePath + ".zod", false);
    whole = CompareWhole();
    VSgbDiffExportOptions options;
    options.includePacketSignals = true;
    ExpectGolden(*whole, "Messages", "packet_members.csv", ";", options);
    // The paths are put back only after the golden comparison, because Written looks for the
    // current path, ending included, when it sets the placeholders.
    database->SetPathName(databasePath, false);
    reference->SetPathName(referencePath, false);
}

TEST_F(ChangeIndexTest, ALineOfAnotherKindWritesNothing)
{
    Open(kDatabase, kReference);
    whole = CompareWhole();
    VSgbDiffExportBuilder builder(";");
    // The refusal must come before anything is written: not even the two database rows at the top
    // may be left in the builder.
    EXPECT_FALSE(WriteChangeIndex(builder, *whole, LineOf(*whole, "Attribute Definitions"), context, {}));
    EXPECT_EQ(builder.Content(), "");
}

TEST_F(ChangeIndexTest, AFileThatCannotBeCreatedGives281WithItsPath)
{
    Open(kDatabase, kReference);
    whole = CompareWhole();
    // Neither folder above the file exists, so the file cannot be created.
    const std::string path = (qor::testing::scratchFolder() / "no" / "such" / "file.csv").string();
    const VValidationResultSet result = ExportChangeIndex(path, ";", *whole, LineOf(*whole, "Messages"), context, {});
    EXPECT_EQ(result.Type(), 281);
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(result.ValidationResult().Params().size(), 1u);
    EXPECT_EQ(result.ValidationResult().Params()[0], path);
}

TEST_F(ChangeIndexTest, AFailedSaveKeepsTheOldFileAndIsReported)
{
    Open(kDatabase, kReference);
    whole = CompareWhole();
    const std::string path = (qor::testing::scratchFolder() / "kept.csv").string();
    qor::testing::writeFile(path, "old");
    // Makes the save fail at its first file step, then at its second, and so on until a save gets
    // through. With a save of three steps, rounds 1 to 3 would fail and round 4 would succeed, its
    // fault lying beyond the last step. Each failed round has to report 281 and leave "old" in the
    // file, which also sets up the next round.
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        const VValidationResultSet result = ExportChangeIndex(path, ";", *whole, LineOf(*whole, "Messages"), context, {});
        // The step count is taken before the reset, and the reset comes before the file is read,
        // so no fault stays set for the code that follows.
        const int steps = platform::files::fault::steps();
        platform::files::fault::reset();
        if (result.Type() == 0) {
            EXPECT_NE(qor::testing::readFile(path), "old");
            // Success in the first round would mean that no failure had been tried at all.
            EXPECT_GT(step, 1);
            break;
        }
        EXPECT_EQ(result.Type(), 281);
        EXPECT_EQ(qor::testing::readFile(path), "old");
        // The loop has no other limit, so this ends the test if saves still fail at round 20.
        ASSERT_LT(step, 20) << steps;
    }
}

} // namespace
} // namespace editor
