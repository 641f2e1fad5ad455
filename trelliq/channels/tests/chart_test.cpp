// The chart of the editor pages: the renderer's clip, origin and text height, the chart's layout
// margins and axis views, the line layer's sampling and mapping, the point under the mouse, and
// the drawing as golden images.
#include "trelliq/channels/chart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

wxColour pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

wxColour colourOf(const ChartColour& c)
{
    return wxColour(c.red, c.green, c.blue);
}

/// A data set with an X and a Y series over new axes of those ranges; Y = 2 X + 1.
std::shared_ptr<ChartDataSet> line(double x0, double x1, double y0, double y1)
{
    auto data = std::make_shared<ChartDataSet>();
    auto x = std::make_shared<ChartAxis>();
    x->setRange(x0, x1);
    auto y = std::make_shared<ChartAxis>();
    y->horizontal = false;
    y->rotateTitle = true;
    y->setRange(y0, y1);
    data->series.push_back(ChartSeries { [](double t) { return t; }, [](double v) { return v; }, x });
    data->series.push_back(ChartSeries { [](double t) { return 2 * t + 1; }, {}, y });
    data->from = x0;
    data->to = x1;
    return data;
}

struct Painted
{
    wxBitmap bitmap;
    wxImage image() const { return bitmap.ConvertToImage(); }
};

Painted paint(Chart2D& chart, int w, int h)
{
    Painted out { wxBitmap(w, h, 24) };
    ChartRendererGC renderer;
    renderer.beginPaintNoClip(out.bitmap);
    chart.setRect(wxRect(0, 0, w, h), renderer);
    chart.paint(renderer);
    renderer.endPaint();
    return out;
}

TEST(ChartRenderer, TextHeightOriginAndClip)
{
    wxBitmap bitmap(60, 60, 24);
    ChartRendererGC renderer;
    renderer.beginPaint(bitmap, wxRect(0, 0, 10, 10));
    renderer.setFont(*wxNORMAL_FONT, ChartColour { 0, 0, 0, 255 });
    EXPECT_EQ(renderer.getTextHeight(), renderer.getTextExtent(L"8y").y);
    EXPECT_GT(renderer.getTextHeight(), 0);
    EXPECT_EQ(renderer.getSize(), wxSize(60, 60));

    renderer.setClip(wxRect(0, 0, 60, 60)); // replaces the clip of beginPaint
    EXPECT_EQ(renderer.clip(), wxRect(0, 0, 60, 60));
    renderer.setBrush(ChartColour { 255, 255, 255, 255 });
    renderer.clear();
    renderer.setBrush(ChartColour { 0, 0, 255, 255 });
    renderer.setOrigin(5, 5);
    renderer.setOrigin(20, 20); // only the second counts
    renderer.fillRect(ChartRect { 0, 0, 4, 4 });
    renderer.setOrigin(0, 0);
    renderer.setClip(wxRect(40, 40, 10, 10));
    renderer.fillRect(ChartRect { 30, 30, 30, 30 });
    // A pixel line lies on top of what the context drew before it.
    renderer.setPen(ChartColour { 255, 0, 0, 255 }, 1);
    renderer.drawPixelLine(wxPoint(41, 45), wxPoint(49, 45));
    renderer.endPaint();

    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(pixel(image, 21, 21), *wxBLUE);
    EXPECT_EQ(pixel(image, 6, 6), *wxWHITE);
    EXPECT_EQ(pixel(image, 35, 35), *wxWHITE); // outside the second clip
    EXPECT_EQ(pixel(image, 42, 42), *wxBLUE);
    EXPECT_EQ(pixel(image, 44, 45), *wxRED);
}

// Lines and polygons take only as many points as counted, whatever follows them.
TEST(ChartRenderer, ShapesTakeOnlyTheCountedPoints)
{
    wxBitmap bitmap(40, 40, 24);
    ChartRendererGC renderer;
    renderer.beginPaintNoClip(bitmap);
    renderer.setBrush(ChartColour { 255, 255, 255, 255 });
    renderer.clear();
    const ChartPoint square[] = { { 5.5, 5.5 }, { 30.5, 5.5 }, { 30.5, 30.5 }, { 5.5, 30.5 } };
    renderer.setPen(ChartColour { 255, 0, 0, 255 }, 1);
    renderer.strokePolyline(square, 2);
    renderer.setBrush(ChartColour { 0, 0, 255, 255 });
    renderer.fillPolygon(square + 1, 2);
    renderer.endPaint();
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_GT(image.GetRed(18, 5) - image.GetGreen(18, 5), 100) << "the counted segment: " << pixel(image, 18, 5).GetAsString().utf8_string();
    EXPECT_EQ(pixel(image, 30, 18), *wxWHITE) << "no segment to the uncounted point";
    EXPECT_EQ(pixel(image, 20, 25), *wxWHITE) << "no fill towards the uncounted point";
}

// A font given before painting is kept and taken when the painting begins.
TEST(ChartRenderer, AFontGivenBeforePaintingIsKept)
{
    wxBitmap bitmap(60, 30, 24);
    ChartRendererGC renderer;
    const wxFont big = wxNORMAL_FONT->Scaled(3.0f);
    renderer.setFont(big, ChartColour { 0, 0, 0, 255 });
    renderer.beginPaint(bitmap, wxRect(0, 0, 60, 30));
    const int height = renderer.getTextHeight();
    renderer.setFont(*wxNORMAL_FONT, ChartColour { 0, 0, 0, 255 });
    EXPECT_GT(height, renderer.getTextHeight());
    renderer.endPaint();
}

// Two points already make a stroke; a single point draws nothing.
TEST(ChartRenderer, TwoPointsMakeALine)
{
    wxBitmap bitmap(40, 40, 24);
    ChartRendererGC renderer;
    renderer.beginPaint(bitmap, wxRect(0, 0, 40, 40));
    renderer.setBrush(ChartColour { 255, 255, 255, 255 });
    renderer.clear();
    renderer.setPen(ChartColour { 255, 0, 0, 255 }, 3);
    const ChartPoint line[] = { { 5, 10 }, { 35, 10 } };
    renderer.strokePolygon(line, 2);
    const ChartPoint dot[] = { { 20, 30 } };
    renderer.strokePolygon(dot, 1);
    renderer.endPaint();

    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(pixel(image, 20, 10), *wxRED);
    EXPECT_EQ(pixel(image, 20, 20), *wxWHITE);
    EXPECT_EQ(pixel(image, 20, 30), *wxWHITE);
}

TEST(Chart2D, WithoutLayersBackgroundPlotAndFrameInsideMargins)
{
    Chart2D chart;
    const Painted painted = paint(chart, 200, 150);
    ChartRendererGC measure;
    wxBitmap scratch(1, 1, 24);
    measure.beginPaintNoClip(scratch);
    measure.setFont(chart.labelFont(), ChartColour { 0, 0, 0, 255 });
    const int m = measure.getTextExtent(L"0000").x;
    measure.endPaint();
    EXPECT_EQ(chart.plotRect(), wxRect(m, m, 200 - 2 * m, 150 - 2 * m));
    EXPECT_TRUE(chart.axisViews().empty());
    const wxImage image = painted.image();
    const Chart2D::Palette& p = chart.palette();
    EXPECT_EQ(pixel(image, 1, 1), colourOf(p[Chart2D::ChartBackground]));
    EXPECT_EQ(pixel(image, 100, 75), colourOf(p[Chart2D::PlotBackground]));
    EXPECT_EQ(pixel(image, m - 1, 75), colourOf(p[Chart2D::PlotFrame]));
    EXPECT_EQ(pixel(image, 100, m - 1), colourOf(p[Chart2D::PlotFrame]));
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "chart_empty.png"), "");
}

TEST(Chart2D, LayersOnOneAxisPairShareItsViews)
{
    Chart2D chart;
    auto first = line(0, 5, 0, 11);
    auto second = std::make_shared<ChartDataSet>();
    second->series = first->series;
    chart.addLayer(std::make_shared<ChartLayer2DLine>(first));
    chart.addLayer(std::make_shared<ChartLayer2DLine>(second));
    paint(chart, 240, 180);
    EXPECT_EQ(chart.axisViews().size(), 2u);
    EXPECT_EQ(chart.horizontalViews().size(), 1u);
    EXPECT_EQ(chart.verticalViews().size(), 1u);
    EXPECT_FALSE(chart.isDirty());
    // The bottom axis band starts on the plot's last row; the left band ends beside the frame.
    const wxRect& plot = chart.plotRect();
    EXPECT_EQ(chart.horizontalViews()[0]->band.y, plot.y + plot.height - 1);
    const wxRect& left = chart.verticalViews()[0]->band;
    EXPECT_EQ(left.x + left.width, plot.x - 1);
    EXPECT_EQ(left.y, plot.y);
    EXPECT_EQ(left.height, plot.height);
}

// Axes on the opposite side take their bands above and right of the plot, mirroring the usual
// bottom and left ones.
TEST(Chart2D, OppositeAxesMirrorTheUsualBands)
{
    Chart2D usual;
    usual.addLayer(std::make_shared<ChartLayer2DLine>(line(0, 5, 0, 11)));
    paint(usual, 240, 180);
    Chart2D opposite;
    auto data = line(0, 5, 0, 11);
    for (ChartSeries& series : data->series)
        series.axis->oppositeSide = true;
    opposite.addLayer(std::make_shared<ChartLayer2DLine>(data));
    paint(opposite, 240, 180);
    ASSERT_EQ(opposite.horizontalViews().size(), 1u);
    ASSERT_EQ(opposite.verticalViews().size(), 1u);
    const wxRect& plot = opposite.plotRect();
    EXPECT_EQ(plot.width, usual.plotRect().width);
    const wxRect& top = opposite.horizontalViews()[0]->band;
    EXPECT_EQ(top.y + top.height - 1, plot.y);
    EXPECT_EQ(top.height, usual.horizontalViews()[0]->band.height);
    const wxRect& right = opposite.verticalViews()[0]->band;
    EXPECT_EQ(right.x, plot.x + plot.width + 1);
    EXPECT_EQ(right.width, usual.verticalViews()[0]->band.width);
    EXPECT_EQ(right.y, plot.y);
    EXPECT_EQ(right.height, plot.height);
    EXPECT_EQ(plot.x, 240 - usual.plotRect().x - usual.plotRect().width);
}

TEST(ChartLayer2DLine, Sampling)
{
    struct Case
    {
        const char* name;
        double from, to, step;
        bool interpolate;
        std::size_t points;
    };
    const Case cases[] = {
        { "every step and the end", 0, 5, 1, true, 6 },
        { "the end when the step does not reach it", 0, 2.5, 1, true, 4 },
        { "to not above from: one point", 3, 3, 1, true, 1 },
        { "to below from: one point", 3, 1, 1, true, 1 },
        { "staircase: three samples, five points", 0, 2, 1, false, 5 },
        { "a step that is not positive takes the span", 0, 4, 0, true, 2 },
        { "the span also from below zero", -2, 1, 0, true, 2 },
        { "a negative step takes the span", -2, 1, -1, true, 2 },
        { "a step finer than a 100000th of the span is widened to it", 1, 2, 1e-7, true, 100001 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart2D chart;
        auto data = line(0, 5, 0, 11);
        data->from = c.from;
        data->to = c.to;
        data->step = c.step;
        auto layer = std::make_shared<ChartLayer2DLine>(data);
        layer->interpolate = c.interpolate;
        chart.addLayer(layer);
        paint(chart, 240, 180);
        EXPECT_EQ(layer->points().size(), c.points);
    }
}

// A series without an axis belongs to neither direction; a layer that lacks one of the two series
// has no points.
TEST(ChartLayer2DLine, SeriesWithoutAnAxisAndALayerWithOneSeries)
{
    auto data = line(0, 5, 0, 11);
    data->series.insert(data->series.begin(), ChartSeries { [](double t) { return t; }, {}, nullptr });
    EXPECT_EQ(data->xSeries(), &data->series[1]);
    EXPECT_EQ(data->ySeries(), &data->series[2]);
    for (std::size_t drop : { 1u, 2u }) {
        SCOPED_TRACE(drop == 1 ? "no X series" : "no Y series");
        auto one = line(0, 5, 0, 11);
        auto kept = std::make_shared<ChartDataSet>(*one);
        kept->series.erase(kept->series.begin() + static_cast<std::ptrdiff_t>(drop - 1));
        Chart2D chart;
        auto layer = std::make_shared<ChartLayer2DLine>(kept);
        chart.addLayer(layer);
        paint(chart, 240, 180);
        EXPECT_TRUE(layer->points().empty());
    }
}

TEST(ChartLayer2DLine, MappingAndAZeroWidthRange)
{
    Chart2D chart;
    auto data = line(2, 2, 7, 7); // both ranges of zero width: one unit wide
    data->from = 2;
    data->to = 2;
    auto layer = std::make_shared<ChartLayer2DLine>(data);
    chart.addLayer(layer);
    paint(chart, 240, 180);
    const wxRect& plot = chart.plotRect();
    EXPECT_DOUBLE_EQ(layer->xScale, plot.width / 1.0);
    EXPECT_DOUBLE_EQ(layer->yScale, -plot.height / 1.0);
    ASSERT_EQ(layer->points().size(), 1u);
    EXPECT_DOUBLE_EQ(layer->points()[0].x, plot.x); // X minimum at the plot's left edge
    // Y = 2 * 2 + 1 = 5, two units below the range's minimum 7
    EXPECT_DOUBLE_EQ(layer->points()[0].y, plot.y + plot.height + 2.0 * plot.height);
}

TEST(ChartLayer2DLine, PointAtRoundsByTheRange)
{
    struct Case
    {
        const char* name;
        double x0, x1;
        double expected;
    };
    const Case cases[] = {
        { "range 5: two decimals", 10, 15, 12.35 },
        { "range 100: one decimal", 0, 100, 12.3 },
        { "range 1000: none", 0, 1000, 12 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartLayer2DLine layer(line(c.x0, c.x1, 0, 1));
        layer.xScale = 1;
        layer.xOffset = 100 - 12.3456;
        const auto xy = layer.pointAt(wxPoint(100, 0));
        EXPECT_NEAR(xy.first, c.expected, 1e-12);
        EXPECT_NEAR(xy.second, 2 * c.expected + 1, 1e-12); // Y's value at the X series' inverse of X
    }
    // Without a Y series the point is (X, X); a zero scale counts as 1.
    auto data = line(0, 1000, 0, 1);
    data->series.pop_back();
    ChartLayer2DLine alone(data);
    alone.xScale = 0;
    EXPECT_EQ(alone.pointAt(wxPoint(40, 0)), std::make_pair(40.0, 40.0));
}

TEST(ChartAxisTickGenMetrics, NeedsARenderer)
{
    ChartAxisTickGenMetrics metrics;
    try {
        metrics.beginMeasure();
        FAIL() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_EQ(vork::toUtf8(e.message()), "ChartAxisTickGenMetrics: Invalid renderer pointer");
    }
}

TEST(Chart2DView, StatusTextAndGolden)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "chart", wxPoint(40, 40), wxSize(320, 240));
    auto* view = new Chart2DView(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->SetClientSize(320, 240);
    frame->Layout();
    auto data = line(10, 15, 21, 31);
    data->series[0].axis->title = L"Input";
    data->series[1].axis->title = L"Output";
    view->addLayer(std::make_shared<ChartLayer2DLine>(data));
    view->SetBackgroundColour(wxColour(238, 238, 238));
    view->SetForegroundColour(*wxBLACK);
    view->applyPalette();
    const wxImage image = view->render().ConvertToImage();
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "chart_line.png"), "");

    const wxRect plot = view->chart().plotRect();
    auto* layer = dynamic_cast<ChartLayer2DLine*>(view->chart().layers().front().get());
    const wxPoint inside(plot.x + plot.width / 3, plot.y + 4);
    const auto xy = layer->pointAt(inside);
    view->mouseAt(inside);
    EXPECT_EQ(view->statusText(), vork::FormatArgs(L"X = %0, Y = %1").argReal(xy.first).argReal(xy.second).str());
    view->mouseAt(wxPoint(plot.x + plot.width, plot.y)); // the plot widened by one pixel to the right
    EXPECT_FALSE(view->statusText().empty());
    view->mouseAt(wxPoint(plot.x + plot.width + 1, plot.y));
    EXPECT_TRUE(view->statusText().empty());
    view->mouseAt(wxPoint(plot.x - 2, plot.y));
    EXPECT_TRUE(view->statusText().empty());
    view->mouseAt(inside);
    view->mouseLeft();
    EXPECT_TRUE(view->statusText().empty());
    frame->Show();
    qor::testing::pumpFor(50);
    vork::gui::wx::testing::saveScreenshot(frame, "chart_view");
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// The width of the left band of a chart over 1..top whose y labels the function makes, and the
// width of the text "2.5" in the chart's label font.
std::pair<int, int> leftBandAndLabelWidth(double top, std::function<double(double)> labelValue)
{
    Chart2D chart;
    auto data = line(0, 5, 1, top);
    data->series[1].axis->labelValue = std::move(labelValue);
    chart.addLayer(std::make_shared<ChartLayer2DLine>(data));
    paint(chart, 320, 240);
    EXPECT_EQ(chart.verticalViews().size(), 1u);
    ChartRendererGC measure;
    wxBitmap scratch(1, 1, 24);
    measure.beginPaintNoClip(scratch);
    measure.setFont(chart.labelFont(), ChartColour { 0, 0, 0, 255 });
    const int label = measure.getTextExtent(L"2.5").x;
    measure.endPaint();
    return { chart.verticalViews().empty() ? 0 : chart.verticalViews()[0]->labelExtent.x, label };
}

// Labels made by an axis's label function get room for their text: here the output halved gives
// "2.5" at the tick of 5, which the left band must hold whole (it was one character wide, measured
// on the whole chart's ticks, and the painted "2.5" showed as ".5").
TEST(Chart2D, LabelsOfTheLabelFunctionFitTheirBand)
{
    const auto [band, label] = leftBandAndLabelWidth(11, [](double v) { return v / 2; });
    EXPECT_GE(band, label);
}

// Only the axis's own ticks are measured: a label function whose labels past the range would be long
// leaves the band as wide as the labels shown ("2.5" and "5" at the ticks of 5 and 10).
TEST(Chart2D, TheBandHoldsTheLabelsOfTheAxisOnly)
{
    const auto [band, label]
        = leftBandAndLabelWidth(14, [](double v) { return v > 14 + 1e-9 ? 123456789.0 : v / 2; });
    EXPECT_EQ(band, label);
}

/// Writes every drawing call as one line of text. Text is measured as 6 px a character and 12 px
/// high, so the layout depends on the chart alone.
class CallTranscript final : public ChartRenderer
{
public:
    void beginPaint(wxBitmap&, const wxRect&) override {}
    void beginPaintNoClip(wxBitmap&) override {}
    void endPaint() override {}
    wxSize getSize() const override { return wxSize(0, 0); }
    void setPen(const ChartColour& colour, double width) override { line() << "pen " << rgba(colour) << " " << num(width); }
    void setBrush(const ChartColour& colour) override { line() << "brush " << rgba(colour); }
    void setFont(const wxFont& font, const ChartColour& colour) override
    {
        font_ = font;
        // measuring sets black fonts often: only the colours text is drawn in are written
        if (colour != ChartColour { 0, 0, 0, 255 } || font.GetWeight() == wxFONTWEIGHT_BOLD)
            line() << "font " << (font.GetWeight() == wxFONTWEIGHT_BOLD ? "bold " : "") << rgba(colour);
    }
    const wxFont& getFont() const override { return font_; }
    void clear() override { line() << "clear"; }
    void fillRect(const ChartRect& r) override { line() << "fill " << rect(r); }
    void strokeRect(const ChartRect& r) override { line() << "stroke " << rect(r); }
    void fillPolygon(const ChartPoint* p, int n) override { line() << "fill polygon" << points(p, n); }
    void strokePolygon(const ChartPoint* p, int n) override { line() << "stroke polygon" << points(p, n); }
    void strokePolyline(const ChartPoint* p, int n) override { line() << "polyline" << points(p, n); }
    void drawPolygon(const ChartPoint* p, int n) override { line() << "polygon" << points(p, n); }
    void strokeLine(const ChartPoint& a, const ChartPoint& b) override
    {
        line() << "line " << point(a) << " " << point(b);
    }
    void drawBitmap(const wxBitmap& b, const ChartPoint& at) override
    {
        line() << "bitmap " << b.GetWidth() << "x" << b.GetHeight() << " " << point(at);
    }
    void drawText(const vork::String& text, const ChartPoint& at) override
    {
        line() << "text \"" << text.utf8_string() << "\" " << point(at);
    }
    void drawRotatedText(const vork::String& text, const ChartPoint& at, double angle) override
    {
        line() << "text \"" << text.utf8_string() << "\" " << point(at) << " turned " << num(angle);
    }
    wxSize getTextExtent(const vork::String& text) override { return wxSize(6 * static_cast<int>(text.length()), 12); }
    int getTextHeight() override { return 12; }
    void drawPixelLine(const wxPoint& a, const wxPoint& b) override
    {
        line() << "px line " << a.x << "," << a.y << " " << b.x << "," << b.y;
    }
    void drawPixelRect(const wxRect& r) override { line() << "px rect " << r.x << "," << r.y << " " << r.width << "x" << r.height; }
    void fillPixelRect(const wxRect& r) override { line() << "px fill " << r.x << "," << r.y << " " << r.width << "x" << r.height; }
    void setClip(const wxRect& r) override
    {
        ChartRenderer::setClip(r);
        line() << "clip " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }

    std::ostringstream out;

private:
    std::ostringstream& line()
    {
        if (out.tellp() > 0)
            out << "\n";
        return out;
    }
    static std::string num(double v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", v);
        std::string text = buffer;
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
        return text == "-0" ? "0" : text;
    }
    static std::string point(const ChartPoint& p) { return num(p.x) + "," + num(p.y); }
    static std::string rect(const ChartRect& r) { return num(r.x) + "," + num(r.y) + " " + num(r.width) + "x" + num(r.height); }
    static std::string points(const ChartPoint* p, int n)
    {
        std::string text = " " + std::to_string(n) + ":";
        for (int i = 0; i < n; ++i)
            text += " " + point(p[i]);
        return text;
    }
    static std::string rgba(const ChartColour& c)
    {
        return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ","
            + std::to_string(c.alpha);
    }
    wxFont font_;
};

// The whole drawing of charts that use every side, rotated texts and labels, a label function, the
// zero lines, a staircase, a hidden grid and hidden labels, in both palettes, compared with the
// reviewed transcript.
TEST(Chart2D, DrawingCallsOfEverySideMatchTheReviewedOnes)
{
    struct Case
    {
        const char* name;
        int width, height;
        std::function<void(Chart2D&)> build;
    };
    const Case cases[] = {
        { "titled bottom and left axes", 320, 240,
            [](Chart2D& chart) {
                auto data = line(10, 15, 21, 31);
                data->series[0].axis->title = L"Input";
                data->series[1].axis->title = L"Output";
                chart.addLayer(std::make_shared<ChartLayer2DLine>(data));
            } },
        { "four sides, zero lines, dark", 360, 260,
            [](Chart2D& chart) {
                chart.palette() = Chart2D::defaultPalette(true);
                chart.setLabelGap(3);
                auto near = line(-4, 4, -8, 8);
                near->series[0].axis->title = L"Time";
                near->series[1].axis->title = L"Level";
                near->series[1].axis->rotateTitle = false;
                near->step = 2;
                auto nearLayer = std::make_shared<ChartLayer2DLine>(near);
                nearLayer->interpolate = false;
                nearLayer->penWidth = 3;
                chart.addLayer(nearLayer);
                auto far = line(0, 100, -50, 250);
                far->series[0].axis->oppositeSide = true;
                far->series[0].axis->rotateLabels = true;
                far->series[0].axis->showGrid = false;
                far->series[0].axis->title = L"Far";
                far->series[1].axis->oppositeSide = true;
                far->series[1].axis->labelValue = [](double v) { return v / 3; };
                far->series[1].axis->title = L"Quarter";
                far->step = 25;
                far->colour = ChartColour { 0, 128, 255, 255 };
                chart.addLayer(std::make_shared<ChartLayer2DLine>(far));
            } },
        { "rotated left labels, no labels below, log axis", 300, 200,
            [](Chart2D& chart) {
                chart.setLabelGap(0);
                auto data = line(0, 8, 1, 1000);
                data->series[0].axis->showLabels = false;
                data->series[0].axis->showTitle = false;
                data->series[0].axis->title = L"Hidden";
                data->series[1].axis->logarithmic = true;
                data->series[1].axis->rotateLabels = true;
                data->series[1].axis->title = L"Log";
                data->series[1].value = [](double t) { return std::pow(10.0, t / 8 * 3); };
                data->step = 2;
                chart.addLayer(std::make_shared<ChartLayer2DLine>(data));
            } },
        // "2.5" at the tick of 5 is wider than the "5" measured first: the bands are laid out again
        { "labels halved by their function", 320, 240,
            [](Chart2D& chart) {
                auto data = line(0, 5, 1, 11);
                data->series[1].axis->labelValue = [](double v) { return v / 2; };
                chart.addLayer(std::make_shared<ChartLayer2DLine>(data));
            } },
        // the ticks of 10 fall on the plot's last column and first row, and so does the zero line
        { "ticks on the plot's last pixels", 259, 253,
            [](Chart2D& chart) {
                auto data = line(0, 10.05, -10, 0.05);
                chart.addLayer(std::make_shared<ChartLayer2DLine>(data));
            } },
        { "smaller than its bands", 40, 30,
            [](Chart2D& chart) {
                auto data = line(0, 5, 0, 11);
                data->series[0].axis->title = L"Input";
                data->series[1].axis->title = L"Output";
                chart.addLayer(std::make_shared<ChartLayer2DLine>(data));
            } },
    };
    std::ostringstream all;
    for (const Case& c : cases) {
        Chart2D chart;
        chart.palette() = Chart2D::defaultPalette(false);
        c.build(chart);
        CallTranscript transcript;
        chart.setRect(wxRect(0, 0, c.width, c.height), transcript);
        transcript.out.str("");
        chart.paint(transcript);
        all << "== " << c.name << ": " << c.width << " x " << c.height << ", plot " << chart.plotRect().x << ","
            << chart.plotRect().y << " " << chart.plotRect().width << "x" << chart.plotRect().height << '\n'
            << transcript.out.str() << '\n';
    }
    std::ifstream in(QOR_TEST_DATA "/chart_drawings.txt", std::ios::binary);
    std::ostringstream reviewed;
    reviewed << in.rdbuf();
    if (all.str() != reviewed.str()) {
        const std::string written = QOR_BINARY_DIR "/chart_drawings.txt";
        std::ofstream(written, std::ios::binary) << all.str();
        ADD_FAILURE() << "the drawings differ from the reviewed ones; they are written to " << written;
    }
}

// A bitmap is drawn at its point while painting; outside a painting pass nothing is drawn, and text
// is still measured.
TEST(ChartRenderer, BitmapsWhilePaintingAndTextMeasuredOutsideIt)
{
    wxBitmap green(6, 6, 24);
    {
        wxMemoryDC dc(green);
        dc.SetBackground(*wxGREEN_BRUSH);
        dc.Clear();
    }
    ChartRendererGC renderer;
    renderer.drawBitmap(green, ChartPoint { 0, 0 }); // not painting: ignored
    renderer.setFont(*wxNORMAL_FONT, ChartColour { 0, 0, 0, 255 });
    const wxSize measured = renderer.getTextExtent(L"8y");
    EXPECT_GT(measured.x, 0);
    EXPECT_GT(measured.y, 0);

    wxBitmap target(30, 30, 24);
    renderer.beginPaint(target, wxRect(0, 0, 30, 30));
    EXPECT_NEAR(renderer.getTextExtent(L"8y").y, measured.y, 1);
    renderer.setBrush(ChartColour { 255, 255, 255, 255 });
    renderer.clear();
    renderer.drawBitmap(green, ChartPoint { 10, 10 });
    renderer.drawBitmap(wxBitmap(), ChartPoint { 0, 0 }); // an empty bitmap draws nothing
    renderer.endPaint();

    const wxImage image = target.ConvertToImage();
    EXPECT_EQ(pixel(image, 10, 10), *wxGREEN);
    EXPECT_EQ(pixel(image, 15, 15), *wxGREEN);
    EXPECT_EQ(pixel(image, 9, 9), *wxWHITE);
    EXPECT_EQ(pixel(image, 16, 16), *wxWHITE);
    EXPECT_EQ(pixel(image, 2, 2), *wxWHITE);
}

// A white 40 by 40 bitmap with the points stroked in red at the width as one polyline, then as one of
// no points, then a square filled in the background's brush at (30, 30).
wxImage strokedPolyline(const ChartPoint* points, int count, double width)
{
    wxBitmap bitmap(40, 40, 24);
    ChartRendererGC renderer;
    renderer.beginPaint(bitmap, wxRect(0, 0, 40, 40));
    renderer.setBrush(ChartColour { 255, 255, 255, 255 });
    renderer.clear();
    renderer.setPen(ChartColour { 255, 0, 0, 255 }, width);
    renderer.strokePolyline(points, count);
    renderer.strokePolyline(points, 0);
    renderer.fillRect(ChartRect { 30, 30, 4, 4 });
    renderer.endPaint();
    return bitmap.ConvertToImage();
}

// A polyline joins its points without closing the shape; one of no points draws nothing.
TEST(ChartRenderer, APolylineJoinsItsPointsWithoutClosing)
{
    const ChartPoint corner[] = { { 5, 5 }, { 25, 5 }, { 25, 20 } };
    const wxImage image = strokedPolyline(corner, 3, 3);
    EXPECT_EQ(pixel(image, 15, 5), *wxRED);
    EXPECT_EQ(pixel(image, 25, 15), *wxRED);
    EXPECT_EQ(pixel(image, 15, 12), *wxWHITE) << "a polyline is not closed";
    EXPECT_EQ(pixel(image, 35, 25), *wxWHITE);
}

// A line of one sample still shows: a square of the pen's width on the point; the brush is the
// background's again afterwards.
TEST(ChartRenderer, APolylineOfOnePointMarksThePoint)
{
    const ChartPoint point[] = { { 20, 20 } };
    const wxImage image = strokedPolyline(point, 1, 4);
    EXPECT_EQ(pixel(image, 20, 20), *wxRED);
    EXPECT_EQ(pixel(image, 18, 18), *wxRED);
    EXPECT_EQ(pixel(image, 21, 21), *wxRED);
    EXPECT_EQ(pixel(image, 23, 20), *wxWHITE);
    EXPECT_EQ(pixel(image, 20, 16), *wxWHITE);
    EXPECT_EQ(pixel(image, 31, 31), *wxWHITE);
}

} // namespace
