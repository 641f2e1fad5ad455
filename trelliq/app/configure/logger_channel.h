// LoggerChannel: one row of the logger page's channel list: a channel that the display can log and
// the setup item that carries its log rate. LoggerChannelModel: the list of such rows with the
// columns "Channel" and "Log Rate".
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "vork/model/field_traits.h"
#include "vork/model/grid_interfaces.h"
#include "vork/model/list_model.h"
#include "vork/signals/guarded.h"

class Channel;

/// Rate indexes: 0 "1kHz" (fastest) to 9 "1Hz", 10 "2s" to 16 "5m"; 255 and anything else "-".
constexpr std::uint8_t kRateNotLogged = 255;
vork::String logRateText(std::uint8_t index);
/// The logger's rate index (0 to 9, or 255 for "-" and the empty text) a typed text names: a rate's
/// text ("10Hz") or its records per second ("10", "1k", "1000"), in any case and spacing; none for
/// any other text.
std::optional<std::uint8_t> parseLogRate(const vork::String& text);

/// The rate index an item carries: its own VID_ABS_RATE (absent: 255) for a source item, the rate
/// of input 1 for an item computed by a scalar, function, bit string or bit mask, the slowest rate
/// of the inputs 1, 2, ... of a maths item; none for an item that carries no rate.
std::optional<std::uint8_t> itemLogRate(SetupItem& item);
/// Writes the rate by the same rules (255 on a source removes VID_ABS_RATE and VID_LOG_INDEX);
/// nothing for an item without a rate.
void setItemLogRate(SetupItem& item, std::uint8_t rate);
/// The source items whose VID_ABS_RATE make an item's rate (setItemLogRate writes them): the item
/// itself for a source item, else those of its inputs by the rules above; none for an item without a
/// rate.
std::vector<SetupItemPtr> logRateKeepers(SetupItem& item);
/// Whether an output channel is left out of the logger because the display cannot log its source:
/// a button input (an A2D source numbered above 255 without a log index).
bool isOnUnloggedButton(Channel& channel);

class LoggerChannel
{
public:
    LoggerChannel() = default;
    /// Filled only when the channel lives and its item carries a rate.
    explicit LoggerChannel(const vork::GuardedPtr<Channel>& channel);

    bool isEmpty() const { return !item_ || !channel_; }
    Channel* channel() const { return channel_.get(); }
    const SetupItemPtr& item() const { return item_; }

    /// The rate index; 255 for an empty or dead row.
    std::uint8_t rate() const;
    /// In the undo step "Set channel log rate"; nothing for an empty row.
    void setRate(std::uint8_t rate) const;
    /// The channel's own name; empty for a dead row.
    vork::String displayName() const;
    /// The name the channel has as a loggable channel (filter 1024), else its own name; the name
    /// log setup files use.
    vork::String name() const;
    bool matchesName(const vork::String& text) const;
    /// The other rows whose rate a setRate on this row sets too (they share a source that keeps the
    /// rate), in the order given.
    std::vector<LoggerChannel> sharingRate(const std::vector<LoggerChannel>& rows) const;

    void swap(LoggerChannel& other) noexcept;

private:
    vork::GuardedPtr<Channel> channel_;
    SetupItemPtr item_;
};

/// "Channel" (the display name) and "Log Rate" (the rate text; sort value the rate index).
class LoggerChannelModelTraits : public vork::FieldTraits<LoggerChannel>
{
public:
    enum Column { ChannelColumn, RateColumn };
    LoggerChannelModelTraits();

    /// The text a column is made wide enough for, with four spaces after it, until the user sizes it.
    static vork::String widthHint(int column);

    /// Set while the rate editor writes a value.
    bool editing = false;
};

class LoggerChannelModel : public vork::VectorModel<LoggerChannel, LoggerChannelModelTraits>
{
public:
    /// Replaces every row (empty rows are dropped).
    void setRows(std::vector<LoggerChannel> rows);
    /// The first row whose text in the column equals the text; -1 when none.
    int findRow(int column, const vork::String& text, bool caseSensitive) const;

    /// By the column's sort value when it has one, else by its text without regard to case.
    vork::ModelSortPolicy& sortPolicy() { return sort_; }

private:
    class Sort final : public vork::ModelSortPolicy
    {
    public:
        void sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode) override;
    };
    Sort sort_;
};
