// The zoomed window: a scrolled window showing content of a fixed logical size at a zoom factor
// or fitted to the window, centred when smaller than the window, with conversions between content
// and window coordinates.
#pragma once

#include "vork/grid/abstract_grid.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

namespace vork::gui::wx {

class ZoomedWindow : public ScrolledWindow, public GuardedObject
{
public:
    struct Transform
    {
        double scale = 1.0;
        double x = 0;
        double y = 0;
    };

    ZoomedWindow(wxWindow* parent, long style);

    void setContentSize(const wxSize& size);
    const wxSize& contentSize() const { return contentSize_; }
    /// Emits transformChanged and fitChanged when the flag changes.
    void setFit(bool fit);
    bool fit() const { return fit_; }
    /// Turns fitting off and zooms to scale.
    virtual void setZoom(double scale);
    void setTransform(double scale, double x, double y);
    double scale() const { return effective_.scale; }
    const Transform& transform() const { return effective_; }
    const Transform& userTransform() const { return user_; }
    /// Minus the view start, in pixels.
    wxPoint scrollOffset() const { return scrollOffset_; }
    wxSize scaledContentSize() const;
    /// Content to window (unscrolled) coordinates, truncated.
    wxRect toWindow(const wxRect& rect) const;
    /// Client coordinates to content, truncated.
    wxPoint toContent(const wxPoint& point) const;
    /// The window that shows the content and scrolls; the zoomed window itself at first.
    void setTargetWindow(wxWindow* window);

    Signal<> fitChanged;
    Signal<> transformChanged;

protected:
    virtual void onTargetSize(wxSizeEvent& event);
    virtual void onViewChange(wxEvent& event);
    virtual void onScroll();
    virtual void updateVirtualSize();
    virtual void recentre();

private:
    void updateTransform();
    wxWindow* target() const;

    wxSize contentSize_ { 0, 0 };
    bool fit_ = false;
    Transform user_;
    Transform effective_;
    wxPoint scrollOffset_ { 0, 0 };
    bool targetSizeBound_ = false;
};

} // namespace vork::gui::wx
