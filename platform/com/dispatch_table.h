// Late binding by DISPID tables for dual interfaces that have properties: each entry names a member,
// its kind (method, property get or put), its parameter types and the call. Invoke matches the entry
// by id and kind, converts the positional arguments to the parameter types (a put takes its value as
// the named argument DISPID_PROPERTYPUT), and turns a failing call into DISP_E_EXCEPTION.
#pragma once

#include "platform/com/dispatch.h"

#include <array>
#include <span>

namespace platform::com {

/// A parameter type of its own: text as given (a BSTR, or a variant reference to one), never a number or
/// another value converted to text; for the paths of files, where 5 is no name a caller meant.
inline constexpr VARTYPE VT_TEXT_ONLY = VT_BSTR | 0x8000;

/// One member. args holds count converted arguments in declaration order (VT_VARIANT parameters as
/// given; a missing optional one is VT_ERROR with DISP_E_PARAMNOTFOUND); result is an empty variant
/// the call may fill. The call answers the member's HRESULT.
template <class T> struct DispatchEntry
{
    DISPID id;
    const char16_t* name;
    std::uint16_t kind; ///< DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT
    std::array<VARTYPE, 3> params;
    UINT count;
    UINT required;
    HRESULT (*call)(T& self, VARIANT* args, VARIANT* result);
};

/// Names compare without regard to ASCII case.
inline bool sameMemberName(const char16_t* a, const char16_t* b)
{
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    for (; *a && *b; ++a, ++b) {
        if (lower(*a) != lower(*b))
            return false;
    }
    return *a == *b;
}

/// GetIDsOfNames over a table: the first name is the member (names after it are unknown, -1).
/// DISP_E_UNKNOWNNAME when any is unknown.
template <class T>
HRESULT idsOfNamesByTable(std::span<const DispatchEntry<T>> table, OLECHAR** names, UINT count, DISPID* ids)
{
    if (count == 0)
        return S_OK;
    if (!names || !ids)
        return E_POINTER;
    for (UINT i = 0; i < count; ++i)
        ids[i] = -1;
    if (!names[0])
        return DISP_E_UNKNOWNNAME;
    for (const DispatchEntry<T>& entry : table) {
        if (sameMemberName(names[0], entry.name)) {
            ids[0] = entry.id;
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

namespace detail {

inline HRESULT convertArgument(const VARIANT& given, VARTYPE type, VARIANT& out)
{
    if (type == VT_TEXT_ONLY) {
        const VARIANT* value = given.vt == (VT_VARIANT | VT_BYREF) ? given.pvarVal : &given;
        if (!value || value->vt != VT_BSTR)
            return DISP_E_TYPEMISMATCH;
        return VariantCopy(&out, value);
    }
    if (type == VT_VARIANT) {
        if (given.vt == (VT_VARIANT | VT_BYREF))
            return given.pvarVal ? VariantCopy(&out, given.pvarVal) : DISP_E_TYPEMISMATCH;
        return VariantCopy(&out, &given);
    }
    if (type == VT_DISPATCH && (given.vt == VT_EMPTY || given.vt == VT_NULL)) {
        out.vt = VT_DISPATCH;
        out.pdispVal = nullptr;
        return S_OK;
    }
    return VariantChangeType(&out, &given, 0, type);
}

} // namespace detail

/// Invoke over a table. errorText is the description a failure carries when it is not empty.
template <class T>
HRESULT invokeByTable(T& self, std::span<const DispatchEntry<T>> table, DISPID id, REFIID iid,
    std::uint16_t flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argumentError,
    std::u16string_view (*errorText)(T&) = nullptr)
{
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    const DispatchEntry<T>* found = nullptr;
    for (const DispatchEntry<T>& entry : table) {
        if (entry.id != id)
            continue;
        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        if ((entry.kind == DISPATCH_PROPERTYPUT && put) || (entry.kind != DISPATCH_PROPERTYPUT && !put
                && (entry.kind & flags) != 0)) {
            found = &entry;
            break;
        }
    }
    if (!found)
        return DISP_E_MEMBERNOTFOUND;
    const DISPPARAMS none;
    const DISPPARAMS& given = params ? *params : none;
    if (given.cArgs > 0 && !given.rgvarg)
        return E_INVALIDARG;
    if (found->kind == DISPATCH_PROPERTYPUT) {
        if (given.cNamedArgs != 1 || !given.rgdispidNamedArgs || given.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTOPTIONAL;
    } else if (given.cNamedArgs != 0) {
        return DISP_E_NONAMEDARGS;
    }
    if (given.cArgs > found->count || given.cArgs < found->required)
        return DISP_E_BADPARAMCOUNT;

    std::array<VARIANT, 3> args {};
    auto clearArgs = [&args] {
        for (VARIANT& a : args)
            VariantClear(&a);
    };
    for (UINT i = 0; i < found->count; ++i) {
        if (i >= given.cArgs) {
            args[i].vt = VT_ERROR;
            args[i].scode = DISP_E_PARAMNOTFOUND;
            continue;
        }
        // rgvarg holds the last argument first; a put's value is its only argument
        const VARIANT& argument = given.rgvarg[given.cArgs - 1 - i];
        const HRESULT hr = detail::convertArgument(argument, found->params[i], args[i]);
        if (FAILED(hr)) {
            clearArgs();
            if (argumentError)
                *argumentError = given.cArgs - 1 - i;
            return hr == E_OUTOFMEMORY ? hr : DISP_E_TYPEMISMATCH;
        }
    }
    VARIANT answer {};
    const HRESULT hr = found->call(self, args.data(), &answer);
    clearArgs();
    if (FAILED(hr)) {
        VariantClear(&answer);
        if (exception) {
            *exception = EXCEPINFO {};
            exception->scode = hr;
            if (errorText) {
                const std::u16string_view text = errorText(self);
                if (!text.empty())
                    exception->bstrDescription = SysAllocString(text);
            }
        }
        return DISP_E_EXCEPTION;
    }
    if (result) {
        VariantClear(result);
        *result = answer;
    } else {
        VariantClear(&answer);
    }
    return S_OK;
}

} // namespace platform::com
