#include "trelliq/channels/channel_picker_model.h"

#include <cstdlib>

#include <wx/display.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "trelliq/setup/unified_channel.h"
#include "vork/base/format.h"

ChannelPickerModel::ChannelPickerModel()
    : noneText_(vork::translate(L"{None}")),
      sortPolicy_(std::make_unique<vork::ModelSortPolicyGeneric>(
          [this](int, int a, int b) { return comesFirst(-1, a, b); },
          [this](int, int a, int b) { return comesFirst(1, a, b); }))
{
}

ChannelPickerModel::~ChannelPickerModel()
{
    changed_.disconnect();
    reset_.disconnect();
}

void ChannelPickerModel::setSource(ChannelFilterModel* source)
{
    if (source == source_.get() && (source || !source_))
        return;
    changed_.disconnect();
    reset_.disconnect();
    source_ = source;
    if (source) {
        changed_ = source->dataChanged.connect(this, [this](const vork::ModelSelection&, const vork::Model*) {
            notifyAllChanged();
        });
        reset_ = source->modelReset.connect(this, [this] { reset(); });
    }
    reset();
}

vork::GuardedPtr<Channel> ChannelPickerModel::channelAt(int row) const
{
    ChannelFilterModel* source = source_.get();
    if (!source)
        return {};
    const int sourceRow = row - (showNone_ ? 1 : 0);
    if (sourceRow < 0)
        return {};
    return vork::GuardedPtr<Channel>(static_cast<Channel*>(source->objectAt(sourceRow)));
}

void ChannelPickerModel::setShowNone(bool show)
{
    showNone_ = show;
    reset();
}

vork::String ChannelPickerModel::text(const vork::ModelIndex& index, int kind) const
{
    if (isNoneRow(index))
        return noneText_;
    ChannelFilterModel* source = source_.get();
    return source ? source->text(mapToSource(index), kind) : vork::String();
}

int ChannelPickerModel::rowCount(const vork::ModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    ChannelFilterModel* source = source_.get();
    return (source ? source->rowCount() : 0) + (showNone_ ? 1 : 0);
}

int ChannelPickerModel::columnCount(const vork::ModelIndex&) const
{
    return 1;
}

vork::String ChannelPickerModel::columnTitle(int, const vork::ModelIndex&) const
{
    return vork::translate(L"Name");
}

bool ChannelPickerModel::colour(const vork::ModelIndex& index, int role, vork::ModelColour& out) const
{
    if (!isNoneRow(index) || role != vork::RoleTextColour)
        return false;
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    out = vork::ModelColour { grey.Red(), grey.Green(), grey.Blue(), grey.Alpha() };
    return true;
}

vork::ModelIndex ChannelPickerModel::index(int row, int column, const vork::ModelIndex&) const
{
    return vork::ModelIndex(row, column);
}

vork::Model* ChannelPickerModel::sourceModel() const
{
    return source_.get();
}

vork::ModelIndex ChannelPickerModel::mapToSource(const vork::ModelIndex& index) const
{
    if (isNoneRow(index))
        return vork::ModelIndex();
    return vork::ModelIndex(index.row() - (showNone_ ? 1 : 0), 0, index.nodePtr());
}

vork::ModelIndex ChannelPickerModel::mapFromSource(const vork::ModelIndex& index) const
{
    if (index.column() != 0 && index.column() != -1)
        return vork::ModelIndex();
    return vork::ModelIndex(index.row() + (showNone_ ? 1 : 0), index.column(), index.nodePtr());
}

bool ChannelPickerModel::comesFirst(int direction, int a, int b) const
{
    if (a == 0)
        return true;
    if (b == 0)
        return false;
    const int c = text(index(a, 0), vork::RoleDisplay).CmpNoCase(text(index(b, 0), vork::RoleDisplay));
    if (c == 0)
        return false;
    return (c < 0 ? -1 : 1) == direction;
}

wxPoint placeRectAtPoint(const wxSize& size, const wxPoint& point, const wxRect& area)
{
    auto place = [](int centre, int extent, int start, int length) {
        const int last = start + length - 1;
        int at = centre - extent / 2;
        if (at + extent > last)
            at = last - extent;
        if (at < start)
            at = start;
        return at;
    };
    return wxPoint(place(point.x, size.x, area.x, area.width), place(point.y, size.y, area.y, area.height));
}

void placeWindowAtPoint(wxWindow* window, const wxPoint& point)
{
    const int display = wxDisplay::GetFromPoint(point);
    if (!window || display == wxNOT_FOUND)
        return;
    const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    window->Move(placeRectAtPoint(window->GetSize(), point, area));
}

int WheelSteps::add(int rotation, int delta)
{
    remainder += rotation;
    if (delta <= 0 || std::abs(remainder) < delta)
        return 0;
    const int steps = remainder / delta;
    remainder %= delta;
    return steps;
}
