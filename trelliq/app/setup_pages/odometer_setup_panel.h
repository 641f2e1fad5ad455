// OdometerSetupPanel: the "Speed / Odometer" page: input 1 of the "Speed Input" and "Odometer"
// channels, on display models with an odometer. Where the display computes distance itself the
// opening checks make both channels; elsewhere a channel the setup lacks is made by the first
// input picked for it.
#pragma once

#include <memory>

#include "trelliq/app/setup_pages/setup_panel.h"
#include "vork/signals/guarded.h"

class Channel;
class ChannelPicker;

namespace vork::gui::wx {
class Label;
class LabelDivider;
} // namespace vork::gui::wx

class OdometerSetupPanel : public SetupPanel
{
public:
    explicit OdometerSetupPanel(wxWindow* parent);
    ~OdometerSetupPanel() override;

    void setSetup(const std::shared_ptr<Setup>& setup) override;
    void refresh() override;
    /// True when the item's channel is the "Speed Input" or the "Odometer" channel.
    bool showsChannel(SetupItem& item) override;

    /// Empty without a setup or without the feature, and while a setup of a display that does not
    /// compute distance itself has none; a setup of a display that does, lacking the channel,
    /// throws vork::InternalException.
    vork::GuardedPtr<Channel> speedInputChannel();
    vork::GuardedPtr<Channel> odometerChannel();

    ChannelPicker* speedInputPicker() const { return speedInput_; }
    ChannelPicker* odometerSpeedPicker() const { return odometerSpeed_; }

private:
    bool hasFeature() const;
    vork::GuardedPtr<Channel> predefined(
        vork::GuardedPtr<Channel>& remembered, const char* name, const char* error);
    /// The channel of the name, made as a new output channel when the setup has none.
    vork::GuardedPtr<Channel> made(vork::GuardedPtr<Channel>& remembered, const char* name);
    void onPicked();
    void detach();

    vork::GuardedPtr<Channel> odometer_;
    vork::GuardedPtr<Channel> speed_;
    vork::gui::wx::LabelDivider* speedDivider_ = nullptr;
    vork::gui::wx::Label* speedLabel_ = nullptr;
    ChannelPicker* speedInput_ = nullptr;
    vork::gui::wx::LabelDivider* odometerDivider_ = nullptr;
    vork::gui::wx::Label* odometerLabel_ = nullptr;
    ChannelPicker* odometerSpeed_ = nullptr;
    SetupGroupPtr watched_;
};
