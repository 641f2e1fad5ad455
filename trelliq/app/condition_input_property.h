// The input channel of one condition of an alarm or trigger, as a property: read from the condition's
// group item of its owner, written back as a reference in one undo step.
#pragma once

#include <cstdint>

#include "trelliq/setup/setup_node.h"
#include "vork/property/property.h"
#include "vork/signals/guarded.h"

class Channel;

/// Where a condition's channel is kept: the owner's item (holding one TID_GROUP per condition), the
/// condition item and the reference key of the group's channel.
struct ConditionChannelPlace
{
    SetupItemPtr owner;
    SetupItemPtr condition;
    std::uint16_t key = 0;
};

class ConditionInputChannelProperty : public vork::Property
{
public:
    ConditionInputChannelProperty(const vork::String& name, const vork::String& label, ConditionChannelPlace read,
        ConditionChannelPlace write);
    ~ConditionInputChannelProperty() override;

    /// The channel of the owner's group whose VID_IDNUM is the condition's index; null when any step
    /// finds nothing. A gone owner throws vork::ObjectExpiredException.
    vork::GuardedPtr<Channel> channel() const;
    /// In the step "Set condition input channel": the reference of the owner's group at the
    /// condition's index. Nothing for a null, dead or unchanged channel.
    void setChannel(const vork::GuardedPtr<Channel>& channel);

    const vork::String& name() const override { return name_; }
    const vork::String& label() const override { return label_; }
    const vork::String& description() const override { return description_; }
    /// The channel's name; empty without one.
    vork::String valueText() const override;
    /// The channel of that name in the setup.
    void setValueText(const vork::String& text) override;
    /// The channel as a pointer value.
    vork::Variant value() const override;
    void setValue(const vork::Variant& value) override;
    wxWindow* createEditor(vork::PropertyModel*, wxWindow*) override { return nullptr; }
    bool isDefault() const override { return false; }
    bool isDetached() const override;
    void detach() override;
    /// Both read the same channel.
    bool isSameValue(const vork::Property& other) const override;

private:
    vork::String name_;
    vork::String label_;
    vork::String description_;
    ConditionChannelPlace read_;
    ConditionChannelPlace write_;
};
