// Typed archive: binary value and string bytes, text forms, sequences, guards, byte-order marks.
#include "vork/stream/archive.h"

#include <deque>
#include <limits>
#include <list>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testing/alloc_counter.h"
#include "vork/base/exception.h"

namespace {

using vork::Archive;
using vork::String;

// Takes ints so that values above 0x7F can stand in the list; each is cut down to one byte. Zero
// bytes are kept as data, since the string grows one char at a time.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// Mode 0 has neither the load nor the text bit set, so the archive saves in binary form. The value
// is taken as a copy because exchange() serves both directions and needs a variable it could also
// load into.
template <class T>
std::string saveBinary(T value, bool wide = true)
{
    std::ostringstream out;
    Archive a(&out, 0);
    a.setWideStrings(wide);
    a.exchange(value);
    return out.str();
}

// Needs no argument for wide or narrow strings, because each saved string carries its own flag
// byte. Bytes left over after the value go unnoticed here. The value starts out zeroed, so a load
// that stored nothing would return zero and not an undefined value.
template <class T>
T loadBinary(const std::string& data)
{
    std::istringstream in(data);
    Archive a(&in, vork::ArchiveLoad);
    T value {};
    a.exchange(value);
    return value;
}

// Numbers are saved with the lowest byte first and nothing in front of them. For example, short -2
// is 0xFFFE and becomes FE FF, and 1.0f has the bits 0x3F800000 and becomes 00 00 80 3F.
TEST(BinaryArchive, ValueBytes)
{
    EXPECT_EQ(saveBinary(1), bytes({1, 0, 0, 0}));
    EXPECT_EQ(saveBinary(true), bytes({1}));
    EXPECT_EQ(saveBinary(static_cast<short>(-2)), bytes({0xFE, 0xFF}));
    EXPECT_EQ(saveBinary(0x0102030405060708LL), bytes({8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(saveBinary(1.0f), bytes({0, 0, 0x80, 0x3F}));
    EXPECT_EQ(saveBinary(2.0L).size(), 8u); // long double travels as a double
    // Where std::int64_t is long and not long long, this picks a different overload from the long
    // long line above, and it must still take eight bytes.
    EXPECT_EQ(saveBinary(std::int64_t(-1)).size(), 8u);
}

// T comes from the argument, so the casts at the calls decide which overload is tested. The
// comparison is exact, with no tolerance for floating-point values.
template <class T>
void expectBinaryRoundTrip(T value)
{
    EXPECT_EQ(loadBinary<T>(saveBinary(value)), value) << typeid(T).name();
}

TEST(BinaryArchive, EveryTypeRoundTrips)
{
    expectBinaryRoundTrip(true);
    expectBinaryRoundTrip('z');
    expectBinaryRoundTrip(static_cast<signed char>(-100));
    expectBinaryRoundTrip(static_cast<unsigned char>(200));
    expectBinaryRoundTrip(static_cast<short>(-30000));
    expectBinaryRoundTrip(static_cast<unsigned short>(60000));
    expectBinaryRoundTrip(-2000000000);
    expectBinaryRoundTrip(4000000000u);
    expectBinaryRoundTrip(std::numeric_limits<long long>::min());
    expectBinaryRoundTrip(std::numeric_limits<unsigned long long>::max());
    // The width of long differs between platforms, so its two ends are checked for a round trip
    // without stating a byte count.
    expectBinaryRoundTrip(std::numeric_limits<long>::min());
    expectBinaryRoundTrip(std::numeric_limits<unsigned long>::max());
    expectBinaryRoundTrip(3.25f);
    expectBinaryRoundTrip(-1.0e300);
    // 0.5 is exact as a double. A long double that a double cannot hold, such as 0.1L where long
    // double is wider, would come back changed and fail the exact comparison.
    expectBinaryRoundTrip(0.5L);
    // Covers letters outside ASCII and a character beyond U+FFFF, which has to be split into two
    // UTF-16 units when saved and joined again when loaded.
    expectBinaryRoundTrip(String(L"\u00E9t\u00E9 \U0001F600"));
    expectBinaryRoundTrip(std::wstring(L"wide"));
}

TEST(BinaryArchive, BoolByteOtherThanOneReadsTrue)
{
    EXPECT_TRUE(loadBinary<bool>(bytes({2})));
    EXPECT_FALSE(loadBinary<bool>(bytes({0})));
}

// A string is a four-byte count, a flag byte (1 for UTF-16 units, 0 for single bytes) and then the
// text with no terminator. "ab" thus takes 4 + 1 + 4 = 9 bytes in the wide form and 4 + 1 + 2 = 7
// in the narrow one.
TEST(BinaryArchive, StringForms)
{
    EXPECT_EQ(saveBinary(String("ab"), true), bytes({2, 0, 0, 0, 1, 'a', 0, 'b', 0}));
    EXPECT_EQ(saveBinary(String("ab"), false), bytes({2, 0, 0, 0, 0, 'a', 'b'}));
    // Both forms load through the same call: the flag byte in the data selects the form, and the
    // reader sets no option.
    EXPECT_EQ(loadBinary<String>(bytes({2, 0, 0, 0, 1, 'a', 0, 'b', 0})), String("ab"));
    EXPECT_EQ(loadBinary<String>(bytes({2, 0, 0, 0, 0, 'a', 'b'})), String("ab"));
    // An empty string still writes its flag byte, so it takes five bytes and not four.
    EXPECT_EQ(saveBinary(String()), bytes({0, 0, 0, 0, 1}));
    EXPECT_EQ(loadBinary<String>(bytes({0, 0, 0, 0, 1})), String());
    // a character beyond U+FFFF counts as two UTF-16 units
    EXPECT_EQ(saveBinary(String(L"\U0001F600")), bytes({2, 0, 0, 0, 1, 0x3D, 0xD8, 0x00, 0xDE}));
    // ANSI bytes are Windows-1252
    EXPECT_EQ(loadBinary<String>(bytes({1, 0, 0, 0, 0, 0x80})), String(L"\u20AC"));
}

TEST(BinaryArchive, ReadFailures)
{
    struct Case
    {
        const char* name;
        std::string data;
        String message;
    };
    // The last count is 0x7F000000, which is refused as a number before any text is looked for,
    // hence the different message. The smaller counts in the next test but one pass that check and
    // fail as an end of file.
    const Case cases[] = {
        {"short int", bytes({1, 0}), "Unexpected end of file or read failure"},
        {"string text cut off", bytes({3, 0, 0, 0, 1, 'a', 0}), "Unexpected end of file or read failure"},
        {"absurd string count", bytes({0, 0, 0, 0x7F, 1}), "Archive appears to be corrupted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.data);
        Archive a(&in, vork::ArchiveLoad);
        try {
            // The size of the data selects the type to read: two bytes are too few for an int. A
            // new string case must therefore not be exactly two bytes long.
            if (c.data.size() == 2) {
                int v;
                a.exchange(v);
            } else {
                String s;
                a.exchange(s);
            }
            // FAIL() returns from the test function and throws nothing by default, so the handler
            // below does not swallow it; the remaining cases are then not run.
            FAIL() << "no exception";
        } catch (const vork::ArchiveException& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// A stream that cannot seek, so that it cannot tell how much it still holds.
class UnseekableBuffer : public std::streambuf
{
public:
    // The seek functions inherited from std::streambuf answer -1 and are not overridden, so
    // tellg() and seekg() fail on a stream over this buffer while plain reads work.
    explicit UnseekableBuffer(std::string data) : data_(std::move(data))
    {
        // The pointers must go into the member, since the parameter has been moved from and ends
        // with the constructor. All the data is in the get area from the start, so the inherited
        // underflow() reports the end of file after the last byte.
        setg(data_.data(), data_.data(), data_.data() + data_.size());
    }

private:
    std::string data_;
};

TEST(BinaryArchive, ACountIsCheckedAgainstTheInputBeforeAllocating)
{
    struct Case
    {
        const char* name;
        std::string data;
    };
    // The first two counts are 0x08000000, or 134,217,728 units, which would be 256 MB in the wide
    // form. The third asks for three units, which is six bytes, with five behind it. The fourth
    // asks for 67,108,864 units with four bytes behind it.
    const Case cases[] = {
        {"largest wide count, nothing behind", bytes({0, 0, 0, 8, 1})},
        {"largest narrow count, nothing behind", bytes({0, 0, 0, 8, 0})},
        {"wide count one unit above the bytes behind", bytes({3, 0, 0, 0, 1, 'a', 0, 'b', 0, 'c'})},
        {"large count, a few bytes behind", bytes({0, 0, 0, 4, 1, 'a', 0, 'b', 0})},
    };
    for (const Case& c : cases) {
        // An unseekable stream cannot be asked for its remaining length, so the bound on memory
        // has to hold without that knowledge too.
        for (const bool seekable : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (seekable ? ", seekable" : ", not seekable"));
            std::istringstream seekableStream(c.data);
            UnseekableBuffer buffer(c.data);
            std::istream unseekableStream(&buffer);
            // The cast gives both branches of the conditional one common pointer type.
            Archive a(seekable ? static_cast<std::istream*>(&seekableStream) : &unseekableStream, vork::ArchiveLoad);
            String s;
            // Reset last, after the streams and the archive are set up, so that their own
            // allocations do not count against the read.
            qor::testing::resetLargestAllocation();
            try {
                a.exchange(s);
                FAIL() << "no exception";
            } catch (const vork::ArchiveReadFailException& e) {
                EXPECT_EQ(e.message(), String("Unexpected end of file or read failure"));
            }
            // The bound is far below what the large counts would claim, yet leaves room for a
            // small working buffer and the exception.
            EXPECT_LT(qor::testing::largestAllocation(), std::size_t(256 * 1024));
        }
    }
    // a count that the input does hold still reads, from either kind of stream
    const std::string full = bytes({2, 0, 0, 0, 1, 'o', 0, 'k', 0, 'x'});
    UnseekableBuffer buffer(full);
    std::istream unseekable(&buffer);
    std::istringstream seekable(full);
    for (std::istream* in : {static_cast<std::istream*>(&seekable), &unseekable}) {
        Archive a(in, vork::ArchiveLoad);
        String s;
        a.exchange(s);
        EXPECT_EQ(s, String("ok"));
        // The byte behind the string must be the next one read: comparing the count with the input
        // may neither move the position nor lose bytes read ahead.
        char rest = 0;
        a.exchange(rest);
        EXPECT_EQ(rest, 'x');
    }
}

// An archive can be built without a stream; the failure comes at the first exchange(). The load
// bit decides whether the message names the input or the output stream.
TEST(BinaryArchive, MissingStreams)
{
    Archive loader(vork::ArchiveLoad);
    int v = 0;
    try {
        loader.exchange(v);
        FAIL();
    } catch (const vork::ArchiveException& e) {
        EXPECT_EQ(e.message(), String("Attempted to get invalid input stream"));
    }
    Archive saver(0);
    try {
        saver.exchange(v);
        FAIL();
    } catch (const vork::ArchiveException& e) {
        EXPECT_EQ(e.message(), String("Attempted to get invalid output stream"));
    }
}

TEST(BinaryArchive, SequencesAndGroupsOnAStream)
{
    std::ostringstream out;
    {
        Archive a(&out, 0);
        std::vector<String> names {"x", "yz"};
        a.exchangeSequence(names);
        int missing = 5;
        // The reader below makes no matching call, so this must also write nothing; otherwise the
        // count of the next sequence would be taken from the wrong bytes.
        EXPECT_FALSE(a.exchangeGroup(L"absent", missing)); // no groups on a stream
        std::list<int> empty;
        a.exchangeSequence(empty);
    }
    EXPECT_EQ(out.str().substr(0, 4), bytes({2, 0, 0, 0}));
    std::istringstream in(out.str());
    Archive a(&in, vork::ArchiveLoad);
    // Loading replaces what the container held. The container type may differ from the saved one,
    // here vector to deque, because the bytes hold just a count and the elements.
    std::deque<String> names {"old"};
    a.exchangeSequence(names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], String("yz"));
    // A count of zero must empty the container, not leave the caller's two elements in place.
    std::list<int> empty {1, 2};
    a.exchangeSequence(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(BinaryArchive, MapsTravelAsCountAndPairsInKeyOrder)
{
    std::ostringstream out;
    {
        Archive a(&out, 0);
        // Inserted as b, a, but std::map iterates in key order, so "a" is written first.
        std::map<String, String> map {{"b", "2"}, {"a", "1"}};
        a.exchangeMap(map);
    }
    // count, then "a" "1" "b" "2" as wide strings of one unit each
    const std::string wideA = bytes({1, 0, 0, 0, 1, 'a', 0});
    EXPECT_EQ(out.str().substr(0, 4), bytes({2, 0, 0, 0}));
    // The first key starts right after the four-byte count and takes seven bytes: four for its own
    // count, one flag and two for the single unit.
    EXPECT_EQ(out.str().substr(4, 7), wideA);
    std::istringstream in(out.str());
    Archive a(&in, vork::ArchiveLoad);
    std::map<String, String> read {{"old", "x"}};
    a.exchangeMap(read);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(read, (std::map<String, String> {{"a", "1"}, {"b", "2"}}));
}

// A text archive that keeps its strings in a queue, as structured archives do in their documents.
class QueueArchive : public Archive
{
public:
    // Adds the text bit to whatever mode the caller gives, so values pass through readString() and
    // writeString(). No stream is handed over, and none is needed for this.
    explicit QueueArchive(vork::ArchiveMode mode) : Archive(mode | vork::ArchiveText) {}
    // Once the queue is used up, the value stays as the caller had it and nothing is thrown, so a
    // test must supply one text for each exchange().
    void readString(String& value) override
    {
        if (at < texts.size())
            value = texts[at++];
    }
    void writeString(const String& value) override { texts.push_back(value); }
    std::vector<String> texts;
    // Index of the next text to read. It moves forward in readString() alone, and writing leaves
    // it as it is.
    std::size_t at = 0;
};

// The text form of a double keeps six significant digits, so 3.14159265 is saved as "3.14159".
// signed char and unsigned char are written as numbers, while a plain char is written as its
// letter.
TEST(TextArchive, ValueForms)
{
    QueueArchive out(0);
    double pi = 3.14159265;
    bool no = false;
    unsigned char byte = 200;
    signed char small = -5;
    char letter = 'q';
    float f = 0.1f;
    long long big = -9000000000LL;
    out.exchange(pi);
    out.exchange(no);
    out.exchange(byte);
    out.exchange(small);
    out.exchange(letter);
    out.exchange(f);
    out.exchange(big);
    const std::vector<String> expected {"3.14159", "0", "200", "-5", "q", "0.1", "-9000000000"};
    EXPECT_EQ(out.texts, expected);

    QueueArchive in(vork::ArchiveLoad);
    in.texts = out.texts;
    // The start values differ from the expected ones, so a load that stored nothing would be
    // caught; the flag starts true because false was saved.
    double pi2 = 0;
    bool no2 = true;
    unsigned char byte2 = 0;
    signed char small2 = 0;
    char letter2 = 0;
    float f2 = 0;
    long long big2 = 0;
    in.exchange(pi2);
    in.exchange(no2);
    in.exchange(byte2);
    in.exchange(small2);
    in.exchange(letter2);
    in.exchange(f2);
    in.exchange(big2);
    // Compared with the shortened value and not with pi, since the digits dropped on saving cannot
    // come back.
    EXPECT_DOUBLE_EQ(pi2, 3.14159);
    EXPECT_FALSE(no2);
    EXPECT_EQ(byte2, 200);
    EXPECT_EQ(small2, -5);
    EXPECT_EQ(letter2, 'q');
    EXPECT_FLOAT_EQ(f2, 0.1f);
    EXPECT_EQ(big2, -9000000000LL);
}

TEST(TextArchive, Parsing)
{
    struct Case
    {
        const char* text;
        bool ok;
        int value;
    };
    // "0x" and "$" introduce hexadecimal and "b" binary digits: 0x1F is 16 + 15 = 31, and b101 is
    // 4 + 1 = 5. "abc" has no prefix, so it is not taken as hexadecimal and fails.
    const Case ints[] = {{"0x1F", true, 31}, {"$ff", true, 255}, {"b101", true, 5}, {"-12", true, -12}, {"abc", false, 0}};
    for (const Case& c : ints) {
        SCOPED_TRACE(c.text);
        QueueArchive in(vork::ArchiveLoad);
        in.texts = {String(c.text)};
        int v = -1;
        if (c.ok) {
            in.exchange(v);
            EXPECT_EQ(v, c.value);
        } else {
            EXPECT_THROW(in.exchange(v), vork::BadStringConversion);
            // A failed conversion must leave the variable alone, so the parsed result may be
            // stored after the parse has succeeded but not before.
            EXPECT_EQ(v, -1);
        }
    }
    QueueArchive empty(vork::ArchiveLoad);
    empty.texts = {"", ""};
    int kept = 17;
    bool keptFlag = true;
    empty.exchange(kept); // an empty value leaves what the caller had
    empty.exchange(keptFlag);
    EXPECT_EQ(kept, 17);
    EXPECT_TRUE(keptFlag);

    QueueArchive bools(vork::ArchiveLoad);
    // Words are accepted in either letter case and also by their first letter, and a number other
    // than 0 or 1 counts as true. Each flag starts as the opposite of its expected result.
    bools.texts = {"yes", "N", "17"};
    bool a = false, b = true, c = false;
    bools.exchange(a);
    bools.exchange(b);
    bools.exchange(c);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);

    QueueArchive reals(vork::ArchiveLoad);
    reals.texts = {"2.5e3", "pi"};
    double r = 0;
    reals.exchange(r);
    EXPECT_DOUBLE_EQ(r, 2500.0);
    try {
        reals.exchange(r);
        FAIL();
    } catch (const vork::BadStringConversion& e) {
        // The message quotes the text as it was read and names the target type.
        EXPECT_EQ(e.message(), String("Converting: \"pi\" to type: double"));
    }
}

// Records the calls the typed bit routes to the virtual typed operations.
class TypedArchive : public QueueArchive
{
public:
    // The base constructor adds the text bit, so the mode is typed and text, without the load bit.
    TypedArchive() : QueueArchive(vork::ArchiveTyped) {}
    using Archive::write;
    // Declaring one write() would hide the other inherited overloads, hence the using line above.
    // The "int:" prefix shows in the queue that a value came through this operation.
    void write(int value) override { texts.push_back(String("int:") + String::number(value)); }
};

TEST(TextArchive, TypedBitCallsTypedOperations)
{
    TypedArchive a;
    int v = 7;
    short s = 3;
    a.exchange(v);
    // write() is not overridden for short, so it ends as plain "3". Had it been widened to int on
    // the way, the queue would hold "int:3".
    a.exchange(s);
    const std::vector<String> expected {"int:7", "3"};
    EXPECT_EQ(a.texts, expected);
}

TEST(Archive, ErrorSignalReachesListeners)
{
    // No stream is attached: reporting an error does not need one.
    Archive a(0);
    std::vector<String> seen;
    a.errorSignal().connect(nullptr, [&](const String& text) { seen.push_back(text); });
    a.reportError("boom");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], String("boom"));
    Archive copy(a); // shares the listeners
    copy.reportError("again");
    EXPECT_EQ(seen.size(), 2u);
}

TEST(ByteOrderMark, Detection)
{
    struct Case
    {
        const char* name;
        std::string data;
        int codePage;
        std::streamoff after;
    };
    // The UTF-16LE mark FF FE is also the start of the UCS-4LE mark FF FE 00 00, so the longer one
    // must win when all four bytes are there. With three bytes, FF FE 00, the result is 1200 and
    // the zero is handed back. Input without a complete mark gives 28591 and nothing is consumed.
    const Case cases[] = {
        {"utf-8", bytes({0xEF, 0xBB, 0xBF, '<'}), 65001, 3},
        {"utf-16le", bytes({0xFF, 0xFE, '<', 0}), 1200, 2},
        {"utf-16be", bytes({0xFE, 0xFF, 0, '<'}), 1201, 2},
        {"ucs-4le wins over utf-16le", bytes({0xFF, 0xFE, 0, 0, 0x41, 0, 0, 0}), 12000, 4},
        {"ucs-4be", bytes({0, 0, 0xFE, 0xFF}), 12001, 4},
        {"no mark", "<a/>", 28591, 0},
        {"partial utf-8 mark", bytes({0xEF, 0xBB, 'x'}), 28591, 0},
        {"empty", "", 28591, 0},
        {"utf-16le mark alone", bytes({0xFF, 0xFE}), 1200, 2},
        {"utf-16le mark and one zero", bytes({0xFF, 0xFE, 0}), 1200, 2},
        {"utf-8 mark alone", bytes({0xEF, 0xBB, 0xBF}), 65001, 3},
        {"ucs-4be mark cut short", bytes({0, 0, 0xFE}), 28591, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.data);
        EXPECT_EQ(vork::readByteOrderMark(in), c.codePage);
        // tellg() answers -1 on a failed stream. For inputs shorter than the longest mark, this
        // therefore also checks that the stream is left usable after running into its end.
        EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), c.after);
    }
}

TEST(ByteOrderMark, OnlyAtTheStart)
{
    std::istringstream in("<abc");
    // Moves the stream to position 1. The refusal must leave it there, as checked at the end.
    in.get();
    try {
        vork::readByteOrderMark(in);
        FAIL();
    } catch (const vork::ArchiveException& e) {
        EXPECT_EQ(e.message(), String("Byte order mark may only be read when stream is at start position"));
    }
    EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), 1);
}

TEST(StreamText, Decoding)
{
    struct Case
    {
        const char* name;
        std::string data;
        int codePage;
        String text;
    };
    // Code page 28591 is decoded as Windows-1252, so 0x80 becomes the euro sign and not a control
    // character. The big-endian pair D83D DE00 joins to 0x10000 + 0xF400 + 0x200 = U+1F600.
    const Case cases[] = {
        {"utf-8", "a\xC3\xA9", 65001, String(L"a\u00E9")},
        {"latin-1 read as 1252", "\x80\xE9", 28591, String(L"\u20AC\u00E9")},
        {"utf-16le", bytes({'h', 0, 'i', 0}), 1200, "hi"},
        {"utf-16be with a pair", bytes({0xD8, 0x3D, 0xDE, 0x00}), 1201, String(L"\U0001F600")},
        {"empty", "", 65001, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.data);
        // Decoding replaces the old text and does not append to it, even when the input is empty.
        String out = "previous";
        vork::decodeStreamText(in, out, c.codePage);
        EXPECT_EQ(out, c.text);
    }
    // A mark can be recognised although its text cannot be decoded: 12000 is a valid answer from
    // readByteOrderMark(), yet decodeStreamText() throws for it. Code that chains the two must
    // expect that.
    std::istringstream in(bytes({0xFF, 0xFE, 0, 0, 0x41, 0, 0, 0}));
    ASSERT_EQ(vork::readByteOrderMark(in), 12000);
    String out;
    try {
        vork::decodeStreamText(in, out, 12000);
        FAIL();
    } catch (const vork::ArchiveException& e) {
        EXPECT_EQ(e.message(), String("Unhandled codepage"));
    }
}

} // namespace
