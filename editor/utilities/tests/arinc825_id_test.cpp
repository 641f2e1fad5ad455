#include "editor/utilities/arinc825_id.h"

#include "editor/shell/settings.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

struct Decimal
{
    Decimal() { SetNumberFormat(1); }
    ~Decimal() { SetNumberFormat(2); }
};

IdentifierRows rowsOf(const Arinc825Id& id)
{
    IdentifierRows rows;
    id.AddArinc825Rows(rows);
    return rows;
}

TEST(Arinc825Id, NormalOperationChannelVersion2)
{
    Decimal decimal;
    const Arinc825Id id(0x0A6A0003, 2, 2);
    EXPECT_EQ(rowsOf(id),
        (IdentifierRows { { "LCC", "2 - NOC - Normal Operation Channel" },
            { "Source FID", "77 - Airborne Auxiliary Power" }, { "RSD", "0 - Off" }, { "LCL", "1 - On" },
            { "PVT", "0 - Off" }, { "DOC", "0" }, { "RCI", "3 - Redundancy Channel D" } }));
    EXPECT_EQ(id.GetFieldKinds(), (std::vector<int> { 1, 2, 4, 6, 7, 8, 11 }));
}

TEST(Arinc825Id, SameIdentifierInVersion3WithoutRedundancy)
{
    Decimal decimal;
    const Arinc825Id id(0x0A6A0003, 3, 0);
    const IdentifierRows rows = rowsOf(id);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2], (std::pair<std::string, std::string>("FSB", "0 - Off")));
    EXPECT_EQ(rows.back(), (std::pair<std::string, std::string>("DOC", "3")));
    std::uint32_t value = 0;
    EXPECT_FALSE(id.GetFieldValue(Arinc825Id::kRci, value));
}

TEST(Arinc825Id, LayoutsByChannel)
{
    struct Case
    {
        const char* name;
        std::uint32_t lcc;
        int version;
        int redundancyBits;
        std::vector<std::string> fields; ///< after "LCC"
        std::vector<std::pair<unsigned, unsigned>> bits; ///< lowest bit and width of each
    };
    const Case cases[] = {
        { "exception channel, one redundancy bit, version 3", 0, 3, 1,
            { "Source FID", "FSB", "LCL", "PVT", "DOC", "RCI" },
            { { 19, 7 }, { 18, 1 }, { 17, 1 }, { 16, 1 }, { 1, 15 }, { 0, 1 } } },
        { "node service, version 2", 4, 2, 0,
            { "Client FID", "SMT", "LCL", "PVT", "NID: Server FID", "NID: SID", "NID: RCI" },
            { { 19, 7 }, { 18, 1 }, { 17, 1 }, { 16, 1 }, { 9, 7 }, { 2, 7 }, { 0, 2 } } },
        { "test channel, one bit, version 3", 6, 3, 1,
            { "Client FID", "SMT", "LCL", "PVT", "NID: Server FID", "NID: SID", "NID: RCI" },
            { { 19, 7 }, { 18, 1 }, { 17, 1 }, { 16, 1 }, { 9, 7 }, { 1, 8 }, { 0, 1 } } },
        { "node service, no bits, version 3", 4, 3, 0,
            { "Client FID", "SMT", "LCL", "PVT", "NID: Server FID", "NID: SID" },
            { { 19, 7 }, { 18, 1 }, { 17, 1 }, { 16, 1 }, { 9, 7 }, { 0, 9 } } },
        { "channel 3 in version 2 is reserved", 3, 2, 2, { "Reserved" }, { { 0, 26 } } },
        { "channel 3 in version 3 is directed", 3, 3, 2, { "Src Adr", "Dst Adr", "Src Port", "Dst Port" },
            { { 19, 7 }, { 12, 7 }, { 6, 6 }, { 0, 6 } } },
        { "reserved channel 1", 1, 3, 2, { "Reserved" }, { { 0, 26 } } },
        { "user-defined channel", 5, 2, 2, { "UDC Data" }, { { 0, 26 } } },
        { "migration channel", 7, 3, 0, { "FMC Data" }, { { 0, 26 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Arinc825Id id(c.lcc << 26, c.version, c.redundancyBits);
        std::vector<std::string> names;
        std::vector<std::pair<unsigned, unsigned>> bits;
        for (int kind : id.GetFieldKinds()) {
            std::string name;
            ASSERT_TRUE(id.GetFieldName(kind, name));
            if (kind == Arinc825Id::kLcc)
                continue;
            names.push_back(name);
            // Where the field lies: its value when only its lowest bit is set, and its largest value.
            Arinc825Id probe = id;
            std::uint32_t largest = 0;
            probe.FieldValueFits(kind, 0, largest);
            unsigned width = 0;
            while (width < 32 && (largest >> width) & 1u)
                ++width;
            ASSERT_TRUE(probe.SetFieldValue(kind, 1));
            const std::uint32_t bit = probe.GetId() ^ id.GetId();
            unsigned low = 0;
            while (low < 32 && !((bit >> low) & 1u))
                ++low;
            bits.emplace_back(low, width);
        }
        EXPECT_EQ(names, c.fields);
        EXPECT_EQ(bits, c.bits);
    }
}

TEST(Arinc825Id, SettingTheChannelLaysTheFieldsOutAnew)
{
    Arinc825Id id(0x0A6A0003, 2, 2);
    ASSERT_TRUE(id.SetFieldValue(Arinc825Id::kLcc, 7));
    EXPECT_EQ(id.GetFieldKinds(), (std::vector<int> { Arinc825Id::kLcc, Arinc825Id::kFmcData }));
    EXPECT_EQ(id.GetId(), 0x1E6A0003u);
    std::uint32_t value = 0;
    ASSERT_TRUE(id.GetFieldValue(Arinc825Id::kFmcData, value));
    EXPECT_EQ(value, 0x26A0003u);
    EXPECT_FALSE(id.SetFieldValue(Arinc825Id::kFid, 3));
    EXPECT_FALSE(id.GetFieldValue(Arinc825Id::kFid, value));
    std::string name;
    EXPECT_FALSE(id.GetFieldName(Arinc825Id::kFid, name));
    EXPECT_FALSE(id.IsNamedField(Arinc825Id::kFid));
    EXPECT_FALSE(id.IsNamedField(Arinc825Id::kFmcData));
    EXPECT_TRUE(id.IsNamedField(Arinc825Id::kLcc));
}

TEST(Arinc825Id, FieldValuesFit)
{
    Arinc825Id id(0x0A6A0003, 2, 2);
    std::uint32_t largest = 0;
    EXPECT_FALSE(id.FieldValueFits(Arinc825Id::kFid, 128, largest));
    EXPECT_EQ(largest, 127u);
    EXPECT_TRUE(id.FieldValueFits(Arinc825Id::kFid, 127, largest));
    largest = 5;
    EXPECT_FALSE(id.FieldValueFits(Arinc825Id::kUdcData, 0, largest));
    EXPECT_EQ(largest, 5u);
    ASSERT_TRUE(id.SetFieldValue(Arinc825Id::kFid, 0x80 | 5));
    std::uint32_t value = 0;
    ASSERT_TRUE(id.GetFieldValue(Arinc825Id::kFid, value));
    EXPECT_EQ(value, 5u); // the value's low bits only
    ASSERT_TRUE(id.GetFieldValue(Arinc825Id::kLcc, value));
    EXPECT_EQ(value, 2u);
    // The channel has three bits: 8 does not fit, and only its low bits are written.
    EXPECT_FALSE(id.FieldValueFits(Arinc825Id::kLcc, 8, largest));
    EXPECT_EQ(largest, 7u);
    EXPECT_TRUE(id.FieldValueFits(Arinc825Id::kLcc, 7, largest));
    const std::uint32_t before = id.GetId();
    ASSERT_TRUE(id.SetFieldValue(Arinc825Id::kLcc, 8 | 2));
    EXPECT_EQ(id.GetId(), before);
}

TEST(Arinc825Id, NameTablesFollowEachIdentifiersOwnVersion)
{
    const Arinc825Id version2(0x0C000000, 2, 0);
    const Arinc825Id version3(0x0C000000, 3, 1);
    std::string name;
    version2.GetValueName(Arinc825Id::kLcc, 3, name);
    EXPECT_EQ(name, "Reserved");
    version3.GetValueName(Arinc825Id::kLcc, 3, name);
    EXPECT_EQ(name, "DMC - Directed Message Channel");
    version2.GetValueName(Arinc825Id::kLcc, 3, name);
    EXPECT_EQ(name, "Reserved");

    Arinc825Id::NameTable table;
    version2.GetValueNames(Arinc825Id::kRci, table);
    EXPECT_EQ(table.size(), 4u);
    version3.GetValueNames(Arinc825Id::kRci, table);
    EXPECT_EQ(
        table, (Arinc825Id::NameTable { { 0, "Redundancy Channel A" }, { 1, "Redundancy Channel B" } }));
    Arinc825Id(0, 3, 0).GetValueNames(Arinc825Id::kRci, table);
    EXPECT_TRUE(table.empty());
    Arinc825Id(0, 3, 2).GetValueNames(Arinc825Id::kRci, table);
    EXPECT_EQ(table.size(), 4u);

    version2.GetValueNames(Arinc825Id::kFunctionCode, table);
    ASSERT_EQ(table.size(), 128u);
    EXPECT_EQ(table[0], "Multicast Function Code ID");
    EXPECT_EQ(table[77], "Airborne Auxiliary Power");
    EXPECT_EQ(table[121], "Reserved For System Integrator");
    EXPECT_EQ(table[127], "Temporary Test & Maintenance");
    version2.GetValueNames(Arinc825Id::kSmt, table);
    EXPECT_EQ(
        table, (Arinc825Id::NameTable { { 0, "Node Service Response" }, { 1, "Node Service Request" } }));
    version2.GetValueNames(Arinc825Id::kDoc, table);
    EXPECT_TRUE(table.empty());
    version2.GetValueName(Arinc825Id::kFid, 200, name);
    EXPECT_EQ(name, "");
}

TEST(Arinc825Id, HexadecimalRows)
{
    const Arinc825Id id(0x1C000010, 3, 0); // channel 7
    EXPECT_EQ(rowsOf(id),
        (IdentifierRows {
            { "LCC", "0x7 - FMC - CAN Base Frame Migration Channel" }, { "FMC Data", "0x10" } }));
}

TEST(Arinc429, LabelRowIsOctal)
{
    IdentifierRows rows;
    AddArinc429LabelRow(131, rows);
    AddArinc429LabelRow(0, rows);
    EXPECT_EQ(rows, (IdentifierRows { { "Label:", "203o" }, { "Label:", "0o" } }));
}

} // namespace
} // namespace editor
