// The dialog base.
#include "vork/gui/dialog.h"

#include "vork/settings/gui/window_frame.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/settings/settings_property.h"
#include "vork/widgets/text_edit.h"

#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace vork::gui::wx {

namespace {

// The modal runs under way, the innermost last, as the toolkit reports every dialog's run: entered
// before the run's loop starts, left once it has returned.
class ModalRuns : public wxModalDialogHook
{
public:
    static ModalRuns& instance()
    {
        static ModalRuns* runs = [] {
            auto* made = new ModalRuns; // lives to the end of the process, as the toolkit's hooks do
            made->Register();
            return made;
        }();
        return *runs;
    }
    /// Whether a run entered after the dialog's own one is still under way (a dialog that went away
    /// during its run counts no more).
    bool runOver(const wxDialog* dialog) const
    {
        const auto at = std::find_if(open_.begin(), open_.end(), [dialog](const wxWeakRef<wxDialog>& d) { return d.get() == dialog; });
        return at != open_.end() && std::any_of(at + 1, open_.end(), [](const wxWeakRef<wxDialog>& d) { return d.get() != nullptr; });
    }
    bool anyRun() const
    {
        return std::any_of(open_.begin(), open_.end(), [](const wxWeakRef<wxDialog>& d) { return d.get() != nullptr; });
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        // a dialog may pass the hook twice (its own run, then its base's)
        std::erase_if(open_, [](const wxWeakRef<wxDialog>& d) { return !d.get(); });
        if (std::none_of(open_.begin(), open_.end(), [dialog](const wxWeakRef<wxDialog>& d) { return d.get() == dialog; }))
            open_.emplace_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        std::erase_if(open_, [dialog](const wxWeakRef<wxDialog>& d) { return !d.get() || d.get() == dialog; });
    }

private:
    std::vector<wxWeakRef<wxDialog>> open_;
};

} // namespace

void watchModalRuns()
{
    ModalRuns::instance();
}

namespace {
int popupRuns = 0; // the popup menus whose calls have not returned yet
}

bool modalRunUnderWay()
{
    return popupRuns > 0 || ModalRuns::instance().anyRun();
}

int popupMenuSelection(wxWindow& window, wxMenu& menu, const wxPoint& at)
{
    ++popupRuns;
    struct Left
    {
        ~Left() { --popupRuns; }
    } left;
    return window.GetPopupMenuSelectionFromUser(menu, at);
}

Dialog::Dialog(wxWindow* parent, const String& title, long style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style)
{
    ModalRuns::instance(); // watching before this dialog's first run
    Bind(wxEVT_BUTTON, &Dialog::onButton, this);
    Bind(wxEVT_CHAR_HOOK, &Dialog::onCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &Dialog::onCloseWindow, this);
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

namespace {

// Buttons of the dialog (task buttons included) that a user can press now.
void collectAnswers(const wxWindow* window, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (dynamic_cast<wxAnyButton*>(child) || child->GetName() == "button") {
            if (child->IsShown() && child->IsEnabled() && child->GetId() != wxID_ANY)
                out.push_back(child);
            continue;
        }
        collectAnswers(child, out);
    }
}

} // namespace

int Dialog::negativeAnswerId() const
{
    if (GetEscapeId() != wxID_ANY)
        return GetEscapeId();
    std::vector<wxWindow*> answers;
    collectAnswers(this, answers);
    for (int id : { int(wxID_CANCEL), int(wxID_NO), int(wxID_CLOSE) })
        for (wxWindow* button : answers)
            if (button->GetId() == id)
                return id;
    if (answers.size() == 1 && answers.front()->GetId() == wxID_OK)
        return wxID_OK;
    return wxID_NONE;
}

bool Dialog::pressButton(int id)
{
    if (id == wxID_NONE || id == wxID_ANY)
        return false;
    std::vector<wxWindow*> answers;
    collectAnswers(this, answers);
    for (wxWindow* button : answers)
        if (button->GetId() == id) {
            wxCommandEvent event(wxEVT_BUTTON, id);
            event.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(event);
            return true;
        }
    return false;
}

namespace {

std::function<void(Dialog&)>& helpOpener()
{
    static std::function<void(Dialog&)> opener;
    return opener;
}

} // namespace

void Dialog::setHelpOpener(std::function<void(Dialog&)> opener)
{
    helpOpener() = std::move(opener);
}

void Dialog::setEnterButton(wxWindow* button)
{
    enterButton_ = button;
}

namespace {

// Controls that do something of their own with Return.
bool takesReturn(wxWindow* focus)
{
    if (!focus || dynamic_cast<wxAnyButton*>(focus))
        return true;
    if (auto* text = dynamic_cast<wxTextCtrl*>(focus); text && text->IsMultiLine())
        return true;
    // a cell editor (on a grid's viewport) ends its edit with Return; the grid itself does not
    if (dynamic_cast<wxTextEntry*>(focus))
        for (wxWindow* up = focus->GetParent(); up && !up->IsTopLevel(); up = up->GetParent())
            if (up->GetName() == "viewport")
                return true;
    return false;
}

} // namespace

void Dialog::onCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE && helpOpener()) {
        helpOpener()(*this);
        return;
    }
    const int key = event.GetKeyCode();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_NONE && enterButton_
        && enterButton_->IsShownOnScreen() && enterButton_->IsEnabled()) {
        // the control the key came to: the toolkit's record of the focus can still name a window
        // under the dialog when it was opened from a popup menu
        wxWindow* focus = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!focus || wxGetTopLevelParent(focus) != this)
            focus = wxWindow::FindFocus();
        if (focus && wxGetTopLevelParent(focus) == this && !takesReturn(focus)) {
            if (auto* edit = dynamic_cast<TextEdit*>(focus))
                edit->commit();
            wxCommandEvent press(wxEVT_BUTTON, enterButton_->GetId());
            press.SetEventObject(enterButton_);
            enterButton_->GetEventHandler()->ProcessEvent(press);
            return;
        }
    }
    if (!IsEscapeKey(event) || GetEscapeId() != wxID_ANY) {
        event.Skip();
        return;
    }
    // Escape answers the negative way or not at all: it never presses an affirmative button
    pressButton(negativeAnswerId());
}

void Dialog::onCloseWindow(wxCloseEvent& event)
{
    if (GetEscapeId() != wxID_ANY) {
        event.Skip();
        return;
    }
    // a button handler that closes the dialog again must not come back here
    if (closing_ || !IsShown()) {
        finish(wxID_CANCEL);
        return;
    }
    closing_ = true;
    const bool pressed = pressButton(negativeAnswerId());
    closing_ = false;
    if (!pressed)
        finish(wxID_CANCEL);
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

namespace {

// Marks a guarded accept or reject as running until it ends, unless the dialog died meanwhile.
class RunningMark
{
public:
    RunningMark(Dialog* dialog, bool& flag)
        : dialog_(dialog)
        , flag_(flag)
    {
        flag_ = true;
    }
    ~RunningMark()
    {
        if (dialog_)
            flag_ = false;
    }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
    bool alive() const { return bool(dialog_); }

private:
    GuardedPtr<Dialog> dialog_;
    bool& flag_;
};

} // namespace

void Dialog::runGuarded(wxCommandEvent&)
{
    if (running_)
        return;
    RunningMark mark(this, running_);
    if (!Validate() || !TransferDataFromWindow())
        return;
    finish(wxID_OK);
    if (mark.alive())
        accepted.emit();
}

void Dialog::rejectGuarded(wxCommandEvent&)
{
    if (running_)
        return;
    RunningMark mark(this, running_);
    finish(wxID_CANCEL);
    if (mark.alive())
        rejected.emit();
}

std::shared_ptr<SettingsProperty> Dialog::geometryProperty(const String& key)
{
    return SettingsPropertyLambda::create(key, this);
}

void Dialog::centreOn(wxWindow* window)
{
    // with the window manager's frames counted, the dialog's own and the owner's
    vork::centreOuterOn(this, window);
}

void Dialog::fitToContent()
{
    // the size hints its sizer set; a list's full length is not a least size
    wxSize least = GetMinSize();
    // the title bar's text, its buttons and margins
    if (!GetTitle().empty())
        least.x = std::max(least.x, GetTextExtent(GetTitle()).x + FromDIP(80));
    const int index = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    least.x = std::min(least.x, area.width);
    least.y = std::min(least.y, area.height);
    // the toolkit keeps a window at its size hints: hints beyond the display come down to it
    const wxSize hints = GetMinSize();
    if (hints.x > area.width || hints.y > area.height)
        SetMinSize(wxSize(std::min(hints.x, area.width), std::min(hints.y, area.height)));
    const wxSize now = GetSize();
    const wxSize size(std::max(now.x, least.x), std::max(now.y, least.y));
    if (size != now)
        SetSize(size);
}

wxWindow* Dialog::centringOwner() const
{
    wxWindow* owner = GetParent() ? wxGetTopLevelParent(GetParent()) : nullptr;
    if (!owner && wxTheApp)
        owner = wxTheApp->GetTopWindow();
    if (owner == this)
        return nullptr;
    return owner;
}

bool Dialog::Show(bool show)
{
    if (show && !IsShown()) {
        fitToContent();
        // a kept place counts only while the whole dialog shows there, away from the screen's corner;
        // the manager's frame is learnt first (the dialog then shows at once where it is put, as
        // large as it was made)
        vork::trustRealFrame(this, vork::KeptSize::Outer);
        const wxRect place = vork::outerRect(this);
        const bool keep = keepsPosition_ && isKeepablePlace(place.x, place.y, place.width, place.height);
        if (!keep)
            centreOn(centringOwner());
    }
    const bool changed = wxDialog::Show(show);
    // the toolkit's Destroy hides the window again when other top-level windows exist
    if (!show && destroyOnHide_ && !destroying_) {
        destroying_ = true;
        Destroy();
    }
    return changed;
}

void Dialog::EndModal(int code)
{
    if (IsModal() && ModalRuns::instance().runOver(this)) {
        endLater_ = code;
        if (!endRetry_) {
            endRetry_ = std::make_unique<wxTimer>();
            endRetry_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                if (const std::optional<int> later = std::exchange(endLater_, std::nullopt); later && IsModal())
                    EndModal(*later);
            });
        }
        // looked at again a little later: an idle call would keep the loops from ending
        endRetry_->StartOnce(20);
        return;
    }
    endLater_.reset();
    wxDialog::EndModal(code);
}

void Dialog::accept()
{
    EndModal(wxID_OK);
}

void Dialog::reject()
{
    EndModal(wxID_CANCEL);
}

} // namespace vork::gui::wx
