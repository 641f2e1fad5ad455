// zdm::MathChannel, a log channel whose samples are computed from a math script over other channels
// of its data source (and, through layers, of other logs): compiled lazily when its status is asked
// for, computed on demand by its evaluator, following the changes of what it reads. Also the host
// interface through which it gets its math context.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "trelliq/logdata/log_channel.h"
#include "trelliq/math/math_program.h"
#include "trelliq/mathbase/math_builder.h"

namespace zdm {

class MathChannelEvaluator;

/// Offered by a data source's host that serves math channels.
class MathContextHost
{
public:
    virtual ~MathContextHost();
    /// A new context with the host's functions and constants, or null while its math is not ready.
    virtual MathInfoPtr mathContext() = 0;
    /// Asks for the pending math channels to be evaluated again.
    virtual void requestMathEvaluation() = 0;
};

class MathChannel : public LogChannel
{
public:
    /// Copies the info; marks the copy as a math channel of doubles with an undetermined time base,
    /// and builds the script of an adjustment channel.
    MathChannel(LogChannelInfoConstPtr info, LogDataSource* source);
    ~MathChannel() override;

    // --- log channel operations
    std::uint64_t readBlock(SampleBlock& block, std::uint64_t& nextIndex) override;
    bool indexAtTime(std::int64_t time, std::uint64_t& index) override;
    std::int64_t timeAtIndex(std::uint64_t index) override;
    /// The compile status (compiling when out of date).
    ChannelCheckResult validate() override;
    bool needsValidation() override { return isOutOfDate(); }
    void announceChange() override { requestEvaluation(); }
    bool hasData() override;
    bool onChannelChanged(LogChannel* channel) override;
    bool refersToChannel(const vork::String& name) override;
    bool onLapsChanged() override;
    /// Drops the program and layers: they hold the source, which holds this channel.
    void onSourceClosed() override;
    /// The duration of the samples.
    std::int64_t endTime() override;
    void attachContext() override { refreshMathContext(); }
    bool auxiliaryRange(std::int64_t& first, std::int64_t& second) override;
    void releaseCache() override;
    bool isComputed() override { return true; }
    std::uint32_t programRevision() override { return std::uint32_t(definitionVersion()); }

    // --- compiling and state

    /// Compiles when the definition changed since the last compile, then returns the status.
    MathParseResult status();
    bool isOutOfDate();
    void requestEvaluation();
    void refreshMathContext();
    void setMathContext(const MathInfoPtr& context);
    void setLayers(const std::vector<MathLayerDefinition>& layers, bool mapByDistance);
    /// Takes over an edited description; true when the info changed.
    bool applyDefinition(const LogChannelInfo& edited);
    void setScriptText(const vork::String& text);
    vork::String scriptText();
    /// The caller holds the channel lock.
    void invalidate();
    void invalidateAndNotify();
    void setRuntimeError(const vork::String& text, const vork::String& detail);
    /// Called by the evaluator's install: records the compile of version V when it is still current.
    bool commitProgram(MathProgram& program, std::int32_t version, const MathParseResult& status);
    void describeProblem(vork::String& text, vork::String& detail, MathParseResult& status);
    /// Empties the channel: empty program, no caches, no layers.
    void release();
    std::int32_t definitionVersion();
    /// Appends the channels the program reads, and theirs, depth first.
    void collectDependencies(std::vector<vork::RCPtr<LogChannel>>& list);
    MathChannelEvaluator& evaluator() { return *evaluator_; }

    /// The script of an adjustment description: the base channel with its offset, declick and filter.
    static vork::String adjustmentScript(const LogChannelInfo& info);

private:
    MathContextHost* contextHost() const;

    std::unique_ptr<MathChannelEvaluator> evaluator_;
    MathParseResult status_;
    MathParseResult previousStatus_;
    vork::String runtimeError_;
    vork::String runtimeErrorDetail_;
    std::int32_t definitionVersion_ = 1;
    std::int32_t compiledVersion_ = 0;
    std::vector<vork::RCPtr<LogChannel>> dependencies_;
    std::vector<MathLayerDefinition> layers_;
    bool mapByDistance_ = false;
    std::map<std::uint32_t, std::int32_t> compileGuard_;
    MathInfoPtr context_;
    bool contextRefreshPending_ = true;
};

/// A channel below a math channel's description: the samples of that math channel under its own
/// name and display settings, found by identifier at every query.
class DerivedMathChannel : public LogChannel
{
public:
    DerivedMathChannel(LogDataSource* source, LogChannelInfoConstPtr info);
    ~DerivedMathChannel() override;

    std::uint64_t readBlock(SampleBlock& block, std::uint64_t& nextIndex) override;
    bool indexAtTime(std::int64_t time, std::uint64_t& index) override;
    std::int64_t timeAtIndex(std::uint64_t index) override;
    bool hasData() override;
    std::int64_t endTime() override;
    /// Takes over the time base, count and display range of the math ancestor when it changed.
    bool onChannelChanged(LogChannel* channel) override;
    bool auxiliaryRange(std::int64_t& first, std::int64_t& second) override;
    bool isComputed() override { return true; }

    const vork::Uuid& targetId() const { return target_; }

private:
    vork::RCPtr<LogChannel> target();

    vork::Uuid target_;
};

/// Installs itself as the data sources' maker of math and derived channels while it lives.
class MathChannelFactory
{
public:
    MathChannelFactory();
    ~MathChannelFactory();
    MathChannelFactory(const MathChannelFactory&) = delete;
    MathChannelFactory& operator=(const MathChannelFactory&) = delete;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zdm
