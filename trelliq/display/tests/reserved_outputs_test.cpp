// Reserved output channel names: groups per display type, exact and case-blind groups, the first
// group winning, and translated group texts.
#include "trelliq/display/reserved_outputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>

#include "testing/testsupport.h"
#include "vork/base/format.h"

namespace {

vork::String S(const char* text)
{
    return vork::String(text);
}

// Turns a look-up into plain text, so that a miss can be compared like a group name. The text is a
// copy, so a caller may pass a table that lives only until the end of its expression, as the
// Lookups test does.
std::string groupOf(const ReservedOutputTable& t, const std::string& name)
{
    const auto hit = t.find(name);
    return hit ? vork::toUtf8(hit->group->name()) : "(none)";
}

TEST(ReservedOutputs, GroupsAndSizesPerDisplayType)
{
    struct Case
    {
        const char* name;
        std::int16_t type;
        std::vector<std::size_t> sizes;
    };
    // The sizes stand in group order. Only the third one, "Other", differs between the types with
    // nine groups: 21 names for type 1, 25 for 4, 5 and 15, 28 for 9. Type 8 has two groups more,
    // 16 and 20 names at indexes 5 and 6, which are "Built-in" and "UBLOX" in the name list below.
    for (const Case& c : {
             Case { "plain", 1, { 22, 69, 21, 8, 14, 1, 4, 1, 8 } },
             Case { "vx34", 4, { 22, 69, 25, 8, 14, 1, 4, 1, 8 } },
             Case { "pbrx1", 15, { 22, 69, 25, 8, 14, 1, 4, 1, 8 } },
             Case { "vx35", 5, { 22, 69, 25, 8, 14, 1, 4, 1, 8 } },
             Case { "vx32", 9, { 22, 69, 28, 8, 14, 1, 4, 1, 8 } },
             Case { "qor_vx7", 8, { 22, 69, 23, 8, 14, 16, 20, 1, 4, 1, 8 } },
         }) {
        SCOPED_TRACE(c.name);
        const auto t = buildReservedOutputTable(c.type);
        // An ASSERT, because the loop below indexes the table by the expected list and must not
        // run when the counts differ.
        ASSERT_EQ(t->groupCount(), c.sizes.size());
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            EXPECT_EQ(t->group(i).names().size(), c.sizes[i]) << i;
    }
    const auto t = buildReservedOutputTable(8);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < t->groupCount(); ++i)
        names.push_back(vork::toUtf8(t->group(i).name()));
    // Compared as a sequence, not as a set: the earlier group wins a look-up, so the order is part
    // of the behaviour.
    EXPECT_EQ(names,
        (std::vector<std::string> { "Co-driver", "Analogue/speed", "Other", "Logging", "Lap Timing",
            "Built-in", "UBLOX", "Internal status", "Pulse Counters", "On-board temp", "Shift Lights" }));
    EXPECT_EQ(t->group(9).message(), S("The on-board temperature cannot be changed."));
    EXPECT_TRUE(t->group(10).message().empty());
}

// Every group and name of every display type against the groups written out once in a data file.
TEST(ReservedOutputs, EveryNameMatchesTheWrittenOutTable)
{
    const auto rows
        = qor::testing::readTabSeparated(std::filesystem::path(QOR_TEST_DATA) / "reserved_outputs.tsv");
    struct Group
    {
        std::string name;
        std::string message;
        bool caseSensitive;
        std::set<std::string> names;
    };
    // The range runs past the types used in the other tests at both ends, so types without rows of
    // their own are checked as well; they must get just the "all" rows.
    for (int type = -1; type <= 19; ++type) {
        SCOPED_TRACE(type);
        std::vector<Group> expected;
        for (const auto& row : rows) {
            // Guards the accesses up to row[4] below.
            ASSERT_EQ(row.size(), 5u);
            std::istringstream types(row[0]);
            // The first column is "all" or numbers parted by blanks. With "all" the first
            // extraction fails, the loop body never runs and the flag stays true; with "4 15" it
            // becomes true for these two types only.
            bool applies = row[0] == "all";
            for (int t = 0; types >> t;)
                applies = applies || t == type;
            if (!applies)
                continue;
            // Several rows may feed one group. The first that applies creates it and fixes its
            // place, message and case rule; later rows with the same name add channel names only.
            auto group = std::find_if(
                expected.begin(), expected.end(), [&](const Group& g) { return g.name == row[1]; });
            // Takes the iterator that insert returns, since growing the vector invalidates the old
            // one.
            if (group == expected.end())
                group = expected.insert(expected.end(), Group { row[1], row[2], row[3] == "1", {} });
            std::istringstream names(row[4]);
            for (std::string name; std::getline(names, name, '|');)
                group->names.insert(name);
        }
        const auto table = buildReservedOutputTable(static_cast<std::int16_t>(type));
        ASSERT_EQ(table->groupCount(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            const ReservedOutputGroup& group = table->group(i);
            EXPECT_EQ(vork::toUtf8(group.name()), expected[i].name);
            EXPECT_EQ(vork::toUtf8(group.message()), expected[i].message);
            EXPECT_EQ(group.caseSensitive(), expected[i].caseSensitive);
            // Whole sets are compared, so a surplus name fails as well as a missing one, and the
            // spelling must be the one the group stores.
            EXPECT_EQ(group.names(), expected[i].names);
        }
    }
}

TEST(ReservedOutputs, Lookups)
{
    struct Case
    {
        const char* name;
        std::int16_t type;
        const char* channel;
        const char* group;
    };
    // A null group means that the name is free. The near misses pin exact matching: "Analogue 09"
    // is reserved but "Analogue 9" is not, so numbers in names are not interpreted.
    for (const Case& c : {
             Case { "shift_light_any_case", 1, "auto_shift_light_flash", "Shift Lights" },
             Case { "speed_exact", 1, "Speed 1", "Analogue/speed" },
             Case { "speed_lower_case_free", 1, "speed 1", nullptr },
             Case { "two_digit_analogue", 1, "Analogue 09", "Analogue/speed" },
             Case { "one_digit_analogue_free", 1, "Analogue 9", nullptr },
             Case { "both_a_raw_forms", 1, "A07 Raw", "Analogue/speed" },
             Case { "a5_calibrated_free", 1, "A5 Calibrated Raw", nullptr },
             Case { "a4_min", 1, "A4 Min Raw", "Analogue/speed" },
             Case { "alarm_led_only_on_8", 1, "Alarm LED Left", nullptr },
             Case { "alarm_led_on_8", 8, "Alarm LED Left", "Other" },
             Case { "vx34_battery_on_4", 4, "Battery Volts (Vx34)", "Other" },
             Case { "vx34_battery_on_15", 15, "Battery Volts (Vx34)", "Other" },
             Case { "vx34_battery_not_on_5", 5, "Battery Volts (Vx34)", nullptr },
             Case { "onboard_temp_any_case", 1, "ON-BOARD TEMP", "On-board temp" },
             Case { "gps_on_8", 8, "GPSi_hAcc", "UBLOX" },
             Case { "gps_case_matters", 8, "GPSI_HACC", nullptr },
             Case { "pulse", 1, "PulseCount4", "Pulse Counters" },
             Case { "pulse_5_free", 1, "PulseCount5", nullptr },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(groupOf(*buildReservedOutputTable(c.type), c.channel), c.group ? c.group : "(none)");
    }
}

// A sealed table refuses most names by one look-up: it must answer every name as the group search does.
TEST(ReservedOutputs, ASealedTableAnswersAsTheGroupsDo)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    auto lower = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return t;
    };
    auto upper = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        return t;
    };
    for (std::int16_t type : { 1, 4, 5, 8, 9, 15 }) {
        SCOPED_TRACE(type);
        const auto sealed = buildReservedOutputTable(type);
        ReservedOutputTable open; // the same groups, never sealed
        for (std::size_t i = 0; i < sealed->groupCount(); ++i) {
            const ReservedOutputGroup& g = sealed->group(i);
            // Rebuilds the group from its stored names. A new group is case-sensitive, so the case
            // rule has to be carried over separately.
            ReservedOutputGroup& copy
                = open.addGroup(g.name(), g.message(), std::vector<std::string>(g.names().begin(), g.names().end()));
            if (!g.caseSensitive())
                copy.ignoreCase();
        }
        std::vector<std::string> probes = { "", "Oil Temp", "speed 1", "SPEED 1", "On-Board Temp" };
        // Five probes per name: as stored, lower case, upper case, with a trailing blank and
        // without its first letter. The last two are near misses that a quick refusal could get
        // wrong. substr(1) would throw on an empty name, so stored names must have at least one
        // character.
        for (std::size_t i = 0; i < sealed->groupCount(); ++i)
            for (const std::string& n : sealed->group(i).names())
                for (const std::string& p : { n, lower(n), upper(n), n + " ", n.substr(1) })
                    probes.push_back(p);
        int hits = 0;
        for (const std::string& p : probes) {
            SCOPED_TRACE(p);
            const auto a = sealed->find(p);
            const auto b = open.find(p);
            // Must stop on a mismatch: the block below dereferences both results after testing
            // only the first.
            ASSERT_EQ(a.has_value(), b.has_value());
            if (a) {
                EXPECT_EQ(a->group->name(), b->group->name());
                EXPECT_EQ(*a->name, *b->name);
                ++hits;
            }
        }
        // Keeps the test from passing because both tables find nothing. The type 1 table holds 148
        // names, so the stored spellings alone would not exceed 150; other spellings in the
        // case-blind groups have to hit too.
        EXPECT_GT(hits, 150);
    }
    // a case-blind group in a sealed table: every letter, the last ones too, is matched in any case
    ReservedOutputTable own;
    // "Az" takes the first and last letter of the alphabet, where an off-by-one in case folding
    // would show. "Jazz" sits in an exact group of the same table, so "JAZZ" must miss: case
    // blindness belongs to the group, not to the table.
    own.addGroup(S("Blind"), S("m"), { "Fizz Buzz", "Az" }).ignoreCase();
    own.addGroup(S("Exact"), S("m"), { "Jazz" });
    own.seal();
    EXPECT_EQ(groupOf(own, "FIZZ BUZZ"), "Blind");
    EXPECT_EQ(groupOf(own, "fizz buzz"), "Blind");
    EXPECT_EQ(groupOf(own, "aZ"), "Blind");
    EXPECT_EQ(groupOf(own, "Jazz"), "Exact");
    EXPECT_EQ(groupOf(own, "JAZZ"), "(none)");
    EXPECT_EQ(groupOf(own, "Fizz"), "(none)");
}

TEST(ReservedOutputs, GroupsThatIgnoreCaseHoldUpperCaseForms)
{
    ReservedOutputTable t;
    // This reference is used again after the second addGroup, so adding a group must not move the
    // earlier ones.
    ReservedOutputGroup& first = t.addGroup(S("First"), S("m1"), { "Shared", "Only first" });
    t.addGroup(S("Second"), S("m2"), { "Shared" });
    EXPECT_TRUE(first.caseSensitive());
    EXPECT_EQ(groupOf(t, "Shared"), "First"); // the earlier group wins
    EXPECT_EQ(groupOf(t, "shared"), "(none)");
    // Called after names were added, so it has to convert those already held; the names added next
    // must be folded on entry.
    first.ignoreCase();
    first.addNames({ "Added later" });
    const auto hit = t.find("aDDed LATER");
    ASSERT_TRUE(hit.has_value());
    // The hit reports the stored upper-case form, neither the spelling asked for nor the one
    // added.
    EXPECT_EQ(*hit->name, "ADDED LATER");
    EXPECT_EQ(groupOf(t, "shared"), "First");
}

TEST(ReservedOutputs, GroupTextsFollowTheLanguageAtBuildTime)
{
    vork::setTranslationHook([](const vork::String& t) { return t == S("Logging") ? S("Aufzeichnung") : t; });
    const auto t = buildReservedOutputTable(1);
    // The hook is global, so it is cleared before the checks. The first table must keep its
    // translated text without it, while a table built afterwards gets the plain one.
    vork::setTranslationHook({});
    EXPECT_EQ(t->group(3).name(), S("Aufzeichnung"));
    EXPECT_EQ(buildReservedOutputTable(1)->group(3).name(), S("Logging"));
    EXPECT_EQ(groupOf(*t, "Log Status"), "Aufzeichnung"); // channel names are never translated
}

} // namespace
