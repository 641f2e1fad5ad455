// A resizable dialog in a real window: registered controls follow the size, the creation size is the
// minimum, and the placement comes back from and goes to "Dialogs\f6".
#include "editor/gui/resize_window.h"

#include "editor/gui/dialog_units.h"
#include "editor/gui/help.h"
#include "editor/shell/settings.h"

#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/stattext.h>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

enum : int { kButton = 101, kList = 102, kLabel = 103, kWide = 104, kUnregistered = 105 };

class LayoutDialog : public editor::VResizingDialog
{
public:
    explicit LayoutDialog(bool save = true, wxWindow* parent = nullptr)
        : VResizingDialog(246, parent, save)
    {
        SetCaption("Resizable");
        AddControl(kButton, editor::kMoveY);
        AddControl(kList, editor::kSizeY);
        AddControl(kLabel, editor::kMoveX | editor::kMoveY);
        AddControl(kWide, editor::kSizeX);
        AddControl(999, editor::kSizeX); // no such control
    }

protected:
    void CreateControls() override
    {
        SetClientSize(320, 220);
        new wxListBox(this, kList, wxPoint(10, 10), wxSize(150, 120));
        new wxButton(this, kButton, "Moves", wxPoint(10, 150), wxSize(80, 28));
        new wxStaticText(this, kLabel, "Label", wxPoint(220, 160), wxSize(60, 20));
        new wxButton(this, kWide, "Wide", wxPoint(170, 10), wxSize(100, 28));
        new wxButton(this, kUnregistered, "Stays", wxPoint(170, 60), wxSize(100, 28));
        new wxButton(this, wxID_OK, "OK", wxPoint(230, 185), wxSize(80, 28));
    }
};

wxRect rectOf(wxWindow* dialog, int id)
{
    return dialog->FindWindow(id)->GetRect();
}

TEST(ResizingDialog, ControlsFollowTheSizeByTheirFlags)
{
    LayoutDialog dialog(false);
    ASSERT_TRUE(dialog.CreateModeless());
    EXPECT_EQ(dialog.GetMinTrackSize(), dialog.GetSize());
    EXPECT_EQ(dialog.GetMinSize(), dialog.GetSize());
    dialog.Show();
    ASSERT_TRUE(pumpUntil([&] { return dialog.IsShownOnScreen() && dialog.Layout().LastWidth() != 0; }));
    pumpFor(100);
    // the first size notification only recorded the size
    EXPECT_EQ(rectOf(&dialog, kButton), wxRect(10, 150, 80, 28));
    EXPECT_EQ(rectOf(&dialog, kList), wxRect(10, 10, 150, 120));

    const int width = dialog.Layout().LastWidth();
    const int height = dialog.Layout().LastHeight();
    dialog.SetClientSize(width + 40, height + 30);
    ASSERT_TRUE(pumpUntil([&] { return dialog.Layout().LastHeight() == height + 30; }));
    EXPECT_EQ(rectOf(&dialog, kButton), wxRect(10, 180, 80, 28));
    EXPECT_EQ(rectOf(&dialog, kList), wxRect(10, 10, 150, 150));
    EXPECT_EQ(rectOf(&dialog, kLabel), wxRect(260, 190, 60, 20));
    EXPECT_EQ(rectOf(&dialog, kWide), wxRect(170, 10, 140, 28));
    EXPECT_EQ(rectOf(&dialog, kUnregistered), wxRect(170, 60, 100, 28));
    saveScreenshot(&dialog, "resizing-dialog");
}

TEST(ResizingDialog, ContextHelpNamesTheControlOrTheDialog)
{
    std::vector<unsigned> topics;
    const editor::HelpHandler previous
        = editor::SetHelpHandler([&topics](const std::string&, unsigned context) { topics.push_back(context); });
    LayoutDialog dialog(false);
    ASSERT_TRUE(dialog.CreateModeless());
    wxWindow* button = dialog.FindWindow(kButton);
    wxHelpEvent fromControl(wxEVT_HELP, kButton);
    fromControl.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(fromControl);
    wxHelpEvent fromDialog(wxEVT_HELP, dialog.GetId());
    fromDialog.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(fromDialog);
    editor::SetHelpHandler(previous);
    EXPECT_EQ(topics, (std::vector<unsigned> { 0x10000u + kButton, 0x20000u + 246 }));
}

TEST(ResizingDialog, PlacementComesBackAndIsSavedUnderTheTemplateId)
{
    editor::WriteAppProfileInt("Dialogs\\f6", "X", 150);
    editor::WriteAppProfileInt("Dialogs\\f6", "Y", 120);
    editor::WriteAppProfileInt("Dialogs\\f6", "CX", 420);
    editor::WriteAppProfileInt("Dialogs\\f6", "CY", 330);

    wxRect opened;
    DialogAnswerer answerer("resizing-dialog-placement", [&](wxDialog* shown) {
        opened = shown->GetScreenRect();
        shown->SetSize(200, 100, 500, 400);
        pumpUntil([shown] { return shown->GetSize() == wxSize(500, 400); });
        pumpFor(100);
        clickButton(shown, wxID_OK);
    });
    LayoutDialog dialog;
    EXPECT_EQ(dialog.DoModal(), editor::IDOK);
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(opened, wxRect(150, 120, 420, 330));
    EXPECT_EQ(editor::GetAppProfileInt("Dialogs\\f6", "X", -1), 200);
    EXPECT_EQ(editor::GetAppProfileInt("Dialogs\\f6", "Y", -1), 100);
    EXPECT_EQ(editor::GetAppProfileInt("Dialogs\\f6", "CX", -1), 500);
    EXPECT_EQ(editor::GetAppProfileInt("Dialogs\\f6", "CY", -1), 400);
}

TEST(ResizingDialog, WithoutSavePlacementNothingIsStoredOrRestored)
{
    editor::WriteAppProfileInt("Dialogs\\f6", "X", 0); // stored X = 0: only the size would come back
    editor::WriteAppProfileInt("Dialogs\\f6", "Y", 50);
    editor::WriteAppProfileInt("Dialogs\\f6", "CX", 480);
    editor::WriteAppProfileInt("Dialogs\\f6", "CY", 360);
    {
        LayoutDialog sized;
        ASSERT_TRUE(sized.CreateModeless());
        EXPECT_EQ(sized.GetSize(), wxSize(480, 360));
    }
    LayoutDialog dialog(false);
    ASSERT_TRUE(dialog.CreateModeless());
    EXPECT_NE(dialog.GetSize(), wxSize(480, 360));
}

void storePlacement(int x, int y, int cx, int cy)
{
    editor::WriteAppProfileInt("Dialogs\\f6", "X", x);
    editor::WriteAppProfileInt("Dialogs\\f6", "Y", y);
    editor::WriteAppProfileInt("Dialogs\\f6", "CX", cx);
    editor::WriteAppProfileInt("Dialogs\\f6", "CY", cy);
}

wxPoint centreOf(const wxRect& r)
{
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// A dialog of a panel (a sheet's page) that no stored place moves opens centred on the window that
// holds the panel, kept on its display; a stored place wins.
TEST(ResizingDialog, APlacedNowhereDialogIsCentredOnItsParentsWindow)
{
    const wxRect work = wxDisplay(0u).GetClientArea();
    struct Case
    {
        const char* name;
        wxRect frame; ///< the window that holds the panel
        bool stored; ///< a place stored (else nothing or only a size)
        int storedX;
        wxPoint expected; ///< the dialog's centre; (-1, -1): the frame's
    };
    const Case cases[] = {
        { "nothing stored", wxRect(100, 80, 800, 600), false, 0, wxPoint(-1, -1) },
        { "only a size stored", wxRect(100, 80, 800, 600), true, 0, wxPoint(-1, -1) },
        { "a place stored", wxRect(100, 80, 800, 600), true, 150, wxPoint(150 + 210, 120 + 165) },
        { "a window at the screen's corner", wxRect(work.GetRight() - 200, work.GetBottom() - 150, 200, 150), true, 0,
            wxPoint(work.GetRight() + 1 - 210, work.GetBottom() + 1 - 165) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            storePlacement(c.storedX, 120, 420, 330);
        else
            storePlacement(0, 0, 0, 0);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Sheet", c.frame.GetPosition(), c.frame.GetSize());
        // a small panel in the frame's bottom right corner, as a page lies in its sheet
        auto* panel = new wxPanel(frame, wxID_ANY, wxPoint(c.frame.width - 120, c.frame.height - 100), wxSize(100, 80));
        frame->Show();
        ASSERT_TRUE(pumpUntil([&] { return frame->IsShownOnScreen() && frame->GetScreenPosition() == c.frame.GetPosition(); }));
        panel->SetSize(c.frame.width - 120, c.frame.height - 100, 100, 80);
        {
            LayoutDialog dialog(true, panel);
            ASSERT_TRUE(dialog.CreateModeless());
            const wxRect placed(dialog.GetPosition(), dialog.GetSize());
            const wxPoint expected = c.expected == wxPoint(-1, -1) ? centreOf(frame->GetScreenRect()) : c.expected;
            if (c.stored) {
                EXPECT_EQ(placed.GetSize(), wxSize(420, 330));
            }
            EXPECT_LE(std::abs(centreOf(placed).x - expected.x), 1) << placed.x << "," << placed.y;
            EXPECT_LE(std::abs(centreOf(placed).y - expected.y), 1) << placed.x << "," << placed.y;
            EXPECT_TRUE(work.Contains(placed)) << placed.x << "," << placed.y;
            dialog.SetSavePlacement(false);
        }
        frame->Destroy();
        pumpFor(50);
    }
    storePlacement(0, 0, 0, 0);
}

// A page placed larger than its client area makes its shown window grow by the difference; a hidden
// window, or a page that is the window itself, keeps its size.
TEST(PlacedControls, OnlyAShownWindowGrowsForItsPage)
{
    const struct
    {
        const char* name;
        bool shown;
        bool pageIsTheWindow;
        bool grows;
    } rows[] = {
        { "shown", true, false, true },
        { "hidden", false, false, false },
        { "the window itself", true, true, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "grow", wxPoint(40, 40), wxSize(300, 200));
        auto* panel = new wxPanel(frame);
        if (row.shown) {
            frame->Show();
            ASSERT_TRUE(pumpUntil([&] { return frame->IsShownOnScreen(); }));
        }
        wxWindow* page = row.pageIsTheWindow ? static_cast<wxWindow*>(frame) : panel;
        const wxSize before = frame->GetSize();
        const wxSize client = page->GetClientSize();
        editor::GrowToPlacedSize(page, client + wxSize(30, 20));
        EXPECT_EQ(frame->GetSize(), row.grows ? before + wxSize(30, 20) : before);
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
}

// Growing for its page, a window that has a minimum size raises it by as much; one with only a
// minimum width keeps its minimum.
TEST(PlacedControls, AGrowingWindowRaisesItsMinimumSize)
{
    const struct
    {
        const char* name;
        wxSize minimum;
        wxSize after;
    } rows[] = {
        { "both set", wxSize(200, 150), wxSize(230, 170) },
        { "width only", wxSize(200, -1), wxSize(200, -1) },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "grow", wxPoint(40, 40), wxSize(300, 200));
        auto* panel = new wxPanel(frame);
        frame->SetMinSize(row.minimum);
        frame->Show();
        ASSERT_TRUE(pumpUntil([&] { return frame->IsShownOnScreen(); }));
        const wxSize before = frame->GetSize();
        editor::GrowToPlacedSize(panel, panel->GetClientSize() + wxSize(30, 20));
        EXPECT_EQ(frame->GetMinSize(), row.after);
        EXPECT_EQ(frame->GetSize(), before + wxSize(30, 20));
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
}

} // namespace

// Dialog units follow the dialog font: a quarter of its average letter width across, an eighth of its
// height down, never less than the units of the font the templates were drawn for.
TEST(DialogUnits, FollowTheDialogFont)
{
    struct Case
    {
        int letters, height;
        editor::DialogUnitBase base;
    };
    const Case cases[] = {
        { 52 * 6, 14, { 6, 14 } }, // the templates' own font
        { 52 * 8, 17, { 8, 17 } },
        { 52 * 8 - 26, 17, { 8, 17 } }, // 7.5 on average rounds up
        { 52 * 7, 16, { 7, 16 } },
        { 52 * 4, 10, { 6, 14 } }, // a small font keeps the templates' units
        { 0, 0, { 6, 14 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        const editor::DialogUnitBase base = editor::DialogUnitBaseOf(c.letters, c.height);
        EXPECT_EQ(base.x4, c.base.x4);
        EXPECT_EQ(base.y8, c.base.y8);
    }
    const editor::DialogUnitBase font = editor::DialogFontBase();
    EXPECT_EQ(editor::DialogSize(4, 8), wxSize(font.x4, font.y8));
    EXPECT_EQ(editor::DialogPoint(-4, -8), wxPoint(-font.x4, -font.y8));
    EXPECT_EQ(editor::DialogSize(400, 800), wxSize(100 * font.x4, 100 * font.y8));
    EXPECT_EQ(editor::DialogSize(0, 0), wxSize(0, 0));
}

// Dialog units become pixels rounded to the nearest, halves away from zero, in both directions.
TEST(DialogUnits, PixelsAreRoundedToTheNearest)
{
    const editor::DialogUnitBase font = editor::DialogFontBase();
    for (int units = -17; units <= 17; ++units) {
        SCOPED_TRACE(units);
        const wxSize size = editor::DialogSize(units, units);
        EXPECT_EQ(size.x, std::lround(units * font.x4 / 4.0));
        EXPECT_EQ(size.y, std::lround(units * font.y8 / 8.0));
        const wxPoint point = editor::DialogPoint(units, -units);
        EXPECT_EQ(point.x, size.x);
        EXPECT_EQ(point.y, -size.y);
    }
}

// The screen as the placements see it: the primary monitor first, its edges where the display's are.
TEST(ResizingDialog, TheScreenHasThePrimaryMonitorsEdges)
{
    const editor::SgbScreen screen = editor::CurrentScreen();
    ASSERT_EQ(screen.monitors.size(), static_cast<std::size_t>(wxDisplay::GetCount()));
    const wxRect area(wxPoint(0, 0), wxGetDisplaySize());
    const wxRect work = wxGetClientDisplayRect();
    const editor::SgbMonitor& first = screen.monitors.front();
    EXPECT_EQ(first.area.left, area.x);
    EXPECT_EQ(first.area.top, area.y);
    EXPECT_EQ(first.area.right - first.area.left, area.width);
    EXPECT_EQ(first.area.bottom - first.area.top, area.height);
    EXPECT_EQ(first.workArea.right - first.workArea.left, work.width);
    EXPECT_EQ(first.workArea.bottom - first.workArea.top, work.height);
    EXPECT_EQ(first.workArea.left, work.x);
    EXPECT_EQ(first.workArea.top, work.y);
}

// A page keeps its modified flag as given; any flag but 0 tells the framework that it changed.
// The size the placed controls need: their extent with the left and top margins repeated on the right
// and at the bottom; a window without controls needs none.
TEST(PlacedControls, ExtentWithTheMarginsOfTheFirstControl)
{
    struct Case
    {
        const char* name;
        std::vector<wxRect> controls;
        wxSize expected;
    };
    const Case cases[] = {
        { "none", {}, wxSize(0, 0) },
        { "one at the corner", { wxRect(0, 0, 50, 20) }, wxSize(50, 20) },
        { "one inset", { wxRect(10, 5, 40, 20) }, wxSize(60, 30) },
        { "two", { wxRect(60, 30, 20, 10), wxRect(10, 5, 40, 20) }, wxSize(90, 45) },
        { "one on the left edge", { wxRect(0, 8, 30, 12) }, wxSize(30, 28) },
        // a control on an edge keeps that margin 0 for the controls after it
        { "the first on the top edge", { wxRect(4, 0, 30, 12), wxRect(8, 20, 30, 12) }, wxSize(42, 32) },
        { "the first on the left edge", { wxRect(0, 4, 30, 12), wxRect(20, 8, 30, 12) }, wxSize(50, 24) },
    };
    wxFrame frame(nullptr, wxID_ANY, "placed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* page = new wxPanel(&frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
        for (const wxRect& r : c.controls)
            new wxButton(page, wxID_ANY, "x", r.GetPosition(), r.GetSize());
        EXPECT_EQ(editor::PlacedControlsSize(page), c.expected);
        page->Destroy();
    }
}

TEST(ResizingPage, AnyFlagButZeroMarksThePageChanged)
{
    editor::VResizingPropertyPage page(0, 0, 0, false);
    EXPECT_FALSE(page.IsPageModified());
    const struct {
        int flag;
        bool changed;
    } cases[] = { { 1, true }, { 0, false }, { 2, true }, { 0, false }, { -1, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        page.SetModified(c.flag);
        EXPECT_EQ(page.GetModifiedFlag(), c.flag);
        EXPECT_EQ(page.IsPageModified(), c.changed);
    }
}
