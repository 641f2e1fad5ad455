// ChannelEditorPage: the base of the pages that edit how a channel turns its input into a value. It
// holds the edited channel weakly, watches the channel's sensor item, lets go of a removed channel
// and tells the page when to reload its controls. Pages write straight into the setup, inside undo
// macros that name the channel.
#pragma once

#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_node.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

class ChannelEditorPage : public vork::gui::wx::Panel, public SetupNodeListener
{
public:
    explicit ChannelEditorPage(wxWindow* container, const vork::String& name = "channelEditorPage");
    ~ChannelEditorPage() override;

    /// Reloads every control from the channel and its sensor item.
    virtual void refresh() = 0;
    /// Takes a channel (or none): moves the watch to its sensor item and its removal, then refreshes.
    virtual void setChannel(const vork::GuardedPtr<Channel>& channel);
    virtual void update() { refresh(); }
    /// Lets go of the channel when it is the page's.
    virtual void onChannelRemoved(Channel& channel);
    /// The channels the editor's primary input offers while the page is shown.
    virtual ChannelFilterMask channelFilter() const { return 1024; }

    /// A removal of the watched item stops the watch; every event refreshes.
    void onNodeEvent(const SetupNodeEvent& event) override;

    /// The live channel, or null.
    Channel* channel() const { return channel_.get(); }
    const SetupItemPtr& sensorItem() const { return sensor_; }
    bool isUpdating() const { return updating_; }
    vork::String channelName() const;
    vork::String inputName() const;
    vork::GuardedPtr<Channel> inputChannel() const;
    /// Gives the owner item a copy of a sensor that several items share ("Unshare channel sensor
    /// (%0)"); false, writing nothing, for no sensor, an automatic one or one with a single referrer.
    bool unshareSensor(SetupItem& owner);

protected:
    /// Sets the updating flag for its lifetime and restores the previous state.
    class Updating
    {
    public:
        explicit Updating(ChannelEditorPage& page) : page_(page), previous_(page.updating_) { page.updating_ = true; }
        ~Updating() { page_.updating_ = previous_; }
        Updating(const Updating&) = delete;
        Updating& operator=(const Updating&) = delete;

    private:
        ChannelEditorPage& page_;
        bool previous_;
    };

private:
    void stopWatching();

    vork::GuardedPtr<Channel> channel_;
    SetupItemPtr sensor_;
    bool updating_ = false;
    vork::Connection removal_;
};
