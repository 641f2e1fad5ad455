// The node reception rows an open has read and checked but not yet made into adapters: one small
// record per row in reading order. Each node is held once; the mappings stay in the database's list
// (the receptions are made before a mapping leaves it), so the pointers stay good until the
// receptions are made or dropped.
#pragma once

#include "editor/data/database.h"
#include "editor/data/flat_map.h"
#include "editor/data/row_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace editor {

class VNodeAd;
class VMessageAd;
class VMessageSignalAd;
class VSgbRowsetNodeRxSignal;

struct VSgbDatabase::PendingReceptions
{
    /// A row as read: its four keys (statuses above 15 are refused before, so a byte holds each).
    struct Record
    {
        VMessageSignalAd* mapping;
        std::uint32_t node; ///< index into nodes
        DB_ID ids[4];
        std::uint8_t statuses[4];
    };
    /// Records come in blocks of 2 MiB of their own mapping; the blocks after the first in huge pages.
    static constexpr std::size_t kChunkBytes = std::size_t(2) << 20;
    static constexpr std::size_t kChunkRecords = kChunkBytes / sizeof(Record);
    /// Gives a block back: the process keeps a few for the next open, with their pages present.
    struct ChunkUnmap
    {
        void operator()(Record* chunk) const;
    };
    /// A block of records aligned to its size: one given back before where there is one, else a new
    /// one, in huge pages where asked and the kernel has them (a few faults instead of one per page),
    /// else in small pages (a small table makes only the pages it touches). Throws std::bad_alloc.
    static Record* NewChunk(bool hugePages);

    explicit PendingReceptions(VSgbRowsetNodeRxSignal* rowset)
        : rowset(rowset)
    {
    }
    PendingReceptions(const PendingReceptions&) = delete;
    PendingReceptions& operator=(const PendingReceptions&) = delete;
    /// Releases the nodes.
    ~PendingReceptions();

    /// Appends the row (without the transmitter column: as a base object without transmitters); takes
    /// a reference on the node the first time it comes. The statuses must have been checked (at most 15).
    void Add(const VNodeRxSignal& row, VNodeAd& node, VMessageSignalAd& mapping, bool withTxNode);
    std::size_t size() const { return count; }
    /// The row of the record at index, as it was read.
    VNodeRxSignal RowAt(std::size_t index) const;
    const Record& At(std::size_t index) const { return chunks[index / kChunkRecords][index % kChunkRecords]; }
    VNodeAd& NodeOf(const Record& record) const { return *nodes[record.node]; }
    /// The messages of the node's rows, each once, in the order of its first row (made for every node
    /// at the first call).
    const std::vector<VMessageAd*>& MessagesOf(const VNodeAd& node) const;
    /// Whether a row of a base object names the mapping (its receptions, once made, are not empty).
    bool IsReceived(const VMessageSignalAd& mapping) const;

    VSgbRowsetNodeRxSignal* rowset;
    std::vector<std::unique_ptr<Record[], ChunkUnmap>> chunks;
    std::size_t count = 0;
    std::vector<VNodeAd*> nodes;
    VFlatMap<VNodeAd*, std::uint32_t> nodeIndex;
    /// The messages of each node's rows, by node index, once asked for.
    mutable std::vector<std::vector<VMessageAd*>> messagesOfNodes;
    mutable bool messagesOfNodesMade = false;
    /// The mappings of base-object rows, once asked for.
    mutable VFlatMap<const VMessageSignalAd*, bool> receivedMappings;
    mutable bool receivedMappingsMade = false;
    static constexpr std::size_t kRecentNodes = 64;
    std::array<std::pair<VNodeAd*, std::uint32_t>, kRecentNodes> recentNodes {};
};

} // namespace editor
