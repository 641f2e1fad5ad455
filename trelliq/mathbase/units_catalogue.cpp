// The math engine's built-in catalogue of quantities and units: its data, built once into the
// process-wide model, its lock and its snapshot.
#include "trelliq/mathbase/units.h"

#include "vork/base/format.h"

namespace zdm {

namespace {

/// A row naming a quantity starts it; the unit rows after it belong to it.
struct CatalogueRow
{
    // Non-null marks the start of a quantity; the constructor below tests nothing else to tell the
    // two kinds of row apart. The table must therefore begin with such a row, as a unit row has
    // nowhere to go until a quantity is open. The id is compared exactly by findQuantity() and
    // stamped into the units, so changing it cuts off references that still carry the old one.
    const wchar_t* quantityId;
    // Read only in a quantity row, where it passes through vork::translate() before being stored.
    // The id beside it is stored as written, so lookups do not depend on the display language.
    const wchar_t* quantityTitle;
    // Keep it unique within its quantity, because the first match hides a later one. Across
    // quantities it may recur: "Hz" has factor 0.159154943 under angular_speed but 1.0 under
    // frequency, heart_rate and respiratory_rate. Case matters too: in power, "mW" has 1000.0 and
    // "MW" has 1e-06.
    const wchar_t* key;
    // Also accepted by findUnit(), after all keys of the quantity have failed, so the degree sign
    // and "deg" reach the same angle unit. A symbol equal to another unit's key in the same
    // quantity would lose to that key. Characters outside ASCII are written as escapes, which
    // keeps the table independent of the source file's encoding.
    const wchar_t* symbol;
    // Translated like the quantity's title and joined with the symbol for display: the km/h row
    // shows "Kilometres / Hour [km/h]" where the translation leaves the title as it is. No lookup
    // compares it, so temperature and temperature_diff can both have a unit titled "Celsius".
    const wchar_t* title;
    // Multiplies a base-unit value, so a smaller unit has a larger factor: 2 m reads 2 * 1000.0 =
    // 2000 in mm and 2 * 0.001 = 0.002 in km. The first unit row of each quantity has factor 1.0
    // and offset 0.0 and is the base. It must not be zero in a unit row, since converting back to
    // the base divides by it; quantity rows hold 0, which is not read.
    double factor;
    // Added after the multiplication, so it is expressed in this unit and not in the base: 20 C
    // reads 1.8 * 20 + 32 = 68 in F and 20 + 273.15 = 293.15 in K. Only those two rows have an
    // offset other than zero. Differences need their own quantity for that reason: a rise of 20 dC
    // is 1.8 * 20 = 36 dF, with nothing added.
    double offset;
    // Other spellings, tried after key and symbol. Slots a row leaves out become null through
    // aggregate initialisation, so {} and a single alias need no padding. The km/h row fills both
    // slots with "KPH" and "kph"; a third spelling would need a larger array. normalize() swaps an
    // alias for the key, so "kph" turns into "km/h".
    const wchar_t* aliases[2];
};

// clang-format off
const CatalogueRow kCatalogue[] = {
    { L"unitless", L"-", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"", L"", L"Null", 1.0, 0.0, {} },
    { L"acceleration", L"Acceleration / Gravity", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"m/s/s", L"m/s\u00B2", L"Metres / Second Squared", 1.0, 0.0, {} },
    { nullptr, nullptr, L"G", L"G", L"G Force", 0.101971621, 0.0, {} },
    { nullptr, nullptr, L"mG", L"mG", L"Milli G Force", 101.971621, 0.0, {} },
    { nullptr, nullptr, L"uG", L"\u00B5G", L"Micro G Force", 101971.621, 0.0, {} },
    { nullptr, nullptr, L"mm/s/s", L"mm/s\u00B2", L"Millimetres / Second Squared", 1000.0, 0.0, {} },
    { nullptr, nullptr, L"ft/s/s", L"ft/s\u00B2", L"Feet / Second Squared", 3.2808399, 0.0, {} },
    { nullptr, nullptr, L"in/s/s", L"in/s\u00B2", L"Inches / Second Squared", 39.3700787, 0.0, {} },
    { L"afr", L"Air Fuel Ratio", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"LA", L"\u03BB", L"Lambda", 1.0, 0.0, {} },
    { nullptr, nullptr, L"AFR Ethanol", L"AFR Ethanol", L"AFR Ethanol", 9.0, 0.0, {} },
    { nullptr, nullptr, L"AFR Methanol", L"AFR Methanol", L"AFR Methanol", 6.4, 0.0, {} },
    { nullptr, nullptr, L"AFR Gasoline", L"AFR Gasoline", L"AFR Gasoline", 14.7, 0.0, {} },
    { nullptr, nullptr, L"AFR Diesel", L"AFR Diesel", L"AFR Diesel", 14.5, 0.0, {} },
    { nullptr, nullptr, L"AFR Propane", L"AFR Propane", L"AFR Propane", 15.5, 0.0, {} },
    { nullptr, nullptr, L"AFR H2", L"AFR H2", L"AFR Hydrogen", 34.0, 0.0, {} },
    { nullptr, nullptr, L"AFR GNG", L"AFR GNG", L"AFR CNG", 17.2, 0.0, {} },
    { L"far", L"Fuel Air Ratio", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"phi", L"\u03D5", L"Phi", 1.0, 0.0, {} },
    { nullptr, nullptr, L"FAR Ethanol", L"FAR Ethanol", L"FAR Ethanol", 0.1111111111111111, 0.0, {} },
    { nullptr, nullptr, L"FAR Methanol", L"FAR Methanol", L"FAR Methanol", 0.15625, 0.0, {} },
    { nullptr, nullptr, L"FAR Gasoline", L"FAR Gasoline", L"FAR Gasoline", 0.06802721088435375, 0.0, {} },
    { nullptr, nullptr, L"FAR Diesel", L"FAR Diesel", L"FAR Diesel", 0.06896551724137931, 0.0, {} },
    { nullptr, nullptr, L"FAR Propane", L"FAR Propane", L"FAR Propane", 0.06451612903225806, 0.0, {} },
    { nullptr, nullptr, L"FAR H2", L"FAR H2", L"FAR Hydrogen", 0.029411764705882353, 0.0, {} },
    { nullptr, nullptr, L"FAR GNG", L"FAR GNG", L"FAR CNG", 0.05813953488372093, 0.0, {} },
    { L"angle", L"Angle", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"rad", L"rad", L"Radian", 1.0, 0.0, {} },
    { nullptr, nullptr, L"deg", L"\u00B0", L"Degree", 57.2957795, 0.0, {} },
    { nullptr, nullptr, L"rev", L"rev", L"Revolution", 0.159154943, 0.0, {} },
    { L"angular_accel", L"Angular Acceleration", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"rad/s/s", L"rad/s\u00B2", L"Radians / Second Squared", 1.0, 0.0, {} },
    { nullptr, nullptr, L"deg/s/s", L"deg/s\u00B2", L"Degrees / Second Squared", 57.2957795, 0.0, {} },
    { nullptr, nullptr, L"rev/s/s", L"rev/s\u00B2", L"Revolutions / Second Squared", 0.15915494309, 0.0, {} },
    { nullptr, nullptr, L"rpm/s", L"rpm/s", L"RPM / Second", 9.54929658551, 0.0, {} },
    { L"angular_speed", L"Angular Speed", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"rad/s", L"\u03C9", L"Radians / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, L"deg/s", L"\u00B0/s", L"Degrees / Second", 57.2957795, 0.0, {} },
    { nullptr, nullptr, L"rps", L"rps", L"Revolutions / Second", 0.159154943, 0.0, {} },
    { nullptr, nullptr, L"rpm", L"rpm", L"Revolutions / Minute", 9.54929659, 0.0, { L"RPM" } },
    { nullptr, nullptr, L"rph", L"rph", L"Revolutions / Hour", 572.957795, 0.0, {} },
    { nullptr, nullptr, L"Hz", L"Hz", L"Hertz", 0.159154943, 0.0, {} },
    { L"area", L"Area", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"m2", L"m\u00B2", L"Square Metres", 1.0, 0.0, {} },
    { nullptr, nullptr, L"km2", L"km\u00B2", L"Square Kilometres", 1e-06, 0.0, {} },
    { nullptr, nullptr, L"mm2", L"mm\u00B2", L"Square Millimetres", 1000000.0, 0.0, {} },
    { nullptr, nullptr, L"ft2", L"ft\u00B2", L"Square Feet", 10.7639104, 0.0, {} },
    { L"current", L"Current", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"A", L"A", L"Amp", 1.0, 0.0, {} },
    { nullptr, nullptr, L"kA", L"kA", L"Kiloamp", 0.001, 0.0, {} },
    { nullptr, nullptr, L"MA", L"MA", L"Megaamp", 1e-06, 0.0, {} },
    { nullptr, nullptr, L"mA", L"mA", L"Milliamp", 1000.0, 0.0, {} },
    { nullptr, nullptr, L"uA", L"\u00B5A", L"Microamp", 1000000.0, 0.0, {} },
    { L"data_size", L"Data Size", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"B", L"B", L"Byte", 1.0, 0.0, {} },
    { nullptr, nullptr, L"kB", L"kB", L"Kilobyte", 0.001, 0.0, {} },
    { nullptr, nullptr, L"MB", L"MB", L"Megabyte", 1e-06, 0.0, {} },
    { nullptr, nullptr, L"GB", L"GB", L"Gigabyte", 1e-09, 0.0, {} },
    { nullptr, nullptr, L"TB", L"TB", L"Terabyte", 1e-12, 0.0, {} },
    { nullptr, nullptr, L"KiB", L"KiB", L"Kibibyte", 0.0009765625, 0.0, {} },
    { nullptr, nullptr, L"MiB", L"MiB", L"Mebibyte", 9.53674316406251e-07, 0.0, {} },
    { nullptr, nullptr, L"GiB", L"GiB", L"Gibibyte", 9.313225746154785e-10, 0.0, {} },
    { nullptr, nullptr, L"TiB", L"TiB", L"Tebibyte", 9.094947017729282e-13, 0.0, {} },
    { L"distance", L"Distance", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"m", L"m", L"Metre", 1.0, 0.0, {} },
    { nullptr, nullptr, L"km", L"km", L"Kilometre", 0.001, 0.0, {} },
    { nullptr, nullptr, L"cm", L"cm", L"Centimetre", 100.0, 0.0, {} },
    { nullptr, nullptr, L"mm", L"mm", L"Millimetre", 1000.0, 0.0, {} },
    { nullptr, nullptr, L"mi", L"mi", L"Mile", 0.000621371192, 0.0, {} },
    { nullptr, nullptr, L"yd", L"yd", L"Yard", 1.0936133, 0.0, {} },
    { nullptr, nullptr, L"ft", L"ft", L"Foot", 3.2808399, 0.0, {} },
    { nullptr, nullptr, L"in", L"in", L"Inch", 39.3700787, 0.0, {} },
    { nullptr, nullptr, L"ly", L"ly", L"Light Year", 1.05702341e-16, 0.0, {} },
    { L"energy", L"Energy", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"J", L"J", L"Joule", 1.0, 0.0, {} },
    { nullptr, nullptr, L"kJ", L"kJ", L"Kilojoule", 0.001, 0.0, {} },
    { nullptr, nullptr, L"MJ", L"MJ", L"Megajoule", 1e-06, 0.0, {} },
    { nullptr, nullptr, L"cal", L"cal", L"Calorie", 0.239005736, 0.0, {} },
    { nullptr, nullptr, L"kcal", L"kcal", L"Kilocalorie", 0.000239005736, 0.0, {} },
    { nullptr, nullptr, L"W.s", L"W.s", L"Watt Second", 1.0, 0.0, {} },
    { nullptr, nullptr, L"W.h", L"W.h", L"Watt Hour", 0.000277777778, 0.0, {} },
    { nullptr, nullptr, L"kW.h", L"kW.h", L"Kilowatt Hour", 2.77777778e-07, 0.0, {} },
    { L"force", L"Force", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"N", L"N", L"Newton", 1.0, 0.0, {} },
    { nullptr, nullptr, L"lbf", L"lbf", L"Pounds Force", 0.224808943, 0.0, {} },
    { L"frequency", L"Frequency", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"Hz", L"Hz", L"Hertz", 1.0, 0.0, {} },
    { nullptr, nullptr, L"kHz", L"kHz", L"Kilohertz", 0.001, 0.0, {} },
    { nullptr, nullptr, L"MHz", L"MHz", L"Megahertz", 1e-06, 0.0, {} },
    { nullptr, nullptr, L"GHz", L"GHz", L"Gigahertz", 1e-09, 0.0, {} },
    { nullptr, nullptr, L"THz", L"THz", L"Terahertz", 1e-12, 0.0, {} },
    { L"fraction", L"Fraction / Percent", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"frac", L"frac", L"Fraction", 1.0, 0.0, {} },
    { nullptr, nullptr, L"%", L"%", L"Percent", 100.0, 0.0, {} },
    { L"fuel_economy", L"Fuel Economy", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"km/L", L"km/L", L"Kilometres / Litre", 1.0, 0.0, {} },
    { nullptr, nullptr, L"mpg UK", L"mpg UK", L"Miles / UK Gallon", 2.82481053, 0.0, {} },
    { nullptr, nullptr, L"mpg US", L"mpg US", L"Miles / US Gallon", 2.35214583, 0.0, {} },
    { L"fuel_consumption", L"Fuel Consumption", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"L/km", L"L/km", L"Litres / Kilometre", 1.0, 0.0, {} },
    { nullptr, nullptr, L"L/100km", L"L/100km", L"Litres / 100 Kilometres", 100.0, 0.0, {} },
    { nullptr, nullptr, L"UKgal/mile", L"UKgal/mile", L"UK Gallons / Mile", 0.354006044, 0.0, { L"UK g/mile" } },
    { nullptr, nullptr, L"USgal/mile", L"USgal/mile", L"US Gallons / Mile", 0.425143707, 0.0, { L"US g/mile" } },
    { L"heart_rate", L"Heart Rate", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"Beats/s", L"Beats/s", L"Beats / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, L"bpm", L"bpm", L"Beats / Minute", 60.0, 0.0, {} },
    { nullptr, nullptr, L"Beats/h", L"Beats/h", L"Beats / Hour", 3600.0, 0.0, {} },
    { nullptr, nullptr, L"Hz", L"Hz", L"Hertz", 1.0, 0.0, {} },
    { L"rel_humidity", L"Humidity (Relative)", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"%", L"%", L"Percent", 1.0, 0.0, {} },
    { L"mass", L"Mass", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"g", L"g", L"Gram", 1.0, 0.0, {} },
    { nullptr, nullptr, L"kg", L"kg", L"Kilogram", 0.001, 0.0, {} },
    { nullptr, nullptr, L"t", L"t", L"Metric Tonne", 1e-06, 0.0, {} },
    { nullptr, nullptr, L"mg", L"mg", L"Milligram", 1000.0, 0.0, {} },
    { nullptr, nullptr, L"ug", L"\u00B5g", L"Microgram", 1000000.0, 0.0, {} },
    { nullptr, nullptr, L"oz", L"oz", L"Ounce", 0.0352739619, 0.0, {} },
    { nullptr, nullptr, L"lb", L"lb", L"Pound", 0.00220462262, 0.0, {} },
    { L"mass_flow", L"Mass Flow", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"g/s", L"g/s", L"Grams / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, L"g/min", L"g/min", L"Grams / Minute", 60.0, 0.0, {} },
    { nullptr, nullptr, L"g/h", L"g/h", L"Grams / Hour", 3600.0, 0.0, {} },
    { nullptr, nullptr, L"kg/s", L"kg/s", L"Kilograms / Second", 0.001, 0.0, {} },
    { nullptr, nullptr, L"kg/min", L"kg/min", L"Kilograms / Minute", 0.06, 0.0, {} },
    { nullptr, nullptr, L"kg/h", L"kg/h", L"Kilograms / Hour", 3.6, 0.0, {} },
    { nullptr, nullptr, L"lb/s", L"lb/s", L"Pounds / Second", 0.00220462262, 0.0, {} },
    { nullptr, nullptr, L"lb/min", L"lb/min", L"Pounds / Minute", 0.132277357, 0.0, {} },
    { nullptr, nullptr, L"lb/h", L"lb/h", L"Pounds / Hour", 7.93664144, 0.0, {} },
    { nullptr, nullptr, L"oz/s", L"oz/s", L"Ounce / Second", 0.03527396192, 0.0, {} },
    { nullptr, nullptr, L"oz/min", L"oz/min", L"Ounce / Minute", 2.11643772, 0.0, {} },
    { nullptr, nullptr, L"oz/h", L"oz/h", L"Ounce / Hour", 126.986263, 0.0, {} },
    { L"power", L"Power", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"W", L"W", L"Watt", 1.0, 0.0, {} },
    { nullptr, nullptr, L"mW", L"mW", L"Milliwatt", 1000.0, 0.0, {} },
    { nullptr, nullptr, L"kW", L"kW", L"Kilowatt", 0.001, 0.0, {} },
    { nullptr, nullptr, L"MW", L"MW", L"Megawatt", 1e-06, 0.0, {} },
    { nullptr, nullptr, L"GW", L"GW", L"Gigawatt", 1e-09, 0.0, {} },
    { nullptr, nullptr, L"hp", L"hp", L"Horsepower", 0.00134102209, 0.0, {} },
    { nullptr, nullptr, L"J/s", L"J/s", L"Joules / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, L"cal/s", L"cal/s", L"Calories / Second", 0.239005736, 0.0, {} },
    { nullptr, nullptr, L"cal/min", L"cal/min", L"Calories / Minute", 14.340344, 0.0, {} },
    { nullptr, nullptr, L"cal/hour", L"cal/hour", L"Calories / Hour", 860.42065, 0.0, {} },
    { nullptr, nullptr, L"kcal/s", L"kcal/s", L"Kilocalories / Second", 0.000239005736, 0.0, {} },
    { nullptr, nullptr, L"kcal/min", L"kcal/min", L"Kilocalories / Minute", 0.014340344, 0.0, {} },
    { nullptr, nullptr, L"kcal/hour", L"kcal/hour", L"Kilocalories / Hour", 0.86042065, 0.0, {} },
    { L"pressure", L"Pressure", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"Pa", L"Pa", L"Pascal", 1.0, 0.0, {} },
    { nullptr, nullptr, L"kPa", L"kPa", L"Kilopascal", 0.001, 0.0, { L"kpa" } },
    { nullptr, nullptr, L"MPa", L"MPa", L"Megapascal", 1e-06, 0.0, {} },
    { nullptr, nullptr, L"bar", L"bar", L"Bar", 1e-05, 0.0, {} },
    { nullptr, nullptr, L"mbar", L"mbar", L"Millibar", 0.01, 0.0, {} },
    { nullptr, nullptr, L"at", L"at", L"Atmosphere (Technical)", 1.0197e-05, 0.0, {} },
    { nullptr, nullptr, L"atm", L"atm", L"Atmosphere (Standard)", 9.8692e-06, 0.0, {} },
    { nullptr, nullptr, L"torr", L"torr", L"Torr", 0.00750061683, 0.0, {} },
    { nullptr, nullptr, L"mtorr", L"mtorr", L"Millitorr", 7.50061683, 0.0, {} },
    { nullptr, nullptr, L"psi", L"psi", L"Pounds / Square Inch", 0.000145037738, 0.0, {} },
    { nullptr, nullptr, L"mmHg", L"mmHg", L"Millimetres of Mercury", 0.00750061683, 0.0, {} },
    { nullptr, nullptr, L"inHg", L"inHg", L"Inches of Mercury", 0.000295333727, 0.0, {} },
    { nullptr, nullptr, L"inH2O", L"inH2O", L"Inches of Water", 0.00402, 0.0, {} },
    { nullptr, nullptr, L"mmH2O", L"mmH2O", L"Millimetres of Water", 0.101974, 0.0, {} },
    { nullptr, nullptr, L"cmH2O", L"cmH2O", L"Centimetres of Water", 0.0101974, 0.0, {} },
    { nullptr, nullptr, L"mH2O", L"mH2O", L"Metres of Water", 0.000101974, 0.0, {} },
    { nullptr, nullptr, L"kg/cm2", L"kg/cm\u00B2", L"Kilograms per Square Centimetre", 1.0197e-05, 0.0, {} },
    { L"pressure_gauge", L"Pressure (Gauge)", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"Pa(g)", L"Pa(g)", L"Pascal (gauge)", 1.0, 0.0, {} },
    { nullptr, nullptr, L"kPa(g)", L"kPa(g)", L"Kilopascal (gauge)", 0.001, 0.0, {} },
    { nullptr, nullptr, L"bar(g)", L"bar(g)", L"Bar (gauge)", 1e-05, 0.0, {} },
    { nullptr, nullptr, L"mbar(g)", L"mbar(g)", L"Millibar (gauge)", 0.01, 0.0, {} },
    { nullptr, nullptr, L"at(g)", L"at(g)", L"Atmosphere (Technical) (gauge)", 1.0197e-05, 0.0, {} },
    { nullptr, nullptr, L"atm(g)", L"atm(g)", L"Atmosphere (gauge)", 9.8692e-06, 0.0, {} },
    { nullptr, nullptr, L"torr(g)", L"torr(g)", L"Torr (gauge)", 0.0075006, 0.0, {} },
    { nullptr, nullptr, L"mtorr(g)", L"mtorr(g)", L"Millitorr (gauge)", 7.50061683, 0.0, {} },
    { nullptr, nullptr, L"psi(g)", L"psi(g)", L"Pounds / Square Inch (gauge)", 0.000145037738, 0.0, {} },
    { nullptr, nullptr, L"mmHg(g)", L"mmHg(g)", L"Millimetres of Mercury (gauge)", 0.00750061683, 0.0, {} },
    { nullptr, nullptr, L"inHg(g)", L"inHg(g)", L"Inches of Mercury (gauge)", 0.000295333727, 0.0, {} },
    { nullptr, nullptr, L"inH2O(g)", L"inH2O(g)", L"Inches of Water (gauge)", 0.00402, 0.0, {} },
    { nullptr, nullptr, L"mmH2O(g)", L"mmH2O(g)", L"Millimetres of Water (gauge)", 0.101974, 0.0, {} },
    { nullptr, nullptr, L"cmH2O(g)", L"cmH2O(g)", L"Centimetres of Water (gauge)", 0.0101974, 0.0, {} },
    { nullptr, nullptr, L"mH2O(g)", L"mH2O(g)", L"Metres of Water (gauge)", 0.000101974, 0.0, {} },
    { nullptr, nullptr, L"kg/cm2(g)", L"kg/cm\u00B2(g)", L"Kilograms per Square Centimetre (gauge)", 1.0197e-05, 0.0, {} },
    { L"resistance", L"Resistance", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"ohm", L"\u2126", L"Ohm", 1.0, 0.0, {} },
    { nullptr, nullptr, L"kohm", L"k\u2126", L"Kiloohm", 0.001, 0.0, {} },
    { nullptr, nullptr, L"Mohm", L"M\u2126", L"Megaohm", 1e-06, 0.0, {} },
    { L"respiratory_rate", L"Respiratory Rate", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"Breaths/s", L"Breaths/s", L"Breaths / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, L"Breaths/min", L"Breaths/min", L"Breaths / Minute", 60.0, 0.0, {} },
    { nullptr, nullptr, L"Breaths/h", L"Breaths/h", L"Breaths / Hour", 3600.0, 0.0, {} },
    { nullptr, nullptr, L"Hz", L"Hz", L"Hertz", 1.0, 0.0, {} },
    { L"speed", L"Speed", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"m/s", L"m/s", L"Metres / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, L"km/h", L"km/h", L"Kilometres / Hour", 3.6, 0.0, { L"KPH", L"kph" } },
    { nullptr, nullptr, L"mph", L"mph", L"Miles / Hour", 2.23693629, 0.0, { L"MPH" } },
    { nullptr, nullptr, L"kt", L"kt", L"Knots", 1.94384449, 0.0, { L"knots" } },
    { nullptr, nullptr, L"ft/s", L"ft/s", L"Feet / Second", 3.2808399, 0.0, {} },
    { L"temperature", L"Temperature", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"C", L"\u00B0C", L"Celsius", 1.0, 0.0, {} },
    { nullptr, nullptr, L"F", L"\u00B0F", L"Fahrenheit", 1.8, 32.0, {} },
    { nullptr, nullptr, L"K", L"K", L"Kelvin", 1.0, 273.15, {} },
    { L"temperature_diff", L"Temperature Difference", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"dC", L"\u0394\u00B0C", L"Celsius", 1.0, 0.0, {} },
    { nullptr, nullptr, L"dF", L"\u0394\u00B0F", L"Fahrenheit", 1.8, 0.0, {} },
    { nullptr, nullptr, L"dK", L"\u0394K", L"Kelvin", 1.0, 0.0, {} },
    { L"throughput", L"Throughput", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"Packets/s", L"Packets/s", L"Packets / Second", 1.0, 0.0, {} },
    { L"time", L"Time", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"s", L"s", L"Second", 1.0, 0.0, {} },
    { nullptr, nullptr, L"ms", L"ms", L"Millisecond", 1000.0, 0.0, {} },
    { nullptr, nullptr, L"us", L"\u00B5s", L"Microsecond", 1000000.0, 0.0, {} },
    { nullptr, nullptr, L"min", L"min", L"Minute", 0.016666666667, 0.0, {} },
    { nullptr, nullptr, L"h", L"h", L"Hour", 0.000277777778, 0.0, {} },
    { nullptr, nullptr, L"day", L"day", L"Day", 1.15740741e-05, 0.0, {} },
    { L"torque", L"Torque", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"N.m", L"N.m", L"Newton Metre", 1.0, 0.0, {} },
    { nullptr, nullptr, L"N.cm", L"N.cm", L"Newton Centimetre", 100.0, 0.0, {} },
    { nullptr, nullptr, L"ft.lb", L"ft.lb", L"Foot Pound", 0.7375621, 0.0, {} },
    { nullptr, nullptr, L"dyn.cm", L"dyn.cm", L"Dyne Centimetre", 10000000.0, 0.0, {} },
    { L"voltage", L"Voltage", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"V", L"V", L"Volt", 1.0, 0.0, {} },
    { nullptr, nullptr, L"mV", L"mV", L"Millivolt", 1000.0, 0.0, {} },
    { nullptr, nullptr, L"uV", L"\u00B5V", L"Microvolt", 1000000.0, 0.0, {} },
    { nullptr, nullptr, L"kV", L"kV", L"Kilovolt", 0.001, 0.0, {} },
    { nullptr, nullptr, L"MV", L"MV", L"Megavolt", 1e-06, 0.0, {} },
    { L"volume", L"Volume", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"m3", L"m\u00B3", L"Cubic Metre", 1.0, 0.0, {} },
    { nullptr, nullptr, L"cc", L"cc", L"Cubic Centimetre", 1000000.0, 0.0, {} },
    { nullptr, nullptr, L"L", L"L", L"Litre", 1000.0, 0.0, {} },
    { nullptr, nullptr, L"ml", L"ml", L"Millilitre", 1000000.0, 0.0, {} },
    { nullptr, nullptr, L"ul", L"\u00B5l", L"Microlitre", 1000000000.0, 0.0, {} },
    { nullptr, nullptr, L"cft", L"ft\u00B3", L"Cubic Foot", 35.31466672, 0.0, {} },
    { nullptr, nullptr, L"cin", L"in\u00B3", L"Cubic Inch", 61023.74409, 0.0, {} },
    { nullptr, nullptr, L"UKgal", L"UKgal", L"UK Gallon", 219.969157, 0.0, {} },
    { nullptr, nullptr, L"USgal", L"USgal", L"US Gallon", 264.172052, 0.0, {} },
    { L"volume_flow", L"Volume Flow", nullptr, nullptr, nullptr, 0, 0, {} },
    { nullptr, nullptr, L"m3/s", L"m\u00B3/s", L"Cubic Metre / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, L"cm3/s", L"cm\u00B3/s", L"Cubic Centimetre / Second", 1000000.0, 0.0, {} },
    { nullptr, nullptr, L"L/s", L"L/s", L"Litre / Second", 1000.0, 0.0, {} },
    { nullptr, nullptr, L"ml/s", L"ml/s", L"Millilitre / Second", 1000000.0, 0.0, {} },
    { nullptr, nullptr, L"m3/min", L"m\u00B3/min", L"Cubic Metre / Minute", 60.0, 0.0, {} },
    { nullptr, nullptr, L"cm3/min", L"cm\u00B3/min", L"Cubic Centimetre / Minute", 60000000.0, 0.0, {} },
    { nullptr, nullptr, L"L/min", L"L/min", L"Litre / Minute", 60000.0, 0.0, {} },
    { nullptr, nullptr, L"ml/min", L"ml/min", L"Millilitre / Minute", 60000000.0, 0.0, {} },
    { nullptr, nullptr, L"m3/h", L"m\u00B3/h", L"Cubic Metre / Hour", 3600.0, 0.0, {} },
    { nullptr, nullptr, L"L/h", L"L/h", L"Litre / Hour", 3600000.0, 0.0, {} },
    { nullptr, nullptr, L"ml/h", L"ml/h", L"Millilitre / Hour", 3600000000.0, 0.0, {} },
    { nullptr, nullptr, L"UKgal/h", L"UKgal/h", L"UK Gallon / Hour", 791888.9652, 0.0, {} },
    { nullptr, nullptr, L"USgal/h", L"USgal/h", L"US Gallon / Hour", 951019.3872, 0.0, {} },
    { nullptr, nullptr, L"UKgal/min", L"UKgal/min", L"UK Gallon / Minute", 13198.14942, 0.0, {} },
    { nullptr, nullptr, L"USgal/min", L"USgal/min", L"US Gallon / Minute", 15850.323120000001, 0.0, {} },
    { nullptr, nullptr, L"UKgal/s", L"UKgal/s", L"UK Gallon / Second", 219.969157, 0.0, {} },
    { nullptr, nullptr, L"USgal/s", L"USgal/s", L"US Gallon / Second", 264.172052, 0.0, {} },
};
// clang-format on

struct Catalogue
{
    // Table order becomes catalogue order, and that order decides searches that name no quantity.
    // A lookup of "%" across all quantities stops at fraction, where the factor is 100.0, and does
    // not get to rel_humidity, where it is 1.0. Moving a quantity's block can therefore change
    // what a bare key means.
    Catalogue()
    {
        // The quantity that receives the unit rows being read. It is a borrowed pointer; the
        // counted one held by the model keeps the object alive. It is null only until the first
        // row, which opens "unitless", so the addUnit() call further down has a target for every
        // unit row.
        UnitQuantity* current = nullptr;
        for (const CatalogueRow& row : kCatalogue) {
            if (row.quantityId) {
                vork::RCPtr<UnitQuantity> q(
                    new UnitQuantity(row.quantityId, vork::translate(row.quantityTitle)));
                // The quantity enters the model while its unit list is still empty. That works
                // because the model holds a counted pointer and not a copy, so units added later
                // through current appear in this entry: speed goes in with none and has five after
                // its five unit rows.
                model->append(q);
                current = q.get();
                // A quantity row has null title, symbol and key, so it must not reach the unit
                // code below, which passes all three on as texts.
                continue;
            }
            // The arguments run title, symbol, key while the table's columns run key, symbol,
            // title. All are texts, so swapping them would compile and put a display text where
            // lookups expect the identifier. The key is passed explicitly because it can differ
            // from the symbol, as in "ohm"; the shorter constructor would reuse the symbol as key.
            Unit unit(vork::translate(row.title), row.symbol, row.key, row.factor, row.offset);
            // Aliases have to be in place before addUnit(), which stores a copy: a later change to
            // this local would not reach the catalogue. Null slots are skipped, so no text is
            // built from a null pointer; rpm has "RPM" and one null slot and ends up with one
            // alias.
            for (const wchar_t* alias : row.aliases)
                if (alias)
                    unit.aliases.emplace_back(alias);
            // Units are appended, so the first unit row of a block becomes the base unit. A row
            // inserted above it would take over that place while the other factors still referred
            // to the old base. The call also stamps the quantity's id into the stored copy, which
            // is how normalize() can fill in "speed" for a reference holding just "mph".
            current->addUnit(unit);
        }
        // Sent once, after the last row, when the quantities have their units. The notifications
        // from addUnit() go through each quantity's unit list, not through this list of
        // quantities.
        model->notifyAllChanged();
    }

    // Created by its default member initialiser, which runs before the constructor body that fills
    // it.
    vork::RefCountedGuardedPtr<UnitQuantityModel> model { new UnitQuantityModel };
    // Guards lookups in the model as well as the two members below. The constructor does not take
    // it, because other threads get no access to the object until its initialisation has ended.
    // std::mutex is not recursive: a thread holding it must not call normalize(), conversionTo(),
    // findUnitByName(), findUnitByKey() or unitsCatalogueSnapshot(), since each of them locks it
    // again.
    std::mutex lock;
    // Starts true so that the first snapshot request builds the list. Read and cleared only under
    // the lock.
    bool changed = true;
    // Null until the first request. This member holds a reference of its own, so the snapshot
    // outlives the callers that drop theirs and the next caller can be given the same list.
    vork::RefCountedGuardedPtr<ConstUnitQuantityModel> snapshot;
};

Catalogue& catalogue()
{
    // Built on the first call. Since C++11, threads arriving meanwhile wait until the constructor
    // has finished, so none sees a half-filled table. vork::translate() runs during that time and
    // must not lead back here, because re-entering the initialisation of a static is undefined.
    // The language in force at that moment stays in the titles.
    static Catalogue instance;
    return instance;
}

} // namespace

// Takes no lock, so that code already holding it can call this, as resolve(), conversionTo() and
// findUnitByName() do; locking here would make them block on themselves. The reference stays valid
// for as long as the static object lives, but the caller's lock has to cover reading through it.
const UnitQuantityModel& unitsCatalogue()
{
    return *catalogue().model;
}

// Goes through catalogue(), so asking for the lock builds the catalogue first if needed. A lookup
// that locks and then calls unitsCatalogue() thus finds the model filled, and the translation work
// does not run while the lock is held.
std::mutex& unitsCatalogueLock()
{
    return catalogue().lock;
}

vork::RefCountedGuardedPtr<ConstUnitQuantityModel> unitsCatalogueSnapshot()
{
    // Fetched before locking because the mutex is a member of this object.
    Catalogue& c = catalogue();
    std::lock_guard<std::mutex> guard(c.lock);
    // On the first call both tests are true and the list is built. On the second, changed is false
    // and snapshot is set, so the block is skipped and the same list is returned. Either test
    // alone is enough to cause a build.
    if (c.changed || !c.snapshot) {
        // Filled as a local and published only when complete. If an append throws, c.snapshot and
        // c.changed are still as they were, and the next call tries again. A build puts a new list
        // in place instead of editing the old one, so a snapshot already handed out does not
        // change under its holder.
        vork::RefCountedGuardedPtr<ConstUnitQuantityModel> fresh(new ConstUnitQuantityModel);
        // Wraps the existing quantity in another counted pointer, whereas constCopy() duplicates
        // each one with its units. A quantity found through the snapshot is therefore the same
        // object, at the same address, as the one in the catalogue, and the order is the same too.
        for (const auto& q : c.model->elements())
            fresh->append(vork::RCPtrConst<UnitQuantity>(q));
        fresh->notifyAllChanged();
        c.snapshot = fresh;
        // Cleared after the new list is stored, so the flag does not claim a current snapshot
        // before there is one.
        c.changed = false;
    }
    // The returned pointer is made before the guard is destroyed, so c.snapshot is read under the
    // lock. From then on the caller's own reference keeps the list alive, and it can be read
    // without the lock.
    return c.snapshot;
}

} // namespace zdm
