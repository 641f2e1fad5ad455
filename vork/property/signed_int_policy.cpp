#include "vork/property/signed_int_policy.h"

#include "vork/base/numbers.h"

namespace vork {

String SignedIntPolicy::toText(std::int16_t value) const
{
    switch (base) {
    case 2:
        return String(L"0b") + int16Text(value, 2).padded(16, L'0');
    case 16:
        return String(L"0x") + int16Text(value, 16).padded(4, L'0');
    default:
        return int16Text(value, base);
    }
}

} // namespace vork
