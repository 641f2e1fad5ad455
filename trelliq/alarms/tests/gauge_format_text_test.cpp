// Format texts of value gauges: the kept parse, refused texts, the packed durations, the check.
#include "trelliq/alarms/gauge_format_text.h"

#include <gtest/gtest.h>

#include <array>

#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/setup/setup_check_model.h"

namespace {

std::array<int, 8> bytesOf(std::uint64_t packed)
{
    std::array<int, 8> out {};
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<int>((packed >> (8 * i)) & 0xff);
    return out;
}

TEST(GaugeFormatText, DurationsArePacked)
{
    // bytes: minutes, hours, hundredths, seconds, days, -, -, thousandths
    const struct
    {
        const char* name;
        double seconds;
        std::array<int, 8> bytes;
    } cases[] = {
        { "hours, minutes, fractions", 3725.25, { 2, 1, 25, 5, 0, 0, 0, 0 } },
        { "a day and an hour", 90000.0, { 0, 1, 0, 0, 1, 0, 0, 0 } },
        { "exactly one day", 86400.0, { 0, 0, 0, 0, 1, 0, 0, 0 } },
        { "a second short of two days", 172799.0, { 59, 23, 0, 59, 1, 0, 0, 0 } },
        { "thousandths", 0.123, { 0, 0, 12, 0, 0, 0, 0, 3 } },
        { "milliseconds carried", 1.9996, { 0, 0, 0, 2, 0, 0, 0, 0 } },
        { "carried into the minute", 59.9999, { 1, 0, 0, 0, 0, 0, 0, 0 } },
        { "negative", -5.0, { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "256 days", 256.0 * 86400.0, { 59, 23, 99, 59, 255, 0, 0, 9 } },
        { "carried past the last day", 256.0 * 86400.0 - 0.0001, { 59, 23, 99, 59, 255, 0, 0, 9 } },
        { "the last millisecond", 256.0 * 86400.0 - 0.001, { 59, 23, 99, 59, 255, 0, 0, 9 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bytesOf(GaugeFormatText::packDuration(c.seconds)), c.bytes);
    }
}

TEST(GaugeFormatText, TextsAreKeptOnlyWhenTheyParse)
{
    GaugeFormatText format(nullptr);
    EXPECT_TRUE(format.setText(vork::String("##9.#5")));
    EXPECT_FALSE(format.setText(vork::String("##9.#5")));
    EXPECT_TRUE(format.isValid());
    EXPECT_FALSE(format.isTimeFormat());
    try {
        format.setText(vork::String("9.9.9"));
        FAIL() << "accepted";
    } catch (const PropertyError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Invalid Format String\n\n", 0), 0u) << e.what();
    }
    EXPECT_EQ(vork::toUtf8(format.text()), "##9.#5");
    EXPECT_EQ(vork::toUtf8(format.normalizedText()), "##9.#5");
    EXPECT_EQ(vork::toUtf8(format.formatRaw(0)), "ERR");
    EXPECT_TRUE(format.setText(vork::String("hMs")));
    EXPECT_TRUE(format.isTimeFormat());
}

TEST(GaugeFormatText, TheCheckReportsStoredTextsThatDoNotParse)
{
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    SetupCheckModel& checks = setup->setupCheckModel();
    SetupItemPtr item = setup->setupItem();
    const struct
    {
        const char* name;
        const char* stored;
        bool reported;
    } cases[] = {
        { "empty", "", false },
        { "valid", "##9", false },
        { "invalid", "9.9.9", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checks.clear();
        {
            SetupUndoScope scope(*setup, vork::String("edit"));
            item->insertString(VID_FORMAT, c.stored);
        }
        GaugeFormatText format(setup.get());
        format.load(*item);
        auto& algorithm = checks.algorithm<SetupCheckAlgorithmAdhoc>();
        checks.beginUpdate(algorithm);
        format.check(checks, item);
        checks.endUpdate(algorithm);
        EXPECT_EQ(checks.size() == 1, c.reported);
        if (c.reported)
            EXPECT_EQ(vork::toUtf8(checks.at(0)->message).rfind("Format Text: ", 0), 0u);
    }
}

} // namespace
