/*
 * Implements the VARIANT helpers: copying and clearing manage the ownership of strings and
 * interface references, and conversion is built on top of them. A conversion first resolves a
 * by-reference source into a borrowed plain value, then reads it as a double where it can, and
 * builds the result in a local. The destination is cleared and overwritten only at the end, so it
 * may be the source itself and keeps its value when a conversion fails. Text is compared and
 * parsed as trimmed lower-case ASCII.
 */
#include "platform/com/variant.h"

#include "platform/com/dispatch.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform::com {

void VariantInit(VARIANT* v)
{
    if (v) {
        v->vt = VT_EMPTY;
        // Zeroes all eight bytes of the union, so no stale pointer remains beside VT_EMPTY. A
        // variant that still owns something must go through VariantClear instead, or its string or
        // reference leaks.
        v->llVal = 0;
    }
}

HRESULT VariantClear(VARIANT* v)
{
    if (!v)
        return E_INVALIDARG;
    switch (v->vt) {
    case VT_BSTR:
        SysFreeString(v->bstrVal);
        break;
    case VT_UNKNOWN:
        if (v->punkVal)
            v->punkVal->Release();
        break;
    case VT_DISPATCH:
        if (v->pdispVal)
            v->pdispVal->Release();
        break;
    // Numbers own nothing. A type with VT_BYREF set also lands here, because the flag makes it
    // differ from the three owning cases, so the pointed-at storage stays the caller's.
    default:
        break;
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source)
{
    if (!dest || !source)
        return E_INVALIDARG;
    if (dest == source)
        return S_OK;
    // The bitwise copy is enough for numbers and null pointers. Strings and interfaces need their
    // own allocation or reference below.
    VARIANT copy = *source;
    if (source->vt == VT_BSTR && source->bstrVal) {
        copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (!copy.bstrVal) {
            VariantClear(dest);
            return E_OUTOFMEMORY;
        }
    } else if (source->vt == VT_UNKNOWN && source->punkVal) {
        // The new reference is taken before dest is cleared. If dest held the last other reference
        // to the same object, clearing first would destroy it.
        source->punkVal->AddRef();
    } else if (source->vt == VT_DISPATCH && source->pdispVal) {
        source->pdispVal->AddRef();
    }
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

namespace {

// The variant a by-reference source points at, or the source itself.
bool derefVariant(const VARIANT* source, VARIANT& plain)
{
    // The result in plain is borrowed: no string is copied and no reference added, so the caller
    // must not clear it.
    if (!(source->vt & VT_BYREF)) {
        plain = *source;
        return true;
    }
    if (!source->byref)
        return false;
    // Removes the flag to get the pointed-at type, for example 0x4003 becomes 3, VT_I4.
    const VARTYPE base = static_cast<VARTYPE>(source->vt & ~VT_BYREF);
    plain = VARIANT {};
    plain.vt = base;
    switch (base) {
    case VT_VARIANT:
        plain = *static_cast<const VARIANT*>(source->byref);
        // Follows one level only; a variant that itself holds a reference is refused.
        return !(plain.vt & VT_BYREF);
    case VT_I2: plain.iVal = *static_cast<const std::int16_t*>(source->byref); return true;
    case VT_I4: plain.lVal = *static_cast<const std::int32_t*>(source->byref); return true;
    case VT_R8: plain.dblVal = *static_cast<const double*>(source->byref); return true;
    case VT_BOOL: plain.boolVal = *static_cast<const VARIANT_BOOL*>(source->byref); return true;
    case VT_ERROR: plain.scode = *static_cast<const HRESULT*>(source->byref); return true;
    case VT_BSTR: plain.bstrVal = *static_cast<BSTR const*>(source->byref); return true;
    case VT_DISPATCH: plain.pdispVal = *static_cast<IDispatch* const*>(source->byref); return true;
    case VT_UNKNOWN: plain.punkVal = *static_cast<IUnknown* const*>(source->byref); return true;
    default: return false;
    }
}

// Strings are not read here; callers parse them separately when this answers false.
bool numberOf(const VARIANT& v, double& out)
{
    switch (v.vt) {
    case VT_EMPTY: out = 0; return true;
    case VT_I1: out = v.cVal; return true;
    case VT_UI1: out = v.bVal; return true;
    case VT_I2: out = v.iVal; return true;
    case VT_UI2: out = v.uiVal; return true;
    case VT_I4: out = v.lVal; return true;
    case VT_UI4: out = v.ulVal; return true;
    // A double holds whole numbers exactly up to 2^53, so 9007199254740993 becomes
    // 9007199254740992.
    case VT_I8: out = static_cast<double>(v.llVal); return true;
    case VT_UI8: out = static_cast<double>(v.ullVal); return true;
    case VT_R4: out = v.fltVal; return true;
    case VT_R8: out = v.dblVal; return true;
    // True counts as -1, matching VARIANT_TRUE, so a true BOOL converts to I4 as -1.
    case VT_BOOL: out = v.boolVal ? -1 : 0; return true;
    default: return false;
    }
}

std::string asciiLower(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) {
        // Text with a non-ASCII character becomes a one-character marker that matches no word and
        // parses as no number.
        if (c > 0x7F)
            return std::string(1, '\x01');
        out.push_back(c >= u'A' && c <= u'Z' ? static_cast<char>(c - u'A' + u'a') : static_cast<char>(c));
    }
    const auto first = out.find_first_not_of(' ');
    const auto last = out.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

bool parseNumber(std::u16string_view text, double& out)
{
    const std::string narrow = asciiLower(text);
    if (narrow.empty())
        return false;
    const char* begin = narrow.data();
    const char* end = begin + narrow.size();
    // std::from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    if (*begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, out);
    // The whole text must be used up, so "12abc" fails; "inf" and "nan" parse but are refused as
    // not finite.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

std::u16string numberText(double value)
{
    char buffer[64];
    std::to_chars_result r {};
    // Whole values below 1e15 are printed as integers, since the shortest form of a double may use
    // an exponent: 1e10 gives "10000000000" rather than "1e+10".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, r.ptr);
}

} // namespace

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, std::uint16_t, VARTYPE vt)
{
    if (!dest || !source)
        return E_INVALIDARG;
    VARIANT plain {};
    if (!derefVariant(source, plain))
        return DISP_E_TYPEMISMATCH;
    VARIANT out {};
    out.vt = vt;
    // The same type needs only an owned copy. This also lets types without a case below, such as
    // VT_I8, pass to themselves.
    if (plain.vt == vt) {
        VARIANT copy {};
        const HRESULT hr = VariantCopy(&copy, &plain);
        if (FAILED(hr))
            return hr;
        VariantClear(dest);
        *dest = copy;
        return S_OK;
    }
    double number = 0;
    const bool isNumber = numberOf(plain, number);
    switch (vt) {
    case VT_EMPTY:
        break;
    case VT_BOOL:
        if (isNumber) {
            out.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        } else if (plain.vt == VT_BSTR) {
            const std::string word = asciiLower(bstrView(plain.bstrVal));
            if (word == "true" || word == "#true#")
                out.boolVal = VARIANT_TRUE;
            else if (word == "false" || word == "#false#")
                out.boolVal = VARIANT_FALSE;
            else if (parseNumber(bstrView(plain.bstrVal), number))
                out.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            else
                return DISP_E_TYPEMISMATCH;
        } else {
            return DISP_E_TYPEMISMATCH;
        }
        break;
    case VT_I2:
    case VT_I4:
    case VT_R8: {
        if (!isNumber && !(plain.vt == VT_BSTR && parseNumber(bstrView(plain.bstrVal), number)))
            return DISP_E_TYPEMISMATCH;
        if (vt == VT_R8) {
            out.dblVal = number;
            break;
        }
        // Rounds before the range check. In the default rounding mode halves go to the even
        // neighbour, so 2.5 gives 2 and 3.5 gives 4; for VT_I2, 32767.4 fits as 32767 but 32767.5
        // becomes 32768 and overflows.
        const double rounded = std::nearbyint(number);
        const double low = vt == VT_I2 ? std::numeric_limits<std::int16_t>::min() : std::numeric_limits<std::int32_t>::min();
        const double high = vt == VT_I2 ? std::numeric_limits<std::int16_t>::max() : std::numeric_limits<std::int32_t>::max();
        if (rounded < low || rounded > high)
            return DISP_E_OVERFLOW;
        if (vt == VT_I2)
            out.iVal = static_cast<std::int16_t>(rounded);
        else
            out.lVal = static_cast<std::int32_t>(rounded);
        break;
    }
    case VT_BSTR: {
        std::u16string text;
        // Booleans and empties are tested before isNumber, which is true for them too and would
        // give "-1" and "0".
        if (plain.vt == VT_BOOL)
            text = plain.boolVal ? u"True" : u"False";
        else if (plain.vt == VT_EMPTY)
            text.clear();
        else if (isNumber)
            text = numberText(number);
        else
            return DISP_E_TYPEMISMATCH;
        out.bstrVal = SysAllocString(text);
        if (!out.bstrVal)
            return E_OUTOFMEMORY;
        break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        IUnknown* object = plain.vt == VT_DISPATCH ? static_cast<IUnknown*>(plain.pdispVal)
            : plain.vt == VT_UNKNOWN                ? plain.punkVal
                                                    : nullptr;
        if (plain.vt != VT_DISPATCH && plain.vt != VT_UNKNOWN)
            return DISP_E_TYPEMISMATCH;
        // A null interface converts to a null pointer of the wanted type, not to an error.
        if (!object) {
            out.punkVal = nullptr;
        } else if (vt == VT_UNKNOWN) {
            // The source keeps its own reference, so the result needs one more.
            object->AddRef();
            out.punkVal = object;
        } else {
            void* dispatch = nullptr;
            // QueryInterface hands back a pointer that is already referenced, so no AddRef
            // follows.
            if (FAILED(object->QueryInterface(IDispatch::iid, &dispatch)))
                return DISP_E_TYPEMISMATCH;
            out.pdispVal = static_cast<IDispatch*>(dispatch);
        }
        break;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
    // Cleared last because plain may borrow a string or object that dest owns when dest is the
    // source.
    VariantClear(dest);
    *dest = out;
    return S_OK;
}

} // namespace platform::com
