// Axis tick layout: tidy steps, first tick and major index, decimals, label texts and label stride.
#include "vork/axis/axis_tick_gen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace vork::gui::wx {

namespace {

// Turns an axis range and pixel length into tick positions and label texts without storing a list
// of ticks. A recompute lays out steps and counts (linear or logarithmic), then derives the label
// decimals from them, then measures the finished label texts to find the stride between labels;
// each stage reads the results of the one before. Afterwards value, position and label work out a
// tick from its index and these few numbers. The iteration keeps a cursor of its own, which
// recompute sets back.
constexpr double kTickTolerance = 0.000001;
// Larger than any real count (at most 15), so the first real count always replaces it in a minimum
// search.
constexpr int kNoDecimals = 9999;
constexpr int kMaxTicks = 100000;
// Least number of free pixels between the end of one label and the start of the next.
constexpr int kLabelGap = 5;

struct NiceStep
{
    double step;
    int subdivisions;
};

/// 10^e, exact for the small exponents the steps use.
double powerOfTen(int e)
{
    return e < 0 ? 1.0 / std::pow(10.0, -e) : std::pow(10.0, e);
}

/// |s| as m x 10^e with 1 <= m < 10, then m rounded to the tidy values of the rule.
NiceStep niceStep(double s, bool timeRule)
{
    double a = std::fabs(s);
    // log10(0) is minus infinity, so a zero step is treated as 1.
    if (a == 0)
        a = 1;
    int e = static_cast<int>(std::floor(std::log10(a)));
    double m = a / powerOfTen(e);
    // Rounding in log10 can leave the exponent one off next to a power of ten; this brings m back
    // into 1 <= m < 10 before the bands are chosen.
    if (m >= 10) {
        m /= 10;
        ++e;
    } else if (m < 1) {
        m *= 10;
        --e;
    }
    double n;
    int sub;
    if (!timeRule) {
        if (m < 1.5) {
            n = 1, sub = 4;
        } else if (m < 2.5) {
            n = 2, sub = 4;
        } else if (m < 7.5) {
            n = 5, sub = 5;
        } else {
            n = 10, sub = 4;
        }
    } else {
        // Steps for times in seconds. An hour over 10 majors gives 360, so m = 3.6 and n = 3: a
        // major step of 300 s with 5 minor steps of 60 s.
        if (m < 2.25) {
            n = 1.5, sub = 5;
        } else if (m < 5) {
            n = 3, sub = 5;
        } else if (m < 7.5) {
            n = 6, sub = 4;
        } else {
            n = 9, sub = 6;
        }
    }
    // Dividing by a whole power keeps decimal steps exact: 3 / 10 is the double 0.3, while 3 * 0.1
    // gives 0.30000000000000004.
    const double step = e < 0 ? n / std::pow(10.0, -e) : n * std::pow(10.0, e);
    return { s < 0 ? -step : step, sub };
}

/// Digits after the separator that x needs (at most 15); kNoDecimals for 0.
int decimalsNeeded(double x)
{
    if (x == 0)
        return kNoDecimals;
    double d = std::fabs(x - std::round(x));
    int count = 0;
    // Shifts the fraction left until it is whole within the tolerance: 0.25, 2.5, 25 gives 2.
    while (std::fabs(d - std::round(d)) > 1e-7 && count < 15) {
        d *= 10;
        ++count;
    }
    return count;
}

double roundTo(double x, int decimals)
{
    const double f = powerOfTen(std::max(decimals, 0));
    return std::round(x * f) / f;
}

int toPixels(double x)
{
    // Converting an out-of-range double to int is undefined, so the value is clamped first. The
    // negated test also catches NaN, which becomes INT_MIN.
    if (!(x > INT_MIN))
        return INT_MIN;
    if (!(x < INT_MAX))
        return INT_MAX;
    return static_cast<int>(x);
}

/// Brackets a measurement series, also when measuring throws.
class MeasureScope
{
public:
    explicit MeasureScope(AxisTickGenMetrics& m)
        : metrics_(m)
    {
        metrics_.beginMeasure();
    }
    // Runs during unwinding too, so endMeasure must not throw. If beginMeasure throws in the
    // constructor, endMeasure is not called.
    ~MeasureScope() { metrics_.endMeasure(); }
    MeasureScope(const MeasureScope&) = delete;
    MeasureScope& operator=(const MeasureScope&) = delete;

private:
    AxisTickGenMetrics& metrics_;
};

} // namespace

AxisTickGenMetrics::~AxisTickGenMetrics() = default;

AxisTickGen::AxisTickGen()
{
    recompute();
}

void AxisTickGen::setup(double start, double end, int length, std::shared_ptr<AxisTickGenMetrics> metrics,
    bool timeFormat, bool horizontal, bool logarithmic)
{
    start_ = start;
    end_ = end;
    length_ = length;
    metrics_ = std::move(metrics);
    timeFormat_ = timeFormat;
    horizontal_ = horizontal;
    logarithmic_ = logarithmic;
    // With length 0 the new settings are stored, but the ticks of the previous layout stay until
    // the next recompute.
    if (length != 0)
        recompute();
}

void AxisTickGen::clearLayout()
{
    majorStep_ = 0;
    minorStep_ = 0;
    // Zero subdivisions mark the empty layout; the methods that divide by this count test for it
    // first.
    subdivisions_ = 0;
    firstTick_ = start_;
    tickCount_ = 0;
    firstMajor_ = 0;
    majorCount_ = 0;
    decimals_ = 0;
    labelStride_ = 1;
}

void AxisTickGen::recompute()
{
    span_ = end_ - start_;
    cursor_ = 0;
    last_ = -1;
    // Written as negated comparisons so that a NaN range also ends here. The cursor was reset
    // above, so nextTick returns false at once.
    if (!(span_ > 0) || !std::isfinite(span_) || (logarithmic_ && !(std::min(start_, end_) > 0))) {
        clearLayout();
        return;
    }
    if (logarithmic_)
        layoutLogarithmic();
    else
        layoutLinear();
    computeDecimals();
    computeLabelStride();
    resetIteration();
}

void AxisTickGen::layoutLinear()
{
    const int spacing = minSpacing();
    int n = spacing > 0 ? length_ / spacing : 100;
    // An axis shorter than one spacing would give 0 and a division by zero below; 400 pixels at a
    // spacing of 40 give 10.
    n = std::clamp(n, 1, 100);
    // Short ranges near 0 keep the 1-2-5 steps even in time format.
    const bool timeRule = timeFormat_ && (span_ >= 600 || start_ >= 600);
    const NiceStep nice = niceStep(span_ / n, timeRule);
    majorStep_ = nice.step;
    subdivisions_ = nice.subdivisions;
    // Counts whole major steps in the span, not major ticks: 0 to 1 in steps of 0.1 gives 10, with
    // 11 major ticks.
    majorCount_ = static_cast<int>(std::trunc(span_ / majorStep_));
    minorStep_ = majorStep_ / subdivisions_;

    // the first multiple of the minor step at or after the start
    const double q = std::ceil(start_ / minorStep_ - kTickTolerance);
    // Start 0.52 with minor step 0.025 gives q = 21 and a first tick of 0.525. The tolerance keeps
    // a start that is already a multiple from being skipped through rounding, and adding 0.0 turns
    // -0 into 0.
    firstTick_ = q * minorStep_ + 0.0;
    const double room = (end_ - firstTick_) / minorStep_;
    if (room < -kTickTolerance)
        tickCount_ = 0;
    else
        tickCount_ = static_cast<int>(std::min<double>(std::trunc(room + kTickTolerance) + 1, kMaxTicks));

    // majors sit on multiples of the major step: count the minor steps up to the next one
    double k = std::round(std::fmod(q, subdivisions_));
    // fmod keeps the sign of q. Start -1.3 with minor step 0.1 and 5 subdivisions has q = -13, so
    // k goes from -3 to 2 and the first major index is 3, the value -1.
    if (k < 0)
        k += subdivisions_;
    firstMajor_ = (subdivisions_ - static_cast<int>(k)) % subdivisions_;
}

void AxisTickGen::layoutLogarithmic()
{
    const double lower = std::min(start_, end_);
    const double upper = std::max(start_, end_);
    logLower_ = std::log10(lower);
    logSpan_ = std::log10(upper) - logLower_;
    logStart_ = std::log10(start_);
    logEnd_ = std::log10(end_);
    subdivisions_ = 10;
    firstMajor_ = 10;
    minorStep_ = 1;
    majorStep_ = 10;
    firstTick_ = std::ceil(logStart_);
    int decades = static_cast<int>(std::floor(logEnd_) - std::ceil(logStart_));
    decades = std::clamp(decades, 0, 100);
    majorCount_ = decades;
    // One decade of ticks below the first major and one spare above: 1 to 1000 gives 51 ticks,
    // with 1, 10, 100 and 1000 at 10, 20, 30 and 40. Tick 50 is past the end.
    tickCount_ = 10 * (decades + 2) + 1;
}

void AxisTickGen::computeDecimals()
{
    if (timeFormat_ || !fixedDecimals_) {
        double a;
        if (logarithmic_) {
            const double l = logStart_ < 0 ? std::floor(logStart_) : std::ceil(logStart_);
            a = std::pow(10.0, l);
        } else {
            a = majorStep_ - std::trunc(majorStep_);
        }
        decimals_ = 0;
        // A step of 0.05 has the logarithm -1.3, floored to -2, so 2 decimals. The 1e-9 stops a
        // power of ten whose logarithm comes out slightly low from gaining a digit.
        if (a != 0 && std::fabs(a) < 1)
            decimals_ = -static_cast<int>(std::floor(std::log10(std::fabs(a)) + 1e-9));
        return;
    }
    // m is the least digit count among the major ticks, j how often it occurred since it was
    // found, and s a runner-up count. A tick at 0 yields kNoDecimals and so does not affect the
    // result.
    int m = kNoDecimals;
    int s = kNoDecimals;
    int j = 0;
    for (int i = firstMajor_; i < tickCount_; i += subdivisions_) {
        const int d = decimalsNeeded(value(i));
        if (d < m) {
            m = d;
            j = 1;
        } else if (d == m) {
            s = d;
            ++j;
        } else if (d < s) {
            s = d;
        }
    }
    if (s == kNoDecimals)
        decimals_ = m == kNoDecimals ? -1 : m;
    else
        decimals_ = j > 2 ? s : m + 1;
}

void AxisTickGen::computeLabelStride()
{
    labelStride_ = 1;
    if (!metrics_ || tickCount_ <= 0 || subdivisions_ <= 0)
        return;
    struct Placed
    {
        int position;
        int end;
    };
    std::vector<Placed> majors;
    {
        // A block of its own, so that measuring ends before the search below starts.
        MeasureScope scope(*metrics_);
        for (int i = firstMajor_; i < tickCount_; i += subdivisions_) {
            const int p = position(i);
            majors.push_back({ p, p + labelExtent(i, *metrics_) });
        }
    }
    const std::size_t count = majors.size();
    // Takes the smallest stride at which no label comes too close to the one before. With majors
    // 40 pixels apart and labels 45 wide, stride 1 fails (80 < 85 + 5) and stride 2 fits (160 >=
    // 125 + 5).
    for (std::size_t stride = 1; stride < count; ++stride) {
        bool fits = true;
        int right = majors[0].end;
        for (std::size_t k = stride; k < count; k += stride) {
            if (majors[k].position < right + kLabelGap) {
                fits = false;
                break;
            }
            right = majors[k].end;
        }
        if (fits) {
            labelStride_ = static_cast<int>(stride);
            return;
        }
    }
    // Nothing fits, so only the first major keeps its label. A count of 0 or 1 also ends here,
    // with stride 1.
    labelStride_ = static_cast<int>(std::max<std::size_t>(count, 1));
}

double AxisTickGen::value(int i) const
{
    if (!logarithmic_)
        return i * minorStep_ + firstTick_;
    // whole decades counted downwards too, so that the ticks below the first major one stay defined
    const int a = i - firstMajor_;
    // Division rounded down, where plain integer division would round towards zero: a = -1 gives
    // decade -1 and j = 9.
    const int decade = a >= 0 ? a / 10 : -((-a + 9) / 10);
    const int j = a - 10 * decade;
    const double p = decade + logStart_;
    const double v = std::pow(10.0, p);
    if (j == 0)
        return v;
    // Within a decade the ticks are evenly spaced in value: from 1 to 10 they are 1.9, 2.8 and so
    // on.
    return v + (std::pow(10.0, p + 1) - v) * j / 10;
}

int AxisTickGen::position(int i) const
{
    if (!(span_ > 0))
        return 0;
    if (logarithmic_)
        return toPixels((std::log10(value(i)) - logLower_) / logSpan_ * length_);
    return toPixels((i * minorStep_ + (firstTick_ - start_)) / span_ * length_);
}

bool AxisTickGen::isMinor(int i) const
{
    return i < firstMajor_ || (subdivisions_ > 0 && (i - firstMajor_) % subdivisions_ != 0);
}

int AxisTickGen::majorIndex(int i) const
{
    return subdivisions_ > 0 ? (i - firstMajor_) / subdivisions_ : i - firstMajor_;
}

bool AxisTickGen::isLabelled(int i) const
{
    // The isMinor test must come first: ticks shortly before the first major also get major index
    // 0 by truncation.
    return !isMinor(i) && majorIndex(i) % std::max(labelStride_, 1) == 0;
}

AxisTickInfo AxisTickGen::tickInfo(int i) const
{
    return { i, isMinor(i), isLabelled(i), position(i) };
}

void AxisTickGen::label(int i, String& out) const
{
    out = formatValue(value(i));
}

String AxisTickGen::formatValue(double x) const
{
    x += 0.0; // no "-0"
    if (timeFormat_) {
        const int d = std::max(decimals_, 0);
        // Rounding before the split lets a carry reach the minutes: 299.9999999 becomes 5:00, not
        // 4:60.
        x = roundTo(x, d) + 0.0;
        String out;
        if (x < 0) {
            out = "-";
            x = -x;
        }
        bool hours = false;
        // Strictly greater, so exactly one hour reads 60:00.
        if (x > 3600) {
            const double h = std::trunc(x / 3600);
            out += String::number(h, 'f', 0) + "h";
            x -= h * 3600;
            hours = true;
        }
        const double minutes = std::trunc(x / 60);
        String m = String::number(minutes, 'f', 0);
        if (hours)
            m.pad(2, L'0');
        out += m;
        const double seconds = roundTo(x - 60 * minutes, d) + 0.0;
        out += seconds < 10 ? ":0" : ":";
        out += String::number(seconds, 'f', d);
        return out;
    }
    if (fixedDecimals_ && decimals_ >= 0) {
        const String shortest = String::number(x, 'f', -1);
        const std::size_t sep = shortest.findFirstOf(".,");
        // A value that needs more digits than the axis shows gets an empty label instead of a
        // rounded one: 0.25 with 1 decimal.
        if (sep != String::npos && shortest.length() - sep - 1 > static_cast<std::size_t>(decimals_))
            return String();
        return String::number(x, 'f', decimals_);
    }
    return String::number(x, 'g', -1);
}

int AxisTickGen::labelExtent(int i, AxisTickGenMetrics& metrics) const
{
    String text;
    label(i, text);
    const TextExtent e = metrics.textExtent(text);
    return horizontal_ != swap_ ? e.width : e.height;
}

void AxisTickGen::resetIteration()
{
    cursor_ = logarithmic_ && tickCount_ > 0 ? firstMajor_ : 0;
    last_ = -1;
}

bool AxisTickGen::nextTick(bool& minor, bool& labelled, int& position)
{
    if (cursor_ >= tickCount_)
        return false;
    const AxisTickInfo t = tickInfo(cursor_);
    minor = t.minor;
    labelled = t.labelled;
    position = t.position;
    last_ = cursor_++;
    return true;
}

void AxisTickGen::lastLabel(String& out) const
{
    if (last_ < 0)
        out.clear();
    else
        label(last_, out);
}

void AxisTickGen::longestLabel(String& out) const
{
    out.clear();
    if (subdivisions_ <= 0)
        return;
    String text;
    for (int i = firstMajor_; i < tickCount_; i += subdivisions_) {
        label(i, text);
        if (text.length() > out.length())
            out = text;
    }
}

int AxisTickGen::zeroPosition() const
{
    if (length_ == 0)
        return 0;
    if (logarithmic_)
        return -1;
    if (!(span_ > 0))
        return 0;
    // Start divided by the value per pixel: -1 to 3 on 400 pixels gives 100. The result can lie
    // outside the axis when the range does not contain 0.
    return toPixels(-start_ / (span_ / length_));
}

} // namespace vork::gui::wx
