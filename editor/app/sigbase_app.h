// The toolkit application of the editor program Sigbase: its start-up installs the windows and
// services that the editor's components ask for (message boxes, file and folder dialogs, status and
// error dialogs, help, the plug-ins' automation, the profile, the crash reporter) and then starts
// the editor's application object. Every event handler runs under its watch, so that an assertion
// never unwinds through the toolkit: OK abandons the handler, Cancel keeps the unsaved databases
// and ends the program through the crash reporter.
#pragma once

#include <wx/app.h>

class wxHelpEvent;

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace editor {

class VSgbEditorApp;
class VSgbProfile;

class SigbaseApp : public wxApp
{
public:
    SigbaseApp();
    ~SigbaseApp() override;

    /// Start with the process's arguments.
    bool OnInit() override;
    /// The main loop; after "-RegServer" or "-UnregServer" only the registration's exit code.
    int OnRun() override;
    int OnExit() override;
    bool OnExceptionInMainLoop() override;
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;
    /// Work queued with CallAfter runs here, outside CallEventHandler: watched the same way.
    void ProcessPendingEvents() override;

    /// The program's start-up with its arguments (its path first); false ends the program.
    bool Start(std::vector<std::string> arguments);
    /// The editor's exit (the settings saved unless an assertion ended the program); its exit code.
    /// Nothing happens before Start or a second time.
    int Finish();
    /// The editor's application object; null before Start and after Finish.
    VSgbEditorApp* Editor() const { return mEditor.get(); }

    /// An assertion's answer: OK (false) goes on; Cancel writes every modified database to its
    /// backup file and ends the process through the crash reporter, with the backups in its report.
    void OnAssertion(bool quit) const;

    /// Where the crash reporter writes its reports: "CrashReports" in the editor's settings folder.
    static std::string CrashReportFolder();

private:
    void InstallServices();
    void RemoveServices();
    void OnUnansweredHelp(wxHelpEvent& event);

    std::unique_ptr<VSgbEditorApp> mEditor;
    std::unique_ptr<VSgbProfile> mProfile;
    bool mServicesInstalled = false;
    bool mCrashReporterInstalled = false;
    std::optional<int> mRegistrationExit;
    /// Windows whose painting failed an assertion: they are not painted again.
    mutable std::set<const wxWindow*> mUnpaintable;
};

} // namespace editor
