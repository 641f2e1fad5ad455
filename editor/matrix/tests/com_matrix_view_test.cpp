// The communication matrix window over a document of a DBC file: its columns, rows and cell colours,
// header sorting, the context menu's hit test and the rebuild on updates.
#include "editor/matrix/com_matrix_view.h"

#include "editor/gui/link_controls.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "testing/testsupport.h"
#include "vork/grid/cell_renderer_interface.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace editor {
namespace {

using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

constexpr char kViewBody[] = R"(BU_: A B
BO_ 300 M1: 8 A
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" B
BO_ 200 M2: 8 B
 SG_ S2 : 0|8@1+ (1,0) [0|255] "" A
)";

class ComMatrixViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        mFormat = GetNumberFormat();
        SetNumberFormat(0);
        OpenBody(kViewBody, "view.dbc");
        frame = new wxFrame(nullptr, wxID_ANY, "matrix", wxPoint(40, 40), wxSize(420, 160));
        view = new VSgbComMatrixView(frame, *document, db().CopyNetworkList());
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
    }
    void TearDown() override
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    std::pair<wxColour, wxColour> coloursOf(int row, int column)
    {
        wxBitmap bitmap(10, 10);
        wxMemoryDC dc(bitmap);
        vork::gui::wx::GridCellPaintContext context(view, dc, wxRect(0, 0, 10, 10), row, column, 0);
        wxColour background;
        wxColour text;
        view->cellColours(context, &background, &text);
        return { background, text };
    }

    wxFrame* frame = nullptr;
    VSgbComMatrixView* view = nullptr;
    int mFormat = 0;
};

// The light colours stay; on a dark theme's window and button face (where the dark blue and the
// name column's ink did not read) each ink moves just far enough to read.
TEST(ComMatrixColours, EveryCellsInkReadsOnTheBackgroundsOfBothThemes)
{
    EXPECT_EQ(VSgbComMatrixView::TxTextColour(*wxWHITE), wxColour(0, 0, 180)) << "kept where it reads";
    EXPECT_EQ(VSgbComMatrixView::NameTextColour(VSgbComMatrixView::LightFaceColour(wxColour(246, 245, 244)),
                  wxColour(46, 52, 54)),
        wxColour(46, 52, 54));
    const struct
    {
        const char* theme;
        wxColour window, face, text;
    } themes[] = {
        { "light", wxColour(255, 255, 255), wxColour(246, 245, 244), wxColour(46, 52, 54) },
        { "light grey", wxColour(246, 245, 244), wxColour(232, 232, 231), wxColour(0, 0, 0) },
        { "dark", wxColour(45, 45, 45), wxColour(53, 53, 53), wxColour(238, 238, 236) },
        { "darker", wxColour(30, 30, 30), wxColour(37, 37, 38), wxColour(241, 241, 241) },
        { "black", wxColour(0, 0, 0), wxColour(0, 0, 0), wxColour(255, 255, 255) },
    };
    for (const auto& t : themes) {
        SCOPED_TRACE(t.theme);
        const wxColour tx = VSgbComMatrixView::TxTextColour(t.window);
        EXPECT_GE(editor::ColourContrast(tx, t.window), 4.5);
        EXPECT_GT(tx.Blue(), tx.Red()) << "still blue";
        const wxColour face = VSgbComMatrixView::LightFaceColour(t.face);
        EXPECT_GE(editor::ColourContrast(VSgbComMatrixView::NameTextColour(face, t.text), face), 4.5);
    }
}

// Every cell's ink reads on its background in the theme the test runs in.
TEST_F(ComMatrixViewTest, EveryCellReadsOnItsBackground)
{
    ASSERT_GT(view->GetItemCount(), 0);
    for (int row = 0; row < view->GetItemCount(); ++row)
        for (int column = 0; column < view->GetColumnCount(); ++column) {
            SCOPED_TRACE(::testing::Message() << row << "," << column);
            const auto colours = coloursOf(row, column);
            EXPECT_GE(editor::ColourContrast(colours.second, colours.first), 4.5);
        }
}

TEST_F(ComMatrixViewTest, ShowsSignalsAgainstNodesWithTheCellColours)
{
    EXPECT_EQ(frame->GetLabel(), "Communication Matrix: All networks");
    ASSERT_EQ(view->GetColumnCount(), 3);
    EXPECT_EQ(view->GetColumnTitle(0), "Signals/Node");
    EXPECT_EQ(view->GetColumnTitle(2), "B");
    ASSERT_EQ(view->GetItemCount(), 2);
    EXPECT_EQ(view->GetItemText(0, 0), "S1");
    EXPECT_EQ(view->GetItemText(0, 1), "<Tx> M1 (300)");
    EXPECT_EQ(view->GetItemText(0, 2), "M1 (300)");
    EXPECT_EQ(view->GetItemImage(0), 0);

    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const auto name = coloursOf(0, 0);
    EXPECT_EQ(
        name.first, VSgbComMatrixView::LightFaceColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    EXPECT_EQ(name.second, windowText);
    EXPECT_EQ(coloursOf(0, 1).second, wxColour(0, 0, 180));
    EXPECT_EQ(coloursOf(0, 2).second, windowText);
    EXPECT_EQ(coloursOf(0, 2).first, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    saveScreenshot(frame, "communication-matrix");
}

TEST_F(ComMatrixViewTest, DrawsTransmitterCellsInDarkBlue)
{
    // Wide enough for the cells' texts.
    for (int column = 1; column < view->GetColumnCount(); ++column)
        view->SetColumnWidth(column, 140);
    view->viewport()->Refresh();
    view->viewport()->Update();
    qor::testing::pumpFor(100);
    const wxImage image = view->bufferImage().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(compareGolden(image, "communication_matrix.png", 8), "");
}

// Each signal row starts with the signal symbol: a navy sine wave two pixels thick over 14
// columns, one period high and low by 5 pixels, on a transparent ground.
TEST_F(ComMatrixViewTest, SignalRowsShowTheNavySineWave)
{
    const wxRect cell = view->CellClientRect(0, 0);
    ASSERT_GT(cell.GetWidth(), 20);
    std::map<int, std::vector<int>> rowsByColumn;
    const auto collect = [&] {
        rowsByColumn.clear();
        const wxBitmap buffer = view->bufferImage();
        if (!buffer.IsOk())
            return false;
        const wxImage image = buffer.ConvertToImage();
        const wxRect area = cell.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
        for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
            for (int x = area.GetLeft(); x < area.GetLeft() + 24 && x <= area.GetRight(); ++x)
                if (image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 128)
                    rowsByColumn[x].push_back(y);
        return !rowsByColumn.empty();
    };
    view->viewport()->Refresh();
    view->viewport()->Update();
    ASSERT_TRUE(pumpUntil(collect));
    ASSERT_EQ(rowsByColumn.size(), 14u);
    EXPECT_EQ(rowsByColumn.rbegin()->first - rowsByColumn.begin()->first, 13) << "next to each other";
    int top = cell.GetBottom();
    int bottom = cell.GetTop();
    for (const auto& [x, rows] : rowsByColumn) {
        SCOPED_TRACE(x);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1], rows[0] + 1);
        top = std::min(top, rows[0]);
        bottom = std::max(bottom, rows[1]);
    }
    EXPECT_EQ(bottom - top, 11);
    // It starts in the middle and rises first.
    const int first = rowsByColumn.begin()->second[0];
    EXPECT_EQ(first - top, 5);
    EXPECT_LT(std::next(rowsByColumn.begin())->second[0], first);
}

TEST_F(ComMatrixViewTest, LightFaceLightensEachChannelByAThird)
{
    EXPECT_EQ(VSgbComMatrixView::LightFaceColour(wxColour(0, 255, 30)), wxColour(85, 255, 105));
}

TEST_F(ComMatrixViewTest, HeaderClicksSortAndUpdatesRebuild)
{
    view->SortColumn(0);
    EXPECT_EQ(view->GetItemText(0, 0), "S2");
    view->SortColumn(0);
    EXPECT_EQ(view->GetItemText(0, 0), "S1");
    EXPECT_EQ(view->GetItemText(0, 1), "<Tx> M1 (300)");

    document->UpdateAllViews(nullptr, 0, nullptr);
    view->OnUpdate(nullptr, 7, nullptr);
    EXPECT_EQ(view->GetItemCount(), 2);
    EXPECT_EQ(view->GetItemText(0, 0), "S1");
}

TEST_F(ComMatrixViewTest, TheSortMenuAppliesOnlyToANodeCell)
{
    const wxRect cell = view->CellClientRect(0, 2);
    const wxPoint inCell
        = view->viewport()->ClientToScreen(cell.GetPosition() + wxPoint(5, cell.GetHeight() / 2));
    EXPECT_TRUE(view->RecordHit(inCell));
    EXPECT_EQ(view->HitItem(), 0);
    EXPECT_EQ(view->HitSubItem(), 2);
    view->OnSortByMessageId();
    EXPECT_EQ(view->Model().SortMode(), 2);
    // Descending in a fresh view: the larger identifier (M1, 300) first.
    EXPECT_EQ(view->GetItemText(0, 2), "M1 (300)");

    const wxRect nameCell = view->CellClientRect(1, 0);
    EXPECT_FALSE(view->RecordHit(
        view->viewport()->ClientToScreen(nameCell.GetPosition() + wxPoint(5, nameCell.GetHeight() / 2))));
    EXPECT_EQ(view->HitSubItem(), 0);
    // Outside the cells nothing is hit: no row and no column.
    EXPECT_FALSE(view->RecordHit(view->viewport()->ClientToScreen(wxPoint(-20, -20))));
    EXPECT_EQ(view->HitItem(), -1);
    EXPECT_EQ(view->HitSubItem(), -1);
}

// A matrix view that notes the menu it would pop up instead of showing it (a shown menu is modal).
class MenuNotingView : public VSgbComMatrixView
{
public:
    using VSgbComMatrixView::VSgbComMatrixView;
    struct Shown
    {
        wxPoint at;
        std::vector<std::string> items;
        std::vector<bool> checked;
    };
    std::vector<Shown> shown;

protected:
    bool DoPopupMenu(wxMenu* menu, int x, int y) override
    {
        Shown entry { wxPoint(x, y), {}, {} };
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            entry.items.push_back(item->GetItemLabelText().utf8_string());
            entry.checked.push_back(item->IsChecked());
        }
        shown.push_back(entry);
        return true;
    }
};

// A context menu request over a node cell pops the sort menu up where it was asked for (the
// pointer's place only when the request has none); elsewhere there is no menu.
TEST_F(ComMatrixViewTest, TheSortMenuPopsUpAtTheRequestedPointOverANodeCell)
{
    auto* own = new MenuNotingView(frame, *document, db().CopyNetworkList());
    own->SetSize(frame->GetClientSize());
    view->Hide();
    pumpUntil([own] { return own->IsShownOnScreen() && own->GetItemCount() == 2; });
    const wxRect cell = own->CellClientRect(0, 2);
    const wxPoint inCell = own->viewport()->ClientToScreen(cell.GetPosition() + wxPoint(5, cell.GetHeight() / 2));
    wxContextMenuEvent request(wxEVT_CONTEXT_MENU, own->GetId(), inCell);
    request.SetEventObject(own);
    own->ProcessWindowEvent(request);
    ASSERT_EQ(own->shown.size(), 1u);
    EXPECT_EQ(own->shown[0].at, own->ScreenToClient(inCell));
    EXPECT_EQ(own->shown[0].items, (std::vector<std::string> { "Sort alphabetical", "Sort by message id" }));
    // the choice made is ticked the next time
    own->OnSortByMessageId();
    own->ProcessWindowEvent(request);
    ASSERT_EQ(own->shown.size(), 2u);
    EXPECT_EQ(own->shown[1].checked, (std::vector<bool> { false, true }));
    own->OnSortAlphabetical();
    own->ProcessWindowEvent(request);
    ASSERT_EQ(own->shown.size(), 3u);
    EXPECT_EQ(own->shown[2].checked, (std::vector<bool> { true, false }));

    const wxRect nameCell = own->CellClientRect(1, 0);
    wxContextMenuEvent elsewhere(wxEVT_CONTEXT_MENU, own->GetId(),
        own->viewport()->ClientToScreen(nameCell.GetPosition() + wxPoint(5, nameCell.GetHeight() / 2)));
    elsewhere.SetEventObject(own);
    own->ProcessWindowEvent(elsewhere);
    EXPECT_EQ(own->shown.size(), 3u);
}

// Outside a node cell the sort choices only set the mode the next node-column sort uses; the rows stay.
TEST_F(ComMatrixViewTest, SortChoicesOverTheNameColumnOnlySetTheMode)
{
    const wxRect nameCell = view->CellClientRect(0, 0);
    EXPECT_FALSE(view->RecordHit(
        view->viewport()->ClientToScreen(nameCell.GetPosition() + wxPoint(5, nameCell.GetHeight() / 2))));
    ASSERT_EQ(view->HitSubItem(), 0);
    ASSERT_EQ(view->GetItemText(0, 0), "S1");
    view->OnSortAlphabetical();
    EXPECT_EQ(view->Model().SortMode(), 1);
    EXPECT_EQ(view->GetItemText(0, 0), "S1");
    view->OnSortByMessageId();
    EXPECT_EQ(view->Model().SortMode(), 2);
    EXPECT_EQ(view->GetItemText(0, 0), "S1");
}

// A matrix view over a document of its own per case: the header has the name column and a column per
// node, and there is exactly one row per signal sent or received (none at all is a valid matrix).
class ComMatrixViewBodyTest : public testing::ViewFixture
{
protected:
    void TearDown() override
    {
        closeFrame();
        ViewFixture::TearDown();
    }
    void closeFrame()
    {
        if (frame)
            frame->Destroy();
        frame = nullptr;
        wxTheApp->ProcessIdle();
    }

    wxFrame* frame = nullptr;
};

TEST_F(ComMatrixViewBodyTest, RowsAndColumnsFollowTheDatabaseDownToNone)
{
    struct Case
    {
        const char* what;
        const char* body;
        std::vector<std::string> titles;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        { "no nodes and no messages", "BU_:\n", { "Signals/Node" }, {} },
        { "nodes without messages", "BU_: A B\n", { "Signals/Node", "A", "B" }, {} },
        { "one signal", "BU_: A B\nBO_ 300 M1: 8 A\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" B\n",
            { "Signals/Node", "A", "B" }, { "S1" } },
        { "two signals", kViewBody, { "Signals/Node", "A", "B" }, { "S1", "S2" } },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeFrame();
        OpenBody(c.body, "body" + std::to_string(++index) + ".dbc");
        frame = new wxFrame(nullptr, wxID_ANY, "matrix", wxPoint(40, 40), wxSize(420, 160));
        auto* view = new VSgbComMatrixView(frame, *document, db().CopyNetworkList());
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        EXPECT_EQ(frame->GetLabel(), "Communication Matrix: All networks");
        std::vector<std::string> titles;
        for (int column = 0; column < view->GetColumnCount(); ++column)
            titles.push_back(view->GetColumnTitle(column));
        EXPECT_EQ(titles, c.titles);
        std::vector<std::string> names;
        for (int row = 0; row < view->GetItemCount(); ++row)
            names.push_back(view->GetItemText(row, 0));
        EXPECT_EQ(names, c.names);
        // Nothing past the last row or column.
        EXPECT_EQ(view->GetItemText(view->GetItemCount(), 0), "");
        EXPECT_EQ(view->GetItemText(0, view->GetColumnCount()), "");
        // An update rebuilds the same rows.
        view->OnUpdate(nullptr, 0, nullptr);
        EXPECT_EQ(view->GetItemCount(), static_cast<int>(c.names.size()));
    }
}

} // namespace
} // namespace editor
