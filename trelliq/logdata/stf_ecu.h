// What a native log needs of ECU descriptions: addresses of ECU memory as log channel names give
// them, the installed description a log is linked to (found through a resolver the application
// registers), the identity read from a log, and the enciphered calibration a log may carry.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calbrin/calbrin.h"
#include "trelliq/ecu/ecu_identity.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "vork/base/string.h"

namespace zdm::stf {

/// A place in ECU memory: an offset and an address kind (low three bits the size code, bit 6 a
/// packed small value that has no place).
struct EcuAddress
{
    std::uint32_t offset = 0;
    std::uint8_t kind = 0;

    struct Range
    {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
        std::uint32_t page = 0;
    };

    /// The decoding of a 16-bit address word.
    static EcuAddress fromWord(std::uint16_t word);
    /// The 4, 6 or 8 hexadecimal digits that follow "Param_0x"; false for any other text or a kind
    /// without a size.
    static bool fromParamText(const vork::String& digits, EcuAddress& out);
    Range range() const;
};

/// Whether two ranges of one page overlap (neither empty nor without a place).
bool rangesOverlap(const EcuAddress::Range& a, const EcuAddress::Range& b);

/// One object of an ECU description as a generated log channel needs it.
struct EcuObjectInfo
{
    vork::String name;
    vork::String unit;
    EcuAddress::Range range;
    EcuSensorItem sensor;
};

/// An installed ECU description that a log is linked to.
class EcuDescriptionLink
{
public:
    virtual ~EcuDescriptionLink();
    /// Loads a calibration for the description from a calibration file's bytes and makes it the
    /// description's current one (the link keeps it). False, with the reason in error, when no
    /// calibration results.
    virtual bool attachCalibration(const std::vector<std::uint8_t>& bytes, vork::String& error) = 0;
    /// The description's objects in order.
    virtual std::vector<EcuObjectInfo> objects() = 0;
};

using EcuDescriptionLinkPtr = std::shared_ptr<EcuDescriptionLink>;
/// Finds the installed description of an identity; null when none is installed.
using EcuResolver = std::function<EcuDescriptionLinkPtr(const vorkcom::EcuIdentity&)>;

/// The process's resolver (an empty function removes it).
void setEcuResolver(EcuResolver resolver);
/// The installed description of the identity; null without a resolver or a match.
EcuDescriptionLinkPtr resolveEcuDescription(const vorkcom::EcuIdentity& identity);

/// The key that the calibrations kept in logs are enciphered with (a program setting; none is built
/// in). Empty removes it; then calibrations in logs are not loaded.
void setCalibrationKey(const std::string& key);
std::string calibrationKey();

/// Whether an identity names an ECU that can be looked up.
bool isValidEcuIdentity(const vorkcom::EcuIdentity& identity);

/// Reads a TID_ECU_NAME item: the JSON object of VID_LONG_VARSTR, else the older pair VID_NAME and
/// VID_VERSION with DefinitionType "qin".
vorkcom::EcuIdentity readEcuIdentity(StoreItem* item);

/// The calibration kept in the session's root TID_REGION item, deciphered, inflated and attached to
/// the description. False with the reason in error (left empty when the log holds no calibration).
bool loadStoredCalibration(StoreSession* session, EcuDescriptionLink& description, vork::String& error);

} // namespace zdm::stf
