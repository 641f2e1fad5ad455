// Helpers of the shell tests: the texts a dialog shows, answering dialogs, and a fresh main frame.
#pragma once

#include "trelliq/app/main_frame.h"
#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/settings/user_settings.h"
#include "vork/gui/task_button.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

namespace shelltest {

inline void collectTexts(wxWindow* window, std::string& out)
{
    if (auto* text = dynamic_cast<wxStaticText*>(window))
        out += text->GetLabel().utf8_string() + "\n";
    if (auto* task = dynamic_cast<vork::gui::wx::TaskButton*>(window))
        out += vork::toUtf8(task->content().title) + "\n" + vork::toUtf8(task->content().note) + "\n"
            + vork::toUtf8(task->content().description) + "\n";
    else if (auto* button = dynamic_cast<wxControl*>(window); button && !dynamic_cast<wxStaticText*>(window))
        out += button->GetLabel().utf8_string() + "\n";
    for (wxWindow* child : window->GetChildren())
        collectTexts(child, out);
}

/// The message of a message box, or every label of another dialog, one per line.
inline std::string dialogText(wxDialog* dialog)
{
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        return box->GetMessage().utf8_string();
    std::string out;
    collectTexts(dialog, out);
    return out;
}

/// Types name into the setup browser's name field and presses its main button.
inline void answerFileDialog(wxDialog* dialog, const wxString& name)
{
    if (auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow("name")))
        field->ChangeValue(name);
    if (auto* browser = dynamic_cast<BrowseSetupDialog*>(dialog))
        browser->acceptSelection();
    else
        dialog->EndModal(wxID_OK);
}

/// A main frame without its start-up; closed and destroyed by the test. A new frame reads the
/// settings files: what the test has set so far is stored first, so that the frame reads that and
/// not what an earlier test of the process left there.
inline AppMainFrame* makeFrame()
{
    UserSettings::instance().saveAll();
    auto* frame = new AppMainFrame();
    frame->Show();
    return frame;
}

} // namespace shelltest
