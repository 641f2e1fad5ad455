// ComDispatchObject: the base of every automation object of the program. It counts references
// atomically (a new object holds one), answers QueryInterface for IUnknown, IDispatch and its own
// interface, and dispatches late-bound calls through the DISPID table of the derived class. There is
// no type information on this platform: loading it fails and the table stands in for it.
#pragma once

#include "platform/com/dispatch_table.h"
#include "platform/com/typelib.h"
#include "vork/base/string.h"
#include "vork/com/com_server.h"

#include <atomic>
#include <span>
#include <string>

namespace trelliq::automation {

using platform::com::BSTR;
using platform::com::DISPID;
using platform::com::FAILED;
using platform::com::HRESULT;
using platform::com::IDispatch;
using platform::com::SUCCEEDED;
using platform::com::VARIANT;
using platform::com::LCID;
using platform::com::UINT;
using platform::com::ULONG;

/// The program's text as UTF-16 units, and back (a null BSTR is the empty text).
inline std::u16string utf16Of(const vork::String& text)
{
    return platform::com::Utf16FromUtf8(vork::toUtf8(text));
}
inline vork::String stringOf(BSTR text)
{
    const std::string utf8 = platform::com::Utf8FromUtf16(platform::com::bstrView(text));
    return vork::String::fromUtf8(utf8.data(), utf8.size());
}
/// A new BSTR for the caller; null when there is no memory.
inline BSTR bstrOf(const vork::String& text)
{
    return platform::com::SysAllocString(utf16Of(text));
}

template <class Interface, class Derived> class ComDispatchObject : public Interface
{
public:
    ComDispatchObject() { vork::loadTypeInfo(typeInfo_, Interface::iid); }
    virtual ~ComDispatchObject() = default;
    ComDispatchObject(const ComDispatchObject&) = delete;
    ComDispatchObject& operator=(const ComDispatchObject&) = delete;

    HRESULT QueryInterface(const platform::com::IID& iid, void** object) override
    {
        if (!object)
            return platform::com::E_POINTER;
        *object = nullptr;
        if (iid != platform::com::IID_IUnknown && iid != IDispatch::iid && iid != Interface::iid)
            return platform::com::E_NOINTERFACE;
        this->AddRef();
        *object = static_cast<Interface*>(this);
        return platform::com::S_OK;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++refCount_); }
    ULONG Release() override
    {
        const long left = --refCount_;
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    /// 0: the object has no type information.
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return platform::com::E_NOTIMPL;
        *count = typeInfo_ ? 1 : 0;
        return platform::com::S_OK;
    }
    HRESULT GetTypeInfo(UINT index, LCID, platform::com::ITypeInfo** info) override
    {
        if (!info)
            return platform::com::E_INVALIDARG;
        *info = nullptr;
        if (index != 0)
            return platform::com::DISP_E_BADINDEX;
        return platform::com::TYPE_E_LIBNOTREGISTERED;
    }
    HRESULT GetIDsOfNames(const platform::com::IID&, platform::com::OLECHAR** names, UINT count, LCID,
        DISPID* ids) override
    {
        return platform::com::idsOfNamesByTable<Derived>(Derived::dispatchTable(), names, count, ids);
    }
    HRESULT Invoke(DISPID id, const platform::com::IID& iid, LCID, std::uint16_t flags,
        platform::com::DISPPARAMS* params, VARIANT* result, platform::com::EXCEPINFO* exception,
        UINT* argumentError) override
    {
        return platform::com::invokeByTable<Derived>(static_cast<Derived&>(*this), Derived::dispatchTable(), id, iid,
            flags, params, result, exception, argumentError, &ComDispatchObject::describeFailure);
    }

    /// The text an automation exception of this object carries; empty by default.
    virtual vork::String errorText() { return vork::String(); }

    long referenceCount() const { return refCount_.load(); }

protected:
    std::atomic<long> refCount_ { 1 };

private:
    static std::u16string_view describeFailure(Derived& self)
    {
        self.failureText_ = utf16Of(self.errorText());
        return self.failureText_;
    }

    platform::com::ITypeInfo* typeInfo_ = nullptr;
    std::u16string failureText_;
};

} // namespace trelliq::automation
