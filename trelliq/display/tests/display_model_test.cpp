// Display model table and descriptions: lookups by code, extension and file name, the fill of a
// description per model, and what an unknown code keeps.
#include "trelliq/display/display_model.h"

#include <gtest/gtest.h>

#include "testing/testsupport.h"
#include "trelliq/display/reserved_outputs.h"

#include <filesystem>
#include <string>

namespace {

// Checks the display models from two sides: the static table that maps codes, extensions and file
// names, and the description record that init() fills for a model code. Most tests run a list of
// cases through init() and compare fields, flags and sets; one reads its expected values from a
// tab-separated data file. Several refill the same record for another model, so init() must
// replace what an earlier call left. The last test follows the record into the reserved output
// names.
vork::String S(const char* text)
{
    return vork::String(text);
}

// Collects the numbers for which flag() is true, so that a failed comparison prints which flags
// differ and not just that some do.
std::set<int> setFlags(const DisplayModelInfo& info)
{
    std::set<int> out;
    for (int n = 1; n <= 24; ++n)
        if (info.flag(n))
            out.insert(n);
    return out;
}

TEST(DisplayModelTable, RowsAndLookups)
{
    const auto& rows = DisplayModelTable::rows();
    ASSERT_EQ(rows.size(), 12u);
    // Compared as a sequence, so the row order is fixed too: code 9 stands between 3 and 4, and 8
    // comes last.
    std::vector<int> order;
    for (const auto& r : rows)
        order.push_back(r.code);
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3, 9, 4, 5, 6, 7, 10, 11, 18, 8 }));
    // ASSERT stops the test on null, since the next lines dereference the result.
    ASSERT_NE(DisplayModelTable::byCode(8), nullptr);
    EXPECT_EQ(DisplayModelTable::byCode(8)->name, S("Qor Vx7"));
    EXPECT_EQ(DisplayModelTable::byCode(8)->extension, S("qorvx7"));
    EXPECT_EQ(DisplayModelTable::byCode(12), nullptr); // Szq1 has no extension row
    EXPECT_EQ(DisplayModelTable::byCode(-1), nullptr);
    // Extensions match in any case but are not trimmed: "PXR8D" finds code 7, while the same text
    // with a trailing space finds nothing.
    ASSERT_NE(DisplayModelTable::byExtension(S("PXR8D")), nullptr);
    EXPECT_EQ(DisplayModelTable::byExtension(S("PXR8D"))->code, 7);
    EXPECT_EQ(DisplayModelTable::byExtension(S("pxr8d ")), nullptr);

    struct Case
    {
        const char* name;
        const char* file;
        int code;
    };
    // The default extension counts even without a dot, so "setupqorvx7" gives 8. A dot inside a
    // folder name does not count, so "/a.vx24/setup" gives 0, the answer for no match. Backslash
    // paths and mixed case are accepted.
    for (const Case& c : {
             Case { "default_extension_in_capitals", "a.QORVX7", 8 },
             Case { "default_extension", "/home/u/my setup.qorvx7", 8 },
             Case { "default_without_dot", "setupqorvx7", 8 },
             Case { "vx24", "race.vx24", 1 },
             Case { "lmk35", "c:\\setups\\x.Lmk35", 18 },
             Case { "szq1_has_no_row", "a.szq1", 0 },
             Case { "no_extension", "readme", 0 },
             Case { "dot_in_a_folder_only", "/a.vx24/setup", 0 },
             Case { "empty", "", 0 },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayModelTable::codeOfFileName(S(c.file)), c.code);
    }
    EXPECT_EQ(DisplayModelTable::defaultExtension(), S("qorvx7"));
    EXPECT_EQ(DisplayModelTable::fileWildcard(), S("*.qorvx7"));
    // Asking for model 1 still yields the default wildcard, not one for vx24.
    EXPECT_EQ(DisplayModelTable::fileWildcard(1), S("*.qorvx7"));
    EXPECT_EQ(DisplayModelTable::newSetupModels(), (std::vector<std::int16_t> { 8 }));
}

TEST(DisplayModelTable, ModelGroup)
{
    // Code 99, which init() treats as unknown, is expected inside the group, so membership does
    // not show that a model exists.
    for (int code : { 12, 15, 16, 17, 18, 19, 99, -2 })
        EXPECT_TRUE(DisplayModelTable::inModelGroup(static_cast<std::int16_t>(code))) << code;
    for (int code : { 0, 1, 5, 8, 11, 13, 14, -1 })
        EXPECT_FALSE(DisplayModelTable::inModelGroup(static_cast<std::int16_t>(code))) << code;
}

TEST(DisplayModelInfo, StartsAsTheUnknownRecord)
{
    // No init() call here: the members' own defaults must already describe the unknown model.
    const DisplayModelInfo info;
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.name, "UNKNOWN");
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_EQ(info.canPorts, 1u);
    EXPECT_EQ(info.screens, 16u);
    EXPECT_EQ(setFlags(info), (std::set<int> { 18, 20 }));
    // Two bytes per pixel and a factor of two over the whole picture: 2 x 240 x 320 x 2 = 307200.
    EXPECT_EQ(info.frameBytes, 2 * 240 * 320 * 2);
    EXPECT_EQ(info.buttons, (std::set<std::uint8_t> { 1, 2, 4, 5 }));
    EXPECT_EQ(info.buttonEvents, (std::set<std::uint8_t> { 0, 1, 2 }));
    EXPECT_EQ(info.triggerButtons, info.buttons);
    EXPECT_EQ(info.rangeTable.size(), 17u);
    EXPECT_EQ(info.rangeTable.back().low, 3165);
    EXPECT_EQ(info.findPropertyKey("anything"), nullptr);
}

TEST(DisplayModelInfo, FillsPerModel)
{
    struct Case
    {
        const char* name;
        int code;
        int width;
        int height;
        unsigned canPorts;
        unsigned screens;
        int bytesPerPixel;
        std::uint32_t memory1;
        std::uint32_t memory2;
        std::set<int> flags;
    };
    // Covers two, four and zero-logger variants of the flags as well as the test model -1 and the
    // unknown code 99, whose name falls back to "UNKNOWN" while the code itself is kept.
    for (const Case& c : {
             Case { "Vx24", 1, 640, 480, 1, 16, 2, 2097152, 25165824, { 4, 5, 6, 8, 17, 18, 20 } },
             Case { "Lmk4", 3, 480, 272, 1, 100, 2, 2097152, 25165824, { 1, 5, 6, 8, 17, 18, 20 } },
             Case { "Vx34", 4, 800, 480, 2, 100, 4, 2097152, 67108864,
                 { 1, 4, 6, 7, 8, 9, 10, 11, 13, 17, 18, 19, 21 } },
             Case { "Qor Vx7", 8, 800, 480, 2, 6, 2, 2097152, 25165824,
                 { 1, 4, 5, 12, 14, 16, 17, 22, 23, 24 } },
             Case { "Szq1", 12, 480, 320, 1, 100, 2, 1048576, 25165824, { 3, 15, 18, 20 } },
             Case { "Pbrx4", 17, 1280, 720, 2, 100, 4, 1048576, 67108864,
                 { 3, 4, 5, 6, 8, 9, 10, 11, 13, 17, 18, 19, 20, 21 } },
             Case { "TEST", -1, 800, 480, 2, 2, 2, 2097152, 25165824, { 4, 18, 20 } },
             Case { "UNKNOWN", 99, 320, 240, 1, 16, 2, 2097152, 25165824, { 18, 20 } },
         }) {
        SCOPED_TRACE(c.name);
        // A new record per case, so no value can come from the model before it.
        DisplayModelInfo info;
        info.init(static_cast<std::int16_t>(c.code));
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.code, c.code);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.canPorts, c.canPorts);
        EXPECT_EQ(info.screens, c.screens);
        // Pages count from one in effect: the last page number equals the number of screens.
        EXPECT_EQ(info.lastPage(), c.screens);
        EXPECT_EQ(info.bytesPerPixel, c.bytesPerPixel);
        // For Vx24 this is 2 x 640 x 480 x 2 = 1228800; for Vx34, with four bytes per pixel, 4 x
        // 800 x 480 x 2 = 3072000.
        EXPECT_EQ(info.frameBytes, c.bytesPerPixel * c.width * c.height * 2);
        EXPECT_EQ(info.memory1, c.memory1);
        EXPECT_EQ(info.memory2, c.memory2);
        EXPECT_EQ(setFlags(info), c.flags);
        // The named queries must agree with the numbered flags: 1 for the logger, 5 for lap timing
        // and 14 for the shift LED.
        EXPECT_EQ(info.hasLogger(), c.flags.count(1) == 1);
        EXPECT_EQ(info.hasLapTiming(), c.flags.count(5) == 1);
        EXPECT_EQ(info.hasShiftLed(), c.flags.count(14) == 1);
        // A vector, so the order of the 17 gauge types matters, and it is the same for all the
        // models listed here.
        EXPECT_EQ(info.gaugeTypes,
            (std::vector<std::uint16_t> { 5, 6, 7, 28, 9, 12, 13, 4, 3, 2, 1, 14, 8, 15, 23, 11, 10 }));
        // The builder's inputs are the model's values; only the Qor Vx7 has the built-in GPS.
        EXPECT_EQ(info.analogueInputs, info.parameter1);
        EXPECT_EQ(info.speedInputs, info.parameter2);
        EXPECT_EQ(info.thermocoupleInput, info.parameter3);
        EXPECT_EQ(info.batteryInput, info.parameter4);
        EXPECT_EQ(info.internalTemperatureInput, info.parameter5);
        EXPECT_EQ(info.hasButtons, c.code != -1 && c.code != 99) << "the test model and an unknown code have none";
        EXPECT_EQ(info.hasGps, c.code == 8);
        EXPECT_FALSE(info.hasNoCanPage || info.hasTripComputer || info.hasEthernet || info.hasTextMessages
            || info.hasScreenSelector);
    }
    DisplayModelInfo p4;
    p4.init(17);
    // The literal checks the formula independently: 4 x 1280 x 720 x 2 = 7372800, the largest
    // frame among the cases above.
    EXPECT_EQ(p4.frameBytes, 7372800);
}

// What the setup builder makes for each model: A/D and speed inputs, the converter inputs of the
// thermocouple, battery and internal temperature, buttons and GPS.
TEST(DisplayModelInfo, BuilderFactsPerModel)
{
    struct Case
    {
        int code;
        // The columns run thermocouple, battery, temperature, so the 12, 14, 13 of codes 4 and 5
        // puts the battery on 14 and the temperature on 13. Models without these inputs have 0.
        unsigned analogue, speed, thermocouple, battery, temperature;
        bool buttons, gps;
    };
    for (const Case& c : {
             Case { 0, 0, 0, 0, 0, 0, false, false },
             Case { 1, 8, 4, 0, 0, 0, true, false },
             Case { 2, 8, 4, 0, 0, 0, true, false },
             Case { 3, 4, 2, 0, 0, 0, true, false },
             Case { 4, 16, 4, 12, 14, 13, true, false },
             Case { 5, 16, 4, 12, 14, 13, true, false },
             Case { 6, 4, 2, 0, 0, 0, true, false },
             Case { 7, 0, 0, 0, 0, 0, true, false },
             Case { 8, 0, 0, 0, 0, 0, true, true },
             Case { 9, 0, 0, 0, 0, 0, true, false },
             Case { 10, 0, 0, 0, 0, 0, true, false },
             Case { 11, 0, 0, 0, 0, 0, true, false },
             Case { 12, 0, 0, 0, 0, 0, true, false },
             Case { 13, 0, 0, 0, 0, 0, true, false },
             Case { 14, 0, 0, 0, 0, 0, true, false },
             Case { 15, 0, 0, 0, 0, 0, true, false },
             Case { 16, 0, 0, 0, 0, 0, true, false },
             Case { 17, 0, 0, 0, 0, 0, true, false },
             Case { 18, 0, 0, 0, 0, 0, true, false },
             Case { -1, 0, 0, 0, 0, 0, false, false },
             Case { 99, 0, 0, 0, 0, 0, false, false }, // unknown: the defaults
         }) {
        SCOPED_TRACE(c.code);
        DisplayModelInfo info;
        info.init(static_cast<std::int16_t>(c.code));
        EXPECT_EQ(info.analogueInputs, c.analogue);
        EXPECT_EQ(info.speedInputs, c.speed);
        EXPECT_EQ(info.thermocoupleInput, c.thermocouple);
        EXPECT_EQ(info.batteryInput, c.battery);
        EXPECT_EQ(info.internalTemperatureInput, c.temperature);
        EXPECT_EQ(info.hasButtons, c.buttons);
        EXPECT_EQ(info.hasGps, c.gps);
    }
    // A refill for another model takes that model's facts, not the earlier ones.
    DisplayModelInfo info;
    // Code 4 sets 16 analogue inputs and battery input 14. If init(8) kept them, the sum below
    // would be 30 instead of 0.
    info.init(4);
    info.init(8);
    EXPECT_EQ(info.analogueInputs + info.batteryInput, 0u);
    EXPECT_TRUE(info.hasGps);
    // Going back to code 0 must also clear the buttons and GPS that code 8 switched on.
    info.init(0);
    EXPECT_FALSE(info.hasButtons || info.hasGps);
}

// Every model's record and table row against the model tables written out once in a data file.
TEST(DisplayModelInfo, EveryModelMatchesTheWrittenOutTable)
{
    const auto rows
        = qor::testing::readTabSeparated(std::filesystem::path(QOR_TEST_DATA) / "display_models.tsv");
    // Without a fixed row count, an empty or shortened file would let the loop pass with nothing
    // checked.
    ASSERT_EQ(rows.size(), 20u);
    std::size_t withExtension = 0;
    for (const auto& row : rows) {
        // The columns are read by index up to 15. The five parameters are not adjacent: 1 and 2
        // are in columns 5 and 6, and 3 to 5 in columns 9 to 11, after the CAN ports and screens.
        ASSERT_EQ(row.size(), 16u);
        SCOPED_TRACE(row[0] + " " + row[1]);
        const auto code = static_cast<std::int16_t>(std::stoi(row[0]));
        const auto number = [&](std::size_t i) { return std::stoll(row[i]); };
        DisplayModelInfo info;
        info.init(code);
        EXPECT_EQ(info.code, code);
        EXPECT_EQ(info.name, row[1]);
        EXPECT_EQ(info.width, number(3));
        EXPECT_EQ(info.height, number(4));
        EXPECT_EQ(info.parameter1, number(5));
        EXPECT_EQ(info.parameter2, number(6));
        EXPECT_EQ(info.canPorts, number(7));
        EXPECT_EQ(info.screens, number(8));
        EXPECT_EQ(info.parameter3, number(9));
        EXPECT_EQ(info.parameter4, number(10));
        EXPECT_EQ(info.parameter5, number(11));
        EXPECT_EQ(info.bytesPerPixel, number(12));
        EXPECT_EQ(info.memory1, number(13));
        EXPECT_EQ(info.memory2, number(14));
        EXPECT_EQ(info.frameBytes, number(12) * number(3) * number(4) * 2);
        std::string flags;
        // Flag n becomes character n - 1 of the string, the layout of the last column.
        for (int n = 1; n <= 24; ++n)
            flags += info.flag(n) ? '1' : '0';
        EXPECT_EQ(flags, row[15]);
        // The sources are built up in steps: 16 that each model has, 13 more for models other than
        // code 8, and 160 where flag 6 is set. That gives 16 for code 8, and 29 or 30 for the
        // others.
        std::set<std::uint16_t> sources { 101, 102, 114, 115, 116, 117, 118, 120, 156, 185, 197, 217, 227,
            242, 252, 260 };
        if (code != 8)
            sources.insert({ 121, 125, 126, 130, 132, 165, 166, 180, 182, 186, 207, 212, 234 });
        // Index 5 is flag 6, as the string starts with flag 1.
        if (row[15][5] == '1')
            sources.insert(160);
        EXPECT_EQ(info.sourceTypes, sources);
        if (code != 3) { // code 3 has a range table of its own
            // Each range starts one above the end of the one before, except the last: it starts at
            // 3165 after an end of 3142, so 3150 lies in no range.
            const std::vector<std::pair<int, int>> ranges { { 0, 359 }, { 360, 970 }, { 971, 1409 },
                { 1410, 1739 }, { 1740, 1997 }, { 1998, 2204 }, { 2205, 2373 }, { 2374, 2515 },
                { 2516, 2635 }, { 2636, 2738 }, { 2739, 2828 }, { 2829, 2906 }, { 2907, 2975 },
                { 2976, 3037 }, { 3038, 3092 }, { 3093, 3142 }, { 3165, 4095 } };
            // Copying to pairs lets one comparison cover the length, order and both bounds.
            std::vector<std::pair<int, int>> got;
            for (const RangePair& r : info.rangeTable)
                got.emplace_back(r.low, r.high);
            EXPECT_EQ(got, ranges);
        }
        const DisplayModelRow* tableRow = DisplayModelTable::byCode(code);
        // A dash marks a model without an extension. It must have no table row, and it is left out
        // of the count.
        if (row[2] == "-") {
            EXPECT_EQ(tableRow, nullptr);
            continue;
        }
        ++withExtension;
        ASSERT_NE(tableRow, nullptr);
        EXPECT_EQ(tableRow->name, vork::String(row[1]));
        EXPECT_EQ(tableRow->extension, vork::String(row[2]));
    }
    // The loop finds only rows that are missing or differ. Comparing the totals also catches a
    // table row whose code the file does not list.
    EXPECT_EQ(DisplayModelTable::rows().size(), withExtension);
}

TEST(DisplayModelInfo, SourceTypesButtonsAndTables)
{
    DisplayModelInfo info;
    info.init(8);
    // Just the 16 common sources; the 13 extra ones are withheld from code 8.
    EXPECT_EQ(info.sourceTypes.size(), 16u);
    EXPECT_EQ(info.sourceTypes.count(130), 0u); // no maths channels
    EXPECT_EQ(info.buttons, (std::set<std::uint8_t> { 1, 2, 4, 5 }));
    EXPECT_EQ(info.buttonEvents, (std::set<std::uint8_t> { 0, 1, 2, 4 }));
    // Code 8 differs from the default record here: only button 1 can trigger, and event 4 is added
    // to the button events.
    EXPECT_EQ(info.triggerButtons, (std::set<std::uint8_t> { 1 }));

    // The same record is filled again, so the trigger buttons must grow back from one to four and
    // event 4 must go.
    info.init(1); // flag 6 adds the freeze source
    EXPECT_EQ(info.sourceTypes.size(), 30u);
    EXPECT_EQ(info.sourceTypes.count(160), 1u);
    EXPECT_EQ(info.buttonEvents, (std::set<std::uint8_t> { 0, 1, 2 }));
    EXPECT_EQ(info.triggerButtons, (std::set<std::uint8_t> { 1, 2, 4, 5 }));

    info.init(99); // unknown: the defaults with the code and the full set without freeze
    EXPECT_EQ(info.name, "UNKNOWN");
    EXPECT_EQ(info.code, 99);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.sourceTypes.size(), 29u);
    EXPECT_EQ(info.sourceTypes.count(160), 0u);
    EXPECT_EQ(info.sourceTypes.count(234), 1u);

    info.init(3);
    // ASSERT guards the indexing below. Code 3 has 12 ranges where the other models have 17.
    ASSERT_EQ(info.rangeTable.size(), 12u);
    EXPECT_EQ(info.rangeTable[1].low, 235);
    EXPECT_EQ(info.rangeTable[1].high, 653);
    EXPECT_EQ(info.curveTable[5].x, 5.0);
    EXPECT_EQ(info.curveTable[5].y, 5.0);
}

TEST(DisplayModelInfo, ReservedNamesFollowTheModel)
{
    DisplayModelInfo info;
    info.init(8);
    EXPECT_EQ(info.reservedOutputs().groupCount(), 11u);
    EXPECT_TRUE(info.isReservedChannelName("Alarm LED Left"));
    // Found despite the lower case because the shift light group ignores case, whereas "speed 1"
    // below is not reserved: "Speed 1" sits in a case-sensitive group.
    EXPECT_TRUE(info.isReservedChannelName("auto_shift_light_flash"));
    EXPECT_FALSE(info.isReservedChannelName("speed 1"));
    // Refilling for code 1 must replace the reserved table too: the groups drop from 11 to 9 and
    // the alarm LED names are free again.
    info.init(1);
    EXPECT_EQ(info.reservedOutputs().groupCount(), 9u);
    EXPECT_FALSE(info.isReservedChannelName("Alarm LED Left"));
}

} // namespace
