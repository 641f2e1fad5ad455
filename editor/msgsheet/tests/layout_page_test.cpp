// The layout page in a real sheet: its rows and drawing (golden images), drags with the simulated
// mouse, Escape, the commands and the multiplex choice, over DBC files.
#include "editor/msgsheet/layout_page.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/shell/settings.h"
#include "editor/sheets/object_sheet.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "mfc/grid_list_ctrl.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/bitmap.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/scrolbar.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

constexpr char kTwoOrders[] = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ Mot : 7|16@0+ (1,0) [0|0] "" N1
 SG_ Intel : 20|12@1+ (1,0) [0|0] "" N1
)";

constexpr char kShortMessage[] = R"(BU_: N1
BO_ 100 M1: 4 N1
 SG_ Low : 0|8@1+ (1,0) [0|0] "" N1
 SG_ Far : 40|8@1+ (1,0) [0|0] "" N1
)";

constexpr char kMultiplexed[] = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|8@1+ (1,0) [0|0] "" N1
 SG_ A m0 : 8|8@1+ (1,0) [0|0] "" N1
 SG_ B m1 : 16|8@1+ (1,0) [0|0] "" N1
 SG_ Plain : 32|8@1+ (1,0) [0|0] "" N1
VAL_ 100 Mux 0 "Zero" 1 "One" ;
)";

class LayoutSheet : public VSgbObjectSheet
{
public:
    LayoutSheet(VSgbViewMessage& view, std::vector<VMessageSignalAd*>& all, std::vector<VMessageSignalAd*>& fixed,
        std::vector<VSgbMultiplexGroup>& groups, int& dlc)
        : VSgbObjectSheet("Message 'M1'", nullptr, 0)
        , page(view, all, fixed, groups, dlc)
    {
        AddPage(&page);
    }
    LayoutSheet(VSgbViewMessage& view, std::vector<VMessageSignalAd*>& all,
        std::vector<VMessageSignalAd*>& fixed, std::vector<VSgbMultiplexGroup>& groups, int& dlc,
        bool editable)
        : VSgbObjectSheet("Message 'M1'", nullptr, 0)
        , page(view, all, fixed, groups, dlc, editable)
    {
        AddPage(&page);
    }
    VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }
    VSgbMessageLayoutDialog page;
};

class LayoutPageTest : public testing::ViewFixture
{
protected:
    /// Without editable, the page decides from the message whether it may change.
    void Open(const char* body, std::optional<bool> editable = std::nullopt)
    {
        SetNumberFormat(2); // hexadecimal texts whatever an earlier test chose
        OpenBody(body, "layout.dbc");
        message = *db().GetMessageList().begin();
        view = std::make_unique<VSgbViewMessage>(*message, *document, 30);
        dlc = message->GetDlc();
        std::map<int, VSgbMultiplexGroup> byValue;
        for (VMessageSignalAd* stored : message->GetMessageSignals()) {
            auto* copy = new VMessageSignalAd(*stored);
            copy->AddRef();
            all.push_back(copy);
            if (copy->IsMultiplexedSignal()) {
                byValue[copy->GetMultiplexValue()].members.push_back(copy);
                byValue[copy->GetMultiplexValue()].value = copy->GetMultiplexValue();
            } else {
                fixed.push_back(copy);
            }
        }
        for (auto& entry : byValue) {
            for (VMessageSignalAd* copy : all)
                if (copy->IsMultiplexor())
                    entry.second.multiplexor = copy;
            groups.push_back(entry.second);
        }
        sheet = editable ? std::make_unique<LayoutSheet>(*view, all, fixed, groups, dlc, *editable)
                         : std::make_unique<LayoutSheet>(*view, all, fixed, groups, dlc);
    }
    void TearDown() override
    {
        Close();
        ViewFixture::TearDown();
    }
    /// Ends the sheet and drops the copies, so another Open can follow.
    void Close()
    {
        sheet.reset();
        for (VMessageSignalAd* copy : all)
            copy->Release();
        all.clear();
        fixed.clear();
        groups.clear();
        view.reset();
    }
    VMessageSignalAd* Signal(const std::string& name)
    {
        for (VMessageSignalAd* copy : all)
            if (copy->GetSignalAd().GetName() == name)
                return copy;
        return nullptr;
    }
    VSgbMessageLayoutDialog& Page() { return sheet->page; }
    /// Runs the sheet; body runs while it is shown, then the sheet is cancelled.
    void Run(const std::string& name, const std::function<void()>& body)
    {
        DialogAnswerer answerer(name, [&](wxDialog* shown) {
            if (shown->GetTitle() != "Message 'M1'") {
                clickButton(shown, wxID_CANCEL);
                return;
            }
            shown->SetSize(760, 640); // room for the grid below
            // The grid at its size once the sheet's own layout (which a busy machine may run late)
            // has passed: set again until it stays.
            wxWindow* grid = Page().GridWindow();
            const auto settled = [&] {
                qor::testing::pumpFor(30);
                if (grid->GetSize() == wxSize(271, 271))
                    return true;
                grid->SetSize(grid->GetPosition().x, grid->GetPosition().y, 271, 271);
                Page().UpdateScrollBar();
                return false;
            };
            EXPECT_TRUE(qor::testing::pumpUntil(settled, 10000));
            body();
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(sheet->DoModal(), IDCANCEL);
    }
    wxImage GridImage()
    {
        const wxSize size = Page().GridWindow()->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            Page().DrawGrid(dc);
        }
        return bitmap.ConvertToImage();
    }
    wxPoint ScreenCell(int index, bool motorola)
    {
        return Page().GridWindow()->ClientToScreen(Page().CellCentre(index, motorola));
    }
    void Drag(wxUIActionSimulator& sim, const wxPoint& from, const wxPoint& to, bool release = true)
    {
        sim.MouseMove(from);
        qor::testing::pumpUntil([from] { return wxGetMousePosition() == from; }, 2000);
        sim.MouseDown();
        qor::testing::pumpFor(30);
        const wxPoint middle((from.x + to.x) / 2, (from.y + to.y) / 2 + 1);
        sim.MouseMove(middle);
        qor::testing::pumpFor(30);
        sim.MouseMove(to);
        qor::testing::pumpUntil([to] { return wxGetMousePosition() == to; }, 2000);
        qor::testing::pumpFor(30);
        if (release) {
            sim.MouseUp();
            qor::testing::pumpFor(30);
        }
    }

    VMessageAd* message = nullptr;
    std::unique_ptr<VSgbViewMessage> view;
    std::vector<VMessageSignalAd*> all;
    std::vector<VMessageSignalAd*> fixed;
    std::vector<VSgbMultiplexGroup> groups;
    int dlc = 0;
    std::unique_ptr<LayoutSheet> sheet;
};

TEST_F(LayoutPageTest, MotorolaAndIntelSignalsAreDrawnInTheirDirections)
{
    Open(kTwoOrders);
    Run("layout-orders", [&] {
        wxWindow* grid = Page().GridWindow();
        grid->SetSize(grid->GetPosition().x, grid->GetPosition().y, 271, 300); // rows of 33 pixels: msb and lsb
        Page().UpdateScrollBar();
        EXPECT_EQ(Page().Geometry().visibleRows, 8);
        EXPECT_EQ(Page().Geometry().rowHeight, 300 / 9);
        const VMessageSignalAd* mot = Signal("Mot");
        EXPECT_EQ(mot->GetLinearStartBit(), 0);
        EXPECT_EQ(Page().SignalAt(Page().CellCentre(0, true)), mot); // bit 7, top left
        EXPECT_EQ(Page().SignalAt(Page().CellCentre(15, true)), mot); // bit 8, row 1 at the right
        EXPECT_EQ(Page().SignalAt(Page().CellCentre(20, false)), Signal("Intel"));
        EXPECT_EQ(Page().SignalAt(Page().CellCentre(19, false)), nullptr);
        EXPECT_EQ(compareGolden(GridImage(), "layout_motorola_intel.png", 8), "");
    });
}

// A signal under the pointer names itself in the tip; off every signal the grid has no tip at all.
TEST_F(LayoutPageTest, TheTipNamesTheSignalUnderThePointerAndGoesOffIt)
{
    Open(kTwoOrders);
    Run("layout-tips", [&] {
        wxWindow* grid = Page().GridWindow();
        grid->SetSize(grid->GetPosition().x, grid->GetPosition().y, 271, 300);
        Page().UpdateScrollBar();
        const struct
        {
            int index;
            bool motorola;
            const char* tip; ///< null: no tip
        } steps[] = { { 0, true, "Mot" }, { 19, false, nullptr }, { 20, false, "Intel" }, { 15, true, "Mot" },
            { 19, false, nullptr } };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.index);
            Page().OnMouseMove(Page().CellCentre(step.index, step.motorola));
            if (step.tip)
                EXPECT_EQ(grid->GetToolTipText(), step.tip);
            else
                EXPECT_EQ(grid->GetToolTip(), nullptr);
        }
    });
}

TEST_F(LayoutPageTest, ASunkenFrameSurroundsTheGridAndItsScrollBar)
{
    Open(kTwoOrders);
    Run("layout-frame", [&] {
        const wxRect area = Page().GridWindow()->GetRect().Union(Page().ScrollBar()->GetRect());
        const wxSize size = Page().GridWindow()->GetParent()->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxColour(0, 0, 255)));
            dc.Clear();
            Page().DrawGridFrame(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        auto at = [&image](int x, int y) {
            return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
        };
        const int y = area.y + area.height / 2;
        const int x = area.x + area.width / 2;
        EXPECT_EQ(at(area.x - 2, y), wxColour(132, 132, 132)); // outer: grey left and top
        EXPECT_EQ(at(x, area.y - 2), wxColour(132, 132, 132));
        EXPECT_EQ(at(area.x - 1, y), *wxBLACK); // inner: black left and top
        EXPECT_EQ(at(x, area.y - 1), *wxBLACK);
        EXPECT_EQ(at(area.GetRight() + 1, y), wxColour(222, 222, 222)); // inner right and bottom
        EXPECT_EQ(at(x, area.GetBottom() + 1), wxColour(222, 222, 222));
        EXPECT_EQ(at(area.GetRight() + 2, y), *wxWHITE); // outer right and bottom
        EXPECT_EQ(at(x, area.GetBottom() + 2), *wxWHITE);
        EXPECT_EQ(at(x, y), wxColour(0, 0, 255)); // the grid itself is not painted over
    });
}

// The page's buttons and the bit index box stand in one column of one width, the buttons of one height.
TEST_F(LayoutPageTest, TheButtonsFormOneColumn)
{
    using D = VSgbMessageLayoutDialog;
    Open(kTwoOrders);
    std::map<int, wxRect> parts;
    Run("layout-buttons", [&] {
        for (int id : { D::kArrange, D::kToFront, D::kToBack, D::kAdd, D::kRemove, D::kBitIndexGroup })
            parts[id] = Page().GetSafeWnd()->FindWindow(id)->GetRect();
    });
    ASSERT_EQ(parts.size(), 6u);
    const wxRect& arrange = parts[D::kArrange];
    for (const auto& [id, rect] : parts) {
        SCOPED_TRACE(id);
        EXPECT_EQ(rect.x, arrange.x);
        EXPECT_EQ(rect.width, arrange.width);
        if (id != D::kBitIndexGroup)
            EXPECT_EQ(rect.height, arrange.height);
    }
}

TEST_F(LayoutPageTest, RowsBeyondTheDlcAreGreyWithRedNumbers)
{
    Open(kShortMessage);
    Run("layout-short", [&] {
        EXPECT_EQ(Page().Geometry().totalRows, 6);
        EXPECT_EQ(Page().Geometry().visibleRows, 6);
        const wxImage image = GridImage();
        const layout::Grid& grid = Page().Geometry();
        const auto pixel = [&image](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
        // an empty cell of row 4 (beyond the DLC) and of row 2 (within), away from their numbers
        const int x = grid.columnWidth + 3;
        EXPECT_EQ(pixel(x, grid.rowHeight * 5 + 3), wxColour(222, 222, 222));
        EXPECT_EQ(pixel(x, grid.rowHeight * 3 + 3), wxColour(255, 255, 255));
        // the grid lines, between two empty cells of row 2 and along the top, in the page's grey
        const wxColour lines(198, 198, 198);
        EXPECT_EQ(pixel(grid.frame.left + grid.columnWidth * 3, grid.frame.top + grid.rowHeight * 3 + 3), lines);
        EXPECT_EQ(pixel(grid.frame.left + grid.columnWidth * 3 + 3, grid.frame.top), lines);
        EXPECT_EQ(compareGolden(image, "layout_dlc4_byte5.png", 8), "");
    });
}

TEST_F(LayoutPageTest, SixteenBytesIn100PixelsScroll)
{
    Open(kShortMessage);
    dlc = 16;
    Run("layout-scroll", [&] {
        wxWindow* grid = Page().GridWindow();
        grid->SetSize(grid->GetPosition().x, grid->GetPosition().y, 271, 100);
        Page().UpdateScrollBar();
        EXPECT_EQ(Page().Geometry().visibleRows, 5);
        EXPECT_EQ(Page().Geometry().totalRows, 16);
        EXPECT_TRUE(Page().ScrollBar()->IsEnabled());
        EXPECT_EQ(Page().ScrollBar()->GetRange(), 16);
        EXPECT_EQ(Page().ScrollBar()->GetThumbSize(), 5);
        Page().Scroll(3); // a page down
        EXPECT_EQ(Page().GetScrollPos(), 8);
        Page().Scroll(3);
        EXPECT_EQ(Page().GetScrollPos(), 11); // the last rows fill the grid
        Page().Scroll(1); // a single step never jumps back when the rows exceed the frame type's payload
        EXPECT_EQ(Page().GetScrollPos(), 11);
        Page().Scroll(2);
        EXPECT_EQ(Page().GetScrollPos(), 3);
        Page().Scroll(0); // a line up and a line down move one row each
        EXPECT_EQ(Page().GetScrollPos(), 2);
        Page().Scroll(1);
        EXPECT_EQ(Page().GetScrollPos(), 3);
        Page().Scroll(2);
        EXPECT_EQ(Page().GetScrollPos(), 0);
        Page().Scroll(0);
        EXPECT_EQ(Page().GetScrollPos(), 0);
    });
}

// Below the last shown row the grid window is the page's grey: no cut-off row of bit numbers in
// what the row height leaves, whatever the window's height.
TEST_F(LayoutPageTest, NothingIsDrawnBelowTheLastShownRow)
{
    Open(kShortMessage);
    dlc = 64;
    Run("layout-below-rows", [&] {
        wxWindow* window = Page().GridWindow();
        for (int height : { 271, 284, 299, 150, 100 }) {
            SCOPED_TRACE(height);
            window->SetSize(window->GetPosition().x, window->GetPosition().y, 271, height);
            Page().UpdateScrollBar();
            const layout::Grid& grid = Page().Geometry();
            ASSERT_GT(grid.visibleRows, 0);
            const wxImage image = GridImage();
            ASSERT_EQ(image.GetHeight(), height);
            const int below = grid.frame.top + (grid.visibleRows + 1) * grid.rowHeight + 1;
            int others = 0;
            for (int y = below; y < image.GetHeight(); ++y)
                for (int x = 0; x < image.GetWidth(); ++x)
                    others += wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))
                        != wxColour(198, 198, 198);
            EXPECT_EQ(others, 0) << image.GetHeight() - below << " rows below the grid";
        }
    });
}

TEST_F(LayoutPageTest, InvertedIndexingRelabelsWithoutMovingTheCells)
{
    Open(kTwoOrders);
    Run("layout-inverted", [&] {
        const wxImage plain = GridImage();
        Page().OnInverted();
        EXPECT_TRUE(GetUseInvertedLayoutIndexing());
        EXPECT_TRUE(Page().InvertedCheck()->GetValue());
        const wxImage inverted = GridImage();
        EXPECT_EQ(compareGolden(inverted, "layout_inverted.png", 8), "");
        // the cells keep their colours
        const wxPoint cell = Page().CellCentre(3, true);
        EXPECT_EQ(plain.GetRed(cell.x, cell.y + 8), inverted.GetRed(cell.x, cell.y + 8));
        Page().OnInverted();
        EXPECT_FALSE(GetUseInvertedLayoutIndexing());
    });
}

TEST_F(LayoutPageTest, DraggingMovesTheSignalEscapeAndOutsideDropsDoNot)
{
    Open(kShortMessage);
    Run("layout-drag", [&] {
        VMessageSignalAd* low = Signal("Low");
        wxUIActionSimulator sim;
        // Escape during a drag: the start bit stays
        Drag(sim, ScreenCell(0, false), ScreenCell(8, false), false);
        ASSERT_TRUE(Page().IsDragging());
        EXPECT_EQ(Page().GetSelectedSignal(), low);
        const wxImage preview = GridImage();
        saveImage(preview, "layout-drag-preview"); // the new place inverted, the old one empty
        const wxPoint target = Page().CellCentre(8, false);
        EXPECT_EQ(wxColour(preview.GetRed(target.x, target.y - 8), preview.GetGreen(target.x, target.y - 8),
                      preview.GetBlue(target.x, target.y - 8)),
            wxColour(0, 0, 0)); // white inverted
        const wxPoint old = Page().CellCentre(0, false);
        EXPECT_EQ(preview.GetRed(old.x, old.y - 8), 255); // the signal is not drawn at its old place
        sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(qor::testing::pumpUntil([this] { return !Page().IsDragging(); }, 2000));
        sim.MouseUp();
        qor::testing::pumpFor(30);
        EXPECT_EQ(low->GetLinearStartBit(), 0);
        EXPECT_FALSE(Page().IsModified());
        EXPECT_FALSE(Page().IsTimerRunning());

        // a drop on a cell moves it there: one row down
        Drag(sim, ScreenCell(0, false), ScreenCell(8, false));
        EXPECT_EQ(low->GetLinearStartBit(), 8);
        EXPECT_TRUE(Page().IsModified());

        // a drop outside the cells takes the last accepted position
        const wxPoint outside = Page().GridWindow()->ClientToScreen(wxPoint(2, Page().Geometry().rowHeight / 2));
        sim.MouseMove(ScreenCell(8, false));
        qor::testing::pumpFor(30);
        sim.MouseDown();
        qor::testing::pumpFor(30);
        sim.MouseMove(ScreenCell(16, false));
        qor::testing::pumpFor(60);
        sim.MouseMove(outside);
        qor::testing::pumpUntil([outside] { return wxGetMousePosition() == outside; }, 2000);
        sim.MouseUp();
        qor::testing::pumpFor(30);
        EXPECT_EQ(low->GetLinearStartBit(), 16);
    });
}

// A press starts a selection and the drag timer only on the cells of a page that may change.
TEST_F(LayoutPageTest, APressSelectsOnlyOnTheCellsOfAnEditablePage)
{
    const struct
    {
        const char* name;
        bool editable;
        bool onCells;
        bool takes;
    } cases[] = {
        { "editable, on a signal", true, true, true },
        { "editable, beside the cells", true, false, false },
        { "read-only, on a signal", false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(kShortMessage, c.editable);
        ASSERT_EQ(Page().IsEditable(), c.editable);
        Run("layout-press", [&] {
            Page().SetSelectedSignal(Signal("Far"));
            const wxPoint point
                = c.onCells ? Page().CellCentre(0, false) : wxPoint(2, Page().Geometry().rowHeight / 2);
            Page().OnButtonDown(point);
            EXPECT_EQ(Page().GetSelectedSignal(), c.takes ? Signal("Low") : Signal("Far"));
            EXPECT_EQ(Page().IsTimerRunning(), c.takes);
            Page().OnButtonUp(point);
            EXPECT_FALSE(Page().IsTimerRunning());
            EXPECT_EQ(Signal("Low")->GetLinearStartBit(), 0);
        });
        Close();
    }
}

// A drag taken by a signal's middle moves it by the cells the pointer went, previewed and dropped.
TEST_F(LayoutPageTest, ADragFromInsideASignalMovesItByThePointersWay)
{
    Open(kShortMessage);
    Run("layout-drag-middle", [&] {
        VMessageSignalAd* low = Signal("Low");
        Page().OnButtonDown(Page().CellCentre(3, false));
        ASSERT_EQ(Page().GetSelectedSignal(), low);
        Page().OnMouseMove(Page().CellCentre(5, false));
        Page().OnMouseMove(Page().CellCentre(11, false));
        ASSERT_TRUE(Page().IsDragging());
        // eight cells on: bits 8 to 15 shown inverted, white turned black; bit 16 stays white
        const wxImage preview = GridImage();
        const auto red = [&preview](const wxPoint& at) { return preview.GetRed(at.x, at.y - 8); };
        EXPECT_EQ(red(Page().CellCentre(8, false)), 0);
        EXPECT_EQ(red(Page().CellCentre(15, false)), 0);
        EXPECT_EQ(red(Page().CellCentre(16, false)), 255);
        Page().OnButtonUp(Page().CellCentre(11, false));
        EXPECT_EQ(low->GetLinearStartBit(), 8);
    });
}

// A sideways drag counts the cells in the selected signal's own numbering: a Motorola signal goes
// up its bits to the right, an Intel one down; a move before bit 0 leaves the signal where it was.
TEST_F(LayoutPageTest, ASidewaysDragCountsCellsInTheSignalsOwnOrder)
{
    const struct
    {
        const char* name;
        const char* signal;
        int from;
        int to;
        bool motorola;
        int start; ///< the linear start bit after the drop
    } cases[] = {
        { "Motorola two to the right", "Mot", 3, 5, true, 2 },
        { "Motorola one row down and one to the right", "Mot", 3, 12, true, 9 },
        { "Motorola to the left of its first bit", "Mot", 3, 1, true, 0 },
        { "Intel two to the left", "Intel", 22, 24, false, 22 },
        { "Intel two to the right", "Intel", 22, 20, false, 18 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(kTwoOrders);
        Run("layout-drag-sideways", [&] {
            VMessageSignalAd* signal = Signal(c.signal);
            const int before = signal->GetLinearStartBit();
            Page().OnButtonDown(Page().CellCentre(c.from, c.motorola));
            ASSERT_EQ(Page().GetSelectedSignal(), signal);
            Page().OnMouseMove(Page().CellCentre(c.to, c.motorola));
            ASSERT_TRUE(Page().IsDragging());
            Page().OnButtonUp(Page().CellCentre(c.to, c.motorola));
            EXPECT_EQ(signal->GetLinearStartBit(), c.start) << "from " << before;
            EXPECT_EQ(Page().IsModified(), c.start != before);
        });
        Close();
    }
}

TEST_F(LayoutPageTest, ToFrontOnTheFirstSignalChangesNothing)
{
    Open(kShortMessage);
    Run("layout-front", [&] {
        Page().SetSelectedSignal(Signal("Low"));
        Page().OnToFront();
        EXPECT_EQ(Signal("Low")->GetLinearStartBit(), 0);
        EXPECT_EQ(Signal("Far")->GetLinearStartBit(), 40);
        EXPECT_FALSE(Page().IsModified());
        EXPECT_TRUE(ui.texts().empty()); // no DLC adaption asked

        Page().SetSelectedSignal(Signal("Far"));
        ui.answer(platform::ui::IDNO); // the first adaption of the run asks
        Page().OnToFront();
        EXPECT_EQ(Signal("Far")->GetLinearStartBit(), 0);
        EXPECT_EQ(Signal("Low")->GetLinearStartBit(), 8);
        EXPECT_TRUE(Page().IsModified());
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_NE(ui.texts()[0].find("automatic adjustment of the DLC"), std::string::npos);
        EXPECT_FALSE(GetAutomaticDlcAdaption()); // No switched it off
        EXPECT_EQ(Page().GetDlc(), 4);
    });
}

TEST_F(LayoutPageTest, ArrangeRefusesMoreThan64Bits)
{
    Open(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ A : 0|33@1+ (1,0) [0|0] "" N1
 SG_ B : 33|32@1+ (1,0) [0|0] "" N1
)");
    Run("layout-arrange", [&] {
        Page().OnArrange();
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_NE(ui.texts()[0].find("more than 64 bits"), std::string::npos);
        EXPECT_EQ(Signal("A")->GetLinearStartBit(), 0);
        EXPECT_EQ(Signal("B")->GetLinearStartBit(), 33);
        EXPECT_FALSE(Page().IsModified());
    });
}

// Arrange marks the page changed whenever it placed the signals, also where one ends past the last
// bit; a Cancel to "already arranged" leaves the page as it was.
TEST_F(LayoutPageTest, ArrangeMarksThePageOnlyWhenItPlacedTheSignals)
{
    const char* const spread = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ Low : 0|8@1+ (1,0) [0|0] "" N1
 SG_ Far : 40|8@1+ (1,0) [0|0] "" N1
)";
    const char* const packed = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ Low : 0|8@1+ (1,0) [0|0] "" N1
 SG_ Far : 8|8@1+ (1,0) [0|0] "" N1
)";
    const char* const overfull = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ Low : 0|8@1+ (1,0) [0|0] "" N1
 SG_ B1 : 8|7@1+ (1,0) [0|0] "" N1
 SG_ B2 : 15|7@1+ (1,0) [0|0] "" N1
 SG_ B3 : 22|7@1+ (1,0) [0|0] "" N1
 SG_ B4 : 29|7@1+ (1,0) [0|0] "" N1
 SG_ B5 : 36|7@1+ (1,0) [0|0] "" N1
 SG_ B6 : 43|7@1+ (1,0) [0|0] "" N1
 SG_ B7 : 50|7@1+ (1,0) [0|0] "" N1
 SG_ Far : 57|2@1+ (1,0) [0|0] "" N1
)";
    const struct
    {
        const char* name;
        const char* body;
        int answer; ///< to "already arranged"; 0: not asked
        bool modified;
        int far; ///< Far's start bit afterwards
    } cases[] = {
        { "spread signals", spread, 0, true, 8 },
        { "already arranged, OK", packed, platform::ui::IDOK, true, 8 },
        { "already arranged, Cancel", packed, platform::ui::IDCANCEL, false, 8 },
        { "one ends past the last bit", overfull, 0, true, 63 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.body);
        Run("layout-arrange-outcomes", [&] {
            ASSERT_FALSE(Page().IsModified());
            ui.clear();
            if (c.answer != 0)
                ui.answer(c.answer);
            Page().OnArrange();
            EXPECT_EQ(Page().IsModified(), c.modified);
            EXPECT_EQ(Signal("Far")->GetLinearStartBit(), c.far);
            EXPECT_EQ(Signal("Low")->GetLinearStartBit(), 0);
            if (c.answer != 0)
                EXPECT_EQ(ui.texts().size(), 1u);
        });
        Close();
    }
}

TEST_F(LayoutPageTest, TheMultiplexChoiceDecidesWhatIsShown)
{
    // the profile's folder, as the program has it
    std::filesystem::create_directories(std::filesystem::path(GetSgbProfile().GetPath()).parent_path());
    Open(kMultiplexed);
    const auto names = [this] {
        std::vector<std::string> shown;
        for (const VMessageSignalAd* signal : Page().GetShownSignals())
            shown.push_back(signal->GetSignalAd().GetName());
        return shown;
    };
    Run("layout-multiplex", [&] {
        std::function<void(int)> choose;
        if (Page().UsesExtendedMultiplexing()) {
            CGridListCtrlEx* list = Page().MultiplexorList();
            ASSERT_EQ(list->GetItemCount(), 1);
            EXPECT_EQ(list->GetItemText(0, 0), "Mux");
            EXPECT_EQ(list->GetItemText(0, 1), "0x0 (Zero)"); // the first range's value chosen
            EXPECT_EQ(*Page().OfferedValues(0),
                (std::vector<std::string> { "-- No Multiplexor --", "0x0 (Zero)", "0x1 (One)" }));
            EXPECT_EQ(names(), (std::vector<std::string> { "Mux", "Plain", "A" }));
            const char* const texts[] = { "-- No Multiplexor --", "0x0 (Zero)", "0x1 (One)" };
            choose = [this, texts](int item) { Page().EndEditValue(0, texts[item]); };
        } else {
            wxChoice* combo = Page().MultiplexorCombo();
            ASSERT_EQ(combo->GetCount(), 3u);
            EXPECT_EQ(combo->GetString(0), "-- No Multiplexor --");
            EXPECT_EQ(combo->GetString(1), "Mux = 0x0 (Zero)");
            EXPECT_EQ(names(), (std::vector<std::string> { "Mux", "Plain" }));
            choose = [this](int item) { Page().SelectMultiplexGroup(item); };
        }
        choose(0);
        EXPECT_EQ(names(), (std::vector<std::string> { "Mux", "Plain" }));
        EXPECT_EQ(Page().SignalAt(Page().CellCentre(8, false)), nullptr); // A is not hit either
        choose(2);
        EXPECT_EQ(names(), (std::vector<std::string> { "Mux", "Plain", "B" }));
        GridImage(); // draws: the colours are given
        const std::optional<int> colourOfB = Page().ColourNumberOf(Signal("B"));
        ASSERT_TRUE(colourOfB);
        choose(0);
        GridImage();
        choose(2);
        GridImage();
        EXPECT_EQ(Page().ColourNumberOf(Signal("B")), colourOfB); // kept while hidden
        EXPECT_FALSE(Page().IsModified()); // the choice is not a change
        if (Page().UsesExtendedMultiplexing())
            Page().MultiplexorList()->SetColumnWidth(0, 137);
    });
    if (!Page().UsesExtendedMultiplexing())
        return;
    // the widths are kept for the next opening
    sheet = std::make_unique<LayoutSheet>(*view, all, fixed, groups, dlc);
    Run("layout-multiplex-widths", [&] { EXPECT_EQ(Page().MultiplexorList()->GetColumnWidth(0), 137); });
}

// Without extended multiplexing rows the choice's first item and any item past the groups show no
// group: only the multiplexor and the plain signals.
TEST_F(LayoutPageTest, TheFirstChoiceAndOnePastTheGroupsShowNoGroup)
{
    std::filesystem::create_directories(std::filesystem::path(GetSgbProfile().GetPath()).parent_path());
    Open(kMultiplexed);
    const std::vector<VMultiplexExtAd*> rows(db().GetMultiplexExtList().begin(), db().GetMultiplexExtList().end());
    for (VMultiplexExtAd* row : rows)
        db().GetMultiplexExtList().RemoveDataAd(*row);
    ASSERT_FALSE(db().IsExtMultiplexingInUse());
    sheet = std::make_unique<LayoutSheet>(*view, all, fixed, groups, dlc);
    const auto names = [this] {
        std::vector<std::string> shown;
        for (const VMessageSignalAd* signal : Page().GetShownSignals())
            shown.push_back(signal->GetSignalAd().GetName());
        return shown;
    };
    Run("layout-multiplex-simple", [&] {
        ASSERT_FALSE(Page().UsesExtendedMultiplexing());
        const struct
        {
            int item;
            std::vector<std::string> shown;
        } cases[] = { { 1, { "Mux", "Plain", "A" } }, { 0, { "Mux", "Plain" } }, { 2, { "Mux", "Plain", "B" } },
            { 3, { "Mux", "Plain" } } };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.item);
            Page().SelectMultiplexGroup(c.item);
            EXPECT_EQ(names(), c.shown);
        }
    });
}

} // namespace
} // namespace editor
