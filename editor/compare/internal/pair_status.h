// The status-only comparison: a pair's status decided from its objects' values, attributes and
// sub-object lists without building a record, its sides or its lines. A record is built only when
// something asks for the lines (Find).
#pragma once

#include "editor/compare/diff_status.h"

#include <cstddef>
#include <vector>

namespace editor {

class VDataAdRoot;
class VSgbDatabaseDocument;
class VSgbDiffContext;

/// A pair of objects of one kind, one in each document (the plain data a side is made from).
struct VSgbDiffPairRef
{
    int kind = -1;
    unsigned count = 2;
    VSgbDatabaseDocument* docs[2] { nullptr, nullptr };
    VDataAdRoot* adapters[2] { nullptr, nullptr };
    VDataAdRoot* nodes[2] { nullptr, nullptr };
};

/// Warms every cache line of an object: the links a comparison follows sit after its row.
template <typename T> void PrefetchDiffObject(const T* object)
{
    const char* at = reinterpret_cast<const char*>(object);
    for (std::size_t offset = 0; offset < sizeof(T); offset += 64)
        __builtin_prefetch(at + offset);
    __builtin_prefetch(at + sizeof(T) - 1);
}

/// Whether pairs of the kind are compared from their objects alone.
bool HasDiffStatusOnly(int kind);

/// The kind's status of a complete pair, as the merge of every line its record would show; false for
/// a kind without a status-only comparison (its record is built and compared instead).
bool DiffPairStatusOnly(VSgbDiffContext& context, const VSgbDiffPairRef& pair, VDiffCompareStatus& status);

/// Merges the user-attribute lines of the two objects (either may be null) into status.
void MergeDiffUserAttributes(const VDataAdRoot* first, const VDataAdRoot* second, VDiffCompareStatus& status);

/// Pairs the objects of both sides by key as a sub-object set of a record does and merges each
/// pair's line status (nested statuses through the context) into status. nodes are the objects'
/// second objects on each side, passed on to the nested pairs.
void MergeDiffSet(VSgbDiffContext& context, VDiffCompareStatus& status, int kind, const VSgbDiffPairRef& parent,
    const std::vector<VDataAdRoot*>& first, const std::vector<VDataAdRoot*>& second, bool byName = false,
    VDataAdRoot* firstNode = nullptr, VDataAdRoot* secondNode = nullptr);

/// Sets of at least that many objects (both sides together) whose sides come in key order are paired
/// as they are read, without their keys held (the tests lower it to pair every set that way).
void SetDiffStreamedSetSize(std::size_t objects);

/// The same for one object a side (neither null), without the lists.
void MergeDiffPair(VSgbDiffContext& context, VDiffCompareStatus& status, int kind,
    const VSgbDiffPairRef& parent, VDataAdRoot* first, VDataAdRoot* second, bool byName = false,
    VDataAdRoot* firstNode = nullptr, VDataAdRoot* secondNode = nullptr);

} // namespace editor
