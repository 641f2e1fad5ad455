/*
 * Turns command numbers from the explorer tree into operations on the object behind the selected
 * item. TreeCommandOf first maps a number to a command kind; Execute then puts that command
 * through IsEnabled before it acts, except for plug-in commands. The selection is read afresh from
 * the tree on every call, so nothing is remembered between an enable check and the run. Commands
 * that create something share one path: open a root group, create the object within it, show the
 * validation result, then pass object and group to EditCreated. Operations supplied by the rest of
 * the program are reached through ExplorerCommandHooks and are tested for presence before use.
 */
#include "editor/explorer/tree_commands.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/clipboard/clipboard_manager.h"
#include "editor/data/database.h"
#include "editor/explorer/internal/command_steps.h"
#include "editor/explorer/tree_pane.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/signal_group_views.h"
#include "editor/viewdata/view_factory.h"
#include "editor/shell/assertion.h"
#include "platform/ui/ui.h"

namespace editor {

int CountMultiplexorGroups(VSgbDatabase& database, const VDataAdRoot& message)
{
    // Groups are matched to the message by address, not by name or value, so the caller must pass
    // the very object that the database's groups refer to. An equal copy would count 0.
    int count = 0;
    for (VMessageSignalGroupAd* group : database.GetMessageSignalGroupList())
        if (&group->GetMessageAd() == &message && group->IsMultiplexorGroup())
            ++count;
    return count;
}

// Only a reference is kept, so the tree must outlive this object.
VSgbExplTreeCommands::VSgbExplTreeCommands(VSgbExplTree& tree)
    : mTree(tree)
{
}

bool VSgbExplTreeCommands::Handles(unsigned command) const
{
    const VSgbExplCommand kind = TreeCommandOf(command);
    // Commands whose operation the program has not handed over go on to the frame and the document.
    if (kind == VSgbExplCommand::ExportListToCsv)
        return static_cast<bool>(ExplorerCommandHooks().exportListToCsv);
    return kind != VSgbExplCommand::None;
}

bool VSgbExplTreeCommands::ProviderCanSave() const
{
    return mTree.GetDocument().ProviderCanSave();
}

bool VSgbExplTreeCommands::IsEnvironmentVariables(VSgbViewDataRoot* selection) const
{
    // True for either of the two view classes; a null selection gives false, because dynamic_cast
    // of null yields null.
    return dynamic_cast<VSgbViewEnvVars*>(selection) || dynamic_cast<VSgbViewEnvVar*>(selection);
}

// Three answers are possible: true, false, or nullopt, which Execute does not take as disabled.
// The selection may be null here, so each case that uses it tests it first, directly or through a
// dynamic_cast that yields null.
std::optional<bool> VSgbExplTreeCommands::IsEnabled(unsigned command)
{
    VSgbViewDataRoot* selection = mTree.GetSelectedViewData();
    VSgbClipboardManager& clipboard = TheClipboardManager();
    const bool providerCanSave = ProviderCanSave();
    VSgbDatabase& database = mTree.GetDatabase();
    switch (TreeCommandOf(command)) {
    case VSgbExplCommand::New:
        // One of the two ways to create is enough here; DoNew later decides which of them is used.
        return selection && !IsEnvironmentVariables(selection)
            && (selection->CanCreateChild(providerCanSave) || selection->CanCreateNew(providerCanSave));
    case VSgbExplCommand::Edit:
    case VSgbExplCommand::EditMappedSignal:
        return selection && selection->CanEdit();
    case VSgbExplCommand::EditSignal:
        return selection && selection->CanEditMember();
    case VSgbExplCommand::Delete:
    case VSgbExplCommand::DeleteWithSignals:
        return selection && selection->CanDelete(providerCanSave);
    case VSgbExplCommand::Copy:
        // Both forms of CanCopy must agree, the one that considers the provider and the one that
        // does not.
        return selection && !IsEnvironmentVariables(selection) && selection->CanCopy(providerCanSave) && selection->CanCopy();
    case VSgbExplCommand::Paste:
        // The parent counts as a target too, matching the fallback in DoPaste: with a signal
        // selected that takes no paste itself, the command stays enabled if its parent does.
        return selection && (clipboard.CanPaste(selection) || clipboard.CanPaste(mTree.GetSelectedParentViewData()));
    case VSgbExplCommand::InsertLink:
        return selection && clipboard.CanPasteLink(selection);
    case VSgbExplCommand::OpenView:
        return selection && selection->CanOpenView();
    case VSgbExplCommand::ObjectStatus:
        // Index 0 means there is no status to show, so the command is disabled.
        return selection && selection->GetStatusIconIndex(nullptr) != 0;
    case VSgbExplCommand::NewSignalGroup:
        return database.HasGroupTable() && dynamic_cast<VSgbViewMessage*>(selection) && selection->CanEdit();
    case VSgbExplCommand::NewMultiplexorGroup:
        // Multiplexor groups need more than a plain signal group does: the provider must not be
        // able to save and the database must not have extended multiplexing.
        return database.HasGroupTable() && !providerCanSave && !database.HasExtendedMultiplexing()
            && dynamic_cast<VSgbViewMessage*>(selection) && selection->CanEdit();
    case VSgbExplCommand::NewMultiplexedGroup: {
        auto* group = dynamic_cast<VSgbViewMessageSignalGroup*>(selection);
        // A non-null group proves that the selection is non-null as well, which is why
        // selection->CanEdit() can follow without its own test.
        return database.HasGroupTable() && !providerCanSave && !database.HasExtendedMultiplexing() && group
            && group->GetData().IsMultiplexorGroup() && selection->CanEdit();
    }
    case VSgbExplCommand::ExecuteScript:
    case VSgbExplCommand::Export:
        // These two have no enable rule. They reach Execute even without a selection, so their
        // branches there handle null themselves.
        return std::nullopt;
    case VSgbExplCommand::ExportListToCsv:
        // Execute calls this hook without testing it again and relies on a false from here to stop
        // it first.
        return static_cast<bool>(ExplorerCommandHooks().exportListToCsv);
    case VSgbExplCommand::PlugIn:
        if (!ExplorerCommandHooks().updatePlugIn)
            return false;
        return ExplorerCommandHooks().updatePlugIn(-2, command, mTree.GetDocument());
    case VSgbExplCommand::None:
        return std::nullopt;
    default:
        // The last argument tells the hook whether to ask or to act: false here, true in Execute.
        if (IsProgramObjectCommand(TreeCommandOf(command)) && ExplorerCommandHooks().objectCommand)
            return ExplorerCommandHooks().objectCommand(TreeCommandOf(command), selection, mTree.GetDocument(), false);
        // Dialogs and document operations that are not part of the program yet.
        return false;
    }
}

void VSgbExplTreeCommands::Execute(unsigned command)
{
    const VSgbExplCommand kind = TreeCommandOf(command);
    // Only an explicit false stops the command. An empty optional does not compare equal to false,
    // so ExecuteScript and Export continue. Plug-in commands skip the query, and DoPlugIn makes
    // its own check.
    if (kind != VSgbExplCommand::PlugIn && IsEnabled(command) == std::optional<bool>(false)) {
        // The beep is for these four commands when nothing is selected. If an object is selected
        // but refuses the operation, the command ends silently.
        if (kind == VSgbExplCommand::EditSignal || kind == VSgbExplCommand::EditMappedSignal
            || kind == VSgbExplCommand::Delete || kind == VSgbExplCommand::DeleteWithSignals)
            if (!mTree.GetSelectedViewData())
                Beep();
        return;
    }
    // For the edit, copy and link commands IsEnabled has already returned true, which implies a
    // selection, so they use the pointer unchecked.
    VSgbViewDataRoot* selection = mTree.GetSelectedViewData();
    switch (kind) {
    case VSgbExplCommand::New:
        DoNew();
        break;
    case VSgbExplCommand::Edit:
        EditSelected();
        break;
    case VSgbExplCommand::EditSignal:
        selection->EditMember();
        break;
    case VSgbExplCommand::EditMappedSignal:
        selection->EditMappedSignal();
        break;
    case VSgbExplCommand::Delete:
    case VSgbExplCommand::DeleteWithSignals:
        // Deleting an object with its signals is the object's own deletion.
        DoDelete();
        break;
    case VSgbExplCommand::Copy: {
        VSgbClipboardManager& clipboard = TheClipboardManager();
        // The list is emptied first so that the copy holds the selected object alone and nothing
        // from an earlier copy.
        clipboard.ClearCopyList();
        clipboard.CopyList().AddObject(selection);
        clipboard.Copy();
        break;
    }
    case VSgbExplCommand::Paste:
        DoPaste();
        break;
    case VSgbExplCommand::InsertLink:
        TheClipboardManager().Paste(selection);
        break;
    case VSgbExplCommand::OpenView:
        if (selection && !selection->OpenView())
            Beep();
        break;
    case VSgbExplCommand::ObjectStatus:
        if (selection)
            ShowObjectStatusOf(*selection);
        break;
    case VSgbExplCommand::NewSignalGroup:
        DoNewGroup(false);
        break;
    case VSgbExplCommand::NewMultiplexorGroup:
        DoNewGroup(true);
        break;
    case VSgbExplCommand::NewMultiplexedGroup:
        DoNewMultiplexedGroup();
        break;
    case VSgbExplCommand::ExecuteScript:
        // Without a selection the script command still runs, with an empty name.
        mTree.GetDocument().ExecuteScript(selection ? selection->GetName() : std::string());
        break;
    case VSgbExplCommand::Export:
        // With nothing selected, command 244 is the one export that still does something; the
        // others end here without effect.
        if (selection)
            RunExportCommand(command, *selection);
        else if (command == 244)
            mTree.GetDocument().OnExportEnvVarsToDbc();
        break;
    case VSgbExplCommand::ExportListToCsv:
        ExplorerCommandHooks().exportListToCsv(mTree.GetDocument());
        break;
    case VSgbExplCommand::PlugIn:
        DoPlugIn(command);
        break;
    default:
        if (IsProgramObjectCommand(kind) && ExplorerCommandHooks().objectCommand)
            ExplorerCommandHooks().objectCommand(kind, selection, mTree.GetDocument(), true);
        break;
    }
}

void VSgbExplTreeCommands::EditSelected()
{
    VSgbViewDataRoot* selection = mTree.GetSelectedViewData();
    if (!selection)
        return;
    // A signal sent by a node is shown two levels below it: its sheet names that node as transmitter.
    if (auto* sent = dynamic_cast<VSgbViewMessageSignalTx*>(selection)) {
        VSgbTreeItems& items = mTree.Items();
        const VSgbTreeItem parent = items.Parent(items.GetSelected());
        const VSgbTreeItem grandparent = parent ? items.Parent(parent) : nullptr;
        // A signal at the top level or directly below it has no item two levels up, and its
        // transmitter is then left as it was.
        if (grandparent) {
            const std::string text = items.GetText(grandparent);
            SgbAssert(!text.empty(), "!str.IsEmpty()", "View\\SgbExplTree", 1460);
            // The node is looked up by the text shown in the tree, so that text has to be the name
            // FindNode expects. This must happen before EditProperties opens the sheet that shows
            // the transmitter.
            sent->SetTxNode(mTree.GetDatabase().FindNode(text));
        }
    }
    selection->EditProperties();
}

void VSgbExplTreeCommands::DoNewMultiplexedGroup()
{
    auto* parent = dynamic_cast<VSgbViewMessageSignalGroup*>(mTree.GetSelectedViewData());
    if (!parent)
        return;
    VSgbDatabaseDocument& document = mTree.GetDocument();
    std::unique_ptr<VSgbDoneCommands> group = NewRootGroup();
    // Filled in by the creation call. If it is still null afterwards there is no row to edit,
    // whatever the result says.
    VSignalGroupSignalGroupAd* row = nullptr;
    VValidationResultSet result = document.CreateSignalGroupSignalGroupAd(parent->GetData().GetSignalGroupAd(), 3, row, group.get());
    result.ShowDialog(5);
    // A result type of 120 or more ends the command after its dialog; anything lower goes on to
    // editing, provided a row was made.
    if (result.Type() >= 120 || !row)
        return;
    if (std::unique_ptr<VSgbViewDataRoot> created = CreateViewFor(document, *row, 30))
        EditCreated(*created, std::move(group));
}

void VSgbExplTreeCommands::DoNew()
{
    VSgbViewDataRoot* selection = mTree.GetSelectedViewData();
    if (!selection)
        return;
    std::unique_ptr<VSgbDoneCommands> group = NewRootGroup();
    VValidationResultSet result;
    std::unique_ptr<VSgbViewDataRoot> created;
    // Creating a child is preferred: a selection that allows both gets a new child, and CreateNew
    // is used only when no child can be made.
    if (selection->IsChildCreatable())
        created = selection->CreateChild(result, group.get());
    else if (selection->IsCreatable())
        created = selection->CreateNew(result, group.get());
    else
        return;
    // Shown before the success test, so messages also appear when nothing was created.
    result.ShowDialog(5);
    // Ownership of the group moves to EditCreated only with a created object; otherwise the group
    // is destroyed on return.
    if (created)
        EditCreated(*created, std::move(group));
}

void VSgbExplTreeCommands::DoDelete()
{
    VSgbViewDataRoot* selection = mTree.GetSelectedViewData();
    if (!selection) {
        Beep();
        return;
    }
    // Lives until the end of the function and so spans both the deletion and its result dialog. It
    // has to be declared before Delete is called.
    VSgbDeferredViewUpdates deferred(mTree.GetDocument());
    // The cast gives the null argument its type, so the call goes to a Delete that takes a
    // VSgbDoneCommands pointer, here with no group to join.
    if (selection->CanDelete(ProviderCanSave()))
        selection->Delete(static_cast<VSgbDoneCommands*>(nullptr)).ShowDialog(5);
}

void VSgbExplTreeCommands::DoPaste()
{
    VSgbViewDataRoot* selection = mTree.GetSelectedViewData();
    VSgbViewDataRoot* parent = mTree.GetSelectedParentViewData();
    VSgbClipboardManager& clipboard = TheClipboardManager();
    // The selected object comes first as target and its parent second, so an object that accepts
    // the content itself receives it even if its parent would too.
    if (clipboard.CanPaste(selection))
        clipboard.PasteInsert(selection);
    else if (parent && clipboard.CanPaste(parent))
        clipboard.PasteInsert(parent);
    else
        Beep();
}

void VSgbExplTreeCommands::DoNewGroup(bool multiplexor)
{
    auto* message = dynamic_cast<VSgbViewMessage*>(mTree.GetSelectedViewData());
    if (!message)
        return;
    VSgbDatabase& database = mTree.GetDatabase();
    // Taken before creation, for comparison with the count after editing. Plain groups need no
    // count and use 0.
    const int before = multiplexor ? CountMultiplexorGroups(database, message->GetData()) : 0;
    std::unique_ptr<VSgbDoneCommands> group = NewRootGroup();
    VValidationResultSet result;
    std::unique_ptr<VSgbViewDataRoot> created = message->CreateMessageSignalGroup(result, multiplexor ? 2 : 0, group.get());
    result.ShowDialog(5);
    if (!created)
        return;
    EditCreated(*created, std::move(group));
    if (!multiplexor)
        return;
    // Counted again only once EditCreated has returned, so that the number reflects what editing
    // left in the database.
    const int after = CountMultiplexorGroups(database, message->GetData());
    // Warns when the count changed and there are now at least two. From 0 to 1 there is no
    // message, from 1 to 2 the message names 2, and if the count stays at 2 there is none.
    if (after != before && after >= 2)
        platform::ui::messageBox(VResString(33802).ArgInt(after).str(), {}, platform::ui::MB_ICONWARNING | platform::ui::MB_OK);
}

void VSgbExplTreeCommands::DoPlugIn(unsigned command)
{
    if (!ExplorerCommandHooks().executePlugIn)
        return;
    // Holds at most one object; without a selection the plug-in still runs and receives an empty
    // list.
    std::vector<VDataAdRoot*> objects;
    if (VSgbViewDataRoot* selection = mTree.GetSelectedViewData())
        objects.push_back(&selection->GetData());
    ExplorerCommandHooks().executePlugIn(command, objects, mTree.GetDocument());
}

std::optional<VSgbMenu> VSgbExplTreeCommands::ContextMenu()
{
    VSgbViewDataRoot* selection = mTree.GetSelectedViewData();
    if (!selection)
        return std::nullopt;
    const int resourceId = selection->GetTreeMenuId();
    std::optional<VSgbMenu> menu = LoadContextMenu(resourceId);
    if (!menu)
        return std::nullopt;
    // Trimming comes before the plug-in items are added, so these passes work on the loaded items
    // alone and cannot remove a plug-in's entry.
    TrimCommonContextItems(*menu, mTree.GetDatabase().HasGatewaySignalTable());
    if (ProviderCanSave())
        TrimProviderContextItems(*menu, resourceId, true);
    if (ExplorerCommandHooks().addPlugInItems)
        ExplorerCommandHooks().addPlugInItems(selection->GetData().GetObjectType(), *menu);
    return menu;
}

} // namespace editor
