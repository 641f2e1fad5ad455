// Charts of the bus-load report: baskets come from one integer basket index, so the count, the labels
// and the filled baskets always agree.
#include "editor/charts/histogram_chart.h"

#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include "platform/files/atomic_save.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <ostream>
#include <set>
#include <sstream>

namespace editor {

namespace {

// Collects numbers and writes them as charts in text form, one row per series with separators
// between the cells. Writing a chart first calls the virtual Generate, which rebuilds labels and
// series from the values and can stop the output when there is no data. A histogram sorts its
// values on first read, derives aligned baskets from their range, then fills count, percentage,
// cumulative and sum rows. A joint histogram holds no values of its own but lays two other charts
// over one common set of baskets.
constexpr unsigned kStrNoHistogramData = 33936;
constexpr unsigned kStrLength = 33937;
constexpr unsigned kStrCount = 33938;
constexpr unsigned kStrSum = 33939;
constexpr unsigned kStrCumulative = 33959;

constexpr double kEmptyHigh = std::numeric_limits<double>::max();
constexpr double kEmptyLow = std::numeric_limits<double>::min();
// Marks a cell to be left blank; the writer puts out its separator but no number, so later cells
// stay in their columns.
constexpr double kEmptyCell = std::numeric_limits<double>::infinity();

std::string bracketedUnit(const std::string& unit) { return " [" + unit + "]"; }

// Expects bare line feeds: a carriage return already in the text is copied too, so a finished pair
// would get a second one.
std::string chartCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

// The classic locale keeps the decimal point and leaves out digit grouping whatever the user's
// settings. The stream's default precision gives six significant digits, so 1234567 becomes
// 1.23457e+06.
std::string FormatChartNumber(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// ---- VGenerateChart

VGenerateChart::VGenerateChart(std::string title)
    : mTitle(std::move(title))
{
}

VGenerateChart::~VGenerateChart() = default;

// Rows are found by name and keep the order in which their names first appeared, so a repeated
// name extends the existing row.
void VGenerateChart::AppendValue(const std::string& seriesName, double value)
{
    for (Series& series : mSeries) {
        if (series.name == seriesName) {
            series.values.push_back(value);
            return;
        }
    }
    mSeries.push_back(Series{seriesName, {value}});
}

bool VGenerateChart::Generate(std::ostream& /*stream*/) { return true; }

std::ostream& VGenerateChart::WriteTo(std::ostream& stream)
{
    // Must come before the title and labels are written, because Generate fills them. On false the
    // stream holds only what Generate itself wrote, such as the message that there is no data.
    if (!Generate(stream))
        return stream;
    stream << mTitle << '\n';
    if (!mLabels.empty()) {
        for (std::size_t i = 0; i < mLabels.size(); ++i) {
            if (i > 0)
                stream << mSeparator;
            stream << mLabels[i];
        }
        stream << '\n';
    }
    for (const Series& series : mSeries) {
        stream << series.name;
        for (double value : series.values) {
            stream << mSeparator;
            if (value != kEmptyCell)
                stream << FormatChartNumber(value);
        }
        stream << '\n';
    }
    return stream;
}

bool VGenerateChart::WriteFile(const std::filesystem::path& path)
{
    if (path.empty())
        return false;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    std::size_t longest = 0;
    for (const Series& series : mSeries)
        longest = std::max(longest, series.values.size());
    if (longest > 0) {
        text << mTitle;
        for (std::size_t i = 0; i < longest; ++i)
            text << mSeparator << "    ";
        text << '\n';
        WriteTo(text);
    }
    return !platform::files::trySaveFileAtomically(path, chartCrLf(text.str()));
}

// ---- VHistogramChart

VHistogramChart::VHistogramChart(
    std::string title, bool fromData, std::string unit, double resolution, unsigned basketCount)
    : VGenerateChart(std::move(title))
    , mFromData(fromData)
    , mResolution(std::max(resolution, 0.00001))
    , mBasketCount(basketCount == 0 ? 1 : basketCount)
    , mUnit(std::move(unit))
{
}

void VHistogramChart::AddValue(double value)
{
    if (std::isnan(value))
        mHasNan = true;
    // Written as a negated comparison so that a NaN on either side counts as out of order.
    if (!mValues.empty() && !(mValues.back() <= value))
        mSorted = false;
    mValues.push_back(value);
    ++mValueCount;
}

void VHistogramChart::AddValues(const double* values, std::size_t count)
{
    if (count == 0)
        return;
    // Has to run before the insertion, as it compares the first new value with the last one
    // already held.
    NoteValues(values, count);
    mValues.insert(mValues.end(), values, values + count);
    mValueCount += static_cast<unsigned>(count);
}

void VHistogramChart::AddValues(VKeptVector<double>&& values)
{
    // Storage is taken over only by a chart without values; otherwise the new values are copied
    // behind the old ones. After the swap the caller's vector holds the chart's former, empty
    // storage.
    if (!mValues.empty() || values.empty()) {
        AddValues(values.data(), values.size());
        return;
    }
    NoteValues(values.data(), values.size());
    mValueCount += static_cast<unsigned>(values.size());
    mValues.swap(values);
}

// Updates the NaN and order flags for a block about to be added, so that values arriving in order
// need no sort later. Needs at least one value, because it reads values[0] at once.
void VHistogramChart::NoteValues(const double* values, std::size_t count)
{
    bool inOrder = mValues.empty() || mValues.back() <= values[0];
    // Two values at a time: a NaN is the value unequal to itself, and a pair with a NaN is out of order.
    using TwoDoubles = double __attribute__((vector_size(16)));
    using TwoMasks = long long __attribute__((vector_size(16)));
    auto two = [values](std::size_t i) {
        TwoDoubles pair;
        // Copying the bytes allows any start address; values + i need not lie on a 16-byte
        // boundary.
        std::memcpy(&pair, values + i, sizeof pair);
        return pair;
    };
    TwoMasks nanLanes = { 0, 0 };
    TwoMasks descentLanes = { 0, 0 };
    std::size_t i = 1;
    // Each pass compares two neighbouring pairs. With five values, i = 1 checks 0-1 and 1-2, and i
    // = 3 checks 2-3 and 3-4. The results are only gathered in the masks, without a branch per
    // value.
    for (; i + 1 < count; i += 2) {
        const TwoDoubles before = two(i - 1);
        const TwoDoubles after = two(i);
        nanLanes |= before != before;
        descentLanes |= ~(before <= after);
    }
    bool nan = (nanLanes[0] | nanLanes[1]) != 0;
    bool descent = (descentLanes[0] | descentLanes[1]) != 0;
    // The loop tested for NaN only up to index i - 2, the end of its last left-hand pair, so the
    // rest starts at i - 1. For five values that is index 4.
    for (std::size_t j = i - 1; j < count; ++j)
        nan |= std::isnan(values[j]);
    for (; i < count; ++i)
        descent |= !(values[i - 1] <= values[i]);
    mHasNan |= nan;
    mSorted &= inOrder && !descent;
}

// Const, yet it reorders the stored values in place, so the order of adding is lost after the
// first read. Later calls return at once until a value arrives out of order.
void VHistogramChart::SortValues() const
{
    if (mSorted)
        return;
    if (mHasNan) {
        // A not-a-number compares with nothing: where it and the values after it land depends on how
        // an ordered tree was shaped by the values before. Built the same way here, so that the order
        // stays what it always was.
        std::multiset<double> tree;
        for (double value : mValues)
            tree.insert(value);
        std::copy(tree.begin(), tree.end(), mValues.begin());
    } else {
        // Stable, so that equal values that differ in sign, 0.0 and -0.0, stay in the order they
        // were added.
        std::stable_sort(mValues.begin(), mValues.end());
    }
    mSorted = true;
}

const VKeptVector<double>& VHistogramChart::Values() const
{
    SortValues();
    return mValues;
}

// For an empty chart the highest double, so that taking the smaller of two minimums picks the
// chart that has values.
double VHistogramChart::Min() const { return mValues.empty() ? kEmptyHigh : Values().front(); }

double VHistogramChart::Max() const { return mValues.empty() ? kEmptyLow : Values().back(); }

// Adds in ascending order, so without NaN the rounding of the sum does not depend on the order of
// adding.
double VHistogramChart::Sum() const
{
    double sum = 0;
    for (double value : Values())
        sum += value;
    return sum;
}

double VHistogramChart::Mean() const { return mValues.empty() ? kEmptyLow : Sum() / mValueCount; }

double VHistogramChart::Median() const
{
    if (mValues.empty())
        return kEmptyLow;
    const VKeptVector<double>& values = Values();
    const std::size_t count = values.size();
    if (count % 2 == 1)
        return values[count / 2];
    // With an even count the two middle values are averaged: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    return (values[count / 2 - 1] + values[count / 2]) / 2;
}

// Takes the data range in min and max and returns it widened to whole baskets. For 3 to 47 with 10
// baskets and resolution 1, the raw width 4.4 becomes 5, the range 0 to 50 and the count 10.
// Alignment can add a basket: 4 to 14 with 2 baskets has width 5 but runs from 0 to 15, so there
// are 3.
void VHistogramChart::ComputeBaskets(double& min, double& max, unsigned& count, double& width) const
{
    if (!mFromData) {
        min = 0;
        max = std::max(max, 1.0);
    }
    width = (max - min) / mBasketCount;
    if (mResolution > width)
        width = mResolution;
    else
        width = mResolution * std::ceil(width / mResolution);
    min = std::floor(min / width) * width;
    max = std::ceil(max / width) * width;
    // Taking off a two-hundredth of a width keeps a tiny rounding error from adding an empty
    // basket. If all values are equal and on a basket edge, the result is 0, and the next line
    // raises it to 1.
    const double baskets = std::ceil((max - min - width / 200) / width);
    count = baskets >= 1 ? static_cast<unsigned>(baskets) : 1u;
}

std::vector<VHistogramChart::Basket> VHistogramChart::FillBaskets(double min, double width, unsigned count) const
{
    std::vector<Basket> baskets(count, Basket{0, 0.0});
    unsigned index = 0;
    for (double value : Values()) {
        // The values come sorted, so the index only moves forward. A value on an edge belongs to
        // the lower basket: with width 5 from 0, 5 goes into the first and 5.1 into the second.
        // The last basket also takes whatever lies above its edge.
        while (index + 1 < count && value > min + (index + 1) * width)
            ++index;
        baskets[index].first += 1;
        baskets[index].second += value;
    }
    return baskets;
}

void VHistogramChart::BuildAxisLabels(double min, double width, unsigned count)
{
    // The first label heads the column of series names, so there is one label more than there are
    // baskets.
    mLabels.push_back(VResString(kStrLength).str() + bracketedUnit(mUnit));
    for (unsigned i = 0; i < count; ++i)
        mLabels.push_back(FormatChartNumber(min + i * width) + "--" + FormatChartNumber(min + (i + 1) * width));
}

void VHistogramChart::FillSeries(const std::vector<Basket>& baskets, unsigned total, const std::string& prefix)
{
    const std::string countName = prefix + VResString(kStrCount).str();
    const std::string countRow = countName + " [#]";
    const std::string percentRow = countName + " [%]";
    const std::string cumulativeRow = prefix + VResString(kStrCumulative).str() + " [%]";
    const std::string sumRow = prefix + VResString(kStrSum).str() + bracketedUnit(mUnit);
    unsigned counted = 0;
    for (const Basket& basket : baskets) {
        counted += basket.first;
        // Empty baskets show 0 up to the last one with a value and stay blank after it: counts 2,
        // 0, 1, 0 give 2, 0, 1 and a blank. With a total of 0 every cell is blank, which also
        // avoids dividing by zero.
        if (basket.first > 0 || counted < total) {
            AppendValue(countRow, basket.first);
            AppendValue(percentRow, basket.first * 100.0 / total);
            AppendValue(cumulativeRow, counted * 100.0 / total);
            AppendValue(sumRow, basket.second);
        } else {
            AppendValue(countRow, kEmptyCell);
            AppendValue(percentRow, kEmptyCell);
            AppendValue(cumulativeRow, kEmptyCell);
            AppendValue(sumRow, kEmptyCell);
        }
    }
}

bool VHistogramChart::Generate(std::ostream& stream)
{
    if (mValues.empty()) {
        stream << VResString(kStrNoHistogramData) << '\n';
        return false;
    }
    // Labels and series are appended to, so a second call would double the rows without this.
    mSeries.clear();
    mLabels.clear();
    double min = Min();
    double max = Max();
    unsigned count = 0;
    double width = 0;
    ComputeBaskets(min, max, count, width);
    BuildAxisLabels(min, width, count);
    FillSeries(FillBaskets(min, width, count), mValueCount, std::string());
    return true;
}

// ---- VJointHistogramChart

VJointHistogramChart::VJointHistogramChart(const VHistogramChart& refChart, const VHistogramChart& addChart,
    std::string title, bool fromData, double resolution, unsigned basketCount)
    : VHistogramChart(std::move(title), fromData, refChart.Unit(), resolution, basketCount)
    , mRefChart(&refChart)
    , mAddChart(&addChart)
{
    // The axis and sum rows take their unit from the reference chart alone, so the other chart
    // must use the same one.
    SgbAssert(mRefChart->Unit() == mAddChart->Unit(), "mRefChart.Unit() == mAddChart.Unit()", __FILE__, __LINE__);
}

// Reads both charts through stored pointers at the time of the call, so they must outlive this
// one, and values added to them since show up.
bool VJointHistogramChart::Generate(std::ostream& stream)
{
    if (mRefChart->Count() == 0 && mAddChart->Count() == 0) {
        stream << VResString(kStrNoHistogramData) << '\n';
        return false;
    }
    mSeries.clear();
    mLabels.clear();
    double min = std::min(mRefChart->Min(), mAddChart->Min());
    double max = std::max(mRefChart->Max(), mAddChart->Max());
    unsigned count = 0;
    double width = 0;
    ComputeBaskets(min, max, count, width);
    BuildAxisLabels(min, width, count);
    // Both charts are filled with the same min, width and count, so their cells line up under one
    // axis. Percentages refer to each chart's own number of values, and the title prefix keeps the
    // two sets of rows apart.
    FillSeries(mRefChart->FillBaskets(min, width, count), mRefChart->Count(), mRefChart->Title() + " ");
    FillSeries(mAddChart->FillBaskets(min, width, count), mAddChart->Count(), mAddChart->Title() + " ");
    return true;
}

} // namespace editor
