// AlarmsTab and WarningsTab: the "Alarms" and "Warning Messages" pages of the configure tab. Each
// shows the channel list restricted to its kind of channel, with the columns of its model proxy, and
// the alarm editor of the chosen channel. The alarm list's two check columns say whether an alarm
// triggers the display's left (yellow) or right (red) LED.
// TimersTab: the "Timers" page: the timer channels and the timer editor of the chosen one.
#pragma once

#include <memory>

#include "trelliq/dock/app_panel.h"
#include "vork/model/model_proxy.h"
#include "vork/signals/guarded.h"
#include "vork/signals/refcount.h"

class AlarmEditor;
class Channel;
class ChannelFilterModel;
class ChannelListPanel;
class ShiftLightSetup;
class TimerEditor;

namespace vork::gui::wx {
class SplitterLayout;
}

/// One row per listed channel, one column "Title": the channel's name.
class ChannelNameModelProxy : public vork::ForwardingModelProxy
{
public:
    explicit ChannelNameModelProxy(const char* title);

    vork::GuardedPtr<Channel> channelAt(int row) const;

    vork::String text(const vork::ModelIndex& index, int kind) const override;
    vork::Variant data(const vork::ModelIndex& index, int role) const override;
    vork::Variant headerData(const vork::ModelIndex& index, int kind) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::String columnTitle(int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;

protected:
    ChannelFilterModel* channels() const;
    vork::String title_;
};

/// "Alarm / Warning", then the check columns "Left: Yellow" and "Right: Red" (role 9) read from and
/// written to the LED trigger lists of the shift light setup.
class AlarmModelProxy final : public ChannelNameModelProxy
{
public:
    enum Column { Name, LeftYellow, RightRed, ColumnCount };

    AlarmModelProxy();
    ~AlarmModelProxy() override;

    /// Every row is read again whenever the shift light setup reports a change; null forgets it.
    void setShiftLightSetup(ShiftLightSetup* setup);
    ShiftLightSetup* shiftLightSetup() const { return lights_; }

    vork::String text(const vork::ModelIndex& index, int kind) const override;
    vork::Variant data(const vork::ModelIndex& index, int role) const override;
    bool setData(const vork::ModelIndex& index, int role, const vork::Variant& value) override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::String columnTitle(int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    std::uint32_t flags(const vork::ModelIndex& index) const override;

private:
    ShiftLightSetup* lights_ = nullptr;
};

/// Alarm and warning pages, which differ in their channel kind, list texts and proxy.
class AlarmPageBase : public AppPanel
{
public:
    /// The settings name, channel filter word, kind of added channels and empty-list text.
    struct Kind
    {
        const char* settingsName;
        unsigned filter;
        int addKind;
        const char* emptyText;
    };
    ~AlarmPageBase() override;

    bool showItem(const void* location) override;
    void copy() override;
    void paste() override;
    bool canCopy() override { return true; }
    bool canPaste() override { return true; }
    /// The editor's sensor commands (the main window's context actions).
    bool copySensorAction() override;
    bool pasteSensorAction() override;

    ChannelListPanel* list() const { return list_; }
    AlarmEditor* editor() const { return editor_; }
    vork::gui::wx::SplitterLayout* mainLayout() const { return main_; }
    vork::gui::wx::SplitterLayout* rightLayout() const { return right_; }
    ShiftLightSetup* shiftLightSetup() const { return lights_; }

protected:
    AlarmPageBase(wxWindow* parent, const Kind& kind, vork::ModelProxy* proxy);
    /// Binds the page's and the editor's shift light setup (none, then the setup's when given);
    /// a setup without one shows its error once.
    void bindShiftLights(const std::shared_ptr<Setup>& setup);
    virtual void applyShiftLights(ShiftLightSetup* lights);
    void onSelectionChanged();

    Kind kind_;
    ChannelListPanel* list_ = nullptr;
    AlarmEditor* editor_ = nullptr;
    vork::gui::wx::SplitterLayout* main_ = nullptr;
    vork::gui::wx::SplitterLayout* right_ = nullptr;
    ShiftLightSetup* lights_ = nullptr;

private:
    void restoreLayout();
    void saveLayout();
};

class AlarmsTab final : public AlarmPageBase
{
public:
    explicit AlarmsTab(wxWindow* parent);
    ~AlarmsTab() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    AlarmModelProxy& proxy() const { return *proxy_; }

private:
    void applyShiftLights(ShiftLightSetup* lights) override;

    vork::RefCountedGuardedPtr<AlarmModelProxy> proxy_;
};

class WarningsTab final : public AlarmPageBase
{
public:
    explicit WarningsTab(wxWindow* parent);
    ~WarningsTab() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    ChannelNameModelProxy& proxy() const { return *proxy_; }

private:
    vork::RefCountedGuardedPtr<ChannelNameModelProxy> proxy_;
};

class TimersTab final : public AppPanel
{
public:
    explicit TimersTab(wxWindow* parent);
    ~TimersTab() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    bool showItem(const void* location) override;

    ChannelListPanel* list() const { return list_; }
    TimerEditor* editor() const { return editor_; }
    ChannelNameModelProxy& proxy() const { return *proxy_; }

private:
    void onSelectionChanged();

    vork::RefCountedGuardedPtr<ChannelNameModelProxy> proxy_;
    ChannelListPanel* list_ = nullptr;
    TimerEditor* editor_ = nullptr;
    vork::gui::wx::SplitterLayout* main_ = nullptr;
    vork::gui::wx::SplitterLayout* right_ = nullptr;
};
