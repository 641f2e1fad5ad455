// A description with regions for the calibration tests, held by a counted reference.
#pragma once

#include <memory>

#include "trelliq/ecu/calibration.h"
#include "trelliq/ecu/qin.h"

namespace ecutest {

struct RegionSpec
{
    const char* name;
    std::uint32_t start, size;
    std::uint32_t checksumWidth = 0; ///< the checksum takes the last bytes of the region
    std::uint32_t checksumType = 3;
    std::uint32_t byteOrder = 0;
};

inline vork::RefCountedGuardedPtr<vorkcom::Qin> describedQin(std::initializer_list<RegionSpec> regions,
    const char* name = "ECU1", const char* version = "v1.00")
{
    vork::RefCountedGuardedPtr<vorkcom::Qin> qin(new vorkcom::Qin);
    qin->name = vork::String(name);
    qin->identity = vorkcom::defaultIdentity(vork::String(name), vork::String(version));
    for (const RegionSpec& spec : regions) {
        auto region = std::make_unique<vorkcom::Region>(nullptr, vork::String(spec.name));
        region->startAddress = spec.start;
        region->size = spec.size;
        region->checksumWidth = spec.checksumWidth;
        // Without a checksum the region ends at its last byte.
        region->checksumAddress = spec.start + spec.size - spec.checksumWidth;
        region->checksumType = spec.checksumType;
        region->byteOrder = spec.byteOrder;
        qin->addRegion(std::move(region));
    }
    return qin;
}

} // namespace ecutest
