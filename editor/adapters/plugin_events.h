// The plug-in events the adapters fire: the plug-in manager installs the handler that passes each
// event to the plug-ins of its kind; without one no plug-in answers.
#pragma once

#include "platform/com/unknown.h"

#include <functional>

namespace editor {

/// Passes one event of a kind with its argument (the interface of a query object) to the plug-ins.
using VSgbPlugInEventHandler = std::function<void(int kind, platform::com::IUnknown* argument)>;

/// Installs the handler (an empty one: none) and returns the one installed before.
VSgbPlugInEventHandler SetPlugInEventHandler(VSgbPlugInEventHandler handler);
/// Fires the event through the installed handler; false when there is none.
bool FirePlugInEvent(int kind, platform::com::IUnknown* argument);

/// Whether object properties come from user attributes (profile, Attribute_Settings/PropsFromUserAttrs).
bool IsAttributeMode();

} // namespace editor
