// The row of the list of all signals: the signal's columns with its value table, names that other
// signals may share, and the signal's attribute columns.
#pragma once

#include "editor/grids/grid_columns.h"
#include "editor/viewdata/signal_views.h"

namespace editor {

/// Name, Length, Byte Order, Value Type, Initial Value, Factor, Offset, Minimum, Maximum, Unit, Value
/// Table, Comment.
class VSgbGridSignalForSignals : public VSgbGridTable<VSgbGridData<VSgbViewSignal>, VSgbViewSignal>
{
public:
    VSgbGridSignalForSignals(VSignalAd& adapter, VSgbDatabaseDocument& document);

    /// The signal list's columns with their stored widths, plug-in and attribute columns.
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    /// Without fill only says which columns offer choices (Byte Order, Value Type, Value Table).
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill) override;
    /// The signal's check of the property; Value Table the row check (205 when refused); other
    /// columns the document's read-only check.
    VValidationResultSet CheckModifiable(int column) override;
    int GetColumnOwner(unsigned /*column*/) override { return ColumnOwnerSelf; }

protected:
    std::span<const VSgbGridColumn<VSgbViewSignal>> Columns() const override;
    const char* TableUnit() const override;
};

std::unique_ptr<VSgbGridSignalForSignals> CreateGridSignalForSignals(
    VSgbDatabaseDocument& document, VSignalAd& adapter, int listKind = 30);

} // namespace editor
