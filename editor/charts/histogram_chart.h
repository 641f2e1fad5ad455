// Charts written as separated text rows: a generic table of named series under a label row, and
// histograms that count collected values into baskets aligned to a resolution.
#pragma once

#include "editor/bussim/kept_arrays.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace editor {

/// A table chart: a title, an axis label row and named rows of numbers. A value of +infinity stands
/// for an empty cell.
class VGenerateChart
{
public:
    struct Series
    {
        std::string name;
        std::vector<double> values;
    };

    explicit VGenerateChart(std::string title);
    virtual ~VGenerateChart();
    VGenerateChart(const VGenerateChart&) = default;
    VGenerateChart& operator=(const VGenerateChart&) = default;
    VGenerateChart(VGenerateChart&&) noexcept = default;
    VGenerateChart& operator=(VGenerateChart&&) noexcept = default;

    /// Writes the file: created or truncated, saved atomically with CR LF line ends. When some series
    /// holds values the title line with one separator and four blanks per value of the longest series
    /// comes first, then WriteTo. An empty path writes nothing and answers false, as does a failed
    /// save (the old file is kept then).
    virtual bool WriteFile(const std::filesystem::path& path);
    /// Generates the rows and, when that succeeds, writes title, label row and series, one line each
    /// ("\n" ends a line).
    virtual std::ostream& WriteTo(std::ostream& stream);
    /// Fills the rows; the base has nothing to generate and answers true.
    virtual bool Generate(std::ostream& stream);

    /// Appends to the series of that name, which is created at the end when it is new.
    void AppendValue(const std::string& seriesName, double value);

    const std::string& Title() const { return mTitle; }
    void SetTitle(const std::string& title) { mTitle = title; }
    char Separator() const { return mSeparator; }
    void SetSeparator(char separator) { mSeparator = separator; }
    const std::vector<Series>& GetSeries() const { return mSeries; }
    const std::vector<std::string>& Labels() const { return mLabels; }

protected:
    std::string mTitle;
    std::vector<Series> mSeries;
    std::vector<std::string> mLabels;
    char mSeparator = ';';
};

/// A histogram over collected values: count, percentage, cumulative percentage and sum per basket.
/// Basket i spans (min + i * width, min + (i + 1) * width]; the first basket also holds min.
class VHistogramChart : public VGenerateChart
{
public:
    /// One basket: number of values and their sum.
    using Basket = std::pair<unsigned, double>;

    /// A resolution below 0.00001 becomes 0.00001, a basket count of 0 becomes 1. fromData false makes
    /// the range start at 0 and reach at least 1.
    VHistogramChart(std::string title, bool fromData, std::string unit, double resolution, unsigned basketCount);

    void AddValue(double value);
    /// The same as AddValue for each of count values in turn.
    void AddValues(const double* values, std::size_t count);
    /// The same for the values of the array; a chart without values takes the array itself.
    void AddValues(VKeptVector<double>&& values);
    /// Makes room for count more values, so that adding them allocates once.
    void ReserveValues(std::size_t count) { mValues.reserve(mValues.size() + count); }
    const std::string& Unit() const { return mUnit; }
    unsigned Count() const { return mValueCount; }
    /// The smallest value; the largest double when there is none.
    double Min() const;
    /// The largest value; the smallest positive normal double when there is none (so too Mean, Median).
    double Max() const;
    double Mean() const;
    double Median() const;
    double Sum() const;
    /// The values in ascending order, equal ones in the order they came.
    const VKeptVector<double>& Values() const;

    /// Aligns min and max to the basket width and gives the number of baskets (at least 1).
    void ComputeBaskets(double& min, double& max, unsigned& count, double& width) const;
    /// Exactly count baskets: each value goes to the first basket whose upper bound it does not exceed
    /// (the last one at most).
    std::vector<Basket> FillBaskets(double min, double width, unsigned count) const;
    /// The label header and one "lo--hi" label per basket.
    void BuildAxisLabels(double min, double width, unsigned count);
    /// The four rows, named with the prefix; baskets after the last counted value give empty cells.
    void FillSeries(const std::vector<Basket>& baskets, unsigned total, const std::string& prefix);

    /// Without values writes "No histogram data to report" and answers false; otherwise fills the rows.
    bool Generate(std::ostream& stream) override;

    bool FromData() const { return mFromData; }
    void SetFromData(bool fromData) { mFromData = fromData; }
    double Resolution() const { return mResolution; }
    void SetResolution(double resolution) { mResolution = resolution; }
    unsigned BasketCount() const { return mBasketCount; }
    void SetBasketCount(unsigned count) { mBasketCount = count; }

private:
    /// Puts the values in order once after values were added.
    void SortValues() const;
    /// Notes whether count values to be added after those held keep the order and hold a NaN.
    void NoteValues(const double* values, std::size_t count);

    /// In the order they came until the next read sorts them. Kept when freed, for the next run.
    mutable VKeptVector<double> mValues;
    mutable bool mSorted = true;
    bool mHasNan = false;
    unsigned mValueCount = 0;
    bool mFromData;
    double mResolution;
    unsigned mBasketCount;
    std::string mUnit;
};

/// Two histograms of one unit over common baskets; the two charts must outlive it.
class VJointHistogramChart : public VHistogramChart
{
public:
    /// Different units of the two charts fail the assertion "mRefChart.Unit() == mAddChart.Unit()".
    VJointHistogramChart(const VHistogramChart& refChart, const VHistogramChart& addChart, std::string title,
        bool fromData, double resolution, unsigned basketCount);

    /// Both charts' rows, each named with its chart's title and a blank. Writes the empty-chart line
    /// and answers false only when neither chart has a value.
    bool Generate(std::ostream& stream) override;

private:
    const VHistogramChart* mRefChart;
    const VHistogramChart* mAddChart;
};

/// A double as the report writes numbers: six significant digits, shortest form, C locale.
std::string FormatChartNumber(double value);

} // namespace editor
