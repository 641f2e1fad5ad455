// The XML form of store items, the sensor library with its categories and load errors, and the
// comparison of setup sensors with library entries.
#include "trelliq/setup/sensor_library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "channel_helpers.h"
#include "testing/testsupport.h"
#include "trelliq/setup/store_xml.h"
#include "vork/files/special_folders.h"
#include "vork/sys/uuid.h"

namespace {

using setuptest::Document;

// Gives the UTF-8 bytes, so a result can be compared with a plain literal and a failure prints
// readable text.
std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

// The narrow form of the path is taken as UTF-8 bytes, so this holds for ASCII paths and where the
// platform's narrow encoding is UTF-8.
vork::String path(const std::filesystem::path& p)
{
    const std::string s = p.string();
    return vork::String::fromUtf8(s.data(), s.size());
}

std::string stored(StoreItem* item, std::uint16_t vid)
{
    vork::String t;
    CalbrinItemRef::getText(item, vid, t);
    return text(t);
}

// Turns the outcome of a call into one string, so a single comparison checks both that it threw
// and what it said. Only vork::Exception is caught; an exception of another kind leaves the helper
// and fails the test.
std::string what(const std::function<void()>& call)
{
    try {
        call();
    } catch (const vork::Exception& e) {
        return vork::toUtf8(e.message());
    }
    return "no exception";
}

// --- XML form

TEST(StoreXml, Names)
{
    EXPECT_EQ(text(typeElementName(TID_SCREEN_PAGES)), "SCREEN_PAGES");
    EXPECT_EQ(text(typeElementName(EQUIP_VX24)), "EQUIP_VX24");
    EXPECT_EQ(text(valueAttributeName(VID_IDNUM)), "IDNUM");
    // An id without a name is written as an underscore and its decimal number. The reader accepts
    // the same form, as with _1012 in the next test.
    EXPECT_EQ(text(valueAttributeName(1)), "_1");
}

TEST(StoreXml, ElementsAttributesAndValueElements)
{
    Calbrin5::LegacySession session;
    StoreItem* root = session.root();
    // The input has two top-level elements. "calbrin" stands for the root item itself, so its NAME
    // lands on the root, while FUNCTION becomes a child of the root. Values come both as
    // attributes and as elements with the prefix "v:"; an element without the prefix makes a child
    // item.
    readStoreItemXml(root,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<calbrin NAME=\"Top\"><SCALAR NAME=\"\xC3\x96l\" MULTIPLIER=\"2.5\" GAIN=\"3\" _1012=\"-4\">"
        "<v:BITMASK>65535</v:BITMASK><FT_IOPAIR/>text between is ignored<FT_IOPAIR "
        "FTI_WORD=\"7\"/></SCALAR></calbrin>"
        "<FUNCTION NAME=\"Second\"/>");
    EXPECT_EQ(stored(root, VID_NAME), "Top");
    ASSERT_EQ(CBX_getItemCount(root, TID_SCALAR), 1u);
    StoreItem* scalar = CBX_getItem(root, TID_SCALAR, 0);
    EXPECT_EQ(stored(scalar, VID_NAME), "\xC3\x96l");
    SetupItemAdaptor values(scalar);
    EXPECT_EQ(values.getValueT<double>(VID_MULTIPLIER, 0), 2.5);
    EXPECT_EQ(values.getValueT<double>(VID_OFFSET, 0), -4.0); // value id 1012 by number
    EXPECT_EQ(values.getValueT<std::uint8_t>(VID_GAIN, 0), 3);
    EXPECT_EQ(values.getValueT<std::uint16_t>(VID_BITMASK, 0), 0xFFFF);
    // The empty element makes an item too, and the text between the two makes none, so the count
    // is 2 and index 1 is the one with FTI_WORD.
    ASSERT_EQ(CBX_getItemCount(scalar, TID_FT_IOPAIR), 2u);
    EXPECT_EQ(
        SetupItemAdaptor(CBX_getItem(scalar, TID_FT_IOPAIR, 1)).getValueT<std::uint16_t>(VID_FTI_WORD, 0), 7);
    ASSERT_EQ(CBX_getItemCount(root, TID_FUNCTION), 1u); // a top-level element other than "calbrin"
    EXPECT_EQ(stored(CBX_getItem(root, TID_FUNCTION, 0), VID_NAME), "Second");
}

TEST(StoreXml, BooleanAndDataValues)
{
    // Takes the first value id whose type code is 1 instead of naming one. Zero means none found
    // yet, which is also what ends the loop at the first hit.
    std::uint16_t boolean = 0;
    for (std::size_t i = 0; i < vocabulary::valueCount() && !boolean; ++i)
        if (CBX_vidType(vocabulary::valueEntry(i)->id) == 1)
            boolean = vocabulary::valueEntry(i)->id;
    // With no such id in the vocabulary the rest would run with id 0, so the test ends here.
    ASSERT_NE(boolean, 0);
    Calbrin5::LegacySession session;
    const std::string name = vork::toUtf8(valueAttributeName(boolean));
    // Both kinds of value go onto the root item. The data is Base64: eight characters with two of
    // padding make four bytes, 2 * 3 - 2.
    readStoreItemXml(
        session.root(), "<calbrin " + name + "=\"true\"><v:data><![CDATA[AAEC/w==]]></v:data></calbrin>");
    SetupItemAdaptor values(session.root());
    EXPECT_EQ(values.getValueT<std::uint8_t>(boolean, 0), 1);
    EXPECT_EQ(values.getBytes(VID_DATA), (std::vector<std::uint8_t> { 0, 1, 2, 255 }));
}

// Blank text around the CDATA section of a data value, as an indented document has, is passed over
// (a carriage return given as a reference keeps the blanks beside it); any other text before it is
// no data.
TEST(StoreXml, BlankTextAroundTheDataSection)
{
    const struct
    {
        const char* name;
        // Put on both sides of the CDATA section. The carriage return has to be written as a
        // reference, because an XML parser turns a literal one into a line feed.
        const char* between;
        bool read;
    } cases[] = {
        { "none", "", true },
        { "a line break, as written", "\n", true },
        { "spaces, tabs and line ends", "\n\t  &#13;\n\t", true },
        { "a carriage return", "&#13;", true },
        { "a letter among blanks", " x ", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case, so bytes read by an earlier case cannot satisfy this one.
        Calbrin5::LegacySession session;
        const std::string xml = std::string("<calbrin><v:data>") + c.between + "<![CDATA[AAEC/w==]]>"
            + c.between + "</v:data></calbrin>";
        const std::string error = what([&] { readStoreItemXml(session.root(), xml); });
        if (!c.read) {
            EXPECT_EQ(error, "Invalid data node (not CDATA)");
            continue;
        }
        EXPECT_EQ(error, "no exception");
        const std::vector<std::uint8_t> bytes { 0, 1, 2, 255 };
        EXPECT_EQ(SetupItemAdaptor(session.root()).getBytes(VID_DATA), bytes);
    }
}

TEST(StoreXml, Errors)
{
    struct Case
    {
        const char* name;
        const char* xml;
        const char* message;
    };
    // A numeric type name must give an id from 1 to 65535: 0 is refused, and so is 70000, which
    // would become 4464 if it were cut to 16 bits. Data is taken only from a CDATA section in a
    // value element; as an attribute it fails as a conversion, and an empty element and plain text
    // have messages of their own. A single Base64 character carries just 6 bits and cannot make a
    // byte.
    const Case cases[] = {
        { "unknownType", "<NOPE/>", "Unrecognised type ID: NOPE" },
        { "typeZero", "<_0/>", "Unrecognised type ID: _0" },
        { "typeBeyond16Bits", "<_70000/>", "Unrecognised type ID: _70000" },
        { "unknownValue", "<SCALAR WHAT=\"1\"/>", "Unrecognised value ID: WHAT" },
        { "unknownValueElement", "<calbrin><v:WHAT>1</v:WHAT></calbrin>", "Unrecognised value ID: WHAT" },
        { "notANumber", "<SCALAR GAIN=\"x\"/>", "Type conversion error" },
        { "dataAsAttribute", "<calbrin DATA=\"AA==\"/>", "Type conversion error" },
        { "emptyData", "<calbrin><v:data/></calbrin>", "Invalid data node" },
        { "dataWithoutCdata", "<calbrin><v:data>AA==</v:data></calbrin>", "Invalid data node (not CDATA)" },
        { "badBase64", "<calbrin><v:data><![CDATA[A]]></v:data></calbrin>", "bad Base64 sequence" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calbrin5::LegacySession session;
        EXPECT_EQ(what([&] { readStoreItemXml(session.root(), c.xml); }), c.message);
    }
    Calbrin5::LegacySession session;
    // The tag is never closed, so the parser itself fails. Only the start of the message is
    // compared, as the line and the parser's wording follow; rfind with position 0 is a test for a
    // prefix.
    const std::string parse = what([&] { readStoreItemXml(session.root(), "<SCALAR"); });
    EXPECT_EQ(parse.rfind("Parse failed at line: ", 0), 0u) << parse;
}

// Items are stored while the document is being read and are not taken back on an error: "a" stays,
// "b" is never reached. A caller that needs all or nothing has to discard the session.
TEST(StoreXml, ReadingStopsAtTheFirstErrorAndKeepsWhatCameBefore)
{
    Calbrin5::LegacySession session;
    EXPECT_EQ(
        what([&] { readStoreItemXml(session.root(), "<SCALAR NAME=\"a\"/><NOPE/><SCALAR NAME=\"b\"/>"); }),
        "Unrecognised type ID: NOPE");
    ASSERT_EQ(CBX_getItemCount(session.root(), TID_SCALAR), 1u);
    EXPECT_EQ(stored(CBX_getItem(session.root(), TID_SCALAR, 0), VID_NAME), "a");
}

// --- the library

const char* const kLibraryXml
    = "<calbrin><SENSOR_LIBRARY>"
      "<SCALAR NAME=\"A\" CATEGORY=\"Pressure\"><NOTES LONG_VARSTR=\"Two wire\"/></SCALAR>"
      "<SCALAR NAME=\"B\" CATEGORY=\"pressure\"/>"
      "<SCALAR NAME=\"C\"/>"
      "<SCALAR NAME=\"D\" CATEGORY=\"All\"/>"
      "<SCALAR NAME=\"E\" CATEGORY=\"Pressure\"/>"
      "</SENSOR_LIBRARY></calbrin>";

// Keeps the order of the list, so the comparisons below check the order of the entries as well as
// their names.
std::vector<std::string> entryNames(const std::vector<SensorLibraryEntry*>& entries)
{
    std::vector<std::string> out;
    for (const SensorLibraryEntry* e : entries)
        out.push_back(text(e->name()));
    return out;
}

TEST(SensorLibraryLoad, CategoriesAndNotes)
{
    const auto file = qor::testing::scratchFolder() / "sensors.library";
    qor::testing::writeFile(file, kLibraryXml);
    SensorLibrary library;
    ASSERT_TRUE(library.loadIfPresent(path(file)));
    EXPECT_TRUE(library.isLoaded());
    ASSERT_EQ(library.entries().size(), 5u);
    std::vector<std::string> categories;
    for (const SensorLibraryCategory* c : library.categories())
        categories.push_back(text(c->name));
    // This is not the order of the file, where "Pressure" comes first and the entry without a
    // category third. "All" leads, then the empty name, and the upper-case P sorts before the
    // lower-case one. Names that differ only in case are separate categories.
    EXPECT_EQ(categories, (std::vector<std::string> { "All", "", "Pressure", "pressure" }));
    // an entry of the category "All" is listed there once
    EXPECT_EQ(
        entryNames(library.categories()[0]->entries), (std::vector<std::string> { "A", "B", "C", "D", "E" }));
    EXPECT_EQ(entryNames(library.findCategory(vork::String("Pressure"))->entries),
        (std::vector<std::string> { "A", "E" }));
    EXPECT_EQ(entryNames(library.findCategory(vork::String("pressure"))->entries),
        (std::vector<std::string> { "B" }));
    // Entry C has no CATEGORY attribute and is found under the empty name.
    EXPECT_EQ(entryNames(library.findCategory(vork::String())->entries), (std::vector<std::string> { "C" }));
    // An unknown category gives a null pointer, not an empty category, so a caller must check
    // before using the result.
    EXPECT_EQ(library.findCategory(vork::String("Temperature")), nullptr);
    // The notes come from the LONG_VARSTR value of the NOTES child. Entry B has no such child and
    // answers with empty text.
    EXPECT_EQ(text(library.entries()[0]->notes()), "Two wire");
    EXPECT_EQ(text(library.entries()[1]->notes()), "");
    EXPECT_EQ(text(library.entries()[0]->category()), "Pressure");
}

// An entry whose library store is closed under it has no notes and nothing to copy.
TEST(SensorLibraryLoad, EntriesOfAClosedStoreGiveNothing)
{
    const auto file = qor::testing::scratchFolder() / "sensors.library";
    qor::testing::writeFile(file, kLibraryXml);
    SensorLibrary library;
    ASSERT_TRUE(library.loadIfPresent(path(file)));
    // The entry objects stay in the library after the close; only the store they read from is
    // gone.
    library.session().close();
    Document doc;
    for (const auto& entry : library.entries()) {
        SCOPED_TRACE(text(entry->name()));
        EXPECT_EQ(text(entry->notes()), "");
        // The result is an empty pointer and not an exception, so callers of copyInto have to test
        // it.
        EXPECT_FALSE(entry->copyInto(*doc.setup->setupItem()));
    }
}

TEST(SensorLibraryLoad, StoreFileForm)
{
    const auto file = qor::testing::scratchFolder() / "sensors.library";
    {
        // The writing session ends with this block, before the library opens the same file.
        Calbrin5::LegacySession session;
        readStoreItemXml(session.root(), kLibraryXml);
        // Held in a variable because pathParams is given a bare pointer into it, which must stay
        // valid until save has returned.
        const std::u16string wide = clbrn::toStoreUtf16(path(file));
        ASSERT_TRUE(session.save(Calbrin5::pathParams(wide.c_str())).ok());
    }
    // Shows that the file is in the store's own form and not XML. The file name is the same as in
    // the XML tests, so the name does not tell the library which form it gets.
    ASSERT_EQ(qor::testing::readFile(file).substr(0, 7), "CALBRIN");
    SensorLibrary library;
    ASSERT_TRUE(library.loadIfPresent(path(file)));
    EXPECT_EQ(library.entries().size(), 5u);
    EXPECT_EQ(text(library.entries()[4]->name()), "E");
}

TEST(SensorLibraryLoad, FailuresLeaveItUnloadedAndEmpty)
{
    const auto folder = qor::testing::scratchFolder();
    const auto damaged = folder / "damaged.library";
    // The length is passed because the text has a zero byte inside: 7 characters, the zero and 24
    // more make 32. Without it the string would end after "CALBRIN".
    qor::testing::writeFile(damaged, std::string("CALBRIN\0garbage that is no store", 32));
    std::string storeText;
    {
        Calbrin5::LegacySession probe; // the store's own words for this file
        const std::u16string wide = clbrn::toStoreUtf16(path(damaged));
        ASSERT_FALSE(probe.open(Calbrin5::pathParams(wide.c_str())).ok());
        // Copied into a string outside the block, since the handle it is asked from goes away with
        // the probe.
        storeText = CBX_lastErrorString(probe.handle());
    }
    const auto broken = folder / "broken.library";
    // Neither element is closed, so this fails in the parser, whereas the plain file below parses
    // well and lacks only the SENSOR_LIBRARY element.
    qor::testing::writeFile(broken, "<calbrin><SENSOR_LIBRARY>");
    const auto plain = folder / "plain.library";
    qor::testing::writeFile(plain, "<calbrin><SCALAR NAME=\"x\"/></calbrin>");

    // One object takes all the failing loads in turn, so a failed load must also leave it fit for
    // the next attempt.
    SensorLibrary library;
    EXPECT_EQ(
        what([&] { library.loadIfPresent(path(damaged)); }), "Could not load sensor library: " + storeText);
    // With an empty store text the comparison above would prove nothing beyond the fixed prefix.
    EXPECT_FALSE(storeText.empty());
    const std::string parse = what([&] { library.loadIfPresent(path(broken)); });
    EXPECT_EQ(parse.rfind("Could not load sensor library: Parse failed at line: ", 0), 0u) << parse;
    // The file could be read and only its content is refused, so the message comes without the
    // "Could not load" prefix.
    EXPECT_EQ(what([&] { library.loadIfPresent(path(plain)); }), "Invalid sensor library");
    EXPECT_FALSE(library.isLoaded());
    EXPECT_TRUE(library.entries().empty());
    EXPECT_TRUE(library.categories().empty());
    // A missing file is no error: the call returns false, while a file that exists but cannot be
    // used throws.
    EXPECT_FALSE(library.loadIfPresent(path(folder / "missing.library")));
}

TEST(SensorLibraryLoad, TheProgramsLibraryIsLoadedOnceItExists)
{
    const auto folder = qor::testing::scratchFolder();
    // The application folder is shared by the whole process, so it is put back at the end for the
    // tests that follow.
    const vork::String saved = vork::appFolder();
    vork::setAppFolder(path(folder));
    // Needs a process in which the shared library has not been loaded yet. It stays loaded after
    // this test.
    SensorLibrary& empty = SensorLibrary::instance();
    EXPECT_FALSE(empty.isLoaded());
    EXPECT_TRUE(empty.entries().empty());
    EXPECT_TRUE(empty.categories().empty());
    qor::testing::writeFile(folder / "sensors.library", kLibraryXml);
    // The second call looks for the file again, because the first found none. It fills the same
    // object, so references taken earlier see the entries too.
    SensorLibrary& loaded = SensorLibrary::instance();
    EXPECT_EQ(&loaded, &empty);
    EXPECT_TRUE(loaded.isLoaded());
    EXPECT_EQ(loaded.entries().size(), 5u);
    vork::setAppFolder(saved);
}

// --- comparison

class Comparison : public ::testing::Test
{
protected:
    // The entry has a value, raw data, notes and a child with its own UUID, so the tests can
    // change one kind of content at a time. The undo scope for the copy ends with the constructor;
    // later edits open their own.
    Comparison()
    {
        const auto file = qor::testing::scratchFolder() / "sensors.library";
        qor::testing::writeFile(file,
            "<calbrin><SENSOR_LIBRARY>"
            "<SCALAR NAME=\"Bar\" UUID_STR=\"00112233445566778899AABBCCDDEEFF\" MULTIPLIER=\"2\">"
            "<v:data><![CDATA[AAEC/w==]]></v:data><NOTES LONG_VARSTR=\"n\"/><GROUP NAME=\"g\" UUID_STR=\"FFEEDDCCBBAA99887766554433221100\"/>"
            "</SCALAR></SENSOR_LIBRARY></calbrin>");
        library.loadIfPresent(path(file));
        SetupUndoScope scope(*doc.setup, vork::String("copy"));
        copy = entry().copyInto(*doc.setup->setupItem());
    }

    SensorLibraryEntry& entry() { return *library.entries().at(0); }
    // The result must be kept in a named variable, as in "auto s = scope()". An unnamed one would
    // end at once, before the edit it is meant to cover.
    SetupUndoScope scope() { return SetupUndoScope(*doc.setup, vork::String("edit")); }

    // Declared before the copy, so it is destroyed after it and the copy never outlives its
    // document.
    Document doc;
    SensorLibrary library;
    SetupItemPtr copy;
};

TEST_F(Comparison, TheTopLevelUuidAndNotesDoNotCount)
{
    ASSERT_TRUE(copy);
    EXPECT_TRUE(entry().matches(*copy));
    {
        auto s = scope();
        copy->setUuid(vork::Uuid(true));
    }
    EXPECT_TRUE(entry().matches(*copy));
    {
        auto s = scope();
        copy->removeChild(TID_NOTES, 0);
    }
    EXPECT_TRUE(entry().matches(*copy));
    {
        auto s = scope();
        copy->appendChild(TID_NOTES);
        // Two empty NOTES children now stand against one with text in the library, so neither
        // their number nor their content is compared at the top level.
        copy->appendChild(TID_NOTES);
    }
    EXPECT_TRUE(entry().matches(*copy));
    // Compares addresses: findEntry answers with the library's own entry object.
    EXPECT_EQ(library.findEntry(*copy), &entry());
}

TEST_F(Comparison, DifferencesThatCount)
{
    struct Case
    {
        const char* name;
        std::function<void(SetupItem&)> change;
    };
    // Each change is applied to a fresh copy and has to break the match by itself. The first two
    // show that UUIDs and notes are left out only at the top level. "extraValue" stores an offset
    // of 0.0 that the entry does not have, so a stored zero differs from an absent value.
    const Case cases[] = {
        { "childUuid", [](SetupItem& s) { s.childItem(TID_GROUP, 0)->setUuid(vork::Uuid(true)); } },
        { "notesOnAChild", [](SetupItem& s) { s.childItem(TID_GROUP, 0)->appendChild(TID_NOTES); } },
        { "textCase", [](SetupItem& s) { s.insertUtf16(VID_NAME, vork::String("BAR")); } },
        { "value", [](SetupItem& s) { s.insertValueT<double>(VID_MULTIPLIER, 3.0); } },
        { "extraValue", [](SetupItem& s) { s.insertValueT<double>(VID_OFFSET, 0.0); } },
        { "extraChild", [](SetupItem& s) { s.appendChild(TID_GROUP); } },
        { "rawData",
            [](SetupItem& s) {
                // Differs from the library's data in the last byte only, 254 against 255.
                const std::uint8_t bytes[] = { 0, 1, 2, 254 };
                s.insertData(sizeof bytes, bytes);
            } },
    };
    // Makes sure the raw data came along with the copy; otherwise the "rawData" case would differ
    // for another reason.
    ASSERT_EQ(copy->getBytes(VID_DATA), (std::vector<std::uint8_t> { 0, 1, 2, 255 }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the block so that it is still there for the comparison, which runs
        // after the edit's scope has ended.
        SetupItemPtr other;
        {
            auto s = scope();
            other = entry().copyInto(*doc.setup->setupItem());
            c.change(*other);
        }
        EXPECT_FALSE(entry().matches(*other));
        EXPECT_EQ(library.findEntry(*other), nullptr) << "the same name alone is not enough";
    }
}

TEST_F(Comparison, TheOrderOfValuesCounts)
{
    SetupItemPtr reordered;
    {
        auto s = scope();
        reordered = doc.setup->setupItem()->appendChild(TID_SCALAR);
        // The multiplier goes in before the name; in the library's XML the name comes first.
        reordered->insertValueT<double>(VID_MULTIPLIER, 2.0);
        reordered->insertUtf16(VID_NAME, vork::String("Bar"));
        reordered->appendChild(TID_GROUP)->insertUtf16(VID_NAME, vork::String("g"));
        reordered->childItem(TID_GROUP, 0)->copyValuesFrom(*copy->childItem(TID_GROUP, 0));
    }
    EXPECT_FALSE(entry().matches(*reordered));
}

} // namespace
