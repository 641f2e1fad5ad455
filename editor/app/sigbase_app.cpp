#include "editor/app/sigbase_app.h"

#include "editor/app/about_window.h"
#include "editor/app/editor_app.h"
#include "editor/app/help_book.h"
#include "editor/app/program_dialogs.h"

#include "editor/adapters/plugin_events.h"
#include "editor/automation/automation.h"
#include "editor/dialogs/object_status.h"
#include "editor/document/sgb_document.h"
#include "editor/gui/help.h"
#include "editor/plugins/modify_rights.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/dialogs/oledb_check.h"
#include "editor/gui/object_status_dialog.h"
#include "editor/gui/oledb_errors_dialog.h"
#include "editor/profile/profile.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"

#include "mfc/assertion.h"

#include "platform/crash/crash_report.h"
#include "platform/pipe/pipe.h"
#include "platform/resource/program_questions.h"
#include "platform/ui/ui.h"
#include "editor/shell/wait_cursor.h"
#include "vork/gui/dialog.h"
#include "vork/gui/end_signal.h"

#include <wx/cshelp.h>
#include <wx/utils.h>
#include <wx/dcclient.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace editor {

SigbaseApp::SigbaseApp() = default;

SigbaseApp::~SigbaseApp()
{
    Finish();
}

namespace {

// The system's request to end the process (a logout or shutdown), run from the event loop.
void EndOnTerminateSignal()
{
    auto* app = dynamic_cast<SigbaseApp*>(wxTheApp);
    if (app && app->Editor())
        app->Editor()->EndSession();
    else if (wxTheApp)
        wxTheApp->ExitMainLoop();
}

} // namespace

bool SigbaseApp::OnInit()
{
    // The automation server serves a quarter of the open-file limit: the whole of what is allowed.
    platform::pipe::raiseOpenFileLimit();
    // The signal wakes the loop itself: the toolkit's own handling waits for the next window event.
    // the end request waits for a dialog's run to return to its caller
    vork::gui::wx::watchModalRuns();
    if (!vork::gui::wx::handleSignalInLoop(SIGTERM, EndOnTerminateSignal))
        SetSignalHandler(SIGTERM, [](int) { EndOnTerminateSignal(); });
    // the arguments' bytes as main kept them (a file name need not be UTF-8)
    std::vector<std::string> arguments = platform::resource::keptArguments();
    if (arguments.empty())
        for (int i = 0; i < argc; ++i)
            arguments.push_back(argv[i].utf8_string());
    if (Start(std::move(arguments)))
        return true;
    // A registration ends here too, but as a command with its own exit code.
    mRegistrationExit = mEditor ? mEditor->RegistrationStatus() : std::nullopt;
    return mRegistrationExit.has_value();
}

int SigbaseApp::OnRun()
{
    return mRegistrationExit ? *mRegistrationExit : wxApp::OnRun();
}

int SigbaseApp::OnExit()
{
    const int code = Finish();
    wxApp::OnExit();
    return code;
}

std::string SigbaseApp::CrashReportFolder()
{
    std::string folder;
    GetSettingsFolder(folder);
    return (std::filesystem::path(folder) / "CrashReports").string();
}

bool SigbaseApp::Start(std::vector<std::string> arguments)
{
    if (mEditor)
        return false;
    platform::crash::InstallInfo crash;
    crash.appName = "Sigbase++";
    crash.appVersion = "3.1.21";
    crash.reportFolder = CrashReportFolder();
    mCrashReporterInstalled = platform::crash::install(crash) == 0;

    mEditor = std::make_unique<VSgbEditorApp>();
    mEditor->InstallMessageBoxes();
    mEditor->SetArguments(std::move(arguments));
    mEditor->promptDatabaseFile = PromptDatabaseFile;
    mEditor->promptNewDatabaseFile = PromptNewDatabaseFile;
    mEditor->showAbout = ShowAboutWindow;
    InstallServices();
    try {
        if (!mEditor->InitInstance())
            return false;
        CallAfter([] { platform::crash::faultIfPlanted(); });
        return true;
    } catch (const VSgbAssertException& assertion) {
        OnAssertion(assertion.quit);
        return false;
    }
}

int SigbaseApp::Finish()
{
    if (!mEditor)
        return 0;
    const int code = mEditor->OnToolkitExit();
    mEditor.reset();
    RemoveServices();
    mUnpaintable.clear();
    if (mCrashReporterInstalled)
        platform::crash::uninstall();
    mCrashReporterInstalled = false;
    return code;
}

void SigbaseApp::InstallServices()
{
    // The profile of this run, read once now rather than whenever it is first asked for.
    mProfile = std::make_unique<VSgbProfile>();
    InstallSgbProfile(mProfile.get());
    // The framework's checks (the document templates') fail as the editor's own assertions do.
    mfc::SetAssertHandler(&AssertFailed);
    InstallFileDialogs();
    // The results of object checks and the provider's error records in their dialogs, not in plain
    // message boxes.
    InstallObjectStatusDialog();
    InstallOleDbErrorsDialog();
    // A refused key or command rings the toolkit's bell.
    SetBeepHandler([] { wxBell(); });
    // Long commands show the toolkit's busy cursor.
    SetWaitCursorShow([](bool shown) {
        if (shown)
            wxBeginBusyCursor();
        else
            wxEndBusyCursor();
    });
    // The plug-ins get the automation objects of the databases, and their events' objects and the
    // attribute rights ask the first open document.
    InstallPlugInAutomation();
    // Help requests of the windows open the editor's help book (a plug-in's own book when named).
    SetHelpHandler([this](const std::string& file, unsigned context) {
        const std::string book = file.empty() && mEditor ? mEditor->m_pszHelpFilePath : file;
        const std::string page = file.empty() ? HelpPageOfRequest(context) : HelpPageFor(HelpRequestWindow());
        if (!ShowHelpPage(book, page))
            platform::ui::messageBox("Unable to start help.", {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
    });
    // A plug-in's help request opens the editor's help at its context.
    SetPlugInHelp([](unsigned context) { ShowHelp(std::string(), context); });
    // F1 in a dialog that answers no help itself: the page of the dialog on top.
    Bind(wxEVT_HELP, &SigbaseApp::OnUnansweredHelp, this);
    SetFirstDocumentSource([this]() -> VSgbDocument* {
        return mEditor && !mEditor->GetDocTemplates().empty() ? mEditor->GetFirstDocument() : nullptr;
    });
    mServicesInstalled = true;
}

void SigbaseApp::RemoveServices()
{
    if (!mServicesInstalled)
        return;
    InstallSgbProfile(nullptr);
    mProfile.reset();
    mfc::SetAssertHandler(nullptr);
    RemoveFileDialogs();
    SetObjectStatusDialogHandler({});
    SetOleDbErrorsDialogHandler({});
    SetWaitCursorShow({});
    SetBeepHandler({});
    SetPlugInAutomation({});
    SetEventObjects({});
    SetFirstDocumentSource({});
    SetHelpHandler({});
    SetPlugInHelp({});
    Unbind(wxEVT_HELP, &SigbaseApp::OnUnansweredHelp, this);
    CloseHelp();
    mServicesInstalled = false;
}

void SigbaseApp::OnUnansweredHelp(wxHelpEvent&)
{
    ShowHelp(std::string(), 0);
}

void SigbaseApp::OnAssertion(bool quit) const
{
    if (!mEditor || mEditor->OnAssertionInLoop(VSgbAssertException(quit)))
        return;
    // Cancel: the work survives in the backups, which the report also copies; the reporter's
    // handler of the abort then writes the report and ends the process.
    for (const std::string& backup : mEditor->KeepUnsavedDatabases())
        platform::crash::addFile(backup, "Unsaved database", 1);
    std::abort();
}

bool SigbaseApp::OnExceptionInMainLoop()
{
    try {
        throw;
    } catch (const VSgbAssertException& assertion) {
        OnAssertion(assertion.quit);
        return true;
    }
}

void SigbaseApp::ProcessPendingEvents()
{
    try {
        wxApp::ProcessPendingEvents();
    } catch (const VSgbAssertException& assertion) {
        // The rest of the queue runs at the next turn of the loop.
        OnAssertion(assertion.quit);
    }
}

void SigbaseApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const
{
    const bool paint = event.GetEventType() == wxEVT_PAINT;
    wxWindow* window = paint ? dynamic_cast<wxWindow*>(event.GetEventObject()) : nullptr;
    if (window && mUnpaintable.count(window)) {
        // A window whose paint failed stays blank instead of failing again at every exposure.
        wxPaintDC dc(window);
        dc.SetBackground(window->GetBackgroundColour());
        dc.Clear();
        return;
    }
    try {
        // A box shown from inside a paint would let the paint run again under it: the box waits.
        std::optional<VSgbHeldAssertions> held;
        if (paint)
            held.emplace();
        wxApp::CallEventHandler(handler, functor, event);
    } catch (const VSgbAssertException& assertion) {
        if (!paint) {
            OnAssertion(assertion.quit);
            return;
        }
        if (window) {
            mUnpaintable.insert(window);
            window->Bind(wxEVT_DESTROY, [this, window](wxWindowDestroyEvent& destroyed) {
                destroyed.Skip();
                if (destroyed.GetEventObject() == window)
                    mUnpaintable.erase(window);
            });
        }
        auto* self = const_cast<SigbaseApp*>(this);
        self->CallAfter([self] {
            if (HasHeldAssertion())
                self->OnAssertion(ShowHeldAssertion());
        });
    }
}

} // namespace editor
