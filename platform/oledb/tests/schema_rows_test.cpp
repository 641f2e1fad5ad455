// The column maps of the schema rows: names in the standard order under ordinals from 1, texts as
// wide columns of 128 characters, fixed fields of their type's size, and each field inside its row.
#include "platform/oledb/provider/schema_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::oledb;

namespace {

// One line of a test's expected column list. It holds no ordinal because its position gives it:
// entry i is compared with the column of ordinal i + 1, so inserting an entry shifts every later
// one.
struct Expected
{
    const char16_t* name;
    DBTYPE type; // DBTYPE_WSTR for the texts
};

// Gives the byte size a fixed column has to report, worked out apart from the map so that a wrong
// size there shows up. An unlisted type gives 0, so a map that starts to use another fixed type
// fails the size check until a case is added here.
std::size_t sizeOfType(DBTYPE type)
{
    switch (type) {
    // An OLE DB boolean is a 16-bit VARIANT_BOOL, hence two bytes and not the one of a C++ bool.
    case DBTYPE_BOOL:
    case DBTYPE_I2:
    case DBTYPE_UI2:
        return 2;
    case DBTYPE_UI4:
        return 4;
    case DBTYPE_DATE:
        return 8;
    case DBTYPE_GUID:
        return 16;
    default:
        return 0;
    }
}

// Walks the map and the expected list in step and carries the end of the previous field along, so
// one pass proves both the column order and that no two fields overlap.
void checkMap(std::span<const ProviderColumn> map, const std::vector<Expected>& expected, std::size_t rowSize)
{
    // The loop indexes the expected list by the map's length, so unequal sizes must stop here.
    // ASSERT leaves only this function, not the calling test.
    ASSERT_EQ(map.size(), expected.size());
    std::size_t end = 0;
    for (std::size_t i = 0; i < map.size(); ++i) {
        const ProviderColumn& c = map[i];
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        EXPECT_EQ(std::u16string(c.name), expected[i].name);
        // Ordinal 0 is kept for the bookmark column in OLE DB, so data columns count from 1.
        EXPECT_EQ(c.ordinal, i + 1);
        EXPECT_EQ(c.type, expected[i].type);
        EXPECT_TRUE(c.flags & DBCOLUMNFLAGS_ISNULLABLE);
        std::size_t bytes;
        if (c.type == DBTYPE_WSTR) {
            // A text's size counts characters without the terminator, while a fixed column's size
            // counts bytes.
            EXPECT_EQ(c.size, 128u);
            EXPECT_FALSE(c.flags & DBCOLUMNFLAGS_ISFIXEDLENGTH);
            // The extent comes from the array size because c.size would give 128 * 2 = 256 bytes
            // and leave out the terminator.
            bytes = kSchemaTextSize * sizeof(char16_t);
        } else {
            EXPECT_EQ(c.size, sizeOfType(c.type));
            EXPECT_TRUE(c.flags & DBCOLUMNFLAGS_ISFIXEDLENGTH);
            bytes = c.size;
        }
        // A gap is allowed, since the compiler may pad: a field that ends at byte 262 may be
        // followed by a four-byte one at 264.
        EXPECT_GE(c.offset, end) << "after the field before it";
        end = c.offset + bytes;
        EXPECT_LE(end, rowSize);
    }
}

} // namespace

// The position in the list fixes the ordinal, so DATE_CREATED has to be 8 and DATE_MODIFIED 9.
TEST(SchemaRows, Tables)
{
    checkMap(TablesColumns(),
        { { u"TABLE_CATALOG", DBTYPE_WSTR }, { u"TABLE_SCHEMA", DBTYPE_WSTR }, { u"TABLE_NAME", DBTYPE_WSTR },
            { u"TABLE_TYPE", DBTYPE_WSTR }, { u"TABLE_GUID", DBTYPE_GUID }, { u"DESCRIPTION", DBTYPE_WSTR },
            { u"TABLE_PROPID", DBTYPE_UI4 }, { u"DATE_CREATED", DBTYPE_DATE },
            { u"DATE_MODIFIED", DBTYPE_DATE } },
        sizeof(TablesRow));
}

// NUMERIC_PRECISION is unsigned and NUMERIC_SCALE signed. Both take two bytes, so only the type
// comparison tells them apart.
TEST(SchemaRows, Columns)
{
    checkMap(ColumnsColumns(),
        { { u"TABLE_CATALOG", DBTYPE_WSTR }, { u"TABLE_SCHEMA", DBTYPE_WSTR }, { u"TABLE_NAME", DBTYPE_WSTR },
            { u"COLUMN_NAME", DBTYPE_WSTR }, { u"COLUMN_GUID", DBTYPE_GUID },
            { u"COLUMN_PROPID", DBTYPE_UI4 }, { u"ORDINAL_POSITION", DBTYPE_UI4 },
            { u"COLUMN_HASDEFAULT", DBTYPE_BOOL }, { u"COLUMN_DEFAULT", DBTYPE_WSTR },
            { u"COLUMN_FLAGS", DBTYPE_UI4 }, { u"IS_NULLABLE", DBTYPE_BOOL }, { u"DATA_TYPE", DBTYPE_UI2 },
            { u"TYPE_GUID", DBTYPE_GUID }, { u"CHARACTER_MAXIMUM_LENGTH", DBTYPE_UI4 },
            { u"CHARACTER_OCTET_LENGTH", DBTYPE_UI4 }, { u"NUMERIC_PRECISION", DBTYPE_UI2 },
            { u"NUMERIC_SCALE", DBTYPE_I2 }, { u"DATETIME_PRECISION", DBTYPE_UI4 },
            { u"CHARACTER_SET_CATALOG", DBTYPE_WSTR }, { u"CHARACTER_SET_SCHEMA", DBTYPE_WSTR },
            { u"CHARACTER_SET_NAME", DBTYPE_WSTR }, { u"COLLATION_CATALOG", DBTYPE_WSTR },
            { u"COLLATION_SCHEMA", DBTYPE_WSTR }, { u"COLLATION_NAME", DBTYPE_WSTR },
            { u"DOMAIN_CATALOG", DBTYPE_WSTR }, { u"DOMAIN_SCHEMA", DBTYPE_WSTR },
            { u"DOMAIN_NAME", DBTYPE_WSTR }, { u"DESCRIPTION", DBTYPE_WSTR } },
        sizeof(ColumnsRow));
}

// Neighbours such as IS_LONG, BEST_MATCH and IS_FIXEDLENGTH share type and size, so a swap among
// them is caught by the name comparison alone.
TEST(SchemaRows, ProviderTypes)
{
    checkMap(ProviderTypesColumns(),
        { { u"TYPE_NAME", DBTYPE_WSTR }, { u"DATA_TYPE", DBTYPE_UI2 }, { u"COLUMN_SIZE", DBTYPE_UI4 },
            { u"LITERAL_PREFIX", DBTYPE_WSTR }, { u"LITERAL_SUFFIX", DBTYPE_WSTR },
            { u"CREATE_PARAMS", DBTYPE_WSTR }, { u"IS_NULLABLE", DBTYPE_BOOL },
            { u"CASE_SENSITIVE", DBTYPE_BOOL }, { u"SEARCHABLE", DBTYPE_UI4 },
            { u"UNSIGNED_ATTRIBUTE", DBTYPE_BOOL }, { u"FIXED_PREC_SCALE", DBTYPE_BOOL },
            { u"AUTO_UNIQUE_VALUE", DBTYPE_BOOL }, { u"LOCAL_TYPE_NAME", DBTYPE_WSTR },
            { u"MINIMUM_SCALE", DBTYPE_I2 }, { u"MAXIMUM_SCALE", DBTYPE_I2 }, { u"GUID", DBTYPE_GUID },
            { u"TYPELIB", DBTYPE_WSTR }, { u"VERSION", DBTYPE_WSTR }, { u"IS_LONG", DBTYPE_BOOL },
            { u"BEST_MATCH", DBTYPE_BOOL }, { u"IS_FIXEDLENGTH", DBTYPE_BOOL } },
        sizeof(ProviderTypesRow));
}

// A schema text keeps up to 128 characters and always ends in a terminator.
TEST(SchemaRows, TextsAreCutTo128Characters)
{
    // The lengths 127, 128 and 129 straddle the limit, where an off-by-one would show.
    const struct
    {
        std::size_t length;
        std::size_t kept;
    } rows[] = { { 0, 0 }, { 5, 5 }, { 127, 127 }, { 128, 128 }, { 129, 128 }, { 400, 128 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        char16_t field[kSchemaTextSize];
        // The filler makes stray or absent writes visible: a text of 5 must leave xxxxx, a
        // terminator, then # again.
        std::fill(std::begin(field), std::end(field), u'#');
        const std::u16string text(row.length, u'x');
        SetSchemaText(field, text);
        EXPECT_EQ(std::u16string(field), std::u16string(row.kept, u'x'));
        EXPECT_EQ(field[row.kept], u'\0');
        // With 128 characters kept, the next index is 129, which may already lie past the array.
        if (row.kept + 1 < kSchemaTextSize)
            EXPECT_EQ(field[row.kept + 1], u'#') << "nothing written after the terminator";
    }
}
