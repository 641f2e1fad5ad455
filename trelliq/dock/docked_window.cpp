/*
 * Runs a docked window: a group of tabs inside one frame with caption, buttons and tab strip,
 * which moves between dock panels, auto-hide and a top-level frame of its own while the tabs'
 * windows live on. The frame is made once a tab with a window and a parent are there; later tab
 * changes come in through the activeChanged signal and state changes through stateChanged. Frame
 * and docked window point at each other, so the one that goes first has to cut the link. Floating
 * takes the window out of the layout and remembers the home panel and side that dockBack uses.
 */
#include "trelliq/dock/docked_window.h"

#include "trelliq/dock/app_panel.h"
#include "trelliq/dock/dock_document.h"
#include "trelliq/dock/dock_drag.h"
#include "trelliq/dock/dock_events.h"
#include "trelliq/dock/dock_splitter.h"
#include "trelliq/dock/dock_tab_strip.h"
#include "trelliq/dock/panel_serialization.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/crypto/base64.h"
#include "vork/gui/icon_lookup.h"
#include "vork/settings/gui/window_frame.h"
#include "vork/stream/archive.h"
#include "vork/thread/app.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/sizer.h>
#include <wx/filefn.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include <algorithm>

wxDEFINE_EVENT(EVT_NOTIFY_DOCKED_WINDOW, NotifyDockedWindowEvent);
wxDEFINE_EVENT(EVT_DOCKED_WINDOW_FLAGS, DockedWindowFlagsEvent);

NotifyDockedWindowEvent::NotifyDockedWindowEvent(DockedWindow* dockedWindow, DockedWindowInfo* tab)
    : wxEvent(0, EVT_NOTIFY_DOCKED_WINDOW)
    , dockedWindow_(dockedWindow)
    , tab_(tab)
{
}

DockedWindowFlagsEvent::DockedWindowFlagsEvent(DockedWindow* dockedWindow)
    : wxEvent(0, EVT_DOCKED_WINDOW_FLAGS)
    , dockedWindow_(dockedWindow)
{
}

namespace {

// The event goes synchronously to the tab's own window; a tab without a window gets none.
void deliver(wxEvent& event, DockedWindowInfo* tab)
{
    if (tab && tab->window())
        tab->window()->GetEventHandler()->ProcessEvent(event);
}

vork::gui::wx::Icon resourceIcon(const char* name)
{
    // Without the application object the lookup is skipped and the caller gets an empty icon.
    return vork::gui::wx::theApp ? vork::gui::wx::FindPng(name) : vork::gui::wx::Icon();
}

} // namespace

// --- frame

DockedWindowPanel::DockedWindowPanel(wxWindow* parent, DockedWindow* owner)
    : vork::gui::wx::Panel(parent, wxBORDER_NONE, "vorkpanel")
    , owner_(owner)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    setBackgroundSmartColour(vork::gui::wx::SmartColour(16));
    Bind(wxEVT_CONTEXT_MENU, &DockedWindowPanel::onContextMenu, this);
    // The tracker is given a target only by setFloating(true), so these events resize nothing
    // while a splitter places the frame.
    for (const auto& type : { wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_LEAVE_WINDOW })
        Bind(type, [this](wxMouseEvent& event) { tracker_.onMouse(event); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { tracker_.onCaptureLost(); });
}

DockedWindowPanel::~DockedWindowPanel()
{
    // The resize handles are a child of the parent, not of this panel, so they would outlive it
    // unless removed here.
    setFloating(false);
    if (owner_)
        owner_->frameDestroyed();
}

// handles_ doubles as the on/off flag, so a repeated call with the same value does nothing.
// Turning off clears the tracker's target and releases the mouse before the handles go, so that no
// half-finished resize keeps the capture.
void DockedWindowPanel::setFloating(bool on)
{
    if (on == (handles_ != nullptr))
        return;
    if (!on) {
        tracker_.target = nullptr;
        if (HasCapture())
            ReleaseMouse();
        handles_->setTarget(nullptr);
        handles_->Destroy();
        handles_ = nullptr;
        return;
    }
    handles_ = new ResizeHandleWin(GetParent(), ResizeHandleWin::WideMargin | ResizeHandleWin::MoveGrip);
    handles_->setTarget(this);
    tracker_.target = this;
    tracker_.window = this;
    // Handles for a hidden frame stay hidden; Show brings them up together with the frame.
    if (IsShown())
        handles_->Show();
}

bool DockedWindowPanel::Show(bool show)
{
    const bool changed = vork::gui::wx::Panel::Show(show);
    // The handles are a sibling window, so hiding the panel does not hide them by itself. On
    // showing they are also placed around the frame, which may have moved meanwhile.
    if (handles_) {
        handles_->Show(show);
        if (show)
            handles_->followTarget();
    }
    return changed;
}

// Takes a screen rectangle from the resize handles and turns it into the parent's client
// coordinates, which setRect of the owner works in. The layout is stored first and layout() then
// moves the frame to it.
void DockedWindowPanel::setRect(int, const wxRect& rect)
{
    if (!owner_ || !GetParent())
        return;
    const wxPoint at = GetParent()->ScreenToClient(rect.GetPosition());
    const wxSize min = GetMinSize();
    // An unset minimum is -1, so the inner max makes it 1. With a minimum width of 120 a requested
    // 80 becomes 120; with none set a requested -5 becomes 1.
    const int width = std::max(rect.width, std::max(min.x, 1));
    const int height = std::max(rect.height, std::max(min.y, 1));
    owner_->setRect(at.x, at.y, width, height, 0);
    owner_->layout();
}

void DockedWindowPanel::endResize()
{
    if (owner_)
        owner_->layoutChanged();
}

bool DockedWindowPanel::gripPressed(int button, const wxPoint& screenPoint)
{
    if (owner_)
        owner_->startDrag(button, screenPoint);
    // True whether or not a drag began, and also without an owner.
    return true;
}

void DockedWindowPanel::updateBorder()
{
    // The border belongs to the first item of innerSizer, which is the caption sizer because
    // buildCaption adds it before the tab strip. Before buildCaption there is no inner sizer and
    // only the colour is set.
    if (innerSizer && !innerSizer->GetChildren().empty()) {
        innerSizer->GetItem(std::size_t(0))->SetBorder(borderShown ? 1 : 0);
        innerSizer->Layout();
    }
    setBackgroundSmartColour(vork::gui::wx::SmartColour(16));
}

void DockedWindowPanel::onContextMenu(wxContextMenuEvent& event)
{
    DockedWindowInfo* tab = owner_ ? owner_->tabs().active() : nullptr;
    // A context menu event climbs from a window to its parents, so one that the tab's window
    // leaves unhandled can come back to this frame. handingOn_ marks that second arrival, which is
    // skipped instead of being handed down again without end.
    if (handingOn_ || !tab || !tab->window()) {
        event.Skip();
        return;
    }
    handingOn_ = true;
    tab->window()->GetEventHandler()->ProcessEvent(event);
    handingOn_ = false;
}

// --- docked window

DockedWindow::DockedWindow() = default;

DockedWindow::DockedWindow(const DockedWindowInfoRef& tab)
{
    addTab(tab);
}

// The window's best size is taken once, at this moment. A null window gives a tab without a
// target, for which attachFrame makes no frame.
DockedWindow::DockedWindow(wxWindow* window, const vork::String& title, const DockIcon& icon, unsigned attributes)
{
    DockSize best;
    if (window) {
        const wxSize b = window->GetBestSize();
        best = { b.x, b.y };
    }
    addTab(DockedWindowInfoRef(new DockedWindowInfo(
        DockedWindowTargetRef(window ? new DockedWindowTargetWindow(window) : nullptr), title, icon, attributes, best)));
}

DockedWindow::~DockedWindow()
{
    // The focus slot captures this, and destroying the frame can move the focus, so the connection
    // ends first.
    focusConnection_.disconnect();
    if (frame_) {
        DockedWindowPanel* f = frame_;
        // Cleared before the frame is destroyed, and the frame is told to forget its owner, so
        // neither side reaches the other while it is being torn down.
        frame_ = nullptr;
        f->detachOwner();
        f->Destroy();
    }
    tabs_.takeAll();
}

// The owner's content window comes first; without an owner the frame takes the place under the
// parent the active tab's window already has. Null means that no frame can be made yet, and
// ownerChanged tries again once there is an owner.
wxWindow* DockedWindow::frameParent() const
{
    if (DockPanelBase* owner = ownerPanel())
        return owner->contentWindow();
    DockedWindowInfo* tab = tabs_.active();
    return tab && tab->window() ? tab->window()->GetParent() : nullptr;
}

void DockedWindow::createFrame(wxWindow* parent)
{
    if (!parent || frame_)
        return;
    // Connected together with the one frame, since onFocusChanged does nothing without a frame.
    // Without the application object the window never learns of focus changes.
    if (vork::gui::wx::theApp)
        focusConnection_ = vork::gui::wx::theApp->focusChangedSignal().connect(this, [this](wxWindow*, wxWindow* gained) { onFocusChanged(gained); });
    frame_ = new DockedWindowPanel(parent, this);
}

void DockedWindow::adoptWindow(DockedWindowInfo* tab)
{
    if (!frame_ || !tab || !tab->target)
        return;
    // Moved before the event is sent, so the handler already finds its window inside the frame.
    tab->target->reparent(frame_);
    NotifyDockedWindowEvent event(this, tab);
    deliver(event, tab);
}

// Adds the tab and makes the frame if this is the first tab that allows it. With the caption
// already built, attachFrame merely moves the active tab's window into the frame; the window of a
// tab in the background follows when onCurrentTabChanged brings it to the front.
void DockedWindow::addTab(const DockedWindowInfoRef& tab)
{
    if (!tab)
        return;
    tabs_.add(tab);
    tabs_.fillConstraints(layout_);
    attachFrame();
}

void DockedWindow::attachFrame()
{
    DockedWindowInfo* tab = tabs_.active();
    if (!tab || !tab->window())
        return;
    createFrame(frameParent());
    if (!frame_)
        return;
    tab->target->reparent(frame_);
    buildCaption();
}

// Builds the inside of the frame once, with outerSizer_ as the mark that it is done. The outer
// sizer holds the middle one, which holds the caption sizer above the tab strip; the caption sizer
// holds the caption and the window of one tab. Other tabs' windows are not in a sizer until
// onCurrentTabChanged swaps them in.
void DockedWindow::buildCaption()
{
    DockedWindowInfo* tab = tabs_.active();
    if (!frame_ || !tab || !tab->window() || outerSizer_)
        return;
    auto* caption = new DockCaption(frame_, tab->title, this);
    caption_ = caption;
    closeButton_ = caption->addButton(resourceIcon("dock_close.png"), [this] { closeCurrentTab(); }, vork::translate("Close"));
    closeButton_->setGlyph('x');
    pinButton_ = caption->addToggleButton(resourceIcon("dock_autohide.png"), resourceIcon("dock_pinned.png"),
        [this](bool pressed) { togglePin(pressed); }, vork::translate("Pin / Auto Hide"));
    pinButton_->setGlyph('p');
    caption->setIcon(tab->icon);
    tabStrip_ = new DockTabStrip(frame_, tabs_, this);
    captionSizer_ = new wxBoxSizer(wxVERTICAL);
    captionSizer_->Add(caption, 0, wxEXPAND);
    captionSizer_->Add(tab->window(), 1, wxEXPAND | wxTOP, 0);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->Add(captionSizer_, 1, wxEXPAND | wxALL, 1);
    middle->Add(tabStrip_, 0, wxEXPAND);
    outerSizer_ = new wxBoxSizer(wxVERTICAL);
    outerSizer_->Add(middle, 1, wxEXPAND | wxALL, 0);
    frame_->innerSizer = middle;
    tab->window()->Show();
    frame_->SetSizer(outerSizer_);
    refreshTabStrip();
    refreshButtons();
    // The flags can have been set or read before there was a caption or frame to apply them to, so
    // they are applied now.
    if (!showTitleBar_)
        captionSizer_->Show(caption, false);
    if (!showBorder_)
        frame_->borderShown = false;
    frame_->updateBorder();
    // Connected last, because onCurrentTabChanged replaces windows in the sizers built above, and
    // once, because of the check on outerSizer_.
    tabs_.activeChanged().connect(this, [this](DockedWindowInfo* now, DockedWindowInfo* before) { onCurrentTabChanged(now, before); });
    NotifyDockedWindowEvent event(this, tab);
    deliver(event, tab);
}

// Without an owner both buttons are shown, as nobody forbids closing or hiding. The caption
// rebuilds its list of visible buttons after both have been updated.
void DockedWindow::refreshButtons()
{
    DockPanelBase* owner = ownerPanel();
    if (closeButton_)
        closeButton_->setVisible(!owner || owner->canClose());
    if (pinButton_) {
        pinButton_->setVisible(!owner || owner->canAutoHide());
        pinButton_->setToggled(state() == DockStateAutoHide);
    }
    if (DockCaption* c = caption_.get())
        c->rebuildVisibleButtons();
}

void DockedWindow::refreshTabStrip()
{
    if (!tabStrip_ || !frame_)
        return;
    // A single visible tab needs no strip. Three tabs of which one is hidden by closing still show
    // it; hiding a second one takes the strip away. An auto-hide window has no strip whatever the
    // count.
    const bool shown = state() != DockStateAutoHide && tabs_.visibleCount() > 1;
    tabStrip_->Show(shown);
    frame_->Layout();
}

// Reacts to the tab list's signal by swapping the window in the sizer, then updating caption,
// strip and layout. The new window is shown before the old one is hidden. A null tab means that
// there is none left to show, and the whole frame is hidden.
void DockedWindow::onCurrentTabChanged(DockedWindowInfo* now, DockedWindowInfo* before)
{
    if (!now) {
        show(false);
        return;
    }
    if (now->target)
        now->target->show(true);
    if (outerSizer_ && before && before->window() && now->window() && before->window() != now->window()) {
        // The new window must be a child of the frame before a sizer of that frame may hold it.
        // Replace searches recursively, since the tab's window sits two sizers below the outer
        // one.
        now->target->reparent(frame_);
        outerSizer_->Replace(before->window(), now->window(), true);
    }
    if (before && before != now && before->target)
        before->target->show(false);
    if (DockCaption* c = caption_.get()) {
        c->setTitle(now->title);
        c->setIcon(now->icon);
    }
    // Focus is taken only when the frame can be seen, so a tab change in a hidden window does not
    // draw the keys away from where the user is typing.
    if (state() != DockStateAutoHide && now->target && frame_ && frame_->IsShownOnScreen())
        now->target->setFocus();
    refreshTabStrip();
    if (DockPanelBase* owner = ownerPanel())
        owner->layout();
    if (frame_)
        frame_->Layout();
    layoutChanged();
}

// Called for focus changes in the whole application; walking up the parents finds out whether the
// focus lies inside this frame. A null window is ignored, so the active mark stays when the focus
// goes to no known window.
void DockedWindow::onFocusChanged(wxWindow* focused)
{
    if (!frame_ || !focused)
        return;
    bool now = false;
    for (wxWindow* w = focused; w; w = w->GetParent())
        if (w == frame_) {
            now = true;
            break;
        }
    if (now != active_) {
        active_ = now;
        if (DockCaption* c = caption_.get())
            c->Refresh();
        // An auto-hide panel that loses the focus is not hidden at once: the root panel's timer is
        // started, and does so for this window only if it is the one shown as auto-hide panel.
        if (!now)
            if (DockPanelBase* root = rootPanel(); root && root->isAutoHidePanelOf(this))
                root->startHideTimer(100);
    }
    // Runs for focus moves within the frame too, not just on entering it, so the active tab is
    // touched each time.
    if (active_) {
        frame_->Raise();
        if (DockedWindowInfo* tab = tabs_.active())
            tab->touch();
    }
}

// Turns the tabs' size limits into limits for the frame by adding border, caption and strip. Call
// it again after one of these appears or disappears, as the sums are stored in layout_ and not
// computed on demand.
void DockedWindow::updateSizeHints()
{
    const DockSize mn = tabs_.minimumSize(), mx = tabs_.maximumSize(), best = tabs_.bestSize();
    int v[6] = { mn.width, mn.height, mx.width, mx.height, best.width, best.height };
    if (v[0] <= 0)
        v[0] = 16;
    if (v[1] <= 0)
        v[1] = 16;
    // the frame around the tab's window: its border's pixel on each side (a frame still to come has
    // the border it will be given), its caption above and its tab strip below
    const int frameExtra = (frame_ ? frame_->borderShown : showBorder_) ? 2 : 0;
    DockCaption* c = caption_.get();
    int chromeHeight = c && c->IsShown() && showTitleBar_ ? c->GetMinSize().y : 0;
    if (tabStrip_ && tabStrip_->IsShown())
        chromeHeight += tabStrip_->GetEffectiveMinSize().y;
    // Even places are widths and odd ones heights; a negative value is passed on unchanged. With a
    // border of 2, a caption of 20 and a strip of 24, a minimum of 0 x 0 first becomes 16 x 16 and
    // then 18 x 62, while a maximum of -1 stays -1.
    for (int i = 0; i < 6; ++i) {
        if (v[i] < 0)
            continue;
        v[i] += frameExtra;
        if (i % 2 == 1)
            v[i] += chromeHeight;
    }
    layout_.horz.min = v[0];
    layout_.vert.min = v[1];
    layout_.horz.max = v[2];
    layout_.vert.max = v[3];
    layout_.horz.best = v[4];
    layout_.vert.best = v[5];
}

// Puts the stored rectangle on the frame, or records it in the active tab while there is no frame.
// An auto-hide window sits at 0, 0 of its parent with its own pair of sizes, so the docked size is
// kept for its return.
void DockedWindow::layout()
{
    refreshTabStrip();
    if (DockCaption* c = caption_.get())
        c->updateActiveFrom(wxWindow::FindFocus());
    const bool autoHide = state() == DockStateAutoHide;
    const wxRect r = autoHide ? wxRect(0, 0, layout_.horz.autohide, layout_.vert.autohide)
                              : wxRect(layout_.horz.position, layout_.vert.position, layout_.horz.size, layout_.vert.size);
    if (frame_) {
        const wxRect before = frame_->GetRect();
        // The flag makes -1 a real coordinate; without it wxWidgets would read -1 as keep the
        // present value.
        frame_->SetSize(r, wxSIZE_ALLOW_MINUS_ONE);
        if (frame_->GetSize() != before.GetSize()) {
            frame_->Layout();
            frame_->Refresh(true);
        }
        // Reported only if the rectangle really changed, so laying out the same place again stays
        // silent. A move without a new size is reported too, but needs no inner layout.
        if (frame_->GetRect() != before)
            layoutChanged();
    } else if (DockedWindowInfo* tab = tabs_.active()) {
        if (tab->setRectChanged({ r.x, r.y, r.width, r.height }))
            layoutChanged();
    }
}

void DockedWindow::ownerChanged(DockPanelBase*, DockPanelBase* newOwner)
{
    // The frame follows its window to the new owner's content window and leaves its old sizer
    // first. With a null owner it stays under its present parent, and floatAt moves it itself.
    if (newOwner && frame_) {
        wxWindow* content = newOwner->contentWindow();
        if (content && frame_->GetParent() != content) {
            if (wxSizer* s = frame_->GetContainingSizer())
                s->Detach(frame_);
            frame_->Reparent(content);
        }
        refreshButtons();
    } else if (newOwner && !frame_) {
        attachFrame();
    }
    if (frame_)
        frame_->updateBorder();
}

void DockedWindow::attached()
{
    refreshButtons();
    // The loop runs over a copy whose references keep the tabs alive, since a handler may add or
    // remove tabs.
    for (const DockedWindowInfoRef& tab : std::vector<DockedWindowInfoRef>(tabs_.infos())) {
        DockedWindowFlagsEvent event(this);
        deliver(event, tab.get());
    }
}

// Handles a drop on this window. A side position is passed to the main panel; the centre merges
// the tabs of the dragged windows into this one. Dropping the window on its own centre moves
// nothing but still counts as handled.
bool DockedWindow::dockAt(IDragDockSource& source, int position)
{
    if (position != DockCentre) {
        DockPanelBase* main = rootPanel();
        return main && main->dropOn(source, this, position);
    }
    std::vector<DockComponentRef> dragged;
    source.components(ownerPanel(), false, dragged);
    for (const DockComponentRef& c : dragged) {
        DockedWindow* other = c ? c->asDockedWindow() : nullptr;
        if (!other || other == this)
            continue;
        other->activate();
        if (tabStrip_)
            tabStrip_->clearHeld();
        std::vector<DockedWindowInfoRef> moved;
        // Empties the other window while its tabs stay alive in moved.
        other->detachWindows(moved);
        DockedWindowInfoRef current;
        // All windows are moved into this frame and hidden before a tab is added, so the final
        // setActive has just one to show.
        for (const DockedWindowInfoRef& tab : moved) {
            adoptWindow(tab.get());
            if (tab->window())
                tab->window()->Hide();
        }
        for (const DockedWindowInfoRef& tab : moved) {
            if (!tabs_.contains(tab.get()))
                tabs_.add(tab);
            current = tab;
        }
        // The emptied window leaves the layout. The reference in dragged keeps it alive until the
        // end of the call.
        if (DockComponent* p = other->parent())
            p->replaceChild(other, DockComponentRef());
        refreshTabStrip();
        layout();
        // The last tab moved becomes active: dropping C and D on a window with A and B leaves D in
        // front.
        if (current)
            tabs_.setActive(current.get());
    }
    if (DockPanelBase* owner = ownerPanel())
        owner->layout();
    return true;
}

void DockedWindow::detachWindows(std::vector<DockedWindowInfoRef>& list)
{
    // Of the tabs' windows only the active one is in a sizer, and it must be taken out before the
    // tab goes to another frame. The caller receives the references, so the tabs survive the
    // emptied list.
    DockedWindowInfo* current = tabs_.active();
    if (current && outerSizer_ && current->window())
        outerSizer_->Detach(current->window());
    for (const DockedWindowInfoRef& tab : tabs_.takeAll())
        list.push_back(tab);
}

// Brings buttons, frame parent, visibility and handles in line with a new state. The frame goes
// back under its owner's content window, except on entering auto-hide, where the parent is left as
// it is.
void DockedWindow::stateChanged(int newState, int oldState)
{
    if (pinButton_)
        pinButton_->setToggled(newState == DockStateAutoHide);
    if (frame_) {
        if (DockPanelBase* owner = ownerPanel()) {
            wxWindow* content = owner->contentWindow();
            if (content && frame_->GetParent() != content && newState != DockStateAutoHide) {
                if (wxSizer* s = frame_->GetContainingSizer())
                    s->Detach(frame_);
                frame_->Reparent(content);
            }
        }
    }
    if (newState != DockStateHidden && newState != DockStateAutoHide)
        setVisible(true);
    if (frame_) {
        // a floating window keeps its own rectangle; no splitter places it
        frame_->setFloating(newState == DockStateFloating);
        if (newState == DockStateFloating) {
            layout();
            frame_->Raise();
        }
    }
    refreshTabStrip();
    // The root is told only when auto-hide begins or ends: docked to auto-hide calls it with true,
    // floating to docked does not call it.
    if ((newState == DockStateAutoHide) != (oldState == DockStateAutoHide))
        if (DockPanelBase* root = rootPanel())
            root->setAutoHide(this, newState == DockStateAutoHide, false);
    if (newState != oldState)
        layoutChanged();
}

void DockedWindow::refreshState()
{
    if (!tabs_.empty())
        return;
    // The parent may hold the last reference, so this one keeps the object alive until the method
    // returns.
    DockComponentRef keep(this);
    if (frame_) {
        DockedWindowPanel* f = frame_;
        // A window without tabs has no use for its frame. The pointer is cleared and the owner
        // detached first, so the dying frame does not report back here.
        frame_ = nullptr;
        f->detachOwner();
        f->Destroy();
    }
    if (DockComponent* p = parent())
        p->replaceChild(this, DockComponentRef());
}

vork::String DockedWindow::title() const
{
    DockedWindowInfo* tab = tabs_.active();
    return tab ? tab->title : vork::String();
}

// Shows or hides the active tab's window together with the frame; without a frame nothing happens,
// not even to the tab.
void DockedWindow::show(bool visible)
{
    if (!frame_)
        return;
    if (DockedWindowInfo* tab = tabs_.active())
        tab->show(visible);
    frame_->Show(visible);
}

void DockedWindow::activate()
{
    if (DockedWindowInfo* tab = tabs_.active())
        if (tab->target && frame_ && frame_->IsShownOnScreen())
            tab->target->setFocus();
}

bool DockedWindow::revealTab(DockedWindowInfo* tab)
{
    if (!tabs_.setActiveIfPresent(tab))
        return false;
    // An auto-hide window only gets its active tab changed here; it is not made visible. False is
    // returned when the tab is not one of this window's.
    if (state() != DockStateAutoHide)
        setVisible(true);
    return true;
}

bool DockedWindow::revealWindow(wxWindow* window)
{
    DockedWindowInfo* tab = findTabOfWindow(window);
    return tab && revealTab(tab);
}

DockedWindowInfo* DockedWindow::findTabOfWindow(wxWindow* window) const
{
    for (const DockedWindowInfoRef& tab : tabs_.infos())
        if (window && tab->window() == window)
            return tab.get();
    return nullptr;
}

DockedWindowInfo* DockedWindow::findTabByTitle(const vork::String& title) const
{
    // Of several tabs with the same title the first one wins.
    for (const DockedWindowInfoRef& tab : tabs_.infos())
        if (tab->title == title)
            return tab.get();
    return nullptr;
}

DockComponent* DockedWindow::findPanel(wxWindow* window)
{
    return findTabOfWindow(window) ? this : nullptr;
}

DockComponent* DockedWindow::holdsTab(DockedWindowInfo* tab)
{
    return tabs_.contains(tab) ? this : nullptr;
}

void DockedWindow::setTabTitle(DockedWindowInfo* tab, const vork::String& title)
{
    if (!tab || tab->title == title)
        return;
    tab->title = title;
    if (tab == tabs_.active())
        if (DockCaption* c = caption_.get())
            c->setTitle(title);
    if (tabStrip_) {
        // Painting is also what records the tab rectangles, and a new title can change the widths.
        // Update paints at once, so the next click is tested against the new places.
        tabStrip_->Refresh();
        tabStrip_->Update();
    }
    layoutChanged();
}

void DockedWindow::setShowTitleBar(bool on)
{
    // Kept even while there is no caption; buildCaption applies it later.
    showTitleBar_ = on;
    DockCaption* c = caption_.get();
    if (c && captionSizer_) {
        captionSizer_->Show(c, on);
        layout();
    }
}

void DockedWindow::setShowBorder(bool on)
{
    showBorder_ = on;
    if (frame_) {
        frame_->borderShown = on;
        frame_->updateBorder();
    }
}

// Closes the active tab in one of two ways: a non-destructive tab is hidden and can be revealed
// again, any other is removed and its window destroyed. What remains decides the rest: no tabs at
// all takes the window out of the layout, only hidden tabs put it in the hidden state, and
// otherwise it stays open with another tab.
void DockedWindow::closeCurrentTab()
{
    // This reference keeps the tab usable after its removal from the list.
    DockedWindowInfoRef tab(tabs_.active());
    if (tab) {
        if (tab->isNonDestructiveClose()) {
            tabs_.hide(tab.get());
            tab->show(false);
        } else {
            // Removed from the list before its window is destroyed, so a change of the active tab
            // can still swap the old window in the sizer for the new one.
            tabs_.remove(tab.get());
            if (outerSizer_ && tab->window())
                outerSizer_->Detach(tab->window());
            if (wxWindow* w = tab->window())
                w->Destroy();
        }
    }
    DockPanelBase* root = rootPanel();
    if (tabs_.empty()) {
        if (root)
            root->removeFromAutoHide(this);
        DockComponentRef keep(this);
        if (DockComponent* p = parent())
            p->replaceChild(this, DockComponentRef());
        // the window goes once the event that closed it has been handled
        if (wxTheApp)
            wxTheApp->CallAfter([keep] { });
    } else if (tabs_.hasNoVisible()) {
        setState(DockStateHidden);
        show(false);
        if (root) {
            root->hideAutoHidePanel(false);
            root->layout();
        }
    }
    if (tab)
        layoutChanged();
}

// Returns false and changes nothing if owner or root is absent or the owner forbids auto-hide.
// pressed means auto-hide, not pinned, which matches how refreshButtons sets the button.
bool DockedWindow::togglePin(bool pressed)
{
    DockPanelBase* owner = ownerPanel();
    DockPanelBase* root = rootPanel();
    if (!owner || !root || !owner->canAutoHide())
        return false;
    root->setAutoHide(this, pressed, true);
    root->hideAutoHidePanel(true);
    return true;
}

void DockedWindow::startDrag(int button, const wxPoint& screenPoint)
{
    // a floating window has left its panel: its home panel handles the drag
    DockPanelBase* owner = isFloating() ? home_.get() : ownerPanel();
    // A panel that is no drag handler starts no drag, and neither does one with a drag already
    // running.
    auto* handler = dynamic_cast<vork::gui::wx::IDragHandler*>(isFloating() ? home_.get() : rootPanel());
    if (!owner || !handler || !owner->canDrag() || vork::gui::wx::DragEventHandler::isDragging(handler))
        return;
    // the drag manager holds a plain pointer to this source until the drag is over
    dragHold_ = DockComponentRef(this);
    vork::gui::wx::DragEventHandler::beginDrag(handler, button, screenPoint, this);
    // The hold is taken before beginDrag, because a drag may end inside that call and dragFinished
    // releases it. If none is running now, nothing else would release it.
    if (!vork::gui::wx::DragEventHandler::isDragging(handler))
        dragHold_ = DockComponentRef();
}

void DockedWindow::components(DockPanelBase*, bool, std::vector<DockComponentRef>& out)
{
    out.push_back(DockComponentRef(this));
}

// Takes the window out of sight for the drag: its state becomes dragging, the frame is hidden and
// the owner lays out the rest without it. Without a main panel it returns null before anything has
// changed. dragFinished brings the window back.
wxWindow* DockedWindow::createDragFrame(DockPanelBase*)
{
    DockPanelBase* root = isFloating() ? home_.get() : rootPanel();
    auto* main = dynamic_cast<MainDockPanel*>(root);
    if (!main)
        return nullptr;
    main->hideAutoHidePanel(false);
    setState(DockStateDragging);
    if (frame_)
        frame_->Hide();
    if (DockPanelBase* owner = ownerPanel())
        owner->layout();
    DockedWindowInfo* tab = tabs_.active();
    return main->makeDragFrame(title(), tab ? tab->icon : DockIcon());
}

void DockedWindow::dragFinished(bool nothingDropped)
{
    DockComponentRef keep(std::move(dragHold_)); // may be the last reference: released on return
    // a floating window docked by the drag leaves its own frame empty
    if (floatFrame_ && frame_ && frame_->GetParent() != floatFrame_.get()) {
        wxFrame* empty = floatFrame_.get();
        floatFrame_ = nullptr;
        empty->Destroy();
    }
    if (nothingDropped) {
        // A state that has already left dragging, as floatAt sees to, is left alone.
        if (state() == DockStateDragging) {
            setState(settledState());
            if (DockPanelBase* owner = ownerPanel())
                owner->layout();
        }
        return;
    }
    if (DockPanelBase* root = rootPanel())
        root->removeFromAutoHide(this);
    if (pinButton_)
        pinButton_->setToggled(false);
    if (frame_ && !tabs_.empty())
        frame_->Show();
}

namespace {

/// The frame of a floating docked window: it holds the window (and so keeps it alive) while it
/// floats; closing it docks the window back.
class FloatFrame : public wxFrame
{
public:
    FloatFrame(wxWindow* parent, const wxString& title, DockedWindow* window)
        : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxRESIZE_BORDER | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT, "DockFloatFrame")
        , held_(window)
    {
        SetSizer(new wxBoxSizer(wxVERTICAL));
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            // When dockBack succeeds it destroys this frame itself, so the event is not skipped.
            // Otherwise Skip lets the default handling close the frame.
            if (auto* w = held_.get() ? held_->asDockedWindow() : nullptr; w && w->isFloating() && w->dockBack())
                return;
            event.Skip();
        });
    }
    /// Lets go of the window (it lives on in the layout).
    void release() { held_ = DockComponentRef(); }
    DockedWindow* held() const { return held_ ? held_->asDockedWindow() : nullptr; }

private:
    DockComponentRef held_;
};

} // namespace

// Fits rect into area, shrinking before moving: clamp needs its lower bound not above the upper
// one, which holds once the size is no larger than the area. In an area of 1920 x 1040 at 0, 0, a
// rectangle of 400 x 300 at 1800, 900 moves to 1520, 740.
wxRect keptInside(const wxRect& rect, const wxRect& area)
{
    wxRect r = rect;
    r.width = std::min(r.width, area.width);
    r.height = std::min(r.height, area.height);
    r.x = std::clamp(r.x, area.x, area.x + area.width - r.width);
    r.y = std::clamp(r.y, area.y, area.y + area.height - r.height);
    return r;
}

namespace {

/// The work area of the display that shows the point (the first display's when none does).
wxRect workAreaAt(const wxPoint& point)
{
    const int index = wxDisplay::GetFromPoint(point);
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

/// Moves and shrinks a top-level frame so that all of it lies on the work area at its top left.
void keepOnScreen(wxTopLevelWindow* frame, const wxPoint& topLeft)
{
    const wxRect area = workAreaAt(topLeft);
    // with the window manager's frame, learnt before the frame first shows
    vork::frameEdges(frame);
    const wxSize outer = vork::outerRect(frame).GetSize();
    const wxRect kept = keptInside(wxRect(topLeft, outer), area);
    if (kept.GetSize() != outer) {
        const wxSize client = frame->GetClientSize();
        // The limit applies to the outer size but the client size is what gets set, so the surplus
        // is taken from it. An outer height of 1100 on an area of 1040 with a client height of
        // 1061 gives 1061 - 60 = 1001.
        frame->SetClientSize(client.x - (outer.x - kept.width), client.y - (outer.y - kept.height));
    }
    frame->Move(kept.GetPosition());
}

} // namespace

// Gives the window a top-level frame of its own at a screen point. One that already has such a
// frame is only moved and, for a full size, resized. Otherwise it needs a main panel, a frame and
// a tab, and without them returns false with nothing changed. The state is not set to
// DockStateFloating, which means floating inside a panel with resize handles.
bool DockedWindow::floatAt(const wxPoint& screenPoint, const wxSize& clientSize)
{
    if (floatFrame_) {
        // moved by a drag of its caption: no longer dragging
        if (state() == DockStateDragging)
            setState(DockStateDocked);
        if (clientSize.IsFullySpecified())
            floatFrame_->SetClientSize(clientSize);
        keepOnScreen(floatFrame_.get(), screenPoint);
        return true;
    }
    DockPanelBase* root = rootPanel();
    auto* main = dynamic_cast<MainDockPanel*>(root);
    if (!main || !frame_ || tabs_.empty())
        return false;
    // Leaving the parent can drop the last reference before the floating frame takes its own.
    DockComponentRef keep(this);
    home_ = root;
    // Side and size are read while the window is still in the layout, since both depend on its
    // place there. A window with no side will dock back on the right.
    const int side = dockSide();
    homeSide_ = side != DockNone ? side : DockRight;
    const wxSize size = frame_->GetSize();
    // settled first: a window that was being dragged is docked in its state, not dragging
    if (state() == DockStateDragging || state() == DockStateAutoHide)
        setState(DockStateDocked);
    if (pinButton_)
        pinButton_->setToggled(false);
    root->removeFromAutoHide(this);
    if (DockComponent* p = parent())
        p->replaceChild(this, DockComponentRef());
    setOwner(nullptr); // out of the layout: its home panel takes it back
    root->refreshState();
    root->layout();
    wxWindow* mainWindow = wxGetTopLevelParent(main);
    // the focus in the window that floats would leave the main window none: its keys would reach
    // no window of it once the user is back in it
    bool focusGoes = false;
    // Looked up before the frame is reparented, while the focus is still where the user left it.
    for (wxWindow* w = wxWindow::FindFocus(); w && !focusGoes; w = w->GetParent())
        focusGoes = w == frame_;
    auto* floating = new FloatFrame(mainWindow, wxString(title()), this);
    if (wxSizer* s = frame_->GetContainingSizer())
        s->Detach(frame_);
    frame_->Reparent(floating);
    if (focusGoes) {
        wxWindow* page = AppPanel::centralPage();
        (page && page->IsShownOnScreen() && wxGetTopLevelParent(page) == mainWindow ? page : main)->SetFocus();
    }
    floating->GetSizer()->Add(frame_, 1, wxEXPAND);
    // A full size above 40 each way is used as given. Failing that the docked size serves under
    // the same limit, so a frame of 320 x 30 opens at 300 x 200.
    if (clientSize.IsFullySpecified() && clientSize.x > 40 && clientSize.y > 40)
        floating->SetClientSize(clientSize);
    else
        floating->SetClientSize(size.x > 40 && size.y > 40 ? size : wxSize(300, 200));
    // a tall docked panel floated low on the screen keeps its bottom on the screen
    keepOnScreen(floating, screenPoint);
    floatFrame_ = floating;
    // The saved place is spent now; dockBackFloatingWindows records a new one when the window is
    // docked again.
    floatPlace_ = wxRect();
    frame_->Show();
    if (DockedWindowInfo* tab = tabs_.active(); tab && tab->window())
        tab->window()->Show();
    floating->Show();
    floating->Layout();
    main->layoutChanged();
    return true;
}

// Docks back the floating windows that belong to home and notes where each one floated, so
// serialize can write the places and floatSavedWindows can restore them.
void dockBackFloatingWindows(DockPanelBase& home)
{
    // Collected first, because docking back destroys frames and the global list should not change
    // under the loop. A weak reference turns null if its frame goes in the meantime.
    std::vector<wxWeakRef<wxWindow>> frames;
    for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<FloatFrame*>(w))
            frames.emplace_back(w);
    for (const wxWeakRef<wxWindow>& w : frames)
        if (auto* frame = dynamic_cast<FloatFrame*>(w.get()))
            if (DockedWindow* window = frame->held(); window && window->homePanel() == &home) {
                // Outer position with client size is the pair that floatAt takes, so the window
                // returns to the same place and size. It is read before dockBack, which destroys
                // the frame.
                const wxRect place(vork::outerRect(frame).GetPosition(), frame->GetClientSize());
                if (window->dockBack())
                    window->setFloatPlace(place);
            }
}

namespace {

// Gathers references instead of floating windows on the spot, since floatAt takes them out of the
// tree that is being walked. A docked window ends the descent.
void collectFloatPlaces(DockComponent* component, std::vector<DockComponentRef>& out)
{
    if (!component)
        return;
    if (DockedWindow* window = component->asDockedWindow()) {
        if (!window->floatPlace().IsEmpty())
            out.emplace_back(window);
        return;
    }
    std::vector<DockComponent*> children;
    component->children(children);
    for (DockComponent* child : children)
        collectFloatPlaces(child, out);
}

} // namespace

void floatSavedWindows(DockPanelBase& home)
{
    std::vector<DockComponentRef> windows;
    collectFloatPlaces(home.root(), windows);
    for (const DockComponentRef& ref : windows)
        if (DockedWindow* window = ref ? ref->asDockedWindow() : nullptr) {
            const wxRect place = window->floatPlace();
            // Cleared before floating, so a window that cannot float does not keep an old place
            // for the next save.
            window->setFloatPlace(wxRect());
            window->floatAt(place.GetPosition(), place.GetSize());
        }
}

// Returns the window to its home panel. It needs the floating frame, the home panel and the inner
// frame, and returns false at once if one of them is gone.
bool DockedWindow::dockBack()
{
    auto* floating = dynamic_cast<FloatFrame*>(floatFrame_.get());
    DockPanelBase* home = home_.get();
    if (!floating || !home || !frame_)
        return false;
    DockComponentRef keep(this);
    floatFrame_ = nullptr;
    // The inner frame must leave the floating one before that is destroyed, or it would be
    // destroyed with it as a child.
    if (wxSizer* s = frame_->GetContainingSizer())
        s->Detach(frame_);
    if (wxWindow* content = home->contentWindow())
        frame_->Reparent(content);
    // The remembered side is tried first; if the home panel refuses it, the centre is tried.
    const bool docked = home->dockComponent(keep, homeSide_, nullptr) || home->dockComponent(keep, DockCentre, nullptr);
    // The frame is deleted later, so it gives up its reference now and does not hold the window
    // until then.
    floating->release();
    floating->Destroy();
    home->layout();
    return docked;
}

void DockedWindow::layoutChanged()
{
    if (DockPanelBase* owner = ownerPanel())
        owner->layoutChanged();
}

void DockedWindow::afterRead(vork::Archive& archive)
{
    if (DockPanelBase* root = rootPanel())
        root->restoreAutoHide(archive, this);
}

// Reads and writes with the same calls, so the order of the elements is part of the format. When
// writing it ends after the tabs; when reading it goes on to put the tabs' windows into the frame
// and rebuild the caption.
void DockedWindow::serialize(vork::Archive& archive)
{
    archive.exchangeElement(L"show_title_bar", showTitleBar_);
    archive.exchangeElement(L"show_border", showBorder_);
    serializeLayout(archive);
    const bool reading = archive.isLoading();
    // where a window that floated when the layout was saved floats again
    if (reading)
        floatPlace_ = wxRect();
    // The group is written only for a window with a saved place, and a layout without it is read
    // as not floating.
    if (reading ? archive.hasChild(L"float") : !floatPlace_.IsEmpty()) {
        archive.beginGroup(L"float");
        vork::ArchiveGroupGuard floatGroup(archive);
        int x = floatPlace_.x, y = floatPlace_.y, width = floatPlace_.width, height = floatPlace_.height;
        archive.exchangeElement(L"x", x);
        archive.exchangeElement(L"y", y);
        archive.exchangeElement(L"width", width);
        archive.exchangeElement(L"height", height);
        // A width or height of zero or less leaves the place empty, so floatSavedWindows passes
        // the window over.
        if (reading && width > 0 && height > 0)
            floatPlace_ = wxRect(x, y, width, height);
    }
    // The frame has to exist before the tabs are read, because it is pushed as the parent for
    // windows made on the way.
    if (reading && !frame_)
        createFrame(frameParent());
    pushParentWindow(frame_);
    try {
        tabs_.serialize(archive);
    } catch (...) {
        // The pushed parent is popped on an exception too, or later windows would be given this
        // frame as parent.
        popParentWindow();
        throw;
    }
    popParentWindow();
    if (!reading)
        return;
    // Windows come in whatever state they were created, so each is moved into the frame and those
    // not active are hidden.
    for (const DockedWindowInfoRef& tab : tabs_.infos()) {
        adoptWindow(tab.get());
        if (tab.get() != tabs_.active() && tab->window())
            tab->window()->Hide();
    }
    setShowTitleBar(showTitleBar_);
    setShowBorder(showBorder_);
    updateSizeHints();
    if (!outerSizer_ && !tabs_.empty())
        buildCaption();
    if (pinButton_)
        pinButton_->setToggled(state() == DockStateAutoHide);
    int width = layout_.horz.size, height = layout_.vert.size;
    // A saved size below the current minimum is raised: a width of 100 with a minimum of 162
    // becomes 162. A negative minimum sets no bound.
    if (layout_.horz.min >= 0)
        width = std::max(width, layout_.horz.min);
    if (layout_.vert.min >= 0)
        height = std::max(height, layout_.vert.min);
    if (width != layout_.horz.size || height != layout_.vert.size)
        setRect(layout_.horz.position, layout_.vert.position, width, height, 0);
    // The frame may have been made only above, after the layout was read, so the handles are
    // switched on here. setFloating does nothing if they are already there.
    if (frame_ && state() == DockStateFloating) {
        frame_->setFloating(true);
        layout();
    }
}

// Exchanges an icon as one of three forms, tried in this order: a resource name, a file path, or
// the picture itself as base64 PNG text. Loading clears the icon first, so a picture that is
// missing or unreadable leaves it empty.
void exchangeDockIcon(vork::Archive& archive, DockIcon& icon)
{
    if (archive.isLoading()) {
        vork::String name, src;
        archive.exchangeElement(L"name", name);
        archive.exchangeElement(L"src", src);
        icon = DockIcon();
        if (!name.empty()) {
            // The name is kept even when no picture can be looked up, so saving again does not
            // lose it.
            icon.name = name;
            if (vork::gui::wx::theApp)
                icon.source = vork::gui::wx::FindPng(name).source();
            return;
        }
        if (!src.empty()) {
            wxBitmap bitmap;
            if (wxFileExists(src) && bitmap.LoadFile(src, wxBITMAP_TYPE_ANY) && bitmap.IsOk()) {
                icon.path = src;
                icon.source = std::make_shared<vork::gui::wx::IconSourceScaled>(bitmap);
            }
            return;
        }
        const bool data = archive.beginGroup(L"data");
        vork::ArchiveGroupGuard group(archive);
        if (!data)
            return;
        vork::String text;
        archive.beginCData();
        archive.readString(text);
        archive.endCData();
        const std::string encoded = text.utf8_string();
        if (encoded.empty())
            return;
        std::vector<char> bytes;
        try {
            vork::base64Decode(encoded, bytes);
        } catch (const vork::Exception&) {
            return; // a picture that cannot be read leaves the icon empty
        }
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxImage image;
        if (!image.LoadFile(in, wxBITMAP_TYPE_PNG) || !image.IsOk())
            return;
        icon.source = std::make_shared<vork::gui::wx::IconSourceScaled>(wxBitmap(image, 32));
        return;
    }
    if (!icon.name.empty()) {
        vork::String name = icon.name;
        archive.exchangeElement(L"name", name);
    } else if (!icon.path.empty()) {
        vork::String src = icon.path;
        archive.exchangeElement(L"src", src);
    } else if (icon.source) {
        wxBitmap bitmap = icon.source->bitmap(100);
        wxMemoryOutputStream out;
        // An invalid bitmap leaves the stream empty; empty data is written then, and loading turns
        // it into an empty icon.
        if (bitmap.IsOk())
            bitmap.ConvertToImage().SaveFile(out, wxBITMAP_TYPE_PNG);
        std::vector<char> bytes(out.GetSize());
        if (!bytes.empty())
            out.CopyTo(bytes.data(), bytes.size());
        archive.beginGroup(L"data");
        vork::ArchiveGroupGuard group(archive);
        archive.beginCData();
        archive.writeString(vork::String::FromUTF8(vork::base64Encode(bytes.data(), bytes.size())));
        archive.endCData();
    }
}

// Must run before a layout is read or written, since it hooks up the icon and target exchange and
// lets a docked window be created by its class name.
void registerDockingClasses()
{
    setDockIconExchange(exchangeDockIcon);
    DockComponent::registerCoreClasses();
    DockComponent::registerComponentClass(typeid(DockedWindow), "DockedWindow", [] { return new DockedWindow(); });
    setDockTargetExchange([](vork::Archive& archive, DockedWindowTargetRef& target) {
        wxWindow* window = target ? target->window() : nullptr;
        wxWindow* before = window;
        serializeWindowPointer(archive, window);
        // A target whose window did not change is kept as the same object; a new one is made only
        // for another window, and a null window gives a null target.
        if (archive.isLoading() && window != before)
            target = DockedWindowTargetRef(window ? new DockedWindowTargetWindow(window) : nullptr);
    });
}
