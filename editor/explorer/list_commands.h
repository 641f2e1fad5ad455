// The object commands of the explorer list: what each command number does to the selected rows (or,
// without a selection, to the list owner), when it is enabled, the object context menu trimmed for
// the object and the database, and the header menu's column commands.
#pragma once

#include "editor/explorer/explorer_commands.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace editor {

class VNodeAd;
class VSgbExplList;

class VSgbExplListCommands
{
public:
    explicit VSgbExplListCommands(VSgbExplList& list);

    /// Whether the list routes the command number.
    bool Handles(unsigned command) const;
    /// The command's update: enabled or not; nothing for a command without an update rule (enabled
    /// whenever the list routes it).
    std::optional<bool> IsEnabled(unsigned command);
    void Execute(unsigned command);

    /// Ctrl+V: Paste, else Insert Link, where enabled; when the selected rows take no link, the
    /// copied objects go into the list's owner as with no row selected (signals into the message
    /// whose signals are listed). False when nothing could take them.
    bool PasteByKeyboard();

    /// The object context menu of the first selected row, else of the owner; nothing when neither
    /// names a menu.
    std::optional<VSgbMenu> ContextMenu();

    /// The cell of the last right click (row, display column); -1 for none.
    void SetRightClickCell(int row, int displayColumn);
    /// The column of the header menu (display column), -1 for none.
    void SetHeaderMenuColumn(int displayColumn) { mHeaderMenuColumn = displayColumn; }
    int GetHeaderMenuColumn() const { return mHeaderMenuColumn; }

    /// The explorer tree's selection, when the list sits beside one (Remove of received messages).
    std::function<VSgbViewDataRoot*()> treeSelection;

    /// The selected rows' view data in list order (rows without view data give null).
    std::vector<VSgbViewDataRoot*> SelectedViewData() const;
    /// The same, kept until the rows or the selection change: for the commands' updates, which
    /// change nothing while they hold it.
    const std::vector<VSgbViewDataRoot*>& Selection() const;
    /// The first selected row's view data, else the owner.
    VSgbViewDataRoot* Target() const;
    VSgbDatabaseDocument* Document() const;

private:
    bool CanNew();
    void DoNew();
    bool CanDelete();
    void DoDelete(bool withSignals);
    bool CanCopy();
    void DoCopy();
    bool CanPaste();
    void DoPaste();
    bool CanInsertLink();
    void DoInsertLink();
    bool CanCompare();
    void DoCompare();
    bool CanOpenView();
    void DoOpenView();
    bool CanShowStatus();
    void DoShowStatus();
    /// The attribute index of the right-clicked column for a row; negative for none.
    int ResetAttributeIndex(VSgbViewDataRoot& row) const;
    bool CanResetToDefault();
    void DoResetToDefault();
    bool CanHideColumn() const;
    void DoHideColumn();
    void DoCustomizeColumns();
    void DoColumnWidths(VSgbExplCommand kind);
    bool CanEditCommonAttributes();
    std::vector<VMessageSignalAd*> SelectedMessageSignals() const;
    bool CanEditCommonMultiplexor();
    void DoEditCommonMultiplexor();
    void DoEditCategories();
    void DoNewMessageSignal();
    /// The node whose received messages the tree shows, or null.
    VNodeAd* ReceivingNode() const;
    void DoRemoveRxMessages();
    bool CanPlugIn(unsigned command);
    void DoPlugIn(unsigned command);

    VSgbExplList& mList;
    int mRightClickRow = -1;
    int mRightClickColumn = -1;
    int mHeaderMenuColumn = -1;
    mutable std::vector<VSgbViewDataRoot*> mSelection;
    mutable std::uint64_t mSelectionStamp = 0;
};

} // namespace editor
