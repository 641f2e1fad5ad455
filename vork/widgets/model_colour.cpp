// The flagged-field background reader.
#include "vork/widgets/model_colour.h"

namespace vork::gui::wx {

// Wraps a shared colour in a reader that returns false for a null pointer too and then leaves the
// output untouched.
std::function<bool(Rgba&)> smartColourReader(std::shared_ptr<const SmartColour> colour)
{
    return [colour = std::move(colour)](Rgba& out) {
        if (!colour || colour->source() == &InvalidColourSource::instance())
            return false;
        out = colour->value();
        return true;
    };
}

} // namespace vork::gui::wx
