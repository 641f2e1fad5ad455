#include "trelliq/ecu/calibration_interface.h"

namespace vorkcom {

ICalibration::ICalibration(const ICalibration& other)
    : vork::RefCountedGuardedObject()
    , changeCount_(other.changeCount_)
    , writeFilter_(other.writeFilter_)
{
}

ICalibration::~ICalibration()
{
    destroyed.emit(this);
}

} // namespace vorkcom
