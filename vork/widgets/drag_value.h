// DragValueController: the mouse-drag value adjuster's process-wide signals, emitted when a drag
// that adjusts a value starts (a button goes down on an adjuster with a value) and ends.
#pragma once

#include "vork/signals/signal.h"

namespace vork::gui::wx {

class DragValueController
{
public:
    static Signal<>& dragStarted()
    {
        static Signal<> signal;
        return signal;
    }
    static Signal<>& dragEnded()
    {
        static Signal<> signal;
        return signal;
    }
};

} // namespace vork::gui::wx
