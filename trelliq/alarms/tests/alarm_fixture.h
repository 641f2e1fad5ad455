// Test helpers for the alarm classes: a new setup with an undo history whose channels are made
// through its channel model, so that the setup's channel lists hold them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/undo/command_history.h"

namespace alarmtest {

class AlarmDocument
{
public:
    /// Display type 8 has shift lights and the alarm page (page 5); 10 has neither.
    explicit AlarmDocument(std::int16_t displayType = 8);
    ~AlarmDocument();

    SetupModel& setup() { return *setup_; }
    const std::shared_ptr<SetupModel>& shared() const { return setup_; }
    vork::CommandHistory& history() { return history_; }

    /// A channel of an add-channel kind (4 output, 8 alarm, 9 warning text), one undo step.
    UnifiedChannel& add(int kind, const char* name);
    UnifiedChannel& alarm(const char* name) { return add(8, name); }
    UnifiedChannel& output(const char* name) { return add(4, name); }
    /// The item of the channel's stored channel.
    static SetupItemPtr itemOf(Channel& channel);

    /// Undo steps up to the current position, and the text of the last of them.
    int steps() const { return history_.position(); }
    std::string lastStep() const;

private:
    vork::CommandHistory history_;
    std::shared_ptr<SetupModel> setup_;
};

/// Runs the change in one undo step "edit".
template <class F> void edit(Setup& setup, F&& change)
{
    SetupUndoScope scope(setup, vork::String("edit"));
    change();
}

inline std::string u8(const vork::String& s)
{
    return vork::toUtf8(s);
}

/// VID_RID of every reference entry of the item, in order.
std::vector<int> referenceKeys(SetupItem& item);

} // namespace alarmtest
