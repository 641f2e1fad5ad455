// Message boxes and task dialogs of library code as the program's own boxes.
#include "vork/gui/ui_boxes.h"

#include "vork/base/format.h"
#include "vork/gui/custom_dialog.h"
#include "vork/gui/message_box.h"
#include "vork/gui/task_dialog.h"
#include "vork/thread/app.h"
#include "vork/widgets/keyboard_return.h"

#include <wx/artprov.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>

namespace vork::gui::wx {

namespace ui = platform::ui;

namespace {

// Searches the window and its descendants by address alone. wanted is never dereferenced, so it
// may point to a window that no longer exists.
bool holds(wxWindow* window, const void* wanted)
{
    if (static_cast<const void*>(window) == wanted)
        return true;
    for (wxWindow* child : window->GetChildren())
        if (holds(child, wanted))
            return true;
    return false;
}

/// The owner only when it is a window the program still has; library code passes a plain pointer.
wxWindow* liveWindow(void* owner)
{
    if (!owner)
        return nullptr;
    // The cast back to wxWindow* happens only after the address was found among the existing
    // windows. An owner that is not found gives null, and the box then opens without one.
    for (wxWindow* top : wxTopLevelWindows)
        if (holds(top, owner))
            return static_cast<wxWindow*>(owner);
    return nullptr;
}

/// What the program keeps on top at start-up (the splash) makes way before a box shows.
void makeWayForABox()
{
    if (theApp)
        theApp->onBeforeMessageBox();
}

String utf8(const std::string& text)
{
    return String::fromUtf8(text.data(), text.size());
}

// A style without icon bits gives a null icon. Task dialogs use this too, with their icon value in
// the same bits.
Icon iconOf(unsigned style)
{
    const char* art = nullptr;
    switch (style & ui::MB_ICONMASK) {
    case ui::MB_ICONERROR: art = wxART_ERROR; break;
    case ui::MB_ICONWARNING: art = wxART_WARNING; break;
    case ui::MB_ICONQUESTION: art = wxART_QUESTION; break;
    case ui::MB_ICONINFORMATION: art = wxART_INFORMATION; break;
    default: return Icon();
    }
    return IconSourceScaled::create(wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX));
}

int toolkitIcon(unsigned style)
{
    switch (style & ui::MB_ICONMASK) {
    case ui::MB_ICONERROR: return wxICON_ERROR;
    case ui::MB_ICONWARNING: return wxICON_WARNING;
    case ui::MB_ICONQUESTION: return wxICON_QUESTION;
    case ui::MB_ICONINFORMATION: return wxICON_INFORMATION;
    // Zero adds nothing when the caller combines it with the button flags.
    default: return 0;
    }
}

String buttonLabel(int answer)
{
    switch (answer) {
    case ui::IDOK: return translate("OK");
    case ui::IDCANCEL: return translate("Cancel");
    case ui::IDABORT: return translate("&Abort");
    case ui::IDRETRY: return translate("&Retry");
    case ui::IDIGNORE: return translate("&Ignore");
    case ui::IDYES: return translate("&Yes");
    case ui::IDNO: return translate("&No");
    case ui::IDTRYAGAIN: return translate("&Try Again");
    case ui::IDCONTINUE: return translate("&Continue");
    default: return String();
    }
}

/// Button sets without a toolkit box: the buttons in a row, the default one focused.
int plainButtonBox(const ui::MessageBoxRequest& request, wxWindow* owner)
{
    makeWayForABox();
    const std::vector<int> buttons = ui::buttonsOf(request.style);
    const int preferred = ui::defaultAnswer(request.style);
    TaskDialogConfig config;
    config.title = utf8(request.caption);
    config.text = utf8(request.text);
    config.icon = iconOf(request.style);
    config.defaultButton = preferred;
    for (int answer : buttons)
        config.commonButtons.emplace_back(answer, buttonLabel(answer), 0, 0x900);
    auto* dialog = new TaskDialog(owner, config);
    const bool cancels = std::find(buttons.begin(), buttons.end(), ui::IDCANCEL) != buttons.end();
    // Escape is tied to Cancel only when the set has that button; wxID_NONE switches it off for
    // sets such as abort, retry and ignore.
    dialog->SetEscapeId(cancels ? ui::IDCANCEL : wxID_NONE);
    // The dialog may be destroyed while its modal loop runs; the weak reference then turns null
    // and Destroy() is not called on a dead window.
    wxWeakRef<wxDialog> weak(dialog);
    const int result = dialog->ShowModal();
    if (wxDialog* d = weak.get())
        d->Destroy();
    // ShowModal() can return a value that belongs to no button of the set. The caller then gets
    // Cancel if the set has it, and the default answer otherwise.
    if (std::find(buttons.begin(), buttons.end(), result) != buttons.end())
        return result;
    return cancels ? ui::IDCANCEL : preferred;
}

} // namespace

namespace {

// Translates the requested style into toolkit flags and the toolkit's answer back. Only four
// button sets have toolkit flags; the rest go to plainButtonBox() with the owner already checked.
int showToolkitBox(const ui::MessageBoxRequest& request)
{
    wxWindow* owner = liveWindow(request.owner);
    const unsigned set = request.style & ui::MB_TYPEMASK;
    const unsigned defaultButton = request.style & ui::MB_DEFMASK;
    int style = toolkitIcon(request.style);
    switch (set) {
    case ui::MB_OK: style |= wxOK; break;
    case ui::MB_OKCANCEL:
        // The second button of this set is Cancel, so a second default maps to wxCANCEL_DEFAULT.
        // In the sets with Yes and No the second button is No, and Cancel comes third.
        style |= wxOK | wxCANCEL | (defaultButton == ui::MB_DEFBUTTON2 ? wxCANCEL_DEFAULT : 0);
        break;
    case ui::MB_YESNO: style |= wxYES_NO | (defaultButton == ui::MB_DEFBUTTON2 ? wxNO_DEFAULT : 0); break;
    case ui::MB_YESNOCANCEL:
        style |= wxYES_NO | wxCANCEL
            | (defaultButton == ui::MB_DEFBUTTON2 ? wxNO_DEFAULT : defaultButton == ui::MB_DEFBUTTON3 ? wxCANCEL_DEFAULT : 0);
        break;
    default: return plainButtonBox(request, owner);
    }
    switch (AppMessageBox(utf8(request.text), style, owner, utf8(request.caption))) {
    case wxID_OK: return ui::IDOK;
    case wxID_YES: return ui::IDYES;
    case wxID_NO: return ui::IDNO;
    // A cancelled box must not return an answer its set lacks: a box with only OK reports OK, one
    // with Yes and No reports No, and only the sets with a Cancel button report Cancel.
    case wxID_CANCEL: return set == ui::MB_OK ? ui::IDOK : set == ui::MB_YESNO ? ui::IDNO : ui::IDCANCEL;
    default: return ui::defaultAnswer(request.style);
    }
}

} // namespace

int showUiMessageBox(const ui::MessageBoxRequest& request)
{
    // Created before the box opens and asked to give back only after it has closed, so the answer
    // is stored in between.
    const KeyboardReturn keyboard;
    const int answer = showToolkitBox(request);
    keyboard.giveBack();
    return answer;
}

ui::TaskDialogResult showUiTaskDialog(const ui::TaskDialogRequest& request)
{
    makeWayForABox();
    TaskDialogConfig config;
    config.title = utf8(request.title);
    config.heading = utf8(request.heading);
    config.text = utf8(request.text);
    config.icon = iconOf(request.icon);
    config.verificationText = utf8(request.verificationText);
    // The requested default comes first, then the first button. A request without buttons gets -1,
    // as its OK button is only added further down.
    config.defaultButton = request.defaultButton != 0 ? request.defaultButton
        : request.buttons.empty()                     ? -1
                                                      : request.buttons.front().id;
    int cancelId = ui::IDCANCEL;
    const String cancelText = translate("Cancel");
    for (const ui::TaskDialogButton& b : request.buttons) {
        // "Save\nWrites the file" becomes the label "Save" with the note "Writes the file".
        // Without a line break, substr() takes the whole label and the note stays empty.
        const std::size_t line = b.label.find('\n');
        const String label = utf8(b.label.substr(0, line));
        const String note = line == std::string::npos ? String() : utf8(b.label.substr(line + 1));
        // A button counts as Cancel by its id or by its translated label. One labelled "Cancel"
        // with id 7 sets cancelId to 7, so Escape answers with the caller's own id. It also joins
        // the common buttons, while the others become command buttons.
        if (b.id == ui::IDCANCEL || label == cancelText) {
            cancelId = b.id;
            config.commonButtons.emplace_back(b.id, label, 0, 0x900);
        } else {
            config.commandButtons.emplace_back(b.id, label, 0, 0, Icon(), note);
        }
    }
    if (request.buttons.empty())
        config.commonButtons.emplace_back(ui::IDOK, translate("OK"), 0, 0x900);
    auto* dialog = new TaskDialog(liveWindow(request.owner), config);
    dialog->SetEscapeId(cancelId);
    wxWeakRef<wxDialog> weak(dialog);
    const int answer = dialog->ShowModal();
    ui::TaskDialogResult result;
    // The check box has to be read before Destroy(), and only if the dialog still exists;
    // otherwise verified keeps its initial value.
    if (weak.get()) {
        result.verified = dialog->isVerificationChecked();
        dialog->Destroy();
    }
    const bool known = std::any_of(request.buttons.begin(), request.buttons.end(),
        [answer](const ui::TaskDialogButton& b) { return b.id == answer; });
    // An answer that is neither a requested button nor the OK added for an empty list is reported
    // as cancelId. Closing a dialog without buttons in some other way therefore gives IDCANCEL.
    result.button = known || (request.buttons.empty() && answer == ui::IDOK) ? answer : cancelId;
    return result;
}

// Both handlers are free functions that keep no state between calls, so no object has to outlive
// the registration.
void installUiBoxes()
{
    ui::setMessageBoxHandler(showUiMessageBox);
    ui::setTaskDialogHandler(showUiTaskDialog);
}

} // namespace vork::gui::wx
