// Channel sensors: type changes with sensor templates, library sensors, pasting, unsharing, units
// and linear conversions between units.
#include "trelliq/setup/setup_channel.h"

#include <gtest/gtest.h>

#include "channel_helpers.h"
#include "testing/testsupport.h"
#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/sensor_library.h"
#include "trelliq/setup/units.h"
#include "vork/sys/uuid.h"

namespace {

using setuptest::ChannelDocument;
using setuptest::lastUndoText;

// Returns the message of the vork::Exception that the call throws. A call that throws nothing
// gives "no exception", so a refusal that fails to happen shows up as a plain text mismatch. Other
// exception types pass through to the test.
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

vork::UnitAndQuantity units(const wchar_t* quantity, const wchar_t* unit)
{
    // The parameters come as quantity, then unit, but the aggregate is filled with the unit first.
    // Swapping the two here would compile and quietly turn temperature:C into C:temperature.
    return vork::UnitAndQuantity { unit, quantity };
}

class ChannelSensors : public ::testing::Test
{
protected:
    // The undo step lasts as long as the returned object, so callers keep it in a named variable
    // inside a block of its own. The block closes the step before the next channel call makes its
    // own.
    SetupUndoScope scope(const char* text) { return SetupUndoScope(d.setup(), vork::String(text)); }

    // GoogleTest builds a new fixture for each test, so channel names and history counts start
    // afresh in each one. Loops inside a test share this one document.
    ChannelDocument d;
};

TEST_F(ChannelSensors, LinearThenTableThenLinearBringsTheOldScalarBack)
{
    SetupChannel& oil = d.add(6, "Oil");
    SetupItemPtr linear = oil.getSensor();
    {
        auto s = scope("scaling");
        // Values set by hand, so that finding 2.5 and 1.0 again after the round trip shows the old
        // scalar was kept and not made anew.
        linear->insertValueT<double>(VID_MULTIPLIER, 2.5);
        linear->insertValueT<double>(VID_OFFSET, 1.0);
    }
    SetupItemPtr table = oil.setSensorType(TID_FUNCTION);
    EXPECT_EQ(lastUndoText(d.history()), "Change sensor type on channel Oil");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->tid(), TID_FUNCTION);
    EXPECT_EQ(text(table->name()), "Oil");
    EXPECT_TRUE(oil.hasFunctionSensor());
    // Changing the type does not delete the scalar: a template under the channel's item now holds
    // it.
    EXPECT_EQ(oil.item()->childCount(TID_REF_TEMPLATE), 1);
    SetupItemPtr back = oil.setSensorType(TID_SCALAR);
    // The very same item returns, not a copy with equal values.
    EXPECT_EQ(back, linear);
    EXPECT_EQ(back->getValueT<double>(VID_MULTIPLIER, 0), 2.5);
    EXPECT_EQ(back->getValueT<double>(VID_OFFSET, 0), 1.0);
    EXPECT_TRUE(oil.hasScalarSensor());
    EXPECT_EQ(oil.item()->childCount(TID_REF_TEMPLATE), 2); // one per sensor type left
    // Going to the table a second time takes it from its template in the same way, and one undo
    // then leads back to the scalar.
    EXPECT_EQ(oil.setSensorType(TID_FUNCTION), table);
    d.history().undo();
    EXPECT_EQ(oil.getSensor(), linear);
}

// Templates without a sensor type (left by an older program) go when a sensor is stored, wherever
// they stand; the stored one keeps its type.
TEST_F(ChannelSensors, TemplatesWithoutATypeGoWhenASensorIsStored)
{
    SetupChannel& oil = d.add(6, "Oil");
    {
        auto s = scope("stale");
        // Appended without a VID_REF value, which is where a template records its sensor type.
        oil.item()->appendChild(TID_REF_TEMPLATE);
        oil.item()->appendChild(TID_REF_TEMPLATE);
    }
    ASSERT_EQ(oil.item()->childCount(TID_REF_TEMPLATE), 2);
    ASSERT_TRUE(oil.setSensorType(TID_FUNCTION)); // the scalar is stored as a template
    // Two untyped templates go and one typed one comes: 2 - 2 + 1 = 1.
    ASSERT_EQ(oil.item()->childCount(TID_REF_TEMPLATE), 1);
    SetupItemPtr kept = oil.item()->childAt(TID_REF_TEMPLATE, 0);
    EXPECT_EQ(kept->getValueT<std::uint16_t>(VID_REF, 0), TID_SCALAR);
    // A template refers to its sensor under 65, the same reference number by which a channel's
    // item refers to its current sensor.
    EXPECT_TRUE(kept->findReferenceEntry(65));
}

TEST_F(ChannelSensors, TheSameTypeChangesNothing)
{
    SetupChannel& oil = d.add(6, "Oil");
    SetupItemPtr sensor = oil.getSensor();
    // Taken before the call so that even an empty undo step would be noticed.
    const int steps = d.history().commandCount();
    EXPECT_EQ(oil.setSensorType(TID_SCALAR), sensor);
    EXPECT_EQ(d.history().commandCount(), steps);
}

TEST_F(ChannelSensors, OutputTypeFollowsTheSensorClass)
{
    SetupChannel& ch = d.add(6, "Gear");
    ch.setSensorType(TID_BIT_STRING);
    // The output type is not set here; it comes out of the sensor type, 2 for a bit string and 1
    // for an alarm.
    EXPECT_EQ(ch.outputType(), 2);
    EXPECT_TRUE(ch.isOutputType2());
    // The sensor's name can carry a suffix for its type, whereas a function sensor made on a
    // channel named Oil is called just Oil.
    EXPECT_EQ(text(ch.getSensor()->name()), "Gear_bit string");
    ch.setSensorType(TID_ALARM);
    EXPECT_EQ(ch.outputType(), 1);
    EXPECT_TRUE(ch.isAlarm());
}

// The kind the channel editor opens its page by follows the sensor's type.
TEST_F(ChannelSensors, KindCodeFollowsTheSensorType)
{
    struct Case
    {
        std::uint16_t type;
        int kind;
    };
    SetupChannel& ch = d.add(6, "Probe");
    EXPECT_EQ(ch.kindCode(), 1); // linear
    // One channel runs through the whole list, so each case starts from the sensor the one before
    // left. The scalar stands last to show that 1 is reached again by a change and is not just the
    // starting value. Maximum and average share kind 5, and an alarm gives 0.
    for (const Case& c : { Case { TID_FUNCTION, 2 }, Case { TID_SENSOR_LIBRARY, 3 }, Case { TID_BIT_STRING, 4 },
             Case { TID_BITMASK, 6 }, Case { TID_DIFFERENTIATOR, 7 }, Case { TID_MATHS, 8 }, Case { TID_ETA_SSR, 9 },
             Case { TID_HISTORY_STRING, 10 }, Case { TID_IF_SENSOR, 11 }, Case { TID_CASE, 12 },
             Case { TID_INTEGRATOR, 13 }, Case { TID_ON_CHANGE, 14 }, Case { TID_TOGGLE_SSR, 15 },
             Case { TID_COMSTR, 16 }, Case { TID_FREEZE, 17 }, Case { TID_MAX, 5 }, Case { TID_AVERAGE, 5 },
             Case { TID_ALARM, 0 }, Case { TID_SCALAR, 1 } }) {
        SCOPED_TRACE(c.type);
        // setSensorType refuses a persistently shared type that has no instance in the setup, so
        // one is added first. The childAt test avoids adding a second where the document already
        // has one.
        if (isPersistentlySharedType(c.type) && !d.top().childAt(c.type, 0)) // one instance serves all
            setuptest::addNamed(d.setup(), d.top(), c.type, "shared");
        ch.setSensorType(c.type);
        EXPECT_EQ(ch.kindCode(), c.kind);
    }
}

TEST_F(ChannelSensors, LibrarySensorOfItsOwnAndItsReplacement)
{
    SetupChannel& oil = d.add(6, "Oil");
    SetupItemPtr linear = oil.getSensor();
    // The call returns the sensor itself, not the TID_SENSOR_LIBRARY item that holds it, which is
    // why its type is TID_SCALAR.
    SetupItemPtr library = oil.setSensorType(TID_SENSOR_LIBRARY);
    ASSERT_TRUE(library);
    EXPECT_TRUE(oil.isLibrarySensor());
    EXPECT_EQ(library->tid(), TID_SCALAR);
    SetupItemPtr holder = oil.item()->childAt(TID_SENSOR_LIBRARY, 0);
    ASSERT_TRUE(holder);
    // The layout is channel item, then holder, then sensor. The holder's VID_REF names the type of
    // the sensor below it, so the two must agree.
    EXPECT_EQ(holder->getValueT<std::uint16_t>(VID_REF, 0), TID_SCALAR);
    EXPECT_EQ(library->parentItem(), holder);
    // The channel refers to a library sensor through its UUID value, not through its name.
    EXPECT_EQ(oil.item()->getReferenceVid(65), VID_UUID_STR);
    vork::Uuid id;
    EXPECT_TRUE(vork::Uuid::parse(id, library->name())); // named by its UUID
    // A library sensor counts as shared even when a single channel uses it, so hasOwnSensor is
    // false and code that edits own sensors leaves it alone.
    EXPECT_TRUE(oil.isSensorShared());
    EXPECT_FALSE(oil.hasOwnSensor());
    const int steps = d.history().commandCount();
    // Asking for the library type again must neither make a second sensor nor add an undo step.
    EXPECT_EQ(oil.setSensorType(TID_SENSOR_LIBRARY), library);
    EXPECT_EQ(d.history().commandCount(), steps);
    // its own type replaces a library sensor: the linear sensor comes back from its template
    EXPECT_EQ(oil.setSensorType(TID_SCALAR), linear);
    EXPECT_FALSE(oil.isLibrarySensor());
}

// A library holder left without a sensor type, or without a sensor of its type, is refused; the
// channel keeps the sensor it had, which sensorOf finds through the channel's item.
TEST_F(ChannelSensors, ADamagedLibraryHolderIsRefused)
{
    // The first case has a holder with no type at all. The second names a type, TID_FUNCTION, but
    // has no such child below it. The two messages tell these apart.
    const struct
    {
        const char* name;
        std::uint16_t type; ///< 0: no VID_REF
        const char* message;
    } cases[] = {
        { "no type", 0, "Invalid library sensor reference" },
        { "no sensor of its type", TID_FUNCTION, "Invalid library sensor reference (2)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a channel of its own, since the holder added below stays in the document
        // that the loop shares.
        SetupChannel& oil = d.add(6, c.name);
        SetupItemPtr linear = oil.getSensor();
        ASSERT_TRUE(linear);
        EXPECT_EQ(SetupChannel::sensorOf(oil.item().get()), linear);
        {
            auto s = scope("holder");
            // With a holder already in place, the request for a library sensor meets this one and
            // is refused, where a channel without a holder would get a new one.
            SetupItemPtr holder = oil.item()->appendChild(TID_SENSOR_LIBRARY);
            if (c.type != 0)
                holder->insertValueT<std::uint16_t>(VID_REF, c.type);
        }
        EXPECT_EQ(what([&] { oil.setSensorType(TID_SENSOR_LIBRARY); }), c.message);
        EXPECT_FALSE(oil.isLibrarySensor());
        EXPECT_EQ(SetupChannel::sensorOf(oil.item().get()), linear);
    }
    // A null item is allowed and gives no sensor.
    EXPECT_FALSE(SetupChannel::sensorOf(nullptr));
}

TEST_F(ChannelSensors, UnitsOnASharedSensorUnshareItFirst)
{
    SetupChannel& oil = d.add(6, "Oil");
    SetupChannel& other = d.output("Oil2");
    SetupItemPtr shared = oil.getSensor();
    // Pointing reference 65 of Oil2 at Oil's sensor is all it takes to share it, and both channels
    // then report it as shared.
    d.refer(*other.item(), 65, *shared);
    EXPECT_TRUE(other.isSensorShared());
    EXPECT_TRUE(oil.isSensorShared());
    // The units must land on a copy made for Oil2. Written to the shared sensor, they would change
    // Oil as well, which the check for a missing VID_INPUT_UNITS below rules out.
    other.setInputUnits(units(L"temperature", L"C"));
    EXPECT_EQ(lastUndoText(d.history()), "Set input units on channel 'Oil2'");
    SetupItemPtr own = other.getSensor();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(text(own->name()), "Oil2"); // named from the channel's display name
    EXPECT_EQ(text(own->getString(VID_INPUT_UNITS)), "temperature:C");
    EXPECT_FALSE(shared->hasValue(VID_INPUT_UNITS));
    EXPECT_TRUE(other.hasOwnSensor());
    // With Oil2 gone from it, the original has one user left and is Oil's own again.
    EXPECT_TRUE(oil.hasOwnSensor());
    EXPECT_EQ(other.getInputUnits(), units(L"temperature", L"C"));
    EXPECT_EQ(other.getSensorUnits(), units(L"temperature", L"C")); // falls back to the input units

    // the display name, and the first free number once a sensor of the type bears it
    SetupChannel& third = d.output("Oil:Value");
    d.refer(*third.item(), 65, *shared);
    third.setSensorUnits(units(L"pressure", L"bar"));
    EXPECT_EQ(text(third.getSensor()->name()), "Oil");
    // Sensor units are stored twice, on the channel's item and on the sensor, as quantity:unit.
    // Input units were looked for on the sensor.
    EXPECT_EQ(text(third.item()->getString(VID_UNITS)), "pressure:bar");
    EXPECT_EQ(text(third.getSensor()->getString(VID_UNITS)), "pressure:bar");
    // The undo text uses the full channel name, while the sensor is named from the display name.
    EXPECT_EQ(lastUndoText(d.history()), "Set units on channel 'Oil:Value'");
    SetupChannel& fourth = d.output("Oil:Sensor");
    d.refer(*fourth.item(), 65, *shared);
    fourth.setSensorUnits(units(L"pressure", L"bar"));
    // Oil:Sensor also has the display name Oil. The third channel's scalar took that name above,
    // so this one becomes Oil.1.
    EXPECT_EQ(text(fourth.getSensor()->name()), "Oil.1");
}

TEST_F(ChannelSensors, UnitRefusals)
{
    SetupChannel& integrated = d.output("Distance");
    // The document comes with an integrator at its top, so this channel can refer to it without
    // one being added.
    d.refer(*integrated.item(), 65, *d.top().childAt(TID_INTEGRATOR, 0));
    SetupChannel& library = d.add(6, "Lib");
    library.setSensorType(TID_SENSOR_LIBRARY);
    SetupChannel& bare = d.output("Bare");
    const int steps = d.history().commandCount();
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    // The kind of sensor decides the refusal: persistently shared, library, or none at all. The
    // channels are captured by reference and must outlive this table.
    const Case cases[] = {
        { "sensorUnitsPersistent", [&] { integrated.setSensorUnits(units(L"distance", L"km")); },
            "Can't set sensor units on channel with persitently shared sensor" },
        { "inputUnitsPersistent", [&] { integrated.setInputUnits(units(L"distance", L"km")); },
            "Can't set input units on channel with persitently shared sensor" },
        { "sensorUnitsLibrary", [&] { library.setSensorUnits(units(L"distance", L"km")); },
            "Can't set sensor units on channel with library sensor" },
        { "inputUnitsLibrary", [&] { library.setInputUnits(units(L"distance", L"km")); },
            "Can't set input units on channel with library sensor" },
        { "inputUnitsWithoutSensor", [&] { bare.setInputUnits(units(L"distance", L"km")); },
            "Can't set input units on channel that does not have a sensor" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(what(c.call), c.message);
    }
    // Compared once after the whole loop, so a step left behind by any of the refusals would fail
    // here.
    EXPECT_EQ(d.history().commandCount(), steps);
    EXPECT_TRUE(integrated.hasPersistentlySharedSensor());
}

TEST_F(ChannelSensors, PastedSensorKeepsTheTargetsNameAndUuid)
{
    SetupChannel& oil = d.add(6, "Oil");
    SetupItemPtr sensor = oil.getSensor();
    const vork::Uuid id(true);
    {
        // The target has a UUID before the paste and the copied sensor gets another, so the check
        // below can tell whose survived.
        auto s = scope("uuid");
        sensor->setUuid(id);
    }
    Calbrin5::LegacySession clipboard;
    StoreItem* copied = Calbrin5::appendItem(clipboard.root(), TID_SCALAR);
    // The insert calls on the session take no item and write to its current one, so this must come
    // before them.
    clipboard.setCurrentItem(copied);
    clipboard.insertUtf16(VID_NAME, vork::String("Clip"));
    clipboard.setUuid(vork::Uuid(true));
    clipboard.insertValueT<double>(VID_MULTIPLIER, 3.0);
    clipboard.insertValueT<double>(VID_OFFSET, 2.0);
    // A child item, to show that pasting brings the contents below the sensor and not just its
    // values.
    Calbrin5::appendItem(copied, TID_NOTES);

    oil.pasteSensor(copied);
    EXPECT_EQ(lastUndoText(d.history()), "Paste sensor on channel Oil");
    // Both sensors are scalars, so the channel's item is filled in place and references to it stay
    // good. Its name stays Oil_scalar and does not become Clip.
    EXPECT_EQ(oil.getSensor(), sensor);
    EXPECT_EQ(text(sensor->name()), "Oil_scalar");
    std::vector<std::uint8_t> uuid;
    sensor->getBytes(VID_UUID_STR, uuid);
    // 32 hex digits and the closing zero. The stored value includes that zero, hence the
    // comparison over 33 characters.
    char hex[33];
    vork::uuidToHex(id.data(), hex);
    EXPECT_EQ(std::string(uuid.begin(), uuid.end()), std::string(hex, 33));
    EXPECT_EQ(sensor->getValueT<double>(VID_MULTIPLIER, 0), 3.0);
    EXPECT_EQ(sensor->getValueT<double>(VID_OFFSET, 0), 2.0);
    EXPECT_EQ(sensor->childCount(TID_NOTES), 1);
    EXPECT_FALSE(sensor->hasValue(VID_AUTO)); // everything else comes from the copied sensor

    // another type: the channel gets a sensor of that type first; a missing UUID stays missing
    StoreItem* table = Calbrin5::appendItem(clipboard.root(), TID_FUNCTION);
    Calbrin5::appendItem(table, TID_FT_IOPAIR);
    SetupChannel& gear = d.add(6, "Gear");
    // Gear starts with a scalar, so the paste has to change the type to TID_FUNCTION before it can
    // copy anything.
    gear.pasteSensor(table);
    SetupItemPtr pasted = gear.getSensor();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->tid(), TID_FUNCTION);
    EXPECT_EQ(text(pasted->name()), "Gear");
    EXPECT_FALSE(pasted->hasValue(VID_UUID_STR));
    EXPECT_EQ(pasted->childCount(TID_FT_IOPAIR), 1);
}

TEST_F(ChannelSensors, UnitCatalogueConversions)
{
    vork::RefCountedGuardedPtr<UnitQuantityModel> catalogue = d.setup().unitQuantityModel();
    struct Case
    {
        const char* name;
        vork::UnitAndQuantity from, to;
        bool ok;
        double gain, offset;
    };
    // The result is from * gain + offset: 100 C gives 100 * 1.8 + 32 = 212 F, and 36 kph gives 36
    // / 3.6 = 10 m/s. The last case has equal units on both sides and still fails, because the
    // catalogue does not know the quantity.
    const Case cases[] = {
        { "sameUnit", units(L"speed", L"km/h"), units(L"speed", L"km/h"), true, 1, 0 },
        { "celsiusToFahrenheit", units(L"temperature", L"C"), units(L"temperature", L"F"), true, 1.8, 32 },
        { "alias", units(L"speed", L"kph"), units(L"speed", L"m/s"), true, 1 / 3.6, 0 },
        { "otherQuantity", units(L"speed", L"km/h"), units(L"temperature", L"C"), false, 0, 0 },
        { "unknownUnit", units(L"speed", L"furlongs"), units(L"speed", L"m/s"), false, 0, 0 },
        { "unknownQuantity", units(L"mood", L"x"), units(L"mood", L"x"), false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value no case expects. A refused conversion must leave both results untouched, so they
        // have to read -7 afterwards.
        double gain = -7;
        double offset = -7;
        EXPECT_EQ(catalogue->conversion(c.from, c.to, gain, offset), c.ok);
        EXPECT_NEAR(gain, c.ok ? c.gain : -7, 1e-12);
        EXPECT_NEAR(offset, c.ok ? c.offset : -7, 1e-12);
    }
}

TEST_F(ChannelSensors, LinearConversionBetweenUnits)
{
    SetupChannel& speed = d.output("Speed");
    {
        auto s = scope("convert");
        // The channel has no sensor yet, so even the conversion 1 and 0 is a change: a scalar is
        // made and the call returns true.
        EXPECT_TRUE(speed.setLinearConversion(units(L"speed", L"km/h"), units(L"speed", L"km/h")));
    }
    ASSERT_TRUE(speed.hasScalarSensor());
    EXPECT_EQ(speed.getSensor()->getValueT<double>(VID_MULTIPLIER, 0), 1.0);
    // The fallback 9 tells a stored 0 from a missing value, which a fallback of 0 would hide.
    // VID_RECIPROCAL is read the same way below.
    EXPECT_EQ(speed.getSensor()->getValueT<double>(VID_OFFSET, 9), 0.0);
    {
        auto s = scope("again");
        // The scalar already holds this conversion, so nothing changes and the result is false.
        // False here does not mean that the units could not be converted.
        EXPECT_FALSE(speed.setLinearConversion(units(L"speed", L"km/h"), units(L"speed", L"km/h")));
        EXPECT_TRUE(speed.setLinearConversion(units(L"temperature", L"C"), units(L"temperature", L"F")));
    }
    EXPECT_EQ(speed.getSensor()->getValueT<double>(VID_MULTIPLIER, 0), 1.8);
    EXPECT_EQ(speed.getSensor()->getValueT<double>(VID_OFFSET, 0), 32.0);
    EXPECT_EQ(speed.getSensor()->getValueT<std::uint8_t>(VID_RECIPROCAL, 9), 0);
}

TEST_F(ChannelSensors, PersistentlySharedSensorsAreReferencedNotCopied)
{
    SetupChannel& first = d.output("First");
    // A plain output does not bring a gradient instance, and setSensorType does not make one
    // either.
    EXPECT_EQ(what([&] { first.setSensorType(TID_COLOUR_GRADIENT); }), "Sensor instance not found");
    // Adding a channel of kind 11 does create the instance, and from then on the second channel
    // can refer to it.
    SetupChannel& map = d.add(11, "Map");
    SetupItemPtr shared = map.getSensor();
    ASSERT_TRUE(shared);
    EXPECT_EQ(text(shared->name()), "Colour Map Operation");
    SetupChannel& second = d.output("Second");
    EXPECT_EQ(second.setSensorType(TID_COLOUR_GRADIENT), shared);
    EXPECT_EQ(d.top().childCount(TID_COLOUR_GRADIENT), 1);
    const int integrators = d.top().childCount(TID_INTEGRATOR);
    EXPECT_EQ(first.setSensorType(TID_INTEGRATOR), d.top().childAt(TID_INTEGRATOR, 0));
    EXPECT_EQ(d.top().childCount(TID_INTEGRATOR), integrators);
    EXPECT_TRUE(first.hasPersistentlySharedSensor());
    // For a persistently shared sensor this returns the instance itself, so callers must not take
    // the result for a private copy.
    SetupItemPtr held = first.unshareSensor(); // never unshared
    EXPECT_EQ(held, d.top().childAt(TID_INTEGRATOR, 0));
}

// A persistently shared type whose instance the setup lacks is refused before anything changes:
// the channel keeps its sensor, its templates and its units, and no undo step is made.
TEST_F(ChannelSensors, ARefusedPersistentlySharedTypeLeavesTheChannelAsItWas)
{
    SetupChannel& first = d.add(6, "Oil");
    // The refusal depends on the instance being absent, so the test stops here if the document
    // should have one.
    ASSERT_EQ(d.top().childCount(TID_COLOUR_GRADIENT), 0);
    const SetupItemPtr sensor = first.getSensor();
    ASSERT_TRUE(sensor);
    const std::uint16_t type = first.sensorType();
    const int templates = first.item()->childCount(TID_REF_TEMPLATE);
    const int references = first.item()->childCount(TID_REFERENCE);
    // This local hides the units() helper for the rest of the test.
    const vork::String units = first.item()->getString(VID_UNITS);
    const int steps = d.history().position();
    EXPECT_EQ(what([&] { first.setSensorType(TID_COLOUR_GRADIENT); }), "Sensor instance not found");
    EXPECT_EQ(first.getSensor(), sensor);
    EXPECT_EQ(first.sensorType(), type);
    EXPECT_EQ(first.item()->childCount(TID_REF_TEMPLATE), templates);
    EXPECT_EQ(first.item()->childCount(TID_REFERENCE), references);
    EXPECT_EQ(first.item()->getString(VID_UNITS), units);
    EXPECT_EQ(d.history().position(), steps);
    EXPECT_EQ(d.top().childCount(TID_COLOUR_GRADIENT), 0);
}

TEST_F(ChannelSensors, ANonFilterTypeClearsTheInputChain)
{
    SetupChannel& src = d.output("Src");
    SetupChannel& owner = d.output("Owner");
    // Reference 1 is the channel's input, here fed straight from Src.
    d.refer(*owner.item(), 1, *src.item());
    {
        auto s = scope("filter");
        InputModifierChain(owner.item(), 1).addModifier(12);
    }
    owner.setSensorType(TID_MIN); // a filter kind keeps the chain
    EXPECT_FALSE(InputModifierChain(owner.item(), 1).isEmpty());
    owner.setSensorType(TID_SCALAR);
    EXPECT_TRUE(InputModifierChain(owner.item(), 1).isEmpty());
    // Clearing the chain joins the input to Src again instead of leaving it pointing at a removed
    // modifier.
    EXPECT_EQ(owner.item()->getReference(1), src.item());
    // The modifier is an output channel of its own, named after its owner, and must be deleted as
    // well as unhooked.
    EXPECT_FALSE(d.named(TID_OUTPUT, "Owner:Modifier.1"));
}


// A channel that stops being an on-change channel takes its revert channel with it.
TEST_F(ChannelSensors, LeavingOnChangeTakesTheRevertChannel)
{
    for (const std::uint16_t to : { std::uint16_t(TID_SENSOR_LIBRARY), std::uint16_t(TID_SCALAR) }) {
        SCOPED_TRACE(to);
        // Both rounds share one document, so the type number keeps their channel names apart.
        const std::string name = "Gear" + std::to_string(to);
        SetupChannel& main = d.output(name.c_str());
        SetupChannel& revert = d.output((name + "_OnChangeRevert   ").c_str());
        main.setSensorType(TID_ON_CHANGE);
        {
            auto s = scope("revert");
            main.setCrossReference(RID_REVERT_OUTPUT, revert);
        }
        ASSERT_EQ(main.sensorType(), TID_ON_CHANGE);
        ASSERT_EQ(main.revertChannel().get(), &revert);
        // The item is held through its own pointer before the change. Afterwards the revert
        // channel is gone with it, so the revert reference is not used again and the item alone is
        // asked whether it is still valid.
        SetupItemPtr revertItem = revert.item();
        main.setSensorType(to);
        EXPECT_FALSE(revertItem->isValid());
        EXPECT_FALSE(main.getCrossReference(RID_REVERT_OUTPUT));
    }
}

TEST_F(ChannelSensors, ALibrarySensorAlsoClearsTheInputChain)
{
    SetupChannel& src = d.output("Src");
    SetupChannel& owner = d.output("Owner");
    d.refer(*owner.item(), 1, *src.item());
    {
        auto s = scope("filter");
        InputModifierChain(owner.item(), 1).addModifier(12);
    }
    // Without a filled chain to begin with, the check for an empty one below would prove nothing.
    ASSERT_FALSE(InputModifierChain(owner.item(), 1).isEmpty());
    ASSERT_TRUE(owner.setSensorType(TID_SENSOR_LIBRARY));
    EXPECT_TRUE(owner.isLibrarySensor());
    EXPECT_TRUE(InputModifierChain(owner.item(), 1).isEmpty());
    EXPECT_EQ(owner.item()->getReference(1), src.item());
    EXPECT_FALSE(d.named(TID_OUTPUT, "Owner:Modifier.1"));
}

TEST_F(ChannelSensors, UnitsFromTheSource)
{
    SetupChannel& identity = d.add(6, "Same");
    SetupChannel& bare = d.output("Bare");
    // This channel hides the text() helper for the rest of the test.
    SetupChannel& text = d.add(9, "Words");
    // A new scalar passes values on unchanged, so the source's units still fit. Units set on the
    // channel itself end that, as shown below.
    EXPECT_TRUE(identity.takesUnitsFromSource());
    EXPECT_FALSE(bare.takesUnitsFromSource()); // no sensor to pass values through
    EXPECT_FALSE(text.takesUnitsFromSource());
    identity.setSensorUnits(units(L"speed", L"mph"));
    EXPECT_FALSE(identity.takesUnitsFromSource());
    EXPECT_EQ(identity.getUnits(), units(L"speed", L"mph"));
    d.refer(*bare.item(), 1, *identity.item());
    // The units come from the channel at input 1, so they are found even though this channel has
    // no sensor. Without a source the result is empty.
    EXPECT_EQ(bare.sourceDisplayUnits(), units(L"speed", L"mph"));
    EXPECT_TRUE(d.output("Alone").sourceDisplayUnits().empty());
}

TEST_F(ChannelSensors, SensorFromTheLibrary)
{
    const std::filesystem::path file = qor::testing::scratchFolder() / "sensors.library";
    qor::testing::writeFile(file,
        "<calbrin><SENSOR_LIBRARY>"
        "<FUNCTION NAME=\"Pressure sender\" CATEGORY=\"Pressure\" UNITS=\"pressure:bar\""
        " UUID_STR=\"00112233445566778899AABBCCDDEEFF\">"
        "<FT_IOPAIR FTI_DOUBLE=\"0\" FTO_DOUBLE=\"0\"/><FT_IOPAIR FTI_DOUBLE=\"5\" FTO_DOUBLE=\"10\"/>"
        "</FUNCTION></SENSOR_LIBRARY></calbrin>");
    SensorLibrary library;
    ASSERT_TRUE(library.loadIfPresent(vork::String::fromUtf8(file.string().data(), file.string().size())));
    ASSERT_EQ(library.entries().size(), 1u);
    // A reference into the library, which must therefore outlive it.
    SensorLibraryEntry& entry = *library.entries()[0];

    SetupChannel& oil = d.add(6, "Oil");
    SetupItemPtr linear = oil.getSensor();
    oil.setSensorFromLibrary(entry);
    EXPECT_EQ(lastUndoText(d.history()), "Set sensor from library on channel Oil");
    SetupItemPtr copy = oil.getSensor();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->tid(), TID_FUNCTION);
    // The copy sits in the same kind of holder that setSensorType makes, with VID_REF again naming
    // its type.
    EXPECT_EQ(copy->parentItem(), oil.item()->childAt(TID_SENSOR_LIBRARY, 0));
    EXPECT_EQ(oil.item()->childAt(TID_SENSOR_LIBRARY, 0)->getValueT<std::uint16_t>(VID_REF, 0), TID_FUNCTION);
    // The copy must not keep the entry's UUID, by which the channel would otherwise refer to it
    // and to the entry alike.
    EXPECT_NE(text(copy->getString(VID_UUID_STR)), "00112233445566778899AABBCCDDEEFF");
    EXPECT_TRUE(oil.isLibrarySensor());
    EXPECT_EQ(text(oil.item()->getString(VID_UNITS)), "pressure:bar");
    EXPECT_EQ(oil.outputType(), 1);
    EXPECT_EQ(copy->childCount(TID_FT_IOPAIR), 2);
    EXPECT_TRUE(entry.matches(*copy)); // a new UUID does not count
    // The entry is found again by comparing contents, since the copy's UUID no longer leads to it.
    EXPECT_EQ(library.findEntry(*copy), &entry);
    // Taking a sensor from the library also stored the scalar as a template, so it can be brought
    // back.
    EXPECT_EQ(oil.setSensorType(TID_SCALAR), linear);
}

} // namespace
