// The logger item: made on first use as one undo step, its gauge code kept, and the rules by which
// the single trigger, start and stop channels and log always exclude each other.
#include "trelliq/alarms/logger_item_access.h"

#include <gtest/gtest.h>

#include "alarm_fixture.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/display/display_model.h"

namespace {

using alarmtest::AlarmDocument;

class Logger : public ::testing::Test
{
protected:
    Logger()
    {
        access.setSetup(doc.shared());
    }
    SetupItemPtr loggerOnPage()
    {
        return doc.setup().pageItem(0)->findShallowUtf8(TID_GAUGE, VID_NAME, "LOGGER");
    }
    SetupItemPtr item(const char* name) { return AlarmDocument::itemOf(doc.output(name)); }
    std::vector<int> refs() { return { access.singleTriggerChannel() ? 1 : 0, access.startTriggerChannel() ? 2 : 0,
                                  access.stopTriggerChannel() ? 3 : 0 }; }

    AlarmDocument doc;
    LoggerItemAccess access;
};

TEST_F(Logger, FirstReadMakesTheItemAsOneStep)
{
    ASSERT_TRUE(doc.setup().displayModel().hasLogger());
    if (SetupItemPtr made = loggerOnPage()) // the new setup's own: take it away first
        alarmtest::edit(doc.setup(), [&] { made->remove(); });
    ASSERT_FALSE(loggerOnPage());
    const int steps = doc.steps();
    EXPECT_FALSE(access.singleTriggerChannel());
    SetupItemPtr logger = loggerOnPage();
    ASSERT_TRUE(logger);
    EXPECT_EQ(logger->getValueT<std::uint16_t>(VID_GAUGE, 0), 30);
    EXPECT_EQ(doc.steps(), steps + 1) << doc.lastStep();
    EXPECT_EQ(doc.lastStep(), "Create LOGGER");
    access.setSetup(doc.shared());
    EXPECT_EQ(access.loggerItem().get(), logger.get()) << "found again, nothing made";
    EXPECT_EQ(doc.steps(), steps + 1);
    doc.history().undo();
    EXPECT_FALSE(loggerOnPage());
}

TEST_F(Logger, ANewSetupsItemNeedsNoRewrite)
{
    // The item the new setup was built with is the logger settings' own: reading them changes nothing.
    SetupItemPtr made = loggerOnPage();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getValueT<std::uint16_t>(VID_GAUGE, 0), LoggerItemAccess::gaugeCode);
    const int steps = doc.steps();
    EXPECT_EQ(access.loggerItem().get(), made.get());
    EXPECT_FALSE(access.singleTriggerChannel());
    EXPECT_EQ(doc.steps(), steps) << doc.lastStep();
}

TEST_F(Logger, GaugeCodeIsSetAgain)
{
    ASSERT_TRUE(doc.setup().displayModel().hasLogger());
    SetupItemPtr logger = access.loggerItem();
    ASSERT_TRUE(logger);
    alarmtest::edit(doc.setup(), [&] { logger->insertValueT<std::uint16_t>(VID_GAUGE, 7); });
    access.setSetup(doc.shared()); // forget the cache, as a reopened tab would
    EXPECT_EQ(access.loggerItem().get(), logger.get());
    EXPECT_EQ(logger->getValueT<std::uint16_t>(VID_GAUGE, 0), 30);
}

TEST_F(Logger, TriggersExcludeEachOtherAndLogAlways)
{
    ASSERT_TRUE(doc.setup().displayModel().hasLogger());
    SetupItemPtr a = item("A");
    SetupItemPtr b = item("B");
    SetupItemPtr c = item("C");
    alarmtest::edit(doc.setup(), [&] { access.setLogAlways(true); });
    EXPECT_TRUE(access.logAlways());
    EXPECT_EQ(loggerOnPage()->getValueT<std::uint8_t>(VID_BOOL, 0), 1) << "stored as 1";
    alarmtest::edit(doc.setup(), [&] { access.setStartTriggerChannel(a.get()); });
    EXPECT_FALSE(access.logAlways()) << "a trigger switches log always off";
    EXPECT_EQ(access.startTriggerChannel().get(), a.get());
    alarmtest::edit(doc.setup(), [&] {
        access.setStopTriggerChannel(b.get());
        access.setSingleTriggerChannel(c.get());
    });
    EXPECT_EQ(refs(), (std::vector<int> { 1, 0, 0 }));
    alarmtest::edit(doc.setup(), [&] { access.setStartTriggerChannel(a.get()); });
    EXPECT_EQ(refs(), (std::vector<int> { 0, 2, 0 }));
    alarmtest::edit(doc.setup(), [&] {
        access.setStopTriggerChannel(b.get());
        access.setLogAlways(false);
    });
    EXPECT_EQ(refs(), (std::vector<int> { 0, 0, 0 })) << "log always off removes every trigger";
    alarmtest::edit(doc.setup(), [&] {
        access.setStartTriggerChannel(a.get());
        access.setStopTriggerChannel(b.get());
        access.setSingleTriggerChannel(nullptr);
    });
    EXPECT_EQ(refs(), (std::vector<int> { 0, 0, 0 })) << "a null single trigger also drops 2 and 3";
    alarmtest::edit(doc.setup(), [&] {
        access.setSingleTriggerChannel(c.get());
        access.setLogAlways(true);
    });
    EXPECT_EQ(refs(), (std::vector<int> { 0, 0, 0 })) << "log always on drops the single trigger";
    EXPECT_TRUE(access.logAlways());
    alarmtest::edit(doc.setup(), [&] { access.setLoopLogging(true); });
    EXPECT_TRUE(access.loopLogging());
}

TEST_F(Logger, LoopLoggingIsStoredAsOneOrZero)
{
    ASSERT_TRUE(doc.setup().displayModel().hasLogger());
    EXPECT_FALSE(access.loopLogging());
    alarmtest::edit(doc.setup(), [&] { access.setLoopLogging(true); });
    EXPECT_TRUE(access.loopLogging());
    EXPECT_EQ(loggerOnPage()->getValueT<std::uint8_t>(VID_LOOP_LOG_ENABLED, 9), 1);
    alarmtest::edit(doc.setup(), [&] { access.setLoopLogging(false); });
    EXPECT_FALSE(access.loopLogging());
    EXPECT_EQ(loggerOnPage()->getValueT<std::uint8_t>(VID_LOOP_LOG_ENABLED, 9), 0);
}

TEST(LoggerWithoutLogging, DisplayWithoutLoggerGetsNoItem)
{
    AlarmDocument doc(12);
    ASSERT_FALSE(doc.setup().displayModel().hasLogger());
    LoggerItemAccess access;
    access.setSetup(doc.shared());
    const int steps = doc.steps();
    EXPECT_FALSE(access.loggerItem());
    access.setLogAlways(true);
    EXPECT_FALSE(access.logAlways());
    EXPECT_EQ(doc.steps(), steps);
}

TEST(LoggerWithoutSetup, AnswersNothing)
{
    LoggerItemAccess access;
    EXPECT_FALSE(access.loggerItem());
    EXPECT_FALSE(access.logAlways());
    access.setLogAlways(true);
    access.setSingleTriggerChannel(nullptr);
    EXPECT_FALSE(access.loopLogging());
}

} // namespace
