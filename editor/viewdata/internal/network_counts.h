// Counts the folders of a network show in their captions.
#pragma once

namespace editor {

class VNetworkAd;
class VSgbDatabase;

/// The number of distinct messages the network's nodes send.
int CountNetworkMessages(VSgbDatabase& database, const VNetworkAd& network);

} // namespace editor
