// The scrolled menu: a menu of any length in a transient frame, with a scroll bar, hover and
// keyboard selection and an anti-aliased highlight. It runs no modal loop: the caller fills,
// places and shows it; the chosen row's action runs later from the event loop.
#pragma once

#include "vork/base/string.h"
#include "vork/grid/abstract_grid.h"
#include "vork/gui/transient_frame.h"

#include <wx/bitmap.h>

#include <functional>
#include <vector>

namespace vork::gui::wx {

class ScrolledMenuPanel : public ScrolledWindow
{
public:
    struct Row
    {
        String text;
        wxBitmap bitmap;
        std::function<void()> action;
    };

    explicit ScrolledMenuPanel(TransientFrame* owner);
    ~ScrolledMenuPanel() override;

    void addItem(const String& text, const wxBitmap& bitmap, std::function<void()> action);
    /// Removes every row; nothing is current, hovered or pressed and the view is at the top.
    void clear();
    /// Runs the row's action and dismisses the owner; a row without action or out of range does
    /// nothing.
    void activate(int row);

    int count() const { return int(items_.size()); }
    int itemHeight() const { return itemHeight_; }
    int current() const { return current_; }
    int hovered() const { return hovered_; }
    int highlighted() const { return highlighted_; }
    int pressed() const { return pressed_; }
    /// The first row the view shows, in pixels.
    int viewStartPixels() const;
    /// The row under the client point, or -1.
    int hitTest(const wxPoint& point) const;
    const wxBitmap& selectionBitmap() const { return selectionBitmap_; }

    /// Key-down events while the menu is open; skips keys it does not use.
    virtual void onKeyDown(wxKeyEvent& event);
    /// Mouse events of the panel while the menu is open; skips those it does not use.
    virtual void onMouse(wxMouseEvent& event);

    /// Draws the visible rows into any device context of the client size.
    void paintTo(wxDC& dc);

private:
    void updateVirtualSize();
    void select(int row, bool clamp = true);
    void setHovered(int row);
    int hoverAt(const wxPoint& point);
    void ensureVisible(int row);
    void drawHighlight(const wxColour& background, const wxColour& line, const wxColour& light, int gutter);
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);

    TransientFrame* owner_;
    std::vector<Row> items_;
    int itemHeight_ = 24;
    int current_ = -1;
    int hovered_ = -1;
    int highlighted_ = -1;
    int pressed_ = -1;
    wxBitmap selectionBitmap_;
};

class ScrolledMenu : public TransientFrame
{
public:
    /// Hidden; one panel inside a dark one-pixel frame.
    explicit ScrolledMenu(wxWindow* parent);

    ScrolledMenuPanel* panel() const { return panel_; }

protected:
    int filterMouseEvent(wxMouseEvent& event) override;
    /// Tab dismisses and goes on; every other key goes to the panel and is consumed.
    int filterKeyDown(wxKeyEvent& event) override;
    /// Key-up events are swallowed.
    int filterKeyUp(wxKeyEvent& event) override;

private:
    ScrolledMenuPanel* panel_;
};

} // namespace vork::gui::wx
