// Coefficients of the symmetric FIR filters of the math language: windowed-sinc low-pass, high-pass,
// band-stop and band-pass with a Blackman window, Gaussian and moving average. Frequencies are
// normalised to the sample rate.
#pragma once

#include <cstddef>
#include <vector>

namespace zdm {

struct FilterDesign
{
    double firstEdge = 0.0;
    double secondEdge = 0.0;
    std::vector<double> coefficients; ///< the tap count is its length
};

namespace filter_design {

/// Each fills `taps` coefficients (taps >= 1). A one-tap sinc design is the single coefficient 1
/// (the Blackman window is undefined for one tap).
void lowPass(std::vector<double>& out, std::size_t taps, double fc);
void highPass(std::vector<double>& out, std::size_t taps, double fc);
void bandStop(std::vector<double>& out, std::size_t taps, double low, double high);
void bandPass(std::vector<double>& out, std::size_t taps, double low, double high);
void gaussian(std::vector<double>& out, std::size_t taps);
void average(std::vector<double>& out, std::size_t taps);

} // namespace filter_design

} // namespace zdm
