// Values: stored forms, reading and writing, copying, comparing and the raw data block.
#include "calbrin/internal/values.h"

#include "calbrin/internal/hashes.h"
#include "calbrin/internal/refs.h"
#include "calbrin/internal/text.h"
#include "calbrin/internal/tree.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace calbrin {

uint64_t storedSizeOnFile(const StoreValue* v)
{
    return v->storage == kExternal ? v->bytes.ext->length : v->size;
}

void unpack(StoreItem* item)
{
    if (!item->packed)
        return;
    StoreSession* s = sessionOf(item);
    s->packedHintItem = nullptr;
    PackedCursor c(item);
    StoreValue* head = nullptr;
    StoreValue** link = &head;
    uint16_t vid;
    const uint8_t* bytes;
    uint32_t length;
    while (c.next(vid, bytes, length)) {
        StoreValue* v = s->store->values.take();
        std::memset(static_cast<void*>(v), 0, sizeof(StoreValue));
        v->vid = vid;
        v->size = length;
        if (length <= 8) {
            std::memcpy(v->bytes.inl, bytes, length);
            v->storage = kInline;
        } else {
            v->bytes.ptr = const_cast<uint8_t*>(bytes); // stays in the image
            v->capacity = length;
            v->storage = kBorrowed;
        }
        *link = v;
        link = &v->next;
    }
    item->packed = 0;
    item->values.first = head;
}

StoreValue* findValue(StoreItem* item, uint16_t vid)
{
    unpack(item);
    for (StoreValue* v = item->values.first; v; v = v->next)
        if (v->vid == vid)
            return v;
    return nullptr;
}

namespace {

void dropExternal(StoreSession* s, StoreValue* v)
{
    StoreExternalRef* e = v->external();
    if (!e)
        return;
    if (e->prev)
        e->prev->next = e->next;
    else
        s->externals = e->next;
    if (e->next)
        e->next->prev = e->prev;
    delete e;
    v->storage = kInline;
}

void readExternal(const StoreExternalRef* e, uint64_t offset, void* out, uint64_t n)
{
    TFileStream f(e->path, kReadOnly | kShareAll);
    f.readAt(e->offset + offset, out, n);
}

// Puts VID_DATA_SIZE before VID_DATA with VID_DATA's size, so that the item can be written and read back.
void syncDataSize(StoreItem* item)
{
    StoreValue* data = findValue(item, kVidData);
    if (!data)
        return;
    uint32_t size = static_cast<uint32_t>(storedSizeOnFile(data));
    StoreValue* ds = findValue(item, kVidDataSize);
    if (!ds && size == 0)
        return; // an empty block reads back the same without a size
    if (!ds || ds->size != 4 || !ds->inMemory() || std::memcmp(ds->data(), &size, 4) != 0)
        setStored(item, kVidDataSize, &size, 4);
    ds = findValue(item, kVidDataSize);
    // Move VID_DATA_SIZE right before VID_DATA when it comes after it.
    bool sizeFirst = false;
    for (StoreValue* v = item->values.first; v; v = v->next) {
        if (v == ds) {
            sizeFirst = true;
            break;
        }
        if (v == data)
            break;
    }
    if (sizeFirst)
        return;
    StoreValue* prev = nullptr;
    for (StoreValue* v = item->values.first; v != ds; v = v->next)
        prev = v;
    prev->next = ds->next;
    StoreValue* before = nullptr;
    for (StoreValue* v = item->values.first; v != data; v = v->next)
        before = v;
    ds->next = data;
    if (before)
        before->next = ds;
    else
        item->values.first = ds;
    markValuesStale(item);
}

} // namespace

void releaseValueStorage(StoreSession* s, StoreValue* v)
{
    s->readHint.store(nullptr, std::memory_order_relaxed);
    forgetValueHash(s, v);
    if (v->storage == kExternal)
        dropExternal(s, v);
    else if (v->inMemory() && v->storage != kInline)
        s->store->arena.release(v->bytes.ptr, v->capacity, static_cast<Storage>(v->storage));
    v->storage = kInline;
    v->capacity = 0;
}

namespace {
// Bytes borrowed from an image mapped from a file, which is never written.
bool inMappedImage(StoreSession* s, const StoreValue* v)
{
    return v->storage == kBorrowed && s->store->arena.inMappedImage(v->bytes.ptr);
}
} // namespace

void ownBytes(StoreSession* s, StoreValue* v)
{
    if (!inMappedImage(s, v))
        return;
    Block b = s->store->arena.allocate(v->size);
    std::memcpy(b.ptr, v->bytes.ptr, v->size);
    v->bytes.ptr = b.ptr;
    v->capacity = b.capacity;
    v->storage = b.storage;
}

uint8_t* resizeValue(StoreSession* s, StoreValue* v, uint64_t n)
{
    if (!v->inMemory()) {
        dropExternal(s, v);
        v->storage = kInline;
        v->capacity = 0;
    }
    forgetValueHash(s, v);
    if (n <= 8) {
        if (v->storage != kInline) {
            s->store->arena.release(v->bytes.ptr, v->capacity, static_cast<Storage>(v->storage));
            v->storage = kInline;
            v->capacity = 0;
        }
    } else if (v->storage == kInline || v->capacity < n || inMappedImage(s, v)) {
        Block b = s->store->arena.allocate(n);
        if (v->storage != kInline)
            s->store->arena.release(v->bytes.ptr, v->capacity, static_cast<Storage>(v->storage));
        v->bytes.ptr = b.ptr;
        v->capacity = b.capacity;
        v->storage = b.storage;
    }
    v->size = static_cast<uint32_t>(n);
    return v->data();
}

namespace {
StoreValue* appendValue(StoreItem* item, uint16_t vid)
{
    unpack(item);
    StoreValue* v = sessionOf(item)->store->values.take();
    std::memset(static_cast<void*>(v), 0, sizeof(StoreValue));
    v->vid = vid;
    StoreValue** link = &item->values.first;
    while (*link)
        link = &(*link)->next;
    *link = v;
    ++item->valueCount;
    return v;
}
} // namespace

int32_t setStored(StoreItem* item, uint16_t vid, const void* stored, uint64_t n)
{
    StoreSession* s = sessionOf(item);
    markValuesStale(item, vid);
    StoreValue* v = findValue(item, vid);
    int64_t delta;
    if (v) {
        if (s->referenceMap)
            mapValueChanged(item, viewOf(v));
        delta = int64_t(n) - int64_t(storedSizeOnFile(v));
    } else {
        v = appendValue(item, vid);
        delta = int64_t(n) + 2;
    }
    uint8_t* p = resizeValue(s, v, n);
    if (n) {
        if (stored)
            std::memcpy(p, stored, n);
        else
            std::memset(p, 0, n);
    }
    if (s->referenceMap)
        mapValueChanged(item, viewOf(v));
    addBlockSize(item, delta);
    return kOk;
}

int32_t setValue(StoreItem* item, uint16_t vid, const void* data, uint32_t length)
{
    VidClass c = vidClass(vid);
    if (c == kNoVid)
        return kInvalidParameter;
    if (c == kText || c == kLongText) {
        uint32_t prefix = prefixSize(c);
        uint64_t limit = c == kText ? 255 : 65535;
        uint64_t n = length;
        if (n == 0 && data)
            n = std::strlen(static_cast<const char*>(data)) + 1;
        n = std::min(n, limit);
        std::vector<uint8_t>& buf = sessionOf(item)->scratch[0];
        buf.assign(prefix + n, 0);
        buf[0] = static_cast<uint8_t>(n);
        if (prefix == 2)
            buf[1] = static_cast<uint8_t>(n >> 8);
        if (data && n)
            std::memcpy(buf.data() + prefix, data, n);
        return setStored(item, vid, buf.data(), buf.size());
    }
    if (c == kRawData) {
        int32_t rc = setStored(item, vid, data, length);
        syncDataSize(item);
        return rc;
    }
    return setStored(item, vid, data, fixedSize(c));
}

int32_t setUtf8(StoreItem* item, uint16_t vid, const char* text)
{
    VidClass c = vidClass(vid);
    size_t m = text ? std::strlen(text) : 0;
    bool cut = false;
    if (c == kText && m > 253) {
        m = 253;
        cut = true;
    } else if (c == kLongText && m > 65533) {
        m = 65533;
        cut = true;
    }
    std::vector<uint8_t>& buf = sessionOf(item)->scratch[1];
    // The three- and five-byte values have no room for the UTF-8 mark and read back as Windows-1252:
    // a text beyond ASCII is stored in that form (characters it lacks as '?').
    const auto beyondAscii = [](char b) { return static_cast<uint8_t>(b) >= 0x80; };
    if ((c == kThreeBytes || c == kFiveBytes) && std::any_of(text, text + m, beyondAscii)) {
        const std::u16string wide = utf8ToUtf16(text, m);
        const std::string ansi = utf16ToAnsi(wide.data(), wide.size());
        buf.assign(std::max<size_t>(ansi.size() + 1, 8), 0);
        std::memcpy(buf.data(), ansi.data(), ansi.size());
        return setValue(item, vid, buf.data(), static_cast<uint32_t>(ansi.size() + 1));
    }
    buf.assign(std::max<size_t>(m + 2, 8), 0);
    if (m)
        std::memcpy(buf.data(), text, m);
    buf[m] = 0;
    buf[m + 1] = 3;
    int32_t rc = setValue(item, vid, buf.data(), static_cast<uint32_t>(m + 2));
    return (cut && rc == kOk) ? kSizeUnknown : rc;
}

int32_t deleteValue(StoreItem* item, uint16_t vid)
{
    StoreSession* s = sessionOf(item);
    markValuesStale(item, vid);
    unpack(item);
    StoreValue* prev = nullptr;
    StoreValue* v = item->values.first;
    while (v && v->vid != vid) {
        prev = v;
        v = v->next;
    }
    if (!v)
        return kValueNotFound;
    if (s->referenceMap)
        mapValueChanged(item, viewOf(v));
    int64_t delta = -int64_t(storedSizeOnFile(v) + 2);
    if (prev)
        prev->next = v->next;
    else
        item->values.first = v->next;
    --item->valueCount;
    releaseValueStorage(s, v);
    s->store->values.give(v);
    addBlockSize(item, delta);
    return kOk;
}

void readStored(StoreSession* s, const StoreValue* v, uint64_t offset, void* out, uint64_t n)
{
    if (n == 0)
        return;
    if (v->storage == kExternal)
        readExternal(v->bytes.ext, offset, out, n);
    else if (v->storage == kFile)
        s->file.readAt(v->bytes.offset + offset, out, n);
    else
        std::memcpy(out, v->data() + offset, n);
}

void readView(StoreSession* s, const ValueView& v, uint64_t offset, void* out, uint64_t n)
{
    if (v.record)
        readStored(s, v.record, offset, out, n);
    else if (n)
        std::memcpy(out, v.bytes + offset, n);
}

uint32_t payloadSize(const StoreItem* item, uint16_t vid, int32_t& code)
{
    ValueView v = viewValue(item, vid);
    if (!v) {
        code = kValueNotFound;
        return 0;
    }
    code = kOk;
    VidClass c = vidClass(vid);
    if (c == kRawData) {
        ValueView ds = viewValue(item, kVidDataSize);
        if (!ds) {
            code = kSizeUnknown;
            return 0;
        }
        uint32_t n = 0;
        readView(sessionOf(item), ds, 0, &n, std::min<uint64_t>(4, ds.size));
        return static_cast<uint32_t>(std::min<uint64_t>(n, v.size));
    }
    uint32_t prefix = prefixSize(c);
    if (v.size <= prefix)
        return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(v.size - prefix, UINT32_MAX));
}

int32_t readPayload(StoreItem* item, uint16_t vid, std::vector<uint8_t>& out)
{
    int32_t code;
    uint32_t n = payloadSize(item, vid, code);
    if (code != kOk)
        return code;
    ValueView v = viewValue(item, vid);
    out.resize(n);
    try {
        readView(sessionOf(item), v, prefixSize(vidClass(vid)), out.data(), n);
    } catch (const EFileError&) {
        out.clear();
        return kFileAccess;
    }
    return kOk;
}

bool valuesEqual(StoreSession* sa, const ValueView& a, StoreSession* sb, const ValueView& b)
{
    uint64_t n = a.size;
    if (n != b.size)
        return false;
    if (a.bytes && b.bytes)
        return n == 0 || std::memcmp(a.bytes, b.bytes, n) == 0;
    std::vector<uint8_t>& ba = sa->scratch[2];
    std::vector<uint8_t>& bb = sa->scratch[3];
    ba.resize(4096);
    bb.resize(4096);
    try {
        for (uint64_t off = 0; off < n; off += 4096) {
            uint64_t take = std::min<uint64_t>(4096, n - off);
            readView(sa, a, off, ba.data(), take);
            readView(sb, b, off, bb.data(), take);
            if (std::memcmp(ba.data(), bb.data(), take) != 0)
                return false;
        }
    } catch (const EFileError&) {
        return false;
    }
    return true;
}

void loadValue(StoreSession* s, StoreValue* v)
{
    if (v->storage != kFile)
        return;
    uint64_t offset = v->bytes.offset;
    uint64_t n = v->size;
    Block b { nullptr, 0, kInline };
    if (n > 8)
        b = s->store->arena.allocate(n);
    uint8_t* p = n > 8 ? b.ptr : v->bytes.inl;
    try {
        s->file.readAt(offset, p, n);
    } catch (...) {
        if (n > 8)
            s->store->arena.release(b.ptr, b.capacity, b.storage);
        throw;
    }
    if (n > 8) {
        v->bytes.ptr = b.ptr;
        v->capacity = b.capacity;
        v->storage = b.storage;
    } else {
        v->storage = kInline;
    }
}

void loadSubtree(StoreSession* s, StoreItem* item)
{
    walkSubtree(item, [s](StoreItem* x) {
        if (!x->packed)
            for (StoreValue* v = x->values.first; v; v = v->next)
                loadValue(s, v);
        return true;
    });
}

namespace {

// Copies one value, seen in its item, into target.
int32_t copyView(StoreSession* from, const ValueView& view, StoreItem* target)
{
    if (StoreExternalRef* ext = view.record ? view.record->external() : nullptr) {
        const StoreExternalRef& e = *ext;
        StoreDataDescriptor d {};
        d.size = e.length;
        std::string narrow = e.narrowPath;
        std::u16string wide = e.widePath;
        if (!wide.empty()) {
            d.flags = 2;
            d.data = wide.c_str();
        } else {
            d.flags = 1;
            d.data = narrow.c_str();
        }
        return insertData(target, d, e.offset);
    }
    int32_t rc;
    if (view.bytes) {
        rc = setStored(target, view.vid, view.bytes, view.size);
    } else {
        std::vector<uint8_t> bytes(view.size);
        try {
            readView(from, view, 0, bytes.data(), view.size);
        } catch (const EFileError&) {
            return kFileAccess;
        }
        rc = setStored(target, view.vid, bytes.data(), view.size);
    }
    if (view.vid == kVidData)
        syncDataSize(target);
    return rc;
}

} // namespace

int32_t copyValue(uint16_t vid, StoreItem* source, StoreItem* target)
{
    ValueView view = viewValue(source, vid);
    if (!view)
        return kValueNotFound;
    if (source == target)
        return kOk;
    return copyView(sessionOf(source), view, target);
}

int32_t copyValues(StoreItem* source, StoreItem* target)
{
    if (source == target)
        return kOk;
    int32_t rc = kOk;
    forEachValue(source, [&](const ValueView& v) {
        if (rc == kOk)
            rc = copyView(sessionOf(source), v, target);
    });
    return rc;
}

int32_t insertData(StoreItem* item, const StoreDataDescriptor& d, uint64_t offset)
{
    StoreSession* s = sessionOf(item);
    unpack(item);
    if (d.flags & 8) {
        uint32_t size = static_cast<uint32_t>(d.size);
        if (size && !d.data)
            return kInvalidParameter;
        markValuesStale(item);
        setStored(item, kVidDataSize, &size, 4);
        setStored(item, kVidData, d.data, size);
        syncDataSize(item);
        return kOk;
    }
    if (!(d.flags & 3))
        return kNoReference;
    if (!d.data || d.size > UINT32_MAX)
        return kInvalidParameter;
    auto e = std::make_unique<StoreExternalRef>();
    if (d.flags & 1) {
        e->narrowPath = static_cast<const char*>(d.data);
        e->path = e->narrowPath; // the file system's bytes, unchanged
    } else {
        auto* w = static_cast<const char16_t*>(d.data);
        e->widePath.assign(w, length16(w));
        if (!utf16ToUtf8(e->widePath.data(), e->widePath.size(), e->path))
            return kInvalidParameter;
    }
    e->offset = offset;
    e->length = d.size;
    markValuesStale(item);
    uint32_t size = static_cast<uint32_t>(d.size);
    setStored(item, kVidDataSize, &size, 4);
    StoreValue* v = findValue(item, kVidData);
    int64_t delta;
    if (v) {
        if (s->referenceMap)
            mapValueChanged(item, viewOf(v));
        delta = int64_t(e->length) - int64_t(storedSizeOnFile(v));
        releaseValueStorage(s, v);
    } else {
        v = appendValue(item, kVidData);
        delta = int64_t(e->length) + 2;
    }
    v->size = 0;
    forgetValueHash(s, v);
    StoreExternalRef* raw = e.release();
    raw->next = s->externals;
    if (s->externals)
        s->externals->prev = raw;
    s->externals = raw;
    v->bytes.ext = raw;
    v->storage = kExternal;
    if (s->referenceMap)
        mapValueChanged(item, viewOf(v));
    addBlockSize(item, delta);
    syncDataSize(item);
    return kOk;
}

int32_t allocData(StoreItem* item, uint32_t size)
{
    deleteValue(item, kVidData);
    deleteValue(item, kVidDataSize);
    markValuesStale(item);
    setStored(item, kVidDataSize, &size, 4);
    setStored(item, kVidData, nullptr, size);
    return kOk;
}

// Decodes a text payload to UTF-8 (without terminator).
std::string payloadToUtf8(const std::vector<uint8_t>& p)
{
    const char* b = reinterpret_cast<const char*>(p.data());
    size_t zero = std::find(p.begin(), p.end(), uint8_t(0)) - p.begin();
    bool utf8 = zero + 1 < p.size() && p[zero + 1] == 3;
    if (utf8)
        return std::string(b, zero);
    return ansiToUtf8(b, zero);
}

std::u16string payloadToUtf16(const std::vector<uint8_t>& p)
{
    const char* b = reinterpret_cast<const char*>(p.data());
    size_t zero = std::find(p.begin(), p.end(), uint8_t(0)) - p.begin();
    bool utf8 = zero + 1 < p.size() && p[zero + 1] == 3;
    return utf8 ? utf8ToUtf16(b, zero) : ansiToUtf16(b, zero);
}

} // namespace calbrin
