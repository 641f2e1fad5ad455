// The plug-in events the adapters fire: the plug-in manager installs the handler that passes each
// event to the plug-ins of its kind; without one no plug-in answers.
#pragma once

#include "platform/com/unknown.h"

#include <functional>
#include <utility>

namespace editor {

class VDataAdRoot;

/// Passes one event of a kind with its argument (the interface of a query object) to the plug-ins.
using VSgbPlugInEventHandler = std::function<void(int kind, platform::com::IUnknown* argument)>;

/// Installs the handler (an empty one: none) and returns the one installed before.
VSgbPlugInEventHandler SetPlugInEventHandler(VSgbPlugInEventHandler handler);
/// Fires the event through the installed handler; false when there is none.
bool FirePlugInEvent(int kind, platform::com::IUnknown* argument);

/// No event reaches the plug-ins while it lives (an operation that must not be watched step by
/// step); the handler installed before comes back at its end.
class VSgbPlugInEventPause
{
public:
    VSgbPlugInEventPause()
        : mHandler(SetPlugInEventHandler({}))
    {
    }
    ~VSgbPlugInEventPause() { SetPlugInEventHandler(std::move(mHandler)); }
    VSgbPlugInEventPause(const VSgbPlugInEventPause&) = delete;
    VSgbPlugInEventPause& operator=(const VSgbPlugInEventPause&) = delete;

private:
    VSgbPlugInEventHandler mHandler;
};

/// Makes an automation object for an event argument and asks it for iid into out: the database object
/// of the adapter's database, or the object of the adapter itself. Installed by the object model;
/// without it the arguments answer E_NOTIMPL.
using VSgbEventObjectMaker = std::function<platform::com::HRESULT(
    VDataAdRoot& adapter, const platform::com::IID& iid, void** out)>;
struct VSgbEventObjects
{
    VSgbEventObjectMaker database;
    VSgbEventObjectMaker object;
};
/// Installs the makers and returns the ones installed before.
VSgbEventObjects SetEventObjects(VSgbEventObjects objects);
const VSgbEventObjects& GetEventObjects();

/// Whether object properties come from user attributes (profile, Attribute_Settings/PropsFromUserAttrs).
bool IsAttributeMode();

/// While it lives (and is on), IsAttributeMode answers true whatever the profile says.
class VScopedAttributeMode
{
public:
    explicit VScopedAttributeMode(bool on);
    ~VScopedAttributeMode();
    VScopedAttributeMode(const VScopedAttributeMode&) = delete;
    VScopedAttributeMode& operator=(const VScopedAttributeMode&) = delete;

private:
    bool mOn;
};

} // namespace editor
