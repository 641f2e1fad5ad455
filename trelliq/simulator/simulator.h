// Simulator: one run of the display simulator seen from the design program. It starts the host
// program with a display plug-in, accepts the host on a fresh control pipe, sends the setup image,
// the background colour and Start, handles the host's messages (frame memory, layout, alerts, CAN
// and serial traffic), sends the simulated inputs every 100 ms and records why the host ended.
// Everything runs on the GUI thread: I/O completions run only inside poll, update and stop.
#pragma once

#include "simrunner/message.h"
#include "trelliq/simulator/simulator_layout.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <cstdint>
#include <memory>
#include <string>

class Setup;
class SimInputs;
class HostIO;

namespace vork {
class CanPort;
enum class ProcessStatus : std::int32_t;
}

class Simulator : public simrunner::Message::Handler, public vork::GuardedObject
{
public:
    /// Builds the simulated input tables from the setup's channels.
    explicit Simulator(std::shared_ptr<Setup> setup);
    /// Stops (errors ignored) and releases the frame memory, the process and the pipe.
    ~Simulator() override;
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    /// 0x00RRGGBB; sent at once when the host is ready.
    void setBackgroundColour(std::uint32_t colour);
    std::uint32_t backgroundColour() const { return backgroundColour_; }
    /// The exported image to send; empty sends none.
    void setSetupImagePath(const vork::String& path) { imagePath_ = path; }

    /// Creates the control pipe and starts the host program on it with the plug-in. Throws
    /// std::runtime_error "Failed to open pipe acceptor: ..." or the process's exception.
    void start(const vork::String& hostProgram, const vork::String& plugin);
    /// Ends the run; nothing once the pipe is gone.
    void stop();
    /// Runs ready completions for at most 10 ms.
    void poll();
    /// Refreshes and sends the simulated inputs now (when the host is ready), then polls.
    void update();

    void pressButton(unsigned index, int state);
    void setBeacon(int state);
    /// A PC CAN port that takes over display CAN port 0 or 1.
    void attachCanPort(int port, const vork::RefCountedGuardedPtr<vork::CanPort>& canPort);

    static void setStartupDelay(std::uint16_t milliseconds);
    static std::uint16_t startupDelay();

    /// The mapped frame block, or null.
    std::uint8_t* frameMemory() const;
    std::size_t frameMemorySize() const;
    const vork::String& errorText() const { return errorText_; }
    bool hostReady() const { return hostReady_; }
    bool started() const { return started_; }
    bool running() const { return running_; }
    /// The name of display button i from the layout, empty when it has none.
    std::string layoutButtonName(std::size_t index) const { return layout_.buttonName(index); }
    const SimulatorLayout& layout() const { return layout_; }
    SimInputs& inputs() { return *inputs_; }
    /// The pipe name text (the UUID text alone) of the last start.
    const std::string& pipeName() const { return pipeName_; }
    /// The host program's command line of the last start.
    const vork::String& commandLine() const { return commandLine_; }
    /// The connection, or null.
    HostIO* connection() const;

    void handleMessage(simrunner::Message::Record& record) override;
    /// The end of the host process (from the process object, on the GUI thread).
    void onHostExit(int code, vork::ProcessStatus state);
    /// Completes an accept with an already connected socket, as the pipe's accept does (tests).
    void completeAccept(int connectedSocket);

    vork::Signal<> memoryReady;
    vork::Signal<> stopped;
    vork::Signal<> layoutReceived;
    vork::Signal<> inputsChanged;

private:
    struct Impl;

    void runCompletions();
    void serviceException(const std::exception& e);
    void onConnected();
    void sendSetupImage();
    void sendSetupChunk();
    void startHost();
    void tick();
    void armTimer();
    void openFrameMemory(const std::string& name);
    void onAlert(std::uint32_t code, std::string_view text);
    std::uint64_t clock();

    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Setup> setup_;
    std::unique_ptr<SimInputs> inputs_;
    SimulatorLayout layout_;
    bool hostReady_ = false;
    bool started_ = false;
    bool running_ = false;
    vork::String imagePath_;
    std::uint32_t backgroundColour_ = 0;
    vork::String errorText_;
    std::string pipeName_;
    vork::String commandLine_;
    std::uint64_t lastFullRefresh_ = 0;
};
