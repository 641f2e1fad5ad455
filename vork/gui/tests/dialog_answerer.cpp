// Answering and photographing modal dialogs in tests.
#include "vork/gui/tests/dialog_answerer.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/dialog.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>

namespace vork::gui::wx::testing {

DialogAnswerer::DialogAnswerer(std::string name, std::function<void(wxDialog*)> answer)
    : name_(std::move(name))
    , answer_(std::move(answer))
{
    // Dialogs opened from here until the destructor's Unregister go through Enter, so the object's
    // scope decides which ones are answered.
    Register();
}

DialogAnswerer::~DialogAnswerer()
{
    Unregister();
}

int DialogAnswerer::Enter(wxDialog* dialog)
{
    // A second Enter for a dialog still listed would queue a second answer. Exit takes the dialog
    // off the list, so a later run of the same dialog is answered anew.
    if (std::find(active_.begin(), active_.end(), dialog) != active_.end())
        return wxID_NONE;
    active_.push_back(dialog);
    titles_.push_back(dialog->GetTitle().utf8_string());
    const std::string shot = name_ + "-" + std::to_string(count_ + 1);
    wxWeakRef<wxDialog> weak(dialog);
    // Enter comes before the dialog's own loop runs, so the answer is queued for that loop to
    // deliver. count_ rises before answer_ is called: a dialog opened from the first answer is
    // photographed as number 2.
    dialog->CallAfter([this, weak, shot] {
        if (wxDialog* d = weak.get()) {
            saveScreenshot(d, shot);
            if (weak.get()) {
                ++count_;
                answer_(d);
            }
        }
    });
    return wxID_NONE; // show it
}

void DialogAnswerer::Exit(wxDialog* dialog)
{
    std::erase(active_, dialog);
}

bool clickButton(wxDialog* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    if (!button)
        return false;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    return true;
}

void pressKey(wxDialog* dialog, int keyCode)
{
    const wxRect r = dialog->GetScreenRect();
    const wxPoint spot(r.x + 3, r.y + 3); // the dialog's own background, not a button
    wxUIActionSimulator sim;
    sim.MouseMove(spot);
    qor::testing::pumpUntil([spot] { return wxGetMousePosition() == spot; }, 2000);
    qor::testing::pumpUntil([dialog] { return dialog->IsActive(); }, 2000);
    qor::testing::pumpFor(20);
    sim.Char(keyCode);
}

void escapeOrEnd(wxDialog* dialog, int stayedOpen)
{
    wxWeakRef<wxDialog> weak(dialog);
    pressKey(dialog, WXK_ESCAPE);
    // Pumping can destroy the dialog, hence the weak reference; EndModal is reached only after the
    // wait ran out with the dialog still there.
    if (!qor::testing::pumpUntil([&weak] { return !weak || !weak->IsModal(); }, 1000) && weak)
        weak->EndModal(stayedOpen);
}

} // namespace vork::gui::wx::testing
