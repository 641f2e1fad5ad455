/*
 * Edits a straight-line scaling and draws it over an input range. Each field writes its own value
 * into the sensor item as one undo step and then updates the chart; refresh loads the fields from
 * the item under the Updating guard, which stops the handlers from writing back what was just
 * loaded. The chart's functions read scaling_, so updateChart reloads it before computing
 * anything. The range comes from the input channel when there is one and otherwise from the page
 * itself.
 */
#include "trelliq/channels/channel_editor_page_linear.h"

#include <algorithm>

#include <wx/sizer.h>

#include "trelliq/channels/chart.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/window_help.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;

namespace {

// The text is translated before the name is put in, so callers pass the untranslated pattern:
// "Change scale on %0" with the name Oil reads "Change scale on Oil" where no translation applies.
vork::String withChannel(const wchar_t* text, const vork::String& name)
{
    return vork::FormatArgs(vork::translate(text)).arg(name).str();
}

/// Writes the value unless the item holds an equal one (compared as numbers; an absent value reads
/// as its default).
template <class T> void writeIfChanged(SetupItem& item, std::uint16_t vid, T value, T fallback)
{
    // A field left at its default adds nothing to the item: with no stored offset, writing 0.0
    // compares equal to the fallback 0.0 and is skipped. Fallbacks here must match those refresh
    // reads with.
    if (!(item.getValueT<T>(vid, fallback) == value))
        item.insertValueT<T>(vid, value);
}

} // namespace

ChannelEditorPageLinear::ChannelEditorPageLinear(wxWindow* container)
    : ChannelEditorPage(container, "ChannelEditorPageLinear")
{
    auto* caption = new LabelDivider(this, vork::translate(L"Channel Calibration"));
    auto* scalarLabel = new Label(this, vork::translate(L"Scalar"));
    scalar_ = new DoubleEdit(this, 1);
    auto* offsetLabel = new Label(this, vork::translate(L"Offset"));
    offset_ = new DoubleEdit(this, 0);
    reciprocal_ = new CheckBox(this, vork::translate(L"Reciprocal"));
    signed_ = new CheckBox(this, vork::translate(L"Signed"));
    calculate_ = new Button(this, App::findThemedIcon(L"calculate.png"), vork::translate(L"Calculate"));
    chart_ = new Chart2DView(this);
    auto* minimumLabel = new Label(this, vork::translate(L"Minimum"));
    minimum_ = new DoubleEdit(this, 0);
    auto* maximumLabel = new Label(this, vork::translate(L"Maximum"));
    maximum_ = new DoubleEdit(this, 1);
    // measured before the toolkit shows them: measured again on the screen they come out larger
    keepMeasuredSizes({ scalar_, offset_, minimum_, maximum_ });

    const int s = defaultSpacing();
    // Five columns in one row: label, field, label, field, button. Only the two field columns grow
    // with the page.
    auto* values = new wxFlexGridSizer(5, s, s);
    values->AddGrowableCol(1, 1);
    values->AddGrowableCol(3, 1);
    values->Add(scalarLabel, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    values->Add(scalar_, 0, wxEXPAND);
    values->Add(offsetLabel, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    values->Add(offset_, 0, wxEXPAND);
    values->Add(calculate_, 0, wxEXPAND);
    auto* flags = new wxBoxSizer(wxHORIZONTAL);
    flags->Add(reciprocal_, 0, wxALIGN_CENTER_VERTICAL);
    flags->AddSpacer(2 * s);
    flags->Add(signed_, 0, wxALIGN_CENTER_VERTICAL);
    auto* range = new wxBoxSizer(wxHORIZONTAL);
    range->Add(minimumLabel, 0, wxALIGN_CENTER_VERTICAL);
    range->AddSpacer(s);
    range->Add(minimum_, 1, wxEXPAND);
    range->AddSpacer(2 * s);
    range->Add(maximumLabel, 0, wxALIGN_CENTER_VERTICAL);
    range->AddSpacer(s);
    range->Add(maximum_, 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(caption, 0, wxEXPAND | wxBOTTOM, s);
    column->Add(values, 0, wxEXPAND | wxBOTTOM, s);
    column->Add(flags, 0, wxEXPAND | wxBOTTOM, s);
    column->Add(chart_, 1, wxEXPAND | wxBOTTOM, s);
    column->Add(range, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, s);
    SetSizer(outer);

    setWindowHelp("ChannelEditorPageLinear/box", caption);
    setWindowHelp("ChannelEditorPageLinear/scalarLabel", scalarLabel);
    setWindowHelp("ChannelEditorPageLinear/scalar", scalar_);
    setWindowHelp("ChannelEditorPageLinear/offsetLabel", offsetLabel);
    setWindowHelp("ChannelEditorPageLinear/offset", offset_);
    setWindowHelp("ChannelEditorPageLinear/isReciprocal", reciprocal_);
    setWindowHelp("ChannelEditorPageLinear/isSigned", signed_);
    setWindowHelp("ChannelEditorPageLinear/calculate", calculate_);
    setWindowHelp("ChannelEditorPageLinear/chart", chart_);
    setWindowHelp("ChannelEditorPageLinear/inputRangeMinimumLabel", minimumLabel);
    setWindowHelp("ChannelEditorPageLinear/inputRangeMinimum", minimum_);
    setWindowHelp("ChannelEditorPageLinear/inputRangeMaximumLabel", maximumLabel);
    setWindowHelp("ChannelEditorPageLinear/inputRangeMaximum", maximum_);

    // Connected after the fields got their starting values, so building the page writes nothing to
    // a channel.
    scalar_->valueChanged.connect(this, [this](double v) { onScaleChanged(v); });
    offset_->valueChanged.connect(this, [this](double v) { onOffsetChanged(v); });
    reciprocal_->toggled.connect(this, [this](bool on) { onReciprocalChanged(on); });
    signed_->toggled.connect(this, [this](bool on) { onSignedChanged(on); });
    minimum_->valueChanged.connect(this, [this](double) { onRangeChanged(); });
    maximum_->valueChanged.connect(this, [this](double) { onRangeChanged(); });
    calculate_->clicked.connect(this, [this] { onCalculate(); });
    createChart();
}

ChannelEditorPageLinear::~ChannelEditorPageLinear() = default;

// Builds two series over one data set: the input drawn against itself on the horizontal axis, and
// the scaled output on the vertical one. The starting range of 0 to 5 matches the initial
// pageRange_.
void ChannelEditorPageLinear::createChart()
{
    data_ = std::make_shared<ChartDataSet>();
    inputAxis_ = std::make_shared<ChartAxis>();
    inputAxis_->horizontal = true;
    inputAxis_->setRange(0, 5);
    data_->series.push_back(ChartSeries { [](double x) { return x; }, [](double x) { return x; }, inputAxis_ });
    outputAxis_ = std::make_shared<ChartAxis>();
    outputAxis_->horizontal = false;
    outputAxis_->rotateTitle = true;
    outputAxis_->setRange(0, 5);
    // Both functions capture the page and read scaling_ on each call, so a reloaded scaling takes
    // effect without rebuilding the series. They must not be called once the page is gone.
    data_->series.push_back(ChartSeries { [this](double x) { return inputToOutput(x); },
        [this](double y) { return outputToInput(y); }, outputAxis_ });
    data_->from = 0;
    data_->to = 5;
    chart_->addLayer(std::make_shared<ChartLayer2DLine>(data_));
}

// The sensor becomes a scalar one before the base class takes the channel, so the fields are not
// loaded from a sensor of another type.
void ChannelEditorPageLinear::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    if (Channel* c = channel.get())
        c->setSensorType(TID_SCALAR);
    ChannelEditorPage::setChannel(channel);
}

// Without a sensor item the four scaling fields keep what they show, while the range fields are
// still loaded. The defaults of 1 and 0 leave the input unchanged.
void ChannelEditorPageLinear::refresh()
{
    Updating updating(*this);
    if (SetupItem* sensor = sensorItem().get()) {
        scalar_->setValue(sensor->getValueT<double>(VID_MULTIPLIER, 1.0));
        offset_->setValue(sensor->getValueT<double>(VID_OFFSET, 0.0));
        signed_->SetValue(sensor->getValueT<std::uint8_t>(VID_SIGNED, 0) != 0);
        reciprocal_->SetValue(sensor->getValueT<std::uint8_t>(VID_RECIPROCAL, 0) != 0);
    }
    const std::pair<double, double> range = inputRange();
    minimum_->setValue(range.first);
    maximum_->setValue(range.second);
    updateChart();
}

// Loads a separate conversion from the item instead of using scaling_, so the result does not
// depend on whether the chart has been updated since the last change.
LinearScaling ChannelEditorPageLinear::currentScaling() const
{
    SensorConversion conversion;
    conversion.load(sensorItem().get());
    LinearScaling scaling;
    scaling.gain = conversion.selector;
    scaling.isSigned = conversion.isSigned;
    scaling.multiplier = conversion.multiplier;
    scaling.offset = conversion.offset;
    scaling.reciprocal = conversion.reciprocal;
    return scaling;
}

std::pair<double, double> ChannelEditorPageLinear::inputRange() const
{
    vork::GuardedPtr<Channel> input = inputChannel();
    if (Channel* c = input.get())
        return c->getEditorRange();
    return pageRange_;
}

// The fields may be filled in either order: a Minimum of 5 and a Maximum of 1 give the range 1 to
// 5. The fields themselves are not swapped.
std::pair<double, double> ChannelEditorPageLinear::editedRange() const
{
    const double a = minimum_->value();
    const double b = maximum_->value();
    return a <= b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// Works out the vertical range from the line's values at both ends of the input range. That is
// enough for a straight line but not for a reciprocal, which is sampled finely and given a
// vertical range of its own.
void ChannelEditorPageLinear::updateChart()
{
    SetupItem* sensor = sensorItem().get();
    if (!sensor)
        return;
    // Must come before the first inputToOutput call, which would otherwise use the previous
    // scaling.
    scaling_.load(sensor);
    const auto [lower, upper] = inputRange();
    const bool reciprocal = sensor->getValueT<std::uint8_t>(VID_RECIPROCAL, 0) != 0;
    double step = 1.0;
    if (reciprocal) {
        const int w = chart_->GetClientSize().x;
        // About one sample per pixel: a range of 0 to 5 on a chart 500 pixels wide gives a step of
        // 0.01. A chart with no width yet counts as one pixel, which avoids dividing by zero.
        step = (upper - lower) / std::max(w, 1);
    }
    double y1 = inputToOutput(lower);
    double y2 = inputToOutput(upper);
    double bottom = std::min(y1, y2);
    double top = std::max(y1, y2);
    if (reciprocal) {
        // A range that starts at or below zero can take in x = 0, where a reciprocal has no finite
        // value. The vertical range is then taken from the outputs at 1 and -1: 12 and -8 give an
        // axis from -8 to 12.
        if (lower <= 0) {
            y1 = inputToOutput(1.0);
            y2 = inputToOutput(-1.0);
            bottom = std::min(y1, y2);
            top = std::max(y1, y2);
        } else {
            // For positive inputs the axis starts at the offset, the level a reciprocal curve
            // nears as the input grows. With outputs of 12 and 4 at the ends and an offset of 2,
            // the axis runs from 2 to 12.
            bottom = sensor->getValueT<double>(VID_OFFSET, 0.0);
            top = std::max(top, bottom);
        }
    }
    inputAxis_->setRange(lower, upper);
    outputAxis_->setRange(bottom, top);
    inputAxis_->title = inputName();
    outputAxis_->title = channelName();
    // The sampled stretch must equal the horizontal axis range, or the line would stop short of
    // the axis or run past it.
    data_->from = lower;
    data_->to = upper;
    data_->step = step;
    chart_->applyPalette();
}

template <class T>
void ChannelEditorPageLinear::writeValue(std::uint16_t vid, T value, T fallback, const wchar_t* undoText)
{
    if (isUpdating())
        return;
    Channel* c = channel();
    if (SetupItem* sensor = sensorItem().get(); sensor && c) {
        // The scope lasts only for this block, so the undo step is closed before the chart is
        // updated.
        SetupUndoScope scope(c->getSetup(), withChannel(undoText, channelName()));
        writeIfChanged<T>(*sensor, vid, value, fallback);
    }
    updateChart();
}

void ChannelEditorPageLinear::onScaleChanged(double value)
{
    writeValue<double>(VID_MULTIPLIER, value, 1.0, L"Change scale on %0");
}

void ChannelEditorPageLinear::onOffsetChanged(double value)
{
    writeValue<double>(VID_OFFSET, value, 0.0, L"Change offset on %0");
}

void ChannelEditorPageLinear::onSignedChanged(bool on)
{
    // Flags are written as one-byte values, the same type refresh and updateChart read them with.
    writeValue<std::uint8_t>(VID_SIGNED, on ? 1 : 0, 0, L"Change signed on %0");
}

void ChannelEditorPageLinear::onReciprocalChanged(bool on)
{
    writeValue<std::uint8_t>(VID_RECIPROCAL, on ? 1 : 0, 0, L"Change reciprocal on %0");
}

// The range is not part of the sensor and no undo step is opened for it. It is kept in pageRange_
// as well as in the input channel, so it still applies when there is no input channel.
void ChannelEditorPageLinear::onRangeChanged()
{
    if (isUpdating())
        return;
    pageRange_ = editedRange();
    vork::GuardedPtr<Channel> input = inputChannel();
    // Comes before updateChart, which reads the range back from the channel through inputRange.
    if (Channel* c = input.get())
        c->setEditorRange(pageRange_.first, pageRange_.second);
    updateChart();
}

void ChannelEditorPageLinear::onCalculate()
{
    if (!channel())
        return;
    auto* dialog = new CalculateScalarDialog(this);
    dialog->setScaling(currentScaling());
    // The handler reads the result from the dialog itself, so the dialog is destroyed only after
    // ShowModal has returned.
    dialog->accepted.connect(this, [this, dialog] { applyCalculatedScaling(dialog->scaling()); });
    dialog->ShowModal();
    dialog->Destroy();
}

// Takes over just multiplier and offset; the signed and reciprocal flags in the given scaling are
// ignored. One scope covers both writes, so a single undo takes back the whole calculation.
void ChannelEditorPageLinear::applyCalculatedScaling(const LinearScaling& scaling)
{
    Channel* c = channel();
    SetupItem* sensor = sensorItem().get();
    if (!c || !sensor)
        return;
    SetupUndoScope scope(c->getSetup(), withChannel(L"Changed scaling on %0", channelName()));
    writeIfChanged<double>(*sensor, VID_MULTIPLIER, scaling.multiplier, 1.0);
    writeIfChanged<double>(*sensor, VID_OFFSET, scaling.offset, 0.0);
}
