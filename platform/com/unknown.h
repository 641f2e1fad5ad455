// IUnknown, the counted interface pointer ComPtr and the object template that gives an implementation
// class its reference count, QueryInterface rules, optional aggregation and the module lock.
//
// An implementation class T derives from ObjectRoot and from its interfaces (each with a static `iid`)
// and lists them with interfaceOf<I1, I2, ...>(this, iid) in `IUnknown* GetInterface(const IID&)`;
// the first listed interface is the object's identity. Object<T> supplies QueryInterface, AddRef
// and Release. Each shared library keeps its own module lock count (live objects plus server locks).
#pragma once

#include "platform/com/guid.h"

#include <atomic>
#include <new>
#include <utility>

namespace platform::com {

struct IUnknown
{
    static constexpr IID iid = guid("{00000000-0000-0000-C000-000000000046}");

    /// S_OK and an added reference in *object, E_NOINTERFACE (null in *object), E_POINTER for a null
    /// object pointer.
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

inline constexpr IID IID_IUnknown = IUnknown::iid;

/// Count of live objects and server locks of the module this header is compiled into (hidden, so
/// each shared library has its own).
inline std::atomic<long>& moduleLockCount()
{
    static std::atomic<long> count { 0 };
    return count;
}
inline void lockModule()
{
    ++moduleLockCount();
}
inline void unlockModule()
{
    --moduleLockCount();
}

/// An owning interface pointer: one reference while it holds the pointer.
template <class T> class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) { }
    /// Takes its own reference.
    ComPtr(T* p)
        : mPtr(p)
    {
        if (mPtr)
            mPtr->AddRef();
    }
    ComPtr(const ComPtr& other)
        : ComPtr(other.mPtr)
    {
    }
    ComPtr(ComPtr&& other) noexcept
        : mPtr(std::exchange(other.mPtr, nullptr))
    {
    }
    ~ComPtr() { reset(); }
    ComPtr& operator=(const ComPtr& other)
    {
        ComPtr copy(other);
        swap(copy);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        ComPtr moved(std::move(other));
        swap(moved);
        return *this;
    }

    /// Adopts a pointer that already carries a reference.
    static ComPtr attach(T* p)
    {
        ComPtr result;
        result.mPtr = p;
        return result;
    }
    /// Gives up the pointer without releasing it.
    T* detach() { return std::exchange(mPtr, nullptr); }
    void reset()
    {
        if (T* p = std::exchange(mPtr, nullptr))
            p->Release();
    }
    void swap(ComPtr& other) noexcept { std::swap(mPtr, other.mPtr); }

    T* get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    /// Releases what it holds and gives the slot for an out argument.
    T** put()
    {
        reset();
        return &mPtr;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    /// QueryInterface for U into out.
    template <class U> HRESULT as(ComPtr<U>& out) const
    {
        if (!mPtr)
            return E_POINTER;
        return mPtr->QueryInterface(U::iid, out.putVoid());
    }

private:
    T* mPtr = nullptr;
};

/// The interface among I... whose iid matches, cast from self; IID_IUnknown gives the first one.
template <class First, class... Rest, class T> IUnknown* interfaceOf(T* self, REFIID iid)
{
    if (iid == IID_IUnknown || iid == First::iid)
        return static_cast<First*>(self);
    IUnknown* found = nullptr;
    (void)((iid == Rest::iid && (found = static_cast<Rest*>(self)) != nullptr) || ...);
    return found;
}

/// Base of implementation classes: the hooks that Object<T> calls.
class ObjectRoot
{
protected:
    /// Runs once after construction, before the object is handed out; a failure destroys it.
    HRESULT FinalConstruct() { return S_OK; }
    /// Runs once before destruction.
    void FinalRelease() { }
};

/// The reference-counted object of implementation class T, plain or aggregated. Each object holds a
/// module lock for its lifetime. While it is destroyed its count holds a large negative guard, so a
/// stray AddRef/Release during destruction cannot destroy it twice.
template <class T> class Object final : public T
{
public:
    /// Creates an object. Without outer, the object is asked for iid. With outer, iid must be
    /// IID_IUnknown (else CLASS_E_NOAGGREGATION) and *result is the inner, non-delegating unknown.
    /// FinalConstruct failures destroy the object and are returned. *result is null on failure.
    template <class... Args>
    static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** result, Args&&... args)
    {
        if (!result)
            return E_POINTER;
        *result = nullptr;
        if (outer && iid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;
        Object* object = new (std::nothrow) Object(outer, std::forward<Args>(args)...);
        if (!object)
            return E_OUTOFMEMORY;
        object->innerAddRef();
        HRESULT hr = object->T::FinalConstruct();
        if (SUCCEEDED(hr))
            hr = object->innerQueryInterface(iid, result);
        object->innerRelease();
        return hr;
    }

    /// Creates an object that holds one non-delegating reference for the caller, who gives it back
    /// with InnerRelease (or hands it on through InnerQueryInterface first). FinalConstruct failures
    /// destroy the object and are returned, with *object null.
    template <class... Args> static HRESULT CreateHeld(IUnknown* outer, Object** object, Args&&... args)
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        Object* created = new (std::nothrow) Object(outer, std::forward<Args>(args)...);
        if (!created)
            return E_OUTOFMEMORY;
        created->innerAddRef();
        const HRESULT hr = created->T::FinalConstruct();
        if (FAILED(hr)) {
            created->innerRelease();
            return hr;
        }
        *object = created;
        return S_OK;
    }
    /// The non-delegating QueryInterface: IID_IUnknown gives the inner unknown when aggregated.
    HRESULT InnerQueryInterface(REFIID iid, void** object) { return innerQueryInterface(iid, object); }
    ULONG InnerRelease() { return innerRelease(); }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return mOuter ? mOuter->QueryInterface(iid, object) : innerQueryInterface(iid, object);
    }
    ULONG AddRef() override { return mOuter ? mOuter->AddRef() : innerAddRef(); }
    ULONG Release() override { return mOuter ? mOuter->Release() : innerRelease(); }

    /// The non-delegating count (for tests and diagnostics).
    long RefCount() const { return mCount.load(); }

private:
    struct Inner final : IUnknown
    {
        Object* self = nullptr;
        HRESULT QueryInterface(REFIID iid, void** object) override
        {
            return self->innerQueryInterface(iid, object);
        }
        ULONG AddRef() override { return self->innerAddRef(); }
        ULONG Release() override { return self->innerRelease(); }
    };

    template <class... Args>
    explicit Object(IUnknown* outer, Args&&... args)
        : T(std::forward<Args>(args)...)
        , mOuter(outer)
    {
        mInner.self = this;
        lockModule();
    }
    ~Object() { unlockModule(); }

    HRESULT innerQueryInterface(REFIID iid, void** object)
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        IUnknown* found = (mOuter && iid == IID_IUnknown) ? &mInner : this->T::GetInterface(iid);
        if (!found)
            return E_NOINTERFACE;
        found->AddRef();
        *object = found;
        return S_OK;
    }
    ULONG innerAddRef() { return static_cast<ULONG>(++mCount); }
    ULONG innerRelease()
    {
        const long count = --mCount;
        if (count == 0) {
            mCount = destructionGuard;
            this->T::FinalRelease();
            delete this;
        }
        return static_cast<ULONG>(count);
    }

    static constexpr long destructionGuard = -(1L << 30);

    IUnknown* mOuter;
    Inner mInner;
    std::atomic<long> mCount { 0 };
};

} // namespace platform::com
