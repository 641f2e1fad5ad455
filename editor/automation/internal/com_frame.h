// What every automation object shares: the IDispatch of interfaces without type information, the
// guard that turns a broken precondition into E_UNEXPECTED, creation with its failure paths, text and
// flag conversion, and the filling of collections.
#pragma once

#include "editor/adapters/sigbase_automation.h"
#include "editor/commands/document.h"
#include "editor/shell/assertion.h"

#include "platform/com/bstr.h"
#include "platform/com/com_error.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace editor {

class VSgbDatabaseDocument;
class VSgbDoneCommands;

namespace automation {

using pcom::FAILED;
using pcom::SUCCEEDED;

/// What IDispatch answers without a registered type library.
inline constexpr pcom::HRESULT TYPE_E_LIBNOTREGISTERED = pcom::hresult(0x8002801Du);

/// IDispatch of the dual interface Base: one type information exists but no library serves it.
template <class Base> class NoTypeLibDispatch : public Base
{
public:
    pcom::HRESULT GetTypeInfoCount(pcom::UINT* count) override
    {
        if (!count)
            return pcom::E_POINTER;
        *count = 1;
        return pcom::S_OK;
    }
    pcom::HRESULT GetTypeInfo(pcom::UINT index, pcom::LCID, pcom::ITypeInfo** info) override
    {
        if (index != 0)
            return pcom::DISP_E_BADINDEX;
        if (!info)
            return pcom::E_POINTER;
        *info = nullptr;
        return TYPE_E_LIBNOTREGISTERED;
    }
    pcom::HRESULT GetIDsOfNames(pcom::REFIID, pcom::OLECHAR**, pcom::UINT, pcom::LCID, pcom::DISPID*) override
    {
        return TYPE_E_LIBNOTREGISTERED;
    }
    pcom::HRESULT Invoke(pcom::DISPID, pcom::REFIID, pcom::LCID, std::uint16_t, pcom::DISPPARAMS*, pcom::VARIANT*,
        pcom::EXCEPINFO*, pcom::UINT*) override
    {
        return TYPE_E_LIBNOTREGISTERED;
    }
};

/// Runs an operation: a broken precondition (the editor's assertion report) answers E_UNEXPECTED, a
/// COM error its code, no memory E_OUTOFMEMORY; nothing escapes across the interface.
template <class Body> pcom::HRESULT Guarded(Body&& body)
{
    try {
        return body();
    } catch (const VSgbAssertException&) {
        return pcom::E_UNEXPECTED;
    } catch (const pcom::ComError& error) {
        return error.Error();
    } catch (const std::bad_alloc&) {
        return pcom::E_OUTOFMEMORY;
    }
}

/// The editor's assertion report for a broken precondition of an automation operation.
inline void Require(bool condition, const char* expression, const char* file)
{
    SgbAssert(condition, expression, file, 0);
}

/// Whether a document is still open: objects keep its token and answer E_UNEXPECTED once it is gone.
class DocumentLink
{
public:
    void Bind(VSgbDocument* document)
    {
        mBound = document != nullptr;
        mToken = document ? document->GetLifeToken() : std::weak_ptr<const int>();
    }
    /// False only for a bound document that has closed since.
    bool Alive() const { return !mBound || !mToken.expired(); }

private:
    std::weak_ptr<const int> mToken;
    bool mBound = false;
};

/// Test hook: the next n creations of automation objects fail as an allocation that throws.
void FailNextCreations(int count);
/// Throws std::bad_alloc while failures are pending.
void ConsumeCreationFailure();

/// Creates an object of class T holding one reference for the caller (InnerRelease gives it back).
/// A null address is E_POINTER; a failed or throwing allocation leaves *object null, E_OUTOFMEMORY.
template <class T> pcom::HRESULT CreateObject(pcom::Object<T>** object)
{
    if (!object)
        return pcom::E_POINTER;
    *object = nullptr;
    try {
        ConsumeCreationFailure();
        return pcom::Object<T>::CreateHeld(nullptr, object);
    } catch (const std::bad_alloc&) {
        *object = nullptr;
        return pcom::E_OUTOFMEMORY;
    }
}

/// A created object of class T bound by bind(object) and asked for interface I; a failure is a
/// broken precondition.
template <class T, class I, class Bind> pcom::ComPtr<I> MakeBoundObject(const char* file, Bind&& bind)
{
    pcom::Object<T>* object = nullptr;
    pcom::HRESULT hr = CreateObject<T>(&object);
    Require(SUCCEEDED(hr), "(((HRESULT)(hr)) >= 0)", file);
    bind(*object);
    pcom::ComPtr<I> result;
    hr = object->InnerQueryInterface(I::iid, result.putVoid());
    object->InnerRelease();
    Require(SUCCEEDED(hr), "(((HRESULT)(hr)) >= 0)", file);
    return result;
}

/// MakeBoundObject with the object's Init(args...).
template <class T, class I, class... Args> pcom::ComPtr<I> MakeObject(const char* file, Args&&... args)
{
    return MakeBoundObject<T, I>(file, [&](pcom::Object<T>& object) { object.Init(std::forward<Args>(args)...); });
}

/// A new BSTR of the editor's narrow text.
inline pcom::BSTR ToBstr(const std::string& text)
{
    pcom::BSTR result = pcom::BstrFromAnsi(text);
    if (!result && !text.empty())
        throw pcom::ComError(pcom::E_OUTOFMEMORY);
    return result;
}
/// The narrow text of a BSTR; null is empty.
inline std::string FromBstr(pcom::BSTR text)
{
    return pcom::AnsiFromUtf16(pcom::bstrView(text));
}
inline pcom::LONG Flag(bool value)
{
    return value ? 1 : 0;
}

/// Builds a collection: one item per object added, then handed out as ISigbaseCollection.
class CollectionBuilder
{
public:
    explicit CollectionBuilder(const char* file)
        : mFile(file)
    {
    }
    void Add(pcom::IUnknown* object);
    template <class I> void Add(const pcom::ComPtr<I>& object) { Add(static_cast<pcom::IUnknown*>(object.get())); }
    /// Hands the collection out; a failure is a broken precondition.
    void HandOut(ISigbaseCollection** collection);

private:
    const char* mFile;
    std::vector<pcom::Variant> mItems;
};

/// The id a client's data object answers; a failing call is a broken precondition.
pcom::LONG IdOf(ISigbaseDataRoot* object, const char* file);
/// The id of an object asked for the data-root interface first; false when it does not answer it.
bool IdOfAny(pcom::IUnknown* object, pcom::LONG& id);

/// The process-wide open command sequence, or null.
VSgbDoneCommands* OpenSequence();

} // namespace automation
} // namespace editor
