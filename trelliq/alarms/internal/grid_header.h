// The header cells of the alarm pages' grids: the column title, the tip of the column's help entry
// and the column number.
#pragma once

#include <cstdint>

#include "vork/gui/help.h"
#include "vork/model/model.h"
#include "vork/value/variant.h"

inline vork::Variant alarmGridHeader(const vork::String& title, const char* helpId, int column, int kind)
{
    if (kind == vork::RoleDisplay)
        return vork::Variant(title);
    if (kind == vork::RoleAltText) {
        const vork::gui::wx::HelpEntry* entry = vork::gui::wx::helpRegistry().find(helpId);
        return vork::Variant(entry ? entry->tip : vork::String());
    }
    if (kind == vork::RoleFieldNumber)
        return vork::Variant(static_cast<std::int32_t>(column));
    return vork::noValue();
}
