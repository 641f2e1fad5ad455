#include "trelliq/dock/dock_autohide.h"

#include "trelliq/dock/dock_geometry.h"
#include "trelliq/dock/docked_window.h"

#include "vork/stream/archive.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/icon.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

int stripThickness(wxWindow* window)
{
    const int font = window->GetCharHeight();
    return std::max<int>(vork::gui::wx::dpiScale(window, 20), font + 2 * static_cast<int>(vork::gui::wx::dpiScale(window, 4)));
}

int iconPart(const DockIcon& icon, const wxWindow* window, wxBitmap* out = nullptr)
{
    if (icon.source) {
        wxBitmap b = vork::gui::wx::IconSource::bitmapForWindow(*icon.source, window);
        if (b.IsOk()) {
            if (out)
                *out = b;
            return b.GetWidth() + 7;
        }
    }
    return 3;
}

} // namespace

// --- strip

DockAutoHideStrip::DockAutoHideStrip(MainDockPanel* main, int side)
    : vork::gui::wx::Panel(main, wxBORDER_NONE, "panel")
    , main_(main)
    , side_(side)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const int t = stripThickness(this);
    if (side == DockTop || side == DockBottom)
        SetMinSize(wxSize(-1, t));
    else
        SetMinSize(wxSize(t, -1));
    hoverTimer_ = makeDockTimer([this] { showHovered(); });
    setPaintHandler([this](wxDC& dc) { paint(dc); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { pressed(e.GetPosition()); });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { pointerMoved(e.GetPosition()); });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { pointerLeft(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        Refresh();
        e.Skip();
    });
}

DockAutoHideStrip::~DockAutoHideStrip()
{
    hoverTimer_.reset();
}

DockedWindow* DockAutoHideStrip::windowOf(const Group& g) const
{
    DockComponent* c = g.component.get();
    return c ? c->asDockedWindow() : nullptr;
}

void DockAutoHideStrip::addComponent(DockComponent* component)
{
    if (!component || containsComponent(component))
        return;
    groups_.push_back({ vork::GuardedPtr<DockComponent>(component), {} });
    computeTabs();
    Refresh();
}

void DockAutoHideStrip::removeComponent(DockComponent* component)
{
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.component.get() == component; }),
        groups_.end());
    if (hoveredGroup_ == component) {
        hoveredGroup_ = nullptr;
        hoveredInfo_ = DockedWindowInfoRef();
    }
    Refresh();
}

void DockAutoHideStrip::clearGroups()
{
    groups_.clear();
    hoveredGroup_ = nullptr;
    hoveredInfo_ = DockedWindowInfoRef();
    if (hoverTimer_)
        hoverTimer_->stop();
    Refresh();
}

bool DockAutoHideStrip::containsComponent(DockComponent* component) const
{
    return std::any_of(groups_.begin(), groups_.end(), [&](const Group& g) { return g.component.get() == component; });
}

int DockAutoHideStrip::tabCount() const
{
    int n = 0;
    for (const Group& g : groups_)
        if (DockedWindow* w = windowOf(g))
            n += w->tabs().visibleCount();
    return n;
}

void DockAutoHideStrip::computeTabs()
{
    const wxSize client = GetClientSize();
    const bool horizontal = side_ == DockTop || side_ == DockBottom;
    // the 2 pixels left over across the strip face the docking area
    const int across = side_ == DockRight || side_ == DockBottom ? 2 : 0;
    const int breadth = (horizontal ? client.y : client.x) - 2;
    int remaining = horizontal ? client.x : client.y;
    int pos = 0;
    for (Group& g : groups_) {
        g.rects.clear();
        DockedWindow* w = windowOf(g);
        if (!w)
            continue;
        const auto& infos = w->tabs().infos();
        if (w->tabs().visibleCount() == 0) {
            g.rects.assign(infos.size(), DockRect {});
            continue;
        }
        for (const DockedWindowInfoRef& info : infos) {
            if (info->hidden) {
                g.rects.push_back({});
                continue;
            }
            const int length = std::min(remaining, GetTextExtent(info->title).x + 3 + iconPart(info->icon, this));
            DockRect r = horizontal ? DockRect { pos, across, length, breadth } : DockRect { across, pos, breadth, length };
            g.rects.push_back(r);
            pos += length - 1;
            remaining -= length - 1;
        }
        pos += 4;
        remaining -= 4;
    }
}

std::vector<DockRect> DockAutoHideStrip::tabRects(DockComponent* component) const
{
    for (const Group& g : groups_)
        if (g.component.get() == component)
            return g.rects;
    return {};
}

void DockAutoHideStrip::paint(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    computeTabs();
    dc.SetTextForeground(GetForegroundColour());
    dc.SetFont(GetFont());
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    for (const Group& g : groups_) {
        DockedWindow* w = windowOf(g);
        if (!w)
            continue;
        const auto& infos = w->tabs().infos();
        for (std::size_t i = 0; i < infos.size() && i < g.rects.size(); ++i) {
            const DockRect& r = g.rects[i];
            if (r.width == 0 && r.height == 0)
                continue;
            const auto outline = stripTabOutline(r, side_);
            wxPoint pts[6];
            for (int k = 0; k < 6; ++k)
                pts[k] = wxPoint(outline[k].x, outline[k].y);
            dc.SetPen(wxPen(shadow, 1));
            dc.SetBrush(infos[i].get() == hoveredInfo_.get() ? wxBrush(shadow) : *wxTRANSPARENT_BRUSH);
            dc.DrawPolygon(6, pts);
            wxBitmap icon;
            const bool hasIcon = iconPart(infos[i]->icon, this, &icon) > 3;
            if (side_ == DockTop || side_ == DockBottom) {
                int x = r.x + 3;
                if (hasIcon) {
                    dc.DrawBitmap(icon, x, r.y + (r.height - icon.GetHeight()) / 2, true);
                    x += icon.GetWidth() + 4;
                }
                dc.DrawText(infos[i]->title, x, r.y + 3);
            } else {
                int y = r.y + 3;
                if (hasIcon) {
                    wxBitmap rotated(icon.ConvertToImage().Rotate90(true));
                    dc.DrawBitmap(rotated, r.x + (r.width - rotated.GetWidth()) / 2, y, true);
                    y += rotated.GetHeight() + 4;
                }
                dc.DrawRotatedText(infos[i]->title, r.x + dc.GetCharHeight() + 3, y, 270);
            }
        }
    }
}

std::pair<DockComponent*, DockedWindowInfo*> DockAutoHideStrip::hitTest(const wxPoint& p) const
{
    for (const Group& g : groups_) {
        DockedWindow* w = windowOf(g);
        if (!w || g.rects.size() != w->tabs().infos().size())
            continue;
        for (std::size_t i = 0; i < g.rects.size(); ++i) {
            const DockRect& r = g.rects[i];
            if (p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height)
                return { g.component.get(), w->tabs().infos()[i].get() };
        }
    }
    return { nullptr, nullptr };
}

DockComponent* DockAutoHideStrip::componentAt(const wxPoint& screenPoint) const
{
    return hitTest(ScreenToClient(screenPoint)).first;
}

DockComponent* DockAutoHideStrip::groupForWindow(wxWindow* window) const
{
    for (const Group& g : groups_)
        if (DockedWindow* w = windowOf(g))
            if (w->findTabOfWindow(window))
                return g.component.get();
    return nullptr;
}

void DockAutoHideStrip::pointerMoved(const wxPoint& client)
{
    auto [group, info] = hitTest(client);
    if (info != hoveredInfo_.get())
        Refresh();
    if (info) {
        if (info != hoveredInfo_.get() || !main_->popOut()) {
            hoveredGroup_ = group;
            hoveredInfo_ = info;
            hoverTimer_->start(400, true);
        }
    } else {
        hoveredInfo_ = DockedWindowInfoRef();
    }
}

void DockAutoHideStrip::pointerLeft()
{
    hoverTimer_->stop();
    hoveredInfo_ = DockedWindowInfoRef();
    Refresh();
}

void DockAutoHideStrip::pressed(const wxPoint& client)
{
    auto [group, info] = hitTest(client);
    if (!info)
        return;
    hoveredGroup_ = group;
    hoveredInfo_ = info;
    DockedWindowInfoRef keep = hoveredInfo_;
    showHovered();
    if (keep && keep->target)
        keep->target->setFocus();
}

void DockAutoHideStrip::showHovered()
{
    hoverTimer_->stop();
    if (!hoveredInfo_ || !hoveredGroup_ || !containsComponent(hoveredGroup_))
        return;
    DockAutoHidePanel* shown = main_->popOut();
    const bool animate = !(shown && shown->side() == side_);
    if (DockedWindow* w = hoveredGroup_->asDockedWindow())
        w->tabs().setActiveIfPresent(hoveredInfo_.get());
    main_->showAutoHidePanel(hoveredGroup_, side_, animate);
}

// --- pop-out

DockAutoHidePanel::DockAutoHidePanel(wxWindow* parent, MainDockPanel* main, DockComponent* component, int side)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "DockAutoHidePanel")
    , main_(main)
    , side_(side)
    , component_(component)
{
    animation_ = makeDockTimer([this] { onTick(); });
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    sash_ = new DockSash(this, this, 4, side == DockTop || side == DockBottom ? 4 : 8);
    host_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel");
    if (wxWindow* content = component->window()) {
        if (wxSizer* s = content->GetContainingSizer())
            s->Detach(content);
        content->Reparent(host_);
        host_->SetMinSize(wxSize(component->layoutRecord().horz.min, component->layoutRecord().vert.min));
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(content, 1, wxEXPAND);
        host_->SetSizer(box);
    }
    component->setVisible(true);
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
        layoutContent();
        main_->layoutAutoHideArea();
    });
    Layout();
    layoutForSlide();
    mode_ = 0;
}

DockAutoHidePanel::~DockAutoHidePanel()
{
    animation_.reset();
}

bool DockAutoHidePanel::Destroy()
{
    if (DockComponent* c = component_.get()) {
        c->show(false);
        if (wxWindow* content = c->window()) {
            if (wxSizer* s = content->GetContainingSizer())
                s->Detach(content);
            if (DockPanelBase* owner = c->ownerPanel(); owner && owner->contentWindow())
                content->Reparent(owner->contentWindow());
        }
    }
    animation_.reset();
    return wxPanel::Destroy();
}

void DockAutoHidePanel::startSlideIn()
{
    step_ = 0;
    mode_ = 1;
    animation_->start(10, false);
    layoutForSlide();
    Show();
}

void DockAutoHidePanel::startSlideOut()
{
    mode_ = 2;
    step_ = 1;
    animation_->start(10, false);
}

void DockAutoHidePanel::onTick()
{
    if (mode_ == 1) {
        ++step_;
        if (step_ >= 1) {
            animation_->stop();
            mode_ = 0;
        }
        layoutForSlide();
    } else if (mode_ == 2) {
        --step_;
        if (step_ > 0) {
            layoutForSlide();
        } else {
            animation_->stop();
            main_->hideAutoHidePanel(false);
        }
    }
}

void DockAutoHidePanel::layoutForSlide()
{
    DockComponent* c = component_.get();
    if (!c)
        return;
    const DockRect a = main_->dockAreaRect();
    const bool horizontalSide = side_ == DockLeft || side_ == DockRight;
    const int autohide = horizontalSide ? c->layoutRecord().horz.autohide : c->layoutRecord().vert.autohide;
    const int sash = horizontalSide ? sash_->GetMinSize().x : sash_->GetMinSize().y;
    const int extent = autoHideExtent(autohide, sash, horizontalSide ? a.width : a.height, mode_ == 1 || mode_ == 2, step_);
    switch (side_) {
    case DockTop: SetSize(a.x, a.y, a.width, extent); break;
    case DockLeft: SetSize(a.x, a.y, extent, a.height); break;
    case DockRight: SetSize(a.x + a.width - extent, a.y, extent, a.height); break;
    default: SetSize(a.x, a.y + a.height - extent, a.width, extent); break;
    }
    Refresh();
}

void DockAutoHidePanel::layoutContent()
{
    DockComponent* c = component_.get();
    if (!sash_ || !c || !c->window())
        return;
    const wxSize client = GetClientSize();
    const int W = client.x, H = client.y;
    const bool vertical = side_ == DockTop || side_ == DockBottom;
    const int t = vertical ? sash_->GetMinSize().y : sash_->GetMinSize().x;
    wxRect hostRect;
    switch (side_) {
    case DockTop:
        sash_->SetSize(0, H - t - 1, W, t);
        hostRect = wxRect(0, 0, W, H - t - 1);
        break;
    case DockLeft:
        sash_->SetSize(W - t - 1, 0, t, H);
        hostRect = wxRect(0, 0, W - t - 1, H);
        break;
    case DockRight:
        sash_->SetSize(1, 0, t, H);
        hostRect = wxRect(t + 1, 0, W - t - 1, H);
        break;
    default:
        sash_->SetSize(0, 1, W, t);
        hostRect = wxRect(0, t + 1, W, H - t - 1);
        break;
    }
    if (mode_ == 1 || mode_ == 2) {
        if (side_ == DockTop) {
            hostRect.height = c->layoutRecord().vert.autohide;
            hostRect.y = H - t - 1 - hostRect.height;
        } else if (side_ == DockLeft) {
            hostRect.width = c->layoutRecord().horz.autohide;
            hostRect.x = W - t - 1 - hostRect.width;
        }
    } else {
        hostRect.width = std::max(hostRect.width, 100);
        hostRect.height = std::max(hostRect.height, 100);
        c->layoutRecord().horz.autohide = hostRect.width;
        c->layoutRecord().vert.autohide = hostRect.height;
    }
    // a panel still narrower than its sash (sliding in) leaves the content no room, never less
    hostRect.width = std::max(hostRect.width, 0);
    hostRect.height = std::max(hostRect.height, 0);
    host_->SetSize(hostRect);
    host_->Layout();
    c->layout();
    Refresh();
}

void DockAutoHidePanel::clampSashPosition(int& x, int& y)
{
    const wxRect a = main_->dockAreaScreenRect();
    wxPoint p = ClientToScreen(wxPoint(x, y));
    if (side_ == DockTop || side_ == DockBottom)
        p.y = clampAutoHideSash(p.y, a.y, a.height);
    else
        p.x = clampAutoHideSash(p.x, a.x, a.width);
    const wxPoint c = ScreenToClient(p);
    x = c.x;
    y = c.y;
}

void DockAutoHidePanel::sashMoved(int x, int y)
{
    if (mode_ != 0)
        return;
    clampSashPosition(x, y);
    const wxPoint old = sash_->GetPosition();
    wxRect r = GetRect();
    switch (side_) {
    case DockTop: r.height += y - old.y; break;
    case DockLeft: r.width += x - old.x; break;
    case DockRight: r.x += x - old.x; r.width -= x - old.x; break;
    default: r.y += y - old.y; r.height -= y - old.y; break;
    }
    SetSize(r);
}

// --- main panel: auto-hide

bool MainDockPanel::setAutoHide(DockComponent* component, bool enable, bool redock)
{
    if (!component)
        return true;
    DockComponentRef keep(component);
    if (enable) {
        component->layoutRecord().horz.autohide = component->layoutRecord().horz.size;
        component->layoutRecord().vert.autohide = component->layoutRecord().vert.size;
        const int side = component->dockSide();
        DockAutoHideStrip* s = strip(side);
        if (!s)
            return true;
        s->addComponent(component);
        s->Show();
        component->setState(DockStateAutoHide);
        layout();
        Layout();
        Refresh();
        Update();
        showAutoHidePanel(component, side, false);
    } else {
        hideAutoHidePanel(false);
        removeFromAutoHide(component);
        if (redock)
            component->setState(DockStateDocked);
        layout();
    }
    return true;
}

void MainDockPanel::showAutoHidePanel(DockComponent* component, int side, bool animate)
{
    if (popOut_ && popOut_->component() == component) {
        hideTimer_->stop();
        hideTimer_->start(1500, true);
        return;
    }
    if (popOut_) {
        popOut_->Destroy();
        popOut_ = nullptr;
    }
    wxWindow* focused = wxWindow::FindFocus();
    popOut_ = new DockAutoHidePanel(this, this, component, side);
    hideTimer_->stop();
    if (animate)
        popOut_->startSlideIn();
    else
        popOut_->Show();
    popOut_->Raise();
    layoutAutoHideArea();
    popOut_->layoutContent();
    if (focused && !focused->IsBeingDeleted())
        focused->SetFocus();
}

void MainDockPanel::hideAutoHidePanel(bool animate)
{
    if (!popOut_)
        return;
    if (animate) {
        popOut_->startSlideOut();
        return;
    }
    DockAutoHidePanel* p = popOut_;
    popOut_ = nullptr;
    p->Destroy();
    layoutAutoHideArea();
}

void MainDockPanel::removeFromAutoHide(DockComponent* component)
{
    hideAutoHidePanel(false);
    for (DockAutoHideStrip* s : strips_)
        s->removeComponent(component);
    layout();
}

bool MainDockPanel::isInAutoHideStrip(DockComponent* component)
{
    return std::any_of(strips_.begin(), strips_.end(), [&](DockAutoHideStrip* s) { return s->containsComponent(component); });
}

void MainDockPanel::restoreAutoHide(vork::Archive& archive, DockComponent* component)
{
    if (!archive.isLoading() || !component || component->state() != DockStateAutoHide)
        return;
    if (DockAutoHideStrip* s = strip(component->dockSide()))
        s->addComponent(component);
}

bool MainDockPanel::isAutoHidePanelOf(DockComponent* component)
{
    return popOut_ && popOut_->component() == component;
}

void MainDockPanel::startHideTimer(int milliseconds)
{
    hideTimer_->start(milliseconds, true);
}

void MainDockPanel::OnInternalIdle()
{
    DockPanel::OnInternalIdle();
    if (popOut_)
        idleCheck(wxGetMousePosition());
}

void MainDockPanel::idleCheck(const wxPoint& mouse)
{
    if (!popOut_)
        return;
    wxWindow* focused = wxWindow::FindFocus();
    for (wxWindow* w = focused ? focused->GetParent() : nullptr; w; w = w->GetParent())
        if (w == popOut_) {
            hideTimer_->stop();
            return;
        }
    if (focused != popOut_) {
        if (mouse == lastMouse_)
            return;
        lastMouse_ = mouse;
        DockComponent* under = nullptr;
        for (DockAutoHideStrip* s : strips_)
            if ((under = s->componentAt(mouse)))
                break;
        DockComponent* c = popOut_->component();
        bool componentFocused = false;
        if (c && c->window())
            for (wxWindow* w = focused; w; w = w->GetParent())
                if (w == c->window())
                    componentFocused = true;
        if (!componentFocused && under != c && !popOut_->GetScreenRect().Contains(mouse)) {
            if (!hideTimer_->isRunning())
                hideTimer_->start(1500, true);
            return;
        }
    }
    hideTimer_->stop();
}

int MainDockPanel::appEventHook(void* object, wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_LEFT_DOWN && type != wxEVT_MIDDLE_DOWN && type != wxEVT_RIGHT_DOWN)
        return -1;
    auto* self = static_cast<MainDockPanel*>(object);
    DockAutoHidePanel* pop = self->popOut_;
    if (!pop || !pop->IsShownOnScreen())
        return -1;
    // presses on the pop-out and on the strips (whose tabs show pop-outs) keep it
    for (auto* w = dynamic_cast<wxWindow*>(event.GetEventObject()); w; w = w->GetParent())
        if (w == pop || std::find(self->strips_.begin(), self->strips_.end(), w) != self->strips_.end())
            return -1;
    self->hideAutoHidePanel(true);
    return -1;
}
