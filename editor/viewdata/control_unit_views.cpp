#include "editor/viewdata/control_unit_views.h"

#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"

#include <strings.h>

namespace editor {

namespace {

std::vector<VSgbFixedColumn> ControlUnitColumns()
{
    return { { 33189, 250, 0 }, { 33191, 150, 30 } };
}

int FillControlUnitRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewControlUnit&>(owner), nullptr);
}

/// The environment-variables branch first, the rest by name.
int CompareControlUnitChildren(const VSgbViewDataRoot& a, const VSgbViewDataRoot& b)
{
    const bool aFirst = a.GetData().GetObjectType() == 1014;
    const bool bFirst = b.GetData().GetObjectType() == 1014;
    if (aFirst != bFirst)
        return aFirst ? -1 : 1;
    return strcasecmp(a.GetName().c_str(), b.GetName().c_str());
}

} // namespace

VSgbViewControlUnit::VSgbViewControlUnit(VControlUnitAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    mPropertyColumnCount = CountFixedColumns(ControlUnitColumns(), listKind);
}

std::string VSgbViewControlUnit::GetDescription() const
{
    return VResString(33222).str() + ": " + GetName();
}

void VSgbViewControlUnit::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillControlUnitRows);
}

void VSgbViewControlUnit::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewControlUnit::GetAllColumnTitles(VSgbColumnTitles& titles)
{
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
    BuildViewColumns(ControlUnitColumns(), document, 4, 4, listKind, titles);
}

VValidationResultSet VSgbViewControlUnit::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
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
    if (!list)
        return nullptr;
    list->SetWindowTitle("Nodes from ECU '" + GetAdName() + "'");
    FillListView(*list, nullptr);
    return list;
}

VValidationResultSet VSgbViewControlUnit::CheckModifiable(int column)
{
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    VSgbDatabase& database = GetDatabase();
    bool writable = true;
    if (column == 0)
        writable = database.CanWriteControlUnitName() && !GetDocument().ProviderCanSave();
    else if (column == 1)
        writable = database.CanWriteControlUnitComment();
    return writable ? VValidationResultSet() : VValidationResultSet(VValidationResult(205));
}

bool VSgbViewControlUnit::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    counterpart = nullptr;
    if (target.ProviderCanSave())
        return false;
    counterpart = target.GetDatabase().FindControlUnit(GetAdName());
    return counterpart == nullptr;
}

bool VSgbViewControlUnit::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = target.GetDatabase().FindControlUnit(GetAdName());
    return found != nullptr;
}

void VSgbViewControlUnit::SortTreeChildren(VSgbExplorerTree& tree, void* item, const VSgbUpdateHint* hint)
{
    if (!hint || !hint->GetModifiedObjects().empty() || !hint->GetCreatedObjects().empty())
        tree.SortChildren(item, &CompareControlUnitChildren);
}

void VSgbViewControlUnit::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    texts.push_back(GetAdName());
    if (listKind > 29)
        texts.push_back(GetComment());
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VControlUnitAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewControlUnit>(adapter, document, 30);
}

} // namespace editor
