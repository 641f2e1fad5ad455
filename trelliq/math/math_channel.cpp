// Math channels: construction and the adjustment script, the lazy compile with its per-thread guard
// against cycles, committing a compile, reacting to changes, and derived channels that show a math
// channel's samples under another description.
#include "trelliq/math/math_channel.h"

#include <cstdio>

#include "trelliq/logdata/log_data_source.h"
#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/math_channel_evaluator.h"
#include "vork/base/format.h"
#include "vork/thread/mutex.h"

namespace zdm {

namespace {

/// The description a math channel publishes first: a deep copy marked as a math channel of doubles
/// whose time base is not yet known, with the adjustment script when it is one.
LogChannelInfoConstPtr initialInfo(const LogChannelInfoConstPtr& given)
{
    // The clone is edited in place before it is published, so the description passed in stays as
    // it was; a null one starts from a newly created description.
    LogChannelInfoPtr info = given ? given->cloneDeep() : LogChannelInfo::create();
    info->setFlag(LogChannelInfo::FlagMath, true);
    info->format.typeCode = 72;
    info->format.size = 8;
    // A period of -2 is neither positive nor -1, so while timeBase() reports it the time lookups
    // below answer 0 or false. commitProgram puts the real time base in.
    info->ownTimeBase = SampleRate { -2, -2 };
    // For an adjustment the script is always generated from the settings and replaces whatever
    // script the given description carried.
    if (info->hasFlag(LogChannelInfo::FlagAdjustment))
        info->script = MathChannel::adjustmentScript(*info);
    return info;
}

/// A number of the adjustment settings: reals in fixed notation with 10 decimals and no trailing
/// zeros or point, integers in decimal.
std::string numberText(const vork::Number& n)
{
    char text[64];
    if (n.isFloating()) {
        std::snprintf(text, sizeof text, "%.10f", n.toDouble());
        std::string s = text;
        // Zeros go first, then a bare point: 2.5 prints as 2.5000000000 and ends as 2.5, while 3
        // prints as 3.0000000000, shrinks to 3. and ends as 3. The test for a point keeps the
        // zeros of a text without one.
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0')
                s.pop_back();
            if (!s.empty() && s.back() == '.')
                s.pop_back();
        }
        return s;
    }
    if (n.isSigned())
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n.toInt64()));
    else
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(n.payload()));
    return text;
}

// Keeps six significant digits, so 0.5 gives 0.5 and 1234567 gives 1.23457e+06. Two frequencies
// can therefore share one text, and applyDefinition compares the numbers as well as the script.
std::string generalText(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", x);
    return text;
}

// Sources are compared by identity: two separate source objects count as different even if their
// contents agree.
bool sameDefinition(const MathLayerDefinition& a, const MathLayerDefinition& b)
{
    return a.startTime == b.startTime && a.timeOffset == b.timeOffset && a.distanceOffset == b.distanceOffset
        && a.source.get() == b.source.get();
}

} // namespace

MathContextHost::~MathContextHost() = default;

// Builds the expression from the inside out: the base channel, then the offset, then declick, then
// the filter around it all. Base Speed with offset 2.5, no declick and a low-pass at 10 Hz with 5
// taps gives filter_lp('Speed' + 2.5,10,5). Without a base channel name the script is empty.
vork::String MathChannel::adjustmentScript(const LogChannelInfo& info)
{
    if (info.baseChannelName.empty())
        return vork::String();
    std::string text = "'" + info.baseChannelName.utf8_string() + "'";
    // Type 0 means that no offset is set. An offset of another type is written even when its value
    // is zero, and a negative one comes out as + -2.5.
    if (info.offset.type() != 0)
        text += " + " + numberText(info.offset);
    if (info.declickKind == LogChannelInfo::DeclickOn)
        text = "declick(" + text + "," + numberText(info.declickThreshold) + ","
            + std::to_string(info.declickMaxWidth) + ")";
    if (info.filterKind != LogChannelInfo::FilterNone) {
        // Zero taps leaves the argument out altogether, so the text carries no count; otherwise it
        // is the last argument of each filter.
        const std::string taps = info.filterTaps != 0 ? "," + std::to_string(info.filterTaps) : std::string();
        const std::string hz1 = generalText(info.filterHz1);
        const std::string hz2 = generalText(info.filterHz2);
        switch (info.filterKind) {
        case LogChannelInfo::FilterAverage:
            text = "filter_avg(" + text + taps + ")";
            break;
        case LogChannelInfo::FilterLowpass:
            text = "filter_lp(" + text + "," + hz1 + taps + ")";
            break;
        case LogChannelInfo::FilterHighpass:
            text = "filter_hp(" + text + "," + hz1 + taps + ")";
            break;
        case LogChannelInfo::FilterBandpass:
            text = "filter_bp(" + text + "," + hz1 + "," + hz2 + taps + ")";
            break;
        case LogChannelInfo::FilterBandstop:
            text = "filter_bs(" + text + "," + hz1 + "," + hz2 + taps + ")";
            break;
        case LogChannelInfo::FilterGuassian:
            text = "filter_gaussian(" + text + taps + ")";
            break;
        // A filter kind not listed above leaves the expression unfiltered.
        default:
            break;
        }
    }
    return vork::String::fromUtf8(text.data(), text.size());
}

MathChannel::MathChannel(LogChannelInfoConstPtr info, LogDataSource* source)
    : LogChannel(initialInfo(info), source)
    , evaluator_(std::make_unique<MathChannelEvaluator>(*this))
{
}

MathChannel::~MathChannel()
{
    // The evaluator was given a reference to this channel, so it is destroyed here, while the
    // channel's other members still exist.
    evaluator_.reset();
}

MathContextHost* MathChannel::contextHost() const
{
    // Null when there is no source, or when the source's host does not implement the interface;
    // callers have to test for it.
    return source() ? dynamic_cast<MathContextHost*>(source()->host()) : nullptr;
}

// --- samples and times

std::uint64_t MathChannel::readBlock(SampleBlock& block, std::uint64_t& nextIndex)
{
    return evaluator_->readSamples(block, nextIndex);
}

bool MathChannel::indexAtTime(std::int64_t time, std::uint64_t& index)
{
    const LogChannelInfoConstPtr now = info();
    // The period selects the way times are found: from 1 up the samples are evenly spaced and the
    // answer is plain arithmetic, -1 leaves it to the evaluator, and other values have no times.
    const std::int64_t period = now->timeBase().period;
    if (period >= 1) {
        // The index is written even when the result is false. With period 10 and 2 samples, time
        // 15 gives index 1 and true, while time 25 gives index 2 and false.
        index = std::uint64_t(time / period);
        return time >= 0 && std::int64_t(index) < now->sampleCount;
    }
    if (period == -1)
        return evaluator_->indexAtTime(time, index);
    index = 0;
    return false;
}

std::int64_t MathChannel::timeAtIndex(std::uint64_t index)
{
    // The index is not checked against the sample count; with an even period any index is simply
    // multiplied out.
    const std::int64_t period = info()->timeBase().period;
    if (period >= 1)
        return std::int64_t(index) * period;
    return period == -1 ? evaluator_->timeAtIndex(index) : 0;
}

std::int64_t MathChannel::endTime()
{
    const LogChannelInfoConstPtr now = info();
    const std::int64_t period = now->timeBase().period;
    // One period past the last sample: 100 samples at period 10 end at 1000, though the last one
    // lies at 990.
    if (period >= 1)
        return period * now->sampleCount;
    return period == -1 ? evaluator_->duration() : 0;
}

bool MathChannel::hasData()
{
    // Does not start a compile. An out-of-date channel reports no data even if its description
    // still shows the sample count of the previous compile.
    return !isOutOfDate() && info()->sampleCount != 0;
}

bool MathChannel::auxiliaryRange(std::int64_t&, std::int64_t&)
{
    return false;
}

void MathChannel::releaseCache()
{
    evaluator_->dropCaches();
}

// --- compiling

ChannelCheckResult MathChannel::validate()
{
    // Goes through status(), so checking a channel compiles it if its definition has changed.
    const MathParseResult s = status();
    return ChannelCheckResult { s.ok, s.position, s.length, s.message.ToStdWstring() };
}

bool MathChannel::isOutOfDate()
{
    LogChannelLock hold(*this);
    return compiledVersion_ != definitionVersion_;
}

// Gives the version last compiled, successfully or not, so the number moves when a compile is
// recorded and not when invalidate() asks for one.
std::int32_t MathChannel::definitionVersion()
{
    LogChannelLock hold(*this);
    return compiledVersion_;
}

// Returns the stored status while the compiled and defined versions agree. Otherwise it copies the
// definition under the lock, compiles with the lock released, and commits only if the definition
// is still the same; if not, it starts again. Failures thrown on the way become a status too.
MathParseResult MathChannel::status()
{
    const std::uint32_t thread = vork::currentThreadId();
    for (;;) {
        std::int32_t version = 0;
        bool recorded = false;
        std::int32_t length = 1;
        std::unique_ptr<MathProgram> program;
        try {
            std::vector<MathLayerDefinition> layers;
            bool byDistance = false;
            vork::String script;
            MathInfoPtr context;
            {
                LogChannelLock hold(*this);
                if (compiledVersion_ == definitionVersion_)
                    return status_;
                version = definitionVersion_;
                // Catches channels that read each other. If compiling version 3 leads the same
                // thread back here for version 3, the entry is found and the inner call fails.
                // Entries are never erased: a finished version returns above before reaching this
                // test, and a newer version does not match the old entry.
                const auto guard = compileGuard_.find(thread);
                if (guard != compileGuard_.end() && guard->second == version)
                    throw MathVMException(
                        vork::FormatArgs(vork::translate("Recursive channel reference [%0]"))
                            .arg(name())
                            .str());
                compileGuard_[thread] = version;
                // Set only after the guard has let the call through. The inner call of a cycle
                // thus leaves it false, and its failure does not mark the version as compiled
                // while the outer call is still working on it.
                recorded = true;
                // Layers, script and context are copied under one lock, so the unlocked compile
                // works on values that belong to the same version.
                layers = layers_;
                byDistance = mapByDistance_;
                cancelLimits();
                const LogChannelInfoConstPtr now = info();
                script = now->script;
                if (!now->hasFlag(LogChannelInfo::FlagMathsAllowed))
                    throw vork::Exception(vork::translate("Maths is not allowed on this file"));
                // Failing here still marks the version as compiled, so status() repeats the
                // message without trying again. refreshMathContext invalidates a channel that had
                // no context, which opens the way for the next attempt.
                context = context_;
                if (!context)
                    throw MathVMException(vork::translate("Waiting for math context..."));
            }
            program = std::make_unique<MathProgram>(context);
            MathParseResult compiled = parseMathText(script, *program, nullptr, context);
            length = compiled.length;
            if (compiled.ok) {
                // A formula that does not use layers is evaluated on the channel's own source as
                // the only layer, whatever layers were set, and without mapping by distance.
                if (!program->usesLayers() && source()) {
                    layers.clear();
                    layers.emplace_back(source());
                    byDistance = false;
                }
                if (!program->prepare(layers, this, byDistance))
                    compiled.ok = false;
            }
            // Asked before install, because the program is moved away there.
            const bool inputsReady = program->channelsUpToDate();
            const bool committed = evaluator_->install(std::move(program), version, compiled);
            if (!inputsReady)
                requestEvaluation();
            // Going round again either returns the status that another thread has recorded
            // meanwhile or compiles the newer version.
            if (!committed)
                continue;
            if (compiled.ok) {
                requestLimits();
                reset();
            } else {
                // A failure resets the channel only when it differs from the one before.
                // commitProgram has just moved the former status into previousStatus_, so a
                // formula that keeps failing in the same way causes no further resets.
                MathParseResult before;
                {
                    LogChannelLock hold(*this);
                    before = previousStatus_;
                }
                if (before.ok != compiled.ok || before.position != compiled.position
                    || before.length != compiled.length || before.message != compiled.message)
                    reset();
            }
            return compiled;
        } catch (const vork::Exception& e) {
            // The program is null here if the exception came before it was created, for example
            // when the context is missing.
            evaluator_->setReferencedNames(program.get());
            evaluator_->reset();
            LogChannelLock hold(*this);
            // If the definition moved on during the compile, say from 4 to 5, the version is left
            // unrecorded and the next status() compiles 5. Recording is also what stops a failing
            // formula from being compiled at every call.
            if (recorded && definitionVersion_ == version)
                compiledVersion_ = version;
            status_ = MathParseResult { false, -1, length, e.message() };
            return status_;
        }
    }
}

bool MathChannel::commitProgram(MathProgram& program, std::int32_t version, const MathParseResult& status)
{
    LogChannelLock hold(*this);
    // Refuses a result compiled for an older definition, and also a second result for a version
    // that another thread has already committed. Nothing is changed in either case.
    if (version != definitionVersion_ || compiledVersion_ == definitionVersion_)
        return false;
    compiledVersion_ = version;
    runtimeError_.clear();
    runtimeErrorDetail_.clear();
    if (status.ok) {
        // Changes go into a copy that setInfo then publishes, so code holding the earlier
        // description does not see it change halfway.
        LogChannelInfoPtr copy = info()->cloneDeep();
        if (SampleCursor* timeBase = program.timeBase(); timeBase && timeBase->channel()) {
            const LogChannelInfoConstPtr base = timeBase->channel()->info();
            copy->ownTimeBase = base->timeBase();
            copy->setSampleCount(base->sampleCount);
        } else {
            // With no channel to give a time base the result is a single value: one sample, and a
            // period of -3, for which the time lookups answer 0 or false.
            copy->ownTimeBase = SampleRate { -3, -2 };
            copy->setSampleCount(1);
        }
        copy->setFlag(LogChannelInfo::FlagUsesLayers, program.usesLayers());
        setInfo(std::move(copy));
        // The dependencies are replaced only after a successful compile; after a failed one the
        // previous list stays.
        dependencies_.clear();
        program.referencedLogChannels(dependencies_);
    } else if (info()->sampleCount != 0) {
        // A failed compile hides the old samples by setting the count to zero but keeps the time
        // base. With the count already zero no new description is published.
        LogChannelInfoPtr copy = info()->cloneDeep();
        copy->setSampleCount(0);
        setInfo(std::move(copy));
    }
    // The order matters: status() compares the new result with the one saved here to decide on a
    // reset.
    previousStatus_ = status_;
    status_ = status;
    return true;
}

void MathChannel::requestEvaluation()
{
    if (MathContextHost* host = contextHost())
        host->requestMathEvaluation();
}

// Only marks the channel: the higher version makes the next status() compile and makes
// commitProgram refuse a compile already under way. Callers hold the channel lock, which also
// guards the comparison of the two versions.
void MathChannel::invalidate()
{
    cancelLimits();
    evaluator_->setStale();
    ++definitionVersion_;
}

void MathChannel::invalidateAndNotify()
{
    {
        LogChannelLock hold(*this);
        invalidate();
    }
    // Sent after the lock is released, so listeners do not run inside it.
    notifyChanged();
}

// Turns the status into a failure without touching the versions. An up-to-date channel therefore
// keeps reporting it until the definition changes, and the next commit clears both texts.
void MathChannel::setRuntimeError(const vork::String& text, const vork::String& detail)
{
    LogChannelLock hold(*this);
    runtimeError_ = text;
    runtimeErrorDetail_ = detail;
    status_ = MathParseResult { false, 0, 0, vork::String() };
}

void MathChannel::describeProblem(vork::String& text, vork::String& detail, MathParseResult& status)
{
    LogChannelLock hold(*this);
    text = runtimeError_;
    detail = runtimeErrorDetail_;
    status = status_;
}

void MathChannel::setScriptText(const vork::String& text)
{
    LogChannelLock hold(*this);
    const LogChannelInfoConstPtr now = info();
    // Setting the same text again keeps the version and so spares a compile.
    if (now->script.length() == text.length() && now->script == text)
        return;
    LogChannelInfoPtr copy = now->cloneDeep();
    copy->script = text;
    setInfo(std::move(copy));
    invalidate();
}

vork::String MathChannel::scriptText()
{
    LogChannelLock hold(*this);
    return info()->script;
}

void MathChannel::release()
{
    evaluator_->reset();
    LogChannelLock hold(*this);
    // Swapping with an empty vector gives the storage back as well, which clear() need not do.
    std::vector<MathLayerDefinition>().swap(layers_);
}

void MathChannel::onSourceClosed()
{
    release();
}

// Appends the direct dependencies first and then those of each math channel among them. Duplicates
// are kept: if A reads B and C and both read D, the list becomes B, C, D, D. The own list is
// copied first so that the lock is not held during the recursion.
void MathChannel::collectDependencies(std::vector<vork::RCPtr<LogChannel>>& list)
{
    std::vector<vork::RCPtr<LogChannel>> mine;
    {
        LogChannelLock hold(*this);
        mine = dependencies_;
    }
    list.insert(list.end(), mine.begin(), mine.end());
    for (const vork::RCPtr<LogChannel>& c : mine)
        if (auto* math = dynamic_cast<MathChannel*>(c.get()))
            math->collectDependencies(list);
}

// --- reacting to changes

bool MathChannel::refersToChannel(const vork::String& name)
{
    return evaluator_->referencesName(name);
}

bool MathChannel::onChannelChanged(LogChannel* channel)
{
    // A channel's own change is ignored; otherwise it would invalidate itself.
    if (!channel || channel == this)
        return false;
    bool wasOutOfDate = false;
    {
        LogChannelLock hold(*this);
        wasOutOfDate = compiledVersion_ != definitionVersion_;
        // Already out of date, but another thread may be compiling with the old input. If it works
        // on version 6, this makes the version 7 and its commit is refused.
        if (wasOutOfDate)
            invalidate();
    }
    if (evaluator_->referencesName(channel->name())) {
        // only a change of state is passed on: channels that read each other would otherwise notify
        // each other without end
        if (!wasOutOfDate)
            invalidateAndNotify();
        requestEvaluation();
        return true;
    }
    if (!wasOutOfDate) {
        // Reached when the name does not match: the program may still refer to this very channel
        // object.
        if (evaluator_->references(channel)) {
            invalidateAndNotify();
            reset();
            requestEvaluation();
            return true;
        }
        return false;
    }
    // An out-of-date channel asks for evaluation whatever channel changed, since the change may be
    // what its formula was waiting for.
    requestEvaluation();
    return true;
}

bool MathChannel::onLapsChanged()
{
    // A formula without laps is left alone, but the result is still true if the channel was out of
    // date already.
    if (evaluator_->usesLaps()) {
        invalidateAndNotify();
        return true;
    }
    return isOutOfDate();
}

void MathChannel::setMathContext(const MathInfoPtr& context)
{
    bool invalidated = false;
    {
        LogChannelLock hold(*this);
        context_ = context;
        // A new context alone does not cause a recompile; that takes a pending refresh, and the
        // flag is cleared so that it happens once.
        if (contextRefreshPending_) {
            contextRefreshPending_ = false;
            invalidate();
            invalidated = true;
        }
    }
    if (invalidated)
        requestEvaluation();
}

void MathChannel::refreshMathContext()
{
    MathContextHost* host = contextHost();
    MathInfoPtr context = host ? host->mathContext() : MathInfoPtr();
    bool invalidated = false;
    {
        LogChannelLock hold(*this);
        // Noted before the context is replaced. A channel that had none is invalidated even
        // without a pending refresh, because its last compile can only have ended in the waiting
        // message.
        const bool hadNone = !context_;
        context_ = context;
        if (contextRefreshPending_ || hadNone) {
            contextRefreshPending_ = false;
            invalidate();
            invalidated = true;
        }
    }
    if (invalidated)
        requestEvaluation();
}

void MathChannel::setLayers(const std::vector<MathLayerDefinition>& layers, bool mapByDistance)
{
    LogChannelLock hold(*this);
    bool same = mapByDistance == mapByDistance_ && layers.size() == layers_.size();
    // Layers are compared position by position, so the same layers in another order count as a
    // change. The sizes were compared first, which keeps the index in range for both lists.
    for (std::size_t i = 0; same && i < layers.size(); ++i)
        same = sameDefinition(layers[i], layers_[i]);
    if (same)
        return;
    mapByDistance_ = mapByDistance;
    layers_ = layers;
    invalidate();
}

// Collects the edits in one copy and publishes it once. Edits that affect the computed samples
// also invalidate the compile, while units, scaling, display range and format change only the
// description. Returns whether anything changed.
bool MathChannel::applyDefinition(const LogChannelInfo& edited)
{
    bool changed = false;
    bool limits = false;
    {
        LogChannelLock hold(*this);
        const LogChannelInfoConstPtr now = info();
        LogChannelInfoPtr copy = now->cloneDeep();
        // Taken before the edits below, since any invalidate() would make it false.
        const bool upToDate = compiledVersion_ == definitionVersion_;
        if (!(copy->script.length() == edited.script.length() && copy->script == edited.script)) {
            copy->script = edited.script;
            invalidate();
            changed = true;
        } else if (copy->hasFlag(LogChannelInfo::FlagEnabled)
            != edited.hasFlag(LogChannelInfo::FlagEnabled)) {
            copy->setFlag(LogChannelInfo::FlagEnabled, edited.hasFlag(LogChannelInfo::FlagEnabled));
            changed = true;
        }
        if (copy->name != edited.name) {
            copy->name = edited.name;
            invalidate();
            changed = true;
        }
        if (!(copy->units() == edited.units()) || copy->scale1 != edited.scale1
            || copy->scale2 != edited.scale2) {
            copy->setBaseUnits(edited.baseUnits());
            copy->scale1 = edited.scale1;
            copy->scale2 = edited.scale2;
            // An out-of-date channel need not ask here, because a successful compile requests the
            // limits itself.
            limits |= upToDate;
            changed = true;
        }
        const bool autoRange = edited.hasFlag(LogChannelInfo::FlagAutoRange);
        if (copy->hasFlag(LogChannelInfo::FlagAutoRange) != autoRange) {
            copy->setFlag(LogChannelInfo::FlagAutoRange, autoRange);
            limits |= autoRange;
            changed = true;
        }
        if (copy->displayMinimum != edited.displayMinimum || copy->displayMaximum != edited.displayMaximum) {
            copy->displayMinimum = edited.displayMinimum;
            copy->displayMaximum = edited.displayMaximum;
            // With automatic range on, edited bounds are stored but do not call for a limits
            // notification by themselves.
            limits |= !autoRange;
            changed = true;
        }
        if (copy->formatText != edited.formatText) {
            copy->formatText = edited.formatText;
            copy->buildFormatter();
            changed = true;
        }
        if (copy->hasFlag(LogChannelInfo::FlagResample) != edited.hasFlag(LogChannelInfo::FlagResample)) {
            copy->setFlag(LogChannelInfo::FlagResample, edited.hasFlag(LogChannelInfo::FlagResample));
            // The edited count serves until the next successful compile sets its own.
            copy->setSampleCount(edited.sampleCount);
            invalidate();
            changed = true;
        }
        if (copy->resamplePeriod != edited.resamplePeriod) {
            copy->resamplePeriod = edited.resamplePeriod;
            copy->setSampleCount(edited.sampleCount);
            invalidate();
            changed = true;
        }
        if (copy->cacheTime != edited.cacheTime) {
            copy->cacheTime = edited.cacheTime;
            invalidate();
            changed = true;
        }
        if (edited.hasFlag(LogChannelInfo::FlagAdjustment)) {
            // Compared before the fields are copied, as afterwards they would all be equal. The
            // type of the offset counts besides its value because type 0 drops the offset from the
            // script.
            const bool differs = copy->baseChannelName != edited.baseChannelName
                || copy->filterKind != edited.filterKind || copy->declickKind != edited.declickKind
                || copy->offset != edited.offset || copy->offset.type() != edited.offset.type()
                || copy->filterHz1 != edited.filterHz1 || copy->filterHz2 != edited.filterHz2
                || copy->filterTaps != edited.filterTaps || copy->declickThreshold != edited.declickThreshold
                || copy->declickMaxWidth != edited.declickMaxWidth;
            copy->baseChannelName = edited.baseChannelName;
            copy->filterKind = edited.filterKind;
            copy->declickKind = edited.declickKind;
            copy->offset = edited.offset;
            copy->filterHz1 = edited.filterHz1;
            copy->filterHz2 = edited.filterHz2;
            copy->filterTaps = edited.filterTaps;
            copy->declickThreshold = edited.declickThreshold;
            copy->declickMaxWidth = edited.declickMaxWidth;
            // Replaces any script taken from the edited description above. The version may rise
            // more than once in one call, which does no harm: versions are only tested for
            // equality.
            const vork::String script = adjustmentScript(*copy);
            if (differs || script != copy->script) {
                copy->script = script;
                invalidate();
                changed = true;
            }
        }
        if (changed)
            setInfo(std::move(copy));
    }
    if (changed) {
        reset();
        requestLimits();
    }
    if (limits) {
        // Reads the description just published: an automatic range has to be computed again, a
        // fixed one only announced.
        if (info()->hasFlag(LogChannelInfo::FlagAutoRange))
            requestLimits();
        else
            notifyLimitsChanged();
    }
    return changed;
}

// --- derived channels

DerivedMathChannel::DerivedMathChannel(LogDataSource* source, LogChannelInfoConstPtr info)
    : LogChannel(info, source)
{
    // Finds the channel to read from in the description's source information. Without it the
    // target keeps its initial value.
    if (info)
        if (const LogChannelInfoConstPtr ancestor = info->sourceInfo())
            target_ = ancestor->guid;
}

DerivedMathChannel::~DerivedMathChannel() = default;

vork::RCPtr<LogChannel> DerivedMathChannel::target()
{
    // Looked up by identifier at every call instead of being held, so the target may come and go.
    // While it cannot be found, the methods below answer 0 or false.
    return source() ? source()->findChannel(target_) : vork::RCPtr<LogChannel>();
}

std::uint64_t DerivedMathChannel::readBlock(SampleBlock& block, std::uint64_t& nextIndex)
{
    if (vork::RCPtr<LogChannel> t = target())
        return t->readBlock(block, nextIndex);
    return 0;
}

bool DerivedMathChannel::indexAtTime(std::int64_t time, std::uint64_t& index)
{
    vork::RCPtr<LogChannel> t = target();
    return t && t->indexAtTime(time, index);
}

std::int64_t DerivedMathChannel::timeAtIndex(std::uint64_t index)
{
    vork::RCPtr<LogChannel> t = target();
    return t ? t->timeAtIndex(index) : 0;
}

bool DerivedMathChannel::hasData()
{
    vork::RCPtr<LogChannel> t = target();
    return t && t->hasData();
}

std::int64_t DerivedMathChannel::endTime()
{
    vork::RCPtr<LogChannel> t = target();
    return t ? t->endTime() : 0;
}

bool DerivedMathChannel::auxiliaryRange(std::int64_t&, std::int64_t&)
{
    return false;
}

bool DerivedMathChannel::onChannelChanged(LogChannel* channel)
{
    // The test is on the direct parent in the description, whereas samples are read from the
    // target.
    if (!channel || !(channel->channelId() == info()->parentGuid()))
        return false;
    {
        // Read before this channel's lock is taken. Only the time base, sample count and display
        // range are carried over; the name, units and the rest of its own description stay.
        const LogChannelInfoConstPtr from = channel->info();
        LogChannelLock hold(*this);
        LogChannelInfoPtr copy = info()->cloneDeep();
        copy->ownTimeBase = from->timeBase();
        copy->setSampleCount(from->sampleCount);
        copy->displayMinimum = from->displayMinimum;
        copy->displayMaximum = from->displayMaximum;
        copy->setFlag(LogChannelInfo::FlagAutoRange, from->hasFlag(LogChannelInfo::FlagAutoRange));
        setInfo(std::move(copy));
    }
    if (source())
        source()->channelChanged(this);
    return true;
}

// --- factory

class MathChannelFactory::Impl : public ComputedChannelFactory
{
public:
    LogChannelPtr makeMathChannel(LogChannelInfoConstPtr info, LogDataSource* source) override
    {
        return LogChannelPtr(new MathChannel(std::move(info), source));
    }
    LogChannelPtr makeDerivedMathChannel(LogDataSource* source, LogChannelInfoConstPtr info) override
    {
        return LogChannelPtr(new DerivedMathChannel(source, std::move(info)));
    }
    bool applyDefinition(LogChannel* channel, const LogChannelInfo& definition) override
    {
        // A channel of another kind, or a null one, gives false and is left untouched.
        auto* math = dynamic_cast<MathChannel*>(channel);
        return math != nullptr && math->applyDefinition(definition);
    }
};

MathChannelFactory::MathChannelFactory()
    : impl_(std::make_unique<Impl>())
{
    // Registers a plain pointer; impl_ keeps the ownership, so this object has to outlive the use
    // of the registration.
    setComputedChannelFactory(impl_.get());
}

MathChannelFactory::~MathChannelFactory()
{
    // Members are destroyed after this body, so the registration is withdrawn before impl_ goes.
    setComputedChannelFactory(nullptr);
}

} // namespace zdm
