// The conversion rule between two units of one quantity, shared by every unit type of the program.
// A value in a unit is the value in the quantity's reference unit times its factor, plus its offset.
#pragma once

namespace units {

struct LinearConversion
{
    double gain = 1.0;
    double offset = 0.0;
    double operator()(double x) const { return x * gain + offset; }
};

/// From a source unit (factor fs, offset os) to a target unit (ft, ot). A source factor of exactly 0
/// counts as 1 (a NaN stays NaN).
inline LinearConversion linearConversion(double fs, double os, double ft, double ot)
{
    if (fs == 0.0)
        fs = 1.0;
    return LinearConversion { (1.0 / fs) * ft, ot - (os / fs) * ft };
}

} // namespace units
