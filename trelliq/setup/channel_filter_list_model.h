// ChannelFilter::ListModel: the rows of one filter chain (its filters from the raw input side, then
// the owning channel), with add, remove and reorder under undo, following the setup's updates.
#pragma once

#include "trelliq/setup/channel_filter.h"
#include "trelliq/setup/input_modifier_chain.h"

namespace ChannelFilter {

/// One column "Filter / Modifier": the kind name of the row's filter ("Unknown" when no kind
/// matches), with the kind's description as the tool tip. Gives no display text of its own.
class ListModelTraits : public vork::FieldTraits<Item>
{
public:
    ListModelTraits();
};

/// Each row holds the item of one filter channel; the record is loaded afresh for every text.
class ListModel : public vork::VectorModel<Item, ListModelTraits>, public SetupUpdateListener
{
public:
    /// Listens to the chain owner's setup and loads the rows.
    explicit ListModel(const InputModifierChain& chain);
    ~ListModel() override;
    ListModel(const ListModel&) = delete;
    ListModel& operator=(const ListModel&) = delete;

    const InputModifierChain& chain() const { return chain_; }
    /// Takes the new chain and reloads.
    void setChain(const InputModifierChain& chain);

    /// Reloads: the chain's filters from the source side, then the owner when it is a channel
    /// (TID_OUTPUT); no rows once the owner has gone. An unchanged list only announces a refresh.
    void reload();

    /// Swaps the one selected row with its neighbour in the chain (direction -1 up, else down), in
    /// the undo macro "Change Filter Order"; answers false (the rows follow the setup's update).
    /// Throws vork::InternalException "Multiple selection not supported" for more than one row and
    /// vork::Exception "Can't move the last item in a channel filter chain" when the owner row would
    /// move. Up from the first row does nothing.
    bool moveRows(const vork::ModelSelection& selection, int direction);
    /// Removes the selected rows' items from the chain in the undo macro "Remove Filter"; when the
    /// chain refused any (the owner row), throws vork::Exception "Can't remove the last item in a
    /// channel filter chain" after the others went. Rows outside the list are ignored.
    bool removeRows(const vork::ModelSelection& selection);
    /// Adds a filter to the chain in the undo macro "Add Filter"; the index of its row, or the
    /// invalid index when the rows do not hold it.
    vork::ModelIndex addFilter();
    /// Moves the selected filters, in their order, to the row before which they are dropped, in the
    /// undo macro "Change Filter Order"; the channel's own row stays last. The row of the first
    /// moved filter afterwards, -1 when nothing could move.
    int moveRowsTo(const vork::ModelSelection& selection, int target) override;

    // --- vork::Model: the list's own move and removal replace the template's
    bool moveSelection(const vork::ModelSelection& selection, int direction) override;
    bool removeSelection(const vork::ModelSelection& selection) override;
    bool removeRow(int row, const vork::ModelIndex& parent = vork::ModelIndex()) override;
    /// A drop before (0) or after (1) a row moves the dragged rows there; into a row (2) is refused.
    bool dropSelection(int action, const vork::ModelIndex& target, const vork::ModelSelection& items,
        vork::ModelSelection* out) override;

    // --- SetupUpdateListener
    void beginUpdate() override { }
    void endUpdate(bool changed) override;

private:
    void listen(bool on);
    int rowOf(const SetupItem* item) const;

    InputModifierChain chain_;
    Setup* listened_ = nullptr;
};

} // namespace ChannelFilter
