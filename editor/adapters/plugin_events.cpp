#include "editor/adapters/plugin_events.h"

#include "editor/profile/profile.h"

namespace editor {

namespace {
VSgbPlugInEventHandler& handler()
{
    static VSgbPlugInEventHandler h;
    return h;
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
    return GetSgbProfile().IsPropsFromUserAttrs();
}

} // namespace editor
