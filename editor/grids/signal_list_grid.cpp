/*
 * Shows one signal as a row of the list of all signals, driven by a static table of twelve columns
 * whose entries hold a text reader, a typing test, a choice filler and a writer. The row object is
 * itself the signal view handed to those functions, so nothing is copied between row and view. A
 * column number is simply a position in the table, and the titles, the index constants and the
 * modifiable check all depend on that order. Filled choice lists go through the base table class,
 * while the question whether a column has choices is answered here.
 */
#include "editor/grids/signal_list_grid.h"

#include "editor/data/database.h"
#include "editor/globals/code_texts.h"
#include "editor/viewdata/column_sets.h"

#include <array>

namespace editor {

namespace {

constexpr int kSignalListColumnCount = 12;
// Zero-based position of Value Table in the column table; CheckModifiable singles this column out,
// so the number must move with the entry.
constexpr unsigned kValueTableColumn = 10;

void AppendSignalChoices(const VSgbChoiceList& choices, VSgbTextList& list)
{
    // The choices are pointers, so each must be non-null; the texts are added behind whatever the
    // list already holds.
    for (const std::string* text : choices)
        list.push_back(*text);
}

/// Packet signals are typed into only in Name and Comment.
bool SignalListTyped(VSgbViewSignal& v) { return !v.GetData().IsPacketSignal(); }
// Lets Name and Comment be typed for packet signals too; the parameter is there only to fit the
// column's function type.
bool SignalListAlways(VSgbViewSignal&) { return true; }

using ListColumn = VSgbGridColumn<VSgbViewSignal>;
// Each entry gives text, typing test, choices and writer, in that order. Columns 2, 3 and 10 have
// choices and no typing test, the others the reverse.
const std::array<ListColumn, kSignalListColumnCount> kSignalListColumns { {
    { [](VSgbViewSignal& v) { return v.GetAdName(); }, &SignalListAlways, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetName(t, false, d); } },
    { [](VSgbViewSignal& v) { return v.GetLengthText(); }, &SignalListTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetLengthText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetByteOrderText(); }, nullptr,
        [](VSgbViewSignal&, VSgbTextList& list) {
            AppendSignalChoices(GetByteOrders(), list);
            return true;
        },
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetByteOrderText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetValueTypeName(); }, nullptr,
        [](VSgbViewSignal& v, VSgbTextList& list) {
            // The provider is asked on each call, so the value types offered follow the database's
            // present ability to save.
            AppendSignalChoices(GetSelectableSignalValueTypes(v.GetDatabase().ProviderCanSave() ? 0 : 1), list);
            return true;
        },
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetValueTypeName(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetInitialValueText(); }, &SignalListTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetInitialValueText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetFactorText(); }, &SignalListTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetFactorText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetOffsetText(); }, &SignalListTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetOffsetText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetMinimumText(); }, &SignalListTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetMinimumText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetMaximumText(); }, &SignalListTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetMaximumText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetUnitText(); }, &SignalListTyped, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetUnitText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetValueTableText(); }, nullptr,
        [](VSgbViewSignal& v, VSgbTextList& list) {
            // Collecting into a local list first keeps the caller's entries, however the database
            // call treats its argument.
            VSgbTextList names;
            v.GetDatabase().GetValueTableStringsForListViews(names);
            AppendAll(names, list);
            return true;
        },
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetValueTableText(t, d); } },
    { [](VSgbViewSignal& v) { return v.GetComment(); }, &SignalListAlways, nullptr,
        [](VSgbViewSignal& v, const std::string& t, VSgbDoneCommands* d) { return v.SetComment(t, d); } },
} };

} // namespace

VSgbGridSignalForSignals::VSgbGridSignalForSignals(VSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
    // The same constant sizes the array, so the count and the table cannot drift apart.
    mPropertyColumnCount = kSignalListColumnCount;
}

void VSgbGridSignalForSignals::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    // Titles and cells meet only by position: the first twelve titles must keep the order of
    // kSignalListColumns.
    BuildListColumns(VSgbColumnSet::Signals, GetDocument(), titles);
}

void VSgbGridSignalForSignals::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (const ListColumn& column : kSignalListColumns)
        texts.push_back(column.text(*this));
}

bool VSgbGridSignalForSignals::GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill)
{
    if (!fill) {
        // Indexing the array checks no range itself, so a column above 11 is caught here first.
        if (column >= kSignalListColumns.size())
            AssertFailed("0", TableUnit(), 410);
        return kSignalListColumns[column].choices != nullptr;
    }
    return VSgbGridTable::GetPropertyValueList(column, list, fill);
}

// Translates list columns to the signal view's numbering. Columns 0 to 9 pass unchanged, 10 is
// answered here, and 11 becomes 10. Without that shift, Comment would be checked under a number
// the view uses differently.
VValidationResultSet VSgbGridSignalForSignals::CheckModifiable(int column)
{
    // Numbers outside 0 to 11, such as -1 for the whole row, bypass the signal's own property
    // checks.
    if (column < 0 || column >= kSignalListColumnCount)
        return VSgbViewDataRoot::CheckModifiable(column);
    if (static_cast<unsigned>(column) == kValueTableColumn) {
        // Any refusal of the row, whatever its type, is reported as 205; otherwise the result is
        // empty.
        if (VSgbViewDataRoot::CheckModifiable(-1).Type() != 0)
            return VValidationResultSet(VValidationResult(205));
        return VValidationResultSet();
    }
    // The signal view's own columns have no Value Table: Comment is its column 10.
    return VSgbViewSignal::CheckModifiable(column == kSignalListColumnCount - 1 ? column - 1 : column);
}

// The span points into a constant array that lives as long as the program, so callers may keep it.
std::span<const ListColumn> VSgbGridSignalForSignals::Columns() const { return kSignalListColumns; }
const char* VSgbGridSignalForSignals::TableUnit() const { return "ViewData\\SgbGridsForSignals"; }

std::unique_ptr<VSgbGridSignalForSignals> CreateGridSignalForSignals(
    VSgbDatabaseDocument& document, VSignalAd& adapter, int /*listKind*/)
{
    // The caller owns the row. The list kind passed in has no effect, since the constructor always
    // hands 30 to its base.
    return std::make_unique<VSgbGridSignalForSignals>(adapter, document);
}

} // namespace editor
