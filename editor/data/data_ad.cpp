/*
 * Supplies the memory, identity check, attribute handling and validation storage that data
 * adapters build on. Adapters are carved from a per-thread pool and carry a tag of their own
 * address. Attributes load lazily: accessors such as GetAttributeList call the virtual
 * LoadAttributes, and LoadAttributesFor pairs the definitions of an object type with the values
 * found for the object's keys. Two thread-local pointers steer such a load, one to a definition
 * cache and one to storage lent by ReadAttributes. The attribute list and the validation result
 * share one block, allocated on demand and freed when both are gone.
 */
#include "editor/data/data_ad.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"
#include "editor/validate/validation_result.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <new>
#include <vector>
#include <sys/mman.h>

namespace editor {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// A freed pool block stays mapped and is soon reused, which would hide stale accesses from the
// sanitizers. The switch is tested in both operator new and operator delete, so the two agree on
// where a block came from.
#define EDITOR_POOLED_ADAPTERS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define EDITOR_POOLED_ADAPTERS 0
#endif
#endif
#ifndef EDITOR_POOLED_ADAPTERS
#define EDITOR_POOLED_ADAPTERS 1
#endif

// Block sizes are multiples of this and so is the chunk header, so each block starts on a 16-byte
// boundary.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 512;
constexpr std::size_t kChunkBytes = std::size_t(8) << 20;
constexpr std::size_t kPresentStep = std::size_t(1) << 20;

// The link lies inside the freed block itself, so a free list costs no extra memory. The smallest
// block, 16 bytes, has room for the pointer.
struct FreeBlock
{
    FreeBlock* next;
};

/// One thread's free blocks per size class and its chunks. Chunks are kept for the life of the
/// process; when no block of the thread is in use any more (a database closed), blocks are handed
/// out again from the start of the first chunk, in order.
struct AdapterPool
{
    // One list per size class: 512 / 16 gives 32 lists, for blocks of 16, 32 and so on up to 512
    // bytes.
    FreeBlock* free[kLargestPooled / kGranule] = {};
    std::vector<char*> chunks;
    // Index of the chunk TakeChunk opens next; a value equal to chunks.size() means a new one must
    // be mapped.
    std::size_t nextChunk = 0;
    char* cursor = nullptr;
    std::size_t left = 0;
    // Blocks handed out and not yet returned on this thread. Reaching 0 is what permits the rewind
    // in operator delete.
    std::size_t live = 0;
    /// End of the current chunk's pages made present ahead of the cursor.
    char* present = nullptr;
};

/// Each chunk starts with its pool; chunks are aligned to their size, so a block finds its chunk.
constexpr std::size_t kChunkHeader = 64;

// The address of this object is written into the head of each chunk and compared on delete, so the
// pool must not be moved or copied.
AdapterPool& ThreadPool()
{
    static thread_local AdapterPool pool;
    return pool;
}

// Masks off the low 23 bits of the address to reach the chunk start, where the pool pointer lies.
// Valid only for blocks carved from a chunk: a block from the global heap would lead to unrelated
// memory, so callers rule those out by size first.
AdapterPool* OwnerOf(const void* block)
{
    const auto base = reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t(kChunkBytes) - 1);
    return *reinterpret_cast<AdapterPool* const*>(base);
}

// Rounds up to whole granules and counts from zero: 24 bytes give (24 + 15) / 16 - 1 = 1, the
// 32-byte class, and 512 gives 31. Size 0 would wrap around to a huge index and must not get here.
std::size_t SizeClass(std::size_t size)
{
    return (size + kGranule - 1) / kGranule - 1;
}

// Moves the pool to its next chunk, reusing one it already has before mapping another. Whatever
// was left of the current chunk stays unused until the pool rewinds.
void TakeChunk(AdapterPool& pool)
{
    if (pool.nextChunk == pool.chunks.size()) {
        // Twice the size, then trimmed to an aligned chunk, in huge pages where the kernel has them:
        // making the pages present costs a third less of a fresh open than in small pages, even on a
        // busy machine.
        void* area = mmap(nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(area);
        // An area of 16 MiB contains an aligned 8 MiB chunk wherever it starts. If it starts 3 MiB
        // past a boundary, 5 MiB are unmapped in front and 3 MiB behind.
        const std::uintptr_t aligned = (start + kChunkBytes - 1) & ~(std::uintptr_t(kChunkBytes) - 1);
        if (aligned > start)
            munmap(area, aligned - start);
        if (aligned + kChunkBytes < start + 2 * kChunkBytes)
            munmap(reinterpret_cast<void*>(aligned + kChunkBytes), start + 2 * kChunkBytes - aligned - kChunkBytes);
        auto* chunk = reinterpret_cast<char*>(aligned);
        // Only a hint: the result is ignored, because the chunk works with small pages too.
        madvise(chunk, kChunkBytes, MADV_HUGEPAGE);
        *reinterpret_cast<AdapterPool**>(chunk) = &pool;
        pool.chunks.push_back(chunk);
        pool.present = chunk;
    } else {
        // A chunk used before has its pages already.
        pool.present = pool.chunks[pool.nextChunk] + kChunkBytes;
    }
    // Skips the header, since a block placed there would overwrite the pool pointer that OwnerOf
    // reads.
    pool.cursor = pool.chunks[pool.nextChunk++] + kChunkHeader;
    pool.left = kChunkBytes - kChunkHeader;
}

/// Makes the pages up to the cursor and a step beyond present in one call: a fault per page costs
/// several times more. Where the kernel cannot, the pages come by faults as before.
void MakePresent(AdapterPool& pool)
{
#ifdef MADV_POPULATE_WRITE
    // The first refusal switches the attempt off for the whole process, so later chunks do not
    // repeat a failing call.
    static bool supported = true;
    // The caller has already moved the cursor and reduced the remainder by the same amount, so
    // their sum is still the end of the chunk.
    char* const end = pool.cursor + pool.left;
    while (supported && pool.present < pool.cursor) {
        const std::size_t step = std::min<std::size_t>(kPresentStep, static_cast<std::size_t>(end - pool.present));
        if (madvise(pool.present, step, MADV_POPULATE_WRITE) != 0) {
            supported = false;
            break;
        }
        pool.present += step;
    }
    // Pretending that the whole chunk is present keeps operator new from calling here again for
    // it.
    if (!supported)
        pool.present = end;
#else
    pool.present = pool.cursor + pool.left;
#endif
}

} // namespace

// Takes a freed block of the same class if there is one, else carves the next bytes at the cursor.
// The block is as large as its class, not as the request, so that a later object of any size in
// that class fits.
void* VRefHandler::operator new(std::size_t size)
{
    if (!EDITOR_POOLED_ADAPTERS || size == 0 || size > kLargestPooled)
        return ::operator new(size);
    AdapterPool& pool = ThreadPool();
    const std::size_t sizeClass = SizeClass(size);
    ++pool.live;
    if (FreeBlock* block = pool.free[sizeClass]) {
        pool.free[sizeClass] = block->next;
        return block;
    }
    const std::size_t bytes = (sizeClass + 1) * kGranule;
    // A request for 64 bytes with 48 left opens the next chunk; a block never spans two.
    if (pool.left < bytes)
        TakeChunk(pool);
    void* block = pool.cursor;
    pool.cursor += bytes;
    pool.left -= bytes;
    if (pool.cursor > pool.present)
        MakePresent(pool);
    return block;
}

// The size must fall into the same class as at allocation, since it selects the free list. The
// virtual destructor ensures that a delete through a base pointer passes the size of the real
// object.
void VRefHandler::operator delete(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (!EDITOR_POOLED_ADAPTERS || size == 0 || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    AdapterPool& pool = ThreadPool();
    // A block of another thread's pool stays counted there and is not used again.
    if (OwnerOf(block) != &pool)
        return;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[SizeClass(size)];
    pool.free[SizeClass(size)] = freed;
    if (--pool.live == 0) {
        // The rewind hands out the same memory from the cursor again, so the lists must be emptied
        // first: a block still listed would be given to two objects. With left at 0, the next
        // allocation goes through TakeChunk and starts at chunk 0.
        for (FreeBlock*& list : pool.free)
            list = nullptr;
        pool.nextChunk = 0;
        pool.cursor = nullptr;
        pool.left = 0;
    }
}

VRefHandler::VRefHandler()
    : mMyAddress(AddressTag(this))
{
}

// A copy lives at another address and has no references yet, so it takes its own tag and starts at
// count 0 instead of copying either.
VRefHandler::VRefHandler(const VRefHandler&)
    : mMyAddress(AddressTag(this))
{
}

VRefHandler::~VRefHandler() noexcept(false)
{
    // Release has already brought the count to 0 when it deletes the object, so a deletion while
    // references remain fails the second check.
    SgbAssert(mMyAddress == AddressTag(this), "mMyAddress == this", "Data\\SigbaseDataAd", 250);
    SgbAssert(mRefCount == 0, "mRefCount == 0", "Data\\SigbaseDataAd", 251);
    // Marks the object as destroyed: -1 is not 0 and the complement of a tag never equals the tag,
    // so both checks above would fail on these values.
    mRefCount = -1;
    mMyAddress = ~AddressTag(this);
}

void VObjValidator::AssertValid() const
{
    // A call through a null pointer is caught by the caller's own check; here the object exists.
    const void* self = this;
    SgbAssert(self != nullptr, "this", "Data\\VObjValidator", 91);
    SgbAssert(mValidationState == created, "mValidationState == created", "Data\\VObjValidator", 93);
}

// One list serves all adapters that have none, so it is handed out const only.
const VSgbAttributeList& SharedEmptyAttributeList()
{
    static const VSgbAttributeList list;
    return list;
}

VDataAdRoot::VDataAdRoot(VSgbDatabase& database)
    : mDatabase(&database)
{
}

struct VDataAdRoot::Extras
{
    std::unique_ptr<VSgbAttributeList> attributes;
    std::unique_ptr<VValidationResultSet> result;
};

VSgbAttributeList* VDataAdRoot::AttributeListOrNull() const
{
    return mExtras ? mExtras->attributes.get() : nullptr;
}

// Creates the shared block if needed, but the pointer returned may still be null. A caller that
// leaves it null should call DropEmptyExtras, or the object keeps an empty block.
std::unique_ptr<VSgbAttributeList>& VDataAdRoot::AttributeListSlot()
{
    if (!mExtras)
        mExtras = std::make_unique<Extras>();
    return mExtras->attributes;
}

VValidationResultSet* VDataAdRoot::ValidationResultOrNull() const
{
    return mExtras ? mExtras->result.get() : nullptr;
}

std::unique_ptr<VValidationResultSet>& VDataAdRoot::ValidationResultSlot()
{
    if (!mExtras)
        mExtras = std::make_unique<Extras>();
    return mExtras->result;
}

void VDataAdRoot::DropEmptyExtras()
{
    if (mExtras && !mExtras->attributes && !mExtras->result)
        mExtras.reset();
}

VDataAdRoot::VDataAdRoot(const VDataAdRoot& other)
    : VRefHandler()
    , VObjValidator()
    , mAttributesLoaded(other.mAttributesLoaded)
    , mDatabase(other.mDatabase)
{
    // An original without a list leaves the copy without one as well. The loaded flag is copied
    // either way, so a copy of a loaded object does not load again.
    if (const VSgbAttributeList* list = other.AttributeListOrNull()) {
        auto& slot = AttributeListSlot();
        slot = std::make_unique<VSgbAttributeList>();
        slot->assign(list->begin(), list->end());
    }
}

VDataAdRoot::~VDataAdRoot()
{
    // Releases the attributes before the validation result; the default member destruction would
    // do it in the opposite order.
    if (mExtras) {
        mExtras->attributes.reset();
        mExtras->result.reset();
    }
}

// A stored validation result survives this; the shared block goes only when there is none.
void VDataAdRoot::UnloadAttributes()
{
    if (mExtras) {
        mExtras->attributes.reset();
        DropEmptyExtras();
    }
    mAttributesLoaded = 0;
}

void VDataAdRoot::ValidateChecked(
    VValidationResultSet& result, VSgbDatabase& database, std::vector<const VDataAdRoot*>& /*validated*/)
{
    result = Validate(database);
}

VValidationResultSet VDataAdRoot::Validate(VSgbDatabase&)
{
    return VValidationResultSet();
}

// LoadAttributes does nothing in the root, so a class that does not override it gets the shared
// empty list unless one was set.
const VSgbAttributeList& VDataAdRoot::GetAttributeList()
{
    LoadAttributes();
    const VSgbAttributeList* list = AttributeListOrNull();
    return list ? *list : SharedEmptyAttributeList();
}

void VDataAdRoot::SetAttributeList(const VSgbAttributeList& list)
{
    mAttributesLoaded = 1;
    // Keeps the old list alive until the function returns. The argument may be this very list, as
    // in SetAttributeList(GetAttributeList()), and is still read by the copy below.
    std::unique_ptr<VSgbAttributeList> replaced = mExtras ? std::move(mExtras->attributes) : nullptr;
    if (!list.empty()) {
        auto& slot = AttributeListSlot();
        slot = std::make_unique<VSgbAttributeList>();
        slot->assign(list.begin(), list.end());
    } else {
        DropEmptyExtras();
    }
}

VSgbAttribute* VDataAdRoot::FindAttribute(const VDataAdRoot& attrDefAd)
{
    LoadAttributes();
    VSgbAttributeList* list = AttributeListOrNull();
    return list ? list->Find(attrDefAd) : nullptr;
}

// The index counts the definitions of the type, not the entries of the list. With definitions A,
// B, C and a list holding A and C, index 2 gives C and index 1 gives null.
VSgbAttribute* VDataAdRoot::GetAttributeAt(int index)
{
    const std::vector<VAttrDefAd*> definitions = mDatabase->CollectAttrDefsOfObjectType(GetObjectType());
    if (index < 0 || static_cast<std::size_t>(index) >= definitions.size())
        return nullptr;
    VAttrDefAd* definition = definitions[static_cast<std::size_t>(index)];
    SgbAssert(definition != nullptr, "pAttrDef", "Data\\SigbaseDataAd", 608);
    VSgbAttributeList* list = AttributeListOrNull();
    if (!list)
        return nullptr;
    for (VSgbAttribute& attribute : *list)
        if (attribute.GetAttrDefAd() == definition)
            return &attribute;
    return nullptr;
}

bool VDataAdRoot::RemoveAttribute(const VDataAdRoot& attrDefAd)
{
    VSgbAttributeList* list = AttributeListOrNull();
    if (!mAttributesLoaded || !list)
        return true;
    return list->Remove(attrDefAd);
}

void VDataAdRoot::AddAttribute(const VSgbAttribute& attribute)
{
    // Anything that fills the list through here must set the loaded flag first, or its attributes
    // are silently dropped.
    if (mAttributesLoaded != 1)
        return;
    auto& slot = AttributeListSlot();
    if (!slot)
        slot = std::make_unique<VSgbAttributeList>();
    slot->push_back(attribute);
}

struct VAttrDefsOfTypeScope::Cache
{
    struct Entry
    {
        const VSgbDatabase* database = nullptr;
        int objectType = 0;
        // Version of the definition list the answer was collected from; a different current
        // version makes the answer stale.
        std::uint64_t version = 0;
        std::vector<VAttrDefAd*> definitions;
    };
    std::deque<Entry> entries; // a deque: answers handed out stay where they are
    /// The last entry asked for of each of two databases (a comparison alternates between them).
    Entry* recent[2] = { nullptr, nullptr };
};

namespace {

// Points to the cache owned by the outermost scope of this thread; null when no scope is alive.
thread_local VAttrDefsOfTypeScope::Cache* tAttrDefsOfType = nullptr;

/// The scope's answer for the type, or null outside a scope.
const std::vector<VAttrDefAd*>* ScopedAttrDefsOfType(VSgbDatabase& database, int objectType)
{
    VAttrDefsOfTypeScope::Cache* cache = tAttrDefsOfType;
    if (!cache)
        return nullptr;
    const std::uint64_t version = database.GetAttrDefList().Version();
    const auto matches = [&](const VAttrDefsOfTypeScope::Cache::Entry* entry) {
        return entry && entry->database == &database && entry->objectType == objectType;
    };
    VAttrDefsOfTypeScope::Cache::Entry* entry = nullptr;
    if (matches(cache->recent[0])) {
        entry = cache->recent[0];
    } else if (matches(cache->recent[1])) {
        entry = cache->recent[1];
    } else {
        for (VAttrDefsOfTypeScope::Cache::Entry& known : cache->entries)
            if (matches(&known)) {
                entry = &known;
                break;
            }
        if (!entry) {
            entry = &cache->entries.emplace_back();
            entry->database = &database;
            entry->objectType = objectType;
            // The complement differs from the current version, so a new entry always counts as
            // stale and is filled below.
            entry->version = ~version;
        }
        // The newest first; the other database's entry stays second.
        if (cache->recent[0] && cache->recent[0]->database != &database)
            cache->recent[1] = cache->recent[0];
        // Comparing databases A and B leaves one entry of each here. When A's next object type is
        // asked for, it replaces A's old entry and B's stays, so alternating lookups seldom search
        // the deque.
        cache->recent[0] = entry;
    }
    // Refills the same vector, so an answer handed out earlier changes with it. The version is
    // stored last: if collecting throws, the entry remains stale and is collected again next time.
    if (entry->version != version) {
        entry->definitions = database.CollectAttrDefsOfObjectType(objectType);
        entry->version = version;
    }
    return &entry->definitions;
}

/// The object whose ReadAttributes runs, and where its load goes instead of its own list.
struct AttributeReadTarget
{
    const VDataAdRoot* object = nullptr;
    std::vector<VSgbAttribute>* storage = nullptr;
};

thread_local AttributeReadTarget* tAttributeReadTarget = nullptr;

} // namespace

// Only a scope that finds no cache creates one. An inner scope has a null mCache, which tells its
// destructor to leave the pointer alone, so scopes must end in reverse order on the thread that
// opened them.
VAttrDefsOfTypeScope::VAttrDefsOfTypeScope()
{
    if (!tAttrDefsOfType) {
        mCache = std::make_unique<Cache>();
        tAttrDefsOfType = mCache.get();
    }
}

VAttrDefsOfTypeScope::~VAttrDefsOfTypeScope()
{
    if (mCache)
        tAttrDefsOfType = nullptr;
}

// The keys come from virtual getters and are dereferenced unchecked, so an override must not
// return null; the root versions return the null key.
void VDataAdRoot::LoadAttributesFromDatabase()
{
    LoadAttributesFor(GetObjectType(), *GetDbID(), *GetOptID1(), *GetOptID2());
}

void VDataAdRoot::LoadAttributesFor(
    int objectType, const VSgbKey& key, const VSgbKey& optKey1, const VSgbKey& optKey2)
{
    SgbAssert(mDatabase != nullptr, "mDatabase != 0", "Data\\SigbaseDataAd", 256);
    if (mAttributesLoaded)
        return;
    // ReadAttributes of this object: the attributes go to its storage and the object stays unloaded.
    AttributeReadTarget* const target
        = tAttributeReadTarget && tAttributeReadTarget->object == this ? tAttributeReadTarget : nullptr;
    // Must come before the loop, because AddAttribute ignores calls on an unloaded object.
    if (!target)
        mAttributesLoaded = 1;
    std::vector<VAttrDefAd*> collected;
    const std::vector<VAttrDefAd*>* definitions = ScopedAttrDefsOfType(*mDatabase, objectType);
    if (!definitions) {
        collected = mDatabase->CollectAttrDefsOfObjectType(objectType);
        definitions = &collected;
    }
    for (VAttrDefAd* definition : *definitions) {
        // A definition without a value still gets an entry, with a null value, which stands for
        // the definition's default.
        VAttrValAd* value = mDatabase->FindAttributeValue(key, *definition->GetDbID(), optKey1, optKey2);
        if (value)
            value->SetObjectAd(this);
        if (target)
            target->storage->emplace_back(definition, value);
        else
            AddAttribute(VSgbAttribute(definition, value));
    }
}

// Lends storage to the object's own LoadAttributes through the thread-local target, so the
// attributes can be listed without the object keeping them. The target names the object, so loads
// of other objects triggered meanwhile still fill their own lists.
void VDataAdRoot::ReadAttributes(std::vector<VSgbAttribute>& storage, std::vector<const VSgbAttribute*>& out)
{
    out.clear();
    storage.clear();
    if (!mAttributesLoaded && !AttributeListOrNull()) {
        AttributeReadTarget target { this, &storage };
        AttributeReadTarget* const outer = tAttributeReadTarget;
        tAttributeReadTarget = &target;
        // Puts the previous target back even if LoadAttributes throws, and lets calls for
        // different objects nest.
        struct Restore
        {
            AttributeReadTarget* outer;
            ~Restore() { tAttributeReadTarget = outer; }
        } restore { outer };
        LoadAttributes();
        if (mAttributesLoaded || AttributeListOrNull()) {
            // Its LoadAttributes keeps a list by other means: that list, as GetAttributeList answers.
            storage.clear();
            if (const VSgbAttributeList* list = AttributeListOrNull())
                for (const VSgbAttribute& attribute : *list)
                    out.push_back(&attribute);
            return;
        }
        // Pointers are taken only after the load is complete, because a growing vector moves its
        // elements.
        for (const VSgbAttribute& attribute : storage)
            out.push_back(&attribute);
        return;
    }
    for (const VSgbAttribute& attribute : GetAttributeList())
        out.push_back(&attribute);
}

void VDataAdRoot::SortAttributes()
{
    LoadAttributes();
    // Sorting a std::list relinks its nodes, so pointers to the attributes stay valid.
    if (VSgbAttributeList* list = AttributeListOrNull())
        list->sort();
}

// Brings the target's value into line with the source: no source value detaches the target's, a
// missing target value is created as a copy, an equal one is left alone, and a different one gets
// the source's number and text.
VValidationResultSet VDataAdRoot::AssignAttribute(const VSgbAttribute& src)
{
    // FindAttribute loads this object's attributes first, so a null here means there is no
    // attribute for that definition even after loading.
    VSgbAttribute* dst = FindAttribute(*src.GetAttrDefAd());
    if (!dst) {
        OutputDebugText(FormatMessageText(
            VResString(33157).str(), { "dstAttribute != NULL", "Data\\SigbaseDataAd", 693 }));
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_Unspecified));
    }
    VAttrValAd* srcValue = src.GetAttrValAd();
    if (!srcValue) {
        if (dst->GetAttrValAd())
            dst->SetAttrValAd(nullptr);
        return VValidationResultSet();
    }
    if (!dst->GetAttrValAd()) {
        auto* copy = new VAttrValAd(*srcValue);
        dst->SetAttrValAd(copy);
    } else if (dst->GetAttrValAd()->IsEqual(*srcValue)) {
        return VValidationResultSet();
    }
    SgbAssert(*dst->GetAttrDefAd() == *src.GetAttrDefAd(), "*dstAttrDefAd == *srcAttrDefAd",
        "Data\\SigbaseDataAd", 719);
    VAttrValAd& dstValue = *dst->GetAttrValAd();
    VValidationResult res = dstValue.SetNumberValue(srcValue->GetNumberValue());
    SgbAssert(res.Code() == 0, "res == VValidationResult::Info_Ok", "Data\\SigbaseDataAd", 721);
    res = dstValue.SetStringValue(srcValue->GetStringValue());
    SgbAssert(res.Code() == 0, "res == VValidationResult::Info_Ok", "Data\\SigbaseDataAd", 724);
    return VValidationResultSet(res);
}

bool VDataAdRoot::IsRelation() const
{
    AssertFailed("0", "data\\SigbaseDataAdRoot", 211);
}

// The address of this object is the sign for "nothing stored". SetValidationResult compares
// addresses, so another empty set passed to it is stored like any other result.
const VValidationResultSet& VDataAdRoot::EmptyValidationResult()
{
    static const VValidationResultSet empty;
    return empty;
}

const VValidationResultSet& VDataAdRoot::GetValidationResult() const
{
    const VValidationResultSet* stored = ValidationResultOrNull();
    return stored ? *stored : EmptyValidationResult();
}

void VDataAdRoot::SetValidationResult(const VValidationResultSet& result)
{
    // Without this test, storing the object's own result again would destroy it below before it is
    // copied.
    if (&result == ValidationResultOrNull()) {
        return;
    }
    if (mExtras)
        mExtras->result.reset();
    if (&result != &EmptyValidationResult())
        ValidationResultSlot() = std::make_unique<VValidationResultSet>(result);
    else
        DropEmptyExtras();
}

void VDataAdRoot::AddValidationEntry(const VValidationResult& entry)
{
    // Entries go to a set of the object's own, created on first use, never to the shared empty
    // one.
    auto& slot = ValidationResultSlot();
    if (!slot)
        slot = std::make_unique<VValidationResultSet>();
    slot->Add(entry);
}

// Error statuses up to 13 map to the status plus 247, so 1 gives 248 and 13 gives 260. Code 250 is
// left out because status 3 counts as no error. Status 14 has no case and ends at 282, which is
// why 15 gives 261.
int VDataAdRoot::CheckColumnStatus(DBSTATUS status)
{
    switch (status) {
    case 0:
    case 3:
        return 0;
    case 1:
        return 248;
    case 2:
        return 249;
    case 4:
        return 251;
    case 5:
        return 252;
    case 6:
        return 253;
    case 7:
        return 254;
    case 8:
        return 255;
    case 9:
        return 256;
    case 10:
        return 257;
    case 11:
        return 258;
    case 12:
        return 259;
    case 13:
        return 260;
    case 15:
        return 261;
    default:
        break;
    }
    OutputDebugText(FormatMessageText(
        VResString(33167).str(), { static_cast<int>(status), "dbStatus", "Data\\SigbaseDataAdRoot", 260 }));
    OutputDebugText(FormatMessageText(VResString(33152).str(), { "Data\\SigbaseDataAdRoot", 261, 282 }));
    return 282;
}

namespace {

// Holds counters for object types outside 0 to 63, negative ones included.
std::map<int, VSgbKey>& NewKeyCounters()
{
    static std::map<int, VSgbKey> counters;
    return counters;
}

// The entity tables whose counters the document template resets.
constexpr int kEntityTypes[] = { 0, 2, 4, 6, 8, 10, 11, 20, 22 };

} // namespace

// Returns a reference to the counter itself, so a caller can advance it in place. It stays valid,
// since neither the array nor the nodes of the map move.
VSgbKey& NewKeyCounter(int objectType)
{
    // Every row read asks for its table's counter: the object types in use answer from an array.
    static std::array<VSgbKey, 64>& small = *[] {
        // The lambda runs once, on the first call, so the counters are filled before any is read
        // and are not reset by later calls.
        static std::array<VSgbKey, 64> counters;
        counters.fill({ 0, DBSTATUS_S_OK });
        return &counters;
    }();
    if (objectType >= 0 && objectType < static_cast<int>(small.size()))
        return small[static_cast<std::size_t>(objectType)];
    // Inserts a zero counter only if the type has none; an existing count is kept.
    auto [it, inserted] = NewKeyCounters().try_emplace(objectType, VSgbKey { 0, DBSTATUS_S_OK });
    return it->second;
}

void ResetNewKeyCounters()
{
    // Assigns in place, so references obtained earlier see the reset. A type not in the list, such
    // as 12, keeps counting.
    for (int type : kEntityTypes)
        NewKeyCounter(type) = { 0, DBSTATUS_S_OK };
}

} // namespace editor
