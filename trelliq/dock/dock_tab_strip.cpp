/*
 * Draws the tabs of a docked window, reacts to clicks on them and acts as the source when a tab is
 * dragged out. Painting computes the tab rectangles and stores them, and hit testing reads them,
 * so clicks refer to what was last drawn. A press activates the tab and then starts drag
 * detection. Once a drag begins, createDragFrame puts the active tab into held_, which hides it
 * from the strip; components and layoutRecord describe that tab to the drop target, and
 * dragFinished either puts it back or removes it from the list.
 */
#include "trelliq/dock/dock_tab_strip.h"

#include "trelliq/dock/dock_drag.h"
#include "trelliq/dock/dock_geometry.h"
#include "trelliq/dock/docked_window.h"

#include "vork/gui/drag_drop.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/icon.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

struct TabStyle
{
    wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    wxColour outline = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    wxColour inactive1 = wxColour(211, 211, 211);
    wxColour inactive2 = *wxWHITE;
    wxColour topLine = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    wxColour active = *wxWHITE;
    wxColour activeLine1 = wxColour(255, 200, 60);
    wxColour activeLine2 = wxColour(230, 139, 44);
    wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    wxColour textInactive = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
};

// Built on first use, when the system colours can be queried, and kept for the rest of the run.
const TabStyle& tabStyle()
{
    static const TabStyle style;
    return style;
}

wxBitmap tabIcon(const DockedWindowInfo& info, const wxWindow* window)
{
    // Without an icon source the bitmap is invalid, which callers test with IsOk.
    if (!info.icon.source)
        return {};
    return vork::gui::wx::IconSource::bitmapForWindow(*info.icon.source, window);
}

} // namespace

DockTabStrip::DockTabStrip(wxWindow* parent, DockedWindowInfoList& infos, DockedWindow* dockedWindow)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel")
    , infos_(infos)
    , dockedWindow_(dockedWindow)
{
    const int scale = static_cast<int>(vork::gui::wx::dpiScalePercent(this));
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // Set before the height is computed, because GetCharHeight measures the window's current font.
    SetFont(font);
    // The taller of a scaled base height and the text with scaled padding: at 150 percent and a
    // character height of 20, that is max(30, 20 + 2 * 6) = 32.
    const int h = std::max(20 * scale / 100, GetCharHeight() + 2 * (4 * scale / 100));
    SetMinSize(wxSize(-1, h + kExtraHeight));
    infos_.activeChanged().connect(this, [this] { Refresh(); });
    // wxAutoBufferedPaintDC needs this background style; together with the empty erase handler it
    // avoids flicker, since paintTo clears the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // Skipping lets other handlers see the size event too; the repaint is needed because the
        // tab rectangles depend on the width.
        e.Skip();
        Refresh();
    });
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) { });
    Bind(wxEVT_PAINT, &DockTabStrip::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &DockTabStrip::onLeftDown, this);
}

DockTabStrip::~DockTabStrip() = default;

DockedWindowInfo* DockTabStrip::tabAt(const wxPoint& p) const
{
    const auto& infos = infos_.infos();
    // Rectangles and tabs are matched by index, and the list may have shrunk since the last paint,
    // so both lengths are checked.
    for (std::size_t i = 0; i < tabRects_.size() && i < infos.size(); ++i) {
        const DockRect& r = tabRects_[i];
        // The right and bottom edges are exclusive, so a point between two adjoining tabs belongs
        // to one of them.
        if (p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height)
            return infos[i].get();
    }
    return nullptr;
}

void DockTabStrip::paintTo(wxDC& dc)
{
    const TabStyle& style = tabStyle();
    dc.SetBackground(wxBrush(style.background));
    dc.Clear();
    const auto& infos = infos_.infos();
    if (infos.empty())
        return;
    tabRects_.clear();
    const wxSize client = GetClientSize();
    const int W = client.x, H = client.y;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(style.topLine));
    dc.DrawRectangle(0, 0, W + 1, 2);
    dc.SetPen(wxPen(style.outline, 1));
    dc.DrawLine(0, 2, W, 2);
    const int A = H - 2 - kExtraHeight - 2;
    const int T = 4;
    dc.SetFont(GetFont());
    std::vector<TabRequest> requests;
    for (const DockedWindowInfoRef& info : infos) {
        TabRequest r;
        // The tab being dragged and hidden ones still get a request, which keeps the indices of
        // list, requests and rectangles aligned.
        r.skipped = info.get() == held_.get() || info->hidden;
        r.active = info.get() == infos_.active();
        if (!r.skipped) {
            const wxBitmap icon = tabIcon(*info, this);
            // The width matches the drawing below: 3 before the icon, 4 after it and 3 after the
            // text. A 16 pixel icon and a 60 pixel title ask for 86, the title alone for 66.
            const int iconPart = icon.IsOk() ? icon.GetWidth() + 7 : 3;
            r.wanted = dc.GetTextExtent(info->title).x + 3 + iconPart;
        }
        requests.push_back(r);
    }
    tabRects_ = tabStripRects(0, 0, W, H, requests);
    for (std::size_t i = 0; i < infos.size(); ++i) {
        if (requests[i].skipped)
            continue;
        const DockRect& t = tabRects_[i];
        const int x = t.x, y = t.y, w = t.width, h = t.height;
        const bool active = requests[i].active;
        dc.SetPen(*wxTRANSPARENT_PEN);
        if (active) {
            dc.SetBrush(wxBrush(style.active));
            dc.DrawRectangle(x + 1, y, w - 2, h - 1);
            dc.SetBrush(wxBrush(style.activeLine1));
            dc.DrawRectangle(x + 1, y + h - 3, w - 2, 2);
        } else {
            // Clamped to 0 because a squeezed tab can be narrower than the border that is
            // subtracted.
            dc.GradientFillLinear(wxRect(x + 1, y, std::max(w - 2, 0), std::max(h - 1, 0)), style.inactive1, style.inactive2, wxDOWN);
        }
        // Starts at the top left and runs clockwise, with the two bottom corners cut by 2 pixels.
        const wxPoint outline[6] = { { x, y }, { x + w - 1, y }, { x + w - 1, y + h - 3 }, { x + w - 3, y + h - 1 },
            { x + 2, y + h - 1 }, { x, y + h - 3 } };
        dc.SetPen(wxPen(style.outline, 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawPolygon(6, outline);
        if (active) {
            dc.SetPen(wxPen(style.activeLine2, 1));
            // The last four points trace the bottom edge with its cut corners, so the accent
            // colour covers just that part of the outline.
            dc.DrawLines(4, outline + 2);
        }
        int cx = x + 3;
        const wxBitmap icon = tabIcon(*infos[i], this);
        if (icon.IsOk()) {
            // Icon and text are centred in the same band: with A at 20, a 16 pixel icon starts at
            // 4 + 2 = 6.
            dc.DrawBitmap(icon, cx, T + (A - icon.GetHeight()) / 2, true);
            cx += icon.GetWidth() + 4;
        }
        dc.SetTextForeground(active ? style.text : style.textInactive);
        const int th = dc.GetTextExtent(infos[i]->title).y;
        dc.DrawText(infos[i]->title, cx, T + (A - th) / 2);
    }
}

void DockTabStrip::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    paintTo(dc);
}

void DockTabStrip::click(const wxPoint& point)
{
    DockedWindowInfo* info = tabAt(point);
    if (!info)
        return;
    if (info != infos_.active()) {
        // The reference keeps the tab's data alive while listeners react to the change.
        DockedWindowInfoRef keep(info);
        infos_.setActive(info);
    }
    // dragging a tab out comes with the drag sites
    Refresh();
}

void DockTabStrip::onLeftDown(wxMouseEvent& event)
{
    if (!tabAt(event.GetPosition()))
        return;
    // Activating a tab runs other code that may destroy this strip, so the guard is tested before
    // the window is used again.
    vork::GuardedPtr<DockTabStrip> self(this);
    // The click comes first because createDragFrame takes the active tab, which has to be the one
    // pressed.
    click(event.GetPosition());
    if (self)
        beginDragDetection(1, ClientToScreen(event.GetPosition()));
}

void DockTabStrip::beginDragDetection(int button, const wxPoint& screenPoint)
{
    DockPanelBase* owner = dockedWindow_ ? dockedWindow_->ownerPanel() : nullptr;
    // The root panel handles the drag; without one that implements the interface, or without
    // permission from the owner, the press stays a plain click.
    auto* handler = dynamic_cast<vork::gui::wx::IDragHandler*>(dockedWindow_ ? dockedWindow_->rootPanel() : nullptr);
    if (!owner || !handler || !owner->canDrag())
        return;
    vork::gui::wx::DragEventHandler::beginDrag(handler, button, screenPoint, this);
}

void DockTabStrip::components(DockPanelBase*, bool asFrame, std::vector<DockComponentRef>& out)
{
    // The held tab is wrapped in a new docked window for the target; as a frame, or with nothing
    // held, the list is left as it was.
    if (!asFrame && held_)
        out.push_back(DockComponentRef(new DockedWindow(held_)));
}

void DockTabStrip::layoutRecord(DockLayout& out)
{
    out = held_ ? held_->constraints() : DockLayout();
}

wxWindow* DockTabStrip::createDragFrame(DockPanelBase*)
{
    auto* main = dynamic_cast<MainDockPanel*>(dockedWindow_ ? dockedWindow_->rootPanel() : nullptr);
    if (!main || !infos_.active())
        return nullptr;
    // Stored before another tab is activated, since active() changes then.
    held_ = infos_.active();
    // Activates the first other tab so the window has content to show during the drag; a single
    // tab stays active.
    for (const DockedWindowInfoRef& info : infos_.infos())
        if (info.get() != held_.get()) {
            infos_.setActive(info.get());
            break;
        }
    Refresh();
    // Paints at once, so the tab has left the strip before the drag frame is made.
    Update();
    return main->makeDragFrame(held_->title, held_->icon);
}

void DockTabStrip::dragFinished(bool nothingDropped)
{
    // The local reference keeps the tab alive after held_ is cleared, which must happen first so
    // that the repaint shows the tab again.
    DockedWindowInfoRef info = held_;
    held_ = DockedWindowInfoRef();
    Refresh();
    if (!info)
        return;
    // After a cancelled drag the tab becomes active again; after a drop it belongs to the target
    // and leaves this list.
    if (nothingDropped)
        infos_.setActive(info.get());
    else
        infos_.remove(info.get());
    if (dockedWindow_)
        dockedWindow_->layout();
}
