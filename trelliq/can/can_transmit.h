// Frames the display sends itself: request items (sent at a period or in answer to an id) and
// transmit messages with their signals, each a hidden channel of the setup, with their undoable
// setters, creation and the hidden scaling channels of scaled transmit signals.
#pragma once

#include <cstdint>

#include "trelliq/can/can_items.h"

/// A request item of one port. Empty when the channel is not one (or is gone).
class CanRequestItem
{
public:
    CanRequestItem() = default;
    /// Binds when the channel is a request item of the port; makes sure it is hidden.
    CanRequestItem(const vork::GuardedPtr<Channel>& channel, int port);

    /// A new request item (undo step "Create CAN request item"); only the period comes from the
    /// template. Throws vork::InternalException "Unexpected failure to create request item" (and
    /// "(2)", "(3)") after taking the setup back.
    static CanRequestItem create(SetupModel& setup, const CanRequestItem& templ, int port);

    vork::GuardedPtr<Channel> channel;
    SetupItemPtr item;

    bool isEmpty() const { return !channel || !item || !item->isValid(); }
    vork::String name() const;
    vork::CanId canId() const;
    std::uint16_t rate() const;
    bool hasRespondTo() const;
    vork::CanId respondToId() const;
    std::uint8_t length() const;
    std::uint64_t value() const;
    std::uint64_t byteAt(int i) const;

    void setCanId(vork::CanId id);
    /// Also clears the respond-to id.
    void setRate(std::uint16_t ms);
    void setRespondTo(vork::CanId id);
    void clearRespondTo();
    /// Lengths above 8 write 8.
    void setLength(std::uint8_t length);
    void setValue(std::uint64_t value);
    void setByteAt(int i, std::uint8_t byte);
    void setHidden();
    void remove();
};

class CanTransmitSignal;

/// A transmit message of one port. Empty when the channel is not one (or is gone).
class CanTransmitMsg
{
public:
    CanTransmitMsg() = default;
    CanTransmitMsg(const vork::GuardedPtr<Channel>& channel, int port);

    /// A new message (undo step "Create CAN transmit output"); only the rate comes from the
    /// template. Throws vork::InternalException "Unexpected failure to create CAN transmit message"
    /// (and "(2)", "(3)") after taking the setup back.
    static CanTransmitMsg create(SetupModel& setup, const CanTransmitMsg& templ, int port);

    vork::GuardedPtr<Channel> channel;
    SetupItemPtr item;

    bool isEmpty() const { return !channel || !item || !item->isValid(); }
    vork::String name() const;
    vork::CanId canId() const;
    std::uint8_t rate() const;
    std::uint8_t length() const;
    bool isEnabled() const;
    int signalCount() const;
    CanTransmitSignal signalAt(int i) const;

    void setEnabled(bool enabled);
    void setCanId(vork::CanId id);
    void setRate(std::uint8_t rate);
    void setLength(std::uint8_t length);
    void setHidden();
    void remove();
    /// A new signal after signal index (-1: appended), with that signal's type at the next free byte
    /// position (undo step "Add CAN transmit signal"); its item, or null on an empty message. An index
    /// beyond 16 bits throws vork::InternalException before anything is written.
    SetupItemPtr addSignal(int index);
};

/// A value packed into a transmit message. Empty without item.
class CanTransmitSignal
{
public:
    CanTransmitSignal() = default;
    explicit CanTransmitSignal(SetupItemPtr signalItem)
        : item(std::move(signalItem))
    {
    }

    SetupItemPtr item;

    bool isEmpty() const { return !item || !item->isValid(); }
    std::uint16_t type() const;
    std::uint16_t bytePosition() const;
    double multiplier() const;
    double offset() const;
    vork::UnitAndQuantity units() const;
    int size() const { return transmitTypeSize(type()); }
    bool isBigEndian() const { return transmitTypeIsBigEndian(type()); }
    /// The channel the source reference leads to; empty when none.
    vork::GuardedPtr<Channel> referencedChannel() const;
    /// The referenced channel, or a scaling channel's own source.
    vork::GuardedPtr<Channel> sourceChannel() const;
    vork::String sourceName() const;
    /// A multiplier other than 1, an offset other than 0, or units that are not unitless.
    bool needsScalingChannel() const;
    static bool isScalingChannel(const Channel* channel);

    void setType(std::uint16_t code);
    void setBytePosition(std::uint16_t position);
    void setMultiplier(double value);
    void setOffset(double value);
    void setUnits(const vork::UnitAndQuantity& units);
    void setSourceChannel(const vork::GuardedPtr<Channel>& source);
    /// Removes the item inside the caller's macro and empties the handle.
    void remove();

private:
    void updateScalingChannel();
    void createScalingChannel(const vork::GuardedPtr<Channel>& source);
    void writeScaling(Channel& scaling);
};
