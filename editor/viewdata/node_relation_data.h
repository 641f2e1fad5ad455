// The plug-ins' chance to make a node link themselves: before a node is linked to a message it sends
// or a message signal it receives, before such a link is removed, and before a node is pasted. The
// data objects handed to them are the automation objects' (editor/automation).
#pragma once

namespace editor {

class VDataAdRoot;
class VSgbDatabaseDocument;

/// Fires the event (40 or 42: node and message, 45 or 47: node and message signal, 48: the node)
/// with its data object; relation is the existing link (42, 47) or null. True when a plug-in set
/// Succeeded: it made the link itself (a removal happens whatever the answer).
bool PlugInTookOverNodeLink(int event, VSgbDatabaseDocument& document, VDataAdRoot& node, VDataAdRoot* other,
    VDataAdRoot* relation);

} // namespace editor
