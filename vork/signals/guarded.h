// Guarded objects and the weak and strong pointers that watch them: a watcher reads null from the
// moment its object is destroyed, whoever destroys it and on whatever thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace vork {

/// Thrown when a watcher is added to an object that already has 0x7FFFFFFF watchers.
class EBadGuardedPtr : public std::exception
{
public:
    const char* what() const noexcept override;
};

class GuardedObject;

namespace detail {

/// Shared control word: bit 31 = object alive, bits 0-30 = number of watchers.
using GuardWord = std::atomic<std::uint32_t>;
inline constexpr std::uint32_t kGuardAlive = 0x80000000u;
inline constexpr std::uint32_t kGuardCountMask = 0x7FFFFFFFu;

/// The control pointer value of an unguarded watcher: always live, no word.
inline GuardWord* unguardedWord() noexcept
{
    return reinterpret_cast<GuardWord*>(~std::uintptr_t(0));
}

inline bool isRealWord(const GuardWord* w) noexcept
{
    return w != nullptr && w != unguardedWord();
}

/// The object's control word, created on first use (race-free).
GuardWord* watchWord(const GuardedObject& object);
/// Counts one more watcher; throws EBadGuardedPtr when the count is saturated.
void addWatcher(GuardWord* word);
/// Drops one watcher; frees the word when the object is dead and this was the last watcher.
void releaseWatcher(GuardWord* word) noexcept;

struct GuardedAccess;

} // namespace detail

/// Base of every object that others watch. Copies get their own (empty) control word.
class GuardedObject
{
public:
    GuardedObject() noexcept = default;
    GuardedObject(const GuardedObject&) noexcept { }
    GuardedObject& operator=(const GuardedObject&) noexcept { return *this; }
    /// Marks the object dead for every watcher; frees the word when nobody watches.
    virtual ~GuardedObject() = 0;

private:
    friend detail::GuardWord* detail::watchWord(const GuardedObject&);
    friend struct detail::GuardedAccess;
    mutable std::atomic<detail::GuardWord*> control_ { nullptr };
};

/// Weak pointer to a guarded object. Not synchronised itself; the object may die on any thread.
template <class T> class GuardedPtr
{
public:
    GuardedPtr() noexcept = default;
    GuardedPtr(std::nullptr_t) noexcept { }
    /// Watches object (null gives the null pointer). Throws EBadGuardedPtr on a saturated count.
    GuardedPtr(T* object)
    {
        if (!object)
            return;
        detail::GuardWord* w = detail::watchWord(*static_cast<const GuardedObject*>(object));
        detail::addWatcher(w);
        control_ = w;
        object_ = object;
    }
    GuardedPtr(const GuardedPtr& other)
        : GuardedPtr(other.control_, other.object_)
    {
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    GuardedPtr(const GuardedPtr<U>& other)
        : GuardedPtr(other.control_, static_cast<T*>(other.get()))
    {
    }
    GuardedPtr(GuardedPtr&& other) noexcept
        : control_(std::exchange(other.control_, nullptr))
        , object_(std::exchange(other.object_, nullptr))
    {
    }
    ~GuardedPtr() { detail::releaseWatcher(control_); }

    GuardedPtr& operator=(const GuardedPtr& other)
    {
        if (this != &other)
            GuardedPtr(other).swap(*this);
        return *this;
    }
    GuardedPtr& operator=(GuardedPtr&& other) noexcept
    {
        GuardedPtr(std::move(other)).swap(*this);
        return *this;
    }
    GuardedPtr& operator=(T* object)
    {
        GuardedPtr(object).swap(*this);
        return *this;
    }

    /// A pointer without control word that always reads live (slots without a receiver).
    static GuardedPtr unguarded(T* object) noexcept
    {
        GuardedPtr p;
        p.control_ = detail::unguardedWord();
        p.object_ = object;
        return p;
    }

    /// True while the object lives, and always for an unguarded pointer.
    bool isLive() const noexcept
    {
        if (control_ == detail::unguardedWord())
            return true;
        return control_ && (control_->load() & detail::kGuardAlive) != 0;
    }
    /// The object while it lives, else null. Does not keep the object alive.
    T* get() const noexcept { return isLive() ? object_ : nullptr; }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    void reset() noexcept { GuardedPtr().swap(*this); }
    void swap(GuardedPtr& other) noexcept
    {
        std::swap(control_, other.control_);
        std::swap(object_, other.object_);
    }

    friend bool operator==(const GuardedPtr& a, const GuardedPtr& b) noexcept { return a.get() == b.get(); }
    friend bool operator==(const GuardedPtr& a, const T* b) noexcept { return a.get() == b; }
    friend bool operator==(const GuardedPtr& a, std::nullptr_t) noexcept { return a.get() == nullptr; }

private:
    template <class U> friend class GuardedPtr;
    friend struct detail::GuardedAccess;

    GuardedPtr(detail::GuardWord* control, T* object)
    {
        if (detail::isRealWord(control))
            detail::addWatcher(control);
        control_ = control;
        object_ = object;
    }

    detail::GuardWord* control_ = nullptr;
    T* object_ = nullptr;
};

template <class T> class RefCountedGuardedPtr;

/// A guarded object with an atomic reference count; the release that takes the count from 1 to 0
/// deletes it. Its owner may also destroy it directly; strong pointers then read null.
class RefCountedGuardedObject : public GuardedObject
{
public:
    RefCountedGuardedObject() noexcept = default;
    RefCountedGuardedObject(const RefCountedGuardedObject&) noexcept
        : GuardedObject()
    {
    }
    RefCountedGuardedObject& operator=(const RefCountedGuardedObject&) noexcept { return *this; }
    ~RefCountedGuardedObject() override = 0;

    /// Current number of strong references (a snapshot).
    std::int32_t referenceCount() const noexcept { return refCount_.load(); }

private:
    template <class T> friend class RefCountedGuardedPtr;
    void addStrongReference() noexcept { refCount_.fetch_add(1); }
    void releaseStrongReference() noexcept
    {
        if (refCount_.fetch_sub(1) == 1)
            delete this;
    }
    std::atomic<std::int32_t> refCount_ { 0 };
};

/// Strong pointer: a guarded pointer that also owns one reference while its object lives.
template <class T> class RefCountedGuardedPtr
{
public:
    RefCountedGuardedPtr() noexcept = default;
    RefCountedGuardedPtr(std::nullptr_t) noexcept { }
    /// Throws EBadGuardedPtr on a saturated watcher count (nothing is referenced then).
    RefCountedGuardedPtr(T* object)
        : ptr_(object)
    {
        addRef();
    }
    RefCountedGuardedPtr(const RefCountedGuardedPtr& other)
        : ptr_(other.ptr_)
    {
        addRef();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefCountedGuardedPtr(const RefCountedGuardedPtr<U>& other)
        : ptr_(other.ptr_)
    {
        addRef();
    }
    RefCountedGuardedPtr(RefCountedGuardedPtr&& other) noexcept
        : ptr_(std::move(other.ptr_))
    {
    }
    ~RefCountedGuardedPtr() { dropRef(); }

    RefCountedGuardedPtr& operator=(const RefCountedGuardedPtr& other)
    {
        if (this != &other && !(ptr_.isLive() && ptr_.get() == other.ptr_.get() && other.ptr_.isLive()))
            RefCountedGuardedPtr(other).swap(*this);
        return *this;
    }
    RefCountedGuardedPtr& operator=(RefCountedGuardedPtr&& other) noexcept
    {
        if (this != &other)
            RefCountedGuardedPtr(std::move(other)).swap(*this);
        return *this;
    }
    /// Does nothing when object is the live object already held.
    void reset(T* object = nullptr)
    {
        if (object && ptr_.get() == object)
            return;
        RefCountedGuardedPtr(object).swap(*this);
    }

    T* get() const noexcept { return ptr_.get(); }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    /// The weak pointer part.
    const GuardedPtr<T>& guarded() const noexcept { return ptr_; }
    void swap(RefCountedGuardedPtr& other) noexcept { ptr_.swap(other.ptr_); }

    friend bool operator==(const RefCountedGuardedPtr& a, const RefCountedGuardedPtr& b) noexcept
    {
        return a.get() == b.get();
    }
    friend bool operator==(const RefCountedGuardedPtr& a, const T* b) noexcept { return a.get() == b; }
    friend bool operator==(const RefCountedGuardedPtr& a, std::nullptr_t) noexcept { return !a.get(); }

private:
    template <class U> friend class RefCountedGuardedPtr;

    void addRef() noexcept
    {
        if (T* o = ptr_.get())
            static_cast<RefCountedGuardedObject*>(o)->addStrongReference();
    }
    void dropRef() noexcept
    {
        // the count is touched only while the object reads live
        if (T* o = ptr_.get())
            static_cast<RefCountedGuardedObject*>(o)->releaseStrongReference();
    }

    GuardedPtr<T> ptr_;
};

} // namespace vork
