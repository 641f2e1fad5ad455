// The document's undo operations: macros (each one also a change bracket), suspension, reverting and
// combining, automatic fixes in the history, and the open-ended "Adjust Value" macro.
#include "trelliq/document/setup_model.h"

#include <exception>
#include <memory>

#include "vork/base/format.h"
#include "vork/model/model.h"
#include "vork/undo/command.h"
#include "vork/undo/command_history.h"

namespace {

constexpr const char* kCannotBegin = "Undo is currently executing commands - cannot begin an undo macro";
constexpr const char* kCannotEnd = "Undo is currently executing commands - cannot end an undo macro";

} // namespace

// Detaches from the old handler before the pointer is replaced, as it could not be reached
// afterwards. Null is accepted and leaves the model without undo; a new handler gets the automatic
// fixes text again.
void SetupModel::setUndoHandler(vork::UndoHandler* handler)
{
    if (undoHandler_)
        undoHandler_->removeListener(this);
    undoHandler_ = handler;
    proxy_.setUndoHandler(handler);
    if (handler)
        handler->addListener(this);
    reportAutomaticFixes();
}

// A handler that refuses the macro leaves no bracket open: nothing will close it.
void SetupModel::beginUndoMacroCommand(vork::MacroCommand* command)
{
    // Takes ownership at once, so the command is freed when the call is refused or when there is
    // no handler to take it.
    std::unique_ptr<vork::MacroCommand> owned(command);
    if (isUndoExecuting())
        throw vork::InternalException(kCannotBegin);
    // Opened even without a handler, because endUndoMacro() closes the bracket in that case too.
    beginInsert();
    if (!undoHandler_)
        return;
    try {
        undoHandler_->beginMacro(owned.release());
    } catch (...) {
        endInsert();
        throw;
    }
}

void SetupModel::beginUndoMacro(const vork::String& text)
{
    if (isUndoExecuting())
        throw vork::InternalException(kCannotBegin);
    beginInsert();
    if (!undoHandler_)
        return;
    try {
        undoHandler_->beginMacro(text);
    } catch (...) {
        endInsert();
        throw;
    }
}

// The bracket closes first; the handler's macro is closed even when delivery threw.
void SetupModel::endUndoMacro(const vork::String& text)
{
    // Holds an error from closing the bracket until the handler's macro has been ended; it is
    // rethrown as the last step.
    std::exception_ptr failure;
    try {
        endInsert();
    } catch (...) {
        failure = std::current_exception();
    }
    if (undoHandler_) {
        if (isUndoExecuting())
            throw vork::InternalException(kCannotEnd);
        if (text.empty())
            undoHandler_->endMacro();
        else
            undoHandler_->endMacro(text);
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Opens a bracket only when a macro was really reopened, so endUndoMacro() may follow only a true
// result.
bool SetupModel::openPriorUndoMacro()
{
    if (isUndoExecuting())
        throw vork::InternalException(kCannotBegin);
    if (!undoHandler_)
        return false;
    const bool reopened = undoHandler_->openPriorUndoMacro();
    if (reopened)
        beginInsert();
    return reopened;
}

// Calls nest: two suspends switch recording off once, and only the second resume switches it on
// again. While suspended, isUndoExecuting() is true, so beginning a macro throws.
void SetupModel::suspendUndo()
{
    ++executionSuspend_;
    if (++recordingSuspend_ == 1)
        proxy_.setRecording(false);
}

// Must pair with an earlier suspendUndo(): an extra call would take executionSuspend_ to -1, which
// still reads as executing.
void SetupModel::resumeUndo()
{
    --executionSuspend_;
    if (--recordingSuspend_ == 0)
        proxy_.setRecording(true);
}

bool SetupModel::isUndoExecuting() const
{
    if (executionSuspend_ != 0)
        return true;
    return undoHandler_ && undoHandler_->isExecuting();
}

// Gives -1 without a handler. revertToUndoIndex() and combineUndo() ignore negative indexes, so a
// caller can keep this result and pass it back unchecked.
int SetupModel::undoIndex() const
{
    return undoHandler_ ? undoHandler_->position() : -1;
}

void SetupModel::revertToUndoIndex(int index)
{
    if (index < 0 || !undoHandler_ || index == undoHandler_->position())
        return;
    // The move comes first, so that the steps passed over are redo steps when discardRedo() runs.
    undoHandler_->setPosition(index);
    undoHandler_->discardRedo();
}

void SetupModel::combineUndo(int index, const vork::String& text)
{
    // Rejecting negatives here also protects the cast below, where -1 would become a huge unsigned
    // index.
    if (index < 0 || !undoHandler_ || index == undoHandler_->position())
        return;
    undoHandler_->combineUndo(static_cast<unsigned>(index), text);
}

void SetupModel::acceptAutomaticFixes()
{
    if (!undoHandler_)
        return;
    // The position has to be read before clear() empties the history. Once set here, fixed_ also
    // makes later handlers show the text.
    if (undoHandler_->position() == 1)
        fixed_ = true;
    undoHandler_->clear();
    reportAutomaticFixes();
}

void SetupModel::reportAutomaticFixes()
{
    if (!fixed_ || !undoHandler_ || openMode_ == OpenMode::New)
        return;
    // The text needs a CommandHistory; with another kind of handler nothing is shown.
    if (auto* history = dynamic_cast<vork::CommandHistory*>(undoHandler_))
        history->setInitialStateText(vork::translate("Automatic Fixes Applied")); // notifies its views
}

// Talks to the handler directly, so no insert bracket is opened. The macro must therefore be
// closed by endAdjustValue(), as endUndoMacro() would close a bracket that was never opened.
void SetupModel::beginAdjustValue()
{
    if (!undoHandler_)
        return;
    adjustValueMacro_ = undoHandler_->beginMacro(new vork::MacroCommand(vork::translate("Adjust Value")));
}

void SetupModel::endAdjustValue()
{
    if (!undoHandler_)
        return;
    vork::String text;
    if (adjustValueMacro_) {
        // Compacted before the children are looked at, so the macro takes its text from the first
        // command that remains. If none remains, text stays empty and the macro is ended without
        // one.
        adjustValueMacro_->compact();
        if (!adjustValueMacro_->children().empty())
            adjustValueMacro_->children().front()->description(text, 0, vork::RoleDisplay);
    }
    // Cleared before the macro is ended, so no pointer to it is kept once the handler has closed
    // it.
    adjustValueMacro_ = nullptr;
    if (text.empty())
        undoHandler_->endMacro();
    else
        undoHandler_->endMacro(text);
}
