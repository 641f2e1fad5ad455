// Process-wide identity strings of the application, set during start-up and read-only afterwards.
#pragma once

#include "vork/base/string.h"

namespace vork {

extern String appVersion; ///< four dot-separated numbers
extern String appName; ///< one-word key name
extern String appTitle; ///< caption of every message box
extern String appVendor; ///< registry path and per-user folder component
extern String appProduct; ///< registry path and per-user folder component

extern String companyFolderName; ///< "Qor", appended to every special folder
extern String productFolderName; ///< "Trelliq", appended after companyFolderName

} // namespace vork
