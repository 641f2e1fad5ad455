// Test helpers: the host's end of a connected socket pair, reading the front end's framed messages
// and writing raw bytes, and message bodies built field by field.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace simtest {

struct PeerMessage
{
    std::uint16_t type = 0;
    std::vector<std::uint8_t> body;
};

class Body
{
public:
    Body& u8(std::uint8_t v);
    Body& u16(std::uint16_t v);
    Body& u32(std::uint32_t v);
    Body& u64(std::uint64_t v);
    Body& text(const std::string& t); ///< with its NUL
    Body& bytes(const std::vector<std::uint8_t>& b);
    std::vector<std::uint8_t> data;
};

/// One whole message: u16 type, u32 length, body.
std::vector<std::uint8_t> frameMessage(std::uint16_t type, const std::vector<std::uint8_t>& body);

class Peer
{
public:
    Peer();
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    /// The other end, handed over once (the caller owns it).
    int takeFrontEnd();
    void write(const std::vector<std::uint8_t>& bytes);
    void send(std::uint16_t type, const std::vector<std::uint8_t>& body) { write(frameMessage(type, body)); }
    /// Reads what is waiting without blocking and returns the complete messages read so far.
    const std::vector<PeerMessage>& read();
    /// Messages of one type read so far.
    std::vector<PeerMessage> ofType(std::uint16_t type);
    void closeEnd();
    std::size_t bytesRead() const { return total_; }

private:
    int fd_[2] = { -1, -1 };
    std::vector<std::uint8_t> pending_;
    std::vector<PeerMessage> messages_;
    std::size_t total_ = 0;
};

/// Calls step and then tests done until done holds, at most `rounds` times with 1 ms pauses.
bool pumpUntil(const std::function<void()>& step, const std::function<bool()>& done, int rounds = 5000);

std::uint32_t le32(const std::uint8_t* p);
std::uint64_t le64(const std::uint8_t* p);

} // namespace simtest
