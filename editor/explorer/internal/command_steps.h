// Steps the explorer's commands share: a root group of done commands for one undo step, updates held
// back while a command runs, and the dialog of a just-created object.
#pragma once

#include "editor/commands/command.h"
#include "editor/document/sgb_document.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/view_data_root.h"

#include <memory>

namespace editor {

/// A new group bound to the program's command manager.
inline std::unique_ptr<VSgbDoneCommands> NewRootGroup()
{
    return std::make_unique<VSgbDoneCommands>(TheCommandManager());
}

/// The group becomes one undo step when it holds commands; an empty one goes.
inline void FinishRootGroup(std::unique_ptr<VSgbDoneCommands> group)
{
    if (group && group->Size() > 0)
        group.release()->RegisterWithManager();
}

/// The document's view updates are held back while it lives; one merged update follows.
class VSgbDeferredViewUpdates
{
public:
    explicit VSgbDeferredViewUpdates(VSgbDatabaseDocument& document)
        : mDocument(document)
        , mPrevious(document.EnableImmediateUpdates(false))
    {
    }
    ~VSgbDeferredViewUpdates() { mDocument.EnableImmediateUpdates(mPrevious); }
    VSgbDeferredViewUpdates(const VSgbDeferredViewUpdates&) = delete;
    VSgbDeferredViewUpdates& operator=(const VSgbDeferredViewUpdates&) = delete;

private:
    VSgbDatabaseDocument& mDocument;
    bool mPrevious;
};

/// The new object's dialog over the group that made it, which the dialog takes over: its OK makes the
/// group one undo step, its cancel takes the creation back.
inline void EditCreated(VSgbViewDataRoot& created, std::unique_ptr<VSgbDoneCommands> group)
{
    EditCreatedObject(created, group ? std::move(group) : NewRootGroup());
}

} // namespace editor
