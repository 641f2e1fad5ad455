// The options of the consistency-check view: which results it shows.
#pragma once

namespace editor {

/// Nineteen flags, in the order the check options page edits them.
struct VSgbCheckOptions
{
    bool showInfo = true;
    bool showWarnings = true;
    bool showErrors = true;
    // Object kinds.
    bool nodes = true;
    bool messages = true;
    bool signals = true;
    bool networks = true;
    bool others = true;
    // Check types.
    bool values = true;
    bool rxTxRelation = true;
    bool signalArrangement = true;
    bool compatibility = true;
    bool missingConnections = true;
    bool manufacturerSpecific = true;
    bool valueRangeViolations = true;
    bool systemMessages = true;
    // Further checks.
    bool messageDlc = true;
    bool signalLengths = true;
    bool indicateUnmappedObjects = true;
};

} // namespace editor
