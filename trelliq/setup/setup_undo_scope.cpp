// Undo scopes over a setup's macros, and the handler that refuses all edits.
#include "trelliq/setup/setup_undo_scope.h"

#include <exception>
#include <memory>

#include "trelliq/setup/setup.h"
#include "vork/base/format.h"
#include "vork/undo/command.h"

EditingNotAllowedError::EditingNotAllowedError()
    : vork::InternalException(vork::translate("Editing of this object is not allowed"))
{
}

// --- SetupUndoScope

void SetupUndoScope::recordIndex()
{
    // Taken before a macro is opened, because cancel() returns to this position and end() compares
    // with it.
    undoIndex_ = setup_->undoIndex();
}

SetupUndoScope::SetupUndoScope(Setup& setup, int mode)
    : setup_(&setup)
{
    if (mode != Immediate && mode != Grouping)
        throw vork::InternalException("Unrecognised SetupUndoScope mode");
    recordIndex();
    // Going through begin() gives state 2, so this scope joins a macro that is already open, which
    // the constructors taking a text or a command do not check for.
    if (mode == Immediate)
        begin();
}

SetupUndoScope::SetupUndoScope(Setup& setup, const vork::String& text)
    : setup_(&setup)
{
    recordIndex();
    if (setup_->isUndoExecuting())
        return;
    setup_->beginUndoMacro(text);
    state_ = 1;
}

SetupUndoScope::SetupUndoScope(SetupItem& item, const vork::String& text)
    : SetupUndoScope(item.setup(), text)
{
}

SetupUndoScope::SetupUndoScope(Setup& setup, vork::MacroCommand* command)
    : setup_(&setup)
{
    // Owns the command until it is handed over, so the early return below destroys it.
    std::unique_ptr<vork::MacroCommand> owned(command);
    recordIndex();
    if (setup_->isUndoExecuting())
        return;
    setup_->beginUndoMacroCommand(owned.release());
    state_ = 1;
}

SetupUndoScope::SetupUndoScope(SetupUndoScope&& other) noexcept
    : setup_(other.setup_)
    , state_(other.state_)
    , text_(std::move(other.text_))
    , undoIndex_(other.undoIndex_)
{
    // The moved-from scope must have nothing to close, or both destructors would end the same
    // macro.
    other.state_ = 0;
}

SetupUndoScope::~SetupUndoScope() noexcept(false)
{
    // An exception that leaves a destructor during unwinding ends the program through
    // std::terminate, so it is swallowed here.
    if (std::uncaught_exceptions() > 0) {
        try {
            end();
        } catch (...) {
        }
        return;
    }
    end();
}

void SetupUndoScope::begin()
{
    if (state_ != 0 || setup_->isUndoExecuting())
        return;
    vork::UndoHandler* handler = setup_->undoHandler();
    if (handler && handler->isMacroOpen())
        return; // the changes join the macro that is open
    setup_->beginUndoMacro(vork::String());
    state_ = 2;
}

void SetupUndoScope::end()
{
    if (state_ == 0)
        return;
    const std::uint8_t was = state_;
    // Cleared before the macro is closed: if closing throws, a later end() or the destructor does
    // not close it a second time.
    state_ = 0;
    if (text_.empty())
        setup_->endUndoMacro();
    else
        setup_->endUndoMacro(text_);
    // Applies only to macros opened by begin(), and only if the undo index has moved since
    // construction.
    if (was == 2 && setup_->undoIndex() != undoIndex_)
        setup_->acceptAutomaticFixes();
}

void SetupUndoScope::cancel()
{
    // The scope's own macro has to be closed before the history can be rolled back. A scope that
    // opened nothing still reverts to its recorded index.
    end();
    setup_->revertToUndoIndex(undoIndex_);
}

// --- DisallowEditingUndoHandler

DisallowEditingUndoHandler& DisallowEditingUndoHandler::instance()
{
    static DisallowEditingUndoHandler handler;
    return handler;
}

void DisallowEditingUndoHandler::addCommand(vork::Command* command)
{
    delete command;
    throw EditingNotAllowedError();
}

// The macro is deleted before the throw because the caller has already given it up.
vork::MacroCommand* DisallowEditingUndoHandler::beginMacro(vork::MacroCommand* macro)
{
    delete macro;
    throw EditingNotAllowedError();
}

vork::MacroCommand* DisallowEditingUndoHandler::beginMacro(const vork::String&)
{
    throw EditingNotAllowedError();
}

void DisallowEditingUndoHandler::endMacro(const vork::String&)
{
    throw EditingNotAllowedError();
}

// No macro can be open here, since both beginMacro overloads throw.
void DisallowEditingUndoHandler::endMacro()
{
    throw EditingNotAllowedError();
}

void DisallowEditingUndoHandler::setPosition(int)
{
    // This is a plain vork::Exception, so a catch clause for EditingNotAllowedError does not match
    // it.
    throw vork::Exception("UndoHandler: Unsupported operation");
}

void DisallowEditingUndoHandler::combineUndo(unsigned, const vork::String&)
{
    throw vork::Exception("UndoHandler: Unsupported operation");
}
