// LapTimingSetupPanel: the "Lap Timing / GPS" page: beacon or GPS mode, the beacon type, the four
// collator inputs and the track width, read and written through an embedded LapTimingSetup.
#pragma once

#include <memory>

#include "trelliq/app/setup_pages/setup_panel.h"
#include "trelliq/setup/lap_timing_setup.h"

class ChannelPicker;

namespace vork::gui::wx {
class Label;
class LabelDivider;
class RadioButton;
class SpinBox;
} // namespace vork::gui::wx

class LapTimingSetupPanel : public SetupPanel
{
public:
    explicit LapTimingSetupPanel(wxWindow* parent);
    ~LapTimingSetupPanel() override;

    void setSetup(const std::shared_ptr<Setup>& setup) override;
    /// Disables the page without a setup and enables it with one.
    void refresh() override;
    /// True for the setup's lap timing collator item.
    bool showsChannel(SetupItem& item) override;

    LapTimingSetup& lapTiming() { return lapTiming_; }
    vork::gui::wx::RadioButton* beaconMode() const { return beacon_; }
    vork::gui::wx::RadioButton* gpsMode() const { return gps_; }
    vork::gui::wx::RadioButton* standardBeacon() const { return standard_; }
    vork::gui::wx::RadioButton* aimBeacon() const { return aim_; }
    vork::gui::wx::LabelDivider* beaconTypeDivider() const { return beaconBox_; }
    vork::gui::wx::Panel* lowerGroup() const { return lower_; }
    ChannelPicker* speedPicker() const { return speed_; }
    ChannelPicker* longitudePicker() const { return longitude_; }
    ChannelPicker* latitudePicker() const { return latitude_; }
    ChannelPicker* coursePicker() const { return course_; }
    vork::gui::wx::SpinBox* trackWidth() const { return width_; }

private:
    void onChanged();

    LapTimingSetup lapTiming_;
    vork::gui::wx::LabelDivider* modeBox_ = nullptr;
    vork::gui::wx::Panel* lower_ = nullptr;
    vork::gui::wx::LabelDivider* beaconBox_ = nullptr;
    vork::gui::wx::LabelDivider* speedBox_ = nullptr;
    vork::gui::wx::LabelDivider* gpsBox_ = nullptr;
    vork::gui::wx::RadioButton* beacon_ = nullptr;
    vork::gui::wx::RadioButton* gps_ = nullptr;
    vork::gui::wx::RadioButton* standard_ = nullptr;
    vork::gui::wx::RadioButton* aim_ = nullptr;
    vork::gui::wx::Label* speedLabel_ = nullptr;
    ChannelPicker* speed_ = nullptr;
    vork::gui::wx::Label* longitudeLabel_ = nullptr;
    ChannelPicker* longitude_ = nullptr;
    vork::gui::wx::Label* latitudeLabel_ = nullptr;
    ChannelPicker* latitude_ = nullptr;
    vork::gui::wx::Label* courseLabel_ = nullptr;
    ChannelPicker* course_ = nullptr;
    vork::gui::wx::Label* widthLabel_ = nullptr;
    vork::gui::wx::SpinBox* width_ = nullptr;
    int shownWidth_ = LapTimingSetup::defaultTrackWidth; ///< the stored width as the box shows it
};
