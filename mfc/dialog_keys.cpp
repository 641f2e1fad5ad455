#include "mfc/dialog_keys.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/cshelp.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <cctype>
#include <vector>

namespace editor {

namespace {

bool Usable(const wxWindow* window)
{
    return window && window->IsShown() && window->IsEnabled();
}

/// A control on which Return has no meaning of its own in a dialog (the toolkit would open a choice's
/// list, toggle a check box or activate a list row instead), or a text that is only shown.
bool LeavesReturnToTheDialog(wxWindow* focus)
{
    wxWindow* parent = focus->GetParent();
    if (auto* text = dynamic_cast<wxTextCtrl*>(focus))
        return !text->IsEditable(); // a text to read only: Return has no line to break
    return dynamic_cast<wxChoice*>(focus) || dynamic_cast<wxCheckBox*>(focus) || dynamic_cast<wxRadioButton*>(focus)
        || dynamic_cast<wxListBox*>(focus) || dynamic_cast<wxListCtrl*>(focus) || dynamic_cast<wxListCtrl*>(parent)
        || dynamic_cast<wxBookCtrlBase*>(focus);
}

/// A control that takes no typed text: a letter typed there is a mnemonic.
bool TakesNoText(wxWindow* focus)
{
    return dynamic_cast<wxButton*>(focus) || dynamic_cast<wxCheckBox*>(focus) || dynamic_cast<wxRadioButton*>(focus)
        || dynamic_cast<wxBookCtrlBase*>(focus);
}

void Press(wxWindow& control, wxEventType type, int value)
{
    wxCommandEvent click(type, control.GetId());
    click.SetEventObject(&control);
    click.SetInt(value);
    control.ProcessWindowEvent(click);
}

/// The dialog's labelled controls in creation order (those of an inner top-level window left out).
void CollectLabelled(wxWindow& window, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        if (dynamic_cast<wxButton*>(child) || dynamic_cast<wxCheckBox*>(child) || dynamic_cast<wxRadioButton*>(child)
            || dynamic_cast<wxStaticText*>(child))
            out.push_back(child);
        else
            CollectLabelled(*child, out);
    }
}

/// The control after a label, in its parent's order, that can take the focus.
wxWindow* ControlAfter(wxWindow& label)
{
    wxWindow* parent = label.GetParent();
    if (!parent)
        return nullptr;
    bool after = false;
    for (wxWindow* sibling : parent->GetChildren()) {
        if (sibling == &label) {
            after = true;
            continue;
        }
        if (after && !dynamic_cast<wxStaticText*>(sibling) && Usable(sibling) && sibling->CanAcceptFocus())
            return sibling;
    }
    return nullptr;
}

/// The marked letter typed: the one control it marks is pressed (a label's gives the focus to the
/// control after it); of several, the next one after the focus only takes the focus.
bool PressMarked(wxTopLevelWindow& dialog, wxWindow* focus, char letter)
{
    std::vector<wxWindow*> labelled;
    CollectLabelled(dialog, labelled);
    std::vector<wxWindow*> marked;
    for (wxWindow* control : labelled)
        if (control->IsEnabled() && MarkedLetter(control->GetLabel().utf8_str()) == letter)
            marked.push_back(control);
    if (marked.empty())
        return false;
    if (marked.size() > 1) {
        std::size_t next = 0;
        for (std::size_t i = 0; i < marked.size(); ++i)
            if (marked[i] == focus)
                next = (i + 1) % marked.size();
        wxWindow* target = dynamic_cast<wxStaticText*>(marked[next]) ? ControlAfter(*marked[next]) : marked[next];
        if (target)
            target->SetFocus();
        return true;
    }
    wxWindow* control = marked.front();
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        box->SetFocus();
        box->SetValue(!box->GetValue());
        Press(*box, wxEVT_CHECKBOX, box->GetValue() ? 1 : 0);
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
        radio->SetFocus();
        radio->SetValue(true);
        Press(*radio, wxEVT_RADIOBUTTON, 1);
    } else if (dynamic_cast<wxStaticText*>(control)) {
        if (wxWindow* target = ControlAfter(*control))
            target->SetFocus();
    } else {
        Press(*control, wxEVT_BUTTON, 0);
    }
    return true;
}

void OnDialogKey(wxTopLevelWindow& dialog, bool helpFromFocus, wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    wxWindow* focus = wxWindow::FindFocus();
    const auto within = [&dialog](wxWindow* window) {
        return window && (window == &dialog || dialog.IsDescendant(window));
    };
    // no control has the keyboard while the dialog is in front, or the toolkit still names another
    // window's control while the key came to this dialog (a window manager gave the dialog the
    // keyboard before any of its controls took it): the keys are the dialog's own
    const bool stale = !within(focus) && within(dynamic_cast<wxWindow*>(event.GetEventObject()));
    const bool none = (!focus && dialog.IsActive()) || stale;
    if (none)
        focus = nullptr;
    const bool inside = none || within(focus);
    if (key == WXK_F1 && !event.HasAnyModifiers()) {
        AskHelp(helpFromFocus && focus && inside ? *focus : dialog);
        return;
    }
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers() && inside
        && (none || LeavesReturnToTheDialog(focus))) {
        if (wxWindow* button = DefaultButtonOf(dialog)) {
            Press(*button, wxEVT_BUTTON, 0);
            return;
        }
    }
    if ((event.GetModifiers() & ~wxMOD_SHIFT) == 0 && key > 0 && key < 128 && std::isalnum(key) && inside
        && (none || TakesNoText(focus))
        && PressMarked(dialog, focus, static_cast<char>(std::toupper(key))))
        return;
    event.Skip();
}

} // namespace

char MarkedLetter(const char* label)
{
    for (const char* at = label; at && *at; ++at) {
        if (*at != '&')
            continue;
        if (at[1] == '&') {
            ++at;
            continue;
        }
        return at[1] ? static_cast<char>(std::toupper(static_cast<unsigned char>(at[1]))) : '\0';
    }
    return '\0';
}

void AskHelp(wxWindow& source)
{
    wxHelpEvent request(wxEVT_HELP, source.GetId(), wxDefaultPosition, wxHelpEvent::Origin_Keyboard);
    request.SetEventObject(&source);
    source.ProcessWindowEvent(request);
}

wxWindow* DefaultButtonOf(wxTopLevelWindow& dialog)
{
    if (auto* button = dynamic_cast<wxButton*>(dialog.GetDefaultItem()); Usable(button))
        return button;
    if (auto* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK)); Usable(ok))
        return ok;
    return nullptr;
}

void InstallDialogKeys(wxTopLevelWindow& dialog, bool helpFromFocus)
{
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog, helpFromFocus](wxKeyEvent& event) { OnDialogKey(dialog, helpFromFocus, event); });
}

} // namespace editor
