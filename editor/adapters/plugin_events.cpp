#include "editor/adapters/plugin_events.h"

#include "editor/profile/profile.h"

namespace editor {

namespace {
VSgbPlugInEventHandler& handler()
{
    static VSgbPlugInEventHandler h;
    return h;
}
int& forcedAttributeMode()
{
    static int depth = 0;
    return depth;
}
VSgbEventObjects& eventObjects()
{
    static VSgbEventObjects objects;
    return objects;
}
} // namespace

VSgbEventObjects SetEventObjects(VSgbEventObjects objects)
{
    VSgbEventObjects old = std::move(eventObjects());
    eventObjects() = std::move(objects);
    return old;
}

const VSgbEventObjects& GetEventObjects()
{
    return eventObjects();
}

VSgbPlugInEventHandler SetPlugInEventHandler(VSgbPlugInEventHandler newHandler)
{
    VSgbPlugInEventHandler old = std::move(handler());
    handler() = std::move(newHandler);
    return old;
}

bool FirePlugInEvent(int kind, platform::com::IUnknown* argument)
{
    if (!handler())
        return false;
    handler()(kind, argument);
    return true;
}

bool IsAttributeMode()
{
    return forcedAttributeMode() > 0 || GetSgbProfile().IsPropsFromUserAttrs();
}

VScopedAttributeMode::VScopedAttributeMode(bool on)
    : mOn(on)
{
    if (mOn)
        ++forcedAttributeMode();
}

VScopedAttributeMode::~VScopedAttributeMode()
{
    if (mOn)
        --forcedAttributeMode();
}

} // namespace editor
