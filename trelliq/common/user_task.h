// User tasks: the record of one user-started operation, and the delegate interface that saves setups
// and asks the device tasks' questions (the shell's own is DefaultUserTaskDelegate).
#pragma once

#include "trelliq/common/byte_size.h"
#include "vork/base/string.h"
#include "vork/signals/signal.h"

#include <cstdint>
#include <memory>
#include <string>

class Setup;
class wxWindow;

/// One operation the user started; creating one writes "UserTask: " and the title to the run log.
struct UserTask
{
    UserTask(wxWindow* parent, const vork::String& title, std::shared_ptr<Setup> setup);
    ~UserTask();

    wxWindow* parent;
    vork::String title;
    vork::String text;
    std::shared_ptr<Setup> setup;
};

/// Results of delegate operations.
enum UserTaskResult : int { UserTaskStop = 1, UserTaskGoOn = 2, UserTaskGoOnWithoutUpdate = 3 };


class UserTaskDelegate
{
public:
    UserTaskDelegate();
    virtual ~UserTaskDelegate();

    /// 2 when the setup has no unsaved changes or was saved now; 1 otherwise. Throws
    /// std::domain_error without a setup ("Invalid setup pointer") or a window ("Invalid window pointer").
    virtual int ensureSetupSaved(UserTask& task) = 0;
    virtual int saveSetup(UserTask& task) = 0;
    virtual int saveSetupAs(UserTask& task) = 0;
    virtual int saveSetupNewVersion(UserTask& task) = 0;
    virtual int saveSetupTo(UserTask& task, const vork::String& path) = 0;
    virtual int saveScreenPackage(UserTask& task) = 0;
    /// Waits until `connected` fires (2) or the user cancels (1).
    virtual int awaitDisplayConnection(UserTask& task, vork::Signal<>& connected) = 0;

    // Questions of the device tasks. A firmware identity is the display's firmware text: eight
    // characters naming it, then its version.
    virtual int confirmLogErase(UserTask& task) = 0;
    /// 2 update, 3 go on without it, 1 stop.
    virtual int offerFirmwareUpdate(UserTask& task, const std::string& firmware, const std::string& offeredVersion) = 0;
    virtual int confirmFirmwareUpdate(UserTask& task, const std::string& firmware, const std::string& newVersion) = 0;
    virtual int confirmSetupSize(UserTask& task, std::uint64_t needed, std::uint64_t available) = 0;
    /// Hands a downloaded scan log to the program's OBD-II import; 2.
    virtual int openObdiiScanLog(UserTask& task, const vork::String& path) = 0;
    virtual void reportSetupNotOpen(UserTask& task) = 0;
    virtual void reportError(UserTask& task, const vork::String& message) = 0;
    /// 2 with a setup; otherwise reportSetupNotOpen and 1.
    virtual int requireSetup(UserTask& task);

    /// Emitted with each setup that was saved.
    std::shared_ptr<vork::Signal<std::shared_ptr<Setup>>> setupSaved;
};
