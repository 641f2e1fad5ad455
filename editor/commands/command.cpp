/*
 * Runs edits, keeps them for undo and takes them back, newest first. A command run with
 * registration passes to its manager, which from then on owns and deletes it; a document command
 * also sets the document's modified flag and restores the earlier state on undo. Lists of commands
 * own their members and count as a single step, because the members run unregistered and are
 * undone in reverse. Results below 120 count as success in the manager's undo, and the manager
 * drops a document's commands on request through RefersTo.
 */
#include "editor/commands/command.h"

#include "editor/commands/document.h"
#include "editor/profile/profile.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"

#include <algorithm>
#include <type_traits>

namespace editor {

// Assertions in destructors throw.
static_assert(!std::is_nothrow_destructible_v<VSgbCommand>);
namespace {

constexpr char kSource[] = "Database\\SgbCommand";

// Expects a list that refers to the document to do so from its first command on. If the first
// match is the third command, the assertion fails, since the list would mix documents.
bool ListRefersTo(const std::vector<VSgbCommand*>& commands, const VSgbDocument& document)
{
    auto found = std::find_if(
        commands.begin(), commands.end(), [&](const VSgbCommand* c) { return c->RefersTo(document); });
    if (found == commands.end())
        return false;
    SgbAssert(found == commands.begin(), "commandIter == mCommands.begin()", kSource, 160);
    return true;
}

VValidationResultSet UndoList(const std::vector<VSgbCommand*>& commands)
{
    VValidationResultSet result;
    // Goes backwards, because a later command may build on what an earlier one changed.
    for (auto it = commands.rbegin(); it != commands.rend(); ++it)
        result.Append((*it)->Undo());
    return result;
}

void DeleteAll(std::vector<VSgbCommand*>& commands)
{
    for (VSgbCommand* command : commands)
        delete command;
    // Emptying the list keeps a later call, such as the one in the destructor, from deleting the
    // same commands again.
    commands.clear();
}

} // namespace

VValidationResultSet VSgbCommand::Do(bool registerCommand)
{
    if (registerCommand)
        RegisterWithManager();
    return VValidationResultSet(VValidationResult(VValidationResult::Info_Ok));
}

void VSgbCommand::RegisterWithManager()
{
    mCommandManager->Register(*this);
}

VSgbDocumentCommand::VSgbDocumentCommand(VSgbDocument& document)
    : VSgbDocumentCommand(document, TheCommandManager())
{
}

// The modified state is taken when the command is built, not when it runs. If the document was
// unmodified then, Do sets the flag and Undo clears it again.
VSgbDocumentCommand::VSgbDocumentCommand(VSgbDocument& document, VSgbCommandManager& manager)
    : VSgbCommand(manager)
    , mDocument(&document)
    , mWasModified(document.IsModified())
{
}

VValidationResultSet VSgbDocumentCommand::Do(bool registerCommand)
{
    VSgbCommand::Do(registerCommand);
    mDocument->SetModifiedFlag(true);
    return VValidationResultSet();
}

VValidationResultSet VSgbDocumentCommand::Undo()
{
    mDocument->SetModifiedFlag(mWasModified);
    return VValidationResultSet();
}

VSgbDatabase& VSgbDocumentCommand::GetDatabase()
{
    return mDocument->GetDatabase();
}

VSgbComposedCommand::~VSgbComposedCommand() noexcept(false)
{
    DeleteAll(mCommands);
}

void VSgbComposedCommand::AddCommand(VSgbCommand& command)
{
    SgbAssert(this != &command, "this != &command", kSource, 120);
    mCommands.push_back(&command);
}

VValidationResultSet VSgbComposedCommand::Do(bool registerCommand)
{
    VValidationResultSet result = VSgbCommand::Do(registerCommand);
    // The members are run without registration, so the manager holds just the composed command and
    // one undo takes all of them back.
    for (VSgbCommand* command : mCommands)
        result.Append(command->Do(false));
    return result;
}

VValidationResultSet VSgbComposedCommand::Undo()
{
    return UndoList(mCommands);
}

bool VSgbComposedCommand::RefersTo(const VSgbDocument& document) const
{
    return ListRefersTo(mCommands, document);
}

VSgbCommand& VSgbComposedCommand::LastCommand() const
{
    SgbAssert(mCommands.size() != 0, "mCommands.size() != 0", kSource, 130);
    return *mCommands.back();
}

VSgbDoneCommands::~VSgbDoneCommands() noexcept(false)
{
    DeleteAll(mCommands);
}

std::size_t VSgbDoneCommands::AddCommand(VSgbCommand& command)
{
    SgbAssert(this != &command, "this != &command", kSource, 140);
    mCommands.push_back(&command);
    return mCommands.size();
}

// The commands in this list have already run, so nothing is repeated, and the request to register
// is ignored.
VValidationResultSet VSgbDoneCommands::Do(bool)
{
    return VValidationResultSet();
}

VValidationResultSet VSgbDoneCommands::Undo()
{
    return UndoList(mCommands);
}

bool VSgbDoneCommands::RefersTo(const VSgbDocument& document) const
{
    return ListRefersTo(mCommands, document);
}

void VSgbDoneCommands::DeleteCommands()
{
    DeleteAll(mCommands);
    mCommands.clear();
}

VSgbCommand& VSgbDoneCommands::LastCommand() const
{
    SgbAssert(mCommands.size() != 0, "mCommands.size() != 0", kSource, 150);
    return *mCommands.back();
}

VSgbCommandManager::VSgbCommandManager(unsigned maxCommands)
    : mMaxCommands(maxCommands)
{
}

VSgbCommandManager::~VSgbCommandManager()
{
    while (!mDoneCommands.empty()) {
        VSgbCommand* newest = mDoneCommands.back();
        mDoneCommands.pop_back();
        delete newest;
    }
}

void VSgbCommandManager::Register(VSgbCommand& command)
{
    // At a limit of 2, the third command deletes the first. The check for an empty list matters at
    // a limit of 0, where there is nothing to remove yet; one command is then still kept.
    if (mDoneCommands.size() >= mMaxCommands && !mDoneCommands.empty()) {
        VSgbCommand* oldest = mDoneCommands.front();
        mDoneCommands.pop_front();
        mSerials.pop_front();
        delete oldest;
    }
    mDoneCommands.push_back(&command);
    // The serials run parallel to the commands, so both lists must change together. Undo does not
    // turn the counter back: after three commands and one undo, the next gets 4.
    mSerials.push_back(++mRegistered);
}

VValidationResultSet VSgbCommandManager::Undo()
{
    if (mDoneCommands.empty())
        return VValidationResultSet();
    VSgbCommand* command = mDoneCommands.back();
    mDoneCommands.pop_back();
    mSerials.pop_back();
    VValidationResultSet result = command->Undo();
    if (result.Type() >= 120) {
        TraceCommandResult(33164, result.Type(), "command->Undo()", kSource, 90);
        return result;
    }
    delete command;
    return VValidationResultSet();
}

void VSgbCommandManager::RemoveCommandsOf(const VSgbDocument& document)
{
    auto serial = mSerials.begin();
    for (auto it = mDoneCommands.begin(); it != mDoneCommands.end();) {
        if ((*it)->RefersTo(document)) {
            VSgbCommand* command = *it;
            // Erasing returns the next position in each list, so both iterators stay in step
            // without being advanced.
            it = mDoneCommands.erase(it);
            serial = mSerials.erase(serial);
            delete command;
        } else {
            ++it;
            ++serial;
        }
    }
}

VSgbCommandManager& TheCommandManager()
{
    // Built on the first call, so the limit is read from the profile only once.
    static VSgbCommandManager manager(static_cast<unsigned>(GetSgbProfile().GetNumUndoableCommands()));
    return manager;
}

void TraceCommandResult(unsigned stringId, int code, const char* expression, const char* file, int line)
{
    // Callers pass on codes from 120, but only those from 244 are written out; 229 stays silent.
    if (code < 244)
        return;
    OutputDebugText(FormatMessageText(VResString(stringId).str(), { code, expression, file, line }));
}

} // namespace editor
