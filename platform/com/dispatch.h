// IDispatch, for dual interfaces. Members are bound by DISPID tables; no type information exists.
#pragma once

#include "platform/com/variant.h"

#include <span>

namespace platform::com {

struct ITypeInfo; ///< never provided: there are no type libraries

struct EXCEPINFO
{
    std::uint16_t wCode = 0;
    std::uint16_t wReserved = 0;
    BSTR bstrSource = nullptr;
    BSTR bstrDescription = nullptr;
    BSTR bstrHelpFile = nullptr;
    DWORD dwHelpContext = 0;
    void* pvReserved = nullptr;
    void* pfnDeferredFillIn = nullptr;
    HRESULT scode = 0;
};

struct IDispatch : IUnknown
{
    static constexpr IID iid = guid("{00020400-0000-0000-C000-000000000046}");

    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID iid, OLECHAR** names, UINT count, LCID lcid, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID member, REFIID iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
        VARIANT* result, EXCEPINFO* exception, UINT* argumentError)
        = 0;

protected:
    ~IDispatch() = default;
};

// Invoke flags.
inline constexpr std::uint16_t DISPATCH_METHOD = 0x1;
inline constexpr std::uint16_t DISPATCH_PROPERTYGET = 0x2;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUT = 0x4;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUTREF = 0x8;
/// The named argument that carries the value of a property put.
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x800;

/// IDispatch of a dual interface that has no members of its own: no type information, no names.
template <class Base> class NoMemberDispatch : public Base
{
public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT count, LCID, DISPID* ids) override
    {
        for (UINT i = 0; ids && i < count; ++i)
            ids[i] = -1;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, std::uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
};

/// One method of a DISPID table: its id, its name, its argument count and the call. The call reads
/// the arguments (rgvarg holds the last argument first) and returns S_OK, a DISP_E code for an
/// argument it cannot take (with *argumentError set), or DispatchFailure for a failing method.
template <class T> struct DispatchMember
{
    DISPID id;
    const char16_t* name;
    UINT argumentCount;
    HRESULT (*invoke)
    (T& object, const DISPPARAMS& params, VARIANT* result, EXCEPINFO* exception, UINT* argumentError);
};

/// The answer of Invoke for a method that failed with hr: DISP_E_EXCEPTION, hr in the exception's scode.
inline HRESULT DispatchFailure(HRESULT hr, EXCEPINFO* exception)
{
    if (exception) {
        *exception = EXCEPINFO {};
        exception->scode = hr;
    }
    return DISP_E_EXCEPTION;
}

/// IDispatch of a dual interface from the DISPID table Derived::DispatchMembers(): no type
/// information; names match without regard to ASCII case; methods only, positional arguments.
template <class Base, class Derived> class TableDispatch : public NoMemberDispatch<Base>
{
public:
    /// The first name is the member; names after it (argument names) are not known.
    HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override
    {
        if (count == 0)
            return S_OK;
        if (!names || !ids)
            return E_POINTER;
        for (UINT i = 0; i < count; ++i)
            ids[i] = -1;
        for (const auto& member : Derived::DispatchMembers()) {
            if (names[0] && sameName(names[0], member.name)) {
                ids[0] = member.id;
                return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
            }
        }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, REFIID iid, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
        EXCEPINFO* exception, UINT* argumentError) override
    {
        if (iid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        for (const auto& member : Derived::DispatchMembers()) {
            if (member.id != id)
                continue;
            if (!(flags & DISPATCH_METHOD))
                return DISP_E_MEMBERNOTFOUND;
            const DISPPARAMS none;
            const DISPPARAMS& args = params ? *params : none;
            if (args.cNamedArgs != 0)
                return DISP_E_NONAMEDARGS;
            if (args.cArgs != member.argumentCount)
                return DISP_E_BADPARAMCOUNT;
            if (result)
                VariantInit(result);
            return member.invoke(static_cast<Derived&>(*this), args, result, exception, argumentError);
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    static bool sameName(const char16_t* a, const char16_t* b)
    {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
        for (; *a && *b; ++a, ++b) {
            if (lower(*a) != lower(*b))
                return false;
        }
        return *a == *b;
    }
};

} // namespace platform::com
