// The store file format: recognising file kinds, reading item blocks, and saving plain or
// enciphered files through an atomic save.
#include "calbrin/internal/cipher.h"
#include "calbrin/internal/core.h"
#include "calbrin/internal/text.h"

#include "platform/files/atomic_save.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sys/stat.h>

namespace calbrin {
namespace {

constexpr int kMaxDepth = 4096;
constexpr char kMagicPlain[] = "CALBRIN v1.00 file\x1A";
constexpr char kMagicCipher[] = "CALBRIN v1.00 encx\x1A";

uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// ---------------------------------------------------------------------------------------------
// Readers: a whole image in memory, or a buffered window over an attached file.

class SpanReader
{
public:
    SpanReader(const uint8_t* data, uint64_t size, uint64_t pos)
        : data_(data)
        , size_(size)
        , pos_(pos)
    {
    }
    const uint8_t* take(uint64_t n)
    {
        if (n > size_ - pos_)
            throw EReadError();
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    uint8_t peek8()
    {
        if (pos_ >= size_)
            throw EReadError();
        return data_[pos_];
    }
    uint16_t peek16()
    {
        if (size_ - pos_ < 2)
            throw EReadError();
        return le16(data_ + pos_);
    }
    void skip(uint64_t n) { take(n); }
    uint64_t pos() const { return pos_; }
    uint64_t remaining() const { return size_ - pos_; }

private:
    const uint8_t* data_;
    uint64_t size_;
    uint64_t pos_;
};

class FileReader
{
public:
    FileReader(StoreFile& file, uint64_t pos, uint64_t end)
        : file_(file)
        , size_(end)
        , bufStart_(pos)
        , buf_(window())
    {
    }
    ~FileReader()
    {
        if (buf_.capacity() > 4 * kWindow)
            std::vector<uint8_t>().swap(buf_);
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    const uint8_t* take(uint64_t n)
    {
        if (n > static_cast<uint64_t>(lim_ - cur_))
            refill(n);
        const uint8_t* p = cur_;
        cur_ += n;
        return p;
    }
    uint8_t peek8()
    {
        if (lim_ == cur_)
            refill(1);
        return *cur_;
    }
    uint16_t peek16()
    {
        if (lim_ - cur_ < 2)
            refill(2);
        return le16(cur_);
    }
    void skip(uint64_t n)
    {
        if (n > remaining())
            throw EReadError();
        if (n <= static_cast<uint64_t>(lim_ - cur_)) {
            cur_ += n;
        } else {
            bufStart_ = pos() + n;
            cur_ = lim_ = base_ = nullptr;
        }
    }
    uint64_t pos() const { return bufStart_ + static_cast<uint64_t>(cur_ - base_); }
    uint64_t remaining() const { return size_ - std::min(pos(), size_); }

private:
    [[gnu::noinline]] void refill(uint64_t n)
    {
        uint64_t at = pos();
        if (at > size_ || n > size_ - at)
            throw EReadError();
        uint64_t want = std::max<uint64_t>(n, std::min<uint64_t>(kWindow, size_ - at));
        if (buf_.size() < want)
            buf_.resize(want);
        file_.readAt(at, buf_.data(), want);
        bufStart_ = at;
        base_ = cur_ = buf_.data();
        lim_ = base_ + want;
    }
    // One read window per thread, kept between opens.
    static std::vector<uint8_t>& window()
    {
        thread_local std::vector<uint8_t> w;
        return w;
    }
    static constexpr uint64_t kWindow = 256 * 1024;
    StoreFile& file_;
    uint64_t size_;
    uint64_t bufStart_; // file position of base_
    std::vector<uint8_t>& buf_;
    const uint8_t* base_ = nullptr;
    const uint8_t* cur_ = nullptr;
    const uint8_t* lim_ = nullptr;
};

struct ParseContext
{
    StoreSession* session = nullptr;
    bool streamed = false; // values longer than 8 bytes stay in the file
    bool borrow = false; // values may point into the image being read
    // Per id, the number of the item that last used it: a repeated id within one item shows at once.
    uint32_t* stamps = stampTable();
    uint32_t itemNumber = 0;

    ParseContext() { std::fill(stamps, stamps + 65536, 0u); }
    ParseContext(const ParseContext&) = delete;
    ParseContext& operator=(const ParseContext&) = delete;
    static uint32_t* stampTable()
    {
        thread_local std::vector<uint32_t> table(65536);
        return table.data();
    }
    struct Pending
    {
        StoreChildGroup* group;
        uint32_t count;
    };
    std::vector<Pending> pending;
};

// Appends a value record for the reader; the caller fills size and bytes.
[[gnu::always_inline]] inline StoreValue* newValue(StoreSession* s, StoreItem* item, uint16_t vid)
{
    StoreValue* v = s->valuePool.take();
    v->next = nullptr;
    v->bytes.ptr = nullptr;
    v->capacity = 0;
    v->vid = vid;
    v->storage = kInline;
    if (item->lastValue)
        item->lastValue->next = v;
    else
        item->firstValue = v;
    item->lastValue = v;
    ++item->valueCount;
    return v;
}

template <typename Reader> void readContent(ParseContext& c, StoreItem* item, Reader& r, int depth)
{
    if (depth > kMaxDepth)
        throw StoreError { kFileAccess };
    StoreSession* s = c.session;
    uint32_t dataSize = 0;
    size_t pendingStart = c.pending.size();
    uint64_t size = 2;
    bool duplicate = false;
    if (c.itemNumber == UINT32_MAX) {
        std::fill(c.stamps, c.stamps + 65536, 0u);
        c.itemNumber = 0;
    }
    uint32_t stamp = ++c.itemNumber;
    for (;;) {
        uint16_t id = le16(r.take(2));
        if (id == 0)
            break;
        if (isValueIdRange(id)) {
            if (c.stamps[id] == stamp) {
                duplicate = true;
                break;
            }
            c.stamps[id] = stamp;
            uint64_t p = r.pos();
            VidClass cls = vidClass(id);
            uint64_t len;
            if (cls == kText)
                len = uint64_t(r.peek8()) + 1;
            else if (cls == kLongText)
                len = uint64_t(r.peek16()) + 2;
            else if (cls == kRawData)
                len = dataSize;
            else
                len = fixedSize(cls);
            StoreValue* v = newValue(s, item, id);
            v->size = static_cast<uint32_t>(len);
            size += len + 2;
            if (len <= 8) {
                const uint8_t* src = r.take(len);
                switch (len) { // fixed sizes copy without a library call
                case 8:
                    std::memcpy(v->bytes.inl, src, 8);
                    break;
                case 4:
                    std::memcpy(v->bytes.inl, src, 4);
                    break;
                case 2:
                    std::memcpy(v->bytes.inl, src, 2);
                    break;
                default:
                    for (uint64_t i = 0; i < len; ++i)
                        v->bytes.inl[i] = src[i];
                }
            } else if (c.streamed) {
                r.skip(len);
                v->bytes.offset = p;
                v->storage = kFile;
            } else {
                const uint8_t* src = r.take(len);
                if (c.borrow) {
                    v->bytes.ptr = const_cast<uint8_t*>(src);
                    v->capacity = static_cast<uint32_t>(len);
                    v->storage = kBorrowed;
                } else {
                    Block b = s->arena.allocate(len);
                    std::memcpy(b.ptr, src, len);
                    v->bytes.ptr = b.ptr;
                    v->capacity = b.capacity;
                    v->storage = b.storage;
                }
            }
            if (id == kVidDataSize)
                std::memcpy(&dataSize, v->bytes.inl, 4);
        } else {
            if (c.stamps[id] == stamp) {
                duplicate = true;
                break;
            }
            c.stamps[id] = stamp;
            uint16_t count = le16(r.take(2));
            c.pending.push_back({ addGroup(item, id), count });
            size += 4;
        }
    }
    if (duplicate)
        throw StoreError { kFileAccess };
    size_t pendingEnd = c.pending.size();
    for (size_t i = pendingStart; i < pendingEnd; ++i) {
        StoreChildGroup* g = c.pending[i].group;
        uint32_t n = c.pending[i].count;
        // Never trust a count beyond what the remaining bytes can hold.
        groupReserve(s, g, static_cast<uint32_t>(std::min<uint64_t>(n, r.remaining() / 6 + 1)));
        for (uint32_t k = 0; k < n; ++k) {
            r.take(4);
            StoreItem* child = newItem(s, g);
            groupPush(g, child);
            readContent(c, child, r, depth + 1);
            size += child->blockSize + 4;
        }
    }
    c.pending.resize(pendingStart);
    item->blockSize = size;
}

// ---------------------------------------------------------------------------------------------
// Targets and options.

struct Options
{
    const StoreOption* headerText = nullptr;
    const StoreOption* passPhrase = nullptr;
    const StoreOption* encipher = nullptr;
};

Options readOptions(const StoreOptionList* list)
{
    Options o;
    if (!list || !list->entries)
        return o;
    for (uint32_t i = 0; i < list->count; ++i) {
        const StoreOption& e = list->entries[i];
        if (e.kind == 1 && !o.headerText)
            o.headerText = &e;
        else if (e.kind == 2 && !o.passPhrase)
            o.passPhrase = &e;
        else if (e.kind == 3 && !o.encipher)
            o.encipher = &e;
    }
    return o;
}

enum class Target { None, Path, Handle, Memory };

Target targetKind(const StoreOpenParams& p, std::string& path)
{
    if (p.flags & 1) {
        if (!p.target)
            return Target::None;
        // A narrow path is the file system's own bytes (UTF-8 here), passed on unchanged.
        path = static_cast<const char*>(p.target);
        return path.empty() ? Target::None : Target::Path;
    }
    if (p.flags & 2) {
        if (!p.target)
            return Target::None;
        auto* w = static_cast<const char16_t*>(p.target);
        if (!utf16ToUtf8(w, length16(w), path) || path.empty())
            return Target::None;
        return Target::Path;
    }
    if (p.flags & 4)
        return Target::Handle;
    if (p.flags & 8)
        return p.target || p.memorySize == 0 ? Target::Memory : Target::None;
    return Target::None;
}

uint16_t classify(const uint8_t* head)
{
    char up[19];
    for (int i = 0; i < 19; ++i) {
        char ch = static_cast<char>(head[i]);
        up[i] = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
    }
    auto is = [&up](const char* magic, size_t n) { return std::memcmp(up, magic, n) == 0; };
    if (is("CALBRIN V1.00 FILE\x1A", 19))
        return 0;
    if (is("CALBRIN V1.00 ENCX\x1A", 19))
        return 21;
    if (is("QZ97 V1.00 STUP FIL", 19))
        return 1;
    if (is("QZ98 V1.00 STUP FIL", 19) || is("QZ98 V2.00 STUP FIL", 19))
        return 13;
    if (is("QZ97 V1.00 DATA FIL", 19) || is("QZ97 V1.01 DATA FIL", 19) || is("QZ98 V2.00 DATA FIL", 19))
        return 2;
    if (is("QZ98 V1.00 DATA FIL", 19))
        return 14;
    if (is("JX36 V1.00 DISPLAY ", 19) || is("JX36 V1.01 DISPLAY ", 19))
        return 5;
    if (is("VORK INI FILE", 13))
        return 7;
    if (is("VX99 V1.00 FILE\x1A", 16))
        return 10;
    return 20;
}

std::shared_ptr<const Cipher> makeCipher(const StoreOption* pass, const std::vector<uint8_t>& salt)
{
    return std::make_shared<Cipher>(
        static_cast<const uint8_t*>(pass->data), pass->value, salt.data(), salt.size());
}

bool sameFile(int fd, const std::string& path)
{
    struct stat a
    {
    }, b {};
    return fd >= 0 && ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

int attachedFd(const StoreSession* s)
{
    auto* fs = dynamic_cast<const TFileStream*>(s->file.stream.get());
    return fs ? fs->fd() : -1;
}

void redirectHandles(StoreSession* s)
{
    for (StoreStreamHandle* h : s->streams) {
        h->file.stream = s->file.stream ? s->file.stream->clone() : nullptr;
        h->file.path = s->file.path;
        h->file.cipher = s->file.cipher;
    }
}

// Replaces the session's tree by a fully read new one.
void installTree(StoreSession* s, StoreItem* root)
{
    freeTree(s);
    resetReferenceMap(s);
    for (auto& [number, target] : s->bookmarks)
        target = nullptr;
    s->root = root;
}

// ---------------------------------------------------------------------------------------------
// Open.

struct OpenState
{
    StoreFile file;
    uint64_t size = 0;
    std::unique_ptr<uint8_t[]> image; // whole file, for sessions that do not stay attached
    const uint8_t* data = nullptr; // image or the caller's memory block
    std::string headerText;
    std::vector<uint8_t> random;
};

StoreItem* parseRoot(StoreSession* s, OpenState& st, uint64_t start, uint64_t end, bool streamed, bool borrow)
{
    StoreItem* root = newItem(s, nullptr);
    ParseContext c;
    c.session = s;
    c.streamed = streamed;
    c.borrow = borrow;
    try {
        if (!st.data) {
            FileReader r(st.file, start, end);
            r.take(4);
            readContent(c, root, r, 0);
        } else {
            SpanReader r(st.data, end, start);
            r.take(4);
            readContent(c, root, r, 0);
        }
    } catch (...) {
        freeItem(root);
        throw;
    }
    return root;
}

int32_t openSession(StoreSession* s, const StoreOpenParams& p, const Options& opt)
{
    std::string path;
    Target kind = targetKind(p, path);
    if (kind == Target::None)
        return kInvalidParameter;
    bool streamed = p.flags & 32;
    OpenState st;
    try {
        if (kind == Target::Path) {
            st.file.stream = std::make_unique<TFileStream>(path, kReadOnly | kShareAll);
            st.file.path = path;
        } else if (kind == Target::Handle) {
            st.file.stream
                = std::make_unique<TFileStream>(static_cast<int>(reinterpret_cast<intptr_t>(p.target)));
        } else {
            auto mem = std::make_unique<TMemRefStream>(p.target, p.memorySize & 0xFFFFFFFFu);
            st.data = mem->data();
            st.file.stream = std::move(mem);
        }
    } catch (const EFileError& e) {
        return mapFileError(e.error());
    }
    TStream& stream = *st.file.stream;
    st.size = stream.size();
    uint16_t fileType = 0;
    uint64_t start = 0;
    if (!(p.flags & 16)) {
        uint8_t head[19];
        stream.readAt(0, head, 19);
        fileType = classify(head);
        s->fileType = fileType;
        if (fileType == 1 || fileType == 2 || fileType == 13 || fileType == 14) {
            StoreItem* root = newItem(s, nullptr);
            try {
                stream.seek(0, 0);
                legacyImport(s, root, stream);
            } catch (...) {
                freeItem(root);
                throw;
            }
            installTree(s, root);
            s->file = StoreFile {};
            s->headerText.clear();
            s->randomHeader.clear();
            redirectHandles(s);
            return kOk;
        }
        if (fileType != 0 && fileType != 21)
            return kUnknownFileType;
        start = 19;
    } else {
        s->fileType = 0;
    }
    uint64_t end = st.size;
    if (fileType == 21) {
        uint8_t b[2];
        stream.readAt(23, b, 2);
        uint16_t t = le16(b);
        st.headerText.resize(t);
        stream.readAt(25, st.headerText.data(), t);
        stream.readAt(25 + t, b, 2);
        uint16_t rlen = le16(b);
        st.random.resize(rlen);
        stream.readAt(27 + uint64_t(t), st.random.data(), rlen);
        start = 27 + uint64_t(t) + rlen;
        if (!opt.passPhrase || opt.passPhrase->value == 0 || !opt.passPhrase->data)
            return kInvalidParameter;
        if (st.size < start + 1 + 4)
            return kBadPassPhrase;
        st.file.cipher = makeCipher(opt.passPhrase, st.random);
        uint8_t check;
        st.file.readAt(start, &check, 1);
        if (check != Cipher::kCheckByte)
            return kBadPassPhrase;
        XXH32_state_t h;
        XXH32_reset(&h, 0);
        if (st.data) {
            XXH32_update(&h, st.data, st.size - 4);
        } else {
            std::vector<uint8_t> chunk(4096);
            for (uint64_t off = 0; off < st.size - 4; off += 4096) {
                uint64_t take = std::min<uint64_t>(4096, st.size - 4 - off);
                stream.readAt(off, chunk.data(), take);
                XXH32_update(&h, chunk.data(), take);
            }
        }
        uint8_t stored[4];
        st.file.readAt(st.size - 4, stored, 4);
        if (le32(stored) != XXH32_digest(&h))
            return kBadPassPhrase;
        start += 1;
        end = st.size - 4;
        if (st.data && !streamed) {
            // The caller's memory is never changed: decipher a copy.
            st.image.reset(new uint8_t[st.size]);
            std::memcpy(st.image.get(), st.data, st.size);
            st.file.cipher->apply(start, st.image.get() + start, end - start);
            st.data = st.image.get();
        }
    }
    if (streamed && st.data)
        st.data = nullptr; // a streamed memory block is read through its stream like a file
    bool borrow = st.image != nullptr;
    StoreItem* root = parseRoot(s, st, start, end, streamed, borrow);
    installTree(s, root);
    if (borrow)
        s->arena.adopt(std::move(st.image));
    s->headerText = std::move(st.headerText);
    s->randomHeader = std::move(st.random);
    if (streamed) {
        s->file = std::move(st.file);
    } else {
        s->file.stream.reset();
        s->file.path = st.file.path;
        s->file.cipher = st.file.cipher;
    }
    redirectHandles(s);
    return kOk;
}

// ---------------------------------------------------------------------------------------------
// Save.

class Sink
{
public:
    virtual ~Sink() = default;
    virtual void write(const uint8_t* data, size_t n) = 0;
    virtual void finish() { }
};

class AtomicSink : public Sink
{
public:
    explicit AtomicSink(const std::string& path)
        : save_(path)
    {
    }
    void write(const uint8_t* data, size_t n) override { save_.write(data, n); }
    void finish() override { save_.commit(); }

private:
    platform::files::AtomicSave save_;
};

class StreamSink : public Sink
{
public:
    explicit StreamSink(TStream& stream)
        : stream_(stream)
    {
    }
    void write(const uint8_t* data, size_t n) override { stream_.write(data, n); }

private:
    TStream& stream_;
};

class Writer
{
public:
    Writer(Sink& sink, const Cipher* cipher, bool checksum)
        : sink_(sink)
        , cipher_(cipher)
        , checksum_(checksum)
        , buf_(static_cast<uint8_t*>(takeChunk()))
        , cur_(buf_)
    {
        XXH32_reset(&hash_, 0);
    }
    ~Writer() { giveChunk(buf_); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void put(const void* data, size_t n)
    {
        if (n <= static_cast<size_t>(buf_ + kChunkSize - cur_)) {
            std::memcpy(cur_, data, n);
            cur_ += n;
            return;
        }
        auto* p = static_cast<const uint8_t*>(data);
        while (n > 0) {
            size_t take = std::min(n, static_cast<size_t>(buf_ + kChunkSize - cur_));
            std::memcpy(cur_, p, take);
            cur_ += take;
            p += take;
            n -= take;
            if (cur_ == buf_ + kChunkSize)
                flush();
        }
    }
    void put16(uint16_t v)
    {
        uint8_t b[2] = { uint8_t(v), uint8_t(v >> 8) };
        put(b, 2);
    }
    void put32(uint32_t v)
    {
        uint8_t b[4] = { uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) };
        put(b, 4);
    }
    /// Bytes from here on go through the cipher.
    void startCipher()
    {
        flush();
        enciphering_ = cipher_ != nullptr;
    }
    uint64_t position() const { return flushed_ + static_cast<uint64_t>(cur_ - buf_); }
    void flush()
    {
        size_t n = static_cast<size_t>(cur_ - buf_);
        if (n == 0)
            return;
        if (enciphering_)
            cipher_->apply(flushed_, buf_, n);
        if (checksum_)
            XXH32_update(&hash_, buf_, n);
        sink_.write(buf_, n);
        flushed_ += n;
        cur_ = buf_;
    }
    uint32_t digest()
    {
        flush();
        return XXH32_digest(&hash_);
    }

private:
    Sink& sink_;
    const Cipher* cipher_;
    bool checksum_;
    bool enciphering_ = false;
    uint8_t* buf_;
    uint8_t* cur_;
    uint64_t flushed_ = 0;
    XXH32_state_t hash_;
};

bool dataSizeConsistent(const StoreItem* item)
{
    const StoreValue* size = nullptr;
    for (const StoreValue* v = item->firstValue; v; v = v->next) {
        if (v->vid == kVidDataSize)
            size = v;
        else if (v->vid == kVidData) {
            if (!size)
                return storedSizeOnFile(v) == 0;
            if (size->size != 4)
                return false;
            uint32_t n;
            std::memcpy(&n, size->data(), 4);
            return n == storedSizeOnFile(v);
        }
    }
    return true;
}

using MovedValues = std::vector<std::pair<StoreValue*, uint64_t>>;

void writeValueBytes(
    StoreSession* s, StoreValue* v, Writer& w, std::vector<uint8_t>& chunk, MovedValues* moved)
{
    if (v->inMemory()) {
        w.put(v->data(), v->size);
        return;
    }
    uint64_t n = storedSizeOnFile(v);
    if (v->inFile() && moved)
        moved->emplace_back(v, w.position());
    chunk.resize(4096);
    for (uint64_t off = 0; off < n; off += 4096) {
        uint64_t take = std::min<uint64_t>(4096, n - off);
        readStored(s, v, off, chunk.data(), take);
        w.put(chunk.data(), take);
    }
}

// Writes an item block iteratively, so deep trees need no deep recursion.
void writeItem(StoreSession* s, StoreItem* top, Writer& w, MovedValues* moved)
{
    struct Frame
    {
        StoreItem* item;
        StoreChildGroup* group;
        uint32_t index;
        uint64_t start;
    };
    std::vector<Frame> stack;
    std::vector<uint8_t> chunk;
    auto open = [&](StoreItem* item) {
        if (stack.size() > static_cast<size_t>(kMaxDepth))
            throw StoreError { kInvalidParameter };
        if (item->blockSize > UINT32_MAX || !dataSizeConsistent(item))
            throw StoreError { kInvalidParameter };
        uint64_t start = w.position();
        w.put32(static_cast<uint32_t>(item->blockSize));
        for (StoreChildGroup* g = item->firstGroup; g; g = g->next) {
            w.put16(g->tid);
            w.put16(static_cast<uint16_t>(g->count));
        }
        for (StoreValue* v = item->firstValue; v; v = v->next) {
            w.put16(v->vid);
            writeValueBytes(s, v, w, chunk, moved);
        }
        w.put16(0);
        stack.push_back({ item, item->firstGroup, 0, start });
    };
    open(top);
    while (!stack.empty()) {
        Frame& f = stack.back();
        while (f.group && f.index >= f.group->count) {
            f.group = f.group->next;
            f.index = 0;
        }
        if (!f.group) {
            if (w.position() - f.start != f.item->blockSize + 4)
                throw StoreError { kFileAccess }; // kept sizes out of step: never write a broken file
            stack.pop_back();
            continue;
        }
        StoreItem* child = f.group->children[f.index++];
        open(child);
    }
}

struct SavePlan
{
    bool encipher = false;
    std::shared_ptr<const Cipher> cipher;
    std::string headerText;
    std::vector<uint8_t> random;
};

int32_t planSave(StoreSession* s, const Options& opt, bool forSize, SavePlan& plan)
{
    if (opt.encipher) {
        bool hasPass = opt.passPhrase && opt.passPhrase->value && opt.passPhrase->data;
        if (!hasPass && !forSize)
            return kInvalidParameter;
        plan.encipher = opt.encipher->value != 0;
        if (opt.headerText && opt.headerText->data)
            plan.headerText.assign(static_cast<const char*>(opt.headerText->data),
                std::min<uint32_t>(opt.headerText->value, 0xFFFF));
        if (plan.encipher) {
            plan.random.resize(16);
            if (!forSize) {
                std::random_device rd;
                for (uint8_t& b : plan.random)
                    b = static_cast<uint8_t>(rd());
                plan.cipher = makeCipher(opt.passPhrase, plan.random);
            }
        }
    } else if (s->file.cipher) {
        plan.encipher = true;
        plan.cipher = s->file.cipher;
        plan.headerText = s->headerText;
        plan.random = s->randomHeader;
    }
    return kOk;
}

void writeFile(StoreSession* s, StoreItem* item, const SavePlan& plan, bool header, Sink& sink,
    MovedValues* moved = nullptr)
{
    Writer w(sink, plan.encipher ? plan.cipher.get() : nullptr, header && plan.encipher);
    if (header) {
        if (plan.encipher) {
            w.put(kMagicCipher, 19);
            w.put32(0);
            w.put16(static_cast<uint16_t>(plan.headerText.size()));
            w.put(plan.headerText.data(), plan.headerText.size());
            w.put16(static_cast<uint16_t>(plan.random.size()));
            w.put(plan.random.data(), plan.random.size());
            w.startCipher();
            uint8_t check = Cipher::kCheckByte;
            w.put(&check, 1);
        } else {
            w.put(kMagicPlain, 19);
        }
    } else {
        w.startCipher();
    }
    writeItem(s, item, w, moved);
    if (header && plan.encipher)
        w.put32(w.digest());
    w.flush();
}

void loadOutside(StoreSession* s, StoreItem* item, StoreItem* keep)
{
    if (item == keep)
        return;
    for (StoreValue* v = item->firstValue; v; v = v->next)
        loadValue(s, v);
    forEachChild(item, [&](StoreItem* child) { loadOutside(s, child, keep); });
}

} // namespace

int32_t openSession(StoreSession* s, const StoreOpenParams& p)
{
    if (p.flags > 63 || p.item)
        return kInvalidParameter;
    return openSession(s, p, readOptions(p.options));
}

void readBlockContent(StoreSession* s, StoreItem* item, const uint8_t* data, size_t size)
{
    ParseContext c;
    c.session = s;
    c.streamed = false;
    c.borrow = false;
    SpanReader r(data, size, 0);
    readContent(c, item, r, 0);
}

void writeBlock(StoreSession* s, StoreItem* item, std::vector<uint8_t>& out)
{
    class VectorSink : public Sink
    {
    public:
        explicit VectorSink(std::vector<uint8_t>& v)
            : v_(v)
        {
        }
        void write(const uint8_t* data, size_t n) override { v_.insert(v_.end(), data, data + n); }

    private:
        std::vector<uint8_t>& v_;
    } sink(out);
    Writer w(sink, nullptr, false);
    writeItem(s, item, w, nullptr);
    w.flush();
}

int32_t saveSession(StoreSession* s, const StoreOpenParams& p)
{
    if (p.flags > 63)
        return kInvalidParameter;
    Options opt = readOptions(p.options);
    SavePlan plan;
    int32_t rc = planSave(s, opt, false, plan);
    if (rc != kOk)
        return rc;
    if (s->fileType != 21)
        s->fileType = 0;
    StoreItem* item = p.item ? p.item : s->root;
    bool header = !(p.flags & 16);
    std::string path;
    Target kind = targetKind(p, path);
    if (kind == Target::None)
        return kInvalidParameter;
    if (kind == Target::Path) {
        bool ontoAttached = s->file.stream && sameFile(attachedFd(s), path);
        if (ontoAttached && item != s->root)
            loadOutside(s, s->root, item); // values outside the subtree would lose their backing
        AtomicSink sink(path);
        MovedValues moved;
        writeFile(s, item, plan, header, sink, ontoAttached ? &moved : nullptr);
        sink.finish();
        if (!ontoAttached)
            return kOk;
        // The session now reads from the new file.
        std::unique_ptr<TStream> fresh;
        try {
            fresh = std::make_unique<TFileStream>(path, kReadOnly | kShareAll);
        } catch (const EFileError&) {
            loadSubtree(s, s->root); // still readable through the old descriptor
            s->file.stream.reset();
            redirectHandles(s);
            return kFileAccess;
        }
        for (auto& [value, offset] : moved)
            value->bytes.offset = offset;
        s->file.stream = std::move(fresh);
        // The session reads the new file with the cipher it was written with.
        s->file.cipher = plan.encipher ? plan.cipher : nullptr;
        if (plan.encipher) {
            s->headerText = plan.headerText;
            s->randomHeader = plan.random;
        }
        s->fileType = plan.encipher && header ? 21 : 0;
        redirectHandles(s);
        return kOk;
    }
    std::unique_ptr<TStream> stream;
    if (kind == Target::Handle) {
        int fd = static_cast<int>(reinterpret_cast<intptr_t>(p.target));
        if (s->file.stream && attachedFd(s) >= 0) {
            struct stat a
            {
            }, b {};
            if (::fstat(fd, &a) == 0 && ::fstat(attachedFd(s), &b) == 0 && a.st_dev == b.st_dev
                && a.st_ino == b.st_ino) {
                // Writing over the attached file itself: take every value into memory first.
                loadSubtree(s, s->root);
                s->file.stream.reset();
            }
        }
        stream = std::make_unique<TFileStream>(fd);
    } else {
        stream = std::make_unique<TMemRefStream>(p.target, p.memorySize & 0xFFFFFFFFu);
    }
    StreamSink sink(*stream);
    writeFile(s, item, plan, header, sink);
    return kOk;
}

uint64_t saveSize(StoreSession* s, const StoreOpenParams& p)
{
    SavePlan plan;
    planSave(s, readOptions(p.options), true, plan);
    uint64_t header = 0;
    if (!(p.flags & 16))
        header = plan.encipher ? 19 + 4 + 2 + plan.headerText.size() + 2 + plan.random.size() + 12 : 19;
    StoreItem* item = p.item ? p.item : s->root;
    return header + 4 + item->blockSize;
}

} // namespace calbrin
