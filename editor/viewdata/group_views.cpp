/*
 * Shows node groups in the explorer and edits their links: the folder of all groups, one group,
 * one member row, a network's folder of linked groups and one network/group row. Each listing view
 * fills its list through FillListWith and a matching row function, and reads and stores its column
 * widths under the same manager number. Drops and pastes are dispatched from the dragged view to
 * the target, which either links or copies. Linking a node to a group and a group to a network
 * check the same rule from both sides: a node that is already a partner of a network must not come
 * to it again through a group. Copying to another document finds objects by name and creates
 * relations only once both ends are there.
 */
#include "editor/viewdata/group_views.h"

#include "editor/viewdata/node_views.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/commands/create_command.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/key_state.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <cstdint>
#include <locale>
#include <sstream>

namespace editor {

namespace {

constexpr char kGroupSource[] = "ViewData\\SgbViewGroup";
// Selects the attribute definitions that become columns of the group list. It shares its value
// with kNodeGroupMembersManager, but that one is a column manager number, so the two are not
// interchangeable.
constexpr int kNodeGroupType = 14;
constexpr int kNodeGroupsManager = 1004;
constexpr int kNodeGroupMembersManager = 14;
constexpr int kNetworkNodeGroupManager = 1013;

// VSgbViewNodeGroup::GetPropertyTexts pushes its texts in this order, the second one only from
// list kind 30 on, so the two must be changed together. The vector is built on first use and lives
// on, which keeps the returned reference valid.
const std::vector<VSgbFixedColumn>& NodeGroupColumns()
{
    static const std::vector<VSgbFixedColumn> columns = { { 33189, 250, 0 }, { 33191, 150, 30 } };
    return columns;
}

// The order is that of VSgbViewNodeGroupNode::GetPropertyTexts: node, group, node id, comment.
// CheckModifiable there locks columns by their position in this list.
const std::vector<VSgbFixedColumn>& NodeGroupMemberColumns()
{
    static const std::vector<VSgbFixedColumn> columns = { { 33220, 250, 0 }, { 33230, 250, 0 }, { 33224, 55, 0 },
        { 33191, 150, 30 } };
    return columns;
}

const std::vector<VSgbFixedColumn>& NetworkNodeGroupColumns()
{
    static const std::vector<VSgbFixedColumn> columns = { { 33219, 250, 0 }, { 33230, 250, 0 } };
    return columns;
}

void AppendGroupColumns(const std::vector<VSgbFixedColumn>& columns, VSgbColumnTitles& titles,
    std::vector<int>& storedWidths, int listKind)
{
    // Without stored widths the defaults of all columns go into the caller's vector, whatever the
    // list kind; for the node groups that gives 250 and 150. A vector that is not empty is passed
    // on as it is.
    if (storedWidths.empty())
        for (const VSgbFixedColumn& column : columns)
            storedWidths.push_back(column.width);
    AppendFixedColumns(columns, listKind, titles, storedWidths);
}

// The type must have a column manager in the document's user infos; the assertion guards the
// dereference below it.
VSgbColumnManager& GroupColumnManager(VSgbDatabaseDocument& document, int type)
{
    VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(type);
    SgbAssert(manager != nullptr, "columnManager", kGroupSource, 100);
    return *manager;
}

/// The stored widths of the list, its fixed columns, then the attribute columns of the type.
void BuildGroupList(VSgbDatabaseDocument& document, int manager, const std::vector<VSgbFixedColumn>& columns,
    int attrType, VSgbColumnTitles& titles)
{
    // A copy, so filling in default widths for display does not write them to the column manager.
    std::vector<int> stored = GroupColumnManager(document, manager).GetColumns();
    AppendGroupColumns(columns, titles, stored, 30);
    // The size is read after the fixed columns were appended, so it is the index of the first
    // attribute column. Swapping this with the step above would pass the wrong index.
    AddAttrDefColumns(document.GetDatabase(), attrType, titles, titles.size(), stored, 30);
}

// Shared by the group view and the network/group row, so both give the same caption. A group
// "Body" with three members yields the label 33230, ": Body,", some spaces and the string 33275
// formatted with 3.
std::string MembersCaption(VSgbDatabase& database, const VNodeGroupAd& group)
{
    const int members = static_cast<int>(database.CollectByOwner(group).size());
    return VResString(33230).str() + ": " + group.GetName() + ",     " + VResString(33275, members).str();
}

// The cast is unchecked, so this function may be handed to FillListWith only together with a
// VSgbViewNodeGroup; the three functions below have the same bond with their own view. The null
// hint marks a fill that does not come from an update.
int FillNodeGroupRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeGroup&>(owner), nullptr);
}

int FillNodeGroupsRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeGroups&>(owner), nullptr);
}

int FillNodeGroupNodeRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeGroupNode&>(owner), nullptr);
}

int FillNetworkNodeGroupRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNetworkNodeGroup&>(owner), nullptr);
}

/// Runs a create command of a relation into command; the new row, or null with the refusal in result.
template <typename Command, typename First, typename Second>
VDataAdRoot* CreateGroupRelation(VSgbDatabaseDocument& target, First& first, Second& second,
    VSgbComposedCommand& command, VValidationResultSet& result)
{
    // The command runs at once, so that later steps of the same copy can already find the new row
    // in the target. It joins the composed command even if it was refused, and it must stay alive
    // there because the new object is read from it afterwards.
    auto* create = new Command(target, first, second);
    result.Append(create->Do(false));
    command.AddCommand(*create);
    return create->GetNewObject();
}

// The answer when an end of a relation is absent from the target; the name becomes the parameter
// of the message.
VValidationResultSet NotInTarget(const std::string& name)
{
    VValidationResult missing(kTakeOverNotOffered);
    missing.AddParam(name);
    return VValidationResultSet(missing);
}

} // namespace

// One node group.

VSgbViewNodeGroup::VSgbViewNodeGroup(VNodeGroupAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    // The count depends on the list kind because GetPropertyTexts adds the comment only from kind
    // 30 on.
    mPropertyColumnCount = CountFixedColumns(NodeGroupColumns(), listKind);
}

std::string VSgbViewNodeGroup::GetDescription() const
{
    return MembersCaption(GetDatabase(), mData);
}

void VSgbViewNodeGroup::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNodeGroupRows);
}

void VSgbViewNodeGroup::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// These are the columns of the list that opens for the group, which shows its members. The columns
// of the group's own row in its parent list come from GetColumnTitles.
void VSgbViewNodeGroup::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildGroupList(GetDocument(), kNodeGroupMembersManager, NodeGroupMemberColumns(), 15, titles);
}

void VSgbViewNodeGroup::StoreColumnWidths(const std::vector<int>& widths)
{
    // Must name the same manager that GetAllColumnTitles reads, or the widths set by the user
    // would not come back.
    GroupColumnManager(GetDocument(), kNodeGroupMembersManager).SetColumnWidths(widths);
}

void VSgbViewNodeGroup::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    std::vector<int> widths;
    FillColumnHeaders(titles, widths, listKind);
}

void VSgbViewNodeGroup::FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind)
{
    AppendGroupColumns(NodeGroupColumns(), titles, storedWidths, listKind);
}

// Passes itself on with its concrete type, so that the target's overload for node groups is
// chosen, for example VSgbViewNodeGroups::Drop. The drop effect, link, paste and compare methods
// below work the same way.
VValidationResultSet VSgbViewNodeGroup::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Drop(*this, doneCommands);
}

int VSgbViewNodeGroup::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

bool VSgbViewNodeGroup::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewNodeGroup::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

bool VSgbViewNodeGroup::CanPaste(VSgbViewDataRoot& target)
{
    return target.CanPaste(*this);
}

VValidationResultSet VSgbViewNodeGroup::Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Paste(*this, doneCommands);
}

bool VSgbViewNodeGroup::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewNodeGroup::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    // Without a list there is nothing to title or fill, so callers must expect null.
    if (!list)
        return nullptr;
    list->SetWindowTitle(VResString(33299, GetAdName()).str());
    FillListView(*list, nullptr);
    return list;
}

// True means that the target was searched and has no group of this name. A target whose provider
// can save is not searched: the answer is false and counterpart stays null, so false alone does
// not prove that a group was found.
bool VSgbViewNodeGroup::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    counterpart = nullptr;
    if (target.ProviderCanSave())
        return false;
    counterpart = target.GetDatabase().FindNodeGroup(GetAdName());
    return counterpart == nullptr;
}

// Unlike FindCounterpart, this searches every target and answers true when the group exists.
bool VSgbViewNodeGroup::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = target.GetDatabase().FindNodeGroup(GetAdName());
    return found != nullptr;
}

bool VSgbViewNodeGroup::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNetwork& parent, VDataAdRoot*& existing)
{
    VDataAdRoot* group = nullptr;
    // A group missing from the target cannot be linked there yet, so the link may be copied. This
    // return leaves existing untouched, which is why the caller sets it to null beforehand.
    if (FindCounterpart(target, group))
        return true;
    existing = nullptr;
    VSgbDatabase& other = target.GetDatabase();
    VNetworkAd* network = other.FindNetwork(parent.GetAdName());
    // If network N and group G both exist in the target and are linked already, existing receives
    // that row and the answer is false.
    if (network && group)
        existing = other.FindNetworkNodeGroup(*network, *group);
    return existing == nullptr;
}

VValidationResultSet VSgbViewNodeGroup::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNetwork& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    VValidationResultSet result;
    // The row is looked up in the source database. A group that is not linked to this network, or
    // a row already dealt with in this copy, ends here with an empty result.
    VNetworkNodeGroupAd* row = GetDatabase().FindNetworkNodeGroup(parent.GetData(), mData);
    if (!row || state.handled.count(row))
        return result;
    // The group has to be copied before the check and the lookups below, since they search for it
    // in the target by name.
    if (!alreadyCopied)
        result.Append(CopyToDocument(target, command, state));
    VDataAdRoot* existing = nullptr;
    if (CanCopyLinkTo(target, parent, existing)) {
        VSgbDatabase& other = target.GetDatabase();
        // Adapters of the source database cannot be used in the target, so both ends are fetched
        // again by name. The network is not copied here; if it is missing, the result names both,
        // as in "N - G".
        VNetworkAd* network = other.FindNetwork(parent.GetAdName());
        VNodeGroupAd* group = other.FindNodeGroup(GetAdName());
        if (network && group)
            CreateGroupRelation<VSgbCreateNetworkNodeGroupCommand>(target, *network, *group, command, result);
        else
            result.Append(NotInTarget(parent.GetAdName() + " - " + GetAdName()));
    }
    // Marked even when the creation was refused or the link existed, so a second path to the same
    // row does not repeat the work or the message.
    state.handled.insert(row);
    return result;
}

void VSgbViewNodeGroup::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    texts.push_back(GetAdName());
    if (listKind > 29)
        texts.push_back(GetComment());
}

VValidationResultSet VSgbViewNodeGroup::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    // The group goes first, because each membership below needs it in the target.
    VValidationResultSet result = CopyToDocument(target, command, state);
    for (VNodeGroupNodeAd* member : GetDatabase().CollectByOwner(mData)) {
        VSgbViewNode node(member->GetNodeAd(), GetDocument(), 30);
        result.Append(node.CopyHierarchyToDocument(target, command, state));
        // The membership follows the node, since both ends must exist by then. The last argument
        // is true because the node was copied in the step before.
        result.Append(node.CopyLinkTo(target, *this, command, state, true));
    }
    return result;
}

// The keys held do not matter: a node dropped on a group is linked, never copied.
int VSgbViewNodeGroup::GetDropEffect(unsigned /*keyState*/, VSgbViewNode& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewNodeGroup::Drop(VSgbViewNode& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

// Checks only that both views share the same document object. A node that is already a member
// passes here and is refused later by LinkNode, which can give the reason.
bool VSgbViewNodeGroup::CanInsertLink(VSgbViewNode& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

VValidationResultSet VSgbViewNodeGroup::InsertLink(VSgbViewNode& linked, VSgbDoneCommands* doneCommands)
{
    return LinkNode(linked.GetData(), doneCommands);
}

// All checks come before the creation, so a refused link leaves the database unchanged.
VValidationResultSet VSgbViewNodeGroup::LinkNode(VNodeAd& node, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = GetDatabase();
    if (database.FindNodeGroupNode(mData, node))
        return RefuseLinkAfterTelling(VResString(33287).Arg(node.GetName()).Arg(GetAdName()).str());
    // Joining the group would bring the node to each network the group is linked to. If group G is
    // linked to network N and node A is already a partner of N, adding A to G is refused with both
    // names. LinkNodeGroupToNetwork holds the same rule from the other side.
    for (VNetworkNodeGroupAd* link : database.CollectNetworkNodeGroupsOfNodeGroup(mData)) {
        VNetworkAd& network = link->GetNetworkAd();
        std::vector<VNodeAd*> nodes;
        database.CollectNetworkNodePartners(network, nodes);
        // Nodes are compared by address, not by name.
        if (std::find(nodes.begin(), nodes.end(), &node) != nodes.end())
            return RefuseLinkAfterTelling(VResString(33284).Arg(node.GetName()).Arg(network.GetName()).str());
    }
    VNodeGroupNodeAd* member = nullptr;
    VValidationResultSet result = GetDocument().CreateDataAd(mData, node, member, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CreateDataAd(GetData(), linkNode.GetData(), nodeGroupNode, doneCommands)", 500);
    return result;
}

// The given list kind is ignored and 30 is used, so the row includes its comment text.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeGroupAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewNodeGroup>(adapter, document, 30);
}

// The folder of all node groups.

VSgbViewNodeGroups::VSgbViewNodeGroups(VNodeGroupsAd& adapter, VSgbDatabaseDocument& document)
    : VSgbViewDataSet(adapter, document)
{
}

std::string VSgbViewNodeGroups::GetDescription() const
{
    return VResString(33270, static_cast<int>(GetDatabase().GetNodeGroupList().size())).str();
}

void VSgbViewNodeGroups::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNodeGroupsRows);
}

void VSgbViewNodeGroups::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// The folder lists whole groups, so it uses the fixed columns of a group's own row, followed by
// the group attributes.
void VSgbViewNodeGroups::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildGroupList(GetDocument(), kNodeGroupsManager, NodeGroupColumns(), kNodeGroupType, titles);
}

void VSgbViewNodeGroups::StoreColumnWidths(const std::vector<int>& widths)
{
    GroupColumnManager(GetDocument(), kNodeGroupsManager).SetColumnWidths(widths);
}

// A drop here makes a copy, so it asks for Ctrl without other keys; dropping a group on a
// network's folder links it with any keys.
int VSgbViewNodeGroups::GetDropEffect(unsigned keyState, VSgbViewNodeGroup& dragged)
{
    return CanPaste(dragged) && OnlyControlHeld(keyState) ? DropCopy : DropNone;
}

// Does not ask CanPaste again; GetDropEffect is where a foreign or unwanted group is turned away.
VValidationResultSet VSgbViewNodeGroups::Drop(VSgbViewNodeGroup& dropped, VSgbDoneCommands* doneCommands)
{
    return Paste(dropped, doneCommands);
}

// A group from another document is not accepted, even if it is open in the same editor.
bool VSgbViewNodeGroups::CanPaste(VSgbViewNodeGroup& pasted)
{
    return &pasted.GetDocument() == &GetDocument() && IsChildCreatable();
}

VValidationResultSet VSgbViewNodeGroups::Paste(VSgbViewNodeGroup& pasted, VSgbDoneCommands* doneCommands)
{
    VNodeGroupAd* newNodeGroup = nullptr;
    // The copy itself is not needed here; only the result goes back to the caller.
    VValidationResultSet result = GetDocument().CopyDataAd(pasted.GetData(), newNodeGroup, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CopyDataAd(viewNodeGroup.GetData(), newNodeGroup, doneCommands)", 600);
    return result;
}

bool VSgbViewNodeGroups::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewNodeGroups::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(GetName());
    FillListView(*list, nullptr);
    return list;
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeGroupsAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewNodeGroups>(adapter, document);
}

// One member row.

VSgbViewNodeGroupNode::VSgbViewNodeGroupNode(VNodeGroupNodeAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
    , mGroupView(adapter.GetNodeGroupAd(), document, 30)
    , mNodeView(std::make_unique<VSgbViewNode>(adapter.GetNodeAd(), document, 30))
{
    // The member row has its own column set, and its count again follows the list kind.
    mPropertyColumnCount = CountFixedColumns(NodeGroupMemberColumns(), listKind);
}

// Defined here, where node_views.h is included, because the unique_ptr needs the complete
// VSgbViewNode to delete it.
VSgbViewNodeGroupNode::~VSgbViewNodeGroupNode() = default;

// The member row stands for its node, so it borrows the caption of the node view it holds.
std::string VSgbViewNodeGroupNode::GetDescription() const
{
    return mNodeView->GetDescription();
}

std::string VSgbViewNodeGroupNode::GetName() const
{
    return mData.GetNodeAd().GetDisplayName();
}

void VSgbViewNodeGroupNode::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNodeGroupNodeRows);
}

void VSgbViewNodeGroupNode::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNodeGroupNode::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // The children of the member's node, as the node's own list shows them.
    BuildNodeSignalListColumns(GetDocument(), titles);
}

// Counterpart of BuildNodeSignalListColumns above: the widths belong to the node signal list, not
// to a list of group members.
void VSgbViewNodeGroupNode::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreNodeSignalListColumnWidths(GetDocument(), widths);
}

// The empty widths make the member row's own headers appear with their default widths. The columns
// of its child list come from GetAllColumnTitles.
void VSgbViewNodeGroupNode::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    std::vector<int> widths;
    FillColumnHeaders(titles, widths, listKind);
}

void VSgbViewNodeGroupNode::FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind)
{
    AppendGroupColumns(NodeGroupMemberColumns(), titles, storedWidths, listKind);
}

VSgbExplorerList* VSgbViewNodeGroupNode::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(VResString(33300, mData.GetNodeAd().GetName()).str());
    FillListView(*list, nullptr);
    return list;
}

VValidationResultSet VSgbViewNodeGroupNode::CheckModifiable(int column)
{
    // The general check comes first, so its refusal takes precedence over the column rule.
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    // Columns 0 and 1 are the node and group names, which make up the membership itself, so they
    // answer 205. The node id and comment, columns 2 and 3, pass. A column inserted in front of
    // NodeGroupMemberColumns would shift this lock.
    return column == 0 || column == 1 ? VValidationResultSet(VValidationResult(205)) : VValidationResultSet();
}

// A membership has no name of its own, so it is identified by the names of its two ends. If either
// end is missing, found stays null and the answer is false.
bool VSgbViewNodeGroupNode::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VNodeGroupAd* group = database.FindNodeGroup(mData.GetNodeGroupAd().GetName());
    VNodeAd* node = database.FindNode(mData.GetNodeAd().GetName());
    if (group && node)
        found = database.FindNodeGroupNode(*group, *node);
    return found != nullptr;
}

// Copies neither end: group and node must already be in the target. Whichever is missing, the
// refusal carries the node's display name.
VValidationResultSet VSgbViewNodeGroupNode::CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    created = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VNodeGroupAd* group = database.FindNodeGroup(mData.GetNodeGroupAd().GetName());
    VNodeAd* node = database.FindNode(mData.GetNodeAd().GetName());
    if (!group || !node)
        return NotInTarget(GetName());
    VValidationResultSet result;
    created = CreateGroupRelation<VSgbCreateNodeGroupNodeCommand>(target, *group, *node, command, result);
    return result;
}

void VSgbViewNodeGroupNode::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    const VNodeAd& node = mData.GetNodeAd();
    texts.push_back(node.GetName());
    texts.push_back(mData.GetNodeGroupAd().GetName());
    // The id text comes from the held node view, so it is formatted as in the node's own row.
    texts.push_back(mNodeView->GetNodeIdText());
    if (listKind >= 30)
        texts.push_back(node.GetComment());
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeGroupNodeAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewNodeGroupNode>(adapter, document, 30);
}

// A network's node-group folder.

VSgbViewNetworkNodeGroups::VSgbViewNetworkNodeGroups(VNetworkNodeGroupsAd& adapter, VSgbDatabaseDocument& document)
    : VSgbViewDataBranch(adapter, document)
{
}

// The folder adapter must hang below a network; any other parent, or none, trips the assertion.
VNetworkAd& VSgbViewNetworkNodeGroups::GetNetworkAd() const
{
    auto* network = dynamic_cast<VNetworkAd*>(mData.GetParentAd());
    SgbAssert(network != nullptr, "network", kGroupSource, 700);
    return *network;
}

std::string VSgbViewNetworkNodeGroups::GetDescription() const
{
    // Counts the groups linked to this network, whereas the folder of all groups uses the same
    // string for every group in the database.
    const int count = static_cast<int>(GetDatabase().CollectNetworkNodeGroupsOfNetwork(GetNetworkAd()).size());
    return VResString(33270, count).str();
}

// This folder has no list of its own, so neither its rows nor its list columns may be requested.
void VSgbViewNetworkNodeGroups::FillListView(VSgbExplorerList& /*list*/, const VSgbUpdateHint* /*hint*/)
{
    AssertFailed("0", kGroupSource, 710);
}

void VSgbViewNetworkNodeGroups::UpdateListView(VSgbExplorerList& /*list*/, const VSgbUpdateHint* /*hint*/)
{
    AssertFailed("0", kGroupSource, 715);
}

void VSgbViewNetworkNodeGroups::GetAllColumnTitles(VSgbColumnTitles& /*titles*/)
{
    AssertFailed("0", kGroupSource, 720);
}

// As with a node dropped on a group, the keys are ignored and the drop makes a link.
int VSgbViewNetworkNodeGroups::GetDropEffect(unsigned /*keyState*/, VSgbViewNodeGroup& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewNetworkNodeGroups::Drop(VSgbViewNodeGroup& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

// Tests the document only; existing links and shared nodes are refused later, with a message, in
// LinkNodeGroupToNetwork.
bool VSgbViewNetworkNodeGroups::CanInsertLink(VSgbViewNodeGroup& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

VValidationResultSet VSgbViewNetworkNodeGroups::InsertLink(VSgbViewNodeGroup& linked, VSgbDoneCommands* doneCommands)
{
    return LinkNodeGroup(linked.GetData(), doneCommands);
}

VValidationResultSet VSgbViewNetworkNodeGroups::LinkNodeGroup(VNodeGroupAd& group, VSgbDoneCommands* doneCommands)
{
    return LinkNodeGroupToNetwork(GetDocument(), GetNetworkAd(), group, doneCommands);
}

VValidationResultSet LinkNodeGroupToNetwork(
    VSgbDatabaseDocument& document, VNetworkAd& network, VNodeGroupAd& group, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = document.GetDatabase();
    // The pair is looked up by database ids, and a second link between the same group and network
    // is refused.
    if (database.FindNetworkNodeGroup(*network.GetDbID(), *group.GetDbID()))
        return RefuseLinkAfterTelling(VResString(33288).Arg(group.GetName()).Arg(network.GetName()).str());
    std::vector<VNodeAd*> nodes;
    // Collected once before the loop, which is enough because nothing is created until all members
    // have been checked.
    database.CollectNetworkNodePartners(network, nodes);
    // One clash refuses the whole group. With members A and B and a network that already has B,
    // the refusal names B and A is not linked either. An empty group passes.
    for (VNodeGroupNodeAd* member : database.CollectByOwner(group)) {
        VNodeAd& node = member->GetNodeAd();
        if (std::find(nodes.begin(), nodes.end(), &node) != nodes.end())
            return RefuseLinkAfterTelling(VResString(33284).Arg(node.GetName()).Arg(network.GetName()).str());
    }
    VNetworkNodeGroupAd* row = nullptr;
    VValidationResultSet result = document.CreateDataAd(network, group, row, doneCommands);
    TraceViewResult(33165, result,
        "GetDocument().CreateDataAd(GetData().GetNetwork(), linkNodeGroup.GetData() , networkNodeGroup, doneCommands)", 760);
    return result;
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNetworkNodeGroupsAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewNetworkNodeGroups>(adapter, document);
}

// One network/node-group row.

VSgbViewNetworkNodeGroup::VSgbViewNetworkNodeGroup(VNetworkNodeGroupAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
    , mNetworkView(adapter.GetNetworkAd(), document, 30)
    , mGroupView(adapter.GetNodeGroupAd(), document, 30)
{
    // The held network and group views use kind 30, but this count follows the kind of the row
    // itself.
    mPropertyColumnCount = CountFixedColumns(NetworkNodeGroupColumns(), listKind);
}

std::string VSgbViewNetworkNodeGroup::GetDescription() const
{
    // The caption describes the group end of the row: its name and its number of members, not the
    // network.
    return MembersCaption(GetDatabase(), mData.GetNodeGroupAd());
}

void VSgbViewNetworkNodeGroup::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNetworkNodeGroupRows);
}

void VSgbViewNetworkNodeGroup::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNetworkNodeGroup::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // The nodes of the group: the node list's columns and node attributes.
    std::vector<int> stored = GroupColumnManager(GetDocument(), kNetworkNodeGroupManager).GetColumns();
    BuildPropertyColumns(VSgbColumnSet::Network, GetDatabase(), titles, stored, 30);
    // Must follow the property columns, because the current number of titles is passed as the
    // position where the attribute columns begin.
    AddAttrDefColumns(GetDatabase(), 6, titles, titles.size(), stored, 30);
}

void VSgbViewNetworkNodeGroup::StoreColumnWidths(const std::vector<int>& widths)
{
    GroupColumnManager(GetDocument(), kNetworkNodeGroupManager).SetColumnWidths(widths);
}

void VSgbViewNetworkNodeGroup::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    std::vector<int> widths;
    FillColumnHeaders(titles, widths, listKind);
}

// Headers of the row itself, network and group; GetAllColumnTitles serves the list of nodes below
// it.
void VSgbViewNetworkNodeGroup::FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind)
{
    AppendGroupColumns(NetworkNodeGroupColumns(), titles, storedWidths, listKind);
}

VSgbExplorerList* VSgbViewNetworkNodeGroup::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(VResString(33301, mData.GetNodeGroupAd().GetName()).str());
    FillListView(*list, nullptr);
    return list;
}

// Both ends are searched by name in the target before the link between them, so a missing end
// gives false with found set to null.
bool VSgbViewNetworkNodeGroup::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VNetworkAd* network = database.FindNetwork(mData.GetNetworkAd().GetName());
    VNodeGroupAd* group = database.FindNodeGroup(mData.GetNodeGroupAd().GetName());
    if (network && group)
        found = database.FindNetworkNodeGroup(*network, *group);
    return found != nullptr;
}

VValidationResultSet VSgbViewNetworkNodeGroup::CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    created = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VNetworkAd* network = database.FindNetwork(mData.GetNetworkAd().GetName());
    VNodeGroupAd* group = database.FindNodeGroup(mData.GetNodeGroupAd().GetName());
    // Neither end is created here. The refusal names the group even when it is the network that is
    // missing.
    if (!network || !group)
        return NotInTarget(mData.GetNodeGroupAd().GetName());
    VValidationResultSet result;
    // Stays null when the command is refused; the reason is then in the result.
    created = CreateGroupRelation<VSgbCreateNetworkNodeGroupCommand>(target, *network, *group, command, result);
    return result;
}

// Two texts for every list kind, in the order of NetworkNodeGroupColumns.
void VSgbViewNetworkNodeGroup::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    texts.push_back(mData.GetNetworkAd().GetName());
    texts.push_back(mData.GetNodeGroupAd().GetName());
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNetworkNodeGroupAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewNetworkNodeGroup>(adapter, document, 30);
}

} // namespace editor
