// The tests the database's lookups match adapters with: by name, by caption, by a name pattern and by
// the three keys of a node reception. Names compare byte for byte, case-sensitive, untrimmed.
#pragma once

#include "editor/adapters/relation_ad.h"
#include "editor/data/data_ad.h"

#include <string>

namespace editor {

class ComparatorRoot
{
public:
    explicit ComparatorRoot(std::string text)
        : mText(std::move(text))
    {
    }
    virtual ~ComparatorRoot() = default;
    virtual bool Matches(const VDataAdRoot& adapter) const = 0;
    const std::string& GetText() const { return mText; }

protected:
    std::string mText;
};

class ComparatorNameEq : public ComparatorRoot
{
public:
    using ComparatorRoot::ComparatorRoot;
    bool Matches(const VDataAdRoot& adapter) const override { return adapter.GetName() == mText; }
};

/// The caption of an adapter kind is what its Caption function gives.
template <typename Ad, typename Caption> class ComparatorCaptionEq : public ComparatorRoot
{
public:
    ComparatorCaptionEq(std::string text, Caption caption)
        : ComparatorRoot(std::move(text))
        , mCaption(caption)
    {
    }
    bool Matches(const VDataAdRoot& adapter) const override
    {
        const auto* ad = dynamic_cast<const Ad*>(&adapter);
        return ad && mCaption(*ad) == mText;
    }

private:
    Caption mCaption;
};

/// "Gen*" keeps the text before the first star and accepts every name containing it; a pattern
/// without a star accepts that exact name.
class ComparatorSimilarNameEq : public ComparatorRoot
{
public:
    explicit ComparatorSimilarNameEq(const std::string& pattern)
        : ComparatorRoot(pattern.substr(0, pattern.find('*')))
        , mSubstring(pattern.find('*') != std::string::npos)
    {
    }
    bool Matches(const VDataAdRoot& adapter) const override
    {
        const std::string name = adapter.GetName();
        return mSubstring ? name.find(mText) != std::string::npos : name == mText;
    }
    bool IsSubstringMode() const { return mSubstring; }

private:
    bool mSubstring;
};

/// A node reception with the node, message and signal keys given.
class ComparatorIdEq3 : public ComparatorRoot
{
public:
    ComparatorIdEq3(const VSgbKey& node, const VSgbKey& message, const VSgbKey& signal)
        : ComparatorRoot(std::string())
        , mNode(node)
        , mMessage(message)
        , mSignal(signal)
    {
    }
    bool Matches(const VDataAdRoot& adapter) const override
    {
        const auto* rx = dynamic_cast<const VNodeRxSignalAd*>(&adapter);
        return rx && rx->GetNodeKey() == mNode && rx->GetMessageKey() == mMessage
            && rx->GetSignalKey() == mSignal;
    }

private:
    VSgbKey mNode;
    VSgbKey mMessage;
    VSgbKey mSignal;
};

/// Keys order by value only when both have the status 0; others are unordered.
inline bool DbKeyLess(const VSgbKey& a, const VSgbKey& b)
{
    return a.status == DBSTATUS_S_OK && b.status == DBSTATUS_S_OK && a.id < b.id;
}

/// Two relations with equal keys at both ends.
inline bool AdapterPairEquals(const VDataAdRoot& a, const VDataAdRoot& b)
{
    return *a.GetDbID() == *b.GetDbID() && *a.GetOptID1() == *b.GetOptID1();
}

/// By the first ends' keys, then, when those are equal, by the second ends'.
inline bool AdapterPairLess(const VDataAdRoot& a, const VDataAdRoot& b)
{
    if (*a.GetDbID() == *b.GetDbID())
        return DbKeyLess(*a.GetOptID1(), *b.GetOptID1());
    return DbKeyLess(*a.GetDbID(), *b.GetDbID());
}

} // namespace editor
