/*
 * Turns mouse drags and toolkit sizes into changes of a tree of docked components. A layout
 * request ends in layoutWindows(), which hands the current root to the sizer adapter; the adapter
 * asks the tree for its least size and places it in the room it was assigned. The main panel wraps
 * that sizer in four strips and also handles docking drags: a controller tracks the drop target,
 * the drop docks or floats the source, and the drag's end refreshes the panels of the layout.
 * Panels find each other through one process-wide registry, and most links to windows are weak,
 * because the toolkit can destroy a window first.
 */
#include "trelliq/dock/dock_panel.h"

#include "trelliq/dock/dock_autohide.h"
#include "trelliq/dock/dock_drag.h"
#include "trelliq/dock/docked_window.h"
#include "trelliq/dock/resize_handles.h"

#include "vork/gui/splitter.h"
#include "vork/stream/archive.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <functional>
#include <memory>

// --- sash

DockSashHint::DockSashHint(wxWindow* parent, const wxRect& screenRect)
    : wxFrame(parent, wxID_ANY, wxString(), screenRect.GetPosition(), screenRect.GetSize(),
          wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT, "DockSashHint")
{
    SetBackgroundColour(*wxBLACK);
    // Alpha 127 of 255 lets about half of what lies below shine through. Where the platform has no
    // transparency the hint stays solid black.
    if (CanSetTransparent())
        SetTransparent(127);
}

DockSash::DockSash(wxWindow* parent, IDockSashHandler* handler, int thickness, int orientationValue)
    : vork::gui::wx::Panel(parent, wxBORDER_NONE, "panel")
    , orientation_(orientationValue)
    , handler_(handler)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Equal least and greatest sizes keep a sizer from stretching the bar across its thickness,
    // while -1 leaves its length free. With orientation 4 and thickness 5 both are (-1, 5), and
    // thickness() reads the 5 back from the least size.
    if (orientation_ == 4) {
        SetMinSize(wxSize(-1, thickness));
        SetMaxSize(wxSize(-1, thickness));
    } else {
        SetMinSize(wxSize(thickness, -1));
        SetMaxSize(wxSize(thickness, -1));
    }
    vork::gui::wx::SmartColour colour;
    if (!vork::gui::wx::SmartColour::fromString("Preferences/DockSash", colour) || !colour.source())
        colour = vork::gui::wx::SmartColour(wxColour(214, 219, 233));
    setBackgroundSmartColour(colour);
    SetCursor(wxCursor(orientation_ == 4 ? wxCURSOR_SIZENS : wxCURSOR_SIZEWE));
    Bind(wxEVT_LEFT_DOWN, &DockSash::onLeftDown, this);
}

DockSash::~DockSash()
{
    // A sash can be destroyed in the middle of its own drag. The drag is ended here, while the
    // members its callbacks use still exist.
    if (vork::gui::wx::DragEventHandler::isDragging(this))
        vork::gui::wx::DragEventHandler::endDragNow(true);
    endHint();
}

int DockSash::thickness() const
{
    return orientation_ == 4 ? GetMinSize().y : GetMinSize().x;
}

void DockSash::onLeftDown(wxMouseEvent& event)
{
    if (GetParent())
        GetParent()->SetFocus();
    // The press is passed in screen coordinates, because dragPosition() takes the difference of
    // two screen points.
    vork::gui::wx::DragEventHandler::beginDrag(this, 1, ClientToScreen(event.GetPosition()), nullptr);
}

void DockSash::onDragStart(const vork::gui::wx::DragState&)
{
    startScreen_ = GetScreenPosition();
    // Drops a hint that may be left, before the pointer to it is overwritten.
    endHint();
    hint_ = new DockSashHint(this, wxRect(startScreen_, GetSize()));
    hint_->Show();
}

wxPoint DockSash::dragPosition(const wxPoint& pointer, const wxPoint& pressed) const
{
    // The sash itself stays put during the drag and only the hint moves, so its own position plus
    // the whole pointer travel gives the place. With orientation 4, a sash at (100, 300), a press
    // at y 302 and a pointer at y 340, p becomes (100, 338). The handler clamps in the parent's
    // client coordinates, hence the conversion there and back.
    wxPoint p = GetScreenPosition();
    if (orientation_ == 4)
        p.y += pointer.y - pressed.y;
    else
        p.x += pointer.x - pressed.x;
    if (handler_ && GetParent()) {
        wxPoint c = GetParent()->ScreenToClient(p);
        handler_->clampSashPosition(c.x, c.y);
        p = GetParent()->ClientToScreen(c);
    }
    return p;
}

void DockSash::onDragMove(const vork::gui::wx::DragState& state)
{
    if (hint_)
        hint_->Move(dragPosition(state.position, state.startPosition));
}

bool DockSash::onDrop(bool cancelled, const vork::gui::wx::DragState& state)
{
    if (!cancelled && hint_ && handler_ && GetParent()) {
        // The place is worked out again from the final pointer state, not read from the hint,
        // whose last move may be older. The hint goes before sashMoved() is called, and no member
        // is read after that call.
        const wxPoint p = GetParent()->ScreenToClient(dragPosition(state.position, state.startPosition));
        endHint();
        handler_->sashMoved(p.x, p.y);
        return true;
    }
    endHint();
    return true;
}

void DockSash::endHint()
{
    if (hint_) {
        hint_->Destroy();
        // Destroy() on a frame may delete it later, so the pointer is cleared at once and a second
        // endHint() does nothing.
        hint_ = nullptr;
    }
}

namespace {

// Lets layout code steer a sash without knowing the window class. The view destroys its sash, but
// the parent window may do so first; the weak reference is then null and the calls fall back to 0,
// false or no action.
class WxSashView : public DockSashView
{
public:
    explicit WxSashView(DockSash* sash) : sash_(sash) { }
    ~WxSashView() override
    {
        if (sash_)
            sash_->Destroy();
    }
    int thickness() const override { return sash_ ? sash_->thickness() : 0; }
    int orientationValue() const override { return sash_ ? sash_->orientationValue() : 0; }
    void place(const DockRect& r) override
    {
        // With this flag a coordinate of -1 is a real position; without it the toolkit would read
        // it as "leave unchanged".
        if (sash_)
            sash_->SetSize(r.x, r.y, r.width, r.height, wxSIZE_ALLOW_MINUS_ONE);
    }
    void show(bool visible) override
    {
        if (sash_)
            sash_->Show(visible);
    }
    bool isShown() const override { return sash_ && sash_->IsShown(); }
    void enable(bool enabled) override
    {
        if (sash_)
            sash_->Enable(enabled);
    }
    void reparent(DockPanelBase* panel) override
    {
        if (sash_ && panel && panel->contentWindow() && sash_->GetParent() != panel->contentWindow())
            sash_->Reparent(panel->contentWindow());
    }

private:
    wxWeakRef<DockSash> sash_;
};

} // namespace

// --- window target

DockedWindowTargetWindow::DockedWindowTargetWindow(wxWindow* window)
    : window_(window)
    , formerParent_(window ? window->GetParent() : nullptr)
{
}

bool DockedWindowTargetWindow::sameTarget(const DockedWindowTarget& other) const
{
    auto* o = dynamic_cast<const DockedWindowTargetWindow*>(&other);
    // Compares the windows, not the target objects. Two targets whose windows are both gone
    // compare equal, as null equals null.
    return o && o->window_.get() == window_.get();
}

#ifdef __WXGTK__
namespace {

// Gives the window that has just shown the focus, once.
void focusOnceShown(wxShowEvent& event)
{
    // Lets other handlers of the show event run as well.
    event.Skip();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window)
        return;
    // Unbinding comes before the test, so the handler is used up by the first show event even if
    // that one hides the window; the test then keeps the focus where it is.
    window->Unbind(wxEVT_SHOW, &focusOnceShown);
    if (window->IsShownOnScreen())
        window->SetFocus();
}

} // namespace
#endif

void DockedWindowTargetWindow::setFocus()
{
    // a window not on the screen yet (its frame not shown) takes no focus: the toolkit would keep
    // a widget never realized as the one that gets the keys
    if (!window_ || !window_->IsShownOnScreen())
        return;
#ifdef __WXGTK__
    // a window docked just now is shown by the toolkit only at its next idle time, and until then
    // its widgets are not realized: a key reaching the one given the focus meanwhile would be lost.
    // It takes the focus once it shows.
    if (window_->m_showOnIdle) {
        window_->Bind(wxEVT_SHOW, &focusOnceShown);
        return;
    }
#endif
    window_->SetFocus();
}

void DockedWindowTargetWindow::show(bool visible)
{
    if (window_)
        window_->Show(visible);
}

DockSize DockedWindowTargetWindow::minSize() const
{
    if (!window_)
        return { 0, 0 };
    // what its contents need: a scrolling pane inside it at least the room of its scroll bars
    const wxSize s = vork::gui::wx::SplitterLayout::contentsLeastOf(window_.get());
    return { s.x, s.y };
}

DockSize DockedWindowTargetWindow::maxSize() const
{
    if (!window_)
        return { 0, 0 };
    // A direction without a limit comes back as -1, the toolkit's default, and is passed on as it
    // is.
    const wxSize s = window_->GetMaxSize();
    return { s.x, s.y };
}

DockRect DockedWindowTargetWindow::rect() const
{
    if (!window_)
        return {};
    const wxRect r = window_->GetRect();
    return { r.x, r.y, r.width, r.height };
}

void DockedWindowTargetWindow::setRect(const DockRect& r)
{
    // Here a width or height of -1 asks the toolkit for a default size, unlike in the sash view's
    // place().
    if (window_)
        window_->SetSize(r.x, r.y, r.width, r.height, wxSIZE_AUTO);
}

void DockedWindowTargetWindow::serialize(vork::Archive& archive)
{
    DockedWindowTargetRef self(this);
    exchangeDockTarget(archive, self);
}

void DockedWindowTargetWindow::reparent(wxWindow* parent)
{
    if (window_ && parent && window_->GetParent() != parent) {
        // The old sizer must let go first, or it would go on placing a window that is no longer a
        // child of its panel.
        if (wxSizer* s = window_->GetContainingSizer())
            s->Detach(window_.get());
        window_->Reparent(parent);
    }
}

void DockedWindowTargetWindow::restoreParent()
{
    // The former parent is the one the window had when this target was made. If that parent is
    // gone, the window stays where it is.
    if (window_ && formerParent_ && window_->GetParent() != formerParent_.get())
        window_->Reparent(formerParent_.get());
}

// --- sizer adapter

void DockWxSizerAdapter::setRoot(DockComponent* root)
{
    // Takes out sizer items without deleting windows. The tree is never a sizer item; it is
    // reached through root_ alone.
    Clear(false);
    root_ = root;
}

wxSize DockWxSizerAdapter::CalcMin()
{
    DockComponent* root = root_.get();
    if (!root)
        return wxSize(0, 0);
    // The hints have to be renewed before the record is read. Negative minimums count as 0: a
    // horizontal -1 with a vertical 120 gives (0, 120).
    root->updateSizeHints();
    const wxSize s(std::max(root->layoutRecord().horz.min, 0), std::max(root->layoutRecord().vert.min, 0));
    SetMinSize(s);
    return s;
}

void DockWxSizerAdapter::RepositionChildren(const wxSize&)
{
    if (DockComponent* root = root_.get()) {
        // The tree starts at 0,0 of the content window, not at the sizer's own position. In the
        // main panel the strips shift the sizer, and layoutAutoHideArea() moves the content panel
        // to match. The size is the one last assigned, so the parameter is not needed.
        root->setRect(0, 0, m_size.x, m_size.y, 0);
        root->layout();
    }
}

// --- dock panel

namespace {

std::vector<DockPanel*>& panelRegistry()
{
    static std::vector<DockPanel*> panels;
    return panels;
}

} // namespace

DockPanel::DockPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "DockPanel")
{
    setOwner(this);
    sizer_ = new DockWxSizerAdapter();
    SetSizer(sizer_);
    Bind(wxEVT_SIZE, &DockPanel::onSize, this);
    panelRegistry().push_back(this);
}

DockPanel::~DockPanel()
{
    auto& r = panelRegistry();
    // Leaves the registry before the tree is cleared, so a search during clear() cannot meet a
    // panel half destroyed. clear() lays out once more and therefore needs the window and its
    // sizer alive.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    DockPanelBase::clear();
}

const std::vector<DockPanel*>& DockPanel::panels()
{
    return panelRegistry();
}

DockComponent* DockPanel::findComponentOfPanel(wxWindow* window)
{
    for (DockPanel* p : panelRegistry())
        if (DockComponent* c = p->findPanel(window))
            return c;
    return nullptr;
}

DockRect DockPanel::dockAreaRect() const
{
    // The room given by the last layout, so it is current only after one has run.
    const wxRect r = sizer_ ? sizer_->assigned() : wxRect();
    return { r.x, r.y, r.width, r.height };
}

std::unique_ptr<DockSashView> DockPanel::createSash(IDockSashHandler* handler, int thickness, int orientationValue)
{
    wxWindow* parent = contentWindow();
    if (!parent)
        return nullptr;
    // The parent window owns the sash in the toolkit's sense, while the view decides when it goes.
    return std::make_unique<WxSashView>(new DockSash(parent, handler, thickness, orientationValue));
}

void DockPanel::layoutWindows()
{
    if (!sizer_)
        return;
    // The root may have changed since the last layout, so it is set each time. GetSizer() below is
    // the outermost sizer: sizer_ itself in a plain panel, the box around the strips in the main
    // panel, whose least size thus includes the visible strips.
    sizer_->setRoot(root());
    // the least size follows the docked windows, also down when one goes
    const wxSize min = GetSizer() ? GetSizer()->CalcMin() : wxSize();
    const bool leastChanged = GetMinSize() != min;
    if (leastChanged)
        SetMinSize(min);
    Layout();
    // the sizer only lays out when its size changed: place the tree in any case
    sizer_->RepositionChildren(sizer_->GetMinSize());
    Refresh(true);
    // Told last, so a listener finds the new least size set and the tree placed.
    if (leastChanged)
        leastSizeChanged.emit();
}

void DockPanel::show(bool visible)
{
    Show(visible);
    DockPanelBase::show(visible);
}

void DockPanel::freezeWindows()
{
    // A panel being deleted is not frozen and not counted, so the matching thawWindows() finds
    // freezes_ at 0 and leaves out a Thaw() that would have no partner. Nested pairs add up: after
    // two freezes the second thaw releases the window.
    if (!IsBeingDeleted()) {
        Freeze();
        ++freezes_;
    }
}

void DockPanel::thawWindows()
{
    if (freezes_ > 0) {
        --freezes_;
        Thaw();
    }
}

void DockPanel::onSize(wxSizeEvent&)
{
    // Goes through layout() rather than layoutWindows(), so that while layouts are disabled a new
    // size is only noted as pending.
    layout();
}

// --- main dock panel

MainDockPanel::MainDockPanel(wxWindow* parent)
    : DockPanel(parent)
{
    // Being its own host marks the end of the host chain that mainPanel(), layoutChanged() and the
    // permission checks climb.
    setHost(this);
    // Keeps idle processing coming to this window even if the application limits it to windows
    // that ask for it.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    outerPanel_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL, "panel");
    contentPanel_ = new wxPanel(outerPanel_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL, "panel");
    const int sides[4] = { DockLeft, DockTop, DockRight, DockBottom };
    for (int i = 0; i < 4; ++i) {
        strips_[i] = new DockAutoHideStrip(this, sides[i]);
        strips_[i]->Hide();
    }
    // The left and right strips take the full height; the top and bottom ones fit between them,
    // with the tree's sizer in the middle. The indexes follow the sides array above, as strip()
    // does.
    auto* vertical = new wxBoxSizer(wxVERTICAL);
    vertical->Add(strips_[1], 0, wxEXPAND);
    vertical->Add(sizer_, 1, wxEXPAND);
    vertical->Add(strips_[3], 0, wxEXPAND);
    auto* horizontal = new wxBoxSizer(wxHORIZONTAL);
    horizontal->Add(strips_[0], 0, wxEXPAND);
    horizontal->Add(vertical, 1, wxEXPAND);
    horizontal->Add(strips_[2], 0, wxEXPAND);
    // The false keeps the previous sizer from being deleted: it is sizer_, which now lives inside
    // the vertical box.
    SetSizer(horizontal, false);
    hideTimer_ = makeDockTimer([this] { hideAutoHidePanel(true); });
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->addListener({ this, &MainDockPanel::appEventHook });
}

MainDockPanel::~MainDockPanel()
{
    // Panels that outlive this one must not keep a pointer to it, since mainPanel() would follow
    // it.
    for (DockPanel* p : DockPanel::panels())
        if (p != this && p->host() == this)
            p->setHost(nullptr);
    if (vork::gui::wx::DragEventHandler::isDragging(this))
        vork::gui::wx::DragEventHandler::endDragNow(true);
    dragController_.reset();
    if (dragFrame_)
        dragFrame_->Destroy();
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->removeListener({ this, &MainDockPanel::appEventHook });
    // The pointer has to be null before the final clear(), which lays out through this class's
    // layoutWindows() and would otherwise size a pop-out already destroyed.
    if (popOut_) {
        popOut_->Destroy();
        popOut_ = nullptr;
    }
    hideTimer_.reset();
    for (DockAutoHideStrip* s : strips_)
        if (s)
            s->clearGroups();
    DockPanelBase::clear();
}

DockAutoHideStrip* MainDockPanel::strip(int side) const
{
    switch (side) {
    case DockLeft: return strips_[0];
    case DockTop: return strips_[1];
    case DockRight: return strips_[2];
    case DockBottom: return strips_[3];
    default: return nullptr;
    }
}

DockRect MainDockPanel::dockAreaRect() const
{
    return DockPanel::dockAreaRect();
}

wxRect MainDockPanel::dockAreaScreenRect() const
{
    const DockRect r = dockAreaRect();
    return wxRect(ClientToScreen(wxPoint(r.x, r.y)), wxSize(r.width, r.height));
}

DockPanelBase* MainDockPanel::layoutChanged()
{
    // Other panels pass the change up to their host; the chain ends here, where it becomes a
    // signal.
    layoutChangedSignal.emit();
    return this;
}

void MainDockPanel::layoutWindows()
{
    // Strips are shown or hidden first, because a sizer gives room only to shown windows. The
    // auto-hide area comes last, because it reads the rectangle the sizer has just assigned.
    for (DockAutoHideStrip* s : strips_) {
        s->Show(showStrips_ && s->tabCount() > 0);
        s->Refresh();
    }
    DockPanel::layoutWindows();
    layoutAutoHideArea();
}

void MainDockPanel::layoutAutoHideArea()
{
    const DockRect area = dockAreaRect();
    int x = area.x, y = area.y, w = area.width, h = area.height;
    int ox = 0, oy = 0;
    // The pop-out takes its room from the outer panel, while the content keeps its full size and
    // is shifted back, so the docked windows do not move and are merely clipped. With an 800 by
    // 600 area at 0,0 and a left pop-out 200 wide, the outer panel gets x 200 and width 600, the
    // content x -200 and width 800. On the right or bottom the clipped edge is the far one, so no
    // shift is needed.
    if (popOut_) {
        popOut_->layoutForSlide();
        const wxSize ps = popOut_->GetSize();
        switch (popOut_->side()) {
        case DockTop: y += ps.y; h -= ps.y; oy = -ps.y; break;
        case DockLeft: x += ps.x; w -= ps.x; ox = -ps.x; break;
        case DockRight: w -= ps.x; break;
        case DockBottom: h -= ps.y; break;
        default: break;
        }
    }
    outerPanel_->SetSize(x, y, std::max(w, 0), std::max(h, 0));
    contentPanel_->SetSize(ox, oy, area.width, area.height);
}

void MainDockPanel::serialize(vork::Archive& archive)
{
    // Old groups go before the read, so they do not mix with what loading puts into the strips.
    if (archive.isLoading())
        for (DockAutoHideStrip* s : strips_)
            s->clearGroups();
    DockPanel::serialize(archive);
    if (archive.isLoading())
        afterRead(archive);
}

void MainDockPanel::clear()
{
    hideAutoHidePanel(false);
    DockPanelBase::clear();
    for (DockAutoHideStrip* s : strips_)
        s->clearGroups();
    // The base has already laid out, but before the strips were emptied; this pass hides those
    // left without tabs.
    layout();
}

bool MainDockPanel::revealWindow(wxWindow* window)
{
    bool found = false;
    for (DockAutoHideStrip* s : strips_) {
        if (DockComponent* c = s->groupForWindow(window)) {
            if (DockedWindow* dw = c->asDockedWindow())
                dw->tabs().activateWindow(window);
            showAutoHidePanel(c, s->side(), true);
            c->activate();
            found = true;
            break;
        }
    }
    if (root())
        found = root()->revealWindow(window);
    layout();
    return found;
}

// --- docking drags

namespace {

bool isDragFeedback(const wxWindow* w)
{
    // These frames lie under or near the pointer during a drag and would otherwise be found in
    // place of the window below them.
    return dynamic_cast<const DragFrame*>(w) || dynamic_cast<const DockHintFrame*>(w) || dynamic_cast<const DockSite*>(w)
        || dynamic_cast<const DockSashHint*>(w) || dynamic_cast<const ResizeHandleWin*>(w);
}

wxWindow* windowAt(wxWindow* window, const wxPoint& screen)
{
    if (!window->IsShown() || isDragFeedback(window))
        return nullptr;
    const wxWindowList& children = window->GetChildren();
    // Later children lie above earlier ones, so the search runs backwards. A window's own
    // rectangle is tested after its children, so a child frame reaching outside its parent is
    // still found. Hidden and feedback windows are passed over with all they contain.
    for (auto node = children.GetLast(); node; node = node->GetPrevious())
        if (wxWindow* found = windowAt(node->GetData(), screen))
            return found;
    return window->GetScreenRect().Contains(screen) ? window : nullptr;
}

/// The topmost window at a screen point, the docking's own feedback frames not counted.
wxWindow* topmostWindowAt(const wxPoint& screen)
{
    for (auto node = wxTopLevelWindows.GetLast(); node; node = node->GetPrevious())
        if (wxWindow* found = windowAt(node->GetData(), screen))
            return found;
    return nullptr;
}

bool isInside(const wxWindow* window, const wxWindow* ancestor)
{
    // A window counts as inside itself, and null is inside nothing, so a point over no window
    // gives panelAt() no panel.
    for (const wxWindow* w = window; w; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

DockPanel* MainDockPanel::panelAt(const wxPoint& screen)
{
    // A rectangle alone is not enough: a panel covered by another window must not become the
    // target. The other panels are asked first because the climb through parents also passes
    // frames, so a floating panel's window may count as inside the main panel too.
    wxWindow* top = topmostWindowAt(screen);
    for (DockPanel* p : DockPanel::panels())
        if (p != this && p->mainPanel() == this && p->GetScreenRect().Contains(screen) && isInside(top, p))
            return p;
    if (GetScreenRect().Contains(screen) && isInside(top, this))
        return this;
    return nullptr;
}

DragFrame* MainDockPanel::makeDragFrame(const vork::String& title, const DockIcon& icon)
{
    return createCaptionDragFrame(contentWindow(), title, icon);
}

void MainDockPanel::onDragStart(const vork::gui::wx::DragState& state)
{
    auto* source = dynamic_cast<IDragDockSource*>(state.source);
    wxWindow* frame = source ? source->createDragFrame(this) : nullptr;
    if (dragFrame_)
        dragFrame_->Destroy();
    dragFrame_ = frame;
    // Without a frame no controller is made, and the moves that follow do nothing.
    if (!frame)
        return;
    placeDragFrame(frame, state.position);
    dragController_ = std::make_unique<DockDragController>(*this);
    dragController_->update(state);
    frame->Raise(); // above the sites and the hint
}

void MainDockPanel::onDragMove(const vork::gui::wx::DragState& state)
{
    // The weak reference turns null if the frame is destroyed during the drag, which is why it is
    // asked again after the update.
    if (!dragFrame_)
        return;
    placeDragFrame(dragFrame_.get(), state.position);
    if (dragController_)
        dragController_->update(state);
    if (dragFrame_)
        dragFrame_->Raise();
}

bool MainDockPanel::onDrop(bool cancelled, const vork::gui::wx::DragState& state)
{
    if (dragFrame_)
        dragFrame_->Destroy();
    dragFrame_ = nullptr;
    auto* source = dynamic_cast<IDragDockSource*>(state.source);
    bool docked = false;
    bool found = false;
    if (!cancelled && dragController_ && source) {
        // not a counted reference: a dock panel's count is not what keeps it alive
        vork::GuardedPtr<DockComponent> target(dragController_->target());
        found = target.get() != nullptr;
        // Target and position belong to the controller and are copied out before it is dropped;
        // docking then changes the tree with no controller left.
        const int position = dragController_->position();
        dragController_.reset();
        if (target) {
            freezeWindows();
            docked = target->dockAt(*source, position);
            thawWindows();
        }
    }
    // Covers the paths that skipped the block above, such as a cancelled drag. What decides on
    // floating below is whether a target was found, not whether it accepted: a refused drop leaves
    // the window undocked and does not float it.
    dragController_.reset();
    // a window let go where no dock site was floats there
    if (!cancelled && !found)
        if (auto* window = dynamic_cast<DockedWindow*>(state.source))
            docked = window->floatAt(state.position);
    return docked;
}

void MainDockPanel::onDragEnd(bool, const vork::gui::wx::DragState&)
{
    // the window may have left another panel of this layout
    for (DockPanel* p : std::vector<DockPanel*>(DockPanel::panels()))
        if (p != this && p->mainPanel() == this) {
            // The loop walks a copy of the registry, because a panel created or destroyed on the
            // way would change the list under it. Refreshing comes before the layout, so emptied
            // splitters are gone when sizes are set.
            p->refreshState();
            p->layout();
        }
    refreshState();
    layout();
}
