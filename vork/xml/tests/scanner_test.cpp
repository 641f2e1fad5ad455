// The XML state machine: what it accepts, what it rejects and where, and the pieces it reports.
#include "vork/xml/internal/xml_scanner.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vork::xmlscan::Result;

// Records every piece as one line: "<a", ">", "@x", "=v", "t:..", "c:..", "!:..", "?n", "?=v".
class Recorder : public vork::xmlscan::Sink
{
public:
    void startElement(std::wstring_view name) override { add(L"<", name); }
    void endElement() override { add(L">", {}); }
    void attributeName(std::wstring_view name) override { add(L"@", name); }
    void attributeValue(std::wstring_view value) override { add(L"=", value); }
    void text(std::wstring_view text) override { add(L"t:", text); }
    void cdata(std::wstring_view text) override { add(L"c:", text); }
    void comment(std::wstring_view text) override { add(L"!:", text); }
    void pseudoAttributeName(std::wstring_view name) override { add(L"?", name); }
    void pseudoAttributeValue(std::wstring_view value) override { add(L"?=", value); }

    // One space goes between events, so spaces inside a piece show up next to it: a comment " c "
    // followed by text "two" reads "!: c  t:two". An empty piece leaves just its kind, as in "c:".
    std::wstring joined() const
    {
        std::wstring all;
        for (const auto& e : events)
            all += (all.empty() ? L"" : L" ") + e;
        return all;
    }
    std::vector<std::wstring> events;

private:
    // The text is copied into an owned string, so the recorded events do not depend on the
    // lifetime of the scanner's views.
    void add(const wchar_t* kind, std::wstring_view text) { events.push_back(kind + std::wstring(text)); }
};

struct Accepted
{
    const char* name;
    const wchar_t* text;
    const wchar_t* events;
};

TEST(XmlScanner, AcceptedDocuments)
{
    // A CDATA section ends at the first "]]>". In "a]]]>b]>]]>" the content is therefore "a]", and
    // the remaining "b]>]]>" is ordinary text, where these characters are allowed.
    const Accepted cases[] = {
        {"four bytes", L"<a/>", L"<a >"},
        {"attributes both quotes", L"<a x=\"1\" y='2' z = \"\"/>", L"<a @x =1 @y =2 @z = >"},
        {"text, comment, cdata, text", L"<r>one<!-- c -->two<![CDATA[x]]>three</r>",
            L"<r t:one !: c  t:two c:x t:three >"},
        {"whitespace-only text is dropped", L"<r>\n  <b/>\n</r>", L"<r <b > >"},
        {"declaration and doctype skipped", L"<?xml version=\"1.0\"?><!DOCTYPE r><r/>",
            L"?version ?=1.0 <r >"},
        {"pi without pseudo-attributes", L"<?pi?><r/>", L"<r >"},
        {"empty comment", L"<r><!----></r>", L"<r !: >"},
        {"empty cdata", L"<r><![CDATA[]]></r>", L"<r c: >"},
        {"cdata with brackets", L"<r><![CDATA[a]]]>b]>]]></r>", L"<r c:a] t:b]>]]> >"},
        {"cdata ending in brackets", L"<r><![CDATA[x]]]]></r>", L"<r c:x]] >"},
        {"comment with single hyphens", L"<r><!-- a-b --></r>", L"<r !: a-b  >"},
        {"end tag with space", L"<r></r >", L"<r >"},
        {"two top-level elements", L"<a/><b/>", L"<a > <b >"},
        {"names with dots and digits", L"<a.b-c1 d.e=\"1\"/>", L"<a.b-c1 @d.e =1 >"},
        {"non-ascii name", L"<\u00E9l\u00E8ve/>", L"<\u00E9l\u00E8ve >"},
        {"open comment at the end is no error", L"<r/><!-- unfinished", L"<r >"},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each row keeps the events of one document out of the next
        // comparison.
        Recorder r;
        const Result result = vork::xmlscan::scan(c.text, r);
        EXPECT_TRUE(result.ok) << result.line << ":" << result.column;
        EXPECT_EQ(r.joined(), std::wstring(c.events));
    }
}

struct Rejected
{
    const char* name;
    const wchar_t* text;
    // Line and column count from zero, so 2, 2 is the third character of the third line. When the
    // text just ends, the position is the one after its last character: "<a><b></b>" has ten
    // characters and fails at column 10.
    int line;
    int column;
};

TEST(XmlScanner, RejectedDocumentsReportTheirPosition)
{
    // For a wrong end tag the position is the first character of its name, not the "<". In
    // "<a><b></a></b>" the tag starts at 6 and its name at 8. In the last row the character beyond
    // U+FFFF fills columns 3 and 4, which moves "!" from 5 or 6 to 7 whatever the width of
    // wchar_t.
    const Rejected cases[] = {
        {"empty text", L"", 0, 0},
        {"byte-order mark", L"\uFEFF<a/>", 0, 0},
        {"text before the root", L"x<a/>", 0, 0},
        {"unclosed element", L"<a><b></b>", 0, 10},
        {"third character of the third line", L"<a>\n\n<b!/></a>", 2, 2},
        {"carriage returns do not count", L"<a>\r\n\r\n<b!/></a>", 2, 2},
        // a carriage return on the error's own line would move the column if it counted
        {"carriage return before the error on its line", L"<a>\n\r<b!/></a>", 1, 2},
        {"carriage returns alone start no line", L"<a>\r\r<b!/></a>", 0, 5},
        {"carriage return inside a tag", L"<a\r><b!/></a>", 0, 5},
        {"lt in attribute value", L"<a x=\"<\"/>", 0, 6},
        {"unquoted attribute", L"<a x=1/>", 0, 5},
        {"bad cdata keyword", L"<a><![CDATX[x]]></a>", 0, 11},
        {"double hyphen in comment", L"<a><!-- a -- b --></a>", 0, 12},
        {"mismatched end tag", L"<a><b></a></b>", 0, 8},
        {"end tag without open element", L"<a/></a>", 0, 6},
        {"stops inside a start tag", L"<a/><b x=\"1\"", 0, 12},
        {"dangling lt", L"<a/><", 0, 5},
        {"space after lt", L"< a/>", 0, 1},
        {"character beyond U+FFFF counts twice", L"<a>\U0001F600<b!/></a>", 0, 7},
    };
    for (const Rejected& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        const Result result = vork::xmlscan::scan(c.text, r);
        // Pieces reported before the error are not compared here; the rows fix just the failure
        // and its position.
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.column, c.column);
    }
}

// Exactly maxDepth open elements must pass and one more must fail, so a limit that is off by one
// shows up on either side.
TEST(XmlScanner, NestingIsBounded)
{
    std::wstring deep;
    for (std::size_t i = 0; i < vork::xmlscan::maxDepth; ++i)
        deep += L"<a>";
    for (std::size_t i = 0; i < vork::xmlscan::maxDepth; ++i)
        deep += L"</a>";
    Recorder r;
    EXPECT_TRUE(vork::xmlscan::scan(deep, r).ok);

    const std::wstring tooDeep = L"<a>" + deep + L"</a>";
    Recorder r2;
    const Result result = vork::xmlscan::scan(tooDeep, r2);
    EXPECT_FALSE(result.ok);
    // The error lies on the name of the first tag that is too deep. Tag number k starts at column
    // 3 * (k - 1) and its name one further, which is 3 * k - 2. With a limit of 4, the fifth tag
    // would start at 12 and fail at 13.
    EXPECT_EQ(result.column, static_cast<int>(3 * (vork::xmlscan::maxDepth + 1) - 2));
}

TEST(XmlScanner, CharacterClasses)
{
    EXPECT_TRUE(vork::xmlscan::isNameStartChar(L':'));
    EXPECT_TRUE(vork::xmlscan::isNameStartChar(L'_'));
    EXPECT_FALSE(vork::xmlscan::isNameStartChar(L'-'));
    EXPECT_TRUE(vork::xmlscan::isNameChar(L'-'));
    EXPECT_FALSE(vork::xmlscan::isNameStartChar(L'1'));
    EXPECT_TRUE(vork::xmlscan::isNameChar(L'1'));
    EXPECT_TRUE(vork::xmlscan::isNameChar(static_cast<wchar_t>(0xB7)));
    // 0xD7 lies between accented letters but is the multiplication sign, so a plain range over
    // that block would wrongly admit it.
    EXPECT_FALSE(vork::xmlscan::isNameStartChar(static_cast<wchar_t>(0xD7)));
    EXPECT_FALSE(vork::xmlscan::isNameChar(static_cast<wchar_t>(0xD800)));
    // With a 16-bit wchar_t the cast yields 0xF600, with a wider one the value stays whole.
    // Neither may start a name.
    EXPECT_FALSE(vork::xmlscan::isNameStartChar(static_cast<wchar_t>(0x1F600)));
    EXPECT_FALSE(vork::xmlscan::isWhitespace(static_cast<wchar_t>(0xA0)));
}

} // namespace
