// Grids whose attribute columns come in blocks, one per object type in column order: each block is
// answered by one view (the row itself or a member view) or by none, in which case its cells show
// "-", cannot be typed into and a write fails the assertion "0". The blocks follow the attribute
// definitions of the database at the time of each call.
#pragma once

#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/grids/grid_data.h"
#include "editor/shell/assertion.h"

#include <cstddef>
#include <string>
#include <vector>

namespace editor {

struct VSgbAttributeBlock
{
    int objectType = 0;
    /// Null: the row lacks the block's object.
    VSgbViewDataRoot* owner = nullptr;
    /// What GetColumnOwner answers in the block's columns.
    int columnOwner = ColumnOwnerOther;
};

/// Base is VSgbGridDataRelation<View> (or VSgbGridData<View>).
template <typename Base> class VSgbGridBlocks : public Base
{
public:
    using Base::Base;

    void GetAttributeValueTexts(VSgbTextList& texts, int /*listKind*/) override
    {
        for (const VSgbAttributeBlock& block : AttributeBlocks()) {
            const std::size_t count = BlockSize(block);
            if (count == 0)
                continue;
            VSgbTextList owned;
            if (block.owner)
                block.owner->VSgbViewDataRoot::GetAttributeValueTexts(owned, 30);
            // One text per definition: "-" where the row lacks the object.
            owned.resize(count, "-");
            texts.insert(texts.end(), owned.begin(), owned.end());
        }
    }
    std::string GetAttributeValueText(unsigned attrIndex) override
    {
        VSgbTextList texts;
        GetAttributeValueTexts(texts, 30);
        if (attrIndex >= texts.size())
            AssertFailed("0", BlockUnit(), 300);
        return texts[attrIndex];
    }
    /// The keys passed are not used: the owning view's adapter gives them.
    VValidationResultSet SetAttributeValueText(const VSgbKey& /*objectId*/, unsigned attrIndex, const std::string& text,
        const VSgbKey& /*optId1*/, const VSgbKey& /*optId2*/, VSgbDoneCommands* doneCommands) override
    {
        unsigned local = 0;
        VSgbViewDataRoot* owner = FindBlockOwner(attrIndex, local);
        if (!owner)
            AssertFailed("0", BlockUnit(), 340);
        const VDataAdRoot& adapter = owner->GetData();
        return owner->VSgbViewDataRoot::SetAttributeValueText(
            *adapter.GetDbID(), local, text, *adapter.GetOptID1(), *adapter.GetOptID2(), doneCommands);
    }
    bool CanEditAttribute(unsigned attrIndex) override
    {
        unsigned local = 0;
        VSgbViewDataRoot* owner = FindBlockOwner(attrIndex, local);
        return owner && owner->VSgbViewDataRoot::CanEditAttribute(local);
    }
    bool GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list) override
    {
        unsigned local = 0;
        VSgbViewDataRoot* owner = FindBlockOwner(attrIndex, local);
        return owner && owner->VSgbViewDataRoot::GetAttributeEnumTexts(local, list);
    }
    VSgbAttribute* GetAttribute(unsigned attrIndex) override
    {
        unsigned local = 0;
        VSgbViewDataRoot* owner = FindBlockOwner(attrIndex, local);
        return owner ? owner->VSgbViewDataRoot::GetAttribute(local) : nullptr;
    }
    /// Own columns as the class says; plug-in columns and columns outside every block 3; a block's
    /// columns its column owner, whether or not the row has the block's object.
    int GetColumnOwner(unsigned column) override
    {
        const unsigned own = static_cast<unsigned>(this->mPropertyColumnCount);
        const unsigned extra = static_cast<unsigned>(this->mPlugInColumnCount);
        if (column < own)
            return OwnColumnOwner(column);
        if (column < own + extra)
            return ColumnOwnerOther;
        const VSgbAttributeBlock* block = FindBlock(column - own - extra, nullptr);
        return block ? block->columnOwner : ColumnOwnerOther;
    }

protected:
    virtual std::vector<VSgbAttributeBlock> AttributeBlocks() = 0;
    virtual int OwnColumnOwner(unsigned column) = 0;
    /// The unit the assertions name.
    virtual const char* BlockUnit() const = 0;

    /// The attribute index of a column after the own columns; negative for the plug-in columns.
    int AttributeIndexOf(int column) const { return column - this->mPropertyColumnCount - this->mPlugInColumnCount; }
    /// The definition behind a column after the own columns; null for plug-in columns.
    VSgbAttribute* AttributeOfColumn(int column)
    {
        const int index = AttributeIndexOf(column);
        return index < 0 ? nullptr : GetAttribute(static_cast<unsigned>(index));
    }
    /// The block holding the attribute index (a copy), or objectType -1 outside every block.
    VSgbAttributeBlock BlockOf(unsigned attrIndex)
    {
        const VSgbAttributeBlock* block = FindBlock(attrIndex, nullptr);
        return block ? *block : VSgbAttributeBlock { -1, nullptr, ColumnOwnerOther };
    }

private:
    std::size_t BlockSize(const VSgbAttributeBlock& block) const
    {
        return this->GetDatabase().CollectAttrDefsOfObjectType(block.objectType).size();
    }
    const VSgbAttributeBlock* FindBlock(unsigned attrIndex, unsigned* local)
    {
        mBlocks = AttributeBlocks();
        unsigned start = 0;
        for (const VSgbAttributeBlock& block : mBlocks) {
            const unsigned size = static_cast<unsigned>(BlockSize(block));
            if (attrIndex < start + size) {
                if (local)
                    *local = attrIndex - start;
                return &block;
            }
            start += size;
        }
        return nullptr;
    }
    VSgbViewDataRoot* FindBlockOwner(unsigned attrIndex, unsigned& local)
    {
        const VSgbAttributeBlock* block = FindBlock(attrIndex, &local);
        return block ? block->owner : nullptr;
    }

    /// The blocks of the last lookup (the answers point into it).
    std::vector<VSgbAttributeBlock> mBlocks;
};

} // namespace editor
