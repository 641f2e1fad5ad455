/*
 * Finds and writes the log rate of a setup item by walking from a derived item through its inputs
 * to the source items that store the rate. The walks that write a rate or gather its sources ask
 * the reading walk about each input first, so all of them stop at the same input. A row of the
 * list holds a channel together with the item whose rate it shows, and stays empty when no rate
 * can be found for it. The model, its text search and its sorting see rows through the field
 * functions set up in the traits constructor.
 */
#include "trelliq/app/configure/logger_channel.h"

#include <cctype>
#include <iterator>
#include <string>

#include <algorithm>
#include <utility>
#include <vector>

#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"

namespace {

// Bounds the recursion, which would not end if derived items referred to one another in a circle.
// A derived item reached at depth 64 counts as having no rate; a source item at that depth is
// still read, because the source test comes before the depth test.
constexpr int kRateWalkDepth = 64;

bool keepsOwnLogRate(std::uint16_t tid)
{
    return tid == TID_SOURCE || tid == TID_A2D || tid == TID_SPEED_SSR || tid == TID_ZURUR_CAN_SOURCE
        || tid == TID_UBLOX_GPS_SOURCE;
}

bool followsFirstInput(std::uint16_t tid)
{
    return tid == TID_SCALAR || tid == TID_FUNCTION || tid == TID_BIT_STRING || tid == TID_BITMASK;
}

/// The inputs whose rates make a derived item's rate, up to the first missing key.
std::vector<SetupItemPtr> loggerRateInputs(SetupItem& item)
{
    // Key 65 refers to the item whose type says how this one is computed, while the inputs sit at
    // keys 1 to 64 of the item itself.
    SetupItemPtr how = item.getReference(65);
    const std::uint16_t type = how ? how->tid() : 0;
    std::vector<SetupItemPtr> inputs;
    if (followsFirstInput(type)) {
        if (SetupItemPtr input = item.getReference(1))
            inputs.push_back(input);
    } else if (type == TID_MATHS) {
        // The inputs must follow each other without a gap: with keys 1, 2 and 4 set, the loop
        // stops at 3 and input 4 has no part in the rate.
        for (std::uint16_t key = 1; key <= 64; ++key) {
            SetupItemPtr input = item.getReference(key);
            if (!input)
                break;
            inputs.push_back(input);
        }
    }
    return inputs;
}

// An empty result means that the item has no rate to show or set. It differs from 255, which a
// source without a stored rate returns and which means that it could be logged but is not.
std::optional<std::uint8_t> rateAtDepth(SetupItem& item, int depth)
{
    if (keepsOwnLogRate(item.tid()))
        return item.getValueT<std::uint8_t>(VID_ABS_RATE, kRateNotLogged);
    if (depth >= kRateWalkDepth)
        return std::nullopt;
    std::optional<std::uint8_t> slowest;
    for (const SetupItemPtr& input : loggerRateInputs(item)) {
        const std::optional<std::uint8_t> rate = rateAtDepth(*input, depth + 1);
        if (!rate)
            break;
        // A higher index is a slower rate, so the maximum picks the slowest: inputs at 3 (100Hz)
        // and 6 (10Hz) give 6. One input at 255 makes the whole item read as not logged. An input
        // without a rate ends the loop, and the ones before it still count.
        slowest = std::max(slowest.value_or(0), *rate);
    }
    return slowest;
}

void setRateAtDepth(SetupItem& item, std::uint8_t rate, int depth)
{
    if (keepsOwnLogRate(item.tid())) {
        // Not being logged is stored as the absence of a rate, so both values are removed instead
        // of writing 255.
        if (rate == kRateNotLogged) {
            item.deleteValue(VID_ABS_RATE);
            item.deleteValue(VID_LOG_INDEX);
        } else {
            item.insertValueT<std::uint8_t>(VID_ABS_RATE, rate);
        }
        return;
    }
    if (depth >= kRateWalkDepth)
        return;
    for (const SetupItemPtr& input : loggerRateInputs(item)) {
        // Stops where the reading walk stops, so an input that does not count towards the shown
        // rate is not changed either. Both calls use the same depth and therefore meet the limit
        // together.
        if (!rateAtDepth(*input, depth + 1))
            break;
        setRateAtDepth(*input, rate, depth + 1);
    }
}

void collectKeepers(SetupItem& item, std::vector<SetupItemPtr>& out, int depth)
{
    if (keepsOwnLogRate(item.tid())) {
        // A source can be reached along several paths, for instance when two inputs of a maths
        // item read the same sensor; it is listed once.
        if (std::find(out.begin(), out.end(), SetupItemPtr(&item)) == out.end())
            out.emplace_back(&item);
        return;
    }
    if (depth >= kRateWalkDepth)
        return;
    for (const SetupItemPtr& input : loggerRateInputs(item)) {
        if (!rateAtDepth(*input, depth + 1))
            break;
        collectKeepers(*input, out, depth + 1);
    }
}

// A channel that is not itself a setup channel is represented by its main channel. The result is
// null when it has none, and the row made from it stays empty.
SetupItemPtr rateItemOf(Channel& channel)
{
    if (SetupChannel* own = channel.asSetupChannel())
        return own->item();
    vork::GuardedPtr<SetupChannel> main = channel.getMainChannel();
    return main ? main->item() : SetupItemPtr();
}

} // namespace

vork::String logRateText(std::uint8_t index)
{
    static const char* const texts[] = { "1kHz", "500Hz", "200Hz", "100Hz", "50Hz", "20Hz", "10Hz", "5Hz", "2Hz",
        "1Hz", "2s", "5s", "10s", "30s", "1m", "2m", "5m" };
    return index < std::size(texts) ? vork::String(texts[index]) : vork::String("-");
}

std::optional<std::uint8_t> parseLogRate(const vork::String& text)
{
    std::string typed;
    for (char c : vork::toUtf8(text))
        if (c != ' ' && c != '\t')
            typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (typed.empty() || typed == "-")
        return kRateNotLogged;
    static const int perSecond[] = { 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1 };
    // Only indexes 0 to 9 are compared, so "2s" (index 10) finds no match here and fails below on
    // its unit "s".
    for (std::uint8_t rate = 0; rate < std::size(perSecond); ++rate) {
        std::string shown = vork::toUtf8(logRateText(rate));
        for (char& c : shown)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (typed == shown)
            return rate;
    }
    // a number of records per second, with "hz", "khz" or "k" after it
    std::size_t digits = 0;
    while (digits < typed.size() && std::isdigit(static_cast<unsigned char>(typed[digits])))
        ++digits;
    // The limit of six digits is checked before the conversion, so std::stol cannot overflow, and
    // the largest value times 1000, 999999000, still fits a 32-bit long.
    if (digits == 0 || digits > 6)
        return std::nullopt;
    const std::string unit = typed.substr(digits);
    long value = std::stol(typed.substr(0, digits));
    if (unit == "k" || unit == "khz")
        value *= 1000;
    else if (!unit.empty() && unit != "hz")
        return std::nullopt;
    // The number must match a rate exactly: "1k" becomes 1000 and gives index 0, while "15" gives
    // none and is not rounded.
    for (std::uint8_t rate = 0; rate < std::size(perSecond); ++rate)
        if (perSecond[rate] == value)
            return rate;
    return std::nullopt;
}

std::optional<std::uint8_t> itemLogRate(SetupItem& item)
{
    return rateAtDepth(item, 0);
}

void setItemLogRate(SetupItem& item, std::uint8_t rate)
{
    setRateAtDepth(item, rate, 0);
}

std::vector<SetupItemPtr> logRateKeepers(SetupItem& item)
{
    std::vector<SetupItemPtr> keepers;
    if (itemLogRate(item))
        collectKeepers(item, keepers, 0);
    return keepers;
}

bool isOnUnloggedButton(Channel& channel)
{
    if (!(channel.getFlags() & 0x1) || channel.isLoggable())
        return false;
    vork::GuardedPtr<Channel> root = channel.getRootSource();
    SetupChannel* source = root ? root->asSetupChannel() : nullptr;
    if (!source || !source->item())
        return false;
    SetupItem& item = *source->item();
    // A source without a number reads as 0xffff, so it counts as numbered above 255.
    return item.tid() == TID_A2D && !item.hasValue(VID_LOG_INDEX) && item.getValueT<std::uint16_t>(VID_IDNUM, 0xffff) > 255;
}

// --- rows

LoggerChannel::LoggerChannel(const vork::GuardedPtr<Channel>& channel)
{
    Channel* live = channel.get();
    if (!live)
        return;
    SetupItemPtr item = rateItemOf(*live);
    // Both members are filled together or not at all, which lets the other methods use item_ after
    // a single isEmpty test.
    if (!item || !itemLogRate(*item))
        return;
    channel_ = channel;
    item_ = std::move(item);
}

std::uint8_t LoggerChannel::rate() const
{
    if (isEmpty())
        return kRateNotLogged;
    // The item may have lost its rate since the row was made, for example when an input was taken
    // away; it then reads as not logged.
    return itemLogRate(*item_).value_or(kRateNotLogged);
}

void LoggerChannel::setRate(std::uint8_t rate) const
{
    if (isEmpty())
        return;
    // The scope opens before the write and lasts to the end of the method, so a maths channel with
    // several sources is changed in one step.
    SetupUndoScope scope(*item_, vork::translate("Set channel log rate"));
    setItemLogRate(*item_, rate);
}

vork::String LoggerChannel::displayName() const
{
    Channel* live = channel_.get();
    return live ? live->getName() : vork::String();
}

vork::String LoggerChannel::name() const
{
    Channel* live = channel_.get();
    if (!live)
        return vork::String();
    vork::GuardedPtr<Channel> member = live->matchFilter(1024);
    return member ? member->getName() : live->getName();
}

bool LoggerChannel::matchesName(const vork::String& text) const
{
    // Saved files hold name(), which the first test matches; the second also accepts the text
    // shown in the list.
    return text == name() || text == displayName();
}

std::vector<LoggerChannel> LoggerChannel::sharingRate(const std::vector<LoggerChannel>& rows) const
{
    std::vector<LoggerChannel> shared;
    if (isEmpty())
        return shared;
    const std::vector<SetupItemPtr> own = logRateKeepers(*item_);
    for (const LoggerChannel& row : rows) {
        // The list holds copies of rows, so this row is recognised in it by its item or its
        // channel, not by its address.
        if (row.isEmpty() || row.item_ == item_ || row.channel_.get() == channel_.get())
            continue;
        for (const SetupItemPtr& keeper : logRateKeepers(*row.item_))
            if (std::find(own.begin(), own.end(), keeper) != own.end()) {
                shared.push_back(row);
                // One common source is enough; without leaving the loop, a row sharing two sources
                // would be listed twice.
                break;
            }
    }
    return shared;
}

void LoggerChannel::swap(LoggerChannel& other) noexcept
{
    std::swap(channel_, other.channel_);
    std::swap(item_, other.item_);
}

// --- the model

LoggerChannelModelTraits::LoggerChannelModelTraits()
{
    Field& name = addField(vork::translate("Channel"));
    name.displayText = [](const LoggerChannel& row, const vork::ModelIndex&) { return row.displayName(); };
    Field& rate = addField(vork::translate("Log Rate"));
    rate.displayText = [](const LoggerChannel& row, const vork::ModelIndex&) { return logRateText(row.rate()); };
    // Sorting by text would put "100Hz" before "1kHz". The index sorts from fastest to slowest,
    // with 255 for "-" after the rest.
    rate.getters[vork::RoleSortKey]
        = [](const LoggerChannel& row, const vork::ModelIndex&) { return vork::Variant(std::int32_t(row.rate())); };
}

vork::String LoggerChannelModelTraits::widthHint(int column)
{
    switch (column) {
    case ChannelColumn:
        return vork::String("Longish Channel Name");
    case RateColumn:
        return vork::String("9999 Seconds");
    default:
        return vork::String();
    }
}

void LoggerChannelModel::setRows(std::vector<LoggerChannel> rows)
{
    clear();
    for (LoggerChannel& row : rows)
        if (!row.isEmpty())
            append(std::move(row));
    notifyAllChanged();
}

int LoggerChannelModel::findRow(int column, const vork::String& text, bool caseSensitive) const
{
    for (int row = 0; row < size(); ++row) {
        // The member function needs this-> because the parameter of the same name hides it.
        const vork::String shown = this->text(vork::ModelIndex(row, column), vork::RoleDisplay);
        if (caseSensitive ? shown == text : shown.CmpNoCase(text) == 0)
            return row;
    }
    return -1;
}

void LoggerChannelModel::Sort::sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode)
{
    if (!source || mode == vork::ModelSortMode::Unsorted)
        return;
    // Row 0 decides for the whole column whether its sort values or its texts are compared.
    const bool byValue = !vork::isBlank(source->data(vork::ModelIndex(0, column), vork::RoleSortKey));
    const bool ascending = mode == vork::ModelSortMode::Ascending;
    // The map holds row numbers of the source model. Descending order turns the comparison round
    // instead of reversing the result, so rows with equal rates keep their order either way.
    std::stable_sort(rows.begin(), rows.end(), [&](std::int32_t a, std::int32_t b) {
        const vork::ModelIndex ia(a, column);
        const vork::ModelIndex ib(b, column);
        int order = 0;
        if (byValue) {
            const std::int32_t va = source->data(ia, vork::RoleSortKey).toInt();
            const std::int32_t vb = source->data(ib, vork::RoleSortKey).toInt();
            order = va < vb ? -1 : va > vb ? 1 : 0;
        } else {
            order = source->text(ia, vork::RoleDisplay).CmpNoCase(source->text(ib, vork::RoleDisplay));
        }
        return ascending ? order < 0 : order > 0;
    });
}
