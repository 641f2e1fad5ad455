// Undoable commands and macro commands that group the commands of one user action.
#pragma once

#include <vector>

#include "vork/base/string.h"

namespace vork {

/// One change that can revert and re-apply itself. A command that throws from undo or redo is
/// expected to leave its data as it was before the call.
class Command
{
public:
    virtual ~Command();
    /// Applies the change (again).
    virtual void redo() = 0;
    /// Reverts the change.
    virtual void undo() = 0;
    /// May absorb the command added just before this one; true when it did, and the caller then
    /// deletes earlier. The base answers false.
    virtual bool mergeWith(Command* earlier);
    /// The text shown for the command in the history.
    virtual void description(String& out, int row, int kind) const = 0;
};

/// Commands that undo and redo as one. Owns its children.
class MacroCommand : public Command
{
public:
    MacroCommand() = default;
    explicit MacroCommand(const String& description)
        : description_(description)
    {
    }
    MacroCommand(const MacroCommand&) = delete;
    MacroCommand& operator=(const MacroCommand&) = delete;
    ~MacroCommand() override;

    /// Redoes the children in order. When a child throws, the children already redone are undone
    /// again (last first) and the exception reaches the caller.
    void redo() override;
    /// Undoes the children last first; on a throw the children already undone are redone again.
    void undo() override;
    /// Takes over the children of an earlier plain MacroCommand (not of a subclass), in front of
    /// its own; the earlier macro is left empty.
    bool mergeWith(Command* earlier) override;
    /// The own description, else "first, second, ..." from the children, else empty.
    void description(String& out, int row, int kind) const override;

    /// Appends and takes ownership; a command already among the children is not added twice.
    virtual void addChild(Command* command);
    /// Removes the command from the children (keeping the others' order) and deletes it.
    virtual void removeChild(Command* command);
    /// Merges neighbouring children until no pair merges any more.
    virtual void compact();

    const String& ownDescription() const { return description_; }
    void setDescription(const String& description) { description_ = description; }
    const std::vector<Command*>& children() const { return children_; }
    bool isEmpty() const { return children_.empty(); }

private:
    std::vector<Command*> children_;
    String description_;
};

} // namespace vork
