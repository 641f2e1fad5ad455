// Stream handles and partial reads and writes of values that may still be in the attached file.
#include "calbrin/internal/streamed.h"

#include "calbrin/internal/hashes.h"
#include "calbrin/internal/refs.h"
#include "calbrin/internal/values.h"

#include <algorithm>
#include <cstring>

namespace calbrin {

// Opens extra handles on a session's attached file, and reads or overwrites parts of a value
// wherever its bytes lie. A handle has its own clone of the stream and is listed in the session,
// whose destructor deletes those left over. readPart is told which file to read from, while
// writePart uses the session's file and brings the value into memory before changing it.
StoreStreamHandle* createStream(StoreSession* s)
{
    if (!s->file.stream)
        return nullptr;
    try {
        auto h = std::make_unique<StoreStreamHandle>();
        h->session = s;
        h->file.stream = s->file.stream->clone();
        h->file.path = s->file.path;
        h->file.cipher = s->file.cipher;
        // If push_back throws, the unique_ptr still owns the handle and frees it. Ownership is
        // given up only once the session lists the handle.
        s->streams.push_back(h.get());
        return h.release();
    } catch (...) {
        return nullptr;
    }
}

void destroyStream(StoreStreamHandle* h)
{
    StoreSession* s = h->session;
    auto it = std::find(s->streams.begin(), s->streams.end(), h);
    if (it == s->streams.end())
        return;
    s->streams.erase(it);
    delete h;
}

int32_t readPart(StoreSession* s, StoreFile& file, StoreValue* v, uint64_t offset, void* out, uint32_t count)
{
    uint64_t size = storedSizeOnFile(v);
    // Subtracting avoids a sum that could wrap. With size 10 and offset 8, a count of 2 passes and
    // 3 is refused; offset 10 passes only with count 0.
    if (offset > size || count > size - offset)
        return kBadCount;
    if (count == 0)
        return kOk;
    try {
        if (v->inFile())
            file.readAt(v->bytes.offset + offset, out, count);
        else
            readStored(s, v, offset, out, count);
    } catch (const EFileError&) {
        return kFileAccess;
    }
    return kOk;
}

int32_t writePart(StoreSession* s, StoreValue* v, uint32_t offset, const void* data, uint32_t count)
{
    uint64_t size = storedSizeOnFile(v);
    if (uint64_t(offset) + count > size)
        return kBufferTooSmall;
    if (v->external())
        return kInvalidParameter;
    // The size of a raw data block and the length prefix of a text are changed only as a whole.
    if (v->vid == kVidDataSize && count)
        return kInvalidParameter;
    uint32_t prefix = prefixSize(vidClass(v->vid));
    if (offset < prefix && count) {
        uint8_t current[2] = {};
        readStored(s, v, 0, current, prefix);
        // Bytes that fall on the prefix must repeat what is there. With a two-byte prefix, offset
        // 1 and count 3, data[0] is compared with current[1] and the other two are not checked.
        for (uint32_t i = offset; i < prefix && i < offset + count; ++i)
            if (static_cast<const uint8_t*>(data)[i - offset] != current[i])
                return kInvalidParameter;
    }
    // The value does not know its item: references and item hashes are rechecked as a whole.
    if (s->referenceMap)
        mapInvalidateAll(s);
    if (v->inFile()) {
        uint64_t at = v->bytes.offset;
        // Load only the bytes that survive the write.
        Block b { nullptr, 0, kInline };
        if (size > 8)
            b = s->store->arena.allocate(size);
        uint8_t* p = size > 8 ? b.ptr : nullptr;
        uint8_t small[8];
        if (!p)
            p = small;
        try {
            if (offset > 0)
                s->file.readAt(at, p, offset);
            // With size 10, offset 4 and count 3, the two reads fetch bytes 0 to 3 and 7 to 9. The
            // value itself is untouched until both succeed, so a failed read leaves it in the
            // file.
            if (offset + count < size)
                s->file.readAt(at + offset + count, p + offset + count, size - offset - count);
        } catch (const EFileError&) {
            if (size > 8)
                s->store->arena.release(b.ptr, b.capacity, b.storage);
            return kFileAccess;
        }
        if (size > 8) {
            v->bytes.ptr = b.ptr;
            v->capacity = b.capacity;
            v->storage = b.storage;
        } else {
            std::memcpy(v->bytes.inl, small, size);
            v->storage = kInline;
        }
    }
    ownBytes(s, v);
    if (count)
        std::memcpy(v->data() + offset, data, count);
    forgetValueHash(s, v);
    s->hashesDirty = true;
    ++s->changeStamp;
    return kOk;
}

int32_t moveToRam(StoreSession* s)
{
    // Values are loaded before the stream goes, because StoreFile::readAt throws once there is
    // none.
    loadSubtree(s, s->root);
    s->file.stream.reset();
    return kOk;
}

} // namespace calbrin
