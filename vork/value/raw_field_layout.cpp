#include "vork/value/raw_field_layout.h"

#include "vork/base/format.h"

#include <bit>

namespace vork {

namespace {

std::uint64_t lowBits(int count)
{
    if (count <= 0)
        return 0;
    return count >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1;
}

std::uint64_t reverseLowBytes(std::uint64_t value, int count)
{
    std::uint64_t out = value & ~lowBits(8 * count);
    for (int i = 0; i < count; ++i) {
        const std::uint64_t byte = (value >> (8 * i)) & 0xFF;
        out |= byte << (8 * (count - 1 - i));
    }
    return out;
}

} // namespace

const NameTable& byteOrderNames()
{
    static const NameTable names = [] {
        NameTable t;
        t.add(translate("Not Set"), 0).add(translate("Retain"), 1).add(translate("Swap"), 2);
        return t;
    }();
    return names;
}

RawFieldLayout::RawFieldLayout(const RawFieldDescription& d, int sizeOverride)
{
    const int size = sizeOverride >= 0 ? sizeOverride : d.size;
    const std::uint64_t bytes = size >= 8 ? ~std::uint64_t(0) : lowBits(8 * size);
    std::uint64_t p = d.permutation == noPermutation ? identityPermutation : d.permutation;
    if (d.byteOrder == ByteOrder::Swap) {
        if (size >= 8) {
            p = reverseLowBytes(p, 8);
        } else if (size > 1) {
            p = reverseLowBytes(p, size);
            p |= ~lowBits(8 * size); // bytes above the field are none
        }
    }
    permutation = workingPermutation = p;

    std::uint64_t mask;
    if (d.bitCount > 0) {
        mask = lowBits(d.bitCount);
        if (d.mask != 0)
            mask &= d.mask;
    } else {
        mask = d.mask != 0 ? d.mask : bytes;
    }
    if (mask == 0)
        mask = size == 0 ? ~std::uint64_t(0) : bytes;
    valueMask = mask;

    if (d.shift > 0)
        rightShift = static_cast<std::uint8_t>(d.shift);
    else if (d.shift < 0)
        leftShift = static_cast<std::uint8_t>(-d.shift);
    signBit = d.kind == 2 ? std::uint64_t(1) << (63 - std::countl_zero(valueMask)) : 0;
}

std::uint64_t bytePermutationForMask(std::uint8_t byteMask)
{
    int next = std::popcount(byteMask) - 1;
    std::uint64_t out = 0;
    for (int bit = 7; bit >= 0; --bit) {
        const std::uint64_t byte = (byteMask >> bit) & 1 ? static_cast<std::uint64_t>(next--) : 0xFF;
        out |= byte << (8 * bit);
    }
    return out;
}

} // namespace vork
