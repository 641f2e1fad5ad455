/*
 * Implements three grids: the nodes of a control unit, the variables of a control unit, and the
 * list of all variables. Each grid has a constant column table whose entries read a cell, offer
 * choices or write through a view, and its constructor takes the property column count from that
 * table. The attribute columns come after the own and plug-in columns and are answered by the
 * views named in AttributeRanges. CheckModifiable decides column by column whether a cell may
 * change. Column positions are plain numbers there and in OwnColumnOwner, so reordering a table
 * means changing those methods and the headers with it.
 */
#include "editor/grids/ecu_context_grids.h"

#include "editor/data/database.h"
#include "editor/userinfo/column_manager.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/column_sets.h"

#include <array>

namespace editor {

namespace {

// Object types whose attribute definitions supply the extra columns. 5 and 21 are answered by the
// view of the relation to the control unit, 6 and 20 by the view of the node or variable itself.
constexpr int kEcuNodeType = 5, kNodeType = 6, kVariableType = 20, kEcuVariableType = 21;
/// The column manager of the list of all variables.
constexpr int kAllVariablesManager = 1003;

// The one refusal the column checks here give. Its type is expected to be nonzero, while a
// default-constructed result set stands for permission.
VValidationResultSet Refused205() { return VValidationResultSet(VValidationResult(205)); }

// Returns a copy of the stored widths, or an empty vector when the user information has no manager
// of this type, so callers need no null check.
std::vector<int> StoredWidthsOf(VSgbDatabaseDocument& document, int managerType)
{
    VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(managerType);
    return manager ? manager->GetColumns() : std::vector<int>();
}

// Brings each type outside 0 to 3 back to 0, so that the column rules have to deal with four cases
// only. A stored type of 7, for example, is treated like 0: it shows its numbers and a "-" for the
// length.
int ContextVariableType(const VEnvVarAd& variable)
{
    const int type = variable.GetVarType();
    return type < 0 || type > 3 ? 0 : type;
}

// Lists the texts in code order 0 to 3, the same range ContextVariableType lets through. True
// reports that the column has a choice list.
bool ContextVariableChoicesOfTypes(VSgbTextList& list)
{
    for (int type = 0; type < 4; ++type)
        list.push_back(EnvVarValueTypeText(type));
    return true;
}

// Like the type choices, in the order of the access codes 0 to 3. Texts already in the list stay
// in front.
bool ContextVariableChoicesOfAccess(VSgbTextList& list)
{
    for (int access = 0; access < 4; ++access)
        list.push_back(EnvVarAccessText(access));
    return true;
}

/// "<none>" and the database's value tables.
bool ContextValueTableChoices(VSgbViewDataRoot& view, VSgbTextList& list)
{
    // The names are gathered in a list of their own and then appended, so whatever the caller's
    // list already holds is kept.
    VSgbTextList names;
    view.GetDatabase().GetValueTableStringsForListViews(names);
    AppendAll(names, list);
    return true;
}

/// Minimum, Maximum and Initial Value of a String or Data variable show "-"; Length only shows for Data.
std::string NumberOrDash(const VSgbViewEnvVar& variable, std::string text)
{
    // Types 0 and 1 keep their text, 2 and 3 get the dash. The caller has already built the text
    // by then, so its getter runs for each type.
    return ContextVariableType(variable.GetData()) < 2 ? text : "-";
}
std::string LengthOrDash(const VSgbViewEnvVar& variable)
{
    // Type 3 alone has a length. Types 0 to 2, and codes outside the range because they count as
    // 0, give "-". VariableColumnCheck refuses writes by the same split.
    return ContextVariableType(variable.GetData()) == 3 ? variable.GetLengthText() : "-";
}

// --- the nodes of a control unit ---

VSgbGridEcuNodeForEcu& EcuNodeGrid(VSgbViewControlUnitNode& v) { return static_cast<VSgbGridEcuNodeForEcu&>(v); }
// Says yes for each row, without looking at it. Refusing a single column or row is the business of
// CheckModifiable.
bool EcuNodeTyped(VSgbViewControlUnitNode&) { return true; }

using EcuNodeColumn = VSgbGridColumn<VSgbViewControlUnitNode>;
// The order is fixed by the code around it: 0 and 1 are the names from the two sides of the
// relation, 2 the node's id and 3 its comment. The names have no write function. The other two
// write through the member node view, because the values belong to the node and not to the
// relation.
const std::array<EcuNodeColumn, 4> kEcuNodeColumns { {
    { [](VSgbViewControlUnitNode& v) { return v.GetSecondAd().GetName(); }, nullptr, nullptr, nullptr },
    { [](VSgbViewControlUnitNode& v) { return v.GetFirstAd().GetName(); }, nullptr, nullptr, nullptr },
    { [](VSgbViewControlUnitNode& v) { return EcuNodeGrid(v).GetMemberNode().GetNodeIdText(); }, &EcuNodeTyped, nullptr,
        [](VSgbViewControlUnitNode& v, const std::string& t, VSgbDoneCommands* d) {
            return EcuNodeGrid(v).GetMemberNode().SetNodeIdText(t, d);
        } },
    { [](VSgbViewControlUnitNode& v) { return v.GetSecondAd().GetComment(); }, &EcuNodeTyped, nullptr,
        [](VSgbViewControlUnitNode& v, const std::string& t, VSgbDoneCommands* d) {
            return EcuNodeGrid(v).GetMemberNode().SetComment(t, d);
        } },
} };

// --- the variables of a control unit ---

VSgbViewEnvVar& EcuVariableOf(VSgbViewControlUnitEnvVar& v)
{
    // The cast is unchecked, so the row must really be a VSgbGridEcuNodeForEcu's counterpart for
    // variables, VSgbGridEcuEnvVarForEcuEnvVars. This holds because the column table below is
    // handed out by that class alone.
    return static_cast<VSgbGridEcuEnvVarForEcuEnvVars&>(v).GetVariableView();
}
bool EcuVariableTyped(VSgbViewControlUnitEnvVar&) { return true; }

// Turns a setter of the variable view into a plain function with the signature a column's write
// entry needs. The setter is a template argument, so each instance is a separate function and no
// state has to be carried along.
template <VValidationResultSet (VSgbViewEnvVar::*Setter)(const std::string&, VSgbDoneCommands*)>
VValidationResultSet EcuContextWrite(VSgbViewControlUnitEnvVar& row, const std::string& text, VSgbDoneCommands* doneCommands)
{
    return (EcuVariableOf(row).*Setter)(text, doneCommands);
}

using EcuVariableColumn = VSgbGridColumn<VSgbViewControlUnitEnvVar>;
// CheckModifiable relies on these positions: 0 and 1 are names without a write function, 4 to 6
// are minimum, maximum and initial value, and 7 is the length. The type, access and value table
// columns provide choices in place of the typed entry.
const std::array<EcuVariableColumn, 11> kEcuVariableColumns { {
    { [](VSgbViewControlUnitEnvVar& v) { return v.GetSecondAd().GetName(); }, &EcuVariableTyped, nullptr, nullptr },
    { [](VSgbViewControlUnitEnvVar& v) { return v.GetFirstAd().GetName(); }, &EcuVariableTyped, nullptr, nullptr },
    { [](VSgbViewControlUnitEnvVar& v) { return EcuVariableOf(v).GetValueTypeName(); }, nullptr,
        [](VSgbViewControlUnitEnvVar&, VSgbTextList& list) { return ContextVariableChoicesOfTypes(list); },
        &EcuContextWrite<&VSgbViewEnvVar::SetVarType> },
    { [](VSgbViewControlUnitEnvVar& v) { return EcuVariableOf(v).GetUnitText(); }, &EcuVariableTyped, nullptr,
        &EcuContextWrite<&VSgbViewEnvVar::SetUnit> },
    { [](VSgbViewControlUnitEnvVar& v) { return NumberOrDash(EcuVariableOf(v), EcuVariableOf(v).GetMinimumText()); },
        &EcuVariableTyped, nullptr, &EcuContextWrite<&VSgbViewEnvVar::SetMinimum> },
    { [](VSgbViewControlUnitEnvVar& v) { return NumberOrDash(EcuVariableOf(v), EcuVariableOf(v).GetMaximumText()); },
        &EcuVariableTyped, nullptr, &EcuContextWrite<&VSgbViewEnvVar::SetMaximum> },
    { [](VSgbViewControlUnitEnvVar& v) { return NumberOrDash(EcuVariableOf(v), EcuVariableOf(v).GetInitialValueText()); },
        &EcuVariableTyped, nullptr, &EcuContextWrite<&VSgbViewEnvVar::SetInitialValue> },
    { [](VSgbViewControlUnitEnvVar& v) { return LengthOrDash(EcuVariableOf(v)); }, &EcuVariableTyped, nullptr,
        &EcuContextWrite<&VSgbViewEnvVar::SetLength> },
    { [](VSgbViewControlUnitEnvVar& v) { return EcuVariableOf(v).GetAccessText(); }, nullptr,
        [](VSgbViewControlUnitEnvVar&, VSgbTextList& list) { return ContextVariableChoicesOfAccess(list); },
        &EcuContextWrite<&VSgbViewEnvVar::SetAccess> },
    { [](VSgbViewControlUnitEnvVar& v) { return EcuVariableOf(v).GetValueTableText(); }, nullptr,
        [](VSgbViewControlUnitEnvVar& v, VSgbTextList& list) { return ContextValueTableChoices(v, list); },
        &EcuContextWrite<&VSgbViewEnvVar::SetValueTable> },
    { [](VSgbViewControlUnitEnvVar& v) { return EcuVariableOf(v).GetComment(); }, &EcuVariableTyped, nullptr,
        [](VSgbViewControlUnitEnvVar& v, const std::string& t, VSgbDoneCommands* d) {
            return EcuVariableOf(v).SetComment(t, d);
        } },
} };

// --- all variables ---

bool AllVariablesTyped(VSgbViewEnvVar&) { return true; }

using AllVariablesColumn = VSgbGridColumn<VSgbViewEnvVar>;
// The same columns as for a control unit, less one of the two names, so each position from the
// type on is one lower: the numbers are 3 to 5 and the length is 6. The name can be written here,
// since the row is the variable itself.
const std::array<AllVariablesColumn, 10> kAllVariablesColumns { {
    { [](VSgbViewEnvVar& v) { return v.GetAdName(); }, &AllVariablesTyped, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetName(t, true, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetValueTypeName(); }, nullptr,
        [](VSgbViewEnvVar&, VSgbTextList& list) { return ContextVariableChoicesOfTypes(list); },
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetVarType(t, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetUnitText(); }, &AllVariablesTyped, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetUnit(t, d); } },
    { [](VSgbViewEnvVar& v) { return NumberOrDash(v, v.GetMinimumText()); }, &AllVariablesTyped, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetMinimum(t, d); } },
    { [](VSgbViewEnvVar& v) { return NumberOrDash(v, v.GetMaximumText()); }, &AllVariablesTyped, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetMaximum(t, d); } },
    { [](VSgbViewEnvVar& v) { return NumberOrDash(v, v.GetInitialValueText()); }, &AllVariablesTyped, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetInitialValue(t, d); } },
    { [](VSgbViewEnvVar& v) { return LengthOrDash(v); }, &AllVariablesTyped, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetLength(t, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetAccessText(); }, nullptr,
        [](VSgbViewEnvVar&, VSgbTextList& list) { return ContextVariableChoicesOfAccess(list); },
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetAccess(t, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetValueTableText(); }, nullptr,
        [](VSgbViewEnvVar& v, VSgbTextList& list) { return ContextValueTableChoices(v, list); },
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetValueTable(t, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetComment(); }, &AllVariablesTyped, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetComment(t, d); } },
} };

/// The check of a variable's number and length columns: 205 where the type has no such value.
VValidationResultSet VariableColumnCheck(const VEnvVarAd& variable, bool lengthColumn)
{
    // Type 0 or 1 passes for the numbers and is refused for the length, type 3 the other way
    // round, and type 2 is refused for both. These are exactly the cells that NumberOrDash and
    // LengthOrDash show as "-".
    const int type = ContextVariableType(variable);
    const bool applies = lengthColumn ? type == 3 : type < 2;
    return applies ? VValidationResultSet() : Refused205();
}

} // namespace

// --- VSgbGridEcuNodeForEcu ---

VSgbGridEcuNodeForEcu::VSgbGridEcuNodeForEcu(VControlUnitNodeAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
    , mViewNode(adapter.GetNodeAd(), document, 30)
{
    // The context grid subtracts this count to turn a column into an attribute index, so it must
    // equal the number of table entries. With 4 own columns and no plug-in columns, column 6 is
    // attribute 2.
    mPropertyColumnCount = static_cast<int>(kEcuNodeColumns.size());
}

void VSgbGridEcuNodeForEcu::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/) { AppendColumnTexts(texts); }

VValidationResultSet VSgbGridEcuNodeForEcu::CheckModifiable(int column)
{
    // The row is asked first, with -1 in place of a column. If it refuses, its own result is
    // passed on for each column, in preference to 205.
    VValidationResultSet row = VSgbViewControlUnitNode::CheckModifiable(-1);
    if (row.Type() != 0)
        return row;
    const int own = mPropertyColumnCount, extra = mPlugInColumnCount;
    if (column == 0 || column == 1)
        return Refused205();
    // Whether the node id can be changed depends on the database, not on the row.
    if (column == 2 && !GetDatabase().CanWriteNodeAddress())
        return Refused205();
    // Has to come before the subtraction below: a smaller column would give a negative number,
    // which becomes a huge index when cast to unsigned.
    if (column < own + extra)
        return VValidationResultSet();
    // The index counts through both ranges, and GetAttribute finds the owning view and the local
    // index. It gives null beyond the last definition, in which case nothing is refused here.
    const VSgbAttribute* attribute = GetAttribute(static_cast<unsigned>(column - own - extra));
    if (attribute && GetDatabase().IsNodeLongNameAttribute(attribute))
        return Refused205();
    return VValidationResultSet();
}

// The span points into a constant table with static lifetime, so it stays valid after the call.
std::span<const EcuNodeColumn> VSgbGridEcuNodeForEcu::Columns() const { return kEcuNodeColumns; }
const char* VSgbGridEcuNodeForEcu::Unit() const { return "ViewData\\SgbGridsForEcu"; }

std::array<VSgbAttributeRange, 2> VSgbGridEcuNodeForEcu::AttributeRanges()
{
    // The row answers the first range itself. The context grid recognises this by address and
    // calls the base class directly, since a virtual call on the row would end up in its own
    // override again with an index that is already local.
    return { { { kEcuNodeType, this }, { kNodeType, &mViewNode } } };
}

// The two names count as the relation's own, the id and the comment as the member node's, matching
// the views the column table reads and writes.
int VSgbGridEcuNodeForEcu::OwnColumnOwner(unsigned column) { return column < 2 ? ColumnOwnerSelf : ColumnOwnerMember; }

void VSgbGridEcuNodeForEcu::GetContextHeaders(VSgbColumnTitles& titles)
{
    // One entry per column of kEcuNodeColumns, in the same order. The attribute titles are
    // appended after these by GetColumnTitles.
    const std::vector<VSgbFixedColumn> columns = { { 33220, 250, 0 }, { 33222, 250, 0 }, { 33224, 150, 0 }, { 33191, -1, 0 } };
    AppendFixedColumns(columns, 30, titles, ListColumnManager(VSgbColumnSet::ControlUnit, GetDocument()).GetColumns());
}

// --- VSgbGridEcuEnvVarForEcuEnvVars ---

VSgbGridEcuEnvVarForEcuEnvVars::VSgbGridEcuEnvVarForEcuEnvVars(VControlUnitEnvVarAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
    , mViewEnvVar(adapter.GetEnvVarAd(), document, 30)
    , mViewEcuEnvVar(adapter, document, 30)
{
    // Needed for the same offset calculation as in the node grid, here with 11 own columns.
    mPropertyColumnCount = static_cast<int>(kEcuVariableColumns.size());
}

void VSgbGridEcuEnvVarForEcuEnvVars::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/) { AppendColumnTexts(texts); }

VValidationResultSet VSgbGridEcuEnvVarForEcuEnvVars::CheckModifiable(int column)
{
    // The names are refused before the row is asked, so they answer 205 even when the row has a
    // refusal of its own. The node grid does it in the opposite order.
    if (column == 0 || column == 1)
        return Refused205();
    VValidationResultSet row = VSgbViewDataRoot::CheckModifiable(-1);
    // Outside columns 4 to 7 the row's answer is final, attribute columns and negative column
    // numbers included. Inside, the variable's type has the last word.
    if (row.Type() != 0 || column < 4 || column > 7)
        return row;
    return VariableColumnCheck(GetSecondAd(), column == 7);
}

std::span<const EcuVariableColumn> VSgbGridEcuEnvVarForEcuEnvVars::Columns() const { return kEcuVariableColumns; }
const char* VSgbGridEcuEnvVarForEcuEnvVars::Unit() const { return "ViewData\\SgbGridsForEcuEnvVars"; }

std::array<VSgbAttributeRange, 2> VSgbGridEcuEnvVarForEcuEnvVars::AttributeRanges()
{
    // Both ranges belong to member views, so neither is taken for the row itself. The relation's
    // attributes come first, then those of the variable.
    return { { { kEcuVariableType, &mViewEcuEnvVar }, { kVariableType, &mViewEnvVar } } };
}

int VSgbGridEcuEnvVarForEcuEnvVars::OwnColumnOwner(unsigned column) { return column < 2 ? ColumnOwnerSelf : ColumnOwnerMember; }

void VSgbGridEcuEnvVarForEcuEnvVars::GetContextHeaders(VSgbColumnTitles& titles)
{
    // A copy of the stored widths, so nothing done to the vector while the headers are built
    // reaches the column manager.
    std::vector<int> stored = ListColumnManager(VSgbColumnSet::EnvVar, GetDocument()).GetColumns();
    BuildPropertyColumns(VSgbColumnSet::EnvVar, GetDatabase(), titles, stored);
}

// --- VSgbGridEnvVarForEnvVars ---

VSgbGridEnvVarForEnvVars::VSgbGridEnvVarForEnvVars(VEnvVarAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
    , mViewEnvVar(adapter, document, 30)
{
    mPropertyColumnCount = static_cast<int>(kAllVariablesColumns.size());
}

void VSgbGridEnvVarForEnvVars::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/) { AppendColumnTexts(texts); }

VValidationResultSet VSgbGridEnvVarForEnvVars::CheckModifiable(int column)
{
    VValidationResultSet row = VSgbViewDataRoot::CheckModifiable(-1);
    // The type-dependent columns are 3 to 6 here, one lower than in the control unit's grid, with
    // the length at 6.
    if (row.Type() != 0 || column < 3 || column > 6)
        return row;
    return VariableColumnCheck(GetData(), column == 6);
}

std::span<const AllVariablesColumn> VSgbGridEnvVarForEnvVars::Columns() const { return kAllVariablesColumns; }
const char* VSgbGridEnvVarForEnvVars::Unit() const { return "ViewData\\SgbGridsForEnvVars"; }

std::array<VSgbAttributeRange, 2> VSgbGridEnvVarForEnvVars::AttributeRanges()
{
    // The type -1 marks the second range as unused: it has size 0 and adds no titles. An index
    // past the variable's own definitions therefore has no owner. The first range is answered by a
    // member view on the same adapter as the row.
    return { { { kVariableType, &mViewEnvVar }, { -1, nullptr } } };
}

void VSgbGridEnvVarForEnvVars::GetContextHeaders(VSgbColumnTitles& titles)
{
    // These widths come from a column manager of their own, not from the variable column set the
    // control unit's grid uses. Without such a manager the header call gets an empty vector.
    std::vector<int> stored = StoredWidthsOf(GetDocument(), kAllVariablesManager);
    VSgbViewEnvVars::FillChildColumnHeaders(titles, stored);
}

} // namespace editor
