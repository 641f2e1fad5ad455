// Number texts of the LIN model, in the C locale whatever the user's locale.
#pragma once

#include <string>

namespace zorov_lin {

/// The leading decimal number of the text; 0 for null or a text that does not start with one.
double readNumber(const char* text);

/// Two significant digits, a whole number followed by a point ("3."), "1." and "2." completed
/// to "1.0" and "2.0".
std::string protocolText(float version);

/// Integer part of (value + 0.05) x 10: the version number scaled by ten; 0 when that is beyond
/// any version (or NaN).
int versionTimesTen(double value);

} // namespace zorov_lin
