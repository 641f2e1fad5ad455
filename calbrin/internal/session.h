// The session behind a session handle, its attached file and stream handles, and the library-wide
// services: result texts, version, temporary folder and file error mapping.
#pragma once

#include "calbrin/internal/records.h"
#include "calbrin/internal/stream.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace calbrin {

struct ReferenceMap;
struct FindIndex;
struct RootKeyIndex;
class Cipher;

/// The file context of an attached file, a save target or a stream handle.
struct StoreFile
{
    std::unique_ptr<TStream> stream;
    std::string path; // native path; empty for handle and memory targets
    std::shared_ptr<const Cipher> cipher;

    /// Reads n bytes at an absolute offset, deciphered; safe on several threads at once for one
    /// file. Throws EReadError.
    void readAt(uint64_t offset, void* out, uint64_t n);
};

/// Everything a session's tree is made of: item and value records, and the arena of value bytes, group
/// and child arrays and file images. Freed as a whole when the tree is replaced or the session ends.
struct TreeStore
{
    explicit TreeStore(StoreSession* owner)
        : items(owner)
    {
    }
    RecordPool<StoreItem> items; // its chunks name the session
    RecordPool<StoreValue> values;
    ByteArena arena;
};

/// Cached hashes of one item; 0 means not computed.
struct ItemHashes
{
    uint64_t values = 0;
    uint64_t tree = 0;
};

} // namespace calbrin

struct StoreStreamHandle
{
    StoreSession* session;
    calbrin::StoreFile file;
};

struct StoreSession
{
    std::atomic<int32_t> refCount { 0 };
    StoreItem* root = nullptr;
    int32_t bookmarkCounter = 0;
    uint16_t fileType = 0;
    std::unique_ptr<calbrin::TreeStore> store;
    std::unique_ptr<calbrin::ReferenceMap> referenceMap;
    std::map<int32_t, StoreItem*> bookmarks;
    uint8_t referenceMapOption = 0;
    calbrin::StoreFile file;
    std::atomic<int32_t> lastError { 0 };
    std::string lastErrorText;
    std::vector<StoreStreamHandle*> streams;
    std::string headerText;
    std::vector<uint8_t> randomHeader;
    StoreExternalRef* externals = nullptr;
    std::vector<uint8_t> scratch[4];
    // Lookup hints, cleared when records are freed; atomic because readers on several threads may
    // navigate a streamed session at once.
    std::atomic<StoreValue*> readHint { nullptr }; // last value record CBX_getValue returned
    std::atomic<StoreItem*> readHintItem { nullptr }; // and its item
    std::atomic<StoreChildGroup*> groupHint { nullptr }; // last group looked up by type
    // The same for packed values, which only sessions without an attached file (one thread) hold: the
    // item whose value CBX_getValue returned last, and a cursor just after that value.
    const StoreItem* packedHintItem = nullptr;
    calbrin::PackedCursor packedHint;
    // The value list CBX_getValueList gave last for packed items of each type, checked before use.
    calbrin::ValueShape listShapes[calbrin::ValueShape::kSlots];
    std::unordered_map<const StoreValue*, uint64_t> valueHashes; // cached hashes of value records
    std::unordered_map<const StoreItem*, calbrin::ItemHashes> itemHashes;
    bool hashesDirty = false; // item hashes must be dropped before the next hash is read
    // Moves on with every change of the tree or of a value; the find index holds for one stamp.
    uint64_t changeStamp = 0;
    std::unique_ptr<calbrin::FindIndex> findIndex;
    // Moves on with every write of a value and every appended child, which keep the change stamp.
    uint64_t editStamp = 0;
    std::unique_ptr<calbrin::RootKeyIndex> rootKeys;

    StoreSession();
    ~StoreSession();
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;
    void setError(int32_t code) { lastError.store(code, std::memory_order_relaxed); }
};

namespace calbrin {

/// Gives the session a new empty root (the old tree must be freed already).
void resetRoot(StoreSession* s);
/// "Calbrin Error N: text" for the session's last error.
std::string errorString(StoreSession* s);
/// The library's version text (empty when its version record has none).
const char* version();
void setGlobalTempDir(const char16_t* folder);
/// Result code of a failed file operation's errno: 9 not found, 25 in use, 1 otherwise.
int32_t mapFileError(int err);

} // namespace calbrin
