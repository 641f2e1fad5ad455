// Iterators over the LIN objects of the open LIN databases of a manager (DB LINdbDatabase, kind 1)
// or the NCF objects of its NCF databases (NCFdbDatabase, kind 2), and over the names of those
// databases. They walk like the record iterators, but step through the
// objects' own next operation and pass over databases of another kind.
#pragma once

#include "zorov/core/check.h"
#include "zorov/db/manager.h"
#include "zorov/lin/database.h"
#include "zorov/lin/ncf_database.h"

#include <type_traits>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// Walks one list of T: in one named database of the kind, in every open database of the kind (no
/// name), or from a first object. Names, objects and the manager belong to others and must outlive
/// the iterator; lists must not change while it walks them.
template <class T, class DB, int kind> class LINdbIterator
{
    using Plain = std::remove_const_t<T>;

public:
    enum { AllDatabasesIterator = 1 };
    /// A GetLINObjects overload of the database: the head of its list of T.
    using ListFunction = T* (DB::*)(T*) const;
    /// The object's operation that gives the object after it, null at the end.
    using NextFunction = std::conditional_t<std::is_const_v<T>, T* (Plain::*)() const, T* (Plain::*)()>;

    LINdbIterator(const SigbaseManager& manager, ListFunction listFunction, NextFunction nextFunction,
        const char* dbName)
        : mManager(manager)
        , mNextFunction(nextFunction)
        , mDatabaseName(dbName)
        , mListFunction(listFunction)
    {
        if (!SIG_DB_CHECK(mListFunction != nullptr, "listFunction != NULL", "LINdbmsiter"))
            return;
        if (mDatabaseName) {
            SigbaseDatabase* database = mManager.ListFindDatabase(mDatabaseName);
            if (database && database->GetDBType() == kind)
                mCurrent = (static_cast<DB*>(database)->*mListFunction)(nullptr);
            return;
        }
        mType |= AllDatabasesIterator;
        mDbNode = mManager.ListFirstNode();
        if (!mDbNode)
            return;
        if (mDbNode->database->GetDBType() == kind)
            mCurrent = (static_cast<DB*>(mDbNode->database)->*mListFunction)(nullptr);
        if (mCurrent)
            mDatabaseName = mDbNode->name;
        else
            IncreasePosition();
    }
    LINdbIterator(const SigbaseManager& manager, T* first, NextFunction nextFunction, const char* dbName)
        : mManager(manager)
        , mCurrent(first)
        , mNextFunction(nextFunction)
        , mDatabaseName(dbName)
    {
    }
    LINdbIterator(const LINdbIterator& other) = default;
    virtual ~LINdbIterator() = default;

    T* operator*() const { return mCurrent; }
    explicit operator bool() const { return mCurrent != nullptr; }
    LINdbIterator& operator++()
    {
        if (mCurrent)
            IncreasePosition();
        return *this;
    }
    const char* DatabaseName() const { return mDatabaseName; }

protected:
    virtual void IncreasePosition()
    {
        if (mCurrent)
            mCurrent = (mCurrent->*mNextFunction)();
        if (!(mType & AllDatabasesIterator))
            return;
        while (!mCurrent && mDbNode) {
            mDbNode = mManager.ListNextNode(mDbNode);
            if (!mDbNode)
                break;
            if (mDbNode->database->GetDBType() != kind)
                continue;
            mCurrent = (static_cast<DB*>(mDbNode->database)->*mListFunction)(nullptr);
            if (mCurrent)
                mDatabaseName = mDbNode->name;
        }
    }

    int mType = 0;
    const SigbaseManager& mManager;
    T* mCurrent = nullptr;
    NextFunction mNextFunction = nullptr;
    const char* mDatabaseName = nullptr;
    ListFunction mListFunction = nullptr;
    const DbListNode* mDbNode = nullptr;
};

/// The read-only twin that the read manager hands out (T is a const interface).
template <class T, class DB, int kind> class LINdbConstIterator : public LINdbIterator<T, DB, kind>
{
public:
    using LINdbIterator<T, DB, kind>::LINdbIterator;
    LINdbConstIterator(const LINdbConstIterator& other) = default;
    LINdbConstIterator& operator++()
    {
        LINdbIterator<T, DB, kind>::operator++();
        return *this;
    }
};

/// The names of the manager's open databases of the kind, in the manager's order.
template <class DB, int kind> class LINdbDatabaseNameIterator
{
public:
    explicit LINdbDatabaseNameIterator(const SigbaseManager& manager)
        : mManager(&manager)
        , mDbNode(manager.ListFirstNode())
    {
        skipOtherKinds();
    }

    /// The database's name; null at the end.
    const char* operator*() const { return mDbNode ? mDbNode->name : nullptr; }
    explicit operator bool() const { return mDbNode != nullptr; }
    LINdbDatabaseNameIterator& operator++()
    {
        if (mDbNode) {
            mDbNode = mManager->ListNextNode(mDbNode);
            skipOtherKinds();
        }
        return *this;
    }
    /// The current database; null at the end.
    DB* Database() const
    {
        return mDbNode && mDbNode->database->GetDBType() == kind ? static_cast<DB*>(mDbNode->database)
                                                                 : nullptr;
    }

private:
    void skipOtherKinds()
    {
        while (mDbNode && mDbNode->database->GetDBType() != kind)
            mDbNode = mManager->ListNextNode(mDbNode);
    }

    const SigbaseManager* mManager;
    const DbListNode* mDbNode;
};

#pragma GCC visibility pop
