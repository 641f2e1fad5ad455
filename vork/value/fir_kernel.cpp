#include "vork/value/fir_kernel.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

namespace vork {

namespace {

constexpr double pi = std::numbers::pi;

std::size_t count(int taps)
{
    return taps > 0 ? static_cast<std::size_t>(taps) : 0;
}

void normalise(std::vector<double>& taps)
{
    if (taps.empty())
        return;
    const double sum = std::accumulate(taps.begin(), taps.end(), 0.0);
    for (double& t : taps)
        t /= sum;
}

/// Negates every tap and adds 1 to the centre tap: the complement of a kernel that sums to 1.
void spectralInversion(std::vector<double>& taps)
{
    if (taps.empty())
        return;
    for (double& t : taps)
        t = -t;
    taps[(taps.size() - 1) / 2] += 1.0;
}

std::vector<double> windowedSinc(double f, std::size_t n)
{
    std::vector<double> taps(n);
    const double c = (static_cast<double>(n) - 1.0) / 2.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) - c;
        const double sinc = x == 0.0 ? 2.0 * f : std::sin(2.0 * pi * f * x) / (pi * x);
        // one tap has no window to speak of (the window's formula divides by N - 1)
        const double w = n == 1
            ? 1.0
            : 0.42 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / static_cast<double>(n - 1))
                + 0.08 * std::cos(4.0 * pi * static_cast<double>(i) / static_cast<double>(n - 1));
        taps[i] = sinc * w;
    }
    normalise(taps);
    return taps;
}

} // namespace

void makeLowPass(FirKernel& kernel, double cutoff, int taps)
{
    kernel.firstCutoff = kernel.secondCutoff = cutoff;
    kernel.taps = windowedSinc(cutoff, count(taps));
}

void makeHighPass(FirKernel& kernel, double cutoff, int taps)
{
    kernel.firstCutoff = kernel.secondCutoff = cutoff;
    kernel.taps = windowedSinc(cutoff, count(taps));
    spectralInversion(kernel.taps);
}

void makeBandStop(FirKernel& kernel, double lowCutoff, double highCutoff, int taps)
{
    FirKernel high;
    makeHighPass(high, highCutoff, taps);
    kernel.taps = windowedSinc(lowCutoff, count(taps));
    for (std::size_t i = 0; i < kernel.taps.size(); ++i)
        kernel.taps[i] += high.taps[i];
    normalise(kernel.taps);
    kernel.firstCutoff = lowCutoff;
    kernel.secondCutoff = highCutoff;
}

void makeBandPass(FirKernel& kernel, double lowCutoff, double highCutoff, int taps)
{
    makeBandStop(kernel, lowCutoff, highCutoff, taps);
    spectralInversion(kernel.taps);
}

void makeGaussian(FirKernel& kernel, int taps)
{
    kernel.firstCutoff = kernel.secondCutoff = 0;
    const std::size_t n = count(taps);
    kernel.taps.assign(n, 0.0);
    const int half = taps / 2;
    double sigma = static_cast<double>(half) / 3.0;
    if (!(sigma > 0))
        sigma = std::numeric_limits<double>::denorm_min();
    for (std::size_t i = 0; i < n; ++i) {
        const double x = (static_cast<double>(i) - half) / sigma;
        kernel.taps[i] = std::exp(-x * x / 2.0);
    }
    normalise(kernel.taps);
}

void makeMovingAverage(FirKernel& kernel, int taps)
{
    kernel.firstCutoff = kernel.secondCutoff = 0;
    const std::size_t n = count(taps);
    kernel.taps.assign(n, n ? 1.0 / static_cast<double>(n) : 0.0);
}

} // namespace vork
