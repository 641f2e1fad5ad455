// SetupChannel: the channel over one channel item of an open setup (an output or an input item): its
// name and flags cached from the setup and re-read lazily, its sources, dependants and cross
// references to companion channels, editor range and units mode, its sensor with sensor templates,
// library sensors and units, and its removal. Every change is written back into the setup inside an
// undo macro.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trelliq/setup/channel.h"
#include "vork/value/variant.h"

class SensorConversion;
namespace vork {
class BitStringTable;
}

/// Reference keys of the cross-reference item of a channel item.
enum CrossReferenceKey : std::uint16_t {
    RID_RAW_OUTPUT = 98, ///< main channel to raw companion
    RID_UNITS_OUTPUT = 99, ///< main channel to units companion
    RID_SENSOR_OUTPUT = 100, ///< companion back to its main channel
    RID_REVERT_OUTPUT = 101, ///< main channel to on-change-revert companion
};

class SetupChannel final : public Channel, public SetupNodeListener
{
public:
    /// Mode 1 associates the item with the channel and listens to it; mode 0 makes a temporary
    /// channel for one operation. Brings the item's cross references to their current form.
    SetupChannel(SetupItemPtr item, int mode);
    ~SetupChannel() override;

    // --- Channel
    Setup& getSetup() const override;
    SetupChannel* asSetupChannel() override { return this; }
    const vork::String& getName() const override { return name_; }
    vork::String getDisplayName() const override;
    void applyName(const vork::String& name) override;
    /// Always throws vork::InternalException "Unexpected call SetupChannel::setName(name)".
    void setName(const vork::String& name) override;
    /// Throws vork::Exception "Can't set a source channel hat would cause a circular reference".
    void setSource(int index, const vork::GuardedPtr<Channel>& source) override;
    void assignReference(std::uint16_t key, SetupItem* item) override;
    void update() override;
    ChannelFlags getFlags() const override { return flags_; }
    vork::String getSourceName() override;
    vork::String getSourceDisplayName() override;
    vork::GuardedPtr<Channel> matchFilter(ChannelFilterMask mask) override;
    vork::GuardedPtr<SetupChannel> getUnitsChannel() override { return {}; }
    vork::GuardedPtr<SetupChannel> getMainChannel() override { return {}; }
    vork::GuardedPtr<Channel> getUnifiedChannel() override { return unifiedChannel_; }
    bool isLibrarySensor() override;
    bool hasFunctionSensor() override;
    bool hasScalarSensor() override;
    bool isCanSourced() override;
    SetupItemPtr getSensor() override;
    SetupItemPtr setSensorType(ChannelSensorType type) override;
    SetupItemPtr getReference(std::uint16_t key) override;
    void setSensorFromLibrary(SensorLibraryEntry& entry) override;
    std::pair<double, double> getEditorRange() override;
    void setEditorRange(double min, double max) override;
    vork::GuardedPtr<Channel> getSource(int index) override;
    vork::GuardedPtr<Channel> getRootSource() override;
    vork::RefCountedGuardedPtr<UnitQuantityModel> getUnitCatalogue() override;
    vork::UnitAndQuantity getInputUnits() override;
    void setInputUnits(const vork::UnitAndQuantity& units) override;
    vork::UnitAndQuantity getSensorUnits() override;
    void setSensorUnits(const vork::UnitAndQuantity& units) override;
    vork::UnitAndQuantity getUnits() override;
    void setUnits(const vork::UnitAndQuantity& units) override;
    UnitsMode getUnitsMode() override;
    void setUnitsMode(UnitsMode mode) override;
    void pasteSensor(StoreItem* sensor) override;
    vork::GuardedPtr<Channel> findChannelForItem(SetupItem* item) override;
    int getCanPort() override;
    void remove() override;
    bool isLoggable() override;

    // --- SetupNodeListener: a change of the item or the sensor marks the channel dirty
    void onNodeEvent(const SetupNodeEvent& event) override;

    // --- links
    const SetupItemPtr& item() const { return item_; }
    bool isDirty() const { return dirty_; }
    void markDirty() { dirty_ = true; }
    /// Null clears. Another live owner throws vork::InternalException
    /// "SetupChannel::setUnifiedChannel unexpected change of ownership"; an owner that does not
    /// contain this channel "SetupChannel::setUnifiedChannel expected owner to contain 'this'".
    void setUnifiedChannel(const vork::GuardedPtr<Channel>& owner);
    /// Once per stamp: re-checks the unified channel (one that no longer contains this channel is
    /// dropped; without one the setup's channel model is asked), re-reads the dependants and the
    /// number of source entries; true when any of them changed.
    bool refreshLinks(std::int64_t stamp);
    /// Whether a link refresh now would find what the last one stored; else false and the part that
    /// differs ("owner", "dependants", "source entries") in why. Changes nothing.
    bool linksCurrent(std::string& why);
    /// The channels of the items this one takes as sources (its entries with keys 1-64).
    void sourceChannels(std::vector<SetupChannel*>& out);
    /// Output channels that use this channel as a source, as of the last link refresh.
    const std::vector<vork::GuardedPtr<SetupChannel>>& dependants() const { return dependants_; }
    /// The item's own reference entries with keys 1-64 at the last link refresh.
    int sourceEntries() const { return sourceEntries_; }
    /// The modifier kind, read on the first call.
    std::int8_t modifierKind();
    /// This channel for kind 0; else the user channel of the first output that takes it as a source.
    SetupChannel* findUserChannel();
    /// The channel of the first item that references this channel under a source key (1-64).
    vork::GuardedPtr<Channel> firstUserChannel();
    /// Whether the item is a modifier of one of this channel's source chains.
    bool usesItemInChain(SetupItem* item);
    /// Reference entries anywhere in the setup that point at the item.
    int referrerCount();
    /// A modifier channel, shown only as part of the channel whose chain holds it.
    bool isSubordinate() { return modifierKind() != 0; }
    /// This channel, or for a modifier channel the user channel whose chain holds it; null when none.
    SetupChannel* displayOwner() { return findUserChannel(); }
    /// Whether this channel is the numeric partner of a text channel: another live channel with the
    /// same non-empty source name, one of the two sensors a text sensor and the other an identity
    /// scalar.
    bool isRawPartnerOf(SetupChannel& text);

    // --- names
    vork::String baseName() const;
    /// Exchanges the two channels' names (undo macro "Swap channel name"); references keep their
    /// name copies.
    void swapName(SetupChannel& other);
    /// Gives the other channel's name to the name copies of the gauge references that point here.
    void moveGaugeReferencesTo(SetupChannel& other);
    /// Points this channel's reference key at the other channel's item.
    void referTo(std::uint16_t key, SetupChannel& other);

    // --- cross references (first TID_XREF child)
    void setCrossReference(std::uint16_t key, SetupChannel& target);
    void clearCrossReference(std::uint16_t key);
    SetupItemPtr getCrossReference(std::uint16_t key);
    /// Whether the owner's cross reference key points at this channel's item.
    bool isCrossReferencedBy(SetupChannel& owner, std::uint16_t key);
    bool isDetached() const;
    vork::GuardedPtr<Channel> revertChannel();
    /// Removes the on-change-revert companion and its cross reference; true when it did.
    bool removeRevertChannel();

    // --- values of the item
    void setUnitsOverride(const vork::UnitAndQuantity& units);
    vork::UnitAndQuantity unitsOverride();
    bool isTimeChannel();
    bool isLapTimeChannel();
    /// VID_REF of the key-65 reference entry; 0 without one.
    std::uint16_t sensorType();
    std::uint16_t itemType() const;
    /// VID_OUTPUT_TYPE, absent 1.
    std::uint16_t outputType();
    /// VID_IDNUM, absent 0xffff.
    std::uint16_t inputId();
    bool isGpsField() const;
    bool isAnalogueInput() const;
    bool isAutomatic();
    void setAutomatic();
    void setHidden();
    vork::String comment();
    const vork::Variant& value() const { return value_; }
    void setValue(const vork::Variant& value) { value_ = value; }
    /// The sensor's conversion rule, re-read when the setup's stamp moved on.
    const SensorConversion& conversion();

    // --- computed values (no value is an invalid Variant)
    /// An alarm's conditions, a text channel's chosen text, else the converted primary source value.
    vork::Variant computeValue();
    /// The source's computed value when the source at index is alive, else the own value.
    vork::Variant sourceValue(int index);
    /// Raw to value through the sensor bit mask and the conversion.
    vork::Variant convertValue(const vork::Variant& raw);
    /// Drives a value down through the sensors to the input at the root of the primary chain; a
    /// non-zero mask replaces only those bits of the input's value.
    void setValue(const vork::Variant& value, std::uint64_t mask);
    /// (min, max), not reordered: a negative multiplier gives min above max.
    std::pair<vork::Variant, vork::Variant> valueRange();
    /// The raw range of an input item by its type or CAN signal; (none, none) when it has none.
    static std::pair<vork::Variant, vork::Variant> rawValueRange(SetupItem& item);
    bool hasValueRange();
    /// The text of a value as channel lists show it.
    vork::String formatValue(const vork::Variant& value);
    const vork::BitStringTable* textTable();
    bool isDbcMultiplexor();
    /// The DBC data type of the item (plain, else protected form); none when absent.
    std::optional<std::uint8_t> dbcDataType();

    bool isInput() const { return (flags_ & ChannelInput) != 0; }
    bool isOutputType2() const { return (flags_ & ChannelOutputType2) != 0; }
    bool isTimer() const { return (flags_ & ChannelTimer) != 0; }
    bool isText() const { return (flags_ & ChannelText) != 0; }
    bool isOnChange() const { return (flags_ & ChannelOnChange) != 0; }
    bool isAlarm() const { return (flags_ & ChannelAlarm) != 0; }
    bool unitsDoNotApply() const { return (flags_ & ChannelNoUnits) != 0; }

    // --- sensors
    bool hasOwnSensor();
    bool isSensorShared();
    bool hasPersistentlySharedSensor();
    /// Gives a shared sensor a copy of its own (undo macro "Unshare sensor"); returns the sensor.
    SetupItemPtr unshareSensor();
    /// The display name when no item of the sensor's type bears it (or a numbered form), else the
    /// display name, "." and the first free number.
    vork::String sensorName();
    /// Makes the sensor a scalar converting from one unit to the other; true when it changed.
    bool setLinearConversion(const vork::UnitAndQuantity& from, const vork::UnitAndQuantity& to);
    /// Units apply, no input or sensor units, and the sensor passes values through unchanged.
    bool takesUnitsFromSource();
    /// getUnits of the primary source's unified channel, else of the primary source.
    vork::UnitAndQuantity sourceDisplayUnits();

    // --- items without a channel object
    /// The target of the item's reference 65; null without item.
    static SetupItemPtr sensorOf(SetupItem* item);
    /// remove on the item's associated channel, else on a temporary one.
    static void removeChannelItem(SetupItem* item);
    static bool isCanItem(SetupItem* item);
    static bool isRawInputType(std::uint16_t tid);
    /// Some reference to the item is owned by a gauge directly under a screen page whose VID_IDNUM
    /// (absent 0) is not 0.
    static bool isUsedByScreenGauge(SetupItem* item);
    static void setAutomatic(SetupItem& item);
    static void setHidden(SetupItem& item);

private:
    void readFlags();
    void attachSensor(SetupItemPtr sensor);
    void refresh();
    bool wouldCircle(SetupItem* start);
    bool recheckUnifiedChannel();
    void readDependants(std::vector<vork::GuardedPtr<SetupChannel>>& out);
    int countSourceEntries();
    void upgradeCrossReferences();
    void storeSensorAsTemplate();
    bool restoreSensorTemplate(std::uint16_t type);
    void createSensor(std::uint16_t type);
    void makeLibrarySensor();
    void attachLibrarySensor(SetupItem& sensor);
    SetupItemPtr lastOfPrimaryChain();
    vork::String undoText(const char* text, const vork::String& arg) const;

    std::uint64_t nameHash_ = 0;
    vork::String name_;
    SetupItemPtr item_;
    SetupItemPtr sensor_;
    ChannelFlags flags_ = 0;
    vork::Variant value_;
    std::unique_ptr<SensorConversion> conversion_;
    bool dirty_ = true;
    std::optional<std::int64_t> linkStamp_;
    std::vector<vork::GuardedPtr<SetupChannel>> dependants_;
    int sourceEntries_ = 0;
    vork::GuardedPtr<Channel> unifiedChannel_;
    std::int8_t modifierKind_ = static_cast<std::int8_t>(0x81);
    bool listening_ = false;
    bool updating_ = false;
};
