// zdm::MathRealBlock computes a prepared program that only does real arithmetic over channels of the
// time base's rate (constants, + - * /, the fused constant forms, scales, comparisons, if, max, min
// and the elementary real functions) many samples at a time, on plain arrays of doubles. It gives
// the values the machine gives for such programs; any other program is refused at compile.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zdm {

class MathProgram;
class SampleCursor;

class MathRealBlock
{
public:
    /// Samples computed per pass over the steps.
    static constexpr std::uint64_t kChunk = 512;

    /// Compiles the program's code; false (and nothing kept) when some instruction has no real
    /// form here, or the program uses variables or layers. The cursors stay the program's.
    bool compile(const MathProgram& program);
    bool isCompiled() const { return !steps_.empty(); }
    /// Whether every channel is read by index at the time base's rate now (the machine reads other
    /// channels at the lanes' times): checked before each request.
    bool channelsAtTimeBaseRate() const;
    /// Computes n samples from index start into out. Channel values past a channel's end are NaN.
    /// Throws what a channel read throws.
    void run(std::uint64_t start, std::uint64_t n, double* out);

private:
    enum class Op : std::uint8_t {
        Channel,
        Constant,
        Add,
        Subtract,
        Multiply,
        Divide,
        MulConst,
        AddConst,
        ConstSub,
        ConstDiv,
        Scale,
        Negate,
        Equal,
        NotEqual,
        Greater,
        Less,
        GreaterEqual,
        LessEqual,
        If,
        Max,
        Min,
        Unary,
    };
    struct Step
    {
        Op op;
        std::uint32_t operand = 0; ///< channel slot, constant, argument count or function
        double k = 0.0;
        double k2 = 0.0;
    };
    struct Channel
    {
        SampleCursor* cursor = nullptr;
        std::vector<double> values;
    };

    void readChannel(Channel& channel, std::uint64_t start, std::uint64_t n);

    std::vector<Step> steps_;
    std::vector<Channel> channels_;
    std::vector<double> constants_; ///< kChunk copies of each constant
    SampleCursor* timeBase_ = nullptr;
    std::uint32_t depth_ = 0;
    std::vector<double> stack_; ///< depth_ arrays of kChunk
    std::vector<const double*> operands_; ///< per stack entry: its array, or a channel's
};

} // namespace zdm
