// Arrange of the layout page: all signals of a message placed anew, small ones within single bytes
// from bit 0, the 8-bit ones on byte boundaries, the long ones on 16-bit words, with the questions
// and messages of the step.
#pragma once

#include <string>
#include <vector>

namespace editor {

class VMessageSignalAd;
class VSgbDatabase;

enum class ArrangeOutcome {
    Refused, ///< more than 64 bits (33784): nothing changed
    Cancelled, ///< already arranged and the user said Cancel (33781)
    Arranged,
    PastEnd, ///< placed, but a signal ends above bit 63 (33780)
};

/// Places the working copies anew (their order in the list changes too).
ArrangeOutcome ArrangeSignals(std::vector<VMessageSignalAd*>& signals, VSgbDatabase& database,
    const std::string& messageName);

} // namespace editor
