/*
 * Opens the run's log file, routes wxWidgets messages into it and removes logs that have grown
 * old. setupRunLog opens the file first, since AppWxLog drops whatever arrives while no log is
 * open, and cleans up last so that the deletions are logged too.
 */
#include "trelliq/app/run_log.h"

#include "platform/crash/crash_report.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/app_services.h"
#include "vork/sys/folder_scan.h"

#include <wx/log.h>
#include <wx/thread.h>

#include <list>

namespace {

// 86,400 seconds times 10,000,000, so one tick is 100 nanoseconds.
constexpr std::uint64_t kTicksPerDay = 864000000000ULL;
constexpr std::uint64_t kOldLogDays = 15;

class AppWxLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (!vork::logging::hasLog())
            return;
        vork::logging::write(static_cast<vork::logging::Level>(runLogLevelFor(level)), vork::String(msg));
    }
};

} // namespace

int runLogLevelFor(unsigned long toolkitLevel)
{
    switch (toolkitLevel) {
    case wxLOG_FatalError:
    case wxLOG_Error:
        return 1;
    case wxLOG_Warning:
        return 2;
    case wxLOG_Message:
    case wxLOG_Info:
        return 3;
    default:
        return 4;
    }
}

vork::String logFolder()
{
    const vork::String folder = vork::joinPath(vork::userDataFolder(), "log");
    vork::createDirectories(folder);
    return folder;
}

void installAppWxLog()
{
    // SetActiveTarget returns the previous target and leaves it to the caller, so it is deleted
    // here. wxWidgets owns the new one.
    delete wxLog::SetActiveTarget(new AppWxLog);
    wxLog::EnableLogging(true);
    wxLog::SetLogLevel(wxLOG_Debug);
}

vork::String setupRunLog()
{
    const vork::String path = vork::logging::openRunLog(logFolder());
    // a crash report takes a copy of the log as it was when the crash came
    platform::crash::addFile(vork::nativePath(path), "Log File", 1);
    vork::gui::wx::logSystemInfo();
    installAppWxLog();
    DeleteOldLogFiles(logFolder());
    return path;
}

void DeleteOldLogFiles(const vork::String& folder)
{
    vork::logging::logInfo("Deleting old log files...");
    std::list<vork::String> files;
    if (!vork::listFiles(folder, "*.log", files)) {
        vork::logging::logError("DeleteOldLogFiles: Failed to get file list");
    } else {
        for (const vork::String& file : files) {
            // Integer division counts whole days: a file aged 14 days and 23 hours gives 14 and
            // stays, one of exactly 15 days goes.
            if (vork::fileAgeTicks(file) / kTicksPerDay < kOldLogDays)
                continue;
            vork::logging::logInfo("Delete log file: ", file);
            std::error_code ignored;
            // The error_code overload does not throw, so a file that cannot be removed doesn't
            // stop the loop.
            std::filesystem::remove(vork::nativePath(file), ignored);
        }
    }
    vork::logging::logInfo("done.");
}
