// The configuration page sidebar.
#include "trelliq/app/configure/config_page_sidebar.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "trelliq/common/help_ids.h"
#include "trelliq/settings/user_settings.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/animation.h"
#include "vork/gui/window_help.h"
#include "vork/model/hide_proxy.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"

namespace {

// Shows the configuration pages as a list that is either a strip of icons or wide enough for the
// captions, and reports the chosen page through pageSelected. The list sits on an overlay that is
// a sibling of this panel, so the panel reserves the space in the tab while the overlay can spread
// over the page beside it. Hovering over the strip runs startHover(), animationStep() and
// popOut(); popIn() undoes it when the pointer leaves, another place is clicked or the application
// loses activation. Expanded and locked are saved settings, and either one keeps the hover from
// opening the list.
constexpr const char* kExpandedKey = "ConfigPageSidebar/expanded";
constexpr const char* kLockedKey = "ConfigPageSidebar/locked";

int sidebarFilterThunk(void* object, wxEvent& event)
{
    return static_cast<ConfigPageSidebar*>(object)->filterApplicationEvent(event);
}

vork::gui::wx::App::ListenerEntry sidebarListener(ConfigPageSidebar* sidebar)
{
    return vork::gui::wx::App::ListenerEntry { sidebar, &sidebarFilterThunk };
}

bool screenRectHolds(const wxWindow* window, const wxPoint& point)
{
    // left and top edges inside, right and bottom outside (wxRect::Contains agrees)
    return window && window->IsShown() && window->GetScreenRect().Contains(point);
}

} // namespace

// --- the row renderer

ConfigureItemRenderer::ConfigureItemRenderer(ConfigureItemModel* model)
    : vork::ModelTraitsRenderer<ConfigureItemModel>(model)
    , overlay_(vork::gui::wx::App::findThemedIcon("warning-overlay.png"))
{
}

ConfigureItemRenderer::~ConfigureItemRenderer() = default;

int ConfigureItemRenderer::preferredHeight(wxWindow& window)
{
    wxScreenDC dc;
    dc.SetFont(window.GetFont());
    return 2 * dc.GetTextExtent("Tp").y;
}

// The cell is split into a square with the row's height as its side, for the icon, and the rest
// for the text. Both rectangles move right by that side before background and text are drawn. A 24
// pixel icon in a 40 pixel row starts 8 pixels in.
void ConfigureItemRenderer::paint(vork::gui::wx::GridCellPaintContext& c)
{
    prepareCellText(c);
    const wxRect whole = c.cellRect;
    const int s = c.cellRect.height;
    vork::gui::wx::Icon icon;
    bool warning = false;
    if (ConfigureItemModel* items = model(); items && c.grid) {
        vork::ModelIndex index = c.grid->index(c.row, c.column);
        vork::Model* shown = c.grid->model();
        // The grid shows the filtered model, so its row is mapped back to the item list: with item
        // 1 hidden, shown row 1 is item 2 and would otherwise get the hidden page's icon.
        if (shown && shown != items)
            index = shown->mapToModel(index, items);
        if (const ConfigureItem* item = items->item(index)) {
            icon = item->icon;
            warning = item->warning;
        }
    }
    const wxBitmap bitmap = icon.source() && c.grid ? icon.bitmapForWindow(c.grid) : wxBitmap();
    const int bw = bitmap.IsOk() ? bitmap.GetWidth() : 0;
    const int bh = bitmap.IsOk() ? bitmap.GetHeight() : 0;
    const wxPoint at(c.cellRect.x + (s - bw) / 2, c.cellRect.y + (c.cellRect.height - bh) / 2);
    c.cellRect.x += s;
    c.cellRect.width -= s;
    c.contentRect.x += s;
    c.contentRect.width -= s;
    policy.drawBackground(c);
    if (bitmap.IsOk())
        c.dc.DrawBitmap(bitmap, at, true);
    if (warning && overlay_.source() && c.grid) {
        const wxBitmap mark = overlay_.bitmapForWindow(c.grid);
        if (mark.IsOk())
            c.dc.DrawBitmap(mark, at, true);
    }
    policy.drawText(c);
    // the page's row carries the focus mark while the list has the keyboard; collapsed, the icon
    // square is all there is of the row
    if (c.grid && (c.state & vork::gui::wx::CellSelected) && c.grid->HasFocus()) {
        c.dc.SetBrush(*wxTRANSPARENT_BRUSH);
        c.dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 2));
        c.dc.DrawRectangle(wxRect(whole).Deflate(2));
    }
}

// --- the sidebar

ConfigPageSidebar::ConfigPageSidebar(ConfigureTab* tab, ConfigureItemModel* items)
    : vork::gui::wx::Panel(tab, 0)
    , tab_(tab)
    , items_(items)
    , rowFilter_(new vork::ModelProxyHide)
{
    trelliq_help::helpIds();
    animation_ = new vork::gui::wx::Animation([this](double t) { animationStep(t); }, 150);
    expanded_ = UserSettings::instance().getValue(kExpandedKey, false).toBool();
    locked_ = UserSettings::instance().getValue(kLockedKey, false).toBool();

    // A child of the tab, not of this panel: inside the panel it would be clipped at the strip's
    // edge when the list opens wide.
    overlay_ = new vork::gui::wx::Panel(tab, 0);
    overlay_->setBackgroundSmartColour(vork::gui::wx::SmartColour(5));
    overlay_->Raise();

    list_ = new vork::gui::wx::ModelGridAuto(overlay_, wxBORDER_NONE);
    list_->centreTextVertically();
    list_->setEllipsizeText(false);
    rowFilter_->setSource(items);
    rowFilter_->setFilter([this](const vork::Model*, int row) {
        ConfigureItemModel* m = items_.get();
        if (!m || !m->validRow(row))
            return false;
        return tab_->isPageHidden(m->at(row).page);
    });
    rowFilter_->setFilterEnabled(true);
    list_->setModel(rowFilter_.get());
    renderer_ = new ConfigureItemRenderer(items);
    list_->setDefaultRenderer(vork::RCPtr<vork::gui::wx::IGridCellRenderer>(renderer_.get()));
    list_->setBackgroundSmartColour(vork::gui::wx::SmartColour("Preferences/MainTabBackground"));
    list_->hideScrollBars();
    list_->setHotTracking(true);
    wxFont bold = list_->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    list_->SetFont(bold);

    const int h = rowHeight();
    wxWindow* cells = list_->viewport();
    auto makeButton = [&](const char* iconName) {
        auto* button = new vork::gui::wx::Button(cells, vork::gui::wx::App::findThemedIcon(iconName),
            vork::String(), wxBORDER_NONE);
        button->SetMinSize(wxSize(h, h));
        button->SetMaxSize(wxSize(h, h));
        button->SetSize(wxSize(h, h));
        button->SetBackgroundColour(list_->GetBackgroundColour());
        return button;
    };
    lockButton_ = makeButton("lock.png");
    expandButton_ = makeButton("expand-right.png");

    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->AddStretchSpacer(1);
    auto* expandRow = new wxBoxSizer(wxHORIZONTAL);
    expandRow->Add(expandButton_, 0, wxEXPAND);
    expandRow->AddStretchSpacer(1);
    inner->Add(expandRow, 0, wxEXPAND);
    auto* lockRow = new wxBoxSizer(wxHORIZONTAL);
    lockRow->Add(lockButton_, 0, wxEXPAND);
    lockRow->AddStretchSpacer(1);
    inner->Add(lockRow, 0, wxEXPAND);
    cells->SetSizer(inner);

    auto* across = new wxBoxSizer(wxHORIZONTAL);
    across->Add(list_, 1, wxEXPAND);
    across->Add(1, 1, 0);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(across, 1, wxEXPAND);
    overlay_->SetSizer(outer);
    outer->SetSizeHints(overlay_);

    expandButton_->clicked.connect(this, [this] { toggleExpanded(); });
    lockButton_->clicked.connect(this, [this] { toggleLocked(); });
    list_->sourceSelectionChanged.connect(this, [this](const vork::ModelSelection&) { onSelectionChanged(); });

    // Comes after the overlay, the animation and the connection are set up, because the selection
    // handler uses them. No outside listener can be connected to pageSelected yet, so the owner
    // does not hear of this first choice.
    list_->selectSource(vork::ModelSelection(items->index(0, 0)));

    // wxWidgets sends mouse motion to the window under the pointer and does not pass it on to the
    // parent, so the viewport and each button need their own binding.
    for (wxWindow* w : { cells, static_cast<wxWindow*>(expandButton_), static_cast<wxWindow*>(lockButton_) })
        w->Bind(wxEVT_MOTION, &ConfigPageSidebar::onMouseMotion, this);

    applyState();
    vork::gui::wx::setWindowHelp("ConfigPageSidebar/lock", lockButton_);
    vork::gui::wx::setWindowHelp("ConfigPageSidebar/expand", expandButton_);
    // No sizer places the overlay, so it is fitted by hand whenever the strip is resized or moved.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        layoutOverlay();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        event.Skip();
        layoutOverlay();
    });
}

// The application listener goes first, as it holds a raw pointer to this object. The overlay and
// its list belong to the tab and can outlive the sidebar, so the signal and the model, whose
// filter captures this object, are detached too.
ConfigPageSidebar::~ConfigPageSidebar()
{
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->removeListener(sidebarListener(this));
    poppedOut_ = false;
    if (animation_)
        animation_->stop();
    list_->sourceSelectionChanged.disconnect(this);
    list_->setModel(nullptr);
}

int ConfigPageSidebar::rowOfPage(const wxWindow* page) const
{
    ConfigureItemModel* m = items_.get();
    if (!m || !page)
        return -1;
    for (int row = 0; row < m->size(); ++row)
        if (m->at(row).page == page)
            return row;
    return -1;
}

const ConfigureItem* ConfigPageSidebar::itemOfPage(const wxWindow* page) const
{
    const int row = rowOfPage(page);
    return row >= 0 ? &items_->at(row) : nullptr;
}

int ConfigPageSidebar::rowHeight() const
{
    const float size = list_->rowAxis()->size(0);
    return size > 0 ? static_cast<int>(size) : renderer_->preferredHeight(*list_);
}

// Captions of hidden pages are measured too, so hiding a page does not change the width. The icon
// square and half a row height of room are added: a widest caption of 120 and rows of 30 give 165.
int ConfigPageSidebar::expandedWidth() const
{
    int widest = 0;
    if (ConfigureItemModel* m = items_.get()) {
        wxScreenDC dc;
        dc.SetFont(list_->GetFont());
        for (int row = 0; row < m->size(); ++row)
            widest = std::max(widest, dc.GetTextExtent(m->at(row).caption).x);
    }
    return widest + (3 * rowHeight()) / 2;
}

void ConfigPageSidebar::applyState()
{
    const int w = expanded_ ? expandedWidth() : rowHeight();
    SetMinSize(wxSize(w + 1, -1));
    SetMaxSize(wxSize(w + 1, -1));
    updateButtons();
    layoutOverlay();
}

void ConfigPageSidebar::updateButtons()
{
    expandButton_->setIcon(vork::gui::wx::App::findThemedIcon(expanded_ ? "collapse-left.png" : "expand-right.png"));
    lockButton_->SetBackgroundColour(
        locked_ ? vork::gui::wx::SmartColour(16).colour() : list_->GetBackgroundColour());
    lockButton_->Refresh();
}

// The overlay and this panel have the same parent, so GetRect() can be used as it is. While popped
// out, the overlay keeps its own width and only follows the strip's position and height.
void ConfigPageSidebar::layoutOverlay()
{
    const wxRect strip = GetRect();
    if (poppedOut_)
        overlay_->SetSize(strip.x, strip.y, overlay_->GetSize().x, strip.height);
    else
        overlay_->SetSize(strip);
}

void ConfigPageSidebar::onMouseMotion(wxMouseEvent& event)
{
    event.Skip();
    startHover();
}

void ConfigPageSidebar::startHover()
{
    if (expanded_ || locked_ || poppedOut_)
        return;
    const wxRect strip = GetRect();
    startRect_ = wxRect(strip.x, strip.y, strip.width + 1, strip.height);
    endRect_ = wxRect(strip.x, strip.y, expandedWidth() + 1, strip.height);
    animation_->start();
}

// The first part of the run, 100 out of the duration, is a wait, so merely crossing the strip does
// not open the list. With a duration of 150, d is 2/3; at t = 5/6, u is 0.5 and a quarter of the
// extra width is shown. The pointer is checked on each step, during the wait as well.
void ConfigPageSidebar::animationStep(double t)
{
    const double d = 100.0 / static_cast<double>(animation_->duration());
    if (!isMouseOverOverlayOrSidebar()) {
        popIn();
        return;
    }
    if (t < d)
        return;
    const double u = (t - d) / (1.0 - d);
    const int width = startRect_.width + static_cast<int>((endRect_.width - startRect_.width) * u * u);
    overlay_->SetSize(startRect_.x, startRect_.y, width, startRect_.height);
    popOut();
}

// Runs on each step after the wait, so the flag keeps the listener from being added twice.
void ConfigPageSidebar::popOut()
{
    overlay_->Raise();
    if (!poppedOut_) {
        if (vork::gui::wx::theApp)
            vork::gui::wx::theApp->addListener(sidebarListener(this));
        poppedOut_ = true;
    }
}

// Also called when nothing is popped out. The flag must be cleared before layoutOverlay(), which
// would otherwise keep the wide size.
void ConfigPageSidebar::popIn()
{
    if (animation_->isRunning())
        animation_->stop();
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->removeListener(sidebarListener(this));
    poppedOut_ = false;
    layoutOverlay();
}

// Watches the application's events while the list is popped out and only decides whether to fold
// it in. Every path returns -1, the wxWidgets filter value for normal handling, so no event is
// swallowed.
int ConfigPageSidebar::filterApplicationEvent(wxEvent& event)
{
    overlay_->Raise();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_MIDDLE_DOWN || type == wxEVT_RIGHT_DOWN) {
        if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject())) {
            bool inStrip = false;
            for (wxWindow* w = window->GetParent(); w; w = w->GetParent())
                if (w == this) {
                    inStrip = true;
                    break;
                }
            if (!inStrip) {
                const auto& mouse = static_cast<wxMouseEvent&>(event);
                // The overlay is not below this panel, so clicks on the list reach this test too.
                // The position is relative to the clicked window and has to become a screen
                // position first.
                if (!overlay_->GetScreenRect().Contains(window->ClientToScreen(mouse.GetPosition()))) {
                    popIn();
                    return -1;
                }
            }
        }
    } else if (type == wxEVT_ACTIVATE || type == wxEVT_ACTIVATE_APP) {
        if (!static_cast<wxActivateEvent&>(event).GetActive()) {
            popIn();
            return -1;
        }
    }
    const wxPoint pointer = wxGetMousePosition();
    if (pointer == lastMousePosition_)
        return -1;
    lastMousePosition_ = pointer;
    if (poppedOut_ && !overlay_->GetScreenRect().Contains(pointer))
        popIn();
    return -1;
}

void ConfigPageSidebar::notifyItemsChanged()
{
    ConfigureItemModel* m = items_.get();
    if (!m)
        return;
    // Filtering again can change the grid's selection; the flag makes onSelectionChanged() ignore
    // that, so no page is switched. It is cleared on an exception as well, or later clicks would
    // be ignored.
    refiltering_ = true;
    try {
        m->notifyAllChanged();
    } catch (...) {
        refiltering_ = false;
        throw;
    }
    refiltering_ = false;
    list_->Refresh();
}

// Source rows index the item list directly, whatever the filter hides. A choice made with the
// pointer off the strip, such as a click on a caption of the popped-out list, folds it in; over
// the icons it stays open.
void ConfigPageSidebar::onSelectionChanged()
{
    if (refiltering_)
        return;
    const vork::ModelSelection& selection = list_->sourceSelection();
    ConfigureItemModel* m = items_.get();
    const vork::ModelIndex first = selection.isEmpty() ? vork::ModelIndex() : selection.at(0);
    if (m && first.isValid() && m->validRow(first.row()))
        pageSelected.emit(m->at(first.row()).page);
    overlay_->Raise();
    if (!isMouseOverSidebar())
        popIn();
}

void ConfigPageSidebar::selectPage(wxWindow* page)
{
    const int row = rowOfPage(page);
    if (row < 0 || !items_.get())
        return;
    list_->selectSource(vork::ModelSelection(items_->index(row, 0)));
}

// The new width counts only once the parents lay out again, up to the top-level window, which is
// frozen meanwhile to avoid flicker. The choice to freeze is kept in a variable so that Freeze and
// Thaw pair up.
void ConfigPageSidebar::relayoutChain()
{
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    const bool freeze = top && !top->IsBeingDeleted();
    if (freeze)
        top->Freeze();
    Layout();
    for (wxWindow* w = GetParent(); w; w = w->GetParent()) {
        w->Layout();
        if (w->IsTopLevel())
            break;
    }
    if (freeze)
        top->Thaw();
}

// popIn() comes before applyState(), because layoutOverlay() keeps the width of a popped-out list.
void ConfigPageSidebar::toggleExpanded()
{
    expanded_ = !expanded_;
    UserSettings::instance().setValue(kExpandedKey, expanded_);
    if (expanded_)
        popIn();
    applyState();
    relayoutChain();
}

// Locking stops only the hover; an expanded list stays expanded.
void ConfigPageSidebar::toggleLocked()
{
    locked_ = !locked_;
    UserSettings::instance().setValue(kLockedKey, locked_);
    if (locked_)
        popIn();
    applyState();
    relayoutChain();
}

bool ConfigPageSidebar::isMouseOverSidebar() const
{
    return screenRectHolds(this, wxGetMousePosition());
}

bool ConfigPageSidebar::isMouseOverOverlayOrSidebar() const
{
    const wxPoint pointer = wxGetMousePosition();
    return screenRectHolds(overlay_, pointer) || screenRectHolds(this, pointer);
}
