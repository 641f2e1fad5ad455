// What the CAN pages share: the hexadecimal-id preference, help ids, the id text of the grids,
// and persisted layout properties.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vork/base/flag_scope.h"
#include "vork/base/string.h"

class wxWindow;

namespace vork {
class SettingsProperty;
}

namespace cangui {

using vork::FlagScope;

/// The user setting "app/hex_can_ids" (true when absent).
bool hexCanIdsPreferred();
/// 0 for hexadecimal ids, 2 for decimal ones, by the preference.
std::uint8_t preferredIdFormat();
/// Hands a new value to the main window's setter; nothing without a main window.
void setHexCanIdsPreferred(bool hex);
/// The help entry of a registered id attached to the window.
void attachHelp(const char* id, wxWindow* window);
/// Takes the best size of a button just given its picture, and keeps it: the toolkit eases the
/// restyled button's paddings into their new ones over a few frames, and a page's layout made a
/// moment later on a busy machine took one of those frames.
void keepBestSizeNow(wxWindow* button);
/// "0x" and 3 (standard) or 8 (extended) upper-case hexadecimal digits; decimal with format 2.
vork::String canIdText(std::uint32_t id, std::uint8_t format);

using PropertyList = std::vector<std::shared_ptr<vork::SettingsProperty>>;
/// Applies each stored value; a missing key keeps the default.
void loadProperties(const PropertyList& properties);
void saveProperties(const PropertyList& properties);

} // namespace cangui
