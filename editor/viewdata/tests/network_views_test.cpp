// The template's row over a network (icons, attribute and plug-in columns, cell edits) and the network
// views: protocol and baud-rate edits, the DBC caption, names, the network/node relation.
#include "editor/viewdata/network_views.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/data/attribute_ad.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/adapters/sigbase_automation.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "platform/com/bstr.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace editor {
namespace {

// The first, third and fourth definitions name no object kind, so they belong to the network: a
// whole number, a text and an enumeration. NodeLevel belongs to nodes and must not appear in a
// network's row. No BA_ line stores a value, so the tests first read the defaults 5, "nobody" and
// "On". The order of the definitions is the order of the attribute columns, so moving one of these
// lines shifts the column numbers the tests use.
constexpr char kNetworkBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ "NetLevel" INT 0 100;
BA_DEF_ "NetOwner" STRING ;
BA_DEF_ BU_ "NodeLevel" INT 0 9;
BA_DEF_ "NetMode" ENUM "Off","On";
BA_DEF_DEF_ "NetLevel" 5;
BA_DEF_DEF_ "NetMode" "On";
BA_DEF_DEF_ "NetOwner" "nobody";
BA_DEF_DEF_ "NodeLevel" 1;
)";

// Opens the body above as network.dbc for each test, so edits and undo steps of one test do not
// reach the next.
class NetworkViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        // The base has to be set up first, since OpenBody, db() and document come from it.
        ViewFixture::SetUp();
        OpenBody(kNetworkBody, "network.dbc");
        // front() on an empty list is undefined. A fatal failure in SetUp also keeps the test body
        // from running with a null network.
        ASSERT_FALSE(db().GetNetworkList().empty());
        network = db().GetNetworkList().front();
    }
    // Makes a new view over the same network at each call. Tests call it again after an undo to
    // read through a view that took no part in the edit. The list kind sets how many property
    // columns the view counts: 1 for kind 9, 3 for kind 10 and 4 for kind 30.
    std::unique_ptr<VSgbViewNetwork> View(int listKind = 30)
    {
        return std::make_unique<VSgbViewNetwork>(*network, *document, listKind);
    }

    // Borrowed from the opened database and dereferenced by View(), so it is usable only while the
    // document keeps that database.
    VNetworkAd* network = nullptr;
};

TEST_F(NetworkViewTest, IconsAndColumnRuns)
{
    auto view = View();
    EXPECT_EQ(view->GetIconIndex(false), 16);
    EXPECT_EQ(view->GetIconIndex(true), 17);
    EXPECT_EQ(view->GetPropertyColumnCount(), 4);
    EXPECT_EQ(View(10)->GetPropertyColumnCount(), 3);
    EXPECT_EQ(View(9)->GetPropertyColumnCount(), 1);
    for (int listKind : { 9, 10, 30 }) {
        SCOPED_TRACE(listKind);
        VSgbTextList texts;
        View(listKind)->GetPropertyTexts(texts, listKind);
        // Counts and texts have to agree for each kind, because the columns behind the property
        // columns are numbered from that count.
        EXPECT_EQ(texts.size(), static_cast<std::size_t>(View(listKind)->GetPropertyColumnCount()));
    }
    EXPECT_EQ(view->GetPlugInColumnCount(), 0);

    VSgbTextList nine;
    // Kind 9 yields no attribute values, while kind 10 yields one per network definition, here the
    // three defaults.
    view->GetAttributeValueTexts(nine, 9);
    EXPECT_TRUE(nine.empty());
    VSgbTextList ten;
    view->GetAttributeValueTexts(ten, 10);
    EXPECT_EQ(ten, (VSgbTextList { "5", "nobody", "On" }));

    // Property texts, then the attribute columns: column 4 is the first definition.
    VSgbTextList row;
    view->GetItemTexts(row, 30);
    // 4 property columns + 0 plug-in columns + 3 attributes = 7 texts.
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[0], view->GetAdName());
    EXPECT_EQ(view->GetColumnText(4), "5");
    EXPECT_EQ(view->GetColumnText(5), "nobody");
    // A whole-number attribute can be typed into its cell, while column 1, the protocol, cannot.
    EXPECT_TRUE(view->CanEditColumn(4));
    EXPECT_FALSE(view->CanEditColumn(1));
    // Enumerations are chosen from their texts, not typed.
    EXPECT_FALSE(view->CanEditColumn(6));
    VSgbTextList choices;
    // Column 6 less the 4 property columns is index 2, the third definition, NetMode. Its choices
    // come in the order of the definition.
    EXPECT_TRUE(view->GetColumnValueList(6, choices, false));
    EXPECT_EQ(choices, (VSgbTextList { "Off", "On" }));
    // The list starts with an entry to show that a column without choices answers false and leaves
    // the caller's list as it was.
    VSgbTextList none { "kept" };
    EXPECT_FALSE(view->GetColumnValueList(4, none, false));
    EXPECT_EQ(none, (VSgbTextList { "kept" }));

    // Property texts always come from list kind 30; beyond them the assertion.
    auto narrow = View(10);
    EXPECT_EQ(narrow->GetPropertyText(3), network->GetComment());
    EXPECT_THROW(narrow->GetPropertyText(4), VSgbAssertException);
}

/// "title width" of each column.
std::vector<std::string> TitlesAndWidths(const VSgbColumnTitles& titles)
{
    // Title and width are joined, as in "Comment 150", so that one comparison of vectors checks
    // titles, widths, order and number of columns.
    std::vector<std::string> texts;
    for (const VSgbColumnTitle& column : titles)
        texts.push_back(column.title + " " + std::to_string(column.width));
    return texts;
}

// The columns of a network row and of a network's node row, with their default widths, at each list
// kind: the fixed ones the kind shows, then one per definition of the row's object type.
TEST_F(NetworkViewTest, ColumnTitlesAndDefaultWidthsByListKind)
{
    VNetworkNodeAd* relation = db().GetNetworkNodeList().front();
    VSgbViewNetworkNode nodeRow(*relation, *document, 30);
    // The columns expected at one list kind, for the network's own row and for the row of a node
    // in the network.
    struct Case
    {
        int listKind;
        std::vector<std::string> network;
        std::vector<std::string> networkNode;
    };
    // Attribute columns appear only at kind 30, where the network's row has 4 + 3 = 7. The node
    // row stays at four even there: NodeLevel is defined for nodes, not for the relation between
    // network and node that this row shows.
    const Case cases[] = {
        { 9, { "Name 250" }, { "Node 250", "Network 250", "Address 55" } },
        { 10, { "Name 250", "Protocol 100", "Baud Rate 50" }, { "Node 250", "Network 250", "Address 55" } },
        { 30,
            { "Name 250", "Protocol 100", "Baud Rate 50", "Comment 150", "NetLevel 50", "NetOwner 100", "NetMode 100" },
            { "Node 250", "Network 250", "Address 55", "Comment 150" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listKind);
        VSgbColumnTitles titles;
        View(c.listKind)->GetColumnTitles(titles, c.listKind);
        EXPECT_EQ(TitlesAndWidths(titles), c.network);
        VSgbColumnTitles nodeTitles;
        // nodeRow was made once with kind 30 and still gives three columns for kinds 9 and 10, so
        // the titles follow the argument and not the kind given to the constructor.
        nodeRow.GetColumnTitles(nodeTitles, c.listKind);
        EXPECT_EQ(TitlesAndWidths(nodeTitles), c.networkNode);
    }
}

TEST_F(NetworkViewTest, AttributeEditsThroughTheRow)
{
    auto view = View();
    // Steps are counted against this number, so the test does not depend on what opening the
    // document leaves on the undo stack.
    const std::size_t before = UndoSteps();
    // The network has three definitions, so index 9 is past the end. The edit is refused with 282
    // and must leave no undo step behind.
    EXPECT_EQ(view->SetAttributeValueText(*network->GetDbID(), 9, "7", testing::Key(-1), testing::Key(-1), nullptr).Type(), 282);
    EXPECT_EQ(UndoSteps(), before);

    // Index 0 is NetLevel, and 42 lies inside its range of 0 to 100. Any type below 120 passes
    // here; the lines that follow show that the value was stored, in one undo step.
    ASSERT_LT(view->SetAttributeValueText(*network->GetDbID(), 0, "42", *network->GetOptID1(), *network->GetOptID2(), nullptr).Type(), 120);
    EXPECT_EQ(view->GetAttributeValueText(0), "42");
    EXPECT_EQ(UndoSteps(), before + 1);
    Undo();
    // No value was stored before the edit, so undoing it brings back the default, 5, read here
    // through a new view.
    EXPECT_EQ(View()->GetAttributeValueText(0), "5");
}

TEST_F(NetworkViewTest, ListsRefuseCellEditsAndTheBaseRefusesForeignDrops)
{
    auto view = View();
    auto other = View();
    const std::size_t before = UndoSteps();
    // Two property columns, the first attribute column and one far past the end are all refused
    // alike. Column 4 is refused although CanEditColumn(4) answers true: the value is written by
    // SetAttributeValueText, not by this call.
    for (unsigned column : { 0u, 1u, 4u, 99u })
        EXPECT_EQ(view->SetColumnText(column, "x", nullptr).Type(), 282);
    EXPECT_EQ(UndoSteps(), before);
    // A network dropped or pasted on a network: nobody overrides those overloads.
    EXPECT_EQ(view->Drop(*other, nullptr).Type(), 2);
    EXPECT_EQ(view->Paste(*other, nullptr).Type(), 2);
    EXPECT_EQ(view->InsertLink(*other, nullptr).Type(), 2);
    // The drop effect has to agree with the refused Drop, so that the cursor promises nothing the
    // drop would not do. Comparing two networks is allowed all the same.
    EXPECT_EQ(view->GetDropEffect(0, *other), DropNone);
    EXPECT_TRUE(view->CanCompare(*other));
}

TEST_F(NetworkViewTest, PlugInColumnsNobodyServesAndTheLastWriterWins)
{
    // The new column goes between the property columns and the attribute columns, so it takes
    // index 4.
    document->GetUserInfos().GetColumnManager(2)->AddPlugInColumn("Owner", false);
    auto view = View();
    EXPECT_EQ(view->GetPlugInColumnCount(), 1);
    // No handler is installed yet, so the cell falls back to this placeholder.
    EXPECT_EQ(view->GetColumnText(4), "<n.a.>");

    std::vector<std::string> seenNames;
    // Plays the plug-in's part for one cell: asks the argument for the column data interface,
    // notes which column is wanted and puts in the text. The assertion inside returns from the
    // lambda alone, which is why the lambda has to return void.
    const auto write = [&](platform::com::IUnknown* argument, const char16_t* text) {
        platform::com::ComPtr<ISigbasePlugInColumnData> cell;
        ASSERT_EQ(argument->QueryInterface(ISigbasePlugInColumnData::iid, cell.putVoid()), platform::com::S_OK);
        platform::com::BSTR name = nullptr;
        cell->get_ColumnName(&name);
        seenNames.push_back(platform::com::Utf8FromUtf16(platform::com::bstrView(name)));
        // The getter hands the string over to the caller, so it is freed here, after its text has
        // been copied into seenNames.
        platform::com::SysFreeString(name);
        platform::com::Bstr value { std::u16string_view(text) };
        cell->put_Text(value.get());
    };
    // The handler is global and captures locals of this test by reference. The earlier one is
    // therefore kept and put back before the test ends.
    const VSgbPlugInEventHandler previous = SetPlugInEventHandler([&](int kind, platform::com::IUnknown* argument) {
        ASSERT_EQ(kind, kEventGetColumnValue);
        write(argument, u"first");
        // Both writes go to the same cell during one event, so the second text replaces the first
        // and is the one the view returns.
        write(argument, u"second");
    });
    EXPECT_EQ(view->GetColumnText(4), "second");
    VSgbTextList texts;
    view->GetPlugInColumnTexts(texts, 30);
    EXPECT_EQ(texts, (VSgbTextList { "second" }));
    SetPlugInEventHandler(previous);
    // Every event adds two names, and the cell is read more than once, so only the first entry is
    // compared.
    EXPECT_EQ(seenNames.front(), "Owner");
    // The attribute columns move behind the plug-in column.
    EXPECT_EQ(view->GetColumnText(5), "5");
}

TEST_F(NetworkViewTest, ProtocolTexts)
{
    // The text typed, the code it has to store and the text shown for that code.
    struct Case
    {
        const char* text;
        int stored;
        const char* shown;
    };
    // "can fd" shows that case is ignored on input and that the listed spelling is shown
    // afterwards. An unknown text is not refused: it returns 0 and stores -1. The network is not
    // reset between rows, so each row also replaces the code the row before it stored.
    const Case cases[] = {
        { "can fd", 10, "CAN FD" },
        { "CAN", 0, "CAN" },
        { "LIN", 3, "LIN" },
        { "no such bus", -1, "Unspecified" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto view = View();
        EXPECT_EQ(view->SetProtocolText(c.text, nullptr).Type(), 0);
        EXPECT_EQ(network->GetProtocolType(), c.stored);
        EXPECT_EQ(view->GetProtocolText(), c.shown);
    }
    // A code outside -1 to 11 reads "Unspecified".
    VNetwork odd = network->GetRow();
    // GetRow gives a row that is changed here and put back with SetRow. That way the network gets
    // a code that no protocol text leads to.
    odd.protocol.Set(42, DBSTATUS_S_OK);
    network->SetRow(odd);
    EXPECT_EQ(View()->GetProtocolText(), "Unspecified");
    // "CAN" is code 0 even on a network of code 1, so it is a change.
    VNetwork row = network->GetRow();
    row.protocol.Set(1, DBSTATUS_S_OK);
    network->SetRow(row);
    auto view = View();
    // Code 1 reads "CAN" just as code 0 does. Comparing texts would take the edit below for no
    // change; one undo step shows that the codes are compared, 1 against 0.
    EXPECT_EQ(view->GetProtocolText(), "CAN");
    const std::size_t before = UndoSteps();
    EXPECT_EQ(view->SetProtocolText("CAN", nullptr).Type(), 0);
    EXPECT_EQ(network->GetProtocolType(), 0);
    EXPECT_EQ(UndoSteps(), before + 1);
}

TEST_F(NetworkViewTest, BaudRateTexts)
{
    auto view = View();
    // The permitted baud rates depend on the protocol, so it is settled first. The steps are
    // counted after it, so that this edit is not among them.
    ASSERT_EQ(view->SetProtocolText("CAN", nullptr).Type(), 0);
    const std::size_t before = UndoSteps();
    // a number with text behind it is no number: refused with the protocol's range, nothing stored
    const int kept = network->GetBaudrate();
    EXPECT_EQ(view->SetBaudrateText("500k", nullptr).Type(), 153);
    EXPECT_EQ(network->GetBaudrate(), kept);
    EXPECT_EQ(UndoSteps(), before);
    // Spaces around the number are ignored, unlike the letter in "500k".
    EXPECT_EQ(view->SetBaudrateText(" 500 ", nullptr).Type(), 0);
    EXPECT_EQ(network->GetBaudrate(), 500);
    EXPECT_EQ(view->GetBaudrateText(), "500");
    EXPECT_EQ(UndoSteps(), before + 1);

    // Too fast for CAN, so 500 stays. The type lies between 89 and 97, below the 120 that other
    // tests use as their limit; a type under 120 alone therefore does not prove that a value was
    // stored.
    const VValidationResultSet tooFast = view->SetBaudrateText("2000000", nullptr);
    EXPECT_GE(tooFast.Type(), 89);
    EXPECT_LE(tooFast.Type(), 97);
    EXPECT_EQ(network->GetBaudrate(), 500);
    EXPECT_EQ(UndoSteps(), before + 1);

    const VValidationResultSet noNumber = view->SetBaudrateText("fast", nullptr);
    // A text without digits is refused with a type of 120 or above, again without a step.
    EXPECT_GE(noNumber.Type(), 120);
    EXPECT_EQ(network->GetBaudrate(), 500);
    EXPECT_EQ(UndoSteps(), before + 1);

    // One undo has to take back the 500, which it could not do if a refused edit had left a step
    // on top.
    Undo();
    EXPECT_NE(network->GetBaudrate(), 500);
}

TEST_F(NetworkViewTest, DbcCaptionRule)
{
    auto view = View();
    ASSERT_TRUE(document->ProviderCanSave());
    // With ignoreNetworkNameForDBC still on, a DBC document that can be saved shows "*" in place
    // of the network's name.
    EXPECT_EQ(view->GetCaption(), "*");
    // rfind with position 0 tests for a prefix. The description carries the real name even while
    // the caption shows "*".
    EXPECT_EQ(view->GetDescription().rfind("Network: " + view->GetName(), 0), 0u);
    app.Settings().ignoreNetworkNameForDBC = false;
    // The same view answers differently once the setting is off, so the setting is read at each
    // call and not kept in the view.
    EXPECT_EQ(view->GetCaption(), view->GetName());
}

TEST_F(NetworkViewTest, RenamesAndComments)
{
    auto view = View();
    const std::string name = view->GetAdName();
    const std::size_t before = UndoSteps();
    // Setting the name it already has succeeds but counts as no change, so no undo step appears.
    EXPECT_EQ(view->SetName(name, true, nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), before);

    EXPECT_EQ(view->SetComment("Body bus", nullptr).Type(), 0);
    EXPECT_EQ(network->GetComment(), "Body bus");
    EXPECT_EQ(UndoSteps(), before + 1);
    Undo();
    EXPECT_EQ(network->GetComment(), "");

    // The lambda is called at once. It sets a comment, saves the document and returns the reopened
    // database, which this variable keeps alive while the comment is read from it.
    auto reopened = [&] {
        EXPECT_EQ(view->SetComment("Kept", nullptr).Type(), 0);
        return SaveAndReopen();
    }();
    EXPECT_EQ(reopened->GetNetworkList().front()->GetComment(), "Kept");
}

TEST_F(NetworkViewTest, ModifiableColumnsAndCopies)
{
    auto view = View();
    // A file keeps the name and the comment of its network, not its protocol or baud rate.
    struct Case
    {
        // The column asked about and the result type expected, where 0 means the column may be
        // changed.
        int column;
        int code;
    };
    // Column 9 lies past the seven columns of the row and still answers 0. The 205 is advice to
    // the caller only: ProtocolTexts sets the protocol on a document opened from the same body, so
    // the setter does not ask this check.
    for (const Case& c : { Case { 0, 0 }, Case { 1, 205 }, Case { 2, 205 }, Case { 3, 0 }, Case { 9, 0 } }) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(view->CheckModifiable(c.column).Type(), c.code);
    }
    EXPECT_FALSE(view->CanDelete(true));
    EXPECT_FALSE(view->CanCopy(true));
    EXPECT_TRUE(view->CanEdit(true));
    EXPECT_FALSE(view->IsCreatable());
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    // This document serves twice: as one opened for reading only, and as the target for the
    // searches below. Its file is called second.dbc so that its network gets another name.
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kNetworkBody, "second.dbc"), true));
    VSgbViewNetwork locked(*readOnly->GetDatabase().GetNetworkList().front(), *readOnly, 30);
    // The name may be changed in the writable document, so 204 comes from the document being
    // read-only and differs from the 205 for a column the file cannot keep.
    EXPECT_EQ(locked.CheckModifiable(0).Type(), 204);
    // A DBC target gives no counterpart at all.
    VDataAdRoot* counterpart = nullptr;
    EXPECT_FALSE(view->FindCounterpart(*readOnly, counterpart));
    EXPECT_EQ(counterpart, nullptr);
    // The network's name follows the file's: a network of that name is found, this one's is not.
    EXPECT_FALSE(view->FindInDatabase(*readOnly, counterpart));
    EXPECT_TRUE(locked.FindInDatabase(*readOnly, counterpart));
    // The search returns the target database's own object, not a copy.
    EXPECT_EQ(counterpart, readOnly->GetDatabase().GetNetworkList().front());
}

TEST_F(NetworkViewTest, ListsAreFilledThroughTheExplorer)
{
    auto view = View();
    testing::RecordingList list;
    view->FillListView(list, nullptr);
    ASSERT_NE(list.owner, nullptr);
    // The list gets a view object of its own over the same network, so it does not depend on the
    // view that filled it.
    EXPECT_NE(list.owner.get(), view.get());
    EXPECT_EQ(&list.owner->GetData(), network);
    // The order matters: the owner is set and the list cleared before anything is filled, and
    // drawing is on again only after the list was invalidated. The filling is at index 4, which
    // the OpenView tests rely on.
    EXPECT_EQ(list.calls, (std::vector<std::string> { "owner", "clear", "redraw off", "prepare", "fill network",
                              "invalidate", "redraw on" }));
    EXPECT_EQ(list.caption, view->GetDescription());

    // A list that shows a caption needs a frame to carry it, so filling it without one ends in the
    // assertion.
    list.hasFrame = false;
    EXPECT_THROW(view->FillListView(list, nullptr), VSgbAssertException);
    // A list that shows no caption is given none, with or without a frame.
    testing::RecordingList plain;
    plain.showsCaption = false;
    plain.hasFrame = false;
    EXPECT_NO_THROW(view->FillListView(plain, nullptr));
    EXPECT_EQ(plain.caption, "");

    testing::RecordingList updated;
    const VSgbUpdateHint hint(VSgbUpdateHint::Modified, *network, db());
    view->UpdateListView(updated, &hint);
    // An update passes the hint on and does nothing else: no new owner, no clearing, so the rows
    // already there stay.
    EXPECT_EQ(updated.calls, (std::vector<std::string> { "fill network with hint" }));
}

TEST_F(NetworkViewTest, CloneKeepsItsOwnDocumentReference)
{
    // No smart pointer holds this document, because the views count references to it. The count is
    // 0 until AddDocRef makes it 1, and the clone takes it to 2.
    auto* owned = new VSgbDatabaseDocument();
    ASSERT_TRUE(owned->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kNetworkBody, "owned.dbc")));
    auto view = std::make_unique<VSgbViewNetwork>(*owned->GetDatabase().GetNetworkList().front(), *owned, 10);
    view->AddDocRef();
    std::unique_ptr<VSgbViewDataRoot> clone = view->Clone();
    ASSERT_NE(dynamic_cast<VSgbViewNetwork*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->HasDocRef());
    // The view was made for kind 10, which has three columns, and the clone counts four, as kind
    // 30 does. A clone therefore does not take over the list kind.
    EXPECT_EQ(clone->GetPropertyColumnCount(), 4);
    view.reset();
    // With the first view gone only the clone's reference is left, 2 - 1 = 1.
    EXPECT_EQ(static_cast<VRefHandler&>(*owned).RefCount(), 1);
    // Gives up the last reference, so the document must not be used after this line.
    clone.reset();
}

TEST_F(NetworkViewTest, NetworkNodeRows)
{
    ASSERT_FALSE(db().GetNetworkNodeList().empty());
    VNetworkNodeAd* relation = db().GetNetworkNodeList().front();
    VSgbViewNetworkNode view(*relation, *document, 30);
    EXPECT_EQ(view.GetIconIndex(false), 6);
    EXPECT_EQ(view.GetPropertyColumnCount(), 4);
    // Set on the node itself, not through the row: the row shows its node's address. 26 is 0x1A,
    // so the two formats below give clearly different texts.
    ASSERT_EQ(relation->GetNodeAd().SetAddress(26).Type(), 0);
    // The number format is global, so it is kept here and put back once the texts were read.
    const int format = GetNumberFormat();
    SetNumberFormat(2);
    // Format 2 writes hexadecimal with its prefix, format 0 plain decimal.
    EXPECT_EQ(view.GetNodeIdText(), "0x1A");
    SetNumberFormat(0);
    EXPECT_EQ(view.GetNodeIdText(), "26");
    SetNumberFormat(format);
    VSgbTextList texts;
    view.GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], relation->GetNodeAd().GetName());
    EXPECT_EQ(texts[1], view.GetNetworkName());
    EXPECT_EQ(view.CheckModifiable(0).Type(), 205);
    EXPECT_EQ(view.CheckModifiable(1).Type(), 205);
    // the file has no address attribute: the address would be lost by the next save, so it is
    // not typed here, as not in the node's own list
    ASSERT_FALSE(db().CanWriteNodeAddress());
    EXPECT_EQ(view.CheckModifiable(2).Type(), 205);
    // The address is column 2 in this row but column 1 in the node's own view, and both have to
    // give the same answer.
    EXPECT_EQ(VSgbViewNode(relation->GetNodeAd(), *document, 30).CheckModifiable(1).Type(), 205);
    // The node's comment can be kept by the file, so its column stays open to edits.
    EXPECT_EQ(view.CheckModifiable(3).Type(), 0);
    // The overload with an argument refuses for the row itself, while the one without, asked
    // below, passes the question to the node's view.
    EXPECT_FALSE(view.CanEdit(true));
    EXPECT_FALSE(view.CanDelete(true));
    // The node's view answers for the relation.
    EXPECT_TRUE(view.CanEdit());
    // Without a node view the relation refuses what its member would answer.
    const VSgbViewCreator<VNodeAd> previous
        = SetNodeViewCreator([](VSgbDatabaseDocument&, VNodeAd&, int) -> VSgbViewPtr { return nullptr; });
    EXPECT_FALSE(view.CanEdit());
    // Drop takes the same way through the node's view and is refused with 280 when there is none.
    EXPECT_EQ(view.Drop(view, nullptr).Type(), 280);
    // The creator is global too; left in place, it would deprive later tests of their node views.
    SetNodeViewCreator(previous);
}

// Editing the member of a network's node row opens the node's own properties, where its view can
// edit them; without a node view nothing opens.
TEST_F(NetworkViewTest, ANetworkNodeRowEditsItsNodesProperties)
{
    ASSERT_FALSE(db().GetNetworkNodeList().empty());
    VNetworkNodeAd* relation = db().GetNetworkNodeList().front();
    VSgbViewNetworkNode view(*relation, *document, 30);
    // A node view that answers CanEdit as told and, instead of opening a dialog, notes the node
    // whose properties were asked for.
    struct RecordingNodeView : VSgbViewNode
    {
        // The list is held by reference, so it must outlive the view. The view itself may be gone
        // by the time the list is read.
        RecordingNodeView(VNodeAd& node, VSgbDatabaseDocument& doc, bool editable, std::vector<std::string>& edited)
            : VSgbViewNode(node, doc, 30)
            , mEditable(editable)
            , mEdited(edited)
        {
        }
        bool CanEdit() override { return mEditable; }
        void EditProperties() override { mEdited.push_back(GetAdName()); }
        bool mEditable;
        std::vector<std::string>& mEdited;
    };
    struct Case
    {
        // viewMade false makes the creator return null, and opened is how often the properties
        // have to be asked for.
        const char* name;
        bool viewMade;
        bool editable;
        std::size_t opened;
    };
    for (const Case& c : { Case { "editable", true, true, 1 }, Case { "not editable", true, false, 0 },
             Case { "no view", false, true, 0 } }) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> edited;
        // The creator refers to locals of this pass, so it is replaced again straight after
        // EditMember, before they go out of scope.
        const VSgbViewCreator<VNodeAd> previous
            = SetNodeViewCreator([&](VSgbDatabaseDocument& doc, VNodeAd& node, int) -> VSgbViewPtr {
                  if (!c.viewMade)
                      return nullptr;
                  return std::make_unique<RecordingNodeView>(node, doc, c.editable, edited);
              });
        // The row was made before the creator was exchanged and still uses the new one, so it asks
        // for the node's view when it needs it.
        view.EditMember();
        SetNodeViewCreator(previous);
        // Builds a vector of c.opened copies of the node's name: one entry for 1, an empty vector
        // for 0.
        EXPECT_EQ(edited, std::vector<std::string>(c.opened, relation->GetNodeAd().GetName()));
    }
}

TEST_F(NetworkViewTest, ANetworkNodeRowEditsTheNodesAddressAndComment)
{
    // A relation is looked up by the ids of its two ends, the network first and then the node.
    VNetworkNodeAd* relation = db().FindNetworkNode(*network->GetDbID(), *db().FindNode("N2")->GetDbID());
    ASSERT_NE(relation, nullptr);
    VSgbViewNetworkNode view(*relation, *document, 30);
    const int format = GetNumberFormat();
    SetNumberFormat(2);
    const std::size_t steps = UndoSteps();
    // Under format 2 the text is read as hexadecimal even without a prefix: 1F is 1 * 16 + 15 =
    // 31. The setter takes it although CheckModifiable answers 205 for this column.
    EXPECT_EQ(view.SetNodeIdText("1F", nullptr).Type(), 0);
    EXPECT_EQ(view.SetNodeComment("Body node", nullptr).Type(), 0);
    SetNumberFormat(format);
    EXPECT_EQ(UndoSteps(), steps + 2);
    EXPECT_EQ(relation->GetNodeAd().GetAddress(), 31);
    EXPECT_EQ(relation->GetNodeAd().GetComment(), "Body node");
    {
        // The block drops the reopened database before the undo steps below. Only the comment is
        // compared, since a file without the address attribute cannot keep the address.
        std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
        VNodeAd* saved = reopened->FindNode("N2");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->GetComment(), "Body node");
    }
    // A refused address changes nothing and makes no step.
    EXPECT_EQ(view.SetNodeIdText("-3", nullptr).Type(), 151);
    EXPECT_EQ(UndoSteps(), steps + 2);
    // Undo goes backwards: the comment edit came last and goes first, with the address still 31.
    // The second undo then restores 0.
    Undo();
    EXPECT_EQ(relation->GetNodeAd().GetComment(), "");
    EXPECT_EQ(relation->GetNodeAd().GetAddress(), 31);
    Undo();
    EXPECT_EQ(relation->GetNodeAd().GetAddress(), 0);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

/// A tree that records its sorts.
class RecordingTree : public VSgbExplorerTree
{
public:
    void SortChildren(void*) override { ++plainSorts; }
    // Keeps the comparison function instead of sorting with it, so that the test can call it on
    // pairs of its own choosing.
    void SortChildren(void*, int (*compare)(const VSgbViewDataRoot&, const VSgbViewDataRoot&)) override
    {
        ++orderedSorts;
        lastCompare = compare;
    }
    int plainSorts = 0;
    int orderedSorts = 0;
    // Null until the first ordered sort, which the test checks before calling it.
    int (*lastCompare)(const VSgbViewDataRoot&, const VSgbViewDataRoot&) = nullptr;
};

using testing::RecordingHost;

TEST_F(NetworkViewTest, TreeChildrenAreSortedUnlessTheHintOnlyDeletes)
{
    auto view = View();
    RecordingTree tree;
    // Without a hint the children are sorted, through the overload that takes a comparison.
    view->SortTreeChildren(tree, nullptr, nullptr);
    EXPECT_EQ(tree.orderedSorts, 1);
    ASSERT_NE(tree.lastCompare, nullptr);

    const VSgbUpdateHint modified(VSgbUpdateHint::Modified, *network, db());
    view->SortTreeChildren(tree, nullptr, &modified);
    EXPECT_EQ(tree.orderedSorts, 2);
    const VSgbUpdateHint deleted(VSgbUpdateHint::Deleted, *db().GetSignalList().front(), db());
    // Deleting an object can also list others as modified, and those would call for a sort. The
    // count is therefore compared only when the hint lists no modified or created object; it then
    // stays at 2.
    if (deleted.GetModifiedObjects().empty() && deleted.GetCreatedObjects().empty()) {
        view->SortTreeChildren(tree, nullptr, &deleted);
        EXPECT_EQ(tree.orderedSorts, 2);
    }

    // Network nodes come after the branches, whatever their names.
    VSgbViewNetworkNode node(*db().GetNetworkNodeList().front(), *document, 30);
    EXPECT_LT(tree.lastCompare(*view, *view), 1);
    // A positive result puts the first argument behind the second. Swapping the arguments has to
    // turn the sign, or a sort would get contradictory answers.
    EXPECT_GT(tree.lastCompare(*view, node), 0);
    EXPECT_LT(tree.lastCompare(node, *view), 0);

    // The sent messages' branch first, then the sent signals' branch, the node groups, then the network
    // nodes.
    VSgbViewNetworkTxMessages messages(*network->GetTxMessagesAd(), *network, *document);
    VSgbViewNetworkTxSignals signals(*network->GetTxSignalsAd(), *network, *document);
    // These objects count references and are not added to the database's lists, so the test takes
    // one reference to each and gives it back at the end.
    auto* group = new VNodeGroupAd(nullptr, db());
    group->AddRef();
    auto* link = new VNetworkNodeGroupAd(nullptr, *network, *group, db());
    link->AddRef();
    // a network node whose name sorts after the network's own
    auto* zulu = new VNodeAd(nullptr, db());
    zulu->AddRef();
    ASSERT_LT(zulu->SetName("Zulu").Type(), 120);
    auto* zuluLink = new VNetworkNodeAd(nullptr, *network, *zulu, db());
    zuluLink->AddRef();
    {
        // The views in this block refer to the objects made above, so they have to be gone before
        // those are released.
        VSgbViewNetworkNodeGroup groupRow(*link, *document, 30);
        VSgbViewNetworkNode zuluRow(*zuluLink, *document, 30);
        // By name alone Zulu would come after the network. It is expected before it, which shows
        // that the kind of row decides first.
        ASSERT_GT(strcasecmp(zuluRow.GetName().c_str(), view->GetName().c_str()), 0);
        const std::vector<const VSgbViewDataRoot*> ordered { &messages, &signals, &groupRow, &node, &zuluRow,
            view.get() };
        // All pairs are compared in both directions, 6 * 6 less the 6 of a row with itself, so 30
        // checks. Testing neighbours only would not show that the order holds across several
        // kinds.
        for (std::size_t i = 0; i < ordered.size(); ++i)
            for (std::size_t j = 0; j < ordered.size(); ++j) {
                SCOPED_TRACE(std::to_string(i) + " against " + std::to_string(j));
                const int order = tree.lastCompare(*ordered[i], *ordered[j]);
                if (i < j)
                    EXPECT_LT(order, 0);
                else if (i > j)
                    EXPECT_GT(order, 0);
            }
    }
    // The links go first, since each refers to the node or group released after it.
    zuluLink->Release();
    zulu->Release();
    link->Release();
    group->Release();
}

TEST_F(NetworkViewTest, OpenViewTitlesAndFillsTheNewList)
{
    auto view = View();
    EXPECT_TRUE(view->CanOpenView());
    // No explorer host is installed yet, and opening a window without one ends in the assertion.
    EXPECT_THROW(view->OpenView(), VSgbAssertException);
    RecordingHost host;
    // The host is global and this one lives on the stack, so the earlier one is put back before
    // the test ends.
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    VSgbExplorerList* opened = view->OpenView();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(host.lists.back()->title, "Nodes from the network '" + view->GetAdName() + "'");
    EXPECT_EQ(host.lists.back()->calls.at(4), "fill network");
    // A host that opens no window is an ordinary outcome: the caller gets null and no assertion.
    host.opens = false;
    EXPECT_EQ(view->OpenView(), nullptr);
    SetExplorerHost(previous);
}

TEST_F(NetworkViewTest, StatusImagesAndAttributeValueDeletes)
{
    auto view = View();
    const int image = view->GetStatusIconIndex(nullptr);
    // The low twelve bits have to stay clear, so whatever the status contributes lies from bit 12
    // upward.
    EXPECT_EQ(image & 0x0FFF, 0);
    EXPECT_EQ(image, network->Validate(db()).ValidationResult().GetStatusIconIndex());

    ASSERT_LT(view->SetAttributeValueText(*network->GetDbID(), 0, "33", *network->GetOptID1(), *network->GetOptID2(), nullptr).Type(), 120);
    ASSERT_EQ(view->GetAttributeValueText(0), "33");
    VAttrDefAd* level = db().FindAttrDef("NetLevel");
    ASSERT_NE(level, nullptr);
    const std::size_t steps = UndoSteps();
    // Deleting removes the stored 33, not the definition, so the cell falls back to the default 5.
    // It is one undo step that brings the 33 back.
    view->DeleteAttributeValue(*level, nullptr);
    EXPECT_EQ(view->GetAttributeValueText(0), "5");
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_EQ(View()->GetAttributeValueText(0), "33");
}

// A network node row is found in another document by its network's and its node's names; its window
// lists the node's signals under the node's columns.
TEST_F(NetworkViewTest, ANetworkNodeRowIsFoundByItsNetworkAndNodeNames)
{
    VNetworkNodeAd* relation = nullptr;
    // Searches by name, so the test does not depend on the order in which the relations were read.
    for (VNetworkNodeAd* row : db().GetNetworkNodeList())
        if (row->GetNodeAd().GetName() == "N2")
            relation = row;
    ASSERT_NE(relation, nullptr);
    VSgbViewNetworkNode view(*relation, *document, 30);
    EXPECT_EQ(view.GetDescription(), "Network Node: N2 [" + network->GetName() + "]");
    // The same file name in other folders: a DBC network is named after its file.
    struct Case
    {
        // The folder keeps the two target files apart, nodes is the target's node list, and found
        // tells whether N2 is among them.
        const char* folder;
        const char* nodes;
        bool found;
    };
    for (const Case& c : { Case { "same_nodes", "BU_: N1 N2\n", true }, Case { "other_nodes", "BU_: N1\n", false } }) {
        SCOPED_TRACE(c.folder);
        const auto folder = qor::testing::scratchFolder() / c.folder;
        std::filesystem::create_directories(folder);
        const std::string targetPath = (folder / "network.dbc").string();
        qor::testing::writeFile(targetPath, std::string(testing::kHeader) + c.nodes);
        VSgbDatabaseDocument target;
        ASSERT_TRUE(target.OnOpenDocument(targetPath));
        // The network has to exist in both targets, so that in the second case the search can fail
        // only for want of the node.
        ASSERT_NE(target.GetDatabase().FindNetwork(network->GetName()), nullptr);
        // Starts as a non-null marker, never dereferenced, so that null afterwards proves that the
        // search cleared it.
        VDataAdRoot* found = reinterpret_cast<VDataAdRoot*>(1);
        EXPECT_EQ(view.FindInDatabase(target, found), c.found);
        if (c.found) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(static_cast<VNetworkNodeAd*>(found)->GetNodeAd().GetName(), "N2");
        } else {
            EXPECT_EQ(found, nullptr);
            VSgbComposedCommand command(TheCommandManager());
            VDataAdRoot* created = reinterpret_cast<VDataAdRoot*>(1);
            // The relation cannot be created either while the target has no node N2. The result is
            // 120 or above and the marker is cleared again.
            EXPECT_GE(view.CreateInDatabase(target, command, created).Type(), 120);
            EXPECT_EQ(created, nullptr);
        }
    }
    VSgbColumnTitles titles;
    view.GetAllColumnTitles(titles);
    VSgbColumnTitles nodeTitles;
    VSgbViewNode(relation->GetNodeAd(), *document, 30).GetAllColumnTitles(nodeTitles);
    ASSERT_FALSE(titles.empty());
    // The sizes must match before the loop indexes both lists by the same number.
    ASSERT_EQ(titles.size(), nodeTitles.size());
    for (std::size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(titles[i].title, nodeTitles[i].title) << i;
    RecordingHost host;
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    ASSERT_NE(view.OpenView(), nullptr);
    EXPECT_EQ(host.lists.back()->title, "Signals from network node 'N2'");
    EXPECT_EQ(host.lists.back()->calls.at(4), "fill network node");
    SetExplorerHost(previous);
}

} // namespace
} // namespace editor
