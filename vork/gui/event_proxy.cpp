// The process-wide event proxy.
#include "vork/gui/event_proxy.h"

namespace vork::gui::wx {

EventProxy& EventProxy::instance()
{
    static EventProxy proxy;
    return proxy;
}

} // namespace vork::gui::wx
