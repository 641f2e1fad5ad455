// How a raw stored sample becomes a number: the extraction steps that pick, mask, move and
// sign-extend a field of a 64-bit raw word, the sample format a channel hands to its blocks, and the
// raw value format a channel descriptor keeps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zdm {

struct RawValueFormat;

/// One step: the word's bytes rearranged by byteSelection (byte i of the result is the source byte
/// named by byte i of the selection, 0 when that byte has its top bit set), masked, shifted left, then
/// shifted right (logical, counts modulo 64), then sign-extended from signMask.
struct SampleExtractStep
{
    static constexpr std::uint64_t kIdentitySelection = 0x0706050403020100ull;

    std::uint64_t byteSelection = kIdentitySelection;
    std::uint64_t andMask = ~0ull;
    std::uint64_t signMask = 0;
    std::uint8_t leftShift = 0;
    std::uint8_t rightShift = 0;

    bool isIdentity() const
    {
        return byteSelection == kIdentitySelection && andMask == ~0ull && signMask == 0 && leftShift == 0
            && rightShift == 0;
    }
    std::uint64_t apply(std::uint64_t word) const;

    /// The step that takes a raw value format's field out of a word of `width` bytes (0: the
    /// format's own size).
    static SampleExtractStep fromRawFormat(const RawValueFormat& format, std::uint32_t width);

    friend bool operator==(const SampleExtractStep&, const SampleExtractStep&) = default;
};

/// Extraction steps with room for three inside before it allocates.
class SampleExtractSteps
{
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear();
    void push_back(const SampleExtractStep& step);
    const SampleExtractStep& operator[](std::size_t i) const { return i < 3 ? inline_[i] : heap_[i - 3]; }
    std::uint64_t apply(std::uint64_t word) const
    {
        for (std::size_t i = 0; i < size_; ++i)
            word = (*this)[i].apply(word);
        return word;
    }

private:
    std::array<SampleExtractStep, 3> inline_ {};
    std::vector<SampleExtractStep> heap_;
    std::size_t size_ = 0;
};

/// The sample type descriptor a channel hands to a block.
struct SampleFormat
{
    std::int32_t typeCode = 0; ///< a number tag, or 0x8001-0x8008 raw containers; 0 none
    std::int32_t secondTypeCode = 0; ///< carried, not read by the block readers
    SampleExtractSteps steps;
    std::uint32_t valueClass = 0; ///< 1 unsigned, 2 signed, 3 floating point, 0 none
    std::uint32_t bitCount = 0; ///< significant bits of one stored sample; 0 the full width
};

/// The word run through the steps in order; no steps leave it unchanged.
inline std::uint64_t applyExtractSteps(const SampleFormat& format, std::uint64_t word)
{
    return format.steps.apply(word);
}

/// Walking the mask from bit 7 down, a set bit's byte position receives the next source index
/// counting down from (set bits - 1), an unset bit's position 0xFF.
std::uint64_t shuffleFromByteMask(std::uint8_t mask);

/// The raw value format of a channel descriptor: its value type and size, and how its field sits in
/// the raw bytes.
struct RawValueFormat
{
    std::uint32_t typeCode = 2; ///< number tag or raw container code
    std::uint32_t size = 2; ///< bytes of one raw value
    std::uint64_t byteSelection = ~0ull; ///< all ones: none
    std::uint64_t bitMask = 0; ///< 0: none
    std::int16_t bitShift = 0; ///< where the field's lowest bit ends up
    std::uint8_t byteMask = 0; ///< which bytes of a raw word hold the value; 0 none
    std::uint8_t startBit = 0;
    std::uint8_t bitLength = 0; ///< 0: none
    std::uint32_t byteOrder = 0; ///< 0 not given, 1 little-endian, 2 big-endian
    std::uint32_t valueClass = 0; ///< 1 unsigned, 2 signed, 3 floating point

    /// Stores the byte mask; a non-zero one makes the width its set-bit count and the type code
    /// 0x8000 plus that width, and a shuffle of all ones is derived from the mask. The shuffle is
    /// stored in every case.
    void setByteMask(std::uint8_t mask, std::uint64_t shuffle);
    /// 8 when a byte mask is set, else the size.
    std::uint32_t width() const { return byteMask != 0 ? 8 : size; }
    /// Stored data kind 0-3 to class and width: 0 signed; 1 unsigned; 2 float, 32 bits unless the bit
    /// length already is 16; 3 double.
    void setDataKind(int kind);
    /// Back from class and bit length: 1 unsigned, 0 signed, 3 double (64 bits), 2 float, else -1.
    int dataKind() const;

    friend bool operator==(const RawValueFormat&, const RawValueFormat&) = default;
};

/// 0x8000 plus the width: the code of a raw container of that many bytes.
inline std::uint32_t rawContainerCode(std::uint32_t width)
{
    return 0x8000 + width;
}

} // namespace zdm
