// The name list's archive form, its own clipboard format byte for byte, and its text forms.
#include "trelliq/channels/name_list_clipboard.h"

#include <gtest/gtest.h>

#include <sstream>

#include "vork/stream/archive.h"

namespace {

using vork::String;

// Asks for the size first and then has the object fill a buffer of exactly that length, the same
// two steps a clipboard transfer takes. A refused write is recorded as a test failure, but the
// buffer is still returned.
std::string bytesOf(const wxDataObject& data, const wxDataFormat& format)
{
    std::string out(data.GetDataSize(format), '\0');
    EXPECT_TRUE(data.GetDataHere(format, out.data()));
    return out;
}

std::vector<String> names(std::initializer_list<const wchar_t*> list)
{
    std::vector<String> out;
    for (const wchar_t* n : list)
        out.emplace_back(n);
    return out;
}

// The own format is identified by its registered name, the two text formats by identifiers that wx
// defines.
const wxDataFormat kOwn { wxString(kNameListFormatName) };
const wxDataFormat kAnsi { wxDF_TEXT };
const wxDataFormat kUnicode { wxDF_UNICODETEXT };

// Writes each character as its low byte followed by a zero high byte, which is right only for
// ASCII: "a" becomes 61 00.
std::string utf16(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

TEST(NameListClipboardData, RoundTripAndLaterVersions)
{
    NameListClipboardData out;
    // The empty name at the end must survive as a record of its own; the comparison below would
    // notice a list of two.
    out.setNames({ vork::String("RPM"), vork::String("Oil Temp"), vork::String("") });
    std::ostringstream bytes;
    {
        // The writer's life ends with the block, so anything its destructor still writes is in the
        // stream before the bytes are taken.
        vork::Archive writer(&bytes, 0);
        out.serialize(writer);
    }
    const std::string image = bytes.str();
    // Version and count take four bytes each, so even an empty list has eight.
    ASSERT_GE(image.size(), 8u);
    EXPECT_EQ(image.substr(0, 4), std::string(4, '\0')); // version 0
    std::istringstream in(image);
    vork::Archive reader(&in, vork::ArchiveLoad);
    NameListClipboardData back;
    back.serialize(reader);
    EXPECT_EQ(back.names(), out.names());
    // The archive's byte form and the own clipboard format are one layout.
    EXPECT_EQ(image, bytesOf(out, kOwn));

    // a later version: no names
    std::string later = image;
    // The version is stored lowest byte first, so setting byte 0 turns version 0 into version 1.
    later[0] = 1;
    std::istringstream laterIn(later);
    vork::Archive laterReader(&laterIn, vork::ArchiveLoad);
    NameListClipboardData stale;
    stale.setNames({ vork::String("old") });
    stale.serialize(laterReader);
    // Loading a later version from an archive empties the list, whereas SetData with a later
    // version, tested below, keeps the names that were there.
    EXPECT_TRUE(stale.names().empty());
}

TEST(NameListClipboardData, FormatsInOrder)
{
    NameListClipboardData data;
    // The array below has room for three formats, so a larger count has to stop the test before it
    // is filled.
    ASSERT_EQ(data.GetFormatCount(wxDataObject::Get), 3u);
    EXPECT_EQ(data.GetFormatCount(wxDataObject::Set), 3u);
    wxDataFormat formats[3];
    data.GetAllFormats(formats, wxDataObject::Get);
    EXPECT_EQ(formats[0], kOwn);
    EXPECT_EQ(formats[0].GetId(), wxString(kNameListFormatName));
    EXPECT_EQ(formats[1].GetType(), wxDF_TEXT);
    EXPECT_EQ(formats[2].GetType(), wxDF_UNICODETEXT);
    EXPECT_EQ(data.GetPreferredFormat(wxDataObject::Set), kOwn);
    EXPECT_EQ(data.GetDataSize(wxDataFormat(wxDF_BITMAP)), 0u);
    char c = 0;
    EXPECT_FALSE(data.GetDataHere(wxDataFormat(wxDF_BITMAP), &c));
}

TEST(NameListClipboardData, OwnFormatBytes)
{
    NameListClipboardData empty;
    // An empty list still has its version and its count, both zero, while its text forms have no
    // bytes at all.
    EXPECT_EQ(bytesOf(empty, kOwn), std::string(8, '\0'));
    EXPECT_EQ(empty.GetDataSize(kAnsi), 0u);
    EXPECT_EQ(empty.GetDataSize(kUnicode), 0u);

    NameListClipboardData rpm;
    rpm.setNames(names({ L"RPM" }));
    const std::string bytes = bytesOf(rpm, kOwn);
    // The sum follows the layout: version, count, the name's length, one byte for the form of its
    // characters, and three UTF-16 units of two bytes each.
    ASSERT_EQ(bytes.size(), 4u + 4 + 4 + 1 + 6);
    // The length is passed explicitly because the bytes contain zeros, which would otherwise end
    // the string early.
    EXPECT_EQ(bytes.substr(0, 12), std::string("\0\0\0\0\1\0\0\0\3\0\0\0", 12));
    EXPECT_NE(bytes[12], '\0'); // UTF-16 form
    EXPECT_EQ(bytes.substr(13), std::string("R\0P\0M\0", 6));

    // lengths are four bytes, lowest first: 300 units
    NameListClipboardData longName;
    longName.setNames({ vork::String(std::wstring(300, L'a')) });
    const std::string longBytes = bytesOf(longName, kOwn);
    ASSERT_EQ(longBytes.size(), 4u + 4 + 4 + 1 + 600);
    // The length counts UTF-16 units and not bytes: 300 is 0x012C, stored as 2C 01 00 00, although
    // the text takes 600 bytes.
    EXPECT_EQ(longBytes.substr(8, 4), std::string("\x2C\x01\0\0", 4));
}

TEST(NameListClipboardData, ReadsOwnFormat)
{
    // In each record the byte after the length tells the form: 0 for one byte per character, 1 for
    // UTF-16. The literals are given with their full size because of the zeros inside, and one is
    // split after its hex escape so that the following C is not read as a hex digit.
    struct Case
    {
        const char* name;
        std::string bytes;
        bool answer;
        std::vector<String> names;
    } cases[] = {
        { "narrow record", std::string("\0\0\0\0\1\0\0\0\3\0\0\0\0RPM", 16), true, names({ L"RPM" }) },
        { "narrow in the ANSI code page", std::string("\0\0\0\0\1\0\0\0\2\0\0\0\0\xB0" "C", 15), true,
            names({ L"\u00B0C" }) },
        { "two UTF-16 records", std::string("\0\0\0\0\2\0\0\0\1\0\0\0\1a\0\2\0\0\0\1b\0c\0", 24), true,
            names({ L"a", L"bc" }) },
        { "empty list", std::string(8, '\0'), true, {} },
        { "later version keeps the names", std::string("\1\0\0\0\0\0\0\0", 8), true, names({ L"old" }) },
        { "count beyond the data", std::string("\0\0\0\0\xFF\xFF\xFF\xFF", 8), false, {} },
        { "length beyond the data", std::string("\0\0\0\0\1\0\0\0\xFF\xFF\xFF\x7F\1ab", 15), false, {} },
        { "record cut short", std::string("\0\0\0\0\1\0\0\0\3\0\0\0\1R\0", 15), false, {} },
        { "header cut short", std::string("\0\0\0", 3), false, {} },
        { "second record missing", std::string("\0\0\0\0\2\0\0\0\1\0\0\0\0a\1\0\0\0", 18), false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameListClipboardData data;
        data.setNames(names({ L"old" }));
        EXPECT_EQ(data.SetData(kOwn, c.bytes.size(), c.bytes.data()), c.answer);
        // A refused block leaves the list empty: neither the old name nor records read before the
        // fault remain, as when the first of two records is whole and the second is missing.
        EXPECT_EQ(data.names(), c.names);
        if (c.answer) {
            // The block is returned as it came and not rebuilt from the names: a narrow record
            // stays narrow, and a later version's header comes back although the names are still
            // the old ones.
            EXPECT_EQ(bytesOf(data, kOwn), c.bytes); // handed back unchanged
        }
    }
}

TEST(NameListClipboardData, TextForms)
{
    // Commas and line breaks separate names, and blanks around a name are dropped while those
    // inside it stay, as in "Oil Temp". A field with no characters is skipped, so "x,,y" gives two
    // names; a field of spaces is trimmed to an empty name, so "a, ,b" gives three.
    struct Case
    {
        const char* name;
        String text;
        std::vector<String> names;
    } cases[] = {
        { "commas, lines, blanks and a tab", L"Speed,RPM\r\n Oil Temp \t", names({ L"Speed", L"RPM", L"Oil Temp" }) },
        { "separators only", L",,\r\n", {} },
        { "a run of spaces is an empty name", L"a, ,b", names({ L"a", L"", L"b" }) },
        { "two commas between two names", L"x,,y\r\n", names({ L"x", L"y" }) },
        { "trailing NULs go", String(L"a") + String(2, L'\0'), names({ L"a" }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameListClipboardData fromUnicode;
        std::string wide;
        // Each character is split into its low and high byte, which is enough here because these
        // texts have no character above U+FFFF.
        for (wxUniChar ch : c.text) {
            wide.push_back(static_cast<char>(ch.GetValue() & 0xFF));
            wide.push_back(static_cast<char>(ch.GetValue() >> 8));
        }
        EXPECT_TRUE(fromUnicode.SetData(kUnicode, wide.size(), wide.data()));
        EXPECT_EQ(fromUnicode.names(), c.names);
        NameListClipboardData fromAnsi;
        const std::string narrow = vork::toNarrow(c.text.wc_str(), c.text.length());
        EXPECT_TRUE(fromAnsi.SetData(kAnsi, narrow.size(), narrow.data()));
        EXPECT_EQ(fromAnsi.names(), c.names);
    }
    NameListClipboardData data;
    const std::string text = "a, b";
    ASSERT_TRUE(data.SetData(kAnsi, text.size(), text.data()));
    // The text is rebuilt from the names: the comma and the blank are gone, and a line break
    // stands between names but not after the last.
    EXPECT_EQ(bytesOf(data, kAnsi), "a\r\nb");
    EXPECT_EQ(bytesOf(data, kUnicode), utf16("a\r\nb"));
    // The own format is built from the names that came as text.
    EXPECT_EQ(bytesOf(data, kOwn), std::string("\0\0\0\0\2\0\0\0\1\0\0\0\1a\0\1\0\0\0\1b\0", 22));
    EXPECT_TRUE(data.SetData(wxDataFormat(wxDF_BITMAP), 3, "abc"));
    // Data in a format the object does not know is answered with true, yet it still clears the
    // names.
    EXPECT_TRUE(data.names().empty());
}

// A name beyond the basic plane is written as a surrogate pair, in the own format and in the
// UTF-16 text form, and reads back whole.
TEST(NameListClipboardData, NamesBeyondTheBasicPlaneGoAsSurrogatePairs)
{
    NameListClipboardData data;
    data.setNames(names({ L"a\U0001F697", L"\U00010000\U0010FFFF" }));
    const std::string own = bytesOf(data, kOwn);
    // The length is in units, so a character beyond the basic plane counts twice: the first name
    // has three units in 6 bytes, the second four units in 8.
    ASSERT_EQ(own.size(), 8u + (4 + 1 + 6) + (4 + 1 + 8));
    // U+1F697 is the pair D83D DE97, each half stored low byte first. The text starts at byte 13,
    // after the 8 bytes of header, the length and the form byte.
    EXPECT_EQ(own.substr(13, 6), std::string("a\0\x3D\xD8\x97\xDE", 6));
    // The second text starts at 24, which is 13 plus 6 bytes of text plus the next record's 5
    // leading bytes. Its characters are the first and last ones that need a pair, so they cover
    // both ends of the range.
    EXPECT_EQ(own.substr(24, 8), std::string("\x00\xD8\x00\xDC\xFF\xDB\xFF\xDF", 8));
    NameListClipboardData back;
    EXPECT_TRUE(back.SetData(kOwn, own.size(), own.data()));
    EXPECT_EQ(back.names(), data.names());

    const std::string text = bytesOf(data, kUnicode);
    NameListClipboardData fromText;
    EXPECT_TRUE(fromText.SetData(kUnicode, text.size(), text.data()));
    EXPECT_EQ(fromText.names(), data.names());
}

TEST(NameListClipboardData, UnicodeTextAsUtf8OrUtf16)
{
    // Bytes that are valid UTF-8 are read as such, and others as UTF-16LE: 41 80 is not valid and
    // becomes U+8041. Zero bytes between letters also mean UTF-16, although they would pass as
    // UTF-8, while a single zero at the end does not. A byte-order mark never becomes part of a
    // name.
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<String> names;
    } cases[] = {
        { "UTF-8 as GTK gives it", "\xC3\x96l Temp\r\nDrehzahl \xE2\x82\xAC", names({ L"\u00D6l Temp", L"Drehzahl \u20AC" }) },
        { "UTF-8 with a terminating NUL", std::string("Speed,RPM\0", 10), names({ L"Speed", L"RPM" }) },
        { "UTF-8 with a byte-order mark", "\xEF\xBB\xBFGear", names({ L"Gear" }) },
        { "UTF-8 beyond the basic plane", "a\xF0\x9F\x9A\x97", names({ L"a\U0001F697" }) },
        { "UTF-8 of the lowest two-byte lead", "a\xC2\xA9", names({ L"a\u00A9" }) },
        { "UTF-8 of the highest two-byte lead", "\xDF\xBF", names({ L"\u07FF" }) },
        { "UTF-8 of the lowest three-byte lead", "\xE0\xA4\x85", names({ L"\u0905" }) },
        { "UTF-8 of the highest three-byte lead", "\xEF\xBC\xA1", names({ L"\uFF21" }) },
        { "UTF-8 of the highest four-byte lead", "\xF4\x8F\xBF\xBF", names({ L"\U0010FFFF" }) },
        { "UTF-16LE of plain letters", utf16("Oil,Fuel"), names({ L"Oil", L"Fuel" }) },
        { "UTF-16LE without a NUL byte", "\x2D\x4E\x87\x65", names({ L"\u4E2D\u6587" }) },
        { "UTF-16LE with a byte-order mark", "\xFF\xFE" + utf16("Lap"), names({ L"Lap" }) },
        { "a lone continuation byte is not UTF-8", "\x41\x80", names({ L"\u8041" }) },
        { "an overlong form is not UTF-8", "\xC0\xAF", names({ L"\uAFC0" }) },
        { "a cut sequence is not UTF-8", "\x62\xE2\x82\x61", names({ L"\uE262\u6182" }) },
        { "nothing but NULs", std::string(4, '\0'), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameListClipboardData data;
        // The answer is true in every case, including the one with nothing but zeros, which simply
        // gives no names.
        EXPECT_TRUE(data.SetData(kUnicode, c.bytes.size(), c.bytes.data()));
        EXPECT_EQ(data.names(), c.names);
    }
}

} // namespace
