// Test helpers for the channel classes: a new document whose channel items get bound channels the
// way the channel model binds them, and short ways to make channels, sources and references.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document_helpers.h"
#include "trelliq/setup/setup_channel.h"

namespace setuptest {

/// A new setup of display type 8 with an undo history; the document's channel model holds no
/// channels, so channels made here are bound (mode 1) and owned by the fixture, as the channel
/// model owns them.
class ChannelDocument
{
public:
    ChannelDocument();
    ~ChannelDocument();

    SetupModel& setup() { return *doc.setup; }
    SetupItem& top() { return *doc.setup->setupItem(); }
    vork::CommandHistory& history() { return doc.history; }

    /// A channel of the add-channel kind, in its own undo step, with a bound channel object.
    SetupChannel& add(int kind, const char* name);
    /// A bound channel over an existing item.
    SetupChannel& bind(SetupItemPtr item);
    /// A plain TID_SOURCE input (kind 1).
    SetupChannel& input(const char* name) { return add(1, name); }
    /// A CAN input of the first external equipment (kind 2).
    SetupChannel& canInput(const char* name) { return add(2, name); }
    /// A plain output (kind 4).
    SetupChannel& output(const char* name) { return add(4, name); }
    /// Points item's reference key at target in its own undo step.
    void refer(SetupItem& item, std::uint16_t key, SetupItem& target);
    /// What the channel model does when the stamp moved: links, then updates from the roots.
    void refreshChannels();
    /// Binds a channel to every output of the setup item that has none yet.
    void bindAllOutputs();
    /// The child of a type named so under the setup item, or null.
    SetupItemPtr named(std::uint16_t tid, const char* name);

    Document doc;
    std::vector<std::unique_ptr<SetupChannel>> channels;
};

/// The text of the last undo step (empty without one).
std::string lastUndoText(vork::CommandHistory& history);

/// The names of the items, in order.
std::vector<std::string> itemNames(const std::vector<SetupItemPtr>& items);

} // namespace setuptest
