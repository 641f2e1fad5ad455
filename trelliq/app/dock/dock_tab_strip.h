// The tabs of a docked window that shows several panels: one tab per tab record, the active one
// marked; a click makes a tab active.
#pragma once

#include "trelliq/app/dock/docked_window_info.h"

#include <wx/window.h>

class DockedWindow;

class DockTabStrip : public wxWindow, public vork::GuardedObject
{
public:
    static constexpr int kExtraHeight = 5;

    DockTabStrip(wxWindow* parent, DockedWindowInfoList& infos, DockedWindow* dockedWindow);
    ~DockTabStrip() override;

    DockedWindowInfo* tabAt(const wxPoint& point) const;
    const std::vector<DockRect>& tabRects() const { return tabRects_; }
    void clearHeld() { held_ = DockedWindowInfoRef(); }
    void setHeld(DockedWindowInfo* info) { held_ = info; }
    /// Draws the strip into dc at the client size and records the tab rectangles.
    void paintTo(wxDC& dc);
    void click(const wxPoint& point);

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);

    DockedWindowInfoList& infos_;
    DockedWindow* dockedWindow_;
    std::vector<DockRect> tabRects_;
    DockedWindowInfoRef held_;
};
