// OrpinHost: the host's top-level object. It owns the I/O context, the tick timer, the pipe and its
// message channel and the host interface; it handles the front end's messages and runs the tick loop
// that feeds the firmware one tick per elapsed millisecond and one main-loop step per pass.
#pragma once

#include "simrunner/host_impl.h"
#include "simrunner/message.h"
#include "simrunner/sim_clock.h"

#include <boost/system/error_code.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace simrunner {

namespace Message {
class Channel;
}

/// The start-up options a host is built from (UTF-8 texts).
struct HostOptions
{
    std::string pluginPath;
    std::string pipeName;
    std::string setupName;
};

class OrpinHost final : public Message::Handler, private HostOwner
{
public:
    /// Builds the members and loads the plug-in (see HostImpl). counter is the millisecond counter of
    /// the tick clock.
    explicit OrpinHost(const HostOptions& options, SimulationClock::Counter counter = monotonicMilliseconds);
    /// Destroys the host interface (closing the plug-in) first, then the channel, pipe and timer.
    ~OrpinHost() override;
    OrpinHost(const OrpinHost&) = delete;
    OrpinHost& operator=(const OrpinHost&) = delete;

    /// Pipe mode: connects, announces the frame memory and the plug-in, and handles messages until
    /// the pipe closes or Close arrives. Standalone mode: loads the setup file and runs the firmware
    /// until the process is told to stop (SIGINT, SIGTERM, SIGHUP); SIGUSR1 saves the latest frame as
    /// a PNG picture. Any exception from the steps or from a completion passes through.
    void run();
    /// Starts the firmware: its start, one pass of one tick, and the tick loop.
    void start();
    /// Arms the tick timer for the next pass, unless the run is stopping.
    void scheduleTick();
    /// Completion of the tick timer's wait: one pass and the next wait.
    void onTick(const boost::system::error_code& error);
    /// One pass: inputs, one tick per elapsed millisecond (at most 20), one step.
    void runPass();
    /// Ends the run as the front end's Close does: no further read, write or tick pass.
    void stop();

    void handleMessage(Message::Record& record) override;
    /// Sends the plug-in information (type 3).
    void sendPluginInfo();
    /// Standalone mode: reads the setup file, writes its length into bytes 10-13 and stores it in the
    /// flash at the setup offset. Throws vork::Exception naming the file and saying what is wrong for a
    /// file that holds no sound setup image (empty, not one, too big for the partition, cut short or
    /// damaged: setup_image::problem); nothing is stored then.
    bool loadSetupFile();
    /// Pipe mode, at Start after the front end sent an image: the image in the flash, as long as its
    /// bytes 10-13 say, must be sound. Throws vork::Exception saying what is wrong otherwise.
    void checkSentImage();
    /// Saves the front frame as a PNG picture in the per-user data folder and returns its path.
    std::string saveFramePicture();

    HostImpl& host() { return host_; }
    Message::Channel& channel();
    bool standalone() const { return standalone_; }
    bool tickArmed() const { return tickWaits_ > 0; }
    bool stopped() const { return stopped_; }
    const SimulationClock& clock() const { return clock_; }

private:
    void sendCanFrame(const CanFrameRecord& frame) override;
    void sendStreamData(std::uint8_t stream, std::uint16_t length, const std::uint8_t* bytes) override;

    struct Io;

    std::string pipeName_;
    std::string setupName_;
    bool standalone_ = false;
    std::unique_ptr<Io> io_;
    HostImpl host_;
    SimulationClock clock_;
    int tickWaits_ = 0;
    bool stopped_ = false;
    bool imageSent_ = false; // a setup image came since the last Start
};

/// The whole file as bytes, its name's bytes given to the system unchanged. A file that cannot be
/// opened or read throws vork::Exception naming the file and the system's reason; a file of 4 GiB or
/// more throws boost's bad numeric conversion.
std::vector<std::uint8_t> readWholeFile(const std::string& path);

} // namespace simrunner
