// The flagged-field background of a field table, following a smart colour.
#pragma once

#include "vork/widgets/colour.h"

#include <functional>
#include <memory>

namespace vork::gui::wx {

/// A reader for FieldTraits::setFlaggedBackground: false while the colour follows the invalid
/// colour source (unset), else true with its current value. The reader shares the colour, so later
/// changes of the colour or of its source show through.
std::function<bool(Rgba&)> smartColourReader(std::shared_ptr<const SmartColour> colour);

} // namespace vork::gui::wx
