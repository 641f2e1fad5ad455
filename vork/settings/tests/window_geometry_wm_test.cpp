// Window geometry against what the X server shows, with or without a window manager (the tests run
// both ways, see testing/with_display.sh): a window put at an outer rectangle shows there, the
// first window of the process too (before the toolkit has learnt the manager's frame) and whatever
// the toolkit reports meanwhile; its geometry text names the frame's corner the server has; a dialog
// centred on a frame is centred with both frames counted; a dialog's text brings it back.
#include "vork/settings/gui/window_frame.h"
#include "vork/settings/gui/window_geometry.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"
#include "vork/base/string.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

using qor::testing::XWindow;

std::optional<XWindow> onServer(const std::string& title)
{
    for (const XWindow& w : qor::testing::sharedXSession().windowsOf(getpid()))
        if (w.title == title)
            return w;
    return std::nullopt;
}

std::optional<XWindow> onServer(const wxTopLevelWindow* window)
{
    return onServer(window->GetTitle().ToStdString());
}

/// Destroys the window and waits until the server no longer shows it.
void destroy(wxTopLevelWindow* window)
{
    const std::string title = window->GetTitle().ToStdString();
    window->Destroy();
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !onServer(title); }, 20000)) << title << " stays";
}

/// The outer rectangle the server shows, once the window shows (framed, under a manager).
std::optional<wxRect> shownOuter(const wxTopLevelWindow* window)
{
    std::optional<XWindow> seen;
    if (!qor::testing::pumpUntil([&] { return (seen = onServer(window)).has_value(); }, 20000))
        return std::nullopt;
    return wxRect(seen->outerX(), seen->outerY(), seen->outerWidth(), seen->outerHeight());
}

/// The same once it has stopped changing (the toolkit sizes a window again once it knows its frame).
std::optional<wxRect> settledOuter(const wxTopLevelWindow* window)
{
    std::optional<wxRect> last = shownOuter(window);
    int same = 0;
    qor::testing::pumpUntil(
        [&] {
            const std::optional<wxRect> now = shownOuter(window);
            same = now == last ? same + 1 : 0;
            last = now;
            return same >= 10;
        },
        20000);
    return last;
}

std::string text(const wxRect& r)
{
    std::ostringstream out;
    out << r.x << "," << r.y << " " << r.width << "x" << r.height;
    return out.str();
}

/// The rectangle of a geometry text ("x,y,width,height,...").
wxRect rectOf(const vork::String& geometry)
{
    std::istringstream in(vork::toUtf8(geometry));
    wxRect r;
    char comma = 0;
    in >> r.x >> comma >> r.y >> comma >> r.width >> comma >> r.height;
    return r;
}

/// A frame with what a program's main window has: a tool bar, a notebook with a page, a status bar.
wxFrame* mainLikeFrame(const char* title)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, title);
    wxToolBar* tools = frame->CreateToolBar();
    tools->AddTool(wxID_OPEN, "Open", wxBitmap(16, 16));
    tools->Realize();
    auto* book = new wxNotebook(frame, wxID_ANY);
    book->AddPage(new wxPanel(book), "Zeta");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(book, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->CreateStatusBar();
    return frame;
}

// Two frames in turn, each put at its outer rectangle before it shows: the first is the process's
// first framed window (the toolkit does not know the manager's frame yet), the second comes after
// it. Each shows at that rectangle from its first appearance on, its geometry text names the
// rectangle the server shows at any moment, and none makes the toolkit complain.
TEST(WindowGeometryOnTheServer, AFramePutAtItsOuterRectangleShowsThereFromTheStart)
{
    const wxRect places[] = { wxRect(100, 80, 600, 400), wxRect(230, 140, 520, 380) };
    for (const wxRect& place : places) {
        SCOPED_TRACE(text(place));
        wxFrame* frame = mainLikeFrame(("Qwil frame " + text(place)).c_str());
        vork::setOuterRect(frame, place);
        frame->Show();
        const std::optional<wxRect> first = shownOuter(frame);
        ASSERT_TRUE(first);
        // from its first appearance on, and in the text read at once (the toolkit's own record of
        // the place may still hold a guess then)
        EXPECT_EQ(first->GetPosition(), place.GetPosition()) << "first shown at " << text(*first);
        EXPECT_EQ(rectOf(vork::windowGeometryText(frame)).GetPosition(), place.GetPosition());
        const std::optional<wxRect> settled = settledOuter(frame);
        ASSERT_TRUE(settled);
        EXPECT_EQ(text(*settled), text(place));
        EXPECT_EQ(text(rectOf(vork::windowGeometryText(frame))), text(place));
        destroy(frame);
    }
}

// The guess of the frame the toolkit holds for a window (all 0 before the manager has named one).
vork::FrameEdges toolkitGuess(const wxTopLevelWindow* window)
{
    const auto& guess = window->m_decorSize;
    return vork::FrameEdges { guess.left, guess.right, guess.top, guess.bottom };
}

// Windows put while hidden and shown only after the loop has run on (a main window an automation
// client shows later, a dialog kept hidden): the manager's answer about the frame comes in while
// they are hidden. Each still shows at its outer rectangle and its size from its first appearance
// on, laid out at that size, without a toolkit complaint.
TEST(WindowGeometryOnTheServer, AWindowShownLongAfterItWasPutShowsThereFromTheStart)
{
    struct Case
    {
        const char* name;
        bool dialog;
        wxRect place;
    };
    const Case cases[] = {
        { "the first frame", false, wxRect(120, 90, 640, 420) },
        { "a later frame", false, wxRect(200, 130, 560, 400) },
        { "a dialog", true, wxRect(260, 170, 430, 320) },
    };
    wxFrame* owner = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string title = std::string("Qwil late ") + c.name;
        wxTopLevelWindow* window = nullptr;
        wxWindow* inside = nullptr;
        if (c.dialog) {
            auto* dialog = new wxDialog(owner, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
            auto* book = new wxNotebook(dialog, wxID_ANY);
            book->AddPage(new wxPanel(book), "Zeta");
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(book, 1, wxEXPAND);
            dialog->SetSizer(sizer);
            window = dialog;
            inside = book;
        } else {
            wxFrame* frame = mainLikeFrame(title.c_str());
            window = frame;
            for (wxWindow* child : frame->GetChildren())
                if (dynamic_cast<wxNotebook*>(child))
                    inside = child;
        }
        vork::setOuterRect(window, c.place);
        // the loop runs on with the window hidden until the toolkit has taken in what the manager
        // said about the frame
        const vork::FrameEdges real = vork::frameEdges(window);
        int idle = 0;
        qor::testing::pumpUntil(
            [&] {
                idle = toolkitGuess(window) == real && !wxTheApp->Pending() ? idle + 1 : 0;
                return idle >= 5;
            },
            20000);
        EXPECT_EQ(toolkitGuess(window), real);
        window->Show();
        const std::optional<wxRect> first = shownOuter(window);
        ASSERT_TRUE(first);
        EXPECT_EQ(text(*first), text(c.place)) << "first shown";
        const std::optional<wxRect> settled = settledOuter(window);
        ASSERT_TRUE(settled);
        EXPECT_EQ(text(*settled), text(c.place));
        // laid out at the size it shows at: the notebook spans the window's own area
        const std::optional<XWindow> seen = onServer(window);
        ASSERT_TRUE(seen);
        // and so it is known to the program: its place with the frame, the frame's edges
        EXPECT_EQ(text(vork::outerRect(window)), text(c.place));
        EXPECT_EQ(vork::frameEdges(window),
            (vork::FrameEdges { seen->frameLeft, seen->frameRight, seen->frameTop, seen->frameBottom }));
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return inside->GetSize().x == seen->width; }, 20000))
            << "notebook " << inside->GetSize().x << " wide in " << seen->width;
        if (c.dialog) {
            destroy(window);
            destroy(owner);
        } else if (!owner) {
            owner = static_cast<wxFrame*>(window);
        } else {
            destroy(window);
        }
    }
}

// A dialog centred on a frame is centred with both frames counted, at its first opening and at a
// second one brought back from the first's geometry text, at the client size it had.
TEST(WindowGeometryOnTheServer, ADialogOpensCentredAndComesBackFromItsText)
{
    wxFrame* frame = mainLikeFrame("Qwil owner");
    vork::setOuterRect(frame, wxRect(90, 70, 760, 560));
    frame->Show();
    const std::optional<wxRect> owner = settledOuter(frame);
    ASSERT_TRUE(owner);
    vork::String kept;
    std::optional<wxSize> firstClient;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        auto* dialog = new wxDialog(frame, wxID_ANY, "Qwil dialog", wxDefaultPosition, wxDefaultSize,
            wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        dialog->SetSize(wxSize(400, 300));
        if (opening == 1) {
            vork::centreOuterOn(dialog, frame);
        } else {
            vork::restoreWindowGeometry(dialog, kept);
        }
        dialog->Show();
        const std::optional<wxRect> shown = settledOuter(dialog);
        ASSERT_TRUE(shown);
        const std::optional<XWindow> seen = onServer(dialog);
        ASSERT_TRUE(seen);
        const wxSize client(seen->width, seen->height);
        if (!firstClient)
            firstClient = client;
        EXPECT_EQ(client, *firstClient) << "the client size of the first opening";
        EXPECT_NEAR(shown->x + shown->width / 2, owner->x + owner->width / 2, 1) << text(*shown) << " over " << text(*owner);
        EXPECT_NEAR(shown->y + shown->height / 2, owner->y + owner->height / 2, 1) << text(*shown) << " over " << text(*owner);
        kept = vork::windowGeometryText(dialog);
        EXPECT_EQ(text(rectOf(kept)), text(wxRect(shown->GetPosition(), client)));
        destroy(dialog);
    }
    destroy(frame);
}

// The toolkit carries its guess of the manager's frame from window to window and can take a frame
// of none from a window the manager has withdrawn. A dialog sized while the guess is off shows as it
// was made once the guess is set right before it shows: at the outer size it was given, or, brought
// back from a geometry text, at the client size kept there (also when the outer size is then kept as
// the dialog base does when it shows).
TEST(WindowGeometryOnTheServer, ADialogSizedByAStaleGuessOfTheFrameShowsAsItWasMade)
{
    wxFrame* frame = mainLikeFrame("Qwil parent");
    vork::setOuterRect(frame, wxRect(60, 50, 800, 600));
    frame->Show();
    ASSERT_TRUE(settledOuter(frame));
    struct Case
    {
        const char* name;
        bool fromText;
    };
    for (const Case& c : { Case { "outer size", false }, Case { "client size from its text", true } }) {
        SCOPED_TRACE(c.name);
        auto* dialog = new wxDialog(frame, wxID_ANY, std::string("Qwil stale ") + c.name, wxDefaultPosition,
            wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        dialog->m_decorSize = {}; // the stale guess: no frame
        if (c.fromText)
            vork::restoreWindowGeometry(dialog, "150,120,420,310,0,0,0");
        else
            dialog->SetSize(wxSize(500, 400));
        vork::trustRealFrame(dialog, vork::KeptSize::Outer);
        const vork::FrameEdges before = vork::frameEdges(dialog);
        dialog->Show();
        const std::optional<wxRect> shown = settledOuter(dialog);
        ASSERT_TRUE(shown);
        const std::optional<XWindow> seen = onServer(dialog);
        ASSERT_TRUE(seen);
        // the frame's edges were known before the dialog first showed, as the manager then framed it
        EXPECT_EQ(before.left, seen->frameLeft);
        EXPECT_EQ(before.right, seen->frameRight);
        EXPECT_EQ(before.top, seen->frameTop);
        EXPECT_EQ(before.bottom, seen->frameBottom);
        if (c.fromText)
            EXPECT_EQ(text(wxRect(0, 0, seen->width, seen->height)), "0,0 420x310") << "outer " << text(*shown);
        else
            EXPECT_EQ(text(wxRect(wxPoint(), shown->GetSize())), "0,0 500x400") << "client " << seen->width << "x" << seen->height;
        destroy(dialog);
    }
    destroy(frame);
}

// A dialog centred on a part of a window (a panel, not a top-level window) is centred on that part;
// where that would take it past the work area's bottom it stands on the bottom edge, whole.
TEST(WindowGeometryOnTheServer, ADialogCentredOnAPanelIsCentredThereAndKeptOnTheScreen)
{
    const wxRect area = vork::workAreaFor(wxRect(0, 0, 1, 1));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Qwil panels");
    // two panels: the frame lets each stand where it is put
    auto* middle = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 120));
    auto* low = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 40));
    vork::setOuterRect(frame, area);
    frame->Show();
    ASSERT_TRUE(settledOuter(frame));
    const wxSize client = frame->GetClientSize();
    middle->SetPosition(wxPoint(client.x / 2 - 150, client.y / 3));
    low->SetPosition(wxPoint(client.x / 2 - 150, client.y - 40));
    struct Case
    {
        const char* name;
        wxPanel* over;
        bool atTheBottom;
    };
    for (const Case& c : { Case { "a panel in the middle", middle, false }, Case { "a panel at the bottom", low, true } }) {
        SCOPED_TRACE(c.name);
        auto* dialog = new wxDialog(frame, wxID_ANY, std::string("Qwil over ") + c.name, wxDefaultPosition,
            wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
        dialog->SetSize(wxSize(360, 260));
        vork::centreOuterOn(dialog, c.over);
        dialog->Show();
        const std::optional<wxRect> shown = settledOuter(dialog);
        ASSERT_TRUE(shown);
        const wxRect under = c.over->GetScreenRect();
        EXPECT_NEAR(shown->x + shown->width / 2, under.x + under.width / 2, 1) << text(*shown) << " over " << text(under);
        if (c.atTheBottom)
            EXPECT_EQ(shown->GetBottom(), area.GetBottom()) << text(*shown) << " on " << text(area);
        else
            EXPECT_NEAR(shown->y + shown->height / 2, under.y + under.height / 2, 1) << text(*shown) << " over " << text(under);
        destroy(dialog);
    }
    destroy(frame);
}

} // namespace
