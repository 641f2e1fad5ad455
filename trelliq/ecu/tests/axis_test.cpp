// Axes and the items that carry them: point counts, breakpoints, limits, indirect channels, the
// table attributes and the stored form of an axis.
#include <gtest/gtest.h>

#include <sstream>

#include "ecu_fixtures.h"
#include "memory_calibration.h"
#include "trelliq/ecu/format_pattern.h"
#include "trelliq/ecu/qin.h"
#include "vork/stream/archive.h"

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

std::unique_ptr<Table> constantTable(const char* name, std::uint32_t count, double offset, double step)
{
    auto table = located<Table>(name, 0x100, 1);
    table->axis().count = count;
    table->axis().setFirstBreakpoint(offset);
    table->axis().setBreakpointStep(step);
    return table;
}

TEST(Axis, PointCounts)
{
    struct Case
    {
        const char* name;
        std::uint32_t sourceCount, ownCount;
        std::uint32_t expected;
    } cases[] = {
        { "larger own count reports the source's", 4, 9, 4 },
        { "smaller own count wins", 12, 5, 5 },
        { "equal counts", 6, 6, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qin qin;
        qin.addTable(constantTable("source", c.sourceCount, 0, 1));
        Table& shared = qin.addTable(constantTable("shared", c.ownCount, 0, 1));
        shared.axis().flags = Axis::NewStyle | Axis::SharedAxis;
        shared.axis().source = 0;
        EXPECT_EQ(shared.axis().pointCount(nullptr), c.expected);
        EXPECT_EQ(shared.axis().sourceTable(nullptr), qin.tableAt(0));
    }
}

// An axis's formatter is copied deep on assignment: the copy formats alike with a pattern of its
// own; one without a formatter assigned leaves the other without one; assigned to itself it keeps
// its formatter.
TEST(Axis, AssigningTheFormatterCopiesItDeep)
{
    FormaterMixin withFormat;
    withFormat.format = std::make_unique<FormatPattern>(String("0.00"));
    FormaterMixin copy;
    copy = withFormat;
    ASSERT_TRUE(copy.format);
    EXPECT_NE(copy.format.get(), withFormat.format.get());
    String a, b;
    withFormat.format->format(a, vork::Number::fromDouble(2.5));
    copy.format->format(b, vork::Number::fromDouble(2.5));
    EXPECT_EQ(b, a);
    FormaterMixin& same = copy;
    copy = same;
    ASSERT_TRUE(copy.format);
    copy = FormaterMixin();
    EXPECT_FALSE(copy.format);
}

TEST(Axis, ATableKnowsWhetherAnotherSharesItsAxis)
{
    Qin qin;
    Table& source = qin.addTable(constantTable("source", 4, 0, 1));
    Table& alone = qin.addTable(constantTable("alone", 4, 0, 1));
    Table& shared = qin.addTable(constantTable("shared", 4, 0, 1));
    shared.axis().flags = Axis::NewStyle | Axis::SharedAxis;
    shared.axis().source = 0;
    for (int pass = 0; pass < 2; ++pass) { // the second answer comes from the cache
        SCOPED_TRACE(pass);
        EXPECT_TRUE(source.isAxisSource(nullptr));
        EXPECT_FALSE(alone.isAxisSource(nullptr));
        EXPECT_FALSE(shared.isAxisSource(nullptr));
    }
}

TEST(Axis, CountFromOption)
{
    Qin qin;
    MemoryCalibration calibration(&qin);
    // Raw 79 with gain 0.1: the engineering value 7.9 as a double.
    auto option = located<Option>("count", 0x40, 1);
    option->setGain(d(0.1));
    option->setShowFraction(true);
    qin.addOption(std::move(option));
    calibration.set(0x40, { 79 });
    Table& table = qin.addTable(constantTable("t", 99, 0, 1));
    table.axis().flags = Axis::NewStyle | Axis::CountFromOption;
    table.axis().count = 0; // the option's index
    EXPECT_EQ(show(qin.optionAt(0)->readEngineering({}, nullptr, &calibration)), "7.900000");
    EXPECT_EQ(table.axis().pointCount(&calibration), 7u);
    table.axis().count = 5; // no such option
    EXPECT_EQ(table.axis().pointCount(&calibration), 0u);
    // Without NewStyle the count is the stored number.
    table.axis().flags = Axis::CountFromOption;
    EXPECT_EQ(table.axis().pointCount(&calibration), 5u);
}

TEST(Axis, ConstantBreakpointsAndLimits)
{
    struct Case
    {
        const char* name;
        std::uint32_t count;
        double offset, step;
        double first, second, low, high;
        const char* widest; ///< the longer text of the first and the last breakpoint
    } cases[] = {
        { "10 points of 100 from 0", 10, 0, 100, 0, 100, 0, 1000, "900" },
        { "negative offset", 4, -20, 5, -20, -15, -20, 0, "-20" },
        { "step 0 counts as 1", 3, 7, 0, 7, 8, 7, 7, "9" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qin qin;
        Table& table = qin.addTable(constantTable("t", c.count, c.offset, c.step));
        Axis& axis = table.axis();
        EXPECT_DOUBLE_EQ(axis.breakpoint(0, nullptr).toDouble(), c.first);
        EXPECT_DOUBLE_EQ(axis.breakpoint(1, nullptr).toDouble(), c.second);
        Number low, high;
        axis.engineeringLimits(&low, &high, {}, nullptr);
        EXPECT_DOUBLE_EQ(low.toDouble(), c.low);
        EXPECT_DOUBLE_EQ(high.toDouble(), c.high);
        String widest;
        axis.widestText(widest, 0, nullptr);
        EXPECT_EQ(widest, String(c.widest));
    }
}

TEST(Axis, IndirectChannelFollowsTheOption)
{
    Qin qin;
    MemoryCalibration calibration(&qin);
    qin.addChannel(located<Parameter>("RPM", 0x10, 2));
    qin.addChannel(located<Parameter>("Load", 0x12, 2));
    auto selector = std::make_unique<Enumeration>(nullptr, String("sel"));
    selector->entries = { { String("Nothing"), d(0), {} }, { String("Load"), d(1), {} } };
    qin.addEnumeration(std::move(selector));
    auto option = located<Option>("which", 0x40, 1);
    option->setEnumerationIndex(0);
    qin.addOption(std::move(option));
    Table& table = qin.addTable(constantTable("t", 4, 0, 1));
    table.axis().channelSelector = 0;
    calibration.set(0x40, { 0 });
    EXPECT_EQ(table.axis().axisChannel(&calibration), nullptr);
    EXPECT_EQ(table.axis().axisChannelIndex(&calibration), -1) << "the option names no channel";
    calibration.set(0x40, { 1 });
    EXPECT_EQ(table.axis().axisChannel(&calibration), qin.channelAt(1));
    EXPECT_EQ(table.axis().axisChannelIndex(&calibration), 1);
}

/// An option "which" at 0x40 whose enumeration names the channel "RPM", set to it in the calibration.
void selectTheRpmChannel(Qin& qin, MemoryCalibration& calibration)
{
    auto selector = std::make_unique<Enumeration>(nullptr, String("sel"));
    selector->entries = { { String("RPM"), d(0), {} } };
    qin.addEnumeration(std::move(selector));
    auto option = located<Option>("which", 0x40, 1);
    option->setEnumerationIndex(0);
    qin.addOption(std::move(option));
    calibration.set(0x40, { 0 });
}

TEST(Axis, AnInvertedTableScaledByItsAxisChannelMovesTheBytesToItsWidth)
{
    // A one-byte table scaled like a two-byte channel holds the channel's high byte.
    Qin qin;
    MemoryCalibration calibration(&qin);
    qin.addChannel(located<Parameter>("RPM", 0x10, 2));
    selectTheRpmChannel(qin, calibration);
    Table& table = qin.addTable(constantTable("t", 4, 0, 1));
    table.attributes()[String("invert_lookup")] = String("yes");
    table.axis().channelSelector = 0;
    ASSERT_TRUE(table.usesAxisChannelScaling(&calibration));
    ASSERT_EQ(table.channelOfAxis(0, &calibration), qin.channelAt(0));
    const Number raw = table.toRaw(Number::fromDouble(0x1234), {}, &calibration);
    EXPECT_EQ(raw.toDouble(), double(0x12));
    EXPECT_EQ(table.toEngineering(Number::fromUnsigned(0x12, raw.type()), {}, &calibration).toDouble(), double(0x1200));
}

TEST(Axis, AWiderTableScaledByItsAxisChannelHoldsTheChannelsBytesHigh)
{
    struct Case
    {
        const char* name;
        std::uint32_t tableBytes, channelBytes;
        double value, raw, back;
    } cases[] = {
        { "two bytes over one", 2, 1, 0x12, 0x1200, 0x12 },
        { "four bytes over two", 4, 2, 0x1234, 0x12340000, 0x1234 },
        { "the same width", 2, 2, 0x1234, 0x1234, 0x1234 },
        { "one byte over two", 1, 2, 0x1234, 0x12, 0x1200 },
        { "two bytes over four", 2, 4, 0x12345678, 0x1234, 0x12340000 },
    };
    // Through the routines bound for the Qin's own calibration and through the general rule.
    for (const bool own : { false, true })
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (own ? ", own calibration" : ", another calibration"));
            Qin qin;
            MemoryCalibration calibration(&qin);
            qin.addChannel(located<Parameter>("RPM", 0x10, c.channelBytes));
            selectTheRpmChannel(qin, calibration);
            auto item = located<Table>("t", 0x100, c.tableBytes);
            item->axis().count = 4;
            Table& table = qin.addTable(std::move(item));
            table.attributes()[String("invert_lookup")] = String("yes");
            table.axis().channelSelector = 0;
            if (own)
                qin.setCalibration(&calibration);
            ASSERT_TRUE(table.usesAxisChannelScaling(&calibration));
            const Number raw = table.toRaw(Number::fromDouble(c.value), {}, &calibration);
            EXPECT_EQ(raw.toDouble(), c.raw);
            EXPECT_EQ(table.toEngineering(raw, {}, &calibration).toDouble(), c.back);
            qin.setCalibration(nullptr);
        }
}

// A floating value is no byte pattern: a floating table's raw value reaches a narrower or wider
// axis channel unshifted, and so does a floating channel's raw value on its way to a table.
TEST(Axis, AFloatingValueBetweenATableAndItsAxisChannelOfAnotherWidthIsNotShifted)
{
    struct Case
    {
        const char* name;
        std::uint32_t tableBytes, channelBytes;
        bool floatingTable, floatingChannel;
        Number raw; // read from the table
        double engineering;
        double value; // typed in
        double stored;
    } cases[] = {
        { "a floating table of four over two bytes", 4, 2, true, false, Number::fromFloat(1234.0f), 1234, 0, 0 },
        { "a floating table of eight over one byte", 8, 1, true, false, d(18.0), 18, 0, 0 },
        { "two bytes over a floating channel of four", 2, 4, false, true, {}, 0, 1234.5, 1235 },
        { "one byte over a floating channel of eight", 1, 8, false, true, {}, 0, 18.25, 18 },
        { "floating over floating of another width", 4, 8, true, true, Number::fromFloat(-7.0f), -7, 1234.5,
            1234.5 },
    };
    for (const bool own : { false, true })
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (own ? ", own calibration" : ", another calibration"));
            Qin qin;
            MemoryCalibration calibration(&qin);
            auto channel = located<Parameter>("RPM", 0x10, c.channelBytes);
            channel->setFloating(c.floatingChannel);
            qin.addChannel(std::move(channel));
            selectTheRpmChannel(qin, calibration);
            auto item = located<Table>("t", 0x100, c.tableBytes);
            item->setFloating(c.floatingTable);
            item->axis().count = 4;
            Table& table = qin.addTable(std::move(item));
            table.attributes()[String("invert_lookup")] = String("yes");
            table.axis().channelSelector = 0;
            if (own)
                qin.setCalibration(&calibration);
            ASSERT_TRUE(table.usesAxisChannelScaling(&calibration));
            if (c.floatingTable)
                EXPECT_EQ(table.toEngineering(c.raw, {}, &calibration).toDouble(), c.engineering);
            if (c.floatingChannel)
                EXPECT_EQ(table.toRaw(d(c.value), {}, &calibration).toDouble(), c.stored);
            qin.setCalibration(nullptr);
        }
}

TEST(ParameterTable, DependenciesAreTheNameOptionTheAxisChannelThenTheListedChannels)
{
    Qin qin;
    qin.addChannel(located<Parameter>("A", 0x10, 1));
    qin.addChannel(located<Parameter>("B", 0x11, 1));
    qin.addChannel(located<Parameter>("C", 0x12, 1));
    ParameterTable& table = qin.addChannelTable(std::make_unique<ParameterTable>(nullptr, String("list")));
    table.channelIndexes() = { 2, 0 };
    EXPECT_EQ(table.dependencyCount(nullptr), 4u);
    EXPECT_EQ(table.getDependency(0, nullptr), nullptr) << "no name option";
    EXPECT_EQ(table.getDependency(2, nullptr), qin.channelAt(2));
    EXPECT_EQ(table.getDependency(3, nullptr), qin.channelAt(0));
    EXPECT_EQ(table.getDependency(4, nullptr), nullptr);
    EXPECT_EQ(table.getDependency(-1, nullptr), nullptr);
}

TEST(Table, InvertLookup)
{
    struct Case
    {
        const char* name;
        const char* attribute; // null: none
        bool sharedByAnother;
        bool expected;
    } cases[] = {
        { "true word", "yes", false, true },
        { "false word", "false", true, false },
        { "unrecognised text counts as true", "maybe", false, true },
        { "no attribute, not shared", nullptr, false, false },
        { "no attribute, shared by another axis", nullptr, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qin qin;
        Table& table = qin.addTable(constantTable("t", 4, 0, 1));
        if (c.attribute)
            table.attributes()[String("invert_lookup")] = String(c.attribute);
        Table& other = qin.addTable(constantTable("u", 4, 0, 1));
        if (c.sharedByAnother) {
            other.axis().flags = 2; // old-style shared axis
            other.axis().source = 0;
        }
        EXPECT_EQ(table.isInvertedLookup(nullptr), c.expected);
    }
}

TEST(Table, AxisChannelFromAttribute)
{
    Qin qin;
    qin.addOption(located<Option>("first", 0x40, 1));
    qin.addOption(located<Option>("Chooser", 0x41, 1));
    struct Case
    {
        const char* name;
        const char* attribute;
        std::int32_t expected;
    } cases[] = {
        { "names the second option", "Chooser", 1 },
        { "case matters", "chooser", -1 },
        { "names no option", "nothing", -1 },
        { "empty leaves the axis", "", 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table& table = qin.addTable(constantTable("t", 4, 0, 1));
        table.axis().channelSelector = 7;
        table.attributes()[String("axis_x_param_cc")] = String(c.attribute);
        table.updateLinks();
        EXPECT_EQ(table.axis().channelSelector, c.expected);
    }
}

TEST(Axis, DependenciesAndRenumberedItems)
{
    Qin qin;
    for (const char* name : { "count", "offset", "step", "table choice", "spare" })
        qin.addOption(located<Option>(name, 0x40, 1));
    qin.addChannel(located<Parameter>("RPM", 0x10, 2));
    qin.addChannel(located<Parameter>("Load", 0x12, 2));
    Table& table = qin.addTable(constantTable("t", 4, 0, 1));
    Axis& axis = table.axis();
    axis.flags = Axis::NewStyle | Axis::CountFromOption | Axis::OffsetFromOption | Axis::StepFromOption;
    axis.count = 0;
    axis.setOffsetOptionIndex(1);
    axis.setStepOptionIndex(2);
    axis.source = 1;
    axis.tableSelector = 3;

    MetaObject* expected[] = { qin.channelAt(1), nullptr, qin.optionAt(0), qin.optionAt(1), qin.optionAt(2), nullptr,
        qin.optionAt(3), nullptr };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(axis.getDependency(i, nullptr), expected[i]) << i;
    // The table's own three come first, then its axis's.
    EXPECT_EQ(table.getDependency(3, nullptr), qin.channelAt(1));
    EXPECT_EQ(table.getDependency(5, nullptr), qin.optionAt(0));
    EXPECT_EQ(table.getDependency(9, nullptr), qin.optionAt(3));

    // Renumbering moves only what names the old index.
    axis.replaceOption(1, 4);
    EXPECT_EQ(axis.offsetOption(), qin.optionAt(4));
    EXPECT_EQ(axis.countOption(), qin.optionAt(0));
    EXPECT_EQ(axis.stepOption(), qin.optionAt(2));
    axis.replaceOption(0, 1);
    EXPECT_EQ(axis.countOption(), qin.optionAt(1));
    axis.replaceOption(2, 0);
    EXPECT_EQ(axis.stepOption(), qin.optionAt(0));
    axis.replaceOption(3, 2);
    EXPECT_EQ(axis.tableSelector, 2);
    EXPECT_EQ(axis.offsetOption(), qin.optionAt(4));
    axis.channelSelector = 4;
    axis.replaceOption(4, 3);
    EXPECT_EQ(axis.channelSelector, 3);
    EXPECT_EQ(axis.offsetOption(), qin.optionAt(3));

    // A channel axis follows its channel, not a table of the same index; a shared one the reverse.
    axis.channelSelector = -1;
    axis.replaceTable(1, 0);
    EXPECT_EQ(axis.source, 1);
    axis.replaceChannel(1, 0);
    EXPECT_EQ(axis.source, 0);
    EXPECT_EQ(axis.getDependency(0, nullptr), qin.channelAt(0));
    axis.flags |= Axis::SharedAxis;
    axis.replaceChannel(0, 1);
    EXPECT_EQ(axis.source, 0);
    axis.replaceTable(0, 1);
    EXPECT_EQ(axis.source, 1);
    axis.replaceUserScalar(-1, 2);
    EXPECT_EQ(axis.userScalarIndex, 2);
    axis.replaceUserScalar(5, 1);
    EXPECT_EQ(axis.userScalarIndex, 2);
}

TEST(Map, AxesAndTheirDependencies)
{
    Qin qin;
    for (const char* name : { "x count", "y count" })
        qin.addOption(located<Option>(name, 0x40, 1));
    qin.addChannel(located<Parameter>("RPM", 0x10, 2));
    qin.addChannel(located<Parameter>("Load", 0x12, 2));
    auto map = located<Map>("m", 0x200, 1);
    map->xAxis().flags = Axis::NewStyle | Axis::CountFromOption;
    map->xAxis().count = 0;
    map->xAxis().source = 0;
    map->yAxis().flags = Axis::NewStyle | Axis::CountFromOption;
    map->yAxis().count = 1;
    map->yAxis().source = 1;
    Map& m = qin.addMap(std::move(map));
    EXPECT_EQ(m.axisObject(0), &m.xAxis());
    EXPECT_EQ(m.axisObject(1), &m.yAxis());
    EXPECT_EQ(m.axisObject(2), nullptr);
    // Three of the map, seven of the x axis, then the y axis's.
    EXPECT_EQ(m.getDependency(3, nullptr), qin.channelAt(0));
    EXPECT_EQ(m.getDependency(5, nullptr), qin.optionAt(0));
    EXPECT_EQ(m.getDependency(10, nullptr), qin.channelAt(1));
    EXPECT_EQ(m.getDependency(12, nullptr), qin.optionAt(1));
    EXPECT_EQ(m.getDependency(17, nullptr), nullptr);
}

TEST(Axis, StoredFormByVersion)
{
    struct Case
    {
        const char* name;
        int version; // V3.n
        bool keepsFormatter, keepsSelectors;
        std::size_t warnings;
        std::int32_t channelSelector = 2, tableSelector = 3;
        const char* formatter = "0x%X";
    } cases[] = {
        { "3.28 drops the formatter string", 28, false, true, 1 },
        { "3.29 keeps it", 29, true, true, 0 },
        { "3.26 drops formatter and selectors", 26, false, false, 3 },
        { "3.26 drops the first options too", 26, false, false, 3, 0, 0 },
        { "3.26 without selectors drops only the formatter", 26, false, false, 1, -1, -1 },
        { "3.28 without a formatter has nothing to drop", 28, false, true, 0, 2, 3, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qin qin;
        Table& table = qin.addTable(constantTable("Fuel", 6, 1.5, 0.25));
        table.axis().setFormatText(c.formatter);
        table.axis().channelSelector = c.channelSelector;
        table.axis().tableSelector = c.tableSelector;
        std::vector<std::string> warnings;
        std::ostringstream out;
        {
            vork::Archive archive(&out, 0);
            archive.setFormatNumber(formatOfVersion3(c.version));
            archive.errorSignal().connect(
                nullptr, [&warnings](const String& text) { warnings.push_back(vork::toUtf8(text)); });
            table.serialize(archive);
        }
        EXPECT_EQ(warnings.size(), c.warnings);
        if (!c.keepsFormatter && *c.formatter) {
            bool named = false;
            for (const std::string& w : warnings)
                named = named
                    || (w.find("Fuel") != std::string::npos
                        && w.find("Axis formatter strings cannot be stored in Qin file versions < 3.29")
                            != std::string::npos);
            EXPECT_TRUE(named);
        }
        Table& read = qin.addTable(std::make_unique<Table>());
        std::istringstream in(out.str());
        vork::Archive archive(&in, vork::ArchiveLoad);
        archive.setFormatNumber(formatOfVersion3(c.version));
        read.serialize(archive);
        EXPECT_EQ(in.peek(), EOF);
        EXPECT_EQ(read.axis().formatText(), c.keepsFormatter ? String(c.formatter) : String());
        EXPECT_EQ(read.axis().channelSelector, c.keepsSelectors ? c.channelSelector : -1);
        EXPECT_EQ(read.axis().tableSelector, c.keepsSelectors ? c.tableSelector : -1);
        EXPECT_EQ(read.axis().count, 6u);
        EXPECT_DOUBLE_EQ(read.axis().firstBreakpointValue(), 1.5);
        EXPECT_DOUBLE_EQ(read.axis().breakpointStepValue(), 0.25);
    }
    // The stride is stored from 3.32 on.
    for (const int version : { 31, 32 }) {
        SCOPED_TRACE(version);
        Qin qin;
        Table& table = qin.addTable(constantTable("Fuel", 6, 1.5, 0.25));
        const auto unset = table.axis().stride;
        table.axis().stride = 12;
        std::ostringstream out;
        {
            vork::Archive archive(&out, 0);
            archive.setFormatNumber(formatOfVersion3(version));
            table.serialize(archive);
        }
        Table& read = qin.addTable(std::make_unique<Table>());
        std::istringstream in(out.str());
        vork::Archive archive(&in, vork::ArchiveLoad);
        archive.setFormatNumber(formatOfVersion3(version));
        read.serialize(archive);
        EXPECT_EQ(in.peek(), EOF);
        EXPECT_EQ(read.axis().stride, version >= 32 ? decltype(unset)(12) : unset);
    }
}

TEST(Axis, HexTextsArePaddedToTheSmallestTypeOfTheLimits)
{
    // The limits run from the first breakpoint to the first plus the count times the step; a
    // negative limit takes a signed type wide enough for the larger magnitude.
    const char* const byte = "0x01";
    const char* const two = "0x0001";
    const char* const four = "0x00000001";
    const char* const eight = "0x0000000000000001";
    struct Case
    {
        const char* name;
        double low, high;
        const char* text; ///< the value 1 in base 16
    } cases[] = {
        { "0 to 255", 0, 255, byte },
        { "0 to 256", 0, 256, two },
        { "0 to 65535", 0, 65535, two },
        { "0 to 65536", 0, 65536, four },
        { "0 to 2^32 - 1", 0, 4294967295.0, four },
        { "0 to 2^32", 0, 4294967296.0, eight },
        { "-127 to 127", -127, 127, byte },
        { "-1 to 127", -1, 127, byte },
        { "-1 to 128", -1, 128, two },
        { "-128 to 0", -128, 0, two },
        { "-32767 to 0", -32767, 0, two },
        { "-32768 to 0", -32768, 0, four },
        { "-1 to 32767", -1, 32767, two },
        { "-1 to 32768", -1, 32768, four },
        { "-(2^31 - 1) to 0", -2147483647.0, 0, four },
        { "-2^31 to 0", -2147483648.0, 0, eight },
        { "-1 to 2^31 - 1", -1, 2147483647.0, four },
        { "-1 to 2^31", -1, 2147483648.0, eight },
        { "a negative top over a positive first breakpoint", 5, -5, byte },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qin qin;
        Table& table = qin.addTable(constantTable("t", 1, c.low, c.high - c.low));
        table.axis().setFormatText("X");
        String text;
        table.axis().engineeringToText(text, d(1), {}, -1, nullptr);
        EXPECT_EQ(text, String(c.text));
    }
    // A fractional axis keeps the value's own type.
    Qin qin;
    Table& table = qin.addTable(constantTable("t", 4, 0.5, 1));
    table.axis().setFormatText("X");
    String text;
    table.axis().engineeringToText(text, Number::fromUnsigned(1, Number::U8), {}, -1, nullptr);
    EXPECT_EQ(text, String(byte));
    table.axis().engineeringToText(text, Number::fromUnsigned(1, Number::U32), {}, -1, nullptr);
    EXPECT_EQ(text, String(four));
}

TEST(Axis, FractionalTextsAreShortestUnlessDecimalsAreAsked)
{
    Qin qin;
    Table& table = qin.addTable(constantTable("t", 4, 0, 0.25));
    ASSERT_TRUE(table.axis().isFractional(nullptr));
    const struct
    {
        int decimals;
        const char* text;
    } cases[] = { { -1, "2.25" }, { 3, "2.250" }, { 0, "2" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        String text;
        table.axis().engineeringToText(text, d(2.25), {}, c.decimals, nullptr);
        EXPECT_EQ(text, String(c.text));
    }
}

TEST(Axis, BreakpointsFromOptions)
{
    // The first breakpoint is one option, the step between breakpoints another: 10 and 4 * 0.5.
    Qin qin;
    MemoryCalibration calibration(&qin);
    Option& offset = qin.addOption(located<Option>("offset", 0x40, 1));
    auto stepItem = located<Option>("step", 0x41, 1);
    stepItem->setGain(d(0.5));
    stepItem->setShowFraction(true);
    Option& step = qin.addOption(std::move(stepItem));
    calibration.set(0x40, { 10 });
    calibration.set(0x41, { 4 });
    Table& table = qin.addTable(constantTable("t", 4, 0, 1));
    Axis& axis = table.axis();
    axis.flags = Axis::NewStyle | Axis::OffsetFromOption | Axis::StepFromOption;
    axis.setOffsetOptionIndex(0);
    axis.setStepOptionIndex(1);

    struct Case
    {
        std::int32_t element;
        double breakpoint;
        const char* raw;         ///< what reading the element gives
        double rawFourAsValue;   ///< the raw 4 of the element's option as the element's value
        const char* rawOfSixteen; ///< the raw that makes the element 16
        double highest;           ///< the element's option's largest value: 255 or 255 * 0.5
    } cases[] = {
        { 0, 10, "1:10", 4, "1:16", 255 },
        { 1, 12, "1:4", 12, "1:12", 127.5 },
        { 2, 14, "1:4", 14, "1:6", 127.5 },
        { 3, 16, "1:4", 16, "1:4", 127.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const ElementIndexes at = ElementIndexes::of(c.element);
        EXPECT_DOUBLE_EQ(axis.breakpoint(c.element, &calibration).toDouble(), c.breakpoint);
        EXPECT_EQ(show(axis.readRaw(at, nullptr, &calibration)), c.raw);
        EXPECT_DOUBLE_EQ(axis.toEngineering(u8(4), at, &calibration).toDouble(), c.rawFourAsValue);
        EXPECT_EQ(show(axis.toRaw(d(16), at, &calibration)), c.rawOfSixteen);
        Number low, high;
        axis.rawLimits(&low, &high, at, &calibration);
        EXPECT_EQ(show(low), "1:0");
        EXPECT_EQ(show(high), "1:255");
        axis.engineeringLimits(&low, &high, at, &calibration);
        EXPECT_DOUBLE_EQ(low.toDouble(), 0);
        EXPECT_DOUBLE_EQ(high.toDouble(), c.highest);
    }
    // An old-style axis says both with flags 1 (2 was a shared axis).
    axis.flags = 1;
    EXPECT_DOUBLE_EQ(axis.breakpoint(0, &calibration).toDouble(), 10);
    EXPECT_DOUBLE_EQ(axis.breakpoint(3, &calibration).toDouble(), 16);
    axis.flags = Axis::NewStyle | Axis::OffsetFromOption | Axis::StepFromOption;
    // Fractional when either option shows a fraction; a missing option shows none.
    struct Fraction
    {
        bool offset, step;
    } fractions[] = { { false, false }, { true, false }, { false, true }, { true, true } };
    for (const Fraction& f : fractions) {
        SCOPED_TRACE(testing::Message() << f.offset << f.step);
        offset.setShowFraction(f.offset);
        step.setShowFraction(f.step);
        EXPECT_EQ(axis.isFractional(&calibration), f.offset || f.step);
    }
    axis.setOffsetOptionIndex(7);
    axis.setStepOptionIndex(7);
    EXPECT_FALSE(axis.isFractional(&calibration));
    axis.setOffsetOptionIndex(0);
    axis.setStepOptionIndex(1);
    step.setShowFraction(true);

    EXPECT_EQ(axis.decimalPlaces(&calibration), 0) << "a step of 2";
    calibration.set(0x41, { 1 });
    EXPECT_EQ(axis.decimalPlaces(&calibration), 1) << "a step of 0.5";
    axis.setFormatText("#.##");
    EXPECT_EQ(axis.decimalPlaces(&calibration), 2) << "a format's digits come first";

    // Writable while either option is; inside a region while either option is.
    struct Access
    {
        bool offsetReadOnly, stepReadOnly;
        bool writable;
    } access[] = { { false, false, true }, { true, false, true }, { false, true, true }, { true, true, false } };
    for (const Access& a : access) {
        SCOPED_TRACE(testing::Message() << a.offsetReadOnly << a.stepReadOnly);
        offset.setReadOnly(a.offsetReadOnly);
        step.setReadOnly(a.stepReadOnly);
        EXPECT_EQ(axis.isWritable(&calibration), a.writable);
    }
    EXPECT_FALSE(axis.isInRegion(&calibration));
    for (std::uint32_t start : { 0x40u, 0x41u }) {
        SCOPED_TRACE(start);
        Qin inRegion;
        auto region = std::make_unique<Region>(nullptr, "r");
        region->startAddress = start;
        region->size = 1;
        inRegion.addRegion(std::move(region));
        inRegion.addOption(located<Option>("offset", 0x40, 1));
        inRegion.addOption(located<Option>("step", 0x41, 1));
        Axis& other = inRegion.addTable(constantTable("t", 4, 0, 1)).axis();
        other.flags = Axis::NewStyle | Axis::OffsetFromOption | Axis::StepFromOption;
        other.setOffsetOptionIndex(0);
        other.setStepOptionIndex(1);
        EXPECT_TRUE(other.isInRegion(nullptr));
        other.flags = Axis::NewStyle;
        EXPECT_FALSE(other.isInRegion(nullptr)) << "constant breakpoints are in no region";
    }
}

TEST(Axis, ConstantBreakpointsHaveNoRawOfTheirOwn)
{
    Qin qin;
    Axis& axis = qin.addTable(constantTable("t", 4, 2, 3)).axis();
    EXPECT_FALSE(axis.isWritable(nullptr));
    // The raw of an element is its number in the axis's raw type.
    EXPECT_EQ(show(axis.toRaw(d(8), ElementIndexes::of(2), nullptr)), show(s32(2)));
    EXPECT_EQ(show(axis.toRaw(d(8), ElementIndexes::of(0), nullptr)), show(s32(0)));
    EXPECT_EQ(show(axis.toRaw(d(8), ElementIndexes { 0, { 2, 0, 0 } }, nullptr)), show(s32(0)))
        << "indexes that count none are the first element, whatever they hold";
    EXPECT_DOUBLE_EQ(axis.toEngineering(s32(7), ElementIndexes::of(3), nullptr).toDouble(), 11);
    Number low = u8(9), high = u8(9);
    axis.rawLimits(&low, &high, ElementIndexes::of(0), nullptr);
    EXPECT_EQ(show(low), "1:9") << "the first element leaves the limits";
    axis.rawLimits(&low, &high, ElementIndexes::of(1), nullptr);
    EXPECT_EQ(show(low), show(s32(1)));
    EXPECT_EQ(show(high), show(s32(1)));
    EXPECT_EQ(axis.decimalPlaces(nullptr), 0);
    axis.setBreakpointStep(0.25);
    EXPECT_EQ(axis.decimalPlaces(nullptr), 1);
    axis.setBreakpointStep(0.05);
    EXPECT_EQ(axis.decimalPlaces(nullptr), 2);
    // An active scalar's format comes first, whole numbers too; one without a format leaves the step's.
    auto scalar = std::make_unique<UserScalar>(nullptr, "whole");
    scalar->setScale(s32(1));
    scalar->setShift(s32(0));
    scalar->setActive();
    UserScalar& whole = qin.addUserScalar(std::move(scalar));
    axis.userScalarIndex = 0;
    EXPECT_EQ(axis.decimalPlaces(nullptr), 2);
    whole.setFormatText("#");
    EXPECT_EQ(axis.decimalPlaces(nullptr), 0);
}

TEST(Axis, ASharedAxisCanTakeItsTableFromAnOption)
{
    // The option's enumeration names the table whose axis is shared.
    Qin qin;
    MemoryCalibration calibration(&qin);
    qin.addTable(constantTable("Fuel", 5, 0, 1));
    qin.addTable(constantTable("Spark", 7, 0, 1));
    auto names = std::make_unique<Enumeration>(nullptr, String("tables"));
    names->entries = { { String("Fuel"), d(0), {} }, { String("Spark"), d(1), {} }, { String("None"), d(2), {} } };
    qin.addEnumeration(std::move(names));
    auto option = located<Option>("which", 0x40, 1);
    option->setEnumerationIndex(0);
    qin.addOption(std::move(option));
    qin.addOption(located<Option>("plain", 0x41, 1));
    Table& table = qin.addTable(constantTable("t", 9, 0, 1));
    Axis& axis = table.axis();
    axis.flags = Axis::NewStyle | Axis::SharedAxis;
    axis.tableSelector = 0;
    struct Case
    {
        std::uint8_t choice;
        std::int32_t table; ///< -1: none
        std::uint32_t points;
    } cases[] = { { 1, 1, 7 }, { 0, 0, 5 }, { 1, 1, 7 }, { 2, -1, 9 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice));
        calibration.set(0x40, { c.choice });
        EXPECT_EQ(axis.sourceTable(&calibration), c.table < 0 ? nullptr : qin.tableAt(c.table));
        EXPECT_EQ(axis.pointCount(&calibration), c.points);
    }
    axis.tableSelector = 1;
    calibration.set(0x41, { 0 });
    EXPECT_EQ(axis.sourceTable(&calibration), nullptr) << "an option without an enumeration names no table";
}

TEST(Table, ElementAddressesFollowTheAxesOrTheirStrides)
{
    // Two-byte elements from 0x100: x runs slowest, the y index next.
    struct Case
    {
        const char* name;
        bool strides;
        std::int32_t x, y;
        std::uint32_t address; ///< 0: no such element
    } cases[] = {
        { "the first", false, 0, 0, 0x100 },
        { "the last y of the first x", false, 0, 1, 0x102 },
        { "the second x", false, 1, 0, 0x104 },
        { "the last", false, 2, 1, 0x10A },
        { "one y too many", false, 0, 2, 0 },
        { "one x too many", false, 3, 0, 0 },
        { "strided: the second x", true, 1, 0, 0x108 },
        { "strided: a y inside the stride", true, 0, 3, 0x106 },
        { "strided: one y past the stride", true, 0, 4, 0 },
        { "strided: the last x of the stride", true, 4, 0, 0x120 },
        { "strided: one x past the stride", true, 5, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qin qin;
        auto item = located<Map>("m", 0x100, 2);
        item->xAxis().count = 3;
        item->yAxis().count = 2;
        item->xAxis().stride = 5;
        item->yAxis().stride = 4;
        item->setUsesAxisStride(c.strides);
        Map& map = qin.addMap(std::move(item));
        const EcuDataRef at = map.elementAddress(ElementIndexes::of(c.x, c.y), nullptr);
        EXPECT_EQ(map.elementNumber(ElementIndexes::of(c.x, c.y), nullptr) >= 0, c.address != 0);
        if (c.address != 0) {
            EXPECT_EQ(at.address, c.address);
            ElementIndexes back;
            map.indicesOfAddress(c.address, back, nullptr);
            EXPECT_EQ(back.count, 2u);
            EXPECT_EQ(back.at[0], c.x);
            EXPECT_EQ(back.at[1], c.y);
        }
    }
    struct Line
    {
        bool strides;
        std::int32_t x;
        bool exists;
    } lines[] = { { false, 3, true }, { false, 4, false }, { true, 5, true }, { true, 6, false } };
    for (const Line& l : lines) {
        SCOPED_TRACE(testing::Message() << l.strides << " " << l.x);
        Qin qin;
        Table& table = qin.addTable(constantTable("t", 4, 0, 1));
        table.axis().stride = 6;
        table.setUsesAxisStride(l.strides);
        EXPECT_EQ(table.elementNumber(ElementIndexes::of(l.x), nullptr), l.exists ? l.x : -1);
        EXPECT_EQ(table.elementNumber(ElementIndexes::of(0, 0), nullptr), 0) << "a second index of 0 is the only one";
        EXPECT_EQ(table.elementNumber(ElementIndexes::of(0, 1), nullptr), -1);
    }
}

TEST(ParameterTable, ElementsAreItsListedChannels)
{
    Qin qin;
    MemoryCalibration calibration(&qin);
    auto wide = located<Parameter>("Wide", 0x10, 2);
    wide->setGain(d(0.5));
    qin.addChannel(std::move(wide));
    qin.addChannel(located<Parameter>("Byte", 0x12, 1));
    calibration.set(0x10, { 0x10, 0x00 });
    calibration.set(0x12, { 0xFE });
    auto list = std::make_unique<ParameterTable>(nullptr, String("list"));
    list->channelIndexes() = { 1, 0 };
    ParameterTable& table = qin.addChannelTable(std::move(list));
    table.setQin(&qin);
    EXPECT_EQ(table.axis().count, 2u);
    EXPECT_EQ(table.rawType(&calibration), qin.channelAt(1)->rawType(&calibration)) << "the first listed channel's";

    struct Case
    {
        std::int32_t element;
        const char* raw;
        double value; ///< of the raw 8
        const char* low;
        const char* high;
    } cases[] = {
        { 0, "1:254", 8, "1:0", "1:255" },
        { 1, "2:16", 4, "2:0", "2:65535" },
        { 2, "none", 8, "132:0", "132:1" },
        { -1, "none", 8, "132:0", "132:1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const ElementIndexes at = ElementIndexes::of(c.element);
        const Number raw = table.readRaw(at, nullptr, &calibration);
        EXPECT_EQ(show(raw), c.raw);
        if (raw.type() != Number::None)
            EXPECT_DOUBLE_EQ(raw.toDouble(), c.element == 0 ? 254 : 16);
        EXPECT_DOUBLE_EQ(table.toEngineering(u8(8), at, &calibration).toDouble(), c.value);
        Number low, high;
        table.rawLimits(&low, &high, at, &calibration);
        EXPECT_EQ(show(low), c.low);
        EXPECT_EQ(show(high), c.high);
    }
    // Without indexes the first element is meant, whatever the unused slots hold.
    EXPECT_EQ(show(table.readRaw(ElementIndexes { 0, { 1, 0, 0 } }, nullptr, &calibration)), "1:254");
    ParameterTable empty(nullptr, String("empty"));
    EXPECT_EQ(empty.rawType(nullptr), std::uint32_t(Number::Double));
}

TEST(Axis, FieldTextsAreItsNameAndNothingElse)
{
    Qin qin;
    qin.addChannel(located<Parameter>("RPM", 0x10, 2));
    Table& table = qin.addTable(constantTable("t", 4, 0, 1));
    table.axis().source = 0;
    struct Case
    {
        int kind;
        const char* expected;
    } cases[] = {
        { FieldName, "RPM" },
        { FieldExtraText, "" },
        { FieldKindName, "" },
        { 3, "" },
        { FieldStoredName, "RPM" },
        { FieldVersionAttribute, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(table.axis().fieldText(c.kind), String(c.expected));
    }
}

TEST(Axis, ASharedAxisIsNamedByItsTableAndThatTablesChannel)
{
    struct Case
    {
        const char* tableName;
        std::int32_t channel; ///< the source table's axis source; -1 for none
        const char* expected;
    } cases[] = {
        { "Fuel", 0, "Fuel: RPM" },
        { "RPM", 0, "RPM" },
        { "Fuel", 1, "Fuel: TPS" },
        { "Fuel", -1, "Fuel" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Qin qin;
        qin.addChannel(located<Parameter>("RPM", 0x10, 2));
        qin.addChannel(located<Parameter>("TPS", 0x12, 2));
        Table& source = qin.addTable(constantTable(c.tableName, 4, 0, 1));
        source.axis().source = c.channel;
        Table& shared = qin.addTable(constantTable("shared", 4, 0, 1));
        shared.axis().flags = Axis::NewStyle | Axis::SharedAxis;
        shared.axis().source = 0;
        EXPECT_EQ(shared.axis().name(nullptr), String(c.expected));
    }
}

TEST(Axis, CopyKeepsFieldsNotLazyData)
{
    Qin qin;
    qin.addChannel(located<Parameter>("RPM", 0x10, 2));
    Table& table = qin.addTable(constantTable("t", 4, 0, 1));
    table.axis().source = 0;
    table.axis().setFormatText("#.#");
    EXPECT_EQ(table.axis().name(nullptr), String("RPM"));
    Axis copy(table.axis());
    EXPECT_TRUE(copy.cachedName.empty());
    ASSERT_NE(copy.format, nullptr);
    EXPECT_NE(copy.format.get(), table.axis().format.get());
    EXPECT_EQ(copy.count, 4u);
}

} // namespace

namespace {

using namespace vorkcom;
using vork::String;

TEST(QinLookups, TablesAndLogMaps)
{
    Qin qin;
    auto table = std::make_unique<Table>(nullptr, String("Fuel Map"));
    table->oldNames() = { "FuelOld" };
    qin.addTable(std::move(table));
    auto logMap = std::make_unique<LogMap>(nullptr, String("Lambda Learn"));
    logMap->oldNames() = { "LL" };
    qin.addLogMap(std::move(logMap));
    struct Case
    {
        const char* name;
        const wchar_t* text;
        bool caseSensitive, withOldNames;
        bool table, logMap;
    } cases[] = {
        { "table in capitals", L"FUEL MAP", false, false, true, false },
        { "table in capitals, case-sensitive", L"FUEL MAP", true, false, false, false },
        { "table old name", L"fuelold", false, true, true, false },
        { "table old name without old names", L"FuelOld", false, false, false, false },
        { "log map exact", L"Lambda Learn", true, false, false, true },
        { "log map old name", L"LL", true, true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qin.findTable(c.text, c.caseSensitive, c.withOldNames) != nullptr, c.table);
        EXPECT_EQ(qin.findLogMap(c.text, c.caseSensitive, c.withOldNames) != nullptr, c.logMap);
    }
    EXPECT_EQ(qin.logMapTargetAt(0), qin.logMapAt(0)->target());
    EXPECT_EQ(qin.logMapTargetAt(1), nullptr);
}

TEST(QinLoader, HookAndCopies)
{
    EXPECT_FALSE(loadQin(EcuIdentity()));
    static int calls = 0;
    Qin::setLoader(nullptr, [](void*, vork::RefCountedGuardedPtr<Qin>& result, const EcuIdentity& identity) {
        ++calls;
        result = vork::RefCountedGuardedPtr<Qin>(new Qin);
        result->name = String::fromUtf8(identity.text("Name").data(), identity.text("Name").size());
    });
    auto loaded = loadQin(defaultIdentity("E", "1"));
    Qin::setLoader(nullptr, nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loaded->name, String("E"));

    Qin qin;
    auto table = std::make_unique<Table>(nullptr, String("T"));
    table->axis().count = 3;
    qin.addTable(std::move(table));
    qin.markChanged();
    Qin copy(qin);
    EXPECT_EQ(copy.changeCounter(), 1);
    ASSERT_NE(copy.tableAt(0), nullptr);
    EXPECT_NE(copy.tableAt(0), qin.tableAt(0));
    EXPECT_EQ(copy.tableAt(0)->qin(), &copy);
    EXPECT_EQ(copy.tableAt(0)->axis().qin(), &copy);
    EXPECT_EQ(copy.tableAt(0)->axis().count, 3u);
}

} // namespace
