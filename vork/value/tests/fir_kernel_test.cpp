// FIR kernels: sums, symmetry, the one-tap kernels and the stored cutoffs, checked against the
// formulas written out independently for a small kernel.
#include "vork/value/fir_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

namespace vork {
namespace {

// The sum of the taps is the kernel's gain at frequency 0.
double sum(const FirKernel& k)
{
    return std::accumulate(k.taps.begin(), k.taps.end(), 0.0);
}

bool symmetric(const FirKernel& k)
{
    // Compares each tap with its mirror image, within a tolerance for rounding. A kernel without
    // taps counts as symmetric.
    for (std::size_t i = 0; i < k.taps.size(); ++i)
        if (std::fabs(k.taps[i] - k.taps[k.taps.size() - 1 - i]) > 1e-12)
            return false;
    return true;
}

TEST(FirKernel, SumsAndSymmetry)
{
    struct Case
    {
        const char* name;
        FirKernel kernel;
        double sum;
    };
    FirKernel low, high, stop, pass, gauss, average, lowEven;
    makeLowPass(low, 0.1, 5);
    makeHighPass(high, 0.1, 5);
    makeBandStop(stop, 0.1, 0.3, 21);
    makeBandPass(pass, 0.1, 0.3, 21);
    makeGaussian(gauss, 9);
    makeMovingAverage(average, 4);
    makeLowPass(lowEven, 0.2, 6);
    // Kernels that pass frequency 0 sum to 1 and those that block it sum to 0. The even lengths
    // check that symmetry does not depend on a middle tap.
    const Case cases[] = {
        { "5-tap low-pass", low, 1.0 },
        { "its high-pass", high, 0.0 },
        { "band-stop", stop, 1.0 },
        { "band-pass", pass, 0.0 },
        { "Gaussian", gauss, 1.0 },
        { "moving average", average, 1.0 },
        { "an even low-pass", lowEven, 1.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(sum(c.kernel), c.sum, 1e-12);
        EXPECT_TRUE(symmetric(c.kernel));
    }
    EXPECT_EQ(low.taps.size(), 5u);
    // Exact comparison works because 0.25 has an exact binary form.
    EXPECT_EQ(average.taps, (std::vector<double> { 0.25, 0.25, 0.25, 0.25 }));
}

// The gain of a kernel at a frequency (in cycles per sample) around its centre.
double gainAt(const FirKernel& k, double f)
{
    // For an even count the centre lies between two taps: 4 taps give 1.5.
    const double centre = (static_cast<double>(k.taps.size()) - 1.0) / 2.0;
    double gain = 0.0; // symmetric kernels have no imaginary part
    for (std::size_t i = 0; i < k.taps.size(); ++i) {
        const double phase = 2.0 * std::numbers::pi * f * (static_cast<double>(i) - centre);
        // At f = 0 every cosine is 1, so the gain is the plain sum. At f = 0.5 neighbouring taps
        // enter with opposite signs.
        gain += k.taps[i] * std::cos(phase);
    }
    return gain;
}

// Long kernels pass and stop the bands they are named for.
TEST(FirKernel, BandsPassAndStopWhereNamed)
{
    // Many taps make the change from pass to stop narrow. The frequencies tested stay clear of the
    // cutoffs 0.1 and 0.3, where the gain lies between 0 and 1.
    FirKernel low, high, stop, pass;
    makeLowPass(low, 0.1, 101);
    makeHighPass(high, 0.1, 101);
    makeBandStop(stop, 0.1, 0.3, 101);
    makeBandPass(pass, 0.1, 0.3, 101);
    const struct
    {
        const char* name;
        const FirKernel& kernel;
        double f;
        double gain;
    } cases[] = {
        { "low-pass at 0", low, 0.0, 1.0 },
        { "low-pass at 0.25", low, 0.25, 0.0 },
        { "low-pass at 0.5", low, 0.5, 0.0 },
        { "high-pass at 0", high, 0.0, 0.0 },
        { "high-pass at 0.25", high, 0.25, 1.0 },
        { "high-pass at 0.5", high, 0.5, 1.0 },
        { "band-stop at 0", stop, 0.0, 1.0 },
        { "band-stop at 0.2", stop, 0.2, 0.0 },
        { "band-stop at 0.45", stop, 0.45, 1.0 },
        { "band-stop at 0.5", stop, 0.5, 1.0 },
        { "band-pass at 0", pass, 0.0, 0.0 },
        { "band-pass at 0.2", pass, 0.2, 1.0 },
        { "band-pass at 0.5", pass, 0.5, 0.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is far wider than rounding needs, because a finite kernel keeps some
        // ripple in its bands.
        EXPECT_NEAR(gainAt(c.kernel, c.f), c.gain, 0.01);
    }
}

TEST(FirKernel, LowPassFollowsTheWindowedSinc)
{
    // five taps, f = 0.1: sinc(x) = sin(0.2 pi x) / (pi x), 0.2 at the centre; Blackman window
    const double pi = std::numbers::pi;
    double expected[5];
    double total = 0;
    for (int i = 0; i < 5; ++i) {
        const double x = i - 2.0;
        // The centre needs its own case, as the formula would divide 0 by 0 there; its limit is
        // 0.2.
        const double sinc = x == 0 ? 0.2 : std::sin(0.2 * pi * x) / (pi * x);
        // For the five taps the window is 0, 0.34, 1, 0.34 and 0.
        const double w = 0.42 - 0.5 * std::cos(2 * pi * i / 4.0) + 0.08 * std::cos(4 * pi * i / 4.0);
        expected[i] = sinc * w;
        total += expected[i];
    }
    FirKernel low;
    makeLowPass(low, 0.1, 5);
    FirKernel high;
    makeHighPass(high, 0.1, 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Dividing by the total makes the low-pass sum to 1. The high-pass is a single 1 at the
        // centre minus these taps, so its sum is 0.
        EXPECT_NEAR(low.taps[static_cast<std::size_t>(i)], expected[i] / total, 1e-12);
        EXPECT_NEAR(
            high.taps[static_cast<std::size_t>(i)], (i == 2 ? 1.0 : 0.0) - expected[i] / total, 1e-12);
    }
    EXPECT_NEAR(low.taps.front(), 0.0, 1e-15) << "the window is 0 at both ends";
}

TEST(FirKernel, SmallKernelsAndCutoffs)
{
    const struct
    {
        const char* name;
        void (*make)(FirKernel&);
        std::vector<double> taps;
        double first;
        double second;
    } cases[] = {
        { "one Gaussian tap", [](FirKernel& k) { makeGaussian(k, 1); }, { 1.0 }, 0, 0 },
        { "one low-pass tap", [](FirKernel& k) { makeLowPass(k, 0.25, 1); }, { 1.0 }, 0.25, 0.25 },
        { "one high-pass tap", [](FirKernel& k) { makeHighPass(k, 0.25, 1); }, { 0.0 }, 0.25, 0.25 },
        { "no taps", [](FirKernel& k) { makeLowPass(k, 0.1, 0); }, {}, 0.1, 0.1 },
        { "no average taps", [](FirKernel& k) { makeMovingAverage(k, 0); }, {}, 0, 0 },
        { "band cutoffs", [](FirKernel& k) { makeBandPass(k, 0.05, 0.2, 1); }, { 0.0 }, 0.05, 0.2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirKernel k;
        // The preset 9 shows that every maker stores both cutoffs: 0 where there is none, the same
        // value twice for a single cutoff, and both edges for a band.
        k.firstCutoff = k.secondCutoff = 9;
        c.make(k);
        EXPECT_EQ(k.taps, c.taps);
        EXPECT_EQ(k.firstCutoff, c.first);
        EXPECT_EQ(k.secondCutoff, c.second);
    }
    // a Gaussian of 7 taps: sigma 1, peak at tap 3
    FirKernel g;
    makeGaussian(g, 7);
    // Tap 2 lies one sample from the peak, so with sigma 1 the ratio is exp(-1/2). Dividing by the
    // peak cancels the scaling that makes the sum 1.
    EXPECT_NEAR(g.taps[2] / g.taps[3], std::exp(-0.5), 1e-12);
}

} // namespace
} // namespace vork
