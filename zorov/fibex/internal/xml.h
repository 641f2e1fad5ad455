// XML access of the FIBEX import over libxml2: safe parsing, the FIBEX namespace prefixes and typed
// XPath reads below a context node. Texts come out in the ANSI code page.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace Fibex {

using XmlNode = _xmlNode;
using XmlDoc = _xmlDoc;

/// Result codes of the document opening.
using FibexResult = std::int32_t;
inline constexpr FibexResult kFibexOk = 0;
inline constexpr FibexResult kFibexFail = static_cast<FibexResult>(0x80004005u);

/// A failure of the XML layer itself (an expression it cannot evaluate, memory); carries its text.
class XmlError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The namespace declarations offered to every expression, as one line.
extern const char* const kSelectionNamespaces;

/// Owns one parsed document together with its XPath context.
class XmlDocument
{
public:
    XmlDocument() = default;
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    XmlDoc* get() const { return mDoc; }
    /// The document element, or null.
    XmlNode* root() const;
    void reset(XmlDoc* doc = nullptr);
    explicit operator bool() const { return mDoc != nullptr; }

private:
    XmlDoc* mDoc = nullptr;
};

/// Parses bytes with no network, no DTD loading and no entity substitution; a document that declares
/// entities is refused. Returns null when the bytes are not a well-formed document.
XmlDoc* ParseFibexXml(std::string_view bytes);

/// Loads a file into document. kFibexFail for a null path, a file that cannot be read or does not parse.
FibexResult OpenFibexXmlDocument(const char* path, XmlDocument& document);

/// Nodes that expression selects below node, in document order; none for a null node. Throws XmlError
/// when the expression cannot be evaluated.
std::vector<XmlNode*> SelectNodes(XmlNode* node, const std::string& xpath);
/// The first selected node, or null.
XmlNode* SelectNode(XmlNode* node, const std::string& xpath);
/// The text of a node (its concatenated descendant text) in the ANSI code page.
std::string NodeText(const XmlNode* node);

bool SelectText(XmlNode* node, const std::string& xpath, std::string& text);
bool SelectBool(XmlNode* node, const std::string& xpath, unsigned char& value);
bool SelectInt(XmlNode* node, const std::string& xpath, std::int32_t& value);
bool SelectUnsigned(XmlNode* node, const std::string& xpath, std::uint32_t& value);
bool SelectDouble(XmlNode* node, const std::string& xpath, double& value);
/// Clears list, then appends the text of every selected node. Returns the count.
unsigned SelectTexts(XmlNode* node, const std::string& xpath, std::vector<std::string>& list);
bool NodeExists(XmlNode* node, const char* xpath);

/// Kinds of name item of an element.
enum FibexNameItem : std::int32_t {
    kFibexLongName = 0,
    kFibexShortName = 1,
    kFibexIdentifier = 2,
    kFibexDescription = 3,
    kFibexBasePath = 4,
};
bool ReadNameItem(XmlNode* node, const std::string& basePath, std::string& text, std::int32_t kind);
bool ReadOwnNameItem(XmlNode* node, std::string& text, std::int32_t kind);

/// FibexSignalStatus: "NOT-AVAILABLE" 1, "VALID" 2, "INIT" 3, "REPLACEMENT" 4, "ERROR" 5, else 0.
std::int32_t SignalStatusFromText(std::string_view text);
/// FibexFrameTypeCode of a frame-type text; -1 for an unknown text.
std::int32_t FrameTypeCodeFromText(std::string_view text);
/// FibexFrameTypeCode of the text at xpath; -1 when missing or unknown.
std::int32_t FrameTypeCodeAt(XmlNode* node, const std::string& xpath);

/// Validity rules of absolutely scheduled timings.
bool IsValidSlotId(std::uint32_t slot);
bool IsValidBaseCycle(std::uint32_t base);
bool IsValidCycleRepetition(std::uint32_t repetition);

bool ReadFirstScheduledTiming(
    XmlNode* frame, std::uint32_t& slot, std::uint32_t& baseCycle, std::uint32_t& repetition);
bool ReadScheduledTiming(XmlNode* timing, std::uint32_t& slot, std::uint32_t& baseCycle,
    std::uint32_t& repetition, std::uint32_t& pduPosition);
bool ReadScheduledTimingOf(XmlNode* frame, std::uint32_t& slot, std::uint32_t& baseCycle,
    std::uint32_t& repetition, std::uint32_t& pduPosition);
bool ReadScheduledTimingWithUpdateBit(XmlNode* timing, std::uint32_t& slot, std::uint32_t& baseCycle,
    std::uint32_t& repetition, std::uint32_t& pduPosition, std::int32_t& updateBitPosition);
bool ReadScheduledTimingRaw(XmlNode* node, std::int32_t& slot, std::int32_t& baseCycle,
    std::int32_t& repetition, std::uint32_t& pduPosition);
/// The UPDATE-BIT-POSITION of the manufacturer extension, or -1.
std::int32_t ReadUpdateBitPosition(XmlNode* node);
/// Channel "A" gives 1, "B" 2; false (channel unchanged) for anything else.
bool ReadChannelLetter(XmlNode* node, std::int32_t& channel);

/// An XPath string literal for text, also when it holds both kinds of quote.
std::string XPathLiteral(std::string_view text);

/// The C-locale conversions of the readers.
long ParseLong(const char* text);
unsigned long ParseUnsignedLong(const char* text);
double ParseDouble(const char* text);
/// value := the number at the start of text; false (value unchanged) when text does not start with one.
bool ParseNumber(const std::string& text, double& value);

} // namespace Fibex
