#include "trelliq/ecu/com_code.h"

#include <stdexcept>

#include "vork/value/packed16.h"

namespace vorkcom {

namespace {

constexpr std::uint32_t kByteCounts[8] = { 0, 1, 2, 3, 4, 8, 16, 32 };

// Page bits 29-31 (32-bit form) or 21-23 (24-bit form) into flag bits 3-5.
std::uint8_t flagsOf(std::uint32_t sizeCode, std::uint32_t page)
{
    return static_cast<std::uint8_t>((sizeCode & 7u) | ((page & 7u) << 3));
}

} // namespace

EcuComCode EcuComCode::fromPacked32(std::uint32_t value)
{
    return { value & 0xFFFFFFu, flagsOf(value >> 24, value >> 29) };
}

EcuComCode EcuComCode::fromPacked24(std::uint32_t value)
{
    return { value & 0xFFFFu, flagsOf(value >> 16, value >> 21) };
}

EcuComCode EcuComCode::fromPacked16(std::uint16_t value)
{
    const PackedRecord record = unpackPacked16(value);
    return { record.value, record.flags };
}

EcuComCode EcuComCode::fromDataRef(std::uint32_t address, std::uint32_t byteCount)
{
    EcuComCode result;
    if (address == kNoAddress)
        return result;
    result.code = address;
    if (!result.setByteCount(byteCount))
        throw std::domain_error("EcuComCode::fromDataRef: Invalid size");
    return result;
}

std::uint32_t EcuComCode::toPacked32() const
{
    return (std::uint32_t(sizeCode()) << 24) | (std::uint32_t(page()) << 29) | (code & 0xFFFFFFu);
}

std::uint32_t EcuComCode::toPacked24() const
{
    return (std::uint32_t(sizeCode()) << 16) | (std::uint32_t(page()) << 21) | (code & 0xFFFFu);
}

std::uint16_t EcuComCode::toPacked16() const
{
    return packPacked16(PackedRecord { code, flags });
}

void EcuComCode::setPage(std::uint8_t page)
{
    flags = static_cast<std::uint8_t>((flags & ~kPageMask) | ((page & 7u) << 3));
}

std::uint32_t EcuComCode::byteCount() const
{
    return kByteCounts[sizeCode()];
}

bool EcuComCode::setByteCount(std::uint32_t count, bool* ok)
{
    for (std::uint8_t sizeCode = 0; sizeCode < 8; ++sizeCode) {
        if (kByteCounts[sizeCode] == count) {
            flags = static_cast<std::uint8_t>((flags & ~kSizeCodeMask) | sizeCode);
            if (ok)
                *ok = true;
            return true;
        }
    }
    if (ok)
        *ok = false;
    return false;
}

EcuDataRef EcuComCode::toDataRef() const
{
    if (isSpecial())
        return { kNoAddress, 1, 0 };
    return { code, byteCount(), 0 };
}

} // namespace vorkcom
