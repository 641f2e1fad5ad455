// XML reader and writer: exact bytes written, what reads back unchanged, encodings, errors.
#include "vork/xml/xml_serializer.h"

#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "vork/base/exception.h"

namespace {

using namespace vork;

// Documents pass through XmlSerializer as bytes or strings, and the results are compared exactly.
// For writing, the expected bytes are spelled out, and this default declaration is put in front
// where it applies. For reading, describe turns the tree into one line per node, so a single
// string comparison covers structure, names and content. The round-trip tests join both
// directions, first with chosen texts and then with the random trees of TreeMaker, which avoids
// shapes that cannot come back unchanged.
const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

// The serializer is taken by value, so one configured object can be passed several times and stays
// as the caller set it.
std::string writeBytes(const Dom& doc, XmlSerializer s = {})
{
    std::ostringstream out;
    s.write(doc, out);
    return out.str();
}

XmlParseResult readBytes(Dom& doc, const std::string& bytes, XmlSerializer s = {})
{
    std::istringstream in(bytes);
    // This changes the local copy, so a failure comes back as a result even if the caller's
    // serializer is set to throw. A code page picked up from a declaration also stays in the copy.
    s.setThrowOnError(false);
    return s.read(doc, in);
}

// One line per node: indentation by depth, then the kind and content.
void describe(const DomNode& node, int depth, std::wstring& out)
{
    out += std::wstring(static_cast<std::size_t>(depth) * 2, L' ');
    if (const DomElement* e = node.asElement()) {
        // Brackets around values make leading, trailing and empty text visible in a failed
        // comparison.
        out += L"<" + e->name().ToStdWstring();
        for (const auto& a : e->attributes())
            out += L" " + a.first.ToStdWstring() + L"=[" + a.second.ToStdWstring() + L"]";
        out += L">\n";
        for (const auto& child : e->children())
            describe(*child, depth + 1, out);
    } else if (const DomText* t = node.asText()) {
        out += L"T[" + t->text().ToStdWstring() + L"]\n";
    } else if (const DomCDATA* c = node.asCDATA()) {
        out += L"C[" + c->text().ToStdWstring() + L"]\n";
    } else if (const DomComment* m = node.asComment()) {
        out += L"M[" + m->text().ToStdWstring() + L"]\n";
    }
}

// Starts at the children of the root, so the root itself gets no line and top-level elements have
// no indentation.
std::wstring describe(const Dom& doc)
{
    std::wstring out;
    for (const auto& child : doc.root().children())
        describe(*child, 0, out);
    return out;
}

TEST(XmlReader, SmallDocuments)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const wchar_t* tree;
    };
    // A repeated attribute keeps the place of its first occurrence and takes the last value, hence
    // a=[3] before b=[2]. A raw run of whitespace in text shrinks to one space, so "x", CR, LF,
    // two spaces, "y" reads "x y".
    const Case cases[] = {
        {"four bytes", "<a/>", L"<a>\n"},
        {"text, comment, text", "<r>one<!--c-->two</r>", L"<r>\n  T[one]\n  M[c]\n  T[two]\n"},
        {"text, cdata, text", "<r>one<![CDATA[<x>]]>two</r>", L"<r>\n  T[one]\n  C[<x>]\n  T[two]\n"},
        {"pi without pseudo-attributes", "<?go?><r/>", L"<r>\n"},
        {"empty comment and cdata", "<r><!----><![CDATA[]]></r>", L"<r>\n  M[]\n  C[]\n"},
        {"repeated attribute", "<r a=\"1\" b=\"2\" a=\"3\"/>", L"<r a=[3] b=[2]>\n"},
        {"raw line feed in attribute is a space", "<r a=\"x\ny\"/>", L"<r a=[x y]>\n"},
        {"raw line feed in text is a space", "<r>x\r\n  y</r>", L"<r>\n  T[x y]\n"},
        {"foreign named references", "<r a=\"&eacute;&lt;\">&copy;&nbsp;&amp;</r>", L"<r a=[\u00E9<]>\n  T[\u00A9 &]\n"},
        {"declaration is no node", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>\n", L"<r>\n"},
        {"utf-8 name and text", "<\xC3\xA9>\xE2\x82\xAC</\xC3\xA9>", L"<\u00E9>\n  T[\u20AC]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RCPtr<Dom> doc(new Dom);
        const XmlParseResult r = readBytes(*doc, c.bytes);
        EXPECT_TRUE(r.ok) << r.line << ":" << r.column;
        EXPECT_EQ(describe(*doc), std::wstring(c.tree));
    }
}

TEST(XmlReader, ErrorsCarryLineAndColumn)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        int line;
        int column;
    };
    // The declaration counts towards the position as long as the error is on its last line. The 21
    // characters of the short declaration plus column 8 of "<a><b></a>" give 29. With a carriage
    // return in place of its space the declaration counts 20, and "<a!/>" fails at 20 + 2 = 22.
    // The binary row passes a length because its first byte is zero and would otherwise end the
    // string.
    const Case cases[] = {
        {"byte-order mark is not skipped here", "\xEF\xBB\xBF<a/>", 0, 0},
        {"unclosed elements", "<a>\n<b>", 1, 3},
        {"third character of the third line", "<a>\n\n<b!/>", 2, 2},
        {"garbage after declaration", "<?xml version=\"1.0\"?>\nhello", 1, 0},
        {"error on the declaration's line", "<?xml version=\"1.0\"?><a><b></a>", 0, 29},
        // carriage returns never count in the column, in the declaration or after it
        {"carriage return before the error", "<a>\r\n\r<b!/>", 1, 2},
        {"carriage return after the declaration", "<?xml version=\"1.0\"?>\r<a><b!/>", 0, 26},
        {"carriage return inside the declaration", "<?xml\rversion=\"1.0\"?><a!/>", 0, 22},
        {"lines ended by CR LF", "<?xml version=\"1.0\"?>\r\n<a>\r\n<b>\r\n<c!/>", 3, 2},
        {"binary noise", std::string("\0\x01\x02<", 4), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RCPtr<Dom> doc(new Dom);
        const XmlParseResult r = readBytes(*doc, c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.column, c.column);

        // The same bytes are read again with default settings, which throw. The message has to
        // carry the same zero-based numbers as the result.
        XmlSerializer throwing;
        std::istringstream in(c.bytes);
        try {
            throwing.read(*doc, in);
            FAIL() << "no exception";
        } catch (const DomXmlException& e) {
            EXPECT_EQ(e.message(), String::Format(L"Parse failed at line: %d, column: %d", c.line, c.column));
        }
    }
}

// An empty stream and an empty string differ: read succeeds and leaves an empty document, while
// parse fails at 0, 0. The old child shows that read clears the document even when there is
// nothing to parse.
TEST(XmlReader, EmptyInput)
{
    RCPtr<Dom> doc(new Dom);
    doc->root().addChildElement("old");
    const XmlParseResult r = readBytes(*doc, "");
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(doc->root().hasChildren());
    XmlSerializer s;
    const XmlParseResult p = s.parse(*doc, String());
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.line, 0);
    EXPECT_EQ(p.column, 0);
}

TEST(XmlReader, PartialTreeStaysAfterAFailure)
{
    RCPtr<Dom> doc(new Dom);
    XmlSerializer s;
    // No setThrowOnError is needed, because only read turns a failure into an exception; parse
    // returns it. The text before the dangling "<" has already reached the tree by then.
    EXPECT_FALSE(s.parse(*doc, "<a><b/><c x=\"1\">text<").ok);
    EXPECT_EQ(describe(*doc), L"<a>\n  <b>\n  <c x=[1]>\n    T[text]\n");
}

TEST(XmlReader, DeclaredEncodings)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        int codePage;
        const wchar_t* tree;
    };
    // The reported code page and the decoding are checked apart. Byte 0x80 under ISO-8859-1 comes
    // out as the euro sign, its windows-1252 meaning, though codePage still says 28591. Rows with
    // an unknown name must keep 65001, and their two-byte text proves that UTF-8 was really used.
    // In the last row the input ends before "?>", so no declaration is taken and the tree stays
    // empty.
    const Case cases[] = {
        {"latin-1 in lower case", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r>\xE9</r>", 28591, L"<r>\n  T[\u00E9]\n"},
        {"latin-1 is read as windows-1252", "<?xml version='1.0' encoding='ISO-8859-1'?><r>\x80</r>", 28591, L"<r>\n  T[\u20AC]\n"},
        {"utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\xC3\xA9</r>", 65001, L"<r>\n  T[\u00E9]\n"},
        {"unknown name keeps the code page", "<?xml version=\"1.0\" encoding=\"ebcdic\"?><r/>", 65001, L"<r>\n"},
        {"a name differing in its first letter is unknown", "<?xml version=\"1.0\" encoding=\"jso-8859-1\"?><r>\xC3\xA9</r>", 65001, L"<r>\n  T[\u00E9]\n"},
        {"a name differing in its last letter is unknown", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><r>\xC3\xA9</r>", 65001, L"<r>\n  T[\u00E9]\n"},
        {"an attribute name differing in its first letter is no encoding", "<?xml version=\"1.0\" fncoding=\"iso-8859-1\"?><r>\xC3\xA9</r>", 65001, L"<r>\n  T[\u00E9]\n"},
        {"no declaration", "<r>\xC3\xA9</r>", 65001, L"<r>\n  T[\u00E9]\n"},
        {"unfinished declaration is none", "<?xml", 65001, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RCPtr<Dom> doc(new Dom);
        XmlSerializer s;
        s.setThrowOnError(false);
        std::istringstream in(c.bytes);
        s.read(*doc, in);
        EXPECT_EQ(s.codePage(), c.codePage);
        EXPECT_EQ(describe(*doc), std::wstring(c.tree));
    }
}

// Text and attribute values pass two layers. The first turns "<" into "&lt;", the second encodes
// that ampersand again, giving "&amp;lt;". The accented letter is touched by the second layer
// alone and becomes "&eacute;". Spaces at the edges of the text are written as &nbsp;, because the
// reader would not keep them as raw blanks. Element names take neither layer and appear as plain
// UTF-8 bytes.
TEST(XmlWriter, ExactBytes)
{
    RCPtr<Dom> doc(new Dom);
    DomElement* r = doc->root().addChildElement("r");
    r->setAttribute("a", "x\ny\tz \"q\"");
    DomElement* t = r->addChildElement("t");
    t->appendChild(new DomText(L"  a<b & \u00E9 "));
    r->appendChild(new DomCDATA("1]]>2"));
    r->appendChild(new DomComment("not written"));
    r->addChildElement(L"\u00E9");
    EXPECT_EQ(writeBytes(*doc),
        declaration + "<r a=\"x&amp;lf;y&amp;tab;z &amp;quot;q&amp;quot;\">"
                      "<t>&nbsp;&nbsp;a&amp;lt;b &amp;amp; &eacute;&nbsp;</t>"
                      "<![CDATA[1]]]]><![CDATA[>2]]>"
                      "<\xC3\xA9/></r>");
}

TEST(XmlWriter, SettingsChangeTheOutput)
{
    RCPtr<Dom> doc(new Dom);
    DomElement* r = doc->root().addChildElement("r");
    r->addChildElement("a")->appendChild(new DomText("it's"));
    r->addChildElement("b");
    XmlSerializer pretty;
    pretty.setPrettyPrint(true);
    // An element whose only child is text stays on one line, since a line break inside it would
    // become part of the text.
    EXPECT_EQ(writeBytes(*doc, pretty), declaration + "\n<r>\n    <a>it&amp;apos;s</a>\n    <b/>\n</r>\n");

    XmlSerializer plain;
    plain.setWriteDeclaration(false);
    plain.setEscapeQuotesInText(false);
    plain.setIndentStep(2);
    plain.setPrettyPrint(true);
    // the character-reference layer still encodes the apostrophe, once
    EXPECT_EQ(writeBytes(*doc, plain), "<r>\n  <a>it&apos;s</a>\n  <b/>\n</r>\n");

    XmlSerializer latin;
    latin.setCodePage(28591);
    latin.setWriteDeclaration(true);
    RCPtr<Dom> d2(new Dom);
    // CDATA carries the letter here because in ordinary text it would become &eacute;, which is
    // pure ASCII and would not show the code page. In CDATA it appears as the single byte 0xE9.
    d2->root().addChildElement("r")->appendChild(new DomCDATA(L"\u00E9"));
    EXPECT_EQ(writeBytes(*d2, latin),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?><r><![CDATA[\xE9]]></r>");

    XmlSerializer unknown;
    // The writer has no case of its own for 1252, so the content goes to encodeString, which
    // refuses it with an exception.
    unknown.setCodePage(1252);
    EXPECT_THROW(writeBytes(*d2, unknown), vork::Exception);
}

TEST(XmlWriter, StringForms)
{
    RCPtr<Dom> doc(new Dom);
    DomElement* r = doc->root().addChildElement("r");
    r->addChildElement("a")->appendChild(new DomText(L"\u00E9"));
    XmlSerializer s;
    String whole;
    s.write(*doc, whole);
    EXPECT_EQ(whole, String(declaration) + String("<r><a>&eacute;</a></r>"));
    String node;
    s.writeNode(*r->firstChild(), node);
    EXPECT_EQ(node, String("<a>&eacute;</a>"));
    String children;
    // writeChildren leaves out the tags of r itself. With a single child the result therefore
    // equals writeNode on that child, and neither form has a declaration.
    s.writeChildren(*r, children);
    EXPECT_EQ(children, node);
    EXPECT_EQ(escapeXmlText("a<b"), String("a&amp;lt;b"));
}

// With conversion off the builder stores the raw text and marks it as verbatim. The mark travels
// with the node, so a second serializer that does convert still writes it unchanged. Without the
// mark, the ampersand in "&amp;" would be escaped once more.
TEST(XmlWriter, VerbatimTextWithoutEntityConversion)
{
    XmlSerializer raw;
    raw.setConvertEntities(false);
    RCPtr<Dom> doc(new Dom);
    ASSERT_TRUE(raw.parse(*doc, "<r>a &amp; b</r>").ok);
    const DomText* t = doc->root().firstChild()->asElement()->firstChild()->asText();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), String("a &amp; b"));
    EXPECT_TRUE(t->verbatim());
    String out;
    XmlSerializer plain; // verbatim text is never escaped again
    plain.setWriteDeclaration(false);
    plain.write(*doc, out);
    EXPECT_EQ(out, String("<r>a &amp; b</r>"));
}

TEST(XmlRoundTrip, TextsSurviveAWriteAndARead)
{
    // These are texts that a plain writer would lose: whitespace runs, line ends, and text that
    // already looks like a reference. The literal "&lt;" goes out as "&amp;amp;lt;", so two
    // decoding layers bring it back as typed. The blank texts survive because their spaces are
    // written as references; raw whitespace alone is dropped by the scanner.
    const wchar_t* texts[] = {
        L"tab\there, two  spaces, a & and a <",
        L" leading and trailing ",
        L"literal &lt; entity text and &nbsp; and &lf;",
        L"line one\nline two\r\nline three",
        L"quotes \" and ' and ]]> inside",
        L"\u00E9\u20AC\U0001F600 \u00A0 nbsp",
        L"   ",
        L" ",
        L"\u0001\u001F\u007F",
    };
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        RCPtr<Dom> doc(new Dom);
        DomElement* r = doc->root().addChildElement("r");
        // Attribute values and text are escaped by different rules, so the same string is tried in
        // both places.
        r->setAttribute("v", text);
        r->appendChild(new DomText(text));
        RCPtr<Dom> back(new Dom);
        ASSERT_TRUE(readBytes(*back, writeBytes(*doc)).ok);
        const DomElement* e = back->root().findChildElement("r");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->attribute("v"), String(text));
        // A dropped blank text would leave the element without a child, so this is checked before
        // the pointer is used.
        ASSERT_NE(e->firstChild(), nullptr);
        EXPECT_EQ(e->firstChild()->asText()->text(), String(text));
    }
}

// Random trees whose text nodes are never adjacent, empty or blank (the reader cannot tell those
// apart), without comments (never written): every one must read back identical.
class TreeMaker
{
public:
    explicit TreeMaker(unsigned seed) : rng_(seed) {}

    void fill(DomComposite& parent, int depth)
    {
        // Elements at depth 5 get no children, which ends the recursion; above that there are up
        // to four.
        const int children = pick(0, depth > 4 ? 0 : 4);
        bool lastWasText = false;
        for (int i = 0; i < children; ++i) {
            const int kind = pick(0, 2);
            // A text that would follow another text falls through and becomes an element, because
            // two neighbours would be read back as one.
            if (kind == 0 && !lastWasText) {
                parent.appendChild(new DomText(text(true)));
                lastWasText = true;
                continue;
            }
            lastWasText = false;
            // Neighbouring CDATA sections are likewise replaced by an element, since
            // DomBuilder::cdata joins them into one node.
            if (kind == 1 && !(parent.lastChild() && parent.lastChild()->asCDATA())) {
                parent.appendChild(new DomCDATA(text(false)));
                continue;
            }
            DomElement* e = parent.addChildElement(name());
            // Two attributes may draw the same name. That is harmless, as the comparison uses the
            // tree as it was built.
            for (int a = pick(0, 3); a > 0; --a)
                e->setAttribute(name(), text(false));
            fill(*e, depth + 1);
        }
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    String name()
    {
        // The index ranges below must match these strings: 8 characters that may start a name and
        // 12 that may follow. Hyphen, dot and digits appear just in the second.
        static const wchar_t first[] = L"abc_:XY\u00E9";
        static const wchar_t rest[] = L"abc_:XY\u00E9-.09";
        std::wstring n(1, first[pick(0, 7)]);
        for (int i = pick(0, 4); i > 0; --i)
            n += rest[pick(0, 11)];
        return String(n);
    }

    String text(bool visible)
    {
        // The pool holds 16 characters with a meaning in markup, whitespace handling or encoding.
        // Of the 18 equally likely draws, 0 to 15 pick from it, 16 gives a character from beyond
        // U+FFFF where wchar_t is wide enough, and 17 gives a code up to 0xD7FF, which keeps
        // surrogates out.
        static const wchar_t pool[] = L" \t\n\r&<>\"';]x#\u00A0\u00E9\u20AC";
        std::wstring t;
        for (int i = pick(0, 12); i > 0; --i) {
            const int k = pick(0, 17);
            if (k < 16)
                t += pool[k];
            else if (k == 16)
                t += static_cast<wchar_t>(0x1F600);
            else
                t += static_cast<wchar_t>(pick(1, 0xD7FF));
        }
        // The added letter makes sure that a text node is neither empty nor blank. CDATA and
        // attribute values do without it, as they may be either.
        if (visible)
            t += L'v';
        return String(t);
    }

    // The generator yields the same numbers for a seed everywhere, but the standard leaves the
    // distribution's mapping open, so a seed may build another tree with a different library.
    std::mt19937 rng_;
};

TEST(XmlRoundTrip, RandomTrees)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        RCPtr<Dom> doc(new Dom);
        TreeMaker(seed).fill(*doc->root().addChildElement("root"), 0);
        for (bool pretty : {false, true}) {
            XmlSerializer writer;
            writer.setPrettyPrint(pretty);
            RCPtr<Dom> back(new Dom);
            const XmlParseResult r = readBytes(*back, writeBytes(*doc, writer));
            ASSERT_TRUE(r.ok) << r.line << ":" << r.column << "\n" << testing::PrintToString(writeBytes(*doc, writer));
            // Pretty printing puts line breaks and indentation around text that has siblings, and
            // these become part of it on reading. Such output is only required to parse.
            if (!pretty) {
                ASSERT_EQ(describe(*back), describe(*doc));
            }
        }
    }
}

} // namespace

TEST(XmlReader, ParsingText)
{
    const struct
    {
        const char* name;
        const char* text;
        bool ok;
        int line;
        int column;
    } cases[] = {
        { "a small document", "<a x=\"1\"><b/></a>", true, 0, 0 },
        { "an unclosed element", "<a>\n<b>", false, 1, 3 },
        { "empty text", "", false, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RCPtr<Dom> doc(new Dom);
        XmlParseResult r;
        // Values that no position can have show that parseXmlText really fills in line and column
        // on failure.
        r.line = r.column = -1;
        parseXmlText(*doc, r, c.text);
        EXPECT_EQ(r.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.line, c.line);
            EXPECT_EQ(r.column, c.column);
        }
    }
    RCPtr<Dom> doc(new Dom);
    XmlParseResult r;
    parseXmlText(*doc, r, "<a><b/></a>");
    ASSERT_TRUE(r.ok);
    EXPECT_NE(doc->root().findChildElement("a"), nullptr);
}
