// The zoomed window.
#include "vork/gui/zoomed_window.h"

#include "vork/widgets/colour.h"

#include <algorithm>
#include <cmath>

namespace vork::gui::wx {

// Keeps two transforms: user_, the one asked for, and effective_, the one in force, which is
// computed from the content and client sizes while fitting and copied from user_ otherwise.
// Changes of content size, fit, zoom, window size or scroll position end in recentre(), which
// stores a new offset through setTransform() and so emits transformChanged. One change can
// therefore emit that signal more than once, and handlers should tolerate repeats.
ZoomedWindow::ZoomedWindow(wxWindow* parent, long style)
    : ScrolledWindow(parent, style | wxHSCROLL | wxVSCROLL, "panel")
{
    SetScrollRate(1, 1);
    Bind(wxEVT_SIZE, &ZoomedWindow::onViewChange, this);
    for (const wxEventType type : { wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE })
        Bind(type, &ZoomedWindow::onViewChange, this);
    SetBackgroundColour(SmartColour(15).colour());
    SetForegroundColour(SmartColour(18).colour());
}

// Falls back to this window, so callers use the result without a null test.
wxWindow* ZoomedWindow::target() const
{
    wxWindow* t = const_cast<ZoomedWindow*>(this)->GetTargetWindow();
    return t ? t : const_cast<ZoomedWindow*>(this);
}

void ZoomedWindow::setContentSize(const wxSize& size)
{
    contentSize_ = size;
    updateTransform();
    updateVirtualSize();
    recentre();
}

void ZoomedWindow::setFit(bool fit)
{
    if (fit == fit_)
        return;
    fit_ = fit;
    updateTransform();
    recentre();
    // A handler of transformChanged may delete this window; the guard then turns null and
    // fitChanged is not emitted.
    GuardedPtr<ZoomedWindow> self(this);
    transformChanged.emit();
    if (self)
        fitChanged.emit();
}

void ZoomedWindow::setZoom(double scale)
{
    fit_ = false;
    // Starts from the offset in force, so the first transformChanged shows the new scale with the
    // old offset; recentre() then works out the new one.
    user_ = Transform { scale, effective_.x, effective_.y };
    updateTransform();
    GuardedPtr<ZoomedWindow> self(this);
    transformChanged.emit();
    if (self)
        recentre();
}

void ZoomedWindow::setTransform(double scale, double x, double y)
{
    user_ = Transform { scale, x, y };
    updateTransform();
    transformChanged.emit();
}

void ZoomedWindow::updateTransform()
{
    const wxSize client = target()->GetClientSize();
    if (fit_ && contentSize_.x > 0 && contentSize_.y > 0) {
        // The smaller ratio makes both sides fit. Content 200 x 100 in a 400 x 400 client gives
        // min(2, 4) = 2, x = 0 and y = (400 - 200) / 2 = 100. An empty content size never gets
        // here, which avoids a division by zero.
        const double scale = std::min(double(client.x) / contentSize_.x, double(client.y) / contentSize_.y);
        effective_ = Transform { scale, (client.x - scale * contentSize_.x) / 2, (client.y - scale * contentSize_.y) / 2 };
    } else {
        effective_ = user_;
    }
    updateVirtualSize();
}

wxSize ZoomedWindow::scaledContentSize() const
{
    // Rounded up so that a partly covered last pixel can still be scrolled to: 101 at scale 0.5
    // gives 51.
    return wxSize(int(std::ceil(contentSize_.x * effective_.scale)), int(std::ceil(contentSize_.y * effective_.scale)));
}

void ZoomedWindow::updateVirtualSize()
{
    const wxSize size = scaledContentSize();
    if (target() != this)
        target()->SetVirtualSize(size);
    SetVirtualSize(size);
}

void ZoomedWindow::recentre()
{
    int sx = 0;
    int sy = 0;
    CalcUnscrolledPosition(0, 0, &sx, &sy);
    const wxSize client = GetClientSize();
    const wxSize scaled = scaledContentSize();
    // Centres only the axis with room to spare: client 400 and scaled 300 give 50, scaled 500
    // gives 0 and leaves the place to scrolling.
    const int x = scaled.x > client.x ? 0 : (client.x - scaled.x) / 2;
    const int y = scaled.y > client.y ? 0 : (client.y - scaled.y) / 2;
    // Passes on the user's scale, not the fitted one, so the chosen zoom is still there when
    // fitting is turned off.
    setTransform(user_.scale, x, y);
    scrollOffset_ = wxPoint(-sx, -sy);
}

wxRect ZoomedWindow::toWindow(const wxRect& r) const
{
    const Transform& t = effective_;
    return wxRect(int(r.x * t.scale + t.x), int(r.y * t.scale + t.y), int(r.width * t.scale), int(r.height * t.scale));
}

wxPoint ZoomedWindow::toContent(const wxPoint& p) const
{
    const Transform& t = effective_;
    // A fit into a client area of zero width or height gives scale 0, which must not be divided
    // by.
    if (t.scale == 0)
        return wxPoint(0, 0);
    // With scroll offset -20, x offset 0 and scale 2, client x 150 becomes (150 + 20) / 2 = 85.
    return wxPoint(int((p.x - scrollOffset_.x - t.x) / t.scale), int((p.y - scrollOffset_.y - t.y) / t.scale));
}

void ZoomedWindow::setTargetWindow(wxWindow* window)
{
    SetTargetWindow(window);
    if (targetSizeBound_)
        Unbind(wxEVT_SIZE, &ZoomedWindow::onTargetSize, this);
    Bind(wxEVT_SIZE, &ZoomedWindow::onTargetSize, this);
    targetSizeBound_ = true;
}

void ZoomedWindow::onViewChange(wxEvent& event)
{
    event.Skip();
    if (event.GetEventType() != wxEVT_SIZE) {
        // the scroll helper moves the view after this handler: look at the new view afterwards
        GuardedPtr<ZoomedWindow> self(this);
        CallAfter([self] {
            if (self)
                self->onScroll();
        });
        return;
    }
    // A separate target has to fill the client area before the sizes below are worked out from it.
    if (target() != this)
        target()->SetSize(GetClientSize());
    updateVirtualSize();
    recentre();
    transformChanged.emit();
}

void ZoomedWindow::onScroll()
{
    recentre();
    transformChanged.emit();
}

void ZoomedWindow::onTargetSize(wxSizeEvent& event)
{
    event.Skip();
    updateTransform();
}

} // namespace vork::gui::wx
