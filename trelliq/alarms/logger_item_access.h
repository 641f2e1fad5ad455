// LoggerItemAccess: the hidden gauge item "LOGGER" (code 30) on screen page 0 that holds the data
// logger's start and stop conditions: one single trigger channel (reference 1) or a start and a stop
// channel (references 2 and 3), log always (VID_BOOL) and loop logging. The item is found or made
// on first use; writes go into the caller's undo macro.
#pragma once

#include <cstdint>
#include <memory>

#include "trelliq/setup/setup_node.h"

class Setup;

class LoggerItemAccess
{
public:
    static constexpr std::uint16_t gaugeCode = 30;

    /// Takes the setup (may be null) and forgets the cached item.
    void setSetup(std::shared_ptr<Setup> setup);
    const std::shared_ptr<Setup>& setup() const { return setup_; }

    /// The logger item, made in one undo step when page 0 has none; null without a setup, without
    /// page 0 or on a display model without a logger.
    SetupItemPtr loggerItem();

    /// The item that store reference n (1 single, 2 start, 3 stop) points at, or null.
    SetupItemPtr triggerChannel(std::uint16_t n);
    SetupItemPtr singleTriggerChannel() { return triggerChannel(1); }
    SetupItemPtr startTriggerChannel() { return triggerChannel(2); }
    SetupItemPtr stopTriggerChannel() { return triggerChannel(3); }
    /// Sets (or, for null, removes) reference n and switches log always off; 1 drops 2 and 3, the
    /// others drop 1.
    void setTriggerChannel(std::uint16_t n, SetupItem* item);
    void setSingleTriggerChannel(SetupItem* item) { setTriggerChannel(1, item); }
    void setStartTriggerChannel(SetupItem* item) { setTriggerChannel(2, item); }
    void setStopTriggerChannel(SetupItem* item) { setTriggerChannel(3, item); }

    bool logAlways();
    /// Either way every trigger channel is removed.
    void setLogAlways(bool on);
    bool loopLogging();
    void setLoopLogging(bool on);

private:
    std::shared_ptr<Setup> setup_;
    SetupItemPtr item_;
};
