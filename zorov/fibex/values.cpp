// Node readers and the conversion of node texts into typed values.
#include "zorov/fibex/internal/values.h"

#include <libxml/tree.h>

#include <cstdio>

namespace Fibex {

XMLNodeReadStatus VTextXMLNodeReader::Read(const char* name, std::string& text)
{
    if (!mNode)
        return XMLNodeReadNoContext;
    if (!name || !*name)
        return XMLNodeReadNoName;
    XmlNode* found = SelectNode(mNode, name);
    if (!found)
        return XMLNodeReadNotFound;
    text = NodeText(found);
    return XMLNodeReadOk;
}

namespace {
XMLNodeReadStatus readAttribute(XmlNode* node, const char* name, std::string& text)
{
    if (!node)
        return XMLNodeReadNoContext;
    if (!name || !*name)
        return XMLNodeReadNoName;
    if (node->type != XML_ELEMENT_NODE)
        return XMLNodeReadNotFound;
    xmlAttrPtr attribute = xmlHasProp(node, BAD_CAST name);
    if (!attribute)
        return XMLNodeReadNotFound;
    text = NodeText(reinterpret_cast<XmlNode*>(attribute));
    return XMLNodeReadOk;
}
} // namespace

XMLNodeReadStatus VAttributeXMLNodeReader::Read(const char* name, std::string& text)
{
    return readAttribute(mNode, name, text);
}

VChildAttributeXMLNodeReader::VChildAttributeXMLNodeReader(XmlNode* node, const char* childPath)
    : mChild(node && childPath ? SelectNode(node, childPath) : nullptr)
{
}

XMLNodeReadStatus VChildAttributeXMLNodeReader::Read(const char* name, std::string& text)
{
    return readAttribute(mChild, name, text);
}

namespace {

// The number as atoi reads it: leading blanks, an optional sign, digits.
long atoiNumber(const std::string& text)
{
    return static_cast<int>(ParseLong(text.c_str()));
}

template <class T> void convert(VFibexValue<T>& target, const std::string& text)
{
    if constexpr (std::is_same_v<T, std::uint16_t>) {
        long number = atoiNumber(text);
        target.value = static_cast<std::uint16_t>(number);
        target.status = number < 0 || number > 65535 ? XMLNodeReadNoContext : XMLNodeReadOk;
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        long number = atoiNumber(text);
        target.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(number));
        target.status = number < -32768 || number > 32767 ? XMLNodeReadNoContext : XMLNodeReadOk;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        target.value = static_cast<std::int32_t>(atoiNumber(text));
        target.status = XMLNodeReadOk;
    } else {
        target.value = ParseDouble(text.c_str());
        target.status = XMLNodeReadOk;
    }
}

// Steps shared by every type: read, convert, or fall back to the default.
template <class V, class T, class Convert>
void readValue(
    V& target, IXMLNodeReader& reader, const char* name, const T* defaultValue, Convert convertText)
{
    std::string text;
    XMLNodeReadStatus result = reader.Read(name, text);
    if (result == XMLNodeReadOk) {
        convertText(text);
    } else if (defaultValue) {
        target.value = *defaultValue;
        target.status = XMLNodeReadOk;
    } else {
        target.status = result == XMLNodeReadNotFound ? XMLNodeReadNotFound : XMLNodeReadNoContext;
    }
}

} // namespace

template <class T> void VFibexValue<T>::Read(IXMLNodeReader& reader, const char* name, const T* defaultValue)
{
    readValue(*this, reader, name, defaultValue, [this](const std::string& text) { convert(*this, text); });
}

template <class T> void VFibexValue<T>::CheckRange(T low, T high)
{
    if (status != XMLNodeReadOk)
        return;
    minimum = low;
    maximum = high;
    bool outside;
    if constexpr (std::is_same_v<T, std::int32_t>)
        outside = static_cast<std::uint32_t>(value) < static_cast<std::uint32_t>(low)
            || static_cast<std::uint32_t>(value) > static_cast<std::uint32_t>(high);
    else
        outside = value < low || value > high;
    if (outside)
        status = XMLNodeReadNoContext;
}

void VFibexValue<bool>::Read(IXMLNodeReader& reader, const char* name, const bool* defaultValue)
{
    readValue(*this, reader, name, defaultValue, [this](const std::string& text) {
        int number = 0;
        if (std::sscanf(text.c_str(), "%d", &number) == 1)
            value = number == 1;
        else
            value = text == "true";
        status = XMLNodeReadOk;
    });
}

void VFibexValue<std::string>::Read(IXMLNodeReader& reader, const char* name, const std::string* defaultValue)
{
    readValue(*this, reader, name, defaultValue, [this](const std::string& text) {
        value = text;
        status = XMLNodeReadOk;
    });
}

template struct VFibexValue<std::uint16_t>;
template struct VFibexValue<std::int16_t>;
template struct VFibexValue<std::int32_t>;
template struct VFibexValue<double>;

} // namespace Fibex
