#include "vork/value/byte_layout.h"

namespace vork {

namespace {

constexpr std::uint64_t kIdentityOrder = 0x0706050403020100ull;

std::uint64_t highestBit(std::uint64_t mask)
{
    if (mask == 0)
        return 0;
    std::uint64_t bit = std::uint64_t(1) << 63;
    while ((mask & bit) == 0)
        bit >>= 1;
    return bit;
}

} // namespace

ByteLayout computeByteLayout(const ByteLayoutDescriptor& descriptor, int width)
{
    ByteLayout layout;
    const std::uint64_t order
        = descriptor.byteOrder == ~std::uint64_t(0) ? kIdentityOrder : descriptor.byteOrder;
    layout.decodeOrder = order;
    layout.encodeOrder = order;
    if (descriptor.bitMask != 0)
        layout.valueMask = descriptor.bitMask;
    else if (width >= 8)
        layout.valueMask = ~std::uint64_t(0);
    else if (width > 0)
        layout.valueMask = (std::uint64_t(1) << (8 * width)) - 1;
    layout.signMask = descriptor.valueClass == 2 ? highestBit(layout.valueMask) : 0;
    if (descriptor.shift > 0)
        layout.firstShift = static_cast<std::uint8_t>(descriptor.shift);
    else if (descriptor.shift < 0)
        layout.secondShift = static_cast<std::uint8_t>(-descriptor.shift);
    return layout;
}

std::uint64_t reorderBytes(std::uint64_t word, std::uint64_t order)
{
    std::uint64_t result = 0;
    for (int i = 0; i < 8; ++i) {
        const auto source = static_cast<unsigned>((order >> (8 * i)) & 0xFF);
        if (source < 8)
            result |= ((word >> (8 * source)) & 0xFF) << (8 * i);
    }
    return result;
}

} // namespace vork
