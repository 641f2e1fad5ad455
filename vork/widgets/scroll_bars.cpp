// Themed scroll bars: geometry, painting and mouse handling.
#include "vork/widgets/scroll_bars.h"

#include "vork/base/exception.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/panel.h"

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdint>

namespace vork::gui::wx {

// Draws two scroll bars inside a window's client area and turns mouse input on them into scroll
// events. A hook pushed onto the window sees the mouse first and hands it to onMouse(), which
// starts a thumb drag or a click; both end in changePosition(), which stores the position and
// sends a track event. Bar derives its areas from its rectangle, limits, page and position, so
// layout() must run when the client size or a bar's visibility changes. captured_ holds the
// orientation of the bar that has the mouse, 0 for none, until endCapture() clears it and sends
// the release event.
ScrollTimer::ScrollTimer(std::function<void()> action)
    : action_(std::move(action))
{
}

void ScrollTimer::Notify()
{
    // An empty action gives a named error here instead of std::bad_function_call.
    if (!action_)
        throw InternalException("ScrollTimer: no action");
    action_();
}

// ---- geometry

namespace {
using Wide = std::int64_t;
}

int ScrollBarPainter::Bar::thickness() const
{
    return vertical() ? rect.width : rect.height;
}

int ScrollBarPainter::Bar::length() const
{
    return vertical() ? rect.height : rect.width;
}

bool ScrollBarPainter::Bar::shown() const
{
    // With limits 0 to 99, a page of 99 still shows the bar and a page of 100 hides it.
    return maximum != minimum && maximum >= page;
}

wxRect ScrollBarPainter::Bar::along(int start, int size) const
{
    if (vertical())
        return wxRect(rect.x, rect.y + start, rect.width, size);
    return wxRect(rect.x + start, rect.y, size, rect.height);
}

wxRect ScrollBarPainter::Bar::firstArrow() const
{
    return along(0, thickness());
}

wxRect ScrollBarPainter::Bar::secondArrow() const
{
    return along(length() - thickness(), thickness());
}

wxRect ScrollBarPainter::Bar::track() const
{
    int t = thickness(), len = length();
    // A bar too short for two arrows and a square of track gets a small centred track: thickness
    // 15 and length 40 give start 12 and size 16. At length 100 the track starts at 15 and is 70
    // long.
    if (len < 3 * t) {
        int size = std::min(len, t);
        return along((len - size) / 2, size + 1);
    }
    return along(t, len - 2 * t);
}

int ScrollBarPainter::Bar::range() const
{
    // Both limits count, so 0 to 99 is 100. The result is at least 1, which keeps the divisions by
    // range() valid.
    return maximum <= minimum ? 1 : maximum - minimum + 1;
}

int ScrollBarPainter::Bar::trackLength() const
{
    wxRect t = track();
    return vertical() ? t.height : t.width;
}

// A track of 70, a page of 25 and a range of 100 give 17; a page of 5 would give 3 and is raised
// to 7 at thickness 15. The product is taken in 64 bits because it can exceed an int.
int ScrollBarPainter::Bar::thumbLength() const
{
    // at least half the thickness across either kind of bar
    return std::max(int(Wide(trackLength()) * page / range()), thickness() / 2);
}

int ScrollBarPainter::Bar::thumbOffset() const
{
    // While dragged, the thumb follows the pointer's pixel instead of jumping from position to
    // position.
    if (pressed)
        return dragOffset;
    Wide spare = Wide(range()) - page;
    if (spare < 1)
        return 0;
    // Position 30 with range 100, page 25, track 70 and thumb 17 gives 30 * 53 / 75 = 21; position
    // 75 gives 53, where the thumb touches the track's end.
    return int((Wide(position) - minimum) * (trackLength() - thumbLength()) / spare);
}

wxRect ScrollBarPainter::Bar::thumb() const
{
    wxRect t = track();
    // The track is in window coordinates while along() counts from the bar's start, so the bar's
    // origin is taken off first.
    int start = (vertical() ? t.y - rect.y : t.x - rect.x) + thumbOffset();
    return along(start, thumbLength());
}

wxRect ScrollBarPainter::Bar::pageUpArea() const
{
    wxRect t = track();
    int trackStart = vertical() ? t.y - rect.y : t.x - rect.x;
    // The extra pixel overlaps the thumb's first one, as pageDownArea() overlaps its last, so no
    // gap is left between the areas.
    return along(trackStart, thumbOffset() + 1);
}

wxRect ScrollBarPainter::Bar::pageDownArea() const
{
    wxRect t = track();
    int trackStart = vertical() ? t.y - rect.y : t.x - rect.x;
    int from = trackStart + thumbOffset() + thumbLength() - 1;
    return along(from, trackStart + trackLength() - from);
}

int ScrollBarPainter::Bar::pixelOfPosition(int p) const
{
    Wide spare = Wide(range()) - page;
    if (spare <= 0)
        return 0;
    Wide len = trackLength();
    return int((Wide(p) - minimum) * (len - Wide(page) * len / range()) / spare);
}

int ScrollBarPainter::Bar::positionOfPixel(int pixel) const
{
    Wide len = trackLength();
    // This is the free travel, 70 - 17 = 53 in the example above; pixel 26 then maps to 26 * 75 /
    // 53 = 36. Without any travel there is nothing to divide by.
    Wide span = len - Wide(page) * len / range();
    if (span <= 0)
        return 0;
    return int(Wide(pixel) * (Wide(range()) - page) / span + minimum);
}

// ---- palette

ScrollBarPainter::Palette ScrollBarPainter::makePalette(int themeMode)
{
    // paintBar() uses the slots as 0 track, 1 idle thumb, 2 hovered thumb, 3 dragged thumb, 4
    // arrow and 5 hovered arrow.
    Palette p;
    if (themeMode == 1) {
        p = { wxColour(62, 62, 66), wxColour(104, 104, 104), wxColour(158, 158, 158), wxColour(239, 235, 239),
            wxColour(), wxColour(28, 151, 234) };
    } else {
        auto system = [](int index) {
            wxColour c = SmartColour(index).colour();
            return wxColour(c.Red(), c.Green(), c.Blue());
        };
        p = { system(16), system(15), system(20), system(20), wxColour(), system(13) };
    }
    // Both branches leave slot 4 empty; idle arrows share the hovered thumb's colour.
    p[4] = p[2];
    return p;
}

const ScrollBarPainter::Palette& ScrollBarPainter::palette()
{
    // Built on first use and then kept, so a later theme or colour change does not reach it.
    static const Palette kept = makePalette(themeMode());
    return kept;
}

// ---- the window's events

/// Sees the window's mouse events before the window does.
class ScrollBarPainter::Hook : public wxEvtHandler
{
public:
    explicit Hook(ScrollBarPainter& painter)
        : painter_(painter)
    {
        for (wxEventType t :
            { wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_LEAVE_WINDOW })
            Bind(static_cast<wxEventTypeTag<wxMouseEvent>>(t), &Hook::onMouse, this);
        // wxWidgets expects a window that captures the mouse to handle its loss; the drag or
        // repeat ends here as on a button release.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { painter_.endCapture(); });
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            // Skip() lets the window handle its own resizing as well.
            e.Skip();
            painter_.layout();
            painter_.window_->Refresh();
        });
    }

private:
    void onMouse(wxMouseEvent& e)
    {
        if (!painter_.onMouse(e.GetEventType(), e.GetPosition()))
            e.Skip();
    }
    ScrollBarPainter& painter_;
};

ScrollBarPainter::ScrollBarPainter(wxWindow* window)
    : window_(window)
    , hook_(std::make_unique<Hook>(*this))
{
    vertical_.orientation = wxVERTICAL;
    horizontal_.orientation = wxHORIZONTAL;
    layout();
    // Pushed last, so the first event meets bars that are already laid out. hook_ keeps ownership
    // of the handler.
    window_->PushEventHandler(hook_.get());
}

ScrollBarPainter::~ScrollBarPainter()
{
    // The timer goes first because its action uses this painter. The window must still be alive
    // here, and the hook has to leave its handler chain before hook_ frees it.
    repeatTimer_.reset();
    if (window_->HasCapture())
        window_->ReleaseMouse();
    window_->RemoveEventHandler(hook_.get());
}

ScrollBarPainter::Bar& ScrollBarPainter::barOf(int orientation)
{
    return orientation == wxHORIZONTAL ? horizontal_ : vertical_;
}

const ScrollBarPainter::Bar& ScrollBarPainter::bar(int orientation) const
{
    return orientation == wxHORIZONTAL ? horizontal_ : vertical_;
}

void ScrollBarPainter::setScrollbar(int orientation, int position, int page, int range)
{
    Bar& b = barOf(orientation);
    b.minimum = 0;
    b.maximum = range - 1;
    b.page = page;
    // std::clamp needs an upper bound no lower than the lower one, which the inner max ensures. No
    // scroll event is sent, so a scroll handler may call this.
    b.position = std::clamp(position, b.minimum, std::max(b.minimum, b.lastPosition()));
    layout();
    window_->Refresh();
}

void ScrollBarPainter::setScrollPos(int orientation, int position)
{
    Bar& b = barOf(orientation);
    b.position = std::clamp(position, b.minimum, std::max(b.minimum, b.lastPosition()));
    repaint();
}

int ScrollBarPainter::scrollPos(int orientation) const
{
    return bar(orientation).position;
}

void ScrollBarPainter::layout()
{
    wxSize client = window_->GetClientSize();
    int thickness = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, window_);
    // GetMetric() returns -1 for a metric the platform does not know.
    if (thickness <= 0)
        thickness = 15;
    // When both bars show, each gives up the corner: a 200x100 client and thickness 15 leave the
    // vertical bar 85 long and the horizontal one 185.
    bool v = vertical_.shown(), h = horizontal_.shown();
    vertical_.rect = wxRect(client.x - thickness, 0, thickness, client.y - (h ? thickness : 0));
    horizontal_.rect = wxRect(0, client.y - thickness, client.x - (v ? thickness : 0), thickness);
}

wxRect ScrollBarPainter::contentRect() const
{
    wxSize client = window_->GetClientSize();
    wxRect r(0, 0, client.x, client.y);
    if (vertical_.shown())
        r.width = std::max(0, r.width - vertical_.rect.width);
    if (horizontal_.shown())
        r.height = std::max(0, r.height - horizontal_.rect.height);
    return r;
}

void ScrollBarPainter::repaint()
{
    for (const Bar* b : { &vertical_, &horizontal_ })
        if (b->shown())
            window_->RefreshRect(b->rect, false);
    // The corner belongs to neither bar's rectangle and needs its own refresh.
    if (vertical_.shown() && horizontal_.shown())
        window_->RefreshRect(
            wxRect(vertical_.rect.x, horizontal_.rect.y, vertical_.rect.width, horizontal_.rect.height),
            false);
}

// ---- painting

void ScrollBarPainter::paint(wxDC& dc)
{
    paintBars(dc, window_->ScreenToClient(wxGetMousePosition()), palette());
}

void ScrollBarPainter::paintBars(wxDC& dc, const wxPoint& mouse, const Palette& colours)
{
    bool v = vertical_.shown(), h = horizontal_.shown();
    if (!v && !h)
        return;
    // Set before drawing, since thumbOffset() depends on it.
    vertical_.pressed = dragging_ && captured_ == wxVERTICAL;
    horizontal_.pressed = dragging_ && captured_ == wxHORIZONTAL;
    wxPen pen = dc.GetPen();
    wxBrush brush = dc.GetBrush();
    if (v)
        paintBar(dc, vertical_, mouse, colours);
    if (h)
        paintBar(dc, horizontal_, mouse, colours);
    if (v && h) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colours[0]));
        dc.DrawRectangle(vertical_.rect.x, horizontal_.rect.y, vertical_.rect.width, horizontal_.rect.height);
    }
    dc.SetPen(pen);
    dc.SetBrush(brush);
}

namespace {
const char* const arrowPaths[2][2] = {
    { "m 11,3 -5,5 5,5 z", "m 5,3 5,5 -5,5 z" }, // left, right
    { "m 3,11 5,-5 5,5 z", "m 3,5 5,5 5,-5 z" }, // up, down
};

/// A glyph centred in its square, clipped to it.
void drawArrow(
    wxDC& dc, const wxRect& square, const char* path, const wxColour& colour, const wxWindow* window)
{
    wxBitmap glyph = iconFromSvgPath(path, colour).bitmapForWindow(window);
    if (!glyph.IsOk())
        return;
    wxDCClipper clip(dc, square);
    dc.DrawBitmap(glyph, square.x + (square.width - glyph.GetWidth()) / 2,
        square.y + (square.height - glyph.GetHeight()) / 2, true);
}
} // namespace

void ScrollBarPainter::paintBar(wxDC& dc, const Bar& bar, const wxPoint& mouse, const Palette& colours)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colours[0]));
    dc.DrawRectangle(bar.rect);
    wxRect track = bar.track();
    int t = bar.thickness();
    if (track.width > 0 && track.height > 0 && bar.length() >= t) {
        const auto& paths = arrowPaths[bar.vertical() ? 1 : 0];
        wxRect first = bar.firstArrow(), second = bar.secondArrow();
        drawArrow(dc, first, paths[0], colours[first.Contains(mouse) ? 5 : 4], window_);
        drawArrow(dc, second, paths[1], colours[second.Contains(mouse) ? 5 : 4], window_);
    }
    wxRect thumb = bar.thumb();
    // Trims both long sides of the thumb: thickness 15 takes 3 from each and leaves 9. The hover
    // test uses this slimmer shape, while a press uses the full one.
    int narrow = t / 5;
    if (bar.vertical())
        thumb.Deflate(narrow, 0);
    else
        thumb.Deflate(0, narrow);
    int colour = bar.pressed ? 3 : thumb.Contains(mouse) ? 2 : 1;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colours[std::size_t(colour)]));
    dc.DrawRectangle(thumb);
}

// ---- mouse

bool ScrollBarPainter::overBars(const wxPoint& client) const
{
    return (vertical_.shown() && vertical_.rect.Contains(client))
        || (horizontal_.shown() && horizontal_.rect.Contains(client));
}

bool ScrollBarPainter::onMouse(int type, const wxPoint& client)
{
    Bar* hit = nullptr;
    for (Bar* b : { &vertical_, &horizontal_ })
        if (b->shown() && b->rect.Contains(client))
            hit = b;

    if (type == wxEVT_LEFT_DOWN) {
        if (!hit)
            return false;
        captured_ = hit->orientation;
        // Capture keeps motion and the button release coming when the pointer leaves the window.
        if (!window_->HasCapture())
            window_->CaptureMouse();
        if (hit->thumb().Contains(client)) {
            dragging_ = true;
            wxPoint screen = window_->ClientToScreen(client);
            dragStartCoordinate_ = hit->vertical() ? screen.y : screen.x;
            dragStartPosition_ = hit->position;
            // The offset must be in place before pressed is set, because thumbOffset() returns it
            // from then on.
            hit->dragOffset = hit->pixelOfPosition(hit->position);
            hit->pressed = true;
        } else {
            processClick(*hit, client);
        }
        repaint();
        return true;
    }
    // The second press of a fast pair arrives as a double click; handled as a click, it still
    // scrolls a step.
    if (type == wxEVT_LEFT_DCLICK) {
        if (!hit)
            return false;
        processClick(*hit, client);
        repaint();
        return true;
    }
    if (type == wxEVT_LEFT_UP) {
        // Comes before the captured_ test because a double click can start the repeat without
        // capturing the mouse.
        repeatTimer_.reset();
        if (!captured_)
            return false;
        endCapture();
        repaint();
        return true;
    }
    if (type == wxEVT_MOTION) {
        if (captured_) {
            if (dragging_)
                drag(window_->ClientToScreen(client));
            return true;
        }
        bool over = hit != nullptr;
        // hovering_ allows one more repaint after the pointer has left, which removes the hover
        // colours.
        if (over || hovering_)
            repaint(); // hover colours
        hovering_ = over;
        return over;
    }
    if (type == wxEVT_LEAVE_WINDOW && hovering_ && !captured_) {
        hovering_ = false;
        repaint();
    }
    return false;
}

void ScrollBarPainter::processClick(Bar& bar, const wxPoint& client)
{
    wxRect area;
    int position = bar.position;
    // The arrows are tested first, since on a short bar they overlap the track. Paging up from
    // position 30 by 25 gives 5, then 0.
    if (bar.firstArrow().Contains(client)) {
        area = bar.firstArrow();
        position = std::max(bar.minimum, position - 1);
    } else if (bar.secondArrow().Contains(client)) {
        area = bar.secondArrow();
        position = std::min(bar.lastPosition(), position + 1);
    } else if (bar.pageUpArea().Contains(client)) {
        area = bar.pageUpArea();
        position = std::max(bar.minimum, position - bar.page);
    } else if (bar.pageDownArea().Contains(client)) {
        area = bar.pageDownArea();
        position = std::min(bar.lastPosition(), position + bar.page);
    } else {
        return;
    }
    // Timer ticks come through here too; replacing the timer then would destroy the one whose
    // action is still running.
    if (!repeatTimer_ && area.width > 0 && area.height > 0)
        startRepeat(bar.orientation, area);
    if (position != bar.position)
        changePosition(bar, position);
}

void ScrollBarPainter::startRepeat(int orientation, const wxRect& area)
{
    // The weak reference turns null when the window is destroyed, so a late tick does nothing.
    wxWeakRef<wxWindow> window(window_);
    repeatTimer_ = std::make_unique<ScrollTimer>([this, window, orientation, area] {
        if (!window)
            return;
        wxPoint client = window->ScreenToClient(wxGetMousePosition());
        // Moving out of the area pressed first only pauses the repeat; it resumes when the pointer
        // returns.
        if (area.Contains(client))
            processClick(barOf(orientation), client);
    });
    repeatTimer_->Start(100);
}

void ScrollBarPainter::drag(const wxPoint& screen)
{
    Bar& b = barOf(captured_);
    int coordinate = b.vertical() ? screen.y : screen.x;
    // Measured from the press, not from the last motion, so rounding does not add up. A start
    // pixel of 21 and a move of 10 give 31, which is position 43 in the example above.
    int offset = b.pixelOfPosition(dragStartPosition_) + (coordinate - dragStartCoordinate_);
    offset = std::clamp(offset, 0, std::max(0, b.pixelOfPosition(b.lastPosition())));
    b.dragOffset = offset;
    int position = b.positionOfPixel(offset);
    // Several pixels can share one position; the thumb still moves, but no scroll event is sent.
    if (position != b.position)
        changePosition(b, position);
    else
        repaint();
}

void ScrollBarPainter::changePosition(Bar& bar, int position)
{
    // Stored before the event goes out, so a handler that calls scrollPos() gets the new value.
    bar.position = position;
    repaint();
    sendScroll(bar, false);
}

void ScrollBarPainter::sendScroll(const Bar& bar, bool release)
{
    wxScrollWinEvent event(
        release ? wxEVT_SCROLLWIN_THUMBRELEASE : wxEVT_SCROLLWIN_THUMBTRACK, bar.position, bar.orientation);
    event.SetEventObject(window_);
    window_->GetEventHandler()->ProcessEvent(event);
}

void ScrollBarPainter::endCapture()
{
    repeatTimer_.reset();
    // Kept aside because the state is cleared before the release event; its handler then finds the
    // drag finished. Without a captured bar no event is sent.
    int orientation = captured_;
    captured_ = 0;
    dragging_ = false;
    vertical_.dragOffset = horizontal_.dragOffset = -1;
    vertical_.pressed = horizontal_.pressed = false;
    if (window_->HasCapture())
        window_->ReleaseMouse();
    if (orientation)
        sendScroll(barOf(orientation), true);
}

} // namespace vork::gui::wx
