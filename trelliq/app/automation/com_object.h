// ComDispatchObject: the base of every automation object of the program. It counts references
// atomically (a new object holds one), answers QueryInterface for IUnknown, IDispatch and its own
// interface, and dispatches late-bound calls through the DISPID table of the derived class. There is
// no type information on this platform: loading it fails and the table stands in for it.
#pragma once

#include "platform/com/dispatch_table.h"
#include "platform/com/typelib.h"
#include "vork/base/format.h"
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

/// What a value is, for a refusal: "the number 5", "the text \"abc\"", "an object", "nothing".
vork::String valueKindText(const VARIANT& value);
/// What a parameter type asks for: "a whole number", "a text", ...
vork::String parameterKindText(platform::com::VARTYPE type);
/// "no arguments", "1 argument", "2 arguments", "1 to 2 arguments".
vork::String argumentCountText(UINT required, UINT count);

/// The text of a call the member table refused with hr; empty for a result it does not describe.
template <class T>
vork::String refusalText(std::span<const platform::com::DispatchEntry<T>> table, DISPID id, std::uint16_t flags,
    const platform::com::DISPPARAMS* params, HRESULT hr, UINT badArgument)
{
    namespace com = platform::com;
    const bool put = (flags & (com::DISPATCH_PROPERTYPUT | com::DISPATCH_PROPERTYPUTREF)) != 0;
    const com::DispatchEntry<T>* named = nullptr;
    const com::DispatchEntry<T>* found = nullptr;
    for (const com::DispatchEntry<T>& entry : table) {
        if (entry.id != id)
            continue;
        if (!named)
            named = &entry;
        if ((entry.kind == com::DISPATCH_PROPERTYPUT && put)
            || (entry.kind != com::DISPATCH_PROPERTYPUT && !put && (entry.kind & flags) != 0)) {
            found = &entry;
            break;
        }
    }
    if (!named)
        return vork::FormatArgs(vork::translate("There is no member with the number %0.")).argNumber(static_cast<long>(id)).str();
    const std::string utf8 = com::Utf8FromUtf16(named->name);
    const vork::String name = vork::String::fromUtf8(utf8.data(), utf8.size());
    const UINT given = params ? params->cArgs : 0;
    if (hr == com::DISP_E_MEMBERNOTFOUND || !found) {
        const char* text = put ? "\"%0\" cannot be set." : (flags & com::DISPATCH_PROPERTYGET) && !(flags & com::DISPATCH_METHOD)
                ? "\"%0\" cannot be read: it is a method."
                : "\"%0\" is a property, not a method: read or set it.";
        return vork::FormatArgs(vork::translate(text)).arg(name).str();
    }
    if (hr == com::DISP_E_BADPARAMCOUNT)
        return vork::FormatArgs(vork::translate("\"%0\" takes %1; %2 given."))
            .arg(name)
            .arg(argumentCountText(found->required, found->count))
            .argNumber(static_cast<unsigned long>(given))
            .str();
    if (hr == com::DISP_E_TYPEMISMATCH && params && badArgument < given) {
        const UINT position = given - 1 - badArgument;
        const vork::String wanted = parameterKindText(position < found->params.size() ? found->params[position] : com::VT_EMPTY);
        const vork::String seen = valueKindText(params->rgvarg[badArgument]);
        if (put)
            return vork::FormatArgs(vork::translate("The value of \"%0\" must be %1; it is %2.")).arg(name).arg(wanted).arg(seen).str();
        return vork::FormatArgs(vork::translate("Argument %1 of \"%0\" must be %2; it is %3."))
            .arg(name)
            .argNumber(static_cast<unsigned long>(position + 1))
            .arg(wanted)
            .arg(seen)
            .str();
    }
    if (hr == com::DISP_E_PARAMNOTOPTIONAL || hr == com::DISP_E_NONAMEDARGS)
        return vork::FormatArgs(vork::translate("\"%0\" takes no named arguments.")).arg(name).str();
    return vork::String();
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
    /// A call that the member table refuses (wrong kind, argument count or type) carries a text
    /// naming the member and what is wrong as its exception description; the result stays the
    /// table's.
    HRESULT Invoke(DISPID id, const platform::com::IID& iid, LCID, std::uint16_t flags,
        platform::com::DISPPARAMS* params, VARIANT* result, platform::com::EXCEPINFO* exception,
        UINT* argumentError) override
    {
        UINT badArgument = 0;
        const HRESULT hr = platform::com::invokeByTable<Derived>(static_cast<Derived&>(*this), Derived::dispatchTable(),
            id, iid, flags, params, result, exception, &badArgument, &ComDispatchObject::describeFailure);
        if (argumentError && hr == platform::com::DISP_E_TYPEMISMATCH)
            *argumentError = badArgument;
        if (FAILED(hr) && hr != platform::com::DISP_E_EXCEPTION && exception) {
            const vork::String text = refusalText(Derived::dispatchTable(), id, flags, params, hr, badArgument);
            if (!text.empty()) {
                *exception = platform::com::EXCEPINFO {};
                exception->scode = hr;
                exception->bstrDescription = bstrOf(text);
            }
        }
        return hr;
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
