// Records behind the store's handles: items with their child groups, value records and the packed
// values of items read from a file, with the result codes that cross the interface.
#pragma once

#include "calbrin/calbrin.h"
#include "calbrin/internal/arena.h"
#include "calbrin/internal/vid.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CALBRIN_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CALBRIN_LEAK_CHECKER 1
#endif
#endif
#ifdef CALBRIN_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace calbrin {

/// Result codes of the exported interface.
enum Code : int32_t {
    kOk = 0,
    kFileAccess = 1,
    kUnknownFileType = 2,
    kTypeNotFound = 5,
    kValueNotFound = 7,
    kFileNotFound = 9,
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

/// Deepest item nesting a file may hold; the root is depth 0.
constexpr size_t kMaxDepth = 4096;
/// Most children one group holds.
constexpr uint32_t kMaxChildren = 0xFFFF;

inline uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
inline uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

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

/// One value of an item that keeps its values as records (items made or changed through the interface,
/// and items of a streamed session).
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

/// The children of one type under one item: an entry of the item's group array.
struct StoreChildGroup
{
    union {
        StoreItem* one; // capacity 0 or 1
        StoreItem** many;
    } kids;
    uint16_t tid;
    uint16_t count;
    uint16_t capacity;
    uint16_t lastFound; // where indexOf found a child last: a hint, checked before it is used

    StoreItem** children() { return capacity <= 1 ? &kids.one : kids.many; }
    StoreItem* const* children() const { return capacity <= 1 ? &kids.one : kids.many; }
};
static_assert(sizeof(StoreChildGroup) == 16);

/// An item. Items read from a file without being streamed keep their values packed: a pointer to
/// their stored id list in the session's file image, read in place until a value is changed or its
/// handle is asked for; then they are unpacked into value records.
/// Items are many, so they stay small: an item finds its session in the header of the pool chunk it
/// lives in, and the caller's client pointers are kept in a table of that chunk (see clientSlot).
struct StoreItem
{
    StoreItem* parent;
    uint64_t blockSize;
    StoreChildGroup* groups; // groupCount entries, room for groupCapacity
    union {
        StoreValue* first; // records, in order
        const uint8_t* packed; // first value id of the stored id list
    } values;
    uint16_t tid; // of the group holding the item; 0 for the root
    uint16_t valueCount : 15;
    uint16_t packed : 1;
    uint16_t groupCount;
    uint16_t groupCapacity;
};
static_assert(sizeof(StoreItem) == 40);

namespace calbrin {

/// The session of an item: the owner written at the start of the pool chunk the item was taken from
/// (chunks are kChunkSize-aligned).
inline StoreSession* sessionOf(const StoreItem* item)
{
    auto chunk = reinterpret_cast<uintptr_t>(item) & ~(uintptr_t(kChunkSize) - 1);
    return *reinterpret_cast<StoreSession* const*>(chunk);
}

/// Length on file of a value's stored bytes that start at p; dataSize is the raw data block size in
/// force (the last VID_DATA_SIZE before it in the item).
inline uint32_t storedLength(uint16_t vid, const uint8_t* p, uint32_t dataSize)
{
    uint8_t code = kLengthTable.code[vid];
    if (code < kLengthRaw)
        return code;
    if (code == kLengthText)
        return uint32_t(p[0]) + 1;
    if (code == kLengthLongText)
        return uint32_t(le16(p)) + 2;
    return code == kLengthRawSize ? 4 : dataSize;
}

/// Walks the packed values of an item in order, stepping over group headers between them.
class PackedCursor
{
public:
    PackedCursor() = default;
    explicit PackedCursor(const StoreItem* item)
        : p_(item->packed ? item->values.packed : nullptr)
        , left_(item->packed ? item->valueCount : 0)
    {
    }
    /// Moves over group headers to the next value; false after the last one.
    bool ready()
    {
        if (left_ == 0)
            return false;
        while (!isValueIdRange(le16(p_))) // a group header: tid and count
            p_ += 4;
        return true;
    }
    /// The value the cursor is at, after ready().
    uint16_t vid() const { return le16(p_); }
    const uint8_t* bytes() const { return p_ + 2; }
    uint32_t length() const { return storedLength(le16(p_), p_ + 2, dataSize_); }
    /// Moves past the value the cursor is at, whose length is given.
    void step(uint32_t length)
    {
        if (le16(p_) == kVidDataSize)
            std::memcpy(&dataSize_, p_ + 2, 4);
        p_ += 2 + length;
        --left_;
    }
    /// When the cursor is right at a value of id vid that is a number or a text (no raw data and no raw
    /// data size), gives its payload (the stored bytes after a text's length prefix) and the payload's
    /// size, without moving; false otherwise.
    bool peekIf(uint32_t vid, const uint8_t*& payload, uint32_t& size) const
    {
        // After its last value an item's list goes on with group headers or the end mark, whose ids
        // are no value ids: the cursor needs no count to stop there.
        if (le16(p_) != vid)
            return false;
        uint8_t code = kLengthTable.code[le16(p_)];
        const uint8_t* stored = p_ + 2;
        if (code < kLengthRaw) {
            size = code;
            payload = stored;
        } else if (code == kLengthText) {
            size = stored[0];
            payload = stored + 1;
        } else if (code == kLengthLongText) {
            size = le16(stored);
            payload = stored + 2;
        } else {
            return false;
        }
        return true;
    }
    /// Moves past the value peekIf just gave.
    void passPeeked(const uint8_t* payload, uint32_t size)
    {
        p_ = payload + size;
        --left_;
    }
    /// The ids of the values from the cursor on; the cursor ends after the last value.
    uint32_t listIds(uint16_t* out)
    {
        uint32_t n = 0;
        while (left_) {
            uint16_t id = le16(p_);
            uint8_t code = kLengthTable.code[id];
            uint32_t length;
            if (code < kLengthRaw) {
                length = code;
            } else if (code == kLengthText) {
                length = uint32_t(p_[2]) + 1;
            } else if (code == kLengthLongText) {
                length = uint32_t(le16(p_ + 2)) + 2;
            } else if (code == kLengthRawSize) {
                length = 4;
                std::memcpy(&dataSize_, p_ + 2, 4);
            } else if (code == kLengthRaw) {
                length = dataSize_;
            } else {
                p_ += 4; // a group header between values
                continue;
            }
            out[n++] = id;
            p_ += 2 + length;
            --left_;
        }
        return n;
    }
    /// The next value; false after the last one.
    bool next(uint16_t& vid, const uint8_t*& bytes, uint32_t& length)
    {
        if (!ready())
            return false;
        vid = this->vid();
        bytes = this->bytes();
        length = this->length();
        step(length);
        return true;
    }

private:
    const uint8_t* p_ = nullptr;
    uint32_t left_ = 0;
    uint32_t dataSize_ = 0;
};

/// The value ids at the start of an item's packed list with their length codes: items of one type mostly
/// repeat them. Where an item does, the place of each value follows from the codes (and the length
/// bytes of texts) without a table lookup per id. Never holds raw data or its size.
struct ValueShape
{
    static constexpr uint32_t kMax = 32;
    /// Shapes kept per session or parse, picked by the item's type.
    static constexpr uint32_t kSlots = 64;
    uint16_t tid = 0;
    uint16_t count = 0; // 0: no shape
    uint16_t ids[kMax];
    uint8_t codes[kMax];

    /// Starts a shape for items of type tid.
    void reset(uint16_t type)
    {
        tid = type;
        count = 0;
    }
    /// Adds the next value; false when the shape cannot hold it (raw data, or too many values).
    bool add(uint16_t id, uint8_t code)
    {
        if (count == kMax || code == kLengthRaw || code == kLengthRawSize)
            return false;
        ids[count] = id;
        codes[count] = code;
        ++count;
        return true;
    }
    /// When the values from p have the shape's ids in order, the position after the last of them;
    /// null at the first id that differs. Reads the ids and length prefixes of those values only; with
    /// a limit, nothing at or past it (null when it would have to, or when the values end past it).
    const uint8_t* match(const uint8_t* p, const uint8_t* limit = nullptr) const
    {
        const size_t room = limit ? size_t(limit - p) : SIZE_MAX;
        size_t at = 0;
        for (uint32_t k = 0; k < count; ++k) {
            if (limit && (at > room || room - at < 4))
                return nullptr; // room for an id and a length prefix of up to two bytes
            if (le16(p + at) != ids[k])
                return nullptr;
            // Each step is one addition after its length load: the walk waits on nothing else.
            const uint8_t code = codes[k];
            if (code == kLengthText)
                at += 3 + size_t(p[at + 2]);
            else if (code == kLengthLongText)
                at += 4 + size_t(le16(p + at + 2));
            else
                at += 2 + size_t(code);
        }
        if (limit && at > room)
            return nullptr;
        return p + at;
    }
};

/// A value seen without changing its item: its stored bytes when they are in memory, or its record.
struct ValueView
{
    uint16_t vid = 0; // 0: no such value
    const uint8_t* bytes = nullptr; // stored bytes, when in memory
    uint64_t size = 0; // stored size, as written to a file
    StoreValue* record = nullptr; // the record, for items that keep records

    explicit operator bool() const { return vid != 0; }
    bool inMemory() const { return bytes != nullptr || size == 0; }
};

inline ValueView viewOf(StoreValue* v)
{
    ValueView view;
    view.vid = v->vid;
    view.record = v;
    view.size = v->storage == kExternal ? v->bytes.ext->length : v->size;
    if (v->inMemory())
        view.bytes = v->data();
    return view;
}

/// Calls f(ValueView) for each value of the item, in order.
template <typename F> void forEachValue(const StoreItem* item, F&& f)
{
    if (item->packed) {
        PackedCursor c(item);
        ValueView view;
        uint32_t length;
        while (c.next(view.vid, view.bytes, length)) {
            view.size = length;
            f(static_cast<const ValueView&>(view));
        }
        return;
    }
    for (StoreValue* v = item->values.first; v; v = v->next)
        f(static_cast<const ValueView&>(viewOf(v)));
}

/// The value of an item, without unpacking it.
inline ValueView viewValue(const StoreItem* item, uint16_t vid)
{
    if (item->packed) {
        PackedCursor c(item);
        ValueView view;
        uint32_t length;
        while (c.next(view.vid, view.bytes, length))
            if (view.vid == vid) {
                view.size = length;
                return view;
            }
        return {};
    }
    for (StoreValue* v = item->values.first; v; v = v->next)
        if (v->vid == vid)
            return viewOf(v);
    return {};
}

inline StoreChildGroup* findGroup(const StoreItem* item, uint16_t tid)
{
    for (uint32_t i = 0; i < item->groupCount; ++i)
        if (item->groups[i].tid == tid)
            return &item->groups[i];
    return nullptr;
}

/// Calls f(child) for each child of the item, groups and children in order.
template <typename F> void forEachChild(const StoreItem* item, F&& f)
{
    for (uint32_t g = 0; g < item->groupCount; ++g) {
        const StoreChildGroup& group = item->groups[g];
        StoreItem* const* kids = group.children();
        for (uint32_t i = 0; i < group.count; ++i)
            f(kids[i]);
    }
}

/// Visits the subtree below top (top first, then its descendants in file order) without recursion:
/// f(item) returns false to skip the item's descendants.
template <typename F> void walkSubtree(StoreItem* top, F&& f)
{
    std::vector<StoreItem*> stack { top };
    while (!stack.empty()) {
        StoreItem* item = stack.back();
        stack.pop_back();
        if (!f(item))
            continue;
        for (uint32_t g = item->groupCount; g-- > 0;) {
            const StoreChildGroup& group = item->groups[g];
            StoreItem* const* kids = group.children();
            for (uint32_t i = group.count; i-- > 0;)
                stack.push_back(kids[i]);
        }
    }
}

/// Pool that hands out records from whole chunks, reuses freed records first and gives its chunks
/// back only when the session ends.
/// The first slot of each chunk of a pool with an owner: the owner, and the chunk's table of client
/// pointers, one per slot, made when the first of them is set.
struct ChunkHead
{
    void* owner;
    void** clients;
};

template <typename T> class RecordPool
{
public:
    RecordPool() = default;
    /// A pool whose chunks start with a ChunkHead naming the given owner (see sessionOf).
    explicit RecordPool(void* owner)
        : owner_(owner)
    {
    }
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;
    ~RecordPool() { clear(); }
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
    /// Gives every chunk back at once; every record handed out is gone.
    void clear()
    {
        for (void* b : blocks_) {
            if (owner_)
                delete[] static_cast<ChunkHead*>(b)->clients;
            giveChunk(b);
        }
        blocks_.clear();
        free_ = next_ = nullptr;
        left_ = 0;
    }

private:
    [[gnu::noinline]] void newChunk()
    {
        blocks_.reserve(blocks_.size() + 1);
        next_ = static_cast<Slot*>(takeChunk());
        blocks_.push_back(next_);
        left_ = kPerChunk;
        if (owner_) {
            // The first slot holds the chunk's head.
            static_assert(sizeof(Slot) >= sizeof(ChunkHead));
            const ChunkHead head { owner_, nullptr };
            std::memcpy(static_cast<void*>(next_), &head, sizeof head);
            ++next_;
            --left_;
        }
    }
    union Slot {
        Slot* next;
        alignas(T) unsigned char raw[sizeof(T)];
    };

public:
    static constexpr size_t kSlotSize = sizeof(Slot);
    static constexpr size_t kPerChunk = kChunkSize / sizeof(Slot);

private:
    void* owner_ = nullptr;
    Slot* free_ = nullptr;
    Slot* next_ = nullptr;
    size_t left_ = 0;
    std::vector<void*> blocks_;
};

/// The entry of an item's client pointer in its chunk's table; null when the chunk has no table yet.
inline void** clientSlot(const StoreItem* item)
{
    const auto address = reinterpret_cast<uintptr_t>(item);
    const uintptr_t chunk = address & ~(uintptr_t(kChunkSize) - 1);
    void** table = reinterpret_cast<const ChunkHead*>(chunk)->clients;
    return table ? table + (address - chunk) / RecordPool<StoreItem>::kSlotSize : nullptr;
}

/// Sets an item's client pointer, making its chunk's table when it needs one. Throws std::bad_alloc.
inline void setClientPointer(StoreItem* item, void* pointer)
{
    if (void** slot = clientSlot(item)) {
        *slot = pointer;
        return;
    }
    if (!pointer)
        return;
    const auto address = reinterpret_cast<uintptr_t>(item);
    const uintptr_t chunk = address & ~(uintptr_t(kChunkSize) - 1);
    auto* head = reinterpret_cast<ChunkHead*>(chunk);
    head->clients = new void*[RecordPool<StoreItem>::kPerChunk]();
#ifdef CALBRIN_LEAK_CHECKER
    // held by its chunk, which is mapped memory the leak checker does not read; freed with the chunk
    __lsan_ignore_object(head->clients);
#endif
    head->clients[(address - chunk) / RecordPool<StoreItem>::kSlotSize] = pointer;
}

} // namespace calbrin
