// The unit reference that setups store: a quantity identifier and a unit key, written as
// "quantity:unit", or the bare unit when there is no quantity. Plain value type, cheap to include.
#pragma once

#include "vork/base/string.h"

namespace vork {

struct UnitAndQuantity
{
    String unit;
    String quantity;

    /// Split at the first ':' (later colons stay in the unit); no colon: a bare unit.
    static UnitAndQuantity fromText(const String& text);
    String text() const;
    /// Both parts empty: no units.
    bool empty() const { return unit.empty() && quantity.empty(); }
    friend bool operator==(const UnitAndQuantity& a, const UnitAndQuantity& b)
    {
        return a.unit == b.unit && a.quantity == b.quantity;
    }
};

} // namespace vork
