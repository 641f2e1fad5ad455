// The ten setup check algorithms, the pieces they share (screen button events, the gauge tree walk,
// descending id order), and their registration with the check runs.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "trelliq/setup/setup_check_model.h"
#include "trelliq/setup/setup_item_helpers.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"

class Channel;
class GaugeGroup;
class Setup;

// --- pieces

/// Highest first.
void sortIdsDescending(std::vector<std::uint16_t>& ids);
/// Removes the item's reference entries at the positions, the highest first.
void removeReferenceEntriesAt(SetupItem& item, std::vector<std::uint16_t> positions);
/// Gauge::checkSetup for every gauge below the group, depth first in the group's order.
bool checkGaugeTree(GaugeGroup& group, SetupCheckModel& model);

/// Sets the ten algorithms as the ones that serve the check kinds (process-wide).
void registerSetupCheckAlgorithms();

// --- the algorithms

/// The predefined Speed Input, Odometer and Distance Trip channels and the Log Status sensor.
class SetupCheckPredefined final : public SetupCheckAlgorithm
{
public:
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    ~SetupCheckPredefined() override;
    void run() override;

private:
    void speedInputStep(Setup& setup);
    void odometerStep(Setup& setup);
    void distanceTripStep(Setup& setup);
    void ensureOdometerSensor(Setup& setup, SetupItem& channel);
    void logStatusStep(Setup& setup);

    SetupItemPtr speedInput_;
    SetupItemPtr odometer_;
};

/// Output channels set up for logging that cannot be logged.
class SetupCheckLogging final : public SetupCheckAlgorithm
{
public:
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override;
};

/// CAN sources of ports 0 and 1 that no channel uses.
class SetupCheckOrphaned final : public SetupCheckAlgorithm
{
public:
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override;
};

/// The references of every output channel, then unused automatic sensors.
class SetupCheckReferences final : public SetupCheckAlgorithm
{
public:
    explicit SetupCheckReferences(SetupCheckModel& model);
    ~SetupCheckReferences() override;
    void run() override;

    /// System channel names and what to call them in messages.
    const std::map<vork::String, vork::String>& reservedNames() const { return reserved_; }

private:
    void checkChannel(Setup& setup, SetupItem& channel);
    bool removeOneCycle(Setup& setup, SetupItem& channel);
    bool findCycle(SetupItem& start, SetupItem& at, SetupItemPtr& input);
    void checkMissing(Setup& setup, SetupItem& channel);
    void checkMaths(Setup& setup, SetupItem& channel, SetupItem& sensor);
    void checkAlarm(Setup& setup, SetupItem& channel, SetupItem& sensor);
    bool checkOnChange(Setup& setup, SetupItem& channel);
    void checkResettableFilter(Setup& setup, SetupItem& channel);
    void checkFunctionTable(Setup& setup, SetupItem& channel, SetupItem& sensor);
    void removeUnusedAutoSensors(Setup& setup);

    std::vector<SetupItemPtr> visited_;
    std::unordered_set<const SetupItem*> visitedSet_; ///< the same items, for lookups
    std::map<vork::String, vork::String> reserved_;
};

/// The standard button events of the screen pages (display type 8).
class SetupCheckEvents final : public SetupCheckAlgorithm
{
public:
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override;
};

/// The multiplex settings of multiplexed CAN sources.
class SetupCheckCan final : public SetupCheckAlgorithm
{
public:
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override;
};

/// Each gauge's own check.
class SetupCheckGauges final : public SetupCheckAlgorithm
{
public:
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override;
};

/// Monitor entries of filter and timer channels.
class SetupCheckMonitor final : public SetupCheckAlgorithm
{
public:
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override;
};

/// Display units against sensor units; speed units of the speed, odometer and lap timing inputs.
class SetupCheckUnits final : public SetupCheckAlgorithm
{
public:
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override;
};

/// Alarm channels: sensor, retrigger timing, condition rows.
class SetupCheckAlarms final : public SetupCheckAlgorithm
{
public:
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override;

private:
    void inputCheck(Setup& setup, const vork::String& name, SetupItem& alarm, SetupItem& row, int r,
        const vork::GuardedPtr<Channel>& input, const vork::GuardedPtr<Channel>& unified);
    void limitCheck(Setup& setup, const vork::String& name, SetupItem& alarm, SetupItem& row, int r);
    void warningInputCheck(Setup& setup);
};
