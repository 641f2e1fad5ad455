// ChannelEditorPageFilter: the page of filter channels: the chain of filters in front of the
// channel in a list panel (Add, Remove, Up, Down and the parameters of the selected filter).
#pragma once

#include "trelliq/channels/channel_editor_page.h"

class ChannelFilterListPanel;
namespace vork {
class Settings;
}
namespace vork::gui::wx {
class SplitterLayout;
}

class ChannelEditorPageFilter : public ChannelEditorPage
{
public:
    /// The splitter positions are kept in the settings (the application's store when null).
    explicit ChannelEditorPageFilter(wxWindow* container, vork::Settings* settings = nullptr);
    ~ChannelEditorPageFilter() override;

    /// Makes a live channel that is no filter a rate-reject filter, then shows its chain.
    void setChannel(const vork::GuardedPtr<Channel>& channel) override;
    /// Closes an open cell editor; the list follows the setup by itself.
    void refresh() override;

    ChannelFilterListPanel* filterListPanel() const { return panel_; }
    vork::gui::wx::SplitterLayout* splitterX() const { return splitterX_; }
    vork::gui::wx::SplitterLayout* splitterY() const { return splitterY_; }

private:
    vork::Settings& settings() const;

    vork::gui::wx::SplitterLayout* splitterX_ = nullptr;
    vork::gui::wx::SplitterLayout* splitterY_ = nullptr;
    ChannelFilterListPanel* panel_ = nullptr;
    vork::Settings* settings_;
};
