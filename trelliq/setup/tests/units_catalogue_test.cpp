// The built-in units catalogue: size, base units, symbols, keys and aliases, conversions and texts,
// checked against values written out by hand.
#include "trelliq/setup/units_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "testing/testsupport.h"

namespace {

vork::String S(const char* text)
{
    return vork::String(text);
}

// A test fixture is built anew for every test, so each one works on its own catalogue from
// getBuiltInUnits.
class Catalogue : public ::testing::Test
{
protected:
    // An unknown id is reported as a failure, and row 0 stands in for it so that the returned
    // reference stays valid. The check cannot be fatal, because ASSERT macros only work in
    // functions that return void.
    const UnitQuantity& quantity(const char* id)
    {
        const int row = units->findQuantity(S(id));
        EXPECT_GE(row, 0) << id;
        return *units->at(row < 0 ? 0 : row);
    }
    // Gives null when the quantity has no such unit. The byte length is passed along because some
    // of the texts hold multi-byte characters.
    const Unit* unit(const char* q, const char* text)
    {
        return quantity(q).findUnit(vork::String::fromUtf8(text, std::strlen(text)));
    }
    // Dereferences both units and the optional conversion, so it may be called only with units
    // that exist within the one quantity.
    double convert(const char* q, const char* from, const char* to, double x)
    {
        return (*unitConversion(*unit(q, from), *unit(q, to)))(x);
    }
    vork::RefCountedGuardedPtr<ConstUnitQuantityModel> units = getBuiltInUnits();
};

TEST_F(Catalogue, ThirtyFiveQuantitiesAndTwoHundredTwentyUnits)
{
    // Fatal, because the rows are addressed by fixed index further down, up to 34.
    ASSERT_EQ(units->size(), 35);
    int count = 0;
    for (int i = 0; i < units->size(); ++i) {
        const UnitQuantity& q = *units->at(i);
        SCOPED_TRACE(vork::toUtf8(q.id()));
        ASSERT_GT(q.units().size(), 0);
        // The first unit of a quantity is its reference: with factor 1 and offset 0 its values
        // pass through unchanged, and the other factors are relative to it.
        EXPECT_EQ(q.units().at(0).factor, 1.0); // the base unit
        EXPECT_EQ(q.units().at(0).offset, 0.0);
        // Each unit carries the id of the quantity it was added to.
        for (const Unit& u : q.units().elements())
            EXPECT_EQ(u.quantity, q.id());
        count += q.units().size();
    }
    EXPECT_EQ(count, 220);
    EXPECT_EQ(units->at(0)->id(), S("unitless"));
    EXPECT_EQ(units->at(0)->name(), S("-"));
    // Index 34 is the last of the 35 rows.
    EXPECT_EQ(units->at(34)->id(), S("volume_flow"));
}

TEST_F(Catalogue, RowsWrittenOutByHand)
{
    // A row as expected: the key is the plain text used to find the unit, the symbol is what is
    // displayed, and the two often differ, as with "cin" and the symbol for cubic inches.
    struct Case
    {
        const char* quantity;
        const char* key;
        const wchar_t* symbol;
        const char* name;
        double factor;
        double offset;
    };
    for (const Case& c : {
             Case { "acceleration", "uG", L"\u00b5G", "Micro G Force", 101971.621, 0 },
             Case { "afr", "AFR GNG", L"AFR GNG", "AFR CNG", 17.2, 0 },
             Case { "far", "FAR Ethanol", L"FAR Ethanol", "FAR Ethanol", 1.0 / 9.0, 0 },
             Case { "far", "phi", L"\u03d5", "Phi", 1, 0 },
             Case { "angular_speed", "rad/s", L"\u03c9", "Radians / Second", 1, 0 },
             Case { "data_size", "KiB", L"KiB", "Kibibyte", 1.0 / 1024.0, 0 },
             Case { "data_size", "MiB", L"MiB", "Mebibyte", 9.53674316406251e-7, 0 },
             Case { "pressure_gauge", "torr(g)", L"torr(g)", "Torr (gauge)", 0.0075006, 0 },
             Case { "pressure", "kg/cm2", L"kg/cm\u00b2", "Kilograms per Square Centimetre", 1.0197e-5, 0 },
             Case { "resistance", "kohm", L"k\u2126", "Kiloohm", 0.001, 0 },
             Case { "temperature", "F", L"\u00b0F", "Fahrenheit", 1.8, 32 },
             Case { "temperature_diff", "dK", L"\u0394K", "Kelvin", 1, 0 },
             Case { "volume", "cin", L"in\u00b3", "Cubic Inch", 61023.74409, 0 },
             Case { "volume_flow", "USgal/s", L"USgal/s", "US Gallon / Second", 264.172052, 0 },
         }) {
        SCOPED_TRACE(c.key);
        const Unit* u = unit(c.quantity, c.key);
        // Fatal for this test, since the lines below dereference the unit.
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->plainSymbol, S(c.key));
        EXPECT_EQ(u->symbol, vork::String(c.symbol));
        EXPECT_EQ(u->name, S(c.name));
        // Compared exactly, without a tolerance: the factors are constants of the table and not
        // results of a calculation. A quotient such as 1.0 / 9.0 rounds to the same double on both
        // sides.
        EXPECT_EQ(u->factor, c.factor);
        EXPECT_EQ(u->offset, c.offset);
    }
}

/// A factor as the table writes it: a decimal, a quotient "1/9" or a power of two "2^-10".
double tableNumber(const std::string& text)
{
    // For "2^-10" the rest after two characters is "-10", and ldexp(1.0, -10) gives 1/1024 without
    // rounding.
    if (text.rfind("2^", 0) == 0)
        return std::ldexp(1.0, std::stoi(text.substr(2)));
    // "1/9" is divided here as two doubles, which gives the same value as 1.0 / 9.0 in code; a
    // rounded decimal in the table might not.
    const std::size_t slash = text.find('/');
    if (slash != std::string::npos)
        return std::strtod(text.substr(0, slash).c_str(), nullptr)
            / std::strtod(text.substr(slash + 1).c_str(), nullptr);
    return std::strtod(text.c_str(), nullptr);
}

vork::String utf8(const std::string& text)
{
    return vork::String::fromUtf8(text.data(), text.size());
}

// Every quantity and unit, in order, against the catalogue written out once in a data file.
TEST_F(Catalogue, EveryRowMatchesTheWrittenOutTable)
{
    const auto rows
        = qor::testing::readTabSeparated(std::filesystem::path(QOR_TEST_DATA) / "units_catalogue.tsv");
    ASSERT_EQ(rows.size(), 220u);
    // Starts before the first quantity, so the first row always opens quantity 0.
    int q = -1;
    int u = 0;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 8u);
        SCOPED_TRACE(row[0] + " " + row[2]);
        // The table names the quantity on each row, and a change of id marks the start of the next
        // one. The test for q < 0 comes first so that at(-1) is never called.
        if (q < 0 || units->at(q)->id() != utf8(row[0])) {
            if (q >= 0) {
                // Before moving on, the quantity just finished must have had all its units listed,
                // otherwise the catalogue holds one that the table lacks.
                EXPECT_EQ(units->at(q)->units().size(), u) << "units of the quantity before";
            }
            ++q;
            u = 0;
            ASSERT_LT(q, units->size());
            EXPECT_EQ(units->at(q)->id(), utf8(row[0]));
            EXPECT_EQ(units->at(q)->name(), utf8(row[1]));
        }
        const UnitListModel& list = units->at(q)->units();
        ASSERT_LT(u, list.size());
        const Unit& unit = list.at(u++);
        EXPECT_EQ(unit.plainSymbol, utf8(row[2]));
        EXPECT_EQ(unit.symbol, utf8(row[3]));
        EXPECT_EQ(unit.name, utf8(row[4]));
        EXPECT_EQ(unit.factor, tableNumber(row[5]));
        EXPECT_EQ(unit.offset, tableNumber(row[6]));
        // Aliases are joined with a bar in their stored order, so the order is checked too; a unit
        // without aliases gives an empty text.
        std::string aliases;
        for (const vork::String& alias : unit.aliases)
            aliases += (aliases.empty() ? "" : "|") + vork::toUtf8(alias);
        EXPECT_EQ(aliases, row[7]);
    }
    // The last quantity has no following row to trigger the check inside the loop, so its unit
    // count is checked here, along with the catalogue holding no further quantity.
    EXPECT_EQ(q, units->size() - 1);
    EXPECT_EQ(units->at(q)->units().size(), u);
}

TEST_F(Catalogue, FindUnitByKeySymbolAndAlias)
{
    struct Case
    {
        const char* name;
        const char* quantity;
        const char* text;
        const char* found; // the unit's name
    };
    // Matching respects case, so "KPH" and "kph" are found because both are listed as aliases,
    // while "KM/H" and "Rpm" are not found. An empty text matches only where a unit has an empty
    // symbol. The degree sign is a literal of its own because a following C would be read as part
    // of the hex escape.
    for (const Case& c : {
             Case { "alias_upper", "speed", "KPH", "Kilometres / Hour" },
             Case { "alias_lower", "speed", "kph", "Kilometres / Hour" },
             Case { "key", "speed", "km/h", "Kilometres / Hour" },
             Case { "case_differs", "speed", "KM/H", nullptr },
             Case { "symbol_pass", "temperature",
                 "\xc2\xb0"
                 "C",
                 "Celsius" },
             Case { "key_pass", "temperature", "C", "Celsius" },
             Case { "rpm_by_alias", "angular_speed", "RPM", "Revolutions / Minute" },
             Case { "rpm_mixed_case", "angular_speed", "Rpm", nullptr },
             Case { "empty_in_unitless", "unitless", "", "Unitless" },
             Case { "empty_elsewhere", "speed", "", nullptr },
             Case { "kpa_alias", "pressure", "kpa", "Kilopascal" },
         }) {
        SCOPED_TRACE(c.name);
        const Unit* u = unit(c.quantity, c.text);
        EXPECT_EQ(u ? vork::toUtf8(u->name) : "(none)", c.found ? c.found : "(none)");
    }
    // A symbol has a meaning only within its quantity. In angular_speed the reference is rad/s, so
    // 1 rad/s is about 0.159 Hz, whereas in frequency Hz is the reference itself.
    EXPECT_EQ(unit("angular_speed", "Hz")->factor, 0.159154943);
    EXPECT_EQ(unit("frequency", "Hz")->factor, 1.0);
    // A fraction of 0.5 reads as 50 %, while relative humidity is held in percent already.
    EXPECT_EQ(unit("fraction", "%")->factor, 100.0);
    EXPECT_EQ(unit("rel_humidity", "%")->factor, 1.0);
}

TEST_F(Catalogue, Conversions)
{
    // 100 * 1.8 + 32 = 212.
    EXPECT_DOUBLE_EQ(convert("temperature", "C", "F", 100), 212);
    EXPECT_DOUBLE_EQ(convert("temperature", "C", "K", 100), 373.15);
    // A temperature difference has no offset: 100 degrees of difference are 100 * 1.8 = 180, not
    // 212.
    EXPECT_DOUBLE_EQ(convert("temperature_diff", "dC", "dF", 100), 180);
    // The conversion goes through the reference unit, so the result is the target's factor divided
    // by the source's.
    EXPECT_DOUBLE_EQ(convert("fuel_economy", "mpg UK", "mpg US", 1), 2.35214583 / 2.82481053);
    EXPECT_NEAR(convert("speed", "m/s", "km/h", 10), 36, 1e-12);
}

TEST_F(Catalogue, SymbolsAndPaths)
{
    EXPECT_EQ(lookupUnitSymbol(*units, S("m/s/s"), S("acceleration")), vork::String(L"m/s\u00b2"));
    // The lookup takes the plain key only, so handing it a display symbol gives an empty text.
    EXPECT_EQ(lookupUnitSymbol(*units, vork::String(L"m/s\u00b2"), S("acceleration")), S(""));
    vork::String q;
    // Paths are matched by plain symbol and not by alias: "kpa" fails here although findUnit
    // accepts it. The quantity is reported even when the unit is not found.
    EXPECT_EQ(findUnitByPath(S("pressure:kpa"), *units, q), nullptr);
    EXPECT_EQ(q, S("pressure"));
    const Unit* kpa = findUnitByPath(S("pressure:kPa"), *units, q);
    ASSERT_NE(kpa, nullptr);
    EXPECT_EQ(kpa->name, S("Kilopascal"));
    const Unit* hz = findUnitByPath(S("Hz"), *units, q);
    ASSERT_NE(hz, nullptr);
    EXPECT_EQ(q, S("angular_speed")); // the first quantity that has it
}

TEST_F(Catalogue, ListTextsOfAUnit)
{
    const UnitListModel& angle = quantity("angle").units();
    // Row 1, the second unit in the list, since row 0 holds the reference unit.
    const vork::ModelIndex degree = angle.index(1, 0);
    // The numbers are text roles: 5 gives the name with the symbol in brackets, 6 the path with
    // the display symbol, and 17 the plain key.
    EXPECT_EQ(angle.text(degree, 5), vork::String(L"Degree [\u00b0]"));
    EXPECT_EQ(angle.text(degree, 6), vork::String(L"angle:\u00b0"));
    EXPECT_EQ(angle.text(degree, 17), S("deg"));
    const UnitListModel& speed = quantity("speed").units();
    EXPECT_EQ(speed.text(speed.index(1, 0), 5), S("Kilometres / Hour [km/h]"));
    EXPECT_EQ(speed.text(speed.index(1, 0), 6), S("speed:km/h"));
}

TEST_F(Catalogue, EveryCallGivesAFreshCopy)
{
    auto again = getBuiltInUnits();
    EXPECT_NE(again.get(), units.get());
    // The quantities are copied as well as the list that holds them, so a change made through one
    // copy does not show in another.
    EXPECT_NE(again->at(3).get(), units->at(3).get());
    EXPECT_EQ(again->size(), units->size());
}

} // namespace
