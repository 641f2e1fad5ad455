// The installed ECU descriptions of the ECU calibration model as the native log loader sees them,
// and the resolver that finds them through the model's description loader.
#pragma once

#include "trelliq/logdata/stf_ecu.h"
#include "vork/signals/guarded.h"

namespace vorkcom {
class Calibration;
class Qin;
} // namespace vorkcom

namespace zdm::stf {

class QinDescriptionLink : public EcuDescriptionLink
{
public:
    explicit QinDescriptionLink(vork::RefCountedGuardedPtr<vorkcom::Qin> qin);
    /// Detaches the calibration it attached, when that is still the description's current one.
    ~QinDescriptionLink() override;

    /// Loads the calibration block; the model's error text on failure.
    bool attachCalibration(const std::vector<std::uint8_t>& bytes, vork::String& error) override;
    /// Every located item of the description in walk order.
    std::vector<EcuObjectInfo> objects() override;

    vorkcom::Qin& qin() const { return *qin_; }

private:
    vork::RefCountedGuardedPtr<vorkcom::Qin> qin_;
    vork::RefCountedGuardedPtr<vorkcom::Calibration> calibration_;
};

/// Makes the model's description loader the resolver of native logs.
void installQinEcuResolver();

} // namespace zdm::stf
