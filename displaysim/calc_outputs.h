// Outputs computed from their inputs: linear or reciprocal scaling (ScalarOutput), a table of points
// (FunctionOutput), a small expression program evaluated strictly left to right (MathOutput), masked
// bits (BitOutput) and a text chosen by bits (BitStringOutput).
#pragma once

#include "displaysim/output.h"

#include <cstdint>
#include <string>
#include <vector>

namespace displaysim {

/// The source value of an input by its source kind (10: the value itself; others from its low 16
/// bits, a set signedSource reading the result's low byte as signed for kinds other than 0).
double sourceValue(double x, std::uint8_t kind, bool signedSource);

class ScalarOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;

private:
    double multiplier_ = 1.0;
    double offset_ = 0.0;
    double value_ = 0.0;
    bool ready_ = false;
    std::uint8_t sourceKind_ = 10;
    bool signedSource_ = false;
    bool reciprocal_ = false;
};

class FunctionOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;

private:
    std::int16_t pointCount_ = 0;
    std::vector<double> xs_;
    std::vector<double> ys_;
    double value_ = 0.0;
    bool ready_ = false;
    std::uint8_t sourceKind_ = 10;
    bool signedSource_ = false;
    bool interpolate_ = true;
};

/// One item of a math program: a token or a constant.
struct MathItem
{
    std::uint16_t kind = 0; ///< 0 token, 1 constant
    std::uint16_t token = 0;
    double value = 0.0; ///< the constant, or an input token's input position
};

/// Math program tokens.
enum MathToken : std::uint16_t {
    MathInput = 0,
    MathAdd = 1,
    MathSubtract = 2,
    MathMultiply = 3,
    MathDivide = 4,
    MathOpen = 5,
    MathClose = 6,
    MathAcos = 10,
    MathAsin = 11,
    MathAtan = 12,
    MathCos = 13,
    MathExp = 14,
    MathLn = 15,
    MathLog10 = 16,
    MathPi = 17,
    MathSin = 19,
    MathSquare = 20,
    MathSqrt = 21,
    MathTan = 22,
    MathAbs = 23,
};

class MathOutput final : public Output
{
public:
    static constexpr double kErrorValue = 2147483647.0;
    static constexpr double kDanglingFunction = 3333.0;
    /// Brackets nested deeper than this are a syntax error.
    static constexpr int kMaxDepth = 256;

    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;

    /// Evaluates a program over input values; `complete` tells whether the pass reached its end.
    static double evaluate(const std::vector<MathItem>& items, const std::vector<double>& inputs, bool& complete);

    double value() const { return value_; }

private:
    std::int16_t itemCount_ = 0;
    std::vector<MathItem> items_;
    double value_ = 0.0;
    std::int16_t inputsSeen_ = 0;
    std::int16_t inputReferences_ = 0;
    bool ready_ = false;
    bool programOk_ = false;
};

class BitOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;

private:
    bool ready_ = false;
    std::uint32_t mask_ = 0xFFFFFFFF;
    double value_ = 0.0;
};

class BitStringOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;

    const char* text() const { return text_.c_str(); }

private:
    std::int16_t entryCount_ = 0;
    std::vector<std::uint32_t> masks_;
    std::vector<std::string> texts_;
    std::string text_;
    bool ready_ = false;
};

} // namespace displaysim
