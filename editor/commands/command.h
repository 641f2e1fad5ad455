// Commands: every change to the open database runs as a command the one command manager keeps for
// Undo. Lists of commands are done together or undone together.
#pragma once

#include "editor/data/data_ad.h"
#include "editor/validate/validation_result.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace editor {

class VSgbCommandManager;
class VSgbDatabase;
class VSgbDocument;

class VSgbCommand : public VObjValidator
{
public:
    explicit VSgbCommand(VSgbCommandManager& manager)
        : mCommandManager(&manager)
    {
    }
    VSgbCommand(const VSgbCommand&) = delete;
    VSgbCommand& operator=(const VSgbCommand&) = delete;
    // Potentially throwing, as the validator base's destructor is.
    ~VSgbCommand() override = default;

    /// Registers the command first when asked; Info_Ok.
    virtual VValidationResultSet Do(bool registerCommand);
    virtual VValidationResultSet Undo() = 0;
    virtual bool RefersTo(const VSgbDocument& document) const = 0;

    /// Hands the command to the manager, which owns it from then on.
    void RegisterWithManager();

protected:
    VSgbCommandManager* mCommandManager;
};

/// A command on one document: remembers the document's modified flag at construction.
class VSgbDocumentCommand : public VSgbCommand
{
public:
    /// Works with the one command manager.
    explicit VSgbDocumentCommand(VSgbDocument& document);
    VSgbDocumentCommand(VSgbDocument& document, VSgbCommandManager& manager);

    /// Registers when asked, then marks the document modified; Info_Ok.
    VValidationResultSet Do(bool registerCommand) override;
    /// Puts the document's modified flag back; Info_Ok.
    VValidationResultSet Undo() override;
    bool RefersTo(const VSgbDocument& document) const override { return &document == mDocument; }

    VSgbDatabase& GetDatabase();
    VSgbDocument& GetDocument() const { return *mDocument; }

protected:
    VSgbDocument* mDocument;
    bool mWasModified;
};

/// Commands not yet done, done together by one Do. Owns them.
class VSgbComposedCommand : public VSgbCommand
{
public:
    explicit VSgbComposedCommand(VSgbCommandManager& manager)
        : VSgbCommand(manager)
    {
    }
    ~VSgbComposedCommand() noexcept(false) override;

    /// Takes ownership; adding the list to itself raises the assertion "this != &command".
    void AddCommand(VSgbCommand& command);
    /// Registers itself when asked, then does every command without registering, in order, and
    /// appends every result; never stops early.
    VValidationResultSet Do(bool registerCommand) override;
    /// Undoes every command from the last to the first, appending the results.
    VValidationResultSet Undo() override;
    bool RefersTo(const VSgbDocument& document) const override;
    /// The command added last; asserts "mCommands.size() != 0".
    VSgbCommand& LastCommand() const;
    std::size_t Size() const { return mCommands.size(); }
    /// The commands in the order they are done.
    const std::vector<VSgbCommand*>& GetCommands() const { return mCommands; }

private:
    std::vector<VSgbCommand*> mCommands;
};

/// Commands already done one by one, undone together as one step. Owns them.
class VSgbDoneCommands : public VSgbCommand
{
public:
    explicit VSgbDoneCommands(VSgbCommandManager& manager)
        : VSgbCommand(manager)
    {
    }
    ~VSgbDoneCommands() noexcept(false) override;

    /// Takes ownership and answers the new number of commands; adding the list to itself raises the
    /// assertion "this != &command".
    std::size_t AddCommand(VSgbCommand& command);
    /// Does nothing: never registers; Info_Ok.
    VValidationResultSet Do(bool registerCommand) override;
    VValidationResultSet Undo() override;
    bool RefersTo(const VSgbDocument& document) const override;
    /// The newest command; asserts "mCommands.size() != 0".
    VSgbCommand& LastCommand() const;
    std::size_t Size() const { return mCommands.size(); }
    /// Deletes every held command without undoing it: after an Undo of its own, the list is empty,
    /// so a later Undo cannot take the commands back a second time.
    void DeleteCommands();

private:
    std::vector<VSgbCommand*> mCommands;
};

/// The undo list, oldest first. Owns its commands.
class VSgbCommandManager
{
public:
    /// maxCommands: the bound of the list, compared as an unsigned number (a negative profile value
    /// is no bound).
    explicit VSgbCommandManager(unsigned maxCommands);
    VSgbCommandManager(const VSgbCommandManager&) = delete;
    VSgbCommandManager& operator=(const VSgbCommandManager&) = delete;
    /// Deletes the commands left, newest first.
    virtual ~VSgbCommandManager();

    /// Appends the command; when the list already holds the bound, the oldest is deleted first.
    void Register(VSgbCommand& command);
    /// Takes back the newest command. Accepted (below 120): the command is deleted and the result is
    /// empty, warnings included. Refused: the command leaves the list without being deleted (a partial
    /// undo may leave rows it refers to in use) and its result comes back. Empty list: empty result.
    VValidationResultSet Undo();
    bool CanUndo() const { return !mDoneCommands.empty(); }
    /// Deletes every held command that refers to the document; the others keep their order.
    void RemoveCommandsOf(const VSgbDocument& document);
    std::size_t Size() const { return mDoneCommands.size(); }
    /// The held commands, oldest first.
    const std::deque<VSgbCommand*>& GetCommands() const { return mDoneCommands; }
    /// How many commands were ever registered: the serial the newest registration got (0: none yet).
    std::uint64_t RegisteredCount() const { return mRegistered; }
    /// The serial of the newest held command (1 for the first ever registered); 0 when none is held.
    std::uint64_t NewestSerial() const { return mSerials.empty() ? 0 : mSerials.back(); }

private:
    unsigned mMaxCommands;
    std::deque<VSgbCommand*> mDoneCommands;
    // Beside mDoneCommands, entry for entry.
    std::deque<std::uint64_t> mSerials;
    std::uint64_t mRegistered = 0;
};

/// The program's one manager, bounded by the profile's NumUndoableCommands.
VSgbCommandManager& TheCommandManager();

/// Writes the debugger trace of a result code of 244 or more with the given string-table text.
void TraceCommandResult(unsigned stringId, int code, const char* expression, const char* file, int line);

} // namespace editor
