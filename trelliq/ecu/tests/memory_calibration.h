// A calibration for tests: bytes and flags by address in plain maps, a reference copy, and masked
// writes that merge the new bits into the bytes already there.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "trelliq/ecu/calibration_interface.h"

namespace ecutest {

class MemoryCalibration : public vorkcom::ICalibration
{
public:
    explicit MemoryCalibration(vorkcom::Qin* qin = nullptr)
        : qin_(qin)
    {
    }

    vorkcom::Qin* qin() override { return qin_; }
    vorkcom::EcuRaw rawAt(const vorkcom::EcuDataRef& location, std::uint8_t* flag) override;
    vorkcom::EcuRaw referenceRawAt(const vorkcom::EcuDataRef& location) override;
    bool writeRawAt(const vorkcom::EcuDataRef& location, const vorkcom::EcuRaw& value,
        const vorkcom::EcuRaw& mask, std::uint8_t flag) override;
    bool readBytes(const vorkcom::EcuDataRef& location, std::uint8_t* data, std::uint8_t* flags) override;
    bool writeBytes(
        const vorkcom::EcuDataRef& location, const std::uint8_t* data, std::uint8_t flag) override;

    /// Stored bytes at an address (extension 0), lowest address first.
    void set(std::uint32_t address, std::vector<std::uint8_t> bytes, std::uint16_t extension = 0);
    std::vector<std::uint8_t> get(
        std::uint32_t address, std::uint32_t count, std::uint16_t extension = 0) const;
    void setReference(std::uint32_t address, std::vector<std::uint8_t> bytes);
    void setFlag(std::uint32_t address, std::uint8_t flag) { flags_[{ 0, address }] = flag; }
    std::uint8_t flag(std::uint32_t address) const;
    void announceChange() { incrementChangeCount(); }

    int writeCount = 0;
    std::uint8_t lastFlag = 0;

private:
    using Key = std::pair<std::uint16_t, std::uint32_t>;
    vorkcom::Qin* qin_;
    std::map<Key, std::uint8_t> bytes_;
    std::map<Key, std::uint8_t> reference_;
    std::map<Key, std::uint8_t> flags_;
};

} // namespace ecutest
