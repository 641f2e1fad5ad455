/*
 * Presents the direct children of one setup group as rows and listens to that group for as long as
 * the model lives. Row numbers are the group's own child indexes, so reads, erasing and lookup go
 * straight to the group and no row data is kept here. A separate function moves a listener from
 * one item to another.
 */
#include "trelliq/setup/tid_model.h"

#include "vork/base/exception.h"

TidModel::TidModel(SetupGroupPtr group)
    : group_(std::move(group))
{
    if (group_)
        group_->addListener(this);
}

TidModel::~TidModel()
{
    if (group_)
        group_->removeListener(this);
}

vork::String TidModel::text(const vork::ModelIndex& index, int kind) const
{
    if (kind != vork::RoleDisplay)
        return vork::String();
    SetupItemPtr item = itemAt(index.row());
    return item ? item->name() : vork::String();
}

int TidModel::rowCount(const vork::ModelIndex& parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return group_ && !parent.isValid() ? group_->size() : 0;
}

int TidModel::columnCount(const vork::ModelIndex&) const
{
    return 1;
}

SetupItemPtr TidModel::itemAt(int row) const
{
    if (!group_ || row < 0 || row >= group_->size())
        return nullptr;
    return group_->item(row);
}

SetupItemPtr TidModel::appendItem()
{
    if (!group_)
        throw vork::InternalException("TidModel::appendItem group not set");
    return group_->insert(-1);
}

void TidModel::eraseRow(int row)
{
    if (!group_)
        throw vork::InternalException("TidModel::eraseRow group not set");
    if (row >= 0 && row < group_->size())
        group_->remove(row);
}

int TidModel::indexOf(const SetupItem* item) const
{
    for (int row = 0; item && group_ && row < group_->size(); ++row)
        if (group_->item(row).get() == item)
            return row;
    return -1;
}

void TidModel::onNodeEvent(const SetupNodeEvent&)
{
    notifyAllChanged();
}

void setListenedItem(SetupItemPtr& holder, SetupNodeListener& listener, SetupItemPtr item)
{
    // Detach first: once the holder is overwritten, the old item can no longer be reached through
    // it to drop the listener.
    if (holder)
        holder->removeListener(&listener);
    holder = std::move(item);
    if (holder)
        holder->addListener(&listener);
}
