/*
 * Owns one column manager for each row of a fixed table and finds it by type number. Row i and
 * manager i belong together, and the constructor, the lookup, the combined order and the layout
 * loops rely on that. Calls for an attribute column go to the managers in turn, and queries merge
 * their answers. The layouts of a database share one path derived from the database path, with a
 * section for each stored set.
 */
#include "editor/userinfo/user_infos.h"

#include "editor/profile/profile.h"

#include <algorithm>
#include <vector>

namespace editor {

// Inserting or moving a row means adapting kAllOrder, which names rows by number. Section names
// are storage keys: after a change, layouts saved under the old name are no longer found.
const std::array<VSgbColumnSetInfo, kColumnSetCount>& ColumnSets()
{
    static const std::array<VSgbColumnSetInfo, kColumnSetCount> sets = { {
        { "mViewVehiclesColMan", "View_Vehicles", 1000 },
        { "mViewVehicleColMan", "View_Vehicle", 0 },
        { "mViewVehicleNetworksColMan", "View_VehicleNetworks", 1008 },
        { "mViewVehicleNetworkColMan", "View_VehicleNetwork", 1 },
        { "mViewVehicleNetworkTxMessagesColMan", "View_VehicleNetworkTxMessages", 1028 },
        { "mViewVehicleNetworkSignalsColMan", "View_VehicleNetworkSignals", 1029 },
        { "mViewVehicleControlUnitColMan", "View_VehicleControlUnit", 13 },
        { "mViewVehicleGatewaysColMan", "View_VehicleGateways", 1010 },
        { "mViewVehicleGatewaySignalsColMan", "View_VehicleGatewaySignals", 1027 },
        { "mViewNetworksColMan", "View_Networks", 1001 },
        { "mViewNetworkColMan", "View_Network", 2 },
        { "mViewNetworkTxMessagesColMan", "View_NetworkTxMessages", 1011 },
        { "mViewNetworkTxSignalsColMan", "View_NetworkTxSignals", 1012 },
        { "mViewNetworkNodeGroupColMan", "View_NetworkNodeGroup", 1013 },
        { "mViewControlUnitsColMan", "View_Ecus", 1002 },
        { "mViewControlUnitColMan", "View_Ecu", 4 },
        { "mViewEnvVarsColMan", "View_EnvVars", 1003 },
        { "mViewEnvVarColMan", "View_EnvVar", 20 },
        { "mViewNodeGroupsColMan", "View_NodeGroups", 1004 },
        { "mViewNodeGroupColMan", "View_NodeGroup", 14 },
        { "mViewNodesColMan", "View_Nodes", 1005 },
        { "mViewNodeColMan", "View_Node", 6 },
        { "mViewNodeTxMessagesColMan", "View_NodeTxMessages", 1015 },
        { "mViewNodeTxMsgColMan", "View_NodeTxMsg", 35 },
        { "mViewNodeTxSignalsColMan", "View_NodeTxSignals", 1019 },
        { "mViewNodeRxSignalsColMan", "View_NodeRxSignals", 1020 },
        { "mViewNodeRxSignalColMan", "", 7 },
        { "mViewNodeTxSigsColMan", "View_NodeTxSigs", 1024 },
        { "mViewNodeRxSigsColMan", "View_NodeRxSigs", 1025 },
        { "mViewMessagesColMan", "View_Messages", 1006 },
        { "mViewMessageColMan", "View_Message", 8 },
        { "mViewMessageSignalColMan", "", 9 },
        { "mViewSignalsColMan", "View_Signals", 1007 },
        { "mViewSignalColMan", "", 10 },
        { "mViewValueTablesColMan", "View_ValueTables", 1021 },
        { "mViewAttrDefsColMan", "View_AttrDefs", 1022 },
    } };
    return sets;
}

namespace {

// Table rows in the order of GetAllColumnManagers: the first 26, then the rest with the three
// unstored sets moved behind the attribute definitions.
constexpr std::array<std::size_t, kColumnSetCount> kAllOrder
    = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30,
          32, 34, 35, 31, 26, 33 };

} // namespace

VSgbUserInfos::VSgbUserInfos(VSgbDocument* document, const FixedColumnNames& fixedNames)
    : mDocument(document)
{
    // The managers are held by unique pointers, so the raw pointers handed out are valid only as
    // long as this object lives. An empty callback gives them no fixed names.
    for (std::size_t i = 0; i < kColumnSetCount; ++i) {
        const VSgbColumnSetInfo& set = ColumnSets()[i];
        mManagers[i] = std::make_unique<VSgbColumnManager>(
            fixedNames ? fixedNames(set.typeNumber) : std::vector<std::string>(), set.name);
    }
}

namespace {

/// The column set of each type number (the first with it), -1 for none: the lists ask once per cell.
const std::vector<int>& ColumnSetOfType()
{
    // Built on the first call and then shared by all objects, which works because the table is
    // constant.
    static const std::vector<int> index = [] {
        int highest = 0;
        for (const VSgbColumnSetInfo& set : ColumnSets())
            highest = std::max(highest, set.typeNumber);
        // One entry for each number from 0 to the highest: with 1029 that makes 1030 entries, and
        // gaps such as 1009 stay -1.
        std::vector<int> byType(static_cast<std::size_t>(highest) + 1, -1);
        // Runs from the last row to the first, so that on a shared number the lowest row is
        // written last and wins.
        for (std::size_t i = kColumnSetCount; i-- > 0;)
            if (ColumnSets()[i].typeNumber >= 0)
                byType[static_cast<std::size_t>(ColumnSets()[i].typeNumber)] = static_cast<int>(i);
        return byType;
    }();
    return index;
}

} // namespace

VSgbColumnManager* VSgbUserInfos::GetColumnManager(int typeNumber) const
{
    const std::vector<int>& byType = ColumnSetOfType();
    if (typeNumber < 0 || static_cast<std::size_t>(typeNumber) >= byType.size())
        return nullptr;
    const int set = byType[static_cast<std::size_t>(typeNumber)];
    return set < 0 ? nullptr : mManagers[static_cast<std::size_t>(set)].get();
}

std::vector<VSgbColumnManager*> VSgbUserInfos::GetAllColumnManagers() const
{
    std::vector<VSgbColumnManager*> all;
    for (std::size_t index : kAllOrder)
        all.push_back(mManagers[index].get());
    return all;
}

// Managers without the definition just return false, which is ignored. A column hidden by a
// category stays hidden.
void VSgbUserInfos::ShowAttributeColumnEverywhere(long definitionId)
{
    for (VSgbColumnManager* manager : GetAllColumnManagers())
        manager->ShowAttributeColumn(definitionId);
}

void VSgbUserInfos::HideAttributeColumnEverywhere(long definitionId, bool byCategory)
{
    for (VSgbColumnManager* manager : GetAllColumnManagers())
        manager->HideAttributeColumn(definitionId, byCategory);
}

bool VSgbUserInfos::IsAttributeColumnHiddenByCategoryAnywhere(long definitionId) const
{
    for (VSgbColumnManager* manager : GetAllColumnManagers()) {
        if (manager->IsAttributeColumnHiddenByCategory(definitionId))
            return true;
    }
    return false;
}

// Returns -1 if no set has the definition, 0 or 1 if the sets that have it agree on hidden or
// visible, and 2 if they differ. Visible in the set of type 1006 and hidden in that of 1007: the
// first makes the result 1, the second differs and ends the search with 2.
int VSgbUserInfos::GetAttributeColumnVisibilityEverywhere(long definitionId) const
{
    int combined = -1;
    for (VSgbColumnManager* manager : GetAllColumnManagers()) {
        const int visibility = manager->GetAttributeColumnVisibility(definitionId);
        if (visibility < 0)
            continue;
        if (combined < 0)
            combined = visibility;
        else if (combined != visibility)
            return 2;
    }
    return combined;
}

std::string VSgbUserInfos::LayoutFileOf(const std::string& databasePath)
{
    const std::size_t slash = databasePath.find_last_of("/\\");
    const std::size_t dot = databasePath.find_last_of('.');
    std::string file = databasePath;
    // A dot starts an extension only behind the last separator. In "/data/engine.dbc" the slash is
    // at 5 and the dot at 12, so the path is cut at 12. In "/data.v2/engine" the dot at 5 precedes
    // the slash at 8, and the path stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        file.erase(dot);
    std::string extension = GetSgbProfile().GetExtension();
    if (extension.empty())
        extension = "ini";
    return file + '.' + extension;
}

void VSgbUserInfos::LoadLayouts(const std::string& databasePath)
{
    const std::string file = LayoutFileOf(databasePath);
    for (std::size_t i = 0; i < kColumnSetCount; ++i) {
        // An empty section marks a set that is not stored; its manager is left as it is.
        if (*ColumnSets()[i].section)
            mManagers[i]->Load(file, ColumnSets()[i].section);
    }
}

// Has to skip the same sets and derive the same path as LoadLayouts, or a saved layout would not
// be found again.
void VSgbUserInfos::SaveLayouts(const std::string& databasePath) const
{
    const std::string file = LayoutFileOf(databasePath);
    for (std::size_t i = 0; i < kColumnSetCount; ++i) {
        if (*ColumnSets()[i].section)
            mManagers[i]->Save(file, ColumnSets()[i].section);
    }
}

} // namespace editor
