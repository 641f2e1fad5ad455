// Tick layout of one chart axis: a tidy major step with minor subdivisions (or decades on a
// logarithmic axis), label decimals and texts, and how many major ticks to skip between labels so
// that measured labels do not overlap.
#pragma once

#include <memory>

#include "vork/base/string.h"

namespace vork::gui::wx {

/// Size of a measured text in pixels.
struct TextExtent
{
    int width = 0;
    int height = 0;
};

/// Measures label texts. beginMeasure and endMeasure bracket every series of textExtent calls.
class AxisTickGenMetrics
{
public:
    virtual ~AxisTickGenMetrics();
    virtual void beginMeasure() = 0;
    virtual void endMeasure() = 0;
    virtual TextExtent textExtent(const String& text) = 0;
};

/// What the chart needs to draw one tick.
struct AxisTickInfo
{
    int index = -1;
    bool minor = true;
    bool labelled = false;
    int position = 0; ///< pixels from the start of the axis
};

/// Ticks are numbered 0 .. tickCount()-1 in minor steps; tick i is major when it is at least
/// firstMajorIndex() and a whole number of subdivisions past it.
class AxisTickGen
{
public:
    /// Range 0 .. 1 on one pixel, laid out.
    AxisTickGen();

    /// Stores the settings; lays the axis out again unless length is 0.
    void setup(double start, double end, int length, std::shared_ptr<AxisTickGenMetrics> metrics,
        bool timeFormat, bool horizontal, bool logarithmic);
    /// The whole layout. A range that is not positive (or, on a logarithmic axis, that does not lie
    /// above 0) gives no ticks.
    void recompute();

    // Settings read by the next recompute.
    void setSwap(bool swap) { swap_ = swap; }
    void setFixedDecimals(bool fixed) { fixedDecimals_ = fixed; }
    void setMinMajorSpacing(int pixels) { minSpacing_ = pixels; }
    void setMinTimeMajorSpacing(int pixels) { minTimeSpacing_ = pixels; }
    void setMetrics(std::shared_ptr<AxisTickGenMetrics> metrics) { metrics_ = std::move(metrics); }

    double start() const { return start_; }
    double end() const { return end_; }
    double span() const { return span_; }
    int length() const { return length_; }
    bool isTimeFormat() const { return timeFormat_; }
    bool isLogarithmic() const { return logarithmic_; }

    double majorStep() const { return majorStep_; }
    double minorStep() const { return minorStep_; }
    int subdivisions() const { return subdivisions_; }
    double firstTick() const { return firstTick_; }
    int tickCount() const { return tickCount_; }
    int firstMajorIndex() const { return firstMajor_; }
    int majorCount() const { return majorCount_; }
    /// Label decimals; -1 when the fixed-decimals rule found no major tick.
    int decimals() const { return decimals_; }
    int labelStride() const { return labelStride_; }

    double value(int i) const;
    int position(int i) const;
    bool isMinor(int i) const;
    /// (i - firstMajorIndex) / subdivisions.
    int majorIndex(int i) const;
    bool isLabelled(int i) const;
    AxisTickInfo tickInfo(int i) const;
    void label(int i, String& out) const;
    /// The label text of a value with the current decimals.
    String formatValue(double x) const;
    /// Label i's extent along the axis: its width when horizontal XOR swap, else its height.
    int labelExtent(int i, AxisTickGenMetrics& metrics) const;

    /// Starts the iteration again (at the first major tick on a logarithmic axis, whose ticks
    /// below it have no meaningful value).
    void resetIteration();
    /// The next tick; false after the last. Ticks past the axis length are the caller's to skip.
    bool nextTick(bool& minor, bool& labelled, int& position);
    /// The label of the tick nextTick returned last; empty before the first.
    void lastLabel(String& out) const;
    /// The longest label (in characters) of all major ticks; the first of equals.
    void longestLabel(String& out) const;
    /// Pixel position of the value 0 on a linear axis; -1 on a logarithmic axis, 0 for length 0.
    int zeroPosition() const;

private:
    void clearLayout();
    void layoutLinear();
    void layoutLogarithmic();
    void computeDecimals();
    void computeLabelStride();
    int minSpacing() const { return timeFormat_ ? minTimeSpacing_ : minSpacing_; }

    double start_ = 0;
    double end_ = 1;
    double span_ = 1;
    int length_ = 1;
    bool timeFormat_ = false;
    bool horizontal_ = true;
    bool swap_ = false;
    bool fixedDecimals_ = false;
    bool logarithmic_ = false;
    std::shared_ptr<AxisTickGenMetrics> metrics_;
    int minSpacing_ = 40;
    int minTimeSpacing_ = 60;

    double majorStep_ = 0;
    double minorStep_ = 0;
    int subdivisions_ = 0;
    double firstTick_ = 0;
    int tickCount_ = 0;
    int firstMajor_ = 0;
    int majorCount_ = 0;
    int decimals_ = 0;
    int labelStride_ = 1;

    double logLower_ = 0; ///< log10 of the smaller end
    double logSpan_ = 1;
    double logStart_ = 0;
    double logEnd_ = 1;

    int cursor_ = 0;
    int last_ = -1;
};

} // namespace vork::gui::wx
