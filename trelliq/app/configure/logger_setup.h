// Log setups: the rates of the logged channels kept in a ".trellogsetup" store file (root item
// TID_VXXX_LOGGER with one TID_OUTPUT child of VID_NAME and VID_ABS_RATE per logged channel),
// loading, merging and clearing them over the logger page's rows, and the run time the display's
// log memory lasts at the chosen rates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "trelliq/app/configure/logger_channel.h"

class Setup;

struct LogSetupEntry
{
    vork::String name;
    std::uint8_t rate = kRateNotLogged;
};

/// Whether any row logs (a rate other than 255).
bool anyRowLogged(const std::vector<LoggerChannel>& rows);
/// The store file of the logged rows, in row order. Throws CalbrinError.
std::string logSetupFileBytes(const std::vector<LoggerChannel>& rows);
/// Writes the file through the atomic save; a failure leaves an existing file as it was.
void saveLogSetupFile(const vork::String& path, const std::vector<LoggerChannel>& rows);

/// The entries of a log setup file in file order (an unreadable rate reads 255). Throws CalbrinError
/// for bytes the store cannot open and vork::Exception "File does not contain a logger setup." for
/// a store without a TID_VXXX_LOGGER item or one without TID_OUTPUT children.
std::vector<LogSetupEntry> readLogSetup(const void* bytes, std::size_t size);
/// readLogSetup over a file's bytes; a file that cannot be read throws vork::Exception.
std::vector<LogSetupEntry> readLogSetupFile(const vork::String& path);

/// Each entry sets the rate of the first row whose name matches; entries without a row are skipped.
void applyLogSetup(const std::vector<LoggerChannel>& rows, const std::vector<LogSetupEntry>& entries);
/// "Clear log setup": every row not logged.
void clearLogSetup(Setup& setup, const std::vector<LoggerChannel>& rows);
/// "Load log setup" (clear, then apply) or "Merge log setup" (apply only), one undo step.
void loadLogSetup(Setup& setup, const std::vector<LoggerChannel>& rows, const std::vector<LogSetupEntry>& entries,
    bool merge);

/// Bytes per second of the ten record lists (rate indexes 0 to 9).
std::int32_t logDataRate(const std::array<std::vector<std::uint16_t>, 10>& buckets);
/// Seconds the 200 MiB log memory lasts; 0 for no data.
std::int32_t logRunTimeSeconds(std::int32_t dataRate);
/// "Run time: %0d:%1h:%2m:%3s  -  Log Rate: %4kBytes/s".
vork::String logRunTimeText(std::int32_t dataRate);
/// The data rate of the setup's record table, built without marking the setup; 0 without a setup or
/// when the table cannot be built.
std::int32_t estimateLogDataRate(Setup* setup);
