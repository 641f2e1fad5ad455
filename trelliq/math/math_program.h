// zdm::MathProgram: what a math text compiles to. As the grammar's builder it collects typed
// instructions in postfix order with the names they refer to, recording unresolved names as errors in
// place. prepare then binds it to the layers of a log: channels, the time base, unit conversions,
// folded constants, the machine's handlers and the ranges of stateful calls. The machine runs it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "trelliq/logdata/laps.h"
#include "trelliq/math/math_value.h"
#include "trelliq/mathbase/math_builder.h"
#include "trelliq/mathbase/sample_cache.h"
#include "vork/value/number.h"

namespace zdm {

class LogChannel;
class LogDataSource;
class NullChannel;
class SampleCursor;

/// One layer as the caller gives it: layer 0 is the main log.
struct MathLayerDefinition
{
    std::int64_t startTime = 0; ///< microseconds
    std::int64_t timeOffset = 0;
    double distanceOffset = 0.0;
    vork::RCPtr<LogDataLapInfo> laps;
    std::vector<double> lapStartDistances; ///< one per lap, -1 until read
    std::vector<double> lapEndDistances;
    vork::RCPtr<LogDataSource> source;

    MathLayerDefinition();
    /// The source's laps, with both caches sized to its lap count.
    explicit MathLayerDefinition(LogDataSource* source);
    MathLayerDefinition(const MathLayerDefinition& other);
    MathLayerDefinition& operator=(const MathLayerDefinition& other);
    ~MathLayerDefinition();
};

/// A layer inside a prepared program.
struct MathLayerSlot
{
    MathLayerDefinition definition;
    std::vector<SampleCursor*> channels; ///< per channel name, null until bound on this layer
    std::unique_ptr<SampleCursor> distance; ///< over the layer's distance channel, when it has one
    vork::Number startDistance;
    std::int64_t timeShift = 0; ///< against the main layer
    std::int64_t alignedStart = 0;
    /// Memo of the last distance search (a forward search may start here for larger distances).
    double searchedDistance = 0.0;
    std::uint64_t searchedIndex = 0;

    MathLayerSlot();
    MathLayerSlot(MathLayerSlot&&) noexcept;
    MathLayerSlot& operator=(MathLayerSlot&&) noexcept;
    ~MathLayerSlot();
    /// No channels, no distance channel, distance 0.0, no shift.
    void reset();
};

/// The distance of a layer at a time, and the time at which a distance channel reaches a distance.
struct LayerDistance
{
    /// The distance channel's value at the time, its last sample past the end, 0.0 without data.
    static double distanceAt(MathLayerSlot& layer, std::int64_t time);
    /// distanceAt at each of the n times into out, the times before the last sample in one cursor
    /// read.
    static void distancesAt(MathLayerSlot& layer, const std::int64_t* times, double* out, std::uint64_t n);
    /// The first time, searching forward, at which the channel reaches the distance, interpolated
    /// between the two samples around it; the last sample's time when it never does; 0 without a
    /// channel.
    static std::int64_t timeAt(MathLayerSlot& layer, double distance);
};

/// A build error: where the name stands in the text and the message.
struct MathProgramError
{
    std::uint8_t flag = 0;
    std::int32_t position = 0;
    std::int32_t length = 0;
    vork::String message;
};

/// What stateful functions keep between samples of one call site; made on first use.
struct CallSiteState
{
    CallSiteState();
    virtual ~CallSiteState();
    SampleCache<double> cache;
    StridedSampleCache strided;
};

/// First and last instruction of the code that computes a call's arguments.
struct MathJumpRange
{
    std::size_t first = 0;
    std::size_t last = 0;
};

/// A unit as the units step carries it; an empty key stands for a unit the catalogue does not know.
struct MathUnitDescription
{
    vork::String title;
    vork::String key;
    vork::String quantityId;
    double factor = 1.0;
    double offset = 0.0;
};

class MathProgram : public IMathProgramBuilder
{
public:
    explicit MathProgram(MathInfoPtr info = MathInfoPtr());
    ~MathProgram();
    MathProgram(const MathProgram&) = delete;
    MathProgram& operator=(const MathProgram&) = delete;

    // --- builder

    void setSource(const vork::String& text) override;
    /// Empties the program for a new build; keeps the source text and the variable and channel
    /// names, so that their indices stay.
    void reset() override;
    void addOperator(std::int32_t type) override;
    void addIntConstant(std::int64_t value) override;
    void addUIntConstant(std::uint64_t value) override;
    void addRealConstant(double value) override;
    void addChannelReference(const vork::String& name, std::int32_t column, const MathInfoPtr& info) override;
    void addUnitsReference(const vork::String& units, std::int32_t column, const MathInfoPtr& info) override;
    void addVariable(const vork::String& text, std::int32_t column, const MathInfoPtr& info) override;
    void addFunctionCall(
        const vork::String& name, std::int32_t argumentCount, std::int32_t column, const MathInfoPtr& info) override;
    void addIdentifier(const vork::String& name, std::int32_t column, const MathInfoPtr& info) override;

    /// Operands an instruction type takes off the stack. Throws MathVMException "MathProgram::getArity
    /// unhandled instruction type" for Error, Halt, Call, End and numbers outside 1-51.
    static int getArity(std::int32_t type);
    /// The argument count of a call, else getArity of its type.
    static int instructionArity(const MathInstruction& instruction);
    /// The first instruction of the operand whose last instruction is at `last`; a layer construct
    /// (scope, LayerBegin, body, LayerEnd) counts as one operand. Throws MathVMException when the
    /// instructions before do not hold a whole operand.
    std::size_t operandStart(std::size_t last) const;

    bool usesFunction(const vork::String& name) const;
    /// Replaces names by the channel names the last prepare bound.
    void referencedChannelNames(std::set<vork::String>& names) const;
    /// An independent copy with its own binding, for another thread.
    std::unique_ptr<MathProgram> clone() const;

    // --- prepare

    /// Binds the program to the layers (at least one) for computing the channel (may be null). False
    /// when a referenced channel cannot get ready. Throws MathVMException for build errors, bad
    /// layers, channels or units.
    bool prepare(const std::vector<MathLayerDefinition>& layers, LogChannel* mathChannel, bool mapByDistance);
    /// Folds constants; part of prepare.
    void optimize();

    MathLayerSlot& layer(int index);
    std::size_t layerCount() const { return layers_.size(); }
    int currentLayer() const { return currentLayer_; }
    /// Throws MathVMException "Invalid layer '%0'." (negative) or "Invalid layer: '%0'" (too big).
    void selectLayer(int index);
    /// The cursor of a channel name on the current layer, binding it on first use. Throws
    /// MathVMException when the layer has no source or no such channel.
    SampleCursor* boundChannel(std::size_t nameIndex);
    CallSiteState& callSiteState(const MathInstruction* call);
    /// The recorded range; an empty one is recorded and returned when there is none.
    MathJumpRange jumpRange(const MathInstruction* instruction);
    /// Drops every call-site state and the cursors' cached windows.
    void resetRunState();
    bool seekTimebase(std::uint64_t index);
    double lapStartDistance(int lap);
    double lapEndDistance(int lap);
    vork::RCPtr<LogDataLapInfo> currentLapTable() const;
    void referencedLogChannels(std::vector<vork::RCPtr<LogChannel>>& list) const;
    SampleCursor* findBoundEntry(const LogChannel* channel) const;
    bool channelsUpToDate() const;

    /// value in T = factor * value in S + offset. Throws MathVMException for other quantities or a
    /// source unit without a key.
    static std::pair<double, double> conversionBetween(const MathUnitDescription& source,
        const MathUnitDescription& target);

    // --- contents

    const vork::String& source() const { return source_; }
    const MathInfoPtr& info() const { return info_; }
    const std::vector<MathInstruction>& instructions() const { return instructions_; }
    std::vector<MathInstruction>& instructions() { return instructions_; }
    const std::vector<vork::String>& channelNames() const { return channelNames_; }
    const std::vector<vork::String>& variableNames() const { return variableNames_; }
    const std::vector<vork::String>& unitsNames() const { return unitsNames_; }
    const std::vector<MathProgramError>& errors() const { return errors_; }
    const vork::String& variableName(std::size_t index) const { return variableNames_[index]; }
    const vork::String& unitReferenceText(std::size_t index) const { return unitsNames_[index]; }

    SampleCursor* timeBase() const { return timeBase_; }
    SampleCursor* distanceEntry() const { return distance_; }
    double timeBaseRate() const { return timeBaseRate_; }
    bool callsLaps() const { return callsLaps_; }
    bool alignsLayers() const { return alignLayers_; }
    bool usesLayers() const { return usesLayers_; }
    bool callsFilter() const { return callsFilter_; }
    bool isComplex() const { return complex_; }
    bool mapsByDistance() const { return mapByDistance_; }
    bool isPrepared() const { return prepared_; }
    /// Frames the machine needs for this program at most (computed by prepare).
    std::size_t stackDepth() const { return stackDepth_; }
    std::size_t layerBeginCount() const { return layerBegins_; }
    /// The entry's flags word (1 synthetic time base, 256 picked from the source), 0 when unknown.
    std::uint32_t entryFlags(const SampleCursor* entry) const;
    const SampleCursor* entry(std::size_t i) const;
    std::size_t entryCount() const { return bound_.size(); }

private:
    struct BoundEntry;
    friend class MathOptimizer;

    void append(MathInstructionType type, std::uint64_t operand = 0, std::uint64_t extra = 0);
    void recordError(const vork::String& message, std::int32_t position, std::int32_t length);
    SampleCursor* newEntry(LogChannel* channel, std::uint32_t flags);
    bool bindChannels();
    void alignLayers();
    void makeSyntheticTimeBase();
    void pickSourceTimeBase();
    void resolveUnits();
    void attachHandlers();
    void buildJumpRanges();
    void computeStackDepth();
    std::optional<MathUnitDescription> channelUnits(SampleCursor* entry) const;
    bool lookupUnitText(const vork::String& text, MathUnitDescription& out) const;
    double lapDistance(int lap, bool end);

    MathInfoPtr info_;
    vork::String source_;
    std::vector<MathInstruction> instructions_;
    std::vector<vork::String> unitsNames_;
    std::vector<vork::String> variableNames_;
    std::vector<vork::String> channelNames_;
    std::vector<MathProgramError> errors_;
    std::set<vork::String> calledFunctions_;
    std::vector<MathFunctionPtr> functions_; ///< keeps the called descriptors alive

    std::vector<std::unique_ptr<BoundEntry>> bound_;
    SampleCursor* timeBase_ = nullptr;
    SampleCursor* distance_ = nullptr;
    vork::RCPtr<NullChannel> syntheticTime_;
    double timeBaseRate_ = -1.0;
    std::set<vork::String> referencedNames_;
    std::deque<std::pair<double, double>> conversions_;
    std::deque<std::vector<std::pair<double, double>>> layerConversions_;
    std::map<std::size_t, std::unique_ptr<CallSiteState>> callStates_;
    std::map<std::size_t, MathJumpRange> jumpRanges_;
    std::vector<MathLayerSlot> layers_;
    int currentLayer_ = -1;

    bool callsLaps_ = false;
    bool alignLayers_ = false;
    bool usesLayers_ = false;
    bool callsFilter_ = false;
    bool complex_ = false;
    bool mapByDistance_ = false;
    bool prepared_ = false;
    bool bindingStarted_ = false;
    bool anyTimeCall_ = false;
    std::size_t stackDepth_ = 0;
    std::size_t layerBegins_ = 0;
    LogChannel* mathChannel_ = nullptr;
};

} // namespace zdm
