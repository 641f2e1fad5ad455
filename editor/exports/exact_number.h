// A number of an export file as the database holds it: the shortest text that reads back as the
// same double (the C locale's digits), so that an export keeps the value a file gave.
#pragma once

#include <string>

namespace editor {

/// "0.0048828125" for 0.0048828125, "1" for 1.0, "-0" for negative zero, "1e+300" for 1e300; "inf",
/// "-inf" and "nan" for values that are not finite.
std::string ExactNumberText(double value);

} // namespace editor
