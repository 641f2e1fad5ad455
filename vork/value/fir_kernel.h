// FIR filter kernels for channels sampled at a fixed rate: windowed-sinc low-pass, high-pass,
// band-stop and band-pass, Gaussian and moving average. Cutoffs are fractions of the sample rate
// (0 to 0.5).
#pragma once

#include <vector>

namespace vork {

struct FirKernel
{
    double firstCutoff = 0;
    double secondCutoff = 0;
    std::vector<double> taps;
};

/// Sinc of the cutoff under a Blackman window, scaled to sum to 1. A kernel of one tap is [1].
void makeLowPass(FirKernel& kernel, double cutoff, int taps);
/// The low-pass kernel negated, with 1 added to the centre tap ((N - 1) / 2); sums to 0.
void makeHighPass(FirKernel& kernel, double cutoff, int taps);
/// Low-pass of the low cutoff plus high-pass of the high one, scaled to sum to 1.
void makeBandStop(FirKernel& kernel, double lowCutoff, double highCutoff, int taps);
/// The band-stop kernel negated, with 1 added to the centre tap.
void makeBandPass(FirKernel& kernel, double lowCutoff, double highCutoff, int taps);
/// A Gaussian bell over the taps (sigma a sixth of the width), scaled to sum to 1.
void makeGaussian(FirKernel& kernel, int taps);
/// Every tap 1 / N.
void makeMovingAverage(FirKernel& kernel, int taps);

} // namespace vork
