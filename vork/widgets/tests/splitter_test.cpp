// The splitter that draws its sash only where it is repainted: where a repaint reaches the sash,
// and what it shows against the toolkit's own splitter.
#include "vork/widgets/splitter.h"

#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpUntil;
using vork::gui::wx::testing::grabScreen;

/// A shown 400 x 200 frame filled by a splitter of two panels.
template <class Splitter> struct SplitFrame
{
    // The splitter is the frame's only child, so it fills the client area. The constructor returns
    // once that area is 400 x 200, the size the rectangles in the tests count on.
    explicit SplitFrame(wxPoint at, long style = wxSP_3D | wxSP_LIVE_UPDATE)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "split", at);
        splitter = new Splitter(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
        left = new wxPanel(splitter);
        right = new wxPanel(splitter);
        frame->SetClientSize(400, 200);
        frame->Show();
        pumpUntil([&] { return splitter->IsShownOnScreen() && splitter->GetClientSize() == wxSize(400, 200); });
    }
    // Destroy takes the splitter and both panels along, as they are descendants of the frame, so
    // none of them is deleted here.
    ~SplitFrame() { frame->Destroy(); }
    wxFrame* frame = nullptr;
    Splitter* splitter = nullptr;
    wxPanel* left = nullptr;
    wxPanel* right = nullptr;
};

// An empty list gives an empty region, which is what the "nothing" case below needs.
wxRegion regionOf(const std::vector<wxRect>& rects)
{
    wxRegion region;
    for (const wxRect& r : rects)
        region.Union(r);
    return region;
}

TEST(SashSplitter, ARepaintReachesTheSashOnlyWhereItLies)
{
    SplitFrame<SashSplitter> f(wxPoint(40, 40));
    SashSplitter& s = *f.splitter;
    const int size = s.GetSashSize();
    ASSERT_GT(size, 0);
    // Without a split there is no sash, so its rectangle is empty and no region can reach it.
    EXPECT_TRUE(s.sashRect().IsEmpty()) << "not split yet";
    EXPECT_FALSE(s.reachesSash(wxRegion(wxRect(150, 50, 20, 20))));

    struct Case
    {
        const char* name;
        std::vector<wxRect> area;
        bool reaches;
    };
    // The lambda holds the splitter by reference, so the same check serves the vertical and the
    // horizontal split, each time against the sash as it lies then.
    const auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(s.reachesSash(regionOf(c.area)), c.reaches);
        }
    };
    s.SplitVertically(f.left, f.right, 150);
    ASSERT_TRUE(pumpUntil([&] { return s.GetSashPosition() == 150; }));
    // A vertical split at 150 puts the sash on columns 150 to 150 + size - 1 over the full height
    // of 200. The cases test both sides of each edge: column 149 and column 150 + size belong to
    // the panes.
    EXPECT_EQ(s.sashRect(), wxRect(150, 0, size, 200));
    check({
        { "nothing", {}, false },
        { "inside the left pane", { wxRect(10, 10, 60, 60) }, false },
        { "the left pane's last column", { wxRect(149, 10, 1, 100) }, false },
        { "the right pane's first column", { wxRect(150 + size, 10, 1, 100) }, false },
        { "a scroll bar's strip at the right", { wxRect(390, 5, 6, 190) }, false },
        { "the sash's first column", { wxRect(150, 90, 1, 1) }, true },
        { "the sash's last column", { wxRect(150 + size - 1, 90, 1, 1) }, true },
        { "across both panes", { wxRect(100, 90, 200, 4) }, true },
        { "two strips, one on the sash", { wxRect(10, 10, 6, 6), wxRect(140, 60, 12, 4) }, true },
        { "two strips beside it", { wxRect(140, 60, 10, 4), wxRect(150 + size, 60, 10, 4) }, false },
    });
    // A splitter that is already split refuses another split, so the first one has to be undone
    // before the direction can change.
    s.Unsplit();
    s.SplitHorizontally(f.left, f.right, 80);
    ASSERT_TRUE(pumpUntil([&] { return s.GetSashPosition() == 80; }));
    EXPECT_EQ(s.sashRect(), wxRect(0, 80, 400, size));
    // The sash now starts at row 80. Rows 70 to 79 end just above it, while rows 75 to 84 cross
    // it. The strip at the right that missed the vertical sash runs from row 5 to row 194 and so
    // crosses this one.
    check({
        { "across, above", { wxRect(10, 70, 300, 10) }, false },
        { "across, on it", { wxRect(10, 75, 300, 10) }, true },
        { "across, below", { wxRect(10, 80 + size, 300, 10) }, false },
        { "down the right side", { wxRect(390, 5, 6, 190) }, true },
    });
    s.Unsplit();
    EXPECT_TRUE(s.sashRect().IsEmpty());
    // The area covers rows 70 to 99, where the sash lay a moment ago. It no longer counts, so no
    // old position may be remembered after Unsplit.
    EXPECT_FALSE(s.reachesSash(wxRegion(wxRect(100, 70, 200, 30))));
}

TEST(SashSplitter, ShowsTheSashAsTheToolkitsSplitterDoes)
{
    // The pictures are taken from the screen, so the frames are placed 240 pixels apart to keep
    // the 200-pixel client areas from covering each other.
    SplitFrame<SashSplitter> ours(wxPoint(20, 20));
    SplitFrame<wxSplitterWindow> toolkits(wxPoint(20, 260));
    // The control without a sash shows what the same strip looks like when nothing is drawn there.
    SplitFrame<wxSplitterWindow> without(wxPoint(20, 500), wxSP_3D | wxSP_LIVE_UPDATE | wxSP_NOSASH);
    ours.splitter->SplitVertically(ours.left, ours.right, 150);
    toolkits.splitter->SplitVertically(toolkits.left, toolkits.right, 150);
    without.splitter->SplitVertically(without.left, without.right, 150);
    const int size = ours.splitter->GetSashSize();
    // Takes the base window class, so one lambda grabs the strip at column 150 from either kind of
    // splitter.
    const auto sash = [&](wxWindow* splitter) {
        return grabScreen(wxRect(splitter->ClientToScreen(wxPoint(150, 0)), wxSize(size, 200)));
    };
    // The sizes are compared before the bytes, because std::equal reads as many bytes from b as a
    // has: three for each pixel. A grab that failed equals nothing, so a wait on this condition
    // goes on.
    const auto same = [](const wxImage& a, const wxImage& b) {
        return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize()
            && std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    };
    // Painting happens in the event loop, so the comparison is repeated while events are pumped
    // instead of being made once.
    ASSERT_TRUE(pumpUntil([&] { return same(sash(ours.splitter), sash(toolkits.splitter)); }));
    // If the theme drew nothing for a sash, the equality checks would hold even for a splitter
    // that never paints one. The difference from the control rules that out.
    EXPECT_FALSE(same(sash(toolkits.splitter), sash(without.splitter))) << "the theme draws no sash";
    // a repaint of the whole splitter, and of a strip of each pane beside the sash
    ours.splitter->Refresh();
    ASSERT_TRUE(pumpUntil([&] { return same(sash(ours.splitter), sash(toolkits.splitter)); }));
    // The left pane is 150 wide, so its columns 140 to 149 touch the sash from the left. Columns 0
    // to 9 of the right pane touch it from the other side.
    ours.left->RefreshRect(wxRect(140, 0, 10, 200));
    ours.right->RefreshRect(wxRect(0, 0, 10, 200));
    ASSERT_TRUE(pumpUntil([&] { return same(sash(ours.splitter), sash(toolkits.splitter)); }));
}

} // namespace
