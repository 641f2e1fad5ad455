// Number formatting and parsing are members of vork::String: String::number, toInt, toUInt, toInt64,
// toUInt64, toFloat, parseBool and toBool. Failures throw vork::BadStringConversion.
#pragma once

#include "vork/base/exception.h"
#include "vork/base/string.h"
