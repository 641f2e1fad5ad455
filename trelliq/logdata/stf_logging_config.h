// The logger options a native log keeps in values of its log item: CAN bus settings, the send
// identifier, telemetry, beacon options, a bridge mode and the trigger conditions that start, stop
// or zero a recording.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/mathbase/log_channel_info.h"

namespace zdm::stf {

/// A channel compared with a value.
struct TriggerCondition
{
    LogChannelInfoPtr channel; ///< empty when none
    std::uint8_t comparator = 0;
    double value = 0.0;
    std::uint64_t mask = 0;
};

/// Two conditions joined by a logic code.
struct TriggerGroup
{
    std::uint8_t present = 0;
    TriggerCondition first;
    std::uint8_t logic = 0;
    TriggerCondition second;
};

/// The options in force when the log was recorded. Which fields a log stores depends on its
/// model: CAN-port models (25, 28, 30, 31) and rate-code models (3, 12, 15, 16) each have a set.
struct LoggingConfiguration
{
    std::uint8_t optionA = 0;
    std::uint8_t optionB = 0;
    std::uint8_t serialType = 0; ///< rate-code models: high part of the first receive identifier
    std::uint8_t secondIdHigh = 0;
    std::uint32_t telemetryBaud = 9600;
    std::uint8_t telemetrySize = 11; ///< rate-code models: low part of the first receive identifier
    std::uint8_t secondIdLow = 11;
    std::uint32_t sendIdentifier = 0; ///< bit 29 set for a 29-bit identifier
    std::uint8_t bus1Timing0 = 0;
    std::uint8_t bus1Timing1 = 0;
    std::uint16_t bus1RateCode = 0;
    std::uint8_t bus2Timing0 = 0;
    std::uint8_t bus2Timing1 = 0;
    std::uint16_t bus2RateCode = 0;
    std::uint8_t bridgeModeLow = 0;
    std::uint8_t bridgeModeHigh = 0;
    std::uint8_t listenOnly = 0;
    std::uint8_t bus1LittleEndian = 0;
    std::uint8_t bus2LittleEndian = 0;
    std::uint8_t sendInternals = 0;
    std::uint8_t useExternalBeacon = 0;
    std::uint8_t useGpsCanBeacon = 0;
    std::uint16_t beaconMask = 5000;
    TriggerGroup startGroup;
    TriggerGroup stopGroup;
    std::vector<TriggerGroup> triggerGroups; ///< rate-code models
    TriggerCondition zeroTrigger;
    std::uint8_t rateFlag = 1;
    std::uint8_t optionBits[6] = {}; ///< bits 2, 3, 4, 5, 0 and 1 of the stored word
    std::uint16_t bus1Identifier = 1408;
    std::uint16_t bus2Identifier = 1408;
};

/// Models whose logging options sit in CAN port values, and models that keep rate codes.
bool isCanPortModel(int model);
bool isRateCodeModel(int model);

} // namespace zdm::stf
