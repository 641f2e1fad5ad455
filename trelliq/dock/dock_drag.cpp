/*
 * Turns each pointer move of a docking drag into a drop target, a position and a visible hint.
 * DockDragController::update looks first at the site frames, then at the component under the
 * pointer, and rebuilds the sites when that component changes. Sites and hint are placed in screen
 * coordinates, so dockScreenRect converts the panel-relative layout records. The controller owns
 * the site and hint frames and holds components only through guarded pointers. The DragFrame
 * functions are independent of it and build the picture that follows the pointer.
 */
#include "trelliq/dock/dock_drag.h"

#include "trelliq/dock/dock_caption.h"
#include "trelliq/dock/dock_geometry.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/dock/dock_splitter.h"

#include "vork/base/format.h"
#include "vork/gui/image_widget.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <array>
#include <stdexcept>

namespace {

// Without a window manager the keys go to the window under the pointer, which during a drag is
// one of these frames: Escape there cancels the drag as it does in the main window.
void cancelDragOnEscape(wxWindow* frame)
{
    const auto onKey = [](wxKeyEvent& event) {
        // Only Escape during a running drag is consumed; every other key is skipped so that normal
        // key handling goes on.
        if (event.GetKeyCode() == WXK_ESCAPE && vork::gui::wx::DragEventHandler::instance().started()) {
            vork::gui::wx::DragEventHandler::endDragNow(true);
            return;
        }
        event.Skip();
    };
    frame->Bind(wxEVT_CHAR_HOOK, onKey);
    frame->Bind(wxEVT_KEY_DOWN, onKey);
}

} // namespace

// --- drag frame

DragFrame::DragFrame(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, wxString(), parent ? parent->GetScreenPosition() : wxDefaultPosition,
          wxDefaultSize, wxBORDER_SIMPLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR,
          "DragFrame")
{
    // setContent adds to this sizer without checking for it, so it has to exist from construction
    // on.
    SetSizer(new wxBoxSizer(wxHORIZONTAL));
    cancelDragOnEscape(this);
}

void DragFrame::setContent(wxWindow* window)
{
    // Null only clears the record and leaves the layout as it is.
    content_ = window;
    if (!window)
        return;
    // A sizer may only manage children of its own window, so the reparenting comes before the Add.
    if (window->GetParent() != this)
        window->Reparent(this);
    SetMinSize(window->GetSize());
    GetSizer()->Add(window, 1, wxEXPAND);
    window->Show();
    Layout();
    Refresh();
}

void DragFrame::setOpacity(int alpha)
{
    // The value is cut to a byte for the window, so alpha has to lie in 0 to 255 for the stored
    // and the applied opacity to agree.
    opacity_ = alpha;
    if (CanSetTransparent())
        SetTransparent(static_cast<wxByte>(alpha));
}

DragFrame* createImageDragFrame(wxWindow* parent, const vork::gui::wx::Icon& icon)
{
    auto* frame = new DragFrame(parent);
    auto* image = new vork::gui::wx::ImageWidget(frame, icon);
    const wxBitmap bitmap = image->GetBitmap();
    // An icon without a usable bitmap counts as 0 x 0, which still gives a valid frame of 2 x 2.
    const wxSize size = bitmap.IsOk() ? bitmap.GetSize() : wxSize(0, 0);
    image->SetMinSize(size);
    image->SetSize(size);
    frame->setContent(image);
    // Two pixels more each way leave room for the frame's simple border: a 32 x 32 image gets a 34
    // x 34 frame.
    frame->SetSize(size + wxSize(2, 2));
    frame->setOpacity(191);
    return frame;
}

DragFrame* createCaptionDragFrame(wxWindow* parent, const vork::String& title, const DockIcon& icon)
{
    auto* frame = new DragFrame(parent);
    auto* caption = new DockCaption(frame, title, nullptr);
    caption->setIcon(icon);
    caption->SetMinSize(wxSize(150, 20));
    // Runs after the icon and the 150 x 20 minimum are set and before GetMinSize is read, so that
    // a width it settles on reaches both the caption and the frame around it.
    caption->fitTitleWidth();
    caption->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    caption->SetSize(caption->GetMinSize());
    frame->setContent(caption);
    frame->SetSize(caption->GetMinSize());
    frame->setOpacity(191);
    return frame;
}

void placeDragFrame(wxWindow* frame, const wxPoint& pointer)
{
    if (!frame)
        return;
    // With the pointer at (300, 200) the frame goes to (299, 199), so the pointer lies over the
    // frame itself. That is why the frame needs its own Escape handler.
    frame->Move(pointer - wxPoint(1, 1));
    frame->Show();
}

// --- sites

const std::pair<vork::gui::wx::Icon, vork::gui::wx::Icon>& dockSiteImages(int position)
{
    using Pair = std::pair<vork::gui::wx::Icon, vork::gui::wx::Icon>;
    // Built once, on the first call, and shared by all sites. The rows must stay in the order of
    // the position numbers, because position 1 reads row 0 and position 6 reads row 5.
    static const std::array<Pair, 6> table = [] {
        const char* const names[6][2] = { { "dock_top.png", "dock_top_hover.png" }, { "dock_left.png", "dock_left_hover.png" },
            { "dock_right.png", "dock_right_hover.png" }, { "dock_bottom.png", "dock_bottom_hover.png" },
            { "dock_inside.png", "dock_inside_hover.png" }, { "dock_insert.png", "dock_insert_hover.png" } };
        std::array<Pair, 6> t;
        for (int i = 0; i < 6; ++i)
            t[i] = Pair(vork::gui::wx::App::findThemedIcon(names[i][0]), vork::gui::wx::App::findThemedIcon(names[i][1]));
        return t;
    }();
    if (position < 1 || position > 6)
        throw std::out_of_range(vork::translate("Unable to locate dock button image").utf8_string());
    return table[position - 1];
}

namespace {

// Runs in DockSite's initializer list before any check of the target, so it has to accept a null
// component and one without an owner panel; both give a null parent.
wxWindow* clientWindowOf(DockComponent* component)
{
    DockPanelBase* panel = component ? component->ownerPanel() : nullptr;
    return panel ? panel->contentWindow() : nullptr;
}

} // namespace

DockSite::DockSite(DockComponent* target, int position)
    : wxFrame(clientWindowOf(target), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
          wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR, "DockSite")
    , target_(target)
    , position_(position)
{
    // A position outside 1 to 6 throws here, so no site with an unknown position comes into being.
    const auto& images = dockSiteImages(position);
    normal_ = images.first.bitmapForWindow(GetParent());
    hover_ = images.second.bitmapForWindow(GetParent());
    if (normal_.IsOk())
        SetSize(normal_.GetSize());
    // onPaint covers the surface itself, so the system must not erase the background first; that
    // would flicker at each highlight change.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &DockSite::onPaint, this);
    cancelDragOnEscape(this);
}

void DockSite::setHighlighted(bool on)
{
    highlighted_ = on;
    Refresh();
}

wxBitmap DockSite::shownBitmap() const
{
    // A missing hover image falls back to the normal one, so a highlighted site doesn't turn
    // blank.
    return highlighted_ && hover_.IsOk() ? hover_ : normal_;
}

void DockSite::onPaint(wxPaintEvent&)
{
    // The paint DC must be created even when there is nothing to draw, because it is what marks
    // the damaged area as painted.
    wxPaintDC dc(this);
    const wxBitmap b = shownBitmap();
    if (b.IsOk())
        dc.DrawBitmap(b, 0, 0, false);
}

// --- hint frame

DockHintFrame::DockHintFrame(MainDockPanel* main)
    : wxFrame(main, wxID_ANY, wxString(), main ? main->GetScreenPosition() : wxDefaultPosition, wxSize(200, 200),
          wxBORDER_STATIC | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT, "DockHintFrame")
{
    SetWindowStyleFlag(GetWindowStyleFlag() | wxFRAME_SHAPED);
    SetBackgroundColour(vork::gui::wx::SmartColour(13).colour());
    opacity_ = 159;
    if (CanSetTransparent())
        SetTransparent(159);
    cancelDragOnEscape(this);
    // Repaints in idle time while the hint is visible; the Skip lets other idle handlers run as
    // well.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (IsShown())
            Refresh();
    });
}

// --- controller

wxRect dockScreenRect(const DockComponent& component)
{
    DockPanelBase* panel = component.ownerPanel();
    const DockLayout& l = component.layoutRecord();
    // A dock panel is measured by its own dock area. Other components hold a position relative to
    // the owner panel's content window: position (40, 30) in a window whose client origin is at
    // (500, 300) gives (540, 330). Without such a window the position is taken as a screen
    // position.
    if (auto* own = dynamic_cast<const DockPanel*>(&component)) {
        const DockRect a = own->dockAreaRect();
        return wxRect(own->ClientToScreen(wxPoint(a.x, a.y)), wxSize(a.width, a.height));
    }
    wxWindow* window = panel ? panel->contentWindow() : nullptr;
    const wxPoint origin = window ? window->ClientToScreen(wxPoint(l.horz.position, l.vert.position))
                                  : wxPoint(l.horz.position, l.vert.position);
    return wxRect(origin, wxSize(l.horz.size, l.vert.size));
}

DockDragController::DockDragController(MainDockPanel& main)
    : main_(main)
    , hint_(new DockHintFrame(&main))
{
}

DockDragController::~DockDragController()
{
    // Frames are top-level windows and go through Destroy, which lets wxWidgets delete them once
    // their pending events are done.
    if (hint_)
        hint_->Destroy();
    releaseSites();
}

void DockDragController::releaseSites()
{
    for (DockSite* site : sites_)
        site->Destroy();
    sites_.clear();
    // hovered_ points into sites_, so it must be cleared together with the list.
    hovered_ = nullptr;
}

DockComponent* DockDragController::componentUnder(const wxPoint& screen, DockComponent* excluded) const
{
    DockPanel* panel = main_.panelAt(screen);
    // A panel belonging to another main panel is no target for this controller.
    if (!panel || panel->mainPanel() != &main_)
        return nullptr;
    wxWindow* content = panel->contentWindow();
    const wxPoint p = content ? content->ScreenToClient(screen) : panel->ScreenToClient(screen);
    // The hit test works in content window coordinates. A point that hits no component, or only
    // the excluded one, can still yield the panel itself.
    if (DockComponent* hit = panel->hitTest(p.x, p.y, excluded))
        return hit;
    return panel;
}

void DockDragController::addSite(DockComponent* owner, int position, const wxPoint& at)
{
    auto* site = new DockSite(owner, position);
    site->Move(at);
    sites_.push_back(site);
}

void DockDragController::rebuildSites(DockComponent* owner)
{
    // hasSiteOwner_ tells "nothing built yet" from a guarded owner that reads as null. Sites are
    // placed only on a change of owner, so moves within one component don't recreate them.
    if (hasSiteOwner_ && owner == siteOwner_.get())
        return;
    releaseSites();
    siteOwner_ = owner;
    hasSiteOwner_ = true;
    // The centre image sets the spacing of the other sites, so it is measured even where no centre
    // site is offered; a missing image counts as 0 x 0.
    const wxBitmap inside = dockSiteImages(DockCentre).first.bitmapForWindow(main_.contentWindow());
    const int iw = inside.IsOk() ? inside.GetWidth() : 0;
    const int ih = inside.IsOk() ? inside.GetHeight() : 0;
    const int m = static_cast<int>(vork::gui::wx::dpiScale(main_.contentWindow(), 5));
    const auto sizeOf = [this](int position) {
        const wxBitmap b = dockSiteImages(position).first.bitmapForWindow(main_.contentWindow());
        return b.IsOk() ? DockSize { b.GetWidth(), b.GetHeight() } : DockSize { 0, 0 };
    };
    const wxRect area = main_.dockAreaScreenRect();
    for (const DockSitePlace& s : outerDockSites({ area.x, area.y, area.width, area.height }, iw, ih, m, sizeOf))
        addSite(&main_, s.position, wxPoint(s.at.x, s.at.y));
    // Panels get just the outer sites around the main dock area. Other components also get the
    // inner ones they accept.
    if (owner && !dynamic_cast<DockPanelBase*>(owner)) {
        const wxRect r = dockScreenRect(*owner);
        for (const DockSitePlace& s : componentDockSites({ r.x, r.y, r.width, r.height }, iw, ih, m, sizeOf,
                 [owner](int position) { return owner->canDockAt(position); }))
            addSite(owner, s.position, wxPoint(s.at.x, s.at.y));
    }
    for (DockSite* site : sites_)
        site->Show();
}

void DockDragController::update(const vork::gui::wx::DragState& state)
{
    const wxPoint pointer = state.position;
    auto* source = dynamic_cast<IDragDockSource*>(state.source);
    // Sites are tested before components. While the pointer is over one, the sites are not
    // rebuilt, so the button under the pointer can't vanish.
    DockSite* under = nullptr;
    for (DockSite* site : sites_)
        if (site->GetScreenRect().Contains(pointer)) {
            under = site;
            break;
        }
    if (under != hovered_) {
        if (hovered_)
            hovered_->setHighlighted(false);
        if (under)
            under->setHighlighted(true);
        hovered_ = under;
    }
    DockComponent* candidate = nullptr;
    int candidatePosition = 0;
    if (under) {
        candidate = under->target();
        candidatePosition = under->position();
    } else {
        // A single dragged component must not be found as its own target. With several dragged,
        // nothing is excluded.
        DockComponent* excluded = nullptr;
        if (source) {
            std::vector<DockComponentRef> dragged;
            source->components(&main_, true, dragged);
            if (dragged.size() == 1)
                excluded = dragged.front().get();
        }
        DockComponent* found = componentUnder(pointer, excluded);
        // An empty component takes the drop in its centre without the pointer having to reach a
        // site.
        const bool inside = found && found->isEmpty() && found->canDockAt(DockCentre);
        // No site is under the pointer here, so hovered_ is already null and releasing the old
        // sites is harmless to the hover state.
        rebuildSites(found ? found : &main_);
        if (inside) {
            candidate = found;
            candidatePosition = DockCentre;
        }
    }
    if (!candidate) {
        hint_->Hide();
        return;
    }
    if (candidate == target_.get() && candidatePosition == position_)
        return;
    target_ = candidate;
    position_ = candidatePosition;
    wxRect hint;
    // A drop into an empty component fills it, so its whole rectangle is the hint.
    if (candidate->isEmpty()) {
        hint = dockScreenRect(*candidate);
    } else {
        DockLayout dragged;
        if (source)
            source->layoutRecord(dragged);
        const DockRect r = dockHintRect(dragged, *candidate, position_);
        // dockHintRect answers in the candidate's layout coordinates. Taking off the layout
        // position and adding the screen position converts them: layout x 40, screen x 540 and
        // hint x 140 give 640.
        const wxRect own = dockScreenRect(*candidate);
        const DockLayout& l = candidate->layoutRecord();
        hint = wxRect(own.x + r.x - l.horz.position, own.y + r.y - l.vert.position, r.width, r.height);
    }
    // On a monitor left of or above the main one, -1 is a real coordinate; without this flag
    // wxWidgets would read it as "use the default".
    hint_->SetSize(hint, wxSIZE_ALLOW_MINUS_ONE);
    hint_->Show();
    // the sites stay above the hint
    for (DockSite* site : sites_)
        site->Raise();
}
