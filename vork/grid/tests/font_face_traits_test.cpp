// Font face list cells: the model's column and the two names drawn in a cell.
#include "vork/grid/font_face_traits.h"
#include "vork/grid/model_grid.h"
#include "vork/model/list_model.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>

namespace vork::gui::wx::testing {
namespace {

using FaceModel = DequeModel<String, FontFaceTraits>;

TEST(FontFaceTraits, OneColumnOfFaceNames)
{
    RefCountedGuardedPtr<FaceModel> model(new FaceModel);
    // Appended out of alphabetical order, so that row 0 reads "Beta" only if the model keeps the
    // order of appending.
    model->append(String("Beta"));
    model->append(String("Alpha"));
    ASSERT_EQ(model->columnCount(), 1);
    EXPECT_EQ(model->columnTitle(0), String("Face"));
    EXPECT_EQ(model->text(model->index(0, 0), RoleDisplay), String("Beta"));
    EXPECT_EQ(model->data(model->index(1, 0), RoleSortKey).toString(), String("Alpha"));
}

TEST(FontFaceTraits, SecondNameStartsOnAMultipleOfTheRowHeight)
{
    struct Case
    {
        const char* name;
        int firstWidth;
        wxSize cell;
        int expected;
    };
    const Case cases[] = {
        { "half the cell, rounded up to 20", 40, wxSize(300, 20), 160 },
        { "exactly half, already a multiple", 40, wxSize(320, 20), 160 },
        { "a wide first name: width + 5 = 205, up to 220", 200, wxSize(300, 20), 220 },
        { "width + 5 = 25 beats half (15), up to 40", 20, wxSize(30, 20), 40 },
        { "zero height gives the unrounded start", 40, wxSize(300, 0), 150 },
    };
    // The second argument is the border. With a border of 2 the gap behind the first name is 3 * 2
    // - 1 = 5, the 5 in the case names. The start is the larger of that end and half the cell,
    // rounded up to a multiple of the cell's height.
    for (const Case& c : cases)
        EXPECT_EQ(FontFaceTraits::secondNameOffset(c.firstWidth, 2, c.cell), c.expected) << c.name;
}

TEST(FontFaceTraits, CellShowsTheNameTwiceWithAGapBetween)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "faces", wxPoint(40, 40));
    auto* grid = new ModelGrid(frame, wxHSCROLL | wxVSCROLL);
    frame->Show();
    const wxSize size(300, 20);
    wxBitmap bitmap(size);
    TemplateGridCellRenderer<FontFaceTraits> renderer;
    {
        // The inner block ends the device context's life, which releases the bitmap; it must be
        // deselected before ConvertToImage() reads its pixels.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        GridCellPaintContext context(grid, dc, wxRect(size), 0, 0, 0);
        context.text = "Sans";
        context.background = wxColour(255, 0, 0);
        context.foreground = wxColour(0, 0, 0);
        renderer.policy.drawBackground(context);
        renderer.policy.drawText(context);
    }
    const wxImage image = bitmap.ConvertToImage();
    saveImage(image, "font-face-cell");
    frame->Destroy();

    // the first name's width, measured here in the font the cell asks for
    wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // Height 20 less a border of 2 above and below leaves 16, and four fifths of that is 12 pixels
    // in whole numbers.
    normal.SetPixelSize(wxSize(0, (20 - 4) * 4 / 5));
    wxMemoryDC measure;
    measure.SetFont(normal);
    const int firstWidth = measure.GetTextExtent("Sans").x;
    const int start = FontFaceTraits::secondNameOffset(firstWidth, 2, size);
    // The scans below run from start to the cell's edge at 300; a start at or past it would leave
    // no column to look at.
    ASSERT_LT(start, 300);

    // Counts the columns in [from, to) that hold at least one pixel unlike the red background:
    // dark text fails the red limit, and white left unpainted fails the green one. The break
    // counts a column once however many such pixels it has.
    auto inkIn = [&](int from, int to) {
        int columns = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < size.y; ++y)
                if (image.GetRed(x, y) < 200 || image.GetGreen(x, y) > 60) {
                    ++columns;
                    break;
                }
        return columns;
    };
    for (int y = 0; y < size.y; ++y) // the background fills the cell
        ASSERT_EQ(wxColour(image.GetRed(0, y), image.GetGreen(0, y), image.GetBlue(0, y)), wxColour(255, 0, 0));
    EXPECT_EQ(inkIn(0, 2), 0);
    EXPECT_GT(inkIn(2, 2 + firstWidth + 1), firstWidth / 2);
    // Never an empty range: start is at least firstWidth + 5, one past the firstWidth + 4 where
    // this scan begins.
    EXPECT_EQ(inkIn(2 + firstWidth + 2, start), 0);
    EXPECT_GT(inkIn(start, 300), 5);
}

TEST(FontFaceTraits, PreferredWidthShowsBothNamesWhole)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "faces", wxPoint(40, 40));
    auto* grid = new ModelGrid(frame, wxHSCROLL | wxVSCROLL);
    frame->Show();
    TemplateGridCellRenderer<FontFaceTraits> renderer;
    const int b = static_cast<int>(dpiScale(grid, 2));
    struct Case
    {
        const char* face;
        int height;
    };
    const Case cases[] = { { "Sans", 20 }, { "Serif", 20 }, { "Monospace", 32 }, { "DejaVu Sans Mono", 24 },
        { "A rather long face name that is not installed", 18 }, { "W", 40 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const int h = c.height;
        // independent model: the two widths measured here, then the least width that fits,
        // found by trying every width
        wxMemoryDC measure;
        wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        normal.SetPixelSize(wxSize(0, (h - 2 * b) * 4 / 5));
        measure.SetFont(normal);
        const int first = measure.GetTextExtent(c.face).x;
        // The point size 12 is a placeholder, replaced by the pixel size on the next line. The
        // second name is set in its own face at the full inner height, the first at four fifths of
        // it.
        wxFont own(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, c.face);
        own.SetPixelSize(wxSize(0, h - 2 * b));
        measure.SetFont(own);
        const int second = measure.GetTextExtent(c.face).x;
        int expected = -1;
        // The start moves right as the cell widens, so adding up the parts is not enough. With
        // first 30, second 40, h 20 and b 2, a width of 82 looks right for a start at 40 (40 + 40
        // + 2), but half of 82 is 41, which rounds the start up to 60; the least width that fits
        // is 102.
        for (int w = 1; w < 5000 && expected < 0; ++w) {
            int start = std::max(first + 3 * b - 1, w / 2);
            start = (start + h - 1) / h * h;
            if (start + second + b <= w)
                expected = w;
        }
        ASSERT_GT(expected, 0);

        wxBitmap bitmap(10, 10);
        wxMemoryDC dc(bitmap);
        // The rectangle is 100 wide for every face, while the expected width is worked out from
        // the height alone, so preferredWidth() must not depend on the 100.
        GridCellPaintContext context(grid, dc, wxRect(0, 0, 100, h), 0, 0, 0);
        context.text = c.face;
        EXPECT_EQ(renderer.preferredWidth(context), expected);
        EXPECT_GT(expected, first + second); // wider than either name, unlike the text width alone

        // drawn at that width, nothing of the second name is cut at the right edge
        wxBitmap cell(expected + 40, h);
        {
            wxMemoryDC paint(cell);
            paint.SetBackground(*wxWHITE_BRUSH);
            paint.Clear();
            GridCellPaintContext drawn(grid, paint, wxRect(0, 0, expected, h), 0, 0, 0);
            drawn.text = c.face;
            drawn.background = *wxWHITE;
            drawn.foreground = *wxBLACK;
            renderer.policy.drawBackground(drawn);
            renderer.policy.drawText(drawn);
        }
        // The bitmap is 40 columns wider than the cell, so text drawn past the cell's edge shows
        // up here. The outer loop runs to the end, which makes lastInk the rightmost dark column.
        const wxImage image = cell.ConvertToImage();
        int lastInk = -1;
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int y = 0; y < h; ++y)
                if (image.GetRed(x, y) < 160)
                    lastInk = x;
        EXPECT_GE(lastInk, 0);
        // The right border stays free, with one column of tolerance: for a width of 102 and a
        // border of 2 the last ink may lie at 100.
        EXPECT_LT(lastInk, expected - b + 1);
    }
    // too low to draw in: the plain text width
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(grid->GetFont());
    // A height of 2 * b leaves 0 pixels for the letters once both borders are taken off, so no
    // font size can be derived from it.
    GridCellPaintContext low(grid, dc, wxRect(0, 0, 100, 2 * b), 0, 0, 0);
    low.text = "Sans";
    EXPECT_EQ(renderer.preferredWidth(low),
        dc.GetTextExtent("Sans").x + 2 * static_cast<int>(dpiScale(grid, 5)) + 2 * renderer.policy.marginX);
    frame->Destroy();
}

} // namespace
} // namespace vork::gui::wx::testing
