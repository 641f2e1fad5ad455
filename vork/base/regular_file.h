// Opening files from outside for reading: a FIFO, a socket, a device or a directory is refused at
// once instead of blocking the reader or feeding it forever.
#pragma once

#include <string>

namespace vork {

/// Opens a native path (UTF-8 bytes, passed unchanged) read-only. The open itself never waits (it
/// is made non-blocking), and the descriptor is kept only for a regular file, then in blocking
/// mode. Returns the descriptor, owned by the caller, or -1 with errno set: the open's error,
/// EISDIR for a directory, or EINVAL for a FIFO, socket or device.
int openRegularFile(const std::string& nativePath);

/// Reads the whole of a regular file into bytes (replacing them). False with errno set as
/// openRegularFile sets it, or by the failing read; bytes are then empty.
bool readRegularFile(const std::string& nativePath, std::string& bytes);

/// The errno for a file of this st_mode that is not a regular file, or 0 for a regular one.
int notRegularFileError(unsigned mode);

} // namespace vork
