// The store file format: recognising file kinds, reading item blocks (every block size checked, no
// recursion), and saving plain or enciphered files through an atomic save.
#include "calbrin/internal/fileio.h"

#include "calbrin/internal/cipher.h"
#include "calbrin/internal/refs.h"
#include "calbrin/internal/text.h"
#include "calbrin/internal/tree.h"
#include "calbrin/internal/values.h"

#include "platform/files/atomic_save.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace calbrin {
namespace {

constexpr char kMagicPlain[] = "CALBRIN v1.00 file\x1A";
constexpr char kMagicCipher[] = "CALBRIN v1.00 encx\x1A";

[[noreturn]] void damaged()
{
    throw StoreError { kFileAccess };
}

// ---------------------------------------------------------------------------------------------
// Readers: bytes in memory, or a buffered window over an attached file. Positions are those of the
// data read; reading past the end throws EReadError.

/// Fills an image piece by piece, so that the parser reads bytes that were just copied in.
class ImageLoader
{
public:
    virtual ~ImageLoader() = default;
    /// Loads at least up to the given size (at most the image's); returns how much is loaded now.
    virtual uint64_t loadTo(uint64_t want) = 0;
};

class SpanReader
{
public:
    SpanReader(const uint8_t* data, uint64_t size, uint64_t pos, ImageLoader* loader = nullptr)
        : data_(data)
        , size_(size)
        , pos_(pos)
        , loaded_(loader ? 0 : size)
        , loader_(loader)
    {
    }
    const uint8_t* take(uint64_t n)
    {
        if (n > loaded_ - pos_)
            more(n);
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    uint8_t peek8() { return *peek(1); }
    uint16_t peek16() { return le16(peek(2)); }
    void skip(uint64_t n) { take(n); }
    uint64_t pos() const { return pos_; }
    /// Bytes left in the data, loaded or not.
    uint64_t remaining() const { return size_ - pos_; }
    /// Bytes at the current position that can be read without loading more.
    uint64_t available() const { return loaded_ - pos_; }
    /// The bytes at the current position; they stay where they are.
    const uint8_t* here() const { return data_ + pos_; }
    /// Makes at least n bytes from the current position available; EReadError past the end.
    [[gnu::noinline]] void more(uint64_t n)
    {
        if (n > size_ - pos_)
            throw EReadError();
        if (n > loaded_ - pos_)
            loaded_ = loader_->loadTo(pos_ + n);
    }

private:
    const uint8_t* peek(uint64_t n)
    {
        if (n > loaded_ - pos_)
            more(n);
        return data_ + pos_;
    }
    const uint8_t* data_;
    uint64_t size_;
    uint64_t pos_;
    uint64_t loaded_;
    ImageLoader* loader_;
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

// ---------------------------------------------------------------------------------------------
// Item blocks.

/// Where the values of the items read go.
enum class ValueMode {
    Packed, // stay where the reader finds them (an image the store keeps); the items hold them packed
    Copied, // value records, bytes copied into the store
    Streamed, // value records; bytes over 8 stay in the attached file
};

// Reads one item block (size field and content) with its whole subtree, without recursion. Every
// stored block size must equal the bytes its block really holds, ids may not repeat within an item,
// and nesting stops at kMaxDepth; a file that breaks any of these is damaged (code 1).
template <typename Reader> class BlockParser
{
public:
    BlockParser(TreeStore& store, StoreSession* s, Reader& r, ValueMode mode)
        : store_(store)
        , s_(s)
        , r_(r)
        , mode_(mode)
        , stamps_(stampTable())
        , seen_(stamps_.table.data())
    {
    }

    /// The block's item, unlisted; its parts stay in the store when reading fails.
    StoreItem* parse()
    {
        StoreItem* root = newItem(store_, s_, nullptr, 0);
        root_ = root;
        begin(root);
        while (!stack_.empty()) {
            Frame& f = stack_.back();
            StoreItem* item = f.item;
            while (f.group < item->groupCount && item->groups[f.group].count >= expected_[f.base + f.group])
                ++f.group;
            if (f.group == item->groupCount) {
                if (r_.pos() != f.end)
                    damaged(); // the stored block size is not what the block holds
                expected_.resize(f.base);
                stack_.pop_back();
                continue;
            }
            if (stack_.size() > kMaxDepth)
                damaged();
            StoreChildGroup& g = item->groups[f.group];
            StoreItem* child = store_.items.take();
            std::memset(static_cast<void*>(child), 0, sizeof(StoreItem));
            child->parent = item;
            child->tid = g.tid;
            g.children()[g.count++] = child;
            begin(child); // f is gone from here on
        }
        return root;
    }
    /// The item made first, also when parse() threw.
    StoreItem* root() const { return root_; }

private:
    struct Frame
    {
        StoreItem* item;
        uint64_t end; // reader position where the block must end
        uint32_t base; // its groups' expected counts start here in expected_
        uint32_t group; // group whose children are read next
    };

    // Reads an item's size field and id list, and sets up its groups for their children.
    void begin(StoreItem* item)
    {
        uint32_t stored = le32(r_.take(4));
        if (stored > r_.remaining())
            damaged();
        uint64_t end = r_.pos() + stored;
        item->blockSize = stored; // checked against the bytes read when the block ends
        if (stamps_.last == UINT16_MAX) {
            std::fill(stamps_.table.begin(), stamps_.table.end(), uint16_t(0));
            stamps_.last = 0;
        }
        uint16_t stamp = ++stamps_.last;
        uint32_t base = static_cast<uint32_t>(expected_.size());
        uint32_t dataSize = 0;
        uint32_t values = 0;
        StoreValue** link = &item->values.first;
        if constexpr (std::is_same_v<Reader, SpanReader>) {
            if (mode_ == ValueMode::Packed) {
                values = packedIds(item, stamp);
                finish(item, end, base, values);
                return;
            }
        }
        for (;;) {
            uint16_t id = le16(r_.take(2));
            if (id == 0)
                break;
            if (seen_[id] == stamp)
                damaged(); // an id twice in one item
            seen_[id] = stamp;
            if (!isValueIdRange(id)) {
                tids_.push_back(id);
                expected_.push_back(le16(r_.take(2)));
                continue;
            }
            VidClass cls = vidClass(id);
            uint64_t len;
            if (cls == kText)
                len = uint64_t(r_.peek8()) + 1;
            else if (cls == kLongText)
                len = uint64_t(r_.peek16()) + 2;
            else if (cls == kRawData)
                len = dataSize;
            else
                len = fixedSize(cls);
            ++values;
            if (mode_ == ValueMode::Packed) {
                if constexpr (std::is_same_v<Reader, SpanReader>) {
                    if (values == 1)
                        item->values.packed = r_.here() - 2;
                }
                const uint8_t* bytes = r_.take(len);
                if (id == kVidDataSize)
                    std::memcpy(&dataSize, bytes, 4);
                continue;
            }
            StoreValue* v = store_.values.take();
            std::memset(static_cast<void*>(v), 0, sizeof(StoreValue));
            v->vid = id;
            v->size = static_cast<uint32_t>(len);
            *link = v;
            link = &v->next;
            if (len <= 8) {
                std::memcpy(v->bytes.inl, r_.take(len), len);
            } else if (mode_ == ValueMode::Streamed) {
                v->bytes.offset = r_.pos();
                v->storage = kFile;
                r_.skip(len);
            } else {
                Block b = store_.arena.allocate(len);
                std::memcpy(b.ptr, r_.take(len), len);
                v->bytes.ptr = b.ptr;
                v->capacity = b.capacity;
                v->storage = b.storage;
            }
            if (id == kVidDataSize)
                std::memcpy(&dataSize, v->bytes.inl, 4);
        }
        finish(item, end, base, values);
    }

    // The id list of an item whose values stay in the image, read straight from it.
    [[gnu::always_inline]] uint32_t packedIds(StoreItem* item, uint16_t stamp)
    {
        // Far enough from the end of what is loaded, an id with its count, length prefix and any value
        // but raw data fits without a check of its own; near it, every read is checked.
        constexpr uint64_t kRoom = 2 + 2 + 65537;
        const uint8_t* p = r_.here();
        const uint8_t* lim = p + r_.available();
        const uint8_t* safe = lim - std::min<uint64_t>(kRoom, uint64_t(lim - p));
        // Makes n bytes from p on readable, loading more of the image when needed.
        auto need = [&](uint64_t n) {
            if (uint64_t(lim - p) < n) {
                r_.skip(static_cast<uint64_t>(p - r_.here()));
                r_.more(n);
                p = r_.here();
                lim = p + r_.available();
                safe = lim - std::min<uint64_t>(kRoom, uint64_t(lim - p));
            }
        };
        const uint8_t* first = nullptr;
        uint32_t dataSize = 0;
        uint32_t values = 0;
        // Items of one type mostly start with the same values as the last one: then one pass checks
        // their ids and finds their ends. The shape was learnt from an item that passed every check,
        // so its ids are distinct; they are marked seen for the ids that follow, unless the end mark
        // comes next. It reads nothing beyond what is loaded.
        ValueShape& shape = shapes_[item->tid % ValueShape::kSlots];
        bool learning = true;
        if (shape.count && shape.tid == item->tid) {
            const uint8_t* end = shape.match(p, lim);
            if (end && lim - end >= 2) {
                if (le16(end) == 0) {
                    r_.skip(static_cast<uint64_t>(end + 2 - r_.here()));
                    item->values.packed = p;
                    return shape.count;
                }
                for (uint32_t k = 0; k < shape.count; ++k)
                    seen_[shape.ids[k]] = stamp;
                first = p;
                values = shape.count;
                p = end;
                learning = false;
            }
        }
        ValueShape learnt;
        learnt.reset(item->tid);
        // Reads one id and what belongs to it; false at the end mark. Checked reads load more of the
        // image where needed; unchecked ones rely on being far from the end of what is loaded.
        auto one = [&]<bool kChecked>() -> bool {
            if constexpr (kChecked)
                need(2);
            uint16_t id = le16(p);
            p += 2;
            if (seen_[id] == stamp)
                damaged(); // an id twice in one item
            seen_[id] = stamp;
            uint8_t code = kLengthTable.code[id];
            if (code == kLengthNoValue) {
                learning = false; // the shape is the values before the first group or the end
                if (id == 0)
                    return false;
                if constexpr (kChecked)
                    need(2);
                tids_.push_back(id);
                expected_.push_back(le16(p));
                p += 2;
                return true;
            }
            if (!first)
                first = p - 2;
            ++values;
            if (learning && !learnt.add(id, code)) {
                learnt.count = 0;
                learning = false;
            }
            uint64_t len;
            if (code < kLengthRaw) [[likely]] {
                len = code;
            } else if (code == kLengthText) {
                if constexpr (kChecked)
                    need(1);
                len = uint64_t(p[0]) + 1;
            } else if (code == kLengthLongText) {
                if constexpr (kChecked)
                    need(2);
                len = uint64_t(le16(p)) + 2;
            } else if (code == kLengthRawSize) {
                if constexpr (kChecked)
                    need(4);
                len = 4;
                std::memcpy(&dataSize, p, 4);
            } else {
                len = dataSize;
                need(len); // raw data may be any size
            }
            if constexpr (kChecked)
                need(len);
            p += len;
            return true;
        };
        for (;;) {
            bool more = p < safe ? one.template operator()<false>() : one.template operator()<true>();
            if (!more)
                break;
        }
        r_.skip(static_cast<uint64_t>(p - r_.here()));
        item->values.packed = first;
        if (learnt.count)
            shape = learnt;
        return values;
    }

    [[gnu::always_inline]] void finish(StoreItem* item, uint64_t end, uint32_t base, uint32_t values)
    {
        item->valueCount = values & 0x7FFF;
        item->packed = mode_ == ValueMode::Packed && values > 0;
        if (tids_.empty()) {
            // No children: the block ends here.
            if (r_.pos() != end)
                damaged();
            return;
        }
        setUpGroups(item, end);
        stack_.push_back({ item, end, base, 0 });
    }

    void setUpGroups(StoreItem* item, uint64_t end)
    {
        size_t n = tids_.size();
        size_t first = expected_.size() - n;
        // Every child takes at least six bytes of the block: never trust counts beyond that.
        uint64_t children = 0;
        for (size_t i = 0; i < n; ++i)
            children += expected_[first + i];
        if (r_.pos() > end || children * 6 > end - r_.pos())
            damaged();
        Block b = store_.arena.allocateExact(n * sizeof(StoreChildGroup));
        std::memset(b.ptr, 0, n * sizeof(StoreChildGroup));
        item->groups = reinterpret_cast<StoreChildGroup*>(b.ptr);
        item->groupCapacity
            = static_cast<uint16_t>(std::min<size_t>(b.capacity / sizeof(StoreChildGroup), 0xFFFF));
        item->groupCount = static_cast<uint16_t>(n);
        for (size_t i = 0; i < n; ++i) {
            StoreChildGroup& g = item->groups[i];
            g.tid = tids_[i];
            uint32_t count = expected_[first + i];
            if (count > 1) {
                Block kids = store_.arena.allocateExact(uint64_t(count) * sizeof(StoreItem*));
                g.kids.many = reinterpret_cast<StoreItem**>(kids.ptr);
                g.capacity = static_cast<uint16_t>(
                    std::min<uint32_t>(kids.capacity / sizeof(StoreItem*), kMaxChildren));
            } else {
                g.capacity = static_cast<uint16_t>(count);
            }
        }
        tids_.clear();
    }

    // Per id, the number of the item that last used it, so that a repeated id within one item shows
    // at once; numbers run on from one block to the next.
    struct Stamps
    {
        std::vector<uint16_t> table = std::vector<uint16_t>(65536);
        uint16_t last = 0;
    };
    static Stamps& stampTable()
    {
        thread_local Stamps stamps;
        return stamps;
    }

    TreeStore& store_;
    StoreSession* s_;
    Reader& r_;
    ValueMode mode_;
    Stamps& stamps_;
    uint16_t* seen_;
    StoreItem* root_ = nullptr;
    std::vector<Frame> stack_;
    std::array<ValueShape, ValueShape::kSlots> shapes_ {}; // the last item's shape, per type
    std::vector<uint16_t> tids_; // groups of the item being begun
    std::vector<uint32_t> expected_; // children counts of the groups of every item on the stack
};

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

// Replaces the session's tree by a fully read new one: from a store of its own, which takes the place
// of the session's (the old tree goes with the old store), or built in the session's store.
void installTree(StoreSession* s, std::unique_ptr<TreeStore> fresh, StoreItem* root)
{
    resetReferenceMap(s);
    ++s->changeStamp;
    for (auto& [number, target] : s->bookmarks)
        target = nullptr;
    s->itemHashes.clear();
    s->valueHashes.clear();
    s->hashesDirty = false;
    s->groupHint.store(nullptr, std::memory_order_relaxed);
    s->readHint.store(nullptr, std::memory_order_relaxed);
    s->packedHintItem = nullptr;
    if (fresh) {
        while (s->externals) {
            StoreExternalRef* next = s->externals->next;
            delete s->externals;
            s->externals = next;
        }
        s->store = std::move(fresh);
    } else if (s->root) {
        freeItem(s->root);
    }
    s->root = root;
}

// ---------------------------------------------------------------------------------------------
// Open.

// Images at least this large are mapped from a plain file rather than read into memory.
constexpr uint64_t kMappedImage = 1 << 20;

struct OpenState
{
    StoreFile file;
    uint64_t size = 0;
    const uint8_t* memory = nullptr; // the caller's memory block
    bool isMemory = false; // a memory block may hold more than the data; a file holds exactly the data
    std::string headerText;
    std::vector<uint8_t> random;
};

// Reads the root block in [start, end) into a new store. Streamed sessions read through the attached
// file; the others read a copy of the block (deciphered) that their items keep their values in.
std::unique_ptr<TreeStore> readTree(
    StoreSession* s, OpenState& st, uint64_t start, uint64_t end, bool streamed, StoreItem*& root)
{
    auto fresh = std::make_unique<TreeStore>(s);
    if (streamed) {
        FileReader r(st.file, start, end);
        BlockParser<FileReader> parser(*fresh, s, r, ValueMode::Streamed);
        root = parser.parse();
        if (r.pos() != end)
            damaged();
        return fresh;
    }
    uint64_t n = end - start;
    // A plain file is read in place from its cached pages.
    if (!st.memory && !st.file.cipher && n >= kMappedImage) {
        auto* fs = dynamic_cast<const TFileStream*>(st.file.stream.get());
        if (uint8_t* mapped = fs ? fresh->arena.mapImage(fs->fd(), end) : nullptr) {
            SpanReader r(mapped + start, n, 0);
            BlockParser<SpanReader> parser(*fresh, s, r, ValueMode::Packed);
            root = parser.parse();
            if (r.pos() != n)
                damaged();
            return fresh;
        }
    }
    uint8_t* image = fresh->arena.newImage(n);
    // The image is filled a piece at a time as the parser goes, so that it reads bytes still in cache.
    class Loader : public ImageLoader
    {
    public:
        Loader(OpenState& st, uint8_t* image, uint64_t start, uint64_t size)
            : st_(st)
            , image_(image)
            , start_(start)
            , size_(size)
        {
        }
        uint64_t loadTo(uint64_t want) override
        {
            constexpr uint64_t kPiece = 512 * 1024;
            uint64_t to = std::min(size_, std::max(want, loaded_ + kPiece));
            uint64_t n = to - loaded_;
            if (st_.memory)
                std::memcpy(image_ + loaded_, st_.memory + start_ + loaded_, n);
            else
                st_.file.stream->readAt(start_ + loaded_, image_ + loaded_, n);
            if (st_.file.cipher)
                st_.file.cipher->apply(start_ + loaded_, image_ + loaded_, n);
            loaded_ = to;
            return loaded_;
        }

    private:
        OpenState& st_;
        uint8_t* image_;
        uint64_t start_;
        uint64_t size_;
        uint64_t loaded_ = 0;
    } loader(st, image, start, n);
    SpanReader r(image, n, 0, &loader);
    BlockParser<SpanReader> parser(*fresh, s, r, ValueMode::Packed);
    root = parser.parse();
    if (r.pos() != n)
        damaged();
    return fresh;
}

// Where a root block that starts at start ends: a file holds the block and nothing else up to end; a
// memory block may hold more.
uint64_t blockEnd(OpenState& st, uint64_t start, uint64_t end)
{
    if (end < start || end - start < 4)
        damaged();
    uint8_t b[4];
    st.file.readAt(start, b, 4);
    uint64_t blockEnd = start + 4 + uint64_t(le32(b));
    if (blockEnd > end || (!st.isMemory && blockEnd != end))
        damaged();
    return blockEnd;
}

int32_t openEnciphered(const Options& opt, OpenState& st, uint64_t& start, uint64_t& end)
{
    TStream& stream = *st.file.stream;
    uint8_t b[4];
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
    start += 1;
    // The checksum follows the root block: at the end of a file; in a memory block, which may be
    // longer than what a save wrote into it, right after the block its size field gives.
    uint64_t checksumAt = st.size - 4;
    if (st.isMemory) {
        if (st.size - start < 4)
            return kBadPassPhrase;
        st.file.readAt(start, b, 4);
        uint64_t dataEnd = start + 4 + uint64_t(le32(b));
        if (dataEnd > st.size - 4)
            return kBadPassPhrase;
        checksumAt = dataEnd;
    }
    XXH32_state_t h;
    XXH32_reset(&h, 0);
    if (st.memory) {
        XXH32_update(&h, st.memory, checksumAt);
    } else {
        std::vector<uint8_t> chunk(4096);
        for (uint64_t off = 0; off < checksumAt; off += 4096) {
            uint64_t take = std::min<uint64_t>(4096, checksumAt - off);
            stream.readAt(off, chunk.data(), take);
            XXH32_update(&h, chunk.data(), take);
        }
    }
    uint8_t stored[4];
    st.file.readAt(checksumAt, stored, 4);
    if (le32(stored) != XXH32_digest(&h))
        return kBadPassPhrase;
    end = checksumAt;
    return kOk;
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
            st.memory = mem->data();
            st.isMemory = true;
            st.file.stream = std::move(mem);
        }
    } catch (const EFileError& e) {
        return mapFileError(e.error());
    }
    TStream& stream = *st.file.stream;
    st.size = stream.size();
    uint16_t fileType = 0;
    uint64_t start = 0;
    uint64_t end = st.size;
    if (!(p.flags & 16)) {
        uint8_t head[19];
        stream.readAt(0, head, 19);
        fileType = classify(head);
        s->fileType = fileType;
        if (fileType == 1 || fileType == 2 || fileType == 13 || fileType == 14) {
            StoreItem* root = newItem(s, nullptr, 0);
            try {
                stream.seek(0, 0);
                legacyImport(s, root, stream);
            } catch (...) {
                freeItem(root);
                throw;
            }
            installTree(s, nullptr, root);
            s->file = StoreFile {};
            s->headerText.clear();
            s->randomHeader.clear();
            redirectHandles(s);
            return kOk;
        }
        if (fileType != 0 && fileType != 21)
            return kUnknownFileType;
        start = 19;
        if (fileType == 21)
            if (int32_t rc = openEnciphered(opt, st, start, end); rc != kOk)
                return rc;
    } else {
        s->fileType = 0;
    }
    if (streamed)
        st.memory = nullptr; // a streamed memory block is read through its stream like a file
    end = blockEnd(st, start, end);
    StoreItem* root = nullptr;
    std::unique_ptr<TreeStore> fresh = readTree(s, st, start, end, streamed, root);
    installTree(s, std::move(fresh), root);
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

// VID_DATA's stored size matches the VID_DATA_SIZE before it, so the block reads back.
bool dataSizeConsistent(const StoreItem* item)
{
    bool ok = true;
    ValueView size;
    bool haveSize = false;
    forEachValue(item, [&](const ValueView& v) {
        if (v.vid == kVidDataSize) {
            size = v;
            haveSize = true;
        } else if (v.vid == kVidData) {
            if (!haveSize) {
                ok = ok && v.size == 0;
            } else if (size.size != 4 || !size.bytes) {
                ok = false;
            } else {
                uint32_t n;
                std::memcpy(&n, size.bytes, 4);
                ok = ok && n == v.size;
            }
        }
    });
    return ok;
}

using MovedValues = std::vector<std::pair<StoreValue*, uint64_t>>;

void writeValueBytes(
    StoreSession* s, const ValueView& v, Writer& w, std::vector<uint8_t>& chunk, MovedValues* moved)
{
    if (v.bytes) {
        w.put(v.bytes, v.size);
        return;
    }
    if (moved && v.record && v.record->inFile())
        moved->emplace_back(v.record, w.position());
    chunk.resize(4096);
    for (uint64_t off = 0; off < v.size; off += 4096) {
        uint64_t take = std::min<uint64_t>(4096, v.size - off);
        readView(s, v, off, chunk.data(), take);
        w.put(chunk.data(), take);
    }
}

// Writes an item block without recursion, so deep trees need no deep stack.
void writeItem(StoreSession* s, StoreItem* top, Writer& w, MovedValues* moved)
{
    struct Frame
    {
        StoreItem* item;
        uint32_t group;
        uint32_t index;
        uint64_t start;
    };
    std::vector<Frame> stack;
    std::vector<uint8_t> chunk;
    auto open = [&](StoreItem* item) {
        if (stack.size() > kMaxDepth)
            throw StoreError { kInvalidParameter };
        if (item->blockSize > UINT32_MAX || !dataSizeConsistent(item))
            throw StoreError { kInvalidParameter };
        uint64_t start = w.position();
        w.put32(static_cast<uint32_t>(item->blockSize));
        for (uint32_t g = 0; g < item->groupCount; ++g) {
            w.put16(item->groups[g].tid);
            w.put16(item->groups[g].count);
        }
        forEachValue(item, [&](const ValueView& v) {
            w.put16(v.vid);
            writeValueBytes(s, v, w, chunk, moved);
        });
        w.put16(0);
        stack.push_back({ item, 0, 0, start });
    };
    open(top);
    while (!stack.empty()) {
        Frame& f = stack.back();
        StoreItem* item = f.item;
        while (f.group < item->groupCount && f.index >= item->groups[f.group].count) {
            ++f.group;
            f.index = 0;
        }
        if (f.group == item->groupCount) {
            if (w.position() - f.start != item->blockSize + 4)
                throw StoreError { kFileAccess }; // kept sizes out of step: never write a broken file
            stack.pop_back();
            continue;
        }
        StoreItem* child = item->groups[f.group].children()[f.index++];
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

// Loads the file-backed values outside the subtree of keep.
void loadOutside(StoreSession* s, StoreItem* root, StoreItem* keep)
{
    walkSubtree(root, [&](StoreItem* x) {
        if (x == keep)
            return false;
        if (!x->packed)
            for (StoreValue* v = x->values.first; v; v = v->next)
                loadValue(s, v);
        return true;
    });
}

} // namespace

int32_t openSession(StoreSession* s, const StoreOpenParams& p)
{
    if (p.flags > 63 || p.item)
        return kInvalidParameter;
    return openSession(s, p, readOptions(p.options));
}

StoreItem* readBlock(StoreSession* s, const uint8_t* data, size_t size)
{
    SpanReader r(data, size, 0);
    BlockParser<SpanReader> parser(*s->store, s, r, ValueMode::Copied);
    try {
        StoreItem* item = parser.parse();
        if (r.pos() != size)
            damaged();
        return item;
    } catch (const EReadError&) {
        if (parser.root())
            freeItem(parser.root());
        throw StoreError { kFileAccess };
    } catch (...) {
        if (parser.root())
            freeItem(parser.root());
        throw;
    }
}

void writeBlock(StoreSession* s, StoreItem* item, std::vector<uint8_t>& out)
{
    VectorSink sink(out);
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
        StreamSink sink(*stream);
        writeFile(s, item, plan, header, sink);
        // A file holds the saved data and nothing after it, or it would not open again: cut off what
        // an older, longer content left behind.
        struct stat st
        {
        };
        off_t end = ::lseek(fd, 0, SEEK_CUR);
        if (end >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > end
            && ::ftruncate(fd, end) != 0)
            throw EWriteError(errno);
        return kOk;
    }
    stream = std::make_unique<TMemRefStream>(p.target, p.memorySize & 0xFFFFFFFFu);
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
