/*
 * Keeps one table of sheet openers for the whole program and searches it by the run-time class of
 * a view. The table holds at most one entry per class, since installing again replaces the
 * function in place and keeps its position. That position matters when no exact entry exists,
 * because the openers are then tried in order.
 */
#include "editor/viewdata/sheet_openers.h"

#include "editor/commands/command.h"
#include "editor/viewdata/view_data_root.h"

#include <algorithm>
#include <vector>

namespace editor {

namespace {

struct VSgbSheetOpenerEntry
{
    std::type_index viewClass;
    VSgbSheetOpenerFn open;
};

/// In the order of installation.
std::vector<VSgbSheetOpenerEntry>& SheetOpeners()
{
    static std::vector<VSgbSheetOpenerEntry> openers;
    return openers;
}

} // namespace

void SetSheetOpenerFor(std::type_index viewClass, VSgbSheetOpenerFn opener)
{
    auto& openers = SheetOpeners();
    const auto found = std::find_if(openers.begin(), openers.end(),
        [&](const VSgbSheetOpenerEntry& entry) { return entry.viewClass == viewClass; });
    if (!opener) {
        if (found != openers.end())
            openers.erase(found);
        return;
    }
    if (found != openers.end())
        found->open = std::move(opener);
    else
        openers.push_back(VSgbSheetOpenerEntry { viewClass, std::move(opener) });
}

bool OpenSheetFor(VSgbViewDataRoot& view, VSgbDoneCommands* handedIn, bool viewOnly)
{
    // Copies: a sheet may install or remove openers while it is open.
    const std::vector<VSgbSheetOpenerEntry> openers = SheetOpeners();
    // For a polymorphic object typeid gives the most derived class, so an exact entry wins even if
    // a base class was installed earlier.
    const std::type_index own = typeid(view);
    for (const VSgbSheetOpenerEntry& entry : openers)
        if (entry.viewClass == own)
            return entry.open(view, handedIn, viewOnly);
    for (const VSgbSheetOpenerEntry& entry : openers)
        if (entry.open(view, handedIn, viewOnly))
            return true;
    return false;
}

void EditCreatedObject(VSgbViewDataRoot& created, std::unique_ptr<VSgbDoneCommands> creation)
{
    if (!creation)
        return;
    // The reference stays valid after release, which gives up ownership without deleting the list.
    VSgbDoneCommands& handed = *creation;
    if (created.EditNewObject(handed)) {
        creation.release(); // the sheet's now
        return;
    }
    if (creation->Size() > 0)
        creation.release()->RegisterWithManager();
}

} // namespace editor
