// Records behind the store's handles (session, item, group, value) and the internal operations the
// exported functions are built from. Only the store's own sources include this header.
#pragma once

#include "calbrin/calbrin.h"
#include "calbrin/internal/arena.h"
#include "calbrin/internal/stream.h"
#include "calbrin/internal/vid.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace calbrin {

/// Result codes of the exported interface.
enum Code : int32_t {
    kOk = 0,
    kFileAccess = 1,
    kUnknownFileType = 2,
    kTypeNotFound = 5,
    kValueNotFound = 7,
    kBlockNotFound = 10,
    kNoReference = 11,
    kBadCount = 12,
    kNoBookmark = 13,
    kSizeUnknown = 16,
    kBufferTooSmall = 21,
    kStreamed = 22,
    kInvalidParameter = 23,
    kBadPassPhrase = 24,
    kFileInUse = 25,
    kFileNotFound = 9,
};

/// Carries a result code from deep inside an operation to its exported function.
struct StoreError
{
    int32_t code;
};

constexpr uint16_t kTidReference = 112;
constexpr uint16_t kVidData = 1063;
constexpr uint16_t kVidDataSize = 1066;
constexpr uint16_t kVidRef = 1024;
constexpr uint16_t kVidRid = 1052;

struct ReferenceEntry;
struct ReferenceMap;

} // namespace calbrin

/// Bytes of a raw data value that live in another file until the session is saved.
struct StoreExternalRef
{
    std::string path; // native path
    uint64_t offset = 0;
    uint64_t length = 0;
    std::string narrowPath; // as given, for hashing
    std::u16string widePath;
    StoreExternalRef* prev = nullptr;
    StoreExternalRef* next = nullptr;
};

struct StoreValue
{
    StoreValue* next;
    union {
        uint8_t inl[8];
        uint8_t* ptr;
        uint64_t offset; // kFile: position of the stored bytes in the attached file
        StoreExternalRef* ext; // kExternal
    } bytes;
    uint32_t size; // stored bytes (0 for an external reference, whose length it keeps)
    uint32_t capacity; // of the heap block; 0 for inline bytes
    uint16_t vid;
    uint8_t storage; // calbrin::Storage

    uint8_t* data() { return storage == calbrin::kInline ? bytes.inl : bytes.ptr; }
    const uint8_t* data() const { return storage == calbrin::kInline ? bytes.inl : bytes.ptr; }
    bool inMemory() const { return storage < calbrin::kFile; }
    bool inFile() const { return storage == calbrin::kFile; }
    StoreExternalRef* external() const { return storage == calbrin::kExternal ? bytes.ext : nullptr; }
};

struct StoreChildGroup;

struct StoreItem
{
    StoreSession* session;
    StoreChildGroup* parentGroup;
    uint64_t blockSize;
    StoreChildGroup* firstGroup;
    StoreChildGroup* lastGroup;
    StoreValue* firstValue;
    StoreValue* lastValue;
    uint64_t valuesHash;
    uint64_t treeHash;
    calbrin::ReferenceEntry* refEntry;
    void* clientPtr;
    uint16_t groupCount;
    uint16_t valueCount;
};

struct StoreChildGroup
{
    StoreItem* owner;
    StoreChildGroup* next;
    StoreItem** children;
    uint32_t count;
    uint32_t capacity;
    uint64_t hash;
    uint16_t tid;
};

namespace calbrin {

/// Cached resolution of one reference item.
struct ReferenceEntry
{
    StoreItem* refItem;
    StoreItem* target;
    uint16_t number;
    uint16_t tid;
    uint16_t keyVid;
    bool valid;
    uint64_t keyHash;
    ReferenceEntry* next;
};

/// The 2048 chains of a session's reference cache, picked by the key hash.
struct ReferenceMap
{
    ReferenceEntry* chains[2048] = {};
    ~ReferenceMap()
    {
        for (ReferenceEntry*& head : chains)
            while (head) {
                ReferenceEntry* next = head->next;
                head->refItem->refEntry = nullptr;
                delete head;
                head = next;
            }
    }
};

/// Pool that hands out records from whole chunks, reuses freed records first and gives its chunks
/// back only when the session ends.
template <typename T> class RecordPool
{
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;
    ~RecordPool()
    {
        for (void* b : blocks_)
            giveChunk(b);
    }
    [[gnu::always_inline]] T* take()
    {
        if (free_) {
            Slot* s = free_;
            free_ = s->next;
            return reinterpret_cast<T*>(s);
        }
        if (left_ == 0)
            newChunk();
        --left_;
        return reinterpret_cast<T*>(next_++);
    }
    void give(T* record)
    {
        Slot* s = reinterpret_cast<Slot*>(record);
        s->next = free_;
        free_ = s;
    }

private:
    [[gnu::noinline]] void newChunk()
    {
        blocks_.reserve(blocks_.size() + 1);
        next_ = static_cast<Slot*>(takeChunk());
        blocks_.push_back(next_);
        left_ = kPerChunk;
    }
    union Slot {
        Slot* next;
        alignas(T) unsigned char raw[sizeof(T)];
    };
    static constexpr size_t kPerChunk = kChunkSize / sizeof(Slot);
    Slot* free_ = nullptr;
    Slot* next_ = nullptr;
    size_t left_ = 0;
    std::vector<void*> blocks_;
};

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
    calbrin::RecordPool<StoreChildGroup> groupPool;
    calbrin::RecordPool<StoreItem> itemPool;
    calbrin::RecordPool<StoreValue> valuePool;
    calbrin::ByteArena arena;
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
    // navigate at once.
    std::atomic<StoreValue*> readHint { nullptr }; // last value CBX_getValue returned
    std::atomic<StoreItem*> readHintItem { nullptr }; // and its item
    std::atomic<StoreChildGroup*> groupHint { nullptr }; // last group looked up by type
    std::unordered_map<const StoreValue*, uint64_t> valueHashes; // cached value hashes
    bool hashesDirty = false; // item and group hashes must be dropped before the next hash is read

    StoreSession();
    ~StoreSession();
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;
    void setError(int32_t code) { lastError.store(code, std::memory_order_relaxed); }
};

namespace calbrin {

// Items and groups (tree.cpp).
StoreItem* newItem(StoreSession* s, StoreChildGroup* parentGroup);
inline StoreChildGroup* findGroup(const StoreItem* item, uint16_t tid)
{
    for (StoreChildGroup* g = item->firstGroup; g; g = g->next)
        if (g->tid == tid)
            return g;
    return nullptr;
}
/// findGroup for the navigation functions: callers mostly ask for the same or the next group again.
inline StoreChildGroup* findGroupHinted(const StoreItem* item, uint16_t tid)
{
    StoreChildGroup* hint = item->session->groupHint.load(std::memory_order_relaxed);
    StoreChildGroup* g;
    if (hint && hint->owner == item && hint->tid == tid)
        g = hint;
    else if (hint && hint->owner == item && hint->next && hint->next->tid == tid)
        g = hint->next;
    else
        g = findGroup(item, tid);
    if (g)
        item->session->groupHint.store(g, std::memory_order_relaxed);
    return g;
}
StoreChildGroup* addGroup(StoreItem* item, uint16_t tid);
void groupPush(StoreChildGroup* g, StoreItem* child);
void groupReserve(StoreSession* s, StoreChildGroup* g, uint32_t capacity);
void appendItems(StoreItem* item, uint16_t tid, uint32_t count);
int32_t deleteChild(StoreItem* item, uint16_t tid, uint32_t index);
int32_t deleteType(StoreItem* item, uint16_t tid);
void freeItem(StoreItem* item);
void freeTree(StoreSession* s);
StoreItem* parentOf(const StoreItem* item);
uint16_t tidOf(const StoreItem* item);
int32_t indexOf(const StoreItem* item);
bool isInSubtree(const StoreItem* item, const StoreItem* top);
/// Adds delta to the block size of the item and of every ancestor.
void addBlockSize(StoreItem* item, int64_t delta);
uint64_t computeBlockSize(const StoreItem* item);
StoreItem* copyItem(StoreItem* source, StoreItem* target);
void copyChildren(StoreItem* source, StoreItem* target);
template <typename F> void forEachChild(const StoreItem* item, F&& f)
{
    for (StoreChildGroup* g = item->firstGroup; g; g = g->next)
        for (uint32_t i = 0; i < g->count; ++i)
            f(g->children[i]);
}

// Values (values.cpp).
inline StoreValue* findValue(const StoreItem* item, uint16_t vid)
{
    for (StoreValue* v = item->firstValue; v; v = v->next)
        if (v->vid == vid)
            return v;
    return nullptr;
}
uint64_t storedSizeOnFile(const StoreValue* v);
void releaseValueStorage(StoreSession* s, StoreValue* v);
/// Makes room for n bytes in memory (contents undefined) and detaches the value from any file.
uint8_t* resizeValue(StoreSession* s, StoreValue* v, uint64_t n);
StoreValue* appendValue(StoreItem* item, uint16_t vid);
int32_t setStored(StoreItem* item, uint16_t vid, const void* stored, uint64_t n);
int32_t setValue(StoreItem* item, uint16_t vid, const void* data, uint32_t length);
int32_t setUtf8(StoreItem* item, uint16_t vid, const char* text);
int32_t deleteValue(StoreItem* item, uint16_t vid);
int32_t copyValue(uint16_t vid, StoreItem* source, StoreItem* target);
int32_t copyValues(StoreItem* source, StoreItem* target);
/// Payload of an item's value read into out (texts without their prefix). Returns 0, 7, 16 or 1.
int32_t readPayload(StoreItem* item, uint16_t vid, std::vector<uint8_t>& out);
/// Size of the payload; code receives 0, 7 or 16.
uint32_t payloadSize(StoreItem* item, uint16_t vid, int32_t& code);
/// Reads stored bytes [offset, offset + n) of a value, from memory or its file.
void readStored(StoreSession* s, const StoreValue* v, uint64_t offset, void* out, uint64_t n);
bool valuesEqual(
    StoreSession* s, const StoreValue* a, StoreSession* sa, const StoreValue* b, StoreSession* sb);
void loadValue(StoreSession* s, StoreValue* v);
int32_t insertData(StoreItem* item, const StoreDataDescriptor& d, uint64_t offset);
int32_t allocData(StoreItem* item, uint32_t size);
std::string payloadToUtf8(const std::vector<uint8_t>& payload);
std::u16string payloadToUtf16(const std::vector<uint8_t>& payload);
void loadSubtree(StoreSession* s, StoreItem* item);

// Hashes (hashes.cpp).
void markValuesStale(StoreItem* item);
void markTreeStale(StoreItem* item);
uint64_t valueHash(StoreSession* s, StoreValue* v);
/// Forgets the cached hash of a value whose bytes change or that is freed.
inline void forgetValueHash(StoreSession* s, const StoreValue* v)
{
    if (!s->valueHashes.empty())
        s->valueHashes.erase(v);
}
uint64_t valuesHash(StoreItem* item);
uint64_t treeHash(StoreItem* item);
uint64_t groupHash(StoreChildGroup* g);
uint64_t hashStored(const void* data, uint64_t n);
/// Drops every cached item and group hash after a change whose item is not known (a partial write).
void settleHashes(StoreSession* s);

// Reference map (refs.cpp).
void mapValueChanged(StoreItem* item, StoreValue* v);
void mapTypeDeleted(StoreSession* s, uint16_t tid);
void mapInvalidateAll(StoreSession* s);
/// Invalidates the entries that every value of the subtree could satisfy (before it is freed).
void mapSubtreeRemoved(StoreItem* item);
StoreItem* resolveReference(StoreItem* x, uint16_t number);
StoreItem* findRefItem(const StoreItem* x, uint16_t number);
StoreValue* referenceKey(const StoreItem* refItem);
void mapForgetEntry(StoreSession* s, StoreItem* referenceItem);
void resetReferenceMap(StoreSession* s);
void destroyReferenceMap(StoreSession* s);

// Files (fileio.cpp, streamed.cpp).
int32_t openSession(StoreSession* s, const StoreOpenParams& p);
int32_t saveSession(StoreSession* s, const StoreOpenParams& p);
uint64_t saveSize(StoreSession* s, const StoreOpenParams& p);
/// Reads an item block's content (after its size field) from memory into item; used for snapshots.
void readBlockContent(StoreSession* s, StoreItem* item, const uint8_t* data, size_t size);
/// Writes item's block (size field and content) into out, as a plain block.
void writeBlock(StoreSession* s, StoreItem* item, std::vector<uint8_t>& out);
int32_t mapFileError(int err);
/// Builds the imported document below root (a detached new root item). Throws on failure.
void legacyImport(StoreSession* s, StoreItem* root, TStream& stream);

// Find, references and bookmarks (refs.cpp). find mode 0: narrow key, 1: UTF-8 key.
void enableReferenceMap(StoreSession* s, uint32_t option);
bool isQuickFind(uint32_t tid);
StoreItem* find(StoreItem* item, uint32_t tid, uint32_t vid, const void* key, bool deep, int mode);
StoreItem* createReference(StoreItem* x, uint16_t number, uint16_t vid, StoreItem* target);
int32_t removeReference(StoreItem* x, uint16_t number);
/// mode 0 lists holders into array, 1 renames with ANSI text, 2 with UTF-8 text.
int32_t holders(StoreItem* item, uint16_t vid, int mode, const char* text, StoreItem** array,
    uint32_t capacity, uint32_t& count);
int32_t checkIntegrity(StoreSession* s, int32_t& count);

// Streams (streamed.cpp).
StoreStreamHandle* createStream(StoreSession* s);
void destroyStream(StoreStreamHandle* h);
int32_t readPart(StoreSession* s, StoreFile& file, StoreValue* v, uint64_t offset, void* out, uint32_t count);
int32_t writePart(StoreSession* s, StoreValue* v, uint32_t offset, const void* data, uint32_t count);
int32_t moveToRam(StoreSession* s);

// Block codec (codec.cpp). Both return UINT32_MAX for a malformed block.
uint32_t compressBlock(const uint8_t* in, uint8_t* out, uint32_t n);
uint32_t decompressBlock(const uint8_t* in, uint32_t m, uint8_t* out, uint64_t capacity);

// Session helpers (session.cpp).
void resetRoot(StoreSession* s);
std::string errorString(StoreSession* s);
const char* version();
void setGlobalTempDir(const char16_t* folder);

} // namespace calbrin
