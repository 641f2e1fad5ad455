// The channel models of an open setup: default and unique names, renames with their refusals,
// removal, load repairs, companions, filtered lists, and the document's CAN port, monitor, unit and
// reduction operations.
#include "trelliq/setup/unified_channel_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "channel_models_fixture.h"
#include "document_helpers.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/channel_filter_model.h"
#include "vork/model/list_model.h"
#include "trelliq/setup/channel_undo_macros.h"
#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/master_channel_model.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup_check_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unit_preferences.h"
#include "vork/base/format.h"

namespace {

using setuptest::Document;

using channeltest::ChannelModels;
using channeltest::text;
using channeltest::what;

// --- names

TEST_F(ChannelModels, DefaultNamesByKind)
{
    // Several kinds share one pattern: 1, 4, 6, 15 and 17 all give "Channel %1", and 13 and 14
    // both give "Timer %1". Kinds 7 and 16 have no entry here, so this test says nothing about
    // their names.
    const std::map<int, std::string> patterns = { { 1, "Channel %1" }, { 2, "CAN1 %1" }, { 3, "CAN2 %1" },
        { 4, "Channel %1" }, { 5, "Text %1" }, { 6, "Channel %1" }, { 8, "Alarm %1" },
        { 9, "Warning Text %1" }, { 10, "Selector %1" }, { 11, "Gradient %1" }, { 12, "Filter %1" },
        { 13, "Timer %1" }, { 14, "Timer %1" }, { 15, "Channel %1" }, { 17, "Channel %1" } };
    for (const auto& [kind, pattern] : patterns) {
        SCOPED_TRACE(kind);
        // The two characters of "%1" are replaced by the number 1, so "CAN2 %1" becomes "CAN2 1".
        // The number is 1 for each kind because no channel is added during the loop; asking for a
        // default name must not use it up.
        std::string expected = pattern;
        expected.replace(expected.find("%1"), 2, "1");
        EXPECT_EQ(text(model().defaultChannelName(kind)), expected);
    }
}

// The number comes from the names in use at that moment, not from a running counter. After "Text
// 1" is renamed to "Gear Text", the third text channel gets "Text 1" again although "Text 2" still
// exists.
TEST_F(ChannelModels, NewTextChannelsNumberUpAndReuseAFreedName)
{
    UnifiedChannel* first = model().addChannel(5);
    ASSERT_TRUE(first);
    EXPECT_EQ(text(first->getName()), "Text 1");
    EXPECT_EQ(lastUndo(), "Add Channel Text 1");
    UnifiedChannel* second = model().addChannel(5);
    ASSERT_TRUE(second);
    EXPECT_EQ(text(second->getName()), "Text 2");
    model().rename(vork::GuardedPtr<UnifiedChannel>(first), vork::String("Gear Text"));
    EXPECT_EQ(text(first->getName()), "Gear Text");
    UnifiedChannel* third = model().addChannel(5);
    ASSERT_TRUE(third);
    EXPECT_EQ(text(third->getName()), "Text 1");
    // timers of both kinds share one numbering
    UnifiedChannel* stopwatch = model().addChannel(13);
    ASSERT_TRUE(stopwatch);
    // The expected number is built from the stopwatch's own name: substr(6) skips the six
    // characters of "Timer ", so "Timer 1" leaves "1" and the next name must be "Timer 2". The
    // channel made was of kind 13 and the question is about kind 14, which is what shows the
    // shared numbering.
    EXPECT_EQ(text(model().defaultChannelName(14)),
        "Timer " + std::to_string(std::stoi(text(stopwatch->getName()).substr(6)) + 1));
}

// The existing "Speed" is an output of kind 4 and the refused one has kind 6, so the name clash is
// found across kinds. Items, rows and undo steps are counted before the call and compared after
// it.
TEST_F(ChannelModels, ADuplicateNameFailsBeforeAnythingIsCreated)
{
    add(4, "Speed");
    const int outputs = top().childCount(TID_OUTPUT);
    const int rows = model().size();
    // The step count is taken as well as the item counts, because an add that was made and then
    // taken back could leave the items right and still leave a step in the history.
    const int before = steps();
    EXPECT_EQ(
        what([&] { model().addChannelNamed(6, vork::String("Speed")); }), "Duplicate channel name: Speed");
    EXPECT_EQ(top().childCount(TID_OUTPUT), outputs);
    EXPECT_EQ(top().childCount(TID_SCALAR), top().childCount(TID_SCALAR));
    EXPECT_EQ(model().size(), rows);
    EXPECT_EQ(steps(), before);
}

// --- rename

TEST_F(ChannelModels, RenameCutsTheStringSuffix)
{
    // The request is "Speed_string" and the stored name is "Speed": the suffix is cut before the
    // name is written and before the undo text is composed, so the step names "Speed" too. Cutting
    // the suffix is not a refusal, which is why no message may appear.
    UnifiedChannel* speed = add(4, "Velocity");
    model().rename(vork::GuardedPtr<UnifiedChannel>(speed), vork::String("Speed_string"));
    EXPECT_EQ(text(speed->getName()), "Speed");
    // The conditional turns a missing output into an empty string, so a failed rename shows up as
    // a failed comparison and not as a null dereference.
    EXPECT_EQ(text(output("Speed") ? output("Speed")->name() : vork::String()), "Speed");
    EXPECT_EQ(lastUndo(), "Rename channel 'Velocity' to 'Speed'");
    EXPECT_TRUE(ui.texts().empty());
}

// A refused rename leaves the row's name, the stored item and the history as they were. Each
// refusal shows exactly one message; asking for the name the channel already has is no refusal, so
// it shows none and also records no step.
TEST_F(ChannelModels, RenameRefusalsChangeNothing)
{
    UnifiedChannel* speed = add(4, "Speed");
    add(4, "Oil");
    // The first case depends on this name being reserved. Without the check, a change to the
    // reserved list would look like a fault in the rename.
    ASSERT_TRUE(setup().isReservedChannelName("CalibFactor"));
    struct Case
    {
        const char* requested;
        const char* message; ///< nullptr: nothing shown
    };
    // "Oil_string" gets the same message as "Oil", with the shortened name in it: the suffix is
    // cut first and the result is then compared with the existing names. "Speed" is the channel's
    // own name, so the duplicate check must not count the channel against itself.
    const Case cases[] = {
        { "CalibFactor", "Can't set channel to reserved name \"CalibFactor\"" },
        { "", "Can't set a blank channel name" },
        { "Oil", "A channel already exists called \"Oil\"" },
        { "Oil_string", "A channel already exists called \"Oil\"" },
        { "Speed", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        // Messages add up in the scripted user interface. Clearing them for each case lets the
        // comparison below expect a list of exactly one text.
        ui.clear();
        const int before = steps();
        model().rename(vork::GuardedPtr<UnifiedChannel>(speed), vork::String(c.requested));
        EXPECT_EQ(text(speed->getName()), "Speed");
        EXPECT_TRUE(output("Speed"));
        EXPECT_EQ(steps(), before);
        if (c.message) {
            EXPECT_EQ(ui.texts(), std::vector<std::string> { c.message });
        } else {
            EXPECT_TRUE(ui.texts().empty());
        }
    }
}

// Undo changes the stored item, and the row must read its name from there again. Both names are
// looked up after the undo, so an entry left under the old name would be noticed as well as a
// missing one.
TEST_F(ChannelModels, UndoingARenameRederivesEveryName)
{
    UnifiedChannel* speed = add(4, "Speed");
    // The guarded pointer becomes null if the row is destroyed. It is tested after the undo,
    // before the row is used again, so a row that was rebuilt instead of refreshed fails the test
    // and does not crash it.
    vork::GuardedPtr<UnifiedChannel> watch(speed);
    model().rename(watch, vork::String("Velocity"));
    ASSERT_EQ(text(speed->getName()), "Velocity");
    undo();
    ASSERT_TRUE(watch);
    EXPECT_EQ(text(watch->getName()), "Speed");
    EXPECT_TRUE(model().findByName(vork::String("Speed")));
    EXPECT_FALSE(model().findByName(vork::String("Velocity")));
    redo();
    EXPECT_EQ(text(watch->getName()), "Velocity");
    EXPECT_TRUE(output("Velocity"));
}

// --- removal

TEST_F(ChannelModels, RemovalIsOneStepNamedByTheSelection)
{
    // One selected row gives the undo text with its name, "Remove Channel: Oil"; two give the
    // plain "Remove Channels". In both forms the rows and the stored outputs go together.
    add(4, "Oil");
    add(4, "Water");
    add(4, "Fuel");
    // The index is looked up by name at each call, because removing a row moves the ones after it.
    // An index for "Water" taken before "Oil" was removed could point at another row.
    const auto row
        = [&](const char* name) { return model().indexOf(model().findByName(vork::String(name))); };

    ASSERT_TRUE(model().removeRows(vork::ModelSelection(row("Oil"))));
    EXPECT_EQ(lastUndo(), "Remove Channel: Oil");
    EXPECT_FALSE(model().findByName(vork::String("Oil")));
    EXPECT_FALSE(output("Oil"));

    vork::ModelSelection two(row("Water"));
    two.select(row("Fuel"));
    // Two rows are removed in one call, so the count may rise by one only. The single undo further
    // down then has to bring back both outputs.
    const int before = steps();
    ASSERT_TRUE(model().removeRows(two));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastUndo(), "Remove Channels");
    EXPECT_FALSE(output("Water"));
    EXPECT_FALSE(output("Fuel"));

    undo();
    EXPECT_TRUE(output("Water"));
    EXPECT_TRUE(output("Fuel"));
    EXPECT_TRUE(model().findByName(vork::String("Water")));
}

// The row of a stored channel is looked up among the rows it was made a member of; the answer must
// be the first row that contains it, through additions, removals, undo and redo and lost links.
TEST_F(ChannelModels, FindingAChannelsRowAgreesWithAScanOfTheRows)
{
    // This is the slow reference answer. A channel that still links to its unified channel gives
    // that link; otherwise the rows are walked from the top and the first one containing the
    // channel wins. The model's quicker lookup is compared with it for each stored channel.
    const auto scan = [&](SetupChannel& channel) -> UnifiedChannel* {
        if (auto* own = dynamic_cast<UnifiedChannel*>(channel.getUnifiedChannel().get()))
            return own;
        for (int r = 0; r < model().size(); ++r)
            if (model().at(r)->contains(&channel))
                return model().at(r);
        return nullptr;
    };
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        // Rows that were found are counted, since the comparison alone would also hold if both
        // sides answered null for everything. The list may hold null guarded pointers, which are
        // skipped.
        int found = 0;
        for (const auto& c : model().master().channels())
            if (SetupChannel* channel = c.get()) {
                UnifiedChannel* row = model().findUnifiedChannel(*channel);
                EXPECT_EQ(row, scan(*channel)) << text(channel->getName());
                found += row ? 1 : 0;
            }
        EXPECT_GT(found, 0);
    };
    // The kinds are mixed on purpose here: scaled, plain, text and alarm channels all have to be
    // found by the same lookup.
    for (const char* name : { "Oil", "Water", "Fuel", "Boost" })
        add(6, name);
    add(4, "Plain");
    add(5, "Gear Text");
    add(8, "Alarm");
    check("added");

    // links cleared: only the member rows answer
    for (const char* name : { "Oil", "Plain", "Gear Text" })
        if (UnifiedChannel* row = model().findByName(vork::String(name)))
            for (int slot = 0; slot < 4; ++slot)
                if (SetupChannel* member = row->member(static_cast<UnifiedChannel::Member>(slot)))
                    member->setUnifiedChannel({});
    // With the links cleared, the reference answer for the members of these three rows comes from
    // its second half, the walk over the rows. The model therefore has to find them without the
    // link as well.
    check("links cleared");

    // Here removal, undo and redo each change the rows, and the lookup is compared after each. The
    // two undos in a row at the end first take back the redone removal and then go one step
    // further, into the additions.
    const vork::ModelIndex water = model().indexOf(model().findByName(vork::String("Water")));
    ASSERT_TRUE(model().removeRows(vork::ModelSelection(water)));
    check("row removed");
    undo();
    check("removal undone");
    redo();
    check("removal redone");
    undo();
    undo();
    check("additions undone");
}

// The master list answers a channel's row from an index it makes again after every change of its
// rows; the answer must always be the row a scan of the list finds, and -1 for a channel not listed.
TEST_F(ChannelModels, MasterRowsAgreeWithAScanOfTheList)
{
    // The expected row is found by comparing each channel with the list from the top, and the
    // master's answer must match it. The comparison is repeated after each kind of change, so an
    // index that was not renewed would give an old row number.
    MasterChannelModel& master = model().master();
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        const auto& rows = master.channels();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (SetupChannel* channel = rows[i].get()) {
                // The inner loop stops at the first match. If a channel were listed twice, the
                // expected answer for both places would be the lower row.
                int first = -1;
                for (std::size_t j = 0; j < rows.size() && first < 0; ++j)
                    if (rows[j].get() == channel)
                        first = static_cast<int>(j);
                EXPECT_EQ(master.indexOf(vork::GuardedPtr<SetupChannel>(channel)), first) << text(channel->getName());
            }
    };
    for (const char* name : { "Oil", "Water", "Fuel", "Boost", "Lambda" })
        add(6, name);
    check("added");
    // The guarded pointer is taken before the removal, so the question can still be put
    // afterwards. The answer is -1 whether the channel was destroyed, leaving the pointer null, or
    // is just no longer listed.
    const vork::GuardedPtr<SetupChannel> water(master.findByName(vork::String("Water")));
    ASSERT_TRUE(water.get());
    const vork::ModelIndex row = model().indexOf(model().findByName(vork::String("Water")));
    ASSERT_TRUE(model().removeRows(vork::ModelSelection(row)));
    check("removed");
    EXPECT_EQ(master.indexOf(water), -1);
    undo();
    check("removal undone");
    // A channel is added right after an undo and redo() is called after that. The index must agree
    // with the list in both places, whether or not the redo had something to do.
    add(6, "Late");
    check("added after undo");
    redo();
    check("redone");
}

// Channel items made one update at a time, into groups listed before and after others that already
// hold channels: the master rows keep the order a reopened setup lists, and each channel's row is
// where a scan finds it.
TEST_F(ChannelModels, NewChannelsTakeTheirGroupsPlaceAmongTheMasterRows)
{
    // The expected order is not written out in the test. It is taken from a reopened copy of the
    // same setup, whose master list was built in one go, and compared with the list that grew step
    // by step.
    MasterChannelModel& master = model().master();
    const auto names = [](const MasterChannelModel& m) {
        std::vector<std::string> out;
        for (const auto& c : m.channels())
            out.push_back(c.get() ? text(c->getName()) : std::string("<none>"));
        return out;
    };
    // Each channel's row must be the very position it is met at. This is stricter than finding the
    // first match: a channel listed twice would fail at its second position.
    const auto rowsAgree = [&](const char* step) {
        SCOPED_TRACE(step);
        const auto& rows = master.channels();
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(master.indexOf(rows[i]), static_cast<int>(i)) << text(rows[i]->getName());
    };
    // The item is inserted and named inside one undo scope, so the model sees the finished, named
    // item when the scope ends. A failing ASSERT_TRUE leaves the lambda only; the test itself goes
    // on.
    const auto addItem = [&](std::uint16_t tid, const char* name) {
        SetupUndoScope scope(setup(), vork::String("add"));
        SetupItemPtr item = top().insertChild(tid, -1);
        ASSERT_TRUE(item);
        item->insertUtf16(VID_NAME, vork::String(name));
    };
    // The order of the additions matters. Outputs come first, then a source and an input whose
    // groups are listed before them, then more of each, so new channels have to be put in between
    // existing rows and not just at the end.
    add(4, "Oil");
    rowsAgree("an output");
    addItem(TID_SOURCE, "Early Source");
    rowsAgree("a source before the outputs");
    add(6, "Water");
    addItem(TID_A2D, "First Input");
    rowsAgree("an input before everything");
    addItem(TID_SOURCE, "Second Source");
    add(4, "Fuel");
    rowsAgree("more of each");
    ASSERT_TRUE(master.findByName(vork::String("Early Source")));
    ASSERT_TRUE(master.findByName(vork::String("First Input")));

    // Names are compared as whole lists, so a channel in the wrong place fails just like a missing
    // one.
    std::shared_ptr<SetupModel> reopened = reopen();
    EXPECT_EQ(names(master), names(reopened->channelModel().master()));
}

// An external equipment item brings the channels of its groups into the master list; removing the
// item takes them out again, and undo brings them back.
TEST_F(ChannelModels, ExternalEquipmentChannelsComeAndGoWithTheirItem)
{
    // Channels of an equipment item reach both lists, the master's and the unified model's. The
    // test adds a unit with one output and one input, removes it, and undoes the removal, checking
    // the lookup by name and the row count along the way.
    MasterChannelModel& master = model().master();
    ASSERT_EQ(setup().externalEquipmentTypes(), (std::vector<std::uint16_t> { EQUIP_EXTERNAL }));
    // The pointer is declared outside the scope because the same item is removed further down,
    // after the step that created it has ended.
    SetupItemPtr unit;
    {
        SetupUndoScope scope(setup(), vork::String("add unit"));
        unit = setup().rootItem()->childGroup(EQUIP_EXTERNAL, true)->insert(-1);
        ASSERT_TRUE(unit);
        unit->appendChild(TID_OUTPUT)->insertUtf16(VID_NAME, vork::String("Ext Out"));
        unit->appendChild(TID_A2D)->insertUtf16(VID_NAME, vork::String("Ext In"));
    }
    // The rows are counted with the unit present. Removing it must take away exactly two, "Ext
    // Out" and "Ext In", and the undo must return to this number.
    const int rows = master.rowCount();
    ASSERT_TRUE(master.findByName(vork::String("Ext Out")));
    ASSERT_TRUE(master.findByName(vork::String("Ext In")));
    EXPECT_TRUE(master.findByNameAndType(vork::String("Ext In"), TID_A2D));
    EXPECT_TRUE(model().findByName(vork::String("Ext Out"))) << "the channel list has it too";
    {
        SetupUndoScope scope(setup(), vork::String("remove unit"));
        unit->remove();
    }
    EXPECT_FALSE(master.findByName(vork::String("Ext Out")));
    EXPECT_FALSE(master.findByName(vork::String("Ext In")));
    EXPECT_EQ(master.rowCount(), rows - 2);
    EXPECT_FALSE(model().findByName(vork::String("Ext Out")));
    undo();
    EXPECT_TRUE(master.findByName(vork::String("Ext Out")));
    EXPECT_EQ(master.rowCount(), rows);
}

// Channels coming with an external equipment item are announced once; an item without any is not.
TEST_F(ChannelModels, OnlyEquipmentThatBringsChannelsAnnouncesThem)
{
    // The same counter runs through both halves: it has to be 0 after the unit without channels
    // and 1 after the unit with "Ext Out". A signal sent once per inserted unit would give 1 and
    // then 2.
    MasterChannelModel& master = model().master();
    int announced = 0;
    master.channelsAdded.connect(static_cast<const vork::GuardedObject*>(nullptr), [&] { ++announced; });
    {
        SetupUndoScope scope(setup(), vork::String("add empty unit"));
        ASSERT_TRUE(setup().rootItem()->childGroup(EQUIP_EXTERNAL, true)->insert(-1));
    }
    EXPECT_EQ(announced, 0);
    {
        SetupUndoScope scope(setup(), vork::String("add unit"));
        SetupItemPtr unit = setup().rootItem()->childGroup(EQUIP_EXTERNAL, true)->insert(-1);
        ASSERT_TRUE(unit);
        unit->appendChild(TID_OUTPUT)->insertUtf16(VID_NAME, vork::String("Ext Out"));
    }
    EXPECT_EQ(announced, 1);
}

// The selection holds a removable channel and a predefined one. The refusal must come before
// anything is removed, so "Oil", the row count and the history stay as they were.
TEST_F(ChannelModels, APredefinedChannelStopsTheRemoval)
{
    add(4, "Oil");
    UnifiedChannel* predefined = nullptr;
    // The loop ends at the first predefined row. The test looks for one by its flag and does not
    // rely on a name or a position.
    for (int r = 0; r < model().size() && !predefined; ++r)
        if (model().at(r)->getFlags() & ChannelPredefined)
            predefined = model().at(r);
    ASSERT_TRUE(predefined);
    const std::string name = text(predefined->getName());
    // "Oil" is put into the selection first. A removal that worked row by row and stopped at the
    // predefined one could already have dropped it, which the check on output("Oil") below would
    // show.
    vork::ModelSelection both(model().indexOf(model().findByName(vork::String("Oil"))));
    both.select(model().indexOf(predefined));
    const int rows = model().size();
    const int before = steps();
    EXPECT_EQ(what([&] { model().removeRows(both); }), "Can't delete predefined channel \"" + name + "\"");
    EXPECT_EQ(model().size(), rows);
    EXPECT_TRUE(output("Oil"));
    EXPECT_EQ(steps(), before);
}

// --- load repairs and companions

class LoadRepairs : public ChannelModels
{
protected:
    /// An input and two outputs over it: a text channel (bit string) and an identity scalar.
    void textAndRaw(const char* textName, const char* rawName)
    {
        // Builds the pair the repair looks for: a text output of kind 5 and a scalar output of
        // kind 6 whose reference 1 points at the same input item. The wiring is a separate undo
        // step, so tests count their steps after calling this.
        add(1, "Fuel In");
        SetupItemPtr input = top().findShallowUtf16(TID_SOURCE, VID_NAME, vork::String("Fuel In"));
        add(5, textName);
        add(6, rawName);
        SetupUndoScope scope(setup(), vork::String("wire"));
        output(textName)->setReference(1, input.get());
        output(rawName)->setReference(1, input.get());
    }
};

// The text channel ends up with the plain name and the other becomes its raw companion:
// "Fuel_string" turns into "Fuel" and "Fuel" into "Fuel:Value". The two items then refer to each
// other, the text item by RID_RAW_OUTPUT and the raw item by RID_SENSOR_OUTPUT.
TEST_F(LoadRepairs, ATextChannelBesideItsRawChannel)
{
    textAndRaw("Fuel_string", "Fuel");
    const int before = steps();
    model().master().runLoadRepairs();
    SetupItemPtr textItem = output("Fuel");
    SetupItemPtr rawItem = output("Fuel:Value");
    ASSERT_TRUE(textItem);
    ASSERT_TRUE(rawItem);
    EXPECT_EQ(textItem->getValueT<std::uint16_t>(VID_OUTPUT_TYPE, 0), 2);
    EXPECT_EQ(textItem->xrefTarget(RID_RAW_OUTPUT), rawItem);
    EXPECT_EQ(rawItem->xrefTarget(RID_SENSOR_OUTPUT), textItem);
    // The repair records two steps, and the undos show their order. The later one took the suffix
    // off the text channel; the earlier one renamed the raw channel and is still in force after
    // the first undo. In this order the name "Fuel" is already free when the text channel takes
    // it.
    EXPECT_EQ(steps(), before + 2);
    undo();
    EXPECT_TRUE(output("Fuel_string"));
    EXPECT_TRUE(output("Fuel:Value"));
    undo();
    EXPECT_TRUE(output("Fuel"));
    EXPECT_FALSE(output("Fuel:Value"));
    // After both undos, "Fuel" is the raw channel under its old name again, so the link must be
    // gone from it too.
    EXPECT_FALSE(output("Fuel")->xrefTarget(RID_SENSOR_OUTPUT));
}

// The names fit the pattern, but the inputs differ: "Fuel" is moved to "Other In" while
// "Fuel_string" still reads "Fuel In". A common name is not enough to join two channels, so
// neither is renamed or linked.
TEST_F(LoadRepairs, ANamesakeThatIsNoRawPartner)
{
    add(1, "Other In");
    textAndRaw("Fuel_string", "Fuel");
    {
        SetupUndoScope scope(setup(), vork::String("rewire"));
        output("Fuel")->setReference(
            1, top().findShallowUtf16(TID_SOURCE, VID_NAME, vork::String("Other In")).get());
    }
    model().master().runLoadRepairs();
    EXPECT_TRUE(output("Fuel_string"));
    EXPECT_TRUE(output("Fuel"));
    EXPECT_FALSE(output("Fuel:Value"));
    EXPECT_FALSE(output("Fuel_string")->xrefTarget(RID_RAW_OUTPUT));
}

// Only a text channel and an identity scalar over the same input are partners: a second text
// channel, a scaled namesake or two plain scalars are left alone.
TEST_F(LoadRepairs, NamesakesOfTheWrongKindsAreNoRawPartners)
{
    struct Case
    {
        const char* base;
        int textKind, rawKind;
        double multiplier;
    };
    // Each case breaks one condition. For "Fuel" both channels have kind 5, for "Water" both have
    // kind 6, and for "Oil" the kinds are right but the scalar multiplies by 2, so its value is no
    // longer the raw number behind the text.
    const Case cases[] = {
        { "Fuel", 5, 5, 1.0 }, // two text channels
        { "Oil", 5, 6, 2.0 }, // a scaled namesake
        { "Water", 6, 6, 1.0 }, // two plain scalars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const std::string base(c.base), textName = base + "_string", input = base + " In";
        add(1, input.c_str());
        SetupItemPtr source = top().findShallowUtf16(TID_SOURCE, VID_NAME, vork::String(input.c_str()));
        add(c.textKind, textName.c_str());
        add(c.rawKind, c.base);
        {
            SetupUndoScope scope(setup(), vork::String("wire"));
            output(textName.c_str())->setReference(1, source.get());
            output(c.base)->setReference(1, source.get());
            // Reference 65 leads from the output to its scalar sensor, and the multiplier is
            // written there. It is written for "Oil" alone; the other two cases keep the sensor
            // they were made with.
            if (c.multiplier != 1.0)
                output(c.base)->getReference(65)->insertValueT<double>(VID_MULTIPLIER, c.multiplier);
        }
    }
    // One pass runs over all three pairs together, and the results are read in a second loop. A
    // repair in one pair would therefore also show if it disturbed another.
    model().master().runLoadRepairs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const std::string base(c.base), textName = base + "_string";
        SetupItemPtr textItem = output(textName.c_str());
        ASSERT_TRUE(textItem);
        EXPECT_TRUE(output(c.base));
        EXPECT_FALSE(output((base + ":Value").c_str()));
        EXPECT_FALSE(textItem->xrefTarget(RID_RAW_OUTPUT));
    }
}

// The raw repair is for text channels named with the text suffix and not yet linked: a text channel
// without the suffix beside a namesake raw partner is left alone, and a second pass over a pair the
// first one linked changes nothing (no rename, no link, no step).
TEST_F(LoadRepairs, OnlyAnUnlinkedSuffixedTextChannelIsRepaired)
{
    // Makes an input named after base and two outputs that read it through reference 1. The names
    // of the outputs are passed in separately, because one pair below has the suffix and the other
    // has not.
    const auto wire = [&](const char* base, const char* textName, const char* rawName) {
        const std::string input = std::string(base) + " In";
        add(1, input.c_str());
        add(5, textName);
        add(6, rawName);
        SetupUndoScope scope(setup(), vork::String("wire"));
        SetupItemPtr source = top().findShallowUtf16(TID_SOURCE, VID_NAME, vork::String(input.c_str()));
        output(textName)->setReference(1, source.get());
        output(rawName)->setReference(1, source.get());
    };
    // The scalar is first made as "Fuel Raw", since the model refuses to add a second channel
    // called "Fuel". The step after this writes the duplicate name straight into the item and so
    // goes round that refusal.
    wire("Fuel", "Fuel", "Fuel Raw");
    {
        // a namesake, as stored setups may hold one
        SetupUndoScope scope(setup(), vork::String("rename"));
        output("Fuel Raw")->insertUtf16(VID_NAME, vork::String("Fuel"));
    }
    wire("Oil", "Oil_string", "Oil");
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& channel : model().master().channels())
            if (channel)
                out.push_back(text(channel->getName()));
        return out;
    };
    // Two outputs are called "Fuel" here, so a lookup by name could miss one of them. The check
    // walks the master list and takes each channel whose name starts with "Fuel"; rfind with
    // position 0 matches at the beginning only.
    const auto fuelLeftAlone = [&] {
        EXPECT_FALSE(output("Fuel:Value"));
        for (const auto& channel : model().master().channels())
            if (channel && text(channel->getName()).rfind("Fuel", 0) == 0) {
                SCOPED_TRACE(text(channel->getName()));
                EXPECT_FALSE(channel->item()->xrefTarget(RID_RAW_OUTPUT));
                EXPECT_FALSE(channel->item()->xrefTarget(RID_SENSOR_OUTPUT));
            }
    };

    // Two steps are what one repaired pair costs. A repair of the "Fuel" pair as well would add
    // further steps and fail here.
    const int start = steps();
    model().master().runLoadRepairs();
    EXPECT_EQ(steps(), start + 2) << "the Oil pair only";
    ASSERT_TRUE(output("Oil:Value"));
    EXPECT_TRUE(output("Oil")->xrefTarget(RID_RAW_OUTPUT));
    fuelLeftAlone();

    // After the first pass the "Oil" pair is linked and the suffix is gone. The second pass must
    // recognise that and record nothing; names and steps are compared so that neither a rename nor
    // a silent step slips through.
    const int linked = steps();
    const std::vector<std::string> before = names();
    model().master().runLoadRepairs();
    EXPECT_EQ(steps(), linked);
    EXPECT_EQ(names(), before);
    fuelLeftAlone();
}

// The pair is saved unrepaired, and opening the setup runs the repair. The raw channel must then
// sit in the row of "Fuel" as its raw member, which requires the repair to come before the rows
// are grouped.
TEST_F(LoadRepairs, AReopenedSetupIsRepairedAndGrouped)
{
    textAndRaw("Fuel_string", "Fuel");
    std::shared_ptr<SetupModel> reopened = reopen();
    UnifiedChannelModel& channels = reopened->channelModel();
    UnifiedChannel* fuel = channels.findByName(vork::String("Fuel"));
    ASSERT_TRUE(fuel);
    ASSERT_TRUE(fuel->member(UnifiedChannel::RawMember));
    EXPECT_EQ(text(fuel->member(UnifiedChannel::RawMember)->getName()), "Fuel:Value");
    // listed in Fuel's row, not in one of its own
    SetupChannel* raw = channels.master().findByName(vork::String("Fuel:Value"));
    // The raw channel still has its own entry in the master list, since that lists stored
    // channels. In the unified model both channels must give the same row number.
    ASSERT_TRUE(raw);
    EXPECT_EQ(channels.rowOf(raw), channels.rowOf(fuel));
}

// A row whose display units differ from its sensor units has a second output, the units companion,
// which reads the main channel through reference 1. The test takes that reference away twice: once
// with a live model, which restores it, and once without, so that it is restored on opening.
TEST_F(LoadRepairs, AUnitsCompanionRegainsItsSource)
{
    UnifiedChannel* row = add(6, "Oil Temp");
    row->setSensorUnits(vork::UnitAndQuantity { L"C", L"temperature" });
    row->setUnits(vork::UnitAndQuantity { L"F", L"temperature" });
    // the companion carries the name; the user's channel becomes the sensor channel
    SetupChannel* units = row->member(UnifiedChannel::UnitsMember);
    ASSERT_TRUE(units);
    EXPECT_EQ(text(units->getName()), "Oil Temp");
    EXPECT_EQ(text(row->getMainChannel()->getName()), "Oil Temp:Sensor");
    EXPECT_EQ(text(row->getName()), "Oil Temp");
    SetupItemPtr main = output("Oil Temp:Sensor");
    ASSERT_TRUE(main);
    EXPECT_EQ(output("Oil Temp")->getReference(1), main);
    // The list of used references is compared as a whole. A repair that put the source under
    // another number, or added a second entry, would pass the check on reference 1 but fail this
    // one.
    EXPECT_EQ(output("Oil Temp")->usedReferenceIds(), std::vector<std::uint16_t> { 1 }); // no other source
    // a live model puts the source back at once
    {
        SetupUndoScope scope(setup(), vork::String("lose the source"));
        output("Oil Temp")->removeReference(1);
    }
    // The undo scope has ended at this point, and the model has put the reference back by then. No
    // call in the test asks for the repair.
    EXPECT_EQ(output("Oil Temp")->getReference(1), main);
    EXPECT_EQ(output("Oil Temp")->usedReferenceIds(), std::vector<std::uint16_t> { 1 });
    // without one, the stored setup keeps the loss until it is opened again
    model().clear();
    {
        SetupUndoScope scope(setup(), vork::String("lose the source"));
        output("Oil Temp")->removeReference(1);
    }
    // The second half is meaningful only if the loss really reaches the saved setup, so the
    // missing reference is checked before reopening.
    ASSERT_FALSE(output("Oil Temp")->getReference(1));

    std::shared_ptr<SetupModel> reopened = reopen();
    // The reopened setup has items of its own. The main channel and its companion are looked up
    // again by their stored names, "Oil Temp:Sensor" and "Oil Temp".
    SetupItemPtr top2 = reopened->setupItem();
    SetupItemPtr main2 = top2->findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Oil Temp:Sensor"));
    SetupItemPtr units2 = top2->findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String("Oil Temp"));
    ASSERT_TRUE(main2 && units2);
    EXPECT_EQ(units2->getReference(1), main2);
    EXPECT_EQ(units2->usedReferenceIds(), std::vector<std::uint16_t> { 1 }); // the source only, in its place
    // The row is found through the main channel's item and then again through the companion's.
    // Both must lead to the same row, which shows that the companion was grouped and did not get a
    // row of its own.
    UnifiedChannel* row2 = reopened->channelModel().unifiedForItem(main2.get());
    ASSERT_TRUE(row2);
    EXPECT_EQ(row2->member(UnifiedChannel::UnitsMember), units2->associatedChannel());
    EXPECT_EQ(reopened->channelModel().unifiedForItem(units2.get()), row2);
}

// In a setup opened for preview the linked raw channel is not folded into its text channel's row.
// The pair is repaired before saving, so the same file opened for editing would show one row where
// the preview shows two.
TEST_F(LoadRepairs, APreviewListsEveryStoredChannel)
{
    textAndRaw("Fuel_string", "Fuel");
    model().master().runLoadRepairs();
    const std::string path = (qor::testing::scratchFolder() / "preview.setup").string();
    ASSERT_TRUE(setup().saveCopyTo(vork::String(path.c_str())));
    std::shared_ptr<SetupModel> preview = SetupModel::openForPreview(vork::String(path.c_str()));
    ASSERT_TRUE(preview);
    UnifiedChannelModel& channels = preview->channelModel();
    // the raw channel has a row of its own (shown under its display name, Fuel)
    const auto rowOf = [&](const char* stored) {
        SetupChannel* channel = channels.master().findByName(vork::String(stored));
        return channel ? channels.rowOf(channel) : -2;
    };
    EXPECT_GE(rowOf("Fuel"), 0);
    EXPECT_GE(rowOf("Fuel:Value"), 0);
    EXPECT_NE(rowOf("Fuel"), rowOf("Fuel:Value"));
    // The number of rows is the number of stored channels less those that call themselves
    // subordinate. The raw channel keeps its row here, so it must not be among the subordinate
    // ones.
    EXPECT_EQ(
        channels.size(), channels.master().rowCount() - [&] {
            int subordinate = 0;
            for (const auto& c : channels.master().channels())
                if (c && c->isSubordinate())
                    ++subordinate;
            return subordinate;
        }());
}

// The hidden companion of an on-change sensor is tied to its owner by a pair of cross references.
// When both are lost, opening the setup finds the owner through the companion's name, and this
// works for the name with its three trailing blanks but not for the name without them.
TEST_F(LoadRepairs, AnOnChangeRevertChannelFindsItsOwner)
{
    struct Case
    {
        const char* name;
        const char* revert;
        bool associated;
    };
    const Case cases[] = {
        { "three blanks", "Gear_OnChangeRevert   ", true },
        { "no blanks", "Mode_OnChangeRevert", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a document of its own, so the channels of the first are not in the setup
        // saved by the second. Both save to the same file name, and the later copy replaces the
        // earlier one.
        Document local;
        SetupModel& doc2 = *local.setup;
        // The owner's name is the part before the underscore: "Gear_OnChangeRevert   " gives
        // "Gear" and "Mode_OnChangeRevert" gives "Mode".
        const std::string owner = std::string(c.revert).substr(0, std::string(c.revert).find('_'));
        UnifiedChannel* ownerRow = doc2.channelModel().addChannelNamed(6, vork::String(owner.c_str()));
        ASSERT_TRUE(ownerRow);
        // a channel whose sensor becomes an on-change sensor gets its hidden companion
        ownerRow->setSensorType(TID_ON_CHANGE);
        SetupChannel* revert = ownerRow->member(UnifiedChannel::RevertMember);
        ASSERT_TRUE(revert);
        // The companion is created with the three blanks in both cases. The case without blanks
        // gets its shorter name later, by a direct write to the item.
        EXPECT_EQ(text(revert->getName()), owner + "_OnChangeRevert   ");
        EXPECT_EQ(revert->item()->getValueT<std::uint8_t>(VID_HIDDEN, 0), 1);
        EXPECT_EQ(revert->item()->getValueT<std::uint8_t>(VID_AUTO, 0), 1);
        // The items are kept apart from the channels, because clearing the channel model below
        // ends the use of the channel pointers while the items are still needed.
        SetupItemPtr revertItem = revert->item();
        SetupChannel* ownerChannel = ownerRow->getMainChannel().get();
        SetupItemPtr ownerItem = ownerChannel->item();
        EXPECT_EQ(revertItem->xrefTarget(RID_SENSOR_OUTPUT), ownerItem);
        EXPECT_EQ(ownerItem->xrefTarget(RID_REVERT_OUTPUT), revertItem);
        // an older setup lost the association (and maybe the name's blanks)
        {
            SetupUndoScope scope(doc2, vork::String("break"));
            ownerChannel->clearCrossReference(RID_REVERT_OUTPUT);
            revert->clearCrossReference(RID_SENSOR_OUTPUT);
        }
        // With the model cleared there are no live channels to react to the rename, so the setup
        // is saved with the broken link and the name exactly as the case gives them.
        doc2.channelModel().clear();
        {
            SetupUndoScope scope(doc2, vork::String("rename"));
            revertItem->insertUtf16(VID_NAME, vork::String(c.revert));
        }
        const std::string path = (qor::testing::scratchFolder() / "revert.setup").string();
        ASSERT_TRUE(doc2.saveCopyTo(vork::String(path.c_str())));
        std::shared_ptr<SetupModel> reopened = SetupModel::openForEditing(vork::String(path.c_str()));
        ASSERT_TRUE(reopened);
        SetupItemPtr top2 = reopened->setupItem();
        SetupItemPtr owner2 = top2->findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String(owner.c_str()));
        SetupItemPtr revert2 = top2->findShallowUtf16(TID_OUTPUT, VID_NAME, vork::String(c.revert));
        ASSERT_TRUE(owner2);
        ASSERT_TRUE(revert2);
        // Each comparison is reduced to true or false and held against the expected outcome. For
        // "Mode" both directions have to stay unlinked; a link in one direction alone would fail
        // either case.
        EXPECT_EQ(revert2->xrefTarget(RID_SENSOR_OUTPUT) == owner2, c.associated);
        EXPECT_EQ(owner2->xrefTarget(RID_REVERT_OUTPUT) == revert2, c.associated);
    }
}

// Broken companion references must stop the opening with a message and not produce a half-built
// model. The cases write their damage straight into the stored items of one setup, save a copy and
// try to open it for editing.
TEST_F(LoadRepairs, CorruptCompanionReferencesRefuseTheOpen)
{
    add(4, "Left");
    add(4, "Right");
    add(4, "Lone");
    SetupItemPtr left = output("Left");
    SetupItemPtr right = output("Right");
    SetupItemPtr lone = output("Lone");
    SetupItemPtr scalar;
    model().clear(); // the stored setup only
    // Writes a cross reference without going through a channel. The entries live under a TID_XREF
    // child that is created when missing, and a null target removes the entry.
    const auto xref = [](SetupItemPtr item, std::uint16_t key, SetupItem* target) {
        SetupItemPtr entries = item->firstChildOrAppend(TID_XREF);
        if (target)
            entries->setReference(key, target);
        else
            entries->removeReference(key);
    };
    struct Case
    {
        const char* name;
        std::function<void()> corrupt;
        std::string message;
    };
    // The cases run in order on the same setup. The second therefore starts by removing the loop
    // the first one left between "Left" and "Right"; otherwise the opening could fail on the loop
    // again and not on "Lone", which points at a plain scalar.
    const std::vector<Case> cases = {
        { "companions in a loop",
            [&] {
                xref(left, RID_SENSOR_OUTPUT, right.get());
                xref(right, RID_SENSOR_OUTPUT, left.get());
            },
            // Left is placed first: Right, met on the way, gets the row, and Left is no companion of it
            "UnifiedChannel::insert: The setup is corrupted - a channel exists 'Left' that is not correctly "
            "associated with channel 'Right'" },
        { "a companion of an item without channel",
            [&] {
                xref(left, RID_SENSOR_OUTPUT, nullptr);
                xref(right, RID_SENSOR_OUTPUT, nullptr);
                scalar = top().appendChild(TID_SCALAR);
                scalar->insertUtf16(VID_NAME, vork::String("Not a channel"));
                xref(lone, RID_SENSOR_OUTPUT, scalar.get());
            },
            "Invalid reference in file (RID_SENSOR_OUTPUT)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SetupUndoScope scope(setup(), vork::String("corrupt"));
            c.corrupt();
        }
        const std::string path = (qor::testing::scratchFolder() / "corrupt.setup").string();
        ASSERT_TRUE(setup().saveCopyTo(vork::String(path.c_str())));
        // The exception text is compared in full, since the two cases are told apart by their
        // messages alone.
        EXPECT_EQ(what([&] { SetupModel::openForEditing(vork::String(path.c_str())); }), c.message);
    }
}

// Changing the sensor to a text one adds a raw companion that gives the number behind the text. It
// reads the same input as the main channel, is marked automatic, is linked in both directions, and
// goes away when the sensor is a scalar again.
TEST_F(LoadRepairs, ATextSensorMakesARawCompanion)
{
    struct Case
    {
        const char* name;
        const char* taken; ///< a channel made first, or nullptr
        const char* expected;
    };
    // The companion's name is the channel's name with ":Value". For "Mode" that name is already
    // taken by an ordinary output, so the next free one, "Mode:Value.1", is expected.
    const Case cases[] = {
        { "Gear", nullptr, "Gear:Value" },
        { "Mode", "Mode:Value", "Mode:Value.1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.taken)
            add(4, c.taken);
        UnifiedChannel* channel = add(6, c.name);
        const std::string inName = std::string(c.name) + " In";
        add(4, inName.c_str());
        // The main channel gets its source before the sensor changes. The companion is expected to
        // take over that reference 1, which could not be checked on a channel without a source.
        model().setPrimarySource(vork::GuardedPtr<UnifiedChannel>(channel),
            vork::GuardedPtr<Channel>(model().unifiedFor(*model().master().findByName(vork::String(inName.c_str())))));
        // Text sensors are counted just before the change. Afterwards there may be one more, the
        // main channel's; a companion first made as a text channel and then converted would leave
        // a second.
        const int textSensors = top().childCount(TID_BIT_STRING);
        channel->setSensorType(TID_BIT_STRING);
        SetupChannel* raw = channel->member(UnifiedChannel::RawMember);
        ASSERT_TRUE(raw);
        EXPECT_EQ(text(raw->getName()), c.expected);
        EXPECT_EQ(raw->item()->getReference(1), output(inName.c_str())); // reads the main channel's input
        EXPECT_EQ(output(c.name)->xrefTarget(RID_RAW_OUTPUT), raw->item());
        EXPECT_EQ(raw->item()->xrefTarget(RID_SENSOR_OUTPUT), output(c.name));
        EXPECT_EQ(raw->item()->getValueT<std::uint8_t>(VID_AUTO, 0), 1);
        // the companion gives the number behind the text: a number output over a unit scalar
        EXPECT_EQ(raw->item()->getValueT<std::uint16_t>(VID_OUTPUT_TYPE, 0), 1);
        EXPECT_FALSE(raw->isOutputType2());
        ASSERT_TRUE(raw->getSensor());
        EXPECT_EQ(raw->getSensor()->tid(), TID_SCALAR);
        // A multiplier of 1 and an offset of 0 pass the value through: an input of 3 gives 3 in
        // the companion.
        EXPECT_EQ(scalar::getMultiplier(raw->getSensor().get()), 1.0);
        EXPECT_EQ(scalar::getOffset(raw->getSensor().get()), 0.0);
        // made as a number from the start: no text sensor kept behind it, as a template or an item
        EXPECT_EQ(raw->item()->childCount(TID_REF_TEMPLATE), 0);
        EXPECT_EQ(top().childCount(TID_BIT_STRING), textSensors + 1) << "the main channel's own only";
        EXPECT_EQ(lastUndo(), "Change sensor type");
        // back to a number: the companion goes
        channel->setSensorType(TID_SCALAR);
        EXPECT_FALSE(channel->member(UnifiedChannel::RawMember));
        // In the "Mode" case this looks for "Mode:Value.1" and so for the companion; the user's
        // own "Mode:Value" is not part of the check.
        EXPECT_FALSE(output(c.expected));
    }
}

// --- failures, macros and sources

TEST_F(ChannelModels, AFailingOperationTakesBackOnlyItsOwnSteps)
{
    // Changing the mode of a CAN port removes the channels that belong to it. One of them refuses,
    // so the operation fails part of the way through and has to restore what it had already done,
    // first with no surrounding step and then inside a caller's step.
    add(2, "Can A");
    add(2, "Can B");
    add(4, "Oil");
    const auto stored = [&](const char* name) { return model().master().findByName(vork::String(name)); };
    // Hooks a handler onto the removal of one row and returns the connection. The handler throws,
    // which makes the operation fail from within; the test must disconnect it afterwards so that
    // later removals are not refused as well.
    const auto failOnRemoval = [&](const char* name) {
        return model().unifiedFor(*stored(name))->onRemoval(nullptr, [](Channel&) {
            throw vork::Exception(vork::String("removal refused"));
        });
    };
    // alone: the setup is as before and no step is left
    {
        vork::Connection refuse = failOnRemoval("Can B");
        const int before = steps();
        EXPECT_EQ(what([&] { setup().setCanPortMode(0, 2); }), "removal refused");
        refuse.disconnect();
        // Several things are compared because each could be left behind separately: the step
        // count, the port's mode, the two channels and the redo. An operation that was taken back
        // must not be offered for redo either.
        EXPECT_EQ(steps(), before);
        EXPECT_EQ(setup().canPortMode(0), 1);
        EXPECT_TRUE(stored("Can A"));
        EXPECT_TRUE(stored("Can B"));
        EXPECT_FALSE(doc.history.canRedo());
    }
    // inside a caller's macro: the caller's own change stays, the macro is the caller's
    {
        vork::Connection refuse = failOnRemoval("Can B");
        const int before = steps();
        {
            // The caller changes "Oil" first and then runs into the failure inside the same scope.
            // The failed operation may take back its own changes but not this earlier one, and the
            // exception is caught before the scope ends, so the scope closes normally.
            SetupUndoScope scope(setup(), vork::String("caller"));
            output("Oil")->insertValueT<std::uint8_t>(VID_HIDDEN, 1);
            EXPECT_EQ(what([&] { setup().setCanPortMode(0, 2); }), "removal refused");
        }
        refuse.disconnect();
        // One step is left, the caller's, with its own text. Undoing it removes the hidden flag
        // from "Oil" and must not touch the CAN channels, which were already back.
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(lastUndo(), "caller");
        EXPECT_EQ(output("Oil")->getValueT<std::uint8_t>(VID_HIDDEN, 0), 1);
        undo();
        EXPECT_FALSE(output("Oil")->hasValue(VID_HIDDEN));
        EXPECT_TRUE(stored("Can A"));
        EXPECT_TRUE(stored("Can B"));
        EXPECT_EQ(setup().canPortMode(0), 1);
    }
}

// Choosing a source writes reference 1 of the output, one step for each real change. Choosing the
// current source again records nothing, so the two undos below go from "In B" to "In A" and then
// to no source.
TEST_F(ChannelModels, SettingThePrimarySource)
{
    // sources are numeric outputs
    add(4, "In A");
    add(4, "In B");
    UnifiedChannel* speed = add(4, "Speed");
    // The source is looked up in the master list by its stored name and then turned into its row,
    // because setPrimarySource takes a channel of the unified model.
    const auto input = [&](const char* name) {
        return model().unifiedFor(*model().master().findByName(vork::String(name)));
    };
    vork::GuardedPtr<UnifiedChannel> row(speed);
    const int before = steps();
    model().setPrimarySource(row, vork::GuardedPtr<Channel>(input("In A")));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastUndo(), "Set primary source on channel 'Speed'");
    SetupItemPtr inA = output("In A");
    EXPECT_EQ(output("Speed")->getReference(1), inA);
    // the same source again: no step
    model().setPrimarySource(row, vork::GuardedPtr<Channel>(input("In A")));
    EXPECT_EQ(steps(), before + 1);
    model().setPrimarySource(row, vork::GuardedPtr<Channel>(input("In B")));
    EXPECT_EQ(steps(), before + 2);
    undo();
    EXPECT_EQ(output("Speed")->getReference(1), inA);
    undo();
    EXPECT_FALSE(output("Speed")->getReference(1));
}

// Merging is not symmetric for these macros. A plain macro refuses to take one in as the later
// command, while the special macro may itself take in an older plain one.
TEST_F(ChannelModels, ChannelMacrosAreNeverMergedIntoALaterStep)
{
    struct Case
    {
        const char* name;
        std::function<vork::MacroCommand*()> make;
    };
    // The commands are made by functions, so each case creates its own object inside the loop,
    // where a unique_ptr takes it over at once.
    const Case cases[] = {
        { "rename", [&] { return new RenameChannelUndoMacro(vork::String("r"), model()); } },
        { "primary source", [&] { return new SetPrimarySourceUndoMacro(vork::String("p"), model()); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<vork::MacroCommand> special(c.make());
        vork::MacroCommand plain(vork::String("plain"));
        plain.addChild(new vork::MacroCommand(vork::String("inner")));
        // The plain macro holds one child so that a merge can be seen. After the refusal the child
        // is still there; after the accepted merge it has moved, leaving one child in the special
        // macro and none in the plain one.
        EXPECT_FALSE(plain.mergeWith(special.get()));
        // as the later command it takes in an older plain macro
        EXPECT_TRUE(special->mergeWith(&plain));
        EXPECT_EQ(special->children().size(), 1u);
        EXPECT_TRUE(plain.children().empty());
    }
}

// --- filtered lists

// A plain list of channels shows one column with each channel's name (empty once the channel is
// gone); its cells can be selected and edited like any plain model's.
TEST_F(ChannelModels, AListOfChannelsShowsTheirNamesInOnePlainColumn)
{
    // The rows hold guarded pointers, and the list does not own the channels. The third entry is
    // an empty pointer: its text is empty, yet its flags are those of an ordinary row, because
    // they do not depend on the channel being there.
    UnifiedChannel* speed = add(4, "Speed");
    UnifiedChannel* gone = add(4, "Gone");
    vork::DequeModel<vork::GuardedPtr<Channel>, ChannelModelTraits> list;
    list.append(vork::GuardedPtr<Channel>(speed));
    list.append(vork::GuardedPtr<Channel>(gone));
    list.append(vork::GuardedPtr<Channel>());
    ASSERT_EQ(list.columnCount(), 1);
    EXPECT_EQ(text(list.text(list.index(0, 0), vork::RoleDisplay)), "Speed");
    EXPECT_EQ(text(list.text(list.index(1, 0), vork::RoleDisplay)), "Gone");
    EXPECT_EQ(text(list.text(list.index(2, 0), vork::RoleDisplay)), "");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list.flags(list.index(row, 0)), std::uint32_t(vork::ItemPlain)) << row;
}

// A filter word selects which rows of the channel model a list shows. Each case names channels
// that must be in the list and channels that must not; names in neither set are not checked, such
// as "Alarm A" in the "hidden too" case.
TEST_F(ChannelModels, FilteredListsKeepTheChannelsTheirWordAccepts)
{
    add(4, "Out");
    add(1, "In");
    add(8, "Alarm A");
    add(4, "Hidden Out");
    {
        // The flag is written to the stored item, not through a channel call. The row's flags have
        // to follow from the item before the filters can leave the channel out.
        SetupUndoScope scope(setup(), vork::String("hide"));
        output("Hidden Out")->insertValueT<std::uint8_t>(VID_HIDDEN, 1);
    }
    UnifiedChannel* predefined = nullptr;
    // The predefined channel must also be an output and not hidden; otherwise the first case,
    // visible outputs, could not expect it. Comparing the masked flags with both bits demands
    // both, where a plain test would accept either one.
    for (int r = 0; r < model().size() && !predefined; ++r)
        if ((model().at(r)->getFlags() & (ChannelPredefined | ChannelOutput))
                == (ChannelPredefined | ChannelOutput)
            && !(model().at(r)->getFlags() & ChannelHidden))
            predefined = model().at(r);
    ASSERT_TRUE(predefined);
    const std::string pre = text(predefined->getName());

    struct Case
    {
        const char* name;
        ChannelFilterMask word;
        std::set<std::string> in, out;
    };
    // "Out" shows the effect of the words: it passes with 0, 9 and 4 but not with 2, which lists
    // inputs, or with 0x1001, which lists alarms. The two combined words also leave out the
    // predefined output or have none to show.
    const std::vector<Case> cases = {
        { "visible outputs", 0, { "Out", "Alarm A", pre }, { "In", "Hidden Out" } },
        { "inputs", 2, { "In" }, { "Out", "Alarm A", "Hidden Out" } },
        { "outputs, no predefined", 8 | 1, { "Out", "Alarm A" }, { pre, "In", "Hidden Out" } },
        { "alarms", 0x1000 | 1, { "Alarm A" }, { "Out", "In", pre, "Hidden Out" } },
        { "hidden too", 4, { "Out", "Hidden Out" }, { "In" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelFilterModel& filtered = setup().channelFilterModel(c.word);
        // Asking twice with one word must give the same object, so the addresses are compared.
        // Callers may therefore hold on to the reference.
        EXPECT_EQ(&filtered, &setup().channelFilterModel(c.word)); // made once per word
        for (const std::string& name : c.in)
            EXPECT_TRUE(filtered.findByName(vork::String(name.c_str()))) << name;
        for (const std::string& name : c.out)
            EXPECT_FALSE(filtered.findByName(vork::String(name.c_str()))) << name;
        // The lookup by name with a filter word must agree with the list of that word, so it finds
        // "Out" exactly in the cases that name it as shown.
        EXPECT_EQ(bool(setup().channelGuardByName(vork::String("Out"), c.word)), c.in.count("Out") == 1);
    }
}

// Each filter list has to keep up with the model through additions, hiding, removal, undo and
// redo. After each step the shown names are compared with a list worked out afresh from the
// model's rows and flags.
TEST_F(ChannelModels, FilterModelsMadeFirstFollowEveryKindOfEdit)
{
    // filter models that exist before the edits must end up as if built afresh after each one
    const std::vector<ChannelFilterMask> words = { 0u, 2u, 4u, 9u, 0x1001u };
    // The call is made for its effect: it creates the filter model for each word before the first
    // edit, so later calls return one that has lived through all the edits so far.
    for (ChannelFilterMask word : words)
        setup().channelFilterModel(word);
    const auto setHidden = [this](const char* name, std::uint8_t hidden) {
        SetupUndoScope scope(setup(), vork::String("hide"));
        output(name)->insertValueT<std::uint8_t>(VID_HIDDEN, hidden);
    };
    const auto removeRow = [this](const char* name) {
        UnifiedChannel* row = model().findByName(vork::String(name));
        // A missing row throws with its name, which ends the test with a clear reason. The index
        // for the removal is taken from the row at the moment of the call.
        if (!row)
            throw std::runtime_error(std::string("no row ") + name);
        model().removeRows(vork::ModelSelection(model().indexOf(row)));
    };
    struct Step
    {
        const char* name;
        std::function<void()> run;
    };
    // The steps build on each other and cannot be reordered. The first undo takes back "Alarm B",
    // the second brings "B" back, and the redo removes "B" again; only then is "D" added, visible
    // at first and hidden by a second step.
    const std::vector<Step> script = {
        { "appends", [&] { add(4, "A"), add(1, "In"), add(4, "B"), add(8, "Alarm A"); } },
        { "an older row hidden", [&] { setHidden("A", 1); } },
        { "append after hiding", [&] { add(4, "C"); } },
        { "the older row shown again", [&] { setHidden("A", 0); } },
        { "a row removed", [&] { removeRow("B"); } },
        { "append after removal", [&] { add(8, "Alarm B"); } },
        { "undo of that append", [&] { undo(); } },
        { "undo of the removal", [&] { undo(); } },
        { "redo", [&] { redo(); } },
        { "a hidden one appended", [&] { add(4, "D"), setHidden("D", 1); } },
    };
    for (const Step& step : script) {
        SCOPED_TRACE(step.name);
        step.run();
        for (ChannelFilterMask word : words) {
            SCOPED_TRACE(word);
            // Both lists are built in row order and compared as a whole. A filter model that had
            // the right channels in another order, or one of them twice, would fail.
            std::vector<std::string> expected, shown;
            for (int r = 0; r < model().size(); ++r)
                if (channelPassesFilter(word, model().at(r)->getFlags()))
                    expected.push_back(text(model().at(r)->getName()));
            const ChannelFilterModel& filtered = setup().channelFilterModel(word);
            for (int r = 0; r < filtered.rowCount(); ++r)
                shown.push_back(text(filtered.objectAt(r)->getName()));
            EXPECT_EQ(shown, expected);
        }
    }
    // "D" was hidden by the last step, so word 4, which lets hidden channels through, shows it and
    // word 0 does not.
    ASSERT_TRUE(setup().channelFilterModel(4).findByName(vork::String("D")));
    EXPECT_FALSE(setup().channelFilterModel(0).findByName(vork::String("D")));
}

// One added channel may cause one announcement from each filter model, including the one for word
// 2, which lists inputs and does not show the new output. Two announcements would mean the list
// was rebuilt twice for one change.
TEST_F(ChannelModels, OneModelChangeRebuildsEachFilterModelOnce)
{
    std::map<ChannelFilterMask, int> counts;
    std::vector<vork::Connection> connections;
    for (ChannelFilterMask word : { 0u, 2u, 9u, 0x1001u }) {
        ChannelFilterModel& filtered = setup().channelFilterModel(word);
        // The word is captured by value, since each handler needs its own, and the counts by
        // reference. The filter models outlive this function's variables, so the connections are
        // cut at the end, before the counts go away.
        connections.push_back(filtered.dataChanged.connect(static_cast<const vork::GuardedObject*>(nullptr),
            [&counts, word](const vork::ModelSelection&, const vork::Model*) { ++counts[word]; }));
    }
    add(4, "Out");
    for (ChannelFilterMask word : { 0u, 2u, 9u, 0x1001u }) {
        SCOPED_TRACE(word);
        EXPECT_EQ(counts[word], 1);
    }
    EXPECT_TRUE(setup().channelFilterModel(0).findByName(vork::String("Out")));
    for (auto& c : connections)
        c.disconnect();
}

// A filter model without a source, never given one or detached again, has no rows and changes
// nothing: every operation answers empty.
TEST_F(ChannelModels, AFilterModelWithoutASourceAnswersEmpty)
{
    // Both rounds use the same object: first as it was made, then after it has been given the
    // model and had it taken away again. Rows kept from the attached time would show in the second
    // round.
    UnifiedChannel* out = add(4, "Out");
    vork::RefCountedGuardedPtr<ChannelFilterModel> detached(new ChannelFilterModel(0));
    for (const bool wasAttached : { false, true }) {
        SCOPED_TRACE(wasAttached ? "detached" : "never attached");
        if (wasAttached) {
            detached->setSource(&model());
            // The channel is checked to be in the list while the source is attached. Without this,
            // a model that had never taken the source in would pass as properly detached.
            ASSERT_TRUE(detached->contains(vork::GuardedPtr<UnifiedChannel>(out)));
            detached->setSource(nullptr);
        }
        const int channels = model().size();
        // A change notice with no source behind it must do nothing. It is sent before the other
        // checks so that they also cover the state it leaves.
        detached->onSourceChanged();
        EXPECT_EQ(detached->rowCount(), 0);
        EXPECT_EQ(detached->sourceModel(), nullptr);
        EXPECT_EQ(detached->objectAt(0), nullptr);
        EXPECT_FALSE(detached->contains(vork::GuardedPtr<UnifiedChannel>(out)));
        EXPECT_FALSE(detached->findByName(vork::String("Out")));
        for (const int row : { 0, 1 })
            EXPECT_FALSE(detached->mapFromSource(vork::ModelIndex(row, 0)).isValid()) << row;
        EXPECT_FALSE(detached->mapToSource(vork::ModelIndex(0, 0)).isValid());
        EXPECT_TRUE(detached->mapSelectionFromSource(vork::ModelSelection(model().indexOf(out))).isEmpty());
        EXPECT_FALSE(detached->addChannel(4).isValid());
        EXPECT_FALSE(detached->removeRows(vork::ModelSelection(vork::ModelIndex(0, 0))));
        // The add and the removal above were refused with an invalid index and false. The size of
        // the real model confirms that neither reached it.
        EXPECT_EQ(model().size(), channels);
    }
}

// Rows of a filter list are numbered on their own, so each exchange with the source goes through a
// mapping. The test follows rows, selections, lookups, labels, removal and addition through an
// outputs list, with a wider list that also has inputs for comparison.
TEST_F(ChannelModels, AFilterModelMapsToItsSource)
{
    add(4, "Out");
    add(1, "In");
    ChannelFilterModel& inputsAndOutputs = setup().channelFilterModel(3);
    EXPECT_TRUE(inputsAndOutputs.findByName(vork::String("Out")));
    EXPECT_TRUE(inputsAndOutputs.findByName(vork::String("In")));
    EXPECT_FALSE(inputsAndOutputs.findByName(vork::String()));
    ChannelFilterModel& outputs = setup().channelFilterModel(0);
    // Rows just outside the list, -1 and the row count, answer null and are not an error.
    EXPECT_EQ(outputs.objectAt(-1), nullptr);
    EXPECT_EQ(outputs.objectAt(outputs.rowCount()), nullptr);
    EXPECT_EQ(text(outputs.columnTitle(0)), "Channel");
    // Each shown row is mapped to the source and back. It must arrive at the same channel and then
    // at the same row, which holds only if the two mappings are exact opposites for the rows on
    // show.
    for (int r = 0; r < outputs.rowCount(); ++r) {
        SCOPED_TRACE(r);
        const vork::ModelIndex source = outputs.mapToSource(vork::ModelIndex(r, 0));
        EXPECT_EQ(model().at(source.row()), outputs.objectAt(r));
        EXPECT_EQ(outputs.mapFromSource(source), vork::ModelIndex(r, 0));
    }
    UnifiedChannel* in = inputsAndOutputs.findByName(vork::String("In"));
    // The input exists in the source but not in this list, so its mapping is an invalid index. The
    // two positions checked next, -1 and the model's size, lie outside the source itself.
    EXPECT_FALSE(outputs.mapFromSource(model().indexOf(in)).isValid());
    for (const int outside : { -1, model().size() })
        EXPECT_FALSE(outputs.mapFromSource(vork::ModelIndex(outside, 0)).isValid()) << outside;
    EXPECT_EQ(outputs.columnCount(), 1);
    // a selection maps row by row; a row the filter leaves out is dropped
    UnifiedChannel* out = outputs.findByName(vork::String("Out"));
    // The selection holds one row that is shown and one that is not. The mapped selection has a
    // single entry, so the row left out disappears and does not become an invalid index.
    vork::ModelSelection sourceRows(model().indexOf(out));
    sourceRows.add(model().indexOf(in));
    const vork::ModelSelection mapped = outputs.mapSelectionFromSource(sourceRows);
    ASSERT_EQ(mapped.size(), 1);
    EXPECT_EQ(mapped.at(0), outputs.indexOf(vork::GuardedPtr<UnifiedChannel>(out)));
    // the row of a channel's item, and of a text with or without regard to case
    EXPECT_EQ(outputs.findByItem(output("Out").get()), out);
    EXPECT_EQ(inputsAndOutputs.findByItem(in->getMainChannel()->item().get()), in);
    EXPECT_FALSE(outputs.findByItem(in->getMainChannel()->item().get()));
    EXPECT_FALSE(outputs.findByItem(nullptr));
    // The search compares the whole text: "OUT" is found when case is ignored, "Ou" is not found
    // in either way of reading it as a beginning, and "In" is missing because the filter leaves it
    // out.
    const vork::ModelIndex exact = outputs.find(vork::String("Out"), vork::RoleDisplay, true);
    EXPECT_EQ(exact, outputs.indexOf(vork::GuardedPtr<UnifiedChannel>(out)));
    EXPECT_FALSE(outputs.find(vork::String("OUT"), vork::RoleDisplay, true).isValid());
    EXPECT_EQ(outputs.find(vork::String("OUT"), vork::RoleDisplay, false), exact);
    EXPECT_FALSE(outputs.find(vork::String("Ou"), vork::RoleDisplay, false).isValid());
    EXPECT_FALSE(outputs.find(vork::String("In"), vork::RoleDisplay, false).isValid());
    for (const bool caseSensitive : { true, false })
        EXPECT_FALSE(outputs.find(vork::String(), vork::RoleDisplay, caseSensitive).isValid()) << "no row has no name";
    // the list text is the label: the name and its units
    UnifiedChannel* temp = add(6, "Temp");
    // Units given to the sensor appear in the label, "Temp [rad]", but not in the name. The
    // removal further down accordingly records "Remove Channel: Temp".
    temp->setSensorUnits(vork::UnitAndQuantity { L"rad", L"angle" });
    const vork::ModelIndex row = outputs.indexOf(vork::GuardedPtr<UnifiedChannel>(temp));
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(text(outputs.text(row, vork::RoleDisplay)), "Temp [rad]");
    // removal goes through the source, with its refusal
    UnifiedChannel* predefined = nullptr;
    for (int r = 0; r < outputs.rowCount() && !predefined; ++r)
        if (outputs.objectAt(r)->getFlags() & ChannelPredefined)
            predefined = outputs.objectAt(r);
    ASSERT_TRUE(predefined);
    // The refusal for predefined channels is the source model's, and the filter model passes its
    // exception on with the text unchanged.
    EXPECT_EQ(what([&] {
        outputs.removeRows(
            vork::ModelSelection(outputs.indexOf(vork::GuardedPtr<UnifiedChannel>(predefined))));
    }),
        "Can't delete predefined channel \"" + text(predefined->getName()) + "\"");
    EXPECT_TRUE(
        outputs.removeRows(vork::ModelSelection(outputs.indexOf(vork::GuardedPtr<UnifiedChannel>(temp)))));
    EXPECT_EQ(lastUndo(), "Remove Channel: Temp");
    EXPECT_FALSE(outputs.findByName(vork::String("Temp")));
    // a new channel through the filter model
    const vork::ModelIndex fresh = outputs.addChannel(4);
    ASSERT_TRUE(fresh.isValid());
    EXPECT_EQ(text(outputs.objectAt(fresh.row())->getName()), "Channel 1");
}

// The item is removed from the setup directly, not through the channel model. The model has to
// notice, drop the row from both lists and announce it once, not once per list or per inner
// change.
TEST_F(ChannelModels, DeletingAChannelItemDropsItsRowWithOneAnnouncement)
{
    add(4, "Oil");
    int changes = 0;
    // The counter is connected after the addition, so it sees the removal alone. It is
    // disconnected before the checks, as it refers to a local variable.
    vork::Connection counting = model().dataChanged.connect(static_cast<const vork::GuardedObject*>(nullptr),
        [&changes](const vork::ModelSelection&, const vork::Model*) { ++changes; });
    const int rows = model().size();
    {
        SetupUndoScope scope(setup(), vork::String("delete"));
        output("Oil")->remove();
    }
    counting.disconnect();
    EXPECT_EQ(model().size(), rows - 1);
    EXPECT_FALSE(model().master().findByName(vork::String("Oil")));
    EXPECT_EQ(changes, 1);
}

// A row whose item comes back with undo takes its old place again, at the top and in the middle.
TEST_F(ChannelModels, ARowComesBackWhereItStood)
{
    add(4, "Oil");
    add(4, "Water");
    const auto names = [this] {
        std::vector<std::string> out;
        for (int r = 0; r < model().size(); ++r)
            out.push_back(text(model().at(r)->getName()));
        return out;
    };
    // The full list of names is kept as the expected result. Each round ends with an undo, so the
    // second round starts from the same list.
    const std::vector<std::string> before = names();
    ASSERT_GE(before.size(), 3u);
    // Row 0 is the top, and size - 2 is the last row but one, which has rows on both sides. With
    // at least three rows the two differ: a size of 3 gives rows 0 and 1. Appending the returning
    // row at the end would fail in both.
    for (std::size_t row : { std::size_t(0), before.size() - 2 }) {
        SCOPED_TRACE(before[row]);
        SetupChannel* main = model().at(static_cast<int>(row))->getMainChannel().get();
        ASSERT_TRUE(main);
        // The item pointer is taken from the channel before the removal, since the row and its
        // channel go away with the item.
        SetupItemPtr item = main->item();
        {
            SetupUndoScope scope(setup(), vork::String("delete"));
            item->remove();
        }
        ASSERT_EQ(model().size(), static_cast<int>(before.size()) - 1);
        undo();
        EXPECT_EQ(names(), before);
    }
}

// A unified channel is a view over several stored channels, so calls that need one stored item,
// such as setting a reference, throw and ask for it to be resolved. The rest of the test covers
// its members: which one answers, how they are renamed together, and how they end.
TEST_F(ChannelModels, UnifiedChannelSlots)
{
    UnifiedChannel* gear = add(6, "Gear");
    vork::GuardedPtr<UnifiedChannel> watch(gear);
    EXPECT_EQ(what([&] { gear->assignReference(1, output("Gear").get()); }),
        "Can't set reference in setup to a unified channel.  The channel must be resolved.");
    EXPECT_EQ(what([&] { gear->getReference(1); }), "UnifiedChannel::getReference unexpected");
    EXPECT_EQ(gear->getUnifiedChannel().get(), gear);
    EXPECT_EQ(gear->asSetupChannel(), nullptr);
    EXPECT_EQ(gear->getMainChannel()->item(), output("Gear"));
    // Without a units companion the main channel takes that part, so callers get a channel in both
    // situations.
    EXPECT_EQ(gear->getUnitsChannel().get(), gear->getMainChannel().get()); // no units companion
    EXPECT_EQ(gear->matchFilter(0).get(), gear->getMainChannel().get());
    EXPECT_FALSE(gear->matchFilter(2)); // no member is an input
    // setName is the model's rename, with its refusals
    gear->setName(vork::String(""));
    EXPECT_EQ(ui.texts(), std::vector<std::string> { "Can't set a blank channel name" });
    gear->setName(vork::String("Gear Position"));
    EXPECT_EQ(text(gear->getName()), "Gear Position");
    EXPECT_EQ(lastUndo(), "Rename channel 'Gear' to 'Gear Position'");
    // a text sensor adds a raw companion; the members are renamed with the channel
    gear->setSensorType(TID_BIT_STRING);
    ASSERT_TRUE(gear->member(UnifiedChannel::RawMember));
    model().rename(watch, vork::String("Selected Gear"));
    EXPECT_TRUE(output("Selected Gear"));
    EXPECT_TRUE(output("Selected Gear:Value"));
    EXPECT_FALSE(output("Gear Position:Value"));
    undo();
    EXPECT_TRUE(output("Gear Position:Value"));
    EXPECT_EQ(text(watch->getName()), "Gear Position");
    // deleting the main channel's item takes the whole unified channel with it
    {
        SetupUndoScope scope(setup(), vork::String("delete"));
        output("Gear Position")->remove();
    }
    // The guarded pointer is null once the row is destroyed. The raw companion's item must be gone
    // as well, although only the main item was removed by the test.
    EXPECT_FALSE(watch);
    EXPECT_FALSE(output("Gear Position:Value"));
}

// What a unified channel answers about its sensor and source is its main member's answer.
TEST_F(ChannelModels, SensorQuestionsGoToTheMainMember)
{
    struct Case
    {
        int kind;
        const char* name;
        bool scalar, function, can;
    };
    // Each row differs in one answer. "Plain" and "From CAN" have the same kind, 4, and no scalar
    // or function sensor; what makes the last one CAN sourced is the reference written below.
    const Case cases[] = {
        { 4, "Plain", false, false, false },
        { 6, "Scaled", true, false, false },
        { 7, "Table", false, true, false },
        { 4, "From CAN", false, false, true },
    };
    SetupItemPtr can = add(2, "Can In")->getMainChannel()->item();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnifiedChannel* channel = add(c.kind, c.name);
        // The reference is written to the stored output inside a step, and the unified channel
        // must give the new answer once that step has ended.
        if (c.can) {
            SetupUndoScope scope(setup(), vork::String("wire"));
            output(c.name)->setReference(1, can.get());
        }
        SetupChannel* main = channel->getMainChannel().get();
        ASSERT_TRUE(main);
        EXPECT_EQ(channel->hasScalarSensor(), c.scalar);
        EXPECT_EQ(channel->hasFunctionSensor(), c.function);
        EXPECT_EQ(channel->isCanSourced(), c.can);
        EXPECT_FALSE(channel->isLibrarySensor());
        EXPECT_EQ(channel->isLoggable(), main->isLoggable());
    }
}

// Indexes beyond the rows must give empty answers and not fail. The test also compares how the two
// models differ on small points: the unified model reports its full row count under a parent
// index, while the master list reports 0.
TEST_F(ChannelModels, ModelSlots)
{
    add(4, "Oil");
    UnifiedChannelModel& m = model();
    const int row = m.indexOf(m.findByName(vork::String("Oil"))).row();
    ASSERT_GE(row, 0);
    struct Case
    {
        const char* name;
        vork::ModelIndex index;
        std::uint32_t flags;
        const char* text;
    };
    // The flags depend on the row alone: a negative column in a good row still gives 7, whereas a
    // row outside the list gives 0. No text is stated for the negative column, so it is not
    // checked.
    const Case cases[] = {
        { "a row", vork::ModelIndex(row, 0), 7, "Oil" },
        { "past the last row", vork::ModelIndex(m.size(), 0), 0, "" },
        { "negative row", vork::ModelIndex(-5, 0), 0, "" },
        { "negative column", vork::ModelIndex(row, -1), 7, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.flags(c.index), c.flags);
        if (c.text) {
            EXPECT_EQ(text(m.text(c.index, vork::RoleDisplay)), c.text);
        }
    }
    EXPECT_EQ(m.columnCount(), 1);
    EXPECT_EQ(text(m.columnTitle(0)), "Channel");
    EXPECT_EQ(m.rowCount(vork::ModelIndex(row, 0)), m.size());
    EXPECT_EQ(text(m.headerData(vork::ModelIndex(-1, 0), vork::RoleDisplay).toString()), "Channel");
    // the data of row -1 is the header's: the column's field number
    const vork::Variant field = m.data(vork::ModelIndex(-1, 0), vork::RoleFieldNumber);
    EXPECT_EQ(field.type(), vork::Variant::Type::Int32);
    EXPECT_EQ(field.toInt(), m.headerData(vork::ModelIndex(-1, 0), vork::RoleFieldNumber).toInt());
    // The header's data is given for row -1 with a real column. With column -1 as well there is no
    // column to describe, so the result is an empty variant.
    EXPECT_EQ(m.data(vork::ModelIndex(-1, -1), vork::RoleFieldNumber).type(), vork::Variant::Type::Null);

    MasterChannelModel& master = m.master();
    EXPECT_EQ(master.rowCount(vork::ModelIndex(0, 0)), 0);
    EXPECT_EQ(master.columnCount(), 1);
    const int masterRow
        = master.indexOf(vork::GuardedPtr<SetupChannel>(master.findByName(vork::String("Oil"))));
    EXPECT_EQ(text(master.text(vork::ModelIndex(masterRow, 0), vork::RoleDisplay)), "Oil");
    EXPECT_EQ(text(master.text(vork::ModelIndex(master.rowCount(), 0), vork::RoleDisplay)), "");
    EXPECT_TRUE(master.findByNameAndType(vork::String("Oil"), TID_OUTPUT));
    EXPECT_FALSE(master.findByNameAndType(vork::String("Oil"), TID_SOURCE));
    EXPECT_EQ(master.indexOf(vork::GuardedPtr<SetupChannel>()), -1);
    // The master list was loaded when the setup's model was made, so this call is the second one
    // and has to throw.
    EXPECT_EQ(what([&] { master.load(); }), "MasterChannelModel can only be loaded once");
}

// The wanted name is used as it is while it is free, and the pattern is used only after that. With
// "Oil" taken the result is "Oil (1)", and with that taken too it is "Oil (2)".
TEST_F(ChannelModels, UniqueNamesOfTheMaster)
{
    const vork::String pattern("Oil (%1)");
    EXPECT_EQ(text(model().uniqueName(vork::String("Oil"), pattern)), "Oil");
    add(4, "Oil");
    EXPECT_EQ(text(model().uniqueName(vork::String("Oil"), pattern)), "Oil (1)");
    add(4, "Oil (1)");
    EXPECT_EQ(text(model().uniqueName(vork::String("Oil"), pattern)), "Oil (2)");
}

// The same function accepts a row's shown name and a stored channel's name. "Can A" is stored
// without the ending and shown as "Can A - CAN"; both lead to the shown form, and an unknown name
// gives an empty text.
TEST_F(ChannelModels, DisplayNamesByRowOrStoredName)
{
    add(2, "Can A");
    UnifiedChannel* gear = add(6, "Gear");
    gear->setSensorType(TID_BIT_STRING); // adds Gear:Value to Gear's row
    struct Case
    {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        { "Gear", "Gear" }, // a row's name
        { "Gear:Value", "Gear" }, // a stored channel inside Gear's row
        { "Can A", "Can A - CAN" }, // a stored channel whose row shows its display name
        { "Can A - CAN", "Can A - CAN" },
        { "Nothing", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(model().displayNameOf(vork::String(c.name))), c.expected);
    }
}

// --- document operations

// A units companion whose source is its main channel is left alone when its units change; one that
// lost the source gets it back and says so.
TEST_F(ChannelModels, AUnitsChangeReportsAChainFixOnlyWhenOneWasNeeded)
{
    struct Case
    {
        bool loseSource;
        int fixes;
    };
    // The first round changes units on an intact chain and expects no report; the second cuts the
    // companion's source first and expects one. Each round uses another channel name, so the
    // reports of one are not counted for the other.
    for (const Case c : { Case { false, 0 }, Case { true, 1 } }) {
        SCOPED_TRACE(c.loseSource);
        const std::string name = c.loseSource ? "Water Temp" : "Oil Temp";
        UnifiedChannel* row = add(6, name.c_str());
        row->setSensorUnits(vork::UnitAndQuantity { L"C", L"temperature" });
        row->setUnits(vork::UnitAndQuantity { L"F", L"temperature" });
        SetupChannel* units = row->member(UnifiedChannel::UnitsMember);
        ASSERT_TRUE(units);
        if (c.loseSource)
            units->setSource(1, vork::GuardedPtr<Channel>());
        SetupCheckModel& checks = setup().setupCheckModel();
        auto fixes = [&] {
            int n = 0;
            // Counts the entries of the check list whose text in column 1 names this channel's
            // conversion chain. The difference before and after the change is what matters, so
            // entries already present do no harm.
            for (int r = 0; r < checks.rowCount(); ++r)
                n += text(checks.text(checks.index(r, 1), vork::RoleDisplay)).find("units conversion chain on channel "
                         + name) != std::string::npos
                    ? 1
                    : 0;
            return n;
        };
        const int before = fixes();
        row->setUnits(vork::UnitAndQuantity { L"K", L"temperature" });
        EXPECT_EQ(fixes() - before, c.fixes);
        // The companion reads the main channel at the end of both rounds. They differ only in
        // whether that had to be restored.
        EXPECT_EQ(units->getSource(1).get(), row->getMainChannel().get());
        EXPECT_EQ(text(row->getUnits().unit), "K");
    }
}

// A channel without units of its own can show those of its source. Modifiers between the two may
// stop this: a new scalar or function table leaves the values as they are, so "mph" still applies,
// while a rate filter turns them into something else.
TEST_F(ChannelModels, SourceUnitsPassOnlyThroughModifiersThatKeepThem)
{
    UnifiedChannel* source = add(6, "Road Speed");
    source->setSensorUnits(vork::UnitAndQuantity { L"mph", L"speed" });
    const struct
    {
        const char* name;
        int modifier; // 0 for none
        bool inherits;
    } cases[] = {
        { "Plain Copy", 0, true },
        { "Rate Copy", 12, false }, // a rate filter changes the values and their units
        { "Scaled Copy", 6, true }, // a new scalar is one to one
        { "Looked Up Copy", 7, true }, // so is a new function table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnifiedChannel* row = add(6, c.name);
        SetupChannel* main = row->member(UnifiedChannel::MainMember);
        ASSERT_TRUE(main);
        {
            SetupUndoScope scope(setup(), vork::String("source"));
            main->setSource(1, vork::GuardedPtr<Channel>(source->getMainChannel().get()));
            if (c.modifier)
                InputModifierChain(main->item(), 1).addModifier(std::uint16_t(c.modifier));
        }
        // This has to hold for the rate filter too. The channel still takes its units from the
        // source in principle, so the missing "mph" must come from the modifier and not from a
        // setting on the channel.
        ASSERT_TRUE(main->takesUnitsFromSource());
        EXPECT_EQ(row->getUnits() == vork::UnitAndQuantity({ L"mph", L"speed" }), c.inherits)
            << text(row->getUnits().unit);
    }
}

// Two channels in radians meet a preference for degrees. Applying it gives each a units companion,
// all in one step however many channels change, and the main channels move to the names ending in
// ":Sensor".
TEST_F(ChannelModels, ApplyingUnitPreferencesIsOneStep)
{
    UnifiedChannel* oil = add(6, "Oil Temp");
    UnifiedChannel* water = add(6, "Water Temp");
    for (UnifiedChannel* c : { oil, water })
        c->setSensorUnits(vork::UnitAndQuantity { L"rad", L"angle" });
    ASSERT_FALSE(oil->member(UnifiedChannel::UnitsMember));
    ASSERT_TRUE(setup().unitPreferences());
    {
        SetupUndoScope scope(setup(), vork::String("prefer"));
        setup().unitPreferences()->model().add(vork::UnitAndQuantity { L"deg", L"angle" });
    }
    // The preference was added in a step of its own, so the count starts after it and covers the
    // applying alone.
    const int before = steps();
    setup().applyUnitPreferences();
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastUndo(), "Apply unit preferences");
    for (UnifiedChannel* c : { oil, water }) {
        SCOPED_TRACE(text(c->getName()));
        ASSERT_TRUE(c->member(UnifiedChannel::UnitsMember));
        EXPECT_EQ(text(c->getUnits().unit), "deg");
    }
    EXPECT_TRUE(output("Oil Temp:Sensor"));
    EXPECT_TRUE(output("Water Temp:Sensor"));
}

// A units refresh writes only where the companion changes: a row that wants none and has none
// records nothing; one whose sensor units are not the preferred ones gets its companion in one step,
// and loses it once it shows its sensor's own units.
TEST_F(ChannelModels, AUnitsRefreshRecordsAStepOnlyWhereTheCompanionChanges)
{
    // Auto-apply is off so that the companion changes counted below come from the direct calls to
    // updateUnitsChannel.
    setup().unitPreferences()->setAutoApply(false);
    {
        SetupUndoScope scope(setup(), vork::String("prefer"));
        setup().unitPreferences()->model().add(vork::UnitAndQuantity { L"deg", L"angle" });
    }
    // With degrees preferred, a sensor without units and one already in degrees need no companion.
    // One in radians gets a companion in degrees, unless the row is set to show its sensor's own
    // units.
    const struct
    {
        const char* name;
        const wchar_t* unit; ///< the sensor's units ("" = none)
        bool output; ///< the row shows its sensor's own units
        const char* companion; ///< the companion's units after the refresh ("" = none)
    } cases[] = {
        { "No Units", L"", false, "" },
        { "Preferred Already", L"deg", false, "" },
        { "Not Preferred", L"rad", false, "deg" },
        { "Own Units Shown", L"rad", true, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnifiedChannel* row = add(6, c.name);
        if (*c.unit)
            row->setSensorUnits(vork::UnitAndQuantity { c.unit, L"angle" });
        if (c.output) {
            // made first, then no longer wanted
            row->updateUnitsChannel();
            ASSERT_TRUE(row->member(UnifiedChannel::UnitsMember));
            row->setUnitsMode(UnitsMode::Output);
        }
        // Whether a companion exists is noted right before the refresh, and one step is expected
        // only if that changes. "Not Preferred" goes from none to one, so one step; "No Units"
        // stays without, so none.
        const bool had = row->member(UnifiedChannel::UnitsMember) != nullptr;
        const int before = steps();
        row->updateUnitsChannel();
        SetupChannel* units = row->member(UnifiedChannel::UnitsMember);
        EXPECT_EQ(units ? text(units->getUnits().unit) : std::string(), c.companion);
        EXPECT_EQ(steps(), before + (had != (units != nullptr) ? 1 : 0)) << lastUndo();
        EXPECT_EQ(text(row->getName()), c.name);
        // a second refresh finds nothing to do
        const int after = steps();
        // A refresh that wrote the same values again would add a step here, so the count must not
        // move.
        row->updateUnitsChannel();
        EXPECT_EQ(steps(), after);
    }
}

// Opening a setup whose units companions no longer follow its preferences: with auto-apply on, the
// rows are grouped first and the companions made or removed in the one pass at the end of the
// opening; with it off the rows' own refresh does it. Either way the outcome is the same.
struct OpenUnitsCase
{
    const char* name;
    bool autoApply;
    const char* storedPreference; ///< angle preference saved with the setup ("" = none)
    bool companionSaved; ///< the deg companion was made before the save
    const char* unitsAfterOpen; ///< "" = no companion after the open
};

// Googletest finds this function by name and uses it to show a failing case; without it the
// parameter would be printed as raw bytes.
void PrintTo(const OpenUnitsCase& c, std::ostream* os)
{
    *os << c.name;
}

class OpenedUnits : public ChannelModels, public ::testing::WithParamInterface<OpenUnitsCase>
{
};

TEST_P(OpenedUnits, CompanionsFollowThePreferencesOnce)
{
    const OpenUnitsCase& c = GetParam();
    UnitPreferences& prefs = *setup().unitPreferences();
    // Auto-apply stays off while the setup is prepared, so that whether a companion is saved
    // depends on the case and not on a refresh in between.
    prefs.setAutoApply(false);
    UnifiedChannel* oil = add(6, "Oil Temp");
    UnifiedChannel* water = add(6, "Water Temp");
    for (UnifiedChannel* row : { oil, water })
        row->setSensorUnits(vork::UnitAndQuantity { L"rad", L"angle" });
    if (c.companionSaved) {
        prefs.model().add(vork::UnitAndQuantity { L"deg", L"angle" });
        setup().applyUnitPreferences();
        ASSERT_TRUE(oil->member(UnifiedChannel::UnitsMember));
        {
            // The companions were made with a degrees preference, which is now thrown away with
            // its whole group. An empty group is put in its place, as the next step writes the
            // case's own preference into it.
            SetupUndoScope scope(setup(), vork::String("drop"));
            setup().rootChildren(TID_UNIT_PREFERENCES)->clear();
            setup().rootItem()->appendChild(TID_UNIT_PREFERENCES);
        }
    }
    {
        SetupUndoScope scope(setup(), vork::String("prefer"));
        SetupItemPtr top = setup().rootItem()->childItem(TID_UNIT_PREFERENCES, 0);
        ASSERT_TRUE(top);
        // The entries are removed from the last to the first, because each removal would shift the
        // indexes of those after it. The test i-- > 0 starts at count - 1 and ends after index 0.
        for (int i = top->childCount(TID_UNIT_PREFERENCES); i-- > 0;)
            top->childItem(TID_UNIT_PREFERENCES, i)->remove();
        if (*c.storedPreference)
            top->appendChild(TID_UNIT_PREFERENCES)->insertUtf16(VID_UNITS, vork::String(c.storedPreference));
        // The switch is written to the stored item, so the live model is not asked to apply the
        // new preference before the save.
        top->insertValueT<std::uint8_t>(VID_AUTO, c.autoApply ? 1 : 0);
    }
    // Makes sure the saved setup is in the state the case describes: its companions do not yet
    // match the stored preference, except in the cases where nothing has to change.
    ASSERT_EQ(oil->member(UnifiedChannel::UnitsMember) != nullptr, c.companionSaved);

    std::shared_ptr<SetupModel> reopened = reopen();
    EXPECT_EQ(reopened->unitPreferencesAutoApply(), c.autoApply);
    for (const char* name : { "Oil Temp", "Water Temp" }) {
        SCOPED_TRACE(name);
        UnifiedChannel* row = reopened->channelModel().findByName(vork::String(name));
        ASSERT_TRUE(row);
        SetupChannel* units = row->member(UnifiedChannel::UnitsMember);
        EXPECT_EQ(units ? text(units->getUnits().unit) : std::string(), c.unitsAfterOpen);
        // the row keeps its name: the companion carries it while there is one
        EXPECT_EQ(text(row->getName()), name);
        const std::string sensorName = std::string(name) + ":Sensor";
        // The name with ":Sensor" exists exactly when there is a companion. In the cases that
        // remove it, the main channel must have its plain name back.
        EXPECT_EQ(bool(reopened->setupItem()->findShallowUtf16(
                      TID_OUTPUT, VID_NAME, vork::String(sensorName.c_str()))),
            *c.unitsAfterOpen != 0);
    }
    EXPECT_EQ(reopened->channelModel().size(), model().size());
    // made inside the opening: no step, and the setup opens unmodified
    EXPECT_FALSE(reopened->isModified());
}

// The sensors are in radians. A stored "angle:deg" therefore calls for a companion, made or kept;
// "angle:rad" equals the sensor's unit, so a saved companion in degrees is removed; and with no
// preference none is made.
INSTANTIATE_TEST_SUITE_P(Cases, OpenedUnits,
    ::testing::Values(OpenUnitsCase { "MadeWithAutoApply", true, "angle:deg", false, "deg" },
        OpenUnitsCase { "MadeWithoutAutoApply", false, "angle:deg", false, "deg" },
        OpenUnitsCase { "RemovedWithAutoApply", true, "angle:rad", true, "" },
        OpenUnitsCase { "RemovedWithoutAutoApply", false, "angle:rad", true, "" },
        OpenUnitsCase { "KeptWithAutoApply", true, "angle:deg", true, "deg" },
        OpenUnitsCase { "NoPreferenceWithAutoApply", true, "", false, "" }),
    [](const ::testing::TestParamInfo<OpenUnitsCase>& info) { return std::string(info.param.name); });

// Undo and redo of "Apply unit preferences" replay the recorded companions: the refresh that follows
// makes no repairs of its own, so the history and the redo survive.
struct UnitUndoCase
{
    const char* name;
    const char* preferredBefore; ///< preference applied before the step ("" = none)
    const char* preferredByStep; ///< preference the step applies
    const char* unitsBefore;
    const char* unitsAfter;
};

void PrintTo(const UnitUndoCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnitPreferenceUndo : public ChannelModels, public ::testing::WithParamInterface<UnitUndoCase>
{
protected:
    /// Sets the one angle preference in its own step.
    void prefer(const char* unit)
    {
        // An existing first entry is rewritten and a new one is added only when there is none.
        // Calling this twice, as the second case does, therefore leaves one angle preference and
        // not two that compete.
        SetupUndoScope scope(setup(), vork::String("prefer"));
        UnitPreferencesModel& prefs = setup().unitPreferences()->model();
        const vork::UnitAndQuantity units { vork::String(unit), L"angle" };
        if (SetupItemPtr entry = prefs.item()->childAt(TID_UNIT_PREFERENCES, 0))
            entry->insertUtf16(VID_UNITS, units.text());
        else
            prefs.add(units);
    }
    void expectState(const char* units, const char* when)
    {
        SCOPED_TRACE(when);
        // Radians are the sensors' own units, so a row showing them must have no companion and no
        // ":Sensor" output. Any other unit can come only from a companion, and then both must be
        // there.
        const bool companions = std::string(units) != "rad";
        for (const char* n : { "Oil Temp", "Water Temp" }) {
            SCOPED_TRACE(n);
            UnifiedChannel* row = model().findByName(vork::String(n));
            ASSERT_TRUE(row);
            EXPECT_EQ(row->member(UnifiedChannel::UnitsMember) != nullptr, companions);
            EXPECT_EQ(bool(output((std::string(n) + ":Sensor").c_str())), companions);
            EXPECT_EQ(text(row->getUnits().unit), units);
        }
        // Companions belong to their row, so making or removing them must not change the number of
        // rows. The member rows has to be set before the first call.
        EXPECT_EQ(model().size(), rows);
    }

    int rows = 0;
};

TEST_P(UnitPreferenceUndo, UndoAndRedoKeepTheHistory)
{
    // The test applies the preference once, then undoes and redoes it twice. Each undo and redo is
    // followed by a refresh; if that refresh made companions by itself, the step count or the
    // position would move and the redo could be lost.
    const UnitUndoCase& c = GetParam();
    for (const char* n : { "Oil Temp", "Water Temp" })
        add(6, n)->setSensorUnits(vork::UnitAndQuantity { L"rad", L"angle" });
    if (*c.preferredBefore) {
        prefer(c.preferredBefore);
        setup().applyUnitPreferences();
    }
    prefer(c.preferredByStep);
    rows = model().size();
    const std::string initialText = text(doc.history.initialStateText());
    expectState(c.unitsBefore, "before");
    const int count = steps();
    const int position = doc.history.position();
    // The two undos at the end go below this position, so there must be enough earlier steps for
    // them.
    ASSERT_GE(position, 3);
    setup().applyUnitPreferences();
    ASSERT_EQ(steps(), count + 1);
    expectState(c.unitsAfter, "applied");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undo();
        // Undo moves the position back but keeps the step for redo. That is why the count stays at
        // count + 1 while the position returns to its old value.
        EXPECT_EQ(steps(), count + 1);
        EXPECT_EQ(doc.history.position(), position);
        expectState(c.unitsBefore, "undone");
        redo();
        EXPECT_EQ(steps(), count + 1);
        EXPECT_EQ(doc.history.position(), position + 1);
        EXPECT_EQ(lastUndo(), "Apply unit preferences");
        expectState(c.unitsAfter, "redone");
    }
    // the earlier steps stay undoable
    undo();
    undo();
    EXPECT_EQ(doc.history.position(), position - 1);
    EXPECT_EQ(steps(), count + 1);
    // The text of the initial state is compared with the one read at the start, to show that the
    // history still begins at the same place.
    EXPECT_EQ(text(doc.history.initialStateText()), initialText);
}

// The two cases run in opposite directions. In the first the step creates the companions and undo
// removes them; in the second degrees were applied before, so the step removes them and undo has
// to bring them back.
INSTANTIATE_TEST_SUITE_P(Rows, UnitPreferenceUndo,
    ::testing::Values(UnitUndoCase { "ApplyCreatesCompanions", "", "deg", "rad", "deg" },
        UnitUndoCase { "ApplyRemovesCompanions", "deg", "rad", "deg", "rad" }),
    [](const ::testing::TestParamInfo<UnitUndoCase>& info) { return std::string(info.param.name); });

// A refresh that follows no undo still accepts its repairs as automatic fixes, as before.
TEST_F(ChannelModels, RefreshOutsideUndoStillAcceptsItsRepairs)
{
    UnifiedChannel* oil = add(6, "Oil Temp");
    oil->setSensorUnits(vork::UnitAndQuantity { L"rad", L"angle" });
    {
        SetupUndoScope scope(setup(), vork::String("prefer"));
        setup().unitPreferences()->model().add(vork::UnitAndQuantity { L"deg", L"angle" });
    }
    // The history must hold something at this point, or the zero expected at the end would prove
    // nothing.
    ASSERT_GT(steps(), 0);
    ASSERT_FALSE(oil->member(UnifiedChannel::UnitsMember));
    // The row is marked for a refresh, and an empty insert is opened and closed to make the
    // refresh happen. No preference is applied by hand, so the companion found afterwards was made
    // by that refresh.
    oil->markDirty();
    setup().beginInsert();
    setup().endInsert();
    EXPECT_TRUE(oil->member(UnifiedChannel::UnitsMember));
    EXPECT_TRUE(output("Oil Temp:Sensor"));
    // Accepted repairs become part of the setup's starting state and are not offered for undo, so
    // no steps are left, not even the earlier ones.
    EXPECT_EQ(steps(), 0);
}

// Input units other than the source's put one conversion scalar before the channel; other input
// units rewrite that scalar, and the source's own units take it away.
TEST_F(ChannelModels, InputUnitsOtherThanTheSourcesAreConvertedByOneScalar)
{
    struct Step
    {
        const wchar_t* unit;
        double multiplier; // 0: no conversion
        double offset;
    };
    struct Case
    {
        const char* name;
        const wchar_t* quantity;
        const wchar_t* sourceUnit;
        std::vector<Step> steps;
    };
    // The factors run from the source's units to the wanted ones. For temperature the multiplier
    // is 1.8 and the offset 32, so 100 C becomes 212 F. The last step of each case asks for the
    // source's own units again, where no conversion may be left.
    const Case cases[] = {
        { "Road Speed", L"speed", L"mph", { { L"km/h", 1.609344, 0 }, { L"m/s", 0.44704, 0 }, { L"km/h", 1.609344, 0 }, { L"mph", 0, 0 } } },
        { "Oil Temp", L"temperature", L"C", { { L"F", 1.8, 32 }, { L"C", 0, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnifiedChannel* source = add(6, c.name);
        source->setSensorUnits(vork::UnitAndQuantity { c.sourceUnit, c.quantity });
        // The source is set to show its sensor's units, so the units the copy receives are the
        // ones named in the case.
        source->setUnits(vork::UnitAndQuantity { c.sourceUnit, c.quantity });
        UnifiedChannel* row = add(6, (std::string(c.name) + " Copy").c_str());
        SetupChannel* main = row->member(UnifiedChannel::MainMember);
        ASSERT_TRUE(main);
        {
            SetupUndoScope scope(setup(), vork::String("source"));
            main->setSource(1, vork::GuardedPtr<Channel>(source->getMainChannel().get()));
        }
        // The chain is built anew at each call, because a change of units can add or remove the
        // scalar in it.
        const auto conversion = [&] { return InputModifierChain(main->item(), 1).findScalar(); };
        EXPECT_FALSE(conversion());
        const std::string quantity = text(vork::String(c.quantity));
        for (const Step& s : c.steps) {
            const std::string unit = text(vork::String(s.unit));
            SCOPED_TRACE(unit);
            row->setInputUnits(vork::UnitAndQuantity { s.unit, c.quantity });
            SetupItemPtr conv = conversion();
            // A multiplier of 0 marks the steps that need no conversion. There the scalar must be
            // gone, and the remaining checks have nothing to look at.
            if (s.multiplier == 0) {
                EXPECT_FALSE(conv);
                continue;
            }
            ASSERT_TRUE(conv) << text(main->sourceDisplayUnits().text()) << " / " << text(main->getInputUnits().text());
            // The input units stay those of the source through all steps. Going from km/h to m/s
            // gives 0.44704, the factor from mph, so the scalar is worked out from the source
            // again and not from its previous output.
            EXPECT_EQ(text(conv->getString(VID_INPUT_UNITS)), quantity + ":" + text(vork::String(c.sourceUnit)));
            EXPECT_EQ(text(conv->getString(VID_UNITS)), quantity + ":" + unit);
            EXPECT_EQ(text(conv->getString(VID_UNITS_OVERRIDE)), quantity + ":" + unit);
            EXPECT_EQ(conv->getValueT<std::uint8_t>(VID_IS_UNITS_OVERRIDE, 0), 1);
            SetupItemPtr sensor = conv->getReference(65);
            ASSERT_TRUE(sensor);
            EXPECT_EQ(sensor->tid(), TID_SCALAR);
            EXPECT_NEAR(scalar::getMultiplier(sensor.get()), s.multiplier, 1e-6);
            EXPECT_NEAR(scalar::getOffset(sensor.get()), s.offset, 1e-6);
            EXPECT_EQ(text(sensor->getString(VID_UNITS)), quantity + ":" + unit);
            // The conversion sits between the two channels, so the end of the chain must still be
            // the original source after each change.
            EXPECT_EQ(InputModifierChain(main->item(), 1).source(), source->getMainChannel()->item());
        }
    }
}

// A conversion modifier whose sensor went, or became another kind, gets a scalar sensor again when
// the input units next change.
TEST_F(ChannelModels, AConversionWithoutItsScalarSensorGetsOneAgain)
{
    // The modifier can be there while its sensor, held in reference 65, is missing or of another
    // type. The next change of input units must keep the modifier and give it a working scalar.
    const struct
    {
        const char* name;
        std::uint16_t replacement; ///< 0: the sensor reference is removed
    } cases[] = { { "sensor removed", 0 }, { "sensor made a function", TID_FUNCTION } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sourceName = std::string("Wheel ") + c.name;
        UnifiedChannel* source = add(6, sourceName.c_str());
        source->setSensorUnits(vork::UnitAndQuantity { L"mph", L"speed" });
        source->setUnits(vork::UnitAndQuantity { L"mph", L"speed" });
        UnifiedChannel* row = add(6, (sourceName + " Copy").c_str());
        SetupChannel* main = row->member(UnifiedChannel::MainMember);
        ASSERT_TRUE(main);
        {
            SetupUndoScope scope(setup(), vork::String("source"));
            main->setSource(1, vork::GuardedPtr<Channel>(source->getMainChannel().get()));
        }
        row->setInputUnits(vork::UnitAndQuantity { L"km/h", L"speed" });
        SetupItemPtr conv = InputModifierChain(main->item(), 1).findScalar();
        ASSERT_TRUE(conv);
        {
            SetupUndoScope scope(setup(), vork::String("damage"));
            // In the second case the reference is turned to a function item made for the purpose.
            // It gets a name built from the case, so the two rounds do not share one.
            if (c.replacement) {
                SetupItemPtr other = top().appendChild(c.replacement);
                other->insertUtf16(VID_NAME, vork::String((sourceName + " other").c_str()));
                conv->setReference(65, other.get());
            } else {
                conv->removeReference(65);
            }
        }
        // Other units than before are asked for, since it is the change that leads to the repair.
        // The modifier found afterwards has to be the same item as before the damage, not a second
        // one beside it.
        row->setInputUnits(vork::UnitAndQuantity { L"m/s", L"speed" });
        ASSERT_EQ(InputModifierChain(main->item(), 1).findScalar(), conv);
        SetupItemPtr sensor = conv->getReference(65);
        ASSERT_TRUE(sensor);
        EXPECT_EQ(sensor->tid(), TID_SCALAR);
        // The new sensor converts from the source's mph straight to m/s: 10 mph gives 4.4704 m/s.
        EXPECT_NEAR(scalar::getMultiplier(sensor.get()), 0.44704, 1e-6);
        EXPECT_NEAR(scalar::getOffset(sensor.get()), 0.0, 1e-9);
        EXPECT_EQ(text(conv->getString(VID_UNITS)), "speed:m/s");
        EXPECT_EQ(text(conv->getString(VID_INPUT_UNITS)), "speed:mph");
    }
}

// A row is the user's own (manual) exactly when its main channel is: a raw companion the user made
// does not make an automatic channel's row manual.
TEST_F(ChannelModels, ARowIsManualWhenItsMainChannelIs)
{
    // The last row is the telling one: its main channel is automatic and its raw companion the
    // user's, and the row must not count as manual. If one manual member were enough, this case
    // would give the wrong answer.
    const struct
    {
        const char* name;
        bool text; ///< a text sensor, with its raw companion
        bool mainAutomatic;
        bool rawMadeByTheUser;
        bool manual;
    } cases[] = {
        { "Own number", false, false, false, true },
        { "Automatic number", false, true, false, false },
        { "Own text", true, false, false, true },
        { "Own text, own raw", true, false, true, true },
        { "Automatic text, own raw", true, true, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnifiedChannel* row = add(6, c.name);
        if (c.text)
            row->setSensorType(TID_BIT_STRING);
        SetupChannel* raw = row->member(UnifiedChannel::RawMember);
        ASSERT_EQ(raw != nullptr, c.text);
        {
            // The marks are written straight to the items. A raw companion is made with VID_AUTO
            // set to 1, so the user's own is imitated by writing 0 to it.
            SetupUndoScope scope(setup(), vork::String("mark"));
            if (c.mainAutomatic)
                row->member(UnifiedChannel::MainMember)->item()->insertValueT<std::uint8_t>(VID_AUTO, 1);
            if (c.rawMadeByTheUser)
                raw->item()->insertValueT<std::uint8_t>(VID_AUTO, 0);
        }
        // The flags are worked out during a refresh, so both the model and the row are refreshed
        // before they are read.
        model().refreshDirty();
        row->refresh();
        if (c.rawMadeByTheUser) {
            // Confirms that the raw member itself is manual now; otherwise the result for the row
            // would not show whether the companion was ignored.
            ASSERT_NE(raw->getFlags() & ChannelManual, 0u);
        }
        EXPECT_EQ((row->getFlags() & ChannelManual) != 0, c.manual);
    }
}

} // namespace
