// The program's undo history: a linear list of applied and undone commands with open macros,
// listeners told of each batch of changes, and a model face with one row per command (row 0 is the
// state before any command) for the undo history panel.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vork/model/model.h"
#include "vork/undo/command.h"
#include "vork/undo/pointer_set.h"
#include "vork/undo/undo_handler.h"

namespace vork {

/// GUI thread only. Misuse while a command executes is ignored, or throws std::domain_error when
/// the history is strict.
class CommandHistory : public Model, public UndoHandler
{
public:
    CommandHistory();
    ~CommandHistory() override;

    /// The process-wide history, created (strict) on first use and destroyed at exit.
    static CommandHistory& instance();

    // --- model face
    /// Kinds 5 and 6: row 0 the initial-state text, row r the description of command r-1.
    String text(const ModelIndex& index, int kind) const override;
    /// Commands + 1.
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    /// 5 for every index.
    std::uint32_t flags(const ModelIndex& index) const override;
    const String& initialStateText() const { return initialStateText_; }
    void setInitialStateText(const String& text);
    /// A view picked a row: moves to it (nothing for an empty selection).
    void onViewSelection(const ModelSelection& selection);
    /// Emitted after each change of position with the row of the last applied command.
    Signal<const ModelSelection&> positionChanged;

    // --- undo handler
    void addListener(UndoHandlerListener* listener) override;
    void removeListener(UndoHandlerListener* listener) override;
    bool clear() override;
    /// Nothing while a macro is open. A command that throws stays applied; the position is kept
    /// and the exception reaches the caller.
    void undo() override;
    /// Nothing while a macro is open. A command that throws stays undone, as undo.
    void redo() override;
    void addCommand(Command* command) override;
    /// Throws std::domain_error "Macro is already in macros vector" for a macro already open.
    MacroCommand* beginMacro(MacroCommand* macro) override;
    MacroCommand* beginMacro(const String& description) override;
    void endMacro(const String& description) override;
    void endMacro() override;
    bool isMacroOpen() const override { return !macros_.empty(); }
    bool isExecuting() const override { return executing_; }
    bool openPriorUndoMacro() override;
    /// Targets are clamped to 0 .. commandCount(). With a macro open throws vork::Exception
    /// "Undo Macro not closed: %1". When a command throws, the position stays where the last
    /// successful step left it.
    void setPosition(int target) override;
    int position() const override { return position_; }
    void discardRedo() override;
    /// Throws vork::InternalException "CommandHistory::combineUndo: invalid index" unless start is
    /// below the position.
    void combineUndo(unsigned start, const String& description) override;

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const override { return position_ < commandCount(); }
    /// The model row of the last applied command: {position, -1}.
    ModelIndex currentRow() const { return ModelIndex(position_, -1); }
    int commandCount() const { return static_cast<int>(commands_.size()); }
    /// Command i (0 the oldest), or null.
    Command* command(int i) const;
    /// The innermost open macro, or null.
    MacroCommand* openMacro() const { return macros_.empty() ? nullptr : macros_.back().macro; }

    /// Batches listener notifications: listeners hear beginNotify at the outermost begin and
    /// endNotify at the matching end. An end without a begin throws vork::InternalException.
    void beginNotifyScope();
    void endNotifyScope();

    bool isStrict() const { return strict_; }
    void setStrict(bool strict) { strict_ = strict; }
    bool isSelecting() const { return selecting_; }

private:
    class NotifyScope;
    struct OpenMacro
    {
        MacroCommand* macro;
        bool owned; ///< false for a reopened macro, which the command list owns
    };

    void notifyPosition();
    void emitPosition();
    void dropRedo();
    void callListeners(bool begin);
    void pruneListeners();
    String openMacroDescription() const;

    std::vector<std::unique_ptr<Command>> commands_;
    PointerSet held_; // what commands_ holds, for the duplicate check
    std::vector<OpenMacro> macros_;
    int position_ = 0;
    bool executing_ = false;
    bool selecting_ = false;
    bool strict_ = false;
    int notifyDepth_ = 0;
    std::vector<UndoHandlerListener*> listeners_;
    bool notifying_ = false;
    String initialStateText_;
};

} // namespace vork
