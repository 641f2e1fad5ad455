/*
 * Turns menu command numbers into command kinds, carries out exports and the object status, and
 * loads and trims context menus. The list and the tree each look numbers up in a table made of
 * shared groups plus their own, with plug-in numbers recognised by range. Exports go through one
 * dispatcher that either tests whether an object fits or runs the document's operation. Menus are
 * copied from resources into VSgbMenu data; trimming then removes items by command and, for some
 * menus, by position, so the order of removals matters.
 */
#include "editor/explorer/explorer_commands.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/dialogs/object_status.h"
#include "editor/plugins/modify_rights.h"
#include "editor/strings/res_string.h"
#include "mfc/menu_resource.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace editor {

namespace {

// Several numbers can stand for one kind, as the same action has a different number in different
// menus.
struct VSgbCommandGroup
{
    VSgbExplCommand kind;
    std::initializer_list<unsigned> ids;
};

// The numbers both panes share; each pane adds its own below.
const VSgbCommandGroup kSharedCommandGroups[] = {
    { VSgbExplCommand::Edit,
        { 32775, 32777, 32782, 32794, 32795, 32801, 32819, 32820, 32823, 32845, 32846, 32847, 32851, 32855, 32860, 32863,
            32882, 33428, 33429, 33821 } },
    { VSgbExplCommand::EditMappedSignal, { 34141 } },
    { VSgbExplCommand::EditSignal, { 33575 } },
    { VSgbExplCommand::New, { 32774, 32781, 32791, 32797, 32800, 32818, 32822, 32829, 32844, 32854, 32862 } },
    { VSgbExplCommand::Delete, { 32779 } },
    { VSgbExplCommand::DeleteWithSignals, { 33877 } },
    { VSgbExplCommand::Copy, { 57634 } },
    { VSgbExplCommand::Paste, { 57637 } },
    { VSgbExplCommand::InsertLink, { 32808 } },
    { VSgbExplCommand::OpenView, { 32815 } },
    { VSgbExplCommand::ObjectStatus, { 32841 } },
    { VSgbExplCommand::ExportListToCsv, { 290 } },
    { VSgbExplCommand::ExecuteScript, { 33487 } },
    { VSgbExplCommand::TimingAnalysis, { 33674 } },
    { VSgbExplCommand::ConsistencyCheck, { 33807 } },
    { VSgbExplCommand::GatewaySignals, { 34004 } },
    { VSgbExplCommand::Export, { 32821, 33723, 33940, 33702, 33724, 33948, 32837, 33398, 33703, 33704, 32825, 33397 } },
};

// Numbers that the list alone routes; the tree answers None for them, so 32812 is Compare in the
// list and nothing in the tree.
const VSgbCommandGroup kListOnlyCommandGroups[] = {
    { VSgbExplCommand::Edit, { 32857, 33427 } },
    { VSgbExplCommand::New, { 32856 } },
    { VSgbExplCommand::Compare, { 32812 } },
    { VSgbExplCommand::CommonAttributes, { 33585 } },
    { VSgbExplCommand::ResetToDefault, { 33661 } },
    { VSgbExplCommand::CommonMultiplexor, { 34383 } },
    { VSgbExplCommand::RemoveRxMessage, { 34273 } },
    { VSgbExplCommand::SignalMapping, { 34168 } },
    { VSgbExplCommand::NewMessageSignal, { 34096 } },
    { VSgbExplCommand::HideColumn, { 33669 } },
    { VSgbExplCommand::CustomizeColumns, { 33670 } },
    { VSgbExplCommand::Categories, { 33705 } },
    { VSgbExplCommand::MinimumWidth, { 33719 } },
    { VSgbExplCommand::OptimalWidth, { 33720 } },
    { VSgbExplCommand::MinimumWidthAll, { 33721 } },
    { VSgbExplCommand::OptimalWidthAll, { 33722 } },
};

const VSgbCommandGroup kTreeOnlyCommandGroups[] = {
    { VSgbExplCommand::NewSignalGroup, { 32859 } },
    { VSgbExplCommand::NewMultiplexorGroup, { 33400 } },
    { VSgbExplCommand::NewMultiplexedGroup, { 33401 } },
    { VSgbExplCommand::ExportEcusDialog, { 34147 } },
    { VSgbExplCommand::Export, { 244 } },
};

// The two lists run in parallel: the arrays arrive as bare pointers, which have lost their
// lengths, so sizes must give one length per array in the same order. A number that occurs twice
// takes the kind of the later group.
std::map<unsigned, VSgbExplCommand> BuildCommandTable(std::initializer_list<const VSgbCommandGroup*> ranges,
    std::initializer_list<std::size_t> sizes)
{
    std::map<unsigned, VSgbExplCommand> table;
    auto size = sizes.begin();
    for (const VSgbCommandGroup* groups : ranges) {
        for (std::size_t i = 0; i < *size; ++i)
            for (unsigned id : groups[i].ids)
                table[id] = groups[i].kind;
        ++size;
    }
    return table;
}

VSgbExplCommand LookUpCommand(const std::map<unsigned, VSgbExplCommand>& table, unsigned id)
{
    // The plug-in range is tested before the table, so a table entry between 33740 and 33755 would
    // have no effect.
    if (IsPlugInMenuCommand(id))
        return VSgbExplCommand::PlugIn;
    const auto found = table.find(id);
    return found == table.end() ? VSgbExplCommand::None : found->second;
}

// Copies separators, submenus and commands in their order, calling itself for each popup so that
// nesting of any depth is kept.
void AppendContextItems(VSgbMenu& menu, const std::vector<CMenuItem>& items)
{
    for (const CMenuItem& item : items) {
        if (item.separator)
            menu.AppendSeparator();
        else if (item.popup)
            AppendContextItems(menu.AppendSubmenu(item.text), item.items);
        else
            menu.AppendItem(static_cast<int>(item.id), item.text);
    }
}

// A position past the end is ignored, so a trim by position does nothing on a menu that has become
// too short.
void RemoveContextAt(VSgbMenu& menu, std::size_t position)
{
    if (position < menu.ItemCount())
        menu.RemoveItem(position);
}

} // namespace

VSgbExplCommand ListCommandOf(unsigned id)
{
    // Built on the first call and kept for the rest of the run. Each size must stand at the same
    // place as its array.
    static const std::map<unsigned, VSgbExplCommand> table = BuildCommandTable(
        { kSharedCommandGroups, kListOnlyCommandGroups }, { std::size(kSharedCommandGroups), std::size(kListOnlyCommandGroups) });
    return LookUpCommand(table, id);
}

VSgbExplCommand TreeCommandOf(unsigned id)
{
    static const std::map<unsigned, VSgbExplCommand> table = BuildCommandTable(
        { kSharedCommandGroups, kTreeOnlyCommandGroups }, { std::size(kSharedCommandGroups), std::size(kTreeOnlyCommandGroups) });
    return LookUpCommand(table, id);
}

const std::vector<unsigned>& GetVersionControlCommands()
{
    static const std::vector<unsigned> commands = { 32803, 32824, 32828, 32834, 32835, 32836, 32838, 32839, 32840 };
    return commands;
}

bool IsProgramObjectCommand(VSgbExplCommand kind)
{
    return kind == VSgbExplCommand::TimingAnalysis || kind == VSgbExplCommand::SignalMapping
        || kind == VSgbExplCommand::ConsistencyCheck || kind == VSgbExplCommand::GatewaySignals
        || kind == VSgbExplCommand::ExportEcusDialog;
}

VSgbExplCommandHooks& ExplorerCommandHooks()
{
    // A single instance for the whole program, created at first use, so it can be filled from
    // other start-up code without depending on initialization order. Hooks start empty and must be
    // tested before they are called.
    static VSgbExplCommandHooks hooks;
    return hooks;
}

namespace {

// The document operation of an export command for an adapter of its kind; false for another kind.
bool DispatchExport(unsigned command, VDataAdRoot& adapter, VSgbDatabaseDocument* document)
{
    // Each cast gives null when the adapter is of another kind, and the cases below use that as
    // their applicability test.
    auto* network = dynamic_cast<VNetworkAd*>(&adapter);
    auto* vehicleNetwork = dynamic_cast<VVehicleNetworkAd*>(&adapter);
    auto* unit = dynamic_cast<VControlUnitAd*>(&adapter);
    auto* vehicleUnit = dynamic_cast<VVehicleControlUnitAd*>(&adapter);
    auto* vehicle = dynamic_cast<VVehicleAd*>(&adapter);
    // A null document makes this a pure question: the case answers whether the adapter fits and
    // runs nothing. With a document the operation runs and the comma expression yields true, so
    // the result says that the command applied, not that the export succeeded.
    switch (command) {
    case 32821:
        return network && (!document || (document->OnExportNetworkToZod(*network), true));
    case 33723:
        return network && (!document || (document->OnExportNetworkToDbc(*network), true));
    case 33940:
        return network && (!document || (document->ExportNetworkToXml(*network), true));
    case 33702:
        return vehicleNetwork && (!document || (document->OnExportVehicleNetworkToZod(*vehicleNetwork), true));
    case 33724:
        return vehicleNetwork && (!document || (document->OnExportVehicleNetworkToDbc(*vehicleNetwork), true));
    case 33948:
        // There is no separate XML export for a vehicle network here; the network adapter behind
        // it goes to the same operation as 33940.
        return vehicleNetwork && (!document || (document->ExportNetworkToXml(vehicleNetwork->GetNetworkAd()), true));
    case 32837:
        return unit && (!document || (document->OnExportControlUnitToZod(*unit), true));
    case 33398:
        return unit && (!document || (document->OnExportControlUnitNetworksToDbc(*unit), true));
    case 33703:
        return vehicleUnit && (!document || (document->OnExportVehicleControlUnitToZod(*vehicleUnit), true));
    case 33704:
        return vehicleUnit && (!document || (document->OnExportVehicleControlUnitNetworksToDbc(*vehicleUnit), true));
    case 32825:
        return vehicle && (!document || (document->OnExportVehicleToZod(*vehicle), true));
    case 33397:
        return vehicle && (!document || (document->OnExportVehicleNetworksToDbc(*vehicle), true));
    case 244:
        // The adapter is not looked at, so this command accepts an object of any kind.
        return !document || (document->OnExportEnvVarsToDbc(), true);
    default:
        return false;
    }
}

} // namespace

bool IsExportOf(unsigned command, const VSgbViewDataRoot& object)
{
    return DispatchExport(command, object.GetData(), nullptr);
}

bool RunExportCommand(unsigned command, VSgbViewDataRoot& object)
{
    // The fit is tested without a document first, so an object of the wrong kind never has its
    // document asked for.
    if (!IsExportOf(command, object))
        return false;
    return DispatchExport(command, object.GetData(), &object.GetDocument());
}

void ShowObjectStatusOf(VSgbViewDataRoot& object)
{
    const VValidationResultSet result = object.GetData().Validate(object.GetDatabase());
    ObjectStatusInfo info;
    info.caption = VResString(33248).Arg(object.GetName()).str();
    for (const VValidationResult& entry : result.GetEntries()) {
        ObjectStatusRow row;
        row.type = entry.GetType();
        row.title = entry.GetExplanation(true, false);
        row.stateImage = entry.GetStatusIconIndex();
        // The function owns a copy of the entry, so it stays valid after the loop, and the long
        // explanation is produced only when the dialog asks for it.
        row.explanation = [entry] { return entry.GetExplanation(false, true); };
        info.rows.push_back(std::move(row));
    }
    ShowObjectStatusDialog(info);
}

bool AttributeEditingAllowed()
{
    return IsModificationUnrestricted();
}

std::optional<VSgbMenu> LoadContextMenu(int resourceId)
{
    if (resourceId <= 0)
        return std::nullopt;
    const std::optional<CMenuTemplate> resource = LoadMenuTemplate(static_cast<unsigned>(resourceId));
    // The commands sit inside the resource's first top-level entry, which must be a popup; an
    // empty resource or one that starts with a plain item counts as no menu.
    if (!resource || resource->items.empty() || !resource->items.front().popup)
        return std::nullopt;
    VSgbMenu menu;
    AppendContextItems(menu, resource->items.front().items);
    return menu;
}

int FindContextItem(const VSgbMenu& menu, int id)
{
    const std::vector<VSgbMenuItem>& items = menu.Items();
    // Looks at the top level alone: separators and submenu entries are skipped and submenus are
    // not entered, so RemoveContextItems leaves nested commands in place.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].separator && !items[i].submenu && items[i].id == id)
            return static_cast<int>(i);
    return -1;
}

void RemoveContextItems(VSgbMenu& menu, int id)
{
    // Searches afresh after every removal, because removing an item shifts the positions behind
    // it.
    for (int at = FindContextItem(menu, id); at >= 0; at = FindContextItem(menu, id))
        menu.RemoveItem(static_cast<std::size_t>(at));
}

void TrimCommonContextItems(VSgbMenu& menu, bool hasGatewayTable)
{
    for (unsigned id : GetVersionControlCommands())
        RemoveContextItems(menu, static_cast<int>(id));
    // Removed for every object, whichever pane shows the menu.
    for (int id : { 33518, 33519, 33520 })
        RemoveContextItems(menu, id);
    if (!hasGatewayTable)
        RemoveContextItems(menu, 34004);
}

void TrimProviderContextItems(VSgbMenu& menu, int resourceId, bool treeMenu)
{
    // Applied before the removals by position in the cases below, whose positions count the items
    // left after it.
    const auto removeAll = [&menu](std::initializer_list<int> ids) {
        for (int id : ids)
            RemoveContextItems(menu, id);
    };
    switch (resourceId) {
    case 130:
        if (treeMenu)
            removeAll({ 33400 });
        break;
    case 140:
        removeAll({ 32800, 57634, 57637, 32779 });
        break;
    case 142:
        removeAll({ 32781, 57637 });
        // Position 0 twice takes away the first two remaining items, as the second moves up once
        // the first is gone.
        RemoveContextAt(menu, 0);
        RemoveContextAt(menu, 0);
        break;
    case 144:
    case 176:
        removeAll({ 57634, 32779 });
        // Position 2 is the third item after the two commands have gone; placed before removeAll
        // it could hit a different item.
        RemoveContextAt(menu, 2);
        break;
    case 148:
        removeAll({ 32818, 32779, 57634, 57637 });
        break;
    case 150:
        removeAll({ 32818, 57637 });
        RemoveContextAt(menu, 0);
        RemoveContextAt(menu, 0);
        break;
    case 234:
        removeAll({ 57634 });
        break;
    default:
        break;
    }
}

} // namespace editor
