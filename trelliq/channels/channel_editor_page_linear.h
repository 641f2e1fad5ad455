// ChannelEditorPageLinear: the page of channels whose sensor is a straight-line scaling (multiplier,
// offset, reciprocal, signed), with a chart of the line over an input range and the calculator
// that derives multiplier and offset from two points.
#pragma once

#include <memory>
#include <utility>

#include "trelliq/channels/calculate_scalar_dialog.h"
#include "trelliq/channels/channel_editor_page.h"
#include "trelliq/setup/sensor_conversion.h"

namespace vork::gui::wx {
class Button;
class CheckBox;
class DoubleEdit;
} // namespace vork::gui::wx

class Chart2DView;
class ChartAxis;
class ChartDataSet;

class ChannelEditorPageLinear : public ChannelEditorPage
{
public:
    explicit ChannelEditorPageLinear(wxWindow* container);
    ~ChannelEditorPageLinear() override;

    /// Makes a live channel's sensor a scalar sensor first.
    void setChannel(const vork::GuardedPtr<Channel>& channel) override;
    void refresh() override;

    /// The sensor item's scaling values (their defaults without one).
    LinearScaling currentScaling() const;
    double inputToOutput(double x) const { return scaling_.toValueNoTable(x); }
    double outputToInput(double y) const { return scaling_.toRaw(y); }
    /// The input channel's editor range, else the page's own range.
    std::pair<double, double> inputRange() const;
    /// The Minimum and Maximum fields, the smaller first.
    std::pair<double, double> editedRange() const;
    /// Axis ranges, titles and sampling from the sensor item; redraws. Nothing without a sensor item.
    void updateChart();
    /// The Calculate button: the dialog, modal; its result goes to applyCalculatedScaling.
    virtual void onCalculate();
    /// Multiplier and offset into the sensor item in one undo step ("Changed scaling on %0"); values
    /// equal to the stored ones are not written.
    void applyCalculatedScaling(const LinearScaling& scaling);

    void onScaleChanged(double value);
    void onOffsetChanged(double value);
    void onSignedChanged(bool on);
    void onReciprocalChanged(bool on);
    void onRangeChanged();

    vork::gui::wx::DoubleEdit* scalarEdit() const { return scalar_; }
    vork::gui::wx::DoubleEdit* offsetEdit() const { return offset_; }
    vork::gui::wx::CheckBox* reciprocalBox() const { return reciprocal_; }
    vork::gui::wx::CheckBox* signedBox() const { return signed_; }
    vork::gui::wx::Button* calculateButton() const { return calculate_; }
    vork::gui::wx::DoubleEdit* minimumEdit() const { return minimum_; }
    vork::gui::wx::DoubleEdit* maximumEdit() const { return maximum_; }
    Chart2DView* chartView() const { return chart_; }
    const std::shared_ptr<ChartDataSet>& dataSet() const { return data_; }
    const std::shared_ptr<ChartAxis>& inputAxis() const { return inputAxis_; }
    const std::shared_ptr<ChartAxis>& outputAxis() const { return outputAxis_; }
    const std::pair<double, double>& pageRange() const { return pageRange_; }

private:
    void createChart();
    /// One value written under its own undo macro, then the chart.
    template <class T> void writeValue(std::uint16_t vid, T value, T fallback, const wchar_t* undoText);

    SensorConversion scaling_;
    std::pair<double, double> pageRange_ { 0.0, 5.0 };
    std::shared_ptr<ChartDataSet> data_;
    std::shared_ptr<ChartAxis> inputAxis_;
    std::shared_ptr<ChartAxis> outputAxis_;
    vork::gui::wx::DoubleEdit* scalar_ = nullptr;
    vork::gui::wx::DoubleEdit* offset_ = nullptr;
    vork::gui::wx::CheckBox* reciprocal_ = nullptr;
    vork::gui::wx::CheckBox* signed_ = nullptr;
    vork::gui::wx::Button* calculate_ = nullptr;
    Chart2DView* chart_ = nullptr;
    vork::gui::wx::DoubleEdit* minimum_ = nullptr;
    vork::gui::wx::DoubleEdit* maximum_ = nullptr;
};
