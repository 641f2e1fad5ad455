// Window snapshots: a tree of self-drawn and native windows drawn complete into a bitmap, children
// over their parents, the same as the screen shows, and painting on screen as before afterwards.
#include "vork/gui/window_snapshot.h"

#include "testing/testsupport.h"
#include "vork/gui/tests/gui_test_app.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
namespace gt = vork::gui::wx::testing;

const wxColour red(200, 30, 30);
const wxColour blue(30, 30, 200);
const wxColour green(30, 180, 30);
const wxColour yellow(230, 210, 40);

bool near(const wxImage& im, int x, int y, const wxColour& c)
{
    return std::abs(im.GetRed(x, y) - c.Red()) <= 3 && std::abs(im.GetGreen(x, y) - c.Green()) <= 3
        && std::abs(im.GetBlue(x, y) - c.Blue()) <= 3;
}

/// A frame holding a red panel; in it a blue panel; in that a self-drawn panel that paints a
/// yellow square on green, and a native button beside it.
struct Tree
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "snapshot", wxPoint(80, 80), wxSize(260, 200));
    wxPanel* root = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(240, 160), wxBORDER_NONE);
    wxPanel* middle = new wxPanel(root, wxID_ANY, wxPoint(20, 20), wxSize(200, 120), wxBORDER_NONE);
    Panel* drawn = new Panel(middle, 0);
    wxButton* button = new wxButton(middle, wxID_ANY, "Native", wxPoint(100, 40), wxSize(80, 34));
    wxColour square = yellow;

    Tree()
    {
        root->SetBackgroundColour(red);
        middle->SetBackgroundColour(blue);
        drawn->SetSize(20, 20, 60, 60);
        drawn->setPaintHandler([this](wxDC& dc) {
            dc.SetBackground(wxBrush(green));
            dc.Clear();
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(square));
            dc.DrawRectangle(20, 20, 20, 20);
        });
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        pumpFor(100);
        gt::saveScreenshot(frame, "window_snapshot_source");
    }
    ~Tree()
    {
        frame->Destroy();
        pumpFor(10);
    }
    wxImage snapshot()
    {
        wxBitmap bitmap(root->GetSize(), 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            EXPECT_TRUE(renderWindowTo(root, dc));
        }
        return bitmap.ConvertToImage();
    }
};

TEST(WindowSnapshot, NestedChildrenDrawnOverTheirParents)
{
    Tree t;
    const wxImage image = t.snapshot();
    gt::saveImage(image, "window_snapshot");
    EXPECT_TRUE(near(image, 5, 5, red)); // the root
    EXPECT_TRUE(near(image, 230, 150, red));
    EXPECT_TRUE(near(image, 25, 25, blue)); // the middle panel over it
    EXPECT_TRUE(near(image, 215, 135, blue));
    EXPECT_TRUE(near(image, 45, 45, green)); // the self-drawn child over that
    EXPECT_TRUE(near(image, 65, 65, yellow)); // through its own paint handler
    // the native button stands over the blue panel: its face is neither blue nor white
    int buttonPixels = 0;
    for (int y = 62; y < 92; ++y)
        for (int x = 122; x < 198; ++x)
            buttonPixels += !near(image, x, y, blue) && !near(image, x, y, *wxWHITE);
    EXPECT_GT(buttonPixels, 30 * 76 * 3 / 4);
}

TEST(WindowSnapshot, EqualsWhatTheScreenShows)
{
    Tree t;
    const wxImage image = t.snapshot();
    const wxImage screen = gt::grabScreen(t.root->GetScreenRect());
    ASSERT_TRUE(screen.IsOk());
    ASSERT_EQ(screen.GetSize(), image.GetSize());
    int differing = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            differing += std::abs(image.GetRed(x, y) - screen.GetRed(x, y)) > 8
                || std::abs(image.GetGreen(x, y) - screen.GetGreen(x, y)) > 8
                || std::abs(image.GetBlue(x, y) - screen.GetBlue(x, y)) > 8;
    EXPECT_LT(differing, image.GetWidth() * image.GetHeight() / 100);
}

TEST(WindowSnapshot, WindowsPaintOnScreenAsBeforeAfterwards)
{
    Tree t;
    t.snapshot();
    t.square = blue;
    t.drawn->Refresh();
    t.drawn->Update();
    ASSERT_TRUE(pumpUntil([&] {
        const wxImage screen = gt::grabScreen(t.drawn->GetScreenRect());
        return screen.IsOk() && near(screen, 30, 30, blue);
    }));
    const wxImage screen = gt::grabScreen(t.drawn->GetScreenRect());
    EXPECT_TRUE(near(screen, 5, 5, green));
    EXPECT_TRUE(near(t.snapshot(), 65, 65, blue)); // and a second snapshot follows the change
}

TEST(WindowSnapshot, HiddenWindowDrawsNothing)
{
    Tree t;
    t.middle->Hide();
    pumpFor(50);
    const wxImage image = t.snapshot();
    EXPECT_TRUE(near(image, 45, 45, red)); // the root only
    wxBitmap bitmap(40, 40, 24);
    wxMemoryDC dc(bitmap);
    EXPECT_FALSE(renderWindowTo(t.middle, dc));
    EXPECT_FALSE(renderWindowTo(nullptr, dc));
}

// A target that draws without the platform's surface (a vector file) takes nothing, for a shown
// window too, and the next real target still gets the whole window.
TEST(WindowSnapshot, ATargetWithoutAPlatformSurfaceTakesNothing)
{
    Tree t;
    const std::string file = (qor::testing::scratchFolder() / "snapshot.svg").string();
    {
        wxSVGFileDC vector(file, 240, 160);
        ASSERT_TRUE(vector.IsOk());
        EXPECT_EQ(vector.GetGraphicsContext(), nullptr);
        EXPECT_FALSE(renderWindowTo(t.root, vector));
        EXPECT_FALSE(renderWindowTo(t.middle, vector));
    }
    const wxImage image = t.snapshot();
    EXPECT_TRUE(near(image, 25, 25, blue));
    EXPECT_TRUE(near(image, 45, 45, green));
}

// Text drawn into a bitmap with the window's text rendering equals the text the window shows
// drawn straight onto it; a context without a drawing surface takes nothing.
TEST(TextRendering, TextDrawnOffScreenLooksAsOnTheWindow)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "text", wxPoint(60, 60));
    auto* panel = new wxPanel(frame);
    const wxString text = "Qwil Zeta 0123 gjy";
    const auto draw = [&](wxDC& dc) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(panel->GetFont().Larger());
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(text, 7, 5);
    };
    panel->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxPaintDC dc(panel);
        draw(dc);
    });
    frame->SetClientSize(220, 40);
    frame->Show();
    ASSERT_TRUE(pumpUntil([&] { return panel->IsShownOnScreen() && panel->GetClientSize() == wxSize(220, 40); }));
    wxBitmap bitmap(220, 40, 24);
    {
        wxMemoryDC dc(bitmap);
        wxClientDC screen(panel);
        EXPECT_TRUE(takeTextRendering(screen, dc));
        draw(dc);
    }
    const wxImage drawn = bitmap.ConvertToImage();
    const auto same = [&](const wxImage& shown) {
        return shown.IsOk() && shown.GetSize() == drawn.GetSize()
            && std::equal(drawn.GetData(), drawn.GetData() + 3 * 220 * 40, shown.GetData());
    };
    EXPECT_TRUE(pumpUntil([&] { return same(gt::grabScreen(panel->GetScreenRect())); }));

    const std::string file = (qor::testing::scratchFolder() / "text.svg").string();
    wxSVGFileDC vector(file, 100, 40);
    wxMemoryDC memory(bitmap);
    wxClientDC screen(panel);
    EXPECT_FALSE(takeTextRendering(vector, memory));
    EXPECT_FALSE(takeTextRendering(screen, vector));
    memory.SelectObject(wxNullBitmap);
    frame->Destroy();
}

TEST(WindowSnapshot, ThemedBorderForPrint)
{
    struct Case
    {
        const char* name;
        int border;
        bool themes;
        int expected;
    };
    const Case cases[] = {
        { "theme with themes", wxBORDER_THEME, true, wxBORDER_THEME },
        { "theme without themes", wxBORDER_THEME, false, wxBORDER_SUNKEN },
        { "simple", wxBORDER_SIMPLE, false, wxBORDER_SIMPLE },
        { "none", wxBORDER_NONE, false, wxBORDER_NONE },
        { "raised", wxBORDER_RAISED, true, wxBORDER_RAISED },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(themedBorderForPrint(c.border, c.themes), c.expected);
    }
    EXPECT_EQ(themedBorderForPrint(wxBORDER_THEME), wxBORDER_THEME); // the platform is themed
}

} // namespace
