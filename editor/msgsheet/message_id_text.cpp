#include "editor/msgsheet/message_id_text.h"

#include "editor/data/attribute_ad.h"
#include "editor/utilities/arinc825_id.h"
#include "editor/utilities/j1939_id.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace editor {
namespace {

constexpr std::array<const char*, 17> kFrameFormatTexts = { "CAN Standard", "CAN Extended", "VAN", "J1939 PG", "LIN",
    "MOST", "FlexRay", "BEAN", "Qb extended CAN", "J1939 PG (ext. ID)", "Ethernet", "J1587", "J1587Proprietary",
    "AFDX", "CAN FD Standard", "CAN FD Extended", "ARINC429" };

bool readDigits(const std::string& text, std::size_t from, int base, std::int64_t& value)
{
    if (from >= text.size())
        return false;
    std::uint64_t result = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int digit = -1;
        if (std::isdigit(c))
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        if (digit < 0)
            return false;
        result = result * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (result > 0xFFFFFFFFull)
            return false;
    }
    value = static_cast<std::int64_t>(result);
    return true;
}

bool hasHexPrefix(const std::string& text)
{
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

} // namespace

std::string FrameFormatText(int format)
{
    if (format < 0 || format >= static_cast<int>(kFrameFormatTexts.size()))
        return "Unspecified";
    return kFrameFormatTexts[static_cast<std::size_t>(format)];
}

int FrameFormatOfText(const std::string& text)
{
    for (std::size_t i = 0; i < kFrameFormatTexts.size(); ++i)
        if (text == kFrameFormatTexts[i])
            return static_cast<int>(i);
    return -1;
}

bool IsCanFdFormat(int format)
{
    return format == kFrameCanFdStandard || format == kFrameCanFdExtended;
}

std::int32_t ReadIdText(const std::string& text, int numberFormat)
{
    std::int64_t value = 0;
    if (numberFormat == 2 || hasHexPrefix(text)) {
        if (!readDigits(text, hasHexPrefix(text) ? 2 : 0, 16, value))
            return 0;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    const bool negative = !text.empty() && text[0] == '-';
    if (!readDigits(text, negative ? 1 : 0, 10, value) || value > 0x80000000ll || (!negative && value > 0x7FFFFFFFll))
        return 0;
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string FormatIdText(std::int32_t value, int numberFormat)
{
    return FormatIdValueStd(value, numberFormat);
}

std::uint32_t ComposeJ1939CanId(std::uint32_t internalId, int priority)
{
    const std::uint32_t pf = (internalId >> 8) & 0xFFu;
    const std::uint32_t source = (pf == 239 || pf == 255) ? (internalId >> 21) & 0xFFu : 254u;
    std::uint32_t middle = 0;
    if (pf < 240)
        middle = (internalId & 0x3FF00u) | (pf == 239 ? internalId & 0xFFu : 254u);
    else
        middle = internalId & 0x1FFFFu;
    return ((static_cast<std::uint32_t>(priority) & 7u) << 26) | (middle << 8) | source;
}

std::uint32_t J1939CanIdToInternalId(std::uint32_t canId)
{
    return PgnKeyFromCanId(canId);
}

std::uint32_t MergeJ1939Pgn(std::uint32_t previousInternal, std::uint32_t pgn)
{
    J1939ExtendedId id(previousInternal);
    id.SetPgn(pgn, true);
    return id.GetValue();
}

std::uint32_t J1939PgnOfInternal(std::uint32_t internalId)
{
    return J1939ExtendedId(internalId).GetPgn();
}

IdentifierRows IdInfoRows(int frameFormat, std::uint32_t canId, const IdInfoContext& context)
{
    IdentifierRows rows;
    if (context.j1939Network) {
        if (frameFormat == kFrameJ1939Ext)
            AddJ1939IdRows(canId, rows);
        else if (frameFormat == kFrameCanFdStandard && context.j1939FdRows)
            AddAppPiRows(canId, rows);
    } else if (context.arinc825Version != 0) {
        if (frameFormat == kFrameCanExtended)
            Arinc825Id(canId, context.arinc825Version, context.arinc825RciBits).AddArinc825Rows(rows);
    } else if (frameFormat == kFrameArinc429) {
        AddArinc429LabelRow(canId, rows);
    }
    return rows;
}

} // namespace editor
