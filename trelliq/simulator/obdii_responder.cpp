// OBD-II service 01 answers from setup channels.
#include "trelliq/simulator/obdii_responder.h"

#include <algorithm>

#include "trelliq/setup/setup_channel.h"

namespace {

// Data lengths of service 01 PIDs 0x00 to 0x83 (all later PIDs have none).
constexpr std::uint8_t pidLengths[0x84] = {
    4, 4, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, // 0x00
    2, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 2, // 0x10
    4, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 1, 1, 1, 1, // 0x20
    1, 2, 2, 1, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 2, 2, // 0x30
    4, 4, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 4, // 0x40
    4, 1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 2, 2, 1, // 0x50
    4, 1, 1, 2, 5, 2, 5, 3, 7, 7, 5, 5, 5, 6, 5, 3, // 0x60
    9, 5, 5, 5, 5, 7, 7, 5, 9, 9, 7, 7, 9, 1, 1, 13, // 0x70
    4, 21, 21, 5, // 0x80
};

} // namespace

// Answers OBD-II service 01 requests from setup channels. addChannel fills table_, which maps a
// PID to one entry per request identifier, and keeps each identifier once in identifiers_.
// handleRequest walks the PIDs of a frame and queues value answers or bitmaps of the supported
// PIDs, which wait in a bounded queue until takeAnswer removes them. Channels are held by guarded
// pointers and read only when an answer is built, so values are as current as the request.
std::uint8_t obdiiPidLength(std::uint8_t pid)
{
    return pid < sizeof pidLengths ? pidLengths[pid] : 0;
}

ObdiiResponder::ObdiiResponder() = default;

std::uint32_t ObdiiResponder::normalise(std::uint32_t id)
{
    // Bits 30 and 31 are dropped, so identifiers that differ only in those flags match in table_.
    if (id & CanMessageLayout::extendedFlag)
        return id & 0x3FFFFFFF;
    return id & 0x7FF;
}

bool ObdiiResponder::isFunctional(std::uint32_t id)
{
    return id == functional11 || id == functional29;
}

std::uint32_t ObdiiResponder::responseId(std::uint32_t id)
{
    // The two low bytes, target and source, change places: 0x18DA10F1 is answered on 0x18DAF110,
    // with bit 29 kept. An 11-bit 0x7E0 is answered on 0x7E8.
    if (id & CanMessageLayout::extendedFlag)
        return (id & 0x3FFF0000) | ((id & 0xFF) << 8) | ((id >> 8) & 0xFF);
    return id + 8;
}

void ObdiiResponder::addChannel(Channel& channel)
{
    SetupChannel* setupChannel = channel.asSetupChannel();
    if (!setupChannel || !setupChannel->item())
        return;
    const SetupItemAdaptor item(setupChannel->item().get());
    CanMessageLayout message;
    if (!readCanInputDefinition(item, message) || !message.hasObdPid)
        return;
    CanSignalLayout layout;
    if (!readCanSignalLayout(item, layout))
        return;
    Signal signal { layout, item, vork::GuardedPtr<Channel>(&channel) };
    const std::uint32_t id = normalise(message.canId);
    auto [first, last] = table_.equal_range(message.obdPid);
    for (auto it = first; it != last; ++it)
        if (it->second.id == id) {
            // Channels with the same PID and identifier share an entry, so one answer frame
            // carries all their values.
            it->second.signals.push_back(std::move(signal));
            return;
        }
    Entry entry;
    entry.id = id;
    entry.signals.push_back(std::move(signal));
    table_.emplace_hint(last, message.obdPid, std::move(entry));
    if (std::find(identifiers_.begin(), identifiers_.end(), id) == identifiers_.end())
        identifiers_.push_back(id);
}

void ObdiiResponder::handleRequest(const CanFrameRecord& frame)
{
    const int n = frame.data[0];
    // Byte 0 counts the bytes after it: the service and one to six PIDs. The bytes 02 01 0C ask
    // for PID 0x0C alone.
    if (n < 2 || n > 7 || frame.data[1] != 1)
        return;
    const std::uint32_t id = normalise(frame.id);
    const bool functional = isFunctional(id);
    for (int i = 2; i <= n; ++i) {
        const std::uint8_t pid = frame.data[i];
        // PIDs that are multiples of 0x20 ask which of the following PIDs are supported; the
        // others ask for a value. A functional request is answered for every known identifier, a
        // physical one only for its own.
        if ((pid & 0x1F) != 0) {
            auto [first, last] = table_.equal_range(pid);
            for (auto it = first; it != last; ++it)
                if (functional || it->second.id == id)
                    answerPid(pid, it->second, frame.word);
        } else if (functional) {
            for (std::uint32_t known : identifiers_)
                answerSupported(pid, frame.word, known);
        } else {
            answerSupported(pid, frame.word, id);
        }
    }
}

void ObdiiResponder::answerPid(std::uint8_t pid, const Entry& entry, std::uint32_t requestWord)
{
    // Count, service and PID take three of the eight bytes, so at most five data bytes fit.
    const std::uint8_t length = obdiiPidLength(pid);
    if (pid >= 140 || length >= 6)
        return;
    CanFrameRecord answer;
    answer.word = (requestWord & 0xFFFF00FF) | (8u << 8);
    answer.id = responseId(entry.id);
    // The lowest byte goes out first. PID 0x0C with length 2 gives 0x0C4104, sent as 04 41 0C;
    // signals are then inserted into the same word.
    std::uint64_t data = static_cast<std::uint64_t>(length + 2) | 0x41u << 8 | std::uint64_t(pid) << 16;
    for (const Signal& signal : entry.signals) {
        Channel* channel = signal.channel.get();
        SetupChannel* setupChannel = channel ? channel->asSetupChannel() : nullptr;
        if (!setupChannel)
            continue;
        signal.layout.insertValue(data, signal.layout.rawValue(setupChannel->computeValue()));
    }
    for (std::uint8_t& byte : answer.data) {
        byte = static_cast<std::uint8_t>(data);
        data >>= 8;
    }
    queue(answer);
}

void ObdiiResponder::answerSupported(std::uint8_t pid, std::uint32_t requestWord, std::uint32_t id)
{
    std::uint32_t bitmap = 0;
    // PID + 1 is the highest bit. For a request of PID 0x00, a channel on 0x0C has k = 12 and sets
    // 0x00100000.
    for (unsigned k = 1; k <= 31; ++k) {
        const unsigned next = pid + k;
        if (next > 0xFF)
            break;
        auto [first, last] = table_.equal_range(static_cast<std::uint8_t>(next));
        if (std::any_of(first, last, [id](const auto& e) { return e.second.id == id; }))
            bitmap |= 0x80000000u >> (k - 1);
    }
    // The loop leaves bit 0 free for the next bitmap PID, 0x20 further on. It is set whether or
    // not the table has PIDs there.
    if (pid < 0xC0)
        bitmap |= 1u;
    CanFrameRecord answer;
    answer.word = (requestWord & 0xFFFF00FF) | (8u << 8);
    answer.id = responseId(id);
    const std::uint8_t data[8] = { 6, 0x41, pid, static_cast<std::uint8_t>(bitmap >> 24),
        static_cast<std::uint8_t>(bitmap >> 16), static_cast<std::uint8_t>(bitmap >> 8),
        static_cast<std::uint8_t>(bitmap), 0x55 };
    std::copy(std::begin(data), std::end(data), answer.data);
    queue(answer);
}

void ObdiiResponder::queue(const CanFrameRecord& frame)
{
    // A full queue loses its oldest answer to make room for the new one.
    if (answers_.size() >= queueCapacity)
        answers_.pop_front();
    answers_.push_back(frame);
}

std::optional<CanFrameRecord> ObdiiResponder::takeAnswer()
{
    if (answers_.empty())
        return std::nullopt;
    CanFrameRecord front = answers_.front();
    answers_.pop_front();
    return front;
}
