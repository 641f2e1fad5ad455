// The J1939 matrix frame's placement between openings and its status line.
#include "editor/matrix/j1939_matrix_frame.h"

#include "editor/gui/object_status_dialog.h"
#include "editor/shell/settings.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>

namespace editor {
namespace {

using qor::testing::pumpUntil;

// Drives the frame helpers with real wxWidgets frames and reads the outcome back from the profile
// section or from a second frame. SaveJ1939MatrixPlacement overwrites the same section in each
// case, so the values checked belong to the save just before them. A frame is saved while it still
// exists; Destroy only schedules a top-level window for deletion, and ProcessIdle then carries it
// out. The status images are shared state as well: the last test installs its own set and empties
// it at the end.
TEST(J1939MatrixFrame, ReopensAtItsLastPositionAndSize)
{
    auto* first
        = new wxFrame(nullptr, wxID_ANY, "J1939 Communication Matrix", wxPoint(60, 70), wxSize(420, 300));
    first->Show();
    ASSERT_TRUE(pumpUntil([first] { return first->IsShownOnScreen(); }));
    first->SetSize(80, 90, 430, 310);
    // The resize may arrive late, so the rectangle is read after events have been pumped.
    pumpUntil([first] { return first->GetScreenRect().GetWidth() == 430; });
    const wxRect saved = first->GetScreenRect();
    SaveJ1939MatrixPlacement(*first);
    first->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(GetAppProfileInt(kJ1939MatrixPlacementSection, "ShowCmd", -1), 1);
    // wxRect::GetRight is inclusive while the stored edge is exclusive: left 80 and width 430 give
    // GetRight 509 and a stored 510.
    EXPECT_EQ(GetAppProfileInt(kJ1939MatrixPlacementSection, "Right", -1), saved.GetRight() + 1);

    // Position and size differ from the first frame's, so the equalities below can come only from
    // the restore.
    auto* second
        = new wxFrame(nullptr, wxID_ANY, "J1939 Communication Matrix", wxPoint(10, 10), wxSize(200, 200));
    EXPECT_TRUE(RestoreJ1939MatrixPlacement(*second));
    second->Show();
    ASSERT_TRUE(pumpUntil([second] { return second->IsShownOnScreen(); }));
    EXPECT_EQ(second->GetSize(), saved.GetSize());
    EXPECT_EQ(second->GetPosition(), saved.GetPosition());
    second->Destroy();
    wxTheApp->ProcessIdle();
}

// A frame in a state the test X server (without a window manager) cannot give a real one; its screen
// position lies inside a frame border, as a window manager would put it.
class StatedFrame : public wxFrame
{
public:
    StatedFrame(bool maximized, bool iconized)
        : wxFrame(nullptr, wxID_ANY, "J1939 Communication Matrix", wxPoint(30, 40), wxSize(300, 200))
        , mMaximized(maximized)
        , mIconized(iconized)
    {
    }
    // Both state queries are virtual, so a caller holding a wxFrame reference gets the
    // constructor's flags.
    bool IsMaximized() const override { return mMaximized; }
    bool IsIconized() const override { return mIconized; }

protected:
    void DoGetScreenPosition(int* x, int* y) const override
    {
        // The offset turns (30, 40) into (35, 65), which tells the two positions apart: the normal
        // case expects the screen position, the other cases the plain one.
        wxFrame::DoGetPosition(x, y);
        *x += 5;
        *y += 25;
    }

private:
    bool mMaximized;
    bool mIconized;
};

TEST(J1939MatrixFrame, TheStoredShowStateFollowsTheFrame)
{
    // With both flags set the stored state is 2, so being minimised wins over being maximised.
    struct Case
    {
        const char* name;
        bool maximized;
        bool iconized;
        int showCmd;
        wxPoint topLeft; ///< the stored rectangle is 300 x 200 from here
    } cases[] = {
        { "normal", false, false, 1, wxPoint(35, 65) },
        { "minimised", false, true, 2, wxPoint(30, 40) },
        { "maximised", true, false, 3, wxPoint(30, 40) },
        { "minimised from maximised", true, true, 2, wxPoint(30, 40) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new StatedFrame(c.maximized, c.iconized);
        SaveJ1939MatrixPlacement(*frame);
        frame->Destroy();
        wxTheApp->ProcessIdle();
        EXPECT_EQ(GetAppProfileInt(kJ1939MatrixPlacementSection, "ShowCmd", -1), c.showCmd);
        EXPECT_EQ(GetAppProfileInt(kJ1939MatrixPlacementSection, "Left", -1), c.topLeft.x);
        EXPECT_EQ(GetAppProfileInt(kJ1939MatrixPlacementSection, "Top", -1), c.topLeft.y);
        // The edges are exclusive: the normal case stores 35 + 300 = 335 here and 65 + 200 = 265
        // as the bottom.
        EXPECT_EQ(GetAppProfileInt(kJ1939MatrixPlacementSection, "Right", -1), c.topLeft.x + 300);
        EXPECT_EQ(GetAppProfileInt(kJ1939MatrixPlacementSection, "Bottom", -1), c.topLeft.y + 200);
    }
}

TEST(J1939MatrixFrame, StatusLineShowsTheWarningIconOnlyForFailures)
{
    // Each image a width of its own, so the one shown can be told apart.
    std::vector<wxBitmap> images;
    for (int i = 0; i < 6; ++i)
        images.emplace_back(wxImage(16 + i, 16));
    // Number n shows the image at index n - 1, whose width is 15 + n: number 5 gives 20.
    SetStatusImages(images);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "status", wxPoint(40, 40), wxSize(300, 120));
    wxStatusBar* bar = frame->CreateStatusBar(1);
    auto* icon = new wxStaticBitmap(bar, wxID_ANY, wxNullBitmap);
    frame->Show();
    ShowJ1939MatrixStatus(*bar, icon, "Operation failed: Cannot change message ID", 5);
    EXPECT_EQ(bar->GetStatusText(0), "Operation failed: Cannot change message ID");
    EXPECT_TRUE(icon->IsShown());
    // Icon numbers count from one; past the last image there is none.
    const struct
    {
        int index;
        int width; ///< 0: hidden
    } rows[] = { { 1, 16 }, { 5, 20 }, { 6, 21 }, { 7, 0 }, { 0, 0 }, { -1, 0 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        ShowJ1939MatrixStatus(*bar, icon, "x", row.index);
        EXPECT_EQ(icon->IsShown(), row.width != 0);
        // A hidden icon's bitmap is left unchecked.
        if (row.width)
            EXPECT_EQ(icon->GetBitmap().GetWidth(), row.width);
    }
    // Number 0 hides the icon but still replaces the text, here the "x" of the loop.
    ShowJ1939MatrixStatus(*bar, icon, "TSC1", 0);
    EXPECT_EQ(bar->GetStatusText(0), "TSC1");
    EXPECT_FALSE(icon->IsShown());
    frame->Destroy();
    wxTheApp->ProcessIdle();
    SetStatusImages({});
}

} // namespace
} // namespace editor
