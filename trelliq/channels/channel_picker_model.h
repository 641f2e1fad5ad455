// ChannelPickerModel: the channels of a filtered channel list with an optional first row that stands
// for no channel, each text channel followed by the number it keeps beside its text, sorted by name
// with the first row kept first; and the placing of a window at a point.
#pragma once

#include <memory>
#include <vector>

#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup_channel.h"
#include "vork/model/grid_interfaces.h"
#include "vork/model/model.h"
#include "vork/signals/guarded.h"

#include <wx/gdicmn.h>

class wxWindow;
class UnifiedChannel;

/// The number a text channel keeps beside its text (its ":Value" channel: a CAN signal's value in its
/// own scale and units), or null.
SetupChannel* numberBesideText(const UnifiedChannel* channel);
/// The channel is the number beside a text channel.
bool isNumberBesideText(const Channel* channel);
/// A chooser that leaves a channel out leaves out the number beside it too (a channel that read
/// its own number would read itself): the channel is the excluded one or that number.
bool isExcludedWith(Channel& channel, Channel* excluded);

class ChannelPickerModel : public vork::Model
{
public:
    ChannelPickerModel();
    ~ChannelPickerModel() override;

    /// Follows the source's changes (null detaches) and resets.
    void setSource(ChannelFilterModel* source);
    ChannelFilterModel* source() const { return source_.get(); }
    /// The channel of a row (a row of the source or the number beside one); empty for the None row,
    /// outside the rows or without a source.
    vork::GuardedPtr<Channel> channelAt(int row) const;
    /// The row of a listed channel or of a listed number beside a text channel; -1 when not listed.
    int rowOf(const Channel* channel) const;
    bool isNoneRow(const vork::ModelIndex& index) const { return showNone_ && index.row() == 0; }
    /// Stores the flag and resets.
    void setShowNone(bool show);
    bool showNone() const { return showNone_; }
    void setNoneText(const vork::String& text) { noneText_ = text; }
    /// Ascending and descending by name without regard to case, row 0 always first; for a sort proxy.
    vork::ModelSortPolicy* sortPolicy() const { return sortPolicy_.get(); }

    vork::String text(const vork::ModelIndex& index, int kind) const override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::String columnTitle(int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    /// The None row's text colour (role 15) is the system's grey text.
    bool colour(const vork::ModelIndex& index, int role, vork::ModelColour& out) const override;
    vork::ModelIndex index(int row, int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::Model* sourceModel() const override;
    /// The None row and the number rows stand for no row of the source: the invalid index.
    vork::ModelIndex mapToSource(const vork::ModelIndex& index) const override;
    vork::ModelIndex mapFromSource(const vork::ModelIndex& index) const override;
    // A flat list, answered here: asking the channel models below maps every row to the setup's
    // channel list, one search per row.
    bool hasChildren(const vork::ModelIndex& index) const override { return !index.isValid(); }
    bool canHaveChildren(const vork::ModelIndex& index) const override { return !index.isValid(); }
    vork::ModelIndex parent(const vork::ModelIndex&) const override { return vork::ModelIndex(); }
    bool isExpanded(const vork::ModelIndex& index) const override { return index.isRoot(); }
    /// Plain for every row of the list, 0 outside it.
    std::uint32_t flags(const vork::ModelIndex& index) const override;

private:
    /// A row after the None row: a source row, or the number beside that row's text channel.
    struct Entry
    {
        int sourceRow;
        vork::GuardedPtr<SetupChannel> number;
    };
    /// The rows after the None row, made again after the source changed.
    const std::vector<Entry>& entries() const;
    const Entry* entryAt(int row) const;

    vork::GuardedPtr<ChannelFilterModel> source_;
    mutable std::vector<Entry> entries_;
    mutable bool entriesStale_ = true;
    mutable int entriesSourceRows_ = -1;
    bool showNone_ = false;
    vork::String noneText_;
    std::unique_ptr<vork::ModelSortPolicy> sortPolicy_;
    vork::Connection changed_;
    vork::Connection reset_;
};

/// Centres the window on the point, kept inside the client area of the display that holds the
/// point; nothing when no display holds it.
void placeWindowAtPoint(wxWindow* window, const wxPoint& point);
/// The position rule of placeWindowAtPoint for a window of that size in the area.
wxPoint placeRectAtPoint(const wxSize& size, const wxPoint& point, const wxRect& area);

/// Mouse-wheel rotation gathered into whole steps.
struct WheelSteps
{
    /// Adds the rotation; the whole steps it completes (rotation over delta, toward zero), 0 while
    /// the remainder stays below one delta.
    int add(int rotation, int delta);
    int remainder = 0;
};
