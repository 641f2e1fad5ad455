// Store item trees to and from XML.
#include "trelliq/setup/store_xml.h"

#include <charconv>
#include <map>
#include <ostream>
#include <type_traits>
#include <sstream>
#include <vector>

#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/sensor_library.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/crypto/base64.h"
#include "vork/xml/dom.h"
#include "vork/xml/xml_serializer.h"

namespace {

// Turns a store item tree into indented XML and applies such XML to an item. Both directions share
// one naming rule: an id becomes its vocabulary name less the prefix, or "_" and its number, and
// reading looks names up in maps built by that same rule. setValueFromText and valueText mirror
// each other by value type, so a change to one needs the matching change in the other. Both tree
// walks keep their own stack. Writing builds the whole document before serializing it, and reading
// parses the whole text before it touches the item.
vork::String nameWithout(const char* name, const char* prefix, std::uint16_t id)
{
    // An id without a vocabulary name still gets a usable one: 1234 becomes "_1234", which
    // idOfName turns back into 1234.
    if (!name)
        return L"_" + vork::String::number(static_cast<unsigned>(id));
    const std::string text(name);
    const std::string p(prefix);
    // The prefix counts only at the start of the name; a name without it is returned whole.
    if (text.compare(0, p.size(), p) == 0)
        return vork::String(text.substr(p.size()).c_str());
    return vork::String(name);
}

using NameMap = std::map<vork::String, std::uint16_t>;

const NameMap& typeNames()
{
    // Built on the first call and kept for the life of the program, so the vocabulary is walked
    // once.
    static const NameMap names = [] {
        NameMap map;
        // Keys come from typeElementName, the same function the writer uses, so names written and
        // names looked up cannot drift apart. emplace keeps the earlier entry if two ids give the
        // same name.
        for (std::size_t i = 0; i < vocabulary::typeCount(); ++i)
            map.emplace(typeElementName(vocabulary::typeEntry(i)->id), vocabulary::typeEntry(i)->id);
        return map;
    }();
    return names;
}

const NameMap& valueNames()
{
    // Same scheme as typeNames, but a separate map: a type and a value may share a name once their
    // prefixes are gone.
    static const NameMap names = [] {
        NameMap map;
        for (std::size_t i = 0; i < vocabulary::valueCount(); ++i)
            map.emplace(valueAttributeName(vocabulary::valueEntry(i)->id), vocabulary::valueEntry(i)->id);
        return map;
    }();
    return names;
}

/// The map's id, or the number made of every character after a leading "_"; 0 when neither (or beyond 16 bits).
std::uint16_t idOfName(const NameMap& map, const vork::String& name)
{
    const auto it = map.find(name);
    if (it != map.end())
        return it->second;
    // A lone "_" has no digits and is refused here. The result 0 means "not recognised" to both
    // callers.
    if (name.length() < 2 || name[0] != L'_')
        return 0;
    for (std::size_t i = 1; i < name.length(); ++i)
        if (name[i] < L'0' || name[i] > L'9')
            return 0; // "_1x" is no number: the parser would stop at the x and read 1
    bool ok = true;
    const std::uint64_t n = name.mid(1).toUInt64(&ok, 10);
    // The range is checked before narrowing: "_65535" gives 65535, while "_65536" gives 0 instead
    // of wrapping around. "_0" also ends up as not recognised.
    return ok && n <= 0xFFFF ? static_cast<std::uint16_t>(n) : 0;
}

/// The text cut where a character ends so that its UTF-8 form takes at most `limit` bytes. The store
/// cuts a longer text at the byte, which can keep part of a character: what was read would then not
/// read back as it was written.
std::u16string wholeCharacters(std::u16string text, std::size_t limit)
{
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A high surrogate followed by a low one is a single character of 4 UTF-8 bytes. A
        // surrogate without its partner is counted as 3 bytes.
        const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        const std::size_t size = c < 0x80 ? 1 : c < 0x800 ? 2 : pair ? 4 : 3;
        // The cut falls before the character that would not fit. With a limit of 253 and 252 bytes
        // counted, a 2-byte character is dropped and the text ends at 252 bytes.
        if (bytes + size > limit) {
            text.resize(i);
            break;
        }
        bytes += size;
        // Skips the low half, which was already counted with the pair.
        if (pair)
            ++i;
    }
    return text;
}

[[noreturn]] void conversionError()
{
    throw vork::Exception("Type conversion error");
}

void setValueFromText(StoreItem* item, std::uint16_t vid, const vork::String& text)
{
    bool ok = true;
    // The value's type code decides how the text is parsed and how many bytes are stored. Each
    // case checks ok before storing, so text that does not parse leaves the value as it was.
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
        // Type 5 has two layouts: ids from 13500 up hold an unsigned 64-bit integer, lower ids a
        // double. valueText splits at the same id, and the two bounds must stay equal.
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
        // The limits are UTF-8 byte counts, 253 for type 7 and 65533 for type 8. Type 11 below is
        // stored without a cut.
        CBX_setUtf16(item, vid, wholeCharacters(clbrn::toStoreUtf16(text), CBX_vidType(vid) == 7 ? 253 : 65533).c_str());
        return;
    case 11:
        CBX_setUtf16(item, vid, clbrn::toStoreUtf16(text).c_str());
        return;
    // Type 9, the data block, also lands here: it is accepted through a "v:data" element and not
    // as text.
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
    // The child is appended before its own values are read, so an error further down leaves it in
    // the tree.
    StoreItem* child = Calbrin5::appendItem(item, tid);
    if (!child)
        throw vork::Exception("Failed to insert item.");
    return child;
}

bool isBlankText(const vork::DomNode& node)
{
    // A node that is not text is never blank, so an element or a CDATA section stops the search in
    // readDataElement.
    const vork::DomText* text = node.asText();
    if (!text)
        return false;
    for (wchar_t c : text->text())
        if (c != L' ' && c != L'\t' && c != L'\n' && c != L'\r')
            return false;
    // Empty text counts as blank too.
    return true;
}

void readDataElement(StoreItem* item, const vork::DomElement& element)
{
    // An indented document puts line breaks around the CDATA section.
    const vork::DomNode* first = nullptr;
    for (const auto& child : element.children()) {
        if (!isBlankText(*child)) {
            first = child.get();
            break;
        }
    }
    if (!first)
        throw vork::Exception("Invalid data node");
    // The first node that is not blank must be the CDATA section; anything else there is an error,
    // even if a CDATA section follows.
    const vork::DomCDATA* cdata = first->asCDATA();
    if (!cdata)
        throw vork::Exception("Invalid data node (not CDATA)");
    const std::string text = vork::toNarrow(cdata->text());
    // The descriptor points into this vector, so it has to live until CBX_insertData returns. An
    // empty CDATA section gives a block of size 0.
    std::vector<std::uint8_t> bytes;
    vork::base64DecodeInto(text.data(), text.size(), bytes);
    StoreDataDescriptor descriptor {};
    descriptor.flags = 8;
    descriptor.size = bytes.size();
    descriptor.data = bytes.data();
    CBX_insertData(item, &descriptor, 0);
}

vork::String textContent(const vork::DomElement& element)
{
    vork::String text;
    // Joins the direct text and CDATA children in order and skips other nodes: "ab" followed by a
    // CDATA section "c" gives "abc". Blanks are kept, since they may belong to the value.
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
    // One open element and the item it fills. next remembers where to go on among its children
    // once a nested element is finished.
    struct Frame
    {
        StoreItem* item;
        const vork::DomElement* element;
        vork::DomComposite::Children::const_iterator next;
    };
    const auto enter = [](StoreItem* item, const vork::DomElement& element) {
        // Attributes are applied as soon as an element is entered, so an item has these values
        // before its first child is appended.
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
        // Must advance before the push_back below: that call may move the stack's storage and
        // leave frame dangling.
        ++frame.next;
        if (!child)
            continue;
        const vork::String& name = child->name();
        // Tested before the general "v:" prefix, which would otherwise treat the block as a value
        // named "data".
        if (name == L"v:data") {
            readDataElement(frame.item, *child);
        } else if (name.startsWith(L"v:")) {
            // The element form of a value: "v:X" with text inside does the same as an attribute X.
            setValueByName(frame.item, name.mid(2), textContent(*child));
        } else {
            StoreItem* item = insertChildItem(frame.item, *child);
            // The new frame is on top, so the child's whole subtree is applied before the parent's
            // next child. frame must not be used after this.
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
    // The text may hold several top-level elements, and they are applied in order. Nodes that are
    // not elements are skipped.
    for (const auto& node : document->root().children()) {
        const vork::DomElement* element = node->asElement();
        if (!element)
            continue;
        // "calbrin" is also the root name that writeStoreItemXml gives an item of type 0.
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

namespace {

vork::String decimal(std::uint64_t value)
{
    return vork::String(std::to_string(value).c_str());
}

/// The shortest text that reads back to the same double.
vork::String shortestDouble(double value)
{
    char buffer[64];
    // to_chars writes no terminating zero, so the text is taken from the range up to result.ptr.
    // The shortest form of a double has at most 24 characters, well within the buffer; 0.1 gives
    // "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return vork::String(std::string(buffer, result.ptr).c_str());
}

template <class T> bool readFixed(StoreItem* item, std::uint16_t vid, T& out)
{
    // The stored size is compared first, so a value of another size is never read into out.
    if (CBX_getValueSize(item, vid) != sizeof(T))
        return false;
    return CBX_getValue(item, vid, &out, sizeof(T)) == sizeof(T);
}

template <class T> vork::String fixedText(StoreItem* item, std::uint16_t vid)
{
    T value {};
    if (!readFixed(item, vid, value))
        return L"0";
    // Integers are widened to 64 bits first, which makes a one-byte value print as a number and
    // not as a character.
    if constexpr (std::is_same_v<T, double>)
        return shortestDouble(value);
    else
        return decimal(static_cast<std::uint64_t>(value));
}

vork::String valueText(StoreItem* item, std::uint16_t vid)
{
    switch (CBX_vidType(vid)) {
    case 1: {
        std::uint8_t v = 0;
        // Any nonzero byte is written as "1", so a stored 5 reads back as 1.
        return readFixed(item, vid, v) && v != 0 ? L"1" : L"0";
    }
    case 2: return fixedText<std::uint8_t>(item, vid);
    case 3: return fixedText<std::uint16_t>(item, vid);
    case 4:
    case 10: return fixedText<std::uint32_t>(item, vid);
    case 5:
        // The counterpart of the split in setValueFromText.
        if (vid >= 13500)
            return fixedText<std::uint64_t>(item, vid);
        return fixedText<double>(item, vid);
    case 6: return fixedText<double>(item, vid);
    case 7:
    case 8:
    case 11: {
        vork::String text;
        CalbrinItemRef::getText(item, vid, text);
        return text;
    }
    default: return vork::String();
    }
}

void writeValue(StoreItem* item, std::uint16_t vid, vork::DomElement& element)
{
    // Everything but the data block fits into an attribute, which the indentation of the output
    // cannot alter.
    if (CBX_vidType(vid) != 9) {
        element.setAttribute(valueAttributeName(vid), valueText(item, vid));
        return;
    }
    auto* data = element.addChildElement(L"v:data");
    std::vector<std::uint8_t> bytes(CBX_getValueSize(item, vid));
    // The vector is cut to the count that was actually read, so no unfilled bytes get encoded.
    if (!bytes.empty())
        bytes.resize(CBX_getValue(item, vid, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    // Always a CDATA section, so that an empty block reads back as empty.
    data->appendChild(new vork::DomCDATA(vork::base64EncodeString(bytes.data(), bytes.size())));
}

/// Values, then children, depth first (without recursion: stored trees may nest deeply).
void writeTree(StoreItem* top, vork::DomElement& topElement)
{
    struct Pending
    {
        StoreItem* item;
        vork::DomElement* element;
    };
    std::vector<Pending> stack { { top, &topElement } };
    // One buffer serves the value ids and then the type ids of each item. The values must be
    // written before it is refilled.
    std::vector<std::uint16_t> ids;
    while (!stack.empty()) {
        // A copy, because pop_back destroys the entry and the pushes below may move the stack.
        const Pending at = stack.back();
        stack.pop_back();
        // The first call, without a buffer, asks for the number of ids; the second fills the
        // buffer. The type list below works the same way.
        ids.assign(CBX_getValueList(at.item, nullptr, 0), 0);
        if (!ids.empty())
            CBX_getValueList(at.item, ids.data(), static_cast<std::uint32_t>(ids.size()));
        for (std::uint16_t vid : ids)
            writeValue(at.item, vid, *at.element);
        ids.assign(CBX_getTypeList(at.item, nullptr, 0), 0);
        if (!ids.empty())
            CBX_getTypeList(at.item, ids.data(), static_cast<std::uint32_t>(ids.size()));
        std::vector<Pending> children;
        for (std::uint16_t tid : ids) {
            const std::uint32_t count = CBX_getItemCount(at.item, tid);
            for (std::uint32_t i = 0; i < count; ++i) {
                StoreItem* child = CBX_getItem(at.item, tid, i);
                // The element is attached to its parent right away, which fixes the order of
                // siblings before any of them is filled.
                if (child)
                    children.push_back({ child, at.element->addChildElement(typeElementName(tid)) });
            }
        }
        // Elements exist already in order; the stack only decides when their content is filled.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

} // namespace

void writeStoreItemXml(StoreItem* item, std::ostream& output)
{
    vork::RCPtr<vork::Dom> document(new vork::Dom);
    const std::uint32_t tid = CBX_getTid(item, nullptr);
    auto* root = new vork::DomElement(tid == 0 ? vork::String(L"calbrin") : typeElementName(static_cast<std::uint16_t>(tid)));
    document->root().appendChild(root);
    writeTree(item, *root);
    vork::XmlSerializer writer;
    // Indenting puts line breaks around the CDATA section, which readDataElement skips as blank
    // text.
    writer.setPrettyPrint(true);
    writer.setIndentStep(2);
    writer.setWriteDeclaration(true);
    writer.write(*document, output);
}

vork::String storeItemToXml(StoreItem* item)
{
    std::ostringstream bytes;
    writeStoreItemXml(item, bytes);
    const std::string text = bytes.str();
    // The length is passed along, so the text does not depend on a terminating zero.
    return vork::String::fromUtf8(text.data(), text.size());
}
