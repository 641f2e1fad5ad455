// Dragging docked windows: the translucent frame that follows the pointer, the dock sites (image
// buttons around the dock area and the component under the pointer), the hint frame over the
// landing rectangle, and the controller that finds the target at every move.
#pragma once

#include "trelliq/dock/docked_window_info.h"

#include "vork/gui/custom_dialog.h"
#include "vork/gui/drag_drop.h"
#include "vork/signals/guarded.h"
#include "vork/widgets/icon.h"

#include <wx/frame.h>

#include <vector>

class MainDockPanel;

/// A frame without decoration that shows what is dragged.
class DragFrame : public wxFrame
{
public:
    explicit DragFrame(wxWindow* parent);
    /// Shows window inside (reparented), at least its present size.
    void setContent(wxWindow* window);
    wxWindow* content() const { return content_; }
    /// The opacity asked for (255 opaque); set on the window when the platform can.
    int opacity() const { return opacity_; }
    void setOpacity(int alpha);

private:
    wxWindow* content_ = nullptr;
    int opacity_ = 255;
};

/// A drag frame showing an icon (the screen editor's dragged gauges).
DragFrame* createImageDragFrame(wxWindow* parent, const vork::gui::wx::Icon& icon);
/// A drag frame showing a caption with the title and icon, at least 150 x 20.
DragFrame* createCaptionDragFrame(wxWindow* parent, const vork::String& title, const DockIcon& icon);
/// Puts the drag frame's top-left corner one pixel above and left of the pointer and shows it.
void placeDragFrame(wxWindow* frame, const wxPoint& pointer);

/// The normal and hover images of a site position (1-6); throws std::out_of_range "Unable to
/// locate dock button image" for any other.
const std::pair<vork::gui::wx::Icon, vork::gui::wx::Icon>& dockSiteImages(int position);

/// An image button offering one drop position of one component.
class DockSite : public wxFrame
{
public:
    DockSite(DockComponent* target, int position);
    DockComponent* target() const { return target_.get(); }
    int position() const { return position_; }
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    /// The bitmap the site shows now.
    wxBitmap shownBitmap() const;

private:
    void onPaint(wxPaintEvent& event);

    vork::GuardedPtr<DockComponent> target_;
    int position_;
    bool highlighted_ = false;
    wxBitmap normal_;
    wxBitmap hover_;
};

/// The translucent frame over the rectangle a drop would fill.
class DockHintFrame : public wxFrame
{
public:
    explicit DockHintFrame(MainDockPanel* main);
    int opacity() const { return opacity_; }

private:
    int opacity_ = 255;
};

/// Finds the drop target of a docking drag at every pointer move and shows sites and hint.
class DockDragController
{
public:
    explicit DockDragController(MainDockPanel& main);
    ~DockDragController();
    DockDragController(const DockDragController&) = delete;
    DockDragController& operator=(const DockDragController&) = delete;

    void update(const vork::gui::wx::DragState& state);
    /// The last target found (kept after the pointer leaves every site), or null.
    DockComponent* target() const { return target_.get(); }
    int position() const { return position_; }
    const std::vector<DockSite*>& sites() const { return sites_; }
    DockSite* hoveredSite() const { return hovered_; }
    DockComponent* siteOwner() const { return siteOwner_.get(); }
    DockHintFrame* hint() const { return hint_; }
    /// The dock component under a screen point of this main panel's layout, excluded not counted.
    DockComponent* componentUnder(const wxPoint& screen, DockComponent* excluded) const;

private:
    void rebuildSites(DockComponent* owner);
    void releaseSites();
    void addSite(DockComponent* owner, int position, const wxPoint& at);

    MainDockPanel& main_;
    std::vector<DockSite*> sites_;
    DockSite* hovered_ = nullptr;
    vork::GuardedPtr<DockComponent> siteOwner_;
    bool hasSiteOwner_ = false;
    DockHintFrame* hint_ = nullptr;
    vork::GuardedPtr<DockComponent> target_;
    int position_ = 0;
};

/// A component's rectangle on the screen (through its dock panel's content window).
wxRect dockScreenRect(const DockComponent& component);
