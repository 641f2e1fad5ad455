/*
 * Keeps one raw pointer whose ownership moves to the command manager on registration. For a
 * handed-in list mTaken records that move, and the destructor undoes the list only while it is
 * still unset.
 */
#include "editor/sheets/sheet_done_commands.h"

#include "editor/commands/command.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"

#include <memory>

namespace editor {

VSgbSheetDoneCommands::VSgbSheetDoneCommands(VSgbDatabaseDocument& document, VSgbDoneCommands* handedIn)
    : VSgbSheetDoneCommands(document, handedIn, TheCommandManager())
{
}

VSgbSheetDoneCommands::VSgbSheetDoneCommands(
    VSgbDatabaseDocument& document, VSgbDoneCommands* handedIn, VSgbCommandManager& manager)
    : mDoneCommands(handedIn)
    , mHandedIn(handedIn != nullptr)
    , mDocument(&document)
    , mManager(&manager)
{
}

VSgbSheetDoneCommands::~VSgbSheetDoneCommands() noexcept(false)
{
    // mTaken stays false for a list made here, so mHandedIn is needed too: such a list is already
    // registered and not ours to delete.
    if (!mHandedIn || mTaken)
        return;
    std::unique_ptr<VSgbDoneCommands> discarded(mDoneCommands);
    mDoneCommands = nullptr;
    mDocument->GetDatabase().ClearChangeFlags();
    const bool wasImmediate = mDocument->EnableImmediateUpdates(false);
    struct RestoreUpdates
    {
        VSgbDatabaseDocument* document;
        bool immediate;
        ~RestoreUpdates() noexcept(false) { document->EnableImmediateUpdates(immediate); }
    } restore { mDocument, wasImmediate };
    discarded->Undo().ShowDialog(5);
    // Deleted here, before restore goes out of scope and puts the update mode back.
    discarded.reset();
}

VSgbDoneCommands& VSgbSheetDoneCommands::GetDoneCommands()
{
    if (mHandedIn) {
        if (!mTaken) {
            mTaken = true;
            mDoneCommands->RegisterWithManager();
        }
        return *mDoneCommands;
    }
    if (!mDoneCommands) {
        auto list = std::make_unique<VSgbDoneCommands>(*mManager);
        list->RegisterWithManager();
        mDoneCommands = list.release();
    }
    return *mDoneCommands;
}

} // namespace editor
