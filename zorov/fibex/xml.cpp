// Parsing FIBEX files with libxml2 and the typed XPath reads of the import.
#include "zorov/fibex/internal/xml.h"

#include "platform/codepage/codepage.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <locale.h>

namespace Fibex {

// Written as ready-made xmlns attributes, which registerNamespaces cuts into prefix and URI pairs,
// so each entry must keep the form xmlns:prefix="uri" with double quotes. XPath matches by URI, so
// a file may use other prefixes than these; ho and asam share one URI and select the same
// elements.
const char* const kSelectionNamespaces = " xmlns:all=\"http://www.asam.net/xml/fbx/all\""
                                         " xmlns:fx=\"http://www.asam.net/xml/fbx\""
                                         " xmlns:ho=\"http://www.asam.net/xml\""
                                         " xmlns:flexray=\"http://www.asam.net/xml/fbx/flexray\""
                                         " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                                         " xmlns:asam=\"http://www.asam.net/xml\"";

namespace {

// Serves both the parser and the XPath contexts, so that libxml2 does not print its messages to
// stderr. Callers learn of a failure from a null result instead.
void ignoreError(void*, xmlErrorPtr) { }

struct ParseState
{
    bool declaresEntity = false;
};

// libxml2 passes the parser context itself to the handlers, and _private leads from there to the
// ParseState on parse's stack. The flag is needed besides the stop, because parse uses it to drop
// a document that libxml2 may still return.
void markEntity(void* context)
{
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    static_cast<ParseState*>(parser->_private)->declaresEntity = true;
    xmlStopParser(parser);
}

// Stands in for libxml2's own handler, so the entity is not stored. The declaration alone refuses
// the file, whether or not the entity is used.
void refuseEntity(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    markEntity(context);
}

void refuseUnparsedEntity(void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*)
{
    markEntity(context);
}

// Registers the prefixes of the selection namespaces line.
void registerNamespaces(xmlXPathContextPtr context)
{
    std::string_view rest(kSelectionNamespaces);
    const std::string_view marker = "xmlns:";
    for (std::size_t at = rest.find(marker); at != std::string_view::npos; at = rest.find(marker)) {
        // After this cut, rest starts at the prefix. For the fx entry, equals is 2 and the URI
        // starts at 4, behind the equals sign and the opening quote.
        rest.remove_prefix(at + marker.size());
        std::size_t equals = rest.find("=\"");
        std::size_t close = rest.find('"', equals + 2);
        std::string prefix(rest.substr(0, equals));
        std::string uri(rest.substr(equals + 2, close - equals - 2));
        xmlXPathRegisterNs(context, BAD_CAST prefix.c_str(), BAD_CAST uri.c_str());
        rest.remove_prefix(close + 1);
    }
}

// The context is made at the first selection and kept in the document's _private field, so the
// namespaces are registered once per document. Callers must not free it; XmlDocument::reset does.
// Selections on one document share and change it, so two threads must not run them at the same
// time.
xmlXPathContextPtr contextOf(xmlDocPtr doc)
{
    if (!doc->_private) {
        xmlXPathContextPtr context = xmlXPathNewContext(doc);
        if (!context)
            throw XmlError("Out of memory while preparing an XPath selection.");
        context->error = ignoreError;
        registerNamespaces(context);
        doc->_private = context;
    }
    return static_cast<xmlXPathContextPtr>(doc->_private);
}

// Numbers are read with a decimal point whatever locale the process has set; under a comma locale
// plain strtod would read "1.5" as 1.
locale_t cLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

// ---- documents ----

XmlDocument::~XmlDocument()
{
    reset();
}

XmlNode* XmlDocument::root() const
{
    return mDoc ? xmlDocGetRootElement(mDoc) : nullptr;
}

void XmlDocument::reset(XmlDoc* doc)
{
    // The XPath context has to go first, since the pointer to it is kept in the document; it is
    // null, which libxml2 accepts, when nothing was selected. Node pointers taken from the old
    // document are invalid afterwards.
    if (mDoc) {
        xmlXPathFreeContext(static_cast<xmlXPathContextPtr>(mDoc->_private));
        mDoc->_private = nullptr;
        xmlFreeDoc(mDoc);
    }
    mDoc = doc;
}

namespace {

// Hands the input to libxml2 in its own small reads, so that its size limits apply as they do to files.
using ReadChunk = int (*)(void* source, char* buffer, int size);

// The source is a view or stream that the caller owns, so there is nothing for libxml2 to close.
int noClose(void*)
{
    return 0;
}

// The view itself serves as the read position. With 10 bytes left and a size of 4, the calls
// return 4, 4, 2 and then 0, which libxml2 takes as the end of input.
int readView(void* source, char* buffer, int size)
{
    auto* rest = static_cast<std::string_view*>(source);
    std::size_t count = std::min(rest->size(), static_cast<std::size_t>(size));
    std::memcpy(buffer, rest->data(), count);
    rest->remove_prefix(count);
    return static_cast<int>(count);
}

int readStream(void* source, char* buffer, int size)
{
    auto* file = static_cast<std::ifstream*>(source);
    file->read(buffer, size);
    // The short read at the end of the file sets eofbit and failbit but not badbit, so its bytes
    // are still delivered through gcount.
    if (file->bad())
        return -1;
    return static_cast<int>(file->gcount());
}

// Returns a document the caller must free, or null for text that is not well formed or declares an
// entity.
XmlDoc* parse(ReadChunk read, void* source)
{
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser)
        throw XmlError("Out of memory while parsing XML.");
    ParseState state;
    parser->_private = &state;
    parser->sax->entityDecl = refuseEntity;
    parser->sax->unparsedEntityDecl = refuseUnparsedEntity;
    parser->sax->serror = ignoreError;
    // No network, no external DTD, no entity substitution, libxml2's default size limits.
    xmlDocPtr doc = xmlCtxtReadIO(parser, read, noClose, source, nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // This does not free the document, which has to be released separately when it is refused.
    xmlFreeParserCtxt(parser);
    if (doc && state.declaresEntity) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    return doc;
}

} // namespace

XmlDoc* ParseFibexXml(std::string_view bytes)
{
    return parse(readView, &bytes);
}

FibexResult OpenFibexXmlDocument(const char* path, XmlDocument& document)
{
    if (!path)
        return kFibexFail;
    // Emptied before the file is opened, so a missing or malformed file leaves no old document
    // behind; a null path leaves it as it was.
    document.reset();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return kFibexFail;
    XmlDoc* doc = parse(readStream, &file);
    if (!doc)
        return kFibexFail;
    document.reset(doc);
    return kFibexOk;
}

// ---- selections ----

std::vector<XmlNode*> SelectNodes(XmlNode* node, const std::string& xpath)
{
    std::vector<XmlNode*> nodes;
    if (!node || !node->doc)
        return nodes;
    xmlXPathContextPtr context = contextOf(node->doc);
    // The context is shared, so its node must be set for every evaluation; relative paths such as
    // "./fx:SLOT-ID" start from it.
    context->node = node;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), context);
    if (!result)
        throw XmlError("The XPath expression \"" + xpath + "\" cannot be evaluated.");
    // Noted before the result is freed, so that the free comes ahead of the throw. An expression
    // that yields a number ends in the exception, while an empty node set gives an empty list.
    bool nodeSet = result->type == XPATH_NODESET;
    if (nodeSet && result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            XmlNode* found = result->nodesetval->nodeTab[i];
            // Namespace nodes in a node set belong to the result and are freed with it; the other
            // nodes belong to the document and stay valid.
            if (found && found->type != XML_NAMESPACE_DECL)
                nodes.push_back(found);
        }
    }
    xmlXPathFreeObject(result);
    if (!nodeSet)
        throw XmlError("The XPath expression \"" + xpath + "\" does not select nodes.");
    return nodes;
}

XmlNode* SelectNode(XmlNode* node, const std::string& xpath)
{
    std::vector<XmlNode*> nodes = SelectNodes(node, xpath);
    return nodes.empty() ? nullptr : nodes.front();
}

// libxml2 keeps text in UTF-8; the result is in the ANSI code page, reached by way of wide
// characters. For an element, the content is the joined text of its descendants.
std::string NodeText(const XmlNode* node)
{
    if (!node)
        return {};
    xmlChar* content = xmlNodeGetContent(node);
    if (!content)
        return {};
    std::string utf8(reinterpret_cast<const char*>(content));
    xmlFree(content);
    namespace cp = platform::codepage;
    return cp::fromWide(cp::ansi, cp::toWide(cp::utf8, utf8));
}

bool SelectText(XmlNode* node, const std::string& xpath, std::string& text)
{
    // Cleared first, so a miss leaves an empty text. A path ending in text() gives the first text
    // node only, and an empty element, having none, counts as not found.
    text.clear();
    XmlNode* found = SelectNode(node, xpath);
    if (!found)
        return false;
    text = NodeText(found);
    return true;
}

bool SelectBool(XmlNode* node, const std::string& xpath, unsigned char& value)
{
    std::string text;
    bool found = SelectText(node, xpath, text);
    // The match is exact: "True" or " 1" gives 0. The return value tells whether the node exists,
    // not whether it is true.
    value = text == "1" || text == "true" || text == "TRUE" ? 1 : 0;
    return found;
}

bool SelectInt(XmlNode* node, const std::string& xpath, std::int32_t& value)
{
    std::string text;
    bool found = SelectText(node, xpath, text);
    // Text without a leading number still counts as found and gives 0; "12 ms" gives 12.
    value = found ? static_cast<std::int32_t>(ParseLong(text.c_str())) : 0;
    return found;
}

bool SelectUnsigned(XmlNode* node, const std::string& xpath, std::uint32_t& value)
{
    std::string text;
    bool found = SelectText(node, xpath, text);
    // strtoul accepts a minus sign, so "-1" becomes 4294967295 here, which range checks such as
    // IsValidSlotId turn down.
    value = found ? static_cast<std::uint32_t>(ParseUnsignedLong(text.c_str())) : 0;
    return found;
}

bool SelectDouble(XmlNode* node, const std::string& xpath, double& value)
{
    std::string text;
    bool found = SelectText(node, xpath, text);
    value = found ? ParseDouble(text.c_str()) : 0.0;
    return found;
}

unsigned SelectTexts(XmlNode* node, const std::string& xpath, std::vector<std::string>& list)
{
    // Each node found adds one entry, even with an empty text, so the returned count is the number
    // of nodes.
    list.clear();
    for (XmlNode* found : SelectNodes(node, xpath))
        list.push_back(NodeText(found));
    return static_cast<unsigned>(list.size());
}

bool NodeExists(XmlNode* node, const char* xpath)
{
    return node && xpath && SelectNode(node, xpath) != nullptr;
}

// ---- name items and codes ----

bool ReadNameItem(XmlNode* node, const std::string& basePath, std::string& text, std::int32_t kind)
{
    // A null node leaves text as it was, while an unknown kind clears it.
    if (!node)
        return false;
    text.clear();
    std::string xpath;
    switch (kind) {
    case kFibexLongName:
        xpath = basePath + "/ho:LONG-NAME/text()";
        break;
    case kFibexShortName:
        xpath = basePath + "/ho:SHORT-NAME/text()";
        break;
    case kFibexIdentifier:
        // The ID is read from the node itself, so basePath plays no part here.
        xpath = "./@ID";
        break;
    case kFibexDescription:
        xpath = basePath + "/ho:DESC/text()";
        break;
    case kFibexBasePath:
        xpath = basePath;
        break;
    default:
        return false;
    }
    return SelectText(node, xpath, text);
}

bool ReadOwnNameItem(XmlNode* node, std::string& text, std::int32_t kind)
{
    return ReadNameItem(node, ".", text, kind);
}

std::int32_t SignalStatusFromText(std::string_view text)
{
    // The code is the position plus one, which leaves 0 for an unknown text: "VALID" at index 1
    // gives 2. Reordering the names would change the codes.
    static constexpr std::string_view names[] = { "NOT-AVAILABLE", "VALID", "INIT", "REPLACEMENT", "ERROR" };
    for (std::int32_t i = 0; i < 5; ++i) {
        if (text == names[i])
            return i + 1;
    }
    return 0;
}

std::int32_t FrameTypeCodeFromText(std::string_view text)
{
    // Here the code is the index itself, so "APPLICATION" is 0 and an unknown text needs -1. New
    // names belong at the end, with the loop bound raised to match.
    static constexpr std::string_view names[] = { "APPLICATION", "NM", "DIAG-STATE", "DIAG-REQUEST",
        "DIAG-RESPONSE", "TPL", "OTHER", "XCP_PRE_CONFIGURED", "XCP_RUNTIME_CONFIGURED", "SERVICE", "BAP" };
    for (std::int32_t i = 0; i < 11; ++i) {
        if (text == names[i])
            return i;
    }
    return -1;
}

std::int32_t FrameTypeCodeAt(XmlNode* node, const std::string& xpath)
{
    std::string text;
    return SelectText(node, xpath, text) ? FrameTypeCodeFromText(text) : -1;
}

// ---- absolutely scheduled timings ----

bool IsValidSlotId(std::uint32_t slot)
{
    return slot > 0 && slot < 2048;
}

bool IsValidBaseCycle(std::uint32_t base)
{
    return base < 64;
}

bool IsValidCycleRepetition(std::uint32_t repetition)
{
    // Leaves 1, 2, 4, 8, 16, 32 and 64; 48 fails because 64 % 48 is 16. The lower bound is tested
    // first and keeps a zero from reaching the division.
    return repetition >= 1 && repetition <= 64 && 64 % repetition == 0;
}

namespace {
// Selected from the frame; the paths below start at the timing it finds.
const std::string kTimingPath = "./fx:TIMINGS/fx:ABSOLUTELY-SCHEDULED-TIMING";
const std::string kSlotPath = "./fx:SLOT-ID/text()";
const std::string kBasePath = "./fx:BASE-CYCLE/text()";
const std::string kRepetitionPath = "./fx:CYCLE-REPETITION/text()";
const std::string kCounterPath = "./fx:CYCLE-COUNTER/text()";
const std::string kPduPositionPath = "./fx:MANUFACTURER-EXTENSION/fx:PDU-POSITION/text()";
const std::string kUpdateBitPath = "./fx:MANUFACTURER-EXTENSION/fx:UPDATE-BIT-POSITION/text()";
} // namespace

bool ReadFirstScheduledTiming(
    XmlNode* frame, std::uint32_t& slot, std::uint32_t& baseCycle, std::uint32_t& repetition)
{
    slot = baseCycle = repetition = 0;
    XmlNode* timing = SelectNode(frame, kTimingPath);
    if (!timing)
        return false;
    // The values are not range-checked, and reading stops at the first missing one: slot 5 without
    // a base cycle returns false with slot 5 and the other two 0.
    return SelectUnsigned(timing, kSlotPath, slot) && SelectUnsigned(timing, kBasePath, baseCycle)
        && SelectUnsigned(timing, kRepetitionPath, repetition);
}

bool ReadScheduledTiming(XmlNode* timing, std::uint32_t& slot, std::uint32_t& baseCycle,
    std::uint32_t& repetition, std::uint32_t& pduPosition)
{
    // slot is not reset: without a SLOT-ID the caller's value stays and the read goes on.
    baseCycle = repetition = pduPosition = 0;
    if (!timing)
        return false;
    std::uint32_t number = 0;
    if (SelectUnsigned(timing, kSlotPath, number)) {
        if (!IsValidSlotId(number))
            return false;
        slot = number;
    }
    bool baseFound = SelectUnsigned(timing, kBasePath, number);
    // SelectUnsigned sets number to 0 for a missing field, so missing and out-of-range values
    // share the defaults: a base cycle of 70 becomes 0, a repetition of 5 becomes 64.
    baseCycle = IsValidBaseCycle(number) ? number : 0;
    bool repetitionFound = SelectUnsigned(timing, kRepetitionPath, number);
    repetition = IsValidCycleRepetition(number) ? number : 64;
    SelectUnsigned(timing, kPduPositionPath, pduPosition);
    std::uint32_t counter = 0;
    if (!SelectUnsigned(timing, kCounterPath, counter))
        return true;
    // A cycle counter takes the place of base cycle and repetition, so it is refused next to both;
    // next to just one, the counter wins. On refusal the outputs keep the values read above.
    if ((baseFound && repetitionFound) || !IsValidBaseCycle(counter))
        return false;
    // A counter of 5 stands for cycle 5 of the 64, expressed as base cycle 5 with repetition 64.
    baseCycle = counter;
    repetition = 64;
    return true;
}

bool ReadScheduledTimingOf(XmlNode* frame, std::uint32_t& slot, std::uint32_t& baseCycle,
    std::uint32_t& repetition, std::uint32_t& pduPosition)
{
    XmlNode* timing = SelectNode(frame, kTimingPath);
    if (!timing) {
        baseCycle = repetition = pduPosition = 0;
        return false;
    }
    return ReadScheduledTiming(timing, slot, baseCycle, repetition, pduPosition);
}

bool ReadScheduledTimingWithUpdateBit(XmlNode* timing, std::uint32_t& slot, std::uint32_t& baseCycle,
    std::uint32_t& repetition, std::uint32_t& pduPosition, std::int32_t& updateBitPosition)
{
    // Read apart from the timing, so it is set even when the timing is refused, and is -1 for a
    // null node.
    updateBitPosition = ReadUpdateBitPosition(timing);
    return ReadScheduledTiming(timing, slot, baseCycle, repetition, pduPosition);
}

bool ReadScheduledTimingRaw(XmlNode* node, std::int32_t& slot, std::int32_t& baseCycle,
    std::int32_t& repetition, std::uint32_t& pduPosition)
{
    // Neither checks nor defaults apply: a missing field gives 0, slot included. The result tells
    // only whether the PDU position is present.
    SelectInt(node, kSlotPath, slot);
    SelectInt(node, kBasePath, baseCycle);
    SelectInt(node, kRepetitionPath, repetition);
    return SelectUnsigned(node, kPduPositionPath, pduPosition);
}

std::int32_t ReadUpdateBitPosition(XmlNode* node)
{
    std::int32_t position = 0;
    // Absence is -1 because 0 can be read as a position.
    return SelectInt(node, kUpdateBitPath, position) ? position : -1;
}

bool ReadChannelLetter(XmlNode* node, std::int32_t& channel)
{
    std::string text;
    if (!SelectText(node, "./flexray:FLEXRAY-CHANNEL-NAME/text()", text))
        return false;
    if (text == "A") {
        channel = 1;
        return true;
    }
    if (text == "B") {
        channel = 2;
        return true;
    }
    return false;
}

// ---- text helpers ----

std::string XPathLiteral(std::string_view text)
{
    // XPath 1.0 string literals have no escapes, so the text is wrapped in whichever quote it does
    // not contain.
    if (text.find('\'') == std::string_view::npos)
        return "'" + std::string(text) + "'";
    if (text.find('"') == std::string_view::npos)
        return "\"" + std::string(text) + "\"";
    // Both quotes: join single-quoted pieces with "'" between them.
    std::string literal = "concat(";
    std::size_t start = 0;
    for (std::size_t quote = text.find('\''); quote != std::string_view::npos;
         quote = text.find('\'', start)) {
        // Each single quote ends a piece and is added as its own double-quoted argument: a'b"c
        // becomes concat('a', "'", 'b"c').
        literal += "'" + std::string(text.substr(start, quote - start)) + "', \"'\", ";
        start = quote + 1;
    }
    // The rest is added even when empty, which closes the argument list after the last comma.
    literal += "'" + std::string(text.substr(start)) + "')";
    return literal;
}

// Skips leading white space, stops at the first character that does not fit, gives 0 without
// digits and clamps to the range of long. text must not be null.
long ParseLong(const char* text)
{
    return strtol_l(text, nullptr, 10, cLocale());
}

unsigned long ParseUnsignedLong(const char* text)
{
    return strtoul_l(text, nullptr, 10, cLocale());
}

double ParseDouble(const char* text)
{
    return strtod_l(text, nullptr, cLocale());
}

bool ParseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    double number = strtod_l(text.c_str(), &end, cLocale());
    // Nothing was consumed, so there is no number and value stays untouched. Trailing text is
    // accepted: "2.5 V" gives 2.5.
    if (end == text.c_str())
        return false;
    value = number;
    return true;
}

} // namespace Fibex
