// The log rate of channel items (own, through input 1, the slowest input of a maths item), writing it
// back, and the logger list's rows, texts and sorting.
#include "trelliq/app/configure/logger_channel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "trelliq/alarms/tests/alarm_fixture.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"

namespace {

using alarmtest::AlarmDocument;
using alarmtest::u8;

// Builds a small setup in the document for each test: sources that keep a rate, items computed
// from them, and document channels fed by them. Each helper opens its own undo scope around its
// changes, so a test that counts undo steps has to take its starting count after its last helper
// call.
class LogRates : public ::testing::Test
{
protected:
    LogRates()
    {
        // The holder group is created inside an undo scope like every later change; item() then
        // hangs what it makes under this group, apart from the document's own channels.
        SetupUndoScope scope(doc.setup(), vork::String("holder"));
        holder = doc.setup().rootItem()->appendChild(TID_GROUP);
    }

    // Names must differ within a test, because references find their items by name: two items of
    // one name would leave it open which one an input means.
    SetupItemPtr item(std::uint16_t tid, const std::string& name)
    {
        SetupUndoScope scope(doc.setup(), vork::String("item"));
        SetupItemPtr made = holder->appendChild(tid);
        made->insertUtf16(VID_NAME, vork::String(name.c_str()));
        return made;
    }
    // A negative rate writes no rate value at all, which itemLogRate reports as 255. The log index
    // is written either way, so such a source still has an index of 4 without a rate.
    SetupItemPtr source(const std::string& name, int rate)
    {
        SetupItemPtr s = item(TID_A2D, name);
        SetupUndoScope scope(doc.setup(), vork::String("rate"));
        if (rate >= 0)
            s->insertValueT<std::uint8_t>(VID_ABS_RATE, static_cast<std::uint8_t>(rate));
        s->insertValueT<std::uint8_t>(VID_LOG_INDEX, 4);
        return s;
    }
    // Makes two items: the channel, and the item that says how it is computed, reached through
    // reference 65. The inputs hang on the channel itself, numbered from 1 in the order of the
    // vector, so { fast, slow } gives fast as input 1 and slow as input 2. At most 64 inputs fit,
    // since a 65th would get key 65, which the computing item already has.
    SetupItemPtr derived(const std::string& name, std::uint16_t computedBy, const std::vector<SetupItemPtr>& inputs)
    {
        SetupItemPtr c = item(TID_CHANNEL, name);
        // The suffix keeps the computing item's name apart from the channel's, so the reference by
        // name below can't land on the channel itself.
        SetupItemPtr how = item(computedBy, name + " how");
        SetupUndoScope scope(doc.setup(), vork::String("refs"));
        c->createReference(65, VID_NAME, how.get());
        std::uint16_t key = 1;
        for (const SetupItemPtr& input : inputs)
            c->createReference(key++, VID_NAME, input.get());
        return c;
    }
    /// A channel of the setup whose item takes its rate from the source.
    UnifiedChannel& channelOn(const char* name, const SetupItemPtr& from)
    {
        UnifiedChannel& c = doc.add(7, name);
        SetupItemPtr own = AlarmDocument::itemOf(c);
        SetupUndoScope scope(doc.setup(), vork::String("input"));
        // Input 1 is the only reference made here. Without a reference 65 the channel has no
        // computing item, and its rate comes straight from the item behind input 1.
        own->createReference(1, VID_NAME, from.get());
        return c;
    }

    // Declared before the holder, so it is built first and destroyed last: the constructor body
    // can use it, and the holder is released while the document still exists.
    AlarmDocument doc;
    SetupItemPtr holder;
};

TEST_F(LogRates, RatesOfItems)
{
    SetupItemPtr fast = source("Fast", 3);
    SetupItemPtr slow = source("Slow", 6);
    // Carries a log index but no rate. It reads as not logged, which is different from an item
    // with no source behind it.
    SetupItemPtr off = source("Off", -1);
    // A higher rate number means slower logging, so the slowest input of a maths item is the one
    // with the largest number: 3 (100 Hz) and 6 (10 Hz) give 6, and 3 with an input not logged
    // gives 255.
    struct Case
    {
        const char* name;
        SetupItemPtr item;
        int rate; ///< -1: carries none
        const char* text;
    } cases[] = {
        { "source", fast, 3, "100Hz" },
        { "source without a rate", off, 255, "-" },
        { "scalar over a source", derived("Scaled", TID_SCALAR, { slow }), 6, "10Hz" },
        { "maths of 100 Hz and 10 Hz", derived("Sum", TID_MATHS, { fast, slow }), 6, "10Hz" },
        { "maths with an input not logged", derived("Part", TID_MATHS, { fast, off }), 255, "-" },
        { "maths without inputs", derived("Empty", TID_MATHS, {}), -1, "-" },
        { "computed by something else", derived("Other", TID_GROUP, { fast }), -1, "-" },
        { "plain group", item(TID_GROUP, "Group"), -1, "-" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::uint8_t> rate = itemLogRate(*c.item);
        // An empty optional becomes -1 and a source that isn't logged stays 255, so the two
        // outcomes remain apart here although the text below shows "-" for both.
        EXPECT_EQ(rate ? int(*rate) : -1, c.rate);
        EXPECT_EQ(u8(logRateText(rate.value_or(kRateNotLogged))), c.text);
    }
}

// Every kind of source keeps a rate of its own; every follower kind takes input 1's; a maths item
// reads all 64 inputs.
TEST_F(LogRates, EachSourceKindKeepsItsOwnRateAndEachFollowerKindTakesInputOne)
{
    // Unlike source(), this takes the kind of item as a parameter and writes no log index, so
    // these cases also show that a rate is read without one.
    const auto sourceOf = [&](std::uint16_t tid, const std::string& name, std::uint8_t rate) {
        SetupItemPtr s = item(tid, name);
        SetupUndoScope scope(doc.setup(), vork::String("rate"));
        s->insertValueT<std::uint8_t>(VID_ABS_RATE, rate);
        return s;
    };
    SetupItemPtr slow = source("Slow", 8);
    // Sixty-three inputs at rate 2 and then the slow one at rate 8, which lands on key 64. A walk
    // that stopped one input early would answer 2 instead of 8.
    std::vector<SetupItemPtr> inputs;
    for (int k = 1; k <= 63; ++k)
        inputs.push_back(source("In " + std::to_string(k), 2));
    inputs.push_back(slow);
    struct Case
    {
        const char* name;
        SetupItemPtr item;
        int rate;
    } cases[] = {
        { "plain source", sourceOf(TID_SOURCE, "Plain", 1), 1 },
        { "analogue input", sourceOf(TID_A2D, "Analogue", 2), 2 },
        { "speed input", sourceOf(TID_SPEED_SSR, "Speed", 3), 3 },
        { "CAN source", sourceOf(TID_ZURUR_CAN_SOURCE, "Can", 4), 4 },
        { "GPS source", sourceOf(TID_UBLOX_GPS_SOURCE, "Gps", 5), 5 },
        { "scalar", derived("Scaled", TID_SCALAR, { slow }), 8 },
        { "function", derived("Table", TID_FUNCTION, { slow }), 8 },
        { "bit string", derived("Bits", TID_BIT_STRING, { slow }), 8 },
        { "bit mask", derived("Mask", TID_BITMASK, { slow }), 8 },
        { "maths with the slowest of 64 inputs last", derived("Wide", TID_MATHS, inputs), 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::uint8_t> rate = itemLogRate(*c.item);
        EXPECT_EQ(rate ? int(*rate) : -1, c.rate);
    }
}

TEST_F(LogRates, RateTexts)
{
    // 16 is the last rate with a text of its own. From 17 up the text is "-", the same as for 255,
    // so an unknown number shows as not logged.
    const std::vector<std::pair<int, const char*>> texts = { { 0, "1kHz" }, { 1, "500Hz" }, { 5, "20Hz" },
        { 9, "1Hz" }, { 10, "2s" }, { 16, "5m" }, { 17, "-" }, { 200, "-" }, { 255, "-" } };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.first);
        EXPECT_EQ(u8(logRateText(static_cast<std::uint8_t>(t.first))), t.second);
    }
}

// Parsing needs no setup, so this is a plain test without the fixture and its document.
TEST(LogRateTyping, ATypedTextNamesARateByItsTextOrItsRecordsPerSecond)
{
    struct Case
    {
        const char* typed;
        int rate; // -1: names none
    };
    // A bare number is read as records per second, not as a rate number: "1" gives 9 (1 Hz) and
    // "2" gives 8 (2 Hz). Case and spaces don't matter, and "k" stands for a thousand, so "1k" and
    // "1000" both give 0. A speed that isn't in the list, such as 7 or 10 kHz, names none, and so
    // does "2s", although that is the text of rate 10. Both "-" and an empty text mean not logged.
    const Case cases[] = {
        { "10Hz", 6 }, { "10hz", 6 }, { "10", 6 }, { " 10 Hz ", 6 }, { "1kHz", 0 }, { "1k", 0 }, { "1000", 0 },
        { "1KHZ", 0 }, { "500", 1 }, { "200Hz", 2 }, { "1", 9 }, { "2", 8 }, { "5hz", 7 }, { "-", 255 }, { "", 255 },
        { "7", -1 }, { "2s", -1 }, { "10 kHz", -1 }, { "0", -1 }, { "Hz", -1 }, { "10x", -1 }, { "1234567", -1 },
        { "-10", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<std::uint8_t> rate = parseLogRate(vork::String(c.typed));
        EXPECT_EQ(rate ? int(*rate) : -1, c.rate);
    }
}

TEST_F(LogRates, SettingAMathsChannelSetsEveryInputAndNotLoggedRemovesBothValues)
{
    SetupItemPtr fast = source("Fast", 3);
    SetupItemPtr slow = source("Slow", 6);
    UnifiedChannel& sum = doc.add(7, "Sum");
    {
        // derived() makes a new channel item of its own, so the references are put by hand on the
        // item of a channel that the document already has: 65 for the computing item, 1 and 2 for
        // the inputs.
        SetupItemPtr own = AlarmDocument::itemOf(sum);
        SetupItemPtr how = item(TID_MATHS, "Sum how");
        SetupUndoScope scope(doc.setup(), vork::String("maths"));
        own->createReference(65, VID_NAME, how.get());
        own->createReference(1, VID_NAME, fast.get());
        own->createReference(2, VID_NAME, slow.get());
    }
    LoggerChannel row { vork::GuardedPtr<Channel>(&sum) };
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row.rate(), 6);
    // Taken after all the building, which adds steps of its own. The difference below then counts
    // only what setRate does.
    const int before = doc.steps();
    row.setRate(0);
    // Two sources are written but only one step is added, so a single undo takes back the whole
    // change. setRate opens and names that step itself, without a scope around the call.
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.lastStep(), "Set channel log rate");
    // The fallback of 99 is not a rate used here, so a missing value can't pass for the 0 that was
    // written.
    EXPECT_EQ(fast->getValueT<std::uint8_t>(VID_ABS_RATE, 99), 0);
    EXPECT_EQ(slow->getValueT<std::uint8_t>(VID_ABS_RATE, 99), 0);
    EXPECT_EQ(u8(logRateText(row.rate())), "1kHz");

    // A second row on a source the maths channel also uses. Clearing the rate through it touches
    // fast alone, and slow keeps its 0.
    LoggerChannel direct { vork::GuardedPtr<Channel>(&channelOn("Direct", fast)) };
    direct.setRate(kRateNotLogged);
    // Starts as true, so the check below holds only if the read itself reports that the value is
    // missing.
    bool found = true;
    fast->getValueT<std::uint8_t>(VID_ABS_RATE, 0, &found);
    EXPECT_FALSE(found);
    fast->getValueT<std::uint8_t>(VID_LOG_INDEX, 0, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(slow->getValueT<std::uint8_t>(VID_ABS_RATE, 99), 0);
    // The maths row was made before fast lost its rate and still sees the change: rate() works
    // from the setup as it is now. One input not logged makes the whole row not logged.
    EXPECT_EQ(row.rate(), kRateNotLogged);

    doc.history().undo();
    // One undo brings back both removed values. The rate returns to 0, set through the maths row,
    // and not to the 3 that fast started with.
    EXPECT_EQ(fast->getValueT<std::uint8_t>(VID_ABS_RATE, 99), 0);
    EXPECT_EQ(fast->getValueT<std::uint8_t>(VID_LOG_INDEX, 99), 4);
}

// Rows whose rates one source keeps share it: a rate set on one sets it on the others, and the page
// names them. A maths row shares with every row on any of its inputs.
TEST_F(LogRates, RowsOnOneSourceShareItsRate)
{
    SetupItemPtr fast = source("Fast", 3);
    SetupItemPtr slow = source("Slow", 6);
    UnifiedChannel& a = channelOn("A", fast);
    UnifiedChannel& b = channelOn("B", fast);
    UnifiedChannel& c = channelOn("C", slow);
    UnifiedChannel& sum = doc.add(7, "Sum");
    {
        SetupItemPtr own = AlarmDocument::itemOf(sum);
        SetupItemPtr how = item(TID_MATHS, "Sum how");
        SetupUndoScope scope(doc.setup(), vork::String("maths"));
        own->createReference(65, VID_NAME, how.get());
        own->createReference(1, VID_NAME, fast.get());
        own->createReference(2, VID_NAME, slow.get());
    }
    // The vector is const and setRate is still called on one of its rows further down: a row holds
    // no rate, it writes to the sources in the setup.
    const std::vector<LoggerChannel> rows { LoggerChannel(vork::GuardedPtr<Channel>(&a)),
        LoggerChannel(vork::GuardedPtr<Channel>(&b)), LoggerChannel(vork::GuardedPtr<Channel>(&c)),
        LoggerChannel(vork::GuardedPtr<Channel>(&sum)) };
    for (const LoggerChannel& row : rows)
        ASSERT_FALSE(row.isEmpty());
    // Joins the names in the order returned, so one comparison checks both which rows share the
    // rate and that they come in the order of the list.
    const auto names = [](const std::vector<LoggerChannel>& shared) {
        std::string out;
        for (const LoggerChannel& row : shared)
            out += u8(row.displayName()) + ";";
        return out;
    };
    struct Case
    {
        int row;
        const char* shared;
    };
    // A row never names itself. Sharing doesn't pass on through a third row: A and C each share
    // with Sum, through fast and slow, but not with one another.
    const Case cases[] = { { 0, "B;Sum;" }, { 1, "A;Sum;" }, { 2, "Sum;" }, { 3, "A;B;C;" } };
    for (const Case& k : cases) {
        SCOPED_TRACE(u8(rows[k.row].displayName()));
        EXPECT_EQ(names(rows[k.row].sharingRate(rows)), k.shared);
    }
    // The keepers are the sources at the end of the walk, in input order for a maths item. A
    // source is its own keeper, and a channel item without references has none.
    EXPECT_EQ(logRateKeepers(*AlarmDocument::itemOf(a)), std::vector<SetupItemPtr> { fast });
    EXPECT_EQ(logRateKeepers(*AlarmDocument::itemOf(sum)), (std::vector<SetupItemPtr> { fast, slow }));
    EXPECT_EQ(logRateKeepers(*fast), std::vector<SetupItemPtr> { fast });
    EXPECT_TRUE(logRateKeepers(*item(TID_CHANNEL, "No rate")).empty());
    EXPECT_TRUE(LoggerChannel().sharingRate(rows).empty());
    // what the page says comes true: the rate set on A is B's and Sum's too, not C's
    rows[0].setRate(5);
    EXPECT_EQ(rows[1].rate(), 5);
    // Sum now has inputs at 5 and 6, so its rate still reads 6 although one of its sources has
    // changed.
    EXPECT_EQ(rows[3].rate(), 6) << "the slowest input";
    EXPECT_EQ(rows[2].rate(), 6);
}

// A channel on one of the display's button inputs (an analogue source numbered above 255 without a
// log index) is the one kind left out of the logger for its source; the page names them.
TEST_F(LogRates, ChannelsOnButtonInputsAreTheOnesLeftOutForTheirSource)
{
    struct Case
    {
        const char* name;
        int number;
        bool logIndex;
        bool leftOut;
    };
    // The pair 255 and 256 marks the edge of the number range. The last case has a number above it
    // but also a log index, which is enough to keep its channel in the logger.
    const Case cases[] = {
        { "Spare 2", 1004, false, true },
        { "Reset Button", 1000, false, true },
        { "Analogue 3", 3, false, false },
        { "Above 255", 256, false, true },
        { "At 255", 255, false, false },
        { "Logged button", 1003, true, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetupItemPtr input;
        {
            SetupUndoScope scope(doc.setup(), vork::String("input"));
            // Made under the document's setup item instead of the holder, so item() isn't used
            // here. No input gets a rate, so being loggable doesn't depend on having one:
            // "Analogue 3" is loggable without it.
            input = doc.setup().setupItem()->appendChild(TID_A2D);
            input->insertUtf16(VID_NAME, vork::String((std::string("Input ") + k.name).c_str()));
            // Written as 16 bits because numbers such as 1004 don't fit in the 8 bits used for the
            // log index.
            input->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(k.number));
            if (k.logIndex)
                input->insertValueT<std::uint8_t>(VID_LOG_INDEX, 2);
        }
        UnifiedChannel& status = channelOn((std::string("On ") + k.name).c_str(), input);
        EXPECT_EQ(isOnUnloggedButton(status), k.leftOut);
        EXPECT_EQ(status.isLoggable(), !k.leftOut);
    }
}

TEST_F(LogRates, AnInputTooDeepToReachStopsTheWriteBeforeTheNextInput)
{
    // 63 scalars over a source is the deepest walk; at 64 the first input reads as no rate.
    for (int depth : { 63, 64 }) {
        SCOPED_TRACE(depth);
        const std::string tag = std::to_string(depth); // references find their items by name
        SetupItemPtr deepSource = source("Deep " + tag, 6);
        SetupItemPtr next = deepSource;
        // Builds the chain from the source upwards. After the loop the last link is the one
        // furthest from the source, and a walk from it passes through every scalar.
        for (int i = 0; i < depth; ++i)
            next = derived("Link " + tag + "." + std::to_string(i), TID_SCALAR, { next });
        SetupItemPtr other = source("Other " + tag, 6);
        // The order matters: the deep chain is input 1 and the near source input 2. When the walk
        // fails on input 1, input 2 is left alone too, so at depth 64 both sources keep their 6.
        SetupItemPtr sum = derived("Sum " + tag, TID_MATHS, { next, other });
        const bool reached = depth == 63;
        EXPECT_EQ(itemLogRate(*sum).has_value(), reached);
        // setItemLogRate is called inside a scope opened by the caller, whereas
        // LoggerChannel::setRate brings its own.
        SetupUndoScope scope(doc.setup(), vork::String("rate"));
        setItemLogRate(*sum, 2);
        EXPECT_EQ(deepSource->getValueT<std::uint8_t>(VID_ABS_RATE, 99), reached ? 2 : 6);
        EXPECT_EQ(other->getValueT<std::uint8_t>(VID_ABS_RATE, 99), reached ? 2 : 6);
    }
}

// The same depth limit holds below the first level: under a scalar and a maths item whose first input
// is near, 62 scalars over a source are written and 63 are not (the near input is written either way).
TEST_F(LogRates, AnInputTooDeepBelowTheFirstLevelIsNotWritten)
{
    for (int depth : { 62, 63 }) {
        SCOPED_TRACE(depth);
        const std::string tag = std::to_string(depth);
        SetupItemPtr deepSource = source("Deep source " + tag, 6);
        SetupItemPtr next = deepSource;
        for (int i = 0; i < depth; ++i)
            next = derived("Deep link " + tag + "." + std::to_string(i), TID_SCALAR, { next });
        SetupItemPtr near = source("Near " + tag, 7);
        // Here the near source is input 1, so it is written before the walk reaches the chain that
        // may be too deep. The scalar on top uses up one level, which moves the limit from 63
        // links to 62.
        SetupItemPtr sum = derived("Deep sum " + tag, TID_MATHS, { near, next });
        SetupItemPtr top = derived("Deep top " + tag, TID_SCALAR, { sum });
        const bool reached = depth == 62;
        // Holds at both depths: with 62 links the slower of 7 and 6 is 7, and with 63 the near
        // input's 7 is still the answer. The read alone doesn't tell whether the deep source was
        // reached.
        EXPECT_EQ(itemLogRate(*top), std::optional<std::uint8_t>(7));
        SetupUndoScope scope(doc.setup(), vork::String("rate"));
        setItemLogRate(*top, 2);
        EXPECT_EQ(near->getValueT<std::uint8_t>(VID_ABS_RATE, 99), 2);
        EXPECT_EQ(deepSource->getValueT<std::uint8_t>(VID_ABS_RATE, 99), reached ? 2 : 6);
    }
}

TEST_F(LogRates, RowsOfChannelsWithoutARateStayEmptyAndDeadRowsReadNotLogged)
{
    // Has no input, so there is no source to keep a rate and its row is empty, just like a row
    // made from a null channel.
    UnifiedChannel& loose = doc.add(7, "Loose");
    EXPECT_TRUE(LoggerChannel(vork::GuardedPtr<Channel>(&loose)).isEmpty());
    EXPECT_TRUE(LoggerChannel(vork::GuardedPtr<Channel>()).isEmpty());
    LoggerChannel empty;
    // On an empty row this has no effect: there is no source to write to, and the rate read next
    // is still not logged.
    empty.setRate(0);
    EXPECT_EQ(empty.rate(), kRateNotLogged);
    EXPECT_EQ(u8(empty.displayName()), "");
    EXPECT_FALSE(empty.matchesName(L"Loose"));

    SetupItemPtr fast = source("Fast", 3);
    LoggerChannel row { vork::GuardedPtr<Channel>(&channelOn("Speed", fast)) };
    EXPECT_TRUE(row.matchesName(L"Speed"));
    EXPECT_FALSE(row.matchesName(L"speed"));
    EXPECT_EQ(u8(row.name()), "Speed");
}

// A channel whose sensor gives text is logged through its numeric companion: the row's name is the
// companion's, its shown name the channel's, and a log setup may name either.
TEST_F(LogRates, ATextChannelIsLoggedUnderItsValueCompanionsName)
{
    UnifiedChannel& gear = channelOn("Gear", source("Gear src", 3));
    {
        SetupUndoScope scope(doc.setup(), vork::String("sensor"));
        // Changing the sensor to a text kind gives the channel its numeric companion, which the
        // assertion below requires before the row is made.
        gear.setSensorType(TID_BIT_STRING);
    }
    ASSERT_TRUE(gear.member(UnifiedChannel::RawMember));
    LoggerChannel row { vork::GuardedPtr<Channel>(&gear) };
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row.rate(), 3);
    EXPECT_EQ(u8(row.name()), "Gear:Value");
    EXPECT_EQ(u8(row.displayName()), "Gear");
    struct Case
    {
        const wchar_t* text;
        bool matches;
    };
    // Only the two full names match, and case counts. Another member's name, "Gear:Sensor",
    // doesn't lead to the row, and neither does an empty text.
    for (const Case& c : { Case { L"Gear:Value", true }, Case { L"Gear", true }, Case { L"gear", false },
             Case { L"Gear:Sensor", false }, Case { L"", false } }) {
        SCOPED_TRACE(vork::toUtf8(vork::String(c.text)));
        EXPECT_EQ(row.matchesName(c.text), c.matches);
    }
}

TEST_F(LogRates, ModelTextsFindAndSortByRate)
{
    struct Row
    {
        const char* name;
        int rate;
    } rows[] = { { "Bravo", 6 }, { "alpha", -1 }, { "Charlie", 0 }, { "Delta", 3 } };
    std::vector<LoggerChannel> values;
    // Each row gets a source of its own, so no two share a rate. The name with " src" keeps source
    // and channel apart for the reference by name.
    for (const Row& r : rows)
        values.emplace_back(vork::GuardedPtr<Channel>(&channelOn(r.name, source(std::string(r.name) + " src", r.rate))));
    values.emplace_back(); // an empty row is dropped
    vork::RefCountedGuardedPtr<LoggerChannelModel> model(new LoggerChannelModel);
    model->setRows(values);
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(u8(model->columnTitle(0)), "Channel");
    EXPECT_EQ(u8(model->columnTitle(1)), "Log Rate");
    EXPECT_EQ(u8(model->text(vork::ModelIndex(1, 1), vork::RoleDisplay)), "-");
    EXPECT_EQ(u8(model->text(vork::ModelIndex(2, 1), vork::RoleDisplay)), "1kHz");
    // The arguments are the column, the text to find and whether case counts; the result is the
    // row number or -1. The search compares shown texts, so a rate is found in column 1 as
    // "100Hz".
    EXPECT_EQ(model->findRow(0, L"ALPHA", false), 1);
    EXPECT_EQ(model->findRow(0, L"ALPHA", true), -1);
    EXPECT_EQ(model->findRow(1, L"100Hz", true), 3);
    for (bool caseSensitive : { true, false }) {
        SCOPED_TRACE(caseSensitive ? "case sensitive" : "any case");
        EXPECT_EQ(model->findRow(0, L"", caseSensitive), -1) << "no row shows an empty name";
        EXPECT_EQ(model->findRow(0, L"Echo", caseSensitive), -1);
    }

    const auto sorted = [&](int column, vork::ModelSortMode mode) {
        // Sorting rearranges this list of row numbers and leaves the model's rows where they are.
        // The names are then read through the list in its new order.
        vork::ModelRowMap map = { 0, 1, 2, 3 };
        model->sortPolicy().sort(model.get(), map, column, mode);
        std::vector<std::string> names;
        for (int r : map)
            names.push_back(u8(model->text(vork::ModelIndex(r, 0), vork::RoleDisplay)));
        return names;
    };
    // Sorted by rate number and not by text: 0, 3, 6, then not logged at the end. By text, "-"
    // would come first and "100Hz" before "1kHz".
    EXPECT_EQ(sorted(1, vork::ModelSortMode::Ascending),
        (std::vector<std::string> { "Charlie", "Delta", "Bravo", "alpha" }));
    EXPECT_EQ(sorted(1, vork::ModelSortMode::Descending),
        (std::vector<std::string> { "alpha", "Bravo", "Delta", "Charlie" }));
    // Names sort without regard to case. Comparing character codes would put "alpha" after
    // "Delta".
    EXPECT_EQ(sorted(0, vork::ModelSortMode::Ascending),
        (std::vector<std::string> { "alpha", "Bravo", "Charlie", "Delta" }));
    // Unsorted leaves the list as it was given, here the order in which the rows were set.
    EXPECT_EQ(sorted(1, vork::ModelSortMode::Unsorted),
        (std::vector<std::string> { "Bravo", "alpha", "Charlie", "Delta" }));
}

// Rows of the same rate keep their order whichever way the rates are sorted.
TEST_F(LogRates, RowsOfOneRateKeepTheirOrderInEitherSort)
{
    struct Row
    {
        const char* name;
        int rate;
    } rows[] = { { "One", 6 }, { "Two", 3 }, { "Three", 6 }, { "Four", 3 }, { "Five", 6 } };
    std::vector<LoggerChannel> values;
    for (const Row& r : rows)
        values.emplace_back(vork::GuardedPtr<Channel>(&channelOn(r.name, source(std::string(r.name) + " src", r.rate))));
    vork::RefCountedGuardedPtr<LoggerChannelModel> model(new LoggerChannelModel);
    model->setRows(values);
    ASSERT_EQ(model->rowCount(), 5);
    const auto sorted = [&](vork::ModelSortMode mode) {
        // Needs one entry for each row of the model, in the starting order that rows of equal rate
        // are expected to keep.
        vork::ModelRowMap map = { 0, 1, 2, 3, 4 };
        model->sortPolicy().sort(model.get(), map, 1, mode);
        std::vector<std::string> names;
        for (int r : map)
            names.push_back(u8(model->text(vork::ModelIndex(r, 0), vork::RoleDisplay)));
        return names;
    };
    EXPECT_EQ(sorted(vork::ModelSortMode::Ascending), (std::vector<std::string> { "Two", "Four", "One", "Three", "Five" }));
    // Not simply the ascending result turned round, which would give Five, Three, One, Four, Two.
    // The groups of rate 6 and rate 3 change places while the order within each stays.
    EXPECT_EQ(sorted(vork::ModelSortMode::Descending), (std::vector<std::string> { "One", "Three", "Five", "Two", "Four" }));
}

} // namespace
