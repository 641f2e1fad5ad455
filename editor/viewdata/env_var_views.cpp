/*
 * Turns environment-variable adapters into list rows, column headers and parsed edits, and carries
 * variables with their links into another document. Except for the value-table link, an edit
 * parses the text, changes a copy of the adapter and leaves it to AssignChanged whether the
 * document gets it. Drop, paste and compare calls go from the dragged variable to the target view,
 * where the folder's overloads answer. The take-over functions run the commands they create at
 * once, because later lookups in the target must find what earlier steps made.
 */
#include "editor/viewdata/env_var_views.h"

#include "editor/adapters/relation_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/commands/create_command.h"
#include "editor/commands/delete_command.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/data/checks.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/user_infos.h"
#include "editor/utilities/string_util.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/key_state.h"

#include <cstdint>
#include <cstdio>
#include <locale>
#include <sstream>

namespace editor {

namespace {

// A stored number indexes these two tables directly, so the order of the entries is fixed while
// the ids need not be consecutive: access 3 gives 33459.
constexpr unsigned kValueTypeTexts[] = { 33145, 33146, 33147, 33148 };
constexpr unsigned kAccessTexts[] = { 1184, 33149, 33150, 33459 };
constexpr int kEnvVarType = 20;
constexpr int kEnvVarsManager = 1003;
constexpr int kValueTypeString = 2;
constexpr int kValueTypeData = 3;

/// Title, default width and lowest list kind of the own columns.
const std::vector<VSgbFixedColumn>& EnvVarOwnColumns()
{
    // The third number never falls along the table, so a lower list kind shows its leading part:
    // kind 10 three columns, kind 20 eight, kind 30 all nine. GetPropertyTexts must stop at the
    // same places.
    static const std::vector<VSgbFixedColumn> columns = { { 33189, 250, 0 }, { 33202, 100, 10 }, { 33204, 100, 10 },
        { 33199, 50, 20 }, { 33198, 50, 20 }, { 33200, 50, 20 }, { 34090, 50, 20 }, { 33201, 100, 20 },
        { 33191, 150, 30 } };
    return columns;
}

const std::vector<VSgbFixedColumn>& EnvVarsChildColumns()
{
    // The own columns plus one more before the last, with 0 as lowest kind throughout, so none is
    // hidden at kind 30. GetChildColumnCount returns 10 and must follow any change in length.
    static const std::vector<VSgbFixedColumn> columns = { { 33189, 250, 0 }, { 33202, 100, 0 }, { 33204, 100, 0 },
        { 33199, 50, 0 }, { 33198, 50, 0 }, { 33200, 50, 0 }, { 34090, 50, 0 }, { 33201, 100, 0 },
        { 33268, 100, 0 }, { 33191, 150, 0 } };
    return columns;
}

// The texts are loaded on each call, so a match depends on the resources in use. An unknown text
// yields 0 just as the first entry does, and callers cannot tell the two apart.
int TextIndexOf(const std::string& text, const unsigned (&ids)[4])
{
    for (int i = 0; i < 4; ++i)
        if (VResString(ids[i]).str() == text)
            return i;
    return 0;
}

// Keeps a stored number within the four-entry text tables: 3 stays 3, while 7 or -1 becomes 0 and
// is handled like the first type or access.
int InRangeOrZero(int value) { return value >= 0 && value <= 3 ? value : 0; }

// For type 0, 2.9 is cut to 2, and in number format 2 the value -1 becomes 0xFFFFFFFF because it
// passes through an unsigned 32-bit type. Other types use the stream's default precision: 1234567
// gives 1.23457e+06.
std::string FormatEnvVarNumber(int valueType, double value)
{
    std::ostringstream out;
    // The classic locale keeps a decimal point and no digit grouping, whatever global locale is
    // set.
    out.imbue(std::locale::classic());
    if (InRangeOrZero(valueType) == 0) {
        const auto whole = static_cast<std::int32_t>(value);
        if (GetNumberFormat() == 2)
            out << "0x" << std::uppercase << std::hex << static_cast<std::uint32_t>(whole);
        else
            out << whole;
    } else {
        out << value;
    }
    return out.str();
}

// Leaves value untouched on failure. The hexadecimal text that FormatEnvVarNumber writes reads
// back to the same number: 0xFFFFFFFF is read as 4294967295 and stored as -1.
bool ReadWholeInt(const std::string& text, std::int32_t& value)
{
    std::string trimmed = text;
    // Trailing blanks must go, because the end check below refuses anything left after the digits;
    // leading ones must go, because the prefix test and seekg(2) count from the first character.
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
        trimmed.pop_back();
    std::size_t start = 0;
    while (start < trimmed.size() && (trimmed[start] == ' ' || trimmed[start] == '\t'))
        ++start;
    trimmed = trimmed.substr(start);
    if (trimmed.empty())
        return false;
    std::istringstream in(trimmed);
    in.imbue(std::locale::classic());
    // A bare 0x is too short to count as hexadecimal; the decimal read then stops at the x and the
    // text is refused.
    const bool hex = trimmed.size() > 2 && trimmed[0] == '0' && (trimmed[1] == 'x' || trimmed[1] == 'X');
    long long read = 0;
    if (hex)
        in.seekg(2), in >> std::hex >> read;
    else
        in >> read;
    // The read reaches eof when the digits run to the end of the text, so 12a and 1.5 are refused
    // here.
    if (in.fail() || !in.eof())
        return false;
    // Decimal text has the signed range, hexadecimal the unsigned one: 2147483648 is refused,
    // while 0x80000000 is taken and becomes -2147483648.
    if (hex ? read > 0xFFFFFFFFLL : (read < INT32_MIN || read > INT32_MAX))
        return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(read));
    return true;
}

// Callback for FillListWith. The cast holds because VSgbViewEnvVar::FillListView passes itself
// together with this function; FillEnvVarsRows has the same bond with the folder view.
int FillEnvVarEcuRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewEnvVar&>(owner), nullptr);
}

int FillEnvVarsRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewEnvVars&>(owner), nullptr);
}

// Gives access to the widths of the folder's list. The manager must already exist in the user
// infos: a null one meets the assertion, not a fallback.
VSgbColumnManager& EnvVarsColumnManager(VSgbDatabaseDocument& document)
{
    VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(kEnvVarsManager);
    SgbAssert(manager != nullptr, "columnManager", "ViewData\\SgbViewEnvVar", 120);
    return *manager;
}

// An empty storedWidths receives the default of every column, even those the list kind leaves out,
// so a position in the widths stays a position in the column table. The caller's vector is changed
// and can go on to the functions that add further columns.
void AppendWithStoredWidths(const std::vector<VSgbFixedColumn>& columns, VSgbColumnTitles& titles,
    std::vector<int>& storedWidths, int listKind)
{
    if (storedWidths.empty())
        for (const VSgbFixedColumn& column : columns)
            storedWidths.push_back(column.width);
    AppendFixedColumns(columns, listKind, titles, storedWidths);
}

} // namespace

std::string EnvVarValueTypeText(int valueType) { return VResString(kValueTypeTexts[InRangeOrZero(valueType)]).str(); }
std::string EnvVarAccessText(int access) { return VResString(kAccessTexts[InRangeOrZero(access)]).str(); }
int EnvVarValueTypeOf(const std::string& text) { return TextIndexOf(text, kValueTypeTexts); }
int EnvVarAccessOf(const std::string& text) { return TextIndexOf(text, kAccessTexts); }

// Gives a half-open range: from column 9 with four attributes, begin is 9 and end 13; without
// attributes both are equal. The count is taken for type 20, not for objectType.
int GetEnvVarAttributeRange(VSgbDatabase& database, int objectType, int firstColumn, int& begin, int& end)
{
    if (objectType != kEnvVarType)
        AssertFailed("0", "ViewData\\SgbViewEnvVar", 200);
    begin = firstColumn;
    const int count = static_cast<int>(database.CollectAttrDefsOfObjectType(kEnvVarType).size());
    end = firstColumn + count;
    return count;
}

// One variable.

VSgbViewEnvVar::VSgbViewEnvVar(VEnvVarAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    mPropertyColumnCount = CountFixedColumns(EnvVarOwnColumns(), listKind);
}

std::string VSgbViewEnvVar::GetDescription() const
{
    return VResString(33221).str() + ": " + GetName() + ",     " + VResString(33202).str() + ": " + GetValueTypeName();
}

void VSgbViewEnvVar::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillEnvVarEcuRows);
}

void VSgbViewEnvVar::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewEnvVar::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::EnvVar, GetDocument(), titles);
}

void VSgbViewEnvVar::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::EnvVar, GetDocument(), widths);
}

void VSgbViewEnvVar::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    FillListColumnHeaders(GetDocument(), titles, listKind);
}

void VSgbViewEnvVar::FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind)
{
    AppendWithStoredWidths(EnvVarOwnColumns(), titles, storedWidths, listKind);
}

std::vector<int> VSgbViewEnvVar::GetDefaultColumnWidths()
{
    std::vector<int> widths;
    for (const VSgbFixedColumn& column : EnvVarOwnColumns())
        widths.push_back(column.width);
    return widths;
}

void VSgbViewEnvVar::FillListColumnHeaders(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    std::vector<int> widths;
    FillColumnHeaders(titles, widths, listKind);
    AddPlugInColumns(document, titles, widths, kEnvVarType);
    // This call has to come last: titles.size() is the index of the first attribute column and
    // must already count the own and plug-in columns.
    AddAttrDefColumns(document.GetDatabase(), kEnvVarType, titles, titles.size(), widths, listKind);
}

// Second half of a double dispatch: the target receives the exact view type, so its overload for
// variables decides. The forwarding functions from here to CanCompare work the same way.
VValidationResultSet VSgbViewEnvVar::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Drop(*this, doneCommands);
}

int VSgbViewEnvVar::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

bool VSgbViewEnvVar::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewEnvVar::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

bool VSgbViewEnvVar::CanPaste(VSgbViewDataRoot& target)
{
    return target.CanPaste(*this);
}

VValidationResultSet VSgbViewEnvVar::Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Paste(*this, doneCommands);
}

bool VSgbViewEnvVar::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewEnvVar::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(VResString(33470, GetAdName()).str());
    FillListView(*list, nullptr);
    return list;
}

// True means that the target lacks the variable, the reverse of FindInDatabase; counterpart is
// then null. CanCopyLinkTo relies on this sense.
bool VSgbViewEnvVar::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    counterpart = target.GetDatabase().FindEnvVar(GetAdName());
    return counterpart == nullptr;
}

bool VSgbViewEnvVar::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = target.GetDatabase().FindEnvVar(GetAdName());
    return found != nullptr;
}

// The variable is copied before its tables, since each pass of the loop looks it up again by name
// in the target and needs it there to make the link.
VValidationResultSet VSgbViewEnvVar::CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VValidationResultSet result = CopyToDocument(target, command, state);
    std::vector<VValueTableAd*> tables;
    for (VValueTableAd* table : GetDatabase().CollectValueTablesOfEnvVar(mData, tables)) {
        VSgbViewValueTable tableView(*table, GetDocument(), 30);
        result.Append(tableView.CopyToDocument(target, command, state));
        VSgbDatabase& other = target.GetDatabase();
        VEnvVarAd* variable = other.FindEnvVar(GetAdName());
        VValueTableAd* targetTable = other.FindValueTableByName(table->GetName());
        // Skips a table when either end is missing in the target or the link is there already; in
        // the latter case the target variable's other links stay as they are.
        if (!variable || !targetTable || other.FindObjectValueTable(*variable, *targetTable))
            continue;
        std::vector<VObjectValueTableAd*> links;
        // The links are collected before the first one is deleted. A link made in an earlier pass
        // is among them and gives way to the new one.
        for (VObjectValueTableAd* link : other.CollectObjectValueTablesOf(*variable, links)) {
            auto* remove = new VSgbDeleteObjectValueTableCommand(target, *link);
            result.Append(remove->Do(false));
            command.AddCommand(*remove);
        }
        auto* create = new VSgbCreateObjectValueTableCommand(target, *variable, *targetTable);
        // Run before it is added, so the composed command receives a step already carried out and
        // the next pass can find the link.
        result.Append(create->Do(false));
        command.AddCommand(*create);
    }
    return result;
}

// A missing variable returns true at once and leaves existing as the caller set it; a missing ECU
// also gives true, with existing null. True therefore does not promise that both ends exist, and
// CopyLinkTo looks them up again.
bool VSgbViewEnvVar::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewControlUnit& parent, VDataAdRoot*& existing)
{
    VDataAdRoot* variable = nullptr;
    if (FindCounterpart(target, variable))
        return true;
    existing = nullptr;
    if (VControlUnitAd* unit = target.GetDatabase().FindControlUnit(parent.GetAdName()))
        existing = target.GetDatabase().FindControlUnitEnvVar(*unit, *variable);
    return existing == nullptr;
}

VValidationResultSet VSgbViewEnvVar::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewControlUnit& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    VValidationResultSet result;
    // The link in the source document. It is also the key in state.handled, so a second visit in
    // the same take-over returns an empty result.
    VControlUnitEnvVarAd* relation = GetDatabase().FindControlUnitEnvVar(parent.GetData(), mData);
    if (!relation || state.handled.count(relation))
        return result;
    if (!alreadyCopied)
        result.Append(CopyToDocument(target, command, state));
    VDataAdRoot* existing = nullptr;
    if (CanCopyLinkTo(target, parent, existing)) {
        VSgbDatabase& other = target.GetDatabase();
        VControlUnitAd* unit = other.FindControlUnit(parent.GetAdName());
        VEnvVarAd* variable = other.FindEnvVar(GetAdName());
        if (unit && variable) {
            auto* create = new VSgbCreateControlUnitEnvVarCommand(target, *unit, *variable);
            result.Append(create->Do(false));
            command.AddCommand(*create);
        } else {
            // Never a link to an end the target lacks.
            VValidationResult missing(kTakeOverNotOffered);
            missing.AddParam(parent.GetAdName() + " - " + GetAdName());
            result.Add(missing);
        }
    } else {
        AskOverwrite(parent.GetAdName() + " - " + GetAdName(), state.mode);
    }
    // Also reached after the warning and the overwrite question, so neither comes up twice for the
    // same link.
    state.handled.insert(relation);
    return result;
}

// Follows the order of EnvVarOwnColumns: one text below kind 10, three below 20, eight below 30,
// else nine. A value that does not apply becomes a dash, since leaving it out would shift the
// later columns: a string variable at kind 20 gives name, type, unit, four dashes and access.
void VSgbViewEnvVar::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    texts.push_back(GetAdName());
    if (listKind < 10)
        return;
    texts.push_back(GetValueTypeName());
    texts.push_back(GetUnitText());
    if (listKind < 20)
        return;
    const int type = InRangeOrZero(mData.GetVarType());
    const bool noNumbers = type == kValueTypeString || type == kValueTypeData;
    texts.push_back(noNumbers ? "-" : GetMinimumText());
    texts.push_back(noNumbers ? "-" : GetMaximumText());
    texts.push_back(noNumbers ? "-" : GetInitialValueText());
    texts.push_back(type == kValueTypeData ? GetLengthText() : "-");
    texts.push_back(GetAccessText());
    if (listKind >= 30)
        texts.push_back(GetComment());
}

std::string VSgbViewEnvVar::GetValueTypeName() const { return EnvVarValueTypeText(mData.GetVarType()); }
std::string VSgbViewEnvVar::GetUnitText() const { return mData.GetUnit(); }
std::string VSgbViewEnvVar::GetMinimumText() const { return FormatEnvVarNumber(mData.GetVarType(), mData.GetMinimum()); }
std::string VSgbViewEnvVar::GetMaximumText() const { return FormatEnvVarNumber(mData.GetVarType(), mData.GetMaximum()); }
std::string VSgbViewEnvVar::GetInitialValueText() const
{
    return FormatEnvVarNumber(mData.GetVarType(), mData.GetStartupValue());
}
std::string VSgbViewEnvVar::GetLengthText() const { return std::to_string(mData.GetSize()); }
std::string VSgbViewEnvVar::GetAccessText() const { return EnvVarAccessText(mData.GetAccess()); }

std::string VSgbViewEnvVar::GetValueTableText() const
{
    const VValueTableAd* table = GetDatabase().FindValueTableOfObject(mData);
    return table ? table->GetName() : VResString(33336).str();
}

// Last step of the setters that edit a copy. A setter result of 120 or more returns before the
// document is touched, and so does an unchanged copy, so entering the same value again makes no
// assignment. Otherwise the setter's and the assignment's results are returned together.
VValidationResultSet VSgbViewEnvVar::AssignChanged(const VEnvVarAd& changed, const VValidationResultSet& setResult,
    VSgbDoneCommands* doneCommands)
{
    if (setResult.Type() >= 120) {
        TraceViewResult(33164, setResult, "valResSet", 400);
        return setResult;
    }
    if (changed == mData)
        return setResult;
    VValidationResultSet result = setResult;
    result.Append(GetDocument().AssignObject(mData, changed, doneCommands));
    TraceViewResult(33164, result, "valResSet", 410);
    return result;
}

// Parses by the stored type, not by the look of the text: 1.5 is refused for type 0, and a stored
// type outside 0 to 3 counts as 0.
bool VSgbViewEnvVar::ReadValue(const std::string& text, double& value) const
{
    if (InRangeOrZero(mData.GetVarType()) == 0) {
        std::int32_t whole = 0;
        if (!ReadWholeInt(text, whole))
            return false;
        value = whole;
        return true;
    }
    return StringToDouble(text, value);
}

VValidationResultSet VSgbViewEnvVar::SetVarType(const std::string& text, VSgbDoneCommands* doneCommands)
{
    // The setters work on a copy, so a refused value does not reach mData and AssignChanged can
    // compare the two.
    VEnvVarAd copy(mData);
    return AssignChanged(copy, VValidationResultSet(copy.SetValueType(EnvVarValueTypeOf(text))), doneCommands);
}

VValidationResultSet VSgbViewEnvVar::SetUnit(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VEnvVarAd copy(mData);
    return AssignChanged(copy, VValidationResultSet(copy.SetUnit(text)), doneCommands);
}

VValidationResultSet VSgbViewEnvVar::SetMinimum(const std::string& text, VSgbDoneCommands* doneCommands)
{
    double value = 0;
    // The number follows the branch ReadValue took: 191 after a failed whole number, 190 after a
    // failed floating-point one.
    if (!ReadValue(text, value))
        return VValidationResultSet(VValidationResult(InRangeOrZero(mData.GetVarType()) == 0 ? 191 : 190));
    VEnvVarAd copy(mData);
    return AssignChanged(copy, VValidationResultSet(copy.SetMinimum(value)), doneCommands);
}

VValidationResultSet VSgbViewEnvVar::SetMaximum(const std::string& text, VSgbDoneCommands* doneCommands)
{
    double value = 0;
    if (!ReadValue(text, value))
        return VValidationResultSet(VValidationResult(InRangeOrZero(mData.GetVarType()) == 0 ? 191 : 190));
    VEnvVarAd copy(mData);
    return AssignChanged(copy, VValidationResultSet(copy.SetMaximum(value)), doneCommands);
}

VValidationResultSet VSgbViewEnvVar::SetInitialValue(const std::string& text, VSgbDoneCommands* doneCommands)
{
    double value = 0;
    if (!ReadValue(text, value))
        return VValidationResultSet(VValidationResult(InRangeOrZero(mData.GetVarType()) == 0 ? 191 : 190));
    VEnvVarAd copy(mData);
    return AssignChanged(copy, VValidationResultSet(copy.SetStartupValue(value)), doneCommands);
}

VValidationResultSet VSgbViewEnvVar::SetRange(const std::string& minimum, const std::string& maximum, VSgbDoneCommands* doneCommands)
{
    double low = 0;
    double high = 0;
    if (!StringToDouble(minimum, low) || !StringToDouble(maximum, high))
        return VValidationResultSet(VValidationResult(190));
    // Both limits go into one copy and one assignment, so the setter gets the new pair together
    // instead of one new limit beside an old one.
    VEnvVarAd copy(mData);
    return AssignChanged(copy, VValidationResultSet(copy.SetMinMax(low, high)), doneCommands);
}

VValidationResultSet VSgbViewEnvVar::SetLength(const std::string& text, VSgbDoneCommands* doneCommands)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    int length = 0;
    in >> length;
    // Blanks after the number are skipped before the end check, so 8 followed by a space passes
    // while 8x is refused. An empty text already fails at the read.
    if (in.fail() || !(in >> std::ws).eof())
        return VValidationResultSet(VValidationResult(191));
    VEnvVarAd copy(mData);
    return AssignChanged(copy, VValidationResultSet(copy.SetSize(length)), doneCommands);
}

VValidationResultSet VSgbViewEnvVar::SetAccess(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VEnvVarAd copy(mData);
    return AssignChanged(copy, VValidationResultSet(copy.SetAccess(EnvVarAccessOf(text))), doneCommands);
}

VValidationResultSet VSgbViewEnvVar::SetValueTable(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = GetDatabase();
    VValueTableAd* orgValueTable = database.FindValueTableOfObject(mData);
    VValueTableAd* newValueTable = database.FindValueTableByName(text);
    if (orgValueTable == newValueTable)
        return VValidationResultSet();
    // Goes around AssignChanged, which would take the equal copy as unchanged; the change lies in
    // the two table pointers, where null stands for no table.
    return GetDocument().AssignObject(mData, VEnvVarAd(mData), orgValueTable, newValueTable, doneCommands);
}

// The list kind asked for is ignored: the view gets 30 and with it all nine property columns.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VEnvVarAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewEnvVar>(adapter, document, 30);
}

// The folder.

VSgbViewEnvVars::VSgbViewEnvVars(VEnvVarsAd& adapter, VSgbDatabaseDocument& document)
    : VSgbViewDataSet(adapter, document)
{
}

std::string VSgbViewEnvVars::GetDescription() const
{
    return VResString(33269, static_cast<int>(GetDatabase().GetEnvVarList().size())).str();
}

void VSgbViewEnvVars::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillEnvVarsRows);
}

void VSgbViewEnvVars::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewEnvVars::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // A local copy: when nothing is stored, the defaults are filled in here and the manager keeps
    // its empty list.
    std::vector<int> stored = EnvVarsColumnManager(GetDocument()).GetColumns();
    FillChildColumnHeaders(titles, stored);
    AddAttrDefColumns(GetDatabase(), kEnvVarType, titles, titles.size(), stored, 30);
}

void VSgbViewEnvVars::StoreColumnWidths(const std::vector<int>& widths)
{
    EnvVarsColumnManager(GetDocument()).SetColumnWidths(widths);
}

void VSgbViewEnvVars::FillChildColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths)
{
    AppendWithStoredWidths(EnvVarsChildColumns(), titles, storedWidths, 30);
}

std::vector<int> VSgbViewEnvVars::GetDefaultChildColumnWidths()
{
    std::vector<int> widths;
    for (const VSgbFixedColumn& column : EnvVarsChildColumns())
        widths.push_back(column.width);
    return widths;
}

// Drop goes straight to Paste without asking again, so the keys and the document are checked here.
int VSgbViewEnvVars::GetDropEffect(unsigned keyState, VSgbViewEnvVar& dragged)
{
    return CanPaste(dragged) && OnlyControlHeld(keyState) ? DropCopy : DropNone;
}

VValidationResultSet VSgbViewEnvVars::Drop(VSgbViewEnvVar& dropped, VSgbDoneCommands* doneCommands)
{
    return Paste(dropped, doneCommands);
}

// Documents are compared by address, so a variable from another document is refused even if both
// hold the same data.
bool VSgbViewEnvVars::CanPaste(VSgbViewEnvVar& pasted)
{
    return &pasted.GetDocument() == &GetDocument() && IsChildCreatable();
}

VValidationResultSet VSgbViewEnvVars::Paste(VSgbViewEnvVar& pasted, VSgbDoneCommands* doneCommands)
{
    // CopyDataAd reports the new adapter here; the caller gets just the result.
    VEnvVarAd* newEnvVar = nullptr;
    VValidationResultSet result = GetDocument().CopyDataAd(pasted.GetData(), newEnvVar, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CopyDataAd(aViewEnvVar.GetData(), lNewEnvVar, doneCommands)", 700);
    return result;
}

bool VSgbViewEnvVars::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewEnvVars::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(GetName());
    FillListView(*list, nullptr);
    return list;
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VEnvVarsAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewEnvVars>(adapter, document);
}

} // namespace editor
