// The setup image writer: hand-written images of small setups, the item records and their indices,
// the colours and CAN codes, the font tables, and the file that a failed write leaves.
#include "trelliq/devices/setup_image_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>

#include "../../setup/tests/store_helpers.h"
#include "image_test_util.h"
#include "platform/files/atomic_save.h"
#include "setupvocab/setup_image.h"
#include "trelliq/setup/calbrin_session.h"

namespace {

using namespace imagetest;
using setuptest::add;

/// A store with a display root, built item by item.
struct SmallSetup
{
    // The store starts with nothing but a display, so every byte of an image comes from what the
    // test adds and can be listed by hand.
    SmallSetup()
    {
        display = add(session.root(), EQUIP_VX24);
    }
    // Pages are appended in the order of the calls, also when two have the same number.
    StoreItem* page(std::uint16_t number)
    {
        StoreItem* p = add(display, TID_SCREEN_PAGES);
        put<std::uint16_t>(p, VID_IDNUM, number);
        return p;
    }
    // The code says what kind of gauge it is; the name is for the store.
    StoreItem* gauge(StoreItem* page, const char* name, std::uint16_t code)
    {
        StoreItem* g = add(page, TID_GAUGE, name);
        put<std::uint16_t>(g, VID_GAUGE, code);
        return g;
    }
    /// The image written; unless asked not to, it must be one the simulator host takes.
    Bytes write(bool* written = nullptr, bool checked = true)
    {
        // Exports to the same file each time and returns its bytes, or none if the exporter
        // declined. The tests that search the result for an entry compare or check it, so an empty
        // image does not pass unnoticed.
        const std::filesystem::path file = folder.path("image.bin");
        // Without this a file from an earlier call could be read as the result of this one.
        std::filesystem::remove(file);
        const bool ok = SetupExporter::exportToFile(file, session);
        if (written)
            *written = ok;
        if (!ok)
            return Bytes();
        Bytes image = readFile(file);
        // Checks each image a second way, by the rules of the host that loads it, beside the bytes
        // that the test itself expects.
        if (checked)
            EXPECT_EQ(setup_image::problem(image), "");
        return image;
    }

    Calbrin5::LegacySession session;
    // Belongs to the session's store; tests use it to add items directly.
    StoreItem* display;
    ScratchFolder folder;
};

// The smallest case: one page with one gauge and no references, compared byte for byte with a
// listing.
TEST(SetupImage, SetupWithoutConnectionsMatchesItsListing)
{
    SmallSetup s;
    StoreItem* p = s.page(1);
    // Three different bytes, so that an exchange of red and blue would show in the result.
    put<std::uint32_t>(p, VID_BK_RGB, 0x563412);
    StoreItem* g = s.gauge(p, "G", 7);
    put<std::uint8_t>(g, VID_REL_RATE, 0);
    put<std::uint32_t>(g, VID_TEXT_RGB, 0xFFFFFF);

    // The exporter goes through the same store that the caller works on, so the current item has
    // to be put back when it is done.
    StoreItem* before = s.session.currentItem();
    const Bytes image = s.write();
    const Bytes expected = readHexListing("image_minimal.hex");
    // On a mismatch the message describes the difference between the two images, the expected one
    // first.
    EXPECT_EQ(image, expected) << describeDifference(expected, image);
    EXPECT_EQ(s.session.currentItem(), before);
}

// One image with references of several kinds, among them an output reached through another output
// and a reference whose target is gone.
TEST(SetupImage, ReferencedItemsMatchTheirListing)
{
    SmallSetup s;
    StoreItem* connection = add(s.display, TID_CONNECTION);
    put<std::uint8_t>(connection, VID_CONNECTION, 1);
    StoreItem* input = add(add(s.session.root(), EQUIP_EXTERNAL, "Bus 1"), TID_SOURCE, "Rpm In");
    put<std::uint16_t>(input, VID_CAN_OUTPUT, 0x1234);
    put<std::uint16_t>(input, VID_IDNUM, 9);
    StoreItem* scalar = add(s.display, TID_SCALAR, "Rpm Scale");
    put<std::uint16_t>(scalar, VID_IDNUM, 5);
    StoreItem* table = add(s.display, TID_FUNCTION, "Gear Table");
    // The pair for input 2 is stored ahead of the pair for input 1, so the listing also pins which
    // order the table goes out in.
    StoreItem* second = add(table, TID_FT_IOPAIR);
    put<double>(second, VID_FTI_DOUBLE, 2.0);
    put<double>(second, VID_FTO_DOUBLE, 20.0);
    StoreItem* first = add(table, TID_FT_IOPAIR);
    // A word here, where the other pair has a double, so both forms of an input value are covered
    // in one table.
    put<std::uint16_t>(first, VID_FTI_WORD, 1);
    put<double>(first, VID_FTO_DOUBLE, 10.0);

    StoreItem* rpm = add(s.display, TID_OUTPUT, "Rpm");
    // An extended code on this output and a standard one on the next, to have both in the listing.
    put<std::uint32_t>(rpm, VID_EXT_CAN_OUTPUT, 0x11223344);
    CBX_createReference(rpm, 65, VID_NAME, scalar);
    CBX_createReference(rpm, 1, VID_NAME, input);
    StoreItem* gear = add(s.display, TID_OUTPUT, "Gear");
    put<std::uint16_t>(gear, VID_CAN_OUTPUT, 0x0ABC);
    CBX_createReference(gear, 65, VID_NAME, table);
    // "Gear" is used by one gauge only, but through it "Rpm" is reached a second time, besides the
    // gauges that refer to it directly.
    CBX_createReference(gear, 2, VID_NAME, rpm);
    StoreItem* ghost = add(s.display, TID_OUTPUT, "Ghost");
    // Refers to an output that is deleted right after, so the image also shows what is written for
    // a reference without a target.
    CBX_createReference(gear, 3, VID_NAME, ghost);
    CBX_deleteItem(ghost);

    StoreItem* p = s.page(1);
    CBX_createReference(s.gauge(p, "A", 1), 1, VID_NAME, rpm);
    StoreItem* b = s.gauge(p, "B", 2);
    put<std::uint8_t>(b, VID_REL_RATE, 4);
    // Key 2 is created before key 1, so the listing tells whether references follow their keys or
    // the order in which they were made.
    CBX_createReference(b, 2, VID_NAME, gear);
    CBX_createReference(b, 1, VID_NAME, rpm);

    const Bytes image = s.write();
    const Bytes expected = readHexListing("image_references.hex");
    EXPECT_EQ(image, expected) << describeDifference(expected, image);
}

TEST(SetupImage, BackupsGroupsAndEveryRecordKindMatchTheirListing)
{
    SmallSetup s;
    putText(add(s.display, TID_BACKUP), VID_NAME, "Main");
    // A second backup with no name, to cover that case next to the named one.
    add(s.display, TID_BACKUP);
    StoreItem* temperature = add(add(s.session.root(), EQUIP_EXTERNAL, "Serial"), TID_SOURCE, "Temp In");
    put<std::uint16_t>(temperature, VID_IDNUM, 3);
    StoreItem* calc = add(s.display, TID_MATHS, "Calc");
    put<std::uint16_t>(add(calc, TID_GROUP), VID_IDNUM, 7);
    put<std::uint16_t>(add(calc, TID_GROUP), VID_IDNUM, 8);
    StoreItem* alarms = add(s.display, TID_FLAGS, "Alarms");
    put<std::uint16_t>(alarms, VID_STATUS_FLAGS, 0x0105);
    StoreItem* logo = add(s.display, TID_BITMAP);
    putText(logo, VID_FILE_NAME, "logo.bmp");
    StoreItem* level = add(s.display, TID_OUTPUT, "Level");
    CBX_createReference(level, 65, VID_NAME, calc);
    CBX_createReference(level, 1, VID_NAME, temperature);
    // Keys 1, 3 and 2 in this order, and the bitmap is referred to by its file name because it has
    // no other name.
    CBX_createReference(level, 3, VID_FILE_NAME, logo);
    CBX_createReference(level, 2, VID_NAME, alarms);
    StoreItem* warn = add(s.display, TID_OUTPUT, "Warn");

    StoreItem* g = s.gauge(s.page(2), "G", 7);
    put<std::uint8_t>(g, VID_REL_RATE, 2);
    CBX_createReference(g, 1, VID_NAME, level);
    StoreItem* group = add(g, TID_GROUP);
    // This group has a reference of its own to "Warn", an output that nothing else uses, so it
    // must be collected from within the group.
    put<std::uint16_t>(group, VID_IDNUM, 4);
    CBX_createReference(group, 1, VID_NAME, warn);
    put<std::uint16_t>(add(g, TID_GROUP), VID_IDNUM, 5); // no reference
    // 254 letters and the zero make 255, the largest number that the one-byte length of an entry
    // can hold.
    const std::string longest(254, 'x'); // with its zero, as long as a text can be: written whole
    putText(g, VID_VARSTR, longest.c_str());
    // Two bytes for the first letter and one for the second: lengths count bytes, not characters.
    CBX_setUtf8(g, VID_FORMAT, "\xC3\x96l");

    const std::filesystem::path file = s.folder.path("image.bin");
    std::vector<std::string> warnings;
    // Called directly and not through write(), because the callback for warnings has to be passed
    // along.
    ASSERT_TRUE(SetupExporter::exportToFile(
        file, s.session, [&](const vork::String& text) { warnings.push_back(vork::toUtf8(text)); }));
    const Bytes image = readFile(file);
    const Bytes expected = readHexListing("image_records.hex");
    EXPECT_EQ(image, expected) << describeDifference(expected, image);
    // The text after the check is evaluated only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Covers outputs whose source is a list of texts, a serial string, a scalar or a list of frames,
// some of which take their inputs from groups and not from keys.
TEST(SetupImage, OutputsFromTextsAndTheirGroupsMatchTheirListing)
{
    SmallSetup s;
    put<std::uint8_t>(add(s.display, TID_CONNECTION), VID_CONNECTION, 0);
    StoreItem* bus = add(s.session.root(), EQUIP_EXTERNAL, "Port");
    StoreItem* swIn = add(bus, TID_SOURCE, "Sw In");
    put<std::uint16_t>(swIn, VID_IDNUM, 6);
    StoreItem* serIn = add(bus, TID_SOURCE, "Ser In");
    // This input has a serial code and no number, the other one a number and no serial code.
    put<std::uint16_t>(serIn, VID_COMCODE, 0x0A0B);
    StoreItem* codes = add(s.display, TID_ERROR_STRING, "Codes");
    put<std::uint16_t>(codes, VID_IDNUM, 2);
    putText(add(codes, TID_GROUP), VID_VARSTR, "Off");
    // The first group has just a text, this one a text and a format.
    StoreItem* on = add(codes, TID_GROUP);
    putText(on, VID_VARSTR, "On");
    putText(on, VID_FORMAT, "%d");
    StoreItem* aux = add(s.display, TID_OUTPUT, "Aux");

    StoreItem* fault = add(s.display, TID_OUTPUT, "Fault");
    CBX_createReference(fault, 65, VID_NAME, codes);
    // The references of "Fault" hang on its groups; the output itself refers only to its source.
    // The groups are stored with number 1 before number 0.
    StoreItem* first = add(fault, TID_GROUP);
    put<std::uint16_t>(first, VID_IDNUM, 1);
    CBX_createReference(first, 1, VID_NAME, swIn);
    StoreItem* second = add(fault, TID_GROUP);
    put<std::uint16_t>(second, VID_IDNUM, 0);
    CBX_createReference(second, 1, VID_NAME, aux);

    StoreItem* line = add(s.display, TID_OUTPUT, "Line");
    CBX_createReference(line, 1, VID_NAME, serIn);
    CBX_createReference(line, 65, VID_NAME, add(s.display, TID_COMSTR, "Txt"));

    StoreItem* scalar = add(s.display, TID_SCALAR, "K");
    put<std::uint16_t>(scalar, VID_IDNUM, 5);
    StoreItem* sum = add(s.display, TID_OUTPUT, "Sum");
    CBX_createReference(sum, 65, VID_NAME, scalar);
    // Key 2 with no key 1, so a gap in the keys is part of the listing.
    CBX_createReference(sum, 2, VID_NAME, aux);

    StoreItem* evt = add(s.display, TID_OUTPUT, "Evt");
    CBX_createReference(evt, 65, VID_NAME, add(s.display, TID_CAN_OUTPUT_SSR, "Frames"));
    StoreItem* event = add(evt, TID_GROUP);
    putText(event, VID_VARSTR, "Go");
    put<std::uint16_t>(event, VID_IDNUM, 9);
    CBX_createReference(event, 1, VID_NAME, aux);

    StoreItem* g = s.gauge(s.page(1), "G", 1);
    std::uint16_t key = 1;
    // The gauge takes the four outputs as keys 1 to 4, which is what brings each of them into the
    // image.
    for (StoreItem* output : { fault, line, sum, evt })
        CBX_createReference(g, key++, VID_NAME, output);

    const Bytes image = s.write();
    const Bytes expected = readHexListing("image_text_sources.hex");
    EXPECT_EQ(image, expected) << describeDifference(expected, image);
}

// A display with an output but no page, and then a store without a display: both return false, and
// neither leaves a file.
TEST(SetupImage, SetupWithoutScreensWritesNoFile)
{
    SmallSetup s;
    add(s.display, TID_OUTPUT, "Alone");
    // Starts as true so that the false checked below must come from the export.
    bool written = true;
    s.write(&written);
    EXPECT_FALSE(written);
    EXPECT_FALSE(std::filesystem::exists(s.folder.path("image.bin")));

    // Here the exporter does not even find a display.
    Calbrin5::LegacySession empty;
    EXPECT_FALSE(SetupExporter::exportToFile(s.folder.path("image.bin"), empty));
    EXPECT_FALSE(std::filesystem::exists(s.folder.path("image.bin")));
}

// Colours are stored with red in the lowest byte and go out as 5, 6 and 5 bits with red on top.
TEST(SetupImage, ColoursAndCanCodes)
{
    struct Case
    {
        const char* name;
        std::uint32_t colour;
        std::uint16_t rgb565;
    };
    // 0x0000FF is red at full strength and gives 0xF800. Red and blue lose three low bits and
    // green two, so 7, 3 and 7 in the last case leave nothing.
    for (const Case& c : { Case { "black", 0x000000, 0x0000 }, Case { "white", 0xFFFFFF, 0xFFFF },
             Case { "pure red", 0x0000FF, 0xF800 }, Case { "pure green", 0x00FF00, 0x07E0 },
             Case { "pure blue", 0xFF0000, 0x001F }, Case { "low bits dropped", 0x070307, 0x0000 } }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toRgb565(c.colour), c.rgb565);
    }

    // Every 32-bit colour id goes out under its 16-bit id; a value of the wrong size is black.
    SmallSetup s;
    StoreItem* p = s.page(1);
    StoreItem* g = s.gauge(p, "G", 3);
    const std::pair<std::uint16_t, std::uint16_t> ids[] = { { VID_TEXT_RGB, VID_TEXT_COLOUR },
        { VID_BK_RGB, VID_BK_COLOUR }, { VID_LINE_RGB, VID_LINE_COLOUR }, { VID_FILL_RGB, VID_FILL_COLOUR },
        { VID_SCREEN_RGB, VID_SCREEN_COLOUR }, { VID_WARNING_RGB, VID_WARNING_COLOUR } };
    // The same red for all six, so the one expected value, 0xF800, serves for every id.
    for (const auto& [wide, narrow] : ids)
        put<std::uint32_t>(g, wide, 0x0000FF);
    const Bytes image = s.write();
    for (const auto& [wide, narrow] : ids) {
        SCOPED_TRACE(narrow);
        // Exactly one entry under the narrow id. The next check makes sure that the 32-bit value,
        // whose low word is 0x00FF, is not written beside it.
        EXPECT_EQ(findEntry(image, narrow, 0xF800).size(), 1u);
        EXPECT_TRUE(findEntry(image, wide, 0x00FF).empty());
    }
}

// CAN codes are an exception to the low-byte-first order of other words in the image.
TEST(SetupImage, CanCodesOfInputsGoOutInTheDisplaysByteOrder)
{
    SmallSetup s;
    StoreItem* connection = add(s.display, TID_CONNECTION);
    put<std::uint8_t>(connection, VID_CONNECTION, 2);
    StoreItem* bus = add(s.session.root(), EQUIP_EXTERNAL, "Bus");
    StoreItem* standard = add(bus, TID_SOURCE, "Std");
    // Low byte first this would be 02 01; it must go out as 01 02.
    put<std::uint16_t>(standard, VID_CAN_OUTPUT, 0x0102);
    StoreItem* extended = add(bus, TID_SOURCE, "Ext");
    // Stored as D4 C3 B2 A1 and sent as C3 D4 A1 B2: the low word still comes first, but each word
    // has its high byte in front.
    put<std::uint32_t>(extended, VID_EXT_CAN_OUTPUT, 0xA1B2C3D4);
    StoreItem* out = add(s.display, TID_OUTPUT, "Out");
    StoreItem* scalar = add(s.display, TID_SCALAR, "S");
    CBX_createReference(out, 65, VID_NAME, scalar);
    CBX_createReference(out, 1, VID_NAME, standard);
    CBX_createReference(out, 2, VID_NAME, extended);
    CBX_createReference(s.gauge(s.page(1), "G", 1), 1, VID_NAME, out);
    const Bytes image = s.write();

    const Bytes standardEntry { 0x23, 0x04, 0x01, 0x02, 0x65, 0x04, 0x01 }; // 1059, swapped, port 1
    const Bytes extendedEntry { 0x77, 0x04, 0xC3, 0xD4, 0xA1, 0xB2, 0x65, 0x04, 0x01 }; // 1143, order 1 0 3 2
    EXPECT_NE(std::search(image.begin(), image.end(), standardEntry.begin(), standardEntry.end()), image.end());
    EXPECT_NE(std::search(image.begin(), image.end(), extendedEntry.begin(), extendedEntry.end()), image.end());
    // The word at 30 is the number of records. The scalar adds none of its own, since it is the
    // source of the output.
    EXPECT_EQ(word(image, 30), 3u) << "input, input, output";
}

// A gauge holds the index of its font table in the store. In the image that index becomes the
// table's offset from the start of the file.
TEST(SetupImage, FontTablesFollowTheBodyAlignedAndGaugesPointAtThem)
{
    SmallSetup s;
    StoreItem* p = s.page(1);
    StoreItem* a = s.gauge(p, "A", 1);
    StoreItem* b = s.gauge(p, "B", 1);
    StoreItem* c = s.gauge(p, "C", 1);
    // "A" and "B" share table 0 and "C" has table 1, so both sharing and a second offset are
    // tested.
    put<std::uint32_t>(a, VID_FONT_ADDR, 0);
    put<std::uint32_t>(b, VID_FONT_ADDR, 0);
    put<std::uint32_t>(c, VID_FONT_ADDR, 1);
    StoreItem* g = add(c, TID_GROUP);
    put<std::uint32_t>(g, VID_FONT_ADDR, 5); // no such table: keeps the index
    // Sizes of 3 and 5 are no multiples of four, so the padding between the tables shows.
    const Bytes first { 1, 2, 3 }, second { 9, 8, 7, 6, 5 };
    for (const Bytes* data : { &first, &second }) {
        StoreDataDescriptor block {};
        // The descriptor only points at the bytes, which therefore have to exist until the
        // insertion is done.
        block.flags = 8;
        block.size = data->size();
        block.data = data->data();
        CBX_insertData(add(s.display, TID_FONT_TABLE), &block, 0);
    }
    // its tables are a few bytes each, no compressed sheets: an image the host would refuse
    const Bytes image = s.write(nullptr, false);

    // The length of the body is at 16 and the body begins at 20.
    const std::uint32_t body = dword(image, 16);
    // Rounds the end of the body up to a multiple of four: a body of 41 bytes ends at 61, and the
    // first table starts at 64.
    const std::size_t firstTable = (20 + body + 3) / 4 * 4;
    // One byte of padding brings the first table from 3 to 4 bytes. Nothing is added after the
    // last table.
    ASSERT_EQ(image.size(), firstTable + 3 + 1 + 5);
    EXPECT_EQ(Bytes(image.begin() + long(firstTable), image.begin() + long(firstTable) + 3), first);
    EXPECT_EQ(Bytes(image.end() - 5, image.end()), second);
    // The bytes skipped for the alignment must be zero and not leftovers.
    for (std::size_t pad = 20 + body; pad < firstTable; ++pad)
        EXPECT_EQ(image[pad], 0);

    std::vector<std::uint32_t> addresses;
    // Collects the value of every font entry in the order of the image: "A", "B", "C" and then the
    // group of "C".
    for (std::size_t i = 20; i + 6 <= 20 + body; ++i)
        if (word(image, i) == VID_FONT_ADDR)
            addresses.push_back(dword(image, i + 2));
    ASSERT_EQ(addresses.size(), 4u);
    EXPECT_EQ(addresses[0], firstTable);
    EXPECT_EQ(addresses[1], firstTable);
    // Table 1 follows the three bytes of table 0 and the one of padding.
    EXPECT_EQ(addresses[2], firstTable + 4);
    EXPECT_EQ(addresses[3], 5u);
}

// The keys are sorted by priority with a stable order, so two of equal priority stay as they are
// in the store.
TEST(SetupImage, KeyEventsGoOutByPriorityAndEqualPrioritiesKeepStoreOrder)
{
    SmallSetup s;
    StoreItem* p = s.page(1);
    StoreItem* out = add(s.display, TID_OUTPUT, "Target");
    // Pairs of id and priority. Sorted they give 14 (0), 12 (1), then 11 and 13, which share
    // priority 5 and keep their order.
    const std::pair<std::uint16_t, std::uint16_t> keys[] = { { 11, 5 }, { 12, 1 }, { 13, 5 }, { 14, 0 } };
    for (const auto& [id, priority] : keys) {
        StoreItem* key = add(p, TID_KEYPAD_EVENT);
        put<std::uint16_t>(key, VID_PRIORITY, priority);
        put<std::uint16_t>(key, VID_IDNUM, id);
    }
    // Item 1 is the second key added, the one with id 12. No gauge uses "Target", so this
    // reference alone brings it into the image.
    CBX_createReference(CBX_getItem(p, TID_KEYPAD_EVENT, 1), 66, VID_NAME, out);
    const Bytes image = s.write();
    std::vector<std::size_t> order;
    for (std::uint16_t id : { 14, 12, 11, 13 }) {
        const auto at = findEntry(image, VID_IDNUM, id);
        // One hit for each id, as otherwise the offset might belong to some other entry.
        ASSERT_EQ(at.size(), 1u);
        order.push_back(at[0]);
    }
    // The ids were looked up in the expected order, so their offsets must rise.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // The key's reference names its record: the one output, record 0.
    const auto ref = findEntry(image, VID_REF_INDEX, 0);
    EXPECT_EQ(ref.size(), 1u);
}

TEST(SetupImage, OutputCollectedFromAnotherOutputGetsARecordAfterIt)
{
    SmallSetup s;
    StoreItem* scalar = add(s.display, TID_SCALAR, "S");
    StoreItem* inner = add(s.display, TID_OUTPUT, "Inner");
    CBX_createReference(inner, 65, VID_NAME, scalar);
    StoreItem* outer = add(s.display, TID_OUTPUT, "Outer");
    CBX_createReference(outer, 65, VID_NAME, scalar);
    // No gauge refers to "Inner"; it is found only while "Outer" is being collected, after "Outer"
    // has its record.
    CBX_createReference(outer, 1, VID_NAME, inner);
    StoreItem* flags = add(s.display, TID_FLAGS); // no name: an empty name entry
    put<std::uint16_t>(flags, VID_IDNUM, 1);
    CBX_createReference(outer, 4, VID_IDNUM, flags); // a reference without a name writes no entry
    StoreItem* bitmap = add(s.display, TID_BITMAP, "Logo");
    CBX_createReference(outer, 70, VID_NAME, bitmap); // key 70 to another type: not collected
    CBX_createReference(s.gauge(s.page(1), "G", 1), 1, VID_NAME, outer);
    const Bytes image = s.write();

    // Records: flags (0), Outer (1), Inner (2); Outer's key-1 reference names record 2.
    EXPECT_EQ(word(image, 30), 3u);
    const Bytes innerRef { 0x0F, 0x04, 0x06, 'I', 'n', 'n', 'e', 'r', 0, 0x40, 0x1F, 0x02, 0x00 };
    // The entry has the length 6 for five letters and a zero, then the record index, 2.
    EXPECT_NE(std::search(image.begin(), image.end(), innerRef.begin(), innerRef.end()), image.end());
    // without flags of its own the record says none are set (0) before its terminator
    const Bytes flagsRecord { 0x0D, 0x00, 0x00, 0x00, 0x10, 0x04, 0x0D, 0x00, 0xEA, 0x03, 0x00, 0x19, 0x04, 0x00, 0x00, 0x00, 0x00 };
    // The length 13 counts what comes after its own four bytes, the two closing zeros included: 4
    // + 3 + 4 + 2.
    EXPECT_NE(std::search(image.begin(), image.end(), flagsRecord.begin(), flagsRecord.end()), image.end());
}

// The values of the cases and the outputs they pick are stored apart, in groups and in references,
// and are matched by their number.
TEST(SetupImage, ACaseOutputListsItsValuesThenEveryCaseWithItsReference)
{
    SmallSetup s;
    StoreItem* sensor = add(s.display, TID_CASE, "Pick");
    StoreItem* pick = add(s.display, TID_OUTPUT, "Chosen");
    CBX_createReference(pick, 65, VID_NAME, sensor);
    const char* const names[] = { "A", "B", "C" };
    for (int k = 1; k <= 3; ++k) {
        // The values 1.5, 3 and 4.5 all differ, so each can be found on its own; group k belongs
        // with the reference of key k.
        put<double>(add(pick, TID_GROUP), VID_DOUBLE, 1.5 * k);
        CBX_createReference(pick, static_cast<std::uint16_t>(k), VID_NAME, add(s.display, TID_OUTPUT, names[k - 1]));
    }
    CBX_createReference(s.gauge(s.page(1), "G", 1), 1, VID_NAME, pick);
    const Bytes image = s.write();
    ASSERT_FALSE(image.empty());

    EXPECT_EQ(findEntry(image, VID_COUNT, 3).size(), 1u) << "the number of cases";
    // The case values in order, each as its entry and eight bytes.
    std::size_t from = 0;
    // Each search begins at the hit before it, so the loop also proves that the values are in
    // order.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const double value = 1.5 * k;
        // The id low byte first, then the eight bytes of the double as they lie in memory.
        Bytes entry { static_cast<std::uint8_t>(VID_DOUBLE & 0xFF), static_cast<std::uint8_t>(VID_DOUBLE >> 8) };
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        entry.insert(entry.end(), bytes, bytes + sizeof value);
        const auto found = std::search(image.begin() + static_cast<std::ptrdiff_t>(from), image.end(), entry.begin(), entry.end());
        ASSERT_NE(found, image.end());
        from = static_cast<std::size_t>(found - image.begin());
        // Searches the rest of the image again, to show that no value is written twice.
        EXPECT_EQ(std::search(found + 1, image.end(), entry.begin(), entry.end()), image.end()) << "each value once";
    }
    // Then each case's output: its name, the record it names, and the case number.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(names[k - 1]);
        // The length 2 is one letter and its zero; the last two bytes are the id of the record
        // index.
        const Bytes name { 0x0F, 0x04, 0x02, static_cast<std::uint8_t>(names[k - 1][0]), 0x00, 0x40, 0x1F };
        // Goes on from the last value, so the references must come after all the values.
        const auto found = std::search(image.begin() + static_cast<std::ptrdiff_t>(from), image.end(), name.begin(), name.end());
        ASSERT_NE(found, image.end());
        const std::size_t at = static_cast<std::size_t>(found - image.begin());
        ASSERT_LE(at + name.size() + 6, image.size());
        // The index takes two bytes after the name, so the next id is at offset 2 and the case
        // number at 4.
        EXPECT_EQ(word(image, at + name.size() + 2), VID_RID);
        EXPECT_EQ(word(image, at + name.size() + 4), k);
        // Moves on to this hit, so the references must be in the order of the cases.
        from = at;
    }
}

TEST(SetupImage, AnOutputsInputNamesItsRecordWhateverListItWasCollectedInto)
{
    // Records go inputs, flags, other items, outputs: here In (0), Alarms (1), Calc (2), Out (3),
    // Next (4). Out's key-1 reference is each of the four kinds in turn, the others at keys 2 to 4.
    struct Case
    {
        const char* name;
        int input; // index into the four items below
        std::uint8_t record;
    };
    const Case cases[] = {
        { "an input", 0, 0 },
        { "flags", 1, 1 },
        { "another item", 2, 2 },
        { "another output", 3, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, since the references of the former would otherwise stay.
        SmallSetup s;
        StoreItem* input = add(add(s.session.root(), EQUIP_EXTERNAL, "Bus"), TID_SOURCE, "In");
        put<std::uint16_t>(input, VID_IDNUM, 3);
        StoreItem* flags = add(s.display, TID_FLAGS, "Alarms");
        StoreItem* calc = add(s.display, TID_MATHS, "Calc");
        StoreItem* out = add(s.display, TID_OUTPUT, "Out");
        StoreItem* next = add(s.display, TID_OUTPUT, "Next");
        StoreItem* const items[] = { input, flags, calc, next };
        // The item under test takes key 1, the one whose entry is looked for.
        CBX_createReference(out, 1, VID_NAME, items[c.input]);
        // The other three fill the keys after it, so all four are collected in every case and the
        // record numbers do not change.
        std::uint16_t key = 2;
        for (int i = 0; i < 4; ++i)
            if (i != c.input)
                CBX_createReference(out, key++, VID_NAME, items[i]);
        CBX_createReference(s.gauge(s.page(1), "G", 1), 1, VID_NAME, out);
        const Bytes image = s.write();
        ASSERT_FALSE(image.empty());
        // In, Alarms, Calc, Out and Next.
        EXPECT_EQ(word(image, 30), 5u);

        const std::string name = std::array { "In", "Alarms", "Calc", "Next" }[std::size_t(c.input)];
        Bytes entry { 0x0F, 0x04, static_cast<std::uint8_t>(name.size() + 1) };
        entry.insert(entry.end(), name.begin(), name.end());
        // The zero of the name, the record index and the key. For "Next" the index is 4, because
        // "Out" itself is record 3; a position within the list of outputs alone would give 1.
        entry.insert(entry.end(), { 0x00, 0x40, 0x1F, c.record, 0x00, 0x1C, 0x04, 0x01, 0x00 });
        EXPECT_NE(std::search(image.begin(), image.end(), entry.begin(), entry.end()), image.end());
    }
}

TEST(SetupImage, ABitStringOutputListsItsTextsAndMasksByPriority)
{
    SmallSetup s;
    StoreItem* states = add(s.display, TID_BIT_STRING, "States");
    // The groups are added with priorities 3, 1, 2 and 1, so the order in the image cannot come
    // from the store.
    const auto state = [&](std::uint16_t priority) {
        StoreItem* group = add(states, TID_GROUP);
        put<std::uint16_t>(group, VID_PRIORITY, priority);
        return group;
    };
    StoreItem* high = state(3);
    putText(high, VID_VARSTR, "High");
    put<std::uint16_t>(high, VID_BITMASK, 0x0004);
    StoreItem* low = state(1); // its name stands in for the text; the long mask when there is no short one
    putText(low, VID_NAME, "Low");
    put<std::uint32_t>(low, VID_LONG_BITMASK, 0x00010000);
    StoreItem* mid = state(2); // the text before the name, the short mask before the long one
    putText(mid, VID_NAME, "Name");
    putText(mid, VID_VARSTR, "Mid");
    put<std::uint16_t>(mid, VID_BITMASK, 0x0002);
    put<std::uint32_t>(mid, VID_LONG_BITMASK, 0x00020000);
    put<std::uint16_t>(state(1), VID_BITMASK, 0x0008); // no text; after "Low" of the same priority
    StoreItem* bits = add(s.display, TID_OUTPUT, "Bits");
    CBX_createReference(bits, 65, VID_NAME, states);
    CBX_createReference(s.gauge(s.page(1), "G", 1), 1, VID_NAME, bits);
    const Bytes image = s.write();

    // The length counts all that follows it: 4 + 8 + 4 for the head, 13 and 4 for the states of
    // priority 1, 11 and 12 for the other two, and 2 for the closing zeros.
    const Bytes record {
        0x3A, 0x00, 0x00, 0x00, // length 58
        0x10, 0x04, 0x0A, 0x00, // 1040 type code 10
        0xEA, 0x03, 0x05, 'B', 'i', 't', 's', 0x00, // 1002 "Bits"
        0x11, 0x04, 0x04, 0x00, // 1041 four states
        0xEF, 0x03, 0x04, 'L', 'o', 'w', 0x00, 0x20, 0x27, 0x00, 0x00, 0x01, 0x00, // priority 1
        0x18, 0x04, 0x08, 0x00, // priority 1
        0xEF, 0x03, 0x04, 'M', 'i', 'd', 0x00, 0x18, 0x04, 0x02, 0x00, // priority 2
        0xEF, 0x03, 0x05, 'H', 'i', 'g', 'h', 0x00, 0x18, 0x04, 0x04, 0x00, // priority 3
        0x00, 0x00,
    };
    ASSERT_GE(image.size(), record.size());
    // The output is the last record and there are no font tables, so the image has to end with it.
    EXPECT_EQ(Bytes(image.end() - long(record.size()), image.end()), record);
}

TEST(SetupImage, ABitmapSourceGivesItsFileNameAndItsData)
{
    SmallSetup s;
    StoreItem* picture = add(s.display, TID_BITMAP);
    // The picture has no name, which is why the output refers to it by its file name.
    putText(picture, VID_FILE_NAME, "p.bmp");
    const Bytes data { 1, 2, 3 };
    StoreDataDescriptor block {};
    block.flags = 8;
    block.size = data.size();
    block.data = data.data();
    // Returns 0 when the data is stored; without the data the record below could not match.
    ASSERT_EQ(CBX_insertData(picture, &block, 0), 0);
    StoreItem* image = add(s.display, TID_OUTPUT, "Img");
    CBX_createReference(image, 65, VID_FILE_NAME, picture);
    CBX_createReference(s.gauge(s.page(1), "G", 1), 1, VID_NAME, image);
    const Bytes written = s.write();

    // The data entry has no length of its own: the size entry before it says how many bytes belong
    // to it. The whole is 4 + 7 + 9 + 6 + 5 + 2 = 33.
    const Bytes record {
        0x21, 0x00, 0x00, 0x00, // length 33
        0x10, 0x04, 0x11, 0x00, // 1040 type code 17
        0xEA, 0x03, 0x04, 'I', 'm', 'g', 0x00, // 1002 "Img"
        0xEA, 0x03, 0x06, 'p', '.', 'b', 'm', 'p', 0x00, // the file name as 1002
        0x2A, 0x04, 0x03, 0x00, 0x00, 0x00, // 1066 data size 3
        0x27, 0x04, 0x01, 0x02, 0x03, // 1063 the data
        0x00, 0x00,
    };
    ASSERT_GE(written.size(), record.size());
    EXPECT_EQ(Bytes(written.end() - long(record.size()), written.end()), record);
}

// A needle's background picture (its reference 69 to the picture's element) goes out as a bitmap
// output of its own, whose file name and data the display draws the needle over.
TEST(SetupImage, ANeedlesBackgroundPictureGoesOutAsABitmapOutput)
{
    SmallSetup s;
    StoreItem* picture = add(s.display, TID_BITMAP);
    putText(picture, VID_FILE_NAME, "dial.bmp");
    const Bytes data { 7, 8 };
    StoreDataDescriptor block {};
    block.flags = 8;
    block.size = data.size();
    block.data = data.data();
    ASSERT_EQ(CBX_insertData(picture, &block, 0), 0);
    // The gauge refers to the picture directly with key 69, with no output between them.
    CBX_createReference(s.gauge(s.page(1), "Needle", 28), 69, VID_FILE_NAME, picture);
    const Bytes written = s.write();

    // Unlike the record of a bitmap output from the store this has no output name, just the file
    // name: 4 + 12 + 6 + 4 + 2 = 28.
    const Bytes record {
        0x1C, 0x00, 0x00, 0x00, // length 28
        0x10, 0x04, 0x11, 0x00, // 1040 type code 17
        0xEA, 0x03, 0x09, 'd', 'i', 'a', 'l', '.', 'b', 'm', 'p', 0x00, // the file name as 1002
        0x2A, 0x04, 0x02, 0x00, 0x00, 0x00, // 1066 data size 2
        0x27, 0x04, 0x07, 0x08, // 1063 the data
        0x00, 0x00,
    };
    ASSERT_GE(written.size(), record.size());
    EXPECT_EQ(Bytes(written.end() - long(record.size()), written.end()), record);
}

// A file name longer than an entry holds is cut to its first 255 bytes.
TEST(SetupImage, ALongBitmapFileNameIsCutTo255Bytes)
{
    // 254 letters fit together with their zero, 255 lose the zero alone, and 300 lose the zero and
    // 45 letters.
    for (const std::size_t length : { std::size_t(254), std::size_t(255), std::size_t(300) }) {
        SCOPED_TRACE(length);
        SmallSetup s;
        StoreItem* picture = add(s.display, TID_BITMAP);
        putText(picture, VID_FILE_NAME, std::string(length, 'a').c_str());
        const Bytes data { 9 };
        StoreDataDescriptor block {};
        block.flags = 8;
        block.size = data.size();
        block.data = data.data();
        ASSERT_EQ(CBX_insertData(picture, &block, 0), 0);
        StoreItem* image = add(s.display, TID_OUTPUT, "Img");
        CBX_createReference(image, 65, VID_FILE_NAME, picture);
        CBX_createReference(s.gauge(s.page(1), "G", 1), 1, VID_NAME, image);
        const Bytes written = s.write();
        // the stored name ends in a NUL, which a cut name loses
        const std::size_t kept = std::min<std::size_t>(length + 1, 255);
        // The length is a single byte, which is where the limit of 255 comes from.
        Bytes entry { 0xEA, 0x03, std::uint8_t(kept) };
        entry.insert(entry.end(), std::min(length, kept), 'a');
        // True for 254 letters only, where all 255 stored bytes are kept.
        if (kept == length + 1)
            entry.push_back(0x00);
        // The cut must not disturb what follows: the size 1, the one byte of data and the end of
        // the record.
        for (const std::uint8_t b : { 0x2A, 0x04, 0x01, 0x00, 0x00, 0x00, 0x27, 0x04, 0x09, 0x00, 0x00 })
            entry.push_back(b);
        ASSERT_GE(written.size(), entry.size());
        EXPECT_EQ(Bytes(written.end() - long(entry.size()), written.end()), entry);
    }
}

// Makes each step of the write fail in turn and checks that the folder is left as it was before,
// with an older image and without one.
TEST(SetupImage, FailedWriteLeavesTheOldFileAndNoPartImage)
{
    SmallSetup s;
    CBX_createReference(s.gauge(s.page(1), "G", 1), 1, VID_NAME, add(s.display, TID_OUTPUT, "O"));
    const std::filesystem::path file = s.folder.path("image.bin");

    // Clears the count so that the run after it, which succeeds, gives the number of steps to go
    // through.
    platform::files::fault::reset();
    ASSERT_TRUE(SetupExporter::exportToFile(file, s.session));
    const int steps = platform::files::fault::steps();
    const Bytes complete = readFile(file);
    // With no steps counted the loop would not run and the test would pass without testing
    // anything.
    ASSERT_GT(steps, 0);

    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        for (bool existing : { false, true }) {
            // Removes what the former round left, so that each starts from a known folder.
            std::filesystem::remove(file);
            if (existing) {
                std::FILE* f = std::fopen(file.c_str(), "wb");
                std::fputs("old", f);
                std::fclose(f);
            }
            // Counting has to begin at zero again, or the step to fail would be reached too early.
            platform::files::fault::reset();
            platform::files::fault::failAt(step);
            // A failing write throws, unlike a setup without screens, for which the export returns
            // false.
            EXPECT_THROW(SetupExporter::exportToFile(file, s.session), std::system_error);
            // Turns the failure off before the checks and the next round touch any files.
            platform::files::fault::reset();
            if (existing)
                EXPECT_EQ(readFile(file), Bytes({ 'o', 'l', 'd' }));
            else
                EXPECT_FALSE(std::filesystem::exists(file));
            // Counts everything in the folder, so a temporary file is noticed whatever its name.
            std::size_t files = 0;
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(s.folder.root()))
                ++files;
            EXPECT_EQ(files, existing ? 1u : 0u) << "no temporary file is left behind";
        }
    }
    // After all the failures a normal write still gives the same bytes as the first.
    ASSERT_TRUE(SetupExporter::exportToFile(file, s.session));
    EXPECT_EQ(readFile(file), complete);
}

// Item types are given small codes, and a type without one comes back unchanged, as 107 and 0 do.
TEST(SetupImage, TypeCodes)
{
    struct Case
    {
        std::uint16_t tid, code;
    };
    // the codes skip 48 and 51, so the neighbours of those gaps are pinned
    for (const Case& c : { Case { 100, 3 }, Case { 101, 1 }, Case { 131, 9 }, Case { 136, 17 },
             Case { 158, 21 }, Case { 207, 49 }, Case { 210, 50 }, Case { 211, 52 }, Case { 213, 54 },
             Case { 107, 107 }, Case { 0, 0 } }) {
        SCOPED_TRACE(c.tid);
        EXPECT_EQ(outputTypeCode(c.tid), c.code);
    }
    // fifty item types have a code of their own, no two the same
    std::map<std::uint16_t, std::uint16_t> typeOfCode;
    for (std::uint16_t tid = 0; tid < 1000; ++tid) {
        const std::uint16_t code = outputTypeCode(tid);
        // A result equal to the argument means that the type has no code of its own.
        if (code == tid)
            continue;
        // The map is keyed by the code, so emplace fails when another type already has it, and the
        // message names both types.
        EXPECT_TRUE(typeOfCode.emplace(code, tid).second) << "code " << code << " for " << tid << " and " << typeOfCode[code];
        EXPECT_GE(code, 1);
        EXPECT_LE(code, 54);
    }
    // Fixes the number of types with a code, so one that is dropped or added by mistake is
    // noticed.
    EXPECT_EQ(typeOfCode.size(), 50u);
}

TEST(SetupImage, AStringSourceOutputCarriesItsInputsCodeForTheConnection)
{
    struct Case
    {
        const char* name;
        std::uint8_t connectionType; // 0: no connection item
        Bytes entry;
    };
    // Like the CAN codes, the serial code goes out with its high byte first: 0x0102 gives 01 02.
    const Bytes comcode { std::uint8_t(VID_COMCODE & 0xFF), std::uint8_t(VID_COMCODE >> 8), 0x01, 0x02 };
    const Bytes canFields { 0x23, 0x04, 0x01, 0x02, 0x65, 0x04, 0x01 };
    // Types 9 and 255 lie beyond the known ones and are expected to act like a CAN type, not like
    // no connection.
    const Case cases[] = {
        { "a CAN bus: the code and port 1", 2, canFields },
        { "no connection: the serial code", 0, comcode },
        { "a type past the last one counts as the last CAN type", 9, canFields },
        { "type 255 counts as the last CAN type too", 255, canFields },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallSetup s;
        // Type 0 stands for a display without a connection item; none is added with the value 0.
        if (c.connectionType != 0) {
            StoreItem* connection = add(s.display, TID_CONNECTION);
            put<std::uint8_t>(connection, VID_CONNECTION, c.connectionType);
        }
        StoreItem* bus = add(s.session.root(), EQUIP_EXTERNAL, "Bus");
        StoreItem* input = add(bus, TID_SOURCE, "In");
        // The input has both codes with the same number, so it is the id in front that shows which
        // one was chosen.
        put<std::uint16_t>(input, VID_CAN_OUTPUT, 0x0102);
        put<std::uint16_t>(input, VID_COMCODE, 0x0102);
        StoreItem* text = add(s.display, TID_COMSTR, "Text");
        StoreItem* out = add(s.display, TID_OUTPUT, "Out");
        CBX_createReference(out, 65, VID_NAME, text);
        CBX_createReference(out, 1, VID_NAME, input);
        CBX_createReference(s.gauge(s.page(1), "G", 1), 1, VID_NAME, out);
        const Bytes image = s.write();
        ASSERT_FALSE(image.empty());
        EXPECT_NE(std::search(image.begin(), image.end(), c.entry.begin(), c.entry.end()), image.end());
    }
}

// The display firmware's fuzz seed with a gauge of every type the firmware makes is this writer's
// image of the setup below (one screen, the gauges with their values, groups and inputs, a font
// table), so that the fuzzing starts from what a save gives. A change of the writer that changes
// the image: QOR_WRITE_FUZZ_SEEDS=1 writes the seed anew.
TEST(SetupImage, TheFuzzSeedWithEveryGaugeIsTheImageOfItsSetup)
{
    // A value as the bytes that the store holds, low byte first, so that its type need not be
    // named.
    struct Value
    {
        std::uint16_t id;
        Bytes bytes;
    };
    struct Input
    {
        const char* name;
        std::uint16_t key;
    };
    // One gauge: its code, its own values, the values of each of its groups, and the outputs it
    // refers to with their keys.
    struct Row
    {
        std::uint16_t code;
        std::vector<Value> values;
        std::vector<std::vector<Value>> groups;
        std::vector<Input> inputs;
    };
    // Includes the closing zero, which a stored text has.
    const auto text = [](const char* t) { return Bytes(t, t + std::strlen(t) + 1); };
    // Spells out the byte order, so the value does not depend on the machine.
    const auto le32 = [](std::uint32_t v) {
        return Bytes { std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24) };
    };
    // Some codes come more than once with different values, to reach another way of drawing. The
    // bytes 0x2c, 0x01 are the word 300, and a double that ends in 0x59, 0x40 is 100.
    const Row rows[] = {
    { 1, { { 1022, { 0x46, 0x00 } }, { 1023, { 0x14, 0x00 } }, { 1020, { 0x32, 0x00 } }, { 1021, { 0x96, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 1005, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } }, { 1006, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40 } }, { 1035, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40 } } },
        {  },
        { { "Out 0", 1 } } },
    { 2, { { 1022, { 0x82, 0x00 } }, { 1023, { 0x14, 0x00 } }, { 1020, { 0x32, 0x00 } }, { 1021, { 0x96, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 1005, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } }, { 1006, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40 } }, { 1035, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40 } } },
        {  },
        { { "Out 0", 1 } } },
    { 3, { { 1022, { 0xbe, 0x00 } }, { 1023, { 0x14, 0x00 } }, { 1020, { 0x32, 0x00 } }, { 1021, { 0x96, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 1005, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } }, { 1006, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40 } }, { 1035, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40 } } },
        {  },
        { { "Out 0", 1 } } },
    { 4, { { 1022, { 0xfa, 0x00 } }, { 1023, { 0x14, 0x00 } }, { 1020, { 0x32, 0x00 } }, { 1021, { 0x96, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 1005, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } }, { 1006, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40 } }, { 1035, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40 } } },
        {  },
        { { "Out 0", 1 } } },
    { 3, { { 1022, { 0x2c, 0x01 } }, { 1023, { 0x14, 0x00 } }, { 1020, { 0x28, 0x00 } }, { 1021, { 0x96, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 1005, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } }, { 1006, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40 } }, { 1035, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40 } }, { 6012, { 0x01 } } },
        {  },
        { { "Out 0", 1 } } },
    { 4, { { 1022, { 0x5e, 0x01 } }, { 1023, { 0x14, 0x00 } }, { 1020, { 0xc8, 0x00 } }, { 1021, { 0x28, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 1005, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0xc0 } }, { 1006, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40 } }, { 1035, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40 } }, { 6013, { 0x01 } }, { 6088, { 0x00 } } },
        {  },
        { { "Out 0", 1 } } },
    { 5, { { 1022, { 0x14, 0x00 } }, { 1023, { 0xc8, 0x00 } }, { 1020, { 0xbc, 0x02 } }, { 1021, { 0x64, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 1005, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } }, { 1006, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xbf, 0x40 } }, { 1035, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x6f, 0x40 } }, { 6013, { 0x01 } }, { 1045, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x70, 0xb7, 0x40 } }, { 6036, { 0x01 } }, { 12004, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x8f, 0x40 } }, { 1036, { 0x04, 0x00 } }, { 1075, { 0xe8, 0x03, 0x00, 0x00 } }, { VID_FONT_ADDR, le32(0) }, { 6039, { 0x01 } }, { 6087, { 0x01 } } },
        {  },
        { { "Out 0", 1 } } },
    { 6, { { 1022, { 0x58, 0x02 } }, { 1023, { 0x14, 0x00 } }, { 1043, { 0xff, 0xff } }, { 1107, { 0x02 } }, { 1016, text("###.#") }, { 1045, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40 } }, { 6039, { 0x01 } }, { VID_FONT_ADDR, le32(0) } },
        {  },
        { { "Out 0", 1 }, { "Out 1", 2 } } },
    { 7, { { 1022, { 0x58, 0x02 } }, { 1023, { 0x3c, 0x00 } }, { 1007, text("TEXT") }, { 1141, { 0x02 } }, { 6039, { 0x01 } }, { VID_FONT_ADDR, le32(0) } },
        {  },
        { { "Out 0", 2 } } },
    { 8, { { 1022, { 0x90, 0x01 } }, { 1023, { 0x78, 0x00 } }, { 1044, { 0x14, 0x00 } }, { 1041, { 0x05, 0x00 } }, { 1045, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40 } }, { 1046, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x40 } }, { 6013, { 0x01 } } },
        {  },
        { { "Out 0", 1 } } },
    { 9, { { 1022, { 0x00, 0x00 } }, { 1023, { 0x00, 0x00 } }, { 1020, { 0x28, 0x00 } }, { 1021, { 0x28, 0x00 } } },
        {  },
        { { "Out 0", 1 } } },
    { 11, { { 1022, { 0xf4, 0x01 } }, { 1044, { 0xc8, 0x00 } }, { 1023, { 0xfa, 0x00 } }, { 1005, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } }, { 1006, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xbf, 0x40 } }, { 1035, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x8f, 0x40 } }, { 1075, { 0xe8, 0x03, 0x00, 0x00 } }, { VID_FONT_ADDR, le32(0) } },
        {  },
        { { "Out 0", 1 } } },
    { 12, { { 1022, { 0x64, 0x00 } }, { 1023, { 0x2c, 0x01 } }, { 1020, { 0x64, 0x00 } }, { 1021, { 0x32, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 6106, { 0x01 } } },
        {  },
        { { "Out 0", 1 } } },
    { 12, { { 1022, { 0xdc, 0x00 } }, { 1023, { 0x2c, 0x01 } }, { 1020, { 0x64, 0x00 } }, { 1021, { 0x32, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 6013, { 0x01 } } },
        {  },
        { { "Out 0", 1 } } },
    { 13, { { 1022, { 0x2c, 0x01 } }, { 1023, { 0x90, 0x01 } }, { 1107, { 0x01 } }, { VID_FONT_ADDR, le32(0) }, { 6039, { 0x01 } } },
        {  },
        { { "Out 0", 1 } } },
    { 14, { { 1022, { 0x00, 0x00 } }, { 1023, { 0xb8, 0x01 } }, { 1020, { 0xc8, 0x00 } }, { 1021, { 0x28, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 1105, { 0x01 } }, { 6107, { 0x01 } }, { 10046, { 0xff, 0x00, 0x00, 0x00 } }, { 10047, { 0x00, 0x00, 0xff, 0x00 } }, { 1141, { 0x01 } } },
        {  },
        { { "Out 0", 1 } } },
    { 14, { { 1022, { 0xc8, 0x00 } }, { 1023, { 0xb8, 0x01 } }, { 1020, { 0x64, 0x00 } }, { 1021, { 0x28, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 1105, { 0x02 } } },
        {  },
        { { "Out 0", 1 } } },
    { 15, { { 1022, { 0x58, 0x02 } }, { 1023, { 0x2c, 0x01 } }, { 1020, { 0x64, 0x00 } }, { 1021, { 0x64, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 1100, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40 } }, { 1101, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } }, { 1044, { 0x0a, 0x00 } }, { 6028, { 0x09 } }, { 6029, { 0x03 } } },
        {  },
        { { "Out 0", 75 }, { "Out 1", 76 } } },
    { 16, { { 1139, { 0x04 } } },
        {  },
        { { "Out 0", 1 } } },
    { 23, { { 1022, { 0x2c, 0x01 } }, { 1023, { 0x2c, 0x01 } }, { 1020, { 0xc8, 0x00 } }, { 1021, { 0x64, 0x00 } }, { 1032, { 0xff, 0xff } }, { 1033, { 0x04, 0x21 } }, { 1034, { 0xe0, 0x07 } }, { 8003, { 0x02, 0x00 } } },
        { { { 1005, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } }, { 1006, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40 } }, { 1032, { 0xe0, 0xff } } }, { { 1005, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0xc0 } }, { 1006, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40 } }, { 1032, { 0xff, 0x07 } } } },
        { { "Out 0", 1 }, { "Out 1", 2 } } },
    { 26, { { 1029, { 0x03, 0x00 } } },
        {  },
        { { "Out 0", 1 } } },
    { 28, { { 1022, { 0xbc, 0x02 } }, { 1023, { 0x00, 0x00 } }, { 1020, { 0x64, 0x00 } }, { 1021, { 0x64, 0x00 } }, { 8010, { 0x32, 0x00 } }, { 8011, { 0x32, 0x00 } }, { 8012, { 0x05, 0x00 } }, { 1044, { 0x2d, 0x00 } }, { 8013, { 0x2c, 0x01 } }, { 8014, { 0x3c, 0x00 } }, { 1005, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40 } }, { 1006, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } }, { 8022, { 0xff, 0xff } } },
        {  },
        { { "Out 0", 1 } } },
    { 33, {  },
        {  },
        { { "Out 0", 8 }, { "Out 1", 3 }, { "Out 1", 10 } } },
    { 39, { { 1022, { 0xbc, 0x02 } }, { 1023, { 0x90, 0x01 } } },
        { { { 10016, { 0x01, 0x00, 0x00, 0x00 } } }, { { 10016, { 0x02, 0x00, 0x00, 0x00 } } }, { { 10016, { 0x04, 0x00, 0x00, 0x00 } }, { 1141, { 0x03 } } } },
        { { "Out 0", 1 } } },
    };
    SmallSetup s;
    StoreItem* first = add(s.display, 192, "Out 0");
    put<std::uint16_t>(first, VID_MILLISECS, 0);
    StoreItem* second = add(s.display, 242, "Out 1");
    put<double>(second, VID_MIN, 0.0);
    put<double>(second, VID_MAX, 100.0);
    put<std::uint32_t>(second, VID_COLOUR_GRADIENT, 7);
    // The second output takes the first as its input, so gauges that use only the second bring in
    // both.
    CBX_createReference(second, 1, VID_NAME, first);
    FakeRenderer renderer;
    std::array<std::uint32_t, kSheetCodes> codes {};
    // Consecutive character codes starting at 32, as many as a sheet holds.
    for (int i = 0; i < kSheetCodes; ++i)
        codes[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(32 + i);
    // A real compressed sheet is needed here, because write() also checks the image by the rules
    // of the host.
    const Bytes table = compressFontSheet(renderer.render(FontDescriptor { vork::String("DejaVu Sans"), 14, 0 }, codes));
    StoreItem* font = add(s.display, TID_FONT_TABLE);
    // The size and the data are put in as two values, and the size has to agree with the data.
    put<std::uint32_t>(font, VID_DATA_SIZE, static_cast<std::uint32_t>(table.size()));
    CBX_setValue(font, VID_DATA, table.data(), static_cast<std::uint32_t>(table.size()));
    StoreItem* page = s.page(0);
    put<std::uint16_t>(page, VID_SCREEN_COLOUR, 8);
    // Used for gauges and groups alike; the values go in just as the table lists them.
    const auto putAll = [](StoreItem* item, const std::vector<Value>& values) {
        for (const Value& v : values)
            CBX_setValue(item, v.id, v.bytes.data(), static_cast<std::uint32_t>(v.bytes.size()));
    };
    for (const Row& row : rows) {
        StoreItem* gauge = s.gauge(page, "G", row.code);
        putAll(gauge, row.values);
        for (const std::vector<Value>& group : row.groups)
            putAll(add(gauge, TID_GROUP), group);
        put<std::uint8_t>(gauge, VID_REL_RATE, 3);
        // Any name other than "Out 0" means the second output.
        for (const Input& input : row.inputs)
            CBX_createReference(gauge, input.key, VID_NAME, std::string(input.name) == "Out 0" ? first : second);
    }
    const Bytes image = s.write();
    ASSERT_FALSE(image.empty());
    const std::filesystem::path seed = std::filesystem::path(DISPLAYSIM_FUZZ_SEEDS) / "every_gauge.bin";
    // Written before the comparison reads it, so a run with the variable set compares the new seed
    // with itself and passes.
    if (std::getenv("QOR_WRITE_FUZZ_SEEDS"))
        platform::files::saveFileAtomically(seed, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    const Bytes stored = readFile(seed);
    // Compared inside EXPECT_TRUE so that a failure describes the difference and does not print
    // both images in full.
    EXPECT_TRUE(stored == image) << describeDifference(stored, image) << "\n(QOR_WRITE_FUZZ_SEEDS=1 writes the seed)";
}

} // namespace
