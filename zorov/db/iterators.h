// Iterators over the record lists of one open database or of all databases of a manager, with
// optional filter predicates. Small values: copied freely, never allocating.
#pragma once

#include "zorov/core/records.h"
#include "zorov/core/check.h"
#include "zorov/db/library.h"
#include "zorov/db/manager.h"

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// A filter: true keeps the record. Has no data; copies copy nothing.
template <class T> struct SigbasePredicate
{
    SigbasePredicate() = default;
    SigbasePredicate(const SigbasePredicate&) = default;
    // A derived predicate's implicit assignment calls this for the base part and still copies its
    // own members.
    SigbasePredicate& operator=(const SigbasePredicate&) { return *this; }
    // dbName is the name the iterator holds for the current record's database; it is null when a
    // walk from a first record was given none.
    virtual bool operator()(T record, const SigbaseManager& manager, const char* dbName) = 0;

protected:
    // Protected and not virtual: a predicate cannot be deleted through this base, which fits
    // iterators that merely borrow it.
    ~SigbasePredicate() = default;
};

/// Walks one list of T: in one named database, in every open database of the manager (no name),
/// or from a first record. The predicate, names, records and manager belong to others and must
/// outlive the iterator; lists must not change while it walks them.
template <class T> class SigbaseIterator
{
public:
    // Bits of mType, which combine: 3 is a filtered walk over all databases. AllDatabasesIterator
    // is set by startList, not by a constructor.
    enum { AllDatabasesIterator = 1, FilterIterator = 2 };
    using ListFunction = T* (SigbaseDatabase::*)(T*) const;
    using Predicate = SigbasePredicate<T*>;

    SigbaseIterator(const SigbaseManager& manager, ListFunction listFunction, Predicate& predicate, const char* dbName)
        : mType(FilterIterator)
        , mManager(manager)
        , mDatabaseName(dbName)
        , mListFunction(listFunction)
        , mPredicate(&predicate)
    {
        startList();
        // startList stops at the first record without asking the predicate, so the filter has to
        // run once before the first dereference. Called from a constructor, this reaches the
        // version in this class even if a derived class overrides it.
        SeekNextValid();
    }
    // Without the filter bit, operator++ takes each next record as it comes and mPredicate stays
    // null.
    SigbaseIterator(const SigbaseManager& manager, ListFunction listFunction, const char* dbName)
        : mManager(manager)
        , mDatabaseName(dbName)
        , mListFunction(listFunction)
    {
        startList();
    }
    // Starts at a given record and follows its next pointers to the end of that chain. No list
    // function or database node is set, so the walk cannot move to another database; dbName just
    // labels the records for the predicate and DatabaseName.
    SigbaseIterator(const SigbaseManager& manager, T* first, Predicate& predicate, const char* dbName)
        : mType(FilterIterator)
        , mManager(manager)
        , mCurrent(first)
        , mDatabaseName(dbName)
        , mPredicate(&predicate)
    {
        SeekNextValid();
    }
    // A null first record gives an iterator that is already at its end.
    SigbaseIterator(const SigbaseManager& manager, T* first, const char* dbName)
        : mManager(manager)
        , mCurrent(first)
        , mDatabaseName(dbName)
    {
    }
    SigbaseIterator(const SigbaseIterator& other) = default;
    ~SigbaseIterator() = default;

    // Null at the end of the walk.
    T* operator*() const { return mCurrent; }
    explicit operator bool() const { return mCurrent != nullptr; }
    // Stepping an iterator that is at its end changes nothing. Otherwise it moves at least one
    // record and, when filtering, on to the next record the predicate accepts.
    SigbaseIterator& operator++()
    {
        if (!mCurrent)
            return *this;
        IncreasePosition();
        if (mType & FilterIterator)
            SeekNextValid();
        return *this;
    }
    // In a walk over all databases this follows the current record. After the end it still holds
    // the name of the last database that gave a record, so test the iterator itself for the end.
    const char* DatabaseName() const { return mDatabaseName; }

protected:
    // Written by hand because the manager reference cannot be rebound, which rules out a default
    // assignment. Both sides must therefore walk the same manager; otherwise the mismatch is
    // reported and the target keeps its old position.
    SigbaseIterator& operator=(const SigbaseIterator& other)
    {
        if (this == &other)
            return *this;
        if (!SIG_DB_CHECK(&mManager == &other.mManager, "&mManager == &other.mManager", "dbmsiter"))
            return *this;
        mCurrent = other.mCurrent;
        mListFunction = other.mListFunction;
        mPredicate = other.mPredicate;
        mDbNode = other.mDbNode;
        mDatabaseName = other.mDatabaseName;
        mType = other.mType;
        return *this;
    }

    // One unfiltered step. With databases A (2 records), B (none) and C (1 record), the step after
    // A's second record passes B and lands on C's record; the next one finds no node and ends the
    // walk.
    void IncreasePosition()
    {
        // startList also calls this with no current record, when the first database has an empty
        // list.
        if (mCurrent)
            mCurrent = mCurrent->next;
        // A walk of one list ends where its next pointer is null.
        if (!(mType & AllDatabasesIterator))
            return;
        // Loops rather than steps once, since several databases in a row may have an empty list.
        while (!mCurrent && mDbNode) {
            mDbNode = mManager.ListNextNode(mDbNode);
            if (!mDbNode)
                break;
            // The list function gives the first record of a list when it is passed null.
            mCurrent = (mDbNode->database->*mListFunction)(nullptr);
            if (mCurrent)
                mDatabaseName = mDbNode->name;
        }
    }

    // Leaves the current record alone if the predicate accepts it; otherwise moves on until one is
    // accepted or the walk ends.
    virtual void SeekNextValid()
    {
        // Without the filter bit there may be no predicate to call.
        if (!SIG_DB_CHECK(mType & FilterIterator, "mType & FilterIterator", "dbmsiter"))
            return;
        // IncreasePosition updates mDatabaseName when it enters another database, so the predicate
        // sees the name that belongs to the record it judges.
        while (mCurrent && !(*mPredicate)(mCurrent, mManager, mDatabaseName))
            IncreasePosition();
    }

    // Combination of the two enum bits; 0 is a plain walk of one list.
    int mType = 0;
    const SigbaseManager& mManager;
    // Null means the end, whatever the kind of walk.
    T* mCurrent = nullptr;
    const char* mDatabaseName = nullptr;
    // Null for walks from a first record; needed again for every further database in a walk over
    // all of them.
    ListFunction mListFunction = nullptr;
    // Set by the constructors that also set FilterIterator, and copied together with mType.
    Predicate* mPredicate = nullptr;
    // Entry whose list is being walked; stays null unless all databases are walked.
    const DbListNode* mDbNode = nullptr;

private:
    // Finds the first record from mListFunction and mDatabaseName, and chooses between one
    // database and all of them.
    void startList()
    {
        // Without a list function mCurrent stays null, so the iterator begins at its end.
        if (!SIG_DB_CHECK(mListFunction != nullptr, "listFunction != NULL", "dbmsiter")) {
            mType &= ~FilterIterator;
            return;
        }
        if (mDatabaseName) {
            // ListFindDatabase compares the name by address, so dbName must be the pointer the
            // manager handed out. A name it does not find leaves the iterator at its end.
            if (SigbaseDatabase* database = mManager.ListFindDatabase(mDatabaseName))
                mCurrent = (database->*mListFunction)(nullptr);
            return;
        }
        // Set before IncreasePosition is called below, which would otherwise return without
        // looking at further databases.
        mType |= AllDatabasesIterator;
        mDbNode = mManager.ListFirstNode();
        if (!mDbNode)
            return;
        mCurrent = (mDbNode->database->*mListFunction)(nullptr);
        // The name is taken when the list has a record; for an empty first list IncreasePosition
        // finds both record and name in a later database.
        if (mCurrent)
            mDatabaseName = mDbNode->name;
        else
            IncreasePosition();
    }
};

// The named iterators repeat the base's constructors and forward everything to it.
#define SIGBASE_NAMED_ITERATOR_BODY(Name, BaseType)                                                                   \
    using Base = BaseType;                                                                                            \
                                                                                                                      \
public:                                                                                                               \
    using Base::Base;                                                                                                 \
    Name(const Name& other) = default;                                                                                \
    Name(const Base& other)                                                                                           \
        : Base(other)                                                                                                 \
    {                                                                                                                 \
    }                                                                                                                 \
    Name& operator=(const Name& other)                                                                                \
    {                                                                                                                 \
        Base::operator=(other);                                                                                       \
        return *this;                                                                                                 \
    }                                                                                                                 \
    Name& operator++()                                                                                                \
    {                                                                                                                 \
        Base::operator++();                                                                                           \
        return *this;                                                                                                 \
    }

/// Categories of a view filter; an entry without category gives the "None" placeholder.
class SigbaseFilterCategoryIterator : public SigbaseIterator<const c>
{
    // The macro ends in its public section, so the members after it are public too. It repeats
    // operator++ so that the result keeps the named type, and adds a constructor from the base
    // because inherited constructors leave out the base's copy constructor.
    SIGBASE_NAMED_ITERATOR_BODY(SigbaseFilterCategoryIterator, SigbaseIterator<const c>)
    cat* operator*() const
    {
        // Null stands for the end of the walk and the placeholder for an entry without category,
        // so a loop that tests the pointer does not stop early at such an entry.
        if (!mCurrent)
            return nullptr;
        return mCurrent->act ? mCurrent->act : &SigbaseNoneFilterCategory();
    }
};

// Same walk as SigbaseFilterCategoryIterator, handing out categories that cannot be changed
// through it.
class SigbaseConstFilterCategoryIterator : public SigbaseIterator<const c>
{
    SIGBASE_NAMED_ITERATOR_BODY(SigbaseConstFilterCategoryIterator, SigbaseIterator<const c>)
    const cat* operator*() const
    {
        if (!mCurrent)
            return nullptr;
        return mCurrent->act ? mCurrent->act : &SigbaseNoneFilterCategory();
    }
};

/// Receivers, transmitters, access nodes or filter nodes; GetNode gives the "None" placeholder for
/// an entry without node.
class SigbaseReceiverIterator : public SigbaseIterator<rxblk>
{
    // The node has its own getter here, so operator* still gives the list entry itself.
    SIGBASE_NAMED_ITERATOR_BODY(SigbaseReceiverIterator, SigbaseIterator<rxblk>)
    symblk* GetNode() const
    {
        if (!mCurrent)
            return nullptr;
        return mCurrent->symbol ? mCurrent->symbol : &SigbaseNoneFilterNode();
    }
};

class SigbaseConstReceiverIterator : public SigbaseIterator<const rxblk>
{
    // As in SigbaseReceiverIterator, GetNode is null at the end and the placeholder for an entry
    // without symbol.
    SIGBASE_NAMED_ITERATOR_BODY(SigbaseConstReceiverIterator, SigbaseIterator<const rxblk>)
    const symblk* GetNode() const
    {
        if (!mCurrent)
            return nullptr;
        return mCurrent->symbol ? mCurrent->symbol : &SigbaseNoneFilterNode();
    }
};

/// Members of a signal group; an entry without signal gives the "None" placeholder.
class SigbaseSubsignalIterator : public SigbaseIterator<siglistblk>
{
    // operator* hides the base's version and gives the member signal in place of the list entry
    // that refers to it.
    SIGBASE_NAMED_ITERATOR_BODY(SigbaseSubsignalIterator, SigbaseIterator<siglistblk>)
    sigblk* operator*() const
    {
        if (!mCurrent)
            return nullptr;
        return mCurrent->signal ? mCurrent->signal : &SigbaseNoneSubsignal();
    }
};

class SigbaseConstSubsignalIterator : public SigbaseIterator<const siglistblk>
{
    SIGBASE_NAMED_ITERATOR_BODY(SigbaseConstSubsignalIterator, SigbaseIterator<const siglistblk>)
    const sigblk* operator*() const
    {
        if (!mCurrent)
            return nullptr;
        return mCurrent->signal ? mCurrent->signal : &SigbaseNoneSubsignal();
    }
};

/// Names of the manager's open databases in list order. Its database name is always null.
class SigbaseDatabaseNameIterator : public SigbaseIterator<const DbListNode>
{
    // The two added constructors take no database name and pass null for it, since here the
    // records are the databases.
    SIGBASE_NAMED_ITERATOR_BODY(SigbaseDatabaseNameIterator, SigbaseIterator<const DbListNode>)
    SigbaseDatabaseNameIterator(const SigbaseManager& manager, const DbListNode* first)
        : SigbaseIterator<const DbListNode>(manager, first, nullptr)
    {
    }
    SigbaseDatabaseNameIterator(
        const SigbaseManager& manager, const DbListNode* first, SigbasePredicate<const DbListNode*>& predicate)
        : SigbaseIterator<const DbListNode>(manager, first, predicate, nullptr)
    {
    }
    // Gives the manager's own name pointer, the one its lookups by address accept.
    const char* operator*() const { return mCurrent ? mCurrent->name : nullptr; }
};

#undef SIGBASE_NAMED_ITERATOR_BODY

/// Keeps the signals multiplexed by the given multiplexor.
struct VMultiplexedBySignalPredicate : SigbasePredicate<const sigblk*>
{
    // Keeps the address; signals are matched by the identity of their multiplexor, so an equal
    // copy of the record keeps nothing.
    explicit VMultiplexedBySignalPredicate(const sigblk& multiplexor)
        : mMultiplexor(&multiplexor)
    {
    }
    bool operator()(const sigblk* signal, const SigbaseManager&, const char*) override;
    const sigblk* mMultiplexor;
};

/// Keeps the signals present in a block of message data and lying inside its first length bytes.
struct VValidSignalPredicate : SigbasePredicate<const sigblk*>
{
    // data is the first byte of a block that must hold length bytes and outlive the predicate.
    VValidSignalPredicate(const unsigned char& data, unsigned length)
        : mData(&data)
        , mLength(length)
    {
    }
    bool operator()(const sigblk* signal, const SigbaseManager&, const char*) override;
    const unsigned char* mData;
    unsigned mLength;
};

/// As VValidSignalPredicate, for multiplexors only.
struct VValidMultiplexorPredicate : SigbasePredicate<const sigblk*>
{
    // The block is borrowed just as in VValidSignalPredicate.
    VValidMultiplexorPredicate(const unsigned char& data, unsigned length)
        : mData(&data)
        , mLength(length)
    {
    }
    bool operator()(const sigblk* signal, const SigbaseManager&, const char*) override;
    const unsigned char* mData;
    unsigned mLength;
};

/// Keeps multiplexed signals.
struct VMultiplexedSignalPredicate : SigbasePredicate<const sigblk*>
{
    bool operator()(const sigblk* signal, const SigbaseManager&, const char*) override;
};

/// Keeps multiplexors.
struct VMultiplexorPredicate : SigbasePredicate<const sigblk*>
{
    bool operator()(const sigblk* signal, const SigbaseManager&, const char*) override;
};

/// Bytes a signal needs from the start of the data (0 for a null signal or a zero length).
unsigned SigbaseSignalByteCount(const sigblk& signal);

#pragma GCC visibility pop
