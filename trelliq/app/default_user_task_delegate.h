// DefaultUserTaskDelegate: the user task delegate of the main window, with the file dialogs and
// error messages it needs.
#pragma once

#include "trelliq/common/user_task.h"

/// The save operations and the device tasks' questions as task dialogs.
class DefaultUserTaskDelegate : public UserTaskDelegate
{
public:
    int ensureSetupSaved(UserTask& task) override;
    int saveSetup(UserTask& task) override;
    /// Asks for the name only while the file options have promptSaveModified.
    int saveSetupAs(UserTask& task) override;
    int saveSetupNewVersion(UserTask& task) override;
    /// 2 when the setup was saved; a save that reports failure or throws shows an error and gives 1.
    int saveSetupTo(UserTask& task, const vork::String& path) override;
    int saveScreenPackage(UserTask& task) override;
    /// A prompt with only Cancel that closes itself when `connected` fires.
    int awaitDisplayConnection(UserTask& task, vork::Signal<>& connected) override;
    /// Without asking while the setting "ShowLogEraseMessages" is off.
    int confirmLogErase(UserTask& task) override;
    int offerFirmwareUpdate(UserTask& task, const std::string& firmware, const std::string& offeredVersion) override;
    int confirmFirmwareUpdate(UserTask& task, const std::string& firmware, const std::string& newVersion) override;
    int confirmSetupSize(UserTask& task, std::uint64_t needed, std::uint64_t available) override;
    /// AppMainFrame::importObdiiScanLog.
    int openObdiiScanLog(UserTask& task, const vork::String& path) override;
    void reportSetupNotOpen(UserTask& task) override;
    void reportError(UserTask& task, const vork::String& message) override;
};
