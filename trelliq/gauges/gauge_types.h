// The gauge types a page offers: the bars and the bar tacho over the bar base, the value, text and
// value text gauges over the text base, and the lamp, picture, dial and chart gauges. Each keeps the
// values its item holds for the display (the simulator draws a page from them) and draws a likeness
// of itself in the editor.
#pragma once

#include <cstdint>
#include <memory>

#include "trelliq/gauges/bar_base_gauge.h"
#include "trelliq/gauges/text_base_gauge.h"

class GaugeModel;

/// The maker of a type code's class; null for a code without one here.
using GaugeTypeMaker = std::shared_ptr<Gauge> (*)(GaugeModel& model, SetupItemPtr item);
GaugeTypeMaker gaugeTypeMaker(std::uint16_t code);

/// Type codes of the classes below.
namespace gauge_code {
inline constexpr std::uint16_t vtBar = 1;
inline constexpr std::uint16_t htBar = 2;
inline constexpr std::uint16_t vsBar = 3;
inline constexpr std::uint16_t hsBar = 4;
inline constexpr std::uint16_t barTacho = 5;
inline constexpr std::uint16_t value = 6;
inline constexpr std::uint16_t text = 7;
inline constexpr std::uint16_t limiter = 8;
inline constexpr std::uint16_t bitmap = 9;
inline constexpr std::uint16_t roundTacho = 11;
inline constexpr std::uint16_t warning = 12;
inline constexpr std::uint16_t textInput = 13;
inline constexpr std::uint16_t shape = 14;
inline constexpr std::uint16_t crossHair = 15;
inline constexpr std::uint16_t graph = 23;
inline constexpr std::uint16_t needle = 28;
} // namespace gauge_code

/// The four bars and the bar tacho: the bar base's values, the preview value, and for the square
/// bars and the tacho the square flag; drawn as segments filled up to the preview value.
class BarGauge final : public BarBaseGauge
{
public:
    BarGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code);

    vork::String classKey() const override;
    vork::String icon(const vork::String& suffix) const override;
    vork::String svgIcon() const override;
    GaugeSize defaultSize() const override;
    void buildProperties(MultiProperties& properties) override;
    void draw(GaugeRenderer& renderer) override;

    bool vertical() const { return typeCode() == gauge_code::vtBar || typeCode() == gauge_code::vsBar; }

protected:
    /// The base's values, then square mode (VID_SQUARE_TACHO), which the base leaves to the types.
    void load() override;

private:
    void drawTacho(GaugeRenderer& renderer);
};

/// The text gauges: a fixed text (7), a channel's value in a display format (6) and a channel's text
/// (13, "Value Text").
class TextTypeGauge final : public TextBaseGauge
{
public:
    TextTypeGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code);

    vork::String classKey() const override;
    vork::String icon(const vork::String& suffix) const override;
    vork::String svgIcon() const override;
    void setupPreview(const GaugeRect& rect) override;
    GaugeSize defaultSize() const override { return { 60, 20 }; }
    vork::String inputName() override;
    void buildProperties(MultiProperties& properties) override;

    /// The value gauge's display format; PropertyError with the parser's reason for a bad one.
    const vork::String& format() const { return format_; }
    void setFormat(const vork::String& text);
    void setInput(const vork::GuardedPtr<Channel>& channel) override;

protected:
    void add(const GaugeRect& rect) override;
    void load() override;

private:
    /// What the editor shows: the text, the format's sample, or the input's name.
    vork::String shownText();

    vork::String format_;
};

/// A gauge of plain values: its colours and its typed values, each written as one undoable step.
class PlainGauge : public Gauge
{
public:
    PlainGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code);

    void buildProperties(MultiProperties& properties) override;
    void setupPreview(const GaugeRect& rect) override { setGeometry(rect); }
    vork::String inputName() override { return inputChannelName(); }
    void updateLayout() override { storePosition(); }
    void checkSetup(SetupCheckModel& model) override;

    const GaugeColour& lineColour() const { return line_; }
    const GaugeColour& backgroundColour() const { return background_; }
    const GaugeColour& fillColour() const { return fill_; }

    /// The stored number of a value id (2-byte, 1-byte or double ids), or the fallback.
    double number(std::uint16_t vid, double fallback) const;
    /// Writes a number in the value id's own width, one "Gauge Property Change" step.
    void setNumber(std::uint16_t vid, double value);

protected:
    void add(const GaugeRect& rect) override;
    void load() override;

    /// Writes a number in the value id's own width, without an undo step of its own (new gauges).
    void storeNumber(std::uint16_t vid, double value);
    /// What the type adds after the common values (the default implementation adds nothing).
    virtual void addDefaults() { }
    virtual void addTypeProperties(MultiProperties&) { }
    /// Whether the type has an input channel at inputKey.
    virtual bool hasInput() const { return true; }

    void addColourProperty(MultiProperties& properties, const char* key, std::uint16_t vid, GaugeColour& field);
    /// A property over a stored number; the check refuses a value with a PropertyError.
    void addNumberProperty(MultiProperties& properties, const char* key, std::uint16_t vid, double fallback,
        std::function<void(double)> check = {});
    void addFlagProperty(MultiProperties& properties, const char* key, std::uint16_t vid, bool fallback);
    void addEnumProperty(MultiProperties& properties, const char* key, std::uint16_t vid, int fallback,
        const std::vector<std::pair<vork::String, int>>& names);
    void addChannelProperty(MultiProperties& properties, const char* key, std::uint16_t referenceKey);

    GaugeColour line_ { 192, 192, 192, 255 };
    GaugeColour background_ { 0, 0, 0, 255 };
    GaugeColour fill_ { 255, 192, 0, 255 };
};
