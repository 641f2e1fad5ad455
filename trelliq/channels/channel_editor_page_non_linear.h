// ChannelEditorPageNonLinear: the page of channels whose sensor is a function table: the table
// editor beside a chart of the table's curve. The chart runs over table positions (point p at
// position p, an extra tenth of the input range beyond each end), so the points sit evenly apart
// whatever their inputs. Every edit of the table is stored into the sensor item at once.
#pragma once

#include <memory>
#include <utility>

#include "trelliq/channels/channel_editor_page.h"
#include "trelliq/setup/function_table.h"
#include "vork/signals/refcount.h"

class Chart2DView;
class ChartAxis;
class ChartDataSet;
class ChartLayer2DLine;
class FunctionTableEditorPanel;
namespace vork {
class Settings;
}
namespace vork::gui::wx {
class Splitter;
}

class ChannelEditorPageNonLinear : public ChannelEditorPage
{
public:
    /// The splitter layout is kept in the settings (the application's store when null).
    explicit ChannelEditorPageNonLinear(wxWindow* container, vork::Settings* settings = nullptr);
    ~ChannelEditorPageNonLinear() override;

    /// Makes a live channel's sensor a function sensor first.
    void setChannel(const vork::GuardedPtr<Channel>& channel) override;
    /// Loads the sensor's table into the editor and redraws; nothing while updating.
    void refresh() override;
    /// Axes, domain and line from the editor's current table; redraws.
    void updateChart();
    /// Stores the editor's table into the sensor item in one undo step, then redraws.
    void onTableChanged();

    /// (smaller, larger) of the table's output range.
    std::pair<double, double> outputRange() const;
    /// The input range widened by a tenth of its width on both sides (remembered for the mapping).
    std::pair<double, double> inputAxisRange();
    /// The curve at an input: the table's lookup when it interpolates, else the output of the point
    /// of the nearest input, the larger one at a tie (0 for a table without points).
    double valueAtInput(double input) const;

    void saveLayout();
    void restoreLayout();

    const vork::RCPtr<FunctionTable>& table() const { return table_; }
    FunctionTableEditorPanel* tableEditor() const { return editor_; }
    Chart2DView* chartView() const { return chart_; }
    vork::gui::wx::Splitter* splitter() const { return splitter_; }
    const std::shared_ptr<ChartDataSet>& dataSet() const { return data_; }
    const std::shared_ptr<ChartAxis>& inputAxis() const { return inputAxis_; }
    const std::shared_ptr<ChartAxis>& valueAxis() const { return valueAxis_; }
    const std::shared_ptr<ChartLayer2DLine>& lineLayer() const { return layer_; }

private:
    void createChart();
    vork::Settings& settings() const;
    int pointCount() const;
    double pointInput(int index) const;

    vork::RCPtr<FunctionTable> table_;
    std::shared_ptr<ChartDataSet> data_;
    std::shared_ptr<ChartAxis> inputAxis_;
    std::shared_ptr<ChartAxis> valueAxis_;
    std::shared_ptr<ChartLayer2DLine> layer_;
    double inputMin_ = 0;
    double inputMax_ = 0;
    double extension_ = 0;
    FunctionTableEditorPanel* editor_ = nullptr;
    Chart2DView* chart_ = nullptr;
    vork::gui::wx::Splitter* splitter_ = nullptr;
    vork::Settings* settings_;
};
