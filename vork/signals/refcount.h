// Intrusive reference counting: counted objects (atomic or single-thread counters), the
// copy-on-write flag, and the owning pointers RCPtr and RCPtrConst.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace vork {

namespace thread {

/// An integer changed only by atomic read-modify-write operations.
template <class T> class Atomic
{
public:
    constexpr Atomic(T value = T()) noexcept
        : value_(value)
    {
    }
    Atomic(const Atomic&) = delete;
    Atomic& operator=(const Atomic&) = delete;

    /// Each returns the new value.
    T increment() noexcept { return value_.fetch_add(1) + 1; }
    T decrement() noexcept { return value_.fetch_sub(1) - 1; }
    /// Returns the previous value.
    T exchange(T value) noexcept { return value_.exchange(value); }
    /// On failure expected receives the current value.
    bool compareExchange(T& expected, T desired) noexcept
    {
        return value_.compare_exchange_strong(expected, desired);
    }
    T load() const noexcept { return value_.load(); }
    operator T() const noexcept { return value_.load(); }

private:
    std::atomic<T> value_;
};

} // namespace thread

namespace detail {
inline int rcIncrement(int& c) noexcept
{
    return ++c;
}
inline int rcDecrement(int& c) noexcept
{
    return --c;
}
inline int rcIncrement(thread::Atomic<int>& c) noexcept
{
    return c.increment();
}
inline int rcDecrement(thread::Atomic<int>& c) noexcept
{
    return c.decrement();
}
inline int rcValue(const int& c) noexcept
{
    return c;
}
inline int rcValue(const thread::Atomic<int>& c) noexcept
{
    return c.load();
}
} // namespace detail

/// Base of intrusively counted objects; Counter is thread::Atomic<int> (any thread) or int (one
/// thread only). The count starts at 0; the release that brings it to 0 calls onLastRelease and
/// deletes the object. An exception from onLastRelease ends the process.
template <class Counter> class RCObjectBase
{
public:
    void addReference() const noexcept { detail::rcIncrement(refCount_); }
    void removeReference() const noexcept
    {
        if (detail::rcDecrement(refCount_) == 0) {
            auto* self = const_cast<RCObjectBase*>(this);
            self->onLastRelease();
            delete self;
        }
    }
    int referenceCount() const noexcept { return detail::rcValue(refCount_); }

protected:
    RCObjectBase() noexcept = default;
    RCObjectBase(const RCObjectBase&) noexcept { } // a copy starts uncounted
    RCObjectBase& operator=(const RCObjectBase&) noexcept { return *this; }
    virtual ~RCObjectBase() = 0;
    /// Called once when the count reaches zero, just before deletion.
    virtual void onLastRelease() { }

private:
    mutable Counter refCount_ {};
};

template <class Counter> RCObjectBase<Counter>::~RCObjectBase() = default;

/// Atomically counted object.
class RCObject : public RCObjectBase<thread::Atomic<int>>
{
};

/// Counted object for copy-on-write holders: a holder that hands out a reference into the data
/// clears the shareable flag, and an RCPtr given an unshareable object holds a copy instead.
class RCObjectShareable : public RCObjectBase<thread::Atomic<int>>
{
public:
    bool isShareable() const noexcept { return shareable_; }
    void setShareable(bool shareable) noexcept { shareable_ = shareable; }
    /// True when more than one holder refers to the object (a writer must copy first).
    bool isShared() const noexcept { return referenceCount() > 1; }

protected:
    RCObjectShareable() noexcept = default;
    RCObjectShareable(const RCObjectShareable& other) noexcept
        : RCObjectBase(other)
    {
    } // copies are shareable
    RCObjectShareable& operator=(const RCObjectShareable&) noexcept { return *this; }

private:
    bool shareable_ = true;
};

namespace detail {
/// Takes one reference on p, or on a copy of p when p is an unshareable object.
template <class T> T* rcTakeHold(T* p)
{
    if (!p)
        return nullptr;
    if constexpr (std::is_base_of_v<RCObjectShareable, std::remove_const_t<T>>) {
        if (!p->isShareable())
            p = new std::remove_const_t<T>(*p);
    }
    p->addReference();
    return p;
}
} // namespace detail

/// Owning intrusive pointer; holds one count on its object while non-null. The object itself is
/// thread-safe to share; one RCPtr must not be assigned on two threads at once.
template <class T> class RCPtr
{
public:
    RCPtr() noexcept = default;
    RCPtr(std::nullptr_t) noexcept { }
    /// Takes a count on p (on a fresh copy when p is unshareable; p itself is then left alone).
    RCPtr(T* p)
        : p_(detail::rcTakeHold(p))
    {
    }
    RCPtr(const RCPtr& other)
        : p_(detail::rcTakeHold(other.p_))
    {
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RCPtr(const RCPtr<U>& other)
        : p_(detail::rcTakeHold(static_cast<T*>(other.get())))
    {
    }
    RCPtr(RCPtr&& other) noexcept
        : p_(std::exchange(other.p_, nullptr))
    {
    }
    ~RCPtr()
    {
        if (p_)
            p_->removeReference();
    }

    RCPtr& operator=(const RCPtr& other)
    {
        reset(other.p_);
        return *this;
    }
    RCPtr& operator=(RCPtr&& other) noexcept
    {
        if (this != &other)
            RCPtr(std::move(other)).swap(*this);
        return *this;
    }
    RCPtr& operator=(T* p)
    {
        reset(p);
        return *this;
    }
    /// Holding the same object again changes nothing; otherwise the new object is counted before
    /// the old one is released.
    void reset(T* p = nullptr)
    {
        if (p == p_)
            return;
        T* held = detail::rcTakeHold(p);
        T* old = std::exchange(p_, held);
        if (old)
            old->removeReference();
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void swap(RCPtr& other) noexcept { std::swap(p_, other.p_); }

    friend bool operator==(const RCPtr& a, const RCPtr& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const RCPtr& a, const T* b) noexcept { return a.p_ == b; }
    friend bool operator==(const RCPtr& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

/// RCPtr that gives only const access to its object.
template <class T> class RCPtrConst
{
public:
    RCPtrConst() noexcept = default;
    RCPtrConst(std::nullptr_t) noexcept { }
    RCPtrConst(const T* p)
        : p_(const_cast<T*>(p))
    {
    }
    RCPtrConst(const RCPtr<T>& p)
        : p_(p)
    {
    }

    void reset(const T* p = nullptr) { p_.reset(const_cast<T*>(p)); }
    const T* get() const noexcept { return p_.get(); }
    const T* operator->() const noexcept { return p_.get(); }
    const T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return static_cast<bool>(p_); }

    friend bool operator==(const RCPtrConst& a, const RCPtrConst& b) noexcept { return a.get() == b.get(); }
    friend bool operator==(const RCPtrConst& a, const T* b) noexcept { return a.get() == b; }
    friend bool operator==(const RCPtrConst& a, std::nullptr_t) noexcept { return !a.get(); }

private:
    RCPtr<T> p_;
};

} // namespace vork
