// IEnumVARIANT and an enumerator over a list of VARIANTs that keeps an owner object alive while it
// lives. Header-only, so the module lock is that of the module that creates the enumerator.
#pragma once

#include "platform/com/variant.h"

#include <vector>

namespace platform::com {

struct IEnumVARIANT : IUnknown
{
    static constexpr IID iid = guid("{00020404-0000-0000-C000-000000000046}");

    /// Copies up to count items into items; S_FALSE when fewer were left. E_POINTER for null items, or
    /// for a null fetched count with count above 1.
    virtual HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) = 0;
    /// S_FALSE when fewer than count items were left.
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    /// An independent enumerator over the same items at the same position.
    virtual HRESULT Clone(IEnumVARIANT** copy) = 0;

protected:
    ~IEnumVARIANT() = default;
};

/// The enumerator implementation: Object<VariantListEnum>::CreateInstance(nullptr, IEnumVARIANT::iid,
/// &p, items, owner). The items are copied; the owner (may be null) is referenced until the end.
class VariantListEnum : public ObjectRoot, public IEnumVARIANT
{
public:
    VariantListEnum(std::vector<Variant> items, IUnknown* owner, std::size_t position = 0)
        : mItems(std::move(items))
        , mOwner(owner)
        , mPosition(position)
    {
    }

    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IEnumVARIANT>(this, iid); }

    HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override
    {
        if (fetched)
            *fetched = 0;
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG copied = 0;
        while (copied < count && mPosition < mItems.size()) {
            VariantInit(&items[copied]);
            const HRESULT hr = VariantCopy(&items[copied], mItems[mPosition].get());
            if (FAILED(hr)) {
                for (ULONG i = 0; i < copied; ++i)
                    VariantClear(&items[i]);
                return hr;
            }
            ++copied;
            ++mPosition;
        }
        if (fetched)
            *fetched = copied;
        return copied == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override
    {
        const std::size_t left = mItems.size() - mPosition;
        if (count > left) {
            mPosition = mItems.size();
            return S_FALSE;
        }
        mPosition += count;
        return S_OK;
    }
    HRESULT Reset() override
    {
        mPosition = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumVARIANT** copy) override
    {
        if (!copy)
            return E_POINTER;
        return Object<VariantListEnum>::CreateInstance(
            nullptr, IEnumVARIANT::iid, reinterpret_cast<void**>(copy), mItems, mOwner.get(), mPosition);
    }

private:
    std::vector<Variant> mItems;
    ComPtr<IUnknown> mOwner;
    std::size_t mPosition;
};

} // namespace platform::com
