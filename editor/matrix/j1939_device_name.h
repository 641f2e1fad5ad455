// The 64-bit J1939 NAME of a device as eight bytes (byte 0 first) with a mask of the nine fields that
// are set; text form is sixteen hexadecimal digits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace editor {

class VJ1939DeviceName
{
public:
    using Bytes = std::array<std::uint8_t, 8>;

    enum MaskBit : std::uint16_t {
        kArbitraryAddressCapable = 0x001,
        kIndustryGroup = 0x002,
        kVehicleSystemInstance = 0x004,
        kVehicleSystem = 0x008,
        kFunction = 0x010,
        kFunctionInstance = 0x020,
        kEcuInstance = 0x040,
        kManufacturerCode = 0x080,
        kIdentityNumber = 0x100,
        kAllFields = 0x1FF,
    };

    /// Empty: all bytes 0, mask 0.
    VJ1939DeviceName() = default;
    /// All nine fields set (mask 511); each value is cut to its field's width.
    VJ1939DeviceName(bool arbitraryAddressCapable, unsigned industryGroup, unsigned vehicleSystemInstance,
        unsigned vehicleSystem, unsigned function, unsigned functionInstance, unsigned ecuInstance,
        unsigned manufacturerCode, std::uint32_t identityNumber);
    /// Byte 0 is the low byte; mask 511, or 0 when the number is 0.
    explicit VJ1939DeviceName(std::uint64_t number);

    void SetArbitraryAddressCapable(bool capable);
    void SetIndustryGroup(unsigned group);
    void SetVehicleSystemInstance(unsigned instance);
    void SetVehicleSystem(unsigned system);
    void SetFunction(unsigned function);
    void SetFunctionInstance(unsigned instance);
    void SetEcuInstance(unsigned instance);
    void SetManufacturerCode(unsigned code);
    void SetIdentityNumber(std::uint32_t number);
    void SetNumber(std::uint64_t number);

    /// Any byte non-zero.
    bool IsSet() const;
    std::uint16_t Mask() const { return mMask; }
    const Bytes& GetBytes() const { return mBytes; }

    /// Sixteen hexadecimal digits (either case), two per byte, byte 0 first; what follows them is
    /// ignored. False for a shorter text or another character; the mask is 0 then. On success the
    /// mask is 511, or 0 when all bytes are 0.
    bool Parse(const std::string& text);
    /// Sixteen lower-case digits, byte 0 first.
    std::string Format() const;

    /// The eight bytes and a byte mask with every bit of each set field.
    void GetNameAndMask(Bytes* deviceName, Bytes* deviceMask) const;
    /// Equal where every field of the given field mask has equal bits in both.
    bool EqualsMasked(const Bytes& bytes, std::uint16_t fieldMask) const;
    /// False when either mask is 0; else equal in every field set in both.
    bool Matches(const VJ1939DeviceName& other) const;

    /// The shared empty value.
    static const VJ1939DeviceName& Empty();

private:
    void SetBits(int byte, std::uint8_t bits, unsigned value, int shift, std::uint16_t maskBit);

    Bytes mBytes {};
    std::uint16_t mMask = 0;
};

} // namespace editor
