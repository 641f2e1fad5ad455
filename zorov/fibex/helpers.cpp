// Bit-position arithmetic, raw value ranges and text copies of the FIBEX readers.
#include "zorov/fibex/internal/helpers.h"

namespace Fibex {

namespace {
constexpr std::int32_t M(std::int32_t x)
{
    return MirrorBit(x);
}
} // namespace

std::int32_t VFibexBitPositionConverter::PduByteOffset(std::int32_t a, std::int32_t b, bool h) const
{
    if (!h)
        return IsSawtooth() ? M(a) / 8 : a / 8;
    // A monotone position is the mirror of the sawtooth one, so M(M(a)) = a takes the mirror's place.
    std::int32_t mirrored = IsSawtooth() ? M(a) : a;
    return (mirrored + 1 - 8 * b) / 8;
}

std::int32_t VFibexBitPositionConverter::SignalStartBit(std::int32_t a, std::int32_t n, bool h) const
{
    if (!h)
        return IsSawtooth() ? a : M(a);
    return IsSawtooth() ? M(M(a) - (n - 1)) : M(a);
}

std::int32_t VFibexBitPositionConverter::ShiftedPosition(bool h, std::int32_t b, std::int32_t d) const
{
    return h ? M(M(b) + d - 1) : b;
}

std::int32_t VFibexBitPositionConverter::MemberStartBit(
    bool h, std::int32_t b, std::int32_t d, std::int32_t e) const
{
    if (mPolicy == 1 && h)
        return M(M(b) + M(M(M(d) - e + 1)));
    return b + d;
}

std::int32_t VFibexBitPositionConverter::GroupMemberStartBit(
    bool h, std::int32_t b, std::int32_t d, std::int32_t e, std::int32_t f) const
{
    return MemberStartBit(h, SignalStartBit(b, d, h), e, f);
}

std::int32_t VFibexBitPositionConverter::OrderedKey(std::int32_t o, std::int32_t b) const
{
    return o == 1 && IsSawtooth() ? M(b) : b;
}

std::int32_t VFibexBitPositionConverter::GroupStartBit(std::int32_t o, std::int32_t b, std::int32_t d) const
{
    if (o == 1)
        return IsSawtooth() ? M(M(d) - M(b)) : M(d - b);
    return IsSawtooth() ? d - b : M(d - b);
}

double PowerOfTwo(std::int32_t length)
{
    bool negative = length < 0;
    std::uint32_t exponent
        = negative ? 0u - static_cast<std::uint32_t>(length) : static_cast<std::uint32_t>(length);
    double result = 1.0;
    double base = 2.0;
    while (exponent) {
        if (exponent & 1u)
            result *= base;
        base *= base;
        exponent >>= 1;
    }
    return negative ? 1.0 / result : result;
}

void RawValueRange(bool isSigned, std::int32_t length, double& minimum, double& maximum)
{
    double power = PowerOfTwo(length);
    if (isSigned) {
        minimum = -(power / 2);
        maximum = power / 2 - 1;
    } else {
        minimum = 0;
        maximum = power - 1;
    }
}

char* NewTextCopy(std::string_view text)
{
    // The block comes zero-filled, so its last byte is the terminator; the copy takes at most the
    // text's own length, however many bytes it is asked for.
    auto copy = std::make_unique<char[]>(text.size() + 1);
    text.copy(copy.get(), text.size());
    return copy.release();
}

} // namespace Fibex
