// The math units catalogue: size and order, lookups by key, symbol and alias, normalising unit
// references, conversions and the unit texts, against values written out by hand.
#include "trelliq/mathbase/units.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "testing/testsupport.h"

namespace {

// The length is counted in bytes, not characters, so a two-byte sign such as the superscript two
// arrives whole. The text must not be null.
vork::String U(const char* utf8)
{
    return vork::String::fromUtf8(utf8, std::strlen(utf8));
}

// Returns the catalogue's own quantity, not a copy. ASSERT macros work only in functions returning
// void, so this helper uses EXPECT, and callers have to pass an id that exists.
const zdm::UnitQuantity& quantity(const char* id)
{
    const zdm::UnitQuantity* q = zdm::unitsCatalogue().findQuantity(U(id));
    EXPECT_NE(q, nullptr) << id;
    return *q;
}

TEST(MathUnits, ThirtyFiveQuantitiesAnd218UnitsInOrder)
{
    auto snapshot = zdm::unitsCatalogueSnapshot();
    ASSERT_EQ(snapshot->size(), 35);
    int count = 0;
    for (int i = 0; i < snapshot->size(); ++i) {
        const zdm::UnitQuantity& q = *snapshot->at(i);
        SCOPED_TRACE(vork::toUtf8(q.id()));
        ASSERT_GT(q.units().size(), 0);
        // The first unit is the base its quantity's other factors refer to, hence factor 1 and
        // offset 0. For speed that is m/s, with km/h at 3.6.
        EXPECT_EQ(q.units().at(0).factor, 1.0);
        EXPECT_EQ(q.units().at(0).offset, 0.0);
        for (const zdm::Unit& u : q.units().elements())
            EXPECT_EQ(u.quantityId, q.id());
        count += q.units().size();
    }
    EXPECT_EQ(count, 218);
    EXPECT_EQ(snapshot->at(0)->id(), U("unitless"));
    EXPECT_EQ(snapshot->at(0)->units().at(0).title, U("Null"));
    EXPECT_EQ(snapshot->at(1)->id(), U("acceleration"));
    EXPECT_EQ(snapshot->at(34)->id(), U("volume_flow"));
    // The snapshot holds the catalogue's own quantities, and stays the same while nothing changed.
    EXPECT_EQ(snapshot->at(5).get(), zdm::unitsCatalogue().at(5).get());
    EXPECT_EQ(zdm::unitsCatalogueSnapshot().get(), snapshot.get());
}

TEST(MathUnits, RowsWrittenOutByHand)
{
    struct Case
    {
        const char* quantity;
        const char* text;
        const char* key;
        const char* symbol;
        const char* title;
        double factor;
        double offset;
    };
    // The degree sign and the F are separate literals because a hex escape takes in every hex
    // digit that follows it, and F is one.
    const Case cases[] = {
        { "acceleration", "m/s\xC2\xB2", "m/s/s", "m/s\xC2\xB2", "Metres / Second Squared", 1, 0 },
        { "acceleration", "uG", "uG", "\xC2\xB5G", "Micro G Force", 101971.621, 0 },
        { "afr", "LA", "LA", "\xCE\xBB", "Lambda", 1, 0 },
        { "afr", "AFR GNG", "AFR GNG", "AFR GNG", "AFR CNG", 17.2, 0 },
        { "far", "phi", "phi", "\xCF\x95", "Phi", 1, 0 },
        { "angular_speed", "rad/s", "rad/s", "\xCF\x89", "Radians / Second", 1, 0 },
        { "data_size", "MiB", "MiB", "MiB", "Mebibyte", 9.53674316406251e-07, 0 },
        { "pressure", "kpa", "kPa", "kPa", "Kilopascal", 0.001, 0 },
        { "pressure_gauge", "kg/cm2(g)", "kg/cm2(g)", "kg/cm\xC2\xB2(g)",
            "Kilograms per Square Centimetre (gauge)", 1.0197e-05, 0 },
        { "resistance", "kohm", "kohm", "k\xE2\x84\xA6", "Kiloohm", 0.001, 0 },
        { "temperature", "F", "F",
            "\xC2\xB0"
            "F",
            "Fahrenheit", 1.8, 32 },
        { "temperature", "K", "K", "K", "Kelvin", 1, 273.15 },
        { "temperature_diff", "dK", "dK", "\xCE\x94K", "Kelvin", 1, 0 },
        { "volume", "cin", "cin", "in\xC2\xB3", "Cubic Inch", 61023.74409, 0 },
        { "volume_flow", "USgal/min", "USgal/min", "USgal/min", "US Gallon / Minute", 15850.323120000001, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text may be a key, a symbol or an alias; the row's other columns then show which
        // unit it led to. For example, "kpa" leads to the unit whose key is kPa.
        const zdm::Unit* u = quantity(c.quantity).findUnit(U(c.text));
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->key, U(c.key));
        EXPECT_EQ(u->symbol, U(c.symbol));
        EXPECT_EQ(u->title, U(c.title));
        // Factors are compared exactly, without a tolerance, so the literals in the table have to
        // give the very same double as the catalogue.
        EXPECT_EQ(u->factor, c.factor);
        EXPECT_EQ(u->offset, c.offset);
    }
}

// Every quantity and unit, in order, against the catalogue written out once in a data file.
TEST(MathUnits, EveryRowMatchesTheWrittenOutTable)
{
    // The eight columns are quantity id, quantity title, unit key, symbol, unit title, factor,
    // offset and aliases.
    const auto rows
        = qor::testing::readTabSeparated(std::filesystem::path(QOR_TEST_DATA) / "units_catalogue.tsv");
    ASSERT_EQ(rows.size(), 218u);
    auto snapshot = zdm::unitsCatalogueSnapshot();
    // Minus one means no quantity has been entered yet, so the first row opens quantity 0.
    int q = -1;
    int u = 0;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 8u);
        SCOPED_TRACE(row[0] + " " + row[2]);
        // A new id in the first column starts the next quantity, so the rows of one quantity must
        // stand together in the file. Testing q first keeps at(-1) from being called.
        if (q < 0 || snapshot->at(q)->id() != U(row[0].c_str())) {
            // Before moving on, u holds the number of rows seen for the quantity just finished,
            // which must be its full unit count. Otherwise surplus catalogue units would go
            // unnoticed.
            if (q >= 0) {
                EXPECT_EQ(snapshot->at(q)->units().size(), u) << "units of the quantity before";
            }
            ++q;
            u = 0;
            // Stops the test before an extra quantity in the file would index past the snapshot.
            ASSERT_LT(q, snapshot->size());
            EXPECT_EQ(snapshot->at(q)->id(), U(row[0].c_str()));
            EXPECT_EQ(snapshot->at(q)->title(), U(row[1].c_str()));
        }
        const zdm::UnitListModel& list = snapshot->at(q)->units();
        ASSERT_LT(u, list.size());
        const zdm::Unit& unit = list.at(u++);
        EXPECT_EQ(unit.key, U(row[2].c_str()));
        EXPECT_EQ(unit.symbol, U(row[3].c_str()));
        EXPECT_EQ(unit.title, U(row[4].c_str()));
        // strtod yields the nearest double, and the comparison is exact, so the file must carry
        // enough digits to restore the catalogue's value.
        EXPECT_EQ(unit.factor, std::strtod(row[5].c_str(), nullptr));
        EXPECT_EQ(unit.offset, std::strtod(row[6].c_str(), nullptr));
        // Aliases are joined with a bar in list order, so their order counts too. A unit without
        // aliases needs an empty last column.
        std::string aliases;
        for (const vork::String& alias : unit.aliases)
            aliases += (aliases.empty() ? "" : "|") + vork::toUtf8(alias);
        EXPECT_EQ(aliases, row[7]);
    }
    // The last quantity has no following row to trigger the count check inside the loop, so it is
    // made here, along with a check that no quantity was left over.
    EXPECT_EQ(q, snapshot->size() - 1);
    EXPECT_EQ(snapshot->at(q)->units().size(), u);
}

// Matching is case-sensitive even for aliases: kph and KPH are both found, but Kph is not. The
// search stays inside the given quantity, so psi is not found under speed.
TEST(MathUnits, FindUnitByKeySymbolAndAliasExactly)
{
    struct Case
    {
        const char* quantity;
        const char* text;
        const char* key; // null: not found
    };
    const Case cases[] = {
        { "acceleration", "m/s/s", "m/s/s" },
        { "acceleration", "m/s\xC2\xB2", "m/s/s" },
        { "speed", "kph", "km/h" },
        { "speed", "KPH", "km/h" },
        { "speed", "Kph", nullptr },
        { "speed", "KM/H", nullptr },
        { "angular_speed", "RPM", "rpm" },
        { "fuel_consumption", "UK g/mile", "UKgal/mile" },
        { "frequency", "Hz", "Hz" },
        { "speed", "psi", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " " + c.text);
        const zdm::Unit* u = quantity(c.quantity).findUnit(U(c.text));
        if (!c.key) {
            EXPECT_EQ(u, nullptr);
            // A row expecting no match ends here, as there is no unit to read a key from.
            continue;
        }
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->key, U(c.key));
    }
}

// The given quantity is tried first, and the whole catalogue in order only if that fails. So Hz
// stays with heart_rate when asked for there, but becomes angular_speed when no quantity is given.
TEST(MathUnits, NormalizeStoresTheCanonicalKeyAndQuantity)
{
    struct Case
    {
        const char* name;
        const char* key;
        const char* quantity;
        const char* wantKey;
        const char* wantQuantity;
    };
    const Case cases[] = {
        { "symbol becomes key", "m/s\xC2\xB2", "acceleration", "m/s/s", "acceleration" },
        { "unknown quantity searched", "psi", "nonsense", "psi", "pressure" },
        { "no quantity searched", "kph", "", "km/h", "speed" },
        { "Hz within its quantity", "Hz", "heart_rate", "Hz", "heart_rate" },
        { "Hz first in catalogue order", "Hz", "", "Hz", "angular_speed" },
        { "percent first in catalogue order", "%", "x", "%", "fraction" },
        { "percent within its quantity", "%", "rel_humidity", "%", "rel_humidity" },
        { "not found is left", "furlong", "distance", "furlong", "distance" },
        { "empty stays empty", "", "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zdm::UnitReference ref { U(c.key), U(c.quantity) };
        // Works in place on both fields; a reference that matches nothing, such as furlong, keeps
        // its key and quantity.
        ref.normalize();
        EXPECT_EQ(ref.key, U(c.wantKey));
        EXPECT_EQ(ref.quantityId, U(c.wantQuantity));
    }
}

// The scale is the target factor over the source factor, and the offset is the target offset minus
// the source offset times that scale. F to C gives 1 / 1.8 and -32 / 1.8, so 212 becomes 100.
TEST(MathUnits, ConversionBetweenUnitsOfOneQuantity)
{
    struct Case
    {
        const char* name;
        const char* quantityFrom;
        const char* from;
        const char* quantityTo;
        const char* to;
        bool ok;
        double scale;
        double offset;
    };
    const Case cases[] = {
        { "C to F", "temperature", "C", "temperature", "F", true, 1.8, 32 },
        { "F to C", "temperature", "F", "temperature", "C", true, 1 / 1.8, -32 / 1.8 },
        { "K to C", "temperature", "K", "temperature", "C", true, 1, -273.15 },
        { "km/h to m/s", "speed", "km/h", "speed", "m/s", true, 1 / 3.6, 0 },
        { "by symbol", "temperature",
            "\xC2\xB0"
            "C",
            "temperature", "K", true, 1, 273.15 },
        { "different quantities", "speed", "m/s", "distance", "m", false, 0, 0 },
        { "unknown unit", "speed", "furlong/fortnight", "speed", "m/s", false, 0, 0 },
        { "unknown quantity", "nothing", "m", "nothing", "m", false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zdm::UnitReference from { U(c.from), U(c.quantityFrom) };
        const zdm::UnitReference to { U(c.to), U(c.quantityTo) };
        // The value -99 matches no expected result, so the failing cases can show that both
        // outputs were left alone.
        double scale = -99;
        double offset = -99;
        ASSERT_EQ(from.conversionTo(to, scale, offset), c.ok);
        if (c.ok) {
            EXPECT_NEAR(scale, c.scale, 1e-12);
            EXPECT_NEAR(offset, c.offset, 1e-9);
        } else {
            EXPECT_EQ(scale, -99);
            EXPECT_EQ(offset, -99);
        }
    }
}

TEST(MathUnits, FindUnitCopiesTheUnit)
{
    zdm::Unit u;
    ASSERT_TRUE(zdm::findUnitByName(U("speed"), U("MPH"), u));
    EXPECT_EQ(u.key, U("mph"));
    EXPECT_EQ(u.quantityId, U("speed"));
    // The lookup by name keeps to the given quantity and does not go on to search the others,
    // unlike normalize().
    EXPECT_FALSE(zdm::findUnitByName(U("distance"), U("mph"), u));
    ASSERT_TRUE(zdm::findUnitByKey(U("Hz"), u));
    // Without a quantity the first match in catalogue order wins, and angular_speed comes before
    // frequency.
    EXPECT_EQ(u.quantityId, U("angular_speed"));
    EXPECT_FALSE(zdm::findUnitByKey(U("furlong"), u));
}

TEST(MathUnits, UnitTextsByRole)
{
    const zdm::UnitListModel& units = quantity("speed").units();
    // Relies on the catalogue order, in which km/h is the second unit of speed.
    const vork::ModelIndex kmh = units.index(1, 0);
    EXPECT_EQ(units.text(kmh, 5), U("Kilometres / Hour [km/h]"));
    EXPECT_EQ(units.text(kmh, 6), U("speed:km/h"));
    EXPECT_EQ(units.text(kmh, 17), U("km/h"));
    // A role the list has no text for yields an empty text.
    EXPECT_EQ(units.text(kmh, 8), U(""));
    const zdm::UnitListModel& temperature = quantity("temperature").units();
    EXPECT_EQ(temperature.text(temperature.index(0, 0), 6),
        U("temperature:\xC2\xB0"
          "C"));
    // A quantity's display text is its title alone, with no bracketed part as units have.
    EXPECT_EQ(zdm::unitsCatalogue().text(zdm::unitsCatalogue().index(2, 0), 5), U("Air Fuel Ratio"));
}

TEST(MathUnits, UnitReferenceText)
{
    EXPECT_EQ((zdm::UnitReference { U("kPa"), U("pressure") }).text(), U("pressure:kPa"));
    EXPECT_EQ((zdm::UnitReference { U("kPa"), U("") }).text(), U("kPa"));
    // The colon depends on the quantity id alone: it is left out when the id is empty, but stays
    // when only the key is.
    EXPECT_EQ((zdm::UnitReference { U(""), U("unitless") }).text(), U("unitless:"));
}

} // namespace
