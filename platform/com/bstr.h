// BSTR: UTF-16 text with a length prefix, allocated here and freed with SysFreeString. A null BSTR
// reads as the empty text. Conversions to and from the ANSI code page (Windows-1252) and UTF-8.
#pragma once

#include "platform/com/types.h"

#include <string>
#include <string_view>

namespace platform::com {

using BSTR = OLECHAR*;

/// A new BSTR holding a copy of the zero-terminated text (null for a null text or no memory).
BSTR SysAllocString(const OLECHAR* text);
/// A new BSTR of length units, copied from text when it is not null (else zero-filled).
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
BSTR SysAllocString(std::u16string_view text);
void SysFreeString(BSTR text);
/// Length in UTF-16 units; 0 for null.
UINT SysStringLen(BSTR text);

/// The text of a BSTR (empty for null).
inline std::u16string_view bstrView(BSTR text)
{
    return text ? std::u16string_view(text, SysStringLen(text)) : std::u16string_view();
}

/// A new BSTR from Windows-1252 bytes.
BSTR BstrFromAnsi(std::string_view ansi);
/// The Windows-1252 bytes of UTF-16 text; characters outside the code page become '?'.
std::string AnsiFromUtf16(std::u16string_view text);
std::u16string Utf16FromAnsi(std::string_view ansi);
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view text);

/// Owns one BSTR.
class Bstr
{
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text)
        : mText(SysAllocString(text))
    {
    }
    ~Bstr() { SysFreeString(mText); }
    Bstr(const Bstr& other)
        : mText(other.mText ? SysAllocString(other.view()) : nullptr)
    {
    }
    Bstr(Bstr&& other) noexcept
        : mText(other.detach())
    {
    }
    Bstr& operator=(Bstr other) noexcept
    {
        std::swap(mText, other.mText);
        return *this;
    }

    static Bstr attach(BSTR text)
    {
        Bstr b;
        b.mText = text;
        return b;
    }
    BSTR detach()
    {
        BSTR t = mText;
        mText = nullptr;
        return t;
    }
    BSTR get() const { return mText; }
    BSTR* put()
    {
        SysFreeString(mText);
        mText = nullptr;
        return &mText;
    }
    std::u16string_view view() const { return bstrView(mText); }
    std::string utf8() const { return Utf8FromUtf16(view()); }

private:
    BSTR mText = nullptr;
};

} // namespace platform::com
