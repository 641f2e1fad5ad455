// The gauge types a page offers: each one made as the screen editor adds it, with its class, icon,
// default size and the values the display reads; its size, input and kind in its property list;
// loaded back from its item as the same type; refused values leave it as it was.
#include "trelliq/gauges/gauge_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "gauge_test_helpers.h"
#include "trelliq/gauges/bar_base_gauge.h"
#include "trelliq/gauges/gauge_factory.h"
#include "trelliq/gauges/gauge_renderer.h"
#include "trelliq/gauges/text_base_gauge.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/setup/display_format.h"

namespace {

using namespace gaugetest;

// One row of the table that drives both parameterised tests below. A row's size is what the type
// must take by default; a width of 0 marks a type sized by its text, for which the tests drop a 30
// x 30 box and skip the size checks.
struct TypeCase
{
    // The code must match three ways: it is passed to addGauge, returned by typeCode and stored in
    // the item under VID_GAUGE.
    std::uint16_t code;
    const char* classKey;
    // The tests build file names from it: "gauge-value" becomes "gauge-value.16x16.png" and
    // "gauge-value.svg", and on disk "gauge-value.16x16.x100.png" and
    // "gauge-value.16x16.x200.png".
    const char* icon; ///< resource name stem
    GaugeSize size;
    bool singleSize; ///< VID_SIZE instead of VID_SIZEX and VID_SIZEY
    // A lower bound and not the full list: the test looks up these keys and lets a gauge offer
    // more.
    std::vector<const char*> properties; ///< besides name and position: what the form must show
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TypeCase. It makes a failing case print as its class key rather than as raw bytes.
void PrintTo(const TypeCase& c, std::ostream* out)
{
    *out << c.classKey;
}

// The 16 types of the display's list (code 10 has no class).
const TypeCase kTypes[] = {
    { 5, "gaugeClass/BarTacho", "gauge-bar-tacho", { 160, 60 }, false, { "gauge/width", "gauge/height", "gauge/input", "gauge/squareMode" } },
    { 6, "gaugeClass/Value", "gauge-value", { 0, 0 }, false, { "gauge/input", "gauge/formatString", "gauge/font" } },
    { 7, "gaugeClass/Text", "gauge-text", { 0, 0 }, false, { "gauge/caption", "gauge/font", "gauge/textDirection" } },
    { 28, "gaugeClass/Needle", "gauge-needle", { 100, 100 }, false, { "gauge/width", "gauge/height", "gauge/input", "gauge/Needle/startAngle" } },
    { 9, "gaugeClass/Image", "gauge-image", { 64, 48 }, false, { "gauge/width", "gauge/height", "gauge/input" } },
    { 12, "gaugeClass/Warning", "gauge-warning", { 30, 30 }, false, { "gauge/width", "gauge/height", "gauge/input", "gauge/Warning/borderless" } },
    { 13, "gaugeClass/ValueText", "gauge-text-input", { 0, 0 }, false, { "gauge/input", "gauge/font", "gauge/textJustify" } },
    { 4, "gaugeClass/HSBar", "gauge-bar-hs", { 100, 24 }, false, { "gauge/width", "gauge/height", "gauge/input", "gauge/squareMode" } },
    { 3, "gaugeClass/VSBar", "gauge-bar-vs", { 24, 100 }, false, { "gauge/width", "gauge/height", "gauge/input", "gauge/squareMode" } },
    { 2, "gaugeClass/HTBar", "gauge-bar-ht", { 100, 24 }, false, { "gauge/width", "gauge/height", "gauge/input" } },
    { 1, "gaugeClass/VTBar", "gauge-bar-vt", { 24, 100 }, false, { "gauge/width", "gauge/height", "gauge/input" } },
    { 14, "gaugeClass/Shape", "gauge-shape", { 60, 40 }, false, { "gauge/width", "gauge/height", "gauge/Shape/shape" } },
    { 8, "gaugeClass/Limiter", "gauge-limiter", { 160, 20 }, true, { "gauge/width", "gauge/height", "gauge/input", "gauge/Limiter/lightCount" } },
    { 15, "gaugeClass/CrossHair", "gauge-cross-hair", { 80, 80 }, false, { "gauge/width", "gauge/height", "gauge/input", "gauge/inputY", "gauge/cursorShape" } },
    { 23, "gaugeClass/Graph", "gauge-graph", { 120, 60 }, false, { "gauge/width", "gauge/height", "gauge/input", "gauge/Graph/timeBase" } },
    { 11, "gaugeClass/RoundTacho", "gauge-round-tacho", { 120, 120 }, true, { "gauge/width", "gauge/height", "gauge/input", "gauge/segmentSize" } },
};

// GoogleTest builds the fixture anew for each test and parameter, so a gauge added for one type is
// not on the page of the next.
class GaugeTypes : public ::testing::TestWithParam<TypeCase>
{
protected:
    GaugePage p;
};

// Rebuilds the property list before reading it, so the keys describe the gauge as it is at the
// call. A set holds a key once at most, so count() gives 0 or 1, which the square mode test
// further down compares directly.
std::set<std::string> propertyKeysOf(Gauge& gauge)
{
    gauge.rebuildProperties();
    std::set<std::string> keys;
    for (const auto& property : gauge.properties().list())
        keys.insert(U(property->key()));
    return keys;
}

TEST_P(GaugeTypes, IsMadeWithItsClassIconSizeAndTheValuesTheDisplayReads)
{
    // The parameter outlives the test body, so holding it by reference is enough.
    const TypeCase& c = GetParam();
    std::shared_ptr<Gauge> gauge;
    {
        // The add runs inside an undo scope that closes with the braces, so the checks below see
        // the gauge after the step is complete. The other tests add their gauges the same way.
        SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
        // as the screen editor adds it: at the drop point with the type's default size
        gauge = p.model().addGauge(c.code, { 40, 30, c.size.width > 0 ? c.size.width : 30, c.size.width > 0 ? c.size.height : 30 });
    }
    // An assertion and not an expectation: everything below dereferences the pointer.
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->typeCode(), c.code);
    EXPECT_EQ(U(gauge->classKey()), c.classKey);
    EXPECT_EQ(U(gauge->icon(vork::String(".16x16"))), std::string(c.icon) + ".16x16.png");
    EXPECT_EQ(U(gauge->svgIcon()), std::string(c.icon) + ".svg");
    // the palette and the gauge tree draw this picture: it ships with the program
    for (const char* scale : { ".x100.png", ".x200.png" })
        EXPECT_TRUE(std::filesystem::is_regular_file(
            std::filesystem::path(QOR_SOURCE_DIR "/trelliq/app/resources") / (std::string(c.icon) + ".16x16" + scale)))
            << c.icon << scale;

    // From here the checks read the stored item itself, not the gauge's getters, as the item is
    // what the display works from.
    SetupItem& item = *gauge->item();
    // The fallbacks are values no row could pass with: 0 is no type's code, and 9999 is neither 40
    // nor 30. A value that was never stored therefore fails instead of matching by chance.
    EXPECT_EQ(item.getValueT<std::uint16_t>(VID_GAUGE, 0), c.code);
    EXPECT_EQ(item.getValueT<std::uint16_t>(VID_POSX, 9999), 40);
    EXPECT_EQ(item.getValueT<std::uint16_t>(VID_POSY, 9999), 30);
    EXPECT_FALSE(U(gauge->name()).empty());
    // Text, Value and ValueText have no fixed default size, so nothing is claimed about theirs.
    if (c.size.width > 0) {
        EXPECT_EQ(gauge->defaultSize(), c.size);
        EXPECT_EQ(gauge->size(), c.size);
        // The limiter and the round tacho keep one number for their size. Only its presence is
        // checked here, because the comparison of size() above already covers both sides, 160 x 20
        // for the limiter.
        if (c.singleSize) {
            EXPECT_TRUE(item.hasValue(VID_SIZE));
        } else {
            EXPECT_EQ(item.getValueT<std::uint16_t>(VID_SIZEX, 0), c.size.width);
            EXPECT_EQ(item.getValueT<std::uint16_t>(VID_SIZEY, 0), c.size.height);
        }
    }

    // Types that are not a PlainGauge pass over this block; the cast picks them out, so the table
    // needs no flag for it.
    if (const auto* plain = dynamic_cast<const PlainGauge*>(gauge.get())) {
        // a new gauge takes the page's line and background colours (fills differ by type)
        ASSERT_NE(p.page().lineColour(), p.page().backgroundColour());
        EXPECT_EQ(plain->lineColour(), p.page().lineColour());
        EXPECT_EQ(plain->backgroundColour(), p.page().backgroundColour());
    }

    // Taken after the gauge is complete, since the helper rebuilds the list from its current
    // state.
    const std::set<std::string> keys = propertyKeysOf(*gauge);
    EXPECT_TRUE(keys.count("gauge/name"));
    EXPECT_TRUE(keys.count("gauge/left") && keys.count("gauge/top"));
    for (const char* key : c.properties)
        EXPECT_TRUE(keys.count(key)) << key;

    // drawn without a fault on a renderer that records nothing
    struct NullRenderer : GaugeRenderer
    {
        // The overrides that do nothing are there because the interface demands them; the ones
        // that add to calls are the evidence checked after the draw.
        void beginDraw(wxBitmap&, const GaugeRect&) override { }
        void beginDrawUnclipped(wxBitmap&) override { }
        void endDraw() override { }
        GaugeSize surfaceSize() override { return { 320, 240 }; }
        // Pens and brushes count as well as shapes, so a total above 0 shows that the draw reached
        // the renderer, not that a shape came out. The transcript test near the end compares the
        // shapes themselves.
        void setPen(const GaugeColour&, double) override { ++calls; }
        void setBrush(const GaugeColour&) override { ++calls; }
        void setFont(const GaugeFont&, const GaugeColour&) override { }
        GaugeFont font() const override { return {}; }
        void clear() override { }
        void fillRect(const GaugeRect&) override { ++calls; }
        void drawRect(const GaugeRect&) override { ++calls; }
        void fillPolygon(const GaugePoint*, int) override { ++calls; }
        void drawPolygon(const GaugePoint*, int) override { ++calls; }
        void drawPolyline(const GaugePoint*, int) override { ++calls; }
        void fillDrawPolygon(const GaugePoint*, int) override { ++calls; }
        void drawLine(GaugePoint, GaugePoint) override { ++calls; }
        // Not counted, like clear and gradientFill: a gauge that did nothing but draw a bitmap
        // would leave the total at 0 and fail the check.
        void drawBitmap(const wxBitmap&, GaugePoint) override { }
        void drawText(const vork::String&, GaugePoint) override { ++calls; }
        void fillDrawEllipse(const GaugeRect&) override { ++calls; }
        void drawArc(GaugePoint, GaugePoint, GaugePoint) override { ++calls; }
        void fillDrawRect(const GaugeRect&) override { ++calls; }
        void gradientFill(const GaugeRect&, const GaugeColour&, const GaugeColour&, GradientDirection) override { }
        GaugeSize textExtent(const vork::String&) override { return {}; }
        // A height above 0 gives the text types a line to lay out, although the extent is left at
        // its initial value.
        int textHeight() override { return 10; }
        int calls = 0;
    } renderer;
    gauge->draw(renderer);
    EXPECT_GT(renderer.calls, 0);
}

// Adds a gauge, has the model read its gauges again and finds the new one by name. The name is the
// link between the two, since the pointer from before the reload is not kept.
TEST_P(GaugeTypes, LoadsBackFromItsItemAsTheSameType)
{
    const TypeCase& c = GetParam();
    {
        SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
        // The result is only tested for null and then dropped, so that what is examined later
        // comes from the reload. If the assertion leaves the function here, the undo scope still
        // closes through its destructor.
        ASSERT_NE(p.model().addGauge(c.code, { 12, 14, c.size.width > 0 ? c.size.width : 30, c.size.width > 0 ? c.size.height : 30 }), nullptr);
    }
    // The gauge just added is the last in the stored order. Its name has to be read before the
    // reload, to have something to search for afterwards.
    const std::string name = p.storedOrder().back();
    p.model().reload();
    std::shared_ptr<Gauge> loaded;
    // Walks the direct children of the root. There is no early exit, so if two children had the
    // same name the later one would be taken. shared_from_this gives the test its own share in the
    // gauge found.
    for (int i = 0; i < p.root().childCount(); ++i)
        if (Gauge* g = p.root().child(i); g && U(g->name()) == name)
            loaded = g->shared_from_this();
    ASSERT_NE(loaded, nullptr) << name;
    // A code the loader did not recognise would still yield a gauge, but with another class key,
    // so a pointer that is not null would not be proof enough.
    EXPECT_EQ(U(loaded->classKey()), c.classKey) << "not an unknown gauge";
    // 12 and 14 differ from each other, so swapped coordinates would show.
    EXPECT_EQ(loaded->position(), (GaugePoint { 12, 14 }));
    if (c.size.width > 0)
        EXPECT_EQ(loaded->size(), c.size);
}

// The generated test name is the class key without its first 11 characters, the length of
// "gaugeClass/": "gaugeClass/Needle" gives "Needle". GoogleTest accepts only letters, digits and
// underscores in such a name and wants each one to be unique, so the slash could not stay.
INSTANTIATE_TEST_SUITE_P(Offered, GaugeTypes, ::testing::ValuesIn(kTypes),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return U(vork::String(info.param.classKey).Mid(11)); });

/// Keeps the polygons drawn and the brush each was filled with.
struct PolygonRecorder : GaugeRenderer
{
    void beginDraw(wxBitmap&, const GaugeRect&) override { }
    void beginDrawUnclipped(wxBitmap&) override { }
    void endDraw() override { }
    GaugeSize surfaceSize() override { return { 320, 240 }; }
    void setPen(const GaugeColour&, double) override { }
    // The brush is state that later calls use, as on a real drawing surface, so it is remembered
    // here and copied when a shape is filled.
    void setBrush(const GaugeColour& colour) override { brush = colour; }
    void setFont(const GaugeFont&, const GaugeColour&) override { }
    GaugeFont font() const override { return {}; }
    void clear() override { }
    void fillRect(const GaugeRect&) override { }
    void drawRect(const GaugeRect&) override { }
    void fillPolygon(const GaugePoint*, int) override { }
    void drawPolygon(const GaugePoint*, int) override { }
    void drawPolyline(const GaugePoint*, int) override { }
    // The points are copied, because the array belongs to the caller and may be gone once the call
    // returns. Both vectors grow together, so brushes[i] always belongs to polygons[i]; anything
    // that adds to one must add to the other.
    void fillDrawPolygon(const GaugePoint* points, int count) override
    {
        polygons.emplace_back(points, points + count);
        brushes.push_back(brush);
    }
    void drawLine(GaugePoint, GaugePoint) override { }
    void drawBitmap(const wxBitmap&, GaugePoint) override { }
    void drawText(const vork::String&, GaugePoint) override { }
    void fillDrawEllipse(const GaugeRect&) override { }
    void drawArc(GaugePoint, GaugePoint, GaugePoint) override { }
    void fillDrawRect(const GaugeRect&) override { }
    void gradientFill(const GaugeRect&, const GaugeColour&, const GaugeColour&, GradientDirection) override { }
    GaugeSize textExtent(const vork::String&) override { return {}; }
    int textHeight() override { return 10; }

    // The colour of the latest setBrush call. The recorders derived from this one read it too.
    GaugeColour brush;
    std::vector<std::vector<GaugePoint>> polygons;
    std::vector<GaugeColour> brushes;
};

/// Keeps the lines drawn with the pen width of each, the texts with their colours and the ellipses
/// with their brushes.
struct LineRecorder : PolygonRecorder
{
    // Keeps the width and lets the pen's colour go; a line takes whatever width was set last.
    void setPen(const GaugeColour&, double w) override { width = w; }
    // The base ignores ellipses. Here each one goes in with the brush of that moment, in drawing
    // order, which is how a test can tell a dial's face from its hub.
    void fillDrawEllipse(const GaugeRect& r) override
    {
        ellipses.push_back(r);
        ellipseBrushes.push_back(brush);
    }
    // The text colour arrives with the font and not with the text, so it has to be held until
    // drawText.
    void setFont(const GaugeFont&, const GaugeColour& colour) override { textColour = colour; }
    void drawLine(GaugePoint a, GaugePoint b) override { lines.push_back({ a, b, width }); }
    // Adds to three vectors in step: text, colour and point at the same index describe one label.
    void drawText(const vork::String& text, GaugePoint at) override
    {
        texts.push_back(vork::toUtf8(text));
        textColours.push_back(textColour);
        textPoints.push_back(at);
    }

    // from and to keep the order in which the gauge passed them. For a dial tick, from is the
    // inner end and to the outer one, and the tests below depend on that.
    struct Line
    {
        GaugePoint from, to;
        double width;
    };
    // Applies to lines drawn before the first setPen call.
    double width = 1;
    GaugeColour textColour;
    std::vector<Line> lines;
    std::vector<std::string> texts;
    std::vector<GaugeColour> textColours;
    std::vector<GaugePoint> textPoints;
    std::vector<GaugeRect> ellipses;
    std::vector<GaugeColour> ellipseBrushes;
};

// The designer shows the dial the display draws before its first value: a tick per step from the
// lower right clockwise round three quarters of the circle, a label every second tick in the label
// colour, and of the needle only its hub at the pivot in the needle's colour (the display draws the
// needle at the first value), whether the needle would be a triangle (from 60 pixels) or a line.
TEST(RoundTacho, TheDialIsTheDisplaysTicksFromTheLowerRightClockwiseLabelsAndTheHub)
{
    // Two diameters on either side of the 60 pixels at which the needle changes its form; neither
    // may show a needle.
    struct Case
    {
        std::int16_t diameter;
        GaugeRect hub; ///< radius: the needle's width (a 30th of the diameter) and 3
    };
    // The hub for 100: 100 / 30 + 3 is 6.33, truncated to 6, so the box starts at 50 - 6 = 44 and
    // is 2 * 6 + 1 = 13 wide. For 50: 4.67 becomes 4, giving 25 - 4 = 21 and 9.
    const Case cases[] = {
        { 100, { 44, 44, 13, 13 } },
        { 50, { 21, 21, 9, 9 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diameter);
        const std::int16_t d = c.diameter;
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            // Code 11 is the round tacho. Placed at 0,0 with equal sides, the dial fills the
            // square from 0 to d, which the bounds below take for granted.
            gauge = p.model().addGauge(11, { 0, 0, d, d });
        }
        ASSERT_NE(gauge, nullptr);
        LineRecorder recorder;
        gauge->draw(recorder);
        // The polygon form of the needle would land here; the line form would show up as an
        // eighteenth line in the next check.
        EXPECT_TRUE(recorder.polygons.empty()) << "no needle before a value";
        // 8000 / 500 is 16 steps, and both ends carry a tick. It is an assertion because the
        // lambda below indexes the lines up to 16 without a bounds check.
        ASSERT_EQ(recorder.lines.size(), 17u) << "0 to 8000 in steps of 500: 17 ticks and no needle";
        // Both ends of each tick must stay in the gauge's square, edges included.
        for (const LineRecorder::Line& l : recorder.lines)
            for (const GaugePoint& point : { l.from, l.to }) {
                EXPECT_GE(point.x, 0);
                EXPECT_LE(point.x, d);
                EXPECT_GE(point.y, 0);
                EXPECT_LE(point.y, d);
            }
        // The outer end of tick i. The 16 steps share 270 degrees, so neighbours are 16.875
        // degrees apart. Counted clockwise from the right, with y growing downwards, tick 0 is at
        // 45 degrees, tick 4 at 112.5, tick 8 at 180, tick 12 at 247.5 and tick 16 at 315.
        const auto outer = [&](int i) { return recorder.lines[static_cast<std::size_t>(i)].to; };
        EXPECT_GT(outer(0).x, d * 3 / 4) << "the first tick at the lower right";
        EXPECT_GT(outer(0).y, d * 3 / 4);
        // At 112.5 degrees the tick has just passed the lowest point, so its x is about 0.31 d and
        // its y about 0.96 d. Drawn anticlockwise, tick 4 would be on the right and fail here.
        EXPECT_LT(outer(4).x, d / 2) << "then the bottom, going clockwise";
        EXPECT_GT(outer(4).y, d * 9 / 10);
        EXPECT_LT(outer(8).x, d / 10) << "half way: at the left";
        EXPECT_LT(outer(12).x, d / 2) << "then the top";
        EXPECT_LT(outer(12).y, d / 10);
        EXPECT_GT(outer(16).x, d * 3 / 4) << "the last tick at the upper right";
        EXPECT_LT(outer(16).y, d / 4);
        // Every second tick is labelled with its value divided by 1000: tick 2 stands at 1000 and
        // reads "1", tick 16 at 8000 reads "8". That makes 9 labels for 17 ticks.
        EXPECT_EQ(recorder.texts, (std::vector<std::string> { "0", "1", "2", "3", "4", "5", "6", "7", "8" }));
        // the labels in the stored label colour, which is the page's text colour
        const GaugeColour labels = gauge->item()->getColour(VID_TEXT_RGB, GaugeColour { 1, 2, 3, 255 });
        // The odd colour 1, 2, 3 is the fallback passed to getColour, so getting it back would
        // mean that nothing is stored and the comparison in the loop would prove nothing.
        EXPECT_NE(labels, (GaugeColour { 1, 2, 3, 255 })) << "a label colour is stored";
        for (const GaugeColour& colour : recorder.textColours)
            EXPECT_EQ(colour, labels);
        // the face, then the hub in the needle's colour
        ASSERT_EQ(recorder.ellipses.size(), 2u);
        // The face comes first because it covers the whole square; a hub drawn before it would be
        // painted over.
        EXPECT_EQ(recorder.ellipses[0], (GaugeRect { 0, 0, d, d }));
        EXPECT_EQ(recorder.ellipses[1], c.hub);
        // The needle's colour is the stored fill colour, read with the same telltale fallback as
        // the label colour.
        const GaugeColour needle = gauge->item()->getColour(VID_FILL_RGB, GaugeColour { 1, 2, 3, 255 });
        EXPECT_NE(needle, (GaugeColour { 1, 2, 3, 255 })) << "a needle colour is stored";
        EXPECT_EQ(recorder.ellipseBrushes[1], needle);
    }
}

// The dial as the display places and labels it: each tick's ends and each label's corner are the
// exact points truncated (never rounded), and a label frequency of 0, which the display ignores,
// labels every tick as the display's own does.
TEST(RoundTacho, TheDialTakesTheDisplaysPointsAndWholeNumbers)
{
    // The expected points and labels of a dial of 120 pixels. A negative frequency or divisor
    // means that the value is left as the new gauge stored it, which keeps 0 free to be a value
    // under test.
    struct Case
    {
        const char* name;
        double every;   // stored label frequency; < 0: as added
        double divisor; // stored divisor; < 0: as added
        GaugePoint firstTickInner, firstTickOuter, firstLabel;
        std::vector<std::string> labels;
    };
    // With a frequency of 0 each of the 17 ticks gets a label. The ticks are 500 apart and the
    // divisor is 1000, so they stand for 0, 0.5, 1, 1.5 and so on; the halves go up, 0.5 to "1"
    // and 2.5 to "3", which is why the numbers from 1 come in pairs. The points are the same in
    // both cases, as labelling does not move the dial.
    const Case cases[] = {
        { "as added", -1, -1, { 98, 98 }, { 101, 101 }, { 89, 88 }, { "0", "1", "2", "3", "4", "5", "6", "7", "8" } },
        { "a label frequency of 0", 0, -1, { 98, 98 }, { 101, 101 }, { 89, 88 },
            { "0", "1", "1", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6", "7", "7", "8", "8" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(11, { 0, 0, 120, 120 });
        }
        ASSERT_NE(gauge, nullptr);
        // setNumber belongs to PlainGauge. It writes the number straight to the gauge and so can
        // store the frequency of 0 that the form refuses in a test further down.
        auto* plain = dynamic_cast<PlainGauge*>(gauge.get());
        ASSERT_NE(plain, nullptr);
        if (c.every >= 0)
            plain->setNumber(VID_GRTCL_LABEL_FREQ, c.every);
        if (c.divisor >= 0)
            plain->setNumber(VID_DIVISOR, c.divisor);
        LineRecorder recorder;
        gauge->draw(recorder);
        // The tick count must not change with the label frequency. It also guards the front()
        // calls below, which are undefined on an empty vector.
        ASSERT_EQ(recorder.lines.size(), 17u);
        // Exact equality, since a tolerance of one pixel would hide the difference between
        // truncating and rounding that this test is about.
        EXPECT_EQ(recorder.lines.front().from, c.firstTickInner);
        EXPECT_EQ(recorder.lines.front().to, c.firstTickOuter);
        ASSERT_FALSE(recorder.textPoints.empty());
        EXPECT_EQ(recorder.textPoints.front(), c.firstLabel);
        EXPECT_EQ(recorder.texts, c.labels);
    }
}

/// Keeps each filled rectangle with its brush.
struct RectRecorder : PolygonRecorder
{
    // Index i is the same rectangle in both vectors. The brush is held by the base, whose setBrush
    // is not overridden here.
    void fillDrawRect(const GaugeRect& r) override
    {
        rects.push_back(r);
        rectBrushes.push_back(brush);
    }
    std::vector<GaugeRect> rects;
    std::vector<GaugeColour> rectBrushes;
};

// The bar tacho shows what the display shows before its first value: its empty segments and ticks,
// none lit (the display lights them as values come); a preview value lights the segments below it,
// in either mode.
TEST(BarTacho, NoSegmentIsLitBeforeAValue)
{
    // One preview in one mode. lit is the number of segments expected in the fill colour; the
    // number of empty ones is worked out from the scale in the loop.
    struct Case
    {
        const char* name;
        double preview; ///< in steps above the start; NaN: none
        bool square;
        int lit;
        int steps = 0; ///< the scale's start that many steps below its end (0: as added)
    };
    // NaN stands for "set no preview", because 0 is itself one of the previews tested. NaN is
    // unequal even to itself, so the loop has to ask with std::isnan.
    const double none = std::numeric_limits<double>::quiet_NaN();
    // A preview lights the segments that lie wholly below it: at 3.5 steps three are lit and the
    // half covered fourth is not. The last two rows move the start above 0, where a count made
    // from 0 instead of from the start would come out wrong.
    const Case cases[] = {
        { "added, no value", none, false, 0 },
        { "a preview of 0 (none stored)", 0.0, false, 0 },
        { "square, no value", none, true, 0 },
        { "three and a half steps", 3.5, false, 3 },
        { "square, seven steps", 7.0, true, 7 },
        { "a scale of six steps from above 0, no value", none, false, 0, 6 },
        { "a scale of six steps from above 0, two steps", 2.0, false, 2, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(gauge_code::barTacho, { 0, 0, 160, 60 });
        }
        ASSERT_NE(gauge, nullptr);
        auto* bar = dynamic_cast<BarBaseGauge*>(gauge.get());
        ASSERT_NE(bar, nullptr);
        // The step is a divisor further down, so it has to be above 0 before it is used.
        ASSERT_GT(bar->graticuleSize(), 0.0);
        if (c.steps != 0) {
            SetupUndoScope macro(p.setup(), vork::String("start"));
            // For six steps the start becomes the end less 6 * the step. The assertion after it
            // makes sure that this really lies above 0, or the case would not test what its name
            // says.
            bar->setStartValue(bar->endValue() - c.steps * bar->graticuleSize());
            ASSERT_GT(bar->startValue(), 0.0);
        }
        // The cast drops a part step, so only whole segments are counted.
        const int segments = static_cast<int>((bar->endValue() - bar->startValue()) / bar->graticuleSize());
        // For a scale left as added the comparison is of segments with itself and always holds; it
        // has force only when the row sets a number of steps.
        ASSERT_EQ(segments, c.steps != 0 ? c.steps : segments);
        ASSERT_GE(segments, 6);
        if (c.square) {
            SetupUndoScope macro(p.setup(), vork::String("square"));
            bar->setSquareMode(true);
        }
        // A preview of 0 is passed as the plain value 0; other previews are counted in steps from
        // the start. For 3.5 steps the value is the start plus 3.5 times the step.
        if (!std::isnan(c.preview))
            bar->setPreviewValue(c.preview == 0.0 ? 0.0 : bar->startValue() + c.preview * bar->graticuleSize());
        RectRecorder recorder;
        gauge->draw(recorder);
        const GaugeColour fill = bar->fillColour();
        // The two counts below tell lit from empty by colour alone, so with equal colours each
        // would include the other's rectangles.
        ASSERT_NE(fill, bar->backgroundColour());
        const auto lit = std::count(recorder.rectBrushes.begin(), recorder.rectBrushes.end(), fill);
        EXPECT_EQ(lit, c.lit);
        // Lit segments are painted over empty ones, so the background count stays at the full
        // number of segments whatever the preview: at 3.5 steps it is still all of them, with 3
        // more in the fill colour.
        const auto empty = std::count(recorder.rectBrushes.begin(), recorder.rectBrushes.end(), bar->backgroundColour());
        EXPECT_EQ(empty, segments) << "every segment drawn empty first";
    }
}

// The form takes a label frequency and a divisor only as whole numbers from 1: the display stores
// both as whole numbers and ignores a frequency of 0.
TEST(RoundTacho, TheFormRefusesALabelFrequencyOrDivisorTheDisplayCannotTake)
{
    // One text typed into one field of the form, with the whole refusal expected.
    struct Case
    {
        const char* key;
        const char* typed;
        const char* message; // empty: taken
    };
    // The upper limits are the largest unsigned 16 bit and signed 32 bit numbers, so 70000 is too
    // big for a frequency but would do for a divisor. The rows also cover zero, a fraction and a
    // negative number, and each field has one value that is taken.
    const Case cases[] = {
        { "gauge/labelFrequency", "0", "The label frequency must be a whole number from 1 to 65535." },
        { "gauge/labelFrequency", "1.5", "The label frequency must be a whole number from 1 to 65535." },
        { "gauge/labelFrequency", "70000", "The label frequency must be a whole number from 1 to 65535." },
        { "gauge/labelFrequency", "3", "" },
        { "gauge/labelDivisor", "0", "The label divisor must be a whole number from 1 to 2147483647." },
        { "gauge/labelDivisor", "2.5", "The label divisor must be a whole number from 1 to 2147483647." },
        { "gauge/labelDivisor", "-10", "The label divisor must be a whole number from 1 to 2147483647." },
        { "gauge/labelDivisor", "100", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed);
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(11, { 0, 0, 120, 120 });
        }
        ASSERT_NE(gauge, nullptr);
        // The property list has to be built before a key can be looked up in it.
        gauge->rebuildProperties();
        GaugeProperty* property = gauge->properties().find(vork::String(c.key));
        ASSERT_NE(property, nullptr);
        const std::string before = vork::toUtf8(property->valueText());
        // messageOf runs the call and gives the text of the PropertyError it throws, or an empty
        // string if the call goes through. That lets one comparison serve for refused and accepted
        // rows alike.
        const std::string message = messageOf<PropertyError>([&] { property->setValueText(vork::String(c.typed)); });
        EXPECT_EQ(message, c.message);
        // True when a refusal is expected. Then the text must be the one from before the attempt;
        // otherwise it must read back just as it was typed.
        if (*c.message)
            EXPECT_EQ(vork::toUtf8(property->valueText()), before) << "the old value stays";
        else
            EXPECT_EQ(vork::toUtf8(property->valueText()), c.typed);
    }
}

/// Records the rectangles of the filled shapes a gauge draws.
struct ShapeRecorder : GaugeRenderer
{
    void beginDraw(wxBitmap&, const GaugeRect&) override { }
    void beginDrawUnclipped(wxBitmap&) override { }
    void endDraw() override { }
    GaugeSize surfaceSize() override { return { 320, 240 }; }
    void setPen(const GaugeColour&, double) override { }
    void setBrush(const GaugeColour&) override { }
    void setFont(const GaugeFont&, const GaugeColour&) override { }
    GaugeFont font() const override { return {}; }
    void clear() override { }
    void fillRect(const GaugeRect&) override { }
    void drawRect(const GaugeRect&) override { }
    void fillPolygon(const GaugePoint*, int) override { }
    void drawPolygon(const GaugePoint*, int) override { }
    void drawPolyline(const GaugePoint*, int) override { }
    void fillDrawPolygon(const GaugePoint*, int) override { }
    void drawLine(GaugePoint, GaugePoint) override { }
    void drawBitmap(const wxBitmap&, GaugePoint) override { }
    void drawText(const vork::String&, GaugePoint) override { }
    // Ellipses and rectangles go to separate lists, so a test can tell round lamps from square
    // ones and see that only one kind was drawn.
    void fillDrawEllipse(const GaugeRect& r) override { ellipses.push_back(r); }
    void drawArc(GaugePoint, GaugePoint, GaugePoint) override { }
    void fillDrawRect(const GaugeRect& r) override { rects.push_back(r); }
    void gradientFill(const GaugeRect&, const GaugeColour&, const GaugeColour&, GradientDirection) override { }
    GaugeSize textExtent(const vork::String&) override { return {}; }
    int textHeight() override { return 10; }
    std::vector<GaugeRect> ellipses, rects;
};

TEST(Limiter, EachLampSitsInItsSquareOnePixelIn)
{
    // A limiter of three lamps; size is the height given to it, which is also the side of the
    // square each lamp sits in.
    struct Case
    {
        const char* name;
        std::int16_t size;
        bool round;
        std::int16_t lamp; ///< the lamp's side
    };
    // The side of a lamp is the square's side less one pixel at each edge: 20 gives 18 and 3 gives
    // 1. For 2 that would leave 0, so the lamp is held at 1.
    const Case cases[] = {
        { "round lamps", 20, true, 18 },
        { "square lamps", 20, false, 18 },
        { "tiny lamps keep one pixel", 3, true, 1 },
        { "lamps of two pixels keep one", 2, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(8, { 10, 10, 160, 20 });
        }
        auto* limiter = dynamic_cast<PlainGauge*>(gauge.get());
        ASSERT_NE(limiter, nullptr);
        // Three lamps are enough to show the spacing: the second and third prove that the step is
        // the whole square and not the smaller lamp.
        limiter->setNumber(VID_COUNT, 3);
        // VID_BOOL is the limiter's switch for round lamps: 1 draws ellipses, 0 rectangles.
        limiter->setNumber(VID_BOOL, c.round ? 1 : 0);
        {
            SetupUndoScope macro(p.setup(), vork::String("size"));
            gauge->setHeight(c.size);
        }
        ShapeRecorder recorder;
        gauge->draw(recorder);
        // Picks the list the lamps should be in; the next check wants the other one empty, so a
        // lamp drawn in both shapes would fail.
        const std::vector<GaugeRect>& drawn = c.round ? recorder.ellipses : recorder.rects;
        EXPECT_TRUE((c.round ? recorder.rects : recorder.ellipses).empty());
        ASSERT_EQ(drawn.size(), 3u);
        // Lamp i starts at i * size + 1: with a size of 20 at 1, 21 and 41. The gauge itself lies
        // at 10,10, so the expected points also show that a gauge draws relative to its own
        // corner.
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(drawn[static_cast<std::size_t>(i)],
                (GaugeRect { static_cast<std::int16_t>(i * c.size + 1), 1, c.lamp, c.lamp }));
        }
    }
}

TEST(Limiter, AStoredLightCountOutsideOneTo64DrawsTheNearestItAllows)
{
    // Stored count and lamps drawn. 64 and 1 are the limits themselves and stay; 70 and 0 lie
    // outside and are brought to the nearer limit when drawing.
    const std::pair<double, std::size_t> cases[] = { { 70, 64 }, { 64, 64 }, { 0, 1 }, { 1, 1 } };
    for (const auto& [count, drawn] : cases) {
        SCOPED_TRACE(count);
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(8, { 10, 10, 160, 20 });
        }
        auto* limiter = dynamic_cast<PlainGauge*>(gauge.get());
        ASSERT_NE(limiter, nullptr);
        limiter->setNumber(VID_COUNT, count); // as a file may hold it: no property checks it
        ShapeRecorder recorder;
        gauge->draw(recorder);
        // Counting ellipses is enough, because a new limiter stores 1 in VID_BOOL and so has round
        // lamps.
        EXPECT_EQ(recorder.ellipses.size(), drawn);
    }
}

TEST(CrossHair, EachInputPropertyPointsItsOwnReference)
{
    GaugePage p;
    // Two channels with different names, so that a mix-up of the two inputs shows in the pointers
    // as well as in the joined name.
    SetupChannel& across = p.output("Across");
    SetupChannel& up = p.output("Up");
    std::shared_ptr<Gauge> gauge;
    {
        SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
        gauge = p.model().addGauge(15, { 10, 10, 80, 80 });
    }
    ASSERT_NE(gauge, nullptr);
    gauge->rebuildProperties();
    using ChannelProperty = GaugePropertyT<vork::GuardedPtr<Channel>>;
    // The base property deals in text; the cast reaches the typed setValue, which takes a channel.
    // A null result means that the property is missing or holds another type.
    auto* x = dynamic_cast<ChannelProperty*>(gauge->properties().find(vork::String("gauge/input")));
    auto* y = dynamic_cast<ChannelProperty*>(gauge->properties().find(vork::String("gauge/inputY")));
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    // The second input is set first, while the first is still empty. If both properties wrote to
    // the same reference, the null check below would catch it.
    y->setValue(vork::GuardedPtr<Channel>(&up));
    // 76 is the reference that "gauge/inputY" writes to. The cast brings the SetupChannel pointer
    // to the base type that resolveReference hands out.
    EXPECT_EQ(gauge->resolveReference(76).get(), static_cast<Channel*>(&up));
    EXPECT_EQ(gauge->resolveInput().get(), nullptr) << "the first input stays unset";
    x->setValue(vork::GuardedPtr<Channel>(&across));
    EXPECT_EQ(gauge->resolveInput().get(), static_cast<Channel*>(&across));
    // Asked again after the first input is set, to show that setting one leaves the other as it
    // was.
    EXPECT_EQ(gauge->resolveReference(76).get(), static_cast<Channel*>(&up));
    // The names come in the order of the inputs, first then second, and not in the order in which
    // they were set.
    EXPECT_EQ(U(gauge->inputName()), "Across, Up");
}

// A caption moves with its words and keeps its left edge where it is drawn; a value keeps the
// point its justification names.
TEST(TextTypes, OnlyTheCaptionMovesWithItsText)
{
    // Type code and whether the gauge is the caption, the one type whose offset stays at 0.
    const std::pair<std::uint16_t, bool> cases[] = { { 7, true }, { 6, false }, { 13, false } };
    for (const auto& [code, moves] : cases) {
        SCOPED_TRACE(code);
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(code, { 100, 20, 30, 30 });
        }
        auto* text = dynamic_cast<TextBaseGauge*>(gauge.get());
        ASSERT_NE(text, nullptr);
        {
            SetupUndoScope macro(p.setup(), vork::String("justify"));
            // Right is the justification that separates the two behaviours: with the text anchored
            // at its left edge there would be no offset to compare.
            text->setJustify(GaugeJustify::Right);
        }
        // For a text 40 wide, a right justified value starts 40 to the left of its point, so that
        // it ends there. The caption answers 0 for the same width and justification.
        EXPECT_EQ(text->anchorOffset(40), moves ? 0 : -40);
    }
}

TEST(TextTypes, ACaptionNamesNoInputAndAValueItsChannel)
{
    // The caption is expected to give an empty name even though the loop sets an input on it just
    // as on the other two.
    const std::pair<std::uint16_t, const char*> cases[] = { { 7, "" }, { 6, "Drive" }, { 13, "Drive" } };
    for (const auto& [code, shown] : cases) {
        SCOPED_TRACE(code);
        GaugePage p;
        SetupChannel& drive = p.output("Drive");
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(code, { 10, 10, 30, 30 });
        }
        ASSERT_NE(gauge, nullptr);
        gauge->setInput(vork::GuardedPtr<Channel>(&drive));
        EXPECT_EQ(U(gauge->inputName()), shown);
    }
}

TEST(Bars, OnlyTheStraightBarsOfferSquareMode)
{
    // Codes 1 and 2 are the VTBar and HTBar rows of the table above, 3 and 4 the VSBar and HSBar,
    // 5 the BarTacho.
    const std::pair<std::uint16_t, bool> cases[] = { { 1, false }, { 2, false }, { 3, true }, { 4, true }, { 5, true } };
    for (const auto& [code, offered] : cases) {
        SCOPED_TRACE(code);
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(code, { 10, 10, 30, 30 });
        }
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(propertyKeysOf(*gauge).count("gauge/squareMode"), offered ? 1u : 0u);
    }
}

TEST(GaugeTypeTable, EveryOfferedCodeHasAClassAndCode10None)
{
    // The codes are written out again instead of being read from kTypes, so a row lost from that
    // table does not shorten this check.
    for (std::uint16_t code : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 23, 28 }) {
        SCOPED_TRACE(code);
        const GaugeTypeEntry* entry = findGaugeType(code);
        ASSERT_NE(entry, nullptr);
        // make is what the entry creates its gauge with; a null one would be an entry that is
        // listed but cannot be built.
        EXPECT_NE(entry->make, nullptr);
    }
    EXPECT_EQ(findGaugeType(10), nullptr);
}

// A text that one property of one type must refuse. The reason is compared as a prefix, so a
// message may go on after it.
struct RefusalCase
{
    const char* name;
    std::uint16_t code;
    const char* key;
    const char* text;
    const char* reason; ///< the start of the refusal
};

TEST(GaugeTypeValues, BadValuesAreRefusedAndChangeNothing)
{
    // The column in the first message counts from 1: in "##9.#q" the q is the sixth character. The
    // limiter rows stand just outside both ends of its range, 0 and 65.
    const RefusalCase cases[] = {
        { "format with a stray letter", 6, "gauge/formatString", "##9.#q",
            "Format String: Error at column 6: Unexpected character 'q'." },
        { "bar end below its start", 4, "gauge/endValue", "-5", "The end value must be greater than the start value." },
        { "graph without time", 23, "gauge/Graph/timeBase", "0", "The time base must be greater than zero." },
        { "limiter without lights", 8, "gauge/Limiter/lightCount", "0", "The number of lights must be between 1 and 64." },
        { "limiter of 65 lights", 8, "gauge/Limiter/lightCount", "65", "The number of lights must be between 1 and 64." },
        { "needle of no width", 28, "gauge/Needle/baseWidth", "-1", "The needle width must be greater than zero." },
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(c.code, { 10, 10, 30, 30 });
        }
        ASSERT_NE(gauge, nullptr);
        gauge->rebuildProperties();
        GaugeProperty* property = gauge->properties().find(vork::String(c.key));
        ASSERT_NE(property, nullptr);
        const vork::String before = property->valueText();
        // Counted after the gauge was added and its properties built, so the only thing that could
        // raise it is the attempt below.
        const int steps = p.history().commandCount();
        const std::string refusal = messageOf<PropertyError>([&] { property->setValueText(vork::String(c.text)); });
        // rfind with a start position of 0 can match only at the beginning, so this means "starts
        // with". If the text were accepted, the refusal would be empty, rfind would give npos and
        // the check would fail.
        EXPECT_EQ(refusal.rfind(c.reason, 0), 0u) << "refused with: " << refusal;
        EXPECT_EQ(property->valueText(), before);
        EXPECT_EQ(p.history().commandCount(), steps) << "no undo step";
    }
}

TEST(GaugeTypeValues, ANewGaugeStoresTheStartingValuesOfItsType)
{
    struct Case
    {
        const char* name;
        std::uint16_t code;
        // The box the gauge is dropped in. It matters for the needle, whose stored centre follows
        // from it: a box of 100 x 80 gives 50 and 40.
        GaugeRect rect;
        std::vector<std::pair<std::uint16_t, double>> values;
    };
    // The same defaults appear as texts in the fallback test below, which reads a gauge without
    // stored numbers. A changed default has to be changed in both places, or a bare item and a new
    // gauge would disagree.
    const Case cases[] = {
        { "limiter", 8, { 10, 10, 160, 20 },
            { { VID_COUNT, 8 }, { VID_LIMITER_START, 5000 }, { VID_LIMITER_OFFSET, 250 }, { VID_BOOL, 1 } } },
        { "round tacho", 11, { 10, 10, 120, 120 },
            { { VID_MIN, 0 }, { VID_MAX, 8000 }, { VID_GRATICULE_SIZE, 500 }, { VID_GRTCL_LABEL_FREQ, 2 },
                { VID_DIVISOR, 1000 } } },
        { "shape", 14, { 10, 10, 60, 40 }, { { VID_SHAPE, 1 }, { VID_THICKNESS, 1 } } },
        { "cross hair", 15, { 10, 10, 80, 80 },
            { { VID_X_AXIS_START, 0 }, { VID_X_AXIS_OFFSET, 1 }, { VID_Y_AXIS_START, 0 }, { VID_Y_AXIS_OFFSET, 1 },
                { VID_XHAIR_TYPE, 0 }, { VID_LINE_WIDTH, 1 } } },
        { "graph", 23, { 10, 10, 120, 60 },
            { { VID_COUNT, 1 }, { VID_MIN, 0 }, { VID_MAX, 100 }, { VID_SECONDS_TIME_BASE, 10 } } },
        { "needle, centred in its box", 28, { 10, 10, 100, 80 },
            { { VID_MIN, 0 }, { VID_MAX, 100 }, { VID_GRATICULE_SIZE, 10 }, { VID_RT_X_CENTRE, 50 },
                { VID_RT_Y_CENTRE, 40 }, { VID_RT_CENTRE_OFFSET, 0 }, { VID_SIZE, 38 }, { VID_RT_START_ANGLE, 225 },
                { VID_RT_END_ANGLE, 135 }, { VID_NEEDLE_WIDTH, 3 }, { VID_DRAW_CENTRE, 1 }, { VID_TRANSPARENT, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(c.code, c.rect);
        }
        const auto* plain = dynamic_cast<const PlainGauge*>(gauge.get());
        ASSERT_NE(plain, nullptr);
        for (const auto& [vid, value] : c.values) {
            SCOPED_TRACE(vid);
            // -12345 is none of the expected values, so a number that was not stored cannot pass
            // by way of its fallback.
            EXPECT_EQ(plain->number(vid, -12345), value);
        }
    }
    // a warning lamp is filled in the page's warning colour
    GaugePage p;
    std::shared_ptr<Gauge> lamp;
    {
        SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
        lamp = p.model().addGauge(12, { 10, 10, 30, 30 });
    }
    const auto* warning = dynamic_cast<const PlainGauge*>(lamp.get());
    ASSERT_NE(warning, nullptr);
    // With equal warning and fill colours, a lamp filled in the ordinary fill colour would pass
    // the last check unnoticed.
    ASSERT_NE(p.page().warningColour(), p.page().fillColour());
    EXPECT_EQ(warning->fillColour(), p.page().warningColour());
}

// What the display needs to show a new gauge as the designer does: a value gauge's format that reads
// (0 shows as "0.0" on both) and its justification stored (the display right-justifies a value
// without one); a round tacho's label colour stored.
TEST(GaugeTypeValues, ANewGaugeStoresWhatTheDisplayNeedsToLookAsTheDesignerShowsIt)
{
    GaugePage p;
    std::shared_ptr<Gauge> value;
    std::shared_ptr<Gauge> tacho;
    {
        SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
        value = p.model().addGauge(gauge_code::value, { 10, 10, 60, 20 });
        tacho = p.model().addGauge(gauge_code::roundTacho, { 100, 10, 120, 120 });
    }
    auto* text = dynamic_cast<TextTypeGauge*>(value.get());
    ASSERT_NE(text, nullptr);
    // The format is parsed against the setup it belongs to; a new gauge's own format must be one
    // that the parser accepts.
    EXPECT_TRUE(DisplayFormat(vork::toUtf8(text->format()), &p.setup()).isValid()) << U(text->format());
    EXPECT_EQ(U(text->text()), "0.0");
    bool found = false;
    // 9 is not the expected 0, and found tells a stored 0 from a fallback. Both are needed to show
    // that the justification is in the item and not just assumed.
    EXPECT_EQ(value->item()->getValueT<std::uint8_t>(VID_JUSTIFY, 9, &found), 0);
    EXPECT_TRUE(found) << "the justification is stored";
    EXPECT_TRUE(tacho->item()->hasValue(VID_TEXT_RGB)) << "the label colour is stored";
    tacho->rebuildProperties();
    EXPECT_NE(tacho->properties().find("gauge/labelColour"), nullptr);
    EXPECT_NE(tacho->properties().find("gauge/labelFont"), nullptr);
}

TEST(GaugeTypeValues, AnItemWithoutItsNumbersShowsTheTypesFallbacks)
{
    struct Case
    {
        const char* name;
        std::uint16_t code;
        // The property's key and the text the form must show for it.
        std::vector<std::pair<const char*, const char*>> shown; ///< key, text
    };
    // Texts and not numbers are compared, so the rows also fix how a fallback is written: "8000"
    // without decimals or separators.
    const Case cases[] = {
        { "limiter", 8, { { "gauge/Limiter/lightCount", "8" }, { "gauge/Limiter/start", "5000" },
                            { "gauge/Limiter/increment", "250" } } },
        { "round tacho", 11, { { "gauge/startValue", "0" }, { "gauge/endValue", "8000" }, { "gauge/segmentSize", "500" },
                                 { "gauge/labelFrequency", "2" }, { "gauge/labelDivisor", "1000" } } },
        { "cross hair", 15, { { "gauge/minimumValueX", "0" }, { "gauge/maximumValueX", "1" }, { "gauge/minimumValueY", "0" },
                                { "gauge/maximumValueY", "1" }, { "gauge/cursorThickness", "1" } } },
        { "graph", 23, { { "gauge/Graph/timeBase", "10" }, { "gauge/Graph/minimum", "0" }, { "gauge/Graph/maximum", "100" } } },
        { "needle", 28, { { "gauge/startValue", "0" }, { "gauge/endValue", "100" }, { "gauge/Needle/centreOffset", "0" },
                            { "gauge/Needle/needleLength", "40" }, { "gauge/Needle/startAngle", "225" },
                            { "gauge/Needle/endAngle", "135" }, { "gauge/Needle/baseWidth", "3" },
                            // the centre: the middle of the 30 x 30 it starts with
                            { "gauge/Needle/centreX", "15" }, { "gauge/Needle/centreY", "15" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugePage p;
        // The gauge is made from a loose item instead of by addGauge, so the starting values that
        // adding writes are not there and what shows is each property's own fallback.
        std::shared_ptr<Gauge> gauge = Gauge::createFromItem(p.model(), p.looseItem(c.code, "bare"));
        ASSERT_NE(gauge, nullptr);
        // Makes sure that the code in the item picked the type meant here before its keys are
        // looked up.
        ASSERT_EQ(gauge->typeCode(), c.code);
        gauge->rebuildProperties();
        for (const auto& [key, text] : c.shown) {
            SCOPED_TRACE(key);
            GaugeProperty* property = gauge->properties().find(vork::String(key));
            ASSERT_NE(property, nullptr);
            EXPECT_EQ(U(property->valueText()), text);
        }
    }
}

TEST(GaugeTypeValues, ANumberIsStoredInItsValueIdsWidthAndClampedToIt)
{
    // A number handed to setNumber and what is read back. The width is the size of the stored
    // value in bytes, which sets the range it is clamped to.
    struct Case
    {
        const char* name;
        std::uint16_t code;
        std::uint16_t vid;
        std::uint32_t width; ///< bytes
        double value;
        double stored;
    };
    // One byte takes 0 to 255, a signed short -32768 to 32767. Values outside end at the nearer
    // limit instead of wrapping round, which would turn 300 into 44. Fractions go to the nearest
    // whole number: 359.6 becomes 360, where truncation would give 359.
    const Case cases[] = {
        { "a byte holds 255 at most", 8, VID_BOOL, 1, 300, 255 },
        { "a byte holds nothing below 0", 8, VID_BOOL, 1, -4, 0 },
        { "a byte keeps 200", 8, VID_BOOL, 1, 200, 200 },
        { "a short holds 32767 at most", 28, VID_RT_START_ANGLE, 2, 40000, 32767 },
        { "a short holds -32768 at least", 28, VID_RT_START_ANGLE, 2, -40000, -32768 },
        { "a short takes the nearest whole number", 28, VID_RT_START_ANGLE, 2, 359.6, 360 },
        { "a short keeps 32767 itself", 28, VID_RT_START_ANGLE, 2, 32767, 32767 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(c.code, { 10, 10, 30, 30 });
        }
        auto* plain = dynamic_cast<PlainGauge*>(gauge.get());
        ASSERT_NE(plain, nullptr);
        // Called without an undo scope and without a refusal: out of range numbers are altered
        // silently here, whereas the form's properties reject them with a message.
        plain->setNumber(c.vid, c.value);
        // Checks the size of the bytes stored, which the value read back could not reveal: 200
        // would look the same in a short.
        EXPECT_EQ(gauge->item()->vidSize(c.vid, 0), c.width);
        EXPECT_EQ(plain->number(c.vid, -1.0), c.stored);
    }
    // the most lights a limiter has
    GaugePage p;
    std::shared_ptr<Gauge> limiter;
    {
        SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
        limiter = p.model().addGauge(8, { 10, 10, 160, 20 });
    }
    limiter->rebuildProperties();
    GaugeProperty* lights = limiter->properties().find(vork::String("gauge/Limiter/lightCount"));
    ASSERT_NE(lights, nullptr);
    // The upper limit itself is accepted, which an empty message shows; 65 is refused in the test
    // of bad values above.
    EXPECT_EQ(messageOf<PropertyError>([&] { lights->setValueText(vork::String("64")); }), "");
    EXPECT_EQ(U(lights->valueText()), "64");
}

TEST(GaugeTypeValues, AFlagIsStoredAsOneWhenTickedAndZeroWhenNot)
{
    // A check box of the form, the key it has there and the value id it is stored under.
    struct Case
    {
        const char* name;
        std::uint16_t code;
        const char* key;
        std::uint16_t vid;
    };
    const Case cases[] = {
        { "warning without a border", 12, "gauge/Warning/borderless", VID_BORDERLESS },
        { "round limiter lights", 8, "gauge/Limiter/circularLights", VID_BOOL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(c.code, { 10, 10, 30, 30 });
        }
        ASSERT_NE(gauge, nullptr);
        gauge->rebuildProperties();
        GaugeProperty* property = gauge->properties().find(vork::String(c.key));
        ASSERT_NE(property, nullptr);
        const auto* plain = dynamic_cast<const PlainGauge*>(gauge.get());
        ASSERT_NE(plain, nullptr);
        // On, off and on again: the limiter starts with its flag at 1, so the first step alone
        // might change nothing. The later two prove that the value moves in both directions.
        for (const bool on : { true, false, true }) {
            SCOPED_TRACE(on);
            property->setValueText(vork::String(on ? "true" : "false"));
            // The fallback of -1 matches neither state, so an unticked box must store a 0 and not
            // simply remove the value.
            EXPECT_EQ(plain->number(c.vid, -1.0), on ? 1.0 : 0.0);
        }
    }
}

/// Writes every call a gauge makes as one line of text; colours by the page's names for them.
class CallTranscript final : public GaugeRenderer
{
public:
    // Copies the page's six colours with their names at construction, so the page must have its
    // final colours before a transcript is made; later changes would show up as bare numbers.
    explicit CallTranscript(ScreenPage& page)
        : names_ { { page.screenColour(), "screen" }, { page.backgroundColour(), "background" },
            { page.lineColour(), "line" }, { page.fillColour(), "fill" }, { page.textColour(), "text" },
            { page.warningColour(), "warning" } }
    {
    }
    void beginDraw(wxBitmap&, const GaugeRect&) override { out << "beginDraw\n"; }
    void beginDrawUnclipped(wxBitmap&) override { out << "beginDrawUnclipped\n"; }
    void endDraw() override { out << "endDraw\n"; }
    GaugeSize surfaceSize() override { return { 320, 240 }; }
    void setPen(const GaugeColour& colour, double width) override
    {
        out << "pen " << name(colour) << " width " << width << '\n';
    }
    void setBrush(const GaugeColour& colour) override { out << "brush " << name(colour) << '\n'; }
    void setFont(const GaugeFont& font, const GaugeColour& colour) override
    {
        // The font is kept so that font() returns the one set last to a gauge that asks for it.
        font_ = font;
        out << "font '" << U(font.face) << "' " << font.pointSize << " style " << font.style << ' ' << name(colour) << '\n';
    }
    GaugeFont font() const override { return font_; }
    void clear() override { out << "clear\n"; }
    void fillRect(const GaugeRect& r) override { out << "fillRect " << rect(r) << '\n'; }
    void drawRect(const GaugeRect& r) override { out << "drawRect " << rect(r) << '\n'; }
    void fillPolygon(const GaugePoint* p, int n) override { out << "fillPolygon" << points(p, n) << '\n'; }
    void drawPolygon(const GaugePoint* p, int n) override { out << "drawPolygon" << points(p, n) << '\n'; }
    void drawPolyline(const GaugePoint* p, int n) override { out << "drawPolyline" << points(p, n) << '\n'; }
    void fillDrawPolygon(const GaugePoint* p, int n) override { out << "fillDrawPolygon" << points(p, n) << '\n'; }
    // The points arrive by value, and the helper takes an array, so each is passed as an array of
    // one.
    void drawLine(GaugePoint from, GaugePoint to) override { out << "drawLine" << points(&from, 1) << points(&to, 1) << '\n'; }
    void drawBitmap(const wxBitmap&, GaugePoint at) override { out << "drawBitmap" << points(&at, 1) << '\n'; }
    void drawText(const vork::String& text, GaugePoint at) override
    {
        out << "drawText '" << U(text) << "'" << points(&at, 1) << '\n';
    }
    void fillDrawEllipse(const GaugeRect& r) override { out << "fillDrawEllipse " << rect(r) << '\n'; }
    void drawArc(GaugePoint start, GaugePoint end, GaugePoint centre) override
    {
        out << "drawArc" << points(&start, 1) << points(&end, 1) << points(&centre, 1) << '\n';
    }
    void fillDrawRect(const GaugeRect& r) override { out << "fillDrawRect " << rect(r) << '\n'; }
    void gradientFill(const GaugeRect& r, const GaugeColour& from, const GaugeColour& to, GradientDirection d) override
    {
        out << "gradientFill " << rect(r) << ' ' << name(from) << ' ' << name(to) << ' ' << static_cast<int>(d) << '\n';
    }
    // each character 7 wide, 10 high
    GaugeSize textExtent(const vork::String& text) override { return { static_cast<std::int32_t>(7 * text.length()), 10 }; }
    // Fixed text measures keep the transcript the same on every machine, as no installed font has
    // a part in it: a text of three characters is 21 wide and 10 high.
    int textHeight() override { return 10; }
    // The other recorders here do without this and the raster call and can still be instantiated,
    // so the interface gives both a body; they are overridden to make them visible in the
    // transcript.
    void setClip(const GaugeRect& r) override { out << "setClip " << rect(r) << '\n'; }
    void setRasterOperation(RasterOperation op) override { out << "raster " << static_cast<int>(op) << '\n'; }

    std::ostringstream out;

private:
    // The first match wins, in the order given to the constructor: if screen and fill were the
    // same colour, both would be written as "screen". A colour that is not the page's comes out as
    // its four channels, and int() makes them print as numbers where a byte would print as a
    // character.
    std::string name(const GaugeColour& c) const
    {
        for (const auto& [colour, text] : names_)
            if (colour == c)
                return text;
        std::ostringstream hex;
        hex << int(c.red) << ',' << int(c.green) << ',' << int(c.blue) << ',' << int(c.alpha);
        return hex.str();
    }
    // Writes the corner and then the size, as in "40,30 160x60".
    static std::string rect(const GaugeRect& r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
    }
    // Puts a space in front of each point, as in " (1,1) (19,1)", which is why the callers write
    // the call's name without one. A count of 0 gives an empty string.
    static std::string points(const GaugePoint* p, int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += " (" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
        return s;
    }

    std::vector<std::pair<GaugeColour, std::string>> names_;
    GaugeFont font_;
};

// What each type draws in the editor, as added at its own size, at a size of its own sides, and
// from an item that holds none of its numbers, compared whole with the reviewed transcript.
TEST(GaugeTypeDrawing, EachTypeDrawsItsPreviewAsReviewed)
{
    // Collects every drawing in a fixed order: the types as kTypes lists them with three shapes
    // each, then the variants. Reordering a table, or changing a header or a call's wording,
    // changes this text as much as a changed drawing does.
    std::ostringstream all;
    for (const TypeCase& c : kTypes) {
        struct Shape
        {
            const char* how;
            GaugeRect rect;
            bool bare;
        };
        // The types sized by their text get 30 x 30 here as well; both lines look at the width
        // alone to decide.
        const std::int16_t w = c.size.width > 0 ? static_cast<std::int16_t>(c.size.width) : 30;
        const std::int16_t h = c.size.width > 0 ? static_cast<std::int16_t>(c.size.height) : 30;
        const Shape shapes[] = {
            { "added", { 40, 30, w, h }, false },
            { "added at 90 x 50", { 40, 30, 90, 50 }, false },
            { "bare item at 70 x 44", { 0, 0, 70, 44 }, true },
        };
        for (const Shape& shape : shapes) {
            GaugePage p;
            {
                // page colours that differ, so that each call names the one it draws in
                SetupUndoScope macro(p.setup(), vork::String("page colours"));
                // Gives the six colours the red values 5, 15, 25, 35, 45 and 55. Were two of them
                // equal, the transcript would name both after the first and a swap between them
                // would not show.
                for (int i = 0; i < 6; ++i)
                    p.page().setColour(i, GaugeColour { static_cast<std::uint8_t>(10 * i + 5), 0, 0, 255 });
            }
            std::shared_ptr<Gauge> gauge;
            if (shape.bare) {
                // A bare item has no size of its own, so the sides are set afterwards. The numbers
                // of the type stay unset and the drawing has to use its fallbacks.
                gauge = Gauge::createFromItem(p.model(), p.looseItem(c.code, "bare"));
                ASSERT_NE(gauge, nullptr) << c.classKey;
                SetupUndoScope macro(p.setup(), vork::String("size"));
                gauge->setWidth(shape.rect.width);
                gauge->setHeight(shape.rect.height);
            } else {
                SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
                gauge = p.model().addGauge(c.code, shape.rect);
                ASSERT_NE(gauge, nullptr) << c.classKey;
            }
            // Made after the page colours are set, as it copies them on construction.
            CallTranscript transcript(p.page());
            gauge->draw(transcript);
            // The size in the header is what the gauge reports and not what was asked for, so a
            // type that settles on other sides shows it.
            all << "== " << U(gauge->classKey()) << ", " << shape.how << ": " << gauge->size().width << " x "
                << gauge->size().height << '\n'
                << transcript.out.str();
        }
    }
    // numbers that change a drawing from the one the type starts with
    struct Variant
    {
        const char* how;
        std::uint16_t code;
        // Pairs of value id and number written before the drawing. Empty when the variant differs
        // only in its preview.
        std::vector<std::pair<std::uint16_t, double>> numbers;
        double preview; ///< a bar's preview value
    };
    // Values chosen to reach other branches of the drawing: a scale of 80 / 16 = 5 segments with a
    // preview inside the fourth, a preview of 30 past the bar's end, a needle whose range from 300
    // to 80 degrees crosses 0, and a step of 0, which must not become a division by zero.
    const Variant variants[] = {
        { "an ellipse with a thin border", 14, { { VID_SHAPE, 2 }, { VID_THICKNESS, 0 } }, 0.0 },
        { "without a border", 12, { { VID_BORDERLESS, 1 } }, 0.0 },
        { "a marker of 9", 15, { { VID_SIZE, 9 } }, 0.0 },
        { "a long narrow needle off the centre, its angles across 0, no centre dot", 28,
            { { VID_RT_START_ANGLE, 300 }, { VID_RT_END_ANGLE, 80 }, { VID_RT_CENTRE_OFFSET, 10 }, { VID_NEEDLE_WIDTH, 0.5 },
                { VID_DRAW_CENTRE, 0 }, { VID_RT_X_CENTRE, 30 }, { VID_RT_Y_CENTRE, 60 }, { VID_SIZE, 150 } },
            0.0 },
        { "0 to 80 in steps of 16, previewing 50", 4, { { VID_MAX, 80 }, { VID_GRATICULE_SIZE, 16 } }, 50.0 },
        { "previewing 3 of 10", 1, {}, 3.0 },
        { "previewing 30, beyond its end", 2, {}, 30.0 },
        { "0 to 1000 in steps of 125", 11, { { VID_MAX, 1000 }, { VID_GRATICULE_SIZE, 125 } }, 0.0 },
        { "a stored step of 0 draws one segment", 11, { { VID_GRATICULE_SIZE, 0 } }, 0.0 },
    };
    for (const Variant& v : variants) {
        GaugePage p;
        std::shared_ptr<Gauge> gauge;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            gauge = p.model().addGauge(v.code, { 40, 30, 80, 120 });
        }
        ASSERT_NE(gauge, nullptr) << v.how;
        for (const auto& [vid, value] : v.numbers) {
            // A PlainGauge converts each number to the width its value id needs. The bars are not
            // of that class, so theirs go into the item directly as doubles, which needs an undo
            // scope of its own.
            if (auto* plain = dynamic_cast<PlainGauge*>(gauge.get())) {
                plain->setNumber(vid, value);
            } else {
                SetupUndoScope macro(p.setup(), vork::String("number"));
                gauge->item()->insertValueT<double>(vid, value);
            }
        }
        if (auto* bar = dynamic_cast<BarBaseGauge*>(gauge.get())) {
            // The numbers were put into the item behind the bar's back, so it has to reload them
            // before it draws. The preview is set after that, on the scale as it now is.
            if (!v.numbers.empty())
                bar->reload();
            bar->setPreviewValue(v.preview);
        }
        CallTranscript transcript(p.page());
        gauge->draw(transcript);
        all << "== " << U(gauge->classKey()) << ", " << v.how << ": " << gauge->size().width << " x "
            << gauge->size().height << '\n'
            << transcript.out.str();
    }

    // Opened as binary, so that line ends are not translated and the comparison is byte for byte
    // on any platform.
    std::ifstream in(QOR_TEST_DATA "/gauge_type_drawings.txt", std::ios::binary);
    std::ostringstream reviewed;
    // If the file cannot be read, this text stays empty, and the test then fails on the difference
    // instead of passing without a comparison.
    reviewed << in.rdbuf();
    // Compared by hand and not with EXPECT_EQ, which would put both long texts into the failure
    // message.
    if (all.str() != reviewed.str()) {
        const std::string written = QOR_BINARY_DIR "/gauge_type_drawings.txt";
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // the failure names it. It goes to the build directory and leaves the one in the test data
        // untouched, so the two can be compared.
        std::ofstream(written, std::ios::binary) << all.str();
        ADD_FAILURE() << "the drawings differ from the reviewed ones; they are written to " << written;
    }
}

// A needle read from an item that holds none of its numbers draws as one just added at its size:
// each number the drawing falls back to is the default a new needle stores and its form shows.
TEST(GaugeTypeDrawing, ABareNeedleDrawsAsANewOne)
{
    // Wide, square and tall boxes, small and large, so that a fallback which fits only one
    // proportion or one size does not slip through.
    const GaugeSize sizes[] = { { 70, 44 }, { 240, 240 }, { 300, 200 }, { 100, 236 } };
    for (const GaugeSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        GaugePage p;
        std::shared_ptr<Gauge> added;
        {
            SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
            added = p.model().addGauge(28, { 0, 0, size.width, size.height });
        }
        ASSERT_NE(added, nullptr);
        // The two drawings can be compared only at the same size, so both gauges are checked to
        // have taken the one asked for before either is drawn.
        ASSERT_EQ(added->size().width, size.width);
        ASSERT_EQ(added->size().height, size.height);
        std::shared_ptr<Gauge> bare = Gauge::createFromItem(p.model(), p.looseItem(28, "bare"));
        ASSERT_NE(bare, nullptr);
        {
            SetupUndoScope macro(p.setup(), vork::String("size"));
            // The loose item brings no sides, so they are set here; all other numbers remain
            // absent, which is the point of the comparison.
            bare->setWidth(size.width);
            bare->setHeight(size.height);
        }
        ASSERT_EQ(bare->size().width, size.width);
        ASSERT_EQ(bare->size().height, size.height);
        // Both transcripts are made from the same page, so equal colours get equal names and a
        // difference in the text is a difference in the drawing.
        CallTranscript fromDefaults(p.page());
        added->draw(fromDefaults);
        CallTranscript fromNothing(p.page());
        bare->draw(fromNothing);
        // Compares every call with its arguments and their order, so a single fallback that strays
        // from the stored default, such as the needle's length, shows up as a moved point.
        EXPECT_EQ(fromNothing.out.str(), fromDefaults.out.str());
    }
}

} // namespace
