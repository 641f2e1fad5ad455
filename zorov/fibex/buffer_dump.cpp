// The buffer report: every FlexRay buffer with its cycles, messages, signals, the use of each slot and
// the slots whose cycles are taken twice.
#include "zorov/fibex/internal/database_reader.h"

#include "platform/dynlib/dynlib.h"
#include "platform/files/atomic_save.h"
#include "zorov/fibex/internal/cluster.h"
#include "zorov/fibex/internal/document.h"

#include <array>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

namespace Fibex {

namespace {

// What all buffers of one slot add up to. The report keys these by slot ID alone, whatever the
// channel of the buffer.
struct SlotUse
{
    // Indexed by cycle number, 0 to 63; true once a buffer has taken the cycle.
    std::array<bool, 64> cycles {};
    // A set, so a third buffer in the same cycle adds no second entry.
    std::set<std::int32_t> conflicts;
    std::set<std::string> transmitters;
    std::int32_t buffers = 0;
};

const std::string kHashes(80, '#');
const std::string kDashes(80, '-');

// Streaming a null char pointer is undefined behaviour, so names that may be null go through here.
const char* text(const char* name)
{
    return name ? name : "";
}

} // namespace

// A given path is used as it stands; without one the report goes to buffers.txt in the program
// folder. Nothing is written when the setting is off, there are no buffers or that folder is
// unknown.
void VFibexDatabaseReader::WriteBufferDump(const char* path)
{
    if (!mDb.mSettings.BufferDumpOn() || !mDb.mFrameChainHead || mDb.mFrameChainCount <= 0)
        return;
    std::filesystem::path file;
    if (path) {
        file = path;
    } else {
        std::filesystem::path folder = platform::dynlib::programFolder();
        if (folder.empty())
            return;
        file = folder / "buffers.txt";
    }
    VFibexReferenceResolver& resolver = mDocument.ReferenceResolver();
    // This is the number of channels present, 0 to 2, and not a channel number.
    int channels = (resolver.FindChannel(1) ? 1 : 0) + (resolver.FindChannel(2) ? 1 : 0);
    const VFibexImportSettings& settings = mDb.mSettings;
    std::ostringstream out;
    out << kHashes << "\n"
        << "# Database info output\n"
        << "# Frames count: " << mDb.mFrameChainCount << "\n"
        << "# PDUs count: " << mDb.mMessageChainCount << "\n"
        << "# Network Cluster: " << text(mDb.mCluster ? mDb.mCluster->GetShortName() : nullptr) << "\n"
        << "# File name and path: " << text(mDb.mDbPath) << "\n"
        << "# FlexRay channel: " << channels << "\n"
        << "# Database model: " << text(mDocument.Version().GetVersionText()) << "\n"
        << "# Normalize timings: " << (settings.NormalizeTimingsOn() ? 1 : 0) << "\n"
        << "# UBit calculation for FIBEX+: " << (settings.UpdateBitsFibexPlusOn() ? 1 : 0) << "\n"
        << "# UBit calculation for FIBEX: " << (settings.UpdateBitsFibexOn() ? 1 : 0) << "\n"
        << kHashes << "\n\n";

    // Filled while the buffers are printed and read afterwards for the usage table. The map is
    // ordered, so that table ascends by slot ID.
    std::map<std::int32_t, SlotUse> slots;
    // Without a cluster this is 0, and each slot above 0 is then reported as dynamic.
    std::int32_t staticSlots = mDb.mCluster ? mDb.mCluster->GetNumberOfStaticSlots() : 0;
    std::int32_t count = 0;
    // The stored count bounds the walk as well as the null link, so records chained behind the
    // last counted buffer are not reported.
    for (IFibexFlexRayFrame* buffer = mDb.mFrameChainHead; buffer && count < mDb.mFrameChainCount;
         buffer = buffer->GetNext(), ++count) {
        std::int32_t slot = buffer->GetSlotID();
        SlotUse& use = slots[slot];
        out << kDashes << "\n"
            << "Buffer: " << text(buffer->GetName()) << " (" << (slot > staticSlots ? "dynamic)" : "static)")
            << "\n"
            << "Cycle Map: ";
        std::int32_t repetition = buffer->GetCycleRepetition();
        // A repetition of 0 would divide by zero below and never advance the loop. Such a buffer
        // gets an empty cycle map and marks no cycles.
        if (repetition > 0 && buffer->GetBaseCycle() >= 0) {
            // Base 2 with repetition 16 gives cycles 2, 18, 34 and 50. A base not below the
            // repetition is reduced first: base 5 with repetition 4 starts at 1.
            for (std::int32_t cycle = buffer->GetBaseCycle() % repetition; cycle <= 63; cycle += repetition) {
                out << "|" << std::setw(2) << cycle;
                // Tested before the cycle is marked: the first buffer in a cycle only takes it,
                // and the next one records the conflict.
                if (use.cycles[cycle])
                    use.conflicts.insert(cycle);
                use.cycles[cycle] = true;
            }
        }
        out << "|\n"
            << "PDUs: \n";
        for (IFlexRayFrameList* entry = buffer->GetFirstPdu(); entry; entry = entry->GetNext()) {
            IFibexFlexRayFrame* message = entry->GetFrame();
            if (!message)
                continue;
            // std::left stays in force until changed, so std::right has to follow the name or the
            // padded numbers after it would move to the left edge.
            out << " " << std::left << std::setw(32) << text(message->GetName()) << std::right
                << "(ChannelMask: " << message->GetChannel() << ", Offset: " << entry->GetByteOffset()
                << ", UBit: " << entry->GetUpdateBit() << ")\n";
            for (sigblk* signal = message->signals; signal; signal = signal->next) {
                out << "   - " << std::left << std::setw(32) << text(signal->name) << std::right
                    << "(Offset: " << std::setw(4) << signal->start_bit << ", Length(bit): " << std::setw(4)
                    << signal->length << ")\n";
            }
            // Only the first transmitter of each message is looked at; the set keeps a node that
            // sends several messages from being listed twice.
            rxblk* transmitter = message->GetFirstTransmitter();
            if (transmitter && transmitter->symbol)
                use.transmitters.insert(text(transmitter->symbol->name));
        }
        ++use.buffers;
        out << "\n";
    }

    out << "\n"
        << kHashes << "\n"
        << "# Slot usage ([Slot ID] / [Count] / [Tx Node])\n"
        << "# Slots count: " << slots.size() << "\n"
        << kHashes << "\n\n";
    // Counts slots and not cycles: a slot taken twice in cycles 3 and 7 adds one.
    std::size_t conflicting = 0;
    for (const auto& [slot, use] : slots) {
        out << std::setw(4) << slot << " / " << use.buffers << " /";
        for (const std::string& name : use.transmitters)
            out << " " << name;
        out << "\n";
        if (!use.conflicts.empty())
            ++conflicting;
    }
    if (conflicting > 0) {
        out << "\n"
            << kHashes << "\n"
            << "# Slot usage conflicts detected!\n"
            << "# Total conflicts: " << conflicting << "\n"
            << kHashes << "\n\n";
        // A second pass over the slots, because the total has to be known before the details are
        // printed.
        for (const auto& [slot, use] : slots) {
            if (use.conflicts.empty())
                continue;
            out << "Slot ID: " << slot << ", conflict cycles: ";
            for (std::int32_t cycle : use.conflicts)
                out << "|" << cycle;
            out << "\n";
        }
    }
    // A report that cannot be written is not an import error.
    platform::files::trySaveFileAtomically(file, out.str());
}

} // namespace Fibex
