// The socket pair peer of the simulator tests.
#include "sim_test_peer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace simtest {

// Builds messages byte by byte in little-endian order and runs the test's side of a Unix socket
// pair. Peer keeps fd_[1] for itself and gives fd_[0] away. Incoming bytes gather in pending_
// until a whole message is there, which read then moves to messages_. That list is not emptied
// between calls, so ofType returns earlier messages again.
Body& Body::u8(std::uint8_t v)
{
    data.push_back(v);
    return *this;
}

Body& Body::u16(std::uint16_t v)
{
    // Lowest byte first, whatever the machine's own order: 0x1234 goes out as 34 12.
    for (int i = 0; i < 2; ++i)
        data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
}

Body& Body::u32(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
}

Body& Body::u64(std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
}

Body& Body::text(const std::string& t)
{
    data.insert(data.end(), t.begin(), t.end());
    data.push_back(0);
    return *this;
}

Body& Body::bytes(const std::vector<std::uint8_t>& b)
{
    data.insert(data.end(), b.begin(), b.end());
    return *this;
}

std::vector<std::uint8_t> frameMessage(std::uint16_t type, const std::vector<std::uint8_t>& body)
{
    Body b;
    // The length counts the body alone, not the 6 header bytes; read relies on this.
    b.u16(type).u32(static_cast<std::uint32_t>(body.size())).bytes(body);
    return b.data;
}

std::uint32_t le32(const std::uint8_t* p)
{
    // Each byte is widened before its shift, since a promoted int could not hold a top byte of
    // 0x80 or more moved up by 24.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint64_t le64(const std::uint8_t* p)
{
    return std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32;
}

Peer::Peer()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fd_) != 0)
        throw std::runtime_error("socketpair");
}

Peer::~Peer()
{
    for (int fd : fd_)
        if (fd >= 0)
            ::close(fd);
}

int Peer::takeFrontEnd()
{
    const int fd = fd_[0];
    // With -1 here the destructor leaves the descriptor to its new owner; a second call returns
    // -1.
    fd_[0] = -1;
    return fd;
}

void Peer::write(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A stream socket may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a
        // closed other end an exception here instead of a SIGPIPE that kills the test.
        const ssize_t n = ::send(fd_[1], bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            throw std::runtime_error("peer write");
        done += static_cast<std::size_t>(n);
    }
}

const std::vector<PeerMessage>& Peer::read()
{
    std::uint8_t buffer[65536];
    for (;;) {
        // Nothing waiting, end of stream, an error and an end already closed all just stop the
        // reading; bytes gathered before are still parsed below.
        const ssize_t n = fd_[1] < 0 ? -1 : ::recv(fd_[1], buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0)
            break;
        pending_.insert(pending_.end(), buffer, buffer + n);
        total_ += static_cast<std::size_t>(n);
    }
    while (pending_.size() >= 6) {
        const std::uint32_t length = le32(pending_.data() + 2);
        // An incomplete message stays in pending_ for a later call: a body of 3 bytes needs 9 in
        // all.
        if (pending_.size() < 6 + std::size_t(length))
            break;
        PeerMessage m;
        m.type = static_cast<std::uint16_t>(pending_[0] | pending_[1] << 8);
        m.body.assign(pending_.begin() + 6, pending_.begin() + 6 + length);
        messages_.push_back(std::move(m));
        pending_.erase(pending_.begin(), pending_.begin() + 6 + length);
    }
    return messages_;
}

std::vector<PeerMessage> Peer::ofType(std::uint16_t type)
{
    std::vector<PeerMessage> out;
    for (const PeerMessage& m : read())
        if (m.type == type)
            out.push_back(m);
    return out;
}

void Peer::closeEnd()
{
    if (fd_[1] >= 0)
        ::close(fd_[1]);
    fd_[1] = -1;
}

bool pumpUntil(const std::function<void()>& step, const std::function<bool()>& done, int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        step();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Catches a condition that came true during the last pause; with zero rounds it is the only
    // test made.
    return done();
}

} // namespace simtest
