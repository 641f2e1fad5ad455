// Character-driven XML tokenizer behind the document reader; works on wide text, needs no toolkit.
#pragma once

#include <cstddef>
#include <string_view>

namespace vork::xmlscan {

/// Receives the pieces the scanner recognises, in document order. Views point into the scanned
/// text and are valid only during the call.
class Sink
{
public:
    virtual ~Sink() = default;
    virtual void startElement(std::wstring_view name) = 0;
    virtual void endElement() = 0;
    virtual void attributeName(std::wstring_view name) = 0;
    virtual void attributeValue(std::wstring_view value) = 0;
    virtual void text(std::wstring_view text) = 0;
    virtual void cdata(std::wstring_view text) = 0;
    virtual void comment(std::wstring_view text) = 0;
    /// Pseudo-attributes of processing instructions (the XML declaration).
    virtual void pseudoAttributeName(std::wstring_view) {}
    virtual void pseudoAttributeValue(std::wstring_view) {}
};

/// Line and column count from 0; the column counts UTF-16 code units since the last line feed,
/// carriage returns not counted.
struct Result
{
    bool ok = false;
    int line = 0;
    int column = 0;
};

/// Elements may nest this deep; a deeper start tag is rejected.
constexpr std::size_t maxDepth = 1000;

/// Scans the whole text. On failure the result holds the position of the rejected character, or
/// the position after the last one when the text ends with elements or a tag still open. Empty
/// text fails at line 0, column 0.
Result scan(std::wstring_view text, Sink& sink);

bool isWhitespace(wchar_t c);
bool isNameStartChar(wchar_t c);
bool isNameChar(wchar_t c);

} // namespace vork::xmlscan
