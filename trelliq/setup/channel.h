// Channel: the abstract interface through which the program sees a channel of an open setup, its
// flag bits and filter masks, and the name rules that turn a stored channel name into its base name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "trelliq/setup/node_memory.h"
#include "trelliq/setup/setup_node.h"
#include "trelliq/setup/unit_and_quantity.h"
#include "vork/base/exception.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

class Setup;
class SetupChannel;
class SensorLibraryEntry;
class UnitQuantityModel;

/// Bits of a channel's flag word.
enum ChannelFlag : std::uint32_t {
    ChannelOutput = 0x1,
    ChannelInput = 0x2,
    ChannelHidden = 0x4,
    ChannelPredefined = 0x100, ///< a predefined name, VID_PREDEFINED, or an input that is not a CAN input
    ChannelManual = 0x200, ///< an output the user made
    ChannelOutputType1 = 0x400,
    ChannelOutputType2 = 0x800,
    ChannelAlarm = 0x1000,
    ChannelText = 0x2000,
    ChannelBitmapSelector = 0x4000,
    ChannelSystem = 0x8000,
    ChannelCan = 0x10000,
    ChannelOnChange = 0x20000,
    ChannelFilterKind = 0x40000,
    ChannelTimer = 0x80000,
    ChannelInternalState = 0x100000,
    ChannelNoUnits = ChannelOutputType2 | ChannelTimer, ///< units do not apply
    ChannelCanInput = ChannelInput | ChannelCan,
};
using ChannelFlags = std::uint32_t;
/// Selects channels by their flags (channelFilterAccepts).
using ChannelFilterMask = std::uint32_t;
/// The type id of a channel's sensor item.
using ChannelSensorType = std::uint16_t;

enum class UnitsMode : int { None = 0, Override = 1, Preferences = 2, Output = 3 };

/// Whether a mask accepts a channel's flags: 0x4 admits hidden channels, 0x8 rejects 0x100, 0x10
/// requires 0x200; 0x1/0x2 select outputs (also without either), inputs (0x2 alone) or both; a mask
/// of 256 or more also needs one of its bits above 0xff among the flags.
bool channelFilterAccepts(ChannelFlags flags, ChannelFilterMask mask);

/// A channel of a setup. Held by vork::GuardedPtr, which reads empty once the channel is gone.
/// GUI thread only.
class Channel : public vork::GuardedObject
{
public:
    NODE_MEMORY_OPERATORS

    using RemovalSignal = vork::SignalImpl<Channel&>;

    ~Channel() override;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    virtual Setup& getSetup() const = 0;
    virtual SetupChannel* asSetupChannel() = 0;
    virtual const vork::String& getName() const = 0;
    /// The base name, with " - CAN" for a CAN input.
    virtual vork::String getDisplayName() const = 0;
    /// Low-level rename of the stored channel and the channels that follow it.
    virtual void applyName(const vork::String& name) = 0;
    /// The user's rename (with its refusals and undo).
    virtual void setName(const vork::String& name) = 0;
    /// Source position index (1 = primary) of the channel's input chain.
    virtual void setSource(int index, const vork::GuardedPtr<Channel>& source) = 0;
    /// Points the item's reference key at this channel's item.
    virtual void assignReference(std::uint16_t key, SetupItem* item) = 0;
    /// Re-reads a channel marked dirty, then updates the channels that use it.
    virtual void update() = 0;
    virtual ChannelFlags getFlags() const = 0;
    virtual vork::String getSourceName() = 0;
    virtual vork::String getSourceDisplayName() = 0;
    /// This channel when the mask accepts its flags, else empty.
    virtual vork::GuardedPtr<Channel> matchFilter(ChannelFilterMask mask) = 0;
    virtual vork::GuardedPtr<SetupChannel> getUnitsChannel() = 0;
    virtual vork::GuardedPtr<SetupChannel> getMainChannel() = 0;
    virtual vork::GuardedPtr<Channel> getUnifiedChannel() = 0;
    virtual bool isLibrarySensor() = 0;
    virtual bool hasFunctionSensor() = 0;
    virtual bool hasScalarSensor() = 0;
    virtual bool isCanSourced() = 0;
    virtual SetupItemPtr getSensor() = 0;
    /// Replaces the sensor; returns the sensor afterwards.
    virtual SetupItemPtr setSensorType(ChannelSensorType type) = 0;
    virtual SetupItemPtr getReference(std::uint16_t key) = 0;
    virtual void setSensorFromLibrary(SensorLibraryEntry& entry) = 0;
    /// (smaller, larger).
    virtual std::pair<double, double> getEditorRange() = 0;
    virtual void setEditorRange(double min, double max) = 0;
    virtual vork::GuardedPtr<Channel> getSource(int index) = 0;
    virtual vork::GuardedPtr<Channel> getRootSource() = 0;
    /// The setup's unit catalogue.
    virtual vork::RefCountedGuardedPtr<UnitQuantityModel> getUnitCatalogue() = 0;
    virtual vork::UnitAndQuantity getInputUnits() = 0;
    virtual void setInputUnits(const vork::UnitAndQuantity& units) = 0;
    virtual vork::UnitAndQuantity getSensorUnits() = 0;
    virtual void setSensorUnits(const vork::UnitAndQuantity& units) = 0;
    virtual vork::UnitAndQuantity getUnits() = 0;
    virtual void setUnits(const vork::UnitAndQuantity& units) = 0;
    virtual UnitsMode getUnitsMode() = 0;
    virtual void setUnitsMode(UnitsMode mode) = 0;
    /// Gives the channel the contents of a copied sensor item (of any store session).
    virtual void pasteSensor(StoreItem* sensor) = 0;
    virtual vork::GuardedPtr<Channel> findChannelForItem(SetupItem* item) = 0;
    /// CAN port of the root source when it is a CAN source, else -1.
    virtual int getCanPort() = 0;
    virtual void remove() = 0;
    virtual bool isLoggable() = 0;

    /// The cached label; empty until its owner fills it, emptied by every refresh.
    const vork::String& label() const { return label_; }
    void setLabel(const vork::String& label) { label_ = label; }
    /// Emitted with the channel when it is removed. Created with the channel, released with it.
    const std::shared_ptr<RemovalSignal>& removalSignal() const { return removalSignal_; }
    /// Connects a function to the removal signal; skipped once the receiver (if any) has died.
    vork::Connection onRemoval(const vork::GuardedObject* receiver, std::function<void(Channel&)> call);

    // --- built on the operations above
    /// The symbol of getUnits in the setup's unit catalogue; empty without units or when the
    /// catalogue does not know them.
    vork::String getUnitsText();
    /// The cached label, built first when empty: the name, then " [" units text "]" when there is one.
    const vork::String& getLabel();
    /// The label of the channel's unified channel; empty without one.
    vork::String getUnifiedLabel();
    vork::GuardedPtr<Channel> getPrimarySource() { return getSource(1); }
    void setPrimarySource(const vork::GuardedPtr<Channel>& source) { setSource(1, source); }
    bool isFlagged0x100() const { return (getFlags() & ChannelPredefined) != 0; }
    /// The icon code of channel lists: 3 a library sensor; by the sensor's type 16 TID_COMSTR, 6
    /// TID_BITMASK, 8 TID_MATHS, 17 TID_FREEZE, 7 TID_DIFFERENTIATOR, 13 TID_INTEGRATOR, 11
    /// TID_IF_SENSOR, 10 TID_HISTORY_STRING, 12 TID_CASE, 9 TID_ETA_SSR, 15 TID_TOGGLE_SSR, 14
    /// TID_ON_CHANGE; otherwise 4 for output type 2, 2 a function, 1 a scalar, 5 a filter, else 0.
    int kindCode();

protected:
    Channel();

    vork::String label_;

private:
    std::shared_ptr<RemovalSignal> removalSignal_;
};

// --- names

/// Where the suffix stands at the end of the text, trailing digits and the punctuation before them
/// skipped ("Speed:Value_2" finds ":Value" at 5); none when it does not.
std::optional<std::size_t> findChannelSuffix(const vork::String& text, const vork::String& suffix);
/// Cuts the text at the suffix that findChannelSuffix finds; unchanged otherwise.
void cutChannelSuffix(vork::String& text, const vork::String& suffix);
/// The name without "_raw" and " - CAN" (CAN inputs only: flags 0x10002), ":Sensor", ":Value",
/// "_string" and "_OnChangeRevert   ", repeated until nothing changes.
vork::String stripChannelSuffixes(const vork::String& name, ChannelFlags flags);
/// stripChannelSuffixes, then " - CAN" for a CAN input.
vork::String channelDisplayName(const vork::String& name, ChannelFlags flags);

/// The suffixes that mark the variants of one channel in its stored name.
namespace channel_suffix {
inline constexpr const wchar_t* string = L"_string";
inline constexpr const wchar_t* raw = L"_raw";
inline constexpr const wchar_t* can = L" - CAN";
inline constexpr const wchar_t* value = L":Value";
inline constexpr const wchar_t* sensor = L":Sensor";
/// Ends in three blanks.
inline constexpr const wchar_t* revert = L"_OnChangeRevert   ";
} // namespace channel_suffix

/// An alarm channel without a free condition slot ("No free alarm condition slots for %0").
class NoFreeAlarmSlotsException : public vork::Exception
{
public:
    using vork::Exception::Exception;
};
