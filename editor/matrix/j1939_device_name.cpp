#include "editor/matrix/j1939_device_name.h"

#include "editor/shell/assertion.h"

#include <cstdio>

namespace editor {

namespace {

// Which bits of which byte each field occupies.
struct FieldBits
{
    std::uint16_t maskBit;
    VJ1939DeviceName::Bytes bits;
};

constexpr FieldBits kFieldBits[] = {
    { VJ1939DeviceName::kArbitraryAddressCapable, { 0, 0, 0, 0, 0, 0, 0, 0x80 } },
    { VJ1939DeviceName::kIndustryGroup, { 0, 0, 0, 0, 0, 0, 0, 0x70 } },
    { VJ1939DeviceName::kVehicleSystemInstance, { 0, 0, 0, 0, 0, 0, 0, 0x0F } },
    { VJ1939DeviceName::kVehicleSystem, { 0, 0, 0, 0, 0, 0, 0xFE, 0 } },
    { VJ1939DeviceName::kFunction, { 0, 0, 0, 0, 0, 0xFF, 0, 0 } },
    { VJ1939DeviceName::kFunctionInstance, { 0, 0, 0, 0, 0xF8, 0, 0, 0 } },
    { VJ1939DeviceName::kEcuInstance, { 0, 0, 0, 0, 0x07, 0, 0, 0 } },
    { VJ1939DeviceName::kManufacturerCode, { 0, 0, 0xE0, 0xFF, 0, 0, 0, 0 } },
    { VJ1939DeviceName::kIdentityNumber, { 0xFF, 0xFF, 0x1F, 0, 0, 0, 0, 0 } },
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

VJ1939DeviceName::Bytes byteMaskOf(std::uint16_t fieldMask)
{
    VJ1939DeviceName::Bytes mask {};
    for (const FieldBits& field : kFieldBits)
        if (fieldMask & field.maskBit)
            for (std::size_t i = 0; i < mask.size(); ++i)
                mask[i] = static_cast<std::uint8_t>(mask[i] | field.bits[i]);
    return mask;
}

} // namespace

VJ1939DeviceName::VJ1939DeviceName(bool arbitraryAddressCapable, unsigned industryGroup,
    unsigned vehicleSystemInstance, unsigned vehicleSystem, unsigned function, unsigned functionInstance,
    unsigned ecuInstance, unsigned manufacturerCode, std::uint32_t identityNumber)
{
    SetArbitraryAddressCapable(arbitraryAddressCapable);
    SetIndustryGroup(industryGroup);
    SetVehicleSystemInstance(vehicleSystemInstance);
    SetVehicleSystem(vehicleSystem);
    SetFunction(function);
    SetFunctionInstance(functionInstance);
    SetEcuInstance(ecuInstance);
    SetManufacturerCode(manufacturerCode);
    SetIdentityNumber(identityNumber);
}

VJ1939DeviceName::VJ1939DeviceName(std::uint64_t number)
{
    SetNumber(number);
}

void VJ1939DeviceName::SetBits(int byte, std::uint8_t bits, unsigned value, int shift, std::uint16_t maskBit)
{
    mBytes[byte] = static_cast<std::uint8_t>((mBytes[byte] & ~bits) | ((value << shift) & bits));
    mMask = static_cast<std::uint16_t>(mMask | maskBit);
}

void VJ1939DeviceName::SetArbitraryAddressCapable(bool capable)
{
    SetBits(7, 0x80, capable ? 1 : 0, 7, kArbitraryAddressCapable);
}

void VJ1939DeviceName::SetIndustryGroup(unsigned group)
{
    SetBits(7, 0x70, group, 4, kIndustryGroup);
}

void VJ1939DeviceName::SetVehicleSystemInstance(unsigned instance)
{
    SetBits(7, 0x0F, instance, 0, kVehicleSystemInstance);
}

void VJ1939DeviceName::SetVehicleSystem(unsigned system)
{
    SetBits(6, 0xFE, system, 1, kVehicleSystem);
}

void VJ1939DeviceName::SetFunction(unsigned function)
{
    SetBits(5, 0xFF, function, 0, kFunction);
}

void VJ1939DeviceName::SetFunctionInstance(unsigned instance)
{
    SetBits(4, 0xF8, instance, 3, kFunctionInstance);
}

void VJ1939DeviceName::SetEcuInstance(unsigned instance)
{
    SetBits(4, 0x07, instance, 0, kEcuInstance);
}

void VJ1939DeviceName::SetManufacturerCode(unsigned code)
{
    SetBits(2, 0xE0, code & 7, 5, 0);
    SetBits(3, 0xFF, (code >> 3) & 0xFF, 0, kManufacturerCode);
}

void VJ1939DeviceName::SetIdentityNumber(std::uint32_t number)
{
    SetBits(0, 0xFF, number & 0xFF, 0, 0);
    SetBits(1, 0xFF, (number >> 8) & 0xFF, 0, 0);
    SetBits(2, 0x1F, (number >> 16) & 0x1F, 0, kIdentityNumber);
}

void VJ1939DeviceName::SetNumber(std::uint64_t number)
{
    for (std::size_t i = 0; i < mBytes.size(); ++i)
        mBytes[i] = static_cast<std::uint8_t>(number >> (8 * i));
    mMask = number == 0 ? 0 : kAllFields;
}

bool VJ1939DeviceName::IsSet() const
{
    for (std::uint8_t byte : mBytes)
        if (byte != 0)
            return true;
    return false;
}

bool VJ1939DeviceName::Parse(const std::string& text)
{
    mMask = 0;
    if (text.size() < 16)
        return false;
    Bytes bytes {};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = hexDigit(text[2 * i]);
        const int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    mBytes = bytes;
    mMask = IsSet() ? kAllFields : 0;
    return true;
}

std::string VJ1939DeviceName::Format() const
{
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%.2x%.2x%.2x%.2x%.2x%.2x%.2x%.2x", mBytes[0], mBytes[1], mBytes[2],
        mBytes[3], mBytes[4], mBytes[5], mBytes[6], mBytes[7]);
    return buffer;
}

void VJ1939DeviceName::GetNameAndMask(Bytes* deviceName, Bytes* deviceMask) const
{
    SgbAssert(deviceName != nullptr, "deviceName", "utilities\\J1939", 0);
    SgbAssert(deviceMask != nullptr, "deviceMask", "utilities\\J1939", 0);
    *deviceName = mBytes;
    *deviceMask = byteMaskOf(mMask);
}

bool VJ1939DeviceName::EqualsMasked(const Bytes& bytes, std::uint16_t fieldMask) const
{
    const Bytes mask = byteMaskOf(fieldMask);
    for (std::size_t i = 0; i < mBytes.size(); ++i)
        if ((mBytes[i] & mask[i]) != (bytes[i] & mask[i]))
            return false;
    return true;
}

bool VJ1939DeviceName::Matches(const VJ1939DeviceName& other) const
{
    if (mMask == 0 || other.mMask == 0)
        return false;
    return EqualsMasked(other.mBytes, static_cast<std::uint16_t>(mMask & other.mMask));
}

const VJ1939DeviceName& VJ1939DeviceName::Empty()
{
    static const VJ1939DeviceName empty;
    return empty;
}

} // namespace editor
