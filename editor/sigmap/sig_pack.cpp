// First-fit packing of one transmission group into messages, block by block.
#include "editor/sigmap/sig_pack.h"

#include "editor/shell/assertion.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>
#include <ostream>

namespace editor {

namespace {

// Distributes signals over messages of 8 data bytes. PackTransmissionGroups splits the signals
// into groups alike in sender, send type and period and hands each one to Pack with an empty
// message list. Pack sorts the signals, cuts them into blocks with packFormBlocks and places block
// after block with packPlaceBlock, which asks FindPosition for a bit position and books it with
// Allocate. Messages and signals point at each other, so both live in std::list, where splice and
// sort keep addresses. This counter is shared by the whole process and numbers the blocks of
// ungrouped signals.
std::uint16_t gNewGroupCounter = 10;

// A run of neighbouring signals, first up to but not including end. The range holds only while the
// list keeps its order, so the signals must not be sorted again until the blocks are placed.
struct VSigPackBlock
{
    // Set from the signals' group when the block is formed. A block that gets its number from the
    // counter keeps false here and is still placed signal by signal.
    bool grouped = false;
    VSigPackSignalList::iterator first;
    VSigPackSignalList::iterator end;
    std::uint16_t totalLength = 0;
    std::uint16_t receiverCount = 0;
    std::int16_t group = -1;
};

bool packCanPlaceAll(VSigPackMessage& message, const VSigPackBlock& block)
{
    // The trial really books the signals, because each position depends on the ones before it, and
    // then puts the used bits and the length back.
    const auto savedComposition = message.mComposition;
    const auto savedLength = message.length;
    bool all = true;
    for (auto it = block.first; it != block.end && all; ++it) {
        const int position = message.FindPosition(it->length);
        if (position < 0)
            all = false;
        else
            message.Allocate(static_cast<unsigned>(position), it->length);
    }
    message.mComposition = savedComposition;
    message.length = savedLength;
    return all;
}

void packPlaceSignal(VSigPackMessage& message, unsigned position, VSigPackSignal& signal)
{
    message.Allocate(position, signal.length);
    signal.startBit = static_cast<std::uint16_t>(position);
    signal.message = &message;
    message.AddSignal(signal);
}

// Places the block's signals one by one into the start message or messages made here; all of them move
// to the end of the list.
void packIndividually(VSigPackMessageList& messages, VSigPackMessageList::iterator start, const VSigPackBlock& block)
{
    VSigPackMessageList working;
    // Only the start message is tried; other messages in the list are passed over even when they
    // have room. With start at the end, the first signal makes a new message.
    if (start != messages.end())
        working.splice(working.end(), messages, start);
    for (auto it = block.first; it != block.end; ++it) {
        VSigPackMessage* target = nullptr;
        int position = -1;
        for (VSigPackMessage& message : working) {
            position = message.FindPosition(it->length);
            if (position >= 0) {
                target = &message;
                break;
            }
        }
        if (!target) {
            target = &working.emplace_back();
            position = 0;
        }
        packPlaceSignal(*target, static_cast<unsigned>(position), *it);
    }
    messages.splice(messages.end(), working);
}

void packPlaceBlock(VSigPackMessageList& messages, const VSigPackBlock& block)
{
    // A grouped block is booked as one piece and its signals follow each other without gaps,
    // across byte borders too: lengths 3, 7 and 6 from bit 8 start at 8, 11 and 18.
    if (block.grouped) {
        VSigPackMessage* target = nullptr;
        int position = -1;
        for (VSigPackMessage& message : messages) {
            position = message.FindPosition(block.totalLength);
            if (position >= 0) {
                target = &message;
                break;
            }
        }
        if (!target) {
            target = &messages.emplace_back();
            position = 0;
        }
        target->Allocate(static_cast<unsigned>(position), block.totalLength);
        unsigned bit = static_cast<unsigned>(position);
        for (auto it = block.first; it != block.end; ++it) {
            it->startBit = static_cast<std::uint16_t>(bit);
            it->message = target;
            bit += it->length;
            target->AddSignal(*it);
        }
        return;
    }
    if (block.totalLength > 64) {
        packIndividually(messages, messages.begin(), block);
        return;
    }
    // A block of at most 64 bits can still be too big under the byte rule. Five signals of 12 bits
    // make 60, but each starts at an empty byte and takes two, so four fill the message and the
    // fifth has no place.
    VSigPackMessage empty;
    if (!packCanPlaceAll(empty, block)) {
        packIndividually(messages, messages.begin(), block);
        return;
    }
    // From here the block fits into one message and is kept whole, in the first message with room
    // for all of it or in a new one. packIndividually repeats the search of the trial in the same
    // order and so needs no further message.
    auto start = messages.begin();
    while (start != messages.end() && !packCanPlaceAll(*start, block))
        ++start;
    if (start == messages.end())
        start = messages.emplace(messages.end());
    packIndividually(messages, start, block);
}

// Relies on the order Pack sets up: equal groups side by side, ungrouped signals last. With
// receiver mode 0 an ungrouped block runs to the end of the list without checking the groups it
// takes in.
std::vector<VSigPackBlock> packFormBlocks(VSigPackSignalList& signals, int receiverMode)
{
    std::vector<VSigPackBlock> blocks;
    auto q = signals.begin();
    while (q != signals.end()) {
        VSigPackBlock block;
        block.first = q;
        block.group = q->group;
        block.grouped = q->group != -1;
        VSigNodeSet receivers;
        auto s = q;
        do {
            block.totalLength = static_cast<std::uint16_t>(block.totalLength + s->length);
            receivers |= s->receivers;
            ++s;
        } while (s != signals.end()
            && (q->group != -1 ? s->group == q->group : (receiverMode == 0 || s->receivers == q->receivers)));
        block.end = s;
        block.receiverCount = static_cast<std::uint16_t>(receivers.Count());
        blocks.push_back(block);
        q = s;
    }
    // Several ungrouped signals in one block get a common number, which the report shows after
    // packing; a single one stays at -1. Since the number is written into the signals, a second
    // Pack over them would treat them as grouped.
    for (VSigPackBlock& block : blocks) {
        if (block.group == -1 && std::next(block.first) != block.end) {
            block.group = static_cast<std::int16_t>(gNewGroupCounter++);
            for (auto it = block.first; it != block.end; ++it)
                it->group = block.group;
        }
    }
    return blocks;
}

} // namespace

// ---- VSigNodeSet

unsigned VSigNodeSet::Count() const
{
    unsigned count = 0;
    for (std::uint32_t word : words)
        count += static_cast<unsigned>(std::popcount(word));
    return count;
}

int VSigNodeSet::Highest() const
{
    // The highest word that is not 0 decides. If its top bit is bit 4 of word 1, there are 27
    // leading zeros and the result is 32 + 31 - 27 = 36.
    for (int w = 3; w >= 0; --w)
        if (words[static_cast<std::size_t>(w)] != 0)
            return w * 32 + 31 - std::countl_zero(words[static_cast<std::size_t>(w)]);
    return -1;
}

VSigNodeSet& VSigNodeSet::operator|=(const VSigNodeSet& other)
{
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] |= other.words[i];
    return *this;
}

bool VSigNodeSet::operator<(const VSigNodeSet& other) const
{
    for (int w = 3; w >= 0; --w) {
        const auto i = static_cast<std::size_t>(w);
        if (words[i] != other.words[i])
            return words[i] < other.words[i];
    }
    return false;
}

// ---- VSigPackMessage

int VSigPackMessage::FindPosition(unsigned bits) const
{
    // Messages fill from the front, so no used byte follows an empty one, and used never falls
    // from byte to byte; once the bits pass 64, no later byte can take them. With bytes filled 8,
    // 3 and 0, a signal of 5 bits goes to bit 11 and one of 6 bits to bit 16.
    for (unsigned i = 0; i < csByteCount; ++i) {
        const unsigned used = 8 * i + mComposition[i];
        if (used + bits > 64)
            return -1;
        if (mComposition[i] == 0)
            return static_cast<int>(8 * i);
        if (mComposition[i] + bits <= 8)
            return static_cast<int>(used);
    }
    return -1;
}

void VSigPackMessage::Allocate(unsigned position, unsigned bits)
{
    // Only the byte is taken from the position; the bit inside it is assumed to be the byte's fill
    // level, as FindPosition returns it. Twelve bits at position 8 fill an empty byte 1, use 4
    // bits of byte 2 and raise the length to 24.
    unsigned byteNo = position / 8;
    for (;;) {
        SgbAssert(byteNo < csByteCount, "byteNo < csByteCount", __FILE__, __LINE__);
        SgbAssert(8 >= mComposition[byteNo], "8 >= mComposition[ byteNo]", __FILE__, __LINE__);
        const unsigned free = 8u - mComposition[byteNo];
        if (free >= bits) {
            mComposition[byteNo] = static_cast<std::uint8_t>(mComposition[byteNo] + bits);
            length = static_cast<std::uint16_t>(std::max<unsigned>(length, 8 * byteNo + 8));
            return;
        }
        mComposition[byteNo] = 8;
        bits -= free;
        ++byteNo;
    }
}

void VSigPackMessage::AddSignal(VSigPackSignal& signal)
{
    SgbAssert(mSender == 0xFFFF || mSender == signal.sender, "mSender == 0xFFFF || mSender == signal.Sender()",
        __FILE__, __LINE__);
    mSender = signal.sender;
    signals.push_back(&signal);
    receivers |= signal.receivers;
    minPeriod = std::min(minPeriod, signal.period);
    minDeadline = std::min(minDeadline, signal.deadline);
}

// ---- orderings and groups

bool PredSignalSortLT::operator()(const VSigPackSignal& a, const VSigPackSignal& b) const
{
    if (a.sender != b.sender)
        return a.sender < b.sender;
    if (a.sendType != b.sendType)
        return a.sendType > b.sendType;
    return a.period > b.period;
}

bool PredSignalSortLTAndRec::operator()(const VSigPackSignal& a, const VSigPackSignal& b) const
{
    const PredSignalSortLT lt;
    if (lt(a, b))
        return true;
    if (lt(b, a))
        return false;
    return a.receivers < b.receivers;
}

std::uint16_t NewGroupCounter() { return gNewGroupCounter; }

void SetNewGroupCounter(std::uint16_t value) { gNewGroupCounter = value; }

void InitNewGroupCounter(const VSigPackSignalList& signals)
{
    int largest = -1;
    for (const VSigPackSignal& signal : signals)
        largest = std::max<int>(largest, signal.group);
    // Integer division drops the last digit, so 23 and 20 both give 30. Without any group, -1 / 10
    // is 0 and the result is 10.
    gNewGroupCounter = static_cast<std::uint16_t>((largest / 10 + 1) * 10);
}

std::vector<VSigPackSignalList> FormTransmissionGroups(VSigPackSignalList& signals, int receiverMode)
{
    std::vector<VSigPackSignalList> groups;
    auto split = [&](auto less) {
        // After the sort, signals equal to the front follow it directly, so the first greater one
        // ends the group. Equal signals keep their input order, because list sort is stable.
        signals.sort(less);
        while (!signals.empty()) {
            auto end = std::next(signals.begin());
            while (end != signals.end() && !less(signals.front(), *end))
                ++end;
            VSigPackSignalList group;
            group.splice(group.end(), signals, signals.begin(), end);
            groups.push_back(std::move(group));
        }
    };
    if (receiverMode == 0)
        split(PredSignalSortLT());
    else
        split(PredSignalSortLTAndRec());
    return groups;
}

void Pack(VSigPackMessageList& messages, VSigPackSignalList& signals, int receiverMode)
{
    // Three stable sorts, weakest key first: the result is ordered by group, then by receiver
    // count, both descending, then by length ascending. Their sequence must stay as it is.
    signals.sort([](const VSigPackSignal& a, const VSigPackSignal& b) { return a.length < b.length; });
    signals.sort([](const VSigPackSignal& a, const VSigPackSignal& b) {
        return a.receivers.Count() > b.receivers.Count();
    });
    signals.sort([](const VSigPackSignal& a, const VSigPackSignal& b) { return a.group > b.group; });
    auto tail = std::find_if(signals.begin(), signals.end(), [](const VSigPackSignal& s) { return s.group == -1; });
    // The descending sort leaves group -1 at the end. These signals are ordered by receiver set,
    // which brings equal sets together, as packFormBlocks needs when the receiver mode is not 0.
    VSigPackSignalList ungrouped;
    ungrouped.splice(ungrouped.end(), signals, tail, signals.end());
    ungrouped.sort([](const VSigPackSignal& a, const VSigPackSignal& b) { return a.receivers < b.receivers; });
    signals.splice(signals.end(), ungrouped);

    std::vector<VSigPackBlock> blocks = packFormBlocks(signals, receiverMode);
    // Blocks with more receivers are placed first, and among equals the shorter ones.
    std::stable_sort(blocks.begin(), blocks.end(),
        [](const VSigPackBlock& a, const VSigPackBlock& b) { return a.totalLength < b.totalLength; });
    std::stable_sort(blocks.begin(), blocks.end(),
        [](const VSigPackBlock& a, const VSigPackBlock& b) { return a.receiverCount > b.receiverCount; });
    for (const VSigPackBlock& block : blocks)
        packPlaceBlock(messages, block);

    for (VSigPackMessage& message : messages) {
        message.receivers = VSigNodeSet();
        for (const VSigPackSignal* signal : message.signals)
            message.receivers |= signal->receivers;
    }
    // Signals of different messages mix here, since only the start bit counts. The sort relinks
    // the nodes, so the messages' pointers to them stay valid.
    signals.sort([](const VSigPackSignal& a, const VSigPackSignal& b) { return a.startBit < b.startBit; });
}

VSigPackMessageList PackTransmissionGroups(
    VSigPackSignalList& signals, int receiverMode, VSigPackSignalList& packed, std::ostream* report, unsigned nodeCount)
{
    VSigPackMessageList all;
    for (VSigPackSignalList& group : FormTransmissionGroups(signals, receiverMode)) {
        if (report) {
            *report << "(-- Before signal packing ---\n";
            WriteSignalTable(*report, group, nodeCount);
        }
        // A fresh list for each group keeps one sender's messages away from another sender's
        // signals, which AddSignal would reject.
        VSigPackMessageList messages;
        Pack(messages, group, receiverMode);
        if (report) {
            WriteSignalTable(*report, group, nodeCount);
            *report << "--- After signal packing, " << messages.size() << " msgs --)\n";
        }
        // Splicing moves the list nodes, so the pointers between messages and signals survive.
        packed.splice(packed.end(), group);
        all.splice(all.end(), messages);
    }
    return all;
}

void WriteSignalTable(std::ostream& out, const VSigPackSignalList& signals, unsigned nodeCount)
{
    out << "  Ind  Num  Name                 Len Typ   Per  DdL  Del  Grp  Ccl  TOt Sen   Recs\n";
    int index = 0;
    for (const VSigPackSignal& s : signals) {
        // A name longer than 20 characters is padded no further but not cut either, so the buffer
        // grows with the name; the other 128 characters are for the number columns.
        std::vector<char> line(s.name.size() + 128);
        std::snprintf(line.data(), line.size(), "%5d%5d  %-20s %3d %3d %5d %4d %4d %4d %4d %4d %3d   ", index++,
            static_cast<int>(s.sourceNumber % 1000), s.name.c_str(), s.length, s.sendType,
            static_cast<int>(s.period), static_cast<int>(s.deadline), static_cast<int>(s.delay), s.group,
            static_cast<int>(s.cycleCount), static_cast<int>(s.timeout), s.sender);
        out << line.data();
        for (unsigned n = 0; n < nodeCount && n < VSigNodeSet::kSize; ++n)
            out << (s.receivers.Test(n) ? '1' : '0');
        out << '\n';
    }
}

} // namespace editor
