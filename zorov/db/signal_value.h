// Types of signal value coding: the precomputed access record of a signal, results and text formats.
#pragma once

#include <cstdint>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// Where a signal's raw bits lie in message data; filled by SigbaseManager::GetSignalAccessMask.
struct sig_db_sig_mask_t
{
    std::uint32_t value_mask; ///< mask of the highest 32-bit word of the raw value
    std::uint32_t shift; ///< bit position of the least significant bit within its byte
    std::uint32_t motorola; ///< 1 for Motorola byte order
    std::uint32_t bitcount; ///< the signal's length
    std::uint32_t byte_count; ///< bytes the signal touches
    std::uint32_t first_byte; ///< the byte holding the least significant bit
    std::uint32_t span_bits; ///< length + shift
    std::uint32_t end_byte;
};

/// Results of the coding methods.
enum SigbaseSigvalueResult : int {
    kSigvalueOk = 0,
    kSigvalueFailed = 1, ///< bits not extractable, no value description, unknown format
    kSigvalueWrongType = 2, ///< float or double access on an integer signal
    kSigvalueBadLength = 3, ///< the signal is too long for the form asked for
    kSigvalueOutOfRange = 4, ///< physical value outside [min, max], or no single range matched
    kSigvalueNotSelected = 5, ///< the multiplexor value in the data does not select the signal
    kSigvalueBufferTooSmall = 6, ///< the text does not fit
};

/// Text forms of a signal value.
enum SigbaseSigvalueFormat : int {
    kSigvalueFormatDecimal = 0,
    kSigvalueFormatHex = 1,
    kSigvalueFormatByteDecimal = 2,
    kSigvalueFormatByteHex = 3,
    kSigvalueFormatPhysical = 4,
    kSigvalueFormatPhysicalUnit = 5,
    kSigvalueFormatDescription = 6,
    kSigvalueFormatRaw = 7,
    kSigvalueFormatBits = 8,
};

#pragma GCC visibility pop
