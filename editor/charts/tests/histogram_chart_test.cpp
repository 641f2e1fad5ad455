// The histogram charts against rows worked out by hand from the basket rules.
#include "editor/charts/histogram_chart.h"

#include "editor/shell/assertion.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace editor {
namespace {

// WriteTo generates the rows itself, so no test has to call Generate before it. For a chart
// without values the text is the empty-chart line alone.
std::string written(VGenerateChart& chart)
{
    std::ostringstream out;
    chart.WriteTo(out);
    return out.str();
}

// Adds the values one by one in the given order, so an unsorted list also tests the sorting. With
// the default resolution of 1 and at most 25 baskets, small whole numbers get baskets of width 1.
VHistogramChart chartOf(const std::vector<double>& values, bool fromData = true, double resolution = 1.0,
    unsigned baskets = 25, const std::string& title = "Idle phases")
{
    VHistogramChart chart(title, fromData, "ms", resolution, baskets);
    for (double value : values)
        chart.AddValue(value);
    return chart;
}

// The range 1 to 7 gives six baskets of width 1. The first one holds both 1 and 2, since it
// includes the minimum as well as its upper bound; 3 goes to 2--3 and 7 to 6--7. Two of four
// values make 50 percent, and the sums 3, 3 and 7 add up to 13.
TEST(VHistogramChart, WritesTheRowsOfTheWorkedExample)
{
    VHistogramChart chart = chartOf({7, 1, 3, 2});
    EXPECT_EQ(written(chart),
        "Idle phases\n"
        "Length [ms];1--2;2--3;3--4;4--5;5--6;6--7\n"
        "Count [#];2;1;0;0;0;1\n"
        "Count [%];50;25;0;0;0;25\n"
        "Cumulative [%];50;75;75;75;75;100\n"
        "Sum [ms];3;3;0;0;0;7\n");
}

// The second write generates again, so Generate has to replace the old rows and labels instead of
// appending to them. Seven labels are the header and the six baskets from 1 to 7.
TEST(VHistogramChart, WritingTwiceGivesTheSameRowsTwice)
{
    VHistogramChart chart = chartOf({1, 2, 3, 7});
    const std::string first = written(chart);
    EXPECT_EQ(written(chart), first);
    EXPECT_EQ(chart.Labels().size(), 7u);
}

TEST(VHistogramChart, BasketRanges)
{
    struct Case
    {
        // Shown by SCOPED_TRACE when a case fails. The fields after the resolution are the
        // expected results: the aligned range, the number of baskets and their width.
        const char* name;
        std::vector<double> values;
        bool fromData;
        double resolution;
        double min, max;
        unsigned count;
        double width;
    };
    // In "ten baskets" the maximum 12.5 is aligned up to 13, so 3 to 13 gives ten baskets of width
    // 1. In the wide range, width 1 would need 100 baskets; the limit of 25 makes the width 4. In
    // the last case 0.3 / 0.1 is just below 3 in doubles, which fits the expected minimum 0.2, and
    // 0.2 to 0.9 then takes seven baskets.
    const Case cases[] = {
        { "worked example", { 1, 2, 3, 7 }, true, 1.0, 1, 7, 6, 1 },
        { "ten baskets", { 3, 4, 5, 6, 10, 12.5 }, true, 1.0, 3, 13, 10, 1 },
        { "all equal", { 5, 5, 5 }, true, 1.0, 5, 5, 1, 1 },
        { "range from zero reaches 1", { 0.3 }, false, 0.1, 0, 1, 10, 0.1 },
        { "wide range widens the baskets", { 0, 100 }, true, 1.0, 0, 100, 25, 4 },
        { "widths not exact in binary", { 0.3, 0.35, 0.9 }, true, 0.1, 0.2, 0.9, 7, 0.1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VHistogramChart chart = chartOf(c.values, c.fromData, c.resolution);
        // ComputeBaskets changes min and max in place, so they go in as the plain extremes of the
        // values and come back aligned.
        double min = chart.Min();
        double max = chart.Max();
        unsigned count = 0;
        double width = 0;
        chart.ComputeBaskets(min, max, count, width);
        // Compared with a tolerance because multiples of a width such as 0.1 are not exact in
        // doubles.
        EXPECT_NEAR(min, c.min, 1e-9);
        EXPECT_NEAR(max, c.max, 1e-9);
        EXPECT_EQ(count, c.count);
        EXPECT_NEAR(width, c.width, 1e-9);
    }
}

TEST(VHistogramChart, CountsLabelsAndCellsAlwaysAgree)
{
    // Widths that binary doubles cannot hold exactly once made the labels and baskets outnumber the count.
    const std::vector<std::vector<double>> sets = {
        { 0.3, 0.35, 0.9 }, { 0.25, 0.5, 0.75 }, { 0.1, 0.2, 0.7 }, { 0.05 }, { 1e-3, 0.999 } };
    for (bool fromData : { true, false }) {
        for (const auto& values : sets) {
            SCOPED_TRACE(testing::Message() << "fromData " << fromData << ", first " << values[0]);
            VHistogramChart chart = chartOf(values, fromData, 0.1);
            std::ostringstream out;
            // Stops this test on failure, since the checks below index into the series that
            // Generate fills.
            ASSERT_TRUE(chart.Generate(out));
            // The first label is the row's header, such as "Length [ms]", and belongs to no
            // basket.
            const std::size_t labels = chart.Labels().size() - 1;
            ASSERT_EQ(chart.GetSeries().size(), 4u);
            double counted = 0;
            for (const auto& series : chart.GetSeries())
                EXPECT_EQ(series.values.size(), labels) << series.name;
            // The first series is the count row. Its cells after the last counted value are
            // +infinity, the mark of an empty cell, and would make the total infinite if they were
            // added.
            for (double n : chart.GetSeries()[0].values)
                if (n != std::numeric_limits<double>::infinity())
                    counted += n;
            // Each value must land in exactly one basket: a value dropped at a rounded bound would
            // make the total too small, one counted twice too large.
            EXPECT_EQ(counted, values.size());
        }
    }
}

// Minimum and maximum are both 5, a range of no width. The chart still gets one basket, as wide as
// the resolution: 5--6.
TEST(VHistogramChart, SingleValueGivesOneBasket)
{
    VHistogramChart chart = chartOf({ 5 });
    EXPECT_EQ(written(chart),
        "Idle phases\nLength [ms];5--6\nCount [#];1\nCount [%];100\nCumulative [%];100\nSum [ms];5\n");
}

// With fromData false the range runs from 0 to 1, ten baskets of 0.1, and 0.25 falls into the
// third. The two baskets before it are counted as 0, while the seven after it stay empty, which
// shows as separators with nothing between them.
TEST(VHistogramChart, BasketsAfterTheLastValueAreEmptyCells)
{
    VHistogramChart chart = chartOf({ 0.25 }, false, 0.1, 25);
    EXPECT_EQ(written(chart),
        "Idle phases\n"
        "Length [ms];0--0.1;0.1--0.2;0.2--0.3;0.3--0.4;0.4--0.5;0.5--0.6;0.6--0.7;0.7--0.8;0.8--0.9;0.9--1\n"
        "Count [#];0;0;1;;;;;;;\n"
        "Count [%];0;0;100;;;;;;;\n"
        "Cumulative [%];0;0;100;;;;;;;\n"
        "Sum [ms];0;0;0.25;;;;;;;\n");
}

// The number near 2.2e-308 is the smallest positive normal double,
// std::numeric_limits<double>::min(). The empty-chart line comes without a title, and the second
// write checks that a failed generation leaves no rows behind.
TEST(VHistogramChart, EmptyChart)
{
    VHistogramChart chart("Busy phases", true, "ms", 1.0, 25);
    EXPECT_EQ(chart.Count(), 0u);
    EXPECT_EQ(chart.Min(), std::numeric_limits<double>::max());
    EXPECT_EQ(chart.Max(), 2.2250738585072014e-308);
    EXPECT_EQ(chart.Mean(), 2.2250738585072014e-308);
    EXPECT_EQ(chart.Median(), 2.2250738585072014e-308);
    EXPECT_EQ(written(chart), "No histogram data to report\n");
    EXPECT_EQ(written(chart), "No histogram data to report\n");
}

TEST(VHistogramChart, Statistics)
{
    VHistogramChart odd = chartOf({ 4, 1, 9 });
    EXPECT_EQ(odd.Min(), 1);
    EXPECT_EQ(odd.Max(), 9);
    // 14 / 3 is not exact in binary, so the mean is compared within a few units in the last place;
    // the other results are exact.
    EXPECT_DOUBLE_EQ(odd.Mean(), 14.0 / 3);
    EXPECT_EQ(odd.Median(), 4);
    EXPECT_EQ(odd.Sum(), 14);
    VHistogramChart even = chartOf({ 4, 1, 9, 2, 2 });
    // The sixth value makes the count even. The order is 1, 2, 2, 4, 9, 10, and the median is the
    // mean of the two middle values, (2 + 4) / 2 = 3.
    even.AddValue(10);
    EXPECT_EQ(even.Count(), 6u);
    EXPECT_EQ(even.Median(), 3);
}

// The values in the order an ordered tree of doubles holds them, inserted one by one: equal values
// (also -0 and +0) in the order they came, and wherever a not-a-number and the values around it land.
std::vector<double> treeOrder(const std::vector<double>& values)
{
    // A multiset inserts an element after those equal to it, which keeps the order of arrival. A
    // not-a-number compares false with everything, so its place depends on the course of the
    // insertions; that is why the expected order is taken from a real tree.
    std::multiset<double> tree;
    for (double value : values)
        tree.insert(value);
    return { tree.begin(), tree.end() };
}

// Compares doubles by their bits: with == a -0.0 would equal +0.0, and a not-a-number would not
// even equal itself, so neither swapped zeros nor matching NaNs would be seen correctly.
template <typename Values> std::string bitsOf(const Values& values)
{
    std::ostringstream out;
    for (double value : values) {
        std::uint64_t bits = 0;
        // Copying the bytes is the well-defined way to read a double's representation as an
        // integer.
        std::memcpy(&bits, &value, sizeof bits);
        out << std::hex << bits << ' ';
    }
    return out.str();
}

TEST(VHistogramChart, ValuesInTheOrderOfAnOrderedTree)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> random;
    // A fixed start value gives the same sequence on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    unsigned state = 7;
    for (int i = 0; i < 500; ++i) {
        state = state * 1103515245u + 12345u;
        // The remainder 0 to 39 becomes -3 to 6.75 in steps of 0.25. With 500 draws from only 40
        // different values there are many duplicates.
        const double value = static_cast<double>((state >> 16) % 40) / 4 - 3;
        // The remainder 12 gives 12 / 4 - 3 = 0; one further bit of the state then decides between
        // -0.0 and +0.0, so both zeros can occur among the duplicates.
        random.push_back(value == 0 && (state >> 30) % 2 == 1 ? -0.0 : value);
    }
    std::vector<double> randomWithNan = random;
    // Puts a not-a-number at the indexes 3, 40, 77 and so on, fourteen in all, with runs of
    // ordinary values between them.
    for (std::size_t i = 3; i < randomWithNan.size(); i += 37)
        randomWithNan[i] = nan;
    const struct
    {
        const char* name;
        std::vector<double> values;
    } cases[] = {
        { "ascending", { 1, 2, 2, 3, 8 } },
        { "descending", { 8, 3, 2, 2, 1 } },
        { "signed zeros", { 0.0, -0.0, 1, -0.0, 0.0, -1 } },
        { "signed zeros ascending", { -1, -0.0, 0.0, -0.0, 2 } },
        { "infinities", { std::numeric_limits<double>::infinity(), 1, -std::numeric_limits<double>::infinity() } },
        { "random with duplicates", random },
        { "not-a-number first", { nan, 3, 1, 2 } },
        { "not-a-number in the middle", { 3, 1, nan, 2, 0, 5 } },
        { "many not-a-numbers", randomWithNan },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VHistogramChart chart = chartOf(c.values);
        const std::vector<double> expected = treeOrder(c.values);
        EXPECT_EQ(bitsOf(chart.Values()), bitsOf(expected));
        EXPECT_EQ(chart.Count(), c.values.size());
        // The sum is compared by its bits too. Rounding depends on the order of the additions, so
        // Sum has to agree with adding the values from the front of the expected order to its
        // back.
        EXPECT_EQ(bitsOf(std::vector<double> { chart.Min(), chart.Max(), chart.Median(), chart.Sum() }),
            bitsOf(std::vector<double> { expected.front(), expected.back(),
                expected.size() % 2 == 1 ? expected[expected.size() / 2]
                                         : (expected[expected.size() / 2 - 1] + expected[expected.size() / 2]) / 2,
                std::accumulate(expected.begin(), expected.end(), 0.0) }));
    }
}

TEST(VHistogramChart, ValuesAddedAfterAReadJoinTheOrder)
{
    VHistogramChart chart = chartOf({ 5, -0.0, 2 });
    // This read puts the first three values in order; the ones added below then have to join
    // values already sorted.
    EXPECT_EQ(chart.Min(), -0.0);
    for (double value : { 0.0, 1.0, 7.0, -0.0, 2.0 })
        chart.AddValue(value);
    EXPECT_EQ(bitsOf(chart.Values()), bitsOf(treeOrder({ 5, -0.0, 2, 0.0, 1.0, 7.0, -0.0, 2.0 })));
    EXPECT_EQ(chart.Max(), 7);
    // The eight values in order are -0, 0, -0, 1, 2, 2, 5, 7, so the median is (1 + 2) / 2.
    EXPECT_EQ(chart.Median(), 1.5);
}

// Values added in blocks give the chart of the same values added one by one: the same rows, order,
// count and statistics, whatever the blocks and whether a read came in between.
TEST(VHistogramChart, ValuesAddedInBlocksGiveTheSameChart)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> cases = {
        { 1, 2, 3, 4, 5, 6 },
        { 6, 5, 4, 3, 2, 1 },
        { 1, 2, 2, 1, 3 },
        { 0.0, -0.0, 0.0, 7, 7 },
        { 3, nan, 1, 2 },
        { 1, 2, nan },
        { nan, 1, 2, 3 },
        { 5 },
    };
    // One not-a-number, or one value out of order, at each place of an ascending run of odd or even
    // length (the values are looked at two at a time).
    std::vector<std::vector<double>> placed = cases;
    for (std::size_t length : { 7u, 8u })
        for (std::size_t at = 0; at < length; ++at) {
            std::vector<double> ascending(length);
            std::iota(ascending.begin(), ascending.end(), 1.0);
            std::vector<double> withNan = ascending;
            withNan[at] = nan;
            placed.push_back(withNan);
            // A swap needs a value before it, so place 0 gets no descent. At place 3 the run 1, 2,
            // 3, 4, 5 becomes 1, 2, 4, 3, 5, with a single step down.
            if (at > 0) {
                std::vector<double> descent = ascending;
                std::swap(descent[at - 1], descent[at]);
                placed.push_back(descent);
            }
        }
    for (const std::vector<double>& values : placed)
        for (std::size_t block : { 1u, 2u, 3u, 100u })
            for (bool readBetween : { false, true }) {
                SCOPED_TRACE(testing::Message() << bitsOf(values) << " in blocks of " << block
                                                << (readBetween ? ", read between" : ""));
                // The reference chart gets its values one by one, the second through the pointer
                // overload, and the third through the overload that may take over an array.
                VHistogramChart single("Latency", true, "ms", 1.0, 25);
                VHistogramChart blocks("Latency", true, "ms", 1.0, 25);
                VHistogramChart arrays("Latency", true, "ms", 1.0, 25);
                // Adding nothing is allowed, even with a null pointer, and must change neither the
                // order nor the count.
                blocks.AddValues(nullptr, 0);
                arrays.AddValues(VKeptVector<double>());
                for (std::size_t i = 0; i < values.size(); i += block) {
                    // The last block may be shorter: seven values in blocks of 3 come as 3, 3 and
                    // 1. A block of 100 is larger than every case, so all values come at once.
                    const std::size_t count = std::min(block, values.size() - i);
                    for (std::size_t j = i; j < i + count; ++j)
                        single.AddValue(values[j]);
                    blocks.AddValues(values.data() + i, count);
                    blocks.AddValues(values.data() + i + count, 0);
                    arrays.AddValues(VKeptVector<double>(values.begin() + static_cast<std::ptrdiff_t>(i),
                        values.begin() + static_cast<std::ptrdiff_t>(i + count)));
                    arrays.AddValues(VKeptVector<double>());
                    // Reading sorts what is held so far, so the next block joins sorted values;
                    // without the read it joins them in their order of arrival.
                    if (readBetween) {
                        EXPECT_EQ(bitsOf(blocks.Values()), bitsOf(single.Values()));
                        EXPECT_EQ(bitsOf(arrays.Values()), bitsOf(single.Values()));
                    }
                }
                for (VHistogramChart* chart : { &blocks, &arrays }) {
                    SCOPED_TRACE(chart == &blocks ? "blocks" : "arrays");
                    EXPECT_EQ(chart->Count(), single.Count());
                    EXPECT_EQ(bitsOf(chart->Values()), bitsOf(single.Values()));
                    EXPECT_EQ(
                        bitsOf(std::vector<double> { chart->Min(), chart->Max(), chart->Median(), chart->Sum() }),
                        bitsOf(std::vector<double> { single.Min(), single.Max(), single.Median(), single.Sum() }));
                    EXPECT_EQ(written(*chart), written(single));
                }
            }
}

// A chart without values takes an array handed to it instead of copying it; one with values adds
// a copy after its own.
TEST(VHistogramChart, AnEmptyChartTakesTheArrayItIsGiven)
{
    VHistogramChart chart("Latency", true, "ms", 1.0, 25);
    // Gives the empty chart room of its own first. It must still take over the array below,
    // because what counts is that it holds no values.
    chart.ReserveValues(16);
    VKeptVector<double> first { 1, 2, 3 };
    // The address is noted before the move, since the vector need not hold the array afterwards.
    // Only the address tells a taken array from a copied one.
    const double* const array = first.data();
    chart.AddValues(std::move(first));
    EXPECT_EQ(chart.Values().data(), array);
    VKeptVector<double> second { 0.5, 4 };
    const double* const other = second.data();
    chart.AddValues(std::move(second));
    EXPECT_NE(chart.Values().data(), other);
    // The 0.5 came last but stands first: the added values are sorted in with those already held.
    EXPECT_EQ(chart.Values(), (VKeptVector<double> { 0.5, 1, 2, 3, 4 }));
    EXPECT_EQ(chart.Count(), 5u);
}

// An array is taken back only for a request of its own size; kept arrays never pass the bound; a copy
// of a container is kept like the original.
TEST(VKeptArrays, KeepsArraysOfOneSizeUpToItsBound)
{
    // An instance of its own, so the counts below do not depend on arrays that other tests left in
    // the shared one.
    VKeptArrays kept;
    void* small = kept.Allocate(256);
    kept.Deallocate(small, 256);
    EXPECT_EQ(kept.KeptCount(), 1u);
    EXPECT_EQ(kept.KeptBytes(), 256u);
    void* larger = kept.Allocate(512);
    // The kept 256 bytes are too small for this request and stay kept, as the unchanged count
    // shows.
    EXPECT_NE(larger, small);
    EXPECT_EQ(kept.KeptCount(), 1u);
    // Taking the block back removes it from the map, so both the count and the byte total return
    // to 0.
    EXPECT_EQ(kept.Allocate(256), small);
    EXPECT_EQ(kept.KeptCount(), 0u);
    EXPECT_EQ(kept.KeptBytes(), 0u);
    kept.Deallocate(small, 256);
    kept.Deallocate(larger, 512);
    EXPECT_EQ(kept.KeptBytes(), 768u);

    // A kept array up to a quarter larger is taken, and kept again as large as it is.
    kept.Release();
    void* roomy = kept.Allocate(320);
    kept.Deallocate(roomy, 320);
    void* other = kept.Allocate(255);
    EXPECT_NE(other, roomy) << "more than a quarter larger";
    kept.Free(other, 255);
    EXPECT_EQ(kept.KeptCount(), 1u);
    EXPECT_EQ(kept.Allocate(256), roomy);
    EXPECT_EQ(kept.KeptCount(), 0u);
    kept.Deallocate(roomy, 256);
    EXPECT_EQ(kept.KeptBytes(), 320u);
    EXPECT_EQ(kept.Allocate(300), roomy);
    kept.Free(roomy, 300);
    EXPECT_EQ(kept.KeptCount(), 0u) << "freed, not kept";
    const std::size_t fresh = kept.FreshBytes();
    kept.Deallocate(kept.Allocate(64), 64);
    EXPECT_EQ(kept.FreshBytes(), fresh + 64);
    kept.Release();
    kept.Deallocate(small = kept.Allocate(256), 256);
    kept.Deallocate(larger = kept.Allocate(512), 512);

    // Pages never written: two halves of the bound and a little more take no memory from the system.
    const std::size_t half = VKeptArrays::kMaxKeptBytes / 2 + 64;
    void* a = kept.Allocate(half);
    void* b = kept.Allocate(half);
    kept.Deallocate(a, half);
    kept.Deallocate(b, half);
    // Of the two large blocks only the first fits: with the 768 bytes already kept, the second
    // would bring the total to the bound plus 896 bytes. The three kept blocks are the small one,
    // the larger one and the first half.
    EXPECT_EQ(kept.KeptCount(), 3u);
    EXPECT_EQ(kept.KeptBytes(), 768u + half);
    kept.Release();
    EXPECT_EQ(kept.KeptCount(), 0u);
    EXPECT_EQ(kept.KeptBytes(), 0u);
    // The bound itself is kept.
    void* whole = kept.Allocate(VKeptArrays::kMaxKeptBytes);
    kept.Deallocate(whole, VKeptArrays::kMaxKeptBytes);
    EXPECT_EQ(kept.KeptBytes(), VKeptArrays::kMaxKeptBytes);
    // The total stands at the bound, so even 8 more bytes are freed at once instead of kept.
    void* one = kept.Allocate(8);
    kept.Deallocate(one, 8);
    EXPECT_EQ(kept.KeptCount(), 1u) << "past the bound";
    kept.Release();

    VKeptArrays& shared = VKeptArrays::Shared();
    // Charts of earlier tests may have left arrays in the shared instance; the counts below need
    // it empty.
    shared.Release();
    {
        // Both charts must end with this block, because their arrays are kept only when they are
        // destroyed.
        VHistogramChart chart("T", true, "ms", 0.1, 25);
        const double values[] = { 3, 1, 2 };
        chart.AddValues(values, 3);
        const VHistogramChart copy = chart;
        EXPECT_EQ(copy.Median(), 2);
    }
    // One array of three doubles from the chart and one from its copy. The copy uses the shared
    // instance as well, as its allocator has no state of its own.
    EXPECT_EQ(shared.KeptCount(), 2u);
    EXPECT_EQ(shared.KeptBytes(), 6 * sizeof(double));
    shared.Release();
}

TEST(VHistogramChart, ConstructorClampsResolutionAndCount)
{
    VHistogramChart chart("x", true, "ms", 0, 0);
    EXPECT_EQ(chart.Resolution(), 0.00001);
    EXPECT_EQ(chart.BasketCount(), 1u);
    EXPECT_EQ(chart.Separator(), ';');
}

// The baskets cover both charts, 1 to 5 in four steps. Both busy values lie in 1--2, so the
// baskets after it are empty cells. The idle values 4 and 5 lie in the last two baskets, so those
// before them show 0. Percentages are taken within each chart, not over both.
TEST(VJointHistogramChart, CommonBasketsOverBothRanges)
{
    VHistogramChart busy = chartOf({ 1, 2 }, true, 1.0, 25, "Busy phases");
    VHistogramChart idle = chartOf({ 4, 5 }, true, 1.0, 25, "Idle phases");
    VJointHistogramChart joint(busy, idle, "Busy phases & Idle phases", true, 1.0, 25);
    joint.SetSeparator('\t');
    EXPECT_EQ(written(joint),
        "Busy phases & Idle phases\n"
        "Length [ms]\t1--2\t2--3\t3--4\t4--5\n"
        "Busy phases Count [#]\t2\t\t\t\n"
        "Busy phases Count [%]\t100\t\t\t\n"
        "Busy phases Cumulative [%]\t100\t\t\t\n"
        "Busy phases Sum [ms]\t3\t\t\t\n"
        "Idle phases Count [#]\t0\t0\t1\t1\n"
        "Idle phases Count [%]\t0\t0\t50\t50\n"
        "Idle phases Cumulative [%]\t0\t0\t50\t100\n"
        "Idle phases Sum [ms]\t0\t0\t4\t5\n");
}

TEST(VJointHistogramChart, DifferentUnitsFailTheAssertion)
{
    // Has to exist before the assertion fails, so that its message box is recorded here. The
    // number of boxes is asserted before the first one is read.
    platform::ui::ScriptedUi ui;
    VHistogramChart ms("a", true, "ms", 1, 25);
    VHistogramChart s("b", true, "s", 1, 25);
    EXPECT_THROW(VJointHistogramChart(ms, s, "j", true, 1, 25), VSgbAssertException);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("mRefChart.Unit() == mAddChart.Unit()"), std::string::npos);
}

// "a" and "ab" must stay apart although one begins with the other, and the second "a" value joins
// the first. The infinite value prints a separator and an empty cell, and a chart without labels
// writes no label row.
TEST(VGenerateChart, AppendValueGroupsByWholeName)
{
    VGenerateChart chart("T");
    chart.AppendValue("a", 1);
    chart.AppendValue("ab", 2);
    chart.AppendValue("a", 3);
    chart.AppendValue("b", std::numeric_limits<double>::infinity());
    EXPECT_EQ(written(chart), "T\na;1;3\nab;2\nb;\n");
}

// Binary mode hands over the CR LF line ends as they are in the file; text mode could turn them
// into "\n" on some platforms.
std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(VGenerateChart, WriteFile)
{
    // Needs the HOME environment variable to be set.
    const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / "charts";
    std::filesystem::create_directories(dir);
    VHistogramChart chart = chartOf({ 1, 2 });
    EXPECT_FALSE(chart.WriteFile({})) << "no default path any more";

    // Rows exist only after a generation: a fresh chart leaves the file empty.
    EXPECT_TRUE(chart.WriteFile(dir / "fresh.csv"));
    EXPECT_EQ(readBytes(dir / "fresh.csv"), "");

    std::ostringstream ignored;
    chart.Generate(ignored);
    EXPECT_TRUE(chart.WriteFile(dir / "chart.csv"));
    // One basket holds both values, so the first line is the title, one separator and four blanks.
    // The title then comes again on a line of its own, from WriteTo.
    EXPECT_EQ(readBytes(dir / "chart.csv"),
        "Idle phases;    \r\nIdle phases\r\nLength [ms];1--2\r\nCount [#];2\r\nCount [%];100\r\n"
        "Cumulative [%];100\r\nSum [ms];3\r\n");

    // WriteFile does not create a missing directory; the save fails and the answer is false.
    EXPECT_FALSE(chart.WriteFile(dir / "missing" / "chart.csv"));
}

} // namespace
} // namespace editor
