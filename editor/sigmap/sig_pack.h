// The signal packer of the signal mapping: a greedy first-fit distribution of transmitted signals over
// new messages of at most 8 data bytes. A message knows only how many bits of each data byte are used,
// so a signal either fits into the free rest of a partly used byte or starts at an empty byte. Works on
// its own records only; the database is never touched here.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace editor {

class VDataAdRoot;

/// A set of node indexes 0..127.
struct VSigNodeSet
{
    static constexpr unsigned kSize = 128;
    std::array<std::uint32_t, 4> words{};

    void Set(unsigned index) { words[index / 32] |= 1u << (index % 32); }
    bool Test(unsigned index) const { return (words[index / 32] >> (index % 32)) & 1u; }
    bool Empty() const { return (words[0] | words[1] | words[2] | words[3]) == 0; }
    unsigned Count() const;
    /// The highest index in the set; -1 when empty.
    int Highest() const;
    VSigNodeSet& operator|=(const VSigNodeSet& other);
    bool operator==(const VSigNodeSet& other) const = default;
    /// As unsigned numbers, compared from the highest word down.
    bool operator<(const VSigNodeSet& other) const;
};

struct VSigPackMessage;

/// One signal to map.
struct VSigPackSignal
{
    VDataAdRoot* source = nullptr; ///< the node-transmits-signal relation it came from; opaque here
    std::int32_t sourceNumber = 0; ///< identifies the source in the report (shown modulo 1000)
    std::string name;
    std::uint16_t length = 0; ///< bits, 1..64
    std::uint16_t sendType = 0;
    std::uint16_t sender = 0; ///< node index
    std::uint32_t period = 0; ///< tenths of a millisecond
    std::uint32_t deadline = 0;
    std::uint32_t delay = 0;
    std::uint32_t cycleCount = 0;
    std::uint32_t timeout = 0;
    VSigNodeSet receivers;
    std::int16_t group = -1; ///< -1: none
    VSigPackMessage* message = nullptr;
    std::uint16_t startBit = 0xFFFF;
};

/// One new message.
struct VSigPackMessage
{
    static constexpr unsigned csByteCount = 8;
    std::uint32_t minPeriod = 0xFFFFFFFFu;
    std::uint32_t minDeadline = 0xFFFFFFFFu;
    std::uint16_t length = 0; ///< bits: end of the highest byte written to
    std::uint16_t mSender = 0xFFFF; ///< 0xFFFF: not yet known
    std::array<std::uint8_t, csByteCount> mComposition{};
    VSigNodeSet receivers;
    std::vector<VSigPackSignal*> signals; ///< in the order they were added

    /// The first bit position where n bits fit under the byte rule; -1 when none.
    int FindPosition(unsigned bits) const;
    /// Marks n bits from the position as used. Past byte 7 fails the assertion "byteNo < csByteCount".
    void Allocate(unsigned position, unsigned bits);
    /// Adds the signal: sender, receivers, minimum period and deadline follow. A different sender fails
    /// the assertion "mSender == 0xFFFF || mSender == signal.Sender()".
    void AddSignal(VSigPackSignal& signal);
};

using VSigPackSignalList = std::list<VSigPackSignal>;
using VSigPackMessageList = std::list<VSigPackMessage>;

/// Senders ascending, then send types descending, then periods descending.
struct PredSignalSortLT
{
    bool operator()(const VSigPackSignal& a, const VSigPackSignal& b) const;
};
/// PredSignalSortLT, then receiver sets ascending.
struct PredSignalSortLTAndRec
{
    bool operator()(const VSigPackSignal& a, const VSigPackSignal& b) const;
};

/// The process-wide counter that numbers blocks of ungrouped signals.
std::uint16_t NewGroupCounter();
void SetNewGroupCounter(std::uint16_t value);
/// Sets the counter to (largest group div 10 + 1) * 10; 10 when no signal has a group.
void InitNewGroupCounter(const VSigPackSignalList& signals);

/// Splits the signals into transmission groups (same sender, send type, period and, unless the
/// receiver mode is 0, receivers), in order; the list is left empty.
std::vector<VSigPackSignalList> FormTransmissionGroups(VSigPackSignalList& signals, int receiverMode);

/// Packs the signals of one transmission group into new messages appended to the list. Afterwards every
/// signal has a message and a start bit and the list is in start-bit order. A grouped run longer than
/// 64 bits fails the assertion "byteNo < csByteCount".
void Pack(VSigPackMessageList& messages, VSigPackSignalList& signals, int receiverMode);

/// The whole packing of a run: forms the transmission groups, packs each into fresh messages and
/// collects them all in one list. The signals end in packed (group after group), which must outlive
/// the messages. With a report, each group's table is written before and after its packing.
VSigPackMessageList PackTransmissionGroups(
    VSigPackSignalList& signals, int receiverMode, VSigPackSignalList& packed, std::ostream* report, unsigned nodeCount);

/// The report's signal table: a header and one line per signal, with one receiver digit per node index
/// below nodeCount.
void WriteSignalTable(std::ostream& out, const VSigPackSignalList& signals, unsigned nodeCount);

} // namespace editor
