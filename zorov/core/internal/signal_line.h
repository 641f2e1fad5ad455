// The common form of a signal statement read straight from the text, as the lexer and the reader
// would read it token by token: one line, single spaces or tabs between tokens, no multiplexing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorov_core {

/// The fields of a signal statement after its keyword. The texts point into the scanned text.
struct SignalLine
{
    static constexpr std::size_t kMaxReceivers = 32;

    std::string_view name;
    std::uint32_t startBit = 0;
    std::int64_t length = 0;
    std::int64_t order = 0;
    bool hasOrder = false;
    bool isSigned = false;
    double factor = 0;
    double offset = 0;
    double min = 0;
    double max = 0;
    std::string_view unit;
    std::string_view receivers[kMaxReceivers];
    std::size_t receiverCount = 0;
    bool longInteger = false; ///< a number is an integer beyond 32 bits (its text is not kept)
};

/// Scans the statement that follows a signal keyword at the start of text, up to the end of its
/// last receiver name. Returns the bytes it takes, or 0 when the statement has any other form than
/// the common one, lies partly outside the text, or needs an error: the reader's general path then
/// reads it. Pure: takes nothing from the lexer. Every field is set anew on success, so that one
/// line can serve every statement; the receivers past receiverCount are left as they were.
std::size_t scanSignalLine(std::string_view text, SignalLine& line);

/// Off: the reader reads every signal statement token by token (for tests comparing both ways).
void setSignalLineScan(bool on);
bool signalLineScan();

} // namespace zorov_core
