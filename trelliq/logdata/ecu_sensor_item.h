// The fields of an ECU description item that a logged-sensor description is built from, read from
// an item of the ECU calibration model.
#pragma once

#include "trelliq/logdata/log_sensor_info.h"

namespace vorkcom {
class ComType;
class ICalibration;
} // namespace vorkcom

namespace zdm {

/// Name, number type, sign, bit mask, valid range, scaling (gain over divisor with the offset; none
/// for a reciprocal item, whose value is no linear function of the raw word), function table, byte
/// order and bit shift of the item. The model keeps no storage kind, byte position, bit-string
/// tables or extra gain and offset: those keep their neutral values (0, none, 1 and 0).
EcuSensorItem ecuSensorItemOf(vorkcom::ComType& item, vorkcom::ICalibration* calibration);

} // namespace zdm
