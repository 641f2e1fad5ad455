// The J1939 communication matrix window over a document of a J1939 DBC file: the tree of nodes and
// their transmitted groups, the node columns with their check boxes, a click that assigns a receiver,
// and the tree following the document's updates.
#include "editor/matrix/j1939_matrix_view.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/document/assign_object.h"
#include "editor/matrix/j1939_assign.h"
#include "editor/shell/output.h"
#include "editor/settings/accessors.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

namespace editor {
namespace {

using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

constexpr char kMatrixJ1939Body[] = R"(BU_: Eng Brk Cab
BO_ 2364539904 EEC1: 8 Eng
 SG_ EngSpeed : 24|16@1+ (0.125,0) [0|8031.875] "rpm" Cab
BO_ 2348875264 TSC1: 8 Eng
 SG_ ReqSpeed : 8|16@1+ (0.125,0) [0|8031.875] "rpm" Vector__XXX
BA_DEF_ "ProtocolType" STRING;
BA_DEF_ BO_ "VFrameFormat" ENUM "StandardCAN","ExtendedCAN","reserved","J1939PG";
BA_DEF_DEF_ "ProtocolType" "J1939";
BA_DEF_DEF_ "VFrameFormat" "J1939PG";
BA_ "ProtocolType" "J1939";
BA_ "VFrameFormat" BO_ 2364539904 3;
BA_ "VFrameFormat" BO_ 2348875264 3;
)";

class J1939MatrixViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        mFormat = GetNumberFormat();
        SetNumberFormat(0);
        OpenBody(kMatrixJ1939Body, "j1939matrix.dbc");
        const std::pair<const char*, int> addresses[] = { { "Eng", 0 }, { "Brk", 1 }, { "Cab", 3 } };
        for (const auto& entry : addresses)
            ASSERT_EQ(db().FindNode(entry.first)->SetAddress(entry.second).Type(), 0);
        frame = new wxFrame(nullptr, wxID_ANY, "j1939", wxPoint(40, 40), wxSize(520, 240));
        VSgbJ1939ComMatrixTreeView::SharedColumnWidths().clear();
    }
    void TearDown() override
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        VSgbJ1939ComMatrixTreeView::SharedColumnWidths().clear();
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    VSgbJ1939ComMatrixTreeView* open(const std::vector<VNetworkAd*>& networks)
    {
        auto* view = new VSgbJ1939ComMatrixTreeView(*document, networks);
        EXPECT_TRUE(view->Create(frame, wxID_ANY));
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        return view;
    }
    HTREEITEM childNamed(VSgbJ1939ComMatrixTreeView& view, HTREEITEM parent, const std::string& prefix)
    {
        CTreeCtrl& tree = view.GetTreeCtrl();
        for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child))
            if (tree.GetItemText(child).rfind(prefix, 0) == 0)
                return child;
        return nullptr;
    }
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
    std::vector<VNetworkAd*> networks = db().CopyNetworkList();
    VSgbJ1939ComMatrixTreeView* view = open(networks);
    EXPECT_EQ(view->GetCaption(), "J1939 Communication Matrix: " + networks.front()->GetName());
    std::vector<std::string> titles;
    for (const VTreeListView::VColumn& column : view->Columns())
        titles.push_back(column.title);
    // The file's placeholder receiver is a node of the network too.
    EXPECT_EQ(titles, (std::vector<std::string> { "Tx Messages", "Eng", "Brk", "Cab", "Vector__XXX" }));
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    ASSERT_NE(eng, nullptr);
    EXPECT_EQ(view->GetTreeCtrl().GetItemText(eng), "Eng (0)");
    const HTREEITEM eec1 = childNamed(*view, eng, "EEC1");
    ASSERT_NE(eec1, nullptr);
    // Cell 0, the transmitter's own column empty, Brk unticked, Cab ticked.
    EXPECT_EQ(cellKinds(*view, eec1), (std::vector<int> { 0, 0, 1, 2, 1 }));
    EXPECT_EQ(cellKinds(*view, eng), (std::vector<int> { 0 }));
    view->GetTreeCtrl().Expand(eng, true);
    view->SetColumnWidths({ 200 });
    view->SyncColumns();
    saveScreenshot(frame, "j1939-matrix");
    CTreeCtrl& tree = view->GetTreeCtrl();
    tree.SelectItem(view->GetRootItem());
    tree.viewport()->Refresh();
    tree.viewport()->Update();
    qor::testing::pumpFor(100);
    const wxImage image = tree.bufferImage().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(compareGolden(image, "j1939_matrix_check_boxes.png", 8), "");
}

TEST_F(J1939MatrixViewTest, AClickInACellAssignsTheReceiver)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    std::vector<std::pair<std::string, int>> statuses;
    view->onStatus = [&](const std::string& text, int icon) { statuses.emplace_back(text, icon); };
    view->isShiftDown = [] { return false; };
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    const HTREEITEM tsc1 = childNamed(*view, eng, "TSC1");
    ASSERT_NE(tsc1, nullptr);
    const std::size_t steps = UndoSteps();

    EXPECT_FALSE(view->OnCellMouse(tsc1, 2, VTreeListView::kLeftButtonUp));
    EXPECT_FALSE(view->OnCellMouse(tsc1, 1, VTreeListView::kLeftButtonDown)); // the transmitter itself
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_TRUE(view->OnCellMouse(tsc1, 2, VTreeListView::kLeftButtonDown));
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(static_cast<std::uint32_t>(db().FindMessage("TSC1")->GetCanId()), 0x0C000100u);
    EXPECT_EQ(cellKinds(*view, tsc1), (std::vector<int> { 0, 0, 2, 1, 1 }));
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].second, 0);
    EXPECT_NE(statuses[0].first.find(",     PGN: 0,     SA: 0,     DA: 1,     Prio: 3"), std::string::npos)
        << statuses[0].first;
    // In hexadecimal display the numbers read "0x" and upper-case digits.
    SetNumberFormat(2);
    const std::string hex = view->GetStatusText(*view->GetItemViewData(childNamed(*view, eng, "EEC1")));
    EXPECT_NE(hex.find(",     PGN: 0xF004,     SA: 0x0,     DA: 0xFF,     Prio: 0x3"), std::string::npos)
        << hex;
}

TEST_F(J1939MatrixViewTest, AMouseClickOnACheckBoxTicksTheReceiver)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    CTreeCtrl& tree = view->GetTreeCtrl();
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    tree.Expand(eng, true);
    const HTREEITEM tsc1 = childNamed(*view, eng, "TSC1");
    ASSERT_NE(tsc1, nullptr);
    tree.viewport()->Update();
    const int row = tree.RowOfItem(tsc1);
    ASSERT_GE(row, 0);
    const wxRect cell = tree.clientCellRect(row, 3); // Cab's column
    const wxPoint centre
        = tree.viewport()->ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    qor::testing::pumpFor(50);
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([this] { return db().FindMessage("TSC1")->GetCanId() == 0x0C000300; }));
    EXPECT_EQ(cellKinds(*view, tsc1), (std::vector<int> { 0, 0, 1, 2, 1 }));
}

TEST_F(J1939MatrixViewTest, TwoNetworksShowAllNetworksAndNoTableNoCheckBoxes)
{
    std::vector<VNetworkAd*> networks = db().CopyNetworkList();
    networks.push_back(networks.front());
    db().HasNodeTxMsgTable() = false;
    VSgbJ1939ComMatrixTreeView* view = open(networks);
    EXPECT_EQ(view->GetCaption(), "J1939 Communication Matrix: All networks");
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    ASSERT_NE(eng, nullptr);
    EXPECT_EQ(view->GetTreeCtrl().GetChildItem(eng), nullptr);
    db().HasNodeTxMsgTable() = true;
}

TEST_F(J1939MatrixViewTest, ARenamedNodeKeepsItsItem)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM brk = childNamed(*view, view->GetRootItem(), "Brk");
    ASSERT_NE(brk, nullptr);
    VNodeAd* node = db().FindNode("Brk");
    VNodeAd renamed(*node);
    ASSERT_EQ(renamed.SetName("Brake").Type(), 0);
    ASSERT_LT(document->AssignObject(*node, renamed).Type(), 120);
    EXPECT_EQ(view->GetTreeCtrl().GetItemText(brk), "Brake (1)");
    EXPECT_EQ(childNamed(*view, view->GetRootItem(), "Brake"), brk);
}

TEST_F(J1939MatrixViewTest, ColumnWidthsAreSharedBetweenViews)
{
    VSgbJ1939ComMatrixTreeView::SharedColumnWidths() = { 150, 61, 62, 63 };
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    std::vector<int> widths;
    view->GetColumnWidths(widths);
    ASSERT_GE(widths.size(), 2u);
    EXPECT_EQ(widths[1], 61);
    view->SetColumnWidths({ 140, 70, 71, 72 });
    view->SyncColumns();
    view->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(VSgbJ1939ComMatrixTreeView::SharedColumnWidths()[1], 70);
    VSgbJ1939ComMatrixTreeView::SharedColumnWidths().clear();
}

TEST_F(J1939MatrixViewTest, WithTheApplicationSettingsTheWidthsAreTheirList)
{
    VSgbAppSettings app;
    SetEditorAppSettings(&app);
    app.ColumnWidths("J1939ComMatrixTreeView") = { 150, 64 };
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    std::vector<int> widths;
    view->GetColumnWidths(widths);
    ASSERT_GE(widths.size(), 2u);
    EXPECT_EQ(widths[1], 64);
    view->SetColumnWidths({ 150, 66 });
    view->SyncColumns();
    view->Destroy();
    wxTheApp->ProcessIdle();
    ASSERT_GE(app.ColumnWidths("J1939ComMatrixTreeView").size(), 2u);
    EXPECT_EQ(app.ColumnWidths("J1939ComMatrixTreeView")[1], 66);
    SetEditorAppSettings(nullptr);
}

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
    const std::unique_ptr<wxMenu> menu = view->BuildColumnMenu(2);
    EXPECT_EQ(view->GetMenuColumn(), 2);
    EXPECT_EQ(labelsOf(*menu),
        (std::vector<std::string> {
            "&Minimum width", "&Optimal width", "A&ll columns", "> M&inimum width", "> O&ptimal width" }));
    view->SetColumnWidths({ 200, 150, 150 });
    view->SyncColumns();
    view->OnColumnWidthCommand(VSgbJ1939ComMatrixTreeView::kMinimumWidthId);
    std::vector<int> widths;
    view->GetColumnWidths(widths);
    ASSERT_GE(widths.size(), 3u);
    EXPECT_LT(widths[2], 150);
    EXPECT_EQ(widths[1], 150);
}

TEST_F(J1939MatrixViewTest, ContextMenusFollowTheObjectKind)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM eng = childNamed(*view, view->GetRootItem(), "Eng");
    const std::unique_ptr<wxMenu> nodeMenu = view->BuildContextMenu(eng);
    ASSERT_NE(nodeMenu, nullptr);
    EXPECT_EQ(labelsOf(*nodeMenu),
        (std::vector<std::string> { "&New...", "&Edit Node...", "sep", "&Copy", "&Paste", "&Delete", "sep",
            "Object &Status...", "&Open in new window" }));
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
    const BeepHandler previous = SetBeepHandler([&] { ++beeps; });
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, view->GetRootItem(), "Brk")));
    const std::size_t steps = UndoSteps();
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
    ASSERT_TRUE(view->OnCellMouse(tsc1, 2, VTreeListView::kLeftButtonDown));
    ASSERT_EQ(static_cast<std::uint32_t>(db().FindMessage("TSC1")->GetCanId()), 0x0C000100u);
    ASSERT_TRUE(view->GetTreeCtrl().SelectItem(childNamed(*view, view->GetRootItem(), "Brk")));
    const std::size_t steps = UndoSteps();
    view->DeleteSelected();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(db().FindNode("Brk"), nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(db().FindMessage("TSC1")->GetCanId()), 0x0C00FE00u);
    EXPECT_EQ(childNamed(*view, view->GetRootItem(), "Brk"), nullptr);
    Undo();
    EXPECT_NE(childNamed(*view, view->GetRootItem(), "Brk"), nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(db().FindMessage("TSC1")->GetCanId()), 0x0C000100u);
}

TEST_F(J1939MatrixViewTest, AGroupDroppedWithCtrlOntoANodeIsSentByItToo)
{
    VSgbJ1939ComMatrixTreeView* view = open(db().CopyNetworkList());
    const HTREEITEM cab = childNamed(*view, view->GetRootItem(), "Cab");
    VSgbViewMessage dragged(*db().FindMessage("EEC1"), *document, 30);
    EXPECT_EQ(view->DropEffect({ &dragged }, kKeyStateControl, cab), DropLink);
    EXPECT_EQ(view->DropObjects({ &dragged }, kKeyStateControl, cab).Type(), 0);
    EXPECT_NE(childNamed(*view, cab, "EEC1"), nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(db().FindMessage("EEC1")->GetCanId()), 0x0CF00403u);
}

} // namespace
} // namespace editor
