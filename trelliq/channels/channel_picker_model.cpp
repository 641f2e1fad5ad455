/*
 * Turns a filtered channel list into flat rows: an optional first row for no channel, then each
 * source row, directly followed by the number kept beside its text when that number passes the
 * list's filter. A table of entries holds this layout, and row counts, texts, channel lookup and
 * index mapping read it, so they agree on row numbers. Signals from the source only mark the table
 * stale and pass the news on; the next reader rebuilds it. Ordering by name is left to a proxy
 * that borrows the sort policy. Window placing and wheel arithmetic at the end do not depend on
 * the model.
 */
#include "trelliq/channels/channel_picker_model.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/display.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "trelliq/setup/unified_channel.h"
#include "vork/base/format.h"

namespace {

/// Row 0 first, the others by name in natural order without regard to case; every name is read
/// once per sort.
class PickerSortPolicy final : public vork::ModelSortPolicy
{
public:
    explicit PickerSortPolicy(const ChannelPickerModel& model) : model_(model) {}

    void sort(vork::Model*, vork::ModelRowMap& rows, int, vork::ModelSortMode mode) override
    {
        if (mode != vork::ModelSortMode::Ascending && mode != vork::ModelSortMode::Descending)
            return;
        const int n = model_.rowCount();
        // Keys are indexed by model row. Slot 0 stays empty because the comparison places row 0
        // without looking at its name.
        std::vector<std::wstring> keys(static_cast<std::size_t>(std::max(n, 0)));
        for (int r = 1; r < n; ++r)
            keys[static_cast<std::size_t>(r)]
                = model_.text(model_.index(r, 0), vork::RoleDisplay).Lower().ToStdWstring();
        const bool ascending = mode == vork::ModelSortMode::Ascending;
        // The sort is stable, so channels whose names compare equal keep the order they came in.
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            if (a == b || b == 0)
                return false;
            // Row 0 is settled before the direction is looked at, so it stays on top in descending
            // order too.
            if (a == 0)
                return true;
            // Rows without a key are compared by number, which keeps the lookups below inside the
            // vector.
            if (a < 0 || a >= n || b < 0 || b >= n)
                return a < b;
            const std::wstring& ka = keys[static_cast<std::size_t>(a)];
            const std::wstring& kb = keys[static_cast<std::size_t>(b)];
            // Descending swaps the operands instead of negating the result: equal names must be
            // "not less" both ways, or the sort's ordering rule breaks.
            return ascending ? vork::naturalLess(ka, kb) : vork::naturalLess(kb, ka);
        });
    }

private:
    // The model owns this policy, so the reference lasts as long as the policy is reachable
    // through it.
    const ChannelPickerModel& model_;
};

} // namespace

SetupChannel* numberBesideText(const UnifiedChannel* channel)
{
    // only a sensor that gives a text keeps one (UnifiedChannel::rebuildRawChannel)
    return channel ? channel->member(UnifiedChannel::RawMember) : nullptr;
}

bool isNumberBesideText(const Channel* channel)
{
    auto* own = channel ? const_cast<Channel*>(channel)->asSetupChannel() : nullptr;
    if (!own)
        return false;
    const vork::GuardedPtr<Channel> unified = own->getUnifiedChannel();
    // The test goes up to the unified channel and back down: only the very object kept as its raw
    // member matches. Without a unified channel the left side is null, which cannot equal own.
    return numberBesideText(dynamic_cast<const UnifiedChannel*>(unified.get())) == own;
}

bool isExcludedWith(Channel& channel, Channel* excluded)
{
    if (!excluded)
        return false;
    if (&channel == excluded)
        return true;
    if (!isNumberBesideText(&channel))
        return false;
    // Both sides are compared by their unified channel, so the number is left out whichever form
    // of the text channel was excluded. The null test keeps two channels without one from
    // matching.
    const vork::GuardedPtr<Channel> text = channel.getUnifiedChannel();
    return text.get() && text.get() == excluded->getUnifiedChannel().get();
}

ChannelPickerModel::ChannelPickerModel()
    : noneText_(vork::translate(L"{None}")), sortPolicy_(std::make_unique<PickerSortPolicy>(*this))
{
}

ChannelPickerModel::~ChannelPickerModel()
{
    changed_.disconnect();
    reset_.disconnect();
}

void ChannelPickerModel::setSource(ChannelFilterModel* source)
{
    // Setting the same live source again neither reconnects nor resets the views.
    if (source == source_.get() && (source || !source_))
        return;
    changed_.disconnect();
    reset_.disconnect();
    source_ = source;
    if (source) {
        changed_ = source->dataChanged.connect(this, [this](const vork::ModelSelection&, const vork::Model*) {
            // The table is marked stale before anyone is told, because a listener may read rows
            // during the notification.
            entriesStale_ = true;
            notifyAllChanged();
        });
        reset_ = source->modelReset.connect(this, [this] {
            entriesStale_ = true;
            reset();
        });
    }
    // Needed even when the new source has as many rows as the old one, since entries() otherwise
    // compares only the row count.
    entriesStale_ = true;
    reset();
}

const std::vector<ChannelPickerModel::Entry>& ChannelPickerModel::entries() const
{
    ChannelFilterModel* source = source_.get();
    const int sourceRows = source ? source->rowCount() : 0;
    // The count is checked besides the flag, so a source that died (0 rows) or changed size
    // without a signal still causes a rebuild.
    if (!entriesStale_ && sourceRows == entriesSourceRows_)
        return entries_;
    entries_.clear();
    entries_.reserve(static_cast<std::size_t>(sourceRows));
    // For three source rows where row 1 has an offered number, the entries are 0, 1, 1 with
    // number, 2.
    for (int row = 0; row < sourceRows; ++row) {
        entries_.push_back(Entry { row, {} });
        // the number goes by its own name, offered where its flags pass the list's filter
        if (SetupChannel* number = numberBesideText(source->objectAt(row));
            number && channelPassesFilter(source->filter(), number->getFlags()))
            entries_.push_back(Entry { row, vork::GuardedPtr<SetupChannel>(number) });
    }
    entriesStale_ = false;
    entriesSourceRows_ = sourceRows;
    return entries_;
}

// With the None row shown, row 1 is entry 0, and row 0 becomes -1 and gives null. The pointer
// leads into the table and is good only until the next rebuild.
const ChannelPickerModel::Entry* ChannelPickerModel::entryAt(int row) const
{
    const int at = row - (showNone_ ? 1 : 0);
    const std::vector<Entry>& all = entries();
    return at >= 0 && at < static_cast<int>(all.size()) ? &all[static_cast<std::size_t>(at)] : nullptr;
}

vork::GuardedPtr<Channel> ChannelPickerModel::channelAt(int row) const
{
    ChannelFilterModel* source = source_.get();
    const Entry* entry = source ? entryAt(row) : nullptr;
    if (!entry)
        return {};
    if (entry->number)
        return vork::GuardedPtr<Channel>(static_cast<Channel*>(entry->number.get()));
    return vork::GuardedPtr<Channel>(static_cast<Channel*>(source->objectAt(entry->sourceRow)));
}

int ChannelPickerModel::rowOf(const Channel* channel) const
{
    ChannelFilterModel* source = source_.get();
    if (!source || !channel)
        return -1;
    const int first = showNone_ ? 1 : 0;
    const std::vector<Entry>& all = entries();
    // Matches by object identity. Source rows hold unified channels, so a member channel is found
    // only when it is a listed number.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Channel* listed = all[i].number ? static_cast<const Channel*>(all[i].number.get())
                                              : static_cast<const Channel*>(source->objectAt(all[i].sourceRow));
        if (listed == channel)
            return first + static_cast<int>(i);
    }
    return -1;
}

void ChannelPickerModel::setShowNone(bool show)
{
    showNone_ = show;
    // Every later row moves by one, but the entries stay valid because they do not count the None
    // row.
    reset();
}

vork::String ChannelPickerModel::text(const vork::ModelIndex& index, int kind) const
{
    if (isNoneRow(index))
        return noneText_;
    ChannelFilterModel* source = source_.get();
    const Entry* entry = source ? entryAt(index.row()) : nullptr;
    if (!entry)
        return vork::String();
    // A number row has no source row of its own to ask, so its label answers for every kind of
    // text.
    if (SetupChannel* number = entry->number.get())
        return number->getLabel();
    return source->text(vork::ModelIndex(entry->sourceRow, 0, index.nodePtr()), kind);
}

std::uint32_t ChannelPickerModel::flags(const vork::ModelIndex& index) const
{
    if (index.column() < 0)
        return vork::ItemPlain;
    return index.row() >= 0 && index.row() < rowCount() ? vork::ItemPlain : 0u;
}

int ChannelPickerModel::rowCount(const vork::ModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(entries().size()) + (showNone_ ? 1 : 0);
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
    const Entry* entry = entryAt(index.row());
    if (!entry || entry->number)
        return vork::ModelIndex();
    return vork::ModelIndex(entry->sourceRow, 0, index.nodePtr());
}

vork::ModelIndex ChannelPickerModel::mapFromSource(const vork::ModelIndex& index) const
{
    if (index.column() != 0 && index.column() != -1)
        return vork::ModelIndex();
    const std::vector<Entry>& all = entries();
    // Entries rise by source row, and a number comes after its text channel, so the first match is
    // the source row itself. In the example of entries(), source row 2 is entry 3, thus row 4 with
    // the None row.
    const auto found = std::lower_bound(all.begin(), all.end(), index.row(),
        [](const Entry& e, int row) { return e.sourceRow < row; });
    if (found == all.end() || found->sourceRow != index.row())
        return vork::ModelIndex();
    return vork::ModelIndex(
        static_cast<int>(found - all.begin()) + (showNone_ ? 1 : 0), index.column(), index.nodePtr());
}

wxPoint placeRectAtPoint(const wxSize& size, const wxPoint& point, const wxRect& area)
{
    // One axis at a time. In an area from 0 of length 1000, an extent of 200 centred at 950 would
    // start at 850 and is pulled back to 799. The start is checked last, so a window larger than
    // the area keeps its left or top edge visible.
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
    // The window's current size is used, so it must have its final size before this call.
    const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    window->Move(placeRectAtPoint(window->GetSize(), point, area));
}

int WheelSteps::add(int rotation, int delta)
{
    remainder += rotation;
    // A delta of 0 or less ends here, before the division, with the rotation already added.
    if (delta <= 0 || std::abs(remainder) < delta)
        return 0;
    // With a delta of 120, three rotations of 50 give 0, 0 and 1 step and leave 30. Division and
    // remainder both keep the sign, so -150 gives -1 and leaves -30.
    const int steps = remainder / delta;
    remainder %= delta;
    return steps;
}
