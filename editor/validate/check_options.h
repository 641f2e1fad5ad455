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

    /// Whether objects of the type number are shown: the kind flag of the type (networks, nodes,
    /// messages, signals or others); subsignal types always, type 41 never, unknown numbers always.
    bool IsObjectTypeShown(int type) const
    {
        switch (type) {
        case 0: case 1: case 2: return networks;
        case 3: case 4: case 5: case 6: case 13: return nodes;
        case 8: case 35: return messages;
        case 7: case 9: case 10: case 17: case 18: case 19: case 28: case 33: case 34: return signals;
        case 39: case 40: return true;
        case 41: return false;
        default: return type < -1 || type > 41 ? true : others;
        }
    }
};

} // namespace editor
