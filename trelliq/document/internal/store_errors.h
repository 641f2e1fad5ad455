// The store's error texts as the user reads them: what went wrong with the file, not the store's
// own name and number.
#pragma once

#include <string>

#include "vork/base/string.h"

/// The reason in "<store> Error <n>: <text>" for the user; a text of another form is kept as it is.
vork::String storeErrorForUser(const std::string& storeText);
