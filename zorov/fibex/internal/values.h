// Typed values read from XML node texts, the node readers that fetch those texts, and element lists.
#pragma once

#include "zorov/fibex/api.h"
#include "zorov/fibex/internal/xml.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Fibex {

/// Fetches one text by name at or below a context node.
class IXMLNodeReader
{
public:
    virtual XMLNodeReadStatus Read(const char* name, std::string& text) = 0;

protected:
    ~IXMLNodeReader() = default;
};

/// The text of the first node that the name selects below the context node.
class VTextXMLNodeReader final : public IXMLNodeReader
{
public:
    explicit VTextXMLNodeReader(XmlNode* node)
        : mNode(node)
    {
    }
    XMLNodeReadStatus Read(const char* name, std::string& text) override;

private:
    XmlNode* mNode;
};

/// The context node's attribute of that name.
class VAttributeXMLNodeReader final : public IXMLNodeReader
{
public:
    explicit VAttributeXMLNodeReader(XmlNode* node)
        : mNode(node)
    {
    }
    XMLNodeReadStatus Read(const char* name, std::string& text) override;

private:
    XmlNode* mNode;
};

/// The attribute of that name of the first node that the child path selects below the context node.
class VChildAttributeXMLNodeReader final : public IXMLNodeReader
{
public:
    VChildAttributeXMLNodeReader(XmlNode* node, const char* childPath);
    XMLNodeReadStatus Read(const char* name, std::string& text) override;

private:
    XmlNode* mChild;
};

/// Value before it is read.
template <class T> constexpr T InitialValue()
{
    if constexpr (std::is_same_v<T, bool>)
        return false;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return 0xFFFF;
    else
        return static_cast<T>(-1);
}

/// A value with its status: 0 present and valid, 1 invalid or unreadable, 3 absent.
template <class T> struct VFibexValue
{
    std::int32_t status = XMLNodeReadNotFound;
    T value = InitialValue<T>();
    T minimum = T();
    T maximum = T();

    /// Reads the text of name through reader; a given default stands in for a missing text.
    void Read(IXMLNodeReader& reader, const char* name, const T* defaultValue = nullptr);
    /// Marks a present value outside minimum..maximum invalid and keeps the bounds.
    void CheckRange(T low, T high);
    bool IsPresent() const { return status == XMLNodeReadOk; }
};

template <> struct VFibexValue<bool>
{
    std::int32_t status = XMLNodeReadNotFound;
    bool value = false;
    void Read(IXMLNodeReader& reader, const char* name, const bool* defaultValue = nullptr);
    bool IsPresent() const { return status == XMLNodeReadOk; }
};

template <> struct VFibexValue<std::string>
{
    std::int32_t status = XMLNodeReadNotFound;
    std::string value;
    void Read(IXMLNodeReader& reader, const char* name, const std::string* defaultValue = nullptr);
    bool IsPresent() const { return status == XMLNodeReadOk; }
};

extern template struct VFibexValue<std::uint16_t>;
extern template struct VFibexValue<std::int16_t>;
extern template struct VFibexValue<std::int32_t>;
extern template struct VFibexValue<double>;

using VFibexText = VFibexValue<std::string>;

/// The text of a typed text value, or null when it is empty.
inline const char* TextOrNull(const VFibexText& text)
{
    return text.value.empty() ? nullptr : text.value.c_str();
}

/// Writes the value through out (when given) and returns its status.
template <class T, class Out> int ValueOut(const VFibexValue<T>& value, Out* out)
{
    if (out)
        *out = static_cast<Out>(value.value);
    return value.status;
}

/// Builds one object per node of path below node, keeps those that accept allows, appends them to
/// list and chains the list. Nothing happens without a node.
template <class T, class Make, class Accept>
void ReadElementList(
    XmlNode* node, const char* path, std::vector<std::unique_ptr<T>>& list, Make make, Accept accept)
{
    if (!node)
        return;
    for (XmlNode* found : SelectNodes(node, path)) {
        std::unique_ptr<T> object = make(found);
        if (object && accept(*object))
            list.push_back(std::move(object));
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->SetNext(i + 1 < list.size() ? list[i + 1].get() : nullptr);
}

} // namespace Fibex
