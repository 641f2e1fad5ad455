// Reading an ECU model item into the fields a logged-sensor description needs.
#include "trelliq/logdata/ecu_sensor_item.h"

#include "trelliq/ecu/com_type.h"

namespace zdm {

// Copies an item's properties into a plain record, passing the calibration to the lookups that
// take one. Scaling and function table are filled in only where the item offers them, leaving the
// record's defaults otherwise.
EcuSensorItem ecuSensorItemOf(vorkcom::ComType& item, vorkcom::ICalibration* calibration)
{
    EcuSensorItem out;
    out.name = item.name(calibration);
    out.numberType = item.rawType(calibration);
    out.signedIndicator = item.isSigned() ? 1 : 0;
    out.bitMask = item.bitMask();
    out.minimum = item.validMinimum();
    out.maximum = item.validMaximum();
    if (!item.isReciprocal()) {
        out.hasScaling = true;
        // Order matters here: gain, then divisor, then offset.
        out.scaling = { item.gain(), item.divisor(), item.offset() };
    }
    if (vorkcom::FunctionTable* table = item.functionTable(calibration))
        out.functionTable = table;
    out.byteOrder = std::uint8_t(item.byteOrderInEffect());
    out.bitPosition = item.bitShift();
    return out;
}

} // namespace zdm
