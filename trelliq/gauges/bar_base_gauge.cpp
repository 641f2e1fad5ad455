// The bar base gauge.
#include "trelliq/gauges/bar_base_gauge.h"

#include <cmath>
#include <utility>

#include "trelliq/gauges/gauge_model.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_check_model.h"
#include "vork/base/format.h"

BarBaseGauge::BarBaseGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t typeCode)
    : Gauge(model, std::move(item), typeCode)
    , barType_(typeCode)
{
    // Value and default are set together: load returns to the separator default when the item has
    // no such entry.
    separators_.value = separators_.defaultValue = true;
    squareMode_.value = squareMode_.defaultValue = false;
}

BarBaseGauge::~BarBaseGauge() = default;

// These names are not translated; add uses them as the base of a new gauge's unique name.
vork::String BarBaseGauge::typeName() const
{
    switch (barType_) {
    case 1:
        return vork::String("VTBar");
    case 2:
        return vork::String("HTBar");
    case 3:
        return vork::String("VSBar");
    case 4:
        return vork::String("HSBar");
    case 5:
        return vork::String("BarTacho");
    default:
        return vork::String("Bar");
    }
}

namespace {

// Stores one number as an undoable change and announces it after the scope has closed. Without an
// item it neither writes nor notifies, so the caller's field is then the only thing that changes.
void writeDouble(Gauge& gauge, std::uint16_t vid, double value)
{
    if (!gauge.item())
        return;
    {
        SetupUndoScope macro(gauge.setup(), vork::translate("Gauge Property Change"));
        gauge.item()->insertValueT<double>(vid, value);
    }
    gauge.notifyChanged();
}

} // namespace

// The value and a normalised step are one step of the user's.
void BarBaseGauge::setStartValue(double value)
{
    // Checked before the macro opens, so a refused value leaves field, item and undo history
    // untouched. Keeping start strictly below end gives normaliseStep a positive range to divide.
    if (value >= endValue_)
        throw PropertyError(vork::translate("The start value must be less than the end value."));
    PropertyChangeMacro macro(*this);
    if (value != startValue_) {
        startValue_ = value;
        writeDouble(*this, VID_MIN, value);
    }
    // Runs even when the start value is unchanged, so a step that no longer fits the range is
    // still corrected.
    normaliseStep();
}

void BarBaseGauge::setEndValue(double value)
{
    // Because each end is checked against the other's current value, order matters when the whole
    // range moves. Going from 0..10 to 20..30, the end must be set first; setting the start to 20
    // while the end is still 10 throws.
    if (value <= startValue_)
        throw PropertyError(vork::translate("The end value must be greater than the start value."));
    PropertyChangeMacro macro(*this);
    if (value != endValue_) {
        endValue_ = value;
        writeDouble(*this, VID_MAX, value);
    }
    normaliseStep();
}

void BarBaseGauge::setGraticuleSize(double value)
{
    if (value <= 0.0)
        throw PropertyError(vork::translate("The graticule size must be greater than zero."));
    // Exactly 100 divisions are allowed: over a range of 200 a size of 2 passes and 1 throws. A
    // size that is too coarse is accepted here; only normaliseStep limits that side, when an end
    // of the range is set.
    if ((endValue_ - startValue_) / value > 100.0)
        throw PropertyError(vork::translate("The graticule size is too small."));
    if (value != graticuleSize_) {
        graticuleSize_ = value;
        writeDouble(*this, VID_GRATICULE_SIZE, value);
    }
}

// Brings the step back to between 2 and 100 divisions after the range has changed. With step 1, a
// range of 500 gives 500 divisions and the step becomes 5; a range of 1.5 gives fewer than 2 and
// the step becomes 0.75.
void BarBaseGauge::normaliseStep()
{
    const double range = endValue_ - startValue_;
    const double step = graticuleSize_;
    double wanted = step;
    // The test for a step of zero or less comes first so that the division is not reached with
    // zero.
    if (step <= 0.0 || range / step > 100.0)
        wanted = range / 100.0;
    else if (range / step < 2.0)
        wanted = range * 0.5;
    // Goes through the setter so that the corrected step is stored and announced like one the user
    // typed.
    if (wanted != step)
        setGraticuleSize(wanted);
}

// Shared by the flag properties; the caller pairs the field with the entry it is stored under. The
// field changes even without an item, but then nothing is written and no notice is sent.
void BarBaseGauge::setFlag(std::uint16_t vid, GaugeValue<bool>& field, bool on)
{
    if (on == field.value)
        return;
    field.assign(on);
    if (!item())
        return;
    {
        PropertyChangeMacro macro(*this);
        // Writes the field and not the argument, since an adapter may have altered the value on
        // assignment.
        item()->insertValueT<std::uint8_t>(vid, field.value ? 1 : 0);
    }
    notifyChanged();
}

void BarBaseGauge::setSeparators(bool on)
{
    setFlag(VID_SEPARATOR, separators_, on);
}

void BarBaseGauge::setSquareMode(bool on)
{
    setFlag(VID_SQUARE_TACHO, squareMode_, on);
}

void BarBaseGauge::setPreviewValue(double value)
{
    // NaN equals nothing, itself included, so setting it notifies each time. The preview value is
    // not written to the item and makes no undo step.
    if (value == previewValue_ && !std::isnan(value))
        return;
    previewValue_ = value;
    notifyChanged();
}

BarBaseGauge::SliderRange BarBaseGauge::previewSliderRange() const
{
    double minimum = startValue_;
    double maximum = endValue_;
    // Loaded values are taken without the setters' checks, so the ends can arrive reversed.
    if (minimum > maximum)
        std::swap(minimum, maximum);
    // The slider step is a thousandth of the range's nearest power of ten, which makes roughly 316
    // to 3162 steps. A range of 10 has exponent 1 and step 0.01; a range of 3 has log 0.48, rounds
    // to 0 and gets 0.001.
    double e = std::log10(maximum - minimum);
    // Rounds halves away from zero on both sides: a range of 0.2 has log -0.7, which becomes -1
    // and gives a step of 0.0001.
    e = e < 0.0 ? std::ceil(e - 0.5) : std::floor(e + 0.5);
    return { minimum, maximum, std::pow(10.0, e - 3.0) };
}

void BarBaseGauge::buildProperties(MultiProperties& properties)
{
    addNameProperty(properties);
    using ChannelProperty = GaugePropertyT<vork::GuardedPtr<Channel>>;
    ChannelProperty::Policy channels;
    channels.setup = properties.setup();
    // The getter resolves the input on each read, so the property holds no channel pointer of its
    // own.
    properties.add(std::make_shared<ChannelProperty>(info("gauge/input"), GaugePropertyKind::InputChannel,
        properties.setup(), this, [this] { return resolveInput(); },
        [this](const vork::GuardedPtr<Channel>& c) { setInput(c); }, channels));
    addInputFilterProperty(properties);
    addPositionProperties(properties);
    addSizeProperties(properties);
    using Colour = GaugePropertyT<GaugeColour>;
    properties.add(std::make_shared<Colour>(info("gauge/lineColour"), GaugePropertyKind::Colour, properties.setup(),
        this, [this] { return lineColour_; }, [this](const GaugeColour& c) { setLineColour(c); }));
    properties.add(std::make_shared<Colour>(info("gauge/backgroundColour"), GaugePropertyKind::Colour,
        properties.setup(), this, [this] { return backgroundColour_; },
        [this](const GaugeColour& c) { setBackgroundColour(c); }));
    properties.add(std::make_shared<Colour>(info("gauge/fillColour"), GaugePropertyKind::Colour, properties.setup(),
        this, [this] { return fillColour_; }, [this](const GaugeColour& c) { setFillColour(c); }));
    using Real = GaugePropertyT<double>;
    // Edits of the range and the step go through the checked setters, so a bad entry surfaces as
    // their PropertyError.
    properties.add(std::make_shared<Real>(info("gauge/startValue"), GaugePropertyKind::Real, properties.setup(), this,
        [this] { return startValue_; }, [this](const double& v) { setStartValue(v); }));
    properties.add(std::make_shared<Real>(info("gauge/endValue"), GaugePropertyKind::Real, properties.setup(), this,
        [this] { return endValue_; }, [this](const double& v) { setEndValue(v); }));
    properties.add(std::make_shared<Real>(info("gauge/segmentSize"), GaugePropertyKind::Real, properties.setup(),
        this, [this] { return graticuleSize_; }, [this](const double& v) { setGraticuleSize(v); }));
}

// Kept apart from buildProperties, so the preview value appears only where a caller adds it.
void BarBaseGauge::addPreviewValueProperty(MultiProperties& properties)
{
    using Real = GaugePropertyT<double>;
    properties.add(std::make_shared<Real>(info("gauge/inputPreviewValue"), GaugePropertyKind::Real,
        properties.setup(), this, [this] { return previewValue_; }, [this](const double& v) { setPreviewValue(v); }));
}

void BarBaseGauge::setupPreview(const GaugeRect& rect)
{
    // The inset is negative, so subtracting it moves the corner inwards and adding it twice
    // shrinks the sides. A height of 100 gives -5: the corner moves in by 5 and both sides lose
    // 10. The margin follows the height on both axes, and the cast drops fractions, so heights
    // below 20 get no margin.
    const auto d = static_cast<std::int32_t>(rect.height * -0.05);
    const GaugeRect shrunk { rect.x - d, rect.y - d, rect.width + 2 * d, rect.height + 2 * d };
    // The range is the width itself and the step a fifth of it, so a width of 190 shows five
    // divisions of 38. The fields are set directly, which skips the setters' checks and writes no
    // range to the item.
    startValue_ = 0.0;
    endValue_ = shrunk.width;
    graticuleSize_ = shrunk.width / 5;
    setGeometry(shrunk);
    setLineColour({ 0x33, 0x33, 0x33, 255 });
    setFillColour({ 0x33, 0xDD, 0x33, 255 });
    setBackgroundColour({ 0x33, 0xDD, 0x33, 255 });
}

void BarBaseGauge::updateLayout()
{
    storePosition();
}

void BarBaseGauge::checkSetup(SetupCheckModel& model)
{
    checkInput(model);
    const vork::GuardedPtr<Channel> input = resolveInput();
    Channel* channel = input.get();
    SetupChannel* setupChannel = channel ? channel->asSetupChannel() : nullptr;
    // Only a setup channel that carries time is reported here; an unresolved input or another kind
    // of channel adds nothing beyond what checkInput reports.
    if (!setupChannel || !setupChannel->isTimeChannel())
        return;
    vork::String text = vork::FormatArgs(vork::translate(
                                             "Incompatible channel: Bar gauge input \"%0\" is a time channel - a "
                                             "numeric value expected."))
                            .arg(channel->getName())
                            .str();
    // The hint joins the same error, so a lap time channel still gives one entry; its leading
    // spaces separate the sentences.
    if (setupChannel->sensorType() == TID_LAP_TIME_SSR)
        text += vork::translate(
            "  For lap timing channels, using an intermediate channel will convert the time to seconds.");
    model.addError(text, item(), false);
}

// Sets up a new gauge and writes its starting state. The geometry comes first because the position
// and size written below are taken from it.
void BarBaseGauge::add(const GaugeRect& rect)
{
    setGeometry(rect);
    // These starting values, and the page colours below, match the fallbacks in load, so an item
    // lacking one of the entries opens looking like a new gauge.
    startValue_ = 0.0;
    endValue_ = 10.0;
    graticuleSize_ = 1.0;
    lineColour_ = pageColour(2);
    backgroundColour_ = pageColour(1);
    fillColour_ = pageColour(3);
    assignUniqueName(typeName());
    writeCommon();
    if (const SetupItemPtr& it = item()) {
        it->insertValueT<std::uint16_t>(VID_POSX, static_cast<std::uint16_t>(x.value));
        it->insertValueT<std::uint16_t>(VID_POSY, static_cast<std::uint16_t>(y.value));
        it->setColour(VID_LINE_RGB, lineColour_);
        it->setColour(VID_BK_RGB, backgroundColour_);
        it->setColour(VID_FILL_RGB, fillColour_);
        writeSize();
        it->insertValueT<double>(VID_MIN, startValue_);
        it->insertValueT<double>(VID_MAX, endValue_);
        it->insertValueT<double>(VID_GRATICULE_SIZE, graticuleSize_);
        it->insertValueT<std::uint8_t>(VID_SEPARATOR, separators_.value ? 1 : 0);
    }
    updateLayout();
}

void BarBaseGauge::load()
{
    loadCommon();
    // A missing colour falls back to the page's colour at the time of loading.
    lineColour_ = readColour(VID_LINE_RGB, pageColour(2));
    backgroundColour_ = readColour(VID_BK_RGB, pageColour(1));
    fillColour_ = readColour(VID_FILL_RGB, pageColour(3));
    if (const SetupItemPtr& it = item()) {
        // Taken as stored, without the ordering and division checks of the setters; the step is
        // not normalised until an end of the range is next set.
        startValue_ = it->getValueT<double>(VID_MIN, 0.0);
        endValue_ = it->getValueT<double>(VID_MAX, 10.0);
        graticuleSize_ = it->getValueT<double>(VID_GRATICULE_SIZE, 1.0);
        bool found = false;
        // The found flag tells a stored 0, meaning separators off, from a missing entry, which
        // gives the default of on.
        const auto flag = it->getValueT<std::uint8_t>(VID_SEPARATOR, 0, &found);
        separators_.assign(found ? flag != 0 : separators_.defaultValue);
    }
}
