// The program's run log: one file per run in the "log" folder of the per-user data folder, the
// toolkit's log target that forwards into it, and the removal of old log files.
#pragma once

#include "vork/base/string.h"

#include <cstdint>

/// The "log" folder of the per-user data folder, created when missing.
vork::String logFolder();

/// Opens this run's log file in logFolder() (a fresh name per start), writes the start-up banner,
/// adds the file to crash reports, installs AppWxLog as the toolkit's log target and deletes old log
/// files. Returns the log file's
/// path. Throws std::runtime_error "Failed to open log file stream" when the file cannot be opened.
vork::String setupRunLog();

/// Deletes the "*.log" files of the folder that are 15 or more whole days old, logging each one.
void DeleteOldLogFiles(const vork::String& folder);

/// The run-log level (1 Error .. 4 Debug) of a toolkit log level.
int runLogLevelFor(unsigned long toolkitLevel);

/// Installs the toolkit log target that forwards every toolkit message to the run log.
void installAppWxLog();
