// Windowed-sinc, Gaussian and averaging FIR coefficients.
#include "trelliq/math/math_filter_design.h"

#include <cmath>
#include <numeric>

namespace zdm::filter_design {

namespace {

// Computes the coefficient sets that a caller then convolves with samples. The sinc designs build
// on each other: highPass inverts a lowPass, bandStop adds a lowPass at the lower edge to a
// highPass at the upper one, and bandPass inverts that bandStop. Each function overwrites out
// completely and keeps no state. Edges are fractions of the sample rate, so 10 Hz at 100 Hz is
// passed as 0.1.
constexpr double kPi = 3.141592653589793;

// Makes the gain for a constant signal 1. A sum of zero leaves the coefficients as they are, which
// avoids a division by zero.
void scaleToUnitSum(std::vector<double>& c)
{
    const double sum = std::accumulate(c.begin(), c.end(), 0.0);
    if (sum != 0.0)
        for (double& x : c)
            x /= sum;
}

/// Negates every coefficient and adds 1 to the centre one (low-pass to high-pass, band-stop to
/// band-pass).
void invert(std::vector<double>& c)
{
    for (double& x : c)
        x = -x;
    // Index size / 2 is the true centre only for an odd length, such as index 2 of 5. A set that
    // summed to 1 sums to 0 afterwards, so a constant input is removed.
    c[c.size() / 2] += 1.0;
}

} // namespace

void lowPass(std::vector<double>& out, std::size_t taps, double fc)
{
    out.assign(taps, 0.0);
    if (taps <= 1) {
        // This also covers a count of 0, so the result is never empty and invert can index its
        // centre.
        out.assign(1, 1.0);
        return;
    }
    const double centre = double(taps - 1) / 2.0;
    const double last = double(taps - 1);
    for (std::size_t m = 0; m < taps; ++m) {
        const double x = double(m) - centre;
        // At the centre the quotient would be 0/0, so its limit 2 * fc is used. With 5 taps x runs
        // from -2 to 2.
        const double ideal = x == 0.0 ? 2.0 * fc : std::sin(2.0 * kPi * fc * x) / (kPi * x);
        // The window is 0.42 + 0.5 + 0.08 = 1 in the middle and 0.42 - 0.5 + 0.08 = 0 at both
        // ends, which fades out the cut-off sinc.
        const double window = 0.42 - 0.5 * std::cos(2.0 * kPi * double(m) / last)
            + 0.08 * std::cos(4.0 * kPi * double(m) / last);
        out[m] = ideal * window;
    }
    scaleToUnitSum(out);
}

void highPass(std::vector<double>& out, std::size_t taps, double fc)
{
    lowPass(out, taps, fc);
    invert(out);
}

void bandStop(std::vector<double>& out, std::size_t taps, double low, double high)
{
    std::vector<double> upper;
    lowPass(out, taps, low);
    highPass(upper, taps, high);
    for (std::size_t m = 0; m < out.size(); ++m)
        out[m] += upper[m];
    // The parts sum to about 1 and 0, so this mainly removes rounding error.
    scaleToUnitSum(out);
}

void bandPass(std::vector<double>& out, std::size_t taps, double low, double high)
{
    bandStop(out, taps, low, high);
    invert(out);
}

void gaussian(std::vector<double>& out, std::size_t taps)
{
    out.assign(taps, 0.0);
    const double half = double(taps / 2);
    // The outermost taps lie three sigmas from the centre, where the weight before scaling is
    // exp(-4.5), about 0.011.
    double sigma = half / 3.0;
    // With one tap half is 0; a tiny sigma turns 0/0 into 0/sigma = 0, and the single coefficient
    // becomes 1.
    if (sigma <= 0.0)
        sigma = 2.220446049250313e-16;
    for (std::size_t m = 0; m < taps; ++m) {
        const double z = (double(m) - half) / sigma;
        out[m] = std::exp(-0.5 * z * z);
    }
    scaleToUnitSum(out);
}

void average(std::vector<double>& out, std::size_t taps)
{
    // With 5 taps each coefficient is 0.2, so no scaling step is needed.
    out.assign(taps, 1.0 / double(taps));
}

} // namespace zdm::filter_design
