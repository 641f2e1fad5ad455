/*
 * Checks single validation results and sets of them: how they are summarised, compared, sorted,
 * filtered, worded and shown to the user. Behaviour hangs on the code number, so many tests are
 * tables of cases at the edges of the bands: information below 52, warnings below 120, errors
 * below 244 and runtime errors from there. setOf and withParams build the input, and codesOf reads
 * a set back in stored order. Beeps, message boxes, the status dialog and trace lines are caught
 * by replaced handlers or a scripted user interface, and the old handlers are put back because
 * they outlast a single test.
 */
#include "editor/validate/validation_result.h"

#include "editor/dialogs/object_status.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/validate/check_options.h"
#include "mfc/data_exchange.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <climits>

namespace editor {
namespace {

namespace ui = platform::ui;

// Adds the codes one by one in the given order, so the summary is built up step by step as in real
// use. A code 0 leaves no entry behind.
VValidationResultSet setOf(std::initializer_list<int> codes)
{
    VValidationResultSet set;
    for (int code : codes)
        set.Add(VValidationResult(code));
    return set;
}

// Gives the codes in stored order, so a comparison also shows whether an operation reordered the
// set.
std::vector<int> codesOf(const VValidationResultSet& set)
{
    std::vector<int> codes;
    for (const VValidationResult& entry : set.GetEntries())
        codes.push_back(entry.Code());
    return codes;
}

VValidationResult withParams(int code, std::initializer_list<std::string> params)
{
    VValidationResult result(code);
    for (const std::string& p : params)
        result.AddParam(p);
    return result;
}

// Replaces the beep handler while it lives. The handler captures this object, so the destructor
// must put the old one back before the counter is gone.
struct BeepCounter
{
    BeepCounter()
    {
        old = SetBeepHandler([this] { ++beeps; });
    }
    ~BeepCounter() { SetBeepHandler(old); }
    int beeps = 0;
    BeepHandler old;
};

TEST(VValidationResultSet, SummaryOfTheEntries)
{
    struct Case
    {
        const char* name;
        std::initializer_list<int> codes;
        int type;
        std::size_t entries;
    };
    // The summary follows the worst band present: several entries give 1 for information, 54 with
    // a warning, 121 with an error and 245 with a runtime error. Information made up only of codes
    // 38 to 49 gives 51 instead. So 41 and 46 give 51, a further 19 turns that into 1, and a 54
    // would have made it 54. A lone entry is its own summary, as 206 shows.
    const Case cases[] = {
        { "empty", {}, 0, 0 },
        { "code 0 is ignored", { 0 }, 0, 0 },
        { "one entry is the summary", { 206 }, 206, 1 },
        { "two entries of 206 give 121", { 206, 206 }, 121, 2 },
        { "missing links", { 41, 46 }, 51, 2 },
        { "all twelve missing-link codes", { 38, 49 }, 51, 2 },
        { "information that is not only missing links", { 41, 19 }, 1, 2 },
        { "a later other code turns 51 into 1", { 41, 46, 19 }, 1, 3 },
        { "51 itself is no missing link", { 51, 41 }, 1, 2 },
        { "37 is no missing link", { 37, 38 }, 1, 2 },
        { "warning", { 41, 54 }, 54, 2 },
        { "warning added to 121 leaves 121", { 206, 206, 54 }, 121, 3 },
        { "warning then error", { 60, 193 }, 121, 2 },
        { "the lowest error code after a warning", { 60, 120 }, 121, 2 },
        { "the highest warning code after information", { 41, 119 }, 54, 2 },
        { "the lowest warning code after information", { 41, 52 }, 54, 2 },
        { "the highest error code after a warning", { 60, 243 }, 121, 2 },
        { "the lowest runtime error code after a warning", { 60, 244 }, 245, 2 },
        { "runtime error", { 41, 244 }, 245, 2 },
        { "once 245, always 245", { 250, 1, 4, 54, 121 }, 245, 5 },
        { "error first, information later", { 193, 4 }, 121, 2 },
        { "code 0 between entries", { 41, 0, 46 }, 51, 2 },
        { "negative codes keep the first", { -5, -3 }, -5, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VValidationResultSet set = setOf(c.codes);
        EXPECT_EQ(set.Type(), c.type);
        EXPECT_EQ(set.GetEntries().size(), c.entries);
        // A set compared with a number compares its summary code, not its entries.
        EXPECT_TRUE(set == c.type);
    }
    // The constructor follows the same rule as Add: a result with code 0 makes an empty set.
    EXPECT_EQ(VValidationResultSet(VValidationResult(0)).GetEntries().size(), 0u);
    EXPECT_EQ(VValidationResultSet(VValidationResult(0)).Type(), 0);
}

TEST(VValidationResultSet, SummaryParameters)
{
    // With one entry the summary is that entry, parameters included. The second entry makes it the
    // general code 1, which has no parameters, while the entries keep their own.
    VValidationResultSet set(withParams(34, { "CAN1" }));
    EXPECT_EQ(set.Type(), 34);
    EXPECT_EQ(set.ValidationResult().Params(), std::vector<std::string> { "CAN1" });
    set.Add(withParams(35, { "x" }));
    EXPECT_EQ(set.Type(), 1);
    EXPECT_TRUE(set.ValidationResult().Params().empty());
    ASSERT_EQ(set.GetEntries().size(), 2u);
    EXPECT_EQ(set.GetEntries()[0].Params(), std::vector<std::string> { "CAN1" });
}

TEST(VValidationResultSet, Append)
{
    VValidationResultSet set = setOf({ 41 });
    set.Append(VValidationResultSet());
    EXPECT_EQ(codesOf(set), std::vector<int> { 41 });
    EXPECT_EQ(set.Type(), 41);

    // Built with Add alone, as the model for Append: adding 46 singly or through another set must
    // give the same entries and the same summary.
    VValidationResultSet added = setOf({ 41 });
    added.Add(VValidationResult(46));
    set.Append(setOf({ 46 }));
    EXPECT_EQ(codesOf(set), codesOf(added));
    EXPECT_EQ(set.Type(), added.Type());

    // The other set's summary is not looked at; appending a set to itself adds its entries once more.
    set.Append(set);
    // Appending a set to itself reads and grows the same entries, so it must add the two that were
    // there at the start and then stop. The summary stays 51, as all four are missing-link codes.
    EXPECT_EQ(codesOf(set), (std::vector<int> { 41, 46, 41, 46 }));
    EXPECT_EQ(set.Type(), 51);
}

TEST(VValidationResult, Parameters)
{
    struct Case
    {
        const char* name;
        VValidationResult result;
        const char* text;
    };
    // Doubles are written with six significant digits and no trailing zeros, so 12345678.0 becomes
    // 1.23457e+07 and 3.0 becomes 3. The smallest int is included because its positive counterpart
    // does not fit into an int. A null text still counts as a parameter, an empty one, so later
    // parameters keep their positions.
    const Case cases[] = {
        { "large double", VValidationResult(1).AddParam(12345678.0), "1.23457e+07" },
        { "half", VValidationResult(1).AddParam(0.5), "0.5" },
        { "whole double", VValidationResult(1).AddParam(3.0), "3" },
        { "negative int", VValidationResult(1).AddParam(-42), "-42" },
        { "smallest int", VValidationResult(1).AddParam(INT_MIN), "-2147483648" },
        { "text", VValidationResult(1).AddParam("Engine"), "Engine" },
        { "null text", VValidationResult(1).AddParam(static_cast<const char*>(nullptr)), "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.result.Params().size(), 1u);
        EXPECT_EQ(c.result.Params()[0], c.text);
    }
}

TEST(VValidationResult, Comparison)
{
    // Parameters take part in the comparison for the rule codes 31, 106 and 229, whose texts come
    // from them. For another code such as 41 only the number counts, so two results with different
    // parameters are equal.
    EXPECT_NE(withParams(31, { "T", "X" }), withParams(31, { "T", "Y" }));
    EXPECT_EQ(withParams(31, { "T", "X" }), withParams(31, { "T", "X" }));
    EXPECT_EQ(withParams(41, { "a" }), withParams(41, { "b" }));
    EXPECT_NE(VValidationResult(41), VValidationResult(42));
    EXPECT_TRUE(VValidationResult(41) == 41);
    EXPECT_TRUE(VValidationResult(41) != 42);

    struct Case
    {
        const char* name;
        VValidationResult left;
        VValidationResult right;
        bool less;
    };
    // The code decides first, then, for rule codes, the parameter lists in dictionary order. Bytes
    // count as unsigned: E4 is 228 and follows the letter a, which is 97. As a signed char it
    // would be -28 and the order would turn round.
    const Case cases[] = {
        { "smaller code", VValidationResult(41), VValidationResult(42), true },
        { "greater code", VValidationResult(54), VValidationResult(41), false },
        { "equal plain codes", withParams(41, { "a" }), withParams(41, { "b" }), false },
        { "rule texts in order", withParams(106, { "a" }), withParams(106, { "b" }), true },
        { "prefix is smaller", withParams(106, { "a" }), withParams(106, { "ab" }), true },
        { "shorter list is smaller", withParams(229, { "a" }), withParams(229, { "a", "b" }), true },
        { "bytes compare unsigned", withParams(31, { "a" }), withParams(31, { "\xE4" }), true },
        { "bytes compare unsigned, reversed", withParams(31, { "\xE4" }), withParams(31, { "a" }), false },
        { "equal rule texts", withParams(31, { "a" }), withParams(31, { "a" }), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left < c.right, c.less);
    }
}

TEST(VValidationResultSet, SortIsStable)
{
    // Entries are added out of order. The two 31 entries differ in their rule texts and are sorted
    // by them, while the two 41 entries compare equal and must keep their order, x before y.
    VValidationResultSet set;
    set.Add(VValidationResult(54));
    set.Add(withParams(31, { "b" }));
    set.Add(withParams(41, { "x" }));
    set.Add(withParams(31, { "a" }));
    set.Add(withParams(41, { "y" }));
    set.SortEntries();
    std::vector<std::string> order;
    // The label joins the code and the first parameter, which makes entries with equal codes
    // distinguishable.
    for (const VValidationResult& e : set.GetEntries())
        order.push_back(std::to_string(e.Code()) + (e.Params().empty() ? "" : e.Params()[0]));
    EXPECT_EQ(order, (std::vector<std::string> { "31a", "31b", "41x", "41y", "54" }));
}

TEST(VValidationResult, TypeNamesAndStateImages)
{
    struct Case
    {
        int code;
        const char* type;
        int icon;
    };
    // The rows sit at the edges where the type or the image changes. The summary codes 1, 51, 54,
    // 121 and 245 have images of their own, so a warning such as 52 gives 0x5000 but the summary
    // 54 gives 0x6000. Codes 246 to 277 are database errors inside the runtime band, and a
    // negative code is treated as fatal.
    const Case cases[] = {
        { 0, "Ok", 0 },
        { 1, "Info", 0x4000 },
        { 4, "Info", 0x1000 },
        { 30, "OEM info", 0x1000 },
        { 31, "OEM info", 0x1000 },
        { 38, "Info", 0x2000 },
        { 49, "Info", 0x2000 },
        { 50, "Info", 0x1000 },
        { 51, "Info", 0x3000 },
        { 52, "Warning", 0x5000 },
        { 54, "Warning", 0x6000 },
        { 106, "OEM warning", 0x5000 },
        { 119, "Warning", 0x5000 },
        { 120, "Error", 0x7000 },
        { 121, "Error", 0x8000 },
        { 229, "OEM error", 0x7000 },
        { 243, "Error", 0x7000 },
        { 244, "Fatal Error - Uncorrectable", 0x9000 },
        { 245, "Fatal Error - Uncorrectable", 0xA000 },
        { 246, "Database Error", 0xB000 },
        { 277, "Database Error", 0xB000 },
        { 278, "Fatal Error - Uncorrectable", 0x9000 },
        { 282, "Fatal Error - Uncorrectable", 0x9000 },
        { -1, "Fatal Error - Uncorrectable", 0x9000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(VValidationResult(c.code).GetType(), c.type);
        EXPECT_EQ(VValidationResult(c.code).GetStatusIconIndex(), c.icon);
    }
}

TEST(VValidationResult, Explanations)
{
    // Takes the beep that the text of code 250 causes; the count is not checked here.
    BeepCounter beeps;
    struct Case
    {
        const char* name;
        VValidationResult result;
        bool title;
        bool text;
        const char* expected;
    };
    // Placeholders are filled in a single pass, so a parameter that itself looks like the second
    // placeholder stays as it is and the real second one still gets Speed. A placeholder without a
    // parameter stays visible, and a parameter without a placeholder is dropped. The name with a
    // zero byte is built with an explicit length of 6, because the constructor would otherwise
    // stop at the zero before the test begins.
    const Case cases[] = {
        { "parameter put in", withParams(34, { "CAN1" }), false, true,
            "A signal was not sent on the network 'CAN1' on which it was received." },
        { "missing parameter leaves the placeholder", VValidationResult(34), false, true,
            "A signal was not sent on the network '<VarArg1>' on which it was received." },
        { "title and text", VValidationResult(6), true, true,
            "Incomplete Input\n\nFrame format not specified." },
        { "neither", VValidationResult(6), false, false, "" },
        { "placeholders of the title", withParams(67, { "Speed", "Engine" }), true, false,
            "There is more than one signal with name <Speed> mapped on message <Engine>" },
        { "placeholders across title and text", withParams(193, { "Motor" }), true, true,
            "Name is not unique\n\nThe name 'Motor' is already being used." },
        { "a parameter holding the next placeholder is not searched",
            withParams(87, { "<VarArg2>", "Speed" }), false, true,
            "Message '<VarArg2>': Signal 'Speed' is sent from node multiple times." },
        { "surplus parameter dropped", withParams(35, { "x" }), false, true,
            "A message was not sent on the network on which it was received." },
        { "parameter cut at its zero byte", withParams(193, { std::string("Mo\0tor", 6) }), false, true,
            "The name 'Mo' is already being used." },
        { "rule message", withParams(31, { "Rule title <VarArg1>", "Rule text <VarArg2>" }), true, true,
            "Rule title <VarArg1>\n\nRule text <VarArg2>" },
        { "generic text keeps the code, not the parameter", withParams(250, { "p" }), false, true,
            " No text entry was found for code = 250!" },
        { "invalid input", VValidationResult(162), true, true, "Invalid input\n\n(Code = 162)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.GetExplanation(c.title, c.text), c.expected);
    }
}

TEST(VValidationResult, BeepOnlyForUnknownCodes)
{
    struct Case
    {
        int code;
        const char* title;
        int beeps;
    };
    // The beep belongs to the unknown error text, not to the severity: 244 is a runtime error but
    // falls into the band from 120 to 244 and stays silent. Code 31 beeps here because it is given
    // no rule texts.
    const Case cases[] = {
        { 250, "Unknown Error", 1 },
        { 162, "Invalid input", 0 },
        { 120, "Invalid input", 0 },
        { 244, "Invalid input", 0 },
        { 280, "Unknown Error", 1 },
        { 0, "Unknown Error", 1 },
        { 31, "Unknown Error", 1 },
        { 6, "Incomplete Input", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Made inside the loop, so each case counts from zero.
        BeepCounter beeps;
        EXPECT_EQ(VValidationResult(c.code).GetExplanation(true, false), c.title);
        EXPECT_EQ(beeps.beeps, c.beeps);
    }
}

// Codes below 52 are information, below 120 warnings, below 244 errors; later codes pass any severity.
TEST(VValidationResult, EachSeverityOptionHidesItsOwnBand)
{
    using Flag = bool VSgbCheckOptions::*;
    // Pointers to members let the loop below switch off one option at a time without a branch for
    // each.
    const Flag info = &VSgbCheckOptions::showInfo, warnings = &VSgbCheckOptions::showWarnings,
               errors = &VSgbCheckOptions::showErrors;
    const Flag flags[] = { info, warnings, errors };
    const struct
    {
        int code;
        Flag band; ///< null: no severity option hides it
    } rows[] = {
        { 0, info }, { 51, info }, { 52, warnings }, { 119, warnings }, { 120, errors }, { 243, errors },
        { 244, nullptr }, { 282, nullptr },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        for (std::size_t f = 0; f < std::size(flags); ++f) {
            VSgbCheckOptions options;
            // The other options keep their default of true, so a hidden result can be due to this
            // flag alone.
            options.*flags[f] = false;
            // The result must stay visible unless the option switched off is the one of its own
            // band. For 51 that is showInfo only; a null band equals none of the flags, so 244 has
            // to pass with each of them off.
            EXPECT_EQ(VValidationResult(row.code).MatchesOptions(options), flags[f] != row.band) << "option " << f;
        }
    }
}

TEST(VValidationResultSet, Filter)
{
    VSgbCheckOptions errorsAndSystem;
    errorsAndSystem.showInfo = false;
    errorsAndSystem.showWarnings = false;
    struct Case
    {
        const char* name;
        std::initializer_list<int> codes;
        VSgbCheckOptions options;
        std::vector<int> kept;
        int type;
    };
    VSgbCheckOptions all;
    VSgbCheckOptions noInfo = all;
    noInfo.showInfo = false;
    VSgbCheckOptions noValues = all;
    noValues.values = false;
    // Errors are switched off here as well, so that 193 goes because of its severity and 250
    // because of the system flag.
    VSgbCheckOptions noSystem = all;
    noSystem.systemMessages = false;
    noSystem.showErrors = false;
    // Turns off the three severity flags and the eight check-type flags, which leaves no option by
    // which code 300 could be let through: it passes because its number is above 282.
    VSgbCheckOptions nothing;
    nothing = {};
    nothing.showInfo = nothing.showWarnings = nothing.showErrors = false;
    nothing.values = nothing.rxTxRelation = nothing.signalArrangement = nothing.compatibility = false;
    nothing.missingConnections = nothing.manufacturerSpecific = nothing.valueRangeViolations = false;
    nothing.systemMessages = false;
    // Filter also works out the summary anew from what is left. With value checks off, 6, 41 and
    // 46 lose the 6 and the summary goes from 1 to 51; with 41 gone, 206 is a lone entry and
    // becomes the summary in place of 121.
    const Case cases[] = {
        { "information dropped", { 41, 206 }, errorsAndSystem, { 206 }, 206 },
        { "everything shown", { 41, 206 }, all, { 41, 206 }, 121 },
        { "37 needs only the information flag", { 37 }, noValues, { 37 }, 37 },
        { "37 hidden with information", { 37 }, noInfo, {}, 0 },
        { "value checks", { 6, 41, 46 }, noValues, { 41, 46 }, 51 },
        { "runtime errors need no severity flag", { 250, 193 }, noSystem, {}, 0 },
        { "runtime errors need the system flag", { 250 }, noValues, { 250 }, 250 },
        { "codes above 282 are always shown", { 300 }, nothing, { 300 }, 300 },
        { "missing connections", { 19, 184 }, noInfo, { 184 }, 184 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VValidationResultSet set = setOf(c.codes);
        // Filters the set in place, so each case needs a set of its own.
        set.Filter(c.options);
        EXPECT_EQ(codesOf(set), c.kept);
        EXPECT_EQ(set.Type(), c.type);
    }
    // A kept single entry gives back its parameters as the summary.
    VValidationResultSet set;
    set.Add(withParams(41, { "a" })).Add(withParams(193, { "Motor" }));
    // showInfo was set to false above, so the choice falls on noInfo: 41 is removed and 193 stays
    // as the only entry.
    set.Filter(errorsAndSystem.showInfo ? all : noInfo);
    EXPECT_EQ(set.ValidationResult().Params(), std::vector<std::string> { "Motor" });
}

// Each check-type option hides the codes of its group and no other: the codes at the edges of the groups.
TEST(VValidationResult, EachCheckTypeOptionHidesItsOwnCodes)
{
    using Flag = bool VSgbCheckOptions::*;
    const Flag system = &VSgbCheckOptions::systemMessages, values = &VSgbCheckOptions::values,
               missing = &VSgbCheckOptions::missingConnections, range = &VSgbCheckOptions::valueRangeViolations,
               compatibility = &VSgbCheckOptions::compatibility, arrangement = &VSgbCheckOptions::signalArrangement,
               maker = &VSgbCheckOptions::manufacturerSpecific, rxTx = &VSgbCheckOptions::rxTxRelation;
    const Flag flags[] = { system, values, missing, range, compatibility, arrangement, maker, rxTx };
    // Neighbouring rows give the first and last code of a run, such as 6 and 18 for values,
    // followed by the code where the next run begins. Null rows such as 37, 42 and 53 lie between
    // the groups and must pass with each of the eight options off.
    const struct
    {
        int code;
        Flag group; ///< null: no option hides it
    } rows[] = {
        { 0, system }, { 5, system }, { 6, values }, { 18, values }, { 19, missing }, { 20, missing },
        { 21, range }, { 22, range }, { 23, compatibility }, { 24, values }, { 26, values }, { 27, arrangement },
        { 29, arrangement }, { 30, maker }, { 31, maker }, { 32, values }, { 33, values }, { 34, rxTx },
        { 35, rxTx }, { 36, values }, { 37, nullptr }, { 38, arrangement }, { 39, rxTx }, { 41, rxTx },
        { 42, nullptr }, { 52, system }, { 53, nullptr }, { 54, system }, { 55, values }, { 58, values },
        { 59, arrangement }, { 61, arrangement }, { 62, nullptr }, { 64, arrangement }, { 67, arrangement },
        { 68, system }, { 81, system }, { 82, nullptr }, { 86, system }, { 87, rxTx }, { 88, rxTx },
        { 89, values }, { 99, values }, { 100, arrangement }, { 101, range }, { 103, range },
        { 104, arrangement }, { 105, values }, { 106, maker }, { 107, nullptr }, { 120, system },
        { 122, system }, { 123, values }, { 137, values }, { 138, compatibility }, { 139, compatibility },
        { 140, nullptr }, { 141, rxTx }, { 142, values }, { 143, values }, { 144, nullptr }, { 145, values },
        { 171, values }, { 172, nullptr }, { 174, values }, { 176, values }, { 177, nullptr }, { 178, values },
        { 182, values }, { 183, arrangement }, { 184, missing }, { 185, missing }, { 186, values },
        { 194, values }, { 195, nullptr }, { 196, values }, { 197, range }, { 198, range }, { 199, values },
        { 203, values }, { 204, system }, { 223, system }, { 224, arrangement }, { 225, values },
        { 227, values }, { 228, arrangement }, { 229, maker }, { 230, nullptr }, { 243, nullptr },
        { 244, system }, { 282, system }, { 283, nullptr },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        for (std::size_t f = 0; f < std::size(flags); ++f) {
            VSgbCheckOptions options;
            options.*flags[f] = false;
            // With one option off, only the codes of its group may disappear: 41 is hidden when
            // rxTxRelation is off and shown when values is off. This catches a code put into a
            // wrong group as well as one put into two.
            EXPECT_EQ(VValidationResult(row.code).MatchesOptions(options), flags[f] != row.group) << "option " << f;
        }
    }
}

TEST(VValidationResultSet, AllHints)
{
    // The hints are the titles in entry order, joined by a semicolon and a blank. The second 41
    // adds nothing, as its title is already there.
    EXPECT_EQ(setOf({ 41, 41, 46 }).GetAllHints(), "No Receiver Node; Node not connected to network");
    EXPECT_EQ(VValidationResultSet().GetAllHints(), "");
    VValidationResultSet set;
    // The two 193 entries have different parameters, but their title does not contain them, so it
    // appears once.
    set.Add(withParams(193, { "A" })).Add(withParams(193, { "B" })).Add(VValidationResult(54));
    EXPECT_EQ(set.GetAllHints(), "Name is not unique; Multiple Warnings.");
    // A title that names its object: two attributes of one code are both named, the same one once.
    VValidationResultSet ranges;
    ranges.Add(withParams(198, { "A" })).Add(withParams(198, { "B" })).Add(withParams(198, { "A" }));
    // Duplicates are found by the finished title and not by the code: A and B give two different
    // titles for 198, and the second A repeats the first.
    EXPECT_EQ(ranges.GetAllHints(), "Maximum value of A attribute exceeded; Maximum value of B attribute exceeded");
}

TEST(VValidationResultSet, ShowMessage)
{
    struct Case
    {
        const char* name;
        VValidationResultSet set;
        int threshold;
        bool shown;
        unsigned icon;
    };
    // The threshold is compared with the summary code, not with the entries. 41 and 19 give the
    // summary 1, which is below 5, so nothing appears, although 41 alone is shown. An empty set
    // has summary 0 and appears only because its threshold is 0 too.
    const Case cases[] = {
        { "aborted operation is below 5", setOf({ 4 }), 5, false, 0 },
        { "information summary is below 5", setOf({ 41, 19 }), 5, false, 0 },
        { "information", setOf({ 41 }), 5, true, ui::MB_ICONINFORMATION },
        { "missing links (51) are information", setOf({ 41, 46 }), 5, true, ui::MB_ICONINFORMATION },
        { "53 is a warning", setOf({ 53 }), 5, true, ui::MB_ICONWARNING },
        { "warning", setOf({ 60 }), 5, true, ui::MB_ICONWARNING },
        { "119 is the last warning", setOf({ 119 }), 5, true, ui::MB_ICONWARNING },
        { "121 is an error", setOf({ 121 }), 5, true, ui::MB_ICONERROR },
        { "error", setOf({ 193 }), 5, true, ui::MB_ICONERROR },
        { "runtime error", setOf({ 276 }), 5, true, ui::MB_ICONERROR },
        { "empty set with threshold 0", VValidationResultSet(), 0, true, ui::MB_ICONINFORMATION },
    };
    // Building the text for the empty set's code 0 beeps, and the counter takes that beep; the
    // count is not checked.
    BeepCounter beeps;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up before the call and anew for each case, so boxes() holds this case's messages and
        // no others.
        ui::ScriptedUi shown;
        c.set.ShowMessage(c.threshold);
        // Ends the test on a wrong count, since the checks below read boxes()[0].
        ASSERT_EQ(shown.boxes().size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(shown.boxes()[0].style, ui::MB_OK | c.icon);
            EXPECT_EQ(shown.boxes()[0].text, c.set.ValidationResult().GetExplanation(true, true));
        }
    }
}

TEST(VValidationResultSet, ShowDialog)
{
    std::vector<ObjectStatusInfo> dialogs;
    // Collects what would have been shown in the status dialog, so the test can tell that way of
    // reporting from a message box.
    const ObjectStatusDialogHandler old
        = SetObjectStatusDialogHandler([&](const ObjectStatusInfo& i) { dialogs.push_back(i); });
    {
        ui::ScriptedUi boxes;
        // A single entry, or a set summed up as 51, is reported by a message box; the other sets
        // with several entries go to the dialog.
        setOf({ 193 }).ShowDialog(5);
        setOf({ 41, 46 }).ShowDialog(5);
        ASSERT_EQ(boxes.boxes().size(), 2u);
        EXPECT_EQ(boxes.boxes()[0].text, "Name is not unique\n\nThe name '<VarArg1>' is already being used.");
        EXPECT_EQ(
            boxes.boxes()[1].text, "Missing links\n\nSome important links aren't defined for this object!");
        EXPECT_TRUE(dialogs.empty());

        setOf({ 4, 41 }).ShowDialog(5); // summary 1
        setOf({ 4, 41 }).ShowDialog(1);
        // The remaining sets have the summaries 54, 121 and 245. Together with the set shown at
        // threshold 1 that makes four dialogs, while the first call, with summary 1 below 5, opens
        // nothing.
        setOf({ 60, 54 }).ShowDialog(5);
        VValidationResultSet errors;
        errors.Add(withParams(193, { "Motor" })).Add(VValidationResult(60));
        errors.ShowDialog(5);
        setOf({ 276, 1 }).ShowDialog(5);
        // Still the two boxes from the beginning: the dialog comes in place of a message box and
        // not in addition to one.
        EXPECT_EQ(boxes.boxes().size(), 2u);
    }
    SetObjectStatusDialogHandler(old);
    ASSERT_EQ(dialogs.size(), 4u);
    // The caption is the type name of the summary, so a set of an error and a warning is headed
    // Error.
    EXPECT_EQ(dialogs[0].caption, "Info");
    EXPECT_EQ(dialogs[1].caption, "Warning");
    EXPECT_EQ(dialogs[2].caption, "Error");
    EXPECT_EQ(dialogs[3].caption, "Fatal Error - Uncorrectable");
    const ObjectStatusInfo& error = dialogs[2];
    // The rows follow the order of the entries and are not sorted by code: 193 was added before
    // 60.
    ASSERT_EQ(error.rows.size(), 2u);
    EXPECT_EQ(error.rows[0].type, "Error");
    EXPECT_EQ(error.rows[0].title, "Name is not unique");
    EXPECT_EQ(error.rows[0].stateImage, 0x7000);
    // The explanation is a function called on demand. Here it runs after the set named errors is
    // gone, so the row must carry what it needs and not refer back to the set.
    EXPECT_EQ(error.rows[0].explanation(), "The name 'Motor' is already being used.");
    EXPECT_EQ(error.rows[1].type, "Warning");
    EXPECT_EQ(error.rows[1].stateImage, 0x5000);
}

TEST(VValidationResultSet, CheckInDDX)
{
    struct Case
    {
        const char* name;
        VValidationResultSet set;
        bool saving;
        int answer; ///< 0: the default button
        bool boxShown;
        unsigned style;
        bool fails;
    };
    // Loading never asks and never fails. While saving, information and warnings ask with OK and
    // Cancel, and only OK lets the exchange go on; an error offers OK alone and fails whatever is
    // pressed. The codes 119 and 120 mark the border between the two.
    const Case cases[] = {
        { "nothing to report", VValidationResultSet(), true, 0, false, 0, false },
        { "loading shows nothing", setOf({ 193 }), false, 0, false, 0, false },
        { "warning accepted with OK", setOf({ 60 }), true, ui::IDOK, true,
            ui::MB_OKCANCEL | ui::MB_DEFBUTTON2 | ui::MB_ICONWARNING, false },
        { "warning refused with Cancel", setOf({ 60 }), true, ui::IDCANCEL, true,
            ui::MB_OKCANCEL | ui::MB_DEFBUTTON2 | ui::MB_ICONWARNING, true },
        { "information, default button is Cancel", setOf({ 41 }), true, 0, true,
            ui::MB_OKCANCEL | ui::MB_DEFBUTTON2 | ui::MB_ICONINFORMATION, true },
        { "error always fails", setOf({ 193 }), true, ui::IDOK, true, ui::MB_OK | ui::MB_ICONERROR, true },
        { "the lowest error code fails", setOf({ 120 }), true, ui::IDOK, true, ui::MB_OK | ui::MB_ICONERROR, true },
        { "the highest warning code asks", setOf({ 119 }), true, ui::IDOK, true,
            ui::MB_OKCANCEL | ui::MB_DEFBUTTON2 | ui::MB_ICONWARNING, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedUi boxes;
        // Without a scripted answer the box takes its default button. MB_DEFBUTTON2 makes that
        // Cancel, so the information case with answer 0 fails.
        if (c.answer)
            boxes.answer(c.answer);
        CDataExchange exchange(c.saving);
        bool failed = false;
        try {
            VValidationResultSet::CheckInDDX(exchange, 1042, c.set);
        } catch (const VDataExchangeFailure& failure) {
            // Recorded instead of checked at once, because a case that should fail but does not
            // throw would never reach this handler.
            failed = true;
            EXPECT_EQ(failure.ControlId(), 1042);
        }
        EXPECT_EQ(failed, c.fails);
        // The control is prepared whenever there is something to report, even while loading: the
        // case with 193 and saving false shows no box but still leaves 1042 behind.
        EXPECT_EQ(exchange.ControlId(), c.set.Type() == 0 ? 0 : 1042);
        ASSERT_EQ(boxes.boxes().size(), c.boxShown ? 1u : 0u);
        if (c.boxShown) {
            EXPECT_EQ(boxes.boxes()[0].style, c.style);
            EXPECT_EQ(boxes.boxes()[0].text, c.set.ValidationResult().GetExplanation(true, true));
        }
    }
}

TEST(VValidationResultSet, CheckAllInDDXStopsAtTheFirstFailure)
{
    VValidationResultSet set;
    // Added out of order on purpose: only sorting brings 41 and 60 before 125, and an unsorted
    // pass would stop at 193 with the first box.
    set.Add(VValidationResult(193))
        .Add(VValidationResult(60))
        .Add(VValidationResult(41))
        .Add(VValidationResult(125));
    ui::ScriptedUi boxes;
    // The two accepted results need an OK each. The box for 125 gets no scripted answer, because
    // an error fails with any button.
    boxes.answer(ui::IDOK); // 41
    boxes.answer(ui::IDOK); // 60
    CDataExchange exchange(true);
    EXPECT_THROW(VValidationResultSet::CheckAllInDDX(exchange, 7, set), VDataExchangeFailure);
    // Sorted: 41 and 60 accepted, 125 fails, 193 never shown.
    ASSERT_EQ(boxes.boxes().size(), 3u);
    // Checks the texts one by one, which proves the order of the boxes and not just their number.
    EXPECT_EQ(boxes.boxes()[0].text, VValidationResult(41).GetExplanation(true, true));
    EXPECT_EQ(boxes.boxes()[1].text, VValidationResult(60).GetExplanation(true, true));
    EXPECT_EQ(boxes.boxes()[2].text, VValidationResult(125).GetExplanation(true, true));
    EXPECT_EQ(codesOf(set), (std::vector<int> { 193, 60, 41, 125 })); // the set itself is not sorted
}

TEST(VValidationResultSet, ShowCodeMessage)
{
    ui::ScriptedUi boxes;
    // The text given with the code becomes its first parameter. The second call, with code 4,
    // opens no box, so one box remains after both.
    VValidationResultSet::ShowCodeMessage(193, "Engine");
    VValidationResultSet::ShowCodeMessage(4, "ignored");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Name is not unique\n\nThe name 'Engine' is already being used.");
    EXPECT_EQ(boxes.boxes()[0].style, ui::MB_OK | ui::MB_ICONERROR);
}

TEST(TraceValidationResult, OnlyRuntimeErrors)
{
    std::vector<std::string> lines;
    const DebugOutputSink old = SetDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    // 243 is the last error code before the runtime errors and must write nothing; 273 lies above
    // the border and gives the one line expected below.
    TraceValidationResult(VValidationResult(243), "valRes", "Database\\SgbDatabase", 10);
    TraceValidationResult(VValidationResult(273), "valResSet", "Database\\SgbDatabase", 812);
    // The sink refers to the local list of lines, so the old one is put back before the test ends.
    SetDebugOutputSink(old);
    EXPECT_EQ(lines,
        std::vector<std::string> { "ERROR: Validation result 273 received from 'valResSet' in file "
                                   "'Database\\SgbDatabase', line 812!\n" });
}

} // namespace
} // namespace editor
