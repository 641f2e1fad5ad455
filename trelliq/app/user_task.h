// User tasks: the record of one user-started operation, and the delegate that saves setups for the
// main window with the file dialogs and error messages they need.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/signal.h"

#include <memory>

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

    virtual int saveSetup(UserTask& task) = 0;
    virtual int saveSetupAs(UserTask& task) = 0;
    virtual int saveSetupNewVersion(UserTask& task) = 0;
    virtual int saveSetupTo(UserTask& task, const vork::String& path) = 0;
    virtual int saveScreenPackage(UserTask& task) = 0;

    /// Emitted with each setup that was saved.
    std::shared_ptr<vork::Signal<std::shared_ptr<Setup>>> setupSaved;
};

/// The save operations. The device operations (display connection, log erase, firmware, setup size)
/// come with the device controller.
class DefaultUserTaskDelegate : public UserTaskDelegate
{
public:
    int saveSetup(UserTask& task) override;
    /// Asks for the name only while the file options have promptSaveModified.
    int saveSetupAs(UserTask& task) override;
    int saveSetupNewVersion(UserTask& task) override;
    /// 2 when the setup was saved; a save that reports failure or throws shows an error and gives 1.
    int saveSetupTo(UserTask& task, const vork::String& path) override;
    int saveScreenPackage(UserTask& task) override;
};
