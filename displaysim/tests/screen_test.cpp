// The screen manager: loading screens from hand-made setup images, status texts of missing or damaged
// setups, the gauge and output factories, screen changes and the gauge list.
#include "firmware_fixture.h"
#include "sample_setup.h"

#include "displaysim/bar_gauges.h"
#include "displaysim/can_tx_outputs.h"
#include "displaysim/colour_gradient.h"
#include "displaysim/data_mgr.h"
#include "displaysim/event_mgr.h"
#include "displaysim/graphics.h"
#include "displaysim/indicator_gauges.h"
#include "displaysim/needle_gauges.h"
#include "displaysim/output.h"
#include "displaysim/output_mgr.h"
#include "displaysim/picture_gauges.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"
#include "displaysim/status_outputs.h"
#include "displaysim/system_clock.h"
#include "displaysim/value_gauges.h"

#include "setupvocab/setup_image.h"

#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <typeindex>

namespace {

using namespace displaysim;
using dstest::FirmwareTest;
using dstest::gaugeRecord;
using dstest::imageOf;
using dstest::record;
using dstest::screenRecord;
using dstest::TagList;

// The helpers reach the managers through fw() on each call and hold no pointer themselves, so they
// stay right after a second boot or a TearDown() and SetUp() inside a test.
class ScreenTest : public FirmwareTest
{
protected:
    ScreenMgr& screens() { return *fw().screenMgr; }
    OutputMgr& outputs() { return *fw().outputMgr; }
    /// Runs until a frame newer than the current one was presented.
    void nextFrame()
    {
        const int frames = host.framesPresented;
        // The wait is bounded: after 100 steps of run(1) without a new frame it ends and reports
        // nothing, so a display that stands still can't hang the test.
        for (int i = 0; i < 100 && host.framesPresented == frames; ++i)
            run(1);
    }
    // The gauge list holds gauges of several screens at once, those of screen 0 beside those of
    // the page, so the tests have to count by screen number.
    int gaugesOf(int screen)
    {
        int n = 0;
        for (std::size_t i = 0; i < screens().gauges().count(); ++i)
            n += screens().gauges().at(i)->screen() == screen;
        return n;
    }
    // Status texts are drawn in 0xFFFF00, which is this value in a presented frame. One such pixel
    // counts as a text, so the helper suits only screens without yellow of their own.
    bool yellowIn(const std::vector<std::uint32_t>& frame)
    {
        return std::find(frame.begin(), frame.end(), 0xFFFFFF00u) != frame.end();
    }
};

// The image fuzz target's seed with a gauge of every type (an image of the setup writer's): it is a
// sound image, and its screen makes each of its 24 gauges, one or more of every type the factory has
// but the hidden and the setup gauges.
TEST_F(ScreenTest, TheFuzzSeedWithEveryGaugeMakesAGaugeOfEveryType)
{
    std::ifstream in(std::string(QOR_FUZZ_SEEDS) + "/every_gauge.bin", std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(setup_image::problem(std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size())), "");
    boot(image);
    ASSERT_EQ(screens().currentScreen(), 0);
    // A multiset keeps repeated codes, so its size counts gauges: 24. The set built from it below
    // holds 20 different codes, which leaves 4 gauges that repeat a type.
    std::multiset<std::int16_t> codes;
    for (std::size_t i = 0; i < screens().gauges().count(); ++i)
        if (screens().gauges().at(i)->screen() == 0)
            codes.insert(screens().gauges().at(i)->typeCode());
    EXPECT_EQ(codes.size(), 24u);
    EXPECT_EQ(std::set<std::int16_t>(codes.begin(), codes.end()),
        (std::set<std::int16_t> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 23, 26, 28, 33, 39 }));
}

TEST_F(ScreenTest, ScreenZeroLoadsAtBootAndTheFirstPageFollowsTheSplash)
{
    boot(dstest::splashAndPageImage(300));
    EXPECT_EQ(screens().currentScreen(), 0);
    EXPECT_EQ(screens().fileName(), "Race.qorvx7");
    ASSERT_NE(fw().eventMgr, nullptr);
    EXPECT_EQ(fw().eventMgr->splashMs(), 300);
    EXPECT_TRUE(fw().eventMgr->started());
    run(1);
    EXPECT_EQ(screens().currentScreen(), 253);
    EXPECT_TRUE(fw().clock->splashHold);
    // With the first millisecond this makes 300, the whole splash time, and the splash screen
    // still stands. The 20 ms after it leave some room, so the exact millisecond of the change is
    // not fixed here.
    run(299);
    EXPECT_EQ(screens().currentScreen(), 253);
    run(20);
    EXPECT_EQ(screens().currentScreen(), 1);
    EXPECT_EQ(gaugesOf(0), 1);
    EXPECT_EQ(gaugesOf(1), 1);
    EXPECT_EQ(gaugesOf(253), 0);
}

TEST_F(ScreenTest, WithoutASplashTimeTheFirstPageComesAtOnce)
{
    boot(dstest::splashAndPageImage(0));
    run(15);
    EXPECT_EQ(screens().currentScreen(), 1);
    nextFrame();
    // Row 240 and column 400 are the middle of the 800 by 480 frame. presentPixel() turns the
    // 16-bit screen colour into the 32-bit form of a presented frame.
    EXPECT_EQ(host.lastFrame[240 * 800 + 400], presentPixel(dstest::kBlueScreen));
}

TEST_F(ScreenTest, AMissingPageShowsNoScreen)
{
    boot(dstest::splashAndPageImage(0));
    run(15);
    // The image holds screens 0, 253 and 1. The request for 4 is still taken: page 1 is unloaded
    // and 4 becomes the current screen without a record to load.
    screens().command(CommandLoadScreen, 4);
    EXPECT_EQ(screens().currentScreen(), 4);
    EXPECT_EQ(gaugesOf(1), 0) << "the page left was unloaded";
    nextFrame();
    nextFrame();
    EXPECT_EQ(compareWithGolden(frame(), "no_screen_4"), "");
}

TEST_F(ScreenTest, AMissingSplashScreenShowsNoSplashScreen)
{
    boot(imageOf({ screenRecord(0, dstest::kGreyScreen, { gaugeRecord(10, 0) }) }, { dstest::eventManagerRecord(2000) }));
    run(1);
    EXPECT_EQ(screens().currentScreen(), 253);
    nextFrame();
    nextFrame();
    EXPECT_EQ(compareWithGolden(frame(), "no_splash_screen"), "");
}

TEST_F(ScreenTest, AReferenceWithoutItsIndexShowsRefIndexExpectedAndStopsTheLoad)
{
    TagList broken;
    // A reference is read in a fixed order: name 1039, index 8000, role 1052, rate 1014. This one
    // has no 8000, so the role comes where the index is due.
    broken.u16(1019, 10).text(1039, "Speed").u16(1052, 1).u8(1014, 3);
    const std::string events = record(TagList().u16(1029, 0).u16(1041, 2).u8(1138, 6).u8(1139, 1));
    // The broken record stands between two sound gauges, and a sound event follows, so the counts
    // below show where the load stopped.
    boot(imageOf({ screenRecord(0, dstest::kGreyScreen, { gaugeRecord(10, 0) }),
                     screenRecord(1, dstest::kBlueScreen, { gaugeRecord(37), record(broken), gaugeRecord(10) }, { events }) },
        { dstest::eventManagerRecord(0) }));
    run(15);
    EXPECT_EQ(screens().currentScreen(), 1);
    // The two are the gauge of type 37 and the broken one itself: its type code precedes the
    // reference, so it was made before the fault was met.
    EXPECT_EQ(gaugesOf(1), 2) << "the gauges before the fault stay loaded, the one after is not loaded";
    EXPECT_TRUE(fw().eventMgr->events().empty()) << "the event section is not reached";
    nextFrame();
    nextFrame();
    EXPECT_EQ(compareWithGolden(frame(), "ref_index_expected"), "");
}

TEST_F(ScreenTest, ReferenceFaultsTable)
{
    // The rows break the reference at its different steps, and the text names the part that was
    // due. A record that simply ends gives the end-of-file text, not the one for a missing index.
    const struct {
        const char* name;
        TagList values;
        const char* text;
    } rows[] = {
        { "role where the index belongs", TagList().u16(1019, 10).text(1039, "A").u16(1052, 1), "REF INDEX EXPECTED" },
        { "rate where the role belongs", TagList().u16(1019, 10).text(1039, "A").u16(8000, 0).u8(1014, 1),
            "RID EXPECTED" },
        { "something else where the rate belongs",
            TagList().u16(1019, 10).text(1039, "A").u16(8000, 0).u16(1052, 1).u16(1020, 5), "RATE CODE EXPECTED" },
        { "the record ends after the name", TagList().u16(1019, 10).text(1039, "A"), "UNEXPECTED END OF FILE" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        boot(imageOf({ screenRecord(0, 0, { record(row.values) }) }, {}));
        // Draw the expected text the same way on the same background and compare the drawing layers.
        const std::vector<std::uint16_t> drawn(gfxLayer(0), gfxLayer(0) + 800 * 480);
        // The expected picture goes into the same layer 0, so the firmware's drawing had to be
        // copied before this call overwrites it.
        gfxFillScreen(0);
        gfxTextCentred8x14(row.text, 64, 0xFFFF00);
        EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), gfxLayer(0)));
        // Each row wants a freshly set up display. The framework calls TearDown() once more after
        // the test, so the loop has to end with a fixture that is set up.
        TearDown();
        SetUp();
    }
}

TEST_F(ScreenTest, NoImageShowsNoSetupFile)
{
    boot();
    nextFrame();
    EXPECT_EQ(compareWithGolden(frame(), "no_setup_file"), "");
}

TEST_F(ScreenTest, ASetupWithoutScreenZeroShowsNoStatusText)
{
    // An image is there, unlike in a boot without one, so the text about a missing setup is not
    // due. The current screen reads 0 although no record for it was loaded.
    boot(imageOf({ screenRecord(1, dstest::kBlueScreen, {}) }, {}));
    nextFrame();
    EXPECT_FALSE(yellowIn(host.lastFrame));
    EXPECT_EQ(screens().currentScreen(), 0);
}

TEST_F(ScreenTest, AGaugeOfAnUnknownTypeLoadsNothingAndTheScreenGoesOn)
{
    // Three codes without a class come before three that have one, so a load that stopped at an
    // unknown type would leave the list empty. The gauge of type 38 refers to output 0: were that
    // reference followed, the output count would be 1.
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(38, 0), gaugeRecord(20), gaugeRecord(99), gaugeRecord(10),
        gaugeRecord(37), gaugeRecord(27) }) }, { dstest::eventManagerRecord(0) }));
    GaugeList& list = screens().gauges();
    ASSERT_EQ(list.count(), 3u);
    EXPECT_EQ(list.at(0)->typeCode(), 10);
    EXPECT_EQ(list.at(1)->typeCode(), 37);
    EXPECT_EQ(list.at(2)->typeCode(), 27);
    EXPECT_EQ(list.tickCount(), 0u);
    EXPECT_EQ(outputs().count(), 0u) << "the reference of a gauge without a class is skipped";
    EXPECT_FALSE(yellowIn(host.lastFrame));
}

TEST_F(ScreenTest, GaugeFactoryCodes)
{
    boot(imageOf({ screenRecord(0, 0, {}) }, {}));
    // The last column tells whether createGauge() also puts the gauge on the tick list, as it does
    // for codes 6, 7, 13 and 33. Codes 10 and 37 share a class, so the code is checked apart from
    // the type.
    const struct {
        std::int16_t code;
        std::type_index type;
        bool ticks;
    } rows[] = {
        { 1, typeid(VTBar), false },
        { 2, typeid(HTBar), false },
        { 3, typeid(VSBar), false },
        { 4, typeid(HSBar), false },
        { 5, typeid(BarTacho), false },
        { 6, typeid(ValueGauge), true },
        { 7, typeid(TextGauge), true },
        { 8, typeid(LimiterGauge), false },
        { 9, typeid(BitmapGauge), false },
        { 10, typeid(HiddenGauge), false },
        { 11, typeid(RoundTacho), false },
        { 12, typeid(WarningGauge), false },
        { 13, typeid(ECUTextGauge), true },
        { 14, typeid(ShapeGauge), false },
        { 15, typeid(XHairGauge), false },
        { 16, typeid(EventGauge), false },
        { 23, typeid(GraphGauge), false },
        { 26, typeid(Vx25LightGauge), false },
        { 27, typeid(Vx25SetupGauge), false },
        { 28, typeid(RTachoBMP), false },
        { 33, typeid(MonochromeLEDGauge), true },
        { 37, typeid(HiddenGauge), false },
        { 39, typeid(BitGauge), false },
    };
    GaugeList& list = screens().gauges();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        // The gauges of earlier rows stay in the list, so the tick count is compared with its
        // value just before this creation.
        const std::size_t ticking = list.tickCount();
        Gauge* gauge = list.createGauge(row.code, 2);
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(std::type_index(typeid(*gauge)), row.type);
        EXPECT_EQ(gauge->typeCode(), row.code);
        EXPECT_EQ(gauge->screen(), 2);
        EXPECT_FALSE(gauge->drawn());
        EXPECT_EQ(list.tickCount(), ticking + (row.ticks ? 1 : 0));
        EXPECT_EQ(gauge->isBackground(), row.code == 9 || row.code == 14);
    }
    // Code 21 is not among these, because it gives the data manager and not a null pointer.
    for (const std::int16_t code : { 0, -1, 17, 18, 19, 20, 22, 24, 29, 32, 34, 35, 36, 38, 40, 300 })
        EXPECT_EQ(list.createGauge(code, 2), nullptr) << code;
    // Screen 2 was never loaded; its gauges were made by hand. Leaving goes by the screen number
    // that each gauge was made with, so all of them are removed.
    screens().leaveScreen(2);
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.tickCount(), 0u);
}

// Leaving a screen takes its gauges off the tick list, also when one is the only gauge there.
TEST_F(ScreenTest, LeavingAScreenTakesItsGaugesOffTheTickList)
{
    boot(imageOf({ screenRecord(0, 0, {}) }, {}));
    GaugeList& list = screens().gauges();
    const std::size_t before = list.tickCount();
    for (const int gauges : { 1, 2 }) {
        SCOPED_TRACE(gauges);
        for (int i = 0; i < gauges; ++i)
            ASSERT_NE(list.createGauge(6, 2), nullptr);
        ASSERT_EQ(list.tickCount(), before + static_cast<std::size_t>(gauges));
        screens().leaveScreen(2);
        EXPECT_EQ(list.tickCount(), before);
    }
}

TEST_F(ScreenTest, TheDataManagerIsTheGaugeOfCode21OnEveryScreen)
{
    // Both screens name code 21, yet the list stays empty: the code yields the one data manager
    // that the firmware holds, so leaving a screen has no such gauge to remove.
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(21) }), screenRecord(1, 0, { gaugeRecord(21) }) }, {}));
    EXPECT_EQ(screens().gauges().createGauge(21, 1), fw().dataMgr.get());
    EXPECT_EQ(screens().gauges().createGauge(21, 2), fw().dataMgr.get());
    EXPECT_EQ(screens().gauges().count(), 0u);
    screens().loadScreen(1);
    EXPECT_EQ(screens().gauges().count(), 0u);
}

TEST_F(ScreenTest, OutputFactoryCodes)
{
    boot(imageOf({ screenRecord(0, 0, {}) }, {}));
    EXPECT_EQ(outputs().createOutput(261, "x", 0), nullptr);
    EXPECT_EQ(outputs().createOutput(0, "x", 0), nullptr);
    EXPECT_EQ(outputs().createOutput(-4, "x", 0), nullptr);
    EXPECT_EQ(outputs().createOutput(53, "x", 0), nullptr) << "toggle outputs come from the event factory only";
    // The first record of code 39 makes the event manager and enters it in fw().eventMgr. A later
    // one gets the same object back, and its own name is dropped.
    Output* first = outputs().createOutput(39, "events", 4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fw().eventMgr, first);
    EXPECT_EQ(outputs().createOutput(39, "other", 5), first) << "a second record of code 39";
    EXPECT_EQ(first->name(), "events");
    // The event factory has its own set of codes: it refuses 39 and 242, both of which
    // createOutput() accepts.
    EXPECT_EQ(outputs().createEventOutput(39, "x", 0), nullptr);
    Output* gradient = outputs().createOutput(242, "colour", 6);
    EXPECT_NE(dynamic_cast<ColourGradientOutput*>(gradient), nullptr);
    EXPECT_EQ(gradient->referenceIndex(), 6);
    EXPECT_EQ(outputs().createEventOutput(242, "x", 0), nullptr);
}

TEST_F(ScreenTest, TwoEventManagerRecordsBindTheOneEventManager)
{
    // Each gauge refers to an output record of its own, 0 and 1, and both have code 39. The second
    // reference ends at the object made for the first, which keeps index 0 and so has two readers.
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0), gaugeRecord(10, 1) }) },
        { dstest::eventManagerRecord(500), dstest::eventManagerRecord(700) }));
    ASSERT_EQ(outputs().count(), 1u);
    EXPECT_EQ(outputs().output(0), fw().eventMgr);
    EXPECT_EQ(fw().eventMgr->readers().size(), 2u);
    EXPECT_EQ(fw().eventMgr->referenceIndex(), 0);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(screens().gauges().at(i)->sources(), std::vector<Output*> { fw().eventMgr });
}

TEST_F(ScreenTest, ARequestForScreenSevenChangesNothing)
{
    boot(dstest::splashAndPageImage(0));
    run(15);
    ASSERT_EQ(screens().currentScreen(), 1);
    // Neither 7 nor the 4 of the missing-page test has a record. But 4 becomes the current screen,
    // whereas 7 is turned away and page 1 keeps its gauge.
    screens().command(CommandLoadScreen, 7);
    EXPECT_EQ(screens().currentScreen(), 1);
    EXPECT_EQ(gaugesOf(1), 1);
}

TEST_F(ScreenTest, LeavingAScreenRemovesItsGaugesScreenZeroStays)
{
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0), gaugeRecord(27) }),
                     screenRecord(1, 0, { gaugeRecord(10), gaugeRecord(37), gaugeRecord(10) }),
                     screenRecord(2, 0, { gaugeRecord(37) }) },
        { dstest::eventManagerRecord(0) }));
    screens().loadScreen(1);
    EXPECT_EQ(screens().gauges().count(), 5u);
    screens().loadScreen(2);
    EXPECT_EQ(gaugesOf(0), 2);
    EXPECT_EQ(gaugesOf(1), 0);
    EXPECT_EQ(gaugesOf(2), 1);
    ASSERT_NE(fw().eventMgr, nullptr) << "the output of screen 0 lives on";
}

TEST_F(ScreenTest, ScreenValuesAndPageEvents)
{
    TagList more;
    // 10056 packs the letter into the top byte and 17 into the lowest: 'B' is 0x42, so the word is
    // 0x42000011 and goes out as 'B', 0, 0, 17.
    more.text(2001, "Track.qorvx7").u32(10055, 3).u32(10056, (std::uint32_t('B') << 24) | 17);
    // The event tags arrive in events() as 1029 kind, 1041 page, 1138 type and 1139 button.
    const std::string pageEvent = record(TagList().u16(1029, 0).u16(1041, 2).u8(1138, 6).u8(1139, 1));
    // Keys 9 and 3 lie on the two sides of the rule for the kind: 9 turns the 0 of its record into
    // 3, while 3 leaves the 1 of its record alone.
    const std::string heldEvent = record(TagList().u16(1029, 0).u16(1041, 3).u8(1138, 6).u8(1139, 9));
    const std::string lastKey = record(TagList().u16(1029, 1).u16(1041, 4).u8(1138, 6).u8(1139, 3));
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0) }, { pageEvent, heldEvent, lastKey }, more),
                     screenRecord(1, 0, {}, {}, TagList().text(2001, "Other")) },
        { dstest::eventManagerRecord(0) }));
    EXPECT_EQ(screens().fileName(), "Track.qorvx7");
    EXPECT_EQ(screens().setupVersionNumber(), 3u);
    std::array<std::uint8_t, 8> versionFrame {};
    EXPECT_TRUE(CanTxOutput::encode(32, 0, 0, TimeValue {}, versionFrame.data()));
    EXPECT_EQ(versionFrame, (std::array<std::uint8_t, 8> { 0, 0, 0, 3, 'B', 0, 0, 17 })) << "both words big-endian";
    screens().loadScreen(1);
    EXPECT_EQ(screens().fileName(), "Track.qorvx7") << "the file name comes from screen 0 only";
    const auto& events = fw().eventMgr->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].button, 1);
    EXPECT_EQ(events[0].type, 6);
    EXPECT_EQ(events[0].kind, 0);
    EXPECT_EQ(events[0].page, 2);
    EXPECT_EQ(events[1].button, 9);
    EXPECT_EQ(events[1].kind, 3) << "a key above 3 makes the kind 3";
    EXPECT_EQ(events[2].button, 3);
    EXPECT_EQ(events[2].kind, 1) << "key 3 keeps its kind";
    EXPECT_EQ(events[2].page, 4);
}

// Every field of a page event may be 0: a record of key 0, type 0 and kind 0 is an event too.
TEST_F(ScreenTest, APageEventOfZerosIsKept)
{
    const std::string zeros = record(TagList().u16(1029, 0).u16(1041, 5).u8(1138, 0).u8(1139, 0));
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0) }, { zeros }) }, { dstest::eventManagerRecord(0) }));
    const auto& events = fw().eventMgr->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].button, 0);
    EXPECT_EQ(events[0].type, 0);
    EXPECT_EQ(events[0].kind, 0);
    EXPECT_EQ(events[0].page, 5);
}

// An event record naming an output binds it for key 0 and event 0 too.
TEST_F(ScreenTest, AnOutputEventOfZerosIsBound)
{
    // Tag 8000 names output 1, the second output record of the image, whose code 53 makes it a
    // toggle.
    const std::string zeros
        = record(TagList().text(1039, "Toggle").u16(8000, 1).u16(1029, 0).u8(1138, 0).u8(1139, 0));
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0) }), screenRecord(1, 0, {}, { zeros }) },
        { dstest::eventManagerRecord(0), record(TagList().u16(1040, 53).u8(6013, 0)) }));
    screens().loadScreen(1);
    auto* toggle = dynamic_cast<ToggleOutput*>(fw().outputMgr->find(1));
    ASSERT_NE(toggle, nullptr);
    // Counting the matches, instead of looking for one, makes a binding made twice fail as well as
    // one left out.
    int bound = 0;
    for (const auto& e : fw().eventMgr->events())
        bound += e.output == toggle && e.button == 0 && e.type == 0 && e.screen == 1;
    EXPECT_EQ(bound, 1);
}

// An event record naming an output binds that output to a button on the record's screen; leaving
// the screen drops the binding and, its last user gone, the output.
TEST_F(ScreenTest, AnEventRecordBindsItsOutputToAButtonUntilTheScreenIsLeft)
{
    // Output 1 a toggle; on screen 1 a short press of button 2 gives it event 17.
    const std::string toggleEvent
        = record(TagList().text(1039, "Toggle").u16(8000, 1).u16(1029, 0).u8(1138, 17).u8(1139, 2));
    boot(imageOf({ screenRecord(0, 0, { gaugeRecord(10, 0) }), screenRecord(1, 0, {}, { toggleEvent }),
                     screenRecord(2, 0, {}) },
        { dstest::eventManagerRecord(0), record(TagList().u16(1040, 53).u8(6013, 0)) }));
    // The toggle's one reference is in screen 1. With screen 0 alone nothing has asked for output
    // 1, so it has not been made.
    EXPECT_EQ(fw().outputMgr->find(1), nullptr) << "not before its screen";
    screens().loadScreen(1);
    auto* toggle = dynamic_cast<ToggleOutput*>(fw().outputMgr->find(1));
    ASSERT_NE(toggle, nullptr);
    // The list is read anew on each call. Kind 0 of the record arrives as PressShort, and screen
    // is the one whose record made the binding, not a page to go to.
    const auto bound = [&] {
        int n = 0;
        for (const auto& e : fw().eventMgr->events())
            n += e.output == toggle && e.button == 2 && e.type == 17 && e.kind == PressShort && e.screen == 1;
        return n;
    };
    EXPECT_EQ(bound(), 1);
    EXPECT_FALSE(toggle->state());
    // The press goes into a queue first; update() then hands it to the event bound to button 2.
    fw().eventMgr->enqueue(2, PressShort);
    fw().eventMgr->update();
    EXPECT_TRUE(toggle->state()) << "the press reached the toggle";
    // Screen 2 is blank, so nothing refers to output 1 any more and it is released. The toggle
    // pointer must not be used from here on, which is why the checks go by index and screen
    // number.
    screens().loadScreen(2);
    EXPECT_EQ(fw().outputMgr->find(1), nullptr) << "released with its screen";
    for (const auto& e : fw().eventMgr->events())
        EXPECT_NE(e.screen, 1);
}

} // namespace
