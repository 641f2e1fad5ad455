// The commands of one object sheet: every change the sheet's apply step makes goes into one list of
// done commands, registered once as one undo step. A list handed in by the sheet's owner (the creation
// of the object being edited) is undone when the sheet closes without taking it.
#pragma once

namespace editor {

class VSgbCommandManager;
class VSgbDatabaseDocument;
class VSgbDoneCommands;

class VSgbSheetDoneCommands
{
public:
    /// handedIn: the creation commands of the edited object, owned by this object until taken; may be
    /// null. The manager is the program's one manager unless another is given.
    VSgbSheetDoneCommands(VSgbDatabaseDocument& document, VSgbDoneCommands* handedIn);
    VSgbSheetDoneCommands(
        VSgbDatabaseDocument& document, VSgbDoneCommands* handedIn, VSgbCommandManager& manager);
    VSgbSheetDoneCommands(const VSgbSheetDoneCommands&) = delete;
    VSgbSheetDoneCommands& operator=(const VSgbSheetDoneCommands&) = delete;
    /// A handed-in list that was never taken is undone (its result shown at threshold 5, the views
    /// updated once) and deleted. Otherwise nothing happens.
    ~VSgbSheetDoneCommands() noexcept(false);

    /// The list the apply step adds its commands to: the handed-in one, else a new empty one; the
    /// first call registers it with the command manager, which owns it from then on.
    VSgbDoneCommands& GetDoneCommands();
    /// A handed-in list not yet taken: the apply step treats it like a modified page.
    bool HasPendingCommands() const { return mHandedIn && !mTaken; }

private:
    VSgbDoneCommands* mDoneCommands;
    bool mHandedIn;
    bool mTaken = false;
    VSgbDatabaseDocument* mDocument;
    VSgbCommandManager* mManager;
};

} // namespace editor
