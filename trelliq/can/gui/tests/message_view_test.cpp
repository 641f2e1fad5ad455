// The message layout view: what each source draws (golden images of the light theme), the cell map
// and hit test as numbers, the shading beyond the DLC, palette and highlighting, names fitted to
// their run, clicks and the tooltip.
#include "trelliq/can/gui/can_message_view.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

#include "trelliq/can/gui/tests/can_gui_fixture.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using cangui_test::String;
using vork::gui::wx::testing::compareGolden;

// 80 x 40 pixel cells.
constexpr int kWidth = 721;
// Eight rows of 40 pixels plus one pixel. The width is nine columns of 80 plus one: the row labels
// and the eight bits.
constexpr int kHeight = 321;

// The start is stored as given. For Intel it is the least significant bit, for Motorola the most
// significant one, so a Motorola start of 7 with length 16 fills bytes 0 and 1.
std::unique_ptr<CanLayoutSignal> frameSignal(const char* name, int start, int length, bool motorola)
{
    auto s = std::make_unique<CanLayoutSignal>();
    s->name = name;
    s->startBit = static_cast<std::uint16_t>(start);
    s->bitLength = static_cast<std::uint16_t>(length);
    s->bigEndian = motorola;
    return s;
}

// The view is a child of the frame, so wxWidgets deletes it together with the frame. The message
// belongs to the fixture, and the view is handed a plain pointer to it.
struct ViewFixture : ::testing::Test
{
    wxFrame* frame = nullptr;
    CanMessageView* view = nullptr;
    CanLayoutFrame message;
    std::unique_ptr<vork::gui::wx::testing::ThemeScope> theme;

    void SetUp() override
    {
        // The theme is chosen before the windows exist, so the view's colours and the golden
        // images start from the same theme.
        theme = std::make_unique<vork::gui::wx::testing::ThemeScope>(0);
        frame = new wxFrame(nullptr, wxID_ANY, "layout view", wxDefaultPosition, wxSize(800, 400));
        view = new CanMessageView(frame);
        frame->Show();
    }
    void TearDown() override
    {
        // The order matters: the view lets go of the message first, the pump then carries out the
        // deferred deletion of the frame, and the theme is released last, when the frame is gone.
        view->setFrame(nullptr);
        frame->Destroy();
        qor::testing::pumpFor(10);
        theme.reset();
    }
    // Add the signals before calling this: the cell map, the hit tests and the fitted names
    // checked afterwards describe the latest drawing.
    wxImage draw()
    {
        view->setFrame(&message);
        return view->render(kWidth, kHeight);
    }
    // Rows are bytes and column 0 is bit 7, so bit b stands at index 8 * (b / 8) + 7 - b % 8; bit
    // 4, for example, is index 3. The value is the signal's index, or -1 for a free cell.
    int cell(int row, int column) const { return view->cellMap()[static_cast<std::size_t>(8 * row + column)]; }
    // the centre of a cell in view coordinates
    wxPoint centre(int row, int column) const
    {
        const wxRect g = view->gridRect();
        const wxSize c = view->cellSize();
        return wxPoint(g.x + column * c.x + c.x / 2, g.y + row * c.y + c.y / 2);
    }
};

wxColour at(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool near(const wxColour& a, const wxColour& b, int tolerance = 3)
{
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance
        && std::abs(a.Blue() - b.Blue()) <= tolerance;
}

TEST_F(ViewFixture, WithoutASourceOnlyTheGridIsDrawnAndNothingIsHit)
{
    view->clear();
    const wxImage image = view->render(kWidth, kHeight);
    EXPECT_EQ(compareGolden(image, "layout_empty.png"), "");
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(view->cellMap()[static_cast<std::size_t>(i)], -1);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(view->hitTest(centre(row, column).x, centre(row, column).y), -1);
    // an empty list of receive signals is no source either
    view->setSignals({});
    EXPECT_TRUE(view->render(kWidth, kHeight).IsOk());
    EXPECT_EQ(view->hitTest(centre(0, 0).x, centre(0, 0).y), -1);
    // The pixel checked next, (3, 283), lies in the label column of row 7, where the shading of a
    // short message would show. Without a source it must be plain background.
    const wxColour background = view->GetBackgroundColour();
    EXPECT_TRUE(near(at(view->render(kWidth, kHeight), 3, 7 * 40 + 3), background));
}

TEST_F(ViewFixture, RowsFromTheDlcOnAreShadedAcrossTheWholeWidth)
{
    message.dlc = 3;
    message.signals.push_back(frameSignal("Late", 40, 8, false));
    const wxImage image = draw();
    const wxColour bg = view->GetBackgroundColour();
    const wxColour fg = view->GetForegroundColour();
    // Three tenths of the way from background to foreground: a channel that goes from 255 to 0
    // gives 178.5, cut to 178.
    const wxColour shade(static_cast<unsigned char>(bg.Red() + (fg.Red() - bg.Red()) * 0.3),
        static_cast<unsigned char>(bg.Green() + (fg.Green() - bg.Green()) * 0.3),
        static_cast<unsigned char>(bg.Blue() + (fg.Blue() - bg.Blue()) * 0.3));
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        // the label column, clear of the label and the lines
        const wxColour c = at(image, 3, row * 40 + 3);
        EXPECT_TRUE(near(c, row >= 3 ? shade : bg)) << c.GetAsString(wxC2S_HTML_SYNTAX);
    }
    // the signal in byte 5 is still drawn over the shade
    EXPECT_EQ(cell(5, 0), 0);
    EXPECT_FALSE(near(at(image, centre(5, 4).x, centre(5, 4).y - 12), shade));
}

TEST_F(ViewFixture, IntelSignalAcrossTwoBytes)
{
    message.signals.push_back(frameSignal("Intel", 4, 8, false));
    const wxImage image = draw();
    EXPECT_EQ(compareGolden(image, "layout_intel.png"), "");
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            // Bits 4 to 7 are columns 3 to 0 of row 0, and bits 8 to 11 are columns 7 to 4 of row
            // 1.
            const bool covered = (row == 0 && column <= 3) || (row == 1 && column >= 4);
            EXPECT_EQ(cell(row, column), covered ? 0 : -1) << row << "," << column;
        }
    EXPECT_EQ(view->hitTest(centre(1, 6).x, centre(1, 6).y), 0);
    EXPECT_EQ(view->hitTest(centre(1, 2).x, centre(1, 2).y), -1);
    // the name stands in cell 0, fitted to four cells
    EXPECT_EQ(cangui_test::utf8(view->drawnName(0)), "Intel");
    // the dot ends row 0's segment inside column 3, the arrow head starts row 1's inside column 4
    const wxRect g = view->gridRect();
    const wxColour fg = view->GetForegroundColour();
    // Five pixels in from the right edge of column 3. The loop below walks down this line and
    // takes the first and last foreground-like pixels as the dot's top and bottom; the tolerance
    // of 60 also accepts softened edges.
    const int dotX = g.x + 4 * 80 - 5;
    int top = -1;
    int bottom = -1;
    for (int y = 2; y < 27; ++y)
        if (near(at(image, dotX, y), fg, 60)) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    ASSERT_GE(top, 0) << "no dot in column 3";
    // The arrow head is looked for at the same height one row, or 40 pixels, lower. The pixels
    // next to the column boundary must not be foreground, which shows that both shapes stay inside
    // their own cells.
    const int centreY = (top + bottom) / 2;
    EXPECT_FALSE(near(at(image, g.x + 4 * 80 - 1, centreY), fg, 40));
    EXPECT_TRUE(near(at(image, g.x + 4 * 80 + 6, 40 + centreY), fg, 60)) << "no arrow head in column 4";
    EXPECT_FALSE(near(at(image, g.x + 4 * 80 + 1, 40 + centreY), fg, 40));
}

TEST_F(ViewFixture, MotorolaSignalsFollowTheirByteOrder)
{
    message.signals.push_back(frameSignal("Word", 7, 16, true));
    draw();
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(cell(0, column), 0);
        EXPECT_EQ(cell(1, column), 0);
        EXPECT_EQ(cell(2, column), -1);
    }
    message.signals.clear();
    // its least significant bit would lie beyond byte 7: drawn over row 0
    message.signals.push_back(frameSignal("Beyond", 59, 8, true));
    // Starting at bit 3 of byte 7, four of the eight bits fit and four would fall past the last
    // byte. The map must then show row 0 covered and row 7 free.
    draw();
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(cell(0, column), 0);
        EXPECT_EQ(cell(7, column), -1);
    }
}

TEST_F(ViewFixture, TheLaterSignalWinsAndTheSelectedOneIsDrawnLast)
{
    message.signals.push_back(frameSignal("First", 0, 16, false));
    message.signals.push_back(frameSignal("Second", 8, 8, false));
    wxImage image = draw();
    EXPECT_EQ(compareGolden(image, "layout_overlap.png"), "");
    EXPECT_EQ(view->hitTest(centre(1, 3).x, centre(1, 3).y), 1);
    EXPECT_EQ(view->hitTest(centre(0, 3).x, centre(0, 3).y), 0);
    // Selecting needs no new setFrame, just another render. First then covers the whole of Second,
    // so the name drawn for Second is empty.
    view->setSelected(message.signals[0].get());
    image = view->render(kWidth, kHeight);
    EXPECT_EQ(compareGolden(image, "layout_overlap_selected.png"), "");
    EXPECT_EQ(view->hitTest(centre(1, 3).x, centre(1, 3).y), 0);
    EXPECT_EQ(cangui_test::utf8(view->drawnName(1)), "");
}

TEST_F(ViewFixture, ASelectedSignalOfAnotherMessageHighlightsNothing)
{
    message.signals.push_back(frameSignal("First", 0, 16, false));
    message.signals.push_back(frameSignal("Second", 8, 8, false));
    // It has the same start, length and byte order as First, so a match by layout instead of by
    // identity would highlight First and change the golden image.
    const auto elsewhere = frameSignal("Elsewhere", 0, 16, false);
    view->setSelected(elsewhere.get());
    const wxImage image = draw();
    EXPECT_EQ(compareGolden(image, "layout_overlap.png"), "");
    EXPECT_EQ(view->hitTest(centre(1, 3).x, centre(1, 3).y), 1) << "the later signal stays on top";
}

TEST_F(ViewFixture, PaletteRepeatsAfterTwentyFiveSignals)
{
    EXPECT_EQ(CanMessageView::paletteColour(25), CanMessageView::paletteColour(0));
    EXPECT_EQ(CanMessageView::paletteColour(0), 0xFF0000u);
    EXPECT_EQ(CanMessageView::paletteColour(24), 0xD8BFD8u);
    EXPECT_NE(CanMessageView::paletteColour(1), CanMessageView::paletteColour(0));
    // drawn: signal 25 has signal 0's colour
    // signal 0 in bit 0, signal 25 in bit 16, the others in bit 63
    for (int i = 0; i < 26; ++i)
        message.signals.push_back(frameSignal("s", i == 0 ? 0 : (i == 25 ? 16 : 63), 1, false));
    const wxImage image = draw();
    const wxRect g = view->gridRect();
    // Both points lie at the same spot of a column 7 cell, one in row 0 and one in row 2, so the
    // two fills are compared like for like. Signal 25 takes colour 25 % 25 = 0.
    const wxColour first = at(image, g.x + 7 * 80 + 20, 35);
    const wxColour later = at(image, g.x + 7 * 80 + 20, 2 * 40 + 35);
    EXPECT_TRUE(near(first, later, 2)) << first.GetAsString() << " " << later.GetAsString();
}

TEST_F(ViewFixture, NamesEndInAnEllipsisWhenTheyDoNotFit)
{
    message.signals.push_back(frameSignal("A signal name much wider than one cell", 0, 1, false));
    message.signals.push_back(frameSignal("Fits", 8, 8, false));
    draw();
    const String fitted = view->drawnName(0);
    ASSERT_FALSE(fitted.empty());
    EXPECT_EQ(fitted.Last(), wxUniChar(0x2026));
    // The full name has 38 characters. The fitted one must be shorter even with its ellipsis,
    // which is a single character.
    EXPECT_LT(fitted.length(), 38u);
    EXPECT_EQ(cangui_test::utf8(view->drawnName(1)), "Fits");
    // a run narrower than its two margins gets no text
    const wxImage tiny = view->render(46, 41);
    (void)tiny;
    // The tiny image of 46 by 41 pixels has room for nine columns and eight rows of 5 pixels, plus
    // one.
    EXPECT_TRUE(view->drawnName(0).empty());
}

TEST_F(ViewFixture, ClicksReportTheSignalAndTheTooltipFollowsTheMouse)
{
    message.signals.push_back(frameSignal("Speed", 0, 16, false));
    message.signals.back()->comment = "Vehicle speed";
    message.signals.push_back(frameSignal("Gear", 16, 4, false));
    draw();
    std::vector<int> clicked;
    vork::Connection watching = view->signalClicked.connect(nullptr, [&](std::int32_t i) { clicked.push_back(i); });
    // Gear fills bits 16 to 19, which are columns 4 to 7 of row 2. The third click, in row 5,
    // meets no signal and must report nothing.
    view->clickAt(centre(2, 6).x, centre(2, 6).y);
    view->clickAt(centre(0, 0).x, centre(0, 0).y);
    view->clickAt(centre(5, 5).x, centre(5, 5).y);
    EXPECT_EQ(clicked, (std::vector<int> { 1, 0 }));
    view->hoverAt(centre(0, 0).x, centre(0, 0).y);
    EXPECT_EQ(cangui_test::utf8(view->hoverText()), "Speed\n\nVehicle speed");
    // A text set by hand shows whether the next hover writes the tooltip again: it must survive a
    // move within the cells of Speed.
    view->SetToolTip("marker");
    // another cell of the same signal leaves the tooltip alone
    view->hoverAt(centre(1, 2).x, centre(1, 2).y);
    EXPECT_EQ(cangui_test::utf8(String(view->GetToolTipText())), "marker");
    view->hoverAt(centre(2, 5).x, centre(2, 5).y);
    EXPECT_EQ(cangui_test::utf8(view->hoverText()), "Gear");
    view->hoverAt(centre(6, 0).x, centre(6, 0).y);
    EXPECT_EQ(cangui_test::utf8(view->hoverText()), "");
    vork::gui::wx::testing::saveScreenshot(frame, "can_layout_view");
    watching.disconnect();
}

TEST_F(ViewFixture, TooSmallToHoldCellsHitsNothing)
{
    message.signals.push_back(frameSignal("Any", 0, 64, false));
    view->setFrame(&message);
    // Nine columns and eight rows do not get a whole pixel each here, so the cell size is 0 by 0.
    // The signal covers all 64 bits, so the -1 comes from the size and not from a free cell.
    view->render(9, 8);
    EXPECT_EQ(view->cellSize(), wxSize(0, 0));
    EXPECT_EQ(view->hitTest(1, 1), -1);
}

TEST(CanMessageViewReceive, ReceiveSignalsAreDrawnByTheirStoredStartBit)
{
    cangui_test::Host host;
    auto* view = new CanMessageView(host.frame);
    const CanSetupSignal a = host.signal(0, "Alpha", 0x100, 8, 8);
    const CanSetupSignal b = host.signal(0, "Beta", 0x100, 16, 8, vork::CanEndian::Big);
    view->setSignals({ a, b });
    view->setSelected(a);
    view->render(kWidth, kHeight);
    // Beta is Motorola, yet its start of 16 is the lowest bit: bits 16 to 23 fill row 2, so index
    // 16, which is bit 23, is covered. Taken as the most significant bit, 16 would leave that cell
    // free.
    EXPECT_EQ(view->cellMap()[8], 0);
    EXPECT_EQ(view->cellMap()[16], 1);
    EXPECT_EQ(cangui_test::utf8(view->drawnName(1)), "Beta");
    EXPECT_EQ(cangui_test::utf8(view->drawnName(2)), "") << "past the last signal";
    EXPECT_EQ(cangui_test::utf8(view->drawnName(-1)), "");
}

} // namespace
