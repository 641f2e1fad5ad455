// The undo history: recording, undo and redo, macros, combining, listener batches, model face.
#include "vork/undo/command_history.h"

#include "vork/base/exception.h"
#include "vork/base/flag_scope.h"
#include "vork/base/format.h"

#include <algorithm>
#include <stdexcept>

namespace vork {

/// One notify scope. end() closes it normally (listener exceptions pass); leaving it by an
/// exception closes it without letting a second exception out.
class CommandHistory::NotifyScope
{
public:
    explicit NotifyScope(CommandHistory& history)
        : history_(history)
    {
        history_.beginNotifyScope();
    }
    ~NotifyScope()
    {
        if (open_) {
            try {
                history_.endNotifyScope();
            } catch (...) {
            }
        }
    }
    void end()
    {
        // Cleared before the call, so when a listener throws out of endNotifyScope the destructor
        // does not close the scope a second time.
        open_ = false;
        history_.endNotifyScope();
    }
    NotifyScope(const NotifyScope&) = delete;
    NotifyScope& operator=(const NotifyScope&) = delete;

private:
    CommandHistory& history_;
    bool open_ = true;
};

CommandHistory::CommandHistory()
    : initialStateText_(translate("Original State"))
{
}

CommandHistory::~CommandHistory()
{
    // An open macro is not in commands_ yet and has to be deleted here. A reopened one is skipped,
    // since commands_ deletes it.
    for (OpenMacro& m : macros_)
        if (m.owned)
            delete m.macro;
    macros_.clear();
    commands_.clear();
}

CommandHistory& CommandHistory::instance()
{
    static const RefCountedGuardedPtr<CommandHistory> history([] {
        auto* h = new CommandHistory;
        h->setStrict(true);
        return h;
    }());
    return *history;
}

// --- model face

String CommandHistory::text(const ModelIndex& index, int kind) const
{
    if (kind != RoleDisplay && kind != RoleAltText)
        return String();
    const int row = index.row();
    // Command rows are shifted by one: row 3 reads commands_[2]. A negative row gets the
    // initial-state text as well.
    if (row < 1)
        return initialStateText_;
    if (row > commandCount() || !commands_[row - 1])
        return String();
    String out;
    commands_[row - 1]->description(out, row, kind);
    return out;
}

int CommandHistory::rowCount(const ModelIndex&) const
{
    return commandCount() + 1;
}

std::uint32_t CommandHistory::flags(const ModelIndex&) const
{
    return 5;
}

void CommandHistory::setInitialStateText(const String& text)
{
    initialStateText_ = text;
    notifyAllChanged();
}

void CommandHistory::onViewSelection(const ModelSelection& selection)
{
    if (!selection.isEmpty())
        setPosition(selection.at(0).row());
}

// --- listeners and notify scopes

void CommandHistory::addListener(UndoHandlerListener* listener)
{
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void CommandHistory::removeListener(UndoHandlerListener* listener)
{
    if (!listener)
        return;
    // callListeners walks the vector by index, so during a notification a removed entry becomes
    // null in place. Erasing it would shift the later listeners down and make the loop skip one.
    if (notifying_)
        std::replace(
            listeners_.begin(), listeners_.end(), listener, static_cast<UndoHandlerListener*>(nullptr));
    else
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void CommandHistory::pruneListeners()
{
    listeners_.erase(
        std::remove(listeners_.begin(), listeners_.end(), static_cast<UndoHandlerListener*>(nullptr)),
        listeners_.end());
}

void CommandHistory::callListeners(bool begin)
{
    // A listener may start another notification from its callback. Pruning is left to the
    // outermost call, because an inner one would shrink the vector under the outer loop's index.
    const bool outer = !notifying_;
    {
        FlagScope notifying(notifying_, true);
        // by index: listeners added meanwhile are told too
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (UndoHandlerListener* l = listeners_[i]) {
                if (begin)
                    l->beginNotify();
                else
                    l->endNotify();
            }
        }
    }
    if (outer)
        pruneListeners();
}

void CommandHistory::beginNotifyScope()
{
    // The depth rises before the listeners are told, so a scope opened inside beginNotify counts
    // as nested and sends no second begin.
    if (notifyDepth_++ == 0)
        callListeners(true);
}

void CommandHistory::endNotifyScope()
{
    // Checked before the decrement, so an unmatched end leaves the depth at zero.
    if (notifyDepth_ == 0)
        throw InternalException("Mismatched vork::CommandHistory beginNotifyScope/endNotifyScope");
    if (--notifyDepth_ == 0)
        callListeners(false);
}

// --- position changes

void CommandHistory::emitPosition()
{
    // While selecting_ is set, setPosition returns at once. A view that follows this signal and
    // reports its new selection back therefore cannot move the history again.
    FlagScope selecting(selecting_, true);
    positionChanged.emit(ModelSelection(currentRow()));
}

void CommandHistory::notifyPosition()
{
    FlagScope selecting(selecting_, true);
    notifyAllChanged();
    emitPosition();
}

Command* CommandHistory::command(int i) const
{
    return i >= 0 && i < commandCount() ? commands_[static_cast<std::size_t>(i)].get() : nullptr;
}

bool CommandHistory::clear()
{
    NotifyScope scope(*this);
    position_ = 0;
    // a reopened macro stays open and becomes the open stack's own again
    for (OpenMacro& m : macros_) {
        // commands_.clear() would delete a reopened macro that macros_ still points to, so its
        // unique_ptr gives it up first. Marked as owned, it is recorded as a new command when
        // endMacro closes it with children.
        if (!m.owned) {
            for (auto& c : commands_)
                if (c.get() == m.macro)
                    c.release();
            m.owned = true;
        }
    }
    commands_.clear();
    held_.clear();
    notifyPosition();
    scope.end();
    return true;
}

void CommandHistory::undo()
{
    if (isMacroOpen())
        return;
    NotifyScope scope(*this);
    if (position_ > 0) {
        // The position moves before the command runs, so code called from the command sees the
        // position after the step; the catch puts it back. The FlagScope sits inside the try and
        // has ended by the time the handler runs.
        --position_;
        try {
            FlagScope executing(executing_, true);
            commands_[static_cast<std::size_t>(position_)]->undo();
        } catch (...) {
            ++position_;
            throw;
        }
        notifyPosition();
    }
    scope.end();
}

void CommandHistory::redo()
{
    if (isMacroOpen())
        return;
    NotifyScope scope(*this);
    if (position_ < commandCount()) {
        ++position_;
        try {
            FlagScope executing(executing_, true);
            // position_ is already raised here: going from 1 to 2 runs commands_[1].
            commands_[static_cast<std::size_t>(position_ - 1)]->redo();
        } catch (...) {
            --position_;
            throw;
        }
        notifyPosition();
    }
    scope.end();
}

void CommandHistory::addCommand(Command* command)
{
    if (!command)
        return;
    // From here on the command is deleted on each path that does not release it, which covers the
    // refusal while executing.
    std::unique_ptr<Command> owned(command);
    if (executing_) {
        owned.reset();
        if (strict_)
            throw std::domain_error("Cannot add undo command whilst executing commands");
        return;
    }
    // With a macro open the command goes to the innermost one. The position and the redo part stay
    // as they are until the outermost macro is ended.
    if (!macros_.empty()) {
        macros_.back().macro->addChild(owned.release());
        return;
    }
    // a command the history holds already is not taken twice
    if (held_.contains(command)) {
        // commands_ owns this object already, so deleting it here would leave a dangling entry.
        // The check comes before dropRedo, so adding an undone command again keeps the redo part.
        owned.release();
        return;
    }
    NotifyScope scope(*this);
    dropRedo();
    held_.insert(command);
    commands_.push_back(std::move(owned));
    ++position_;
    notifyPosition();
    scope.end();
}

MacroCommand* CommandHistory::beginMacro(MacroCommand* macro)
{
    if (!macro)
        return nullptr;
    const bool open
        = std::any_of(macros_.begin(), macros_.end(), [&](const OpenMacro& m) { return m.macro == macro; });
    // A refused macro is still taken over and deleted, unless it is on the stack already, where
    // its entry goes on using it.
    if (executing_) {
        if (!open)
            delete macro;
        if (strict_)
            throw std::domain_error("Cannot begin undo macro whilst executing commands");
        return nullptr;
    }
    if (open)
        throw std::domain_error("Macro is already in macros vector");
    macros_.push_back({ macro, true });
    return macro;
}

MacroCommand* CommandHistory::beginMacro(const String& description)
{
    return beginMacro(new MacroCommand(description));
}

void CommandHistory::endMacro(const String& description)
{
    // Handled before the rename, so a refused call leaves the open macro's description alone;
    // endMacro() chooses between throwing and returning.
    if (executing_) {
        endMacro();
        return;
    }
    if (!macros_.empty())
        macros_.back().macro->setDescription(description);
    endMacro();
}

void CommandHistory::endMacro()
{
    if (executing_) {
        if (strict_)
            throw std::domain_error("Cannot end undo macro whilst executing commands");
        return;
    }
    if (!macros_.empty()) {
        // Popped first, so that addCommand below finds the stack without this macro and puts it in
        // commands_ when it was the outermost.
        const OpenMacro top = macros_.back();
        macros_.pop_back();
        if (top.macro->isEmpty()) {
            if (top.owned)
                delete top.macro;
        } else {
            // Null for a reopened macro, which keeps its place in commands_ and is just compacted
            // there. Such a macro is the bottom entry of the stack, as openPriorUndoMacro demands
            // an empty one.
            std::unique_ptr<MacroCommand> owned(top.owned ? top.macro : nullptr);
            top.macro->compact();
            if (macros_.empty()) {
                if (owned)
                    addCommand(owned.release());
            } else {
                for (const OpenMacro& m : macros_) {
                    if (m.macro == top.macro) {
                        owned.release(); // still owned by its other place on the stack
                        throw std::domain_error("Macro is already in macros vector (2)");
                    }
                }
                macros_.back().macro->addChild(owned.release());
            }
        }
    }
    notifyAllChanged();
}

bool CommandHistory::openPriorUndoMacro()
{
    if (executing_) {
        if (strict_)
            throw std::domain_error("Cannot openPriorUndoMacro whilst executing commands");
        return false;
    }
    if (!macros_.empty() || position_ <= 0)
        return false;
    // The candidate is the last applied command, not the newest: with 3 commands and position 2 it
    // is commands_[1].
    auto* macro = dynamic_cast<MacroCommand*>(commands_[static_cast<std::size_t>(position_ - 1)].get());
    if (!macro)
        return false;
    macros_.push_back({ macro, false });
    return true;
}

String CommandHistory::openMacroDescription() const
{
    String text;
    if (!macros_.empty())
        macros_.back().macro->description(text, position_, RoleDisplay);
    return text;
}

void CommandHistory::setPosition(int target)
{
    if (selecting_)
        return;
    target = std::clamp(target, 0, commandCount());
    // This return comes before the open-macro check, so asking for the present position does not
    // throw while a macro is open.
    if (target == position_)
        return;
    if (isMacroOpen())
        throw Exception(FormatArgs("Undo Macro not closed: %1").arg(openMacroDescription()).str());
    NotifyScope scope(*this);
    // redo and undo return without moving when they refuse, so an unchanged position has to end
    // the loop. Their own notify scopes nest in this one, which makes the whole move one batch.
    while (position_ < target) {
        const int before = position_;
        redo();
        if (position_ == before)
            break;
    }
    while (position_ > target) {
        const int before = position_;
        undo();
        if (position_ == before)
            break;
    }
    scope.end();
}

void CommandHistory::dropRedo()
{
    // The pointers must leave held_ before resize deletes the commands. A later command may be
    // allocated at the same address and would then be taken for one already held.
    for (std::size_t i = static_cast<std::size_t>(position_); i < commands_.size(); ++i)
        held_.erase(commands_[i].get());
    commands_.resize(static_cast<std::size_t>(position_));
}

void CommandHistory::discardRedo()
{
    NotifyScope scope(*this);
    // Read before dropRedo, after which the position always equals the count.
    const bool dropping = position_ < commandCount();
    dropRedo();
    if (dropping)
        notifyAllChanged();
    scope.end();
}

void CommandHistory::combineUndo(unsigned start, const String& description)
{
    // At position 0 every start is refused, so the macro built below has at least one command to
    // take.
    if (start >= static_cast<unsigned>(position_))
        throw InternalException("CommandHistory::combineUndo: invalid index");
    // a reopened macro is one of the commands to combine; it must be ended first
    if (std::any_of(macros_.begin(), macros_.end(), [](const OpenMacro& m) { return !m.owned; }))
        throw Exception(FormatArgs("Undo Macro not closed: %1").arg(openMacroDescription()).str());
    {
        NotifyScope scope(*this);
        dropRedo();
        auto macro = std::make_unique<MacroCommand>(description);
        // Each release leaves a null slot that resize(start) then removes. With 5 applied commands
        // and start 1, four move into the macro, commands_ ends up with 2 entries and position_
        // becomes 2.
        for (std::size_t i = start; i < static_cast<std::size_t>(position_); ++i) {
            held_.erase(commands_[i].get());
            macro->addChild(commands_[i].release());
        }
        commands_.resize(start);
        held_.insert(macro.get());
        commands_.push_back(std::move(macro));
        position_ = static_cast<int>(start) + 1;
        // Runs once commands_, held_ and position_ agree, so an exception from a child's mergeWith
        // leaves them consistent.
        static_cast<MacroCommand*>(commands_.back().get())->compact();
        scope.end();
    }
    notifyAllChanged();
    emitPosition();
}

} // namespace vork
