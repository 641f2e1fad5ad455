/*
 * Turns value-range texts such as "1-3;0x10-0x1F" into number pairs and back, checks texts the
 * user enters, and keeps the adapter that ties a multiplexed signal to its multiplexor. Texts are
 * split at semicolons, each piece goes through ParseValueRange, and the adapter's queries work on
 * the resulting pairs. The adapter stores only the text and parses it anew for each query, so
 * there is no parsed state to keep in step. Validation reads the number format setting, while the
 * stored text is read as decimal unless a number carries a 0x prefix.
 */
#include "editor/adapters/multiplex_ext_ad.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <cstdio>

namespace editor {

namespace {

// The result holds at least one piece: an empty text gives one empty piece, and "1-3;" gives "1-3"
// and an empty one. Callers may therefore use back() without a check.
std::vector<std::string> SplitPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(';', begin);
        pieces.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos)
            return pieces;
        begin = end + 1;
    }
}

// Removes spaces only; a tab stays in the text and is then rejected by the character check in
// ParseValueRange.
std::string WithoutBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// Tries the prefixed forms first and bare digits last, so "0x1F" and "1F" both give 31. The value
// is written only on success.
bool ReadHex(const std::string& text, std::uint32_t& value)
{
    unsigned v = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "0x%x%c", &v, &rest) >= 1 && text.size() >= 2
        && (text[1] == 'x' || text[1] == 'X'))
        return value = v, true;
    if (std::sscanf(text.c_str(), "0X%x", &v) == 1)
        return value = v, true;
    if (std::sscanf(text.c_str(), "%x", &v) == 1)
        return value = v, true;
    return false;
}

std::string RangeText(const VValueRange& range, int numberFormat)
{
    std::string text = FormatMultiplexorValue({ range.first, numberFormat });
    if (range.first != range.second)
        text += "-" + FormatMultiplexorValue({ range.second, numberFormat });
    return text;
}

} // namespace

std::uint32_t ParseMultiplexorValue(const std::string& text, int radix)
{
    if (text.empty())
        return 0;
    std::uint32_t value = 0;
    // The length check keeps a bare "0x" out of the prefix case. With radix 1, "0x10" gives 16 and
    // "10" gives 10; with radix 2 both give 16.
    if (radix == 2 || (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')))
        return ReadHex(text, value) ? value : 0;
    unsigned v = 0;
    return std::sscanf(text.c_str(), "%u", &v) == 1 ? v : 0;
}

int ParseValueRange(const std::string& piece, int radix, VValueRange& out)
{
    std::string low = piece, high;
    bool hasHigh = false;
    // Splits at the first dash. In "3-7-9" the high part becomes "7-9", whose remaining dash fails
    // the character check below, so the piece is invalid.
    if (const std::size_t dash = piece.find('-'); dash != std::string::npos) {
        // A dash at either end would leave one bound empty, and an empty bound would read as 0.
        if (dash == 0 || dash == piece.size() - 1)
            return 0;
        low = piece.substr(0, dash);
        high = piece.substr(dash + 1);
        hasHigh = true;
    }
    low = WithoutBlanks(low);
    high = WithoutBlanks(high);
    static const std::string allowed = "1234567890ABCDEFabcdefXx";
    for (const std::string* part : { &low, &high })
        if (part->find_first_not_of(allowed) != std::string::npos)
            return 0;
    out.first = ParseMultiplexorValue(low, radix);
    if (!hasHigh) {
        // A single value fills both bounds, so the overlap and size checks can treat it like a
        // range.
        out.second = out.first;
        return 1;
    }
    out.second = high == low ? out.first : ParseMultiplexorValue(high, radix);
    return 2;
}

// Single values are skipped, because only result 2 is appended: "5-5;9" yields just the pair 5,5.
// A stored single value has to be written as a range with equal bounds to be seen by the adapter's
// queries.
void ParseValueRanges(const std::string& text, std::vector<VValueRange>& out)
{
    for (const std::string& piece : SplitPieces(text)) {
        VValueRange range;
        if (ParseValueRange(piece, 1, range) == 2)
            out.push_back(range);
    }
}

std::string FormatMultiplexorValue(const MultiplexorValue& value)
{
    char text[32];
    // Narrows the 64-bit value to the 32 bits that the parser and the ranges work with; higher
    // bits are dropped.
    const auto v = static_cast<std::uint32_t>(value.value);
    if (value.numberFormat == 2)
        std::snprintf(text, sizeof text, "0x%X", v);
    else
        std::snprintf(text, sizeof text, "%u", v);
    return text;
}

std::string FormatValueRangesText(const std::string& text, int radix, const VMessageSignalAd* /*multiplexor*/)
{
    // The value description of a single value needs the multiplexor's value table, which this layer
    // does not hold yet.
    std::string out;
    for (const std::string& piece : SplitPieces(text)) {
        VValueRange range;
        // Invalid pieces and single values are left out of the display. With a decimal setting,
        // "1-3;7;0x10-0x1F" becomes "1-3;16-31".
        if (ParseValueRange(piece, radix, range) != 2)
            continue;
        if (!out.empty())
            out += ";";
        out += RangeText(range, GetNumberFormat());
    }
    return out;
}

// Whichever range starts lower must reach the start of the other: 1-5 and 5-9 overlap at 5, 1-4
// and 5-9 do not. Both ranges must have their low bound first.
bool RangesOverlap(const VValueRange& a, const VValueRange& b)
{
    if (b.first < a.first)
        return b.second >= a.first;
    return a.second >= b.first;
}

VValidationResult ValidateValueRange(
    const std::string& piece, std::vector<VValueRange>& ranges, VSgbDatabase* database, int& accepted)
{
    accepted = 1;
    VValueRange range;
    const int kind = ParseValueRange(piece, GetNumberFormat(), range);
    if (kind == 0)
        return VValidationResult(230).AddParam(piece);
    // Bounds above 32767 need the user's consent unless the database already allows them. Without
    // a database the question is skipped.
    if (database && (range.first > 0x7FFF || range.second > 0x7FFF)
        && !database->AllowsLargeMultiplexorValues()) {
        const int answer = platform::ui::messageBox(
            VResString(34370).str(), {}, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION);
        if (answer != platform::ui::IDYES) {
            accepted = 0;
            return VValidationResult(233).AddParam(piece);
        }
        // The consent is recorded in the database before the remaining checks, so it stands even
        // if this piece then fails as reversed or overlapping.
        database->AllowLargeMultiplexorValues();
    }
    if (kind == 2 && range.second < range.first)
        return VValidationResult(231).AddParam(piece);
    // Compares against the pieces accepted so far, which is why the range is appended only after
    // it has passed; the list thus stays free of overlaps.
    for (const VValueRange& other : ranges)
        if (RangesOverlap(range, other))
            return VValidationResult(232).AddParam(piece).AddParam(RangeText(other, GetNumberFormat()));
    ranges.push_back(range);
    return VValidationResult(0);
}

VValidationResult ValidateValueRangesText(const std::string& text, VSgbDatabase* database, int& accepted)
{
    accepted = 1;
    if (text.empty())
        return VValidationResult(230).AddParam(text);
    std::vector<std::string> pieces = SplitPieces(text);
    // One trailing semicolon is allowed. Without this step the empty last piece would be read as
    // the single value 0.
    if (pieces.size() > 1 && pieces.back().empty())
        pieces.pop_back();
    std::vector<VValueRange> ranges;
    for (const std::string& piece : pieces) {
        VValidationResult entry = ValidateValueRange(piece, ranges, database, accepted);
        // Stops at the first failing piece, so accepted keeps the answer that belongs to the
        // returned code.
        if (entry.Code() != 0)
            return entry;
    }
    return VValidationResult(0);
}

VMultiplexExtAd::VMultiplexExtAd(VMessageSignalAd& multiplexed, VMessageSignalAd& multiplexor,
    const std::string& values, VSgbRowsetMultiplexExt* rowset, VSgbDatabase& database)
    : Base(database, rowset)
    , mMultiplexed(&multiplexed)
    , mMultiplexor(&multiplexor)
{
    mMultiplexed->AddRef();
    mMultiplexor->AddRef();
    // The row has a single message column, filled from the multiplexed signal, so both signals
    // must agree on the message key.
    SgbAssert(*multiplexed.GetMessageAd().GetDbID() == *multiplexor.GetMessageAd().GetDbID(),
        "multiplexedSig.GetMessageA().GetDbID() == multiplexorSig.GetMessageA().GetDbID()",
        "Data\\SigbaseDataAd", 3010);
    rows::CopyColumn(mRow.message, *multiplexed.GetMessageAd().GetDbID());
    rows::CopyColumn(mRow.signal, *multiplexed.GetSignalAd().GetDbID());
    rows::CopyColumn(mRow.multiplexorSignal, *multiplexor.GetSignalAd().GetDbID());
    mRow.multiplexorValues.Set(values, DBSTATUS_S_OK);
}

// Takes the keys from the given row as they are; the caller must pass the message signals that
// belong to them.
VMultiplexExtAd::VMultiplexExtAd(const VMultiplexExt& row, VMessageSignalAd& multiplexed,
    VMessageSignalAd& multiplexor, VSgbRowsetMultiplexExt* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
    , mMultiplexed(&multiplexed)
    , mMultiplexor(&multiplexor)
{
    mMultiplexed->AddRef();
    mMultiplexor->AddRef();
}

VMultiplexExtAd::VMultiplexExtAd(const VMultiplexExtAd& other)
    : Base(other)
    , mMultiplexed(other.mMultiplexed)
    , mMultiplexor(other.mMultiplexor)
{
    mMultiplexed->AddRef();
    mMultiplexor->AddRef();
}

VMultiplexExtAd::~VMultiplexExtAd() noexcept(false)
{
    mMultiplexor->Release();
    mMultiplexed->Release();
}

VMultiplexExtAd& VMultiplexExtAd::operator=(const VMultiplexExtAd& other)
{
    if (&other == this)
        return *this;
    rows::CopyColumn(mRow.multiplexorValues, other.mRow.multiplexorValues);
    // The comparison covers the row, so a key that differs is noticed here, after the value text
    // has already been replaced.
    SgbAssert(IsEqual(other), "*this == other", "Data\\SigbaseDataAd", 3050);
    return *this;
}

bool VMultiplexExtAd::IsEqual(const VMultiplexExtAd& other) const
{
    return &other == this || mRow == other.mRow;
}

std::string VMultiplexExtAd::GetOwnerName() const
{
    return mMultiplexed->GetOwnerName();
}

// Writes into the referenced message signal itself, so other holders of that object see the new
// values; the pointer and its reference stay the same.
void VMultiplexExtAd::AssignMultiplexedSignal(const VMessageSignalAd& values)
{
    *mMultiplexed = values;
}

void VMultiplexExtAd::AssignMultiplexorSignal(const VMessageSignalAd& values)
{
    *mMultiplexor = values;
}

// "5-5" is one value, while "5-7" and "5-5;9-9" are several.
bool VMultiplexExtAd::IsMultiValued() const
{
    std::vector<VValueRange> ranges;
    GetValueRanges(ranges);
    return ranges.size() > 1 || (ranges.size() == 1 && ranges[0].first != ranges[0].second);
}

bool VMultiplexExtAd::HasLargeValues() const
{
    std::vector<VValueRange> ranges;
    GetValueRanges(ranges);
    return std::any_of(ranges.begin(), ranges.end(),
        [](const VValueRange& r) { return r.first > 0x7FFF || r.second > 0x7FFF; });
}

// Compares the value sets only, not which multiplexor each belongs to. A text without ranges
// overlaps nothing.
bool VMultiplexExtAd::Overlaps(const VMultiplexExtAd& other) const
{
    std::vector<VValueRange> mine, theirs;
    GetValueRanges(mine);
    other.GetValueRanges(theirs);
    for (const VValueRange& a : mine)
        for (const VValueRange& b : theirs)
            if (RangesOverlap(a, b))
                return true;
    return false;
}

} // namespace editor
