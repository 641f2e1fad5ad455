// Dispatch of an item to the first visit target, in the order given, that a visitor has.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "vork/base/visitor.h"

namespace vorkcom::internal {

template <class C, class T> bool tryVisit(vork::Visitor& visitor, T& item, std::uint64_t& result)
{
    if (auto* target = dynamic_cast<vork::VTarget<C>*>(&visitor)) {
        result = target->visit(item);
        return true;
    }
    return false;
}

/// Throws std::bad_cast when the visitor has none of the targets.
template <class... Classes, class T> std::uint64_t visitFirst(vork::Visitor& visitor, T& item)
{
    std::uint64_t result = 0;
    if (!(tryVisit<Classes>(visitor, item, result) || ...))
        throw std::bad_cast();
    return result;
}

} // namespace vorkcom::internal
