// A delegate closure that destroys a window later, only if the window still exists then.
#pragma once

#include "vork/signals/guarded.h"

namespace vork::gui::wx {

/// Window is a toolkit window class that is also a vork::GuardedObject; running the closure calls
/// its Destroy() when it was set and is still alive.
template <class Window> class GuardedDestroyLaterClosure
{
public:
    explicit GuardedDestroyLaterClosure(Window* window)
        : window_(window)
    {
    }
    void operator()() const
    {
        if (Window* w = window_.get())
            w->Destroy();
    }

private:
    GuardedPtr<Window> window_;
};

} // namespace vork::gui::wx
