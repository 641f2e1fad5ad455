// Insert, unlink and destroy on a singly linked chain that an owner object heads. The chain's
// elements are LIN objects (linked through their interface's GetNext and SetNext) or CAN records
// (linked through their own next field).
#pragma once

#include <type_traits>
#include <utility>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// T is the element type, U the type under which the owner's interface shows the elements. The
/// chain and its elements belong to the owner, which calls DeleteAll from its own destructor; the
/// object itself releases nothing.
template <class T, class U = T> class VListOperations
{
public:
    using NextGetter = T* (T::*)();
    using NextSetter = unsigned (T::*)(T*);

    /// A chain of CAN records, linked through their next field.
    explicit VListOperations(T** head)
        : mHead(head)
    {
    }
    /// A chain of LIN objects, linked through their interface.
    VListOperations(T** head, NextGetter getNext, NextSetter setNext)
        : mHead(head)
        , mGetNext(getNext)
        , mSetNext(setNext)
    {
    }
    VListOperations(const VListOperations&) = delete;
    VListOperations& operator=(const VListOperations&) = delete;
    virtual ~VListOperations() = default;

    /// Position 0 appends; n > 0 makes the element the one with 0-based index n (appended when the
    /// chain is shorter). A null element does nothing.
    void Insert(T* element, unsigned position)
    {
        if (!element)
            return;
        if (position == 0) {
            if (!*mHead) {
                *mHead = element;
            } else {
                // The remembered last element only shortens the walk to the current end.
                T* last = mLast ? mLast : *mHead;
                while (T* following = followerOf(last))
                    last = following;
                linkTo(last, element);
            }
            mLast = element;
            return;
        }
        T* before = nullptr;
        T* reached = *mHead;
        for (unsigned step = 0; step < position && reached; ++step) {
            before = reached;
            reached = followerOf(reached);
        }
        linkTo(element, reached);
        if (before)
            linkTo(before, element);
        else
            *mHead = element;
    }

    /// Unlinks the element and hands it back (the caller owns it); it keeps its own next link. An
    /// element that is not in the chain changes nothing. Null gives null.
    T* Remove(T* element)
    {
        if (!element)
            return nullptr;
        if (*mHead == element) {
            *mHead = followerOf(element);
        } else {
            for (T* walk = *mHead; walk; walk = followerOf(walk)) {
                if (followerOf(walk) == element) {
                    linkTo(walk, followerOf(element));
                    break;
                }
            }
        }
        if (mLast == element)
            mLast = nullptr;
        return element;
    }

    /// Destroys every element of the chain, through its virtual destructor. The chain is left empty.
    void DeleteAll()
    {
        T* walk = *mHead;
        *mHead = nullptr;
        mLast = nullptr;
        while (walk) {
            T* following = followerOf(walk);
            delete static_cast<U*>(walk);
            walk = following;
        }
    }

    /// Forgets the remembered last element; owners call it when the head is replaced from outside.
    void ForgetLast() { mLast = nullptr; }

protected:
    /// The remembered last element (null when unknown), for owners that append by their own link.
    T* RememberedLast() const { return mLast; }
    void RememberLast(T* element) { mLast = element; }

private:
    T* followerOf(T* element) const
    {
        if constexpr (kRecordChain) {
            if (!mGetNext)
                return element->next;
        }
        return (element->*mGetNext)();
    }
    void linkTo(T* element, T* following) const
    {
        if constexpr (kRecordChain) {
            if (!mSetNext) {
                element->next = following;
                return;
            }
        }
        (element->*mSetNext)(following);
    }

    // A record whose own next field links records of its type.
    static constexpr bool kRecordChain = [] {
        if constexpr (requires(T * t) { t->next; })
            return std::is_same_v<decltype(std::declval<T&>().next), T*>;
        else
            return false;
    }();

    T** mHead;
    T* mLast = nullptr;
    NextGetter mGetNext = nullptr;
    NextSetter mSetNext = nullptr;
};

#pragma GCC visibility pop
