/*
 * Holds one owned error reference per thread, which SetErrorInfo replaces and GetErrorInfo hands
 * over without an AddRef.
 */
#include "platform/com/errorinfo.h"

namespace platform::com {

namespace {

// The thread's error object; released when the thread ends.
struct ThreadErrorSlot
{
    IErrorInfo* info = nullptr;
    ~ThreadErrorSlot()
    {
        if (info)
            info->Release();
    }
};

thread_local ThreadErrorSlot slot;

} // namespace

HRESULT GetErrorInfo(ULONG, IErrorInfo** info)
{
    if (!info)
        return E_INVALIDARG;
    *info = slot.info;
    slot.info = nullptr;
    return *info ? S_OK : S_FALSE;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* info)
{
    // Referenced before the old one is released, so setting the current object again cannot
    // destroy it.
    if (info)
        info->AddRef();
    IErrorInfo* old = slot.info;
    slot.info = info;
    if (old)
        old->Release();
    return S_OK;
}

} // namespace platform::com
