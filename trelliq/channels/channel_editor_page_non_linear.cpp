/*
 * Builds the page that edits a channel's function table beside a chart of its curve. Loading puts
 * the sensor's table into the editor and redraws; an edit travels back from the editor through
 * onTableChanged into the sensor, and the chart follows. Both ways hold an Updating guard, and
 * refresh and onTableChanged return while it is held, so neither sets off the other. The chart is
 * given functions rather than points: it calls valueAtInput, which reads table_, so table_ must be
 * current before a redraw.
 */
#include "trelliq/channels/channel_editor_page_non_linear.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include "trelliq/channels/chart.h"
#include "trelliq/channels/function_table_editor.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/splitter.h"
#include "vork/gui/window_help.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"

using namespace vork::gui::wx;

namespace {

// Stored layouts are found by this key, so renaming it leaves them unread.
const wchar_t* const kNonLinearSplitterKey = L"ChannelEditorPageNonLinear/splitter/table_chart";

} // namespace

ChannelEditorPageNonLinear::ChannelEditorPageNonLinear(wxWindow* container, vork::Settings* settings)
    : ChannelEditorPage(container, "ChannelEditorPageNonLinear")
    , settings_(settings)
{
    auto* caption = new LabelDivider(this, vork::translate(L"Channel Calibration"));
    splitter_ = new Splitter(this);
    splitter_->setContentsLeast(true);
    editor_ = new FunctionTableEditorPanel(splitter_);
    table_ = editor_->getTable();
    chart_ = new Chart2DView(splitter_);

    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int w = dc.GetTextExtent(L"999999999").x;
    splitter_->split(editor_, chart_, 1);
    splitter_->setSizes((w + 8) * 3, -1);

    const int s = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(caption, 0, wxEXPAND | wxBOTTOM, s);
    column->Add(splitter_, 1, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, s);
    SetSizer(outer);

    setWindowHelp("ChannelEditorPageNonLinear/box", caption);
    setWindowHelp("ChannelEditorPageNonLinear/tableEditor", editor_);
    setWindowHelp("ChannelEditorPageNonLinear/chart", chart_);

    // createChart needs editor_, table_ and chart_ to be set. restoreLayout comes last so that a
    // stored sash position replaces the default sizes given above.
    editor_->changed.connect(this, [this] { onTableChanged(); });
    createChart();
    restoreLayout();
}

// The splitter is a child window that goes with the base class, so its state can still be read
// here. The settings must outlive the page.
ChannelEditorPageNonLinear::~ChannelEditorPageNonLinear()
{
    saveLayout();
}

vork::Settings& ChannelEditorPageNonLinear::settings() const
{
    return settings_ ? *settings_ : theApp->settings();
}

// Both axes, the data set and the layer must exist before updateChart, which uses them without a
// check.
void ChannelEditorPageNonLinear::createChart()
{
    data_ = std::make_shared<ChartDataSet>();
    inputAxis_ = std::make_shared<ChartAxis>();
    inputAxis_->horizontal = true;
    // The chart draws over the inputs themselves: points stand as far apart as their inputs are.
    data_->series.push_back(ChartSeries { [](double x) { return x; }, [](double x) { return x; }, inputAxis_ });
    valueAxis_ = std::make_shared<ChartAxis>();
    valueAxis_->horizontal = false;
    valueAxis_->rotateTitle = true;
    // The function reads table_ through this page, so the series must not be evaluated once the
    // page is gone.
    data_->series.push_back(ChartSeries { [this](double x) { return valueAtInput(x); }, nullptr, valueAxis_ });
    layer_ = std::make_shared<ChartLayer2DLine>(data_);
    chart_->addLayer(layer_);
    updateChart();
}

void ChannelEditorPageNonLinear::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    // The type is set before the base class takes the channel, so it already meets a function
    // sensor.
    if (Channel* c = channel.get())
        c->setSensorType(TID_FUNCTION);
    ChannelEditorPage::setChannel(channel);
}

void ChannelEditorPageNonLinear::refresh()
{
    if (isUpdating())
        return;
    Updating updating(*this);
    // The load goes into a copy, so the table held so far stays unchanged. Without a sensor the
    // copy is shown as it is.
    vork::RCPtr<FunctionTable> loaded(new FunctionTable(*table_));
    if (SetupItem* sensor = sensorItem().get())
        loaded->load(sensor);
    table_ = loaded;
    editor_->setTable(*table_);
    updateChart();
}

int ChannelEditorPageNonLinear::pointCount() const
{
    return static_cast<int>(table_->points().size());
}

// The index is not checked: callers keep it from 0 to pointCount() - 1.
double ChannelEditorPageNonLinear::pointInput(int index) const
{
    return table_->points()[static_cast<std::size_t>(index)].input.toDouble();
}

std::pair<double, double> ChannelEditorPageNonLinear::outputRange() const
{
    const double a = table_->minOutput().toDouble();
    const double b = table_->maxOutput().toDouble();
    return { std::min(a, b), std::max(a, b) };
}

std::pair<double, double> ChannelEditorPageNonLinear::inputAxisRange()
{
    const double a = table_->minInput().toDouble();
    const double b = table_->maxInput().toDouble();
    inputMin_ = std::min(a, b);
    inputMax_ = std::max(a, b);
    // Inputs from 0 to 200 give an extension of 20 and an axis from -20 to 220. A single input of
    // 5 gives 0, is raised to 0.5 below, and the axis runs from 4.5 to 5.5.
    extension_ = (inputMax_ - inputMin_) / 10;
    // One input for every point: an axis one unit wide around it.
    if (!(extension_ > 0))
        extension_ = 0.5;
    return { inputMin_ - extension_, inputMax_ + extension_ };
}

double ChannelEditorPageNonLinear::valueAtInput(double input) const
{
    const int n = pointCount();
    if (n == 0)
        return 0.0;
    if (table_->interpolate())
        return table_->lookup(vork::Number::fromDouble(input)).toDouble();
    // without interpolation the nearer point's output holds: the curve steps halfway between inputs
    int nearest = 0;
    // With points at 0 and 10, an input of 4 takes the first point's output and 6 the second's; at
    // 5 the distances are equal and the point with the larger input, 10, wins.
    for (int i = 1; i < n; ++i)
        if (std::abs(pointInput(i) - input) < std::abs(pointInput(nearest) - input)
            || (std::abs(pointInput(i) - input) == std::abs(pointInput(nearest) - input)
                && pointInput(i) > pointInput(nearest)))
            nearest = i;
    return table_->points()[static_cast<std::size_t>(nearest)].output.toDouble();
}

void ChannelEditorPageNonLinear::updateChart()
{
    // An edit may have changed the editor's table, so it is fetched again before any range is
    // computed from it.
    table_ = editor_->getTable();
    const int n = pointCount();
    const std::pair<double, double> inputs = inputAxisRange();
    inputAxis_->setRange(inputs.first, inputs.second);
    inputAxis_->title = inputName();
    const std::pair<double, double> values = outputRange();
    valueAxis_->setRange(values.first, values.second);
    valueAxis_->title = channelName();
    data_->from = inputs.first;
    data_->to = inputs.second;
    // fine enough that a step lands within a pixel or two of its input
    data_->step = (inputs.second - inputs.first) / 400;
    layer_->interpolate = table_->interpolate();
    // A table without points has no curve.
    chart_->chart().clearLayers();
    if (n > 0)
        chart_->addLayer(layer_);
    chart_->applyPalette();
}

void ChannelEditorPageNonLinear::onTableChanged()
{
    if (isUpdating())
        return;
    Channel* c = channel();
    if (SetupItem* sensor = sensorItem().get(); sensor && c) {
        Updating updating(*this);
        // Declared after the guard, the undo scope closes first, while refresh is still held off.
        SetupUndoScope scope(*sensor,
            vork::FormatArgs(vork::translate(L"Modified non-linear scale for '%0'")).arg(channelName()).str());
        table_ = editor_->getTable();
        table_->save(sensor);
    }
    // The chart follows the edit even when there is no sensor to store it in.
    updateChart();
}

void ChannelEditorPageNonLinear::saveLayout()
{
    vork::Settings& store = settings();
    store.setValue(kNonLinearSplitterKey, vork::Variant(splitter_->saveState()));
    // The destructor calls this, and an exception leaving a destructor would end the program.
    try {
        store.saveDefault();
    } catch (const std::exception&) {
        // kept in memory; the next save writes it
    }
}

void ChannelEditorPageNonLinear::restoreLayout()
{
    const vork::String text = settings().getValue(kNonLinearSplitterKey).toString();
    if (!text.empty())
        splitter_->restoreState(text);
}
