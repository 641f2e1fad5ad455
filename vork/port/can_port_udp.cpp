// CAN over UDP: resolving, the non-blocking socket, the datagram format and the queue of frames.
#include "vork/port/can_port_udp.h"

#include "vork/base/format.h"
#include "vork/base/log.h"

#include "vork/port/internal/bytes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vork {
namespace {

using portbytes::le32;
using portbytes::le16;

constexpr std::size_t kReceiveSize = 512;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

CanPortUDP::CanPortUDP(std::string host, std::uint16_t remotePort)
    : host_(std::move(host))
    , remotePort_(remotePort)
{
}

CanPortUDP::~CanPortUDP()
{
    close();
}

std::uint32_t CanPortUDP::resolveHost(const std::string& host)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* results = nullptr;
    std::uint32_t address = 0;
    const int error = ::getaddrinfo(host.c_str(), nullptr, &hints, &results);
    if (error != 0) {
        logging::write(logging::Level::Error, ("getaddrinfo failed with error: " + std::to_string(error)).c_str());
    } else {
        for (addrinfo* r = results; r; r = r->ai_next)
            if (r->ai_family == AF_INET) {
                address = ntohl(reinterpret_cast<const sockaddr_in*>(r->ai_addr)->sin_addr.s_addr);
                break;
            }
        ::freeaddrinfo(results);
    }
    if (address == 0 && host == "localhost")
        address = 0x7F000001;
    return address;
}

bool CanPortUDP::parseDatagram(const std::uint8_t* bytes, std::size_t length, std::deque<CanPortFrame>& queue)
{
    if (length < 4 || std::memcmp(bytes, "vCAN", 4) != 0)
        return false;
    if (length < 6 || bytes[4] != 0)
        return false;
    const int count = bytes[5];
    std::size_t at = 6;
    std::deque<CanPortFrame> got;
    bool rejected = false;
    for (int i = 0; i < count && !rejected; ++i) {
        if (at + 3 > length)
            return false; // runs past the end: the whole datagram is dropped
        const std::uint8_t type = bytes[at];
        const std::uint16_t bodyLength = le16(bytes + at + 1);
        at += 3;
        if (at + bodyLength > length)
            return false;
        const std::uint8_t* body = bytes + at;
        at += bodyLength;
        if (type != 2 && type != 3)
            continue;
        const auto dataLength = static_cast<std::uint16_t>(bodyLength - (type == 2 ? 4 : 5));
        if ((type == 2 && dataLength > 8) || (type == 3 && dataLength > 64)) {
            rejected = true;
            break;
        }
        CanPortFrame frame;
        const std::uint32_t word = le32(body);
        frame.id = word & 0x1FFFFFFF;
        frame.type = (word & 0x40000000) ? CanFrameRemote : (word & 0x80000000) ? CanFrameExtended : CanFrameStandard;
        const std::uint8_t* data = body + 4;
        if (type == 3) {
            frame.fdFlags = body[4];
            ++data;
        }
        frame.length = static_cast<std::uint8_t>(dataLength);
        std::memcpy(frame.data, data, dataLength);
        got.push_back(frame);
    }
    queue.insert(queue.end(), got.begin(), got.end());
    return !rejected;
}

std::vector<std::uint8_t> CanPortUDP::buildDatagram(const CanPortFrame& frame)
{
    const std::uint8_t length = std::min<std::uint8_t>(frame.length, 8);
    std::vector<std::uint8_t> out { 'v', 'C', 'A', 'N', 0, 1, 2 };
    out.push_back(static_cast<std::uint8_t>(length + 4));
    out.push_back(0);
    std::uint32_t word = frame.type == CanFrameExtended ? (frame.id & 0x1FFFFFFF) | 0x80000000u : frame.id & 0x7FF;
    if (frame.type == CanFrameRemote)
        word |= 0x40000000u;
    put32(out, word);
    out.insert(out.end(), frame.data, frame.data + length);
    return out;
}

bool CanPortUDP::isOpen()
{
    return socket_ >= 0;
}

std::uint16_t CanPortUDP::boundPort() const
{
    if (socket_ < 0)
        return 0;
    sockaddr_in address {};
    socklen_t size = sizeof address;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

CanStatus CanPortUDP::open(std::uint64_t)
{
    if (!host_.empty()) {
        const String host(host_.c_str());
        reportText(toUtf8(FormatArgs(translate("Resolving remote host: %0")).arg(host).str()), 0);
        remoteAddress_ = resolveHost(host_);
        if (remoteAddress_ == 0)
            return CanResolveFailed;
        reportText(toUtf8(FormatArgs(translate("Resolved remote host: %0.%1.%2.%3"))
                              .argNumber(remoteAddress_ >> 24)
                              .argNumber((remoteAddress_ >> 16) & 0xFF)
                              .argNumber((remoteAddress_ >> 8) & 0xFF)
                              .argNumber(remoteAddress_ & 0xFF)
                              .str()),
            0);
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0)
        return CanBindFailed;
    reportText(toUtf8(FormatArgs(translate("Binding to local port %0, remote port is %1."))
                          .argNumber(static_cast<unsigned>(localPort_))
                          .argNumber(static_cast<unsigned>(remotePort_))
                          .str()),
        0);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(localPort_);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd);
        return CanBindFailed;
    }
    close();
    socket_ = fd;
    return 0;
}

void CanPortUDP::close()
{
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

int CanPortUDP::receiveDatagram(std::uint32_t timeoutMs)
{
    if (!queue_.empty())
        return 1;
    if (socket_ < 0)
        return -1;
    pollfd p { socket_, POLLIN, 0 };
    ::poll(&p, 1, static_cast<int>(timeoutMs));
    std::uint8_t buffer[kReceiveSize];
    sockaddr_in sender {};
    socklen_t size = sizeof sender;
    const ssize_t n = ::recvfrom(socket_, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &size);
    if (n < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    lastSender_ = ntohl(sender.sin_addr.s_addr);
    lastSenderPort_ = ntohs(sender.sin_port);
    if (n == 0)
        return 0;
    return parseDatagram(buffer, static_cast<std::size_t>(n), queue_) ? 1 : -1;
}

CanStatus CanPortUDP::read(CanPortFrame* frame, std::uint64_t*, std::uint32_t timeoutMs)
{
    if (socket_ < 0)
        return CanNoDriver;
    if (queue_.empty() && receiveDatagram(timeoutMs) < 0 && queue_.empty())
        return CanOtherError;
    if (queue_.empty())
        return CanNoFrame;
    if (!frame)
        return 0;
    *frame = queue_.front();
    queue_.pop_front();
    report(1, frame->data, std::min<std::size_t>(frame->length, 64), 0);
    return 0;
}

CanStatus CanPortUDP::write(const CanPortFrame& frame)
{
    if (socket_ < 0)
        return CanNoDriver;
    const std::vector<std::uint8_t> datagram = buildDatagram(frame);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    if (remoteAddress_ != 0 && remotePort_ != 0) {
        to.sin_addr.s_addr = htonl(remoteAddress_);
        to.sin_port = htons(remotePort_);
    } else {
        to.sin_addr.s_addr = htonl(lastSender_);
        to.sin_port = htons(lastSenderPort_);
    }
    if (::sendto(socket_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        return CanOtherError;
    report(0, frame.data, std::min<std::size_t>(frame.length, 8), 0);
    return 0;
}

CanStatus CanPortUDP::flush()
{
    if (socket_ < 0)
        return CanNoDriver;
    queue_.clear();
    std::uint8_t scratch[1024];
    for (;;) {
        pollfd p { socket_, POLLIN, 0 };
        if (::poll(&p, 1, 0) <= 0)
            break;
        if (::recv(socket_, scratch, sizeof scratch, MSG_DONTWAIT) < 0)
            break;
    }
    return 0;
}

CanStatus CanPortUDP::status()
{
    if (socket_ < 0)
        return CanNoDriver;
    if (queue_.empty() && receiveDatagram(0) < 0)
        return CanOtherError;
    return queue_.empty() ? CanNoFrame : 0;
}

CanStatus CanPortUDP::restart()
{
    flush();
    return 0;
}

} // namespace vork
