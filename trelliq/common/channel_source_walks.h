// Walks from a channel item of a setup down to the physical sources it is computed from: whether it
// rests on any, the log rate of all of them, and the largest log rate among them.
#pragma once

#include <cstdint>

#include "trelliq/setup/setup_node.h"

/// A source item: TID_SOURCE, TID_A2D, TID_SPEED_SSR, TID_ZURUR_CAN_SOURCE or TID_UBLOX_GPS_SOURCE.
bool isPhysicalSource(std::uint16_t tid);

/// Whether every input of the channel (a maths channel's inputs 1, 2, ...) rests on a source.
bool hasPhysicalSource(const SetupItemPtr& channel);
/// Writes the rate as VID_ABS_RATE of every source reached; 255 (not logged) deletes the rate and
/// VID_LOG_INDEX instead. The answer is that of hasPhysicalSource; a maths channel stops at its first
/// input without a source, after acting on the inputs before it.
bool setSourceLogRate(const SetupItemPtr& channel, std::uint8_t rate);
/// Raises the accumulator to the largest VID_ABS_RATE (absent: 255) of the sources reached.
bool maxSourceLogRate(const SetupItemPtr& channel, std::int32_t& accumulator);
