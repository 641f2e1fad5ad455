// Small views of graphics: the zoomable bitmap view with its checkerboard, the grid of large
// thumbnails and its cell renderer, and the summary cell of one graphic.
#pragma once

#include "trelliq/common/byte_size.h"

#include <cstdint>

#include <wx/bitmap.h>

#include "trelliq/screens/gui/zoom_controls.h"
#include "vork/grid/cell_renderer.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/zoomed_window.h"
#include "vork/signals/guarded.h"

class Graphic;
class GraphicSourceModel;

namespace vork {
class ForwardingModelProxy;
}


/// Draws a grid cell of a graphic source model: thumbnail centred (under it the row's name when
/// captions are on), the selector badge in the top-left corner.
class GraphicModelRenderer : public vork::gui::wx::AbstractBitmapGridCellRenderer
{
public:
    explicit GraphicModelRenderer(GraphicSourceModel* model);
    void paint(vork::gui::wx::GridCellPaintContext& context) override;
    void setShowCaptions(bool on) { captions_ = on; }
    bool showCaptions() const { return captions_; }

private:
    vork::GuardedPtr<GraphicSourceModel> model_;
    bool captions_ = false;
    wxBitmap badge_;
};

/// The badge of graphic selectors: the themed "graphic-multi.png", or a small drawn one where the
/// program's images are missing.
wxBitmap graphicSelectorBadge(const wxWindow* window);

/// One bitmap under a zoom; the zoom controls drive it.
class ZoomedBitmapView : public vork::gui::wx::ZoomedWindow, public ZoomControlsTarget
{
public:
    ZoomedBitmapView(wxWindow* parent, long style);
    ~ZoomedBitmapView() override;

    /// Shares the bitmap; its size becomes the content size (kept for an empty bitmap).
    void setBitmap(const wxBitmap& bitmap);
    const wxBitmap& bitmap() const { return bitmap_; }
    void setFrame() { showFrame_ = true; Refresh(); }
    void setCheckerboard() { showCheckerboard_ = true; Refresh(); }
    bool showsFrame() const { return showFrame_; }
    bool showsCheckerboard() const { return showCheckerboard_; }
    wxWindow* canvas() const { return canvas_; }
    /// What the canvas shows, drawn into dc (the canvas's client size).
    void paint(wxDC& dc);
    /// The bitmap's rectangle in canvas pixels at the current zoom and scroll position.
    wxRect bitmapRect() const;

    double scale() const override { return ZoomedWindow::scale(); }
    void setScale(double scale) override { setZoom(scale); }
    bool autoScale() const override { return fit(); }
    void setAutoScale(bool on) override { setFit(on); }

private:
    wxBitmap bitmap_;
    wxWindow* canvas_ = nullptr;
    bool showFrame_ = false;
    bool showCheckerboard_ = false;
};

/// Grey and white squares of side/2 over rect, starting with a white square at its top-left.
void drawCheckerboard(wxDC& dc, const wxRect& rect, int side);

/// A grid of large thumbnails: rows three quarters of the width high.
class GraphicGrid : public vork::gui::wx::ModelGridAuto
{
public:
    explicit GraphicGrid(wxWindow* parent);
    ~GraphicGrid() override;

    /// Shows the model through a proxy of the grid's own (the setup keeps its models) with a
    /// graphic renderer; null shows nothing.
    void setGraphicModel(GraphicSourceModel* model);
    GraphicSourceModel* graphicModel() const { return graphicModel_.get(); }
    GraphicModelRenderer* graphicRenderer() const { return renderer_; }
    void updateColumnWidth();
    /// The source model's row of a selection index, -1 when none.
    int sourceRow(const vork::ModelIndex& index) const;

private:
    vork::GuardedPtr<GraphicSourceModel> graphicModel_;
    vork::RefCountedGuardedPtr<vork::ForwardingModelProxy> proxy_;
    GraphicModelRenderer* renderer_ = nullptr;
};

/// The parts of a graphic summary cell in a rectangle, for a DC at scalePercent.
struct GraphicCellLayout
{
    wxRect thumbnail;
    wxRect text;
};
GraphicCellLayout graphicCellLayout(const wxRect& rect, unsigned scalePercent);
/// The summary text: file name fitted to the width, "%0x%1", the stored size.
vork::String graphicSummaryText(const Graphic& graphic, wxDC& dc, int width);

/// A graphic's thumbnail and summary, or "No Graphic\nSelected" when it is gone.
void drawGraphicCell(wxDC& dc, const vork::GuardedPtr<Graphic>& graphic, const wxRect& rect);
