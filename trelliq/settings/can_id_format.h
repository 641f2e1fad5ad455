// The format of CAN identifiers on the CAN pages (hexadecimal or decimal), kept in the user settings.
// The main window installs the handler that changes it with its menu item and the settings broadcast.
#pragma once

#include <functional>

/// The user setting "app/hex_can_ids" (true when absent).
bool hexCanIdsSetting();
/// Installs what changeHexCanIds calls; until one is installed (no main window) a change is ignored.
void setHexCanIdsHandler(std::function<void(bool)> handler);
/// Hands the new format to the installed handler.
void changeHexCanIds(bool hex);
