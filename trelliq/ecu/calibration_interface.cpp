#include "trelliq/ecu/calibration_interface.h"

namespace vorkcom {

ICalibration::ICalibration(const ICalibration& other)
    : vork::RefCountedGuardedObject()
    , changeCount_(other.changeCount_)
    , writeFilter_(other.writeFilter_)
{
    destroyed.connectSlotsOf(other.destroyed);
    regionsChanged.connectSlotsOf(other.regionsChanged);
    otherChanged.connectSlotsOf(other.otherChanged);
    logMapCellChanged.connectSlotsOf(other.logMapCellChanged);
}

ICalibration::~ICalibration()
{
    destroyed.emit(this);
}

int ICalibration::saveToFile(const vork::String&, Messages&)
{
    return SaveFailed;
}

int ICalibration::saveToBuffer(std::vector<std::uint8_t>&, Messages&)
{
    return SaveFailed;
}

bool ICalibration::logMapCell(const LogMap*, std::int32_t, std::int32_t, float*, float*, std::uint8_t*)
{
    return false;
}

bool ICalibration::logMapTargetRaw(const LogMap*, std::int32_t, std::int32_t, vork::Number&)
{
    return false;
}

bool ICalibration::logMapModValue(const LogMap*, std::int32_t, std::int32_t, std::int32_t&)
{
    return false;
}

bool ICalibration::setLogMapCell(const LogMap*, std::int32_t, std::int32_t, float, float, std::uint8_t)
{
    return false;
}

bool ICalibration::setLogMapTargetRaw(const LogMap*, std::int32_t, std::int32_t, const vork::Number&)
{
    return false;
}

bool ICalibration::setLogMapModValue(const LogMap*, std::int32_t, std::int32_t, std::int32_t)
{
    return false;
}

const ICalibration::TemplateReferences& ICalibration::templateReferences() const
{
    static const TemplateReferences none;
    return none;
}

const vork::String& ICalibration::userScalarText() const
{
    static const vork::String empty;
    return empty;
}

vork::String ICalibration::outputText(const vork::String&) const
{
    return vork::String();
}

vork::String ICalibration::outputNameAt(std::int32_t) const
{
    return vork::String();
}

vork::String ICalibration::outputTextAt(std::int32_t) const
{
    return vork::String();
}

bool ICalibration::computeChecksum(std::int32_t, std::uint32_t& out)
{
    out = 0xFFFFFFFFu;
    return false;
}

EcuRaw ICalibration::referenceRawAt2(const EcuDataRef& location, bool* inRegion)
{
    if (inRegion)
        *inRegion = false;
    return referenceRawAt(location);
}

vork::RefCountedGuardedPtr<ICalibration> ICalibration::clone()
{
    return {};
}

} // namespace vorkcom
