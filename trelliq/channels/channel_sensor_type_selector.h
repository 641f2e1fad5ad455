// ChannelSensorTypeSelector: the radio buttons of the channel editor with which the kind of a
// channel's sensor is chosen; kinds the setup's display model cannot store are hidden. The kind
// numbers classify channel sensors throughout the channel editors.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

class Setup;
namespace vork::gui::wx {
class RadioButton;
}

/// What a channel's sensor is (Channel::kindCode).
enum class SensorKind : std::int32_t {
    None = 0,
    Linear = 1,
    NonLinear = 2,
    Library = 3,
    Text = 4,
    Filter = 5,
    Bitmask = 6,
    Differentiator = 7,
    Math = 8,
    Eta = 9,
    HistoryString = 10,
    IfChannel = 11,
    CaseChannel = 12,
    Integrator = 13,
    OnChange = 14,
    Toggle = 15,
    EcuText = 16,
    Freeze = 17,
};

/// Whether a display model storing these item types can hold sensors of the kind: 0, 1, 2 and 5
/// always, 3 with TID_SENSOR_LIBRARY, 4 with TID_BIT_STRING, 8 with TID_MATHS, no other kind.
bool sensorKindStorable(SensorKind kind, const std::set<std::uint16_t>& storedTypes);

class ChannelSensorTypeSelector : public vork::gui::wx::Panel
{
public:
    explicit ChannelSensorTypeSelector(wxWindow* parent);

    /// The kind of the first selected button in table order; Linear when none is selected.
    SensorKind selectedType() const;
    /// Selects that kind's button without a signal; a kind without a button changes nothing.
    void setSelectedType(SensorKind kind);
    /// False for every kind once the setup is gone.
    bool isAvailable(SensorKind kind) const;
    /// Shows the buttons of the kinds the setup's display model can store (an empty setup changes
    /// nothing).
    void setSetup(const std::shared_ptr<Setup>& setup);
    void SetLabel(const wxString& label) override;

    /// The button of a kind, or null.
    vork::gui::wx::RadioButton* button(SensorKind kind) const;
    /// Why there is no Maths button; shown only while it is hidden.
    vork::gui::wx::Label* mathNote() const { return mathNote_; }

    /// The user selected a button.
    vork::Signal<SensorKind> typeChanged;

private:
    std::weak_ptr<Setup> setup_;
    vork::gui::wx::Label* title_ = nullptr;
    vork::gui::wx::Label* mathNote_ = nullptr;
    std::vector<std::pair<SensorKind, vork::gui::wx::RadioButton*>> buttons_;
};
