// Test helpers for the setup document: a new document with an undo history, listeners that record
// what they hear, and a check that the item tree mirrors the store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/undo/command_history.h"

namespace setuptest {

/// A new setup of display type 8 with a command history attached.
struct Document
{
    Document();
    ~Document();
    std::shared_ptr<SetupModel> setup;
    vork::CommandHistory history;
};

/// Records node events as "<node name or tid>:<flags>".
struct NodeRecorder : SetupNodeListener
{
    void onNodeEvent(const SetupNodeEvent& event) override;
    std::vector<SetupNodeEvent> events;
    std::vector<std::uint32_t> flags() const;
};

struct UpdateRecorder : SetupUpdateListener
{
    void beginUpdate() override { calls.push_back("begin"); }
    void endUpdate(bool changed) override { calls.push_back(changed ? "end:1" : "end:0"); }
    std::vector<std::string> calls;
};

/// Empty when every item of the tree below root holds the store item at its place and every group
/// matches the store's children of its type; otherwise what differs first.
std::string treeMismatch(SetupItem& root);

/// Names (VID_NAME) of the items of a group, in order.
std::vector<std::string> names(SetupGroup& group);

/// Appends a named child in its own undo scope.
SetupItemPtr addNamed(Setup& setup, SetupItem& parent, std::uint16_t tid, const char* name);

/// Saves a bare store session (root with one setup item) to a file.
void writeStoreFile(const std::string& path, std::uint16_t topType, const std::int16_t* displayType,
    const std::uint32_t* compatibility = nullptr, const char* editorVersion = nullptr);

} // namespace setuptest
