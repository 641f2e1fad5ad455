// The display program's own DBC text reader: reads the network, messages, signals, value
// descriptions, value types, comments and attributes of a DBC text into a new SignalDatabase and
// skips every other statement. Tolerant: a statement that does not read is skipped or kept as far
// as it read; only an unreadable input or an unclosed comment fails the read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "trelliq/can/sdb/signal_database.h"

namespace sdbapi {

/// Reads a DBC file (regular files only; a CR LF pair reads as one line end). Null when the file
/// cannot be opened or read, or when a comment is never closed.
vork::RCPtr<SignalDatabase> loadDbcFile(const std::wstring& path);

/// Reads a DBC text in memory (carriage returns stay in the lines, as white space). The block is not
/// copied. Null when a comment is never closed.
vork::RCPtr<SignalDatabase> loadDbcText(const char* text, std::uint32_t length);

/// Reads text; with fileLines a carriage return before a line feed is dropped, as a file read does.
vork::RCPtr<SignalDatabase> readDbc(std::string_view text, bool fileLines);

} // namespace sdbapi
