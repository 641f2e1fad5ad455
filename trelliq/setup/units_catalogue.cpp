// The built-in units catalogue: its data, filled once into a master list that is copied on request.
#include "trelliq/setup/units_catalogue.h"

#include <iterator>
#include <mutex>

#include "vork/base/format.h"

namespace {

/// A row that names a quantity starts it; the unit rows after it belong to it. Where no symbol is
/// given the symbol is the key.
struct CatalogueRow
{
    // Non-null exactly on the rows that open a quantity, and the null on unit rows is what the
    // filling loop tests. The text becomes the quantity's identifier, which lookups compare
    // exactly and stop at the first match. A second row with the same key would therefore be
    // hidden behind the first, so each key has to be distinct, as "pressure" and "pressure_gauge"
    // are.
    const char* quantityKey;
    // Untranslated display name of the quantity, read on quantity rows and passed through
    // vork::translate during filling. No lookup compares it, so rewording it cannot break a stored
    // setup.
    const char* quantityName;
    // Plain ASCII symbol, the key setups store, so changing one makes stored units unfindable by
    // plain symbol. An alias for the old spelling helps UnitQuantity::findUnit, but
    // findUnitByPlainSymbol and the path lookups ignore aliases. Case counts: "mW" is the
    // milliwatt and "MW" the megawatt. A key has to be unique within its quantity but may recur in
    // others, as "Hz" and "%" do.
    const char* unitKey;
    const wchar_t* symbol;
    // Untranslated display name of the unit, translated during filling. It leads the "name
    // [symbol]" text that UnitListModel::sort orders by, so sorted order depends on the language
    // while catalogue order does not. Names may repeat between quantities, as "Celsius" does.
    const char* unitName;
    // Multiplier from the quantity's reference unit to this unit, not the other way round: 10 m
    // times 3.2808399 gives 32.808399 ft. The reference unit leads each quantity with factor 1 and
    // offset 0. Converting between two other units divides by the source factor, so a unit row
    // needs a non-zero value; feet to inches is 39.3700787 / 3.2808399, about 12. Quantity rows
    // hold 0 here, which is not read.
    double factor;
    // Added after the factor is applied, in this unit's own scale: 100 Celsius is 100 * 1.8 + 32 =
    // 212 Fahrenheit, and 100 * 1.0 + 273.15 = 373.15 Kelvin. Differences must not receive it,
    // which is why "temperature_diff" is a separate quantity with zero offsets: a rise of 10
    // degrees Celsius is 18 degrees Fahrenheit, whereas a temperature of 10 Celsius is 50
    // Fahrenheit.
    double offset;
    // Further spellings accepted by UnitQuantity::findUnit after the plain and display symbols
    // have failed to match. Slots left out of a row's braces are null, so {} means no alias and {
    // "RPM" } leaves the second slot null. A row with a third spelling does not compile until the
    // array is enlarged.
    const char* aliases[2];
};

// clang-format off
const CatalogueRow kCatalogue[] = {
    { "unitless", "-", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "", L"", "Unitless", 1.0, 0.0, {} },
    { "acceleration", "Acceleration / Gravity", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "m/s/s", L"m/s\u00B2", "Metres / Second Squared", 1.0, 0.0, {} },
    { nullptr, nullptr, "G", L"G", "G Force", 0.101971621, 0.0, {} },
    { nullptr, nullptr, "mG", L"mG", "Milli G Force", 101.971621, 0.0, {} },
    { nullptr, nullptr, "uG", L"\u00B5G", "Micro G Force", 101971.621, 0.0, {} },
    { nullptr, nullptr, "mm/s/s", L"mm/s\u00B2", "Millimetres / Second Squared", 1000.0, 0.0, {} },
    { nullptr, nullptr, "ft/s/s", L"ft/s\u00B2", "Feet / Second Squared", 3.2808399, 0.0, {} },
    { nullptr, nullptr, "in/s/s", L"in/s\u00B2", "Inches / Second Squared", 39.3700787, 0.0, {} },
    { "afr", "Air Fuel Ratio", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "LA", L"\u03BB", "Lambda", 1.0, 0.0, {} },
    { nullptr, nullptr, "AFR Ethanol", L"AFR Ethanol", "AFR Ethanol", 9.0, 0.0, {} },
    { nullptr, nullptr, "AFR Methanol", L"AFR Methanol", "AFR Methanol", 6.4, 0.0, {} },
    { nullptr, nullptr, "AFR Gasoline", L"AFR Gasoline", "AFR Gasoline", 14.7, 0.0, {} },
    { nullptr, nullptr, "AFR Diesel", L"AFR Diesel", "AFR Diesel", 14.5, 0.0, {} },
    { nullptr, nullptr, "AFR Propane", L"AFR Propane", "AFR Propane", 15.5, 0.0, {} },
    { nullptr, nullptr, "AFR H2", L"AFR H2", "AFR Hydrogen", 34.0, 0.0, {} },
    { nullptr, nullptr, "AFR GNG", L"AFR GNG", "AFR CNG", 17.2, 0.0, {} },
    { "far", "Fuel Air Ratio", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "phi", L"\u03D5", "Phi", 1.0, 0.0, {} },
    { nullptr, nullptr, "FAR Ethanol", L"FAR Ethanol", "FAR Ethanol", 1.0 / 9, 0.0, {} },
    { nullptr, nullptr, "FAR Methanol", L"FAR Methanol", "FAR Methanol", 1.0 / 6.4, 0.0, {} },
    { nullptr, nullptr, "FAR Gasoline", L"FAR Gasoline", "FAR Gasoline", 1.0 / 14.7, 0.0, {} },
    { nullptr, nullptr, "FAR Diesel", L"FAR Diesel", "FAR Diesel", 1.0 / 14.5, 0.0, {} },
    { nullptr, nullptr, "FAR Propane", L"FAR Propane", "FAR Propane", 1.0 / 15.5, 0.0, {} },
    { nullptr, nullptr, "FAR H2", L"FAR H2", "FAR Hydrogen", 1.0 / 34, 0.0, {} },
    { nullptr, nullptr, "FAR GNG", L"FAR GNG", "FAR CNG", 1.0 / 17.2, 0.0, {} },
    { "angle", "Angle", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "rad", L"rad", "Radian", 1.0, 0.0, {} },
    { nullptr, nullptr, "deg", L"\u00B0", "Degree", 57.2957795, 0.0, {} },
    { nullptr, nullptr, "rev", L"rev", "Revolution", 0.159154943, 0.0, {} },
    { "angular_accel", "Angular Acceleration", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "rad/s/s", L"rad/s\u00B2", "Radians / Second Squared", 1.0, 0.0, {} },
    { nullptr, nullptr, "deg/s/s", L"deg/s\u00B2", "Degrees / Second Squared", 57.2957795, 0.0, {} },
    { nullptr, nullptr, "rev/s/s", L"rev/s\u00B2", "Revolutions / Second Squared", 0.15915494309, 0.0, {} },
    { nullptr, nullptr, "rpm/s", L"rpm/s", "RPM / Second", 9.54929658551, 0.0, {} },
    { "angular_speed", "Angular Speed", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "rad/s", L"\u03C9", "Radians / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, "deg/s", L"\u00B0/s", "Degrees / Second", 57.2957795, 0.0, {} },
    { nullptr, nullptr, "rps", L"rps", "Revolutions / Second", 0.159154943, 0.0, {} },
    { nullptr, nullptr, "rpm", L"rpm", "Revolutions / Minute", 9.54929659, 0.0, { "RPM" } },
    { nullptr, nullptr, "rph", L"rph", "Revolutions / Hour", 572.957795, 0.0, {} },
    { nullptr, nullptr, "Hz", L"Hz", "Hertz", 0.159154943, 0.0, {} },
    { "area", "Area", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "m2", L"m\u00B2", "Square Metres", 1.0, 0.0, {} },
    { nullptr, nullptr, "km2", L"km\u00B2", "Square Kilometres", 1e-6, 0.0, {} },
    { nullptr, nullptr, "mm2", L"mm\u00B2", "Square Millimetres", 1000000.0, 0.0, {} },
    { nullptr, nullptr, "ft2", L"ft\u00B2", "Square Feet", 10.7639104, 0.0, {} },
    { "current", "Current", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "A", L"A", "Amp", 1.0, 0.0, {} },
    { nullptr, nullptr, "kA", L"kA", "Kiloamp", 0.001, 0.0, {} },
    { nullptr, nullptr, "MA", L"MA", "Megaamp", 1e-6, 0.0, {} },
    { nullptr, nullptr, "mA", L"mA", "Milliamp", 1000.0, 0.0, {} },
    { nullptr, nullptr, "uA", L"\u00B5A", "Microamp", 1000000.0, 0.0, {} },
    { "data_size", "Data Size", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "B", L"B", "Byte", 1.0, 0.0, {} },
    { nullptr, nullptr, "kB", L"kB", "Kilobyte", 0.001, 0.0, {} },
    { nullptr, nullptr, "MB", L"MB", "Megabyte", 1e-6, 0.0, {} },
    { nullptr, nullptr, "GB", L"GB", "Gigabyte", 1e-9, 0.0, {} },
    { nullptr, nullptr, "TB", L"TB", "Terabyte", 1e-12, 0.0, {} },
    { nullptr, nullptr, "KiB", L"KiB", "Kibibyte", 0x1p-10, 0.0, {} },
    { nullptr, nullptr, "MiB", L"MiB", "Mebibyte", 9.53674316406251e-7, 0.0, {} },
    { nullptr, nullptr, "GiB", L"GiB", "Gibibyte", 0x1p-30, 0.0, {} },
    { nullptr, nullptr, "TiB", L"TiB", "Tebibyte", 0x1p-40, 0.0, {} },
    { "distance", "Distance", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "m", L"m", "Metre", 1.0, 0.0, {} },
    { nullptr, nullptr, "km", L"km", "Kilometre", 0.001, 0.0, {} },
    { nullptr, nullptr, "cm", L"cm", "Centimetre", 100.0, 0.0, {} },
    { nullptr, nullptr, "mm", L"mm", "Millimetre", 1000.0, 0.0, {} },
    { nullptr, nullptr, "mi", L"mi", "Mile", 0.000621371192, 0.0, {} },
    { nullptr, nullptr, "yd", L"yd", "Yard", 1.0936133, 0.0, {} },
    { nullptr, nullptr, "ft", L"ft", "Foot", 3.2808399, 0.0, {} },
    { nullptr, nullptr, "in", L"in", "Inch", 39.3700787, 0.0, {} },
    { nullptr, nullptr, "ly", L"ly", "Light Year", 1.05702341e-16, 0.0, {} },
    { "energy", "Energy", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "J", L"J", "Joule", 1.0, 0.0, {} },
    { nullptr, nullptr, "kJ", L"kJ", "Kilojoule", 0.001, 0.0, {} },
    { nullptr, nullptr, "MJ", L"MJ", "Megajoule", 0.000001, 0.0, {} },
    { nullptr, nullptr, "cal", L"cal", "Calorie", 0.239005736, 0.0, {} },
    { nullptr, nullptr, "kcal", L"kcal", "Kilocalorie", 0.000239005736, 0.0, {} },
    { nullptr, nullptr, "W.s", L"W.s", "Watt Second", 1.0, 0.0, {} },
    { nullptr, nullptr, "W.h", L"W.h", "Watt Hour", 0.000277777778, 0.0, {} },
    { nullptr, nullptr, "kW.h", L"kW.h", "Kilowatt Hour", 2.77777778e-7, 0.0, {} },
    { "force", "Force", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "N", L"N", "Newton", 1.0, 0.0, {} },
    { nullptr, nullptr, "lbf", L"lbf", "Pounds Force", 0.224808943, 0.0, {} },
    { "frequency", "Frequency", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "Hz", L"Hz", "Hertz", 1.0, 0.0, {} },
    { nullptr, nullptr, "kHz", L"kHz", "Kilohertz", 0.001, 0.0, {} },
    { nullptr, nullptr, "MHz", L"MHz", "Megahertz", 1e-6, 0.0, {} },
    { nullptr, nullptr, "GHz", L"GHz", "Gigahertz", 1e-9, 0.0, {} },
    { nullptr, nullptr, "THz", L"THz", "Terahertz", 1e-12, 0.0, {} },
    { "fraction", "Fraction / Percent", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "frac", L"frac", "Fraction", 1.0, 0.0, {} },
    { nullptr, nullptr, "%", L"%", "Percent", 100.0, 0.0, {} },
    { "fuel_economy", "Fuel Economy", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "km/L", L"km/L", "Kilometres / Liter", 1.0, 0.0, {} },
    { nullptr, nullptr, "mpg UK", L"mpg UK", "Miles / UK Gallon", 2.82481053, 0.0, {} },
    { nullptr, nullptr, "mpg US", L"mpg US", "Miles / US Gallon", 2.35214583, 0.0, {} },
    { "fuel_consumption", "Fuel Consumption", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "L/km", L"L/km", "Liters / Kilometre", 1.0, 0.0, {} },
    { nullptr, nullptr, "L/100km", L"L/100km", "Liters / 100 Kilometres", 100.0, 0.0, {} },
    { nullptr, nullptr, "UKgal/mile", L"UKgal/mile", "UK Gallons / Mile", 0.354006044, 0.0, { "UK g/mile" } },
    { nullptr, nullptr, "USgal/mile", L"USgal/mile", "US Gallons / Mile", 0.425143707, 0.0, { "US g/mile" } },
    { "heart_rate", "Heart Rate", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "Beats/s", L"Beats/s", "Beats / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, "bpm", L"bpm", "Beats / Minute", 60.0, 0.0, {} },
    { nullptr, nullptr, "Beats/h", L"Beats/h", "Beats / Hour", 3600.0, 0.0, {} },
    { nullptr, nullptr, "Hz", L"Hz", "Hertz", 1.0, 0.0, {} },
    { "rel_humidity", "Humidity (Relative)", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "%", L"%", "Percent", 1.0, 0.0, {} },
    { "mass", "Mass", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "g", L"g", "Gram", 1.0, 0.0, {} },
    { nullptr, nullptr, "kg", L"kg", "Kilogram", 0.001, 0.0, {} },
    { nullptr, nullptr, "t", L"t", "Metric Tonne", 1e-6, 0.0, {} },
    { nullptr, nullptr, "mg", L"mg", "Milligram", 1000.0, 0.0, {} },
    { nullptr, nullptr, "ug", L"\u00B5g", "Microgram", 1000000.0, 0.0, {} },
    { nullptr, nullptr, "oz", L"oz", "Ounce", 0.0352739619, 0.0, {} },
    { nullptr, nullptr, "lb", L"lb", "Pound", 0.00220462262, 0.0, {} },
    { "mass_flow", "Mass Flow", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "g/s", L"g/s", "Grams / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, "g/min", L"g/min", "Grams / Minute", 60.0, 0.0, {} },
    { nullptr, nullptr, "g/h", L"g/h", "Grams / Hour", 3600.0, 0.0, {} },
    { nullptr, nullptr, "kg/s", L"kg/s", "Kilograms / Second", 0.001, 0.0, {} },
    { nullptr, nullptr, "kg/min", L"kg/min", "Kilograms / Minute", 0.06, 0.0, {} },
    { nullptr, nullptr, "kg/h", L"kg/h", "Kilograms / Hour", 3.6, 0.0, {} },
    { nullptr, nullptr, "lb/s", L"lb/s", "Pounds / Second", 0.00220462262, 0.0, {} },
    { nullptr, nullptr, "lb/min", L"lb/min", "Pounds / Minute", 0.132277357, 0.0, {} },
    { nullptr, nullptr, "lb/h", L"lb/h", "Pounds / Hour", 7.93664144, 0.0, {} },
    { nullptr, nullptr, "oz/s", L"oz/s", "Ounce / Second", 0.03527396192, 0.0, {} },
    { nullptr, nullptr, "oz/min", L"oz/min", "Ounce / Minute", 2.11643772, 0.0, {} },
    { nullptr, nullptr, "oz/h", L"oz/h", "Ounce / Hour", 126.986263, 0.0, {} },
    { "power", "Power", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "W", L"W", "Watt", 1.0, 0.0, {} },
    { nullptr, nullptr, "mW", L"mW", "Milliwatt", 1000.0, 0.0, {} },
    { nullptr, nullptr, "kW", L"kW", "Kilowatt", 0.001, 0.0, {} },
    { nullptr, nullptr, "MW", L"MW", "Megawatt", 1e-6, 0.0, {} },
    { nullptr, nullptr, "GW", L"GW", "Gigawatt", 1e-9, 0.0, {} },
    { nullptr, nullptr, "hp", L"hp", "Horsepower", 0.00134102209, 0.0, {} },
    { nullptr, nullptr, "J/s", L"J/s", "Joules / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, "cal/s", L"cal/s", "Calories / Second", 0.239005736, 0.0, {} },
    { nullptr, nullptr, "cal/min", L"cal/min", "Calories / Minute", 14.340344, 0.0, {} },
    { nullptr, nullptr, "cal/hour", L"cal/hour", "Calories / Hour", 860.42065, 0.0, {} },
    { nullptr, nullptr, "kcal/s", L"kcal/s", "Kilocalories / Second", 0.000239005736, 0.0, {} },
    { nullptr, nullptr, "kcal/min", L"kcal/min", "Kilocalories / Minute", 0.014340344, 0.0, {} },
    { nullptr, nullptr, "kcal/hour", L"kcal/hour", "Kilocalories / Hour", 0.86042065, 0.0, {} },
    { "pressure", "Pressure", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "Pa", L"Pa", "Pascal", 1.0, 0.0, {} },
    { nullptr, nullptr, "kPa", L"kPa", "Kilopascal", 0.001, 0.0, { "kpa" } },
    { nullptr, nullptr, "MPa", L"MPa", "Megapascal", 1e-6, 0.0, {} },
    { nullptr, nullptr, "bar", L"bar", "Bar", 1e-5, 0.0, {} },
    { nullptr, nullptr, "mbar", L"mbar", "Millibar", 0.01, 0.0, {} },
    { nullptr, nullptr, "at", L"at", "Atmosphere (Technical)", 1.0197e-5, 0.0, {} },
    { nullptr, nullptr, "atm", L"atm", "Atmosphere (Standard)", 9.8692e-6, 0.0, {} },
    { nullptr, nullptr, "torr", L"torr", "Torr", 0.00750061683, 0.0, {} },
    { nullptr, nullptr, "mtorr", L"mtorr", "Millitorr", 7.50061683, 0.0, {} },
    { nullptr, nullptr, "psi", L"psi", "Pounds / Square Inch", 0.000145037738, 0.0, {} },
    { nullptr, nullptr, "mmHg", L"mmHg", "Millimetres of Mercury", 0.00750061683, 0.0, {} },
    { nullptr, nullptr, "inHg", L"inHg", "Inches of Mercury", 0.000295333727, 0.0, {} },
    { nullptr, nullptr, "inH2O", L"inH2O", "Inches of Water", 0.00402, 0.0, {} },
    { nullptr, nullptr, "mmH2O", L"mmH2O", "Millimetres of Water", 0.101974, 0.0, {} },
    { nullptr, nullptr, "cmH2O", L"cmH2O", "Centimetres of Water", 0.0101974, 0.0, {} },
    { nullptr, nullptr, "mH2O", L"mH2O", "Metres of Water", 0.000101974, 0.0, {} },
    { nullptr, nullptr, "kg/cm2", L"kg/cm\u00B2", "Kilograms per Square Centimetre", 1.0197e-5, 0.0, {} },
    { "pressure_gauge", "Pressure (Gauge)", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "Pa(g)", L"Pa(g)", "Pascal (gauge)", 1.0, 0.0, {} },
    { nullptr, nullptr, "kPa(g)", L"kPa(g)", "Kilopascal (gauge)", 0.001, 0.0, {} },
    { nullptr, nullptr, "bar(g)", L"bar(g)", "Bar (gauge)", 1e-5, 0.0, {} },
    { nullptr, nullptr, "mbar(g)", L"mbar(g)", "Millibar (gauge)", 0.01, 0.0, {} },
    { nullptr, nullptr, "at(g)", L"at(g)", "Atmosphere (Technical) (gauge)", 1.0197e-5, 0.0, {} },
    { nullptr, nullptr, "atm(g)", L"atm(g)", "Atmosphere (gauge)", 9.8692e-6, 0.0, {} },
    { nullptr, nullptr, "torr(g)", L"torr(g)", "Torr (gauge)", 0.0075006, 0.0, {} },
    { nullptr, nullptr, "mtorr(g)", L"mtorr(g)", "Millitorr (gauge)", 7.50061683, 0.0, {} },
    { nullptr, nullptr, "psi(g)", L"psi(g)", "Pounds / Square Inch (gauge)", 0.000145037738, 0.0, {} },
    { nullptr, nullptr, "mmHg(g)", L"mmHg(g)", "Millimetres of Mercury (gauge)", 0.00750061683, 0.0, {} },
    { nullptr, nullptr, "inHg(g)", L"inHg(g)", "Inches of Mercury (gauge)", 0.000295333727, 0.0, {} },
    { nullptr, nullptr, "inH2O(g)", L"inH2O(g)", "Inches of Water (gauge)", 0.00402, 0.0, {} },
    { nullptr, nullptr, "mmH2O(g)", L"mmH2O(g)", "Millimetres of Water (gauge)", 0.101974, 0.0, {} },
    { nullptr, nullptr, "cmH2O(g)", L"cmH2O(g)", "Centimetres of Water (gauge)", 0.0101974, 0.0, {} },
    { nullptr, nullptr, "mH2O(g)", L"mH2O(g)", "Metres of Water (gauge)", 0.000101974, 0.0, {} },
    { nullptr, nullptr, "kg/cm2(g)", L"kg/cm\u00B2(g)", "Kilograms per Square Centimetre (gauge)", 1.0197e-5, 0.0, {} },
    { "resistance", "Resistance", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "ohm", L"\u2126", "Ohm", 1.0, 0.0, {} },
    { nullptr, nullptr, "kohm", L"k\u2126", "Kiloohm", 0.001, 0.0, {} },
    { nullptr, nullptr, "Mohm", L"M\u2126", "Megaohm", 0.000001, 0.0, {} },
    { "respiratory_rate", "Respiratory Rate", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "Breaths/s", L"Breaths/s", "Breaths / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, "Breaths/min", L"Breaths/min", "Breaths / Minute", 60.0, 0.0, {} },
    { nullptr, nullptr, "Breaths/h", L"Breaths/h", "Breaths / Hour", 3600.0, 0.0, {} },
    { nullptr, nullptr, "Hz", L"Hz", "Hertz", 1.0, 0.0, {} },
    { "speed", "Speed", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "m/s", L"m/s", "Metres / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, "km/h", L"km/h", "Kilometres / Hour", 3.6, 0.0, { "KPH", "kph" } },
    { nullptr, nullptr, "km/s", L"km/s", "Kilometres / Second", 0.001, 0.0, { "kps" } },
    { nullptr, nullptr, "mph", L"mph", "Miles / Hour", 2.23693629, 0.0, { "MPH" } },
    { nullptr, nullptr, "mi/s", L"mi/s", "Miles / Second", 0.000621371192, 0.0, {} },
    { nullptr, nullptr, "kt", L"kt", "Knots", 1.94384449, 0.0, { "knots" } },
    { nullptr, nullptr, "ft/s", L"ft/s", "Feet / Second", 3.2808399, 0.0, {} },
    { "temperature", "Temperature", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "C", L"\u00B0C", "Celsius", 1.0, 0.0, {} },
    { nullptr, nullptr, "F", L"\u00B0F", "Fahrenheit", 1.8, 32.0, {} },
    { nullptr, nullptr, "K", L"K", "Kelvin", 1.0, 273.15, {} },
    { "temperature_diff", "Temperature Difference", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "dC", L"\u0394\u00B0C", "Celsius", 1.0, 0.0, {} },
    { nullptr, nullptr, "dF", L"\u0394\u00B0F", "Fahrenheit", 1.8, 0.0, {} },
    { nullptr, nullptr, "dK", L"\u0394K", "Kelvin", 1.0, 0.0, {} },
    { "throughput", "Throughput", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "Packets/s", L"Packets/s", "Packets / Second", 1.0, 0.0, {} },
    { "time", "Time", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "s", L"s", "Second", 1.0, 0.0, {} },
    { nullptr, nullptr, "ms", L"ms", "Millisecond", 1000.0, 0.0, {} },
    { nullptr, nullptr, "us", L"\u00B5s", "Microsecond", 1000000.0, 0.0, {} },
    { nullptr, nullptr, "min", L"min", "Minute", 0.016666666667, 0.0, {} },
    { nullptr, nullptr, "h", L"h", "Hour", 0.000277777778, 0.0, {} },
    { nullptr, nullptr, "day", L"day", "Day", 1.15740741e-5, 0.0, {} },
    { "torque", "Torque", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "N.m", L"N.m", "Newton Metre", 1.0, 0.0, {} },
    { nullptr, nullptr, "N.cm", L"N.cm", "Newton Centimetre", 100.0, 0.0, {} },
    { nullptr, nullptr, "ft.lb", L"ft.lb", "Foot Pound", 0.7375621, 0.0, {} },
    { nullptr, nullptr, "dyn.cm", L"dyn.cm", "Dyne Centimetre", 10000000.0, 0.0, {} },
    { "voltage", "Voltage", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "V", L"V", "Volt", 1.0, 0.0, {} },
    { nullptr, nullptr, "mV", L"mV", "Millivolt", 1000.0, 0.0, {} },
    { nullptr, nullptr, "uV", L"\u00B5V", "Microvolt", 1000000.0, 0.0, {} },
    { nullptr, nullptr, "kV", L"kV", "Kilovolt", 0.001, 0.0, {} },
    { nullptr, nullptr, "MV", L"MV", "Megavolt", 1e-6, 0.0, {} },
    { "volume", "Volume", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "m3", L"m\u00B3", "Cubic Metre", 1.0, 0.0, {} },
    { nullptr, nullptr, "cc", L"cc", "Cubic Centimetre", 1000000.0, 0.0, {} },
    { nullptr, nullptr, "L", L"L", "Liter", 1000.0, 0.0, {} },
    { nullptr, nullptr, "ml", L"ml", "Milliliter", 1000000.0, 0.0, {} },
    { nullptr, nullptr, "ul", L"\u00B5l", "Microliter", 1000000000.0, 0.0, {} },
    { nullptr, nullptr, "cft", L"ft\u00B3", "Cubic Foot", 35.31466672, 0.0, {} },
    { nullptr, nullptr, "cin", L"in\u00B3", "Cubic Inch", 61023.74409, 0.0, {} },
    { nullptr, nullptr, "UKgal", L"UKgal", "UK Gallon", 219.969157, 0.0, {} },
    { nullptr, nullptr, "USgal", L"USgal", "US Gallon", 264.172052, 0.0, {} },
    { "volume_flow", "Volume Flow", nullptr, nullptr, nullptr, 0.0, 0.0, {} },
    { nullptr, nullptr, "m3/s", L"m\u00B3/s", "Cubic Metre / Second", 1.0, 0.0, {} },
    { nullptr, nullptr, "cm3/s", L"cm\u00B3/s", "Cubic Centimetre / Second", 1000000.0, 0.0, {} },
    { nullptr, nullptr, "L/s", L"L/s", "Liter / Second", 1000.0, 0.0, {} },
    { nullptr, nullptr, "ml/s", L"ml/s", "Milliliter / Second", 1000000.0, 0.0, {} },
    { nullptr, nullptr, "m3/min", L"m\u00B3/min", "Cubic Metre / Minute", 60.0, 0.0, {} },
    { nullptr, nullptr, "cm3/min", L"cm\u00B3/min", "Cubic Centimetre / Minute", 60000000.0, 0.0, {} },
    { nullptr, nullptr, "L/min", L"L/min", "Liter / Minute", 60000.0, 0.0, {} },
    { nullptr, nullptr, "ml/min", L"ml/min", "Milliliter / Minute", 60000000.0, 0.0, {} },
    { nullptr, nullptr, "m3/h", L"m\u00B3/h", "Cubic Metre / Hour", 3600.0, 0.0, {} },
    { nullptr, nullptr, "L/h", L"L/h", "Liter / Hour", 3600000.0, 0.0, {} },
    { nullptr, nullptr, "ml/h", L"ml/h", "Milliliter / Hour", 3600000000.0, 0.0, {} },
    { nullptr, nullptr, "UKgal/h", L"UKgal/h", "UK Gallon / Hour", 791888.9652, 0.0, {} },
    { nullptr, nullptr, "USgal/h", L"USgal/h", "US Gallon / Hour", 951019.3872, 0.0, {} },
    { nullptr, nullptr, "UKgal/min", L"UKgal/min", "UK Gallon / Minute", 13198.14942, 0.0, {} },
    { nullptr, nullptr, "USgal/min", L"USgal/min", "US Gallon / Minute", 15850.32312, 0.0, {} },
    { nullptr, nullptr, "UKgal/s", L"UKgal/s", "UK Gallon / Second", 219.969157, 0.0, {} },
    { nullptr, nullptr, "USgal/s", L"USgal/s", "US Gallon / Second", 264.172052, 0.0, {} },
};
// clang-format on

struct Catalogue
{
    // Fills the master in one pass over the table. The member initialisers have already run, so
    // the master exists before the first row is read. No lock is taken: the object is still being
    // built inside the static initialisation in catalogue(), and no other thread can reach it yet.
    Catalogue()
    {
        // The quantity that following unit rows are added to. It is null until a quantity row has
        // been seen and is dereferenced without a test, so the table must begin with a quantity
        // row. This local hides the member of the same name, which the constructor leaves alone.
        UnitQuantity* current = nullptr;
        // Table order becomes row order in the master and in every copy, and it decides ties. A
        // bare path "Hz" is found under "angular_speed", which precedes "frequency", and there one
        // radian per second is 0.159154943 Hz. Moving quantities around can thus change what a
        // bare symbol means; "frequency:Hz" does not depend on the order.
        for (const CatalogueRow& row : kCatalogue) {
            // The quantity key alone decides the kind of row. Unit fields filled in on a quantity
            // row would be ignored, so a quantity's first unit needs a row of its own.
            if (row.quantityKey) {
                // The quantity starts with an empty unit list that already carries its identifier,
                // and the reference-counted pointer owns it from the moment it is created.
                vork::RCPtr<UnitQuantity> q(
                    new UnitQuantity(row.quantityKey, vork::translate(row.quantityName)));
                // The quantity goes into the master while still empty, and its units are added
                // afterwards through the pointer to the same object. The master's reference is
                // what keeps the quantity alive once q goes out of scope at the end of this
                // iteration.
                master->append(q);
                // Non-owning pointer, valid beyond this iteration because the master now holds a
                // reference. Setting it closes the previous quantity, to which no later row can
                // add.
                current = q.get();
                // The unit fields of this row are null pointers, so falling through would build a
                // unit from null texts.
                continue;
            }
            // Declared inside the loop so that each unit row starts with an empty list; the list
            // is moved away below, and spellings must not carry over to the next unit.
            std::list<vork::String> aliases;
            // Both slots are tested because unused ones are null. The speed row "km/h" yields
            // "KPH" and then "kph", the row "mph" yields just "MPH", and most rows yield an empty
            // list.
            for (const char* alias : row.aliases)
                if (alias)
                    aliases.emplace_back(alias);
            const Unit plain(vork::translate(row.unitName), vork::String(row.symbol),
                vork::String(row.unitKey), row.factor, row.offset);
            // The second step makes a copy of the unit that takes over the alias list. addUnit
            // then appends its own copy and stamps the quantity identifier into that one, so the
            // "km/h" unit in the list carries "speed" while the temporary is discarded without an
            // identifier.
            current->addUnit(Unit(plain, std::move(aliases)));
        }
    }

    // The editable original, written during construction and afterwards just read by
    // makeConstCopy. It must stay private to this file: callers receive deep copies, so nothing
    // they hold shares quantities or units with it.
    vork::RefCountedGuardedPtr<UnitQuantityModel> master { new UnitQuantityModel };
    // Serialises the copying of the master and the replacing and reading of the member below.
    // Filling the master does not use it.
    std::mutex mutex;
    /// The copy handed out last; released before the master at exit.
    vork::RefCountedGuardedPtr<ConstUnitQuantityModel> current;
};

// Gives access to the single catalogue of the process. The reference stays valid until static
// objects are destroyed at exit, so destructors of other static objects must not rely on calling
// this.
Catalogue& catalogue()
{
    // Built when control first passes here, not at program start, so translations have to be ready
    // before the first call; a later change of language does not alter the names. The language
    // makes this initialisation thread-safe: concurrent first callers wait until the constructor
    // has finished. If the constructor throws, the next call tries again.
    static Catalogue instance;
    return instance;
}

} // namespace

vork::RefCountedGuardedPtr<ConstUnitQuantityModel> getBuiltInUnits()
{
    // Comes before the lock because the mutex is part of the catalogue and exists only once the
    // catalogue has been built.
    Catalogue& c = catalogue();
    // Held until the function returns, covering the copy, the assignment and the construction of
    // the return value. The guard also releases the mutex when copying throws.
    std::lock_guard<std::mutex> lock(c.mutex);
    // Replaces the catalogue's reference to the previous copy; callers still holding that copy
    // keep it alive. If makeConstCopy throws, the assignment does not happen and the earlier copy
    // stays in place.
    c.current = c.master->makeConstCopy();
    // The return value is built from the member before the guard unlocks, so another thread cannot
    // replace the member in between: two simultaneous callers each get the copy made by their own
    // call. The member's own reference keeps this copy alive until the next call or exit, even if
    // the caller drops it at once.
    return c.current;
}
