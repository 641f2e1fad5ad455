// Graphic views on real windows: the zoomed bitmap view with its checkerboard and frame, the
// summary cell of a graphic, the thumbnail grid and its renderer, and the list model of chosen
// graphics.
#include "trelliq/screens/gui/graphic_views.h"

#include <gtest/gtest.h>

#include <limits>

#include <wx/panel.h>

#include "testing/testsupport.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "graphic_gui_helpers.h"
#include "trelliq/screens/gui/graphic_list_model.h"
#include "vork/grid/abstract_grid.h"
#include "vork/grid/grid_axis.h"
#include "vork/model/model_proxy.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using namespace graphictest;
using vork::gui::wx::testing::compareGolden;

/// Shows its source's rows last first.
class ReversedRows : public vork::ForwardingModelProxy
{
public:
    // Reversing a list is its own inverse, so both directions share flip. With two rows, proxy row
    // 0 maps to source row 1 and source row 1 maps back to proxy row 0. If one direction changes,
    // the other has to change with it.
    vork::ModelIndex mapToSource(const vork::ModelIndex& index) const override { return flip(index); }
    vork::ModelIndex mapFromSource(const vork::ModelIndex& index) const override { return flip(index); }

private:
    vork::ModelIndex flip(const vork::ModelIndex& index) const
    {
        // An invalid index, or a proxy with no source, maps to an invalid index. The grid test
        // depends on this: once the source is cleared, sourceRow has to come back as -1.
        if (!index.isValid() || !sourceModel())
            return vork::ModelIndex();
        // The last row number is rowCount() - 1. With 2 rows, row 0 gives 2 - 1 - 0 = 1 and row 1
        // gives 0. The column passes through unchanged.
        return vork::ModelIndex(sourceModel()->rowCount() - 1 - index.row(), index.column());
    }
};

// Builds an opaque colour from the three channels of one pixel, leaving any alpha channel out, so
// results compare directly with colours such as wxColour(0, 0, 255). The point has to lie inside
// the image.
wxColour pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

/// 100 x 50: the left half transparent, the right half opaque blue.
wxBitmap halfTransparent()
{
    // The false argument leaves the pixel memory uninitialised, so the SetRGB below has to cover
    // the full 100 x 50.
    wxImage image(100, 50, false);
    image.SetRGB(wxRect(0, 0, 100, 50), 0, 0, 255);
    // SetAlpha needs an alpha channel, and an image made this way has none until InitAlpha.
    // Columns 0 to 49 then get alpha 0 and columns 50 to 99 get 255, while the blue stays under
    // the transparent half.
    image.InitAlpha();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            image.SetAlpha(x, y, x < 50 ? 0 : 255);
    return wxBitmap(image);
}

// Gives each test a frame to hang its windows on. The tests create views and grids with new and do
// not delete them: the frame owns its children and takes them along when it goes.
class Views : public ::testing::Test
{
protected:
    Views()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "graphic views");
        frame->SetClientSize(400, 300);
    }
    // Destroy is the way to end a top-level window; deletion may wait until pending events are
    // handled. The windows therefore outlive the locals of the test body, which is why the grid
    // tests take their models away before they return.
    ~Views() override { frame->Destroy(); }

    // Paints the view into a bitmap of the canvas's client size instead of reading the screen.
    // Pixel positions in the result are canvas coordinates, the same ones bitmapRect() uses, so
    // the two can be combined without conversion.
    wxImage render(ZoomedBitmapView& view)
    {
        const wxSize size = view.canvas()->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The DC lives in its own block so that the bitmap is no longer selected into it when
            // ConvertToImage reads the pixels.
            wxMemoryDC dc(bitmap);
            view.paint(dc);
        }
        return bitmap.ConvertToImage();
    }

    wxFrame* frame;
};

TEST_F(Views, ZoomedBitmapOverCheckerboardAndFrame)
{
    auto* view = new ZoomedBitmapView(frame, wxBORDER_NONE);
    view->SetSize(0, 0, 240, 140);
    view->setCheckerboard();
    view->setFrame();
    view->setBitmap(halfTransparent());
    view->setScale(2.0);
    frame->Show();
    EXPECT_EQ(view->contentSize(), wxSize(100, 50));
    // At scale 2 the 100 x 50 picture covers 200 x 100, less than the 240 x 140 view, so all four
    // edges and the frame around them lie inside the rendered image. The probes below are taken
    // relative to this rectangle.
    const wxRect r = view->bitmapRect();
    EXPECT_EQ(r.GetSize(), wxSize(200, 100));
    const wxImage shown = render(*view);
    ASSERT_TRUE(shown.IsOk());
    wxMemoryDC probe;
    // The side of one checker square follows the DC's scale: at 100 percent it is 100 * 16 / 100 /
    // 2 = 8 pixels. The division order matters, since the scaled 16 is cut to a whole number
    // before it is halved.
    const int square = static_cast<int>(vork::gui::wx::dcScalePercent(probe) * 16 / 100) / 2;
    ASSERT_GT(square, 0);
    const wxColour white(255, 255, 255);
    const wxColour grey(191, 191, 191);
    // under the transparent half: white squares at the corner, grey beside them
    EXPECT_EQ(pixel(shown, r.x + 1, r.y + 1), white);
    EXPECT_EQ(pixel(shown, r.x + square + 1, r.y + 1), grey);
    EXPECT_EQ(pixel(shown, r.x + 1, r.y + square + 1), grey);
    EXPECT_EQ(pixel(shown, r.x + square + 1, r.y + square + 1), white);
    // the opaque half zoomed, the frame one pixel outside
    EXPECT_EQ(pixel(shown, r.x + 150, r.y + 50), wxColour(0, 0, 255));
    EXPECT_EQ(pixel(shown, r.GetRight() - 1, r.GetBottom() - 1), wxColour(0, 0, 255));
    EXPECT_EQ(pixel(shown, r.x - 1, r.y + 20), wxColour(128, 128, 128));
    EXPECT_EQ(pixel(shown, r.x + 20, r.GetBottom() + 1), wxColour(128, 128, 128));
    // Three pixels left of the picture lies beyond the frame. Finding checker grey there would
    // mean that the board spills out of the bitmap's rectangle.
    EXPECT_NE(pixel(shown, r.x - 3, r.y + 20), grey);
    EXPECT_EQ(compareGolden(shown, "zoomed_bitmap_checkerboard.png"), "");
    vork::gui::wx::testing::saveScreenshot(frame, "zoomed_bitmap_view");
}

TEST_F(Views, AScrolledViewDrawsTheBitmapWhereItsRectangleIs)
{
    // red above green on the left, blue above yellow on the right, zoomed past the window so that
    // it scrolls both ways
    wxImage image(100, 50, false);
    // Four quadrants of different colours make any shift visible: a picture drawn at the wrong
    // scroll offset puts the colour borders somewhere other than the middle of bitmapRect(). At
    // scale 4 the picture is 400 x 200 in a 160 x 80 view.
    image.SetRGB(wxRect(0, 0, 50, 25), 255, 0, 0);
    image.SetRGB(wxRect(0, 25, 50, 25), 0, 255, 0);
    image.SetRGB(wxRect(50, 0, 50, 25), 0, 0, 255);
    image.SetRGB(wxRect(50, 25, 50, 25), 255, 255, 0);
    new wxPanel(frame, wxID_ANY, wxPoint(200, 200), wxSize(10, 10)); // a second child: the frame sizes neither
    auto* view = new ZoomedBitmapView(frame, wxBORDER_NONE);
    view->SetSize(0, 0, 160, 80);
    view->setBitmap(wxBitmap(image));
    view->setScale(4.0);
    frame->Show();
    ASSERT_EQ(view->GetClientSize(), wxSize(160, 80));
    int ux = 0, uy = 0;
    view->GetScrollPixelsPerUnit(&ux, &uy);
    ASSERT_GT(uy, 0);
    // Scroll counts in scroll units, so the wanted 60 and 70 pixels are divided by the pixels per
    // unit. The horizontal unit may be 0 and is raised to 1 to avoid a division by zero; the
    // vertical one was asserted to be positive.
    view->Scroll(60 / std::max(ux, 1), 70 / uy);
    int vx = 0, vy = 0;
    view->GetViewStart(&vx, &vy);
    // The view is handed a thumb release at its current vertical position, and the pump then waits
    // until scrollOffset() reports the move. Rendering before that could still use the unscrolled
    // offset.
    wxScrollWinEvent released(wxEVT_SCROLLWIN_THUMBRELEASE, vy, wxVERTICAL);
    released.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(released);
    ASSERT_TRUE(qor::testing::pumpUntil([view] { return view->scrollOffset().y < 0; })) << "scrolled down";
    ASSERT_LT(view->scrollOffset().x, 0) << "and right";
    const wxRect r = view->bitmapRect();
    // The line where red meets green, 25 rows of the picture or 100 pixels below r.y. With r.y at
    // -70 it falls on canvas row 30. The two asserts make sure that the probes 6 pixels above and
    // below it are on the canvas.
    const int middle = r.y + r.height / 2;
    ASSERT_GT(middle - 6, 0);
    ASSERT_LT(middle + 6, view->canvas()->GetClientSize().y);
    const wxImage shown = render(*view);
    // Scrolled right, r.x is negative, so counting starts at the first visible column. The probe
    // has to stay left of the centre, where the picture is red above and green below.
    const int x = std::max(r.x, 0) + 10;
    EXPECT_EQ(pixel(shown, x, middle - 6), wxColour(255, 0, 0)) << "just above the middle of the bitmap";
    EXPECT_EQ(pixel(shown, x, middle + 6), wxColour(0, 255, 0)) << "just below it";
    // The border between the left and right halves, 200 pixels from r.x. With r.x at -60 it lies
    // on column 140 of the 160 wide view, which leaves room for the probes 4 pixels either side.
    const int centre = r.x + r.width / 2;
    ASSERT_GT(centre - 4, 0);
    ASSERT_LT(centre + 4, view->canvas()->GetClientSize().x);
    EXPECT_EQ(pixel(shown, centre - 4, middle - 6), wxColour(255, 0, 0)) << "just left of the centre";
    EXPECT_EQ(pixel(shown, centre + 4, middle - 6), wxColour(0, 0, 255)) << "just right of it";
    EXPECT_EQ(pixel(shown, centre + 4, middle + 6), wxColour(255, 255, 0));
}

TEST_F(Views, EmptyBitmapShowsOnlyTheBackground)
{
    auto* view = new ZoomedBitmapView(frame, wxBORDER_NONE);
    view->SetSize(0, 0, 120, 80);
    view->setCheckerboard();
    view->setBitmap(halfTransparent());
    // A real bitmap comes first so that there is something to forget. Setting an empty one keeps
    // the content size of 100 x 50 but gives an empty bitmapRect(), and neither the old picture
    // nor the checkerboard may remain.
    view->setBitmap(wxBitmap());
    EXPECT_EQ(view->contentSize(), wxSize(100, 50)) << "an empty bitmap leaves the content size";
    EXPECT_FALSE(view->bitmapRect().GetWidth() > 0);
    const wxImage shown = render(*view);
    const wxColour background = view->GetBackgroundColour();
    for (const wxPoint& p : { wxPoint(1, 1), wxPoint(60, 40), wxPoint(110, 70) })
        EXPECT_EQ(pixel(shown, p.x, p.y), wxColour(background.Red(), background.Green(), background.Blue()));
}

TEST_F(Views, ZoomControlsDriveTheView)
{
    auto* view = new ZoomedBitmapView(frame, wxBORDER_NONE);
    view->SetSize(0, 0, 200, 200);
    view->setBitmap(halfTransparent());
    // The calls go through the interface that the zoom controls use, not through the view's own
    // type. The fitted scale is the smaller of 200 / 100 = 2 and 200 / 50 = 4, with no margin
    // taken off the window.
    ZoomControlsTarget& target = *view;
    target.setScale(3.0);
    EXPECT_DOUBLE_EQ(target.scale(), 3.0);
    EXPECT_FALSE(target.autoScale());
    target.setAutoScale(true);
    EXPECT_TRUE(target.autoScale());
    EXPECT_DOUBLE_EQ(target.scale(), 2.0) << "100 x 50 fitted into 200 x 200";
}

TEST(GraphicCells, LayoutOfTheSummary)
{
    // The second argument is a scale in percent. The thumbnail box sits 5 pixels inside the cell,
    // 80 wide and 60 - 10 = 50 high. The text starts 5 + 80 + 4 = 89 pixels in and ends 6 before
    // the cell's right edge: 300 - 89 - 6 = 205.
    const GraphicCellLayout at96 = graphicCellLayout(wxRect(10, 20, 300, 60), 100);
    EXPECT_EQ(at96.thumbnail, wxRect(15, 25, 80, 50));
    EXPECT_EQ(at96.text.x, 10 + 89);
    EXPECT_EQ(at96.text.width, 205);
    // a narrow cell gives half its width to the thumbnail
    const GraphicCellLayout narrow = graphicCellLayout(wxRect(0, 0, 100, 60), 100);
    // Half of 100 is 50, less a margin of 5 on both sides leaves 40. The text then starts at 5 +
    // 40 + 4 = 49 and is 100 - 49 - 6 = 45 wide, over the cell's full height.
    EXPECT_EQ(narrow.thumbnail, wxRect(5, 5, 40, 50));
    EXPECT_EQ(narrow.text, wxRect(49, 0, 45, 60));
}

TEST(GraphicCells, ByteSizes)
{
    struct Case
    {
        // The unit changes at powers of 1024 and is picked before rounding: 1048575 bytes are
        // still KiB, and 1023.999 then rounds to 1024.00. Plain bytes have no decimals, larger
        // units have two.
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        { 0, "0 B" }, { 1023, "1023 B" }, { 1024, "1.00 KiB" }, { 1536, "1.50 KiB" },
        { 1048575, "1024.00 KiB" }, { 1048576, "1.00 MiB" }, { 1073741824, "1.00 GiB" },
        { 1099511627776ull, "1.00 TiB" }, { 3 * 1099511627776ull, "3.00 TiB" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(U(formatByteSize(c.bytes)), c.text);
    }
}

TEST(GraphicCells, SummaryAndDeadGraphic)
{
    HistorySetup s;
    vork::GuardedPtr<GraphicSource> source = s.addPicture("/pictures/gear-indicator.png", 160, 100);
    vork::GuardedPtr<Graphic> graphic = source->graphicAt(0);
    ASSERT_TRUE(graphic);
    wxBitmap bitmap(300, 60, 24);
    wxMemoryDC dc(bitmap);
    // A fixed font, because the summary is cut by measured width: the same name has to fit into
    // 205 pixels and be too long for 30.
    dc.SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS)));
    const vork::String text = graphicSummaryText(*graphic, dc, 205);
    EXPECT_EQ(U(text), "gear-indicator.png\n160x100\n" + U(formatByteSize(graphic->storedDataSize())));
    EXPECT_NE(U(graphicSummaryText(*graphic, dc, 30)).find("\u2026"), std::string::npos) << "a long name is cut";

    // Draws one cell on a white ground and returns a copy of the pixels. The bitmap is taken out
    // of the DC before it is converted and put back afterwards, so the next call can draw with the
    // same DC. Both the live and the empty graphic go through it.
    auto drawn = [&](const vork::GuardedPtr<Graphic>& g) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetTextForeground(*wxBLACK);
        drawGraphicCell(dc, g, wxRect(0, 0, 300, 60));
        dc.SelectObject(wxNullBitmap);
        wxImage image = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return image;
    };
    const wxImage cell = drawn(graphic);
    // the thumbnail's red corner at the top left of the 80 x 50 box (the picture scaled to 80 x 50)
    EXPECT_EQ(pixel(cell, 6, 6), wxColour(255, 0, 0));
    // The 160 x 100 picture is halved into the box that starts at (5, 5), so cell pixel (60, 40)
    // shows picture pixel (110, 70), well away from the red corner.
    EXPECT_EQ(pixel(cell, 60, 40), wxColour(40, 160, 90));
    EXPECT_EQ(pixel(cell, 2, 2), wxColour(255, 255, 255)) << "the margin stays empty";

    const wxImage dead = drawn(vork::GuardedPtr<Graphic>());
    // Counts dark pixels instead of comparing glyphs, which depend on the installed font. More
    // than 20 show that text was drawn, and none in the left 60 columns, where a thumbnail would
    // be, show that it is centred.
    int dark = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x)
            dark += dead.GetRed(x, y) < 128 ? 1 : 0;
    EXPECT_GT(dark, 20) << "\"No Graphic\\nSelected\" is drawn";
    int darkLeft = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            darkLeft += dead.GetRed(x, y) < 128 ? 1 : 0;
    EXPECT_EQ(darkLeft, 0) << "centred, no thumbnail";
}

TEST_F(Views, GridRowsFollowTheWidth)
{
    auto* grid = new GraphicGrid(frame);
    HistorySetup s;
    s.addPicture("/pictures/a.png", 20, 10);
    s.addPicture("/pictures/b.png", 20, 10);
    grid->setGraphicModel(&s.graphics());
    grid->SetSize(0, 0, 400, 300);
    frame->Show();
    const int client = grid->GetClientSize().x;
    grid->updateColumnWidth();
    // A row's height is three quarters of the client width: 400 * 600 / 800 = 300. The scroll unit
    // is an eighth of that, 400 * 600 / 6400 = 37.5, cut to 37.
    EXPECT_EQ(int(grid->rowAxis()->defaultSize()), client * 600 / 800);
    int px = 0;
    int py = 0;
    grid->GetScrollPixelsPerUnit(&px, &py);
    EXPECT_EQ(py, client * 600 / 6400);
    // Fixing the client size makes the width exactly 400 whatever borders or scroll bars take, so
    // the numbers below can be written out.
    grid->SetClientSize(400, 300);
    grid->updateColumnWidth();
    EXPECT_EQ(int(grid->rowAxis()->defaultSize()), 300);
    grid->GetScrollPixelsPerUnit(&px, &py);
    EXPECT_EQ(py, 37);
    EXPECT_EQ(grid->cellRect(0, 0).height, 299) << "a line of one pixel below each row";
    // selection indexes of the grid name rows of the source model
    const vork::ModelIndex second = grid->model()->index(1, 0);
    EXPECT_EQ(grid->sourceRow(second), 1);
    EXPECT_EQ(grid->sourceRow(grid->model()->index(0, 0)), 0);
    EXPECT_EQ(grid->sourceRow(vork::ModelIndex()), -1);
    // another proxy shown instead of the grid's own: its rows are mapped back to the model's
    vork::RefCountedGuardedPtr<ReversedRows> reversed(new ReversedRows);
    reversed->setSource(&s.graphics());
    grid->setModel(reversed.get());
    EXPECT_EQ(grid->sourceRow(reversed->index(0, 0)), 1);
    EXPECT_EQ(grid->sourceRow(reversed->index(1, 0)), 0);
    reversed->setSource(nullptr);
    EXPECT_EQ(grid->sourceRow(reversed->index(0, 0)), -1) << "a proxy without a source maps nothing";
    // The setup behind the model dies at the end of this body, the grid later with the frame, so
    // the model is taken away first. The index kept in second still says row 1, yet without a
    // model it has to give -1.
    grid->setGraphicModel(nullptr);
    EXPECT_EQ(grid->model(), nullptr);
    EXPECT_EQ(grid->sourceRow(second), -1) << "no model";
}

TEST_F(Views, RendererDrawsThumbnailsAndTheSelectorBadge)
{
    HistorySetup s;
    s.addPicture("/pictures/a.png", 40, 20);
    // a selector without graphics: the badge still shows
    SetupItemPtr output;
    {
        SetupUndoScope scope(*s.setup, vork::String("selector"));
        output = s.setup->setupItem()->insertChild(TID_OUTPUT, -1);
        output->insertUtf16(VID_NAME, vork::String("Gear picture"));
        SetupItemPtr sensor = s.setup->setupItem()->insertChild(TID_BITMAP_SEL, -1);
        sensor->insertUtf16(VID_NAME, vork::String("Gear sensor"));
        sensor->insertChild(TID_GROUP, -1)->insertValueT<double>(VID_DOUBLE, 0.0);
        output->createReference(65, VID_NAME, sensor.get());
    }
    // The list receives a guarded pointer to this local object, which therefore has to be declared
    // before the list and stay in place while the grid draws. It is built from an output item that
    // refers to a sensor item.
    GraphicSourceInput selector(output);
    vork::RefCountedGuardedPtr<GraphicListModel> list(new GraphicListModel(&s.graphics()));
    list->append(s.graphics().sourceAt(0));
    list->append(vork::GuardedPtr<GraphicSource>(&selector));

    auto* grid = new GraphicGrid(frame);
    grid->SetSize(0, 0, 200, 400);
    grid->setGraphicModel(list.get());
    frame->Show();
    // Paints one row of column 0 into a bitmap of its own through the grid's renderer, without
    // going through the window's paint. The cell starts at (0, 0), so the offsets of the badge and
    // the thumbnail are image coordinates.
    auto cellImage = [&](int row) {
        wxBitmap bitmap(150, 100, 24);
        wxMemoryDC dc(bitmap);
        vork::gui::wx::GridCellPaintContext context(grid, dc, wxRect(0, 0, 150, 100), row, 0, 0);
        grid->graphicRenderer()->paint(context);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    const wxImage picture = cellImage(0);
    EXPECT_EQ(pixel(picture, 75, 50), wxColour(40, 160, 90)) << "the thumbnail in the middle";
    // The bottom right corner serves as the background sample, since the renderer's background
    // colour is not known here. It lies outside both the centred thumbnail and the 12 x 12 area
    // from (5, 5) where a badge would be.
    const wxColour pictureBackground = pixel(picture, 149, 99);
    for (int y = 5; y < 17; ++y)
        for (int x = 5; x < 17; ++x)
            ASSERT_EQ(pixel(picture, x, y), pictureBackground) << "no badge on a picture: " << x << "," << y;
    const wxImage badge = cellImage(1);
    const wxColour background = pixel(badge, 149, 99);
    bool badgeSeen = false;
    for (int y = 5; y < 17 && !badgeSeen; ++y)
        for (int x = 5; x < 17 && !badgeSeen; ++x)
            badgeSeen = pixel(badge, x, y) != background;
    EXPECT_TRUE(badgeSeen) << "the selector's badge at the area's top-left corner";
    EXPECT_EQ(pixel(badge, 75, 50), background) << "no graphic: nothing in the middle";
    EXPECT_EQ(compareGolden(badge, "graphic_cell_selector_badge.png"), "");
    // The grid outlives the list, the selector and the setup, which are locals of this body, so it
    // has to let go of them here.
    grid->setGraphicModel(nullptr);
}

// A cell too narrow for any picture beside its margins draws none, not even a pixel of one.
TEST_F(Views, ACellWithoutRoomInsideItsMarginsDrawsNoPicture)
{
    HistorySetup s;
    s.addPicture("/pictures/a.png", 40, 20);
    vork::RefCountedGuardedPtr<GraphicListModel> list(new GraphicListModel(&s.graphics()));
    list->append(s.graphics().sourceAt(0));
    auto* grid = new GraphicGrid(frame);
    grid->SetSize(0, 0, 200, 400);
    grid->setGraphicModel(list.get());
    frame->Show();
    // The margins take 5 pixels on each side. A width or height of 10 leaves exactly 0 for the
    // picture and 8 leaves -2, so the cases cover no width, no height and less than nothing in
    // both directions.
    for (const wxSize cell : { wxSize(10, 100), wxSize(150, 10), wxSize(8, 8) }) {
        SCOPED_TRACE(testing::Message() << cell.x << "x" << cell.y);
        wxBitmap bitmap(cell.x, cell.y, 24);
        {
            wxMemoryDC dc(bitmap);
            vork::gui::wx::GridCellPaintContext context(grid, dc, wxRect(wxPoint(0, 0), cell), 0, 0, 0);
            grid->graphicRenderer()->paint(context);
        }
        const wxImage image = bitmap.ConvertToImage();
        const wxColour background = pixel(image, cell.x - 1, cell.y - 1);
        int drawn = 0;
        for (int y = 0; y < cell.y; ++y)
            for (int x = 0; x < cell.x; ++x)
                drawn += pixel(image, x, y) != background ? 1 : 0;
        EXPECT_EQ(drawn, 0);
    }
    grid->setGraphicModel(nullptr);
}

TEST_F(Views, WithoutTheProgramsImagesTheBadgeIsTwoDrawnFrames)
{
    const wxBitmap bitmap = graphicSelectorBadge(frame);
    const int side = static_cast<int>(vork::gui::wx::dpiScale(frame, 12));
    // The drawn badge is 12 device-independent pixels wide. Another width means that an image file
    // was found instead, and the pixel positions below would say nothing about it.
    if (bitmap.GetWidth() != side)
        GTEST_SKIP() << "the program's own badge image is installed";
    const wxImage badge = bitmap.ConvertToImage();
    ASSERT_EQ(badge.GetHeight(), side);
    ASSERT_TRUE(badge.HasAlpha());
    // Two overlapping squares of two thirds of the side. At 12 pixels the front one covers 0 to 7
    // and the back one, starting at back = 4, covers 4 to 11. That leaves the top right and bottom
    // left corners uncovered.
    const int small = side * 2 / 3;
    const int back = side - small;
    struct Case
    {
        const char* name;
        int x, y;
        wxColour colour; ///< unused where clear
        bool clear;
    };
    const wxColour edge(40, 40, 40);
    const Case cases[] = {
        { "front frame's corner", 0, 0, edge, false },
        { "front frame's inside", 1, 1, wxColour(250, 200, 60), false },
        { "front frame's last inside pixel", small - 2, small - 2, wxColour(250, 200, 60), false },
        { "front frame's far edge", small - 1, 1, edge, false },
        { "back frame's inside", side - 2, side - 2, wxColour(120, 170, 230), false },
        { "back frame's first inside pixel", small, small, wxColour(120, 170, 230), false },
        { "back frame's edge under the front one", back, small, edge, false },
        { "back frame's far corner", side - 1, side - 1, edge, false },
        { "top right, beside both", side - 1, 0, wxColour(), true },
        { "bottom left, beside both", 0, side - 1, wxColour(), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Where nothing is drawn the alpha decides, and the colour under it has no meaning, so the
        // colour comparison is skipped.
        if (c.clear) {
            EXPECT_EQ(badge.GetAlpha(c.x, c.y), 0);
            continue;
        }
        EXPECT_EQ(badge.GetAlpha(c.x, c.y), 255);
        EXPECT_EQ(pixel(badge, c.x, c.y), c.colour);
    }
}

// --- the list model

TEST(GraphicList, RowsOutOfRangeAndDeadSources)
{
    HistorySetup s;
    vork::GuardedPtr<GraphicSource> a = s.addPicture("/pictures/a.png", 20, 10);
    vork::GuardedPtr<GraphicSource> b = s.addPicture("/pictures/b.png", 20, 10);
    vork::RefCountedGuardedPtr<GraphicListModel> list(new GraphicListModel(&s.graphics()));
    EXPECT_EQ(list->columnCount(), 1) << "even empty";
    EXPECT_EQ(list->rowCount(), 0);
    int inserted = 0;
    // Adds 1 for an insertion of a single row and 100 for a larger one. A total of 3 after three
    // appends therefore proves three separate one-row announcements.
    list->rowsInserted.connect(static_cast<const vork::GuardedObject*>(nullptr),
        [&](const vork::ModelIndex&, int first, int last) { inserted += (first == last) ? 1 : 100; });
    list->append(a);
    list->append(b);
    list->append(a);
    EXPECT_EQ(inserted, 3);
    EXPECT_EQ(list->graphicModel(), &s.graphics());
    // One below the first row, one past the last of three, and both ends of int, where arithmetic
    // on the row could overflow. A bad row gives an empty answer from all four lookups.
    for (int row : { -1, 3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() }) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(list->sourceAt(row));
        EXPECT_TRUE(list->nameAt(row).IsEmpty());
        EXPECT_FALSE(list->thumbnailAt(row, 10, 10).IsOk());
        EXPECT_FALSE(list->isInputRow(row));
    }
    EXPECT_EQ(list->sourceAt(0).get(), a.get()) << "the first row";
    EXPECT_EQ(list->sourceAt(1).get(), b.get());
    EXPECT_EQ(list->sourceAt(2).get(), a.get()) << "the last row";
    // The same source may stand in the list more than once; the lookup gives the first match, row
    // 0, not row 2.
    EXPECT_EQ(list->indexOfSource(a).row(), 0) << "two rows of one source: the first";
    EXPECT_EQ(list->indexOfSource(b).row(), 1);
    EXPECT_EQ(list->indexOfName(vork::String("/pictures/b.png")).row(), 1);
    EXPECT_FALSE(list->indexOfName(vork::String("/pictures/B.png")).isValid());
    EXPECT_EQ(list->sourceForItem(b->setupItem()).get(), b.get());
    // Kind 5 answers with the last part of the path, kind 17 with the whole path. Compare the
    // lookup by name above, which takes the whole path and distinguishes upper from lower case.
    EXPECT_EQ(U(list->text(list->index(1, 0), 5)), "b.png");
    EXPECT_EQ(U(list->text(list->index(1, 0), 17)), "/pictures/b.png");
    EXPECT_TRUE(list->thumbnailAt(1, 10, 10).IsOk());

    // the source dies: the row stays, empty
    const SetupItemPtr bItem = b->setupItem();
    {
        SetupUndoScope scope(*s.setup, vork::String("remove"));
        bItem->remove();
    }
    ASSERT_FALSE(b);
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_TRUE(list->nameAt(1).IsEmpty());
    EXPECT_FALSE(list->thumbnailAt(1, 10, 10).IsOk());
    EXPECT_FALSE(list->indexOfName(vork::String("/pictures/b.png")).isValid());
    EXPECT_TRUE(list->text(list->index(1, 0), 5).IsEmpty());
}

TEST(GraphicList, ARowGivesItsNameTextsAndNothingElse)
{
    HistorySetup s;
    vork::GuardedPtr<GraphicSource> picture = s.addPicture("/pictures/a.png", 20, 10);
    SetupItemPtr output;
    {
        SetupUndoScope scope(*s.setup, vork::String("selector"));
        output = s.setup->setupItem()->insertChild(TID_OUTPUT, -1);
        output->insertUtf16(VID_NAME, vork::String("Gear picture"));
        SetupItemPtr sensor = s.setup->setupItem()->insertChild(TID_BITMAP_SEL, -1);
        sensor->insertUtf16(VID_NAME, vork::String("Gear sensor"));
        sensor->insertChild(TID_GROUP, -1)->insertValueT<double>(VID_DOUBLE, 0.0);
        output->createReference(65, VID_NAME, sensor.get());
    }
    GraphicSourceInput selector(output);
    vork::RefCountedGuardedPtr<GraphicListModel> list(new GraphicListModel(&s.graphics()));
    list->append(picture);
    list->append(vork::GuardedPtr<GraphicSource>(&selector));
    // The expected text is read from the selector itself, as its name is not simply set by this
    // test. It has to be non-empty, or the comparison could not tell a name from the empty answer.
    const std::string name = U(selector.name());
    ASSERT_FALSE(name.empty());
    struct Case
    {
        int kind;
        const char* picture;
        bool selectorName; ///< the selector's row gives its name, else nothing
    };
    const Case cases[] = { { 5, "a.png", true }, { 6, "a.png", true }, { 17, "/pictures/a.png", true },
        { vork::RoleDescription, "", false }, { vork::RoleSourceValue, "", false }, { 4, "", false },
        { 7, "", false }, { 16, "", false }, { 18, "", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(U(list->text(list->index(0, 0), c.kind)), c.picture);
        EXPECT_EQ(U(list->text(list->index(1, 0), c.kind)), c.selectorName ? name : std::string());
    }
}

TEST(GraphicList, ChangesOfTheGraphicModelAreAnnounced)
{
    HistorySetup s;
    vork::GuardedPtr<GraphicSource> a = s.addPicture("/pictures/a.png", 20, 10);
    vork::RefCountedGuardedPtr<GraphicListModel> list(new GraphicListModel(&s.graphics()));
    list->append(a);
    int changes = 0;
    list->dataChanged.connect(static_cast<const vork::GuardedObject*>(nullptr), [&] { ++changes; });
    s.addPicture("/pictures/b.png", 20, 10);
    // Sends out the node events still waiting before the count is read. The new picture is not in
    // the list itself; a change anywhere in the graphic model is announced, and how many times is
    // left open.
    s.setup->flushNodeEvents();
    EXPECT_GT(changes, 0);
}

} // namespace
