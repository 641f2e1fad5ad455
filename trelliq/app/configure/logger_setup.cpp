/*
 * Converts the rates of the list's rows to a store file and back, and works out how long the log
 * memory lasts. Rows and file entries meet by channel name, so a file does not depend on row
 * numbers or on the items of one setup. Loading first reads the whole file into entries, then
 * writes their rates through the rows, which pass them on to the source items. The run time
 * follows a separate path: a record table built from the setup gives a byte rate, and the byte
 * rate gives the seconds.
 */
#include "trelliq/app/configure/logger_setup.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "platform/files/atomic_save.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/common/record_table.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/regular_file.h"

namespace {

constexpr std::int64_t kLogMemoryBytes = 200 * 1024 * 1024;

vork::Exception noLoggerSetup()
{
    return vork::Exception(vork::translate("File does not contain a logger setup."));
}

} // namespace

bool anyRowLogged(const std::vector<LoggerChannel>& rows)
{
    for (const LoggerChannel& row : rows)
        if (row.rate() != kRateNotLogged)
            return true;
    return false;
}

std::string logSetupFileBytes(const std::vector<LoggerChannel>& rows)
{
    Calbrin5::LegacySession session;
    StoreItem* logger = Calbrin5::appendItem(session.root(), TID_VXXX_LOGGER);
    if (!logger)
        throw CalbrinError(session);
    for (const LoggerChannel& row : rows) {
        const std::uint8_t rate = row.rate();
        // Rows that are not logged get no entry, so merging the file later leaves those channels
        // at the rates they have.
        if (rate == kRateNotLogged)
            continue;
        // The two inserts below go to the child just appended, so the logger has to be made the
        // current item again before the next child is added.
        session.setCurrentItem(logger);
        if (!session.appendChild(TID_OUTPUT))
            throw CalbrinError(session);
        session.insertUtf16(VID_NAME, row.name());
        session.insertValue(VID_ABS_RATE, &rate, 1);
    }
    // The store is asked for its size first, so that the buffer has exactly the length needed. A
    // size of 0 counts as a failure and nothing is saved.
    const StoreOpenParams sizeQuery = Calbrin5::sizeParams();
    const std::uint64_t size = CBX_saveSize(session.handle(), &sizeQuery);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (size == 0 || !session.save(Calbrin5::memoryParams(bytes.data(), bytes.size())).ok())
        throw CalbrinError(session);
    return bytes;
}

void saveLogSetupFile(const vork::String& path, const std::vector<LoggerChannel>& rows)
{
    // The bytes are complete before the file is touched, so an error in building the store leaves
    // the disk as it was.
    const std::string bytes = logSetupFileBytes(rows);
    platform::files::saveFileAtomically(std::filesystem::path(vork::toUtf8(path)), bytes);
}

std::vector<LogSetupEntry> readLogSetup(const void* bytes, std::size_t size)
{
    // The store reads from a copy of the bytes. The copy is declared before the session and so is
    // destroyed after it, staying valid for as long as the store may use it.
    std::vector<std::uint8_t> block(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + size);
    Calbrin5::LegacySession session;
    if (block.empty() || !session.open(Calbrin5::memoryParams(block.data(), block.size())).ok())
        throw CalbrinError(session);
    StoreItem* root = session.root();
    StoreItem* logger = root ? CBX_getItem(root, TID_VXXX_LOGGER, 0) : nullptr;
    const std::uint32_t count = logger ? CBX_getItemCount(logger, TID_OUTPUT) : 0;
    // A missing logger item and a logger without outputs both arrive here as a count of 0.
    if (count == 0)
        throw noLoggerSetup();
    std::vector<LogSetupEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* output = CBX_getItem(logger, TID_OUTPUT, i);
        if (!output)
            continue;
        session.setCurrentItem(output);
        LogSetupEntry entry;
        session.getString(VID_NAME, entry.name);
        // Stays at 255 unless exactly one byte is read. The entry is kept all the same, and
        // applying it switches the matching channel's logging off.
        std::uint8_t rate = kRateNotLogged;
        if (CBX_getValue(output, VID_ABS_RATE, &rate, 1) == 1)
            entry.rate = rate;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<LogSetupEntry> readLogSetupFile(const vork::String& path)
{
    std::string bytes;
    if (!vork::readRegularFile(vork::toUtf8(path), bytes))
        throw vork::Exception(vork::FormatArgs(vork::translate("Could not read %0")).arg(path).str());
    return readLogSetup(bytes.data(), bytes.size());
}

void applyLogSetup(const std::vector<LoggerChannel>& rows, const std::vector<LogSetupEntry>& entries)
{
    // Later entries win. If "A" at index 3 and "B" at index 6 are read from the same source, the
    // source ends at 6 and both rows show 10Hz.
    for (const LogSetupEntry& entry : entries)
        for (const LoggerChannel& row : rows)
            if (row.matchesName(entry.name)) {
                row.setRate(entry.rate);
                break;
            }
}

void clearLogSetup(Setup& setup, const std::vector<LoggerChannel>& rows)
{
    SetupUndoScope scope(setup, vork::translate("Clear log setup"));
    for (const LoggerChannel& row : rows)
        row.setRate(kRateNotLogged);
}

void loadLogSetup(Setup& setup, const std::vector<LoggerChannel>& rows, const std::vector<LogSetupEntry>& entries,
    bool merge)
{
    // This outer scope encloses the one in clearLogSetup and those of the single rows. Clearing
    // has to come before applying, or it would wipe the rates just loaded.
    SetupUndoScope scope(setup, vork::translate(merge ? "Merge log setup" : "Load log setup"));
    if (!merge)
        clearLogSetup(setup, rows);
    applyLogSetup(rows, entries);
}

std::int32_t logDataRate(const std::array<std::vector<std::uint16_t>, 10>& buckets)
{
    std::int64_t total = 0;
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        std::int64_t bytes = 0;
        for (std::uint16_t code : buckets[i])
            bytes += RecordTable::bytesPerSample(code);
        // Each list has its own sample rate: two codes of 4 bytes in a list sampled 100 times a
        // second add 800 bytes per second. The sum is kept in 64 bits and limited to the largest
        // 32-bit value only at the end.
        total += bytes * RecordTable::kSamplesPerSecond[i];
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

std::int32_t logRunTimeSeconds(std::int32_t dataRate)
{
    return dataRate <= 0 ? 0 : static_cast<std::int32_t>(kLogMemoryBytes / dataRate);
}

vork::String logRunTimeText(std::int32_t dataRate)
{
    // At 10240 bytes per second, 209715200 bytes last 20480 seconds, shown as 0 days, 5 hours, 41
    // minutes and 20 seconds at 10.00 kBytes/s.
    const std::int32_t seconds = logRunTimeSeconds(dataRate);
    return vork::FormatArgs(vork::translate("Run time: %0d:%1h:%2m:%3s  -  Log Rate: %4kBytes/s"))
        .argInt(seconds / 86400)
        .argInt(seconds % 86400 / 3600)
        .argInt(seconds % 3600 / 60)
        .argInt(seconds % 60)
        .argReal(std::max(dataRate, 0) / 1024.0, 'f', 2)
        .str();
}

std::int32_t estimateLogDataRate(Setup* setup)
{
    if (!setup)
        return 0;
    try {
        // Not in device mode: the estimate leaves the setup unmarked (no "LOG" gauges, no numbers).
        RecordTable table(SetupItemAdaptor(setup->rootItem().get()));
        table.deviceMode = false;
        table.addCanEntries();
        table.addBusSourceEntries();
        table.addSourceEntries(TID_A2D, 0x0100, table.displayNode());
        table.addSourceEntries(TID_SPEED_SSR, 0x0200, table.displayNode());
        table.addZururEntries();
        table.addGpsEntries();
        return logDataRate(table.buckets);
    } catch (const vork::Exception&) {
        // The page calls this whenever it refreshes, so a table that cannot be built shows as a
        // run time of zero instead of interrupting the refresh.
        return 0;
    }
}
