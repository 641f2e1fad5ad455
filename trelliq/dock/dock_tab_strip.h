// The tabs of a docked window that shows several panels: one tab per tab record, the active one
// marked; a click makes a tab active.
#pragma once

#include "trelliq/dock/docked_window_info.h"

#include "vork/gui/custom_dialog.h"

#include <wx/window.h>

class DockedWindow;

/// Also the source of a drag that takes one tab out of the group.
class DockTabStrip : public wxWindow, public IDragDockSource, public vork::gui::wx::IDragSource, public vork::GuardedObject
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
    DockedWindowInfo* held() const { return held_.get(); }

    /// Starts a docking drag of the active tab with the main panel as handler.
    void beginDragDetection(int button, const wxPoint& screenPoint);
    void components(DockPanelBase* panel, bool asFrame, std::vector<DockComponentRef>& out) override;
    void layoutRecord(DockLayout& out) override;
    wxWindow* createDragFrame(DockPanelBase* panel) override;
    void dragFinished(bool nothingDropped) override;

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);

    DockedWindowInfoList& infos_;
    DockedWindow* dockedWindow_;
    std::vector<DockRect> tabRects_;
    DockedWindowInfoRef held_;
};
