// BrightnessSetupPanel: the "Brightness" page: the normal and night mode brightness of the screen
// and of the shift and warning lights, percentages kept in the setup's "EVENT MGR" item.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "trelliq/app/setup_pages/setup_panel.h"

namespace vork::gui::wx {
class Label;
class LabelDivider;
class SpinBox;
} // namespace vork::gui::wx

class BrightnessSetupPanel : public SetupPanel
{
public:
    /// Screen normal, screen night, lights normal, lights night.
    static constexpr int valueCount = 4;

    explicit BrightnessSetupPanel(wxWindow* parent);
    ~BrightnessSetupPanel() override;

    void setSetup(const std::shared_ptr<Setup>& setup) override;
    void refresh() override;
    vork::gui::wx::SpinBox* spinBox(int index) const { return boxes_.at(static_cast<std::size_t>(index)); }

private:
    void onValueChanged();
    void detach();

    std::array<std::uint8_t, valueCount> shown_ {};
    std::array<vork::gui::wx::SpinBox*, valueCount> boxes_ {};
    /// What was last typed in each box, until its edit ends.
    std::array<vork::String, valueCount> typed_ {};
    void sayHeldToRange(int index);
    SetupGroupPtr watched_;
};
