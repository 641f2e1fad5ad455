// TextBaseGauge: the base of the gauge types that show a line of text: the text and its font,
// colours, writing direction and justification, the layout that sizes the gauge to its text, the
// drawing of the text, and the colour modes (limit, alarm and direct colour).
#pragma once

#include <cmath>

#include "trelliq/gauges/colour_map.h"
#include "trelliq/gauges/gauge.h"

enum class GaugeJustify : std::uint8_t { Left = 0, Centre = 1, Right = 2 };
enum class GaugeDirection : std::uint8_t { Right = 0, Left = 1, Up = 2, Down = 3 };
/// The value display gauge's colour modes.
enum class TextColourMode : int { Normal = 0, Limit = 1, Alarm = 2, Direct = 3 };
/// The text, text input and text message gauges' colour modes.
enum class ValueColourMode : int { Normal = 0, Alarm = 1, Direct = 2 };

/// The (text, value) name tables of the enumerations, ordered by text.
const std::vector<std::pair<vork::String, int>>& gaugeJustifyNames();
const std::vector<std::pair<vork::String, int>>& gaugeDirectionChoices();
const std::vector<std::pair<vork::String, int>>& textColourModeNames();
const std::vector<std::pair<vork::String, int>>& valueColourModeNames();

class TextBaseGauge : public Gauge
{
public:
    /// The colour input reference key.
    static constexpr std::uint16_t colourInputKey = 2;

    /// Size not stored; the alarm colour is validated last.
    TextBaseGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t typeCode);
    ~TextBaseGauge() override;

    void buildProperties(MultiProperties& properties) override;
    void draw(GaugeRenderer& renderer) override;
    /// 0 for a gauge that moves with its text; else 0, -w/2 or -w by the justification.
    std::int16_t anchorOffset(std::int16_t width) const override;
    /// Sizes the gauge to its text.
    void updateLayout() override;
    bool supportsDirectColour() override;

    // --- the five added operations
    virtual bool alarmFlash();
    virtual vork::GuardedPtr<Channel> colourInput();
    virtual void setAlarmFlash(bool on);
    virtual void setColourInput(const vork::GuardedPtr<Channel>& channel);
    /// The first channel of the setup's channel list becomes the colour input; none: nothing.
    virtual void assignDefaultColourInput();

    const vork::String& text() const { return text_; }
    const GaugeFont& font() const { return font_; }
    const GaugeColour& textColour() const { return textColour_.value; }
    const GaugeColour& backgroundColour() const { return backgroundColour_.value; }
    GaugeJustify justify() const { return justify_.value; }
    GaugeDirection direction() const { return direction_.value; }
    void setText(const vork::String& text);
    void setFont(const GaugeFont& font);
    void setTextColour(const GaugeColour& colour);
    void setBackgroundColour(const GaugeColour& colour);
    /// Keeps the drawn text in place: the stored x moves by the change of the anchor offset.
    void setJustify(GaugeJustify justify);
    void setDirection(GaugeDirection direction);
    /// The text's size in the gauge's font ((0, 0) without screen graphics or font).
    GaugeSize textExtent();

    // --- colour modes
    TextColourMode textColourMode();
    ValueColourMode valueColourMode();
    void setTextColourMode(TextColourMode mode);
    void setValueColourMode(ValueColourMode mode);
    /// PropertyError "Direct colour mode not supported by the display" without direct colour.
    void enterDirectColour();
    void ensureColourInput();
    /// VID_WARNING_RGB, opaque green when absent.
    GaugeColour alarmColour();
    void setAlarmColour(const GaugeColour& colour);
    double alarmLimit();
    void setAlarmLimit(double limit);
    const ColourMap& colourMap() const { return colourMap_; }
    void setColourMap(const ColourMap& map);
    double colourPreview() const { return colourPreview_; }
    void setColourPreview(double value);
    bool isDirectColour();
    bool usesAlarmColour();
    /// Writes the page's warning colour ("Validate alarm colour") when the mode uses an alarm colour
    /// and the item has none.
    void validateAlarmColour();
    GaugeColour previewColour() const;
    /// The colour the editor draws the text in.
    GaugeColour displayColour();

    // --- properties the types add in their order
    void addTextColourProperty(MultiProperties& properties);
    void addFontProperty(MultiProperties& properties);
    void addJustifyProperty(MultiProperties& properties);
    void addBackgroundColourProperty(MultiProperties& properties);
    void addDirectionProperty(MultiProperties& properties);
    void addTextColourModeProperties(MultiProperties& properties);
    void addValueColourModeProperties(MultiProperties& properties);

    bool movesWithText = false;

protected:
    void add(const GaugeRect& rect) override;
    void load() override;
    void applyDefaults();

    GaugeValue<GaugeColour> textColour_;
    GaugeValue<GaugeColour> backgroundColour_;
    GaugeValue<GaugeJustify> justify_;
    GaugeValue<GaugeDirection> direction_;
    /// The types read their stored text themselves (load gives the name as the text).
    vork::String text_;
    GaugeFont font_;

private:
    bool hasColourInput();
    void resetColourMap();
    void finishModeChange();
    void addAlarmProperties(MultiProperties& properties);
    void addColourInputProperty(MultiProperties& properties, const char* key);
    void addDirectColourProperties(MultiProperties& properties);

    ColourMap colourMap_;
    double colourPreview_ = std::nan("");
};
