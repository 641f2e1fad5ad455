// The Receivers and Transmitters pages of a message in a real sheet.
#include "editor/msgsheet/message_node_pages.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/gui/editor_lists.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/sheets/object_sheet.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "mfc/tests/list_layout_words.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include <map>
#include <set>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Runs the node pages of a message inside a modal sheet and checks their rows, buttons, saving and
// layout. Each test builds the sheet on a view of message M1, then registers a callback that works
// on the pages while DoModal runs and ends by clicking Cancel, which lets DoModal return. The two
// transmitter pages share one node vector owned by the test, so it is declared before the sheet
// and outlives it. In this database A sends M1, B receives all three signals and C receives only
// S2.
constexpr char kReceived[] = R"(BU_: A B C
BO_ 100 M1: 8 A
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" B
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" B,C
 SG_ S3 : 16|8@1+ (1,0) [0|255] "" B
)";

// A sheet with the three pages as members, so that a test can reach them directly while the sheet
// is shown. The page indexes used with SetActivePage follow the AddPage calls, not the member
// order: 0 is transmitters, 1 receivers, 2 forRxMsg.
class NodePagesSheet : public VSgbObjectSheet
{
public:
    NodePagesSheet(VSgbViewMessage& view, std::vector<VNodeAd*>& nodes, bool modifiable)
        : VSgbObjectSheet("Message 'M1'", nullptr, 0)
        , receivers(view, 0)
        , transmitters(view, nodes, 33568, modifiable)
        , forRxMsg(view, nodes, 34252, modifiable)
    {
        // The base sheet is constructed before the page members, so the pages can be added only
        // here, once all three exist.
        AddPage(&transmitters);
        AddPage(&receivers);
        AddPage(&forRxMsg);
    }
    // Reports no validation problems and writes nothing, so these tests leave the message as it
    // was.
    VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }
    VSgbRxNodeListDialog receivers;
    VSgbTxNodeListDialog transmitters;
    VSgbTxNodeListForRxMsgDialog forRxMsg;
};

class MessageNodePagesTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kReceived, "nodes.dbc");
        view = std::make_unique<VSgbViewMessage>(**db().GetMessageList().begin(), *document, 30);
    }
    // The view was built on the fixture's document, so it is released before the base class cleans
    // up.
    void TearDown() override
    {
        view.reset();
        ViewFixture::TearDown();
    }
    // Gives nullptr for an unknown name; the names passed by the tests are all declared in the BU_
    // line.
    VNodeAd* Node(const std::string& name)
    {
        for (VNodeAd* node : db().GetNodeList())
            if (node->GetName() == name)
                return node;
        return nullptr;
    }
    // Keeps the order of the vector, which lets a test check the order in which nodes were saved.
    static std::vector<std::string> Names(const std::vector<VNodeAd*>& nodes)
    {
        std::vector<std::string> names;
        for (const VNodeAd* node : nodes)
            names.push_back(node->GetName());
        return names;
    }
    static std::vector<std::string> Rows(VSgbListCtrlEx& list)
    {
        std::vector<std::string> names;
        for (int row = 0; row < list.GetItemCount(); ++row)
            names.push_back(list.GetItemText(row, 0));
        return names;
    }
    std::unique_ptr<VSgbViewMessage> view;
};

TEST_F(MessageNodePagesTest, AReceiverOfThreeSignalsIsListedOnce)
{
    std::vector<VNodeAd*> nodes;
    NodePagesSheet sheet(*view, nodes, true);
    // The signals give four pairs of signal and receiver (S1-B, S2-B, S2-C, S3-B), reduced to one
    // relation per node.
    ASSERT_EQ(sheet.receivers.GetRelations().size(), 2u);
    DialogAnswerer answerer("message-receivers", [&](wxDialog* shown) {
        sheet.SetActivePage(1);
        EXPECT_EQ(Rows(*sheet.receivers.List()), (std::vector<std::string> { "B", "C" }));
        EXPECT_TRUE(sheet.receivers.ViewButton()->IsEnabled());
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

// A signal's receivers page is called "Receivers" unless a caption is given, and lists each node
// receiving that signal.
TEST_F(MessageNodePagesTest, ASignalsReceiversPageListsItsReceivingNodes)
{
    const struct
    {
        const char* signal;
        std::set<std::string> nodes;
    } cases[] = { { "S1", { "B" } }, { "S2", { "B", "C" } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        VSgbViewSignal signal(*db().FindSignal(c.signal), *document, 30);
        // No sheet is needed here: the relations and the caption are there as soon as the page is
        // constructed.
        VSgbRxNodeListDialog page(signal, 0);
        EXPECT_EQ(page.GetCaption(), "Receivers");
        // A set, so the order of the relations does not matter to the comparison.
        std::set<std::string> nodes;
        for (const VNodeRxSignalAd* relation : page.GetRelations())
            nodes.insert(relation->GetNodeAd().GetName());
        EXPECT_EQ(nodes, c.nodes);
    }
}

TEST_F(MessageNodePagesTest, ChosenTransmittersGoBelowInReverseAndAreSavedInListOrder)
{
    std::vector<VNodeAd*> nodes { Node("C") };
    NodePagesSheet sheet(*view, nodes, true);
    // The callback is entered twice: first for the sheet, then, from within AddNodes, for the
    // chooser. The title tells them apart.
    DialogAnswerer answerer("message-transmitters", [&](wxDialog* shown) {
        if (shown->GetTitle() == "Choose Objects") {
            auto* list = dynamic_cast<CListCtrl*>(shown->FindWindow(VSgbDataSelectDialog::kList));
            ASSERT_EQ(list->GetItemCount(), 2); // A and B; C is listed
            list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            clickButton(shown, wxID_OK);
            // Without this return the checks meant for the sheet would also run for the chooser.
            return;
        }
        VSgbTxNodeListDialog& page = sheet.transmitters;
        EXPECT_EQ(page.GetCaption(), "Transmitters");
        EXPECT_TRUE(page.AddButton()->IsEnabled());
        EXPECT_TRUE(page.RemoveButton()->IsEnabled()); // selection plays no part
        // Blocks until the chooser is closed. A and B were selected from the top, and they are
        // appended as B, A below the existing C.
        page.AddNodes();
        EXPECT_EQ(Rows(*page.List()), (std::vector<std::string> { "C", "B", "A" }));
        EXPECT_TRUE(page.IsModified());
        // Passing true moves the rows from the list into the shared vector, so the result is there
        // although the sheet is then cancelled.
        ASSERT_TRUE(page.UpdateData(true));
        EXPECT_EQ(Names(nodes), (std::vector<std::string> { "C", "B", "A" }));
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(MessageNodePagesTest, RemoveWithoutSelectionStillMarksAndTheNotePageExplains)
{
    std::vector<VNodeAd*> nodes;
    NodePagesSheet sheet(*view, nodes, true);
    DialogAnswerer answerer("message-transmitters-empty", [&](wxDialog* shown) {
        VSgbTxNodeListDialog& page = sheet.transmitters;
        EXPECT_EQ(page.List()->GetItemCount(), 0);
        EXPECT_GT(page.List()->GetColumnCount(), 0);
        // With an empty list there is nothing to remove, yet the page counts as modified
        // afterwards.
        page.RemoveNodes();
        EXPECT_TRUE(page.IsModified());
        sheet.SetActivePage(2);
        ASSERT_NE(sheet.forRxMsg.Note(), nullptr);
        EXPECT_EQ(sheet.forRxMsg.Note()->GetLabel(), "Note: This page lists Tx-nodes which uses node-adressing.");
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

// the page of the transmitters of node-addressed messages: its note above the list and buttons
TEST_F(MessageNodePagesTest, LayoutTable)
{
    SetNumberFormat(2); // hexadecimal addresses whatever an earlier test chose
    std::vector<VNodeAd*> nodes { Node("C") };
    NodePagesSheet sheet(*view, nodes, true);
    sheet.SetSavePlacement(false); // the size of the sheet as made, not as an earlier one left it
    DialogAnswerer answerer("message-tx-for-rx-layout", [&](wxDialog* shown) {
        sheet.SetActivePage(2);
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/tx_nodes_for_rx_message.txt"));
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Exactly one dialog was answered, so the layout was compared once and nothing else popped up.
    EXPECT_EQ(answerer.count(), 1);
}

// View opens the sheet of the first selected node of the page, view-only; without a selected row
// it opens nothing.
TEST_F(MessageNodePagesTest, ViewOpensTheFirstSelectedNodesSheet)
{
    std::vector<std::string> opened;
    SetSheetOpener<VSgbViewNode>([&](VSgbViewNode& node, VSgbDoneCommands*, bool viewOnly) {
        // The suffix records the view-only flag, so the final comparison covers both the node and
        // the mode.
        opened.push_back(node.GetData().GetName() + (viewOnly ? " (view)" : ""));
    });
    std::vector<VNodeAd*> nodes { Node("C") };
    NodePagesSheet sheet(*view, nodes, true);
    DialogAnswerer answerer("message-nodes-view", [&](wxDialog* shown) {
        sheet.SetActivePage(1);
        VSgbListCtrlEx& receivers = *sheet.receivers.List();
        ASSERT_EQ(Rows(receivers), (std::vector<std::string> { "B", "C" }));
        sheet.receivers.OnView();
        EXPECT_TRUE(opened.empty()) << "no row selected";
        receivers.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // Both rows are selected, but only B may be opened; C in the result comes from the
        // transmitters page.
        receivers.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        sheet.receivers.OnView();
        sheet.SetActivePage(0);
        VSgbListCtrlEx& transmitters = *sheet.transmitters.List();
        ASSERT_EQ(Rows(transmitters), (std::vector<std::string> { "C" }));
        transmitters.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        sheet.transmitters.ViewNode();
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The opener outlives the test and holds a reference to the local vector, so it must be
    // cleared before the vector goes.
    SetSheetOpener<VSgbViewNode>({});
    EXPECT_EQ(opened, (std::vector<std::string> { "B (view)", "C (view)" }));
}

// Every node list of the sheet shows the name and the address, neither the comment nor a column of
// the nodes' attributes, and each row one text per column.
TEST_F(MessageNodePagesTest, TheNodeListsShowNameAndAddressOnly)
{
    // The lists must keep their two columns even with this attribute setting switched on.
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    // Extends the database with what could show up as further columns: a comment on C and a second
    // node attribute, NodeLevel. The addresses are 17 for B and 33 for C.
    OpenBody(std::string(kReceived) + "CM_ BU_ C \"cabin\";\nBA_DEF_ BU_ \"NmStationAddress\" HEX 0 255;\nBA_DEF_ BU_ \"NodeLevel\" INT 0 9;\n"
            + "BA_DEF_DEF_ \"NmStationAddress\" 0;\nBA_DEF_DEF_ \"NodeLevel\" 4;\n"
            + "BA_ \"NmStationAddress\" BU_ B 17;\nBA_ \"NmStationAddress\" BU_ C 33;\n",
        "nodes_columns.dbc");
    // The view made in SetUp belongs to the database opened there, so a new one is made for this
    // file.
    view = std::make_unique<VSgbViewMessage>(**db().GetMessageList().begin(), *document, 30);
    // The number format is shared between tests, so the old value is kept and put back at the end.
    const int format = GetNumberFormat();
    SetNumberFormat(0);
    std::vector<VNodeAd*> nodes { Node("C"), Node("B") };
    NodePagesSheet sheet(*view, nodes, true);
    DialogAnswerer answerer("message-node-columns", [&](wxDialog* shown) {
        const struct
        {
            const char* name;
            int page;
            // The pages have different types, so each case brings a function that fetches the list
            // from the sheet it is given.
            VSgbListCtrlEx* (*list)(NodePagesSheet&);
        } cases[] = { { "transmitters", 0, [](NodePagesSheet& s) { return s.transmitters.List(); } },
            { "receivers", 1, [](NodePagesSheet& s) { return s.receivers.List(); } },
            { "transmitters for received", 2, [](NodePagesSheet& s) { return s.forRxMsg.List(); } } };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            sheet.SetActivePage(c.page);
            VSgbListCtrlEx* list = c.list(sheet);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->GetColumnCount(), 2);
            EXPECT_EQ(list->GetColumnTitle(0), "Name");
            EXPECT_EQ(list->GetColumnTitle(1), "Address");
            // Keyed by name because the row order differs: the transmitters were given as C, B,
            // while receivers list B first. The comparison also shows that A is in none of the
            // lists.
            std::map<std::string, std::string> addresses;
            for (int row = 0; row < list->GetItemCount(); ++row)
                addresses[list->GetItemText(row, 0)] = list->GetItemText(row, 1);
            EXPECT_EQ(addresses, (std::map<std::string, std::string> { { "B", "17" }, { "C", "33" } }));
        }
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    SetNumberFormat(format);
}

TEST_F(MessageNodePagesTest, AReadOnlyDocumentKeepsAddAndRemoveDisabled)
{
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    // The earlier view was made for the document just replaced, so the sheet needs a new one.
    view = std::make_unique<VSgbViewMessage>(**db().GetMessageList().begin(), *document, 30);
    std::vector<VNodeAd*> nodes { Node("A") };
    // The pages are told they are modifiable, yet the read-only document still disables Add and
    // Remove. View changes nothing and stays enabled.
    NodePagesSheet sheet(*view, nodes, true);
    DialogAnswerer answerer("message-transmitters-readonly", [&](wxDialog* shown) {
        EXPECT_FALSE(sheet.transmitters.AddButton()->IsEnabled());
        EXPECT_FALSE(sheet.transmitters.RemoveButton()->IsEnabled());
        EXPECT_TRUE(sheet.transmitters.ViewButton()->IsEnabled());
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

} // namespace
} // namespace editor
