// The undo macros of the channel models: a rename re-derives the unified channel names after its
// stored names changed back or forth, a primary-source change tells the model that its channels
// changed.
#pragma once

#include "vork/signals/guarded.h"
#include "vork/undo/command.h"

class UnifiedChannelModel;

/// undo and redo as vork::MacroCommand (which rolls back its own commands when one throws), then
/// UnifiedChannelModel::syncNames. Never merged into a later command.
class RenameChannelUndoMacro final : public vork::MacroCommand
{
public:
    RenameChannelUndoMacro(const vork::String& text, UnifiedChannelModel& model);
    void redo() override;
    void undo() override;

private:
    vork::GuardedPtr<UnifiedChannelModel> model_;
};

/// undo and redo as vork::MacroCommand, then UnifiedChannelModel::markChanged.
class SetPrimarySourceUndoMacro final : public vork::MacroCommand
{
public:
    SetPrimarySourceUndoMacro(const vork::String& text, UnifiedChannelModel& model);
    void redo() override;
    void undo() override;

private:
    vork::GuardedPtr<UnifiedChannelModel> model_;
};
