// ObdiiResponder: answers the OBD-II current-data requests a simulated display sends on a CAN port in
// OBD-II mode, from the setup channels that supply each parameter identifier (PID).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "trelliq/setup/can_layout.h"
#include "vork/signals/guarded.h"

class Channel;

/// A CAN frame as the simulator passes it: byte 1 of word is the data length, id carries bit 29 for
/// a 29-bit identifier (bits 30 and 31 are flags).
struct CanFrameRecord
{
    std::uint32_t word = 0;
    std::uint32_t id = 0;
    std::uint8_t data[8] {};
};
static_assert(sizeof(CanFrameRecord) == 16);

/// The data length of a service 01 PID; 0 for PIDs without one.
std::uint8_t obdiiPidLength(std::uint8_t pid);

class ObdiiResponder
{
public:
    static constexpr std::size_t queueCapacity = 1024;
    static constexpr std::uint32_t functional11 = 0x7DF;
    static constexpr std::uint32_t functional29 = 0x18DB33F1 | CanMessageLayout::extendedFlag;

    struct Signal
    {
        CanSignalLayout layout;
        SetupItemAdaptor item;
        vork::GuardedPtr<Channel> channel;
    };
    struct Entry
    {
        std::uint32_t id = 0;
        boost::container::small_vector<Signal, 1> signals;
    };

    ObdiiResponder();

    /// Enters a channel whose CAN input definition names an OBD-II PID; others are skipped.
    void addChannel(Channel& channel);
    /// Dispatches one request frame; answers are queued.
    void handleRequest(const CanFrameRecord& frame);

    /// The oldest queued answer, removed from the queue; none when empty.
    std::optional<CanFrameRecord> takeAnswer();
    std::size_t answerCount() const { return answers_.size(); }

    const std::multimap<std::uint8_t, Entry>& table() const { return table_; }
    const std::vector<std::uint32_t>& identifiers() const { return identifiers_; }

    /// Bit 29 and 29 bits for an extended identifier, else the low 11 bits.
    static std::uint32_t normalise(std::uint32_t id);
    static bool isFunctional(std::uint32_t normalisedId);
    /// The identifier an answer to a request on that identifier goes out on.
    static std::uint32_t responseId(std::uint32_t normalisedId);

private:
    void answerPid(std::uint8_t pid, const Entry& entry, std::uint32_t requestWord);
    void answerSupported(std::uint8_t pid, std::uint32_t requestWord, std::uint32_t id);
    void queue(const CanFrameRecord& frame);

    std::multimap<std::uint8_t, Entry> table_;
    std::deque<CanFrameRecord> answers_;
    std::vector<std::uint32_t> identifiers_;
};
