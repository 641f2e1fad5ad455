// ShiftLightSetupPanel: the "Shift Lights" page: the eight lights' limits in a grid, the source
// channel they share, and a start value and increment that fill all eight limits at once.
#pragma once

#include <memory>

#include "trelliq/app/setup_pages/setup_panel.h"
#include "vork/signals/guarded.h"

class ChannelPicker;
class ShiftLightModel;

namespace vork::gui::wx {
class Button;
class DoubleEdit;
class Label;
class LabelDivider;
class ModelGridAuto;
} // namespace vork::gui::wx

class ShiftLightSetupPanel : public SetupPanel
{
public:
    explicit ShiftLightSetupPanel(wxWindow* parent);
    ~ShiftLightSetupPanel() override;

    void setSetup(const std::shared_ptr<Setup>& setup) override;
    void refresh() override;

    /// "Auto-populate shift lights": light k gets start + k * increment, with the model's source.
    void autoPopulate();

    ShiftLightModel& model() const { return *model_; }
    ChannelPicker* channelPicker() const { return channel_; }
    vork::gui::wx::ModelGridAuto* valuesGrid() const { return grid_; }
    vork::gui::wx::DoubleEdit* startValue() const { return start_; }
    vork::gui::wx::DoubleEdit* incrementValue() const { return increment_; }
    vork::gui::wx::Button* populateButton() const { return populate_; }

private:
    void onSourcePicked();
    void detach();

    vork::RefCountedGuardedPtr<ShiftLightModel> model_; ///< shared with the grid
    vork::gui::wx::LabelDivider* box_ = nullptr;
    vork::gui::wx::Label* channelLabel_ = nullptr;
    ChannelPicker* channel_ = nullptr;
    vork::gui::wx::ModelGridAuto* grid_ = nullptr;
    vork::gui::wx::Label* startLabel_ = nullptr;
    vork::gui::wx::DoubleEdit* start_ = nullptr;
    vork::gui::wx::Label* incrementLabel_ = nullptr;
    vork::gui::wx::DoubleEdit* increment_ = nullptr;
    vork::gui::wx::Button* populate_ = nullptr;
    SetupItemPtr watched_;
};
