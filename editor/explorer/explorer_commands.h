// The object commands of the explorer's list and tree: the command kinds with the command numbers
// each pane routes to them, the parts of the program a command hands its work to (the program
// installs them; a command whose part is missing stays disabled), and the context menus as data,
// trimmed to what the object and the database allow.
#pragma once

#include "editor/plugins/plugin_menu.h"
#include "editor/viewdata/view_data_root.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor {

class VDataAdRoot;
class VSgbColumnManager;
class VSgbDatabaseDocument;
class VSgbDiffData;
class VMessageAd;
class VMessageSignalAd;

enum class VSgbExplCommand {
    None,
    Edit,
    EditMappedSignal,
    EditSignal,
    New,
    Delete,
    DeleteWithSignals,
    Copy,
    Paste,
    InsertLink,
    Compare,
    OpenView,
    ObjectStatus,
    ExportListToCsv,
    ExecuteScript,
    CommonAttributes,
    ResetToDefault,
    CommonMultiplexor,
    RemoveRxMessage,
    TimingAnalysis,
    SignalMapping,
    ConsistencyCheck,
    GatewaySignals,
    NewMessageSignal,
    NewSignalGroup,
    NewMultiplexorGroup,
    NewMultiplexedGroup,
    Export,
    ExportEcusDialog,
    HideColumn,
    CustomizeColumns,
    Categories,
    MinimumWidth,
    OptimalWidth,
    MinimumWidthAll,
    OptimalWidthAll,
    PlugIn,
};

/// The plug-ins' context-menu commands: 33740 to 33755.
inline constexpr unsigned kFirstPlugInMenuCommand = 33740;
inline constexpr unsigned kLastPlugInMenuCommand = 33755;
inline bool IsPlugInMenuCommand(unsigned id) { return id >= kFirstPlugInMenuCommand && id <= kLastPlugInMenuCommand; }

/// The command numbers' kinds in the list and in the tree (the panes route slightly different sets).
VSgbExplCommand ListCommandOf(unsigned id);
VSgbExplCommand TreeCommandOf(unsigned id);

/// Create version, history and label version of networks, ECUs and vehicles: never in a context menu.
const std::vector<unsigned>& GetVersionControlCommands();

/// What the commands hand to other parts of the program. The program sets them; tests set their own.
struct VSgbExplCommandHooks
{
    /// Opens a difference window: caption, list title, the comparison data and a clone of every
    /// compared object; false when no window could be made.
    std::function<bool(VSgbDatabaseDocument& document, const std::string& caption, const std::string& title,
        std::unique_ptr<VSgbDiffData> data, std::vector<std::unique_ptr<VSgbViewDataRoot>> objects)>
        openDifference;
    /// The customize-columns dialog over the manager and the owner's titles; true on OK.
    std::function<bool(VSgbColumnManager& manager, const VSgbColumnTitles& titles)> customizeColumns;
    /// The plug-in host: runs a context command on the adapters / tells whether it is enabled
    /// (indicator -2 for one object, 1 for several).
    std::function<void(unsigned command, const std::vector<VDataAdRoot*>& objects, VSgbDatabaseDocument& document)>
        executePlugIn;
    std::function<bool(int indicator, unsigned command, VSgbDatabaseDocument& document)> updatePlugIn;
    /// The plug-in items for an adapter object type appended to a context menu.
    std::function<void(int objectType, VSgbMenu& menu)> addPlugInItems;
    /// The common attributes dialog over the selected objects (editable unless read-only).
    std::function<void(const std::vector<VSgbViewDataRoot*>& objects, bool editable)> editCommonAttributes;
    /// The list export of the active frame; unset: the frame and the document route the command.
    std::function<void(VSgbDatabaseDocument& document)> exportListToCsv;
    /// The object commands whose windows the program has (timing analysis, signal mapping, consistency
    /// check, gateway signals, the ECU export dialog): whether the command applies to the object (run
    /// false), or runs it (run true); unset: they stay disabled.
    std::function<bool(VSgbExplCommand kind, VSgbViewDataRoot* object, VSgbDatabaseDocument& document, bool run)>
        objectCommand;
    /// The common multiplexing dialog of the message's signals (the extended one where the database uses
    /// extended multiplexing): on OK of a writable document its changes are one undo step.
    std::function<void(VSgbDatabaseDocument& document, VMessageAd& message, const std::vector<VMessageSignalAd*>& signals)>
        editCommonMultiplexor;
    /// The attribute categories dialog of the document; true on OK.
    std::function<bool(VSgbDatabaseDocument& document)> editCategories;
};
/// Whether the kind is one of the object commands the program serves through objectCommand.
bool IsProgramObjectCommand(VSgbExplCommand kind);
VSgbExplCommandHooks& ExplorerCommandHooks();

/// Whether the export command takes the object (its adapter is of the command's kind; the
/// environment variables' export takes any).
bool IsExportOf(unsigned command, const VSgbViewDataRoot& object);
/// Runs the document's export of the command for the object; false when the object is not of the
/// command's kind.
bool RunExportCommand(unsigned command, VSgbViewDataRoot& object);

/// The object status of the object: its adapter's validation against the database, shown modally
/// under the title "Object Status Of <name>".
void ShowObjectStatusOf(VSgbViewDataRoot& object);

/// Whether attribute definitions may be changed (not while the vehicle maker's behaviour library
/// restricts it).
bool AttributeEditingAllowed();

/// A context menu as data: the first popup of the menu resource, null when there is none.
std::optional<VSgbMenu> LoadContextMenu(int resourceId);
/// The position of the first item with the command, -1 for none.
int FindContextItem(const VSgbMenu& menu, int id);
/// Removes every item with the command (nothing when there is none).
void RemoveContextItems(VSgbMenu& menu, int id);

/// The trims both panes apply to every context menu: version-control and per-object script items
/// go, and the gateway-signal item without the gateway table.
void TrimCommonContextItems(VSgbMenu& menu, bool hasGatewayTable);
/// The trims for a database whose provider saves files itself, by menu resource; messages lose the
/// multiplexor group only in the tree (treeMenu).
void TrimProviderContextItems(VSgbMenu& menu, int resourceId, bool treeMenu);

} // namespace editor
