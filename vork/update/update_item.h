// What an update check delivers: one item per check, read from the update feed.
#pragma once

#include "vork/base/string.h"

#include <vector>

namespace vork {

struct AppUpdateItem
{
    String url; ///< the feed address the item was read from
    String error; ///< text of a failed check, download or verification; empty when all went well
    String name;
    String version; ///< four dot-separated numbers
    String installer; ///< address of the installer
    String sha256; ///< the installer's SHA-256 digest, 64 hexadecimal digits
    String file_path; ///< where the installer is stored; set before a download
    String whats_new; ///< HTML markup
};

struct AppUpdateInfo
{
    std::vector<AppUpdateItem> items;
    bool interactive = false;
};

} // namespace vork
