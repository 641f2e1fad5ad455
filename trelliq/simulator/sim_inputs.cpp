// Building the simulated CAN frames from the setup, packing channel values into them, the ZuRuR data
// sets, the PC port bridge, the analogue pins and the GPS stream.
#include "trelliq/simulator/sim_inputs.h"

#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/simulator/simulator_layout.h"
#include "vork/widgets/core_utils.h"

#include <zlib.h>

#include <algorithm>
#include <iterator>

namespace {

// A classic CAN frame's payload; every copy between frame buffers moves exactly this many bytes.
constexpr std::size_t payloadBytes = sizeof(SimCanFrame::data);
// Turns channel values into the simulated inputs of a display and sends them to a SimHostOutput.
// rebuild derives CAN messages, analogue inputs and GPS channels from the setup, refresh packs
// values into the CAN slots, and send delivers. Each of the two CAN connections works in one of
// three ways: as OBD-II responder, as data set or as plain message slots. With a port attached,
// its frames go to that port instead of the host. Links point to slots and signals, and slots to
// messages, so those containers must not change without a new rebuild.
static_assert(sizeof(SimCanSlot::data) == payloadBytes && sizeof(CanFrameRecord::data) == payloadBytes);
// A port frame may have room for more bytes; only the first eight are used.
static_assert(sizeof(vork::CanPortFrame::data) >= payloadBytes);

// Gives null both for a channel that is gone and for one that is not a setup channel, so callers
// need a single test. They repeat it on each use because a channel can vanish between a rebuild
// and the next send.
SetupChannel* liveSetupChannel(const vork::GuardedPtr<Channel>& channel)
{
    Channel* c = channel.get();
    return c ? c->asSetupChannel() : nullptr;
}

bool sameMessage(const SimCanMessage& a, const SimCanMessage& b)
{
    if (a.canId != b.canId || a.multiplexed != b.multiplexed)
        return false;
    // Different multiplexor values under one identifier are separate messages, each with its own
    // slot and payload. Without multiplexing those fields are ignored.
    return !a.multiplexed
        || (a.multiplexIndex == b.multiplexIndex && a.multiplexStartBit == b.multiplexStartBit
            && a.multiplexBitLength == b.multiplexBitLength);
}

// The payload as a little-endian word and back.
std::uint64_t toWord(const std::uint8_t (&data)[payloadBytes])
{
    // Runs from the last byte to the first, so data[0] ends up in the low 8 bits: 34 12 followed
    // by zeros gives 0x1234. fromWord is the exact inverse.
    std::uint64_t w = 0;
    for (auto byte = std::rbegin(data); byte != std::rend(data); ++byte)
        w = w << 8 | *byte;
    return w;
}

void fromWord(std::uint64_t w, std::uint8_t (&data)[payloadBytes])
{
    for (std::uint8_t& byte : data) {
        byte = static_cast<std::uint8_t>(w);
        w >>= 8;
    }
}

// The multiplexor value placed in its bits, as an unsigned little-endian field.
void placeMultiplexor(const SimCanMessage& message, std::uint64_t& word)
{
    CanSignalLayout mux;
    mux.startBit = message.multiplexStartBit;
    mux.bitLength = message.multiplexBitLength;
    mux.dataType = CanSignalLayout::Unsigned;
    mux.littleEndian = true;
    mux.insertValue(word, message.multiplexIndex);
}

// The identifier word of a CanPort frame for a simulated one (bit 29 marks an extended frame).
vork::CanPortFrame portFrameFor(const SimCanFrame& frame)
{
    vork::CanPortFrame out;
    const bool extended = (frame.id & CanMessageLayout::extendedFlag) != 0;
    // A port frame tells extended from standard by its type, so bit 29 is taken out of the
    // identifier here. readPortFrame does the reverse.
    out.id = extended ? frame.id & 0x1FFFFFFF : frame.id & 0x7FF;
    out.type = extended ? vork::CanFrameExtended : vork::CanFrameStandard;
    out.length = std::min<std::uint8_t>(frame.length, 8);
    std::copy_n(frame.data, payloadBytes, out.data);
    return out;
}

} // namespace

SimHostOutput::~SimHostOutput() = default;

SimInputFrame::SimInputFrame()
{
    // The index selects the connection's item in rebuild and goes out with each frame, so it has
    // to match the position in the array.
    connections[0].index = 0;
    connections[1].index = 1;
}

void SimInputFrame::rebuild(Setup& setup, const std::vector<vork::GuardedPtr<Channel>>& canChannels)
{
    // Links go first because they hold pointers into the slots and messages cleared below. An
    // attached port is left as it is and survives a rebuild.
    channelLinks.clear();
    for (SimCanConnection& c : connections) {
        c.slots.clear();
        c.messages.clear();
        c.obdResponder.reset();
        c.dataSetType = 0;
        c.dataSetId = 0;
        c.dataSetPositions.clear();
    }
    SetupItemPtr top = setup.setupItem();
    // The responders must exist before the channels are distributed: a connection that has one
    // passes its channels there and gets no messages of its own.
    for (SimCanConnection& c : connections) {
        SetupItemPtr item = top ? top->childItem(TID_CONNECTION, c.index) : nullptr;
        if (item && item->hasValue(VID_OBDII_PID))
            c.obdResponder = std::make_unique<ObdiiResponder>();
    }
    for (const vork::GuardedPtr<Channel>& guarded : canChannels) {
        Channel* channel = guarded.get();
        SetupChannel* setupChannel = liveSetupChannel(guarded);
        if (!setupChannel || !setupChannel->item())
            continue;
        const int port = channel->getCanPort();
        if (port != 0 && port != 1)
            continue;
        SimCanConnection& c = connections[port];
        if (c.obdResponder) {
            c.obdResponder->addChannel(*channel);
            continue;
        }
        const SetupItemAdaptor item(setupChannel->item().get());
        SetupItem& source = *setupChannel->item();
        if (source.tid() == TID_ZURUR_CAN_SOURCE) {
            if (c.slots.empty()) {
                c.dataSetType = source.getValueT<std::uint8_t>(VID_DATA_TYPE, 0);
                const std::uint16_t code = source.getValueT<std::uint16_t>(VID_CANCODE, 0);
                // The bytes are swapped and the upper 11 bits kept: 0x20FE becomes 0xFE20 and then
                // 0x7F1.
                const auto swapped = static_cast<std::uint16_t>(code << 8 | code >> 8);
                c.dataSetId = static_cast<std::uint32_t>(swapped >> 5);
            }
            SimCanMessage message;
            const std::uint16_t position = source.getValueT<std::uint16_t>(VID_IDNUM, 0);
            // The position in the data set serves as the identifier, so addMessage merges channels
            // of the same position and buildDataSet can read the place back after masking off the
            // flag.
            message.canId = position | CanMessageLayout::extendedFlag;
            message.name = vork::toUtf8(source.getString(VID_NAME));
            CanSignalLayout signal;
            // Bits 0 to 15, little-endian, are what buildDataSet later reads from the first two
            // payload bytes.
            signal.startBit = 0;
            signal.bitLength = 16;
            signal.dataType = CanSignalLayout::Unsigned;
            signal.littleEndian = true;
            signal.item = item;
            message.signals.push_back(signal);
            addMessage(c, message);
            continue;
        }
        SimCanMessage message;
        if (readCanInputDefinition(item, message) && !message.signals.empty())
            addMessage(c, message);
    }
    // Comes last because the slots take the addresses of messages, and appending another message
    // could move them.
    rebuildChannelLinks();
}

void SimInputFrame::addMessage(SimCanConnection& connection, const SimCanMessage& message)
{
    // Channels with signals in the same message share one slot and so one frame. In separate
    // frames, each would carry zeros in the other's bits.
    for (SimCanMessage& existing : connection.messages)
        if (sameMessage(existing, message)) {
            for (const CanSignalLayout& s : message.signals)
                existing.signals.push_back(s);
            return;
        }
    connection.messages.push_back(message);
}

void SimInputFrame::rebuildChannelLinks()
{
    bindSlots(connections[0]);
    bindSlots(connections[1]);
}

void SimInputFrame::bindSlots(SimCanConnection& connection)
{
    const std::size_t n = connection.messages.size();
    // Slot i belongs to message i, which buildDataSet relies on too. The full size is set before
    // linking, since links keep the addresses of slots.
    connection.slots.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        connection.slots[i].message = &connection.messages[i];
        linkSlotSignals(connection.slots[i]);
    }
}

void SimInputFrame::linkSlotSignals(SimCanSlot& slot)
{
    for (const SimCanSignal& signal : slot.message->signals) {
        SetupItem* item = signal.item.setupItem();
        if (!item)
            continue;
        Channel* owner = item->associatedChannel();
        vork::GuardedPtr<Channel> channel = owner ? vork::GuardedPtr<Channel>(owner) : vork::GuardedPtr<Channel>();
        // An item without an associated channel is looked up through the setup. If that finds none
        // either, the signal gets no link and refresh does not touch its bits.
        if (!channel.get())
            channel = item->setup().channelForItem(item);
        if (channel.get())
            addChannelLink(signal, slot, channel);
    }
}

void SimInputFrame::addChannelLink(const SimCanSignal& signal, SimCanSlot& slot, const vork::GuardedPtr<Channel>& channel)
{
    channelLinkFor(channel).pairs.emplace_back(&slot, &signal);
}

// Keeps one link per channel, so refresh computes a channel's value once however many signals it
// feeds.
SimChannelLink& SimInputFrame::channelLinkFor(const vork::GuardedPtr<Channel>& channel)
{
    Channel* wanted = channel.get();
    for (SimChannelLink& link : channelLinks)
        if (link.channel.get() == wanted)
            return link;
    channelLinks.push_back(SimChannelLink { channel, {} });
    return channelLinks.back();
}

bool SimInputFrame::refresh()
{
    bool changed = false;
    for (SimChannelLink& link : channelLinks) {
        SetupChannel* channel = liveSetupChannel(link.channel);
        if (!channel)
            continue;
        const vork::Variant value = channel->computeValue();
        // A channel without a value leaves the bytes packed earlier in place.
        if (!value.isValid() || value.isNull())
            continue;
        for (auto& [slot, signal] : link.pairs) {
            // Packing starts from the slot's current payload, so the bits of other channels in the
            // same message are kept.
            std::uint64_t word = toWord(slot->data);
            signal->insertValue(word, signal->rawValue(value));
            // Written after the signal, so the multiplexor bits hold even where a signal overlaps
            // them.
            if (slot->message->multiplexed)
                placeMultiplexor(*slot->message, word);
            std::uint8_t bytes[payloadBytes];
            fromWord(word, bytes);
            // An unchanged payload is not sent again, unless first is set, as after
            // markFullRefresh. Even an all-zero payload then goes out once.
            if (!slot->first && std::equal(std::begin(bytes), std::end(bytes), slot->data))
                continue;
            std::copy_n(bytes, payloadBytes, slot->data);
            slot->pending = true;
            slot->first = false;
            changed = true;
        }
    }
    return changed;
}

// Sends nothing by itself: the next refresh marks the slots as pending, and only those that a
// channel with a value feeds.
void SimInputFrame::markFullRefresh()
{
    for (SimCanConnection& c : connections)
        for (SimCanSlot& slot : c.slots)
            slot.first = true;
}

void SimInputFrame::attachPort(int connection, vork::RefCountedGuardedPtr<vork::CanPort> port)
{
    if (connection < 0 || connection > 1)
        return;
    // Attaching the port already in use changes nothing. An empty pointer detaches, and sendFrame
    // then goes back to the host.
    if (connections[connection].port.get() == port.get())
        return;
    connections[connection].port = std::move(port);
}

void SimInputFrame::pollAttachedPorts()
{
    for (SimCanConnection& c : connections)
        if (vork::CanPort* port = c.port.get())
            drainPort(c.index, *port);
}

void SimInputFrame::drainPort(std::uint8_t index, vork::CanPort& port)
{
    while (readPortFrame(index, port)) {
    }
}

bool SimInputFrame::readPortFrame(std::uint8_t index, vork::CanPort& port)
{
    vork::CanPortFrame record;
    std::uint64_t stamp = 0;
    const vork::CanStatus status = port.read(&record, &stamp, 1);
    // A failed read delivers nothing and ends this tick's drain, like an empty queue.
    if (status != 0)
        return false;
    // A status record holds no CAN frame, but the answer is true so that the drain goes on to the
    // records behind it.
    if (record.type == vork::CanFrameStatus)
        return true;
    SimCanFrame frame;
    frame.connection = index;
    frame.length = std::min<std::uint8_t>(record.length, 8);
    frame.id = record.type == vork::CanFrameExtended ? (record.id & 0x1FFFFFFF) | CanMessageLayout::extendedFlag
                                                     : record.id & 0x1FFFFFFF;
    std::copy_n(record.data, payloadBytes, frame.data);
    // Frames from a port matter only to an OBD-II responder. Without one they are still read,
    // which empties the port, and then dropped.
    if (index < 2 && connections[index].obdResponder)
        receiveFrame(frame);
    return true;
}

vork::CanStatus SimInputFrame::writePortFrame(const SimCanFrame& frame, vork::CanPort& port)
{
    return port.write(portFrameFor(frame));
}

void SimInputFrame::receiveFrame(const SimCanFrame& frame)
{
    if (frame.connection > 1)
        return;
    ObdiiResponder* responder = connections[frame.connection].obdResponder.get();
    if (!responder)
        return;
    CanFrameRecord request;
    // Byte 1 of word holds the length, as CanFrameRecord lays it out. The responder copies the
    // other bytes, zero here, into its answers.
    request.word = static_cast<std::uint32_t>(frame.length) << 8;
    request.id = frame.id;
    std::copy_n(frame.data, payloadBytes, request.data);
    responder->handleRequest(request);
}

void SimInputFrame::sendFrame(SimCanConnection& connection, const SimCanFrame& frame, SimHostOutput& host)
{
    if (vork::CanPort* port = connection.port.get()) {
        writePortFrame(frame, *port);
        return;
    }
    host.sendCanFrame(connection.index, frame.length, frame.id, frame.data);
}

const std::vector<std::uint8_t>& SimInputFrame::buildDataSet(SimCanConnection& connection)
{
    dataSet_.clear();
    if (connection.dataSetType != 1 && connection.dataSetType != 3)
        return dataSet_;
    const std::size_t k = connection.messages.size();
    // Two bytes per message, and the total has to fit in a byte, so a data set can hold at most
    // 127 messages.
    const auto n = vork::narrow_cast<std::uint8_t>(2 * k);
    const std::size_t base = connection.dataSetType == 1 ? 0 : 4;
    // Type 1 is the values, their byte count, three fixed bytes and a checksum; type 3 is three
    // fixed bytes, the message count, the values and a 4-byte CRC. Three messages make n = 6 and
    // so 11 or 14 bytes.
    dataSet_.assign(n + (connection.dataSetType == 1 ? 5 : 8), 0);
    for (std::size_t m = 0; m < k; ++m) {
        const std::size_t i = connection.messages[m].canId & 0x1FFFFFFF;
        // A position beyond the number of messages has no place. With positions 0, 1 and 5, k is 3
        // and n is 6, so position 5 is left out and place 2 stays zero.
        if (2 * i >= n)
            continue;
        const std::uint8_t* data = m < connection.slots.size() ? connection.slots[m].data : nullptr;
        const std::uint16_t value = data ? static_cast<std::uint16_t>(data[0] | data[1] << 8) : 0;
        // The slot holds the value low byte first, the data set high byte first: 0x1234 goes out
        // as 12 34.
        dataSet_[base + 2 * i] = static_cast<std::uint8_t>(value >> 8);
        dataSet_[base + 2 * i + 1] = static_cast<std::uint8_t>(value);
    }
    if (connection.dataSetType == 1) {
        dataSet_[n] = n;
        dataSet_[n + 1] = 0xFC;
        dataSet_[n + 2] = 0xFB;
        dataSet_[n + 3] = 0xFA;
        // The checksum is the low byte of the sum of everything before it. One message with the
        // value 0x0102 gives 01 02 02 FC FB FA, which add up to 0x2F6, so F6 follows.
        unsigned sum = 0;
        for (std::size_t i = 0; i < std::size_t(n) + 4; ++i)
            sum += dataSet_[i];
        dataSet_[n + 4] = static_cast<std::uint8_t>(sum);
    } else {
        dataSet_[0] = 0x82;
        dataSet_[1] = 0x81;
        dataSet_[2] = 0x80;
        dataSet_[3] = static_cast<std::uint8_t>(k);
        // Covers the four leading bytes and the values, and is appended with its most significant
        // byte first. The inner call yields zlib's initial value.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), dataSet_.data(), static_cast<uInt>(n + 4));
        for (int b = 0; b < 4; ++b)
            dataSet_[n + 4 + b] = static_cast<std::uint8_t>(crc >> (24 - 8 * b));
    }
    return dataSet_;
}

void SimInputFrame::send(SimHostOutput& host)
{
    // Ports are read first, so a request waiting there is answered within this same call.
    pollAttachedPorts();
    for (SimCanConnection& c : connections) {
        if (c.obdResponder) {
            while (std::optional<CanFrameRecord> answer = c.obdResponder->takeAnswer()) {
                SimCanFrame frame;
                frame.connection = c.index;
                frame.length = static_cast<std::uint8_t>(std::min<std::uint32_t>((answer->word >> 8) & 0xFF, 8));
                // Keeps bit 29, by which an extended identifier is recognised, and drops the two
                // flags above it.
                frame.id = answer->id & 0x3FFFFFFF;
                std::copy_n(answer->data, payloadBytes, frame.data);
                sendFrame(c, frame, host);
            }
        } else if (c.dataSetType != 0) {
            // The result is a buffer shared by both connections and holds only until the next
            // build. A data set goes out on every call, changed or not, and an unsupported type
            // gives an empty one and no frames.
            const std::vector<std::uint8_t>& bytes = buildDataSet(c);
            const std::uint32_t id = (c.dataSetId & 0x1FFFFFFF) | (c.dataSetId & CanMessageLayout::extendedFlag);
            // Cut into frames of up to 8 bytes, all on the same identifier: 14 bytes go out as 8
            // and 6.
            for (std::size_t at = 0; at < bytes.size(); at += 8) {
                SimCanFrame frame;
                frame.connection = c.index;
                frame.length = static_cast<std::uint8_t>(std::min<std::size_t>(8, bytes.size() - at));
                frame.id = id;
                std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + frame.length), frame.data);
                sendFrame(c, frame, host);
            }
        } else {
            for (SimCanSlot& slot : c.slots) {
                if (!slot.pending)
                    continue;
                // However many refreshes changed the slot since the last send, one frame goes out
                // with the latest bytes.
                slot.pending = false;
                SimCanFrame frame;
                frame.connection = c.index;
                frame.length = 8;
                frame.id = slot.message->canId & 0x3FFFFFFF;
                std::copy_n(slot.data, payloadBytes, frame.data);
                sendFrame(c, frame, host);
            }
        }
    }
}

void AnalogInputs::rebuild(const std::vector<vork::GuardedPtr<Channel>>& inputChannels)
{
    entries_.clear();
    for (const vork::GuardedPtr<Channel>& guarded : inputChannels) {
        SetupChannel* channel = liveSetupChannel(guarded);
        if (!channel || !channel->item() || !channel->isAnalogueInput())
            continue;
        // An item without a number is kept with 0xFFFF, and send leaves it out if the layout has
        // no pin for that input.
        const auto input = channel->item()->getValueT<std::uint16_t>(VID_IDNUM, 0xFFFF);
        entries_.push_back(Entry { guarded, input });
    }
}

SetupChannel* AnalogInputs::channelFor(std::uint16_t input) const
{
    // An entry whose channel is gone does not end the search, so a later live one with the same
    // input is still found.
    for (const Entry& e : entries_)
        if (e.input == input)
            if (SetupChannel* channel = liveSetupChannel(e.channel))
                return channel;
    return nullptr;
}

void AnalogInputs::send(const SimulatorLayout& layout, SimHostOutput& host) const
{
    for (const Entry& e : entries_) {
        const int pin = layout.pinForInput(e.input);
        if (pin < 0)
            continue;
        SetupChannel* channel = liveSetupChannel(e.channel);
        if (!channel)
            continue;
        // Sent on every call without comparing it to the previous value, unlike the CAN slots.
        host.sendPinValue(static_cast<std::uint32_t>(pin), channel->value().toUInt64(), 0);
    }
}

SimInputs::SimInputs(SimulatedGpsReceiver::TickSource tick)
    : gps(std::move(tick))
{
}

void SimInputs::rebuild(Setup& setup)
{
    rebuild(setup, setupChannelsPassing(setup, ChannelInput), setupChannelsPassing(setup, ChannelCanInput));
}

void SimInputs::rebuild(Setup& setup, const std::vector<vork::GuardedPtr<Channel>>& inputChannels,
    const std::vector<vork::GuardedPtr<Channel>>& canChannels)
{
    can.rebuild(setup, canChannels);
    analog.rebuild(inputChannels);
    gpsChannels.clear();
    for (const vork::GuardedPtr<Channel>& guarded : inputChannels) {
        SetupChannel* channel = liveSetupChannel(guarded);
        if (!channel || !channel->item() || !channel->isGpsField())
            continue;
        const std::uint16_t quantity = channel->item()->getValueT<std::uint16_t>(VID_IDNUM, 0xFFFF);
        // sendGps uses the quantity as an index into gpsSlots, so anything out of range is turned
        // away here.
        if (quantity < GpsInputCount)
            gpsChannels.emplace_back(quantity, guarded);
    }
}

// Does not refresh the CAN slots: their frames carry what can.refresh packed last, so it has to
// run first for new values. Analogue and GPS values are read during this call.
void SimInputs::send(const SimulatorLayout& layout, SimHostOutput& host)
{
    can.send(host);
    analog.send(layout, host);
    sendGps(host);
}

void SimInputs::sendGps(SimHostOutput& host)
{
    for (const auto& [quantity, guarded] : gpsChannels) {
        SetupChannel* channel = liveSetupChannel(guarded);
        if (!channel)
            continue;
        const vork::Variant value = channel->value();
        GpsSlot& slot = gpsSlots[quantity];
        slot.valid = value.isValid() && !value.isNull();
        slot.value = slot.valid ? value.toDouble() : 0.0;
        // a quantity without a value is reported as the receiver has none, not as it was last
        gps.setInput(quantity, slot.value, slot.valid);
    }
    // Runs after all inputs are set, so the receiver works with the values of one pass.
    gps.tick();
    std::vector<std::uint8_t> out = gps.takeTransmitted();
    // sendPortData takes a 16-bit length, so longer output is split: 70000 bytes go out as 65535
    // and 4465.
    for (std::size_t at = 0; at < out.size(); at += 0xFFFF) {
        const std::size_t n = std::min<std::size_t>(0xFFFF, out.size() - at);
        host.sendPortData(kGpsPort, static_cast<std::uint16_t>(n), out.data() + at);
    }
}

void SimInputs::receivePortData(std::uint8_t port, const std::uint8_t* bytes, std::size_t count)
{
    if (port != kGpsPort)
        return;
    gps.feed(bytes, count);
}

std::vector<vork::GuardedPtr<Channel>> setupChannelsPassing(Setup& setup, std::uint32_t filter)
{
    std::vector<vork::GuardedPtr<Channel>> channels;
    ChannelFilterModel& model = setup.channelFilterModel(filter);
    // Channels come in the order of the model's rows, at most one per row. Rows without an object
    // or without a passing source add nothing.
    for (int row = 0; row < model.rowCount(); ++row) {
        UnifiedChannel* unified = model.objectAt(row);
        if (!unified)
            continue;
        vork::GuardedPtr<Channel> member = model.sourcePassing(*unified);
        if (member.get())
            channels.push_back(member);
    }
    return channels;
}
