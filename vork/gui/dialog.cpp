// The dialog base.
#include "vork/gui/dialog.h"

#include "vork/base/flag_scope.h"
#include "vork/settings/settings_property.h"

#include <wx/display.h>

#include <algorithm>

namespace vork::gui::wx {

Dialog::Dialog(wxWindow* parent, const String& title, long style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style)
{
    Bind(wxEVT_BUTTON, &Dialog::onButton, this);
}

Dialog::~Dialog() = default;

void Dialog::onButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == GetAffirmativeId()) {
        runGuarded(event);
    } else if (id == wxID_APPLY) {
        if (Validate())
            TransferDataFromWindow();
    } else if (id == GetEscapeId() || (id == wxID_CANCEL && GetEscapeId() == wxID_ANY)) {
        rejectGuarded(event);
    } else {
        event.Skip();
    }
}

void Dialog::finish(int code)
{
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

void Dialog::runGuarded(wxCommandEvent&)
{
    if (running_)
        return;
    GuardedPtr<Dialog> self(this);
    {
        FlagScope scope(running_, true);
        if (!Validate() || !TransferDataFromWindow())
            return;
        finish(wxID_OK);
    }
    if (self)
        accepted.emit();
}

void Dialog::rejectGuarded(wxCommandEvent&)
{
    if (running_)
        return;
    GuardedPtr<Dialog> self(this);
    {
        FlagScope scope(running_, true);
        finish(wxID_CANCEL);
    }
    if (self)
        rejected.emit();
}

std::shared_ptr<SettingsProperty> Dialog::geometryProperty(const String& key)
{
    return SettingsPropertyLambda::create(key, this);
}

void Dialog::centreOn(wxWindow* window)
{
    if (!window) {
        CentreOnScreen();
        return;
    }
    const wxRect over = window->GetScreenRect();
    int index = wxDisplay::GetFromWindow(window);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    const wxSize size = GetSize();
    int x = over.x + (over.width - size.x) / 2;
    int y = over.y + (over.height - size.y) / 2;
    x = std::max(area.x, std::min(x, area.GetRight() + 1 - size.x));
    y = std::max(area.y, std::min(y, area.GetBottom() + 1 - size.y));
    Move(x, y);
}

bool Dialog::Show(bool show)
{
    const bool changed = wxDialog::Show(show);
    if (!show && destroyOnHide_)
        Destroy();
    return changed;
}

} // namespace vork::gui::wx
