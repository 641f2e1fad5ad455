// Context grids: a list row that shows its object together with related objects, and the attribute
// columns of two object types side by side. Each attribute range belongs to one view (the row itself
// or a member view); a range without a view shows "-", is owned by nobody (3) and is not edited.
#pragma once

#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/grids/grid_data.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/column_sets.h"

#include <array>
#include <string>
#include <vector>

namespace editor {

/// One attribute range: the object type whose definitions give its columns (below 0: an unused
/// range without columns) and the view answering them (null: none).
struct VSgbAttributeRange
{
    int objectType = 0;
    VSgbViewDataRoot* owner = nullptr;
};

/// Base is VSgbGridData<View> or VSgbGridDataRelation<View>.
template <typename Base> class VSgbGridContext : public Base
{
public:
    using Base::Base;

    /// The context's own headers, then above list kind 10 the names of the definitions of the first,
    /// then of the second type.
    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override
    {
        GetContextHeaders(titles);
        const std::vector<int> noWidths;
        for (const VSgbAttributeRange& range : AttributeRanges())
            if (range.objectType >= 0)
                AddAttrDefColumns(this->GetDatabase(), range.objectType, titles, titles.size(), noWidths, listKind);
    }
    void GetAttributeValueTexts(VSgbTextList& texts, int listKind) override
    {
        if (listKind < 10)
            return;
        for (const VSgbAttributeRange& range : AttributeRanges()) {
            const std::size_t count = RangeSize(range);
            VSgbTextList owned;
            if (range.owner)
                OwnerTexts(*range.owner, owned);
            owned.resize(count, "-");
            texts.insert(texts.end(), owned.begin(), owned.end());
        }
    }
    /// The one text GetAttributeValueTexts gives at attrIndex, asking only the range's owner.
    std::string GetAttributeValueText(unsigned attrIndex) override
    {
        unsigned start = 0;
        for (const VSgbAttributeRange& range : AttributeRanges()) {
            const unsigned size = static_cast<unsigned>(RangeSize(range));
            if (attrIndex < start + size) {
                VSgbTextList owned;
                if (range.owner)
                    OwnerTexts(*range.owner, owned);
                const unsigned local = attrIndex - start;
                return local < owned.size() ? owned[local] : std::string("-");
            }
            start += size;
        }
        AssertFailed("0", Unit(), 300);
        return std::string();
    }
    /// The keys passed are not used: the owning view's adapter gives them.
    VValidationResultSet SetAttributeValueText(const VSgbKey& /*objectId*/, unsigned attrIndex, const std::string& text,
        const VSgbKey& /*optId1*/, const VSgbKey& /*optId2*/, VSgbDoneCommands* doneCommands) override
    {
        unsigned local = 0;
        VSgbViewDataRoot* owner = FindOwner(attrIndex, local);
        if (!owner)
            AssertFailed("0", Unit(), 340);
        const VDataAdRoot& adapter = owner->GetData();
        if (IsSelf(*owner))
            return Base::SetAttributeValueText(
                *adapter.GetDbID(), local, text, *adapter.GetOptID1(), *adapter.GetOptID2(), doneCommands);
        return owner->SetAttributeValueText(
            *adapter.GetDbID(), local, text, *adapter.GetOptID1(), *adapter.GetOptID2(), doneCommands);
    }
    bool CanEditAttribute(unsigned attrIndex) override
    {
        unsigned local = 0;
        VSgbViewDataRoot* owner = FindOwner(attrIndex, local);
        if (!owner)
            return false;
        return IsSelf(*owner) ? Base::CanEditAttribute(local) : owner->CanEditAttribute(local);
    }
    bool GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list) override
    {
        unsigned local = 0;
        VSgbViewDataRoot* owner = FindOwner(attrIndex, local);
        if (!owner)
            return false;
        return IsSelf(*owner) ? Base::GetAttributeEnumTexts(local, list) : owner->GetAttributeEnumTexts(local, list);
    }
    VSgbAttribute* GetAttribute(unsigned attrIndex) override
    {
        unsigned local = 0;
        VSgbViewDataRoot* owner = FindOwner(attrIndex, local);
        if (!owner)
            return nullptr;
        return IsSelf(*owner) ? Base::GetAttribute(local) : owner->GetAttribute(local);
    }
    /// Own columns as the context says; attribute columns 1 in the first range, 2 in the second, 3
    /// where no view answers.
    int GetColumnOwner(unsigned column) override
    {
        const unsigned own = static_cast<unsigned>(this->mPropertyColumnCount);
        const unsigned extra = static_cast<unsigned>(this->mPlugInColumnCount);
        if (column < own)
            return OwnColumnOwner(column);
        if (column < own + extra)
            return ColumnOwnerSelf;
        unsigned local = 0;
        const unsigned attrIndex = column - own - extra;
        if (!FindOwner(attrIndex, local))
            return ColumnOwnerOther;
        return attrIndex < RangeSize(AttributeRanges()[0]) ? ColumnOwnerSelf : ColumnOwnerMember;
    }

protected:
    /// The first and the second range, in column order.
    virtual std::array<VSgbAttributeRange, 2> AttributeRanges() = 0;
    virtual int OwnColumnOwner(unsigned column) = 0;
    virtual void GetContextHeaders(VSgbColumnTitles& titles) = 0;
    /// The unit the assertions name.
    virtual const char* Unit() const = 0;

private:
    bool IsSelf(const VSgbViewDataRoot& owner) const { return &owner == static_cast<const VSgbViewDataRoot*>(this); }
    std::size_t RangeSize(const VSgbAttributeRange& range) const
    {
        if (range.objectType < 0)
            return 0;
        return this->GetDatabase().CollectAttrDefsOfObjectType(range.objectType).size();
    }
    void OwnerTexts(VSgbViewDataRoot& owner, VSgbTextList& texts)
    {
        if (IsSelf(owner))
            Base::GetAttributeValueTexts(texts, 30);
        else
            owner.GetAttributeValueTexts(texts, 30);
    }
    /// The view answering the attribute index and the index within its range; null outside both
    /// ranges or in a range without a view.
    VSgbViewDataRoot* FindOwner(unsigned attrIndex, unsigned& local)
    {
        unsigned start = 0;
        for (const VSgbAttributeRange& range : AttributeRanges()) {
            const unsigned size = static_cast<unsigned>(RangeSize(range));
            if (attrIndex < start + size) {
                local = attrIndex - start;
                return range.owner;
            }
            start += size;
        }
        return nullptr;
    }
};

} // namespace editor
