// The consistency check's window on real windows: its rows, title and columns, sorting, the menus,
// the result detail dialog, the Delete key, the width commands and the shared widths.
#include "editor/checkview/gui/check_view.h"

#include "editor/adapters/message_ad.h"
#include "editor/checkview/check_results.h"
#include "editor/gui/image_lists.h"
#include "editor/gui/object_status_dialog.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/view_data_root.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "mfc/menu_resource.h"

#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

using vork::gui::wx::testing::DialogAnswerer;

// M1 to M4 are sent by N1 to nobody; the maker's rules of the tests add one band each.
constexpr char kBandsBody[] = R"(BU_: N1 N2
BO_ 1 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 2 m2: 8 N1
 SG_ S2 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 3 M3: 8 N1
 SG_ S3 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 10 M10: 8 N1
 SG_ S4 : 0|8@1+ (1,0) [0|255] "" N2
)";

// Lets tests reach the double click.
class ProbeView : public VSgbValidationResultListView
{
public:
    using VSgbValidationResultListView::VSgbValidationResultListView;
    // The row passed in does not decide the outcome: the view's handler ignores the event and
    // reports on the first selected row.
    void DoubleClick(int row)
    {
        vork::gui::wx::GridCellEvent event;
        event.row = row;
        onCellDoubleClick(event);
    }
    void MouseDown(int row, wxMouseEvent& mouse)
    {
        vork::gui::wx::GridCellEvent event;
        event.row = row;
        event.event = &mouse;
        onCellMouseDown(event);
    }
};

// Each test runs a real view in a real frame on the four messages of bands.dbc. Status images,
// shared column widths and the frames outlast a single view, so SetUp and TearDown put them into a
// known state around each test.
class CheckViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The view reads the status images in its constructor, so they have to be in place before
        // a test opens one.
        SetStatusImages(VSgbImageListStatus(false).Images());
        // The shared widths live as long as the process. An empty list is not five entries long,
        // so the first fill resets it to 100, 250, 250, 150, 150.
        CheckViewColumnWidths().clear();
        OpenBody(kBandsBody, "bands.dbc");
    }
    void TearDown() override
    {
        for (wxFrame* frame : frames)
            frame->Destroy();
        // Destroy only schedules a top-level frame for deletion. The view's destructor still uses
        // the document, so the frames must be gone before the base class tears down; Find compares
        // pointers and does not touch a deleted frame.
        qor::testing::pumpUntil([this] {
            for (wxFrame* frame : frames)
                if (wxTopLevelWindows.Find(frame))
                    return false;
            return true;
        });
        frames.clear();
        SetStatusImages({});
        ViewFixture::TearDown();
    }
    /// The view in a frame of its own; the maker's rules give M1 information, m2 a warning, M3 an
    /// error and M10 a runtime error on top of their own findings.
    ProbeView& OpenView(bool bands = true)
    {
        // A plain frame is no CMDIChildWnd, so the view takes the fallback in SetTitle and writes
        // its title to the frame's label.
        auto* frame = new wxFrame(nullptr, wxID_ANY, "frame", wxPoint(30, 30), wxSize(760, 220));
        frames.push_back(frame);
        auto* view = new ProbeView(frame, *document);
        if (bands) {
            // The constructor has already filled once with the default rules; these take effect
            // with the FillList below. Like the default, the replacement must do three things per
            // object: add the entry to its stored result, append it to flagged and hand out the
            // finding.
            view->Results().makerRules = [this](VSgbDatabase&, const VSgbFilter&, std::vector<VDataAdRoot*>& flagged,
                                             std::vector<VSgbMakerFinding>& findings) {
                const std::pair<const char*, int> bandsOf[] = { { "M1", 31 }, { "m2", 106 }, { "M3", 229 }, { "M10", 244 } };
                for (const auto& band : bandsOf) {
                    VMessageAd* message = db().FindMessage(band.first);
                    VValidationResult entry(band.second);
                    entry.AddParam("Maker rule").AddParam("Line one\r\nline two");
                    message->AddValidationEntry(entry);
                    flagged.push_back(message);
                    findings.push_back({ message, entry });
                }
            };
        } else {
            view->Results().makerRules = nullptr;
        }
        view->FillList();
        frame->Show();
        // Simulated mouse input lands on whatever is on the screen, so the frame must be shown and
        // laid out before a test goes on.
        qor::testing::pumpUntil([view] { return view->IsShownOnScreen(); });
        qor::testing::pumpFor(50);
        return *view;
    }
    static std::vector<std::string> Column(VSgbValidationResultListView& view, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < view.GetItemCount(); ++row)
            texts.push_back(view.GetItemText(row, column));
        return texts;
    }
    static void SelectOnly(VSgbValidationResultListView& view, std::vector<int> rows)
    {
        for (int row = 0; row < view.GetItemCount(); ++row)
            view.SetItemState(row, 0, LVIS_SELECTED);
        for (int row : rows)
            view.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    wxPoint CellOnScreen(VSgbValidationResultListView& view, int row, int column)
    {
        const wxRect cell = view.clientCellRect(row, column);
        // Eight pixels in from the left edge and halfway down lies inside the cell even when the
        // column is narrow.
        return view.viewport()->ClientToScreen(cell.GetPosition() + wxPoint(8, cell.GetHeight() / 2));
    }

    // The toolkit owns the frames; a test that destroys one itself must take it out here, or
    // TearDown would use a deleted pointer.
    std::vector<wxFrame*> frames;
};

TEST_F(CheckViewTest, RowsTitleAndColumns)
{
    ProbeView& view = OpenView();
    wxWindow* frame = frames.back();
    EXPECT_EQ(frame->GetLabel(), "Consistency check");
    std::vector<std::string> titles;
    for (int column = 0; column < view.GetColumnCount(); ++column)
        titles.push_back(view.GetColumnTitle(column));
    EXPECT_EQ(titles, (std::vector<std::string> { "Object Status", "Type Of Object", "Name", "Note", "Explanation" }));
    EXPECT_EQ(Column(view, 2), (std::vector<std::string> { "M1", "m2", "M3", "M10" }));
    // Each row keeps the state image of its band.
    std::vector<int> bands;
    // The state image number sits in bits 12 to 15, so 0x5000 reads as 5.
    for (int row = 0; row < view.GetItemCount(); ++row)
        bands.push_back(static_cast<int>(view.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12));
    ASSERT_EQ(bands.size(), 4u);
    // The bands in turn: up to 4 for information, 5 or 6 for a warning, 7 or 8 for an error, 9 and
    // more for a runtime error.
    EXPECT_LE(bands[0], 4);
    EXPECT_TRUE(bands[1] == 5 || bands[1] == 6) << bands[1];
    EXPECT_TRUE(bands[2] == 7 || bands[2] == 8) << bands[2];
    EXPECT_GE(bands[3], 9);
    vork::gui::wx::testing::saveScreenshot(frame, "check-view");
    view.viewport()->Refresh();
    view.viewport()->Update();
    qor::testing::pumpFor(50);
    const wxImage image = view.bufferImage().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "check_view_bands.png", 8), "");
}

// A click on a column title sorts by its texts (numbers by value, texts without case), a second
// click reverses, the next fill brings the fill order back.
TEST_F(CheckViewTest, ColumnClickSortsUntilTheNextFill)
{
    ProbeView& view = OpenView();
    const std::vector<std::string> filled = Column(view, 2);
    view.onColumnClick(2);
    // Comparing without case puts m2 before M3; with case it would come last, since lower-case
    // letters follow upper-case ones. M10 stands before m2 because the names compare as text,
    // character by character.
    EXPECT_EQ(Column(view, 2), (std::vector<std::string> { "M1", "M10", "m2", "M3" }));
    view.onColumnClick(2);
    EXPECT_EQ(Column(view, 2), (std::vector<std::string> { "M3", "m2", "M10", "M1" }));
    // Goes through the view's helper in the document to FillList, the path of every document
    // update.
    document->UpdateAllViews(nullptr);
    EXPECT_EQ(Column(view, 2), filled);
}

TEST_F(CheckViewTest, ObjectStatusOfTheFirstSelectedRow)
{
    ProbeView& view = OpenView();
    InstallObjectStatusDialog();
    std::vector<int> rowCounts;
    // The status dialog is modal, so something has to close it; the answerer also notes how many
    // status rows it held.
    DialogAnswerer answerer("check-view-status", [&rowCounts](wxDialog* dialog) {
        if (auto* status = dynamic_cast<VSgbObjectStatusInfoDialog*>(dialog))
            rowCounts.push_back(status->GetStatusList()->GetItemCount());
        dialog->EndModal(wxID_OK);
    });
    // A real double click on the third row.
    wxUIActionSimulator sim;
    // Row 2 is M3. The click selects the row first, and the handler then reports on that
    // selection.
    sim.MouseMove(CellOnScreen(view, 2, 2));
    qor::testing::pumpFor(30);
    sim.MouseDblClick();
    ASSERT_TRUE(qor::testing::pumpUntil([&answerer] { return answerer.count() == 1; }));
    EXPECT_EQ(answerer.titles()[0], "Object Status Of M3");

    SelectOnly(view, { 1, 3 });
    EXPECT_FALSE(view.IsCommandEnabled(VSgbValidationResultListView::kObjectStatus));
    // Row 3 is clicked, yet the first selected row is 1, so the dialog is about m2. The double
    // click does not ask IsCommandEnabled, which refuses two rows.
    view.DoubleClick(3);
    ASSERT_EQ(answerer.count(), 2);
    EXPECT_EQ(answerer.titles()[1], "Object Status Of m2");
    // The whole stored result, not the row's filtered copy.
    const std::size_t stored = db().FindMessage("m2")->GetValidationResult().GetEntries().size();
    ASSERT_EQ(rowCounts.size(), 2u);
    EXPECT_EQ(rowCounts[1], static_cast<int>(stored));
    // The added rule accounts for one entry, so at least one more comes from the message's own
    // check.
    EXPECT_GE(stored, 2u);
    SelectOnly(view, { 1 });
    EXPECT_TRUE(view.IsCommandEnabled(VSgbValidationResultListView::kObjectStatus));
    SetObjectStatusDialogHandler(nullptr);
}

TEST_F(CheckViewTest, DeleteKeyChangesNothing)
{
    ProbeView& view = OpenView();
    wxFrame* frame = frames.back();
    int accelerated = 0;
    // The accelerator is the probe: had the key got past the view, its command would raise the
    // counter.
    wxAcceleratorEntry entry(wxACCEL_NORMAL, WXK_DELETE, 4711);
    frame->SetAcceleratorTable(wxAcceleratorTable(1, &entry));
    frame->Bind(wxEVT_MENU, [&accelerated](wxCommandEvent&) { ++accelerated; }, 4711);
    SelectOnly(view, { 0 });
    // The key goes to the window with the focus, here the viewport; the view sees it because key
    // hook events travel up through the parents.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(view.viewport()));
    wxUIActionSimulator sim;
    sim.Char(WXK_DELETE);
    qor::testing::pumpFor(50);
    EXPECT_EQ(view.GetItemCount(), 4);
    EXPECT_EQ(accelerated, 0);
    EXPECT_EQ(db().GetMessageList().size(), 4u);
}

TEST_F(CheckViewTest, RowMenuAndColumnMenu)
{
    ProbeView& view = OpenView();
    std::vector<std::string> items;
    std::vector<bool> enabled;
    // Records what the menu offers instead of opening it, which would block the test. The menu
    // lives on the caller's stack, so labels and states are copied out.
    view.popupMenu = [&](wxMenu& menu, const wxPoint&) {
        items.clear();
        enabled.clear();
        for (wxMenuItem* item : menu.GetMenuItems()) {
            items.push_back(item->IsSeparator() ? "-" : item->GetItemLabel().utf8_string());
            enabled.push_back(item->IsEnabled());
        }
    };
    SelectOnly(view, {});
    view.ShowRowMenu(wxPoint(5, 5));
    EXPECT_EQ(items, (std::vector<std::string> { "&Edit...", "Object &Status...", "-", "&Configure Display..." }));
    EXPECT_FALSE(enabled[1]);
    EXPECT_FALSE(view.IsCommandEnabled(VSgbValidationResultListView::kEdit)) << "nothing selected";
    SelectOnly(view, { 0 });
    view.ShowRowMenu(wxPoint(5, 5));
    EXPECT_TRUE(enabled[1]);
    EXPECT_TRUE(view.IsCommandEnabled(VSgbValidationResultListView::kEdit)) << "the row's message can be edited";

    // Over each column's cells: that column, the first one included; none past the last.
    for (int column = 0; column < view.GetColumnCount(); ++column) {
        view.ShowColumnMenu(CellOnScreen(view, 0, column));
        EXPECT_EQ(view.GetContextColumn(), column);
    }
    view.ShowColumnMenu(CellOnScreen(view, 0, 1));
    EXPECT_EQ(items, (std::vector<std::string> { "&Minimum width", "&Optimal width", "A&ll columns" }));
    EXPECT_EQ(view.GetContextColumn(), 1);
    // Column 1 is the context column, so column 0 serves to show that the command leaves its
    // neighbour alone.
    const int before0 = view.GetColumnWidth(0);
    view.OnCommand(VSgbValidationResultListView::kMinimumWidth);
    EXPECT_NE(view.GetColumnWidth(1), 250);
    EXPECT_EQ(view.GetColumnWidth(0), before0);
    const int minimum1 = view.GetColumnWidth(1);
    // the minimum is the widest text of the column and a margin of 12
    int widest = 0;
    {
        wxClientDC dc(&view);
        dc.SetFont(view.GetFont());
        for (int row = 0; row < view.GetItemCount(); ++row)
            widest = std::max(widest, dc.GetTextExtent(wxString::FromUTF8(view.GetItemText(row, 1))).x);
    }
    EXPECT_GT(widest, 0);
    EXPECT_EQ(minimum1, widest + 12);
    const std::vector<int> sized = view.GetColumnWidths();
    // "All columns" sizes every column as its own command does: the minimum by the texts only, the
    // optimal width with the title.
    view.SetColumnWidth(1, 250);
    view.OnCommand(VSgbValidationResultListView::kAllMinimumWidth);
    EXPECT_EQ(view.GetColumnWidth(1), minimum1);
    view.OnCommand(VSgbValidationResultListView::kAllOptimalWidth);
    const int allOptimal1 = view.GetColumnWidth(1);
    const int allOptimalLast = view.GetColumnWidth(view.GetColumnCount() - 1);
    EXPECT_NE(allOptimal1, minimum1);
    // Set back to 250 so that the command for one column has to do the work itself.
    view.SetColumnWidth(1, 250);
    view.ShowColumnMenu(CellOnScreen(view, 0, 1));
    ASSERT_EQ(view.GetContextColumn(), 1);
    view.OnCommand(VSgbValidationResultListView::kOptimalWidth);
    EXPECT_EQ(view.GetColumnWidth(1), allOptimal1);
    // The last column was at its minimum before the first run and is at 250 now; the same result
    // shows that the old width plays no part.
    view.SetColumnWidth(view.GetColumnCount() - 1, 250);
    view.OnCommand(VSgbValidationResultListView::kAllOptimalWidth);
    EXPECT_EQ(view.GetColumnWidth(view.GetColumnCount() - 1), allOptimalLast) << "the last column too";
    for (std::size_t column = 0; column < sized.size(); ++column)
        view.SetColumnWidth(static_cast<int>(column), sized[column]);
    const wxPoint pastTheEnd = view.viewport()->ClientToScreen(wxPoint(view.viewport()->GetClientSize().x - 2, 5));
    // Shrinking the last column leaves free space at the right edge, where the point two pixels
    // from the border meets no column.
    view.SetColumnWidth(4, 20);
    view.ShowColumnMenu(pastTheEnd);
    EXPECT_EQ(view.GetContextColumn(), -1);
    const std::vector<int> widths = view.GetColumnWidths();
    view.OnCommand(VSgbValidationResultListView::kOptimalWidth);
    EXPECT_EQ(view.GetColumnWidths(), widths);

    // "&Configure Display..." hands the view to the program's settings opener.
    std::vector<wxWindow*> parents;
    SetCheckDisplaySettingsHandler([&parents](wxWindow* parent) { parents.push_back(parent); });
    EXPECT_TRUE(view.OnCommand(VSgbValidationResultListView::kConfigureDisplay));
    // The handler is shared by the whole process. Taking it out ends its use of the local vector
    // and sets up the empty case below.
    SetCheckDisplaySettingsHandler(nullptr);
    EXPECT_EQ(parents, (std::vector<wxWindow*> { &view }));
    EXPECT_TRUE(view.OnCommand(VSgbValidationResultListView::kConfigureDisplay)) << "nothing to open";
}

// Edit opens the sheet of the first selected row's object for editing, the first row included;
// with nothing selected it opens none.
TEST_F(CheckViewTest, EditOpensTheSheetOfTheFirstSelectedRow)
{
    ProbeView& view = OpenView();
    std::vector<std::string> opened;
    SetMessageSheetOpener([&opened](VSgbViewMessage& message, VSgbDoneCommands*, bool viewOnly) {
        opened.push_back(message.GetData().GetName() + (viewOnly ? " (view only)" : ""));
    });
    // Row 0 guards against taking index 0 for no selection; rows 1 and 3 expect a sheet for the
    // first only; the empty case still expects the command to count as handled.
    const struct
    {
        std::vector<int> selected;
        std::vector<std::string> opened;
    } cases[] = {
        { { 0 }, { "M1" } },
        { { 2 }, { "M3" } },
        { { 1, 3 }, { "m2" } },
        { {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.selected));
        opened.clear();
        SelectOnly(view, c.selected);
        EXPECT_TRUE(view.OnCommand(VSgbValidationResultListView::kEdit));
        EXPECT_EQ(opened, c.opened);
    }
    SetMessageSheetOpener(nullptr);
}

// Real right clicks: on a row its row menu with that row selected, on a column title the column menu
// for that column.
TEST_F(CheckViewTest, RightClicksOpenTheirMenus)
{
    ProbeView& view = OpenView();
    std::vector<std::string> firstItems;
    int menus = 0;
    view.popupMenu = [&](wxMenu& menu, const wxPoint&) {
        ++menus;
        firstItems.push_back(menu.GetMenuItems().front()->GetItemLabel().utf8_string());
    };
    SelectOnly(view, { 0 });
    wxUIActionSimulator sim;
    sim.MouseMove(CellOnScreen(view, 2, 1));
    qor::testing::pumpFor(30);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(qor::testing::pumpUntil([&menus] { return menus >= 1; }));
    qor::testing::pumpFor(30);
    EXPECT_EQ(firstItems.front(), "&Edit...");
    EXPECT_EQ(view.GetNextSelectedItem(-1), 2);
    EXPECT_EQ(view.GetNextSelectedItem(2), -1);

    wxWindow* header = view.columnHeader()->window();
    ASSERT_NE(header, nullptr);
    // At widths 100 and 250 the second column spans x 100 to 349, so 200 falls into column 1.
    sim.MouseMove(header->ClientToScreen(wxPoint(200, header->GetClientSize().y / 2)));
    qor::testing::pumpFor(30);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(qor::testing::pumpUntil([&menus] { return menus >= 2; }));
    // Time for a second menu from the same click to turn up, which the count at the end would
    // reveal.
    qor::testing::pumpFor(30);
    EXPECT_EQ(firstItems.back(), "&Minimum width");
    EXPECT_EQ(view.GetContextColumn(), 1);
    EXPECT_EQ(menus, 2) << "one menu per click";
}

// The right button selects the row under it alone; the left button with Ctrl adds the row to the
// selection as in every list.
TEST_F(CheckViewTest, OnlyTheRightButtonSelectsTheRowAlone)
{
    ProbeView& view = OpenView();
    const struct
    {
        const char* name;
        wxEventType type;
        bool control;
        std::vector<int> selected;
    } rows[] = {
        { "right", wxEVT_RIGHT_DOWN, false, { 2 } },
        { "left with Ctrl", wxEVT_LEFT_DOWN, true, { 0, 2 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SelectOnly(view, { 0 });
        // RightDown looks at the event type, so the type alone decides between the view's own
        // branch and the base class.
        wxMouseEvent mouse(row.type);
        mouse.SetControlDown(row.control);
        // On macOS ControlDown means the Command key and RawControlDown the Ctrl key; elsewhere
        // they are the same. Setting both makes the case hold on each platform.
        mouse.SetRawControlDown(row.control);
        view.MouseDown(2, mouse);
        std::vector<int> selected;
        for (int item = view.GetNextSelectedItem(-1); item >= 0; item = view.GetNextSelectedItem(item))
            selected.push_back(item);
        EXPECT_EQ(selected, row.selected);
    }
}

// Closing a view stores its widths for the next one; a refill gives a widened column its stored
// width back.
TEST_F(CheckViewTest, WidthsAreSharedByTheNextView)
{
    ProbeView& view = OpenView(false);
    EXPECT_EQ(view.GetColumnWidths(), DefaultCheckViewColumnWidths());
    view.SetColumnWidth(2, 310);
    document->UpdateAllViews(nullptr);
    // The refill takes the shared widths, and the 310 was only on the screen: the view stores
    // nothing until it closes.
    EXPECT_EQ(view.GetColumnWidth(2), 250);
    view.SetColumnWidth(2, 310);
    frames.back()->Destroy();
    frames.pop_back();
    // The frame is deleted when events are next handled, and it is the view's destructor that
    // stores the widths.
    qor::testing::pumpFor(30);
    EXPECT_EQ(CheckViewColumnWidths(), (std::vector<int> { 100, 250, 310, 150, 150 }));
    ProbeView& next = OpenView(false);
    EXPECT_EQ(next.GetColumnWidth(2), 310);
}

// A view that holds no columns when it closes (its fill was cut short) leaves the shared widths
// as the last view stored them.
TEST_F(CheckViewTest, AViewClosedWithoutColumnsKeepsTheSharedWidths)
{
    // Five entries are needed for the list to survive a fill; any other count is replaced by the
    // defaults.
    const std::vector<int> stored { 90, 200, 300, 120, 110 };
    CheckViewColumnWidths() = stored;
    ProbeView& view = OpenView(false);
    EXPECT_EQ(view.GetColumnWidths(), stored);
    view.DeleteAllItemsAndColumns();
    ASSERT_EQ(view.GetColumnCount(), 0);
    wxFrame* frame = frames.back();
    frames.pop_back();
    frame->Destroy();
    ASSERT_TRUE(qor::testing::pumpUntil([frame] { return !wxTopLevelWindows.Find(frame); }));
    // Had the destructor saved its zero columns, the list would be empty here and the next view
    // would open with the defaults.
    EXPECT_EQ(CheckViewColumnWidths(), stored);
    EXPECT_EQ(OpenView(false).GetColumnWidths(), stored);
}

} // namespace
} // namespace editor
