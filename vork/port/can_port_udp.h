// vork::CanPortUDP: CAN frames as UDP datagrams of the "vCAN" record format, sent to a remote port
// of a host (26384 in the program) from a local port the system chooses; what comes back to that
// local port is read as frames.
#pragma once

#include "vork/port/can_port.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vork {

class CanPortUDP final : public CanPort
{
public:
    static constexpr std::uint16_t defaultRemotePort = 26384;

    explicit CanPortUDP(std::string host, std::uint16_t remotePort = defaultRemotePort);
    ~CanPortUDP() override;

    /// The IPv4 address in host byte order; 127.0.0.1 for "localhost" when nothing resolves, else 0.
    static std::uint32_t resolveHost(const std::string& host);
    /// Appends the datagram's frames to the queue; false when it is rejected (frames of the records
    /// before a bad record stay queued; a record running past the end drops the whole datagram).
    static bool parseDatagram(const std::uint8_t* bytes, std::size_t length, std::deque<CanPortFrame>& queue);
    /// The datagram of one frame: "vCAN", 0, 1, then a type-2 record.
    static std::vector<std::uint8_t> buildDatagram(const CanPortFrame& frame);

    /// 1 when frames are queued, 0 when nothing (or an empty datagram) came, -1 on a failure.
    int receiveDatagram(std::uint32_t timeoutMs);

    bool isOpen() override;
    std::uint64_t nearestBitRate(std::uint64_t requested) override { return requested; }
    CanStatus open(std::uint64_t bitRate) override;
    void close() override;
    CanStatus flush() override;
    CanStatus status() override;
    CanStatus read(CanPortFrame* frame, std::uint64_t* timeStamp, std::uint32_t timeoutMs) override;
    CanStatus write(const CanPortFrame& frame) override;
    CanStatus restart() override;
    void wake() override {}

    /// The bound local port while open (the one the system chose).
    std::uint16_t boundPort() const;

private:
    std::string host_;
    std::uint32_t remoteAddress_ = 0;
    std::uint16_t remotePort_;
    std::uint16_t localPort_ = 0;
    int socket_ = -1;
    std::uint32_t lastSender_ = 0;
    std::uint16_t lastSenderPort_ = 0;
    std::deque<CanPortFrame> queue_;
};

} // namespace vork
