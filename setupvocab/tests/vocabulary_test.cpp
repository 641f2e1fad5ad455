// The setup vocabulary: names of ids, duplicates, gaps, 16-bit comparison, table walks and the
// widths the store gives the value id bands.
#include "setupvocab/vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "calbrin/calbrin.h"

namespace {

// Turns a missing name into text, since a std::string must not be built from a null pointer. Two
// missing names then compare equal, and a failure prints "(none)".
std::string text(const char* name)
{
    return name ? name : "(none)";
}

// Covers both ranges of type ids, 0 to 32 and 100 to 261, with the ids right outside their edges.
// An id is cut to its low 16 bits before the search, so 0x30000 + 109 is found as 109.
TEST(Vocabulary, TypeNames)
{
    struct Case
    {
        const char* name;
        std::uint32_t id;
        // Null means that the id must have no name.
        const char* expected;
    };
    for (const Case& c : {
             Case { "first_equipment", 0, "EQUIP_NONE" },
             Case { "equipment_5", 5, "EQUIP_VX99" },
             Case { "display_setup_top", 23, "EQUIP_VX24" },
             Case { "last_equipment", 32, "EQUIP_ECU_LOGGER" },
             Case { "gap_after_equipment", 33, nullptr },
             Case { "gap_before_items", 99, nullptr },
             Case { "first_item", 100, "TID_SOURCE" },
             Case { "gauge", 109, "TID_GAUGE" },
             Case { "reference", 112, "TID_REFERENCE" },
             Case { "duplicate_gives_first", 227, "TID_TIMEOUT_SSR" },
             Case { "after_duplicate", 228, "TID_RADIO_SSR" },
             Case { "channel", 244, "TID_CHANNEL" },
             Case { "last_item", 261, "TID_CAN_BRIDGE" },
             Case { "past_the_end", 262, nullptr },
             Case { "value_id_is_no_type", 1002, nullptr },
             Case { "wide_integer_low_bits", 0x30000 + 109, "TID_GAUGE" },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(vocabulary::typeName(c.id)), text(c.expected));
    }
}

// Probes the first and last ids, gaps between them and ids that have two names, where the first
// one in the table must win. 0x10000 + 1019 must give the name of 1019.
TEST(Vocabulary, ValueNames)
{
    struct Case
    {
        const char* name;
        std::uint32_t id;
        const char* expected;
    };
    for (const Case& c : {
             Case { "first", 1000, "VID_MOD_DATE" },
             Case { "name", 1002, "VID_NAME" },
             Case { "output_type_first_of_two", 1040, "VID_OUTPUT_TYPE" },
             Case { "line_height_first_of_two", 6048, "VID_LINE_HEIGHT" },
             Case { "can_data_type_first_of_two", 10030, "VID_CAN_DATA_TYPE" },
             Case { "last_of_first_band", 1168, "VID_Y_STEP" },
             Case { "no_name_1169", 1169, nullptr },
             Case { "no_name_6034", 6034, nullptr },
             Case { "no_name_6041", 6041, nullptr },
             Case { "no_name_14000", 14000, nullptr },
             Case { "below_1000", 999, nullptr },
             Case { "text_band", 2005, "VID_UUID_STR" },
             Case { "long_text_band", 4006, "VID_TAGS" },
             Case { "initial_value_8", 6102, "VID_INITIAL_VALUE_8" },
             Case { "initial_value_16", 8024, "VID_INITIAL_VALUE_16" },
             Case { "initial_value_32", 10042, "VID_INITIAL_VALUE_32" },
             Case { "initial_value_double", 12007, "VID_INITIAL_VALUE_DOUBLE" },
             Case { "initial_value_64", 13507, "VID_INITIAL_VALUE_64" },
             Case { "last", 13515, "VID_SHUFFLE_VEC_64" },
             Case { "compared_as_16_bits", 0x10000 + 1019, "VID_GAUGE" },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(vocabulary::valueName(c.id)), text(c.expected));
    }
}

// The ids that the other parts of the program name, written out by hand.
TEST(Vocabulary, NamedIdsHaveTheirNumbers)
{
    // Three sources have to agree for each id: the constant, the number written out here and the
    // name in the table. A constant changed alone fails on the number, a table entry changed alone
    // fails on the name.
    struct Case
    {
        unsigned id;
        unsigned expected;
        const char* name;
    };
    for (const Case& c : {
             Case { TID_SCREEN_PAGES, 105, "TID_SCREEN_PAGES" },
             Case { TID_OUTPUT, 107, "TID_OUTPUT" },
             Case { TID_FT_IOPAIR, 108, "TID_FT_IOPAIR" },
             Case { TID_GAUGE, 109, "TID_GAUGE" },
             Case { TID_GROUP, 110, "TID_GROUP" },
             Case { TID_REFERENCE, 112, "TID_REFERENCE" },
             Case { TID_WINDOW, 140, "TID_WINDOW" },
             Case { TID_ROOT, 170, "TID_ROOT" },
             Case { TID_COPY_DATA, 241, "TID_COPY_DATA" },
             Case { TID_CHANNEL, 244, "TID_CHANNEL" },
             Case { VID_NAME, 1002, "VID_NAME" },
             Case { VID_VERSION, 1003, "VID_VERSION" },
             Case { VID_REL_RATE, 1014, "VID_REL_RATE" },
             Case { VID_GAUGE, 1019, "VID_GAUGE" },
             Case { VID_REF, 1024, "VID_REF" },
             Case { VID_FTI_WORD, 1025, "VID_FTI_WORD" },
             Case { VID_IDNUM, 1029, "VID_IDNUM" },
             Case { VID_FTO_DOUBLE, 1031, "VID_FTO_DOUBLE" },
             Case { VID_FONT, 1037, "VID_FONT" },
             Case { VID_RID, 1052, "VID_RID" },
             Case { VID_DATA, 1063, "VID_DATA" },
             Case { VID_DATA_SIZE, 1066, "VID_DATA_SIZE" },
             Case { VID_FONT_POINT_SIZE, 8001, "VID_FONT_POINT_SIZE" },
             Case { VID_DISPLAY_TYPE, 8017, "VID_DISPLAY_TYPE" },
             Case { VID_FONT_STYLE, 10052, "VID_FONT_STYLE" },
             Case { VID_SETUP_VER_MAJOR, 10055, "VID_SETUP_VER_MAJOR" },
             Case { VID_SETUP_VER_MINOR, 10056, "VID_SETUP_VER_MINOR" },
             Case { VID_COMPATIBILITY_VERSION, 10057, "VID_COMPATIBILITY_VERSION" },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.id, c.expected);
        // The id alone picks the table: the types all lie below 1000 and the values start there,
        // so no id belongs to both.
        const char* looked = c.id < 1000 ? vocabulary::typeName(c.id) : vocabulary::valueName(c.id);
        EXPECT_EQ(text(looked), c.name);
    }
}

TEST(Vocabulary, TablesAreOrderedAndCountedAsDescribed)
{
    // Asserted and not just expected, because the loops and fixed indexes below rely on these
    // counts.
    ASSERT_EQ(vocabulary::typeCount(), 196u);
    ASSERT_EQ(vocabulary::valueCount(), 435u);
    // An index equal to the count is the first one outside the table and must give null.
    EXPECT_EQ(vocabulary::typeEntry(196), nullptr);
    EXPECT_EQ(vocabulary::valueEntry(435), nullptr);

    std::set<unsigned> types;
    for (std::size_t i = 0; i < vocabulary::typeCount(); ++i) {
        const vocabulary::NameEntry* e = vocabulary::typeEntry(i);
        // Neighbours may be equal, as an id with two names has two entries in a row; a smaller id
        // after a larger one is an error.
        if (i > 0) {
            EXPECT_LE(vocabulary::typeEntry(i - 1)->id, e->id) << e->name;
        }
        // Searching backwards from position 0 can match just at the start, so a result of 0 means
        // that the name begins with the prefix.
        EXPECT_EQ(std::string(e->name).rfind(e->id < 100 ? "EQUIP_" : "TID_", 0), 0u) << e->name;
        types.insert(e->id);
    }
    // The 33 ids from 0 to 32 and the 162 from 100 to 261 make 195, one less than the 196 entries.
    EXPECT_EQ(types.size(), 195u); // 227 twice
    // With the total above, this shows that the second range has no gap.
    for (unsigned id = 100; id <= 261; ++id)
        EXPECT_NE(vocabulary::typeName(id), nullptr) << id;

    std::set<unsigned> values;
    for (std::size_t i = 0; i < vocabulary::valueCount(); ++i) {
        const vocabulary::NameEntry* e = vocabulary::valueEntry(i);
        if (i > 0) {
            EXPECT_LE(vocabulary::valueEntry(i - 1)->id, e->id) << e->name;
        }
        EXPECT_EQ(std::string(e->name).rfind("VID_", 0), 0u) << e->name;
        values.insert(e->id);
    }
    // 435 entries with 432 different ids leave three second names; ValueNames looks up the ids
    // concerned: 1040, 6048 and 10030.
    EXPECT_EQ(values.size(), 432u);
    EXPECT_EQ(*values.begin(), 1000u);
    EXPECT_EQ(*values.rbegin(), 13515u);
}

// A lookup by id never gives a second name, so it can be reached just through its index. That
// works because the two entries stand next to each other.
TEST(Vocabulary, SecondNamesFollowTheFirst)
{
    // The search over a given table finds a duplicate id's first name; the second stands right after.
    for (std::size_t i = 0; i + 1 < vocabulary::valueCount(); ++i) {
        const vocabulary::NameEntry* a = vocabulary::valueEntry(i);
        const vocabulary::NameEntry* b = vocabulary::valueEntry(i + 1);
        if (a->id == b->id) {
            // The entry's address serves as a table of two, so the entries must be adjacent in
            // memory. Both have the wanted id, and the first must be returned.
            EXPECT_STREQ(vocabulary::findName(a, 2, a->id), a->name);
        }
    }
    EXPECT_STREQ(vocabulary::valueEntry(41)->name, "VID_OUTPUT");
    // Ids 0 to 32 fill indexes 0 to 32, so id 100 is at 33 and id 227 at 160. Its second name
    // follows at 161.
    EXPECT_STREQ(vocabulary::typeEntry(161)->name, "TID_APP_ACCESS");
    // A table of no entries gives null even though the entry at that address has the wanted id 0:
    // the count must be looked at before the entry.
    EXPECT_EQ(vocabulary::findName(vocabulary::typeEntry(0), 0, 0), nullptr);
}

// One or more ids for each width the store gives, single exceptions among the 1000s included, such
// as 1028 with 3 bytes and 1003 with 5. Width 0 stands for an id that has no value, like 1169 and
// 14000. The setup image check relies on the same widths to step from one value to the next.
TEST(Vocabulary, StoreWidthsFollowTheBands)
{
    struct Case
    {
        const char* name;
        std::uint32_t vid;
        std::uint32_t width;
    };
    for (const Case& c : {
             Case { "initial_value_8", 6102, 1 },
             Case { "initial_value_16", 8024, 2 },
             Case { "initial_value_32", 10042, 4 },
             Case { "initial_value_double", 12007, 8 },
             Case { "initial_value_64", 13507, 8 },
             Case { "no_value_1169", 1169, 0 },
             Case { "no_value_14000", 14000, 0 },
             Case { "eight_byte_band", 1500, 8 },
             Case { "gauge_code", 1019, 2 },
             Case { "data_size", 1066, 4 },
             Case { "three_bytes", 1028, 3 },
             Case { "version", 1003, 5 },
             Case { "default_one_byte", 1014, 1 },
             Case { "double_1031", 1031, 8 },
         }) {
        SCOPED_TRACE(c.name);
        // The length argument is 0 because the ids in this list have fixed widths.
        EXPECT_EQ(CBX_vidSize(c.vid, 0), c.width);
    }
    EXPECT_TRUE(CBX_isVariableSize(VID_NAME));
    EXPECT_TRUE(CBX_isLongVariableSize(VID_TAGS));
    // For a text the size depends on the length passed in: 10 characters need 11 bytes.
    EXPECT_EQ(CBX_vidSize(VID_NAME, 10), 11u);
}

} // namespace
