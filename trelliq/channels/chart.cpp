/*
 * Draws a 2D chart from layers of data and shows it in a panel. From the layers' series rebuild()
 * makes one view per axis, layout() divides the chart rectangle into axis bands and a plot, and
 * paint() draws the result. setRect() must run before paint(), because it rebuilds the views after
 * a change marked by dirty_ and sets up the ticks for the current size. Text is measured through a
 * renderer lent to the shared metrics object while an operation runs. Mouse positions become
 * values again through the scales left by the last draw.
 */
#include "trelliq/channels/chart.h"

#include <algorithm>
#include <cmath>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/thread/app.h"

namespace {

// Passed with the font where text is only measured, so the colour has no effect there.
constexpr ChartColour kBlack { 0, 0, 0, 255 };
constexpr double kQuarterTurn = 1.5707963267948966;
/// More samples than a chart can show are not drawn (the step grows instead).
constexpr double kMaxSamples = 100000;

// Before the application object exists this answers false, so the light colours apply.
bool darkTheme()
{
    return vork::gui::wx::theApp && vork::gui::wx::theApp->theme() == 1;
}

ChartColour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return ChartColour { r, g, b, 255 };
}

/// A range of zero width counts as one unit wide.
double width(const std::pair<double, double>& range)
{
    // Callers divide by the result, or take its logarithm, so a range such as 5 to 5 must not give
    // zero.
    const double w = range.second - range.first;
    return w == 0 ? 1.0 : w;
}

} // namespace

// --- data

ChartDataSet::ChartDataSet() : colour(darkTheme() ? rgb(238, 51, 51) : rgb(255, 0, 0))
{
}

ChartDataSet::~ChartDataSet() = default;

// The first series on a horizontal axis wins and later ones are ignored. A non-null result has a
// non-null axis, which the callers rely on when they dereference it.
const ChartSeries* ChartDataSet::xSeries() const
{
    for (const ChartSeries& s : series)
        if (s.axis && s.axis->horizontal)
            return &s;
    return nullptr;
}

const ChartSeries* ChartDataSet::ySeries() const
{
    for (const ChartSeries& s : series)
        if (s.axis && !s.axis->horizontal)
            return &s;
    return nullptr;
}

ChartLayer2D::~ChartLayer2D() = default;

// Maps samples to pixels as value * scale + offset. With a plot at x = 10, 200 wide, and a range
// of 0 to 50, xScale is 4 and xOffset 10, so 25 lands on 110. The Y scale is negative because
// pixel rows grow downwards: at y = 0, 100 high, and a range of 0 to 10, value 0 lands on 100 and
// value 10 on 0.
void ChartLayer2DLine::computePoints(const Chart2D& chart)
{
    points_.clear();
    const ChartSeries* xs = data_ ? data_->xSeries() : nullptr;
    const ChartSeries* ys = data_ ? data_->ySeries() : nullptr;
    if (!xs || !ys)
        return;
    const wxRect& plot = chart.plotRect();
    const auto xRange = xs->axis->activeRange();
    const auto yRange = ys->axis->activeRange();
    xScale = plot.width / width(xRange);
    xOffset = plot.x - xRange.first * xScale;
    yScale = -plot.height / width(yRange);
    yOffset = plot.y + plot.height - yRange.first * yScale;

    const double from = data_->from;
    const double to = data_->to;
    double step = data_->step;
    if (from < to) {
        // Written as a negation so that NaN is caught along with zero and negative steps; the line
        // then consists of its two end points.
        if (!(step > 0))
            step = to - from;
        // A span of 1000 with a step of 0.001 would take a million samples; the step is raised to
        // 0.01, which leaves about 100000.
        step = std::max(step, (to - from) / kMaxSamples);
    }
    // Without interpolation the previous height is first carried over to the new X, which gives a
    // staircase: (0, 10) followed by (5, 20) stores (0, 10), (5, 10), (5, 20).
    auto add = [&](double t) {
        const ChartPoint p { xs->value(t) * xScale + xOffset, ys->value(t) * yScale + yOffset };
        if (!interpolate && !points_.empty())
            points_.push_back(ChartPoint { p.x, points_.back().y });
        points_.push_back(p);
    };
    // Each position is computed from the index, not by adding up steps, so rounding errors do not
    // accumulate. If from is not below to, the loop ends at once and the single point at to
    // remains.
    for (std::size_t i = 0;; ++i) {
        const double t = from + static_cast<double>(i) * step;
        if (!(t < to))
            break;
        add(t);
    }
    // The end is left out of the loop and added here, so the line reaches it even when the step
    // does not divide the span: 0 to 10 by 4 samples 0, 4, 8 and 10.
    add(to);
}

// The points are computed anew on each draw, since the plot or an axis range may have changed;
// this also refreshes the scales that pointAt() uses.
void ChartLayer2DLine::draw(Chart2D& chart, ChartRenderer& renderer)
{
    computePoints(chart);
    if (points_.empty())
        return;
    renderer.setClip(chart.plotRect());
    renderer.setPen(data_->colour, penWidth);
    renderer.strokePolyline(points_.data(), static_cast<int>(points_.size()));
    // The clip is widened to the whole chart again because the plot frame, painted later, lies
    // outside the plot.
    renderer.setClip(chart.chartRect());
}

// Reverses the X mapping of computePoints() and looks up Y at the rounded X. It depends on the
// scales of the last draw.
std::pair<double, double> ChartLayer2DLine::pointAt(const wxPoint& point) const
{
    const double scale = xScale == 0 ? 1.0 : xScale;
    double x = (point.x - xOffset) / scale;
    const ChartSeries* xs = data_ ? data_->xSeries() : nullptr;
    if (!xs)
        return { x, x };
    // Keeps about a thousandth of the visible range: a width of 50 gives log10 - 3 = -1.3,
    // truncated to -1, so one decimal; from a width of 1000 upwards X is rounded to whole numbers.
    const double decimals = -std::trunc(std::log10(width(xs->axis->activeRange())) - 3);
    if (decimals > 0) {
        const double factor = std::pow(10.0, decimals);
        x = std::round(x * factor) / factor;
    } else {
        x = std::round(x);
    }
    const ChartSeries* ys = data_->ySeries();
    if (!ys)
        return { x, x };
    // value() takes the sample position, not the X value, so X has to go through inverse first;
    // without an inverse, X itself is returned as the second number.
    return { x, xs->inverse ? ys->value(xs->inverse(x)) : x };
}

// --- measuring

void ChartAxisTickGenMetrics::beginMeasure()
{
    // Measuring works only while a RendererScope has lent a renderer; outside one the pointer may
    // be null, and this throws instead of dereferencing it.
    if (!renderer)
        throw vork::InternalException("ChartAxisTickGenMetrics: Invalid renderer pointer");
}

vork::gui::wx::TextExtent ChartAxisTickGenMetrics::textExtent(const vork::String& text)
{
    if (!renderer)
        throw vork::InternalException("ChartAxisTickGenMetrics: Invalid renderer pointer");
    const wxSize size = renderer->getTextExtent(text);
    return vork::gui::wx::TextExtent { size.x, size.y };
}

/// Lends the chart's metrics the renderer for one operation.
class Chart2D::RendererScope
{
public:
    // The former pointer is kept and put back at the end, so scopes can nest: setRect() holds one
    // while layout() and measure() open their own, and the outer one still works afterwards.
    RendererScope(Chart2D& chart, ChartRenderer& renderer)
        : metrics_(*chart.metrics_), previous_(metrics_.renderer)
    {
        metrics_.renderer = &renderer;
    }
    ~RendererScope() { metrics_.renderer = previous_; }
    // A copy would restore the pointer a second time, possibly after the outer scope has ended.
    RendererScope(const RendererScope&) = delete;
    RendererScope& operator=(const RendererScope&) = delete;

private:
    ChartAxisTickGenMetrics& metrics_;
    ChartRenderer* previous_;
};

// --- the chart

Chart2D::Chart2D()
    : palette_(defaultPalette(darkTheme())), labelFont_(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)),
      titleFont_(labelFont_.Bold()), metrics_(std::make_shared<ChartAxisTickGenMetrics>())
{
}

Chart2D::~Chart2D() = default;

// The colours are positional, so their order has to match the indices with which palette_ is read.
Chart2D::Palette Chart2D::defaultPalette(bool dark)
{
    if (dark)
        return { rgb(34, 34, 34), rgb(34, 34, 34), rgb(241, 241, 241), rgb(40, 40, 40), rgb(52, 52, 52),
            rgb(102, 102, 102), rgb(136, 136, 136), rgb(136, 136, 136) };
    return { rgb(238, 238, 238), rgb(255, 255, 255), rgb(0, 0, 0), rgb(238, 238, 255), rgb(221, 221, 255),
        rgb(170, 170, 238), rgb(0, 0, 0), rgb(0, 0, 0) };
}

// The axis views stay as they are until the next setRect() sees dirty_ and rebuilds them.
void Chart2D::clearLayers()
{
    layers_.clear();
    dirty_ = true;
}

// The layer must not be null, because rebuild() and paintLayers() dereference it unchecked. Layers
// are drawn in the order they were added, so later ones cover earlier ones.
void Chart2D::addLayer(std::shared_ptr<ChartLayer2D> layer)
{
    layers_.push_back(std::move(layer));
    dirty_ = true;
}

// The four side lists own the views, while all_, horizontal_ and vertical_ hold plain pointers to
// them; they have to be emptied together or those pointers would dangle.
void Chart2D::clearViews()
{
    bottom_.clear();
    top_.clear();
    left_.clear();
    right_.clear();
    all_.clear();
    horizontal_.clear();
    vertical_.clear();
}

void Chart2D::rebuild(ChartRenderer& renderer)
{
    clearViews();
    // Axes are compared by identity: layers that share one axis object share its view, while two
    // equal but separate axes get a band each.
    auto hasView = [this](const std::shared_ptr<ChartAxis>& axis) {
        return std::any_of(all_.begin(), all_.end(), [&](const ChartAxisView* v) { return v->axis == axis; });
    };
    auto makeView = [this](const std::shared_ptr<ChartAxis>& axis) {
        auto view = std::make_unique<ChartAxisView>();
        view->axis = axis;
        view->labelFont = labelFont_;
        view->titleFont = titleFont_;
        return view;
    };
    for (const auto& layer : layers_) {
        const ChartDataSet* data = layer->data().get();
        const ChartSeries* xs = data ? data->xSeries() : nullptr;
        const ChartSeries* ys = data ? data->ySeries() : nullptr;
        if (xs && !hasView(xs->axis)) {
            auto view = makeView(xs->axis);
            // The plain pointers are taken before the view is moved into its side list; they stay
            // valid because moving a unique_ptr leaves the object where it is.
            all_.push_back(view.get());
            horizontal_.push_back(view.get());
            (xs->axis->oppositeSide ? top_ : bottom_).push_back(std::move(view));
        }
        if (ys && !hasView(ys->axis)) {
            auto view = makeView(ys->axis);
            all_.push_back(view.get());
            vertical_.push_back(view.get());
            (ys->axis->oppositeSide ? right_ : left_).push_back(std::move(view));
        }
    }
    measure(renderer);
    dirty_ = false;
}

void Chart2D::setRect(const wxRect& rect, ChartRenderer& renderer)
{
    RendererScope scope(*this, renderer);
    renderer.setFont(labelFont_, kBlack);
    chartRect_ = rect;
    // Views and their first measurement are renewed only after a change to the chart, whereas the
    // layout is done for every call, since the rectangle may differ.
    if (dirty_)
        rebuild(renderer);
    layout(renderer);
    // the labels were measured on ticks of the whole chart; the smaller plot's ticks can have longer
    // ones (halved by a label function: "2.5" where "2" was measured)
    for (int pass = 0; pass < 3 && growLabelBands(renderer); ++pass)
        layout(renderer);
}

// Measures again on the ticks of the present plot and keeps the larger of the old and new extents.
// As bands never shrink here, repeated passes cannot swing between two layouts; the result tells
// the caller whether another layout is needed.
bool Chart2D::growLabelBands(ChartRenderer& renderer)
{
    bool grown = false;
    for (ChartAxisView* view : all_) {
        const wxSize before = view->labelExtent;
        measureAxis(renderer, *view);
        view->labelExtent = wxSize(std::max(before.x, view->labelExtent.x), std::max(before.y, view->labelExtent.y));
        grown = grown || view->labelExtent != before;
    }
    return grown;
}

// Spreads each axis range over the current plotRect_, so that rectangle has to be set first. A
// negative length, as in a chart smaller than its bands, leaves the former ticks in place.
void Chart2D::setUpTicks()
{
    for (ChartAxisView* view : all_) {
        const ChartAxis& axis = *view->axis;
        const int length = axis.horizontal ? plotRect_.width : plotRect_.height;
        if (length < 0)
            continue;
        const auto range = axis.activeRange();
        view->ticks.setSwap(axis.rotateLabels);
        view->ticks.setup(range.first, range.second, length, metrics_, axis.timeLabels, axis.horizontal, axis.logarithmic);
    }
}

void Chart2D::measure(ChartRenderer& renderer)
{
    RendererScope scope(*this, renderer);
    // The plot's size depends on the bands and these on the labels, so the first measurement
    // starts from the whole chart as the plot.
    plotRect_ = chartRect_;
    setUpTicks();
    for (auto* side : { &bottom_, &top_, &left_, &right_ })
        for (const auto& view : *side)
            measureAxis(renderer, *view);
}

void Chart2D::measureAxis(ChartRenderer& renderer, ChartAxisView& view)
{
    const ChartAxis& axis = *view.axis;
    scratch_.clear();
    if (axis.showLabels && axis.labelValue) {
        for (int i = 0; i < view.ticks.tickCount(); ++i) {
            if (!view.ticks.isLabelled(i))
                continue;
            // Formatted exactly as in tickLabel(), so the measured text matches the painted one.
            // The longest text is chosen by its number of characters, and only that one is
            // measured.
            const vork::String text = vork::String::number(axis.labelValue(view.ticks.value(i)), 'g', 6);
            if (text.length() > scratch_.length())
                scratch_ = text;
        }
    } else if (axis.showLabels) {
        view.ticks.longestLabel(scratch_);
    }
    renderer.setFont(view.labelFont, kBlack);
    view.labelExtent = scratch_.empty() || !axis.showLabels ? wxSize(0, 0) : renderer.getTextExtent(scratch_);
    // A negative labelGap_ stands for the width of a space in the label font, so this has to come
    // before the switch to the title font.
    view.gap = labelGap_ >= 0 ? labelGap_ : renderer.getTextExtent(L" ").x;
    renderer.setFont(view.titleFont, kBlack);
    view.titleExtent = !axis.title.empty() && axis.showTitle ? renderer.getTextExtent(axis.title) : wxSize(0, 0);
    // A quarter turn swaps width and height: a title of 40 by 12 takes 12 by 40 on screen. The
    // layout thus works with extents as they appear.
    if (axis.rotateTitle)
        view.titleExtent = wxSize(view.titleExtent.y, view.titleExtent.x);
    if (axis.rotateLabels)
        view.labelExtent = wxSize(view.labelExtent.y, view.labelExtent.x);
}

// Places the bands from the chart's edges inwards, title outside and labels inside. The lists are
// walked backwards, so the axis added first on a side ends up next to the plot. A side without
// axes gets a plain margin instead.
void Chart2D::layout(ChartRenderer& renderer)
{
    RendererScope scope(*this, renderer);
    const wxRect c = chartRect_;
    plotRect_ = c;
    const int margin = renderer.getTextExtent(L"0000").x;
    // Gives the depth of the title strip (t) and of the strip for labels and ticks (a), measured
    // across the axis: heights for horizontal axes, widths for vertical ones.
    auto bands = [](ChartAxisView& v, bool horizontal, int& t, int& a) {
        if (horizontal) {
            t = v.titleExtent.y + v.gap;
            a = v.labelExtent.y + v.majorTick + v.gap;
        } else {
            t = v.titleExtent.x + v.gap;
            a = v.labelExtent.x + v.majorTick + v.gap;
        }
    };
    int t = 0;
    int a = 0;
    // bottom: the plot's last row ends where the innermost band begins
    int plotBottom = c.y + c.height - 1;
    if (bottom_.empty()) {
        plotBottom -= margin;
    } else {
        int e = c.y + c.height - 1;
        for (auto it = bottom_.rbegin(); it != bottom_.rend(); ++it) {
            ChartAxisView& v = **it;
            bands(v, true, t, a);
            v.titleRect = wxRect(c.x, e - t, v.titleExtent.x, t);
            v.band = wxRect(c.x, e - t - a, c.width, a);
            // The extra gap separates neighbouring axes and is given back for the plot. With e =
            // 99, t = 16, a = 19 and a gap of 4, the band starts at row 64, e becomes 60 and the
            // plot's last row is 64.
            e -= a + t + v.gap;
            plotBottom = e + v.gap;
        }
    }
    int plotTop = c.y;
    if (top_.empty()) {
        plotTop += margin;
    } else {
        int e = c.y;
        for (auto it = top_.rbegin(); it != top_.rend(); ++it) {
            ChartAxisView& v = **it;
            bands(v, true, t, a);
            v.titleRect = wxRect(c.x, e, v.titleExtent.x, t);
            v.band = wxRect(c.x, e + t, c.width, a);
            e += a + t + v.gap;
            plotTop = e - v.gap - 1;
        }
    }
    int plotLeft = c.x;
    if (left_.empty()) {
        plotLeft += margin;
    } else {
        int e = c.x;
        for (auto it = left_.rbegin(); it != left_.rend(); ++it) {
            ChartAxisView& v = **it;
            bands(v, false, t, a);
            v.titleRect = wxRect(e, c.y, t, v.titleExtent.y);
            // The offsets of one pixel here and on the right side put the line of the innermost
            // axis directly beside the plot, not on its first or last column.
            v.band = wxRect(e + t - 1, c.y, a, c.height);
            e += a + t + v.gap;
            plotLeft = e - v.gap;
        }
    }
    int plotRight = c.x + c.width - 1;
    if (right_.empty()) {
        plotRight -= margin;
    } else {
        int e = c.x + c.width - 1;
        for (auto it = right_.rbegin(); it != right_.rend(); ++it) {
            ChartAxisView& v = **it;
            bands(v, false, t, a);
            v.titleRect = wxRect(e - t + 1, c.y, t, v.titleExtent.y);
            v.band = wxRect(e - t - a + 2, c.y, a, c.height);
            e -= a + t + v.gap;
            plotRight = e + v.gap;
        }
    }
    plotRect_ = wxRect(plotLeft, plotTop, plotRight - plotLeft + 1, plotBottom - plotTop + 1);
    // The bands spanned the whole chart until the plot was known. Ticks count from the band and
    // grid lines from the plot, so both need the same origin and length to line up.
    for (ChartAxisView* v : horizontal_) {
        v->band.x = plotRect_.x;
        v->band.width = plotRect_.width;
        v->titleRect.x = plotRect_.x + (plotRect_.width - v->titleRect.width) / 2;
    }
    for (ChartAxisView* v : vertical_) {
        v->band.y = plotRect_.y;
        v->band.height = plotRect_.height;
        v->titleRect.y = plotRect_.y + (plotRect_.height - v->titleRect.height) / 2;
    }
    for (ChartAxisView* v : all_)
        v->unionRect = v->band.Union(v->titleRect);
    // Comes last because the tick positions depend on the final plot size.
    setUpTicks();
}

// The order decides what covers what: layers lie over the grid and axes, and the frame over the
// layers. Background and titles are painted even when no room is left for a plot.
void Chart2D::paint(ChartRenderer& renderer)
{
    RendererScope scope(*this, renderer);
    paintBackground(renderer);
    if (hasPlotArea())
        paintPlot(renderer);
    paintTitles(renderer);
    if (hasPlotArea()) {
        paintLayers(renderer);
        paintOverlay(renderer);
        paintFrame(renderer);
    }
}

void Chart2D::paintBackground(ChartRenderer& renderer)
{
    renderer.setBrush(palette_[ChartBackground]);
    renderer.fillRect(ChartRect { double(chartRect_.x), double(chartRect_.y), double(chartRect_.width),
        double(chartRect_.height) });
}

// Draws nothing itself; paint() calls it after the layers and before the frame.
void Chart2D::paintOverlay(ChartRenderer&)
{
}

void Chart2D::gridLines(ChartRenderer& renderer, ChartAxisView& view, bool minor)
{
    if (!view.axis->showGrid)
        return;
    renderer.setPen(palette_[minor ? MinorGrid : MajorGrid], 1);
    const wxRect& p = plotRect_;
    bool isMinor = false;
    bool labelled = false;
    int position = 0;
    // The iteration state lives in the ticks object and is shared with paintAxis(), so each pass
    // has to start it afresh.
    view.ticks.resetIteration();
    while (view.ticks.nextTick(isMinor, labelled, position)) {
        if (isMinor != minor)
            continue;
        if (view.axis->horizontal) {
            const int x = p.x + position;
            if (x > p.x + p.width - 1)
                continue;
            renderer.drawPixelLine(wxPoint(x, p.y), wxPoint(x, p.y + p.height));
        } else {
            // Positions count upwards from the bottom row: in a plot at y = 10 with a height of
            // 100, position 0 is row 109 and position 99 is row 10.
            const int y = p.y + p.height - position - 1;
            if (y < p.y)
                continue;
            renderer.drawPixelLine(wxPoint(p.x, y), wxPoint(p.x + p.width, y));
        }
    }
}

void Chart2D::zeroLine(ChartRenderer& renderer, ChartAxisView& view)
{
    // A logarithmic axis has no zero to mark.
    if (view.axis->logarithmic)
        return;
    const int z = view.ticks.zeroPosition();
    const wxRect& p = plotRect_;
    renderer.setPen(palette_[ZeroLine], 1);
    if (view.axis->horizontal) {
        const int x = p.x + z;
        // A zero on the first or last column is left out; for vertical axes only the bottom row
        // is, while the top row still gets its line.
        if (p.x < x && x < p.x + p.width - 1)
            renderer.drawPixelLine(wxPoint(x, p.y), wxPoint(x, p.y + p.height));
    } else {
        const int y = p.y + p.height - z - 1;
        if (p.y <= y && y < p.y + p.height - 1)
            renderer.drawPixelLine(wxPoint(p.x, y), wxPoint(p.x + p.width, y));
    }
}

void Chart2D::paintPlot(ChartRenderer& renderer)
{
    renderer.setBrush(palette_[PlotBackground]);
    renderer.fillRect(ChartRect { double(plotRect_.x), double(plotRect_.y), double(plotRect_.width),
        double(plotRect_.height) });
    // The minor lines of all axes come first, so that no minor line of one axis crosses over a
    // major line of another.
    for (ChartAxisView* view : all_)
        gridLines(renderer, *view, true);
    for (ChartAxisView* view : all_) {
        gridLines(renderer, *view, false);
        zeroLine(renderer, *view);
    }
    for (ChartAxisView* view : all_)
        paintAxis(renderer, *view);
}

// Draws the axis line, then the ticks and labels pointing away from the plot. For the innermost
// axis of a side the line runs one pixel outside the plot, where paintFrame() draws its frame.
void Chart2D::paintAxis(ChartRenderer& renderer, ChartAxisView& v)
{
    const ChartAxis& axis = *v.axis;
    const wxRect& p = plotRect_;
    const wxRect& b = v.band;
    renderer.setPen(palette_[AxisLine], 1);
    const bool horizontal = axis.horizontal;
    const bool opposite = axis.oppositeSide;
    int line = 0;
    if (horizontal) {
        line = opposite ? b.y + b.height - 2 : b.y + 1;
        renderer.drawPixelLine(wxPoint(p.x, line), wxPoint(p.x + p.width, line));
    } else {
        line = opposite ? b.x - 1 : b.x + b.width;
        renderer.drawPixelLine(wxPoint(line, p.y), wxPoint(line, p.y + p.height));
    }
    const int away = opposite ? 1 : -1; // vertical: left axes point left; horizontal: bottom axes point down
    bool minor = false;
    bool labelled = false;
    int position = 0;
    v.ticks.resetIteration();
    while (v.ticks.nextTick(minor, labelled, position)) {
        const int length = minor ? v.minorTick : v.majorTick;
        if (horizontal) {
            const int x = b.x + position;
            if (x > b.x + b.width - 1)
                continue;
            const int end = opposite ? line - length : line + length;
            renderer.setPen(palette_[AxisLine], 1);
            renderer.drawPixelLine(wxPoint(x, line), wxPoint(x, end));
            if (!labelled || !axis.showLabels)
                continue;
            // Has to be called within the iteration, because without a label function the text
            // belongs to the tick that nextTick() has just delivered.
            tickLabel(v, position, scratch_);
            renderer.setFont(v.labelFont, palette_[Text]);
            wxSize extent = renderer.getTextExtent(scratch_);
            if (axis.rotateLabels)
                extent = wxSize(extent.y, extent.x);
            const int left = x - extent.x / 2;
            const int top = opposite ? line - v.majorTick - v.gap - extent.y : line + v.majorTick + v.gap;
            // Turned text runs upwards from its anchor, so the anchor is the lower end of the
            // label's box, not its top.
            if (axis.rotateLabels)
                renderer.drawRotatedText(scratch_, ChartPoint { double(left), double(top + extent.y + 1) }, kQuarterTurn);
            else
                renderer.drawText(scratch_, ChartPoint { double(left), double(top - 2) });
        } else {
            const int y = b.y + b.height - position - 1;
            if (y < b.y - 1)
                continue;
            const int end = line + away * length;
            renderer.setPen(palette_[AxisLine], 1);
            renderer.drawPixelLine(wxPoint(line, y), wxPoint(end, y));
            if (!labelled || !axis.showLabels)
                continue;
            tickLabel(v, position, scratch_);
            renderer.setFont(v.labelFont, palette_[Text]);
            wxSize extent = renderer.getTextExtent(scratch_);
            if (axis.rotateLabels)
                extent = wxSize(extent.y, extent.x);
            const int top = y - extent.y / 2;
            const int left = opposite ? line + v.gap + v.majorTick : line - v.gap - v.majorTick - extent.x;
            if (axis.rotateLabels)
                renderer.drawRotatedText(scratch_, ChartPoint { double(left), double(top + extent.y + 1) }, kQuarterTurn);
            else
                renderer.drawText(scratch_, ChartPoint { double(left), double(top - 2) });
        }
    }
}

// With a label function the tick's value is needed, but only its whole pixel is at hand. For a
// span of 100 over 200 pixels, position 41 gives 20.5; with ticks every 10 from 0 this snaps to
// 20, and the function gets the exact tick value.
void Chart2D::tickLabel(const ChartAxisView& view, int position, vork::String& out) const
{
    const ChartAxis& axis = *view.axis;
    if (!axis.labelValue) {
        view.ticks.lastLabel(out);
        return;
    }
    // A length of zero gives 0 here instead of a division by zero, and the value then starts from
    // the beginning of the axis.
    const double perPixel = view.ticks.length() > 0 ? view.ticks.span() / view.ticks.length() : 0.0;
    // The tick's value back from its pixel, snapped to the tick step it came from.
    double value = view.ticks.start() + position * perPixel;
    const double step = view.ticks.minorStep() > 0 ? view.ticks.minorStep() : view.ticks.majorStep();
    if (step > 0)
        value = view.ticks.firstTick() + std::round((value - view.ticks.firstTick()) / step) * step;
    out = vork::String::number(axis.labelValue(value), 'g', 6);
}

void Chart2D::paintTitles(ChartRenderer& renderer)
{
    for (auto* side : { &bottom_, &top_, &left_, &right_ })
        for (const auto& view : *side)
            paintAxisTitle(renderer, *view);
}

void Chart2D::paintAxisTitle(ChartRenderer& renderer, ChartAxisView& v)
{
    const wxRect& r = v.titleRect;
    // An axis without a title still has a strip as deep as the gap, but its length is zero: the
    // width for a horizontal axis, the height for a vertical one. Hence both are tested.
    if (r.width <= 0 || r.height <= 0)
        return;
    renderer.setFont(v.titleFont, palette_[Text]);
    if (v.axis->rotateTitle)
        renderer.drawRotatedText(v.axis->title, ChartPoint { double(r.x), double(r.y + r.height - 1) }, kQuarterTurn);
    else
        renderer.drawText(v.axis->title, ChartPoint { double(r.x), double(r.y) });
}

void Chart2D::paintLayers(ChartRenderer& renderer)
{
    for (const auto& layer : layers_)
        layer->draw(*this, renderer);
}

void Chart2D::paintFrame(ChartRenderer& renderer)
{
    renderer.setPen(palette_[PlotFrame], 1);
    wxRect frame = plotRect_;
    // Moves the frame one pixel outwards, so that it does not cover data on the plot's edge.
    frame.Inflate(1);
    renderer.drawPixelRect(frame);
}

// --- the view

Chart2DView::Chart2DView(wxWindow* parent)
    : Panel(parent, 0, "chartView"), renderer_(std::make_unique<ChartRendererGC>())
{
    canvas_.attach(this, [this](vork::gui::wx::BitmapBuffer& buffer) { paint(buffer); });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        mouseAt(event.GetPosition());
        // Skipping lets other handlers of the window receive the event as well.
        event.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        mouseLeft();
        event.Skip();
    });
}

Chart2DView::~Chart2DView() = default;

void Chart2DView::paint(vork::gui::wx::BitmapBuffer& buffer)
{
    renderer_->beginPaintNoClip(buffer.bitmap());
    // Done on each paint, as the buffer's size may have changed; it also has to lie between the
    // begin and end calls, since the layout measures text with the renderer.
    chart_.setRect(wxRect(0, 0, buffer.width(), buffer.height()), *renderer_);
    chart_.paint(*renderer_);
    renderer_->endPaint();
}

wxBitmap Chart2DView::render()
{
    const wxSize size = GetClientSize();
    // A bitmap needs at least one pixel each way, so an empty window still yields a valid 1 by 1
    // image.
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    renderer_->beginPaintNoClip(bitmap);
    chart_.setRect(wxRect(0, 0, size.x, size.y), *renderer_);
    chart_.paint(*renderer_);
    renderer_->endPaint();
    return bitmap;
}

// Starts from the defaults of the theme and takes only background and text from the window;
// colours changed earlier through palette() are lost.
void Chart2DView::applyPalette()
{
    Chart2D::Palette palette = Chart2D::defaultPalette(darkTheme());
    const wxColour bg = GetBackgroundColour();
    const wxColour fg = GetForegroundColour();
    palette[Chart2D::ChartBackground] = rgb(bg.Red(), bg.Green(), bg.Blue());
    palette[Chart2D::Text] = rgb(fg.Red(), fg.Green(), fg.Blue());
    chart_.palette() = palette;
    chart_.invalidate();
    canvas_.invalidateAll();
}

void Chart2DView::mouseAt(const wxPoint& point)
{
    wxRect plot = chart_.plotRect();
    // Contains() leaves out the right edge, but the end of the X range maps exactly to it: with x
    // = 10 and a width of 200 that is pixel 210, which the extra column lets through.
    plot.width += 1;
    // Only the first layer is read out, and only if it is a line; otherwise the status is emptied
    // as it is outside the plot.
    auto* line = chart_.layers().empty() ? nullptr : dynamic_cast<ChartLayer2DLine*>(chart_.layers().front().get());
    if (!line || !plot.Contains(point)) {
        setStatus(vork::String());
        return;
    }
    const auto xy = line->pointAt(point);
    // An axis whose labels map its values shows the mapped X as well.
    const ChartSeries* xs = line->data() ? line->data()->xSeries() : nullptr;
    // Only the displayed X is mapped; Y was already looked up with the unmapped one.
    const double x = xs && xs->axis && xs->axis->labelValue ? xs->axis->labelValue(xy.first) : xy.first;
    setStatus(vork::FormatArgs(vork::translate(L"X = %0, Y = %1")).argReal(x).argReal(xy.second).str());
}

void Chart2DView::mouseLeft()
{
    setStatus(vork::String());
}

// The text is kept in status_ even if it cannot be displayed: there may be no application, the top
// window may not be a frame, or the frame may have no status bar, which SetStatusText() needs.
void Chart2DView::setStatus(const vork::String& text)
{
    status_ = text;
    auto* frame = wxTheApp ? dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    if (frame && frame->GetStatusBar())
        frame->SetStatusText(text);
}
