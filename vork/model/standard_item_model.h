// The ready-made list model of records that hold any values by role, with optional per-column
// records; it is also the sort policy of a sort proxy stacked on it.
#pragma once

#include "vork/model/grid_interfaces.h"
#include "vork/model/list_model.h"

#include <cstdint>
#include <map>
#include <vector>

namespace vork {

/// One row: flags, values by role, and optionally one record per column.
class StandardModelItem : public RCObject
{
public:
    /// Role of the helper icon value.
    static constexpr int IconRole = 18;

    explicit StandardModelItem(std::uint32_t flags = ItemPlain);
    /// Stores text as the value of kind 5.
    explicit StandardModelItem(const String& text, std::uint32_t flags = ItemPlain);
    ~StandardModelItem() override;

    /// Inserts or replaces; always true.
    virtual bool setValue(int role, const Variant& value);
    /// The value, or a shared "no value" (tag 0) when the role has none.
    virtual const Variant& value(int role) const;

    std::uint32_t flags() const { return flags_; }
    void setFlags(std::uint32_t flags) { flags_ = flags; }
    /// Kind 6.
    void setAltText(const String& text) { setValue(RoleAltText, Variant(text)); }
    const Variant& icon() const { return value(IconRole); }
    void setIcon(const Variant& icon) { setValue(IconRole, icon); }

    void addColumnItem(const RCPtr<StandardModelItem>& item) { columns_.push_back(item); }
    const std::vector<RCPtr<StandardModelItem>>& columnItems() const { return columns_; }

    /// Without column records only column 0 has values; with them the record at the column does.
    const Variant& valueAt(int role, int column) const;
    /// False when the column does not exist.
    bool setValueAt(int role, int column, const Variant& value);

    int columnSpan() const { return columnSpan_; }
    void setColumnSpan(int span) { columnSpan_ = span; }
    int rowSpan() const { return rowSpan_; }
    void setRowSpan(int span) { rowSpan_ = span; }
    /// The column record's span (1 outside the list), or the item's own without column records.
    int columnSpanAt(int column) const;

private:
    std::uint32_t flags_;
    std::map<int, Variant> values_;
    std::vector<RCPtr<StandardModelItem>> columns_;
    int columnSpan_ = 1;
    int rowSpan_ = 1;
};

class StandardItemModel;

/// Writes an item's value for the role in the index's column.
class StandardModelItemTraits : public FieldTraits<RCPtr<StandardModelItem>>
{
public:
    void setModel(StandardItemModel* model) { model_ = model; }
    StandardItemModel* model() const { return model_; }
    bool setData(
        RCPtr<StandardModelItem>& item, const ModelIndex& index, int role, const Variant& value) override;

private:
    StandardItemModel* model_ = nullptr;
};

class StandardItemModel : public DequeModel<RCPtr<StandardModelItem>, StandardModelItemTraits>,
                          public ModelSortPolicy
{
public:
    /// One column with an empty title.
    StandardItemModel();
    ~StandardItemModel() override;

    /// Appends an item (rowsInserted) and announces it (notifyAllChanged).
    void appendItem(const RCPtr<StandardModelItem>& item);
    /// The item of a row, or null outside the list.
    StandardModelItem* itemAt(int row) const;

    const std::vector<String>& columnTitles() const { return titles_; }
    /// Replaces the columns (at least one) and announces the change.
    void setColumnTitles(const std::vector<String>& titles);

    String text(const ModelIndex& index, int kind) const override;
    /// Negative row: the empty value; past the end: no value.
    Variant data(const ModelIndex& index, int role) const override;
    /// As data, but a negative row gives no value.
    Variant itemData(const ModelIndex& index, int role) const override;
    std::uint32_t flags(const ModelIndex& index) const override;
    int columnCount(const ModelIndex& parent = ModelIndex()) const override;
    String columnTitle(int column, const ModelIndex& parent = ModelIndex()) const override;
    int columnSpan(const ModelIndex& index) const override;
    int rowSpan(const ModelIndex& index) const override;
    /// First row whose column-0 text of kind matches.
    ModelIndex find(const String& text, int kind, bool caseSensitive) const override;

    /// Orders the row map by the kind-5 texts of this model's items, ignoring case (not stable).
    void sort(Model* source, ModelRowMap& rowMap, int column, ModelSortMode mode) override;

    /// The cell renderer the grids keep for this model (a counted reference; null until a grid
    /// makes one). Held as its counted base: this library has no toolkit.
    RCObject* cachedRenderer() const { return cachedRenderer_.get(); }
    void setCachedRenderer(RCObject* renderer) { cachedRenderer_ = renderer; }

private:
    std::vector<String> titles_;
    RCPtr<RCObject> cachedRenderer_;
};

} // namespace vork
