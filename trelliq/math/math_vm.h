// zdm::MathVM runs a prepared math program over a block of up to 64 consecutive samples of the
// program's time base: a stack machine whose entries are whole frames, one lane per sample. Handlers
// are noexcept and allocate nothing once the run has sized its storage; a failure is recorded and
// turned into MathVMException when the run ends. The stack, cast, channel, time, lap and variable
// services below are what the built-in functions use.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "trelliq/math/math_program.h"
#include "trelliq/math/math_value.h"

namespace zdm {

struct LogDataLap;
struct FunctionCallState;

class MathVM
{
public:
    static constexpr std::uint32_t kFrameGrowth = 32;
    static constexpr std::uint32_t kMaxFrames = 512;

    /// The layer number (zero-based) of every lane of a "layer" construct's body.
    struct LaneLayers
    {
        std::uint64_t count = 0;
        std::int32_t layers[kMathLanes] = {};
    };

    MathVM();
    ~MathVM();
    MathVM(const MathVM&) = delete;
    MathVM& operator=(const MathVM&) = delete;

    /// Runs the prepared program for `lanes` samples from the time base's current sample and copies
    /// the top frame, resolved to values, into result (an empty frame for an empty program or
    /// stack). Throws MathVMException for a failed instruction, or what a channel read threw.
    void run(MathFrame& result, MathProgram& program, std::uint64_t lanes);
    /// run without the copy: the resolved top frame stays in the machine until its next run or
    /// releaseStack (an empty frame for an empty program or stack).
    const MathFrame& runInPlace(MathProgram& program, std::uint64_t lanes);
    /// Runs instructions first to last for `lanes` lanes at the time base's current sample; the
    /// result stays on the stack. False when a handler stopped (an End is recorded as "Unexpected
    /// program termination").
    bool runRange(const MathJumpRange& range, std::uint64_t lanes) noexcept;
    /// runRange, then the top frame is popped into result.
    bool evaluateArguments(const MathJumpRange& range, MathFrame& result, std::uint64_t lanes) noexcept;
    /// Frees every frame and the read-ahead buffers; the next run allocates again.
    void releaseStack();
    /// From now on, channel lanes read at the time base's period as reals are read ahead up to
    /// index `end` (exclusive) in one pass per channel and kept, so that later runs and repeated
    /// references of a channel copy them. Kept until clearReadAhead.
    void setReadAhead(std::uint64_t end) noexcept;
    /// Forgets what was read ahead (memory kept) and reads lanes as they are needed again.
    void clearReadAhead() noexcept;
    /// Channel lanes that are not read in blocks, and with layers the assigned channel lanes and the
    /// distances, read one value a cursor call, lane by lane (off: each cursor's lanes of a frame in
    /// one call). The answers are the same either way.
    void setOneValueReads(bool on) noexcept { oneValueReads_ = on; }
    /// Calls a function record on one-lane constant arguments (constant folding). False when the
    /// handler stopped without a result; throws MathVMException when it failed.
    bool callOnConstants(MathProgram& program, const MathInstruction& call,
        const std::vector<MathValue>& arguments, MathValue& result);

    /// The handler of an instruction type (the unhandled-instruction handler for unknown numbers).
    static MathHandler handlerFor(std::int32_t type) noexcept;

    // --- stack services

    /// Fills the top frame with the cell in every lane and pushes it.
    bool pushConstant(const MathValue& cell) noexcept;
    /// Pushes the top frame with the run's lane count; the caller fills its lanes.
    bool pushResultFrame() noexcept;
    bool pushCopy(const MathFrame& frame) noexcept;
    MathFrame& top() noexcept { return *frames_[top_ - 1]; }
    /// The frame n entries below the top (0: the top).
    MathFrame& frameBelow(std::uint32_t n) noexcept { return *frames_[top_ - 1 - n]; }
    void pop() noexcept { --top_; }
    std::uint32_t depth() const noexcept { return top_; }

    // --- casts, in place

    bool castInt(MathFrame& frame) noexcept;
    bool castUInt(MathFrame& frame) noexcept;
    bool castBool(MathFrame& frame) noexcept;
    bool castReal(MathFrame& frame) noexcept;
    bool castRaw(MathFrame& frame) noexcept;
    bool resolveValues(MathFrame& frame) noexcept;
    bool resolveRawValues(MathFrame& frame) noexcept;
    bool unifyTypes(MathFrame& a, MathFrame& b) noexcept;

    // --- channels, time and layers

    /// The cursor of a channel lane (bound, or by name on the lane's layer); null (failure recorded)
    /// for other lanes.
    SampleCursor* channelOf(const MathValue& cell, std::uint64_t lane) noexcept;
    SampleCursor* channelOfArgument(const MathInstruction* call, std::uint32_t argument) noexcept;
    bool seekSample(std::uint64_t index) noexcept;
    std::int64_t sampleTime(std::uint64_t lane) noexcept;
    std::int64_t laneTime(std::uint64_t lane) noexcept;
    std::int64_t alignTime(std::int64_t time, std::uint64_t lane) noexcept;
    bool selectLaneLayer(std::uint64_t lane) noexcept;
    std::int32_t lapIndex(std::uint64_t lane) noexcept;
    const LogDataLap* lapAt(std::uint64_t lane) noexcept;
    const LogDataLap* lapAtTime(std::int64_t time, std::uint64_t lane) noexcept;
    std::int64_t timeInLap(std::uint64_t lane) noexcept;
    double lapDistance(std::uint64_t lane) noexcept;
    double layerDistance(std::uint64_t lane) noexcept;
    std::int64_t layerTime(std::uint64_t lane) noexcept;
    bool isLapStart(std::uint64_t lane) noexcept;

    // --- variables

    bool loadVariableLane(const MathValue& cell, std::uint64_t lane, MathValue& out) noexcept;
    /// The variable's frame; null (failure recorded) when it has no value.
    const MathFrame* loadVariable(std::size_t index) noexcept;
    bool storeVariableLane(const MathValue& target, const MathValue& value, std::uint64_t lane) noexcept;
    /// A copy of the variables kept until restoreVariables (evaluation at another sample).
    bool saveVariables() noexcept;
    void restoreVariables() noexcept;

    // --- state

    MathProgram* program() const noexcept { return program_; }
    const MathInstruction* instruction() const noexcept { return ip_; }
    std::uint64_t laneCount() const noexcept { return laneCount_; }
    std::int64_t blockStartTime() const noexcept { return blockStartTime_; }
    std::int64_t blockStartIndex() const noexcept { return blockStartIndex_; }
    SampleCursor* timeBase() const noexcept { return timeBase_; }
    std::int32_t currentLayer() const noexcept { return currentLayer_; }

    // --- failures: each records the first failure of a run and returns false

    bool fail(const char* text) noexcept;
    /// The text's %0 is the number in decimal.
    bool fail(const char* text, std::int64_t number) noexcept;
    bool failInvalidArgument(const MathFunction& function) noexcept;
    /// Keeps the exception being handled, to be thrown again when the run ends.
    bool failWithCurrentException() noexcept;

    // --- instruction handlers
    bool opHalt() noexcept;
    bool opNegate() noexcept;
    bool opLogicalNot() noexcept;
    bool opAdd() noexcept;
    bool opSubtract() noexcept;
    bool opMultiply() noexcept;
    bool opDivide() noexcept;
    bool opShiftLeft() noexcept;
    bool opShiftRight() noexcept;
    bool opModulo() noexcept;
    bool opPower() noexcept;
    bool opBitAnd() noexcept;
    bool opBitOr() noexcept;
    bool opBitXor() noexcept;
    bool opLogicalAnd() noexcept;
    bool opLogicalOr() noexcept;
    bool opEqual() noexcept;
    bool opNotEqual() noexcept;
    bool opGreater() noexcept;
    bool opLess() noexcept;
    bool opGreaterEqual() noexcept;
    bool opLessEqual() noexcept;
    bool opPush() noexcept;
    bool opUnits() noexcept;
    bool opMulConst() noexcept;
    bool opAddConst() noexcept;
    bool opConstSub() noexcept;
    bool opConstDiv() noexcept;
    bool opAssign() noexcept;
    bool opAddAssign() noexcept;
    bool opSubAssign() noexcept;
    bool opMulAssign() noexcept;
    bool opDivAssign() noexcept;
    bool opShlAssign() noexcept;
    bool opShrAssign() noexcept;
    bool opModAssign() noexcept;
    bool opAndAssign() noexcept;
    bool opOrAssign() noexcept;
    bool opXorAssign() noexcept;
    bool opScale() noexcept;
    bool opLayerScale() noexcept;
    bool opLayerBegin() noexcept;
    bool opLayerEnd() noexcept;
    bool opEnd() noexcept;
    bool opUnhandled() noexcept;

    // --- built-in function handlers
    // values and bits
    bool fnAbs() noexcept;
    bool fnSin() noexcept;
    bool fnCos() noexcept;
    bool fnTan() noexcept;
    bool fnAsin() noexcept;
    bool fnAcos() noexcept;
    bool fnAtan() noexcept;
    bool fnAtan2() noexcept;
    bool fnSinh() noexcept;
    bool fnCosh() noexcept;
    bool fnTanh() noexcept;
    bool fnAsinh() noexcept;
    bool fnAcosh() noexcept;
    bool fnAtanh() noexcept;
    bool fnExp() noexcept;
    bool fnLn() noexcept;
    bool fnLog() noexcept;
    bool fnLog2() noexcept;
    bool fnFloor() noexcept;
    bool fnCeil() noexcept;
    bool fnFrac() noexcept;
    bool fnSqr() noexcept;
    bool fnSqrt() noexcept;
    bool fnInt() noexcept;
    bool fnUInt() noexcept;
    bool fnBool() noexcept;
    bool fnReal() noexcept;
    bool fnRaw() noexcept;
    bool fnRound() noexcept;
    bool fnDegToRad() noexcept;
    bool fnRadToDeg() noexcept;
    bool fnMax() noexcept;
    bool fnMin() noexcept;
    bool fnSgn() noexcept;
    bool fnMask() noexcept;
    bool fnMaskShifted() noexcept;
    bool fnCombine() noexcept;
    bool fnCombine8() noexcept;
    bool fnCombine16() noexcept;
    bool fnCombine16Float32() noexcept;
    bool fnReinterpretFloat32() noexcept;
    /// The raw bits of the top frame's lanes read as values of the tag's type.
    bool reinterpretBitsAs(MathTag tag) noexcept;
    bool fnReinterpretFloat64() noexcept;
    bool fnReinterpretInt() noexcept;
    bool fnReinterpretUInt() noexcept;
    bool fnComplement() noexcept;
    bool fnEswap16() noexcept;
    bool fnEswap32() noexcept;
    bool fnEswap64() noexcept;
    bool fnBitrev8() noexcept;
    bool fnBitrev16() noexcept;
    bool fnBitrev32() noexcept;
    bool fnBitrev64() noexcept;
    bool fnInvalid() noexcept;
    bool fnIsValid() noexcept;
    bool fnCanDecodeLE() noexcept;
    bool fnCanDecodeBE() noexcept;
    bool fnAvg() noexcept;
    bool fnAvgNonzero() noexcept;
    bool fnIf() noexcept;
    // sample, time, rate and laps
    bool fnUsecs() noexcept;
    bool fnMsecs() noexcept;
    bool fnSeconds() noexcept;
    bool fnSamplePos() noexcept;
    bool fnSampleCount() noexcept;
    bool fnSampleCountOf() noexcept;
    bool fnRateHz() noexcept;
    bool fnRateHzOf() noexcept;
    bool fnRateSeconds() noexcept;
    bool fnRateSecondsOf() noexcept;
    bool fnMetresAbs() noexcept;
    bool fnLap() noexcept;
    bool fnLapStartSeconds() noexcept;
    bool fnLapEndSeconds() noexcept;
    bool fnLapSeconds() noexcept;
    bool fnLapStartMetres() noexcept;
    bool fnLapEndMetres() noexcept;
    bool fnLapMetres() noexcept;
    bool fnLayerSeconds() noexcept;
    bool fnLayerMetres() noexcept;
    bool fnIsLapStart() noexcept;
    bool fnLapDuration() noexcept;
    bool fnLapDurationOf() noexcept;
    // accumulation and other samples
    bool fnIntegrate() noexcept;
    bool fnIntegrateReset() noexcept;
    bool fnIntegrateLap() noexcept;
    bool integrateAdd() noexcept;
    bool integrateSum() noexcept;
    bool fnDerivative() noexcept;
    bool fnDelta() noexcept;
    bool fnAbsDelta() noexcept;
    bool fnDeclick() noexcept;
    bool fnDeclickIf() noexcept;
    bool fnPrev() noexcept;
    bool fnPrevSelf() noexcept;
    bool fnAtSample() noexcept;
    bool fnAtSeconds() noexcept;
    bool fnAtSecondsLerp() noexcept;
    bool fnFilterLowPass() noexcept;
    bool fnFilterHighPass() noexcept;
    bool fnFilterBandStop() noexcept;
    bool fnFilterBandPass() noexcept;
    bool fnFilterGaussian() noexcept;
    bool fnFilterAverage() noexcept;
    // geodesy, noise, accelerometer
    bool fnHaversineMetres() noexcept;
    bool fnHaversineDelta() noexcept;
    bool fnNoise() noexcept;
    bool fnNoiseGaussian() noexcept;
    bool fnGCorrectX() noexcept;
    bool fnGCorrectY() noexcept;
    bool fnGCorrectZ() noexcept;

    // --- services of the built-in functions

    /// The function record of the current Call instruction.
    const MathFunction& callee() const noexcept;
    /// Argument count of the current Call instruction.
    std::uint32_t callArgumentCount() const noexcept;
    /// Runs the current call's argument code for one lane at a sample of the time base (variables
    /// saved and restored) and copies argument `which` into out (and the one after it into `next`);
    /// the frames it pushed are dropped and the machine stays positioned at that sample. `exists`
    /// is false (and the result true) when the time base has no such sample. False when the
    /// evaluation stopped.
    bool evaluateArgumentsAt(std::uint64_t index, std::uint32_t which, MathFrame& out, bool& exists,
        MathFrame* next = nullptr) noexcept;
    /// Runs the whole program for one lane at a sample and gives its result as a real.
    bool evaluateProgramAt(std::uint64_t index, double& value) noexcept;
    /// Samples of the time base (1 without one).
    std::uint64_t timeBaseSampleCount() const noexcept;
    /// Clears the uniform mark when a lane's tag (or reference) differs from lane 0's.
    static void refreshUniform(MathFrame& frame) noexcept;

private:
    struct Failure
    {
        enum Kind { None, Text, Number, Untranslated, Variable, InvalidArgument, Exception };
        Failure() = default;
        Failure(Kind kind, const char* text, std::int64_t number = 0, const MathFunction* function = nullptr,
            std::exception_ptr exception = nullptr)
            : kind(kind)
            , text(text)
            , number(number)
            , function(function)
            , exception(std::move(exception))
        {
        }
        Kind kind = None;
        const char* text = nullptr;
        std::int64_t number = 0;
        const MathFunction* function = nullptr;
        std::exception_ptr exception;
    };

    void prepareStorage(const MathProgram& program);
    bool growStack() noexcept;
    bool record(Failure failure) noexcept;
    [[noreturn]] void throwFailure();
    template <class Op> bool realBinary(Op op) noexcept;
    template <class Op> bool integerBinary(Op op) noexcept;
    template <class Op> bool comparison(Op op) noexcept;
    template <class Op> bool realConst(Op op) noexcept;
    template <class Op> bool compoundReal(Op op) noexcept;
    template <class Op> bool compoundInt(Op op) noexcept;
    template <class F> bool realUnary(F f) noexcept;
    template <class F> bool rawUnary(F f) noexcept;
    bool extremum(bool greatest) noexcept;
    bool average(bool skipZeros) noexcept;
    bool canDecode(bool bigEndian) noexcept;
    bool inverseHyperbolic(int which) noexcept;
    bool channelQuery(int what) noexcept;
    double distanceAt(std::int64_t time) noexcept;
    /// The distances of layer `layer` at the first n lanes' sample times into out; false (failure
    /// recorded) when the read failed.
    bool laneDistances(int layer, double* out, std::uint64_t n) noexcept;
    /// opAssign's stores when lanes read channels on their own layers.
    bool assignLayerLanes(const MathFrame& target, const MathFrame& source) noexcept;
    /// With layers: each of the first n lanes' distance on the layer it reads at its own time, the
    /// lanes of one layer in one read of its distance channel; layers[i] the lane's layer (the main
    /// one for lanes below it when onMain). A lane without a valid layer gets single(lane), or 0
    /// without it, and layer -1. False (failure recorded) when a read failed.
    bool layerLaneDistances(double* out, std::int32_t* layers, std::uint64_t n, bool onMain,
        double (MathVM::*single)(std::uint64_t) noexcept) noexcept;
    double lapCacheDistance(std::int32_t lap, bool end) noexcept;
    double lapDurationAt(std::uint64_t lane) noexcept;
    bool integrate(int mode) noexcept;
    /// The state of the call being run; null when it could not be made (the failure is recorded).
    FunctionCallState* callState() noexcept;
    bool argumentValueAt(FunctionCallState& state, std::uint64_t index, double& value, bool& exists) noexcept;
    std::int64_t timeOfSample(std::uint64_t index, std::int64_t blockStart, std::uint64_t lane) noexcept;
    bool returnToBlock(std::int64_t blockStart) noexcept;
    bool storeCheckpoint(FunctionCallState& state, std::uint64_t index, double value) noexcept;
    bool checkpointAt(FunctionCallState& state, std::uint64_t index, double& value) noexcept;
    void integrationStart(
        FunctionCallState& state, std::uint64_t index, std::uint64_t& start, double& total) noexcept;
    bool walkIntegration(FunctionCallState& state, int rule, int resetMode, std::uint64_t from,
        std::uint64_t to, std::int64_t& time, double& value, double& total) noexcept;
    bool accumulate(int rule) noexcept;
    bool difference(bool absolute) noexcept;
    bool filter(int kind) noexcept;
    bool gravity(int component) noexcept;
    bool compoundTarget(MathFrame*& target, MathFrame*& operand) noexcept;
    void resolveFrame(MathFrame& frame, bool raw);
    /// resolveFrame's lanes lane by lane, each channel lane in a cursor call of its own.
    void resolveLanesOneByOne(MathFrame& frame, bool raw);
    void readChannelLanes(MathFrame& frame, SampleCursor* cursor, bool raw);
    MathValue channelLaneValue(SampleCursor* cursor, std::int64_t time, bool raw);
    bool loadLane(const MathValue& cell, std::uint64_t lane, MathValue& out);
    /// A lane's value with its variable loaded (a raw read takes a real as an integer); throws Stop
    /// when the variable cannot be loaded.
    MathValue laneValue(MathFrame& frame, std::uint64_t lane, bool raw);
    /// The channel cell a lane holds, itself or through its variable, looked at without recording a
    /// failure; false for any other lane.
    bool laneChannelCell(const MathValue& cell, std::uint64_t lane, MathValue& out) const noexcept;
    /// How many lanes from `first` on hold the same channel cell (with variablesOnly, through
    /// variables only): at least 1.
    std::uint64_t sameChannelLanes(
        const MathFrame& frame, std::uint64_t first, const MathValue& channel, bool variablesOnly) const noexcept;

    /// Values of one cursor read ahead from `start`: `got` were there of `count` asked.
    struct ReadAhead
    {
        SampleCursor* cursor = nullptr;
        std::uint64_t start = 0;
        std::uint64_t count = 0;
        std::uint64_t got = 0;
        /// Values at the time base's times (start * period on), not at the cursor's own indices.
        bool atTimes = false;
        std::vector<double> values;
    };
    /// The read-ahead values of n lanes from blockStartIndex_, read when not held; null when they
    /// lie outside the read-ahead span. atTimes: the cursor's values at the lanes' times, period
    /// apart (the time base's fixed period), else its samples of those indices.
    const ReadAhead* readAhead(
        SampleCursor* cursor, std::uint64_t n, bool atTimes = false, std::int64_t period = 0);
    /// Without layers, the read-ahead values of a cursor at the times of the n lanes from
    /// blockStartIndex_ on (the time base's fixed period apart); null when there are none.
    const double* readAheadAtLaneTimes(SampleCursor* cursor, std::uint64_t n);

    std::vector<std::unique_ptr<MathFrame>> frames_;
    std::vector<ReadAhead> readAhead_;
    std::size_t readAheadUsed_ = 0;
    std::uint64_t readAheadEnd_ = 0;
    std::uint32_t top_ = 0;
    std::vector<LaneLayers> layerStack_;
    std::int64_t blockStartTime_ = 0;
    std::int64_t blockStartIndex_ = 0;
    std::uint64_t laneCount_ = 1;
    MathProgram* program_ = nullptr;
    bool layersEnabled_ = false;
    bool oneValueReads_ = false;
    const MathInstruction* ip_ = nullptr;
    std::vector<MathFrame> variables_;
    std::vector<std::vector<MathFrame>> savedVariables_;
    std::size_t savedDepth_ = 0;
    std::int32_t currentLayer_ = 0;
    SampleCursor* timeBase_ = nullptr;
    MathFrame scratch_;
    Failure failure_;
};

} // namespace zdm
