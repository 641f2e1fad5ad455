// Store item trees as XML: the text of every value type, the data block, the element tree, the round
// trip through the reader, and what the reader refuses.
#include "trelliq/setup/store_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "store_tree_compare.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/value_interface.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"

namespace {

/// The first value id of the vocabulary with that store type (and at least `from`).
std::uint16_t vidOfType(int type, std::uint16_t from = 0)
{
    // Entries are tried in vocabulary order, so the result is the first match there, not
    // necessarily the lowest id. 0 means that no entry fits, and callers assert against it before
    // using the id.
    for (std::size_t i = 0; i < vocabulary::valueCount(); ++i) {
        const std::uint16_t vid = vocabulary::valueEntry(i)->id;
        if (vid >= from && CBX_vidType(vid) == type)
            return vid;
    }
    return 0;
}

std::string xmlOf(StoreItem* item)
{
    std::ostringstream out;
    writeStoreItemXml(item, out);
    return out.str();
}

std::string attribute(std::uint16_t vid, const std::string& text)
{
    // The leading space ties the match to the start of an attribute name, so a longer name that
    // merely ends in the same letters is not found by mistake.
    return " " + vork::toUtf8(valueAttributeName(vid)) + "=\"" + text + "\"";
}

void setData(StoreItem* item, const std::vector<std::uint8_t>& bytes)
{
    StoreDataDescriptor descriptor {};
    descriptor.flags = 8;
    descriptor.size = bytes.size();
    descriptor.data = const_cast<std::uint8_t*>(bytes.data());
    // A failed ASSERT leaves only this helper, not the test that called it, so the calling test
    // runs on without the data block. It is also why the helper returns void.
    ASSERT_EQ(CBX_insertData(item, &descriptor, 0), 0);
}

TEST(StoreXmlWrite, SmallTreeByteExact)
{
    Calbrin5::LegacySession session;
    StoreItem* scalar = Calbrin5::appendItem(session.root(), TID_SCALAR);
    SetupItemAdaptor values(scalar);
    values.insertUtf16(VID_NAME, L"Oil");
    values.insertValueT<double>(VID_MULTIPLIER, 0.1);
    StoreItem* notes = Calbrin5::appendItem(scalar, TID_NOTES);
    SetupItemAdaptor(notes).insertUtf16(VID_LONG_VARSTR, L"plain");
    // Comparing the whole text pins down the declaration, the two-space indentation, the attribute
    // order and the short form of elements without children. The root is written as "calbrin", and
    // 0.1 appears in its short form rather than with all the digits of the stored double.
    EXPECT_EQ(xmlOf(session.root()),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
        "<calbrin>\n"
        "  <SCALAR NAME=\"Oil\" MULTIPLIER=\"0.1\">\n"
        "    <NOTES LONG_VARSTR=\"plain\"/>\n"
        "  </SCALAR>\n"
        "</calbrin>\n");
    // A tree whose top item has a type is written under that type's name.
    EXPECT_EQ(xmlOf(notes).find("<NOTES LONG_VARSTR="), xmlOf(notes).find('\n') + 1);
}

TEST(StoreXmlWrite, ValueTextsByType)
{
    // Each case stores raw bytes under a value id, expects one exact attribute text, and then
    // reads that text into a second session.
    struct Case
    {
        const char* name;
        std::uint16_t vid;
        std::vector<std::uint8_t> bytes;
        std::string text;
        bool sameBytes = true; ///< false: the value reads back equal, not byte for byte
    };
    const double tenth = 0.1;
    const double third = 1.0 / 3.0;
    // The smallest positive double. A writer or reader that flushes subnormal numbers to zero
    // would lose it.
    const double tiny = 5e-324;
    // Copies the object as it lies in memory, so the expected bytes follow the byte order of the
    // machine that runs the test.
    auto bytesOf = [](const auto& v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        return std::vector<std::uint8_t>(p, p + sizeof v);
    };
    const std::uint64_t big = 18446744073709551615ull;
    // Integers are written unsigned: the bytes FF FF give 65535 and not -1, and 4000000000 lies
    // above the signed 32-bit maximum of 2147483647. A boolean stored as 7 is written as "1", so
    // its original byte cannot come back. The doubles use the shortest text that still reads back
    // to the same bits, such as 0.3333333333333333 for one third.
    const Case cases[] = {
        { "booleanSet", vidOfType(1), { 7 }, "1", false },
        { "booleanClear", vidOfType(1), { 0 }, "0" },
        { "byte", vidOfType(2), { 200 }, "200" },
        { "wordMinusOne", vidOfType(3), { 0xFF, 0xFF }, "65535" },
        { "long", vidOfType(4), bytesOf(std::uint32_t(4000000000u)), "4000000000" },
        { "unsigned64", vidOfType(5, 13500), bytesOf(big), "18446744073709551615" },
        { "doubleTenth", VID_MULTIPLIER, bytesOf(tenth), "0.1" },
        { "doubleThird", VID_MULTIPLIER, bytesOf(third), "0.3333333333333333" },
        { "doubleSubnormal", VID_MULTIPLIER, bytesOf(tiny), "5e-324" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An id of 0 means the vocabulary has no value of that type; the test then stops here
        // instead of storing under an id that does not exist.
        ASSERT_NE(c.vid, 0);
        Calbrin5::LegacySession session;
        StoreItem* item = Calbrin5::appendItem(session.root(), TID_SCALAR);
        ASSERT_EQ(CBX_setValue(item, c.vid, c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size())), 0);
        const std::string xml = xmlOf(session.root());
        EXPECT_NE(xml.find(attribute(c.vid, c.text)), std::string::npos) << xml;
        Calbrin5::LegacySession again;
        readStoreItemXml(again.root(), xml);
        // For the boolean the path is 7, then "1", then the byte 1. A tree comparison would report
        // that difference, so only the normalised byte is checked.
        if (c.sameBytes)
            EXPECT_EQ(storetest::treeDifference(session.root(), again.root()), "");
        else
            EXPECT_EQ(storetest::valueBytes(CBX_getItem(again.root(), TID_SCALAR, 0), c.vid), std::vector<std::uint8_t> { 1 });
    }
}

// Texts of every text type are written as they read: short, long and the five-byte version text.
TEST(StoreXmlWrite, TextsOfEachTextType)
{
    const struct
    {
        const char* name;
        int type;
        const char* text;
    } cases[] = {
        { "short text", 7, "Oil pressure" },
        { "long text", 8, "a longer note" },
        { "five-byte text", 11, "3.2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The id is looked up by store type, so the case does not depend on one particular value
        // name being in the vocabulary.
        const std::uint16_t vid = vidOfType(c.type);
        ASSERT_NE(vid, 0);
        Calbrin5::LegacySession session;
        StoreItem* item = Calbrin5::appendItem(session.root(), TID_SCALAR);
        ASSERT_EQ(CBX_setUtf8(item, vid, c.text), 0);
        const std::string xml = xmlOf(session.root());
        EXPECT_NE(xml.find(attribute(vid, c.text)), std::string::npos) << xml;
        Calbrin5::LegacySession again;
        readStoreItemXml(again.root(), xml);
        EXPECT_EQ(storetest::treeDifference(session.root(), again.root()), "");
    }
}

TEST(StoreXmlWrite, DataBlocks)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* element;
    };
    // In base64 the bytes 0, 1, 2 become "AAEC" and the single 255 becomes "/w==". An empty block
    // still gets its element and an empty CDATA section, because otherwise the value would be
    // missing after reading.
    const Case cases[] = {
        { "bytes", { 0, 1, 2, 255 }, "<v:data>\n<![CDATA[AAEC/w==]]>" },
        { "empty", {}, "<v:data>\n<![CDATA[]]>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calbrin5::LegacySession session;
        setData(session.root(), c.bytes);
        const std::string xml = xmlOf(session.root());
        EXPECT_NE(xml.find(c.element), std::string::npos) << xml;
        Calbrin5::LegacySession again;
        readStoreItemXml(again.root(), xml);
        EXPECT_EQ(storetest::treeDifference(session.root(), again.root()), "");
        // The tree comparison alone would pass if both sessions held the same wrong bytes, so the
        // result is also compared with the input. For the empty block it is the tree comparison
        // that proves the value exists, since a missing value could read as no bytes too.
        EXPECT_EQ(storetest::valueBytes(again.root(), VID_DATA), c.bytes);
    }
}

TEST(StoreXmlWrite, TextsAndNestedTreesRoundTrip)
{
    Calbrin5::LegacySession session;
    StoreItem* root = session.root();
    // Quotes, the ampersand and angle brackets all have a meaning in XML, so this name survives
    // only if the writer escapes them.
    SetupItemAdaptor(root).insertUtf16(VID_NAME, L"Top's \"quoted\" & <marked>");
    StoreItem* scalar = Calbrin5::appendItem(root, TID_SCALAR);
    SetupItemAdaptor values(scalar);
    // An XML parser turns literal tabs and line breaks inside an attribute into spaces and joins
    // "\r\n" into one line end. The comparison therefore holds only when these characters are
    // written in escaped form.
    values.insertUtf16(VID_NAME, vork::String(L"\u00D6l \u2013 tab\tline\nreturn\r\nend"));
    // -0.0 equals 0.0 as a number, so only the byte comparison notices a lost sign.
    values.insertValueT<double>(VID_MULTIPLIER, -0.0);
    // The next double above 1, about 1.0000000000000002. Writing too few digits would turn it into
    // exactly 1.
    values.insertValueT<double>(VID_OFFSET, std::nextafter(1.0, 2.0));
    // The first item of the pair stays empty and the second holds a value, so dropping the empty
    // one or swapping the two changes the tree.
    Calbrin5::appendItem(scalar, TID_FT_IOPAIR);
    SetupItemAdaptor(Calbrin5::appendItem(scalar, TID_FT_IOPAIR)).insertValueT<std::uint16_t>(VID_FTI_WORD, 9);
    Calbrin5::appendItem(root, TID_FUNCTION);
    // A chain of 200 nested items with a data block at its end checks that depth does not cut off
    // the writer, the reader or the recursive comparison.
    StoreItem* deep = root;
    for (int i = 0; i < 200; ++i)
        deep = Calbrin5::appendItem(deep, TID_NOTES);
    setData(deep, { 1, 2, 3 });

    // This pair of functions goes through a vork::String instead of the UTF-8 stream and bytes
    // that the other tests use.
    const vork::String text = storeItemToXml(root);
    Calbrin5::LegacySession again;
    storeItemFromXml(again.root(), text);
    EXPECT_EQ(storetest::treeDifference(root, again.root()), "");

    // Pasting the text of one item under a parent adds one child of that type.
    Calbrin5::LegacySession target;
    storeItemFromXml(target.root(), storeItemToXml(scalar));
    ASSERT_EQ(CBX_getItemCount(target.root(), TID_SCALAR), 1u);
    EXPECT_EQ(storetest::treeDifference(scalar, CBX_getItem(target.root(), TID_SCALAR, 0)), "");
}

// Reading: names by vocabulary or as "_" and a number, values as attributes or v: elements, the
// text of each store type, data blocks, and the errors of names and texts that do not fit.
TEST(StoreXmlRead, NamesTextsAndErrors)
{
    const std::uint16_t flag = vidOfType(1);
    const std::uint16_t byte = vidOfType(2);
    const std::uint16_t word = vidOfType(3);
    const std::uint16_t four = vidOfType(4);
    const std::uint16_t wide = vidOfType(5, 13500);
    const std::uint16_t realFive = vidOfType(5);
    ASSERT_TRUE(flag && byte && word && four && wide && realFive);
    // Type 5 is used in two ways below: the id under 13500 is expected to hold a double, the one
    // from 13500 up a 64-bit integer. Without this check both lookups could return the same id and
    // the double case would test the wrong kind of value.
    ASSERT_LT(realFive, 13500);
    auto name = [](std::uint16_t vid) { return vork::toUtf8(valueAttributeName(vid)); };
    auto bytesOf = [](const auto& v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        return std::vector<std::uint8_t>(p, p + sizeof v);
    };
    const std::string scalar = std::to_string(TID_SCALAR);
    struct Case
    {
        std::string label;
        std::string xml;
        // Stays 0 in the cases that expect an error, because no value is looked at after a failed
        // read.
        std::uint16_t vid;
        std::vector<std::uint8_t> bytes; ///< of the first scalar's value vid
        std::string error; ///< non-empty: the read fails with this text
    };
    // Multi-byte numbers are expected with the low byte first: 513 is 0x0201 and gives 1, 2, while
    // 16909060 is 0x01020304 and gives 4, 3, 2, 1. 4294967297 is one more than 32 bits can count
    // to, so a reader that narrows it fails. Numbered names are accepted from 1 to 65535, hence
    // the refusals of _0 and _65536. White space around the CDATA section is skipped, but white
    // space alone is not a data block.
    const Case cases[] = {
        { "by names", "<calbrin><SCALAR MULTIPLIER=\"2.5\"/></calbrin>", VID_MULTIPLIER, bytesOf(2.5), "" },
        { "value by number", "<calbrin><SCALAR _" + std::to_string(VID_MULTIPLIER) + "=\"2.5\"/></calbrin>",
            VID_MULTIPLIER, bytesOf(2.5), "" },
        { "type by number", "<calbrin><_" + scalar + " MULTIPLIER=\"2.5\"/></calbrin>", VID_MULTIPLIER,
            bytesOf(2.5), "" },
        { "typed top element", "<SCALAR MULTIPLIER=\"2.5\"/>", VID_MULTIPLIER, bytesOf(2.5), "" },
        { "value element", "<SCALAR><v:MULTIPLIER>2.5</v:MULTIPLIER></SCALAR>", VID_MULTIPLIER, bytesOf(2.5), "" },
        { "flag", "<SCALAR " + name(flag) + "=\"true\"/>", flag, { 1 }, "" },
        { "flag clear", "<SCALAR " + name(flag) + "=\"0\"/>", flag, { 0 }, "" },
        { "byte", "<SCALAR " + name(byte) + "=\"201\"/>", byte, { 201 }, "" },
        { "word", "<SCALAR " + name(word) + "=\"513\"/>", word, { 1, 2 }, "" },
        { "long", "<SCALAR " + name(four) + "=\"16909060\"/>", four, { 4, 3, 2, 1 }, "" },
        { "64 bits", "<SCALAR " + name(wide) + "=\"4294967297\"/>", wide, bytesOf(std::uint64_t(4294967297ull)),
            "" },
        { "real of type five", "<SCALAR " + name(realFive) + "=\"0.25\"/>", realFive, bytesOf(0.25), "" },
        { "data", "<SCALAR><v:data>\n\t\r <![CDATA[AQID]]>\n</v:data></SCALAR>", VID_DATA, { 1, 2, 3 }, "" },
        { "flag text", "<SCALAR " + name(flag) + "=\"maybe\"/>", 0, {}, "Type conversion error" },
        { "byte text", "<SCALAR " + name(byte) + "=\"x\"/>", 0, {}, "Type conversion error" },
        { "word text", "<SCALAR " + name(word) + "=\"x\"/>", 0, {}, "Type conversion error" },
        { "long text", "<SCALAR " + name(four) + "=\"x\"/>", 0, {}, "Type conversion error" },
        { "64 bits text", "<SCALAR " + name(wide) + "=\"x\"/>", 0, {}, "Type conversion error" },
        { "real text", "<SCALAR MULTIPLIER=\"x\"/>", 0, {}, "Type conversion error" },
        { "unknown value", "<SCALAR NO_SUCH_VALUE=\"1\"/>", 0, {}, "Unrecognised value ID: NO_SUCH_VALUE" },
        { "unknown type", "<calbrin><NO_SUCH_TYPE/></calbrin>", 0, {}, "Unrecognised type ID: NO_SUCH_TYPE" },
        { "number zero", "<_0/>", 0, {}, "Unrecognised type ID: _0" },
        { "number too big", "<_65536/>", 0, {}, "Unrecognised type ID: _65536" },
        { "underscore alone", "<_/>", 0, {}, "Unrecognised type ID: _" },
        { "blank data", "<SCALAR><v:data>\n </v:data></SCALAR>", 0, {}, "Invalid data node" },
        { "data not CDATA", "<SCALAR><v:data><x/></v:data></SCALAR>", 0, {}, "Invalid data node (not CDATA)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Calbrin5::LegacySession session;
        // Stays empty when nothing is thrown, so one comparison covers both outcomes: an
        // unexpected error shows its message, and a refusal that did not happen shows as an empty
        // text.
        std::string error;
        try {
            readStoreItemXml(session.root(), c.xml);
        } catch (const vork::Exception& e) {
            error = vork::toUtf8(e.message());
        }
        EXPECT_EQ(error, c.error);
        if (!c.error.empty())
            continue;
        // Both a typed top element and a "calbrin" element with one child leave the scalar as the
        // first of its type under the root, so one lookup serves all the successful cases.
        StoreItem* item = CBX_getItem(session.root(), TID_SCALAR, 0);
        ASSERT_TRUE(item);
        EXPECT_EQ(storetest::valueBytes(item, c.vid), c.bytes);
    }
    // a number of one digit is a name too
    for (std::uint16_t tid = 1; tid < 10; ++tid) {
        SCOPED_TRACE(tid);
        Calbrin5::LegacySession session;
        readStoreItemXml(session.root(), "<calbrin><_" + std::to_string(tid) + "/></calbrin>");
        EXPECT_TRUE(CBX_getItem(session.root(), tid, 0));
    }
}

// A numbered name is an underscore and digits only: "_1x" is an unknown name, not value id 1.
TEST(StoreXmlRead, ANumberedNameWithTrailingCharactersIsRefused)
{
    // One text has the bad name on an element, the other on an attribute. A number parser that
    // stops at the first non-digit would accept them as 1 and 1012.
    for (const char* xml : { "<calbrin><_1x/></calbrin>", "<SCALAR _1012x=\"2\"/>" }) {
        SCOPED_TRACE(xml);
        Calbrin5::LegacySession session;
        EXPECT_THROW(readStoreItemXml(session.root(), xml), vork::Exception);
    }
}

} // namespace

// Bytes that are not UTF-8 in a text the reader takes: what was read is written so that it reads
// back as the same tree (a library saved again keeps what it holds).
TEST(StoreXmlRead, TextsWithBytesThatAreNotUtf8ReadBackAsRead)
{
    std::string finding;
    {
        // Binary mode keeps the bytes as they are in the file; text mode may translate line ends
        // on some platforms.
        std::ifstream in(std::string(QOR_SHARED_TESTDATA) + "/fuzz-findings/setup_library_roundtrip.xml", std::ios::binary);
        // Without this check a missing file would leave an empty text, and the case would no
        // longer test the finding.
        ASSERT_TRUE(in) << "the fuzz finding is missing";
        finding.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The third text collects different ways to break UTF-8: a lead byte without its continuation,
    // a sequence cut short, an encoded surrogate, a code point above U+10FFFF and a byte that
    // never occurs. In the last two texts the final character crosses the limit: 252 + 2 = 254 and
    // 251 + 4 = 255 bytes, both over 253.
    const std::vector<std::string> texts = {
        finding,
        "<calbrin><SCALAR NAME=\"A\x93\x93\" UUID_STR=\"0\xf1\xf1?\"/></calbrin>",
        "<calbrin><SCALAR NAME=\"\xc3\x28 \xe2\x82 \xed\xa0\x80 \xf4\x90\x80\x80 \xff\"/></calbrin>",
        "<calbrin><SCALAR><v:NAME>\x93 text</v:NAME></SCALAR></calbrin>",
        // characters across the store's limit of 253 bytes: two bytes, four bytes
        "<calbrin><SCALAR NAME=\"" + std::string(252, 'a') + "\xc3\xa9\"/></calbrin>",
        "<calbrin><SCALAR NAME=\"" + std::string(251, 'a') + "\xf0\x9f\x98\x80\"/></calbrin>",
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        Calbrin5::LegacySession session;
        try {
            readStoreItemXml(session.root(), texts[i]);
        } catch (const vork::Exception&) {
            // what was read before the error stays and must round-trip too
        }
        std::ostringstream written;
        writeStoreItemXml(session.root(), written);
        Calbrin5::LegacySession again;
        // This read stands outside the try block: the input may be refused, but the text the
        // writer made from it may not, and an exception here fails the test.
        readStoreItemXml(again.root(), written.str());
        EXPECT_EQ(storetest::treeDifference(session.root(), again.root()), "");
        // Depends on the order of the list: 4 is the text with the two-byte character and 5 the
        // one with the four-byte character. A text inserted before them shifts these numbers, and
        // one added at the end would be checked here as well.
        if (i >= 4) // a character that does not fit is left out whole
            EXPECT_EQ(vork::toUtf8(SetupItemAdaptor(CBX_getItem(session.root(), TID_SCALAR, 0)).getString(VID_NAME)),
                std::string(i == 4 ? 252 : 251, 'a'));
    }
}
