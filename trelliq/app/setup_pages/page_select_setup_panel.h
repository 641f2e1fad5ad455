// PageSelectSetupPanel: the "Page Select" page: the channel whose value picks the screen page,
// kept as references 4 and 1 of the setup's "EVENT MGR" channel item.
#pragma once

#include <memory>

#include "trelliq/app/setup_pages/setup_panel.h"

class ChannelPicker;

namespace vork::gui::wx {
class Label;
class LabelDivider;
} // namespace vork::gui::wx

class PageSelectSetupPanel : public SetupPanel
{
public:
    explicit PageSelectSetupPanel(wxWindow* parent);
    ~PageSelectSetupPanel() override;

    void setSetup(const std::shared_ptr<Setup>& setup) override;
    void refresh() override;

    /// The cached "EVENT MGR" item while it is valid, else looked up (and watched) again; none
    /// without a setup or such an item.
    SetupItemPtr eventManagerItem();
    ChannelPicker* channelPicker() const { return picker_; }

private:
    void onPicked();
    void detach();

    SetupItemPtr eventManager_;
    vork::gui::wx::LabelDivider* divider_ = nullptr;
    vork::gui::wx::Label* info_ = nullptr;
    ChannelPicker* picker_ = nullptr;
};
