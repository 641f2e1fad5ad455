// Shared pieces of the FIBEX readers: bit-position arithmetic, raw value ranges, chaining of element
// lists and the reading of top-level extension lists.
#pragma once

#include "zorov/fibex/internal/xml.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Fibex {

/// Mirrors a bit number within its byte: 8 * (x / 8) + 7 - x % 8 with truncating division.
constexpr std::int32_t MirrorBit(std::int32_t x)
{
    return 8 * (x / 8) + 7 - x % 8;
}

/// Converts FIBEX bit positions by the cluster's bit counting policy (0 monotone, else sawtooth).
class VFibexBitPositionConverter
{
public:
    explicit VFibexBitPositionConverter(std::int32_t policy)
        : mPolicy(policy)
    {
    }
    bool IsSawtooth() const { return mPolicy != 0; }

    /// Byte offset of a PDU at bit position a with length b bytes; h: high-low byte order.
    std::int32_t PduByteOffset(std::int32_t a, std::int32_t b, bool h) const;
    std::int32_t SignalStartBit(std::int32_t a, std::int32_t n, bool h) const;
    std::int32_t ShiftedPosition(bool h, std::int32_t b, std::int32_t d) const;
    std::int32_t MemberStartBit(bool h, std::int32_t b, std::int32_t d, std::int32_t e) const;
    std::int32_t GroupMemberStartBit(
        bool h, std::int32_t b, std::int32_t d, std::int32_t e, std::int32_t f) const;
    /// o: 1 high-low, 2 low-high.
    std::int32_t OrderedKey(std::int32_t o, std::int32_t b) const;
    std::int32_t GroupStartBit(std::int32_t o, std::int32_t b, std::int32_t d) const;

private:
    std::int32_t mPolicy;
};

/// 2 to the power length in double precision by repeated squaring.
double PowerOfTwo(std::int32_t length);
/// The raw range of a signal of the given length.
void RawValueRange(bool isSigned, std::int32_t length, double& minimum, double& maximum);

/// Appends elements to a chain through their successor field; owns nothing.
/// Link gives the address of an element's successor field.
template <class T, T* T::*Next> class VFibexChainBuilder
{
public:
    VFibexChainBuilder() { Init(); }
    void Init()
    {
        mHead = nullptr;
        mTail = &mHead;
        mLast = nullptr;
        mCount = 0;
    }
    void Append(T* element)
    {
        if (element == nullptr)
            std::abort(); // "NULL != node": a null element is a programming error
        *mTail = element;
        mTail = &(element->*Next);
        mLast = element;
        ++mCount;
    }
    T* Head() const { return mHead; }
    T* Last() const { return mLast; }
    std::int32_t Count() const { return mCount; }

private:
    T* mHead;
    T** mTail;
    T* mLast;
    std::int32_t mCount;
};

/// Sets each element's successor to the following one and the last one's to null.
template <class T> void ChainList(const std::vector<T*>& list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->SetNext(i + 1 < list.size() ? list[i + 1] : nullptr);
}

/// The same for a list that owns its elements.
template <class T> void ChainList(const std::vector<std::unique_ptr<T>>& list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->SetNext(i + 1 < list.size() ? list[i + 1].get() : nullptr);
}

/// A zero-terminated copy of text in a block of exactly text.size() + 1 bytes, for the text fields
/// of the exported result records; the caller owns it and frees it with delete[].
char* NewTextCopy(std::string_view text);

/// Replaces list by one object per node that xpath selects below node, in document order; the
/// caller chains them.
template <class T>
void ReadExtensionList(XmlNode* node, const std::string& xpath, std::vector<std::unique_ptr<T>>& list)
{
    list.clear();
    for (XmlNode* found : SelectNodes(node, xpath))
        list.push_back(std::make_unique<T>(found));
}

} // namespace Fibex
