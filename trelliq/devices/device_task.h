// Work done for a device task reports its progress through Display::TaskMsgDelegate.
#pragma once

#include "vork/base/log.h"
#include "vork/base/string.h"

namespace Display {

/// Receives texts with a level (1 Error, 2 Warning, 3 Info, 4 Debug) from work run for a task; may
/// be called from any thread.
class TaskMsgDelegate
{
public:
    virtual ~TaskMsgDelegate() = default;
    virtual void message(vork::logging::Level level, const vork::String& text) = 0;
};

} // namespace Display
