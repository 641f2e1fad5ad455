// Themed scroll bars of self-drawn windows: the painter keeps both bars' scroll state, lays them
// out as strips along the right and bottom edges of the client area, paints them in the theme's
// colours and turns clicks, holds and thumb drags into the window's scroll events.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <memory>

class wxDC;
class wxEvtHandler;
class wxWindow;

namespace vork::gui::wx {

/// A repeating timer that calls its action.
class ScrollTimer : public wxTimer
{
public:
    explicit ScrollTimer(std::function<void()> action);
    /// Throws InternalException when the action is empty.
    void Notify() override;

private:
    std::function<void()> action_;
};

class ScrollBarPainter
{
public:
    /// Track and corner, thumb, thumb under the pointer, pressed thumb, arrow, arrow under the pointer.
    using Palette = std::array<wxColour, 6>;

    /// One bar: its rectangle in client coordinates, orientation (wxHORIZONTAL 4 or wxVERTICAL 8)
    /// and scroll state, and the geometry derived from them.
    struct Bar
    {
        wxRect rect;
        int orientation = wxVERTICAL;
        int position = 0;
        int minimum = 0;
        int maximum = 0;
        int page = 100;
        bool pressed = false;
        /// Pixels from the track start while the thumb is dragged, else -1.
        int dragOffset = -1;

        bool vertical() const { return orientation == wxVERTICAL; }
        /// Width of a vertical bar, height of a horizontal one.
        int thickness() const;
        int length() const;
        /// The content does not fit: maximum differs from minimum and is at least the page.
        bool shown() const;
        wxRect firstArrow() const;
        wxRect secondArrow() const;
        wxRect track() const;
        /// maximum - minimum + 1, or 1.
        int range() const;
        int trackLength() const;
        int thumbLength() const;
        int thumbOffset() const;
        wxRect thumb() const;
        wxRect pageUpArea() const;
        wxRect pageDownArea() const;
        int pixelOfPosition(int position) const;
        int positionOfPixel(int pixel) const;
        /// The last position that still shows a whole page: maximum - page + 1.
        int lastPosition() const { return maximum - page + 1; }
        /// The rectangle as a segment along the bar.
        wxRect along(int start, int size) const;
    };

    /// Takes the window's mouse input on the bars first (an event handler pushed on it). The owner
    /// deletes the painter before the window goes.
    explicit ScrollBarPainter(wxWindow* window);
    ~ScrollBarPainter();
    ScrollBarPainter(const ScrollBarPainter&) = delete;
    ScrollBarPainter& operator=(const ScrollBarPainter&) = delete;

    /// Scroll state as the toolkit's SetScrollbar takes it: minimum 0, maximum range - 1.
    void setScrollbar(int orientation, int position, int page, int range);
    /// Sets the position (kept within minimum and the last position) and repaints.
    void setScrollPos(int orientation, int position);
    int scrollPos(int orientation) const;
    const Bar& bar(int orientation) const;

    /// The client area less the strips of the shown bars.
    wxRect contentRect() const;
    /// Paints the shown bars and, with both shown, the corner; owners call it from their paint
    /// handler after drawing their content.
    void paint(wxDC& dc);
    /// paint with a given pointer position (client coordinates) and palette.
    void paintBars(wxDC& dc, const wxPoint& mouse, const Palette& palette);
    /// Asks the window to redraw the strips.
    void repaint();
    /// Ends a hold or drag: stops the repeat timer, releases the mouse and sends the captured bar's
    /// final position as a thumb release.
    void endCapture();
    /// 0, or the orientation of the bar holding the mouse.
    int capturedOrientation() const { return captured_; }

    /// The palette of the run, made on first use from the theme then in force.
    static const Palette& palette();
    /// The palette of a theme: fixed colours for the dark theme (1), system colours otherwise.
    static Palette makePalette(int themeMode);

private:
    class Hook;
    friend class Hook;

    Bar& barOf(int orientation);
    void layout();
    bool onMouse(int type, const wxPoint& client);
    void processClick(Bar& bar, const wxPoint& client);
    void startRepeat(int orientation, const wxRect& area);
    void drag(const wxPoint& screen);
    void changePosition(Bar& bar, int position);
    void sendScroll(const Bar& bar, bool release);
    void paintBar(wxDC& dc, const Bar& bar, const wxPoint& mouse, const Palette& palette);
    bool overBars(const wxPoint& client) const;

    wxWindow* window_;
    Bar vertical_;
    Bar horizontal_;
    int captured_ = 0;
    bool dragging_ = false;
    int dragStartCoordinate_ = 0;
    int dragStartPosition_ = 0;
    std::unique_ptr<ScrollTimer> repeatTimer_;
    bool hovering_ = false;
    std::unique_ptr<Hook> hook_;
};

} // namespace vork::gui::wx
