// The two pages that pick the channel behind reference 3 of the setup's "EVENT MGR" item: the
// brightness input ("Screen Brightness") and the night mode trigger ("Night Mode Control").
#pragma once

#include <memory>

#include "trelliq/app/setup_pages/setup_panel.h"

class ChannelPicker;

namespace vork::gui::wx {
class Label;
class LabelDivider;
} // namespace vork::gui::wx

/// Watches the setup's channel group; a pick of the channel key 3 already names writes nothing.
class BrightnessInputSetupPanel : public SetupPanel
{
public:
    explicit BrightnessInputSetupPanel(wxWindow* parent);
    ~BrightnessInputSetupPanel() override;

    void setSetup(const std::shared_ptr<Setup>& setup) override;
    void refresh() override;
    ChannelPicker* inputPicker() const { return picker_; }

private:
    void onPicked();
    void detach();

    SetupGroupPtr watched_;
    vork::gui::wx::LabelDivider* divider_ = nullptr;
    vork::gui::wx::Label* label_ = nullptr;
    ChannelPicker* picker_ = nullptr;
};

/// Watches the event manager item itself and finds it again after it was deleted and restored.
class NightModeSetupPanel : public SetupPanel
{
public:
    explicit NightModeSetupPanel(wxWindow* parent);
    ~NightModeSetupPanel() override;

    void setSetup(const std::shared_ptr<Setup>& setup) override;
    void refresh() override;
    /// The cached item while valid, else looked up and watched again; none without one.
    SetupItemPtr eventManagerItem();
    ChannelPicker* triggerPicker() const { return picker_; }

private:
    void onPicked();
    void detach();

    SetupItemPtr eventManager_;
    vork::gui::wx::LabelDivider* divider_ = nullptr;
    vork::gui::wx::Label* info_ = nullptr;
    ChannelPicker* picker_ = nullptr;
};
