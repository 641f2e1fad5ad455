// UnifiedChannel: the one channel that editors, pickers and gauges see for a user channel that the
// setup stores as up to four setup channels: the main channel and its units, raw and
// on-change-revert companions, which it creates, names, repairs and deletes as the settings require.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "trelliq/setup/setup_channel.h"

class UnifiedChannelModel;

/// Owned by its UnifiedChannelModel; others hold it through vork::GuardedPtr. GUI thread only.
class UnifiedChannel final : public Channel
{
public:
    /// The member slots, in member order.
    enum Member : int { UnitsMember = 0, MainMember = 1, RawMember = 2, RevertMember = 3 };

    /// The first channel inserted becomes the main channel.
    UnifiedChannel(UnifiedChannelModel& owner, const vork::GuardedPtr<SetupChannel>& first);
    ~UnifiedChannel() override;

    // --- members
    /// Adds a member: the main channel when none lives, else the companion that the main channel's
    /// cross reference 98, 99 or 101 names (a units companion without source 1 gets the item of its
    /// cross reference 100). Any other channel throws vork::InternalException "UnifiedChannel::insert:
    /// The setup is corrupted - ...". A member already held changes nothing.
    void insert(const vork::GuardedPtr<SetupChannel>& channel);
    void insertSource(const vork::GuardedPtr<SetupChannel>& channel) { insert(channel); }
    /// A member; for a modifier channel, one of the main channel's source chains holds its item.
    bool contains(SetupChannel* channel);
    bool hasSource(SetupChannel* channel) { return contains(channel); }
    /// The live member in a slot, or null.
    SetupChannel* member(Member slot) const { return members_[slot].get(); }
    /// The units companion when alive, else the main channel.
    SetupChannel* mainSource() const;
    /// The first member whose flags the filter accepts, or empty.
    vork::GuardedPtr<Channel> sourcePassing(ChannelFilterMask filter) { return matchFilter(filter); }

    // --- refresh
    bool needsRefresh() const { return dirty_; }
    /// Marks the row for its model's refreshDirty.
    void markDirty();
    /// Flags, base name ("INVALID" without units companion or main channel), both units chains.
    void refresh();
    /// update() of every live member, then refresh(); true when the base name changed.
    bool refreshAndCheckName();
    bool refreshName() { return refreshAndCheckName(); }
    /// Refreshes the member and ORs its flags into the flag word.
    void mergeSourceFlags(Member slot);
    /// From the item's reference 1 along the modifier chain: the first item whose channel fails the
    /// plain test, or null.
    static SetupItemPtr firstSourceFailingPlainTest(SetupItem* start);
    /// No modifier in front of the main channel fails the plain test.
    bool isPlain();
    /// The label (the name, with its units in brackets).
    vork::String listText() { return getLabel(); }

    // --- companions
    /// Keeps the units companion in line with the units settings (undo macro "Update units channel").
    void updateUnitsChannel();
    void updateUnitChannel() { updateUnitsChannel(); }
    /// Keeps the units-conversion modifier at the input of the main channel's sensor.
    void updateInputUnitsConversion();
    /// Creates or removes the raw companion by the sensor's output class, then refreshes.
    void rebuildRawChannel();
    /// For an on-change sensor without a live revert companion, creates one.
    void ensureOnChangeRevertChannel();
    /// Flags 0x800, or no live main channel, or a main channel with 0x800 or 0x80000.
    bool unitsDoNotApply() const;
    /// The main channel's sensor type; 0 without one.
    std::uint16_t sensorType() const;

    // --- Channel
    Setup& getSetup() const override;
    SetupChannel* asSetupChannel() override { return nullptr; }
    const vork::String& getName() const override { return name_; }
    vork::String getDisplayName() const override { return name_; }
    /// Every live member's name must begin with the base name (else vork::InternalException
    /// "getNameSuffix: Invalid base name"); each gets the new name followed by its own suffix.
    void applyName(const vork::String& name) override;
    /// The model's rename, with its refusals and undo.
    void setName(const vork::String& name) override;
    void setSource(int index, const vork::GuardedPtr<Channel>& source) override;
    /// Throws vork::Exception "Can't set reference in setup to a unified channel.  The channel must be
    /// resolved.".
    void assignReference(std::uint16_t key, SetupItem* item) override;
    void update() override;
    ChannelFlags getFlags() const override { return flags_; }
    vork::String getSourceName() override;
    vork::String getSourceDisplayName() override;
    vork::GuardedPtr<Channel> matchFilter(ChannelFilterMask mask) override;
    vork::GuardedPtr<SetupChannel> getUnitsChannel() override;
    vork::GuardedPtr<SetupChannel> getMainChannel() override { return members_[MainMember]; }
    vork::GuardedPtr<Channel> getUnifiedChannel() override { return vork::GuardedPtr<Channel>(this); }
    bool isLibrarySensor() override;
    bool hasFunctionSensor() override;
    bool hasScalarSensor() override;
    bool isCanSourced() override;
    SetupItemPtr getSensor() override;
    SetupItemPtr setSensorType(ChannelSensorType type) override;
    /// Throws vork::InternalException "UnifiedChannel::getReference unexpected".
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
    /// Removes every live member from the setup, then emits the removal signal with itself (its
    /// owner then destroys it: callers must not touch it afterwards).
    void remove() override;
    bool isLoggable() override;

private:
    void setMember(Member slot, SetupChannel* channel);
    void clearMember(Member slot);
    void onMemberRemoved(Channel& channel);
    void updateFlags();
    vork::UnitAndQuantity computeDisplayUnits();
    bool inheritsSourceUnits();
    void createUnitsChannel(const vork::UnitAndQuantity& target);
    bool removeUnitsChannel();
    void updateUnitsConversion();
    void createRawChannel();
    void removeRawChannel();
    void createOnChangeRevertChannel();
    SetupChannel* createCompanion(int kind, const vork::String& name, const char* failure);

    vork::String name_;
    UnifiedChannelModel* owner_;
    std::array<vork::GuardedPtr<SetupChannel>, 4> members_;
    std::array<vork::Connection, 4> connections_;
    std::vector<SetupChannel*> noted_; // channels this row told its owner it took as members
    ChannelFlags flags_ = 0;
    bool dirty_ = true;
    vork::UnitAndQuantity displayUnits_;
    bool displayUnitsCached_ = false;
    bool computingUnits_ = false;
};
