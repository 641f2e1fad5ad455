// In-process servers: IClassFactory, the cached class factory of an implementation class and the
// module's class table behind DllGetClassObject and DllCanUnloadNow. Header-only, so the lock count
// is that of the module that includes it.
#pragma once

#include "platform/com/unknown.h"

#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::com {

struct IClassFactory : IUnknown
{
    static constexpr IID iid = guid("{00000001-0000-0000-C000-000000000046}");

    /// E_POINTER for a null result; CLASS_E_NOAGGREGATION for an outer object with an interface
    /// other than IUnknown; else the result of creating the object.
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    /// Raises or lowers the module lock count.
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};

/// The class factory of T, kept by the class table. It holds a module lock only while someone besides
/// the table references it, so a cached factory does not keep the module loaded.
template <class T> class CachedClassFactory final : public IClassFactory
{
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IClassFactory::iid)
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG AddRef() override
    {
        const long count = ++mCount;
        if (count == 2)
            lockModule();
        return static_cast<ULONG>(count);
    }
    ULONG Release() override
    {
        const long count = --mCount;
        if (count == 1)
            unlockModule();
        else if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer && iid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;
        return Object<T>::CreateInstance(outer, iid, object);
    }
    HRESULT LockServer(BOOL lock) override
    {
        if (lock)
            lockModule();
        else
            unlockModule();
        return S_OK;
    }

private:
    ~CachedClassFactory() = default;
    std::atomic<long> mCount { 0 };
};

struct ClassEntry
{
    CLSID clsid;
    IClassFactory* (*makeFactory)();
};

template <class T> IClassFactory* makeClassFactory()
{
    return new (std::nothrow) CachedClassFactory<T>();
}

/// The classes a module serves, searched in table order. Factories are made on first request, under
/// a lock, and kept until Term.
class ClassTable
{
public:
    ClassTable(std::initializer_list<ClassEntry> entries)
        : mEntries(entries)
        , mFactories(new std::atomic<IClassFactory*>[entries.size()])
    {
        for (std::size_t i = 0; i < mEntries.size(); ++i)
            mFactories[i] = nullptr;
    }
    ~ClassTable() { Term(); }
    ClassTable(const ClassTable&) = delete;
    ClassTable& operator=(const ClassTable&) = delete;

    /// The factory of clsid asked for iid. CLASS_E_CLASSNOTAVAILABLE when the table lacks the class,
    /// E_POINTER for a null result, E_OUTOFMEMORY when the factory cannot be made.
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** result)
    {
        if (!result)
            return E_POINTER;
        *result = nullptr;
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            if (mEntries[i].clsid != clsid)
                continue;
            IClassFactory* factory = mFactories[i].load();
            if (!factory) {
                std::lock_guard<std::mutex> guard(mLock);
                factory = mFactories[i].load();
                if (!factory) {
                    factory = mEntries[i].makeFactory();
                    if (!factory)
                        return E_OUTOFMEMORY;
                    factory->AddRef();
                    mFactories[i] = factory;
                }
            }
            return factory->QueryInterface(iid, result);
        }
        return CLASS_E_CLASSNOTAVAILABLE;
    }

    /// S_OK when no object lives and no server lock is held, else S_FALSE.
    static HRESULT CanUnloadNow() { return moduleLockCount() == 0 ? S_OK : S_FALSE; }

    /// Releases the cached factories.
    void Term()
    {
        std::lock_guard<std::mutex> guard(mLock);
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            if (IClassFactory* factory = mFactories[i].exchange(nullptr))
                factory->Release();
        }
    }

    std::vector<CLSID> classes() const
    {
        std::vector<CLSID> result;
        for (const ClassEntry& e : mEntries)
            result.push_back(e.clsid);
        return result;
    }

private:
    std::vector<ClassEntry> mEntries;
    std::unique_ptr<std::atomic<IClassFactory*>[]> mFactories;
    std::mutex mLock;
};

} // namespace platform::com
