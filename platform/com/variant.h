// VARIANT for the types the programs use, with Init/Clear/Copy, and DISPPARAMS.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

namespace platform::com {

struct IDispatch;

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_BYREF = 0x4000,
};

struct VARIANT
{
    VARTYPE vt = VT_EMPTY;
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint16_t reserved3 = 0;
    union {
        std::int64_t llVal = 0;
        std::uint64_t ullVal;
        std::int32_t lVal;
        std::uint32_t ulVal;
        std::int16_t iVal;
        std::uint16_t uiVal;
        std::int8_t cVal;
        std::uint8_t bVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        VARIANT* pvarVal;
        void* byref;
    };
};

/// Sets vt to VT_EMPTY without freeing anything.
void VariantInit(VARIANT* v);
/// Frees what the variant owns (BSTR, interface reference) and leaves it VT_EMPTY. E_INVALIDARG for null.
HRESULT VariantClear(VARIANT* v);
/// Clears dest, then copies source into it (BSTRs copied, interfaces referenced). E_OUTOFMEMORY when
/// a text cannot be copied (dest stays empty).
HRESULT VariantCopy(VARIANT* dest, const VARIANT* source);

/// Converts source to type vt into dest (dest may be source). Handled: EMPTY, NULL, I2, I4, R8, BOOL,
/// BSTR, DISPATCH, UNKNOWN, and a source by reference to one of them. Texts convert to numbers and
/// booleans in the C locale ("true"/"false" in any case, or a number); numbers to booleans by
/// non-zero. DISP_E_TYPEMISMATCH when there is no conversion (dest untouched), DISP_E_OVERFLOW when
/// the value does not fit, E_INVALIDARG for null pointers.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, std::uint16_t flags, VARTYPE vt);

/// Arguments of a dispatch call or of an error record. (The error records keep rgvarg[0] as the first
/// parameter.)
struct DISPPARAMS
{
    VARIANT* rgvarg = nullptr;
    DISPID* rgdispidNamedArgs = nullptr;
    UINT cArgs = 0;
    UINT cNamedArgs = 0;
};

/// Owns one VARIANT.
class Variant
{
public:
    Variant() = default;
    Variant(std::int32_t value)
    {
        v.vt = VT_I4;
        v.lVal = value;
    }
    Variant(double value)
    {
        v.vt = VT_R8;
        v.dblVal = value;
    }
    Variant(std::u16string_view text)
    {
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(text);
    }
    Variant(const char16_t* text)
        : Variant(std::u16string_view(text))
    {
    }
    static Variant boolean(bool value)
    {
        Variant r;
        r.v.vt = VT_BOOL;
        r.v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return r;
    }
    static Variant i2(std::int16_t value)
    {
        Variant r;
        r.v.vt = VT_I2;
        r.v.iVal = value;
        return r;
    }
    Variant(const Variant& other) { VariantCopy(&v, &other.v); }
    Variant(const VARIANT& other) { VariantCopy(&v, &other); }
    Variant& operator=(const Variant& other)
    {
        if (this != &other)
            VariantCopy(&v, &other.v);
        return *this;
    }
    ~Variant() { VariantClear(&v); }

    VARIANT* get() { return &v; }
    const VARIANT* get() const { return &v; }

    VARIANT v;
};

} // namespace platform::com
