// vork::XmlSerializer, the library's only XML reader and writer: text to vork::Dom and back, with
// its own two-layer entity scheme (XML escapes plus extra entities for tab, line breaks and runs of
// spaces, then general character references).
#pragma once

#include <functional>
#include <istream>
#include <ostream>

#include "vork/base/string.h"
#include "vork/xml/dom.h"

namespace vork {

/// Outcome of a parse; line and column count from 0 (the column in UTF-16 code units).
struct XmlParseResult
{
    bool ok = false;
    int line = 0;
    int column = 0;
};

/// Builds a tree at a cursor from the reader's pieces; text and attribute values pass through the
/// decoder when there is one, else text is stored undecoded and marked verbatim.
class DomBuilder
{
public:
    using Decoder = std::function<String(const String&)>;

    explicit DomBuilder(Decoder decoder = {}) : decoder_(std::move(decoder)) {}

    DomCursor& cursor() { return cursor_; }
    void startElement(const String& name);
    void attributeName(const String& name) { attributeName_ = name; }
    void attributeValue(const String& value);
    void text(const String& text);
    /// Appended to a CDATA node that is the current node's last child, else a new node.
    void cdata(const String& text);
    void comment(const String& text);
    void endElement();

private:
    Decoder decoder_;
    String attributeName_;
    DomCursor cursor_;
};

class XmlSerializer
{
public:
    XmlSerializer() = default;

    int codePage() const { return codePage_; }
    void setCodePage(int codePage) { codePage_ = codePage; }
    bool throwOnError() const { return throwOnError_; }
    void setThrowOnError(bool on) { throwOnError_ = on; }
    bool prettyPrint() const { return prettyPrint_; }
    void setPrettyPrint(bool on) { prettyPrint_ = on; }
    bool writeDeclaration() const { return writeDeclaration_; }
    void setWriteDeclaration(bool on) { writeDeclaration_ = on; }
    bool escapeQuotesInText() const { return escapeQuotesInText_; }
    void setEscapeQuotesInText(bool on) { escapeQuotesInText_ = on; }
    bool convertEntities() const { return convertEntities_; }
    void setConvertEntities(bool on) { convertEntities_ = on; }
    int indentStep() const { return indentStep_; }
    void setIndentStep(int step) { indentStep_ = step; }

    /// Resets the document, takes the code page from an XML declaration, decodes the rest of the
    /// stream and parses it. Positions of errors count from the start of the stream, the declaration
    /// included. Throws vork::DomXmlException "Parse failed at line: %1, column: %2" when
    /// throwOnError is set, the decoder's vork::ArchiveException for an unknown code page. An empty
    /// stream gives an empty document and ok. The nodes read before a failure stay in the document.
    XmlParseResult read(Dom& document, std::istream& input);
    /// Resets the document and parses text; never throws. Empty text is not ok (line 0, column 0).
    XmlParseResult parse(Dom& document, const String& text);

    /// The declaration (when set) and the root's children as bytes: markup in UTF-8, names and values
    /// of attributes, text and CDATA in codePage. Throws vork::Exception for a code page it cannot
    /// encode.
    void write(const Dom& document, std::ostream& output);
    /// The same into a String, unconverted.
    void write(const Dom& document, String& output);
    /// One node with its subtree, without declaration.
    void writeNode(const DomNode& node, String& output);
    /// The children of a composite, without declaration.
    void writeChildren(const DomComposite& node, String& output);

    /// The writer's escaping of text or (attribute == true) attribute values.
    void escapeString(const String& input, String& output, bool attribute) const;
    /// The reader's decoding of text and attribute values.
    String unescapeString(const String& input) const;

private:
    int codePage_ = 65001;
    bool throwOnError_ = true;
    bool prettyPrint_ = false;
    bool writeDeclaration_ = true;
    bool escapeQuotesInText_ = true;
    bool convertEntities_ = true;
    int indentStep_ = 4;
};

/// Text escaped as the default writer escapes element text.
String escapeXmlText(const String& text);

/// Parses text into the document with the default reader settings; result says whether it parsed
/// and where the first error was found. Never throws.
void parseXmlText(Dom& document, XmlParseResult& result, const String& text);

} // namespace vork
