// Extraction steps, the step of a raw value format, byte-mask shuffles and stored data kinds.
#include "trelliq/mathbase/sample_format.h"

#include <bit>

namespace zdm {

// Turns a raw 64-bit word into a field value through steps of byte selection, mask, shift and sign
// extension. A RawValueFormat is filled first, partly by setByteMask and setDataKind, and
// fromRawFormat then condenses it into one step that apply can run on many words.
// SampleExtractSteps chains such steps, the output of one being the input of the next, so their
// order matters.
std::uint64_t SampleExtractStep::apply(std::uint64_t word) const
{
    std::uint64_t v = word;
    if (byteSelection != kIdentitySelection) {
        v = 0;
        for (int i = 0; i < 8; ++i) {
            const auto select = std::uint8_t(byteSelection >> (8 * i));
            if ((select & 0x80) == 0)
                v |= ((word >> (8 * (select & 7))) & 0xFF) << (8 * i);
        }
    }
    v = ((v & andMask) << (leftShift & 63)) >> (rightShift & 63);
    // The sign bit is tested after the shifts, so signMask names its final position. For 0x80,
    // ~signMask + 1 is 0xFFFFFFFFFFFFFF80, which fills the bits above it. A zero signMask never
    // matches.
    if (v & signMask)
        v |= ~signMask + 1;
    return v;
}

SampleExtractStep SampleExtractStep::fromRawFormat(const RawValueFormat& format, std::uint32_t width)
{
    SampleExtractStep step;
    if (format.byteSelection != ~0ull)
        step.byteSelection = format.byteSelection;

    const bool bigEndian = format.byteOrder == 2;
    if (bigEndian) {
        std::uint8_t bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = std::uint8_t(step.byteSelection >> (8 * i));
        if ((width != 0 ? width : format.size) == 8) {
            for (int i = 0; i < 4; ++i)
                std::swap(bytes[i], bytes[7 - i]);
        } else {
            const std::uint32_t n = format.size < 8 ? format.size : 8;
            for (std::uint32_t i = 0; i < n / 2; ++i)
                std::swap(bytes[i], bytes[n - 1 - i]);
            if (n >= 1)
                for (std::uint32_t i = n; i < 8; ++i)
                    bytes[i] = 0xFF;
        }
        step.byteSelection = 0;
        for (int i = 0; i < 8; ++i)
            step.byteSelection |= std::uint64_t(bytes[i]) << (8 * i);
    }

    int position = 0;
    if (format.bitLength != 0) {
        const std::uint8_t start = format.startBit;
        position = bigEndian ? std::uint8_t((start % 8) - (start - start % 8) + 56) : start;
        // Shifting a 64-bit value by 64 is undefined, so full-width fields take all ones directly.
        const std::uint64_t field = format.bitLength >= 64 ? ~0ull : (1ull << format.bitLength) - 1;
        step.andMask = field << (position & 63);
        if (format.bitMask != 0)
            step.andMask &= format.bitMask;
    } else if (format.bitMask != 0) {
        step.andMask = format.bitMask;
        position = std::countr_zero(format.bitMask);
    } else if (format.valueClass == 2 || format.bitShift != 0) {
        step.andMask = format.size >= 8 ? ~0ull : (1ull << (8 * format.size)) - 1;
    }

    // The net move from the field's position to bitShift: position 4 and bitShift 0 give d = -4, a
    // right shift by 4. At most one of the two shifts is non-zero.
    const int d = format.bitShift - position;
    step.leftShift = std::uint8_t(d > 0 ? d : 0);
    step.rightShift = std::uint8_t(d < 0 ? -d : 0);

    if (format.valueClass == 2) {
        // The mask's highest bit is the field's sign bit and takes the same shifts as the field.
        // Mask 0xFF0 gives 0x800, and a right shift by 4 makes it 0x80. An empty mask is handled
        // apart because its shift count would be -1.
        const std::uint64_t top
            = step.andMask != 0 ? std::uint64_t(1) << (63 - std::countl_zero(step.andMask)) : 1;
        step.signMask = (top >> (step.rightShift & 63)) << (step.leftShift & 63);
    }
    return step;
}

void SampleExtractSteps::clear()
{
    size_ = 0;
    heap_.clear();
}

void SampleExtractSteps::push_back(const SampleExtractStep& step)
{
    // The split at three must match operator[], which reads heap_[i - 3] from index 3 on.
    if (size_ < 3)
        inline_[size_] = step;
    else
        heap_.push_back(step);
    ++size_;
}

std::uint64_t shuffleFromByteMask(std::uint8_t mask)
{
    // Mask 0x05 has two set bits, so bit 2 receives source 1 and bit 0 source 0, giving
    // 0xFFFFFFFFFF01FF00.
    int next = std::popcount(mask) - 1;
    std::uint64_t selection = 0;
    for (int bit = 7; bit >= 0; --bit) {
        const std::uint64_t source = (mask & (1u << bit)) ? std::uint64_t(next--) : 0xFF;
        selection |= source << (8 * bit);
    }
    return selection;
}

void RawValueFormat::setByteMask(std::uint8_t mask, std::uint64_t shuffle)
{
    byteMask = mask;
    if (mask != 0) {
        size = std::uint32_t(std::popcount(mask));
        typeCode = rawContainerCode(size);
        if (shuffle == ~0ull)
            shuffle = shuffleFromByteMask(mask);
    }
    byteSelection = shuffle;
}

void RawValueFormat::setDataKind(int kind)
{
    switch (kind) {
    case 0:
        valueClass = 2;
        break;
    case 1:
        valueClass = 1;
        break;
    case 2:
        valueClass = 3;
        if (bitLength != 16)
            bitLength = 32;
        break;
    case 3:
        valueClass = 3;
        bitLength = 64;
        break;
    default:
        break;
    }
}

int RawValueFormat::dataKind() const
{
    switch (valueClass) {
    case 1:
        return 1;
    case 2:
        return 0;
    case 3:
        return bitLength == 64 ? 3 : 2;
    default:
        return -1;
    }
}

} // namespace zdm
