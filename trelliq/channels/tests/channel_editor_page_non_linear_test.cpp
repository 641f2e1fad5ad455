// The non-linear page: the conversion to a function sensor, storing edits in one undo step without
// reloading the table, the chart's mapping over table positions, the stepped and interpolated
// curves (golden images) and the splitter layout kept across pages.
#include "trelliq/channels/channel_editor_page_non_linear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <wx/dcclient.h>

#include "editor_fixture.h"
#include "trelliq/channels/chart.h"
#include "trelliq/channels/function_table_editor.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/gui/splitter.h"
#include "vork/widgets/controls.h"

namespace {

using editortest::Fixture;

struct Point
{
    double in;
    double out;
};

struct NonLinearFixture : Fixture
{
    editortest::ForgetLayouts forget { L"ChannelEditorPageNonLinear/splitter/table_chart" };
    ChannelEditorPageNonLinear* page = new ChannelEditorPageNonLinear(frame);
    UnifiedChannel* channel = add(L"Oil Pressure");

    NonLinearFixture() { host(page); }
    /// Shows the channel, then gives its sensor these points.
    void show(std::initializer_list<Point> points, bool interpolate = true)
    {
        page->setChannel(guard(channel));
        SetupUndoScope scope(*doc.setup, L"points");
        SetupItem& sensor = *page->sensorItem();
        while (sensor.childCount(TID_FT_IOPAIR) > 0)
            sensor.removeChild(TID_FT_IOPAIR, 0);
        for (const Point& p : points) {
            SetupItemPtr pair = sensor.insertChild(TID_FT_IOPAIR, -1);
            pair->insertValueT<double>(VID_FTI_DOUBLE, p.in);
            pair->insertValueT<double>(VID_FTO_DOUBLE, p.out);
        }
        sensor.insertValueT<std::uint8_t>(VID_INTERPOLATE, interpolate ? 1 : 0);
    }
    void settle()
    {
        doc.setup->flushNodeEvents();
        page->refresh();
    }
    std::string rows()
    {
        std::string out;
        FunctionTableEntryModel& m = page->tableEditor()->model();
        for (int r = 0; r < m.size(); ++r)
            out += (out.empty() ? "" : " ") + m.text(m.index(r, 0), vork::RoleDisplay).utf8_string() + ":"
                + m.text(m.index(r, 1), vork::RoleDisplay).utf8_string();
        return out;
    }
};

TEST(ChannelEditorPageNonLinear, ShowingItMakesAFunctionSensorInOneStep)
{
    NonLinearFixture f;
    f.channel->setSensorType(TID_SCALAR);
    const int before = f.commands();
    f.page->setChannel(f.guard(f.channel));
    ASSERT_TRUE(f.page->sensorItem());
    EXPECT_EQ(f.page->sensorItem()->tid(), TID_FUNCTION);
    EXPECT_EQ(f.commands(), before + 1);
    // The channel list's channel names the step for all of its members.
    EXPECT_EQ(f.lastUndo().rfind("Change sensor type", 0), 0u);
    // A function sensor stays as it is.
    f.show({ { 0, 1 }, { 10, 2 } });
    const int after = f.commands();
    f.page->setChannel(f.guard(f.channel));
    EXPECT_EQ(f.commands(), after);
    EXPECT_EQ(f.rows(), "0:1 10:2");
}

TEST(ChannelEditorPageNonLinear, EditsAreStoredInOneStepWithoutReloadingTheTable)
{
    NonLinearFixture f;
    f.show({ { 10, 1 }, { 20, 2 } });
    f.settle();
    ASSERT_EQ(f.rows(), "10:1 20:2");
    const int before = f.commands();
    // A new point typed below the others: stored sorted, shown where it was typed.
    f.page->tableEditor()->commitCell(2, 0, L"5");
    EXPECT_EQ(f.commands(), before + 1);
    EXPECT_EQ(f.lastUndo(), "Modified non-linear scale for 'Oil Pressure'");
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(f.rows(), "10:1 20:2 5:0");
    FunctionTable stored;
    stored.load(f.page->sensorItem().get());
    ASSERT_EQ(stored.points().size(), 3u);
    EXPECT_EQ(stored.points()[0].input.toDouble(), 5.0);
    EXPECT_EQ(f.page->table()->points().size(), 3u);
    // The flags go the same way.
    f.page->tableEditor()->setInterpolate(false);
    EXPECT_EQ(f.commands(), before + 2);
    EXPECT_EQ(f.page->sensorItem()->getValueT<std::uint8_t>(VID_INTERPOLATE, 1), 0);
    EXPECT_FALSE(f.page->lineLayer()->interpolate);
    // Undo brings the sensor's table back into the page.
    f.doc.history.undo();
    f.doc.history.undo();
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(f.rows(), "10:1 20:2");
}

// A sensor removed under the page leaves the channel shown without one: an edit of the table then
// stores nothing and makes no step.
TEST(ChannelEditorPageNonLinear, AnEditAfterTheSensorIsRemovedStoresNothing)
{
    NonLinearFixture f;
    f.show({ { 10, 1 }, { 20, 2 } });
    f.settle();
    {
        SetupUndoScope scope(*f.doc.setup, L"remove");
        f.page->sensorItem()->remove();
    }
    f.doc.setup->flushNodeEvents();
    ASSERT_FALSE(f.page->sensorItem());
    ASSERT_EQ(f.page->channel(), f.channel);
    const int before = f.commands();
    f.page->tableEditor()->commitCell(2, 0, L"5");
    f.page->tableEditor()->setInterpolate(false);
    EXPECT_EQ(f.commands(), before);
    EXPECT_EQ(f.page->lineLayer()->interpolate, false);
}

TEST(ChannelEditorPageNonLinear, PointsStandAsFarApartAsTheirInputs)
{
    NonLinearFixture f;
    f.show({ { 0, 5 }, { 2, 7 }, { 22, 6 } });
    f.settle();
    EXPECT_EQ(f.page->inputAxisRange(), std::make_pair(-2.2, 24.2));
    EXPECT_EQ(f.page->inputAxis()->activeRange(), std::make_pair(-2.2, 24.2));
    EXPECT_EQ(f.page->valueAxis()->activeRange(), std::make_pair(5.0, 7.0));
    EXPECT_EQ(f.page->dataSet()->from, -2.2);
    EXPECT_EQ(f.page->dataSet()->to, 24.2);
    EXPECT_EQ(f.page->valueAxis()->title, L"Oil Pressure");
    // on the chart a step of 20 inputs is ten times as wide as one of 2
    f.page->chartView()->render();
    const ChartLayer2DLine& line = *f.page->lineLayer();
    const double at0 = 0 * line.xScale + line.xOffset;
    const double at2 = 2 * line.xScale + line.xOffset;
    const double at22 = 22 * line.xScale + line.xOffset;
    EXPECT_NEAR((at22 - at2) / (at2 - at0), 10.0, 1e-9);
    // the readout under the mouse gives the input there
    const wxRect plot = f.page->chartView()->chart().plotRect();
    f.page->chartView()->mouseAt(wxPoint(static_cast<int>(std::lround(12 * line.xScale + line.xOffset)), plot.y + 2));
    const std::string status = f.page->chartView()->statusText().utf8_string();
    ASSERT_EQ(status.rfind("X = ", 0), 0u) << status;
    EXPECT_NEAR(std::stod(status.substr(4)), 12.0, 0.2) << status;
}

TEST(ChannelEditorPageNonLinear, StepAndInterpolatedCurves)
{
    const struct
    {
        const char* name;
        bool interpolate;
        double input;
        double value;
    } cases[] = {
        { "step below the middle", false, 4.9, 2 },
        { "step at the middle", false, 5, 4 },
        { "step before the first point", false, -8, 2 },
        { "step after the last point", false, 29, 3 },
        { "interpolated between points", true, 5, 3 },
        { "interpolated before the first point", true, -10, 2 },
        { "interpolated on a point", true, 20, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NonLinearFixture f;
        f.show({ { 0, 2 }, { 10, 4 }, { 20, 3 } }, c.interpolate);
        f.settle();
        EXPECT_DOUBLE_EQ(f.page->valueAtInput(c.input), c.value);
        EXPECT_EQ(f.page->lineLayer()->interpolate, c.interpolate);
    }
}

TEST(ChannelEditorPageNonLinear, TablesWithoutSpread)
{
    NonLinearFixture f;
    f.show({});
    f.settle();
    // No points: nothing is drawn and nothing is read.
    EXPECT_TRUE(f.page->chartView()->chart().layers().empty());
    EXPECT_EQ(f.page->valueAtInput(0.7), 0.0);
    f.page->tableEditor()->setInterpolate(false);
    EXPECT_EQ(f.page->valueAtInput(0.7), 0.0);
    // One input for every point: an axis one unit wide around it.
    f.show({ { 5, 1 }, { 5, 2 } });
    f.settle();
    EXPECT_EQ(f.page->inputAxisRange(), std::make_pair(4.5, 5.5));
    EXPECT_EQ(f.page->inputAxis()->activeRange(), std::make_pair(4.5, 5.5));
    EXPECT_EQ(f.page->chartView()->chart().layers().size(), 1u);
    // Stepped, of two points at one input the first holds.
    f.show({ { 5, 1 }, { 5, 2 } }, false);
    f.settle();
    EXPECT_EQ(f.page->valueAtInput(5), 1.0);
}

TEST(ChannelEditorPageNonLinear, ChartGoldens)
{
    const struct
    {
        bool interpolate;
        const char* golden;
    } cases[] = { { false, "nonlinear_chart_step.png" }, { true, "nonlinear_chart_interpolated.png" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        NonLinearFixture f;
        f.show({ { 0, 0 }, { 10, 40 }, { 50, 70 }, { 1000, 100 } }, c.interpolate);
        f.settle();
        Chart2DView* view = f.page->chartView();
        f.frame->SetClientSize(640, 300);
        f.page->splitter()->setSizes(-1, 360);
        f.frame->Layout();
        f.page->splitter()->updateLayout();
        qor::testing::pumpFor(20);
        view->SetBackgroundColour(wxColour(238, 238, 238));
        view->SetForegroundColour(*wxBLACK);
        view->applyPalette();
        const wxImage image = view->render().ConvertToImage();
        EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, c.golden), "");
        vork::gui::wx::testing::saveScreenshot(f.frame, c.interpolate ? "nonlinear_page_interpolated" : "nonlinear_page_step");
    }
}

// Without a remembered layout the table stands left of the chart, each of its three columns eight
// pixels wider than nine digits.
TEST(ChannelEditorPageNonLinear, FirstLayoutPutsTheTableBesideTheChart)
{
    NonLinearFixture f;
    f.frame->Layout();
    f.page->splitter()->updateLayout();
    const wxRect table = f.page->tableEditor()->GetRect();
    const wxRect chart = f.page->chartView()->GetRect();
    EXPECT_EQ(table.y, chart.y);
    EXPECT_GT(chart.x, table.GetRight());
    wxClientDC dc(f.page);
    dc.SetFont(f.page->GetFont());
    const int digits = dc.GetTextExtent(L"999999999").x;
    EXPECT_EQ(f.page->splitter()->firstSize(), 3 * (digits + 8));
    EXPECT_EQ(table.width, 3 * (digits + 8));
}

TEST(ChannelEditorPageNonLinear, SplitterLayoutSurvivesReopening)
{
    NonLinearFixture f;
    f.page->splitter()->setSizes(150, -1);
    const vork::String saved = f.page->splitter()->saveState();
    f.page->Destroy();
    auto* again = new ChannelEditorPageNonLinear(f.frame);
    EXPECT_EQ(again->splitter()->saveState(), saved);
    EXPECT_EQ(again->splitter()->firstSize(), 150);
}

} // namespace
