// The gauge types of a page.
#include "trelliq/gauges/gauge_types.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "trelliq/gauges/gauge_background.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/gauges/gauge_renderer.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/display_format.h"
#include "trelliq/setup/setup_check_model.h"
#include "vork/base/format.h"

namespace {

// Implements the bars, the text gauges and the gauges built on PlainGauge, with gaugeTypeMaker()
// leading from a type code to the function that creates one. A new text or plain gauge takes its
// defaults in add() and writes them to its setup item, load() reads them back, buildProperties()
// offers them for editing and draw() paints the editor's picture. Plain gauges keep their colours
// in fields beside the item but read their numbers from the item when needed, which is why add()
// runs addDefaults() before updateLayout().
std::int16_t narrow(std::int32_t v)
{
    // Clamping holds an oversized value at the nearest limit instead of letting it wrap: 40000
    // becomes 32767, where a bare cast would give -25536.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767));
}

/// The stored width of a value id as the store gives it: 1, 2, 4 or 8 (a double); 0 for others.
std::uint32_t widthOf(Gauge& gauge, std::uint16_t vid)
{
    return gauge.item() ? gauge.item()->vidSize(vid, 0) : 0;
}

using EnumProperty = GaugePropertyT<GaugeEnumValue>;

} // namespace

// --- bars

namespace {

// What differs between the bar types apart from their drawing: the end of the class key, the stem
// of the icon file names and the size of a new gauge. The pointers refer to string literals, so
// nothing has to free them.
struct BarNames
{
    const char* key;
    const char* icon;
    GaugeSize size;
};

// The bar tacho has no case of its own: it takes the default, as would a code not listed here. For
// vtBar the class key becomes gaugeClass/VTBar and the vector icon gauge-bar-vt.svg.
BarNames barNames(std::uint16_t code)
{
    switch (code) {
    case gauge_code::vtBar: return { "VTBar", "gauge-bar-vt", { 24, 100 } };
    case gauge_code::htBar: return { "HTBar", "gauge-bar-ht", { 100, 24 } };
    case gauge_code::vsBar: return { "VSBar", "gauge-bar-vs", { 24, 100 } };
    case gauge_code::hsBar: return { "HSBar", "gauge-bar-hs", { 100, 24 } };
    default: return { "BarTacho", "gauge-bar-tacho", { 160, 60 } };
    }
}

} // namespace

BarGauge::BarGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code)
    : BarBaseGauge(model, std::move(item), code)
{
}

vork::String BarGauge::classKey() const
{
    return vork::String("gaugeClass/") + barNames(typeCode()).key;
}

// The suffix goes in between stem and extension exactly as given, so it has to bring its own
// separator: "-x" on vsBar gives gauge-bar-vs-x.png.
vork::String BarGauge::icon(const vork::String& suffix) const
{
    return vork::String(barNames(typeCode()).icon) + suffix + ".png";
}

vork::String BarGauge::svgIcon() const
{
    return vork::String(barNames(typeCode()).icon) + ".svg";
}

GaugeSize BarGauge::defaultSize() const
{
    return barNames(typeCode()).size;
}

void BarGauge::load()
{
    BarBaseGauge::load();
    // Stored as a byte in which any nonzero value means on; an item without the value reads as
    // off. With no item the field keeps what it had.
    if (const SetupItemPtr& it = item())
        squareMode_.assign(it->getValueT<std::uint8_t>(VID_SQUARE_TACHO, 0) != 0);
}

// Extends the base class's list. The properties get a getter and a setter rather than a value, so
// an edit takes the same path as a direct call of setSeparators() or setSquareMode().
void BarGauge::buildProperties(MultiProperties& properties)
{
    BarBaseGauge::buildProperties(properties);
    addPreviewValueProperty(properties);
    using Flag = GaugePropertyT<bool>;
    properties.add(std::make_shared<Flag>(info("gauge/separatorsBetweenBars"), GaugePropertyKind::Flag,
        properties.setup(), this, [this] { return separators(); }, [this](const bool& on) { setSeparators(on); }));
    // The two triangular bars are left out; the even bars and the bar tacho get the square mode.
    if (typeCode() != gauge_code::vtBar && typeCode() != gauge_code::htBar)
        properties.add(std::make_shared<Flag>(info("gauge/squareMode"), GaugePropertyKind::Flag, properties.setup(),
            this, [this] { return squareMode(); }, [this](const bool& on) { setSquareMode(on); }));
}

namespace {

/// The rectangle between two corners, both inside it.
GaugeRect between(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // Both corners belong to the rectangle, hence the + 1: x from 10 to 19 is 10 wide, and equal
    // corners give one pixel. The corners may come in either order, which drawTacho() relies on
    // when it passes the bottom one first.
    return { std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1 };
}

} // namespace

// The bar tacho as the display draws it: segments that widen from left to right, their bottoms
// rising along a curve (flat in square mode), a tick under every segment, and the segments up to
// the preview value lit (none without one).
void BarGauge::drawTacho(GaugeRenderer& renderer)
{
    const std::int32_t w = width.value;
    const std::int32_t h = height.value;
    const double range = endValue() - startValue();
    const double step = graticuleSize() > 0.0 ? graticuleSize() : 1.0;
    // The number of segments, kept as a real number: 0 to 8000 in steps of 500 gives 16. An empty
    // or reversed range counts as 1 and so ends in the plain rectangle below.
    double c = range > 0.0 ? range / step : 1.0;
    // Large counts are halved until at most 100 remain: 160 becomes 80, and 250 becomes 62.5. The
    // curve is computed from the fractional c, while n counts the whole segments drawn.
    while (c > 100)
        c *= 0.5;
    const int n = static_cast<int>(c);
    // With fewer than two segments nothing can widen, and c - 1, a divisor in g and k, could be
    // zero. A framed rectangle is drawn instead.
    if (n < 2) {
        renderer.setPen(lineColour(), 1.0);
        renderer.setBrush(backgroundColour());
        renderer.fillDrawRect({ 0, 0, w, h });
        return;
    }
    const bool square = squareMode();
    // The unit by which segments widen, chosen so that the edges end at the full width: for a
    // whole c, segX at i = c is 1.5 * c * (c - 1) * g, which is w. With w = 160 and c = 16, g is
    // about 0.44, the first segment about 6.7 pixels wide and the last about 13.3, twice as much.
    const double g = 2.0 * w / (3.0 * c * (c - 1));
    // The unit of the rising curve. At i = 0 the term taken off the rise is 0.5 * c * (c - 1) * k
    // = 3h/5, so the rise starts at 0 and reaches 3h/5 on the right. With h = 60 the bottom climbs
    // from y = 60 to y = 24.
    const double k = 6.0 * h / (5.0 * c * (c - 1));
    // The arrays describe edges, not segments, so they hold one entry more: segment i lies between
    // edges i and i + 1.
    std::vector<std::int32_t> segX(static_cast<std::size_t>(n) + 1);
    std::vector<std::int32_t> segBottom(segX.size());
    std::vector<std::int32_t> segHeight(segX.size());
    constexpr std::int32_t tick = 5; // with no label font the display's labels take no room
    for (int i = 0; i <= n; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        segX[at] = static_cast<std::int32_t>((i - 1) * (i * g) * 0.5 + (c - 1) * (i * g));
        // Square mode keeps the bottom level and leaves just the tick's room below it. Otherwise
        // the term taken off shrinks with the square of the distance from the right end, so the
        // bottom climbs fast at first and levels off.
        const std::int32_t rise = square ? tick : static_cast<std::int32_t>(3 * h / 5 - 0.5 * (c - i) * (c - i - 1) * k);
        segBottom[at] = h - rise;
        // Heights grow from 6h/25 to 10h/25: with h = 60 from 14 to 24 pixels, so the last
        // segment, whose bottom is at 24, just reaches the top of the gauge. In square mode each
        // segment runs from the top down to the tick's room.
        segHeight[at] = square ? h - tick : static_cast<std::int32_t>(std::lround(i / c * (4.0 * h / 25.0) + 6.0 * h / 25.0));
    }
    const auto segment = [&](int i, std::int32_t inset) {
        const std::size_t a = static_cast<std::size_t>(i);
        // A segment takes its bottom from its left edge and its top from its right edge.
        // Neighbours share the column of the edge between them, and the inset narrows the sides
        // only, not top and bottom.
        return between(segX[a] + inset, segBottom[a] - 1, segX[a + 1] - inset, segBottom[a + 1] - segHeight[a + 1] + 1);
    };
    // the empty tacho
    renderer.setBrush(backgroundColour());
    // Without separators the fill is drawn with a pen of its own colour, and the outlines follow
    // in a separate pass.
    renderer.setPen(separators() ? lineColour() : backgroundColour(), 1.0);
    for (int i = 0; i < n; ++i)
        renderer.fillDrawRect(segment(i, 0));
    // This pass comes after all the fills because each fill covers the column it shares with its
    // neighbour. The transparent brush leaves the filled areas as they are.
    if (!separators()) {
        renderer.setPen(lineColour(), 1.0);
        renderer.setBrush(GaugeColour { 0, 0, 0, 0 });
        for (int i = 0; i < n; ++i)
            renderer.fillDrawRect(segment(i, 0));
    }
    renderer.setPen(lineColour(), 1.0);
    for (int i = 0; i <= n; ++i) {
        // A tick hangs from the bottom of the edge before its own, which on the rising curve is
        // the lower of the two. Edge 0 has none before it and uses its own.
        const std::int32_t yb = segBottom[static_cast<std::size_t>(i > 0 ? i - 1 : 0)];
        renderer.drawLine({ segX[static_cast<std::size_t>(i)], yb }, { segX[static_cast<std::size_t>(i)], yb + tick });
    }
    // lit up to the preview value; without one (0 is none) none lit, as the display shows it until
    // its first value
    const bool none = std::isnan(previewValue()) || previewValue() == 0.0;
    // A segment that is only partly reached stays dark: from start 0 in steps of 500, a value of
    // 3200 gives 6.4 and lights 6. Clamping gives none below the start and at most n above the
    // end.
    const int lit = none ? 0 : std::clamp(static_cast<int>((previewValue() - startValue()) / step), 0, n);
    renderer.setBrush(fillColour());
    for (int i = 0; i < lit; ++i) {
        // Without separators the inner lit segments fill their whole rectangle with a pen in the
        // fill colour, which covers the lines between them and makes one band. The first and last
        // are drawn in by a pixel so that the outline at either end stays visible. With separators
        // each lit segment is drawn in.
        const std::int32_t inset = separators() || i == 0 || i == n - 1 ? 1 : 0;
        renderer.setPen(separators() ? lineColour() : fillColour(), 1.0);
        renderer.fillDrawRect(segment(i, inset));
    }
}

// The bar tacho has its own routine. The other four share this one: a framed background, then
// cells of equal length, counted from the bottom of an upright bar or from the left of a level
// one.
void BarGauge::draw(GaugeRenderer& renderer)
{
    if (typeCode() == gauge_code::barTacho) {
        drawTacho(renderer);
        return;
    }
    const std::int32_t w = width.value;
    const std::int32_t h = height.value;
    renderer.setPen(lineColour(), 1.0);
    renderer.setBrush(backgroundColour());
    renderer.fillDrawRect({ 0, 0, w, h });
    const double range = endValue() - startValue();
    // Without a graticule size the whole range is one step and the bar a single cell. The last 1.0
    // keeps the divisor above zero when the range is empty or reversed.
    const double step = graticuleSize() > 0.0 ? graticuleSize() : (range > 0.0 ? range : 1.0);
    // Rounded to the nearest count: 0 to 100 in steps of 10 gives 10 cells, in steps of 30 it
    // gives 3. The lower limit of 1 also protects the divisions by segments in the loop.
    const int segments = std::clamp(static_cast<int>(std::lround(range / step)), 1, 100);
    // the editor shows the bar filled up to the preview value, or half way without one
    const double shown = std::isnan(previewValue()) || previewValue() == 0.0 ? startValue() + range / 2 : previewValue();
    // With a range of 0 to 100, steps of 10 and no preview value, shown is 50 and 5 of the 10
    // cells are lit.
    const int lit = std::clamp(static_cast<int>((shown - startValue()) / step), 0, segments);
    const bool triangular = typeCode() == gauge_code::vtBar || typeCode() == gauge_code::htBar;
    const bool upright = vertical();
    const std::int32_t length = upright ? h : w;
    const std::int32_t across = upright ? w : h;
    for (int i = 0; i < segments; ++i) {
        // Multiplying before dividing keeps rounding errors from adding up: 7 cells on 100 pixels
        // have their edges at 0, 14, 28, 42, 57, 71, 85 and 100. Each cell starts where the one
        // before ended, and the last ends exactly at the end of the bar.
        const std::int32_t from = length * i / segments;
        const std::int32_t to = length * (i + 1) / segments;
        // a triangular bar grows across the bar along its length
        std::int32_t thickness = across;
        // On a bar 24 pixels across with 10 cells the first cell is 2 thick and the last 24. The
        // minimum of 2 keeps the first cells visible on narrow bars.
        if (triangular)
            thickness = std::max<std::int32_t>(2, across * (i + 1) / segments);
        GaugeRect r = upright ? GaugeRect { 0, h - to, across, to - from } : GaugeRect { from, 0, to - from, across };
        // An upright triangle is centred on its axis, a level one stands on the bottom edge. Since
        // y grows downwards, h - to puts the first cell at the bottom. For an even bar the
        // thickness equals the full breadth, so the same formulas fit it.
        if (upright)
            r = { (across - thickness) / 2, h - to, thickness, to - from };
        else
            r = { from, across - thickness, to - from, thickness };
        renderer.setPen(lineColour(), separators() ? 1.0 : 0.0);
        renderer.setBrush(i < lit ? fillColour() : backgroundColour());
        renderer.fillDrawRect(r);
    }
}

// --- text gauges

TextTypeGauge::TextTypeGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code)
    : TextBaseGauge(model, std::move(item), code)
{
    movesWithText = code == gauge_code::text;
}

vork::String TextTypeGauge::classKey() const
{
    // Captions are the default here and in both icon methods, so a code without a case is named
    // like a caption.
    switch (typeCode()) {
    case gauge_code::value: return vork::String("gaugeClass/Value");
    case gauge_code::textInput: return vork::String("gaugeClass/ValueText");
    default: return vork::String("gaugeClass/Text");
    }
}

vork::String TextTypeGauge::icon(const vork::String& suffix) const
{
    switch (typeCode()) {
    case gauge_code::value: return vork::String("gauge-value") + suffix + ".png";
    case gauge_code::textInput: return vork::String("gauge-text-input") + suffix + ".png";
    default: return vork::String("gauge-text") + suffix + ".png";
    }
}

vork::String TextTypeGauge::svgIcon() const
{
    switch (typeCode()) {
    case gauge_code::value: return vork::String("gauge-value.svg");
    case gauge_code::textInput: return vork::String("gauge-text-input.svg");
    default: return vork::String("gauge-text.svg");
    }
}

// Takes just the corner from the rectangle; its width and height are not used.
void TextTypeGauge::setupPreview(const GaugeRect& rect)
{
    setPosition(rect.topLeft());
}

vork::String TextTypeGauge::inputName()
{
    return typeCode() == gauge_code::text ? vork::String() : inputChannelName();
}

// For value and text input gauges text_ is a cached copy of this result, so code that changes the
// format or the input has to assign it again, as setFormat(), setInput(), add() and load() do. For
// a caption text_ is itself the source and comes back unchanged.
vork::String TextTypeGauge::shownText()
{
    if (typeCode() == gauge_code::value) {
        // what the display shows before its input moves: the format's text of 0
        DisplayFormat shown(vork::toUtf8(format_), &setup());
        // Time formats and formats that do not parse skip this and show the format's sample text
        // instead.
        if (shown.isValid() && !shown.isTime())
            return shown.formatToString(0.0);
        const std::string sample = shown.sampleText();
        return vork::String::fromUtf8(sample.data(), sample.size());
    }
    if (typeCode() == gauge_code::textInput) {
        const vork::String input = inputChannelName();
        // The channel's name stands for the text it will deliver; without an input the class name
        // is shown in its place.
        return input.empty() ? classDisplayName() : input;
    }
    return text_;
}

// Checks first and changes afterwards: a format that does not parse throws PropertyError while
// format_, the item and the shown text are still the old ones. An unchanged text returns before a
// macro is opened or a change reported.
void TextTypeGauge::setFormat(const vork::String& text)
{
    if (text == format_)
        return;
    DisplayFormat parsed(vork::toUtf8(text), &setup());
    if (!parsed.isValid())
        throw PropertyError(vork::FormatArgs(vork::translate("Format String: %0"))
                                .arg(parsed.errorText().empty() ? vork::translate("Invalid format") : parsed.errorText())
                                .str());
    PropertyChangeMacro macro(*this);
    format_ = text;
    if (item())
        item()->insertUtf16(VID_FORMAT, format_);
    // The text must be renewed from the new format_ before the layout is updated, or the layout
    // would work with the old text.
    text_ = shownText();
    updateLayout();
    notifyChanged();
}

void TextTypeGauge::setInput(const vork::GuardedPtr<Channel>& channel)
{
    PropertyChangeMacro macro(*this);
    // Has to come before shownText(), which for a text input gauge reads the name of the channel
    // just set. A caption keeps its own text and layout.
    Gauge::setInput(channel);
    if (typeCode() != gauge_code::text) {
        text_ = shownText();
        updateLayout();
    }
}

// Places the gauge through the base class, then gives it the defaults of its type and stores them.
// Without an item it stops after the base class, and neither format_ nor text_ is set here.
void TextTypeGauge::add(const GaugeRect& rect)
{
    assignUniqueName(classDisplayName());
    TextBaseGauge::add(rect);
    const SetupItemPtr& it = item();
    if (!it)
        return;
    if (typeCode() == gauge_code::text) {
        text_ = vork::translate("Text");
        // The translated word itself is stored, so an added caption keeps it when the program's
        // language changes later.
        it->insertUtf16(VID_VARSTR, text_);
    } else {
        if (typeCode() == gauge_code::value) {
            // one padded integer digit and one decimal: 0 shows as "0.0"
            format_ = vork::String("##9.#");
            it->insertUtf16(VID_FORMAT, format_);
        }
        // stored, so that the display (which right-justifies a value without one) places it as here
        it->insertValueT<std::uint8_t>(VID_JUSTIFY, static_cast<std::uint8_t>(justify()));
        backgroundColour_.assign(pageColour(1));
        it->setColour(VID_BK_RGB, backgroundColour_.value);
        // Comes last because the text of a value gauge is made from the format_ set above.
        text_ = shownText();
    }
}

void TextTypeGauge::load()
{
    TextBaseGauge::load();
    const SetupItemPtr& it = item();
    if (!it)
        return;
    if (typeCode() == gauge_code::text) {
        // A caption without a stored string keeps the text_ it already has.
        if (it->hasValue(VID_VARSTR))
            text_ = it->getString(VID_VARSTR);
        return;
    }
    backgroundColour_.assign(readColour(VID_BK_RGB, backgroundColour_.defaultValue));
    // A missing format becomes an empty string, so nothing is left over from an earlier load. The
    // shown text of these types is not read from the item but worked out again from format and
    // input.
    format_ = it->hasValue(VID_FORMAT) ? it->getString(VID_FORMAT) : vork::String();
    text_ = shownText();
}

// The list depends on the type. Captions get their text and a direction; the other two get an
// input with its filter, a background colour and a justification; the format string belongs to the
// value gauge alone.
void TextTypeGauge::buildProperties(MultiProperties& properties)
{
    addNameProperty(properties);
    if (typeCode() != gauge_code::text) {
        using ChannelProperty = GaugePropertyT<vork::GuardedPtr<Channel>>;
        ChannelProperty::Policy channels;
        channels.setup = properties.setup();
        properties.add(std::make_shared<ChannelProperty>(info("gauge/input"), GaugePropertyKind::InputChannel,
            properties.setup(), this, [this] { return resolveInput(); },
            [this](const vork::GuardedPtr<Channel>& c) { setInput(c); }, channels));
        addInputFilterProperty(properties);
    }
    addPositionProperties(properties);
    if (typeCode() == gauge_code::text) {
        using Text = GaugePropertyT<vork::String>;
        properties.add(std::make_shared<Text>(info("gauge/caption"), GaugePropertyKind::Text, properties.setup(), this,
            [this] { return text_; }, [this](const vork::String& t) { setText(t); }));
    }
    if (typeCode() == gauge_code::value) {
        using Text = GaugePropertyT<vork::String>;
        // The setter is setFormat(), so entering a format that does not parse ends in its
        // PropertyError and the old format stays.
        properties.add(std::make_shared<Text>(info("gauge/formatString"), GaugePropertyKind::Text, properties.setup(),
            this, [this] { return format_; }, [this](const vork::String& t) { setFormat(t); }));
    }
    addFontProperty(properties);
    addTextColourProperty(properties);
    if (typeCode() != gauge_code::text) {
        addBackgroundColourProperty(properties);
        addJustifyProperty(properties);
    } else {
        addDirectionProperty(properties);
    }
    if (typeCode() == gauge_code::value)
        addTextColourModeProperties(properties);
    else
        addValueColourModeProperties(properties);
}

// --- plain gauges

PlainGauge::PlainGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code)
    : Gauge(model, std::move(item), code)
{
}

// Reads a number in whatever width the store keeps it, so callers need not know the type behind a
// value id. One byte is read as unsigned, two and four bytes as signed: a byte with all bits set
// gives 255, two such bytes give -1. The fallback covers a missing item, a missing value and a
// width that is none of these.
double PlainGauge::number(std::uint16_t vid, double fallback) const
{
    const SetupItemPtr& it = item();
    if (!it || !it->hasValue(vid))
        return fallback;
    switch (it->vidSize(vid, 0)) {
    case 1: return it->getValueT<std::uint8_t>(vid, 0);
    case 2: return it->getValueT<std::int16_t>(vid, 0);
    case 4: return it->getValueT<std::int32_t>(vid, 0);
    case 8: return it->getValueT<double>(vid, 0.0);
    default: return fallback;
    }
}

// The path for edits by the user: it skips a value that is already stored, wraps the write in a
// change macro and reports the change. Defaults of a new gauge go straight to storeNumber()
// instead.
void PlainGauge::setNumber(std::uint16_t vid, double value)
{
    const SetupItemPtr& it = item();
    // The hasValue() test matters for zero: a missing value reads as 0 here, so without the test a
    // first 0 would look like no change and would not be stored.
    if (!it || (it->hasValue(vid) && number(vid, 0.0) == value))
        return;
    {
        // The inner block ends the macro's life before notifyChanged() is called.
        PropertyChangeMacro macro(*this);
        storeNumber(vid, value);
    }
    notifyChanged();
}

// Writes without a macro and without reporting a change, which suits addDefaults(); setNumber()
// adds both around it.
void PlainGauge::storeNumber(std::uint16_t vid, double value)
{
    const SetupItemPtr& it = item();
    if (!it)
        return;
    // The value is fitted to the width the store gives for the id. A byte is clamped to 0 to 255
    // and loses its fraction, so 7.9 becomes 7; two bytes are rounded and clamped, so 70000
    // becomes 32767; eight bytes take the value as it is. Another width means the id does not hold
    // a number, a mistake in the calling code, hence the exception.
    switch (widthOf(*this, vid)) {
    case 1: it->insertValueT<std::uint8_t>(vid, static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0))); break;
    case 2: it->insertValueT<std::int16_t>(vid, narrow(static_cast<std::int32_t>(std::lround(value)))); break;
    case 4: it->insertValueT<std::int32_t>(vid, static_cast<std::int32_t>(std::lround(value))); break;
    case 8: it->insertValueT<double>(vid, value); break;
    default: throw vork::InternalException(vork::String("PlainGauge: value id without a number"));
    }
}

// Sets up a new gauge in fields and item alike. The geometry comes first because the defaults of
// some types are computed from width and height.
void PlainGauge::add(const GaugeRect& rect)
{
    setGeometry(rect);
    line_ = pageColour(2);
    background_ = pageColour(1);
    fill_ = pageColour(3);
    assignUniqueName(classDisplayName());
    writeCommon();
    if (const SetupItemPtr& it = item()) {
        it->insertValueT<std::uint16_t>(VID_POSX, static_cast<std::uint16_t>(x.value));
        it->insertValueT<std::uint16_t>(VID_POSY, static_cast<std::uint16_t>(y.value));
        it->setColour(VID_LINE_RGB, line_);
        it->setColour(VID_BK_RGB, background_);
        it->setColour(VID_FILL_RGB, fill_);
        writeSize();
    }
    // Called after the common colours are stored, so that a type can replace them, as the warning
    // lamp does with its fill. It must also precede updateLayout(), since the limiter's width
    // depends on the lamp count stored here.
    addDefaults();
    updateLayout();
}

// A colour the item lacks is taken from the page. Numbers are not loaded at all: number() fetches
// them from the item when they are asked for.
void PlainGauge::load()
{
    loadCommon();
    line_ = readColour(VID_LINE_RGB, pageColour(2));
    background_ = readColour(VID_BK_RGB, pageColour(1));
    fill_ = readColour(VID_FILL_RGB, pageColour(3));
}

void PlainGauge::checkSetup(SetupCheckModel& model)
{
    // Gauges that override hasInput() to return false, such as the shape, are not checked for a
    // channel.
    if (hasInput())
        checkInput(model);
}

// Lays down the common order: name, input, position, size. Types add their own properties through
// addTypeProperties() at the end and need not override this method.
void PlainGauge::buildProperties(MultiProperties& properties)
{
    addNameProperty(properties);
    if (hasInput()) {
        addChannelProperty(properties, "gauge/input", inputKey);
        addInputFilterProperty(properties);
    }
    addPositionProperties(properties);
    addSizeProperties(properties);
    addTypeProperties(properties);
}

// The property keeps a reference to the field, not a copy, so the field must be a member of this
// gauge and live as long as the property is used.
void PlainGauge::addColourProperty(MultiProperties& properties, const char* key, std::uint16_t vid, GaugeColour& field)
{
    using Colour = GaugePropertyT<GaugeColour>;
    properties.add(std::make_shared<Colour>(info(key), GaugePropertyKind::Colour, properties.setup(), this,
        [&field] { return field; }, [this, vid, &field](const GaugeColour& c) { setColour(vid, field, c); }));
}

void PlainGauge::addNumberProperty(MultiProperties& properties, const char* key, std::uint16_t vid, double fallback,
    std::function<void(double)> check)
{
    using Real = GaugePropertyT<double>;
    properties.add(std::make_shared<Real>(info(key), GaugePropertyKind::Real, properties.setup(), this,
        [this, vid, fallback] { return number(vid, fallback); },
        [this, vid, check](const double& v) {
            // The check runs before anything is stored and refuses a value by throwing, so the old
            // number stays. An empty check accepts whatever is entered.
            if (check)
                check(v);
            setNumber(vid, v);
            // Some numbers decide the size: raising a limiter from 8 to 10 lamps of 20 pixels
            // widens it from 160 to 200.
            updateLayout();
        }));
}

// A flag is kept as a number: any nonzero value reads as on, and writing stores 1 or 0. Unlike the
// number properties it does not update the layout.
void PlainGauge::addFlagProperty(MultiProperties& properties, const char* key, std::uint16_t vid, bool fallback)
{
    using Flag = GaugePropertyT<bool>;
    properties.add(std::make_shared<Flag>(info(key), GaugePropertyKind::Flag, properties.setup(), this,
        [this, vid, fallback] { return number(vid, fallback ? 1 : 0) != 0; },
        [this, vid](const bool& on) { setNumber(vid, on ? 1 : 0); }));
}

// The second part of each pair is the number that goes into the item, the first is its text. The
// order of the list therefore has no effect on what is stored.
void PlainGauge::addEnumProperty(MultiProperties& properties, const char* key, std::uint16_t vid, int fallback,
    const std::vector<std::pair<vork::String, int>>& names)
{
    EnumProperty::Policy policy;
    policy.names = names;
    properties.add(std::make_shared<EnumProperty>(info(key), GaugePropertyKind::Enum, properties.setup(), this,
        [this, vid, fallback] { return GaugeEnumValue { static_cast<int>(number(vid, fallback)) }; },
        [this, vid](const GaugeEnumValue& v) { setNumber(vid, v.value); }, policy));
}

void PlainGauge::addChannelProperty(MultiProperties& properties, const char* key, std::uint16_t referenceKey)
{
    using ChannelProperty = GaugePropertyT<vork::GuardedPtr<Channel>>;
    ChannelProperty::Policy channels;
    channels.setup = properties.setup();
    properties.add(std::make_shared<ChannelProperty>(info(key), GaugePropertyKind::InputChannel, properties.setup(),
        this, [this, referenceKey] { return resolveReference(referenceKey); },
        [this, referenceKey](const vork::GuardedPtr<Channel>& c) {
            // The gauge's main input goes through setInput(), further channels such as the cross
            // hair's Y through setReference(). The keys are compared when the channel is set,
            // using the inputKey valid at that time.
            if (referenceKey == inputKey)
                setInput(c);
            else
                setReference(referenceKey, c);
        },
        channels));
}

namespace {

void positive(double v, const char* what)
{
    // Written as a negation so that a NaN, for which each comparison is false, is refused as well.
    if (!(v > 0))
        throw PropertyError(vork::FormatArgs(vork::translate("%0 must be greater than zero.")).arg(vork::translate(what)).str());
}

/// A whole number from `least` to `most`: what the display takes of a count it stores in whole numbers.
void wholeFrom(double v, double least, double most, const char* what)
{
    // Comparing with the truncated value refuses fractions: from 1 to 65535, both 1 and 65535 pass
    // while 0 and 2.5 throw. The negation refuses NaN too.
    if (!(v >= least && v <= most && v == std::trunc(v)))
        throw PropertyError(vork::FormatArgs(vork::translate("%0 must be a whole number from %1 to %2."))
                                .arg(vork::translate(what))
                                .argNumber(static_cast<long>(least))
                                .argNumber(static_cast<long>(most))
                                .str());
}

/// A row of lamps that light one after the other above a start value.
class LimiterGauge final : public PlainGauge
{
public:
    LimiterGauge(GaugeModel& model, SetupItemPtr item)
        : PlainGauge(model, std::move(item), gauge_code::limiter)
    {
        // One number, sizeValue, describes the gauge: the side of a lamp. updateLayout() derives
        // width and height from it.
        singleSize = true;
    }

    vork::String classKey() const override { return vork::String("gaugeClass/Limiter"); }
    vork::String icon(const vork::String& suffix) const override { return "gauge-limiter" + suffix + ".png"; }
    vork::String svgIcon() const override { return vork::String("gauge-limiter.svg"); }
    /// Eight lamps of 20 pixels.
    GaugeSize defaultSize() const override { return { 160, 20 }; }

    // Read from the item at each call, so there is no cached count to keep in step. The clamp
    // keeps the result at 1 or more, which setWidth() needs for its division.
    int lamps() const { return std::clamp(static_cast<int>(number(VID_COUNT, 8)), 1, 64); }

    void setHeight(std::int16_t h) override
    {
        Gauge::setHeight(h);
        updateLayout();
    }
    // A width is turned into the side of one lamp, rounded down: 170 for 8 lamps gives 21, and the
    // layout then makes the gauge 168 wide.
    void setWidth(std::int16_t w) override { setHeight(narrow(w / lamps())); }
    void updateLayout() override
    {
        // The product is clamped, not wrapped: 64 lamps of 600 pixels would be 38400 wide and
        // become 32767.
        width.assign(narrow(lamps() * sizeValue.value));
        height.assign(sizeValue.value);
        storePosition();
    }

    void draw(GaugeRenderer& renderer) override
    {
        const std::int32_t s = sizeValue.value;
        const bool round = number(VID_BOOL, 1) != 0;
        for (int i = 0; i < lamps(); ++i) {
            renderer.setPen(line_, 1.0);
            // The editor shows the first half of the row lit, 4 of 8 lamps; a single lamp is shown
            // off.
            renderer.setBrush(i < lamps() / 2 ? fill_ : background_);
            // Each lamp stays one pixel inside its square, which leaves a gap of two between
            // neighbours. The lower limit of 1 keeps a tiny lamp from getting a zero or negative
            // size.
            const GaugeRect lamp { i * s + 1, 1, std::max(1, s - 2), std::max(1, s - 2) };
            if (round)
                renderer.fillDrawEllipse(lamp);
            else
                renderer.fillDrawRect(lamp);
        }
    }

protected:
    void addDefaults() override
    {
        storeNumber(VID_COUNT, 8);
        storeNumber(VID_LIMITER_START, 5000);
        storeNumber(VID_LIMITER_OFFSET, 250);
        storeNumber(VID_BOOL, 1);
    }
    void addTypeProperties(MultiProperties& properties) override
    {
        // Accepts the same limits that lamps() clamps to, so a value passed here is not cut down
        // silently when the row is drawn.
        addNumberProperty(properties, "gauge/Limiter/lightCount", VID_COUNT, 8, [](double v) {
            if (v < 1 || v > 64)
                throw PropertyError(vork::translate("The number of lights must be between 1 and 64."));
        });
        addFlagProperty(properties, "gauge/Limiter/circularLights", VID_BOOL, true);
        addNumberProperty(properties, "gauge/Limiter/start", VID_LIMITER_START, 5000);
        addNumberProperty(properties, "gauge/Limiter/increment", VID_LIMITER_OFFSET, 250,
            [](double v) { positive(v, "The increment"); });
        addColourProperty(properties, "gauge/lineColour", VID_LINE_RGB, line_);
        addColourProperty(properties, "gauge/offColour", VID_BK_RGB, background_);
        addColourProperty(properties, "gauge/onColour", VID_FILL_RGB, fill_);
    }
};

/// A picture of the setup's graphics, chosen by its input (a graphic selector) when it has one.
class BitmapGauge final : public PlainGauge
{
public:
    BitmapGauge(GaugeModel& model, SetupItemPtr item)
        : PlainGauge(model, std::move(item), gauge_code::bitmap)
    {
    }

    vork::String classKey() const override { return vork::String("gaugeClass/Image"); }
    vork::String icon(const vork::String& suffix) const override { return "gauge-image" + suffix + ".png"; }
    vork::String svgIcon() const override { return vork::String("gauge-image.svg"); }
    GaugeSize defaultSize() const override { return { 64, 48 }; }

    void draw(GaugeRenderer& renderer) override
    {
        const std::int32_t w = width.value;
        const std::int32_t h = height.value;
        renderer.setPen(line_, 1.0);
        renderer.setBrush(background_);
        renderer.fillDrawRect({ 0, 0, w, h });
        // a mountain and a sun stand for the picture
        const GaugePoint hill[] = { { 2, h - 2 }, { w / 3, h / 3 }, { w / 2, h * 2 / 3 }, { w * 3 / 4, h / 2 },
            { w - 2, h - 2 } };
        renderer.setBrush(fill_);
        renderer.fillDrawPolygon(hill, 5);
        // The sun's diameter is a fifth of the shorter side, at least 2, and it sits 3 pixels from
        // the top and right edges: in a gauge of 64 by 48 it is 9 wide and starts at x = 52.
        const std::int32_t sun = std::max(2, std::min(w, h) / 5);
        renderer.fillDrawEllipse({ w - sun - 3, 3, sun, sun });
    }

protected:
    void addTypeProperties(MultiProperties& properties) override
    {
        addColourProperty(properties, "gauge/backgroundColour", VID_BK_RGB, background_);
        addFlagProperty(properties, "gauge/transparent", VID_TRANSPARENT, false);
    }
};

/// A round scale of segments with its labels.
class RoundTachoGauge final : public PlainGauge
{
public:
    RoundTachoGauge(GaugeModel& model, SetupItemPtr item)
        : PlainGauge(model, std::move(item), gauge_code::roundTacho)
    {
        // The dial is always round, so sizeValue is its diameter and updateLayout() sets width and
        // height to it.
        singleSize = true;
    }

    vork::String classKey() const override { return vork::String("gaugeClass/RoundTacho"); }
    vork::String icon(const vork::String& suffix) const override { return "gauge-round-tacho" + suffix + ".png"; }
    vork::String svgIcon() const override { return vork::String("gauge-round-tacho.svg"); }
    GaugeSize defaultSize() const override { return { 120, 120 }; }

    void setHeight(std::int16_t h) override
    {
        Gauge::setHeight(h);
        updateLayout();
    }
    // Width and height are the same number, so one path through setHeight() serves both.
    void setWidth(std::int16_t w) override { setHeight(w); }
    void updateLayout() override
    {
        width.assign(sizeValue.value);
        height.assign(sizeValue.value);
        storePosition();
    }

    // The dial as the display draws it before its first value: face and ring, a tick per segment from
    // the lower right round three quarters of the circle, the labels in their colour and font, and
    // the needle's hub.
    void draw(GaugeRenderer& renderer) override
    {
        const std::int32_t d = sizeValue.value;
        const std::int32_t c = d / 2;
        renderer.setPen(line_, 1.0);
        renderer.setBrush(background_);
        renderer.fillDrawEllipse({ 0, 0, d, d });
        const double minimum = number(VID_MIN, 0);
        const double maximum = number(VID_MAX, 8000);
        const double step = number(VID_GRATICULE_SIZE, 500);
        // the display ignores a label frequency of 0: it keeps its own, a label at every tick
        const double divisor = number(VID_DIVISOR, 1000);
        const int storedEvery = static_cast<int>(number(VID_GRTCL_LABEL_FREQ, 2));
        const int every = storedEvery == 0 ? 1 : storedEvery;
        // Angles in radians, about 315 degrees for the first tick and 270 degrees for the sweep.
        constexpr double firstTick = 5.497625, sweep = 4.71225;
        // each point truncated as the display places it
        const auto at = [&](double a, double radius) {
            // The angle 0 points straight down and growing angles run clockwise. At 315 degrees
            // the sine is negative and the cosine positive, which puts the first tick at the lower
            // right; from there the scale passes the bottom, the left and the top and ends at the
            // upper right.
            return GaugePoint { static_cast<std::int32_t>(c - radius * std::sin(a)),
                static_cast<std::int32_t>(c + radius * std::cos(a)) };
        };
        // A step of zero or less gives no ticks, which avoids the division; an end at or below the
        // start gives none either. The defaults make (8000 - 0) / 500 = 16.
        const double ticks = step > 0 ? (maximum - minimum) / step : 0.0;
        if (ticks > 0) {
            // The limit of 1000 bounds the loops for a very small step. The loop includes both
            // ends, so 16 segments have 17 ticks.
            const int count = static_cast<int>(std::min(ticks, 1000.0));
            for (int i = 0; i <= count; ++i) {
                // Spacing comes from the fractional ticks, not from count: with 16.5 segments the
                // last tick stands at 16 / 16.5 of the sweep and the rest stays open.
                const double a = i * sweep / ticks + firstTick;
                renderer.drawLine(at(a, 9.0 * d / 20.0), at(a, (d - 2) * 0.5));
            }
            // A negative frequency draws no labels; stepping by it would never reach the end of
            // the loop.
            if (every > 0) {
                // The font is set before the labels are placed because textHeight() below is used
                // to centre them vertically. Without a font of its own the gauge keeps the
                // renderer's.
                renderer.setFont(labelFont_.isEmpty() ? renderer.font() : labelFont_, labelColour_);
                for (int g = 0; g <= count; g += every) {
                    const double a = g * sweep / ticks + firstTick;
                    // The value at the tick, scaled and then rounded to a whole number. With the
                    // defaults, tick 2 gives (2 * 500 + 0) / 1000 = 1, so the labels run from 0 to
                    // 8. A divisor of 0 counts as 1.
                    const double v = (g * step + minimum) / (divisor != 0 ? divisor : 1.0);
                    const std::string label = std::to_string(static_cast<long long>(std::lround(v)));
                    // from the exact middle of the dial
                    const double middle = d * 0.5;
                    renderer.drawText(vork::String::fromUtf8(label.data(), label.size()),
                        { static_cast<std::int32_t>(middle - 0.4 * d * std::sin(a) - 4),
                            static_cast<std::int32_t>(middle + 0.4 * d * std::cos(a) - renderer.textHeight() / 2) });
                }
            }
        }
        // the needle rests where the display's does until a value comes: it has none yet, only its
        // hub at the pivot
        const int needle = d / 30;
        renderer.setPen(fill_, 1.0);
        renderer.setBrush(fill_);
        // The odd size 2 * hub + 1 puts the pivot on the hub's middle pixel. A dial of 120 has
        // needle = 4 and hub = 7, so the disc is 15 pixels across.
        const std::int32_t hub = needle + 3;
        renderer.fillDrawEllipse({ c - hub, c - hub, 2 * hub + 1, 2 * hub + 1 });
    }

protected:
    void load() override
    {
        PlainGauge::load();
        labelColour_ = readColour(VID_TEXT_RGB, pageColour(4));
        // Cleared first, so that a gauge without an item does not keep the font of an earlier
        // load.
        labelFont_ = GaugeFont();
        if (const SetupItemPtr& it = item()) {
            const FontChoice font = it->getFont();
            labelFont_ = GaugeFont { font.face, font.pointSize, font.style };
        }
    }

    void addDefaults() override
    {
        storeNumber(VID_MIN, 0);
        storeNumber(VID_MAX, 8000);
        storeNumber(VID_GRATICULE_SIZE, 500);
        storeNumber(VID_GRTCL_LABEL_FREQ, 2);
        storeNumber(VID_DIVISOR, 1000);
        // the labels' colour and font, which the display needs to draw them
        labelColour_ = pageColour(4);
        const FontChoice font = pageFont();
        labelFont_ = GaugeFont { font.face, font.pointSize, font.style };
        if (const SetupItemPtr& it = item()) {
            it->setColour(VID_TEXT_RGB, labelColour_);
            // An empty page font is not written; draw() then falls back to the renderer's font.
            if (!labelFont_.isEmpty())
                it->setFont(font);
        }
    }
    void addTypeProperties(MultiProperties& properties) override
    {
        addNumberProperty(properties, "gauge/startValue", VID_MIN, 0);
        addNumberProperty(properties, "gauge/endValue", VID_MAX, 8000);
        // Zero is refused because draw() would show neither ticks nor labels for it.
        addNumberProperty(properties, "gauge/segmentSize", VID_GRATICULE_SIZE, 500,
            [](double v) { positive(v, "The graticule size"); });
        addNumberProperty(properties, "gauge/labelFrequency", VID_GRTCL_LABEL_FREQ, 2,
            [](double v) { wholeFrom(v, 1, 65535, "The label frequency"); });
        addNumberProperty(properties, "gauge/labelDivisor", VID_DIVISOR, 1000,
            [](double v) { wholeFrom(v, 1, 2147483647, "The label divisor"); });
        addColourProperty(properties, "gauge/lineColour", VID_LINE_RGB, line_);
        addColourProperty(properties, "gauge/backgroundColour", VID_BK_RGB, background_);
        addColourProperty(properties, "gauge/fillColour", VID_FILL_RGB, fill_);
        addColourProperty(properties, "gauge/labelColour", VID_TEXT_RGB, labelColour_);
        using Font = GaugePropertyT<GaugeFont>;
        properties.add(std::make_shared<Font>(info("gauge/labelFont"), GaugePropertyKind::Font, properties.setup(), this,
            [this] { return labelFont_; }, [this](const GaugeFont& f) { setFont(labelFont_, f); }));
    }

private:
    GaugeColour labelColour_ { 192, 192, 192, 255 };
    GaugeFont labelFont_;
};

/// A lamp lit while its input is on.
class WarningGauge final : public PlainGauge
{
public:
    WarningGauge(GaugeModel& model, SetupItemPtr item)
        : PlainGauge(model, std::move(item), gauge_code::warning)
    {
    }

    vork::String classKey() const override { return vork::String("gaugeClass/Warning"); }
    vork::String icon(const vork::String& suffix) const override { return "gauge-warning" + suffix + ".png"; }
    vork::String svgIcon() const override { return vork::String("gauge-warning.svg"); }
    GaugeSize defaultSize() const override { return { 30, 30 }; }
    bool supportsDirectColour() override { return false; }

    void draw(GaugeRenderer& renderer) override
    {
        const bool borderless = number(VID_BORDERLESS, 0) != 0;
        // A borderless lamp still has a pen, but in the fill colour, so the frame merges with the
        // lamp and the size stays the same. The editor shows the lamp lit.
        renderer.setPen(borderless ? fill_ : line_, 1.0);
        renderer.setBrush(fill_);
        renderer.fillDrawRect({ 0, 0, width.value, height.value });
    }

protected:
    // Replaces the fill colour that PlainGauge::add() has just set and stored, in the field and in
    // the item, so that both agree.
    void addDefaults() override
    {
        fill_ = pageColour(5);
        if (item())
            item()->setColour(VID_FILL_RGB, fill_);
    }
    void addTypeProperties(MultiProperties& properties) override
    {
        addColourProperty(properties, "gauge/lineColour", VID_LINE_RGB, line_);
        addColourProperty(properties, "gauge/offColour", VID_BK_RGB, background_);
        addColourProperty(properties, "gauge/onColour", VID_FILL_RGB, fill_);
        addFlagProperty(properties, "gauge/Warning/borderless", VID_BORDERLESS, false);
        addFlagProperty(properties, "gauge/Warning/direct", VID_BOOL, false);
    }
};

/// A rectangle or an ellipse.
class ShapeGauge final : public PlainGauge
{
public:
    ShapeGauge(GaugeModel& model, SetupItemPtr item)
        : PlainGauge(model, std::move(item), gauge_code::shape)
    {
    }

    vork::String classKey() const override { return vork::String("gaugeClass/Shape"); }
    vork::String icon(const vork::String& suffix) const override { return "gauge-shape" + suffix + ".png"; }
    vork::String svgIcon() const override { return vork::String("gauge-shape.svg"); }
    GaugeSize defaultSize() const override { return { 60, 40 }; }

    void draw(GaugeRenderer& renderer) override
    {
        // The stored number is a choice, not a width: 0 is thin and drawn with 1 pixel, anything
        // else is thick and drawn with 3.
        renderer.setPen(line_, number(VID_THICKNESS, 1) != 0 ? 3.0 : 1.0);
        renderer.setBrush(fill_);
        const GaugeRect all { 0, 0, width.value, height.value };
        // Only 2 is an ellipse; another number, known or not, is drawn as a rectangle.
        if (static_cast<int>(number(VID_SHAPE, 1)) == 2)
            renderer.fillDrawEllipse(all);
        else
            renderer.fillDrawRect(all);
    }

protected:
    // Takes the input and its filter out of the property list and skips the input check, both of
    // which ask this method in PlainGauge.
    bool hasInput() const override { return false; }
    void addDefaults() override
    {
        storeNumber(VID_SHAPE, 1);
        storeNumber(VID_THICKNESS, 1);
    }
    void addTypeProperties(MultiProperties& properties) override
    {
        addEnumProperty(properties, "gauge/Shape/shape", VID_SHAPE, 1,
            { { vork::translate("Ellipse"), 2 }, { vork::translate("Rectangle"), 1 } });
        addEnumProperty(properties, "gauge/Shape/borderThickness", VID_THICKNESS, 1,
            { { vork::translate("Thick"), 1 }, { vork::translate("Thin"), 0 } });
        addColourProperty(properties, "gauge/lineColour", VID_LINE_RGB, line_);
        addColourProperty(properties, "gauge/fillColour", VID_FILL_RGB, fill_);
    }
};

/// A plain gauge that may draw a picture of the setup's graphics behind itself (when the program
/// installed the picture component).
class BackedGauge : public PlainGauge
{
public:
    // The picture object receives this gauge while only its PlainGauge part is built, so its
    // creation must not count on overrides of the derived class.
    BackedGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code)
        : PlainGauge(model, std::move(item), code)
        , picture_(makeGaugeBackground(*this))
    {
    }

protected:
    // The base class goes first in add() and in load(), so the gauge's own values are in place
    // when the picture stores or loads its part.
    void add(const GaugeRect& rect) override
    {
        PlainGauge::add(rect);
        if (picture_)
            picture_->store();
    }
    void load() override
    {
        PlainGauge::load();
        if (picture_)
            picture_->load();
    }
    void drawBackground(GaugeRenderer& renderer)
    {
        if (picture_)
            picture_->draw(renderer);
    }
    void addBackgroundProperties(MultiProperties& properties)
    {
        if (picture_)
            picture_->addProperties(properties);
    }

    // Null when there is no picture component, so each use in this class tests it first; derived
    // classes go through the helpers above.
    std::unique_ptr<GaugeBackground> picture_;
};

/// A marker moved by two inputs over an area.
class CrossHairGauge final : public BackedGauge
{
public:
    // The keys under which the two channels are referenced. X doubles as the gauge's main input,
    // while Y is handled separately in the name, the check and the properties.
    static constexpr std::uint16_t xKey = 75;
    static constexpr std::uint16_t yKey = 76;

    CrossHairGauge(GaugeModel& model, SetupItemPtr item)
        : BackedGauge(model, std::move(item), gauge_code::crossHair)
    {
        // With this the common code for the main input, its property and its check, works on the X
        // channel.
        inputKey = xKey;
    }

    vork::String classKey() const override { return vork::String("gaugeClass/CrossHair"); }
    vork::String icon(const vork::String& suffix) const override { return "gauge-cross-hair" + suffix + ".png"; }
    vork::String svgIcon() const override { return vork::String("gauge-cross-hair.svg"); }
    GaugeSize defaultSize() const override { return { 80, 80 }; }
    vork::String inputName() override
    {
        // Joins the names as "X, Y" when both channels are set; if one is missing the other stands
        // alone, and with neither the result is empty.
        const vork::String x = inputChannelName();
        const vork::GuardedPtr<Channel> y = resolveReference(yKey);
        return y ? (x.empty() ? y->getName() : x + ", " + y->getName()) : x;
    }

    // The picture behind, then the area's outline, its axes and the marker in the middle. The area
    // has no fill of its own: its stored background colour is the picture's transparent colour.
    void draw(GaugeRenderer& renderer) override
    {
        const std::int32_t w = width.value;
        const std::int32_t h = height.value;
        drawBackground(renderer);
        renderer.setPen(line_, 1.0);
        renderer.setBrush(GaugeColour { 0, 0, 0, 0 });
        renderer.fillDrawRect({ 0, 0, w, h });
        renderer.drawLine({ w / 2, 0 }, { w / 2, h - 1 });
        renderer.drawLine({ 0, h / 2 }, { w - 1, h / 2 });
        // The marker is at least 2 pixels wide, whatever size is stored, so that it stays visible.
        const std::int32_t m = std::max<std::int32_t>(2, static_cast<std::int32_t>(number(VID_SIZE, 6)));
        renderer.setBrush(line_);
        renderer.fillDrawRect({ w / 2 - m / 2, h / 2 - m / 2, m, m });
    }

protected:
    void addDefaults() override
    {
        storeNumber(VID_X_AXIS_START, 0);
        storeNumber(VID_X_AXIS_OFFSET, 1);
        storeNumber(VID_Y_AXIS_START, 0);
        // The two OFFSET ids hold what the properties present as the maximum of each axis, so a
        // new gauge covers 0 to 1 in both directions.
        storeNumber(VID_Y_AXIS_OFFSET, 1);
        storeNumber(VID_XHAIR_TYPE, 0);
        storeNumber(VID_LINE_WIDTH, 1);
    }
    void checkSetup(SetupCheckModel& model) override
    {
        // Asks for the main input without testing hasInput(), since a cross hair has one; the Y
        // channel needs its own test because checkInput() is not told its key.
        checkInput(model);
        if (!resolveReference(yKey))
            addCheckWarning(model, vork::translate("Missing Y input"));
    }
    void addTypeProperties(MultiProperties& properties) override
    {
        addChannelProperty(properties, "gauge/inputY", yKey);
        addNumberProperty(properties, "gauge/minimumValueX", VID_X_AXIS_START, 0);
        addNumberProperty(properties, "gauge/maximumValueX", VID_X_AXIS_OFFSET, 1);
        addNumberProperty(properties, "gauge/minimumValueY", VID_Y_AXIS_START, 0);
        addNumberProperty(properties, "gauge/maximumValueY", VID_Y_AXIS_OFFSET, 1);
        // Sorted by name, while the number beside each name is what the item stores; a new gauge
        // has 0, the square block.
        addEnumProperty(properties, "gauge/cursorShape", VID_XHAIR_TYPE, 0,
            { { vork::translate("Circle"), 3 }, { vork::translate("Corners"), 9 }, { vork::translate("Diamond"), 5 },
                { vork::translate("Open Plus"), 7 }, { vork::translate("Plus"), 6 },
                { vork::translate("Round Block"), 1 }, { vork::translate("Square"), 4 },
                { vork::translate("Square Block"), 0 }, { vork::translate("Target"), 2 },
                { vork::translate("Times"), 8 } });
        addNumberProperty(properties, "gauge/cursorThickness", VID_LINE_WIDTH, 1);
        addColourProperty(properties, "gauge/lineColour", VID_LINE_RGB, line_);
        addBackgroundProperties(properties);
    }
};

/// A chart recorder of its input over a time base.
class GraphGauge final : public PlainGauge
{
public:
    GraphGauge(GaugeModel& model, SetupItemPtr item)
        : PlainGauge(model, std::move(item), gauge_code::graph)
    {
        inputKey = 1; // the first line's input
    }

    vork::String classKey() const override { return vork::String("gaugeClass/Graph"); }
    vork::String icon(const vork::String& suffix) const override { return "gauge-graph" + suffix + ".png"; }
    vork::String svgIcon() const override { return vork::String("gauge-graph.svg"); }
    GaugeSize defaultSize() const override { return { 120, 60 }; }

    void draw(GaugeRenderer& renderer) override
    {
        const std::int32_t w = width.value;
        const std::int32_t h = height.value;
        renderer.setPen(line_, 1.0);
        renderer.setBrush(background_);
        renderer.fillDrawRect({ 0, 0, w, h });
        std::array<GaugePoint, 9> trace;
        for (std::size_t i = 0; i < trace.size(); ++i) {
            // Dividing by one less than the number of points makes t run from 0 to 1 inclusive, so
            // the trace spans the full width.
            const double t = static_cast<double>(i) / (trace.size() - 1);
            // One period of a sine stands for the recording, swinging a third of the height about
            // the middle. In a gauge 60 high the trace peaks at y = 10 for the third point and
            // dips to y = 50 for the seventh.
            trace[i] = { static_cast<std::int32_t>(t * (w - 1)),
                static_cast<std::int32_t>(h / 2 - std::sin(t * 2 * std::numbers::pi) * (h / 3)) };
        }
        renderer.setPen(fill_, 1.0);
        renderer.drawPolyline(trace.data(), static_cast<int>(trace.size()));
    }

protected:
    void addDefaults() override
    {
        storeNumber(VID_COUNT, 1);
        storeNumber(VID_MIN, 0);
        storeNumber(VID_MAX, 100);
        storeNumber(VID_SECONDS_TIME_BASE, 10);
    }
    void addTypeProperties(MultiProperties& properties) override
    {
        addNumberProperty(properties, "gauge/Graph/timeBase", VID_SECONDS_TIME_BASE, 10,
            [](double v) { positive(v, "The time base"); });
        addNumberProperty(properties, "gauge/Graph/minimum", VID_MIN, 0);
        addNumberProperty(properties, "gauge/Graph/maximum", VID_MAX, 100);
        addColourProperty(properties, "gauge/Graph/colour", VID_FILL_RGB, fill_);
        addColourProperty(properties, "gauge/lineColour", VID_LINE_RGB, line_);
        addColourProperty(properties, "gauge/backgroundColour", VID_BK_RGB, background_);
    }
};

/// A needle turning about a centre between two angles, over its picture.
class NeedleGauge final : public BackedGauge
{
public:
    NeedleGauge(GaugeModel& model, SetupItemPtr item)
        : BackedGauge(model, std::move(item), gauge_code::needle)
    {
    }

    vork::String classKey() const override { return vork::String("gaugeClass/Needle"); }
    vork::String icon(const vork::String& suffix) const override { return "gauge-needle" + suffix + ".png"; }
    vork::String svgIcon() const override { return vork::String("gauge-needle.svg"); }
    GaugeSize defaultSize() const override { return { 100, 100 }; }

    void draw(GaugeRenderer& renderer) override
    {
        // Centre and length fall back to values worked out from the present size when the item has
        // none: in a gauge of 100 by 100 the centre is 50, 50 and the length 48.
        const GaugePoint centre { static_cast<std::int32_t>(number(VID_RT_X_CENTRE, width.value / 2)),
            static_cast<std::int32_t>(number(VID_RT_Y_CENTRE, height.value / 2)) };
        const double length = number(VID_SIZE, std::min(width.value, height.value) / 2 - 2);
        const double offset = number(VID_RT_CENTRE_OFFSET, 0);
        const double start = number(VID_RT_START_ANGLE, 225);
        // An end below the start means that the sweep passes through zero, so 360 is added to the
        // span below. From 225 to 135 that makes 270, and half of it added to 225 gives 360: the
        // needle points straight up.
        const double end = number(VID_RT_END_ANGLE, 135);
        // the editor shows the needle half way between its angles
        const double angle = (start + (end - start + (end < start ? 360 : 0)) / 2) * std::numbers::pi / 180.0;
        drawBackground(renderer);
        const auto at = [&](double radius) {
            // Angle 0 points up and angles grow clockwise, hence the sine for x and the subtracted
            // cosine for y, which grows downwards.
            return GaugePoint { centre.x + static_cast<std::int32_t>(std::lround(radius * std::sin(angle))),
                centre.y - static_cast<std::int32_t>(std::lround(radius * std::cos(angle))) };
        };
        renderer.setPen(fill_, std::max(1.0, number(VID_NEEDLE_WIDTH, 3)));
        // The needle starts at the offset from the centre, not at the centre itself, and the disc
        // is drawn afterwards so that it covers the needle's inner end.
        renderer.drawLine(at(offset), at(length));
        if (number(VID_DRAW_CENTRE, 1) != 0) {
            renderer.setPen(line_, 1.0);
            renderer.setBrush(line_);
            renderer.fillDrawEllipse({ centre.x - 4, centre.y - 4, 8, 8 });
        }
    }

protected:
    void addDefaults() override
    {
        storeNumber(VID_MIN, 0);
        storeNumber(VID_MAX, 100);
        storeNumber(VID_GRATICULE_SIZE, 10);
        // Centre and length are computed from the size the gauge has when it is added, which
        // PlainGauge::add() has set by then. They are stored as plain numbers, and nothing in this
        // class recomputes them later.
        storeNumber(VID_RT_X_CENTRE, width.value / 2);
        storeNumber(VID_RT_Y_CENTRE, height.value / 2);
        storeNumber(VID_RT_CENTRE_OFFSET, 0);
        storeNumber(VID_SIZE, std::min(width.value, height.value) / 2 - 2);
        storeNumber(VID_RT_START_ANGLE, 225);
        storeNumber(VID_RT_END_ANGLE, 135);
        storeNumber(VID_NEEDLE_WIDTH, 3);
        storeNumber(VID_DRAW_CENTRE, 1);
        storeNumber(VID_TRANSPARENT, 1);
    }
    void addTypeProperties(MultiProperties& properties) override
    {
        addNumberProperty(properties, "gauge/startValue", VID_MIN, 0);
        addNumberProperty(properties, "gauge/endValue", VID_MAX, 100);
        // The fallback is worked out when the property list is built and kept in the getter; it is
        // used only while the item has no centre stored.
        addNumberProperty(properties, "gauge/Needle/centreX", VID_RT_X_CENTRE, width.value / 2);
        addNumberProperty(properties, "gauge/Needle/centreY", VID_RT_Y_CENTRE, height.value / 2);
        addNumberProperty(properties, "gauge/Needle/centreOffset", VID_RT_CENTRE_OFFSET, 0);
        addNumberProperty(properties, "gauge/Needle/needleLength", VID_SIZE, 40,
            [](double v) { positive(v, "The needle length"); });
        addNumberProperty(properties, "gauge/Needle/startAngle", VID_RT_START_ANGLE, 225);
        addNumberProperty(properties, "gauge/Needle/endAngle", VID_RT_END_ANGLE, 135);
        addNumberProperty(properties, "gauge/Needle/baseWidth", VID_NEEDLE_WIDTH, 3,
            [](double v) { positive(v, "The needle width"); });
        addFlagProperty(properties, "gauge/Needle/drawCentre", VID_DRAW_CENTRE, true);
        addColourProperty(properties, "gauge/fillColour", VID_FILL_RGB, fill_);
        addColourProperty(properties, "gauge/lineColour", VID_LINE_RGB, line_);
        addBackgroundProperties(properties);
    }
};

// For types that fix their own code in the constructor and so need just the model and the item.
template <class T> std::shared_ptr<Gauge> make(GaugeModel& model, SetupItemPtr item)
{
    return std::make_shared<T>(model, std::move(item));
}

// One class serves several codes, so the code is a template argument: each code gets its own
// function with the same parameters as make(), and the table below can treat them alike.
template <std::uint16_t Code> std::shared_ptr<Gauge> makeBar(GaugeModel& model, SetupItemPtr item)
{
    return std::make_shared<BarGauge>(model, std::move(item), Code);
}

template <std::uint16_t Code> std::shared_ptr<Gauge> makeText(GaugeModel& model, SetupItemPtr item)
{
    return std::make_shared<TextTypeGauge>(model, std::move(item), Code);
}

} // namespace

// A code without a case gives a null maker, so callers have to test the result before calling it.
// A new gauge type needs a case here; a new bar type also needs one in barNames(), or it takes the
// bar tacho's names and size.
GaugeTypeMaker gaugeTypeMaker(std::uint16_t code)
{
    switch (code) {
    case gauge_code::vtBar: return &makeBar<gauge_code::vtBar>;
    case gauge_code::htBar: return &makeBar<gauge_code::htBar>;
    case gauge_code::vsBar: return &makeBar<gauge_code::vsBar>;
    case gauge_code::hsBar: return &makeBar<gauge_code::hsBar>;
    case gauge_code::barTacho: return &makeBar<gauge_code::barTacho>;
    case gauge_code::value: return &makeText<gauge_code::value>;
    case gauge_code::text: return &makeText<gauge_code::text>;
    case gauge_code::textInput: return &makeText<gauge_code::textInput>;
    case gauge_code::limiter: return &make<LimiterGauge>;
    case gauge_code::bitmap: return &make<BitmapGauge>;
    case gauge_code::roundTacho: return &make<RoundTachoGauge>;
    case gauge_code::warning: return &make<WarningGauge>;
    case gauge_code::shape: return &make<ShapeGauge>;
    case gauge_code::crossHair: return &make<CrossHairGauge>;
    case gauge_code::graph: return &make<GraphGauge>;
    case gauge_code::needle: return &make<NeedleGauge>;
    default: return nullptr;
    }
}
