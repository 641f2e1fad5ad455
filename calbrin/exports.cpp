// The exported CBX_ functions: each runs its operation inside one catch-all, so no C++ exception
// leaves the library; failures become result codes and, where the operation says so, the last error.
#include "calbrin/internal/codec.h"
#include "calbrin/internal/fileio.h"
#include "calbrin/internal/hashes.h"
#include "calbrin/internal/refs.h"
#include "calbrin/internal/streamed.h"
#include "calbrin/internal/text.h"
#include "calbrin/internal/tree.h"
#include "calbrin/internal/values.h"

#include <cstring>
#include <new>
#include <system_error>

using namespace calbrin;

namespace {

// Sorts a caught exception by rethrowing it, so both wrappers below share one mapping. A
// StoreError brings its own code, and file and system errors go through mapFileError. Whatever
// else was thrown, std::bad_alloc included, ends as kFileAccess.
int32_t codeOf(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const StoreError& x) {
        return x.code;
    } catch (const EFileError& x) {
        // A zero error number has nothing to map, so it becomes kFileAccess; otherwise a failure
        // could be turned into a code for error 0.
        return x.error() ? mapFileError(x.error()) : kFileAccess;
    } catch (const std::system_error& x) {
        return mapFileError(x.code().value());
    } catch (...) {
        return kFileAccess;
    }
}

// Runs f, records its result as the session's last error and returns it.
template <typename F> int32_t reported(StoreSession* s, F&& f)
{
    int32_t rc;
    try {
        rc = f();
    } catch (...) {
        rc = codeOf(std::current_exception());
    }
    // Set on success as well, so a call that ends in kOk clears the error left by an earlier one.
    s->setError(rc);
    return rc;
}

// Runs f; on an exception records its code and returns fallback.
template <typename T, typename F> T guarded(StoreSession* s, T fallback, F&& f)
{
    // A normal return leaves the last error alone; f has to call setError itself if success should
    // be visible. With a null session the failure shows only through the fallback value.
    try {
        return f();
    } catch (...) {
        if (s)
            s->setError(codeOf(std::current_exception()));
        return fallback;
    }
}

// Narrows the 32-bit ids of the exported signatures to the 16 bits the internal calls take. The
// upper half is dropped without a check, so a caller that must reject large ids has to test them
// first, as CBX_appendItems does with isTypeId.
uint16_t u16(uint32_t x)
{
    return static_cast<uint16_t>(x);
}

} // namespace

extern "C" {

// ---- Sessions ---------------------------------------------------------------------------------

CALBRIN_API StoreSession* CBX_newSession(void)
{
    try {
        return new StoreSession();
    } catch (...) {
        return nullptr;
    }
}

CALBRIN_API uint32_t CBX_addRefCount(StoreSession* session)
{
    // fetch_add returns the count from before the addition, so 1 is added to report the new one.
    return static_cast<uint32_t>(session->refCount.fetch_add(1) + 1);
}

// Drops one reference and returns how many remain. Releasing the last one deletes the session,
// after which the caller's pointer must not be used. A count that is already zero is left
// unchanged and gives kBadCount with UINT32_MAX.
CALBRIN_API uint32_t CBX_remRefCount(StoreSession* session)
{
    if (session->refCount.load() == 0) {
        session->setError(kBadCount);
        return UINT32_MAX;
    }
    int32_t before = session->refCount.fetch_sub(1);
    if (before == 1) {
        try {
            delete session;
        } catch (...) {
        }
    }
    // Works from the local copy, because the session may just have been deleted. With one
    // reference left, before is 1 and the result is 0.
    return static_cast<uint32_t>(before - 1);
}

CALBRIN_API int32_t CBX_lastError(StoreSession* session)
{
    return session->lastError.load(std::memory_order_relaxed);
}

// The text is kept in the session, so the returned pointer lasts until the next call of this
// function on the same session or the end of the session. Callers that need it longer must copy
// it.
CALBRIN_API const char* CBX_lastErrorString(StoreSession* session)
{
    try {
        session->lastErrorText = errorString(session);
    } catch (...) {
        return "";
    }
    return session->lastErrorText.c_str();
}

CALBRIN_API const char* CBX_version(void)
{
    try {
        return version();
    } catch (...) {
        return "";
    }
}

// Has no result and no session to record an error in, so a failure to set the folder goes
// unreported.
CALBRIN_API void CBX_setGlobalTempDir(const char16_t* folder)
{
    try {
        setGlobalTempDir(folder);
    } catch (...) {
    }
}

// Null stands both for an item without a slot and for a slot that holds a null pointer.
CALBRIN_API void* CBX_getClientPtr(StoreItem* item)
{
    void** slot = clientSlot(item);
    return slot ? *slot : nullptr;
}

// An exception is dropped here; a caller that must know whether the pointer was stored can read it
// back with CBX_getClientPtr.
CALBRIN_API void CBX_setClientPtr(StoreItem* item, void* pointer)
{
    try {
        setClientPointer(item, pointer);
    } catch (...) {
    }
}

// ---- Files ------------------------------------------------------------------------------------

CALBRIN_API int32_t CBX_open(StoreSession* session, const StoreOpenParams* params)
{
    // Null params are turned into kInvalidParameter inside the lambda, so that this failure is
    // recorded as the last error like the others.
    return reported(
        session, [&]() -> int32_t { return params ? openSession(session, *params) : kInvalidParameter; });
}

CALBRIN_API int32_t CBX_save(StoreSession* session, const StoreOpenParams* params)
{
    return reported(
        session, [&]() -> int32_t { return params ? saveSession(session, *params) : kInvalidParameter; });
}

// Returns 0 for null params and for a failure alike, and does not itself record an error in either
// case.
CALBRIN_API uint64_t CBX_saveSize(StoreSession* session, const StoreOpenParams* params)
{
    try {
        return params ? saveSize(session, *params) : 0;
    } catch (...) {
        return 0;
    }
}

CALBRIN_API uint32_t CBX_fileType(StoreSession* session)
{
    return session->fileType;
}

// ---- Streams ----------------------------------------------------------------------------------

CALBRIN_API StoreStreamHandle* CBX_createStream(StoreSession* session)
{
    // No session is handed to guarded, so an exception shows only as a null handle and is not
    // recorded here.
    return guarded<StoreStreamHandle*>(nullptr, nullptr, [&] { return createStream(session); });
}

// Reads through the stream's own file rather than the session's, while the result is still
// recorded in the session the stream belongs to.
CALBRIN_API int32_t CBX_readStream(
    StoreStreamHandle* stream, StoreValue* value, uint64_t offset, void* buffer, uint32_t count)
{
    StoreSession* s = stream->session;
    return reported(s, [&]() -> int32_t { return readPart(s, stream->file, value, offset, buffer, count); });
}

// Accepts null and returns null every time, so a caller can write handle =
// CBX_destroyStream(handle) and keep no dangling pointer.
CALBRIN_API StoreStreamHandle* CBX_destroyStream(StoreStreamHandle* stream)
{
    if (stream) {
        try {
            destroyStream(stream);
        } catch (...) {
        }
    }
    return nullptr;
}

// Same read as CBX_readStream, but through the session's file and with a 32-bit offset. The code
// is only returned: this wrapper does not store it as the last error. CBX_writeValue treats its
// result the same way.
CALBRIN_API int32_t CBX_readValue(
    StoreSession* session, StoreValue* value, uint32_t offset, void* buffer, uint32_t count)
{
    try {
        return readPart(session, session->file, value, offset, buffer, count);
    } catch (...) {
        return codeOf(std::current_exception());
    }
}

CALBRIN_API int32_t CBX_writeValue(
    StoreSession* session, StoreValue* value, uint32_t offset, const void* data, uint32_t count)
{
    try {
        return writePart(session, value, offset, data, count);
    } catch (...) {
        return codeOf(std::current_exception());
    }
}

CALBRIN_API bool CBX_isStreamed(StoreSession* session)
{
    return session->file.stream != nullptr;
}

CALBRIN_API int32_t CBX_moveToRam(StoreSession* session)
{
    return reported(session, [&]() -> int32_t { return moveToRam(session); });
}

CALBRIN_API int32_t CBX_moveItemToRam(StoreItem* item)
{
    // The session is looked up before the work starts, because reported needs it to record a
    // failure as well.
    StoreSession* s = sessionOf(item);
    return reported(s, [&]() -> int32_t {
        loadSubtree(s, item);
        return kOk;
    });
}

// ---- Block codec ------------------------------------------------------------------------------

CALBRIN_API uint32_t CBX_compress(const void* input, void* output, uint32_t length)
{
    // Null input is accepted only for length 0. The output is required even then.
    if (!output || (length && !input))
        return UINT32_MAX;
    return compressBlock(static_cast<const uint8_t*>(input), static_cast<uint8_t*>(output), length);
}

// Here length is the size of the compressed input. No output limit is passed on, so the caller
// must already know the decompressed size and provide that much room; CBX_decompressBounded takes
// a capacity instead.
CALBRIN_API uint32_t CBX_decompress(const void* input, void* output, uint32_t length)
{
    if (length && (!input || !output))
        return UINT32_MAX;
    return decompressBlock(
        static_cast<const uint8_t*>(input), length, static_cast<uint8_t*>(output), UINT64_MAX);
}

// The argument order differs from CBX_decompress: the input length comes before the output
// pointer. A null output is allowed when capacity is 0.
CALBRIN_API uint32_t CBX_decompressBounded(
    const void* input, uint32_t length, void* output, uint32_t capacity)
{
    if (length && !input)
        return UINT32_MAX;
    if (capacity && !output)
        return UINT32_MAX;
    return decompressBlock(
        static_cast<const uint8_t*>(input), length, static_cast<uint8_t*>(output), capacity);
}

// ---- Item tree --------------------------------------------------------------------------------

CALBRIN_API StoreItem* CBX_getRoot(StoreSession* session)
{
    return session->root;
}

// An index past the end gives the last item instead of null: with three items, index 9 is read as
// 2. Loops must therefore stop at CBX_getItemCount and not wait for null, which is returned only
// when the group is absent or empty.
CALBRIN_API StoreItem* CBX_getItem(StoreItem* item, uint32_t tid, uint32_t index)
{
    StoreChildGroup* g = findGroupHinted(item, u16(tid));
    if (!g || g->count == 0)
        return nullptr;
    return g->children()[index < g->count ? index : g->count - 1u];
}

CALBRIN_API uint32_t CBX_getItemCount(StoreItem* item, uint32_t tid)
{
    StoreChildGroup* g = findGroupHinted(item, u16(tid));
    return g ? g->count : 0;
}

CALBRIN_API StoreItem* CBX_getParent(StoreItem* item)
{
    return parentOf(item);
}

CALBRIN_API StoreSession* CBX_getItemSession(StoreItem* item)
{
    return sessionOf(item);
}

// A null item gives type 0 and index -1. The index pointer may be null when only the type is
// wanted.
CALBRIN_API uint32_t CBX_getTid(StoreItem* item, int32_t* index)
{
    if (!item) {
        if (index)
            *index = -1;
        return 0;
    }
    if (index)
        *index = indexOf(item);
    return tidOf(item);
}

CALBRIN_API int32_t CBX_changeTid(StoreItem* item, uint32_t tid)
{
    return reported(sessionOf(item), [&]() -> int32_t { return changeTid(item, tid); });
}

CALBRIN_API int32_t CBX_appendItems(StoreItem* item, uint32_t tid, uint32_t count)
{
    StoreSession* s = sessionOf(item);
    return reported(s, [&]() -> int32_t {
        // Tests the full 32-bit tid, before u16 could cut an invalid number down to a valid one.
        if (!isTypeId(tid))
            return kInvalidParameter;
        StoreChildGroup* g = findGroup(item, u16(tid));
        // A group holds at most 65535 items. The sum is made in 64 bits so that a huge count
        // cannot wrap: 65000 existing plus 600 new is 65600 and gives kBadCount before anything is
        // added.
        if (uint64_t(g ? g->count : 0) + count > 0xFFFF)
            return kBadCount;
        appendItems(item, u16(tid), count);
        return kOk;
    });
}

CALBRIN_API int32_t CBX_deleteItem(StoreItem* item)
{
    // Fetched up front, since the result is recorded after deleteChild has run and the item can no
    // longer be asked for its session.
    StoreSession* s = sessionOf(item);
    // An item without a parent is not deleted. The call returns kOk and only the last error,
    // kTypeNotFound, tells the caller so.
    if (!item->parent) {
        s->setError(kTypeNotFound);
        return kOk;
    }
    return reported(s, [&]() -> int32_t {
        // deleteChild addresses a child by type and position, so the item's place among its
        // siblings is looked up first; a negative index means it was not found there.
        int32_t i = indexOf(item);
        if (i < 0)
            return kTypeNotFound;
        return deleteChild(item->parent, item->tid, static_cast<uint32_t>(i));
    });
}

CALBRIN_API int32_t CBX_deleteItems(StoreItem* item, uint32_t tid)
{
    return reported(sessionOf(item), [&]() -> int32_t { return deleteType(item, u16(tid)); });
}

CALBRIN_API int32_t CBX_moveItem(StoreItem* item, uint32_t index)
{
    return reported(sessionOf(item), [&]() -> int32_t { return moveItem(item, index); });
}

CALBRIN_API StoreItem* CBX_copyItem(StoreItem* source, StoreItem* target)
{
    // Errors go to the target's session, which may differ from the source's. The other copy
    // functions follow the same rule.
    StoreSession* s = sessionOf(target);
    return guarded<StoreItem*>(s, nullptr, [&] {
        StoreItem* copy = copyItem(source, target);
        // guarded records only failures, so success has to be written here to clear an older
        // error.
        s->setError(kOk);
        return copy;
    });
}

CALBRIN_API int32_t CBX_copyContents(StoreItem* source, StoreItem* target)
{
    return reported(sessionOf(target), [&]() -> int32_t {
        copyContents(source, target);
        return kOk;
    });
}

CALBRIN_API uint32_t CBX_getTypeList(StoreItem* item, uint16_t* array, uint32_t capacity)
{
    uint32_t n = item->groupCount;
    // The needed count is returned even when nothing is written, so a first call with a null array
    // gives the size for the second. That first call leaves kBufferTooSmall as the last error,
    // even for an item without groups.
    if (!array || capacity < n) {
        sessionOf(item)->setError(kBufferTooSmall);
        return n;
    }
    for (uint32_t i = 0; i < n; ++i)
        array[i] = item->groups[i].tid;
    sessionOf(item)->setError(kOk);
    return n;
}

// ---- Values -----------------------------------------------------------------------------------

CALBRIN_API int32_t CBX_vidType(uint32_t vid)
{
    return vidClass(vid);
}

// Size of a value as stored, given its payload length. Text adds its length prefix, so 10 bytes
// take 11 as kText and 12 as kLongText. Raw data has no prefix, and the remaining classes ignore
// length and use their fixed size.
CALBRIN_API uint32_t CBX_vidSize(uint32_t vid, uint32_t length)
{
    VidClass c = vidClass(vid);
    switch (c) {
    case kText:
        return length + 1;
    case kLongText:
        return length + 2;
    case kRawData:
        return length;
    default:
        return fixedSize(c);
    }
}

CALBRIN_API bool CBX_isVariableSize(uint32_t vid)
{
    return vidClass(vid) == kText;
}

CALBRIN_API bool CBX_isLongVariableSize(uint32_t vid)
{
    return vidClass(vid) == kLongText;
}

CALBRIN_API StoreValue* CBX_valueHandle(StoreItem* item, uint32_t vid)
{
    StoreSession* s = sessionOf(item);
    // Checks with a view first, so that a missing value is reported without asking for the item's
    // value records.
    if (!viewValue(item, u16(vid))) {
        s->setError(kValueNotFound);
        return nullptr;
    }
    return guarded<StoreValue*>(s, nullptr, [&] {
        StoreValue* v = findValue(item, u16(vid)); // a handle needs the item's value records
        s->setError(kOk);
        return v;
    });
}

CALBRIN_API uint32_t CBX_getValueList(StoreItem* item, uint16_t* array, uint32_t capacity)
{
    uint32_t n = item->valueCount;
    // As in CBX_getTypeList, a null or short array still gets the needed count back. The copies
    // below rely on this check and do not test the capacity again.
    if (!array || capacity < n) {
        sessionOf(item)->setError(kBufferTooSmall);
        return n;
    }
    StoreSession* s = sessionOf(item);
    if (item->packed) {
        // Items are mostly read in file order: the bytes of the next ones are asked for early.
        __builtin_prefetch(item->values.packed + 256);
        __builtin_prefetch(item->values.packed + 320);
        // Items of one type mostly list the same values as the last one.
        ValueShape& shape = s->listShapes[item->tid % ValueShape::kSlots];
        // A slot is shared by all types with the same remainder modulo kSlots, so the type is
        // compared too. Count and type alone do not prove that the ids agree; match compares the
        // shape with this item's packed bytes before the remembered ids are used.
        if (shape.count == n && shape.tid == item->tid && shape.match(item->values.packed)) {
            std::memcpy(array, shape.ids, n * sizeof(uint16_t));
        } else {
            // On a miss the ids are read from the packed bytes, and the shape is then rebuilt from
            // them for the next item of this type. The caller's array is complete by now, whether
            // or not the shape can be built.
            PackedCursor(item).listIds(array);
            shape.reset(item->tid);
            for (uint32_t i = 0; i < n; ++i)
                if (!shape.add(array[i], kLengthTable.code[array[i]])) {
                    // Marks a partly built shape as unusable: this branch is reached only when n
                    // is at least 1, and a count of 0 cannot equal the count of such an item.
                    shape.count = 0;
                    break;
                }
        }
        // The values are usually read next, in this order.
        s->packedHintItem = item;
        // Puts the session's cursor on the first value, where the short path of CBX_getValue
        // looks. Item and cursor must be set together, since that path trusts the cursor once the
        // item matches.
        s->packedHint = PackedCursor(item);
    } else {
        // The loop follows the links and not n, so valueCount must equal the length of the list;
        // otherwise the array would be overrun or left partly filled.
        uint32_t i = 0;
        for (StoreValue* v = item->values.first; v; v = v->next)
            array[i++] = v->vid;
    }
    s->setError(kOk);
    return n;
}

CALBRIN_API uint32_t CBX_getValueSize(StoreItem* item, uint32_t vid)
{
    StoreSession* s = sessionOf(item);
    return guarded<uint32_t>(s, 0, [&] {
        int32_t code;
        uint32_t n = payloadSize(item, u16(vid), code);
        // The code is recorded on success too, which lets a caller tell an empty value, size 0
        // with kOk, from a failed lookup.
        s->setError(code);
        return n;
    });
}

namespace {

// Copies a payload held in memory: CBX_getValue once the value is found.
uint32_t deliver(StoreSession* s, const uint8_t* payload, uint32_t n, void* buffer, uint32_t capacity)
{
    // Returns the full size without copying when the buffer is missing or short, so the caller can
    // allocate and ask again. A null buffer is fine for an empty payload.
    if (capacity < n || (n && !buffer)) {
        s->setError(kBufferTooSmall);
        return n;
    }
    // Skipped for an empty payload because memcpy must not be given a null pointer, even for zero
    // bytes.
    if (n)
        std::memcpy(buffer, payload, n);
    s->setError(kOk);
    return n;
}

// CBX_getValue for values that are not simply in memory: raw data, bytes in a file or elsewhere.
uint32_t getValueSlow(StoreItem* item, uint32_t vid, void* buffer, uint32_t capacity)
{
    StoreSession* s = sessionOf(item);
    return guarded<uint32_t>(s, 0, [&]() -> uint32_t {
        int32_t code;
        // The size is settled before any bytes are read, so a missing value or a short buffer ends
        // the call without touching the file.
        uint32_t n = payloadSize(item, u16(vid), code);
        if (code != kOk) {
            s->setError(code);
            return 0;
        }
        if (capacity < n || (n && !buffer)) {
            s->setError(kBufferTooSmall);
            return n;
        }
        // Reading starts behind the length prefix, so the caller gets the payload alone, as from
        // the in-memory paths.
        readView(s, viewValue(item, u16(vid)), prefixSize(vidClass(vid)), buffer, n);
        s->setError(kOk);
        return n;
    });
}

// CBX_getValue apart from its most common case.
[[gnu::noinline]] uint32_t getValueOther(StoreItem* item, uint32_t vid, void* buffer, uint32_t capacity)
{
    StoreSession* s = sessionOf(item);
    // Raw data is sent off first for packed and unpacked items alike, because its bytes need not
    // be in memory.
    if (vid == kVidData)
        return getValueSlow(item, vid, buffer, capacity);
    if (item->packed) {
        // Search from the item's first value; the cursor then stays just after the value found.
        PackedCursor& c = s->packedHint;
        c = PackedCursor(item);
        // c refers to the session's own hint, so the item has to change along with it. A cursor
        // paired with the previous item would make CBX_getValue read the wrong item's bytes.
        s->packedHintItem = item;
        // Walks value by value, as packed values have no index. After a size query with a null
        // buffer the cursor is already past that value, so the read that follows comes through
        // here and searches from the start again.
        while (c.ready() && c.vid() != vid)
            c.step(c.length());
        if (!c.ready()) {
            s->setError(kValueNotFound);
            return 0;
        }
        const uint8_t* payload;
        uint32_t n;
        if (c.peekIf(vid, payload, n)) {
            c.passPeeked(payload, n);
        } else {
            // VID_DATA_SIZE: stepping over it lets the cursor take the raw data's size from it.
            payload = c.bytes();
            // Pointer and length are both taken before step, which moves the cursor on to the next
            // value.
            n = c.length();
            c.step(n);
        }
        return deliver(s, payload, n, buffer, capacity);
    }
    // Unpacked items use a different hint: the record read last. If the caller reads in list
    // order, the wanted value is the one after it, and no walk is needed.
    StoreValue* hint = s->readHint.load(std::memory_order_relaxed);
    // The item has to match as well, because the same vid occurs in many items and the record
    // after the hint would belong to another one.
    bool sameItem = hint && s->readHintItem.load(std::memory_order_relaxed) == item;
    StoreValue* v = sameItem && hint->next && hint->next->vid == vid ? hint->next : nullptr;
    // Any other order, including reading the same value twice in a row, falls back to a walk from
    // the first record.
    if (!v)
        for (v = item->values.first; v && v->vid != vid; v = v->next) { }
    // A failed search stores null, which simply makes the next read walk the list.
    s->readHint.store(v, std::memory_order_relaxed);
    s->readHintItem.store(item, std::memory_order_relaxed);
    if (v && v->inMemory()) {
        uint32_t prefix = prefixSize(vidClass(vid));
        // Leaves out the length prefix. With a prefix of 2 and 12 stored bytes, the payload is the
        // 10 bytes from offset 2. If fewer bytes than the prefix are stored, min keeps the pointer
        // inside the data and the size becomes 0.
        return deliver(s, v->data() + std::min(prefix, v->size), v->size > prefix ? v->size - prefix : 0,
            buffer, capacity);
    }
    // Reached for records whose bytes are not in memory and for missing values, where the slow
    // path sets the error code.
    return getValueSlow(item, vid, buffer, capacity);
}

} // namespace

CALBRIN_API uint32_t CBX_getValue(StoreItem* item, uint32_t vid, void* buffer, uint32_t capacity)
{
    // Most reads take the values of a packed item in list order, each small: the cursor left after the
    // last value read is right at it.
    StoreSession* s = sessionOf(item);
    const uint8_t* payload;
    uint32_t n;
    // Any condition that fails, such as a null or short buffer or a payload over 16 bytes, hands
    // the read to getValueOther, which searches anew and sets the error. The item is tested first
    // because the cursor means nothing for another one.
    if (s->packedHintItem == item && s->packedHint.peekIf(vid, payload, n) && n <= 16 && n <= capacity
        && buffer) {
        auto* d = static_cast<uint8_t*>(buffer);
        // Two fixed-size copies that may overlap cover 8 to 16 bytes without a loop. For n = 11
        // the first writes bytes 0 to 7 and the second bytes 3 to 10, so neither leaves the
        // payload or the buffer.
        if (n >= 8) {
            std::memcpy(d, payload, 8);
            std::memcpy(d + n - 8, payload + n - 8, 8);
        } else if (n >= 4) {
            // The same trick for 4 to 7 bytes: for n = 6 the copies cover bytes 0 to 3 and 2 to 5.
            std::memcpy(d, payload, 4);
            std::memcpy(d + n - 4, payload + n - 4, 4);
        } else {
            for (uint32_t i = 0; i < n; ++i)
                d[i] = payload[i];
        }
        // The cursor moves only after a successful copy, so that the next value in the list is
        // found here at once.
        s->packedHint.passPeeked(payload, n);
        s->setError(kOk);
        return n;
    }
    return getValueOther(item, vid, buffer, capacity);
}

// Gives direct access to the stored bytes without a copy; for text these begin with the length
// prefix. Null has three causes, which the last error separates: kValueNotFound for a missing
// value, kOk for an external one and kStreamed for one not in memory.
CALBRIN_API const void* CBX_getValuePtr(StoreItem* item, uint32_t vid)
{
    StoreSession* s = sessionOf(item);
    ValueView v = viewValue(item, u16(vid));
    if (!v) {
        s->setError(kValueNotFound);
        return nullptr;
    }
    // Tested before inMemory so that external data is answered with kOk and not taken for a
    // streamed value. Only values with a record can be external here, hence the null check.
    if (v.record && v.record->external()) {
        s->setError(kOk);
        return nullptr;
    }
    if (!v.inMemory()) {
        s->setError(kStreamed);
        return nullptr;
    }
    s->setError(kOk);
    return v.bytes;
}

CALBRIN_API int32_t CBX_setValue(StoreItem* item, uint32_t vid, const void* data, uint32_t length)
{
    return reported(sessionOf(item), [&]() -> int32_t {
        if (vid == kVidDataSize && data) {
            // The size of an existing raw data block changes only with the block.
            ValueView block = viewValue(item, kVidData);
            uint32_t n;
            std::memcpy(&n, data, 4);
            // Writing the size the block already has is allowed: with a block of 100 bytes, 100
            // goes on to setValue and 120 is refused. Without this check the size value and the
            // block could disagree.
            if (block && n != block.size)
                return kInvalidParameter;
        }
        return setValue(item, u16(vid), data, length);
    });
}

CALBRIN_API int32_t CBX_setUtf8(StoreItem* item, uint32_t vid, const char* text)
{
    return reported(sessionOf(item), [&]() -> int32_t {
        // The size value is a number that belongs to the raw data, so it cannot be set from text.
        if (vid == kVidDataSize)
            return kInvalidParameter;
        return setUtf8(item, u16(vid), text);
    });
}

CALBRIN_API int32_t CBX_setUtf16(StoreItem* item, uint32_t vid, const char16_t* text)
{
    return reported(sessionOf(item), [&]() -> int32_t {
        if (vid == kVidDataSize)
            return kInvalidParameter;
        std::string utf8;
        // Null text and text that cannot be converted are both stored as an empty string; clearing
        // drops whatever a failed conversion left behind.
        if (!text || !utf16ToUtf8(text, length16(text), utf8))
            utf8.clear();
        return setUtf8(item, u16(vid), utf8.c_str());
    });
}

namespace {

// A text value in memory that reads the same in the asked form: its bytes up to the first zero, when
// they are plain ASCII or, for UTF-8, stored as UTF-8. False when it needs the full conversion.
bool plainText(StoreItem* item, uint16_t vid, bool utf8Out, const char*& text, size_t& length)
{
    const VidClass c = vidClass(vid);
    if (c != kText && c != kLongText)
        return false;
    const ValueView v = viewValue(item, vid);
    const uint32_t prefix = prefixSize(c);
    // Declines values whose bytes are not in memory and those with nothing behind the prefix.
    // False is not an error here: the callers then go through readPayload, which returns the code.
    if (!v || !v.bytes || v.size <= prefix || v.size - prefix > UINT32_MAX)
        return false;
    const uint8_t* p = v.bytes + prefix;
    const size_t n = v.size - prefix;
    const void* z = std::memchr(p, 0, n);
    // Without a zero byte the whole payload is the text.
    const size_t zero = z ? static_cast<size_t>(static_cast<const uint8_t*>(z) - p) : n;
    // A zero byte followed by 3 marks text stored as UTF-8, the form CBX_makeValueHashUtf8 builds.
    // For the payload 5A C3 A9 00 03, zero is 3 and p[4] is 3, so a UTF-8 caller gets the three
    // bytes unchanged.
    const bool storedUtf8 = zero + 1 < n && p[zero + 1] == 3;
    // In the remaining cases a byte of 0x80 or more needs a conversion. That includes UTF-8 text
    // asked for as UTF-16, since copyText widens byte by byte.
    if (!(utf8Out && storedUtf8))
        for (size_t i = 0; i < zero; ++i)
            if (p[i] >= 0x80)
                return false;
    // Points into the value's own memory, so the caller has to copy the text before the item
    // changes.
    text = reinterpret_cast<const char*>(p);
    length = zero;
    return true;
}

// Copies length characters of text and a terminator into the caller's buffer; a missing or short
// buffer gets the error and the count it needs instead.
extern "C++" template <typename Char, typename From>
uint32_t copyText(StoreSession* s, Char* buffer, uint32_t capacity, const From* text, size_t length)
{
    // Counts characters of the output type and includes the terminator: "abc" needs 4, whether as
    // bytes or as 16-bit units.
    const auto count = static_cast<uint32_t>(length + 1);
    if (!buffer || capacity < count) {
        s->setError(kBufferTooSmall);
        return count;
    }
    s->setError(kOk);
    // Equal character sizes are copied as a block. The widening loop goes through unsigned char so
    // that no byte is sign-extended, and it is correct only for the ASCII that plainText lets
    // through.
    if constexpr (sizeof(Char) == sizeof(From))
        std::memcpy(buffer, text, length * sizeof(Char));
    else
        for (size_t i = 0; i < length; ++i)
            buffer[i] = static_cast<unsigned char>(text[i]);
    buffer[length] = Char(0);
    return count;
}

} // namespace

CALBRIN_API uint32_t CBX_getUtf8(StoreItem* item, uint32_t vid, char* buffer, uint32_t capacity)
{
    StoreSession* s = sessionOf(item);
    return guarded<uint32_t>(s, 0, [&]() -> uint32_t {
        const char* plain;
        size_t length;
        if (plainText(item, u16(vid), true, plain, length))
            return copyText(s, buffer, capacity, plain, length);
        // Borrows a buffer of the session to avoid an allocation for each read. CBX_getUtf16 uses
        // the same one, so its contents must not be relied on after the call.
        std::vector<uint8_t>& payload = s->scratch[0];
        int32_t code = readPayload(item, u16(vid), payload);
        s->setError(code);
        // An empty payload returns 0 with kOk and leaves the buffer untouched, without even a
        // terminator. Callers must check for 0 before they use the buffer as a string.
        if (code != kOk || payload.empty())
            return 0;
        const std::string text = payloadToUtf8(payload);
        return copyText(s, buffer, capacity, text.data(), text.size());
    });
}

CALBRIN_API uint32_t CBX_getUtf16(StoreItem* item, uint32_t vid, char16_t* buffer, uint32_t capacity)
{
    StoreSession* s = sessionOf(item);
    return guarded<uint32_t>(s, 0, [&]() -> uint32_t {
        const char* plain;
        size_t length;
        // Passing false limits the short path to pure ASCII, where each byte becomes one UTF-16
        // unit.
        if (plainText(item, u16(vid), false, plain, length))
            return copyText(s, buffer, capacity, plain, length);
        std::vector<uint8_t>& payload = s->scratch[0];
        int32_t code = readPayload(item, u16(vid), payload);
        s->setError(code);
        if (code != kOk || payload.empty())
            return 0;
        const std::u16string text = payloadToUtf16(payload);
        return copyText(s, buffer, capacity, text.data(), text.size());
    });
}

CALBRIN_API int32_t CBX_deleteValue(StoreItem* item, uint32_t vid)
{
    return reported(sessionOf(item), [&]() -> int32_t {
        // While the raw data block exists its size value has to stay, because the two describe one
        // thing. Once the block is gone, the size can be deleted.
        if (vid == kVidDataSize && viewValue(item, kVidData))
            return kInvalidParameter;
        return deleteValue(item, u16(vid));
    });
}

CALBRIN_API int32_t CBX_insertData(StoreItem* item, const StoreDataDescriptor* descriptor, uint64_t offset)
{
    return reported(sessionOf(item),
        [&]() -> int32_t { return descriptor ? insertData(item, *descriptor, offset) : kNoReference; });
}

CALBRIN_API int32_t CBX_allocData(StoreItem* item, uint32_t size)
{
    return reported(sessionOf(item), [&]() -> int32_t { return allocData(item, size); });
}

CALBRIN_API int32_t CBX_copyValue(uint32_t vid, StoreItem* source, StoreItem* target)
{
    return reported(sessionOf(target), [&]() -> int32_t { return copyValue(u16(vid), source, target); });
}

CALBRIN_API int32_t CBX_copyValues(StoreItem* source, StoreItem* target)
{
    return reported(sessionOf(target), [&]() -> int32_t { return copyValues(source, target); });
}

CALBRIN_API bool CBX_isValueEqual(uint32_t vid, StoreItem* a, StoreItem* b)
{
    try {
        ValueView va = viewValue(a, u16(vid));
        ValueView vb = viewValue(b, u16(vid));
        // Both values must exist: two items that both lack the value are not equal here. The same
        // false is returned when reading fails.
        return va && vb && valuesEqual(sessionOf(a), va, sessionOf(b), vb);
    } catch (...) {
        return false;
    }
}

CALBRIN_API bool CBX_areValuesEqual(StoreItem* a, StoreItem* b)
{
    try {
        // Needed because the loop below only walks the values of a. If a holds values 1 and 2 and
        // b holds 1, 2 and 3, each value of a could match and the extra one would go unnoticed.
        if (a->valueCount != b->valueCount)
            return false;
        bool equal = true;
        forEachValue(a, [&](const ValueView& va) {
            // The walk has no early exit, so after the first difference the flag skips the
            // remaining comparisons, which may have to read bytes from a file.
            if (equal) {
                ValueView vb = viewValue(b, va.vid);
                equal = vb && valuesEqual(sessionOf(a), va, sessionOf(b), vb);
            }
        });
        return equal;
    } catch (...) {
        return false;
    }
}

// ---- Find, references and bookmarks -------------------------------------------------------------

namespace {
// Shared by the find functions with raw and UTF-8 keys: mode 0 passes the key as raw data and mode
// 1 as UTF-8 text, while deep separates the plain from the shallow versions. An exception gives
// null and is recorded in the item's session.
StoreItem* findGuarded(StoreItem* item, uint32_t tid, uint32_t vid, const void* key, bool deep, int mode)
{
    return guarded<StoreItem*>(
        sessionOf(item), nullptr, [&] { return find(item, tid, vid, key, deep, mode); });
}

StoreItem* findUtf16Guarded(StoreItem* item, uint32_t tid, uint32_t vid, const char16_t* key, bool deep)
{
    return guarded<StoreItem*>(sessionOf(item), nullptr, [&]() -> StoreItem* {
        std::string utf8;
        // A null key stays null on its way to find, whereas a key that cannot be converted becomes
        // an empty string. The two are kept apart on purpose of the call below, which tests key
        // again.
        if (key && !utf16ToUtf8(key, length16(key), utf8))
            utf8.clear();
        return find(item, tid, vid, key ? utf8.c_str() : nullptr, deep, 1);
    });
}
} // namespace

CALBRIN_API StoreItem* CBX_find(StoreItem* item, uint32_t tid, uint32_t vid, const void* key)
{
    return findGuarded(item, tid, vid, key, true, 0);
}

CALBRIN_API StoreItem* CBX_findUtf8(StoreItem* item, uint32_t tid, uint32_t vid, const char* key)
{
    return findGuarded(item, tid, vid, key, true, 1);
}

CALBRIN_API StoreItem* CBX_findUtf16(StoreItem* item, uint32_t tid, uint32_t vid, const char16_t* key)
{
    return findUtf16Guarded(item, tid, vid, key, true);
}

CALBRIN_API StoreItem* CBX_findShallow(StoreItem* item, uint32_t tid, uint32_t vid, const void* key)
{
    return findGuarded(item, tid, vid, key, false, 0);
}

CALBRIN_API StoreItem* CBX_findShallowUtf8(StoreItem* item, uint32_t tid, uint32_t vid, const char* key)
{
    return findGuarded(item, tid, vid, key, false, 1);
}

CALBRIN_API StoreItem* CBX_findShallowUtf16(StoreItem* item, uint32_t tid, uint32_t vid, const char16_t* key)
{
    return findUtf16Guarded(item, tid, vid, key, false);
}

CALBRIN_API bool CBX_isQuickFind(uint32_t tid)
{
    return isQuickFind(tid);
}

CALBRIN_API StoreItem* CBX_createReference(StoreItem* item, uint32_t number, uint32_t vid, StoreItem* target)
{
    return guarded<StoreItem*>(
        sessionOf(item), nullptr, [&] { return createReference(item, u16(number), u16(vid), target); });
}

CALBRIN_API int32_t CBX_removeReference(StoreItem* item, uint32_t number)
{
    return reported(sessionOf(item), [&]() -> int32_t { return removeReference(item, u16(number)); });
}

CALBRIN_API StoreItem* CBX_getReference(StoreItem* item, uint32_t number)
{
    return guarded<StoreItem*>(sessionOf(item), nullptr, [&] { return resolveReference(item, u16(number)); });
}

CALBRIN_API uint32_t CBX_getReferenceVid(StoreItem* item, uint32_t number)
{
    StoreSession* s = sessionOf(item);
    StoreItem* r = findRefItem(item, u16(number));
    if (!r) {
        s->setError(kNoReference);
        return 0;
    }
    // A key of 0 means that the reference item names no value, which is reported as
    // kValueNotFound; a missing reference item gives kNoReference instead.
    uint16_t key = referenceKeyVid(r);
    s->setError(key ? kOk : kValueNotFound);
    return key;
}

CALBRIN_API int32_t CBX_getRefdValue(
    StoreItem* item, uint32_t vid, StoreItem** array, uint32_t capacity, int32_t* count)
{
    uint32_t n = 0;
    int32_t rc = reported(sessionOf(item),
        [&]() -> int32_t { return holders(item, u16(vid), 0, nullptr, array, capacity, n); });
    // The count is written whatever the result, so a caller must look at the return code before
    // relying on it.
    if (count)
        *count = static_cast<int32_t>(n);
    return rc;
}

CALBRIN_API int32_t CBX_checkRefdValue(StoreItem* item, uint32_t vid, uint16_t* count, const char* text)
{
    uint32_t n = 0;
    if (count)
        *count = 0;
    // Passes no array and a capacity of 0, so holders only counts. Mode 1 selects how text is
    // compared; CBX_checkRefdValueUtf8 differs only in passing mode 2.
    int32_t rc = reported(
        sessionOf(item), [&]() -> int32_t { return holders(item, u16(vid), 1, text, nullptr, 0, n); });
    if (count)
        *count = static_cast<uint16_t>(n > 0xFFFF ? 0xFFFF : n);
    return rc;
}

CALBRIN_API int32_t CBX_checkRefdValueUtf8(StoreItem* item, uint32_t vid, uint16_t* count, const char* text)
{
    uint32_t n = 0;
    if (count)
        *count = 0;
    int32_t rc = reported(
        sessionOf(item), [&]() -> int32_t { return holders(item, u16(vid), 2, text, nullptr, 0, n); });
    if (count)
        *count = static_cast<uint16_t>(n > 0xFFFF ? 0xFFFF : n);
    return rc;
}

CALBRIN_API void CBX_enableReferenceMap(StoreSession* session, uint32_t option)
{
    try {
        enableReferenceMap(session, option);
    } catch (...) {
    }
}

CALBRIN_API int32_t CBX_checkIntegrity(StoreSession* session, int32_t* count)
{
    int32_t n = 0;
    int32_t rc = reported(session, [&]() -> int32_t { return checkIntegrity(session, n); });
    // Written after a failure too, with whatever n held when the check ended.
    if (count)
        *count = n;
    return rc;
}

CALBRIN_API int32_t CBX_createBookmark(StoreItem* item)
{
    StoreSession* s = sessionOf(item);
    try {
        // Counts up before use and is not lowered when a bookmark is removed, so a removed number
        // is not handed out again by the next call. The result 0 is left for failure.
        int32_t number = ++s->bookmarkCounter;
        s->bookmarks[number] = item;
        return number;
    } catch (...) {
        return 0;
    }
}

// An unknown number gives null and leaves the last error as it was, unlike CBX_removeBookmark,
// which records kNoBookmark.
CALBRIN_API StoreItem* CBX_getBookmark(StoreSession* session, int32_t number)
{
    auto it = session->bookmarks.find(number);
    return it == session->bookmarks.end() ? nullptr : it->second;
}

CALBRIN_API int32_t CBX_removeBookmark(StoreSession* session, int32_t number)
{
    int32_t rc = session->bookmarks.erase(number) ? kOk : kNoBookmark;
    session->setError(rc);
    return rc;
}

// ---- Hashes -----------------------------------------------------------------------------------

namespace {
// Stored form of a text for hashing: length prefix, then the bytes.
uint64_t hashText(uint32_t vid, const uint8_t* data, uint64_t n)
{
    std::vector<uint8_t> buf;
    VidClass c = vidClass(vid);
    uint32_t prefix = prefixSize(c);
    // Called only for the two text classes, so there is at least one prefix byte and buf[0]
    // exists.
    buf.resize(prefix + n);
    // The length is written low byte first: 300 bytes of long text begin with 2C 01. n must fit
    // the prefix, which the callers ensure.
    buf[0] = static_cast<uint8_t>(n);
    if (prefix == 2)
        buf[1] = static_cast<uint8_t>(n >> 8);
    if (n)
        std::memcpy(buf.data() + prefix, data, n);
    return hashStored(buf.data(), buf.size());
}
} // namespace

CALBRIN_API uint64_t CBX_makeValueHash(uint32_t vid, const void* data, uint32_t length)
{
    try {
        VidClass c = vidClass(vid);
        auto* p = static_cast<const uint8_t*>(data);
        if (!p && length)
            return 0;
        // The remainder keeps the length within the one-byte prefix, so 300 bytes are hashed as
        // their first 44. Long text wraps at 65536 in the same way.
        if (c == kText)
            return hashText(vid, p, length % 256);
        if (c == kLongText)
            return hashText(vid, p, length % 65536);
        return hashStored(p, p ? length : 0);
    } catch (...) {
        return 0;
    }
}

CALBRIN_API uint64_t CBX_makeValueHashUtf8(uint32_t vid, const char* text)
{
    try {
        VidClass c = vidClass(vid);
        if (c != kText && c != kLongText)
            return 0;
        size_t m = text ? std::strlen(text) : 0;
        // Leaves room for the two closing bytes: 253 + 2 is 255 and 65533 + 2 is 65535, the
        // largest lengths the two prefixes can hold.
        m = std::min<size_t>(m, c == kText ? 253 : 65533);
        std::vector<uint8_t> payload(m + 2);
        if (m)
            std::memcpy(payload.data(), text, m);
        // Adds the ending of text stored as UTF-8, so "abc" is hashed as 61 62 63 00 03 behind its
        // length, 5. Without these bytes the hash would not match that stored form.
        payload[m] = 0;
        payload[m + 1] = 3;
        return hashText(vid, payload.data(), payload.size());
    } catch (...) {
        return 0;
    }
}

CALBRIN_API uint64_t CBX_makeValueHashUtf16(StoreSession* session, uint32_t vid, const char16_t* text)
{
    (void)session;
    try {
        std::string utf8;
        // Null or unconvertible text is hashed as an empty string, not refused.
        if (!text || !utf16ToUtf8(text, length16(text), utf8))
            utf8.clear();
        return CBX_makeValueHashUtf8(vid, utf8.c_str());
    } catch (...) {
        return 0;
    }
}

CALBRIN_API uint64_t CBX_getValueHash(StoreItem* item, uint32_t vid)
{
    // Without a session in guarded, a failure returns 0 and records nothing. A missing value gives
    // 0 as well, so the two look the same to the caller.
    return guarded<uint64_t>(nullptr, 0, [&]() -> uint64_t {
        ValueView v = viewValue(item, u16(vid));
        return v ? valueHash(sessionOf(item), v) : 0;
    });
}

CALBRIN_API void CBX_invalidateValueHash(StoreItem* item, uint32_t vid)
{
    ValueView v = viewValue(item, u16(vid));
    // Only a value with a record has a hash to forget; a missing value or one without a record is
    // passed over.
    if (v.record)
        forgetValueHash(sessionOf(item), v.record);
}

CALBRIN_API uint64_t CBX_getValuesHash(StoreItem* item)
{
    return guarded<uint64_t>(nullptr, 0, [&] {
        // settleHashes comes before the hash is taken, as in the tree, type and root functions
        // below; keep this order in any function added beside them.
        settleHashes(sessionOf(item));
        return valuesHash(item);
    });
}

CALBRIN_API uint64_t CBX_getTreeHash(StoreItem* item)
{
    return guarded<uint64_t>(nullptr, 0, [&] {
        settleHashes(sessionOf(item));
        return treeHash(item);
    });
}

CALBRIN_API uint64_t CBX_getTreeHashForTid(StoreItem* item, uint32_t tid)
{
    return guarded<uint64_t>(nullptr, 0, [&]() -> uint64_t {
        settleHashes(sessionOf(item));
        StoreChildGroup* g = findGroup(item, u16(tid));
        // A type without a group gives 0, the same result as a failure.
        return g ? groupHash(item, *g) : 0;
    });
}

CALBRIN_API uint64_t CBX_getRootHash(StoreSession* session)
{
    return guarded<uint64_t>(nullptr, 0, [&] {
        settleHashes(session);
        // Equals CBX_getTreeHash called on the root item.
        return treeHash(session->root);
    });
}

} // extern "C"
