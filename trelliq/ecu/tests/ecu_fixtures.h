// Helpers for the item tests: located items built in one call and value shorthands.
#pragma once

#include <memory>
#include <string>

#include "trelliq/ecu/qin.h"
#include "vork/value/number.h"

namespace ecutest {

using vork::Number;

inline Number d(double v)
{
    return Number::fromDouble(v);
}
inline Number s32(std::int64_t v)
{
    return Number::fromSigned(v, Number::S32);
}
inline Number u8(std::uint64_t v)
{
    return Number::fromUnsigned(v, Number::U8);
}

/// "type:value" for integers, the value alone for floating types, "none" for type 0.
inline std::string show(const Number& n)
{
    if (n.type() == Number::None)
        return "none";
    if (n.isFloating())
        return std::to_string(n.toDouble());
    if (n.isSigned())
        return std::to_string(n.type()) + ":" + std::to_string(static_cast<long long>(n.payload()));
    return std::to_string(n.type()) + ":" + std::to_string(static_cast<unsigned long long>(n.payload()));
}

/// An item of class T at an address with an element size, not yet in a Qin.
template <class T>
std::unique_ptr<T> located(const char* name, std::uint32_t address, std::uint32_t size, bool isSigned = false)
{
    auto item = std::make_unique<T>(nullptr, vork::String(name));
    item->dataRef() = { address, size, 0 };
    item->setSigned(isSigned);
    return item;
}

} // namespace ecutest
