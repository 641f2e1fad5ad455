// Graphic views: thumbnails in grids, the zoomed bitmap view and the summary cell.
#include "trelliq/screens/gui/graphic_views.h"

#include <algorithm>
#include <cstdio>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "trelliq/gauges/graphic.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/screens/gui/zoom_painter.h"
#include "vork/base/format.h"
#include "vork/grid/abstract_grid.h"
#include "vork/gui/icon_lookup.h"
#include "vork/model/model_proxy.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/text_fit.h"

// --- renderer

wxBitmap graphicSelectorBadge(const wxWindow* window)
{
    try {
        const vork::gui::wx::Icon icon = vork::gui::wx::App::findThemedIcon(vork::String("graphic-multi.png"));
        if (!icon.isNull()) {
            wxBitmap bitmap = icon.bitmapForWindow(window);
            // A themed icon that yields no usable bitmap falls through to the drawn badge, just as
            // a missing one does.
            if (bitmap.IsOk())
                return bitmap;
        }
    } catch (...) {
        // no application or no images: the drawn badge below
    }
    const int side = static_cast<int>(vork::gui::wx::dpiScale(window, 12));
    // Each frame covers two thirds of the side, so the two overlap: with a side of 12 they are 8
    // wide, the rear one starting at 4 and the front one at 0.
    const int small = side * 2 / 3;
    wxImage image(side, side, true);
    image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    // Fully transparent at first; the frames make their own pixels opaque, and the two free
    // corners let the thumbnail show through.
    std::fill(alpha, alpha + side * side, 0);
    // two overlapping frames: behind at the bottom right, in front at the top left
    auto frame = [&](int x0, int y0, unsigned char r, unsigned char g, unsigned char b) {
        for (int y = y0; y < y0 + small; ++y)
            for (int x = x0; x < x0 + small; ++x) {
                const bool edge = x == x0 || y == y0 || x == x0 + small - 1 || y == y0 + small - 1;
                image.SetRGB(x, y, edge ? 40 : r, edge ? 40 : g, edge ? 40 : b);
                alpha[y * side + x] = 255;
            }
    };
    // The rear frame comes first because the front one has to overwrite the pixels they share.
    frame(side - small, side - small, 120, 170, 230);
    frame(0, 0, 250, 200, 60);
    return wxBitmap(image);
}

GraphicModelRenderer::GraphicModelRenderer(GraphicSourceModel* model)
    : model_(model)
{
}

void GraphicModelRenderer::paint(vork::gui::wx::GridCellPaintContext& c)
{
    using namespace vork::gui::wx;
    // Background first, then caption, thumbnail and badge, each over the one before. A cell
    // without a model, grid or valid row keeps just its background.
    prepareCellText(c);
    policy.bitmap = wxBitmap();
    policy.BasicGridCellRenderPolicy::drawBackground(c);
    GraphicSourceModel* model = model_.get();
    if (!model || !c.grid)
        return;
    // Made at the first paint, when there is a grid to take the scale from, and kept for later
    // cells.
    if (!badge_.IsOk())
        badge_ = graphicSelectorBadge(c.grid);
    vork::ModelIndex index = c.grid->index(c.row, c.column);
    // With a proxy in between, as GraphicGrid sets up, the grid's row has to be mapped before the
    // source model is asked for it.
    if (vork::Model* shown = c.grid->model(); shown && shown != model)
        index = shown->mapToModel(index, model);
    const int row = index.row();
    if (row < 0 || row >= model->rowCount())
        return;

    const int margin = static_cast<int>(dpiScale(c.grid, 5));
    wxRect area = c.cellRect.Deflate(margin);
    wxDC& dc = c.dc;
    if (captions_) {
        const vork::String caption = fitPathToWidth(c.text, area.width, dc);
        const wxSize extent = dc.GetMultiLineTextExtent(caption);
        dc.SetTextForeground(c.foreground);
        dc.DrawText(caption, area.x + (area.width - extent.x) / 2, area.y + area.height - extent.y - 1);
        // The caption takes its height from the bottom, and the thumbnail gets the rest: a 200x150
        // cell with margin 5 leaves 190x140, and a caption 16 high leaves 190x124.
        area.height -= extent.y;
    }
    // A very small cell can have nothing left after margin and caption, so no thumbnail is
    // requested for an empty area.
    if (area.width > 0 && area.height > 0) {
        const wxImage thumb = model->thumbnailAt(row, area.width, area.height);
        if (thumb.IsOk()) {
            // The thumbnail may be smaller than the area in one direction, so it is centred by its
            // real size.
            const wxBitmap bitmap(thumb);
            dc.DrawBitmap(bitmap, area.x + (area.width - bitmap.GetWidth()) / 2,
                area.y + (area.height - bitmap.GetHeight()) / 2, true);
        }
    }
    if (model->isInputRow(row) && badge_.IsOk())
        dc.DrawBitmap(badge_, area.x, area.y, true);
}

// --- zoomed bitmap view

void drawCheckerboard(wxDC& dc, const wxRect& rect, int side)
{
    // At least 1, because half is the step of both loops below and a step of 0 would never end.
    const int half = std::max(1, side / 2);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(191, 191, 191)));
    dc.DrawRectangle(rect);
    dc.SetBrush(*wxWHITE_BRUSH);
    // Squares at the right and bottom edge may reach past the rectangle: with a width of 20 and
    // squares of 8, the third one ends at 24. The clipping cuts them off.
    dc.SetClippingRegion(rect);
    for (int y = 0; y < rect.height; y += half)
        for (int x = 0; x < rect.width; x += half)
            if (((x / half) + (y / half)) % 2 == 0)
                dc.DrawRectangle(rect.x + x, rect.y + y, half, half);
    dc.DestroyClippingRegion();
}

ZoomedBitmapView::ZoomedBitmapView(wxWindow* parent, long style)
    : ZoomedWindow(parent, style)
{
    canvas_ = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel");
    // wxAutoBufferedPaintDC requires this style. Together with the empty erase handler it leaves
    // all drawing to paint(), which avoids flicker.
    canvas_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    canvas_->Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) { });
    canvas_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(canvas_);
        paint(dc);
    });
    // the canvas gets the mouse wheel; the view scrolls
    canvas_->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { GetEventHandler()->ProcessEvent(event); });
    setTargetWindow(canvas_);
    SetScrollRate(16, 16);
    // No background erase is needed, as paint() clears the whole canvas itself.
    transformChanged.connect(this, [this] { canvas_->Refresh(false); });
}

ZoomedBitmapView::~ZoomedBitmapView() = default;

// An invalid bitmap clears the picture but leaves the content size as it was, since there is no
// size to take over.
void ZoomedBitmapView::setBitmap(const wxBitmap& bitmap)
{
    bitmap_ = bitmap;
    if (bitmap_.IsOk())
        setContentSize(bitmap_.GetSize());
    Refresh(false);
    canvas_->Refresh(false);
}

// The place of the bitmap on the canvas. With t.x 10, scroll.x -32, scale 2.5 and a bitmap 100
// wide, it starts at -22 and is 250 wide. Empty without a bitmap.
wxRect ZoomedBitmapView::bitmapRect() const
{
    const Transform& t = transform();
    const wxPoint scroll = scrollOffset();
    if (!bitmap_.IsOk())
        return wxRect();
    // as ZoomPainter::toDevice maps it
    const double ox = t.x + scroll.x;
    const double oy = t.y + scroll.y;
    return wxRect(static_cast<int>(ox), static_cast<int>(oy), static_cast<int>(bitmap_.GetWidth() * t.scale),
        static_cast<int>(bitmap_.GetHeight() * t.scale));
}

void ZoomedBitmapView::paint(wxDC& dc)
{
    const Transform& t = transform();
    const wxPoint scroll = scrollOffset();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxRect r = bitmapRect();
    // The checkerboard goes under the bitmap so that it shows through transparent pixels. Its side
    // grows with the display scale: 16 at 100 percent, 24 at 150.
    if (showCheckerboard_ && r.width > 0 && r.height > 0)
        drawCheckerboard(dc, r, static_cast<int>(vork::gui::wx::dcScalePercent(dc) * 16 / 100));
    if (showFrame_) {
        dc.SetPen(wxPen(wxColour(128, 128, 128)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // One pixel larger on each side, so the frame lies around the bitmap and not on its
        // outermost pixels.
        dc.DrawRectangle(wxRect(r).Inflate(1));
    }
    if (bitmap_.IsOk()) {
        ZoomPainter painter(dc);
        // Must be the same offset and scale that bitmapRect() uses, or the bitmap would drift away
        // from its checkerboard and frame.
        painter.setTransform(t.scale, t.x + scroll.x, t.y + scroll.y);
        painter.drawBitmap(bitmap_);
        painter.endGraphics();
    }
}

// --- grid

GraphicGrid::GraphicGrid(wxWindow* parent)
    : ModelGridAuto(parent, wxVSCROLL | wxHSCROLL | wxBORDER_THEME)
{
    setAxesSpacing(1);
    setColumnAxisValue(static_cast<float>(vork::gui::wx::dpiScale(this, 48)));
    // Row height and scroll step depend on the client width, so each resize works them out again.
    // Skip() lets the base class handle the event as well.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        updateColumnWidth();
    });
}

GraphicGrid::~GraphicGrid()
{
    // The proxy is a member and is destroyed before the base class, so the grid has to let go of
    // it here.
    setModel(nullptr);
}

void GraphicGrid::setGraphicModel(GraphicSourceModel* model)
{
    graphicModel_ = model;
    // The grid is detached before the proxy is reset, otherwise it would still point to a deleted
    // model. Passing null ends here with an empty grid.
    setModel(nullptr);
    proxy_.reset();
    renderer_ = nullptr;
    if (!model)
        return;
    proxy_.reset(new vork::ForwardingModelProxy);
    proxy_->setSource(model);
    setModel(proxy_.get());
    renderer_ = new GraphicModelRenderer(model);
    // The reference-counted pointer given to the grid keeps the renderer alive; renderer_ is a
    // plain pointer to the same object.
    setDefaultRenderer(vork::RCPtr<vork::gui::wx::IGridCellRenderer>(renderer_));
    updateColumnWidth();
}

void GraphicGrid::updateColumnWidth()
{
    const int w = GetClientSize().x;
    // There may be no usable width before the first layout; the size event calls this again.
    if (w <= 0)
        return;
    // Rows keep a 4:3 shape, and the vertical scroll step is an eighth of a row: a width of 640
    // gives rows of 480 and a step of 60. The horizontal step stays as it was.
    setRowSize(static_cast<float>(w * 600 / 800));
    int px = 16;
    int py = 16;
    GetScrollPixelsPerUnit(&px, &py);
    SetScrollRate(px, std::max(1, w * 600 / 6400));
}

// Turns an index of the grid into a row of the graphic model. Returns -1 for an invalid index, a
// missing model or an index that does not map.
int GraphicGrid::sourceRow(const vork::ModelIndex& index) const
{
    GraphicSourceModel* model = graphicModel_.get();
    vork::Model* shown = liveModel();
    if (!model || !shown || !index.isValid())
        return -1;
    const vork::ModelIndex mapped = shown == model ? index : shown->mapToModel(index, model);
    return mapped.isValid() ? mapped.row() : -1;
}

// --- summary cell

GraphicCellLayout graphicCellLayout(const wxRect& r, unsigned scalePercent)
{
    // The thumbnail part is one and a half times as wide as the cell is high, but at most half the
    // cell. A 300x60 cell at 100 percent gives 90, so with margin 5 the thumbnail is 80x50 and the
    // text 205 wide.
    const int b = std::min(r.height * 3 / 2, r.width / 2);
    const int m = static_cast<int>(scalePercent * 5 / 100);
    GraphicCellLayout layout;
    layout.thumbnail = wxRect(r.x + m, r.y + m, b - 2 * m, r.height - 2 * m);
    layout.text = wxRect(r.x + b - 1, r.y, r.width - b - m, r.height);
    return layout;
}

vork::String graphicSummaryText(const Graphic& graphic, wxDC& dc, int width)
{
    vork::String name = graphic.fileRef().fileName;
    // Shortens the name in place. Just the name is fitted; the size lines below it are added at
    // full length.
    vork::gui::wx::fitTextToWidth(name, width, dc);
    const vork::String size = vork::FormatArgs(vork::String("%0x%1"))
                                  .arg(vork::String(std::to_string(graphic.width())))
                                  .arg(vork::String(std::to_string(graphic.height())))
                                  .str();
    return name + vork::String("\n") + size + vork::String("\n") + formatByteSize(graphic.storedDataSize());
}

void drawGraphicCell(wxDC& dc, const vork::GuardedPtr<Graphic>& graphic, const wxRect& rect)
{
    // A graphic that has been deleted meanwhile reads as null and is shown like an entry with none
    // selected.
    const Graphic* live = graphic.get();
    if (!live) {
        dc.DrawLabel(vork::translate("No Graphic\nSelected"), rect, wxALIGN_CENTRE);
        return;
    }
    const GraphicCellLayout layout = graphicCellLayout(rect, vork::gui::wx::dcScalePercent(dc));
    // The margins can use up a small cell and make the thumbnail size zero or negative; the text
    // is drawn even then.
    if (layout.thumbnail.width > 0 && layout.thumbnail.height > 0) {
        const wxImage thumb = live->thumbnail(layout.thumbnail.width, layout.thumbnail.height);
        if (thumb.IsOk())
            dc.DrawBitmap(wxBitmap(thumb), layout.thumbnail.x + (layout.thumbnail.width - thumb.GetWidth()) / 2,
                layout.thumbnail.y + (layout.thumbnail.height - thumb.GetHeight()) / 2, true);
    }
    dc.DrawLabel(graphicSummaryText(*live, dc, layout.text.width), layout.text, wxALIGN_CENTRE);
}
