// The channel models' undo macros.
#include "trelliq/setup/channel_undo_macros.h"

#include "trelliq/setup/unified_channel_model.h"

RenameChannelUndoMacro::RenameChannelUndoMacro(const vork::String& text, UnifiedChannelModel& model)
    : vork::MacroCommand(text)
    , model_(&model)
{
}

void RenameChannelUndoMacro::redo()
{
    vork::MacroCommand::redo();
    if (UnifiedChannelModel* model = model_.get())
        model->syncNames();
}

void RenameChannelUndoMacro::undo()
{
    vork::MacroCommand::undo();
    if (UnifiedChannelModel* model = model_.get())
        model->syncNames();
}

SetPrimarySourceUndoMacro::SetPrimarySourceUndoMacro(const vork::String& text, UnifiedChannelModel& model)
    : vork::MacroCommand(text)
    , model_(&model)
{
}

void SetPrimarySourceUndoMacro::redo()
{
    vork::MacroCommand::redo();
    if (UnifiedChannelModel* model = model_.get())
        model->markChanged();
}

void SetPrimarySourceUndoMacro::undo()
{
    vork::MacroCommand::undo();
    if (UnifiedChannelModel* model = model_.get())
        model->markChanged();
}
