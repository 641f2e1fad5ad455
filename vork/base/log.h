// The process log: numbered, time-stamped lines handed to an exchangeable output policy.
// Until a log is installed every logging call does nothing.
#pragma once

#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

namespace vork {
class String;
}

namespace vork::logging {

enum class Level : int { Error = 1, Warning = 2, Info = 3, Debug = 4 };

/// The word written for a level ("Error", ...); empty for other values.
const char* levelWord(Level level);

/// Receives finished lines. Its write and flush must not log.
class LoggerPolicy
{
public:
    virtual ~LoggerPolicy() = default;
    virtual void write(const std::string& line) = 0;
    virtual void flush() = 0;
};

/// Writes lines to a file, each ending in "\r\n". Write errors are dropped silently.
class FileLoggerPolicy : public LoggerPolicy
{
public:
    /// Creates or truncates the file; throws std::runtime_error("Failed to open log file stream").
    explicit FileLoggerPolicy(const String& path);
    void write(const std::string& line) override;
    void flush() override;

private:
    std::ofstream file_;
};

/// One log: "0000000 < Tue Jun 22 16:39:56 2021 - 0000843 > ~ <Info> :text" per line, where the second
/// number is the milliseconds since the process started. Lines at or below the flush threshold are
/// flushed at once. Any thread; lines never interleave. Wide texts are written as UTF-8.
class LogStream
{
public:
    explicit LogStream(std::unique_ptr<LoggerPolicy> policy, Level flushThreshold = Level::Error);
    ~LogStream();
    LogStream(const LogStream&) = delete;
    LogStream& operator=(const LogStream&) = delete;

    void write(Level level, const char* text);
    void write(Level level, const String& text);
    void write(Level level, const char* prefix, const String& text);
    void write(Level level, const char* text, const char* name);
    void logError(const char* text);
    void logError(const char* prefix, const String& text);
    void logInfo(const char* prefix, const String& text);
    void writeInfo(const char* prefix, const String& text) { logInfo(prefix, text); }

    /// Flushes the policy under the line lock.
    void flushFile();
    void setFlushThreshold(Level level);
    Level flushThreshold() const;

private:
    void writeLine(Level level, const char* first, const std::string& second);
    void begin();
    void flush();

    std::ostringstream line_;
    std::mutex mutex_;
    std::string timeText_;
    std::unique_ptr<LoggerPolicy> policy_;
    unsigned lineCounter_ = 0;
    Level flushThreshold_;
};

/// The process log, or null. The pointer stays valid until the log is replaced.
LogStream* logStream();
bool hasLog();
/// Installs a new process log (ownership passes); the previous one is destroyed. Null removes it.
void setLogStream(std::unique_ptr<LogStream> log);

/// Write to the process log when there is one.
void write(Level level, const char* text);
void write(Level level, const String& text);
void write(Level level, const char* prefix, const String& text);
void logError(const char* text);
void logError(const char* prefix, const String& text);
void logWarning(const char* text);
void logWarning(const char* prefix, const String& text);
void logInfo(const char* text);
void logInfo(const char* prefix, const String& text);
void logDebug(const char* text);
void logDebug(const char* prefix, const String& text);

/// The run log's file name for a UTC start time and a number: "20210622T163956-0.log".
std::string runLogFileName(std::time_t utcStart, int number);

/// Opens the run log in `folder` (which must exist): the first free name made from the current UTC time
/// and the C library's rand() & 10000, a FileLoggerPolicy on it and a LogStream with flush threshold
/// Error installed as the process log. Returns the file path; throws std::runtime_error when the file
/// cannot be opened.
String openRunLog(const String& folder);

} // namespace vork::logging
