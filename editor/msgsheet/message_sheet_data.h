// What the pages of the message sheet share: the multiplex groups of the message's signals.
#pragma once

#include <vector>

namespace editor {

class VDataAdRoot;
class VMessageSignalAd;

/// One multiplex value of the message's multiplexor and the message signals it switches on.
struct VSgbMultiplexGroup
{
    VMessageSignalAd* multiplexor = nullptr;
    /// The message's signal-group relation of the group, or null.
    VDataAdRoot* groupRelation = nullptr;
    int value = 0;
    std::vector<VMessageSignalAd*> members;
};

} // namespace editor
