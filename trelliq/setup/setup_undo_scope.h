// SetupUndoScope, through which all code groups its edits of a setup into one undo macro, and
// DisallowEditingUndoHandler, the undo handler that makes a setup read-only.
#pragma once

#include <cstdint>

#include "vork/base/string.h"
#include "vork/undo/undo_handler.h"

class Setup;
class SetupItem;

/// Lives on the stack. Does nothing while the setup replays undo or has recording suspended.
class SetupUndoScope
{
public:
    enum Mode : int { Immediate = 0, Grouping = 1 };

    /// Immediate opens a macro at once; Grouping waits for begin(). Any other mode throws
    /// vork::InternalException "Unrecognised SetupUndoScope mode".
    SetupUndoScope(Setup& setup, int mode);
    SetupUndoScope(Setup& setup, const vork::String& text);
    /// The item's setup.
    SetupUndoScope(SetupItem& item, const vork::String& text);
    /// Takes the command (destroyed when nothing is opened).
    SetupUndoScope(Setup& setup, vork::MacroCommand* command);
    SetupUndoScope(SetupUndoScope&& other) noexcept;
    SetupUndoScope(const SetupUndoScope&) = delete;
    SetupUndoScope& operator=(const SetupUndoScope&) = delete;
    SetupUndoScope& operator=(SetupUndoScope&&) = delete;
    /// Calls end(). An exception from closing the macro (a listener that threw during delivery) goes
    /// on to the caller, except while unwinding, when it is dropped.
    ~SetupUndoScope() noexcept(false);

    /// Opens a macro when none is open.
    void begin();
    /// Closes what this scope opened.
    void end();
    /// end(), then undoes everything done since the scope was made and drops it from the history.
    void cancel();

    /// Passed to endUndoMacro when not empty.
    void setText(const vork::String& text) { text_ = text; }
    int state() const { return state_; }

private:
    void recordIndex();

    Setup* setup_;
    std::uint8_t state_ = 0; ///< 0 nothing to close, 1 opened at construction, 2 opened by begin()
    vork::String text_;
    int undoIndex_ = -1;
};

/// Refuses every edit with EditingNotAllowedError. A refused command is deleted (the handler owns
/// it from addCommand on), so the store change it made is taken back.
class DisallowEditingUndoHandler final : public vork::UndoHandler
{
public:
    /// The process-wide instance, made on first use.
    static DisallowEditingUndoHandler& instance();

    void addListener(vork::UndoHandlerListener*) override { }
    void removeListener(vork::UndoHandlerListener*) override { }
    bool clear() override { return true; }
    void undo() override { }
    void redo() override { }
    void addCommand(vork::Command* command) override;
    vork::MacroCommand* beginMacro(vork::MacroCommand* macro) override;
    vork::MacroCommand* beginMacro(const vork::String& description) override;
    void endMacro(const vork::String& description) override;
    void endMacro() override;
    bool isMacroOpen() const override { return false; }
    bool isExecuting() const override { return false; }
    bool openPriorUndoMacro() override { return false; }
    /// Throws vork::Exception "UndoHandler: Unsupported operation".
    void setPosition(int target) override;
    int position() const override { return 0; }
    void discardRedo() override { }
    void combineUndo(unsigned start, const vork::String& description) override;
};
