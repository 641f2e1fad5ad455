/*
 * Keeps one table that maps a view's exact runtime class to a function building the grid that
 * edits such views. The cell functions look the class up there, build a short-lived grid over the
 * view, check that its own columns match in number, and pass the question or the text on to it.
 * Without a matching grid, edits are refused and no choices are offered. The remaining functions
 * find the plug-in column names of an object type through the document's column managers and fetch
 * the text of one such cell.
 */
#include "editor/viewdata/view_data.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/document/sgb_document.h"
#include "editor/plugins/internal_columns.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/userinfo/user_infos.h"
#include "editor/automation/automation.h"

#include "platform/com/bstr.h"
#include "platform/com/com_error.h"

#include <map>
#include <mutex>
#include <string>
#include <typeinfo>

namespace editor {

namespace {

struct GridMakerTable
{
    // Held while the map is read or changed, but not while a maker runs. The mutex is not
    // recursive, so a maker that called SetGridMaker under it would lock up.
    std::mutex lock;
    std::map<std::type_index, VSgbGridMaker> makers;
};

// The table is built on the first call, so a maker can be installed during static initialization,
// whatever the order of the source files.
GridMakerTable& GridMakers()
{
    static GridMakerTable table;
    return table;
}

VValidationResultSet NoGridForColumn()
{
    return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_Unspecified));
}

/// The grid installed for the view's class, over the same own columns; null without one.
std::unique_ptr<VSgbViewDataRoot> GridOf(VSgbViewDataRoot& view)
{
    // A copy, so the maker stays usable after the lock is released even if another thread replaces
    // the entry.
    VSgbGridMaker maker;
    {
        GridMakerTable& table = GridMakers();
        const std::lock_guard<std::mutex> guard(table.lock);
        // typeid gives the dynamic class of the view, so a class derived from a registered one
        // needs its own entry.
        const auto found = table.makers.find(std::type_index(typeid(view)));
        if (found == table.makers.end())
            return nullptr;
        maker = found->second;
    }
    std::unique_ptr<VSgbViewDataRoot> grid = maker(view);
    // A grid of the same class would ask for itself again.
    if (!grid || typeid(*grid) == typeid(view) || grid->GetPropertyColumnCount() != view.GetPropertyColumnCount())
        return nullptr;
    return grid;
}

} // namespace

bool CanEditPropertyThroughGrid(VSgbViewDataRoot& view, unsigned column)
{
    const std::unique_ptr<VSgbViewDataRoot> grid = GridOf(view);
    // The bound limits the answer to own columns; a higher index could be taken by the grid as one
    // of its plug-in or attribute columns.
    return grid && column < static_cast<unsigned>(grid->GetPropertyColumnCount()) && grid->CanEditColumn(column);
}

bool PropertyChoicesThroughGrid(VSgbViewDataRoot& view, unsigned column, VSgbTextList& list, bool flag)
{
    const std::unique_ptr<VSgbViewDataRoot> grid = GridOf(view);
    return grid && column < static_cast<unsigned>(grid->GetPropertyColumnCount())
        && grid->GetColumnValueList(column, list, flag);
}

VSgbGridMaker SetGridMaker(std::type_index viewClass, VSgbGridMaker maker)
{
    GridMakerTable& table = GridMakers();
    const std::lock_guard<std::mutex> guard(table.lock);
    VSgbGridMaker previous;
    const auto found = table.makers.find(viewClass);
    if (found != table.makers.end()) {
        // The old maker is moved out before the erase destroys it. The erase is needed too,
        // because emplace leaves an existing key unchanged.
        previous = std::move(found->second);
        table.makers.erase(found);
    }
    if (maker)
        table.makers.emplace(viewClass, std::move(maker));
    return previous;
}

VValidationResultSet WriteColumnThroughGrid(
    VSgbViewDataRoot& view, unsigned column, const std::string& text, VSgbDoneCommands* doneCommands)
{
    VSgbGridMaker maker;
    {
        GridMakerTable& table = GridMakers();
        const std::lock_guard<std::mutex> guard(table.lock);
        const auto found = table.makers.find(std::type_index(typeid(view)));
        if (found == table.makers.end())
            return NoGridForColumn();
        maker = found->second;
    }
    const std::unique_ptr<VSgbViewDataRoot> grid = maker(view);
    // A grid of the same class would ask for itself again.
    if (!grid || typeid(*grid) == typeid(view))
        return NoGridForColumn();
    const unsigned own = static_cast<unsigned>(view.GetPropertyColumnCount());
    const unsigned extra = static_cast<unsigned>(view.GetPlugInColumnCount());
    if (static_cast<unsigned>(grid->GetPropertyColumnCount()) != own)
        return NoGridForColumn();
    if (column < own)
        return grid->SetColumnText(column, text, doneCommands);
    // Plug-in columns are never written.
    if (column < own + extra)
        return VValidationResultSet();
    // Attribute columns follow the plug-in columns, whose number may differ between view and grid.
    // With 5 own columns, 2 plug-in columns in the view and none in the grid, column 8 becomes 8 -
    // 2 + 0 = 6, attribute 1 in both. The subtraction cannot wrap, since column is at least own +
    // extra here.
    const unsigned gridColumn = column - extra + static_cast<unsigned>(grid->GetPlugInColumnCount());
    return grid->SetColumnText(gridColumn, text, doneCommands);
}

const std::string& NotAvailableText()
{
    static const std::string text = "<n.a.>";
    return text;
}

const std::vector<std::string>& PlugInColumnNames(VSgbDatabaseDocument& document, int objectType)
{
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::string> none;
    // The node/signal relations never carry plug-in columns.
    if (objectType == 33 || objectType == 34)
        return none;
    const VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(objectType);
    return manager ? manager->GetPlugInColumnNames() : none;
}

bool IsInternalPlugInColumn(VSgbDatabaseDocument& document, const std::string& name, int objectType)
{
    const VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(objectType);
    return manager && manager->HasPlugInColumn(name);
}

std::string PlugInColumnText(VSgbDatabaseDocument& document, VDataAdRoot& adapter, int position, const std::string& name)
{
    // Without an internal plug-in the name is not looked up and the cell counts as external.
    const bool internal = document.GetInternalPlugIn() && IsInternalPlugInColumn(document, name, adapter.GetObjectType());
    return PlugInCellText(document, document.GetDatabase(), adapter, position, name, internal);
}

} // namespace editor
