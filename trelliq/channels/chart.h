// Chart2D: the small line chart of the channel editor pages: axes, data sets sampled along a
// parameter, line layers, and the chart's own measuring, layout and painting through a
// ChartRenderer. Chart2DView shows one chart in a panel and reports the point under the mouse.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "trelliq/channels/chart_renderer.h"
#include "vork/axis/axis_tick_gen.h"
#include "vork/gui/canvas.h"
#include "vork/widgets/panel.h"

class Chart2D;

class ChartAxis
{
public:
    /// The range the chart uses: the override range when it is in use, else the range.
    std::pair<double, double> activeRange() const
    {
        return useOverrideRange ? std::make_pair(overrideMin, overrideMax) : std::make_pair(rangeMin, rangeMax);
    }
    /// Sets the range and marks it as set.
    void setRange(double minimum, double maximum)
    {
        rangeMin = minimum;
        rangeMax = maximum;
        rangeSet = true;
    }

    vork::String title;
    bool useOverrideRange = false;
    bool logarithmic = false;
    double rangeMin = 0;
    double rangeMax = 0;
    bool rangeSet = false;
    double overrideMin = 0;
    double overrideMax = 0;
    bool horizontal = true;
    bool timeLabels = false;
    bool oppositeSide = false;
    bool showGrid = true;
    bool showLabels = true;
    bool showTitle = true;
    bool rotateLabels = false;
    bool rotateTitle = false;
    /// When set, a tick's label shows this function of the tick's axis value instead of the value.
    std::function<double(double)> labelValue;
};

/// Maps the data set's sampling parameter to a coordinate on its axis (and back, when it can).
struct ChartSeries
{
    std::function<double(double)> value;
    std::function<double(double)> inverse;
    std::shared_ptr<ChartAxis> axis;
};

class ChartDataSet
{
public:
    ChartDataSet();
    virtual ~ChartDataSet();

    vork::String name;
    std::vector<ChartSeries> series;
    double from = 0;
    double to = 0;
    ChartColour colour;
    double step = 1.0;

    /// The first series on a horizontal axis, or null.
    const ChartSeries* xSeries() const;
    /// The first series on a vertical axis, or null.
    const ChartSeries* ySeries() const;
};

class ChartLayer2D
{
public:
    explicit ChartLayer2D(std::shared_ptr<ChartDataSet> data) : data_(std::move(data)) {}
    virtual ~ChartLayer2D();
    virtual void draw(Chart2D& chart, ChartRenderer& renderer) = 0;

    const std::shared_ptr<ChartDataSet>& data() const { return data_; }
    /// The points of the last drawing, in pixels.
    const std::vector<ChartPoint>& points() const { return points_; }

    double xScale = 1.0;
    double xOffset = 0;
    double yScale = 1.0;
    double yOffset = 0;
    double penWidth = 2.0;
    bool interpolate = true;

protected:
    std::shared_ptr<ChartDataSet> data_;
    std::vector<ChartPoint> points_;
};

class ChartLayer2DLine final : public ChartLayer2D
{
public:
    using ChartLayer2D::ChartLayer2D;
    /// Samples the data set over the chart's plot and strokes the line (clipped to the plot).
    void draw(Chart2D& chart, ChartRenderer& renderer) override;
    /// Maps and samples without drawing (what draw does before it strokes).
    void computePoints(const Chart2D& chart);
    /// The data point under a window point: X rounded to the decimals the X range calls for.
    std::pair<double, double> pointAt(const wxPoint& point) const;
};

/// Measures the tick labels with the renderer the chart is using at the time.
class ChartAxisTickGenMetrics final : public vork::gui::wx::AxisTickGenMetrics
{
public:
    /// Throws vork::InternalException without a renderer.
    void beginMeasure() override;
    void endMeasure() override {}
    vork::gui::wx::TextExtent textExtent(const vork::String& text) override;

    ChartRenderer* renderer = nullptr;
};

struct ChartAxisView
{
    std::shared_ptr<ChartAxis> axis;
    wxRect band;
    wxRect titleRect;
    wxRect unionRect;
    int majorTick = 5;
    int minorTick = 3;
    int gap = 5;
    wxSize labelExtent;
    wxSize titleExtent;
    vork::gui::wx::AxisTickGen ticks;
    wxFont labelFont;
    wxFont titleFont;
};

class Chart2D
{
public:
    enum PaletteIndex : int {
        ChartBackground = 0,
        PlotBackground = 1,
        Text = 2,
        MinorGrid = 3,
        MajorGrid = 4,
        ZeroLine = 5,
        AxisLine = 6,
        PlotFrame = 7
    };
    using Palette = std::array<ChartColour, 8>;

    Chart2D();
    virtual ~Chart2D();

    virtual void clearLayers();
    virtual void addLayer(std::shared_ptr<ChartLayer2D> layer);
    /// Rebuilds the axis views and measures them.
    virtual void rebuild(ChartRenderer& renderer);
    virtual void invalidate() { dirty_ = true; }
    /// The chart's rectangle; rebuilds when dirty, then lays out.
    virtual void setRect(const wxRect& rect, ChartRenderer& renderer);
    virtual void paint(ChartRenderer& renderer);
    virtual void paintBackground(ChartRenderer& renderer);
    virtual void paintOverlay(ChartRenderer& renderer);
    virtual void paintPlot(ChartRenderer& renderer);
    virtual void paintTitles(ChartRenderer& renderer);
    virtual void paintLayers(ChartRenderer& renderer);
    virtual void paintFrame(ChartRenderer& renderer);
    virtual void layout(ChartRenderer& renderer);
    virtual void measure(ChartRenderer& renderer);
    virtual void measureAxis(ChartRenderer& renderer, ChartAxisView& view);
    /// Measures the labels again on the laid-out plot's ticks; true when a band had to grow.
    bool growLabelBands(ChartRenderer& renderer);
    virtual void paintAxis(ChartRenderer& renderer, ChartAxisView& view);
    virtual void paintAxisTitle(ChartRenderer& renderer, ChartAxisView& view);

    bool hasPlotArea() const { return plotRect_.width > 0 && plotRect_.height > 0; }
    bool isDirty() const { return dirty_; }
    const wxRect& chartRect() const { return chartRect_; }
    const wxRect& plotRect() const { return plotRect_; }
    const std::vector<std::shared_ptr<ChartLayer2D>>& layers() const { return layers_; }
    const std::vector<ChartAxisView*>& axisViews() const { return all_; }
    const std::vector<ChartAxisView*>& horizontalViews() const { return horizontal_; }
    const std::vector<ChartAxisView*>& verticalViews() const { return vertical_; }
    Palette& palette() { return palette_; }
    const Palette& palette() const { return palette_; }
    /// The light or dark table.
    static Palette defaultPalette(bool dark);
    void setLabelGap(int gap) { labelGap_ = gap; }
    const wxFont& labelFont() const { return labelFont_; }
    const wxFont& titleFont() const { return titleFont_; }

private:
    class RendererScope;
    void setUpTicks();
    void gridLines(ChartRenderer& renderer, ChartAxisView& view, bool minor);
    void zeroLine(ChartRenderer& renderer, ChartAxisView& view);
    void clearViews();
    /// The label of the tick at a pixel position along the axis (the iteration's last tick).
    void tickLabel(const ChartAxisView& view, int position, vork::String& out) const;

    wxRect chartRect_;
    wxRect plotRect_;
    std::vector<std::shared_ptr<ChartLayer2D>> layers_;
    Palette palette_;
    wxFont labelFont_;
    wxFont titleFont_;
    int labelGap_ = -1;
    std::vector<std::unique_ptr<ChartAxisView>> bottom_;
    std::vector<std::unique_ptr<ChartAxisView>> top_;
    std::vector<std::unique_ptr<ChartAxisView>> left_;
    std::vector<std::unique_ptr<ChartAxisView>> right_;
    std::vector<ChartAxisView*> all_;
    std::vector<ChartAxisView*> horizontal_;
    std::vector<ChartAxisView*> vertical_;
    std::shared_ptr<ChartAxisTickGenMetrics> metrics_;
    vork::String scratch_;
    bool dirty_ = true;
};

class Chart2DView : public vork::gui::wx::Panel
{
public:
    explicit Chart2DView(wxWindow* parent);
    ~Chart2DView() override;

    Chart2D& chart() { return chart_; }
    void addLayer(std::shared_ptr<ChartLayer2D> layer) { chart_.addLayer(std::move(layer)); }
    /// The palette for the current theme with the view's own background and text colours; repaints.
    void applyPalette();
    /// Paints the chart at the client size into a bitmap (what the window shows).
    wxBitmap render();
    /// What the view last put into the main window's status bar.
    const vork::String& statusText() const { return status_; }
    /// The mouse at a client point, as motion over the window does.
    void mouseAt(const wxPoint& point);
    void mouseLeft();

private:
    void paint(vork::gui::wx::BitmapBuffer& buffer);
    void setStatus(const vork::String& text);

    vork::gui::wx::Canvas canvas_;
    Chart2D chart_;
    std::unique_ptr<ChartRendererGC> renderer_;
    vork::String status_;
};
