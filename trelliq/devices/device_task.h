// Work done for a device task: Display::TaskMsgDelegate receives its progress texts and
// Display::Command is one piece of it, run by the device service.
#pragma once

#include "trelliq/devices/display_driver.h"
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

/// One piece of device work: execute runs on the device service thread, complete on the GUI thread
/// once the result is back. fail records a failure (an exception of execute, or an abort before it
/// ran). Held through std::shared_ptr.
class Command
{
public:
    virtual ~Command() = default;
    virtual void complete() = 0;
    virtual void fail(const Error& error) = 0;
    virtual void execute() = 0;
};

} // namespace Display
