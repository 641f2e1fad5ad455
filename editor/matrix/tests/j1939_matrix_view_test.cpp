// The J1939 communication matrix window over a document of a J1939 DBC file: the tree of nodes and
// their transmitted groups, the node columns with their check boxes, a click that assigns a receiver,
// and the tree following the document's updates.
#include "editor/matrix/j1939_matrix_view.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/clipboard/clipboard_manager.h"
#include "editor/plugins/plugin_menu.h"
#include "editor/document/assign_object.h"
#include "editor/dialogs/object_status.h"
#include "editor/document/export_prompts.h"
#include "editor/matrix/j1939_assign.h"
#include "editor/shell/output.h"
#include "editor/settings/accessors.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/explorer_list.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "testing/testsupport.h"
#include "vork/gui/drag_drop.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <typeinfo>

namespace editor {
namespace {

using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

// Opens the matrix view over a small J1939 network and checks what its tree, cells, menus,
// clipboard and drags do to the database. The fixture loads the text below, gives the nodes
// addresses and creates the view in a frame; a test then finds its row by name prefix and acts
// through a direct call, a wx event or simulated mouse input. Results are read from the rows, the
// message's CAN id and the number of undo steps. Column widths, the number format, the clipboard
// manager and the installed handlers outlive a view, so they are put back after use.
constexpr char kMatrixJ1939Body[] = R"(BU_: Eng Brk Cab
BO_ 2364539904 EEC1: 8 Eng
 SG_ EngSpeed : 24|16@1+ (0.125,0) [0|8031.875] "rpm" Cab
BO_ 2348875264 TSC1: 8 Eng
 SG_ ReqSpeed : 8|16@1+ (0.125,0) [0|8031.875] "rpm" Unlisted
BA_DEF_ "ProtocolType" STRING;
BA_DEF_ BO_ "VFrameFormat" ENUM "StandardCAN","ExtendedCAN","reserved","J1939PG";
BA_DEF_DEF_ "ProtocolType" "J1939";
BA_DEF_DEF_ "VFrameFormat" "J1939PG";
BA_ "ProtocolType" "J1939";
BA_ "VFrameFormat" BO_ 2364539904 3;
BA_ "VFrameFormat" BO_ 2348875264 3;
)";

// Base for the matrix tests: a loaded document, fixed node addresses and a frame that is hidden
// until open() puts a view into it.
class J1939MatrixViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The number format is shared, and one test switches it to hexadecimal; the old value is
        // kept for TearDown. Format 0 gives the decimal numbers that the status texts are compared
        // with.
        mFormat = GetNumberFormat();
        SetNumberFormat(0);
        // In a DBC file bit 31 of a message number marks an extended id. EEC1's 2364539904 is
        // 0x8CF00400, so its id is 0x0CF00400; TSC1's 2348875264 is 0x8C00FE00, so its id is
        // 0x0C00FE00. The lowest byte is the sender's address, and for TSC1 the byte above it is
        // the destination.
        OpenBody(kMatrixJ1939Body, "j1939matrix.dbc");
        // Address 2 stays free on purpose for the test that copies a node. Unlisted is a signal
        // receiver missing from the BU_ line; it gets no address here and its row reads "Unlisted
        // (0)".
        const std::pair<const char*, int> addresses[] = { { "Eng", 0 }, { "Brk", 1 }, { "Cab", 3 } };
        for (const auto& entry : addresses)
            ASSERT_EQ(db().FindNode(entry.first)->SetAddress(entry.second).Type(), 0);
        frame = new wxFrame(nullptr, wxID_ANY, "j1939", wxPoint(40, 40), wxSize(520, 240));
        // Widths remembered from an earlier view would override the ones computed from the names.
        VSgbJ1939ComMatrixTreeView::SharedColumnWidths().clear();
    }
    void TearDown() override
    {
        // The view is a child window of the frame and goes with it, while the document it was
        // built on is still open.
        frame->Destroy();
        wxTheApp->ProcessIdle();
        // Cleared after the view has gone, so that widths it leaves behind do not reach the next
        // test.
        VSgbJ1939ComMatrixTreeView::SharedColumnWidths().clear();
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    // Creates the view as a child of the frame, which then owns it, so callers do not delete it. A
    // failed Create is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    VSgbJ1939ComMatrixTreeView* open(const std::vector<VNetworkAd*>& networks)
    {
        auto* view = new VSgbJ1939ComMatrixTreeView(*document, networks);
        EXPECT_TRUE(view->Create(frame, wxID_ANY));
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        return view;
    }
    // Looks through the direct children only and returns the first whose text starts with the
    // prefix, or null. A prefix is enough because labels carry more than the name: "Eng" finds
    // "Eng (0)". It also means that "EEC1" matches "EEC1_0000", so the two must be kept apart by
    // their parent.
    HTREEITEM childNamed(VSgbJ1939ComMatrixTreeView& view, HTREEITEM parent, const std::string& prefix)
    {
        CTreeCtrl& tree = view.GetTreeCtrl();
        for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child))
            if (tree.GetItemText(child).rfind(prefix, 0) == 0)
                return child;
        return nullptr;
    }
    // Turns a row into numbers that compare at a glance: 0 for a cell without a check box, 1 for
    // an unticked box and 2 for a ticked one. It asks FillRow directly, so the row need not be
    // visible or painted.
    std::vector<int> cellKinds(VSgbJ1939ComMatrixTreeView& view, HTREEITEM item)
    {
        std::vector<VTreeListView::VCell> cells;
        view.FillRow(item, cells);
        std::vector<int> kinds;
        for (const VTreeListView::VCell& cell : cells)
            kinds.push_back(cell.kind == VTreeListView::kCheckBox ? (cell.ticked ? 2 : 1) : 0);
        return kinds;
    }

    wxFrame* frame = nullptr;
    int mFormat = 0;
};

TEST_F(J1939MatrixViewTest, NodesTheirGroupsAndTheCheckBoxes)
{
    // One network in the list makes the caption carry that network's name; with two entries it
    // reads "All networks".
    std::vector<VNetworkAd*> networks = db().CopyNetworkList();
    VSgbJ1939ComMatrixTreeView* view = open(networks);
    EXPECT_EQ(view->GetCaption(), "J1939 Communication Matrix: " + networks.front()->GetName());
    std::vector<std::string> titles;
    for (const VTreeListView::VColumn& column : view->Columns())
        titles.push_back(column.title);
    // A receiver missing from the node list is a node of the network too.
    EXPECT_EQ(titles, (std::vector<std::string> { "Tx Messages", "Eng", "Brk", "Cab", "Unlisted" }));
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    ASSERT_NE(eng, nullptr);
    EXPECT_EQ(view->GetTreeCtrl().GetItemText(eng), "Eng (0)");
    const HTREEITEM eec1 = childNamed(*view, eng, "EEC1");
    ASSERT_NE(eec1, nullptr);
    // Cell 0, the transmitter's own column empty, Brk unticked, Cab ticked.
    EXPECT_EQ(cellKinds(*view, eec1), (std::vector<int> { 0, 0, 1, 2, 1 }));
    // A node's row fills just the tree cell, although the view has five columns.
    EXPECT_EQ(cellKinds(*view, eng), (std::vector<int> { 0 }));
    view->GetTreeCtrl().Expand(eng, true);
    // A fixed tree column keeps the picture independent of the width computed from the names.
    view->SetColumnWidths({ 200 });
    view->SyncColumns();
    saveScreenshot(frame, "j1939-matrix");
    CTreeCtrl& tree = view->GetTreeCtrl();
    // The selection goes to a known row and the rows are repainted before the buffer is read, so
    // the picture does not depend on what was selected earlier.
    tree.SelectItem(view->GetRootItem());
    tree.viewport()->Refresh();
    tree.viewport()->Update();
    qor::testing::pumpFor(100);
    const wxImage image = tree.bufferImage().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    // The comparison answers with a text that is empty when the picture matches.
    EXPECT_EQ(compareGolden(image, "j1939_matrix_check_boxes.png", 8), "");
}

TEST_F(J1939MatrixViewTest, ExportIntoCsvWritesTheColumnsAndEveryRowOfTheTree)
{
    // Eng is never expanded here, yet the rows of its two messages are expected in the file: the
    // export walks the tree's items, not its visible rows.
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    using View = VSgbJ1939ComMatrixTreeView;
    CTreeCtrl& tree = view->GetTreeCtrl();
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    ASSERT_NE(eng, nullptr);
    // These labels are taken from the tree, so the test does not depend on what follows the names
    // in them.
    const std::string root = tree.GetItemText(view->GetRootItem());
    const std::string eec1 = tree.GetItemText(childNamed(*view, eng, "EEC1"));
    const std::string tsc1 = tree.GetItemText(childNamed(*view, eng, "TSC1"));
    const std::filesystem::path csv = std::filesystem::path(path).parent_path() / "matrix.csv";
    // Every line has a field per column; the nodes' rows only their names.
    const std::vector<std::vector<std::string>> lines = { { "Tx Messages", "Eng", "Brk", "Cab", "Unlisted" },
        { root, "", "", "", "" }, { "Eng (0)", "", "", "", "" }, { eec1, "", "", "x", "" }, { tsc1, "", "", "", "x" },
        { "Brk (1)", "", "", "", "" }, { "Cab (3)", "", "", "", "" }, { "Unlisted (0)", "", "", "", "" } };
    // Puts the separator between fields but not after the last one, and ends every line, the last
    // included, with CR LF. With a semicolon Eng's row becomes "Eng (0);;;;", one name and four
    // empty fields.
    const auto joined = [&](const std::string& separator) {
        std::string text;
        for (const std::vector<std::string>& line : lines) {
            for (std::size_t i = 0; i < line.size(); ++i)
                text += (i ? separator : "") + line[i];
            text += "\r\n";
        }
        return text;
    };
    // The prompt hands back the word "Tab", which the export must write as a real tab character.
    const struct
    {
        const char* name;
        const char* separator;
        bool confirm;
        std::string expected; // empty: no file
    } cases[] = {
        { "semicolons, closed tree", ";", true, joined(";") },
        { "tabs", "Tab", true, joined("\t") },
        { "cancelled", ";", false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by the previous case would make the existence checks below meaningless.
        std::filesystem::remove(csv);
        int asked = 0;
        // Stands in for the export dialog. It receives the proposed file name, replaces name and
        // separator through the references, and its return value confirms or cancels the export.
        SetCsvExportPrompt([&](std::string& target, std::string& separator) {
            ++asked;
            EXPECT_EQ(target, "ObjectList.csv");
            target = csv.string();
            separator = c.separator;
            return c.confirm;
        });
        EXPECT_TRUE(view->IsCommandEnabled(View::kExportCsvId));
        // The command goes through the view's event handling, so the binding of the id is tested
        // along with the export.
        wxCommandEvent command(wxEVT_MENU, View::kExportCsvId);
        command.SetEventObject(view);
        view->ProcessWindowEvent(command);
        // The prompt refers to locals of this loop pass and must be removed before they go out of
        // scope.
        SetCsvExportPrompt({});
        EXPECT_EQ(asked, 1);
        if (c.expected.empty()) {
            EXPECT_FALSE(std::filesystem::exists(csv));
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(csv));
        EXPECT_EQ(qor::testing::readFile(csv), c.expected);
    }
}

TEST_F(J1939MatrixViewTest, AClickInACellAssignsTheReceiver)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    std::vector<std::pair<std::string, int>> statuses;
    // Collects each status report with its icon number, so that missing and surplus reports both
    // show.
    view->onStatus = [&](const std::string& text, int icon) { statuses.emplace_back(text, icon); };
    // Replaces the query for the Shift key, so the result does not depend on the state of the real
    // keyboard.
    view->isShiftDown = [] { return false; };
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    const HTREEITEM tsc1 = childNamed(*view, eng, "TSC1");
    ASSERT_NE(tsc1, nullptr);
    const std::size_t steps = UndoSteps();

    // Only a release in the cell of the press toggles: a release without a press, a press alone, a
    // release in another cell or row, and a click on the transmitter's own cell change nothing.
    const HTREEITEM eec1 = childNamed(*view, eng, "EEC1");
    ASSERT_NE(eec1, nullptr);
    // One call of OnCellMouse. Column 0 is the tree, 1 Eng, 2 Brk, 3 Cab and 4 Unlisted.
    struct Step
    {
        HTREEITEM item;
        int column;
        int message;
    };
    // The sequences run on the same view, so an unfinished press carries over. "release alone"
    // must therefore stand before "press alone": after it, the release in TSC1's Brk cell would
    // complete that press and toggle. The sequences that follow open with a press of their own.
    const std::vector<std::pair<const char*, std::vector<Step>>> noToggles = {
        { "release alone", { { tsc1, 2, VTreeListView::kLeftButtonUp } } },
        { "press alone", { { tsc1, 2, VTreeListView::kLeftButtonDown } } },
        { "release in another column",
            { { tsc1, 2, VTreeListView::kLeftButtonDown }, { tsc1, 3, VTreeListView::kLeftButtonUp } } },
        { "release in another row",
            { { tsc1, 2, VTreeListView::kLeftButtonDown }, { eec1, 2, VTreeListView::kLeftButtonUp } } },
        { "a second release",
            { { tsc1, 3, VTreeListView::kLeftButtonDown }, { tsc1, 2, VTreeListView::kLeftButtonUp },
                { tsc1, 2, VTreeListView::kLeftButtonUp } } },
        { "the transmitter itself",
            { { tsc1, 1, VTreeListView::kLeftButtonDown }, { tsc1, 1, VTreeListView::kLeftButtonUp } } },
    };
    for (const auto& [name, clicks] : noToggles) {
        SCOPED_TRACE(name);
        // A false answer is expected from each of these steps; only the release that completes a
        // click answers true.
        for (const Step& step : clicks)
            EXPECT_FALSE(view->OnCellMouse(step.item, step.column, step.message));
        EXPECT_EQ(UndoSteps(), steps);
        EXPECT_EQ(static_cast<std::uint32_t>(db().FindMessage("TSC1")->GetCanId()), 0x0C00FE00u);
    }
    // The press by itself changes nothing and answers false; the matching release does the work
    // and answers true.
    EXPECT_FALSE(view->OnCellMouse(tsc1, 2, VTreeListView::kLeftButtonDown));
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_TRUE(view->OnCellMouse(tsc1, 2, VTreeListView::kLeftButtonUp));
    EXPECT_EQ(UndoSteps(), steps + 1);
    // Brk has address 1, so the destination byte changes from 0xFE to 0x01 while priority and
    // sender stay: 0x0C00FE00 becomes 0x0C000100.
    EXPECT_EQ(static_cast<std::uint32_t>(db().FindMessage("TSC1")->GetCanId()), 0x0C000100u);
    // Assigning Brk also takes the tick away from Unlisted, which was TSC1's receiver before.
    EXPECT_EQ(cellKinds(*view, tsc1), (std::vector<int> { 0, 0, 2, 1, 1 }));
    // A single report in total also shows that none of the sequences above reported anything.
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].second, 0);
    EXPECT_NE(statuses[0].first.find(",     PGN: 0,     SA: 0,     DA: 1,     Prio: 3"), std::string::npos)
        << statuses[0].first;
    // In hexadecimal display the numbers read "0x" and upper-case digits.
    SetNumberFormat(2);
    // EEC1's id is 0x0CF00400. Its format byte 0xF0 is at least 240, so the byte 0x04 belongs to
    // the group number, 0xF004, and the destination is the global address 0xFF. TSC1's format byte
    // is 0, so there the same byte names a node.
    const std::string hex = view->GetStatusText(*view->GetItemViewData(childNamed(*view, eng, "EEC1")));
    EXPECT_NE(hex.find(",     PGN: 0xF004,     SA: 0x0,     DA: 0xFF,     Prio: 0x3"), std::string::npos)
        << hex;
}

// A press waits for its release while other rows go: the release in the pressed cell still
// toggles once the row of another message has been deleted.
TEST_F(J1939MatrixViewTest, APressOutlivesTheDeletionOfAnotherRow)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    view->isShiftDown = [] { return false; };
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    const HTREEITEM tsc1 = childNamed(*view, eng, "TSC1");
    ASSERT_NE(tsc1, nullptr);
    // Leaves a press pending in Brk's cell for the whole deletion that follows.
    EXPECT_FALSE(view->OnCellMouse(tsc1, 2, VTreeListView::kLeftButtonDown));
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, eng, "EEC1")));
    const std::size_t steps = UndoSteps();
    view->DeleteSelectedWithSignals();
    ASSERT_EQ(UndoSteps(), steps + 1);
    ASSERT_EQ(childNamed(*view, eng, "EEC1"), nullptr);
    // The remaining row must keep its handle: the release below passes the same handle as the
    // press, and a rebuilt row would have a new one.
    ASSERT_EQ(childNamed(*view, eng, "TSC1"), tsc1);
    EXPECT_TRUE(view->OnCellMouse(tsc1, 2, VTreeListView::kLeftButtonUp));
    // Two steps in all, one for the deletion and one for the assignment.
    EXPECT_EQ(UndoSteps(), steps + 2);
    EXPECT_EQ(static_cast<std::uint32_t>(db().FindMessage("TSC1")->GetCanId()), 0x0C000100u);
}

TEST_F(J1939MatrixViewTest, AClickForAMessageWithoutSignalsWarnsAndTicksNothing)
{
    std::string body = kMatrixJ1939Body;
    // Must equal the first line of the body, since its length is the offset at which the new
    // message is inserted.
    const std::string nodes = "BU_: Eng Brk Cab\n";
    body.insert(nodes.size(), "BO_ 2566844672 Bare: 8 Eng\n");
    // The value 3 is the zero-based position of "J1939PG" in the attribute's list. The line is
    // appended at the end, after the definition it refers to.
    body += "BA_ \"VFrameFormat\" BO_ 2566844672 3;\n";
    OpenBody(body, "j1939bare.dbc");
    // The document opened in SetUp has been replaced, and the addresses given there went with it.
    const std::pair<const char*, int> addresses[] = { { "Eng", 0 }, { "Brk", 1 }, { "Cab", 3 } };
    for (const auto& entry : addresses)
        ASSERT_EQ(db().FindNode(entry.first)->SetAddress(entry.second).Type(), 0);

    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    std::vector<std::pair<std::string, int>> statuses;
    view->onStatus = [&](const std::string& text, int icon) { statuses.emplace_back(text, icon); };
    view->isShiftDown = [] { return false; };
    const HTREEITEM bare = childNamed(*view, childNamed(*view, view->GetRootItem(), "Eng"), "Bare");
    ASSERT_NE(bare, nullptr);
    // Taken before the click, so that the comparison holds whatever boxes the row starts with.
    const std::vector<int> kinds = cellKinds(*view, bare);
    const std::size_t steps = UndoSteps();

    EXPECT_FALSE(view->OnCellMouse(bare, 2, VTreeListView::kLeftButtonDown));
    // The click counts as handled and answers true although it changes nothing; the refusal shows
    // in the status report and in the unchanged step count.
    EXPECT_TRUE(view->OnCellMouse(bare, 2, VTreeListView::kLeftButtonUp));
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(cellKinds(*view, bare), kinds);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].second, VSgbJ1939ComMatrixTreeView::kWarningIcon);
    EXPECT_NE(statuses[0].first.find("message has no signals"), std::string::npos) << statuses[0].first;
}

TEST_F(J1939MatrixViewTest, AMouseClickOnACheckBoxTicksTheReceiver)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    CTreeCtrl& tree = view->GetTreeCtrl();
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    // A message under a closed node has no row on screen, and RowOfItem would give a negative
    // number.
    tree.Expand(eng, true);
    const HTREEITEM tsc1 = childNamed(*view, eng, "TSC1");
    ASSERT_NE(tsc1, nullptr);
    // Outstanding painting is done first, so that the cell's rectangle is measured on a settled
    // layout.
    tree.viewport()->Update();
    const int row = tree.RowOfItem(tsc1);
    ASSERT_GE(row, 0);
    const wxRect cell = tree.clientCellRect(row, 3); // Cab's column
    // The simulator works in screen coordinates, so the centre of the cell is converted from the
    // viewport's client coordinates.
    const wxPoint centre
        = tree.viewport()->ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    // Lets the view receive the move before the button goes down.
    qor::testing::pumpFor(50);
    sim.MouseClick();
    // Simulated input arrives through the event queue, so the test waits for its effect. Cab has
    // address 3, hence the destination byte 0x03.
    ASSERT_TRUE(pumpUntil([this] { return db().FindMessage("TSC1")->GetCanId() == 0x0C000300; }));
    EXPECT_EQ(cellKinds(*view, tsc1), (std::vector<int> { 0, 0, 1, 2, 1 }));
}

// A press in Cab's cell dragged to Tool's cell and released there ticks nothing; the click in Brk's
// cell that follows ticks Brk alone.
TEST_F(J1939MatrixViewTest, AMouseDragFromOneCellToAnotherTicksNothing)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    view->isShiftDown = [] { return false; };
    CTreeCtrl& tree = view->GetTreeCtrl();
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    tree.Expand(eng, true);
    const HTREEITEM tsc1 = childNamed(*view, eng, "TSC1");
    ASSERT_NE(tsc1, nullptr);
    tree.viewport()->Update();
    const int row = tree.RowOfItem(tsc1);
    ASSERT_GE(row, 0);
    // The row stays the same throughout the test, so the column alone selects the target: 3 is
    // Cab, 4 is Unlisted and 2 is Brk.
    const auto centreOf = [&](int column) {
        const wxRect cell = tree.clientCellRect(row, column);
        return tree.viewport()->ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    };
    const std::size_t steps = UndoSteps();
    wxUIActionSimulator sim;
    sim.MouseMove(centreOf(3));
    qor::testing::pumpFor(50);
    sim.MouseDown();
    // Pumping between the actions delivers press, move and release one after the other, so the
    // release is seen in the second cell.
    qor::testing::pumpFor(50);
    sim.MouseMove(centreOf(4));
    qor::testing::pumpFor(50);
    sim.MouseUp();
    qor::testing::pumpFor(50);
    sim.MouseMove(centreOf(2));
    qor::testing::pumpFor(50);
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([this] { return db().FindMessage("TSC1")->GetCanId() == 0x0C000100; }));
    // The final id would hide an assignment made by the drag, since the click overwrites the
    // destination. The count shows it: exactly one step, the click's.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(cellKinds(*view, tsc1), (std::vector<int> { 0, 0, 2, 1, 1 }));
}

TEST_F(J1939MatrixViewTest, TwoNetworksShowAllNetworksAndNoTableNoCheckBoxes)
{
    std::vector<VNetworkAd*> networks = db().CopyNetworkList();
    // The same network twice is enough, because the caption depends on the number of entries.
    networks.push_back(networks.front());
    // The accessor returns a reference, so this switches the flag in the database itself. It is
    // done before the view is built and reverted at the end.
    db().HasNodeTxMsgTable() = false;
    VSgbJ1939ComMatrixTreeView* view = open(networks);
    EXPECT_EQ(view->GetCaption(), "J1939 Communication Matrix: All networks");
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    ASSERT_NE(eng, nullptr);
    // Without the table of sent messages the node's row has no message rows, and so there are no
    // check boxes either.
    EXPECT_EQ(view->GetTreeCtrl().GetChildItem(eng), nullptr);
    db().HasNodeTxMsgTable() = true;
}

TEST_F(J1939MatrixViewTest, ARenamedNodeKeepsItsItem)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM brk = childNamed(*view, view->GetRootItem(), "Brk");
    ASSERT_NE(brk, nullptr);
    VNodeAd* node = db().FindNode("Brk");
    // The change is made on a copy and then assigned to the node, which is the way the document
    // learns of it and updates its views.
    VNodeAd renamed(*node);
    ASSERT_EQ(renamed.SetName("Brake").Type(), 0);
    // Result codes below 120 are accepted here, not just 0.
    ASSERT_LT(document->AssignObject(*node, renamed).Type(), 120);
    EXPECT_EQ(view->GetTreeCtrl().GetItemText(brk), "Brake (1)");
    // The handle must be the old one: the row was updated in place, not removed and added again.
    EXPECT_EQ(childNamed(*view, view->GetRootItem(), "Brake"), brk);
}

// Without widths remembered from an earlier view, the tree's column is as wide as its widest name,
// the names below closed nodes counted: no node or message name runs past it (as the name's tooltip
// over the column would say). Remembered widths still win.
TEST_F(J1939MatrixViewTest, WithoutRememberedWidthsNoNameIsCut)
{
    // Renamed before the view is opened, because the first column is sized from the names it finds
    // then.
    ASSERT_EQ(db().FindMessage("EEC1")->SetName("EngineControllerOfTheFrontAxle").Type(), 0);
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    CTreeCtrl& tree = view->GetTreeCtrl();
    // Expanded only after the view has been sized, so the names were measured while their nodes
    // were closed.
    for (HTREEITEM node = tree.GetChildItem(view->GetRootItem()); node; node = tree.GetNextSiblingItem(node))
        tree.Expand(node, true);
    int rows = 0;
    // An empty tooltip means that the label fits. Asking near the right edge covers the full width
    // of the column.
    for (int row = 0; row < tree.rowCount(); ++row) {
        const wxRect cell = tree.cellRect(row, 0);
        SCOPED_TRACE(tree.GetItemText(tree.ItemAtRow(row)));
        // a point inside the tree's column, near its right edge
        EXPECT_EQ(view->LabelTooltipAt(wxPoint(cell.x + tree.GetColumnWidth(0) - 2, cell.y + cell.height / 2)), "");
        ++rows;
    }
    // The root, four nodes and two messages make seven rows; fewer would mean that the loop missed
    // the messages.
    EXPECT_GE(rows, 7) << "the messages are not shown";
    // The first view is removed before the shared list is set, so nothing it writes on leaving can
    // replace the values.
    view->Destroy();
    wxTheApp->ProcessIdle();
    VSgbJ1939ComMatrixTreeView::SharedColumnWidths() = { 90, 61 };
    VSgbJ1939ComMatrixTreeView* again = open(db().CopyNetworkList());
    std::vector<int> widths;
    again->GetColumnWidths(widths);
    ASSERT_GE(widths.size(), 2u);
    EXPECT_EQ(widths[0], 90);
}

TEST_F(J1939MatrixViewTest, ColumnWidthsAreSharedBetweenViews)
{
    // The list is filled before the view is created, since a new view takes its widths from it.
    VSgbJ1939ComMatrixTreeView::SharedColumnWidths() = { 150, 61, 62, 63 };
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    std::vector<int> widths;
    view->GetColumnWidths(widths);
    ASSERT_GE(widths.size(), 2u);
    EXPECT_EQ(widths[1], 61);
    // SyncColumns follows each SetColumnWidths in these tests, so that the header and the rows
    // agree before the widths are used.
    view->SetColumnWidths({ 140, 70, 71, 72 });
    view->SyncColumns();
    view->Destroy();
    wxTheApp->ProcessIdle();
    // The shared list is read after the view has gone, which shows that a later view would find
    // the changed width.
    EXPECT_EQ(VSgbJ1939ComMatrixTreeView::SharedColumnWidths()[1], 70);
    VSgbJ1939ComMatrixTreeView::SharedColumnWidths().clear();
}

TEST_F(J1939MatrixViewTest, WithTheApplicationSettingsTheWidthsAreTheirList)
{
    VSgbAppSettings app;
    // With application settings installed, the widths come from the list stored there under the
    // view's name instead of from SharedColumnWidths.
    SetEditorAppSettings(&app);
    app.ColumnWidths("J1939ComMatrixTreeView") = { 150, 64 };
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    std::vector<int> widths;
    view->GetColumnWidths(widths);
    ASSERT_GE(widths.size(), 2u);
    EXPECT_EQ(widths[1], 64);
    view->SetColumnWidths({ 150, 66 });
    view->SyncColumns();
    // The view must be gone before its widths are read from the settings, and before the settings
    // themselves are withdrawn.
    view->Destroy();
    wxTheApp->ProcessIdle();
    ASSERT_GE(app.ColumnWidths("J1939ComMatrixTreeView").size(), 2u);
    EXPECT_EQ(app.ColumnWidths("J1939ComMatrixTreeView")[1], 66);
    // The settings object is local to this test, so the global pointer to it is cleared before it
    // goes out of scope.
    SetEditorAppSettings(nullptr);
}

// Flattens a menu into a list in display order. A submenu's entries follow its own label with "> "
// in front, and the recursion adds one more "> " per level. Labels keep their ampersands, so the
// access keys are compared too.
std::vector<std::string> labelsOf(const wxMenu& menu)
{
    std::vector<std::string> labels;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        labels.push_back(item->IsSeparator() ? "sep" : item->GetItemLabel().utf8_string());
        if (wxMenu* sub = item->GetSubMenu())
            for (const std::string& inner : labelsOf(*sub))
                labels.push_back("> " + inner);
    }
    return labels;
}

TEST_F(J1939MatrixViewTest, TheHeaderMenuOffersOnlyTheFourWidthCommands)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    // Building the menu for column 2 also records that column; the width commands carry no column
    // of their own and act on the recorded one.
    const std::unique_ptr<wxMenu> menu = view->BuildColumnMenu(2);
    EXPECT_EQ(view->GetMenuColumn(), 2);
    EXPECT_EQ(labelsOf(*menu),
        (std::vector<std::string> {
            "&Minimum width", "&Optimal width", "A&ll columns", "> M&inimum width", "> O&ptimal width" }));
    // 150 is wider than the minimum in both node columns, so a shrinking column can be told from
    // an untouched one.
    view->SetColumnWidths({ 200, 150, 150 });
    view->SyncColumns();
    view->OnColumnWidthCommand(VSgbJ1939ComMatrixTreeView::kMinimumWidthId);
    std::vector<int> widths;
    view->GetColumnWidths(widths);
    ASSERT_GE(widths.size(), 3u);
    EXPECT_LT(widths[2], 150);
    // The neighbouring column keeps 150, so the command was limited to the recorded column.
    EXPECT_EQ(widths[1], 150);
    // Optimal makes room for the title as well; the "all columns" commands size every column.
    view->OnColumnWidthCommand(VSgbJ1939ComMatrixTreeView::kOptimalWidthId);
    std::vector<int> optimal;
    view->GetColumnWidths(optimal);
    ASSERT_GE(optimal.size(), 3u);
    EXPECT_GE(optimal[2], widths[2]);
    EXPECT_EQ(optimal[1], 150);
    view->OnColumnWidthCommand(VSgbJ1939ComMatrixTreeView::kAllMinimumWidthId);
    std::vector<int> allMinimum;
    view->GetColumnWidths(allMinimum);
    ASSERT_GE(allMinimum.size(), 3u);
    EXPECT_LT(allMinimum[1], 150);
    // The command for all columns must reach the same width for column 2 as the command for that
    // column alone.
    EXPECT_EQ(allMinimum[2], widths[2]);
    view->OnColumnWidthCommand(VSgbJ1939ComMatrixTreeView::kAllOptimalWidthId);
    std::vector<int> allOptimal;
    view->GetColumnWidths(allOptimal);
    ASSERT_EQ(allOptimal.size(), allMinimum.size());
    EXPECT_EQ(allOptimal[2], optimal[2]);
    // Checked for each column, because optimal width must leave room for the title on top of what
    // the minimum needs.
    for (std::size_t c = 0; c < allOptimal.size(); ++c)
        EXPECT_GE(allOptimal[c], allMinimum[c]) << c;
}

TEST_F(J1939MatrixViewTest, ContextMenusFollowTheObjectKind)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    // The menu is built for the given item, without a selection being made first.
    const std::unique_ptr<wxMenu> nodeMenu = view->BuildContextMenu(eng);
    ASSERT_NE(nodeMenu, nullptr);
    EXPECT_EQ(labelsOf(*nodeMenu),
        (std::vector<std::string> { "&New...", "&Edit Node...", "sep", "&Copy", "&Paste", "&Delete", "sep",
            "Object &Status...", "&Open in new window" }));
    // A message row under a node stands for the node's sending of it, so its menu says "Re&move"
    // where the node's says "&Delete", and it offers no Paste.
    const std::unique_ptr<wxMenu> sentMenu = view->BuildContextMenu(childNamed(*view, eng, "EEC1"));
    ASSERT_NE(sentMenu, nullptr);
    EXPECT_EQ(labelsOf(*sentMenu),
        (std::vector<std::string> {
            "E&dit Message...", "sep", "&Copy", "Re&move", "sep", "Object &Status..." }));
    const std::unique_ptr<wxMenu> rootMenu = view->BuildContextMenu(view->GetRootItem());
    ASSERT_NE(rootMenu, nullptr);
    EXPECT_EQ(labelsOf(*rootMenu).front(), "&New...");
}

TEST_F(J1939MatrixViewTest, PasteWithAnEmptyClipboardBeeps)
{
    int beeps = 0;
    // The handler replaces the real beep and counts. It refers to a local variable, so the
    // previous handler is put back before the test ends.
    const BeepHandler previous = SetBeepHandler([&] { ++beeps; });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, view->GetRootItem(), "Brk")));
    const std::size_t steps = UndoSteps();
    // An empty list answers with code 280, unlike objects that the target does not take, which
    // beep as well but answer 0.
    EXPECT_EQ(view->PasteObjects({}).Type(), 280);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(UndoSteps(), steps);
    SetBeepHandler(previous);
}

TEST_F(J1939MatrixViewTest, DeletingANodeMendsTheDestinationsInOneStep)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    view->isShiftDown = [] { return false; };
    const HTREEITEM tsc1 = childNamed(*view, childNamed(*view, view->GetRootItem(), "Eng"), "TSC1");
    // First makes Brk the destination of TSC1, so that deleting Brk leaves an address to mend.
    ASSERT_FALSE(view->OnCellMouse(tsc1, 2, VTreeListView::kLeftButtonDown));
    ASSERT_TRUE(view->OnCellMouse(tsc1, 2, VTreeListView::kLeftButtonUp));
    ASSERT_EQ(static_cast<std::uint32_t>(db().FindMessage("TSC1")->GetCanId()), 0x0C000100u);
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, view->GetRootItem(), "Brk")));
    const std::size_t steps = UndoSteps();
    view->DeleteSelected();
    // The removed node and the changed message share one step; otherwise a single Undo would bring
    // back only half of it.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(db().FindNode("Brk"), nullptr);
    // The destination falls back from 0x01 to 0xFE, the null address of J1939, because no node is
    // left behind address 1.
    EXPECT_EQ(static_cast<std::uint32_t>(db().FindMessage("TSC1")->GetCanId()), 0x0C00FE00u);
    EXPECT_EQ(childNamed(*view, view->GetRootItem(), "Brk"), nullptr);
    Undo();
    EXPECT_NE(childNamed(*view, view->GetRootItem(), "Brk"), nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(db().FindMessage("TSC1")->GetCanId()), 0x0C000100u);
}

// Deleting with the signals: without a selection a beep, else one undo step.
TEST_F(J1939MatrixViewTest, DeletingWithTheSignalsBeepsOrTakesOneStep)
{
    int beeps = 0;
    const BeepHandler previous = SetBeepHandler([&] { ++beeps; });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    // Selecting null clears the selection, so the command finds nothing to delete.
    view->GetTreeCtrl().SelectItem(nullptr);
    ASSERT_EQ(view->GetTreeCtrl().GetSelectedItem(), nullptr);
    const std::size_t steps = UndoSteps();
    view->DeleteSelectedWithSignals();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(UndoSteps(), steps);
    ASSERT_NE(db().FindMessage("TSC1"), nullptr);

    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, eng, "TSC1")));
    view->DeleteSelectedWithSignals();
    // Still one beep, the one from the attempt without a selection.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    // A node's row of a message stands for its sending: that goes, the message stays.
    EXPECT_NE(db().FindMessage("TSC1"), nullptr);
    // The rows are looked up afresh after each change instead of reusing a handle taken before it.
    EXPECT_EQ(childNamed(*view, childNamed(*view, view->GetRootItem(), "Eng"), "TSC1"), nullptr);
    EXPECT_NE(childNamed(*view, childNamed(*view, view->GetRootItem(), "Eng"), "EEC1"), nullptr);
    Undo();
    EXPECT_NE(db().FindMessage("TSC1"), nullptr);
    EXPECT_NE(childNamed(*view, childNamed(*view, view->GetRootItem(), "Eng"), "TSC1"), nullptr);
    SetBeepHandler(previous);
}

TEST_F(J1939MatrixViewTest, AGroupDroppedWithCtrlOntoANodeIsSentByItToo)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM cab = childNamed(*view, view->GetRootItem(), "Cab");
    // Built straight from the message, as a drag from outside this tree would bring it, so there
    // is no sending node that could lose it.
    VSgbViewMessage dragged(*db().FindMessage("EEC1"), *document, 30);
    EXPECT_EQ(view->DropEffect({ &dragged }, kKeyStateControl, cab), DropLink);
    EXPECT_EQ(view->DropObjects({ &dragged }, kKeyStateControl, cab).Type(), 0);
    EXPECT_NE(childNamed(*view, cab, "EEC1"), nullptr);
    // The sender's byte changes from 0x00 to 0x03, Cab's address; the rest of the id stays.
    EXPECT_EQ(static_cast<std::uint32_t>(db().FindMessage("EEC1")->GetCanId()), 0x0CF00403u);
}

// The clipboard manager's lists, its system side and the sheet openers are the program's: each test
// leaves them as it found them.
class J1939MatrixClipboardTest : public J1939MatrixViewTest
{
protected:
    // Resets the shared clipboard state before the base class takes down the view and the
    // document, since the lists may still hold objects of that document.
    void TearDown() override
    {
        VSgbClipboardManager& clipboard = TheClipboardManager();
        clipboard.ClearCopyList();
        clipboard.ClearDragList();
        clipboard.SetClipboardSink({});
        SetSheetOpener<VSgbViewMessage>(nullptr);
        SetSheetOpener<VSgbViewNode>(nullptr);
        J1939MatrixViewTest::TearDown();
    }
    /// Sends a drag event to the tree's rows at the centre of the item's row; the event's answer.
    wxDragResult sendDrag(VSgbJ1939ComMatrixTreeView& view, wxEventType type, HTREEITEM item)
    {
        CTreeCtrl& tree = view.GetTreeCtrl();
        tree.viewport()->Update();
        const int row = tree.RowOfItem(item);
        // The item must have a row on screen: a child of a closed node has none, and its rectangle
        // would be of no use.
        EXPECT_GE(row, 0);
        const wxRect cell = tree.clientCellRect(row, 0);
        vork::gui::wx::DragState state;
        // A drag event carries a screen position, and the viewport has to translate it back. The
        // centre of the cell keeps the point clear of the row's edges.
        state.position = tree.viewport()->ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
        // The event refers to the state by pointer, so the state has to live until ProcessEvent
        // has returned.
        vork::gui::wx::DragDropEvent event(type, &state);
        tree.viewport()->GetEventHandler()->ProcessEvent(event);
        return event.getResult();
    }
    // The message must exist, because the result of the search is dereferenced at once; tests
    // check for a copied message first.
    std::uint32_t canId(const char* message) { return static_cast<std::uint32_t>(db().FindMessage(message)->GetCanId()); }
};

TEST_F(J1939MatrixClipboardTest, ACopiedGroupGoesOnTheClipboardAsItsMessageAndPastesOntoANodeInOneStep)
{
    int snapshots = 0;
    // Receives the bytes meant for the system clipboard, so the test leaves the real one alone and
    // can count the writes: one per copy.
    TheClipboardManager().SetClipboardSink([&](const std::vector<std::uint8_t>& bytes) {
        ++snapshots;
        EXPECT_FALSE(bytes.empty());
    });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, eng, "EEC1")));
    // Copy and paste are sent as menu events, which covers the view's command bindings as well.
    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    view->GetEventHandler()->ProcessEvent(copy);
    ASSERT_EQ(TheClipboardManager().CopyList().Size(), 1u);
    // The selected row is the relation between Eng and EEC1, but the list must hold the message,
    // which is what a node can take.
    EXPECT_NE(dynamic_cast<VSgbViewMessage*>(&TheClipboardManager().CopyList().At(0)), nullptr)
        << "the message, not the relation";
    EXPECT_EQ(snapshots, 1);

    const HTREEITEM cab = childNamed(*view, view->GetRootItem(), "Cab");
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(cab));
    const std::size_t steps = UndoSteps();
    wxCommandEvent paste(wxEVT_MENU, wxID_PASTE);
    view->GetEventHandler()->ProcessEvent(paste);
    EXPECT_EQ(UndoSteps(), steps + 1);
    // The name EEC1 is taken, so the copy gets a numbered suffix.
    ASSERT_NE(db().FindMessage("EEC1_0000"), nullptr);
    // The copy keeps EEC1's group and priority; only the sender's byte changes, from 0x00 to 0x03.
    EXPECT_EQ(canId("EEC1_0000"), 0x0CF00403u) << "the copy is sent by Cab (address 3)";
    EXPECT_NE(childNamed(*view, cab, "EEC1_0000"), nullptr);
    EXPECT_EQ(TheClipboardManager().CopyList().Size(), 1u) << "the list stays for another paste";
    Undo();
    EXPECT_EQ(db().FindMessage("EEC1_0000"), nullptr);
}

// A paste that succeeds shows the selected row's status text in the status line; a paste that
// nothing takes shows none.
TEST_F(J1939MatrixClipboardTest, ASuccessfulPasteShowsTheSelectionsStatus)
{
    const BeepHandler previous = SetBeepHandler([] {});
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    std::vector<std::pair<std::string, int>> statuses;
    view->onStatus = [&](const std::string& text, int icon) { statuses.emplace_back(text, icon); };
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, eng, "EEC1")));
    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    view->GetEventHandler()->ProcessEvent(copy);
    ASSERT_EQ(TheClipboardManager().CopyList().Size(), 1u);
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, eng, "TSC1")));
    // Drops the reports made so far, among them any caused by selecting rows, so that only those
    // of the paste count.
    statuses.clear();
    view->PasteClipboard();
    EXPECT_TRUE(statuses.empty()) << "a relation row takes no message";
    const HTREEITEM cab = childNamed(*view, view->GetRootItem(), "Cab");
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(cab));
    EXPECT_EQ(view->PasteClipboard().Type(), 0);
    ASSERT_NE(db().FindMessage("EEC1_0000"), nullptr);
    ASSERT_FALSE(statuses.empty());
    // Only the last report is compared, because selecting Cab may have reported something earlier.
    EXPECT_EQ(statuses.back(), std::make_pair(std::string("Node: Cab"), 0));
    // A node pasted onto the nodes item: the copy is made and the nodes item's status shows once.
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, view->GetRootItem(), "Brk")));
    // The same event object is sent again; the copy list now holds Brk in place of the message.
    view->GetEventHandler()->ProcessEvent(copy);
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(view->GetRootItem()));
    const std::size_t nodes = db().GetNodeList().size();
    // Cleared after the selection, so the count of one below belongs to the paste alone.
    statuses.clear();
    EXPECT_EQ(view->PasteClipboard().Type(), 0);
    EXPECT_EQ(db().GetNodeList().size(), nodes + 1);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].first, view->GetStatusText(*view->GetItemViewData(view->GetRootItem())));
    EXPECT_FALSE(statuses[0].first.empty());
    EXPECT_EQ(statuses[0].second, 0);
    SetBeepHandler(previous);
}

TEST_F(J1939MatrixClipboardTest, PasteOrLinkThatNothingTakesBeeps)
{
    int beeps = 0;
    const BeepHandler previous = SetBeepHandler([&] { ++beeps; });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, eng, "TSC1")));
    const std::size_t steps = UndoSteps();
    // Nothing has been copied, and the beep is the only sign of it: the result is still 0, and so
    // is that of InsertLink.
    EXPECT_EQ(view->PasteClipboard().Type(), 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(view->InsertLink().Type(), 0);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(UndoSteps(), steps);
    SetBeepHandler(previous);
}

// With a group selected, objects that neither the group nor its node takes are not pasted at all:
// a beep, an empty result and no step.
TEST_F(J1939MatrixClipboardTest, ObjectsThatNeitherTheGroupNorItsNodeTakeBeep)
{
    int beeps = 0;
    const BeepHandler previous = SetBeepHandler([&] { ++beeps; });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    // The pasted objects are the view data of existing rows, given to PasteObjects directly
    // without using the clipboard.
    VSgbViewDataRoot* brk = view->GetItemViewData(childNamed(*view, view->GetRootItem(), "Brk"));
    VSgbViewDataRoot* tsc1 = view->GetItemViewData(childNamed(*view, eng, "TSC1"));
    ASSERT_NE(brk, nullptr);
    ASSERT_NE(tsc1, nullptr);
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, eng, "EEC1")));
    // A group's row has its node as parent, so both have to refuse before the view gives up.
    ASSERT_NE(view->GetSelectedParentViewData(), nullptr);
    const std::size_t steps = UndoSteps();
    const std::size_t nodes = db().GetNodeList().size();
    const std::size_t messages = db().GetMessageList().size();
    const struct
    {
        const char* name;
        VSgbViewDataRoot* pasted;
    } rows[] = { { "a node", brk }, { "a group", tsc1 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Counted per row, so that a missing beep in one case cannot be made up for by a second
        // beep in the other.
        const int before = beeps;
        EXPECT_EQ(view->PasteObjects({ row.pasted }).Type(), 0);
        EXPECT_EQ(beeps, before + 1);
    }
    // Steps, nodes and messages are compared after both attempts, so neither may have left a
    // trace.
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(db().GetNodeList().size(), nodes);
    EXPECT_EQ(db().GetMessageList().size(), messages);
    SetBeepHandler(previous);
}

TEST_F(J1939MatrixClipboardTest, ASentGroupDraggedOntoANodeAsksTheKeysAndDropsAsOneStep)
{
    // Copying gives Cab a new message named EEC1_0000 and leaves Eng's row alone. Moving keeps the
    // name EEC1 and takes the row from Eng.
    const struct
    {
        const char* name;
        unsigned keys;
        wxDragResult effect;
        const char* sentByCab; // the message Cab sends after the drop
        bool engKeepsIt;
    } cases[] = {
        { "no key: Cab sends a copy", 0, wxDragCopy, "EEC1_0000", true },
        { "Ctrl: a copy as well", kKeyStateControl, wxDragCopy, "EEC1_0000", true },
        { "Shift: moved from Eng to Cab", kKeyStateShift, wxDragMove, "EEC1", false },
    };
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    view->GetTreeCtrl().Expand(eng, true);
    const HTREEITEM cab = childNamed(*view, view->GetRootItem(), "Cab");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Supplies the key state for the drag in place of the real keyboard.
        view->dragKeyState = [&c] { return c.keys; };
        view->StartDrag(childNamed(*view, eng, "EEC1"));
        ASSERT_EQ(TheClipboardManager().DragList().Size(), 1u);
        const std::size_t steps = UndoSteps();
        // The query has to come before the drop: it announces the target, and a drop without it is
        // refused.
        EXPECT_EQ(sendDrag(*view, vork::gui::wx::EVT_DRAG_QUERY, cab), c.effect);
        EXPECT_EQ(sendDrag(*view, vork::gui::wx::EVT_DRAG_DROP, cab), c.effect);
        EXPECT_EQ(UndoSteps(), steps + 1);
        // The drag list must be empty after a drop, or the next drag would start with old objects.
        EXPECT_TRUE(TheClipboardManager().DragList().IsEmpty());
        EXPECT_NE(childNamed(*view, cab, c.sentByCab), nullptr);
        // 0x0CF00400 with Cab's address 3 in the lowest byte, both for a copy and for a moved
        // message.
        EXPECT_EQ(canId(c.sentByCab), 0x0CF00403u) << "sent with Cab's address";
        EXPECT_EQ(childNamed(*view, eng, "EEC1") != nullptr, c.engKeepsIt);
        // A single Undo restores the starting point, which the following case relies on.
        Undo();
        EXPECT_EQ(childNamed(*view, cab, c.sentByCab), nullptr);
        EXPECT_NE(childNamed(*view, eng, "EEC1"), nullptr);
        EXPECT_EQ(canId("EEC1"), 0x0CF00400u);
    }
}

// Scrolled down, a drop still lands on the node row under the pointer.
TEST_F(J1939MatrixClipboardTest, ADropOnAScrolledTreeLandsOnTheRowUnderThePointer)
{
    // The frame is made too low for all rows, so that the tree can scroll at all.
    frame->SetSize(wxSize(520, 110));
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    view->dragKeyState = [] { return 0u; };
    CTreeCtrl& tree = view->GetTreeCtrl();
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    tree.Expand(eng, true);
    const HTREEITEM cab = childNamed(*view, view->GetRootItem(), "Cab");
    tree.ensureCellVisible(tree.RowOfItem(cab), 0);
    // Waits for the scroll to take effect; in an unscrolled tree a mistake in converting the
    // pointer's position to a row would go unnoticed.
    pumpUntil([&] { return tree.viewStartPixels().y > 0; });
    ASSERT_GT(tree.viewStartPixels().y, 0) << "the tree must be scrolled for this test";
    view->StartDrag(childNamed(*view, eng, "EEC1"));
    EXPECT_EQ(sendDrag(*view, vork::gui::wx::EVT_DRAG_QUERY, cab), wxDragCopy);
    EXPECT_EQ(sendDrag(*view, vork::gui::wx::EVT_DRAG_DROP, cab), wxDragCopy);
    EXPECT_NE(childNamed(*view, cab, "EEC1_0000"), nullptr);
    ASSERT_NE(db().FindMessage("EEC1_0000"), nullptr);
    EXPECT_EQ(canId("EEC1_0000"), 0x0CF00403u) << "sent with Cab's address";
}

TEST_F(J1939MatrixClipboardTest, ADropThatNoDragOverAnnouncedDoesNothing)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    view->dragKeyState = [] { return 0u; };
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    view->GetTreeCtrl().Expand(eng, true);
    view->StartDrag(childNamed(*view, eng, "EEC1"));
    const std::size_t steps = UndoSteps();
    // No query was sent first, so the drop answers wxDragNone although the drag list holds EEC1
    // and Cab would accept it.
    EXPECT_EQ(sendDrag(*view, vork::gui::wx::EVT_DRAG_DROP, childNamed(*view, view->GetRootItem(), "Cab")), wxDragNone);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(db().FindMessage("EEC1_0000"), nullptr);
}

// A dragged message whose drop answers with a given result code, whatever the target.
class MessageDroppedWithCode : public VSgbViewMessage
{
public:
    MessageDroppedWithCode(VMessageAd& message, VSgbDatabaseDocument& document, int code)
        : VSgbViewMessage(message, document, 0)
        , mCode(code)
    {
    }
    // Clone is overridden so that a copy keeps the code; a plain VSgbViewMessage clone would drop
    // in the ordinary way.
    std::unique_ptr<VSgbViewDataRoot> Clone() const override
    {
        // The cast holds because the constructor accepts nothing but a VMessageAd.
        auto& message = static_cast<VMessageAd&>(GetData());
        return std::make_unique<MessageDroppedWithCode>(message, GetDocument(), mCode);
    }
    using VSgbViewMessage::Drop;
    // Ignores both the target and the command list, so nothing in the document changes. The
    // using-declaration above keeps the base class's other overloads of Drop visible, which this
    // one would hide.
    VValidationResultSet Drop(VSgbViewDataRoot&, VSgbDoneCommands*) override
    {
        return VValidationResultSet(VValidationResult(mCode));
    }

private:
    int mCode;
};

// A drop onto a group's row goes through the clipboard manager: its result shows as a message from
// code 5 up, and codes below pass silently; either way the drag list is emptied.
TEST_F(J1939MatrixClipboardTest, ADropOntoAGroupShowsItsResultFromCodeFiveUp)
{
    // Codes 4 and 5 sit on either side of the limit; 7 shows that higher codes are reported too.
    const struct
    {
        const char* name;
        int code;
        std::size_t boxes;
    } cases[] = {
        { "code 4: silent", 4, 0 },
        { "code 5: shown", 5, 1 },
        { "code 7: shown", 7, 1 },
    };
    int beeps = 0;
    const BeepHandler previous = SetBeepHandler([&] { ++beeps; });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    const HTREEITEM group = childNamed(*view, eng, "EEC1");
    ASSERT_NE(group, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the message boxes of the previous case, so the number below belongs to this
        // drop.
        ui.clear();
        const MessageDroppedWithCode dragged(*db().FindMessage("TSC1"), *document, c.code);
        // Puts the object on the list directly, since StartDrag would use the row's own view data
        // and not this class.
        TheClipboardManager().DragList().AddObject(&dragged);
        ASSERT_EQ(TheClipboardManager().DragList().Size(), 1u);
        // The answer is false whether or not a message is shown, so it does not tell the two
        // outcomes apart.
        EXPECT_FALSE(view->DropDragList(0, group));
        EXPECT_EQ(ui.boxes().size(), c.boxes) << ::testing::PrintToString(ui.texts());
        EXPECT_TRUE(TheClipboardManager().DragList().IsEmpty());
    }
    SetBeepHandler(previous);
}

TEST_F(J1939MatrixClipboardTest, AMouseDragOnTheTreeColumnFillsTheDragList)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    CTreeCtrl& tree = view->GetTreeCtrl();
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    tree.Expand(eng, true);
    tree.viewport()->Update();
    // Column 0 is the tree column; a press in a node's column would count as the start of a check
    // box click.
    const wxRect cell = tree.clientCellRect(tree.RowOfItem(childNamed(*view, eng, "TSC1")), 0);
    const wxPoint start = tree.viewport()->ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(start);
    qor::testing::pumpFor(50);
    sim.MouseDown();
    qor::testing::pumpFor(50);
    // Moves in four steps of 6 pixels, 24 in each direction at the end, so the movement grows past
    // the distance at which a press becomes a drag.
    for (int step = 1; step <= 4; ++step) {
        sim.MouseMove(start + wxPoint(6 * step, 6 * step));
        qor::testing::pumpFor(30);
    }
    // Waits until the drag has started before the button is released; releasing earlier could end
    // it as a click.
    ASSERT_TRUE(pumpUntil([] { return TheClipboardManager().DragList().Size() == 1; }));
    sim.MouseUp();
    qor::testing::pumpFor(50);
    // A drag carries the relation between node and message, unlike a copy, which puts the message
    // itself on the list.
    auto* dragged = dynamic_cast<VSgbViewNodeTxMsg*>(&TheClipboardManager().DragList().At(0));
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->GetMessageAd().GetName(), "TSC1");
}

TEST_F(J1939MatrixClipboardTest, ADoubleClickOpensTheSheetOfTheGroupsMessageOrOfTheNode)
{
    std::vector<std::string> opened;
    // The openers record the object's name instead of opening a sheet, so the test can see which
    // kind of sheet was asked for.
    SetSheetOpener<VSgbViewMessage>(
        [&](VSgbViewMessage& view, VSgbDoneCommands*, bool) { opened.push_back("message " + view.GetData().GetName()); });
    SetSheetOpener<VSgbViewNode>(
        [&](VSgbViewNode& view, VSgbDoneCommands*, bool) { opened.push_back("node " + view.GetData().GetName()); });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    // The row stands for a relation, but the sheet that opens is that of its message.
    view->DoubleClick(childNamed(*view, eng, "TSC1"));
    view->DoubleClick(childNamed(*view, view->GetRootItem(), "Cab"));
    EXPECT_EQ(opened, (std::vector<std::string> { "message TSC1", "node Cab" }));
}

TEST_F(J1939MatrixClipboardTest, NewOnTheNodesItemHandsTheCreationToTheNodesSheet)
{
    int handedIn = 0;
    std::string name;
    SetSheetOpener<VSgbViewNode>([&](VSgbViewNode& node, VSgbDoneCommands* creation, bool) {
        // Counts just the calls that bring a creation along; opening an existing node's sheet
        // would pass null.
        handedIn += creation != nullptr;
        name = node.GetData().GetName();
        // The sheet takes the creation over; its OK makes it one undo step.
        if (creation)
            creation->RegisterWithManager();
    });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(view->GetRootItem()));
    const std::size_t nodes = db().GetNodeList().size();
    const std::size_t steps = UndoSteps();
    // The command acts on the selection, here the nodes item, whose branch holds nodes.
    wxCommandEvent create(wxEVT_MENU, VSgbJ1939ComMatrixTreeView::kNewInBranchId);
    view->GetEventHandler()->ProcessEvent(create);
    EXPECT_EQ(db().GetNodeList().size(), nodes + 1);
    EXPECT_EQ(handedIn, 1);
    // The name was noted while the sheet was being opened, so this shows that the sheet was given
    // the node that is now in the database.
    EXPECT_NE(db().FindNode(name), nullptr);
    // The step appears because the opener registered the creation; the view leaves that to the
    // sheet.
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(J1939MatrixClipboardTest, OpenInNewWindowShowsTheMessagesANodeSends)
{
    // Takes the place of the program's window host and notes what each list was opened for,
    // without creating a window.
    struct Host : VSgbExplorerHost
    {
        VSgbExplorerList* OpenListFrame(VSgbDatabaseDocument&, VSgbViewDataRoot& owner) override
        {
            auto* sent = dynamic_cast<VSgbViewNodeTxMessages*>(&owner);
            // Anything other than a node's sent messages is noted under its type name, so a
            // failure shows what was passed instead.
            owners.push_back(sent ? "sent by " + sent->GetNode().GetName() : typeid(owner).name());
            return nullptr;
        }
        std::vector<std::string> owners;
    } host;
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    int beeps = 0;
    const BeepHandler previousBeep = SetBeepHandler([&] { ++beeps; });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, view->GetRootItem(), "Eng")));
    view->OpenSelectedInNewWindow();
    // Eng is selected, yet the window is opened for the messages it sends, not for the node
    // itself.
    EXPECT_EQ(host.owners, (std::vector<std::string> { "sent by Eng" }));
    SetBeepHandler(previousBeep);
    // The host is a local object, so the previous one is put back before it goes out of scope.
    SetExplorerHost(previous);
}

TEST_F(J1939MatrixClipboardTest, CommandsAreEnabledByTheSelectionsRules)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    using View = VSgbJ1939ComMatrixTreeView;
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    const HTREEITEM eec1 = childNamed(*view, eng, "EEC1");
    const HTREEITEM cab = childNamed(*view, view->GetRootItem(), "Cab");
    // Selects the item first, because the rules look at the current selection. A null item clears
    // it, and the result of that call is not checked.
    const auto enabled = [&](HTREEITEM item, int id) {
        const bool selected = view->GetTreeCtrl().SelectItem(item);
        if (item) {
            EXPECT_TRUE(selected);
        }
        return view->IsCommandEnabled(id);
    };
    // These cases run while nothing has been copied, so Paste is expected to be disabled even on a
    // node.
    const struct
    {
        const char* name;
        HTREEITEM item;
        int id;
        bool expected;
    } before[] = {
        { "widths without selection", nullptr, View::kMinimumWidthId, true },
        { "delete without selection", nullptr, View::kDeleteId, false },
        { "a node deletes", eng, View::kDeleteId, true },
        { "a node copies", eng, wxID_COPY, true },
        { "an empty clipboard pastes nothing", cab, wxID_PASTE, false },
        { "nor under a group's node", eec1, wxID_PASTE, false },
        { "a node has no referenced message", eng, View::kEditReferencedId, false },
        { "a sent group edits its message", eec1, View::kEditReferencedId, true },
        { "the nodes item makes nodes", view->GetRootItem(), View::kNewInBranchId, true },
        { "a node opens its window", eng, View::kOpenInNewWindowId, true },
        { "a status image offers the object status", childNamed(*view, eng, "TSC1"), View::kObjectStatusId, true },
        { "no status image, no object status", childNamed(*view, view->GetRootItem(), "Brk"), View::kObjectStatusId,
            false },
    };
    for (const auto& c : before) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(enabled(c.item, c.id), c.expected);
    }
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(eec1));
    // The copy changes the answer for the same node from disabled to enabled.
    view->CopySelected();
    EXPECT_TRUE(enabled(cab, wxID_PASTE)) << "a copied group pastes onto a node";

    // A popup's items ask the view through update events.
    for (const auto& c : { std::make_pair(View::kDeleteId, true), std::make_pair(View::kEditReferencedId, false) }) {
        wxUpdateUIEvent update(c.first);
        update.SetEventObject(view);
        view->ProcessWindowEvent(update);
        EXPECT_EQ(update.GetEnabled(), c.second) << c.first;
        // Shows that the view really answered the event, and that the value is not just the
        // event's default.
        EXPECT_TRUE(update.GetSetEnabled()) << c.first;
    }
}

TEST_F(J1939MatrixClipboardTest, PlugInItemsJoinTheContextMenuAndRunOnTheSelection)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    int askedType = -1;
    // The hook adds the items under the plug-in's own command number, 33740, while the finished
    // menu uses ids from kFirstPlugInId on.
    view->addPlugInItems = [&](int objectType, VSgbMenu& menu) {
        askedType = objectType;
        menu.AppendSeparator();
        menu.AppendItem(33740, "Tool A");
    };
    std::vector<std::pair<unsigned, std::string>> runs;
    view->runPlugInCommand = [&](unsigned command, const std::vector<VDataAdRoot*>& objects, VSgbDatabaseDocument&) {
        // A question mark marks a run with no object or with several, so the comparison below
        // would fail.
        runs.emplace_back(command, objects.size() == 1 ? objects.front()->GetName() : "?");
    };
    view->isPlugInCommandEnabled = [](unsigned command, VSgbDatabaseDocument&) { return command == 33740; };
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(eng));
    const std::unique_ptr<wxMenu> menu = view->BuildContextMenu(eng);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(askedType, db().FindNode("Eng")->GetObjectType());
    wxMenuItem* last = menu->FindItemByPosition(menu->GetMenuItemCount() - 1);
    EXPECT_EQ(last->GetItemLabelText(), "Tool A");
    EXPECT_EQ(last->GetId(), VSgbJ1939ComMatrixTreeView::kFirstPlugInId);
    EXPECT_TRUE(view->IsCommandEnabled(VSgbJ1939ComMatrixTreeView::kFirstPlugInId));
    // Only one item was added, so the second id has no command behind it.
    EXPECT_FALSE(view->IsCommandEnabled(VSgbJ1939ComMatrixTreeView::kFirstPlugInId + 1));
    wxCommandEvent run(wxEVT_MENU, last->GetId());
    // Running the menu id has to lead back to the plug-in's number: kFirstPlugInId arrives in the
    // hook as 33740, together with the selected node.
    view->GetEventHandler()->ProcessEvent(run);
    EXPECT_EQ(runs, (std::vector<std::pair<unsigned, std::string>> { { 33740u, "Eng" } }));
}

TEST_F(J1939MatrixClipboardTest, RowsShowTheirPictureAndTheirValidationStatus)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    const HTREEITEM tsc1 = childNamed(*view, eng, "TSC1");
    const HTREEITEM brk = childNamed(*view, view->GetRootItem(), "Brk");
    EXPECT_EQ(view->GetItemImage(brk), view->GetItemViewData(brk)->GetIconIndex(false));
    EXPECT_GE(view->GetItemImage(tsc1), 0);
    // The icon shown must agree with the one the row's view data reports, and for TSC1 it must not
    // be 0.
    EXPECT_EQ(view->GetItemStatusIcon(tsc1), view->GetItemViewData(tsc1)->GetStatusIconIndex(nullptr));
    EXPECT_NE(view->GetItemStatusIcon(tsc1), 0) << "TSC1 validates with a warning";
    EXPECT_EQ(view->GetItemStatusIcon(brk), 0);
    // A null item is allowed and has no status icon.
    EXPECT_EQ(view->GetItemStatusIcon(nullptr), 0);
    EXPECT_FALSE(view->IsItemCut(view->GetRootItem()));
    // Switches the flag in the database through the returned reference. It is read when IsItemCut
    // is called, so the open view follows without being rebuilt.
    db().HasNodeTable() = false;
    EXPECT_TRUE(view->IsItemCut(view->GetRootItem())) << "no node table: the root is drawn cut";
    EXPECT_FALSE(view->IsItemCut(brk));
    db().HasNodeTable() = true;
}

TEST_F(J1939MatrixClipboardTest, ANodeDroppedOnTheNodesItemIsCopiedWithAFreeAddress)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    view->dragKeyState = [] { return 0u; };
    const std::size_t nodes = db().GetNodeList().size();
    view->StartDrag(childNamed(*view, view->GetRootItem(), "Brk"));
    const std::size_t steps = UndoSteps();
    // Over the nodes item the effect is the dragged node's own (none); the drop still copies it.
    EXPECT_EQ(sendDrag(*view, vork::gui::wx::EVT_DRAG_QUERY, view->GetRootItem()), wxDragNone);
    EXPECT_EQ(sendDrag(*view, vork::gui::wx::EVT_DRAG_DROP, view->GetRootItem()), wxDragCopy);
    ASSERT_EQ(db().GetNodeList().size(), nodes + 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    const VNodeAd* copy = nullptr;
    // Every other node has a known name, so the one left over is the copy; its generated name need
    // not be known.
    for (VNodeAd* node : db().GetNodeList())
        if (node->GetName() != "Eng" && node->GetName() != "Brk" && node->GetName() != "Cab"
            && node->GetName() != "Unlisted")
            copy = node;
    ASSERT_NE(copy, nullptr);
    // The fixture assigned 0, 1 and 3, so 2 is the lowest free address.
    EXPECT_EQ(copy->GetAddress(), 2) << "addresses 0, 1 and 3 are taken";
    EXPECT_NE(childNamed(*view, view->GetRootItem(), copy->GetName()), nullptr);
    EXPECT_TRUE(TheClipboardManager().DragList().IsEmpty());
}

// Edit opens the sheet of the selected object where it has one; nothing is selected or the nodes item
// opens nothing.
TEST_F(J1939MatrixClipboardTest, EditOpensTheSheetOfTheSelectedObjectOnly)
{
    std::vector<std::string> opened;
    SetSheetOpener<VSgbViewMessage>(
        [&](VSgbViewMessage& view, VSgbDoneCommands*, bool) { opened.push_back("message " + view.GetData().GetName()); });
    SetSheetOpener<VSgbViewNode>(
        [&](VSgbViewNode& view, VSgbDoneCommands*, bool) { opened.push_back("node " + view.GetData().GetName()); });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const struct
    {
        const char* name;
        HTREEITEM item;
        // Empty where no sheet is expected to open.
        std::vector<std::string> opened;
    } cases[] = {
        { "nothing selected", nullptr, {} },
        { "a node", childNamed(*view, view->GetRootItem(), "Cab"), { "node Cab" } },
        { "another node", childNamed(*view, view->GetRootItem(), "Eng"), { "node Eng" } },
        { "the nodes item", view->GetRootItem(), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by all cases, so it starts empty in each one.
        opened.clear();
        // For the first case the null item clears the selection.
        view->GetTreeCtrl().SelectItem(c.item);
        view->EditSelected();
        EXPECT_EQ(opened, c.opened);
    }
}

// A double click on an item without a sheet of its own folds it open or shut.
TEST_F(J1939MatrixClipboardTest, ADoubleClickOnTheNodesItemFoldsItOpenAndShut)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    CTreeCtrl& tree = view->GetTreeCtrl();
    const HTREEITEM root = view->GetRootItem();
    const HTREEITEM eng = childNamed(*view, root, "Eng");
    ASSERT_NE(eng, nullptr);
    tree.Expand(root, true);
    ASSERT_GE(tree.RowOfItem(eng), 0);
    view->DoubleClick(root);
    // A negative row means that the item is no longer shown: the first double click closed the
    // root, which was opened above. The second one brings Eng back.
    EXPECT_LT(tree.RowOfItem(eng), 0);
    view->DoubleClick(root);
    EXPECT_GE(tree.RowOfItem(eng), 0);
}

// Object Status shows the selected object's name in the caption and its validation rows; without a
// selection nothing shows.
TEST_F(J1939MatrixClipboardTest, ObjectStatusNamesTheSelectedObject)
{
    std::vector<ObjectStatusInfo> shown;
    const ObjectStatusDialogHandler previous
        = SetObjectStatusDialogHandler([&shown](const ObjectStatusInfo& info) { shown.push_back(info); });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    // Nothing is selected, so the command must return without reaching the handler.
    view->GetTreeCtrl().SelectItem(nullptr);
    view->ShowSelectedObjectStatus();
    EXPECT_TRUE(shown.empty());
    const HTREEITEM tsc1 = childNamed(*view, childNamed(*view, view->GetRootItem(), "Eng"), "TSC1");
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(tsc1));
    view->ShowSelectedObjectStatus();
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, view->GetRootItem(), "Brk")));
    view->ShowSelectedObjectStatus();
    // Put back before the checks, because a failing ASSERT leaves the test at once and would skip
    // it.
    SetObjectStatusDialogHandler(previous);
    ASSERT_EQ(shown.size(), 2u);
    // Compares just the start, up to the opening bracket, as what follows is not fixed here. Brk's
    // caption has no bracket and is compared in full.
    EXPECT_EQ(shown[0].caption.rfind("Object Status Of TSC1 (", 0), 0u) << shown[0].caption;
    EXPECT_FALSE(shown[0].rows.empty());
    EXPECT_EQ(shown[1].caption, "Object Status Of Brk");
}

// A double click with the mouse on a node's row selects it with the first click and opens its sheet
// once.
TEST_F(J1939MatrixClipboardTest, AMouseDoubleClickOnTheSelectedRowOpensItsSheet)
{
    std::vector<std::string> opened;
    SetSheetOpener<VSgbViewNode>(
        [&](VSgbViewNode& view, VSgbDoneCommands*, bool) { opened.push_back("node " + view.GetData().GetName()); });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    CTreeCtrl& tree = view->GetTreeCtrl();
    const HTREEITEM cab = childNamed(*view, view->GetRootItem(), "Cab");
    ASSERT_NE(cab, nullptr);
    // The row's position is measured after outstanding painting is done, so the pointer lands on
    // Cab.
    tree.viewport()->Update();
    const int row = tree.RowOfItem(cab);
    ASSERT_GE(row, 0);
    const wxRect cell = tree.clientCellRect(row, 0);
    const wxPoint centre
        = tree.viewport()->ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    qor::testing::pumpFor(50);
    sim.MouseDblClick();
    // The double click is delivered through the event queue, so the test waits for the opener to
    // be called.
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
    // Comparing the whole list also catches a sheet that had been opened twice by then.
    EXPECT_EQ(opened, std::vector<std::string> { "node Cab" });
    EXPECT_EQ(tree.GetSelectedItem(), cab);
}

} // namespace
} // namespace editor
