/*
 * Presents a condition's input channel as an editable property, using one place for reading and
 * another for writing. Reading goes from the condition's index to the owner's matching group, and
 * from the group's reference to the channel. Every getter and comparison runs through channel(),
 * while text edits end in setChannel, which records the change for undo.
 */
#include "trelliq/app/condition_input_property.h"

#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/value/variant.h"

ConditionInputChannelProperty::ConditionInputChannelProperty(const vork::String& name, const vork::String& label,
    ConditionChannelPlace read, ConditionChannelPlace write)
    : name_(name)
    , label_(label)
    , read_(std::move(read))
    , write_(std::move(write))
{
}

ConditionInputChannelProperty::~ConditionInputChannelProperty() = default;

bool ConditionInputChannelProperty::isDetached() const
{
    return !read_.owner || !read_.owner->isValid() || !read_.condition;
}

// Dropping both places makes later reads throw and later writes do nothing.
void ConditionInputChannelProperty::detach()
{
    read_ = ConditionChannelPlace();
    write_ = ConditionChannelPlace();
}

vork::GuardedPtr<Channel> ConditionInputChannelProperty::channel() const
{
    if (isDetached())
        throw vork::ObjectExpiredException();
    const int index = read_.condition->index();
    // Tested before the cast below, which would turn -1 into 65535 and search for that number.
    if (index < 0)
        return {};
    SetupItemPtr group = read_.owner->findLocalUInt16(TID_GROUP, VID_IDNUM, static_cast<std::uint16_t>(index));
    if (!group)
        return {};
    SetupItemPtr target = group->getReference(read_.key);
    if (!target)
        return {};
    return read_.owner->setup().channelForItem(target.get());
}

void ConditionInputChannelProperty::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    Channel* next = channel.get();
    if (!next || !write_.owner || !write_.condition)
        return;
    // Compared before the undo scope opens, so choosing the same channel again leaves no step in
    // the history. channel() throws here if the read owner has expired.
    if (channel.get() == this->channel().get())
        return;
    // The stored channel behind a unified one.
    SetupChannel* stored = next->asSetupChannel();
    // A unified channel has no setup item of its own to refer to, so its main channel is used;
    // without an item nothing is written.
    if (!stored)
        stored = next->getMainChannel().get();
    if (!stored || !stored->item())
        return;
    SetupUndoScope scope(*write_.owner, vork::translate("Set condition input channel"));
    SetupItemPtr group = write_.owner->childItem(TID_GROUP, write_.condition->index());
    if (!group)
        return;
    group->createReference(write_.key, VID_NAME, stored->item().get());
}

vork::String ConditionInputChannelProperty::valueText() const
{
    const vork::GuardedPtr<Channel> current = channel();
    return current ? current->getName() : vork::String();
}

void ConditionInputChannelProperty::setValueText(const vork::String& text)
{
    if (!write_.owner)
        return;
    // An unknown name leaves the channel as it was.
    if (Channel* named = write_.owner->setup().channelByName(text))
        setChannel(vork::GuardedPtr<Channel>(named));
}

vork::Variant ConditionInputChannelProperty::value() const
{
    return vork::Variant::fromPointer(channel().get());
}

void ConditionInputChannelProperty::setValue(const vork::Variant& value)
{
    setValueText(value.toString());
}

bool ConditionInputChannelProperty::isSameValue(const vork::Property& other) const
{
    const auto* same = dynamic_cast<const ConditionInputChannelProperty*>(&other);
    if (!same)
        return vork::Property::isSameValue(other);
    // Compares the channels' identity, so two properties without a channel are equal; it throws if
    // either one is detached.
    return channel().get() == same->channel().get();
}
