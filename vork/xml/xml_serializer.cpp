// The XML reader (declaration sniff, decoding, the scanner feeding a DomBuilder) and writer.
#include "vork/xml/xml_serializer.h"

#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage/codepage.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/stream/archive.h"
#include "vork/xml/internal/entity_codec.h"
#include "vork/xml/internal/xml_scanner.h"

namespace vork {
namespace {

// Reading goes from bytes to a tree: read takes the declaration, lets it choose the code page,
// decodes the rest and hands it to parse, where the scanner reports pieces through BuilderSink to
// DomBuilder, whose cursor marks the place of the next node. Writing goes the other way: Writer
// walks the nodes recursively and sends pieces to an Output, which appends them to a string or
// encodes them as bytes. The settings live in XmlSerializer and are shared by both directions, so
// an encoding found by read also applies to later writes.
std::wstring_view view(const String& s)
{
    return {s.wc_str(), s.length()};
}

// The length is passed along because a view into the scanned text has no terminating zero.
String fromView(std::wstring_view v)
{
    return String(v.data(), v.size());
}

bool equalsNoCase(std::wstring_view a, std::wstring_view b)
{
    // Comparing lengths first keeps the index valid for both views in the loop.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

// Feeds the scanner's pieces to a DomBuilder.
class BuilderSink final : public xmlscan::Sink
{
public:
    // Pseudo-attributes are not overridden here, so a declaration or processing instruction leaves
    // no trace in the tree. The builder is held by reference and must outlive the sink.
    explicit BuilderSink(DomBuilder& builder) : builder_(builder) {}
    void startElement(std::wstring_view name) override { builder_.startElement(fromView(name)); }
    void endElement() override { builder_.endElement(); }
    void attributeName(std::wstring_view name) override { builder_.attributeName(fromView(name)); }
    void attributeValue(std::wstring_view value) override { builder_.attributeValue(fromView(value)); }
    void text(std::wstring_view text) override { builder_.text(fromView(text)); }
    void cdata(std::wstring_view text) override { builder_.cdata(fromView(text)); }
    void comment(std::wstring_view text) override { builder_.comment(fromView(text)); }

private:
    DomBuilder& builder_;
};

// What an XML declaration says; only its pseudo-attributes matter.
class DeclarationSink final : public xmlscan::Sink
{
public:
    // Starting with the caller's code page means that a missing or unknown encoding leaves it as
    // it was.
    explicit DeclarationSink(int codePage) : codePage(codePage) {}
    void startElement(std::wstring_view) override {}
    void endElement() override {}
    void attributeName(std::wstring_view) override {}
    void attributeValue(std::wstring_view) override {}
    void text(std::wstring_view) override {}
    void cdata(std::wstring_view) override {}
    void comment(std::wstring_view) override {}
    // The name is kept until its value arrives in the next call, which decides by it what the
    // value means.
    void pseudoAttributeName(std::wstring_view name) override { name_.assign(name); }
    void pseudoAttributeValue(std::wstring_view value) override
    {
        if (equalsNoCase(name_, L"version")) {
            version.clear();
            for (wchar_t c : value)
                version += static_cast<char>(c);
        } else if (equalsNoCase(name_, L"encoding")) {
            // Two names are recognised, in any case: "utf-8" gives 65001 and "iso-8859-1" gives
            // 28591. With "ebcdic" neither branch runs and codePage keeps its value.
            if (equalsNoCase(value, L"UTF-8"))
                codePage = CodePageUtf8;
            else if (equalsNoCase(value, L"ISO-8859-1"))
                codePage = CodePageLatin1;
        } else if (equalsNoCase(name_, L"standalone")) {
            standalone = equalsNoCase(value, L"yes");
        }
    }

    std::string version;
    int codePage;
    bool standalone = true;

private:
    std::wstring name_;
};

// Reads an XML declaration at the stream's position; without one the stream is left where it was.
bool sniffDeclaration(std::istream& input, std::string& declaration)
{
    // Going back to this position needs a seekable stream.
    const std::istream::pos_type start = input.tellg();
    declaration.clear();
    for (;;) {
        const int c = input.get();
        if (c == std::char_traits<char>::eof()) {
            // Reading past the end sets failbit, and seekg does nothing while that is set, so the
            // state has to be cleared first. Inputs shorter than five bytes, such as "<a/>", come
            // through here and not through the prefix test.
            input.clear();
            input.seekg(start);
            return false;
        }
        declaration += static_cast<char>(c);
        // The test runs once, at the fifth byte, so input without a declaration is given up early
        // instead of being searched for "?>".
        if (declaration.size() == 5 && declaration != "<?xml") {
            input.seekg(start);
            return false;
        }
        // Without the size condition "<?>" would pass as a complete declaration after three bytes,
        // before the prefix had been compared.
        if (declaration.size() >= 6 && c == '>' && declaration[declaration.size() - 2] == '?')
            return true;
    }
}

// Output of the writer: markup pieces and content (names and values, text, CDATA).
class Output
{
public:
    virtual ~Output() = default;
    // The two calls differ for byte output: markup is written as UTF-8, while content follows the
    // chosen code page.
    virtual void markup(std::wstring_view text) = 0;
    virtual void content(std::wstring_view text) = 0;
};

class StringOutput final : public Output
{
public:
    explicit StringOutput(String& out) : out_(out) {}
    void markup(std::wstring_view text) override { out_.append(text.data(), text.size()); }
    void content(std::wstring_view text) override { out_.append(text.data(), text.size()); }

private:
    String& out_;
};

class ByteOutput final : public Output
{
public:
    ByteOutput(std::ostream& out, int codePage) : out_(out), codePage_(codePage) {}
    void markup(std::wstring_view text) override
    {
        // The code page is not consulted here. For ASCII markup the bytes are the same in UTF-8
        // and Latin-1.
        put(platform::codepage::fromWide(platform::codepage::utf8, text));
    }
    void content(std::wstring_view text) override
    {
        if (text.empty())
            return;
        switch (codePage_) {
        case CodePageUtf8: put(platform::codepage::fromWide(platform::codepage::utf8, text)); break;
        case CodePageLatin1: put(platform::codepage::fromWide(platform::codepage::latin1, text)); break;
        case CodePageUtf16LE: put(platform::codepage::fromWide(platform::codepage::utf16le, text)); break;
        default: {
            // the library's encoder names the code pages it refuses
            std::vector<std::uint8_t> bytes;
            encodeString(String(text.data(), text.size()), bytes, static_cast<unsigned>(codePage_));
            // One zero byte at the end is taken as the encoder's terminator and kept out of the
            // stream.
            if (!bytes.empty() && bytes.back() == 0)
                bytes.pop_back();
            out_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        }
    }

private:
    void put(const std::string& bytes) { out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); }
    std::ostream& out_;
    int codePage_;
};

class Writer
{
public:
    Writer(const XmlSerializer& settings, Output& out) : s_(settings), out_(out) {}

    // Both byte orders of a code page share one name. A code page without a case here gives an
    // empty encoding value.
    void declaration()
    {
        const wchar_t* name = L"";
        switch (s_.codePage()) {
        case CodePageUtf8: name = L"UTF-8"; break;
        case CodePageLatin1: name = L"ISO-8859-1"; break;
        case CodePageUtf16LE:
        case CodePageUtf16BE: name = L"UTF-16"; break;
        case CodePageUcs4LE:
        case CodePageUcs4BE: name = L"UCS-4"; break;
        default: break;
        }
        out_.markup(L"<?xml version=\"1.0\" encoding=\"");
        out_.markup(name);
        out_.markup(L"\" standalone=\"yes\" ?>");
        lineEnd();
    }

    void node(const DomNode& n)
    {
        // Elements are tested before composites because an element is a composite too; in the
        // other order its tags and attributes would be lost. A composite that is no element writes
        // just its children.
        if (const DomElement* element = n.asElement()) {
            elementNode(*element);
            lineEnd();
        } else if (const DomComposite* composite = n.asComposite()) {
            children(*composite);
        } else if (const DomText* text = n.asText()) {
            indentation();
            textContent(*text);
            lineEnd();
        } else if (const DomCDATA* cdata = n.asCDATA()) {
            cdataNode(*cdata);
            lineEnd();
        }
        // comments are not written
    }

    void children(const DomComposite& composite)
    {
        for (const auto& child : composite.children())
            node(*child);
    }

private:
    void lineEnd()
    {
        if (s_.prettyPrint())
            out_.markup(L"\n");
    }

    void indentation()
    {
        if (indent_ > 0)
            out_.markup(std::wstring(static_cast<std::size_t>(indent_), L' '));
    }

    void textContent(const DomText& text)
    {
        // Verbatim text still holds its references as they were read, so escaping it would encode
        // their ampersands a second time.
        if (text.verbatim() || !s_.convertEntities()) {
            out_.content(view(text.text()));
            return;
        }
        String escaped;
        s_.escapeString(text.text(), escaped, false);
        out_.content(view(escaped));
    }

    // A "]]>" in the content would end the section early, so it is split over two sections after
    // its brackets. For "1]]>2" the match is at 1: "1" is written, then "]]", the end of the
    // section, a new start and ">", and from becomes 4, which leaves "2". On reading,
    // DomBuilder::cdata joins the halves again.
    void cdataNode(const DomCDATA& cdata)
    {
        out_.markup(L"<![CDATA[");
        const std::wstring_view text = view(cdata.text());
        std::size_t from = 0;
        for (std::size_t at = text.find(L"]]>"); at != std::wstring_view::npos; at = text.find(L"]]>", from)) {
            out_.content(text.substr(from, at - from));
            out_.markup(L"]]]]><![CDATA[>");
            from = at + 3;
        }
        out_.content(text.substr(from));
        out_.markup(L"]]>");
    }

    void elementNode(const DomElement& element)
    {
        indentation();
        out_.markup(L"<");
        out_.markup(view(element.name()));
        for (const DomElement::Attribute& a : element.attributes()) {
            out_.markup(L" ");
            out_.content(view(a.first));
            out_.markup(L"=\"");
            String escaped;
            s_.escapeString(a.second, escaped, true);
            out_.content(view(escaped));
            out_.markup(L"\"");
        }
        // An element without children takes the short form, so "<r></r>" is written back as
        // "<r/>".
        if (!element.hasChildren()) {
            out_.markup(L"/>");
            return;
        }
        out_.markup(L">");
        // A single text child is written directly, without going through node, which would add
        // indentation and a line end that a reader would take as part of the text.
        const DomNode* only = element.childCount() == 1 ? element.firstChild() : nullptr;
        if (only && only->asText()) {
            textContent(*only->asText());
        } else {
            const bool pretty = s_.prettyPrint();
            if (pretty) {
                out_.markup(L"\n");
                // The step is added for the children and taken back before the end tag, which puts
                // that tag at the same depth as its start tag. With a step of 4, children of a
                // top-level element start at column 4.
                indent_ += s_.indentStep();
            }
            children(element);
            if (pretty) {
                indent_ -= s_.indentStep();
                indentation();
            }
        }
        out_.markup(L"</");
        out_.markup(view(element.name()));
        out_.markup(L">");
    }

    const XmlSerializer& s_;
    Output& out_;
    int indent_ = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------

void DomBuilder::startElement(const String& name)
{
    // The cursor stays on the new element, so the attributes, text and children that follow belong
    // to it until endElement leaves it.
    cursor_.insert(new DomElement(name));
}

void DomBuilder::attributeValue(const String& value)
{
    // A value needs an element at the cursor and the name from the attributeName call before it.
    // Without an element it is ignored.
    DomNode* at = cursor_.node();
    if (DomElement* element = at ? at->asElement() : nullptr)
        element->setAttribute(attributeName_, decoder_ ? decoder_(value) : value);
}

void DomBuilder::text(const String& text)
{
    if (decoder_)
        cursor_.insert(new DomText(decoder_(text)));
    else
        cursor_.insert(new DomText(text, true));
    // Text has no children, so the cursor goes straight back to the parent; otherwise the next
    // piece would be placed at the text node.
    cursor_.leave();
}

void DomBuilder::cdata(const String& text)
{
    DomNode* at = cursor_.node();
    DomComposite* composite = at ? at->asComposite() : nullptr;
    DomNode* last = composite ? composite->lastChild() : nullptr;
    // A section that directly follows another extends it, which undoes the writer's split at
    // "]]>". Content is added as it stands, since references have no meaning in CDATA.
    if (last && last->asCDATA()) {
        last->asCDATA()->text() += text;
        return;
    }
    cursor_.insert(new DomCDATA(text));
    cursor_.leave();
}

void DomBuilder::comment(const String& text)
{
    cursor_.insert(new DomComment(text));
    cursor_.leave();
}

void DomBuilder::endElement()
{
    cursor_.leave();
}

// ---------------------------------------------------------------------------------------------

XmlParseResult XmlSerializer::read(Dom& document, std::istream& input)
{
    // Clearing comes first, so an empty input or a failure does not leave old nodes behind.
    document.reset();
    std::string declaration;
    int declarationLines = 0;
    int declarationColumns = 0;
    if (sniffDeclaration(input, declaration)) {
        // bytes above 127 are taken as Latin-1
        std::wstring wide;
        wide.reserve(declaration.size());
        // Columns are counted as the scanner does it: a line feed starts a new line and a carriage
        // return counts for nothing. The two sums could not be added otherwise.
        for (char c : declaration) {
            wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
            if (c == '\n') {
                ++declarationLines;
                declarationColumns = 0;
            } else if (c != '\r') {
                ++declarationColumns;
            }
        }
        // The result of this scan is ignored, as only the pseudo-attributes reported on the way
        // matter. The code page is stored in the serializer and so stays in force after this call.
        DeclarationSink sink(codePage_);
        xmlscan::scan(wide, sink);
        codePage_ = sink.codePage;
    }
    String text;
    // The stream now stands after the "?>", or at its old position if there was no declaration, so
    // the declaration is not part of the text.
    decodeStreamText(input, text, codePage_);
    // parse rejects empty text, so a stream with nothing left to read is accepted here instead.
    if (text.empty())
        return {true, 0, 0};
    XmlParseResult result = parse(document, text);
    if (!result.ok && !declaration.empty()) {
        // positions count from the start of the file, declaration included
        if (result.line == 0)
            result.column += declarationColumns;
        result.line += declarationLines;
    }
    // The nodes built before the error stay in the document, with or without the exception.
    if (!result.ok && throwOnError_) {
        throw DomXmlException(FormatArgs(translate("Parse failed at line: %1, column: %2"))
                                  .argInt(result.line)
                                  .argInt(result.column)
                                  .str());
    }
    return result;
}

XmlParseResult XmlSerializer::parse(Dom& document, const String& text)
{
    document.reset();
    // An empty decoder is itself a setting: DomBuilder then keeps values raw and marks text nodes
    // as verbatim.
    DomBuilder::Decoder decoder;
    if (convertEntities_)
        decoder = [this](const String& raw) { return unescapeString(raw); };
    DomBuilder builder(std::move(decoder));
    // The cursor must point into the document before the scan starts, because the first piece is
    // inserted at its position.
    builder.cursor().reset(document);
    BuilderSink sink(builder);
    const xmlscan::Result r = xmlscan::scan(view(text), sink);
    return {r.ok, r.line, r.column};
}

void XmlSerializer::write(const Dom& document, std::ostream& output)
{
    if (writeDeclaration_) {
        // The declaration has its own UTF-8 output, apart from the one that follows codePage_, and
        // has to come first in the stream.
        ByteOutput utf8(output, CodePageUtf8);
        Writer(*this, utf8).declaration();
    }
    ByteOutput out(output, codePage_);
    // Starting at the root's children keeps the root itself out of the output.
    Writer(*this, out).children(document.root());
}

void XmlSerializer::write(const Dom& document, String& output)
{
    // Output is appended to what the string already holds. It stays wide text, so the code page
    // shows only in the name given by the declaration.
    StringOutput out(output);
    Writer writer(*this, out);
    if (writeDeclaration_)
        writer.declaration();
    writer.children(document.root());
}

void XmlSerializer::writeNode(const DomNode& node, String& output)
{
    StringOutput out(output);
    Writer(*this, out).node(node);
}

void XmlSerializer::writeChildren(const DomComposite& node, String& output)
{
    StringOutput out(output);
    Writer(*this, out).children(node);
}

void XmlSerializer::escapeString(const String& input, String& output, bool attribute) const
{
    // Unlike the write functions, this replaces the old content of output.
    output = String(xmlscan::escapeText(view(input), attribute, escapeQuotesInText_));
}

String XmlSerializer::unescapeString(const String& input) const
{
    return String(xmlscan::unescapeText(view(input)));
}

String escapeXmlText(const String& text)
{
    // One serializer with default settings serves all calls; being const, it cannot be changed by
    // any of them. The text is escaped as element text, so "a<b" becomes "a&amp;lt;b".
    static const XmlSerializer serializer;
    String out;
    serializer.escapeString(text, out, false);
    return out;
}

void parseXmlText(Dom& document, XmlParseResult& result, const String& text)
{
    XmlSerializer reader;
    reader.setThrowOnError(false);
    // The whole result is replaced, so the caller need not prepare it. After a failure the
    // document holds what was read up to the error.
    result = reader.parse(document, text);
}

} // namespace vork
