// The node list page in a real sheet: which nodes Add... offers and where the chosen ones go, Remove,
// the buttons by the document's and the provider's state, and the list the sheet reads back.
#include "editor/msgsheet/node_list_page.h"

#include "editor/adapters/node_ad.h"
#include "editor/gui/editor_lists.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/sheets/object_sheet.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "mfc/list_ctrl.h"
#include "mfc/tests/list_layout_words.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/button.h>
#include <wx/dialog.h>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Node("A") to Node("D") in the tests below find these four. The file header is put in front of
// this text when it is written.
constexpr char kFourNodes[] = R"(BU_: A B C D
BO_ 100 M1: 8 A
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" B
)";

// A sheet with the node list page as its only page, so that the page runs in a real modal dialog.
// The page is a public member because the tests call its handlers and read its list directly.
class NodeSheet : public VSgbObjectSheet
{
public:
    // The caption id 0 leaves the page its default caption. The page is added in the constructor's
    // body because a member is built only after the base class.
    NodeSheet(VSgbDatabaseDocument& document, std::vector<VNodeAd*> nodes, bool modifiable)
        : VSgbObjectSheet("Node Group 'G'", nullptr, 0)
        , page(document, std::move(nodes), 0, modifiable)
    {
        AddPage(&page);
    }
    // An empty result set reports no problem and nothing is written, so what a test reads from the
    // page comes from the page alone.
    VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }
    VSgbNodeListDialog page;
};

class NodeListPageTest : public testing::ViewFixture
{
protected:
    /// savingProvider: the DBC provider itself; else the test provider laid over it (no saving
    /// provider), writable unless readOnly.
    void Open(bool savingProvider, bool readOnly = false)
    {
        // Both ways of opening start from the same file on disk; they differ in the provider that
        // the document gets.
        path = testing::WriteDbc(std::string(testing::kHeader) + kFourNodes, "nodes.dbc");
        if (savingProvider) {
            document = std::make_unique<VSgbDatabaseDocument>();
            ASSERT_TRUE(document->OpenReadOnly(path, readOnly));
            return;
        }
        testing::TestTableContent content;
        content.overDbc = true;
        content.writable = true;
        // The content is registered under the path of the file, and the same path goes into the
        // data source name below. It has to be registered before the document is opened, as that
        // is when the provider is asked for it.
        testing::SetTestTableContent(path, content);
        VSgbDataSourceDesc desc;
        desc.clsid = testing::CLSID_TestTables;
        desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OpenDatabase(desc, readOnly));
    }
    // Looks the node up in the open document, so Open has to run first. An unknown name gives a
    // null pointer.
    VNodeAd* Node(const std::string& name)
    {
        for (VNodeAd* node : db().GetNodeList())
            if (node->GetName() == name)
                return node;
        return nullptr;
    }
    static std::vector<std::string> Names(const std::vector<VNodeAd*>& nodes)
    {
        std::vector<std::string> names;
        for (const VNodeAd* node : nodes)
            names.push_back(node->GetName());
        return names;
    }
    // Reads the names through the node behind each row, top to bottom, so the result shows the
    // order on screen and needs no UpdateData.
    static std::vector<std::string> RowNames(const VSgbNodeListDialog& page)
    {
        std::vector<std::string> names;
        for (int row = 0; row < page.List()->GetItemCount(); ++row)
            names.push_back(page.RowNode(row)->GetName());
        return names;
    }
    // Makes the given rows the whole selection. Callers that look at the buttons afterwards call
    // UpdateButtons themselves.
    static void Select(CListCtrl& list, std::initializer_list<int> rows)
    {
        // State 0 with the mask LVIS_SELECTED clears only the selection of the row. Without this
        // pass, rows picked by an earlier call would stay selected.
        for (int row = 0; row < list.GetItemCount(); ++row)
            list.SetItemState(row, 0, LVIS_SELECTED);
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
};

// The page is "Nodes" unless its owner names it.
TEST_F(NodeListPageTest, ThePageIsNodesUnlessACaptionIsGiven)
{
    Open(false);
    // The id 0 stands for no caption given; any other id here names the text to load, as 33568
    // does.
    const std::pair<unsigned, const char*> cases[] = { { 0, "Nodes" }, { 33568, "Transmitters" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const VSgbNodeListDialog page(*document, {}, c.first, true);
        EXPECT_EQ(page.GetCaption(), c.second);
    }
}

TEST_F(NodeListPageTest, AddOffersTheUnlistedNodesAndAppendsTheChosenInReverse)
{
    Open(false);
    NodeSheet sheet(*document, { Node("C") }, true);
    std::vector<std::string> offered;
    std::vector<std::string> saved;
    // The answerer's function runs for the sheet and again, nested inside OnAdd, for the selection
    // dialog. The title tells the two apart, and the branch for the selection has to return before
    // the code meant for the sheet.
    DialogAnswerer answerer("node-list-add", [&](wxDialog* shown) {
        if (shown->GetTitle() == "Choose Objects") {
            auto* list = dynamic_cast<CListCtrl*>(shown->FindWindow(VSgbDataSelectDialog::kList));
            ASSERT_NE(list, nullptr);
            for (int row = 0; row < list->GetItemCount(); ++row)
                offered.push_back(list->GetItemText(row, 0));
            Select(*list, { 0, 1 }); // A above B
            clickButton(shown, wxID_OK);
            return;
        }
        EXPECT_FALSE(sheet.page.IsModified());
        // OnAdd comes back only after the selection dialog has been answered by the branch above,
        // so the lines that follow already see the new rows.
        sheet.page.OnAdd();
        EXPECT_TRUE(sheet.page.IsModified());
        // A and B were chosen in the order of the selection list and are appended behind C from
        // the last to the first, which gives C, B, A.
        EXPECT_EQ(RowNames(sheet.page), (std::vector<std::string> { "C", "B", "A" }));
        // UpdateData(true) carries the rows of the list into the page's node list, from which
        // GetNodes then reads.
        ASSERT_TRUE(sheet.page.UpdateData(true));
        saved = Names(sheet.page.GetNodes());
        // Cancelling ends the modal loop. The names were copied before it, so the check below does
        // not depend on what closing does to the page.
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(offered, (std::vector<std::string> { "A", "B", "D" }));
    EXPECT_EQ(saved, (std::vector<std::string> { "C", "B", "A" }));
    // Two dialogs were answered, the sheet and the selection; a further message box would raise
    // the count.
    EXPECT_EQ(answerer.count(), 2);
}

TEST_F(NodeListPageTest, CancelledChoiceAndAFullListChangeNothing)
{
    Open(false);
    // All four nodes of the file are already listed, so nothing is left for Add to offer.
    NodeSheet sheet(*document, { Node("A"), Node("B"), Node("C"), Node("D") }, true);
    // Starting at -1 keeps a selection that was never opened apart from one that opened with no
    // rows.
    int offeredRows = -1;
    DialogAnswerer answerer("node-list-full", [&](wxDialog* shown) {
        if (shown->GetTitle() == "Choose Objects") {
            offeredRows = dynamic_cast<CListCtrl*>(shown->FindWindow(VSgbDataSelectDialog::kList))->GetItemCount();
            clickButton(shown, wxID_CANCEL);
            return;
        }
        sheet.page.OnAdd();
        EXPECT_FALSE(sheet.page.IsModified());
        EXPECT_EQ(sheet.page.List()->GetItemCount(), 4);
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(offeredRows, 0); // the selection still opens, empty
    // Neither UpdateData nor a change took place, so the page still holds the list it was given,
    // in the same order.
    EXPECT_EQ(Names(sheet.page.GetNodes()), (std::vector<std::string> { "A", "B", "C", "D" }));
}

TEST_F(NodeListPageTest, RemoveDeletesEverySelectedRowWithoutAQuestion)
{
    Open(false);
    NodeSheet sheet(*document, { Node("A"), Node("B"), Node("C") }, true);
    std::vector<std::string> saved;
    DialogAnswerer answerer("node-list-remove", [&](wxDialog* shown) {
        ASSERT_EQ(shown->GetTitle(), "Node Group 'G'"); // no question
        // Rows 0 and 2 are A and C. The two are not neighbours, so removing the first one moves
        // the second up a row, and B has to be what remains.
        Select(*sheet.page.List(), { 0, 2 });
        sheet.page.OnRemove();
        EXPECT_TRUE(sheet.page.IsModified());
        EXPECT_EQ(RowNames(sheet.page), (std::vector<std::string> { "B" }));
        ASSERT_TRUE(sheet.page.UpdateData(true));
        saved = Names(sheet.page.GetNodes());
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(saved, (std::vector<std::string> { "B" }));
    // A count of 1 means the sheet was the only dialog; a question before removing would have been
    // the second.
    EXPECT_EQ(answerer.count(), 1);
    // the page never touched the database
    EXPECT_EQ(db().GetNodeList().size(), 4u);
}

TEST_F(NodeListPageTest, ButtonsFollowTheDocumentThePageAndTheProvider)
{
    // Two things vary independently. The provider decides whether Add and Remove are shown, while
    // the read-only document and the page's own flag decide whether they are enabled. In the last
    // case the buttons are hidden but Add still counts as enabled.
    const struct
    {
        const char* name;
        bool savingProvider;
        bool readOnly;
        bool modifiable;
        bool listEditsShown;
        bool addEnabled;
    } cases[] = {
        { "writable, no saving provider", false, false, true, true, true },
        { "read-only document", false, true, true, true, false },
        { "page not modifiable", false, false, false, true, false },
        { "saving provider hides Add and Remove", true, false, true, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.savingProvider, c.readOnly);
        NodeSheet sheet(*document, { Node("A"), Node("B") }, c.modifiable);
        DialogAnswerer answerer("node-list-buttons", [&](wxDialog* shown) {
            VSgbNodeListDialog& page = sheet.page;
            EXPECT_EQ(page.AddButton()->IsShown(), c.listEditsShown);
            EXPECT_EQ(page.RemoveButton()->IsShown(), c.listEditsShown);
            EXPECT_TRUE(page.ViewButton()->IsShown());
            EXPECT_EQ(page.AddButton()->IsEnabled(), c.addEnabled);
            // No row is selected when the page opens, so Remove and View are disabled in every
            // case, even where Add is enabled.
            EXPECT_FALSE(page.RemoveButton()->IsEnabled());
            EXPECT_FALSE(page.ViewButton()->IsEnabled());
            Select(*page.List(), { 1 });
            // With a row selected, Remove follows the same condition as Add. View needs only the
            // selection and therefore works on a read-only document too.
            page.UpdateButtons();
            EXPECT_EQ(page.RemoveButton()->IsEnabled(), c.addEnabled);
            EXPECT_TRUE(page.ViewButton()->IsEnabled());
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        document.reset();
    }
}

TEST_F(NodeListPageTest, ViewOpensTheSheetOfTheFirstSelectedNode)
{
    Open(false);
    std::vector<std::string> opened;
    // Takes the place of the real node sheet and only notes the call. The flag for viewing only
    // becomes part of the text, so the expected entries also prove that the page opens nodes
    // without editing.
    SetSheetOpener<VSgbViewNode>([&opened](VSgbViewNode& view, VSgbDoneCommands*, bool viewOnly) {
        opened.push_back(view.GetAdName() + (viewOnly ? " shown" : " edited"));
    });
    NodeSheet sheet(*document, { Node("A"), Node("B"), Node("C") }, true);
    DialogAnswerer answerer("node-list-view", [&](wxDialog* shown) {
        clickButton(shown, VSgbNodeListDialog::kView); // nothing selected: nothing opens
        // Row 2 is selected before row 1, but the row nearer the top counts: B is opened and not
        // C.
        Select(*sheet.page.List(), { 2, 1 });
        sheet.page.UpdateButtons();
        clickButton(shown, VSgbNodeListDialog::kView);
        Select(*sheet.page.List(), { 0 }); // the first row opens too
        sheet.page.UpdateButtons();
        clickButton(shown, VSgbNodeListDialog::kView);
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The opener holds a reference to a local vector, so it must be taken out before the test
    // ends.
    SetSheetOpener<VSgbViewNode>(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string> { "B shown", "A shown" }));
}

// the page as it opens over two nodes, a row selected: list, buttons and the list's columns
TEST_F(NodeListPageTest, LayoutTable)
{
    SetNumberFormat(2); // hexadecimal addresses whatever an earlier test chose
    Open(false);
    NodeSheet sheet(*document, { Node("B"), Node("D") }, true);
    sheet.SetSavePlacement(false); // the size of the sheet as made, not as an earlier one left it
    DialogAnswerer answerer("node-list-layout", [&](wxDialog* shown) {
        // Row 1 is D. With a selection Remove and View are enabled, and the layout is compared in
        // that state.
        Select(*sheet.page.List(), { 1 });
        sheet.page.UpdateButtons();
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/node_list_page.txt"));
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(answerer.count(), 1);
}

} // namespace
} // namespace editor
