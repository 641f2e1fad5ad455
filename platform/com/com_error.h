// The exception a failed COM call is raised as: its result and, when the failing object left one, the
// thread's error object with its description. Header-only, so that it stands on whatever copy of the
// runtime the including module links.
#pragma once

#include "platform/com/errorinfo.h"

#include <exception>
#include <string>

namespace platform::com {

class ComError : public std::exception
{
public:
    /// Takes its own reference to info (may be null).
    explicit ComError(HRESULT result, IErrorInfo* info = nullptr)
        : mResult(result)
        , mInfo(info)
    {
        mText = "COM error 0x" + hex(static_cast<std::uint32_t>(result));
        const std::string description = Description();
        if (!description.empty())
            mText += ": " + description;
    }

    HRESULT Error() const { return mResult; }
    /// The error object the failing call left, or null.
    IErrorInfo* ErrorInfo() const { return mInfo.get(); }
    /// The error object's description (UTF-8); empty without one.
    std::string Description() const
    {
        if (!mInfo)
            return {};
        BSTR text = nullptr;
        if (FAILED(mInfo->GetDescription(&text)))
            return {};
        std::string result = Utf8FromUtf16(bstrView(text));
        SysFreeString(text);
        return result;
    }
    const char* what() const noexcept override { return mText.c_str(); }

private:
    static std::string hex(std::uint32_t value)
    {
        static constexpr char digits[] = "0123456789ABCDEF";
        std::string text(8, '0');
        for (int i = 7; i >= 0; --i, value >>= 4)
            text[static_cast<std::size_t>(i)] = digits[value & 0xF];
        return text;
    }

    HRESULT mResult;
    ComPtr<IErrorInfo> mInfo;
    std::string mText;
};

/// Raises the failure of a call on interface iid of object as ComError. The thread's error object is
/// taken along when object says (ISupportErrorInfo) that the interface leaves error information; else
/// the thread's error object is left alone.
[[noreturn]] inline void IssueComError(HRESULT result, IUnknown* object, REFIID iid)
{
    ComPtr<IErrorInfo> info;
    if (object) {
        ComPtr<ISupportErrorInfo> support;
        if (SUCCEEDED(object->QueryInterface(ISupportErrorInfo::iid, support.putVoid())) && support
            && support->InterfaceSupportsErrorInfo(iid) == S_OK)
            GetErrorInfo(0, info.put());
    }
    throw ComError(result, info.get());
}

} // namespace platform::com
