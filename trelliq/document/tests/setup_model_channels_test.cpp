// The setup document's channel operations: channels and sources of every kind, names, external
// equipment, CAN ports of CAN sources and unique names.
#include "trelliq/document/setup_model.h"

#include <gtest/gtest.h>

#include "trelliq/setup/tests/channel_helpers.h"

namespace {

using setuptest::ChannelDocument;
using setuptest::lastUndoText;

// Returns the message of a vork::Exception that the call throws, else the fixed text "no
// exception", so one string comparison covers both the refusal and its wording. An exception of
// another kind is not caught here and fails the test.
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

class DocumentChannels : public ::testing::Test
{
protected:
    SetupModel& setup() { return d.setup(); }
    // The channel goes in through the undoable call, so its step is the one that lastUndoText
    // reads right afterwards.
    SetupItemPtr add(int kind, const char* name)
    {
        return setup().addChannelUndoable(kind, vork::String(name));
    }

    ChannelDocument d;
};

// Kinds 4 to 16 give a TID_OUTPUT item under the setup item. Kinds 1 to 3 have a test of their own
// below, and 0 and 17 are refused. Kinds 6 and 16 both get a TID_SCALAR source, which only the
// VID_HX_MOD_TYPE value checked after the loop tells apart.
TEST_F(DocumentChannels, KindsAndTheirSources)
{
    struct Case
    {
        int kind;
        const char* name;
        std::uint16_t outputType;
        std::uint16_t sourceTid; ///< 0: none
    };
    const Case cases[] = {
        { 4, "Plain", 1, 0 },
        { 5, "Bits", 2, TID_BIT_STRING },
        { 6, "Linear", 1, TID_SCALAR },
        { 7, "Table", 1, TID_FUNCTION },
        { 8, "Alarm", 1, TID_ALARM },
        { 9, "Error", 2, TID_ERROR_STRING },
        { 10, "Pictures", 2, TID_BITMAP_SEL },
        { 11, "Colours", 1, TID_COLOUR_GRADIENT },
        { 12, "Filter", 1, TID_RATE_FILTER },
        { 13, "Watch", 1, TID_STOPWATCH },
        { 14, "Performance", 1, TID_PERFORMANCE_TIMER },
        { 15, "Changes", 1, TID_ON_CHANGE },
        { 16, "Scaled", 1, TID_SCALAR },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupItemPtr item = add(c.kind, c.name);
        ASSERT_TRUE(item);
        EXPECT_EQ(lastUndoText(d.history()), std::string("Add Channel ") + c.name);
        EXPECT_EQ(item->tid(), TID_OUTPUT);
        EXPECT_EQ(item->parentItem(), setup().setupItem());
        EXPECT_EQ(text(item->name()), c.name);
        EXPECT_EQ(item->getValueT<std::uint16_t>(VID_OUTPUT_TYPE, 0), c.outputType);
        SetupItemPtr source = item->getReference(65);
        // A channel without a source reads as type 0 here, which is what the row "Plain" expects.
        // The key of the reference is looked at only where there is a source.
        EXPECT_EQ(source ? source->tid() : 0, c.sourceTid);
        if (source) {
            EXPECT_EQ(item->getReferenceVid(65), VID_NAME);
        }
        // The mark must be absent, not merely 0: addAutoChannel is the call that writes it, as the
        // test of automatic channels shows.
        EXPECT_FALSE(item->hasValue(VID_AUTO));
    }
    SetupItemPtr alarm = d.named(TID_OUTPUT, "Alarm")->getReference(65);
    EXPECT_EQ(alarm->childCount(TID_GROUP), 1); // its first condition
    SetupItemPtr error = d.named(TID_OUTPUT, "Error");
    // The error channel holds a group itself and its source holds another, unlike the alarm, where
    // the group is looked for in the source.
    EXPECT_EQ(error->childCount(TID_GROUP), 1);
    EXPECT_EQ(error->getReference(65)->childCount(TID_GROUP), 1);
    EXPECT_EQ(
        d.named(TID_OUTPUT, "Scaled")->getReference(65)->getValueT<std::uint8_t>(VID_HX_MOD_TYPE, 0), 156);
    EXPECT_EQ(text(d.named(TID_OUTPUT, "Linear")->getReference(65)->name()), "Linear_scalar");
}

// The second channel has to find the source that the first one made. Were it to append its own,
// the two references would differ and the count of gradients would be 2.
TEST_F(DocumentChannels, ColourMapChannelsShareOneSource)
{
    SetupItemPtr a = add(11, "Map A");
    SetupItemPtr b = add(11, "Map B");
    EXPECT_EQ(a->getReference(65), b->getReference(65));
    EXPECT_EQ(text(a->getReference(65)->name()), "Colour Map Operation");
    EXPECT_EQ(setup().setupItem()->childCount(TID_COLOUR_GRADIENT), 1);
}

TEST_F(DocumentChannels, InputsAndCanSources)
{
    SetupItemPtr input = add(1, "Input");
    EXPECT_EQ(input->tid(), TID_SOURCE);
    EXPECT_EQ(input->parentItem(), setup().setupItem());
    EXPECT_EQ(text(input->name()), "Input");
    const std::vector<std::uint16_t> types = setup().externalEquipmentTypes();
    ASSERT_EQ(types, (std::vector<std::uint16_t> { EQUIP_EXTERNAL }));
    // The loop below relies on a new document having two pieces of external equipment: kind 2
    // belongs to index 0 and kind 3 to index 1, hence kind - 2 for the parent, the equipment index
    // and the port.
    ASSERT_EQ(setup().rootItem()->childCount(EQUIP_EXTERNAL), 2);
    for (int kind : { 2, 3 }) {
        SCOPED_TRACE(kind);
        SetupItemPtr can = add(kind, kind == 2 ? "Can A" : "Can B");
        EXPECT_EQ(can->tid(), TID_SOURCE);
        EXPECT_EQ(can->parentItem(), setup().rootItem()->childItem(EQUIP_EXTERNAL, kind - 2));
        EXPECT_TRUE(can->hasValue(VID_CAN_OUTPUT));
        EXPECT_EQ(setup().externalEquipmentIndexOf(*can), kind - 2);
        EXPECT_EQ(setup().canPortOf(*can), kind - 2);
    }
    // A plain input lies under the setup item and not under external equipment, so both questions
    // answer -1.
    EXPECT_EQ(setup().externalEquipmentIndexOf(*input), -1);
    EXPECT_EQ(setup().canPortOf(*input), -1);
    EXPECT_EQ(setup().externalEquipment(1), setup().rootItem()->childItem(EQUIP_EXTERNAL, 1));
    EXPECT_FALSE(setup().externalEquipment(2));
    EXPECT_FALSE(setup().externalEquipment(-1));
    {
        // With the second equipment gone, kind 3 has no index 1 to go to, and the call must throw
        // and not fall back to the equipment that is left.
        SetupUndoScope scope(setup(), vork::String("drop equipment"));
        setup().rootItem()->removeChild(EQUIP_EXTERNAL, 1);
    }
    EXPECT_EQ(what([&] { add(3, "Can C"); }), "addCanSource: Invalid source external equipment index");
}

TEST_F(DocumentChannels, RefusalsCreateNothing)
{
    add(4, "Speed");
    // Counted once "Speed" exists. Kind 6 would make an output and a scalar, so both counts are
    // needed to show that the duplicate name is found before either item is made.
    const int outputs = setup().setupItem()->childCount(TID_OUTPUT);
    const int scalars = setup().setupItem()->childCount(TID_SCALAR);
    EXPECT_EQ(what([&] { add(6, "Speed"); }), "Duplicate channel name: Speed");
    EXPECT_EQ(what([&] { add(17, "Other"); }), "SetupModel::addChannel: Unhandled channel type");
    EXPECT_EQ(what([&] { add(0, "Other"); }), "SetupModel::addChannel: Unhandled channel type");
    EXPECT_EQ(setup().setupItem()->childCount(TID_OUTPUT), outputs);
    EXPECT_EQ(setup().setupItem()->childCount(TID_SCALAR), scalars);
}

TEST_F(DocumentChannels, AutomaticChannels)
{
    SetupItemPtr item = setup().addAutoChannel(6, vork::String("Auto"));
    EXPECT_EQ(item->getValueT<std::uint8_t>(VID_AUTO, 0), 1);
    EXPECT_EQ(lastUndoText(d.history()), "Add Channel Auto");
}

TEST_F(DocumentChannels, UniqueNames)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> existing;
        const char* base;
        const char* prefix;
        const char* suffix;
        const char* expected;
    };
    // In "firstFreeNumber" the base and 1 are taken, 2 is free, so the answer is "Oil.2" although
    // 3 exists. In "numberedFormWithoutBase" nothing is called "Oil", yet "Oil.2" alone is enough
    // to make the base count as taken, and the lowest free number gives "Oil.1". In the last row
    // the bare prefix stands for number 0, so 1 is still free.
    const Case cases[] = {
        { "freeBase", {}, "Oil", "Oil.", "", "Oil" },
        { "takenBase", { "Oil" }, "Oil", "Oil.", "", "Oil.1" },
        { "firstFreeNumber", { "Oil", "Oil.1", "Oil.3" }, "Oil", "Oil.", "", "Oil.2" },
        { "numberedFormWithoutBase", { "Oil.2" }, "Oil", "Oil.", "", "Oil.1" },
        { "secondForm", { "RPM1", "RPM2" }, "RPM1", "RPM", "", "RPM3" },
        { "secondFormFree", {}, "RPM1", "RPM", "", "RPM1" },
        { "suffix", { "T(1)" }, "T(1)", "T(", ")", "T(2)" },
        { "prefixWithoutNumberCountsAsZero", { "Gauge:Modifier." }, "Gauge:Modifier.1", "Gauge:Modifier.", "",
            "Gauge:Modifier.1" },
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A document for each case, since names left by an earlier row would count as taken in the
        // next.
        ChannelDocument fresh;
        for (const char* n : c.existing)
            fresh.setup().addChannelUndoable(4, vork::String(n));
        EXPECT_EQ(text(fresh.setup().uniqueName(
                      TID_OUTPUT, vork::String(c.base), vork::String(c.prefix), vork::String(c.suffix))),
            c.expected);
        ++round;
    }
    // items of another type do not count
    EXPECT_EQ(text(setup().uniqueName(
                  TID_SCALAR, vork::String("EVENT MGR"), vork::String("EVENT MGR."), vork::String())),
        "EVENT MGR");
}

} // namespace
