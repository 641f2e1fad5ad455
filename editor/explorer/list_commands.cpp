/*
 * Turns command numbers into work on the list's selected rows, or on the list's owner when no row
 * is selected. IsEnabled and Execute both translate the number with ListCommandOf and then branch,
 * mostly into pairs of a Can method that tests and a Do method that acts. The tests read the
 * cached Selection(), while the actions loop over a copy of it, since they may change the rows.
 * Commands that change several objects hold back the document's view updates and collect their
 * done commands in one root group, so that the user gets a single undo step. Operations supplied
 * by the program are reached through ExplorerCommandHooks() and are tested for presence before
 * they are called. The column commands and the reset depend on the clicked column having been set
 * beforehand.
 */
#include "editor/explorer/list_commands.h"

#include "editor/clipboard/clipboard_manager.h"
#include "editor/commands/command.h"
#include "editor/document/sgb_document.h"
#include "editor/explorer/internal/command_steps.h"
#include "editor/explorer/list_pane.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/folder_views.h"
#include "editor/adapters/message_ad.h"
#include "editor/commands/document.h"
#include "editor/data/database.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/adapters/relation_ad.h"
#include "editor/data/data_ad.h"

namespace editor {

// Only a reference to the list is kept, so the list must outlive this object.
VSgbExplListCommands::VSgbExplListCommands(VSgbExplList& list)
    : mList(list)
{
}

// Looks at the number alone, not at the selection: a command routed here can still be disabled by
// IsEnabled.
bool VSgbExplListCommands::Handles(unsigned command) const
{
    const VSgbExplCommand kind = ListCommandOf(command);
    // Commands whose operation the program has not handed over go on to the frame and the document.
    if (kind == VSgbExplCommand::ExportListToCsv)
        return static_cast<bool>(ExplorerCommandHooks().exportListToCsv);
    return kind != VSgbExplCommand::None;
}

// Returns a copy of the cached vector, so a loop over it stays valid when the command it runs
// changes the selection and Selection() rebuilds its cache. The copy protects the vector only; the
// view data it points to is not owned here.
std::vector<VSgbViewDataRoot*> VSgbExplListCommands::SelectedViewData() const
{
    return Selection();
}

const std::vector<VSgbViewDataRoot*>& VSgbExplListCommands::Selection() const
{
    // The stamp tells whether rows or selection changed since the last call. A stamp of 0 never
    // counts as a match, so the rows are then read again at each call.
    const std::uint64_t stamp = mList.Rows().SelectionStamp();
    if (stamp != 0 && stamp == mSelectionStamp)
        return mSelection;
    std::vector<VSgbViewDataRoot*> views;
    // A row outside the list gives null instead of being dropped, so the result has one entry per
    // selected row. With 5 rows and the selection 2 and 5, the result is the view of row 2
    // followed by null. Callers therefore have to test each entry.
    for (int row : mList.Rows().SelectedRows())
        views.push_back(row >= 0 && row < mList.Rows().RowCount() ? mList.Rows().GetViewData(row) : nullptr);
    // Unchanged contents stay where they are: an update holding them may ask again.
    if (views != mSelection)
        mSelection = std::move(views);
    // Stored even when the contents turned out equal, so that the next call with this stamp
    // returns at once.
    mSelectionStamp = stamp;
    return mSelection;
}

VSgbViewDataRoot* VSgbExplListCommands::Target() const
{
    const std::vector<VSgbViewDataRoot*>& selected = Selection();
    // The owner stands in only when nothing is selected. A first selected row without view data
    // gives null, not the owner, so callers must test the result.
    return selected.empty() ? mList.ListOwner() : selected.front();
}

VSgbDatabaseDocument* VSgbExplListCommands::Document() const
{
    // The owner is asked first, so the document is known without a selection. Without an owner the
    // first row that has view data supplies it, and null means that neither could.
    if (VSgbViewDataRoot* owner = mList.ListOwner())
        return &owner->GetDocument();
    for (VSgbViewDataRoot* row : Selection())
        if (row)
            return &row->GetDocument();
    return nullptr;
}

void VSgbExplListCommands::SetRightClickCell(int row, int displayColumn)
{
    mRightClickRow = row;
    mRightClickColumn = displayColumn;
}

// The answer has three states: true, false, and nothing for a command without a rule of its own.
// PasteByKeyboard reads nothing as enabled.
std::optional<bool> VSgbExplListCommands::IsEnabled(unsigned command)
{
    const std::vector<VSgbViewDataRoot*>& selected = Selection();
    VSgbViewDataRoot* target = Target();
    switch (ListCommandOf(command)) {
    // At most one row may be selected. With none, the target is the owner, so the command then
    // edits the object whose list is shown.
    case VSgbExplCommand::Edit:
    case VSgbExplCommand::EditMappedSignal:
        return selected.size() <= 1 && target && target->CanEdit();
    case VSgbExplCommand::EditSignal:
        return selected.size() <= 1 && target && target->CanEditMember();
    case VSgbExplCommand::New:
        return CanNew();
    case VSgbExplCommand::Delete:
    case VSgbExplCommand::DeleteWithSignals:
        return CanDelete();
    case VSgbExplCommand::Copy:
        return CanCopy();
    case VSgbExplCommand::Paste:
        return CanPaste();
    case VSgbExplCommand::InsertLink:
        return CanInsertLink();
    case VSgbExplCommand::Compare:
        return CanCompare();
    case VSgbExplCommand::OpenView:
        return CanOpenView();
    case VSgbExplCommand::ObjectStatus:
        return CanShowStatus();
    case VSgbExplCommand::ResetToDefault:
        return CanResetToDefault();
    case VSgbExplCommand::HideColumn:
        return CanHideColumn();
    case VSgbExplCommand::CustomizeColumns:
        return mList.GetColumnManager() != nullptr && static_cast<bool>(ExplorerCommandHooks().customizeColumns);
    case VSgbExplCommand::MinimumWidth:
    case VSgbExplCommand::OptimalWidth:
    case VSgbExplCommand::MinimumWidthAll:
    case VSgbExplCommand::OptimalWidthAll:
        // The column widths have no rule here; DoColumnWidths makes its own checks for a document
        // and a header column.
        return std::nullopt;
    case VSgbExplCommand::ExportListToCsv:
        return Document() && static_cast<bool>(ExplorerCommandHooks().exportListToCsv);
    case VSgbExplCommand::ExecuteScript:
        return std::nullopt;
    case VSgbExplCommand::PlugIn:
        return CanPlugIn(command);
    case VSgbExplCommand::CommonAttributes:
        return CanEditCommonAttributes();
    case VSgbExplCommand::CommonMultiplexor:
        return CanEditCommonMultiplexor();
    case VSgbExplCommand::Categories:
        return Document() && static_cast<bool>(ExplorerCommandHooks().editCategories);
    case VSgbExplCommand::NewMessageSignal:
        return !selected.empty();
    case VSgbExplCommand::RemoveRxMessage:
        return std::nullopt;
    case VSgbExplCommand::Export:
        return selected.size() == 1;
    case VSgbExplCommand::None:
        return std::nullopt;
    default:
        // The last argument of the hook separates asking from doing: false here only asks whether
        // the command is possible, and Execute passes true to run it. Without a document or a hook
        // the command is disabled.
        if (VSgbDatabaseDocument* document = Document();
            document && IsProgramObjectCommand(ListCommandOf(command)) && ExplorerCommandHooks().objectCommand)
            return selected.size() <= 1 && ExplorerCommandHooks().objectCommand(ListCommandOf(command), target, *document, false);
        // Commands whose dialogs or document operations are not part of the program yet.
        return false;
    }
}

// The named cases run without asking IsEnabled again and rely on the null and state checks in
// their own branch or Do method. Only the default branch repeats the test.
void VSgbExplListCommands::Execute(unsigned command)
{
    VSgbViewDataRoot* target = Target();
    switch (ListCommandOf(command)) {
    case VSgbExplCommand::Edit:
        if (target)
            target->EditProperties();
        break;
    case VSgbExplCommand::EditMappedSignal:
        if (target)
            target->EditMappedSignal();
        break;
    case VSgbExplCommand::EditSignal:
        if (target)
            target->EditMember();
        break;
    case VSgbExplCommand::New:
        DoNew();
        break;
    case VSgbExplCommand::Delete:
        DoDelete(false);
        break;
    case VSgbExplCommand::DeleteWithSignals:
        DoDelete(true);
        break;
    case VSgbExplCommand::Copy:
        DoCopy();
        break;
    case VSgbExplCommand::Paste:
        DoPaste();
        break;
    case VSgbExplCommand::InsertLink:
        DoInsertLink();
        break;
    case VSgbExplCommand::Compare:
        DoCompare();
        break;
    case VSgbExplCommand::OpenView:
        DoOpenView();
        break;
    case VSgbExplCommand::ObjectStatus:
        DoShowStatus();
        break;
    case VSgbExplCommand::ResetToDefault:
        DoResetToDefault();
        break;
    case VSgbExplCommand::HideColumn:
        DoHideColumn();
        break;
    case VSgbExplCommand::CustomizeColumns:
        DoCustomizeColumns();
        break;
    case VSgbExplCommand::MinimumWidth:
    case VSgbExplCommand::OptimalWidth:
    case VSgbExplCommand::MinimumWidthAll:
    case VSgbExplCommand::OptimalWidthAll:
        DoColumnWidths(ListCommandOf(command));
        break;
    case VSgbExplCommand::ExportListToCsv:
        if (VSgbDatabaseDocument* document = Document(); document && ExplorerCommandHooks().exportListToCsv)
            ExplorerCommandHooks().exportListToCsv(*document);
        break;
    case VSgbExplCommand::ExecuteScript:
        if (VSgbDatabaseDocument* document = Document()) {
            // The script receives the name of the first selected row, or an empty string when
            // there is no selection or that row has no view data.
            const std::vector<VSgbViewDataRoot*> selected = SelectedViewData();
            document->ExecuteScript(!selected.empty() && selected.front() ? selected.front()->GetName() : std::string());
        }
        break;
    case VSgbExplCommand::PlugIn:
        DoPlugIn(command);
        break;
    case VSgbExplCommand::NewMessageSignal:
        DoNewMessageSignal();
        break;
    case VSgbExplCommand::RemoveRxMessage:
        DoRemoveRxMessages();
        break;
    case VSgbExplCommand::Export: {
        const std::vector<VSgbViewDataRoot*> selected = SelectedViewData();
        // The first selected row is exported only if this export command belongs to its kind;
        // otherwise the command goes to the list's owner. The assertion below reports both a
        // missing object and an export command that was not carried out.
        VSgbViewDataRoot* object = !selected.empty() && selected.front() && IsExportOf(command, *selected.front())
            ? selected.front()
            : mList.ListOwner();
        if (!object || !RunExportCommand(command, *object))
            AssertFailed("0", "View\\SgbExplList", 2260);
        break;
    }
    case VSgbExplCommand::CommonAttributes:
        if (VSgbDatabaseDocument* document = Document(); document && ExplorerCommandHooks().editCommonAttributes)
            ExplorerCommandHooks().editCommonAttributes(SelectedViewData(), !document->IsReadOnly());
        break;
    case VSgbExplCommand::CommonMultiplexor:
        DoEditCommonMultiplexor();
        break;
    case VSgbExplCommand::Categories:
        DoEditCategories();
        break;
    default:
        // IsEnabled is asked again because it also limits the selection to one row and lets the
        // hook refuse. The comparison with true keeps a result without a value from passing as
        // enabled.
        if (VSgbDatabaseDocument* document = Document();
            document && IsProgramObjectCommand(ListCommandOf(command)) && ExplorerCommandHooks().objectCommand
            && IsEnabled(command) == std::optional<bool>(true))
            ExplorerCommandHooks().objectCommand(ListCommandOf(command), target, *document, true);
        break;
    }
}

VNodeAd* VSgbExplListCommands::ReceivingNode() const
{
    // The callback is optional and may return null. Both cases, and a tree selection of another
    // kind, end in null, which ContextMenu uses to drop the Remove item.
    auto* folder = treeSelection ? dynamic_cast<VSgbViewNodeRxMessages*>(treeSelection()) : nullptr;
    return folder ? &folder->GetNode() : nullptr;
}

// Takes messages away from a node by deleting the receptions of their signals at that node. The
// messages themselves are not deleted.
void VSgbExplListCommands::DoRemoveRxMessages()
{
    VSgbDatabaseDocument* document = Document();
    VNodeAd* node = ReceivingNode();
    if (!document)
        return;
    // The document is tested first and may quietly be absent, whereas a missing node is asserted:
    // the command makes sense only beside a tree that shows a node's received messages.
    SgbAssert(node != nullptr, "p", "View\\SgbExplList", 1890);
    // Declared before the group so that it is destroyed after it. The held-back updates are
    // released only when the undo step has been registered.
    VSgbDeferredViewUpdates deferred(*document);
    std::unique_ptr<VSgbDoneCommands> group = NewRootGroup();
    for (VSgbViewDataRoot* row : SelectedViewData()) {
        auto* message = dynamic_cast<VSgbViewMessage*>(row);
        if (!message) {
            Beep();
            continue;
        }
        // The matching receptions are gathered before any is deleted, so the database's list is
        // not walked while deletions run. If the node receives three signals of this message,
        // three receptions are collected and all three deletions go into the same group.
        std::vector<VNodeRxSignalAd*> receptions;
        for (VNodeRxSignalAd* reception : document->GetDatabase().GetNodeRxSignalList())
            if (&reception->GetNodeAd() == node && &reception->GetMessageSignalAd().GetMessageAd() == &message->GetData())
                receptions.push_back(reception);
        for (VNodeRxSignalAd* reception : receptions)
            document->DeleteDataAd(*reception, group.get()).ShowDialog(5);
        // The deletions above concern receptions, so the views are told separately about the
        // message, which is the object this row shows.
        document->UpdateAllViews(VSgbUpdateHint(VSgbUpdateHint::Deleted, message->GetData(), document->GetDatabase()));
    }
    FinishRootGroup(std::move(group));
}

void VSgbExplListCommands::DoNewMessageSignal()
{
    // Only the first selected row counts; further rows are ignored, and a first row of any other
    // kind than the two below does nothing.
    const std::vector<VSgbViewDataRoot*> selected = SelectedViewData();
    if (selected.empty() || !selected.front())
        return;
    if (auto* message = dynamic_cast<VSgbViewMessage*>(selected.front())) {
        message->CreateNewMessageSignal().ShowDialog(5);
    } else if (auto* sent = dynamic_cast<VSgbViewNodeTxMsg*>(selected.front())) {
        // A sent-message row stands for the sending relation, not for the message. A temporary
        // message view on the stack gives access to the same creation call that a message row
        // uses, and it need not live beyond this block.
        VSgbViewMessage view(sent->GetData().GetMessageAd(), sent->GetDocument(), 30);
        view.CreateNewMessageSignal().ShowDialog(5);
    }
}

bool VSgbExplListCommands::CanEditCommonAttributes()
{
    VSgbDatabaseDocument* document = Document();
    const std::vector<VSgbViewDataRoot*>& selected = Selection();
    // Common attributes need at least two rows to have anything in common, so a single row is
    // refused.
    if (!document || document->IsReadOnly() || selected.size() < 2 || !ExplorerCommandHooks().editCommonAttributes)
        return false;
    // The first row is also compared with itself. That pass returns false if it is null, before
    // selected.front() is dereferenced, so the null test has to stay ahead of the type comparison.
    for (VSgbViewDataRoot* row : selected)
        if (!row || row->GetData().GetObjectType() != selected.front()->GetData().GetObjectType())
            return false;
    return true;
}

// Rows of other kinds and rows without view data are left out, so the result can be shorter than
// the selection, or empty.
std::vector<VMessageSignalAd*> VSgbExplListCommands::SelectedMessageSignals() const
{
    std::vector<VMessageSignalAd*> signals;
    for (VSgbViewDataRoot* row : SelectedViewData())
        if (auto* signal = dynamic_cast<VSgbViewMessageSignal*>(row))
            signals.push_back(&signal->GetData());
    return signals;
}

bool VSgbExplListCommands::CanEditCommonMultiplexor()
{
    VSgbDatabaseDocument* document = Document();
    if (!document || document->IsReadOnly() || !ExplorerCommandHooks().editCommonMultiplexor)
        return false;
    if (Selection().size() < 2)
        return false;
    const bool extended = document->GetDatabase().HasExtendedMultiplexing();
    // Extended multiplexing settles the answer as true, whatever the provider can save. Without
    // it, a provider that cannot save gives false, and one that can save goes on to the check of
    // each signal.
    if (!document->ProviderCanSave() || extended)
        return extended;
    // Standard multiplexing: a multiplexor cannot take a common multiplexor of its own.
    for (VMessageSignalAd* signal : SelectedMessageSignals())
        if (signal->IsMultiplexor())
            return false;
    return true;
}

void VSgbExplListCommands::DoEditCommonMultiplexor()
{
    VSgbDatabaseDocument* document = Document();
    const std::vector<VMessageSignalAd*> signals = SelectedMessageSignals();
    if (!document || signals.empty() || !ExplorerCommandHooks().editCommonMultiplexor)
        return;
    VSgbDatabase& database = document->GetDatabase();
    // With extended multiplexing the extensions are linked before the editor opens, so that the
    // hook works on the linked data.
    if (database.HasExtendedMultiplexing())
        database.LinkMultiplexExtensions();
    // The message handed over is that of the first selected signal, while the signals are passed
    // in selection order.
    ExplorerCommandHooks().editCommonMultiplexor(*document, signals.front()->GetMessageAd(), signals);
}

void VSgbExplListCommands::DoEditCategories()
{
    VSgbDatabaseDocument* document = Document();
    if (!document || !ExplorerCommandHooks().editCategories)
        return;
    // Lives until the method returns, so the refill of the list also happens while the document's
    // updates are held back. The refill is skipped when the hook returns false.
    VSgbDeferredViewUpdates deferred(*document);
    if (ExplorerCommandHooks().editCategories(*document))
        if (VSgbViewDataRoot* owner = mList.ListOwner())
            owner->FillListView(mList, nullptr);
}

bool VSgbExplListCommands::CanNew()
{
    VSgbViewDataRoot* owner = mList.ListOwner();
    const std::vector<VSgbViewDataRoot*>& selected = Selection();
    VSgbViewDataRoot* first = selected.empty() ? nullptr : selected.front();
    if (dynamic_cast<VSgbViewEnvVars*>(owner) || dynamic_cast<VSgbViewEnvVar*>(first))
        return false;
    // A selected row decides whether this is about attribute definitions; the owner is asked only
    // when there is no such row. In an empty definitions list it is therefore the owner that makes
    // the editing permission necessary.
    const bool definitions = dynamic_cast<VSgbViewAttrDef*>(first) || (!first && dynamic_cast<VSgbViewAttrDefs*>(owner));
    if (definitions && !AttributeEditingAllowed())
        return false;
    // The row comes before the owner, in the same order in which DoNew tries them.
    if (first && first->IsCreatable())
        return true;
    return owner && owner->IsChildCreatable();
}

// Tries to create an object of the selected row's kind first and falls back to a child of the
// owner. If neither yields an object, the group is destroyed unregistered and no undo step
// appears.
void VSgbExplListCommands::DoNew()
{
    const std::vector<VSgbViewDataRoot*> selected = SelectedViewData();
    VSgbViewDataRoot* owner = mList.ListOwner();
    if (!selected.empty() && !selected.front()) {
        Beep();
        return;
    }
    std::unique_ptr<VSgbDoneCommands> group;
    std::unique_ptr<VSgbViewDataRoot> created;
    if (!selected.empty() && selected.front()->IsCreatable()) {
        group = NewRootGroup();
        VValidationResultSet result;
        created = selected.front()->CreateNew(result, group.get());
        result.ShowDialog(5);
    }
    // Reached without a creatable row, or when the row's CreateNew returned nothing. The fresh
    // group replaces the one from the first attempt, so commands of a failed attempt do not end up
    // in the undo step of the second.
    if (!created && owner && owner->IsChildCreatable()) {
        group = NewRootGroup();
        VValidationResultSet result;
        created = owner->CreateChild(result, group.get());
        result.ShowDialog(5);
    }
    // Ownership of the group passes to the dialog, so this method must not register it with
    // FinishRootGroup as the other commands do.
    if (created)
        EditCreated(*created, std::move(group));
}

bool VSgbExplListCommands::CanDelete()
{
    VSgbDatabaseDocument* document = Document();
    const std::vector<VSgbViewDataRoot*>& selected = Selection();
    if (!document || document->IsReadOnly() || selected.empty())
        return false;
    const bool providerCanSave = document->ProviderCanSave();
    // A row without view data does not block the command here; DoDelete beeps for it and goes on
    // with the others.
    for (VSgbViewDataRoot* row : selected)
        if (row && !row->CanDelete(providerCanSave))
            return false;
    if (dynamic_cast<VSgbViewAttrDef*>(selected.back()) && !AttributeEditingAllowed())
        return false;
    return true;
}

void VSgbExplListCommands::DoDelete(bool withSignals)
{
    VSgbDatabaseDocument* document = Document();
    if (!document)
        return;
    VSgbDeferredViewUpdates deferred(*document);
    std::unique_ptr<VSgbDoneCommands> group = NewRootGroup();
    // Works on a copy because each deletion may change the list's rows. All deletions share one
    // group, so one undo brings back the whole selection, and a row without view data adds nothing
    // to it.
    for (VSgbViewDataRoot* row : SelectedViewData()) {
        if (!row) {
            Beep();
            continue;
        }
        // Rows have no delete of their own with their signals: the plain delete takes them.
        (void)withSignals;
        row->Delete(group.get()).ShowDialog(5);
    }
    FinishRootGroup(std::move(group));
}

bool VSgbExplListCommands::CanCopy()
{
    const std::vector<VSgbViewDataRoot*>& selected = Selection();
    VSgbViewDataRoot* owner = mList.ListOwner();
    if (selected.empty() || dynamic_cast<VSgbViewEnvVars*>(owner))
        return false;
    if (dynamic_cast<VSgbViewAttrDefs*>(owner) && !AttributeEditingAllowed())
        return false;
    // Unlike in CanDelete, a single row without view data disables the command, which keeps null
    // out of the clipboard's copy list.
    for (VSgbViewDataRoot* row : selected)
        if (!row || !row->CanCopy())
            return false;
    return true;
}

void VSgbExplListCommands::DoCopy()
{
    VSgbClipboardManager& clipboard = TheClipboardManager();
    // The old copy list is emptied before the selection is tested. With nothing selected it stays
    // empty, and Copy is not called.
    clipboard.ClearCopyList();
    const std::vector<VSgbViewDataRoot*> selected = SelectedViewData();
    if (selected.empty())
        return;
    for (VSgbViewDataRoot* row : selected)
        clipboard.CopyList().AddObject(row);
    clipboard.Copy();
}

bool VSgbExplListCommands::CanPaste()
{
    VSgbViewDataRoot* owner = mList.ListOwner();
    if (!owner || !TheClipboardManager().CanPaste(owner))
        return false;
    // The owner receives the paste, so the permission matters only when the owner is the list of
    // attribute definitions.
    return !dynamic_cast<VSgbViewAttrDefs*>(owner) || AttributeEditingAllowed();
}

// The selection plays no part: the objects go into the list's owner even when rows are selected.
// Linking into the rows themselves is the task of DoInsertLink.
void VSgbExplListCommands::DoPaste()
{
    VSgbViewDataRoot* owner = mList.ListOwner();
    if (!owner) {
        Beep();
        return;
    }
    VSgbDeferredViewUpdates deferred(owner->GetDocument());
    TheClipboardManager().PasteInsert(owner).ShowDialog(5);
}

bool VSgbExplListCommands::CanInsertLink()
{
    const std::vector<VSgbViewDataRoot*>& selected = Selection();
    VSgbClipboardManager& clipboard = TheClipboardManager();
    // Without a selection the owner is the one to take the link; with a selection every row must
    // accept it, and the owner is not asked.
    if (selected.empty())
        return clipboard.CanPasteLink(mList.ListOwner());
    for (VSgbViewDataRoot* row : selected)
        if (!clipboard.CanPasteLink(row))
            return false;
    return true;
}

void VSgbExplListCommands::DoInsertLink()
{
    VSgbDatabaseDocument* document = Document();
    if (!document)
        return;
    VSgbDeferredViewUpdates deferred(*document);
    VSgbClipboardManager& clipboard = TheClipboardManager();
    const std::vector<VSgbViewDataRoot*> selected = SelectedViewData();
    VValidationResultSet merged;
    if (selected.empty()) {
        if (VSgbViewDataRoot* owner = mList.ListOwner())
            merged.Append(clipboard.Paste(owner));
    } else {
        for (VSgbViewDataRoot* row : selected) {
            if (!row) {
                Beep();
                continue;
            }
            // The results are gathered for one dialog at the end, and the loop stops as soon as
            // the merged result has a type other than 0. If the second of three rows causes that,
            // the third is not tried, and nothing here takes back what the first received.
            merged.Append(clipboard.Paste(row));
            if (merged.Type() != 0)
                break;
        }
    }
    merged.ShowDialog(5);
}

bool VSgbExplListCommands::PasteByKeyboard()
{
    // The order matters: the second command is tried only if the first is not routed or not
    // enabled. The first that qualifies is executed and ends the search, so one key press never
    // pastes twice.
    for (const unsigned command : { 57637u, 32808u })
        if (Handles(command) && IsEnabled(command).value_or(true)) {
            Execute(command);
            return true;
        }
    VSgbViewDataRoot* owner = mList.ListOwner();
    VSgbClipboardManager& clipboard = TheClipboardManager();
    // This last resort is for selected rows that refuse the link while their owner accepts it.
    // With an empty selection CanInsertLink has already asked the owner, so a second attempt would
    // be pointless.
    if (!Handles(32808) || Selection().empty() || !owner || !clipboard.CanPasteLink(owner))
        return false;
    VSgbDeferredViewUpdates deferred(owner->GetDocument());
    clipboard.Paste(owner).ShowDialog(5);
    return true;
}

bool VSgbExplListCommands::CanCompare()
{
    const std::vector<VSgbViewDataRoot*>& selected = Selection();
    // The size test comes first and protects the two index accesses. The first selected row is
    // asked about the second, the same direction in which DoCompare creates the difference data.
    return selected.size() == 2 && selected[0] && selected[1] && selected[0]->CanCompare(*selected[1])
        && static_cast<bool>(ExplorerCommandHooks().openDifference);
}

void VSgbExplListCommands::DoCompare()
{
    const std::vector<VSgbViewDataRoot*> selected = SelectedViewData();
    VSgbDatabaseDocument* document = Document();
    if (selected.size() < 2 || !selected[0] || !selected[1] || !document) {
        Beep();
        return;
    }
    std::unique_ptr<VSgbDiffData> data = selected[0]->CreateDiffData(*selected[1]);
    if (!data) {
        Beep();
        return;
    }
    std::vector<std::unique_ptr<VSgbViewDataRoot>> clones;
    std::string names;
    for (VSgbViewDataRoot* row : selected) {
        if (!row)
            continue;
        // A row that cannot be cloned is missing from the clones but still appears in the names.
        if (std::unique_ptr<VSgbViewDataRoot> clone = row->Clone())
            clones.push_back(std::move(clone));
        if (!names.empty())
            names += ", ";
        names += row->GetName();
    }
    const std::string caption = VResString(33409).Arg(names).str();
    // Two signals A and B whose type name is "Signal" give the title "A, B(Signal)", with the type
    // taken from the first row.
    const std::string title = names + "(" + selected[0]->GetObjectTypeName() + ")";
    const auto& open = ExplorerCommandHooks().openDifference;
    // The moves happen only if the hook exists, because the test for it comes first. The call
    // hands over ownership of the difference data and the clones, so neither may be used
    // afterwards.
    if (!open || !open(*document, caption, title, std::move(data), std::move(clones)))
        Beep();
}

bool VSgbExplListCommands::CanOpenView()
{
    const std::vector<VSgbViewDataRoot*>& selected = Selection();
    if (selected.empty())
        return false;
    for (VSgbViewDataRoot* row : selected)
        if (!row || !row->CanOpenView())
            return false;
    return true;
}

void VSgbExplListCommands::DoOpenView()
{
    // Each row is treated on its own: one that cannot be opened beeps, and the rows after it are
    // still tried.
    for (VSgbViewDataRoot* row : SelectedViewData())
        if (!row || !row->CanOpenView() || !row->OpenView())
            Beep();
}

bool VSgbExplListCommands::CanShowStatus()
{
    // Works with row numbers instead of view data because the status icon is looked up by row; an
    // icon of 0 means there is no status to show.
    const std::vector<int> rows = mList.Rows().SelectedRows();
    return rows.size() == 1 && mList.GetStatusIcon(rows.front()) != 0;
}

void VSgbExplListCommands::DoShowStatus()
{
    const std::vector<VSgbViewDataRoot*> selected = SelectedViewData();
    if (selected.size() != 1 || !selected.front())
        return;
    ShowObjectStatusOf(*selected.front());
}

int VSgbExplListCommands::ResetAttributeIndex(VSgbViewDataRoot& row) const
{
    // The click gives a display position, which has to be translated into a column id before it
    // can be compared with the row's column counts.
    const int column = mList.ColumnIdOf(mRightClickColumn);
    if (column < 0)
        return -1;
    // Column ids run through the property columns, then the plug-in columns, then the attributes.
    // With 5 property and 2 plug-in columns, id 9 gives attribute index 2, while id 4 gives -3,
    // which callers take as no attribute.
    return column - row.GetPropertyColumnCount() - row.GetPlugInColumnCount();
}

// One row that may not be modified blocks the command for the whole selection. Otherwise it is
// enough that one row holds an explicit value in the clicked column; rows without such an
// attribute are passed over.
bool VSgbExplListCommands::CanResetToDefault()
{
    const std::vector<VSgbViewDataRoot*>& selected = Selection();
    if (mRightClickRow < 0 || mRightClickColumn < 0 || selected.empty())
        return false;
    const int column = mList.ColumnIdOf(mRightClickColumn);
    bool explicitValue = false;
    for (VSgbViewDataRoot* row : selected) {
        if (!row)
            continue;
        if (row->CheckModifiable(column).Type() != 0)
            return false;
        const int index = ResetAttributeIndex(*row);
        if (index < 0)
            continue;
        const VSgbAttribute* attribute = row->GetAttribute(static_cast<unsigned>(index));
        if (attribute && attribute->GetAttrValAd())
            explicitValue = true;
    }
    return explicitValue;
}

void VSgbExplListCommands::DoResetToDefault()
{
    VSgbDatabaseDocument* document = Document();
    if (!document)
        return;
    VSgbDeferredViewUpdates deferred(*document);
    std::unique_ptr<VSgbDoneCommands> group = NewRootGroup();
    for (VSgbViewDataRoot* row : SelectedViewData()) {
        if (!row)
            continue;
        const int index = ResetAttributeIndex(*row);
        if (index < 0)
            continue;
        VSgbAttribute* attribute = row->GetAttribute(static_cast<unsigned>(index));
        // Resetting means deleting the stored value. Rows that have none are skipped, and if that
        // applies to all of them the group stays empty and leaves no undo step.
        if (attribute && attribute->GetAttrValAd() && attribute->GetAttrDefAd())
            row->DeleteAttributeValue(*attribute->GetAttrDefAd(), group.get());
    }
    FinishRootGroup(std::move(group));
}

bool VSgbExplListCommands::CanHideColumn() const
{
    // The comparison excludes both -1, for no header menu, and display column 0, so the first
    // column cannot be hidden.
    return mHeaderMenuColumn > 0 && mList.GetColumnManager() != nullptr;
}

void VSgbExplListCommands::DoHideColumn()
{
    VSgbColumnManager* manager = mList.GetColumnManager();
    VSgbViewDataRoot* owner = mList.ListOwner();
    if (!manager || mHeaderMenuColumn <= 0)
        return;
    // The manager works with column ids, so the display position from the header menu is
    // translated first; a negative id means there is nothing to hide.
    const int column = mList.ColumnIdOf(mHeaderMenuColumn);
    if (column < 0)
        return;
    manager->HideColumn(column, false);
    // The list shows the manager's columns again; the order stays with the manager.
    if (owner)
        owner->FillListView(mList, nullptr);
}

void VSgbExplListCommands::DoCustomizeColumns()
{
    VSgbColumnManager* manager = mList.GetColumnManager();
    VSgbViewDataRoot* owner = mList.ListOwner();
    if (!manager || !owner || !ExplorerCommandHooks().customizeColumns)
        return;
    VSgbColumnTitles titles;
    owner->GetAllColumnTitles(titles);
    // The list is filled again only if the hook reports a change, so a cancelled dialog leaves the
    // rows and the selection as they are.
    if (ExplorerCommandHooks().customizeColumns(*manager, titles))
        owner->FillListView(mList, nullptr);
}

void VSgbExplListCommands::DoColumnWidths(VSgbExplCommand kind)
{
    VSgbDatabaseDocument* document = Document();
    if (!document)
        return;
    VSgbDeferredViewUpdates deferred(*document);
    const bool optimal = kind == VSgbExplCommand::OptimalWidth || kind == VSgbExplCommand::OptimalWidthAll;
    // One helper serves both the single column and the loop over all columns, so the two widths
    // are chosen in a single place.
    const auto size = [this, optimal](int column) {
        if (optimal)
            mList.SetOptimalColumnWidth(column);
        else
            mList.Rows().SetColumnWidthAt(column, -1);
    };
    if (kind == VSgbExplCommand::MinimumWidth || kind == VSgbExplCommand::OptimalWidth) {
        // Without a header column there is nothing to size, and the return also skips saving. The
        // held-back updates are still released, by the destructor.
        if (mHeaderMenuColumn < 0)
            return;
        size(mHeaderMenuColumn);
    } else {
        // Drawing is off while the columns change one after another. A return added between the
        // two SetRedraw calls would leave the list without drawing.
        mList.Rows().SetRedraw(false);
        for (int column = 0; column < mList.Rows().ColumnCount(); ++column)
            size(column);
        mList.Rows().SetRedraw(true);
    }
    mList.SaveColumnWidths();
}

bool VSgbExplListCommands::CanPlugIn(unsigned command)
{
    const std::vector<VSgbViewDataRoot*>& selected = Selection();
    VSgbDatabaseDocument* document = Document();
    if (selected.empty() || !document || !ExplorerCommandHooks().updatePlugIn)
        return false;
    // Whether the plug-in command is enabled is left to the hook, which is told apart one selected
    // row from several by its first argument.
    return ExplorerCommandHooks().updatePlugIn(selected.size() == 1 ? -2 : 1, command, *document);
}

void VSgbExplListCommands::DoPlugIn(unsigned command)
{
    const std::vector<VSgbViewDataRoot*> selected = SelectedViewData();
    VSgbDatabaseDocument* document = Document();
    if (selected.empty() || !document || !ExplorerCommandHooks().executePlugIn)
        return;
    // The plug-in receives the data objects, not the views. Rows without view data are dropped, so
    // there may be fewer objects than selected rows.
    std::vector<VDataAdRoot*> objects;
    for (VSgbViewDataRoot* row : selected)
        if (row)
            objects.push_back(&row->GetData());
    ExplorerCommandHooks().executePlugIn(command, objects, *document);
}

// The menu is loaded for the target, trimmed for the database and the provider, and only then
// extended. Without a target, or without a menu for its id, nothing is returned.
std::optional<VSgbMenu> VSgbExplListCommands::ContextMenu()
{
    VSgbViewDataRoot* object = Target();
    if (!object)
        return std::nullopt;
    const int resourceId = object->GetListMenuId();
    std::optional<VSgbMenu> menu = LoadContextMenu(resourceId);
    if (!menu)
        return std::nullopt;
    VSgbDatabaseDocument& document = object->GetDocument();
    TrimCommonContextItems(*menu, document.GetDatabase().HasGatewaySignalTable());
    if (document.ProviderCanSave())
        TrimProviderContextItems(*menu, resourceId, false);
    // This menu loses two more items and gets no separator before the appended ones; the other
    // menus get the separator.
    if (resourceId == 130) {
        RemoveContextItems(*menu, 32859);
        RemoveContextItems(*menu, 33400);
        // Remove takes received messages from the node whose received messages the tree shows.
        if (!ReceivingNode())
            RemoveContextItems(*menu, 34273);
    } else {
        menu->AppendSeparator();
    }
    menu->AppendItem(33661, VResString(33662).str());
    menu->AppendItem(33585, VResString(33586).str());
    // The common multiplexor where the database's multiplexing allows editing it here.
    if (dynamic_cast<VSgbViewMessageSignal*>(object)
        && (document.ProviderCanSave() || document.GetDatabase().HasExtendedMultiplexing()))
        menu->AppendItem(34383, VResString(34384).str());
    // Called last, so that the plug-ins receive the finished menu and can add their items for the
    // target's object type.
    if (ExplorerCommandHooks().addPlugInItems)
        ExplorerCommandHooks().addPlugInItems(object->GetData().GetObjectType(), *menu);
    return menu;
}

} // namespace editor
