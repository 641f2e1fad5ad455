// The application updater's rules that need no window: whether a feed version is newer than the
// running one, and the installer's file name.
#pragma once

#include "vork/update/update_item.h"

namespace vork {

/// Both texts read as four numbers "%d.%d.%d.%d" (missing numbers count as 0, text after a missing
/// dot is ignored); true when the application's numbers are smaller, the first difference deciding.
bool isNewerVersion(const String& feedVersion, const String& appVersion);

/// Keeps ASCII letters, digits and "."; a blank stays only when the character before it is no
/// blank; everything else goes.
String fileNameText(const String& text);

/// "Setup <name> <version> Update.exe" (each through fileNameText) in the user's Downloads folder.
String installerFilePath(const AppUpdateItem& item);

} // namespace vork
