// Which data source reads a log file: told from the file name's extension, or from the file's first
// 64 bytes when the extension says nothing. Reading never waits on a FIFO or a device.
#pragma once

#include "vork/base/string.h"

namespace zdm {

enum LogFileType : int {
    LogFileNone = 0, ///< refused
    LogFileStore = 1, ///< a log kept in the data store
    LogFileCompound = 2, ///< recognised, but no source reads it
    LogFileVEZar = 3,
};

/// ".glo" and ".qorvlog" compound, ".stf" and ".daq" store, ".vezar", ".ellog" and ".log" VEZar, in any
/// case; anything else none.
LogFileType logFileTypeByExtension(const vork::String& path);
/// From the first 64 bytes: a store file that holds a log, a compound file, a VEZar byte-order mark;
/// none for a shorter file. Throws vork::WinApiException "Failed to open file" when the file cannot be
/// opened (a FIFO, socket, device or folder included).
LogFileType logFileTypeByContent(const vork::String& path);
/// The extension's answer unless it is none, else the content's.
LogFileType detectLogFileType(const vork::String& path);
/// Whether the path is a store file with a log item that has data.
bool isStoreLog(const vork::String& path);

} // namespace zdm
