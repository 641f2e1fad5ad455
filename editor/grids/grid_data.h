// The grid templates: a view-data object that also writes a typed cell back. Own columns go to the
// class's SetAttrValueFixed, plug-in columns are never written, attribute columns become attribute
// values of the object (entity grids, the further keys unset) or of the linked pair or triple (relation grids).
#pragma once

#include "editor/data/keys.h"
#include "editor/viewdata/view_data_root.h"

#include <string>
#include <utility>

namespace editor {

/// The common type of every grid; no data, no operations.
class VSgbGridDataRoot
{
};

/// Appends every element of source to target, in order.
void AppendAll(const VSgbTextList& source, VSgbTextList& target);

/// The result of a write the class has no case for: 282, nothing changes.
VValidationResultSet GridWriteRefused();

template <typename View> class VSgbGridData : public View, public VSgbGridDataRoot
{
public:
    template <typename Ad>
    VSgbGridData(Ad& adapter, VSgbDatabaseDocument& document, int listKind)
        : View(adapter, document, listKind)
    {
    }

    VValidationResultSet SetColumnText(unsigned column, const std::string& text, VSgbDoneCommands* doneCommands) override
    {
        const unsigned own = static_cast<unsigned>(this->mPropertyColumnCount);
        const unsigned extra = static_cast<unsigned>(this->mPlugInColumnCount);
        if (column < own)
            return SetAttrValueFixed(column, text, doneCommands);
        if (column < own + extra)
            return VValidationResultSet();
        const VDataAdRoot& adapter = this->VSgbViewDataRoot::GetData();
        return this->SetAttributeValueText(*adapter.GetDbID(), column - own - extra, text, NoKey(), NoKey(), doneCommands);
    }

    /// Writes own column attrIndex through the view's setter.
    virtual VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) = 0;
};

template <typename View> class VSgbGridDataRelation : public View, public VSgbGridDataRoot
{
public:
    /// The view's constructor arguments, its list kind last.
    template <typename... Args>
    explicit VSgbGridDataRelation(Args&&... args)
        : View(std::forward<Args>(args)...)
    {
    }

    VValidationResultSet SetColumnText(unsigned column, const std::string& text, VSgbDoneCommands* doneCommands) override
    {
        const unsigned own = static_cast<unsigned>(this->mPropertyColumnCount);
        const unsigned extra = static_cast<unsigned>(this->mPlugInColumnCount);
        if (column < own)
            return SetAttrValueFixed(column, text, doneCommands);
        if (column < own + extra)
            return VValidationResultSet();
        const VDataAdRoot& adapter = this->VSgbViewDataRoot::GetData();
        return this->SetAttributeValueText(
            *adapter.GetDbID(), column - own - extra, text, *adapter.GetOptID1(), *adapter.GetOptID2(), doneCommands);
    }

    /// Relation rows without writes of their own: 282, nothing changes.
    virtual VValidationResultSet SetAttrValueFixed(unsigned /*attrIndex*/, const std::string& /*text*/, VSgbDoneCommands* /*doneCommands*/)
    {
        return GridWriteRefused();
    }
};

} // namespace editor
