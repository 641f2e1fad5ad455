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

#include <X11/Xlib.h>

#include <dlfcn.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

/// The sizes the X server gives a top-level window's own area from the moment it maps: every
/// configure of it seen on a connection of its own, in order, a size repeated once.
class ServerSizes
{
public:
    explicit ServerSizes(wxTopLevelWindow* window)
        : display_(XOpenDisplay(nullptr))
        , top_(window)
    {
        watch();
    }
    ~ServerSizes()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    ServerSizes(const ServerSizes&) = delete;
    ServerSizes& operator=(const ServerSizes&) = delete;

    /// Starts watching once the window has its X window (at once when it has one already).
    void watch()
    {
        if (window_ || !display_)
            return;
        using GetWindow = void* (*)(void*);
        using GetXid = unsigned long (*)(void*);
        auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
        auto getXid = reinterpret_cast<GetXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
        void* gdk = getWindow && getXid ? getWindow(top_->GetHandle()) : nullptr;
        window_ = gdk ? getXid(gdk) : 0;
        if (!window_)
            return;
        XSelectInput(display_, window_, StructureNotifyMask);
        XWindowAttributes now;
        if (XGetWindowAttributes(display_, window_, &now)) {
            size_ = wxSize(now.width, now.height);
            mapped_ = now.map_state != IsUnmapped;
        }
        if (mapped_)
            sizes_.push_back(size_);
    }

    /// The sizes seen so far, as "WxH" joined with spaces.
    std::string seen()
    {
        if (!window_)
            return "not watched";
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.xany.window != window_)
                continue;
            if (event.type == ConfigureNotify)
                take(wxSize(event.xconfigure.width, event.xconfigure.height));
            else if (event.type == MapNotify && !mapped_) {
                mapped_ = true;
                sizes_.push_back(size_);
            }
        }
        std::string out;
        for (const wxSize& size : sizes_)
            out += (out.empty() ? "" : " ") + std::to_string(size.x) + "x" + std::to_string(size.y);
        return out;
    }

private:
    void take(const wxSize& size)
    {
        if (mapped_ && size != size_)
            sizes_.push_back(size);
        size_ = size;
    }

    Display* display_ = nullptr;
    wxTopLevelWindow* top_;
    Window window_ = 0;
    wxSize size_;
    bool mapped_ = false;
    std::vector<wxSize> sizes_;
};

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
// was made once the guess is set right before it shows: as the dialog base does, the outer size
// kept, at the outer size it was given, at the client size its sizer fits, or, brought back from a
// geometry text, at the client size kept there; a least size given then (a whole window's, as the
// outer size) holds with the real frame, not grown by the frame the guess left out. Set right by a
// centring, its client size stays. It shows at that size from the start: the server never gives it
// another.
TEST(WindowGeometryOnTheServer, ADialogSizedByAStaleGuessOfTheFrameShowsAsItWasMade)
{
    wxFrame* frame = mainLikeFrame("Qwil parent");
    vork::setOuterRect(frame, wxRect(60, 50, 800, 600));
    frame->Show();
    ASSERT_TRUE(settledOuter(frame));
    struct Case
    {
        const char* name;
        const char* text; // the geometry text it is brought back from (null: none; "": the case before's)
        wxSize least; // the whole window's least size, set before its size (none: -1)
        bool fitted; // sized by its sizer (a 330 x 210 panel) rather than to 500 x 400
        bool centred; // its guess set right by a centring, its client size kept (else as the dialog base does)
        bool client; // `shows` is its client size (else its outer size)
        const char* shows; // null: the client size of the case before
    };
    const Case cases[] = {
        { "outer size", nullptr, wxDefaultSize, false, false, false, "500x400" },
        { "client size from its text", "150,120,420,310,0,0,0", wxDefaultSize, false, false, true, "420x310" },
        { "outer size that is its least size", nullptr, wxSize(500, 400), false, false, false, "500x400" },
        // opened again as a dialog of a fixed least size is: made at that size, then brought back
        // from the text its last opening wrote
        { "that size again from its text", "", wxSize(500, 400), false, false, true, nullptr },
        // held to its least size, with the real frame
        { "client size from its text below its least size", "150,120,420,310,0,0,0", wxSize(500, 400), false, false,
            false, "500x400" },
        // its least size is the fitted client size with the guess's frame
        { "client size its sizer fits", nullptr, wxDefaultSize, true, false, true, "330x210" },
        { "that size again from its text, fitted", "", wxDefaultSize, true, false, true, "330x210" },
        { "size given, centred", nullptr, wxDefaultSize, false, true, true, "500x400" },
        { "client size its sizer fits, centred", nullptr, wxDefaultSize, true, true, true, "330x210" },
    };
    vork::String lastText;
    std::string lastClient;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new wxDialog(frame, wxID_ANY, std::string("Qwil stale ") + c.name, wxDefaultPosition,
            wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        dialog->m_decorSize = {}; // the stale guess: no frame
        if (c.least != wxDefaultSize)
            dialog->SetMinSize(c.least);
        if (c.fitted) {
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(new wxPanel(dialog, wxID_ANY, wxDefaultPosition, wxSize(330, 210)), 1, wxEXPAND);
            dialog->SetSizerAndFit(sizer);
        } else if (!c.text || !*c.text) {
            dialog->SetSize(wxSize(500, 400));
        }
        if (c.text)
            vork::restoreWindowGeometry(dialog, *c.text ? vork::String(c.text) : lastText);
        if (c.centred)
            vork::centreOuterOn(dialog, frame);
        else
            vork::trustRealFrame(dialog, vork::KeptSize::Outer);
        const vork::FrameEdges before = vork::frameEdges(dialog);
        // watched from the realizing under a manager, else from the showing
        ServerSizes sizes(dialog);
        dialog->Show();
        sizes.watch();
        const std::optional<wxRect> shown = settledOuter(dialog);
        ASSERT_TRUE(shown);
        const std::optional<XWindow> seen = onServer(dialog);
        ASSERT_TRUE(seen);
        // the frame's edges were known before the dialog first showed, as the manager then framed it
        EXPECT_EQ(before.left, seen->frameLeft);
        EXPECT_EQ(before.right, seen->frameRight);
        EXPECT_EQ(before.top, seen->frameTop);
        EXPECT_EQ(before.bottom, seen->frameBottom);
        const std::string client = std::to_string(seen->width) + "x" + std::to_string(seen->height);
        const std::string outer = std::to_string(shown->width) + "x" + std::to_string(shown->height);
        EXPECT_EQ(c.client ? client : outer, c.shows ? std::string(c.shows) : lastClient)
            << "outer " << outer << ", client " << client;
        EXPECT_EQ(sizes.seen(), client) << "the sizes the server gave it";
        lastText = vork::windowGeometryText(dialog);
        lastClient = client;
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

// Each call about a window's frame given no window does nothing and answers an empty rectangle or
// no frame.
TEST(WindowGeometryOnTheServer, CallsWithoutAWindowDoNothing)
{
    const struct
    {
        const char* name;
        std::function<void()> call;
    } calls[] = {
        { "trustRealFrame, outer size", [] { vork::trustRealFrame(nullptr, vork::KeptSize::Outer); } },
        { "trustRealFrame, client size", [] { vork::trustRealFrame(nullptr, vork::KeptSize::Client); } },
        { "setClientSizeByRealFrame", [] { vork::setClientSizeByRealFrame(nullptr, wxSize(300, 200)); } },
        { "setOuterRect", [] { vork::setOuterRect(nullptr, wxRect(10, 20, 300, 200)); } },
        { "setOuterSize", [] { vork::setOuterSize(nullptr, wxSize(300, 200)); } },
        { "moveOuter", [] { vork::moveOuter(nullptr, wxPoint(10, 20)); } },
        { "centreOuterOn", [] { vork::centreOuterOn(nullptr, nullptr); } },
        { "outerRect", [] { EXPECT_EQ(vork::outerRect(nullptr), wxRect()); } },
        { "frameEdges", [] { EXPECT_EQ(vork::frameEdges(nullptr), vork::FrameEdges()); } },
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        c.call();
    }
}

} // namespace
