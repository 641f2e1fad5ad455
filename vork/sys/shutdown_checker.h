// Tells at start-up whether an earlier run ended without shutting down (a crash or a kill): each
// running instance lists the name of a named mutex it holds in a shared check file and removes the
// line at a normal end, so a listed name that no longer exists belongs to a run that died.
#pragma once

#include "vork/base/string.h"

namespace vork {

class TFileStream;

class ShutdownChecker
{
public:
    /// Sets the check file (a narrow text file, one mutex name and a line feed per running instance).
    static void setFilePath(const String& path);
    /// The check file; throws std::runtime_error "ShutdownChecker file path not initialized" before
    /// setFilePath.
    static String filePath();
    /// Opens the check file for reading and writing (created when missing) for this process alone,
    /// trying every 20 ms for about two seconds; false when that fails.
    static bool openFile(TFileStream& stream);
    /// Creates this instance's mutex when needed and appends its name to the file (nothing happens when
    /// either fails).
    static void registerInstance();
    /// Removes this instance's line, closes its mutex and then purges the lines of instances that died.
    static void unregister();
    /// Whether every instance listed in the file is still running (stale lines are removed); the answer
    /// of the last check once there was one. True when the file cannot be opened.
    static bool wasLastShutdownClean();
};

} // namespace vork
