// Comparison records: lines, pairing of sub-objects, the recursive comparison and the take-over.
#include "editor/compare/diff_record.h"

#include "editor/compare/diff_kinds.h"
#include "editor/compare/internal/lookups.h"
#include "editor/compare/internal/pair_status.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/database/attribute_value_index.h"
#include "editor/document/sgb_document.h"
#include "editor/globals/code_tables.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/view_data_root.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <strings.h>
#include <type_traits>

namespace editor {

namespace {

// Source labels that SgbAssert and AssertFailed get with the expression text. The second one marks
// the checks on sides and on the objects of a set, the first one the rest.
constexpr char kRecordSource[] = "Data\\SgbDiffDataRoot";
constexpr char kTemplateSource[] = "Data\\SgbDiffData";

/// The effective number of an attribute: its value's, else the definition's default.
double EffectiveNumber(const VSgbAttribute& attribute)
{
    if (const VAttrValAd* value = attribute.GetAttrValAd())
        return value->GetNumberValue();
    return attribute.GetAttrDefAd()->GetNumberValue();
}

// Takes the same branch as EffectiveNumber. CopyAttrValue reads number and text one after the
// other, and both must come from the same place: either both from the object's own value or both
// from the definition.
std::string EffectiveText(const VSgbAttribute& attribute)
{
    if (const VAttrValAd* value = attribute.GetAttrValAd())
        return value->GetStringValue();
    return attribute.GetAttrDefAd()->GetDefaultString();
}

/// Stores number and text into the object's attribute of the definition: its own value changed on a
/// copy and assigned, or a new value created.
VValidationResultSet StoreAttributeValue(VSgbDatabaseDocument& document, VDataAdRoot& object,
    const VAttrDefAd& definition, double number, const std::string& text, VSgbDoneCommands* doneCommands)
{
    // The definition must already be among the object's attributes, with or without a value of its
    // own. If it is not, nothing is written and the caller gets RuntimeError_Unspecified.
    VSgbAttribute* attribute = object.FindAttribute(definition);
    if (!attribute)
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_Unspecified));
    VValidationResultSet result;
    if (VAttrValAd* value = attribute->GetAttrValAd()) {
        // Number and text are two separate steps, and either can be refused with a result type of
        // 120 or more. Because they work on a copy, a refused text does not leave the live value
        // with the new number and the old text. Results below 120 are collected and handed on with
        // the final one.
        VAttrValAd copy(*value);
        result.Add(copy.SetNumberValue(number));
        if (result.Type() >= 120)
            return result;
        result.Add(copy.SetStringValue(text));
        if (result.Type() >= 120)
            return result;
        // This is the only write to the existing value. It goes through the document, so the
        // change lands in doneCommands when the caller passes such a list.
        result.Append(document.AssignObject(*value, copy, doneCommands));
        return result;
    }
    // The two option IDs are read only from a row object that is a relation. For everything else
    // both are passed as null keys, and GetOptID1 and GetOptID2 are not touched at all.
    const bool relation = object.IsRowObject() && object.IsRelation();
    const VSgbKey nullKey { 0, DBSTATUS_S_ISNULL };
    VAttrValAd* created = nullptr;
    result.Append(document.CreateDataAd(*object.GetDbID(), *definition.GetDbID(), number, text, created,
        relation ? *object.GetOptID1() : nullKey, relation ? *object.GetOptID2() : nullKey, doneCommands));
    // The attribute learns of its new value only when creation succeeded and really handed an
    // object back. From then on GetAttrValAd finds it, and the next store on this attribute takes
    // the copy-and-assign branch above.
    if (result.Type() < 120 && created)
        attribute->SetAttrValAd(created);
    return result;
}

/// Runs a copy into the document with a composed command of its own, kept in doneCommands (one undo
/// step) or registered for Undo.
template <typename Fn>
VValidationResultSet RunCopy(VSgbDatabaseDocument& target, VSgbDoneCommands* doneCommands, Fn&& copy)
{
    // Asked before the command exists, so a refusal (120 or more) returns its code with nothing to
    // undo or to delete.
    const int code = target.CanModify();
    if (code >= 120)
        return VValidationResultSet(VValidationResult(code));
    // Owned by this function only until the copy has ended. An exception undoes what was done so
    // far, deletes the command and passes the exception on. After a normal return the command goes
    // to doneCommands or to the manager, whatever the result set says, and is not deleted here.
    auto* command = new VSgbComposedCommand(TheCommandManager());
    VValidationResultSet result;
    try {
        result = copy(*command);
    } catch (...) {
        command->Undo();
        delete command;
        throw;
    }
    if (doneCommands)
        doneCommands->AddCommand(*command);
    else
        command->RegisterWithManager();
    return result;
}

} // namespace

void DiffAssertAttr(bool ok)
{
    SgbAssert(ok, "mAttrValueFixedSet.GetAttrCount() > aAttrIdx", kRecordSource, 0);
}

// Sub-object pairs and sets.

const VSgbDiffSide& VSgbDiffSubObjInfo::SubObj() const
{
    // The first side present stands for the pair, so data 0 wins when both exist. A pair without
    // sides does not occur in a set: AddSubObj creates each pair with one side, and OpenColumn
    // erases the pairs it has emptied.
    for (const auto& side : sides)
        if (side)
            return *side;
    AssertFailed("0", kRecordSource, 0);
}

// Prepares one column for refilling. In a set with one column, OpenColumn(1) gives each pair a
// second, null side and raises the count to 2. A later OpenColumn(0) drops side 0 of each pair and
// erases the pairs that had nothing else. A column beyond the next free one is an assertion, since
// the sides vectors would no longer match the count.
void VSgbDiffSubObjSet::OpenColumn(unsigned dataNo)
{
    SgbAssert(dataNo <= mMaxColumns, "colIdx <= mMaxColumns", kRecordSource, 0);
    // mIndex holds iterators into mPairs. Erasing below would leave some of them dangling, so the
    // index is given up before anything changes.
    mIndexValid = false;
    if (dataNo == mMaxColumns) {
        for (auto& pair : mPairs)
            pair.second->sides.emplace_back();
        ++mMaxColumns;
        return;
    }
    for (auto it = mPairs.begin(); it != mPairs.end();) {
        it->second->sides[dataNo].reset();
        const bool empty = std::none_of(it->second->sides.begin(), it->second->sides.end(),
            [](const std::unique_ptr<VSgbDiffSide>& side) { return side != nullptr; });
        it = empty ? mPairs.erase(it) : std::next(it);
    }
}

// Pairs objects of equal key in the order they are offered. Say data 0 offers X and Y under one
// key and data 1 then offers Z. X opens a pair, Y finds that side taken and opens a second one,
// and Z takes the free side beside X. The lines are X with Z and Y alone, both marked as not
// unique, because the key alone does not tell which objects belong together.
void VSgbDiffSubObjSet::AddSubObj(unsigned dataNo, std::unique_ptr<VSgbDiffSide> side, bool byName)
{
    SgbAssert(dataNo < mMaxColumns, "colIdx < mMaxColumns", kRecordSource, 0);
    mIndexValid = false;
    // The key is taken as a copy while side still owns its object; side is moved away further
    // down.
    std::string key = byName ? side->GetName() : side->GetIdentText();
    bool unique = true;
    auto range = mPairs.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        auto& entry = it->second->sides[dataNo];
        if (!entry) {
            entry = std::move(side);
            return;
        }
        if (entry->Identity() == side->Identity())
            return; // one object offered twice counts once
        it->second->unique = false;
        unique = false;
    }
    auto info = std::make_unique<VSgbDiffSubObjInfo>();
    info->sides.resize(mMaxColumns);
    info->sides[dataNo] = std::move(side);
    info->unique = unique;
    // The hint is the end of the range of equal keys, so the new pair lands behind the others of
    // its key. The loop above relies on this: it meets the pairs in the order they were opened and
    // fills the oldest free side first.
    mPairs.emplace_hint(range.second, std::move(key), std::move(info));
}

// Lines are addressed by number, which a multimap can only answer by walking. The first access
// after a change therefore lists the iterators in key order, and later ones index directly. The
// const_cast only serves to get iterators through which PairAt can hand out pairs that may be
// changed.
void VSgbDiffSubObjSet::BuildIndex() const
{
    if (mIndexValid)
        return;
    auto& pairs = const_cast<std::multimap<std::string, std::unique_ptr<VSgbDiffSubObjInfo>>&>(mPairs);
    mIndex.clear();
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
        mIndex.push_back(it);
    mIndexValid = true;
}

// The reference points to the pair on the heap, not into the index, so it outlives a rebuild of
// the index. It ends when OpenColumn erases the pair.
VSgbDiffSubObjInfo& VSgbDiffSubObjSet::PairAt(std::size_t idx)
{
    BuildIndex();
    SgbAssert(idx < mIndex.size(), "attrIdx < GetAttrCount()", kRecordSource, 0);
    return *mIndex[idx]->second;
}

const std::string& VSgbDiffSubObjSet::KeyAt(std::size_t idx) const
{
    BuildIndex();
    SgbAssert(idx < mIndex.size(), "attrIdx < GetAttrCount()", kRecordSource, 0);
    return mIndex[idx]->first;
}

// The cache.

VSgbDiffContext::VSgbDiffContext()
    : mLookups(std::make_unique<VSgbDiffLookups>())
{
}

// The slots hold counted references as packed bits, which no member destructor would give back.
// That has to happen here, while mSlots and mShapes still exist. The entries release their own
// sides when the chunks go.
VSgbDiffContext::~VSgbDiffContext()
{
    ReleaseSlots();
}

VSgbDiffContext::Entry::Entry()
{
    // Made chunk by chunk, for the keys that need more than their slot.
    static_assert(sizeof(Entry) <= 72, "an entry grew");
    // An entry starts with the status of a new comparison, so Overall can be read before the pair
    // is decided. A cycle that comes back to the pair meanwhile gets just this status.
    SetOverall(VDiffCompareStatus());
}

VSgbDiffContext::Entry::~Entry()
{
    ReleaseSides();
}

// Makes the entry able to recreate its record: it holds a reference on each object and node and
// remembers the documents by their index. Both kinds are set to the pair's kind; Drop corrects the
// second one when the sides differ. With a count of 1 the second side stays null.
void VSgbDiffContext::Entry::KeepSides(const VSgbDiffPairRef& pair, std::uint8_t doc0, std::uint8_t doc1)
{
    ReleaseSides();
    count = static_cast<std::uint8_t>(pair.count);
    docs[0] = doc0;
    docs[1] = doc1;
    for (unsigned i = 0; i < 2; ++i) {
        kinds[i] = static_cast<std::int16_t>(pair.kind);
        adapters[i] = i < pair.count ? pair.adapters[i] : nullptr;
        nodes[i] = i < pair.count ? pair.nodes[i] : nullptr;
        if (adapters[i])
            adapters[i]->AddRef();
        if (nodes[i])
            nodes[i]->AddRef();
    }
}

// Pointers and count are reset along with the release, so a second call does nothing. Store,
// Rebuild and the destructor can therefore all call it without asking whether sides are held.
void VSgbDiffContext::Entry::ReleaseSides()
{
    for (unsigned i = 0; i < 2; ++i) {
        if (adapters[i])
            adapters[i]->Release();
        if (nodes[i])
            nodes[i]->Release();
        adapters[i] = nullptr;
        nodes[i] = nullptr;
    }
    count = 0;
}

void VSgbDiffContext::Clear()
{
    // The order matters: the references can only be found through the slot words and the shapes,
    // so they go back before either is dropped. The swap then returns the memory of the table,
    // which clear() would keep as capacity.
    ReleaseSlots();
    std::vector<Slot>().swap(mSlots);
    mKeys = 0;
    mShapes.clear();
    mLastShape = 0;
    // Destroys the entries, and with them their records, line statuses and held sides. The counter
    // must start at 0 again with the empty list, because NewEntry opens a chunk whenever the
    // counter reaches a multiple of the chunk size.
    mChunks.clear();
    mCount = 0;
    mDocs.clear();
    mLookups->Clear();
}

// Turns a document into the byte that entries and shapes store. Documents are only appended until
// Clear, so an index once given out keeps its meaning. The assertion limits the list to 255
// documents, index 254 being the last.
std::uint8_t VSgbDiffContext::DocIndex(VSgbDatabaseDocument* document)
{
    for (std::size_t i = 0; i < mDocs.size(); ++i)
        if (mDocs[i] == document)
            return static_cast<std::uint8_t>(i);
    SgbAssert(mDocs.size() < 255, "mDocs.size() < 255", kRecordSource, 0);
    mDocs.push_back(document);
    return static_cast<std::uint8_t>(mDocs.size() - 1);
}

namespace {

// Spreads the bits of an address over the whole word. Each step can be reversed (a shift with xor,
// a multiplication by an odd number), so different inputs give different results before the
// callers cut them down. Zero stays zero.
std::uint64_t DiffCacheMix(std::uint64_t value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    return value;
}

// An entry slot's second word: the entry's number plus one, the status bits and whether they hold,
// the qualifier's tag (0 for none); the top bit is clear.
constexpr std::uint64_t kDiffIndexMask = 0xffffffffULL;
constexpr unsigned kDiffStatusShift = 32;
constexpr std::uint64_t kDiffStatusHeld = 1ULL << 39;
// The mask covers bits 32 to 39 and so takes the held bit along with the status. Clearing it
// leaves a slot that says nothing about the status, and readers turn to the entry.
constexpr std::uint64_t kDiffStatusBits = 0xffULL << kDiffStatusShift;
// The tag takes bits 40 to 62, which is 23 bits, right below the bit that marks a kept pair.
constexpr unsigned kDiffQualifierShift = 40;
// A kept pair's second word: the top bit set, the other side's object (its address in eight-byte
// units), the shape's number, the status bits, and whether the pair is still being compared.
constexpr std::uint64_t kDiffKept = 1ULL << 63;
// 45 bits of eight-byte units reach addresses below 2 to the power of 48. KeptPairStatus tests
// this, and the alignment, before it packs an address. The word then holds the counterpart in bits
// 0 to 44, the shape in 45 to 52, the status in 53 to 58 and the pending mark in bit 59.
constexpr unsigned kDiffCounterpartBits = 45;
constexpr std::uint64_t kDiffCounterpartMask = (1ULL << kDiffCounterpartBits) - 1;
constexpr unsigned kDiffShapeShift = 45;
constexpr std::uint64_t kDiffShapeCount = 256;
constexpr unsigned kDiffKeptStatusShift = 53;
constexpr std::uint64_t kDiffKeptStatusBits = 0x3fULL << kDiffKeptStatusShift;
constexpr std::uint64_t kDiffPending = 1ULL << 59;
// Slots in use at most, in fifths of the table: the table grows beyond; Reserve sizes it to seven
// tenths.
constexpr std::size_t kDiffSlotFifths = 4;
constexpr std::size_t kDiffSmallestTable = 128;
// Stands for "no position known" and cannot be an index of the table. FreeSlot then probes for a
// position itself.
constexpr std::size_t kDiffNoSlot = ~std::size_t(0);

// Zero is reserved for keys without a qualifier, so a qualifier whose hash happens to be zero gets
// tag 1. Two qualifiers can still share a tag; equal tags are therefore only a first filter, and
// SlotOf confirms them by the entry.
std::uint64_t DiffQualifierTag(const void* qualifier)
{
    if (!qualifier)
        return 0;
    const std::uint64_t tag = DiffCacheMix(reinterpret_cast<std::uintptr_t>(qualifier)) >> (kDiffQualifierShift + 1);
    return (tag ? tag : 1) << kDiffQualifierShift;
}

// Six flags in the low six bits. A pair that is compared, different, unique and present on both
// sides gives 1 + 2 + 8 + 16 + 32 = 59. The result stays below 64, which the 0x3f masks of both
// slot forms rely on. A seventh flag would need wider fields in both.
unsigned DiffStatusBitsOf(const VDiffCompareStatus& status)
{
    return (status.mCompared ? 1u : 0u) | (status.mDifferent ? 2u : 0u) | (status.mMissing ? 4u : 0u)
        | (status.mUnique ? 8u : 0u) | (status.mExists[0] ? 16u : 0u) | (status.mExists[1] ? 32u : 0u);
}

// The reverse of DiffStatusBitsOf. It assigns each of the flags, so nothing of the default status
// shows through.
VDiffCompareStatus DiffStatusFromBits(unsigned bits)
{
    VDiffCompareStatus status;
    status.mCompared = (bits & 1u) != 0;
    status.mDifferent = (bits & 2u) != 0;
    status.mMissing = (bits & 4u) != 0;
    status.mUnique = (bits & 8u) != 0;
    status.mExists = { (bits & 16u) != 0, (bits & 32u) != 0 };
    return status;
}

// The held bit is what tells a stored status with no flag set from no stored status at all.
std::uint64_t PackDiffStatus(const VDiffCompareStatus& status)
{
    return (static_cast<std::uint64_t>(DiffStatusBitsOf(status)) << kDiffStatusShift) | kDiffStatusHeld;
}

VDiffCompareStatus UnpackDiffStatus(std::uint64_t meta)
{
    return DiffStatusFromBits(static_cast<unsigned>(meta >> kDiffStatusShift) & 0x3fu);
}

bool IsKeptSlot(std::uint64_t meta)
{
    return (meta & kDiffKept) != 0;
}

/// A kept pair's status; the one of a new pair while it is compared.
VDiffCompareStatus KeptSlotStatus(std::uint64_t meta)
{
    // The status bits of a pending pair are still zero, which would decode as "not compared". The
    // status of a new pair is returned instead, so a cycle that runs back into the pair adds
    // nothing of its own.
    if (meta & kDiffPending)
        return VDiffCompareStatus();
    return DiffStatusFromBits(static_cast<unsigned>((meta & kDiffKeptStatusBits) >> kDiffKeptStatusShift));
}

// Undoes the packing: address 0x1000 was stored as 0x200 and comes back as 0x200 << 3. Zero gives
// null, the pair whose second side has no object.
VDataAdRoot* KeptCounterpart(std::uint64_t meta)
{
    return reinterpret_cast<VDataAdRoot*>(static_cast<std::uintptr_t>((meta & kDiffCounterpartMask) << 3));
}

std::size_t KeptShape(std::uint64_t meta)
{
    return static_cast<std::size_t>((meta >> kDiffShapeShift) & (kDiffShapeCount - 1));
}

// Valid only for kept slots. KeptPairStatus puts a pair into its slot only if the identity is the
// first object itself; the identity of an entry's key may be something else, such as that of a
// list.
VDataAdRoot* KeptIdentity(const void* identity)
{
    return static_cast<VDataAdRoot*>(const_cast<void*>(identity));
}

// The number is stored plus one, so that a used slot is not zero even for entry 0 without
// qualifier and status. Zero as a whole means a free slot, and this must not be called for one,
// nor for a kept pair.
std::uint32_t EntryIndexOf(std::uint64_t meta)
{
    return static_cast<std::uint32_t>(meta & kDiffIndexMask) - 1;
}

/// The first slot of a key in a table of size slots: addresses share their low bits, so both are
/// mixed first; objects of one page stay within a few cache lines of the table.
std::size_t DiffHomeSlot(const void* identity, const void* qualifier, std::size_t size)
{
    // The page of the address and the qualifier choose the region, and the 64-byte block within
    // the page adds 0 to 63 slots. Objects at 0x10040 and 0x10080 thus start one slot apart.
    // Multiplying by size and keeping the upper half scales the hash to the table without a
    // division. The sum is less than 63 slots beyond the table at most, so one subtraction is
    // enough, given a table of at least 128 slots.
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(identity);
    const std::uint64_t hash = DiffCacheMix(address >> 12)
        + DiffCacheMix(reinterpret_cast<std::uintptr_t>(qualifier) + 0x9e3779b97f4a7c15ULL) * 31;
    const std::size_t home = static_cast<std::size_t>((static_cast<unsigned __int128>(hash) * size) >> 64)
        + static_cast<std::size_t>((address >> 6) & 63);
    return home >= size ? home - size : home;
}

} // namespace

VDiffCompareStatus VSgbDiffContext::Entry::Overall() const
{
    return DiffStatusFromBits(overall);
}

void VSgbDiffContext::Entry::SetOverall(const VDiffCompareStatus& status)
{
    overall = static_cast<std::uint8_t>(DiffStatusBitsOf(status));
}

std::size_t VSgbDiffContext::HomeOf(const void* identity, const void* qualifier) const
{
    return DiffHomeSlot(identity, qualifier, mSlots.size());
}

// A slot has no room for the qualifier itself. A kept pair finds it as the first node of its
// shape. For an entry, tag 0 already says there is none, which spares reading the entry.
const void* VSgbDiffContext::QualifierOf(const Slot& slot) const
{
    if (IsKeptSlot(slot.meta))
        return mShapes[KeptShape(slot.meta)].nodes[0];
    return (slot.meta >> kDiffQualifierShift) == 0 ? nullptr : At(EntryIndexOf(slot.meta)).qualifier;
}

// Probes slot by slot from the home position. On a miss free receives the slot that ended the
// search, where the key would go. With an empty table free is left as it was, so callers preset it
// to kDiffNoSlot.
VSgbDiffContext::Slot* VSgbDiffContext::SlotOf(const void* identity, const void* qualifier, std::size_t* free) const
{
    if (mSlots.empty())
        return nullptr;
    const std::uint64_t tag = DiffQualifierTag(qualifier);
    const std::size_t size = mSlots.size();
    // The loop has no other end than a hit or a free slot. FreeSlot guarantees the latter by
    // growing the table before more than four fifths are used. Single keys are not removed from
    // the table, so a free slot proves that the key is not further on.
    for (std::size_t i = DiffHomeSlot(identity, qualifier, size);; i = i + 1 == size ? 0 : i + 1) {
        Slot& slot = const_cast<Slot&>(mSlots[i]);
        if (slot.meta == 0) {
            if (free)
                *free = i;
            return nullptr;
        }
        if (slot.identity != identity)
            continue;
        if (IsKeptSlot(slot.meta)) {
            if (mShapes[KeptShape(slot.meta)].nodes[0] == qualifier)
                return &slot;
            continue;
        }
        // Compares tags within the slot first, so an entry is read only when the tag agrees.
        if ((slot.meta >> kDiffQualifierShift) != (tag >> kDiffQualifierShift))
            continue;
        // Without a qualifier the slot is the key; a tag can be shared.
        if (!qualifier || At(EntryIndexOf(slot.meta)).qualifier == qualifier)
            return &slot;
    }
}

// Provides the slot for a key that is not in the table yet. A table of 128 takes 102 keys (102 * 5
// = 510, not above 512); the 103rd makes 515 and doubles it first. An empty table grows to the
// smallest size the same way. The key is counted at once, so the caller must fill in identity and
// meta before the next search.
VSgbDiffContext::Slot& VSgbDiffContext::FreeSlot(const void* identity, const void* qualifier, std::size_t free)
{
    if ((mKeys + 1) * 5 > mSlots.size() * kDiffSlotFifths) {
        GrowSlots(std::max(kDiffSmallestTable, mSlots.size() * 2));
        // The position found by the caller belongs to the table before it grew, so it is looked up
        // again.
        free = kDiffNoSlot;
    }
    if (free == kDiffNoSlot) {
        const std::size_t size = mSlots.size();
        free = HomeOf(identity, qualifier);
        while (mSlots[free].meta != 0)
            free = free + 1 == size ? 0 : free + 1;
    }
    ++mKeys;
    return mSlots[free];
}

// Entries come in chunks that do not move, so references to an entry survive later insertions,
// unlike references to slots. The test by mask needs a chunk size that is a power of two. After
// the call mCount is the index of the new entry plus one, and this is just the number a slot
// stores.
VSgbDiffContext::Entry& VSgbDiffContext::NewEntry(const void* identity, const void* qualifier)
{
    if ((mCount & (kChunkSize - 1)) == 0)
        mChunks.push_back(std::make_unique<Entry[]>(kChunkSize));
    Entry& entry = At(mCount++);
    entry.identity = identity;
    entry.qualifier = qualifier;
    return entry;
}

// Gives the entry of a slot, creating it for a pair that was kept in the slot alone. This is
// needed as soon as the pair shall hold a record, for which a slot has no room.
VSgbDiffContext::Entry& VSgbDiffContext::EntryOf(Slot& slot)
{
    if (!IsKeptSlot(slot.meta))
        return At(EntryIndexOf(slot.meta));
    // The pair moves into an entry of its own; the slot names it from now on.
    const std::uint64_t meta = slot.meta;
    const Shape shape = mShapes[KeptShape(meta)];
    Entry& entry = NewEntry(slot.identity, shape.nodes[0]);
    VSgbDiffPairRef pair;
    pair.kind = shape.kind;
    // Only pairs of two sides are kept in slots, so the count is 2 even if the counterpart is
    // null.
    pair.count = 2;
    for (unsigned i = 0; i < 2; ++i) {
        pair.docs[i] = mDocs[shape.docs[i]];
        pair.nodes[i] = shape.nodes[i];
    }
    pair.adapters[0] = KeptIdentity(slot.identity);
    pair.adapters[1] = KeptCounterpart(meta);
    entry.KeepSides(pair, shape.docs[0], shape.docs[1]);
    // The slot's own references are given back after KeepSides has taken new ones. The other way
    // round an object could reach zero references in between.
    for (VDataAdRoot* adapter : pair.adapters)
        if (adapter)
            adapter->Release();
    // A pair still being compared gets no held status. Readers then fall back to the entry, and
    // KeptPairStatus fills in the result when its comparison ends.
    const bool pending = (meta & kDiffPending) != 0;
    entry.SetOverall(KeptSlotStatus(meta));
    slot.meta = DiffQualifierTag(shape.nodes[0]) | (static_cast<std::uint64_t>(mCount - 1) + 1);
    if (!pending)
        slot.meta |= PackDiffStatus(entry.Overall());
    return entry;
}

// Finds an entry only if its record is built at the moment. Kept pairs and entries that hold
// nothing but statuses give null, which makes Drop do nothing for them.
VSgbDiffContext::Entry* VSgbDiffContext::RecordEntry(const void* identity, const void* qualifier) const
{
    const Slot* slot = SlotOf(identity, qualifier);
    if (!slot || IsKeptSlot(slot->meta))
        return nullptr;
    Entry& entry = At(EntryIndexOf(slot->meta));
    return entry.record ? &entry : nullptr;
}

// Sets the copy of the status in the slot, which answers StatusOf without touching the entry, or
// withdraws it when status is null. It has to be withdrawn while a record exists, because the
// record can be compared again and the copy would then be outdated.
void VSgbDiffContext::KeepSlotStatus(const void* identity, const void* qualifier, const VDiffCompareStatus* status)
{
    Slot* slot = SlotOf(identity, qualifier);
    if (!slot || IsKeptSlot(slot->meta))
        return;
    slot->meta &= ~(kDiffStatusBits);
    if (status)
        slot->meta |= PackDiffStatus(*status);
}

// Returns the references of the kept slots and of the shapes. Nodes are counted once per shape,
// not per slot. Slots that name an entry are skipped, since the entry holds those references
// itself.
void VSgbDiffContext::ReleaseSlots()
{
    for (const Slot& slot : mSlots) {
        if (!IsKeptSlot(slot.meta))
            continue;
        KeptIdentity(slot.identity)->Release();
        if (VDataAdRoot* counterpart = KeptCounterpart(slot.meta))
            counterpart->Release();
    }
    for (const Shape& shape : mShapes)
        for (VDataAdRoot* node : shape.nodes)
            if (node)
                node->Release();
    // The slots are dropped after this.
    mShapes.clear();
}

// Finds or adds what many pairs have in common: the kind, both documents and both nodes. The last
// hit is tried first, which serves runs of alike pairs. The number must fit the eight bits of the
// slot, so a 257th shape is refused, and the caller stores the pair in an entry instead.
bool VSgbDiffContext::ShapeOf(const VSgbDiffPairRef& pair, std::uint64_t& code)
{
    const std::uint8_t docs[2] { DocIndex(pair.docs[0]), DocIndex(pair.docs[1]) };
    const auto same = [&](const Shape& shape) {
        return shape.kind == pair.kind && shape.docs[0] == docs[0] && shape.docs[1] == docs[1]
            && shape.nodes[0] == pair.nodes[0] && shape.nodes[1] == pair.nodes[1];
    };
    if (mLastShape < mShapes.size() && same(mShapes[mLastShape])) {
        code = mLastShape;
        return true;
    }
    for (std::size_t i = 0; i < mShapes.size(); ++i)
        if (same(mShapes[i])) {
            mLastShape = i;
            code = i;
            return true;
        }
    if (mShapes.size() == kDiffShapeCount)
        return false;
    Shape shape;
    shape.kind = pair.kind;
    shape.docs[0] = docs[0];
    shape.docs[1] = docs[1];
    for (unsigned i = 0; i < 2; ++i) {
        shape.nodes[i] = pair.nodes[i];
        if (shape.nodes[i])
            shape.nodes[i]->AddRef();
    }
    mShapes.push_back(shape);
    mLastShape = mShapes.size() - 1;
    code = mLastShape;
    return true;
}

// Warms the home slot only and changes no result. If the key lies further along the probe, the
// hint just brings less.
void VSgbDiffContext::PrefetchSlot(const void* identity, const void* qualifier) const
{
    if (!mSlots.empty())
        __builtin_prefetch(&mSlots[HomeOf(identity, qualifier)]);
}

void VSgbDiffContext::PrefetchEntry(const void* identity, const void* qualifier) const
{
    if (mSlots.empty())
        return;
    // The entry is worth warming only if the lookup will read it: to confirm a qualifier, or
    // because the slot holds no status. Otherwise the slot alone gives the answer.
    const Slot& slot = mSlots[HomeOf(identity, qualifier)];
    if (slot.meta != 0 && !IsKeptSlot(slot.meta) && slot.identity == identity
        && (qualifier || !(slot.meta & kDiffStatusHeld)))
        __builtin_prefetch(&At(EntryIndexOf(slot.meta)));
}

// Moves the slots into a larger table. The keys are all different, so finding a free slot
// suffices. References go over with the copied words, without counting. Afterwards pointers and
// indexes into the former table are void, which is why callers search again. The new size must
// exceed the number of keys, or the inner loop would not end.
void VSgbDiffContext::GrowSlots(std::size_t size)
{
    std::vector<Slot> grown(size);
    for (const Slot& slot : mSlots) {
        if (slot.meta == 0)
            continue;
        std::size_t i = DiffHomeSlot(slot.identity, QualifierOf(slot), size);
        while (grown[i].meta != 0)
            i = i + 1 == size ? 0 : i + 1;
        grown[i] = slot;
    }
    mSlots.swap(grown);
}

// Makes room ahead so that no growth is needed on the way: 7000 records give 7000 / 7 * 10 + 10 =
// 10010 slots, and four fifths of these are 8008. A table that is large enough already stays as it
// is; it is not reduced.
void VSgbDiffContext::Reserve(std::size_t records)
{
    const std::size_t size = std::max(kDiffSmallestTable, records / 7 * 10 + 10);
    if (size > mSlots.size())
        GrowSlots(size);
}

// The key must not be stored yet. Slot and entry are obtained one after the other; NewEntry leaves
// the table alone, so the slot reference still holds. No status is marked as held, so readers take
// it from the entry.
VSgbDiffContext::Entry& VSgbDiffContext::InsertEntry(const void* identity, const void* qualifier, std::size_t free)
{
    Slot& slot = FreeSlot(identity, qualifier, free);
    Entry& entry = NewEntry(identity, qualifier);
    slot.identity = identity;
    slot.meta = DiffQualifierTag(qualifier) | static_cast<std::uint64_t>(mCount);
    return entry;
}

VSgbDiffContext::Entry& VSgbDiffContext::Insert(const void* identity, const void* qualifier)
{
    std::size_t free = kDiffNoSlot;
    if (Slot* found = SlotOf(identity, qualifier, &free))
        return EntryOf(*found);
    return InsertEntry(identity, qualifier, free);
}

// Constant to the caller only: a pair known by its status alone gets its entry and its record
// here, on first request. Null means that the key was never stored. The record stays until Drop, a
// new Store of the key, or Clear.
VSgbDiffDataRoot* VSgbDiffContext::Find(const void* identity, const void* qualifier) const
{
    auto& self = const_cast<VSgbDiffContext&>(*this);
    Slot* slot = SlotOf(identity, qualifier);
    if (!slot)
        return nullptr;
    Entry& entry = self.EntryOf(*slot);
    if (!entry.record) {
        self.Rebuild(entry);
        // Rebuild may compare and so let the table grow. The slot is therefore searched again by
        // its key instead of using the pointer from above; the entry reference is still good.
        self.KeepSlotStatus(identity, qualifier, nullptr);
    }
    return entry.record.get();
}

// From the nearest source to the furthest: the bits of a kept pair, the copy held in the slot,
// then the entry. In the entry a built record goes first, since its own comparison is the latest
// word.
VDiffCompareStatus VSgbDiffContext::StatusOfSlot(const Slot& slot) const
{
    if (IsKeptSlot(slot.meta))
        return KeptSlotStatus(slot.meta);
    if (slot.meta & kDiffStatusHeld)
        return UnpackDiffStatus(slot.meta);
    const Entry& entry = At(EntryIndexOf(slot.meta));
    return entry.record ? entry.record->GetCompareStatus() : entry.Overall();
}

bool VSgbDiffContext::StatusOf(const void* identity, const void* qualifier, VDiffCompareStatus& status) const
{
    const Slot* slot = SlotOf(identity, qualifier);
    if (!slot)
        return false;
    status = StatusOfSlot(*slot);
    return true;
}

// Answers only when the comparison is finished and was made against this very counterpart. A
// pending pair, an entry without a held status, an entry with other than two sides or another
// second object all give false, and status is left untouched.
bool VSgbDiffContext::DecidedStatus(
    const void* identity, const void* qualifier, const void* counterpart, VDiffCompareStatus& status) const
{
    const Slot* slot = SlotOf(identity, qualifier);
    if (!slot)
        return false;
    if (IsKeptSlot(slot->meta)) {
        if ((slot->meta & kDiffPending) || KeptCounterpart(slot->meta) != counterpart)
            return false;
        status = KeptSlotStatus(slot->meta);
        return true;
    }
    if (!(slot->meta & kDiffStatusHeld))
        return false;
    const Entry& entry = At(EntryIndexOf(slot->meta));
    if (entry.count != 2 || entry.adapters[1] != counterpart)
        return false;
    status = UnpackDiffStatus(slot->meta);
    return true;
}

// The order is that of the table and depends on addresses, so nothing should be derived from it.
// Pairs still being compared are reported with the status of a new one. The function passed must
// not store into this context, because a growing table would replace the slots under the loop.
void VSgbDiffContext::ForEachStatus(
    const std::function<void(const void*, const void*, const VDiffCompareStatus&)>& fn) const
{
    for (const Slot& slot : mSlots) {
        if (slot.meta == 0)
            continue;
        if (IsKeptSlot(slot.meta)) {
            fn(slot.identity, QualifierOf(slot), KeptSlotStatus(slot.meta));
            continue;
        }
        const Entry& entry = At(EntryIndexOf(slot.meta));
        fn(entry.identity, entry.qualifier, entry.record ? entry.record->GetCompareStatus() : entry.Overall());
    }
}

// Reduces a record to what is needed to bring it back: the overall status, the line statuses and
// the sides. Without a built record it does nothing.
void VSgbDiffContext::Drop(const void* identity, const void* qualifier)
{
    Entry* entry = RecordEntry(identity, qualifier);
    if (!entry)
        return;
    VSgbDiffDataRoot& record = *entry->record;
    SgbAssert(record.GetViewCount() > 0, "GetViewCount() > 0", kRecordSource, 0);
    const VDiffCompareStatus overall = record.GetCompareStatus();
    entry->SetOverall(overall);
    // The line statuses are moved out, not copied, as the record is about to go. With them Rebuild
    // can restore the lines without comparing them again.
    entry->statuses = std::make_unique<std::vector<VDiffCompareStatus>>(record.TakeLineStatuses());
    VSgbDiffPairRef pair;
    pair.count = static_cast<unsigned>(record.GetViewCount());
    for (unsigned i = 0; i < pair.count; ++i) {
        const VSgbDiffSide& side = record.GetViewData(i);
        pair.docs[i] = &side.GetDocument();
        pair.adapters[i] = side.GetData();
        pair.nodes[i] = side.GetNode();
    }
    pair.kind = record.GetViewData(0).GetKind();
    // The entry takes its references before the record is deleted, so the objects remain held
    // during the change.
    entry->KeepSides(pair, DocIndex(pair.docs[0]), pair.count > 1 ? DocIndex(pair.docs[1]) : 0);
    // KeepSides has entered the kind of the first side for both.
    if (pair.count > 1)
        entry->kinds[1] = static_cast<std::int16_t>(record.GetViewData(1).GetKind());
    entry->record.reset();
    KeepSlotStatus(identity, qualifier, &overall);
}

// Recreates a dropped record, or builds the first one for a pair that has only a status so far.
// The entry must hold its sides; the record takes their place.
void VSgbDiffContext::Rebuild(Entry& entry)
{
    SgbAssert(entry.count > 0, "!sides.empty()", kRecordSource, 0);
    const VSgbDiffSide first(entry.kinds[0], *mDocs[entry.docs[0]], entry.adapters[0], entry.nodes[0]);
    std::unique_ptr<VSgbDiffDataRoot> record = first.CreateDiffData();
    SgbAssert(record != nullptr, "pDiffData", kRecordSource, 0);
    for (unsigned i = 0; i < entry.count; ++i)
        record->AddViewData(
            std::make_unique<VSgbDiffSide>(entry.kinds[i], *mDocs[entry.docs[i]], entry.adapters[i], entry.nodes[i]));
    {
        // The scope covers the reading only. It has ended when Compare runs further down, because
        // Compare looks for active lookups to tell whether it is the outermost comparison.
        const VSgbDiffLookupsScope lookups(*mLookups);
        record->UpdateData();
    }
    VSgbDiffDataRoot& built = *record;
    // The record is in place before it may be compared, so a cycle of objects finds it. The
    // reference built stays valid, as moving the pointer does not move the record.
    entry.record = std::move(record);
    entry.ReleaseSides();
    // Line statuses belong to positions, so they are used only if the record has as many lines as
    // when they were taken.
    if (entry.statuses && entry.statuses->size() == built.GetLineCount()) {
        built.RestoreLineStatuses(std::move(*entry.statuses), entry.Overall());
    } else {
        // Only the pair's status was decided, or the databases changed under the cache: compare the
        // lines now (their sub-objects' statuses come from the cache).
        built.Compare(*this);
    }
    entry.statuses.reset();
}

// Replaces whatever the key had before, whether record, sides, line statuses or held status, so
// that nothing old answers for the new record. The returned reference lasts until the key is
// dropped or stored again or the cache is cleared.
VSgbDiffDataRoot& VSgbDiffContext::Store(
    const void* identity, std::unique_ptr<VSgbDiffDataRoot> record, const void* qualifier)
{
    Entry& entry = Insert(identity, qualifier);
    KeepSlotStatus(identity, qualifier, nullptr);
    entry.record = std::move(record);
    entry.ReleaseSides();
    entry.statuses.reset();
    return *entry.record;
}

VDiffCompareStatus VSgbDiffContext::KeptPairStatus(
    const void* identity, const void* qualifier, const VSgbDiffPairRef& pair, std::size_t free)
{
    VDiffCompareStatus status;
    const auto counterpart = reinterpret_cast<std::uintptr_t>(pair.adapters[1]);
    std::uint64_t shape = 0;
    // Conditions for the compact form: the key is the first object itself, the counterpart's
    // address loses nothing when packed into 45 bits, and a shape number is available. If one
    // fails, the pair goes into an entry at the end, with the same result.
    if (identity == pair.adapters[0] && (counterpart & 7) == 0 && (counterpart >> 3) <= kDiffCounterpartMask
        && ShapeOf(pair, shape)) {
        // Kept in its slot, and stored before it is compared, so a cycle of objects ends at it.
        Slot& slot = FreeSlot(identity, qualifier, free);
        slot.identity = identity;
        slot.meta = kDiffKept | kDiffPending | (shape << kDiffShapeShift) | (counterpart >> 3);
        // The slot counts its objects itself; ReleaseSlots or EntryOf gives these references back.
        pair.adapters[0]->AddRef();
        if (pair.adapters[1])
            pair.adapters[1]->AddRef();
        // The nested comparison inserts pairs of its own and can replace the table, which would
        // leave the slot reference dangling. Growth always changes the size, so an equal size
        // proves that the index still names the same slot, and the search is saved.
        const std::size_t slotCount = mSlots.size();
        const std::size_t slotIndex = static_cast<std::size_t>(&slot - mSlots.data());
        DiffPairStatusOnly(*this, pair, status);
        // Slots move when the table grows; the pair may have got an entry meanwhile (its record read).
        Slot* same = mSlots.size() == slotCount ? &mSlots[slotIndex] : SlotOf(identity, qualifier);
        if (IsKeptSlot(same->meta)) {
            // Finishing replaces the pending mark and the zero bits by the result; shape and
            // counterpart remain.
            same->meta = (same->meta & ~(kDiffPending | kDiffKeptStatusBits))
                | (static_cast<std::uint64_t>(DiffStatusBitsOf(status)) << kDiffKeptStatusShift);
            return status;
        }
        Entry& entry = At(EntryIndexOf(same->meta));
        entry.SetOverall(status);
        // If a record was built meanwhile, the slot gets no copy of the status, as the record
        // speaks for the pair.
        if (!entry.record)
            same->meta = (same->meta & ~kDiffStatusBits) | PackDiffStatus(status);
        return status;
    }
    // Stored in an entry before it is compared (the few pairs a slot cannot hold). Entries never
    // move, however many are inserted meanwhile; slots move when the table grows.
    Entry& entry = InsertEntry(identity, qualifier, free);
    entry.KeepSides(pair, DocIndex(pair.docs[0]), DocIndex(pair.docs[1]));
    DiffPairStatusOnly(*this, pair, status);
    entry.SetOverall(status);
    if (!entry.record)
        KeepSlotStatus(identity, qualifier, &status);
    return status;
}

// The entry point for nested pairs. Each result is stored under the first object and its node, so
// an object that occurs in many sets is compared once. In a status-only pass, pairs of two sides
// whose kind allows it need no record at all. The others get one that is built, compared and
// dropped again.
VDiffCompareStatus VSgbDiffContext::PairStatus(const VSgbDiffPairRef& pair)
{
    // A side's identity is its object; only a list needs the side to tell it.
    const void* identity = pair.adapters[0]
        ? static_cast<const void*>(pair.adapters[0])
        : VSgbDiffSide(pair.kind, *pair.docs[0], nullptr).Identity();
    const void* qualifier = pair.nodes[0];
    VDiffCompareStatus status;
    if (mStatusOnly && pair.count == 2 && HasDiffStatusOnly(pair.kind)) {
        // One probe: the stored pair, else where a new one goes.
        std::size_t free = kDiffNoSlot;
        if (const Slot* slot = SlotOf(identity, qualifier, &free))
            return StatusOfSlot(*slot);
        return KeptPairStatus(identity, qualifier, pair, free);
    }
    if (StatusOf(identity, qualifier, status))
        return status;
    std::unique_ptr<VSgbDiffDataRoot> created = CreateDiffRecord(pair.kind, pair.docs[0]->GetDatabase());
    // A kind that is not compared leaves nothing in the cache, so the question is answered the
    // same way each time, with mCompared off.
    if (!created) {
        status.mCompared = false;
        return status;
    }
    for (unsigned i = 0; i < pair.count; ++i)
        created->AddViewData(std::make_unique<VSgbDiffSide>(pair.kind, *pair.docs[i], pair.adapters[i], pair.nodes[i]));
    // Stored before it is compared, so a cycle of objects ends at the stored record.
    VSgbDiffDataRoot& nested = Store(identity, std::move(created), qualifier);
    nested.UpdateData();
    status = nested.Compare(*this);
    // Its status is all this comparison needs; Find reads the lines again when asked.
    Drop(identity, qualifier);
    return status;
}

// The status-only pass: pairing and user attributes as a record reads them, statuses only.

namespace {

// The attribute names are read from the definitions' rows, without the copies of the virtual GetName;
// that holds while the definition answers GetName with its row's name.
using DiffAttrDefNameFn = std::string (VDataAdEntityImp<VAttrDef, VSgbRowsetAttrDef, 11>::*)() const;
static_assert(std::is_same_v<decltype(&VAttrDefAd::GetName), DiffAttrDefNameFn>);

/// The definition's name as GetName answers it, in the row (empty when null).
const std::string& DiffAttrDefName(const VAttrDefAd& definition)
{
    // Shared by all calls, so that a reference can be returned for a null name as well.
    static const std::string empty;
    const VTextColumn& name = definition.GetRow().name;
    return name.status == DBSTATUS_S_ISNULL ? empty : name.value;
}

} // namespace

// Does for statuses what ReadUserAttributes and the user lines of LineStatus do for a record. The
// rules for pairing, types and missing attributes must be the same in both places, or a pair would
// change its status once its record is read.
void MergeDiffUserAttributes(const VDataAdRoot* first, const VDataAdRoot* second, VDiffCompareStatus& status)
{
    // Most compared pairs come here with a handful of attributes each: the buffers are reused (nothing
    // below compares another pair), so a pair costs no allocation.
    struct Named
    {
        const std::string* name = nullptr;
        const VSgbAttribute* attribute = nullptr;
    };
    struct Line
    {
        const std::string* name;
        const VSgbAttribute* attrs[2];
    };
    thread_local std::vector<Named> sortedBySide[2];
    thread_local std::vector<Line> lines;
    // Hundreds of thousands of objects pass here once each: those whose attributes nobody had loaded
    // are read without a list of their own and stay unloaded.
    thread_local std::vector<VSgbAttribute> storage[2];
    thread_local std::vector<const VSgbAttribute*> read[2];
    struct Release
    {
        ~Release()
        {
            // The attributes read hold references on their definitions and values.
            storage[0].clear();
            storage[1].clear();
        }
    } release;
    lines.clear();
    const VDataAdRoot* objects[2] { first, second };
    // Noted before ReadAttributes runs, since the end of the function unloads only the objects
    // that came in unloaded.
    const bool loadedBefore[2] { first && first->AttributesLoaded(), second && second->AttributesLoaded() };
    const auto nameLess
        = [](const Named& a, const Named& b) { return strcasecmp(a.name->c_str(), b.name->c_str()) < 0; };
    for (unsigned dataNo = 0; dataNo < 2; ++dataNo) {
        // A side without an object adds no attributes. If it is side 0, each line of the other
        // side ends up as missing.
        if (!objects[dataNo])
            continue;
        const_cast<VDataAdRoot*>(objects[dataNo])->ReadAttributes(storage[dataNo], read[dataNo]);
        std::vector<Named>& sorted = sortedBySide[dataNo];
        const std::size_t count = read[dataNo].size();
        // The buffer grows only, so there may be old elements behind count. Sorting and pairing
        // stop at count for this reason.
        if (sorted.size() < count)
            sorted.resize(count);
        for (std::size_t k = 0; k < count; ++k) {
            sorted[k].name = &DiffAttrDefName(*read[dataNo][k]->GetAttrDefAd());
            sorted[k].attribute = read[dataNo][k];
        }
        // Stable, letter case ignored: insertion for the usual few.
        if (count > 16) {
            std::stable_sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count), nameLess);
        } else {
            // Neighbours are exchanged only if strictly less, so attributes whose names differ at
            // most in letter case keep their order, as with the stable sort above.
            for (std::size_t i = 1; i < count; ++i)
                for (std::size_t j = i; j > 0 && nameLess(sorted[j], sorted[j - 1]); --j)
                    std::swap(sorted[j], sorted[j - 1]);
        }
        // The first line of a name takes the attribute when its side is free, else a new line opens.
        for (std::size_t k = 0; k < count; ++k) {
            const Named& entry = sorted[k];
            // Sorting ignores letter case, pairing does not: "Gain" and "gain" stand together but
            // on two lines. Only the first line of a name is considered. With "Gain" twice on side
            // 0, the first one of side 1 joins the first line, and a second one would open a third
            // line.
            auto it = std::find_if(
                lines.begin(), lines.end(), [&entry](const Line& line) { return *line.name == *entry.name; });
            if (it != lines.end() && !it->attrs[dataNo]) {
                it->attrs[dataNo] = entry.attribute;
                continue;
            }
            Line line { entry.name, { nullptr, nullptr } };
            line.attrs[dataNo] = entry.attribute;
            lines.push_back(line);
        }
    }
    for (const Line& line : lines) {
        VDiffCompareStatus lineStatus;
        // The first attribute present is the measure for the line. Different value types make the
        // line "not compared", and values of type file are not looked at.
        const VSgbAttribute* a = line.attrs[0] ? line.attrs[0] : line.attrs[1];
        for (const VSgbAttribute* b : line.attrs) {
            if (!b)
                continue;
            if (a->GetAttrDefAd()->GetValueType() != b->GetAttrDefAd()->GetValueType())
                lineStatus.mCompared = false;
            else if (a->GetAttrDefAd()->GetValueType() != AttrValueType_File && !a->IsEqual(*b, true))
                lineStatus.mDifferent = true;
        }
        // Only an attribute that side 0 lacks sets this flag; one that side 1 lacks does not.
        if (!line.attrs[0])
            lineStatus.mMissing = true;
        status.Merge(lineStatus);
    }
    // The lines point to names and attributes of the objects, so they are emptied before the
    // attributes are unloaded.
    lines.clear();
    for (unsigned dataNo = 0; dataNo < 2; ++dataNo)
        if (objects[dataNo] && !loadedBefore[dataNo])
            const_cast<VDataAdRoot*>(objects[dataNo])->UnloadAttributes();
}

namespace {

/// Warms what the key of a set's object reads, in stages a few objects apart: the object, then (a
/// reception keyed by message and signal) its message signal, then that one's message and signal.
/// Objects keyed by their own name have the name warmed at once; a message signal keyed by its
/// signal's name, that name at the second stage.
void PrefetchDiffKeyObjects(int kind, const VDataAdRoot* adapter, unsigned stage, bool byName)
{
    // The casts below rely on kind naming the real class of the adapter. Each stage follows
    // pointers that the stage before has warmed; prefetching names at stage 0 for the chained
    // kinds would wait for memory at each step.
    const bool chained = !byName && (kind == 7 || kind == DiffKindNodeRxSignalWithTxNode);
    const bool mapped = kind == 9 || kind == DiffKindMessageSignalTx;
    if (stage == 0) {
        // The names the key reads are held in the rows, away from the objects' first lines.
        switch (kind) {
        case 6:
        case DiffKindTxNode: __builtin_prefetch(&static_cast<const VNodeAd*>(adapter)->GetRow().name); break;
        case 8: __builtin_prefetch(&static_cast<const VMessageAd*>(adapter)->GetRow().name); break;
        case 10: __builtin_prefetch(&static_cast<const VSignalAd*>(adapter)->GetRow().name); break;
        case 9:
        case DiffKindMessageSignalTx: PrefetchDiffObject(static_cast<const VMessageSignalAd*>(adapter)); break;
        default:
            if (chained)
                PrefetchDiffObject(static_cast<const VNodeRxSignalAd*>(adapter));
            else
                __builtin_prefetch(adapter);
            break;
        }
        return;
    }
    if (mapped) {
        if (stage == 1)
            __builtin_prefetch(&static_cast<const VMessageSignalAd*>(adapter)->GetSignalAd().GetRow().name);
        return;
    }
    if (!chained)
        return;
    const VMessageSignalAd& mapping = static_cast<const VNodeRxSignalAd*>(adapter)->GetMessageSignalAd();
    if (stage == 1) {
        PrefetchDiffObject(&mapping);
        return;
    }
    __builtin_prefetch(&mapping.GetMessageAd().GetRow().name);
    __builtin_prefetch(&mapping.GetSignalAd().GetRow().name);
}

/// The stages of PrefetchDiffKeyObjects for the objects that far ahead of the k-th of the side.
void PrefetchDiffKeysAhead(int kind, const std::vector<VDataAdRoot*>& side, std::size_t k, bool byName)
{
    // The object at position 12 is warmed at k = 0, its message signal at k = 4 (4 + 8), the names
    // at k = 8 (8 + 4), and its key is read at k = 12. Objects near the start skip some stages,
    // which costs time but changes nothing else.
    constexpr std::size_t kKeyAhead[3] { 12, 8, 4 };
    for (unsigned stage = 0; stage < 3; ++stage)
        if (k + kKeyAhead[stage] < side.size())
            PrefetchDiffKeyObjects(kind, side[k + kKeyAhead[stage]], stage, byName);
}

/// Merges one line of a set: the nested pair's status, or missing when a side is absent.
void MergeDiffSetLine(VSgbDiffContext& context, VDiffCompareStatus& status, int kind,
    const VSgbDiffPairRef& parent, VDataAdRoot* a, VDataAdRoot* b, bool unique, VDataAdRoot* firstNode,
    VDataAdRoot* secondNode)
{
    // Callers also pass two null objects to record a missing line without naming any. No nested
    // pair is compared in that case.
    VDiffCompareStatus line;
    if (!a || !b) {
        line.mMissing = true;
    } else {
        if (!unique)
            line.mUnique = false;
        VSgbDiffPairRef nested;
        nested.kind = kind;
        nested.count = 2;
        nested.adapters[0] = a;
        nested.adapters[1] = b;
        nested.docs[0] = parent.docs[0];
        nested.docs[1] = parent.docs[1];
        nested.nodes[0] = firstNode;
        nested.nodes[1] = secondNode;
        // The nested status first joins the line, which may already carry the mark of an ambiguous
        // key, and then the line as a whole joins the set.
        line.Merge(context.PairStatus(nested));
    }
    status.Merge(line);
}

/// One line of a set being paired: an object of each side (null where none), and whether its key
/// pairs other objects too.
struct DiffSetPair
{
    VDataAdRoot* adapters[2] { nullptr, nullptr };
    bool unique = true;
};

/// Places the next object of one key (side 0's first, then side 1's, each in list order) into the
/// key's lines: the first line whose side is free takes it, else a new line opens.
void PlaceDiffSetObject(std::vector<DiffSetPair>& group, unsigned dataNo, VDataAdRoot* adapter)
{
    // Keeps the rules of VSgbDiffSubObjSet::AddSubObj, so that a status-only pass and a record
    // form the same pairs. Objects X and Y of side 0 open two lines, both not unique, and the
    // first object of side 1 joins X.
    bool unique = true;
    for (DiffSetPair& pair : group) {
        VDataAdRoot*& slot = pair.adapters[dataNo];
        if (!slot) {
            slot = adapter;
            return;
        }
        if (slot == adapter)
            return; // one object offered twice counts once
        pair.unique = false;
        unique = false;
    }
    DiffSetPair pair;
    pair.adapters[dataNo] = adapter;
    pair.unique = unique;
    group.push_back(pair);
}

// Measured against the objects of both sides together: two lists of 8192 reach it. From this size
// on MergeDiffSet tries to pair while reading.
std::size_t gDiffStreamedSetSize = 16384;

/// Whether the side's keys come in order already.
bool IsDiffSideInKeyOrder(int kind, const std::vector<VDataAdRoot*>& side, int compareMessages, bool byName)
{
    // Holds just two keys at a time and swaps their buffers. Equal neighbours count as ordered. If
    // the answer is yes, the keys are formed a second time while pairing, which is the price for
    // not keeping them. The first key out of order ends the check.
    std::string previous;
    std::string key;
    for (std::size_t k = 0; k < side.size(); ++k) {
        PrefetchDiffKeysAhead(kind, side, k, byName);
        SgbAssert(side[k] != nullptr, "(*iter) != 0", kTemplateSource, 0);
        key.clear();
        VSgbDiffSide::AppendKey(key, kind, *side[k], compareMessages, byName);
        if (k > 0 && key < previous)
            return false;
        previous.swap(key);
    }
    return true;
}

} // namespace

// Holds for the whole process and for the sets merged from then on. With 0, each set that gets as
// far as the size test is checked for key order, however small.
void SetDiffStreamedSetSize(std::size_t objects)
{
    gDiffStreamedSetSize = objects;
}

namespace {

/// The pairing of two sides whose keys come in order, one key at a time: each key's lines are
/// compared before the next key is read, so nothing grows with the set but the key of each side's
/// next object.
void MergeDiffOrderedSet(VSgbDiffContext& context, VDiffCompareStatus& status, int kind, const VSgbDiffPairRef& parent,
    const std::vector<VDataAdRoot*>* sides[2], int compareMessages, bool byName, VDataAdRoot* firstNode,
    VDataAdRoot* secondNode)
{
    // The heads are the keys of the next unread object of each side. These strings and the group
    // below are local, not reused per thread like the buffers of MergeDiffSet, because the nested
    // pairs compared inside the loop can come through this function again.
    std::string heads[2];
    std::size_t next[2] { 0, 0 };
    const std::size_t count[2] { sides[0]->size(), sides[1]->size() };
    // At the end of a side its head is left empty. An empty key could also be a real one, so the
    // loops test the position and not the head.
    const auto readHead = [&](unsigned dataNo) {
        heads[dataNo].clear();
        PrefetchDiffKeysAhead(kind, *sides[dataNo], next[dataNo], byName);
        if (next[dataNo] < count[dataNo])
            VSgbDiffSide::AppendKey(heads[dataNo], kind, *(*sides[dataNo])[next[dataNo]], compareMessages, byName);
    };
    readHead(0);
    readHead(1);
    std::string key;
    std::vector<DiffSetPair> group;
    constexpr std::size_t kSlotAhead = 8;
    constexpr std::size_t kEntryAhead = 4;
    while (next[0] < count[0] || next[1] < count[1]) {
        // Takes the smaller head, side 0 on a tie. With A, C on side 0 and B, C on side 1 the
        // groups are A (missing), B (missing) and C (a pair).
        const bool fromFirst = next[1] == count[1] || (next[0] < count[0] && !(heads[1] < heads[0]));
        // A copy, since readHead overwrites the head while the group is being collected.
        key = heads[fromFirst ? 0 : 1];
        if (next[0] + kSlotAhead < count[0])
            context.PrefetchSlot((*sides[0])[next[0] + kSlotAhead], firstNode);
        if (next[0] + kEntryAhead < count[0])
            context.PrefetchEntry((*sides[0])[next[0] + kEntryAhead], firstNode);
        group.clear();
        // The position moves on within the body, so readHead already reads the following object.
        // All objects of side 0 with this key are placed before those of side 1, as
        // PlaceDiffSetObject expects.
        for (unsigned dataNo = 0; dataNo < 2; ++dataNo)
            for (; next[dataNo] < count[dataNo] && heads[dataNo] == key; readHead(dataNo))
                PlaceDiffSetObject(group, dataNo, (*sides[dataNo])[next[dataNo]++]);
        for (const DiffSetPair& pair : group)
            MergeDiffSetLine(context, status, kind, parent, pair.adapters[0], pair.adapters[1], pair.unique,
                firstNode, secondNode);
    }
}

} // namespace

void MergeDiffPair(VSgbDiffContext& context, VDiffCompareStatus& status, int kind,
    const VSgbDiffPairRef& parent, VDataAdRoot* first, VDataAdRoot* second, bool byName,
    VDataAdRoot* firstNode, VDataAdRoot* secondNode)
{
    SgbAssert(first != nullptr && second != nullptr, "(*iter) != 0", kTemplateSource, 0);
    // A pair when the keys agree, else two missing lines. The buffer is done with before the nested
    // pair (which pairs its own sets) is compared.
    thread_local std::string keys;
    keys.clear();
    const int compareMessages = kind == 8 ? GetCompareMessages() : 0;
    VSgbDiffSide::AppendKey(keys, kind, *first, compareMessages, byName);
    // Both keys stand one behind the other in the buffer: for "Rpm" and "Rpm" it holds "RpmRpm"
    // with the split at 3, and the two halves are compared as views, without a copy.
    const std::size_t split = keys.size();
    VSgbDiffSide::AppendKey(keys, kind, *second, compareMessages, byName);
    const std::string_view all(keys);
    if (all.substr(0, split) == all.substr(split))
        MergeDiffSetLine(context, status, kind, parent, first, second, true, firstNode, secondNode);
    else
        MergeDiffSetLine(context, status, kind, parent, nullptr, nullptr, true, firstNode, secondNode);
}

void MergeDiffSet(VSgbDiffContext& context, VDiffCompareStatus& status, int kind, const VSgbDiffPairRef& parent,
    const std::vector<VDataAdRoot*>& first, const std::vector<VDataAdRoot*>& second, bool byName,
    VDataAdRoot* firstNode, VDataAdRoot* secondNode)
{
    // No lines on either side, so the status of the parent stays as it is.
    if (first.empty() && second.empty())
        return;
    const auto mergePair = [&](VDataAdRoot* a, VDataAdRoot* b, bool unique) {
        MergeDiffSetLine(context, status, kind, parent, a, b, unique, firstNode, secondNode);
    };
    // Every line of a one-sided set is missing, whatever pairs it would make.
    if (first.empty() || second.empty()) {
        mergePair(nullptr, nullptr, true);
        return;
    }
    // One object a side, the most common set.
    if (first.size() == 1 && second.size() == 1) {
        MergeDiffPair(
            context, status, kind, parent, first.front(), second.front(), byName, firstNode, secondNode);
        return;
    }
    VDataAdRoot* nodes[2] { firstNode, secondNode };
    const int compareMessages = kind == 8 ? GetCompareMessages() : 0;
    const std::vector<VDataAdRoot*>* sides[2] { &first, &second };
    // A whole list of a database (every signal) would keep its keys and lines while the cache is at
    // its fullest: sides in key order already are paired as they are read.
    if (first.size() + second.size() >= gDiffStreamedSetSize
        && IsDiffSideInKeyOrder(kind, first, compareMessages, byName)
        && IsDiffSideInKeyOrder(kind, second, compareMessages, byName)) {
        MergeDiffOrderedSet(context, status, kind, parent, sides, compareMessages, byName, firstNode, secondNode);
        return;
    }
    // The keys live in one buffer: a set can hold thousands of objects. The buffers are reused: they
    // are done with before the nested pairs (which pair their own sets) are compared.
    struct Item
    {
        // Offsets instead of views, because the buffer can move while further keys are appended.
        std::uint32_t offset;
        std::uint32_t length;
        VDataAdRoot* adapter;
    };
    thread_local std::string keys;
    thread_local std::vector<Item> sideItems[2];
    keys.clear();
    for (unsigned dataNo = 0; dataNo < 2; ++dataNo) {
        sideItems[dataNo].clear();
        sideItems[dataNo].reserve(sides[dataNo]->size());
        const std::vector<VDataAdRoot*>& side = *sides[dataNo];
        for (std::size_t k = 0; k < side.size(); ++k) {
            PrefetchDiffKeysAhead(kind, side, k, byName);
            VDataAdRoot* adapter = side[k];
            SgbAssert(adapter != nullptr, "(*iter) != 0", kTemplateSource, 0);
            const std::size_t offset = keys.size();
            VSgbDiffSide::AppendKey(keys, kind, *adapter, compareMessages, byName);
            sideItems[dataNo].push_back(
                Item { static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(keys.size() - offset), adapter });
        }
    }
    // The views made here are good only until keys changes. All use of them lies before the nested
    // pairs are compared, which may refill the same buffer.
    const auto keyOf = [](const Item& item) { return std::string_view(keys).substr(item.offset, item.length); };
    const auto less = [&keyOf](const Item& a, const Item& b) { return keyOf(a) < keyOf(b); };
    // Key order, and within a key the order the sides were read in (side 0 first): the order of the
    // set's lines. The lists often come sorted already.
    for (auto& list : sideItems)
        if (!std::is_sorted(list.begin(), list.end(), less))
            std::stable_sort(list.begin(), list.end(), less);
    // Pairs first, in line order; then the nested statuses in that order, the cache lines of the
    // pairs a few lines on warmed meanwhile (a large set reads entries all over the cache). As many
    // pairs as the longer side has objects, unless keys differ.
    std::vector<DiffSetPair> pairs;
    pairs.reserve(std::max(sideItems[0].size(), sideItems[1].size()));
    thread_local std::vector<DiffSetPair> group;
    // One key at a time: its objects of side 0, then those of side 1.
    std::size_t next[2] { 0, 0 };
    const std::size_t count[2] { sideItems[0].size(), sideItems[1].size() };
    while (next[0] < count[0] || next[1] < count[1]) {
        // Chooses the smaller of the two next keys, side 0 when they are equal, so that the lines
        // come in one common key order.
        const bool fromFirst = next[1] == count[1]
            || (next[0] < count[0] && !less(sideItems[1][next[1]], sideItems[0][next[0]]));
        const std::string_view key = keyOf(fromFirst ? sideItems[0][next[0]] : sideItems[1][next[1]]);
        group.clear();
        for (unsigned dataNo = 0; dataNo < 2; ++dataNo) {
            for (; next[dataNo] < count[dataNo] && keyOf(sideItems[dataNo][next[dataNo]]) == key; ++next[dataNo])
                PlaceDiffSetObject(group, dataNo, sideItems[dataNo][next[dataNo]].adapter);
        }
        pairs.insert(pairs.end(), group.begin(), group.end());
    }
    // A whole list of a database (every signal) makes these buffers large while its pairs, compared
    // below, fill the cache: they go back now rather than stay as large as the largest set.
    constexpr std::size_t kKeptItems = 4096;
    // From here on only pairs is used, so the buffers can go. Up to 4096 items for both sides
    // together they are kept for the next set, to save allocations.
    if (sideItems[0].capacity() + sideItems[1].capacity() > kKeptItems) {
        std::vector<Item>().swap(sideItems[0]);
        std::vector<Item>().swap(sideItems[1]);
        std::string().swap(keys);
    }
    constexpr std::size_t kSlotAhead = 8;
    constexpr std::size_t kEntryAhead = 4;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        // The cache is keyed by the object of side 0; a line without one is missing and is not
        // looked up.
        if (k + kSlotAhead < pairs.size() && pairs[k + kSlotAhead].adapters[0])
            context.PrefetchSlot(pairs[k + kSlotAhead].adapters[0], nodes[0]);
        if (k + kEntryAhead < pairs.size() && pairs[k + kEntryAhead].adapters[0])
            context.PrefetchEntry(pairs[k + kEntryAhead].adapters[0], nodes[0]);
        const DiffSetPair& pair = pairs[k];
        mergePair(pair.adapters[0], pair.adapters[1], pair.unique);
    }
}

// The record.

VSgbDiffDataRoot::VSgbDiffDataRoot() = default;
VSgbDiffDataRoot::~VSgbDiffDataRoot() noexcept = default;

// The order of the calls decides the roles: the first side is data 0, the second data 1, and a
// third is refused. User lines that exist already get an empty place for the new side, so that
// attrs can be indexed by data number. The content appears only with UpdateData.
void VSgbDiffDataRoot::AddViewData(std::unique_ptr<VSgbDiffSide> side)
{
    SgbAssert(side != nullptr && mSides.size() < 2, "lColumnNo <= 2", kTemplateSource, 0);
    mSides.push_back(std::move(side));
    for (UserInfo& info : mUserInfos)
        info.attrs.emplace_back();
}

const VSgbDiffSide& VSgbDiffDataRoot::GetViewData(unsigned dataNo) const
{
    SgbAssert(dataNo < mSides.size(), "aDataNo < mViewDataList.size()", kTemplateSource, 0);
    return *mSides[dataNo];
}

VSgbDatabaseDocument& VSgbDiffDataRoot::GetDocument() const
{
    return GetViewData(0).GetDocument();
}

VSgbDatabaseDocument& VSgbDiffDataRoot::GetRefDocument() const
{
    return GetViewData(1).GetDocument();
}

// Reads all lines again from the sides, which must have been added before. The line statuses are
// emptied as well, so GetLineCompareStatus asserts until Compare or RestoreLineStatuses has run.
// The sub-object sets are not cleared here; FillSet empties the column it is about to fill.
void VSgbDiffDataRoot::UpdateData()
{
    mDataTitle.clear();
    mCompareResultList.clear();
    mOverall = VDiffCompareStatus();
    mAttrNames.clear();
    mEditAllowed.clear();
    mColumns.clear();
    mUserInfos.clear();
    for (unsigned dataNo = 0; dataNo < mSides.size(); ++dataNo) {
        ReadUserAttributes(dataNo, *mSides[dataNo]);
        ReadData(dataNo, *mSides[dataNo]);
    }
    SgbAssert(mSides.size() <= 2, "lColumnNo <= 2", kTemplateSource, 0);
    AddColumnTitles();
}

// Takes over statuses decided earlier, matched to the lines by position alone, and compares
// nothing. It must follow UpdateData, which determines the number of lines.
void VSgbDiffDataRoot::RestoreLineStatuses(std::vector<VDiffCompareStatus> statuses, const VDiffCompareStatus& overall)
{
    SgbAssert(statuses.size() == GetLineCount(), "statuses.size() == GetLineCount()", kRecordSource, 0);
    mCompareResultList = std::move(statuses);
    mOverall = overall;
}

void VSgbDiffDataRoot::ReadUserAttributes(unsigned dataNo, const VSgbDiffSide& side)
{
    VDataAdRoot* object = side.GetData();
    if (!object)
        return;
    // Sorts copies, so the object's own list keeps its order. A side without an object was left
    // above and adds no lines.
    std::vector<VSgbAttribute> sorted(object->GetAttributeList().begin(), object->GetAttributeList().end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const VSgbAttribute& a, const VSgbAttribute& b) {
        return strcasecmp(a.GetAttrDefAd()->GetName().c_str(), b.GetAttrDefAd()->GetName().c_str()) < 0;
    });
    for (const VSgbAttribute& attribute : sorted) {
        const std::string name = attribute.GetAttrDefAd()->GetName();
        // Names must agree exactly, although the sorting ignores letter case. A name that occurs
        // twice on one side gets a second line, since the place in the first one is taken.
        auto it = std::find_if(mUserInfos.begin(), mUserInfos.end(),
            [&name](const UserInfo& info) { return info.name == name; });
        if (it != mUserInfos.end() && !it->attrs[dataNo]) {
            it->attrs[dataNo] = attribute;
            continue;
        }
        UserInfo info;
        info.name = name;
        info.attrs.resize(mSides.size());
        info.attrs[dataNo] = attribute;
        mUserInfos.push_back(std::move(info));
    }
}

// Title and permission are added together, so both lists share one index. The same index selects
// the value in each column, so ReadData must fill the columns in the order of the titles.
void VSgbDiffDataRoot::AddAttrName(bool editAllowed, const std::string& title)
{
    mAttrNames.push_back(title);
    mEditAllowed.push_back(editAllowed);
}

std::vector<std::unique_ptr<VSgbDiffDataAttrRoot>>& VSgbDiffDataRoot::Column(unsigned column)
{
    // Columns are opened one after the other: the number may name an existing column or the next
    // one, and skipping one is an assertion.
    SgbAssert(mColumns.size() >= column, "mAttrValueFixedSet.GetColumnCount() >= aColumnIdx", kRecordSource, 0);
    if (column == mColumns.size())
        mColumns.emplace_back();
    return mColumns[column];
}

const VSgbDiffDataAttrRoot& VSgbDiffDataRoot::GetAttr(unsigned column, unsigned attrIdx) const
{
    SgbAssert(column < mColumns.size(), "colIdx < mAttrArray.size()", kRecordSource, 0);
    SgbAssert(attrIdx < mColumns[column].size(), "attrIdx < mAttrArray[colIdx]->size()", kRecordSource, 0);
    return *mColumns[column][attrIdx];
}

void VSgbDiffDataRoot::FillSet(VSgbDiffSubObjSet& set, unsigned dataNo, const VSgbDiffSide& parent, int kind,
    const std::vector<VDataAdRoot*>& adapters, bool byName, VDataAdRoot* node)
{
    // Opened even if adapters is empty. Otherwise the pairs would have fewer sides than the
    // record, and a line present on one side only would not count as missing.
    set.OpenColumn(dataNo);
    for (VDataAdRoot* adapter : adapters) {
        SgbAssert(adapter != nullptr, "(*iter) != 0", kTemplateSource, 0);
        set.AddSubObj(dataNo, std::make_unique<VSgbDiffSide>(kind, parent.GetDocument(), adapter, node), byName);
    }
}

std::string VSgbDiffDataRoot::GetDataTitle(unsigned dataNo) const
{
    SgbAssert(mDataTitle.size() > dataNo, "mDataTitle.size() > aDataNo", kRecordSource, 0);
    return (dataNo == 0 ? "Database: " : "Reference: ") + mDataTitle[dataNo];
}

// Fixed attributes, user attributes, then the sets in the order of mSets. Locate takes lines apart
// in the same order, so a change here must be made there too.
std::size_t VSgbDiffDataRoot::GetLineCount() const
{
    std::size_t count = mAttrNames.size() + mUserInfos.size();
    for (const VSgbDiffSubObjSet* set : mSets)
        count += set->Size();
    return count;
}

VSgbDiffDataRoot::Where VSgbDiffDataRoot::Locate(std::size_t line) const
{
    if (line < mAttrNames.size())
        return { Group::Fixed, line };
    line -= mAttrNames.size();
    if (line < mUserInfos.size())
        return { Group::User, line };
    line -= mUserInfos.size();
    for (VSgbDiffSubObjSet* set : mSets) {
        if (line < set->Size())
            return { Group::Sub, line, set };
        line -= set->Size();
    }
    AssertFailed("0", kRecordSource, 0);
}

VSgbDiffSubObjInfo& VSgbDiffDataRoot::PairOf(std::size_t line) const
{
    const Where where = Locate(line);
    SgbAssert(where.group == Group::Sub, "0", kRecordSource, 0);
    return where.set->PairAt(where.idx);
}

VDiffCompareStatus VSgbDiffDataRoot::LineStatus(std::size_t line, VSgbDiffContext& context) const
{
    VDiffCompareStatus status;
    const Where where = Locate(line);
    switch (where.group) {
    case Group::Fixed: {
        // A record without columns has nothing to compare here and keeps the initial status.
        if (mColumns.empty())
            return status;
        const VSgbDiffDataAttrRoot& first = GetAttr(0, static_cast<unsigned>(where.idx));
        for (unsigned column = 1; column < mColumns.size(); ++column) {
            const VSgbDiffDataAttrRoot& other = GetAttr(column, static_cast<unsigned>(where.idx));
            // For fixed attributes a different type counts as a difference, whereas user
            // attributes of different types are not compared at all.
            if (!first.IsSameType(other) || !first.IsEqual(other)) {
                status.mDifferent = true;
                break;
            }
        }
        return status;
    }
    case Group::User: {
        const UserInfo& info = mUserInfos[where.idx];
        const VSgbAttribute* a = nullptr;
        for (const auto& attr : info.attrs)
            if (attr) {
                a = &*attr;
                break;
            }
        SgbAssert(a != nullptr, "0", kRecordSource, 0);
        for (std::size_t i = 0; i < info.attrs.size(); ++i) {
            if (!info.attrs[i])
                continue;
            const VSgbAttribute& b = *info.attrs[i];
            // Values of different types are not compared at all: the line is "No Comparison".
            if (a->GetAttrDefAd()->GetValueType() != b.GetAttrDefAd()->GetValueType())
                status.mCompared = false;
            else if (a->GetAttrDefAd()->GetValueType() != AttrValueType_File && !a->IsEqual(b, true))
                status.mDifferent = true;
            if (i < 2)
                status.mExists[i] = true;
        }
        // As in MergeDiffUserAttributes, only the absence from data 0 makes the line missing;
        // mExists tells about both sides.
        if (!info.attrs.empty() && !info.attrs[0])
            status.mMissing = true;
        return status;
    }
    case Group::Sub: {
        const VSgbDiffSubObjInfo& pair = where.set->PairAt(where.idx);
        for (std::size_t i = 0; i < pair.sides.size() && i < 2; ++i)
            status.mExists[i] = pair.sides[i] != nullptr;
        // A line with an absent side is finished here, as there is no second object for the nested
        // comparison.
        for (const auto& side : pair.sides)
            if (!side) {
                status.mMissing = true;
                return status;
            }
        const VSgbDiffSide& sub = pair.SubObj();
        // Objects of different kinds share a key but no record type, so the line is reported as
        // not compared and nothing is looked up.
        for (const auto& side : pair.sides)
            if (!side->IsSameKind(sub)) {
                status.mCompared = false;
                return status;
            }
        if (!pair.unique)
            status.mUnique = false;
        VSgbDiffPairRef ref;
        ref.kind = sub.GetKind();
        ref.count = static_cast<unsigned>(std::min<std::size_t>(pair.sides.size(), 2));
        for (unsigned i = 0; i < ref.count; ++i) {
            ref.docs[i] = &pair.sides[i]->GetDocument();
            ref.adapters[i] = pair.sides[i]->GetData();
            ref.nodes[i] = pair.sides[i]->GetNode();
        }
        // The nested pair comes from the cache or is compared now and stored there. Its status
        // becomes part of the line, so a difference deep in the hierarchy shows at each level
        // above.
        const VDiffCompareStatus nestedStatus = context.PairStatus(ref);
        status.Merge(nestedStatus);
        return status;
    }
    }
    return status;
}

VDiffCompareStatus VSgbDiffDataRoot::Compare(VSgbDiffContext& context)
{
    // The outermost comparison finds the attribute values its objects load through an index per
    // database (nothing writes them while it runs); nested ones use the same.
    std::optional<VAttributeValueIndexScope> attributeIndexes[2];
    // Active lookups mean that another comparison is already running and has its indexes. If both
    // sides lie in the same database, one index serves both.
    if (!ActiveDiffLookups())
        for (std::size_t i = 0; i < mSides.size() && i < 2; ++i)
            if (i == 0 || &mSides[i]->GetDatabase() != &mSides[0]->GetDatabase())
                attributeIndexes[i].emplace(mSides[i]->GetDatabase());
    const VSgbDiffLookupsScope lookups(context.Lookups());
    const VAttrDefsOfTypeScope definitionsOfType;
    mCompareResultList.clear();
    VDiffCompareStatus overall;
    const std::size_t count = GetLineCount();
    for (std::size_t line = 0; line < count; ++line) {
        mCompareResultList.push_back(LineStatus(line, context));
        overall.Merge(mCompareResultList.back());
    }
    // Set after the last line only. A cycle of objects that reaches this record before that reads
    // the status it had when the comparison started.
    mOverall = overall;
    return overall;
}

VDiffCompareStatus VSgbDiffDataRoot::GetCompareStatus() const
{
    return mOverall;
}

const VDiffCompareStatus& VSgbDiffDataRoot::GetLineCompareStatus(std::size_t line) const
{
    // There is one status per line only after Compare or RestoreLineStatuses; before that the list
    // is empty and the assertion stops the access.
    SgbAssert(line < mCompareResultList.size(), "attrIdx < mCompareResultList.size()", kRecordSource, 0);
    return mCompareResultList[line];
}

std::string VSgbDiffDataRoot::GetLineName(std::size_t line) const
{
    const Where where = Locate(line);
    switch (where.group) {
    case Group::Fixed: return mAttrNames[where.idx];
    case Group::User: return mUserInfos[where.idx].name;
    case Group::Sub: return where.set->KeyAt(where.idx);
    }
    return std::string();
}

std::string VSgbDiffDataRoot::GetLineGroup(std::size_t line) const
{
    const Where where = Locate(line);
    const auto& sets = GlobalTexts().attributeSets; // "Attribute", "User-defined Attribute"
    switch (where.group) {
    case Group::Fixed: return sets[0];
    case Group::User: return sets[1];
    case Group::Sub: return where.set->GetTitle();
    }
    return std::string();
}

int VSgbDiffDataRoot::GetLineKind(std::size_t line) const
{
    // Hands out the numeric value of Group, which GetLineInfo also passes on, so the order of its
    // enumerators matters beyond this class.
    return static_cast<int>(Locate(line).group);
}

int VSgbDiffDataRoot::GetLineObjectType(std::size_t line) const
{
    const Where where = Locate(line);
    return where.group == Group::Sub ? where.set->GetObjectType() : -1;
}

const VSgbDiffSide* VSgbDiffDataRoot::GetLineSubObject(std::size_t line) const
{
    const Where where = Locate(line);
    return where.group == Group::Sub ? &where.set->PairAt(where.idx).SubObj() : nullptr;
}

int VSgbDiffDataRoot::GetLineImageIndex(std::size_t line) const
{
    const Where where = Locate(line);
    switch (where.group) {
    case Group::Fixed: return 34;
    case Group::User: return 36;
    case Group::Sub: break;
    }
    // The icon comes from a view made for this call only, of the first side present. A kind
    // without a view gives -1.
    const std::unique_ptr<VSgbViewDataRoot> view = where.set->PairAt(where.idx).SubObj().CreateView();
    return view ? view->GetIconIndex(false) : -1;
}

std::string VSgbDiffDataRoot::GetLineValueText(unsigned dataNo, std::size_t line) const
{
    const Where where = Locate(line);
    switch (where.group) {
    case Group::Fixed: return GetAttr(dataNo, static_cast<unsigned>(where.idx)).GetText();
    case Group::User: {
        const UserInfo& info = mUserInfos[where.idx];
        SgbAssert(dataNo < info.attrs.size(), "columnIdx < mAttrList.size()", kRecordSource, 0);
        // A user attribute that one side lacks is shown as "-", the same sign that sub-objects use
        // for an absent side.
        return info.attrs[dataNo] ? info.attrs[dataNo]->GetValueText(false) : "-";
    }
    case Group::Sub: {
        const VSgbDiffSubObjInfo& pair = where.set->PairAt(where.idx);
        return dataNo < pair.sides.size() && pair.sides[dataNo] ? "+" : "-";
    }
    }
    return std::string();
}

// Gathers what is known about one line, so the record must have been compared. A record with one
// side leaves the second value empty.
void VSgbDiffDataRoot::GetLineInfo(std::size_t line, VDiffCompareResult& info) const
{
    info.status = GetLineCompareStatus(line);
    info.recordObjectType = GetObjectType();
    info.lineObjectType = GetLineObjectType(line);
    info.lineKind = GetLineKind(line);
    info.subObject = GetLineSubObject(line);
    info.group = GetLineGroup(line);
    info.name = GetLineName(line);
    info.value0 = GetLineValueText(0, line);
    info.value1 = mSides.size() > 1 ? GetLineValueText(1, line) : std::string();
}

bool VSgbDiffDataRoot::IsUserEditAllowed(const UserInfo& info) const
{
    // Taking over a value needs a place to write to, so the attribute must exist on each side.
    for (const auto& attr : info.attrs)
        if (!attr)
            return false;
    if (info.attrs.size() < 2)
        return true;
    const VSgbAttribute& a = *info.attrs[0];
    const VSgbAttribute& b = *info.attrs[1];
    const VAttrDefAd& da = *a.GetAttrDefAd();
    const VAttrDefAd& db = *b.GetAttrDefAd();
    if (da.GetValueType() != db.GetValueType())
        return false;
    if (da.GetValueType() != AttrValueType_Enum)
        return true;
    // Enumerations: both positions must name the same text in both lists.
    const auto& listA = da.GetEnumValueList();
    const auto& listB = db.GetEnumValueList();
    const double dv = EffectiveNumber(a);
    const double ev = EffectiveNumber(b);
    // Tested before the conversion, because turning a negative double into an unsigned number is
    // undefined.
    if (dv < 0 || ev < 0)
        return false;
    const auto d = static_cast<std::size_t>(dv);
    const auto e = static_cast<std::size_t>(ev);
    // With the lists Off, On and Off, On, Auto, the values 1 and 0 pass, since both positions name
    // the same texts in both lists. A value of 2 is outside the shorter list, and the line is
    // refused.
    if (d >= listA.size() || d >= listB.size() || e >= listA.size() || e >= listB.size())
        return false;
    return strcasecmp(listA[d].c_str(), listB[d].c_str()) == 0 && strcasecmp(listA[e].c_str(), listB[e].c_str()) == 0;
}

bool VSgbDiffDataRoot::IsLineEditAllowed(std::size_t line) const
{
    SgbAssert(line < GetLineCount(), "attrIdx < GetLineCount()", kRecordSource, 0);
    const Where where = Locate(line);
    switch (where.group) {
    case Group::Fixed: {
        if (!mEditAllowed[where.idx])
            return false;
        // The copy goes from one column to another, so each column must have the type of the
        // first.
        for (unsigned column = 1; column < mColumns.size(); ++column)
            if (!GetAttr(0, static_cast<unsigned>(where.idx))
                     .IsSameType(GetAttr(column, static_cast<unsigned>(where.idx))))
                return false;
        return true;
    }
    case Group::User: return IsUserEditAllowed(mUserInfos[where.idx]);
    case Group::Sub: return false;
    }
    return false;
}

bool VSgbDiffDataRoot::CanCreateLineDiffData(std::size_t line) const
{
    SgbAssert(line < GetLineCount(), "attrIdx < GetLineCount()", kRecordSource, 0);
    const Where where = Locate(line);
    if (where.group != Group::Sub)
        return false;
    const VSgbDiffSubObjInfo& pair = where.set->PairAt(where.idx);
    const VSgbDiffSide& sub = pair.SubObj();
    // An absent side is no obstacle, as the record can be built from one side; only sides of
    // different kinds rule it out.
    for (const auto& side : pair.sides)
        if (side && !side->IsSameKind(sub))
            return false;
    return true;
}

std::unique_ptr<VSgbDiffDataRoot> VSgbDiffDataRoot::CreateLineDiffData(std::size_t line) const
{
    SgbAssert(line < GetLineCount(), "attrIdx < GetLineCount()", kRecordSource, 0);
    const VSgbDiffSubObjInfo& pair = PairOf(line);
    std::unique_ptr<VSgbDiffDataRoot> record = pair.SubObj().CreateDiffData();
    if (!record)
        return nullptr;
    // The sides are cloned, so the new record does not depend on this one. A pair with one side
    // gives a record in which that side is data 0, whichever column it came from. The lines are
    // not read yet; that is up to UpdateData.
    for (const auto& side : pair.sides)
        if (side)
            record->AddViewData(side->Clone());
    return record;
}

VValidationResultSet VSgbDiffDataRoot::CopyAttrValue(
    unsigned srcDataNo, unsigned dstDataNo, std::size_t line, VSgbDoneCommands* doneCommands)
{
    const Where where = Locate(line);
    switch (where.group) {
    case Group::Fixed: {
        SgbAssert(srcDataNo < mColumns.size() && dstDataNo < mColumns.size(), "colIdx < mAttrArray.size()",
            kRecordSource, 0);
        const VSgbDiffDataAttrRoot& src = GetAttr(srcDataNo, static_cast<unsigned>(where.idx));
        SgbAssert(src.IsSameType(GetAttr(dstDataNo, static_cast<unsigned>(where.idx))), "IsSameType",
            kRecordSource, 0);
        // Changes only the value in this record. It reaches the document when UpdateAttrValueFixed
        // is called for the side, so several lines can be taken over before one write.
        mColumns[dstDataNo][where.idx]->Assign(src);
        return VValidationResultSet();
    }
    case Group::User: {
        UserInfo& info = mUserInfos[where.idx];
        SgbAssert(dstDataNo < mSides.size(), "aDstColumnIdx < mViewDataList.size()", kRecordSource, 0);
        SgbAssert(srcDataNo < info.attrs.size(), "aSrcColumnIdx < mAttrList.size()", kRecordSource, 0);
        SgbAssert(dstDataNo < info.attrs.size(), "aDstColumnIdx < mAttrList.size()", kRecordSource, 0);
        SgbAssert(info.attrs[srcDataNo] && info.attrs[dstDataNo], "mAttrValueUserInfo[ aAttrIdx ]", kRecordSource, 0);
        const VSgbAttribute& src = *info.attrs[srcDataNo];
        const VSgbDiffSide& dst = *mSides[dstDataNo];
        // Unlike a fixed attribute, this is written to the document at once. The definition is
        // that of the target side; from the source come only number and text, including its
        // default if it has no value of its own.
        return StoreAttributeValue(dst.GetDocument(), *dst.GetData(), *info.attrs[dstDataNo]->GetAttrDefAd(),
            EffectiveNumber(src), EffectiveText(src), doneCommands);
    }
    case Group::Sub: break;
    }
    AssertFailed("0", kRecordSource, 0);
}

// The result is passed on unchanged; the call merely leaves a trace with the expression text.
VValidationResultSet VSgbDiffDataRoot::UpdateAttrValueFixedTraced(unsigned dataNo, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet result = UpdateAttrValueFixed(dataNo, doneCommands);
    TraceValidationResult(result.ValidationResult(), "UpdateAttrValueFixed(aDataNo, doneCommands)", kRecordSource, 0);
    return result;
}

bool VSgbDiffDataRoot::CanCopyLineObject(std::size_t line) const
{
    SgbAssert(line < GetLineCount(), "attrIdx < GetLineCount()", kRecordSource, 0);
    const Where where = Locate(line);
    if (where.group != Group::Sub || mSides.empty())
        return false;
    const VSgbDiffSubObjInfo& pair = where.set->PairAt(where.idx);
    // The source is the object of data 1, the target the document of data 0. A line without a
    // reference object has nothing to copy.
    if (pair.sides.size() < 2 || !pair.sides[1])
        return false;
    const std::unique_ptr<VSgbViewDataRoot> view = pair.sides[1]->CreateView();
    if (!view)
        return false;
    VDataAdRoot* found = nullptr;
    // Two ways lead to a yes: the answer of the call itself, or an object that it hands back in
    // found.
    return view->FindCounterpart(GetDocument(), found) || found != nullptr;
}

bool VSgbDiffDataRoot::CanCopyLineLink(std::size_t line) const
{
    SgbAssert(line < GetLineCount(), "attrIdx < GetLineCount()", kRecordSource, 0);
    const Where where = Locate(line);
    if (where.group != Group::Sub || mSides.size() < 2)
        return false;
    const VSgbDiffSubObjInfo& pair = where.set->PairAt(where.idx);
    if (pair.sides.size() < 2 || !pair.sides[1])
        return false;
    // A link needs both ends on the reference side: the object this record is about, and the one
    // on the line.
    const std::unique_ptr<VSgbViewDataRoot> parent = mSides[1]->CreateView();
    const std::unique_ptr<VSgbViewDataRoot> entry = pair.sides[1]->CreateView();
    if (!parent || !entry)
        return false;
    VDataAdRoot* existing = nullptr;
    return parent->CanCopyLinkTo(GetDocument(), *entry, existing) || existing != nullptr;
}

VValidationResultSet VSgbDiffDataRoot::CopyLineObject(
    std::size_t line, VSgbDoneCommands* doneCommands, VSgbTakeOverState& state)
{
    const VSgbDiffSubObjInfo& pair = PairOf(line);
    SgbAssert(pair.sides.size() > 1 && pair.sides[1], "pSubObj", kRecordSource, 0);
    const std::unique_ptr<VSgbViewDataRoot> view = pair.sides[1]->CreateView();
    SgbAssert(view != nullptr, "pSubObj", kRecordSource, 0);
    // The lambda refers to local variables, which is fine because RunCopy calls it before it
    // returns. An exception from the view undoes the steps already made in the document.
    return RunCopy(GetDocument(), doneCommands,
        [&](VSgbComposedCommand& command) { return view->CopyToDocument(GetDocument(), command, state); });
}

VValidationResultSet VSgbDiffDataRoot::CopyLineLink(
    std::size_t line, VSgbDoneCommands* doneCommands, VSgbTakeOverState& state)
{
    const VSgbDiffSubObjInfo& pair = PairOf(line);
    SgbAssert(pair.sides.size() > 1 && pair.sides[1] && mSides.size() > 1, "pSubObj", kRecordSource, 0);
    const std::unique_ptr<VSgbViewDataRoot> parent = mSides[1]->CreateView();
    const std::unique_ptr<VSgbViewDataRoot> entry = pair.sides[1]->CreateView();
    SgbAssert(parent && entry, "pSubObj", kRecordSource, 0);
    // Asks the parent, not the entry, to do the copying, since the link belongs to the parent.
    // State is handed through from the caller, so several take-overs can share one.
    return RunCopy(GetDocument(), doneCommands, [&](VSgbComposedCommand& command) {
        return parent->CopyLinkTo(GetDocument(), *entry, command, state, false);
    });
}

VValidationResultSet VSgbDiffDataRoot::CopyLineHierarchy(
    std::size_t line, VSgbDoneCommands* doneCommands, VSgbTakeOverState& state)
{
    const VSgbDiffSubObjInfo& pair = PairOf(line);
    SgbAssert(pair.sides.size() > 1 && pair.sides[1], "pSubObj", kRecordSource, 0);
    const std::unique_ptr<VSgbViewDataRoot> view = pair.sides[1]->CreateView();
    SgbAssert(view != nullptr, "pSubObj", kRecordSource, 0);
    // Runs like CopyLineObject, with the same source and target, but has the view copy its
    // hierarchy. The whole of it is one composed command and thus one undo step.
    return RunCopy(GetDocument(), doneCommands, [&](VSgbComposedCommand& command) {
        return view->CopyHierarchyToDocument(GetDocument(), command, state);
    });
}

} // namespace editor
