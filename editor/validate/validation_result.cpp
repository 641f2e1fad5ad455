/*
 * Turns numeric validation codes and their text parameters into type names, explanations, icon
 * indexes and filter decisions, and shows sets of such findings to the user. The code number
 * drives it: bands of numbers give the severity, and a table of ranges gives the check group.
 * Findings enter a set through Add, which also keeps one summary finding, and Append and Filter go
 * through Add so that the summary matches the entries. The message boxes, the dialog and the data
 * exchange checks decide by the summary's code whether and how to report.
 */
#include "editor/validate/validation_result.h"

#include "editor/dialogs/object_status.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/strings/message_format.h"
#include "editor/strings/placeholder_text.h"
#include "editor/strings/res_string.h"
#include "editor/validate/check_options.h"
#include "editor/validate/codes.h"
#include "mfc/data_exchange.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <locale>
#include <set>
#include <sstream>

namespace editor {

namespace ui = platform::ui;

namespace {

constexpr char kSourceFile[] = "validate\\Validate";

// The values index the array in typeName, so their order must match the order of the ids there.
enum TypeName { kOk, kInfo, kWarning, kError, kFatal, kDatabase, kOemInfo, kOemWarning, kOemError };

// The nine type names, loaded from the string table once and kept for the run.
const std::string& typeName(TypeName name)
{
    static const std::array<std::string, 9> names = [] {
        // In enumerator order, not numeric order: kOemInfo takes 33786 and kOemWarning takes
        // 33785.
        constexpr unsigned ids[9] = { 33256, 33257, 33258, 33259, 33260, 33261, 33786, 33785, 33788 };
        std::array<std::string, 9> texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = VResString(ids[i]).str();
        return texts;
    }();
    return names[name];
}

// True for the codes whose first two parameters can carry their own title and text. For them the
// code alone doesn't identify a finding, so comparison looks at the parameters too.
bool isRuleMessage(std::int32_t code)
{
    return code == 31 || code == 106 || code == 229;
}

// A parameter's text up to its first zero byte.
std::string_view paramText(const std::string& param)
{
    // The view points into param, so the string must outlive it; a temporary must not be passed
    // and the result kept.
    return std::string_view(param.c_str());
}

// An upper bound of 255 becomes "255" when the number format is 1 and "0xFF" otherwise.
std::string formatBound(long long value)
{
    char text[32];
    if (GetNumberFormat() == 1)
        std::snprintf(text, sizeof text, "%lld", value);
    else
        std::snprintf(text, sizeof text, "0x%llX", value);
    return text;
}

enum class CheckType {
    none,
    values,
    rxTx,
    signalArrangement,
    compatibility,
    missingConnections,
    manufacturer,
    valueRange,
    system
};

struct CodeRange
{
    // Both ends are inclusive, so a single code has first equal to last.
    std::int32_t first;
    std::int32_t last;
    CheckType type;
};

// The check-type group of every code from 0 to 282; codes not listed belong to no group.
constexpr CodeRange kCheckTypes[] = {
    { 0, 5, CheckType::system },
    { 6, 18, CheckType::values },
    { 19, 20, CheckType::missingConnections },
    { 21, 22, CheckType::valueRange },
    { 23, 23, CheckType::compatibility },
    { 24, 26, CheckType::values },
    { 27, 29, CheckType::signalArrangement },
    { 30, 31, CheckType::manufacturer },
    { 32, 33, CheckType::values },
    { 34, 35, CheckType::rxTx },
    { 36, 36, CheckType::values },
    { 38, 38, CheckType::signalArrangement },
    { 39, 41, CheckType::rxTx },
    { 52, 52, CheckType::system },
    { 54, 54, CheckType::system },
    { 55, 58, CheckType::values },
    { 59, 61, CheckType::signalArrangement },
    { 64, 67, CheckType::signalArrangement },
    { 68, 81, CheckType::system },
    { 86, 86, CheckType::system },
    { 87, 88, CheckType::rxTx },
    { 89, 99, CheckType::values },
    { 100, 100, CheckType::signalArrangement },
    { 101, 103, CheckType::valueRange },
    { 104, 104, CheckType::signalArrangement },
    { 105, 105, CheckType::values },
    { 106, 106, CheckType::manufacturer },
    { 120, 122, CheckType::system },
    { 123, 137, CheckType::values },
    { 138, 139, CheckType::compatibility },
    { 141, 141, CheckType::rxTx },
    { 142, 143, CheckType::values },
    { 145, 171, CheckType::values },
    { 174, 176, CheckType::values },
    { 178, 182, CheckType::values },
    { 183, 183, CheckType::signalArrangement },
    { 184, 185, CheckType::missingConnections },
    { 186, 194, CheckType::values },
    { 196, 196, CheckType::values },
    { 197, 198, CheckType::valueRange },
    { 199, 203, CheckType::values },
    { 204, 223, CheckType::system },
    { 224, 224, CheckType::signalArrangement },
    { 225, 227, CheckType::values },
    { 228, 228, CheckType::signalArrangement },
    { 229, 229, CheckType::manufacturer },
    { 244, 282, CheckType::system },
};

CheckType checkTypeOf(std::int32_t code)
{
    // The ranges don't overlap, so at most one can match and their order doesn't affect the
    // result. Code 37 falls between 36 and 38 and gives none.
    for (const CodeRange& range : kCheckTypes)
        if (code >= range.first && code <= range.last)
            return range.type;
    return CheckType::none;
}

unsigned bandIcon(std::int32_t type)
{
    if (type <= 51)
        return ui::MB_ICONINFORMATION;
    if (type <= 119)
        return ui::MB_ICONWARNING;
    return ui::MB_ICONERROR;
}

} // namespace

// The order of AddParam calls matters: the first parameter fills placeholder 1, the second
// placeholder 2. Returning the object allows chained calls.
VValidationResult& VValidationResult::AddParam(const std::string& text)
{
    mParams.push_back(text);
    return *this;
}

VValidationResult& VValidationResult::AddParam(const char* text)
{
    // A null pointer still takes up a position as empty text, so the parameters after it keep
    // their placeholder numbers.
    mParams.emplace_back(text ? text : "");
    return *this;
}

VValidationResult& VValidationResult::AddParam(int value)
{
    mParams.push_back(std::to_string(value));
    return *this;
}

VValidationResult& VValidationResult::AddParam(double value)
{
    std::ostringstream stream;
    // Keeps the decimal point a dot and leaves out digit grouping, whatever the global locale is.
    stream.imbue(std::locale::classic());
    stream << value;
    mParams.push_back(stream.str());
    return *this;
}

bool VValidationResult::operator==(const VValidationResult& other) const
{
    if (mCode != other.mCode)
        return false;
    // For other codes the parameters are ignored: two findings of code 10 on different attributes
    // are equal.
    return !isRuleMessage(mCode) || mParams == other.mParams;
}

// Agrees with operator==: of two equal findings neither is less, which sorting relies on.
bool VValidationResult::operator<(const VValidationResult& other) const
{
    if (mCode != other.mCode)
        return mCode < other.mCode;
    // std::string compares its bytes as unsigned characters.
    return isRuleMessage(mCode) && mParams < other.mParams;
}

std::string VValidationResult::GetType() const
{
    const std::int32_t c = mCode;
    if (c == 0)
        return typeName(kOk);
    // These codes lie inside the general bands below (30 and 31 in 1 to 51, 106 in 52 to 119, 229
    // in 120 to 243), so they must be tested first.
    if (c == 30 || c == 31)
        return typeName(kOemInfo);
    if (c == 106)
        return typeName(kOemWarning);
    if (c == 229)
        return typeName(kOemError);
    if (c >= 1 && c <= 51)
        return typeName(kInfo);
    if (c >= 52 && c <= 119)
        return typeName(kWarning);
    if (c >= 120 && c <= 243)
        return typeName(kError);
    if (c >= 246 && c <= 277)
        return typeName(kDatabase);
    // Takes what no band covers: 244, 245, codes from 278 up and negative codes.
    return typeName(kFatal);
}

// Picks the title and explanation templates, joins the requested parts, and fills the parameters
// last, so one numbering runs through both. For a code without texts this also writes debug output
// and may beep, on each call.
std::string VValidationResult::GetExplanation(bool withTitle, bool withText) const
{
    PlaceholderText title;
    PlaceholderText explanation;
    const ValidationCodeTexts* texts = FindValidationCodeTexts(mCode);
    if (isRuleMessage(mCode) && mParams.size() >= 2) {
        // The rule's own title and text, as they stand.
        title.AppendFilled(paramText(mParams[0]));
        explanation.AppendFilled(paramText(mParams[1]));
    } else if (texts) {
        title = PlaceholderText(VResString(texts->titleId).str());
        explanation = PlaceholderText(VResString(texts->textId).str());
        // A negative bound means the code has none. The bounds take placeholders 1 and 2 of the
        // explanation only, before the parameters are applied; the title's placeholders are left
        // to the parameters.
        if (const long long upper = ValidationCodeUpperBound(mCode); upper >= 0) {
            explanation.Fill(1, formatBound(0));
            explanation.Fill(2, formatBound(upper));
        }
    } else {
        OutputDebugText(
            FormatMessageText(VResString(33167).str(), { mCode, "mCode", kSourceFile, __LINE__ }));
        // Unlisted codes from 120 to 244 get their own pair of texts without a sound; other
        // unlisted codes beep and get the second pair.
        const bool invalidInput = mCode >= 120 && mCode <= 244;
        if (!invalidInput)
            Beep();
        title = PlaceholderText(VResString(invalidInput ? 33084 : 33086).str());
        explanation = PlaceholderText(VResString(invalidInput ? 33085 : 33087).str());
        explanation.Fill(1, std::to_string(mCode));
    }

    PlaceholderText text;
    if (withTitle)
        text.Append(title);
    if (withTitle && withText)
        text.AppendTemplate("\n\n");
    if (withText)
        text.Append(explanation);
    for (std::size_t i = 0; i < mParams.size(); ++i)
        text.Fill(static_cast<unsigned>(i + 1), paramText(mParams[i]));
    return text.Text();
}

// Single codes and narrow ranges are tested before the band around them, or the band would hide
// them. The codes Add uses for summaries (1, 51, 54, 121, 245) each have their own index.
int VValidationResult::GetStatusIconIndex() const
{
    const std::int32_t c = mCode;
    if (c == 0)
        return 0;
    if (c == 1)
        return 0x4000;
    if (c >= 38 && c <= 49)
        return 0x2000;
    if (c == 51)
        return 0x3000;
    if (c >= 1 && c <= 51)
        return 0x1000;
    if (c == 54)
        return 0x6000;
    if (c >= 52 && c <= 119)
        return 0x5000;
    if (c == 121)
        return 0x8000;
    if (c >= 120 && c <= 243)
        return 0x7000;
    if (c == 245)
        return 0xA000;
    if (c >= 246 && c <= 277)
        return 0xB000;
    return 0x9000;
}

// A finding must pass two tests: the switch for its severity band, then the one for its check
// group. Code 20 needs both showInfo and missingConnections. Codes from 244 up skip the severity
// test.
bool VValidationResult::MatchesOptions(const VSgbCheckOptions& options) const
{
    const std::int32_t c = mCode;
    if (c < 52) {
        if (!options.showInfo)
            return false;
    } else if (c < 120) {
        if (!options.showWarnings)
            return false;
    } else if (c < 244) {
        if (!options.showErrors)
            return false;
    }
    switch (checkTypeOf(c)) {
    case CheckType::values:
        return options.values;
    case CheckType::rxTx:
        return options.rxTxRelation;
    case CheckType::signalArrangement:
        return options.signalArrangement;
    case CheckType::compatibility:
        return options.compatibility;
    case CheckType::missingConnections:
        return options.missingConnections;
    case CheckType::manufacturer:
        return options.manufacturerSpecific;
    case CheckType::valueRange:
        return options.valueRangeViolations;
    case CheckType::system:
        return options.systemMessages;
    // Codes without a group, such as 53, depend on the severity switch alone.
    case CheckType::none:
        return true;
    }
    return true;
}

VValidationResultSet::VValidationResultSet(const VValidationResult& result)
{
    Add(result);
}

VValidationResultSet& VValidationResultSet::Add(const VValidationResult& entry)
{
    const std::int32_t code = entry.Code();
    // Code 0 is never stored, so adding a success leaves both entries and summary as they were.
    if (code == 0)
        return *this;
    mEntries.push_back(entry);
    const std::int32_t type = mSummary.Code();
    // A first finding is its own summary, so a set of one reports that finding's text and
    // parameters. From the second on, a general code replaces it.
    if (type == 0) {
        mSummary = entry;
        return *this;
    }
    // Each general code lies in the band it stands for, so comparing it with the new code is
    // enough to find the highest band. Adding 60, then 130, then 10 gives the summaries 60, 121
    // and 121.
    const std::int32_t m = std::max(type, code);
    if (m >= 244) {
        mSummary = VValidationResult(245);
    } else if (m >= 120) {
        mSummary = VValidationResult(121);
    } else if (m >= 52) {
        mSummary = VValidationResult(54);
    } else if (m >= 1) {
        // The summary can't tell this, so all entries are scanned, including the one just pushed.
        // Codes 38 and 40 give 51; adding 10 turns it into 1.
        const bool missingLinks = std::all_of(mEntries.begin(), mEntries.end(),
            [](const VValidationResult& e) { return e.Code() >= 38 && e.Code() <= 49; });
        mSummary = VValidationResult(missingLinks ? 51 : 1);
    }
    return *this;
}

VValidationResultSet& VValidationResultSet::Append(const VValidationResultSet& other)
{
    // Add pushes into mEntries, which may reallocate it and would invalidate a loop over that same
    // vector.
    const std::vector<VValidationResult> entries = other.mEntries; // the other set may be this one
    for (const VValidationResult& entry : entries)
        Add(entry);
    return *this;
}

void VValidationResultSet::Filter(const VSgbCheckOptions& options)
{
    if (Type() == 0)
        return;
    std::vector<VValidationResult> kept;
    for (const VValidationResult& entry : mEntries)
        if (entry.MatchesOptions(options))
            kept.push_back(entry);
    if (kept.size() == mEntries.size())
        return;
    *this = VValidationResultSet();
    // A summary can't be stepped back, so it is rebuilt from the kept entries. With 60 and 130 it
    // was 121; once errors are filtered out, it is finding 60 itself.
    for (const VValidationResult& entry : kept)
        Add(entry);
}

// Titles come in entry order, joined by "; ", and an empty set gives an empty string.
std::string VValidationResultSet::GetAllHints() const
{
    // Each distinct title once: two findings of one code on two attributes name both.
    std::string hints;
    std::set<std::string> seen;
    for (const VValidationResult& entry : mEntries) {
        std::string title = entry.GetExplanation(true, false);
        if (!seen.insert(title).second)
            continue;
        if (!hints.empty())
            hints += "; ";
        hints += title;
    }
    return hints;
}

void VValidationResultSet::SortEntries()
{
    // Stable, so findings that compare equal but differ in their parameters stay in the order they
    // were added.
    std::stable_sort(mEntries.begin(), mEntries.end());
}

// Shows only the summary's text, and nothing if its code is below the threshold.
void VValidationResultSet::ShowMessage(int threshold) const
{
    const std::int32_t type = Type();
    if (type < threshold)
        return;
    ui::messageBox(mSummary.GetExplanation(true, true), {}, ui::MB_OK | bandIcon(type));
}

void VValidationResultSet::ShowDialog(int threshold) const
{
    const std::int32_t type = Type();
    if (type < threshold)
        return;
    TypeName caption;
    switch (type) {
    case 1:
        caption = kInfo;
        break;
    case 54:
        caption = kWarning;
        break;
    case 121:
        caption = kError;
        break;
    case 245:
        caption = kFatal;
        break;
    // Other summaries, such as 51 or the own code of a single finding, have no caption here and go
    // to the plain message box.
    default:
        ShowMessage(threshold);
        return;
    }
    ObjectStatusInfo info;
    info.caption = typeName(caption);
    info.icon = bandIcon(type);
    for (const VValidationResult& entry : mEntries) {
        ObjectStatusRow row;
        row.type = entry.GetType();
        row.title = entry.GetExplanation(true, false);
        row.stateImage = entry.GetStatusIconIndex();
        // Captures a copy, so the explanation can be built on demand without relying on mEntries
        // still being there.
        row.explanation = [entry] { return entry.GetExplanation(false, true); };
        info.rows.push_back(std::move(row));
    }
    ShowObjectStatusDialog(info);
}

void VValidationResultSet::CheckInDDX(CDataExchange& exchange, int controlId, const VValidationResultSet& set)
{
    const std::int32_t type = set.Type();
    if (type == 0)
        return;
    // Done in both directions of the exchange, and before any Fail: in MFC, Fail returns the focus
    // to the control prepared last.
    exchange.PrepareEditCtrl(controlId);
    if (!exchange.m_bSaveAndValidate)
        return;
    const std::string text = set.ValidationResult().GetExplanation(true, true);
    // Below 120 the user may accept the finding and go on; Cancel is the default button and fails
    // the exchange. From 120 up there is only OK, and the exchange fails regardless.
    if (type < 120) {
        const int answer = ui::messageBox(text, {}, ui::MB_OKCANCEL | ui::MB_DEFBUTTON2 | bandIcon(type));
        if (answer == ui::IDCANCEL)
            exchange.Fail();
        return;
    }
    ui::messageBox(text, {}, ui::MB_OK | ui::MB_ICONERROR);
    exchange.Fail();
}

void VValidationResultSet::CheckAllInDDX(
    CDataExchange& exchange, int controlId, const VValidationResultSet& set)
{
    VValidationResultSet sorted = set;
    sorted.SortEntries();
    // Each finding gets a set of its own, so its own text is shown instead of a general summary.
    // Ascending order brings the lower bands first. In MFC, Fail throws, which ends the loop at
    // the first refused finding.
    for (const VValidationResult& entry : sorted.GetEntries())
        CheckInDDX(exchange, controlId, VValidationResultSet(entry));
}

void VValidationResultSet::ShowCodeMessage(std::int32_t code, const std::string& parameter)
{
    // The threshold of 5 means that codes below 5 show nothing.
    VValidationResultSet(VValidationResult(code).AddParam(parameter)).ShowMessage(5);
}

void TraceValidationResult(
    const VValidationResult& result, const char* expression, const char* file, int line)
{
    // Only codes from 244 up are traced; information, warnings and errors return without output.
    if (result.Code() < 244)
        return;
    OutputDebugText(FormatMessageText(VResString(33155).str(), { result.Code(), expression, file, line }));
}

} // namespace editor
