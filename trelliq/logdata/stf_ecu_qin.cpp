// Native log ECU links over descriptions of the ECU calibration model.
#include "trelliq/logdata/stf_ecu_qin.h"

#include "trelliq/ecu/calibration.h"
#include "trelliq/ecu/com_type.h"
#include "trelliq/ecu/qin.h"
#include "trelliq/logdata/ecu_sensor_item.h"
#include "vork/base/format.h"

namespace zdm::stf {

QinDescriptionLink::QinDescriptionLink(vork::RefCountedGuardedPtr<vorkcom::Qin> qin)
    : qin_(std::move(qin))
{
}

QinDescriptionLink::~QinDescriptionLink()
{
    if (qin_ && calibration_ && qin_->concreteCalibration() == calibration_.get())
        qin_->setCalibration(nullptr);
}

bool QinDescriptionLink::attachCalibration(const std::vector<std::uint8_t>& bytes, vork::String& error)
{
    if (!qin_)
        return false;
    vorkcom::ICalibration::Messages messages;
    try {
        vork::RefCountedGuardedPtr<vorkcom::Calibration> loaded
            = vorkcom::Calibration::load(bytes.data(), bytes.size(), *qin_, messages);
        if (!loaded) {
            error = vork::translate("Failed to load calibration data.");
            return false;
        }
        qin_->setCalibration(loaded.get());
        calibration_ = loaded;
    } catch (const vork::Exception& e) {
        error = e.message();
        return false;
    }
    return true;
}

std::vector<EcuObjectInfo> QinDescriptionLink::objects()
{
    std::vector<EcuObjectInfo> list;
    if (!qin_)
        return list;
    vorkcom::ICalibration* calibration = qin_->calibration();
    qin_->forEachItem([&](vorkcom::MetaObject& item) {
        vorkcom::EcuObject* located = item.asEcuObject();
        if (!located)
            return;
        const vorkcom::EcuDataRef where = located->locationAndSize();
        EcuObjectInfo info;
        info.name = item.name(calibration);
        info.unit = item.units(calibration);
        info.range = { where.address, where.byteCount, where.addressExtension };
        if (auto* typed = dynamic_cast<vorkcom::ComType*>(located))
            info.sensor = ecuSensorItemOf(*typed, calibration);
        else
            info.sensor.name = info.name;
        list.push_back(std::move(info));
    });
    return list;
}

void installQinEcuResolver()
{
    setEcuResolver([](const vorkcom::EcuIdentity& identity) -> EcuDescriptionLinkPtr {
        vork::RefCountedGuardedPtr<vorkcom::Qin> qin = vorkcom::loadQin(identity);
        if (!qin)
            return nullptr;
        return std::make_shared<QinDescriptionLink>(qin);
    });
}

} // namespace zdm::stf
