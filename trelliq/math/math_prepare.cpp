// Preparing a math program: layers, channel binding and the time base, unit conversions, then
// folding, the machine's handlers and the ranges of stateful calls.
#include "trelliq/math/math_program.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/log_data_source.h"
#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/internal/math_program_internal.h"
#include "trelliq/math/math_vm.h"
#include "vork/base/format.h"

namespace zdm {

namespace {

// Turns a built instruction list into one the math machine can run, rewriting the instructions in
// place. prepare drives the passes in a fixed order: channel names become cursors and a time base
// is chosen, unit references become scale factors, and after optimization handlers, operand ranges
// and stack depth are derived from the resulting list. The passes share the instruction array and
// the flags gathered in bindChannels, so later passes rely on what earlier ones stored. The
// payload of an instruction therefore changes meaning along the way, from an index into a name
// table to an address.
const MathInstructionInfo kInstructions[] = {
#define ZDM_MATH_ROW(number, name, operands, form, units, handler, meaning)                                            \
    { number, #name, operands, MathOperandForm::form, MathUnitsRule::units, meaning },
    ZDM_MATH_INSTRUCTIONS(ZDM_MATH_ROW)
#undef ZDM_MATH_ROW
};

// Valid for Call instructions alone, whose payload holds a function address as an integer. Other
// types keep an index or a different pointer in the same field.
const MathFunction* functionOf(const MathInstruction& in)
{
    return reinterpret_cast<const MathFunction*>(static_cast<std::uintptr_t>(in.cell.payload));
}

// Zero stands for "no fixed period" and covers a null channel as well as a zero or negative sample
// period, so callers need a single test.
std::int64_t fixedPeriodOf(const LogChannel* channel)
{
    const std::int64_t p = channel ? channel->samplePeriod() : 0;
    return p > 0 ? p : 0;
}

/// Whether a candidate replaces the current time base: more samples; or, with no more samples than
/// the current one, a fixed period against none or a shorter fixed period.
bool betterTimeBase(const LogChannel* candidate, const LogChannel* current)
{
    // The first candidate wins by default. After that, a candidate equal in sample count and
    // period does not replace the current one, so the earlier channel stays.
    if (!current)
        return true;
    if (candidate->sampleCount() > current->sampleCount())
        return true;
    const std::int64_t pe = fixedPeriodOf(candidate);
    const std::int64_t pc = fixedPeriodOf(current);
    return (pe > 0 && pc == 0) || (pe > 0 && pc > 0 && pe < pc);
}

} // namespace

const MathInstructionInfo* mathInstructionInfo(std::int32_t type)
{
    // Types count from 1 and the table from 0, so type 1 reads row 0 and type 51 reads row 50. The
    // lookup goes by position and does not check the number stored in the row, so the rows must
    // stay in numeric order without gaps.
    if (type < 1 || type > 51)
        return nullptr;
    return &kInstructions[type - 1];
}

// Returns false when a referenced channel fails validation; other failures, such as an unknown
// unit or a recursive reference, are thrown. In both cases prepared_ stays false, because it is
// set after the last pass, and bindingStarted_ stays true, so a failed program cannot simply be
// prepared again.
bool MathProgram::prepare(const std::vector<MathLayerDefinition>& layers, LogChannel* mathChannel, bool mapByDistance)
{
    // Binding rewrites the instructions in place: a program is prepared once per build.
    if (bindingStarted_)
        throw vork::InternalException(L"MathProgram::prepare: the program was prepared before; build it again first");
    bindingStarted_ = true;
    prepared_ = false;
    currentLayer_ = -1;
    mathChannel_ = mathChannel;
    mapByDistance_ = mapByDistance;
    layers_.clear();
    for (const MathLayerDefinition& d : layers) {
        MathLayerSlot slot;
        slot.reset();
        slot.definition = d;
        // One place per channel name in each layer; null means the name has not been bound in that
        // layer yet.
        slot.channels.assign(channelNames_.size(), nullptr);
        layers_.push_back(std::move(slot));
    }
    callStates_.clear();
    if (!bindChannels()) {
        jumpRanges_.clear();
        return false;
    }
    // Units come after binding because they read usesLayers_ and the cursors stored in the
    // instructions. Handlers, ranges and depth come after optimize because they depend on the
    // final types and positions: a range computed earlier would point at the wrong instructions
    // once the list changed.
    resolveUnits();
    optimize();
    attachHandlers();
    buildJumpRanges();
    computeStackDepth();
    prepared_ = true;
    return true;
}

// Walks the program once, binding names against layer 0 and collecting what the called functions
// need. The time base is settled after the walk, since the flags are complete only then.
bool MathProgram::bindChannels()
{
    selectLayer(0);
    referencedNames_.clear();
    timeBase_ = nullptr;
    distance_ = nullptr;
    // The bound cursors go before syntheticTime_ is released, because one of them may refer to
    // that channel by raw pointer.
    bound_.clear();
    syntheticTime_.reset();
    callsLaps_ = alignLayers_ = usesLayers_ = callsFilter_ = complex_ = false;
    anyTimeCall_ = false;
    bool anyState = false;
    for (std::size_t i = 0; i < instructions_.size(); ++i) {
        MathInstruction& in = instructions_[i];
        switch (in.type()) {
        case MathInstructionType::LayerBegin:
            // From here on usesLayers_ keeps channel references by name, since each layer has its
            // own channel for the name. References before the first LayerBegin have already been
            // turned into direct cursors.
            alignLayers_ = usesLayers_ = true;
            break;
        case MathInstructionType::Call: {
            const std::int32_t flags = functionOf(in)->flags;
            anyTimeCall_ |= (flags & MathFunction::FlagTime) != 0;
            anyState |= (flags & MathFunction::FlagState) != 0;
            callsLaps_ |= (flags & MathFunction::FlagLaps) != 0;
            alignLayers_ |= (flags & MathFunction::FlagDistance) != 0;
            callsFilter_ |= (flags & MathFunction::FlagFilter) != 0;
            break;
        }
        case MathInstructionType::ChannelByName: {
            const std::size_t name = std::size_t(in.cell.payload);
            SampleCursor* entry = layers_[0].channels.at(name);
            // Recording the name, the recursion check and validation happen on the first reference
            // to a name; later references reuse the entry found in layer 0.
            if (!entry) {
                entry = boundChannel(name);
                referencedNames_.insert(channelNames_[name]);
                LogChannel* channel = entry->channel();
                // A math channel that read itself would need its own result as input, so this is
                // an error rather than a false return.
                if (channel == mathChannel_)
                    throw MathVMException(vork::FormatArgs(vork::translate("Recursive channel reference [%0]"))
                                              .arg(channelNames_[name])
                                              .str());
                if (!channel->validate().ok)
                    return false;
            }
            if (!usesLayers_) {
                in.cell.type = std::uint32_t(MathInstructionType::ChannelBound);
                in.cell.payload = reinterpret_cast<std::uintptr_t>(entry);
            }
            // Constant channels are skipped as time base candidates, so a program that reads
            // nothing but constants leaves this loop without a time base.
            if (!entry->channel()->isConstant() && betterTimeBase(entry->channel(), timeBase_ ? timeBase_->channel() : nullptr))
                timeBase_ = entry;
            break;
        }
        default:
            break;
        }
    }
    if (alignLayers_)
        alignLayers();
    // May replace the time base chosen in the loop. If there is still none, the main layer's
    // distance channel is used, then a source channel, but the latter only when some called
    // function has FlagTime.
    makeSyntheticTimeBase();
    if (!timeBase_) {
        if (distance_)
            timeBase_ = distance_;
        else if (anyTimeCall_)
            pickSourceTimeBase();
    }
    // Length alone counts from 33 instructions on; a program of 32 is complex only through one of
    // the other conditions.
    complex_ = anyState || alignLayers_ || callsLaps_ || usesLayers_ || instructions_.size() > 32;
    if (timeBase_) {
        timeBase_->rewind();
        const std::int64_t period = fixedPeriodOf(timeBase_->channel());
        // A period of 10000 gives a rate of 100.0. The rate also carries two special values: 0.0
        // for a time base without a fixed period and -1.0 for no time base at all.
        timeBaseRate_ = period > 0 ? 1000000.0 / double(period) : 0.0;
    } else {
        timeBaseRate_ = -1.0;
    }
    return true;
}

// Works out where each layer starts, in time and distance, and how far its time lies from layer 0.
// Layers without a source are skipped and keep the values from reset.
void MathProgram::alignLayers()
{
    for (std::size_t n = 0; n < layers_.size(); ++n) {
        MathLayerSlot& slot = layers_[n];
        LogDataSource* source = slot.definition.source.get();
        if (!source)
            continue;
        LogChannelPtr distance = source->distanceChannel();
        // Must be set before the LayerDistance calls below, which are given the whole slot.
        slot.distance = distance ? std::make_unique<SampleCursor>(distance.get()) : nullptr;
        std::int64_t t0 = slot.definition.startTime + slot.definition.timeOffset;
        const double start = LayerDistance::distanceAt(slot, t0) + slot.definition.distanceOffset;
        slot.startDistance = vork::Number::fromDouble(start);
        if (slot.definition.distanceOffset != 0.0) {
            if (!slot.distance)
                throw MathVMException(vork::FormatArgs(vork::translate("Invalid distance channel on layer %0"))
                                          .argNumber(static_cast<unsigned long long>(n + 1))
                                          .str());
            // With a distance offset the start is defined by distance, so the time is looked up
            // again: it becomes the moment the layer reaches the shifted start distance, replacing
            // start time plus time offset.
            t0 = LayerDistance::timeAt(slot, start);
        }
        slot.alignedStart = t0;
        // Layer 0 is handled first, so its own shift is 0 and the others subtract its finished
        // start. With layer 0 starting at 2000 and another layer at 5000, the other gets 3000.
        slot.timeShift = t0 - layers_[0].alignedStart;
    }
    if (LogDataSource* main = layers_[0].definition.source.get())
        if (LogChannelPtr distance = main->distanceChannel())
            distance_ = newEntry(distance.get(), 0);
}

// Creates an evenly spaced time base in two cases: the math channel asks for resampling, or a
// filter function is called while some bound, non-constant channel has no fixed period. Otherwise
// the time base is left untouched.
void MathProgram::makeSyntheticTimeBase()
{
    const LogChannelInfoConstPtr definition = mathChannel_ ? mathChannel_->info() : LogChannelInfoConstPtr();
    const bool resample = definition && definition->hasFlag(LogChannelInfo::FlagResample);
    bool variableInput = false;
    for (const auto& e : bound_) {
        const LogChannel* c = e->cursor.channel();
        if (c && fixedPeriodOf(c) == 0 && !const_cast<LogChannel*>(c)->isConstant())
            variableInput = true;
    }
    if (!resample && !(callsFilter_ && variableInput))
        return;
    std::int64_t period = 0;
    if (resample && definition->resamplePeriod != 0.0) {
        // The configured period is scaled by 1000, so 10.0 becomes 10000. A configured value of 0
        // means the period is derived from the inputs below.
        period = std::int64_t(definition->resamplePeriod * 1000.0);
    } else {
        // Starting value and upper limit for the search, which also holds when no bound channel
        // has samples. Each channel contributes its average spacing, end time divided by sample
        // count.
        std::int64_t shortest = 100000000;
        for (const auto& e : bound_) {
            LogChannel* c = e->cursor.channel();
            if (c && c->sampleCount() != 0)
                shortest = std::min(shortest, c->endTime() / c->sampleCount());
        }
        // Integer division gives 0 when a channel has more samples than time units. The logarithm
        // of 0 is not finite, so this case takes a period of 1000 directly.
        if (shortest == 0) {
            period = 1000;
        } else {
            // Rounds to the nearest power of ten on a logarithmic scale. An end time of 60000000
            // with 4000 samples gives 15000, whose logarithm is about 4.18, so the period is
            // 10000; a spacing of 40000 has about 4.60 and goes up to 100000.
            const double exponent = std::round(std::log10(double(shortest)));
            period = std::int64_t(std::pow(10.0, exponent));
            if (period == 0)
                period = 1000;
        }
    }
    // Covers the longest bound channel. Without bound channels the record's end time is used, and
    // without a source the duration stays 0, which gives a channel of no samples.
    std::int64_t duration = 0;
    if (bound_.empty()) {
        if (mathChannel_ && mathChannel_->source()) {
            LogDataSourceInfo record;
            mathChannel_->source()->getInfo(record);
            duration = record.endTime;
        }
    } else {
        for (const auto& e : bound_)
            if (LogChannel* c = e->cursor.channel())
                duration = std::max(duration, c->endTime());
    }
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = L"{8D858F0F-7FFD-4c9f-B6EB-94B76740F91A}";
    info->ownTimeBase = SampleRate { period, -2 };
    info->sampleCount = duration / period;
    info->setFlag((1u << 1) | (1u << 5) | (1u << 19) | (1u << 20), false);
    // syntheticTime_ owns the channel while the cursor entry gets a raw pointer, so the member
    // must be kept for as long as the time base is in use.
    syntheticTime_ = vork::RCPtr<NullChannel>(new NullChannel(info));
    timeBase_ = newEntry(syntheticTime_.get(), 1);
}

// Last resort for programs that need time but have no usable channel of their own. Looks through
// the main layer's source, leaving out disabled, math and constant channels; if nothing remains,
// timeBase_ stays null.
void MathProgram::pickSourceTimeBase()
{
    LogDataSource* source = layers_.empty() ? nullptr : layers_[0].definition.source.get();
    if (!source)
        return;
    LogChannel* best = nullptr;
    for (const LogChannelPtr& c : source->allChannels()) {
        const LogChannelInfoConstPtr info = c->info();
        if (!info->hasFlag(LogChannelInfo::FlagEnabled) || info->hasFlag(LogChannelInfo::FlagMath) || c->isConstant())
            continue;
        if (betterTimeBase(c.get(), best))
            best = c.get();
    }
    if (best)
        timeBase_ = newEntry(best, 256);
}

// --- units

namespace {

/// Units on the machine's stack as prepare follows them: none, or one description per layer.
struct UnitsEntry
{
    // False means a plain number or function result that takes no part in unit checks. True with
    // an empty layer description means a channel whose unit is unknown, which does count as a
    // mismatch against a known unit.
    bool present = false;
    std::vector<std::optional<MathUnitDescription>> layers;
};

// Two missing descriptions count as equal. Title, factor and offset are not compared, as quantity
// and key identify the unit.
bool sameUnits(const std::optional<MathUnitDescription>& a, const std::optional<MathUnitDescription>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->quantityId == b->quantityId && a->key == b->key);
}

MathUnitDescription describe(const Unit& unit)
{
    return MathUnitDescription { unit.title, unit.key, unit.quantityId, unit.factor, unit.offset };
}

} // namespace

// Prefers the units that came with the program's own info and falls back to the shared catalogue.
// The output is left unchanged when the text is not found.
bool MathProgram::lookupUnitText(const vork::String& text, MathUnitDescription& out) const
{
    Unit found;
    bool ok;
    if (info_ && info_->units) {
        ok = math_program_detail::findUnitByText(*info_->units, text, found);
    } else {
        // The catalogue is shared, so its lock is held for the search; the result is copied out of
        // a local value after the lock is released.
        std::lock_guard<std::mutex> hold(unitsCatalogueLock());
        ok = math_program_detail::findUnitByText(unitsCatalogue(), text, found);
    }
    if (ok)
        out = describe(found);
    return ok;
}

std::optional<MathUnitDescription> MathProgram::channelUnits(SampleCursor* entry) const
{
    if (!entry || !entry->channel())
        return std::nullopt;
    const UnitReference reference = entry->channel()->info()->units();
    Unit found;
    if (findUnitByName(reference.quantityId, reference.key, found)) {
        MathUnitDescription d = describe(found);
        d.quantityId = reference.quantityId;
        return d;
    }
    // A unit that cannot be looked up keeps its name as the title and gets an empty key.
    // conversionBetween recognises the empty key and reports that title instead of converting with
    // a made-up factor.
    if (!reference.key.empty())
        return MathUnitDescription { reference.key, vork::String(), reference.quantityId, 1.0, 0.0 };
    return std::nullopt;
}

// Returns the multiplier and the addend that take a value from unit s to unit t. Throws when the
// source scaling is unknown or the quantities differ.
std::pair<double, double> MathProgram::conversionBetween(const MathUnitDescription& s, const MathUnitDescription& t)
{
    if (s.key.empty())
        throw MathVMException(vork::FormatArgs(vork::translate(
                                                   "Cannot convert from [%0] to [%1].  Source unit scaling is not defined in this project."))
                                  .arg(s.title)
                                  .arg(t.key)
                                  .str());
    if (s.quantityId != t.quantityId)
        throw MathVMException(vork::FormatArgs(vork::translate("Cannot convert between quantities: [%0] and [%1]"))
                                  .arg(s.quantityId)
                                  .arg(t.quantityId)
                                  .str());
    // The source offset is removed, the source factor divided out, then the target factor and
    // offset applied. From factor 1.8, offset 32 to factor 1, offset 0 this gives about 0.556 and
    // -17.78, so 212 becomes 100. A source factor of 0 counts as 1 to avoid dividing by it.
    const double sf = s.factor == 0.0 ? 1.0 : s.factor;
    return { t.factor / sf, t.offset - s.offset / sf * t.factor };
}

// Runs the program on a stack of unit descriptions instead of values. Along the way it replaces
// each Units instruction with a Scale or LayerScale, and it is where errors recorded as Error
// instructions are thrown.
void MathProgram::resolveUnits()
{
    // Without layers a single description per stack entry is enough; with layers the same name can
    // have a different unit in each.
    const std::size_t width = usesLayers_ ? layers_.size() : 1;
    std::vector<UnitsEntry> stack;
    auto none = [&] { return UnitsEntry { false, std::vector<std::optional<MathUnitDescription>>(width) }; };
    auto pop = [&] {
        if (stack.empty())
            throw MathVMException(vork::translate("Optimizer internal error"));
        UnitsEntry e = std::move(stack.back());
        stack.pop_back();
        return e;
    };
    for (MathInstruction& in : instructions_) {
        const MathInstructionType type = in.type();
        switch (type) {
        case MathInstructionType::Error:
            throw MathVMException(errors_.at(std::size_t(in.cell.payload)).message);
        case MathInstructionType::ConstInt:
        case MathInstructionType::ConstRaw:
        case MathInstructionType::ConstReal:
        case MathInstructionType::Variable:
            stack.push_back(none());
            break;
        case MathInstructionType::ChannelBound: {
            UnitsEntry e = none();
            e.present = true;
            // A directly bound cursor is the same for all layers, so its unit is copied to each of
            // them.
            const std::optional<MathUnitDescription> u
                = channelUnits(reinterpret_cast<SampleCursor*>(static_cast<std::uintptr_t>(in.cell.payload)));
            for (auto& l : e.layers)
                l = u;
            stack.push_back(std::move(e));
            break;
        }
        case MathInstructionType::ChannelByName: {
            UnitsEntry e = none();
            e.present = true;
            const int saved = currentLayer_;
            // boundChannel works on the selected layer, so each layer is selected in turn and the
            // previous selection restored afterwards.
            for (std::size_t l = 0; l < width; ++l) {
                selectLayer(int(l));
                e.layers[l] = channelUnits(boundChannel(std::size_t(in.cell.payload)));
            }
            selectLayer(saved);
            stack.push_back(std::move(e));
            break;
        }
        case MathInstructionType::Units: {
            const vork::String& text = unitsNames_.at(std::size_t(in.cell.payload));
            MathUnitDescription target;
            if (!lookupUnitText(text, target))
                throw MathVMException(vork::FormatArgs(vork::translate("Invalid Unit Reference [%0]")).arg(text).str());
            UnitsEntry operand = pop();
            bool any = false;
            for (const auto& l : operand.layers)
                any |= l.has_value();
            // The payload was an index into unitsNames_ and becomes an address or 0. Zero remains
            // when the operand has no unit to convert from: no conversion is recorded and the
            // value just takes on the target unit.
            in.cell.payload = 0;
            if (!usesLayers_) {
                in.cell.type = std::uint32_t(MathInstructionType::Scale);
                if (operand.present && operand.layers[0]) {
                    conversions_.push_back(conversionBetween(*operand.layers[0], target));
                    // The instruction keeps the address of the stored pair, so entries of
                    // conversions_ must not move or be removed while the program is in use. The
                    // same holds for layerConversions_ below.
                    in.cell.payload = reinterpret_cast<std::uintptr_t>(&conversions_.back());
                }
            } else if (operand.present && any) {
                std::vector<std::pair<double, double>> pairs;
                // A layer with no known unit gets the neutral pair 1.0 and 0.0, so it does not
                // stop the other layers. Without layers, an unknown source scaling is thrown as an
                // error instead.
                for (const auto& l : operand.layers)
                    pairs.push_back(l && !l->key.empty() ? conversionBetween(*l, target) : std::pair(1.0, 0.0));
                layerConversions_.push_back(std::move(pairs));
                in.cell.type = std::uint32_t(MathInstructionType::LayerScale);
                in.cell.payload = reinterpret_cast<std::uintptr_t>(&layerConversions_.back());
            } else {
                in.cell.type = std::uint32_t(MathInstructionType::Scale);
            }
            UnitsEntry result = none();
            result.present = true;
            for (auto& l : result.layers)
                l = target;
            stack.push_back(std::move(result));
            break;
        }
        case MathInstructionType::Negate:
        case MathInstructionType::LogicalNot:
        case MathInstructionType::MulConst:
        case MathInstructionType::AddConst:
        case MathInstructionType::ConstSub:
        case MathInstructionType::ConstDiv:
        case MathInstructionType::Scale:
        case MathInstructionType::LayerScale:
        case MathInstructionType::End:
        case MathInstructionType::LayerEnd:
            // These leave the top entry as it is, since its unit is treated as unchanged.
            break;
        case MathInstructionType::LayerBegin:
            pop(); // the layer number
            break;
        case MathInstructionType::Call: {
            // aux holds the argument count. A call takes that many entries and leaves one without
            // units, so a function result needs an explicit unit reference to gain one.
            const std::int64_t n = static_cast<std::int64_t>(in.cell.aux);
            if (n == 0) {
                stack.push_back(none());
            } else {
                for (std::int64_t k = 1; k < n; ++k)
                    pop();
                pop();
                stack.push_back(none());
            }
            break;
        }
        default: {
            const MathInstructionInfo* row = mathInstructionInfo(in.typeNumber());
            if (!row || row->operands != 2)
                throw MathVMException(vork::translate("Unhandled Instruction."));
            UnitsEntry right = pop();
            UnitsEntry left = pop();
            // With the Keep rule a side without units adopts the other side's, so a speed plus a
            // plain 3 stays a speed. If both carry units and they differ in even one layer, the
            // result has none in any layer. No conversion is inserted and no error raised.
            if (row->units == MathUnitsRule::Keep) {
                if (!left.present) {
                    left = std::move(right);
                } else if (right.present) {
                    for (std::size_t l = 0; l < width; ++l)
                        if (!sameUnits(left.layers[l], right.layers[l])) {
                            left = none();
                            break;
                        }
                }
                stack.push_back(std::move(left));
            } else {
                stack.push_back(none());
            }
            break;
        }
        }
    }
    // Later passes and the run start from layer 0, whatever was selected during the walk.
    if (currentLayer_ != 0 && !layers_.empty())
        selectLayer(0);
}

// --- handlers, ranges, depth

void MathProgram::attachHandlers()
{
    for (MathInstruction& in : instructions_) {
        if (in.type() == MathInstructionType::Call) {
            const MathFunction* f = functionOf(in);
            in.handler = f ? f->implementation : nullptr;
        } else {
            in.handler = MathVM::handlerFor(in.typeNumber());
        }
        if (!in.handler)
            throw MathVMException(vork::translate("Unresolved function call"));
    }
}

// Records, for each call with FlagState and at least one argument, the instructions that compute
// its arguments, keyed by the call's position. Both ends of a range are inclusive.
void MathProgram::buildJumpRanges()
{
    jumpRanges_.clear();
    for (std::size_t i = 0; i < instructions_.size(); ++i) {
        const MathInstruction& in = instructions_[i];
        if (in.type() != MathInstructionType::Call)
            continue;
        const std::int64_t n = static_cast<std::int64_t>(in.cell.aux);
        if (!functionOf(in)->hasFlag(MathFunction::FlagState) || n <= 0)
            continue;
        std::size_t first = i;
        // Steps back over one argument per round. For a call at 7 with two arguments at 3 and at 4
        // to 6, operandStart(6) gives 4 and operandStart(3) gives 3, so the range is 3 to 6.
        for (std::int64_t k = 0; k < n; ++k) {
            if (first == 0)
                throw MathVMException(vork::translate("Optimizer internal error"));
            first = operandStart(first - 1);
        }
        jumpRanges_[i] = MathJumpRange { first, i - 1 };
    }
    if (instructions_.size() > 1) {
        // Key 0 holds the main expression, up to just before the first End, or before the last
        // instruction if there is none. With End at 5 the range is 0 to 4. It cannot clash with a
        // call's entry, because a call with arguments has instructions before it.
        std::size_t end = instructions_.size() - 1;
        for (std::size_t i = 0; i < instructions_.size(); ++i)
            if (instructions_[i].type() == MathInstructionType::End) {
                end = i;
                break;
            }
        if (end > 0)
            jumpRanges_[0] = MathJumpRange { 0, end - 1 };
    }
}

// Adds up the net effect of each instruction and keeps the peak. Three pushes followed by two
// binary operators run 1, 2, 3, 2, 1, giving a depth of 3.
void MathProgram::computeStackDepth()
{
    std::int64_t depth = 0;
    std::int64_t deepest = 0;
    layerBegins_ = 0;
    for (const MathInstruction& in : instructions_) {
        switch (in.type()) {
        case MathInstructionType::End:
        case MathInstructionType::Halt:
        case MathInstructionType::LayerEnd:
            break;
        case MathInstructionType::LayerBegin:
            ++layerBegins_;
            // The layer number is taken off the stack and nothing is put back.
            --depth;
            break;
        case MathInstructionType::Call:
            // A call with three arguments lowers the depth by 2, while one without arguments
            // raises it by 1.
            depth += 1 - static_cast<std::int64_t>(in.cell.aux);
            break;
        default: {
            const MathInstructionInfo* row = mathInstructionInfo(in.typeNumber());
            // Rows with a negative operand count leave the depth unchanged.
            if (row && row->operands >= 0)
                depth += 1 - row->operands;
        }
        }
        deepest = std::max(deepest, depth);
    }
    stackDepth_ = std::size_t(deepest);
}

} // namespace zdm
