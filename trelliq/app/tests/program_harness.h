// The program under test: the tests of this program run inside the event loop of the program's own
// application object (ProgramApp, as the built program starts it) once its start-up is done.
#pragma once

#include "trelliq/app/main_frame.h"

#include <wx/gdicmn.h>
#include <wx/toplevel.h>

#include <chrono>
#include <functional>
#include <string>

class ConfigureTab;

namespace programtest {

/// How long a modal dialog may run with nobody ending it: then it fails the running test, named by
/// its title and texts, and is cancelled.
std::chrono::milliseconds& unansweredModalLimit();

/// The started program's main window.
AppMainFrame& frame();
ConfigureTab& configureTab();
/// A new untouched setup of the default display model; unsaved changes are dropped.
void newSetup();
/// Triggers a main window action as its menu item or shortcut does.
void trigger(const char* actionId);
/// The undo history and the setup check docked by their actions; false when they do not show.
bool dockBothPanels();
/// Runs the event loop until done() or the time is up; done()'s last answer.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000);
/// A click of the simulated mouse in the middle of a window, as a user clicks.
void clickOn(wxWindow* window);
/// The first window of type T below the parent, or null.
template <class T> T* descendant(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* deeper = descendant<T>(child))
            return deeper;
    }
    return nullptr;
}

/// The first shown top-level window of type T, or null.
template <class T> T* shownTopLevel()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<T*>(window); found && found->IsShown())
            return found;
    return nullptr;
}

/// Puts the main window back where and as large as it was when the scope began, for a test that
/// moves it.
class KeepMainWindowPlace
{
public:
    KeepMainWindowPlace();
    ~KeepMainWindowPlace();
    KeepMainWindowPlace(const KeepMainWindowPlace&) = delete;
    KeepMainWindowPlace& operator=(const KeepMainWindowPlace&) = delete;

private:
    wxRect place_;
};

/// Closes a panel of the main window, docked or floating, as its close button does; true when it
/// is gone.
bool closeDockedPanel(wxWindow* panel);

/// At the end of the scope closes the undo history and setup check panels, which a test opens and
/// the tests after it do not expect.
class ClosePanelsAtEnd
{
public:
    ClosePanelsAtEnd() = default;
    ~ClosePanelsAtEnd();
    ClosePanelsAtEnd(const ClosePanelsAtEnd&) = delete;
    ClosePanelsAtEnd& operator=(const ClosePanelsAtEnd&) = delete;
};

/// Every text a dialog shows (a message box's message, else every label), one per line.
std::string dialogText(wxDialog* dialog);

} // namespace programtest
