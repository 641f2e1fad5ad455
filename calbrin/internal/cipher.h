// Cipher of enciphered store files: a ChaCha20 key stream addressed by absolute file position,
// keyed by PBKDF2-HMAC-SHA256 over the pass phrase and the file's random header bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace calbrin {

class Cipher
{
public:
    Cipher(const uint8_t* passPhrase, size_t passLength, const uint8_t* salt, size_t saltLength);
    /// XORs the key stream for the bytes at absolute file position [position, position + n).
    void apply(uint64_t position, uint8_t* data, size_t n) const;

    static constexpr uint8_t kCheckByte = 0x5A;
    static constexpr uint32_t kIterations = 4096;

private:
    uint32_t key_[8];
    uint32_t nonce_[2];
};

/// SHA-256 of a byte string (used by the key forming).
void sha256(const uint8_t* data, size_t n, uint8_t out[32]);

} // namespace calbrin
