// The XML file of a network read from a DBC file: the golden file byte for byte, escaping of texts,
// empty comments, stored values equal to their default, and what the document's export does with the
// file it is given.
#include "editor/viewdata/network_xml.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "editor/utilities/filename_util.h"

#include "platform/files/atomic_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace editor {
namespace {

using testing::DatabaseFixture;

// The values are chosen for the cases below. Speed stores a cycle time of 20 and Pedal stores 100,
// which is also the default. Scale is stored for Pressure only, so the other signals fall back to
// 1. The first comment holds characters XML has to escape, the second holds quotes, and Speed has
// no comment at all. The golden file depends on this body, so a change here needs a new golden
// file.
constexpr char kNetworkBody[] = R"(BU_: Engine Brake Dash
VAL_TABLE_ Levels 2 "high" 1 "mid" 0 "low" ;
BO_ 100 Speed: 8 Engine
 SG_ WheelSpeed : 0|16@1+ (0.1,0) [0|6553.5] "km/h" Brake,Dash
 SG_ Level : 16|2@1+ (1,0) [0|3] "" Dash
BO_ 200 Pedal: 2 Brake
 SG_ Pressure : 0|8@1+ (1,0) [0|255] "bar" Engine
CM_ BO_ 200 "a<b&c";
CM_ SG_ 100 WheelSpeed "speed of the \"front\" wheel";
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
BA_DEF_ SG_ "Scale" INT 0 100;
BA_DEF_DEF_ "GenMsgCycleTime" 100;
BA_DEF_DEF_ "Scale" 1;
BA_ "GenMsgCycleTime" BO_ 100 20;
BA_ "GenMsgCycleTime" BO_ 200 100;
BA_ "Scale" SG_ 200 Pressure 4;
VAL_ 100 Level 2 "high" 1 "mid" 0 "low" ;
)";

// Opens the body once per test and builds the XML in memory. Only the export test goes through the
// file dialog and the installed writer.
class NetworkXmlTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kNetworkBody, "network.dbc");
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OpenReadOnly(path, false));
        // The tests work on the first network and the menu command needs exactly one, so more or
        // fewer ends the test here.
        ASSERT_EQ(document->GetDatabase().GetNetworkList().size(), 1U);
        network = *document->GetDatabase().GetNetworkList().begin();
    }
    void TearDown() override
    {
        // Both handlers are global, and the dialog handlers capture locals of a test, so they must
        // not outlive it. The document goes before the base is torn down, as it was opened on top
        // of the base's set-up.
        SetFileDialogHandler({});
        SetNetworkXmlWriter({});
        document.reset();
        DatabaseFixture::TearDown();
    }
    // Builds the text anew at each call, so changes a test makes to the database beforehand show
    // up in it.
    std::string Xml()
    {
        std::string text;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string does not allow.
        EXPECT_TRUE(BuildNetworkXml(*document, *network, text));
        return text;
    }

    std::string path;
    std::unique_ptr<VSgbDatabaseDocument> document;
    VNetworkAd* network = nullptr;
};

TEST_F(NetworkXmlTest, MatchesTheGoldenFile)
{
    std::string text = Xml();
    // The provider numbers the network anew at every opening: the golden file holds 0 there.
    const std::string head = "<Network DB_ID=\"";
    const auto id = text.find(head);
    ASSERT_NE(id, std::string::npos);
    // The number runs from the end of head to the next quote, so DB_ID="12" becomes DB_ID="0".
    // Only the network's id is replaced; the ids of the other elements have to match the golden
    // file.
    const auto idEnd = text.find('"', id + head.size());
    text.replace(id + head.size(), idEnd - id - head.size(), "0");
    // What was written stays beside the test's files for a look when it differs.
    qor::testing::writeFile(qor::testing::scratchFolder() / "network.xml", text);
    EXPECT_EQ(text, qor::testing::readFile(std::filesystem::path(EXPORTS_TEST_DATA) / "network.xml"));
}

TEST_F(NetworkXmlTest, StartsWithTheDeclarationAndAnEmptyLine)
{
    const std::string text = Xml();
    // rfind with position 0 tests for a prefix, and the lines end in CR LF whatever the platform.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n\r\n<Network DB_ID=\"", 0), 0U)
        << text.substr(0, 120);
    // "</Network>" has 10 characters and the line end 2, which makes the 12 compared.
    EXPECT_EQ(text.substr(text.size() - 12), "</Network>\r\n");
}

TEST_F(NetworkXmlTest, TextsAreEscapedAndEmptyCommentsWritten)
{
    const std::string text = Xml();
    EXPECT_NE(text.find("a&lt;b&amp;c"), std::string::npos);
    // The DBC file writes a quote inside a text as \", the reader turns it into a plain quote, and
    // the XML writes &quot;.
    EXPECT_NE(text.find("speed of the &quot;front&quot; wheel"), std::string::npos);
    // An object without a comment still gets its element, so a reader of the file finds it in
    // place.
    EXPECT_NE(text.find("<Comment></Comment>"), std::string::npos);
    EXPECT_EQ(text.find("a<b"), std::string::npos);
}

// The numbers of a signal as the file gave them, however many digits (the lists show the factor in
// six).
TEST_F(NetworkXmlTest, ASignalsNumbersKeepEveryDigitOfTheFile)
{
    // Six digits would turn the offset into -0.3 and the maximum into 160. A double can need 17
    // significant digits to be read back unchanged, as -0.30000000000000004 does.
    const std::string body = "BU_: A B\nBO_ 1 M: 8 A\n"
                             " SG_ Fine : 0|16@1- (0.0048828125,-0.30000000000000004) [-160.0048828125|159.99999999999997] \"\" B\n";
    const std::string fine = testing::WriteDbc(std::string(testing::kHeader) + body, "fine.dbc");
    VSgbDatabaseDocument other;
    ASSERT_TRUE(other.OpenReadOnly(fine, false));
    std::string text;
    // The first star gives the list's entry, a pointer, and the second the network itself.
    ASSERT_TRUE(BuildNetworkXml(other, **other.GetDatabase().GetNetworkList().begin(), text));
    for (const char* element : { "<Factor>0.0048828125</Factor>", "<Offset>-0.30000000000000004</Offset>",
             "<Minimum>-160.0048828125</Minimum>", "<Maximum>159.99999999999997</Maximum>" })
        EXPECT_NE(text.find(element), std::string::npos) << element << "\n" << text;
}

TEST_F(NetworkXmlTest, StoredDefaultSaysNoAndAMissingValueSaysYes)
{
    const std::string text = Xml();
    // Pedal stores 100, the definition's default: not the default used.
    const auto pedal = text.find("<Name>Pedal</Name>");
    ASSERT_NE(pedal, std::string::npos);
    // The search starts at Pedal's name, so a value written before that message cannot be taken
    // for its own.
    const auto cycle = text.find("<Value>100</Value>", pedal);
    ASSERT_NE(cycle, std::string::npos);
    const auto used = text.find("<DefaultUsed>", cycle);
    // The 17 characters are the opening tag with 13, "No" with 2 and "</" with 2.
    EXPECT_EQ(text.substr(used, 17), "<DefaultUsed>No</") << text.substr(cycle, 80);
    // Objects without a stored value write the default and say so, such as WheelSpeed for Scale.
    EXPECT_NE(text.find("<DefaultUsed>Yes</DefaultUsed>"), std::string::npos);
}

// The members of the network's node groups come first, each as a node of its own.
TEST_F(NetworkXmlTest, TheNodesOfTheNetworksNodeGroupsComeFirst)
{
    VSgbDatabase& database = document->GetDatabase();
    auto* group = new VNodeGroupAd(nullptr, database);
    database.GetNodeGroupList().AddDataAd(*group);
    VNodeAd* dash = database.FindNode("Dash");
    ASSERT_NE(dash, nullptr);
    // The writer reaches Dash in two steps, from the network to the group and from the group to
    // the node, so both relations have to be in the database's lists.
    database.GetNodeGroupNodeList().AddDataAd(*new VNodeGroupNodeAd(nullptr, *group, *dash, database));
    database.GetNetworkNodeGroupList().AddDataAd(*new VNetworkNodeGroupAd(nullptr, *network, *group, database));
    const std::string text = Xml();
    const std::string member = "  <Node DB_ID=\"" + std::to_string(dash->GetDbID()->id) + "\">\r\n    <Name>Dash</Name>\r\n";
    const auto first = text.find(member);
    ASSERT_NE(first, std::string::npos) << text;
    // Engine is the first node in the file, so only the group can put Dash before it.
    EXPECT_LT(first, text.find("<Name>Engine</Name>"));
    // The second search starts behind the first hit. Dash has to appear once for the group and
    // once as a node of the network.
    EXPECT_NE(text.find(member, first + member.size()), std::string::npos) << "and again as a node of the network";
}

// A node of the network writes the attributes of its network link, then its own, each block one
// step in from the node.
TEST_F(NetworkXmlTest, ANodesLinkAttributesAndItsOwnSitInsideTheNode)
{
    VSgbDatabase& database = document->GetDatabase();
    // In the output, object type 3 lands among the attributes of the network link and type 6 among
    // the node's own. The value is used as the definition's default.
    const struct
    {
        const char* name;
        int objectType;
        double value;
    } definitions[] = { { "LinkDelay", 3, 7 }, { "NodeLevel", 6, 3 } };
    // Raised before each use, so the two definitions get the keys 9101 and 9102.
    DB_ID key = 9100;
    for (const auto& d : definitions) {
        VAttrDef row;
        row.dbId = testing::Key(++key);
        row.name.Set(d.name, DBSTATUS_S_OK);
        row.objectType = { d.objectType, DBSTATUS_S_OK };
        row.valueType = { 0, DBSTATUS_S_OK };
        row.minimum = { 0, DBSTATUS_S_OK };
        row.maximum = { 100, DBSTATUS_S_OK };
        row.defaultNumber = { d.value, DBSTATUS_S_OK };
        // Definitions alone are added and no values, so each node writes the defaults 7 and 3 with
        // DefaultUsed Yes.
        database.GetAttrDefList().AddDataAd(*new VAttrDefAd(row, nullptr, database));
    }
    const std::string text = Xml();
    for (const char* node : { "Engine", "Brake", "Dash" }) {
        SCOPED_TRACE(node);
        VNodeAd* found = database.FindNode(node);
        ASSERT_NE(found, nullptr);
        // One unbroken text from the node's tag to its second attribute, so order, indentation and
        // line ends are checked together. Anything written in between would make the search fail.
        const std::string expected = "  <Node DB_ID=\"" + std::to_string(found->GetDbID()->id) + "\">\r\n"
            + "    <Name>" + node + "</Name>\r\n"
            + "    <Attribute>\r\n      <Name>LinkDelay</Name>\r\n      <Value>7</Value>\r\n"
              "      <DefaultUsed>Yes</DefaultUsed>\r\n    </Attribute>\r\n"
            + "    <Attribute>\r\n      <Name>NodeLevel</Name>\r\n      <Value>3</Value>\r\n"
              "      <DefaultUsed>Yes</DefaultUsed>\r\n    </Attribute>\r\n";
        EXPECT_NE(text.find(expected), std::string::npos) << text;
    }
}

TEST_F(NetworkXmlTest, ExportWritesTheChosenFileAndReportsWhatFails)
{
    InstallNetworkXmlWriter();
    const auto target = qor::testing::scratchFolder() / "chosen.xml";
    std::string proposed;
    // Answers in place of the user: notes the path the document proposes, then picks the test's
    // own file. Returning true stands for OK, false for Cancel.
    SetFileDialogHandler([&](VSgbFileDialog& dialog) {
        proposed = dialog.path;
        dialog.path = target.string();
        return true;
    });
    EXPECT_TRUE(document->ExportNetworkToXml(*network));
    // Again with the dialog's choices remembered already: the file's rename is the last step.
    platform::files::fault::reset();
    EXPECT_TRUE(document->ExportNetworkToXml(*network));
    // The counter was reset just before this export, so it now holds the steps of exactly one
    // export, and its value is the number of the last one.
    const int lastStep = platform::files::fault::steps();
    EXPECT_EQ(std::filesystem::path(proposed).filename().string(), network->GetName() + ".xml");
    EXPECT_EQ(qor::testing::readFile(target), Xml());
    // An export that succeeds shows no message.
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());

    // A write that fails keeps the old file and says so.
    qor::testing::writeFile(target, "old");
    // Counting has to start again at zero, so that failAt counts from the beginning of the next
    // export and hits its last step. By then the new text has been written elsewhere, and only the
    // rename onto the old file is left to fail.
    platform::files::fault::reset();
    platform::files::fault::failAt(lastStep);
    EXPECT_FALSE(document->ExportNetworkToXml(*network));
    // Clears the planned failure, so that it cannot hit a later write.
    platform::files::fault::reset();
    EXPECT_EQ(qor::testing::readFile(target), "old");
    ASSERT_FALSE(ui.texts().empty());
    EXPECT_NE(ui.texts().back().find("XML file could not be opened"), std::string::npos) << ui.texts().back();

    // A folder that does not exist is reported the same way.
    SetFileDialogHandler([&](VSgbFileDialog& dialog) {
        dialog.path = (target.parent_path() / "missing" / "x.xml").string();
        return true;
    });
    // Messages pile up over the test, so the count is taken first and exactly one more is
    // expected.
    const std::size_t shown = ui.texts().size();
    EXPECT_FALSE(document->ExportNetworkToXml(*network));
    EXPECT_EQ(ui.texts().size(), shown + 1);

    // Cancel writes nothing.
    SetFileDialogHandler([](VSgbFileDialog&) { return false; });
    EXPECT_FALSE(document->ExportNetworkToXml(*network));
    EXPECT_EQ(qor::testing::readFile(target), "old");
}

TEST_F(NetworkXmlTest, TheMenuCommandNeedsExactlyOneNetwork)
{
    bool enabled = false;
    // The return value says that the command is known to the document; whether the menu item can
    // be used comes back in enabled.
    ASSERT_TRUE(document->OnUpdateDatabaseCommand(313, enabled));
    EXPECT_TRUE(enabled);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// Has no set-up of its own, because each test opens a small file written for its case.
class MultiplexXmlTest : public DatabaseFixture
{
};

TEST_F(MultiplexXmlTest, SignalsNameTheirSwitchAndValue)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader)
            + "BU_: N1 N2\nBO_ 100 Mux: 8 N1\n SG_ Sel M : 0|8@1+ (1,0) [0|255] \"\" N2\n"
              " SG_ Low m1 : 8|8@1+ (1,0) [0|255] \"\" N2\n SG_ High m200 : 8|8@1+ (1,0) [0|255] \"\" N2\n",
        "mux.dbc");
    VSgbDatabaseDocument document;
    ASSERT_TRUE(document.OpenReadOnly(path, true));
    std::string text;
    ASSERT_TRUE(BuildNetworkXml(document, **document.GetDatabase().GetNetworkList().begin(), text));
    // Returns the opening tag of the named signal. The name stands inside the element, so the
    // search goes back from it to the nearest "<Signal " and takes the text up to the line end.
    const auto signalLine = [&text](const std::string& name) {
        const auto at = text.find("<Name>" + name + "</Name>");
        const auto open = text.rfind("<Signal ", at);
        return text.substr(open, text.find('\r', open) - open);
    };
    EXPECT_NE(signalLine("Sel").find(" Multiplexer=\"true\">"), std::string::npos) << signalLine("Sel");
    EXPECT_NE(signalLine("Low").find(" MultiplexerSignal=\"Sel\" MultiplexerValue=\"1\">"), std::string::npos)
        << signalLine("Low");
    // 200 does not fit into a signed byte, where it would read -56, so this also checks that large
    // switch values come out whole.
    EXPECT_NE(signalLine("High").find(" MultiplexerValue=\"200\""), std::string::npos) << signalLine("High");
    // A signal selected by the switch must not be marked as a switch itself.
    EXPECT_EQ(signalLine("Low").find("Multiplexer=\"true\""), std::string::npos);
}

// A node's attributes sit inside its element, one level below its name.
TEST_F(MultiplexXmlTest, ANodesAttributesAreIndentedBelowTheNode)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader)
            + "BU_: N1 N2\nBO_ 100 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N2\n"
              "BA_DEF_ BU_ \"NodeLevel\" INT 0 9;\nBA_DEF_DEF_ \"NodeLevel\" 1;\nBA_ \"NodeLevel\" BU_ N1 3;\n",
        "node_attributes.dbc");
    VSgbDatabaseDocument document;
    ASSERT_TRUE(document.OpenReadOnly(path, true));
    std::string text;
    ASSERT_TRUE(BuildNetworkXml(document, **document.GetDatabase().GetNetworkList().begin(), text));
    const auto node = text.find("    <Name>N1</Name>\r\n");
    ASSERT_NE(node, std::string::npos) << text;
    // N1 stores 3 while the default is 1, so the stored value is written and DefaultUsed says No.
    const std::string expected = "    <Name>N1</Name>\r\n    <Attribute>\r\n      <Name>NodeLevel</Name>\r\n"
                                 "      <Value>3</Value>\r\n      <DefaultUsed>No</DefaultUsed>\r\n    </Attribute>\r\n";
    EXPECT_EQ(text.substr(node, expected.size()), expected);
}

// A sent message's own attributes and those of its sending sit one level below the message.
TEST_F(MultiplexXmlTest, ASentMessagesAttributesAreIndentedBelowTheMessage)
{
    // A BU_BO_REL_ attribute belongs to the pair of sending node and message, here N1 and message
    // 100. It is neither the node's nor the message's alone, so it has to appear where the message
    // is listed as sent.
    const std::string path = testing::WriteDbc(std::string(testing::kHeader)
            + "BU_: N1 N2\nBO_ 100 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N2\n"
              "BA_DEF_REL_ BU_BO_REL_ \"TxMode\" STRING ;\nBA_DEF_DEF_REL_ \"TxMode\" \"\";\n"
              "BA_REL_ \"TxMode\" BU_BO_REL_ N1 100 \"cyclic\";\n",
        "sent_attributes.dbc");
    VSgbDatabaseDocument document;
    ASSERT_TRUE(document.OpenReadOnly(path, true));
    std::string text;
    ASSERT_TRUE(BuildNetworkXml(document, **document.GetDatabase().GetNetworkList().begin(), text));
    const auto name = text.find("<Name>TxMode</Name>");
    ASSERT_NE(name, std::string::npos) << text;
    // Searching backwards from the attribute's name finds the nearest sent message opened before
    // it, the one that should enclose it.
    const auto open = text.rfind("<TxMessage ", name);
    ASSERT_NE(open, std::string::npos) << text;
    // Returns what stands between the start of the line and the given position, which is the
    // indentation when a tag opens the line.
    const auto indentOf = [&text](std::size_t at) {
        const auto start = text.rfind('\n', at) + 1;
        return text.substr(start, at - start);
    };
    const auto attribute = text.rfind("<Attribute>", name);
    ASSERT_NE(attribute, std::string::npos) << text;
    // Measured against the message's own indentation, two spaces more for the attribute and four
    // for its name, so the check holds at whatever depth the message stands.
    EXPECT_EQ(indentOf(attribute), indentOf(open) + "  ") << text;
    EXPECT_EQ(indentOf(name), indentOf(open) + "    ") << text;
}

} // namespace
} // namespace editor
