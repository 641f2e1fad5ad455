// Pasting and dropping onto the J1939 matrix's nodes and nodes item: parameter groups are copied,
// linked or moved by the J1939 rules, nodes are copied with free addresses, everything else takes the
// objects' own paste or drop. One undo step per transfer. The objects come from the clipboard or drag
// list of the caller.
#pragma once

#include "editor/validate/validation_result.h"

#include <functional>
#include <string>
#include <vector>

namespace editor {

class VNetworkAd;
class VSgbDatabaseDocument;
class VSgbViewDataRoot;
class VSgbViewNode;

namespace J1939Util {

/// Text and icon index for the frame's status bar.
using StatusSink = std::function<void(const std::string& text, int icon)>;

/// Onto a node. Pasted groups are copied for the node; dropped ones are linked with Ctrl (the node
/// becomes a further transmitter) and copied without; a dropped transmitted group moves with Shift.
/// An empty list beeps and gives 280; a used identifier beeps and shows 34311 with the warning icon.
VValidationResultSet TransferOntoNode(VSgbViewNode& target, const std::vector<VSgbViewDataRoot*>& objects,
    bool drop, unsigned keyState, VSgbDatabaseDocument& document, const StatusSink& status);
/// Onto the nodes item: nodes are copied (with the networks' free address); pasted objects of other
/// kinds are skipped, dropped ones take their own drop.
VValidationResultSet TransferOntoNodes(VSgbViewDataRoot& target,
    const std::vector<VSgbViewDataRoot*>& objects, bool drop, const std::vector<VNetworkAd*>& networks,
    VSgbDatabaseDocument& document);
/// The drop effect over a node: a parameter group links with Ctrl and copies without, a transmitted
/// group moves with Shift and copies without; other objects answer for themselves, and disagreeing
/// ones give none unless a parameter group came first. -1 for an empty list.
int DropEffectOnNode(const std::vector<VSgbViewDataRoot*>& objects, unsigned keyState, VSgbViewNode& target);

} // namespace J1939Util
} // namespace editor
