#include "trelliq/channels/channel_editor_page.h"

#include <vector>

#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"

ChannelEditorPage::ChannelEditorPage(wxWindow* container, const vork::String& name) : Panel(container, 0, name)
{
}

ChannelEditorPage::~ChannelEditorPage()
{
    stopWatching();
    removal_.disconnect();
}

void ChannelEditorPage::stopWatching()
{
    if (sensor_)
        sensor_->removeListener(this);
    sensor_ = nullptr;
}

void ChannelEditorPage::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    removal_.disconnect();
    stopWatching();
    channel_ = channel;
    if (Channel* c = channel_.get()) {
        sensor_ = c->getSensor();
        if (sensor_)
            sensor_->addListener(this);
        removal_ = c->onRemoval(this, [this](Channel& removed) { onChannelRemoved(removed); });
    }
    refresh();
}

void ChannelEditorPage::onChannelRemoved(Channel& removed)
{
    if (channel_.get() == &removed)
        setChannel(vork::GuardedPtr<Channel>());
}

void ChannelEditorPage::onNodeEvent(const SetupNodeEvent& event)
{
    if ((event.flags & NodeRemoved) && sensor_ && event.item().get() == sensor_.get())
        stopWatching();
    refresh();
}

vork::String ChannelEditorPage::channelName() const
{
    Channel* c = channel_.get();
    return c ? c->getName() : vork::String();
}

vork::String ChannelEditorPage::inputName() const
{
    Channel* c = channel_.get();
    return c ? c->getSourceDisplayName() : vork::String();
}

vork::GuardedPtr<Channel> ChannelEditorPage::inputChannel() const
{
    Channel* c = channel_.get();
    return c ? c->getSource(1) : vork::GuardedPtr<Channel>();
}

bool ChannelEditorPage::unshareSensor(SetupItem& owner)
{
    if (!sensor_ || sensor_->getValueT<std::uint8_t>(VID_AUTO, 0) != 0)
        return false;
    std::vector<SetupItemPtr> referrers;
    sensor_->referrers(referrers);
    if (referrers.size() < 2)
        return false;
    Setup& setup = sensor_->setup();
    SetupUndoScope scope(setup, vork::FormatArgs(vork::translate(L"Unshare channel sensor (%0)")).arg(channelName()).str());
    SetupItemPtr copy;
    if (SetupGroupPtr group = sensor_->group())
        copy = group->insert(-1);
    if (copy) {
        copy->copyFrom(*sensor_);
        SetupItemPtr top = setup.setupItem();
        const vork::String name = uniqueSensorName(*top, channelName(), sensor_->tid());
        copy->insertValueT<std::uint8_t>(VID_AUTO, 1);
        copy->insertUtf16(VID_NAME, name);
        owner.createReference(65, VID_NAME, copy.get());
    } else {
        owner.removeReference(std::uint16_t(65));
    }
    return true;
}
