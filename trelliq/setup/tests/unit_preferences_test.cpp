// Unit preferences of a setup: the items made for new and opened setups, the preferred units, the
// auto-apply flag as undo steps, the rows following undo, and the presets.
#include "trelliq/setup/unit_preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cctype>

#include "testing/testsupport.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/undo/command_history.h"

namespace {

using UQ = vork::UnitAndQuantity;

// Texts are compared as UTF-8 std::string, so a failed expectation prints readable text and
// expected values can be plain literals.
std::string U(const vork::String& s)
{
    return vork::toUtf8(s);
}

// Goes through the text parser, so "speed:kph" arrives as unit "kph" of quantity "speed", split as
// in a stored preference text.
UQ uq(const char* text)
{
    return UQ::fromText(vork::String(text));
}

/// The VID_UNITS texts of the preference items, in store order.
std::vector<std::string> stored(Setup& setup)
{
    // Reads the store itself and not the preferences model, so a test can tell a value that was
    // written from one that only the rows show.
    std::vector<std::string> out;
    // The container under the root and the entries inside it carry the same id,
    // TID_UNIT_PREFERENCES, so the id is used twice: once to reach the container and once to walk
    // its children.
    SetupItemPtr top = setup.rootItem()->childItem(TID_UNIT_PREFERENCES, 0);
    // A setup without the container gives an empty list instead of dereferencing a null item.
    for (int i = 0; top && i < top->childCount(TID_UNIT_PREFERENCES); ++i)
        out.push_back(U(top->childItem(TID_UNIT_PREFERENCES, i)->getString(VID_UNITS)));
    return out;
}

// The order counts as much as the texts: the tests address rows by these positions, with 0 for
// afr, 1 for temperature, 2 for speed and 3 for distance.
const std::vector<std::string> kUs
    = { "afr:LA", "temperature:F", "speed:mph", "distance:mi", "pressure:psi", "pressure_gauge:psi(g)" };

TEST(UnitPreferences, NewSetupHasTheUsUnitsAndAutoApply)
{
    auto setup = SetupModel::createNew(8);
    EXPECT_EQ(stored(*setup), kUs);
    ASSERT_TRUE(setup->unitPreferences());
    UnitPreferences& prefs = *setup->unitPreferences();
    EXPECT_TRUE(prefs.autoApply());
    EXPECT_EQ(setup->rootItem()->childCount(TID_UNIT_PREFERENCES), 1);
    EXPECT_EQ(prefs.model().size(), 6);
    // The lookup goes by quantity: the kph given only leads to the speed row, whose mph is the
    // answer.
    EXPECT_EQ(U(setup->preferredUnit(uq("speed:kph")).text()), "speed:mph");
    // No row names a volume, so the unit asked about comes back unchanged.
    EXPECT_EQ(U(setup->preferredUnit(uq("volume:l")).text()), "volume:l");
    EXPECT_EQ(U(prefs.preferredUnits(uq("temperature:C")).text()), "temperature:F");
    EXPECT_EQ(U(prefs.preferredUnits(uq("afr:AFR Gasoline")).text()), "afr:LA"); // the first row
    // Writing the default preferences is part of making the setup and must not leave it marked as
    // changed.
    EXPECT_FALSE(setup->isModified());
}

// A height or an accuracy (feet, metres) stays on its scale: the road distance preference names the
// system, not miles or kilometres for an altitude.
TEST(UnitPreferences, ALengthOnTheScaleOfAHeightKeepsItInThePreferredSystem)
{
    // One lookup: the unit given, the unit expected back, and whether the SI or the US preset is
    // in force at the time.
    struct Case
    {
        bool si;
        const char* given;
        const char* shown;
    };
    // The distance row says mi or km, but the answer also depends on the size of the unit given.
    // Feet, metres, inches and millimetres count as heights and give ft or m; kilometres, miles
    // and light years give mi or km. So "distance:m" under US units becomes "distance:ft",
    // although the stored preference is "distance:mi".
    const Case cases[] = {
        { false, "distance:ft", "distance:ft" }, { false, "distance:m", "distance:ft" },
        { false, "distance:in", "distance:ft" }, { false, "distance:km", "distance:mi" },
        { false, "distance:mi", "distance:mi" }, { true, "distance:ft", "distance:m" },
        { true, "distance:mm", "distance:m" }, { true, "distance:mi", "distance:km" },
        { true, "speed:mph", "speed:kph" }, { false, "distance:ly", "distance:mi" },
    };
    auto setup = SetupModel::createNew(8);
    UnitPreferences& prefs = *setup->unitPreferences();
    // US has to come first: a new setup starts with the US units, the SI preset is applied once at
    // the start of the second round, and nothing switches back.
    for (const bool si : { false, true }) {
        if (si)
            prefs.applyPresetSi();
        for (const Case& c : cases)
            if (c.si == si)
                EXPECT_EQ(U(setup->preferredUnit(uq(c.given)).text()), c.shown) << c.given << (si ? " SI" : " US");
    }
    // the GPS heights of a new setup read in feet, as their source gives them
    auto fresh = SetupModel::createNew(8);
    // These channels belong to a second new setup, because the first one has been on SI units
    // since the loop above.
    for (const char* name : { "GPSi_Altitude", "GPSi_hAcc", "GPSi_vAcc" }) {
        Channel* channel = fresh->channelByName(vork::String(name));
        if (!channel)
            continue; // a model without GPS
        EXPECT_EQ(U(channel->getUnits().text()), "distance:ft") << name;
    }
}

// Sends the preferences through a saved file, so these tests cover what happens to them when a
// setup is opened and not when it is made.
class OpenedPreferences : public ::testing::Test
{
protected:
    /// A saved setup whose preferences are replaced by the given entries (none: no preferences item).
    std::shared_ptr<SetupModel> open(const std::vector<const char*>* entries)
    {
        const auto path = qor::testing::scratchFolder() / "prefs.qorvx7";
        const vork::String p = vork::String::fromUtf8(path.string().data(), path.string().size());
        {
            // The inner block ends the life of this setup before the file it wrote is opened, so
            // the result can only come from the file.
            auto setup = SetupModel::createNew(8);
            SetupUndoScope scope(*setup, vork::String("prefs"));
            // Clearing the group removes the default container together with its entries and its
            // VID_AUTO value.
            setup->rootChildren(TID_UNIT_PREFERENCES)->clear();
            // A null pointer and an empty vector differ: null leaves no container at all, while an
            // empty vector would leave a container without entries.
            if (entries) {
                // The new container gets no VID_AUTO, which is the state that
                // ExistingEntriesAreKept relies on.
                SetupItemPtr top = setup->rootItem()->appendChild(TID_UNIT_PREFERENCES);
                for (const char* e : *entries)
                    top->appendChild(TID_UNIT_PREFERENCES)->insertUtf16(VID_UNITS, vork::String(e));
            }
            // The batch is closed by hand because the copy is saved inside the same block; left to
            // the destructor, it would end only after the save.
            scope.end();
            EXPECT_TRUE(setup->saveCopyTo(p));
        }
        return SetupModel::openForEditing(p);
    }
};

// Opening a setup that has no container fills in the US units, as for a new setup, but with the
// flag off, so opening alone does not turn on automatic units.
TEST_F(OpenedPreferences, WithoutPreferencesTheyAreMadeWithAutoApplyOff)
{
    auto setup = open(nullptr);
    EXPECT_EQ(stored(*setup), kUs);
    EXPECT_FALSE(setup->unitPreferencesAutoApply());
    // The fallback 9 is neither on nor off, so reading 0 shows that the flag was really written
    // and not merely absent.
    EXPECT_EQ(setup->rootItem()->childItem(TID_UNIT_PREFERENCES, 0)->getValueT<std::uint8_t>(VID_AUTO, 9), 0);
    // Filling in the preferences while opening must not make the setup count as edited.
    EXPECT_FALSE(setup->isModified());
}

TEST_F(OpenedPreferences, ExistingEntriesAreKept)
{
    const std::vector<const char*> entries = { "temperature:C" };
    auto setup = open(&entries);
    // The entry from the file keeps its place at the front and its unit. The quantities it lacks
    // follow in the default order, and the default "temperature:F" is left out because temperature
    // already has a row.
    EXPECT_EQ(stored(*setup),
        (std::vector<std::string> { "temperature:C", "afr:LA", "speed:mph", "distance:mi", "pressure:psi",
            "pressure_gauge:psi(g)" }));
    EXPECT_EQ(U(setup->preferredUnit(uq("temperature:F")).text()), "temperature:C");
    // the item had no VID_AUTO: absent reads as off, and nothing switches it on
    EXPECT_FALSE(setup->unitPreferencesAutoApply());
}

// Covers two routes to the same store: the setter for the flag, which makes its own undo steps,
// and direct writes to an item, which have to find their way back to the row.
TEST(UnitPreferences, AutoApplyStepsAndRowsFollowUndo)
{
    auto setup = SetupModel::createNew(8);
    vork::CommandHistory history;
    // Attached only after the setup is made, so the history starts empty and the counts below
    // cover just this test's steps.
    setup->setUndoHandler(&history);
    UnitPreferences& prefs = *setup->unitPreferences();
    int changed = 0;
    prefs.changed.connect(static_cast<const vork::GuardedObject*>(nullptr), [&] { ++changed; });

    prefs.setAutoApply(false);
    // Switching off writes a 0 and does not remove the value; with the value absent, the fallback
    // 9 would come back.
    EXPECT_EQ(prefs.model().item()->getValueT<std::uint8_t>(VID_AUTO, 9), 0);
    prefs.setAutoApply(true);
    EXPECT_EQ(prefs.model().item()->getValueT<std::uint8_t>(VID_AUTO, 9), 1);
    // Switching off and on again are two steps; they are not merged, although the flag ends where
    // it began.
    ASSERT_EQ(history.commandCount(), 2);
    // Commands start at row 1 of the history model, so two commands are found in rows 1 and 2.
    EXPECT_EQ(
        U(history.text(vork::ModelIndex(1, 0), vork::RoleDisplay)), "Auto-apply unit preferences: false");
    EXPECT_EQ(
        U(history.text(vork::ModelIndex(2, 0), vork::RoleDisplay)), "Auto-apply unit preferences: true");
    EXPECT_EQ(changed, 2);
    // Takes back only the second step, the switch to true, so the flag returns to the false of the
    // first one.
    history.undo();
    EXPECT_FALSE(prefs.autoApply());

    // a preference rewritten in the store reaches its row, and the model tells once per batch
    changed = 0;
    // Row 2 is the speed row. Its store item is written directly, past setUnits, to show that the
    // row follows the store.
    SetupItemPtr speed = prefs.model().at(2)->item();
    {
        // Both writes share one scope, so they form one undo step and lead to one notification
        // when the scope closes at the brace. The later text, "speed:km/h", is the one that stays.
        SetupUndoScope scope(*setup, vork::String("kph"));
        speed->insertUtf16(VID_UNITS, vork::String("speed:kph"));
        speed->insertUtf16(VID_UNITS, vork::String("speed:km/h"));
    }
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(U(prefs.model().at(2)->units().text()), "speed:km/h");
    // One undo takes back both writes, so the row goes straight to "speed:mph" without stopping at
    // "speed:kph".
    history.undo();
    EXPECT_EQ(U(prefs.model().at(2)->units().text()), "speed:mph");
    // An undo is a batch too and notifies once, which brings the count from 1 to 2.
    EXPECT_EQ(changed, 2);
    // The history is declared after the setup and is therefore destroyed first, so the setup has
    // to let go of it before the test ends.
    setup->setUndoHandler(nullptr);
}

TEST(UnitPreferences, ColumnTextsFromTheCatalogue)
{
    auto setup = SetupModel::createNew(8);
    UnitPreferencesModel& model = setup->unitPreferences()->model();
    EXPECT_EQ(U(model.columnTitle(0)), "Quantity");
    EXPECT_EQ(U(model.columnTitle(1)), "Unit");
    EXPECT_EQ(U(model.text(vork::ModelIndex(1, 0), vork::RoleDisplay)), "Temperature");
    // The unit column shows the display symbol from the catalogue, not the stored key:
    // "temperature:F" reads as a degree sign and F.
    EXPECT_EQ(U(model.text(vork::ModelIndex(1, 1), vork::RoleDisplay)), "\u00B0F");
    EXPECT_EQ(U(model.text(vork::ModelIndex(2, 1), vork::RoleDisplay)), "mph");
    // The search compares the stored quantity id and respects case, so the title form "Speed"
    // finds nothing and gives -1.
    EXPECT_EQ(model.findByQuantity(vork::String("speed")), 2);
    EXPECT_EQ(model.findByQuantity(vork::String("Speed")), -1);
    {
        SetupUndoScope scope(*setup, vork::String("odd"));
        // The six default rows take 0 to 5, so this one becomes row 6 and the next one row 7. With
        // no such quantity in the catalogue, row 6 has to fall back on its raw texts, "nonsense"
        // and "zz".
        model.add(uq("nonsense:zz"));
        model.add(uq("unitless:")); // the catalogue's first quantity
        model.at(2)->item()->insertUtf16(VID_UNITS, vork::String("speed:kph"));
    }
    // The catalogue's name for unitless is a dash, so this is a text that was found and not a mark
    // for a missing one.
    EXPECT_EQ(U(model.text(vork::ModelIndex(7, 0), vork::RoleDisplay)), "-");
    EXPECT_EQ(U(model.text(vork::ModelIndex(6, 0), vork::RoleDisplay)), "nonsense");
    EXPECT_EQ(U(model.text(vork::ModelIndex(6, 1), vork::RoleDisplay)), "zz");
    EXPECT_EQ(U(model.text(vork::ModelIndex(2, 1), vork::RoleDisplay)), "km/h"); // an alias of km/h
}

TEST(UnitPreferences, SortPolicyOrdersTheRowMapIgnoringCase)
{
    auto setup = SetupModel::createNew(8);
    UnitPreferencesModel& model = setup->unitPreferences()->model();
    {
        SetupUndoScope scope(*setup, vork::String("odd"));
        model.add(uq("nonsense:zz"));
    }
    // Six default rows and the one just added; the row maps written out below depend on this
    // count.
    const int n = model.size();
    ASSERT_EQ(n, 7);
    // Gives the tests their own lower-case form of a cell to compare with, independent of the sort
    // under test.
    auto lowerText = [&](int row, int column) {
        std::string t = U(model.text(vork::ModelIndex(row, column), vork::RoleDisplay));
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, and the UTF-8 bytes of the degree sign are negative where char is signed.
        for (char& ch : t)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return t;
    };
    // One sort request; the name labels the case in a failure message.
    struct Case
    {
        const char* name;
        int column;
        vork::ModelSortMode mode;
    };
    const Case cases[] = {
        { "quantity ascending", 0, vork::ModelSortMode::Ascending },
        { "quantity descending", 0, vork::ModelSortMode::Descending },
        { "unit ascending", 1, vork::ModelSortMode::Ascending },
        { "unsorted keeps the map", 0, vork::ModelSortMode::Unsorted },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::ModelRowMap rows;
        // The map starts reversed, as 6, 5, 4 down to 0, so it is not in plain row order before
        // the sort and the unsorted case has a distinctive order to preserve.
        for (int r = n - 1; r >= 0; --r)
            rows.push_back(r);
        const vork::ModelRowMap given = rows;
        // Only the map of row numbers is rearranged; the rows of the model stay where they are.
        model.sort(&model, rows, c.column, c.mode);
        if (c.mode == vork::ModelSortMode::Unsorted) {
            EXPECT_EQ(rows, given);
            continue;
        }
        // Has to be fatal and come first: the three-iterator std::is_permutation below reads as
        // many elements from the given map as the sorted one holds.
        ASSERT_EQ(rows.size(), given.size());
        // The order check alone would accept a map that repeats one row and loses another.
        EXPECT_TRUE(std::is_permutation(rows.begin(), rows.end(), given.begin()));
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const std::string a = lowerText(rows[i - 1], c.column), b = lowerText(rows[i], c.column);
            // Neighbours may be equal, since two rows can show the same text.
            EXPECT_TRUE(c.mode == vork::ModelSortMode::Ascending ? a <= b : b <= a) << a << " / " << b;
        }
    }
    // "nonsense" sorts among the capitalised names, not after them
    vork::ModelRowMap rows { 0, 1, 2, 3, 4, 5, 6 };
    // In byte order a small n comes after every capital letter, which would put row 6 last; with
    // case ignored, "Temperature" still follows "nonsense".
    model.sort(&model, rows, 0, vork::ModelSortMode::Ascending);
    EXPECT_NE(rows.back(), 6);
    // the rows themselves keep the store order
    EXPECT_EQ(U(model.at(6)->units().text()), "nonsense:zz");
    // rows of equal text keep the order they were given in either direction
    {
        // Adds row 7 with the same unit text as row 6, "zz", under another quantity, so the two
        // tie in the unit column and differ in the first.
        SetupUndoScope scope(*setup, vork::String("twin"));
        model.add(uq("twaddle:zz"));
    }
    // The check on ties below means something only if the two texts really are equal.
    ASSERT_EQ(lowerText(6, 1), lowerText(7, 1));
    // Descending has to keep ties in the given order as well, which an ascending result read
    // backwards would not do.
    for (const auto mode : { vork::ModelSortMode::Ascending, vork::ModelSortMode::Descending }) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Both starting orders are needed: a sort that broke ties by row number would leave { 6, 7
        // } alone but turn { 7, 6 } round.
        for (const vork::ModelRowMap& given : { vork::ModelRowMap { 6, 7 }, vork::ModelRowMap { 7, 6 } }) {
            vork::ModelRowMap twins = given;
            model.sort(&model, twins, 1, mode);
            EXPECT_EQ(twins, given);
        }
    }
    // the first row sorts by its own text, here between the others
    {
        SetupUndoScope scope(*setup, vork::String("first"));
        // Moves row 0 from "LA" to a text near the end, so its place must come from its current
        // text and not from its position.
        model.at(0)->item()->insertUtf16(VID_UNITS, vork::String("afr:zzz"));
    }
    vork::ModelRowMap all { 0, 1, 2, 3, 4, 5, 6, 7 };
    model.sort(&model, all, 1, vork::ModelSortMode::Ascending);
    // Row 0 with "zzz" follows the two "zz" rows and comes before row 1, because the degree sign
    // sorts after the letters.
    EXPECT_EQ(all, (vork::ModelRowMap { 3, 2, 4, 5, 6, 7, 0, 1 })); // mi mph psi psi(g) zz zz zzz \u00B0F
}

} // namespace

namespace {

// Lists the same quantities in the same order as kUs, so a preset can rewrite the rows in place;
// afr has the same unit in both.
const std::vector<std::string> kSi
    = { "afr:LA", "temperature:C", "speed:kph", "distance:km", "pressure:kPa", "pressure_gauge:kPa(g)" };

TEST(UnitPresets, SiPresetIsOneStepAndUndoRestoresUs)
{
    auto setup = SetupModel::createNew(8);
    vork::CommandHistory history;
    setup->setUndoHandler(&history);
    UnitPreferences& prefs = *setup->unitPreferences();
    int changed = 0;
    prefs.changed.connect(static_cast<const vork::GuardedObject*>(nullptr), [&] { ++changed; });

    prefs.applyPresetSi();
    EXPECT_EQ(stored(*setup), kSi);
    // The preset changes five rows, yet one undo has to take it back as a whole.
    ASSERT_EQ(history.commandCount(), 1);
    EXPECT_EQ(U(history.text(vork::ModelIndex(1, 0), vork::RoleDisplay)), "Set units preset (SI)");
    EXPECT_EQ(U(prefs.model().at(1)->units().text()), "temperature:C");
    // Asks for at least one notification and leaves open how many a preset makes.
    EXPECT_GE(changed, 1);

    history.undo();
    EXPECT_EQ(stored(*setup), kUs);
    // The store is already back to US units; this checks that the rows were refreshed from it too.
    for (int r = 0; r < prefs.model().size(); ++r)
        EXPECT_EQ(U(prefs.model().at(r)->units().text()), kUs[std::size_t(r)]);

    // Back on SI, the US preset is a step of its own.
    history.redo();
    EXPECT_EQ(stored(*setup), kSi);
    prefs.applyPresetUs();
    EXPECT_EQ(stored(*setup), kUs);
    // The redone SI preset is still the first command, and the US preset adds the second.
    ASSERT_EQ(history.commandCount(), 2);
    EXPECT_EQ(U(history.text(vork::ModelIndex(2, 0), vork::RoleDisplay)), "Set units preset (US)");
    setup->setUndoHandler(nullptr);
}

TEST(UnitPresets, PresetAddsMissingQuantitiesAtTheEnd)
{
    auto setup = SetupModel::createNew(8);
    UnitPreferencesModel& model = setup->unitPreferences()->model();
    {
        SetupUndoScope scope(*setup, vork::String("drop"));
        // Turns the temperature entry into a volume, so that temperature is missing and there is
        // one quantity the preset does not name.
        model.item()->childGroup(TID_UNIT_PREFERENCES, true)->item(1)->insertUtf16(VID_UNITS, vork::String("volume:l"));
    }
    // Makes row 1 read its item again, so the model holds "volume:l" before the preset looks for
    // its quantities.
    model.at(1)->reload();
    setup->unitPreferences()->applyPresetSi();
    // The volume row is left alone in second place, the other rows are set where they stand, and
    // the missing temperature is appended, which gives seven rows.
    EXPECT_EQ(stored(*setup),
        (std::vector<std::string> { "afr:LA", "volume:l", "speed:kph", "distance:km", "pressure:kPa",
            "pressure_gauge:kPa(g)", "temperature:C" }));
    EXPECT_EQ(model.size(), 7);
}

// A preset sets every row it names, the first one included.
TEST(UnitPresets, APresetResetsTheFirstRowToo)
{
    auto setup = SetupModel::createNew(8);
    UnitPreferencesModel& model = setup->unitPreferences()->model();
    {
        SetupUndoScope scope(*setup, vork::String("petrol"));
        // Another unit of the same quantity, which setUnits accepts; the preset then has to bring
        // the row back to "afr:LA".
        model.at(0)->setUnits(uq("afr:AFR Gasoline"));
    }
    ASSERT_EQ(stored(*setup).front(), "afr:AFR Gasoline");
    setup->unitPreferences()->applyPresetSi();
    EXPECT_EQ(stored(*setup), kSi);
    EXPECT_EQ(U(model.at(0)->units().text()), "afr:LA");
}

TEST(UnitPresets, SetUnitsOfOneRow)
{
    auto setup = SetupModel::createNew(8);
    vork::CommandHistory history;
    setup->setUndoHandler(&history);
    UnitPreference& speed = *setup->unitPreferences()->model().at(2);

    // An empty unit is ignored: it raises no exception and leaves no undo step.
    speed.setUnits(UQ());
    EXPECT_EQ(history.commandCount(), 0);
    try {
        // The row is tied to its quantity, so a distance is refused for the speed row with an
        // exception.
        speed.setUnits(uq("distance:km"));
        ADD_FAILURE() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_STREQ(e.what(), "UnitPreference::setUnits: incorrect quantity");
    }
    // The refusal comes before anything is written, so neither the history nor the row has
    // changed.
    EXPECT_EQ(history.commandCount(), 0);
    EXPECT_EQ(U(speed.units().text()), "speed:mph");

    speed.setUnits(uq("speed:kph"));
    EXPECT_EQ(U(speed.units().text()), "speed:kph");
    ASSERT_EQ(history.commandCount(), 1);
    const std::string step = U(history.text(vork::ModelIndex(1, 0), vork::RoleDisplay));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // check of the prefix; the stream prints the whole text if it fails.
    EXPECT_EQ(step.rfind("Change unit preference: ", 0), 0u) << step;
    EXPECT_EQ(step, "Change unit preference: " + U(speed.unitText()));

    // A unit the catalogue lacks is named by its plain text.
    speed.setUnits(uq("speed:warp"));
    // The quantity matches, so a unit unknown to the catalogue is still stored and gets a step of
    // its own.
    ASSERT_EQ(history.commandCount(), 2);
    EXPECT_EQ(U(history.text(vork::ModelIndex(2, 0), vork::RoleDisplay)), "Change unit preference: speed:warp");
    setup->setUndoHandler(nullptr);
}

} // namespace

namespace {

// Only a written preference value tells the model's watchers (the dialog re-opens its editor on
// it); a batch that writes no preference value leaves them alone.
TEST(UnitPreferences, OnlyAWrittenPreferenceValueTellsOfAChange)
{
    // Every case runs inside one undo batch and states how often the preferences may notify for
    // it: 0 or 1, never once per write.
    const struct
    {
        const char* name;
        std::function<void(::Setup&, UnitPreferencesModel&)> change;
        int tells;
    } cases[] = {
        { "a value outside the preferences",
            [](::Setup& s, UnitPreferencesModel&) { s.rootItem()->insertUtf16(VID_NAME, vork::String("other")); }, 0 },
        { "an empty batch", [](::Setup&, UnitPreferencesModel&) {}, 0 },
        { "a bare item added under the preferences",
            [](::Setup&, UnitPreferencesModel& m) { m.item()->appendChild(TID_UNIT_PREFERENCES); }, 0 },
        { "a preference item removed",
            [](::Setup&, UnitPreferencesModel& m) { m.at(1)->item()->remove(); }, 0 },
        { "the preferences item removed", [](::Setup&, UnitPreferencesModel& m) { m.item()->remove(); }, 0 },
        { "a preference rewritten",
            [](::Setup&, UnitPreferencesModel& m) {
                m.at(1)->item()->insertUtf16(VID_UNITS, vork::String("temperature:C"));
            },
            1 },
        { "the auto-apply flag written",
            [](::Setup&, UnitPreferencesModel& m) { m.item()->insertValueT<std::uint8_t>(VID_AUTO, 0); }, 1 },
        { "two preferences rewritten in one batch",
            [](::Setup&, UnitPreferencesModel& m) {
                // Two rows change, but the notification waits for the end of the batch, so the
                // expected count stays 1.
                m.at(1)->item()->insertUtf16(VID_UNITS, vork::String("temperature:C"));
                m.at(2)->item()->insertUtf16(VID_UNITS, vork::String("speed:kph"));
            },
            1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new setup for each case, since some cases remove items that the others need.
        auto setup = SetupModel::createNew(8);
        UnitPreferences& prefs = *setup->unitPreferences();
        int changed = 0;
        prefs.changed.connect(static_cast<const vork::GuardedObject*>(nullptr), [&] { ++changed; });
        {
            // The block matters: the batch ends at its closing brace, and only then can the count
            // be checked.
            SetupUndoScope scope(*setup, vork::String("batch"));
            c.change(*setup, prefs.model());
        }
        EXPECT_EQ(changed, c.tells);
        // The mark has to be cleared after every batch, including those that notify nobody.
        EXPECT_FALSE(prefs.model().dirty);
    }
}

} // namespace
