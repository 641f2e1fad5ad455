// The gauge base: geometry kept on the display, stored values, names, updates, node events,
// references, properties and setup checks, through a small gauge type of the tests.
#include "trelliq/gauges/gauge.h"

#include <gtest/gtest.h>

#include "gauge_test_helpers.h"
#include "trelliq/gauges/prop_info.h"
#include "trelliq/setup/setup_check_model.h"

namespace {

using namespace gaugetest;

// Drives the base gauge through TestGauge objects that sit over real setup items on a GaugePage.
// The usual path is to make a gauge, assign fields or call a write method, then compare the
// gauge's own fields with the values stored in its item, and often with the undo step count or the
// page revision. Tests that write values directly, or through the lower store methods, mostly open
// a SetupUndoScope around them, while calls such as moveBy, setColour and setFont make their own
// undo step. Class labels live in shared PropInfo entries and outlast a test, so tests that depend
// on a label set or clear it first.
std::int16_t stored(SetupItem& item, std::uint16_t vid)
{
    // Positions are stored as unsigned 16-bit values and read back signed. A missing value gives
    // 0xFFFF, which becomes -1, a number no test here expects, so a write that never happened
    // fails the comparison.
    return static_cast<std::int16_t>(item.getValueT<std::uint16_t>(vid, 0xFFFF));
}

class GaugeBase : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for every test, so setup, page and undo history start afresh
    // each time.
    GaugePage p;
};

TEST_F(GaugeBase, NewGaugeHasTheBaseDefaults)
{
    // The gauge is only constructed, neither created at a rectangle nor loaded, so the checks
    // below see what the constructor leaves in the fields.
    SetupItemPtr item = p.looseItem(200, "plain");
    TestGauge gauge(p.model(), item);
    EXPECT_EQ(gauge.size(), (GaugeSize { 30, 30 }));
    EXPECT_EQ(gauge.position(), (GaugePoint { 0, 0 }));
    EXPECT_EQ(gauge.sizeValue.value, 30);
    EXPECT_FALSE(gauge.nameEditable); // page 1
    EXPECT_TRUE(gauge.isDetached());
    EXPECT_EQ(gauge.inputKey, 66);
}

TEST_F(GaugeBase, KeptOnTheDisplay)
{
    // display type 8: 320 x 240
    struct Case
    {
        const char* name;
        // Only the width and height are used; every gauge starts at 0, 0 whatever the rectangle
        // says.
        GaugeRect start;
        GaugePoint moveTo;
        GaugePoint expected;
    };
    // The largest coordinate is the display size less the gauge size: 320 - 20 = 300 across and
    // 240 - 20 = 220 down. At exactly the display size that limit is 0, so the gauge goes to the
    // edge. A gauge larger than the display has no valid place in that direction and keeps the
    // coordinate it was given.
    const Case cases[] = {
        { "20 wide at 310 is stored at 300", { 0, 0, 20, 20 }, { 310, 10 }, { 300, 10 } },
        { "400 wide keeps 310", { 0, 0, 400, 20 }, { 310, 10 }, { 310, 10 } },
        { "left of the display", { 0, 0, 20, 20 }, { -5, 10 }, { 0, 10 } },
        { "below the display", { 0, 0, 20, 20 }, { 10, 235 }, { 10, 220 } },
        { "above the display", { 0, 0, 20, 20 }, { 10, -3 }, { 10, 0 } },
        { "inside stays", { 0, 0, 20, 20 }, { 100, 100 }, { 100, 100 } },
        { "as wide as the display moves to its left edge", { 0, 0, 320, 20 }, { 5, 10 }, { 0, 10 } },
        { "as tall as the display moves to its top edge", { 0, 0, 20, 240 }, { 10, 5 }, { 10, 0 } },
        { "taller than the display keeps its place", { 0, 0, 20, 300 }, { 10, 5 }, { 10, 5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
        // a size beyond the display is not clamped by the position but by storeSize; set it raw
        gauge->width.assign(static_cast<std::int16_t>(c.start.width));
        // The size must be in place before storePosition, because the limit for the position is
        // worked out from it.
        gauge->height.assign(static_cast<std::int16_t>(c.start.height));
        SetupUndoScope macro(p.setup(), vork::String("move"));
        gauge->x.assign(static_cast<std::int16_t>(c.moveTo.x));
        gauge->y.assign(static_cast<std::int16_t>(c.moveTo.y));
        // The limited position goes both into the fields and into the item, so the two are checked
        // apart.
        gauge->storePosition();
        EXPECT_EQ(gauge->position(), c.expected);
        EXPECT_EQ(stored(*gauge->item(), VID_POSX), c.expected.x);
        EXPECT_EQ(stored(*gauge->item(), VID_POSY), c.expected.y);
    }
}

TEST_F(GaugeBase, StoreSizeLimitsToOnePixelAndTheDisplay)
{
    struct Case
    {
        std::int16_t width;
        std::int16_t height;
        GaugeSize expected;
    };
    // Width and height are limited independently, each to the range from 1 to the display's
    // extent: { -4, 500 } becomes { 1, 240 }, one side raised and the other cut, while { 50, 60 }
    // passes unchanged.
    for (const Case& c : { Case { 0, 10, { 1, 10 } }, Case { 1000, 10, { 320, 10 } }, Case { -4, 500, { 1, 240 } },
             Case { 50, 60, { 50, 60 } } }) {
        SCOPED_TRACE(c.width);
        auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
        SetupUndoScope macro(p.setup(), vork::String("size"));
        gauge->width.assign(c.width);
        gauge->height.assign(c.height);
        gauge->storeSize();
        EXPECT_EQ(gauge->size(), c.expected);
        EXPECT_EQ(stored(*gauge->item(), VID_SIZEX), c.expected.width);
        EXPECT_EQ(stored(*gauge->item(), VID_SIZEY), c.expected.height);
    }
}

TEST_F(GaugeBase, SetSizeAndSingleSize)
{
    auto gauge = p.add<TestGauge>({ 10, 10, 20, 40 });
    const int steps = p.history().commandCount();
    // Setting the size the gauge already has reports false and must not leave an empty undo step
    // behind.
    EXPECT_FALSE(gauge->setSize({ 20, 40 }));
    EXPECT_EQ(p.history().commandCount(), steps);
    gauge->resizable = false;
    // A gauge that is not resizable refuses even a different size and keeps 20 x 40.
    EXPECT_FALSE(gauge->setSize({ 5, 5 }));
    EXPECT_EQ(gauge->size(), (GaugeSize { 20, 40 }));
    gauge->resizable = true;
    EXPECT_TRUE(gauge->setSize({ 25, 45 }));

    // one size value that is the height: setWidth does nothing, storedSize keeps the width
    gauge->singleSize = true;
    gauge->sizeIsHeight = true;
    SetupUndoScope macro(p.setup(), vork::String("single"));
    // With the single value standing for the height, the width has nowhere to be stored, so 99 is
    // dropped and the 25 from setSize stays.
    gauge->setWidth(99);
    EXPECT_EQ(gauge->size().width, 25);
    gauge->setHeight(50);
    EXPECT_EQ(gauge->sizeValue.value, 50);
    EXPECT_EQ(gauge->item()->getValueT<std::uint16_t>(VID_SIZE, 0), 50);
    // The result is put together from two sources: 25 from the width and 50 from the single size
    // value.
    EXPECT_EQ(gauge->storedSize(), (GaugeSize { 25, 50 }));
}

TEST_F(GaugeBase, ConstraintsApplyToEveryAssignment)
{
    auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
    // Integer division drops the last digit, so 57 / 10 * 10 gives 50, a grid of ten pixels.
    gauge->x.constraint = [](const std::int16_t& v) { return static_cast<std::int16_t>(v / 10 * 10); };
    SetupUndoScope macro(p.setup(), vork::String("c"));
    // setRect takes the same path through the constraint as a direct assignment, so the field and
    // the item both end at 50 and cannot drift apart.
    gauge->setRect({ 57, 5, 20, 20 });
    EXPECT_EQ(gauge->x.value, 50);
    EXPECT_EQ(stored(*gauge->item(), VID_POSX), 50);
}

TEST_F(GaugeBase, MissingSizeValuesGiveTheDefaultSize)
{
    // looseItem writes only the type code and the name, so loading finds no size in the item and
    // has to fall back on defaultSize.
    SetupItemPtr item = p.looseItem(200, "no size");
    auto gauge = std::make_shared<TestGauge>(p.model(), item);
    gauge->loadExisting();
    EXPECT_EQ(gauge->size(), (GaugeSize { 30, 30 }));
}

TEST_F(GaugeBase, AutomaticNameFollowsTheInput)
{
    // The label is the part before the colon in automatic names. It is changed in the shared entry
    // and cleared again further down.
    PropInfo::find(vork::String("gaugeClass/TestGauge"))->label = vork::String("Bar");
    SetupChannel& rpm = p.output("RPM");
    auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
    {
        SetupUndoScope macro(p.setup(), vork::String("input"));
        gauge->setInput(vork::GuardedPtr<Channel>(&rpm));
    }
    EXPECT_EQ(U(gauge->inputName()), "RPM");
    EXPECT_EQ(U(gauge->automaticName()), "Bar: RPM");
    EXPECT_EQ(U(gauge->name()), "Bar: RPM");
    EXPECT_EQ(U(gauge->item()->getString(VID_NAME)), "Bar: RPM");

    // without an input: the stored name, else the class label
    {
        SetupUndoScope macro(p.setup(), vork::String("no input"));
        // An empty pointer takes the input away. The name stored while RPM was connected is still
        // in the item, so the automatic name falls back on it instead of losing "RPM".
        gauge->setInput(vork::GuardedPtr<Channel>());
    }
    EXPECT_EQ(U(gauge->automaticName()), "Bar: RPM");
    // With neither input nor stored name the class label is next in line, and once that is cleared
    // too, the fixed word "Gauge".
    SetupItemPtr bare = p.looseItem(200, "");
    TestGauge unnamed(p.model(), bare);
    EXPECT_EQ(U(unnamed.automaticName()), "Bar");
    PropInfo::find(vork::String("gaugeClass/TestGauge"))->label.clear();
    EXPECT_EQ(U(unnamed.automaticName()), "Gauge");
}

TEST_F(GaugeBase, OnPageZeroTheUsersNameSurvivesAnInputChange)
{
    PropInfo::find(vork::String("gaugeClass/TestGauge"))->label.clear(); // other tests name the class
    ScreenPage& zero = *p.setup().screen().page(0);
    SetupChannel& speed = p.output("Speed");
    for (ScreenPage* page : { &zero, &p.page() }) {
        SCOPED_TRACE(page->number());
        GaugeModel& model = page->gaugeModel();
        SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
        // GaugePage::add works on page 1 only, so the same steps are written out here for either
        // page: append an item, create the gauge over it, then put it in the root.
        auto gauge = std::make_shared<TestGauge>(model, model.gaugeList()->insert(-1));
        gauge->createAt({ 0, 0, 10, 10 });
        model.appendAndRenumber(gauge, model.root());
        EXPECT_EQ(gauge->nameEditable, page->number() == 0);
        if (gauge->nameEditable)
            gauge->setName(vork::String("Mine"));
        gauge->setInput(vork::GuardedPtr<Channel>(&speed));
        // On page 0 the user's text wins over the new input. On page 1 the name is rebuilt from
        // it, with "Gauge" in front because the label was cleared above.
        EXPECT_EQ(U(gauge->name()), page->number() == 0 ? "Mine" : "Gauge: Speed");
    }
}

TEST_F(GaugeBase, NameMayNotBeEmpty)
{
    auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
    // A gauge on page 1 has a name that is not editable, so the flag is set by hand to let setName
    // be tried as on page 0.
    gauge->nameEditable = true;
    SetupUndoScope macro(p.setup(), vork::String("n"));
    gauge->setName(vork::String(""));
    EXPECT_EQ(U(gauge->name()), U(gauge->automaticName()));
    // a class without a label and a gauge without name or input: the label "Gauge" is the name
    EXPECT_FALSE(gauge->name().empty());
}

TEST_F(GaugeBase, UniqueNamesOnTheNamedPageStayTakenAfterDeletion)
{
    // only page 0 keeps the user's names; elsewhere the name follows the input
    GaugeModel& model = p.setup().screen().page(0)->gaugeModel();
    auto add = [&](GaugeRect rect) {
        SetupUndoScope macro(p.setup(), vork::String("Add Gauge"));
        auto gauge = std::make_shared<TestGauge>(model, model.gaugeList()->insert(-1));
        gauge->createAt(rect);
        model.appendAndRenumber(gauge, model.root());
        return gauge;
    };
    auto a = add({ 0, 0, 10, 10 });
    auto b = add({ 20, 0, 10, 10 });
    // TestGauge::add asks for a unique name from "Test": the first gauge gets it bare, the next
    // ones get a number appended.
    EXPECT_EQ(U(a->name()), "Test");
    EXPECT_EQ(U(b->name()), "Test1");
    {
        SetupUndoScope macro(p.setup(), vork::String("delete"));
        model.deleteGauge(*a);
    }
    auto c = add({ 40, 0, 10, 10 });
    // Deleting the first gauge does not free "Test". The third gauge therefore gets the next
    // number, and containsName still reports the old name.
    EXPECT_EQ(U(c->name()), "Test2");
    EXPECT_TRUE(model.containsName(vork::String("Test")));
}

TEST_F(GaugeBase, UpdatesCollapseNotifications)
{
    auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
    // The page revision goes up by one for each announced change, so differences from this value
    // count the announcements.
    const std::uint32_t before = p.page().revision();
    gauge->beginUpdate();
    gauge->notifyChanged();
    gauge->notifyChanged();
    gauge->notifyChanged();
    EXPECT_EQ(p.page().revision(), before);
    gauge->endUpdate();
    EXPECT_EQ(p.page().revision(), before + 1);
    // An endUpdate without its beginUpdate throws, announces nothing and leaves the nesting count
    // usable, as the nested updates below show.
    EXPECT_EQ(messageOf<std::logic_error>([&] { gauge->endUpdate(); }), "Gauge::endUpdate() mismatch");
    EXPECT_EQ(p.page().revision(), before + 1);

    gauge->beginUpdate();
    gauge->beginUpdate();
    gauge->notifyChanged();
    // Only the outermost endUpdate announces; the inner one leaves the change pending.
    gauge->endUpdate();
    EXPECT_EQ(p.page().revision(), before + 1);
    gauge->endUpdate();
    EXPECT_EQ(p.page().revision(), before + 2);
}

TEST_F(GaugeBase, OwnRemovalEventDoesNotReload)
{
    auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
    SetupItemPtr other = p.looseItem(200, "other");
    const int loads = gauge->loads;
    // Events are handed over directly, and loads counts the calls of load(). When the gauge's own
    // item is removed there is nothing left to read, so no reload may follow; removal of another
    // item or a value change does reload.
    gauge->onNodeEvent(SetupNodeEvent(gauge->item().get(), NodeRemoved));
    EXPECT_EQ(gauge->loads, loads);
    gauge->onNodeEvent(SetupNodeEvent(other.get(), NodeRemoved));
    EXPECT_EQ(gauge->loads, loads + 1);
    gauge->onNodeEvent(SetupNodeEvent(gauge->item().get(), NodeValueChanged));
    EXPECT_EQ(gauge->loads, loads + 2);
}

TEST_F(GaugeBase, EditsElsewhereReloadTheGauge)
{
    auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
    {
        SetupUndoScope macro(p.setup(), vork::String("elsewhere"));
        // This writes to the item behind the gauge's back. The gauge has to pick up 77 from the
        // change event, and again the old 0 when the step is undone.
        gauge->item()->insertValueT<std::uint16_t>(VID_POSX, 77);
    }
    EXPECT_EQ(gauge->x.value, 77);
    p.history().undo();
    EXPECT_EQ(gauge->x.value, 0);
}

TEST_F(GaugeBase, AGaugeWhoseItemWasRemovedWritesNothing)
{
    auto gauge = p.add<TestGauge>({ 10, 10, 20, 20 });
    {
        SetupUndoScope macro(p.setup(), vork::String("remove"));
        gauge->removeFromSetup();
    }
    // The fields now differ from the 20 and 10 written earlier, so the false results below come
    // from the removed item and not from a lack of changes.
    gauge->width.assign(40);
    gauge->x.assign(50);
    EXPECT_FALSE(gauge->writeSizeIfChanged()) << "nothing written, nothing announced";
    EXPECT_FALSE(gauge->writePositionIfChanged());
}

TEST_F(GaugeBase, WritesAreUndoableStepsAndOnlyWhenChanged)
{
    auto gauge = p.add<TestGauge>({ 10, 10, 20, 20 });
    const int steps = p.history().commandCount();
    gauge->moveBy({ 5, 0 });
    EXPECT_EQ(p.history().commandCount(), steps + 1);
    EXPECT_EQ(stored(*gauge->item(), VID_POSX), 15);
    // A move by nothing changes no value and so adds no undo step.
    gauge->moveBy({ 0, 0 });
    EXPECT_EQ(p.history().commandCount(), steps + 1);
    // The caller passes its current colour along with the new one. Equal colours, as in the first
    // call, write nothing even though the item has no such value yet.
    GaugeColour field { 1, 2, 3, 255 };
    gauge->setColour(VID_LINE_RGB, field, { 1, 2, 3, 255 });
    EXPECT_EQ(p.history().commandCount(), steps + 1);
    gauge->setColour(VID_LINE_RGB, field, { 1, 2, 3, 0 }); // alpha differs: stored without it
    EXPECT_EQ(p.history().commandCount(), steps + 2);
    // Red is in the lowest byte: 1, 2, 3 becomes 0x030201. The alpha decides whether the colour
    // changed but is not stored.
    EXPECT_EQ(gauge->item()->getValueT<std::uint32_t>(VID_LINE_RGB, 0), 0x030201u);
    // The stored colour takes four bytes, so a two-byte write throws and leaves the old value
    // whole.
    EXPECT_EQ(messageOf<vork::InternalException>([&] { gauge->writeUInt16(VID_LINE_RGB, 1); }),
        "ValueInterface::insertValueT: incorrect sizeof");
    EXPECT_EQ(gauge->item()->getValueT<std::uint32_t>(VID_LINE_RGB, 0), 0x030201u);
    // The colour step created the value, so undoing it removes the value rather than setting it to
    // zero.
    p.history().undo();
    EXPECT_FALSE(gauge->item()->hasValue(VID_LINE_RGB));
}

TEST_F(GaugeBase, FontWrittenOnlyWithFaceAndSize)
{
    auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
    GaugeFont field;
    const int steps = p.history().commandCount();
    // An empty face or a size of zero makes the font incomplete, and such a font is refused
    // without an undo step.
    gauge->setFont(field, GaugeFont { vork::String(""), 12, 0 });
    gauge->setFont(field, GaugeFont { vork::String("Face"), 0, 0 });
    EXPECT_EQ(p.history().commandCount(), steps);
    gauge->setFont(field, GaugeFont { vork::String("Face"), 12, 3 });
    EXPECT_EQ(gauge->item()->getValueT<std::uint32_t>(VID_FONT_STYLE, 0), 3u);
    gauge->setFont(field, GaugeFont { vork::String("Face"), 12, 0 });
    // Style 0 is expressed by the value being absent, so going from 3 to 0 removes it while face
    // and size remain.
    EXPECT_FALSE(gauge->item()->hasValue(VID_FONT_STYLE));
    EXPECT_EQ(U(gauge->item()->getString(VID_FONT)), "Face");
    EXPECT_EQ(gauge->item()->getValueT<std::uint16_t>(VID_FONT_POINT_SIZE, 0), 12);
}

TEST_F(GaugeBase, StoredFontReadsWhatIsThereAndItsText)
{
    struct Case
    {
        const char* name;
        const char* face; // null: no face stored
        int sizeBytes; // 0: no size stored; else little-endian bytes
        std::uint32_t size;
        int styleBytes; // 0: no style stored
        std::uint32_t style;
        GaugeFont expected;
        const char* text;
    };
    // Face, size and style are read independently, with an empty face, 14 and 0 standing in for
    // missing ones. The text form prints the size as a signed 16-bit number, so 40000 shows as
    // 40000 - 65536 = -25536 although pointSize keeps 40000.
    const Case cases[] = {
        { "all three", "Face", 2, 12, 4, 5, { vork::String("Face"), 12, 5 }, "Face,12" },
        { "nothing stored", nullptr, 0, 0, 0, 0, { vork::String(), 14, 0 }, ",14" },
        { "a face alone", "Face", 0, 0, 0, 0, { vork::String("Face"), 14, 0 }, "Face,14" },
        { "a style without a size", nullptr, 0, 0, 4, 6, { vork::String(), 14, 6 }, ",14" },
        { "a size above 32767 reads signed", "Big", 2, 40000, 0, 0, { vork::String("Big"), 40000, 0 }, "Big,-25536" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupItemPtr item = p.looseItem(200, "font");
        if (c.face)
            item->insertUtf16(VID_FONT, vork::String(c.face));
        // Writes the low bytes first, so 12 in two bytes is 0C 00. A width of 0 stores nothing,
        // which is how a case leaves a value out.
        auto put = [&item](std::uint16_t vid, std::uint32_t value, int width) {
            std::vector<std::uint8_t> bytes;
            for (int i = 0; i < width; ++i)
                bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
            if (!bytes.empty())
                ASSERT_TRUE(item->insertBytes(vid, bytes));
        };
        put(VID_FONT_POINT_SIZE, c.size, c.sizeBytes);
        put(VID_FONT_STYLE, c.style, c.styleBytes);
        const GaugeFont font = GaugeFont::load(*item);
        EXPECT_EQ(U(font.face), U(c.expected.face));
        EXPECT_EQ(font.pointSize, c.expected.pointSize);
        EXPECT_EQ(font.style, c.expected.style);
        EXPECT_EQ(U(font.toText()), c.text);
    }
}

TEST_F(GaugeBase, DepthOrderFailureNamesTheGauge)
{
    auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
    // The page holds just this one gauge, so there is no place 9 to move its item to.
    gauge->setDepthOrder(9);
    SetupUndoScope macro(p.setup(), vork::String("order"));
    const std::string text = messageOf<vork::Exception>([&] { gauge->writeDepthOrder(); });
    EXPECT_EQ(text, "Failed to set depth order on \"" + U(gauge->name()) + "\" to 9");
}

TEST_F(GaugeBase, OpenGroupOfTheItem)
{
    auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
    // A new gauge item has no child groups, so even index 0 is out of range until one is appended.
    EXPECT_EQ(messageOf<vork::Exception>([&] { gauge->openGroup(0); }), "Gauge::openGroup: invalid group index");
    {
        SetupUndoScope macro(p.setup(), vork::String("sub"));
        gauge->item()->appendChild(TID_GROUP);
    }
    EXPECT_TRUE(gauge->openGroup(0));
}

TEST_F(GaugeBase, SetupCheckOfAMissingInput)
{
    auto gauge = p.add<TestGauge>({ 0, 0, 20, 20 });
    SetupCheckModel& checks = p.setup().setupCheckModel();
    // Emptied first so that the single row expected below can only come from checkInput.
    checks.clear();
    SetupCheckAlgorithmAdhoc& algorithm = checks.algorithm<SetupCheckAlgorithmAdhoc>();
    checks.beginUpdate(algorithm);
    gauge->checkInput(checks);
    checks.endUpdate(algorithm);
    ASSERT_EQ(checks.rowCount(), 1);
    EXPECT_EQ(U(checks.at(0)->message), "Screen 1: " + U(gauge->name()) + ": Missing input");
    EXPECT_EQ(checks.at(0)->severity, SetupCheckItem::Warning);
    EXPECT_EQ(checks.at(0)->subject, gauge->item());
}

TEST_F(GaugeBase, PropertiesAreUndoableAndRefuseWithTheirMessage)
{
    auto gauge = p.add<TestGauge>({ 10, 10, 20, 20 });
    gauge->rebuildProperties();
    const Properties& list = gauge->properties();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(U(list.list()[0]->key()), "gauge/name");
    EXPECT_TRUE(list.list()[0]->isReadOnly()); // page 1: automatic name
    EXPECT_EQ(U(list.list()[0]->info().groupCaption), "Design");
    EXPECT_EQ(U(list.list()[1]->key()), "gauge/left");
    EXPECT_EQ(U(list.list()[1]->info().groupKey), "layout");
    EXPECT_EQ(U(list.list()[2]->key()), "gauge/top");
    GaugeProperty* left = list.find(vork::String("gauge/left"));
    const int steps = p.history().commandCount();
    // The limit is 320 - 20 = 300, and the correction belongs to the same undo step as the edit.
    left->setValueText(vork::String("400"));
    EXPECT_EQ(U(left->valueText()), "300"); // kept on the display
    EXPECT_EQ(p.history().commandCount(), steps + 1);
    EXPECT_EQ(messageOf<PropertyError>([&] { left->setValueText(vork::String("far")); }), "Invalid value");
    std::weak_ptr<Gauge> weak = gauge;
    // This shared pointer keeps one property alive beyond its gauge, while the weak pointer shows
    // that neither the property nor the model keeps the gauge itself alive.
    auto keep = list.list()[1];
    {
        SetupUndoScope macro(p.setup(), vork::String("delete"));
        p.model().deleteGauge(*gauge);
    }
    gauge.reset();
    ASSERT_TRUE(weak.expired());
    // With the gauge gone the property still answers that it is read-only, but reading its value
    // throws.
    EXPECT_TRUE(keep->isReadOnly());
    EXPECT_EQ(messageOf<vork::ObjectExpiredException>([&] { keep->valueText(); }), "Object Expired");
}

TEST_F(GaugeBase, ItemUuidTextForms)
{
    SetupItemPtr item = p.looseItem(200, "u");
    EXPECT_TRUE(readItemUuid(*item).isNil());
    SetupUndoScope macro(p.setup(), vork::String("uuid"));
    // The form without hyphens is read in text order: the first pair 00 is byte 0 and the last
    // pair FF is byte 15.
    item->insertUtf8(VID_UUID_STR, "00112233445566778899AABBCCDDEEFF");
    const vork::Uuid hex = readItemUuid(*item);
    EXPECT_EQ(hex.data()[0], 0x00);
    EXPECT_EQ(hex.data()[15], 0xFF);
    item->insertUtf8(VID_UUID_STR, vork::uuidToNarrowString(hex).c_str());
    EXPECT_EQ(readItemUuid(*item), hex);
    // Text that is no UUID gives the nil value, the same as a missing one, instead of throwing.
    item->insertUtf8(VID_UUID_STR, "not a uuid");
    EXPECT_TRUE(readItemUuid(*item).isNil());
}

} // namespace
