// TidModel: the children of one setup group as a flat list model (one row per child, one column),
// with appending and erasing rows; and the retargeting of a listener that follows one setup item.
#pragma once

#include "trelliq/setup/setup_node.h"
#include "vork/model/model.h"

/// GUI thread only. Every node event of the group (its own and its items') reports a change of the
/// whole model.
class TidModel : public vork::Model, public SetupNodeListener
{
public:
    TidModel() = default;
    /// Listens to the group.
    explicit TidModel(SetupGroupPtr group);
    ~TidModel() override;

    const SetupGroupPtr& group() const { return group_; }

    /// Kind 5: VID_NAME of the row's item; empty otherwise.
    vork::String text(const vork::ModelIndex& index, int kind) const override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;

    /// The row's child, or null.
    SetupItemPtr itemAt(int row) const;
    /// A new child at the end. Without group vork::InternalException "TidModel::appendItem group not set".
    SetupItemPtr appendItem();
    /// Without group vork::InternalException "TidModel::eraseRow group not set".
    void eraseRow(int row);
    /// The item's row; -1 when it is not a child of the group.
    int indexOf(const SetupItem* item) const;

    void onNodeEvent(const SetupNodeEvent& event) override;

private:
    SetupGroupPtr group_;
};

/// Moves a listener from the item held to another (null: none); the holder keeps the new item.
void setListenedItem(SetupItemPtr& holder, SetupNodeListener& listener, SetupItemPtr item);
