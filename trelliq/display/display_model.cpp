// The display model table and the per-model values that fill DisplayModelInfo.
#include "trelliq/display/display_model.h"

#include <algorithm>
#include <iterator>

#include "setupvocab/vocabulary.h"
#include "trelliq/display/reserved_outputs.h"
#include "vork/files/paths.h"

namespace {

// Turns a numeric model code into a filled DisplayModelInfo, and finds codes from names of setup
// files. Two constant tables, keyed by the same codes, hold the raw values; init sets defaults,
// lets apply copy the matching rows over them, then derives what depends on those values or on the
// code. A separate, shorter table of rows answers the lookups by code and extension. It leaves out
// -1, 0 and 12 to 17, so a code can have values for init and still have no row there.
struct ModelValues
{
    // Signed, because the TEST row uses -1.
    std::int16_t code;
    const char* name;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t parameter1;
    std::uint32_t parameter2;
    std::uint32_t canPorts;
    std::uint32_t screens;
    std::uint32_t parameter3;
    std::uint32_t parameter4;
    std::uint32_t parameter5;
    // Goes into frameBytes as well, so a change here also changes the buffer size that init works
    // out.
    std::int32_t bytesPerPixel;
    std::uint32_t memory1;
    std::uint32_t memory2;
    const char* flags; ///< flag 1 first
};

// clang-format off
const ModelValues kModels[] = {
    { 0, "UNKNOWN", 320, 240, 0, 0, 1, 16, 0, 0, 0, 2, 2097152, 25165824, "000000000000000001010000" },
    { 1, "Vx24", 640, 480, 8, 4, 1, 16, 0, 0, 0, 2, 2097152, 25165824, "000111010000000011010000" },
    { 2, "Vx25", 320, 240, 8, 4, 1, 16, 0, 0, 0, 2, 2097152, 25165824, "000111011110000011010000" },
    { 3, "Lmk4", 480, 272, 4, 2, 1, 100, 0, 0, 0, 2, 2097152, 25165824, "100011010000000011010000" },
    { 4, "Vx34", 800, 480, 16, 4, 2, 100, 12, 14, 13, 4, 2097152, 67108864, "100101111110100011101000" },
    { 5, "Vx35", 640, 480, 16, 4, 1, 100, 12, 14, 13, 2, 2097152, 25165824, "100111010110000011010000" },
    { 6, "Pxr8", 480, 272, 4, 2, 1, 16, 0, 0, 0, 2, 2097152, 25165824, "001000000000000001010000" },
    { 7, "Pxr8D", 480, 272, 0, 0, 1, 100, 0, 0, 0, 2, 2097152, 25165824, "011000000000000001010000" },
    { 8, "Qor Vx7", 800, 480, 0, 0, 2, 6, 0, 0, 0, 2, 2097152, 25165824, "100110000001010110000111" },
    { 9, "Vx32", 640, 480, 0, 0, 2, 100, 0, 0, 0, 4, 2097152, 67108864, "000111011110100011111000" },
    { 10, "Wq10", 640, 480, 0, 0, 1, 16, 0, 0, 0, 2, 2097152, 25165824, "000110010000000011010000" },
    { 11, "Vx23", 640, 480, 0, 0, 1, 16, 0, 0, 0, 2, 2097152, 25165824, "000000010000000011010000" },
    { 12, "Szq1", 480, 320, 0, 0, 1, 100, 0, 0, 0, 2, 1048576, 25165824, "001000000000001001010000" },
    { 13, "Pxr8E", 480, 272, 0, 0, 1, 100, 0, 0, 0, 2, 2097152, 25165824, "011001000000000001010000" },
    { 14, "Brisby Vx1", 800, 480, 0, 0, 2, 100, 0, 0, 0, 4, 2097152, 67108864, "100111011110100011111000" },
    { 15, "Pbrx1", 640, 480, 0, 0, 2, 100, 0, 0, 0, 4, 2097152, 67108864, "001111011110100011111000" },
    { 16, "Szq2", 480, 320, 0, 0, 1, 100, 0, 0, 0, 2, 1048576, 25165824, "001000000000000001010000" },
    { 17, "Pbrx4", 1280, 720, 0, 0, 2, 100, 0, 0, 0, 4, 1048576, 67108864, "001111011110100011111000" },
    { 18, "Lmk35", 320, 480, 0, 0, 1, 100, 0, 0, 0, 2, 1048576, 25165824, "001000000000000001010000" },
    { -1, "TEST", 800, 480, 0, 0, 2, 2, 0, 0, 0, 2, 2097152, 25165824, "000100000000000001010000" },
};
// clang-format on

/// The inputs and features the setup builder asks for. The input counts and the converter input
/// numbers are the model values p1 (A/D inputs), p2 (speed inputs) and p3 to p5 (thermocouple,
/// battery and internal temperature inputs). Every display model has the buttons from 1000 (the
/// Vx24 two, the Qor Vx7 five, the others four). Only the Qor Vx7 (8), whose firmware the simulator
/// runs, has the built-in GPS receiver; its one converter input is the built-in battery channel, and
/// its speed comes from the GPS.
struct BuilderFacts
{
    std::int16_t code;
    // These five repeat parameter1 to parameter5 of the same code in kModels, and apply copies
    // each table on its own. Code 4, for example, has 16, 4, 12, 14 and 13 in both places, so an
    // edit to one table has to be made in the other.
    std::uint32_t analogueInputs;
    std::uint32_t speedInputs;
    std::uint32_t thermocoupleInput;
    std::uint32_t batteryInput;
    std::uint32_t internalTemperatureInput;
    bool noCanPage;
    bool buttons;
    bool tripComputer;
    bool ethernet;
    bool textMessages;
    bool screenSelector;
    bool gps;
};

// clang-format off
const BuilderFacts kBuilderFacts[] = {
    { 0, 0, 0, 0, 0, 0, false, false, false, false, false, false, false },
    { 1, 8, 4, 0, 0, 0, false, true, false, false, false, false, false },
    { 2, 8, 4, 0, 0, 0, false, true, false, false, false, false, false },
    { 3, 4, 2, 0, 0, 0, false, true, false, false, false, false, false },
    { 4, 16, 4, 12, 14, 13, false, true, false, false, false, false, false },
    { 5, 16, 4, 12, 14, 13, false, true, false, false, false, false, false },
    { 6, 4, 2, 0, 0, 0, false, true, false, false, false, false, false },
    { 7, 0, 0, 0, 0, 0, false, true, false, false, false, false, false },
    { 8, 0, 0, 0, 0, 0, false, true, false, false, false, false, true },
    { 9, 0, 0, 0, 0, 0, false, true, false, false, false, false, false },
    { 10, 0, 0, 0, 0, 0, false, true, false, false, false, false, false },
    { 11, 0, 0, 0, 0, 0, false, true, false, false, false, false, false },
    { 12, 0, 0, 0, 0, 0, false, true, false, false, false, false, false },
    { 13, 0, 0, 0, 0, 0, false, true, false, false, false, false, false },
    { 14, 0, 0, 0, 0, 0, false, true, false, false, false, false, false },
    { 15, 0, 0, 0, 0, 0, false, true, false, false, false, false, false },
    { 16, 0, 0, 0, 0, 0, false, true, false, false, false, false, false },
    { 17, 0, 0, 0, 0, 0, false, true, false, false, false, false, false },
    { 18, 0, 0, 0, 0, 0, false, true, false, false, false, false, false },
    { -1, 0, 0, 0, 0, 0, false, false, false, false, false, false, false },
};
// clang-format on

constexpr RangePair kDefaultRanges[]
    = { { 0, 359 }, { 360, 970 }, { 971, 1409 }, { 1410, 1739 }, { 1740, 1997 }, { 1998, 2204 },
          { 2205, 2373 }, { 2374, 2515 }, { 2516, 2635 }, { 2636, 2738 }, { 2739, 2828 }, { 2829, 2906 },
          { 2907, 2975 }, { 2976, 3037 }, { 3038, 3092 }, { 3093, 3142 }, { 3165, 4095 } };

// Code 3's own steps, as its screen selector reads them.
constexpr RangePair kCode3Ranges[]
    = { { 0, 234 }, { 235, 653 }, { 654, 969 }, { 970, 1217 }, { 1218, 1418 }, { 1419, 1583 }, { 1584, 1721 },
          { 1722, 1838 }, { 1839, 1940 }, { 1941, 2029 }, { 2030, 2200 }, { 4095, 4096 } };

// Seventeen points with y equal to x. Every model gets this curve, because init assigns it and
// apply does not touch curveTable.
constexpr CurvePoint kIdentityCurve[]
    = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 7, 7 }, { 8, 8 }, { 9, 9 },
          { 10, 10 }, { 11, 11 }, { 12, 12 }, { 13, 13 }, { 14, 14 }, { 15, 15 }, { 16, 16 } };

// One list for all models, copied by init in this order, which is not numeric.
constexpr std::uint16_t kGaugeTypes[] = { 5, 6, 7, 28, 9, 12, 13, 4, 3, 2, 1, 14, 8, 15, 23, 11, 10 };

// Copies the rows of one code over the record. A code found in neither table changes nothing,
// which is how unknown codes keep the defaults of init. The code itself, frameBytes and the gauge
// and source types are left for init to set afterwards.
void apply(DisplayModelInfo& info, std::int16_t code)
{
    // The scan goes on after a match, so if a code were entered twice the later row would win.
    for (const ModelValues& m : kModels) {
        if (m.code != code)
            continue;
        info.name = m.name;
        info.width = m.width;
        info.height = m.height;
        info.parameter1 = m.parameter1;
        info.parameter2 = m.parameter2;
        info.canPorts = m.canPorts;
        info.screens = m.screens;
        info.parameter3 = m.parameter3;
        info.parameter4 = m.parameter4;
        info.parameter5 = m.parameter5;
        info.bytesPerPixel = m.bytesPerPixel;
        info.memory1 = m.memory1;
        info.memory2 = m.memory2;
        // Reads exactly 24 characters, so each flags text must be that long. Character 0 is flag
        // 1: a text starting "1001" sets flags 1 and 4 and clears 2 and 3. Flags are assigned both
        // ways, so a row also clears the default flags 18 and 20 where it has a 0.
        for (std::size_t i = 0; i < info.flags.size(); ++i)
            info.flags[i] = m.flags[i] == '1';
    }
    for (const BuilderFacts& f : kBuilderFacts) {
        if (f.code != code)
            continue;
        info.analogueInputs = f.analogueInputs;
        info.speedInputs = f.speedInputs;
        info.thermocoupleInput = f.thermocoupleInput;
        info.batteryInput = f.batteryInput;
        info.internalTemperatureInput = f.internalTemperatureInput;
        info.hasNoCanPage = f.noCanPage;
        info.hasButtons = f.buttons;
        info.hasTripComputer = f.tripComputer;
        info.hasEthernet = f.ethernet;
        info.hasTextMessages = f.textMessages;
        info.hasScreenSelector = f.screenSelector;
        info.hasGps = f.gps;
    }
    // The span only points at the constant array, which lives as long as the program, so nothing
    // is copied or freed.
    if (code == 3)
        info.rangeTable = kCode3Ranges;
    // Code 8 keeps the four default buttons, but gains button event 4 and accepts only button 1 as
    // a trigger. This works because init has set the defaults before it calls apply.
    if (code == 8) {
        info.buttons = { 1, 2, 4, 5 };
        info.buttonEvents = { 0, 1, 2, 4 };
        info.triggerButtons = { 1 };
    }
}

// Looks in kModels, not in rows(), so 0, -1 and 14 count as known although byCode finds no row for
// them.
bool known(std::int16_t code)
{
    return std::any_of(
        std::begin(kModels), std::end(kModels), [&](const ModelValues& m) { return m.code == code; });
}

} // namespace

// --- the model table

const std::vector<DisplayModelRow>& DisplayModelTable::rows()
{
    // Built on the first call and not changed afterwards, so the row pointers handed out by byCode
    // and byExtension stay valid.
    static const std::vector<DisplayModelRow> table {
        { 1, "Vx24", "vx24" },
        { 2, "Vx25", "vx25" },
        { 3, "Lmk4", "lmk4" },
        { 9, "Vx32", "vx32" },
        { 4, "Vx34", "vx34" },
        { 5, "Vx35", "vx35" },
        { 6, "Pxr8", "pxr8" },
        { 7, "Pxr8D", "pxr8d" },
        { 10, "Wq10", "wq10" },
        { 11, "Vx23", "vx23" },
        { 18, "Lmk35", "lmk35" },
        { 8, "Qor Vx7", "qorvx7" },
    };
    return table;
}

// Null also for codes that init can fill, such as 14, so callers have to test the result.
const DisplayModelRow* DisplayModelTable::byCode(std::int16_t code)
{
    for (const DisplayModelRow& r : rows())
        if (r.code == code)
            return &r;
    return nullptr;
}

const DisplayModelRow* DisplayModelTable::byExtension(const vork::String& extension)
{
    // Only the argument is lowered; the stored extensions must already be in lower case to be
    // found.
    const vork::String lower = extension.Lower();
    for (const DisplayModelRow& r : rows())
        if (r.extension.length() == lower.length() && r.extension == lower)
            return &r;
    return nullptr;
}

std::int16_t DisplayModelTable::codeOfFileName(const vork::String& fileName)
{
    // The ending "qorvx7" is tested first and needs no dot, so a bare "qorvx7" gives 8 as well.
    // Other names go by their extension: "dash.vx34" gives 4.
    const vork::String extension
        = fileName.endsWith("qorvx7") ? vork::String("qorvx7") : vork::extensionWithoutDot(fileName);
    if (extension.empty())
        return 0;
    const DisplayModelRow* row = byExtension(extension);
    // An extension without a row gives 0, the same answer as no extension at all.
    return row ? row->code : 0;
}

vork::String DisplayModelTable::defaultExtension()
{
    // Must stay equal to the extension of the code 8 row, or files saved under the default would
    // not be matched to their model.
    return "qorvx7";
}

vork::String DisplayModelTable::fileWildcard()
{
    return "*.qorvx7";
}

// The code is ignored: every model gets the same wildcard.
vork::String DisplayModelTable::fileWildcard(std::int16_t)
{
    return "*.qorvx7";
}

const std::vector<std::int16_t>& DisplayModelTable::newSetupModels()
{
    static const std::vector<std::int16_t> models { 8 };
    return models;
}

bool DisplayModelTable::inModelGroup(std::int16_t code)
{
    // Code 19 is in the group because kModels lacks it, while 0, -1 and 14 are listed there and
    // stay out. Adding a new model to kModels therefore takes its code out of the group unless it
    // is also named here.
    return code == 12 || (code >= 15 && code <= 18) || !known(code);
}

// --- the model description

PropertyKeyList::~PropertyKeyList() = default;

// Runs the full init, so the tables, sets and lists that have no initial value in the class are
// filled from the start.
DisplayModelInfo::DisplayModelInfo()
{
    init(0);
}

// Defined here because the header only declares ReservedOutputTable, and the unique_ptr needs the
// complete type to delete it.
DisplayModelInfo::~DisplayModelInfo() = default;

// Can be called again on a used record: every public field is set anew, so nothing of the former
// model remains. The order matters, with defaults first, then table rows, then the values derived
// from them.
void DisplayModelInfo::init(std::int16_t newCode)
{
    width = 320;
    height = 240;
    parameter1 = parameter2 = 0;
    canPorts = 1;
    screens = 16;
    parameter3 = parameter4 = parameter5 = 0;
    flags.fill(false);
    // Flags 18 and 20 and the other defaults here match the row of code 0, so an unknown code
    // looks like code 0 apart from its code and what follows from it.
    flags[17] = true; // flag 18
    flags[19] = true; // flag 20
    name = "UNKNOWN";
    rangeTable = kDefaultRanges;
    curveTable = kIdentityCurve;
    bytesPerPixel = 2;
    memory1 = 2097152;
    memory2 = 25165824;
    buttons = { 1, 2, 4, 5 };
    buttonEvents = { 0, 1, 2 };
    // Has to follow the assignment of buttons, which it copies; apply narrows it for code 8.
    triggerButtons = buttons;
    analogueInputs = speedInputs = thermocoupleInput = batteryInput = internalTemperatureInput = 0;
    hasNoCanPage = hasButtons = hasTripComputer = hasEthernet = hasTextMessages = hasScreenSelector = hasGps
        = false;

    // These codes first take the rows of a related model. Each apply writes the same table fields,
    // so the row applied last decides, and the model's own row has to come after these.
    if (newCode == 14 || newCode == 15 || newCode == 17)
        apply(*this, 9);
    // Code 17 passes through rows 9, 15 and 17: its width is 640 after the first two and ends at
    // 1280.
    if (newCode == 17)
        apply(*this, 15);
    // Row 12 sets flag 15 and row 16 clears it again, so code 16 ends without it.
    if (newCode == 16)
        apply(*this, 12);
    apply(*this, newCode);

    // Stored even when no table has it: code 42 gives a record named "UNKNOWN" whose code is 42.
    // The steps below read this field, so it has to be set before them.
    code = newCode;
    // Needs the final size and depth, so it comes after the last apply. Code 8 gives 2 * 480 * 800
    // * 2 = 1536000 bytes.
    frameBytes = bytesPerPixel * height * width * 2;
    gaugeTypes.assign(std::begin(kGaugeTypes), std::end(kGaugeTypes));
    sourceTypes = { TID_SCALAR, TID_FUNCTION, TID_MAX, TID_MIN, TID_AVERAGE, TID_LIMIT_FILTER,
        TID_RATE_FILTER, TID_BIT_STRING, TID_STOPWATCH, TID_BITMAP_SEL, TID_TIME_FILTER_SSR, TID_VX_TIMER_SSR,
        TID_APP_ACCESS, TID_COLOUR_GRADIENT, TID_SENSOR_LIBRARY, TID_PERFORMANCE_TIMER };
    // Code 8 stays with the set above; all other codes, unknown ones included, get these types
    // too.
    if (code != 8) {
        sourceTypes.insert({ TID_ERROR_STRING, TID_COMSTR, TID_BITMASK, TID_MATHS, TID_FUNCTION_STRING,
            TID_DIFFERENTIATOR, TID_INTEGRATOR, TID_IF_SENSOR, TID_HISTORY_STRING, TID_CASE, TID_ETA_SSR,
            TID_TOGGLE_SSR, TID_ON_CHANGE });
        // Reads the flags copied from the model's row. This test sits inside the branch, so code 8
        // would not get the type even with flag 6 set.
        if (flag(6))
            sourceTypes.insert(TID_FREEZE);
    }
    propertyKeys_.reset(); // the configuration tabs build the list; none exists yet
    // Replaces and frees the former table, so a reference taken from reservedOutputs() must not be
    // kept across a call of init.
    reserved_ = buildReservedOutputTable(code);
}

const PropertyKeyEntry* DisplayModelInfo::findPropertyKey(const char* key) const
{
    // Null can mean that there is no list or that the list does not know the key; callers cannot
    // tell the two apart.
    return propertyKeys_ ? propertyKeys_->find(key) : nullptr;
}

bool DisplayModelInfo::isReservedChannelName(const std::string& channelName) const
{
    return reserved_ && reserved_->find(channelName).has_value();
}
