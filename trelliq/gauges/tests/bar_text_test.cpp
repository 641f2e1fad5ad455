// The bar and text bases: scale rules, step normalisation, defaults and loading, the bar's setup
// check and properties; justification, layout and the colour modes of text gauges.
#include "trelliq/gauges/bar_base_gauge.h"
#include "trelliq/gauges/text_base_gauge.h"
#include "trelliq/gauges/gauge_renderer.h"
#include "trelliq/gauges/gauge_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "gauge_test_helpers.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/setup_check_model.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/unified_channel_model.h"

namespace {

using namespace gaugetest;

// Exercises bar and text gauges against a real setup item, undo history and display model, and
// checks both what the gauge reports and what its item holds. Both fixtures own a page object,
// which GoogleTest builds anew for every test, so history counts and page colours start fresh.
// Values reach an item through the gauge's setters or by direct writes inside an undo scope; after
// direct writes a gauge may need a reload before its own copy agrees. Many tests take the command
// count first and compare it afterwards, so the place where an undo scope closes matters.
class BarGauge : public ::testing::Test
{
protected:
    // Adds one more bar to the same page at each call, so a test looping over cases gets a bar
    // untouched by the previous case.
    std::shared_ptr<TestBar> bar()
    {
        auto b = p.add<TestBar>({ 10, 10, 20, 60 });
        return b;
    }
    GaugePage p;
};

TEST_F(BarGauge, NewBarTakesThePageDefaults)
{
    auto b = bar();
    EXPECT_EQ(b->startValue(), 0.0);
    EXPECT_EQ(b->endValue(), 10.0);
    EXPECT_EQ(b->graticuleSize(), 1.0);
    EXPECT_EQ(b->lineColour(), p.page().lineColour());
    EXPECT_EQ(b->backgroundColour(), p.page().backgroundColour());
    EXPECT_EQ(b->fillColour(), p.page().fillColour());
    SetupItem& item = *b->item();
    // Type code 1 is the one that reads back as "VTBar" below. In these checks the fallback given
    // to getValueT differs from the expected value, so an item lacking the value fails instead of
    // passing by accident.
    EXPECT_EQ(item.getValueT<std::uint16_t>(VID_GAUGE, 0), 1);
    EXPECT_EQ(item.getValueT<double>(VID_MAX, 0.0), 10.0);
    EXPECT_EQ(item.getValueT<std::uint8_t>(VID_SEPARATOR, 9), 1);
    EXPECT_EQ(item.getValueT<std::uint16_t>(VID_SIZEY, 0), 60);
    EXPECT_EQ(U(b->typeName()), "VTBar");
}

TEST_F(BarGauge, TypeNames)
{
    // The index is the type code. Codes 0 and 6 lie on either side of the five specific names and
    // both give the plain "Bar", so the table needs one entry for each code up to and including 6.
    const char* names[] = { "Bar", "VTBar", "HTBar", "VSBar", "HSBar", "BarTacho", "Bar" };
    for (std::uint16_t code = 0; code <= 6; ++code) {
        TestBar b(p.model(), p.looseItem(code, "b"), code);
        EXPECT_EQ(U(b.typeName()), names[code]) << code;
    }
}

// A setter either stores the new value, adjusting the step where the range calls for it, or throws
// PropertyError and leaves start, end and step as they were, in the gauge and on the item.
TEST_F(BarGauge, ScaleRules)
{
    struct Case
    {
        const char* name;
        double start, end, graticule;
        const char* setter; // "start", "end" or "graticule"
        double value;
        const char* error;
        double startAfter, endAfter, graticuleAfter;
    };
    // The limit is 100 steps: 10 / 0.1 = 100 passes, while 10 / 0.099 is about 101 and is refused.
    // A step that is too small after a new end is replaced instead of refused: 1000 / 100 gives
    // 10, and a zero step with end 20 gives 20 / 100 = 0.2. In the "graticule 6" row the start is
    // set to the value it already has, which still normalises the step.
    const Case cases[] = {
        { "100 steps pass", 0, 10, 1, "graticule", 0.1, "", 0, 10, 0.1 },
        { "more than 100 steps", 0, 10, 1, "graticule", 0.099, "The graticule size is too small.", 0, 10, 1 },
        { "zero graticule", 0, 10, 1, "graticule", 0, "The graticule size must be greater than zero.", 0, 10, 1 },
        { "end 1000 makes the step 10", 0, 10, 1, "end", 1000, "", 0, 1000, 10 },
        { "graticule 6 becomes 5", 0, 10, 6, "start", 0, "", 0, 10, 5 },
        { "start equal to end", 0, 10, 1, "start", 10, "The start value must be less than the end value.", 0, 10, 1 },
        { "end equal to start", 0, 10, 1, "end", 0, "The end value must be greater than the start value.", 0, 10, 1 },
        { "a zero step is replaced", 0, 10, 0, "end", 20, "", 0, 20, 0.2 },
        { "a new start", 0, 10, 1, "start", 2, "", 2, 10, 1 },
        { "a start below zero", 0, 10, 1, "start", -10, "", -10, 10, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = bar();
        // The scope stays open until the end of the iteration, so the setter under test runs
        // within the same undo step as the starting values.
        SetupUndoScope macro(p.setup(), vork::String("scale"));
        // The starting values go straight to the item, past the setters, because some rows start
        // from a step that setGraticuleSize refuses, such as 0. The reload then makes the gauge
        // take them up before the setter compares against them.
        b->item()->insertValueT<double>(VID_MIN, c.start);
        b->item()->insertValueT<double>(VID_MAX, c.end);
        b->item()->insertValueT<double>(VID_GRATICULE_SIZE, c.graticule);
        b->reload();
        // The result is the text of the PropertyError thrown by the setter, or an empty string if
        // none was thrown, so accepted rows expect "".
        const std::string text = messageOf<PropertyError>([&] {
            // Wrapping the setter name in std::string compares characters; comparing two const
            // char pointers would compare addresses.
            if (std::string(c.setter) == "start")
                b->setStartValue(c.value);
            else if (std::string(c.setter) == "end")
                b->setEndValue(c.value);
            else
                b->setGraticuleSize(c.value);
        });
        EXPECT_EQ(text, c.error);
        EXPECT_EQ(b->startValue(), c.startAfter);
        EXPECT_EQ(b->endValue(), c.endAfter);
        EXPECT_DOUBLE_EQ(b->graticuleSize(), c.graticuleAfter);
        // The fallback -1 is expected by no row, so a missing value cannot pass for a stored one.
        // Reading the item as well catches a refused setter that had already written before it
        // threw.
        EXPECT_DOUBLE_EQ(b->item()->getValueT<double>(VID_GRATICULE_SIZE, -1), c.graticuleAfter);
        EXPECT_DOUBLE_EQ(b->item()->getValueT<double>(VID_MIN, -1), c.startAfter) << "stored";
        EXPECT_DOUBLE_EQ(b->item()->getValueT<double>(VID_MAX, -1), c.endAfter) << "stored";
    }
}

// Loading does not apply the setters' rules: a start of 50 above an end of 5 is kept as it stands,
// so a stored setup opens with its own values.
TEST_F(BarGauge, LoadTakesStoredValuesUnchecked)
{
    SetupItemPtr item = p.looseItem(1, "odd");
    {
        SetupUndoScope macro(p.setup(), vork::String("values"));
        item->insertValueT<double>(VID_MIN, 50);
        item->insertValueT<double>(VID_MAX, 5);
        item->insertValueT<std::uint8_t>(VID_SEPARATOR, 0);
    }
    {
        // page defaults that differ from each other
        SetupUndoScope macro(p.setup(), vork::String("page colours"));
        // The expectations below show the numbering: 1 is the background, 2 the line and 3 the
        // fill. Three different greys make a mix-up between them visible.
        p.page().setColour(1, GaugeColour { 10, 10, 10, 255 });
        p.page().setColour(2, GaugeColour { 20, 20, 20, 255 });
        p.page().setColour(3, GaugeColour { 30, 30, 30, 255 });
    }
    auto b = std::make_shared<TestBar>(p.model(), item);
    // The constructor is given the item, and loadExisting then reads it; the page colours have to
    // be set before this call, since they fill in for colours the item lacks.
    b->loadExisting();
    EXPECT_EQ(b->backgroundColour(), (GaugeColour { 10, 10, 10, 255 })) << "no stored colours: the page's";
    EXPECT_EQ(b->lineColour(), (GaugeColour { 20, 20, 20, 255 }));
    EXPECT_EQ(b->fillColour(), (GaugeColour { 30, 30, 30, 255 }));
    EXPECT_EQ(b->startValue(), 50.0);
    EXPECT_EQ(b->endValue(), 5.0);
    EXPECT_EQ(b->graticuleSize(), 1.0);
    EXPECT_FALSE(b->separators());
    // the preview slider puts the ends in order: 5..50, log10 45 = 1.65 rounds to 2
    const auto range = b->previewSliderRange();
    EXPECT_EQ(range.minimum, 5.0);
    EXPECT_EQ(range.maximum, 50.0);
    // The step lies three powers of ten below the rounded width: 10^(2 - 3) = 0.1.
    EXPECT_DOUBLE_EQ(range.step, 0.1);
}

TEST_F(BarGauge, PreviewSliderSteps)
{
    auto b = bar();
    SetupUndoScope macro(p.setup(), vork::String("ends"));
    // Width 250 has log10 of about 2.4, which rounds to 2 and gives 0.1; width 10 has log10 of 1
    // and gives 0.01.
    b->setEndValue(250);
    EXPECT_DOUBLE_EQ(b->previewSliderRange().step, 0.1);
    b->setEndValue(10);
    EXPECT_DOUBLE_EQ(b->previewSliderRange().step, 0.01);
    // the width of the range decides, wherever the range lies; below 1 its power of ten is rounded
    // to the nearest too (0.5 is nearer 1 than 0.1, 0.2 nearer 0.1)
    const struct
    {
        // Worked by hand: 2000..2300 is 300 wide, log10 2.48, rounded 2, step 0.1. For 0.5 the
        // log10 is -0.30, rounded 0, step 0.001; for 0.2 it is -0.70, rounded -1, step 0.0001. The
        // range 3..3.05 gives -1.3, which also rounds to -1.
        double start, end, step;
    } away[] = { { 1000, 1010, 0.01 }, { -500, -400, 0.1 }, { 2000, 2300, 0.1 }, { 0, 0.5, 0.001 },
        { 0, 0.2, 0.0001 }, { 3, 3.05, 0.0001 } };
    for (const auto& r : away) {
        SCOPED_TRACE(testing::Message() << r.start << ".." << r.end);
        // Without this, going from 1000..1010 to an end of -400 would be refused, because the old
        // start of 1000 is above the new end.
        b->setStartValue(-1e9); // the start stays below the end at every step
        b->setEndValue(r.end);
        b->setStartValue(r.start);
        EXPECT_DOUBLE_EQ(b->previewSliderRange().step, r.step);
    }
    // A preview value leaves the command count as it was, and NaN is accepted as one. It is
    // checked with isnan because NaN compares unequal to itself.
    const int steps = p.history().commandCount();
    b->setPreviewValue(3.0);
    b->setPreviewValue(std::nan(""));
    EXPECT_TRUE(std::isnan(b->previewValue()));
    EXPECT_EQ(p.history().commandCount(), steps);
}

TEST_F(BarGauge, FlagsWriteOneByte)
{
    auto b = bar();
    b->setSquareMode(true);
    EXPECT_EQ(b->item()->getValueT<std::uint8_t>(VID_SQUARE_TACHO, 0), 1);
    // Taken after the first write, so the repeated call has to recognise the stored value and
    // record nothing.
    const int steps = p.history().commandCount();
    b->setSquareMode(true);
    EXPECT_EQ(p.history().commandCount(), steps);
    b->setSeparators(false);
    EXPECT_EQ(b->item()->getValueT<std::uint8_t>(VID_SEPARATOR, 9), 0);
}

// A bar needs a number, so a time channel as input is an error. The extra hint about an
// intermediate channel belongs to lap timing alone: "Lap" gets it and "Eta" does not, though both
// are time channels.
TEST_F(BarGauge, SetupCheckOfATimeInput)
{
    SetupChannel& rpm = p.output("RPM");
    SetupChannel& lap = p.output("Lap");
    SetupChannel& eta = p.output("Eta");
    {
        SetupUndoScope macro(p.setup(), vork::String("sensors"));
        lap.setSensorType(TID_LAP_TIME_SSR);
        eta.setSensorType(TID_ETA_SSR);
    }
    // If the sensor types did not make these time channels, the error rows below would fail for a
    // reason that has nothing to do with the gauge, so the test stops here.
    ASSERT_TRUE(lap.isTimeChannel());
    ASSERT_TRUE(eta.isTimeChannel());
    struct Case
    {
        SetupChannel* channel;
        std::vector<std::string> errors;
    };
    const std::string sentence = "Incompatible channel: Bar gauge input \"%\" is a time channel - a numeric value expected.";
    // Puts the channel name in place of the percent sign in the shared sentence and appends the
    // lap hint on request, so both expected messages stay in step with one wording.
    auto expected = [&](const char* name, bool lapHint) {
        std::string s = sentence;
        s.replace(s.find('%'), 1, name);
        if (lapHint)
            s += "  For lap timing channels, using an intermediate channel will convert the time to seconds.";
        return s;
    };
    // The numeric channel is the control case: its list of errors is empty.
    const Case cases[] = {
        { &rpm, {} },
        { &lap, { expected("Lap", true) } },
        { &eta, { expected("Eta", false) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U(c.channel->getName()));
        auto b = bar();
        {
            // The inner braces close this undo step before the check runs, so the check sees the
            // bar with its input change completed.
            SetupUndoScope macro(p.setup(), vork::String("input"));
            b->setInput(vork::GuardedPtr<Channel>(c.channel));
        }
        SetupCheckModel& checks = p.setup().setupCheckModel();
        // The check model belongs to the setup and is the same one in every iteration; without the
        // clear, rows from the previous channel would be counted again.
        checks.clear();
        SetupCheckAlgorithmAdhoc& run = checks.algorithm<SetupCheckAlgorithmAdhoc>();
        // The rows are reported between beginUpdate and endUpdate for the same algorithm object,
        // and are read once the update has ended.
        checks.beginUpdate(run);
        b->checkSetup(checks);
        checks.endUpdate(run);
        std::vector<std::string> errors;
        for (int r = 0; r < checks.rowCount(); ++r) {
            // Each bar has an input, so this message must not appear at any severity. Rows that
            // are not errors are otherwise left out of the comparison.
            EXPECT_NE(U(checks.at(r)->message), "Missing input");
            if (checks.at(r)->severity == SetupCheckItem::Error)
                errors.push_back(U(checks.at(r)->message));
        }
        EXPECT_EQ(errors, c.errors);
    }
}

// The list is compared whole and in order, so adding, dropping or moving a bar property has to be
// matched here.
TEST_F(BarGauge, PropertyListOrder)
{
    auto b = bar();
    b->rebuildProperties();
    std::vector<std::string> keys;
    for (const auto& property : b->properties().list())
        keys.push_back(U(property->key()));
    EXPECT_EQ(keys,
        (std::vector<std::string> { "gauge/name", "gauge/input", "gauge/inputFilter", "gauge/left", "gauge/top",
            "gauge/width", "gauge/height", "gauge/lineColour", "gauge/backgroundColour", "gauge/fillColour",
            "gauge/startValue", "gauge/endValue", "gauge/segmentSize" }));
    GaugeProperty* start = b->properties().find(vork::String("gauge/startValue"));
    EXPECT_EQ(U(start->info().groupCaption), "Data");
    // Text entered in the property goes through the same scale rule as setStartValue: 11 is not
    // below the end value 10, so the error comes out and the start stays at 0.
    EXPECT_EQ(messageOf<PropertyError>([&] { start->setValueText(vork::String("11")); }),
        "The start value must be less than the end value.");
    EXPECT_EQ(b->startValue(), 0.0);
    GaugeProperty* fill = b->properties().find(vork::String("gauge/fillColour"));
    fill->setValueText(vork::String("#102030"));
    // The text reads red, green, blue from the left, while the stored number holds red in its
    // lowest byte: red 0x10, green 0x20 and blue 0x30 become 0x302010. Reading the text back turns
    // the order round again.
    EXPECT_EQ(b->item()->getValueT<std::uint32_t>(VID_FILL_RGB, 0), 0x302010u);
    EXPECT_EQ(U(fill->valueText()), "#102030");
}

TEST_F(BarGauge, SamplePreview)
{
    auto b = bar();
    // the colours are written, and the gauge loads again when the step ends
    SetupUndoScope macro(p.setup(), vork::String("preview"));
    // The results are checked while the undo scope is still open, so they show what setupPreview
    // itself puts on the gauge, before the load at the end of the step.
    b->setupPreview({ 0, 0, 100, 40 });
    // shrunk by 5 % of the height (2 pixels) on every side
    EXPECT_EQ(b->rect(), (GaugeRect { 2, 2, 96, 36 }));
    // 96 equals the width left after shrinking, and five steps of 19 make 95, which just fits
    // inside it.
    EXPECT_EQ(b->endValue(), 96.0);
    EXPECT_EQ(b->graticuleSize(), 19.0);
    EXPECT_EQ(b->fillColour(), (GaugeColour { 0x33, 0xDD, 0x33, 255 }));
}

// --- text gauges

class TextGauge : public ::testing::Test
{
protected:
    /// A text gauge 40 wide (its width constrained, as a gauge type may).
    std::shared_ptr<TestText> text()
    {
        // Covers item, gauge and page entry with one undo step, which ends when the function
        // returns; a command count taken by the caller afterwards does not include a half-finished
        // step.
        SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
        auto t = std::make_shared<TestText>(p.model(), p.model().gaugeList()->insert(-1));
        // Has to be set before createAt: the rectangle passed there has width 0, and the
        // constraint turns that into 40, the number the anchor tests calculate with.
        t->width.constraint = [](const std::int16_t&) { return std::int16_t(40); };
        t->createAt({ 100, 20, 0, 0 });
        // Puts the gauge on the page, under the root; a TestText built directly on an item, as in
        // other tests, skips this.
        p.model().appendAndRenumber(t, p.root());
        return t;
    }
    /// An item with a colour input (reference 2) to the channel, and the direct-colour flag.
    SetupItemPtr itemWithColourInput(SetupChannel& channel, bool direct)
    {
        // The item is not given a warning colour here. A gauge built on it with the flag off
        // therefore finds an alarm mode without a colour.
        SetupItemPtr item = p.looseItem(6, "value");
        SetupUndoScope macro(p.setup(), vork::String("input"));
        item->setReference(TextBaseGauge::colourInputKey, channel.item().get());
        item->insertValueT<std::uint8_t>(VID_BOOL, direct ? 1 : 0);
        return item;
    }
    void setDirectColour(bool on)
    {
        // Changes the display model in place through the const_cast, so a gauge that already
        // exists sees the new answer at its next question about the colour mode. A test that
        // depends on direct colour support sets it before looking at modes.
        const_cast<DisplayModelInfo&>(p.setup().displayModel()).flags[20] = on;
    }
    GaugePage p;
};

// The gauge starts with its own name as its text and with the page's text colour. Size and font
// style are left off the item, while position and colour are written.
TEST_F(TextGauge, NewTextGaugeShowsItsNameAndStoresNoSize)
{
    auto t = text();
    EXPECT_EQ(U(t->text()), U(t->name()));
    EXPECT_FALSE(t->item()->hasValue(VID_SIZEX));
    EXPECT_FALSE(t->item()->hasValue(VID_SIZE));
    EXPECT_FALSE(t->item()->hasValue(VID_FONT_STYLE));
    EXPECT_EQ(t->item()->getValueT<std::uint16_t>(VID_POSX, 0), 100);
    EXPECT_EQ(t->item()->getValueT<std::uint32_t>(VID_TEXT_RGB, 0), ValueInterface::packColour(p.page().textColour()));
    EXPECT_EQ(t->textColour(), p.page().textColour());
}

// The x position is the anchor, not the left edge. Changing the justification moves the anchor by
// the width it needs, so the drawn rectangle stays where it was.
TEST_F(TextGauge, JustifyKeepsTheDrawnText)
{
    auto t = text();
    ASSERT_EQ(t->size().width, 40);
    EXPECT_EQ(t->rect().x, 100);
    t->setJustify(GaugeJustify::Right);
    // The left edge 100 plus the full width 40. For centre the anchor is 100 + 20 = 120, again
    // measured from the unchanged left edge.
    EXPECT_EQ(t->x.value, 140);
    EXPECT_EQ(t->item()->getValueT<std::uint16_t>(VID_POSX, 0), 140);
    EXPECT_EQ(t->rect().x, 100);
    EXPECT_EQ(t->item()->getValueT<std::uint8_t>(VID_JUSTIFY, 9), 2);
    t->setJustify(GaugeJustify::Centre);
    EXPECT_EQ(t->x.value, 120);
    // Half of 41 in whole numbers is 20, and the offset is negative because the text begins to the
    // left of its anchor.
    EXPECT_EQ(t->anchorOffset(41), -20);
    // With this flag the offset becomes 0 even though the gauge is still centred: x is then the
    // left edge itself, and a change of text has to move it instead.
    t->movesWithText = true;
    EXPECT_EQ(t->anchorOffset(41), 0);
}

// The choices are listed alphabetically, not by stored code, so a position in the list must not be
// used as the code. "Up" is the last of four, at index 3, and stores 2.
TEST_F(TextGauge, EnumerationTablesInTextOrder)
{
    auto t = text();
    t->addJustifyProperty(t->properties());
    t->addDirectionProperty(t->properties());
    auto names = [](const std::vector<vork::String>& list) {
        std::vector<std::string> out;
        for (const auto& s : list)
            out.push_back(U(s));
        return out;
    };
    EXPECT_EQ(names(t->properties().find(vork::String("gauge/textJustify"))->choices()),
        (std::vector<std::string> { "Centre", "Left", "Right" }));
    EXPECT_EQ(names(t->properties().find(vork::String("gauge/textDirection"))->choices()),
        (std::vector<std::string> { "Down", "Left", "Right", "Up" }));
    t->properties().find(vork::String("gauge/textDirection"))->setValueText(vork::String("Up"));
    EXPECT_EQ(t->direction(), GaugeDirection::Up);
    EXPECT_EQ(t->item()->getValueT<std::uint8_t>(VID_DIRECTION, 9), 2);
}

TEST_F(TextGauge, AlarmGaugeGetsTheWarningColourInOneStep)
{
    SetupChannel& alarm = p.output("Oil");
    SetupItemPtr item = itemWithColourInput(alarm, false);
    ASSERT_FALSE(item->hasValue(VID_WARNING_RGB));
    // Counted after the helper's own undo step has closed, so the difference below belongs to the
    // gauge's constructor alone.
    const int steps = p.history().commandCount();
    // Building the gauge is enough to write the missing colour: the item has a colour input and no
    // direct flag, which reads as alarm mode, and that mode needs a warning colour. The page's
    // colour is taken.
    auto t = std::make_shared<TestText>(p.model(), item);
    EXPECT_EQ(t->valueColourMode(), ValueColourMode::Alarm);
    ASSERT_EQ(p.history().commandCount(), steps + 1);
    EXPECT_EQ(p.lastUndoText(), "Validate alarm colour");
    EXPECT_EQ(t->alarmColour(), p.page().warningColour());
    // the same mode again records nothing
    t->setValueColourMode(ValueColourMode::Alarm);
    t->setTextColourMode(TextColourMode::Alarm);
    EXPECT_EQ(p.history().commandCount(), steps + 1);
}

TEST_F(TextGauge, AlarmColourWithoutAnInputTakesTheFirstListedChannel)
{
    // The channel list has to hold a channel before the mode changes, because alarm mode needs a
    // colour input and this gauge has none to start with.
    UnifiedChannelModel& channels = p.setup().channelModel();
    channels.loadFlat();
    ASSERT_NE(channels.addChannelNamed(4, vork::String("Drive")), nullptr);
    ChannelFilterModel& listed = p.setup().channelFilterModel(0);
    ASSERT_GT(listed.rowCount(), 0);
    auto t = text();
    t->setTextColourMode(TextColourMode::Alarm);
    EXPECT_EQ(t->textColourMode(), TextColourMode::Alarm);
    EXPECT_TRUE(t->item()->hasValue(VID_WARNING_RGB)) << "validated after the change";
    ASSERT_NE(t->colourInput().get(), nullptr);
    // The expected name comes from row 0 of the filtered list instead of being written out, so the
    // test holds whichever channel is listed first.
    EXPECT_EQ(t->colourInput()->getName(), listed.text(listed.index(0, 0), vork::RoleDisplay));
}

// One item carries the direct flag, a limit and a colour input together, which shows the
// precedence: direct comes first if the display supports it, then alarm, and alarm goes before
// limit.
TEST_F(TextGauge, ModesAsStored)
{
    SetupChannel& input = p.output("Drive");
    setDirectColour(true);
    SetupItemPtr direct = itemWithColourInput(input, true);
    auto shared = std::make_shared<TestText>(p.model(), direct);
    TestText& both = *shared;
    {
        SetupUndoScope macro(p.setup(), vork::String("limit too"));
        direct->insertValueT<double>(VID_LIMITER_START, 3.0);
    }
    EXPECT_EQ(both.textColourMode(), TextColourMode::Direct);
    // The same gauge gives another answer without a reload, so the mode is worked out from the
    // item and the display when asked, not kept from load time.
    setDirectColour(false);
    EXPECT_EQ(both.textColourMode(), TextColourMode::Alarm);
    EXPECT_EQ(both.valueColourMode(), ValueColourMode::Alarm);
    // Direct mode is refused with an error on a display without it, and the mode that was in force
    // stays.
    EXPECT_EQ(messageOf<PropertyError>([&] { both.setValueColourMode(ValueColourMode::Direct); }),
        "Direct colour mode not supported by the display");
    EXPECT_EQ(both.valueColourMode(), ValueColourMode::Alarm);
}

// The text and value modes have separate enumerations but read the same stored flag, so they have
// to agree in every row. A direct flag the display cannot use falls back to alarm, because the
// colour input is still there.
TEST_F(TextGauge, BothColourModesFollowTheStoredDirectFlag)
{
    struct Case
    {
        const char* name;
        bool supported, flag;
        TextColourMode text;
        ValueColourMode value;
    };
    const Case cases[] = {
        { "direct", true, true, TextColourMode::Direct, ValueColourMode::Direct },
        { "alarm", true, false, TextColourMode::Alarm, ValueColourMode::Alarm },
        { "direct flag on a display without it", false, true, TextColourMode::Alarm, ValueColourMode::Alarm },
    };
    SetupChannel& input = p.output("Drive");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDirectColour(c.supported);
        // A new item is made for each row, so a warning colour written for one row cannot affect
        // the next.
        auto t = std::make_shared<TestText>(p.model(), itemWithColourInput(input, c.flag));
        EXPECT_EQ(t->textColourMode(), c.text);
        EXPECT_EQ(t->valueColourMode(), c.value);
    }
    setDirectColour(true);
    // Support for direct colour alone changes nothing: without a colour input both modes are
    // normal.
    auto plain = text();
    EXPECT_EQ(plain->textColourMode(), TextColourMode::Normal);
    EXPECT_EQ(plain->valueColourMode(), ValueColourMode::Normal);
}

TEST_F(TextGauge, EachJustifyAndDirectionNameStoresItsOwnCode)
{
    auto t = text();
    t->addJustifyProperty(t->properties());
    t->addDirectionProperty(t->properties());
    struct Case
    {
        const char* property;
        const char* name;
        std::uint16_t vid;
        int code;
    };
    // Within each group the name with code 0 comes last, so it is reached from another code and
    // has to be written over it.
    const Case cases[] = {
        { "gauge/textJustify", "Centre", VID_JUSTIFY, 1 },
        { "gauge/textJustify", "Right", VID_JUSTIFY, 2 },
        { "gauge/textJustify", "Left", VID_JUSTIFY, 0 },
        { "gauge/textDirection", "Up", VID_DIRECTION, 2 },
        { "gauge/textDirection", "Left", VID_DIRECTION, 1 },
        { "gauge/textDirection", "Down", VID_DIRECTION, 3 },
        { "gauge/textDirection", "Right", VID_DIRECTION, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + c.name);
        auto property = t->properties().find(vork::String(c.property));
        // Stops the case before the pointer is used if the property has not been added.
        ASSERT_TRUE(property);
        property->setValueText(vork::String(c.name));
        // The fallback 9 is no valid code here, so a missing value cannot look like "Left" or
        // "Right", both 0.
        EXPECT_EQ(t->item()->getValueT<std::uint8_t>(c.vid, 9), c.code);
        EXPECT_EQ(U(property->valueText()), c.name) << "read back";
    }
}

TEST_F(TextGauge, LimitAndNormal)
{
    auto t = text();
    EXPECT_EQ(t->textColourMode(), TextColourMode::Normal);
    t->setTextColourMode(TextColourMode::Limit);
    EXPECT_EQ(t->textColourMode(), TextColourMode::Limit);
    // Limit mode is marked by the presence of this value, which starts at 0. The fallback -1 tells
    // a stored 0 from no value.
    EXPECT_EQ(t->item()->getValueT<double>(VID_LIMITER_START, -1), 0.0);
    EXPECT_TRUE(t->item()->hasValue(VID_WARNING_RGB)); // validated after the change
    t->setAlarmLimit(7.5);
    EXPECT_EQ(t->alarmLimit(), 7.5);
    // Going back to normal deletes the limit, 7.5 included, because a limit left on the item would
    // still read as limit mode.
    t->setTextColourMode(TextColourMode::Normal);
    EXPECT_FALSE(t->item()->hasValue(VID_LIMITER_START));
    EXPECT_EQ(t->textColourMode(), TextColourMode::Normal);
}

TEST_F(TextGauge, ModeChoicesFollowTheDisplay)
{
    auto t = text();
    // The list is emptied first so that the mode property is the one at index 0. Making it again
    // for each call lets the choices follow the display flag at that moment.
    auto choices = [&] {
        t->properties().clear();
        t->addTextColourModeProperties(t->properties());
        std::vector<std::string> out;
        for (const auto& s : t->properties().list()[0]->choices())
            out.push_back(U(s));
        return out;
    };
    setDirectColour(false);
    EXPECT_EQ(choices(), (std::vector<std::string> { "Normal", "Alarm", "Limit" }));
    setDirectColour(true);
    EXPECT_EQ(choices(), (std::vector<std::string> { "Normal", "Alarm", "Limit", "Direct" }));
    setDirectColour(false);
}

// Each choice's text sets its own value, and the property reads the same text back (the colour
// modes that need no input channel).
TEST_F(TextGauge, EachChoiceTextSetsItsOwnValue)
{
    setDirectColour(true);
    auto t = text();
    struct Case
    {
        const char* property;
        const char* text;
        int value;
    };
    // The numbers are the enumeration values. "Limit" is 1 although it stands third in the list of
    // choices, after "Alarm", so here too the list position and the value differ.
    const Case cases[] = {
        { "gauge/textJustify", "Left", 0 },
        { "gauge/textJustify", "Centre", 1 },
        { "gauge/textJustify", "Right", 2 },
        { "gauge/textDirection", "Right", 0 },
        { "gauge/textDirection", "Left", 1 },
        { "gauge/textDirection", "Up", 2 },
        { "gauge/textDirection", "Down", 3 },
        { "text colour", "Normal", 0 },
        { "text colour", "Limit", 1 },
        { "value colour", "Normal", 0 },
    };
    // the property of a case, from a list made anew (a change of mode builds the gauge's own anew)
    const auto propertyOf = [&](const std::string& kind) {
        t->properties().clear();
        if (kind == "text colour")
            t->addTextColourModeProperties(t->properties());
        else if (kind == "value colour")
            t->addValueColourModeProperties(t->properties());
        else {
            t->addJustifyProperty(t->properties());
            t->addDirectionProperty(t->properties());
        }
        std::shared_ptr<GaugeProperty> property;
        // The colour mode properties are taken as the first in their list, without looking at the
        // key; the layout properties share one list and are found by key.
        for (const auto& candidate : t->properties().list())
            if (!property && (kind == "text colour" || kind == "value colour" || U(candidate->key()) == kind))
                property = candidate;
        return property;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + c.text);
        const std::string kind = c.property;
        // Holding a shared pointer keeps the property alive while its own setValueText changes the
        // mode and the gauge's list is built anew.
        std::shared_ptr<GaugeProperty> property = propertyOf(kind);
        ASSERT_TRUE(property);
        property->setValueText(vork::String(c.text));
        // -1 matches no case.
        int value = -1;
        if (kind == "text colour")
            value = static_cast<int>(t->textColourMode());
        else if (kind == "value colour")
            value = static_cast<int>(t->valueColourMode());
        else if (kind == "gauge/textJustify")
            value = static_cast<int>(t->justify());
        else
            value = static_cast<int>(t->direction());
        EXPECT_EQ(value, c.value);
        // Fetched again after the change, so the text is read by a property made for the new state
        // and not by the one that was just set.
        property = propertyOf(kind);
        ASSERT_TRUE(property);
        EXPECT_EQ(U(property->valueText()), c.text);
    }
    setDirectColour(false);
}

// In direct mode the channel value is itself the colour, read as red, green, blue from the high
// byte down. This is the reverse of the stored colours, which hold red in the low byte.
TEST_F(TextGauge, DirectColourPreview)
{
    SetupChannel& input = p.output("Drive");
    setDirectColour(true);
    auto gauge = text();
    TestText& t = *gauge;
    {
        SetupUndoScope macro(p.setup(), vork::String("direct"));
        t.item()->setReference(TextBaseGauge::colourInputKey, input.item().get());
        t.item()->insertValueT<std::uint8_t>(VID_BOOL, 1);
    }
    EXPECT_TRUE(t.isDirectColour());
    // No preview value has been set yet, and a value that is not a number shows as opaque black.
    EXPECT_EQ(t.displayColour(), (GaugeColour { 0, 0, 0, 255 })); // NaN preview
    // The cut-off lies somewhere above 8.9e18 and not above 9.0e18, which is within the range of a
    // signed 64-bit number (about 9.22e18). Values past it in either direction give black.
    for (double huge : { 9.0e18, -9.0e18, 1e300 }) {
        t.setColourPreview(huge);
        EXPECT_EQ(t.displayColour(), (GaugeColour { 0, 0, 0, 255 })) << huge << " is no colour";
    }
    t.setColourPreview(8.9e18);
    // 8.9e18 is exactly representable as a double, and its low 24 bits are 0xFA0000: red 0xFA,
    // green and blue 0.
    EXPECT_EQ(t.displayColour(), (GaugeColour { 0xFA, 0, 0, 255 })) << "the low 24 bits of a large whole number";
    // 16711680 is 0xFF0000, so red is full.
    t.setColourPreview(16711680.0);
    EXPECT_EQ(t.displayColour(), (GaugeColour { 255, 0, 0, 255 }));
    t.setColourPreview(0x00FF00);
    EXPECT_EQ(t.previewColour(), (GaugeColour { 0, 255, 0, 255 }));
    // With a map the value is no longer a packed colour but a position between the two ends of the
    // map.
    t.setColourMap({ 4, 0.0, 100.0 });
    EXPECT_EQ(t.item()->getValueT<std::uint8_t>(VID_BOOL, 9), 1) << "the flag as the display reads it";
    EXPECT_EQ(t.textColourMode(), TextColourMode::Direct);
    t.setColourPreview(50.0);
    // 50 is halfway between 0 and 100, and half of 255 in whole numbers is 127, for red as for
    // blue.
    EXPECT_EQ(t.previewColour(), (GaugeColour { 127, 0, 127, 255 }));
    // the map is stored on the chain's colour gradient and read back
    t.reload();
    EXPECT_EQ(t.colourMap(), (ColourMap { 4, 0.0, 100.0 }));
    // The gradient sits in the input's modifier chain, yet the colour input still reports the
    // channel at its source.
    EXPECT_EQ(t.colourInput().get(), static_cast<Channel*>(&input));
    // Preset 0 takes the map away and clears the direct flag with it. The input remains, so the
    // mode becomes alarm and not normal.
    t.setColourMap({ 0, 0.0, 100.0 });
    EXPECT_EQ(t.item()->getValueT<std::uint8_t>(VID_BOOL, 9), 0);
    EXPECT_EQ(t.textColourMode(), TextColourMode::Alarm);
    EXPECT_EQ(t.colourInput().get(), static_cast<Channel*>(&input));
}

// A gradient whose stored values are empty is still a gradient: it reads as preset 1 over 0..100,
// not as no map at all.
TEST_F(TextGauge, AColourGradientWithoutItsValuesReadsAsTheFirstPreset)
{
    SetupChannel& input = p.output("Drive");
    setDirectColour(true);
    auto gauge = text();
    TestText& t = *gauge;
    {
        SetupUndoScope macro(p.setup(), vork::String("direct"));
        t.item()->setReference(TextBaseGauge::colourInputKey, input.item().get());
        t.item()->insertValueT<std::uint8_t>(VID_BOOL, 1);
    }
    // Chosen to differ from the defaults in preset, minimum and maximum, so that a value surviving
    // from before would show.
    t.setColourMap({ 4, 10.0, 50.0 });
    SetupItemPtr gradient = InputModifierChain(t.item(), TextBaseGauge::colourInputKey).findColourGradient();
    ASSERT_TRUE(gradient);
    {
        SetupUndoScope macro(p.setup(), vork::String("bare gradient"));
        // Leaves the three values present but without bytes, which is a different state from
        // deleting them.
        for (std::uint16_t vid : { VID_COLOUR_GRADIENT, VID_MIN, VID_MAX })
            gradient->insertBytes(vid, {});
    }
    // The gauge keeps its own copy of the map, so it has to load again to see the emptied values.
    t.reload();
    EXPECT_EQ(t.colourMap(), (ColourMap { 1, 0.0, 100.0 }));
}

TEST_F(TextGauge, ADisplayWithoutDirectColourReadsNoColourMap)
{
    SetupChannel& input = p.output("Drive");
    setDirectColour(true);
    auto gauge = text();
    {
        SetupUndoScope macro(p.setup(), vork::String("direct"));
        gauge->item()->setReference(TextBaseGauge::colourInputKey, input.item().get());
        gauge->item()->insertValueT<std::uint8_t>(VID_BOOL, 1);
    }
    gauge->setColourMap({ 4, 10.0, 50.0 });
    ASSERT_TRUE(InputModifierChain(gauge->item(), TextBaseGauge::colourInputKey).findColourGradient());
    setDirectColour(false);
    // A second gauge on the same item starts without a copy of the map, so what it reports comes
    // from the item and the display flag.
    auto other = std::make_shared<TestText>(p.model(), gauge->item());
    other->reload();
    EXPECT_EQ(other->colourMap().preset, 0) << "the stored map is for a display that can show it";
    // Reading the item while direct colour was off did not remove the stored gradient: once the
    // flag is back, a reload brings the map out whole.
    setDirectColour(true);
    other->reload();
    EXPECT_EQ(other->colourMap(), (ColourMap { 4, 10.0, 50.0 }));
}

// A text that moves with its words keeps the point its justification names: here the new text
// measures nothing (no fonts without a display) inside the 40 wide box.
TEST_F(TextGauge, ATextThatMovesWithItsWordsKeepsItsJustifiedEdge)
{
    struct Case
    {
        const char* name;
        GaugeJustify justify;
        int moved;
    };
    // The box shrinks from 40 to a measured width of 0. The left edge stays put, the centre moves
    // by 40 / 2 = 20 and the right edge by the full 40.
    const Case cases[] = {
        { "left edge", GaugeJustify::Left, 0 },
        { "centre", GaugeJustify::Centre, 20 },
        { "right edge", GaugeJustify::Right, 40 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = text();
        // Set before the justification, because it decides whether x is the anchor or the left
        // edge.
        t->movesWithText = true;
        t->setJustify(c.justify);
        // Taken after setJustify, so the difference measures the change of text and nothing else.
        const int before = t->x;
        t->setText(vork::String("Gear"));
        EXPECT_EQ(t->x - before, c.moved);
        EXPECT_EQ(t->item()->getValueT<std::uint16_t>(VID_POSX, 0), t->x) << "the new place is stored";
    }
}

TEST_F(TextGauge, NewTextIsShownAndStored)
{
    auto t = text();
    const std::string before = U(t->text());
    // The new text has to differ from the starting one, otherwise the checks below would pass
    // without any change.
    ASSERT_NE(before, "Hello");
    {
        SetupUndoScope macro(p.setup(), vork::String("text"));
        t->setText(vork::String("Hello"));
    }
    EXPECT_EQ(U(t->text()), "Hello");
    EXPECT_EQ(U(t->item()->getString(VID_VARSTR)), "Hello");
    {
        SetupUndoScope macro(p.setup(), vork::String("longer"));
        // A longer text over a shorter one checks that the stored value grows with it and is not
        // cut to the previous length.
        t->setText(vork::String("Hello there"));
    }
    EXPECT_EQ(U(t->item()->getString(VID_VARSTR)), "Hello there");
    EXPECT_EQ(U(t->text()), "Hello there");
}

TEST_F(TextGauge, EmptyTextHasNoExtent)
{
    auto t = text();
    SetupUndoScope macro(p.setup(), vork::String("text"));
    t->setText(vork::String(""));
    EXPECT_EQ(t->textExtent(), (GaugeSize { 0, 0 }));
    // The extent is asked for again in a vertical direction, since text drawn character by
    // character could add up a line height; with no characters it must still be 0 by 0.
    t->setDirection(GaugeDirection::Up);
    EXPECT_EQ(t->textExtent(), (GaugeSize { 0, 0 }));
    EXPECT_EQ(U(t->item()->getString(VID_VARSTR)), "");
}

/// Records the texts drawn and where; each character 7 wide, lines 10 high.
class TextRecorder final : public GaugeRenderer
{
public:
    // The calls that draw no text leave no trace, so a test sees the strings in the order drawn
    // and the last colour set, nothing more.
    void beginDraw(wxBitmap&, const GaugeRect&) override {}
    void beginDrawUnclipped(wxBitmap&) override {}
    void endDraw() override {}
    GaugeSize surfaceSize() override { return { 320, 240 }; }
    void setPen(const GaugeColour&, double) override {}
    void setBrush(const GaugeColour&) override {}
    // Text colour reaches a renderer together with the font, so this is where a test can see which
    // colour a gauge draws with.
    void setFont(const GaugeFont& font, const GaugeColour& colour) override
    {
        font_ = font;
        colour_ = colour;
    }
    GaugeFont font() const override { return font_; }
    void clear() override {}
    void fillRect(const GaugeRect&) override {}
    void drawRect(const GaugeRect&) override {}
    void fillPolygon(const GaugePoint*, int) override {}
    void drawPolygon(const GaugePoint*, int) override {}
    void drawPolyline(const GaugePoint*, int) override {}
    void fillDrawPolygon(const GaugePoint*, int) override {}
    void drawLine(GaugePoint, GaugePoint) override {}
    void drawBitmap(const wxBitmap&, GaugePoint) override {}
    void drawText(const vork::String& text, GaugePoint at) override
    {
        // Text and place go into one string such as "AbC@0,0", so a single comparison covers
        // content, position and order.
        drawn.push_back(U(text) + "@" + std::to_string(at.x) + "," + std::to_string(at.y));
    }
    void fillDrawEllipse(const GaugeRect&) override {}
    void drawArc(GaugePoint, GaugePoint, GaugePoint) override {}
    void fillDrawRect(const GaugeRect&) override {}
    void gradientFill(const GaugeRect&, const GaugeColour&, const GaugeColour&, GradientDirection) override {}
    GaugeSize textExtent(const vork::String& text) override
    {
        // Fixed sizes make the expected positions independent of installed fonts. The cast is
        // needed because narrowing an int to 16 bits inside braces is not allowed.
        return { static_cast<std::int16_t>(7 * text.length()), 10 };
    }
    int textHeight() override { return 10; }

    std::vector<std::string> drawn;
    GaugeFont font_;
    GaugeColour colour_ {};
};

TEST_F(TextGauge, EachDirectionDrawsTheCharactersInItsOrder)
{
    auto t = text();
    {
        SetupUndoScope macro(p.setup(), vork::String("text"));
        t->setText(vork::String("AbC"));
    }
    t->setTextColour(GaugeColour { 1, 2, 3, 255 });
    // Builds the same form as the recorder; the two have to be changed together.
    auto at = [](const char* c, int x, int y) { return std::string(c) + "@" + std::to_string(x) + "," + std::to_string(y); };
    for (GaugeDirection direction : { GaugeDirection::Right, GaugeDirection::Left, GaugeDirection::Up, GaugeDirection::Down }) {
        SCOPED_TRACE(static_cast<int>(direction));
        t->setDirection(direction);
        ASSERT_EQ(t->direction(), direction);
        // Read after setDirection, because the expected places count back from the far edge of the
        // box as it is in that direction.
        const int w = t->width.value;
        const int h = t->height.value;
        std::vector<std::string> expected;
        // Right draws the whole string in one call. The others draw one character at a time: left
        // starts at the right edge and steps back 7, up starts at the bottom and steps back 10,
        // down starts at the top and steps on 10. The places are relative to the gauge's own box,
        // so its position of 100, 20 on the page does not appear.
        switch (direction) {
        case GaugeDirection::Right: expected = { at("AbC", 0, 0) }; break;
        case GaugeDirection::Left: expected = { at("A", w - 7, 0), at("b", w - 14, 0), at("C", w - 21, 0) }; break;
        case GaugeDirection::Up: expected = { at("A", 0, h - 10), at("b", 0, h - 20), at("C", 0, h - 30) }; break;
        default: expected = { at("A", 0, 0), at("b", 0, 10), at("C", 0, 20) }; break;
        }
        // Made anew for each direction, so texts recorded for the previous one are not compared
        // again.
        TextRecorder recorder;
        t->draw(recorder);
        EXPECT_EQ(recorder.drawn, expected);
        EXPECT_EQ(recorder.colour_, (GaugeColour { 1, 2, 3, 255 }));
    }
}

TEST_F(TextGauge, TextAndBackgroundColoursAreStoredAsRedGreenBlueOnceEach)
{
    struct Case
    {
        const char* name;
        std::uint16_t vid;
        // Pointers to members let one loop run the same checks on both colours. The setters take
        // the colour by reference, and the matching getter may be null.
        void (TextBaseGauge::*set)(const GaugeColour&);
        const GaugeColour& (TextBaseGauge::*get)() const; // null: the gauge type reads the value itself
    };
    const Case cases[] = {
        { "text", VID_TEXT_RGB, &TextBaseGauge::setTextColour, &TextBaseGauge::textColour },
        { "background", VID_BK_RGB, &TextBaseGauge::setBackgroundColour, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = text();
        TextBaseGauge& gauge = *t;
        const int steps = p.history().commandCount();
        (gauge.*c.set)(GaugeColour { 10, 20, 30, 255 });
        EXPECT_EQ(p.history().commandCount(), steps + 1);
        // Red 10 is 0x0A in the low byte, green 20 is 0x14 and blue 30 is 0x1E. The alpha is not
        // part of the number.
        EXPECT_EQ(t->item()->getValueT<std::uint32_t>(c.vid, 0), 0x001E140Au);
        (gauge.*c.set)(GaugeColour { 10, 20, 30, 255 });
        EXPECT_EQ(p.history().commandCount(), steps + 1) << "the same colour again records nothing";
        (gauge.*c.set)(GaugeColour { 200, 0, 7, 255 });
        EXPECT_EQ(p.history().commandCount(), steps + 2);
        // Red 200 is 0xC8, green 0 and blue 7. The zero in the middle would show a swapped byte.
        EXPECT_EQ(t->item()->getValueT<std::uint32_t>(c.vid, 0), 0x000700C8u);
        if (c.get) {
            // The reload makes the getter answer from the item and not from the copy left by the
            // setter; the alpha comes back as 255.
            t->reload();
            EXPECT_EQ((gauge.*c.get)(), (GaugeColour { 200, 0, 7, 255 })) << "read back as stored";
        }
    }
}

TEST_F(TextGauge, AlarmFlashAndAlarmColourAreStoredOnceEach)
{
    auto t = text();
    EXPECT_FALSE(t->alarmFlash());
    EXPECT_EQ(t->alarmColour(), (GaugeColour { 0, 255, 0, 255 })) << "green before any is stored";
    // Raised together with each expected write, so every check states whether exactly one step or
    // none was added since the last.
    int steps = p.history().commandCount();
    // The flash already reads as off, but nothing is stored. The setter has to look at whether a
    // value exists, not just at what the getter returns, or this explicit choice would be lost.
    t->setAlarmFlash(false);
    EXPECT_EQ(t->item()->getValueT<std::uint8_t>(VID_FLASH_ALL, 9), 0) << "off is written when nothing was stored";
    EXPECT_EQ(p.history().commandCount(), ++steps);
    t->setAlarmFlash(false);
    EXPECT_EQ(p.history().commandCount(), steps);
    t->setAlarmFlash(true);
    EXPECT_TRUE(t->alarmFlash());
    EXPECT_EQ(t->item()->getValueT<std::uint8_t>(VID_FLASH_ALL, 9), 1);
    EXPECT_EQ(p.history().commandCount(), ++steps);
    t->setAlarmFlash(true);
    EXPECT_EQ(p.history().commandCount(), steps);

    ASSERT_FALSE(t->item()->hasValue(VID_WARNING_RGB));
    t->setAlarmColour(GaugeColour { 0, 255, 0, 255 });
    EXPECT_EQ(t->item()->getValueT<std::uint32_t>(VID_WARNING_RGB, 0), 0x0000FF00u)
        << "the default colour is written when none was stored";
    EXPECT_EQ(p.history().commandCount(), ++steps);
    // The alpha given is 0 and the colour reads back with 255, since alpha is not kept. The next
    // call with 255 is therefore no change.
    t->setAlarmColour(GaugeColour { 1, 2, 3, 0 });
    EXPECT_EQ(t->alarmColour(), (GaugeColour { 1, 2, 3, 255 }));
    EXPECT_EQ(p.history().commandCount(), ++steps);
    t->setAlarmColour(GaugeColour { 1, 2, 3, 255 });
    EXPECT_EQ(p.history().commandCount(), steps) << "the same colour, whatever its alpha";
}

// A gauge may exist without an item. Its setters then do nothing instead of failing, and the
// getters return what an empty item would give: flash off, green, limit 0 and normal modes.
TEST_F(TextGauge, WithoutAnItemTheColourSettingsReadTheirDefaultsAndWriteNothing)
{
    TestText loose(p.model(), SetupItemPtr());
    const int steps = p.history().commandCount();
    loose.setAlarmFlash(true);
    loose.setAlarmColour(GaugeColour { 1, 2, 3, 255 });
    loose.setAlarmLimit(5.0);
    loose.setTextColourMode(TextColourMode::Alarm);
    loose.setValueColourMode(ValueColourMode::Alarm);
    EXPECT_FALSE(loose.alarmFlash());
    EXPECT_EQ(loose.alarmColour(), (GaugeColour { 0, 255, 0, 255 }));
    EXPECT_DOUBLE_EQ(loose.alarmLimit(), 0.0);
    EXPECT_EQ(loose.textColourMode(), TextColourMode::Normal);
    EXPECT_EQ(loose.valueColourMode(), ValueColourMode::Normal);
    EXPECT_EQ(p.history().commandCount(), steps);
}

TEST_F(TextGauge, DirectModeMarksTheItemAndTakesAColourInput)
{
    UnifiedChannelModel& channels = p.setup().channelModel();
    // Gives the gauge a channel to take as its colour input when the mode changes; the gauge
    // itself starts with none.
    channels.loadFlat();
    ASSERT_NE(channels.addChannelNamed(4, vork::String("Drive")), nullptr);
    setDirectColour(true);
    auto t = text();
    // Shows that the flag checked below was written by the change of mode and was not there from
    // creation.
    ASSERT_FALSE(t->item()->hasValue(VID_BOOL));
    t->setTextColourMode(TextColourMode::Direct);
    EXPECT_EQ(t->item()->getValueT<std::uint8_t>(VID_BOOL, 9), 1);
    EXPECT_TRUE(t->isDirectColour());
    EXPECT_EQ(t->textColourMode(), TextColourMode::Direct);
    EXPECT_NE(t->colourInput().get(), nullptr);
    setDirectColour(false);
}

} // namespace

// A gauge built on an alarm item normally writes a missing warning colour. While an undo is
// running it must not: a write of its own would add a step to the history in the middle of moving
// through it.
TEST_F(TextGauge, UndoBringsBackAnAlarmGaugeAsRecordedWithoutRepairingIt)
{
    SetupChannel& alarm = p.output("Oil");
    SetupItemPtr item;
    {
        SetupUndoScope macro(p.setup(), vork::String("Add item"));
        // The item goes straight into the gauge list, with no gauge object made by the test. The
        // page model builds one when the step ends, as the child count below shows.
        item = p.model().gaugeList()->insert(-1);
        item->insertValueT<std::uint16_t>(VID_GAUGE, gauge_code::value);
        item->insertUtf16(VID_NAME, vork::String("Oil value"));
        item->setReference(TextBaseGauge::colourInputKey, alarm.item().get());
        // Flag 0 together with the colour input makes this an alarm gauge and not a direct one.
        item->insertValueT<std::uint8_t>(VID_BOOL, 0);
    }
    ASSERT_EQ(p.root().childCount(), 1);
    ASSERT_TRUE(item->hasValue(VID_WARNING_RGB)) << "a new alarm gauge gets its colour";
    {
        // as a page stored without one
        SetupUndoScope macro(p.setup(), vork::String("drop the colour"));
        // Taken away in a step of its own, so the state that the later undo restores is the one
        // without a colour.
        item->deleteValue(VID_WARNING_RGB);
    }
    {
        SetupUndoScope macro(p.setup(), vork::String("clear"));
        p.model().clear();
    }
    // Counted after the clear. Undo moves the position back by one and leaves the count alone, so
    // either check fails if the rebuilt gauge records something.
    const int steps = p.history().commandCount();
    p.history().undo();
    ASSERT_EQ(p.root().childCount(), 1);
    // Fetched from the page again, since the clear removed the earlier gauge and the undo made a
    // new one.
    Gauge* back = p.root().child(0);
    EXPECT_FALSE(back->item()->hasValue(VID_WARNING_RGB)) << "the gauge made during the undo repairs nothing";
    EXPECT_EQ(p.history().commandCount(), steps);
    EXPECT_EQ(p.history().position(), steps - 1) << "the clear can be redone";
    EXPECT_EQ(p.lastUndoText(), "clear") << "no step is added";
}
