// The identifier of the message definition page as text and as the numbers behind it: reading and
// writing the "ID:" field in the number format, the J1939 PG row identifier and the 29-bit
// identifier composed from it, and the "Add. Info:" rows of an identifier.
#pragma once

#include "editor/utilities/identifier_rows.h"

#include <cstdint>
#include <string>

namespace editor {

/// Frame formats the page treats apart.
enum : int {
    kFrameCanStandard = 0,
    kFrameCanExtended = 1,
    kFrameJ1939Pg = 3,
    kFrameQbExtended = 8,
    kFrameJ1939Ext = 9,
    kFrameJ1587 = 11,
    kFrameJ1587Proprietary = 12,
    kFrameCanFdStandard = 14,
    kFrameCanFdExtended = 15,
    kFrameArinc429 = 16,
};

/// The frame format's text; "Unspecified" outside 0 to 16.
std::string FrameFormatText(int format);
/// The index of the text, -1 when it matches none.
int FrameFormatOfText(const std::string& text);
bool IsCanFdFormat(int format);

/// Number format 2: a hexadecimal number with or without "0x"; any other: decimal digits with an
/// optional leading "-", or hexadecimal after "0x"/"0X". A text that is no whole number reads 0.
std::int32_t ReadIdText(const std::string& text, int numberFormat);
/// Number format 2: "0x" and upper-case hexadecimal digits; else decimal.
std::string FormatIdText(std::int32_t value, int numberFormat);

/// The 29-bit identifier of a J1939 PG row identifier (bits 0-7 PDU specific, 8-15 PF, 16 data page,
/// 17 extended data page, 21-28 source): priority in 26-28, source 254 unless PF is 239 or 255,
/// destination 254 for PDU 1 unless PF is 239.
std::uint32_t ComposeJ1939CanId(std::uint32_t internalId, int priority);
/// The row identifier of a 29-bit identifier (the inverse as far as the row keeps it).
std::uint32_t J1939CanIdToInternalId(std::uint32_t canId);
/// A typed parameter group number merged into the previous row identifier: data page and PF from
/// it, the PDU specific from it for PF 240 and more, kept for 239 and 0 below; the source kept for PF
/// 239 and 255, else 0.
std::uint32_t MergeJ1939Pgn(std::uint32_t previousInternal, std::uint32_t pgn);
/// The parameter group number a row identifier shows.
std::uint32_t J1939PgnOfInternal(std::uint32_t internalId);

/// What decides the "Add. Info:" rows besides the frame format.
struct IdInfoContext
{
    bool j1939Network = false; ///< a network's frame format is "J1939 PG (ext. ID)"
    bool j1939FdRows = false; ///< saving provider and the first network's protocol "J1939"
    int arinc825Version = 0; ///< 0: no ARINC 825 network; else 2 or 3
    int arinc825RciBits = 2;
};
/// The (label, value) rows of the identifier; empty when the format has none.
IdentifierRows IdInfoRows(int frameFormat, std::uint32_t canId, const IdInfoContext& context);

} // namespace editor
