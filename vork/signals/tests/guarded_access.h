// Test access to the control words of guarded objects and pointers.
#pragma once

#include "vork/signals/guarded.h"

namespace vork::detail {

struct GuardedAccess
{
    static GuardWord* word(const GuardedObject& o) { return o.control_.load(); }
    template <class T> static GuardWord* word(const GuardedPtr<T>& p) { return p.control_; }
};

} // namespace vork::detail
