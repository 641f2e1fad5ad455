// ZdmTelemetry: the client of the data-analysis program's channel data pipe. Once connected it reads
// the pipe on the animation timer's tick (the GUI thread) and emits the accumulated channel values
// after every message that set one.
#pragma once

#include "trelliq/simulator/telemetry_data.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <memory>

namespace vork::gui::wx {
class AnimTimer;
}

class ZdmTelemetry : public vork::GuardedObject, public simrunner::Message::Handler
{
public:
    ZdmTelemetry();
    ~ZdmTelemetry() override;

    /// Connects to the channel data pipe (20 attempts 10 ms apart); on failure shows "Failed to
    /// connect" with the system's reason and answers false.
    bool connect();
    /// Takes an already connected socket instead of the pipe (tests).
    void attach(int connectedSocket);
    void stop();
    bool connected() const;
    /// Runs ready reads for the rest of the current millisecond; an exception is logged as
    /// "ZozTelemetry exception: %0" and stops the connection.
    void poll();

    void handleMessage(simrunner::Message::Record& record) override;

    const Zdm::ChannelValues& accumulated() const { return values_; }
    vork::Signal<Zdm::ChannelValues> values;

private:
    struct Impl;
    void startTicks();
    std::unique_ptr<Impl> impl_;
    Zdm::ChannelValues values_;
};
