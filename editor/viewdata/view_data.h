// The view-data template over one adapter class: a list row as property, plug-in and attribute
// columns, the plug-in column texts, the adapter's names and comment, and the icon of the object kind.
#pragma once

#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/row_archive.h"
#include "editor/viewdata/view_data_root.h"
#include "editor/viewdata/view_factory.h"

#include "editor/shell/assertion.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace editor {

class VInternalPlugIn;

/// The names of the plug-in columns registered for an object type in the document; empty when none.
const std::vector<std::string>& PlugInColumnNames(VSgbDatabaseDocument& document, int objectType);
/// Whether the document's internal plug-in serves the column of that object type.
bool IsInternalPlugInColumn(VSgbDatabaseDocument& document, const std::string& name, int objectType);
/// The text of one plug-in column of the adapter: the internal plug-in's, or what the plug-ins of the
/// column-value event write (the last writer wins); "<n.a.>" when nobody supplies one.
std::string PlugInColumnText(VSgbDatabaseDocument& document, VDataAdRoot& adapter, int position, const std::string& name);
/// "<n.a.>".
const std::string& NotAvailableText();

/// Makes the grid that writes the typed cells of a view: a grid over the view's adapter, at its list kind.
using VSgbGridMaker = std::function<std::unique_ptr<VSgbViewDataRoot>(VSgbViewDataRoot& view)>;
/// Installs the grid maker for views of exactly that class (an empty maker removes it); the previous one.
VSgbGridMaker SetGridMaker(std::type_index viewClass, VSgbGridMaker maker);
/// A cell typed into a view: written by the grid installed for the view's class, its own, plug-in and
/// attribute columns each mapped onto the grid's. 282 without a grid, or when the grid's own columns
/// are not the view's.
VValidationResultSet WriteColumnThroughGrid(VSgbViewDataRoot& view, unsigned column, const std::string& text,
    VSgbDoneCommands* doneCommands);
/// Whether the grid installed for the view's class edits its own column in place; false without one.
bool CanEditPropertyThroughGrid(VSgbViewDataRoot& view, unsigned column);
/// The choices the grid installed for the view's class offers for its own column; false without one.
bool PropertyChoicesThroughGrid(VSgbViewDataRoot& view, unsigned column, VSgbTextList& list, bool flag);

template <typename Ad, int N> class VSgbViewData : public VSgbViewDataRoot
{
public:
    using AdapterType = Ad;
    static constexpr int kImage = N;

    VSgbViewData(Ad& adapter, VSgbDatabaseDocument& document, int listKind)
        : VSgbViewDataRoot(adapter, document)
        , mListKind(listKind)
        , mData(adapter)
    {
        mPlugInColumnCount = static_cast<int>(PlugInColumnNames(document, adapter.GetObjectType()).size());
    }

    Ad& GetData() const { return mData; }
    int GetListKind() const { return mListKind; }

    void AssertValid() const override
    {
        VSgbViewDataRoot::AssertValid();
        const void* bound = &mData;
        SgbAssert(bound != nullptr, "&mData", "viewdata\\..\\ViewData\\SgbViewData", 351);
        mData.AssertValid();
    }
    std::string GetName() const override { return mData.GetDisplayName(); }
    void StoreColumnWidths(const std::vector<int>& /*widths*/) override { }
    void GetItemTexts(VSgbTextList& texts, int listKind) override
    {
        GetPropertyTexts(texts, listKind);
        GetPlugInColumnTexts(texts, listKind);
        GetAttributeValueTexts(texts, listKind);
    }
    int GetPropertyColumnCount() const override { return mPropertyColumnCount; }
    int GetPlugInColumnCount() const override { return mPlugInColumnCount; }
    /// The sheet the windows installed for the view's class (sheet_openers.h), if any.
    void EditProperties() override { OpenSheetFor(*this, nullptr, false); }
    bool EditNewObject(VSgbDoneCommands& doneCommands) override { return OpenSheetFor(*this, &doneCommands, false); }
    /// Row adapters write or read their row (clipboard and drag data); branches have none.
    bool CanSerialize() const override { return requires(Ad& a) { row_archive::RowOf(a); }; }
    void Serialize(CArchive& archive) override
    {
        if constexpr (requires(Ad& a) { row_archive::RowOf(a); })
            row_archive::TransferRow(archive, row_archive::RowOf(mData));
    }

    bool CanEditColumn(unsigned column) override
    {
        const unsigned properties = static_cast<unsigned>(mPropertyColumnCount);
        const unsigned plugIns = static_cast<unsigned>(mPlugInColumnCount);
        if (column < properties)
            return CanEditProperty(column);
        if (column < properties + plugIns)
            return false;
        return CanEditAttribute(column - properties - plugIns);
    }
    bool GetColumnValueList(unsigned column, VSgbTextList& list, bool flag) override
    {
        const unsigned properties = static_cast<unsigned>(mPropertyColumnCount);
        const unsigned plugIns = static_cast<unsigned>(mPlugInColumnCount);
        if (column < properties)
            return GetPropertyValueList(column, list, flag);
        if (column < properties + plugIns)
            return false;
        return GetAttributeEnumTexts(column - properties - plugIns, list);
    }
    std::string GetColumnText(unsigned column) override
    {
        const unsigned properties = static_cast<unsigned>(mPropertyColumnCount);
        const unsigned plugIns = static_cast<unsigned>(mPlugInColumnCount);
        if (column < properties)
            return GetPropertyText(column);
        if (column < properties + plugIns) {
            const std::vector<std::string>& names = PlugInColumnNames(GetDocument(), mData.GetObjectType());
            const unsigned position = column - properties;
            if (position >= names.size())
                return NotAvailableText();
            return PlugInColumnText(GetDocument(), mData, static_cast<int>(position), names[position]);
        }
        return GetAttributeValueText(column - properties - plugIns);
    }
    /// Written by the grid of the view's class; 282 and nothing changes where no grid serves it.
    VValidationResultSet SetColumnText(unsigned column, const std::string& text, VSgbDoneCommands* doneCommands) override
    {
        return WriteColumnThroughGrid(*this, column, text, doneCommands);
    }
    std::string GetAdName() const override { return mData.GetName(); }
    std::string GetMemberName() const override { return mData.GetOwnerName(); }
    std::string GetComment() const override { return mData.GetComment(); }
    int GetIconIndex(bool selected) const override { return selected ? N + 1 : N; }
    bool CanCopy() override { return true; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override
    {
        std::unique_ptr<VSgbViewDataRoot> clone = CreateViewFor(GetDocument(), mData, mListKind);
        if (clone && HasDocRef())
            clone->AddDocRef();
        return clone;
    }
    int GetTreeMenuId() const override { return 0; }
    int GetListMenuId() const override { return 0; }
    /// Rows compare their keys; a branch has none (the assertion "0").
    bool IsSameObject(const VSgbViewDataRoot& other) const override
    {
        if (!mData.IsRowObject())
            AssertFailed("0", "data\\..\\Data\\SigbaseDataAd", 137);
        return *mData.GetDbID() == *other.GetData().GetDbID();
    }

    // 270
    virtual void GetPropertyTexts(VSgbTextList& /*texts*/, int /*listKind*/) { }
    virtual void GetPlugInColumnTexts(VSgbTextList& texts, int /*listKind*/)
    {
        const std::vector<std::string> names = PlugInColumnNames(GetDocument(), mData.GetObjectType());
        for (std::size_t i = 0; i < names.size(); ++i)
            texts.push_back(PlugInColumnText(GetDocument(), mData, static_cast<int>(i), names[i]));
    }
    /// The text of a property column from the texts of list kind 30; beyond them the assertion "0".
    virtual std::string GetPropertyText(unsigned column)
    {
        VSgbTextList texts;
        GetPropertyTexts(texts, 30);
        if (column >= texts.size())
            AssertFailed("0", "viewdata\\..\\Viewdata\\SgbViewData", 318);
        return texts[column];
    }
    /// As the grid of the view's class answers: the cells it writes are the cells it edits.
    virtual bool CanEditProperty(unsigned column) { return CanEditPropertyThroughGrid(*this, column); }
    virtual bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool flag)
    {
        return PropertyChoicesThroughGrid(*this, column, list, flag);
    }

protected:
    int mPropertyColumnCount = 0;
    int mPlugInColumnCount = 0;
    int mListKind;
    Ad& mData;
};

} // namespace editor
