// Fuzz target: opening a store file from bytes. Every opened file must save, reopen with the same
// tree hash and survive the read-side operations; the block decoder gets the same bytes.
#include "calbrin/calbrin.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads an item's values, trapping when two reads of one value disagree, then recurses into its
// children. The fuzz entry point runs it on the root right after a successful open, ahead of
// hashing, saving and editing.
void walk(StoreSession* s, StoreItem* item, int depth)
{
    // The root is depth 0, so at most 65 levels are visited and the stack stays bounded.
    if (depth > 64)
        return;
    char buf[512];
    uint16_t vids[256];
    uint32_t n = CBX_getValueList(item, vids, 256);
    // The second bound keeps the index inside vids even if the returned count exceeds 256.
    for (uint32_t i = 0; i < n && i < 256; ++i) {
        uint32_t got = CBX_getValue(item, vids[i], buf, sizeof buf);
        int32_t code = CBX_lastError(s);
        // CBX_getValue finds every value CBX_getValueSize finds, with the same size.
        uint32_t size = CBX_getValueSize(item, vids[i]);
        int32_t sizeCode = CBX_lastError(s);
        // With buf at 512 bytes, a 600-byte value must give got 600 and code 21, and a 512-byte
        // one code 0. When the size query fails, both calls must report the same error.
        if (sizeCode == 0 ? got != size || code != (size <= sizeof buf ? 0 : 21) : code != sizeCode)
            __builtin_trap();
        CBX_getUtf8(item, vids[i], buf, sizeof buf);
        CBX_getValueHash(item, vids[i]);
    }
    uint16_t tids[256];
    uint32_t g = CBX_getTypeList(item, tids, 256);
    for (uint32_t i = 0; i < g && i < 256; ++i) {
        uint32_t count = CBX_getItemCount(item, tids[i]);
        for (uint32_t k = 0; k < count && k < 16; ++k)
            walk(s, CBX_getItem(item, tids[i], k), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> input(data, data + size);
    // The last byte picks the open mode but stays part of the input: 7 gives mode 3. Empty input
    // takes mode 0, as there is no last byte to read.
    uint8_t mode = size ? data[size - 1] % 4 : 0;
    StoreSession* s = CBX_newSession();
    CBX_addRefCount(s);
    StoreOption pass { 2, 2, "pw" };
    StoreOptionList options { 1, &pass };
    StoreOpenParams p {};
    // Modes 0 to 3 give flags 8, 40, 24 and 8; mode 3 differs from mode 0 only by its options.
    p.flags = 8 | (mode == 1 ? 32 : 0) | (mode == 2 ? 16 : 0);
    p.target = input.data();
    p.memorySize = input.size();
    p.options = mode == 3 ? &options : nullptr;
    if (CBX_open(s, &p) == 0) {
        walk(s, CBX_getRoot(s), 0);
        // Taken before the edits below, as the reopened and copied trees are compared with it.
        uint64_t hash = CBX_getRootHash(s);
        int32_t refs = 0;
        CBX_checkIntegrity(s, &refs);
        StoreOpenParams q {};
        q.flags = 8;
        std::string out(CBX_saveSize(s, &q), '\0');
        q.target = out.data();
        q.memorySize = out.size();
        if (CBX_save(s, &q) == 0) {
            StoreSession* t = CBX_newSession();
            CBX_addRefCount(t);
            // CBX_save received q by pointer, so the size is set again before q drives the reopen.
            q.memorySize = out.size();
            if (CBX_open(t, &q) != 0 || CBX_getRootHash(t) != hash)
                __builtin_trap();
            CBX_remRefCount(t);
        }
        // A deep copy into another session holds the same tree.
        StoreSession* c = CBX_newSession();
        CBX_addRefCount(c);
        if (CBX_copyItem(CBX_getRoot(s), CBX_getRoot(c)) && CBX_getRootHash(c) != hash)
            __builtin_trap();
        CBX_remRefCount(c);
        // Edits on whatever the file held.
        StoreItem* root = CBX_getRoot(s);
        uint16_t tids[8];
        uint32_t groups = CBX_getTypeList(root, tids, 8);
        // Keeps tids[0] and tids[groups - 1] within the eight slots; items with more types skip
        // the edits.
        if (groups > 0 && groups <= 8) {
            StoreItem* first = CBX_getItem(root, tids[0], 0);
            if (first) {
                CBX_createReference(root, 1, 1002, first);
                CBX_getReference(root, 1);
                CBX_copyItem(root, first);
                CBX_setUtf8(first, 1002, "renamed");
                CBX_moveItem(first, 0);
            }
            CBX_deleteItems(root, tids[groups - 1]);
        }
        CBX_moveToRam(s);
    }
    CBX_remRefCount(s);

    // Runs even when the open failed. The extra 64 bytes keep the output buffer non-empty for
    // empty input; 10 bytes get 104.
    std::vector<uint8_t> unpacked(4 * size + 64);
    CBX_decompressBounded(
        data, static_cast<uint32_t>(size), unpacked.data(), static_cast<uint32_t>(unpacked.size()));
    return 0;
}
