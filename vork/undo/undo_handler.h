// The undo interface that editors record their commands through, and its listeners.
#pragma once

#include "vork/base/string.h"

namespace vork {

class Command;
class MacroCommand;

/// Told when a batch of history changes begins and ends (one pair per user action).
class UndoHandlerListener
{
public:
    virtual ~UndoHandlerListener() = 0;
    virtual void beginNotify() = 0;
    virtual void endNotify() = 0;
};

class UndoHandler
{
public:
    virtual ~UndoHandler();
    /// The handler does not own its listeners.
    virtual void addListener(UndoHandlerListener* listener) = 0;
    virtual void removeListener(UndoHandlerListener* listener) = 0;
    virtual bool clear() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    /// Records an applied command; the handler owns it from here on (it may delete it at once).
    virtual void addCommand(Command* command) = 0;
    /// Opens a macro (owned by the handler) that collects the following commands; null when refused.
    virtual MacroCommand* beginMacro(MacroCommand* macro) = 0;
    virtual MacroCommand* beginMacro(const String& description) = 0;
    /// Names the innermost open macro, then ends it.
    virtual void endMacro(const String& description) = 0;
    virtual void endMacro() = 0;
    virtual bool isMacroOpen() const = 0;
    /// True while a command is being undone or redone.
    virtual bool isExecuting() const = 0;
    /// Opens the last applied macro again; the base answers false.
    virtual bool openPriorUndoMacro();
    /// Undoes or redoes until position() is target. The base throws vork::InternalException
    /// "UndoHandler: Unsupported operation".
    virtual void setPosition(int target);
    /// The number of applied commands; the base answers 0.
    virtual int position() const;
    /// Drops the commands that could be redone.
    virtual void discardRedo() = 0;
    /// True while undone commands wait to be redone; the base answers false.
    virtual bool canRedo() const;
    /// Groups the applied commands from start on into one macro. The base throws
    /// vork::InternalException "UndoHandler: Unsupported operation".
    virtual void combineUndo(unsigned start, const String& description);
};

} // namespace vork
