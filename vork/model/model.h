// vork::Model, the item model every list, table and tree of the display side derives from. Each
// operation forwards to a source model through the index mapping, so a proxy overrides only what it
// changes; a model without a source answers fixed defaults.
#pragma once

#include "vork/base/string.h"
#include "vork/model/model_index.h"
#include "vork/model/model_selection.h"
#include "vork/signals/signal.h"
#include "vork/value/colour.h"
#include "vork/value/variant.h"

#include <cstdint>

namespace vork {

/// Text kinds and value roles shared by all models and grids.
enum ModelRole : int {
    RoleDisplay = 5, ///< display text; as a header kind the title
    RoleAltText = 6, ///< tool tip; falls back to RoleDisplay
    RoleDescription = 8,
    RoleCheckState = 9, ///< 0 unchecked, 1 checked, 2 partial
    RoleIcon = 10,
    RoleStateIcon = 11, ///< used instead of RoleIcon when bit 0 of the item's state is set
    RoleFieldNumber = 12,
    RoleSourceValue = 13, ///< the value the display text is made from
    RoleSortKey = 14,
    RoleTextColour = 15,
    RoleBackgroundColour = 16,
};

/// Item flag bits.
enum ModelItemFlag : std::uint32_t {
    ItemSelectable = 0x01,
    ItemEditable = 0x02,
    ItemDefaultValue = 0x08,
    ItemCategory = 0x10,
    ItemCheckable = 0x20,
    ItemDisabled = 0x40,
    ItemCheckFixed = 0x80,
    ItemPlain = 0x07, ///< what a model without a source answers
};

using ModelColour = ColourRgba<unsigned char>;

/// The "no value" answer (type tag 0). Note: Variant() is the empty value (tag 1).
inline Variant noValue()
{
    return Variant::null();
}
/// True for tag 0 (no value) and tag 1 (empty).
inline bool isBlank(const Variant& v)
{
    return v.type() == Variant::Type::Null || v.type() == Variant::Type::Invalid;
}

/// Abstract item model. Used on the GUI thread only. Held by strong or weak guarded pointers; the
/// last strong pointer deletes it. Changes are reported after the fact through the signals.
class Model : public RefCountedGuardedObject
{
public:
    Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    ~Model() override = 0;

    // --- signals, in this order
    /// The cells of the selection changed; empty: anything may have changed.
    Signal<const ModelSelection&, const Model*> dataChanged;
    /// Rows first..last (inclusive) now exist under parent.
    Signal<const ModelIndex&, int, int> rowsInserted;
    Signal<const ModelIndex&, int, int> rowsRemoved;
    Signal<const ModelIndex&, int, int> columnsInserted;
    Signal<const ModelIndex&, int, int> columnsRemoved;
    Signal<> modelAboutToBeReset;
    Signal<> modelReset;
    /// (model, its new source).
    Signal<Model*, Model*> sourceChanged;
    /// Views should select these cells (the model that asks).
    Signal<const ModelSelection&, Model*> selectionRequested;

    // --- item queries; none throws for an index outside the model
    virtual String text(const ModelIndex& index, int kind) const;
    /// No value (tag 0) without a source.
    virtual Variant data(const ModelIndex& index, int role) const;
    virtual bool setData(const ModelIndex& index, int role, const Variant& value);
    /// Column header value; without a source kind 5 gives the column title.
    virtual Variant headerData(const ModelIndex& index, int kind) const;
    /// Forwards to the source's setData (with the caller's row).
    virtual bool setHeaderData(const ModelIndex& index, int kind, const Variant& value);
    /// Row header value; without a source kind 5 gives the row title.
    virtual Variant rowHeaderData(const ModelIndex& index, int kind) const;
    virtual bool setRowHeaderData(const ModelIndex& index, int kind, const Variant& value);
    /// Tells the model that an item it keeps was changed by someone else.
    virtual void notifyIndex(const ModelIndex& index, int kind, const Variant& value);
    /// The first top-level row whose text of kind equals text, or the invalid index.
    virtual ModelIndex find(const String& text, int kind, bool caseSensitive) const;
    virtual int rowCount(const ModelIndex& parent = ModelIndex()) const;
    virtual String rowTitle(int row, const ModelIndex& parent = ModelIndex()) const;
    virtual int columnCount(const ModelIndex& parent = ModelIndex()) const;
    virtual String columnTitle(int column, const ModelIndex& parent = ModelIndex()) const;
    /// ModelItemFlag bits; 7 without a source, 0 for an index that maps to nothing.
    virtual std::uint32_t flags(const ModelIndex& index) const;
    virtual Variant itemData(const ModelIndex& index, int role) const;
    /// Colour of roles 15 and 16; false when the model has none.
    virtual bool colour(const ModelIndex& index, int role, ModelColour& out) const;
    virtual bool hasChildren(const ModelIndex& index) const;
    virtual bool canHaveChildren(const ModelIndex& index) const;
    /// Columns the cell covers; 0 marks a covered cell.
    virtual int columnSpan(const ModelIndex& index) const;
    virtual int rowSpan(const ModelIndex& index) const;
    /// {row, column, no node}; the parent is ignored unless a tree model says otherwise.
    virtual ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const;
    virtual ModelIndex parent(const ModelIndex& index) const;

    // --- change announcements
    /// Emits dataChanged with the shared empty selection.
    virtual void notifyAllChanged();
    virtual void notifyDataChanged(const ModelSelection& cells);
    virtual bool reservedQuery() const;

    // --- editing and tree state
    virtual bool removeRow(int row, const ModelIndex& parent = ModelIndex());
    virtual bool isExpanded(const ModelIndex& index) const;
    virtual void setExpanded(const ModelIndex& index, bool expanded);
    virtual void insertNewItem(const ModelSelection& selection);
    virtual bool removeSelection(const ModelSelection& selection);
    /// direction >= 0 moves down, below 0 up.
    virtual bool moveSelection(const ModelSelection& selection, int direction);
    virtual bool dropSelection(
        int action, const ModelIndex& target, const ModelSelection& items, ModelSelection* out);
    /// Sort order of two cells: by role 14 when it has a value, else by display text ignoring case.
    virtual int compare(const ModelIndex& a, const ModelIndex& b) const;
    /// Whether this model shows the row expanded.
    virtual bool isRowExpanded(const ModelIndex& index) const;

    // --- model chains
    /// The model at the bottom of the chain (this one without a source).
    virtual Model* baseModel() const;
    /// The live source, or null.
    virtual Model* sourceModel() const;
    virtual ModelIndex mapToSource(const ModelIndex& index) const;
    virtual ModelIndex mapFromSource(const ModelIndex& index) const;
    virtual ModelIndex mapToBase(const ModelIndex& index) const;
    virtual ModelIndex mapFromBase(const ModelIndex& index) const;
    virtual ModelSelection mapSelectionFromBase(const ModelSelection& selection) const;
    virtual ModelSelection mapSelectionToBase(const ModelSelection& selection) const;
    virtual ModelSelection mapSelectionFromSource(const ModelSelection& selection) const;
    virtual ModelSelection mapSelectionToSource(const ModelSelection& selection) const;
    /// Maps down the chain to target; the invalid index when target is not below this model.
    virtual ModelIndex mapToModel(const ModelIndex& index, const Model* target) const;
    virtual ModelIndex mapFromModel(const Model* origin, const ModelIndex& index) const;
    virtual ModelSelection mapSelectionToModel(const ModelSelection& selection, const Model* target) const;
    virtual ModelSelection mapSelectionFromModel(const Model* origin, const ModelSelection& selection) const;
    /// Emits sourceChanged (this, source).
    virtual void announceSource(Model* source);

    // --- non-virtual helpers
    /// Emits modelReset, then notifyAllChanged.
    void reset();
    /// Emits modelAboutToBeReset.
    void beginReset();
    /// Emits selectionRequested with a selection of that one index.
    void requestSelection(const ModelIndex& index);
    void notifyRowsInserted(const ModelIndex& parent, int first, int last);
    void notifyRowsRemoved(const ModelIndex& parent, int first, int last);
    void notifyColumnsInserted(const ModelIndex& parent, int first, int last);
    void notifyColumnsRemoved(const ModelIndex& parent, int first, int last);
    /// Moves index by the deltas (a -1 row or column stays); false and index unchanged when the
    /// result falls outside the parent's counts.
    bool moveIndex(ModelIndex& index, int columnDelta, int rowDelta) const;
    /// The index of this model that shows the base model's row (top level) at column; invalid when
    /// this model does not show it.
    ModelIndex indexOfBaseRow(int row, int column) const;

    /// The empty selection shared by notifyAllChanged.
    static const ModelSelection& emptySelection();
};

/// Comparator of source rows by one column through Model::compare (ascending or descending).
struct ModelRowLess
{
    const Model* model;
    int column;
    bool descending;
    bool operator()(int a, int b) const
    {
        const int c = model->compare(model->index(a, column), model->index(b, column));
        return descending ? c > 0 : c < 0;
    }
};

} // namespace vork
