// Packed com codes: the 16-, 24- and 32-bit numbers that name a piece of ECU memory (an address, a
// byte count and an address page) or one of 256 special codes, and the data reference that items
// use as their location.
#pragma once

#include <cstdint>

namespace vorkcom {

/// A location in ECU memory: address (0xFFFFFFFF = none), byte count and address extension.
struct EcuDataRef
{
    std::uint32_t address = 0xFFFFFFFFu;
    std::uint32_t byteCount = 1;
    std::uint16_t addressExtension = 0;

    friend bool operator==(const EcuDataRef&, const EcuDataRef&) = default;
};

constexpr std::uint32_t kNoAddress = 0xFFFFFFFFu;

/// The unpacked form of a com code. All zero is the empty code.
struct EcuComCode
{
    static constexpr std::uint8_t kSizeCodeMask = 0x07;
    static constexpr std::uint8_t kPageMask = 0x38;
    static constexpr std::uint8_t kSpecial = 0x40;

    std::uint32_t code = 0; ///< the address, or the number of a special code
    std::uint8_t flags = 0; ///< bits 0-2 size code, 3-5 page, 6 special

    static EcuComCode fromPacked32(std::uint32_t value);
    static EcuComCode fromPacked24(std::uint32_t value);
    /// 0x7F00-0x7FFF are the special codes 0-255 (one byte).
    static EcuComCode fromPacked16(std::uint16_t value);
    /// An address of 0xFFFFFFFF gives the empty code; throws std::domain_error
    /// "EcuComCode::fromDataRef: Invalid size" for a count that no size code holds.
    static EcuComCode fromDataRef(std::uint32_t address, std::uint32_t byteCount);
    static EcuComCode fromDataRef(const EcuDataRef& ref) { return fromDataRef(ref.address, ref.byteCount); }

    /// The special flag is lost in the 24- and 32-bit forms, the page in the 16-bit form.
    std::uint32_t toPacked32() const;
    std::uint32_t toPacked24() const;
    std::uint16_t toPacked16() const;

    std::uint8_t sizeCode() const { return flags & kSizeCodeMask; }
    std::uint8_t page() const { return static_cast<std::uint8_t>((flags & kPageMask) >> 3); }
    bool isSpecial() const { return (flags & kSpecial) != 0; }
    void setPage(std::uint8_t page);

    /// 0-4, 8, 16 or 32.
    std::uint32_t byteCount() const;
    /// Sets the size code for 0-4, 8, 16 or 32 bytes; any other count changes nothing and answers
    /// false.
    bool setByteCount(std::uint32_t count, bool* ok = nullptr);
    /// A special code is {none, 1, 0}; any other {code, byteCount, 0}.
    EcuDataRef toDataRef() const;

    friend bool operator==(const EcuComCode&, const EcuComCode&) = default;
};

} // namespace vorkcom
