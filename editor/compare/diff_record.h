// A comparison record: one object (or list) as it exists in up to two open documents, line by line:
// the fixed attributes, the user-defined attributes and the paired sub-objects, each with its status.
// Side 0 is the database being edited, side 1 the reference.
#pragma once

#include "editor/compare/diff_side.h"
#include "editor/compare/diff_status.h"
#include "editor/data/data_ad.h"
#include "editor/validate/validation_result.h"
#include "editor/viewdata/diff_data.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace editor {

class VSgbDoneCommands;
struct VSgbTakeOverState;
class VSgbDiffContext;
class VSgbDiffLookups;
struct VSgbDiffPairRef;

/// An enumeration value of a fixed column, held as a 32-bit integer; E only tells the kinds apart.
template <typename E>
struct EnumT
{
    std::int32_t value = 0;
    bool operator==(const EnumT& other) const { return value == other.value; }
};
struct VEnumByteorder;
struct VEnumValueType;
struct VEnumCanFrameFormat;
struct VEnumProtocol;
struct VEnumObjectType;
struct VEnumAttrDefType;
struct VEnumEnvVarValueType;
struct VEnumEnvVarAccess;

/// One value of one fixed column on one side: its display text and its typed value.
class VSgbDiffDataAttrRoot : public VObjValidator
{
public:
    explicit VSgbDiffDataAttrRoot(std::string text)
        : mText(std::move(text))
    {
    }
    const std::string& GetText() const { return mText; }
    /// Exactly equal values of the same type (doubles without tolerance, strings case-sensitive).
    virtual bool IsEqual(const VSgbDiffDataAttrRoot& other) const = 0;
    /// Takes other's value and text; other must be of the same type.
    virtual void Assign(const VSgbDiffDataAttrRoot& other) = 0;
    virtual bool IsSameType(const VSgbDiffDataAttrRoot& other) const = 0;

protected:
    std::string mText;
};

template <typename T>
class VSgbDiffDataAttr : public VSgbDiffDataAttrRoot
{
public:
    VSgbDiffDataAttr(std::string text, T value)
        : VSgbDiffDataAttrRoot(std::move(text))
        , mValue(std::move(value))
    {
    }
    const T& GetValue() const { return mValue; }
    bool IsSameType(const VSgbDiffDataAttrRoot& other) const override
    {
        return dynamic_cast<const VSgbDiffDataAttr<T>*>(&other) != nullptr;
    }
    bool IsEqual(const VSgbDiffDataAttrRoot& other) const override
    {
        const auto* same = dynamic_cast<const VSgbDiffDataAttr<T>*>(&other);
        return same && mValue == same->mValue;
    }
    void Assign(const VSgbDiffDataAttrRoot& other) override
    {
        const auto& same = dynamic_cast<const VSgbDiffDataAttr<T>&>(other);
        mValue = same.mValue;
        mText = same.mText;
    }

private:
    T mValue;
};

/// What one list or export row needs of a line.
struct VDiffCompareResult
{
    virtual ~VDiffCompareResult() = default;
    VDiffCompareStatus status;
    int recordObjectType = -1;
    int lineObjectType = -1;
    int lineKind = -1;
    const VSgbDiffSide* subObject = nullptr;
    std::string objectPath;
    std::string changeText;
    std::string group;
    std::string name;
    std::string value0;
    std::string value1;
    std::string spare;
};

/// One pair of sub-objects: the object on each side (null where absent).
struct VSgbDiffSubObjInfo
{
    std::vector<std::unique_ptr<VSgbDiffSide>> sides;
    bool unique = true;
    /// The first present side; asserts "0" when none is.
    const VSgbDiffSide& SubObj() const;
};

/// A titled set of sub-objects paired by key across the sides.
class VSgbDiffSubObjSet
{
public:
    VSgbDiffSubObjSet(std::string title, int objectType)
        : mTitle(std::move(title))
        , mObjectType(objectType)
    {
    }
    /// Opens side dataNo: a new side gets an empty entry in every pair; a side read before loses its
    /// entries, and pairs left empty go.
    void OpenColumn(unsigned dataNo);
    /// Pairs the side by its name (byName) or identifying text; takes ownership.
    void AddSubObj(unsigned dataNo, std::unique_ptr<VSgbDiffSide> side, bool byName);

    const std::string& GetTitle() const { return mTitle; }
    int GetObjectType() const { return mObjectType; }
    void SetObjectType(int type) { mObjectType = type; }
    std::size_t Size() const { return mPairs.size(); }
    /// The pair at position idx in key order.
    VSgbDiffSubObjInfo& PairAt(std::size_t idx);
    const std::string& KeyAt(std::size_t idx) const;

private:
    std::string mTitle;
    int mObjectType;
    unsigned mMaxColumns = 0;
    std::multimap<std::string, std::unique_ptr<VSgbDiffSubObjInfo>> mPairs;
    // Positional access walks the map; the list keeps it at one step per line.
    mutable std::vector<std::multimap<std::string, std::unique_ptr<VSgbDiffSubObjInfo>>::iterator> mIndex;
    mutable bool mIndexValid = false;
    void BuildIndex() const;
};

/// The nested records of one comparison, by the identity of their data-0 object.
class VSgbDiffContext
{
public:
    VSgbDiffContext();
    ~VSgbDiffContext();
    VSgbDiffContext(const VSgbDiffContext&) = delete;
    VSgbDiffContext& operator=(const VSgbDiffContext&) = delete;

    /// The record of an object with its lines (rebuilt when they were dropped); qualifier tells records
    /// of one object apart (the transmitting node of a transmit-side message signal), null for the
    /// others.
    VSgbDiffDataRoot* Find(const void* identity, const void* qualifier = nullptr) const;
    /// The status of a stored record, its lines dropped or not; false when none is stored.
    bool StatusOf(const void* identity, const void* qualifier, VDiffCompareStatus& status) const;
    /// Drops a stored record down to its sides and statuses: a nested record needs only its status
    /// until something reads its lines, and Find builds them again.
    void Drop(const void* identity, const void* qualifier = nullptr);
    VSgbDiffDataRoot& Store(const void* identity, std::unique_ptr<VSgbDiffDataRoot> record,
        const void* qualifier = nullptr);
    /// The decided status of the stored pair of identity (and qualifier) whose other side is
    /// counterpart, kept without its record; false for any other (none stored, another counterpart, a
    /// record built, or still being compared).
    bool DecidedStatus(const void* identity, const void* qualifier, const void* counterpart,
        VDiffCompareStatus& status) const;
    /// The status of a complete pair of one kind: the stored one, else compared (from the objects
    /// alone where the kind allows it, else through its record) and stored without lines.
    VDiffCompareStatus PairStatus(const VSgbDiffPairRef& pair);
    /// Warms the cache lines a later PairStatus of the key reads: the key's first slot, and (once
    /// that slot is warm) the entry it names when the slot alone does not answer.
    void PrefetchSlot(const void* identity, const void* qualifier) const;
    void PrefetchEntry(const void* identity, const void* qualifier) const;
    /// Off: every pair is compared through its record, as the status-only pass is checked against.
    void SetStatusOnly(bool on) { mStatusOnly = on; }
    bool IsStatusOnly() const { return mStatusOnly; }
    /// Calls fn with the key and the overall status of every stored pair, in no particular order; fn
    /// must not store anything meanwhile (no Find, PairStatus or Store).
    void ForEachStatus(
        const std::function<void(const void* identity, const void* qualifier, const VDiffCompareStatus&)>& fn) const;
    /// Makes room for about that many records at once (the table otherwise doubles as it fills).
    void Reserve(std::size_t records);
    /// Drops every record and the indexes built over the databases.
    void Clear();
    /// The number of stored pairs.
    std::size_t Size() const { return mKeys; }
    /// The indexes the comparisons through this context read the databases with.
    VSgbDiffLookups& Lookups() { return *mLookups; }

private:
    struct Entry
    {
        Entry();
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        /// Keeps the sides' objects (one reference each) for a later rebuild.
        void KeepSides(const VSgbDiffPairRef& pair, std::uint8_t doc0, std::uint8_t doc1);
        void ReleaseSides();
        VDiffCompareStatus Overall() const;
        void SetOverall(const VDiffCompareStatus& status);

        const void* identity = nullptr;
        const void* qualifier = nullptr;
        std::unique_ptr<VSgbDiffDataRoot> record; // null while dropped
        // Kept while dropped: what the record is rebuilt from, and its line statuses as compared
        // (null when only the pair's status was decided).
        std::unique_ptr<std::vector<VDiffCompareStatus>> statuses;
        VDataAdRoot* adapters[2] { nullptr, nullptr };
        VDataAdRoot* nodes[2] { nullptr, nullptr };
        std::int16_t kinds[2] { -1, -1 };
        std::uint8_t count = 0;
        std::uint8_t docs[2] { 0, 0 };
        std::uint8_t overall = 0; // packed, see SetOverall
    };
    // The table holds hundreds of thousands of pairs and is read once per sub-object line. A slot holds
    // the key's object and a second word of one of two forms. A pair decided without a record (nearly
    // every pair) keeps everything in its slot: the other side's object, its shape (kind, documents
    // and nodes, shared by many pairs) and its status. Any other key has an entry (made when a record
    // is built or stored), and the word holds the entry's number plus one, the entry's overall status
    // while it has no record and a tag of the qualifier: a hit on a key without a qualifier reads
    // neither the entry nor another cache line. Entries stay where they are made (chunks of a fixed
    // size).
    struct Slot
    {
        const void* identity = nullptr;
        std::uint64_t meta = 0;
    };
    /// What the pairs kept in their slots share: the kind, the documents and the nodes (a reference
    /// held on each node).
    struct Shape
    {
        int kind = -1;
        std::uint8_t docs[2] { 0, 0 };
        VDataAdRoot* nodes[2] { nullptr, nullptr };
    };
    std::size_t HomeOf(const void* identity, const void* qualifier) const;
    /// The key's slot; null when it is not stored, free then telling where it would go.
    Slot* SlotOf(const void* identity, const void* qualifier, std::size_t* free = nullptr) const;
    VDiffCompareStatus StatusOfSlot(const Slot& slot) const;
    /// The entry of an entry slot; a slot that keeps its pair gets one first.
    Entry& EntryOf(Slot& slot);
    /// The entry of the key when it has one with a record.
    Entry* RecordEntry(const void* identity, const void* qualifier) const;
    /// Keeps the entry's overall status in its slot (it has no record), or stops keeping it.
    void KeepSlotStatus(const void* identity, const void* qualifier, const VDiffCompareStatus* status);
    Entry& Insert(const void* identity, const void* qualifier);
    /// A free slot for the key (the key must not be stored), the table grown first when it is full;
    /// free is where SlotOf found none, if nothing was stored since (or ~0).
    Slot& FreeSlot(const void* identity, const void* qualifier, std::size_t free);
    Entry& NewEntry(const void* identity, const void* qualifier);
    /// A new entry for the key (not stored) in a free slot, free as for FreeSlot.
    Entry& InsertEntry(const void* identity, const void* qualifier, std::size_t free);
    /// The pair's shape number; false when the pair cannot be kept in a slot.
    bool ShapeOf(const VSgbDiffPairRef& pair, std::uint64_t& code);
    /// Compares a pair not stored yet, stored first: kept in its slot alone where it can be, else with
    /// an entry.
    VDiffCompareStatus KeptPairStatus(
        const void* identity, const void* qualifier, const VSgbDiffPairRef& pair, std::size_t free);
    const void* QualifierOf(const Slot& slot) const;
    void ReleaseSlots();
    void GrowSlots(std::size_t size);
    Entry& At(std::uint32_t index) const { return mChunks[index >> kChunkBits][index & (kChunkSize - 1)]; }
    void Rebuild(Entry& entry);
    std::uint8_t DocIndex(VSgbDatabaseDocument* document);
    static constexpr unsigned kChunkBits = 12;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
    std::vector<std::unique_ptr<Entry[]>> mChunks;
    std::uint32_t mCount = 0; // entries
    std::size_t mKeys = 0; // used slots
    std::vector<Slot> mSlots; // at most four fifths full
    std::vector<Shape> mShapes;
    std::size_t mLastShape = 0;
    std::vector<VSgbDatabaseDocument*> mDocs;
    bool mStatusOnly = true;

    std::unique_ptr<VSgbDiffLookups> mLookups;
};

class VSgbDiffDataRoot : public VSgbDiffData, public VObjValidator
{
public:
    VSgbDiffDataRoot();
    ~VSgbDiffDataRoot() noexcept override;
    VSgbDiffDataRoot(const VSgbDiffDataRoot&) = delete;
    VSgbDiffDataRoot& operator=(const VSgbDiffDataRoot&) = delete;

    /// Adds a side (data 0 first, at most two); the record owns it.
    void AddViewData(std::unique_ptr<VSgbDiffSide> side);
    const VSgbDiffSide& GetViewData(unsigned dataNo) const;
    std::size_t GetViewCount() const { return mSides.size(); }
    VSgbDatabaseDocument& GetDocument() const;
    VSgbDatabaseDocument& GetRefDocument() const;
    /// Rebuilds every line from the sides.
    virtual void UpdateData();
    /// Hands the sides and the line statuses out; the record is to be destroyed after.
    std::vector<std::unique_ptr<VSgbDiffSide>> TakeSides() { return std::move(mSides); }
    std::vector<VDiffCompareStatus> TakeLineStatuses() { return std::move(mCompareResultList); }
    /// Puts statuses compared before back over freshly read lines (as many as there are lines).
    void RestoreLineStatuses(std::vector<VDiffCompareStatus> statuses, const VDiffCompareStatus& overall);
    virtual int GetObjectType() const = 0;
    /// Writes the fixed values of side dataNo back into its database through commands.
    virtual VValidationResultSet UpdateAttrValueFixed(unsigned dataNo, VSgbDoneCommands* doneCommands) = 0;

    std::size_t GetDataCount() const { return mDataTitle.size(); }
    /// "Database: <title>" for data 0, "Reference: <title>" otherwise.
    std::string GetDataTitle(unsigned dataNo) const;
    std::size_t GetLineCount() const;
    /// Fills every line's status (recursing through the context) and returns the record's.
    VDiffCompareStatus Compare(VSgbDiffContext& context);
    VDiffCompareStatus GetCompareStatus() const;
    const VDiffCompareStatus& GetLineCompareStatus(std::size_t line) const;
    std::string GetLineName(std::size_t line) const;
    std::string GetLineGroup(std::size_t line) const;
    /// 0 fixed attribute, 1 user attribute, 2 sub-object.
    int GetLineKind(std::size_t line) const;
    int GetLineObjectType(std::size_t line) const;
    const VSgbDiffSide* GetLineSubObject(std::size_t line) const;
    /// The line's value text on a side ("+"/"-" for sub-objects, "-" for an absent attribute).
    std::string GetLineValueText(unsigned dataNo, std::size_t line) const;
    void GetLineInfo(std::size_t line, VDiffCompareResult& info) const;
    /// The state image a line shows for its group (34 fixed, 36 user attribute).
    int GetLineImageIndex(std::size_t line) const;
    bool IsLineEditAllowed(std::size_t line) const;
    bool CanCreateLineDiffData(std::size_t line) const;
    /// The record of the line's sub-object pair with its present sides; the caller owns it.
    std::unique_ptr<VSgbDiffDataRoot> CreateLineDiffData(std::size_t line) const;

    /// Takes the value of a fixed or user-attribute line from side src over to side dst: a fixed value
    /// inside the record (UpdateAttrValueFixed writes it), a user attribute into the database at once.
    VValidationResultSet CopyAttrValue(unsigned srcDataNo, unsigned dstDataNo, std::size_t line,
        VSgbDoneCommands* doneCommands);
    VValidationResultSet UpdateAttrValueFixedTraced(unsigned dataNo, VSgbDoneCommands* doneCommands);

    /// Whether the reference's sub-object (or its link under this record's data-1 object) can be copied
    /// into the document of data 0.
    bool CanCopyLineObject(std::size_t line) const;
    bool CanCopyLineLink(std::size_t line) const;
    /// The copies from the reference into the document of data 0: the object, its link under this
    /// record's object, or the object with everything below it. The commands go into doneCommands (one
    /// undo step); the validation result is returned.
    VValidationResultSet CopyLineObject(std::size_t line, VSgbDoneCommands* doneCommands, VSgbTakeOverState& state);
    VValidationResultSet CopyLineLink(std::size_t line, VSgbDoneCommands* doneCommands, VSgbTakeOverState& state);
    VValidationResultSet CopyLineHierarchy(std::size_t line, VSgbDoneCommands* doneCommands, VSgbTakeOverState& state);

    void SetUpToDate(bool upToDate) { mUpToDate = upToDate; }
    bool IsUpToDate() const { return mUpToDate; }

    // Used by the kinds while reading a side.
    void AddDataTitle(const std::string& title) { mDataTitle.push_back(title); }
    void AddAttrName(bool editAllowed, const std::string& title);
    template <typename T>
    void AddAttrValue(unsigned column, const std::string& text, T value);
    /// The typed value of fixed attribute attrIdx on a side; asserts when absent or of another type.
    template <typename T>
    const T& GetAttrValue(unsigned dataNo, unsigned attrIdx) const;
    std::size_t GetAttrCount() const { return mAttrNames.size(); }
    std::size_t GetUserAttrCount() const { return mUserInfos.size(); }
    const VSgbDiffDataAttrRoot& GetAttr(unsigned column, unsigned attrIdx) const;

protected:
    /// Reads one side: title, fixed values, sub-object sets.
    virtual void ReadData(unsigned dataNo, const VSgbDiffSide& side) = 0;
    /// Appends the column titles after the sides were read.
    virtual void AddColumnTitles() { }
    /// Registers a sub-object set (its lines follow in registration order).
    void RegisterSet(VSgbDiffSubObjSet& set) { mSets.push_back(&set); }
    /// Opens side dataNo in the set and adds one side per adapter, paired by identifying text (or
    /// name).
    void FillSet(VSgbDiffSubObjSet& set, unsigned dataNo, const VSgbDiffSide& parent, int kind,
        const std::vector<VDataAdRoot*>& adapters, bool byName = false, VDataAdRoot* node = nullptr);

private:
    struct UserInfo
    {
        std::string name;
        std::vector<std::optional<VSgbAttribute>> attrs;
    };
    enum class Group { Fixed, User, Sub };
    struct Where
    {
        Group group;
        std::size_t idx;
        VSgbDiffSubObjSet* set = nullptr;
    };
    Where Locate(std::size_t line) const;
    VDiffCompareStatus LineStatus(std::size_t line, VSgbDiffContext& context) const;
    void ReadUserAttributes(unsigned dataNo, const VSgbDiffSide& side);
    bool IsUserEditAllowed(const UserInfo& info) const;
    VSgbDiffSubObjInfo& PairOf(std::size_t line) const;
    std::vector<std::unique_ptr<VSgbDiffDataAttrRoot>>& Column(unsigned column);

    std::vector<std::unique_ptr<VSgbDiffSide>> mSides;
    std::vector<std::string> mDataTitle;
    std::vector<VDiffCompareStatus> mCompareResultList;
    /// The merge of every line's status, kept by Compare.
    VDiffCompareStatus mOverall;
    std::vector<std::string> mAttrNames;
    std::vector<bool> mEditAllowed;
    std::vector<std::vector<std::unique_ptr<VSgbDiffDataAttrRoot>>> mColumns;
    std::vector<UserInfo> mUserInfos;
    std::vector<VSgbDiffSubObjSet*> mSets;
    bool mUpToDate = false;
};

template <typename T>
void VSgbDiffDataRoot::AddAttrValue(unsigned column, const std::string& text, T value)
{
    Column(column).push_back(std::make_unique<VSgbDiffDataAttr<T>>(text, std::move(value)));
}

/// Fails the assertion when the value is absent or of another type.
void DiffAssertAttr(bool ok);

template <typename T>
const T& VSgbDiffDataRoot::GetAttrValue(unsigned dataNo, unsigned attrIdx) const
{
    const auto* value = dynamic_cast<const VSgbDiffDataAttr<T>*>(&GetAttr(dataNo, attrIdx));
    DiffAssertAttr(value != nullptr);
    return value->GetValue();
}

} // namespace editor
