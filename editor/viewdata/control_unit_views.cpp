/*
 * Gives the object lists and trees their views of a control unit and of its links to environment
 * variables and nodes. A view reads its adapter for texts and columns, lets the list fill itself
 * from the view, and turns drag, paste and copy into calls on the document. Calls that take a
 * second view are passed on to that view with this one as argument, so the overload for the
 * concrete type decides. Copying into another document matches objects by name, and the ends of a
 * link have to be there before the link. Column tables, row texts and the column numbers in
 * CheckModifiable share one order and must change together.
 */
#include "editor/viewdata/internal/link_copy.h"
#include "editor/viewdata/control_unit_views.h"

#include "editor/adapters/relation_ad.h"
#include "editor/commands/create_command.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/vehicle_views.h"

#include <strings.h>

namespace editor {

namespace {

std::vector<VSgbFixedColumn> ControlUnitColumns()
{
    // Title id, default width and lowest list kind: list kind 0 shows one column, list kind 30
    // shows both. GetPropertyTexts has to deliver its texts in this order and with the same
    // limits.
    return { { 33189, 250, 0 }, { 33191, 150, 30 } };
}

// The cast is unchecked, so this may only be handed over together with a VSgbViewControlUnit as
// owner, as FillListView does. It also selects the FillObjectList overload for this view type.
int FillControlUnitRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewControlUnit&>(owner), nullptr);
}

/// The environment-variables branch first, the rest by name.
int CompareControlUnitChildren(const VSgbViewDataRoot& a, const VSgbViewDataRoot& b)
{
    const bool aFirst = a.GetData().GetObjectType() == 1014;
    const bool bFirst = b.GetData().GetObjectType() == 1014;
    // Exactly one of the two is the branch, so it wins whatever its name. When both or neither are
    // of type 1014, the names decide.
    if (aFirst != bFirst)
        return aFirst ? -1 : 1;
    // Case is ignored: "abs" and "ABS" compare as equal, and their mutual order is then left to
    // the sort.
    return strcasecmp(a.GetName().c_str(), b.GetName().c_str());
}

} // namespace

VSgbViewControlUnit::VSgbViewControlUnit(VControlUnitAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    // Counted for the list kind of this view: 1 below 30, 2 from 30 on. The count has to fit the
    // number of texts GetPropertyTexts adds for the same list kind.
    mPropertyColumnCount = CountFixedColumns(ControlUnitColumns(), listKind);
}

std::string VSgbViewControlUnit::GetDescription() const
{
    return VResString(33222).str() + ": " + GetName();
}

void VSgbViewControlUnit::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    // The hint is ignored because this is a complete fill; changes described by a hint go through
    // UpdateListView.
    FillListWith(list, *this, &FillControlUnitRows);
}

void VSgbViewControlUnit::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewControlUnit::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // Reads the widths from the manager of the same set that StoreColumnWidths writes to. If the
    // two named different sets, a user's widths would be lost on the next build.
    BuildListColumns(VSgbColumnSet::ControlUnit, GetDocument(), titles);
}

void VSgbViewControlUnit::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::ControlUnit, GetDocument(), widths);
}

void VSgbViewControlUnit::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetControlUnitColumns(GetDocument(), titles, listKind);
}

void VSgbViewControlUnit::GetControlUnitColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    // Plug-in columns and attribute columns both belong to object type 4. The attribute columns
    // appear above list kind 10, so list kind 0 gives the name and the plug-in columns alone.
    BuildViewColumns(ControlUnitColumns(), document, 4, 4, listKind, titles);
}

VValidationResultSet VSgbViewControlUnit::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    // Second half of a double dispatch: here *this has the static type VSgbViewControlUnit, so the
    // target's overload for control units is chosen. The same holds for the other forwarding
    // methods below; moving one of them into a base class would select a different overload.
    return target.Drop(*this, doneCommands);
}

int VSgbViewControlUnit::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

bool VSgbViewControlUnit::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewControlUnit::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

bool VSgbViewControlUnit::CanPaste(VSgbViewDataRoot& target)
{
    return target.CanPaste(*this);
}

VValidationResultSet VSgbViewControlUnit::Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Paste(*this, doneCommands);
}

bool VSgbViewControlUnit::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewControlUnit::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    // Without a list there is nothing to title or fill, and the caller has to expect null.
    if (!list)
        return nullptr;
    list->SetWindowTitle("Nodes from ECU '" + GetAdName() + "'");
    FillListView(*list, nullptr);
    return list;
}

// The base class is asked first and its refusal is returned unchanged; the column rules below
// apply only if it had none. Columns from 2 on, such as the attribute columns, are not restricted
// here.
VValidationResultSet VSgbViewControlUnit::CheckModifiable(int column)
{
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    VSgbDatabase& database = GetDatabase();
    bool writable = true;
    // Both conditions must hold for the name, while the comment below does not depend on the
    // provider. A saving provider with a writable comment column therefore refuses column 0 with
    // 205 and accepts column 1.
    if (column == 0)
        writable = database.CanWriteControlUnitName() && !GetDocument().ProviderCanSave();
    else if (column == 1)
        writable = database.CanWriteControlUnitComment();
    return writable ? VValidationResultSet() : VValidationResultSet(VValidationResult(205));
}

// True means that the control unit is still missing in the target, not that one was found. False
// has two meanings, told apart by the adapter: null for a target whose provider saves, set when
// the name is already taken.
bool VSgbViewControlUnit::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    counterpart = nullptr;
    if (target.ProviderCanSave())
        return false;
    counterpart = target.GetDatabase().FindControlUnit(GetAdName());
    return counterpart == nullptr;
}

// The opposite sense of FindCounterpart: true means found, and the provider of the target plays no
// part.
bool VSgbViewControlUnit::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = target.GetDatabase().FindControlUnit(GetAdName());
    return found != nullptr;
}

void VSgbViewControlUnit::SortTreeChildren(VSgbExplorerTree& tree, void* item, const VSgbUpdateHint* hint)
{
    // New or renamed children can break the order, so they call for a sort, as does a call without
    // a hint. A hint that lists neither created nor modified objects leaves the present order as
    // it is.
    if (!hint || !hint->GetModifiedObjects().empty() || !hint->GetCreatedObjects().empty())
        tree.SortChildren(item, &CompareControlUnitChildren);
}

int VSgbViewControlUnit::GetDropEffect(unsigned /*keyState*/, VSgbViewNode& dragged)
{
    // The key state has no influence: a node can be linked to the ECU or refused, but not moved or
    // copied by dropping.
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

int VSgbViewControlUnit::GetDropEffect(unsigned /*keyState*/, VSgbViewEnvVar& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewControlUnit::Drop(VSgbViewNode& dropped, VSgbDoneCommands* doneCommands)
{
    // InsertLink refuses an existing pair but does not repeat the conditions of CanInsertLink. The
    // provider and same-document rules therefore hold only when CanInsertLink or GetDropEffect was
    // asked beforehand.
    return InsertLink(dropped, doneCommands);
}

VValidationResultSet VSgbViewControlUnit::Drop(VSgbViewEnvVar& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewControlUnit::CanInsertLink(VSgbViewNode& linked)
{
    // Compares the addresses of the document objects, not their names, because a relation joins
    // two adapters of one database.
    return !GetDocument().ProviderCanSave() && &linked.GetDocument() == &GetDocument();
}

bool VSgbViewControlUnit::CanInsertLink(VSgbViewEnvVar& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

VValidationResultSet VSgbViewControlUnit::InsertLink(VSgbViewNode& linked, VSgbDoneCommands* doneCommands)
{
    VNodeAd& node = linked.GetData();
    // Looked up before creating, so that a pair gets no second relation. The refusal names the
    // node first and the ECU second, in the order in which the message takes its arguments.
    if (GetDatabase().FindControlUnitNode(mData, node))
        return RefuseLinkAfterTelling(VResString(33286).Arg(node.GetName()).Arg(GetAdName()).str());
    VControlUnitNodeAd* relation = nullptr;
    VValidationResultSet result = GetDocument().CreateDataAd(mData, node, relation, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CreateDataAd( GetData(), aLinkNode.GetData(), lControlUnitNode, doneCommands)", 560);
    return result;
}

VValidationResultSet VSgbViewControlUnit::InsertLink(VSgbViewEnvVar& linked, VSgbDoneCommands* doneCommands)
{
    VEnvVarAd& variable = linked.GetData();
    // Same order as for nodes: first the lookup of the pair, then the creation, so a refused link
    // leaves the database unchanged.
    if (GetDatabase().FindControlUnitEnvVar(mData, variable))
        return RefuseLinkAfterTelling(VResString(33285).Arg(variable.GetName()).Arg(GetAdName()).str());
    VControlUnitEnvVarAd* relation = nullptr;
    VValidationResultSet result = GetDocument().CreateDataAd(mData, variable, relation, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CreateDataAd( GetData(), aLinkEnvVar.GetData(), lControlUnitEnvVar, doneCommands)", 580);
    return result;
}

VValidationResultSet VSgbViewControlUnit::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    // The ECU goes first, then each member before its link, because a link needs both of its ends
    // in the target. Results are appended and not tested, so a failure in one member does not stop
    // the copying of the next.
    VValidationResultSet result = CopyToDocument(target, command, state);
    VSgbDatabase& database = GetDatabase();
    for (VControlUnitNodeAd* relation : database.CollectRelationsOf(mData)) {
        // A temporary view on the source document, needed for its copy methods alone. The final
        // true in CopyLinkTo tells it that the ends have already been copied.
        VSgbViewNode node(relation->GetNodeAd(), GetDocument(), 30);
        result.Append(node.CopyHierarchyToDocument(target, command, state));
        result.Append(node.CopyLinkTo(target, *this, command, state, true));
    }
    std::vector<VControlUnitEnvVarAd*> variables;
    for (VControlUnitEnvVarAd* relation : database.CollectControlUnitEnvVars(mData, variables)) {
        VSgbViewEnvVar variable(relation->GetEnvVarAd(), GetDocument(), 30);
        result.Append(variable.CopyHierarchyToDocument(target, command, state));
        result.Append(variable.CopyLinkTo(target, *this, command, state, true));
    }
    return result;
}

bool VSgbViewControlUnit::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewVehicle& parent, VDataAdRoot*& existing)
{
    VDataAdRoot* unit = nullptr;
    existing = nullptr;
    // If the target lacks the ECU it cannot have a link to it either, so the answer is true at
    // once and existing stays null.
    if (FindCounterpart(target, unit))
        return true;
    VSgbDatabase& other = target.GetDatabase();
    // The vehicle is matched by name, and the link is then looked up with the ids of the target's
    // own adapters. The ids of the source database would not fit here. If the target has no such
    // vehicle, existing stays null and the link counts as missing.
    VVehicleAd* vehicle = other.FindVehicle(parent.GetAdName());
    if (vehicle && unit)
        existing = other.FindVehicleControlUnit(*vehicle->GetDbID(), *unit->GetDbID());
    return existing == nullptr;
}

bool VSgbViewControlUnit::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing)
{
    // The roles are swapped: the other view gets this ECU as the parent and decides with its own
    // overload. CopyLinkTo with a general view works the same way.
    return other.CanCopyLinkTo(target, *this, existing);
}

VValidationResultSet VSgbViewControlUnit::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewVehicle& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    // The source relation is found by the ids of this document, whereas the two callbacks work on
    // the target. The text "vehicle - ECU" names the link.
    return link_copy::CopyLink<VSgbViewVehicleControlUnit>(*this, target,
        GetDatabase().FindVehicleControlUnit(*parent.GetData().GetDbID(), *mData.GetDbID()),
        parent.GetAdName() + " - " + GetAdName(), command, state, alreadyCopied,
        [&](VDataAdRoot*& existing) { return CanCopyLinkTo(target, parent, existing); },
        [&]() -> VSgbCreateVehicleControlUnitCommand* {
            // Both ends are looked up when the callback runs and not before, so ends that were
            // created in the target by then are found. If either is missing, null is returned and
            // no command is made.
            VVehicleAd* vehicle = target.GetDatabase().FindVehicle(parent.GetAdName());
            VControlUnitAd* unit = target.GetDatabase().FindControlUnit(GetAdName());
            return vehicle && unit ? new VSgbCreateVehicleControlUnitCommand(target, *vehicle, *unit) : nullptr;
        });
}

VValidationResultSet VSgbViewControlUnit::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return other.CopyLinkTo(target, *this, command, state, alreadyCopied);
}

void VSgbViewControlUnit::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    texts.push_back(GetAdName());
    // The same limit as the 30 in ControlUnitColumns. The relation views rely on list kind 0
    // adding exactly one text, the name.
    if (listKind > 29)
        texts.push_back(GetComment());
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VControlUnitAd& adapter, int /*listKind*/)
{
    // The requested list kind is ignored; the view is built for 30 and so has both property
    // columns.
    return std::make_unique<VSgbViewControlUnit>(adapter, document, 30);
}

} // namespace editor

namespace editor {

namespace {

std::vector<VSgbFixedColumn> ControlUnitEnvVarColumns()
{
    // The limits add up to 2 columns at list kind 0, 4 at 10, 9 at 20 and 10 at 30. The variable's
    // name stands first and the ECU's second, which GetPropertyTexts achieves by a swap.
    return { { 33221, 250, 0 }, { 33222, 250, 0 }, { 33202, 100, 10 }, { 33204, 100, 10 }, { 33199, 50, 20 },
        { 33198, 50, 20 }, { 33200, 50, 20 }, { 34090, 50, 20 }, { 33201, 100, 20 }, { 33191, 150, 30 } };
}

std::vector<VSgbFixedColumn> ControlUnitNodeColumns()
{
    // Three columns at list kind 0 and four from 30 on. Their positions are the column numbers
    // that CheckModifiable tests: node name 0, ECU name 1, address 2, comment 3.
    return { { 33220, 250, 0 }, { 33222, 250, 0 }, { 33224, 55, 0 }, { 33191, 150, 30 } };
}

int FillControlUnitEnvVarRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    // Unchecked as well: the owner must be the ECU/variable view that FillListView passes.
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewControlUnitEnvVar&>(owner), nullptr);
}

int FillControlUnitNodeRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewControlUnitNode&>(owner), nullptr);
}

void EditMemberOf(VSgbViewPtr member)
{
    // A missing view or one that refuses editing is passed over silently, so EditMember gives its
    // caller no sign that nothing was edited.
    if (member && member->CanEdit())
        member->EditProperties();
}

} // namespace

VSgbViewControlUnitEnvVar::VSgbViewControlUnitEnvVar(VControlUnitEnvVarAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
{
    mPropertyColumnCount = CountFixedColumns(ControlUnitEnvVarColumns(), listKind);
}

std::string VSgbViewControlUnitEnvVar::GetDescription() const
{
    return "ECU - Env. Variable: " + GetSecondAd().GetName() + " [" + GetFirstAd().GetName() + "]";
}

void VSgbViewControlUnitEnvVar::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillControlUnitEnvVarRows);
}

void VSgbViewControlUnitEnvVar::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewControlUnitEnvVar::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // This is the stored column set for environment variables, not the table above;
    // GetColumnTitles uses the table. StoreColumnWidths must name the same set as this method.
    BuildListColumns(VSgbColumnSet::EnvVar, GetDocument(), titles);
}

void VSgbViewControlUnitEnvVar::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::EnvVar, GetDocument(), widths);
}

void VSgbViewControlUnitEnvVar::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetControlUnitEnvVarColumns(GetDocument(), titles, listKind);
}

void VSgbViewControlUnitEnvVar::GetControlUnitEnvVarColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    // Above list kind 10 the attribute columns follow, one per definition of object type 21, the
    // type of the relation and not that of the ECU, which is 4.
    BuildViewColumns(ControlUnitEnvVarColumns(), document, -1, 21, listKind, titles);
}

void VSgbViewControlUnitEnvVar::EditMember()
{
    EditMemberOf(MemberView());
}

bool VSgbViewControlUnitEnvVar::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewControlUnitEnvVar::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle("ECUs which use the environmental variable '" + GetSecondAd().GetName() + "'");
    FillListView(*list, nullptr);
    return list;
}

VValidationResultSet VSgbViewControlUnitEnvVar::CheckModifiable(int column)
{
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    return column == 0 || column == 1 ? VValidationResultSet(VValidationResult(205)) : VValidationResultSet();
}

bool VSgbViewControlUnitEnvVar::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VControlUnitAd* unit = database.FindControlUnit(GetFirstAd().GetName());
    VEnvVarAd* variable = database.FindEnvVar(GetSecondAd().GetName());
    // The pair is looked up only when both names exist in the target; otherwise found stays null
    // and the result is false.
    if (unit && variable)
        found = database.FindControlUnitEnvVar(*unit, *variable);
    return found != nullptr;
}

// Creates the relation between ends that already exist in the target under the same names. It does
// not create a missing end but returns RuntimeError_UnexpectedCase, so ECU and variable must be
// copied before this is called.
VValidationResultSet VSgbViewControlUnitEnvVar::CreateInDatabase(
    VSgbDatabaseDocument& target, VSgbComposedCommand& /*command*/, VDataAdRoot*& created)
{
    created = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VControlUnitAd* unit = database.FindControlUnit(GetFirstAd().GetName());
    VEnvVarAd* variable = database.FindEnvVar(GetSecondAd().GetName());
    if (!unit || !variable)
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
    // Starts as null, so created stays null unless CreateDataAd sets a relation. The result has to
    // be checked as well.
    VControlUnitEnvVarAd* relation = nullptr;
    VValidationResultSet result = target.CreateDataAd(*unit, *variable, relation, nullptr);
    created = relation;
    return result;
}

void VSgbViewControlUnitEnvVar::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    // The caller's list may already hold texts, so the swap at the end counts from this position
    // and not from 0.
    const std::size_t first = texts.size();
    VSgbViewControlUnit unit(GetFirstAd(), GetDocument(), 30);
    // List kind 0 keeps this to a single text, the ECU's name. With the comment added as well, the
    // swap below would exchange the wrong entries.
    unit.GetPropertyTexts(texts, 0);
    VSgbViewPtr member = MemberView();
    // Only a view of this type can supply the full texts of the variable. In the other case, which
    // includes a null member view, the name alone is added, so that there is always a second entry
    // to swap.
    if (auto* variable = dynamic_cast<VSgbViewData<VEnvVarAd, 46>*>(member.get()))
        variable->GetPropertyTexts(texts, listKind);
    else
        texts.push_back(GetSecondAd().GetName());
    // Brings the variable's name to the front: "ECU1", "Speed", further texts become "Speed",
    // "ECU1", further texts, which is the order of the columns.
    std::swap(texts[first], texts[first + 1]);
}

VControlUnitAd& VSgbViewControlUnitEnvVar::GetFirstAd() const
{
    return mData.GetControlUnitAd();
}

VEnvVarAd& VSgbViewControlUnitEnvVar::GetSecondAd() const
{
    return mData.GetEnvVarAd();
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VControlUnitEnvVarAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewControlUnitEnvVar>(adapter, document, 30);
}

// The ECU/node relation.

VSgbViewControlUnitNode::VSgbViewControlUnitNode(VControlUnitNodeAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
    , mControlUnitView(adapter.GetControlUnitAd(), document, 30)
    , mNodeView(CreateViewFor(document, adapter.GetNodeAd(), 30))
{
    // The count follows the list kind passed in, although the two member views are built for 30.
    // The texts stay in step because GetPropertyTexts passes its own list kind on.
    mPropertyColumnCount = CountFixedColumns(ControlUnitNodeColumns(), listKind);
}

std::string VSgbViewControlUnitNode::GetDescription() const
{
    return "ECU - Node: " + GetSecondAd().GetName() + " [" + GetFirstAd().GetName() + "]";
}

void VSgbViewControlUnitNode::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillControlUnitNodeRows);
}

void VSgbViewControlUnitNode::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewControlUnitNode::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // The opened list shows the signals of the node, so its columns come from the node's view.
    // Without such a view the titles are left untouched.
    if (mNodeView)
        mNodeView->GetAllColumnTitles(titles);
}

void VSgbViewControlUnitNode::StoreColumnWidths(const std::vector<int>& widths)
{
    // Stored as widths of the node's signal list, since that is the list this view opens; they are
    // not widths of the ECU/node columns.
    StoreNodeSignalListColumnWidths(GetDocument(), widths);
}

void VSgbViewControlUnitNode::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetControlUnitNodeColumns(GetDocument(), titles, listKind);
}

void VSgbViewControlUnitNode::GetControlUnitNodeColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    // Above list kind 10 this adds the attribute columns of object type 5.
    BuildViewColumns(ControlUnitNodeColumns(), document, -1, 5, listKind, titles);
}

void VSgbViewControlUnitNode::EditMember()
{
    EditMemberOf(MemberView());
}

bool VSgbViewControlUnitNode::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewControlUnitNode::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle("Signals from node '" + GetAdName() + "'");
    FillListView(*list, nullptr);
    return list;
}

VValidationResultSet VSgbViewControlUnitNode::CheckModifiable(int column)
{
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    // The ECU's name needs the same two conditions as in the ECU's own view, so it cannot be
    // changed through this row where that view refuses it. The node name (0) and the comment (3)
    // are not restricted here.
    if (column == 1 && !(GetDatabase().CanWriteControlUnitName() && !GetDocument().ProviderCanSave()))
        return VValidationResultSet(VValidationResult(205));
    if (column == 2 && !GetDatabase().CanWriteNodeAddress())
        return VValidationResultSet(VValidationResult(205));
    return VValidationResultSet();
}

bool VSgbViewControlUnitNode::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VControlUnitAd* unit = database.FindControlUnit(GetFirstAd().GetName());
    VNodeAd* node = database.FindNode(GetSecondAd().GetName());
    // Both ends must exist in the target under their names before the pair can be looked up; if
    // one is missing, found stays null.
    if (unit && node)
        found = database.FindControlUnitNode(*unit, *node);
    return found != nullptr;
}

VValidationResultSet VSgbViewControlUnitNode::CreateInDatabase(
    VSgbDatabaseDocument& target, VSgbComposedCommand& /*command*/, VDataAdRoot*& created)
{
    created = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VControlUnitAd* unit = database.FindControlUnit(GetFirstAd().GetName());
    VNodeAd* node = database.FindNode(GetSecondAd().GetName());
    // As with variables, a missing end is an error and is not created here, so the ECU and the
    // node have to be in the target first.
    if (!unit || !node)
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
    VControlUnitNodeAd* relation = nullptr;
    VValidationResultSet result = target.CreateDataAd(*unit, *node, relation, nullptr);
    created = relation;
    return result;
}

void VSgbViewControlUnitNode::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    const std::size_t first = texts.size();
    // Adds one text, the ECU's name, because list kind 0 leaves out the comment. The swap below
    // depends on that.
    mControlUnitView.GetPropertyTexts(texts, 0);
    GetSecondAd().GetColumnTexts(texts, listKind);
    // The node's texts begin with its name, so "ECU1", "Gateway", address becomes "Gateway",
    // "ECU1", address. GetColumnTexts has to add at least one text for the second position to
    // exist.
    std::swap(texts[first], texts[first + 1]);
}

VControlUnitAd& VSgbViewControlUnitNode::GetFirstAd() const
{
    return mData.GetControlUnitAd();
}

VNodeAd& VSgbViewControlUnitNode::GetSecondAd() const
{
    return mData.GetNodeAd();
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VControlUnitNodeAd& adapter, int /*listKind*/)
{
    // Built for list kind 30 whatever was asked for, so the view counts all four property columns.
    return std::make_unique<VSgbViewControlUnitNode>(adapter, document, 30);
}

} // namespace editor
