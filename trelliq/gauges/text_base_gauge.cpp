// The text base gauge: text, font, colours, direction and justification, layout and drawing.
#include "trelliq/gauges/text_base_gauge.h"

#include <algorithm>

#include "trelliq/display/display_model.h"
#include "trelliq/gauges/font_manager.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/gauges/gauge_renderer.h"
#include "trelliq/gauges/screen_graphics.h"
#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/setup.h"

namespace {

// (text, value) name tables of the property choices, ordered by text.
const std::vector<std::pair<vork::String, int>>& gaugeJustifyNames()
{
    // The number is the enumerator's value, not the row: Centre comes first but has value 1.
    // Adding a row in text order therefore leaves the values of the others alone.
    static const std::vector<std::pair<vork::String, int>> names {
        { vork::String("Centre"), 1 }, { vork::String("Left"), 0 }, { vork::String("Right"), 2 } };
    return names;
}

const std::vector<std::pair<vork::String, int>>& gaugeDirectionChoices()
{
    static const std::vector<std::pair<vork::String, int>> names { { vork::String("Down"), 3 },
        { vork::String("Left"), 1 }, { vork::String("Right"), 0 }, { vork::String("Up"), 2 } };
    return names;
}

const std::vector<std::pair<vork::String, int>>& textColourModeNames()
{
    static const std::vector<std::pair<vork::String, int>> names { { vork::String("Alarm"), 2 },
        { vork::String("Direct"), 3 }, { vork::String("Limit"), 1 }, { vork::String("Normal"), 0 } };
    return names;
}

const std::vector<std::pair<vork::String, int>>& valueColourModeNames()
{
    static const std::vector<std::pair<vork::String, int>> names {
        { vork::String("Alarm"), 1 }, { vork::String("Direct"), 2 }, { vork::String("Normal"), 0 } };
    return names;
}

} // namespace

// Gives every value a usable state before add or load runs. The colours are placeholders that
// applyDefaults replaces with the page's, while Left and Right stay the defaults that load falls
// back on.
TextBaseGauge::TextBaseGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t typeCode)
    : Gauge(model, std::move(item), typeCode)
{
    sizeStored = false;
    textColour_.value = textColour_.defaultValue = GaugeColour { 0, 0, 0, 255 };
    backgroundColour_.value = backgroundColour_.defaultValue = GaugeColour { 0, 0, 0, 255 };
    justify_.value = justify_.defaultValue = GaugeJustify::Left;
    direction_.value = direction_.defaultValue = GaugeDirection::Right;
    // Needs the item, which the base constructor has taken over by now. Virtual calls made from
    // here, such as supportsDirectColour, reach this class's version and not one of a derived
    // class.
    validateAlarmColour();
}

TextBaseGauge::~TextBaseGauge() = default;

void TextBaseGauge::buildProperties(MultiProperties& properties)
{
    Gauge::buildProperties(properties);
}

// --- defaults, creation and loading

void TextBaseGauge::applyDefaults()
{
    // The default is set along with the value because load passes defaultValue as the fallback
    // when it reads the stored text colour.
    textColour_.defaultValue = pageColour(4);
    textColour_.assign(textColour_.defaultValue);
    backgroundColour_.defaultValue = pageColour(1);
    backgroundColour_.assign(backgroundColour_.defaultValue);
    const FontChoice font = pageFont();
    font_ = GaugeFont { font.face, font.pointSize, font.style };
    // The name is only a starting text. As load runs this too, a type that stores its own text
    // must read it after load, or it is overwritten here.
    text_ = name_;
}

// Writes a new gauge's first values. Direction and justification are not written: load finds them
// absent and takes the defaults Right and Left, which are the values the new gauge has.
void TextBaseGauge::add(const GaugeRect& rect)
{
    writeCommon();
    applyDefaults();
    setPosition(rect.topLeft());
    // The position is taken from x and y after setPosition, not from the rectangle. The cast keeps
    // the bit pattern of a negative coordinate: -5 is stored as 65531.
    writeUInt16(VID_POSX, static_cast<std::uint16_t>(x.value));
    writeUInt16(VID_POSY, static_cast<std::uint16_t>(y.value));
    writeUInt32(VID_TEXT_RGB, ValueInterface::packColour(textColour_.value));
    if (const SetupItemPtr& it = item())
        it->setFont(FontChoice { font_.face, font_.pointSize, font_.style });
}

void TextBaseGauge::load()
{
    loadCommon();
    // Runs before the stored values are read, so that they replace the defaults, and before the
    // null check, so that a gauge without an item still gets the page's colours and font.
    applyDefaults();
    const SetupItemPtr& it = item();
    if (!it)
        return;
    textColour_.assign(readColour(VID_TEXT_RGB, textColour_.defaultValue));
    // The flag tells an absent value from a stored 0, which is itself a valid direction (Right)
    // and a valid justification (Left).
    bool found = false;
    const auto direction = it->getValueT<std::uint8_t>(VID_DIRECTION, 0, &found);
    direction_.assign(found ? static_cast<GaugeDirection>(direction) : direction_.defaultValue);
    const auto justify = it->getValueT<std::uint8_t>(VID_JUSTIFY, 0, &found);
    justify_.assign(found ? static_cast<GaugeJustify>(justify) : justify_.defaultValue);
    const FontChoice font = it->getFont();
    font_ = GaugeFont { font.face, font.pointSize, font.style };
    // Without direct colour or a colour input there is no map to read, and colourMap_ is left as
    // it is.
    if (supportsDirectColour() && hasColourInput()) {
        // the colour map lives in the chain's colour gradient modifier, where setColourMap writes
        // it; a reference entry that holds the values itself is read as well
        SetupItemPtr holder = InputModifierChain(it, colourInputKey).findColourGradient();
        // The modifier has precedence; the reference entry is consulted only if the chain has
        // none, and only counts if it holds a gradient value.
        if (!holder) {
            SetupItemPtr entry = it->findReferenceEntry(colourInputKey);
            if (entry && entry->hasValue(VID_COLOUR_GRADIENT))
                holder = entry;
        }
        // With no holder the map becomes the one resetColourMap uses, preset 0 over 0 to 100. A
        // holder without a gradient value gives preset 1, so it still counts as a map.
        colourMap_ = holder
            ? ColourMap { static_cast<std::int32_t>(holder->getValueT<std::uint32_t>(VID_COLOUR_GRADIENT, 1)),
                  holder->getValueT<double>(VID_MIN, 0.0), holder->getValueT<double>(VID_MAX, 100.0) }
            : ColourMap { 0, 0.0, 100.0 };
    }
}

// Each setter that writes more than one value runs inside one "Gauge Property Change" step, so
// the item's events reach the gauge once, when everything is written.
void TextBaseGauge::setText(const vork::String& text)
{
    // The macro stays open to the end of the method, so the text, the new size, a shifted position
    // and the automatic name form one step. The layout has to follow the text because it measures
    // text_.
    PropertyChangeMacro macro(*this);
    setVarText(text_, text);
    updateLayout();
    updateAutoName();
}

void TextBaseGauge::setFont(const GaugeFont& font)
{
    PropertyChangeMacro macro(*this);
    Gauge::setFont(font_, font);
    // A new font changes the measured extent, so the size is brought up to date within the same
    // step.
    updateLayout();
}

void TextBaseGauge::setTextColour(const GaugeColour& colour)
{
    // The comparison is with the gauge's current value, not with the item: choosing the colour
    // already shown writes nothing, even if it came from the page default.
    if (colour == textColour_.value)
        return;
    textColour_.assign(colour);
    writeUInt32(VID_TEXT_RGB, ValueInterface::packColour(textColour_.value));
}

void TextBaseGauge::setBackgroundColour(const GaugeColour& colour)
{
    if (colour == backgroundColour_.value)
        return;
    backgroundColour_.assign(colour);
    // The value is packed into one 32-bit number, so this is a single write and needs no macro.
    writeUInt32(VID_BK_RGB, ValueInterface::packColour(backgroundColour_.value));
}

void TextBaseGauge::setDirection(GaugeDirection direction)
{
    PropertyChangeMacro macro(*this);
    if (direction != direction_.value) {
        direction_.assign(direction);
        if (const SetupItemPtr& it = item())
            it->insertValueT<std::uint8_t>(VID_DIRECTION, static_cast<std::uint8_t>(direction_.value));
    }
    // Left and Right lay the text out in a row, Up and Down in a column, so a change between the
    // two pairs changes the extent. The call is made for an unchanged direction as well and
    // returns early if the size still fits.
    updateLayout();
}

void TextBaseGauge::setJustify(GaugeJustify justify)
{
    if (justify == justify_.value)
        return;
    PropertyChangeMacro macro(*this);
    // The old offset has to be taken before justify_ changes. With x = 10 and width 100, going
    // from Left to Right gives offsets 0 and -100, so x becomes 10 + 0 + 100 = 110 and the text
    // still starts at 110 - 100 = 10. For a gauge that moves with its text both offsets are 0 and
    // x stays.
    const std::int16_t before = anchorOffset(width);
    justify_.assign(justify);
    const std::int16_t after = anchorOffset(width);
    x.assign(static_cast<std::int16_t>(x + before - after));
    storePosition();
    if (const SetupItemPtr& it = item())
        it->insertValueT<std::uint8_t>(VID_JUSTIFY, static_cast<std::uint8_t>(justify_.value));
    notifyChanged();
}

// --- layout and drawing

std::int16_t TextBaseGauge::anchorOffset(std::int16_t w) const
{
    // For these gauges x is the left edge itself whatever the justification; updateLayout shifts x
    // instead when the size changes.
    if (movesWithText)
        return 0;
    switch (justify_.value) {
    case GaugeJustify::Centre:
        // Integer division rounds toward zero: a width of 41 gives -20, not -21.
        return static_cast<std::int16_t>(-w / 2);
    case GaugeJustify::Right:
        return static_cast<std::int16_t>(-w);
    default:
        return 0;
    }
}

// Measures a column for Up and Down and a single row for Left and Right. It depends on text_,
// font_ and direction_, so whoever changes one of them calls updateLayout afterwards.
GaugeSize TextBaseGauge::textExtent()
{
    std::shared_ptr<ScreenGraphics> graphics = setup().screenGraphics();
    if (!graphics || font_.isEmpty())
        return {};
    std::shared_ptr<FontMetricsImpl> metrics = graphics->fontManager().metrics(font_);
    GaugeSize extent;
    if (direction_.value == GaugeDirection::Up || direction_.value == GaugeDirection::Down) {
        // The column is as wide as its widest character and one character height per character
        // tall: four characters at a height of 16 give 64. Empty text gives (0, 0).
        for (wchar_t c : text_)
            extent.width = std::max(extent.width, metrics->textExtent(vork::String(std::size_t(1), c)).width);
        extent.height = metrics->charHeight() * static_cast<std::int32_t>(text_.length());
    } else {
        extent = metrics->textExtent(text_);
    }
    return { static_cast<std::int16_t>(extent.width), static_cast<std::int16_t>(extent.height) };
}

void TextBaseGauge::updateLayout()
{
    const GaugeSize e = textExtent();
    // An unchanged extent ends the layout here, without writes and without a notification.
    if (e == size())
        return;
    bool moved = false;
    // Keeps the justified edge or the middle in place when a gauge that moves with its text
    // changes size. While loading, the stored position is taken as it is.
    if (movesWithText && !loading) {
        std::int32_t drawnX = topLeft().x;
        if (justify_.value == GaugeJustify::Centre)
            drawnX += width / 2 - e.width / 2;
        else if (justify_.value == GaugeJustify::Right)
            drawnX += width - e.width;
        // From x = 10 and width 100 to a new width of 60, Centre gives 10 + 50 - 30 = 30 and Right
        // gives 10 + 100 - 60 = 50: the middle stays at 60, the right edge at 110. Left keeps x.
        if (drawnX != x.value) {
            x.assign(static_cast<std::int16_t>(drawnX));
            moved = true;
        }
    }
    // Assigned only now, because the shift above needs the old width.
    width.assign(static_cast<std::int16_t>(e.width));
    height.assign(static_cast<std::int16_t>(e.height));
    // Loading updates the gauge's own values only; the item is not written back with a size that
    // was just derived from it.
    if (!loading) {
        if (moved)
            writePositionIfChanged();
        writeSizeIfChanged();
    }
    notifyChanged();
}

void TextBaseGauge::draw(GaugeRenderer& renderer)
{
    // The font is set first because the height and the extents asked for below name no font of
    // their own.
    renderer.setFont(font_, displayColour());
    // Right is the natural reading direction and goes out as one string; the other directions
    // place each character separately.
    if (direction_.value == GaugeDirection::Right) {
        renderer.drawText(text_, { 0, 0 });
        return;
    }
    const std::int32_t h = renderer.textHeight();
    // Left starts at the right edge and steps back by each character's width before drawing it.
    // With widths 10 and 8 in a gauge 18 wide, the first character is drawn at 8 and the second at
    // 0.
    std::int32_t px = width;
    // Up starts with the first character at the bottom: height 48 and h = 16 give 32, 16, 0, while
    // Down gives 0, 16, 32.
    std::int32_t py = direction_.value == GaugeDirection::Up ? height - h : 0;
    for (wchar_t c : text_) {
        // through the 8-bit character set and back, as the display has it
        const std::string narrow = vork::toNarrow(&c, 1);
        // The converted character is both measured and drawn, so in the Left case the step matches
        // what appears.
        const vork::String ch(vork::toWideN(narrow.data(), narrow.size()));
        switch (direction_.value) {
        case GaugeDirection::Left:
            px -= renderer.textExtent(ch).width;
            renderer.drawText(ch, { px, 0 });
            break;
        case GaugeDirection::Up:
            renderer.drawText(ch, { 0, py });
            py -= h;
            break;
        default:
            renderer.drawText(ch, { 0, py });
            py += h;
            break;
        }
    }
}

// --- properties

void TextBaseGauge::addTextColourProperty(MultiProperties& properties)
{
    using Colour = GaugePropertyT<GaugeColour>;
    // The getter and setter capture this, so they may run only while the gauge exists. Edits go
    // through setTextColour and get its no-change test and its write to the item.
    properties.add(std::make_shared<Colour>(info("gauge/textColour"), GaugePropertyKind::Colour, properties.setup(),
        this, [this] { return textColour_.value; }, [this](const GaugeColour& c) { setTextColour(c); }));
}

void TextBaseGauge::addFontProperty(MultiProperties& properties)
{
    using Font = GaugePropertyT<GaugeFont>;
    properties.add(std::make_shared<Font>(info("gauge/font"), GaugePropertyKind::Font, properties.setup(), this,
        [this] { return font_; }, [this](const GaugeFont& f) { setFont(f); }));
}

namespace {

using EnumProperty = GaugePropertyT<GaugeEnumValue>;

EnumProperty::Policy enumPolicy(const std::vector<std::pair<vork::String, int>>& names)
{
    EnumProperty::Policy policy;
    // The policy gets its own copy of the table, so changing a policy leaves the shared static
    // table alone.
    policy.names = names;
    return policy;
}

/// The table's entries of the given values, in the given order.
EnumProperty::Policy choicePolicy(
    const std::vector<std::pair<vork::String, int>>& names, const std::vector<int>& values)
{
    EnumProperty::Policy policy;
    // The outer loop runs over the values, so their order decides: 0, 2, 1 gives Normal, Alarm,
    // Limit, although the table is sorted by text. A value without a table entry is left out.
    for (int v : values)
        for (const auto& entry : names)
            if (entry.second == v)
                policy.names.push_back(entry);
    return policy;
}

} // namespace

void TextBaseGauge::addJustifyProperty(MultiProperties& properties)
{
    // The enumeration travels as a plain int in GaugeEnumValue and is cast back in the setter, so
    // the numbers in the name table have to match the enumerators.
    properties.add(std::make_shared<EnumProperty>(info("gauge/textJustify"), GaugePropertyKind::Enum,
        properties.setup(), this, [this] { return GaugeEnumValue { static_cast<int>(justify_.value) }; },
        [this](const GaugeEnumValue& v) { setJustify(static_cast<GaugeJustify>(v.value)); },
        enumPolicy(gaugeJustifyNames())));
}

void TextBaseGauge::addBackgroundColourProperty(MultiProperties& properties)
{
    using Colour = GaugePropertyT<GaugeColour>;
    properties.add(std::make_shared<Colour>(info("gauge/backgroundColour"), GaugePropertyKind::Colour,
        properties.setup(), this, [this] { return backgroundColour_.value; },
        [this](const GaugeColour& c) { setBackgroundColour(c); }));
}

void TextBaseGauge::addDirectionProperty(MultiProperties& properties)
{
    properties.add(std::make_shared<EnumProperty>(info("gauge/textDirection"), GaugePropertyKind::Enum,
        properties.setup(), this, [this] { return GaugeEnumValue { static_cast<int>(direction_.value) }; },
        [this](const GaugeEnumValue& v) { setDirection(static_cast<GaugeDirection>(v.value)); },
        enumPolicy(gaugeDirectionChoices())));
}

void TextBaseGauge::addTextColourModeProperties(MultiProperties& properties)
{
    std::vector<int> values { static_cast<int>(TextColourMode::Normal), static_cast<int>(TextColourMode::Alarm),
        static_cast<int>(TextColourMode::Limit) };
    // Direct is offered only where the display supports it; setting it elsewhere would make
    // enterDirectColour throw.
    if (supportsDirectColour())
        values.push_back(static_cast<int>(TextColourMode::Direct));
    properties.add(std::make_shared<EnumProperty>(info("gauge/colourMode"), GaugePropertyKind::Enum,
        properties.setup(), this, [this] { return GaugeEnumValue { static_cast<int>(textColourMode()) }; },
        [this](const GaugeEnumValue& v) { setTextColourMode(static_cast<TextColourMode>(v.value)); },
        choicePolicy(textColourModeNames(), values)));
    // The mode is read once, while the list is built, and decides which properties follow; Normal
    // adds none. After a mode change the list is out of date, which finishModeChange reports to
    // the model.
    switch (textColourMode()) {
    case TextColourMode::Limit: {
        using Real = GaugePropertyT<double>;
        properties.add(std::make_shared<Real>(info("gauge/alarmLimit"), GaugePropertyKind::Real,
            properties.setup(), this, [this] { return alarmLimit(); }, [this](const double& v) { setAlarmLimit(v); }));
        addAlarmProperties(properties);
        break;
    }
    case TextColourMode::Alarm:
        addColourInputProperty(properties, "gauge/colourModeInput");
        addAlarmProperties(properties);
        break;
    case TextColourMode::Direct:
        addDirectColourProperties(properties);
        break;
    default:
        break;
    }
}

// The counterpart for gauges without a limit: Limit is neither offered nor handled, and the mode
// is read and set through the ValueColourMode methods.
void TextBaseGauge::addValueColourModeProperties(MultiProperties& properties)
{
    std::vector<int> values { static_cast<int>(ValueColourMode::Normal), static_cast<int>(ValueColourMode::Alarm) };
    if (supportsDirectColour())
        values.push_back(static_cast<int>(ValueColourMode::Direct));
    properties.add(std::make_shared<EnumProperty>(info("gauge/colourMode"), GaugePropertyKind::Enum,
        properties.setup(), this, [this] { return GaugeEnumValue { static_cast<int>(valueColourMode()) }; },
        [this](const GaugeEnumValue& v) { setValueColourMode(static_cast<ValueColourMode>(v.value)); },
        choicePolicy(valueColourModeNames(), values)));
    switch (valueColourMode()) {
    case ValueColourMode::Alarm:
        addColourInputProperty(properties, "gauge/colourModeInput");
        addAlarmProperties(properties);
        break;
    case ValueColourMode::Direct:
        addDirectColourProperties(properties);
        break;
    default:
        break;
    }
}

// Shared by the Limit and Alarm modes, which differ in what triggers the alarm but use the same
// colour and flash values.
void TextBaseGauge::addAlarmProperties(MultiProperties& properties)
{
    using Colour = GaugePropertyT<GaugeColour>;
    using Flag = GaugePropertyT<bool>;
    properties.add(std::make_shared<Colour>(info("gauge/alarmColour"), GaugePropertyKind::Colour, properties.setup(),
        this, [this] { return alarmColour(); }, [this](const GaugeColour& c) { setAlarmColour(c); }));
    properties.add(std::make_shared<Flag>(info("gauge/alarmFlash"), GaugePropertyKind::Flag, properties.setup(),
        this, [this] { return alarmFlash(); }, [this](const bool& on) { setAlarmFlash(on); }));
}

// The key selects only the property's description. Whichever key is passed, the property reads and
// sets the same colour input, reference 2.
void TextBaseGauge::addColourInputProperty(MultiProperties& properties, const char* key)
{
    using ChannelProperty = GaugePropertyT<vork::GuardedPtr<Channel>>;
    ChannelProperty::Policy channels;
    channels.setup = properties.setup();
    properties.add(std::make_shared<ChannelProperty>(info(key), GaugePropertyKind::InputChannel, properties.setup(),
        this, [this] { return colourInput(); }, [this](const vork::GuardedPtr<Channel>& c) { setColourInput(c); },
        channels));
}

void TextBaseGauge::addDirectColourProperties(MultiProperties& properties)
{
    addColourInputProperty(properties, "gauge/colourDriveInput");
    using Map = GaugePropertyT<ColourMap>;
    // The setter can end the mode these properties belong to: a map with preset 0 makes
    // setColourMap clear VID_BOOL, after which the gauge no longer reads as Direct.
    properties.add(std::make_shared<Map>(info("gauge/colourDriveColourMap"), GaugePropertyKind::ColourMap,
        properties.setup(), this, [this] { return colourMap_; }, [this](const ColourMap& m) { setColourMap(m); }));
    using Real = GaugePropertyT<double>;
    Real::Policy optional;
    // The preview starts as NaN, which stands for no value, so the property has to allow an empty
    // state.
    optional.optional = true;
    properties.add(std::make_shared<Real>(info("gauge/colourPreview"), GaugePropertyKind::OptionalReal,
        properties.setup(), this, [this] { return colourPreview_; }, [this](const double& v) { setColourPreview(v); },
        optional));
}
