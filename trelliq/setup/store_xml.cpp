// Reading store item trees from XML.
#include "trelliq/setup/store_xml.h"

#include <map>
#include <sstream>
#include <vector>

#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/crypto/base64.h"
#include "vork/xml/dom.h"
#include "vork/xml/xml_serializer.h"

namespace {

vork::String nameWithout(const char* name, const char* prefix, std::uint16_t id)
{
    if (!name)
        return L"_" + vork::String::number(static_cast<unsigned>(id));
    const std::string text(name);
    const std::string p(prefix);
    if (text.compare(0, p.size(), p) == 0)
        return vork::String(text.substr(p.size()).c_str());
    return vork::String(name);
}

using NameMap = std::map<vork::String, std::uint16_t>;

const NameMap& typeNames()
{
    static const NameMap names = [] {
        NameMap map;
        for (std::size_t i = 0; i < vocabulary::typeCount(); ++i)
            map.emplace(typeElementName(vocabulary::typeEntry(i)->id), vocabulary::typeEntry(i)->id);
        return map;
    }();
    return names;
}

const NameMap& valueNames()
{
    static const NameMap names = [] {
        NameMap map;
        for (std::size_t i = 0; i < vocabulary::valueCount(); ++i)
            map.emplace(valueAttributeName(vocabulary::valueEntry(i)->id), vocabulary::valueEntry(i)->id);
        return map;
    }();
    return names;
}

/// The map's id, or the number after a leading "_"; 0 when neither (or beyond 16 bits).
std::uint16_t idOfName(const NameMap& map, const vork::String& name)
{
    const auto it = map.find(name);
    if (it != map.end())
        return it->second;
    if (name.length() < 2 || name[0] != L'_')
        return 0;
    bool ok = true;
    const std::uint64_t n = name.mid(1).toUInt64(&ok, 10);
    return ok && n <= 0xFFFF ? static_cast<std::uint16_t>(n) : 0;
}

[[noreturn]] void conversionError()
{
    throw vork::Exception("Type conversion error");
}

void setValueFromText(StoreItem* item, std::uint16_t vid, const vork::String& text)
{
    bool ok = true;
    switch (CBX_vidType(vid)) {
    case 1: {
        const std::uint8_t v = text.toBool(&ok) ? 1 : 0;
        if (!ok)
            conversionError();
        CBX_setValue(item, vid, &v, 1);
        return;
    }
    case 2: {
        const auto v = static_cast<std::uint8_t>(text.toUInt(&ok, 10));
        if (!ok)
            conversionError();
        CBX_setValue(item, vid, &v, 1);
        return;
    }
    case 3: {
        const auto v = static_cast<std::uint16_t>(text.toUInt(&ok, 10));
        if (!ok)
            conversionError();
        CBX_setValue(item, vid, &v, 2);
        return;
    }
    case 4:
    case 10: {
        const std::uint32_t v = text.toUInt(&ok, 10);
        if (!ok)
            conversionError();
        CBX_setValue(item, vid, &v, 4);
        return;
    }
    case 5:
        if (vid >= 13500) {
            const std::uint64_t v = text.toUInt64(&ok, 10);
            if (!ok)
                conversionError();
            CBX_setValue(item, vid, &v, 8);
            return;
        }
        [[fallthrough]];
    case 6: {
        const double v = text.toDouble(&ok);
        if (!ok)
            conversionError();
        CBX_setValue(item, vid, &v, 8);
        return;
    }
    case 7:
    case 8:
    case 11:
        CBX_setUtf16(item, vid, clbrn::toStoreUtf16(text).c_str());
        return;
    default:
        conversionError();
    }
}

void setValueByName(StoreItem* item, const vork::String& name, const vork::String& text)
{
    const std::uint16_t vid = idOfName(valueNames(), name);
    if (vid == 0)
        throw vork::Exception("Unrecognised value ID: " + name);
    setValueFromText(item, vid, text);
}

StoreItem* insertChildItem(StoreItem* item, const vork::DomElement& element)
{
    const std::uint16_t tid = idOfName(typeNames(), element.name());
    if (tid == 0)
        throw vork::Exception("Unrecognised type ID: " + element.name());
    StoreItem* child = Calbrin5::appendItem(item, tid);
    if (!child)
        throw vork::Exception("Failed to insert item.");
    return child;
}

void readDataElement(StoreItem* item, const vork::DomElement& element)
{
    const vork::DomNode* first = element.firstChild();
    if (!first)
        throw vork::Exception("Invalid data node");
    const vork::DomCDATA* cdata = first->asCDATA();
    if (!cdata)
        throw vork::Exception("Invalid data node (not CDATA)");
    const std::string text = vork::toNarrow(cdata->text());
    std::vector<std::uint8_t> bytes;
    vork::base64DecodeInto(text.data(), text.size(), bytes);
    if (bytes.empty())
        return;
    StoreDataDescriptor descriptor {};
    descriptor.flags = 8;
    descriptor.size = bytes.size();
    descriptor.data = bytes.data();
    CBX_insertData(item, &descriptor, 0);
}

vork::String textContent(const vork::DomElement& element)
{
    vork::String text;
    for (const auto& child : element.children()) {
        if (const vork::DomText* t = child->asText())
            text += t->text();
        else if (const vork::DomCDATA* c = child->asCDATA())
            text += c->text();
    }
    return text;
}

/// Values, then children, of element on item, depth first in document order (without recursion:
/// stored trees may nest deeply).
void applyElement(StoreItem* target, const vork::DomElement& top)
{
    struct Frame
    {
        StoreItem* item;
        const vork::DomElement* element;
        vork::DomComposite::Children::const_iterator next;
    };
    const auto enter = [](StoreItem* item, const vork::DomElement& element) {
        for (const auto& [name, value] : element.attributes())
            setValueByName(item, name, value);
        return Frame { item, &element, element.children().begin() };
    };
    std::vector<Frame> stack;
    stack.push_back(enter(target, top));
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.element->children().end()) {
            stack.pop_back();
            continue;
        }
        const vork::DomElement* child = (*frame.next)->asElement();
        ++frame.next;
        if (!child)
            continue;
        const vork::String& name = child->name();
        if (name == L"v:data") {
            readDataElement(frame.item, *child);
        } else if (name.startsWith(L"v:")) {
            setValueByName(frame.item, name.mid(2), textContent(*child));
        } else {
            StoreItem* item = insertChildItem(frame.item, *child);
            stack.push_back(enter(item, *child));
        }
    }
}

} // namespace

vork::String typeElementName(std::uint16_t tid)
{
    return nameWithout(vocabulary::typeName(tid), "TID_", tid);
}

vork::String valueAttributeName(std::uint16_t vid)
{
    return nameWithout(vocabulary::valueName(vid), "VID_", vid);
}

void readStoreItemXml(StoreItem* item, const std::string& bytes)
{
    vork::RCPtr<vork::Dom> document(new vork::Dom);
    std::istringstream input(bytes);
    vork::XmlSerializer reader;
    reader.read(*document, input);
    for (const auto& node : document->root().children()) {
        const vork::DomElement* element = node->asElement();
        if (!element)
            continue;
        if (element->name() == L"calbrin")
            applyElement(item, *element);
        else
            applyElement(insertChildItem(item, *element), *element);
    }
}

void storeItemFromXml(StoreItem* item, const vork::String& text)
{
    readStoreItemXml(item, vork::toUtf8(text));
}
