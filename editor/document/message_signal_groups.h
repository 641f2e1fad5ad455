// Read-only questions about the message signals of one message: those outside its signal groups, those
// inside them, those of one multiplex value; and the texts of the transmission-method codes.
#pragma once

#include <string>
#include <vector>

namespace editor {

class VDataAdRoot;
class VMessageAd;
class VMessageSignalAd;
class VSgbDatabase;

/// Appends the message's signals (in its order) that none of its signal groups holds; with nested,
/// the groups nested in those count too.
void CollectUngroupedMessageSignals(const VMessageAd& message, std::vector<VMessageSignalAd*>& list,
    const VSgbDatabase& database, bool nested);
/// Appends the members of every signal group of the message (database order) and, with nested, those
/// of the groups nested in them.
void CollectGroupMessageSignals(const VMessageAd& message, std::vector<VMessageSignalAd*>& list,
    const VSgbDatabase& database, bool nested);
/// Appends the members of every group nested in the group and, with nested, of the groups below those,
/// depth first.
void CollectNestedGroupMessageSignals(const VDataAdRoot& group, std::vector<VMessageSignalAd*>& list,
    const VSgbDatabase& database, bool nested);
/// Appends the message's multiplexed signals of that multiplex value, in the message's order.
void CollectMultiplexedMessageSignals(const VMessageAd& message, int multiplexValue,
    std::vector<VMessageSignalAd*>& list, const VSgbDatabase& database);
/// The text of a transmission-method code; "<n.a.>" for an unknown one.
const std::string& GetMsgTxMethodText(int code);

} // namespace editor
