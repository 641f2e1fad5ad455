/*
 * Turns a J1939 identifier into the text of one list column by splitting it and formatting the
 * wanted part.
 */
#include "plugins/j1939/j1939_columns.h"

#include "plugins/j1939/j1939_id.h"
#include "plugins/j1939/j1939_texts.h"

#include <cstdio>

namespace j1939 {

namespace {

std::string columnNumber(std::uint32_t value, long numberFormat)
{
    char text[16];
    std::snprintf(text, sizeof text, numberFormat == 2 ? "0x%X" : "%u", static_cast<unsigned>(value));
    return text;
}

} // namespace

int ColumnTitleId(ColumnKind kind)
{
    // Title ids run from 1003 to 1006 in enum order, so the enum values must match the string
    // table.
    return 1003 + static_cast<int>(kind);
}

std::string ColumnText(ColumnKind kind, std::uint32_t id, bool isJ1939, long numberFormat)
{
    if (!isJ1939)
        return {};
    const SplitId parts = SplitJ1939Id(id);
    switch (kind) {
    case ColumnKind::pgn:
        // The data page sits above the 16-bit number: page 1 with 0xF004 gives 0x1F004.
        return columnNumber(parts.dataPage * 0x10000 + parts.pgn, numberFormat);
    case ColumnKind::source:
        return parts.source == kNullAddress ? "*" : columnNumber(parts.source, numberFormat);
    // The two special addresses are tested before formatting, as they show as "*" and as a text
    // instead of numbers.
    case ColumnKind::destination:
        if (parts.destination == kNullAddress)
            return "*";
        if (parts.destination == kGlobalAddress)
            return Text(1001);
        return columnNumber(parts.destination, numberFormat);
    case ColumnKind::priority:
        return columnNumber(parts.priority, numberFormat);
    }
    return {};
}

} // namespace j1939
