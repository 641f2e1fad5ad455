// The process-wide event proxy: a plain event handler that receives events meant for objects that
// are not event handlers themselves.
#pragma once

#include <wx/event.h>

namespace vork::gui::wx {

class EventProxy : public wxEvtHandler
{
public:
    /// Made on first use (thread-safe), destroyed at exit.
    static EventProxy& instance();
};

} // namespace vork::gui::wx
