// XML archive and mementos: documents written, values read back, group and attribute rules,
// child iteration, files with their failure modes.
#include "vork/xml/archive_xml.h"

#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/atomic_save.h"
#include "testing/testsupport.h"
#include "vork/base/exception.h"

namespace {

using namespace vork;
using qor::testing::readFile;
using qor::testing::scratchFolder;
using qor::testing::writeFile;

// The text every document in these tests starts with, 56 ASCII characters. Being ASCII, its byte
// count equals its character count, so bodyOf() can cut it from wide text and the file tests can
// join it to raw file bytes.
const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

// Goes through the path's byte string and an explicit length, so names reach the archive as UTF-8
// whatever characters the scratch folder has.
String str(const std::filesystem::path& p)
{
    return String::fromUtf8(p.string().data(), p.string().size());
}

// Relies on toString(false) putting the body directly behind the declaration. Pretty output has a
// line feed in between (see StreamsAndPrettyOutput), which would then stay at the front of the
// result.
String bodyOf(ArchiveXml& archive)
{
    String text = archive.toString(false);
    return text.Mid(declaration.size());
}

// exchangeGroup() makes a child element around the value, while exchangeElement() makes an
// attribute on the group that is open. Group b holds nothing but an attribute, so it is written in
// the short form.
TEST(ArchiveXml, GroupsAttributesAndValuesMakeTheDocument)
{
    ArchiveXml a(ArchiveSaveFile);
    int five = 5;
    EXPECT_TRUE(a.exchangeGroup(L"a", five));
    ASSERT_TRUE(a.beginGroup(L"b"));
    int one = 1;
    EXPECT_TRUE(a.exchangeElement(L"x", one));
    a.endGroup();
    EXPECT_EQ(bodyOf(a), String("<a>5</a><b x=\"1\"/>"));
    EXPECT_TRUE(a.isStructured());
    // While writing, the answer is true for names that were never written, because nothing can be
    // missing from a document still being made. Serialising code can therefore ask the same
    // question in both directions.
    EXPECT_TRUE(a.hasChild(L"anything"));
    EXPECT_TRUE(a.hasAttribute(L"anything"));
}

// Two states limit what may follow. An entered attribute takes no child groups, and an open CDATA
// section takes no second one. Both end with their own closing call, and each throw leaves the
// archive usable: leaveElement() and endCData() still work afterwards.
TEST(ArchiveXml, RulesThatThrow)
{
    ArchiveXml a(0);
    ASSERT_TRUE(a.enterElement(L"attr"));
    EXPECT_TRUE(a.inElement());
    try {
        a.beginGroup(L"child");
        FAIL();
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.message(), String("Attribute 'attr' may not have children"));
    }
    a.leaveElement();
    EXPECT_FALSE(a.inElement());
    ASSERT_TRUE(a.beginCData());
    try {
        a.beginCData();
        FAIL();
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.message(), String("CDATA sections may not be nested."));
    }
    a.endCData();
    // Shows that the ban covers nesting and not a second section: once the first is closed,
    // another may begin.
    EXPECT_TRUE(a.beginCData());
}

// Consecutive strings written inside one section join into a single CDATA node, so text may be
// produced in pieces. The comment becomes a node of the tree but does not appear in the text that
// toString() gives.
TEST(ArchiveXml, CDataAndComments)
{
    ArchiveXml a(0);
    a.beginGroup(L"kvp");
    a.beginCData();
    a.writeString("{\"a\":");
    a.writeString("1}");
    a.endCData();
    a.writeComment("remark");
    a.endGroup();
    EXPECT_EQ(bodyOf(a), String("<kvp><![CDATA[{\"a\":1}]]></kvp>"));
    // The two children are the one CDATA node and the comment. Two CDATA nodes, one for each
    // writeString(), would make this three.
    ASSERT_EQ(a.document().root().firstChild()->asElement()->childCount(), 2u);

    ArchiveXml r(ArchiveLoad);
    r.fromString(a.toString(false));
    String text;
    ASSERT_TRUE(r.beginGroup(L"kvp"));
    r.readString(text);
    r.endGroup();
    EXPECT_EQ(text, String("{\"a\":1}"));
}

// One member for each value type the archive exchanges, with values picked to expose a wrong
// conversion. 250 and 65000 turn negative in the signed type of the same size, 4000000000 exceeds
// a 32-bit int, and the long values need 64 bits.
struct Everything
{
    bool b = true;
    char c = 'c';
    signed char sc = -3;
    unsigned char uc = 250;
    short s = -300;
    unsigned short us = 65000;
    int i = -7;
    unsigned int ui = 4000000000u;
    long long ll = std::numeric_limits<long long>::min();
    unsigned long long ull = std::numeric_limits<unsigned long long>::max();
    long l = -123456789012L;
    unsigned long ul = 123456789012UL;
    // 0.25 and 1024.5 are exact in binary and can be compared with plain equality. -1.5e-7 is not,
    // which is why d alone is compared with EXPECT_DOUBLE_EQ.
    float f = 0.25f;
    double d = -1.5e-7;
    long double ld = 1024.5L;
    // Mixes what text handling can lose: markup characters, a character beyond 16 bits, two spaces
    // in a row and a line feed.
    String text = String(L"<&> \u00E9 \U0001F600 two  spaces\nnext line");
    std::wstring wide = L"wide \u20AC";
    // The empty string in the middle has to come back as an element of its own. If it were
    // dropped, the list would have two entries and the comparison would fail.
    std::vector<String> list {"x", "", "z"};

    // Serves both directions: the archive's mode decides whether a member is written or
    // overwritten. Names must be the same on both passes, which is ensured by having just this one
    // method. Calls of exchangeElement() between groups still put their attributes on the
    // enclosing element.
    void serialize(Archive& a)
    {
        a.exchangeGroup(L"b", b);
        a.exchangeGroup(L"c", c);
        a.exchangeGroup(L"sc", sc);
        a.exchangeGroup(L"uc", uc);
        a.exchangeGroup(L"s", s);
        a.exchangeGroup(L"us", us);
        a.exchangeGroup(L"i", i);
        a.exchangeElement(L"ui", ui);
        a.exchangeElement(L"ll", ll);
        a.exchangeElement(L"ull", ull);
        a.exchangeGroup(L"l", l);
        a.exchangeGroup(L"ul", ul);
        a.exchangeGroup(L"f", f);
        a.exchangeGroup(L"d", d);
        a.exchangeGroup(L"ld", ld);
        a.exchangeGroup(L"text", text);
        a.exchangeElement(L"wide", wide);
        if (a.beginGroup(L"list"))
            a.exchangeSequence(list);
        // Called whether or not beginGroup() found the group, because a missing group also counts
        // as entered and has to be closed (see MissingGroupsAreBalanced).
        a.endGroup();
    }
};

// The saving archive lives in its own scope and is destroyed before the file is opened for
// loading, so the second archive sees the finished file.
TEST(ArchiveXml, EveryTypeRoundTripsThroughAFile)
{
    const auto path = scratchFolder() / "everything.xml";
    Everything out;
    {
        ArchiveXml a(str(path), ArchiveSaveFile);
        a.beginGroup(L"everything");
        out.serialize(a);
        a.endGroup();
    }
    // Starts with the same defaults as out, so each member is set to something else first. Without
    // this a member the archive failed to read would still compare equal.
    Everything in;
    in.b = false;
    in.c = in.sc = 0;
    in.uc = 0;
    in.s = in.us = in.i = 0;
    in.ui = 0;
    in.ll = 0;
    in.ull = 0;
    in.l = 0;
    in.ul = 0;
    in.f = 0;
    in.d = in.ld = 0;
    in.text.clear();
    in.wide.clear();
    in.list.clear();
    {
        ArchiveXml a(str(path), ArchiveLoad);
        ASSERT_TRUE(a.beginGroup(L"everything"));
        in.serialize(a);
        a.endGroup();
    }
    EXPECT_EQ(in.b, out.b);
    EXPECT_EQ(in.c, out.c);
    EXPECT_EQ(in.sc, out.sc);
    EXPECT_EQ(in.uc, out.uc);
    EXPECT_EQ(in.s, out.s);
    EXPECT_EQ(in.us, out.us);
    EXPECT_EQ(in.i, out.i);
    EXPECT_EQ(in.ui, out.ui);
    EXPECT_EQ(in.ll, out.ll);
    EXPECT_EQ(in.ull, out.ull);
    EXPECT_EQ(in.l, out.l);
    EXPECT_EQ(in.ul, out.ul);
    EXPECT_EQ(in.f, out.f);
    EXPECT_DOUBLE_EQ(in.d, out.d);
    EXPECT_EQ(in.ld, out.ld);
    EXPECT_EQ(in.text, out.text);
    EXPECT_EQ(in.wide, out.wide);
    EXPECT_EQ(in.list, out.list);
}

// Pins the bytes of the file, where the round-trip test would miss a change made alike to writing
// and reading.
TEST(ArchiveXml, ExactFile)
{
    const auto path = scratchFolder() / "exact.xml";
    {
        ArchiveXml a(str(path), ArchiveSaveFile);
        a.beginGroup(L"settings");
        String value = "a < b & c";
        a.exchangeGroup(L"v", value);
        std::vector<int> seq {4, 5};
        // The sequence opens no group of its own. Its length goes to the open element as an
        // attribute and its items become children next to v, so length is 2 although settings has
        // three children.
        a.exchangeSequence(seq);
        a.endGroup();
    }
    EXPECT_EQ(readFile(path), declaration + "<settings length=\"2\"><v>a &amp;lt; b &amp;amp; c</v><item>4</item><item>5</item></settings>");
}

// The item elements decide what is read, not the length attribute: length says 3, two items exist,
// and two values result. Other elements are skipped and the vector's former contents are replaced.
TEST(ArchiveXml, SequencesFollowTheItemGroups)
{
    ArchiveXml a(ArchiveLoad);
    ASSERT_TRUE(a.fromString("<list length=\"3\"><item>a</item><other/><item>b</item></list>").ok);
    ASSERT_TRUE(a.beginGroup(L"list"));
    std::vector<String> values {"old"};
    a.exchangeSequence(values);
    a.endGroup();
    EXPECT_EQ(values, (std::vector<String> {"a", "b"}));

    // An empty sequence leaves no trace, not even a length of 0, so the group is written as a bare
    // element.
    ArchiveXml empty(0);
    std::vector<int> none;
    empty.beginGroup(L"list");
    empty.exchangeSequence(none);
    empty.endGroup();
    EXPECT_EQ(bodyOf(empty), String("<list/>"));
}

// Entries are written in the map's own order, so a comes before z although z was listed first.
// Reading drops the old entries, skips elements not named item, and gives an entry without a value
// attribute the empty string.
TEST(ArchiveXml, MapsAreItemGroupsWithKeyAndValue)
{
    ArchiveXml out(0);
    out.beginGroup(L"attributes");
    std::map<String, String> map {{"z", "last"}, {"a", "first"}};
    out.exchangeMap(map);
    out.endGroup();
    EXPECT_EQ(bodyOf(out),
        String("<attributes><item key=\"a\" value=\"first\"/><item key=\"z\" value=\"last\"/></attributes>"));

    ArchiveXml in(ArchiveLoad);
    ASSERT_TRUE(in.fromString("<m><item key=\"k\" value=\"v\"/><other/><item key=\"j\"/></m>").ok);
    ASSERT_TRUE(in.beginGroup(L"m"));
    std::map<String, String> read {{"old", "x"}};
    in.exchangeMap(read);
    in.endGroup();
    EXPECT_EQ(read, (std::map<String, String> {{"j", ""}, {"k", "v"}}));
}

// Repeated requests for one name walk forward through the children of that name: the first gives
// 1, the second passes over other and gives 3, the third finds nothing and leaves its variable at
// -1.
TEST(ArchiveXml, ItemsAreReadInDocumentOrder)
{
    ArchiveXml a(ArchiveLoad);
    a.fromString("<p><item>1</item><other>x</other><item>3</item></p>");
    ASSERT_TRUE(a.beginGroup(L"p"));
    int first = 0, second = 0, third = -1;
    EXPECT_TRUE(a.exchangeGroup(L"item", first));
    EXPECT_TRUE(a.exchangeGroup(L"item", second));
    EXPECT_FALSE(a.exchangeGroup(L"item", third));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(third, -1);
    a.endGroup();
    // A failed exchangeGroup() closes the group it could not find, so a single endGroup() for p is
    // enough to be back at the root.
    EXPECT_EQ(a.currentNode(), &a.document().root());
}

// A failed beginGroup() still opens a level, and missingDepth counts these levels. Callers can
// thus pair each beginGroup() with an endGroup() without looking at the result. Here two failures
// give 2, two endGroup() calls bring it to 0, and the position is p again.
TEST(ArchiveXml, MissingGroupsAreBalanced)
{
    ArchiveXml a(ArchiveLoad);
    a.fromString("<p><q>7</q></p>");
    ASSERT_TRUE(a.beginGroup(L"p"));
    DomNode* p = a.currentNode();
    EXPECT_FALSE(a.beginGroup(L"missing"));
    EXPECT_FALSE(a.beginGroup(L"inner"));
    EXPECT_EQ(a.state().missingDepth, 2);
    int untouched = 42;
    // Inside a missing group there is no node to read, so the variable keeps its value. This is
    // how defaults survive when a document lacks a part.
    a.exchange(untouched);
    EXPECT_EQ(untouched, 42);
    a.endGroup();
    a.endGroup();
    EXPECT_EQ(a.state().missingDepth, 0);
    EXPECT_EQ(a.currentNode(), p);
    int q = 0;
    EXPECT_TRUE(a.exchangeGroup(L"q", q));
    EXPECT_EQ(q, 7);
    // q has already been read, yet hasChild() still finds it: the question does not depend on how
    // far reading has advanced.
    EXPECT_TRUE(a.hasChild(L"q"));
    EXPECT_FALSE(a.hasChild(L"r"));
}

// Absent data leaves the caller's variable alone, be it an attribute that does not exist or an
// element without content.
TEST(ArchiveXml, MissingAttributesAndEmptyElements)
{
    ArchiveXml a(ArchiveLoad);
    a.fromString("<p x=\"1\"><e/></p>");
    ASSERT_TRUE(a.beginGroup(L"p"));
    EXPECT_TRUE(a.hasAttribute(L"x"));
    EXPECT_FALSE(a.hasAttribute(L"y"));
    int y = 9;
    EXPECT_FALSE(a.exchangeElement(L"y", y));
    EXPECT_EQ(y, 9);
    EXPECT_FALSE(a.inElement());
    // No attribute is entered at this point. The extra call must not step out of p, or the search
    // for e below would fail.
    a.leaveElement();
    String s = "kept";
    ASSERT_TRUE(a.beginGroup(L"e"));
    a.readString(s);
    EXPECT_EQ(s, String("kept")); // an empty element leaves the value
    int n = 3;
    a.exchange(n); // a number keeps its value too
    EXPECT_EQ(n, 3);
    a.endGroup();
}

// An attribute is found only on an element that holds it: not on a text child, not inside a
// group the document lacks, and the same through a memento.
TEST(ArchiveXml, AttributesAreReadOnlyFromElementsThatHoldThem)
{
    struct Case
    {
        const char* place;
        std::vector<const wchar_t*> steps; // after entering <p>: a group name, or null for the next child
        const wchar_t* attribute;
        const char* value; // null: not found
    };
    const std::vector<Case> cases {
        { "p, its attribute", {}, L"x", "1" },
        { "p, an attribute of its child", {}, L"y", nullptr },
        { "p, an absent attribute", {}, L"w", nullptr },
        { "first child element", { nullptr }, L"y", "2" },
        { "first child element, its parent's attribute", { nullptr }, L"x", nullptr },
        { "text child", { nullptr, nullptr }, L"y", nullptr },
        { "last child element", { nullptr, nullptr, nullptr }, L"z", "3" },
        { "missing group", { L"missing" }, L"x", nullptr },
        { "group inside a missing group", { L"missing", L"inner" }, L"x", nullptr },
    };
    // Brings an archive from p to the place of the case. Null steps count children: one null stops
    // at a, two at the text, three at b.
    auto walk = [](Archive& a, const Case& c) {
        bool first = true;
        for (const wchar_t* step : c.steps) {
            if (step) {
                // Named steps are meant to miss, and they are not closed here, so check() runs
                // inside the missing group.
                EXPECT_FALSE(a.beginGroup(step));
            } else if (first) {
                EXPECT_TRUE(a.enterFirstChild());
                first = false;
            } else {
                a.endGroup(); // each child is left before the next (see ChildIteration)
                EXPECT_TRUE(a.nextChild());
            }
        }
    };
    // The start value "unread" tells an untouched variable from one that was set to an empty
    // string. inElement() must be false in both outcomes, as exchangeElement() leaves the
    // attribute again even when it found none.
    auto check = [](Archive& a, const Case& c) {
        String value = "unread";
        EXPECT_EQ(a.exchangeElement(c.attribute, value), c.value != nullptr);
        EXPECT_EQ(value, String(c.value ? c.value : "unread"));
        EXPECT_FALSE(a.inElement());
        EXPECT_EQ(a.hasAttribute(c.attribute), c.value != nullptr);
    };
    const String document = "<p x=\"1\"><a y=\"2\"/>text<b z=\"3\"/></p>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        ArchiveXml a(ArchiveLoad);
        a.fromString(document);
        ASSERT_TRUE(a.beginGroup(L"p"));
        // Taken at p before the archive is moved. The second walk starts at p as well, which works
        // only if the memento keeps a position of its own.
        RCPtr<ArchiveMemento> memento = a.createMemento();
        walk(a, c);
        check(a, c);
        SCOPED_TRACE("memento");
        walk(*memento, c);
        check(*memento, c);
    }
}

// The pattern for visiting all children: the loop calls endGroup() for each child before
// nextChild(). Text nodes are visited too and have an empty name. After the nextChild() that
// returns false the archive stands at p, with nothing left to close.
TEST(ArchiveXml, ChildIteration)
{
    ArchiveXml a(ArchiveLoad);
    a.fromString("<p><a/>text<b/></p>");
    ASSERT_TRUE(a.beginGroup(L"p"));
    std::vector<String> names;
    int visited = 0;
    for (bool more = a.enterFirstChild(); more; more = a.nextChild()) {
        ++visited;
        names.push_back(a.currentName());
        a.endGroup();
    }
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(names, (std::vector<String> {"a", "", "b"}));
    EXPECT_EQ(a.currentName(), String("p"));
    // An archive that writes has no children to walk, so a loop of this form ends before its first
    // round.
    ArchiveXml w(0);
    EXPECT_FALSE(w.enterFirstChild());
    EXPECT_FALSE(w.nextChild());
}

// The two bytes are the UTF-8 form of one character. They must come back as the same two bytes,
// which shows that writeUtf8() and readUtf8() convert instead of taking each byte for a character.
TEST(ArchiveXml, Utf8RoundTrip)
{
    ArchiveXml w(0);
    w.beginGroup(L"v");
    w.writeUtf8("\xC3\xA9");
    w.endGroup();
    ArchiveXml r(ArchiveLoad);
    r.fromString(w.toString(false));
    ASSERT_TRUE(r.beginGroup(L"v"));
    std::string back;
    r.readUtf8(back);
    EXPECT_EQ(back, "\xC3\xA9");
}

// The encoding is found from the first bytes of the file and reported as a code page number. UTF-8
// is assumed without a mark, and a mark is not part of the text.
TEST(ArchiveXml, ByteOrderMarkAndCodePage)
{
    const auto folder = scratchFolder();
    writeFile(folder / "bom.xml", "\xEF\xBB\xBF<r>\xC3\xA9</r>");
    writeFile(folder / "plain.xml", "<r>\xC3\xA9</r>");
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end: 2 bytes of mark plus 8 characters of 2 bytes make 18.
    writeFile(folder / "utf16.xml", std::string("\xFF\xFE<\0r\0>\0\xE9\0<\0/\0r\0>\0", 18));
    struct Case
    {
        const char* name;
        int codePage;
    };
    for (const Case& c : {Case {"bom.xml", 65001}, Case {"plain.xml", 65001}, Case {"utf16.xml", 1200}}) {
        SCOPED_TRACE(c.name);
        ArchiveXml a(str(folder / c.name), ArchiveLoad);
        EXPECT_EQ(a.codePage(), c.codePage);
        String text;
        ASSERT_TRUE(a.exchangeGroup(L"r", text));
        EXPECT_EQ(text, String(L"\u00E9"));
    }
}

// Opening problems surface in the constructor, for saving as well as for loading, so a caller
// learns of a bad target before producing any data.
TEST(ArchiveXml, OpenFailures)
{
    const auto folder = scratchFolder();
    const String missing = str(folder / "missing.xml");
    try {
        ArchiveXml a(missing, ArchiveLoad);
        FAIL();
    } catch (const ArchiveInvalidFileException& e) {
        EXPECT_EQ(e.message(), "Failed to open \"" + missing + "\" for reading");
    }
    const String noFolder = str(folder / "no" / "such" / "target.xml");
    try {
        ArchiveXml a(noFolder, ArchiveSaveFile);
        FAIL();
    } catch (const ArchiveInvalidFileException& e) {
        // Only the start is compared, since the error number that follows depends on the system.
        EXPECT_TRUE(e.message().StartsWith("Failed to open \"" + noFolder + "\" for writing. Win32 last error: "));
    }
    std::filesystem::create_directory(folder / "dir.xml");
    EXPECT_THROW(ArchiveXml(str(folder / "dir.xml"), ArchiveSaveFile), ArchiveInvalidFileException);
    // The file opens but its tags do not match: b is still open when the end tag of a arrives.
    // That is a different exception type from an unreadable file, so callers can tell the two
    // apart.
    writeFile(folder / "bad.xml", "<a><b></a>");
    EXPECT_THROW(ArchiveXml(str(folder / "bad.xml"), ArchiveLoad), DomXmlException);
}

// Both ways of reading a file are tried, the archive and Dom::load(), and each refuses with its
// usual message for a file that cannot be opened.
TEST(ArchiveXml, OnlyRegularFilesAreReadAndNothingWaits)
{
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        // Armed before each attempt, because opening or reading something other than a regular
        // file can block without end and would hang the whole run.
        const qor::testing::Deadline deadline(5000, "reading " + name);
        const String text = str(path);
        try {
            ArchiveXml a(text, ArchiveLoad);
            ADD_FAILURE() << "opened";
        } catch (const ArchiveInvalidFileException& e) {
            EXPECT_EQ(e.message(), "Failed to open \"" + text + "\" for reading");
        }
        RCPtr<Dom> doc(new Dom);
        try {
            doc->load(text);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), "Could not open file for reading: " + text);
        }
    }
}

// The constructor itself must throw: FAIL() stands directly behind it. The refusal therefore comes
// before any content exists, and the old file keeps its bytes.
TEST(ArchiveXml, ReadOnlyTargetFailsAtOnceAndStaysUntouched)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const auto path = scratchFolder() / "ro.xml";
    writeFile(path, "<old/>");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    try {
        ArchiveXml a(str(path), ArchiveSaveFile);
        FAIL();
    } catch (const ArchiveInvalidFileException& e) {
        EXPECT_TRUE(e.message().Contains("for writing"));
    }
    EXPECT_EQ(readFile(path), "<old/>");
}

// Makes one file operation after another fail until a save gets through without an error, so the
// test needs no knowledge of how many operations a save takes. Each failed round must give exactly
// one error and leave the old file whole.
TEST(ArchiveXml, FailedSaveIsReportedAndKeepsTheOldFile)
{
    const auto folder = scratchFolder();
    const auto path = folder / "target.xml";
    writeFile(path, "<old/>");
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        // Declared outside the archive's scope, because the listener may still be called while the
        // archive is being destroyed.
        std::vector<String> errors;
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        {
            ArchiveXml a(str(path), ArchiveSaveFile);
            a.errorSignal().connect(nullptr, [&](const String& text) { errors.push_back(text); });
            String v = "new";
            a.exchangeGroup(L"v", v);
        }
        // Disarmed before the checks, which use files themselves.
        platform::files::fault::reset();
        if (errors.empty())
            break;
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "Failed to write to \"" + str(path) + "\")");
        EXPECT_EQ(readFile(path), "<old/>");
        // Stops the loop if the failures never cease.
        ASSERT_LT(step, 20);
    }
    EXPECT_EQ(readFile(path), declaration + "<v>new</v>");
    // Only the target may remain in the folder, so the failed rounds left no temporary files
    // behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1u);
}

// The exception destroys the archive while the group is still open. Half a document must not take
// the place of the old file, nor stay in the folder under another name.
TEST(ArchiveXml, AnExceptionWhileWritingReplacesNothing)
{
    const auto folder = scratchFolder();
    const auto path = folder / "target.xml";
    writeFile(path, "<old/>");
    try {
        ArchiveXml a(str(path), ArchiveSaveFile);
        a.beginGroup(L"half");
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(readFile(path), "<old/>");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1u);
}

// Pretty output puts the declaration and each element on lines of their own and indents by four
// spaces. Reading it back shows that the added white space does not hinder the search, and that y
// is found without reading x first.
TEST(ArchiveXml, StreamsAndPrettyOutput)
{
    std::ostringstream out;
    {
        ArchiveXml a(&out, ArchiveSaveFile);
        a.setPrettyPrint();
        a.beginGroup(L"r");
        int x = 1, y = 2;
        a.exchangeGroup(L"x", x);
        a.exchangeGroup(L"y", y);
        a.endGroup();
    }
    EXPECT_EQ(out.str(), declaration + "\n<r>\n    <x>1</x>\n    <y>2</y>\n</r>\n");
    std::istringstream in(out.str());
    ArchiveXml r(&in, ArchiveLoad);
    ASSERT_TRUE(r.beginGroup(L"r"));
    int y = 0;
    EXPECT_TRUE(r.exchangeGroup(L"y", y));
    EXPECT_EQ(y, 2);
}

// Over an input stream only a loading archive reads, and only a stream it was given.
TEST(ArchiveXml, OnlyALoadingArchiveReadsItsInputStream)
{
    struct Case
    {
        const char* name;
        ArchiveMode mode;
        bool withStream;
        bool readsGroup;
    };
    const Case cases[] = {
        { "loading", ArchiveLoad, true, true },
        { "loading without a stream", ArchiveLoad, false, false },
        { "saving", ArchiveSaveFile, true, false },
        { "plain mode", ArchiveMode(0), true, false },
    };
    const std::string document = declaration + "<r><x>7</x></r>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(document);
        ArchiveXml a(c.withStream ? &in : nullptr, c.mode);
        // A position of 0 means that not even the encoding mark was looked for, so the stream's
        // owner can still read it from the start.
        if (!c.readsGroup)
            EXPECT_EQ(in.tellg(), std::streampos(0)) << "bytes taken from the stream";
        if (c.mode & ArchiveLoad) {
            EXPECT_EQ(a.beginGroup(L"r"), c.readsGroup);
            // Needed in both loading cases: without a stream the group is missing, and a missing
            // group has to be closed too.
            a.endGroup();
        } else {
            EXPECT_EQ(bodyOf(a), String()) << "nothing read into the document";
        }
    }
}

// With decoding off, the entity reference reaches the caller as it stands in the document.
TEST(ArchiveXml, DisabledTextDecodingKeepsRawText)
{
    ArchiveXml a(ArchiveLoad);
    a.disableTextDecoding();
    a.fromString("<r>a&amp;b</r>");
    String v;
    ASSERT_TRUE(a.exchangeGroup(L"r", v));
    EXPECT_EQ(v, String("a&amp;b"));
}

// A memento keeps the position it was made at, here part, and what it needs to read from there.
// The archive can move on and be destroyed meanwhile.
TEST(ArchiveXmlMemento, ReadsLaterAndOutlivesItsArchive)
{
    RCPtr<ArchiveMemento> memento;
    // Outlives the archive on purpose: the listener refers to it and is called once more through
    // the memento.
    std::vector<String> errors;
    {
        ArchiveXml a(ArchiveLoad);
        a.fromString("<doc><part k=\"v\"><n>4</n></part><tail>9</tail></doc>");
        a.errorSignal().connect(nullptr, [&](const String& t) { errors.push_back(t); });
        ASSERT_TRUE(a.beginGroup(L"doc"));
        ASSERT_TRUE(a.beginGroup(L"part"));
        memento = a.createMemento();
        a.endGroup();
        int tail = 0;
        EXPECT_TRUE(a.exchangeGroup(L"tail", tail));
        EXPECT_EQ(tail, 9);
    }
    ASSERT_TRUE(memento);
    // One reference, held by this test: the archive kept none for itself.
    EXPECT_EQ(memento->referenceCount(), 1);
    String k;
    EXPECT_TRUE(memento->exchangeElement(L"k", k));
    EXPECT_EQ(k, String("v"));
    int n = 0;
    EXPECT_TRUE(memento->exchangeGroup(L"n", n));
    EXPECT_EQ(n, 4);
    memento->reportError("shared listeners");
    EXPECT_EQ(errors.size(), 1u);

    RCPtr<ArchiveMemento> copy = memento->clone();
    EXPECT_EQ(copy->currentName(), String("part"));

    ArchiveXml target(0);
    target.beginGroup(L"copy");
    // Copies what is inside part, its attributes and children, but not the part element, so the
    // contents can go under another name. That n was read before does not remove it from the copy.
    copy->writeContentsTo(target);
    target.endGroup();
    EXPECT_EQ(bodyOf(target), String("<copy k=\"v\"><n>4</n></copy>"));
}

// A plain stream archive has no document to return to, so callers must be ready for a null
// memento.
TEST(ArchiveXmlMemento, StreamArchivesHaveNone)
{
    std::ostringstream out;
    Archive a(&out, 0);
    EXPECT_FALSE(a.createMemento());
}

} // namespace
