// Own columns of a grid as a table: per column its text, whether it may be typed into, its choice
// list and its write, each over the grid's view class. The grid template answers the per-column
// operations from the table; an index beyond it fails the class's assertion ("false") with its unit.
#pragma once

#include "editor/grids/grid_data.h"
#include "editor/shell/assertion.h"

#include <cstddef>
#include <span>
#include <string>

namespace editor {

template <typename View> struct VSgbGridColumn
{
    std::string (*text)(View& view);
    /// Null: never typed into.
    bool (*editable)(View& view);
    /// Null: no choices.
    bool (*choices)(View& view, VSgbTextList& list);
    /// Null: the column has no write (the assertion "false").
    VValidationResultSet (*write)(View& view, const std::string& text, VSgbDoneCommands* doneCommands);
};


/// Grid over Base (VSgbGridData<View> or VSgbGridDataRelation<View>) whose own columns come from
/// Columns() of the concrete class. Unit and line name the class in the assertion.
template <typename Base, typename View> class VSgbGridTable : public Base
{
public:
    using Base::Base;

    std::string GetPropertyText(unsigned column) override { return Column(column).text(AsView()); }
    bool CanEditProperty(unsigned column) override
    {
        const VSgbGridColumn<View>& entry = Column(column);
        return entry.editable && entry.editable(AsView());
    }
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool /*flag*/) override
    {
        const VSgbGridColumn<View>& entry = Column(column);
        return entry.choices && entry.choices(AsView(), list);
    }
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override
    {
        const VSgbGridColumn<View>& entry = Column(attrIndex);
        if (!entry.write)
            AssertFailed(NoCaseExpression(), TableUnit(), 100 + static_cast<int>(attrIndex));
        return entry.write(AsView(), text, doneCommands);
    }

protected:
    virtual std::span<const VSgbGridColumn<View>> Columns() const = 0;
    /// The source unit the assertions name.
    virtual const char* TableUnit() const = 0;
    /// The expression an index or write without a case fails with.
    virtual const char* NoCaseExpression() const { return "false"; }
    /// Appends the text of every own column, in order.
    void AppendColumnTexts(VSgbTextList& texts)
    {
        for (const VSgbGridColumn<View>& column : Columns())
            texts.push_back(column.text(AsView()));
    }

private:
    View& AsView() { return *this; }
    const VSgbGridColumn<View>& Column(unsigned column)
    {
        const std::span<const VSgbGridColumn<View>> columns = Columns();
        if (column >= columns.size())
            AssertFailed(NoCaseExpression(), TableUnit(), 90);
        return columns[column];
    }
};

} // namespace editor
