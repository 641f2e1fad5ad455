// Column scrolling of a header that is wider than its view.
#include "editor/controls/column_scroll.h"

#include <gtest/gtest.h>

namespace {

using editor::VColumnScroller;
using editor::VScrollColumn;

// The widths add up to 650, the figure the edge cases below are built on. Just the width is given,
// so each column starts shown with no saved width.
std::vector<VScrollColumn> fourColumns()
{
    return { { 200 }, { 150 }, { 150 }, { 150 } };
}

std::vector<bool> hiddenFlags(const std::vector<VScrollColumn>& columns)
{
    std::vector<bool> flags;
    for (const VScrollColumn& column : columns)
        flags.push_back(column.hidden);
    return flags;
}

TEST(ColumnScroll, StepsHideFromTheLeftAndShowBackFromTheRight)
{
    // 650 wide columns in a view of 400: hiding one leaves 500, still too wide, and hiding the
    // second leaves 350.
    std::vector<VScrollColumn> columns = fourColumns();
    const int client = 400;
    EXPECT_TRUE(VColumnScroller::Overflows(columns, client));
    EXPECT_TRUE(VColumnScroller::RightActive(columns, client));
    EXPECT_FALSE(VColumnScroller::LeftActive(columns)); // grey until the first step right

    ASSERT_TRUE(VColumnScroller::StepRight(columns));
    EXPECT_TRUE(VColumnScroller::LeftActive(columns));
    ASSERT_TRUE(VColumnScroller::StepRight(columns));
    EXPECT_EQ(hiddenFlags(columns), (std::vector<bool> { false, true, true, false }));
    // Hiding moves the width into savedWidth and leaves 0, so a plain sum over the widths counts
    // shown columns alone.
    EXPECT_EQ(columns[1].width, 0);
    EXPECT_EQ(columns[2].savedWidth, 150);
    EXPECT_FALSE(VColumnScroller::RightActive(columns, client)); // 350 shown now fit
    EXPECT_TRUE(VColumnScroller::Overflows(columns, client)); // the hidden ones still count

    ASSERT_TRUE(VColumnScroller::StepLeft(columns)); // column 2 first
    EXPECT_EQ(hiddenFlags(columns), (std::vector<bool> { false, true, false, false }));
    EXPECT_EQ(columns[2].width, 150);
    ASSERT_TRUE(VColumnScroller::StepLeft(columns)); // then column 1
    EXPECT_EQ(hiddenFlags(columns), (std::vector<bool> { false, false, false, false }));
    // Nothing is hidden any more, so the step reports false.
    EXPECT_FALSE(VColumnScroller::StepLeft(columns));
}

// With two columns the second is the only one to hide, and hiding it lights the left step.
TEST(ColumnScroll, TwoColumnsStepOnceEachWay)
{
    std::vector<VScrollColumn> columns { { 300 }, { 200 } };
    EXPECT_FALSE(VColumnScroller::LeftActive(columns));
    ASSERT_TRUE(VColumnScroller::StepRight(columns));
    EXPECT_TRUE(VColumnScroller::LeftActive(columns));
    // Column 1 is already hidden and column 0 may not be, which leaves nothing to step over.
    EXPECT_FALSE(VColumnScroller::StepRight(columns));
    ASSERT_TRUE(VColumnScroller::StepLeft(columns));
    EXPECT_FALSE(VColumnScroller::LeftActive(columns));
    EXPECT_EQ(columns[1].width, 200);
}

// Columns that fill the view exactly do not overflow it, one pixel less does; hidden columns count.
TEST(ColumnScroll, OverflowAndTheRightStepAtTheEdge)
{
    // Overflow is measured against all 650, the right step against the shown width, which is 500
    // once column 1 is hidden. Between 500 and 649 the two therefore differ: the view overflows,
    // but the right step is off.
    const struct
    {
        int client;
        bool hideSecond;
        bool overflows;
        bool rightActive;
    } rows[] = {
        { 650, false, false, false },
        { 649, false, true, true },
        { 651, false, false, false },
        { 650, true, false, false }, // 500 shown, 150 hidden
        { 649, true, true, false },
        { 500, true, true, false },
        { 499, true, true, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.client << (row.hideSecond ? " with the second hidden" : ""));
        // Fresh columns for each row, so a hidden column does not carry over into the next case.
        std::vector<VScrollColumn> columns = fourColumns();
        if (row.hideSecond)
            ASSERT_TRUE(VColumnScroller::StepRight(columns));
        EXPECT_EQ(VColumnScroller::Overflows(columns, row.client), row.overflows);
        EXPECT_EQ(VColumnScroller::RightActive(columns, row.client), row.rightActive);
    }
}

TEST(ColumnScroll, ColumnZeroNeverHides)
{
    // A single column leaves no candidate, because the search begins at column 1.
    std::vector<VScrollColumn> one { { 500 } };
    EXPECT_FALSE(VColumnScroller::StepRight(one));
    std::vector<VScrollColumn> columns = fourColumns();
    // Three steps hide columns 1 to 3; the fourth must fail rather than take column 0.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(VColumnScroller::StepRight(columns));
    EXPECT_FALSE(VColumnScroller::StepRight(columns));
    EXPECT_FALSE(columns[0].hidden);
}

TEST(ColumnScroll, AWiderViewShowsAtMostOneHiddenColumnPerResize)
{
    std::vector<VScrollColumn> columns = fourColumns();
    VColumnScroller::StepRight(columns);
    VColumnScroller::StepRight(columns);
    VColumnScroller::StepRight(columns); // 200 shown
    // The rows run in order on the same columns, each starting from what the last one left. With
    // 200 shown, a client of 350 leaves exactly 150 free and a 150 column is still refused; 351
    // accepts it, so the free space has to be larger than the column. The first 700 has room for
    // two more columns but shows one, and the repeated 700 shows the last. At 900 nothing is left
    // to show.
    const struct
    {
        int client;
        bool shown;
        int hidden;
    } resizes[] = { { 300, false, 3 }, { 350, false, 3 }, { 351, true, 2 }, { 700, true, 1 }, { 700, true, 0 }, { 900, false, 0 } };
    for (const auto& r : resizes) {
        SCOPED_TRACE(r.client);
        EXPECT_EQ(VColumnScroller::ShowOneThatFits(columns, r.client), r.shown);
        int hidden = 0;
        for (const VScrollColumn& column : columns)
            hidden += column.hidden ? 1 : 0;
        EXPECT_EQ(hidden, r.hidden);
    }
    // the search runs from the right
    std::vector<VScrollColumn> again = fourColumns();
    // Hides columns 1 and 2, leaving 350 shown. A client of 600 has 250 free, enough for either
    // but not both, so the result tells which one is tried first: column 2 returns and column 1
    // stays hidden.
    VColumnScroller::StepRight(again);
    VColumnScroller::StepRight(again);
    VColumnScroller::ShowOneThatFits(again, 600);
    EXPECT_EQ(hiddenFlags(again), (std::vector<bool> { false, true, false, false }));
}

} // namespace
