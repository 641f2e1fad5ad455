#include "vork/property/signed_int_policy.h"

namespace vork {

String SignedIntPolicy::toText(std::int16_t value) const
{
    switch (base) {
    case 2:
        return String(L"0b") + String::number(static_cast<short>(value), 2).padded(16, L'0');
    case 16:
        return String(L"0x") + String::number(static_cast<short>(value), 16).padded(4, L'0');
    default:
        return String::number(static_cast<short>(value), base);
    }
}

} // namespace vork
