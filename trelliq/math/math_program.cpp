// The math program as a builder: instructions, name tables, resolution of functions, constants and
// units, recorded errors; its copy for other threads; the layer records and the run-time queries.
#include "trelliq/math/math_program.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/log_data_source.h"
#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/internal/call_state.h"
#include "trelliq/math/internal/math_program_internal.h"
#include "vork/base/format.h"

namespace zdm {

// --- layers

MathLayerDefinition::MathLayerDefinition() = default;

// A null source gives no laps and empty caches, and lapDistance then answers 0.0 for each lap
// number.
MathLayerDefinition::MathLayerDefinition(LogDataSource* source)
    : source(source)
{
    if (source)
        laps = source->lapInfo();
    const std::size_t n = laps ? laps->laps.size() : 0;
    // -1.0 marks a lap whose distance is still to be read. lapDistance takes a value below zero as
    // the signal to read it from the distance channel.
    lapStartDistances.assign(n, -1.0);
    lapEndDistances.assign(n, -1.0);
}

MathLayerDefinition::MathLayerDefinition(const MathLayerDefinition& other) = default;
MathLayerDefinition& MathLayerDefinition::operator=(const MathLayerDefinition& other) = default;
MathLayerDefinition::~MathLayerDefinition() = default;

MathLayerSlot::MathLayerSlot() = default;
MathLayerSlot::MathLayerSlot(MathLayerSlot&&) noexcept = default;
MathLayerSlot& MathLayerSlot::operator=(MathLayerSlot&&) noexcept = default;
// Defined here, where SampleCursor is a complete type, because destroying the unique_ptr member
// needs its full definition and the header has just a forward declaration.
MathLayerSlot::~MathLayerSlot() = default;

// The definition stays, with its source, laps and lap distance caches; what goes is the state
// derived from binding and searching.
void MathLayerSlot::reset()
{
    channels.clear();
    distance.reset();
    startDistance = vork::Number::fromDouble(0.0);
    timeShift = 0;
    alignedStart = 0;
    // The remembered distance and index belong together and to one distance channel. Left over for
    // another channel, they would let timeAt skip samples that already reach the distance.
    searchedDistance = 0.0;
    searchedIndex = 0;
}

// Takes the value through the slot's own cursor, so a call moves that cursor.
double LayerDistance::distanceAt(MathLayerSlot& layer, std::int64_t time)
{
    SampleCursor* cursor = layer.distance.get();
    if (!cursor || cursor->sampleCount() == 0)
        return 0.0;
    // The count is not zero here, so the subtraction cannot wrap around.
    const std::uint64_t last = cursor->sampleCount() - 1;
    // The last sample's own time takes this branch too, so realAt is asked just for times before
    // it.
    if (time >= cursor->timeOfIndex(last)) {
        cursor->seekIndex(last);
        return detail::asDouble(cursor->value());
    }
    return cursor->realAt(time);
}

// Splits the times into stretches before the last sample, read in one call each, and single times
// at or past it. With the last sample at 100, the times 10, 50, 120, 60 give a read of two, the
// last value, then a read of one.
void LayerDistance::distancesAt(MathLayerSlot& layer, const std::int64_t* times, double* out, std::uint64_t n)
{
    SampleCursor* cursor = layer.distance.get();
    if (!cursor || cursor->sampleCount() == 0) {
        std::fill(out, out + n, 0.0);
        return;
    }
    const std::uint64_t last = cursor->sampleCount() - 1;
    const std::int64_t lastTime = cursor->timeOfIndex(last);
    for (std::uint64_t i = 0; i < n;) {
        if (times[i] >= lastTime) {
            cursor->seekIndex(last);
            out[i++] = detail::asDouble(cursor->value());
            continue;
        }
        // times[i] is already known to lie before the last sample, so the stretch holds at least
        // one time and the outer loop moves on.
        std::uint64_t end = i + 1;
        while (end < n && times[end] < lastTime)
            ++end;
        cursor->realsAt(times + i, out + i, end - i);
        i = end;
    }
}

// Walks the samples forward to the first value at or above the distance and draws a line from the
// valid sample before it. With 100 at time 1000 and 110 at time 2000, distance 104 gives 1000 +
// 1000 * 4 / 10 = 1400.
std::int64_t LayerDistance::timeAt(MathLayerSlot& layer, double distance)
{
    SampleCursor* cursor = layer.distance.get();
    if (!cursor || cursor->sampleCount() == 0)
        return 0;
    // Everything before the remembered index stays below the remembered distance, so a search for a
    // larger distance may start there.
    std::uint64_t i = distance >= layer.searchedDistance ? layer.searchedIndex : 0;
    const std::uint64_t count = cursor->sampleCount();
    // The last valid sample below the distance, the left end of the line; it means nothing until
    // haveBefore is set.
    double before = 0.0;
    std::int64_t beforeTime = 0;
    bool haveBefore = false;
    // A resumed search draws its line from the sample before the remembered one, as a whole one would.
    if (i > 0 && i < count && cursor->seekIndex(i - 1)) {
        before = detail::asDouble(cursor->value());
        beforeTime = cursor->time();
        // A no-data sample cannot start a line. If the next valid sample then reaches the
        // distance, its own time is returned without interpolation.
        haveBefore = !std::isnan(before);
    } else {
        // Also taken when the remembered index lies past the end or the seek fails; the search
        // then covers the whole channel.
        i = 0;
    }
    // The samples in runs that grow from a few, as most searches end close to where they start.
    double values[256];
    std::int64_t times[256];
    // Runs go 4, 8, 16 and so on up to 256, the size of both buffers, which a run must not exceed.
    std::uint64_t run = 4;
    while (i < count) {
        const std::uint64_t want = std::min<std::uint64_t>(run, count - i);
        // The read may give fewer samples than wanted, so the loop below trusts got and not want.
        const std::uint64_t got = cursor->readSamples(i, values, times, want);
        for (std::uint64_t k = 0; k < got; ++k) {
            const double d = values[k];
            // a no-data sample (the one at 0 ms before a channel's first stored time) draws no line
            if (std::isnan(d))
                continue;
            const std::int64_t t = times[k];
            if (d >= distance) {
                // The memo changes on a hit alone. Its index is that of the hit itself, since a
                // larger distance may be reached by the same sample.
                layer.searchedDistance = distance;
                layer.searchedIndex = i + k;
                // Without an earlier sample there is no line to draw, and equal values would make
                // the divisor below zero. A first sample of 5 at time 0 answers a search for 3
                // with time 0.
                if (!haveBefore || d == before)
                    return t;
                return beforeTime + std::int64_t(double(t - beforeTime) * (distance - before) / (d - before));
            }
            // No-data samples do not get here, so a line may span a gap between two valid samples.
            before = d;
            beforeTime = t;
            haveBefore = true;
        }
        // A short read ends the search, and the last sample's time is returned as if the distance
        // had not been reached.
        if (got < want)
            break;
        i += got;
        run = std::min<std::uint64_t>(run * 2, 256);
    }
    return cursor->timeOfIndex(count - 1);
}

CallSiteState::CallSiteState()
    : cache(512)
    , strided(512)
{
}

CallSiteState::~CallSiteState() = default;

// --- building

MathProgram::MathProgram(MathInfoPtr info)
    : info_(std::move(info))
{
}

MathProgram::~MathProgram() = default;

void MathProgram::setSource(const vork::String& text)
{
    source_ = text;
}

// Everything that holds an address into the binding goes together with it: instructions, time
// base, distance entry and the layers' channel pointers.
void MathProgram::reset()
{
    instructions_.clear();
    unitsNames_.clear();
    errors_.clear();
    bound_.clear();
    // This and distance_ are plain pointers to entries that bound_ owned, so they must not outlive
    // the clear above.
    timeBase_ = nullptr;
    distance_ = nullptr;
    syntheticTime_.reset();
    conversions_.clear();
    layerConversions_.clear();
    callStates_.clear();
    jumpRanges_.clear();
    calledFunctions_.clear();
    functions_.clear();
    referencedNames_.clear();
    timeBaseRate_ = -1.0;
    callsLaps_ = alignLayers_ = usesLayers_ = callsFilter_ = complex_ = false;
    prepared_ = false;
    bindingStarted_ = false;
    // The slots themselves remain, with their definitions. Their channel pointers lead into
    // bound_, which is already empty, and must be dropped before the next lookup.
    for (MathLayerSlot& slot : layers_)
        slot.reset();
}

// The meaning of the operand depends on the type: a constant's bits, an index into a name or error
// table, or an address.
void MathProgram::append(MathInstructionType type, std::uint64_t operand, std::uint64_t extra)
{
    MathInstruction instruction;
    instruction.cell.type = static_cast<std::uint32_t>(type);
    instruction.cell.payload = operand;
    instruction.cell.aux = extra;
    instructions_.push_back(instruction);
}

void MathProgram::addOperator(std::int32_t type)
{
    append(static_cast<MathInstructionType>(type));
    if (type == std::int32_t(MathInstructionType::LayerBegin))
        usesLayers_ = true;
}

void MathProgram::addIntConstant(std::int64_t value)
{
    // The cast keeps the bit pattern, so -1 is stored as all ones and reads back as -1 when cast
    // to signed.
    append(MathInstructionType::ConstInt, static_cast<std::uint64_t>(value));
}

void MathProgram::addUIntConstant(std::uint64_t value)
{
    append(MathInstructionType::ConstRaw, value);
}

void MathProgram::addRealConstant(double value)
{
    // Stores the bits of the double and not a converted number; 0.5 would otherwise become 0.
    append(MathInstructionType::ConstReal, std::bit_cast<std::uint64_t>(value));
}

namespace {

// Equal names share one index and a new name goes to the end, so indices already stored in
// instructions stay valid. The names A, B, A give 0, 1, 0.
std::size_t indexOfName(std::vector<vork::String>& table, const vork::String& name)
{
    const auto it = std::find(table.begin(), table.end(), name);
    if (it != table.end())
        return std::size_t(it - table.begin());
    table.push_back(name);
    return table.size() - 1;
}

} // namespace

// A channel is not checked while building, as no log is known yet; a name that the layer's source
// lacks makes boundChannel throw.
void MathProgram::addChannelReference(const vork::String& name, std::int32_t, const MathInfoPtr&)
{
    append(MathInstructionType::ChannelByName, indexOfName(channelNames_, name));
}

void MathProgram::addVariable(const vork::String& text, std::int32_t, const MathInfoPtr&)
{
    append(MathInstructionType::Variable, indexOfName(variableNames_, text));
}

void MathProgram::recordError(const vork::String& message, std::int32_t position, std::int32_t length)
{
    // The size is taken before the record is added, so the operand is the index of that record.
    // Swapping the two lines would point one past it.
    append(MathInstructionType::Error, errors_.size());
    errors_.push_back(MathProgramError { 0, position, length, message });
}

void MathProgram::addUnitsReference(const vork::String& units, std::int32_t column, const MathInfoPtr& info)
{
    // Each reference gets its own entry, even for repeated text. The step is added before the
    // check, so unknown units leave a Units instruction followed by an Error.
    append(MathInstructionType::Units, unitsNames_.size());
    unitsNames_.push_back(units);
    // Without a unit catalogue nothing can be checked here, and the text is kept unresolved with
    // no error recorded.
    if (!info || !info->units)
        return;
    Unit found;
    if (!math_program_detail::findUnitByText(*info->units, units, found))
        recordError(vork::FormatArgs(vork::translate("Undefined units: '%0'.")).arg(units).str(), column,
            std::int32_t(units.length()));
}

// An exact argument count wins over a function with a negative count, which accepts a varying
// number. With neither, an Error instruction takes the place of the Call.
void MathProgram::addFunctionCall(
    const vork::String& name, std::int32_t argumentCount, std::int32_t column, const MathInfoPtr& info)
{
    // Recorded before the lookup, so usesFunction also answers true for a name that did not
    // resolve.
    calledFunctions_.insert(name);
    bool seen = false;
    std::int32_t fewest = 0;
    std::int32_t most = 0;
    const MathFunction* exact = nullptr;
    const MathFunction* variable = nullptr;
    if (info && info->functions) {
        for (const MathFunctionPtr& f : info->functions->elements()) {
            // A disabled function is passed over as if absent; if no other has the name, the
            // message says undefined and not a wrong argument count.
            if (!f || !f->enabled || f->name != name)
                continue;
            if (f->argCount == argumentCount) {
                exact = f.get();
                break;
            }
            // Kept as a fallback while the search for an exact count goes on; with several such
            // functions the last one is taken.
            if (f->argCount < 0)
                variable = f.get();
            // With functions of 1 and 3 arguments, a call with 2 reports between 1 and 3. Negative
            // counts enter these bounds too, but then the fallback is set and no message is built.
            fewest = seen ? std::min(fewest, f->argCount) : f->argCount;
            most = seen ? std::max(most, f->argCount) : f->argCount;
            seen = true;
        }
    }
    const MathFunction* taken = exact ? exact : variable;
    if (taken) {
        // The instruction carries just the raw address, so this reference must last as long as the
        // instruction does.
        functions_.push_back(MathFunctionPtr(taken));
        // The extra word holds the count written in the call, not the declared one, which may be
        // negative. instructionArity reads it back from there.
        append(MathInstructionType::Call, reinterpret_cast<std::uintptr_t>(taken),
            static_cast<std::uint64_t>(std::int64_t(argumentCount)));
        return;
    }
    vork::String message;
    if (!seen)
        message = vork::FormatArgs(vork::translate("Undefined function: '%0'.")).arg(name).str();
    else if (fewest == most)
        message = vork::FormatArgs(
            vork::translate("Invalid number of arguments for function: '%0'. %1 expected."))
                      .arg(name)
                      .argInt(fewest)
                      .str();
    else
        message = vork::FormatArgs(
            vork::translate(
                "Invalid number of arguments for function: '%0'. Between %1 and %2 arguments expected."))
                      .arg(name)
                      .argInt(fewest)
                      .argInt(most)
                      .str();
    recordError(message, column, std::int32_t(name.length()));
}

void MathProgram::addIdentifier(const vork::String& name, std::int32_t column, const MathInfoPtr& info)
{
    const MathConstant* found = nullptr;
    // The info's own constants are searched first, so one of them hides a built-in constant of the
    // same name.
    if (info && !info->constants.empty())
        found = findConstant(info->constants.data(), info->constants.data() + info->constants.size(), name);
    if (!found)
        found = findBuiltinConstant(name);
    if (!found) {
        recordError(vork::FormatArgs(vork::translate("Undefined constant: '%0'.")).arg(name).str(), column,
            std::int32_t(name.length()));
        return;
    }
    // The constant's kind serves directly as the instruction type, so the name is gone from the
    // program and needs no lookup at run time.
    append(static_cast<MathInstructionType>(found->kind), found->value, found->extra);
}

int MathProgram::getArity(std::int32_t type)
{
    const MathInstructionInfo* row = mathInstructionInfo(type);
    if (!row || row->operands < 0)
        throw MathVMException(vork::translate("MathProgram::getArity unhandled instruction type"));
    return row->operands;
}

int MathProgram::instructionArity(const MathInstruction& instruction)
{
    // A call's operand count varies by call site, so it comes from the instruction; the type table
    // cannot answer it.
    if (instruction.type() == MathInstructionType::Call)
        return static_cast<int>(static_cast<std::int64_t>(instruction.cell.aux));
    return getArity(instruction.typeNumber());
}

// Walks backwards, each instruction supplying one value and asking for its operands. For a b +
// with last at 2, need goes 0, 1, 0, -1 over +, b and a, and the answer is 0.
std::size_t MathProgram::operandStart(std::size_t last) const
{
    std::int64_t need = 0; // values still to find, minus one
    std::size_t i = last + 1;
    while (i > 0) {
        --i;
        const MathInstruction& in = instructions_[i];
        if (in.type() == MathInstructionType::LayerEnd) {
            // The whole construct gives one value: skip back to its LayerBegin, then over the scope.
            int depth = 1;
            // Looks for the LayerBegin that matches this LayerEnd; depth counts nested constructs,
            // so an inner LayerBegin does not end the scan.
            std::size_t j = i;
            while (depth > 0) {
                if (j == 0)
                    throw MathVMException(vork::translate("Optimizer internal error"));
                --j;
                if (instructions_[j].type() == MathInstructionType::LayerEnd)
                    ++depth;
                else if (instructions_[j].type() == MathInstructionType::LayerBegin)
                    --depth;
            }
            // The scope expression stands before LayerBegin, so a LayerBegin at index 0 has no
            // scope and the program is malformed.
            if (j == 0)
                throw MathVMException(vork::translate("Optimizer internal error"));
            // The scope may itself be a whole expression or a layer construct, hence the
            // recursion. The walk goes on from its first instruction.
            i = operandStart(j - 1);
            need -= 1;
        } else {
            need += instructionArity(in) - 1;
        }
        if (need == -1)
            return i;
    }
    // The start of the program was reached with operands still wanted, for example when + has one
    // value before it.
    throw MathVMException(vork::translate("Optimizer internal error"));
}

bool MathProgram::usesFunction(const vork::String& name) const
{
    return calledFunctions_.count(name) != 0;
}

void MathProgram::referencedChannelNames(std::set<vork::String>& names) const
{
    names = referencedNames_;
}

// --- bound entries

SampleCursor* MathProgram::newEntry(LogChannel* channel, std::uint32_t flags)
{
    // Each entry is allocated on its own, so its cursor keeps its address while the vector grows.
    // Instructions, layer slots and timeBase_ hold such addresses.
    bound_.push_back(std::make_unique<BoundEntry>(channel, flags));
    return &bound_.back()->cursor;
}

// Entries are told apart by address, so a cursor belonging to a clone is unknown here and gives 0.
std::uint32_t MathProgram::entryFlags(const SampleCursor* entry) const
{
    for (const auto& e : bound_)
        if (&e->cursor == entry)
            return e->flags;
    return 0;
}

const SampleCursor* MathProgram::entry(std::size_t i) const
{
    return &bound_.at(i)->cursor;
}

// Plain values are copied, while addresses into this program's entries and conversion tables are
// translated to the copy's own. Call-site states are left out, so stateful functions start afresh
// in the copy.
std::unique_ptr<MathProgram> MathProgram::clone() const
{
    auto copy = std::make_unique<MathProgram>(info_);
    copy->source_ = source_;
    copy->instructions_ = instructions_;
    copy->unitsNames_ = unitsNames_;
    copy->variableNames_ = variableNames_;
    copy->channelNames_ = channelNames_;
    copy->errors_ = errors_;
    copy->calledFunctions_ = calledFunctions_;
    // Call instructions keep their addresses unchanged in the copy; these added references keep
    // the shared descriptors alive for it.
    copy->functions_ = functions_;
    copy->timeBaseRate_ = timeBaseRate_;
    copy->referencedNames_ = referencedNames_;
    copy->callsLaps_ = callsLaps_;
    copy->alignLayers_ = alignLayers_;
    copy->usesLayers_ = usesLayers_;
    copy->callsFilter_ = callsFilter_;
    copy->complex_ = complex_;
    copy->mapByDistance_ = mapByDistance_;
    copy->prepared_ = prepared_;
    copy->bindingStarted_ = bindingStarted_;
    copy->anyTimeCall_ = anyTimeCall_;
    copy->stackDepth_ = stackDepth_;
    copy->layerBegins_ = layerBegins_;
    copy->mathChannel_ = mathChannel_;

    // Entries: the synthetic time channel is made again, every other entry reads the same channel.
    std::map<const SampleCursor*, SampleCursor*> entries;
    // Entries are made in the same order, so entry(i) stands for the same channel in both
    // programs.
    for (const auto& e : bound_) {
        LogChannel* channel = e->cursor.channel();
        if (channel && channel == syntheticTime_.get()) {
            copy->syntheticTime_ = vork::RCPtr<NullChannel>(new NullChannel(channel->info()->cloneBare()));
            channel = copy->syntheticTime_.get();
        }
        entries[&e->cursor] = copy->newEntry(channel, e->flags);
    }
    // Null, or a cursor that is not among the entries, translates to null.
    auto mapped = [&](const SampleCursor* c) -> SampleCursor* {
        const auto it = entries.find(c);
        return it == entries.end() ? nullptr : it->second;
    };
    copy->timeBase_ = mapped(timeBase_);
    copy->distance_ = mapped(distance_);
    if (copy->timeBase_)
        copy->timeBase_->rewind();

    // Old to new addresses of the conversion records. Both tables are deques, where adding at the
    // end does not move existing elements, so the addresses noted here stay valid.
    std::map<const void*, const void*> pairs;
    for (const auto& p : conversions_) {
        copy->conversions_.push_back(p);
        pairs[&p] = &copy->conversions_.back();
    }
    for (const auto& a : layerConversions_) {
        copy->layerConversions_.push_back(a);
        pairs[&a] = &copy->layerConversions_.back();
    }
    // The copied instructions still point into the original at this stage; this pass must follow
    // the filling of both address maps.
    for (MathInstruction& in : copy->instructions_) {
        const void* old = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(in.cell.payload));
        switch (in.type()) {
        case MathInstructionType::ChannelBound:
            in.cell.payload = reinterpret_cast<std::uintptr_t>(mapped(static_cast<const SampleCursor*>(old)));
            break;
        case MathInstructionType::Scale:
        case MathInstructionType::LayerScale:
            // A scale step without a record keeps its null operand. An address that is in neither
            // table makes at throw and does not slip into the copy.
            if (old)
                in.cell.payload = reinterpret_cast<std::uintptr_t>(pairs.at(old));
            break;
        default:
            break;
        }
    }

    for (const MathLayerSlot& slot : layers_) {
        MathLayerSlot s;
        s.reset();
        s.definition = slot.definition;
        // The channels begin unbound, and boundChannel gives the copy its own cursors on first
        // use. Copying the pointers would share cursor positions between threads.
        s.channels.assign(channelNames_.size(), nullptr);
        if (slot.distance && slot.distance->channel())
            s.distance = std::make_unique<SampleCursor>(slot.distance->channel());
        s.startDistance = slot.startDistance;
        s.timeShift = slot.timeShift;
        s.alignedStart = slot.alignedStart;
        copy->layers_.push_back(std::move(s));
    }
    // The copy starts on the main layer whichever one is selected here, or on none when there are
    // no layers.
    copy->currentLayer_ = copy->layers_.empty() ? -1 : 0;
    // Ranges are not copied but worked out again from the copied instructions, which just a
    // prepared program has in their final form.
    if (prepared_)
        copy->buildJumpRanges();
    return copy;
}

// --- run-time queries

MathLayerSlot& MathProgram::layer(int index)
{
    return layers_.at(std::size_t(index));
}

void MathProgram::selectLayer(int index)
{
    // Messages count layers from 1, so index -1 is reported as '0'; with three layers, index 3
    // fails the next test and is reported as '4'.
    if (index < 0)
        throw MathVMException(
            vork::FormatArgs(vork::translate("Invalid layer '%0'.")).argInt(index + 1).str());
    if (std::size_t(index) >= layers_.size())
        throw MathVMException(
            vork::FormatArgs(vork::translate("Invalid layer: '%0'")).argInt(index + 1).str());
    currentLayer_ = index;
}

// Needs a selected layer: with currentLayer_ at -1 the cast gives a huge index and at throws
// std::out_of_range.
SampleCursor* MathProgram::boundChannel(std::size_t nameIndex)
{
    MathLayerSlot& slot = layers_.at(std::size_t(currentLayer_));
    // The list may be shorter than the name table, for instance after a reset has emptied it; the
    // new places are null and so count as unbound.
    if (slot.channels.size() < channelNames_.size())
        slot.channels.resize(channelNames_.size(), nullptr);
    if (SampleCursor* known = slot.channels.at(nameIndex))
        return known;
    if (!slot.definition.source)
        throw MathVMException(
            vork::FormatArgs(vork::translate("Layer '%0' has no source")).argInt(currentLayer_ + 1).str());
    const vork::String& name = channelNames_[nameIndex];
    LogChannelPtr channel = slot.definition.source->findChannel(name);
    if (!channel)
        throw MathVMException(
            vork::FormatArgs(vork::translate("Layer '%0' does not have a channel named '%1'"))
                .argInt(currentLayer_ + 1)
                .arg(name)
                .str());
    SampleCursor* entry = newEntry(channel.get(), 0);
    slot.channels[nameIndex] = entry;
    return entry;
}

// State is keyed by the call's position, so the pointer must lead into instructions_. Moving
// instructions during a run would hand one call the state of another.
CallSiteState& MathProgram::callSiteState(const MathInstruction* call)
{
    std::unique_ptr<CallSiteState>& state = callStates_[std::size_t(call - instructions_.data())];
    if (!state)
        state = std::make_unique<FunctionCallState>();
    return *state;
}

MathJumpRange MathProgram::jumpRange(const MathInstruction* instruction)
{
    return jumpRanges_[std::size_t(instruction - instructions_.data())];
}

// Bindings and layers stay, so the program can run again from the start. References obtained from
// callSiteState before this are no longer valid.
void MathProgram::resetRunState()
{
    callStates_.clear();
    for (const auto& e : bound_)
        e->cursor.clear();
}

bool MathProgram::seekTimebase(std::uint64_t index)
{
    return timeBase_ && timeBase_->seekIndex(index);
}

// Reads each lap boundary from the distance channel on first request and keeps it in the current
// layer's definition.
double MathProgram::lapDistance(int lap, bool end)
{
    // The sign of the lap is tested before the casts below, which would turn -1 into a huge index.
    if (currentLayer_ < 0 || std::size_t(currentLayer_) >= layers_.size() || lap < 0)
        return 0.0;
    MathLayerSlot& slot = layers_[std::size_t(currentLayer_)];
    std::vector<double>& cache = end ? slot.definition.lapEndDistances : slot.definition.lapStartDistances;
    if (std::size_t(lap) >= cache.size())
        return 0.0;
    const LogDataLapInfo* laps = slot.definition.laps.get();
    if (cache[std::size_t(lap)] < 0.0 && laps && std::size_t(lap) < laps->laps.size()) {
        const LogDataLap& l = laps->laps[std::size_t(lap)];
        // A layer without distance data yields 0.0, which is stored like a real reading, so the
        // lookup is not repeated.
        cache[std::size_t(lap)] = LayerDistance::distanceAt(slot, end ? l.end : l.start);
    }
    return cache[std::size_t(lap)];
}

double MathProgram::lapStartDistance(int lap)
{
    return lapDistance(lap, false);
}

double MathProgram::lapEndDistance(int lap)
{
    return lapDistance(lap, true);
}

vork::RCPtr<LogDataLapInfo> MathProgram::currentLapTable() const
{
    if (currentLayer_ < 0 || std::size_t(currentLayer_) >= layers_.size())
        return {};
    return layers_[std::size_t(currentLayer_)].definition.laps;
}

// Adds to the list without emptying it first, and a channel read by several entries appears
// several times.
void MathProgram::referencedLogChannels(std::vector<vork::RCPtr<LogChannel>>& list) const
{
    for (const auto& e : bound_)
        list.push_back(vork::RCPtr<LogChannel>(e->cursor.channel()));
}

SampleCursor* MathProgram::findBoundEntry(const LogChannel* channel) const
{
    // The time base is preferred even when an earlier entry reads the same channel.
    if (timeBase_ && timeBase_->channel() == channel)
        return timeBase_;
    for (const auto& e : bound_)
        if (e->cursor.channel() == channel)
            return &e->cursor;
    return nullptr;
}

// An entry that has no channel counts as out of date, just like one whose channel needs
// validation.
bool MathProgram::channelsUpToDate() const
{
    if (timeBase_ && (!timeBase_->channel() || timeBase_->channel()->needsValidation()))
        return false;
    for (const auto& e : bound_)
        if (!e->cursor.channel() || e->cursor.channel()->needsValidation())
            return false;
    return true;
}

} // namespace zdm
