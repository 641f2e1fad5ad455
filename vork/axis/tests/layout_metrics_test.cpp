// Layout metrics: fixed values, integer conversions, and sizes measured in the default GUI font.
#include "vork/axis/gui/layout_metrics.h"

#include <memory>

#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>

#include "vork/axis/gui/axis_metrics_wx.h"

namespace {

using namespace vork;
using namespace vork::gui::wx;

// Checks the layout helpers against fixed numbers and against sizes read live from wxWidgets. Pure
// integer conversions are compared with literals, while text and gap sizes depend on the machine's
// font and DPI, so those tests recompute the expected value or compare differences. The later
// tests need a running GUI, because they open screen contexts and a frame.
TEST(LayoutMetrics, IntegerConversions)
{
    struct Case
    {
        const char* name;
        int value;
        int expected;
    };
    // 120 * 100 / 96 is exactly 125; the row that drops a fraction is percentOf(150, 7), where
    // 10.5 becomes 10.
    for (const Case& c : { Case { "base_dpi", toPercentOfBaseDpi(96), 100 },
             Case { "one_and_a_half", toPercentOfBaseDpi(144), 150 },
             Case { "truncated_percent", toPercentOfBaseDpi(120), 125 },
             Case { "percent_truncates", percentOf(150, 7), 10 },
             Case { "percent_of_zero", percentOf(0, 50), 0 }, Case { "indent", defaultIndent(), 8 },
             Case { "span", unitSpan(), 1 } }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value, c.expected);
    }
    // Being constexpr, this line stops compiling if cellMargins can no longer be evaluated at
    // compile time.
    constexpr CellMargins m = cellMargins();
    EXPECT_EQ(m.left, 3);
    EXPECT_EQ(m.top, 4);
    EXPECT_EQ(m.right, 3);
    EXPECT_EQ(m.bottom, 2);
}

TEST(LayoutMetrics, RowHeightsFollowTheTextHeight)
{
    const int h = textHeight();
    EXPECT_GT(h, 0);
    EXPECT_EQ(textHeight(), h); // cached
    EXPECT_EQ(rowHeight() - textHeight(), 6);
    EXPECT_EQ(tallRowHeight() - textHeight(), 8);
    auto dc = screenDcWithDefaultFont();
    EXPECT_EQ(dc->GetTextExtent("Tp").y, h);
    EXPECT_EQ(paddedTextWidth(*dc, "Wide text") - textWidth(*dc, "Wide text"), 8);
    EXPECT_GT(textWidth(*dc, "Wide text"), textWidth(*dc, "W"));
}

TEST(LayoutMetrics, GapsScaleWithTheScreenDpi)
{
    wxScreenDC dc;
    const int percent = screenScalePercent(dc);
    // The multiplication comes before the integer division: 120 PPI gives 125, and a gap of 5 then
    // becomes 6.
    EXPECT_EQ(percent, dc.GetPPI().y * 100 / 96);
    EXPECT_EQ(standardGap(), 5 * percent / 100);
    EXPECT_EQ(defaultSpacing(), standardGap());
    EXPECT_EQ(smallGap(nullptr), 4 * percent / 100);
    // At 125 percent this is max(25, text height + 10), so text taller than 15 decides the row
    // height.
    EXPECT_EQ(
        minimumRowHeight(nullptr), std::max(20 * percent / 100, textHeight() + 2 * (4 * percent / 100)));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "metrics");
    // A window is scaled by its own DPI, which can differ from that of the screen context above.
    EXPECT_EQ(smallGap(frame), 4 * (frame->GetDPI().y * 100 / 96) / 100);
    frame->Destroy();
    EXPECT_GT(scrollBarWidth(), 0);
}

TEST(LayoutMetrics, FontMetricsMeasureLabels)
{
    AxisTickGenMetricsWxFont metrics(defaultGuiFont());
    const TextExtent outside = metrics.textExtent("12:00");
    metrics.beginMeasure();
    const TextExtent inside = metrics.textExtent("12:00");
    metrics.beginMeasure(); // replaces the open context
    // One call is enough after two beginMeasure calls, since the contexts do not nest.
    metrics.endMeasure();
    EXPECT_EQ(inside.width, outside.width);
    EXPECT_EQ(inside.height, textHeight());
    EXPECT_GT(metrics.textExtent("12:00:00").width, inside.width);
}

} // namespace
