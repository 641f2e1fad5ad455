// The axis kinds against hand-computed positions, sizes and hit tests.
#include "vork/grid/grid_axis.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vork::gui;

namespace {

// Checks the grid axes by comparing positions, sizes, resizes and hit tests with numbers worked
// out by hand. The helpers flatten an axis into a plain vector or build a weighted axis of three
// indexes; each test then builds its own axes, sets the count and sizes, and reads the result
// back. The kinds differ in what a resize moves: one size shared by the whole axis, one index with
// the later ends shifted, or space traded with the right neighbour under a constant total.
// position(i) is the start of index i and position(count) the end of the last one, so a full list
// has one entry more than the count.
std::vector<int> positions(const GridAxis& axis, int upTo)
{
    std::vector<int> out;
    for (int i = 0; i <= upTo; ++i)
        out.push_back(axis.position(i));
    return out;
}

std::vector<int> ends(const GridAxisVariableResize& axis)
{
    // ends() may hold more entries than count() after a shrink, so only the first count() are
    // copied; it must hold at least that many.
    return std::vector<int>(axis.ends().begin(), axis.ends().begin() + axis.count());
}

// Every weight starts at 1.0, so the total is split evenly: 300 gives 100 pixels each. The caller
// owns the axis.
std::unique_ptr<GridAxisAutoVariable> threeEqual(int total)
{
    auto axis = std::make_unique<GridAxisAutoVariable>();
    axis->setCount(3);
    axis->setAvailableSize(total);
    return axis;
}

} // namespace

TEST(GridAxisFixed, FractionalCellSizeTruncatesPositions)
{
    GridAxisFixed axis;
    axis.setCount(4);
    axis.setUniformSize(16.5f);
    // Each position is index times 16.5 with the fraction dropped: 16.5 gives 16, 49.5 gives 49.
    EXPECT_EQ(positions(axis, 4), (std::vector<int> { 0, 16, 33, 49, 66 }));
    EXPECT_EQ(axis.size(0), 16.0f);
    // A size is the difference of two truncated positions, here 33 - 16 = 17, so the sizes add up
    // to the total with no gap.
    EXPECT_EQ(axis.size(1), 17.0f);
    EXPECT_EQ(axis.size(2), 16.0f);
    EXPECT_EQ(axis.totalSize(), 66);
    // every pixel lies in the index whose extent holds it
    for (int p = 0; p < axis.totalSize(); ++p) {
        SCOPED_TRACE(p);
        // Pixel 16 is the delicate one: 16 / 16.5 truncates to index 0, but index 0 ends at 16, so
        // the answer has to be 1.
        const int i = axis.indexAt(p);
        EXPECT_LE(axis.position(i), p);
        EXPECT_LT(p, axis.position(i + 1));
    }
}

TEST(GridAxisFixed, StretchFollowsAvailableSize)
{
    struct Case
    {
        const char* name;
        bool stretch;
        int count;
        int minimumTotal;
        int maximumTotal;
        int extent;
        float expected;
    };
    // The limits bound the total, not one size: 402 / 4 = 100.5, a total raised to 800 gives 200,
    // one lowered to 100 gives 25. Without stretch or without indexes the default of 16 stays.
    const Case cases[] = {
        { "stretch", true, 4, 0, 2147483647, 402, 100.5f },
        { "no stretch", false, 4, 0, 2147483647, 402, 16.0f },
        { "no indexes", true, 0, 0, 2147483647, 402, 16.0f },
        { "raised to minimum", true, 4, 800, 2147483647, 402, 200.0f },
        { "lowered to maximum", true, 4, 0, 100, 402, 25.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridAxisFixed axis;
        axis.setCount(c.count);
        axis.setStretch(c.stretch);
        axis.setMinimumTotal(c.minimumTotal);
        axis.setMaximumTotal(c.maximumTotal);
        // The extent comes last, so count, stretch and limits are already in place when it has to
        // be shared out.
        axis.setAvailableSize(c.extent);
        EXPECT_EQ(axis.uniformSize(), c.expected);
    }
}

TEST(GridAxisFixed, ResizeAppliesMinimumToEveryIndex)
{
    GridAxisFixed axis;
    axis.setCount(3);
    // The call succeeds although 4 is below the minimum of 10; the size is raised, not refused.
    EXPECT_TRUE(axis.resize(2, 4.0f));
    EXPECT_EQ(axis.uniformSize(), 10.0f);
    EXPECT_TRUE(axis.resize(0, 30.0f));
    // Resizing index 0 alone moved index 2 to 2 * 30, because all indexes share one size.
    EXPECT_EQ(axis.position(2), 60);
    EXPECT_FALSE(axis.setRelativeSizes(nullptr, 0));
    const int sizes[] = { 5 };
    // One value is enough for three indexes, and 5 is raised to the minimum of 10 as in resize().
    EXPECT_TRUE(axis.setSizes(sizes, 1));
    EXPECT_EQ(axis.uniformSize(), 10.0f);
    EXPECT_EQ(axis.minimumTotal(), 0);
    EXPECT_EQ(axis.maximumTotal(), 2147483647);
}

// Stored sizes set the one size from their first value, at least the minimum; an empty list keeps it.
TEST(GridAxisFixed, SetSizesTakesTheFirstValueAndNoneKeepsTheSize)
{
    const int values[] = { 25, 40 };
    const int small[] = { 3 };
    const struct
    {
        const char* name;
        const int* values;
        std::size_t n;
        float expected;
    } cases[] = {
        { "two values", values, 2, 25.0f },
        { "one value", values + 1, 1, 40.0f },
        { "below the minimum", small, 1, 10.0f },
        { "none", nullptr, 0, 18.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridAxisFixed axis;
        axis.setCount(4);
        // 18 differs from both the default 16 and the minimum 10, so the "none" row can tell a
        // kept size from a reset one.
        axis.setUniformSize(18.0f);
        EXPECT_TRUE(axis.setSizes(c.values, c.n));
        EXPECT_EQ(axis.uniformSize(), c.expected);
        EXPECT_EQ(axis.totalSize(), static_cast<int>(4 * c.expected));
    }
}

TEST(GridAxisFixed, NearestBoundaryIsTheNearerEdge)
{
    GridAxisFixed axis;
    axis.setCount(3); // 16 each
    // 14 lies in index 0, 14 pixels from its start and 2 from its end; 18 lies in index 1, 2
    // pixels past its start. Both choose 16.
    EXPECT_EQ(axis.nearestBoundary(14), 16);
    EXPECT_EQ(axis.distanceToBoundary(14), 2);
    EXPECT_EQ(axis.nearestBoundary(18), 16);
    // This kind counts the pixels left up to the end as positive, 16 - 14 = 2. The variable kind
    // gives position minus end, so there the value is negative inside an index.
    EXPECT_EQ(axis.endOffset(14), 2);
    EXPECT_EQ(axis.endOffset(50), 2); // past the total: position - total
}

TEST(GridAxis, IndexAtOutsideTheAxis)
{
    GridAxisFixed fixed;
    fixed.setCount(3);
    GridAxisVariable variable;
    variable.setCount(3);
    GridAxisVariableResize resize;
    resize.setCount(2);
    auto automatic = threeEqual(300);
    const GridAxis* axes[] = { &fixed, &variable, &resize, automatic.get() };
    for (const GridAxis* axis : axes) {
        SCOPED_TRACE(axis->count());
        EXPECT_EQ(axis->indexAt(-1), -1);
        // totalSize() is the first pixel past the axis, so it maps to count() and the pixel before
        // it to the last index.
        EXPECT_EQ(axis->indexAt(axis->totalSize()), axis->count());
        EXPECT_EQ(axis->indexAt(axis->totalSize() - 1), axis->count() - 1);
    }
}

// The spacing is the last pixels of each index, on every kind of axis; nothing outside the axis is.
TEST(GridAxis, SpacingIsTheLastPixelsOfEachIndex)
{
    GridAxisFixed fixed;
    fixed.setCount(3);
    fixed.setUniformSize(20.0f);
    GridAxisVariable variable;
    variable.setCount(3);
    variable.setUniformSize(20.0f);
    auto automatic = threeEqual(60);
    const GridAxis* axes[] = { &fixed, &variable, automatic.get() };
    struct Case
    {
        int position;
        bool inSpacing;
    };
    // With three indexes of 20 and a spacing of 2, the spacing pixels are 18, 19, 38, 39, 58 and
    // 59. 60 is already outside.
    const Case cases[] = { { -1, false }, { 0, false }, { 17, false }, { 18, true }, { 19, true }, { 20, false },
        { 37, false }, { 38, true }, { 58, true }, { 59, true }, { 60, false }, { 61, false } };
    for (const GridAxis* constAxis : axes) {
        // The cast is allowed because the axes themselves were created non-const; only the array's
        // pointers are const.
        auto* axis = const_cast<GridAxis*>(constAxis);
        SCOPED_TRACE(axis == &fixed ? "fixed" : axis == &variable ? "variable" : "auto");
        // The table's pixel numbers hold only for a total of 60, so a different total ends the
        // test here.
        ASSERT_EQ(axis->totalSize(), 60);
        axis->setSpacing(2);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.position);
            EXPECT_EQ(axis->isInSpacing(c.position), c.inSpacing);
        }
        axis->setSpacing(0);
        for (const Case& c : cases)
            EXPECT_FALSE(axis->isInSpacing(c.position)) << c.position;
    }
}

// Relative sizes of a fixed axis are shares of its total, none of an empty one; the kinds without
// limits of their total report -1 for both.
TEST(GridAxisFixed, RelativeSizesAndLimits)
{
    GridAxisFixed axis;
    axis.setCount(0);
    axis.setUniformSize(10.0f);
    // The total is 0 here, so the share has to be 0 and not the result of a division by zero.
    EXPECT_EQ(axis.relativeSize(0), 0.0f);
    axis.setCount(4);
    EXPECT_FLOAT_EQ(axis.relativeSize(0), 0.25f);
    EXPECT_FLOAT_EQ(axis.relativeSize(3), 0.25f);
    GridAxisVariable variable;
    EXPECT_EQ(variable.minimumTotal(), -1);
    EXPECT_EQ(variable.maximumTotal(), -1);
    auto automatic = threeEqual(300);
    EXPECT_EQ(automatic->maximumTotal(), -1);
}

TEST(GridAxisVariable, SizesSurviveShrinkAndRegrowth)
{
    GridAxisVariable axis;
    axis.setCount(3);
    EXPECT_EQ(ends(axis), (std::vector<int> { 120, 240, 360 }));
    axis.setCount(1);
    axis.setCount(3);
    EXPECT_EQ(ends(axis), (std::vector<int> { 120, 240, 360 }));
    EXPECT_TRUE(axis.resize(1, 50.0f));
    // Ends are running sums: index 1 now ends at 120 + 50 = 170, and the end after it moves back
    // by the same 70, from 360 to 290.
    EXPECT_EQ(ends(axis), (std::vector<int> { 120, 170, 290 }));
    axis.setCount(1);
    EXPECT_EQ(axis.totalSize(), 120);
    axis.setCount(3);
    EXPECT_EQ(ends(axis), (std::vector<int> { 120, 170, 290 }));
    // Index 3 equals the count, so there is nothing to resize and the call is refused.
    EXPECT_FALSE(axis.resize(3, 10.0f));
    // a later index beyond the old length gets the default size after the last end
    axis.setCount(4);
    // 290 plus the default 120.
    EXPECT_EQ(axis.position(4), 410);
}

// Positions past the last stored end stay at that end, whatever the axis went through before.
TEST(GridAxisVariable, PositionsPastTheStoredEndsStayAtTheLastEnd)
{
    struct Case
    {
        const char* name;
        std::vector<int> counts; // set one after another
        int lastEnd;
    };
    const Case cases[] = {
        { "three", { 3 }, 360 },
        { "grown one by one", { 1, 2, 3, 4 }, 480 },
        { "grown then shrunk", { 5, 2 }, 600 }, // the ends of the dropped sections are kept
        { "one", { 1 }, 120 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridAxisVariable axis;
        for (int n : c.counts)
            axis.setCount(n);
        // Taken from ends(), not count(): after { 5, 2 } five ends are stored for two indexes, and
        // 5 * 120 = 600 is the last.
        const int stored = static_cast<int>(axis.ends().size());
        for (int index : { stored, stored + 1, stored + 2, stored + 50 })
            EXPECT_EQ(axis.position(index), c.lastEnd) << index;
    }
    GridAxisVariable empty;
    for (int index : { -1, 0, 1, 2 })
        EXPECT_EQ(empty.position(index), 0) << index;
}

TEST(GridAxisVariable, ResizableFlags)
{
    GridAxisVariable variable;
    variable.setCount(2);
    // The flag is off by default on this kind, yet it does not block resize(), which succeeds on
    // an unflagged index in SizesSurviveShrinkAndRegrowth.
    EXPECT_FALSE(variable.isResizable(1));
    variable.setResizable(1, true);
    EXPECT_TRUE(variable.isResizable(1));
    EXPECT_FALSE(variable.isResizable(0));
    GridAxisVariableResize all;
    all.setCount(2);
    EXPECT_TRUE(all.isResizable(0));
    EXPECT_TRUE(all.isResizable(1));
}

// A flag set past the stored flags grows them; the ones between stay off.
TEST(GridAxisVariable, ResizableFlagPastTheEnd)
{
    GridAxisVariable variable;
    variable.setCount(2);
    // A negative index must be ignored; the loop below reads -1 back as off.
    variable.setResizable(-1, true);
    variable.setResizable(5, true);
    EXPECT_TRUE(variable.isResizable(5));
    for (int i = -1; i < 5; ++i)
        EXPECT_FALSE(variable.isResizable(i)) << i;
    EXPECT_FALSE(variable.isResizable(6));

    auto automatic = threeEqual(300);
    automatic->setResizable(5, true);
    EXPECT_FALSE(automatic->isResizable(5)); // past the count
    // This kind hides a flag until the count covers its index, while the variable kind reports it
    // at once.
    automatic->setCount(6);
    EXPECT_TRUE(automatic->isResizable(5));
    EXPECT_FALSE(automatic->isResizable(4));
    EXPECT_FALSE(automatic->isResizable(3));
}

// A flag set on the index just past the last one is kept: it shows once the axis grows to it.
TEST(GridAxisVariable, ResizableFlagJustPastTheEnd)
{
    GridAxisVariable variable;
    variable.setCount(2);
    variable.setResizable(2, true);
    EXPECT_TRUE(variable.isResizable(2));
    // Growing must not write the default over the flag already stored for the new index.
    variable.setCount(3);
    EXPECT_TRUE(variable.isResizable(2));
    EXPECT_FALSE(variable.isResizable(1));

    auto automatic = threeEqual(300);
    automatic->setResizable(3, true);
    automatic->setCount(4);
    EXPECT_TRUE(automatic->isResizable(3));
    EXPECT_FALSE(automatic->isResizable(2));
}

TEST(GridAxisVariable, RelativeAndAbsoluteSizes)
{
    GridAxisVariable axis;
    axis.setCount(2);
    // Fractions need an extent to become pixels: 0.25 * 400 = 100, and the other 300 end at 400.
    axis.setAvailableSize(400);
    const float fractions[] = { 0.25f, 0.75f };
    EXPECT_TRUE(axis.setRelativeSizes(fractions, 2));
    EXPECT_EQ(ends(axis), (std::vector<int> { 100, 400 }));
    EXPECT_FLOAT_EQ(axis.relativeSize(0), 0.25f);
    const int sizes[] = { 30, 40, 50 }; // more values than indexes
    EXPECT_TRUE(axis.setSizes(sizes, 3));
    EXPECT_EQ(ends(axis), (std::vector<int> { 30, 70 }));
    // The stored value of this kind is the end of the index, 30 + 40 = 70, not its size of 40.
    EXPECT_EQ(axis.storedSize(1), 70.0f);
    axis.setUniformSize(25.5f);
    // The running sum is truncated, not each size: 2 * 25.5 = 51, where two truncated sizes would
    // give 50.
    EXPECT_EQ(ends(axis), (std::vector<int> { 25, 51 }));
}

TEST(GridAxisVariable, HitTestsAndSpacing)
{
    GridAxisVariable axis;
    axis.setCount(3); // ends 120, 240, 360
    axis.setSpacing(2);
    struct Case
    {
        int position;
        int index;
        int endOffset;
        bool inSpacing;
        int boundary;
    };
    // endOffset is position minus the end of the index, so with a spacing of 2 the offsets -2 and
    // -1 are spacing and -3 is not.
    const Case cases[] = {
        { 0, 0, -120, false, 120 },
        { 117, 0, -3, false, 120 },
        { 118, 0, -2, true, 120 },
        { 119, 0, -1, true, 120 },
        { 120, 1, -120, false, 240 },
        { 359, 2, -1, true, 360 },
        { 365, 3, 5, false, 370 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(axis.indexAt(c.position), c.index);
        EXPECT_EQ(axis.endOffset(c.position), c.endOffset);
        EXPECT_EQ(axis.isInSpacing(c.position), c.inSpacing);
        EXPECT_EQ(axis.nearestBoundary(c.position), c.boundary);
    }
    GridAxisVariable empty;
    EXPECT_EQ(empty.endOfIndexAt(10), 0);
}

TEST(GridAxisAutoVariable, WeightsShareTheExtent)
{
    auto axis = threeEqual(300);
    EXPECT_EQ(positions(*axis, 3), (std::vector<int> { 0, 100, 200, 300 }));
    EXPECT_FLOAT_EQ(axis->size(1), 100.0f);
    EXPECT_EQ(axis->nearestBoundary(95), 100);
    EXPECT_EQ(axis->distanceToBoundary(95), 5);
    EXPECT_EQ(axis->distanceToBoundary(98), 2);
    axis->setAvailableSize(600);
    EXPECT_EQ(positions(*axis, 3), (std::vector<int> { 0, 200, 400, 600 }));
    // A new extent rescales the positions only; the weights stay as they were.
    EXPECT_EQ(axis->weights(), (std::vector<double> { 1.0, 1.0, 1.0 }));
}

TEST(GridAxisAutoVariable, ResizeTakesFromTheRightNeighbour)
{
    struct Case
    {
        const char* name;
        int index;
        float size;
        bool result;
        std::vector<double> weights;
    };
    // 300 pixels over a weight sum of 3 make 100 pixels per 1.0. Growing index 0 to 290 stops at
    // 190, because its neighbour keeps the minimum of 10 (0.1), and still returns true. The last
    // index has no right neighbour to trade with.
    const Case cases[] = {
        { "grow", 0, 150.0f, true, { 1.5, 0.5, 1.0 } },
        { "grow to the neighbour's minimum", 0, 290.0f, true, { 1.9, 0.1, 1.0 } },
        { "shrink gives to the neighbour", 1, 40.0f, true, { 1.0, 0.4, 1.6 } },
        { "last index refuses", 2, 50.0f, false, { 1.0, 1.0, 1.0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto axis = threeEqual(300);
        axis->setMinimumSize(10.0f);
        EXPECT_EQ(axis->resize(c.index, c.size), c.result);
        // Stops the case before the loop could index past a shorter vector.
        ASSERT_EQ(axis->weights().size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(axis->weights()[i], c.weights[i], 1e-9) << i;
        EXPECT_EQ(axis->totalSize(), 300);
    }
    auto zero = threeEqual(0);
    // With no extent, pixels cannot be turned into weights, so the resize is refused.
    EXPECT_FALSE(zero->resize(0, 10.0f));
    EXPECT_EQ(zero->position(2), 0);
}

TEST(GridAxisAutoVariable, CountKeepsWeightsAndFlags)
{
    auto axis = threeEqual(300);
    axis->resize(0, 150.0f); // 1.5, 0.5, 1.0
    axis->setCount(2);
    // Only the two remaining weights share the extent: 1.5 / 2.0 * 300 = 225. Back at three, the
    // dropped 1.0 counts again and gives 1.5 / 3.0 * 300 = 150.
    EXPECT_EQ(axis->position(1), 225);
    axis->setCount(3);
    EXPECT_EQ(axis->position(1), 150);
    EXPECT_FALSE(axis->isResizable(0));
    axis->setResizable(0, true);
    EXPECT_TRUE(axis->isResizable(0));
    EXPECT_FALSE(axis->isResizable(3));
    EXPECT_EQ(axis->minimumTotal(), -1);
    EXPECT_EQ(axis->storedSize(-1), 0.0f);
    // The stored value of this kind is the weight, not pixels, and it is 0 for an index outside
    // the axis.
    EXPECT_EQ(axis->storedSize(0), 1.5f);
    EXPECT_EQ(axis->storedSize(2), 1.0f);
    EXPECT_EQ(axis->storedSize(3), 0.0f);
    const float fractions[] = { 1.0f, 3.0f };
    axis->setRelativeSizes(fractions, 2); // the sum covers the values given only
    // 1 / (1 + 3) * 300 = 75; with the old weight 1.0 of index 2 in the sum it would be 60.
    EXPECT_EQ(axis->position(1), 75);
    EXPECT_FLOAT_EQ(axis->relativeSize(1), 0.75f);
}
