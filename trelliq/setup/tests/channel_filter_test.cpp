// Channel filter kinds, their parameter record and the catalogue of kinds.
#include "trelliq/setup/channel_filter.h"

#include <gtest/gtest.h>

#include "channel_helpers.h"
#include "vork/gui/help.h"

namespace {

using setuptest::ChannelDocument;
using setuptest::lastUndoText;
using namespace ChannelFilter;

// Lets names and descriptions be compared with plain literals.
std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

// The order is part of the contract: the tests below pick a kind by its row, such as at(8) for
// "Sample and Hold". The four rolling kinds share type 197, so the type alone does not tell them
// apart.
TEST(FilterTypes, TheTenKindsInModelOrder)
{
    TypeModel& model = TypeModel::instance();
    EXPECT_EQ(&model, &TypeModel::instance());
    struct Row
    {
        const char* name;
        std::uint16_t tid;
        const char* helpId;
    };
    const Row rows[] = {
        { "Minimum Since Reset", 115, "filter/FilterType/Min" },
        { "Maximum Since Reset", 114, "filter/FilterType/Max" },
        { "Average Since Reset", 116, "filter/FilterType/Avg" },
        { "Value Reject", 117, "filter/FilterType/ValueReject" },
        { "Rate Reject", 118, "filter/FilterType/RateReject" },
        { "Rolling Minimum", 197, "filter/FilterType/RollingMin" },
        { "Rolling Maximum", 197, "filter/FilterType/RollingMax" },
        { "Rolling Average", 197, "filter/FilterType/RollingAvg" },
        { "Sample and Hold", 197, "filter/FilterType/SampleAndHold" },
        { "Input Timeout Fallback", 227, "filter/FilterType/Timeout" },
    };
    ASSERT_EQ(model.rowCount(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(model.at(i)->name()), rows[i].name);
        EXPECT_EQ(model.at(i)->typeId(), rows[i].tid);
        EXPECT_EQ(model.at(i)->helpId(), rows[i].helpId);
        EXPECT_EQ(text(model.text(vork::ModelIndex(i, 0), vork::RoleDisplay)), rows[i].name);
    }
    EXPECT_EQ(text(model.columnTitle(0)), "Type");
    // The modifier separates the kinds in rows 5 to 8, and it does not follow the row order:
    // Rolling Minimum has 1 and Rolling Maximum 0. The cast to a reference throws when a row is
    // not a rolling kind, so a shifted catalogue fails here as well.
    const std::uint16_t modifiers[] = { 1, 0, 2, 3 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dynamic_cast<const RollingBase&>(*model.at(5 + i)).modifier(), modifiers[i]);
}

// A description is looked up in the help registry each time it is asked for. A kind that kept its
// first answer would still be empty in row 8 after the topic has been merged. A missing topic and
// a topic without a tip both give an empty text.
TEST(FilterTypes, DescriptionsAreTheTipsOfTheHelpTopics)
{
    TypeModel& model = TypeModel::instance();
    auto tooltip = [&](int row) { return text(model.text(vork::ModelIndex(row, 0), vork::RoleAltText)); };
    // Row 8 has no topic yet; it gets one below, after the catalogue was built and asked.
    EXPECT_EQ(text(model.at(8)->description()), "");
    const std::string document = R"(<?xml version="1.0" encoding="UTF-8"?>
<resources>
  <item id="filter/FilterType/Min"><title>Min</title><tip>Lowest since the reset.</tip></item>
  <item id="filter/FilterType/RollingAvg"><tip>Mean over a window.</tip></item>
  <item id="filter/FilterType/RateReject"><title>Only a title</title></item>
</resources>
)";
    // The registry is shared, so these topics are still there for tests that run later in the same
    // process.
    vork::gui::wx::loadHelp(vork::gui::wx::helpRegistry(), document.data(), document.data() + document.size());
    vork::gui::wx::HelpEntry later;
    later.tip = vork::String("Holds one sample.");
    vork::gui::wx::helpRegistry().merge("filter/FilterType/SampleAndHold", later);

    struct Case
    {
        int row;
        const char* description;
    };
    const Case cases[] = {
        { 0, "Lowest since the reset." }, // Min
        { 7, "Mean over a window." }, // RollingAvg
        { 8, "Holds one sample." }, // SampleAndHold, merged after the first question
        { 4, "" }, // RateReject: a topic without a tip
        { 3, "" }, // ValueReject: no topic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(text(model.at(c.row)->description()), c.description);
        EXPECT_EQ(tooltip(c.row), c.description);
    }
    // Asking for the description of a kind without a topic must leave the registry as it was, with
    // no empty entry created by the lookup.
    EXPECT_EQ(vork::gui::wx::helpRegistry().find("filter/FilterType/ValueReject"), nullptr); // nothing inserted
}

// For the shared type 197 the first kind in catalogue order is the answer. Only the low 16 bits
// are compared, so 0x10073 finds the same kind as 115. A type without a kind gives a null pointer,
// which callers have to check.
TEST(FilterTypes, FindByTypeId)
{
    const TypeModel& model = TypeModel::instance();
    EXPECT_EQ(text(model.findByTid(197)->name()), "Rolling Minimum");
    EXPECT_EQ(text(model.findByTid(227)->name()), "Input Timeout Fallback");
    EXPECT_EQ(text(model.findByTid(0x10000 | 115)->name()), "Minimum Since Reset"); // the low 16 bits
    EXPECT_EQ(model.findByTid(119), nullptr);
    EXPECT_EQ(model.findByTid(TID_SCALAR), nullptr);
}

TEST(FilterTypes, FindAndSortByName)
{
    TypeModel& model = TypeModel::instance();
    struct Case
    {
        const char* name;
        const char* text;
        bool caseSensitive;
        int row; ///< -1: not found
    };
    const Case cases[] = {
        { "exact", "Rolling Minimum", true, 5 },
        { "other case", "rolling minimum", false, 5 },
        { "case matters", "rolling minimum", true, -1 },
        { "unknown", "Median", false, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vork::ModelIndex found = model.find(vork::String(c.text), 5, c.caseSensitive);
        // An invalid index is turned into -1, so that found and not found fit into one column of
        // the table.
        EXPECT_EQ(found.isValid() ? found.row() : -1, c.row);
    }
    // sorting by the names does not throw and orders them
    vork::ModelRowMap rows;
    // The map starts as the model's own order. Sorting rearranges the map, not the catalogue, so
    // the names are read through rows[i] afterwards.
    for (int i = 0; i < model.size(); ++i)
        rows.push_back(i);
    EXPECT_NO_THROW(model.sort(&model, rows, 0, vork::ModelSortMode::Ascending));
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(text(model.at(rows[i - 1])->name()), text(model.at(rows[i])->name()));
}

// The list is ordered by name, not by number, so the values come as 4, 1, 3, 2, 0. Code that shows
// the names must take the value from the pair and not from the position.
TEST(FilterTypes, ResetTriggerNamesListAlphabetically)
{
    std::vector<std::pair<std::string, std::uint16_t>> listed(
        resetTriggerNames().begin(), resetTriggerNames().end());
    const std::vector<std::pair<std::string, std::uint16_t>> expected { { "Any Edge", 4 },
        { "Falling Edge", 1 }, { "Level: OFF", 3 }, { "Level: ON", 2 }, { "Rising Edge", 0 } };
    EXPECT_EQ(listed, expected);
}

// The setters cut values that are too large down to a limit: 5000 for the two periods and 60000
// for the timeout. So 7000 is kept as 5000, while 4000 and exactly 60000 stay as they are. 65535
// is the largest number the parameter type can carry.
TEST(FilterParameters, StartingValuesAndLimits)
{
    Item item;
    EXPECT_EQ(item.lowerLimit(), 0.0);
    EXPECT_EQ(item.upperLimit(), 100.0);
    EXPECT_EQ(item.rate(), 500.0);
    EXPECT_EQ(item.updatePeriod(), 10);
    EXPECT_EQ(item.rollingPeriod(), 100);
    EXPECT_EQ(item.rollingModifier(), 0);
    EXPECT_EQ(item.resetTrigger(), RisingEdge);
    EXPECT_EQ(item.fallbackValue(), 0.0);
    EXPECT_EQ(item.timeout(), 2000);
    struct Case
    {
        const char* name;
        // Pointers to the setter and the getter let one loop check all the limits. Each case sets
        // before it reads, so sharing one item between them does no harm.
        void (Item::*set)(std::uint16_t);
        std::uint16_t (Item::*get)() const;
        std::uint16_t value;
        std::uint16_t stored;
    };
    const Case cases[] = {
        { "updatePeriodAbove", &Item::setUpdatePeriod, &Item::updatePeriod, 7000, 5000 },
        { "updatePeriodBelow", &Item::setUpdatePeriod, &Item::updatePeriod, 4000, 4000 },
        { "rollingPeriodAbove", &Item::setRollingPeriod, &Item::rollingPeriod, 7000, 5000 },
        { "timeoutAbove", &Item::setTimeout, &Item::timeout, 65000, 60000 },
        { "timeoutAtLimit", &Item::setTimeout, &Item::timeout, 60000, 60000 },
        { "timeoutAtTheTop", &Item::setTimeout, &Item::timeout, 65535, 60000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (item.*c.set)(c.value);
        EXPECT_EQ((item.*c.get)(), c.stored);
    }
}

// Holds one filter channel, to which the kinds are applied, and one output that can act as its
// reset source. The document is declared first because both channels are references obtained from
// it.
class Filters : public ::testing::Test
{
protected:
    Filters()
        : filter(d.add(12, "Flt"))
        , reset(d.output("Reset"))
    {
    }

    // Reads a new record from the stored values at each call. Checks made with it show what apply
    // has written to the setup, not what the record passed to apply still holds.
    Item loaded()
    {
        Item params;
        params.load(filter.item());
        return params;
    }

    ChannelDocument d;
    SetupChannel& filter;
    SetupChannel& reset;
};

// The kinds that reset keep their parameters on the channel's item, not on the sensor. Reference
// 67 holds the reset source, and a null source has to remove that reference, not leave the old one
// standing.
TEST_F(Filters, ApplyingAResetFilterWritesOnTheChannelItem)
{
    {
        SetupUndoScope scope(d.setup(), vork::String("reset source"));
        filter.item()->setReference(67, reset.item().get());
    }
    Item params = loaded();
    EXPECT_EQ(params.resetSource(), reset.item());
    params.setResetSource(nullptr);
    params.setResetTrigger(AnyEdge);
    const int steps = d.history().commandCount();
    TypeModel::instance().at(1)->apply(params); // "Maximum Since Reset"
    // Changing the sensor, the reference and the trigger counts as one command, so one undo takes
    // back the whole configuration.
    EXPECT_EQ(d.history().commandCount(), steps + 1);
    EXPECT_EQ(lastUndoText(d.history()), "Configure \"Maximum Since Reset\" filter on channel \"Flt\"");
    EXPECT_EQ(filter.sensorType(), TID_MAX);
    EXPECT_FALSE(filter.item()->findReferenceEntry(67));
    // 99 is no trigger value, so a missing entry cannot pass for a stored one.
    EXPECT_EQ(filter.item()->getValueT<std::uint16_t>(VID_RESET_TYPE, 99), AnyEdge);
    EXPECT_FALSE(filter.getSensor()->hasValue(VID_RESET_TYPE));
    EXPECT_EQ(TypeModel::instance().indexOf(loaded()), 1);
    EXPECT_EQ(text(TypeModel::instance().typeName(loaded())), "Maximum Since Reset");

    // The record applied above is used again with a source, so the same reference is now created
    // instead of removed.
    params.setResetSource(reset.item());
    TypeModel::instance().at(0)->apply(params); // "Minimum Since Reset"
    EXPECT_EQ(filter.item()->getReference(67), reset.item());
    EXPECT_EQ(TypeModel::instance().indexOf(loaded()), 0);
    EXPECT_EQ(text(TypeModel::instance().typeName(loaded())), "Minimum Since Reset");
    // a known kind describes itself, even without a help text
    EXPECT_EQ(TypeModel::instance().typeDescription(loaded()), TypeModel::instance().at(0)->description());
    // The description is compared with the kind's own, not with a literal, because an earlier test
    // may have filled the help registry. Either way it must not be the "Unknown" given to
    // unrecognised kinds.
    EXPECT_NE(text(TypeModel::instance().typeDescription(loaded())), "Unknown");
}

// The rolling kinds share one sensor type and differ in the modifier. Going from "Sample and Hold"
// to "Rolling Maximum" must therefore rewrite the modifier from 3 to 0 on the existing sensor
// item, not create another. The period 7000 arrives as 5000 because the setter has already limited
// it.
TEST_F(Filters, SwitchingAmongTheRollingKindsKeepsTheSensor)
{
    Item params = loaded();
    params.setUpdatePeriod(7000);
    params.setRollingPeriod(250);
    TypeModel::instance().at(8)->apply(params); // "Sample and Hold"
    SetupItemPtr sensor = filter.getSensor();
    ASSERT_TRUE(sensor);
    EXPECT_EQ(sensor->tid(), TID_TIME_FILTER_SSR);
    EXPECT_EQ(sensor->getValueT<std::uint16_t>(VID_ROLLING_MODIFIER, 99), 3);
    EXPECT_EQ(sensor->getValueT<std::uint16_t>(VID_UPDATE_PERIOD, 0), 5000);
    EXPECT_EQ(sensor->getValueT<std::uint16_t>(VID_ROLLING_PERIOD, 0), 250); // written without a property
    Item shown = loaded();
    EXPECT_EQ(text(TypeModel::instance().typeName(shown)), "Sample and Hold");
    TypeModel::instance().at(6)->apply(shown); // "Rolling Maximum"
    EXPECT_EQ(filter.getSensor(), sensor);
    EXPECT_EQ(sensor->getValueT<std::uint16_t>(VID_ROLLING_MODIFIER, 99), 0);
    // Applying also updates the record it was given, so that record matches the setup without
    // being loaded again.
    EXPECT_EQ(shown.rollingModifier(), 0);
    EXPECT_EQ(TypeModel::instance().indexOf(loaded()), 6);
}

// Value Reject and Rate Reject store their numbers on the sensor's item, unlike the kinds that
// reset. The channel's item must stay without them.
TEST_F(Filters, ValuesOnTheSensorItem)
{
    Item params = loaded();
    params.setLowerLimit(-5);
    params.setUpperLimit(5);
    TypeModel::instance().at(3)->apply(params); // "Value Reject"
    EXPECT_EQ(filter.getSensor()->getValueT<double>(VID_MIN, 0), -5.0);
    EXPECT_EQ(filter.getSensor()->getValueT<double>(VID_MAX, 0), 5.0);
    EXPECT_FALSE(filter.item()->hasValue(VID_MIN));
    params.setRate(12.5);
    TypeModel::instance().at(4)->apply(params); // "Rate Reject"
    EXPECT_EQ(filter.getSensor()->getValueT<double>(VID_FILTER_RATE, 0), 12.5);
    EXPECT_EQ(loaded().rate(), 12.5);
}

// Loading does not apply the setters' limits: a stored 65535 comes back whole, although
// setRollingPeriod would have cut it to 5000. Values that are absent take the starting ones, 10
// and 2000. The modifier 2 is still stored, so the kind is recognised as before.
TEST_F(Filters, LoadingTakesMissingValuesAsDefaultsAndStoredOnesUnlimited)
{
    Item average = loaded();
    TypeModel::instance().at(7)->apply(average); // "Rolling Average"
    SetupItemPtr sensor = filter.getSensor();
    ASSERT_TRUE(sensor);
    {
        SetupUndoScope scope(d.setup(), vork::String("strip"));
        sensor->deleteValue(VID_UPDATE_PERIOD);
        filter.item()->deleteValue(VID_MILLISECS);
        sensor->insertValueT<std::uint16_t>(VID_ROLLING_PERIOD, 65535);
    }
    const Item params = loaded();
    EXPECT_EQ(params.updatePeriod(), 10);
    EXPECT_EQ(params.timeout(), 2000);
    EXPECT_EQ(params.rollingPeriod(), 65535);
    EXPECT_EQ(params.rollingModifier(), 2);
    EXPECT_EQ(TypeModel::instance().indexOf(params), 7);
}

// The sensor is shared between channels, so the fallback value and the timeout belong on the
// channel's item; on the sensor, one filter would overwrite the settings of another. The timeout
// 65000 is stored as 60000.
TEST_F(Filters, TimeoutFallbackOnTheChannelItem)
{
    Item params = loaded();
    params.setFallbackValue(7.5);
    params.setTimeout(65000);
    TypeModel::instance().at(9)->apply(params); // "Input Timeout Fallback"
    EXPECT_EQ(filter.sensorType(), TID_TIMEOUT_SSR);
    EXPECT_EQ(filter.getSensor(), d.top().childAt(TID_TIMEOUT_SSR, 0)); // the shared instance
    EXPECT_EQ(filter.item()->getValueT<double>(VID_DOUBLE, 0), 7.5);
    EXPECT_EQ(filter.item()->getValueT<std::uint16_t>(VID_MILLISECS, 0), 60000);
    Item back = loaded();
    EXPECT_EQ(back.fallbackValue(), 7.5);
    EXPECT_EQ(back.timeout(), 60000);
}

// The sensor type 197 is known, but modifier 4 belongs to no kind, so matching the type is not
// enough. Such a record gets the index -1 and the text "Unknown" for both name and description. A
// record that was never loaded has the index -1 as well.
TEST_F(Filters, AnUnknownKind)
{
    Item params = loaded();
    TypeModel::instance().at(5)->apply(params);
    {
        SetupUndoScope scope(d.setup(), vork::String("modifier"));
        filter.getSensor()->insertValueT<std::uint16_t>(VID_ROLLING_MODIFIER, 4);
    }
    const Item unknown = loaded();
    EXPECT_EQ(TypeModel::instance().indexOf(unknown), -1);
    EXPECT_EQ(text(TypeModel::instance().typeName(unknown)), "Unknown");
    EXPECT_EQ(text(TypeModel::instance().typeDescription(unknown)), "Unknown");
    EXPECT_EQ(TypeModel::instance().indexOf(Item()), -1);
}

// The record is loaded first and outlives its channel. Applying it then must not record a command,
// and neither must apply or write with a record that never had a channel. The count is taken after
// the removal, so a step made by the removal itself does not matter.
TEST_F(Filters, ApplyingToAGoneChannelChangesNothing)
{
    Item params = loaded();
    filter.remove();
    const int steps = d.history().commandCount();
    TypeModel::instance().at(0)->apply(params);
    EXPECT_EQ(d.history().commandCount(), steps);
    Item none;
    TypeModel::instance().at(0)->apply(none);
    TypeModel::instance().at(9)->write(none);
    EXPECT_EQ(d.history().commandCount(), steps);
}

} // namespace
