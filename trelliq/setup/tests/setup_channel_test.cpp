// Setup channels: flags, association, names and renames, sources, root source and CAN port, editor
// range, units mode, cross references, removal, links and updates.
#include "trelliq/setup/setup_channel.h"

#include <gtest/gtest.h>

#include "channel_helpers.h"
#include "trelliq/setup/input_modifier_chain.h"

namespace {

using setuptest::ChannelDocument;
using setuptest::lastUndoText;

// Turns a thrown vork::Exception into its message, so a test can compare the exact text with
// EXPECT_EQ. A call that throws nothing yields a fixed string that matches no expected message,
// and an exception of another type passes through to the test framework.
std::string what(const std::function<void()>& call)
{
    try {
        call();
    } catch (const vork::Exception& e) {
        return vork::toUtf8(e.message());
    }
    return "no exception";
}

std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

// Googletest builds a new fixture object for each TEST_F, so each test starts with its own
// document and undo history, and nothing leaks from one test to the next.
class Channels : public ::testing::Test
{
protected:
    // Edits to items are made while one of these scopes is alive. The tests put it in a block of
    // its own, so that the step is closed before results or the undo history are checked.
    SetupUndoScope scope(const char* text) { return SetupUndoScope(d.setup(), vork::String(text)); }
    // Makes a bare named item below the top group with no channel attached. Tests use it for
    // sensors, for items to be bound later, and for items that must stay without a channel. Its
    // undo scope ends on return, so the creation is a step separate from what the test does next.
    SetupItemPtr item(std::uint16_t tid, const char* name)
    {
        auto s = scope("item");
        SetupItemPtr i = d.top().appendChild(tid);
        i->insertUtf16(VID_NAME, vork::String(name));
        return i;
    }

    // Owns the channels as well as the setup: the tests hold the references it returns while
    // adding more channels, so those addresses must stay valid as the list grows.
    ChannelDocument d;
};

TEST_F(Channels, FlagsFromTheItemAndItsSensor)
{
    struct Case
    {
        const char* name;
        int kind;
        ChannelFlags flags;
    };
    // Most output rows build on 0x401: 0x601 adds 0x200, and the filter's 0x40601 adds 0x40000 to
    // that. Text and bitmap carry 0x800 in place of 0x400. The two inputs have 0x2 instead of 0x1,
    // and the CAN one swaps 0x100 for 0x10000.
    const Case cases[] = {
        { "MyOut", 4, 0x601 },
        { "MyScalar", 6, 0x601 },
        { "MyGradient", 11, 0x601 },
        { "MyAlarm", 8, 0x1401 },
        { "MyText", 9, 0x2801 },
        { "MyBitmap", 10, 0x4801 },
        { "MyStopwatch", 13, 0x180401 }, // a timer and an internal state source
        { "MyPerformance", 14, 0x80401 },
        { "MyOnChange", 15, 0x20401 }, // display type 8: no manual test
        { "MyFilter", 12, 0x40601 },
        { "MyInput", 1, 0x102 },
        { "MyCan", 2, 0x10002 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole word is compared, so an extra bit fails just as a missing one does.
        EXPECT_EQ(d.add(c.kind, c.name).getFlags(), c.flags);
    }
}

TEST_F(Channels, FlagsOfItemValuesNamesAndSources)
{
    SetupChannel& can = d.canInput("Can1");
    SetupChannel& hidden = d.output("MyHidden");
    SetupChannel& automatic = d.output("MyAuto");
    SetupChannel& predefined = d.output("MyPredefined");
    SetupChannel& canOut = d.output("MyCanOut");
    SetupChannel& menu = d.output("MENU CONTROL");
    SetupChannel& otherLap = d.output("Other Lap");
    {
        // Each edit should move one thing away from the plain output's 0x601: hidden adds 0x4
        // (0x605), automatic drops 0x200 (0x401), predefined adds 0x100 (0x701), and a CAN input
        // under key 1 adds 0x10000 (0x10601).
        auto s = scope("values");
        hidden.item()->insertValueT<std::uint8_t>(VID_HIDDEN, 1);
        automatic.item()->insertValueT<std::uint8_t>(VID_AUTO, 1);
        predefined.item()->insertValueT<std::uint8_t>(VID_PREDEFINED, 1);
        canOut.item()->setReference(1, can.item().get());
        SetupItemPtr lap = d.top().appendChild(TID_LAP_TIME_SSR);
        lap->insertUtf16(VID_NAME, vork::String("Lap sensor"));
        otherLap.item()->setReference(65, lap.get());
        // This test does not create the item; the document already has it. It gets its channel
        // further down, after the sensor reference is in place.
        d.named(TID_OUTPUT, "Fastest Lap Time")->setReference(65, lap.get());
    }
    SetupChannel& fastest = d.bind(d.named(TID_OUTPUT, "Fastest Lap Time"));
    // Channels keep state of their own that follows the items on a refresh, so the flags are read
    // after this call.
    d.refreshChannels();
    EXPECT_EQ(hidden.getFlags(), 0x605u);
    EXPECT_EQ(automatic.getFlags(), 0x401u);
    EXPECT_EQ(predefined.getFlags(), 0x701u);
    EXPECT_EQ(canOut.getFlags(), 0x10601u);
    EXPECT_EQ(menu.getFlags(), 0x8405u); // system channel: hidden, never manual
    // Both lap channels refer to the same sensor under key 65, so the sensor alone does not set
    // the internal state flag; the reserved name makes the difference.
    EXPECT_EQ(otherLap.getFlags() & ChannelInternalState, 0u);
    EXPECT_EQ(fastest.getFlags() & ChannelInternalState, ChannelInternalState);
    EXPECT_EQ(fastest.getFlags() & ChannelPredefined, ChannelPredefined); // a reserved name
}

// Each timer sensor type makes its output a timer, the count-down kind without a name included.
TEST_F(Channels, EveryTimerSensorMakesATimer)
{
    for (std::uint16_t tid : { std::uint16_t(TID_STOPWATCH), std::uint16_t(217), std::uint16_t(TID_PERFORMANCE_TIMER),
             std::uint16_t(TID_MIN) }) {
        SCOPED_TRACE(tid);
        // The type number goes into the name to keep the channels and sensors of the four passes
        // apart in the one document.
        const std::string name = "Timer " + std::to_string(tid);
        SetupChannel& out = d.output(name.c_str());
        {
            auto s = scope("sensor");
            SetupItemPtr sensor = d.top().appendChild(tid);
            sensor->insertUtf16(VID_NAME, vork::String((name + " sensor").c_str()));
            out.item()->setReference(65, sensor.get());
        }
        d.refreshChannels();
        // TID_MIN is the counter-check: a sensor attached in the same way under key 65 whose type
        // must leave the timer bit clear.
        EXPECT_EQ(out.getFlags() & ChannelTimer, tid == TID_MIN ? 0u : ChannelTimer);
    }
}

TEST_F(Channels, MatchFilterAndTheFlagTests)
{
    SetupChannel& out = d.output("MyOut");
    SetupChannel& in = d.input("MyInput");
    SetupChannel& text = d.add(9, "MyText");
    // Zero is a special filter that accepts the output and refuses the input. For other filters
    // one shared bit is enough: the input's 0x102 meets 0x7 in 0x2 alone and still matches, while
    // the output's 0x601 has nothing in common with 0x2. A match returns the channel itself, a
    // miss an empty pointer.
    EXPECT_EQ(out.matchFilter(0).get(), &out);
    EXPECT_FALSE(in.matchFilter(0));
    EXPECT_EQ(in.matchFilter(0x2).get(), &in);
    EXPECT_EQ(in.matchFilter(0x7).get(), &in);
    EXPECT_FALSE(out.matchFilter(0x2));
    EXPECT_TRUE(in.isInput());
    EXPECT_TRUE(text.isText());
    EXPECT_TRUE(text.isOutputType2());
    EXPECT_TRUE(text.unitsDoNotApply());
    EXPECT_EQ(text.getUnitsMode(), UnitsMode::None);
    EXPECT_FALSE(out.unitsDoNotApply());
}

// Which sensors make a time channel: an ETA, and a lap time of a timing kind that is switched on.
TEST_F(Channels, TimeAndLapTimeChannelsByTheirSensor)
{
    struct Case
    {
        const char* name;
        std::uint16_t tid;
        int lapType; ///< -1: not written
        int on; ///< -1: not written
        bool time, lapTime;
    };
    // The second row shows that a lap sensor without stored values counts as a timing kind that is
    // on. Types 10 and 11 and the switched-off sensor lose the time property but remain lap time
    // channels, because that answer follows the sensor's type and not its values.
    const Case cases[] = {
        { "eta", TID_ETA_SSR, -1, -1, true, false },
        { "lap time", TID_LAP_TIME_SSR, -1, -1, true, true },
        { "lap time of type 9", TID_LAP_TIME_SSR, 9, 1, true, true },
        { "lap count (10)", TID_LAP_TIME_SSR, 10, 1, false, true },
        { "lap count (11)", TID_LAP_TIME_SSR, 11, 1, false, true },
        { "switched off", TID_LAP_TIME_SSR, 0, 0, false, true },
        { "scalar", TID_SCALAR, -1, -1, false, false },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "T" + std::to_string(++n);
        SetupChannel& ch = d.output(name.c_str());
        SetupItemPtr sensor = item(c.tid, (name + " sensor").c_str());
        {
            auto s = scope("sensor");
            // Negative means the value is left out, which is a different case from writing zero:
            // an absent switch counts as on, a stored 0 as off.
            if (c.lapType >= 0)
                sensor->insertValueT<std::uint8_t>(VID_LT_TYPE, static_cast<std::uint8_t>(c.lapType));
            if (c.on >= 0)
                sensor->insertValueT<std::uint8_t>(VID_BOOL, static_cast<std::uint8_t>(c.on));
            ch.item()->setReference(65, sensor.get());
        }
        // No refresh comes between the edits above and these reads, so both answers have to
        // reflect the sensor reference as it stands now.
        EXPECT_EQ(ch.isTimeChannel(), c.time);
        EXPECT_EQ(ch.isLapTimeChannel(), c.lapTime);
    }
    SetupChannel& bare = d.output("No sensor");
    EXPECT_FALSE(bare.isTimeChannel());
    EXPECT_FALSE(bare.isLapTimeChannel());
    EXPECT_FALSE(bare.isAnalogueInput());
    SetupChannel& ain = d.bind(item(TID_A2D, "Ain"));
    EXPECT_TRUE(ain.isAnalogueInput());
}

TEST_F(Channels, AChannelIsWatchedNotOwned)
{
    SetupChannel& out = d.output("MyOut");
    // Kept apart from the channel, because the reference `out` dangles once the channel is
    // destroyed below while the item lives on.
    SetupItemPtr item = out.item();
    vork::GuardedPtr<Channel> watch(&out);
    EXPECT_EQ(item->associatedChannel(), &out);
    EXPECT_EQ(d.setup().channelForItem(item.get()).get(), &out);
    // Destroys the channel object, the last one added. Its destruction must clear both the guarded
    // pointer and the item's link back; a stale link would leave the item pointing at freed memory
    // and would block a later bind.
    d.channels.pop_back();
    EXPECT_FALSE(watch);
    EXPECT_EQ(item->associatedChannel(), nullptr);
    EXPECT_FALSE(d.setup().channelForItem(item.get()));
    // A null item is a permitted argument and finds no channel.
    EXPECT_FALSE(d.setup().channelForItem(nullptr));
    // the item can be bound again once its channel is gone
    SetupChannel& again = d.bind(item);
    EXPECT_EQ(item->associatedChannel(), &again);
}

TEST_F(Channels, OneChannelPerItem)
{
    SetupChannel& out = d.output("MyOut");
    SetupChannel& other = d.output("Other");
    // The link is one to one and refused from both sides, each with its own message: here a second
    // channel is made for an item that has one, next the item is handed a different channel.
    EXPECT_EQ(
        what([&] { d.bind(out.item()); }), "Unexpected SetupItem <=> SetupChannel change of association");
    EXPECT_EQ(what([&] { out.item()->associateChannel(&other); }),
        "Unexpected SetupItem <=> SetupChannel association");
    SetupChannel temporary(out.item(), 0); // a temporary channel is not associated
    // Checked after two refused attempts and one temporary channel: none of them may disturb the
    // first association.
    EXPECT_EQ(out.item()->associatedChannel(), &out);
    // Setting the name directly on a channel throws. Renames go through applyName or swapName,
    // which change the item too.
    EXPECT_EQ(what([&] { out.setName(vork::String("x")); }), "Unexpected call SetupChannel::setName(name)");
}

TEST_F(Channels, NamesAndDisplayNames)
{
    // The base name ends at the first colon, so "Oil:Value:Sensor" gives "Oil", which is also what
    // is displayed.
    SetupChannel& oil = d.output("Oil:Value:Sensor");
    SetupChannel& canRaw = d.canInput("Boost_raw");
    SetupChannel& plainRaw = d.input("Pump_raw");
    EXPECT_EQ(text(oil.baseName()), "Oil");
    EXPECT_EQ(text(oil.getDisplayName()), "Oil");
    EXPECT_EQ(text(canRaw.getDisplayName()), "Boost - CAN");
    EXPECT_EQ(text(canRaw.baseName()), "Boost");
    // The "_raw" ending is replaced for display on the CAN input alone; this plain input shows its
    // full name.
    EXPECT_EQ(text(plainRaw.getDisplayName()), "Pump_raw");
    // An input has no source of its own, so it answers with its own name and display name.
    EXPECT_EQ(text(canRaw.getSourceName()), "Boost_raw");
    EXPECT_EQ(text(canRaw.getSourceDisplayName()), "Boost - CAN");
    // an output names the channel its first input reference reaches; without one, nothing
    EXPECT_EQ(text(oil.getSourceDisplayName()), "");
    SetupChannel& other = d.output("Other");
    d.refer(*oil.item(), 1, *canRaw.item());
    // A second reference under a higher key, there to show that key 1 decides the source name.
    d.refer(*oil.item(), 2, *other.item());
    d.refreshChannels();
    EXPECT_EQ(text(oil.getSourceName()), "Boost_raw");
    EXPECT_EQ(text(oil.getSourceDisplayName()), "Boost - CAN");
}

TEST_F(Channels, RenamingAnOutputRenamesItsRawInput)
{
    SetupChannel& raw = d.input("RPM_raw");
    // Kind 6 comes with a sensor of its own named after the channel, here "RPM_scalar", which the
    // rename has to carry along.
    SetupChannel& rpm = d.add(6, "RPM");
    d.refer(*rpm.item(), 1, *raw.item());
    SetupItemPtr sensor = rpm.getSensor();
    ASSERT_TRUE(sensor);
    EXPECT_EQ(text(sensor->name()), "RPM_scalar");
    {
        auto s = scope("rename");
        // One call renames three items: the output, the input under key 1, which keeps its "_raw"
        // ending, and the output's own sensor.
        rpm.applyName(vork::String("Engine"));
    }
    EXPECT_EQ(text(rpm.getName()), "Engine");
    EXPECT_EQ(text(rpm.item()->name()), "Engine");
    EXPECT_EQ(text(raw.getName()), "Engine_raw");
    EXPECT_EQ(text(raw.item()->name()), "Engine_raw");
    EXPECT_EQ(rpm.getSource(1).get(), &raw); // the reference followed the rename
    EXPECT_EQ(text(sensor->name()), "Engine"); // the own sensor takes the sensor name
    EXPECT_EQ(rpm.getSensor(), sensor);
    // A single undo must take back all three renames. The checks read the items, as the channels
    // are not refreshed afterwards.
    d.history().undo();
    EXPECT_EQ(text(rpm.item()->name()), "RPM");
    EXPECT_EQ(text(raw.item()->name()), "RPM_raw");
    EXPECT_EQ(text(sensor->name()), "RPM_scalar");
}

TEST_F(Channels, AnInputOthersUseKeepsItsNameUnlessBaseNamesMatch)
{
    // Two outputs use this input and neither is called "Oil", so renaming one of them must not
    // change the name the other one sees.
    SetupChannel& shared = d.input("Oil_raw");
    SetupChannel& a = d.output("OilA");
    SetupChannel& b = d.output("OilB");
    d.refer(*a.item(), 1, *shared.item());
    d.refer(*b.item(), 1, *shared.item());
    {
        auto s = scope("rename");
        a.applyName(vork::String("OilC"));
    }
    EXPECT_EQ(text(shared.getName()), "Oil_raw");

    // This input has two users as well, but its base name equals the name of the output being
    // renamed, so it follows: "Water" to "Coolant" turns "Water_raw" into "Coolant_raw".
    SetupChannel& water = d.canInput("Water_raw"); // base name Water
    SetupChannel& w1 = d.output("Water");
    SetupChannel& w2 = d.output("Water2");
    d.refer(*w1.item(), 1, *water.item());
    d.refer(*w2.item(), 1, *water.item());
    {
        auto s = scope("rename");
        w1.applyName(vork::String("Coolant"));
    }
    EXPECT_EQ(text(water.getName()), "Coolant_raw");
    // The second user was not renamed, yet its reference must still reach the input under the new
    // name.
    EXPECT_EQ(w2.getSource(1).get(), &water);
}

TEST_F(Channels, CircularSourcesAreRefusedAndChangeNothing)
{
    SetupChannel& a = d.output("A");
    SetupChannel& b = d.output("B");
    SetupChannel& c = d.output("C");
    {
        auto s = scope("sources");
        // Builds the chain C takes B takes A, which is the longest loop the refused calls below
        // could close.
        b.setSource(1, &a);
        c.setSource(1, &b);
    }
    EXPECT_EQ(b.getSource(1).get(), &a);
    EXPECT_EQ(c.getSource(1).get(), &b);
    const int steps = d.history().commandCount();
    const std::string message = "Can't set a source channel hat would cause a circular reference";
    // A taking C would close the loop A, C, B, A. The second call is the shortest loop, a channel
    // as its own source. Both run without an undo scope, since the refusal has to come before any
    // edit.
    EXPECT_EQ(what([&] { a.setSource(1, &c); }), message);
    EXPECT_EQ(what([&] { a.setSource(2, &a); }), message);
    // An unchanged command count, together with the missing entries for keys 1 and 2, shows that
    // the refusal left neither an undo step nor a half-made reference.
    EXPECT_EQ(d.history().commandCount(), steps);
    EXPECT_FALSE(a.item()->findReferenceEntry(1));
    EXPECT_FALSE(a.item()->findReferenceEntry(2));
}

TEST_F(Channels, HiddenChannelsAndInputsClearTheSource)
{
    SetupChannel& a = d.output("A");
    SetupChannel& hidden = d.output("Hidden");
    SetupChannel& in = d.input("In");
    SetupChannel& c = d.output("C");
    {
        auto s = scope("hide");
        hidden.item()->insertValueT<std::uint8_t>(VID_HIDDEN, 1);
    }
    // Lets the channel take up the hidden value just written to its item before it is offered as a
    // source.
    d.refreshChannels();
    for (SetupChannel* refused : { &hidden, &in }) {
        {
            auto s = scope("source");
            // Each pass first sets a permitted source. Without it the second pass would start with
            // no entry under key 1, and the check after the refusal would prove nothing.
            c.setSource(1, &a);
        }
        EXPECT_EQ(c.getSource(1).get(), &a);
        {
            auto s = scope("source");
            // Unlike a circular source, a hidden channel or an input does not throw. The old
            // source is dropped too, so the channel ends up with none.
            c.setSource(1, refused);
        }
        EXPECT_FALSE(c.item()->findReferenceEntry(1));
    }
}

TEST_F(Channels, RootSourceAndCanPort)
{
    // A precondition for the CAN channels below: the document must hold exactly this one kind of
    // external equipment.
    ASSERT_EQ(d.setup().externalEquipmentTypes(), (std::vector<std::uint16_t> { EQUIP_EXTERNAL }));
    SetupChannel& can0 = d.canInput("Can0");
    SetupChannel& can1 = d.add(3, "Can1");
    SetupChannel& mid = d.output("Mid");
    SetupChannel& top = d.output("Top");
    SetupChannel& plain = d.output("Plain");
    d.refer(*mid.item(), 1, *can0.item());
    d.refer(*top.item(), 1, *mid.item());
    // The walk follows the sources to the end, Top to Mid to Can0. A channel without a source is
    // its own root.
    EXPECT_EQ(top.getRootSource().get(), &can0);
    EXPECT_EQ(plain.getRootSource().get(), &plain);
    // The port belongs to the root: Top has none stored and reports that of Can0. A root that is
    // not a CAN input gives -1, which keeps it apart from the valid port 0.
    EXPECT_EQ(top.getCanPort(), 0);
    EXPECT_EQ(can1.getCanPort(), 1);
    EXPECT_EQ(plain.getCanPort(), -1);
    {
        auto s = scope("port");
        // Moves the input to the other port. Top must report 1 straight away, before any refresh,
        // so the port is looked up through the chain on request.
        can0.item()->insertValueT<std::uint8_t>(VID_CAN_PORT, 1);
    }
    EXPECT_EQ(top.getCanPort(), 1);
    d.refreshChannels();
    EXPECT_TRUE(mid.isCanSourced());
    EXPECT_FALSE(top.isCanSourced()); // its source is an output
}

TEST_F(Channels, LoggableChannels)
{
    SetupItemPtr a2d = item(TID_A2D, "A9");
    SetupChannel& analogue = d.bind(a2d);
    SetupChannel& out = d.output("Out");
    SetupChannel& plain = d.output("Plain");
    d.refer(*out.item(), 1, *a2d);
    struct Case
    {
        const char* name;
        int idnum; ///< -1 absent
        bool logIndex;
        bool loggable;
    };
    // The limit lies between 255 and 256. A source without a number is not loggable, and a stored
    // log index makes even number 300 loggable.
    const Case cases[] = {
        { "lowInput", 5, false, true },
        { "input255", 255, false, true },
        { "input256", 256, false, false },
        { "highInput", 300, false, false },
        { "absentNumber", -1, false, false },
        { "highWithLogIndex", 300, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = scope("values");
        // Each row starts with neither value present, so that nothing from the row before decides
        // the result.
        a2d->deleteValue(VID_IDNUM);
        a2d->deleteValue(VID_LOG_INDEX);
        if (c.idnum >= 0)
            a2d->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(c.idnum));
        if (c.logIndex)
            a2d->insertValueT<std::uint8_t>(VID_LOG_INDEX, 1);
        // The values sit on the analogue input, but the question goes to the output that takes it
        // as its source. It is asked while the scope is still open, so the edits count at once.
        EXPECT_EQ(out.isLoggable(), c.loggable);
    }
    EXPECT_FALSE(analogue.isLoggable()); // an input
    // With no source there is no input number to check, and the output is loggable.
    EXPECT_TRUE(plain.isLoggable());
}

TEST_F(Channels, EditorRange)
{
    SetupChannel& ch = d.output("Gauge In");
    // The range used when the item has neither an editor range nor limits.
    EXPECT_EQ(ch.getEditorRange(), (std::pair<double, double>(0, 10)));
    {
        auto s = scope("limits");
        // Stored the wrong way round on purpose of the check: 80 as minimum and 20 as maximum must
        // come back in order, as 20 to 80.
        ch.item()->insertValueT<double>(VID_MIN, 80);
        ch.item()->insertValueT<double>(VID_MAX, 20);
    }
    EXPECT_EQ(ch.getEditorRange(), (std::pair<double, double>(20, 80)));
    // Opens its own undo step, so no scope is needed here. The numbers are stored as given, 5 and
    // 1, and put in order when read, giving 1 to 5. They also take precedence over the limits 20
    // to 80, which are still on the item.
    ch.setEditorRange(5, 1);
    EXPECT_EQ(lastUndoText(d.history()), "Change editor range on channel 'Gauge In'");
    EXPECT_EQ(ch.item()->getValueT<double>(VID_EDITOR_MIN, 0), 5.0);
    EXPECT_EQ(ch.item()->getValueT<double>(VID_EDITOR_MAX, 0), 1.0);
    EXPECT_EQ(ch.getEditorRange(), (std::pair<double, double>(1, 5)));
}

TEST_F(Channels, UnitsMode)
{
    SetupChannel& ch = d.output("Speed");
    EXPECT_EQ(ch.getUnitsMode(), UnitsMode::Preferences);
    struct Case
    {
        UnitsMode mode;
        int isOverride;
        int passThrough;
    };
    // The order matters: each mode after the first has to clear the flag set by the one before,
    // and the last one must leave both at 0.
    for (const Case c : { Case { UnitsMode::Override, 1, 0 }, Case { UnitsMode::Output, 0, 1 },
             Case { UnitsMode::Preferences, 0, 0 } }) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        {
            auto s = scope("mode");
            ch.setUnitsMode(c.mode);
        }
        // The fallback 9 is neither 0 nor 1, so a flag that was never written fails here instead
        // of passing as 0.
        EXPECT_EQ(ch.item()->getValueT<std::uint8_t>(VID_IS_UNITS_OVERRIDE, 9), c.isOverride);
        EXPECT_EQ(ch.item()->getValueT<std::uint8_t>(VID_UNITS_PASSTHROUGH, 9), c.passThrough);
        EXPECT_EQ(ch.getUnitsMode(), c.mode);
    }
    // Units do not apply to a timer, so both setters must leave its item untouched rather than
    // store values that would be ignored.
    SetupChannel& timer = d.add(13, "Lap Timer");
    {
        auto s = scope("mode");
        timer.setUnitsMode(UnitsMode::Override);
        timer.setUnits(vork::UnitAndQuantity { L"s", L"time" });
    }
    EXPECT_FALSE(timer.item()->hasValue(VID_IS_UNITS_OVERRIDE));
    EXPECT_FALSE(timer.item()->hasValue(VID_UNITS));
    EXPECT_EQ(timer.getUnitsMode(), UnitsMode::None);
    EXPECT_TRUE(timer.getUnits().empty());
}

TEST_F(Channels, CrossReferencesOfOldSetupsMoveOnLoadWithoutUndoStep)
{
    SetupItemPtr main = item(TID_OUTPUT, "Main");
    SetupItemPtr raw = item(TID_OUTPUT, "Main:Value");
    SetupItemPtr units = item(TID_OUTPUT, "Main units");
    SetupItemPtr revert = item(TID_OUTPUT, "Main_OnChangeRevert   ");
    SetupItemPtr gone = item(TID_OUTPUT, "Gone");
    {
        auto s = scope("plain references");
        main->setReference(98, raw.get());
        main->setReference(99, gone.get());
        main->setReference(101, revert.get());
        // Removed after the reference was made, which leaves key 99 pointing at nothing. The
        // upgrade must drop such an entry without creating a cross reference for it.
        gone->remove(); // key 99 no longer resolves
    }
    const int steps = d.history().commandCount();
    d.setup().suspendUndo(); // as while a setup is opened
    // Binding a channel to the item triggers the upgrade. With undo suspended it may change the
    // setup but must not add a command.
    d.bind(main);
    d.setup().resumeUndo();
    EXPECT_EQ(d.history().commandCount(), steps);
    EXPECT_FALSE(main->findReferenceEntry(98));
    EXPECT_FALSE(main->findReferenceEntry(99));
    EXPECT_EQ(main->getReference(101), revert); // key 101 stays where it is
    EXPECT_EQ(main->xrefTarget(98), raw);
    EXPECT_FALSE(main->xrefTarget(99));
    EXPECT_EQ(raw->xrefTarget(100), main); // the companion points back
    (void)units;
}

TEST_F(Channels, CrossReferenceUpgradeOutsideLoadIsAnAutomaticFix)
{
    SetupItemPtr main = item(TID_OUTPUT, "Main");
    SetupItemPtr units = item(TID_OUTPUT, "Main units");
    {
        auto s = scope("plain references");
        main->setReference(99, units.get());
    }
    // Makes the later check for an empty history meaningful: there must be steps to lose first.
    ASSERT_GT(d.history().commandCount(), 0);
    // The upgrade runs here with undo active and no scope open around it.
    d.bind(main);
    // a lazily begun scope that changed the setup is taken as automatic fixes: no step to undo
    EXPECT_EQ(d.history().commandCount(), 0);
    // The history is empty, yet the setup has changed and must still be reported as modified so
    // that the upgrade is not lost.
    EXPECT_TRUE(d.setup().isModified());
    EXPECT_EQ(main->xrefTarget(99), units);
    EXPECT_FALSE(main->findReferenceEntry(99));
}

TEST_F(Channels, CrossReferenceHelpers)
{
    SetupChannel& main = d.output("Gear");
    SetupChannel& units = d.output("Gear:Value");
    SetupChannel& revert = d.output("Gear_OnChangeRevert   ");
    {
        auto s = scope("xref");
        main.setCrossReference(RID_UNITS_OUTPUT, units);
        main.setCrossReference(RID_REVERT_OUTPUT, revert);
    }
    EXPECT_EQ(main.getCrossReference(RID_UNITS_OUTPUT), units.item());
    EXPECT_TRUE(units.isCrossReferencedBy(main, RID_UNITS_OUTPUT));
    EXPECT_FALSE(units.isCrossReferencedBy(main, RID_RAW_OUTPUT));
    // Two cross references are set, but both live in a single child item.
    EXPECT_EQ(main.item()->childCount(TID_XREF), 1);
    EXPECT_EQ(main.revertChannel().get(), &revert);
    // Held separately so that the item can still be asked whether it is valid after the channel
    // has been removed.
    SetupItemPtr revertItem = revert.item();
    {
        auto s = scope("remove revert");
        // Removes the channel's item and the cross reference to it in one call and returns true.
        // The call further down finds nothing, returns false, and needs no undo scope.
        EXPECT_TRUE(main.removeRevertChannel());
    }
    EXPECT_FALSE(revertItem->isValid());
    EXPECT_FALSE(main.getCrossReference(RID_REVERT_OUTPUT));
    EXPECT_FALSE(main.removeRevertChannel());
    {
        auto s = scope("clear");
        main.clearCrossReference(RID_UNITS_OUTPUT);
    }
    EXPECT_FALSE(main.getCrossReference(RID_UNITS_OUTPUT));
}

TEST_F(Channels, RemovingAChannelRemovesItsOwnSensor)
{
    SetupChannel& oil = d.add(6, "Oil");
    // Sensor and item are fetched before the removal, because afterwards the channel is detached
    // from its item.
    SetupItemPtr sensor = oil.getSensor();
    SetupItemPtr item = oil.item();
    oil.remove();
    EXPECT_EQ(lastUndoText(d.history()), "Remove channel Oil");
    EXPECT_FALSE(item->isValid());
    EXPECT_FALSE(sensor->isValid());
    EXPECT_TRUE(oil.isDetached());
    // Must not record a step either: the undo that follows has to hit the first removal and bring
    // back both the output and its sensor.
    oil.remove(); // nothing any more
    d.history().undo();
    EXPECT_TRUE(d.named(TID_OUTPUT, "Oil"));
    EXPECT_TRUE(d.named(TID_SCALAR, "Oil_scalar"));
}

TEST_F(Channels, RemovingKeepsASharedSensorAndTakesACanSource)
{
    SetupChannel& a = d.add(6, "A");
    SetupChannel& b = d.output("B");
    SetupItemPtr sensor = a.getSensor();
    // Makes B a second user of A's sensor, so removing A must leave the sensor alone.
    d.refer(*b.item(), 65, *sensor);
    {
        auto s = scope("remove");
        a.remove();
    }
    EXPECT_TRUE(sensor->isValid());

    SetupChannel& can = d.canInput("Can0");
    SetupChannel& out = d.output("CanOut");
    d.refer(*out.item(), 1, *can.item());
    d.refreshChannels();
    // Taken beforehand, since removing the output also removes the CAN input it reads from and the
    // item is checked afterwards.
    SetupItemPtr canItem = can.item();
    out.remove();
    EXPECT_FALSE(canItem->isValid());

    SetupItemPtr loose = item(TID_OUTPUT, "Loose"); // no channel object: a temporary one removes it
    SetupChannel::removeChannelItem(loose.get());
    EXPECT_FALSE(loose->isValid());
}

TEST_F(Channels, LinksAndUpdatesFlowFromTheRoots)
{
    SetupChannel& a = d.output("A");
    SetupChannel& b = d.output("B");
    SetupChannel& c = d.output("C");
    d.refer(*b.item(), 1, *a.item());
    d.refer(*c.item(), 1, *b.item());
    d.refreshChannels();
    ASSERT_EQ(a.dependants().size(), 1u);
    EXPECT_EQ(a.dependants()[0].get(), &b);
    EXPECT_EQ(b.dependants()[0].get(), &c);
    EXPECT_EQ(a.sourceEntries(), 0);
    EXPECT_EQ(b.sourceEntries(), 1);
    // Nothing has changed since the last refresh, so there is nothing to relink and the call
    // returns false.
    EXPECT_FALSE(a.refreshLinks(d.setup().changeStamp()));
    // A marker for the update: the label is cleared when C is updated, so an empty label at the
    // end proves that the change of A went through B to C.
    c.setLabel(vork::String("label"));
    {
        auto s = scope("rename");
        a.item()->rename(vork::String("A2"));
    }
    // Renaming the item marks the channel as dirty at once, but the channel keeps its old name "A"
    // until the next refresh.
    EXPECT_TRUE(a.isDirty());
    EXPECT_EQ(text(a.getName()), "A");
    d.refreshChannels();
    EXPECT_EQ(text(a.getName()), "A2");
    EXPECT_FALSE(c.isDirty());
    EXPECT_TRUE(c.label().empty()); // refreshed through its source
}

TEST_F(Channels, UpdatesEndInASourceLoop)
{
    SetupChannel& a = d.output("A");
    SetupChannel& b = d.output("B");
    // The references are written straight to the items. Through setSource the second one would be
    // refused as circular.
    d.refer(*b.item(), 1, *a.item());
    d.refer(*a.item(), 1, *b.item());
    const std::int64_t stamp = d.setup().changeStamp();
    a.refreshLinks(stamp);
    b.refreshLinks(stamp);
    ASSERT_EQ(a.dependants().size(), 1u);
    ASSERT_EQ(b.dependants().size(), 1u);
    // Starts the update by hand at A. It passes to B and from there back to A, where it must stop
    // rather than run round forever.
    a.markDirty();
    a.update();
    EXPECT_FALSE(b.isDirty());
    // From A the walk goes to B, whose source is A again, so B is the last channel before the loop
    // closes.
    EXPECT_EQ(a.getRootSource().get(), &b); // the walk stops where it began
}

TEST_F(Channels, SwappingNamesAndMovingGaugeReferences)
{
    SetupChannel& left = d.output("Left");
    SetupChannel& right = d.output("Right");
    SetupItemPtr gauge;
    SetupItemPtr user = item(TID_OUTPUT, "User");
    {
        auto s = scope("users");
        SetupItemPtr panel = d.setup().rootItem()->appendChild(TID_GROUP);
        gauge = panel->appendChild(TID_GAUGE);
        gauge->setReference(66, left.item().get());
        user->setReference(1, left.item().get());
    }
    // Opens its own undo step. The items keep their identity and only the names change places, so
    // references that go by name now reach the other item.
    left.swapName(right);
    EXPECT_EQ(lastUndoText(d.history()), "Swap channel name");
    EXPECT_EQ(text(left.getName()), "Right");
    EXPECT_EQ(text(right.item()->name()), "Left");
    EXPECT_EQ(gauge->getReference(66), right.item()); // the name copy now names the other item
    {
        auto s = scope("move");
        // Takes the gauge's reference from Right's item to Left's. The output's reference under
        // key 1 already followed the swap to Right's item and has to stay there.
        right.moveGaugeReferencesTo(left);
    }
    EXPECT_EQ(gauge->getReference(66), left.item());
    EXPECT_EQ(user->getReference(1), right.item()); // not a gauge: unchanged
}

TEST_F(Channels, UsedByScreenGauges)
{
    SetupChannel& shown = d.output("Shown");
    SetupChannel& internal = d.output("Internal");
    {
        auto s = scope("gauges");
        // Two gauges that differ in their page alone: one on page item 1 counts as screen use, one
        // on page item 0 does not.
        d.setup().pageItem(1)->appendChild(TID_GAUGE)->setReference(66, shown.item().get());
        d.setup().pageItem(0)->appendChild(TID_GAUGE)->setReference(66, internal.item().get());
    }
    EXPECT_TRUE(SetupChannel::isUsedByScreenGauge(shown.item().get()));
    EXPECT_FALSE(SetupChannel::isUsedByScreenGauge(internal.item().get()));
    EXPECT_FALSE(SetupChannel::isUsedByScreenGauge(nullptr));
}

TEST_F(Channels, ModifierChannelsAndTheirUsers)
{
    SetupChannel& src = d.output("Src");
    SetupChannel& owner = d.output("Owner");
    d.refer(*owner.item(), 1, *src.item());
    SetupItemPtr filter;
    {
        auto s = scope("filter");
        // Puts the filter between Owner and Src: Owner now refers to the filter, and the filter to
        // Src.
        filter = InputModifierChain(owner.item(), 1).addModifier(12);
    }
    SetupChannel& modifier = d.bind(filter);
    EXPECT_EQ(modifier.modifierKind(), 1);
    EXPECT_EQ(owner.modifierKind(), 0);
    EXPECT_EQ(modifier.findUserChannel(), &owner);
    EXPECT_EQ(owner.findUserChannel(), &owner);
    // Src's direct user is now the filter, while the filter's user is Owner. An ordinary output is
    // its own user.
    EXPECT_EQ(src.firstUserChannel().get(), &modifier);
    // The chain covers the modifiers in between, not the source at its end.
    EXPECT_TRUE(owner.usesItemInChain(filter.get()));
    EXPECT_FALSE(owner.usesItemInChain(src.item().get()));
    EXPECT_EQ(owner.getSource(1).get(), &src); // the source lies beyond the modifiers
    // Just the filter still refers to Src; Owner's former direct reference has been replaced, not
    // kept alongside.
    EXPECT_EQ(src.referrerCount(), 1);
}

TEST_F(Channels, ItemValues)
{
    SetupChannel& ch = d.output("Values");
    EXPECT_EQ(ch.outputType(), 1);
    // The answer for an item that has no input number stored.
    EXPECT_EQ(ch.inputId(), 0xffff);
    EXPECT_FALSE(ch.isAutomatic());
    {
        auto s = scope("values");
        ch.setAutomatic();
        ch.setHidden();
        ch.item()->insertUtf16(VID_COMMENT, vork::String("note"));
        ch.setUnitsOverride(vork::UnitAndQuantity { L"F", L"temperature" });
    }
    EXPECT_TRUE(ch.isAutomatic());
    EXPECT_EQ(ch.item()->getValueT<std::uint8_t>(VID_HIDDEN, 0), 1);
    EXPECT_EQ(text(ch.comment()), "note");
    // Stored with the quantity first, "temperature:F", although the structure lists the unit
    // first. Reading it back has to restore that order.
    EXPECT_EQ(text(ch.item()->getString(VID_UNITS_OVERRIDE)), "temperature:F");
    EXPECT_EQ(ch.unitsOverride(), (vork::UnitAndQuantity { L"F", L"temperature" }));
    EXPECT_TRUE(SetupChannel::isRawInputType(TID_A2D));
    EXPECT_FALSE(SetupChannel::isRawInputType(TID_OUTPUT));
    EXPECT_TRUE(d.add(13, "Watch").isTimeChannel());
    EXPECT_FALSE(ch.isTimeChannel());
    {
        auto s = scope("no type");
        ch.item()->deleteValue(VID_OUTPUT_TYPE);
    }
    EXPECT_EQ(ch.outputType(), 1) << "an output without a stored type gives numbers";
}

// A modifier's user is the output that takes it through a source key (1 to 64), found through any
// number of modifiers; an output pointing at it with a higher key or a non-output pointing at it with
// a source key is no user.
TEST(ModifierUsers, OnlyAnOutputsSourceKeyMakesAUser)
{
    enum Referrer { User, OutputWithKey65, GaugeWithSourceKey, SecondModifier };
    struct Case
    {
        const char* name;
        std::vector<Referrer> referrers; // in the order they are made
        const char* found;               // the user channel's name, or null
    };
    const Case cases[] = {
        { "the output taking it as its source", { User }, "User" },
        { "an output with key 65, past the source keys", { OutputWithKey65 }, nullptr },
        { "a gauge with a source key", { GaugeWithSourceKey }, nullptr },
        { "both of those before the user", { OutputWithKey65, GaugeWithSourceKey, User }, "User" },
        { "through a second modifier", { SecondModifier }, "User" },
        { "no referrer", {}, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, because the names "Mod", "User" and "Other" come back in
        // several of them.
        ChannelDocument d;
        // Makes an output that counts as a modifier by writing the modifier type to its item. The
        // returned reference belongs to the document and is valid as long as that case runs.
        const auto modifierOutput = [&d](const char* name) -> SetupChannel& {
            SetupChannel& m = d.output(name);
            SetupUndoScope s(d.setup(), vork::String("kind"));
            m.item()->insertValueT<std::uint8_t>(VID_HX_MOD_TYPE, 1);
            return m;
        };
        SetupChannel& modifier = modifierOutput("Mod");
        for (const Referrer r : c.referrers)
            switch (r) {
            case User:
                d.refer(*d.output("User").item(), 1, *modifier.item());
                break;
            case OutputWithKey65:
                d.refer(*d.output("Other").item(), 65, *modifier.item());
                break;
            case GaugeWithSourceKey: {
                SetupItemPtr gauge;
                {
                    SetupUndoScope s(d.setup(), vork::String("gauge"));
                    gauge = d.setup().pageItem(1)->appendChild(TID_GAUGE);
                }
                d.refer(*gauge, 1, *modifier.item());
                break;
            }
            case SecondModifier: {
                SetupChannel& second = modifierOutput("Mod2");
                // Key 64 is the last source key, the counterpart of the refused 65. The search has
                // to go from Mod to Mod2 through key 64 and on to User through key 2.
                d.refer(*second.item(), 64, *modifier.item());
                d.refer(*d.output("User").item(), 2, *second.item());
                break;
            }
            }
        // Without this the searches could fail or succeed for the wrong reason, as an ordinary
        // output is its own user.
        ASSERT_EQ(modifier.modifierKind(), 1);
        SetupChannel* user = modifier.findUserChannel();
        if (c.found) {
            // Stops the test here on null, before the pointer is used below.
            ASSERT_NE(user, nullptr);
            EXPECT_EQ(text(user->getName()), c.found);
            EXPECT_EQ(user->findUserChannel(), user) << "a user is its own";
        } else {
            EXPECT_EQ(user, nullptr);
        }
    }
}

} // namespace
